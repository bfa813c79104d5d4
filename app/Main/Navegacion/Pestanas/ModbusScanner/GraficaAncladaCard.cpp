/*
 * Paints a small card with a header, a miniature of the series, a legend and a bubble over the
 * sample near the pointer. Each change signalled by the controller refreshes the card's own list
 * of series, from which drawing, measuring and hit testing all work. The buttons are painted
 * rather than being widgets, so the same rectangle functions serve painting, clicks and tooltips.
 * The touched sample is held as indices into that list, so it is dropped whenever the list is
 * replaced.
 */
#include "GraficaAncladaCard.h"

#include "GraficaMapeadoController.h"
#include "InterpretacionModbus.h"
#include "TokensGraficaModbus.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/Grafica/PuntoTocadoLiquido.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>
#include <QToolTip>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace GeometriaGrafica;

namespace {

constexpr double margen = 12;
constexpr double altoCabecera = 32;
constexpr double altoFilaLeyenda = 18;

QString textoUltimo(const SerieGraficaVivo& s)
{
    // The dash covers a series with no samples yet, where back() would be undefined.
    return s.muestras->empty() ? u"—"_s : Modbus::_formatearNumero(s.muestras->back().valor);
}

} // namespace

GraficaAncladaCard::GraficaAncladaCard(GraficaMapeadoController* grafica, std::function<void()> eliminar,
                                       std::function<void()> sacar, QWidget* padre)
    : QWidget(padre), _grafica(grafica), _eliminar(std::move(eliminar)), _sacar(std::move(sacar))
{
    setMinimumHeight(150);
    // Without tracking, move events would arrive only while a button is held, and hovering would
    // not show the bubble.
    setMouseTracking(true);
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Layouts consult heightForWidth only when the policy carries this flag; the card needs it
    // because a narrower width can wrap the legend onto more rows.
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
    if (_grafica)
        connect(_grafica, &GraficaMapeadoController::cambiado, this, &GraficaAncladaCard::alCambiar);
    // Fills the card at once instead of waiting for the first signal. With a null controller it
    // simply leaves the list empty.
    alCambiar();
}

void GraficaAncladaCard::alCambiar()
{
    _series = _grafica ? _grafica->seriesParaGrafica() : std::vector<SerieGraficaVivo>{};
    _toque.reset();
    // The legend may now need a different number of rows, so the layout has to ask for the height
    // again; update() alone would only repaint.
    updateGeometry();
    update();
}

QString GraficaAncladaCard::ayudaSacar() const
{
    // The same test on the callback greys the icon in paintEvent and turns the click into a no-op,
    // so the three stay in step.
    return _sacar ? u"Sacar como ventana flotante"_s : u"Ve a la pestaña del Escáner Modbus para sacarla"_s;
}

void GraficaAncladaCard::pulsarEliminar()
{
    if (_eliminar)
        _eliminar();
}

void GraficaAncladaCard::pulsarSacar()
{
    if (_sacar)
        _sacar();
}

QString GraficaAncladaCard::textoSinDatos() const
{
    const bool conMuestras = std::any_of(_series.begin(), _series.end(),
                                         [](const SerieGraficaVivo& s) { return !s.muestras->empty(); });
    return conMuestras ? QString() : u"Sin datos todavía"_s;
}

QStringList GraficaAncladaCard::entradasLeyenda() const
{
    QStringList lista;
    for (const SerieGraficaVivo& s : _series)
        lista << etiquetaSerie(s) + u" "_s + textoUltimo(s);
    return lista;
}

QRectF GraficaAncladaCard::rectSacar() const
{
    // On a card 236 wide this spans x 176 to 200 and the delete button 204 to 228, so the two
    // never overlap.
    return QRectF(width() - 60, 6, 24, 24);
}

QRectF GraficaAncladaCard::rectEliminar() const
{
    return QRectF(width() - 32, 6, 24, 24);
}

QRectF GraficaAncladaCard::rectMiniatura() const
{
    // The floor of 1 keeps the width positive when the card is narrower than its two margins.
    return QRectF(margen, altoCabecera + 4, std::max(1.0, width() - 2 * margen), altoMiniatura);
}

