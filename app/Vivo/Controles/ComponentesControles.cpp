/*
 * Turns the progress of an Animacion from 0 to 1 into offsets, colours, angles, sizes and
 * opacities for widgets, and cuts a label's text to its width. Pieces that follow an outside
 * animation hold it by weak pointer and recompute from its current value at each `cambiado`, so a
 * view built midway picks up where the animation stands. With motion off the helpers jump to the
 * final value, and the same drawing code then shows the finished state. Relevo keeps the most
 * state: `poner` captures the old view and installs the new one, `colocar` places it at each step,
 * and `paintEvent` draws the old image.
 */
#include "ComponentesControles.h"

#include "Kit/Efectos/EfectoShell.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "TokensControles.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QStyle>

#include <algorithm>
#include <cmath>
#include <numbers>

QString TextoRecortado::textoVisible() const
{
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, contentsRect().width()));
}

QSize TextoRecortado::minimumSizeHint() const
{
    // Lo justo para los puntos suspensivos.
    const QSize m = QLabel::minimumSizeHint();
    // The difference between the two widths adds back the margins around the text, which the
    // ellipsis alone would not count.
    return {fontMetrics().horizontalAdvance(QChar(0x2026)) + (width() - contentsRect().width()), m.height()};
}

// Replaces QLabel's own painting, which would draw the whole `text()`; the cut is worked out again
// at each paint, so it follows the current width.
void TextoRecortado::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    style()->drawItemText(&p, contentsRect(), static_cast<int>(alignment()) | Qt::TextSingleLine, palette(),
                          isEnabled(), textoVisible(), foregroundRole());
}

bool movimientoActivo()
{
    return !Movimiento::instancia().animacionesDesactivadas();
}

void arrancarDesdeCero(Animacion* animacion)
{
    if (!animacion)
        return;
    if (movimientoActivo())
        animacion->adelante(0);
    else
        animacion->setValor(1);
}

void moverA(Animacion* animacion, double destino, std::chrono::milliseconds duracion)
{
    if (!animacion)
        return;
    if (movimientoActivo())
        animacion->animarHasta(destino, duracion);
    else
        animacion->setValor(destino);
}

Sacudida::Sacudida(QWidget* padre) : QWidget(padre) {}

// Nothing moves here: the children take their offset at the animation's next change or at the next
// resize.
void Sacudida::seguir(Animacion* animacion)
{
    _anim = animacion;
    if (animacion)
        connect(animacion, &Animacion::cambiado, this, [this] { colocar(); });
}

double Sacudida::desplazamiento() const
{
    if (!_anim)
        return 0;
    return desplazamientoEn(_anim->valor());
}

double Sacudida::desplazamientoEn(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    // Five half waves that fade out: at t = 0.1 the sine is 1 and the result 7 · 0.81 = 5.67, at t
    // = 0.3 it is −1 and gives −3.43, and at t = 1 the square brings it to 0.
    return 7 * std::sin(5 * std::numbers::pi * t) * (1 - t) * (1 - t);
}

void Sacudida::resizeEvent(QResizeEvent*)
{
    colocar();
}

void Sacudida::colocar()
{
    const int dx = static_cast<int>(std::lround(desplazamiento()));
    // The offset replaces x instead of adding to it, so repeated calls do not accumulate; the
    // children are taken to rest at x = 0. Child windows such as dialogs are left alone.
    for (QObject* o : children())
        if (auto* w = qobject_cast<QWidget*>(o); w && !w->isWindow())
            w->move(dx, w->y());
}

