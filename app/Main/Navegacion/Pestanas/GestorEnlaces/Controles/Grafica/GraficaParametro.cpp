/*
 * Shows the history of one parameter as a line chart, with a header, a range selector and a bar
 * that crops the visible time. _cargarPuntos asks the controller for the chosen range, falls back
 * to the local store, and hands over to _reconstruir, which feeds _trazado and decides which
 * children are seen. Crop limits are fractions from 0 to 1 of the loaded time; the bar moves them
 * and, on release, pedirTramo may fetch finer points for that stretch. Drawing, touch and marker
 * all take their window from vista(), so they agree even halfway through a transition. A change of
 * data or window must go through invalidar() on the canvas, while touch feedback needs just
 * update().
 */
#include "GraficaParametro.h"

#include "Diagrama/Graficas/FranjaTramo.h"
#include "EtiquetaFlotanteGrafica.h"
#include "PuntoTocadoLiquido.h"

#include "Diagrama/Formulas/FormatoNumero.h"
#include "Diagrama/Graficas/TokensGrafica.h"
#include "Dravium/GraficasDravium.h"
#include "Kit/Efectos/CristalLiquido.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/EstilosDetalle.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/PuntosCarga.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/TokensDetalle.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"
#include "Vivo/Controles/ControlesController.h"

#include <QFontMetricsF>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace GraficaParametroInterno {

// These distances are shared by heightForWidth, _altoRangos and _colocar. The first two predict
// the height that the third fills, so a new gap has to be added to both sides of that sum.
constexpr int margenIzquierdo = 16;
constexpr int margenDerecho = 16;
constexpr int margenSuperior = 14;
constexpr int margenInferior = 6;
constexpr int separacionCabecera = 10;
constexpr int separacionLista = 14;
constexpr int separacionChips = 12;
constexpr int huecoChips = 6;
constexpr double separacionEtiqueta = 14;
constexpr IconoMaterial iconoGrafica{0xe6e1};

QColor colorLinea()
{
    return QColor::fromRgba(TokensGrafica::linea);
}

// The x axis holds milliseconds since the epoch in UTC, kept as double; conversion to local time
// is left to the moment a text is written.
QDateTime aLocal(double x)
{
    return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(x), Qt::UTC).toLocalTime();
}

// Intervalo «redondo» (1, 2 o 5 por una potencia de 10) para unas `marcas` divisiones de `recorrido`.
double intervaloRedondo(double recorrido, int marcas)
{
    // A flat or empty range gives 1. Without this, log10 would receive zero or a negative number,
    // and a zero step would keep the grid loop of pintarCapa from ending.
    if (recorrido <= 0)
        return 1;
    // With a span of 70 and 3 marks the raw step is 23.3 and the power is 10; 10 and 20 fall
    // short, so the result is 50. A span of 25 gives 8.33 with power 1, and the candidate 10 is
    // taken.
    const double bruto = recorrido / marcas;
    const double potencia = std::pow(10.0, std::floor(std::log10(bruto)));
    for (const double m : {1.0, 2.0, 5.0, 10.0})
        if (bruto <= m * potencia)
            return m * potencia;
    // The raw step is below ten times its own power, so the loop normally returns first; this
    // covers a rounding slip in log10 or pow.
    return 10 * potencia;
}

// The parent owns the label. The colour goes in through the WindowText role of the palette, which
// is the one QLabel uses to draw plain text.
QLabel* etiqueta(const QFont& fuente, QRgb color, QWidget* padre)
{
    auto* l = new QLabel(padre);
    l->setFont(fuente);
    QPalette paleta = l->palette();
    paleta.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(paleta);
    return l;
}

// Textos de la burbuja de valor: valor (12, negrita) e instante (9,5, medio).
QFont fuenteValorBurbuja()
{
    // pintarToque measures with these two fonts and draws with them too. Were the two uses to
    // differ, the text would no longer fit the bubble computed for it.
    return Tokens::fuente(12, 700);
}
QFont fuenteInstanteBurbuja()
{
    return Tokens::fuente(9.5, 500);
}

} // namespace GraficaParametroInterno

// ─── Lienzo: ejes, rejilla, líneas, punto tocado y etiqueta flotante ───────────────────────────────
//
//   38 px  ┌──────────────────────────── área de trazado ─┐
//   valor ─┤   ─ ─ ─ ─ ─ rejilla ─ ─ ─ ─ ─ ─ ─ ─ ─ ─ ─ ─ │
//          │   ╱╲___╱‾‾‾╲____  (tramos llanos con relleno) │
//          └──────────────────────────────────────────────┘
//   22 px     HH:mm        HH:mm        HH:mm        HH:mm
class GraficaParametro::Lienzo : public QWidget
{
public:
    explicit Lienzo(GraficaParametro* grafica) : QWidget(grafica), _grafica(grafica)
    {
        // Without tracking, Qt sends move events just while a button is held, and the point could
        // not be touched by hovering.
        setMouseTracking(true);
    }

    // Plot area in the canvas's own coordinates: the left strip is kept for values and the bottom
    // one for times. The max calls give an empty rectangle, never a negative one, while the widget
    // is smaller than its axes.
    QRectF areaTrazado() const
    {
        return QRectF(ejeIzquierdo, 0, std::max(0, width() - ejeIzquierdo),
                      std::max(0, height() - ejeInferior));
    }

