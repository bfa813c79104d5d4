// Efectos de las imágenes del diagrama: las matrices de color sobre píxeles conocidos (orden saturación,
// contraste, brillo, inversión; el alfa intacto), el recorte con los espejos sobre una imagen servida por
// HTTP y pintada por la escena, y la lupa que sigue al puntero sin salirse de su caja.

#include "ApoyoEscena.h"
#include "Esperar.h"
#include "ServidorFijoPrueba.h"

#include "Diagrama/Escena/FiltroColorImagen.h"
#include "Diagrama/Escena/ImagenCompleta.h"
#include "Diagrama/Escena/MedioConEfectos.h"
#include "Diagrama/Escena/MedioDiagrama.h"

#include <QBuffer>
#include <QUuid>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace EfectosImagenTest {

EfectosImagen efectos(const std::string& json)
{
    return EfectosImagen::desdeJson(ApoyoEscena::json(json));
}

struct CasoColor
{
    const char* nombre;
    const char* efectos;
    QRgb entrada;
    QRgb esperado;
};

// Píxeles sin premultiplicar (alfa 128 o 255), redondeados al entero más cercano.
const CasoColor casosColor[] = {
    // 0.2126·200 + 0.7152·100 + 0.0722·50 = 117.65.
    {"SaturacionCeroEsGrisConLosPesos", R"({"saturacion":0})", qRgba(200, 100, 50, 128),
     qRgba(118, 118, 118, 128)},
    {"ContrasteCeroEsGris128", R"({"contraste":0})", qRgba(10, 200, 255, 255), qRgba(128, 128, 128, 255)},
    {"BrilloUnoSumaTodoElCanal", R"({"brillo":1})", qRgba(10, 0, 200, 77), qRgba(255, 255, 255, 77)},
    {"BrilloNegativo", R"({"brillo":-0.5})", qRgba(200, 100, 250, 255), qRgba(73, 0, 123, 255)},
    {"InvertirEs255MenosCadaCanal", R"({"invertirColores":true})", qRgba(200, 100, 50, 128),
     qRgba(55, 155, 205, 128)},
    // Primero el contraste (2·100 − 128 = 72) y luego el brillo (+25.5): 97.5; al revés serían 123.
    {"ContrasteAntesQueBrillo", R"({"contraste":2,"brillo":0.1})", qRgba(100, 100, 100, 255),
     qRgba(98, 98, 98, 255)},
    // Gris de la saturación y luego la inversión: 255 − 117.65.
    {"SaturacionAntesQueInversion", R"({"saturacion":0,"invertirColores":true})", qRgba(200, 100, 50, 255),
     qRgba(137, 137, 137, 255)},
    // Saturación 2 separa los canales del gris (la luma 117.65 queda igual).
    {"SaturacionDosRealzaYLimita", R"({"saturacion":2})", qRgba(200, 100, 50, 255), qRgba(255, 82, 0, 255)},
};

class FiltroColorCasos : public ::testing::TestWithParam<CasoColor>
{
};

TEST_P(FiltroColorCasos, DaElColorEsperadoConElAlfaIntacto)
{
    const CasoColor& caso = GetParam();
    const auto filtro = filtroColorImagen(efectos(caso.efectos));
    ASSERT_TRUE(filtro.has_value());
    // Una fila entera (más ancha que un vector) del mismo píxel y uno distinto al final.
    QImage imagen(37, 2, QImage::Format_ARGB32);
    imagen.fill(QColor::fromRgba(caso.entrada));
    imagen.setPixel(36, 1, qRgba(1, 2, 3, 4));
    FiltroColor::aplicar(imagen, *filtro);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 36; ++x)
            ASSERT_EQ(imagen.pixel(x, y), caso.esperado)
                << std::hex << imagen.pixel(x, y) << " en " << std::dec << x << "," << y;
    EXPECT_EQ(qAlpha(imagen.pixel(36, 1)), 4);
}

