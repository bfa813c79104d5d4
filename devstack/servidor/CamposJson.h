#pragma once

#include "Http.h"

#include <QByteArray>
#include <QtGlobal>

#include <cmath>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

// La lectura de un JSON que llega de fuera (el cuerpo de una petición, un mensaje de realtime, la
// cabecera de un JWT aún sin comprobar) y de sus campos. `value` de nlohmann lanza si el campo es de otro
// tipo (o si el JSON no es un objeto), y `get` de un entero convierte un real fuera de rango sin que esté
// definido: aquí nada lanza y un número que no cabe no se convierte. Un campo que falta, es null o es de otro
// tipo no tiene valor.
namespace CamposJson {

// Niveles de listas y objetos que el servidor lee de fuera: escribir de vuelta un valor (`dump`, que es
// recursivo) con muchos más agotaría la pila. Los mismos que admite la aplicación.
constexpr int maximoAnidamiento = 512;

// El JSON de un texto de fuera, o uno descartado si no es JSON o si abre más de `maximoAnidamiento`
// listas u objetos a la vez (se mide antes de leerlo, sin contar lo que hay dentro de las cadenas).
inline Json leer(std::string_view texto)
{
    int nivel = 0;
    bool enCadena = false;
    for (std::size_t i = 0; i < texto.size(); ++i) {
        const char c = texto[i];
        if (enCadena) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                enCadena = false;
        } else if (c == '"') {
            enCadena = true;
        } else if (c == '[' || c == '{') {
            if (++nivel > maximoAnidamiento)
                return Json(Json::value_t::discarded);
        } else if (c == ']' || c == '}') {
            --nivel;
        }
    }
    return Json::parse(texto, nullptr, false);
}

inline Json leer(const QByteArray& texto)
{
    return leer(std::string_view(texto.constData(), std::size_t(texto.size())));
}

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
