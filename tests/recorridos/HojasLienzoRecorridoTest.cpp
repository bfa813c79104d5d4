// Las hojas de un contenedor y lo que se lleva a otra pantalla en el lienzo del editor, en manos de una
// persona: elegir otra hoja con su pestaña desliza fuera lo de la hoja de antes y trae lo de la nueva, y
// arrastrar un elemento sobre la tarjeta de otra pantalla lo encoge y desvanece hasta que el puntero sale de
// ella. En la ventana de prueba propia, bajo el Xvfb de las pruebas, con las animaciones puestas, el ratón de
// verdad y, a media animación, lo que enseña la escena contra lo que pinta de nuevo en ese instante.

#include "ApoyoEdicion.h"
#include "VentanaRecorrido.h"

#include "Diagrama/Contenedores/TiraPestanas.h"
#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Lienzo/DestinosPantallas.h"
#include "Editor/Lienzo/HojasLienzo.h"
#include "Editor/Lienzo/LienzoEditor.h"

#include <gtest/gtest.h>

#include <QHash>
#include <QPainter>
#include <QTest>

#include <memory>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;

namespace HojasLienzoRecorridoTest {

// Un contenedor de dos hojas de cuatro huecos, con un elemento en el primer hueco de cada una, y dos
// elementos sueltos; otra pantalla. Todos con su caja rellena, para que se vea cómo se mueven.
std::string documentoHojas()
{
    const std::string caja =
        R"(,"caja":{"relleno":4292998654,"bordeColor":4282549748,"bordeAncho":2,"radio":10})";
    const std::string hojas = R"({"id":"h","tipo":"contenedor",)" + marco(560, 300, 900, 560) +
                              R"(,"huecos":4,"columnas":2,"hojas":[{"nombre":"Evaporadores","huecos":4}]})";
    const std::string elementos =
        texto("suelto", 160, 200, 240, 140, caja) + "," + texto("lejano", 1500, 120, 300, 160, caja) + "," +
        hojas + "," +
        texto("compresor", 0, 0, 10, 10, R"(,"contenedor":"h","hueco":0,"texto":"Compresor")" + caja) + "," +
        texto("evaporador", 0, 0, 10, 10, R"(,"contenedor":"h","hueco":4,"texto":"Evaporador")" + caja);
    return documento(pantalla("p1", "Sala", elementos, R"(,"tamano":{"ancho":1920,"alto":1080})") + "," +
                     pantalla("p2", "Cámaras", "", R"(,"tamano":{"ancho":1920,"alto":1080})"));
}

class HojasRecorrido : public VentanaRecorrido
{
protected:
    void SetUp() override
    {
        controller = std::make_unique<EditorDiagramaController>(leer(documentoHojas()));
        ASSERT_NO_FATAL_FAILURE(abrirVentana(
            [this] {
                auto* pagina = new QWidget;
                destinos = new DestinosPantallas(pagina);
                new AmbitoDestinosPantallas(pagina, destinos);
                tarjeta = new QWidget(pagina);
                tarjeta->setAutoFillBackground(true);
                tarjeta->setGeometry(20, 40, 160, 90);
                destinos->clave(u"p2"_s)->adjuntar(tarjeta);
                lienzo = new LienzoEditor(controller.get(), pagina);
                lienzo->setGeometry(200, 0, 1280, 720);
                return pagina;
            },
            u"Hojas del lienzo"_s, QSize(1480, 720)));
    }
    void TearDown() override
    {
        VentanaRecorrido::TearDown();
        controller.reset();
    }

    ContenidoLienzo* c() const { return lienzo->contenido(); }
    QPoint en(QPointF p) const
    {
        return c()->mapTo(ventana(), (c()->hoja().topLeft() + p * c()->escala()).toPoint());
    }
    QRectF marco(const QString& id) const { return buscar(controller->pantalla(), id)->marco().rect(); }
    // Lo que enseña la escena del lienzo contra una escena nueva de la misma pantalla pintada entera en este
    // instante, con el mismo contexto (las mismas animaciones de hoja), lo mismo levantado y los mismos
    // aspectos.
    void comprobarEscena(const QString& nombre)
    {
        EscenaDiagrama* escena = c()->escena();
        const QImage& imagen = c()->imagen();
        const qint64 t = Reloj::actual().monotonoMs().count();
        EscenaDiagrama nueva(controller->pantalla(), escena->contexto(), t);
        nueva.fijarVista(imagen.size(), escena->base());
        nueva.fijarLevantados(escena->levantados(), t);
        QHash<QString, EscenaDiagrama::AspectoNodo> aspectos;
        for (const PunteroElemento& e : controller->pantalla().elementos())
            if (const auto a = escena->aspecto(e->id()))
                aspectos.insert(e->id(), *a);
        nueva.fijarAspectos(aspectos, t);
        QImage fresca(imagen.size(), QImage::Format_ARGB32_Premultiplied);
        fresca.fill(nueva.colorMargen());
        QPainter p(&fresca);
        nueva.pintarCompleto(p, t);
        p.end();
        const Fotogramas::Diferencia d = Fotogramas::comparar(imagen.convertToFormat(QImage::Format_ARGB32),
                                                              fresca.convertToFormat(QImage::Format_ARGB32));
        EXPECT_LE(d.distintos, Fotogramas::tolerados(imagen.size())) << nombre.toStdString();
        if (d.distintos > Fotogramas::tolerados(imagen.size())) {
            imagen.save(Fotogramas::prefijo() + nombre + u"_escena.png"_s);
            fresca.save(Fotogramas::prefijo() + nombre + u"_nueva.png"_s);
            d.imagen.save(Fotogramas::prefijo() + nombre + u"_diferencia.png"_s);
        }
    }