ValorAnimado::ValorAnimado(QString texto, QString anterior, Animacion* animacion, QWidget* padre)
    : QWidget(padre), _texto(std::move(texto)), _anterior(std::move(anterior)), _anim(animacion)
{
    if (animacion)
        connect(animacion, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    // Uses the member because `texto` has already been moved from. Assistive tools get the new
    // value at once, whatever the animation shows.
    setAccessibleName(_texto);
}

QColor ValorAnimado::colorEn(double t)
{
    return Tokens::mezclar(Tokens::rojoMarca, TokensControles::valorReposo, Curva::salida()(t));
}

double ValorAnimado::tinteEn(double t)
{
    return 0.10 * (1 - Curva::salida()(t));
}

std::pair<double, double> ValorAnimado::entradaEn(double t)
{
    // `t` runs over the 1400 ms, so it is rescaled to the 320 ms of the text change: t = 0.1 is
    // 140 ms and gives s = 0.4375, and from t ≈ 0.229 on s stays at 1.
    const double s = std::clamp(
        t * static_cast<double>(duracion.count()) / static_cast<double>(duracionCambio.count()), 0.0, 1.0);
    const double e = Curva::salidaCubica()(s);
    return {e, 0.4 * (1 - e)};
}

std::pair<double, double> ValorAnimado::salidaEn(double t)
{
    const double s = std::clamp(
        t * static_cast<double>(duracion.count()) / static_cast<double>(duracionCambio.count()), 0.0, 1.0);
    const double e = Curva::entrada()(s);
    return {1 - e, 0.4 * e};
}

QSize ValorAnimado::sizeHint() const
{
    const QFontMetrics m(Tokens::fuente(15, 700));
    // Of the 12 extra pixels, 6 are the gap that `paintEvent` leaves on the right. Only the new
    // text counts for the width.
    return {m.horizontalAdvance(_texto) + 12, m.height() + 6};
}

void ValorAnimado::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Without an animation t is 1, which paints the value at rest.
    const double t = _anim ? std::clamp(_anim->valor(), 0.0, 1.0) : 1.0;
    if (const double tinte = tinteEn(t); tinte > 0) {
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(Tokens::rojoMarca, tinte));
        p.drawRoundedRect(QRectF(rect()), 6, 6);
    }
    p.setFont(Tokens::fuente(15, 700));
    const QRectF caja = QRectF(rect()).adjusted(0, 0, -6, 0);
    const double alto = QFontMetricsF(p.font()).height();
    if (const auto [opacidad, abajo] = salidaEn(t);
        opacidad > 0 && !_anterior.isEmpty() && _anterior != _texto) {
        p.setOpacity(opacidad);
        p.setPen(colorEn(t));
        p.drawText(caja.translated(0, abajo * alto), Qt::AlignRight | Qt::AlignVCenter, _anterior);
    }
    // With no previous text, or an equal one, the text stays still and opaque, and only the colour
    // and the tint change.
    const auto [opacidad, abajo] =
        _anterior.isEmpty() || _anterior == _texto ? std::pair{1.0, 0.0} : entradaEn(t);
    // The painter may still carry the opacity of the outgoing text, so it is set again before
    // drawing the new one.
    p.setOpacity(opacidad);
    p.setPen(colorEn(t));
    p.drawText(caja.translated(0, abajo * alto), Qt::AlignRight | Qt::AlignVCenter, _texto);
}

GiroFlecha::GiroFlecha(bool desplegada, QObject* padre)
    : QObject(padre), _tiempo(new Animacion(duracion, this)), _desde(desplegada ? 180 : 0), _hasta(_desde)
{
    // Both ends of the turn are equal at this point, so the arrow starts at rest; the value is set
    // before connecting so that construction emits nothing.
    _tiempo->setValor(1);
    connect(_tiempo, &Animacion::cambiado, this, &GiroFlecha::cambiado);
}

void GiroFlecha::irA(bool desplegada)
{
    const double destino = desplegada ? 180 : 0;
    // Compares with the destination, not the current angle, so asking again for the same state
    // during a turn does not restart it.
    if (destino == _hasta)
        return;
    // Must be read before `_hasta` and the clock change, since `grados()` depends on both.
    // Reversed at 90° on the way to 180°, the arrow goes from 90° to 0° without a jump.
    _desde = grados();
    _hasta = destino;
    _tiempo->setValor(0);
    arrancarDesdeCero(_tiempo);
}

