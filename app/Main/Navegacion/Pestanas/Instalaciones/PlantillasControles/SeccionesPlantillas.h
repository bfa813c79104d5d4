#pragma once

#include "app_export.h"

#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/PlantillaControles.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// Lo que enseña la pantalla de las plantillas de controles, sacado de sus registros sin ningún widget: la
// búsqueda, las secciones en su orden con sus cuentas, las cifras del resumen, los textos contados y el
// paso del desplazamiento automático mientras se arrastra una fila.
namespace SeccionesPlantillas {

// La clave de una sección en los conjuntos: el id de su grupo, o esta para "Sin grupo" (los ids del
// backend empiezan en 1).
inline constexpr qint64 claveSinGrupo = -1;
inline qint64 clave(std::optional<qint64> grupo)
{
    return grupo.value_or(claveSinGrupo);
}

// Lo tecleado tal como se busca: en minúsculas y sin blancos a los lados.
APP_EXPORT QString normalizarBusqueda(const QString& texto);

// Vacía, todas; si no, las que llevan `busqueda` (ya normalizada) en el nombre o en el nombre del modelo,
// en minúsculas y sin quitar acentos.
APP_EXPORT bool coincide(const PlantillaControles& plantilla, const QString& busqueda);

struct Seccion
{
    // Ninguno: "Sin grupo".
    std::optional<qint64> grupo;
    QString nombre;
    // Índices en la lista de plantillas, en su orden.
    QList<qsizetype> plantillas;
    // La suma de los equipos que siguen sus plantillas.
    int equipos = 0;
};

// El grupo en que se enseña la plantilla: el suyo en `grupoDe` si está en `grupos`; si no (sin grupo, o
// con uno que ya no está en la lista), ninguno, "Sin grupo", para que siempre se pueda llegar a ella.
APP_EXPORT std::optional<qint64> grupoMostrado(const QHash<qint64, std::optional<qint64>>& grupoDe,
                                               const QList<GrupoPlantillasControles>& grupos,
                                               qint64 plantilla);

// Una por grupo, en el orden de `grupos` (con búsqueda, solo las que tienen alguna que coincide), y
// detrás "Sin grupo" si le queda alguna.
APP_EXPORT QList<Seccion> secciones(const QList<PlantillaControles>& plantillas,
                                    const QList<GrupoPlantillasControles>& grupos,
                                    const QHash<qint64, std::optional<qint64>>& grupoDe,
                                    const QString& busqueda);

// "n plantilla(s)" y, con algún equipo, " · en m equipo(s)".
APP_EXPORT QString subtitulo(qsizetype plantillas, int equipos);

// Los equipos con plantilla: la suma de los que siguen cada una, sin mirar la búsqueda.
APP_EXPORT int equiposConPlantilla(const QList<PlantillaControles>& plantillas);

// Lo que se desplaza la lista en un paso del arrastre (px, negativo hacia arriba) con el puntero a la
// altura `y` y la caja de la lista de `arriba` a `arriba + alto`, todo en coordenadas globales: crece de
// 0 a 80 px del borde hasta 16 en el borde y más allá.
APP_EXPORT double pasoDesplazamiento(double y, double arriba, double alto);

// Cuánto dura la entrada escalonada del bloque `indice` (de 0 a 8; fuera, el extremo más cercano).
APP_EXPORT int duracionEntradaMs(int indice);

} // namespace SeccionesPlantillas
