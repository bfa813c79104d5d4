/*
 * Supplies the small controls of the properties panel: labelled rows, help boxes, switches, icon
 * buttons, a segmented selector, text and number fields, and sliders. They share one contract: the
 * caller passes the value and a callback, the control reports what the user asks for, and the
 * caller answers with `fijar()`, which shows the new value. `fijar()` renews the callback even
 * when the value is the same, so captured data stays current. Fields leave the text alone while
 * they have the focus, and several controls copy a callback before running it, because the call
 * may lead to another `fijar()` on the same control.
 */
#include "CamposPropiedades.h"

#include "Editor/Comun/TokensPropiedades.h"
#include "Kit/Dialogos/CampoEditor.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "TokensSeccionesPanel.h"

#include <QAction>
#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QRegularExpressionValidator>
#include <QTextBlock>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;
namespace TP = TokensPropiedades;

namespace CamposPropiedadesInterno {

constexpr std::chrono::milliseconds duracionAlternar{160};
constexpr std::chrono::milliseconds duracionPulgar{220};
constexpr std::chrono::milliseconds duracionValor{150};
constexpr std::chrono::milliseconds duracionResultado{180};
// A fixed label width makes the tracks of stacked sliders start at the same x.
constexpr int anchoEtiquetaDeslizador = 110;
// Lo que queda a cada lado del texto de una opción del segmentado, como poco.
constexpr int rellenoSegmento = 5;
constexpr double radioPulgar = 7;
// Also the inset of the track at each side, so the halo is not clipped at either end. `valorEn()`,
// `xPulgar()` and `paintEvent()` must all use it.
constexpr double radioHalo = 14;

// Lo que se puede escribir en los campos numéricos: signo, cifras, punto y coma.
QValidator* validadorNumerico(QObject* padre)
{
    // Filters characters, not numbers: "1-2" or "1.2.3" can still be typed, and `leer()` turns
    // them down when the text is read.
    return new QRegularExpressionValidator(QRegularExpression(u"[-0-9.,]*"_s), padre);
}

// Número decimal de un texto ya sin comas: nada si no se puede leer entero.
std::optional<double> leer(const QString& texto)
{
    // Reads with the C locale, so the point is the decimal sign whatever the system's language.
    // The whole text must be a finite number: "3.5" is read, "1.2.3" gives nothing.
    if (texto.isEmpty())
        return std::nullopt;
    bool ok = false;
    const double v = QLocale::c().toDouble(texto, &ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// Shared by `minimumSizeHint()`, which measures the texts, and `paintEvent()`, which draws them;
// with different fonts the minimum width would not match.
QFont fuenteSegmentado()
{
    return Tokens::fuente(12, 600);
}

// Asked at each change, so switching animations off takes effect from the next one without
// rebuilding the controls.
bool animarCampos()
{
    return !Movimiento::instancia().animacionesDesactivadas();
}

// The pixmap is sized in device pixels but painted in logical ones: an 18 px icon at scale 2 gets
// a 36 × 36 pixmap with ratio 2 and stays sharp.
QPixmap glifo(IconoMaterial icono, double tamano, QRgb color, qreal escala)
{
    const int lado = qCeil(tamano);
    QPixmap px(QSize(lado, lado) * escala);
    px.setDevicePixelRatio(escala);
    px.fill(Qt::transparent);
    QPainter p(&px);
    icono.pintar(p, QRectF(0, 0, lado, lado), tamano, QColor::fromRgba(color));
    return px;
}

constexpr int separacionFilaPartida = 6;

// La capa de una fila: la etiqueta y el control en una línea mientras quepan enteros (el control encoge
// hasta su mínimo); si no, el control baja bajo la etiqueta, pegado a la derecha como en las demás filas,
// para que el borde del panel no corte nada.
class CapaFila : public QHBoxLayout
{
public:
    explicit CapaFila(QWidget* padre) : QHBoxLayout(padre) {}

    // A row with label and control depends on the width for its height, because it may split in
    // two lines, so the parent layout has to ask `heightForWidth()`.
    bool hasHeightForWidth() const override { return count() == 2 || QHBoxLayout::hasHeightForWidth(); }

    int heightForWidth(int ancho) const override
    {
        if (enUnaLinea(ancho))
            return QHBoxLayout::hasHeightForWidth() ? QHBoxLayout::heightForWidth(ancho)
                                                    : QHBoxLayout::sizeHint().height();
        // Split row: with a label 16 high and a control 32 high the height is 16 + 6 + 32 = 54.
        return itemAt(0)->sizeHint().height() + separacionFilaPartida + itemAt(1)->sizeHint().height();
    }

    // The width is that of the narrower arrangement, so the panel may shrink below what one line
    // needs. With minimums of 80 and 190 and a spacing of 8, one line takes 278 and the split row
    // 190, so 190 is reported.
    QSize minimumSize() const override
    {
        const QSize enLinea = QHBoxLayout::minimumSize();
        if (count() != 2)
            return enLinea;
        const int partida = std::max(itemAt(0)->minimumSize().width(), itemAt(1)->minimumSize().width());
        return {std::min(enLinea.width(), partida), enLinea.height()};
    }

    void setGeometry(const QRect& r) override
    {
        if (enUnaLinea(r.width())) {
            QHBoxLayout::setGeometry(r);
            return;
        }
        // Solo el rectángulo de la capa: la colocación en dos líneas es la de aquí, no la de la caja.
        // NOLINTNEXTLINE(bugprone-parent-virtual-call)
        QLayout::setGeometry(r);
        // From here the row is known to have exactly two items, since `enUnaLinea()` is true for
        // any other count.
        QLayoutItem* etiqueta = itemAt(0);
        QLayoutItem* control = itemAt(1);
        const int altoEtiqueta = etiqueta->sizeHint().height();
        etiqueta->setGeometry(QRect(r.x(), r.y(), r.width(), altoEtiqueta));
        const QSize hint = control->sizeHint();
        // The control keeps its preferred width unless the row is narrower. In a row 200 wide at x
        // 0, a control of 150 goes from 50 to the right edge.
        const int ancho = std::min(hint.width(), r.width());
        control->setGeometry(QRect(r.x() + r.width() - ancho, r.y() + altoEtiqueta + separacionFilaPartida,
                                   ancho, hint.height()));
    }

private:
    // Must ask the box layout's minimum and not the one overridden above. With the figures 278 and
    // 190, a row of 200 would pass the latter and be squeezed into one line that needs 278.
    bool enUnaLinea(int ancho) const { return count() != 2 || ancho >= QHBoxLayout::minimumSize().width(); }
};

} // namespace CamposPropiedadesInterno

namespace Propiedades {

namespace CPI = CamposPropiedadesInterno;

QLabel* etiquetaPanel(const QFont& fuente, QRgb color, QWidget* padre)
{
    auto* l = new QLabel(padre);
    l->setFont(fuente);
    // Plain text, so a name that contains "<" or tags is shown as written.
    l->setTextFormat(Qt::PlainText);
    colorEtiqueta(l, color);
    return l;
}

void colorEtiqueta(QLabel* etiqueta, QRgb color)
{
    QPalette p = etiqueta->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(color));
    etiqueta->setPalette(p);
}

// Whole numbers lose their decimals and the rest keep one: 12 gives "12" and 12.34 gives "12.3".
// The text may therefore hold less than the number, which `CampoNumero::confirmar()` takes into
// account.
QString formatoCampoNumero(double numero)
{
    if (numero == std::round(numero))
        return QString::number(static_cast<qint64>(std::llround(numero)));
    return QString::number(numero, 'f', 1);
}

// Returns the number to store, or nothing both when the text is unreadable and when it would
// change nothing. The minimum is applied before comparing: "3,5" with a minimum of 5 becomes 5,
// and if 5 is the current number there is nothing to confirm.
std::optional<double> confirmarCampoNumero(const QString& texto, double actual, std::optional<double> minimo)
{
    QString t = texto;
    t.replace(u',', u'.');
    std::optional<double> v = CPI::leer(t.trimmed());
    if (!v)
        return std::nullopt;
    if (minimo && *v < *minimo)
        v = *minimo;
    if (*v == actual)
        return std::nullopt;
    return v;
}

// More lenient than `confirmarCampoNumero()`: it drops whatever is not a digit, point or minus, so
// "45 %" is read as 45. The result is held within the limits, 1200 becoming 100 when the maximum
// is 100. It needs `minimo` not above `maximo`, as `qBound` does.
std::optional<double> confirmarValorEditable(const QString& texto, double actual, double minimo,
                                             double maximo)
{
    QString t = texto;
    t.replace(u',', u'.');
    QString limpio;
    for (QChar c : t)
        if (c.isDigit() || c == u'.' || c == u'-')
            limpio.append(c);
    std::optional<double> v = CPI::leer(limpio);
    if (!v)
        return std::nullopt;
    const double r = qBound(minimo, *v, maximo);
    if (r == actual)
        return std::nullopt;
    return r;
}

// No limits and no comparison with an earlier value. An empty or unreadable text gives nothing,
// which the caller receives as having no test value.
std::optional<double> leerCampoPrueba(const QString& texto)
{
    QString t = texto.trimmed();
    t.replace(u',', u'.');
    return CPI::leer(t);
}

// ─── Fila ──────────────────────────────────────────────────────────────────────────────────────

Fila::Fila(QString etiqueta, QWidget* control, QWidget* padre)
    : QWidget(padre), _etiqueta(new QLabel(std::move(etiqueta), this)), _control(control)
{
    auto* capa = new CPI::CapaFila(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(8);
    _etiqueta->setFont(Tokens::fuente(13));
    QPalette pal = _etiqueta->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(TP::etiqueta));
    _etiqueta->setPalette(pal);
    // The label takes all the spare width and so pushes the control to the right edge.
    capa->addWidget(_etiqueta, 1);
    // Without a control the layout holds one item and `CapaFila` behaves as a plain horizontal
    // box.
    if (_control)
        capa->addWidget(_control, 0, Qt::AlignVCenter);
}

void Fila::fijarEtiqueta(const QString& etiqueta)
{
    if (_etiqueta->text() != etiqueta)
        _etiqueta->setText(etiqueta);
}

QString Fila::etiqueta() const
{
    return _etiqueta->text();
}

// ─── Ayuda ─────────────────────────────────────────────────────────────────────────────────────

Ayuda::Ayuda(QString texto, QWidget* padre) : QWidget(padre), _etiqueta(new QLabel(this))
{
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(12, 10, 12, 10);
    capa->addWidget(_etiqueta);
    _etiqueta->setWordWrap(true);
    _etiqueta->setTextFormat(Qt::RichText);
    _etiqueta->setFont(Tokens::fuente(12));
    QPalette pal = _etiqueta->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(TP::secundario));
    _etiqueta->setPalette(pal);
    fijarTexto(texto);
}

void Ayuda::fijarTexto(const QString& texto)
{
    // The second condition lets the first call through when the text is empty: `_texto` starts out
    // empty too and would match, yet the label has no content. Afterwards the label holds at least
    // the `div`.
    if (texto == _texto && !_etiqueta->text().isEmpty())
        return;
    // The label shows rich text for the sake of the line height, so the text is escaped before
    // being wrapped and its "<" or "&" appear literally.
    _texto = texto;
    // Interlineado de 1,4.
    _etiqueta->setText(u"<div style=\"line-height:140%\">"_s + texto.toHtmlEscaped() + u"</div>"_s);
}

void Ayuda::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath caja;
    caja.addRoundedRect(QRectF(rect()), 10, 10);
    p.fillPath(caja, QColor::fromRgba(TP::fondoAyuda));
}

