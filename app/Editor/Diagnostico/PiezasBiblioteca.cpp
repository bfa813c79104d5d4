/*
 * Builds and paints the small widgets that the diagnostics editor is assembled from: buttons, a
 * switch, text and number fields, section headings, a verdict pill and a turning arrow. User input
 * leaves the interactive ones through a std::function handed to the constructor, which may be
 * empty. State comes back in through calls such as ponerValor, ponerSalta, animar and fijar, which
 * return early when nothing changes. Desplegado and FlechaDesplegar each drive an Animacion and
 * derive a height or an angle from its curved value. Size hints and paint code share the same
 * pixel figures, so the two have to change together.
 */
#include "PiezasBiblioteca.h"

#include "Diagrama/Formulas/FormatoNumero.h"
#include "Editor/Pantallas/PiezasEleccion.h"
#include "Kit/Dialogos/CampoEditor.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Kit/Efectos/FundidoCruzado.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "TokensBibliotecaDiagnosticos.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QTextBlock>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace BibliotecaDiagnosticos {

// Inline, so the rest of the code uses these names unqualified. Unlike an unnamed namespace it
// leaves them with external linkage, so a second definition with the same signature in this
// namespace would clash when linking.
inline namespace PiezasBibliotecaInterno {

namespace TP = TokensBibliotecaDiagnosticos;

// The label is returned without a parent; the layout it is added to gives it one. The colour goes
// through the palette's WindowText role, the one QLabel draws plain text with.
QLabel* etiquetaPieza(const QString& texto, double px, QRgb color, int peso = 400)
{
    auto* l = new QLabel(texto);
    l->setFont(Tokens::fuente(px, peso));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(p);
    return l;
}

} // namespace PiezasBibliotecaInterno

// Takes a full code point, not a QChar: fromUcs4 turns a value above 0xFFFF into a surrogate pair,
// so one glyph may be two QChars long. The painter keeps the font and pen set here, and callers
// that draw afterwards must set their own.
void pintarGlifo(QPainter& p, const QRectF& caja, char32_t codigo, double px, const QColor& color)
{
    const QFont f = IconoMaterial::fuente(px);
    const QFontMetricsF m(f);
    if (!m.inFontUcs4(codigo))
        codigo = 0xe002; // el triángulo de aviso si la fuente no trae el glifo
    p.setFont(f);
    p.setPen(color);
    p.drawText(caja, Qt::AlignCenter, QString::fromUcs4(&codigo, 1));
}

// ── Despliegue ──

Desplegado::Desplegado(std::chrono::milliseconds duracion, QObject* padre)
    : QObject(padre), _anim(new Animacion(duracion, this))
{
    _anim->setCurva(Curva::salidaCubica());
    connect(_anim, &Animacion::cambiado, this, [this] { _aplicar(); });
    // The end of the animation has to reach _aplicar too, because its resting branch is what lifts
    // the height cap or hides the body.
    connect(_anim, &Animacion::terminada, this, [this] { _aplicar(); });
}

// Adopts a body and jumps straight to its state. The animation is stopped and _abierto is set
// before _aplicar runs, since the resting branch reads both.
void Desplegado::poner(QWidget* cuerpo, bool abierto)
{
    _cuerpo = cuerpo;
    _abierto = abierto;
    _anim->detener();
    _anim->setValor(abierto ? 1.0 : 0.0);
    _aplicar();
}

// Calling it again with the current target does nothing, so a running animation is not restarted.
// A call with the opposite target turns it round.
void Desplegado::animar(bool abierto)
{
    if (abierto == _abierto)
        return;
    _abierto = abierto;
    if (_cuerpo && abierto) {
        // The cap goes to zero before the body is shown; the other way round it could appear at
        // full height before the first step. If a closing is reversed halfway, the _aplicar call
        // below restores the matching height at once.
        _cuerpo->setMaximumHeight(0);
        _cuerpo->setVisible(true);
    }
    if (abierto)
        _anim->adelante();
    else
        _anim->atras();
    _aplicar();
}

