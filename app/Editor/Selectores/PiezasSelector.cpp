/*
 * Gathers the small painted widgets of the parameter selector, from buttons, pills and device
 * cards to the loading spinner, the centred message and the detail of a parameter. They share one
 * pattern: the owner hands over data and a callback, setters store the state and start animations,
 * each animation step asks for a repaint, and paintEvent draws everything from the stored state.
 * Sizes are worked out with the same margins that painting uses, so a number changed in one place
 * must be changed in the other. Two free functions complete the set, one giving the initial focus
 * and the other the text of a current value.
 */
#include "PiezasSelector.h"

#include "Diagrama/Formulas/TextoValorParametro.h"
#include "Kit/Efectos/SombraHorneada.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "TokensSelectorParametro.h"
#include "Vivo/Controles/Iconos/PintorIconoParametro.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
namespace TSP = TokensSelectorParametro;

namespace SelectorParametros {

namespace {

// Leaves the painter without a pen and with this brush; whoever draws next sets its own.
void pintarPastillaSelector(QPainter& p, const QRectF& r, const QColor& fondo)
{
    p.setPen(Qt::NoPen);
    p.setBrush(fondo);
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
}

} // namespace

IconoMaterial iconoFiltro(Filtro filtro)
{
    switch (filtro) {
    case Filtro::todos:
        return {};
    case Filtro::lecturas:
        return IconosSelector::sensor;
    case Filtro::consignas:
        return IconosSelector::ajustes;
    case Filtro::comandos:
        return IconosSelector::mano;
    case Filtro::configuracion:
        return IconosSelector::engranaje;
    case Filtro::estado:
        return IconosSelector::interruptor;
    case Filtro::alarmas:
        return IconosSelector::alarmas;
    }
    // For a value that matches no case: an empty icon, which takes up no room in the pill.
    return {};
}

// Climbs from the field to the nearest ancestor named "DialogoEditor" and makes the field its
// focus proxy, then asks for the focus itself. `campo` must not be null and must already have its
// parents, or the climb finds no dialog; the deferred focus is requested even so.
void enfocarAlAbrir(QWidget* campo)
{
    for (QWidget* w = campo->parentWidget(); w; w = w->parentWidget())
        if (w->objectName() == u"DialogoEditor"_s) {
            // A proxy that is already set is respected, so with several fields the first one to
            // register keeps the dialog's focus.
            if (!w->focusProxy())
                w->setFocusProxy(campo);
            break;
        }
    // Waits for the event loop, so the focus is requested once the code now building or showing
    // the dialog has returned. With `campo` as context the call is dropped if the field is
    // destroyed first, and the QPointer checks the same again.
    QTimer::singleShot(0, campo, [c = QPointer<QWidget>(campo)] {
        if (c)
            c->setFocus(Qt::OtherFocusReason);
    });
}

// Text of the value as last read, or nothing when there is no reading or the parameter is a
// command. Callers can therefore leave the part out altogether instead of showing an empty value.
std::optional<QString> textoValorActual(const ParametroControl& parametro,
                                        const std::optional<ParametroControl>& lectura)
{
    if (!lectura || parametro.categoria == CategoriaParametro::comando)
        return std::nullopt;
    // The value is formatted with the parameter that results from applying the reading's state,
    // not with the stored parameter alone.
    return textoValorParametro(parametro.conEstado(*lectura), lectura->valor);
}

// ─── GiradorSelector ────────────────────────────────────────────────────────────────────────────

GiradorSelector::GiradorSelector(int lado, QWidget* padre)
    : QWidget(padre), _lado(lado), _giro(new Animacion(std::chrono::milliseconds(1333), this))
{
    setFixedSize(lado, lado);
    // The animation serves only as a repaint pulse: the drawing takes its position from the clock,
    // not from the animation's value.
    connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    // With animations disabled the loop never starts, so the still drawing costs no repeated
    // repaints.
    if (!Movimiento::instancia().animacionesDesactivadas())
        _giro->repetir(false);
}

void GiradorSelector::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja = QRectF(rect()).adjusted(1, 1, -1, -1);
    // A tenth of the side, but at least 2: a side of 14 gives 2 and one of 40 gives 4.
    const double grosor = std::max(2.0, _lado / 10.0);
    // The setting is asked again on each paint, so a repaint after it changes already uses the
    // right drawing.
    if (Movimiento::instancia().animacionesDesactivadas())
        IndicadorCircular::pintarQuieto(p, caja, grosor, colorSelector(TSP::acento));
    else
        IndicadorCircular::pintar(p, caja, grosor, colorSelector(TSP::acento),
                                  static_cast<double>(Reloj::actual().monotonoMs().count()));
}

