/*
 * Runs a painted panel that works in design units and repaints only while something moves, whether
 * it is a live widget over the canvas or drawn straight into another painter. The node places and
 * scales the panel and calls its painting hook directly when it cannot be live. During a paint,
 * the hook asks the transitions for current values and reports movement. The paint event then
 * prunes the transitions and starts or stops the ticker, whose frames request the next paint. Body
 * changes can also cross-fade from a snapshot taken beforehand.
 */
#include "PanelElementoDiagrama.h"

#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>
#include <cmath>

PanelElementoDiagrama::PanelElementoDiagrama(QSizeF tamano, QWidget* padre)
    : QWidget(padre), _tamano(tamano), _ticker(new TickerFotogramas(this))
{
    // Without tracking, Qt sends move events only while a button is held, and hover and cursor
    // changes depend on them.
    setMouseTracking(true);
    resize(std::max(1, static_cast<int>(std::ceil(tamano.width()))),
           std::max(1, static_cast<int>(std::ceil(tamano.height()))));
    connect(_ticker, &TickerFotogramas::fotograma, this, [this] { alFotograma(); });
    connect(&Movimiento::instancia(), &Movimiento::cambiado, this, [this] {
        _transiciones.fijarAnimado(animado());
        update();
    });
    _transiciones.fijarAnimado(animado());
}

PanelElementoDiagrama::~PanelElementoDiagrama() = default;

void PanelElementoDiagrama::fijarAnimado(bool animado)
{
    _animado = animado;
    _transiciones.fijarAnimado(this->animado());
    update();
}

bool PanelElementoDiagrama::animado() const
{
    return _animado && !Movimiento::instancia().animacionesDesactivadas();
}

double PanelElementoDiagrama::progresoFundido(qint64 ahoraMs) const
{
    if (_saliente.isNull())
        return 1;
    return std::clamp(
        static_cast<double>(ahoraMs - _inicioFundidoMs) / static_cast<double>(duracionFundidoMs), 0.0, 1.0);
}

