/*
 * Paints the colour picker's shapes and converts between positions and HSV values. The wheel is
 * built from layers, and its angle convention must match enRueda and centroPomo, or the knob would
 * sit on a colour other than the one picked. enBarra and izquierdaPomo form a similar pair for the
 * bars. The functions keep no state, and the painters that change the painter's settings restore
 * them.
 */
#include "PintoresColor.h"

#include "Kit/Tokens.h"
#include "TokensSelectorColor.h"

#include <QConicalGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace PintoresColor {

namespace TC = TokensSelectorColor;

void pintarRueda(QPainter& pintor, const QRectF& area, double valor)
{
    const QPointF c = area.center();
    const double r = std::min(area.width(), area.height()) / 2;
    if (r <= 0)
        return;
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Qt::NoPen);
    // QConicalGradient avanza en sentido contrario a las agujas del reloj en pantalla: el tono h va en
    // la posición 1 − h / 360 para que crezca en el sentido de las agujas.
    QConicalGradient barrido(c, 0);
    // Thirteen stops, every 30°, with the circle closed at both ends. For i = 3, hue 90 goes to
    // position 0.75, which is 270° anticlockwise: straight down, where enRueda also reads 90.
    for (int i = 0; i <= 12; ++i) {
        const double tono = i * 30.0;
        barrido.setColorAt(1.0 - tono / 360.0, QColor::fromRgba(argbDeHsv({tono, 1, 1, 1})));
    }
    pintor.setBrush(barrido);
    pintor.drawEllipse(c, r, r);
    QRadialGradient blanco(c, r);
    blanco.setColorAt(0, QColor::fromRgba(Tokens::blanco));
    blanco.setColorAt(1, Tokens::conAlfa(Tokens::blanco, 0));
    pintor.setBrush(blanco);
    pintor.drawEllipse(c, r, r);
    if (valor < 1) {
        // Brightness is a black veil: valor 0.25 leaves black at 0.75 over the hues.
        pintor.setBrush(Tokens::conAlfa(Tokens::negro, 1 - std::clamp(valor, 0.0, 1.0)));
        pintor.drawEllipse(c, r, r);
    }
    QPen borde(QColor::fromRgba(TC::bordeRueda));
    borde.setWidthF(0); // un píxel de dispositivo
    borde.setCosmetic(true);
    pintor.setPen(borde);
    pintor.setBrush(Qt::NoBrush);
    pintor.drawEllipse(c, r - 0.5, r - 0.5);
    pintor.restore();
}

void pintarDamero(QPainter& pintor, const QRectF& area, double lado)
{
    pintor.save();
    pintor.fillRect(area, QColor::fromRgba(TC::fondo));
    if (lado > 0) {
        const QColor gris = QColor::fromRgba(TC::casillaDamero);
        // lround absorbs the error that builds up in x and y. With lado 6, (6, 0) gives 1 and
        // stays white, while (6, 6) gives 2 and is grey.
        for (double y = 0; y < area.height(); y += lado)
            for (double x = 0; x < area.width(); x += lado)
                if (static_cast<long long>(std::lround((x + y) / lado)) % 2 == 0)
                    pintor.fillRect(QRectF(area.left() + x, area.top() + y, lado, lado), gris);
    }
    pintor.restore();
}

void pintarTachado(QPainter& pintor, const QRectF& area)
{
    pintor.save();
    pintor.fillRect(area, QColor::fromRgba(TC::fondo));
    pintor.setRenderHint(QPainter::Antialiasing);
    QPen linea(QColor::fromRgba(TC::acento));
    linea.setWidthF(2);
    pintor.setPen(linea);
    pintor.drawLine(area.topRight(), area.bottomLeft());
    pintor.restore();
}

void pintarRelleno(QPainter& pintor, const QRectF& area, std::optional<QRgb> color)
{
    if (!color) {
        pintarTachado(pintor, area);
        return;
    }
    if (qAlpha(*color) < 255)
        pintarDamero(pintor, area, 6);
    pintor.fillRect(area, QColor::fromRgba(*color));
}

HsvA enRueda(QPointF p, double lado, const HsvA& actual)
{
    const double radio = lado / 2;
    const QPointF d = p - QPointF(radio, radio);
    const double grados = std::atan2(d.y(), d.x()) * 180.0 / std::numbers::pi;
    // atan2 returns negative angles for the upper half; adding 360 brings them into 0 to 360. With
    // lado 220, the point (110, 55) gives −90, so hue 270 with saturation 0.5, and centroPomo
    // takes that back to (110, 55).
    const double tono = std::fmod(grados + 360.0, 360.0);
    const double saturacion = radio > 0 ? std::clamp(std::hypot(d.x(), d.y()) / radio, 0.0, 1.0) : 0.0;
    return {tono, saturacion, actual.valor, actual.alfa};
}

QPointF centroPomo(const HsvA& hsv, double lado)
{
    const double radio = lado / 2;
    const double h = hsv.tono * std::numbers::pi / 180.0;
    return {radio + std::cos(h) * hsv.saturacion * radio, radio + std::sin(h) * hsv.saturacion * radio};
}

double enBarra(double x, double ancho)
{
    // The knob's centre travels the width minus one knob. In a bar 222 wide that is 200, so x =
    // 111 gives 0.5, and izquierdaPomo(0.5, 222) returns 100, whose centre is again 111.
    const double recorrido = ancho - diametroPomo;
    if (recorrido <= 0)
        return 0;
    return std::clamp((x - diametroPomo / 2) / recorrido, 0.0, 1.0);
}

double izquierdaPomo(double valor, double ancho)
{
    return std::clamp(valor, 0.0, 1.0) * (ancho - diametroPomo);
}

} // namespace PintoresColor
