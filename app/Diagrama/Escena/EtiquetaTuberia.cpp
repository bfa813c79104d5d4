/*
 * Draws a text pill on the route of a pipe or arrow and fades its changes of text and border
 * colour. New data enters through fijar, either directly or from actualizar, which works out text
 * and colour from the context. fijar stores the old look and a start time; colorBorde and pintar
 * then derive the current look from those and the time they are given, so painting changes no
 * state. The pill's geometry is computed again from the pipe on each call, in the element's own
 * coordinates, and painting and the painted area share it.
 */
#include "EtiquetaTuberia.h"

#include "TuberiaViva.h"
#include "ValoresElemento.h"

#include "Diagrama/Tuberias/AjustarTuberias.h"
#include "Diagrama/Tuberias/PrimitivasRuta.h"

#include "Kit/Efectos/SombraHorneada.h"

#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Curva.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace EtiquetaTuberiaInterno {

constexpr QRgb blanco = 0xFFFFFFFF;
constexpr QRgb negro = 0xFF000000;

// For an arrow this is the element's own colour, so the border mix in colorBorde receives the same
// colour twice.
QRgb colorDe(const ElementoTuberia& t, const ContextoDiagrama& c)
{
    return t.esFlecha() ? t.color() : colorFluidoTuberia(t, c.valor);
}

} // namespace EtiquetaTuberiaInterno

EtiquetaTuberia::EtiquetaTuberia(std::shared_ptr<const ElementoTuberia> tuberia, QString texto, QRgb color,
                                 QRectF rect, qint64 ahoraMs)
    : NodoDiagrama(rect), _tuberia(std::move(tuberia)), _texto(std::move(texto)), _color(color)
{
    (void)ahoraMs;
    // The suffix keeps this key apart from that of FlechaLinea, which uses the bare id.
    clave = _tuberia->id() + QStringLiteral(":etiqueta");
    // _inicioBorde still holds its far past start value, so this returns the final colour and the
    // label begins at rest.
    _bordeDesde = colorBorde(0);
}

std::unique_ptr<EtiquetaTuberia> EtiquetaTuberia::delContexto(std::shared_ptr<const ElementoTuberia> tuberia,
                                                              const ContextoDiagrama& contexto,
                                                              qint64 ahoraMs)
{
    // Text, colour and box are read from the pipe before the pointer is moved into the label.
    const QString texto = textoConValores(tuberia->etiqueta(), tuberia->valoresEtiqueta(), contexto.texto);
    const QRgb color = EtiquetaTuberiaInterno::colorDe(*tuberia, contexto);
    const QRectF caja(QPointF(), tuberia->marco().rect().size());
    auto e = std::make_unique<EtiquetaTuberia>(std::move(tuberia), texto, color, caja, ahoraMs);
    // Without this mark actualizar does nothing, so a label built directly keeps its text until
    // fijar is called.
    e->_delContexto = true;
    return e;
}

QFont EtiquetaTuberia::fuente(double tamano)
{
    // Las cifras de Roboto son tabulares: un número que cambia no cambia de ancho. Registrar es
    // idempotente: así está también fuera del programa (pruebas, herramientas).
    static const bool registrada = (Fuentes::registrar(), true);
    (void)registrada;
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), tamano, QFont::Bold);
}

QColor EtiquetaTuberia::colorBorde(qint64 ahoraMs) const
{
    const QColor fin =
        PinturaTuberia::mezcla(QColor::fromRgba(_tuberia->color()), QColor::fromRgba(_color), 0.5);
    const qint64 pasado = ahoraMs - _inicioBorde;
    // Times before the start or past the end give the target. The initial start is half the
    // minimum qint64, because subtracting the full minimum would overflow.
    if (pasado < 0 || pasado >= cambioBordeMs)
        return fin;
    return PinturaTuberia::mezcla(_bordeDesde, fin,
                                  Curva::salidaCubica()(static_cast<double>(pasado) / cambioBordeMs));
}

bool EtiquetaTuberia::fijar(QString texto, QRgb color, qint64 ahoraMs)
{
    bool cambio = false;
    if (texto != _texto) {
        // If a third text arrives during a fade, the one fading in becomes the old text and the
        // earlier one is dropped.
        _textoAntes = _texto;
        _texto = std::move(texto);
        _inicioFundido = ahoraMs;
        cambio = true;
    }
    if (color != _color) {
        // Must run before _color and _inicioBorde change, since colorBorde reads both. An
        // interrupted change thus goes on from the colour on screen instead of jumping.
        _bordeDesde = colorBorde(ahoraMs);
        _color = color;
        _inicioBorde = ahoraMs;
        cambio = true;
    }
    return cambio;
}