    // Drops the cached layer so the next paint rebuilds axes, grid and lines. A plain update()
    // keeps the layer and redraws just the touched point and its label, which is what each
    // animation frame needs.
    void invalidar()
    {
        _capa = QImage();
        update();
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        // The marker's target is held in pixels, so a new size moves it even though the touched
        // reading is the same.
        _capa = QImage();
        _grafica->_apuntarMarcador();
    }
    void mouseMoveEvent(QMouseEvent* e) override { _grafica->tocar(e->position()); }
    void mousePressEvent(QMouseEvent* e) override { _grafica->tocar(e->position()); }
    void mouseReleaseEvent(QMouseEvent*) override { _grafica->tocar(std::nullopt); }
    void leaveEvent(QEvent*) override { _grafica->tocar(std::nullopt); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        // The layer is rebuilt when it was dropped or when size or screen density changed. It is
        // created in device pixels, for example 800 × 400 for a 400 × 200 widget at ratio 2, and
        // the ratio is then set on it so pintarCapa can go on working in logical units.
        if (_capa.isNull() || _capa.size() != size() * devicePixelRatio()) {
            _capa = QImage(size() * devicePixelRatio(), QImage::Format_ARGB32_Premultiplied);
            _capa.setDevicePixelRatio(devicePixelRatio());
            _capa.fill(Qt::transparent);
            QPainter pc(&_capa);
            pintarCapa(pc);
        }
        p.drawImage(0, 0, _capa);
        // Drawn after the layer and outside it, so moving the pointer does not force the lines to
        // be drawn again, and the label can use the layer as its clean background.
        pintarToque(p);
    }

private:
    void pintarCapa(QPainter& p) const
    {
        const QRectF area = areaTrazado();
        const auto vista = _grafica->vista();
        p.setFont(Tokens::fuente(9));
        const QFontMetricsF fm(p.font());
        // Rejilla horizontal y etiquetas del eje izquierdo, con un intervalo automático.
        const double paso = GraficaParametroInterno::intervaloRedondo(vista.maxY - vista.minY, 3);
        // Starts at the first multiple of the step inside the window: from 18 to 43 with step 10
        // the lines fall at 20, 30 and 40. The 1e-9 keeps the top line when the repeated sums end
        // a hair above maxY.
        for (double v = std::ceil(vista.minY / paso) * paso; v <= vista.maxY + 1e-9; v += paso) {
            const double y = TrazadoGrafica::aPantalla(vista.minX, v, area, vista).y();
            p.setPen(QPen(QColor::fromRgba(TokensGrafica::rejilla), 1));
            // Rounding and adding half a pixel centres the 1 px pen on a pixel row, so the line
            // does not spread over two at ratio 1.
            p.drawLine(QPointF(area.left(), std::round(y) + 0.5), QPointF(area.right(), std::round(y) + 0.5));
            p.setPen(QColor::fromRgba(TokensGrafica::ejes));
            const QRectF caja(0, y - fm.height() / 2, area.left() - 8, fm.height());
            p.drawText(caja, Qt::AlignRight | Qt::AlignVCenter, _grafica->formatearValor(v));
        }
        // Eje inferior: cuatro marcas, la ventana en tres intervalos.
        p.setPen(QColor::fromRgba(TokensGrafica::ejes));
        // With a window of no width the interval is 0 and the loop condition lets just the first
        // mark through, instead of four texts on top of each other.
        const double intervalo = vista.maxX > vista.minX ? (vista.maxX - vista.minX) / 3 : 0;
        for (int k = 0; k <= 3 && (k == 0 || intervalo > 0); ++k) {
            const double x = vista.minX + k * intervalo;
            const double px = TrazadoGrafica::aPantalla(x, vista.minY, area, vista).x();
            const QString texto = _grafica->formatearInstante(GraficaParametroInterno::aLocal(x));
            const double ancho = fm.horizontalAdvance(texto);
            // Centres the text under its mark but pushes it inside the area at both ends. The
            // inner max keeps the upper limit from dropping below the lower one in a narrow area,
            // something std::clamp does not allow.
            const double izquierda =
                std::clamp(px - ancho / 2, area.left(), std::max(area.left(), area.right() - ancho - 2));
            p.drawText(QRectF(izquierda, area.bottom() + 8, ancho + 1, fm.height()),
                       Qt::AlignLeft | Qt::AlignTop, texto);
        }
        _grafica->_trazado.pintar(p, area, vista, GraficaParametroInterno::colorLinea());
    }

    void pintarToque(QPainter& p) const
    {
        const auto& tocado = _grafica->_puntoTocado;
        if (!tocado)
            return;
        // The window is read again here and not taken from the layer, because the touched point is
        // stored in data units (time and value) and has to be placed with the same window as the
        // line under it.
        const auto vista = _grafica->vista();
        const QRectF area = areaTrazado();
        const QPointF exacto = TrazadoGrafica::aPantalla(tocado->x, tocado->y, area, vista);
        const double pop = _grafica->aparicion();
        const PuntoTocadoLiquido punto{GraficaParametroInterno::colorLinea(),
                                       PuntoTocadoLiquido::radioPara(pop), &_grafica->_marcador};
        p.save();
        // The marker is cut at the edge of the plot area; restore() lifts the cut before the
        // label, which may take up the whole canvas.
        p.setClipRect(area);
        punto.pintar(p, exacto);
        p.restore();

        // The label follows the marker's current position, which may still be on its way to the
        // reading, and uses the exact point if the marker has no position yet. The texts come from
        // the touched reading, so they do not pass through values in between.
        const QPointF sobre = _grafica->_marcador.actual().value_or(exacto);
        const QString valor = _grafica->formatearValor(tocado->y);
        const QString instante = _grafica->formatearInstante(GraficaParametroInterno::aLocal(tocado->x));
        const QFontMetricsF fv(GraficaParametroInterno::fuenteValorBurbuja());
        const QFontMetricsF fi(GraficaParametroInterno::fuenteInstanteBurbuja());
        const QMarginsF relleno = BurbujaCristalRelleno();
        // Width is the longer of the two texts plus 20 px of padding; height is both lines plus 12
        // px.
        const QSizeF tamano(std::max(fv.horizontalAdvance(valor), fi.horizontalAdvance(instante)) +
                                relleno.left() + relleno.right(),
                            fv.height() + fi.height() + relleno.top() + relleno.bottom());
        const QImage& capa = _capa;
        EtiquetaFlotanteGrafica::pintar(
            p, QSizeF(size()), sobre, tamano, pop, GraficaParametroInterno::separacionEtiqueta,
            [&](QPainter& pintor, const QRectF& caja) {
                // Takes the piece of the layer behind the label as the background for the glass.
                // The box is first cut to the widget, then multiplied by the pixel ratio because
                // QImage::copy counts in device pixels: at ratio 2, a box at x = 50 is read from x
                // = 100.
                const QRect fuente = caja.toAlignedRect().intersected(rect());
                const double dpr = capa.devicePixelRatio();
                const QImage fondo = capa.copy(QRect(fuente.topLeft() * dpr, fuente.size() * dpr));
                CristalLiquido::pintar(pintor, caja, 12, 10, fondo);
                pintor.setFont(GraficaParametroInterno::fuenteValorBurbuja());
                pintor.setPen(QColor::fromRgba(TokensGrafica::burbujaOscura));
                const QRectF dentro = caja.marginsRemoved(relleno);
                pintor.drawText(QRectF(dentro.left(), dentro.top(), dentro.width(), fv.height()),
                                Qt::AlignHCenter, valor);
                pintor.setFont(GraficaParametroInterno::fuenteInstanteBurbuja());
                pintor.setPen(QColor::fromRgba(TokensGrafica::textoBurbuja));
                pintor.drawText(
                    QRectF(dentro.left(), dentro.top() + fv.height(), dentro.width(), fi.height()),
                    Qt::AlignHCenter, instante);
            });
    }

