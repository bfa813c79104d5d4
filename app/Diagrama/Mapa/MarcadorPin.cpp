/*
 * Builds and paints the pins of a map. marcadorPin joins a pin, its size and its live value into a
 * MarcadorMapa, which at paint time stands the pin on the painter's origin and hangs the label
 * plate below it, so the painter must already be moved to the map position. A pin without an icon
 * is a coloured drop, and one with an icon is a white balloon around it; both grow from their tip.
 */
#include "MarcadorPin.h"

#include "Diagrama/Escena/PintorIcono.h"

#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Curva.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace MarcadorPinInterno {

// Colores de las chinchetas: son del dibujo del mapa del diagrama, no fichas del shell.
constexpr QRgb sombraPin = 0x55000000;
constexpr QRgb sombraGlobo = 0x40000000;
constexpr QRgb blanco = 0xFFFFFFFF;
constexpr QRgb textoEtiqueta = 0xFF303030;
constexpr QRgb sombraEtiqueta = 0x26000000;

// El marcador de posición en un cuadrado de lado `x` (cabeza redonda con su hueco y la punta abajo, en
// (x/2, 0.92 x)).
QPainterPath marcadorPosicion(double x)
{
    // The shape is laid out on a grid of 24: with x = 48, u is 2 and the tip falls at (24, 44).
    const double u = x / 24;
    QPainterPath camino;
    // Odd-even filling is what turns the inner circle into a hole.
    camino.setFillRule(Qt::OddEvenFill);
    camino.moveTo(12 * u, 22 * u);
    camino.cubicTo(12 * u, 22 * u, 5 * u, 14.5 * u, 5 * u, 9 * u);
    // Runs clockwise over the top from (5, 9), where the previous curve ends, to (19, 9), so no
    // stray line joins them.
    camino.arcTo(QRectF(5 * u, 2 * u, 14 * u, 14 * u), 180, -180);
    camino.cubicTo(19 * u, 14.5 * u, 12 * u, 22 * u, 12 * u, 22 * u);
    camino.closeSubpath();
    camino.addEllipse(QPointF(12 * u, 9 * u), 2.5 * u, 2.5 * u);
    return camino;
}

