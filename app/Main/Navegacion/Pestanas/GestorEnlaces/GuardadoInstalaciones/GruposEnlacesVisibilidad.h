#pragma once

#include "app_export.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <QStringList>

#include <QCoroTask>

class ClienteBackend;

// Recalcula en el backend, en una sola transacción, la lista de instalaciones visibles de cada usuario
// dado a partir de sus grupos, sus instalaciones ocultas y sus accesos directos. Solo un administrador;
// si falla, ninguna lista cambia. Un conjunto vacío acaba sin petición.
APP_EXPORT QCoro::Task<ResultadoBackend<bool>>
sincronizarInstalacionesVisiblesPorGrupos(ClienteBackend* cliente, QStringList usuarios);