// ─── CajaIconoPanel ────────────────────────────────────────────────────────────────────────────

CajaIconoPanel::CajaIconoPanel(QWidget* padre) : QWidget(padre) {}

void CajaIconoPanel::fijarIcono(IconoMaterial icono)
{
    if (icono != _icono) {
        _icono = icono;
        update();
    }
}

void CajaIconoPanel::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    cortar();
}

void CajaIconoPanel::paintEvent(QPaintEvent*)
{
    namespace TS = TokensSeccionesPanel;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(TS::fondoEquipo));
    p.drawRoundedRect(QRectF(rect()), 12, 12);
    // The icon is 12 px from the left and centred in whatever height the box has.
    _icono.pintar(p, QRectF(12, (height() - 18) / 2.0, 18, 18), 18, QColor::fromRgba(TS::acento));
}

// ─── Interruptor ───────────────────────────────────────────────────────────────────────────────

namespace {

// El interruptor a 0,8 de su tamaño: pista de 41,6 × 25,6, pulgar en el acento cuando está encendido.
class BotonInterruptor final : public QAbstractButton
{
public:
    explicit BotonInterruptor(QWidget* padre)
        : QAbstractButton(padre), _anim(new Animacion(CPI::duracionAlternar, this))
    {
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        _anim->setCurva(Curva::salidaCubica());
        connect(_anim, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    }
    // Keeps Qt's checked state and the drawing together. The animation runs from 0, off, to 1, on,
    // and `paintEvent()` derives position, size and colour from it.
    void fijarEncendido(bool encendido, bool animarlo)
    {
        setChecked(encendido);
        if (animarlo && CPI::animarCampos())
            _anim->animarHasta(encendido ? 1.0 : 0.0);
        else
            _anim->setValor(encendido ? 1.0 : 0.0);
    }
    QSize sizeHint() const override { return {42, 26}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const double t = _anim->valorCurvado();
        const QRectF pista(0.5, 0.5, 41.6 - 1, 25.6 - 1);
        // The track goes just half of the way to the accent, so the thumb, which reaches it in
        // full, still stands out.
        const QColor fondoPista = isEnabled() ? Tokens::mezclar(TP::pistaApagada, TP::acento, t * 0.5)
                                              : QColor::fromRgba(TP::pistaApagada);
        p.setPen(Qt::NoPen);
        p.setBrush(fondoPista);
        p.drawRoundedRect(pista, pista.height() / 2, pista.height() / 2);
        // The thumb grows as it travels: at t = 0 its diameter is 12.8 with the centre at x 12.8,
        // and at t = 1 it is 19.2 with the centre at 0.5 + 12.3 + 16 = 28.8.
        const double diametro = 12.8 + (19.2 - 12.8) * t;
        const double cx = pista.left() + pista.height() / 2 + (pista.width() - pista.height()) * t;
        p.setBrush(isEnabled() ? Tokens::mezclar(TP::pulgarApagado, TP::acento, t)
                               : QColor::fromRgba(TP::pistaApagada).darker(115));
        p.drawEllipse(QPointF(cx, pista.center().y()), diametro / 2, diametro / 2);
    }

private:
    Animacion* _anim;
};

} // namespace

Interruptor::Interruptor(QString etiqueta, bool valor, std::function<void(bool)> alCambiar, QWidget* padre)
    : QWidget(padre), _etiqueta(new QLabel(etiqueta, this)), _boton(new BotonInterruptor(this)), _valor(valor)
{
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    _etiqueta->setFont(Tokens::fuente(13));
    QPalette pal = _etiqueta->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(TP::etiqueta));
    _etiqueta->setPalette(pal);
    // Una etiqueta larga ("Botón «Comprobar» (prueba hasta el equipo)") pasa a la línea siguiente en lugar de
    // quedar cortada bajo el interruptor en un panel estrecho.
    _etiqueta->setWordWrap(true);
    capa->addWidget(_etiqueta, 1);
    capa->addWidget(_boton, 0, Qt::AlignVCenter);
    // Sets the initial drawing here because `_valor` already equals `valor`, so the `fijar()` at
    // the end of the constructor sees no change and leaves the button alone.
    static_cast<BotonInterruptor*>(_boton)->fijarEncendido(valor, false);
    // Qt has already flipped the checkable button when this signal arrives, so it is first put
    // back to `_valor`. The request goes out as the opposite value, and the switch moves when the
    // caller answers with `fijar()`.
    connect(_boton, &QAbstractButton::clicked, this, [this] {
        // El botón no guarda el valor: lo muestra el que llama al reconstruir.
        static_cast<BotonInterruptor*>(_boton)->fijarEncendido(_valor, false);
        if (_alCambiar)
            _alCambiar(!_valor);
    });
    fijar(etiqueta, valor, std::move(alCambiar));
}

