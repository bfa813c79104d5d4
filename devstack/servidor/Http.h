#pragma once

#include <QByteArray>

#include <nlohmann/json.hpp>

#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

using Json = nlohmann::ordered_json;

// El texto JSON de un valor. Sus textos pueden venir de fuera sin ser UTF-8 (la ruta, la consulta, las
// cabeceras, las partes de un cuerpo multipart, una trama binaria): sus bytes inválidos salen como U+FFFD
// en lugar de hacer fallar la escritura con una excepción.
inline std::string volcar(const Json& j)
{
    return j.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Petición HTTP ya descodificada: ruta y consulta en texto UTF-8, cabeceras en minúsculas.
struct PeticionHttp
{
    std::string metodo;
    std::string ruta;
    std::vector<std::pair<std::string, std::string>> consulta;
    std::map<std::string, std::string> cabeceras;
    QByteArray cuerpo;

    // Valor de una cabecera (nombre en minúsculas) o "" si no viene.
    std::string cabecera(const std::string& nombre) const
    {
        auto it = cabeceras.find(nombre);
        return it == cabeceras.end() ? std::string() : it->second;
    }
    // Primer valor de un parámetro de la consulta o "" si no viene.
    std::string parametro(const std::string& nombre) const
    {
        for (const auto& [clave, valor] : consulta)
            if (clave == nombre)
                return valor;
        return {};
    }
    bool tieneParametro(const std::string& nombre) const
    {
        for (const auto& par : consulta)
            if (par.first == nombre)
                return true;
        return false;
    }
};

struct RespuestaHttp
{
    int estado = 200;
    std::vector<std::pair<std::string, std::string>> cabeceras;
    QByteArray cuerpo;

    static RespuestaHttp json(int estado, const Json& cuerpo)
    {
        RespuestaHttp r;
        r.estado = estado;
        r.cabeceras.emplace_back("Content-Type", "application/json; charset=utf-8");
        r.cuerpo = QByteArray::fromStdString(volcar(cuerpo));
        return r;
    }
    static RespuestaHttp jsonTexto(int estado, const std::string& texto)
    {
        RespuestaHttp r;
        r.estado = estado;
        r.cabeceras.emplace_back("Content-Type", "application/json; charset=utf-8");
        r.cuerpo = QByteArray::fromStdString(texto);
        return r;
    }
    static RespuestaHttp vacia(int estado)
    {
        RespuestaHttp r;
        r.estado = estado;
        return r;
    }
};

// Entrega de una respuesta que se escribe más tarde (una función que espera a otro servidor). Llamarla
// cuando quien preguntó ya se fue no hace nada.
using EntregaHttp = std::function<void(RespuestaHttp)>;
