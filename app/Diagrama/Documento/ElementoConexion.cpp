/*
 * Gives each appearance of the connection indicator its name and description, and builds changed
 * copies of the element. The device it watches is handled as a whole by the scope object, while
 * the remaining fields are changed one by one.
 */
#include "ElementoConexion.h"

#include "AplicarCambio.h"

using namespace Qt::StringLiterals;

// The switch has no default so that the compiler can warn when an appearance is added without its
// label; the same goes for the description below.
QString etiquetaAspectoConexion(AspectoConexion aspecto)
{
    switch (aspecto) {
    case AspectoConexion::cadena:
        return u"Cadena por capas"_s;
    case AspectoConexion::tarjeta:
        return u"Tarjeta semáforo"_s;
    case AspectoConexion::pildora:
        return u"Píldora"_s;
    case AspectoConexion::radar:
        return u"Radar"_s;
    }
    return {};
}

QString descripcionAspectoConexion(AspectoConexion aspecto)
{
    switch (aspecto) {
    case AspectoConexion::cadena:
        return u"Cada tramo de la conexión, paso a paso"_s;
    case AspectoConexion::tarjeta:
        return u"El estado de un vistazo, con el detalle"_s;
    case AspectoConexion::pildora:
        return u"Compacta, para encajar junto a otros datos"_s;
    case AspectoConexion::radar:
        return u"Ondas que laten con la conexión viva"_s;
    }
    return {};
}

std::shared_ptr<const ElementoConexion> ElementoConexion::copyWith(const Cambios& c) const
{
    auto r = std::make_shared<ElementoConexion>(*this);
    r->_comun = aplicar(_comun, c.comunes);
    // The uuid, the name and the flag are resolved together in one call, so the scope is not left
    // with the uuid of one device and the name of another halfway through.
    r->_ambito = _ambito.con(c.controlUuid, c.equipo, c.todosLosEquipos);
    aplicarCambio(r->_titulo, c.titulo);
    aplicarCambio(r->_aspecto, c.aspecto);
    aplicarCambio(r->_botonComprobar, c.botonComprobar);
    aplicarCambio(r->_diasHistorial, c.diasHistorial);
    aplicarCambio(r->_estiloTexto, c.estiloTexto);
    return r;
}