    static QMarginsF BurbujaCristalRelleno() { return {10, 6, 10, 6}; }

    GraficaParametro* _grafica;
    // Cached axes, grid and lines. A null image means they must be drawn again at the next paint.
    QImage _capa;
};

// ─── Barra de tiempo: pista, franja de la ventana y dos tiradores ──────────────────────────────────
//
//   38 px ┊ ─────[▮]════════════[▮]───── ┊   pista 4 px, franja 4 px, tiradores 14 × 28
class GraficaParametro::Barra : public QWidget
{
public:
    // The strip is a child of the bar, but the bubbles are children of the chart: they sit above
    // the bar, and Qt would cut them at its edge if they belonged to it.
    explicit Barra(GraficaParametro* grafica)
        : QWidget(grafica), _grafica(grafica), _franja(new FranjaTramo(4, false, false, this)),
          _burbujaIzquierda(new Burbuja(grafica)), _burbujaDerecha(new Burbuja(grafica))
    {
        setMouseTracking(true);
    }

    // La barra se alarga medio tirador a la derecha para que el tirador del final se vea entero.
    static constexpr int sobranteDerecho = 10;
    // Width that fractions 0 to 1 are spread over. _colocar makes the bar wider than the canvas by
    // sobranteDerecho, so subtracting it here leaves the same width as the plot area and the
    // handles line up with the chart. The minimum of 1 lets mouseMoveEvent divide by it at any
    // size.
    double anchoUtil() const { return std::max(1, width() - ejeIzquierdo - sobranteDerecho); }

    // Carries the crop, the loading state and the hover state over to the strip and the bubbles.
    // None of them watches those fields, so whoever changes one has to call this afterwards.
    void refrescar()
    {
        const double w = anchoUtil();
        const int x0 = ejeIzquierdo + static_cast<int>(std::round(w * _grafica->_inicioRecorte));
        const int x1 = ejeIzquierdo + static_cast<int>(std::round(w * _grafica->_finRecorte));
        // The strip spans the centres of the two handles and is at least 1 px wide, even if both
        // round to the same pixel.
        _franja->setGeometry(x0, 0, std::max(1, x1 - x0), height());
        _franja->setCargando(_grafica->_cargandoTramo);
        _franja->setActiva(_encimaFranja || _panoramica);
        colocarBurbujas();
        update();
    }

