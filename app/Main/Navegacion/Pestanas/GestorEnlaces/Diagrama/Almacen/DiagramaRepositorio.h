#pragma once

#include "app_export.h"

#include "../Diagrama.h"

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

// Pasarela entre los diagramas y el backend: documento publicado, borrador e historial por enlace.
class APP_EXPORT DiagramaRepositorio : public QObject
{
    Q_OBJECT
public:
    // Límite de la carga publicada, en el reloj del proyecto.
    static constexpr int limiteCargaMs = 20000;
    static constexpr int maximoVersiones = 50;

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

    // ¿Falta en el backend la tabla o columna pedida?
    static bool faltaColumna(const ErrorBackend& error);

private:
    std::optional<QString> usuarioId() const;

    QPointer<ClienteBackend> _cliente;
    bool _borradoresDisponibles = true;
    bool _gruposConPadre = true;
    std::optional<QDateTime> _ultimaPublicacion;
};
