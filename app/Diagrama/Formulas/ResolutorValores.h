#pragma once

#include "app_export.h"

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Documento/ReferenciaParametro.h"

#include <functional>
#include <optional>

// Convierte cualquier referencia en un número: los parámetros del cloud y los recuentos de alarmas salen
// de la consulta que da quien lo crea; los valores calculados, de evaluar su fórmula sobre sus entradas,
// recursivamente. No guarda nada: cada llamada resuelve de nuevo.
class APP_EXPORT ResolutorValores
{
public:
    using Consulta = std::function<std::optional<double>(const ReferenciaParametro&)>;

    // Un calculado a esta profundidad ya no tiene valor.
    static constexpr int profundidadMaxima = 9;

    ResolutorValores(Diagrama diagrama, Consulta consulta)
        : _diagrama(std::move(diagrama)), _consulta(std::move(consulta))
    {}

    std::optional<double> valor(const ReferenciaParametro* referencia) const { return _valor(referencia, 0); }
    std::optional<double> valor(const std::optional<ReferenciaParametro>& referencia) const
    {
        return _valor(referencia ? &*referencia : nullptr, 0);
    }
    std::optional<double> valor(const ReferenciaParametro& referencia) const
    {
        return _valor(&referencia, 0);
    }

    // El paso recursivo: la consulta primero, siempre; luego, para un calculado, su fórmula.
    std::optional<double> _valor(const ReferenciaParametro* referencia, int profundidad) const;

    const Diagrama& diagrama() const { return _diagrama; }

private:
    Diagrama _diagrama;
    Consulta _consulta;
};
