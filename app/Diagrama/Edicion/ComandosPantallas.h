#pragma once

#include "Diagrama/Edicion/EstadoEdicion.h"

// Comandos sobre las pantallas del documento: añadir, borrar, duplicar, renombrar, reordenar, la inicial,
// la entrada de pantallas de otro documento, la transición y el fondo de la actual.
namespace Edicion {

// "Pantalla N" (N, las que habrá), al final; pasa a ser la actual.
APP_EXPORT ResultadoEdicion anadirPantalla(const EstadoEdicion& estado);
// Nunca la única. Si era la inicial, la inicial pasa a la primera que queda; si era la actual, también.
APP_EXPORT ResultadoEdicion borrarPantalla(const EstadoEdicion& estado, const QString& id);
// Detrás del original, con ids nuevos y "(copia)" en el nombre; pasa a ser la actual.
APP_EXPORT ResultadoEdicion duplicarPantalla(const EstadoEdicion& estado, const QString& id);
// Sin espacios alrededor; un nombre vacío no cambia nada.
APP_EXPORT ResultadoEdicion renombrarPantalla(const EstadoEdicion& estado, const QString& id,
                                              const QString& nombre);
APP_EXPORT ResultadoEdicion reordenarPantallas(const EstadoEdicion& estado, int desde, int hasta);
APP_EXPORT ResultadoEdicion marcarInicial(const EstadoEdicion& estado, const QString& id);
// Detrás de la actual, con ids nuevos, nombres libres y los destinos de "ir a pantalla" llevados a las
// copias (o vaciados si no existen aquí); la primera pasa a ser la actual. Los calculados y los equipos
// ajenos que el documento no tiene se añaden; los que tiene conservan su valor.
APP_EXPORT ResultadoEdicion insertarPantallas(const EstadoEdicion& estado,
                                              const QList<PantallaDiagrama>& pantallas,
                                              const QStringList& nombres = {},
                                              const QList<ParametroCalculado>& calculados = {},
                                              const ControlesAjenos& ajenos = {});
APP_EXPORT ResultadoEdicion cambiarTransicion(const EstadoEdicion& estado,
                                              std::optional<TransicionPantallas> tipo,
                                              std::optional<VelocidadTransicion> velocidad);
APP_EXPORT ResultadoEdicion cambiarFondo(const EstadoEdicion& estado, const FondoPantalla& fondo);

} // namespace Edicion
