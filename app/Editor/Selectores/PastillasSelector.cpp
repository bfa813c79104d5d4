/*
 * Implements the pills that filter the list and the one that marks or unmarks what is visible.
 * Their owner pushes state in through setEstado and setTodas, and a click only goes out through
 * the callback, without changing the pill itself. A filter pill keeps two independent animations,
 * one for the active fill and one for the dimming of an empty filter, and paintEvent blends both
 * into each frame. Labels depend on the state, so a change of state also asks the layout for a new
 * width.
 */
#include "PastillasSelector.h"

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

// A radius of half the height makes both ends semicircles, whatever the width.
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
    return {};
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
    _apagado->setValor(apagada() ? 1 : 0);
}

void PastillaFiltro::setEstado(int cuenta, bool activa)
{
    // Both former states are read before the fields change, because apagada() is worked out from
    // those fields.
    const bool estabaActiva = _activa;
    const bool estabaApagada = apagada();
    _cuenta = cuenta;
    _activa = activa;
    if (activa != estabaActiva)
        activa ? _relleno->adelante() : _relleno->atras();
    // Dimming can change without the active state changing: an inactive pill going from 3 to 0
    // starts to fade, and going back to 3 recovers.
    if (apagada() != estabaApagada)
        apagada() ? _apagado->adelante() : _apagado->atras();
    updateGeometry();
    update();
}

QString PastillaFiltro::texto() const
{
    return etiquetaFiltro(_filtro) + u"  "_s + QString::number(_cuenta);
}

double PastillaFiltro::opacidad() const
{
    // Goes from 1 when lit to alfaPastillaVacia when dimmed; if that is 0.45, halfway gives 1 -
    // 0.55 × 0.5 = 0.725.
    return 1.0 - (1.0 - TSP::alfaPastillaVacia) * _apagado->valorCurvado();
}

QSize PastillaFiltro::sizeHint() const
{
    // 14 of margin on each side, plus 16 of icon and 6 of gap when there is one: a text 70 wide
    // needs 98, or 120 with icon.
    return {fontMetrics().horizontalAdvance(texto()) + 28 + (iconoFiltro(_filtro).valido() ? 22 : 0), 32};
}

void PastillaFiltro::mouseReleaseEvent(QMouseEvent* evento)
{
    // The press was accepted earlier, so the release arrives here even if the pointer has left;
    // the rectangle test discards that case.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) && _alPulsar)
        _alPulsar();
}

void PastillaFiltro::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so background, icon and text fade together.
    p.setOpacity(opacidad());
    const double a = _relleno->valorCurvado();
    pintarPastillaSelector(p, QRectF(rect()), Tokens::mezclar(TSP::pastilla, TSP::acento, a));
    const QColor tinta = Tokens::mezclar(TSP::texto, Tokens::blanco, a);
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
    // Repeated calls with the same state cost neither a new layout nor a repaint.
    if (todas == _todas)
        return;
    _todas = todas;
    // The two labels differ in width, so the layout must ask for sizeHint again.
    updateGeometry();
    update();
}

QString PastillaMarcarTodo::texto() const
{
    return _todas ? u"Desmarcar visibles"_s : u"Marcar visibles"_s;
}

QSize PastillaMarcarTodo::sizeHint() const
{
    // The text starts at 36, after margin and icon, and leaves 14 on its right.
    return {fontMetrics().horizontalAdvance(texto()) + 50, 32};
}

void PastillaMarcarTodo::mouseReleaseEvent(QMouseEvent* evento)
{
    // Only notifies: the label changes when the owner answers with setTodas.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) && _alPulsar)
        _alPulsar();
}

void PastillaMarcarTodo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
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

} // namespace SelectorParametros
