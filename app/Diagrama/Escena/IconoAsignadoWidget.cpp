/*
 * Shows the icon variant that the registry yields for an assignment and an optional value. The
 * outer node resolves the variant again on each update and keeps at most one child, passing it new
 * input instead of replacing it, so the child's animation state survives the change. The child
 * advances that state while painting and draws it in a centred square. Whether motion is allowed
 * comes from the application-wide setting, read at construction and on each update.
 */
#include "IconoAsignadoWidget.h"

#include "Diagrama/Iconos/CacheFotogramasIcono.h"
#include "Diagrama/Iconos/PintorIconoVivo.h"
#include "Diagrama/Iconos/RegistroIconos.h"
#include "Diagrama/Iconos/SpritesCapasIcono.h"
#include "Diagrama/Iconos/VarianteAsignada.h"

#include "Plataforma/Toolkit/Movimiento.h"

#include <QPainter>

namespace IconoAsignadoWidgetInterno {

bool movimientoPermitido()
{
    return !Movimiento::instancia().animacionesDesactivadas();
}

EstadoIconoAnimado::Entrada entradaEstado(const IconoVivo::Entrada& e)
{
    return {e.variante, e.icono, e.quieta};
}

} // namespace IconoAsignadoWidgetInterno

IconoVivo::IconoVivo(Entrada entrada, qint64 ahoraMs) : _entrada(std::move(entrada))
{
    _estado.iniciar(IconoAsignadoWidgetInterno::entradaEstado(_entrada),
                    IconoAsignadoWidgetInterno::movimientoPermitido(), ahoraMs);
}

void IconoVivo::fijar(Entrada entrada, qint64 ahoraMs)
{
    _entrada = std::move(entrada);
    _estado.fijar(IconoAsignadoWidgetInterno::entradaEstado(_entrada), ahoraMs);
}

bool IconoVivo::actualizar(const ContextoDiagrama&, qint64 ahoraMs)
{
    const bool antes = _estado.corriendo();
    _estado.fijarMovimiento(IconoAsignadoWidgetInterno::movimientoPermitido(), ahoraMs);
    // Reports a change only when the clock starts or stops, not on every tick.
    return antes != _estado.corriendo();
}

bool IconoVivo::vivo() const
{
    // An animated variant that is not still counts as live even before its clock runs, as long as
    // motion is allowed.
    return _estado.corriendo() || (!_entrada.quieta && _entrada.variante && _entrada.variante->animada() &&
                                   IconoAsignadoWidgetInterno::movimientoPermitido());
}

QRectF IconoVivo::cuadrado() const
{
    const QSizeF t = _rect.size();
    // An explicit size wins even over a smaller box, and the square then overhangs equally on both
    // sides. Without one, a 40 by 24 box gives a side of 24 at offset (8, 0).
    const double lado = _entrada.tamano ? *_entrada.tamano : std::min(t.width(), t.height());
    return {(t.width() - lado) / 2, (t.height() - lado) / 2, lado, lado};
}

void IconoVivo::pintar(QPainter& p, const ContextoPintura& c)
{
    // Time advances before the size check, so the state keeps up even when there is no room to
    // draw.
    _estado.paso(c.tiempoMs);
    const QRectF r = cuadrado();
    if (r.width() <= 0)
        return;
    p.save();
    p.translate(r.topLeft());
    // Los fotogramas se comparten con las otras vistas de la misma variante (quieta, la vista que se
    // pinta encima de algo vivo repite el suyo en cada fotograma).
    CacheFotogramasIcono* cache = c.directo() ? nullptr : &CacheFotogramasIcono::compartida();
    // Lo que gira o se desplaza sale de imágenes hechas una vez; quieto (sin movimiento), pintado entero.
    SpritesCapasIcono* sprites = cache && _estado.corriendo() ? &SpritesCapasIcono::compartidos() : nullptr;
    pintarIconoAnimado(p, r.size(), _estado, _entrada.color, c.vectorial(), cache, sprites);
    p.restore();
}

IconoAsignadoWidget::IconoAsignadoWidget(IconoAsignado icono, std::optional<double> valor,
                                         std::optional<double> tamano, bool quieta, qint64 ahoraMs,
                                         const RegistroIconos* registro)
    : _icono(std::move(icono)), _valor(valor), _tamano(tamano), _quieta(quieta), _registro(registro)
{
    reconstruir(ahoraMs);
}

const RegistroIconos& IconoAsignadoWidget::registro() const
{
    return _registro ? *_registro : RegistroIconos::instancia();
}

IconoVivo* IconoAsignadoWidget::vista() const
{
    // The cast relies on reconstruir adding nothing but IconoVivo children.
    return _hijos.empty() ? nullptr : static_cast<IconoVivo*>(_hijos.front().get());
}

bool IconoAsignadoWidget::reconstruir(qint64 ahoraMs)
{
    const RegistroIconos& r = registro();
    const PunteroIcono definicion = r.porId(_icono.icono());
    const VarianteIcono* v = definicion ? varianteAsignada(r, _icono, _valor) : nullptr;
    // An unknown id or no matching variant empties the node, which is a visible change only if
    // there was a child.
    if (!v) {
        const bool habia = !_hijos.empty();
        _hijos.clear();
        return habia;
    }
    IconoVivo::Entrada entrada{PunteroVariante(definicion, v), _quieta, _tamano, _icono.icono(),
                               _icono.color()};
    IconoVivo* vista = this->vista();
    if (!vista) {
        anadir(std::make_unique<IconoVivo>(std::move(entrada), ahoraMs));
        return true;
    }
    const IconoVivo::Entrada& antes = vista->entrada();
    // Compared before fijar, because antes refers to the child's own input, which that call
    // overwrites. Variants are compared by address, so a redefined icon counts as a change.
    const bool igual = antes.variante.get() == v && antes.color == entrada.color && antes.tamano == _tamano;
    vista->fijar(std::move(entrada), ahoraMs);
    return !igual;
}

bool IconoAsignadoWidget::fijar(IconoAsignado icono, std::optional<double> valor, qint64 ahoraMs)
{
    _icono = std::move(icono);
    _valor = valor;
    return reconstruir(ahoraMs);
}

bool IconoAsignadoWidget::actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs)
{
    const bool cambio = reconstruir(ahoraMs);
    // The base call stands first so that it runs even when cambio is already true.
    return NodoDiagrama::actualizar(contexto, ahoraMs) || cambio;
}

void IconoAsignadoWidget::pintar(QPainter& p, const ContextoPintura& c)
{
    if (IconoVivo* v = vista()) {
        // The child's box is refreshed at each paint, since its square is computed from that box
        // and this node may have been resized.
        v->fijarRect(QRectF(QPointF(), _rect.size()));
        pintarHijos(p, c);
    }
}