    std::unique_ptr<EditorDiagramaController> controller;
    LienzoEditor* lienzo = nullptr;
    DestinosPantallas* destinos = nullptr;
    QWidget* tarjeta = nullptr;
};

TEST_F(HojasRecorrido, CambiarDeHojaYAlejarDeLaPantallaSobreLaTarjetaDeOtra)
{
    // La pestaña «Evaporadores»: «compresor» sale deslizándose y «evaporador» entra por el otro lado.
    TiraPestanas* tira = c()->piezas().tira(u"h"_s);
    ASSERT_TRUE(tira);
    const QPoint pestana = en(tira->rect().topLeft() + tira->rectPestana(1).center());
    QTest::mouseMove(ventana()->windowHandle(), pestana);
    avanzar(48ms);
    QTest::mouseClick(ventana()->windowHandle(), Qt::LeftButton, {}, pestana);
    EXPECT_EQ(controller->hojaVisible(u"h"_s), 1);
    avanzar(240ms);
    const qint64 t = Reloj::actual().monotonoMs().count();
    ASSERT_TRUE(c()->hojasLienzo().corriendo(t));
    const AspectoEnvoltura sale = c()->hojasLienzo().envolturas().value(u"compresor"_s)->aspecto(t);
    const AspectoEnvoltura entra = c()->hojasLienzo().envolturas().value(u"evaporador"_s)->aspecto(t);
    EXPECT_LT(sale.transformacion.dx(), 0);
    EXPECT_GT(entra.transformacion.dx(), 0);
    comprobarEscena(u"hoja_medio"_s);
    comprobarFotograma(u"hoja_medio"_s);
    captura(u"hoja_medio"_s);
    avanzar(400ms);
    EXPECT_FALSE(c()->hojasLienzo().corriendo(Reloj::actual().monotonoMs().count()));
    comprobarEscena(u"hoja_fin"_s);
    comprobarFotograma(u"hoja_fin"_s);

    // «suelto» y «lejano» arrastrados hasta la tarjeta de «Cámaras» (el puntero lleva a «suelto»): encogen y
    // se desvanecen mientras el puntero está encima; fuera de ella vuelven a ser como siempre y, soltados en
    // el lienzo, se quedan en esta pantalla.
    controller->seleccionarVarios({u"suelto"_s, u"lejano"_s});
    avanzar(48ms);
    const QPointF desde = marco(u"suelto"_s).center();
    QTest::mouseMove(ventana()->windowHandle(), en(desde));
    avanzar(48ms);
    QTest::mousePress(ventana()->windowHandle(), Qt::LeftButton, {}, en(desde));
    avanzar(32ms);
    const QPoint enTarjeta = tarjeta->mapTo(ventana(), tarjeta->rect().center());
    const QPoint origen = en(desde);
    for (int i = 1; i <= 12; ++i) {
        QTest::mouseMove(ventana()->windowHandle(), origen + (enTarjeta - origen) * i / 12);
        avanzar(16ms);
    }
    EXPECT_EQ(controller->arrastre().pantallaObjetivo(), std::optional(u"p2"_s));
    avanzar(96ms);
    const auto medio = c()->escena()->aspecto(u"lejano"_s);
    ASSERT_TRUE(medio);
    EXPECT_LT(medio->escala, 1);
    EXPECT_GT(medio->escala, 0.88);
    EXPECT_LT(medio->opacidad, 1);
    comprobarEscena(u"alejandose"_s);
    captura(u"alejandose"_s);
    avanzar(300ms);
    EXPECT_TRUE(c()->escena()->aspecto(u"suelto"_s));
    const auto lejos = c()->escena()->aspecto(u"lejano"_s);
    ASSERT_TRUE(lejos);
    EXPECT_NEAR(lejos->escala, 0.88, 1e-9);
    EXPECT_NEAR(lejos->opacidad, 0.35, 1e-9);
    comprobarEscena(u"lejos"_s);
    captura(u"lejos"_s);
    const QPoint fuera = en(desde + QPointF(300, 500));
    for (int i = 1; i <= 6; ++i) {
        QTest::mouseMove(ventana()->windowHandle(), enTarjeta + (fuera - enTarjeta) * i / 6);
        avanzar(16ms);
    }
    EXPECT_FALSE(controller->arrastre().pantallaObjetivo());
    avanzar(400ms);
    EXPECT_FALSE(c()->escena()->aspecto(u"suelto"_s));
    EXPECT_FALSE(c()->escena()->aspecto(u"lejano"_s));
    comprobarEscena(u"de_vuelta"_s);
    QTest::mouseRelease(ventana()->windowHandle(), Qt::LeftButton, {}, fuera);
    avanzar(200ms);
    EXPECT_TRUE(buscar(controller->pantalla(), u"suelto"_s));
    EXPECT_TRUE(controller->diagrama()->pantalla(u"p2"_s)->elementos().isEmpty());
    comprobarFotograma(u"final"_s);
}

} // namespace HojasLienzoRecorridoTest