bool EtiquetaTuberia::actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs)
{
    if (!_delContexto)
        return false;
    return fijar(textoConValores(_tuberia->etiqueta(), _tuberia->valoresEtiqueta(), contexto.texto),
                 EtiquetaTuberiaInterno::colorDe(*_tuberia, contexto), ahoraMs);
}

bool EtiquetaTuberia::animado(qint64 ahoraMs) const
{
    // The limits match those of pintar and colorBorde: a colour changed at 1000 ms counts as
    // animated up to 1299.
    return ahoraMs - _inicioFundido < fundidoMs || ahoraMs - _inicioBorde < cambioBordeMs;
}

QPointF EtiquetaTuberia::anclaje() const
{
    const auto [punto, direccion] = puntoEnRuta(rutaTuberia(*_tuberia), _tuberia->posEtiqueta());
    (void)direccion;
    // Subtracting the frame's origin turns the route point into element coordinates.
    return punto - QPointF(_tuberia->marco().x(), _tuberia->marco().y());
}

QRectF EtiquetaTuberia::pildora(const QString& texto) const
{
    const double a = _tuberia->tamanoEtiqueta();
    const QFontMetricsF m(fuente(a));
    // Padding is 0.55 a at each side and 0.22 a above and below. With a = 10 and a text 40 wide,
    // the pill is 51 by 15.4.
    const QSizeF tam(m.horizontalAdvance(texto) + 2 * 0.55 * a, 1.1 * a + 2 * 0.22 * a);
    const QPointF centro = anclaje();
    return {centro - QPointF(tam.width() / 2, tam.height() / 2), tam};
}

QRectF EtiquetaTuberia::areaPintada() const
{
    const double a = _tuberia->tamanoEtiqueta();
    // Both texts count because both are painted during the fade, and the old one may be wider.
    // _textoAntes is kept after the fade, so its pill stays in the area.
    QRectF r = pildora(_texto);
    if (!_textoAntes.isEmpty())
        r = r.united(pildora(_textoAntes));
    // La sombra: 0.1 a hacia abajo y su desenfoque.
    const double m = std::max(a, SombraHorneada::margen(0.4 * a));
    return r.adjusted(-m, -m, m, m + 0.2 * a);
}

QRectF EtiquetaTuberia::areaFueraDeCaja(QSizeF) const
{
    return areaPintada();
}

void EtiquetaTuberia::pintarPildora(QPainter& p, const QString& texto, const QColor& borde,
                                    double opacidad) const
{
    using namespace EtiquetaTuberiaInterno;
    const double a = _tuberia->tamanoEtiqueta();
    const QRectF r = pildora(texto);
    // The height is 1.54 a, so for a positive size half of it (0.77 a) is the smaller value and
    // the ends are semicircles.
    const double radio = std::min(a, r.height() / 2);
    p.save();
    // Multiplied, not replaced, so the fade adds to the opacity the painter already carries.
    p.setOpacity(p.opacity() * opacidad);
    p.setRenderHint(QPainter::Antialiasing);
    // Sombra: negro al 12 %, 0.1 a abajo, desenfocada 0.4 a (horneada una vez por tamaño y escala).
    QColor sombra = QColor::fromRgba(negro);
    sombra.setAlphaF(0.12f);
    SombraHorneada::pintar(p, r.translated(0, 0.1 * a), radio, 0.4 * a, sombra);
    QColor fondo = QColor::fromRgba(blanco);
    fondo.setAlphaF(0.94f);
    const double anchoBorde = std::max(0.1 * a, 1.2);
    p.setBrush(fondo);
    p.setPen(QPen(borde, anchoBorde));
    // The stroke is centred on its path, so moving the path in by half the pen width keeps the
    // border inside the pill.
    p.drawRoundedRect(r.adjusted(anchoBorde / 2, anchoBorde / 2, -anchoBorde / 2, -anchoBorde / 2), radio,
                      radio);
    p.setFont(fuente(a));
    p.setPen(QColor::fromRgba(colorTexto));
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, texto);
    p.restore();
}

void EtiquetaTuberia::pintar(QPainter& p, const ContextoPintura& c)
{
    const QColor borde = colorBorde(c.tiempoMs);
    const qint64 pasado = c.tiempoMs - _inicioFundido;
    // A label that has had no earlier text is painted at full opacity from the start. During a
    // fade, 100 ms after the change u is 0.4: the old pill is painted at 0.6 and the new one over
    // it at 0.4, both with the same border colour.
    if (pasado >= 0 && pasado < fundidoMs && !_textoAntes.isEmpty()) {
        const double u = static_cast<double>(pasado) / fundidoMs;
        pintarPildora(p, _textoAntes, borde, 1 - u);
        pintarPildora(p, _texto, borde, u);
        return;
    }
    pintarPildora(p, _texto, borde, 1);
}
