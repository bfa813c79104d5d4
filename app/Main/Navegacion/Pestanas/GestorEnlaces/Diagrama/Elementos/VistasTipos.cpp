/*
 * Gives registrarVistaTipo one view-building function for each of nine element types, so that a
 * view can be made from the type alone.
 */
#include "VistasTipos.h"

#include "Diagrama/Carrusel/CarruselDiagrama.h"
#include "Diagrama/Escena/PintoresTipos.h"
#include "Diagrama/Graficas/GraficaDiagramaNodo.h"
#include "Diagrama/Mapa/MapaDiagrama.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Conexion/ConexionDiagrama.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Diagnostico/DiagnosticoDiagrama.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Tiempo/TiempoDiagrama.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Vencimiento/VencimientoDiagrama.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Visor/VistasPaneles.h"

void registrarVistasTipos()
{
    // Only function addresses are handed over, so no view is built here. Free functions and class
    // functions such as deMuestra can be mixed because they all fit the same parameter; a new
    // entry must match that signature too.
    registrarVistaTipo(TipoElemento::alarmas, &vistaMuestraAlarmas);
    registrarVistaTipo(TipoElemento::grafica, &GraficaDiagramaNodo::deMuestra);
    registrarVistaTipo(TipoElemento::mapa, &vistaMapa);
    registrarVistaTipo(TipoElemento::carrusel, &vistaCarrusel);
    registrarVistaTipo(TipoElemento::ajustes, &vistaMuestraAjustes);
    registrarVistaTipo(TipoElemento::conexion, &ConexionDiagrama::deMuestra);
    registrarVistaTipo(TipoElemento::diagnostico, &DiagnosticoDiagrama::deMuestra);
    registrarVistaTipo(TipoElemento::tiempo, &TiempoDiagrama::deMuestra);
    registrarVistaTipo(TipoElemento::vencimiento, &VencimientoDiagrama::deEscena);
}