void Interruptor::fijar(const QString& etiqueta, bool valor, std::function<void(bool)> alCambiar)
{
    if (_etiqueta->text() != etiqueta)
        _etiqueta->setText(etiqueta);
    _alCambiar = std::move(alCambiar);
    // Without a callback the switch shows its value but cannot be pressed.
    _boton->setEnabled(static_cast<bool>(_alCambiar));
    if (valor != _valor) {
        _valor = valor;
        static_cast<BotonInterruptor*>(_boton)->fijarEncendido(valor, true);
    }
}

// ─── Alternar ──────────────────────────────────────────────────────────────────────────────────

Alternar::Alternar(IconoMaterial icono, bool elegido, std::function<void()> alPulsar, QString ayuda,
                   QWidget* padre)
    : QAbstractButton(padre), _icono(icono), _elegido(elegido), _alPulsar(std::move(alPulsar)),
      _anim(new Animacion(CPI::duracionAlternar, this))
{
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was, for instance in a field being written.
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(32, 32);
    setToolTip(ayuda);
    setAccessibleName(ayuda);
    _anim->setValor(elegido ? 1 : 0);
    connect(_anim, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_alPulsar)
            _alPulsar();
    });
}

void Alternar::fijar(IconoMaterial icono, bool elegido, std::function<void()> alPulsar, const QString& ayuda)
{
    _alPulsar = std::move(alPulsar);
    if (toolTip() != ayuda) {
        setToolTip(ayuda);
        setAccessibleName(ayuda);
    }
    if (icono != _icono) {
        _icono = icono;
        update();
    }
    // The click never changes `_elegido` by itself; the mark appears or fades here, once the
    // caller has accepted the change.
    if (elegido != _elegido) {
        _elegido = elegido;
        if (CPI::animarCampos())
            _anim->animarHasta(elegido ? 1 : 0);
        else
            _anim->setValor(elegido ? 1 : 0);
    }
}

void Alternar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = _anim->valor();
    if (t > 0) {
        p.setPen(Qt::NoPen);
        // The background's opacity grows with the animation, at the same pace as the icon's colour
        // below.
        p.setBrush(Tokens::conAlfa(TP::acento, TP::alfaElegido * t));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    _icono.pintar(p, QRectF(rect()), 18, Tokens::mezclar(TP::icono, TP::acento, t));
}

// ─── Acción y mini botón ───────────────────────────────────────────────────────────────────────

Accion::Accion(IconoMaterial icono, QString ayuda, std::function<void()> alPulsar, bool activo, bool peligro,
               QWidget* padre)
    : QAbstractButton(padre), _icono(icono), _alPulsar(std::move(alPulsar)), _activo(activo),
      _peligro(peligro)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_Hover);
    setFixedSize(30, 30);
    setToolTip(ayuda);
    setAccessibleName(ayuda);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_alPulsar) {
            // Copia: la acción puede reconstruir el panel y cambiar (o borrar más tarde) este botón.
            const auto accion = _alPulsar;
            accion();
        }
    });
}

void Accion::fijar(IconoMaterial icono, const QString& ayuda, std::function<void()> alPulsar, bool activo,
                   bool peligro)
{
    _alPulsar = std::move(alPulsar);
    if (toolTip() != ayuda) {
        setToolTip(ayuda);
        setAccessibleName(ayuda);
    }
    // Repaints when something visible has changed; a new callback alone, the usual case on a panel
    // refresh, costs no painting.
    if (icono != _icono || activo != _activo || peligro != _peligro) {
        _icono = icono;
        _activo = activo;
        _peligro = peligro;
        update();
    }
}

