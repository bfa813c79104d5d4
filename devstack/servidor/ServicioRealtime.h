#pragma once

#include "ContextoServidor.h"
#include "Http.h"

#include <QObject>

#include <map>
#include <memory>
#include <string>
#include <vector>

class QTimer;
class QWebSocket;

// Canales en tiempo real (/realtime/v1/websocket, Phoenix vsn 1.0.0 —objetos JSON— y 2.0.0 —arrays
// [join_ref, ref, topic, event, payload] y difusiones en binario—): cambios de tablas
// (anotados por disparadores y avisados con NOTIFY), presencia y difusión. Cada cambio se
// comprueba con el rol y los claims de cada suscriptor antes de enviárselo.
class ServicioRealtime : public QObject
{
    Q_OBJECT
public:
    explicit ServicioRealtime(ContextoServidor& contexto, QObject* padre = nullptr);
    ~ServicioRealtime() override;

    void aceptar(std::unique_ptr<QWebSocket> socket);
    // Aviso de PostgreSQL con el id de un cambio anotado.
    void cambioAnotado(const std::string& id);
    // Cierra todas las conexiones (gancho de pruebas).
    void cerrarTodo();

private:
    struct Enlace
    {
        long long id = 0;
        std::string evento;
        std::string esquema;
        std::string tabla;
        std::string filtro;
        // Las condiciones del filtro (separadas por comas en él): se cumplen todas.
        struct Condicion
        {
            std::string columna;
            std::string tipo;     // tipo SQL de la columna
            std::string operador; // eq neq lt lte gt gte in
            std::vector<std::string> valores;
        };
        std::vector<Condicion> condiciones;
    };
    struct Canal
    {
        std::string topic;
        std::string joinRef;
        std::string rol;
        std::string claims;
        qint64 caduca = 0;
        std::vector<Enlace> enlaces;
        bool presencia = false;
        std::string clavePresencia;
        bool broadcastPropio = false;
        bool broadcastAck = false;
    };
    struct Conexion
    {
        QWebSocket* socket = nullptr;
        std::map<std::string, Canal> canales;
        qint64 ultimoMensaje = 0;
        bool v2 = false;
    };
    struct Meta
    {
        QWebSocket* socket = nullptr;
        Json meta;
    };

    void alMensaje(QWebSocket* socket, const QString& texto);
    void alMensajeBinario(QWebSocket* socket, const QByteArray& datos);
    void atenderMensaje(Conexion& c, const Json& mensaje);
    // Lee `col=op.valor` de una suscripción; devuelve el motivo si no se admite.
    std::string leerFiltro(Enlace& enlace);
    std::string leerCondicion(const std::string& tabla, const std::string& texto,
                              Enlace::Condicion& condicion);
    bool cumpleFiltro(const Enlace& enlace, const Json& fila);
    // Si los cambios de la tabla ("*": de alguna) llegan por la publicación de tiempo real.
    bool publicada(const std::string& tabla);
    void alCerrar(QWebSocket* socket);
    void enviar(QWebSocket* socket, const std::string& topic, const std::string& evento, const Json& payload,
                const Json& ref, const Json& joinRef = nullptr);
    void responder(QWebSocket* socket, const Json& mensaje, const std::string& estado, const Json& respuesta);
    void unirse(Conexion& c, const Json& mensaje);
    void salir(Conexion& c, const std::string& topic, bool avisar);
    void presencia(Conexion& c, Canal& canal, const Json& mensaje);
    void difundir(Conexion& c, Canal& canal, const Json& mensaje);
    // Quita las metas de `socket` en `topic` (con `clave` si se da) y avisa a los demás.
    void quitarPresencia(QWebSocket* socket, const std::string& topic);
    void enviarDiferencia(const std::string& topic, const Json& uniones, const Json& salidas);
    Json estadoPresencia(const std::string& topic) const;
    bool puedeLeer(const Canal& canal, const std::string& tabla, const Json& registro);
    void revisar();

    ContextoServidor& _ctx;
    std::map<QWebSocket*, Conexion> _conexiones;
    std::vector<std::unique_ptr<QWebSocket>> _sockets;
    // topic → clave → metas.
    std::map<std::string, std::map<std::string, std::vector<Meta>>> _presencias;
    long long _siguienteEnlace = 1000;
    QTimer* _revision;
};
