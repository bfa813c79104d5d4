// Los dibujos de los 30 iconos de parámetro: cada uno en t = 0, 0,25 y 0,5 frente a su imagen de
// referencia (tests/datos/iconos_parametro; VELMORA_REGENERAR_REFERENCIAS=1 las reescribe), y los puntos
// que la descripción de cada dibujo fija (pasador del cigüeñal, pluma del latido, volante de la
// válvula, el trozo que da la vuelta al triángulo).

#include "Vivo/Controles/Iconos/PintorIconoParametro.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace DibujosIconoTest {

constexpr int lado = 48; // dos píxeles por unidad de la caja
const QColor tinta(190, 41, 24);

QImage dibujar(TipoIcono tipo, double t, const QColor& color = tinta)
{
    QImage imagen(lado, lado, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    PintorIconoParametro::pintar(p, QSizeF(lado, lado), tipo, t, color);
    p.end();
    return imagen;
}

// Alfa en la unidad (x, y) de la caja.
int alfaEn(const QImage& imagen, double x, double y)
{
    return qAlpha(imagen.pixel(static_cast<int>(x * 2), static_cast<int>(y * 2)));
}

int pixelesConTinta(const QImage& imagen)
{
    int n = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            n += qAlpha(imagen.pixel(x, y)) > 0 ? 1 : 0;
    return n;
}

struct Caso
{
    TipoIcono tipo;
    double t;
};

void PrintTo(const Caso& c, std::ostream* os)
{
    *os << c.tipo.nombre().toStdString() << " t=" << c.t;
}

class Referencias : public ::testing::TestWithParam<Caso>
{
};

TEST_P(Referencias, CoincideConSuImagen)
{
    const auto [tipo, t] = GetParam();
    const QImage imagen = dibujar(tipo, t).convertToFormat(QImage::Format_ARGB32);
    // Encender en t = 0 aún no ha empezado a dibujarse; todos los demás dibujan algo.
    if (tipo != TipoIcono::encender || t > 0)
        EXPECT_GT(pixelesConTinta(imagen), 20) << "el icono no dibuja nada";
    else
        EXPECT_EQ(pixelesConTinta(imagen), 0);
    const QString ruta = QStringLiteral(VELMORA_DIR_DATOS_PRUEBA) + u"/iconos_parametro/"_s + tipo.nombre() +
                         u"_"_s + QString::number(qRound(t * 100)).rightJustified(3, u'0') + u".png"_s;
    if (qEnvironmentVariableIsSet("VELMORA_REGENERAR_REFERENCIAS")) {
        QDir().mkpath(QFileInfo(ruta).path());
        ASSERT_TRUE(imagen.save(ruta));
        return;
    }
    const QImage referencia = QImage(ruta).convertToFormat(QImage::Format_ARGB32);
    ASSERT_FALSE(referencia.isNull()) << ruta.toStdString();
    ASSERT_EQ(referencia.size(), imagen.size());
    // Tolerancia del suavizado: diferencias de hasta 12 por canal y como mucho 1 % de píxeles fuera.
    int distintos = 0;
    for (int y = 0; y < lado; ++y)
        for (int x = 0; x < lado; ++x) {
            const QRgb a = imagen.pixel(x, y);
            const QRgb b = referencia.pixel(x, y);
            const int d = std::max({std::abs(qAlpha(a) - qAlpha(b)), std::abs(qRed(a) - qRed(b)),
                                    std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
            distintos += d > 12 ? 1 : 0;
        }
    EXPECT_LE(distintos, lado * lado / 100) << ruta.toStdString();
}

std::vector<Caso> casos()
{
    std::vector<Caso> r;
    for (const TipoIcono tipo : TipoIcono::valores())
        for (const double t : {0.0, 0.25, 0.5})
            r.push_back({tipo, t});
    return r;
}

INSTANTIATE_TEST_SUITE_P(Todos, Referencias, ::testing::ValuesIn(casos()),
                         [](const ::testing::TestParamInfo<Caso>& info) {
                             return info.param.tipo.nombre().toStdString() + "_" +
                                    std::to_string(qRound(info.param.t * 100));
                         });

TEST(DibujosIcono, CompresorPasadorYPiston)
{
    // t = 0: pasador arriba y pistón en su punto más alto; t = 0,5: abajo y en el más bajo.
    EXPECT_NEAR(PintorIconoParametro::pasadorCompresor(0).x(), 12, 1e-9);
    EXPECT_NEAR(PintorIconoParametro::pasadorCompresor(0).y(), 15.2, 1e-9);
    EXPECT_NEAR(PintorIconoParametro::pistonCompresor(0), 8.2, 1e-9);
    EXPECT_NEAR(PintorIconoParametro::pasadorCompresor(0.5).y(), 20.8, 1e-9);
    EXPECT_NEAR(PintorIconoParametro::pistonCompresor(0.5), 13.8, 1e-9);
    // Gira en el sentido de las agujas del reloj: a un cuarto, el pasador está a la derecha.
    EXPECT_NEAR(PintorIconoParametro::pasadorCompresor(0.25).x(), 14.8, 1e-9);
    EXPECT_NEAR(PintorIconoParametro::pasadorCompresor(0.25).y(), 18, 1e-9);
    // En la imagen: pasador relleno en (12, 15,2), pistón sobre y = 8,2.
    const QImage imagen = dibujar(TipoIcono::compresor, 0);
    EXPECT_EQ(alfaEn(imagen, 12, 15.2), 255);
    EXPECT_EQ(alfaEn(imagen, 12, 7.5), 255);
}

TEST(DibujosIcono, PlumaDelLatido)
{
    // u = 9 cae en el tramo llano de 8,8 a 9,8.
    EXPECT_EQ(PintorIconoParametro::plumaEstadoEquipo(0), QPointF(21, 13));
    // u = (21 + 6) mod 12 = 3: entre (2,5, 13) y (3,5, 11,8), a mitad.
    EXPECT_NEAR(PintorIconoParametro::plumaEstadoEquipo(0.25).y(), 12.4, 1e-9);
    EXPECT_EQ(alfaEn(dibujar(TipoIcono::estadoEquipo, 0), 21, 13), 255);
}

TEST(DibujosIcono, VolanteDeLaValvula)
{
    EXPECT_DOUBLE_EQ(PintorIconoParametro::anchoVolanteValvula(0), 1.0);
    EXPECT_NEAR(PintorIconoParametro::anchoVolanteValvula(0.5), 1.0, 1e-9);
    // A cada cuarto de vuelta (φ = π/2, 3π/2...) el volante se ve de canto: 11 × 0,18 de ancho; nunca menos.
    double menor = 1;
    for (int i = 0; i <= 10000; ++i)
        menor = std::min(menor, PintorIconoParametro::anchoVolanteValvula(i / 10000.0));
    EXPECT_DOUBLE_EQ(menor, 0.18);
    // Cerrada en t = 0: ninguna partícula en los tramos de tubo (y = 16).
    const QImage cerrada = dibujar(TipoIcono::valvula, 0);
    for (double x = 1.5; x < 5; x += 0.5) // el trazo del cuerpo empieza en 5,25
        EXPECT_EQ(alfaEn(cerrada, x, 16), 0) << x;
}

TEST(DibujosIcono, ElTrozoDelAvisoDaLaVueltaPorLaEsquinaDeArriba)
{
    QPainterPath triangulo(QPointF(12, 3));
    triangulo.lineTo(21.5, 19.8);
    triangulo.lineTo(2.5, 19.8);
    triangulo.closeSubpath();
    const double total = PintorIconoParametro::longitudesContornos(triangulo).value(0);
    EXPECT_NEAR(total, 2 * std::hypot(9.5, 16.8) + 19, 1e-3);
    const QPainterPath trozo = PintorIconoParametro::trozo(triangulo, 0.85, 1.15);
    const QList<double> piezas = PintorIconoParametro::longitudesContornos(trozo);
    ASSERT_EQ(piezas.size(), 2);
    EXPECT_NEAR(piezas[0], 0.15 * total, 1e-3);
    EXPECT_NEAR(piezas[1], 0.15 * total, 1e-3);
    // La segunda pieza empieza en la esquina de arriba; la primera acaba allí.
    const QList<QPolygonF> contornos = trozo.toSubpathPolygons();
    EXPECT_NEAR(QLineF(contornos[1].front(), QPointF(12, 3)).length(), 0, 1e-6);
    EXPECT_NEAR(QLineF(contornos[0].back(), QPointF(12, 3)).length(), 0, 1e-6);
    // Sin recorrido no hay trozo.
    EXPECT_TRUE(PintorIconoParametro::trozo(triangulo, 0.2, 0.2).isEmpty());
}

TEST(DibujosIcono, PosicionDelReleEnBucle)
{
    EXPECT_EQ(PintorIconoParametro::posicionReleEnBucle(0.39), 0);
    EXPECT_EQ(PintorIconoParametro::posicionReleEnBucle(0.40), 0);
    // A mitad de cada cambio, la curva en 0,5 (no simétrica: 0,5169...), y la vuelta es su complemento.
    EXPECT_NEAR(PintorIconoParametro::posicionReleEnBucle(0.46), 0.516875, 1e-4);
    EXPECT_EQ(PintorIconoParametro::posicionReleEnBucle(0.6), 1);
    EXPECT_NEAR(PintorIconoParametro::posicionReleEnBucle(0.46) +
                    PintorIconoParametro::posicionReleEnBucle(0.94),
                1, 1e-12);
}

TEST(DibujosIcono, ReleSinAroEncendidoYFrioSoloConElCentro)
{
    // Encendido: sin aro del mando y con la pista teñida; apagado: aro opaco y pista vacía.
    const QImage encendido = dibujar(TipoIcono::rele, 1);
    const QImage apagado = dibujar(TipoIcono::rele, 0);
    EXPECT_EQ(alfaEn(apagado, 7.5 + 3.3, 12), 255); // aro del mando a la izquierda
    EXPECT_EQ(alfaEn(apagado, 14, 9.5), 0);         // pista sin relleno
    EXPECT_GT(alfaEn(encendido, 7.5, 12), 40);      // pista teñida
    EXPECT_EQ(alfaEn(encendido, 16.5, 12), 255);    // mando macizo a la derecha
    // Frío en t = 0: solo el punto central.
    const QImage frio = dibujar(TipoIcono::frio, 0);
    for (int y = 0; y < lado; ++y)
        for (int x = 0; x < lado; ++x)
            if (std::hypot(x + 0.5 - 24, y + 0.5 - 24) > 2 * 1.3 + 1.5)
                ASSERT_EQ(qAlpha(frio.pixel(x, y)), 0) << x << "," << y;
    EXPECT_EQ(alfaEn(frio, 12, 12), 255);
}

TEST(DibujosIcono, LaOpacidadDelColorMultiplicaLaDelDibujo)
{
    QColor mitad = tinta;
    mitad.setAlphaF(0.5);
    const QImage imagen = dibujar(TipoIcono::generico, 0, mitad);
    EXPECT_NEAR(alfaEn(imagen, 12, 12), 128, 2);
}

TEST(DibujosIcono, ApagarEnMitadDelBucle)
{
    // t = 0,5: círculo completo atenuado, sin barra, y un punto de 1,1 en (12, 2,5).
    const QImage mitad = dibujar(TipoIcono::apagar, 0.5);
    EXPECT_NEAR(alfaEn(mitad, 12, 5.5), 255 * 0.45, 30); // el aro cierra arriba
    EXPECT_EQ(alfaEn(mitad, 12, 8), 0);                  // sin barra
    EXPECT_EQ(alfaEn(mitad, 12, 2.5), 255);
    // t = 0: aro abierto arriba, barra entera y ningún punto suelto.
    const QImage inicio = dibujar(TipoIcono::apagar, 0);
    EXPECT_EQ(alfaEn(inicio, 12, 8), 255);
    EXPECT_EQ(alfaEn(inicio, 12, 5.5), 255); // la barra pasa por donde cerraría el aro
    EXPECT_EQ(alfaEn(inicio, 9.5, 5.9), 0);  // hueco del aro
}

} // namespace DibujosIconoTest