// ─── MensajeSelector ────────────────────────────────────────────────────────────────────────────

MensajeSelector::MensajeSelector(IconoMaterial icono, QString titulo, QString texto, QWidget* boton,
                                 QWidget* padre)
    : QWidget(padre), _titulo(std::move(titulo)), _texto(std::move(texto)), _boton(boton)
{
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(32, 32, 32, 32);
    capa->setSpacing(8);
    // This stretch and the equal one at the end share the spare height, which keeps the block
    // vertically centred.
    capa->addStretch(1);
    auto* dibujo = new QLabel(this);
    // The pixmap is sized in physical pixels and then told its ratio, so painting still works in
    // 44 × 44 logical units. On a screen with ratio 2 it holds 88 × 88 pixels and the icon stays
    // sharp.
    QPixmap px(static_cast<int>(44 * devicePixelRatioF()), static_cast<int>(44 * devicePixelRatioF()));
    px.setDevicePixelRatio(devicePixelRatioF());
    // A new pixmap has undefined contents; without this, whatever was in memory would show around
    // the icon.
    px.fill(Qt::transparent);
    {
        // The block ends the painter's life before the pixmap is handed to the label.
        QPainter p(&px);
        p.setRenderHint(QPainter::Antialiasing);
        icono.pintar(p, QRectF(0, 0, 44, 44), 44, colorSelector(TSP::iconoMensaje));
    }
    dibujo->setPixmap(px);
    dibujo->setAlignment(Qt::AlignCenter);
    capa->addWidget(dibujo);
    auto* t = new QLabel(_titulo, this);
    t->setFont(Tokens::fuente(15, 700));
    t->setAlignment(Qt::AlignCenter);
    t->setWordWrap(true);
    // HexArgb keeps the alpha of the colour in the style sheet; the plain name would lose it.
    t->setStyleSheet(u"color: %1;"_s.arg(colorSelector(TSP::texto).name(QColor::HexArgb)));
    capa->addWidget(t);
    auto* d = new QLabel(_texto, this);
    d->setFont(Tokens::fuente(13));
    d->setAlignment(Qt::AlignCenter);
    d->setWordWrap(true);
    d->setStyleSheet(u"color: %1;"_s.arg(colorSelector(TSP::gris).name(QColor::HexArgb)));
    capa->addWidget(d);
    if (boton) {
        capa->addSpacing(8);
        // Adding it to the layout makes the button a child of this widget, which from then on
        // destroys it. Without a button, `_boton` stays null and boton() returns null.
        capa->addWidget(boton, 0, Qt::AlignHCenter);
    }
    capa->addStretch(1);
}

// ─── Botones ────────────────────────────────────────────────────────────────────────────────────

BotonTextoSelector::BotonTextoSelector(QString texto, IconoMaterial icono, bool relleno,
                                       std::function<void()> alPulsar, QWidget* padre)
    : QAbstractButton(padre), _icono(icono), _relleno(relleno)
{
    setText(texto);
    setCursor(Qt::PointingHandCursor);
    setFont(Tokens::fuente(13, 600));
    // Connected only when there is something to call, since an empty std::function would throw on
    // the click. Without a callback the clicked signal can still be used from outside.
    if (alPulsar)
        connect(this, &QAbstractButton::clicked, this, [f = std::move(alPulsar)] { f(); });
}

QSize BotonTextoSelector::sizeHint() const
{
    // 24 for the icon (18 plus a gap of 6) and another 24 for the sides: a text 100 wide gives
    // 124, or 148 with icon.
    const int ancho = fontMetrics().horizontalAdvance(text()) + (_icono.valido() ? 24 : 0) + 24;
    // The filled button is taller; the plain one, at 30, fits inside the origin strip, which is 40
    // high.
    return {ancho, _relleno ? 38 : 30};
}

void BotonTextoSelector::enterEvent(QEnterEvent*)
{
    _encima = true;
    update();
}

void BotonTextoSelector::leaveEvent(QEvent*)
{
    _encima = false;
    update();
}

