#pragma once

#include "RegistroIconos.h"

class IconoAsignado;

// Variante que muestra un icono asignado para un valor vivo (o sin valor); nada sin definición.
const VarianteIcono* varianteAsignada(const RegistroIconos& registro, const IconoAsignado& icono,
                                      std::optional<double> valor);
