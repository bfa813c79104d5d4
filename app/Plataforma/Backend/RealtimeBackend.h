#pragma once

#include "app_export.h"

#include "CanalRealtime.h"

#include <QObject>
#include <QPointer>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <vector>

class ClienteBackend;
class QWebSocket;
class Temporizador;

// Conexión en tiempo real del cliente (una por ClienteBackend): un WebSocket con mensajes Phoenix,
// latidos cada 25 s, reconexión con esperas de 1, 2, 5 y 10 s y nueva unión de cada canal, y el
// token de acceso enviado a los canales tras cada refresco. Un canal rechazado o cerrado por token
// caducado se vuelve a unir tras refrescar la sesión. Se cierra al quitar el último canal.
class APP_EXPORT RealtimeBackend : public QObject
{
    Q_OBJECT
public:
    explicit RealtimeBackend(ClienteBackend* cliente);
    ~RealtimeBackend() override;

    // Canal nuevo (se une con `suscribir`); lo posee esta conexión.
    CanalRealtime* canal(const QString& nombre, CanalRealtime::Opciones opciones = {});
    // Sale del canal y lo destruye.
    void quitarCanal(CanalRealtime* canal);
    bool conectado() const;

signals:
    void conexionCambiada(bool conectado);

private:
    friend class CanalRealtime;
    using Respuesta = std::function<void(const QString& estado, const nlohmann::ordered_json& respuesta)>;

    void conectar();
    void unir(CanalRealtime* canal);
    // El servidor rechazó o cerró el canal por token caducado: refresca la sesión si el token sigue
    // siendo el del canal (un refresco a la vez, compartido) y lo vuelve a unir.
    void reunirTrasCaducidad(CanalRealtime* canal, const QString& motivo);
    // Envía un mensaje; devuelve su ref. `alResponder` se llama con la respuesta o, a los 10 s, con
    // "timeout".
    QString enviar(const QString& topic, const QString& evento, const nlohmann::ordered_json& payload,
                   const QString& joinRef, Respuesta alResponder = {});
    void alConectar();
    void alDesconectar();
    void alRecibir(const QString& texto);
    void latir();
    void programarReconexion();
    void alCambiarSesion();
    QString token() const;

    ClienteBackend* _cliente;
    QWebSocket* _socket = nullptr;
    std::vector<CanalRealtime*> _canales;
    std::map<QString, Respuesta> _pendientes;
    qint64 _siguienteRef = 0;
    QString _refLatido;
    Temporizador* _latido;
    int _intentos = 0;
    bool _reconexionProgramada = false;
    bool _cerrando = false;
};
