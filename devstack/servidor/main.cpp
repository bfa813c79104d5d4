// Servidor local del backend: auth, tablas, RPC y funciones sobre PostgreSQL. Escucha en 127.0.0.1 y
// escribe en su primera línea de salida un JSON con el puerto elegido y la clave pública.

#include "AjustesServidor.h"
#include "ContextoServidor.h"
#include "ServidorBackend.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QThread>

#include <cstdio>
#include <iostream>

using namespace Qt::StringLiterals;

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
    const quint16 puerto = servidor.listen(QHostAddress::LocalHost, ajustes.puerto);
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
