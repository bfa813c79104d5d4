/*
 * Supplies the animated pieces of the value dialog: a step button, an option card, a container
 * that slides its content in, and a message that cross-fades between texts. In each one an
 * Animacion holds the progress from 0 to 1. The buttons repaint on every change and read that
 * progress while painting, whereas the container and the message pass it on to opacity effects and
 * child geometry. State changes start the animation forwards or backwards, and anything that must
 * vanish is hidden only when the animation ends.
 */
#include "PiezasDialogoValor.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Vivo/Controles/TokensEscritura.h"

#include <QGraphicsOpacityEffect>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>

#include <chrono>

using namespace Qt::StringLiterals;

namespace PiezasDialogoValorInterno {

constexpr double radio = 12;
constexpr double escalaPulsado = 0.9;
constexpr double desplazamiento = 0.15;
constexpr int margenTarjeta = 14;
constexpr int ladoSelector = 18;
constexpr double radioPunto = 5;

// Scales around the centre: a width of 40 at 0.9 becomes 36, with 2 taken from each side.
QRectF escalado(const QRectF& r, double s)
{
    const QSizeF t = r.size() * s;
    return {r.center() - QPointF(t.width() / 2, t.height() / 2), t};
}

} // namespace PiezasDialogoValorInterno

BotonPasoValor::BotonPasoValor(QChar icono, QWidget* padre)
    : QAbstractButton(padre), _icono(icono),
      _presion(new Animacion(std::chrono::milliseconds(duracionMs), this))
{
    setFixedSize(lado, lado);
    setCursor(Qt::PointingHandCursor);
    // Without focus, a click on the button leaves the keyboard focus where it was, for instance in
    // a text field.
    setFocusPolicy(Qt::NoFocus);
    _presion->setCurva(Curva::salidaCubica());
    connect(this, &QAbstractButton::pressed, _presion, [this] { _presion->adelante(); });
    connect(this, &QAbstractButton::released, _presion, [this] { _presion->atras(); });
    connect(_presion, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

double BotonPasoValor::presion() const
{
    return _presion->valorCurvado();
}

void BotonPasoValor::paintEvent(QPaintEvent*)
{
    using namespace PiezasDialogoValorInterno;
    const double k = presion();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset keeps the 1 px outline inside the widget. The scale goes from 1 at rest
    // to 0.9 fully pressed, so k = 0.5 gives 0.95.
    const QRectF caja = escalado(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 1 - (1 - escalaPulsado) * k);
    p.setPen(QPen(Tokens::mezclar(Tokens::bordeTarjeta, Tokens::rojoMarca, k), 1));
    p.setBrush(Tokens::mezclar(TokensEscritura::fondoPlano, Tokens::rojoMarcaSuave, k));
    p.drawRoundedRect(caja, radio, radio);
    // The glyph shrinks by the same factor as the box, from 22 to 19.8.
    QFont f = IconoMaterial::fuente(22 * (1 - (1 - escalaPulsado) * k));
    p.setFont(f);
    p.setPen(Tokens::mezclar(Tokens::textoPrincipal, Tokens::rojoMarca, k));
    p.drawText(caja, Qt::AlignCenter, QString(_icono));
}

TarjetaOpcionValor::TarjetaOpcionValor(QString etiqueta, bool actual, double valor, QWidget* padre)
    : QAbstractButton(padre), _etiqueta(std::move(etiqueta)), _actual(actual), _valor(valor),
      _marca(new Animacion(std::chrono::milliseconds(duracionMarcaMs), this)),
      _punto(new Animacion(std::chrono::milliseconds(duracionPuntoMs), this))
{
    setObjectName(u"opcionValor"_s);
    // paintEvent draws _etiqueta itself; the button text is set as well so that text() and
    // accessibility tools can read the label.
    setText(_etiqueta);
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(alto);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _marca->setCurva(Curva::salidaCubica());
    _punto->setCurva(Curva::salidaAtras());
    // The dot grows with one curve and shrinks with another, so leaving is not the entry played
    // backwards.
    _punto->setCurvaInversa(Curva::salidaCubica());
    for (Animacion* a : {_marca, _punto})
        connect(a, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

void TarjetaOpcionValor::fijarElegida(bool elegida, bool animar)
{
    // The direct path sets both values even if the choice has not changed, so the card lands on
    // its final look.
    if (!animar) {
        _elegida = elegida;
        _marca->setValor(elegida ? 1 : 0);
        _punto->setValor(elegida ? 1 : 0);
        update();
        return;
    }
    // Choosing the same card again must not restart its animations.
    if (elegida == _elegida)
        return;
    _elegida = elegida;
    if (elegida) {
        _marca->adelante();
        _punto->adelante();
    } else {
        _marca->atras();
        _punto->atras();
    }
}

double TarjetaOpcionValor::marca() const
{
    return _marca->valorCurvado();
}

double TarjetaOpcionValor::punto() const
{
    return _punto->valorCurvado();
}

QSize TarjetaOpcionValor::sizeHint() const
{
    using namespace PiezasDialogoValorInterno;
    const QFontMetrics m(Tokens::fuente(14, 600));
    // Two margins, the selector and a gap of 12 come before the text: a label 100 wide needs 28 +
    // 18 + 12 + 100 = 158. The "ahora" mark adds a gap of 8 and its own text plus 12. Both fonts
    // must match those in paintEvent.
    int ancho = margenTarjeta * 2 + ladoSelector + 12 + m.horizontalAdvance(_etiqueta);
    if (_actual)
        ancho += 8 + QFontMetrics(Tokens::fuente(11, 600)).horizontalAdvance(u"ahora"_s) + 12;
    return {ancho, alto};
}

void TarjetaOpcionValor::paintEvent(QPaintEvent*)
{
    using namespace PiezasDialogoValorInterno;
    const double m = marca();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The outline grows from 1 to 2 px as the card is chosen, and the inset of half its width
    // keeps the stroke from being cut at the widget's edge.
    const double borde = 1 + m;
    const QRectF caja = QRectF(rect()).adjusted(borde / 2, borde / 2, -borde / 2, -borde / 2);
    p.setPen(QPen(Tokens::mezclar(Tokens::bordeTarjeta, Tokens::rojoMarca, m), borde));
    p.setBrush(Tokens::mezclar(Tokens::blanco, Tokens::rojoMarcaSuave, m));
    p.drawRoundedRect(caja, radio, radio);

    const QRectF selector(margenTarjeta, (height() - ladoSelector) / 2.0, ladoSelector, ladoSelector);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Tokens::mezclar(Tokens::textoSecundario, Tokens::rojoMarca, m), 2));
    p.drawEllipse(selector.adjusted(1, 1, -1, -1));
    // At rest the dot has almost no radius, so nothing is drawn.
    if (const double s = punto(); s > 0.001) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(Tokens::rojoMarca));
        p.drawEllipse(selector.center(), radioPunto * s, radioPunto * s);
    }

    const QFont f = Tokens::fuente(14, 600);
    p.setFont(f);
    p.setPen(Tokens::mezclar(Tokens::textoPrincipal, Tokens::rojoMarca, m));
    const double x = selector.right() + 12;
    const QFontMetrics metricas(f);
    // A card narrower than its fixed parts would give a negative width, hence the floor of 0.
    const QString etiqueta = metricas.elidedText(_etiqueta, Qt::ElideRight,
                                                 std::max(0, width() - static_cast<int>(x) - margenTarjeta));
    // The rectangle takes the width of the shortened label, so the "ahora" mark follows the text
    // that is really visible.
    const QRectF texto(x, 0, metricas.horizontalAdvance(etiqueta), height());
    p.drawText(texto, Qt::AlignLeft | Qt::AlignVCenter, etiqueta);
    if (_actual) {
        const QFont fm = Tokens::fuente(11, 600);
        const QFontMetrics mm(fm);
        const QRectF marcaAhora(texto.right() + 8, (height() - 20) / 2.0,
                                mm.horizontalAdvance(u"ahora"_s) + 12, 20);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(TokensEscritura::fondoPlano));
        p.drawRoundedRect(marcaAhora, 10, 10);
        p.setFont(fm);
        p.setPen(QColor::fromRgba(TokensEscritura::textoPlano));
        p.drawText(marcaAhora, Qt::AlignCenter, u"ahora"_s);
    }
}

