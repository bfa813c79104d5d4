/*
 * Controls painted by hand for choosing notification preferences: a switch, a chip, a bar of
 * durations, a time button with its dialog, a folding wrapper and a loading circle. Each holds an
 * animation whose value its painting or its size reads, and those that change state jump straight
 * to the end when they are hidden or set silently. Setting a value from code does not run the
 * callbacks; they answer to the user alone. The switch changes by itself when clicked, but the
 * chip, the bar and the time button only report the choice and wait for their owner to call the
 * setter.
 */
#include "PiezasPreferenciasAvisos.h"

#include "TokensAvisos.h"

#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Dialogos.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTimeEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace PiezasPreferenciasAvisosInterno {

using namespace TokensAvisos;

constexpr IconoMaterial iconoReloj{0xe8b5};
// Applied both to the size hint and to the painting: the 52 × 32 track ends up as 41.6 × 25.6.
constexpr double escalaInterruptor = 0.8;
// Medidas normales del interruptor antes de la escala.
constexpr double anchoPista = 52;
constexpr double altoPista = 32;

// The label is created without a parent; the layout it is added to gives it one.
QLabel* etiqueta(const QString& texto, double px, int peso, QRgb color, bool partir)
{
    auto* l = new QLabel(texto);
    l->setFont(Tokens::fuente(px, peso));
    l->setStyleSheet(u"color: "_s + Tokens::css(color));
    l->setWordWrap(partir);
    return l;
}

// Columna del título y el subtítulo, tras un hueco del ancho del icono que pinta la fila.
QVBoxLayout* columnaTextos(QLabel* titulo, QLabel* subtitulo)
{
    auto* c = new QVBoxLayout;
    c->setContentsMargins(0, 0, 0, 0);
    c->setSpacing(2);
    c->addWidget(titulo);
    c->addWidget(subtitulo);
    return c;
}

// Botón de texto del diálogo de la hora: relleno rojo el principal, sin relleno el otro.
class BotonTexto : public QAbstractButton
{
public:
    BotonTexto(const QString& texto, bool principal, QWidget* padre = nullptr)
        : QAbstractButton(padre), _principal(principal)
    {
        setText(texto);
        setCursor(Qt::PointingHandCursor);
        setAttribute(Qt::WA_Hover);
        setFocusPolicy(Qt::StrongFocus);
    }
    QSize sizeHint() const override
    {
        // Must be the font used in paintEvent, or the 16 px left on each side of the text would no
        // longer add up.
        const QFontMetricsF m(Tokens::fuente(14, 600));
        return QSize(qCeil(m.horizontalAdvance(text())) + 32, 38);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(Qt::NoPen);
        if (_principal)
            p.setBrush(
                QColor::fromRgba(underMouse() ? Tokens::mezclar(destacado, sombra, 0.12).rgba() : destacado));
        else
            p.setBrush(underMouse() ? Tokens::conAlfa(destacado, 0.08) : QColor(Qt::transparent));
        p.drawRoundedRect(r, 10, 10);
        p.setPen(QColor::fromRgba(_principal ? blanco : destacado));
        p.setFont(Tokens::fuente(14, 600));
        p.drawText(rect(), Qt::AlignCenter, text());
    }

private:
    bool _principal;
};

} // namespace PiezasPreferenciasAvisosInterno

// ─── Interruptor ──────────────────────────────────────────────────────────────────────────────────

