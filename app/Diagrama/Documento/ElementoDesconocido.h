#pragma once

#include "ElementoDiagrama.h"

// Elemento de un tipo que la aplicación no conoce: guarda el objeto JSON del que se leyó, sin
// cambios y compartido por todas sus copias, y lo vuelve a escribir.
class ElementoDesconocido final : public ElementoDiagrama
{
public:
    ElementoDesconocido(Comun comun, std::shared_ptr<const nlohmann::ordered_json> json);

    // El "tipo" del JSON guardado, o "desconocido" cuando no lo tiene como texto.
    QString tipo() const override { return _tipo; }
    TipoElemento clase() const override { return TipoElemento::desconocido; }
    const nlohmann::ordered_json& json() const { return *_json; }

protected:
    PunteroElemento conComunes(const CambiosComunes& cambios) const override { return _con(cambios); }

private:
    std::shared_ptr<const ElementoDesconocido> _con(const CambiosComunes& cambios) const;

    std::shared_ptr<const nlohmann::ordered_json> _json;
    QString _tipo;
};
