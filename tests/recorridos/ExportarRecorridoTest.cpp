// Exportar lo que enseña el visor, en manos de una persona: el diagrama vivo de un enlace, «Exportar»,
// el diálogo con sus pantallas, «Guardar imagen», el nombre tecleado en el diálogo de guardar y la
// píldora «Imagen guardada», que se va sola.

#include "ApoyoGestor.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Exportar/AvisoGrabacion.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Exportar/DialogoExportar.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Exportar/PiezasDialogoExportar.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QImageReader>
#include <QLineEdit>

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

} // namespace ExportarRecorridoTest
