/*
 * Works out where a pipe end can join an element and in which direction it leaves. Shapes start
 * from contour points in the unit square and icons from ports in a 100 by 100 space; bocasDe
 * scales either kind to the element's frame and turns it with girar. engancheEn and
 * puntosDeEnganche build on that list and, when it is empty, fall back on the generic ports of
 * AnclajeTuberia. The order of the points matters, because an anchor made here carries the
 * position in the list as its index.
 */
#include "BocasElemento.h"

#include "Diagrama/Documento/ElementoIcono.h"
#include "Diagrama/Iconos/CatalogoIconos.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace BocasElementoInterno {

QPointF unidad(double x, double y)
{
    const double n = std::hypot(x, y);
    // A zero vector comes back unchanged, which avoids dividing by zero.
    return n > 0 ? QPointF(x / n, y / n) : QPointF(x, y);
}

// Polígono regular de n vértices desde el ángulo `inicio` (grados) inscrito en el cuadrado unidad;
// `encajar` lo estira para que su caja sea el cuadrado entero.
QList<QPointF> regular(int n, double inicio, bool encajar = true)
{
    QList<QPointF> r;
    for (int i = 0; i < n; ++i) {
        // With y pointing down, -90 is the top and angles advance clockwise: regular(5, -90)
        // starts at the upper tip and goes on to the right.
        const double a = (i * 360.0 / n + inicio) * std::numbers::pi / 180.0;
        r.append(QPointF(0.5 + 0.5 * std::cos(a), 0.5 + 0.5 * std::sin(a)));
    }
    if (!encajar)
        return r;
    double x0 = r[0].x(), x1 = x0, y0 = r[0].y(), y1 = y0;
    for (const QPointF& p : r) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    // For the pentagon, y runs from 0 to about 0.905 before stretching and from 0 to 1 after it,
    // so its base touches the bottom of the box.
    for (QPointF& p : r)
        p = QPointF((p.x() - x0) / (x1 - x0), (p.y() - y0) / (y1 - y0));
    return r;
}

// The outward direction is the one from the centre (0.5, 0.5) to the point: (0.5, 0) gives (0,
// -1).
QList<PuntoFigura> desdeElCentro(const QList<QPointF>& puntos)
{
    QList<PuntoFigura> r;
    for (const QPointF& p : puntos)
        r.append({p, unidad(p.x() - 0.5, p.y() - 0.5)});
    return r;
}

} // namespace BocasElementoInterno

QPointF girar(QPointF punto, const Marco& marco, bool alReves, std::optional<QPointF> centro)
{
    // Without rotation the point is returned exact, with no rounding from the trigonometry.
    if (marco.rotacion() == 0)
        return punto;
    const QPointF c = centro.value_or(marco.rect().center());
    const double a = marco.rotacion() * std::numbers::pi / 180.0 * (alReves ? -1.0 : 1.0);
    const double dx = punto.x() - c.x();
    const double dy = punto.y() - c.y();
    // With y down, a positive angle turns clockwise on screen: at 90 degrees the direction (1, 0),
    // right, becomes (0, 1), down.
    return QPointF(c.x() + dx * std::cos(a) - dy * std::sin(a), c.y() + dx * std::sin(a) + dy * std::cos(a));
}

std::optional<QRectF> dibujoDeIcono(const ElementoDiagrama& elemento)
{
    if (elemento.clase() != TipoElemento::icono)
        return std::nullopt;
    const EstiloCaja& caja = elemento.caja();
    // The whole border is discounted here, while bocasDe takes off only half of it for a shape. A
    // 120 by 80 frame with padding 5 and border 2 loses 7 per side, leaving 106 by 66 and a
    // centred square of side 66.
    const double margen = caja.padding() + (caja.bordeAncho() > 0 ? caja.bordeAncho() : 0.0);
    const QRectF r = elemento.marco().rect().adjusted(margen, margen, -margen, -margen);
    const double lado = std::min(r.width(), r.height());
    // Written as a negation so that NaN is rejected as well as zero and negative sides.
    if (!(lado > 0))
        return std::nullopt;
    return QRectF(r.center().x() - lado / 2, r.center().y() - lado / 2, lado, lado);
}

