#pragma once

#include "AplicarEstados.h"

#include "Diagrama/Documento/ElementoParametro.h"
#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Documento/EstiloTexto.h"

#include <QColor>
#include <QFont>

// Reglas puras que pasan de los valores vivos a lo que se dibuja.

// Referencia del valor de un parámetro: la del calculado si lo tiene (sin equipo), si no la del equipo.
ReferenciaParametro referenciaDeParametro(const ElementoParametro& elemento);
// Añade " unidad" al texto de un parámetro del equipo que muestra su unidad guardada, si no la lleva ya.
QString conUnidadGuardada(const ElementoParametro& elemento, const QString& texto);

bool tuberiaFluye(const ElementoTuberia& tuberia, const ConsultaValor& valor);
bool tuberiaAlReves(const ElementoTuberia& tuberia, const ConsultaValor& valor);
QRgb colorFluidoTuberia(const ElementoTuberia& tuberia, const ConsultaValor& valor);
// −2…2; 0 (quieta) por debajo del 2 % de la velocidad máxima.
double factorVelocidadTuberia(const ElementoTuberia& tuberia, const ConsultaValor& valor);

// Estilo de un texto del diagrama: tipo de letra en píxeles de diseño y color; alto de línea 1.2.
struct EstiloTextoPintado
{
    QFont fuente;
    QColor color;
    double altoLinea = 0;
};
EstiloTextoPintado estiloTextoDiagrama(const EstiloTexto& estilo);