double GiroFlecha::grados() const
{
    return _desde + (_hasta - _desde) * Curva::salidaCubica()(std::clamp(_tiempo->valor(), 0.0, 1.0));
}

FlechaGiratoria::FlechaGiratoria(GiroFlecha* giro, QWidget* padre) : QWidget(padre), _giro(giro)
{
    if (giro)
        connect(giro, &GiroFlecha::cambiado, this, qOverload<>(&QWidget::update));
}

double FlechaGiratoria::giro() const
{
    return _giro ? _giro->grados() : 0;
}

QSize FlechaGiratoria::sizeHint() const
{
    return {24, 24};
}

void FlechaGiratoria::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The origin moves to the centre before rotating, so the glyph, drawn in a box from −12 to 12,
    // turns about its own middle.
    p.translate(width() / 2.0, height() / 2.0);
    p.rotate(giro());
    p.setFont(IconoMaterial::fuente(22));
    p.setPen(QColor::fromRgba(TokensControles::gris));
    p.drawText(QRectF(-12, -12, 24, 24), Qt::AlignCenter, QString(QChar(0xe5cf))); // expand_more
}

SalidaMenguante::SalidaMenguante(QPixmap imagen, Animacion* animacion, double fundido, QWidget* padre,
                                 bool lineal)
    : QWidget(padre), _imagen(std::move(imagen)), _anim(animacion), _fundido(fundido), _lineal(lineal)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // The fixed vertical policy makes a layout follow the height of `sizeHint()`, which is
    // announced again at each step of the animation.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    if (animacion)
        connect(animacion, &Animacion::cambiado, this, [this] {
            updateGeometry();
            update();
        });
}

double SalidaMenguante::progreso() const
{
    return _anim ? std::clamp(_anim->valorCurvado(), 0.0, 1.0) : 1.0;
}

int SalidaMenguante::altoEn(double v) const
{
    // The pixmap's size is in device pixels: 200 at a ratio of 2 are 100 logical ones, and with v
    // = 0.25 the height left is 75.
    const double alto = _imagen.height() / _imagen.devicePixelRatio();
    return static_cast<int>(std::lround(alto * (1 - std::clamp(v, 0.0, 1.0))));
}

double SalidaMenguante::opacidad() const
{
    const double v = _lineal && _anim ? std::clamp(_anim->valor(), 0.0, 1.0) : progreso();
    // With `_fundido` = 0.5 and v = 0.25 the opacity is 0.5; from v = 0.5 on the image is
    // invisible while its space keeps closing.
    return _fundido > 0 ? 1 - std::clamp(v / _fundido, 0.0, 1.0) : 1.0;
}

QSize SalidaMenguante::sizeHint() const
{
    return {static_cast<int>(_imagen.width() / _imagen.devicePixelRatio()), altoEn(progreso())};
}

QSize SalidaMenguante::minimumSizeHint() const
{
    // Zero width, so the frozen image never keeps its container from narrowing.
    return {0, altoEn(progreso())};
}

void SalidaMenguante::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setClipRect(rect());
    p.setOpacity(opacidad());
    p.drawPixmap(0, 0, _imagen);
}