// Returns one box per series, in the order of the series; paintEvent pairs both lists by index.
// The width is a parameter so that the height can be worked out for a size the card does not have
// yet.
std::vector<QRectF> GraficaAncladaCard::cajasLeyenda(double ancho) const
{
    std::vector<QRectF> cajas;
    const QFontMetricsF m(Tokens::fuente(11));
    double x = margen;
    double y = altoCabecera + 4 + altoMiniatura + 8;
    for (const SerieGraficaVivo& s : _series) {
        // The 12 leaves room for the colour square and its gap, and the 2 is slack. An entry is
        // never wider than a full row.
        const double w =
            std::min(ancho - 2 * margen,
                     12 + m.horizontalAdvance(etiquetaSerie(s) + u" "_s) +
                         QFontMetricsF(Tokens::fuente(11, 700)).horizontalAdvance(textoUltimo(s)) + 2);
        // The first box of a row is never wrapped, which avoids an empty row. At width 236 the
        // limit is 224: boxes 100 wide start at 12 and 122, and a third at 232 would pass the
        // limit, so it moves down 18.
        if (x > margen && x + w > ancho - margen) {
            x = margen;
            y += altoFilaLeyenda;
        }
        cajas.emplace_back(x, y, w, altoFilaLeyenda);
        x += w + 10;
    }
    return cajas;
}

int GraficaAncladaCard::heightForWidth(int ancho) const
{
    const std::vector<QRectF> cajas = cajasLeyenda(ancho);
    // Rows only move down, so the last box marks the bottom of the legend; without boxes the
    // miniature does.
    const double fondo = cajas.empty() ? altoCabecera + 4 + altoMiniatura : cajas.back().bottom();
    return std::max(150, int(std::ceil(fondo + margen)));
}

QSize GraficaAncladaCard::sizeHint() const
{
    return {236, heightForWidth(236)};
}

void GraficaAncladaCard::tocar(QPointF puntero)
{
    const std::optional<Rango> x = rangoHorizontal(_series);
    const std::optional<Rango> y = rangoVertical(_series);
    // The search takes the same ranges and rectangle that paintEvent draws with, so the sample
    // found is the one under the pointer on screen. Without both ranges there is nothing to touch.
    _toque = x && y ? masCercano(_series, *x, *y, rectMiniatura(), puntero, radioToque) : std::nullopt;
    update();
}

void GraficaAncladaCard::mouseMoveEvent(QMouseEvent* evento)
{
    tocar(evento->position());
}

void GraficaAncladaCard::leaveEvent(QEvent*)
{
    _toque.reset();
    update();
}

