// velmora_render_png: pinta una pantalla de un documento de diagrama a PNG (o a SVG), para ver lo que
// dibuja la escena.
//
//   velmora_render_png SALIDA.png [--documento FICHERO.json] [--pantalla ID] [--escala F] [--editor]
//                      [--paso N] [--svg] [--lienzo ANCHOxALTO] [--iconos-animados] [--ms T]
//
// Sin --documento pinta la pantalla de muestra con los valores del paso N (0 si no se da). Con --lienzo,
// la pinta el lienzo del visor (PantallaDiagramaWidget) en una ventana de ese tamaño, y se captura.
// --iconos-animados pone en el registro los integrados con animaciones (como si llegaran del backend);
// --ms pinta el fotograma del instante T (ms) tras avanzar la escena de 16 en 16 ms.

#include "MuestraDiagrama.h"

#include "Diagrama/Contenedores/AmbitoContenedores.h"

#include "Diagrama/Escena/EscenaDiagrama.h"
#include "Diagrama/Escena/MiniaturaDiagrama.h"
#include "Diagrama/Escena/PantallaDiagramaWidget.h"
#include "Diagrama/Iconos/RegistroIconos.h"
#include "Vivo/Elementos/VistasTipos.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QPainter>
#include <QSvgGenerator>

#include <cstdio>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication aplicacion(argc, argv);
    registrarVistasTipos();
    QCommandLineParser opciones;
    opciones.addPositionalArgument(QStringLiteral("salida"), QStringLiteral("Fichero PNG (o SVG con --svg)"));
    opciones.addOption(
        {QStringLiteral("documento"), QStringLiteral("Documento JSON"), QStringLiteral("fichero")});
    opciones.addOption(
        {QStringLiteral("pantalla"), QStringLiteral("Id de la pantalla"), QStringLiteral("id")});
    opciones.addOption(
        {QStringLiteral("escala"), QStringLiteral("Escala"), QStringLiteral("f"), QStringLiteral("1")});
    opciones.addOption({QStringLiteral("paso"), QStringLiteral("Paso de valores de la muestra"),
                        QStringLiteral("n"), QStringLiteral("0")});
    opciones.addOption({QStringLiteral("editor"), QStringLiteral("Contexto quieto del editor")});
    opciones.addOption({QStringLiteral("svg"), QStringLiteral("Salida SVG por el camino vectorial")});
    opciones.addOption({QStringLiteral("lienzo"), QStringLiteral("Ventana del visor de ese tamaño"),
                        QStringLiteral("ANCHOxALTO")});
    opciones.addOption({QStringLiteral("iconos-animados"), QStringLiteral("Los integrados con animaciones")});
    opciones.addOption({QStringLiteral("ms"), QStringLiteral("Instante del fotograma"), QStringLiteral("t")});
    opciones.addHelpOption();
    opciones.process(aplicacion);
    if (opciones.positionalArguments().size() != 1)
        opciones.showHelp(2);
    const QString salida = opciones.positionalArguments().front();
    if (opciones.isSet(QStringLiteral("iconos-animados")))
        RegistroIconos::instancia().aplicar(MuestraDiagrama::iconosAnimados());

    Diagrama diagrama;
    if (opciones.isSet(QStringLiteral("documento"))) {
        QFile f(opciones.value(QStringLiteral("documento")));
        if (!f.open(QIODevice::ReadOnly)) {
            std::fprintf(stderr, "no se puede leer %s\n", qPrintable(f.fileName()));
            return 1;
        }
        auto leido = Diagrama::desdeTexto(f.readAll());
        if (!leido) {
            std::fprintf(stderr, "documento no válido: %s\n", qPrintable(leido.error().detalle));
            return 1;
        }
        diagrama = std::move(*leido);
    } else {
        diagrama = MuestraDiagrama::documento();
    }
    const PantallaDiagrama* pantalla = opciones.isSet(QStringLiteral("pantalla"))
                                           ? diagrama.pantalla(opciones.value(QStringLiteral("pantalla")))
                                           : diagrama.pantallaInicial();
    if (!pantalla) {
        std::fprintf(stderr, "no hay esa pantalla\n");
        return 1;
    }

    ValoresMuestra valores;
    MuestraDiagrama::fijarValores(valores, opciones.value(QStringLiteral("paso")).toInt());
    ContextoDiagrama contexto = opciones.isSet(QStringLiteral("editor")) ? ContextoDiagrama::estatico()
                                                                         : MuestraDiagrama::contexto(valores);
    // Los contenedores con su fondo, sus anillos y sus pestañas, quietos en su primera hoja visible.
    contexto.ambitoContenedores = AmbitoContenedores::fabrica(nullptr);
    const double escala = opciones.value(QStringLiteral("escala")).toDouble();

    if (opciones.isSet(QStringLiteral("svg"))) {
        QSvgGenerator svg;
        svg.setFileName(salida);
        svg.setSize((pantalla->tamano() * escala).toSize());
        svg.setViewBox(QRectF(QPointF(), pantalla->tamano() * escala));
        EscenaDiagrama escena(*pantalla, contexto);
        QPainter p(&svg);
        p.scale(escala, escala);
        escena.pintarVectorial(p, 0);
        return 0;
    }
    if (opciones.isSet(QStringLiteral("lienzo"))) {
        const QStringList lados = opciones.value(QStringLiteral("lienzo")).split(u'x');
        PantallaDiagramaWidget lienzo(*pantalla, contexto);
        lienzo.resize(lados.value(0).toInt(), lados.value(1).toInt());
        lienzo.show();
        QApplication::processEvents();
        if (!lienzo.grab().save(salida)) {
            std::fprintf(stderr, "no se puede escribir %s\n", qPrintable(salida));
            return 1;
        }
        return 0;
    }
    if (opciones.isSet(QStringLiteral("ms"))) {
        const qint64 fin = opciones.value(QStringLiteral("ms")).toLongLong();
        EscenaDiagrama escena(*pantalla, contexto);
        const QSize tam = (pantalla->tamano() * escala).toSize();
        escena.fijarVista(tam, QTransform::fromScale(escala, escala));
        QImage imagen(tam, QImage::Format_ARGB32_Premultiplied);
        QPainter p(&imagen);
        for (qint64 t = 0; t < fin; t += 16) {
            escena.avanzar(t);
            escena.pintar(p, escena.plan(), t);
        }
        escena.pintarCompleto(p, fin);
        p.end();
        if (!imagen.save(salida)) {
            std::fprintf(stderr, "no se puede escribir %s\n", qPrintable(salida));
            return 1;
        }
        return 0;
    }
    const QImage imagen = imagenPantalla(*pantalla, contexto, escala);
    if (!imagen.save(salida)) {
        std::fprintf(stderr, "no se puede escribir %s\n", qPrintable(salida));
        return 1;
    }
    return 0;
}
