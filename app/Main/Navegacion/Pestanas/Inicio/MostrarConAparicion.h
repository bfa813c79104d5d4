#pragma once

#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QWidget>

// Muestra u oculta un widget del mapa con su animación de aparición: al mostrarlo entra desde donde
// esté; al ocultarlo sale y quien lo pinta lo esconde al acabar. Sin animaciones, de golpe.
inline void mostrarConAparicion(QWidget& widget, Animacion& aparicion, bool& mostrado, bool visible)
{
    if (visible == mostrado && (!visible || !widget.isHidden()))
        return;
    mostrado = visible;
    if (Movimiento::instancia().animacionesDesactivadas()) {
        aparicion.setValor(visible ? 1 : 0);
        widget.setVisible(visible);
        return;
    }
    if (visible) {
        widget.show();
        aparicion.adelante();
    } else {
        aparicion.atras();
    }
}
