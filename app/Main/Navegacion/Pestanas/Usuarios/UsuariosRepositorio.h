#pragma once

#include "app_export.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <nlohmann/json.hpp>

class ClienteBackend;

// Lo que el formulario de alta envía: los textos tal como se escribieron.
struct APP_EXPORT DatosNuevoUsuario
{
    QString nombre;
    QString email;
    QString password;
    QString empresa;
    QString rol = QStringLiteral("usuario");
    QString imagen;
};

// Las llamadas al backend de la pestaña de usuarios, de su formulario de alta y de las solicitudes de alta,
// con el cliente de la sesión del administrador. Cada corrutina comprueba tras cada espera que el
// repositorio sigue vivo y, si no, devuelve un error sin tocar nada más.
class APP_EXPORT UsuariosRepositorio : public QObject
{
    Q_OBJECT
public:
    using Fila = nlohmann::ordered_json;

    static inline const QString funcionCrear = QStringLiteral("admin-create-user");
    static inline const QString funcionEliminar = QStringLiteral("admin-delete-user");

    explicit UsuariosRepositorio(ClienteBackend* cliente, QObject* padre = nullptr);

    ClienteBackend* cliente() const;
    // Las URL públicas de la foto por defecto ("usuarios/usuario.png") y del logo de empresa por defecto.
    QString urlFotoPorDefecto() const;
    QString urlLogoEmpresaPorDefecto() const;
    // La descripción de un error para el usuario: el mensaje del backend, o su texto entero.
    static QString descripcion(const ErrorBackend& error);

    // --- Lista ---
    QCoro::Task<ResultadoBackend<QList<Fila>>> cargarUsuarios();
    // Número de solicitudes "pendiente".
    QCoro::Task<ResultadoBackend<int>> contarPendientes();
    QCoro::Task<ResultadoBackend<QList<Fila>>> leerEmpresas(QStringList ids);
    // La cuenta (por su función) y la fila `usuarios` a la vez; bien si las dos acaban bien.
    QCoro::Task<ResultadoBackend<Nada>> eliminarUsuario(QString id);

    // --- Alta ---
    // Cuenta, empresa (si hay texto), fila `usuarios` y derechos por defecto, en este orden. Si algo falla
    // con la cuenta ya creada, la cuenta se borra otra vez (con su fila): no queda una cuenta sin fila.
    // Da el id de la cuenta.
    QCoro::Task<ResultadoBackend<QString>> crearUsuario(DatosNuevoUsuario datos);
    // Sube la foto del fichero a "usuarios/perfil/<ms>_<nombre>" y da su URL pública.
    QCoro::Task<ResultadoBackend<QString>> subirFoto(QString ruta);
    // Derecho de ver (sin editar) en cada carpeta visible por defecto, una tras otra, sobre la clave
    // "usuario_id,carpeta_id": repetirlo no duplica nada.
    QCoro::Task<ResultadoBackend<Nada>> concederDerechosPorDefecto(QString usuarioId);

    // --- Solicitudes de alta ---
    // Todas, de cualquier estado, la más reciente primero (sin la contraseña: ningún cliente la lee).
    QCoro::Task<ResultadoBackend<QList<Fila>>> cargarSolicitudes();
    QCoro::Task<ResultadoBackend<QList<Fila>>> cargarEmails();
    QCoro::Task<ResultadoBackend<Nada>> agregarEmail(QString email);
    QCoro::Task<ResultadoBackend<Nada>> eliminarEmail(QString id);
    QCoro::Task<ResultadoBackend<Nada>> rechazarSolicitud(QString id);
    // Cuenta (la función contesta la que ya hubiera), empresa, fila `usuarios` (una que ya exista se deja),
    // derechos por defecto, borrado de la solicitud y correo de bienvenida, en este orden: aprobar otra vez
    // tras un fallo a medias termina lo que faltaba.
    QCoro::Task<ResultadoBackend<Nada>> aprobarSolicitud(Fila solicitud);

private:
    QCoro::Task<ResultadoBackend<Fila>> _invocar(QString funcion, Fila cuerpo);
    QCoro::Task<ResultadoBackend<QString>> _insertarEmpresa(QString nombre);

    QPointer<ClienteBackend> _cliente;
};