void BotonTextoSelector::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor tinta = colorSelector(TSP::acento);
    // Comes before the hover case, so a disabled plain button only turns its text and icon grey
    // and shows no background under the pointer.
    if (!isEnabled() && !_relleno) {
        tinta = colorSelector(TSP::botonApagado);
    } else if (_relleno) {
        p.setPen(Qt::NoPen);
        p.setBrush(_encima ? Tokens::mezclar(TSP::acento, Tokens::negro, 0.1) : colorSelector(TSP::acento));
        p.drawRoundedRect(r, 10, 10);
        // On the accent background the text has to change to white, because the ink was the accent
        // itself.
        tinta = colorSelector(Tokens::blanco);
    } else if (_encima) {
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(TSP::acento, TSP::alfaResaltado));
        p.drawRoundedRect(r, 8, 8);
    }
    double x = 12;
    if (_icono.valido()) {
        _icono.pintar(p, QRectF(x, 0, 18, height()), 18, tinta);
        x += 24;
    }
    p.setPen(tinta);
    p.setFont(font());
    p.drawText(QRectF(x, 0, width() - x - 10, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

BotonIconoSelector::BotonIconoSelector(IconoMaterial icono, QString ayuda, std::function<void()> alPulsar,
                                       QWidget* padre)
    : QAbstractButton(padre), _icono(icono)
{
    setToolTip(ayuda);
    // The button has no text, so the tooltip is also what a screen reader announces.
    setAccessibleName(ayuda);
    setCursor(Qt::PointingHandCursor);
    if (alPulsar)
        connect(this, &QAbstractButton::clicked, this, [f = std::move(alPulsar)] { f(); });
}

void BotonIconoSelector::enterEvent(QEnterEvent*)
{
    _encima = true;
    update();
}

void BotonIconoSelector::leaveEvent(QEvent*)
{
    _encima = false;
    update();
}

void BotonIconoSelector::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The circle hints that it can be pressed, so it is left out while disabled even if the
    // pointer is over it.
    if (_encima && isEnabled()) {
        p.setPen(Qt::NoPen);
        p.setBrush(colorSelector(TSP::filaEncima));
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    _icono.pintar(p, QRectF(rect()), 20,
                  isEnabled() ? colorSelector(Tokens::iconoAccion)
                              : colorSelector(Tokens::iconoDeshabilitado));
}

// Draws a dot 8 across around `centro`. Pen, brush and hints are restored on leaving, and the
// painter's current opacity is respected, so the dot fades along with a dimmed card.
void pintarPuntoConexion(QPainter& pintor, QPointF centro, bool enLinea)
{
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(colorSelector(enLinea ? TSP::enLinea : TSP::sinLinea));
    pintor.drawEllipse(centro, 4, 4);
    pintor.restore();
}

// ─── TarjetaEquipo ──────────────────────────────────────────────────────────────────────────────

//   ╭──────────────────────────────╮  blanca con borde de acento y sombra si es la vista;
//   │ ● Nombre del equipo      12  │  gris claro bajo el puntero; al 40 % si está atenuada
//   │   Sin conexión               │
//   ╰──────────────────────────────╯
TarjetaEquipo::TarjetaEquipo(Datos datos, std::function<void()> alPulsar, QWidget* padre)
    : QWidget(padre), _datos(std::move(datos)), _alPulsar(std::move(alPulsar)),
      _cambio(new Animacion(160ms, this)), _giro(new Animacion(std::chrono::milliseconds(1333), this))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(_cambio, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    // The animation is placed at its final value before setDatos, which then sees no change of
    // selection: a card created as selected appears so at once, without a fade.
    _cambio->setValor(_datos.seleccionada ? 1 : 0);
    setDatos(_datos);
}

// Replaces all the card's data and starts only the animations that the change calls for. It can be
// called on every refresh: an unchanged selection does not animate again.
void TarjetaEquipo::setDatos(Datos datos)
{
    const bool antes = _datos.seleccionada;
    _datos = std::move(datos);
    if (_datos.seleccionada != antes)
        _datos.seleccionada ? _cambio->adelante() : _cambio->atras();
    if (_datos.cargando && !Movimiento::instancia().animacionesDesactivadas()) {
        // A refresh in the middle of a load must not restart the turn that is already running.
        if (!_giro->animando())
            _giro->repetir(false);
    } else {
        // Also stops it when animations are disabled; paintEvent then draws the still indicator
        // while the load lasts.
        _giro->detener();
    }
    setToolTip(_datos.equipo.nombre);
    // The name may need one line or two and being offline adds a line, so the preferred height may
    // have changed.
    updateGeometry();
    update();
}

// Measures the wrapped name to decide between one and two lines. It uses the bold weight of the
// selected state whatever the selection, so selecting a card does not change its height.
int TarjetaEquipo::heightForWidth(int ancho) const
{
    const QFontMetrics fm(Tokens::fuente(13, 700));
    // 28 is where the text starts and 40 the column of the count: a card 210 wide leaves 142 for
    // the name. The minimum of 40 keeps the measurement usable on very narrow widths.
    const QRect caja = fm.boundingRect(QRect(0, 0, std::max(40, ancho - 28 - 40), 1000), Qt::TextWordWrap,
                                       _datos.equipo.nombre);
    // An empty name still takes one line and a long one stops at two; the inner maximum avoids
    // dividing by zero.
    const int lineas = std::clamp(caja.height() / std::max(1, fm.lineSpacing()), 1, 2);
    // 10 above, 10 below and 16 for "Sin conexión". With a line spacing of 17, a two-line offline
    // card measures 20 + 34 + 16 = 70.
    return 20 + lineas * fm.lineSpacing() + (_datos.equipo.enLinea ? 0 : 16);
}

QSize TarjetaEquipo::sizeHint() const
{
    return {210, heightForWidth(210)};
}

void TarjetaEquipo::enterEvent(QEnterEvent*)
{
    _encima = true;
    update();
}

void TarjetaEquipo::leaveEvent(QEvent*)
{
    _encima = false;
    update();
}

void TarjetaEquipo::mouseReleaseEvent(QMouseEvent* evento)
{
    // The click counts on release, with the left button and still over the card; dragging away
    // before letting go cancels it.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) && _alPulsar)
        _alPulsar();
}

void TarjetaEquipo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Set first, so it reaches the whole card. The layers below multiply this opacity instead of
    // replacing it.
    if (_datos.atenuada)
        p.setOpacity(TSP::alfaAtenuado);
    // Share of the selected look: 0 is a normal card, 1 the selected one, and in between the two
    // backgrounds cross over.
    const double s = _cambio->valorCurvado();
    const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
    if (s > 0) {
        p.save();
        // On a card dimmed to 0.4 and halfway through the change, this layer is painted at 0.4 ×
        // 0.5 = 0.2. The restore gives the text back its 0.4.
        p.setOpacity(p.opacity() * s);
        SombraHorneada::pintar(p, r.translated(0, 1), 12, 6, colorSelector(TSP::sombraTarjeta));
        p.setPen(QPen(colorSelector(TSP::acento), 1.2));
        p.setBrush(colorSelector(Tokens::blanco));
        p.drawRoundedRect(r, 12, 12);
        p.restore();
    }
    // The hover background fades as the selection arrives and is not drawn at all once the card is
    // fully selected.
    if (s < 1 && _encima) {
        p.save();
        p.setOpacity(p.opacity() * (1 - s));
        p.setPen(Qt::NoPen);
        p.setBrush(colorSelector(TSP::filaEncima));
        p.drawRoundedRect(r, 12, 12);
        p.restore();
    }
    // The weight changes at once with the selection, while the frame takes the length of the
    // animation.
    const QFont nombre = Tokens::fuente(13, _datos.seleccionada ? 700 : 500);
    const QFontMetrics fm(nombre);
    // Centred on the first line of the name, not on the card, so it stays beside that line when
    // the name takes two.
    pintarPuntoConexion(p, QPointF(16, 10 + fm.lineSpacing() / 2.0 + 2), _datos.equipo.enLinea);
    const double xTexto = 28;
    // The 40 taken off is the column of the count or spinner, so the name does not run beneath it.
    const double anchoTexto = width() - xTexto - 40;
    p.setFont(nombre);
    p.setPen(colorSelector(TSP::texto));
    const int lineas = std::clamp(fm.boundingRect(QRect(0, 0, static_cast<int>(anchoTexto), 1000),
                                                  Qt::TextWordWrap, _datos.equipo.nombre)
                                          .height() /
                                      std::max(1, fm.lineSpacing()),
                                  1, 2);
    // Its bottom edge places the offline notice: with one line of 17 it ends at 27 and the notice
    // starts at 28.
    const QRectF cajaNombre(xTexto, 10, anchoTexto, lineas * fm.lineSpacing());
    QString texto = _datos.equipo.nombre;
    if (lineas == 2) {
        // Dos líneas como mucho: la segunda se corta con puntos suspensivos.
        p.drawText(cajaNombre, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, texto);
    } else {
        // A name without spaces cannot wrap and may still be too wide, so here it is cut with an
        // ellipsis.
        p.drawText(cajaNombre, Qt::AlignLeft | Qt::AlignTop,
                   fm.elidedText(texto, Qt::ElideRight, static_cast<int>(anchoTexto)));
    }
    if (!_datos.equipo.enLinea) {
        p.setFont(Tokens::fuente(11.5));
        p.setPen(colorSelector(TSP::gris));
        p.drawText(QRectF(xTexto, cajaNombre.bottom() + 1, anchoTexto, 16), Qt::AlignLeft | Qt::AlignTop,
                   u"Sin conexión"_s);
    }
    // Column 30 wide with 10 free on its right, spanning the full height so that its content is
    // vertically centred.
    const QRectF derecha(width() - 40, 0, 30, height());
    // While loading, the spinner takes the place of the count, which is not shown until the load
    // ends.
    if (_datos.cargando) {
        const QRectF g(derecha.center().x() - 7, derecha.center().y() - 7, 14, 14);
        if (Movimiento::instancia().animacionesDesactivadas())
            IndicadorCircular::pintarQuieto(p, g, 2, colorSelector(TSP::acento));
        else
            IndicadorCircular::pintar(p, g, 2, colorSelector(TSP::acento),
                                      static_cast<double>(Reloj::actual().monotonoMs().count()));
    } else {
        p.setFont(Tokens::fuente(12.5, 700));
        p.setPen(_datos.seleccionada ? colorSelector(TSP::acento) : colorSelector(TSP::gris));
        p.drawText(derecha, Qt::AlignRight | Qt::AlignVCenter, QString::number(_datos.cuenta));
    }
}

// ─── ChipEquipo ─────────────────────────────────────────────────────────────────────────────────

ChipEquipo::ChipEquipo(ControlDravium equipo, int cuenta, bool elegido, std::function<void()> alPulsar,
                       QWidget* padre)
    : QWidget(padre), _equipo(std::move(equipo)), _cuenta(cuenta), _elegido(elegido),
      _alPulsar(std::move(alPulsar))
{
    setCursor(Qt::PointingHandCursor);
    // sizeHint measures with this font and paintEvent draws with it, so both agree on the width of
    // the text.
    setFont(Tokens::fuente(12.5, 500));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedHeight(32);
}

QString ChipEquipo::texto() const
{
    // Name and count in a single string, for example "Caldera · 12"; it is used for measuring as
    // well as painting.
    return _equipo.nombre + u" · "_s + QString::number(_cuenta);
}

QSize ChipEquipo::sizeHint() const
{
    // 26 before the text, where the dot goes, and 14 after it.
    return {fontMetrics().horizontalAdvance(texto()) + 40, 32};
}

void ChipEquipo::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) && _alPulsar)
        _alPulsar();
}

