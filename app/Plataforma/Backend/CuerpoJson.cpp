#include "CuerpoJson.h"

CuerpoJson& CuerpoJson::campo(std::string clave, nlohmann::ordered_json valor)
{
    _campos.push_back({std::move(clave), QByteArray::fromStdString(valor.dump())});
    return *this;
}

CuerpoJson& CuerpoJson::crudo(std::string clave, QByteArray textoJson)
{
    _campos.push_back({std::move(clave), std::move(textoJson)});
    return *this;
}

QByteArray CuerpoJson::texto() const
{
    std::vector<std::string> claves;
    claves.reserve(_campos.size());
    qsizetype total = 2;
    for (const auto& c : _campos) {
        claves.push_back(nlohmann::ordered_json(c.clave).dump());
        total += qsizetype(claves.back().size()) + c.valor.size() + 2;
    }
    QByteArray salida;
    salida.reserve(total);
    salida.append('{');
    for (size_t i = 0; i < _campos.size(); ++i) {
        if (i > 0)
            salida.append(',');
        salida.append(claves[i].data(), qsizetype(claves[i].size()));
        salida.append(':');
        salida.append(_campos[i].valor.isEmpty() ? QByteArray("null") : _campos[i].valor);
    }
    salida.append('}');
    return salida;
}
