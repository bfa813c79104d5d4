#pragma once

#include "ContextoDiagrama.h"

// Marcador de medios quietos: por debajo nada se mueve (los vídeos muestran su sustituto quieto, el 3D y
// las páginas web su marcador, los rellenos y efectos continuos se quedan en su primer instante). En el
// árbol de la escena lo lleva el contexto del diagrama; miniaturas y capturas lo ponen. Nunca hace
// rehacer a quien está debajo: se lee al construir.
struct MediosEstaticos
{
    static bool de(const ContextoDiagrama& contexto) { return contexto.mediosEstaticos; }
    static ContextoDiagrama sobre(ContextoDiagrama contexto)
    {
        contexto.mediosEstaticos = true;
        return contexto;
    }
};