void ChipEquipo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(_elegido ? colorSelector(TSP::acento) : colorSelector(TSP::borde), 1));
    p.setBrush(_elegido ? Tokens::conAlfa(TSP::acento, 0.12) : colorSelector(Tokens::blanco));
    p.drawRoundedRect(r, 10, 10);
    // The dot spans from 12 to 20, which leaves 6 before the text at 26.
    pintarPuntoConexion(p, QPointF(16, height() / 2.0), _equipo.enLinea);
    p.setPen(_elegido ? colorSelector(TSP::acento) : colorSelector(TSP::texto));
    p.setFont(font());
    p.drawText(QRectF(26, 0, width() - 34, height()), Qt::AlignVCenter | Qt::AlignLeft, texto());
}

// ─── PastillaFiltro ─────────────────────────────────────────────────────────────────────────────

PastillaFiltro::PastillaFiltro(Filtro filtro, std::function<void()> alPulsar, QWidget* padre)
    : QWidget(padre), _filtro(filtro), _alPulsar(std::move(alPulsar)), _relleno(new Animacion(160ms, this)),
      _apagado(new Animacion(160ms, this))
{
    setCursor(Qt::PointingHandCursor);
    setFont(Tokens::fuente(12.5, 600));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedHeight(32);
    connect(_relleno, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_apagado, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    // Starts directly in the state that apagada() gives for count 0 and not active, so a new empty
    // pill does not flash lit and then fade.
    _apagado->setValor(apagada() ? 1 : 0);
}

// Updates count and active state together, so dimming is judged on the final pair and not on a
// half-updated one.
void PastillaFiltro::setEstado(int cuenta, bool activa)
{
    const bool estabaActiva = _activa;
    const bool estabaApagada = apagada();
    _cuenta = cuenta;
    _activa = activa;
    // The fill moves only on a real change of `activa`; a call that brings just a new count leaves
    // it alone.
    if (activa != estabaActiva)
        activa ? _relleno->adelante() : _relleno->atras();
    // Activating an empty filter lights it again, and deactivating it with count 0 dims it.
    if (apagada() != estabaApagada)
        apagada() ? _apagado->adelante() : _apagado->atras();
    // The number is part of the label: going from 9 to 10 makes the pill wider.
    updateGeometry();
    update();
}

QString PastillaFiltro::texto() const
{
    return etiquetaFiltro(_filtro) + u"  "_s + QString::number(_cuenta);
}

double PastillaFiltro::opacidad() const
{
    // Interpolates between full opacity and alfaPastillaVacia, following the animation of the
    // dimming and not the state, so the change is gradual.
    return 1.0 - (1.0 - TSP::alfaPastillaVacia) * _apagado->valorCurvado();
}

QSize PastillaFiltro::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(texto()) + 28 + (iconoFiltro(_filtro).valido() ? 22 : 0), 32};
}