InterruptorAvisos::InterruptorAvisos(QWidget* padre)
    : QAbstractButton(padre), _pomo(new Animacion(200ms, this))
{
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    _pomo->setCurva(Curva::salidaCubica());
    connect(_pomo, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    // The knob follows toggled, so a click or a key press animates it; setEncendido silences the
    // signal and places the knob itself.
    connect(this, &QAbstractButton::toggled, this, [this](bool encendido) {
        if (encendido)
            _pomo->adelante();
        else
            _pomo->atras();
    });
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

// Changes the state with no animation and no toggled signal, so a FilaInterruptor does not take a
// value loaded from code for a choice of the user. Since the blocked signal no longer moves the
// knob, it has to be placed by hand. If the state is already right it returns early and leaves a
// running animation alone.
void InterruptorAvisos::setEncendido(bool encendido)
{
    if (isChecked() == encendido)
        return;
    const QSignalBlocker bloqueo(this);
    setChecked(encendido);
    _pomo->setValor(encendido ? 1.0 : 0.0);
    update();
}

QSize InterruptorAvisos::sizeHint() const
{
    using namespace PiezasPreferenciasAvisosInterno;
    // Rounded up this gives 46 × 30; the 4 extra px leave about 2 on each side for the focus ring,
    // which is drawn outside the track.
    return QSize(qCeil(anchoPista * escalaInterruptor) + 4, qCeil(altoPista * escalaInterruptor) + 4);
}

//  ╭──────────────╮   la pista redondeada (roja encendida, gris apagada)
//  │ ●            │   y el pomo blanco, que va de la izquierda a la derecha con el valor
//  ╰──────────────╯
void InterruptorAvisos::paintEvent(QPaintEvent*)
{
    using namespace PiezasPreferenciasAvisosInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double v = _pomo->valorCurvado();
    const double w = anchoPista * escalaInterruptor;
    const double h = altoPista * escalaInterruptor;
    const QRectF pista(QPointF((width() - w) / 2, (height() - h) / 2), QSizeF(w, h));
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::mezclar(pistaApagada, destacado, v));
    p.drawRoundedRect(pista, h / 2, h / 2);
    const double margen = 3;
    const double d = h - 2 * margen;
    // The knob measures 25.6 - 6 = 19.6, so it has 41.6 - 6 - 19.6 = 16 px to travel: it starts 3
    // px from the left of the track when off, is at 11 halfway and ends at 19 when on.
    const double x = pista.left() + margen + (pista.width() - 2 * margen - d) * v;
    // The shadow is the same circle 0.8 px lower, drawn first so that the knob covers the rest of
    // it.
    p.setBrush(Tokens::conAlfa(sombra, 0.18));
    p.drawEllipse(QRectF(x, pista.top() + margen + 0.8, d, d));
    p.setBrush(QColor::fromRgba(blanco));
    p.drawEllipse(QRectF(x, pista.top() + margen, d, d));
    if (hasFocus()) {
        p.setPen(QPen(Tokens::conAlfa(destacado, 0.35), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(pista.adjusted(-1.5, -1.5, 1.5, 1.5), h / 2 + 1.5, h / 2 + 1.5);
    }
}

FilaInterruptor::FilaInterruptor(IconoMaterial icono, QString titulo, QString subtitulo, bool valor,
                                 std::function<void(bool)> alCambiar, QWidget* padre)
    : QWidget(padre), _icono(icono), _valor(valor), _alCambiar(std::move(alCambiar))
{
    using namespace PiezasPreferenciasAvisosInterno;
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 4, 0, 4);
    fila->setSpacing(12);
    // An empty widget that reserves the place of the icon in the layout; paintEvent draws inside
    // its geometry, so the icon moves with the row.
    _hueco = new QWidget;
    _hueco->setFixedSize(24, 24);
    _hueco->setAttribute(Qt::WA_TransparentForMouseEvents);
    fila->addWidget(_hueco, 0, Qt::AlignTop);
    auto* t = etiqueta(titulo, 14.5, 600, textoFuerte, true);
    t->setObjectName(u"tituloInterruptor"_s);
    _subtitulo = etiqueta(subtitulo, 12.5, 400, textoGris, true);
    fila->addLayout(columnaTextos(t, _subtitulo), 1);
    _interruptor = new InterruptorAvisos;
    _interruptor->setAccessibleName(titulo);
    // Set before the connection below, so building the row never runs _alCambiar.
    _interruptor->setEncendido(valor);
    fila->addWidget(_interruptor, 0, Qt::AlignVCenter);
    // The row is up to date before the callback runs, so the callback can undo the change: calling
    // setValor(false) there finds _valor and the switch both on, and turns them off without
    // calling back again.
    connect(_interruptor, &QAbstractButton::toggled, this, [this](bool nuevo) {
        _valor = nuevo;
        update();
        if (_alCambiar)
            _alCambiar(nuevo);
    });
}

void FilaInterruptor::setValor(bool valor)
{
    // Compares the switch as well as the stored value, so it returns early only when the two
    // already agree with the request.
    if (_valor == valor && _interruptor->isChecked() == valor)
        return;
    _valor = valor;
    _interruptor->setEncendido(valor);
    update();
}

void FilaInterruptor::setSubtitulo(const QString& subtitulo)
{
    _subtitulo->setText(subtitulo);
}

void FilaInterruptor::paintEvent(QPaintEvent*)
{
    using namespace TokensAvisos;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The colour depends on _valor, which is why each change of it asks for a repaint of the whole
    // row and not just of the switch.
    _icono.pintar(p, QRectF(_hueco->geometry()), 22, QColor::fromRgba(_valor ? destacado : iconoApagado));
}

// ─── Chip ─────────────────────────────────────────────────────────────────────────────────────────

ChipSeveridad::ChipSeveridad(QString codigo, QString etiqueta, QWidget* padre)
    : QAbstractButton(padre), _codigo(std::move(codigo)), _cambio(new Animacion(180ms, this))
{
    setText(etiqueta);
    setAccessibleName(etiqueta);
    // The code goes into the object name, so each chip can be found by its severity code.
    setObjectName(u"chip-"_s + _codigo);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(_cambio, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

// The one way to mark the chip: it is not checkable, so a click emits clicked and nothing changes
// until this is called.
void ChipSeveridad::setElegido(bool elegido)
{
    if (_elegido == elegido)
        return;
    _elegido = elegido;
    // A hidden chip takes its final look at once, so it does not appear halfway through a change.
    if (isVisible())
        elegido ? _cambio->adelante() : _cambio->atras();
    else
        _cambio->setValor(elegido ? 1.0 : 0.0);
    updateGeometry();
}

QSize ChipSeveridad::sizeHint() const
{
    const QFontMetricsF m(Tokens::fuente(13, 600));
    // Sitio para la marca aunque no se vea: el chip no cambia de ancho al elegirlo.
    return QSize(qCeil(m.horizontalAdvance(text())) + 28 + 20, 34);
}

void ChipSeveridad::paintEvent(QPaintEvent*)
{
    using namespace TokensAvisos;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double v = _cambio->valorCurvado();
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::mezclar(rellenoChip, destacado, v));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    const QColor texto = Tokens::mezclar(textoGris, blanco, v);
    // The mark fades in with the same value that tints the background; near zero it is not drawn
    // at all.
    if (v > 0.01)
        Iconos::check.pintar(p, QRectF(12, 0, 18, height()), 16, Tokens::conAlfa(blanco, v));
    p.setPen(texto);
    p.setFont(Tokens::fuente(13, 600));
    // The text makes room for the mark as it appears. For a text of 50 px the chip is 98 wide: the
    // area goes from 12 to 86 when not chosen and from 32 to 86 when chosen, so the centred text
    // slides 10 px to the right and still fits in 54.
    p.drawText(QRectF(12 + 20 * v, 0, width() - 24 - 20 * v, height()), Qt::AlignCenter, text());
    if (hasFocus()) {
        p.setPen(QPen(Tokens::conAlfa(destacado, 0.4), 1.5));
        p.setBrush(Qt::NoBrush);
        p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    }
}

// ─── Esperas ──────────────────────────────────────────────────────────────────────────────────────

BarraEsperas::BarraEsperas(Opciones opciones, int minutos, std::function<void(int)> alElegir, QWidget* padre)
    : QWidget(padre), _opciones(std::move(opciones)), _minutos(minutos), _alElegir(std::move(alElegir)),
      _pildora(new Animacion(320ms, this))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _pildora->setCurva(Curva::salidaAtras());
    // Start and end are equal and the animation is finished, so the pill is still at first. A
    // duration that is not among the options gives -1, and the pill goes to the first place.
    _desde = _hasta = std::max(0, indiceDe(minutos));
    _pildora->setValor(1.0);
    connect(_pildora, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

// Position of that duration among the options, or -1 if it is not there; with duplicates, the
// first.
int BarraEsperas::indiceDe(int minutos) const
{
    for (int i = 0; i < _opciones.size(); ++i)
        if (_opciones[i].first == minutos)
            return i;
    return -1;
}

void BarraEsperas::setMinutos(int minutos)
{
    if (_minutos == minutos)
        return;
    // Where the pill is seen right now, worked out before the ends are overwritten, so that a
    // change halfway does not make it jump. Going from 0 to 4 with the curve at 0.5 it is at 2; if
    // 1 is chosen then, it moves from 2 to 1.
    const double ahora = _desde + (_hasta - _desde) * _pildora->valorCurvado();
    _minutos = minutos;
    _desde = ahora;
    _hasta = std::max(0, indiceDe(minutos));
    // Only a visible bar slides the pill; a hidden one leaves it in place for when it is shown.
    if (isVisible())
        _pildora->adelante(0.0);
    else
        _pildora->setValor(1.0);
    update();
}

// Clickable area of an option. With 368 px and six options each part is (368 - 8) / 6 = 60 wide,
// and the one at position 2 starts at 124. Rounding goes outwards, so neighbours may share a pixel
// column; the click goes to the first that contains it.
QRect BarraEsperas::parte(int posicion) const
{
    // At least one, so that an empty list does not divide by zero.
    const int n = std::max<int>(1, static_cast<int>(_opciones.size()));
    const double w = (width() - 8.0) / n;
    return QRectF(4 + w * posicion, 4, w, height() - 8).toAlignedRect();
}

QSize BarraEsperas::sizeHint() const
{
    return QSize(360, 40);
}

//  ┌─────────────────────────────────────────────────────┐  pista gris redondeada
//  │ (Al momento) 15 min  30 min  1 h    2 h    4 h      │  la píldora roja bajo la elegida
//  └─────────────────────────────────────────────────────┘
void BarraEsperas::paintEvent(QPaintEvent*)
{
    using namespace TokensAvisos;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(pistaSegmentos));
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    const int n = std::max<int>(1, static_cast<int>(_opciones.size()));
    // The same division as in parte: if one changes, the other must too, or the clicks stop
    // matching what is drawn.
    const double w = (width() - 8.0) / n;
    const double t = _pildora->valorCurvado();
    const double posicion = _desde + (_hasta - _desde) * t;
    const QRectF pildora(4 + w * posicion, 4, w, height() - 8);
    p.setBrush(QColor::fromRgba(destacado));
    p.drawRoundedRect(pildora, pildora.height() / 2, pildora.height() / 2);
    const int elegida = indiceDe(_minutos);
    p.setFont(Tokens::fuente(12.5, 600));
    for (int i = 0; i < _opciones.size(); ++i) {
        // El blanco llega con la píldora a su sitio (200 ms de los 320).
        double blancura = 0;
        // Uses the value before the curve. At half the animation it gives 160 / 200 = 0.8, and
        // from 0.625 on the text is fully white. The 320 must match the duration given in the
        // constructor.
        if (i == elegida)
            blancura = std::clamp((_pildora->valor() * 320.0) / 200.0, 0.0, 1.0);
        p.setPen(Tokens::mezclar(textoGris, blanco, blancura));
        p.drawText(QRectF(4 + w * i, 0, w, height()), Qt::AlignCenter, _opciones[i].second);
    }
}

// Reports the option under the pointer, even the one already chosen, without moving the pill: that
// is done by setMinutos when the owner accepts the choice. A release on the 4 px margin or outside
// the bar does nothing.
void BarraEsperas::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    for (int i = 0; i < _opciones.size(); ++i) {
        if (parte(i).contains(evento->position().toPoint())) {
            if (_alElegir)
                _alElegir(_opciones[i].first);
            return;
        }
    }
}

SelectorEspera::SelectorEspera(IconoMaterial icono, QString titulo, QString subtitulo, int minutos,
                               BarraEsperas::Opciones opciones, std::function<void(int)> alElegir,
                               QWidget* padre)
    : QWidget(padre), _icono(icono)
{
    using namespace PiezasPreferenciasAvisosInterno;
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 4, 0, 4);
    columna->setSpacing(10);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(12);
    // Reserves the place of the icon that paintEvent draws, as in FilaInterruptor.
    _hueco = new QWidget;
    _hueco->setFixedSize(24, 24);
    fila->addWidget(_hueco, 0, Qt::AlignTop);
    fila->addLayout(columnaTextos(etiqueta(titulo, 14.5, 600, textoFuerte, true),
                                  etiqueta(subtitulo, 12.5, 400, textoGris, true)),
                    1);
    columna->addLayout(fila);
    // The options and the callback go straight to the bar; the selector keeps neither and just
    // lays out the texts above it.
    _barra = new BarraEsperas(std::move(opciones), minutos, std::move(alElegir));
    _barra->setAccessibleName(titulo);
    columna->addWidget(_barra);
}

void SelectorEspera::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    _icono.pintar(p, QRectF(_hueco->geometry()), 22, QColor::fromRgba(TokensAvisos::destacado));
}