EntradaDeslizada::EntradaDeslizada(QWidget* contenido, QWidget* padre)
    : QWidget(padre), _contenido(contenido), _opacidad(new QGraphicsOpacityEffect(this)),
      _entrada(new Animacion(std::chrono::milliseconds(duracionMs), this))
{
    // The content becomes a child of this widget, so Qt deletes it along with the container and
    // its geometry is relative to it.
    _contenido->setParent(this);
    _opacidad->setOpacity(0);
    setGraphicsEffect(_opacidad);
    _entrada->setCurva(Curva::salidaCubica());
    connect(_entrada, &Animacion::cambiado, this, [this] {
        _opacidad->setOpacity(progreso());
        colocar();
    });
    // The flag tells the two ends apart: after an exit the widget hides, after an entry it stays.
    // If the direction was reversed midway, the latest request decides.
    connect(_entrada, &Animacion::terminada, this, [this] {
        if (!_mostrada)
            hide();
    });
    hide();
}

double EntradaDeslizada::progreso() const
{
    // Opacity and position need a value between 0 and 1, whatever the curve returns.
    return std::clamp(_entrada->valorCurvado(), 0.0, 1.0);
}

void EntradaDeslizada::mostrar(bool visible)
{
    if (visible == _mostrada)
        return;
    _mostrada = visible;
    // Showing comes before the animation so the entry can be seen; hiding waits for terminada, or
    // the exit would be cut short.
    if (visible) {
        show();
        _entrada->adelante();
    } else {
        _entrada->atras();
    }
}