QList<PuntoFigura> puntosDeFigura(FiguraForma figura)
{
    using namespace BocasElementoInterno;
    switch (figura) {
    case FiguraForma::rectangulo: {
        QList<PuntoFigura> r;
        const QList<QPointF> puertos = AnclajeTuberia::puertos();
        for (qsizetype i = 0; i < puertos.size(); ++i) {
            static const QPointF lados[] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
            // Relies on the ports coming three per side in the order top, right, bottom, left:
            // port 4 gives 4 / 3 = 1, the right side. More than 12 ports would read past the end
            // of lados.
            r.append({puertos[i], lados[i / 3]});
        }
        return r;
    }
    case FiguraForma::elipse: {
        QList<PuntoFigura> r;
        for (int i = 0; i < 12; ++i) {
            const double a = (-90.0 + 30.0 * i) * std::numbers::pi / 180.0;
            r.append({QPointF(0.5 + 0.5 * std::cos(a), 0.5 + 0.5 * std::sin(a)),
                      QPointF(std::cos(a), std::sin(a))});
        }
        return r;
    }
    case FiguraForma::triangulo:
        return {{{0.5, 0}, {0, -1}}, {{0.75, 0.5}, unidad(1, -0.5)}, {{0.75, 1}, {0, 1}}, {{0.5, 1}, {0, 1}},
                {{0.25, 1}, {0, 1}}, {{0.25, 0.5}, unidad(-1, -0.5)}};
    case FiguraForma::trianguloRecto:
        return {{{0, 0}, {0, -1}},   {{0.5, 0.5}, unidad(1, -1)}, {{0.75, 1}, {0, 1}}, {{0.5, 1}, {0, 1}},
                {{0.25, 1}, {0, 1}}, {{0, 0.75}, {-1, 0}},        {{0, 0.5}, {-1, 0}}, {{0, 0.25}, {-1, 0}}};
    case FiguraForma::rombo:
        return {{{0.5, 0}, {0, -1}}, {{1, 0.5}, {1, 0}}, {{0.5, 1}, {0, 1}}, {{0, 0.5}, {-1, 0}}};
    case FiguraForma::pentagono:
        return desdeElCentro(regular(5, -90));
    case FiguraForma::hexagono: {
        const QList<QPointF> v = regular(6, 0, false);
        QList<PuntoFigura> r = desdeElCentro(v);
        // Vertices 4 and 1, at 240 and 60 degrees, lie on the top and bottom sides, so their y
        // (about 0.067 and 0.933) places the two midpoints appended after the six vertices.
        r.append({QPointF(0.5, v[4].y()), QPointF(0, -1)});
        r.append({QPointF(0.5, v[1].y()), QPointF(0, 1)});
        return r;
    }
    case FiguraForma::estrella: {
        QList<QPointF> puntas = regular(5, -90, false);
        double x0 = puntas[0].x(), x1 = x0, y0 = puntas[0].y(), y1 = y0;
        const auto incluir = [&](QPointF p) {
            x0 = std::min(x0, p.x());
            x1 = std::max(x1, p.x());
            y0 = std::min(y0, p.y());
            y1 = std::max(y1, p.y());
        };
        for (const QPointF& p : puntas)
            incluir(p);
        // The inner vertices, at radius 0.2, count only towards the box; just the five tips become
        // joining points.
        for (int i = 0; i < 5; ++i) {
            const double a = (i * 72.0 - 54.0) * std::numbers::pi / 180.0;
            incluir(QPointF(0.5 + 0.2 * std::cos(a), 0.5 + 0.2 * std::sin(a)));
        }
        for (QPointF& p : puntas)
            p = QPointF((p.x() - x0) / (x1 - x0), (p.y() - y0) / (y1 - y0));
        return desdeElCentro(puntas);
    }
    case FiguraForma::flecha:
        return {{{0, 0.5}, {-1, 0}}, {{1, 0.5}, {1, 0}}, {{0.29, 0.28}, {0, -1}}, {{0.29, 0.72}, {0, 1}}};
    case FiguraForma::linea:
        return {{{0, 0.5}, {-1, 0}}, {{1, 0.5}, {1, 0}}, {{0.5, 0.5}, {0, 1}}};
    }
    return {};
}

