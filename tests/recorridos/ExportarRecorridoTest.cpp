// Exportar lo que enseña el visor, en manos de una persona: el diagrama vivo de un enlace, «Exportar»,
// el diálogo con sus pantallas, «Guardar imagen», el nombre tecleado en el diálogo de guardar y la
// píldora «Imagen guardada», que se va sola; y la misma pantalla como SVG, un documento que se lee con
// una capa por elemento y el texto como texto.

#include "ApoyoGestor.h"

#include "Vivo/Exportar/AvisoGrabacion.h"
#include "Vivo/Exportar/DialogoExportar.h"
#include "Vivo/Exportar/PiezasDialogoExportar.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>
#include <QScrollBar>
#include <QXmlStreamReader>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace ExportarRecorridoTest {

using ExportarRecorrido = RecorridoGestor;

TEST_F(ExportarRecorrido, ImagenDeLaPantallaActualConSuAviso)
{
    ultimasOpcionesExportar().reset();
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    ASSERT_NO_FATAL_FAILURE(entrarEnGestor());
    clicEn(u"Supermercado Centro"_s);
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Sala de máquinas"_s) != nullptr; }));
    asentar();
    clicEn(u"Sala de máquinas"_s);
    DiagramaVisor* visor = esperarDiagrama();
    ASSERT_TRUE(visor);
    const QString pantalla = visor->pantallaActualId();
    const QSizeF tamano = visor->pantallaActual()->tamano();

    // «Exportar»: el diálogo con las pantallas del diagrama y la actual elegida.
    clic(llamado(u"exportarDiagrama"_s));
    DialogoExportar* dialogo = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        dialogo = ventana()->findChild<DialogoExportar*>();
        return dialogo && Recorrido::seVe(dialogo);
    })) << "no se abre el diálogo de exportar";
    asentar();
    EXPECT_EQ(dialogo->eleccion().elegidas(), QStringList{pantalla});
    EXPECT_EQ(dialogo->marco()->etiquetaTitulo()->text(), u"Exportar pantalla"_s);
    if (dialogo->rejilla())
        for (TarjetaPantallaExportar* t : dialogo->rejilla()->tarjetas())
            EXPECT_TRUE(t->miniatura()->lista()) << t->id().toStdString();
    comprobarFotograma(u"dialogo"_s);
    captura(u"dialogo"_s);

    // «Guardar imagen»: el diálogo de guardar con el nombre propuesto; se teclea otro.
    clic(llamado(u"guardarExportar"_s));
    QFileDialog* guardar = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        for (QFileDialog* d : ventana()->findChildren<QFileDialog*>(u"destinoExportar"_s))
            if (d->isVisible())
                guardar = d;
        return guardar != nullptr;
    })) << "no se abre el diálogo de guardar";
    avanzar(300ms);
    auto* nombre = guardar->findChild<QLineEdit*>(u"fileNameEdit"_s);
    ASSERT_TRUE(nombre);
    EXPECT_TRUE(nombre->text().endsWith(u".png"_s)) << nombre->text().toStdString();
    EXPECT_TRUE(nombre->hasFocus());
    tecla(Qt::Key_A, Qt::ControlModifier);
    // Lo que se teclea va en ASCII (las teclas de prueba no escriben acentos).
    const QString ruta = carpeta.filePath(u"Sala de maquinas"_s);
    teclear(ruta);
    tecla(Qt::Key_Return);

    // La píldora del aviso y el fichero, del tamaño de la pantalla (escala 1).
    AvisoGrabacion* capa = visor->findChild<AvisoGrabacion*>();
    ASSERT_TRUE(capa);
    ASSERT_TRUE(esperarQue([&] {
        return capa->pastilla() && capa->pastilla()->texto() == u"Imagen guardada"_s;
    })) << "no sale «Imagen guardada»";
    const QString guardada = ruta + u".png"_s;
    ASSERT_TRUE(QFileInfo::exists(guardada));
    EXPECT_EQ(QImageReader(guardada).size(), tamano.toSize());
    avanzar(600ms);
    EXPECT_TRUE(Recorrido::seVe(capa->pastilla()));
    EXPECT_TRUE(capa->mask().contains(capa->pastilla()->geometry())) << "la píldora no se ve entera";
    comprobarFotograma(u"guardada"_s);
    captura(u"guardada"_s);
    // El visor sigue en su pantalla y toma el puntero; la píldora se va a los 6 s.
    EXPECT_EQ(visor->pantallaActualId(), pantalla);
    EXPECT_FALSE(capa->escudo());
    avanzar(6000ms);
    EXPECT_FALSE(capa->pastilla());
    comprobarFotograma(u"sin_aviso"_s);
}