// Translates the animation value into the body's maximum height. With a size hint 200 high and a
// curved value of 0.25 the cap is 50.
void Desplegado::_aplicar()
{
    if (!_cuerpo)
        return;
    // Clamped so that the cap is never negative and never exceeds the size hint, whatever the
    // curve returns.
    const double v = std::clamp(_anim->valorCurvado(), 0.0, 1.0);
    if (!_anim->animando()) {
        // At rest the cap is removed, not left at the last size hint, so an open body can still
        // grow when its contents do. Visibility follows _abierto, which takes a closed body out of
        // the layout.
        _cuerpo->setMaximumHeight(QWIDGETSIZE_MAX);
        _cuerpo->setVisible(_abierto);
        return;
    }
    // While closing, _abierto is already false, yet the body must stay visible until the animation
    // ends.
    _cuerpo->setVisible(true);
    _cuerpo->setMaximumHeight(qRound(v * _cuerpo->sizeHint().height()));
}

// ── Botones ──

BotonTexto::BotonTexto(IconoMaterial icono, QString texto, std::function<void()> alPulsar, QRgb color,
                       QWidget* padre)
    : QAbstractButton(padre), _icono(icono), _color(color)
{
    // The text lives in QAbstractButton; sizeHint and paintEvent both read it from there.
    setText(texto);
    setAccessibleName(texto);
    setFont(Tokens::fuente(13, 600));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [f = std::move(alPulsar)] {
        if (f)
            f();
    });
}

QSize BotonTexto::sizeHint() const
{
    const QFontMetricsF m(font());
    // 18 for the icon, 6 for the gap and 20 for the margins, 8 on the left and 12 on the right. A
    // text 70 wide gives a button 114 wide; paintEvent starts the text at 32, so 12 remain after
    // it.
    return QSize(qCeil(m.horizontalAdvance(text()) + 18 + 6 + 20), 32);
}

void BotonTexto::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor c = isEnabled() ? QColor::fromRgba(_color) : QColor::fromRgba(Tokens::iconoDeshabilitado);
    // A disabled button gets no hover background, even if the pointer is still over it.
    if (_encima && isEnabled()) {
        QPainterPath fondo;
        fondo.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p.fillPath(fondo, Tokens::conAlfa(_color, isDown() ? 0.12 : 0.06));
    }
    _icono.pintar(p, QRectF(8, 0, 18, height()), 18, c);
    p.setFont(font());
    p.setPen(c);
    p.drawText(QRectF(8 + 18 + 6, 0, width() - 32, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

void BotonTexto::enterEvent(QEnterEvent* e)
{
    _encima = true;
    update();
    QAbstractButton::enterEvent(e);
}

void BotonTexto::leaveEvent(QEvent* e)
{
    _encima = false;
    update();
    QAbstractButton::leaveEvent(e);
}

BotonIcono::BotonIcono(IconoMaterial icono, QString descripcion, std::function<void()> alPulsar, QRgb color,
                       QWidget* padre)
    : QAbstractButton(padre), _icono(icono), _color(color)
{
    setToolTip(descripcion);
    setAccessibleName(descripcion);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A button without a callback is created disabled. This has to come before the connect below,
    // which moves alPulsar away.
    setEnabled(static_cast<bool>(alPulsar));
    connect(this, &QAbstractButton::clicked, this, [f = std::move(alPulsar)] {
        if (f)
            f();
    });
}

void BotonIcono::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (_encima && isEnabled()) {
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(_color, isDown() ? 0.14 : 0.08));
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    _icono.pintar(p, QRectF(rect()), 18,
                  isEnabled() ? QColor::fromRgba(_color) : QColor::fromRgba(Tokens::iconoDeshabilitado));
}

void BotonIcono::enterEvent(QEnterEvent* e)
{
    _encima = true;
    update();
    QAbstractButton::enterEvent(e);
}

void BotonIcono::leaveEvent(QEvent* e)
{
    _encima = false;
    update();
    QAbstractButton::leaveEvent(e);
}

Interruptor::Interruptor(bool encendido, std::function<void(bool)> alCambiar, QWidget* padre)
    : QAbstractButton(padre)
{
    setCheckable(true);
    // Set before the connection is made, so the initial state is not reported as a change by the
    // user.
    setChecked(encendido);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // toggled is also emitted when code calls setChecked with a different state, so that reaches
    // the callback too unless the signals are blocked.
    connect(this, &QAbstractButton::toggled, this, [this, f = std::move(alCambiar)](bool si) {
        update();
        if (f)
            f(si);
    });
}

void Interruptor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF pista(2, 4, width() - 4, height() - 8);
    const bool si = isChecked();
    p.setPen(Qt::NoPen);
    p.setBrush(si ? Tokens::conAlfa(TP::acento, 0.35) : QColor::fromRgba(Tokens::pista));
    p.drawRoundedRect(pista, pista.height() / 2, pista.height() / 2);
    const double d = height() - 4;
    // The knob stays one pixel from the edge on either side. In a 40 by 24 switch it measures 20
    // and its left edge moves from 1 to 19.
    const QRectF boton(si ? width() - d - 1 : 1, 2, d, d);
    p.setBrush(si ? QColor::fromRgba(TP::acento) : QColor::fromRgba(Tokens::blanco));
    p.setPen(si ? Qt::NoPen : QPen(QColor::fromRgba(TP::borde), 1));
    p.drawEllipse(boton);
}

