// Servidor local del backend: auth, tablas, RPC y funciones sobre PostgreSQL. Escucha en 127.0.0.1 y
// escribe en su primera línea de salida un JSON con el puerto elegido y la clave pública.

#include "AjustesServidor.h"
#include "ContextoServidor.h"
#include "ServidorBackend.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>

#include <cstdio>
#include <iostream>

using namespace Qt::StringLiterals;

namespace ServidorMain {

// Conexiones que confirman en el acto lo que reciben. El cliente HTTP de Qt manda un cuerpo de más de
// 16 KB en varias escrituras y, sin TCP_NODELAY, la segunda espera a que se confirme la primera; con la
// confirmación retrasada de Linux, eso eran 40 ms de más en cada petición grande. TCP_QUICKACK no dura:
// se vuelve a poner cada vez que llegan datos (y, si había una confirmación pendiente, sale ya).
class ServidorTcpSinEsperas final : public QTcpServer
{
public:
    using QTcpServer::QTcpServer;

protected:
    void incomingConnection(qintptr descriptor) override
    {
        auto* socket = new QTcpSocket(this);
        if (!socket->setSocketDescriptor(descriptor)) {
            delete socket;
            return;
        }
        socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
        confirmarYa(descriptor);
        connect(socket, &QTcpSocket::readyRead, socket, [descriptor] { confirmarYa(descriptor); });
        addPendingConnection(socket);
    }

private:
    static void confirmarYa(qintptr descriptor)
    {
        int uno = 1;
        setsockopt(static_cast<int>(descriptor), IPPROTO_TCP, TCP_QUICKACK, &uno, sizeof uno);
    }
};

} // namespace ServidorMain

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    AjustesServidor ajustes;
    if (const auto error = ajustes.leer(aplicacion.arguments()); !error.isEmpty()) {
        std::cerr
            << "[ServidorBackend] " << error.toStdString() << "\n"
            << "uso: servidor-backend --bd <conninfo> --ajustes <ajustes.json> [--puerto N] [--datos dir] "
               "[--nube <url del cloud>] [--pruebas]\n";
        return 2;
    }
    ContextoServidor contexto(ajustes);
    std::string motivo;
    bool conectado = false;
    for (int intento = 0; intento < 50 && !conectado; ++intento) {
        conectado = contexto.conexion.asegurar(&motivo);
        if (!conectado)
            QThread::msleep(200);
    }
    if (!conectado || !contexto.esquema.cargar(contexto.conexion, &motivo)) {
        std::cerr << "[ServidorBackend] no se puede usar la base de datos: " << motivo << "\n";
        return 1;
    }
    // Claves derivadas del secreto: siempre las mismas para el mismo secreto.
    Json anon = {{"iss", "supabase"},
                 {"ref", "velmora-devstack"},
                 {"role", "anon"},
                 {"iat", 1700000000},
                 {"exp", 2000000000}};
    Json servicio = anon;
    servicio["role"] = "service_role";
    contexto.claveAnon = Jwt::firmar(anon, ajustes.secretoJwt);
    contexto.claveServicio = Jwt::firmar(servicio, ajustes.secretoJwt);

    ServidorBackend servidor(contexto);
    if (!ajustes.carpetaDatos.isEmpty())
        if (const auto fallo = servidor.sembrarAlmacen(VELMORA_SEMILLAS_ALMACEN, VELMORA_RAIZ_FUENTES);
            !fallo.empty())
            std::cerr << "[ServidorBackend] " << fallo << "\n";
    auto* tcp = new ServidorMain::ServidorTcpSinEsperas(&servidor);
    const quint16 puerto = tcp->listen(QHostAddress::LocalHost, ajustes.puerto) ? tcp->serverPort() : 0;
    if (puerto != 0)
        servidor.bind(tcp);
    if (puerto == 0) {
        std::cerr << "[ServidorBackend] no se puede escuchar en el puerto " << ajustes.puerto << "\n";
        return 1;
    }
    contexto.urlBase = "http://127.0.0.1:" + std::to_string(puerto);
    if (!servidor.escucharBaseDatos())
        std::cerr
            << "[ServidorBackend] sin avisos de PostgreSQL: la recarga del esquema no será automática\n";

    const Json linea = {{"puerto", puerto}, {"url", contexto.urlBase}, {"anonKey", contexto.claveAnon}};
    std::cout << volcar(linea) << std::endl;
    return aplicacion.exec();
}
