#pragma once

// Los selectores de fuentes que la pantalla del editor da a las filas del panel.

#include "Diagrama/Documento/ArchivoBoton.h"
#include "Diagrama/Documento/Elemento3D.h"
#include "Diagrama/Documento/ReferenciaParametro.h"
#include "Diagrama/Documento/VistaCamara.h"
#include "Editor/Pantallas/SelectorEquipo.h"
#include "Editor/Selectores/CatalogoSelector.h"
#include "Plataforma/Backend/RespuestaBackend.h"

#include <QCoro/QCoroTask>
#include <QList>

#include <functional>
#include <optional>

struct UbicacionInstalacion;

// Lo que devuelve "Vistas de cámara": las vistas en su orden y la de inicio (su id), si la hay.
struct VistasEditadas3D
{
    std::optional<QString> inicial;
    QList<VistaCamara> vistas;
};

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
// La entrada del recorrido de un modelo elegida en su diálogo; ninguna si se cierra sin elegir.
using ElegirEntradaRecorrido = std::function<QCoro::Task<std::optional<EntradaRecorrido>>(Elemento3D)>;
// Las paradas del recorrido de un modelo guardadas en su diálogo; ninguna si se cierra sin guardar.
using EditarParadasRecorrido = std::function<QCoro::Task<std::optional<QList<ParadaRecorrido>>>(Elemento3D)>;
// El texto de prueba de una fuente con sus decimales (el del controlador), o ninguno sin valor de prueba.
using TextoPrueba3D = std::function<std::optional<QString>(const ReferenciaParametro&, std::optional<int>)>;
// Los puntos de información de un modelo colocados en su diálogo; ninguno si se cancela.
using EditarPuntosModelo3D =
    std::function<QCoro::Task<std::optional<QList<PuntoModelo3D>>>(Elemento3D, TextoPrueba3D)>;
// El nombre de una pieza del modelo de esa dirección; ninguno si se cierra sin elegir.
using ElegirPieza3D = std::function<QCoro::Task<std::optional<QString>>(QString url)>;
// Las vistas de cámara de un modelo editadas en su diálogo; ninguna si se cancela.
using EditarVistas3D = std::function<QCoro::Task<std::optional<VistasEditadas3D>>(Elemento3D)>;
// Una página de la biblioteca de páginas HTML: su id, su nombre y su ruta.
struct PaginaHtmlElegida
{
    QString id;
    QString nombre;
    QString ruta;
};
// La página elegida en la biblioteca de páginas HTML, con la de ahora (su id) ya marcada; ninguna si se
// cierra sin elegir.
using ElegirHtml =
    std::function<QCoro::Task<std::optional<PaginaHtmlElegida>>(std::optional<QString> actual)>;
// Abre la biblioteca de reglas de diagnóstico y acaba cuando se cierra.
using AbrirBibliotecaDiagnosticos = std::function<QCoro::Task<>()>;

// La ayuda de los botones que piden un modelo 3D mientras la biblioteca de modelos no está.
inline constexpr const char* sinBibliotecaModelos3D = "La biblioteca de modelos 3D aún no está disponible";
// La de los botones que piden una página HTML mientras la biblioteca de páginas no está.
inline constexpr const char* sinBibliotecaHtml = "La biblioteca de páginas HTML aún no está disponible";

// La subida del archivo que abre un botón: deja elegir un archivo admitido, lo sube y enseña su propio
// error; nada si no se subió ninguno.
using SubirArchivoBoton = std::function<QCoro::Task<std::optional<ArchivoBoton>>()>;

} // namespace Propiedades