// ── Campos ──

CampoLinea::CampoLinea(QString etiquetaCampo, QString valor, std::function<void(QString)> alCambiar,
                       int lineas, QWidget* padre)
    : QWidget(padre), _alCambiar(std::move(alCambiar)), _lineas(std::max(1, lineas))
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    QWidget* campo = nullptr;
    // One line uses a QLineEdit and more use a QPlainTextEdit. Only one of _linea and _varias is
    // created, and the other methods tell the modes apart by which is set. The initial value goes
    // in through the constructor, before connecting, so it is not reported.
    if (_lineas == 1) {
        _linea = new QLineEdit(valor);
        _linea->setFont(Tokens::fuente(14));
        connect(_linea, &QLineEdit::textChanged, this, [this](const QString& t) {
            if (_alCambiar)
                _alCambiar(t);
        });
        campo = _linea;
    } else {
        _varias = new QPlainTextEdit(valor);
        // Must match the initial text, or the first formatting change would be reported as an
        // edit.
        _ultimo = valor;
        _varias->setFont(Tokens::fuente(14));
        // Tab moves on to the next field instead of inserting a tab character.
        _varias->setTabChangesFocus(true);
        _varias->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        // textChanged también salta con cambios de formato del documento (la decoración pone sus márgenes):
        // solo se avisa cuando cambia el texto.
        connect(_varias, &QPlainTextEdit::textChanged, this, [this] {
            // Runs before the comparison, so the height is recalculated even when the signal
            // brought no new text.
            _ajustarAlto();
            const QString t = _varias->toPlainText();
            if (t == _ultimo)
                return;
            // Stored before the callback, so a nested signal with the same text is not reported
            // twice.
            _ultimo = t;
            if (_alCambiar)
                _alCambiar(t);
        });
        campo = _varias;
        _ajustarAlto();
    }
    l->addWidget(decoracionCampoEditor(campo, std::move(etiquetaCampo)));
}

// Puts in a value from outside without calling alCambiar. When the text already matches it is left
// alone, because setting it again would move the cursor of someone typing.
void CampoLinea::ponerValor(const QString& valor)
{
    if (valor == texto())
        return;
    const QSignalBlocker bloqueo(editor());
    if (_linea)
        _linea->setText(valor);
    else {
        // With the signals blocked the textChanged handler does not run, so its two side tasks,
        // remembering the text and fitting the height, are done here.
        _ultimo = valor;
        _varias->setPlainText(valor);
        _ajustarAlto();
    }
}

QString CampoLinea::texto() const
{
    return _linea ? _linea->text() : _varias->toPlainText();
}

QWidget* CampoLinea::editor() const
{
    return _linea ? static_cast<QWidget*>(_linea) : _varias;
}

// Fits the height to the laid-out lines, wrapped ones included; a block with no layout lines yet
// counts as one. The result stays between _lineas and 5, which requires _lineas to be at most 5.
// With 7 lines, a spacing of 18 and a margin of 4, the height is 5 * 18 + 8 + 4 = 102, and the
// rest scrolls.
void CampoLinea::_ajustarAlto()
{
    if (!_varias)
        return;
    const QFontMetricsF m(_varias->font());
    int lineas = 0;
    for (QTextBlock b = _varias->document()->begin(); b.isValid(); b = b.next())
        lineas += std::max(1, b.layout() ? b.layout()->lineCount() : 1);
    lineas = std::clamp(lineas, _lineas, 5);
    _varias->setFixedHeight(qCeil(lineas * m.lineSpacing() + 2 * _varias->document()->documentMargin() + 4));
}

