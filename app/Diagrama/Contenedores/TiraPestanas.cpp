/*
 * Draws a strip of sheet tabs with a sliding pill and turns taps into sheet numbers. fijar
 * computes the destinations and colours for the given sheets and starts each change from the value
 * seen at that moment. rectEn and colorEn derive the current value from a start, an end and a
 * starting time in milliseconds, so no state has to be advanced frame by frame. animado tells
 * whether another frame is needed, and pintar records its own time, which alPasar then uses as the
 * present.
 */
#include "TiraPestanas.h"

#include "Diagrama/Documento/ColorDocumentoPorDefecto.h"
#include "Diagrama/Escena/LimiteElemento.h"
#include "Diagrama/Escena/ValoresElemento.h"

#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Desenfoque.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace TiraPestanasInterno {

constexpr QRgb fondo = 0x0B000000; // negro al 4.5 %
constexpr QRgb pildora = 0xFFFFFFFF;
constexpr QRgb negro = 0xFF000000;
constexpr QRgb textoEncima = 0xFF303030;
constexpr QRgb textoReposo = 0xFF6E6E6E;
constexpr QRgb ojo = 0xFF8A8A8A;
constexpr double opacidadSombra = 0.1;

QRectF mezcla(const QRectF& a, const QRectF& b, double t)
{
    return {a.x() + (b.x() - a.x()) * t, a.y() + (b.y() - a.y()) * t, a.width() + (b.width() - a.width()) * t,
            a.height() + (b.height() - a.height()) * t};
}

QColor mezcla(const QColor& a, const QColor& b, double t)
{
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

double escalaDe(const QTransform& t)
{
    // The determinant is the area factor, so its root is a mean scale that rotation doesn't alter:
    // a scale of 2 on both axes gives 4, then 2.
    return std::sqrt(std::abs(t.determinant()));
}

} // namespace TiraPestanasInterno

TiraPestanas::TiraPestanas(std::shared_ptr<const ElementoContenedor> contenedor, int mostrada,
                           std::function<void(int)> alElegir, std::optional<QList<int>> hojas,
                           QSet<int> ocultas, bool anotar, qint64 ahoraMs)
    : NodoDiagrama(contenedor->tiraPestanas().rect()), _contenedor(std::move(contenedor)),
      _mostrada(mostrada), _alElegir(std::move(alElegir)), _ocultas(std::move(ocultas)), _anotar(anotar)
{
    clave = QStringLiteral("pestanas_") + _contenedor->id();
    // Without a callback no tap handler is installed; acierta and alPasar follow the same
    // condition, so the strip is then purely a drawing.
    if (_alElegir)
        toqueEn = [this](QPointF local) {
            if (const std::optional<int> hoja = hojaEn(local))
                _alElegir(*hoja);
        };
    // Sin animación al aparecer: todo empieza en su sitio.
    fijar(mostrada, std::move(hojas), ahoraMs - duracionMovimientoMs);
    // Equal ends make rectEn and colorEn return the final value at whatever time they are asked.
    for (Pestana& p : _pestanas) {
        p.desde = p.hasta;
        p.colorDesde = p.colorHasta;
    }
    _pildoraDesde = _pildoraHasta;
}

QList<QRectF> TiraPestanas::rectsPara(int n) const
{
    QList<QRectF> r;
    // Subtracting the strip's corner leaves the rectangles in own coordinates, the ones hojaEn and
    // pintar work with.
    for (const Rectangulo& x : _contenedor->rectsPestanasPara(n))
        r.append(x.rect().translated(-_rect.topLeft()));
    return r;
}

QColor TiraPestanas::colorTexto(int hoja) const
{
    using namespace TiraPestanasInterno;
    // The shown sheet is tested first, so hovering over it keeps its accent colour.
    if (hoja == _mostrada)
        return QColor::fromRgba(_contenedor->colorPestanas().value_or(colorDocumentoPorDefecto));
    return QColor::fromRgba(_bajoPuntero == hoja ? textoEncima : textoReposo);
}

int TiraPestanas::tabMostrada() const
{
    // If the shown sheet has no tab, the pill rests on the first one; −1 stands for an empty list.
    return _lista.contains(_mostrada) ? _mostrada : (_lista.isEmpty() ? -1 : _lista.front());
}