QColor Accion::colorIcono() const
{
    // The disabled colour wins over the other two states. Active and dangerous actions are both
    // drawn in the accent.
    if (!isEnabled())
        return QColor::fromRgba(Tokens::iconoDeshabilitado);
    return QColor::fromRgba(_activo || _peligro ? TP::acento : TP::icono);
}

void Accion::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(isDown() ? Tokens::sombraCorta : Tokens::veloEncima));
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    _icono.pintar(p, QRectF(rect()), 19, colorIcono());
}

MiniBoton::MiniBoton(IconoMaterial icono, std::function<void()> alPulsar, bool activo, QWidget* padre)
    : QAbstractButton(padre), _icono(icono), _activo(activo)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setFixedSize(28, 26);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_alPulsar) {
            const auto accion = _alPulsar;
            accion();
        }
    });
    // Goes through `fijar()` so that the rule of enabling the button by its callback also holds
    // from the start.
    fijar(icono, std::move(alPulsar), activo);
}

void MiniBoton::fijar(IconoMaterial icono, std::function<void()> alPulsar, bool activo)
{
    _alPulsar = std::move(alPulsar);
    // No callback means disabled, which `paintEvent()` shows in grey. Callers use this for an
    // action that does not apply at the moment.
    setEnabled(static_cast<bool>(_alPulsar));
    if (icono != _icono || activo != _activo) {
        _icono = icono;
        _activo = activo;
        update();
    }
}

void MiniBoton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRgb color = !isEnabled() ? Tokens::iconoDeshabilitado : _activo ? TP::acento : TP::iconoMini;
    _icono.pintar(p, QRectF(rect()), 18, QColor::fromRgba(color));
}

// ─── Segmentado ────────────────────────────────────────────────────────────────────────────────

Segmentado::Segmentado(QVariant actual, QList<Opcion> opciones,
                       std::function<void(const QVariant&)> alCambiar, QWidget* padre)
    : QWidget(padre), _actual(std::move(actual)), _opciones(std::move(opciones)),
      _alCambiar(std::move(alCambiar)), _anim(new Animacion(CPI::duracionPulgar, this))
{
    setFixedHeight(32);
    // 190 de ancho si caben; en un panel estrecho encoge hasta lo que piden sus textos.
    setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    _anim->setCurva(Curva::salidaCubica());
    connect(_anim, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    // Puts the thumb on its option at once, so a new control does not slide when it first appears.
    moverPulgar(false);
}

void Segmentado::fijar(const QVariant& actual, const QList<Opcion>& opciones,
                       std::function<void(const QVariant&)> alCambiar)
{
    _alCambiar = std::move(alCambiar);
    bool mismas = opciones.size() == _opciones.size();
    // The lists count as equal when values and texts agree in the same order, and the loop stops
    // at the first difference.
    for (qsizetype i = 0; mismas && i < opciones.size(); ++i)
        mismas = opciones[i].valor == _opciones[i].valor && opciones[i].texto == _opciones[i].texto;
    if (mismas && actual == _actual)
        return;
    _opciones = opciones;
    _actual = actual;
    // The thumb slides just within the same list. With other options the old index may stand for
    // something else, so it is placed directly, and the minimum width is worked out again.
    moverPulgar(mismas);
    if (!mismas)
        updateGeometry();
    update();
}

QSize Segmentado::minimumSizeHint() const
{
    const QFontMetricsF medidas(CPI::fuenteSegmentado());
    double texto = 0;
    for (const Opcion& o : _opciones)
        texto = std::max(texto, medidas.horizontalAdvance(o.texto));
    const auto opciones = static_cast<double>(_opciones.size());
    // Each segment is as wide as the longest text, since they all share one width. With a longest
    // text of 40 and three options: (40 + 2 × 5) × 3 + 6 = 156, the 6 being the 3 px border at
    // each side. The preferred width is the ceiling.
    const auto ancho = static_cast<int>(std::ceil((texto + 2 * CPI::rellenoSegmento) * opciones)) + 6;
    return {std::min(ancho, sizeHint().width()), 32};
}

int Segmentado::elegida() const
{
    // Gives -1 when the current value is none of the options. The thumb then rests on the first
    // one, but `paintEvent()` colours no text as chosen.
    for (qsizetype i = 0; i < _opciones.size(); ++i)
        if (_opciones[i].valor == _actual)
            return static_cast<int>(i);
    return -1;
}

double Segmentado::posicionPulgar() const
{
    return _desde + (_hasta - _desde) * _anim->valorCurvado();
}

void Segmentado::moverPulgar(bool animarlo)
{
    const double destino = std::max(0, elegida());
    // Starts from where the thumb is now, so it must be read before `_hasta` changes. If it was
    // going from 0 to 2 and is at 1 when the choice returns to 0, it turns back from 1 without a
    // jump.
    _desde = posicionPulgar();
    _hasta = destino;
    if (animarlo && CPI::animarCampos() && _desde != _hasta) {
        _anim->setValor(0);
        _anim->adelante(0.0);
    } else {
        // Equal ends mean a thumb at rest; `paintEvent()` relies on that to draw the chosen text
        // in the full accent.
        _desde = _hasta;
        _anim->setValor(1);
    }
}

// Splits the width inside the 3 px border evenly: at 190 wide with two options each gets 92, and
// the second goes from x 95 to 187.
QRectF Segmentado::rectOpcion(int indice) const
{
    const QRectF dentro = QRectF(rect()).adjusted(3, 3, -3, -3);
    const double ancho =
        _opciones.isEmpty() ? dentro.width() : dentro.width() / static_cast<double>(_opciones.size());
    return QRectF(dentro.left() + ancho * indice, dentro.top(), ancho, dentro.height());
}

void Segmentado::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(TP::pista));
    p.drawRoundedRect(QRectF(rect()), 9, 9);
    if (_opciones.isEmpty())
        return;
    // El pulgar, con una sombra tenue.
    const QRectF r0 = rectOpcion(0);
    // The position is counted in segments, so 0.5 places the thumb halfway between the first and
    // the second.
    const QRectF pulgar = r0.translated(r0.width() * posicionPulgar(), 0);
    p.setBrush(QColor::fromRgba(TP::sombraPulgar));
    p.drawRoundedRect(pulgar.translated(0, 1), 7, 7);
    p.setBrush(QColor::fromRgba(TP::pulgar));
    p.drawRoundedRect(pulgar, 7, 7);
    p.setFont(CPI::fuenteSegmentado());
    // While the thumb moves, the chosen text gains colour with t and the one it left loses it with
    // 1 - t; the others stay in the secondary colour.
    const int elegidaAhora = elegida();
    const double t = _anim->valorCurvado();
    for (int i = 0; i < _opciones.size(); ++i) {
        // El color de la elegida llega con el pulgar.
        const double fuerza = i == elegidaAhora ? t : (i == qRound(_desde) && elegidaAhora >= 0 ? 1 - t : 0);
        p.setPen(Tokens::mezclar(TP::secundario, TP::acento,
                                 i == elegidaAhora && _desde == _hasta ? 1.0 : fuerza));
        // Más estrecho que su mínimo (un panel que no deja sitio ni bajando de línea): puntos suspensivos.
        const QRectF caja = rectOpcion(i);
        p.drawText(
            caja, Qt::AlignCenter,
            p.fontMetrics().elidedText(_opciones[i].texto, Qt::ElideRight, static_cast<int>(caja.width())));
    }
}