void crecerDesdeArriba(QWidget* vista, Animacion* animacion, double fundido, bool lineal)
{
    if (!vista || !animacion || animacion->valor() >= 1)
        return;
    // The view owns its effect and deletes it when it is removed; the weak pointer lets later
    // steps notice that.
    QPointer<EfectoShell> efecto;
    if (fundido > 0) {
        efecto = new EfectoShell(vista);
        vista->setGraphicsEffect(efecto);
    }
    const auto colocar = [vista, efecto, fundido, lineal, a = QPointer<Animacion>(animacion)] {
        if (!a)
            return;
        const double v = std::clamp(a->valorCurvado(), 0.0, 1.0);
        if (v >= 1) {
            vista->setMaximumHeight(QWIDGETSIZE_MAX);
            if (efecto)
                vista->setGraphicsEffect(nullptr);
            return;
        }
        // The hint is read at each step, so content that changes size midway is respected. With a
        // hint of 120 and v = 0.25 the limit is 30.
        vista->setMaximumHeight(static_cast<int>(std::lround(v * vista->sizeHint().height())));
        if (efecto)
            efecto->setOpacidad(
                std::clamp((lineal ? std::clamp(a->valor(), 0.0, 1.0) : v) / fundido, 0.0, 1.0));
    };
    // Applied once by hand so the view does not appear at full height before the first step.
    colocar();
    // The view is the connection's context: when it is destroyed the connection goes too, and the
    // captured raw pointer is not used again.
    QObject::connect(animacion, &Animacion::cambiado, vista, colocar);
}

Relevo::Relevo(Estilo estilo, Animacion* animacion, QWidget* padre)
    : QWidget(padre), _estilo(std::move(estilo)), _anim(animacion)
{
    if (!_anim) {
        _anim = new Animacion(_estilo.duracion, this);
        // A value of 1 means no change in progress.
        _anim->setValor(1);
    }
    connect(_anim, &Animacion::cambiado, this, [this] { colocar(); });
}

void Relevo::poner(QWidget* vista, const QString& estado, Relevo* previo)
{
    // The state to compare with comes from `previo` or from an earlier call here; a first call
    // with neither shows the view without a transition.
    const Relevo* fuente = previo ? previo : (_conEstado ? this : nullptr);
    const bool animar = movimientoActivo();
    QPixmap anterior;
    bool arrancar = false;
    if (fuente && fuente->_estado != estado) {
        arrancar = animar;
        // The picture is taken before the old view is hidden and detached below. Without a view or
        // with an empty size there is no image, but the new one still makes its entrance.
        if (arrancar && fuente->_vista && fuente->_vista->width() > 0 && fuente->_vista->height() > 0)
            anterior = fuente->_vista->grab();
    } else if (fuente && fuente->relevando()) {
        // El mismo estado en otra construcción: sigue el relevo en curso.
        anterior = fuente->_anterior;
    }
    if (_vista && _vista != vista) {
        // Fuera del árbol en seguida: quien busque la vista por su nombre encuentra la nueva.
        _vista->hide();
        _vista->setParent(nullptr);
        _vista->deleteLater();
    }
    // The old effect lives until the deferred deletion of its view, so the pointer would not be
    // null yet and `colocar` would take it for the new view's effect.
    if (_efecto && _vista != vista)
        _efecto = nullptr;
    _vista = vista;
    if (vista) {
        vista->setParent(this);
        // Changing the parent hides a widget, so it has to be shown again.
        vista->show();
    }
    // Sin nada que mostrar, fuera de la disposición (ni su separación cuenta).
    if (parentWidget())
        setVisible(vista || arrancar || !anterior.isNull());
    _estado = estado;
    _conEstado = true;
    // Replaced only now because `fuente` may be this same object. An image inherited from `previo`
    // lasts only while the animation here is below 1; otherwise `colocar` drops it at once.
    _anterior = anterior;
    if (arrancar)
        _anim->adelante(0);
    else if (!animar && _anim->valor() < 1)
        _anim->setValor(1);
    updateGeometry();
    // The animation may not have changed, so the new view is placed without waiting for its
    // signal.
    colocar();
}

bool Relevo::relevando() const
{
    return _anim && _anim->valor() < 1;
}

double Relevo::progreso() const
{
    // The result is clamped, so a curve that overshoots 1 is cut there.
    return relevando() ? std::clamp(_estilo.curva(std::clamp(_anim->valor(), 0.0, 1.0)), 0.0, 1.0) : 1.0;
}