QRectF TiraPestanas::rectEn(const QRectF& desde, const QRectF& hasta, qint64 inicio, qint64 ahoraMs) const
{
    const qint64 pasado = ahoraMs - inicio;
    // A negative elapsed time means the clock is behind the start, and the end is returned just as
    // after the animation. A null start has no place to slide from.
    if (pasado >= duracionMovimientoMs || pasado < 0 || desde.isNull())
        return hasta;
    return TiraPestanasInterno::mezcla(
        desde, hasta, Curva::salidaCubica()(static_cast<double>(pasado) / duracionMovimientoMs));
}

QColor TiraPestanas::colorEn(const Pestana& p, qint64 ahoraMs) const
{
    const qint64 pasado = ahoraMs - p.inicioEstilo;
    if (pasado >= duracionEstiloMs || pasado < 0)
        return p.colorHasta;
    return TiraPestanasInterno::mezcla(p.colorDesde, p.colorHasta,
                                       Curva::salidaCubica()(static_cast<double>(pasado) / duracionEstiloMs));
}

void TiraPestanas::fijar(int mostrada, std::optional<QList<int>> hojas, qint64 ahoraMs)
{
    QList<int> lista;
    if (hojas) {
        lista = *hojas;
    } else {
        for (int i = 0; i < _contenedor->hojas().size(); ++i)
            lista.append(i);
    }
    // Must be read before the destination changes below: a pill seen at x = 60 on its way from 0
    // to 100 starts the new slide from 60, not from either end.
    const QRectF pildoraAhora = rectEn(_pildoraDesde, _pildoraHasta, _inicioPildora, ahoraMs);
    // colorTexto compares against _mostrada, so it has to be set before the loop.
    _mostrada = mostrada;
    const QList<QRectF> rects = rectsPara(static_cast<int>(lista.size()));
    QHash<int, Pestana> nuevas;
    for (qsizetype i = 0; i < lista.size() && i < rects.size(); ++i) {
        const int hoja = lista[i];
        Pestana p = _pestanas.value(hoja);
        const bool nueva = !_pestanas.contains(hoja);
        const QRectF ahora = nueva ? rects[i] : rectEn(p.desde, p.hasta, p.inicioMovimiento, ahoraMs);
        // Calling again with the same rectangle leaves start and time untouched, so a running
        // slide isn't restarted.
        if (nueva || p.hasta != rects[i]) {
            p.desde = ahora;
            p.hasta = rects[i];
            p.inicioMovimiento = ahoraMs;
        }
        const QColor color = colorTexto(hoja);
        if (nueva) {
            p.colorDesde = p.colorHasta = color;
        } else if (color != p.colorHasta) {
            // colorEn needs the old colorHasta and inicioEstilo, so the starting colour is taken
            // before both are replaced.
            p.colorDesde = colorEn(p, ahoraMs);
            p.colorHasta = color;
            p.inicioEstilo = ahoraMs;
        }
        p.opacidad = _ocultas.contains(hoja) ? 0.4 : 1.0;
        nuevas.insert(hoja, p);
    }
    // Tabs absent from the new list vanish at once; if they return later they count as new and
    // appear without sliding.
    _pestanas = std::move(nuevas);
    // Cut to the length the loop covered, so each sheet in _lista has an entry in _pestanas, which
    // pintar relies on.
    _lista = lista.mid(0, rects.size());
    const int tab = tabMostrada();
    const QRectF destino = tab >= 0 ? _pestanas.value(tab).hasta : QRectF();
    if (destino != _pildoraHasta) {
        // With no previous pill there is nothing to slide from, so it appears in place.
        _pildoraDesde = pildoraAhora.isNull() ? destino : pildoraAhora;
        _pildoraHasta = destino;
        _inicioPildora = ahoraMs;
    }
    _sucio = true;
}

QRectF TiraPestanas::rectPestana(int hoja) const
{
    // Returns the final rectangle, not the animated one, so a tab that is still sliding already
    // answers taps at its destination.
    const auto it = _pestanas.constFind(hoja);
    return it != _pestanas.constEnd() ? it->hasta : QRectF();
}

std::optional<int> TiraPestanas::hojaEn(QPointF local) const
{
    for (int hoja : _lista)
        if (rectPestana(hoja).contains(local))
            return hoja;
    return std::nullopt;
}

bool TiraPestanas::acierta(QPointF local) const
{
    return _alElegir && hojaEn(local).has_value();
}

