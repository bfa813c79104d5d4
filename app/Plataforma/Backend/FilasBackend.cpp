#include "FilasBackend.h"

#include <cmath>
#include <cstdint>
#include <limits>

using namespace Qt::StringLiterals;

namespace FilasBackend {

QList<nlohmann::ordered_json> filas(const RespuestaBackend& respuesta)
{
    QList<nlohmann::ordered_json> lista;
    if (respuesta.datos.is_array())
        for (const auto& f : respuesta.datos)
            lista.append(f);
    else if (respuesta.datos.is_object())
        lista.append(respuesta.datos);
    return lista;
}

QString textoError(const ErrorBackend& error)
{
    return error.mensaje.isEmpty() ? error.texto() : error.mensaje;
}

Resultado<bool, QString> booleanoDe(const ResultadoBackend<RespuestaBackend>& respuesta,
                                    const QString& funcion)
{
    if (!respuesta.ok())
        return textoError(respuesta.error());
    if (!respuesta.valor().datos.is_boolean())
        return QString(u"respuesta no válida de "_s + funcion);
    return respuesta.valor().datos.get<bool>();
}

std::optional<QString> textoDe(const nlohmann::ordered_json& fila, const char* clave)
{
    if (!fila.is_object())
        return std::nullopt;
    const auto it = fila.find(clave);
    if (it == fila.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

std::optional<QString> textoComoSea(const nlohmann::ordered_json& fila, const char* clave)
{
    if (!fila.is_object())
        return std::nullopt;
    const auto it = fila.find(clave);
    if (it == fila.end() || it->is_null())
        return std::nullopt;
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    if (it->is_number_integer())
        return QString::number(it->get<qint64>());
    return QString::fromStdString(it->dump());
}

QString texto(const nlohmann::ordered_json& valor)
{
    return valor.is_string() ? QString::fromStdString(valor.get<std::string>()) : QString();
}

std::optional<qint64> entero64(const nlohmann::ordered_json& valor)
{
    if (valor.is_number_unsigned())
        return valor.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<qint64>::max())
                   ? std::optional<qint64>(static_cast<qint64>(valor.get<std::uint64_t>()))
                   : std::nullopt;
    if (valor.is_number_integer())
        return valor.get<qint64>();
    if (valor.is_number_float()) {
        // 2^63 ya no cabe; -2^63 sí.
        const double d = valor.get<double>();
        if (std::isfinite(d) && d >= -0x1p63 && d < 0x1p63)
            return static_cast<qint64>(d);
    }
    return std::nullopt;
}

} // namespace FilasBackend
