/*
 * Builds, paints and animates the small widgets of the alarm rule editor. The buttons draw
 * themselves from their own fields and the shared colour tokens; their setters change those
 * fields, and a click just runs the stored action, so the owner has to call the setter again to
 * show a new state. Animated pieces keep an Animacion whose value, from 0 to 1, drives colours or
 * opacity at each repaint. FilaPastillasAlarma places its children without a QLayout, and
 * FundidoAlarma is not a widget but a controller that shows and hides a block it is attached to.
 */
#include "PiezasEditorAlarma.h"

#include "TokensVelmoraTechnology.h"

#include "Kit/Efectos/EfectoShell.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace PiezasEditorAlarmaInterno {

namespace T = TokensVelmoraTechnology;

constexpr IconoMaterial chevron{0xe5cc};
constexpr IconoMaterial informacion{0xe88e};
constexpr IconoMaterial marca{0xe5ca};
constexpr int separacionPastillas = 8;

QFont fuente(double px, QFont::Weight peso = QFont::Normal)
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), px, peso);
}

void colorTexto(QLabel* l, QRgb color)
{
    // Starts from the label's own palette so that its other colour roles are kept.
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(p);
}

} // namespace PiezasEditorAlarmaInterno

QLabel* tituloEditorAlarma(const QString& texto, QWidget* padre)
{
    using namespace PiezasEditorAlarmaInterno;
    auto* l = new QLabel(texto, padre);
    QFont f = fuente(11, QFont::Bold);
    f.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    l->setFont(f);
    colorTexto(l, T::tituloSeccion);
    l->setContentsMargins(0, 6, 0, 0);
    return l;
}

QLabel* notaEditorAlarma(const QString& texto, QWidget* padre)
{
    using namespace PiezasEditorAlarmaInterno;
    auto* l = new QLabel(texto, padre);
    l->setFont(fuente(12));
    l->setWordWrap(true);
    colorTexto(l, T::nota);
    return l;
}

// ─── Fila de elección ───────────────────────────────────────────────────────────────────────────

FilaEleccionAlarma::FilaEleccionAlarma(IconoMaterial icono, QString rotulo, QWidget* padre)
    : QAbstractButton(padre), _icono(icono), _rotulo(std::move(rotulo))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The connection is made once and looks up _accion at click time, so fijar() can swap the
    // action without reconnecting.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_accion)
            _accion();
    });
    setEnabled(false);
}

void FilaEleccionAlarma::fijar(std::optional<QString> valor, QString marcador, std::function<void()> accion)
{
    _valor = std::move(valor);
    _marcador = std::move(marcador);
    _accion = std::move(accion);
    // Having an action is what enables the row, so a separate setEnabled() call would be
    // overwritten by the next fijar().
    setEnabled(static_cast<bool>(_accion));
    setCursor(_accion ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // This text is not painted, since paintEvent() draws label and value separately; it feeds the
    // accessible name. With label "Equipo", no value and marker "Elige" it is "Equipo: Elige".
    setText(_rotulo + u": "_s + _valor.value_or(_marcador));
    setAccessibleName(text());
    update();
}

QSize FilaEleccionAlarma::sizeHint() const
{
    // The height is fixed by the size policy and must hold both text lines, which paintEvent()
    // places at 9 to 25 and 27 to 49.
    return {320, 58};
}

void FilaEleccionAlarma::enterEvent(QEnterEvent* evento)
{
    _encima = true;
    update();
    QAbstractButton::enterEvent(evento);
}

void FilaEleccionAlarma::leaveEvent(QEvent* evento)
{
    _encima = false;
    update();
    QAbstractButton::leaveEvent(evento);
}

void FilaEleccionAlarma::paintEvent(QPaintEvent*)
{
    using namespace PiezasEditorAlarmaInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // _encima is also set while the row is disabled, so the hover colour needs both conditions.
    p.setBrush(QColor::fromRgba(_encima && isEnabled() ? T::fondoFilaEncima : T::fondoFila));
    p.drawRoundedRect(QRectF(rect()), 12, 12);
    const QRectF icono(14, (height() - 24) / 2.0, 24, 24);
    _icono.pintar(p, icono, 22, QColor::fromRgba(_valor ? T::acento : T::icono));
    const double x = icono.right() + 12;
    // The 40 px kept free on the right hold the chevron, which starts 34 px from the edge. At a
    // width of 320, x is 50 and the text gets 230 px, ending at 280 with the chevron at 286.
    const double ancho = width() - x - 40;
    p.setFont(fuente(11.5));
    p.setPen(QColor::fromRgba(T::etiqueta));
    p.drawText(QRectF(x, 9, ancho, 16), Qt::AlignLeft | Qt::AlignVCenter, _rotulo);
    const QFont fv = _valor ? fuente(14, QFont::DemiBold) : fuente(14);
    p.setFont(fv);
    p.setPen(QColor::fromRgba(_valor ? T::valor : T::marcador));
    // Measured with the same font that draws it, because the DemiBold used for a chosen value
    // takes a different width.
    const QString texto =
        QFontMetrics(fv).elidedText(_valor.value_or(_marcador), Qt::ElideRight, static_cast<int>(ancho));
    p.drawText(QRectF(x, 27, ancho, 22), Qt::AlignLeft | Qt::AlignVCenter, texto);
    chevron.pintar(p, QRectF(width() - 34, (height() - 22) / 2.0, 22, 22), 22,
                   QColor::fromRgba(isEnabled() ? T::chevron : T::chevronApagado));
}

// ─── Pastilla ──────────────────────────────────────────────────────────────────────────────────

PastillaAlarma::PastillaAlarma(QString texto, QWidget* padre)
    : QAbstractButton(padre), _anim(new Animacion(std::chrono::milliseconds(180), this))
{
    setText(std::move(texto));
    setFont(PiezasEditorAlarmaInterno::fuente(13, QFont::Medium));
    setFocusPolicy(Qt::TabFocus);
    connect(_anim, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_accion)
            _accion();
    });
    setEnabled(false);
}