void Segmentado::mouseReleaseEvent(QMouseEvent* evento)
{
    // The choice is made on release, so dragging out of the control before letting go cancels it.
    if (evento->button() != Qt::LeftButton || !rect().contains(evento->position().toPoint()))
        return;
    for (int i = 0; i < _opciones.size(); ++i) {
        // Widening each area by 3 px makes the border count as part of the outer options.
        // Neighbours then overlap and the first in order wins: at 190 wide with two options, the
        // first reaches x 98.
        if (rectOpcion(i).adjusted(-3, -3, 3, 3).contains(evento->position())) {
            if (_alCambiar) {
                // Reports the option pressed, even the current one, and moves nothing here: the
                // thumb waits for `fijar()`.
                const auto cambio = _alCambiar;
                cambio(_opciones[i].valor);
            }
            return;
        }
    }
}

// ─── Campo de texto ────────────────────────────────────────────────────────────────────────────

CampoTexto::CampoTexto(QString etiqueta, QString texto, std::function<void(const QString&)> alCambiar,
                       bool multilinea, bool vivo, QWidget* padre)
    : QWidget(padre), _actual(texto), _vivo(vivo), _alCambiar(std::move(alCambiar))
{
    QWidget* editor = nullptr;
    // Null until the decoration exists, because `ajustarAlto()` can run before that and tests for
    // it.
    _decorado = nullptr;
    if (multilinea) {
        _multi = new QPlainTextEdit;
        _multi->setPlainText(texto);
        // Tab moves on to the next field as in the single-line case, instead of writing a tab
        // character.
        _multi->setTabChangesFocus(true);
        _multi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
        editor = _multi;
        // `textChanged` is also emitted when the program sets the text, hence the `_poniendo`
        // test. `QLineEdit::textEdited`, used in the other branch, comes from the user's typing
        // alone.
        connect(_multi, &QPlainTextEdit::textChanged, this, [this] {
            ajustarAlto();
            if (!_poniendo && _vivo && _alCambiar)
                _alCambiar(_multi->toPlainText());
        });
    } else {
        _linea = new QLineEdit(texto);
        editor = _linea;
        connect(_linea, &QLineEdit::textEdited, this, [this](const QString& t) {
            if (_vivo && _alCambiar)
                _alCambiar(t);
        });
        // A field that is not live reports on Enter or on losing the focus. In the multiline one
        // Enter writes a new line, so there the focus alone decides.
        connect(_linea, &QLineEdit::returnPressed, this, [this] {
            if (!_vivo && _alCambiar)
                _alCambiar(_linea->text());
        });
    }
    // Lets `eventFilter()` see the editor lose the focus, which is when a field that is not live
    // confirms.
    editor->installEventFilter(this);
    _decorado = decoracionCampoEditor(editor, std::move(etiqueta));
    _decorado->setParent(this);
    editor->setFont(Tokens::fuente(13.5));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(_decorado);
    ajustarAlto();
}

QWidget* CampoTexto::editor() const
{
    return _linea ? static_cast<QWidget*>(_linea) : static_cast<QWidget*>(_multi);
}

void CampoTexto::fijarEtiqueta(const QString& etiqueta)
{
    _decorado->fijarEtiqueta(etiqueta);
}

QString CampoTexto::etiqueta() const
{
    return _decorado->etiqueta();
}

QString CampoTexto::texto() const
{
    return _linea ? _linea->text() : _multi->toPlainText();
}

bool CampoTexto::tieneFoco() const
{
    return editor()->hasFocus();
}

void CampoTexto::ponerTexto(const QString& texto)
{
    // Marks the change as the program's own, so a live multiline field does not send the caller
    // back the text it has just given.
    _poniendo = true;
    if (_linea)
        _linea->setText(texto);
    else
        _multi->setPlainText(texto);
    _poniendo = false;
}

void CampoTexto::fijar(const QString& texto, std::function<void(const QString&)> alCambiar)
{
    _alCambiar = std::move(alCambiar);
    // Kept up to date even while the user is writing, because `eventFilter()` compares with it: a
    // text the caller already has is not sent again when the focus leaves.
    _actual = texto;
    // Con el foco, lo que se escribe manda; sin él, el texto del que llama.
    if (!tieneFoco() && this->texto() != texto)
        ponerTexto(texto);
}

void CampoTexto::ajustarAlto()
{
    // También llega mientras la decoración prepara el campo, antes de tenerla.
    if (!_multi || !_decorado)
        return;
    // De 3 a 8 líneas.
    const int lineas = qBound(3, _multi->document()->blockCount() + 0, 8);
    // Counts paragraphs, not wrapped lines. With 5 paragraphs and a line spacing of 18 the editor
    // is 18 × 5 + 4 = 94 high and its frame 94 + 34 = 128; with 1 paragraph it still gets the
    // height of 3.
    const int alto = QFontMetrics(_multi->font()).lineSpacing() * lineas + 4;
    if (_multi->minimumHeight() != alto) {
        _multi->setFixedHeight(alto);
        _decorado->setFixedHeight(alto + 34);
    }
}

