#pragma once

#include "app_export.h"

#include "Main/Compartido/Tarjeta.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QStringList>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

class ClienteBackend;

// Lecturas y escrituras del gestor de enlaces en el backend. Cada llamada reanuda al acabar su
// petición; el cliente se comprueba vivo antes de usarlo.
class APP_EXPORT GestorEnlacesRepositorio : public QObject
{
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    static const QString columnasEnlace;
    static const QString columnasGrupo;
    static const QString columnasUsuario;

    explicit GestorEnlacesRepositorio(ClienteBackend* cliente, QObject* padre = nullptr);

    // La fila del usuario: exactamente una.
    QCoro::Task<ResultadoBackend<Json>> filaUsuario(QString usuarioId);
    // Todos los grupos por `orden`, con sus elementos.
    QCoro::Task<ResultadoBackend<QList<Json>>> grupos();
    QCoro::Task<ResultadoBackend<QList<Json>>> fijados(QString usuarioId);
    // Enlaces de instalaciones que no son baja, por `orden`; con `instalaciones`, solo los de esas.
    QCoro::Task<ResultadoBackend<QList<Json>>> enlaces(std::optional<QStringList> instalaciones);
    QCoro::Task<ResultadoBackend<QList<Json>>> permisos(QString usuarioId);
    // La instalación de ese id: una sola fila de `instalaciones`.
    QCoro::Task<ResultadoBackend<Tarjeta>> instalacion(qint64 id);
    // La ficha de la instalación de un enlace; nada si el enlace no tiene instalación.
    QCoro::Task<ResultadoBackend<std::optional<Tarjeta>>> instalacionDeEnlace(qint64 enlaceId);

    QCoro::Task<ResultadoBackend<bool>> guardarOrden(QString usuarioId, Json orden);
    QCoro::Task<ResultadoBackend<bool>> guardarTamano(QString usuarioId, std::optional<QString> clave);
    // Fija (inserta su fila) o desfija (borra las del usuario y esa tarjeta) un enlace o un grupo.
    QCoro::Task<ResultadoBackend<bool>> fijar(QString usuarioId, bool esGrupo, qint64 id, bool fijado);

private:
    QPointer<ClienteBackend> _cliente;
};
