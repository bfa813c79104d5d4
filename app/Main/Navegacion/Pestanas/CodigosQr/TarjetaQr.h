#pragma once

#include "app_export.h"

#include "EstiloQr.h"

#include "Plataforma/Resultado.h"

#include <QString>

#include <nlohmann/json.hpp>

// Una tarjeta de presentación: los datos de la persona (`datos`) y el diseño (`diseno`), en la columna
// `tarjeta` de `codigos_qr` como {"datos", "diseno"}. El diseño parte siempre del de omisión y lo guardado
// se escribe encima (las claves que falten toman su valor por omisión; las de más se conservan).
class APP_EXPORT TarjetaQr
{
public:
    explicit TarjetaQr(nlohmann::ordered_json datos = nlohmann::ordered_json::object(),
                       nlohmann::ordered_json diseno = nlohmann::ordered_json::object());

    // Lo que no es un objeto da una tarjeta vacía con el diseño de omisión.
    static TarjetaQr desdeJson(const nlohmann::ordered_json& valor);
    nlohmann::ordered_json aJson() const;

    const nlohmann::ordered_json& datos() const { return _datos; }
    const nlohmann::ordered_json& diseno() const { return _diseno; }

    // El valor de `clave` de los datos sin blancos alrededor ("" si falta o es nulo); otro tipo es un error
    // de formato.
    Resultado<QString, ErrorQr> texto(const char* clave) const;
    // Nombre, cargo y empresa, los vacíos fuera, unidos con " · " (un dato que no es texto cuenta como
    // vacío).
    QString resumen() const;

    // El diseño de omisión, que es también el primer tema.
    static const nlohmann::ordered_json& disenoPorOmision();

private:
    nlohmann::ordered_json _datos;
    nlohmann::ordered_json _diseno;
};