bool CampoTexto::eventFilter(QObject* objeto, QEvent* evento)
{
    // Runs just for a changed text, and the event then goes on to the editor, which needs it to
    // end its own focus handling.
    if (objeto == editor() && evento->type() == QEvent::FocusOut && !_vivo && _alCambiar) {
        const QString t = texto();
        if (t != _actual) {
            const auto cambio = _alCambiar;
            cambio(t);
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

// ─── Campo numérico ────────────────────────────────────────────────────────────────────────────

CampoNumero::CampoNumero(QString etiqueta, double numero, std::function<void(double)> alConfirmar,
                         std::optional<double> minimo, QWidget* padre)
    : QWidget(padre), _linea(new QLineEdit(formatoCampoNumero(numero))), _numero(numero), _minimo(minimo),
      _alConfirmar(std::move(alConfirmar))
{
    _linea->setValidator(CPI::validadorNumerico(_linea));
    _linea->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    _linea->installEventFilter(this);
    auto* decorado = decoracionCampoEditor(_linea, std::move(etiqueta));
    _linea->setFont(Tokens::fuente(13.5));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(decorado);
    connect(_linea, &QLineEdit::returnPressed, this, &CampoNumero::confirmar);
}

void CampoNumero::fijar(double numero, std::function<void(double)> alConfirmar, std::optional<double> minimo)
{
    _alConfirmar = std::move(alConfirmar);
    _minimo = minimo;
    _numero = numero;
    // A refresh of the panel does not overwrite a half-written number; the new one is kept in
    // `_numero` all the same and serves as the reference for `confirmar()`.
    if (!_linea->hasFocus()) {
        const QString t = formatoCampoNumero(numero);
        if (_linea->text() != t)
            _linea->setText(t);
    }
}

void CampoNumero::confirmar()
{
    // Sin tocar, lo que se ve es el número redondeado: confirmarlo perdería sus decimales.
    if (_linea->text() == formatoCampoNumero(_numero))
        return;
    // For example, 12.34 is shown as "12.3": leaving it untouched never gets here and keeps 12.34,
    // while writing "12,5" confirms 12.5.
    const std::optional<double> v = confirmarCampoNumero(_linea->text(), _numero, _minimo);
    if (!v) {
        // Ilegible: vuelve el número que había. Igual: el texto escrito se queda.
        QString t = _linea->text();
        t.replace(u',', u'.');
        if (!CPI::leer(t.trimmed()))
            _linea->setText(formatoCampoNumero(_numero));
        return;
    }
    // Enter and the later loss of focus both end up here. If the caller answers the first with
    // `fijar()`, the text equals the formatted number by the second and nothing is sent twice.
    if (_alConfirmar) {
        const auto confirmarlo = _alConfirmar;
        confirmarlo(*v);
    }
}

bool CampoNumero::eventFilter(QObject* objeto, QEvent* evento)
{
    // Leaving the field confirms it just as Enter does.
    if (objeto == _linea && evento->type() == QEvent::FocusOut)
        confirmar();
    return QWidget::eventFilter(objeto, evento);
}

// ─── Valor editable ────────────────────────────────────────────────────────────────────────────

ValorEditable::ValorEditable(double numero, QString sufijo, double minimo, double maximo,
                             std::function<void(double)> alConfirmar, QWidget* padre)
    : QWidget(padre), _numero(numero), _sufijo(std::move(sufijo)), _minimo(minimo), _maximo(maximo),
      _alConfirmar(std::move(alConfirmar)), _linea(new QLineEdit(this)), _sufijoCampo(new QLabel(this)),
      _encima(new Animacion(CPI::duracionValor, this)), _aspecto(new Animacion(CPI::duracionValor, this))
{
    setFixedSize(52, 30);
    setCursor(Qt::IBeamCursor);
    setToolTip(u"Escribir un valor exacto"_s);
    connect(_encima, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_aspecto, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    _linea->setFrame(false);
    _linea->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _linea->setFont(Tokens::fuente(12.5));
    QPalette pal = _linea->palette();
    pal.setColor(QPalette::Base, Qt::transparent);
    pal.setColor(QPalette::Text, QColor::fromRgba(TP::etiqueta));
    _linea->setPalette(pal);
    // The real field stays hidden at rest, when `paintEvent()` draws the value as text; the filter
    // catches Escape and the loss of focus while it is being edited.
    _linea->installEventFilter(this);
    _linea->hide();
    _sufijoCampo->setFont(Tokens::fuente(12.5));
    QPalette palSufijo = _sufijoCampo->palette();
    palSufijo.setColor(QPalette::WindowText, QColor::fromRgba(TP::secundario));
    _sufijoCampo->setPalette(palSufijo);
    _sufijoCampo->hide();
    connect(_linea, &QLineEdit::returnPressed, this, [this] { terminar(true); });
}

void ValorEditable::fijar(double numero, const QString& sufijo, double minimo, double maximo,
                          std::function<void(double)> alConfirmar)
{
    _alConfirmar = std::move(alConfirmar);
    // A new value during an edit changes `_numero` and the limits but not the text being written,
    // which is checked against the new limits when it is confirmed.
    if (numero == _numero && sufijo == _sufijo && minimo == _minimo && maximo == _maximo)
        return;
    _numero = numero;
    _sufijo = sufijo;
    _minimo = minimo;
    _maximo = maximo;
    update();
}

QString ValorEditable::textoVisto() const
{
    // Rounded to a whole number just for display: 44.6 with the suffix " %" is seen as "45 %".
    return QString::number(std::llround(_numero)) + _sufijo;
}

void ValorEditable::empezarEdicion()
{
    if (_editando)
        return;
    _editando = true;
    _linea->setText(QString::number(std::llround(_numero)));
    const QString sufijo = _sufijo.trimmed();
    _sufijoCampo->setText(sufijo);
    _sufijoCampo->setVisible(!sufijo.isEmpty());
    // The size has not changed, so Qt would send no resize; the handler is called directly to make
    // room for the suffix just set. It does not use its event, so null is fine.
    resizeEvent(nullptr);
    _linea->show();
    // With everything selected, the first key typed replaces the old number.
    _linea->selectAll();
    _linea->setFocus(Qt::MouseFocusReason);
    if (CPI::animarCampos())
        _aspecto->adelante();
    else
        _aspecto->setValor(1);
}

void ValorEditable::terminar(bool confirmarlo)
{
    if (!_editando)
        return;
    // Primero se deja de editar: la pérdida de foco que sigue ya no confirma nada.
    _editando = false;
    const QString texto = _linea->text();
    _linea->hide();
    _sufijoCampo->hide();
    if (CPI::animarCampos())
        _aspecto->atras();
    else
        _aspecto->setValor(0);
    if (!confirmarlo)
        return;
    // The limits are applied here, so a number outside them reaches the caller already held
    // within. An unreadable or equal one is dropped, and the display goes on showing `_numero`.
    if (const std::optional<double> v = confirmarValorEditable(texto, _numero, _minimo, _maximo);
        v && _alConfirmar) {
        const auto confirmar = _alConfirmar;
        confirmar(*v);
    }
}

void ValorEditable::resizeEvent(QResizeEvent*)
{
    const int anchoSufijo = _sufijoCampo->isVisibleTo(this) || !_sufijoCampo->text().isEmpty()
                                ? _sufijoCampo->sizeHint().width()
                                : 0;
    const QRect dentro = rect().adjusted(6, 3, -6, -3);
    // Puts the suffix against the right edge and the field before it with a gap of 2 px. In the 52
    // px of the control the inside goes from 6 to 45: a suffix 10 wide takes 36 to 45 and the
    // field 6 to 33.
    _sufijoCampo->setGeometry(dentro.right() - anchoSufijo + 1, dentro.top(), anchoSufijo, dentro.height());
    _linea->setGeometry(dentro.adjusted(0, 0, anchoSufijo ? -anchoSufijo - 2 : 0, 0));
}

bool ValorEditable::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == _linea) {
        if (evento->type() == QEvent::FocusOut) {
            terminar(true);
        } else if (evento->type() == QEvent::KeyPress &&
                   static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape) {
            // Must come before `clearFocus()`: that sends a `FocusOut`, which would confirm the
            // text if the edit were still open.
            terminar(false);
            _linea->clearFocus();
            // Consumes the key, so Escape closes this edit and does not also reach what surrounds
            // it.
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void ValorEditable::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton)
        empezarEdicion();
}

void ValorEditable::enterEvent(QEnterEvent*)
{
    CPI::animarCampos() ? _encima->adelante() : _encima->setValor(1);
}

void ValorEditable::leaveEvent(QEvent*)
{
    CPI::animarCampos() ? _encima->atras() : _encima->setValor(0);
}

void ValorEditable::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Blends the two looks: at 0 just the text is drawn, at 1 just the field's background, and in
    // between each gets its share of the opacity.
    const double e = _aspecto->valor();
    if (e > 0) {
        // El campo compacto: relleno gris, esquinas de 7 y borde de 1,2 en el acento con el foco.
        p.setOpacity(e);
        p.setPen(_linea->hasFocus() ? QPen(QColor::fromRgba(TP::acento), 1.2) : Qt::NoPen);
        p.setBrush(QColor::fromRgba(TP::rellenoCampo));
        p.drawRoundedRect(QRectF(rect()).adjusted(0.6, 0.6, -0.6, -0.6), 7, 7);
    }
    if (e >= 1)
        return;
    p.setOpacity(1 - e);
    const double h = _encima->valor();
    const QFont f = Tokens::fuente(12.5);
    const QString texto = textoVisto();
    const QFontMetricsF m(f);
    const double ancho = m.horizontalAdvance(texto);
    // The text ends 6 px from the right edge, the same inset `resizeEvent()` gives the field, so
    // the number barely shifts when editing starts.
    const QRectF caja(width() - ancho - 6, (height() - m.height()) / 2, ancho, m.height());
    if (h > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(TP::pista, h));
        p.drawRoundedRect(caja.adjusted(-4, -2, 4, 3), 5, 5);
    }
    p.setPen(Tokens::mezclar(TP::secundario, TP::acento, h));
    p.setFont(f);
    p.drawText(caja, Qt::AlignRight | Qt::AlignVCenter, texto);
    // Subrayado de puntos.
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::mezclar(TP::subrayado, TP::acento, h));
    // Dots of 1.5 px every 3 px, as long as the text is wide.
    for (double x = caja.left(); x < caja.right(); x += 3)
        p.drawRect(QRectF(x, caja.bottom(), 1.5, 1));
}

