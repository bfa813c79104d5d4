#pragma once

#include "app_export.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

class ClienteBackend;

// La versión de la aplicación con la que entra cada usuario: la columna "app_version" de su fila en
// "usuarios".
class APP_EXPORT VersionUsuarioRepositorio : public QObject
{
    Q_OBJECT
public:
    explicit VersionUsuarioRepositorio(ClienteBackend* cliente, QObject* padre = nullptr);

    // Anota `version` en la fila del usuario `usuarioId`; vuelve con el fallo del backend si lo hay.
    QCoro::Task<ResultadoBackend<RespuestaBackend>> anotar(QString usuarioId, QString version);

private:
    QPointer<ClienteBackend> _cliente;
};
