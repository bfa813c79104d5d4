/*
 * Pairs a condition, made of an operator and one or two bounds, with the address of the medium to
 * show. Editing goes through copyWith, which returns a new rule and leaves this one unchanged.
 */
#pragma once

#include "Numero.h"
#include "OperadorRegla.h"

#include <nlohmann/json_fwd.hpp>

#include <QString>

// Regla de una imagen: mientras el valor la cumple se muestra su medio.
class ReglaImagen
{
public:
    ReglaImagen() = default;
    ReglaImagen(OperadorRegla operador, Numero valor, std::optional<Numero> valor2, QString url)
        : _operador(operador), _valor(valor), _valor2(valor2), _url(std::move(url))
    {}

    OperadorRegla operador() const { return _operador; }
    Numero valor() const { return _valor; }
    const std::optional<Numero>& valor2() const { return _valor2; }
    const QString& url() const { return _url; }

    bool cumple(double x) const;

    // An empty field means "keep the current value".
    struct Cambios
    {
        std::optional<OperadorRegla> operador{};
        std::optional<Numero> valor{}, valor2{};
        std::optional<QString> url{};
    };
    // Since an empty valor2 keeps the old one, a second bound can be replaced here but not
    // removed. Changing only url leaves the whole condition as it was.
    ReglaImagen copyWith(const Cambios& c) const
    {
        return ReglaImagen(c.operador.value_or(_operador), c.valor.value_or(_valor),
                           c.valor2 ? c.valor2 : _valor2, c.url.value_or(_url));
    }

    static ReglaImagen desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    friend struct LectorDiagrama;

    OperadorRegla _operador = OperadorRegla::igual;
    Numero _valor;
    std::optional<Numero> _valor2;
    QString _url;
};