INSTANTIATE_TEST_SUITE_P(Matrices, FiltroColorCasos, ::testing::ValuesIn(casosColor),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(FiltroColorTest, SinEfectosDeColorNoHayFiltro)
{
    EXPECT_FALSE(filtroColorImagen(EfectosImagen()).has_value());
    // Los demás efectos no son de color.
    EXPECT_FALSE(filtroColorImagen(efectos(R"({"voltearHorizontal":true,"alPasar":"lupa","aumento":2})")));
    EXPECT_TRUE(filtroColorImagen(efectos(R"({"brillo":0.01})")));
}

TEST(FiltroColorTest, ComponerAplicaPrimeroLaSegunda)
{
    // Brillo después de contraste frente a contraste después de brillo, por la matriz y píxel a píxel.
    const QRgb gris = qRgb(100, 100, 100);
    QImage secuencia(1, 1, QImage::Format_ARGB32);
    secuencia.fill(QColor::fromRgba(gris));
    FiltroColor::aplicar(secuencia, FiltroColor::brillo(0.2));
    FiltroColor::aplicar(secuencia, FiltroColor::contraste(1.5));
    QImage compuesta(1, 1, QImage::Format_ARGB32);
    compuesta.fill(QColor::fromRgba(gris));
    FiltroColor::aplicar(compuesta,
                         FiltroColor::componer(FiltroColor::contraste(1.5), FiltroColor::brillo(0.2)));
    // 1.5·(100 + 51) − 64 = 162.5.
    EXPECT_EQ(qRed(compuesta.pixel(0, 0)), 163);
    EXPECT_NEAR(qRed(secuencia.pixel(0, 0)), qRed(compuesta.pixel(0, 0)), 1);
}

TEST(FiltroColorTest, UnaImagenPremultiplicadaSeFiltraSobreSuColor)
{
    QImage imagen(4, 4, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(QColor(200, 100, 50, 128));
    FiltroColor::aplicar(imagen, *filtroColorImagen(efectos(R"({"invertirColores":true})")));
    const QColor c = QColor::fromRgba(imagen.convertToFormat(QImage::Format_ARGB32).pixel(1, 1));
    EXPECT_EQ(c.alpha(), 128);
    EXPECT_NEAR(c.red(), 55, 2);
    EXPECT_NEAR(c.green(), 155, 2);
    EXPECT_NEAR(c.blue(), 205, 2);
}

QByteArray png(const QImage& imagen)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    imagen.save(&buffer, "PNG");
    return bytes;
}

// Cuatro franjas verticales de 10 px: rojo, verde, azul y amarillo (40 × 20).
QImage franjas()
{
    QImage imagen(40, 20, QImage::Format_ARGB32);
    const QRgb colores[] = {0xFFFF0000, 0xFF00FF00, 0xFF0000FF, 0xFFFFFF00};
    for (int x = 0; x < 40; ++x)
        for (int y = 0; y < 20; ++y)
            imagen.setPixel(x, y, colores[x / 10]);
    return imagen;
}

// Pinta la escena con un elemento de imagen de 200 × 100 en (0, 0) hasta que la imagen llega.
QImage pintarImagen(const QString& url, const std::string& efectosJson, ApoyoEscena::Valores& valores)
{
    const auto pantalla = ApoyoEscena::pantalla(
        R"({"id":"im","tipo":"imagen","marco":{"x":0,"y":0,"ancho":200,"alto":100},"ajuste":"estirar","url":")" +
        url.toStdString() + R"(","efectos":)" + efectosJson + "}");
    EscenaDiagrama escena(pantalla, valores.contexto(true));
    QImage imagen;
    qint64 t = 0;
    esperarQue([&] {
        t += 1000;
        imagen = ApoyoEscena::pintar(escena, 1, t);
        // Llegó y entró cuando la primera franja deja de ser el gris claro del marcador.
        const QColor c = QColor::fromRgba(imagen.pixel(25, 50));
        return c.saturation() > 200 || (c.red() < 200 && c.red() == c.green() && c.green() == c.blue());
    });
    return ApoyoEscena::pintar(escena, 1, t + 1000);
}

TEST(EfectosEscenaTest, ElRecorteSeTomaDeLaImagenSinVoltearYLuegoSeRefleja)
{
    ServidorFijoPrueba servidor;
    servidor.responder(200, png(franjas()), "image/png");
    ApoyoEscena::Valores valores;
    const QString url = servidor.url().toString() + u"/franjas-"_s +
                        QUuid::createUuid().toString(QUuid::WithoutBraces) + u".png"_s;
    // La mitad izquierda (rojo y verde), estirada a 200 × 100 y reflejada: verde a la izquierda.
    const QImage vista = pintarImagen(
        url,
        R"({"recorte":{"izquierda":0,"arriba":0,"derecha":0.5,"abajo":1,"proporcion":2},"voltearHorizontal":true})",
        valores);
    vista.save(u"/tmp/carrusel/recorte-volteo.png"_s);
    EXPECT_EQ(QColor::fromRgba(vista.pixel(40, 50)), QColor(0, 255, 0));
    EXPECT_EQ(QColor::fromRgba(vista.pixel(160, 50)), QColor(255, 0, 0));
}