    FranjaTramo* franja() const { return _franja; }

protected:
    void resizeEvent(QResizeEvent*) override { refrescar(); }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double w = anchoUtil();
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(TokensGrafica::pista));
        p.drawRoundedRect(QRectF(ejeIzquierdo, height() / 2.0 - 2, w, 4), 2, 2);
        for (const bool izquierdo : {true, false}) {
            const double cx =
                ejeIzquierdo + w * (izquierdo ? _grafica->_inicioRecorte : _grafica->_finRecorte);
            pintarTirador(p, cx);
        }
    }

    void pintarTirador(QPainter& p, double cx) const
    {
        const QRectF caja(cx - 7, (height() - 28) / 2.0, 14, 28);
        QPainterPath forma;
        forma.addRoundedRect(caja, 4, 4);
        // Sombra ligera (negro al 15 %, (0, 1), desenfoque 3) aproximada con dos capas.
        for (int i = 2; i >= 1; --i) {
            QPainterPath sombra;
            sombra.addRoundedRect(caja.adjusted(-i, -i + 1, i, i + 1), 4 + i, 4 + i);
            p.fillPath(sombra, Tokens::conAlfa(Tokens::negro, 0.15 / (2 * i)));
        }
        p.fillPath(forma, QColor::fromRgba(Tokens::blanco));
        p.strokePath(forma, QPen(GraficaParametroInterno::colorLinea(), 1.6));
        p.fillRect(QRectF(cx - 1, caja.center().y() - 5, 2, 10), Tokens::conAlfa(TokensGrafica::linea, 0.6));
    }

    // Part of the bar under a position. The same type serves for what is being dragged and for
    // what is just hovered.
    enum class Zona
    {
        Nada,
        Izquierdo,
        Derecho,
        Franja
    };

    Zona zonaEn(QPointF pos) const
    {
        // Each handle answers up to 10 px from its centre, a little beyond the 7 px drawn. The
        // right one is tested first, so where both are within reach it is the one returned.
        const double w = anchoUtil();
        const double xi = ejeIzquierdo + w * _grafica->_inicioRecorte;
        const double xd = ejeIzquierdo + w * _grafica->_finRecorte;
        // El tirador que se arrastra por última vez gana cuando se solapan.
        if (std::abs(pos.x() - xd) <= 10)
            return Zona::Derecho;
        if (std::abs(pos.x() - xi) <= 10)
            return Zona::Izquierdo;
        // With the whole range in view there is nowhere to slide the window, so its middle does
        // not count as a zone and shows no hand cursor.
        const bool entera = _grafica->_inicioRecorte <= 0 && _grafica->_finRecorte >= 1;
        if (!entera && pos.x() > xi && pos.x() < xd)
            return Zona::Franja;
        return Zona::Nada;
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        // The zone is decided once, at the press, and holds until release: the pointer may then
        // leave the handle, or the bar itself, without changing what it moves.
        _arrastre = zonaEn(e->position());
        _ultimaX = e->position().x();
        _panoramica = _arrastre == Zona::Franja;
        actualizarCursor(e->position());
        refrescar();
    }

    void mouseMoveEvent(QMouseEvent* e) override
    {
        // Turns pixels into a fraction of the loaded time, the unit the crop uses: 20 px on a
        // useful width of 400 are 0.05. The last position is saved on every move, so each event
        // adds just its own step.
        const double dx = (e->position().x() - _ultimaX) / anchoUtil();
        _ultimaX = e->position().x();
        switch (_arrastre) {
        case Zona::Izquierdo:
            _grafica->moverRecorte(true, dx);
            break;
        case Zona::Derecho:
            _grafica->moverRecorte(false, dx);
            break;
        case Zona::Franja:
            _grafica->desplazarRecorte(dx);
            break;
        // Hover is updated just while nothing is dragged. During a drag those fields keep their
        // last value, and _arrastre decides what is shown.
        case Zona::Nada: {
            const Zona z = zonaEn(e->position());
            _encima = z;
            _encimaFranja = z == Zona::Franja;
            break;
        }
        }
        actualizarCursor(e->position());
        refrescar();
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The drag is noted before it is cleared, since refrescar and the cursor need the finished
        // state. Finer points are asked for here and not on each move, so a drag ends in one
        // request at most; a release with no drag asks for nothing.
        const bool habia = _arrastre != Zona::Nada;
        _arrastre = Zona::Nada;
        _panoramica = false;
        actualizarCursor(e->position());
        refrescar();
        if (habia)
            _grafica->pedirTramo();
    }

    // Qt delivers the second press of a double click here instead of in mousePressEvent. As no
    // drag is started, the release that follows does not ask for a stretch.
    void mouseDoubleClickEvent(QMouseEvent*) override { _grafica->resetearRecorte(); }

    void leaveEvent(QEvent*) override
    {
        _encima = Zona::Nada;
        _encimaFranja = false;
        refrescar();
    }

    void actualizarCursor(QPointF pos)
    {
        // A drag in progress outranks the position, so the cursor does not flicker when the
        // pointer gets ahead of the handle.
        const Zona z = _arrastre != Zona::Nada ? _arrastre : zonaEn(pos);
        if (z == Zona::Izquierdo || z == Zona::Derecho)
            setCursor(Qt::SizeHorCursor);
        else if (z == Zona::Franja)
            setCursor(_panoramica ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
        else
            unsetCursor();
    }

private:
    // Burbuja oscura con la fecha del tirador: por encima de la barra, no recibe el puntero.
    class Burbuja : public QWidget
    {
    public:
        explicit Burbuja(QWidget* padre) : QWidget(padre)
        {
            // The bubble lies over other children of the chart; if it took the pointer, the widget
            // below would receive a leave event and stop seeing the mouse.
            setAttribute(Qt::WA_TransparentForMouseEvents);
            hide();
        }
        QString texto;

    protected:
        void paintEvent(QPaintEvent*) override
        {
            QPainter p(this);
            p.setRenderHint(QPainter::Antialiasing);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(TokensGrafica::burbujaOscura));
            p.drawRoundedRect(QRectF(rect()), 6, 6);
            p.setFont(Tokens::fuente(10.5, 700));
            p.setPen(QColor::fromRgba(Tokens::blanco));
            p.drawText(QRectF(rect()), Qt::AlignCenter, texto);
        }
    };

    // La burbuja de cada tirador se ve mientras ese tirador está bajo el puntero o se arrastra, y las
    // dos mientras se desplaza la franja.
    void colocarBurbujas()
    {
        // First and last x of the drawn data. With no data there is no date to show, and both
        // bubbles are hidden.
        const auto extremos = _grafica->_trazado.extremosX();
        for (const bool izquierdo : {true, false}) {
            Burbuja* burbuja = izquierdo ? _burbujaIzquierda : _burbujaDerecha;
            const Zona propia = izquierdo ? Zona::Izquierdo : Zona::Derecho;
            const bool ver =
                _panoramica || _arrastre == propia || (_arrastre == Zona::Nada && _encima == propia);
            // The bar's own visibility is checked because the bubbles are not its children: hiding
            // the bar would leave them on screen. That is why _reconstruir sets the visibility
            // first and refreshes afterwards.
            if (!ver || !extremos || !isVisible()) {
                burbuja->hide();
                continue;
            }
            const double f = izquierdo ? _grafica->_inicioRecorte : _grafica->_finRecorte;
            const auto [t0, t1] = *extremos;
            // The fraction is taken over the time of the data: with ends at 10:00 and 14:00, a
            // handle at 0.25 reads 11:00.
            burbuja->texto =
                GraficaParametro::formatearFechaHora(GraficaParametroInterno::aLocal(t0 + f * (t1 - t0)));
            const QFontMetricsF fm(Tokens::fuente(10.5, 700));
            const QSize tam(static_cast<int>(std::ceil(fm.horizontalAdvance(burbuja->texto))) + 16,
                            static_cast<int>(std::ceil(fm.height())) + 8);
            const double cx = ejeIzquierdo + anchoUtil() * f;
            // Bottom of the handle in the chart's coordinates, those of the bubble's parent. Going
            // up 34 px clears the 28 px handle and leaves 6 px between it and the bubble.
            const QPoint abajo =
                mapTo(_grafica, QPoint(static_cast<int>(std::round(cx)), (height() + 28) / 2));
            burbuja->setGeometry(abajo.x() - tam.width() / 2, abajo.y() - 34 - tam.height(), tam.width(),
                                 tam.height());
            burbuja->show();
            burbuja->raise();
            burbuja->update();
        }
    }

    GraficaParametro* _grafica;
    FranjaTramo* _franja;
    Burbuja* _burbujaIzquierda;
    Burbuja* _burbujaDerecha;
    // Zone being dragged, or Nada when there is no drag. It takes precedence over _encima for the
    // cursor and the bubbles.
    Zona _arrastre = Zona::Nada;
    Zona _encima = Zona::Nada;
    bool _encimaFranja = false;
    bool _panoramica = false;
    double _ultimaX = 0;
};

// ─── Lista vertical de rangos (desde 380 px de ancho) ──────────────────────────────────────────────
class GraficaParametro::ListaRangos : public QWidget
{
public:
    explicit ListaRangos(GraficaParametro* grafica) : QWidget(grafica), _grafica(grafica)
    {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath forma;
        forma.addRoundedRect(caja, 10, 10);
        p.fillPath(forma, QColor::fromRgba(Tokens::blanco));
        p.save();
        p.setClipPath(forma);
        const auto rangos = _grafica->rangosOfrecidos();
        // Rows share the height equally. The minimum of 1 avoids dividing by zero when no range is
        // offered, in which case just the empty frame is drawn.
        const double alto = caja.height() / static_cast<double>(std::max<qsizetype>(1, rangos.size()));
        for (qsizetype i = 0; i < rangos.size(); ++i) {
            const QRectF fila(caja.left(), caja.top() + static_cast<double>(i) * alto, caja.width(), alto);
            const bool elegido = rangos[i] == _grafica->_rango;
            p.fillRect(fila, QColor::fromRgba(elegido ? TokensGrafica::linea : TokensGrafica::filaRango));
            if (i + 1 < rangos.size())
                p.fillRect(QRectF(fila.left(), fila.bottom() - 1, fila.width(), 1),
                           QColor::fromRgba(Tokens::blanco));
            p.setFont(elegido ? Tokens::fuente(10.5, 700) : Tokens::fuente(10.5, 600));
            p.setPen(QColor::fromRgba(elegido ? Tokens::blanco : TokensGrafica::etiquetaRango));
            p.drawText(fila, Qt::AlignCenter, rangos[i].etiqueta());
        }
        p.restore();
        p.strokePath(forma, QPen(QColor::fromRgba(TokensDetalle::bordeTarjeta), 1));
    }

