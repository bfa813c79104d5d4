#include "Diagrama/Formulas/FormatoNumero.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>

using namespace Qt::StringLiterals;

namespace FormatoNumeroInterno {

// Cabe cualquier double en coma fija con 21 decimales.
constexpr int tamanoTexto = 400;

// Si |x| · 10^d queda exactamente a mitad entre dos enteros. Con x = m · 2^e y m impar, x · 10^d es
// m · 5^d · 2^(e + d), que acaba en ,5 justo cuando e + d = -1.
bool esEmpate(double x, int d)
{
    if (x == 0 || !std::isfinite(x))
        return false;
    int k = 0;
    const double f = std::frexp(std::fabs(x), &k);
    auto m = static_cast<std::uint64_t>(std::ldexp(f, 53));
    int e = k - 53;
    const int ceros = std::countr_zero(m);
    m >>= ceros;
    e += ceros;
    return e + d == -1;
}

QString aTexto(const char* inicio, const char* fin)
{
    return QString::fromLatin1(inicio, fin - inicio);
}

QString automatico(double valor, int maximo);

} // namespace FormatoNumeroInterno

QString formatearNumero(double valor, std::optional<int> decimales)
{
    using namespace FormatoNumeroInterno;
    if (std::isnan(valor))
        return u"NaN"_s;
    if (std::isinf(valor))
        return valor > 0 ? u"Infinity"_s : u"-Infinity"_s;

    char texto[tamanoTexto];
    if (decimales) {
        const int d = std::clamp(*decimales, 0, 20);
        if (!esEmpate(valor, d)) {
            // Sin empate el redondeo al más cercano de to_chars es el pedido.
            const auto r = std::to_chars(texto, texto + tamanoTexto, valor == 0 ? 0.0 : valor,
                                         std::chars_format::fixed, d);
            return aTexto(texto, r.ptr);
        }
        // Empate: el valor exacto tiene d + 1 decimales y acaba en 5; se redondea lejos del cero.
        char* const inicio = texto + 1;
        auto r =
            std::to_chars(inicio, texto + tamanoTexto, std::fabs(valor), std::chars_format::fixed, d + 1);
        char* fin = r.ptr - 1;
        if (d == 0)
            --fin; // el punto
        char* c = fin - 1;
        for (; c >= inicio; --c) {
            if (*c == '.')
                continue;
            if (*c != '9') {
                ++*c;
                break;
            }
            *c = '0';
        }
        char* primero = inicio;
        if (c < inicio)
            *--primero = '1';
        QString resultado = aTexto(primero, fin);
        if (valor < 0)
            resultado.prepend(u'-');
        return resultado;
    }

    return automatico(valor, 2);
}

namespace FormatoNumeroInterno {

QString automatico(double valor, int maximo)
{
    char texto[tamanoTexto];
    const double escala = std::pow(10.0, maximo);
    // Desde 2^52 todo double es entero: no se multiplica para no desbordar.
    const double redondeado = std::fabs(valor) < 0x1p52 ? std::round(valor * escala) / escala : valor;
    std::to_chars_result r;
    if (redondeado == std::trunc(redondeado))
        r = std::to_chars(texto, texto + tamanoTexto, redondeado == 0 ? 0.0 : redondeado,
                          std::chars_format::fixed, 0);
    else
        r = std::to_chars(texto, texto + tamanoTexto, redondeado, std::chars_format::fixed);
    return aTexto(texto, r.ptr);
}

} // namespace FormatoNumeroInterno

QString textoCifra(double valor, const FormatoCifra& formato)
{
    using namespace FormatoNumeroInterno;
    QString texto;
    if (formato.decimales || !std::isfinite(valor))
        texto = formatearNumero(valor, formato.decimales);
    else
        texto = automatico(valor, std::clamp(formato.maximoDecimales, 0, 20));
    // "-0" o "-0.00": lo que redondea a cero se escribe sin signo.
    if (texto.startsWith(u'-') &&
        std::all_of(texto.cbegin() + 1, texto.cend(), [](QChar c) { return c == u'0' || c == u'.'; }))
        texto.remove(0, 1);
    if (formato.separador == SeparadorDecimal::coma)
        texto.replace(u'.', u',');
    return texto;
}

QString textoConUnidad(double valor, QStringView unidad, const FormatoCifra& formato)
{
    QString texto = textoCifra(valor, formato);
    if (!unidad.isEmpty()) {
        texto += u' ';
        texto += unidad;
    }
    return texto;
}

QString textoConUnidad(std::optional<double> valor, QStringView unidad, const FormatoCifra& formato)
{
    return valor ? textoConUnidad(*valor, unidad, formato) : u"—"_s;
}
