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

#include <memory>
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

    // Nombre de la función del backend que publica comprobando antes, en la misma transacción, que nadie
    // más publicó; el código de su negativa.
    static constexpr const char* funcionPublicar = "publicar_diagrama";
    static constexpr const char* codigoPublicadoPorOtro = "PT409";

    bool borradoresDisponibles() const { return _borradoresDisponibles; }
    // Falso para siempre cuando el backend no tiene la función de publicar (se publica como antes).
    bool publicacionEnElBackend() const { return _publicacionEnElBackend; }
    const std::optional<QDateTime>& ultimaPublicacion() const { return _ultimaPublicacion; }

    QCoro::Task<ResultadoBackend<std::optional<Diagrama>>> cargar(qint64 enlaceId);
    QCoro::Task<ResultadoBackend<EdicionDiagrama>> cargarEdicion(qint64 enlaceId);
    // El texto JSON del documento, escrito en un hilo de trabajo (la instantánea no cambia): lo que
    // mandan las escrituras de abajo como un campo ya escrito del cuerpo, sin árbol en el hilo de la
    // interfaz. Reanuda en el hilo que lo pidió.
    static QCoro::Task<QByteArray> serializar(std::shared_ptr<const Diagrama> documento);

    QCoro::Task<ResultadoBackend<Nada>> guardarBorrador(qint64 enlaceId, QByteArray texto);
    QCoro::Task<ResultadoBackend<Nada>> guardarBorrador(qint64 enlaceId, Diagrama documento);
    QCoro::Task<ResultadoBackend<Nada>> descartarBorrador(qint64 enlaceId);
    // Publica `texto` (el de `documento`) con su nota: escribe lo publicado, quita el borrador, apunta
    // la versión y toma la hora de la publicación como la nueva referencia. Sin `forzar`, el backend se
    // niega cuando otro usuario publicó más de 1 s después de la referencia (o de `pisar`, la hora de
    // la publicación ajena que el usuario ya aceptó sustituir): entonces no escribe nada y devuelve esa
    // publicación. Sin la función en el backend, escribe como `guardar` (la pregunta se hizo antes).
    QCoro::Task<ResultadoBackend<std::optional<PublicacionAjena>>>
    publicar(qint64 enlaceId, std::shared_ptr<const Diagrama> documento, QByteArray texto, QString nota,
             bool forzar, std::optional<QDateTime> pisar = std::nullopt);
    // Publica sin preguntar a nadie.
    QCoro::Task<ResultadoBackend<Nada>> guardar(qint64 enlaceId, Diagrama documento, QString nota);
    QCoro::Task<ResultadoBackend<std::optional<PublicacionAjena>>> publicadoPorOtro(qint64 enlaceId);
    QCoro::Task<ResultadoBackend<QList<VersionDiagrama>>> listarVersiones(qint64 enlaceId);

    QCoro::Task<ResultadoBackend<AccesoCloud>> accesoCloud(qint64 enlaceId);
    QCoro::Task<ResultadoBackend<QList<InstalacionConCloud>>> instalacionesConCloud();
    QCoro::Task<ResultadoBackend<QList<UbicacionInstalacion>>> instalacionesConUbicacion();
    QCoro::Task<ResultadoBackend<std::optional<UbicacionInstalacion>>> ubicacionDeEnlace(qint64 enlaceId);
    QCoro::Task<ResultadoBackend<QList<DiagramaDeEnlace>>> diagramasDeEnlaces(qint64 excluido);

    // Ubicación de una instalación leída: nada si está de baja o le falta una coordenada (sin widgets ni
    // backend: UbicacionesInstalaciones.cpp).
    static std::optional<UbicacionInstalacion> _ubicacion(const nlohmann::ordered_json& instalacion);

private:
    // La publicación escrita fila a fila, como la hace un backend sin la función.
    QCoro::Task<ResultadoBackend<Nada>> _publicarPorFilas(qint64 enlaceId,
                                                          std::shared_ptr<const Diagrama> documento,
                                                          QByteArray texto, QString nota);

    QPointer<ClienteBackend> _cliente;
    bool _borradoresDisponibles = true;
    bool _publicacionEnElBackend = true;
    std::optional<QDateTime> _ultimaPublicacion;
};
