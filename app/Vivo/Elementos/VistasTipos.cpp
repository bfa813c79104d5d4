/*
 * Ties nine element types to the function that builds their view, handing each pair to
 * registrarVistaTipo. Only function addresses are passed, so no view is built here. The alarm and
 * settings entries are sample views, which return null when the program has no QApplication.
 */
#include "VistasTipos.h"

#include "Diagrama/Carrusel/CarruselDiagrama.h"
#include "Diagrama/Escena/PintoresTipos.h"
#include "Diagrama/Graficas/GraficaDiagramaNodo.h"
#include "Diagrama/Mapa/MapaDiagrama.h"
#include "Vivo/Conexion/ConexionDiagrama.h"
#include "Vivo/Diagnostico/DiagnosticoDiagrama.h"
#include "Vivo/Tiempo/TiempoDiagrama.h"
#include "Vivo/Vencimiento/VencimientoDiagrama.h"
#include "Vivo/Visor/VistasPaneles.h"

void registrarVistasTipos()
{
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
