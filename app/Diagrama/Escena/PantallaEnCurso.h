#pragma once

#include "ContextoPintura.h"

class PantallaDiagrama;

// La pantalla que se está mostrando, para lo que se pinta dentro de ella (la leyenda busca así las
// tuberías de su pantalla): la escena la pone en el contexto de cada pintura.
struct PantallaEnCurso
{
    // Nula fuera de la pintura de una escena.
    static const PantallaDiagrama* de(const ContextoPintura& contexto) { return contexto.pantalla; }
};