void PastillaAlarma::fijar(bool elegida, std::function<void()> accion)
{
    _accion = std::move(accion);
    setEnabled(static_cast<bool>(_accion));
    setCursor(_accion ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Calling this again with the same state refreshes the action but leaves a running animation
    // alone.
    if (elegida != _elegida) {
        _elegida = elegida;
        // Recién puesta (aún sin enseñarse), sin animar.
        if (isVisible())
            _anim->animarHasta(elegida ? 1.0 : 0.0);
        else
            _anim->setValor(elegida ? 1.0 : 0.0);
    }
    update();
}

QSize PastillaAlarma::sizeHint() const
{
    const QFontMetrics m(font());
    // Leaves 14 px on each side of the text, measured with the font set in the constructor.
    return {m.horizontalAdvance(text()) + 28, 34};
}

void PastillaAlarma::paintEvent(QPaintEvent*)
{
    using namespace PiezasEditorAlarmaInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (!isEnabled())
        p.setOpacity(0.45);
    // One value mixes background, border and text, so the three change together: 0 is unselected
    // and 1 selected.
    const double t = _anim->valorCurvado();
    // The half-pixel inset centres the 1 px border on the pixel grid and keeps it inside the
    // widget; at a height of 34 the box is 33 high and the corner radius 16.5.
    const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(Tokens::mezclar(T::fondoPastilla, T::fondoTenido, t));
    p.setPen(QPen(Tokens::mezclar(T::bordePastilla, T::acento, t), 1));
    p.drawRoundedRect(caja, caja.height() / 2, caja.height() / 2);
    p.setPen(Tokens::mezclar(T::textoPastilla, T::acento, t));
    p.setFont(font());
    p.drawText(rect(), Qt::AlignCenter, text());
}

// ─── Fila con casilla ───────────────────────────────────────────────────────────────────────────

FilaCasillaAlarma::FilaCasillaAlarma(QString titulo, QString subtitulo, bool marcada,
                                     std::function<void()> accion, QWidget* padre)
    : QAbstractButton(padre), _titulo(std::move(titulo)), _subtitulo(std::move(subtitulo)), _marcada(marcada),
      _anim(new Animacion(std::chrono::milliseconds(160), this))
{
    setText(_titulo);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Set directly so that a row created already marked appears that way without animating.
    _anim->setValor(marcada ? 1.0 : 0.0);
    connect(_anim, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    // The action belongs to the lambda and cannot be replaced later. Clicking does not change
    // _marcada; the owner does that through fijarMarcada().
    connect(this, &QAbstractButton::clicked, this, [accion = std::move(accion)] {
        if (accion)
            accion();
    });
}

void FilaCasillaAlarma::fijarMarcada(bool marcada)
{
    if (marcada == _marcada)
        return;
    _marcada = marcada;
    // No update() is needed here, as the repaints come from the animation's cambiado signal.
    _anim->animarHasta(marcada ? 1.0 : 0.0);
}

QSize FilaCasillaAlarma::sizeHint() const
{
    // The taller size makes room for the subtitle, painted from 23 to 39.
    return {280, _subtitulo.isEmpty() ? 34 : 44};
}

void FilaCasillaAlarma::enterEvent(QEnterEvent* evento)
{
    _encima = true;
    update();
    QAbstractButton::enterEvent(evento);
}

void FilaCasillaAlarma::leaveEvent(QEvent* evento)
{
    _encima = false;
    update();
    QAbstractButton::leaveEvent(evento);
}

void FilaCasillaAlarma::paintEvent(QPaintEvent*)
{
    using namespace PiezasEditorAlarmaInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (_encima) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(T::fondoFilaEncima));
        p.drawRoundedRect(QRectF(rect()).adjusted(2, 1, -2, -1), 8, 8);
    }
    const double t = _anim->valorCurvado();
    const QRectF casilla(10, (height() - 18) / 2.0, 18, 18);
    p.setPen(QPen(Tokens::mezclar(T::bordeCasilla, T::acento, t), 1.6));
    // The fill is the accent colour with its alpha following the animation, so an unmarked box
    // shows the row's background through it.
    p.setBrush(Tokens::conAlfa(T::acento, t));
    p.drawRoundedRect(casilla.adjusted(0.8, 0.8, -0.8, -0.8), 4, 4);
    if (t > 0.01) {
        p.setOpacity(t);
        marca.pintar(p, casilla, 15, QColor::fromRgba(T::marcaCasilla));
        // Opacity goes back to 1 before the texts are drawn; otherwise they would fade along with
        // the mark.
        p.setOpacity(1);
    }
    const double x = casilla.right() + 12;
    // Clamped so that a very narrow row does not ask for a negative width: at 280 px the text gets
    // 230, at 45 px it gets 0 rather than -5.
    const int ancho = std::max(0, width() - static_cast<int>(x) - 10);
    const QFont ft = fuente(13.5);
    p.setFont(ft);
    p.setPen(QColor::fromRgba(T::valor));
    const QString titulo = QFontMetrics(ft).elidedText(_titulo, Qt::ElideRight, ancho);
    if (_subtitulo.isEmpty()) {
        p.drawText(QRectF(x, 0, ancho, height()), Qt::AlignLeft | Qt::AlignVCenter, titulo);
        return;
    }
    p.drawText(QRectF(x, 4, ancho, 20), Qt::AlignLeft | Qt::AlignVCenter, titulo);
    const QFont fs = fuente(11.5);
    p.setFont(fs);
    p.setPen(QColor::fromRgba(T::nota));
    p.drawText(QRectF(x, 23, ancho, 16), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(fs).elidedText(_subtitulo, Qt::ElideRight, ancho));
}

