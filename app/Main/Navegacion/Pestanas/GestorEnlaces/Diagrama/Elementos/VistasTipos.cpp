#include "VistasTipos.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Carrusel/CarruselDiagrama.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Escena/PintoresTipos.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Graficas/GraficaDiagramaNodo.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Mapa/MapaDiagrama.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Visor/VistasPaneles.h"

void registrarVistasTipos()
{
    registrarVistaTipo(TipoElemento::alarmas, &vistaMuestraAlarmas);
    registrarVistaTipo(TipoElemento::grafica, &GraficaDiagramaNodo::deMuestra);
    registrarVistaTipo(TipoElemento::mapa, &vistaMapa);
    registrarVistaTipo(TipoElemento::carrusel, &vistaCarrusel);
    registrarVistaTipo(TipoElemento::ajustes, &vistaMuestraAjustes);
}
