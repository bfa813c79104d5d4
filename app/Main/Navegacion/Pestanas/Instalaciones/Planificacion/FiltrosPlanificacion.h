#pragma once

#include "app_export.h"

#include "Main/Compartido/Tarjeta.h"

#include <QList>
#include <QSet>
#include <QString>

#include <array>
#include <optional>

// Búsqueda y filtros de la pestaña de planificación, sin widgets: la búsqueda con sus cuatro marcas de sí o
// no (`enlace:si`, `ubicacion:no`, ...), el filtro por estado de cobertura o baja y las cuentas por estado.
//
// Las tarjetas se indexan una vez por carga (`Entrada`: nombre y cliente ya normalizados, cobertura y
// marcas calculadas); cada pulsación solo analiza la búsqueda una vez y compara textos ya doblados.
namespace FiltrosPlanificacion {

// Valores del filtro de estado, en el orden de las pastillas.
inline constexpr std::array<const char16_t*, 6> valoresFiltro = {u"Todos", u"Verde", u"Amarillo",
                                                                 u"Azul",  u"Rojo",  u"Baja"};
inline constexpr std::array<const char16_t*, 4> estadosCobertura = {u"Verde", u"Amarillo", u"Azul", u"Rojo"};

struct FiltrosBusqueda
{
    std::optional<bool> enlace;
    std::optional<bool> identificador;
    std::optional<bool> pendiente;
    std::optional<bool> ubicacion;
    QString texto;

    bool operator==(const FiltrosBusqueda&) const = default;
};

// Una tarjeta con lo que los filtros leen de ella, calculado al cargar.
struct Entrada
{
    Tarjeta tarjeta;
    QString nombreNormalizado;
    std::optional<QString> clienteNormalizado;
    QString estado; // "Verde", "Amarillo", "Azul" o "Rojo"
    bool conEnlace = false;
    bool conUbicacion = false;
    bool pendiente = false;
    bool conIdentificador = false;
};

// Minúsculas y cada letra con marca reducida a su base (á → a, ü → u, ñ → n).
APP_EXPORT QString normalizar(const QString& texto);

// La búsqueda recortada: la primera coincidencia de cada marca decide; todas se quitan del texto, en el
// orden enlace, ubicacion, pendiente, identificador, y el resto recortado es el texto libre.
APP_EXPORT FiltrosBusqueda _parsearFiltrosBusqueda(const QString& busqueda);

// Las entradas de las tarjetas, ordenadas por nombre normalizado (comparación carácter a carácter).
APP_EXPORT QList<Entrada> indexar(const QList<Tarjeta>& tarjetas, const QSet<qint64>& conEnlace);

// ¿Pasa la entrada el filtro de estado y la búsqueda ya analizada (con su texto ya normalizado)?
APP_EXPORT bool pasa(const Entrada& entrada, const QString& filtroEstado, const FiltrosBusqueda& busqueda);

// Las tarjetas que pasan, en el orden de las entradas.
APP_EXPORT QList<Tarjeta> _aplicarFiltros(const QList<Entrada>& entradas, const QString& filtroEstado,
                                          const QString& busqueda);

struct Derivados
{
    int cambios = 0;                // con cambio de cobertura, también las de baja
    std::array<int, 4> porEstado{}; // Verde, Amarillo, Azul, Rojo entre las que no son de baja
};
APP_EXPORT Derivados recalcularDerivados(const QList<Entrada>& entradas);

} // namespace FiltrosPlanificacion
