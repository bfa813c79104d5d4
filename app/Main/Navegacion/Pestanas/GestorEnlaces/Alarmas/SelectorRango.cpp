/*
 * Lets the user pick a range of days in a scrolling list of months and returns it through a modal
 * dialog. ListaMesesRango paints the months and turns the mouse into taps, long-press drags and
 * wheel steps; SelectorRangoDialog holds the selection, the scroll and the drag state. Painting
 * and hit testing share the same block geometry and must change together. Selection changes go
 * through _cambiarSeleccion, which restarts the animations, updates the button and repaints.
 * mostrarSelectorRango opens the dialog and converts its result.
 */
#include "SelectorRango.h"

#include "MarcoCristal.h"

#include "Kit/Tokens.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Detalle/TokensDetalle.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Dialogos.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Temporizador.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"
#include "TokensAlarmasActividad.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWheelEvent>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace SelectorRangoInterno {

namespace T = TokensAlarmasActividad;
constexpr double diametroCirculo = 30;
// Space above and below the band within a row: a row of 38 leaves a band 22 high, which the 30 px
// end circles overlap.
constexpr double margenBanda = 8;
constexpr double radioBanda = 16;

QString tituloMes(const QDate& mes)
{
    QString t = QLocale(QLocale::Spanish, QLocale::Spain).toString(mes, u"MMMM yyyy"_s);
    // Spanish month names come in lower case, so "marzo 2025" becomes "Marzo 2025". The check
    // avoids indexing an empty string.
    if (!t.isEmpty())
        t[0] = t[0].toUpper();
    return t;
}

QString estiloBoton(QRgb fondo, QRgb texto)
{
    return u"QPushButton { background: "_s + Tokens::css(fondo) + u"; color: "_s + Tokens::css(texto) +
           u"; border: none; border-radius: 6px; padding: 12px 16px; }"_s;
}

} // namespace SelectorRangoInterno

// La lista de meses: pinta los bloques visibles desde el desplazamiento del diálogo y le pasa los
// toques y arrastres.
class ListaMesesRango : public QWidget
{
public:
    explicit ListaMesesRango(SelectorRangoDialog* dialogo) : QWidget(dialogo), _d(dialogo)
    {
        setFixedHeight(static_cast<int>(SelectorRangoDialog::altoLista));
        setMinimumWidth(280);
        // Without tracking, move events arrive only while a button is held down, which is what the
        // drag logic expects.
        setMouseTracking(false);
    }

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        _pulsado = e->position();
        _arrastrando = false;
        // The timer carries the number of its press. A first press takes 1 and its release raises
        // the counter to 2, so when that timer fires 1 no longer matches and it does nothing.
        // Without the number, a quick tap followed by another press could start a drag too early.
        Temporizador::unaVez(SelectorRangoDialog::esperaArrastre, this, [this, n = ++_pulsacion] {
            if (n != _pulsacion || !_pulsado)
                return;
            _arrastrando = true;
            _d->_iniciarArrastre(*_pulsado, width());
        });
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (_arrastrando)
            _d->_actualizarArrastre(e->position(), width());
        else if (_pulsado)
            _pulsado = e->position();
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        // Cancels the pending long-press timer, if any, before deciding whether this was a drag or
        // a tap.
        ++_pulsacion;
        if (_arrastrando) {
            _d->_terminarArrastre();
        } else if (_pulsado) {
            // A tap selects the day under the release point; titles, blanks and disabled days give
            // no day and leave the selection alone.
            if (const auto dia = _d->_diaEnPosicion(e->position(), width()))
                _d->_seleccionar(*dia);
        }
        _pulsado.reset();
        _arrastrando = false;
    }
    void wheelEvent(QWheelEvent* e) override
    {
        // One wheel notch is 120 units and moves 60 px. Turning it upwards is positive, so it is
        // subtracted to go back to earlier months; setScroll keeps the result within limits.
        _d->setScroll(_d->scroll() - e->angleDelta().y() / 120.0 * 60);
        e->accept();
    }

private:
    SelectorRangoDialog* _d;
    std::optional<QPointF> _pulsado;
    bool _arrastrando = false;
    // Grows on both press and release, which is how an old timer tells that its press is over.
    quint64 _pulsacion = 0;
};

