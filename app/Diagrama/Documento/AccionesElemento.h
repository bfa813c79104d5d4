#pragma once

#include "AccionBoton.h"
#include "ElementoDiagrama.h"

// Acción de los tipos que la llevan (botón, imagen, parámetro, modelo 3D, tarjeta), o nada.
std::optional<AccionBoton> accionDe(const ElementoDiagrama& elemento);

// El botón siempre toma la acción; imagen, parámetro, modelo 3D y tarjeta solo si ya tenían una.
// La contraseña no cambia.
PunteroElemento conAccion(const PunteroElemento& elemento, const AccionBoton& accion);

// Convierte el destino "__inicio__" en la pantalla inicial del documento donde se coloca.
PunteroElemento conDestinoResuelto(const PunteroElemento& elemento, const QString& inicioId);

// Convierte un destino a la pantalla inicial del documento de origen en "__inicio__".
PunteroElemento conDestinoPortable(const PunteroElemento& elemento, const QString& inicioId);
