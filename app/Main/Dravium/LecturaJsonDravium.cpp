/*
 * Reads loosely typed JSON values without throwing on a wrong type: each reader returns an empty
 * optional when the value does not fit. `en` walks a path of keys and gives a reference that the
 * readers take as input, with null standing for any missing step.
 */
#include "LecturaJsonDravium.h"

#include <cmath>
#include <limits>

namespace LecturaJsonDraviumInterno {

const LecturaJsonDravium::Json nulo;

} // namespace LecturaJsonDraviumInterno

std::optional<QString> LecturaJsonDravium::comoTexto(const Json& valor)
{
    if (valor.is_null() || valor.is_discarded())
        return std::nullopt;
    if (valor.is_string())
        return QString::fromStdString(valor.get<std::string>());
    // Non-text values are serialised: 12 gives "12" and true gives "true".
    return QString::fromStdString(valor.dump());
}

std::optional<double> LecturaJsonDravium::numeroOTexto(const Json& valor)
{
    if (valor.is_number()) {
        const double v = valor.get<double>();
        return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
    }
    if (valor.is_string()) {
        bool ok = false;
        const double v = QString::fromStdString(valor.get<std::string>()).trimmed().toDouble(&ok);
        if (ok && std::isfinite(v))
            return v;
    }
    return std::nullopt;
}

std::optional<QString> LecturaJsonDravium::textoDeNumero(const Json& valor)
{
    // Validates as a number but keeps the original spelling, so the text " 1.50 " gives "1.50".
    if (!numeroOTexto(valor))
        return std::nullopt;
    if (valor.is_string())
        return QString::fromStdString(valor.get<std::string>()).trimmed();
    return QString::fromStdString(valor.dump());
}

std::optional<qint64> LecturaJsonDravium::enteroDeTexto(const Json& valor)
{
    const auto texto = comoTexto(valor);
    if (!texto)
        return std::nullopt;
    bool ok = false;
    // The whole text must be an integer: "12" passes, while the real 12.0 is written "12.0" and
    // gives nothing.
    const qint64 n = texto->trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<qint64> LecturaJsonDravium::parteEntera(const Json& valor)
{
    if (valor.is_number_integer())
        return valor.get<qint64>();
    if (valor.is_number_float()) {
        const double v = valor.get<double>();
        // Stays below 2^63, about 9.22e18, so the cast is defined; -2.7 gives -2.
        if (!std::isfinite(v) || std::fabs(v) > 9.0e18)
            return std::nullopt;
        return static_cast<qint64>(std::trunc(v));
    }
    return std::nullopt;
}

// The result refers into `raiz` or to the shared null, so `raiz` must outlive it. An empty path
// returns `raiz` itself.
const LecturaJsonDravium::Json& LecturaJsonDravium::en(const Json& raiz, std::initializer_list<const char*> ruta)
{
    const Json* actual = &raiz;
    for (const char* clave : ruta) {
        if (!actual->is_object())
            return LecturaJsonDraviumInterno::nulo;
        const auto it = actual->find(clave);
        if (it == actual->end())
            return LecturaJsonDraviumInterno::nulo;
        actual = &*it;
    }
    return *actual;
}