    void mouseReleaseEvent(QMouseEvent* e) override
    {
        const auto rangos = _grafica->rangosOfrecidos();
        // The choice is made on release and inside the list, so dragging out before letting go
        // cancels it.
        if (rangos.isEmpty() || !rect().contains(e->position().toPoint()))
            return;
        // With 5 ranges in 200 px each row takes 40, so y = 130 gives 3.25 and picks index 3. The
        // clamp below keeps a release on the very edge within the list.
        const auto i =
            static_cast<qsizetype>(e->position().y() / (height() / static_cast<double>(rangos.size())));
        _grafica->elegirRango(rangos[std::clamp<qsizetype>(i, 0, rangos.size() - 1)]);
    }

private:
    GraficaParametro* _grafica;
};

// ─── GraficaParametro ──────────────────────────────────────────────────────────────────────────────

GraficaParametro::GraficaParametro(qint64 instalacionId, QString controlUuid, ParametroControl parametro,
                                   PoliticaGraficas politica, ControlesController* controlador,
                                   AlmacenCajas* almacen, QWidget* padre)
    : QWidget(padre), _instalacionId(instalacionId), _controlUuid(std::move(controlUuid)),
      _parametro(std::move(parametro)), _politica(std::move(politica)), _controlador(controlador),
      _almacen(almacen), _rango(rangoInicial(_politica)), _pop(new Animacion(duracionAparicion, this)),
      _tickerSeguimiento(new TickerFotogramas(this)), _transicion(new Animacion(duracionCambioDatos, this))
{
    using namespace GraficaParametroInterno;
    // La clave con que la pestaña de controles conserva cada gráfica entre reconstrucciones.
    setObjectName(u"grafica_"_s + _controlUuid + u"_"_s + QString::number(_parametro.id));
    // The appearance animation repaints just the touch, while a data transition changes the window
    // at each step, so it also has to rebuild the layer and aim the marker again.
    connect(_pop, &Animacion::cambiado, this, [this] { _lienzo->update(); });
    connect(_transicion, &Animacion::cambiado, this, [this] {
        _lienzo->invalidar();
        _apuntarMarcador();
    });
    connect(_tickerSeguimiento, &TickerFotogramas::fotograma, this, &GraficaParametro::_alFotograma);

    _titulo = etiqueta(Tokens::fuente(13.5, 600), TokensGrafica::titulo, this);
    _subtitulo = etiqueta(Tokens::fuente(11.5), TokensGrafica::subtitulo, this);
    _valor = etiqueta(Tokens::fuente(16, 700), TokensGrafica::valorActual, this);
    _valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _lista = new ListaRangos(this);
    _carga = new PuntosCarga(this);
    _vacio = etiqueta(Tokens::fuente(12), Tokens::textoLeyenda, this);
    _vacio->setText(u"Sin lecturas en este rango, ni en el cloud ni en las guardadas en este dispositivo."_s);
    _vacio->setAlignment(Qt::AlignCenter);
    _vacio->setWordWrap(true);
    _lienzo = new Lienzo(this);
    _barra = new Barra(this);
    // From here on every child has to exist: the calls below reach _colocar, which places them
    // all. _cargarPuntos runs up to its first wait and goes on by itself later, which is why it
    // checks that the chart is still alive.
    _actualizarCabecera();
    _reconstruirRangos();
    _reconstruir();
    _cargarPuntos();
}

GraficaParametro::~GraficaParametro() = default;

RangoGrafica GraficaParametro::rangoInicial(const PoliticaGraficas& politica)
{
    // Three hours if the policy shows that range, or if it shows none; otherwise the first one it
    // lists.
    const auto rangos = politica.rangosVisibles();
    if (rangos.contains(RangoGrafica::tresHoras) || rangos.isEmpty())
        return RangoGrafica::tresHoras;
    return rangos.front();
}

QWidget* GraficaParametro::lienzo() const
{
    return _lienzo;
}

QWidget* GraficaParametro::barraTiempo() const
{
    return _barra;
}

ClaveHistorico GraficaParametro::_clave() const
{
    return {_instalacionId, _controlUuid, _parametro.id};
}

void GraficaParametro::setParametro(const ParametroControl& parametro)
{
    // Renews the header and the axis texts, which depend on the unit and the value labels. The
    // points already loaded are kept and nothing is requested.
    _parametro = parametro;
    _actualizarCabecera();
    _lienzo->invalidar();
}

void GraficaParametro::setPolitica(const PoliticaGraficas& politica)
{
    if (politica == _politica)
        return;
    _politica = politica;
    _reconstruirRangos();
    // If the new policy no longer shows the current range, the chart moves to the initial one,
    // which also loads its points. With a policy that shows none, a chart already at three hours
    // stays as it is, since elegirRango returns when the range does not change.
    if (!_politica.rangosVisibles().contains(_rango))
        elegirRango(rangoInicial(_politica));
    _colocar();
}

void GraficaParametro::elegirRango(RangoGrafica rango)
{
    if (rango == _rango)
        return;
    _rango = rango;
    // Crop and detail belong to the points of the previous range, so both are dropped before the
    // new ones are requested.
    _inicioRecorte = 0;
    _finRecorte = 1;
    _olvidarTramo();
    _reconstruirRangos();
    _cargarPuntos();
}

