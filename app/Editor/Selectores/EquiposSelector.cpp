/*
 * Paints a device in two clickable forms, a card and a compact chip, which share the connection
 * dot. Both accept the press and run their callback when the left button is released inside them.
 * The card takes new data in place through setDatos, which starts or stops its selection fade and
 * its loading spinner; the changes of both animations request the repaints, and paintEvent works
 * out the look from the current data.
 */
#include "EquiposSelector.h"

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

void pintarPuntoConexion(QPainter& pintor, QPointF centro, bool enLinea)
{
    // The caller's pen and brush come back untouched, while its opacity still applies, so the dot
    // fades along with a dimmed card.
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
    // This animation serves just to request repaints: paintEvent takes the spinner's phase from
    // the clock, not from its value.
    connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    // Sets the end state directly, so a card created as selected appears that way without a fade.
    // setDatos then sees no change of selection and leaves it alone.
    _cambio->setValor(_datos.seleccionada ? 1 : 0);
    setDatos(_datos);
}

void TarjetaEquipo::setDatos(Datos datos)
{
    // Read before the new data replace the old, since the fade depends on comparing both.
    const bool antes = _datos.seleccionada;
    _datos = std::move(datos);
    // Runs only on a real change, so refreshing the count or the loading state does not restart
    // the fade.
    if (_datos.seleccionada != antes)
        _datos.seleccionada ? _cambio->adelante() : _cambio->atras();
    if (_datos.cargando && !Movimiento::instancia().animacionesDesactivadas()) {
        // A spinner already turning is left as it is when new data arrive during the load.
        if (!_giro->animando())
            _giro->repetir(false);
    } else {
        _giro->detener();
    }
    setToolTip(_datos.equipo.nombre);
    // A different name or connection state can change the height, so the layout has to ask for it
    // again.
    updateGeometry();
    update();
}

int TarjetaEquipo::heightForWidth(int ancho) const
{
    // Measured in bold whatever the selection, so selecting a card does not change its height.
    const QFontMetrics fm(Tokens::fuente(13, 700));
    // Takes off the same 28 px on the left and 40 on the right that paintEvent reserves; change
    // them together. The minimum of 40 keeps the measuring width positive on very narrow cards.
    const QRect caja = fm.boundingRect(QRect(0, 0, std::max(40, ancho - 28 - 40), 1000), Qt::TextWordWrap,
                                       _datos.equipo.nombre);
    const int lineas = std::clamp(caja.height() / std::max(1, fm.lineSpacing()), 1, 2);
    // With a line spacing of 16, a one-line name on a connected device gives 20 + 16 = 36; two
    // lines without connection give 20 + 32 + 16 = 68.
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
    // Releasing outside the card cancels the click, and an empty callback is ignored.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()) && _alPulsar)
        _alPulsar();
}