void TiraPestanas::alPasar(std::optional<QPointF> local)
{
    const std::optional<int> hoja = local && _alElegir ? hojaEn(*local) : std::nullopt;
    if (hoja == _bajoPuntero)
        return;
    _bajoPuntero = hoja;
    // El color de las dos pestañas cambia en 220 ms desde el que tenían.
    _sucio = true;
    for (auto it = _pestanas.begin(); it != _pestanas.end(); ++it) {
        const QColor color = colorTexto(it.key());
        if (color != it->colorHasta) {
            // No time arrives with the pointer, so the last paint stands for now and the fade
            // starts from the colour on screen.
            it->colorDesde = colorEn(*it, _ultimaPintura);
            it->colorHasta = color;
            it->inicioEstilo = _ultimaPintura;
        }
    }
}

bool TiraPestanas::animado(qint64 ahoraMs) const
{
    if (_sucio)
        return true;
    const auto enCurso = [this](qint64 t) {
        if (t - _inicioPildora >= 0 && t - _inicioPildora < duracionMovimientoMs)
            return true;
        for (const Pestana& p : _pestanas)
            if ((t - p.inicioMovimiento >= 0 && t - p.inicioMovimiento < duracionMovimientoMs) ||
                (t - p.inicioEstilo >= 0 && t - p.inicioEstilo < duracionEstiloMs))
                return true;
        return false;
    };
    // The last paint is checked too: if an animation ended between it and now, the screen still
    // shows an intermediate state and one more frame is due to draw the end.
    return enCurso(ahoraMs) || enCurso(_ultimaPintura);
}

