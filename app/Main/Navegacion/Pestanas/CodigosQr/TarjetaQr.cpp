/*
 * Holds a business card as two JSON objects, the person's data and the design, and converts them
 * to and from the stored form. Loading passes through desdeJson into the constructor, which lays
 * the saved design over the default one; aJson and json go the other way. Readers of the data
 * check the type at the moment of reading, so a malformed value is kept in the card and surfaces
 * as an error result. The themes are complete designs that replace the current one whole.
 */
#include "TarjetaQr.h"

#include "Plataforma/Backend/LecturaJson.h"

#include <QStringList>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

const Json& TarjetaQr::disenoPorOmision()
{
    // Built once, on the first call, and shared by reference from then on; callers that need to
    // change it work on a copy, as the constructor does.
    static const Json diseno = {{"plantilla", "portada"},   {"color_principal", "#BE2918"},
                                {"cabecera_1", "#BE2918"},  {"cabecera_2", "#7A1308"},
                                {"color_fondo", "#F1F1F1"}, {"color_tarjeta", "#FFFFFF"},
                                {"color_texto", "#1A1A2E"}, {"fuente_titulos", "Poppins"},
                                {"fuente_texto", "Inter"},  {"forma_foto", "circulo"},
                                {"botones", "relleno"},     {"radio", 22},
                                {"logo", "velmora"},        {"sombra", true},
                                {"acciones_rapidas", true}};
    return diseno;
}

namespace TarjetaQrInterno {

Json tema(const char* plantilla, const char* principal, const char* fondo, const char* tarjeta,
          const char* texto, const char* cabecera1, const char* cabecera2, const char* titulos,
          const char* letra, const char* foto, const char* botones, int radio, const char* logo, bool sombra,
          bool rapidas)
{
    // The parameters don't follow the order of the keys: the two header colours come after the
    // text colour. All are plain strings, so a swapped pair still compiles. The keys must match
    // the fifteen of the default design, because aplicarTema fills no gaps.
    return {{"plantilla", plantilla},
            {"color_principal", principal},
            {"cabecera_1", cabecera1},
            {"cabecera_2", cabecera2},
            {"color_fondo", fondo},
            {"color_tarjeta", tarjeta},
            {"color_texto", texto},
            {"fuente_titulos", titulos},
            {"fuente_texto", letra},
            {"forma_foto", foto},
            {"botones", botones},
            {"radio", radio},
            {"logo", logo},
            {"sombra", sombra},
            {"acciones_rapidas", rapidas}};
}

} // namespace TarjetaQrInterno

const QList<TarjetaQr::Tema>& TarjetaQr::temas()
{
    using TarjetaQrInterno::tema;
    static const QList<Tema> lista = {
        {u"Velmora"_s, disenoPorOmision()},
        {u"Grafito"_s, tema("lateral", "#E0B15A", "#121218", "#1C1C24", "#F2F2F5", "#2A2A36", "#121218",
                            "Montserrat", "Inter", "redondeada", "relleno", 18, "ninguno", true, true)},
        {u"Elegante"_s, tema("minimal", "#1F3A5F", "#F5F1EA", "#FFFDF8", "#1F2430", "#1F3A5F", "#1F3A5F",
                             "Playfair Display", "Lora", "circulo", "contorno", 8, "ninguno", false, false)},
        {u"Fresco"_s, tema("portada", "#0F8A6B", "#EAF6F2", "#FFFFFF", "#173A33", "#19B38A", "#0F6E8A",
                           "Nunito", "Nunito", "redondeada", "suave", 28, "ninguno", true, true)},
    };
    return lista;
}

const QStringList& TarjetaQr::familias()
{
    // Every font named in the themes above appears here; a theme with a new font needs its entry
    // too.
    static const QStringList lista = {
        u"Inter"_s,  u"Poppins"_s, u"Montserrat"_s,   u"Playfair Display"_s, u"Lora"_s,    u"Space Grotesk"_s,
        u"Nunito"_s, u"Raleway"_s, u"Merriweather"_s, u"Oswald"_s,           u"DM Sans"_s, u"Roboto Slab"_s};
    return lista;
}

TarjetaQr::TarjetaQr(Json datos, Json diseno)
    : _datos(datos.is_object() ? std::move(datos) : Json::object()), _diseno(disenoPorOmision())
{
    // The merge is one level deep: a saved {"radio": 8} changes the radius and leaves the other
    // fourteen defaults, while a saved null does replace its default.
    if (diseno.is_object())
        for (const auto& [clave, valor] : diseno.items())
            _diseno[clave] = valor;
}

TarjetaQr TarjetaQr::desdeJson(const Json& valor)
{
    // The check comes first because value() throws on anything but an object. Inside an object, a
    // missing part becomes {} and a part of the wrong type is dropped by the constructor.
    if (!valor.is_object())
        return TarjetaQr();
    return TarjetaQr(valor.value("datos", Json::object()), valor.value("diseno", Json::object()));
}

Json TarjetaQr::aJson() const
{
    return Json{{"datos", _datos}, {"diseno", _diseno}};
}

QString TarjetaQr::json() const
{
    return QString::fromStdString(aJson().dump());
}

TarjetaQr TarjetaQr::copia() const
{
    // Since this goes back through desdeJson, a default design key erased from this card reappears
    // in the copy.
    const std::string texto = aJson().dump();
    return desdeJson(LecturaJson::leerEntrada(texto.data(), texto.size()));
}

void TarjetaQr::aplicarTema(const Json& tema)
{
    _diseno = tema;
}

Resultado<QList<Json>, ErrorQr> TarjetaQr::enlaces() const
{
    QList<Json> lista;
    const auto it = _datos.find("enlaces");
    if (it == _datos.end() || it->is_null())
        return lista;
    if (!it->is_array())
        return ErrorQr{u"Los enlaces de la tarjeta no son una lista"_s};
    // Skipping shifts positions: [{a}, 3, {b}] gives two links, with b at index 1 instead of 2.
    for (const auto& e : *it)
        if (e.is_object())
            lista.append(e);
    return lista;
}

void TarjetaQr::ponerEnlaces(const QList<Json>& enlaces)
{
    // Starts as an array so that an empty list is stored as [] and not as null. The whole previous
    // value is replaced, including elements that enlaces() had skipped.
    Json lista = Json::array();
    for (const auto& e : enlaces)
        lista.push_back(e);
    _datos["enlaces"] = std::move(lista);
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
        // An error counts as false here, so a name " Ana ", an empty post and a company stored as
        // the number 5 give just "Ana".
        if (t && !t->isEmpty())
            partes << *t;
    }
    return partes.join(u" · "_s);
}
