#pragma once

#include "ReferenciaParametro.h"

// Valor vivo con nombre que un texto muestra en el hueco {clave}.
class ValorEnTexto
{
public:
    ValorEnTexto() = default;
    ValorEnTexto(QString clave, ReferenciaParametro fuente, std::optional<int> decimales = std::nullopt)
        : _clave(std::move(clave)), _fuente(std::move(fuente)), _decimales(decimales)
    {}

    const QString& clave() const { return _clave; }
    const ReferenciaParametro& fuente() const { return _fuente; }
    const std::optional<int>& decimales() const { return _decimales; }

    struct Cambios
    {
        std::optional<int> decimales{};
        bool quitarDecimales = false;
    };
    ValorEnTexto copyWith(const Cambios& c) const
    {
        ValorEnTexto r = *this;
        if (c.quitarDecimales)
            r._decimales.reset();
        else if (c.decimales)
            r._decimales = c.decimales;
        return r;
    }

    // Nada cuando "clave" no es un texto no vacío o "fuente" no es una referencia.
    static std::optional<ValorEnTexto> desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    QString _clave;
    ReferenciaParametro _fuente;
    std::optional<int> _decimales;
};
