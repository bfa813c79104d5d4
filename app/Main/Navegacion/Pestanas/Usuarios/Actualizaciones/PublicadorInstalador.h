#pragma once

#include "app_export.h"

#include "HistorialVersionesRepositorio.h"

#include "Plataforma/Backend/RespuestaBackend.h"
#include "Plataforma/Resultado.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

class ClienteBackend;
class QNetworkAccessManager;
class QNetworkReply;

// Instalador elegido y ya comprobado, subido con su firma bajo nombres provisionales del cubo.
struct InstaladorProvisional
{
    QString objeto;
    QString firma;
};

// Dirección pública del instalador que quedó publicado.
struct UrlPublicada
{
    QString url;
};

// Lo que se publica al guardar un canal.
struct PublicacionCanal
{
    QString canal;
    // Objeto publicado del canal ("Velmora Technology.exe"...).
    QString objeto;
    QString version;
    // Dirección pública del instalador ya publicado; con `provisional` se toma la del objeto del canal.
    QString url;
    QString notas;
    QString notasAdmin;
    std::optional<InstaladorProvisional> provisional;
};

// Publicación de instaladores en el cubo `releases`. Un instalador solo sale con su firma Ed25519
// separada ("<fichero>.sig" junto a él) y si la firma la hizo la clave de los instaladores. El orden de
// las escrituras no deja nunca publicado lo que no se puede comprobar: los dos ficheros se suben con
// nombres provisionales; al guardar, lo publicado se aparta, lo nuevo pasa a su sitio y solo entonces
// se escribe la fila del canal; un fallo hasta ahí vuelve a dejar lo que había.
class APP_EXPORT PublicadorInstalador : public QObject
{
    Q_OBJECT
public:
    static constexpr const char* cubo = "releases";
    using Progreso = std::function<void(qint64 enviados, qint64 total)>;

    struct Opciones
    {
        // Clave pública (base64) de los instaladores; vacía: la del build.
        QByteArray clavePublica;
        // Sin datos enviados durante este tiempo, la subida falla.
        std::chrono::milliseconds limiteTransferencia{60000};
    };

    explicit PublicadorInstalador(ClienteBackend* cliente, QObject* padre = nullptr);
    PublicadorInstalador(ClienteBackend* cliente, Opciones opciones, QObject* padre = nullptr);
    ~PublicadorInstalador() override;

    // Comprueba el instalador de `ruta` con la firma "<ruta>.sig". Error: el mensaje para quien publica.
    Resultado<Nada, QString> verificar(const QString& ruta) const;

    // Comprueba el instalador y lo sube, leído del disco según se envía, con su firma bajo nombres
    // provisionales. `cancelar()` corta la subida en curso. Nada de lo publicado cambia.
    QCoro::Task<Resultado<InstaladorProvisional, QString>> subirProvisional(QString ruta, QString objeto,
                                                                            Progreso progreso = {});
    void cancelar();

    // Borra del cubo un par provisional que ya no se publicará (otro elegido en su lugar, la tarjeta que se
    // va, una publicación abandonada). Solo usa el cliente: vale también sin publicador.
    static QCoro::Task<void> descartar(QPointer<ClienteBackend> cliente, InstaladorProvisional provisional);
    // Borra lo que quedó en la carpeta provisional del cubo de publicaciones abandonadas hace más de `edad`
    // (la hora de la subida va en el nombre; lo más reciente puede ser de una publicación en curso). Devuelve
    // cuántos objetos borró.
    QCoro::Task<int> limpiarAbandonados(std::chrono::milliseconds edad = edadAbandonados);
    static constexpr std::chrono::milliseconds edadAbandonados{std::chrono::hours(24)};

    // Pone lo provisional en su sitio (si lo hay), escribe la fila del canal y, para el estable,
    // "version.json". Devuelve la dirección publicada del instalador. Si el publicador se destruye a
    // media publicación, el canal queda con un par instalador y firma que casan: el de antes (y su fila)
    // si la fila nueva no se había escrito, el nuevo completo si ya.
    QCoro::Task<Resultado<UrlPublicada, QString>> publicar(PublicacionCanal publicacion);

    // Pide al servidor que mande por correo el enlace del instalador publicado del canal. Error: el
    // mensaje del fallo para quien lo pidió.
    QCoro::Task<Resultado<Nada, QString>> enviarPorCorreo(QString email, QString canal);

    // Dirección pública de un objeto del cubo (el nombre codificado como componente de URI).
    QString urlPublica(const QString& objeto) const;

private:
    QCoro::Task<Resultado<Nada, QString>> subirFichero(QString ruta, QString objeto, Progreso progreso);
    // Deshace, de la última a la primera, las mudanzas ya hechas (origen, destino). No usa el publicador:
    // sirve también cuando se ha destruido a media publicación.
    static QCoro::Task<void> deshacer(QPointer<ClienteBackend> cliente,
                                      std::vector<std::pair<QString, QString>> hechas);

    QPointer<ClienteBackend> _cliente;
    Opciones _opciones;
    QNetworkAccessManager* _red;
    QPointer<QNetworkReply> _corte;
    bool _cancelada = false;
};
