/*
 * Translates the setting categories to cloud codes and to visible labels, and builds changed
 * copies of the settings panel. The categories a panel offers are worked out from its three flags
 * each time they are asked for, so there is no second list to keep in step.
 */
#include "ElementoAjustes.h"

#include "AplicarCambio.h"

using namespace Qt::StringLiterals;

// These codes are identifiers for the cloud and not text for the user, so they must not be
// translated. A value outside the enumeration gives a null string.
QString codigoCloudCategoria(CategoriaAjuste categoria)
{
    switch (categoria) {
    case CategoriaAjuste::configuracion:
        return u"CONFIG_PARAMETER"_s;
    case CategoriaAjuste::consigna:
        return u"SET_POINT"_s;
    case CategoriaAjuste::comando:
        return u"COMMAND"_s;
    }
    return {};
}

QString etiquetaCategoriaAjuste(CategoriaAjuste categoria)
{
    switch (categoria) {
    case CategoriaAjuste::configuracion:
        return u"Configuración"_s;
    case CategoriaAjuste::consigna:
        return u"Consignas"_s;
    case CategoriaAjuste::comando:
        return u"Comandos"_s;
    }
    return {};
}

// The order of the checks sets the order of the result. A new panel gives just configuracion; with
// the three flags off the list is empty, so callers must cope with no category at all.
QList<CategoriaAjuste> ElementoAjustes::categorias() const
{
    QList<CategoriaAjuste> r;
    if (_configuracion)
        r.append(CategoriaAjuste::configuracion);
    if (_consignas)
        r.append(CategoriaAjuste::consigna);
    if (_comandos)
        r.append(CategoriaAjuste::comando);
    return r;
}

// Clones first and then changes the clone, so this panel stays valid for whoever holds it.
std::shared_ptr<const ElementoAjustes> ElementoAjustes::copyWith(const Cambios& c) const
{
    auto r = std::make_shared<ElementoAjustes>(*this);
    r->_comun = aplicar(_comun, c.comunes);
    aplicarCambio(r->_equipos, c.equipos);
    aplicarCambio(r->_titulo, c.titulo);
    aplicarCambio(r->_configuracion, c.configuracion);
    aplicarCambio(r->_consignas, c.consignas);
    aplicarCambio(r->_comandos, c.comandos);
    aplicarCambio(r->_buscador, c.buscador);
    aplicarCambio(r->_estiloTexto, c.estiloTexto);
    return r;
}
