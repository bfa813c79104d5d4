/*
 * Turns the sample series of one slave into axis ranges and screen points, and draws them as a
 * live chart with a legend and a panel for adding an address by hand. GraficaEnVivo::fijar is the
 * entry for data: it stores the new Entrada, hands the series to the line area, rebuilds or
 * refreshes the legend chips and repaints the panel state. Drawing and pointer hits both go
 * through the functions of GeometriaGrafica with the same ranges, so what is touched matches what
 * is seen. User actions leave through the onQuitar and onAgregarDireccion callbacks; the widgets
 * do not change the series themselves.
 */
#include "GraficaEnVivo.h"

#include "InterpretacionModbus.h"
#include "TokensGraficaModbus.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Controles/Grafica/PuntoTocadoLiquido.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QTextDocument>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono;

// --- Geometría ---

namespace GeometriaGrafica {

// Every series must carry a non-null sample list, though the list may be empty. Values 10 and 20
// give a margin of 1.2 and the range 8.8 to 21.2; a flat line at 5 gets 4.5 to 5.5. That minimum
// margin keeps the range from having zero height, which aPantalla divides by.
std::optional<Rango> rangoVertical(const std::vector<SerieGraficaVivo>& series)
{
    std::optional<Rango> r;
    for (const SerieGraficaVivo& s : series) {
        for (const MuestraGraficaVivo& m : *s.muestras) {
            if (!r)
                r = Rango{m.valor, m.valor};
            r->min = std::min(r->min, m.valor);
            r->max = std::max(r->max, m.valor);
        }
    }
    if (!r)
        return r;
    const double margen = std::max(0.12 * (r->max - r->min), 0.5);
    return Rango{r->min - margen, r->max + margen};
}

// Reads just the first and last sample of each series, so it depends on samples being stored in
// ascending time order.
std::optional<Rango> rangoHorizontal(const std::vector<SerieGraficaVivo>& series)
{
    std::optional<Rango> r;
    for (const SerieGraficaVivo& s : series) {
        if (s.muestras->empty())
            continue;
        const double a = s.muestras->front().t;
        const double b = s.muestras->back().t;
        if (!r)
            r = Rango{a, b};
        r->min = std::min(r->min, a);
        r->max = std::max(r->max, b);
    }
    // A zero-width range would make aPantalla divide by zero; a single instant at t = 7 becomes
    // 6.5 to 7.5 and is drawn in the middle.
    if (r && r->max <= r->min)
        r = Rango{r->min - 0.5, r->min + 0.5};
    return r;
}

// Both ranges need max greater than min. The vertical axis is flipped because screen y grows
// downwards: value 15 in a range of 10 to 20, on an area from y = 8 to y = 152, lands at 80.
// Values outside the range are not clamped and fall outside the area.
QPointF aPantalla(double t, double valor, const Rango& x, const Rango& y, const QRectF& area)
{
    const double fx = (t - x.min) / (x.max - x.min);
    const double fy = (valor - y.min) / (y.max - y.min);
    return {area.left() + fx * area.width(), area.bottom() - fy * area.height()};
}

// Scans every sample of every series and measures in pixels, not in data units. The indices
// returned refer to the vectors passed in, so they must be checked again once the data changes.
std::optional<Toque> masCercano(const std::vector<SerieGraficaVivo>& series, const Rango& x, const Rango& y,
                                const QRectF& area, QPointF puntero, double radio)
{
    std::optional<Toque> mejor;
    double mejorDistancia = radio;
    for (int i = 0; i < int(series.size()); ++i) {
        const MuestrasGraficaVivo& muestras = *series[std::size_t(i)].muestras;
        for (int j = 0; j < int(muestras.size()); ++j) {
            const MuestraGraficaVivo& m = muestras[std::size_t(j)];
            const QPointF p = aPantalla(m.t, m.valor, x, y, area);
            const double d = std::hypot(p.x() - puntero.x(), p.y() - puntero.y());
            // The comparison includes equality, so a point exactly at the radius counts, and on a
            // tie the later series wins, which is the one painted on top.
            if (d <= mejorDistancia) {
                mejorDistancia = d;
                mejor = Toque{i, j, p};
            }
        }
    }
    return mejor;
}

int filasLeyenda(int numeroSeries)
{
    // Rounds up the chips plus the add cell to rows of four: 0 to 3 series give 1 row, and 4
    // series already need a second one.
    return (numeroSeries + 1 + 3) / 4;
}

QString etiquetaSerie(const SerieGraficaVivo& serie)
{
    return serie.etiqueta ? *serie.etiqueta : u"#"_s + QString::number(serie.clave.direccion);
}

double radioPuntoTocado(double aparicion)
{
    return std::min(5.5, 3.2 * std::min(1.25, Curva::salidaAtras()(std::clamp(aparicion, 0.0, 1.0))));
}

} // namespace GeometriaGrafica

