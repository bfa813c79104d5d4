#pragma once

#include "CalculadoVivo.h"

#include "Diagrama/Escena/ContextoDiagrama.h"

#include <functional>

class ControlesController;

// Datos de un calculado para su vista: texto, carga y número del valor al que apunta el elemento.
using DatosCalculado = std::function<CalculadoVivo::Datos(const ElementoParametro& elemento)>;

// `construirParametro` del contexto: a cada elemento de parámetro, un `CalculadoVivo` cuando apunta a
// un calculado y un `ParametroVivo` sobre `controlador` si no; nada para otros tipos. El controlador y
// `calculado` tienen que vivir lo que las vistas (o el controlador irse antes: se quedan quietas).
ContextoDiagrama::Constructor constructorVistasValor(ControlesController* controlador,
                                                     DatosCalculado calculado);
