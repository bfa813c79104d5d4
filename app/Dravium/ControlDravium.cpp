#include "ControlDravium.h"

#include "LecturaJsonDravium.h"

using namespace LecturaJsonDravium;

std::optional<ControlDravium> ControlDravium::desdeJson(const Json& json)
{
    if (!json.is_object())
        return std::nullopt;
    const auto uuid = comoTexto(en(json, {"uuid"}));
    if (!uuid || uuid->isEmpty())
        return std::nullopt;
    ControlDravium c;
    c.uuid = *uuid;
    c.id = parteEntera(en(json, {"id"}));
    if (const auto nombre = comoTexto(en(json, {"name"})))
        c.nombre = *nombre;
    c.descripcion = comoTexto(en(json, {"description"})).value_or(QString());
    c.enLinea = en(json, {"status", "link", "detected"}) == true;
    c.habilitado = en(json, {"enabled"}) != false;
    c.alarmasActivas = parteEntera(en(json, {"status", "alarms", "active"})).value_or(0);
    const Json& permisos = en(json, {"permissions", "user", "permissions"});
    c.puedeAjustar = en(permisos, {"CHANGE:SETTINGS"}) == true;
    c.puedeComandos = en(permisos, {"CHANGE:COMMANDS"}) == true;
    c.puedeConfigurar = en(permisos, {"CHANGE:CONFIGURATION"}) == true;
    if (const auto libreria = comoTexto(en(json, {"library"})); libreria && !libreria->trimmed().isEmpty())
        c.library = libreria->trimmed();
    return c;
}