// ─── Hora ─────────────────────────────────────────────────────────────────────────────────────────

BotonHora::BotonHora(QString etiqueta, QTime hora, std::function<void(QTime)> alElegir, QWidget* padre)
    : QAbstractButton(padre), _etiqueta(std::move(etiqueta)), _hora(hora), _alElegir(std::move(alElegir))
{
    setAccessibleName(_etiqueta);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_Hover);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Covers the keyboard as well as the mouse, since a QAbstractButton with the focus also emits
    // clicked with the space bar.
    connect(this, &QAbstractButton::clicked, this, &BotonHora::elegir);
}

// Changes the time shown without running _alElegir, so the owner can call it from that very
// callback.
void BotonHora::setHora(QTime hora)
{
    if (_hora == hora)
        return;
    _hora = hora;
    update();
}

QSize BotonHora::sizeHint() const
{
    return QSize(200, 48);
}

void BotonHora::paintEvent(QPaintEvent*)
{
    using namespace PiezasPreferenciasAvisosInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(
        QColor::fromRgba(underMouse() || hasFocus() ? Tokens::conAlfa(destacado, 0.5).rgba() : bordeControl),
        1));
    p.setBrush(underMouse() ? Tokens::conAlfa(destacado, 0.04) : QColor::fromRgba(blanco));
    p.drawRoundedRect(r, 12, 12);
    iconoReloj.pintar(p, QRectF(12, 0, 22, height()), 20, QColor::fromRgba(destacado));
    p.setFont(Tokens::fuente(13, 500));
    p.setPen(QColor::fromRgba(textoGris));
    // The width leaves 78 px free on the right for the time: in a button 200 wide the label goes
    // from 42 to 122 and the time ends at 186.
    p.drawText(QRectF(42, 0, width() - 120, height()), Qt::AlignVCenter | Qt::AlignLeft, _etiqueta);
    p.setFont(Tokens::fuente(17, 700));
    p.setPen(QColor::fromRgba(textoFuerte));
    p.drawText(QRectF(0, 0, width() - 14, height()), Qt::AlignVCenter | Qt::AlignRight,
               _hora.toString(u"HH:mm"_s));
}

