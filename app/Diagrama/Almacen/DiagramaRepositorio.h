#pragma once

#include "app_export.h"

#include "Diagrama/Documento/Diagrama.h"

#include "Plataforma/Backend/RespuestaBackend.h"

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

// Pasarela entre los documentos de los diagramas y el backend: lo publicado, el borrador y el historial
// de versiones de cada enlace, y las consultas de enlaces e instalaciones que los rodean (acceso al
// cloud, instalaciones con cloud o con ubicación, diagramas de otros enlaces). Las plantillas están en
// PlantillasDiagramaRepositorio y los archivos en ArchivosDiagramaRepositorio.
class APP_EXPORT DiagramaRepositorio : public QObject
{
    Q_OBJECT
public:
    // Límite de la carga publicada, en el reloj del proyecto.
    static constexpr int limiteCargaMs = 20000;
    static constexpr int maximoVersiones = 50;

    explicit DiagramaRepositorio(ClienteBackend* cliente, QObject* padre = nullptr);

    bool borradoresDisponibles() const { return _borradoresDisponibles; }
    const std::optional<QDateTime>& ultimaPublicacion() const { return _ultimaPublicacion; }

    QCoro::Task<ResultadoBackend<std::optional<Diagrama>>> cargar(qint64 enlaceId);
    QCoro::Task<ResultadoBackend<EdicionDiagrama>> cargarEdicion(qint64 enlaceId);
    QCoro::Task<ResultadoBackend<Nada>> guardarBorrador(qint64 enlaceId, Diagrama documento);
    QCoro::Task<ResultadoBackend<Nada>> descartarBorrador(qint64 enlaceId);
    QCoro::Task<ResultadoBackend<Nada>> guardar(qint64 enlaceId, Diagrama documento, QString nota);
    QCoro::Task<ResultadoBackend<std::optional<PublicacionAjena>>> publicadoPorOtro(qint64 enlaceId);
    QCoro::Task<ResultadoBackend<QList<VersionDiagrama>>> listarVersiones(qint64 enlaceId);

    QCoro::Task<ResultadoBackend<AccesoCloud>> accesoCloud(qint64 enlaceId);
    QCoro::Task<ResultadoBackend<QList<InstalacionConCloud>>> instalacionesConCloud();
    QCoro::Task<ResultadoBackend<QList<UbicacionInstalacion>>> instalacionesConUbicacion();
    QCoro::Task<ResultadoBackend<std::optional<UbicacionInstalacion>>> ubicacionDeEnlace(qint64 enlaceId);
    QCoro::Task<ResultadoBackend<QList<DiagramaDeEnlace>>> diagramasDeEnlaces(qint64 excluido);

private:
    // Ubicación de una instalación leída: nada si está de baja o le falta una coordenada.
    static std::optional<UbicacionInstalacion> _ubicacion(const nlohmann::ordered_json& instalacion);

    QPointer<ClienteBackend> _cliente;
    bool _borradoresDisponibles = true;
    std::optional<QDateTime> _ultimaPublicacion;
};
