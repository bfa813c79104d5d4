/*
 * Names the options of an image carousel for the user and builds changed copies of it. The name of
 * a direction needs the axis too, since the same stored value moves the images left or up.
 */
#include "ElementoCarrusel.h"

#include "AplicarCambio.h"

using namespace Qt::StringLiterals;

// With two values a single comparison is enough; a third enumerator would take the name of the
// second until this and the similar functions below are extended.
QString nombreEjeCarrusel(EjeCarrusel eje)
{
    return eje == EjeCarrusel::horizontal ? u"Horizontal"_s : u"Vertical"_s;
}

QString nombreModoCarrusel(ModoCarrusel modo)
{
    return modo == ModoCarrusel::continuo ? u"Cinta continua"_s : u"Paso a paso"_s;
}

QString nombreFormaCarrusel(FormaCarrusel forma)
{
    return forma == FormaCarrusel::cinta ? u"Cinta"_s : u"Circular"_s;
}

// The stored sense is relative to the axis: adelante reads as left when horizontal and up when
// vertical, so changing the axis changes the label without touching the sense.
QString etiquetaSentidoCarrusel(SentidoCarrusel sentido, EjeCarrusel eje)
{
    const bool adelante = sentido == SentidoCarrusel::adelante;
    if (eje == EjeCarrusel::horizontal)
        return adelante ? u"Hacia la izquierda"_s : u"Hacia la derecha"_s;
    return adelante ? u"Hacia arriba"_s : u"Hacia abajo"_s;
}

std::shared_ptr<const ElementoCarrusel> ElementoCarrusel::copyWith(const Cambios& c) const
{
    auto r = std::make_shared<ElementoCarrusel>(*this);
    r->_comun = aplicar(_comun, c.comunes);
    aplicarCambio(r->_imagenes, c.imagenes);
    aplicarCambio(r->_eje, c.eje);
    aplicarCambio(r->_sentido, c.sentido);
    aplicarCambio(r->_modo, c.modo);
    aplicarCambio(r->_velocidad, c.velocidad);
    aplicarCambio(r->_pausa, c.pausa);
    aplicarCambio(r->_visibles, c.visibles);
    aplicarCambio(r->_separacion, c.separacion);
    aplicarCambio(r->_ajuste, c.ajuste);
    aplicarCambio(r->_difuminar, c.difuminar);
    aplicarCambio(r->_pausaAlPasar, c.pausaAlPasar);
    aplicarCambio(r->_arrastrable, c.arrastrable);
    aplicarCambio(r->_forma, c.forma);
    aplicarCambio(r->_tamanoImagenes, c.tamanoImagenes);
    aplicarCambio(r->_aperturaAnillo, c.aperturaAnillo);
    aplicarCambio(r->_fondoAnillo, c.fondoAnillo);
    aplicarCambio(r->_inclinacionAnillo, c.inclinacionAnillo);
    return r;
}
