/*
 * Shows the chosen parameter as an icon, its name in bold and a grey line of details. That line is
 * composed once, in the constructor, from the parameter and the reading passed in, so a later
 * reading does not show up in an existing widget.
 */
#include "DetalleParametro.h"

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

std::optional<QString> textoValorActual(const ParametroControl& parametro,
                                        const std::optional<ParametroControl>& lectura)
{
    // A command gives nothing even when it has a reading, so the constructor adds no "ahora" part
    // for it.
    if (!lectura || parametro.categoria == CategoriaParametro::comando)
        return std::nullopt;
    return textoValorParametro(parametro.conEstado(*lectura), lectura->valor);
}

// ─── DetalleParametro ───────────────────────────────────────────────────────────────────────────

DetalleParametro::DetalleParametro(FilaSelector fila, std::optional<ParametroControl> lectura, QWidget* padre)
    : QWidget(padre), _fila(std::move(fila))
{
    const ParametroControl& p = _fila.parametro;
    QStringList partes{_fila.control.nombre, p.categoria.etiqueta()};
    // Missing parts are skipped rather than joined empty: without unit, range or reading the line
    // is just device, separator and category.
    if (!p.unidad.isEmpty())
        partes << p.unidad;
    if (p.tieneRango())
        partes << textoValorParametro(p, p.minimo, false) + u" … "_s +
                      textoValorParametro(p, p.maximo, false);
    if (const auto valor = textoValorActual(p, lectura))
        partes << u"ahora "_s + *valor;
    _linea = partes.join(u"  ·  "_s);
    // Matches the layout in paintEvent: 2 px of margin, 20 for the name and 18 for the details.
    setMinimumHeight(40);
}

QSize DetalleParametro::sizeHint() const
{
    return {320, 40};
}

void DetalleParametro::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TipoIcono tipo = tipoIconoParametro(_fila.parametro);
    p.save();
    // Centres the 26 px icon: at a height of 40 it leaves 7 px above and below. The restore
    // afterwards returns the text to widget coordinates.
    p.translate(0, (height() - 26) / 2.0);
    PintorIconoParametro::pintar(p, QSizeF(26, 26), tipo, 0.4, colorSelector(TSP::acento));
    p.restore();
    // The 26 px icon plus a gap of 10; at the suggested width of 320 the text has 284 px before it
    // is elided.
    const double x = 36;
    const QFont negrita = Tokens::fuente(13.5, 700);
    const QFont pequena = Tokens::fuente(12);
    p.setFont(negrita);
    p.setPen(colorSelector(TSP::texto));
    p.drawText(QRectF(x, 2, width() - x, 20), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(negrita).elidedText(_fila.parametro.nombre, Qt::ElideRight,
                                                static_cast<int>(width() - x)));
    p.setFont(pequena);
    p.setPen(colorSelector(TSP::gris));
    p.drawText(QRectF(x, 22, width() - x, 18), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetrics(pequena).elidedText(_linea, Qt::ElideRight, static_cast<int>(width() - x)));
}

} // namespace SelectorParametros
