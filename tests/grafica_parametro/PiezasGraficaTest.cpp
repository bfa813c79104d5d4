// Piezas pintadas de la gráfica, fuera de pantalla: la franja (grosor activo, barrido mientras carga
// que acaba su pasada), la gota del punto tocado, la etiqueta flotante con su aparición y la burbuja
// de cristal sobre un fondo.

#include "Diagrama/Graficas/FranjaTramo.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/Grafica/BurbujaCristal.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/Grafica/EtiquetaFlotanteGrafica.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/Grafica/PicoPanel.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/Grafica/PuntoTocadoLiquido.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/Grafica/SeguimientoMarcador.h"

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPainter>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace PiezasGraficaTest {

TEST(FranjaTramo, EngordaActivaYElBarridoAcabaSuPasadaAlDejarDeCargar)
{
    RelojFalso reloj;
    FranjaTramo franja(4, true, false);
    UtilWidgets::mostrar(&franja, QSize(200, 28));
    EXPECT_EQ(franja.grosorActual(), 4); // la primera vez no se anima
    EXPECT_TRUE(franja.brillando());
    franja.setActiva(true);
    reloj.avanzar(90ms);
    EXPECT_GT(franja.grosorActual(), 4);
    EXPECT_LT(franja.grosorActual(), 7.6);
    reloj.avanzar(120ms);
    EXPECT_NEAR(franja.grosorActual(), 7.6, 1e-9);

    reloj.avanzar(500ms); // a mitad de un barrido de 1100 ms
    const double mitad = franja.valorBrillo();
    EXPECT_GT(mitad, 0.3);
    franja.setCargando(false);
    reloj.avanzar(300ms);
    EXPECT_TRUE(franja.brillando()); // sigue hasta el final de la pasada
    reloj.avanzar(600ms);
    EXPECT_FALSE(franja.brillando());
    // Parada, la franja es lisa: el mismo color de punta a punta.
    const QImage imagen = UtilWidgets::capturar(&franja);
    EXPECT_EQ(imagen.pixel(20, 14), imagen.pixel(180, 14));
    // 7,6 px de alto, centrada: arriba del todo queda el fondo.
    EXPECT_LT(std::abs(qRed(imagen.pixel(100, 2)) - qGreen(imagen.pixel(100, 2))), 10);
    EXPECT_GT(qRed(imagen.pixel(100, 14)), qGreen(imagen.pixel(100, 14)) + 60);
}

TEST(PuntoTocadoLiquido, RadioCeroNoPintaNiApuntaYSinSeguidorVaAlPunto)
{
    SeguimientoMarcador marcador;
    QImage imagen(80, 80, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    const PuntoTocadoLiquido nulo{QColor(190, 41, 24), PuntoTocadoLiquido::radioPara(0), &marcador};
    nulo.apuntar({40, 40});
    nulo.pintar(p, {40, 40});
    EXPECT_FALSE(marcador.objetivo());
    EXPECT_EQ(qAlpha(imagen.pixel(40, 40)), 0);

    const PuntoTocadoLiquido gota{QColor(190, 41, 24), PuntoTocadoLiquido::radioPara(1), &marcador};
    EXPECT_EQ(gota.radio, 6.5);
    EXPECT_EQ(PuntoTocadoLiquido::radioPara(2), 6.5 * 1.25);
    gota.apuntar({40, 40});
    gota.pintar(p, {40, 40});
    p.end();
    EXPECT_EQ(marcador.objetivo(), QPointF(40, 40));
    // Centro blanco casi opaco, aro rojo a 6,5 px, halo más allá.
    const QRgb centro = imagen.pixel(41, 41);
    EXPECT_GT(qRed(centro), 200);
    EXPECT_GT(qGreen(centro), 180);
    const QRgb aro = imagen.pixel(46, 40);
    EXPECT_GT(qRed(aro), qGreen(aro) + 60);
    EXPECT_GT(qAlpha(imagen.pixel(52, 40)), 5);
    EXPECT_EQ(qAlpha(imagen.pixel(2, 2)), 0);
}

TEST(EtiquetaFlotante, ApareceSobreElPuntoYNadaSinPunto)
{
    auto* texto = new QLabel(u"21.5 °C"_s);
    texto->setFixedSize(60, 24);
    texto->setStyleSheet(u"background: rgb(20, 20, 20);"_s);
    EtiquetaFlotanteGrafica etiqueta(texto);
    UtilWidgets::mostrar(&etiqueta, QSize(300, 140));
    EXPECT_FALSE(etiqueta.posicion());
    etiqueta.setPunto(QPointF(150, 100));
    etiqueta.setAparicion(1);
    ASSERT_TRUE(etiqueta.posicion());
    EXPECT_EQ(*etiqueta.posicion(), QPointF(120, 62));
    QImage imagen = UtilWidgets::capturar(&etiqueta);
    EXPECT_LT(qRed(imagen.pixel(150, 74)), 60); // la caja oscura de la etiqueta
    EXPECT_GT(qRed(imagen.pixel(150, 20)), 150);
    // Con la aparición a medias es translúcida; a 0 no se pinta.
    etiqueta.setAparicion(0.5);
    imagen = UtilWidgets::capturar(&etiqueta);
    EXPECT_GT(qRed(imagen.pixel(150, 74)), 60);
    etiqueta.setAparicion(0);
    EXPECT_FALSE(etiqueta.posicion());
}

TEST(BurbujaCristal, CristalSobreElFondoConSuRadioYRelleno)
{
    QWidget fondo;
    QPalette paleta = fondo.palette();
    paleta.setColor(QPalette::Window, QColor(190, 41, 24));
    fondo.setPalette(paleta);
    fondo.setAutoFillBackground(true);
    auto* texto = new QLabel(u"40 %"_s);
    auto* burbuja = new BurbujaCristal(texto, 1.0, &fondo);
    EXPECT_EQ(burbuja->radio(), 12);
    EXPECT_EQ(burbuja->sigma(), 10);
    UtilWidgets::mostrar(&fondo, QSize(200, 120));
    burbuja->setGeometry(50, 30, 100, 50);
    const QImage imagen = UtilWidgets::capturar(&fondo);
    // Dentro, el rojo del fondo aclarado por el blanco del cristal; fuera, el rojo tal cual.
    const QRgb dentro = imagen.pixel(100, 55);
    const QRgb fuera = imagen.pixel(10, 10);
    EXPECT_GT(qGreen(dentro), qGreen(fuera) + 40);
    EXPECT_EQ(texto->geometry(), QRect(10, 6, 80, 38));
}

TEST(PicoPanel, RellenoDelPanelYBordeEnLaPunta)
{
    PicoPanel pico;
    UtilWidgets::mostrar(&pico);
    const QImage imagen = UtilWidgets::capturar(&pico);
    EXPECT_EQ(imagen.pixel(7, 6) & 0xFFFFFF, 0xF9F9F7u);
    EXPECT_EQ(imagen.pixel(7, 7) & 0xFFFFFF, 0xF9F9F7u); // baja 1,5 px: tapa el borde del panel
    const QRgb punta = imagen.pixel(7, 0);
    EXPECT_LT(qRed(punta), 0xF5);
}

} // namespace PiezasGraficaTest
