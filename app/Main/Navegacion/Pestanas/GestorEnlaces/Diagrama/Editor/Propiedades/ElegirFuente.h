#pragma once

// Los selectores de fuentes que la pantalla del editor da a las filas del panel.

#include "Diagrama/Documento/ArchivoBoton.h"
#include "Diagrama/Documento/Elemento3D.h"
#include "Diagrama/Documento/ReferenciaParametro.h"
#include "Diagrama/Documento/VistaCamara.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Editor/Pantallas/SelectorEquipo.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Editor/Selectores/CatalogoSelector.h"
#include "Plataforma/Backend/RespuestaBackend.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <functional>
#include <optional>

struct UbicacionInstalacion;

namespace Propiedades {

// La fuente que elige el usuario con el selector de orígenes del editor; ninguna si cancela.
using ElegirFuente = std::function<QCoro::Task<std::optional<ReferenciaParametro>>()>;
// La elección múltiple del mismo selector: la lista (quizá vacía), o ninguna si cancela.
using ElegirFuentes = std::function<QCoro::Task<std::optional<QList<ReferenciaParametro>>>()>;
// Un solo parámetro de un equipo, con el equipo y la instalación de donde viene; ninguno si cancela.
using SelectorParametros::EleccionParametro;
using ElegirParametro = std::function<QCoro::Task<std::optional<EleccionParametro>>()>;

// El equipo de las secciones de alarmas, conexión, ajustes y diagnóstico; ninguno si cancela.
using ElegirEquipo = std::function<QCoro::Task<std::optional<EquipoElegido>>()>;
// La instalación del enlace con su id, sus coordenadas y su nombre; ninguna si no tiene, está de baja o le
// falta una coordenada. Un fallo de la consulta llega a quien la pide. (Otro nombre que el del registro
// `UbicacionInstalacion`: con los dos, quien usa este espacio de nombres no sabría cuál es cuál.)
using PedirUbicacionInstalacion =
    std::function<QCoro::Task<ResultadoBackend<std::optional<::UbicacionInstalacion>>>()>;
// La URL de un modelo de la biblioteca 3D; ninguna si no se eligió.
using ElegirModelo3D = std::function<QCoro::Task<std::optional<QString>>()>;
// La vista inicial de un modelo 3D elegida en su diálogo; ninguna si se cierra sin elegir.
using ElegirVistaInicial3D = std::function<QCoro::Task<std::optional<VistaCamara>>(Elemento3D)>;
// Abre la biblioteca de reglas de diagnóstico y acaba cuando se cierra.
using AbrirBibliotecaDiagnosticos = std::function<QCoro::Task<>()>;

// La ayuda de los botones que piden un modelo 3D mientras la biblioteca de modelos no está.
inline constexpr const char* sinBibliotecaModelos3D = "La biblioteca de modelos 3D aún no está disponible";

// La subida del archivo que abre un botón: deja elegir un archivo admitido, lo sube y enseña su propio
// error; nada si no se subió ninguno.
using SubirArchivoBoton = std::function<QCoro::Task<std::optional<ArchivoBoton>>()>;

} // namespace Propiedades
