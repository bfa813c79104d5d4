#pragma once

#include "app_export.h"

#include <QByteArray>

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

// El cuerpo de una petición, un objeto JSON, hecho de campos corrientes y de campos cuyo valor ya viene
// escrito como texto JSON (un documento grande escrito en otro hilo): esos se copian tal cual, sin
// leerlos ni pasar por un árbol. Quien da un texto crudo responde de que sea JSON válido.
class APP_EXPORT CuerpoJson
{
public:
    CuerpoJson& campo(std::string clave, nlohmann::ordered_json valor);
    CuerpoJson& crudo(std::string clave, QByteArray textoJson);

    // El objeto con los campos en el orden en que se dieron.
    QByteArray texto() const;

private:
    struct Campo
    {
        std::string clave;
        QByteArray valor;
    };
    std::vector<Campo> _campos;
};
