#include "FilasBackend.h"

using namespace Qt::StringLiterals;

namespace FilasBackend {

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

} // namespace FilasBackend
