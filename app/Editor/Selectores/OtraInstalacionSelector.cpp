/*
 * Draws and drives the two controls tied to listing parameters from another installation: a pill
 * that invites the choice and a strip that names the one chosen. The pill turns hover into an
 * animated value that tints its border, fill and text, and reports a click through its callback.
 * The strip is driven by setOrigen, which stores the origin and runs the height animation; each
 * step of it resizes the widget, and paintEvent draws the last name received.
 */
#include "OtraInstalacionSelector.h"

#include "BotonesSelector.h"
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

// ─── BotonOtrasInstalaciones ────────────────────────────────────────────────────────────────────

BotonOtrasInstalaciones::BotonOtrasInstalaciones(std::function<void()> alPulsar, QWidget* padre)
    : QWidget(padre), _alPulsar(std::move(alPulsar)), _encima(new Animacion(160ms, this))
{
    setCursor(Qt::PointingHandCursor);
    setToolTip(u"Buscar parámetros en otra instalación"_s);
    setAccessibleName(u"Otras instalaciones"_s);
    setFont(Tokens::fuente(12.5, 600));
    setFixedHeight(32);
    // Entering and leaving only move the animation; this connection is what repaints the pill at
    // each step.
    connect(_encima, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

QSize BotonOtrasInstalaciones::sizeHint() const
{
    // The 48 is 36 before the text (12 of margin, 18 of icon, 6 of gap) plus 12 after it.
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
    // Releasing outside the pill cancels the click. The callback is tested because calling an
    // empty std::function throws.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) && _alPulsar)
        _alPulsar();
}

void BotonOtrasInstalaciones::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double e = _encima->valorCurvado();
    // Half a pixel inwards, so the 1-pixel outline falls inside the widget and is not cut at its
    // edges.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(Tokens::mezclar(TSP::borde, TSP::acento, e), 1));
    p.setBrush(Tokens::conAlfa(TSP::acento, 0.10 * e));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    const QColor tinta = Tokens::mezclar(TSP::texto, TSP::acento, e);
    IconosSelector::exploraMundo.pintar(p, QRectF(12, 0, 18, height()), 18, tinta);
    p.setPen(tinta);
    p.setFont(font());
    p.drawText(QRectF(36, 0, width() - 36, height()), Qt::AlignVCenter | Qt::AlignLeft,
               u"Otras instalaciones"_s);
}

void BotonOtrasInstalaciones::mousePressEvent(QMouseEvent* evento)
{
    // Se queda con la pulsación: la suelta le llega a ella.
    evento->accept();
}

// ─── FranjaOrigen ───────────────────────────────────────────────────────────────────────────────

namespace {
// Full height of the open strip. Painting and button placement use it instead of the current
// height, so the contents stay still while the strip opens.
constexpr int altoFranjaOrigen = 40;
}

FranjaOrigen::FranjaOrigen(std::function<void()> alVolver, QWidget* padre)
    : QWidget(padre),
      _volver(new BotonTextoSelector(u"Volver a esta instalación"_s, {}, false, std::move(alVolver), this)),
      _alto(new Animacion(220ms, this))
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _volver->hide();
    // The height is fixed, so a new size hint alone would not move it: every step has to fix it
    // again.
    connect(_alto, &Animacion::cambiado, this, [this] {
        updateGeometry();
        setFixedHeight(sizeHint().height());
    });
    setFixedHeight(0);
}

void FranjaOrigen::setOrigen(std::optional<ReferenciaInstalacion> origen)
{
    const bool antes = _origen.has_value();
    _origen = std::move(origen);
    // The name is kept when the origin goes away, so the strip still has text to paint while it
    // shrinks.
    if (_origen)
        _nombre = _origen->nombre;
    _volver->setVisible(_origen.has_value());
    // Only appearing or disappearing moves the height; going from one installation to another just
    // repaints the new name.
    if (_origen.has_value() != antes)
        _origen ? _alto->adelante() : _alto->atras();
    update();
}

QSize FranjaOrigen::sizeHint() const
{
    // Halfway through, with a curved value of 0.5, the height is 20.
    return {200, static_cast<int>(std::lround(altoFranjaOrigen * _alto->valorCurvado()))};
}

void FranjaOrigen::resizeEvent(QResizeEvent*)
{
    const QSize s = _volver->sizeHint();
    // Placed 12 from the right edge and centred on the full height: a button 30 high sits at y =
    // 5.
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
    // Room for prefix and name together; the 24 is the button's right margin of 12 plus a gap of
    // 12.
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
    // On a narrow strip the remainder could go negative, so it stops at 0.
    p.drawText(
        QRectF(x + anchoPrefijo, 0, std::max(0.0, ancho - anchoPrefijo), altoFranjaOrigen),
        Qt::AlignVCenter | Qt::AlignLeft,
        fmB.elidedText(_nombre, Qt::ElideRight, static_cast<int>(std::max(0.0, ancho - anchoPrefijo))));
}

} // namespace SelectorParametros
