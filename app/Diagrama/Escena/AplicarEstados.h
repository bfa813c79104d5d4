#pragma once

#include "Diagrama/Documento/ElementoDiagrama.h"

#include <functional>
#include <optional>

using ConsultaValor = std::function<std::optional<double>(const ReferenciaParametro& referencia)>;

// Resultado de aplicar los estados de un elemento a los valores vivos de este momento.
struct ResultadoEstados
{
    std::optional<AnimacionContinua> efecto;
    // Copia modificada por los estados (el mismo objeto si ninguno se aplica).
    PunteroElemento elemento;
    bool oculto = false;
    bool parpadeo = false;
    // Bit i: el estado i se aplica (firma barata para saber si cambió el aspecto).
    quint64 aplicados = 0;
};

// Recorre los estados en su orden: los que no tienen fuente o cuya fuente no tiene valor no cuentan;
// de los que se cumplen, ocultar y parpadear quedan puestos, y el relleno, el borde, la opacidad, el
// color y el texto del último ganan. Sin estados o sin consulta, el elemento tal cual.
ResultadoEstados aplicarEstados(const PunteroElemento& elemento, const ConsultaValor& valor);
