#pragma once

// El elemento de cada operación de insertar a partir de lo que respondió su selector, sin ningún widget: la
// rejilla de varios parámetros, las series de una gráfica, el equipo de los elementos de un equipo, la
// ubicación del mapa y del tiempo, la subida de una imagen, la leyenda con las tuberías de la pantalla. Los
// valores de cada tipo salen de la tabla de los tipos que se insertan.

#include "app_export.h"

#include "Diagrama/Almacen/DiagramaRepositorio.h"
#include "Diagrama/Documento/DefectosInsercion.h"
#include "Diagrama/Documento/ElementoGrafica.h"
#include "Diagrama/Documento/ElementoParametro.h"
#include "Diagrama/Documento/ParametroCalculado.h"
#include "Editor/Medios/ImagenesDiagrama.h"
#include "Editor/Pantallas/SelectorEquipo.h"
#include "Editor/Selectores/CatalogoSelector.h"

namespace Insercion {

// Un elemento de valor por parámetro elegido, en su orden, en una rejilla que se llena por columnas.
APP_EXPORT QList<std::shared_ptr<const ElementoParametro>>
colocarParametros(const QList<SelectorParametros::EleccionParametro>& elecciones, QSizeF pantalla);

// Las entradas de una leyenda nueva: las de las tuberías de la pantalla, o las tres de muestra.
APP_EXPORT QList<EntradaLeyenda> entradasLeyenda(const PantallaDiagrama& pantalla);

// ── Los elementos de cada operación ──
APP_EXPORT PunteroElemento texto(QSizeF pantalla);
APP_EXPORT PunteroElemento boton(const Diagrama& diagrama, const QString& editada, QSizeF pantalla);
APP_EXPORT PunteroElemento tarjeta(const Diagrama& diagrama, const QString& editada, QSizeF pantalla);
APP_EXPORT PunteroElemento imagen(const ImagenSubida& subida, QSizeF pantalla);
APP_EXPORT PunteroElemento carrusel(const QList<ImagenSubida>& subidas, QSizeF pantalla);
APP_EXPORT PunteroElemento calculado(const ParametroCalculado& calculado, QSizeF pantalla);
APP_EXPORT PunteroElemento grafica(const QList<SelectorParametros::EleccionParametro>& elecciones,
                                   FormaGrafica forma, QSizeF pantalla);
APP_EXPORT PunteroElemento alarmas(const EquipoElegido& equipo, QSizeF pantalla);
APP_EXPORT PunteroElemento diagnostico(const EquipoElegido& equipo, QSizeF pantalla);
APP_EXPORT PunteroElemento conexion(const EquipoElegido& equipo, QSizeF pantalla);
// Nulo para "Todos los equipos": los ajustes son de un solo equipo.
APP_EXPORT PunteroElemento ajustes(const EquipoElegido& equipo, QSizeF pantalla);
APP_EXPORT PunteroElemento mapa(const std::optional<UbicacionInstalacion>& ubicacion, QSizeF pantalla);
APP_EXPORT PunteroElemento tiempo(const std::optional<UbicacionInstalacion>& ubicacion, QSizeF pantalla);
APP_EXPORT PunteroElemento vencimiento(QSizeF pantalla);
APP_EXPORT PunteroElemento icono(const QString& iconoId, QSizeF pantalla);
// La página de la biblioteca de páginas HTML con ese id, esa ruta y ese nombre, en el centro.
APP_EXPORT PunteroElemento html(const QString& htmlId, const QString& ruta, const QString& nombre,
                                QSizeF pantalla);
APP_EXPORT PunteroElemento forma(FiguraForma figura, QSizeF pantalla);
APP_EXPORT PunteroElemento leyenda(const PantallaDiagrama& pantallaDiagrama, QSizeF pantalla);

} // namespace Insercion