//  ┌────────────────────────────── bloque de 260 ─┐
//  │ Marzo 2025                       (título 32) │
//  │  L    M    X    J    V    S    D             │
//  │ [ 1 ][ 2 ]…          6 filas de 38           │
//  └──────────────────────────────────────────────┘
void ListaMesesRango::paintEvent(QPaintEvent*)
{
    using namespace SelectorRangoInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double ancho = width();
    const double columna = ancho / 7;
    const QDate hoy = Reloj::actual().ahora().toLocalTime().date();
    // Skips the blocks that lie wholly above. With blocks of 260 and a scroll of 600 it starts at
    // block 2, whose top is at 520 - 600 = -80.
    const int primerBloque =
        std::max(0, static_cast<int>(std::floor(_d->_scroll / SelectorRangoDialog::altoBloque)));
    for (int b = primerBloque; b < _d->_totalMeses; ++b) {
        const double y0 = b * SelectorRangoDialog::altoBloque - _d->_scroll;
        // Blocks go downwards, so once one starts below the list the rest do too.
        if (y0 > height())
            break;
        const QDate mes = _d->_mesEnIndice(b);
        p.setFont(Tokens::fuente(14, 600));
        p.setPen(QColor::fromRgba(T::casiNegro));
        p.drawText(QRectF(6, y0, ancho - 12, SelectorRangoDialog::altoTitulo),
                   Qt::AlignVCenter | Qt::AlignLeft, tituloMes(mes));
        const int w = mes.dayOfWeek();
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 7; ++c) {
                // Qt counts Monday as 1, so the first day falls in column w - 1. March 2025 starts
                // on a Saturday (w = 6): row 0, column 5 gives 5 - 6 + 2 = 1, and row 5, column 0
                // gives 35 - 6 + 2 = 31. Values outside the month are blank cells.
                const int d = 7 * r + c - w + 2;
                if (d < 1 || d > mes.daysInMonth())
                    continue;
                const QDate dia(mes.year(), mes.month(), d);
                const QRectF celda(c * columna,
                                   y0 + SelectorRangoDialog::altoTitulo + r * SelectorRangoDialog::altoFila,
                                   columna, SelectorRangoDialog::altoFila);
                const bool extremo = _d->esExtremo(dia);
                const bool dentro = _d->estaDentro(dia);
                const bool habilitado = _d->_habilitado(dia);
                if (dentro) {
                    // The corners are rounded only at the two ends. Days in between use radius 0
                    // and fill the full cell width, so neighbouring pieces join into one strip.
                    const bool esInicio = _d->_inicio && dia == _d->_inicio->date();
                    const bool esFin = _d->_fin && dia == _d->_fin->date();
                    const QRectF banda = celda.adjusted(0, margenBanda, 0, -margenBanda);
                    QPainterPath camino;
                    const double ri = esInicio ? radioBanda : 0;
                    const double rf = esFin ? radioBanda : 0;
                    camino.moveTo(banda.left() + ri, banda.top());
                    camino.lineTo(banda.right() - rf, banda.top());
                    camino.quadTo(banda.topRight(), QPointF(banda.right(), banda.top() + rf));
                    camino.lineTo(banda.right(), banda.bottom() - rf);
                    camino.quadTo(banda.bottomRight(), QPointF(banda.right() - rf, banda.bottom()));
                    camino.lineTo(banda.left() + ri, banda.bottom());
                    camino.quadTo(banda.bottomLeft(), QPointF(banda.left(), banda.bottom() - ri));
                    camino.lineTo(banda.left(), banda.top() + ri);
                    camino.quadTo(banda.topLeft(), QPointF(banda.left() + ri, banda.top()));
                    // Fades the band in as its animation advances; it is set back to 1 afterwards
                    // because the circle, the dot and the number share this painter.
                    p.setOpacity(_d->progresoBanda());
                    p.fillPath(camino.translated(0, 1), Tokens::conAlfa(Tokens::rojoMarca, 0.18 * 0.5));
                    p.fillPath(camino, Tokens::conAlfa(Tokens::rojoMarca, 0.10));
                    p.setOpacity(1);
                }
                if (extremo) {
                    // The radius grows from 0 to 15 with the animation. Negative progress is cut
                    // to 0, as a radius below zero makes no sense; values above 1 are let through,
                    // so the curve may briefly enlarge the circle.
                    const double r = diametroCirculo / 2 * std::max(0.0, _d->progresoCirculo());
                    p.setPen(Qt::NoPen);
                    p.setBrush(Tokens::conAlfa(Tokens::rojoMarca, 0.45 * 0.4));
                    p.drawEllipse(celda.center() + QPointF(0, 2), r + 2, r + 2);
                    p.setBrush(QColor::fromRgba(Tokens::rojoMarca));
                    p.drawEllipse(celda.center(), r, r);
                } else if (dia == hoy) {
                    p.setPen(Qt::NoPen);
                    p.setBrush(QColor::fromRgba(Tokens::rojoMarca));
                    // Today's dot is drawn only when the day is not an end of the range, where the
                    // filled circle takes its place.
                    p.drawEllipse(QPointF(celda.center().x(), celda.bottom() - 5 - 2), 2, 2);
                }
                // Being disabled wins over the rest: even a day inside the range keeps the
                // disabled colour if it lies outside the permitted dates.
                QRgb color = T::diaDeshabilitado;
                if (habilitado)
                    color = extremo ? Tokens::blanco : dentro ? Tokens::rojoMarca : T::casiNegro;
                p.setFont(Tokens::fuente(13, extremo ? 700 : 500));
                p.setPen(QColor::fromRgba(color));
                p.drawText(celda, Qt::AlignCenter, QString::number(d));
            }
    }
}