using namespace GeometriaGrafica;

namespace {

// Un botón de icono pintado: su color de icono y de fondo, su ayuda y su acción.
class BotonIconoGrafica : public QWidget
{
public:
    BotonIconoGrafica(IconoMaterial icono, double lado, QWidget* padre) : QWidget(padre), _icono(icono)
    {
        setFixedSize(int(lado), int(lado));
        setCursor(Qt::PointingHandCursor);
    }
    // The active flag does more than change the cursor: mouseReleaseEvent reads it and ignores
    // clicks while it is false.
    void fijar(QRgb icono, QRgb fondo, bool activo)
    {
        _color = icono;
        _fondo = fondo;
        _activo = activo;
        setCursor(activo ? Qt::PointingHandCursor : Qt::ArrowCursor);
        update();
    }
    // May be left empty; the click handler checks it before calling.
    std::function<void()> alPulsar;
    bool activo() const { return _activo; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // A fully transparent background means no plate is drawn, as with the confirm button,
        // which passes 0.
        if (qAlpha(_fondo) != 0) {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(_fondo));
            p.drawRoundedRect(QRectF(rect()), 7, 7);
        }
        _icono.pintar(p, QRectF(rect()), height() * 0.62, QColor::fromRgba(_color));
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Qt keeps sending mouse events to the widget that was pressed, so the position check lets
        // the user cancel by dragging off the button before releasing.
        if (e->button() == Qt::LeftButton && _activo && rect().contains(e->position().toPoint()) && alPulsar)
            alPulsar();
    }

private:
    IconoMaterial _icono;
    QRgb _color = TokensGraficaModbus::gris;
    QRgb _fondo = 0;
    bool _activo = true;
};

QString textoValor(double v)
{
    return Modbus::_formatearNumero(v);
}

} // namespace

// --- Chip ---

ChipSerieGrafica::ChipSerieGrafica(QWidget* padre)
    : QWidget(padre), _aparicion(new Animacion(milliseconds(260), this))
{
    setMinimumWidth(60);
    setFixedHeight(30);
    _aparicion->setCurva(Curva::salidaAtras());
    // The animation only triggers repaints; paintEvent reads its current value to set the scale
    // and opacity.
    connect(_aparicion, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    // Runs once, at construction. A chip that is reused with new data therefore does not grow in
    // again.
    _aparicion->adelante();
}

// Called at each data update as well as on creation, so it replaces both the series and the
// callback without touching the animation.
void ChipSerieGrafica::fijar(const SerieGraficaVivo& serie, std::function<void()> onQuitar)
{
    _serie = serie;
    _onQuitar = std::move(onQuitar);
    setToolTip(etiquetaSerie(serie));
    update();
}

QString ChipSerieGrafica::textoValor() const
{
    // A null sample list is accepted here, unlike in the geometry functions, and reads the same as
    // an empty one.
    if (!_serie.muestras || _serie.muestras->empty())
        return u"—"_s;
    // The leading :: selects the free function above; without it the name would resolve to this
    // member, which takes no argument.
    return ::textoValor(_serie.muestras->back().valor);
}

// Used for painting the cross and for the click test, so both move together. In a 30 px high chip
// the 18 px square starts at y = 6 and ends 4 px from the right edge.
QRectF ChipSerieGrafica::rectCerrar() const
{
    return QRectF(width() - 22, (height() - 18) / 2.0, 18, 18);
}

void ChipSerieGrafica::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double v = _aparicion->valorCurvado();
    // The ease-out-back curve goes past 1 before settling. Opacity has to be clamped, while the
    // scale below keeps the overshoot and gives the small bounce.
    p.setOpacity(std::clamp(v, 0.0, 1.0));
    const QPointF centro = QRectF(rect()).center();
    // Moving the centre to the origin, scaling and moving back makes the chip grow from its middle
    // instead of its top left corner.
    p.translate(centro);
    p.scale(std::max(v, 0.0), std::max(v, 0.0));
    p.translate(-centro);
    const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor::fromRgba(Tokens::bordeClaro), 1));
    p.setBrush(QColor::fromRgba(Tokens::blanco));
    p.drawRoundedRect(caja, 9, 9);
    p.setPen(Qt::NoPen);
    p.setBrush(_serie.color);
    p.drawRoundedRect(QRectF(8, height() / 2.0 - 4, 8, 8), 2, 2);
    // 22 px on the left hold the colour square and 22 on the right the cross. At the 96 px hint 52
    // remain: the value takes 26 at most, and the label gets at least 22 after the 4 px gap.
    const double ancho = width() - 22 - 22;
    const QString valor = textoValor();
    p.setFont(Tokens::fuente(11.5, 700));
    const QFontMetricsF mv(p.font());
    const double anchoValor = std::min(mv.horizontalAdvance(valor) + 2, ancho * 0.5);
    p.setFont(Tokens::fuente(11.5));
    const QFontMetricsF me(p.font());
    const double anchoEtiqueta = std::max(0.0, ancho - anchoValor - 4);
    p.setPen(QColor::fromRgba(Tokens::textoFuerte));
    p.drawText(QRectF(22, 0, anchoEtiqueta, height()), Qt::AlignLeft | Qt::AlignVCenter,
               me.elidedText(etiquetaSerie(_serie), Qt::ElideRight, anchoEtiqueta));
    p.setFont(Tokens::fuente(11.5, 700));
    p.drawText(QRectF(22 + anchoEtiqueta + 4, 0, anchoValor, height()), Qt::AlignLeft | Qt::AlignVCenter,
               mv.elidedText(valor, Qt::ElideRight, anchoValor));
    TokensGraficaModbus::cruz.pintar(p, rectCerrar(), 14, QColor::fromRgba(TokensGraficaModbus::gris));
}