bool GraficaAncladaCard::event(QEvent* evento)
{
    // The buttons have no widget of their own to carry a tooltip, so the position decides the
    // text. Outside both, an earlier tooltip is hidden.
    if (evento->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        if (rectSacar().contains(ayuda->pos()))
            QToolTip::showText(ayuda->globalPos(), ayudaSacar(), this);
        else if (rectEliminar().contains(ayuda->pos()))
            QToolTip::showText(ayuda->globalPos(), u"Eliminar gráfica"_s, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(evento);
}

void GraficaAncladaCard::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    if (rectSacar().contains(evento->position()))
        pulsarSacar();
    else if (rectEliminar().contains(evento->position()))
        pulsarEliminar();
}

void GraficaAncladaCard::paintEvent(QPaintEvent*)
{
    using namespace Tokens;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(bordeTarjeta), 1));
    p.setBrush(QColor::fromRgba(blanco));
    // The half-pixel inset keeps the one-pixel border inside the widget and aligned to the pixel
    // grid.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
    TokensGraficaModbus::chincheta.pintar(p, QRectF(8, 6, 22, 24), 16,
                                          QColor::fromRgba(TokensGraficaModbus::rojo));
    p.setPen(QColor::fromRgba(textoFuerte));
    p.setFont(fuente(12.5, 700));
    // The title starts at 32 and ends 66 before the right edge, 6 short of the first button; at
    // width 236 it has 138 before it is elided.
    const double anchoTitulo = std::max(0.0, width() - 32 - 66.0);
    p.drawText(QRectF(32, 6, anchoTitulo, 24), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(p.font()).elidedText(u"Esclavo "_s +
                                                      QString::number(_grafica ? _grafica->esclavo() : 0),
                                                  Qt::ElideRight, anchoTitulo));
    TokensGraficaModbus::abrirEntero.pintar(
        p, rectSacar(), 17, _sacar ? QColor::fromRgba(iconoAccion) : QColor::fromRgba(iconoDeshabilitado));
    TokensGraficaModbus::papelera.pintar(p, rectEliminar(), 18, QColor::fromRgba(iconoAccion));

    const QRectF mini = rectMiniatura();
    const std::optional<Rango> x = rangoHorizontal(_series);
    const std::optional<Rango> y = rangoVertical(_series);
    if (!x || !y) {
        p.setPen(QColor::fromRgba(textoTenue));
        p.setFont(fuente(12));
        p.drawText(mini, Qt::AlignCenter, u"Sin datos todavía"_s);
    } else {
        // All the series share one pair of ranges, so their heights can be compared with each
        // other.
        for (const SerieGraficaVivo& s : _series) {
            QPolygonF linea;
            for (const MuestraGraficaVivo& m : *s.muestras)
                linea.append(aPantalla(m.t, m.valor, *x, *y, mini));
            p.setPen(QPen(s.color, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPolyline(linea);
        }
    }

    const std::vector<QRectF> cajas = cajasLeyenda(width());
    for (std::size_t i = 0; i < cajas.size(); ++i) {
        const SerieGraficaVivo& s = _series[i];
        const QRectF& c = cajas[i];
        p.setPen(Qt::NoPen);
        p.setBrush(s.color);
        p.drawRoundedRect(QRectF(c.left(), c.center().y() - 3.5, 7, 7), 1.5, 1.5);
        p.setFont(fuente(11));
        p.setPen(QColor::fromRgba(textoFuerte));
        const QString etiqueta = etiquetaSerie(s) + u" "_s;
        const double anchoEtiqueta = QFontMetricsF(p.font()).horizontalAdvance(etiqueta);
        p.drawText(QRectF(c.left() + 12, c.top(), anchoEtiqueta + 1, c.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, etiqueta);
        p.setFont(fuente(11, 700));
        p.drawText(QRectF(c.left() + 12 + anchoEtiqueta, c.top(), c.width(), c.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, textoUltimo(s));
    }

    // The stored indices are checked against the current series and samples before they are used,
    // since either may be out of range by the time of painting.
    if (!_toque || !x || !y || _toque->serie >= int(_series.size()))
        return;
    const SerieGraficaVivo& s = _series[std::size_t(_toque->serie)];
    if (_toque->muestra >= int(s.muestras->size()))
        return;
    const MuestraGraficaVivo& m = (*s.muestras)[std::size_t(_toque->muestra)];
    const QPointF punto = aPantalla(m.t, m.valor, *x, *y, mini);
    PuntoTocadoLiquido{s.color, 2.6, nullptr}.pintar(p, punto);
    QTextDocument texto;
    texto.setDefaultFont(fuente(10.5));
    texto.setDocumentMargin(0);
    texto.setDefaultStyleSheet(u"p { text-align: center; }"_s);
    // The label is escaped so that characters such as < or & appear as text instead of being read
    // as markup.
    texto.setHtml(u"<p align=\"center\">"_s + etiquetaSerie(s).toHtmlEscaped() + u"&nbsp;&nbsp;<b>"_s +
                  Modbus::_formatearNumero(m.valor) + u"</b><br><span style=\"color:"_s +
                  QColor::fromRgba(TokensGraficaModbus::textoTenue).name() + u"; font-size:9px\">"_s +
                  m.hora.toString(u"HH:mm:ss"_s) + u"</span></p>"_s);
    // Text wraps at 108, which with 6 of padding on each side makes a bubble of 120. The width
    // must be set before the size is read, because wrapping changes the height.
    texto.setTextWidth(std::min(texto.idealWidth(), 120.0 - 12));
    const QSizeF tam(texto.size().width() + 12, texto.size().height() + 8);
    // Centres the bubble over the point and keeps it inside the card: 80 wide at x 220 on a card
    // of 236, it would start at 180 and is moved to 156. The inner max keeps the upper bound from
    // going below zero, which std::clamp does not allow. Near the top it stops at 0 and may cover
    // the point.
    QPointF origen(std::clamp(punto.x() - tam.width() / 2, 0.0, std::max(0.0, width() - tam.width())),
                   std::max(0.0, punto.y() - tam.height() - 6));
    p.setPen(QPen(QColor::fromRgba(bordeClaro), 1));
    p.setBrush(QColor::fromRgba(blanco));
    p.drawRoundedRect(QRectF(origen, tam), 7, 7);
    // drawContents paints from the painter's origin, so the origin is moved inside the padding.
    // The shift is not undone, so anything painted after this would be displaced.
    p.translate(origen + QPointF(6, 4));
    texto.drawContents(&p);
}
