#include "Simulador.h"

#include <cmath>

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
    if (!miniatura.isEmpty())
        s.miniatura = miniatura;
    if (const auto* v = valor("version"); v && v->is_number()) {
        const double d = v->get<double>();
        s.version = v->is_number_integer() ? static_cast<int>(v->get<qint64>())
                                           : (std::isfinite(d) ? static_cast<int>(d) : 1);
    }
    const QDateTime t = QDateTime::fromString(texto("actualizado_en"), Qt::ISODateWithMs);
    s.actualizadoEn = t.isValid() ? t.toLocalTime() : QDateTime::currentDateTime();
    return s;
}