void TarjetaEquipo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Set before anything is painted so that it covers the whole card; later steps multiply this
    // opacity instead of replacing it.
    if (_datos.atenuada)
        p.setOpacity(TSP::alfaAtenuado);
    // Runs from 0 to 1 and cross-fades two backgrounds: the selected one is painted with s and the
    // hover one with 1 - s. At s = 0.5, a card dimmed to 0.4 paints each at 0.2.
    const double s = _cambio->valorCurvado();
    // The inset leaves room inside the widget for the border and part of the shadow.
    const QRectF r = QRectF(rect()).adjusted(2, 2, -2, -2);
    if (s > 0) {
        p.save();
        p.setOpacity(p.opacity() * s);
        SombraHorneada::pintar(p, r.translated(0, 1), 12, 6, colorSelector(TSP::sombraTarjeta));
        p.setPen(QPen(colorSelector(TSP::acento), 1.2));
        p.setBrush(colorSelector(Tokens::blanco));
        p.drawRoundedRect(r, 12, 12);
        p.restore();
    }
    if (s < 1 && _encima) {
        p.save();
        p.setOpacity(p.opacity() * (1 - s));
        p.setPen(Qt::NoPen);
        p.setBrush(colorSelector(TSP::filaEncima));
        p.drawRoundedRect(r, 12, 12);
        p.restore();
    }
    const QFont nombre = Tokens::fuente(13, _datos.seleccionada ? 700 : 500);
    const QFontMetrics fm(nombre);
    // The dot follows the first line of the name, not the middle of the card: with a line spacing
    // of 16 its centre is at 10 + 8 + 2 = 20.
    pintarPuntoConexion(p, QPointF(16, 10 + fm.lineSpacing() / 2.0 + 2), _datos.equipo.enLinea);
    const double xTexto = 28;
    const double anchoTexto = width() - xTexto - 40;
    p.setFont(nombre);
    p.setPen(colorSelector(TSP::texto));
    // Counts lines as heightForWidth does, but with the weight actually painted.
    const int lineas = std::clamp(fm.boundingRect(QRect(0, 0, static_cast<int>(anchoTexto), 1000),
                                                  Qt::TextWordWrap, _datos.equipo.nombre)
                                          .height() /
                                      std::max(1, fm.lineSpacing()),
                                  1, 2);
    const QRectF cajaNombre(xTexto, 10, anchoTexto, lineas * fm.lineSpacing());
    QString texto = _datos.equipo.nombre;
    if (lineas == 2) {
        // Dos líneas como mucho: la segunda se corta con puntos suspensivos.
        p.drawText(cajaNombre, Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop, texto);
    } else {
        // A single long word cannot wrap and counts as one line, so it is elided here.
        p.drawText(cajaNombre, Qt::AlignLeft | Qt::AlignTop,
                   fm.elidedText(texto, Qt::ElideRight, static_cast<int>(anchoTexto)));
    }
    if (!_datos.equipo.enLinea) {
        p.setFont(Tokens::fuente(11.5));
        p.setPen(colorSelector(TSP::gris));
        // Uses the 16 px that heightForWidth adds for a device without connection.
        p.drawText(QRectF(xTexto, cajaNombre.bottom() + 1, anchoTexto, 16), Qt::AlignLeft | Qt::AlignTop,
                   u"Sin conexión"_s);
    }
    // Lies inside the 40 px kept free of the name and ends 10 px from the edge: on a card 210 wide
    // it spans 170 to 200.
    const QRectF derecha(width() - 40, 0, 30, height());
    // The spinner takes the place of the count until loading ends.
    if (_datos.cargando) {
        const QRectF g(derecha.center().x() - 7, derecha.center().y() - 7, 14, 14);
        // The still version needs no repaints, in line with setDatos, which does not start the
        // animation in this case.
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
    // Kept as the widget's font so that sizeHint measures with the same one paintEvent draws with.
    setFont(Tokens::fuente(12.5, 500));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setFixedHeight(32);
}

QString ChipEquipo::texto() const
{
    return _equipo.nombre + u" · "_s + QString::number(_cuenta);
}

QSize ChipEquipo::sizeHint() const
{
    // The 40 px cover the dot and the margins: a text 100 wide gives a chip of 140, where
    // paintEvent has 106 px for it from x = 26, leaving 8 at the right.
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
    // The half pixel puts the 1 px border on whole pixels and keeps it from being cut at the edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(_elegido ? colorSelector(TSP::acento) : colorSelector(TSP::borde), 1));
    p.setBrush(_elegido ? Tokens::conAlfa(TSP::acento, 0.12) : colorSelector(Tokens::blanco));
    p.drawRoundedRect(r, 10, 10);
    pintarPuntoConexion(p, QPointF(16, height() / 2.0), _equipo.enLinea);
    p.setPen(_elegido ? colorSelector(TSP::acento) : colorSelector(TSP::texto));
    p.setFont(font());
    p.drawText(QRectF(26, 0, width() - 34, height()), Qt::AlignVCenter | Qt::AlignLeft, texto());
}

// QWidget's own handler ignores the press, which would then pass to the parent and leave
// mouseReleaseEvent without its click.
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

} // namespace SelectorParametros
