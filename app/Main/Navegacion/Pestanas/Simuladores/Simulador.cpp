/*
 * Turns one JSON row into a simulator value. A lookup folds a non-object row, a missing key and a
 * JSON null into one null pointer, and a text reader built on it serves the text, path and date
 * fields. The caller therefore gets a usable value even from a row with gaps.
 */
#include "Simulador.h"

#include "Plataforma/Backend/FilasBackend.h"

#include <limits>

Simulador Simulador::desdeFila(const nlohmann::ordered_json& fila)
{
    const auto valor = [&](const char* clave) -> const nlohmann::ordered_json* {
        if (!fila.is_object())
            return nullptr;
        const auto i = fila.find(clave);
        return i == fila.end() || i->is_null() ? nullptr : &*i;
    };
    const auto texto = [&](const char* clave) -> QString {
        const auto* v = valor(clave);
        if (!v)
            return {};
        if (v->is_string())
            return QString::fromStdString(v->get<std::string>());
        // Integers become plain digits, so an id sent as 7 reads "7"; other non-text values keep
        // their JSON form, such as "true".
        if (v->is_number_integer())
            return QString::number(v->get<qint64>());
        return QString::fromStdString(v->dump());
    };
    Simulador s;
    s.id = texto("id");
    s.nombre = texto("nombre");
    s.descripcion = texto("descripcion");
    s.equipo = texto("equipo").trimmed();
    s.ruta = texto("ruta");
    const QString miniatura = texto("miniatura");
    // An empty path counts as no thumbnail, so the optional holds a value only when there is text.
    if (!miniatura.isEmpty())
        s.miniatura = miniatura;
    // Truncada; una que no es un int (1e300, 2^40) queda en 1: convertirla no estaría definido o daría otra.
    if (const auto* v = valor("version"))
        if (const auto n = FilasBackend::entero64(*v);
            n && *n >= std::numeric_limits<int>::min() && *n <= std::numeric_limits<int>::max())
            s.version = int(*n);
    const QDateTime t = QDateTime::fromString(texto("actualizado_en"), Qt::ISODateWithMs);
    s.actualizadoEn = t.isValid() ? t.toLocalTime() : QDateTime::currentDateTime();
    return s;
}
