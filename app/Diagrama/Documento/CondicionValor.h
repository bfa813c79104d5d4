#pragma once

#include "Numero.h"
#include "OperadorRegla.h"

#include <optional>

// Comparación de un valor vivo que repiten las reglas y las condiciones: operador, valor y, para
// `entre`, el segundo valor. JSON: "operador", "valor" y "valor2" (solo si lo hay).
struct CondicionValor
{
    OperadorRegla operador = OperadorRegla::igual;
    Numero valor;
    std::optional<Numero> valor2;

    bool cumple(double x) const;

    // Copia con los cambios dados; `quitarValor2` gana a un `valor2` dado.
    CondicionValor con(const std::optional<OperadorRegla>& nuevoOperador,
                       const std::optional<Numero>& nuevoValor, const std::optional<Numero>& nuevoValor2,
                       bool quitarValor2 = false) const;

    bool operator==(const CondicionValor&) const = default;
};