// ─── Aviso ──────────────────────────────────────────────────────────────────────────────────────

AvisoEditorAlarma::AvisoEditorAlarma(QWidget* padre) : QWidget(padre), _texto(new QLabel(this))
{
    using namespace PiezasEditorAlarmaInterno;
    auto* capa = new QHBoxLayout(this);
    // The left margin of 42 clears the icon that paintEvent() draws from 12 to 32, so the two must
    // change together.
    capa->setContentsMargins(42, 10, 12, 10);
    _texto->setWordWrap(true);
    _texto->setFont(fuente(13));
    colorTexto(_texto, T::valor);
    capa->addWidget(_texto, 1);
}

void AvisoEditorAlarma::fijarTexto(const QString& texto)
{
    _texto->setText(texto);
}

QString AvisoEditorAlarma::texto() const
{
    return _texto->text();
}

void AvisoEditorAlarma::paintEvent(QPaintEvent*)
{
    using namespace PiezasEditorAlarmaInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(T::fondoTenido));
    p.drawRoundedRect(QRectF(rect()), 10, 10);
    informacion.pintar(p, QRectF(12, 10, 20, 20), 20, QColor::fromRgba(T::acento));
}

// ─── Fila de pastillas ──────────────────────────────────────────────────────────────────────────

FilaPastillasAlarma::FilaPastillasAlarma(QWidget* padre) : QWidget(padre)
{
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

void FilaPastillasAlarma::anadir(QWidget* pastilla)
{
    // Reparenting makes the row the owner of the pill and hides it, which is why show() follows.
    pastilla->setParent(this);
    _piezas.append(pastilla);
    pastilla->show();
    // There is no layout to place the new pill, so it is positioned at once; updateGeometry() then
    // tells the parent layout that the size hint changed.
    colocar(width(), true);
    updateGeometry();
}

void FilaPastillasAlarma::vaciar()
{
    // The pills are destroyed on the spot, so pointers taken earlier from piezas() stop being
    // valid.
    for (QWidget* w : std::as_const(_piezas))
        delete w;
    _piezas.clear();
    updateGeometry();
}

int FilaPastillasAlarma::colocar(int ancho, bool mover) const
{
    using namespace PiezasEditorAlarmaInterno;
    // Measures and places with the same loop, so the reported height matches the real arrangement.
    // With a width of 200 and pills of 90, 80 and 60 by 34, the second starts at 98 and fits, the
    // third would end at 246 and drops to y = 42, and the result is 76.
    int x = 0;
    int y = 0;
    int altoFila = 0;
    for (QWidget* w : _piezas) {
        const QSize s = w->sizeHint();
        // The x > 0 test lets a pill wider than the row stay on its line instead of leaving an
        // empty one above it.
        if (x > 0 && x + s.width() > ancho) {
            x = 0;
            y += altoFila + separacionPastillas;
            altoFila = 0;
        }
        // Size queries pass false, since a layout may ask about widths that are never applied.
        if (mover)
            w->setGeometry(QRect(QPoint(x, y), s));
        x += s.width() + separacionPastillas;
        altoFila = std::max(altoFila, s.height());
    }
    return _piezas.isEmpty() ? 0 : y + altoFila;
}

int FilaPastillasAlarma::heightForWidth(int ancho) const
{
    return colocar(ancho, false);
}

QSize FilaPastillasAlarma::sizeHint() const
{
    // Before the row has a width, 480 is assumed to estimate how many lines it needs.
    return {width() > 0 ? width() : 480, colocar(width() > 0 ? width() : 480, false)};
}

QSize FilaPastillasAlarma::minimumSizeHint() const
{
    // A minimum width of 0 lets the parent narrow the row, which then wraps into more lines.
    return {0, colocar(width() > 0 ? width() : 480, false)};
}

void FilaPastillasAlarma::resizeEvent(QResizeEvent*)
{
    colocar(width(), true);
}

// ─── Fundido de un bloque ─────────────────────────────────────────────────────────────────────────

FundidoAlarma::FundidoAlarma(QWidget* bloque, std::chrono::milliseconds entrada,
                             std::optional<std::chrono::milliseconds> salida)
    : QObject(bloque), _bloque(bloque), _anim(new Animacion(entrada, this)), _efecto(new EfectoShell(bloque)),
      _conSalida(salida.has_value())
{
    _anim->setCurva(Curva::salidaCubica());
    if (salida)
        _anim->setDuracionInversa(*salida);
    // The starting state agrees with _visible being false: block hidden and effect off.
    _efecto->setEnabled(false);
    bloque->setGraphicsEffect(_efecto);
    bloque->hide();
    connect(_anim, &Animacion::cambiado, this, &FundidoAlarma::aplicar);
    // aplicar() hides the block or removes the effect once the animation has stopped, so it must
    // also run at the end and not just on value changes.
    connect(_anim, &Animacion::terminada, this, &FundidoAlarma::aplicar);
}

double FundidoAlarma::opacidad() const
{
    // isHidden() looks at the block's own state, so a block inside a form that is out of view
    // still reports its opacity.
    if (!_bloque || _bloque->isHidden())
        return 0;
    return _anim->valorCurvado();
}

bool FundidoAlarma::animando() const
{
    return _anim->animando();
}

void FundidoAlarma::fijarVisible(bool visible)
{
    if (!_bloque || visible == _visible)
        return;
    _visible = visible;
    const QWidget* padre = _bloque->parentWidget();
    // Hiding animates if an exit duration was given; without one, the block fades in but
    // disappears at once.
    const bool animar = padre && padre->isVisible() && !Movimiento::instancia().animacionesDesactivadas() &&
                        (visible || _conSalida);
    if (!animar) {
        _anim->setValor(visible ? 1.0 : 0.0);
        aplicar();
        return;
    }
    if (visible) {
        // Starts from 0 when the block is really hidden. If it is shown again halfway through its
        // fade-out, it continues from the current opacity without a jump.
        if (_bloque->isHidden())
            _anim->setValor(0.0);
        _bloque->show();
        _anim->adelante();
    } else {
        _anim->atras();
    }
    // Applied now so that the newly shown block is not left with the effect still off, at full
    // opacity, until the next step.
    aplicar();
}

void FundidoAlarma::aplicar()
{
    // Both are QPointer and become null once the block or its effect is destroyed.
    if (!_bloque || !_efecto)
        return;
    const double v = _anim->valorCurvado();
    const bool quieto = !_anim->animando();
    // During a fade-out _visible is already false but the animation is still running, so the block
    // keeps its place until it stops.
    if (quieto && !_visible) {
        _bloque->hide();
        _efecto->setEnabled(false);
        return;
    }
    _bloque->show();
    // Entero y quieto, sin el efecto: se pinta como uno nuevo.
    _efecto->setEnabled(!(quieto && v >= 1.0));
    _efecto->setOpacidad(v);
}
