/*
 * Pairs the common fields with the raw JSON of an element of unknown type; a copy with changes
 * alters only the common fields, so the JSON keeps the values it was read with.
 */
#include "ElementoDesconocido.h"

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

ElementoDesconocido::ElementoDesconocido(Comun comun, std::shared_ptr<const nlohmann::ordered_json> json)
    : _json(std::move(json))
{
    _comun = std::move(comun);
    _tipo = u"desconocido"_s;
    if (_json && _json->is_object()) {
        const auto it = _json->find("tipo");
        // The is_string test must come first, because get_ref throws when the stored value has
        // another type.
        if (it != _json->end() && it->is_string())
            _tipo = QString::fromStdString(it->get_ref<const std::string&>());
    }
}

std::shared_ptr<const ElementoDesconocido> ElementoDesconocido::_con(const CambiosComunes& cambios) const
{
    return std::make_shared<ElementoDesconocido>(aplicar(_comun, cambios), _json);
}