SelectorRangoDialog::SelectorRangoDialog(std::optional<RangoFechas> inicial, QDateTime primera,
                                         QString titulo, QDateTime ultima, QWidget* padre)
    : QWidget(padre), _primera(primera.date()), _ultima(ultima.date()), _titulo(std::move(titulo)),
      _ticker(new TickerFotogramas(this)), _banda(new Animacion(200ms, this)),
      _circulo(new Animacion(260ms, this))
{
    using namespace SelectorRangoInterno;
    if (inicial) {
        _inicio = inicial->inicio;
        _fin = inicial->fin;
    }
    // Both the first and the last month count, hence the + 1: January 2020 to March 2025 is 5 * 12
    // + 2 + 1 = 63 blocks.
    _totalMeses = _indiceDeMes(QDate(_ultima.year(), _ultima.month(), 1)) + 1;
    _circulo->setCurva(Curva::salidaAtras());
    _circulo->setCurvaInversa(Curva::salidaAtras());
    // Both animations start finished, so a range given at opening is drawn complete and without an
    // entrance effect.
    _banda->setValor(1);
    _circulo->setValor(1);

    auto* marco = new MarcoCristal(anchoMaximo, QMargins(20, 20, 20, 12), this);
    auto* fuera = new QVBoxLayout(this);
    fuera->setContentsMargins(0, 0, 0, 0);
    fuera->addWidget(marco);
    QVBoxLayout* col = marco->columna();
    auto* t = new QLabel(_titulo, marco);
    t->setObjectName(u"tituloSelectorRango"_s);
    t->setFont(Tokens::fuente(16, 700));
    t->setStyleSheet(u"color: "_s + Tokens::css(T::casiNegro) + u";"_s);
    col->addWidget(t);
    col->addSpacing(12);
    auto* dias = new QHBoxLayout;
    // With no spacing and equal stretch each letter takes a seventh of the width, matching the
    // columns that the list paints below.
    dias->setSpacing(0);
    for (const char* letra : {"L", "M", "X", "J", "V", "S", "D"}) {
        auto* l = new QLabel(QString::fromLatin1(letra), marco);
        l->setAlignment(Qt::AlignCenter);
        l->setFont(Tokens::fuente(11, 600));
        l->setStyleSheet(u"color: "_s + Tokens::css(Tokens::textoApagado) + u";"_s);
        dias->addWidget(l, 1);
    }
    col->addLayout(dias);
    col->addSpacing(4);
    _lista = new ListaMesesRango(this);
    _lista->setParent(marco);
    col->addWidget(_lista);
    col->addSpacing(16);
    auto* botones = new QHBoxLayout;
    botones->setSpacing(8);
    botones->addStretch(1);
    auto* cancelar = new QPushButton(u"Cancelar"_s, marco);
    cancelar->setObjectName(u"cancelarRango"_s);
    cancelar->setFont(Tokens::fuente(13, 600));
    cancelar->setStyleSheet(estiloBoton(T::fondoCancelar, TokensDetalle::grisTexto));
    _aplicar = new QPushButton(u"Aplicar"_s, marco);
    _aplicar->setObjectName(u"aplicarRango"_s);
    _aplicar->setFont(Tokens::fuente(13, 600));
    _aplicar->setStyleSheet(estiloBoton(Tokens::rojoMarca, Tokens::blanco) +
                            u" QPushButton:disabled { background: "_s + Tokens::css(T::fondoDeshabilitado) +
                            u"; color: "_s + Tokens::css(T::textoDeshabilitado) + u"; }"_s);
    botones->addWidget(cancelar);
    botones->addWidget(_aplicar);
    col->addLayout(botones);
    // Closes without a value, and mostrarSelectorRango returns nullopt when it receives none.
    connect(cancelar, &QPushButton::clicked, this, [this] { Dialogos::cerrar(this); });
    connect(_aplicar, &QPushButton::clicked, this, [this] { _aplicarResultado(); });
    connect(_ticker, &TickerFotogramas::fotograma, this,
            [this](std::chrono::milliseconds t) { _tickAutoScroll(t); });
    // Progress is read while painting, so for each animation step it is enough to repaint the
    // list.
    connect(_banda, &Animacion::cambiado, _lista, qOverload<>(&QWidget::update));
    connect(_circulo, &Animacion::cambiado, _lista, qOverload<>(&QWidget::update));
    _aplicar->setEnabled(_inicio && _fin);

    // Abre en el mes de hoy, llevado dentro de [primera, ultima].
    QDate mes = Reloj::actual().ahora().toLocalTime().date();
    // Reduced to the first of the month so that the comparisons below are between months, not
    // days.
    mes = QDate(mes.year(), mes.month(), 1);
    const QDate mesUltima(_ultima.year(), _ultima.month(), 1);
    const QDate mesPrimera(_primera.year(), _primera.month(), 1);
    if (mes > mesUltima)
        mes = mesUltima;
    if (mes < mesPrimera)
        mes = mesPrimera;
    // Goes last because it needs _totalMeses for the limit and _lista for the repaint. Near the
    // last month the limit applies, so that month may not end up at the top.
    setScroll(_indiceDeMes(mes) * altoBloque);
}

