#pragma once

#include "app_export.h"

#include "Diagrama/Documento/PantallaDiagrama.h"

// Tras una edición de una pantalla ya trazada: solo se vuelven a trazar sus tuberías si cambió algo que
// el trazado lee (el orden o el número de elementos, una tubería, o el tipo, el marco, el dibujo o las
// bocas de otro elemento). Lo demás (estilos, textos, fuentes, nombres) deja las rutas como estaban y
// se responde sin recorrer el trazado.
APP_EXPORT bool cambiaElTrazado(const PantallaDiagrama& antes, const PantallaDiagrama& despues);

// `despues` con sus tuberías ajustadas; el mismo objeto cuando el trazado no cambia.
APP_EXPORT PantallaDiagrama ajustarTuberiasTras(const PantallaDiagrama& antes,
                                                const PantallaDiagrama& despues);
