// La captura de un lienzo (lo que exporta un PNG o un fotograma de vídeo): la escena se pinta a su
// tamaño de diseño por la escala, sin el acercamiento; cada fotograma en t, pintado por partes tras los
// anteriores, es lo mismo que pintar entera de nuevo su escena en t (el flujo de las tuberías sigue su
// fase desde que la escena empezó a moverse); el lienzo vuelve a su vista al acabar.

#include "MuestraDiagrama.h"
#include "RelojFalso.h"

#include "Diagrama/Escena/PantallaDiagramaWidget.h"
#include "Diagrama/Exportar/GrabacionVideo.h"

#include <QPainter>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace CapturaLienzoTestInterno {

// Fracción de píxeles que difieren en más de `tolerancia` en algún canal.
double distintos(const QImage& a, const QImage& b, int tolerancia)
{
    if (a.size() != b.size())
        return 1;
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    qint64 n = 0;
    for (int f = 0; f < x.height(); ++f) {
        const auto* px = reinterpret_cast<const QRgb*>(x.constScanLine(f));
        const auto* py = reinterpret_cast<const QRgb*>(y.constScanLine(f));
        for (int c = 0; c < x.width(); ++c)
            if (std::abs(qRed(px[c]) - qRed(py[c])) > tolerancia ||
                std::abs(qGreen(px[c]) - qGreen(py[c])) > tolerancia ||
                std::abs(qBlue(px[c]) - qBlue(py[c])) > tolerancia ||
                std::abs(qAlpha(px[c]) - qAlpha(py[c])) > tolerancia)
                ++n;
    }
    return static_cast<double>(n) / (static_cast<double>(x.width()) * x.height());
}

} // namespace CapturaLienzoTestInterno

TEST(CapturaLienzo, CadaFotogramaEsLaPantallaPintadaDeNuevoEnSuHora)
{
    using namespace CapturaLienzoTestInterno;
    RelojFalso reloj;
    ValoresMuestra valores;
    MuestraDiagrama::fijarValores(valores, 0);
    const Diagrama documento = MuestraDiagrama::documento();
    const PantallaDiagrama& pantalla = *documento.pantallaInicial();
    const ContextoDiagrama contexto = MuestraDiagrama::contexto(valores);
    PantallaDiagramaWidget lienzo(pantalla, contexto, nullptr, &reloj);
    lienzo.resize(960, 540);
    lienzo.fijarZoom(2.5, QPointF(400, 300));
    lienzo.empezarCaptura(2.0 / 3.0);
    EXPECT_TRUE(lienzo.capturando());
    // Las tuberías fluyen: cada fotograma cambia; se comparan algunos, con los valores cambiando.
    for (int hueco = 0; hueco <= 40; ++hueco) {
        const qint64 t = (hueco * 1000 + 29) / 30;
        if (hueco == 20) {
            MuestraDiagrama::fijarValores(valores, 1);
            lienzo.valoresCambiados();
        }
        const QImage fotograma = lienzo.capturar(t);
        ASSERT_EQ(fotograma.size(), QSize(1280, 720));
        if (hueco % 10 != 0)
            continue;
        QImage fresca(fotograma.size(), QImage::Format_ARGB32_Premultiplied);
        {
            QPainter p(&fresca);
            lienzo.escena().pintarCompleto(p, t);
        }
        EXPECT_LT(distintos(fotograma, fresca, 2), 0.0005) << "hueco " << hueco;
        if (qEnvironmentVariableIsSet("VELMORA_DEPURAR_CAPTURA")) {
            fotograma.save(u"/tmp/captura_%1_a.png"_s.arg(hueco));
            fresca.save(u"/tmp/captura_%1_b.png"_s.arg(hueco));
        }
    }
    lienzo.acabarCaptura();
    EXPECT_FALSE(lienzo.capturando());
    EXPECT_TRUE(lienzo.capturar(2000).isNull());
}