// Opens the dialog with the current time and passes the result to _alElegir. _hora is left as it
// was, so the button shows the new time once the owner calls setHora.
void BotonHora::elegir()
{
    QPointer<BotonHora> yo(this);
    auto* dialogo = new DialogoHora(_etiqueta, _hora);
    OpcionesModal opciones;
    opciones.tamano = QSize(300, 200);
    QCoro::connect(Dialogos::mostrarComo<QTime>(this, dialogo, opciones), this,
                   [yo](std::optional<QTime> hora) {
                       // Nothing is reported if the button died while the dialog was open, if the
                       // dialog closed without a time or if the time is not valid.
                       if (yo && hora && hora->isValid() && yo->_alElegir)
                           yo->_alElegir(*hora);
                   });
}

DialogoHora::DialogoHora(QString titulo, QTime hora, QWidget* padre) : QWidget(padre)
{
    using namespace PiezasPreferenciasAvisosInterno;
    setObjectName(u"dialogoHora"_s);
    setAutoFillBackground(true);
    QPalette paleta = palette();
    paleta.setColor(QPalette::Window, QColor::fromRgba(blanco));
    setPalette(paleta);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(22, 20, 22, 16);
    columna->setSpacing(14);
    columna->addWidget(etiqueta(titulo, 16, 700, textoFuerte, false));
    _campo = new QTimeEdit(hora);
    _campo->setObjectName(u"campoHora"_s);
    _campo->setDisplayFormat(u"HH:mm"_s);
    _campo->setFont(Tokens::fuente(22, 600));
    _campo->setAlignment(Qt::AlignCenter);
    // Stepping up from 23 hours goes on to 00 instead of stopping.
    _campo->setWrapping(true);
    _campo->setStyleSheet(u"QTimeEdit { border: 1px solid "_s + Tokens::css(bordeControl) +
                          u"; border-radius: 10px; padding: 6px 10px; color: "_s + Tokens::css(textoFuerte) +
                          u"; selection-background-color: "_s + Tokens::css(destacado) + u"; }"_s);
    columna->addWidget(_campo);
    auto* botones = new QHBoxLayout;
    botones->addStretch(1);
    auto* cancelar = new BotonTexto(u"Cancelar"_s, false);
    auto* aceptar = new BotonTexto(u"Aceptar"_s, true);
    _aceptar = aceptar;
    botones->addWidget(cancelar);
    botones->addWidget(aceptar);
    columna->addLayout(botones);
    // Closes with no value, which reaches BotonHora::elegir as an empty optional.
    connect(cancelar, &QAbstractButton::clicked, this, [this] { Dialogos::cerrar(this); });
    // The value must hold a QTime, the type that BotonHora::elegir asks for.
    connect(aceptar, &QAbstractButton::clicked, this,
            [this] { Dialogos::cerrar(this, QVariant::fromValue(_campo->time())); });
    setFocusProxy(_campo);
}

