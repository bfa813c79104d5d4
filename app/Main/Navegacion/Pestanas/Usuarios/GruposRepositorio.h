#pragma once

#include "app_export.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

class ClienteBackend;

// Lo que el panel de un grupo lee de una vez: sus miembros, todos los usuarios, las carpetas raíz con los
// derechos del grupo (ver, editar), los formularios activos y los restringidos al grupo.
struct APP_EXPORT DatosPanelGrupo
{
    using Fila = nlohmann::ordered_json;
    struct Derecho
    {
        bool ver = false;
        bool editar = false;
        bool operator==(const Derecho&) const = default;
    };
    QList<Fila> miembros;
    QList<Fila> usuarios;
    QList<Fila> carpetas;
    QHash<QString, Derecho> permisos;
    QList<Fila> formularios;
    QSet<QString> restringidos;
};

// Lo que un árbol de subcarpetas lee: todas las carpetas y, por id, el derecho de ver y si solo viene de
// un grupo (en el del usuario).
struct APP_EXPORT DatosArbolSubcarpetas
{
    QList<nlohmann::ordered_json> carpetas;
    QHash<QString, bool> acceso;
    QHash<QString, bool> porGrupo;
};

// Las lecturas y escrituras de los grupos (lista, panel, derechos sobre carpetas raíz y formularios) y de
// los árboles de subcarpetas de un grupo y de un usuario, con el cliente de la sesión del administrador:
// las reglas de fila del backend solo le dejan escribir a él. Cada corrutina comprueba tras cada espera que
// el repositorio sigue vivo y, si no, devuelve un error sin tocar nada más.
class APP_EXPORT GruposRepositorio : public QObject
{
    Q_OBJECT
public:
    using Fila = nlohmann::ordered_json;

    explicit GruposRepositorio(ClienteBackend* cliente, QObject* padre = nullptr);
    ClienteBackend* cliente() const;
    static QString descripcion(const ErrorBackend& error);

    // Los grupos en el orden del backend, cada uno con `_miembros` contado de una sola lectura.
    QCoro::Task<ResultadoBackend<QList<Fila>>> cargarGrupos();
    // La fila creada (con su id).
    QCoro::Task<ResultadoBackend<Fila>> crearGrupo(QString nombre, std::optional<QString> descripcion);
    QCoro::Task<ResultadoBackend<Nada>> actualizarGrupo(QString id, QString nombre,
                                                        std::optional<QString> descripcion);
    // Solo la fila del grupo: el backend borra con ella sus miembros y derechos.
    QCoro::Task<ResultadoBackend<Nada>> eliminarGrupo(QString id);

    // Las seis lecturas del panel, a la vez.
    QCoro::Task<ResultadoBackend<DatosPanelGrupo>> cargarPanel(QString grupoId);
    // El derecho del grupo sobre una carpeta, con las dos columnas tal como están.
    QCoro::Task<ResultadoBackend<Nada>> guardarPermisoCarpeta(QString grupoId, QString carpetaId, bool ver,
                                                              bool editar);
    // Borra las filas del formulario y el grupo y, si `valor`, escribe una.
    QCoro::Task<ResultadoBackend<Nada>> fijarFormulario(QString grupoId, QString formularioId, bool valor);

    // Árbol de un grupo: todas las carpetas y su `puede_ver` de `permisos_grupos`.
    QCoro::Task<ResultadoBackend<DatosArbolSubcarpetas>> cargarArbolGrupo(QString grupoId);
    // Ver de una subcarpeta para el grupo; editar se escribe en falso. Devuelve las filas escritas.
    QCoro::Task<ResultadoBackend<Fila>> guardarVerGrupo(QString grupoId, QString carpetaId, bool valor);
    // Árbol de un usuario: todas las carpetas y sus derechos efectivos.
    QCoro::Task<ResultadoBackend<DatosArbolSubcarpetas>> cargarArbolUsuario(QString usuarioId);
    // Ver de una subcarpeta para el usuario, en su propia fila (creada con editar en falso, o cambiada
    // dejando editar como estaba), en una sola escritura sobre el par usuario y carpeta.
    QCoro::Task<ResultadoBackend<Nada>> guardarVerUsuario(QString usuarioId, QString carpetaId, bool valor);

private:
    QPointer<ClienteBackend> _cliente;
};
