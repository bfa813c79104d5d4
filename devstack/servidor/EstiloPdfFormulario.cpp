// El lector del estilo del PDF de un formulario, con las reglas de colores y textos del constructor.

#include "EstiloPdfFormulario.h"

#include <cctype>
#include <optional>

namespace EstiloPdfInterno {

// The result for a colour that is present but cannot be read, different from the default that leer
// keeps for an absent key.
constexpr std::uint32_t colorSinLeer = 0xFFFFF3CCu;

// The cast to unsigned char is needed because isspace is undefined for negative values, which
// bytes outside ASCII can have.
std::string recortar(const std::string& t)
{
    std::size_t a = 0;
    std::size_t b = t.size();
    while (a < b && std::isspace(static_cast<unsigned char>(t[a])))
        ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(t[b - 1])))
        --b;
    return t.substr(a, b - a);
}

// Los 32 bits bajos de un literal entero: signo opcional y cifras decimales, o "0x" y cifras hexadecimales.
std::optional<std::uint32_t> literalEntero(const std::string& t)
{
    // Needs at least one digit after the prefix; "0x" alone goes on to the decimal branch and
    // fails at the x.
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        std::uint64_t n = 0;
        for (std::size_t i = 2; i < t.size(); ++i) {
            if (!std::isxdigit(static_cast<unsigned char>(t[i])))
                return std::nullopt;
            const char c = static_cast<char>(std::tolower(static_cast<unsigned char>(t[i])));
            n = (n << 4) | std::uint64_t(c <= '9' ? c - '0' : c - 'a' + 10);
        }
        return static_cast<std::uint32_t>(n);
    }
    std::size_t i = 0;
    bool negativo = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-'))
        negativo = t[i++] == '-';
    if (i == t.size())
        return std::nullopt;
    std::uint64_t n = 0;
    for (; i < t.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(t[i])))
            return std::nullopt;
        n = n * 10 + std::uint64_t(t[i] - '0'); // se desborda como los bits bajos, que es lo que cuenta
    }
    // Negates in two's complement: "-1" gives 0xFFFFFFFF.
    return static_cast<std::uint32_t>(negativo ? ~n + 1 : n);
}

// Sixteen digits fill the 64 bits of n; longer text is rejected, and of what fits only the low 32
// bits are returned.
std::optional<std::uint32_t> hexadecimal(const std::string& t)
{
    if (t.empty() || t.size() > 16)
        return std::nullopt;
    std::uint64_t n = 0;
    for (char c : t) {
        if (!std::isxdigit(static_cast<unsigned char>(c)))
            return std::nullopt;
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        n = (n << 4) | std::uint64_t(c <= '9' ? c - '0' : c - 'a' + 10);
    }
    return static_cast<std::uint32_t>(n);
}

std::string quitar(std::string t, const std::string& trozo)
{
    // Searches from the start after each removal, so a piece formed by joining the rest goes too:
    // "00xx" without "0x" ends empty. trozo must not be empty, or find would match forever.
    for (std::size_t p = t.find(trozo); p != std::string::npos; p = t.find(trozo))
        t.erase(p, trozo.size());
    return t;
}

} // namespace EstiloPdfInterno

namespace EstiloPdf {

std::string textoDe(const Json& valor)
{
    if (valor.is_string())
        return valor.get<std::string>();
    if (valor.is_null() || valor.is_discarded())
        return {};
    // The replace handler substitutes invalid UTF-8, where the default one would throw.
    return valor.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::uint32_t colorDesdeJson(const Json& valor)
{
    using namespace EstiloPdfInterno;
    // Both signs reach the same bits: 4290652440 and -4314856 are 0xFFBE2918.
    if (valor.is_number_integer())
        return valor.is_number_unsigned() ? static_cast<std::uint32_t>(valor.get<std::uint64_t>())
                                          : static_cast<std::uint32_t>(valor.get<std::int64_t>());
    const std::string t = recortar(textoDe(valor));
    if (t.empty())
        return colorSinLeer;
    // The literal goes first, so "112233" is the decimal number, while "#BE2918" fails here and
    // ends below as FFBE2918.
    if (const auto n = literalEntero(t))
        return *n;
    std::string resto = quitar(quitar(t, "#"), "0x");
    if (resto.size() == 6)
        resto = "FF" + resto;
    return hexadecimal(resto).value_or(colorSinLeer);
}

// Starts from the defaults and overwrites only the keys that are present and not null. An empty
// text does count as present, so an empty subtitle replaces the default one.
EstiloPdfFormulario leer(const Json& estructura)
{
    EstiloPdfFormulario e;
    if (!estructura.is_object())
        return e;
    const auto it = estructura.find("pdf_estilo");
    if (it == estructura.end() || !it->is_object())
        return e;
    const Json& o = *it;
    const auto valor = [&o](const char* clave) -> const Json* {
        const auto c = o.find(clave);
        // Points into estructura, which outlives the lambda's use here, so nothing is copied.
        return c == o.end() || c->is_null() ? nullptr : &*c;
    };
    if (const Json* v = valor("color_cabecera"))
        e.colorCabecera = colorDesdeJson(*v);
    if (const Json* v = valor("color_seccion"))
        e.colorSeccion = colorDesdeJson(*v);
    if (const Json* v = valor("subtitulo"))
        e.subtitulo = textoDe(*v);
    if (const Json* v = valor("nombre_empresa"))
        e.nombreEmpresa = textoDe(*v);
    if (const Json* v = valor("texto_pie"))
        e.textoPie = textoDe(*v);
    if (const Json* v = valor("logo_path"))
        e.logoPath = textoDe(*v);
    return e;
}

} // namespace EstiloPdf