void TiraPestanas::pintarOjo(QPainter& p, QRectF caja, bool tachado) const
{
    using namespace TiraPestanasInterno;
    const double w = caja.width();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QPen pluma(QColor::fromRgba(ojo), std::max(1.0, 0.09 * w), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(pluma);
    p.setBrush(Qt::NoBrush);
    const QPointF c = caja.center();
    QPainterPath contorno;
    contorno.moveTo(caja.left() + 0.05 * w, c.y());
    // A quadratic curve rises to half the height of its control point, so 0.55 w above and below
    // draws an eye 0.55 w high in all and 0.9 w wide.
    contorno.quadTo(c.x(), c.y() - 0.55 * w, caja.right() - 0.05 * w, c.y());
    contorno.quadTo(c.x(), c.y() + 0.55 * w, caja.left() + 0.05 * w, c.y());
    p.drawPath(contorno);
    p.setBrush(QColor::fromRgba(ojo));
    p.drawEllipse(c, 0.13 * w, 0.13 * w);
    if (tachado)
        p.drawLine(QPointF(caja.left() + 0.1 * w, caja.bottom() - 0.1 * w),
                   QPointF(caja.right() - 0.1 * w, caja.top() + 0.1 * w));
    p.restore();
}

void TiraPestanas::pintar(QPainter& p, const ContextoPintura& c)
{
    using namespace TiraPestanasInterno;
    if (_anotar)
        anotarLimite(LimiteElemento::pestanas(_contenedor->id()), p, c);
    const qint64 t = c.tiempoMs;
    _ultimaPintura = t;
    // Cleared before the return for an empty list; otherwise animado would keep asking for frames
    // of a strip with nothing to draw.
    _sucio = false;
    if (_lista.isEmpty())
        return;
    const double s = _contenedor->tamanoPestanas();
    const QColor acento = QColor::fromRgba(_contenedor->colorPestanas().value_or(colorDocumentoPorDefecto));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    const QRectF todo(QPointF(), _rect.size());
    const double radioFondo = 0.55 * s + 3;
    p.setBrush(QColor::fromRgba(fondo));
    p.drawRoundedRect(todo, radioFondo, radioFondo);

    const QRectF tab = rectEn(_pildoraDesde, _pildoraHasta, _inicioPildora, t);
    if (!tab.isEmpty()) {
        const QRectF pil = tab.adjusted(3, 3, -3, -3);
        const double radio = std::min(0.55 * s, std::min(pil.width(), pil.height()) / 2);
        if (!c.vectorial()) {
            // Sombra desenfocada una vez por tamaño y escala.
            const double escala = std::max(1.0, escalaDe(p.deviceTransform()));
            const double margen = s;
            if (_sombra.isNull() || _tamanoSombra != pil.size() || _escalaSombra != escala) {
                // The margin of s on each side gives the blur of 0.25 s room to fade out instead
                // of being cut at the pill's edge.
                QImage imagen(((pil.size() + QSizeF(2 * margen, 2 * margen)) * escala).toSize() + QSize(2, 2),
                              QImage::Format_ARGB32_Premultiplied);
                imagen.fill(Qt::transparent);
                {
                    // The enclosing block ends this painter before imagen is handed to the blur.
                    QPainter q(&imagen);
                    q.setRenderHint(QPainter::Antialiasing);
                    q.scale(escala, escala);
                    q.translate(margen, margen);
                    q.setPen(Qt::NoPen);
                    q.setBrush(QColor::fromRgba(negro));
                    q.drawRoundedRect(QRectF(QPointF(), pil.size()), radio, radio);
                }
                _sombra = Desenfoque::aplicar(imagen, 0.25 * s * escala);
                _tamanoSombra = pil.size();
                _escalaSombra = escala;
            }
            p.save();
            // Multiplied rather than set, so an opacity already on the painter is kept.
            p.setOpacity(p.opacity() * opacidadSombra);
            p.drawImage(QRectF(pil.topLeft() + QPointF(-margen, 0.08 * s - margen),
                               pil.size() + QSizeF(2 * margen, 2 * margen)),
                        _sombra);
            p.restore();
        }
        p.setBrush(QColor::fromRgba(pildora));
        p.drawRoundedRect(pil, radio, radio);
        // Barra de la pestaña mostrada.
        const bool horizontal = _contenedor->posicionPestanas() == PosicionPestanas::abajo ||
                                _contenedor->posicionPestanas() == PosicionPestanas::arriba;
        // In a horizontal strip with a tab 100 wide the bar runs from 35 to 65. It ends 6 above
        // the tab's bottom edge, which is 3 inside the pill, itself inset by 3.
        const QRectF barra =
            horizontal ? QRectF(tab.left() + 0.35 * tab.width(), tab.bottom() - 9, 0.3 * tab.width(), 3)
                       : QRectF(tab.left() + 9, tab.top() + 0.3 * tab.height(), 3, 0.4 * tab.height());
        p.setBrush(acento);
        p.drawRoundedRect(barra, 2, 2);
    }

    const EstiloTextoPintado base = estiloTextoDiagrama(EstiloTexto(
        s, acento.rgba(), false, false, AlineacionHorizontal::centro, AlineacionVertical::centro));
    const QList<HojaContenedor>& hojas = _contenedor->hojas();
    for (int hoja : _lista) {
        // The entry holds the two ends of the slide, so the text moves with its own timing, apart
        // from the pill's.
        const Pestana& pe = _pestanas[hoja];
        const QRectF r = rectEn(pe.desde, pe.hasta, pe.inicioMovimiento, t);
        QFont fuente = base.fuente;
        // The weight is set before measuring, since it changes the text width and with it the
        // point where the name is elided.
        fuente.setWeight(hoja == _mostrada ? QFont::Bold : QFont::Medium);
        const QFontMetricsF m(fuente);
        const bool conOjo = _alElegir && hojas.value(hoja).visibleSi().has_value();
        const double ojo = conOjo ? 0.7 * s + 0.25 * s : 0.0;
        // With s = 20 the eye takes 14 and its gap 5; in a tab 120 wide, 120 − 24 − 19 leaves 77
        // for the name. A tab too narrow gives 0 instead of a negative width.
        const double disponible = std::max(0.0, r.width() - 1.2 * s - ojo);
        const QString texto = m.elidedText(hojas.value(hoja).nombre(), Qt::ElideRight, disponible);
        const double ancho = m.horizontalAdvance(texto) + ojo;
        // Eye and text are centred as one block, so the name shifts right when there is an eye.
        const double x = r.center().x() - ancho / 2;
        p.save();
        p.setOpacity(p.opacity() * pe.opacidad);
        if (conOjo)
            pintarOjo(p, QRectF(x, r.center().y() - 0.35 * s, 0.7 * s, 0.7 * s), _ocultas.contains(hoja));
        p.setFont(fuente);
        p.setPen(colorEn(pe, t));
        p.drawText(QRectF(x + ojo, r.top(), ancho - ojo + 1, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   texto);
        p.restore();
    }
}
