#pragma once

#include "app_export.h"

#include "AlmacenArchivos.h"
#include "DestinoRuta.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <chrono>
#include <memory>
#include <optional>
#include <utility>

class QWidget;

// Una propuesta para completar una ruta escrita: el nombre guardado, si es carpeta y la ruta entera (con
// la barra invertida final si es carpeta).
struct APP_EXPORT SugerenciaRuta
{
    QString nombre;
    bool esCarpeta = false;
    QString ruta;
    bool operator==(const SugerenciaRuta&) const = default;
};

// Por qué una ruta escrita no lleva a ninguna parte: el texto que se enseña.
struct APP_EXPORT RutaNoEncontrada
{
    QString mensaje;
};

// Lo que da `resolver`: el destino, que la ruta no lleva a nada o un fallo del backend.
struct APP_EXPORT FalloRuta
{
    std::optional<RutaNoEncontrada> noEncontrada;
    std::optional<ErrorBackend> error;
};

// Los nombres unidos por una barra invertida.
APP_EXPORT QString textoRuta(const QStringList& nombres);
// Pone la ruta en el portapapeles y, si `contexto` sigue vivo, lo dice en verde.
APP_EXPORT void copiarRuta(QWidget* contexto, const QString& ruta);

// Convierte una ruta escrita (nombres de carpeta desde una raíz, separados por barras, quizá acabada en un
// archivo) en un destino, bajando nivel a nivel por el backend con los derechos del usuario, y propone
// cómo completarla. Cada nivel se lee una vez hasta `olvidar` (quien lo pide a la vez espera la misma
// lectura); los derechos valen 120 s del reloj del proyecto; lo de administrador, toda su vida. Las
// carpetas y archivos se leen con las reglas de fila del almacén: lo que el usuario no ve no se propone ni
// se resuelve.
class APP_EXPORT ResolutorRutas : public QObject
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds vigenciaDerechos{120000};
    static constexpr int maxSugerencias = 8;

    explicit ResolutorRutas(AlmacenArchivos* almacen, QObject* padre = nullptr);
    ~ResolutorRutas() override;

    // Las partes de una ruta: sin comillas que la rodeen, cortada por cada tramo de barras (de las dos), cada
    // trozo recortado y sin los vacíos.
    static QStringList partes(const QString& texto);
    // Recortado, en minúsculas y sin diacríticos.
    static QString norm(const QString& nombre);
    // La posición del par (id, nombre) que corresponde a `parte`: el primero igual sin mayúsculas; si no, el
    // único igual en su forma normalizada.
    static std::optional<qsizetype> buscar(const QList<std::pair<QString, QString>>& pares,
                                           const QString& parte);

    QCoro::Task<Resultado<DestinoRuta, FalloRuta>> resolver(QString texto);
    // Hasta 8 propuestas; un fallo del backend da ninguna.
    QCoro::Task<QList<SugerenciaRuta>> sugerir(QString texto);
    // Vacía los niveles guardados y olvida los derechos (lo de administrador queda).
    void olvidar();

    // Lecturas hechas al backend, para las pruebas: niveles y derechos.
    int lecturasNivel() const { return _lecturasNivel; }
    int lecturasDerechos() const { return _lecturasDerechos; }

private:
    struct Contenido
    {
        QList<std::pair<QString, QString>> carpetasVisibles;
        QList<std::pair<QString, QString>> archivosActivos;
    };
    template <typename T> struct Espera;
    struct Paso
    {
        QString carpetaId;
        QString raizId;
        QStringList nombres;
    };

    QCoro::Task<ResultadoBackend<MapaPermisos>> _permisosUsuario();
    QCoro::Task<bool> _esAdmin();
    QCoro::Task<ResultadoBackend<Contenido>> _contenido(std::optional<QString> padre);

    QPointer<AlmacenArchivos> _almacen;
    QHash<QString, std::shared_ptr<Espera<ResultadoBackend<Contenido>>>> _niveles;
    std::shared_ptr<Espera<ResultadoBackend<MapaPermisos>>> _derechos;
    std::chrono::milliseconds _derechosPedidos{0};
    std::shared_ptr<Espera<bool>> _admin;
    int _lecturasNivel = 0;
    int _lecturasDerechos = 0;
};

// Aviso de que una espera compartida acabó.
class APP_EXPORT AvisoEspera : public QObject
{
    Q_OBJECT
signals:
    void listo();
};
