#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <optional>

class ClienteBackend;
class GestorVentana;
class Temporizador;

// Registro de accesos en el backend: un registro por sesión de uso (desde el inicio de sesión o el
// arranque con sesión restaurada hasta el cierre de sesión o de la ventana), con latido cada 180 s;
// también los intentos fallidos y las personificaciones. Nunca bloquea al usuario: cada fallo solo se
// anota en la salida de depuración.
class APP_EXPORT RegistroAccesos : public QObject
{
    Q_OBJECT
public:
    struct Sesion
    {
        qint64 id = 0;
        QString token;
    };

    // Sin cliente ni gestor: los de la aplicación en el momento de cada llamada.
    explicit RegistroAccesos(ClienteBackend* cliente = nullptr, GestorVentana* ventana = nullptr,
                             QObject* padre = nullptr);
    ~RegistroAccesos() override;

    static RegistroAccesos& instancia();

    // Abre el registro, como mucho una vez hasta `cerrar`. Instala antes el gancho de cierre de ventana.
    QCoro::Task<> abrir(QString evento);
    // Cierra el registro abierto, si lo hay.
    QCoro::Task<> cerrar(QString evento);
    QCoro::Task<> intentoFallido(QString email);
    QCoro::Task<> personificacion(QString usuarioId, bool inicio);
    // Gancho del gestor de ventana al pedir el cierre: cierra el registro (el gestor espera 2 s como mucho).
    QCoro::Task<> alCerrarVentana();

    const std::optional<Sesion>& sesion() const { return _sesion; }
    bool abierto() const { return _abierto; }
    bool escuchando() const { return _escuchando; }
    bool latiendo() const;

    // Campos del dispositivo (calculados una vez): p_plataforma, p_dispositivo, p_version.
    const nlohmann::ordered_json& datosDispositivo();

private:
    ClienteBackend* cliente() const;
    void latir();
    QCoro::Task<> enviarLatido(Sesion sesion);
    static QCoro::Task<> enviarCierre(QPointer<ClienteBackend> backend, Sesion sesion, QString evento);

    QPointer<ClienteBackend> _clienteFijo;
    QPointer<GestorVentana> _ventanaFija;
    std::optional<Sesion> _sesion;
    bool _abierto = false;
    bool _abriendo = false;
    std::optional<QString> _cierrePendiente;
    Temporizador* _latido = nullptr;
    bool _escuchando = false;
    std::optional<nlohmann::ordered_json> _datosDispositivo;
};