QCoro::Task<> GraficaParametro::_cargarPuntos()
{
    // Each load takes a number. If the range changes during a wait, the number no longer matches
    // and the late answer is thrown away instead of replacing the newer one.
    const int g = ++_generacionRango;
    QPointer<GraficaParametro> vivo(this);
    // No value means loading and an empty list means loaded with nothing in it. Clearing it here
    // makes _reconstruir hide the canvas and show the dots while the answer arrives.
    _puntos.reset();
    _reconstruir();
    const QDateTime hasta = Reloj::actual().ahora().toUTC();
    // For the three-hour range these are 180 minutes, 10,800 seconds back from now.
    const QDateTime desde = hasta.addSecs(-_rango.minutos() * 60);
    QList<PuntoGrafica> lista;
    if (QPointer<ControlesController> controlador = _controlador) {
        auto tarea = controlador->historico(_controlUuid, desde, hasta, _parametro.id);
        auto respuesta = co_await std::move(tarea);
        // The pointer has to be checked first: if the chart was destroyed during the wait, reading
        // _generacionRango would touch freed memory.
        if (!vivo || g != _generacionRango)
            co_return;
        if (respuesta.ok())
            lista = respuesta.valor();
    }
    // The local store is used alike when the controller is gone, when the request fails and when
    // it answers with no readings.
    if (lista.isEmpty()) {
        HistoricoLocalRepositorio local(_almacen);
        auto tarea = local.leer(_clave(), desde);
        auto guardados = co_await std::move(tarea);
        if (!vivo || g != _generacionRango)
            co_return;
        // Si el almacén local falla, se muestra el cuerpo vacío en lugar de cargar para siempre.
        if (guardados.ok())
            lista = guardados.valor();
    }
    // Assigned even when the list is empty, since that is what ends the loading state and brings
    // up the notice.
    _puntos = lista;
    _reconstruir();
}

QList<PuntoGrafica> GraficaParametro::puntosMostrados() const
{
    // The finer points are merged just when their stretch and their readings are both there. If
    // the detail could not be read, the points of the full range are shown as they are.
    if (!_puntos)
        return {};
    if (_tramo && _puntosTramo && _puntos->size() >= 2)
        return conDetalle(*_puntos, *_puntosTramo, _tramo->first, _tramo->second);
    return *_puntos;
}

TrazadoGrafica::Vista GraficaParametro::vista() const
{
    const auto destino = _trazado.vista(_inicioRecorte, _finRecorte);
    if (!_vistaDesde || !_transicion->animando())
        return destino;
    // Un cambio de los datos lleva la ventana de la anterior a la nueva en 200 ms, en línea recta.
    const double t = _transicion->valor();
    // At t = 0.25, a lower limit going from 0 to 10 is at 2.5. The target is worked out on each
    // call and not stored.
    auto mezcla = [t](double a, double b) { return a + (b - a) * t; };
    return {mezcla(_vistaDesde->minX, destino.minX), mezcla(_vistaDesde->maxX, destino.maxX),
            mezcla(_vistaDesde->minY, destino.minY), mezcla(_vistaDesde->maxY, destino.maxY)};
}

void GraficaParametro::_reconstruir()
{
    // Si ya se veía la gráfica (el mismo rango), la ventana se desliza desde la que había.
    const bool seVeia = _lienzo->isVisibleTo(this) && _trazado.cuantos() > 1;
    // The old window has to be read before fijar replaces the data; afterwards vista() would
    // already give the new one and there would be nothing to slide from.
    const TrazadoGrafica::Vista antes = vista();
    _trazado.fijar(puntosMostrados());
    const bool listos = _puntos.has_value();
    // A line needs two points, so a single reading ends in the empty notice like none at all.
    const bool grafica = listos && _trazado.cuantos() > 1;
    _vistaDesde.reset();
    _transicion->detener();
    // After a change of range there is no slide: _cargarPuntos has hidden the canvas by then, so
    // seVeia is false and the new chart appears at once.
    if (seVeia && grafica) {
        _vistaDesde = antes;
        _transicion->setValor(0);
        _transicion->adelante();
    }
    _carga->setVisible(!listos);
    _vacio->setVisible(listos && !grafica);
    _lienzo->setVisible(grafica);
    _barra->setVisible(grafica);
    // Without a canvas there is nothing to point at; this also stops the marker's ticker.
    if (!grafica)
        tocar(std::nullopt);
    _colocar();
    _lienzo->invalidar();
    _barra->refrescar();
    _apuntarMarcador();
    emit cambiado();
}

void GraficaParametro::_olvidarTramo()
{
    // Raising the generation makes an answer still on its way be ignored when it arrives. Nothing
    // is repainted here: the caller has to finish with _reconstruir or _cargarPuntos.
    _tramo.reset();
    _puntosTramo.reset();
    _cargandoTramo = false;
    ++_generacionTramo;
}

void GraficaParametro::resetearRecorte()
{
    if (_inicioRecorte <= 0 && _finRecorte >= 1)
        return;
    _inicioRecorte = 0;
    _finRecorte = 1;
    _olvidarTramo();
    _reconstruir();
}

void GraficaParametro::moverRecorte(bool izquierdo, double delta)
{
    // Any transition is cut short so that the window follows the pointer directly.
    _transicion->detener();
    // Each end moves alone and stops at recorteMinimo from the other, so the ends cannot cross and
    // the window does not collapse to zero width.
    if (izquierdo)
        _inicioRecorte = std::clamp(_inicioRecorte + delta, 0.0, _finRecorte - recorteMinimo);
    else
        _finRecorte = std::clamp(_finRecorte + delta, _inicioRecorte + recorteMinimo, 1.0);
    _lienzo->invalidar();
    _barra->refrescar();
    _apuntarMarcador();
    emit cambiado();
}

void GraficaParametro::desplazarRecorte(double delta)
{
    _transicion->detener();
    // The width is fixed first and just the start is limited. From 0.2–0.5, a move of 0.6 stops at
    // 0.7–1.0; limiting each end separately would shrink the window against the edge.
    const double w = _finRecorte - _inicioRecorte;
    _inicioRecorte = std::clamp(_inicioRecorte + delta, 0.0, 1.0 - w);
    _finRecorte = _inicioRecorte + w;
    _lienzo->invalidar();
    _barra->refrescar();
    _apuntarMarcador();
    emit cambiado();
}

void GraficaParametro::pedirTramo()
{
    if (!_puntos || _puntos->size() < 2)
        return;
    // The fractions are applied between the first and the last reading, so the list has to be in
    // date order. With readings from 10:00 to 13:00, a start of 0.5 asks from 11:30.
    const QDateTime t0 = _puntos->front().fecha;
    const qint64 span = t0.msecsTo(_puntos->back().fecha);
    const QDateTime desde = t0.addMSecs(std::llround(_inicioRecorte * static_cast<double>(span)));
    const QDateTime hasta = t0.addMSecs(std::llround(static_cast<double>(span) * _finRecorte));
    const bool estrecha = _inicioRecorte > 0 || _finRecorte < 1;
    // A new read is made just for a cropped window that tramoConMasDetalle accepts. Otherwise any
    // earlier detail, loaded or pending, is discarded and the chart returns to the points of the
    // full range.
    if (estrecha && tramoConMasDetalle(_rango.duracion(), desde, hasta)) {
        _leerTramo(desde, hasta);
    } else if (_tramo || _cargandoTramo) {
        _olvidarTramo();
        _reconstruir();
    }
}