// The image is sized in device pixels, rounded up: a 100.5 × 40 panel at scale 1.5 and pixel ratio
// 2 gives 302 × 120. The painter is scaled by the same factor, so pintarEn keeps working in design
// units.
QImage PanelElementoDiagrama::instantanea()
{
    const double dpr = devicePixelRatioF();
    const QSize lado(std::max(1, static_cast<int>(std::ceil(_tamano.width() * _escala * dpr))),
                     std::max(1, static_cast<int>(std::ceil(_tamano.height() * _escala * dpr))));
    QImage imagen(lado, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    {
        QPainter p(&imagen);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        p.scale(_escala * dpr, _escala * dpr);
        // While the flag is set, pintarSaliente keeps a finished outgoing image instead of
        // releasing it, and prepararFundido takes no nested snapshot. The former value is put back
        // afterwards.
        const bool antes = _pintandoInstantanea;
        _pintandoInstantanea = true;
        pintarEn(p);
        _pintandoInstantanea = antes;
    }
    return imagen;
}

// Call it before changing the state that decides the body, and completarFundido after. When
// animation is off or the panel is hidden, _conFoto stays false and the second call does nothing.
void PanelElementoDiagrama::prepararFundido()
{
    _conFoto = false;
    if (!animado() || !isVisible() || _pintandoInstantanea)
        return;
    _foto = instantanea();
    _cajaFoto = cajaCuerpo();
    _casoFoto = casoCuerpo();
    _conFoto = true;
}

void PanelElementoDiagrama::completarFundido()
{
    if (!_conFoto)
        return;
    _conFoto = false;
    // Only a different body case starts a fade; new content within the same case appears at once,
    // and the snapshot is dropped.
    if (casoCuerpo() != _casoFoto && !_cajaFoto.isEmpty()) {
        _saliente = std::move(_foto);
        _cajaSaliente = _cajaFoto;
        _inicioFundidoMs = Reloj::actual().monotonoMs().count();
        update();
    }
    _foto = QImage();
}

void PanelElementoDiagrama::pintarSaliente(QPainter& p, qint64 ahoraMs)
{
    if (_saliente.isNull())
        return;
    const double t = progresoFundido(ahoraMs);
    if (t >= 1) {
        if (!_pintandoInstantanea)
            _saliente = QImage();
        return;
    }
    // Image pixels per design unit, taken from the image itself so that a later scale change does
    // not shift the crop. With a 600-pixel image of a 200-wide panel the factor is 3, and a body
    // at (10, 20) is read from (30, 60).
    const double aImagen = static_cast<double>(_saliente.width()) / std::max(1e-9, _tamano.width());
    const QRectF origen(_cajaSaliente.topLeft() * aImagen, _cajaSaliente.size() * aImagen);
    p.save();
    p.setOpacity(p.opacity() * (1 - t));
    p.drawImage(_cajaSaliente, _saliente, origen);
    p.restore();
    // paintEvent clears the movement marks before each paint, so the fade has to ask again every
    // time or the ticker would stop halfway.
    seguirAnimando();
}

void PanelElementoDiagrama::seguirAnimando(const QRectF& zona)
{
    // An empty zone stands for the whole panel; other zones are joined into one rectangle in
    // design units.
    if (zona.isEmpty())
        _todoEnMovimiento = true;
    else
        _zonaEnMovimiento = _zonaEnMovimiento.united(zona);
}

void PanelElementoDiagrama::alFotograma()
{
    if (_todoEnMovimiento || _transiciones.enCurso(Reloj::actual().monotonoMs().count()))
        update();
    else if (!_zonaEnMovimiento.isEmpty())
        update(aWidget(_zonaEnMovimiento).toAlignedRect().adjusted(-1, -1, 1, 1));
    else
        _ticker->detener();
}

// Changes the design size only; the widget's geometry is set separately, by the node.
void PanelElementoDiagrama::fijarTamanoDiseno(QSizeF tamano)
{
    if (tamano == _tamano)
        return;
    _tamano = tamano;
    update();
}

void PanelElementoDiagrama::fijarEscala(double escala)
{
    if (escala <= 0 || std::abs(escala - _escala) < 1e-6)
        return;
    // Stored before alCambiarEscala, so the hook already sees the new scale.
    _escala = escala;
    alCambiarEscala();
    update();
}

QRectF PanelElementoDiagrama::aWidget(const QRectF& rect) const
{
    return {rect.topLeft() * _escala, rect.size() * _escala};
}

void PanelElementoDiagrama::pulsarEn(QPointF punto)
{
    alPulsar(punto);
}

void PanelElementoDiagrama::soltarEn(QPointF punto)
{
    alSoltar(punto);
}

void PanelElementoDiagrama::paintEvent(QPaintEvent* evento)
{
    Q_UNUSED(evento);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    p.scale(_escala, _escala);
    _todoEnMovimiento = false;
    _zonaEnMovimiento = QRectF();
    pintarEn(p);
    const qint64 ahora = Reloj::actual().monotonoMs().count();
    // Pruning has to follow pintarEn, which is what marks the keys still in use.
    _transiciones.podar(ahora);
    // Mientras algo se mueva, un fotograma tras otro; quieto, ninguno.
    const bool seguir = _todoEnMovimiento || !_zonaEnMovimiento.isEmpty() || _transiciones.enCurso(ahora);
    if (seguir && !_ticker->activo())
        _ticker->iniciar();
    else if (!seguir && _ticker->activo())
        _ticker->detener();
}

void PanelElementoDiagrama::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton)
        alPulsar(aDiseno(evento->position()));
    // Other buttons do nothing here but are accepted too, so the press does not travel on to the
    // parent widget.
    evento->accept();
}

void PanelElementoDiagrama::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton)
        alSoltar(aDiseno(evento->position()));
    evento->accept();
}