// Sombra suave de un camino: capas cada vez más anchas y tenues alrededor del desplazado.
void sombra(QPainter& p, const QPainterPath& camino, QPointF desplazamiento, double difuminado, QRgb color)
{
    p.save();
    p.translate(desplazamiento);
    const QColor c = QColor::fromRgba(color);
    for (int i = 3; i >= 1; --i) {
        QColor capa = c;
        // The three passes overlap, so the middle gets all of them and the rim only the widest. A
        // blur of 6 gives pens of 6, 4 and 2.
        capa.setAlphaF(c.alphaF() / 3);
        p.setPen(QPen(capa, difuminado * i / 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(capa);
        p.drawPath(camino);
    }
    p.restore();
}

} // namespace MarcadorPinInterno

QString etiquetaPin(const PinMapa& pin)
{
    // A label of only spaces becomes empty, and marcadorPin then leaves the plate out.
    return pin.etiqueta().trimmed();
}

PinMapaWidget::PinMapaWidget(PinMapa pin, double x, std::optional<double> valor, bool seleccionado)
    : _pin(std::move(pin)), _x(x), _valor(valor), _seleccionado(seleccionado)
{}

double PinMapaWidget::escalaEntrada(qint64 transcurridoMs) const
{
    const double t = std::clamp(static_cast<double>(transcurridoMs) / entradaMs, 0.0, 1.0);
    // The curve overshoots before settling, so the pin briefly exceeds its final size, which is
    // 1.15 when selected.
    return (_seleccionado ? 1.15 : 1.0) * Curva::salidaAtras()(t);
}

QPainterPath PinMapaWidget::globo(double ancho, double alto)
{
    const double r = ancho / 2;
    QPainterPath camino;
    camino.setFillRule(Qt::WindingFill);
    camino.addEllipse(QPointF(r, r), r, r);
    camino.moveTo(r - 0.42 * r, 1.7 * r);
    camino.lineTo(r, alto);
    camino.lineTo(r + 0.42 * r, 1.7 * r);
    camino.closeSubpath();
    return camino;
}

void PinMapaWidget::pintar(QPainter& p, qint64 transcurridoMs) const
{
    using namespace MarcadorPinInterno;
    const double escala = escalaEntrada(transcurridoMs);
    // A scale of zero has nothing to show, and a negative one would turn the pin over.
    if (escala <= 0)
        return;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Crece desde su base (la punta).
    p.translate(_x / 2, _x);
    p.scale(escala, escala);
    p.translate(-_x / 2, -_x);
    if (!_pin.icono()) {
        // The drop's tip lies at 0.92 of the side; this lowers it to the base from which the pin
        // grows.
        p.translate(0, 0.08 * _x);
        const QPainterPath camino = marcadorPosicion(_x);
        sombra(p, camino, QPointF(0, 2), 6, sombraPin);
        p.fillPath(camino, QColor::fromRgba(_pin.color()));
        p.restore();
        return;
    }
    const double w = 0.9 * _x;
    const double h = _x;
    // Centres the narrower balloon in the square: for 40 it is 36 wide, with 2 free on each side.
    p.translate((_x - w) / 2, 0);
    const QPainterPath camino = globo(w, h);
    sombra(p, camino, QPointF(0, 3), 8, sombraGlobo);
    p.fillPath(camino, QColor::fromRgba(blanco));
    const double r = w / 2;
    if (_seleccionado) {
        p.setPen(QPen(QColor::fromRgba(_pin.color()), 3));
        p.setBrush(Qt::NoBrush);
        // Drawn in by half the pen's width, so the ring stays within the head.
        p.drawEllipse(QPointF(r, r), r - 1.5, r - 1.5);
    }
    const double lado = 0.58 * _x;
    // En la posición relativa (0, −0.42) del globo: el centro de la cabeza.
    const QRectF icono((w - lado) / 2, (h - lado) * (1 - 0.42) / 2, lado, lado);
    pintarIconoQuieto(p, *_pin.icono(), _valor, icono);
    p.restore();
}

void MarcadorMapa::pintar(QPainter& p, qint64 transcurridoMs) const
{
    using namespace MarcadorPinInterno;
    // marcadorPin makes the box 5x by 2x, so half its height gives back the pin's side: 200 by 80
    // means 40.
    const double x = tamano.height() / 2;
    p.save();
    // La banda de arriba: la chincheta apoyada en el punto.
    p.translate(-x / 2, -x);
    // A wrapper takes over the pin's drawing completely, but the label below is still painted
    // here.
    if (envolver)
        envolver(p, transcurridoMs);
    else
        vista.pintar(p, transcurridoMs);
    p.restore();
    if (!conEtiqueta)
        return;
    const QString texto = etiquetaPin(vista.pin());
    const double a = x;
    const QFont fuente = Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto),
                                         std::clamp(0.27 * a, 9.0, 40.0), QFont::DemiBold);
    const QFontMetricsF medida(fuente);
    const double relleno = 0.18 * a;
    // With a side of 40 the padding is 7.2 at each end, which leaves 185.6 of the 200 for text;
    // anything longer is elided.
    const double maximo = std::max(0.0, tamano.width() - 2 * relleno);
    const QString visible = medida.elidedText(texto, Qt::ElideRight, maximo);
    // Sized from the elided text, so a short label gets a narrow plate.
    const QSizeF placa(medida.horizontalAdvance(visible) + 2 * relleno, medida.height() + 0.12 * a);
    const QRectF caja(-placa.width() / 2, 0.08 * a, placa.width(), placa.height());
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(caja, 0.2 * a, 0.2 * a);
    sombra(p, forma, QPointF(0, 2), 6, sombraEtiqueta);
    p.setOpacity(p.opacity() * 0.94);
    p.fillPath(forma, QColor::fromRgba(blanco));
    // Undoes the plate's 0.94 so that the text keeps the painter's full opacity.
    p.setOpacity(p.opacity() / 0.94);
    p.setFont(fuente);
    p.setPen(QColor::fromRgba(textoEtiqueta));
    p.drawText(caja, Qt::AlignCenter, visible);
    p.restore();
}

MarcadorMapa marcadorPin(const PinMapa& pin, bool mostrarEtiquetas, double x,
                         std::function<void(QPainter&, qint64)> envolver, bool seleccionado,
                         std::optional<double> valor)
{
    // Mercator stretches without limit towards the poles, so latitude is held within 85 degrees: a
    // pin at 89 is shown at 85.
    MarcadorMapa m{pin.id(),
                   {std::clamp(pin.lat(), -85.0, 85.0), std::clamp(pin.lng(), -180.0, 180.0)},
                   QSizeF(5 * x, 2 * x),
                   PinMapaWidget(pin, x, valor, seleccionado),
                   mostrarEtiquetas && !etiquetaPin(pin).isEmpty(),
                   std::move(envolver)};
    return m;
}