Relevo::Pose Relevo::entradaEn(const Estilo& estilo, double v)
{
    v = std::clamp(v, 0.0, 1.0);
    // With `subida` = 0.2, `escalaDesde` = 0.9 and v = 0.5, the view has opacity 0.5, sits 0.1 of
    // its height lower and has scale 0.95.
    return {v, estilo.subida * (1 - v), estilo.escalaDesde + (1 - estilo.escalaDesde) * v};
}

Relevo::Pose Relevo::salidaEn(const Estilo& estilo, double v)
{
    v = std::clamp(v, 0.0, 1.0);
    return {1 - v, estilo.subida * v, 1 - (1 - estilo.escalaDesde) * v};
}

QSize Relevo::sizeHint() const
{
    QSize r = _vista ? _vista->sizeHint() : QSize(0, 0);
    if (relevando() && !_anterior.isNull())
        r = r.expandedTo((QSizeF(_anterior.size()) / _anterior.devicePixelRatio()).toSize());
    return r;
}

QSize Relevo::minimumSizeHint() const
{
    // The minimum height is the view's full suggested height, so it is not squashed; the outgoing
    // image below adds height but no minimum width.
    QSize r =
        _vista ? _vista->minimumSizeHint().expandedTo(QSize(0, _vista->sizeHint().height())) : QSize(0, 0);
    if (relevando() && !_anterior.isNull())
        r = r.expandedTo(QSize(0, static_cast<int>(_anterior.height() / _anterior.devicePixelRatio())));
    return r;
}

QRect Relevo::cajaPara(QSize tamano) const
{
    return QStyle::alignedRect(layoutDirection(), _estilo.alineacion, tamano.boundedTo(size()), rect());
}

void Relevo::resizeEvent(QResizeEvent*)
{
    colocar();
}

void Relevo::colocar()
{
    const bool enCurso = relevando();
    // At the end the image is released and the layout told, since the space reserved for the
    // larger of the two is no longer needed.
    if (!enCurso && !_anterior.isNull()) {
        _anterior = QPixmap();
        updateGeometry();
    }
    if (!enCurso && !_vista && parentWidget() && !isHidden())
        hide();
    if (_vista) {
        _vista->setGeometry(cajaPara(_vista->sizeHint()));
        if (enCurso) {
            if (!_efecto) {
                _efecto = new EfectoShell(_vista);
                _vista->setGraphicsEffect(_efecto);
            }
            const Pose e = entrada();
            const double alto = _vista->height();
            // Covers the largest shift of the entrance, rounded up plus one pixel: 0.2 of a height
            // of 31 is 6.2, which gives 8.
            _efecto->setMargen(std::ceil(_estilo.subida * alto) + 1);
            _efecto->setOpacidad(e.opacidad);
            _efecto->setDesplazamiento(QPointF(0, e.abajo * alto));
            _efecto->setEscala(e.escala);
        } else if (_efecto) {
            // This deletes the effect, and the weak pointer `_efecto` becomes null by itself, so
            // the next change creates another.
            _vista->setGraphicsEffect(nullptr);
        }
    }
    update();
}

// Paints only the outgoing image. The new view is a child widget, so it is drawn on top.
void Relevo::paintEvent(QPaintEvent*)
{
    if (!relevando() || _anterior.isNull())
        return;
    const Pose s = salida();
    if (s.opacidad <= 0)
        return;
    const QSizeF tamano = QSizeF(_anterior.size()) / _anterior.devicePixelRatio();
    const QRectF caja = QStyle::alignedRect(layoutDirection(), _estilo.alineacion, tamano.toSize(), rect());
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.setOpacity(s.opacidad);
    // The origin goes to the centre of the box so that the scale shrinks the image towards its
    // middle; the drawing then starts half its size up and to the left.
    p.translate(caja.center() + QPointF(0, s.abajo * tamano.height()));
    p.scale(s.escala, s.escala);
    p.drawPixmap(QPointF(-tamano.width() / 2, -tamano.height() / 2), _anterior);
}
