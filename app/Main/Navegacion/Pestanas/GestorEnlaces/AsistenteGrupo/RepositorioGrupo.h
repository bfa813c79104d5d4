#pragma once

#include "app_export.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <QList>
#include <QStringList>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

class ClienteBackend;

// Lecturas y escrituras del asistente de grupos de enlaces. Guardar y borrar son una llamada cada una a
// su función del backend: todo o nada, con el recálculo de las instalaciones visibles dentro.
namespace RepositorioGrupo {

using Json = nlohmann::ordered_json;

struct Carga
{
    QList<Json> enlaces;
    QList<Json> usuarios;
    QList<qint64> seleccionados;
    QStringList miembros;
};

// Enlaces de instalaciones que no son baja y usuarios, por título y nombre descendentes; con `grupo`,
// también sus enlaces y sus miembros. Las lecturas van a la vez.
APP_EXPORT QCoro::Task<ResultadoBackend<Carga>> cargar(ClienteBackend* cliente, std::optional<qint64> grupo);

struct Permisos
{
    QList<Json> filas;
    Json limites;
};
// Filas de permisos del usuario en esas instalaciones (ninguna petición si no hay) y sus tres límites.
APP_EXPORT QCoro::Task<ResultadoBackend<Permisos>> cargarPermisos(ClienteBackend* cliente, QString usuario,
                                                                  QList<qint64> instalaciones);

// Guarda el grupo con los parámetros de `EstadoAsistenteGrupo::parametrosGuardado`; da su id.
APP_EXPORT QCoro::Task<ResultadoBackend<qint64>> guardar(ClienteBackend* cliente, Json parametros);
APP_EXPORT QCoro::Task<ResultadoBackend<bool>> eliminar(ClienteBackend* cliente, qint64 grupo);

} // namespace RepositorioGrupo
