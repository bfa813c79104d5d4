#pragma once

#include "Http.h"

#include <QtGlobal>

#include <cmath>
#include <limits>
#include <optional>
#include <string>

// Los campos de un JSON que llega de fuera (el cuerpo de una petición, un mensaje de realtime, la
// cabecera de un JWT aún sin comprobar). `value` de nlohmann lanza si el campo es de otro tipo (o si el
// JSON no es un objeto), y `get` de un entero convierte un real fuera de rango sin que esté definido:
// aquí nada lanza y un número que no cabe no se convierte. Un campo que falta, es null o es de otro tipo
// no tiene valor.
namespace CamposJson {

inline const Json* campo(const Json& j, const char* clave)
{
    if (!j.is_object())
        return nullptr;
    const auto it = j.find(clave);
    if (it == j.end() || it->is_null())
        return nullptr;
    return &*it;
}

inline std::optional<std::string> texto(const Json& j, const char* clave)
{
    const Json* c = campo(j, clave);
    if (c == nullptr || !c->is_string())
        return std::nullopt;
    return c->get<std::string>();
}

inline std::optional<bool> booleano(const Json& j, const char* clave)
{
    const Json* c = campo(j, clave);
    if (c == nullptr || !c->is_boolean())
        return std::nullopt;
    return c->get<bool>();
}

// Un número que cabe en 64 bits con signo; un real, sin su parte decimal.
inline std::optional<qint64> entero(const Json& j, const char* clave)
{
    const Json* c = campo(j, clave);
    if (c == nullptr || !c->is_number())
        return std::nullopt;
    if (c->is_number_unsigned()) {
        const auto v = c->get<quint64>();
        if (v > quint64(std::numeric_limits<qint64>::max()))
            return std::nullopt;
        return qint64(v);
    }
    if (c->is_number_integer())
        return c->get<qint64>();
    const double v = std::trunc(c->get<double>());
    // 2^63 exacto ya no cabe.
    if (!std::isfinite(v) || v < -9223372036854775808.0 || v >= 9223372036854775808.0)
        return std::nullopt;
    return qint64(v);
}

// El objeto del campo, o uno vacío si falta o no es un objeto.
inline Json objeto(const Json& j, const char* clave)
{
    const Json* c = campo(j, clave);
    return c != nullptr && c->is_object() ? *c : Json::object();
}

// El valor del campo tal cual, o null.
inline Json valor(const Json& j, const char* clave)
{
    const Json* c = campo(j, clave);
    return c != nullptr ? *c : Json(nullptr);
}

// `a + b` sin desbordar: con tope en los extremos de 64 bits.
inline qint64 sumar(qint64 a, qint64 b)
{
    qint64 r = 0;
    if (__builtin_add_overflow(a, b, &r))
        return b > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    return r;
}

} // namespace CamposJson
