#pragma once

#include "app_export.h"

#include "VersionCanal.h"

#include "Plataforma/Resultado.h"

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <optional>

class QNetworkAccessManager;
class QWidget;
class UpdateDialog;

// Comprobación de actualizaciones del canal del usuario: la fila del canal en `app_versiones`, el
// diálogo que ofrece la versión nueva y la descarga del instalador, que solo se arranca si su firma
// separada ("<url>.sig", Ed25519) la hizo la clave de los instaladores.
class APP_EXPORT UpdateManager : public QObject
{
    Q_OBJECT
public:
    using Progreso = std::function<void(double fraccion)>;

    struct Opciones
    {
        // Clave pública (base64) que firma los instaladores; vacía: la del build.
        QByteArray clavePublica;
        // Cómo termina la aplicación tras arrancar el instalador; vacía: salida con código 0.
        std::function<void()> salir;
        // Sin datos durante este tiempo, la descarga falla.
        std::chrono::milliseconds limiteTransferencia{30000};
    };

    using Version = VersionCanal::Version;

    explicit UpdateManager(QString canal, QObject* padre = nullptr);
    UpdateManager(QString canal, Opciones opciones, QObject* padre = nullptr);
    ~UpdateManager() override;

    const QString& canal() const { return _canal; }

    // Busca una versión más nueva del canal y, si la hay, deja el diálogo abierto sobre `contexto`.
    // Nunca falla: los errores van a la salida de depuración. Reanuda solo si sigue vivo.
    QCoro::Task<> checkForUpdate(QWidget* contexto, bool esAdmin);

    // ¿`remota` es posterior a `actual`? (VersionCanal::esPosterior)
    static Resultado<bool, QString> _isNewerVersion(const QString& remota, const QString& actual);
    // Los instaladores solo llegan por https, o por http desde la propia máquina.
    static bool urlPermitida(const QUrl& url);

    // Abre el diálogo sobre `contexto` (sin esperar a que se cierre) y lo devuelve.
    UpdateDialog* _showUpdateDialog(QWidget* contexto, const Version& version, bool esAdmin);

    // Descarga el instalador a una carpeta temporal nueva, comprueba su firma, lo arranca y termina
    // la aplicación. Un fallo deja el fichero borrado y devuelve por qué. Reanuda solo si sigue vivo.
    QCoro::Task<Resultado<Nada, QString>> downloadAndUpdate(QString url, Progreso progreso);

private:
    QCoro::Task<Resultado<QByteArray, QString>> descargar(QUrl url, QString destino, Progreso progreso);

    QString _canal;
    Opciones _opciones;
    QNetworkAccessManager* _red;
};