CampoNumero::CampoNumero(std::optional<double> valor, std::function<void(std::optional<Numero>)> alCambiar,
                         int ancho, QWidget* padre)
    : QWidget(padre)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    _campo = new QLineEdit(valor ? formatearNumero(*valor) : QString());
    _campo->setObjectName(u"campoNumero"_s);
    _campo->setAlignment(Qt::AlignCenter);
    _campo->setFont(Tokens::fuente(14));
    // Only a hint for on-screen keyboards; it does not stop other characters from being typed.
    _campo->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // Each change is parsed and the result handed over as it is, so the callback also runs for
    // half-typed and empty text.
    connect(_campo, &QLineEdit::textChanged, this, [f = std::move(alCambiar)](const QString& t) {
        if (f)
            f(EdicionDiagnostico::numeroDeTexto(t));
    });
    // La decoración sin etiqueta: solo el relleno y el borde del foco.
    l->addWidget(decoracionCampoEditor(_campo, QString()));
    setFixedWidth(ancho);
}

Valor::Valor(std::optional<double> valor, OpcionesDiagnostico opciones,
             std::function<void(std::optional<Numero>)> alCambiar, QWidget* padre)
    : QWidget(padre)
{
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    // Without options the value is a free number and _desplegable is never created; with options
    // it is picked from a list.
    if (opciones.isEmpty()) {
        _numero = new CampoNumero(valor, std::move(alCambiar), 90);
        l->addWidget(_numero);
        return;
    }
    _entradas = EdicionDiagnostico::entradasValor(valor, opciones);
    QList<OpcionDesplegable<int>> entradas;
    // The dropdown works with positions in _entradas, not with the values, which are translated
    // back in the callback. Both lists must therefore keep the same order.
    for (int i = 0; i < _entradas.size(); ++i)
        entradas.append({i, _entradas[i].etiqueta});
    // A negative result means that no entry matches the value; the dropdown then starts with no
    // selection.
    const int elegida = EdicionDiagnostico::entradaElegida(_entradas, valor);
    // The callback captures its own copy of the entries, so its positions do not depend on later
    // changes to _entradas.
    auto valores = _entradas;
    _desplegable =
        new DesplegableEditor(elegida >= 0 ? std::optional<int>(elegida) : std::nullopt, entradas,
                              std::function<void(int)>([this, valores, f = std::move(alCambiar)](int i) {
                                  if (i < 0 || i >= valores.size())
                                      return;
                                  if (_desplegable)
                                      _desplegable->setValor<int>(i);
                                  // Called last, once the dropdown shows the choice, so nothing
                                  // here touches the widget after the callback returns.
                                  if (f)
                                      f(valores[i].valor);
                              }),
                              u"Sin valor"_s, 200);
    l->addWidget(_desplegable);
}

// ── Cabecera, vacío y resultado ──

inline namespace PiezasBibliotecaInterno {

class DiscoNumero final : public QWidget
{
public:
    explicit DiscoNumero(int n) : _n(n) { setFixedSize(20, 20); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(TP::acento));
        p.drawEllipse(QRectF(rect()));
        p.setPen(QColor::fromRgba(Tokens::blanco));
        p.setFont(Tokens::fuente(11, 700));
        p.drawText(rect(), Qt::AlignCenter, QString::number(_n));
    }

private:
    int _n;
};

class IconoGrande final : public QWidget
{
public:
    IconoGrande(IconoMaterial icono, double px, QRgb color) : _icono(icono), _px(px), _color(color)
    {
        // Leaves 4 pixels beyond the glyph size: an icon of 48 gets a square of 52.
        setFixedSize(qCeil(px) + 4, qCeil(px) + 4);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        _icono.pintar(p, QRectF(rect()), _px, QColor::fromRgba(_color));
    }

private:
    IconoMaterial _icono;
    double _px;
    QRgb _color;
};

} // namespace PiezasBibliotecaInterno

// The stretch pushes the widgets in finales to the right edge. Adding them to the layout makes
// them children of the section, which then deletes them.
Seccion::Seccion(int numero, QString titulo, QList<QWidget*> finales, QWidget* padre) : QWidget(padre)
{
    auto* l = new QHBoxLayout(this);
    l->setContentsMargins(0, 6, 0, 2);
    l->setSpacing(8);
    l->addWidget(new DiscoNumero(numero));
    l->addWidget(etiquetaPieza(titulo, 14, TP::texto, 700));
    l->addStretch(1);
    for (QWidget* w : finales)
        l->addWidget(w);
}

