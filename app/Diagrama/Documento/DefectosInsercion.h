#pragma once

// Los valores por defecto de un elemento nuevo, como datos: la tabla de los tipos que se insertan (una fila
// por tipo, y las de sus formas: un comando, un valor calculado, la gráfica circular y las figuras con
// tamaño propio) con el tamaño del marco, la caja, el estilo de texto y los datos fijos del tipo; las
// paletas de las tarjetas y de las series; las entradas de muestra de una leyenda; y las colocaciones que
// solo miran registros: el centrado, la fila de modelos 3D, el contenedor alrededor de la selección y la
// leyenda en la esquina.

#include "app_export.h"

#include "Diagrama.h"
#include "Elemento3D.h"
#include "ElementoContenedor.h"
#include "ElementoForma.h"
#include "EntradaLeyenda.h"
#include "EstiloCaja.h"
#include "EstiloTexto.h"

#include <QList>
#include <QSizeF>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <span>

// La forma de insertar de una fila: la del tipo o una de sus variantes.
enum class VarianteInsercion
{
    normal,
    // Un parámetro de la categoría de los comandos.
    comando,
    // Un valor calculado mostrado como valor.
    calculado,
    // La gráfica circular.
    circular,
    // Las figuras con tamaño y caja propios (las demás van en la fila normal de las formas).
    linea,
    flecha,
    rectangulo,
};

struct APP_EXPORT TipoInsercion
{
    using Datos = PunteroElemento (*)(const ElementoDiagrama::CambiosComunes& comunes,
                                      const std::optional<EstiloTexto>& estilo);

    TipoElemento tipo = TipoElemento::texto;
    VarianteInsercion variante = VarianteInsercion::normal;
    // Ancho y alto del marco; 0 donde lo calcula la colocación (imagen, modelos 3D, contenedor y el alto
    // de la leyenda).
    double ancho = 0;
    double alto = 0;
    EstiloCaja caja;
    // Nada para los tipos sin estilo de texto.
    std::optional<EstiloTexto> estiloTexto;
    // El elemento del tipo con sus datos fijos, sobre esos datos comunes y ese estilo.
    Datos datos = nullptr;
};

namespace Insercion {

inline constexpr double anchoParametro = 560;
inline constexpr double anchoComando = 380;
inline constexpr double altoParametro = 110;
inline constexpr double pasoParametros = 20;
inline constexpr double margenParametros = 40;
inline constexpr double separacionModelos = 40;
inline constexpr double margenModelos = 60;
inline constexpr double anchoLeyenda = 420;
inline constexpr double margenLeyenda = 40;

// Las filas, con la normal de cada tipo que se inserta (todos salvo la tubería, que es del controlador).
APP_EXPORT std::span<const TipoInsercion> tiposInsercion();
// La fila de esa variante del tipo; sin ella, la normal del tipo; nulo si el tipo no se inserta.
APP_EXPORT const TipoInsercion* tipoInsercion(TipoElemento tipo,
                                              VarianteInsercion variante = VarianteInsercion::normal);
// La fila de una figura: la suya si la tiene, si no la normal de las formas.
APP_EXPORT const TipoInsercion& filaFigura(FiguraForma figura);

// Un elemento nuevo de la fila: id nuevo, ese marco (sin giro), la caja y el estilo de la fila, sin
// bloquear, sin estados, sin capa, grupo, hueco ni animaciones, con los datos fijos del tipo.
APP_EXPORT PunteroElemento nuevoElemento(const TipoInsercion& fila, const Marco& marco);

// Centrado en la pantalla: las mitades exactas, o redondeadas (formas e imágenes).
APP_EXPORT Marco marcoCentrado(double ancho, double alto, QSizeF pantalla, bool redondear = false);

// ── Paletas y muestras ──
struct ColorNombrado
{
    QString nombre;
    QRgb color;
};
// Las ocho de las tarjetas, en su orden (la misma que ofrece la sección de la tarjeta).
APP_EXPORT const QList<ColorNombrado>& paletaTarjetas();
// La de una tarjeta nueva con `tarjetas` tarjetas ya en la pantalla.
APP_EXPORT QRgb colorTarjeta(int tarjetas);
// La de la serie `i` (desde 0) de una gráfica nueva.
APP_EXPORT QRgb colorSerie(int i);
// El de la chincheta de la instalación en un mapa nuevo.
APP_EXPORT QRgb colorPinInstalacion();
// Las tres de una leyenda sin tuberías: agua fría, agua caliente y en marcha.
APP_EXPORT QList<EntradaLeyenda> entradasLeyendaMuestra();

// ── Colocaciones ──
// Un modelo 3D por dirección, en una sola fila centrada.
APP_EXPORT QList<std::shared_ptr<const Elemento3D>> colocarModelos3D(const QStringList& urls,
                                                                     QSizeF pantalla);

// El contenedor alrededor de la selección: el marco (sin redondear), los ids de los que entran en el orden
// de lectura y el número de huecos que se propone.
struct ContenedorPropuesto
{
    Marco marco;
    QStringList ids;
    int huecos = 6;
};
APP_EXPORT ContenedorPropuesto contenedorAlrededor(const QList<PunteroElemento>& seleccionados,
                                                   QSizeF pantalla);
// El contenedor nuevo con ese marco (redondeado) y esos huecos.
APP_EXPORT std::shared_ptr<const ElementoContenedor> nuevoContenedor(const Marco& marco, int huecos);

APP_EXPORT Marco marcoLeyenda(int entradas, QSizeF pantalla);

// La pantalla a la que lleva un botón o una tarjeta nuevos: la primera que no es la que se edita.
APP_EXPORT std::optional<PantallaDiagrama> pantallaDestino(const Diagrama& diagrama, const QString& editada);

} // namespace Insercion