// The dates are taken by value because they must live in the coroutine while it waits; references
// to the locals of pedirTramo would be left dangling.
QCoro::Task<> GraficaParametro::_leerTramo(QDateTime desde, QDateTime hasta)
{
    const int g = ++_generacionTramo;
    QPointer<GraficaParametro> vivo(this);
    // The stretch and the loading mark are set before the wait so that the bar can show at once
    // that a read is under way.
    _tramo = std::pair{desde, hasta};
    _cargandoTramo = true;
    _barra->refrescar();
    emit cambiado();
    QPointer<ControlesController> controlador = _controlador;
    if (!controlador) {
        _puntosTramo.reset();
        _cargandoTramo = false;
        _reconstruir();
        co_return;
    }
    auto tarea = controlador->historico(_controlUuid, desde.toUTC(), hasta.toUTC(), _parametro.id);
    auto respuesta = co_await std::move(tarea);
    if (!vivo || g != _generacionTramo)
        co_return;
    // A failed read leaves no detail points, and puntosMostrados then goes back to those of the
    // full range; no error is shown.
    _puntosTramo = respuesta.ok() ? std::optional<QList<PuntoGrafica>>(respuesta.valor()) : std::nullopt;
    _cargandoTramo = false;
    _reconstruir();
}

QString GraficaParametro::formatearValor(double valor) const
{
    // A value with its own label, such as a named state, is shown by that text. Other values carry
    // the unit, with no decimals when whole and one otherwise.
    if (const auto etiqueta = _parametro.etiquetaDe(valor))
        return *etiqueta;
    const bool entero = std::floor(valor) == valor;
    return textoConUnidad(valor, _parametro.unidad, {.decimales = entero ? 0 : 1});
}

QString GraficaParametro::formatearInstante(const QDateTime& local) const
{
    // Ranges of more than 24 hours show day and month, since an hour alone would not tell the days
    // apart; one of exactly 24 still shows the hour.
    const bool largo = _rango.duracion() > std::chrono::hours(24);
    return local.toString(largo ? u"dd/MM"_s : u"HH:mm"_s);
}

QString GraficaParametro::formatearFechaHora(const QDateTime& local)
{
    return local.toString(u"dd/MM HH:mm"_s);
}

double GraficaParametro::aparicion() const
{
    // The curve is built once and shared by all charts. Its input is held between 0 and 1; the
    // result is whatever the curve returns and is not limited.
    static const Curva curva = Curva::salidaAtras();
    return curva(std::clamp(_pop->valor(), 0.0, 1.0));
}

void GraficaParametro::tocar(std::optional<QPointF> posicion)
{
    std::optional<TrazadoGrafica::Tocado> tocado;
    // Looks for the touched reading with the window currently drawn. Nothing counts as touched
    // while the canvas is hidden or when the pointer is farther than the threshold _trazado is
    // given.
    if (posicion && _lienzo->isVisible())
        tocado = _trazado.tocar(posicion->x(), _lienzo->areaTrazado(), vista(), umbralToquePx);
    if (!tocado) {
        const bool habia = _xTocada.has_value();
        _xTocada.reset();
        _puntoTocado.reset();
        _marcador.limpiar();
        // Forgetting the last frame keeps the idle time between two touches from counting as one
        // huge step for the marker.
        _ultimoTick.reset();
        if (_tickerSeguimiento->activo())
            _tickerSeguimiento->detener();
        // Repaints and notifies just if something was touched before, so repeated calls without a
        // position do not emit cambiado.
        if (habia) {
            _lienzo->update();
            emit cambiado();
        }
        return;
    }
    // The appearance starts on the first touch alone. Sliding from one reading to the next keeps
    // the label fully shown and just moves the marker.
    if (!_xTocada) {
        _pop->setValor(0);
        _pop->adelante();
    }
    _xTocada = tocado->x;
    _puntoTocado = tocado;
    _apuntarMarcador();
    if (!_tickerSeguimiento->activo())
        _tickerSeguimiento->iniciar();
    _lienzo->update();
    emit cambiado();
}

void GraficaParametro::_apuntarMarcador()
{
    // El objetivo del seguidor se fija aquí (al tocar, al cambiar la ventana o el tamaño), nunca al
    // pintar: Qt puede pintar en cualquier momento.
    if (!_puntoTocado)
        return;
    const QPointF exacto =
        TrazadoGrafica::aPantalla(_puntoTocado->x, _puntoTocado->y, _lienzo->areaTrazado(), vista());
    // When the appearance starts its value is 0, so the minimum of 0.01 keeps the radius from
    // being worked out from zero.
    PuntoTocadoLiquido{GraficaParametroInterno::colorLinea(),
                       PuntoTocadoLiquido::radioPara(std::max(aparicion(), 0.01)), &_marcador}
        .apuntar(exacto);
}

void GraficaParametro::_alFotograma(std::chrono::milliseconds transcurrido)
{
    // The first frame just records the time, as there is no earlier one to measure from. After
    // that the marker advances by the real interval, 0.016 s for 16 ms, and the canvas is
    // repainted if avanzar reports movement.
    if (_ultimoTick) {
        const double segundos = static_cast<double>((transcurrido - *_ultimoTick).count()) / 1000.0;
        if (_marcador.avanzar(segundos))
            _lienzo->update();
    }
    _ultimoTick = transcurrido;
}

void GraficaParametro::_actualizarCabecera()
{
    // With a description, it becomes the title and the name goes below; without one, the name is
    // the title and the second line is hidden so as not to repeat it.
    const bool conDescripcion = !_parametro.descripcion.isEmpty();
    _titulo->setText(conDescripcion ? _parametro.descripcion : _parametro.nombre);
    _subtitulo->setText(_parametro.nombre);
    _subtitulo->setVisible(conDescripcion);
    QString valor = u"—"_s;
    // A missing value shows a dash. The order is label first, then number with unit, here with up
    // to six decimals against the one decimal used on the axis.
    if (_parametro.valor) {
        if (const auto etiqueta = _parametro.etiquetaDe(_parametro.valor))
            valor = *etiqueta;
        else
            valor = textoConUnidad(*_parametro.valor, _parametro.unidad, {.maximoDecimales = 6});
    }
    _valor->setText(valor);
    // The texts change the width of the value and perhaps the number of header lines, so
    // everything has to be placed again.
    _colocar();
}