// ─── Deslizador ────────────────────────────────────────────────────────────────────────────────

BarraDeslizador::BarraDeslizador(QWidget* padre) : QWidget(padre)
{
    setMinimumWidth(60);
    setFixedHeight(30);
    setMouseTracking(true);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BarraDeslizador::fijar(double numero, double minimo, double maximo)
{
    if (numero == _numero && minimo == _minimo && maximo == _maximo)
        return;
    _numero = numero;
    _minimo = minimo;
    _maximo = maximo;
    update();
}

double BarraDeslizador::valorEn(double x) const
{
    const double izquierda = CPI::radioHalo;
    // At least 1, so a bar narrower than its two halos does not divide by zero or by a negative
    // width.
    const double ancho = std::max(1.0, width() - 2 * CPI::radioHalo);
    // Outside the track the nearest end counts. In a bar 228 wide the track goes from 14 to 214: x
    // = 64 gives 0.25, which is 25 in a range of 0 to 100, and x = 5 gives 0.
    const double t = qBound(0.0, (x - izquierda) / ancho, 1.0);
    return _minimo + (_maximo - _minimo) * t;
}

double BarraDeslizador::xPulgar() const
{
    const double rango = _maximo - _minimo;
    // The inverse of `valorEn()`. An empty or reversed range leaves the thumb at the left end
    // instead of dividing by zero, and a value outside the range stops at the nearest end.
    const double t = rango > 0 ? qBound(0.0, (_numero - _minimo) / rango, 1.0) : 0.0;
    return CPI::radioHalo + (width() - 2 * CPI::radioHalo) * t;
}

void BarraDeslizador::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double cy = height() / 2.0;
    const double x = xPulgar();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(TP::pistaDeslizador));
    p.drawRoundedRect(QRectF(CPI::radioHalo, cy - 1.5, width() - 2 * CPI::radioHalo, 3), 1.5, 1.5);
    p.setBrush(QColor::fromRgba(TP::acento));
    // The filled part, drawn over the track from its start to the centre of the thumb.
    p.drawRoundedRect(QRectF(CPI::radioHalo, cy - 1.5, x - CPI::radioHalo, 3), 1.5, 1.5);
    if (_arrastrando || underMouse()) {
        p.setBrush(Tokens::conAlfa(TP::acento, TP::alfaHalo));
        p.drawEllipse(QPointF(x, cy), CPI::radioHalo, CPI::radioHalo);
    }
    p.setBrush(QColor::fromRgba(TP::acento));
    p.drawEllipse(QPointF(x, cy), CPI::radioPulgar, CPI::radioPulgar);
}

void BarraDeslizador::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    _arrastrando = true;
    // The start is announced before the first value, so the caller can open the gesture that the
    // following values belong to.
    if (alEmpezar) {
        const auto empezar = alEmpezar;
        empezar();
    }
    // Pressing anywhere on the track already asks for the value at that point, so a simple click
    // is a complete gesture.
    if (alMover) {
        const auto mover = alMover;
        mover(valorEn(evento->position().x()));
    }
    update();
}

void BarraDeslizador::mouseMoveEvent(QMouseEvent* evento)
{
    if (!_arrastrando || !alMover)
        return;
    const auto mover = alMover;
    // Reports the value without moving the thumb, which follows when the caller answers with
    // `fijar()`. Qt keeps sending moves here while the button is held, even outside the bar, and
    // `valorEn()` limits them.
    mover(valorEn(evento->position().x()));
}