SelectorRangoDialog::~SelectorRangoDialog() = default;

QSize SelectorRangoDialog::sizeHint() const
{
    // The width is fixed by the card's maximum plus its shadow margins; the height is whatever the
    // layout asks for.
    return {anchoMaximo + 2 * MarcoCristal::margenSombra, QWidget::sizeHint().height()};
}

double SelectorRangoDialog::scrollMaximo() const
{
    // If all the months fit in the list the difference is negative, and 0 leaves it without
    // scroll.
    return std::max(0.0, _totalMeses * altoBloque - altoLista);
}

void SelectorRangoDialog::setScroll(double scroll)
{
    const double nuevo = std::clamp(scroll, 0.0, scrollMaximo());
    // An unchanged position, for example when already at a limit, causes no repaint.
    if (nuevo == _scroll)
        return;
    _scroll = nuevo;
    if (_lista)
        _lista->update();
}

bool SelectorRangoDialog::desplazandoSolo() const
{
    return _ticker->activo();
}

int SelectorRangoDialog::_indiceDeMes(const QDate& dia) const
{
    // Months from that of _primera, which is 0. Dates in earlier months give a negative index, so
    // callers must bring the date within limits first.
    return (dia.year() - _primera.year()) * 12 + (dia.month() - _primera.month());
}

QDate SelectorRangoDialog::_mesEnIndice(int indice) const
{
    return QDate(_primera.year(), _primera.month(), 1).addMonths(indice);
}

bool SelectorRangoDialog::_habilitado(const QDate& dia) const
{
    return dia >= _primera && dia <= _ultima;
}

