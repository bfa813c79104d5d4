#pragma once

#include "ContextoServidor.h"
#include "ServicioAuth.h"
#include "ServicioFunciones.h"
#include "ServicioRest.h"
#include "ServicioStorage.h"

class ServicioRealtime;

#include <QAbstractHttpServer>
#include <QList>
#include <QPair>
#include <QUrl>

#include <map>
#include <memory>

class QSocketNotifier;

// El servidor local: reparte por prefijo (/auth/v1, /rest/v1, /functions/v1) tras comprobar la
// clave `apikey`, y resuelve quién llama a partir de su JWT.
class ServidorBackend : public QAbstractHttpServer
{
    Q_OBJECT
public:
    explicit ServidorBackend(ContextoServidor& contexto, QObject* padre = nullptr);
    ~ServidorBackend() override;

    // Escucha notificaciones de PostgreSQL (recarga del esquema).
    bool escucharBaseDatos();
    // Objetos fijos del almacenamiento (ver ServicioStorage::sembrar); devuelve el primer fallo o vacío.
    std::string sembrarAlmacen(const std::string& manifiesto, const std::string& raiz)
    {
        return _storage.sembrar(manifiesto, raiz);
    }

    // La petición tal como la ven los servicios: ruta y consulta descodificadas, cabeceras en minúsculas.
    static PeticionHttp peticion(std::string metodo, const QUrl& url,
                                 const QList<QPair<QByteArray, QByteArray>>& cabeceras, QByteArray cuerpo);

    // La respuesta, o nada si llega más tarde por `entregar` (funciones que esperan al cloud).
    std::optional<RespuestaHttp> atender(const PeticionHttp& peticion, const EntregaHttp& entregar);

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;

private:
    std::optional<RespuestaHttp> identificar(const PeticionHttp& peticion, Identidad* identidad);
    RespuestaHttp ganchoPruebas(const PeticionHttp& peticion, const std::string& recurso);
    void leerNotificaciones();

    ContextoServidor& _ctx;
    ServicioRest _rest;
    ServicioAuth _auth;
    ServicioFunciones _funciones;
    ServicioStorage _storage;
    ServicioRealtime* _realtime;
    // Respuestas forzadas por el gancho de pruebas "forzar": ruta -> (estado, veces que quedan).
    std::map<std::string, std::pair<int, int>> _forzadas;
    // Llamadas RPC recibidas en modo de pruebas (función y parámetros), para el gancho "llamadas-rpc".
    std::vector<Json> _llamadasRpc;
    // Todas las peticiones recibidas en modo de pruebas fuera de los ganchos (método y ruta), para el gancho
    // "peticiones".
    std::vector<Json> _peticiones;
    std::unique_ptr<ConexionPg> _escucha;
    QSocketNotifier* _notificador = nullptr;
};
