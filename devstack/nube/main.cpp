// Simulador del cloud de dispositivos para el devstack y las pruebas.
//   velmora_nube --dispositivos <fichero.json> [--puerto N] [--retardo-escritura-ms N] [--fallo
//   <uuid>=<modo>]...
// Escucha en 127.0.0.1 (puerto 0: uno libre) e imprime en la primera línea de stdout
// {"url": "http://127.0.0.1:<puerto>", "puerto": <puerto>}.

#include "ModeloNube.h"
#include "ServidorNube.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QHostAddress>

#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char** argv)
{
    QCoreApplication aplicacion(argc, argv);
    QCommandLineParser opciones;
    opciones.setApplicationDescription(u"Simulador del cloud de dispositivos"_s);
    opciones.addHelpOption();
    const QCommandLineOption puerto(u"puerto"_s, u"Puerto TCP (0: uno libre)"_s, u"n"_s, u"0"_s);
    const QCommandLineOption dispositivos(u"dispositivos"_s, u"Fichero JSON de dispositivos y usuarios"_s,
                                          u"fichero"_s);
    const QCommandLineOption retardo(u"retardo-escritura-ms"_s, u"Retardo con que se aplica una escritura"_s,
                                     u"ms"_s);
    const QCommandLineOption fallo(u"fallo"_s, u"Modo de fallo de un dispositivo"_s, u"uuid=modo"_s);
    opciones.addOptions({puerto, dispositivos, retardo, fallo});
    opciones.process(aplicacion);

    // Exit code 2 means the device file is not given or cannot be loaded; 1, further down, means
    // the port could not be opened.
    if (!opciones.isSet(dispositivos)) {
        std::fprintf(stderr, "[nube] falta --dispositivos\n");
        return 2;
    }
    QString error;
    auto modelo = ModeloNube::cargar(opciones.value(dispositivos), &error);
    if (!modelo) {
        std::fprintf(stderr, "[nube] %s\n", qPrintable(error));
        return 2;
    }
    // The delay has to be set before the model is moved into the server, because after the move
    // this object no longer holds the server's state.
    if (opciones.isSet(retardo))
        modelo->setRetardoEscrituraMs(opciones.value(retardo).toLongLong());

    ServidorNube servidor(std::move(*modelo));
    for (const QString& f : opciones.values(fallo)) {
        // Splits at the last equals sign: "abc=503" gives device "abc" and mode "503". An entry
        // without a sign, or with nothing before it, is skipped.
        const qsizetype igual = f.lastIndexOf(u'=');
        if (igual > 0)
            servidor.setFallo(f.left(igual), f.mid(igual + 1));
    }
    // toUShort() gives 0 for text that is no number from 0 to 65535, and port 0 asks for a free
    // one. A return of 0 means that listening failed.
    const quint16 escuchando = servidor.listen(QHostAddress::LocalHost, opciones.value(puerto).toUShort());
    if (escuchando == 0) {
        std::fprintf(stderr, "[nube] no se puede escuchar en el puerto %s\n",
                     qPrintable(opciones.value(puerto)));
        return 1;
    }
    std::printf("{\"url\": \"http://127.0.0.1:%u\", \"puerto\": %u}\n", escuchando, escuchando);
    // A piped stdout is buffered and exec() blocks, so without the flush the launching process
    // could wait forever for the address line.
    std::fflush(stdout);
    return aplicacion.exec();
}
