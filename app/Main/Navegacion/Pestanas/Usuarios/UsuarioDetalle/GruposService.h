#pragma once

#include "app_export.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <QString>

#include <QCoroTask>

class ClienteBackend;

// Las altas y bajas de miembros de un grupo, con el cliente de quien las hace (las reglas de fila del
// backend solo se las dejan a un administrador).
namespace GruposService {

// El usuario entra en el grupo; si ya estaba, sigue habiendo una sola fila.
APP_EXPORT QCoro::Task<ResultadoBackend<Nada>> agregarUsuarioAGrupo(ClienteBackend* cliente, QString grupoId,
                                                                    QString usuarioId);
APP_EXPORT QCoro::Task<ResultadoBackend<Nada>> quitarUsuarioDeGrupo(ClienteBackend* cliente, QString grupoId,
                                                                    QString usuarioId);

} // namespace GruposService