// Does the reverse of the painting. If January 2025 is the first month and the scroll is 520, the
// point (100, 80) in a list 280 wide gives y = 600 and block 2, March. Then (80 - 32) / 38 gives
// row 1 and 100 / 40 gives column 2, so the day is 7 + 2 - 6 + 2 = 5.
std::optional<QDate> SelectorRangoDialog::_diaEnPosicion(QPointF posicion, double ancho) const
{
    const double y = posicion.y() + _scroll;
    if (y < 0)
        return std::nullopt;
    const int b = static_cast<int>(std::floor(y / altoBloque));
    if (b < 0 || b >= _totalMeses)
        return std::nullopt;
    const double yb = y - altoBloque * b;
    if (yb < altoTitulo)
        return std::nullopt;
    const int r = static_cast<int>(std::floor((yb - altoTitulo) / altoFila));
    // The width is checked here because the next step divides by it.
    if (r < 0 || r >= 6 || ancho <= 0)
        return std::nullopt;
    // A pointer that leaves the list sideways during a drag counts as the first or last column, so
    // the selection keeps following it.
    const int c = std::clamp(static_cast<int>(std::floor(posicion.x() / (ancho / 7))), 0, 6);
    const QDate mes = _mesEnIndice(b);
    const int d = 7 * r + c - mes.dayOfWeek() + 2;
    if (d < 1 || d > mes.daysInMonth())
        return std::nullopt;
    const QDate dia(mes.year(), mes.month(), d);
    if (!_habilitado(dia))
        return std::nullopt;
    return dia;
}

bool SelectorRangoDialog::esExtremo(const QDate& dia) const
{
    return (_inicio && _inicio->date() == dia) || (_fin && _fin->date() == dia);
}

bool SelectorRangoDialog::estaDentro(const QDate& dia) const
{
    // A range of a single day has no band, only its circle, because the end must be later than the
    // start.
    return _inicio && _fin && _fin->date() > _inicio->date() && dia >= _inicio->date() && dia <= _fin->date();
}

double SelectorRangoDialog::progresoBanda() const
{
    return _banda->valorCurvado();
}

double SelectorRangoDialog::progresoCirculo() const
{
    return _circulo->valorCurvado();
}

void SelectorRangoDialog::_cambiarSeleccion(std::optional<QDateTime> inicio, std::optional<QDateTime> fin)
{
    // Compared before the members are overwritten. The parameters are copies, so _seleccionar can
    // pass _inicio itself without the moves below spoiling it.
    const bool extremosCambian = inicio != _inicio || fin != _fin;
    _inicio = std::move(inicio);
    _fin = std::move(fin);
    if (extremosCambian && !Movimiento::instancia().animacionesDesactivadas()) {
        // Restarts both effects from zero. If animations are turned off the values stay as they
        // are, and the new range appears at once.
        _circulo->setValor(0);
        _circulo->adelante();
        _banda->setValor(0);
        _banda->adelante();
    }
    if (_aplicar)
        _aplicar->setEnabled(_inicio && _fin);
    if (_lista)
        _lista->update();
}

void SelectorRangoDialog::_seleccionar(const QDate& dia)
{
    // Tapping 10 and then 15 gives 10 to 15; a third tap on 12 starts again from 12. Tapping the
    // same day twice gives a one-day range, as that day is not earlier than the start.
    const QDateTime d = dia.startOfDay();
    // Sin inicio, con el rango completo o con un día anterior al inicio: empieza ahí (sin fin).
    if (!_inicio || _fin || dia < _inicio->date())
        _cambiarSeleccion(d, std::nullopt);
    else
        _cambiarSeleccion(_inicio, d);
}

void SelectorRangoDialog::_iniciarArrastre(QPointF posicion, double ancho)
{
    const auto dia = _diaEnPosicion(posicion, ancho);
    // A long press off an enabled day sets no anchor, and without one later moves do not alter the
    // selection.
    if (!dia)
        return;
    _ancla = *dia;
    _cambiarSeleccion(dia->startOfDay(), dia->startOfDay());
    // Recorded straight away so that a drag begun near an edge starts scrolling without waiting
    // for the mouse to move.
    _actualizarPosicionArrastre(posicion, ancho);
}

void SelectorRangoDialog::_actualizarArrastre(QPointF posicion, double ancho)
{
    _actualizarPosicionArrastre(posicion, ancho);
    _recalcularSeleccionArrastre();
}