void DialogoHora::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Se escribe en seguida la hora: el foco en el campo con las horas marcadas.
    _campo->setFocus(Qt::OtherFocusReason);
    _campo->setSelectedSection(QDateTimeEdit::HourSection);
}

// ─── Plegable ─────────────────────────────────────────────────────────────────────────────────────

PlegableAvisos::PlegableAvisos(QWidget* hijo, bool abierto, int duracionMs, QWidget* padre)
    : QWidget(padre), _hijo(hijo), _abierto(abierto),
      _alto(new Animacion(std::chrono::milliseconds(duracionMs), this))
{
    // The wrapper becomes the parent and so the owner of the child. Reparenting hides a widget, so
    // its visibility is set afterwards.
    hijo->setParent(this);
    _alto->setCurva(Curva::salidaCubica());
    _alto->setValor(abierto ? 1.0 : 0.0);
    hijo->setVisible(abierto);
    // With a fixed vertical policy the layout gives it exactly the height of sizeHint, which is
    // what the animation changes.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Each step asks the layout to read sizeHint again. The child stays visible while any height
    // is left and is hidden once the value reaches 0 with the wrapper closed, which also takes its
    // controls out of the tab order.
    connect(_alto, &Animacion::cambiado, this, [this] {
        updateGeometry();
        if (_hijo)
            _hijo->setVisible(_alto->valor() > 0 || _abierto);
    });
}