Vacio::Vacio(IconoMaterial icono, QString texto, QWidget* padre) : QWidget(padre)
{
    setObjectName(u"vacio"_s);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(16, 24, 16, 24);
    l->setSpacing(10);
    // This stretch and the equal one at the end keep the icon and text vertically centred when the
    // widget is taller than its contents.
    l->addStretch(1);
    l->addWidget(new IconoGrande(icono, 48, TP::iconoVacio), 0, Qt::AlignHCenter);
    _texto = etiquetaPieza(texto, 13, TP::gris);
    _texto->setAlignment(Qt::AlignCenter);
    _texto->setWordWrap(true);
    l->addWidget(_texto);
    l->addStretch(1);
}

QString Vacio::texto() const
{
    return _texto->text();
}

InsigniaResultado::InsigniaResultado(bool salta, QWidget* padre) : QWidget(padre), _salta(salta)
{
    setObjectName(u"resultado"_s);
    setFont(Tokens::fuente(12, 700));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void InsigniaResultado::ponerSalta(bool salta)
{
    if (salta == _salta)
        return;
    // El veredicto nuevo entra con un fundido cruzado de 200 ms.
    if (isVisible())
        FundidoCruzado::antesDeCambiar(this, std::chrono::milliseconds(200));
    // Changed only after the fade has been prepared, which needs the widget still showing the old
    // verdict. The two texts differ in width, hence updateGeometry as well as update.
    _salta = salta;
    updateGeometry();
    update();
}

QString InsigniaResultado::texto() const
{
    return _salta ? u"Saltaría"_s : u"No salta"_s;
}

QSize InsigniaResultado::sizeHint() const
{
    const QFontMetricsF m(font());
    // Margin, icon, gap, text and margin. A text 50 wide gives 90; paintEvent draws it from 28 in
    // a box of width 60, which leaves it room to spare.
    return QSize(qCeil(10 + 16 + 4 + m.horizontalAdvance(texto()) + 10), 24);
}

void InsigniaResultado::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRgb c = _salta ? TP::salta : TP::noSalta;
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::conAlfa(c, TP::alfaPastilla));
    p.drawRoundedRect(QRectF(rect()), height() / 2.0, height() / 2.0);
    (_salta ? IconosBiblioteca::rayo : Iconos::check)
        .pintar(p, QRectF(8, 0, 16, height()), 15, QColor::fromRgba(c));
    p.setPen(QColor::fromRgba(c));
    p.setFont(font());
    p.drawText(QRectF(8 + 16 + 4, 0, width() - 30, height()), Qt::AlignVCenter | Qt::AlignLeft, texto());
}

// ─── Flecha de desplegar ────────────────────────────────────────────────────────────────────────

FlechaDesplegar::FlechaDesplegar(double tamano, QRgb color, QWidget* padre)
    : QWidget(padre), _tamano(tamano), _color(color),
      _anim(new Animacion(std::chrono::milliseconds(duracionMs), this))
{
    // Clicks pass through to the widget underneath, so the arrow does not swallow the press that
    // unfolds its header.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _anim->setCurva(Curva::salidaCubica());
    _anim->setCurvaInversa(Curva::salidaCubica());
    connect(_anim, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

// The first call places the arrow without turning it, even if it matches the default state,
// because _puesta is still false. Later changes turn it only when it is visible and animations are
// enabled.
void FlechaDesplegar::fijar(bool abierta)
{
    if (_puesta && abierta == _abierta)
        return;
    const bool animar = _puesta && isVisible() && !Movimiento::instancia().animacionesDesactivadas();
    _abierta = abierta;
    _puesta = true;
    // Jumps to the end value, so giro is already right if the arrow is shown later.
    if (!animar)
        _anim->setValor(abierta ? 1 : 0);
    else if (abierta)
        _anim->adelante();
    else
        _anim->atras();
    update();
}

// 0 degrees closed and 180 open; a curved value of 0.5 gives 90.
double FlechaDesplegar::giro() const
{
    return 180 * _anim->valorCurvado();
}

QSize FlechaDesplegar::sizeHint() const
{
    const int lado = qCeil(_tamano) + 2;
    return {lado, lado};
}

void FlechaDesplegar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF centro = QRectF(rect()).center();
    // Moving the origin to the centre and back makes the glyph turn in place; rotate alone would
    // swing it around the top left corner.
    p.translate(centro);
    p.rotate(giro());
    p.translate(-centro);
    Iconos::expandir.pintar(p, QRectF(rect()), _tamano, QColor::fromRgba(_color));
}

} // namespace BibliotecaDiagnosticos
