/*
 * Supplies the Spanish wording for the weather display modes, a short label and a longer
 * description, and makes edited copies of the weather element. Both wording functions switch on
 * the same enum, so a new mode needs a case in each.
 */
#include "ElementoTiempo.h"

#include "AplicarCambio.h"

using namespace Qt::StringLiterals;

QString etiquetaAspectoTiempo(AspectoTiempo aspecto)
{
    switch (aspecto) {
    case AspectoTiempo::completo:
        return u"Completo"_s;
    case AspectoTiempo::actual:
        return u"Ahora"_s;
    case AspectoTiempo::compacto:
        return u"Compacto"_s;
    case AspectoTiempo::icono:
        return u"Solo icono"_s;
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; the
    // caller then gets a null string.
    return {};
}

QString descripcionAspectoTiempo(AspectoTiempo aspecto)
{
    switch (aspecto) {
    case AspectoTiempo::completo:
        return u"Ahora, próximas horas y los próximos días"_s;
    case AspectoTiempo::actual:
        return u"Solo el tiempo de este momento, grande"_s;
    case AspectoTiempo::compacto:
        return u"Una línea, para encajar junto a otros datos"_s;
    case AspectoTiempo::icono:
        return u"El icono y la temperatura; al pulsar, todo el detalle"_s;
    }
    return {};
}

std::shared_ptr<const ElementoTiempo> ElementoTiempo::copyWith(const Cambios& c) const
{
    auto r = std::make_shared<ElementoTiempo>(*this);
    r->_comun = aplicar(_comun, c.comunes);
    aplicarCambio(r->_lat, c.lat);
    aplicarCambio(r->_lng, c.lng);
    aplicarCambio(r->_lugar, c.lugar);
    aplicarCambio(r->_titulo, c.titulo);
    aplicarCambio(r->_aspecto, c.aspecto);
    aplicarCambio(r->_mostrarHoras, c.mostrarHoras);
    aplicarCambio(r->_mostrarDias, c.mostrarDias);
    aplicarCambio(r->_mostrarAvisos, c.mostrarAvisos);
    aplicarCambio(r->_detalleAlPulsar, c.detalleAlPulsar);
    // The reading is optional, so an empty change cannot also mean removal; the quitarInterior
    // flag carries that request.
    aplicarCambio(r->_interior, c.interior, c.quitarInterior);
    aplicarCambio(r->_estiloTexto, c.estiloTexto);
    return r;
}
