#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Documento/ArchivoBoton.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Documento/Diagrama.h"
#include "PlantillaDiagrama.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QLoggingCategory>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

class ClienteBackend;

APP_EXPORT Q_DECLARE_LOGGING_CATEGORY(registroDiagrama)

// Diagrama cargado para editar: lo publicado y el borrador sin publicar.
struct EdicionDiagrama
{
    std::optional<Diagrama> contenido;
    std::optional<Diagrama> borrador;
    std::optional<QDateTime> borradorEn;
};

// Una publicación del historial.
struct VersionDiagrama
{
    qint64 id = 0;
    Diagrama contenido;
    QDateTime publicadoEn;
    QString nota;
    QString autor;
};

// Publicación hecha por otro después de la última que vio este repositorio.
struct PublicacionAjena
{
    std::optional<QString> nombre;
    QDateTime fecha;
};

// Acceso al cloud de equipos de un enlace: id de su instalación y token del usuario, tal cual.
struct AccesoCloud
{
    std::optional<QString> cloudUuid;
    std::optional<QString> token;
};

struct InstalacionConCloud
{
    QString cloud;
    qint64 id = 0;
    QString nombre;
};

struct UbicacionInstalacion
{
    qint64 id = 0;
    double lat = 0.0;
    double lng = 0.0;
    QString nombre;
};

// Diagrama guardado de otro enlace.
struct DiagramaDeEnlace
{
    std::optional<QString> cloud;
    qint64 enlaceId = 0;
    QString instalacion;
    QString titulo;
};

// Pasarela entre los diagramas y el backend: documento publicado, borrador e historial por enlace,
// imágenes y archivos de botones, consultas de instalaciones y la biblioteca de plantillas.
class APP_EXPORT DiagramaRepositorio : public QObject
{
    Q_OBJECT
public:
    // Límite de la carga publicada, en el reloj del proyecto.
    static constexpr int limiteCargaMs = 20000;
    static constexpr int maximoVersiones = 50;
    static constexpr qint64 cacheObjetosS = 3600;
    // Extensión más larga que se admite en la ruta de un objeto subido.
    static constexpr int maximoExtension = 10;

    explicit DiagramaRepositorio(ClienteBackend* cliente, QObject* padre = nullptr);

    bool borradoresDisponibles() const { return _borradoresDisponibles; }
    bool gruposConPadre() const { return _gruposConPadre; }
    const std::optional<QDateTime>& ultimaPublicacion() const { return _ultimaPublicacion; }

    QCoro::Task<ResultadoBackend<std::optional<Diagrama>>> cargar(qint64 enlaceId);
    QCoro::Task<ResultadoBackend<EdicionDiagrama>> cargarEdicion(qint64 enlaceId);
    QCoro::Task<ResultadoBackend<Nada>> guardarBorrador(qint64 enlaceId, Diagrama documento);
    QCoro::Task<ResultadoBackend<Nada>> descartarBorrador(qint64 enlaceId);
    QCoro::Task<ResultadoBackend<Nada>> guardar(qint64 enlaceId, Diagrama documento, QString nota);
    QCoro::Task<ResultadoBackend<std::optional<PublicacionAjena>>> publicadoPorOtro(qint64 enlaceId);
    QCoro::Task<ResultadoBackend<QList<VersionDiagrama>>> listarVersiones(qint64 enlaceId);

    // Imagen en "ge-enlaces" bajo "diagramas/<enlace>/<id>.<extensión>"; devuelve su URL pública.
    // Solo se admite una extensión corta de letras y cifras ASCII.
    QCoro::Task<ResultadoBackend<QString>> subirImagen(QByteArray datos, QString tipoContenido,
                                                       qint64 enlaceId, QString extension);
    // Archivo de botón en "diagrama-archivos" bajo "<enlace>/<id>.<extensión en minúsculas>".
    QCoro::Task<ResultadoBackend<ArchivoBoton>> subirArchivoBoton(QByteArray datos, QString tipoContenido,
                                                                  qint64 enlaceId, QString nombre);
    QCoro::Task<ResultadoBackend<QByteArray>> descargarArchivoBoton(QString ruta);

    QCoro::Task<ResultadoBackend<AccesoCloud>> accesoCloud(qint64 enlaceId);
    QCoro::Task<ResultadoBackend<QList<InstalacionConCloud>>> instalacionesConCloud();
    QCoro::Task<ResultadoBackend<QList<UbicacionInstalacion>>> instalacionesConUbicacion();
    QCoro::Task<ResultadoBackend<std::optional<UbicacionInstalacion>>> ubicacionDeEnlace(qint64 enlaceId);
    QCoro::Task<ResultadoBackend<QList<DiagramaDeEnlace>>> diagramasDeEnlaces(qint64 excluido);

    QCoro::Task<ResultadoBackend<QList<PlantillaDiagrama>>> listarPlantillas();
    QCoro::Task<ResultadoBackend<QList<GrupoPlantillas>>> listarGruposPlantillas();
    QCoro::Task<ResultadoBackend<GrupoPlantillas>> crearGrupoPlantillas(QString nombre,
                                                                        std::optional<qint64> padreId);
    QCoro::Task<ResultadoBackend<Nada>> renombrarGrupoPlantillas(qint64 grupoId, QString nombre);
    // Quien llama comprueba antes que el nuevo padre no es el grupo ni uno de sus descendientes.
    QCoro::Task<ResultadoBackend<Nada>> moverGrupoPlantillas(qint64 grupoId, std::optional<qint64> padreId);
    // Subgrupos y plantillas pasan a `receptor` (el padre del borrado); no se borra nada más.
    QCoro::Task<ResultadoBackend<Nada>> borrarGrupoPlantillas(qint64 grupoId, std::optional<qint64> receptor);
    QCoro::Task<ResultadoBackend<PlantillaDiagrama>>
    guardarPlantilla(QString nombre, PunteroElemento elemento, std::optional<qint64> grupoId);
    QCoro::Task<ResultadoBackend<PlantillaDiagrama>>
    guardarPlantillaPantalla(QString nombre, PantallaDiagrama pantalla, std::optional<QString> cloudOrigen,
                             std::optional<qint64> grupoId);
    QCoro::Task<ResultadoBackend<PlantillaDiagrama>>
    guardarPlantillaConjunto(QString nombre, PantallaDiagrama conjunto, QList<ParametroCalculado> calculados,
                             std::optional<QString> cloudOrigen, std::optional<qint64> grupoId);
    QCoro::Task<ResultadoBackend<Nada>> renombrarPlantilla(qint64 plantillaId, QString nombre);
    QCoro::Task<ResultadoBackend<Nada>> moverPlantilla(qint64 plantillaId, std::optional<qint64> grupoId);
    QCoro::Task<ResultadoBackend<Nada>> borrarPlantilla(qint64 plantillaId);

    // La extensión si es corta y solo de letras y cifras ASCII; si no, nada.
    static std::optional<QString> extensionSegura(const QString& extension);

    // ¿Falta en el backend la tabla o columna pedida?
    static bool faltaColumna(const ErrorBackend& error);

private:
    std::optional<QString> usuarioId() const;
    QCoro::Task<ResultadoBackend<PlantillaDiagrama>> insertarPlantilla(nlohmann::ordered_json fila);
    // Ubicación de una instalación leída: nada si está de baja o le falta una coordenada.
    static std::optional<UbicacionInstalacion> _ubicacion(const nlohmann::ordered_json& instalacion);

    QPointer<ClienteBackend> _cliente;
    bool _borradoresDisponibles = true;
    bool _gruposConPadre = true;
    std::optional<QDateTime> _ultimaPublicacion;
};
