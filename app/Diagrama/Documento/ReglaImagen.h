/*
 * Pairs a numeric condition with the address of the medium to show while it holds. The test lives
 * in the condition, and the address is just carried as text: nothing here loads it.
 */
#pragma once

#include "CondicionValor.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

// Regla de una imagen: mientras el valor la cumple se muestra su medio.
class ReglaImagen
{
public:
    ReglaImagen() = default;
    // Gathers the loose parts into one condition and delegates to the constructor below.
    ReglaImagen(OperadorRegla operador, Numero valor, std::optional<Numero> valor2, QString url)
        : ReglaImagen(CondicionValor{operador, valor, valor2}, std::move(url))
    {}
    ReglaImagen(CondicionValor condicion, QString url) : _condicion(condicion), _url(std::move(url)) {}

    const CondicionValor& condicion() const { return _condicion; }
    OperadorRegla operador() const { return _condicion.operador; }
    Numero valor() const { return _condicion.valor; }
    const std::optional<Numero>& valor2() const { return _condicion.valor2; }
    const QString& url() const { return _url; }

    bool cumple(double x) const;

    // An empty member keeps the current one. An address can be set to an empty string, since that
    // is still a present value.
    struct Cambios
    {
        std::optional<OperadorRegla> operador{};
        std::optional<Numero> valor{}, valor2{};
        std::optional<QString> url{};
    };
    // Returns a new rule; this one stays as it is.
    ReglaImagen copyWith(const Cambios& c) const
    {
        return ReglaImagen(_condicion.con(c.operador, c.valor, c.valor2), c.url.value_or(_url));
    }

    static ReglaImagen desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    friend struct LectorDiagrama;

    CondicionValor _condicion;
    QString _url;
};
