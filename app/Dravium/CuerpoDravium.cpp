#include "CuerpoDravium.h"

#include "LecturaJsonDravium.h"
#include "Plataforma/Backend/LecturaJson.h"

using Json = nlohmann::ordered_json;

namespace CuerpoDraviumInterno {

// Lector SAX que guarda el texto del error de sintaxis sin lanzar excepciones.
class LectorConError : public nlohmann::detail::json_sax_dom_parser<Json>
{
public:
    explicit LectorConError(Json& raiz) : nlohmann::detail::json_sax_dom_parser<Json>(raiz, false) {}
    bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception& ex)
    {
        mensaje = ex.what();
        return false;
    }
    std::string mensaje;
};

} // namespace CuerpoDraviumInterno

std::optional<Json> decodificarCuerpoDravium(const QByteArray& texto, QString* error)
{
    using namespace CuerpoDraviumInterno;
    // Lo anidado sin fin agotaría la pila al copiar el árbol (listaDeRespuesta) o al escribirlo.
    std::string fueraDeLimites;
    if (!LecturaJson::dentroDeLimites(texto.constData(), static_cast<std::size_t>(texto.size()),
                                      &fueraDeLimites)) {
        *error = QString::fromStdString(fueraDeLimites);
        return std::nullopt;
    }
    Json raiz;
    LectorConError lector(raiz);
    const bool ok = Json::sax_parse(texto.constBegin(), texto.constEnd(), &lector);
    if (!ok || !lector.mensaje.empty()) {
        *error =
            QString::fromStdString(lector.mensaje.empty() ? std::string("JSON no válido") : lector.mensaje);
        return std::nullopt;
    }
    return raiz;
}

std::optional<QString> errorEnCuerpo(const Json& cuerpo)
{
    if (!cuerpo.is_object())
        return std::nullopt;
    const auto it = cuerpo.find("error");
    if (it == cuerpo.end() || it->is_null())
        return std::nullopt;
    return LecturaJsonDravium::comoTexto(*it);
}

const Json* listaEnRespuesta(const Json& cuerpo)
{
    if (cuerpo.is_array())
        return &cuerpo;
    if (cuerpo.is_object()) {
        const auto it = cuerpo.find("data");
        if (it != cuerpo.end() && it->is_array())
            return &*it;
    }
    return nullptr;
}

std::optional<Json> listaDeRespuesta(const Json& cuerpo)
{
    if (const Json* lista = listaEnRespuesta(cuerpo))
        return *lista;
    return std::nullopt;
}