void GraficaParametro::_reconstruirRangos()
{
    const auto rangos = rangosOfrecidos();
    if (_chips.size() != rangos.size()) {
        qDeleteAll(_chips);
        _chips.clear();
        for (const RangoGrafica r : rangos)
            _chips.append(chipFiltro(
                r.etiqueta(), false, [this, r] { elegirRango(r); }, TokensGrafica::linea, {}, this));
    }
    // Chips and list are both brought up to date whichever is visible, so a change of width can
    // swap them without further work.
    for (qsizetype i = 0; i < rangos.size(); ++i)
        _chips[i]->setActivo(rangos[i] == _rango);
    _lista->update();
    _colocar();
}

int GraficaParametro::_altoRangos(int ancho) const
{
    using namespace GraficaParametroInterno;
    // At this width the list stands beside the chart and takes no height of its own. _colocar uses
    // the same limit, and both must change together.
    if (ancho >= anchoMinimoLista)
        return 0;
    const int disponible = ancho - margenIzquierdo - margenDerecho;
    int x = 0;
    int filas = _chips.isEmpty() ? 0 : 1;
    int altoFila = 0;
    // Repeats the line breaking of _colocar without placing anything. With 300 px available and
    // chips of 90, three end at 282 and the fourth goes to a second row; at 28 px high that is 2 ×
    // 28 + 6 + 12 = 74.
    for (const ChipFiltro* chip : _chips) {
        const QSize t = chip->sizeHint();
        altoFila = std::max(altoFila, t.height());
        // The x > 0 test keeps a chip wider than the whole row from leaving an empty row before
        // it.
        if (x > 0 && x + t.width() > disponible) {
            ++filas;
            x = 0;
        }
        x += t.width() + huecoChips;
    }
    return filas * altoFila + std::max(0, filas - 1) * huecoChips + separacionChips;
}

int GraficaParametro::heightForWidth(int ancho) const
{
    using namespace GraficaParametroInterno;
    // The header is as tall as the larger of its two sides: title with its optional second line,
    // or value. The final pixel of the sum is the dividing line drawn by paintEvent.
    const int cabecera = std::max(_titulo->sizeHint().height() +
                                      (_subtitulo->isVisibleTo(this) ? _subtitulo->sizeHint().height() : 0),
                                  _valor->sizeHint().height());
    return margenSuperior + cabecera + separacionCabecera + _altoRangos(ancho) + altoCuerpo + margenInferior +
           1;
}

QSize GraficaParametro::sizeHint() const
{
    return {560, heightForWidth(560)};
}

void GraficaParametro::resizeEvent(QResizeEvent*)
{
    _colocar();
}

void GraficaParametro::_colocar()
{
    using namespace GraficaParametroInterno;
    const int ancho = width();
    const int x = margenIzquierdo;
    const int util = std::max(0, ancho - margenIzquierdo - margenDerecho);
    int y = margenSuperior;

    // Cabecera: icono de 15 px y 6 px, título (y nombre debajo); valor a la derecha, 12 px aparte.
    const int anchoValor = _valor->sizeHint().width();
    const int xTitulo = x + 15 + 6;
    // The value takes the width it needs and the title gets the rest: at 560 px wide, 528 are
    // usable, and a value of 80 leaves 528 - 21 - 12 - 80 = 415. The max avoids a negative width
    // when the value fills the row.
    const int anchoTitulo = std::max(0, util - 21 - 12 - anchoValor);
    const int altoTitulo = _titulo->sizeHint().height();
    _titulo->setGeometry(xTitulo, y, anchoTitulo, altoTitulo);
    int altoCabecera = altoTitulo;
    // isVisibleTo is used because isVisible would be false for the second line until the chart
    // itself is on screen, and the first layout would come out short.
    if (_subtitulo->isVisibleTo(this)) {
        const int altoSub = _subtitulo->sizeHint().height();
        _subtitulo->setGeometry(xTitulo, y + altoTitulo, anchoTitulo, altoSub);
        altoCabecera += altoSub;
    }
    altoCabecera = std::max(altoCabecera, _valor->sizeHint().height());
    _valor->setGeometry(x + util - anchoValor, y, anchoValor, altoCabecera);
    y += altoCabecera + separacionCabecera;

    QRect cuerpo;
    const bool lista = ancho >= anchoMinimoLista;
    _lista->setVisible(lista);
    for (ChipFiltro* chip : _chips)
        chip->setVisible(!lista);
    if (lista) {
        _lista->setGeometry(x, y, anchoListaRangos, altoCuerpo);
        const int xc = x + anchoListaRangos + separacionLista;
        cuerpo = QRect(xc, y, std::max(0, x + util - xc), altoCuerpo);
    } else {
        int cx = 0;
        int cy = y;
        int altoFila = 0;
        for (ChipFiltro* chip : _chips) {
            const QSize t = chip->sizeHint();
            if (cx > 0 && cx + t.width() > util) {
                cx = 0;
                cy += altoFila + huecoChips;
            }
            chip->setGeometry(x + cx, cy, t.width(), t.height());
            altoFila = std::max(altoFila, t.height());
            cx += t.width() + huecoChips;
        }
        // The chips are already placed; the body goes down by the height that heightForWidth also
        // counts, so the two agree.
        y += _altoRangos(ancho);
        cuerpo = QRect(x, y, util, altoCuerpo);
    }
    const QSize puntos = _carga->sizeHint();
    _carga->setGeometry(cuerpo.center().x() - puntos.width() / 2, cuerpo.center().y() - puntos.height() / 2,
                        puntos.width(), puntos.height());
    // Notice, dots and chart share the same body, and _reconstruir decides which is seen. The
    // height therefore stays the same while loading.
    _vacio->setGeometry(cuerpo);
    _lienzo->setGeometry(cuerpo.left(), cuerpo.top(), cuerpo.width(), altoGrafica);
    _barra->setGeometry(cuerpo.left(), cuerpo.top() + altoGrafica + separacionBarra,
                        cuerpo.width() + Barra::sobranteDerecho, altoBarra);
    // Tells the parent layout that the preferred size may have changed, for instance with an extra
    // row of chips.
    updateGeometry();
    update();
}

void GraficaParametro::paintEvent(QPaintEvent*)
{
    using namespace GraficaParametroInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const int yIcono = margenSuperior + std::max(0, (_titulo->sizeHint().height() - 15) / 2);
    iconoGrafica.pintar(p, QRectF(margenIzquierdo, yIcono, 15, 15), 15, colorLinea());
    p.fillRect(QRectF(0, height() - 1, width(), 1), QColor::fromRgba(TokensDetalle::bordeTarjeta));
}
