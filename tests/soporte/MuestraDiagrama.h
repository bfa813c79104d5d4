#pragma once

// Documento de muestra con semilla: una pantalla de 1920 × 1080 con 200 tarjetas, 150 iconos, 60
// tuberías, 300 etiquetas de valor y 2 gráficas, para las pruebas, la medida de la escena y la
// herramienta que pinta pantallas a PNG. Los números salen de la semilla: la misma semilla, el mismo
// documento y los mismos valores.

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Escena/ContextoDiagrama.h"
#include "Diagrama/Formulas/ValoresMuestra.h"

#include <nlohmann/json.hpp>

#include <QStringList>

namespace MuestraDiagrama {

inline constexpr unsigned semillaPorOmision = 20;

struct Cuentas
{
    int tarjetas = 200;
    int iconos = 150;
    int tuberias = 60;
    int etiquetas = 300;
    int graficas = 2;
};

nlohmann::ordered_json json(unsigned semilla = semillaPorOmision, Cuentas cuentas = {});
Diagrama documento(unsigned semilla = semillaPorOmision, Cuentas cuentas = {});
// Valores de todas las referencias de la muestra en el paso `paso` (cambian de un paso a otro).
void fijarValores(ValoresMuestra& valores, int paso, unsigned semilla = semillaPorOmision,
                  Cuentas cuentas = {});
// Los iconos integrados con una animación en cada capa de arriba (girar, latir, parpadear, fluir u
// oscilar, por turno), como textos JSON del backend con los mismos ids: con ellos en el registro, los
// 150 iconos de la muestra se mueven.
QStringList iconosAnimados();
// Contexto del visor sobre esos valores (vivo e interactivo); `valores` vive más que el contexto.
ContextoDiagrama contexto(const ValoresMuestra& valores);

} // namespace MuestraDiagrama