void PanelElementoDiagrama::mouseMoveEvent(QMouseEvent* evento)
{
    const QPointF punto = aDiseno(evento->position());
    alMover(punto);
    setCursor(pulsableEn(punto) ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void PanelElementoDiagrama::leaveEvent(QEvent* evento)
{
    alSalir();
    QWidget::leaveEvent(evento);
}

// A wheel step of -120 becomes a dy of +40, and one of +60 becomes -20.
void PanelElementoDiagrama::wheelEvent(QWheelEvent* evento)
{
    // La rueda se queda en el panel aunque no haya nada que desplazar: no acerca el diagrama.
    alRueda(aDiseno(evento->position()), -evento->angleDelta().y() / 120.0 * 40.0);
    evento->accept();
}

bool PanelElementoDiagrama::event(QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        if (const auto texto = ayudaEn(aDiseno(ayuda->pos())))
            QToolTip::showText(ayuda->globalPos(), *texto, this);
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(evento);
}

NodoPanelElemento::NodoPanelElemento(QRectF rect, PanelElementoDiagrama* panel, bool interactivo)
    : NodoDiagrama(rect), _panel(panel), _interactivo(interactivo)
{
    capturaRueda = interactivo;
    if (_panel)
        _panel->fijarAnimado(interactivo);
}

// The node still owns the panel after pintar has made it a child of the host widget.
NodoPanelElemento::~NodoPanelElemento()
{
    delete _panel.data();
}

void NodoPanelElemento::pintar(QPainter& p, const ContextoPintura& c)
{
    if (!_panel)
        return;
    _panel->fijarTamanoDiseno(_rect.size());
    if (_interactivo && c.anfitrion && !c.vectorial()) {
        if (_panel->parentWidget() != c.anfitrion) {
            // setParent hides the widget, hence the show that follows.
            _panel->setParent(c.anfitrion);
            _panel->show();
        }
        // Del árbol al lienzo: la transformación del pintor va a píxeles del dispositivo.
        const double dpr = c.anfitrion->devicePixelRatioF();
        // With a transform that scales by 3 and a pixel ratio of 2, a 200 × 50 node covers 600 ×
        // 150 device pixels and gets a 300 × 75 widget. The determinant is 9, so the scale passed
        // below is 3 / 2 = 1.5.
        const QRectF enDispositivo = p.transform().mapRect(QRectF(QPointF(), _rect.size()));
        const QRect geometria =
            QRectF(enDispositivo.topLeft() / dpr, enDispositivo.size() / dpr).toAlignedRect();
        if (_panel->geometry() != geometria)
            _panel->setGeometry(geometria);
        _panel->fijarEscala(std::sqrt(std::abs(p.transform().determinant())) / dpr);
        return;
    }
    // Vector output and non-interactive nodes have no live widget: the panel paints here in design
    // units, clipped to its rectangle.
    p.save();
    p.setClipRect(QRectF(QPointF(), _rect.size()), Qt::IntersectClip);
    _panel->pintarEn(p);
    p.restore();
}

// ─── Transiciones ───────────────────────────────────────────────────────────────────────────────

TransicionesPanel::Vector TransicionesPanel::valor(const Entrada& e, qint64 ahoraMs) const
{
    // From 0 to 10 in 160 ms with a linear curve, 40 ms give 2.5. A zero duration returns before
    // the curve is called.
    const qint64 pasado = ahoraMs - e.inicioMs;
    if (e.duracionMs <= 0 || pasado >= e.duracionMs)
        return e.hasta;
    const double t =
        e.curva(std::clamp(static_cast<double>(pasado) / static_cast<double>(e.duracionMs), 0.0, 1.0));
    Vector v{};
    for (std::size_t i = 0; i < v.size(); ++i)
        v[i] = e.desde[i] + (e.hasta[i] - e.desde[i]) * t;
    return v;
}

TransicionesPanel::Vector TransicionesPanel::hacia(const QString& clave, const Vector& destino,
                                                   qint64 duracionMs, qint64 ahoraMs, const Curva& curva)
{
    auto it = _entradas.find(clave);
    if (it == _entradas.end()) {
        Entrada e;
        // A new key starts at its destination, so nothing animates on first appearance.
        e.desde = destino;
        e.hasta = destino;
        it = _entradas.insert(clave, e);
    }
    Entrada& e = *it;
    e.pedida = true;
    if (!_animado) {
        e.desde = destino;
        e.hasta = destino;
        e.duracionMs = 0;
        return destino;
    }
    bool otro = false;
    // Compared with the stored destination, not the visible value: asking for the same target on
    // each paint does not restart the transition.
    for (std::size_t i = 0; i < destino.size(); ++i)
        otro = otro || std::abs(destino[i] - e.hasta[i]) > 1e-9;
    if (otro) {
        // Desde lo que se veía en este instante, aunque otra transición siguiera en curso.
        e.desde = valor(e, ahoraMs);
        // Overwritten only once desde is computed, since valor reads the old destination, start
        // and curve. A 0 to 100 run interrupted at 30 and sent back to 0 goes from 30 to 0 over
        // the full new duration.
        e.hasta = destino;
        e.inicioMs = ahoraMs;
        e.duracionMs = duracionMs;
        e.curva = curva;
    }
    return valor(e, ahoraMs);
}

// Uses the first slot only. Keys share one table with color and trasCambio, so each use needs its
// own.
double TransicionesPanel::numero(const QString& clave, double destino, qint64 duracionMs, qint64 ahoraMs,
                                 const Curva& curva)
{
    return hacia(clave, {destino, 0, 0, 0}, duracionMs, ahoraMs, curva)[0];
}

QColor TransicionesPanel::color(const QString& clave, const QColor& destino, qint64 duracionMs,
                                qint64 ahoraMs, const Curva& curva)
{
    const Vector v = hacia(clave, {destino.redF(), destino.greenF(), destino.blueF(), destino.alphaF()},
                           duracionMs, ahoraMs, curva);
    // A curve may overshoot its range, and colour channels must stay between 0 and 1.
    const auto canal = [](double x) { return static_cast<float>(std::clamp(x, 0.0, 1.0)); };
    return QColor::fromRgbF(canal(v[0]), canal(v[1]), canal(v[2]), canal(v[3]));
}

// Returns progress from 0 to 1 since marca last changed; a key seen for the first time is already
// at 1. A change midway starts again from 0.
double TransicionesPanel::trasCambio(const QString& clave, const QString& marca, qint64 duracionMs,
                                     qint64 ahoraMs, const Curva& curva)
{
    auto it = _entradas.find(clave);
    if (it == _entradas.end()) {
        Entrada e;
        e.marca = marca;
        e.hasta = {1, 0, 0, 0};
        e.desde = e.hasta;
        it = _entradas.insert(clave, e);
    }
    Entrada& e = *it;
    e.pedida = true;
    if (e.marca != marca) {
        // Recorded even without animation, so switching it on later does not replay an old change.
        e.marca = marca;
        if (_animado) {
            e.desde = {0, 0, 0, 0};
            e.inicioMs = ahoraMs;
            e.duracionMs = duracionMs;
            e.curva = curva;
        }
    }
    if (!_animado)
        return 1;
    return valor(e, ahoraMs)[0];
}

bool TransicionesPanel::enCurso(qint64 ahoraMs) const
{
    return std::any_of(_entradas.cbegin(), _entradas.cend(), [ahoraMs](const Entrada& e) {
        return e.duracionMs > 0 && ahoraMs - e.inicioMs < e.duracionMs;
    });
}

void TransicionesPanel::podar(qint64 ahoraMs)
{
    for (auto it = _entradas.begin(); it != _entradas.end();) {
        const bool acabada = it->duracionMs <= 0 || ahoraMs - it->inicioMs >= it->duracionMs;
        // An unrequested key survives until its transition ends, so an item that returns in time
        // continues from its current value. Once forgotten, it starts again at its destination.
        if (!it->pedida && acabada) {
            it = _entradas.erase(it);
        } else {
            it->pedida = false;
            ++it;
        }
    }
}
