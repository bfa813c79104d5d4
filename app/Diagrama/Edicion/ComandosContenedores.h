#pragma once

#include "Diagrama/Edicion/ComandosArrastre.h"
#include "Diagrama/Edicion/EstadoEdicion.h"

#include "Diagrama/Documento/HojaContenedor.h"

class ElementoContenedor;

// Comandos sobre contenedores, huecos y hojas: crear, poner en un hueco (con el ocupante apartado), sacar,
// unir y separar celdas, y la lista de hojas (añadir, borrar con su contenido, renombrar, mover, cambiar).
namespace Edicion {

using CambioContenedor = std::function<PunteroElemento(const std::shared_ptr<const ElementoContenedor>&)>;
using CambioHoja = std::function<HojaContenedor(const HojaContenedor&)>;

// Un cambio de la lista de hojas de `contenedor`: con `ver`, la hoja que pasa a mostrarse; sin él, la que
// se mostraba sigue (o la última, si ya no hay tantas como `hojas`).
struct APP_EXPORT ResultadoHojas
{
    ResultadoEdicion edicion;
    QString contenedor;
    std::optional<int> ver;
    int hojas = 0;
};

// El contenedor de la pantalla actual con ese id (nada si el id nombra otra clase).
APP_EXPORT std::shared_ptr<const ElementoContenedor> contenedorDe(const EstadoEdicion& estado,
                                                                  const QString& id);
// El primer elemento, en orden de dibujo, en ese hueco.
APP_EXPORT PunteroElemento enElHueco(const EstadoEdicion& estado, const QString& contenedor, int hueco);

// Los elementos en los huecos libres de la hoja de `ref` desde su hueco (y luego en los de antes), la hoja
// crecida hasta `maximoHuecosHoja`; lo que no cabe, suelto en su marco; los contenedores, sueltos. Lo
// añadido queda seleccionado; nada si `ref` no nombra un contenedor de la pantalla.
APP_EXPORT ResultadoEdicion anadirEnHueco(const EstadoEdicion& estado,
                                          const QList<PunteroElemento>& elementos, const RefHueco& ref);
// Mete los elementos de `ids` (en su orden) en los primeros huecos del contenedor nuevo, que se añade al
// final y queda seleccionado.
APP_EXPORT ResultadoEdicion crearContenedor(const EstadoEdicion& estado,
                                            const std::shared_ptr<const ElementoContenedor>& nuevo,
                                            const QStringList& ids);
// El que ya estaba en el hueco toma el sitio anterior del movido y se aparta 40, 40.
APP_EXPORT ResultadoEdicion ponerEnHueco(const EstadoEdicion& estado, const QString& id,
                                         const QString& contenedor, int hueco);
// Suelto y apartado 40, 40.
APP_EXPORT ResultadoEdicion sacarDeContenedor(const EstadoEdicion& estado, const QString& id);
APP_EXPORT ResultadoEdicion cambiarContenedor(const EstadoEdicion& estado, const QString& id,
                                              const CambioContenedor& cambio);
// Solo rejillas; los elementos de las celdas absorbidas pasan a la que las absorbe o al primer hueco
// libre de la hoja, o quedan sueltos.
APP_EXPORT ResultadoEdicion unirHuecos(const EstadoEdicion& estado, const QString& id, int a, int b,
                                       std::optional<int> c = std::nullopt);
APP_EXPORT ResultadoEdicion separarHueco(const EstadoEdicion& estado, const QString& id, int hueco);

// "Hoja N" con 4 huecos, al final; pasa a mostrarse.
APP_EXPORT ResultadoHojas anadirHoja(const EstadoEdicion& estado, const QString& id);
// Con sus elementos; nada si es la única hoja. Se muestra la anterior.
APP_EXPORT ResultadoHojas borrarHoja(const EstadoEdicion& estado, const QString& id, int hoja);
APP_EXPORT ResultadoHojas renombrarHoja(const EstadoEdicion& estado, const QString& id, int hoja,
                                        const QString& nombre);
// `paso` puestos; si era la que se muestra, se sigue mostrando.
APP_EXPORT ResultadoHojas moverHoja(const EstadoEdicion& estado, const QString& id, int hoja, int paso);
// Los elementos de huecos que la hoja ya no tiene quedan sueltos.
APP_EXPORT ResultadoHojas cambiarHoja(const EstadoEdicion& estado, const QString& id, int hoja,
                                      const CambioHoja& cambio);

} // namespace Edicion
