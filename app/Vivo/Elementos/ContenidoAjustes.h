#pragma once

#include "app_export.h"

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Documento/ElementoAjustes.h"
#include "Diagrama/Formulas/EquiposDeAjustes.h"
#include "Dravium/CategoriaParametro.h"
#include "Dravium/ControlDravium.h"
#include "Dravium/ParametroControl.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class ControlesController;

// Reglas del panel de ajustes de un diagrama, sin vista: las secciones, los grupos, la búsqueda, los
// decimales y el paso de una fila y por qué no se puede escribir.

APP_EXPORT QString tituloSeccionAjustes(CategoriaParametro categoria);

// En minúsculas y sin tildes ni otras marcas sobre las letras.
APP_EXPORT QString plegarTextoAjustes(const QString& texto);
// Nombre, descripción y texto de categoría, plegados, contienen la búsqueda plegada y recortada.
APP_EXPORT bool pasaBusquedaAjustes(const ParametroControl& parametro, const QString& busqueda);

// Decimales de la fila: los mayores del valor, el mínimo y el máximo (como mucho 2).
APP_EXPORT int decimalesNumeroAjuste(std::optional<double> v);
APP_EXPORT int decimalesAjuste(const ParametroControl& parametro);
// 1 sin decimales; si no, 0.1 o 0.01.
APP_EXPORT double pasoAjuste(int decimales);
// Un paso desde el pendiente (o el actual, el mínimo, 0), redondeado y dentro del rango; nada cuando
// vuelve al valor actual.
APP_EXPORT std::optional<double> sumarPasoAjuste(const ParametroControl& parametro,
                                                 std::optional<double> pendiente, double paso);
// El primero que aplica: sin permiso (o muestra), sin equipo, equipo desconectado, el cloud no deja.
APP_EXPORT QString motivoBloqueoAjuste(bool puedeEscribir, const ControlDravium* equipo);

struct SeccionAjustes
{
    CategoriaParametro categoria;
    QList<ParametroControl> parametros;
};

struct GrupoAjustes
{
    QString identidad;
    QString nombre;
    std::optional<ControlDravium> equipo;
    QList<SeccionAjustes> secciones;
};

// Lo que muestra el cuerpo del panel.
enum class CasoAjustes
{
    sinEquipos,
    sinSecciones,
    cargando,
    lista,
    sinCoincidencias,
    vacio
};

struct ContenidoAjustes
{
    QList<CategoriaParametro> secciones;
    QList<GrupoAjustes> grupos;
    int total = 0;
    bool cargando = false;
    CasoAjustes caso = CasoAjustes::vacio;
};

// Muestra o sin controlador: los grupos de muestra, sin filtrar. Si no, un grupo por equipo del elemento.
APP_EXPORT ContenidoAjustes contenidoAjustes(const ElementoAjustes& elemento,
                                             const ControlesController* controlador, bool muestra,
                                             const QString& busqueda);
APP_EXPORT QList<GrupoAjustes> gruposMuestraAjustes(const ElementoAjustes& elemento,
                                                    const QList<CategoriaParametro>& secciones);
APP_EXPORT ControlDravium equipoMuestraAjustes();

// Las filas de una sección: primero las sueltas (texto de categoría vacío) y luego un grupo plegable por
// texto de categoría, en el orden en que aparece cada uno.
struct TramoAjustes
{
    // Vacío: filas sueltas.
    QString categoriaTexto;
    // "<grupo>|<sección>|<texto>" en los plegables.
    QString clave;
    QList<ParametroControl> parametros;
};
APP_EXPORT QList<TramoAjustes> tramosSeccionAjustes(const QString& identidadGrupo,
                                                    const SeccionAjustes& seccion);