void SelectorRangoDialog::_actualizarPosicionArrastre(QPointF posicion, double ancho)
{
    _posicionArrastre = posicion;
    _anchoRejilla = ancho;
    const double y = posicion.y();
    // Speed grows with closeness to the edge: halfway into the zone it is half the maximum, and at
    // the edge or beyond it the full value. It is negative at the top, to go back, and zero in the
    // middle.
    if (y < zonaBorde)
        _velocidad = -velocidadMaxima * std::min(1.0, (zonaBorde - y) / zonaBorde);
    else if (y > altoLista - zonaBorde)
        _velocidad = velocidadMaxima * std::min(1.0, (y - (altoLista - zonaBorde)) / zonaBorde);
    else
        _velocidad = 0;
    if (_velocidad != 0 && !_ticker->activo()) {
        _ticker->iniciar();
    } else if (_velocidad == 0 && _ticker->activo()) {
        _ticker->detener();
        // Forgets the last instant so that the next run does not take the time spent stopped as
        // one large step.
        _ultimoTick.reset();
    }
}

void SelectorRangoDialog::_terminarArrastre()
{
    // Clears the drag but not the selection, which stays as the last move left it.
    _ancla.reset();
    _posicionArrastre.reset();
    _velocidad = 0;
    _ultimoTick.reset();
    _ticker->detener();
}

void SelectorRangoDialog::_recalcularSeleccionArrastre()
{
    if (!_ancla || !_posicionArrastre)
        return;
    const auto dia = _diaEnPosicion(*_posicionArrastre, _anchoRejilla);
    // Over a title, a blank or a disabled day the last valid range is kept, so it does not flicker
    // as the pointer crosses them.
    if (!dia)
        return;
    // Sorting allows dragging backwards: with the anchor on 10 and the pointer on 5, the range is
    // 5 to 10.
    const QDate a = std::min(*_ancla, *dia);
    const QDate b = std::max(*_ancla, *dia);
    // Many moves stay within one day; leaving here stops them from restarting the animations again
    // and again.
    if (_inicio && _fin && _inicio->date() == a && _fin->date() == b)
        return;
    _cambiarSeleccion(a.startOfDay(), b.startOfDay());
}

void SelectorRangoDialog::_tickAutoScroll(std::chrono::milliseconds transcurrido)
{
    // The first tick only notes the time, as there is no earlier one to subtract. After that, 16
    // ms at 500 px per second move the list 8 px, so the pace does not depend on the frame rate.
    if (_ultimoTick && _velocidad != 0) {
        const double segundos = static_cast<double>((transcurrido - *_ultimoTick).count()) / 1000.0;
        const double nuevo = std::clamp(_scroll + segundos * _velocidad, 0.0, scrollMaximo());
        if (nuevo != _scroll) {
            setScroll(nuevo);
            // The pointer may be still while the months pass beneath it, so no move event arrives
            // and the range has to be recalculated here.
            _recalcularSeleccionArrastre();
        }
    }
    _ultimoTick = transcurrido;
}

void SelectorRangoDialog::_aplicarResultado()
{
    if (!_inicio || !_fin)
        return;
    // Start first and end second: mostrarSelectorRango reads the pair back by position.
    Dialogos::cerrar(this, QVariant::fromValue(QVariantList{*_inicio, *_fin}));
}

QCoro::Task<std::optional<RangoFechas>> mostrarSelectorRango(QWidget* contexto,
                                                             std::optional<RangoFechas> inicial,
                                                             QDateTime primera, QString titulo,
                                                             QDateTime ultima)
{
    // The limits are reduced to the start of their day, because the dialog works with whole days.
    auto* dialogo = new SelectorRangoDialog(std::move(inicial), QDateTime(primera.date().startOfDay()),
                                            std::move(titulo), QDateTime(ultima.date().startOfDay()));
    OpcionesModal opciones;
    opciones.colorBarrera = Tokens::conAlfa(Tokens::negro, 0.28);
    opciones.sigmaDesenfoque = 24;
    opciones.cerrarAlPulsarFuera = true;
    opciones.etiquetaBarrera = u"Cerrar"_s;
    opciones.transicion = Transicion::fundidoEscala(220ms, 0.94);
    const auto valor = co_await Dialogos::mostrar(contexto, dialogo, opciones);
    if (!valor)
        co_return std::nullopt;
    const QVariantList l = valor->toList();
    // Takes only the two-element list that _aplicarResultado sends; any other value counts as
    // closing without a choice.
    if (l.size() != 2)
        co_return std::nullopt;
    co_return RangoFechas{l[0].toDateTime(), l[1].toDateTime()};
}
