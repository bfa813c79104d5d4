// Simulador del servicio de previsión meteorológica para el devstack y las pruebas.
//   velmora_meteo [--puerto N]
// Escucha en 127.0.0.1 (puerto 0: uno libre) e imprime en la primera línea de stdout
// {"url": "http://127.0.0.1:<puerto>", "puerto": <puerto>}.

#include "ServidorMeteo.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    QCommandLineParser opciones;
    opciones.setApplicationDescription(u"Simulador del servicio de previsión meteorológica"_s);
    opciones.addHelpOption();
    const QCommandLineOption puerto(u"puerto"_s, u"Puerto TCP (0: uno libre)"_s, u"n"_s, u"0"_s);
    opciones.addOption(puerto);
    opciones.process(aplicacion);

    ServidorMeteo servidor;
    const quint16 escuchando = servidor.listen(QHostAddress::LocalHost, opciones.value(puerto).toUShort());
    if (escuchando == 0) {
        std::fprintf(stderr, "[meteo] no se puede escuchar en el puerto %s\n",
                     qPrintable(opciones.value(puerto)));
        return 1;
    }
    std::printf("{\"url\": \"http://127.0.0.1:%u\", \"puerto\": %u}\n", escuchando, escuchando);
    std::fflush(stdout);
    return aplicacion.exec();
}
