// La cobertura por área de piezas pequeñas de un color, frente al relleno suavizado del propio Qt sobre
// las mismas piezas: rectángulos en fracciones de píxel, cuadriláteros oblicuos, piezas solapadas (su
// unión), piezas lejanas (grupos aparte) y un pintor con escala, traslación o giro, que queda como estaba.

#include "ApoyoEscena.h"

#include "Diagrama/Escena/CoberturaExacta.h"

#include <QPainter>
#include <QPainterPath>
#include <QPicture>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace CoberturaExactaPrueba {

using Cuadrilatero = CoberturaExacta::Cuadrilatero;

struct Piezas
{
    std::vector<QRectF> rectangulos;
    std::vector<Cuadrilatero> cuadrilateros;
};

// Un trozo de trazo de x a y con medio grueso h, con el giro de las piezas de un flujo.
Cuadrilatero trozo(QPointF x, QPointF y, double h)
{
    const QPointF d = y - x;
    const double l = std::hypot(d.x(), d.y());
    const QPointF n(-d.y() / l * h, d.x() / l * h);
    return {x + n, y + n, y - n, x - n};
}

const QColor color(40, 120, 220, 230);

QImage conCobertura(const Piezas& piezas, const QTransform& t)
{
    QImage imagen(QSize(160, 120), QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    p.setTransform(t);
    {
        CoberturaExacta c(p, color);
        for (const QRectF& r : piezas.rectangulos)
            c.anadir(r);
        for (const Cuadrilatero& q : piezas.cuadrilateros)
            c.anadir(q);
    }
    EXPECT_EQ(p.transform(), t);
    return imagen;
}

// Qt con una sola figura de todas las piezas (unión, sin pintar dos veces donde se solapan).
QImage conQt(const Piezas& piezas, const QTransform& t)
{
    QImage imagen(QSize(160, 120), QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    p.setTransform(t);
    QPainterPath camino;
    camino.setFillRule(Qt::WindingFill);
    for (const QRectF& r : piezas.rectangulos)
        camino.addPolygon(
            QPolygonF({r.bottomLeft(), r.bottomRight(), r.topRight(), r.topLeft(), r.bottomLeft()}));
    for (const Cuadrilatero& q : piezas.cuadrilateros)
        camino.addPolygon(QPolygonF({q[0], q[1], q[2], q[3], q[0]}));
    p.fillPath(camino, color);
    return imagen;
}

struct Caso
{
    const char* nombre;
    Piezas piezas;
    QTransform transformacion;
};

TEST(CoberturaExacta, ComoElRellenoSuavizadoDeQt)
{
    Piezas guiones;
    // Guiones de un tramo recto en fracciones de píxel, uno vertical y un codo de trozos oblicuos.
    for (int k = 0; k < 8; ++k)
        guiones.rectangulos.emplace_back(10.3 + 9.6 * k, 20.45, 4.4, 0.9);
    for (int k = 0; k < 5; ++k)
        guiones.rectangulos.emplace_back(100.55, 30.2 + 11.5 * k, 1.7, 6.3);
    for (int k = 0; k < 6; ++k) {
        const double a0 = k * 0.25;
        const double a1 = a0 + 0.2;
        const QPointF c(60, 80);
        guiones.cuadrilateros.push_back(trozo(c + 20 * QPointF(std::cos(a0), std::sin(a0)),
                                              c + 20 * QPointF(std::cos(a1), std::sin(a1)), 1.3));
    }
    Piezas solapadas;
    solapadas.rectangulos = {QRectF(20.25, 20.5, 30, 10), QRectF(35.5, 25.25, 30, 10)};
    solapadas.cuadrilateros = {trozo(QPointF(30, 60), QPointF(80, 90), 4),
                               trozo(QPointF(50, 60), QPointF(50, 100), 3)};
    Piezas lejanas;
    lejanas.rectangulos = {QRectF(2.5, 2.5, 3, 1.5), QRectF(150.2, 110.7, 4, 2)};
    lejanas.cuadrilateros = {trozo(QPointF(150, 5), QPointF(140, 15), 1)};
    QTransform giro;
    giro.translate(80, 60);
    giro.rotate(30);
    giro.translate(-80, -60);
    const Caso casos[] = {
        {"guiones", guiones, {}},
        {"guiones con escala y traslación", guiones, QTransform::fromTranslate(3.3, 1.7).scale(1.25, 1.25)},
        {"guiones girados", guiones, giro},
        {"solapadas", solapadas, {}},
        {"lejanas", lejanas, {}},
    };
    for (const Caso& caso : casos) {
        const QImage nuestra = conCobertura(caso.piezas, caso.transformacion);
        const QImage deQt = conQt(caso.piezas, caso.transformacion);
        // Cada pieza cubre casi un píxel entero en algún sitio: una que faltara se vería aquí.
        EXPECT_EQ(ApoyoEscena::distintos(nuestra, deQt, 4), 0) << caso.nombre;
    }
}

TEST(CoberturaExacta, DentroDeUnaPiezaElColorEnteroYElRecorteDelPintor)
{
    QImage imagen(QSize(60, 40), QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    p.setClipRect(QRect(0, 0, 30, 40));
    {
        CoberturaExacta c(p, QColor(200, 20, 20));
        c.anadir(QRectF(10, 10, 40, 20));
    }
    p.end();
    EXPECT_EQ(imagen.pixel(20, 20), qRgb(200, 20, 20));
    EXPECT_EQ(imagen.pixel(40, 20), qRgb(255, 255, 255));
    EXPECT_EQ(imagen.pixel(20, 35), qRgb(255, 255, 255));
}

TEST(CoberturaExacta, SoloConPintoresRasterSinPerspectiva)
{
    QImage imagen(QSize(10, 10), QImage::Format_ARGB32_Premultiplied);
    QPainter raster(&imagen);
    EXPECT_TRUE(CoberturaExacta::sirve(raster));
    QTransform perspectiva;
    perspectiva.setMatrix(1, 0, 0.001, 0, 1, 0, 0, 0, 1);
    raster.setTransform(perspectiva);
    EXPECT_FALSE(CoberturaExacta::sirve(raster));
    QPicture dibujo;
    QPainter grabado(&dibujo);
    EXPECT_FALSE(CoberturaExacta::sirve(grabado));
}

} // namespace CoberturaExactaPrueba
