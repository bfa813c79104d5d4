#pragma once

#include "app_export.h"

#include "EstadoAsistenteGrupo.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

class ClienteBackend;

// Lo que el asistente de un grupo de enlaces pide al backend, sobre su estado: la carga de lo que
// ofrecen los pasos, los permisos de un usuario, el guardado del grupo entero (con su portada) y su
// borrado. Cada operación avisa con `cambiado` al empezar y al acabar, y responde si fue bien; el
// fallo queda en el registro. Tras cada espera solo sigue si el controlador vive.
class APP_EXPORT GrupoEnlacesController : public QObject
{
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    // Sin cliente, el único del backend en cada llamada.
    explicit GrupoEnlacesController(std::optional<Json> editar = std::nullopt,
                                    ClienteBackend* cliente = nullptr, QObject* padre = nullptr);

    EstadoAsistenteGrupo& estado() { return _estado; }
    const EstadoAsistenteGrupo& estado() const { return _estado; }

    QCoro::Task<bool> cargar();
    // Las instalaciones del grupo aún sin leer para `usuario`; una segunda carga no pisa sus límites.
    QCoro::Task<bool> cargarPermisos(QString usuario);
    // Sube la portada nueva, si hay, y guarda el grupo; repetirlo no crea otro. Tras guardar sigue
    // «guardando» (el asistente se cierra) y borra la portada anterior si ya nadie la usa.
    QCoro::Task<bool> guardar();
    // Borra el grupo que se edita y su portada si ya nadie la usa; sin grupo, falso.
    QCoro::Task<bool> eliminar();

signals:
    void cambiado();

private:
    ClienteBackend* cliente() const;

    EstadoAsistenteGrupo _estado;
    QPointer<ClienteBackend> _cliente;
    bool _clienteUnico;
    // Clave de los guardados de este asistente: repetir un guardado no crea otro grupo.
    QString _claveGuardado;
};