void PastillaFiltro::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) && _alPulsar)
        _alPulsar();
}

void PastillaFiltro::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(opacidad());
    const double a = _relleno->valorCurvado();
    pintarPastillaSelector(p, QRectF(rect()), Tokens::mezclar(TSP::pastilla, TSP::acento, a));
    const QColor tinta = Tokens::mezclar(TSP::texto, Tokens::blanco, a);
    // The text starts at 14, or at 36 after an icon, the same amounts that sizeHint reserves.
    double x = 14;
    if (const IconoMaterial i = iconoFiltro(_filtro); i.valido()) {
        i.pintar(p, QRectF(x, 0, 16, height()), 16, tinta);
        x += 22;
    }
    p.setPen(tinta);
    p.setFont(font());
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignVCenter | Qt::AlignLeft, texto());
}

// ─── PastillaMarcarTodo ─────────────────────────────────────────────────────────────────────────

PastillaMarcarTodo::PastillaMarcarTodo(std::function<void()> alPulsar, QWidget* padre)
    : QWidget(padre), _alPulsar(std::move(alPulsar))
{
    setCursor(Qt::PointingHandCursor);
    setFont(Tokens::fuente(12.5, 600));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedHeight(32);
}

void PastillaMarcarTodo::setTodas(bool todas)
{
    // Nothing to do when the state is the same, which lets the owner call this after every change
    // of the list.
    if (todas == _todas)
        return;
    _todas = todas;
    // "Desmarcar visibles" is longer than "Marcar visibles", so without this the text could be
    // cut.
    updateGeometry();
    update();
}