void BarraDeslizador::mouseReleaseEvent(QMouseEvent*)
{
    _arrastrando = false;
    update();
}

Deslizador::Deslizador(QString etiqueta, double numero, double minimo, double maximo,
                       std::function<void(double)> alCambiar, std::function<void()> alEmpezar, QString sufijo,
                       QWidget* padre)
    : QWidget(padre), _etiqueta(new QLabel(std::move(etiqueta), this)), _barra(new BarraDeslizador(this)),
      _valor(new ValorEditable(numero, sufijo, minimo, maximo, {}, this)), _numero(numero)
{
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    _etiqueta->setFixedWidth(CPI::anchoEtiquetaDeslizador);
    _etiqueta->setFont(Tokens::fuente(13));
    QPalette pal = _etiqueta->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(TP::etiqueta));
    _etiqueta->setPalette(pal);
    capa->addWidget(_etiqueta);
    capa->addWidget(_barra, 1);
    capa->addWidget(_valor);
    // Set once: these two read the members at the moment of the call, so `fijar()` has only to
    // replace the members.
    _barra->alEmpezar = [this] {
        if (_alEmpezar)
            _alEmpezar();
    };
    _barra->alMover = [this](double v) {
        if (_alCambiar)
            _alCambiar(v);
    };
    // Completes the pieces built above, the bar without a range and the editable value with an
    // empty callback.
    fijar(numero, minimo, maximo, std::move(alCambiar), std::move(alEmpezar), sufijo);
}

void Deslizador::fijar(double numero, double minimo, double maximo, std::function<void(double)> alCambiar,
                       std::function<void()> alEmpezar, const QString& sufijo)
{
    _alCambiar = std::move(alCambiar);
    _alEmpezar = std::move(alEmpezar);
    _numero = numero;
    _barra->fijar(numero, minimo, maximo);
    _valor->fijar(numero, sufijo, minimo, maximo, [this](double v) {
        // Un valor escrito es un gesto de un paso.
        const auto empezar = _alEmpezar;
        // Both are copied before calling either, because the first may bring a new `fijar()` that
        // replaces the members; the typed number still goes to the callback it was meant for.
        const auto cambiar = _alCambiar;
        if (empezar)
            empezar();
        if (cambiar)
            cambiar(v);
    });
}

// ─── Campo de prueba ───────────────────────────────────────────────────────────────────────────

CampoPrueba::CampoPrueba(QString etiqueta, std::optional<double> numero,
                         std::function<void(std::optional<double>)> alCambiar,
                         std::optional<QString> resultado, QWidget* padre)
    : QWidget(padre), _linea(new QLineEdit(numero ? QString::number(*numero, 'g', 15) : QString())),
      _cerrar(new QAction(this)), _lineaResultado(new QLabel), _cajaResultado(new QWidget(this)),
      _alCambiar(std::move(alCambiar)), _altoResultado(new Animacion(CPI::duracionResultado, this))
{
    _linea->setValidator(CPI::validadorNumerico(_linea));
    _linea->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    const qreal escala = devicePixelRatioF();
    auto* matraz =
        new QAction(QIcon(CPI::glifo(IconosPanel::matraz, 18, TP::secundario, escala)), QString(), _linea);
    _linea->addAction(matraz, QLineEdit::LeadingPosition);
    _cerrar->setIcon(QIcon(CPI::glifo(IconosPanel::cerrar, 16, TP::secundario, escala)));
    _cerrar->setToolTip(u"Dejar de probar"_s);
    _cerrar->setText(u"Dejar de probar"_s);
    _linea->addAction(_cerrar, QLineEdit::TrailingPosition);
    // The cross is offered just while there is something to clear.
    _cerrar->setVisible(!_linea->text().isEmpty());
    auto* decorado = decoracionCampoEditor(_linea, std::move(etiqueta));
    _linea->setFont(Tokens::fuente(13.5));

    auto* capaResultado = new QVBoxLayout(_cajaResultado);
    capaResultado->setContentsMargins(4, 6, 0, 0);
    capaResultado->addWidget(_lineaResultado);
    _lineaResultado->setFont(Tokens::fuente(12, 600));
    _lineaResultado->setWordWrap(true);
    QPalette pal = _lineaResultado->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(TP::acento));
    _lineaResultado->setPalette(pal);
    // Starts folded. The box stays in the layout and its maximum height alone opens or closes it.
    _cajaResultado->setMaximumHeight(0);
    // Follows the animation: with a preferred height of 22, t = 0.5 allows 11.
    connect(_altoResultado, &Animacion::cambiado, this, [this](double t) {
        _cajaResultado->setMaximumHeight(qRound(_cajaResultado->sizeHint().height() * t));
    });

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    capa->addWidget(decorado);
    capa->addWidget(_cajaResultado);

    // Connected after the initial text is in place, so building the field reports nothing. It does
    // catch the `clear()` of the cross, which reaches the caller as an empty value.
    connect(_linea, &QLineEdit::textChanged, this, [this](const QString& texto) {
        _cerrar->setVisible(!texto.isEmpty());
        if (_alCambiar) {
            const auto cambio = _alCambiar;
            cambio(leerCampoPrueba(texto));
        }
    });
    connect(_cerrar, &QAction::triggered, this, [this] { _linea->clear(); });
    fijar(_alCambiar, resultado);
    // An initial result is shown open from the start, without the animation that `fijar()` asks
    // for when one appears.
    ajustarResultado(false);
}

void CampoPrueba::fijar(std::function<void(std::optional<double>)> alCambiar,
                        const std::optional<QString>& resultado)
{
    _alCambiar = std::move(alCambiar);
    if (resultado == _resultado)
        return;
    // The animation is for a result that appears or goes away; when one replaces another, the text
    // changes in place. On going away the old text stays in the label, so the line is not blank
    // while it folds.
    const bool antes = _resultado.has_value();
    _resultado = resultado;
    if (_resultado)
        _lineaResultado->setText(u"→ "_s + *_resultado);
    if (antes != _resultado.has_value())
        ajustarResultado(true);
}

void CampoPrueba::ajustarResultado(bool animarlo)
{
    const double destino = _resultado ? 1.0 : 0.0;
    if (animarlo && CPI::animarCampos()) {
        _altoResultado->animarHasta(destino);
    } else {
        _altoResultado->setValor(destino);
        // At rest the limit is lifted altogether rather than set to the preferred height, so a
        // result that wraps into more lines can take the room it needs.
        _cajaResultado->setMaximumHeight(_resultado ? QWIDGETSIZE_MAX : 0);
    }
}

} // namespace Propiedades
