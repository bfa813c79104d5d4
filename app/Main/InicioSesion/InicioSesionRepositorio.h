#pragma once

#include "app_export.h"

#include "Plataforma/Backend/RespuestaBackend.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <optional>

class ClienteBackend;

// Nombre e imagen de la fila de `usuarios` de una cuenta; sin valor si no son texto.
struct PerfilCuenta
{
    std::optional<QString> nombre;
    std::optional<QString> imagen;
};

// Fila de `usuarios_peticion` de una solicitud de registro: la contraseña ya es su hash bcrypt.
struct PeticionRegistro
{
    QString nombre;
    QString email;
    QString empresa;
    QString hashPassword;
    // Hora local ISO 8601 sin zona, al milisegundo.
    QString fechaSolicitud;
};

// Llamadas al backend del inicio de sesión, la solicitud de registro y el restablecimiento de
// contraseña. Las comprobaciones RPC dan un booleano o el texto del fallo; las funciones del
// restablecimiento, el estado HTTP de su respuesta 2xx. Cada llamada toma el cliente al empezar y,
// tras la espera, no toca el repositorio si ya no existe: una petición empezada termina igual.
class APP_EXPORT InicioSesionRepositorio : public QObject
{
    Q_OBJECT
public:
    // Sin cliente: el único de la aplicación en el momento de cada llamada. Con él, solo ese (si
    // desaparece, no hay backend).
    explicit InicioSesionRepositorio(ClienteBackend* cliente = nullptr, QObject* padre = nullptr);
    ~InicioSesionRepositorio() override;

    // Hay cliente con el que llamar.
    bool disponible() const;

    // RPC `email_ya_registrado`; "sin backend" si el cliente desaparece durante la espera.
    QCoro::Task<Resultado<bool, QString>> emailYaRegistrado(QString email);
    // RPC `peticion_pendiente_password_valida`: hay una petición pendiente con esta contraseña.
    QCoro::Task<Resultado<bool, QString>> peticionPendienteConPassword(QString email, QString password);
    // RPC `existe_peticion_pendiente`.
    QCoro::Task<Resultado<bool, QString>> existePeticionPendiente(QString email);
    // Inicio con contraseña: el id del usuario de la sesión, sin valor si la respuesta no trae usuario.
    QCoro::Task<ResultadoBackend<std::optional<QString>>> iniciarSesion(QString email, QString password);
    // Perfil de la cuenta con ese correo; sin fila, un perfil vacío.
    QCoro::Task<ResultadoBackend<PerfilCuenta>> perfil(QString email);
    QCoro::Task<ResultadoBackend<Nada>> guardarPeticion(PeticionRegistro peticion);
    // Función `enviar-email-confirmacion` con nombre, correo y empresa (nunca la contraseña).
    QCoro::Task<ResultadoBackend<Nada>> enviarCorreoConfirmacion(QString nombre, QString email,
                                                                 QString empresa);

    // Funciones del restablecimiento: `reset-user-password`, `check-reset-code` y `verify-reset-code`.
    QCoro::Task<ResultadoBackend<int>> enviarCodigo(QString email);
    QCoro::Task<ResultadoBackend<int>> comprobarCodigo(QString email, QString codigo);
    QCoro::Task<ResultadoBackend<int>> cambiarPassword(QString email, QString codigo, QString nueva);

    // Registro de accesos: un intento fallido con ese correo y la apertura del registro de la sesión.
    QCoro::Task<> anotarIntentoFallido(QString email);
    QCoro::Task<> abrirRegistroAccesos();

private:
    ClienteBackend* cliente() const;
    QCoro::Task<Resultado<bool, QString>> comprobacion(QString funcion, nlohmann::ordered_json parametros);
    QCoro::Task<ResultadoBackend<int>> invocarFuncion(QString nombre, nlohmann::ordered_json cuerpo);

    QPointer<ClienteBackend> _clienteFijo;
    bool _conClienteFijo;
};