QString PastillaMarcarTodo::texto() const
{
    return _todas ? u"Desmarcar visibles"_s : u"Marcar visibles"_s;
}

QSize PastillaMarcarTodo::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(texto()) + 50, 32};
}

void PastillaMarcarTodo::mouseReleaseEvent(QMouseEvent* evento)
{
    // The pill does not toggle itself; whoever receives the call decides and then reports through
    // setTodas.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) && _alPulsar)
        _alPulsar();
}

void PastillaMarcarTodo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A 1-pixel pen is drawn centred on the path; the half pixel keeps its outer half inside the
    // widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(Tokens::conAlfa(TSP::acento, 0.5), 1));
    p.setBrush(colorSelector(Tokens::blanco));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    (_todas ? IconosSelector::desmarcarTodo : IconosSelector::marcarTodo)
        .pintar(p, QRectF(12, 0, 18, height()), 18, colorSelector(TSP::acento));
    p.setPen(colorSelector(TSP::acento));
    p.setFont(font());
    p.drawText(QRectF(36, 0, width() - 36, height()), Qt::AlignVCenter | Qt::AlignLeft, texto());
}

// ─── BotonOtrasInstalaciones ────────────────────────────────────────────────────────────────────

BotonOtrasInstalaciones::BotonOtrasInstalaciones(std::function<void()> alPulsar, QWidget* padre)
    : QWidget(padre), _alPulsar(std::move(alPulsar)), _encima(new Animacion(160ms, this))
{
    setCursor(Qt::PointingHandCursor);
    setToolTip(u"Buscar parámetros en otra instalación"_s);
    setAccessibleName(u"Otras instalaciones"_s);
    setFont(Tokens::fuente(12.5, 600));
    setFixedHeight(32);
    // Without this repaint the hover animation would run without being seen.
    connect(_encima, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

QSize BotonOtrasInstalaciones::sizeHint() const
{
    // 12 of margin, 18 of icon, 6 of gap and 12 at the end add up to 48.
    return {fontMetrics().horizontalAdvance(u"Otras instalaciones"_s) + 48, 32};
}

void BotonOtrasInstalaciones::enterEvent(QEnterEvent*)
{
    _encima->adelante();
}

void BotonOtrasInstalaciones::leaveEvent(QEvent*)
{
    _encima->atras();
}

void BotonOtrasInstalaciones::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) && _alPulsar)
        _alPulsar();
}