QSize EntradaDeslizada::sizeHint() const
{
    return _contenido->sizeHint();
}

void EntradaDeslizada::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    colocar();
}

void EntradaDeslizada::colocar()
{
    // With a width of 200 the content starts at x = -30, is at -15 halfway and ends at 0. Calling
    // this from resizeEvent keeps the offset in proportion if the size changes during the slide.
    const double x = -PiezasDialogoValorInterno::desplazamiento * width() * (1 - progreso());
    _contenido->setGeometry(static_cast<int>(std::lround(x)), 0, width(), height());
}

// Two labels share the same area: one holds the current text, the other the text that is leaving.
// Their opacities always add up to 1 during the fade, and at rest only the current one is left.
MensajeFundido::MensajeFundido(QWidget* padre)
    : QWidget(padre), _actual(new QLabel(this)), _saliente(new QLabel(this)),
      _opacidadActual(new QGraphicsOpacityEffect(this)), _opacidadSaliente(new QGraphicsOpacityEffect(this)),
      _fundido(new Animacion(std::chrono::milliseconds(duracionMs), this))
{
    _actual->setObjectName(u"mensajeValorTexto"_s);
    for (QLabel* l : {_actual, _saliente}) {
        l->setWordWrap(true);
        // Plain text stops Qt from reading markup in a message that happens to contain it.
        l->setTextFormat(Qt::PlainText);
    }
    _actual->setGraphicsEffect(_opacidadActual);
    _saliente->setGraphicsEffect(_opacidadSaliente);
    _opacidadSaliente->setOpacity(0);
    _saliente->hide();
    _fundido->setValor(1);
    connect(_fundido, &Animacion::cambiado, this, [this](double t) {
        _opacidadActual->setOpacity(t);
        _opacidadSaliente->setOpacity(1 - t);
    });
    connect(_fundido, &Animacion::terminada, this, [this] {
        _saliente->hide();
        _saliente->clear();
        updateGeometry();
    });
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void MensajeFundido::fijar(const QString& texto, QRgb color, const QFont& fuente)
{
    const QString estilo = u"color: "_s + Tokens::css(color) + u";"_s;
    // For the same text only the look changes, with no new fade; repeating a message does not make
    // it blink.
    if (texto == _actual->text()) {
        _actual->setStyleSheet(estilo);
        _actual->setFont(fuente);
        return;
    }
    // El que se va, con su aspecto de antes.
    _saliente->setText(_actual->text());
    // The leaving label must copy style and font before the current one is overwritten below, or
    // the old text would fade out with the new colour.
    _saliente->setStyleSheet(_actual->styleSheet());
    _saliente->setFont(_actual->font());
    // With no previous text there is nothing to fade out, and a hidden label does not count in
    // heightForWidth.
    _saliente->setVisible(!_saliente->text().isEmpty());
    _actual->setText(texto);
    _actual->setStyleSheet(estilo);
    _actual->setFont(fuente);
    _opacidadActual->setOpacity(0);
    _opacidadSaliente->setOpacity(1);
    _fundido->setValor(0);
    _fundido->adelante();
    updateGeometry();
    // The new text may need another height without the widget being resized, so the labels are
    // placed by hand; the event argument is not used.
    resizeEvent(nullptr);
}

// Jumps to the end of the fade and sets opacities and visibility itself, so the result does not
// depend on signals from the animation.
void MensajeFundido::terminar()
{
    _fundido->setValor(1);
    _opacidadActual->setOpacity(1);
    _opacidadSaliente->setOpacity(0);
    _saliente->hide();
    _saliente->clear();
    updateGeometry();
}

QString MensajeFundido::texto() const
{
    return _actual->text();
}

double MensajeFundido::opacidadSaliente() const
{
    // isVisible is also false while a parent is hidden, and the result is then 0.
    return _saliente->isVisible() ? _opacidadSaliente->opacity() : 0.0;
}

int MensajeFundido::heightForWidth(int ancho) const
{
    // No text takes no height. During a fade the taller of the two labels decides, so neither is
    // cut.
    int alto = _actual->text().isEmpty() ? 0 : _actual->heightForWidth(ancho);
    if (_saliente->isVisible())
        alto = std::max(alto, _saliente->heightForWidth(ancho));
    return alto;
}

QSize MensajeFundido::sizeHint() const
{
    // Before the first layout there is no width to wrap the text to, so 360 stands in.
    const int ancho = width() > 0 ? width() : 360;
    return {ancho, heightForWidth(ancho)};
}

void MensajeFundido::resizeEvent(QResizeEvent*)
{
    // A label gets its full wrapped height even when the widget is still lower than that.
    for (QLabel* l : {_actual, _saliente})
        l->setGeometry(0, 0, width(), std::max(height(), l->heightForWidth(width())));
}
