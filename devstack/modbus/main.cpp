// Bus Modbus RTU simulado del devstack y de las pruebas.
//   velmora_modbus --bus FICHERO.json [--pseudoterminales N] [--control PUERTO]
// Abre N pares de pseudoterminales (1 por omisión) y un puerto de control en 127.0.0.1 (0: uno libre), e
// imprime en la primera línea de stdout {"puertos": ["/dev/pts/…", …], "control": <puerto>}.

#include "ServidorModbus.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <csignal>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    QCommandLineParser opciones;
    opciones.setApplicationDescription(u"Bus Modbus RTU simulado"_s);
    opciones.addHelpOption();
    const QCommandLineOption bus(u"bus"_s, u"Descripción del bus (JSON)"_s, u"fichero"_s);
    const QCommandLineOption pares(u"pseudoterminales"_s, u"Pares de pseudoterminales"_s, u"n"_s, u"1"_s);
    const QCommandLineOption control(u"control"_s, u"Puerto TCP de control (0: uno libre)"_s, u"n"_s, u"0"_s);
    opciones.addOptions({bus, pares, control});
    opciones.process(aplicacion);

    QFile fichero(opciones.value(bus));
    if (!fichero.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "[modbus] no se lee el bus %s\n", qPrintable(opciones.value(bus)));
        return 1;
    }
    QString error;
    auto descripcion = BusModbus::desdeJson(fichero.readAll(), &error);
    if (!descripcion) {
        std::fprintf(stderr, "[modbus] %s\n", qPrintable(error));
        return 1;
    }
    ServidorModbus servidor(std::move(*descripcion));
    if (!servidor.arrancar(opciones.value(pares).toInt(), opciones.value(control).toUShort(), &error)) {
        std::fprintf(stderr, "[modbus] %s\n", qPrintable(error));
        return 1;
    }
    std::signal(SIGTERM, [](int) { QCoreApplication::quit(); });
    QJsonObject linea{{u"puertos"_s, QJsonArray::fromStringList(servidor.nombres())},
                      {u"control"_s, int(servidor.puertoControl())}};
    std::printf("%s\n", QJsonDocument(linea).toJson(QJsonDocument::Compact).constData());
    std::fflush(stdout);
    return aplicacion.exec();
}
