/*
 * Fades and paints a padlock badge from timestamps supplied by the caller, with no timer of its
 * own. Changing the state records the starting visibility and time, and painting derives the
 * current opacity from them. The blurred shadow is the costly part, so it is kept between frames,
 * while the disc and padlock are drawn each time.
 */
#include "CandadoBoton.h"

#include "Diagrama/Visor3D/TokensVisorDiagrama.h"
#include "Kit/Tokens.h"

#include "Plataforma/Toolkit/Desenfoque.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace CandadoBotonInterno {

constexpr QRgb disco = Tokens::blanco;
constexpr QRgb negro = Tokens::negro;
constexpr QRgb dibujo = TokensVisorDiagrama::candado;
constexpr double opacidadSombra = 0.18;

double escalaDe(const QTransform& t)
{
    // The root of the area factor is unaffected by rotation; scales of 2 and 8 give 4.
    return std::sqrt(std::abs(t.determinant()));
}

} // namespace CandadoBotonInterno

void CandadoBoton::fijar(bool cerrado, qint64 ahoraMs)
{
    // The start time is left in the distant past, so the first state shows at once.
    if (!_conValor) {
        _conValor = true;
        _cerrado = cerrado;
        _desde = cerrado ? 1 : 0;
        return;
    }
    if (cerrado == _cerrado)
        return;
    // Must run before the two assignments below, since it reads both fields. A reversal at 0.5
    // continues from 0.5 without a jump, and takes the full duration again.
    _desde = visibilidad(ahoraMs);
    _cerrado = cerrado;
    _inicioMs = ahoraMs;
}

double CandadoBoton::visibilidad(qint64 ahoraMs) const
{
    const double fin = _cerrado ? 1 : 0;
    const qint64 pasado = ahoraMs - _inicioMs;
    // A time before the start also yields the final value, so visibility never leaves the 0 to 1
    // range.
    if (pasado >= duracionFundidoMs || pasado < 0)
        return fin;
    // Closing from 0, 75 ms of the 300 give 0.25.
    return _desde + (fin - _desde) * static_cast<double>(pasado) / duracionFundidoMs;
}

bool CandadoBoton::fundiendo(qint64 ahoraMs) const
{
    const qint64 pasado = ahoraMs - _inicioMs;
    return pasado >= 0 && pasado < duracionFundidoMs;
}

void CandadoBoton::pintar(QPainter& p, const QRectF& caja, qint64 ahoraMs)
{
    using namespace CandadoBotonInterno;
    const double v = visibilidad(ahoraMs);
    if (v <= 0.001 || caja.isEmpty())
        return;
    const double d = caja.width();
    p.save();
    // Multiplies so that the opacity already set on the painter still counts.
    p.setOpacity(p.opacity() * v);
    p.setRenderHint(QPainter::Antialiasing);
    // Sombra: negro al 18 %, 0.06 d más abajo, desenfoque 0.25 d.
    const double escala = std::max(1.0, escalaDe(p.deviceTransform()));
    const double margen = 0.5 * d;
    // The diameter is compared in device pixels: after 40, a size of 40.4 reuses the shadow and 41
    // renders it again.
    if (_sombra.isNull() || std::abs(_diametroSombra - d * escala) > 0.5) {
        // The margin leaves room for the blur to spread. With d 20 and scale 2, the side is 82
        // pixels.
        const int lado = static_cast<int>(std::ceil((d + 2 * margen) * escala)) + 2;
        QImage imagen(lado, lado, QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::transparent);
        {
            QPainter q(&imagen);
            q.setRenderHint(QPainter::Antialiasing);
            q.scale(escala, escala);
            q.setPen(Qt::NoPen);
            q.setBrush(QColor::fromRgba(negro));
            q.drawEllipse(QRectF(margen, margen, d, d));
        }
        _sombra = Desenfoque::aplicar(imagen, 0.125 * d * escala);
        _diametroSombra = d * escala;
    }
    p.save();
    p.setOpacity(p.opacity() * opacidadSombra);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRectF(caja.left() - margen, caja.top() - margen + 0.06 * d, d + 2 * margen, d + 2 * margen),
                _sombra);
    p.restore();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(disco));
    p.drawEllipse(caja);
    // Candado redondeado de 0.58 d: cuerpo y arco.
    const double s = 0.58 * d;
    const QPointF c = caja.center();
    const QRectF cuerpo(c.x() - 0.36 * s, c.y() - 0.06 * s, 0.72 * s, 0.52 * s);
    p.setBrush(QColor::fromRgba(dibujo));
    p.drawRoundedRect(cuerpo, 0.12 * s, 0.12 * s);
    QPen arco(QColor::fromRgba(dibujo), 0.12 * s, Qt::SolidLine, Qt::RoundCap);
    p.setPen(arco);
    p.setBrush(Qt::NoBrush);
    const QRectF aro(c.x() - 0.22 * s, cuerpo.top() - 0.34 * s, 0.44 * s, 0.56 * s);
    QPainterPath camino;
    camino.moveTo(aro.left(), cuerpo.top());
    camino.lineTo(aro.left(), aro.center().y());
    // Starts at the left end of the oval and sweeps clockwise over the top, joining both straight
    // legs.
    camino.arcTo(aro, 180, -180);
    camino.lineTo(aro.right(), cuerpo.top());
    p.drawPath(camino);
    // El ojo de la cerradura.
    p.setPen(Qt::NoPen);
    // Using the disc's colour makes the keyhole look cut through the body.
    p.setBrush(QColor::fromRgba(disco));
    p.drawEllipse(QPointF(c.x(), cuerpo.center().y()), 0.07 * s, 0.07 * s);
    p.restore();
}