void BotonOtrasInstalaciones::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double e = _encima->valorCurvado();
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(Tokens::mezclar(TSP::borde, TSP::acento, e), 1));
    // No fill at rest and 10 % of accent under the pointer; halfway through it is 5 %.
    p.setBrush(Tokens::conAlfa(TSP::acento, 0.10 * e));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    const QColor tinta = Tokens::mezclar(TSP::texto, TSP::acento, e);
    IconosSelector::exploraMundo.pintar(p, QRectF(12, 0, 18, height()), 18, tinta);
    p.setPen(tinta);
    p.setFont(font());
    p.drawText(QRectF(36, 0, width() - 36, height()), Qt::AlignVCenter | Qt::AlignLeft,
               u"Otras instalaciones"_s);
}

void TarjetaEquipo::mousePressEvent(QMouseEvent* evento)
{
    // Se queda con la pulsación: la suelta le llega a ella.
    evento->accept();
}

void ChipEquipo::mousePressEvent(QMouseEvent* evento)
{
    // Se queda con la pulsación: la suelta le llega a ella.
    evento->accept();
}

void PastillaFiltro::mousePressEvent(QMouseEvent* evento)
{
    // Se queda con la pulsación: la suelta le llega a ella.
    evento->accept();
}

void PastillaMarcarTodo::mousePressEvent(QMouseEvent* evento)
{
    // Se queda con la pulsación: la suelta le llega a ella.
    evento->accept();
}

void BotonOtrasInstalaciones::mousePressEvent(QMouseEvent* evento)
{
    // Se queda con la pulsación: la suelta le llega a ella.
    evento->accept();
}

// ─── FranjaOrigen ───────────────────────────────────────────────────────────────────────────────

namespace {
// Height of the strip once open, and the frame of reference for placing its contents at any moment
// of the animation.
constexpr int altoFranjaOrigen = 40;
}

