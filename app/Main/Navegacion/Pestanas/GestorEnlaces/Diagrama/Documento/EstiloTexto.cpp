/*
 * Gives element types their starting text style, turns the stored alignments into the forms Qt
 * code works with, and derives edited copies.
 */
#include "EstiloTexto.h"

#include "AplicarCambio.h"

EstiloTexto EstiloTexto::baseDe(TipoElemento tipo)
{
    using H = AlineacionHorizontal;
    using V = AlineacionVertical;
    switch (tipo) {
    case TipoElemento::boton:
        return EstiloTexto(32.0, 0xFFFFFFFF, true, false, H::centro, V::centro);
    case TipoElemento::alarmas:
        return EstiloTexto(22.0, 0xFF303030, false, false, H::izquierda, V::centro);
    case TipoElemento::grafica:
        return EstiloTexto(22.0, 0xFF424242, false, false, H::izquierda, V::centro);
    case TipoElemento::tarjeta:
        return EstiloTexto(40.0, 0xFF14254A, true, false, H::izquierda, V::centro);
    case TipoElemento::diagnostico:
    case TipoElemento::ajustes:
    case TipoElemento::conexion:
    case TipoElemento::tiempo:
    case TipoElemento::vencimiento:
        return EstiloTexto(22.0, 0xFF303030, false, false, H::izquierda, V::centro);
    // Types without a case of their own start from the default-constructed style.
    default:
        return EstiloTexto();
    }
}

// Place of the text in its box, from -1 to 1 on each axis with y growing downwards: left and
// vertically centred gives (-1, 0), right and top gives (1, -1).
QPointF EstiloTexto::alignment() const
{
    const double x = _alineacion == AlineacionHorizontal::izquierda ? -1.0
                     : _alineacion == AlineacionHorizontal::centro  ? 0.0
                                                                    : 1.0;
    const double y = _alineacionVertical == AlineacionVertical::arriba   ? -1.0
                     : _alineacionVertical == AlineacionVertical::centro ? 0.0
                                                                         : 1.0;
    return QPointF(x, y);
}

// Carries the horizontal flag alone, so a caller that needs the vertical position must take it
// from elsewhere, such as alignment().
Qt::Alignment EstiloTexto::alineacionParrafo() const
{
    switch (_alineacion) {
    case AlineacionHorizontal::izquierda:
        return Qt::AlignLeft;
    case AlineacionHorizontal::centro:
        return Qt::AlignHCenter;
    case AlineacionHorizontal::derecha:
        return Qt::AlignRight;
    }
    // Reached only if the field holds a value outside the enumeration; the text then falls back to
    // the left.
    return Qt::AlignLeft;
}

EstiloTexto EstiloTexto::copyWith(const Cambios& c) const
{
    EstiloTexto r = *this;
    // The font is the one field here whose change comes with a removal flag.
    aplicarCambio(r._fuente, c.fuente, c.quitarFuente);
    aplicarCambio(r._tamano, c.tamano);
    aplicarCambio(r._color, c.color);
    aplicarCambio(r._negrita, c.negrita);
    aplicarCambio(r._cursiva, c.cursiva);
    aplicarCambio(r._alineacion, c.alineacion);
    aplicarCambio(r._alineacionVertical, c.alineacionVertical);
    return r;
}
