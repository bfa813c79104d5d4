#pragma once

#include "app_export.h"

#include "Editor/FormularioPublicado.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <optional>

#include <QCoroTask>

class ClienteBackend;

// Un compañero que puede recibir un formulario de dos partes: lo que enseña la lista de elección.
struct APP_EXPORT UsuarioSelector
{
    QString id;
    QString nombre;
    QString email;
    // La URL de su foto, o nada.
    std::optional<QString> imagen;

    bool operator==(const UsuarioSelector&) const = default;
};

// Las llamadas al backend de la pestaña de servicio técnico: los formularios que el usuario puede usar, los
// recibidos que le esperan y su rol. Cada corrutina comprueba tras su espera que el repositorio sigue vivo.
class APP_EXPORT FormulariosRepositorio : public QObject
{
    Q_OBJECT
public:
    explicit FormulariosRepositorio(ClienteBackend* cliente, QObject* padre = nullptr);

    // Id del usuario con sesión, o vacío.
    QString usuarioId() const;
    // El cliente con que llama (el constructor que abre la pestaña usa el mismo).
    ClienteBackend* cliente() const;

    // La función `formularios_visibles_usuario`, cada fila leída como formulario publicado en el orden
    // recibido; falla si la respuesta no es una lista o una fila no es un objeto.
    QCoro::Task<ResultadoBackend<QList<FormularioPublicado>>> formulariosVisibles(QString usuarioId);
    // Las respuestas que esperan a este usuario como receptor ("pendiente_receptor").
    QCoro::Task<ResultadoBackend<int>> totalPendientes(QString usuarioId);
    // Si el `rol` del usuario es exactamente "admin".
    QCoro::Task<ResultadoBackend<bool>> esAdministrador(QString usuarioId);

    // Los compañeros que se pueden elegir como receptor, por la función `usuarios_directorio` (quien no es
    // administrador solo lee su propia fila de `usuarios`): por nombre de la Z a la A, los que no tienen
    // nombre al final. El que tiene la sesión va incluido; quien llama lo quita.
    QCoro::Task<ResultadoBackend<QList<UsuarioSelector>>> candidatosReceptor();

    // El envío de un formulario (tabla `formularios_respuestas` y sus funciones).
    // El `estado_envio` de la fila, o nada si no existe (o no se ve).
    QCoro::Task<ResultadoBackend<std::optional<QString>>> estadoRespuesta(QString id);
    // Inserta la fila y devuelve su `id`.
    QCoro::Task<ResultadoBackend<QString>> insertarRespuesta(nlohmann::ordered_json fila);
    // Cambia la fila `id`; con `salvoEnviado`, solo si su estado no es "enviado".
    QCoro::Task<ResultadoBackend<Nada>> actualizarRespuesta(QString id, nlohmann::ordered_json cambios,
                                                            bool salvoEnviado = false);
    // Una función del backend con el cuerpo dado; un estado de 400 o más es un fallo con el cuerpo.
    QCoro::Task<ResultadoBackend<Nada>> llamarFuncion(QString nombre, nlohmann::ordered_json cuerpo);

private:
    QPointer<ClienteBackend> _cliente;
};