FranjaOrigen::FranjaOrigen(std::function<void()> alVolver, QWidget* padre)
    : QWidget(padre),
      _volver(new BotonTextoSelector(u"Volver a esta instalación"_s, {}, false, std::move(alVolver), this)),
      _alto(new Animacion(220ms, this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _volver->hide();
    // Since the height is fixed, each step must fix it again with what sizeHint gives for the
    // current value.
    connect(_alto, &Animacion::cambiado, this, [this] {
        updateGeometry();
        setFixedHeight(sizeHint().height());
    });
    // Starts closed: at height 0 it takes up no room and paintEvent returns without drawing.
    setFixedHeight(0);
}

// Passing an origin opens the strip and passing nothing closes it. The button is shown or hidden
// at once, whereas the height follows the animation.
void FranjaOrigen::setOrigen(std::optional<ReferenciaInstalacion> origen)
{
    const bool antes = _origen.has_value();
    _origen = std::move(origen);
    // Only overwritten when there is an origin, so the closing strip keeps painting the name it
    // had.
    if (_origen)
        _nombre = _origen->nombre;
    _volver->setVisible(_origen.has_value());
    // Compares presence, not identity: swapping one origin for another does not close and reopen
    // the strip.
    if (_origen.has_value() != antes)
        _origen ? _alto->adelante() : _alto->atras();
    update();
}

QSize FranjaOrigen::sizeHint() const
{
    return {200, static_cast<int>(std::lround(altoFranjaOrigen * _alto->valorCurvado()))};
}

void FranjaOrigen::resizeEvent(QResizeEvent*)
{
    const QSize s = _volver->sizeHint();
    // Calculated on the 40 of the open strip, so the button is uncovered in place instead of
    // sliding with the height.
    _volver->setGeometry(width() - s.width() - 12, (altoFranjaOrigen - s.height()) / 2, s.width(),
                         s.height());
}

void FranjaOrigen::paintEvent(QPaintEvent*)
{
    if (height() <= 0)
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), Tokens::conAlfa(TSP::acento, TSP::alfaFranja));
    IconosSelector::edificio.pintar(p, QRectF(16, 0, 18, altoFranjaOrigen), 18, colorSelector(TSP::acento));
    const double x = 42;
    // What is left between the text's start at 42 and the button: a strip 600 wide with a button
    // of 180 gives 600 - 42 - 180 - 24 = 354.
    const double ancho = width() - x - _volver->sizeHint().width() - 24;
    const QString prefijo = u"De otra instalación: "_s;
    const QFont normal = Tokens::fuente(13);
    const QFont negrita = Tokens::fuente(13, 700);
    const QFontMetrics fmN(normal);
    const QFontMetrics fmB(negrita);
    const double anchoPrefijo = fmN.horizontalAdvance(prefijo);
    p.setPen(colorSelector(TSP::texto));
    p.setFont(normal);
    p.drawText(QRectF(x, 0, anchoPrefijo, altoFranjaOrigen), Qt::AlignVCenter | Qt::AlignLeft, prefijo);
    p.setFont(negrita);
    // The prefix is drawn whole and the name takes the rest, cut with an ellipsis; when nothing is
    // left the width stays at 0 instead of going negative.
    p.drawText(
        QRectF(x + anchoPrefijo, 0, std::max(0.0, ancho - anchoPrefijo), altoFranjaOrigen),
        Qt::AlignVCenter | Qt::AlignLeft,
        fmB.elidedText(_nombre, Qt::ElideRight, static_cast<int>(std::max(0.0, ancho - anchoPrefijo))));
}

// ─── DetalleParametro ───────────────────────────────────────────────────────────────────────────

DetalleParametro::DetalleParametro(FilaSelector fila, std::optional<ParametroControl> lectura, QWidget* padre)
    : QWidget(padre), _fila(std::move(fila))
{
    // Read from the member, because the `fila` argument has already been moved from.
    const ParametroControl& p = _fila.parametro;
    // Device and category are always included; unit, range and current value join only if they
    // exist. The line could read "Caldera  ·  Consigna  ·  °C  ·  5 … 80  ·  ahora 60", and join
    // leaves no loose separators when a part is missing.
    QStringList partes{_fila.control.nombre, p.categoria.etiqueta()};
    if (!p.unidad.isEmpty())
        partes << p.unidad;
    if (p.tieneRango())
        partes << textoValorParametro(p, p.minimo, false) + u" … "_s +
                      textoValorParametro(p, p.maximo, false);
    // For a command, or without a reading, textoValorActual returns nothing and the line ends
    // before "ahora".
    if (const auto valor = textoValorActual(p, lectura))
        partes << u"ahora "_s + *valor;
    // Put together once, here; paintEvent only shortens it to the width there is at the time.
    _linea = partes.join(u"  ·  "_s);
    setMinimumHeight(40);
}

QSize DetalleParametro::sizeHint() const
{
    return {320, 40};
}

void DetalleParametro::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TipoIcono tipo = tipoIconoParametro(_fila.parametro);
    p.save();
    // Centres the 26-high icon: at the minimum height of 40 it is moved down 7. The restore undoes
    // the shift before the text is drawn.
    p.translate(0, (height() - 26) / 2.0);
    PintorIconoParametro::pintar(p, QSizeF(26, 26), tipo, 0.4, colorSelector(TSP::acento));
    p.restore();
    const double x = 36;
    const QFont negrita = Tokens::fuente(13.5, 700);
    const QFont pequena = Tokens::fuente(12);
    p.setFont(negrita);
    p.setPen(colorSelector(TSP::texto));
    // The name takes from 2 to 22 and the grey line from 22 to 40, which together fill the minimum
    // height. Each is shortened separately, so a long line does not cut the name.
    p.drawText(QRectF(x, 2, width() - x, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(negrita).elidedText(_fila.parametro.nombre, Qt::ElideRight,
                                                static_cast<int>(width() - x)));
    p.setFont(pequena);
    p.setPen(colorSelector(TSP::gris));
    p.drawText(QRectF(x, 22, width() - x, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(pequena).elidedText(_linea, Qt::ElideRight, static_cast<int>(width() - x)));
}

} // namespace SelectorParametros
