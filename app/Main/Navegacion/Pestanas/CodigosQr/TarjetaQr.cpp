#include "TarjetaQr.h"

#include <QStringList>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

const json& TarjetaQr::disenoPorOmision()
{
    static const json diseno = {{"plantilla", "portada"},   {"color_principal", "#BE2918"},
                                {"cabecera_1", "#BE2918"},  {"cabecera_2", "#7A1308"},
                                {"color_fondo", "#F1F1F1"}, {"color_tarjeta", "#FFFFFF"},
                                {"color_texto", "#1A1A2E"}, {"fuente_titulos", "Poppins"},
                                {"fuente_texto", "Inter"},  {"forma_foto", "circulo"},
                                {"botones", "relleno"},     {"radio", 22},
                                {"logo", "velmora"},        {"sombra", true},
                                {"acciones_rapidas", true}};
    return diseno;
}

TarjetaQr::TarjetaQr(json datos, json diseno)
    : _datos(datos.is_object() ? std::move(datos) : json::object()), _diseno(disenoPorOmision())
{
    if (diseno.is_object())
        for (const auto& [clave, valor] : diseno.items())
            _diseno[clave] = valor;
}

TarjetaQr TarjetaQr::desdeJson(const json& valor)
{
    if (!valor.is_object())
        return TarjetaQr();
    return TarjetaQr(valor.value("datos", json::object()), valor.value("diseno", json::object()));
}

json TarjetaQr::aJson() const
{
    return json{{"datos", _datos}, {"diseno", _diseno}};
}

Resultado<QString, ErrorQr> TarjetaQr::texto(const char* clave) const
{
    const auto it = _datos.find(clave);
    if (it == _datos.end() || it->is_null())
        return QString();
    if (!it->is_string())
        return ErrorQr{u"El dato «"_s + QString::fromUtf8(clave) + u"» de la tarjeta no es un texto"_s};
    return QString::fromStdString(it->get<std::string>()).trimmed();
}

QString TarjetaQr::resumen() const
{
    QStringList partes;
    for (const char* clave : {"nombre", "cargo", "empresa"}) {
        const auto t = texto(clave);
        if (t && !t->isEmpty())
            partes << *t;
    }
    return partes.join(u" · "_s);
}
