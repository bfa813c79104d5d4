// Programa Velmora: entrega un enlace a la instancia en marcha o abre la ventana de la aplicación
// (data/app.so junto al ejecutable) y corre su bucle de eventos.

#include "EntradaRunner.h"

int main(int argc, char** argv)
{
    return EntradaRunner::ejecutar(argc, argv);
}
