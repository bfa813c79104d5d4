// Servidor de teselas generadas para el devstack y las pruebas.
//   velmora_teselas [--puerto N] [--clave K] [--retardo-ms N]
// Escucha en 127.0.0.1 (puerto 0: uno libre) e imprime en la primera línea de stdout
// {"url": "http://127.0.0.1:<puerto>", "puerto": <puerto>}.

#include "ServidorTeselas.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <QHostAddress>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    // Dibuja sin pantalla.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication aplicacion(argc, argv);
    QCommandLineParser opciones;
    opciones.setApplicationDescription(u"Servidor de teselas del devstack"_s);
    opciones.addHelpOption();
    const QCommandLineOption puerto(u"puerto"_s, u"Puerto TCP (0: uno libre)"_s, u"n"_s, u"0"_s);
    const QCommandLineOption clave(u"clave"_s, u"Clave que deben traer las peticiones (key=)"_s, u"clave"_s);
    const QCommandLineOption retardo(u"retardo-ms"_s, u"Retardo de cada tesela"_s, u"ms"_s, u"0"_s);
    opciones.addOptions({puerto, clave, retardo});
    opciones.process(aplicacion);

    ServidorTeselas servidor(opciones.value(clave), opciones.value(retardo).toInt());
    const quint16 escuchando = servidor.listen(QHostAddress::LocalHost, opciones.value(puerto).toUShort());
    if (escuchando == 0) {
        std::fprintf(stderr, "[teselas] no se puede escuchar en el puerto %s\n",
                     qPrintable(opciones.value(puerto)));
        return 1;
    }
    std::printf("{\"url\": \"http://127.0.0.1:%u\", \"puerto\": %u}\n", escuchando, escuchando);
    std::fflush(stdout);
    return aplicacion.exec();
}
