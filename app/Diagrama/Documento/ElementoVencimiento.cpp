/*
 * Gives the Spanish wording for what is counted down and for how it is shown, and makes edited
 * copies of the countdown element. The label and the description of a display mode live in
 * separate switches that must be extended together.
 */
#include "ElementoVencimiento.h"

#include "AplicarCambio.h"

using namespace Qt::StringLiterals;

QString etiquetaQueVence(QueVence que)
{
    switch (que) {
    case QueVence::garantia:
        return u"Garantía"_s;
    case QueVence::mantenimiento:
        return u"Mantenimiento"_s;
    case QueVence::ambos:
        return u"Los dos"_s;
    }
    // With no default case, a compiler with switch warnings can point out an enumerator without a
    // label. A value outside the enum yields a null string.
    return {};
}

QString etiquetaAspectoVencimiento(AspectoVencimiento aspecto)
{
    switch (aspecto) {
    case AspectoVencimiento::tarjeta:
        return u"Tarjeta"_s;
    case AspectoVencimiento::anillo:
        return u"Anillo"_s;
    case AspectoVencimiento::reloj:
        return u"Cuenta atrás"_s;
    case AspectoVencimiento::compacto:
        return u"Compacto"_s;
    }
    return {};
}

QString descripcionAspectoVencimiento(AspectoVencimiento aspecto)
{
    switch (aspecto) {
    case AspectoVencimiento::tarjeta:
        return u"Lo que queda, la fecha y una barra de progreso"_s;
    case AspectoVencimiento::anillo:
        return u"Los días que quedan dentro de un anillo"_s;
    case AspectoVencimiento::reloj:
        return u"Días, horas, minutos y segundos, en vivo"_s;
    case AspectoVencimiento::compacto:
        return u"Una línea, para encajar junto a otros datos"_s;
    }
    return {};
}

std::shared_ptr<const ElementoVencimiento> ElementoVencimiento::copyWith(const Cambios& c) const
{
    // The clone copies the current fields first, so one left out of c keeps its value; a new field
    // needs its own line below to be editable.
    auto r = std::make_shared<ElementoVencimiento>(*this);
    r->_comun = aplicar(_comun, c.comunes);
    aplicarCambio(r->_que, c.que);
    aplicarCambio(r->_aspecto, c.aspecto);
    aplicarCambio(r->_titulo, c.titulo);
    aplicarCambio(r->_diasAviso, c.diasAviso);
    aplicarCambio(r->_mostrarFecha, c.mostrarFecha);
    aplicarCambio(r->_estiloTexto, c.estiloTexto);
    return r;
}
