#pragma once

// Nombres legibles para los casos de las tablas (`INSTANTIATE_TEST_SUITE_P(..., NombreCaso())`): el orden
// del caso y lo que dicen sus campos, "3_vacio_false_2", en lugar de "3" (y de los bytes con que GoogleTest
// imprime un registro sin `PrintTo`). De un registro agregado se toman, en orden, sus textos, números,
// booleanos, enumerados y opcionales de ellos; los punteros y lo demás no cuentan (una dirección cambia de
// una ejecución a otra y el nombre tiene que ser el mismo al listar y al ejecutar). Letras y cifras ASCII,
// las vocales acentuadas y la eñe sin su marca; lo demás, "_".

#include <gtest/gtest.h>

#include <QString>

#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

namespace NombreCasoInterno {

std::string limpiar(std::string_view texto);

// Convierte en cualquier campo: cuenta los de un agregado.
struct Cualquiera
{
    template <typename T> operator T&() const&& noexcept;
};

template <typename T, typename... A> constexpr std::size_t aridad()
{
    if constexpr (requires { T{A{}..., Cualquiera{}}; })
        return aridad<T, A..., Cualquiera>();
    else
        return sizeof...(A);
}

template <typename T> void campo(std::string& salida, const T& v)
{
    using U = std::remove_cvref_t<T>;
    std::string trozo;
    if constexpr (std::is_same_v<U, bool>)
        trozo = v ? "si" : "no";
    else if constexpr (std::is_enum_v<U>)
        trozo = std::to_string(static_cast<long long>(v));
    else if constexpr (std::is_arithmetic_v<U>) {
        std::ostringstream s;
        s << v;
        trozo = s.str();
    } else if constexpr (std::is_same_v<U, const char*> || std::is_same_v<U, char*>)
        trozo = v ? std::string(v) : std::string();
    else if constexpr (std::is_same_v<U, std::string> || std::is_same_v<U, std::string_view>)
        trozo = std::string(v);
    else if constexpr (std::is_same_v<U, QString>)
        trozo = v.toStdString();
    else if constexpr (requires {
                           v.has_value();
                           *v;
                       }) {
        if (v)
            campo(salida, *v);
        else
            campo(salida, "nada");
        return;
    } else
        return;
    const std::string limpio = limpiar(trozo);
    if (limpio.empty())
        return;
    salida += '_';
    salida += limpio;
}

template <typename T> void campos(std::string& salida, const T& v)
{
    constexpr std::size_t n = aridad<T>();
#define VELMORA_CAMPOS(N, ...)                                                                               \
    if constexpr (n == N) {                                                                                  \
        const auto& [__VA_ARGS__] = v;                                                                       \
        auto uno = [&](const auto&... c) { (campo(salida, c), ...); };                                       \
        uno(__VA_ARGS__);                                                                                    \
    }
    VELMORA_CAMPOS(1, a)
    VELMORA_CAMPOS(2, a, b)
    VELMORA_CAMPOS(3, a, b, c)
    VELMORA_CAMPOS(4, a, b, c, d)
    VELMORA_CAMPOS(5, a, b, c, d, e)
    VELMORA_CAMPOS(6, a, b, c, d, e, f)
    VELMORA_CAMPOS(7, a, b, c, d, e, f, g)
    VELMORA_CAMPOS(8, a, b, c, d, e, f, g, h)
    VELMORA_CAMPOS(9, a, b, c, d, e, f, g, h, i)
    VELMORA_CAMPOS(10, a, b, c, d, e, f, g, h, i, j)
    VELMORA_CAMPOS(11, a, b, c, d, e, f, g, h, i, j, k)
    VELMORA_CAMPOS(12, a, b, c, d, e, f, g, h, i, j, k, l)
    VELMORA_CAMPOS(13, a, b, c, d, e, f, g, h, i, j, k, l, m)
    VELMORA_CAMPOS(14, a, b, c, d, e, f, g, h, i, j, k, l, m, o)
#undef VELMORA_CAMPOS
}

std::string recortar(std::string nombre);

} // namespace NombreCasoInterno

struct NombreCaso
{
    template <typename T> std::string operator()(const testing::TestParamInfo<T>& info) const
    {
        std::string nombre = std::to_string(info.index);
        if constexpr (std::is_aggregate_v<T> && !std::is_array_v<T>)
            NombreCasoInterno::campos(nombre, info.param);
        else
            NombreCasoInterno::campo(nombre, info.param);
        return NombreCasoInterno::recortar(std::move(nombre));
    }
};