QList<Boca> bocasDe(const ElementoDiagrama& elemento)
{
    const Marco& marco = elemento.marco();
    const QPointF origen(0, 0);
    QList<Boca> r;
    if (elemento.clase() == TipoElemento::forma) {
        const auto& forma = static_cast<const ElementoForma&>(elemento);
        double borde = elemento.caja().bordeAncho();
        if (forma.figura() == FiguraForma::linea)
            borde = std::max(borde, 1.0);
        // Half the border puts the points on the centre line of the stroke; a line figure counts
        // as at least 1 wide.
        const double margen = elemento.caja().padding() + borde / 2;
        const QRectF d = marco.rect().adjusted(margen, margen, -margen, -margen);
        if (!(d.width() > 0))
            return r;
        for (const PuntoFigura& p : puntosDeFigura(forma.figura())) {
            const QPointF punto(d.left() + p.punto.x() * d.width(), d.top() + p.punto.y() * d.height());
            // Directions turn around the origin because they are vectors; the frame's centre would
            // shift them. Diameter 0 marks a contour point.
            r.append({0.0, girar(punto, marco), girar(p.direccion, marco, false, origen)});
        }
        return r;
    }
    // A value here also guarantees that the element is an icon, which the cast below needs.
    const auto cuadrado = dibujoDeIcono(elemento);
    if (!cuadrado)
        return r;
    const auto definicion = definicionIcono(static_cast<const ElementoIcono&>(elemento).icono().icono());
    if (!definicion)
        return r;
    // A square of side 50 gives k = 0.5, so a port 10 wide at x = 40 becomes an opening of 5, 20
    // units from the left edge.
    const double k = cuadrado->width() / 100.0;
    for (const PuertoIcono& p : definicion->puertos()) {
        const QPointF punto(cuadrado->left() + p.posicion.x() * k, cuadrado->top() + p.posicion.y() * k);
        r.append({p.ancho * k, girar(punto, marco), girar(p.direccion, marco, false, origen)});
    }
    return r;
}

AnclajeTuberia enBoca(const QString& elemento, const QRectF& rect, int indice, const Boca& boca)
{
    // Fraction of the rectangle's width: with left 100 and width 200, x = 150 gives 0.25. A turned
    // opening can fall outside the unturned rectangle, hence the clamp; a side of zero takes the
    // middle.
    const double fx =
        rect.width() != 0 ? std::clamp((boca.punto.x() - rect.left()) / rect.width(), 0.0, 1.0) : 0.5;
    const double fy =
        rect.height() != 0 ? std::clamp((boca.punto.y() - rect.top()) / rect.height(), 0.0, 1.0) : 0.5;
    return AnclajeTuberia(elemento, fx, fy, std::nullopt, indice, boca.salida, boca.diametro > 0);
}

std::pair<AnclajeTuberia, QPointF> engancheEn(const ElementoDiagrama& elemento, QPointF puntero)
{
    const Marco& marco = elemento.marco();
    const QRectF rect = marco.rect();
    const QList<Boca> bocas = bocasDe(elemento);
    if (!bocas.isEmpty()) {
        qsizetype mejor = 0;
        double mejorDistancia =
            std::hypot(bocas[0].punto.x() - puntero.x(), bocas[0].punto.y() - puntero.y());
        for (qsizetype i = 1; i < bocas.size(); ++i) {
            const double d = std::hypot(bocas[i].punto.x() - puntero.x(), bocas[i].punto.y() - puntero.y());
            // The strict comparison leaves ties to the lowest index.
            if (d < mejorDistancia) {
                mejorDistancia = d;
                mejor = i;
            }
        }
        return {enBoca(elemento.id(), rect, static_cast<int>(mejor), bocas[mejor]), bocas[mejor].punto};
    }
    // The pointer is first turned back, since the ports are sought on the unturned rectangle; the
    // resulting point is then turned again to return to the screen.
    const AnclajeTuberia anclaje = AnclajeTuberia::alPuerto(elemento.id(), rect, girar(puntero, marco, true));
    return {anclaje, girar(anclaje.en(rect), marco)};
}

// Chooses between openings and generic ports just as engancheEn does, so the points listed match
// the ones it can pick.
QList<QPointF> puntosDeEnganche(const ElementoDiagrama& elemento)
{
    const QList<Boca> bocas = bocasDe(elemento);
    QList<QPointF> r;
    if (!bocas.isEmpty()) {
        for (const Boca& b : bocas)
            r.append(b.punto);
        return r;
    }
    for (const QPointF& p : AnclajeTuberia::puntosPuertos(elemento.marco().rect()))
        r.append(girar(p, elemento.marco()));
    return r;
}