void ChipSerieGrafica::mouseReleaseEvent(QMouseEvent* evento)
{
    // The hit area is 3 px larger on each side than the drawn cross, 24 px square, to make it
    // easier to hit.
    if (evento->button() == Qt::LeftButton &&
        rectCerrar().adjusted(-3, -3, 3, 3).contains(evento->position()) && _onQuitar)
        _onQuitar();
}

// --- Área de líneas ---

AreaGraficaEnVivo::AreaGraficaEnVivo(QWidget* padre)
    : QWidget(padre), _cambio(new Animacion(milliseconds(200), this)),
      _pop(new Animacion(milliseconds(260), this))
{
    setFixedHeight(160);
    // Without tracking, Qt delivers move events only while a button is held, and hovering would
    // not show the touched point.
    setMouseTracking(true);
    // Both animations stay linear because the easing, where there is one, is applied later:
    // rangoDibujado blends in proportion and radioPuntoTocado curves the pop itself.
    _cambio->setCurva(Curva::lineal());
    _pop->setCurva(Curva::lineal());
    connect(_cambio, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_pop, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

// Leaves the label band on the left and 8 px on the other sides: a widget of 400 by 160 gives 350
// by 144. The width never drops below 1.
QRectF AreaGraficaEnVivo::areaLineas() const
{
    return QRectF(bandaEtiquetas, 8, std::max(1.0, width() - bandaEtiquetas - 8), height() - 16);
}

std::optional<Rango> AreaGraficaEnVivo::rangoDibujado() const
{
    // Without a start range, a target or a running animation there is nothing to blend, so the
    // target is returned as it is, and it may be empty.
    if (!_rangoHasta || !_rangoDesde || !_cambio->animando())
        return _rangoHasta;
    // Halfway from 0..10 to 0..20 this yields 0..15.
    const double k = _cambio->valor();
    return Rango{_rangoDesde->min + (_rangoHasta->min - _rangoDesde->min) * k,
                 _rangoDesde->max + (_rangoHasta->max - _rangoDesde->max) * k};
}

void AreaGraficaEnVivo::fijar(const std::vector<SerieGraficaVivo>& series)
{
    _series = series;
    const std::optional<Rango> nuevo = rangoVertical(_series);
    // An unchanged range leaves any running animation alone, so frequent updates do not restart
    // it.
    if (nuevo != _rangoHasta) {
        // This must run before the target is overwritten, since rangoDibujado reads it. Starting
        // from the range on screen means a change in mid-animation continues without a jump.
        _rangoDesde = rangoDibujado();
        _rangoHasta = nuevo;
        // The first samples have no earlier range, so they appear at their scale at once.
        if (_rangoDesde && _rangoHasta)
            _cambio->adelante(0.0);
    }
    // A touch is tied to the key of its series; when that series is gone both the key and the
    // indices are dropped.
    if (_tocada && std::none_of(_series.begin(), _series.end(),
                                [&](const SerieGraficaVivo& s) { return s.clave == *_tocada; })) {
        _tocada.reset();
        _toque.reset();
    }
    update();
}

// Uses the range being drawn, not the final one, so hits stay right while the vertical axis is
// still moving.
void AreaGraficaEnVivo::alTocar(QPointF puntero)
{
    const std::optional<Rango> y = rangoDibujado();
    const std::optional<Rango> x = rangoHorizontal(_series);
    _toque = x && y ? masCercano(_series, *x, *y, areaLineas(), puntero, radioToque) : std::nullopt;
    if (!_toque) {
        _tocada.reset();
        update();
        return;
    }
    const ClaveSerieGrafica clave = _series[std::size_t(_toque->serie)].clave;
    // The pop restarts only on reaching another series; sliding along the same line moves the
    // point at full size.
    if (_tocada != clave) {
        _tocada = clave;
        _pop->adelante(0.0);
    }
    update();
}

void AreaGraficaEnVivo::mouseMoveEvent(QMouseEvent* evento)
{
    alTocar(evento->position());
}

void AreaGraficaEnVivo::mousePressEvent(QMouseEvent* evento)
{
    alTocar(evento->position());
}

void AreaGraficaEnVivo::leaveEvent(QEvent*)
{
    _tocada.reset();
    _toque.reset();
    update();
}

void AreaGraficaEnVivo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    pintar(p);
}

void AreaGraficaEnVivo::pintar(QPainter& p)
{
    const std::optional<Rango> y = rangoDibujado();
    const std::optional<Rango> x = rangoHorizontal(_series);
    if (!x || !y)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF area = areaLineas();
    // Rejilla horizontal y etiquetas del eje izquierdo: cinco marcas.
    p.setFont(Tokens::fuente(10));
    // Marks go from the bottom up in quarters of the drawn range: 0 to 10 gives 0, 2.5, 5, 7.5 and
    // 10.
    for (int i = 0; i <= 4; ++i) {
        const double valor = y->min + (y->max - y->min) * i / 4.0;
        const double yy = area.bottom() - area.height() * i / 4.0;
        p.setPen(QPen(QColor::fromRgba(TokensGraficaModbus::rejilla), 1));
        p.drawLine(QPointF(area.left(), yy), QPointF(area.right(), yy));
        p.setPen(QColor::fromRgba(Tokens::textoTenue));
        p.drawText(QRectF(0, yy - 8, bandaEtiquetas - 6, 16), Qt::AlignRight | Qt::AlignVCenter,
                   Modbus::_formatearNumero(valor));
    }
    p.save();
    // While the range animates, samples can fall outside it, and the clip keeps them off the
    // labels. The 3 px of slack stop the 2 px stroke from being cut at the edges.
    p.setClipRect(area.adjusted(-3, -3, 3, 3));
    for (const SerieGraficaVivo& s : _series) {
        if (s.muestras->empty())
            continue;
        QPolygonF linea;
        linea.reserve(qsizetype(s.muestras->size()));
        for (const MuestraGraficaVivo& m : *s.muestras)
            linea.append(aPantalla(m.t, m.valor, *x, *y, area));
        // The line is closed by dropping from its last point to the bottom edge and returning
        // below the first one.
        QPainterPath relleno;
        relleno.addPolygon(linea);
        relleno.lineTo(linea.last().x(), area.bottom());
        relleno.lineTo(linea.first().x(), area.bottom());
        relleno.closeSubpath();
        // The gradient spans the whole area rather than each line, so the tint at a given height
        // is equally strong for all series.
        QLinearGradient degradado(0, area.top(), 0, area.bottom());
        QColor arriba = s.color;
        arriba.setAlphaF(0.18f);
        QColor abajo = s.color;
        abajo.setAlphaF(0);
        degradado.setColorAt(0, arriba);
        degradado.setColorAt(1, abajo);
        // El relleno, sin suavizado: su borde de arriba lo tapa la línea, y el degradado suavizado sobre un
        // polígono de 150 lados es casi todo el coste del pintado.
        p.setRenderHint(QPainter::Antialiasing, false);
        p.setPen(Qt::NoPen);
        p.fillPath(relleno, degradado);
        p.setRenderHint(QPainter::Antialiasing, true);
        // Uniones en bisel: las redondeadas calculan un arco por vértice (la mitad del coste del trazo).
        p.setPen(QPen(s.color, 2, Qt::SolidLine, Qt::FlatCap, Qt::BevelJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPolyline(linea);
    }
    p.restore();
    // The indices were taken at an earlier pointer event and the data may have shrunk since, so
    // both are checked. The point is then worked out again from the sample, as the stored one may
    // belong to an older range.
    if (!_toque || _toque->serie >= int(_series.size()))
        return;
    const SerieGraficaVivo& s = _series[std::size_t(_toque->serie)];
    if (_toque->muestra >= int(s.muestras->size()))
        return;
    const MuestraGraficaVivo& m = (*s.muestras)[std::size_t(_toque->muestra)];
    const QPointF punto = aPantalla(m.t, m.valor, *x, *y, area);
    PuntoTocadoLiquido{s.color, radioPuntoTocado(_pop->valor()), nullptr}.pintar(p, punto);
    // Globo blanco de 120 px como mucho, alineado a la izquierda, sobre el punto.
    QTextDocument texto;
    texto.setDefaultFont(Tokens::fuente(11));
    texto.setDocumentMargin(0);
    // The label goes into HTML, so it is escaped; otherwise a "<" in it would be read as markup.
    texto.setHtml(etiquetaSerie(s).toHtmlEscaped() + u"&nbsp;&nbsp;<b>"_s +
                  Modbus::_formatearNumero(m.valor) + u"</b><br><span style=\"color:"_s +
                  QColor::fromRgba(TokensGraficaModbus::textoTenue).name() + u"; font-size:9px\">"_s +
                  m.hora.toString(u"HH:mm:ss"_s) + u"</span>"_s);
    // Wrapping is switched off first so that idealWidth measures the natural width, which is then
    // capped at 104 px, the 120 of the bubble less 16 of padding.
    texto.setTextWidth(-1);
    texto.setTextWidth(std::min(texto.idealWidth(), 120.0 - 16));
    const QSizeF tam(texto.size().width() + 16, texto.size().height() + 10);
    QPointF origen(punto.x() - tam.width() / 2, punto.y() - tam.height() - 10);
    // If it does not fit above the point, the bubble goes below it.
    if (origen.y() < 0)
        origen.setY(punto.y() + 10);
    // The inner max keeps the upper bound from falling below 0 when the bubble is wider than the
    // widget, since std::clamp needs ordered bounds.
    origen.setX(std::clamp(origen.x(), 0.0, std::max(0.0, width() - tam.width())));
    p.setPen(QPen(QColor::fromRgba(Tokens::bordeClaro), 1));
    p.setBrush(QColor::fromRgba(Tokens::blanco));
    p.drawRoundedRect(QRectF(origen, tam), 8, 8);
    // Half of the padding on each axis. The painter stays shifted afterwards, so anything drawn
    // later in widget coordinates needs a save and restore around this.
    p.translate(origen + QPointF(8, 5));
    texto.drawContents(&p);
}

// --- La vista ---

GraficaEnVivo::GraficaEnVivo(QWidget* padre)
    : QWidget(padre), _area(new AreaGraficaEnVivo(this)), _espera(new QLabel(this)),
      _leyenda(new QWidget(this)), _panel(new QWidget(this)),
      _altoPanel(new Animacion(milliseconds(220), this)), _campo(new QLineEdit(_panel)),
      _estado(new QLabel(_panel)), _nota(new QLabel(this))
{
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(8);
    columna->addWidget(_area);
    _espera->setText(u"Esperando las primeras lecturas… activa \"Vivo\" en la ventana de mapeado."_s);
    _espera->setAlignment(Qt::AlignCenter);
    _espera->setWordWrap(true);
    _espera->setFont(Tokens::fuente(12));
    _espera->setStyleSheet(u"color: "_s + QColor::fromRgba(TokensGraficaModbus::textoTenue).name() + u";"_s);
    // Same height as the line area it alternates with, so the layout does not jump when the first
    // samples arrive.
    _espera->setFixedHeight(160);
    columna->addWidget(_espera);

    columna->addWidget(_leyenda);
    auto* celda = new BotonIconoGrafica(TokensGraficaModbus::mas, 30, _leyenda);
    // Undoes the fixed width set by the button's constructor, so that colocarLeyenda can stretch
    // the cell.
    celda->setMinimumWidth(30);
    celda->setMaximumWidth(QWIDGETSIZE_MAX);
    celda->setObjectName(u"grafica-agregar"_s);
    celda->alPulsar = [this] { alternarPanel(); };
    _celdaAgregar = celda;

    // El panel de la dirección a mano: los cuatro tipos, el campo y la confirmación; debajo, el estado.
    auto* panelColumna = new QVBoxLayout(_panel);
    panelColumna->setContentsMargins(0, 0, 0, 0);
    panelColumna->setSpacing(4);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(4);
    const std::pair<int, std::pair<IconoMaterial, QString>> tipos[] = {
        {1, {TokensGraficaModbus::interruptor, u"Coils"_s}},
        {2, {TokensGraficaModbus::sensor, u"Entradas discretas"_s}},
        {3, {TokensGraficaModbus::notaLapiz, u"Holding registers"_s}},
        {4, {TokensGraficaModbus::ojo, u"Input registers"_s}}};
    for (const auto& [tipo, datos] : tipos) {
        auto* boton = new BotonIconoGrafica(datos.first, 30, _panel);
        boton->setToolTip(datos.second);
        boton->setObjectName(u"grafica-tipo-"_s + QString::number(tipo));
        boton->alPulsar = [this, tipo = tipo] { fijarTipoManual(tipo); };
        _botonesTipo[tipo] = boton;
        fila->addWidget(boton);
    }
    _campo->setPlaceholderText(u"Dirección"_s);
    _campo->setObjectName(u"grafica-direccion"_s);
    // Just a hint for on-screen keyboards; other text can still be typed, and
    // confirmarDireccionManual does the checking.
    _campo->setInputMethodHints(Qt::ImhDigitsOnly);
    _campo->setFixedHeight(30);
    _campo->setFont(Tokens::fuente(12));
    _campo->setStyleSheet(
        u"QLineEdit { border: 1px solid %1; border-radius: 7px; padding: 0 8px; background: %2; } "
        "QLineEdit:focus { border: 1px solid %3; }"_s.arg(
            QColor::fromRgba(TokensGraficaModbus::bordeCampo).name(), QColor::fromRgba(Tokens::blanco).name(),
            QColor::fromRgba(TokensGraficaModbus::rojo).name()));
    connect(_campo, &QLineEdit::returnPressed, this, &GraficaEnVivo::confirmarDireccionManual);
    fila->addWidget(_campo, 1);
    auto* confirmar = new BotonIconoGrafica(TokensGraficaModbus::confirmar, 30, _panel);
    confirmar->setObjectName(u"grafica-confirmar"_s);
    confirmar->alPulsar = [this] { confirmarDireccionManual(); };
    _confirmar = confirmar;
    fila->addWidget(confirmar);
    panelColumna->addLayout(fila);
    _estado->setFont(Tokens::fuente(11));
    _estado->setWordWrap(true);
    panelColumna->addWidget(_estado);
    columna->addWidget(_panel);
    // The closed panel stays in the layout with no height; the animation opens it by raising this
    // limit.
    _panel->setMaximumHeight(0);
    _altoPanel->setCurva(Curva::salidaCubica());
    connect(_altoPanel, &Animacion::cambiado, this, [this] {
        _panel->setMaximumHeight(int(std::round(_altoPanel->valorCurvado() * _panel->sizeHint().height())));
        if (alCambiarAlto)
            alCambiarAlto();
    });

    _nota->setText(
        u"Todas las series comparten el mismo eje: mezclar valores de magnitud muy distinta (p. ej. "
        "un coil 0/1 con una temperatura) puede aplanar alguna línea."_s);
    _nota->setWordWrap(true);
    _nota->setFont(Tokens::fuente(11));
    _nota->setStyleSheet(u"color: "_s + QColor::fromRgba(TokensGraficaModbus::textoTenue).name() + u";"_s);
    columna->addWidget(_nota);
    // Has to come last: it reaches actualizarPanel, which uses the buttons and labels created
    // above, and it lays out the legend with only the add cell.
    fijar({});
}

GraficaEnVivo::~GraficaEnVivo() = default;

void GraficaEnVivo::fijar(Entrada entrada)
{
    _entrada = std::move(entrada);
    const bool conMuestras = std::any_of(_entrada.series.begin(), _entrada.series.end(),
                                         [](const SerieGraficaVivo& s) { return !s.muestras->empty(); });
    _area->fijar(_entrada.series);
    _area->setVisible(conMuestras);
    _espera->setVisible(!conMuestras);
    _nota->setVisible(_entrada.series.size() >= 2);
    // Con las mismas series solo cambian sus datos: la leyenda se rehace cuando cambian las claves.
    std::vector<ClaveSerieGrafica> claves;
    for (const SerieGraficaVivo& s : _entrada.series)
        claves.push_back(s.clave);
    // Order counts in the comparison, so reordered series also rebuild the legend. The check for
    // no chips covers the call from the constructor, where both key lists are empty and yet the
    // add cell must be placed.
    if (claves != _clavesLeyenda || _chips.empty()) {
        _clavesLeyenda = std::move(claves);
        reconstruirLeyenda();
    } else {
        for (const SerieGraficaVivo& s : _entrada.series) {
            if (const auto it = _chips.find(s.clave); it != _chips.end() && it->second) {
                const ClaveSerieGrafica clave = s.clave;
                // The key is captured by value because s refers to _entrada, which the next call
                // replaces. onQuitar is looked up at click time, so it may be assigned after this
                // call.
                it->second->fijar(s, [this, clave] {
                    if (onQuitar)
                        onQuitar(clave);
                });
            }
        }
    }
    actualizarPanel();
}

QString GraficaEnVivo::textoEspera() const
{
    // isVisibleTo answers whether the label would show if this widget were shown, so the result
    // holds before the window is opened.
    return _espera->isVisibleTo(this) ? _espera->text() : QString();
}

bool GraficaEnVivo::conNota() const
{
    return _nota->isVisibleTo(this);
}

int GraficaEnVivo::filasLeyenda() const
{
    return _filas;
}

// Follows the order of the series, not the key order of the map.
std::vector<ChipSerieGrafica*> GraficaEnVivo::chips() const
{
    std::vector<ChipSerieGrafica*> lista;
    for (const SerieGraficaVivo& s : _entrada.series) {
        const auto it = _chips.find(s.clave);
        if (it != _chips.end() && it->second)
            lista.push_back(it->second);
    }
    return lista;
}

// Chips whose key survives are kept, so only new series play the entrance animation. Cells are
// refilled in series order, with the add cell last.
void GraficaEnVivo::reconstruirLeyenda()
{
    std::map<ClaveSerieGrafica, QPointer<ChipSerieGrafica>> vivos;
    _celdas.clear();
    for (const SerieGraficaVivo& s : _entrada.series) {
        QPointer<ChipSerieGrafica> chip;
        if (const auto it = _chips.find(s.clave); it != _chips.end())
            chip = it->second;
        if (!chip)
            chip = new ChipSerieGrafica(_leyenda);
        const ClaveSerieGrafica clave = s.clave;
        chip->fijar(s, [this, clave] {
            if (onQuitar)
                onQuitar(clave);
        });
        chip->setObjectName(
            u"grafica-chip-%1-%2-%3"_s.arg(clave.tipo).arg(clave.direccion).arg(clave.mascara));
        // A child created after its parent is already on screen stays hidden until it is shown.
        chip->show();
        vivos[clave] = chip;
        _celdas.push_back(chip);
    }
    for (auto& [clave, chip] : _chips) {
        if (!vivos.contains(clave) && chip) {
            chip->hide();
            // A rebuild can start from the click handler of this very chip, through onQuitar;
            // deferring the deletion lets that handler finish first.
            chip->deleteLater();
        }
    }
    _chips = std::move(vivos);
    _celdas.push_back(_celdaAgregar);
    _filas = GeometriaGrafica::filasLeyenda(int(_entrada.series.size()));
    // Rows of 30 px with 6 px between them: two rows take 66 px.
    _leyenda->setFixedHeight(_filas * 30 + (_filas - 1) * 6);
    colocarLeyenda();
}

void GraficaEnVivo::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    colocarLeyenda();
}

void GraficaEnVivo::colocarLeyenda()
{
    // Cuatro celdas por fila; las de una fila se reparten su ancho (una última más corta las tiene más
    // anchas).
    const int ancho = std::max(1, width());
    for (int f = 0; f < _filas; ++f) {
        const int desde = f * 4;
        const int cuantas = std::min(4, int(_celdas.size()) - desde);
        if (cuantas <= 0)
            break;
        const double w = (ancho - (cuantas - 1) * 6.0) / cuantas;
        for (int c = 0; c < cuantas; ++c) {
            QWidget* celda = _celdas[std::size_t(desde) + std::size_t(c)];
            // Both edges are rounded instead of the width, so rounding errors do not add up. Four
            // cells in 400 px are 95.5 wide: the second runs from 102 to 197 and the last ends
            // exactly at 400.
            const int x = int(std::round(c * (w + 6)));
            const int x2 = int(std::round(c * (w + 6) + w));
            celda->setGeometry(x, f * 36, x2 - x, 30);
        }
    }
}

void GraficaEnVivo::alternarPanel()
{
    // The flag flips before actualizarPanel runs, which takes the colours of the add cell and the
    // height limit from it.
    _panelManual = !_panelManual;
    if (_panelManual)
        _altoPanel->adelante();
    else
        _altoPanel->atras();
    actualizarPanel();
}

void GraficaEnVivo::fijarTipoManual(int tipo)
{
    // Keeps the type within the four buttons: 0 becomes 1 and 9 becomes 4.
    _tipoManual = std::clamp(tipo, 1, 4);
    actualizarPanel();
}

QWidget* GraficaEnVivo::botonTipo(int tipo) const
{
    const auto it = _botonesTipo.find(tipo);
    return it == _botonesTipo.end() ? nullptr : it->second;
}

QString GraficaEnVivo::textoEstado() const
{
    return _panelManual ? _estado->text() : QString();
}

void GraficaEnVivo::actualizarPanel()
{
    // The members are plain QWidget pointers because the button class exists only in this source
    // file. The casts hold as long as the constructor fills them with that class.
    static_cast<BotonIconoGrafica*>(_celdaAgregar)
        ->fijar(_panelManual ? TokensGraficaModbus::rojo : TokensGraficaModbus::gris,
                _panelManual ? TokensGraficaModbus::rojoPalido : TokensGraficaModbus::grisClaro, true);
    for (const auto& [tipo, boton] : _botonesTipo) {
        const bool elegido = tipo == _tipoManual;
        static_cast<BotonIconoGrafica*>(boton)->fijar(
            elegido ? Tokens::blanco : TokensGraficaModbus::gris,
            elegido ? TokensGraficaModbus::rojo : TokensGraficaModbus::grisClaro, true);
    }
    const bool libre = !_entrada.pendiente.has_value();
    static_cast<BotonIconoGrafica*>(_confirmar)
        ->fijar(libre ? TokensGraficaModbus::verde : TokensGraficaModbus::grisInerte, 0, libre);
    // A pending probe takes precedence over an error, so an earlier failure is not shown during a
    // new attempt.
    if (_entrada.pendiente) {
        _estado->setText(u"Probando dirección "_s + QString::number(_entrada.pendiente->second) + u"…"_s);
        _estado->setStyleSheet(u"color: "_s + QColor::fromRgba(TokensGraficaModbus::textoTenue).name() +
                               u";"_s);
    } else if (_entrada.error) {
        _estado->setText(*_entrada.error);
        _estado->setStyleSheet(u"color: "_s + QColor::fromRgba(TokensGraficaModbus::rojo).name() + u";"_s);
    } else {
        _estado->clear();
    }
    // An empty label is hidden so it takes no room in the panel.
    _estado->setVisible(!_estado->text().isEmpty());
    // With the panel open and at rest the limit is lifted, so a status text that wraps to more
    // lines can make it taller. During the animation the limit belongs to the tick handler.
    if (_panelManual && !_altoPanel->animando())
        _panel->setMaximumHeight(QWIDGETSIZE_MAX);
    if (alCambiarAlto)
        alCambiarAlto();
}

void GraficaEnVivo::confirmarDireccionManual()
{
    // The inactive button already blocks clicks while a probe is pending; this also covers the
    // Enter key.
    if (_entrada.pendiente)
        return;
    bool ok = false;
    const int direccion = _campo->text().trimmed().toInt(&ok);
    // Modbus addresses are 16 bits wide. Empty or non-numeric text fails the conversion, and a
    // rejected entry stays in the field to be corrected.
    if (!ok || direccion < 0 || direccion > 65535)
        return;
    if (onAgregarDireccion)
        onAgregarDireccion(_tipoManual, direccion);
    _campo->clear();
}