TEST_F(ExportarRecorrido, SvgDeLaPantallaActual)
{
    ultimasOpcionesExportar().reset();
    QTemporaryDir carpeta;
    ASSERT_TRUE(carpeta.isValid());
    ASSERT_NO_FATAL_FAILURE(entrarEnGestor());
    clicEn(u"Supermercado Centro"_s);
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"Sala de máquinas"_s) != nullptr; }));
    asentar();
    clicEn(u"Sala de máquinas"_s);
    DiagramaVisor* visor = esperarDiagrama();
    ASSERT_TRUE(visor);
    const QSizeF tamano = visor->pantallaActual()->tamano();
    clic(llamado(u"exportarDiagrama"_s));
    DialogoExportar* dialogo = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        dialogo = ventana()->findChild<DialogoExportar*>();
        return dialogo && Recorrido::seVe(dialogo);
    })) << "no se abre el diálogo de exportar";
    asentar();
    // La tarjeta «SVG» del formato: el botón de guardar sigue ahí, con su calidad de lo que va como imagen.
    clic(llamado(u"formato_svg"_s));
    asentar();
    EXPECT_EQ(dialogo->eleccion().formato(), FormatoExportar::svg);
    comprobarFotograma(u"dialogo_svg"_s);
    captura(u"dialogo_svg"_s);
    // Con la sección del SVG el diálogo no cabe: la rueda baja hasta su botón.
    const auto enteroALaVista = [&] {
        QWidget* b = llamado(u"guardarExportar"_s);
        return b && b->visibleRegion().boundingRect() == b->rect();
    };
    for (int i = 0; i < 10 && !enteroALaVista(); ++i) {
        QScrollBar* barra = nullptr;
        for (QScrollBar* b : dialogo->findChildren<QScrollBar*>())
            if (Recorrido::seVe(b))
                barra = b;
        ASSERT_TRUE(barra) << "el diálogo no cabe y no tiene barra";
        rueda(barra, QPoint(barra->width() / 2, barra->height() / 2), -3);
        asentar();
    }
    captura(u"dialogo_svg_abajo"_s);
    clic(llamado(u"guardarExportar"_s));
    QFileDialog* guardar = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        for (QFileDialog* d : ventana()->findChildren<QFileDialog*>(u"destinoExportar"_s))
            if (d->isVisible())
                guardar = d;
        return guardar != nullptr;
    })) << "no se abre el diálogo de guardar";
    avanzar(300ms);
    auto* nombre = guardar->findChild<QLineEdit*>(u"fileNameEdit"_s);
    ASSERT_TRUE(nombre);
    EXPECT_TRUE(nombre->text().endsWith(u".svg"_s)) << nombre->text().toStdString();
    tecla(Qt::Key_A, Qt::ControlModifier);
    const QString ruta = carpeta.filePath(u"Sala de maquinas"_s);
    teclear(ruta);
    tecla(Qt::Key_Return);
    AvisoGrabacion* capa = visor->findChild<AvisoGrabacion*>();
    ASSERT_TRUE(capa);
    ASSERT_TRUE(esperarQue([&] {
        return capa->pastilla() && capa->pastilla()->texto() == u"SVG guardado"_s;
    })) << "no sale «SVG guardado»";
    QFile fichero(ruta + u".svg"_s);
    ASSERT_TRUE(fichero.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&fichero);
    QStringList capas;
    bool raiz = true;
    int textos = 0;
    // Las capas son los grupos con nombre hijos de la raíz (en las definiciones hay otros: los dibujos que
    // comparten los iconos iguales).
    int profundidad = 0;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::EndElement)
            --profundidad;
        if (token != QXmlStreamReader::StartElement)
            continue;
        ++profundidad;
        if (raiz) {
            EXPECT_EQ(xml.name(), u"svg"_s);
            EXPECT_EQ(xml.attributes().value(u"width"_s).toDouble(), tamano.width());
            EXPECT_EQ(xml.attributes().value(u"height"_s).toDouble(), tamano.height());
            raiz = false;
        }
        if (profundidad == 2 && xml.name() == u"g"_s && xml.attributes().hasAttribute(u"id"_s))
            capas.append(xml.attributes().value(u"id"_s).toString());
        if (xml.name() == u"text"_s)
            ++textos;
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(capas.value(0), u"Fondo"_s);
    EXPECT_GT(capas.size(), 1);
    EXPECT_GT(textos, 0) << "el texto no va como texto";
    comprobarFotograma(u"svg_guardado"_s);
}

} // namespace ExportarRecorridoTest
