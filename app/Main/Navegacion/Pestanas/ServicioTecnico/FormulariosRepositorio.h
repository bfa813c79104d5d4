#pragma once

#include "app_export.h"

#include "Editor/FormularioPublicado.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

class ClienteBackend;

// Las llamadas al backend de la pestaña de servicio técnico: los formularios que el usuario puede usar, los
// recibidos que le esperan y su rol. Cada corrutina comprueba tras su espera que el repositorio sigue vivo.
class APP_EXPORT FormulariosRepositorio : public QObject
{
    Q_OBJECT
public:
    explicit FormulariosRepositorio(ClienteBackend* cliente, QObject* padre = nullptr);

    // Id del usuario con sesión, o vacío.
    QString usuarioId() const;

    // La función `formularios_visibles_usuario`, cada fila leída como formulario publicado en el orden
    // recibido; falla si la respuesta no es una lista o una fila no es un objeto.
    QCoro::Task<ResultadoBackend<QList<FormularioPublicado>>> formulariosVisibles(QString usuarioId);
    // Las respuestas que esperan a este usuario como receptor ("pendiente_receptor").
    QCoro::Task<ResultadoBackend<int>> totalPendientes(QString usuarioId);
    // Si el `rol` del usuario es exactamente "admin".
    QCoro::Task<ResultadoBackend<bool>> esAdministrador(QString usuarioId);

private:
    QPointer<ClienteBackend> _cliente;
};
