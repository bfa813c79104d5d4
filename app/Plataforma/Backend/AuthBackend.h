#pragma once

#include "app_export.h"

#include "RespuestaBackend.h"
#include "SesionBackend.h"

#include <QObject>

#include <QCoroTask>

#include <optional>

class ClienteBackend;
class Temporizador;

enum class EventoAuth
{
    Ninguno,
    SesionIniciada,
    TokenRefrescado,
    UsuarioActualizado,
    SesionCerrada,
    RecuperacionContrasena,
};

enum class AlcanceCierre
{
    Global,
    Local,
    Otras,
};

// Autenticación del cliente: inicio con contraseña, cierre, sesión y usuario actuales, refresco
// automático antes de caducar, verificación de tokens de un solo uso y sesión desde un token de
// refresco. La sesión se guarda en el almacén del cliente y se restaura al crearlo.
class APP_EXPORT AuthBackend : public QObject
{
    Q_OBJECT
public:
    explicit AuthBackend(ClienteBackend* cliente);
    ~AuthBackend() override;

    const std::optional<SesionBackend>& sesionActual() const { return _sesion; }
    // Usuario de la sesión actual (objeto del servicio) o null.
    nlohmann::ordered_json usuarioActual() const;

    QCoro::Task<ResultadoBackend<SesionBackend>> iniciarSesionConContrasena(QString email,
                                                                            QString contrasena);
    // Cierra la sesión en el servicio; la local se descarta sea cual sea la respuesta (salvo `Otras`).
    QCoro::Task<ResultadoBackend<Nada>> cerrarSesion(AlcanceCierre alcance = AlcanceCierre::Global);
    // Lee el usuario del servicio (GET /user).
    QCoro::Task<ResultadoBackend<nlohmann::ordered_json>> obtenerUsuario();
    // PUT /user: email, password o data.
    QCoro::Task<ResultadoBackend<nlohmann::ordered_json>> actualizarUsuario(nlohmann::ordered_json cambios);
    // Verifica un token de un solo uso por su hash; la sesión pasa a ser la del usuario del token.
    QCoro::Task<ResultadoBackend<SesionBackend>> verificarOtp(QString tokenHash, QString tipo);
    // Cambia la sesión por una nueva obtenida con ese token de refresco.
    QCoro::Task<ResultadoBackend<SesionBackend>> establecerSesion(QString tokenRefresco);
    // Refresca la sesión actual. Solo uno a la vez: quien llame mientras tanto espera el mismo.
    QCoro::Task<ResultadoBackend<SesionBackend>> refrescarSesion();

    // Lee la sesión guardada; si caduca en menos de 90 s, la refresca antes de volver.
    QCoro::Task<> restaurar();

signals:
    void cambioSesion(EventoAuth evento);
    void refrescoTerminado();

private:
    QCoro::Task<ResultadoBackend<SesionBackend>> pedirSesion(QString tipoConcesion,
                                                             nlohmann::ordered_json cuerpo);
    QCoro::Task<ResultadoBackend<SesionBackend>> refrescarCon(QString tokenRefresco);
    // Pone la sesión (o ninguna), la guarda y avisa.
    QCoro::Task<> aplicar(std::optional<SesionBackend> sesion, EventoAuth evento);
    void alTic();
    qint64 ahoraS() const;

    ClienteBackend* _cliente;
    std::optional<SesionBackend> _sesion;
    Temporizador* _tic;
    bool _refrescando = false;
    std::optional<ResultadoBackend<SesionBackend>> _ultimoRefresco;
};