// Full height of the child, whatever is unfolded now. Texts that wrap need more height in less
// width, so it is asked for the real width, or for the preferred one while there is no width yet.
int PlegableAvisos::altoHijo() const
{
    if (!_hijo)
        return 0;
    const int ancho = width() > 0 ? width() : _hijo->sizeHint().width();
    return _hijo->hasHeightForWidth() ? _hijo->heightForWidth(ancho) : _hijo->sizeHint().height();
}

void PlegableAvisos::setAbierto(bool abierto)
{
    if (_abierto == abierto)
        return;
    _abierto = abierto;
    // Shown before the animation starts, so its content is there from the first step.
    if (_hijo && abierto)
        _hijo->setVisible(true);
    // Out of sight there is nothing to animate: the value goes to its end at once and, when
    // closing, the child is hidden just below.
    if (isVisible())
        abierto ? _alto->adelante() : _alto->atras();
    else
        _alto->setValor(abierto ? 1.0 : 0.0);
    if (_hijo && !abierto && !isVisible())
        _hijo->setVisible(false);
    updateGeometry();
}

QSize PlegableAvisos::sizeHint() const
{
    // The share of the full height now unfolded: a child of 200 px with the curve at 0.25 takes
    // 50.
    const int alto = qRound(altoHijo() * _alto->valorCurvado());
    return QSize(_hijo ? _hijo->sizeHint().width() : 0, alto);
}

QSize PlegableAvisos::minimumSizeHint() const
{
    // The same height as the hint, so a tight layout cannot squeeze it; the width may shrink to
    // nothing.
    return QSize(0, sizeHint().height());
}

void PlegableAvisos::resizeEvent(QResizeEvent*)
{
    // El hijo tiene siempre su alto entero y se recorta por abajo mientras el envoltorio crece o mengua.
    if (_hijo)
        _hijo->setGeometry(0, 0, width(), altoHijo());
}

// ─── Cargando ─────────────────────────────────────────────────────────────────────────────────────

CirculoCargandoAvisos::CirculoCargandoAvisos(QWidget* padre)
    : QWidget(padre), _giro(new Animacion(2000ms, this))
{
    setFixedSize(sizeHint());
    connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

// The animation runs while the circle is shown and hideEvent stops it, so a hidden one asks for no
// repaints.
void CirculoCargandoAvisos::showEvent(QShowEvent*)
{
    _giro->repetir(false);
}

void CirculoCargandoAvisos::hideEvent(QHideEvent*)
{
    _giro->detener();
}

void CirculoCargandoAvisos::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Turns the value into milliseconds within the turn: 0.25 gives 500. The 2000 must match the
    // duration in the constructor.
    IndicadorCircular::pintar(p, QRectF(rect()).adjusted(6, 6, -6, -6), 3,
                              QColor::fromRgba(TokensAvisos::destacado), _giro->valor() * 2000.0);
}