TEST(CapturaLienzo, TamanoHaciaArribaYElPunteroSobreLaImagenMostrada)
{
    RelojFalso reloj;
    EXPECT_EQ(PantallaDiagramaWidget::tamanoCaptura(QSizeF(1920, 1080), 2.0 / 3.0), QSize(1280, 720));
    EXPECT_EQ(PantallaDiagramaWidget::tamanoCaptura(QSizeF(1366, 768), 0.5), QSize(683, 384));
    EXPECT_EQ(PantallaDiagramaWidget::tamanoCaptura(QSizeF(1001, 999), 2.0 / 3.0), QSize(668, 666));
    const PantallaDiagrama p = PantallaDiagrama::nueva(u"P"_s).copyWith({.tamano = QSizeF(1600, 900)});
    PantallaDiagramaWidget lienzo(p, ContextoDiagrama::estatico(), nullptr, &reloj);
    lienzo.resize(800, 450);
    lienzo.empezarCaptura(2);
    EXPECT_EQ(lienzo.capturar(0).size(), QSize(3200, 1800));
    // El widget enseña la captura ajustada: el mismo punto de la pantalla bajo el mismo punto.
    EXPECT_NEAR(lienzo.aPantalla(QPointF(400, 225)).x(), 800, 1e-6);
    EXPECT_NEAR(lienzo.aPantalla(QPointF(400, 225)).y(), 450, 1e-6);
    EXPECT_NEAR(lienzo.aPantalla(QPointF(800, 450)).x(), 1600, 1e-6);
    lienzo.acabarCaptura();
    EXPECT_NEAR(lienzo.aPantalla(QPointF(800, 450)).y(), 900, 1e-6);
}

TEST(PixelesVideo, RgbaEnOrdenYSinRellenoReutilizandoElBufer)
{
    QImage imagen(7, 3, QImage::Format_ARGB32_Premultiplied);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 7; ++x)
            imagen.setPixel(x, y, qRgb(10 * x, 20 * y, 200 - x));
    QByteArray bytes;
    GrabacionVideo::rgba(imagen, bytes);
    ASSERT_EQ(bytes.size(), 7 * 3 * 4);
    const QImage esperado = imagen.convertToFormat(QImage::Format_RGBA8888);
    for (int y = 0; y < 3; ++y)
        EXPECT_EQ(QByteArray(bytes.constData() + y * 28, 28),
                  QByteArray(reinterpret_cast<const char*>(esperado.constScanLine(y)), 28))
            << y;
    // Sin nadie más que lo comparta, el mismo búfer; compartido, otro.
    const char* antes = bytes.constData();
    GrabacionVideo::rgba(imagen, bytes);
    EXPECT_EQ(bytes.constData(), antes);
    const QByteArray copia = bytes;
    GrabacionVideo::rgba(imagen, bytes);
    EXPECT_NE(bytes.constData(), copia.constData());
}

TEST(CapturaLienzo, ALaHoraDelUltimoFotogramaNoSePintaOtro)
{
    RelojFalso reloj;
    ValoresMuestra valores;
    MuestraDiagrama::fijarValores(valores, 0);
    const Diagrama documento = MuestraDiagrama::documento();
    PantallaDiagramaWidget lienzo(*documento.pantallaInicial(), MuestraDiagrama::contexto(valores), nullptr,
                                  &reloj);
    lienzo.empezarCaptura(0.5);
    QSignalSpy pintados(&lienzo, &PantallaDiagramaWidget::pintado);
    const QImage primero = lienzo.capturar(1000).copy();
    ASSERT_EQ(pintados.count(), 1);
    // Lo que se ve (las tuberías se mueven, pero a la misma hora están igual): sin pintar nada.
    EXPECT_EQ(lienzo.capturar(lienzo.ultimoFotogramaMs()), primero);
    EXPECT_EQ(pintados.count(), 1);
    // Más tarde sí: lo que se mueve.
    lienzo.capturar(1100);
    EXPECT_EQ(pintados.count(), 2);
    EXPECT_EQ(lienzo.ultimoFotogramaMs(), 1100);
}
