#pragma once

// Los selectores de fuentes que la pantalla del editor da a las filas del panel.

#include "Diagrama/Documento/ReferenciaParametro.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Editor/Selectores/CatalogoSelector.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <functional>
#include <optional>

namespace Propiedades {

// La fuente que elige el usuario con el selector de orígenes del editor; ninguna si cancela.
using ElegirFuente = std::function<QCoro::Task<std::optional<ReferenciaParametro>>()>;
// La elección múltiple del mismo selector: la lista (quizá vacía), o ninguna si cancela.
using ElegirFuentes = std::function<QCoro::Task<std::optional<QList<ReferenciaParametro>>>()>;
// Un solo parámetro de un equipo, con el equipo y la instalación de donde viene; ninguno si cancela.
using SelectorParametros::EleccionParametro;
using ElegirParametro = std::function<QCoro::Task<std::optional<EleccionParametro>>()>;

} // namespace Propiedades
