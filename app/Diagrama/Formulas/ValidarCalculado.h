#pragma once

#include "app_export.h"

#include "Diagrama/Documento/ParametroCalculado.h"
#include "Diagrama/Formulas/ErrorFormula.h"

#include <optional>

// El error que el editor muestra para un valor calculado: el de lectura de su fórmula, o la primera
// variable que no es una de sus entradas. Nada cuando es válido.
APP_EXPORT std::optional<ErrorFormula> validarCalculado(const ParametroCalculado& calculado);