TEST(EfectosEscenaTest, LaImagenSePintaConSuFiltroDeColor)
{
    ServidorFijoPrueba servidor;
    servidor.responder(200, png(franjas()), "image/png");
    ApoyoEscena::Valores valores;
    const QString url = servidor.url().toString() + u"/gris-"_s +
                        QUuid::createUuid().toString(QUuid::WithoutBraces) + u".png"_s;
    const QImage vista = pintarImagen(url, R"({"saturacion":0})", valores);
    vista.save(u"/tmp/carrusel/filtro-gris.png"_s);
    // Cada franja, gris con su luma: rojo 54, verde 182, azul 18, amarillo 237.
    const int esperados[] = {54, 182, 18, 237};
    for (int i = 0; i < 4; ++i) {
        const QColor c = QColor::fromRgba(vista.pixel(25 + 50 * i, 50));
        EXPECT_NEAR(c.red(), esperados[i], 1) << i;
        EXPECT_EQ(c.red(), c.green()) << i;
        EXPECT_EQ(c.green(), c.blue()) << i;
    }
}

// Contenido que llena su caja y algo más de rojo (para ver que la lupa lo recorta).
class Lleno final : public NodoDiagrama
{
public:
    using NodoDiagrama::NodoDiagrama;
    void pintar(QPainter& p, const ContextoPintura&) override
    {
        p.fillRect(QRectF(-50, -50, _rect.width() + 100, _rect.height() + 100), Qt::red);
        p.fillRect(QRectF(0, 0, _rect.width() / 2, _rect.height() / 2), Qt::blue);
    }
};

TEST(LupaTest, SigueAlPunteroHastaLasEsquinasYNoPintaFueraDeSuCaja)
{
    LupaAlPasar lupa(2, std::make_unique<Lleno>(QRectF(0, 0, 100, 80)));
    EXPECT_DOUBLE_EQ(lupa.factorEn(1000), 1);
    lupa.alPasar(QPointF(0, 0));
    EXPECT_EQ(lupa.foco(), QPointF(-1, -1));
    lupa.alPasar(QPointF(150, 90));
    EXPECT_EQ(lupa.foco(), QPointF(1, 1));
    lupa.alPasar(QPointF(25, 60));
    EXPECT_EQ(lupa.foco(), QPointF(-0.5, 0.5));
    // Entra desde la última pintura (t = 0): a los 260 ms ya está en el aumento.
    EXPECT_TRUE(lupa.animado(100));
    EXPECT_GT(lupa.factorEn(130), 1.5);
    EXPECT_DOUBLE_EQ(lupa.factorEn(260), 2);
    // El punto del foco queda quieto.
    EXPECT_EQ(lupa.transformacionEn(260).map(QPointF(25, 60)), QPointF(25, 60));

    lupa.alPasar(QPointF(0, 0));
    QImage imagen(200, 160, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::white);
    {
        QPainter p(&imagen);
        p.translate(50, 40);
        ContextoPintura c;
        c.tiempoMs = 1000;
        lupa.pintar(p, c);
    }
    // Al doble sobre la esquina de arriba a la izquierda: el cuarto azul llena la caja.
    EXPECT_EQ(QColor::fromRgba(imagen.pixel(50 + 90, 40 + 70)), QColor(Qt::blue));
    EXPECT_EQ(QColor::fromRgba(imagen.pixel(49, 39)), QColor(Qt::white));
    EXPECT_EQ(QColor::fromRgba(imagen.pixel(151, 121)), QColor(Qt::white));
    lupa.alPasar(std::nullopt);
    EXPECT_FALSE(lupa.encima());
}

TEST(ImagenCompletaTest, ElDobleToqueAmpliaHasta25SobreElPuntoOVuelveSinZoom)
{
    const QPointF punto(120, 80);
    // Casi sin zoom (1.005): amplía a 2.5 con el punto quieto.
    const QTransform casi = QTransform::fromScale(1.005, 1.005);
    const QTransform ampliado = zoomDobleToque(casi, punto);
    EXPECT_DOUBLE_EQ(ampliado.m11(), 2.5);
    EXPECT_DOUBLE_EQ(ampliado.m22(), 2.5);
    EXPECT_EQ(ampliado.map(punto), punto);
    EXPECT_EQ(ampliado.map(QPointF(0, 0)), QPointF(-180, -120));
    // Ya ampliado (1.02): vuelve a la identidad.
    EXPECT_TRUE(zoomDobleToque(QTransform::fromScale(1.02, 1.02), punto).isIdentity());
    EXPECT_TRUE(zoomDobleToque(ampliado, punto).isIdentity());
}

} // namespace EfectosImagenTest
