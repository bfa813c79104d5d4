#pragma once

#include "Diagrama/Edicion/EstadoEdicion.h"

#include <QPointF>

// Comandos sobre la selección y su geometría: copias y pegado, borrado, grupos, bloqueo, nombre, orden de
// dibujo, alineación y reparto, y la entrada de un conjunto de plantilla.

enum class AlineacionGrupo
{
    izquierda,
    centroHorizontal,
    derecha,
    arriba,
    centroVertical,
    abajo
};

namespace Edicion {

// Lo que se pega: elementos (con el contenido de sus contenedores) y los grupos de su pantalla.
struct APP_EXPORT Recorte
{
    QList<PunteroElemento> elementos;
    QList<GrupoElementos> grupos;
};

struct APP_EXPORT ResultadoPegado
{
    ResultadoEdicion edicion;
    // Pantallas en las que se pegó.
    int pantallas = 0;
};

struct APP_EXPORT ResultadoGrupo
{
    ResultadoEdicion edicion;
    std::optional<GrupoElementos> grupo;
};

// Los elementos de la pantalla actual, sin desconocidos ni los de hojas que no se ven.
APP_EXPORT QStringList seleccionTodo(const EstadoEdicion& estado);
// Copias al final de la pantalla actual, con ids nuevos, sin bloqueo y, con `desplazar`, movidas
// `desplazamientoCopia` (sin salir de la pantalla); los grupos de dos o más copias, nuevos. Las copias
// quedan seleccionadas.
APP_EXPORT ResultadoEdicion anadirCopias(const EstadoEdicion& estado, const Recorte& recorte, bool desplazar,
                                         bool copiaDeGrupo = true);
// Como `anadirCopias`, desplazadas solo si alguna taparía exactamente a un elemento de la pantalla.
APP_EXPORT ResultadoEdicion pegar(const EstadoEdicion& estado, const Recorte& recorte);
// En cada pantalla de `destinos` salvo `origen`, sin desplazar.
APP_EXPORT ResultadoPegado pegarEn(const EstadoEdicion& estado, const Recorte& recorte,
                                   const QSet<QString>& destinos, const std::optional<QString>& origen);
APP_EXPORT ResultadoEdicion duplicarSeleccion(const EstadoEdicion& estado);
// Con el contenido de los contenedores; los grupos que quedan vacíos se van.
APP_EXPORT ResultadoEdicion borrarSeleccion(const EstadoEdicion& estado);
// Dos o más: "Grupo N", los miembros juntos en la capa del más alto.
APP_EXPORT ResultadoGrupo agrupar(const EstadoEdicion& estado);
APP_EXPORT ResultadoEdicion desagrupar(const EstadoEdicion& estado);
APP_EXPORT ResultadoEdicion renombrarGrupo(const EstadoEdicion& estado, const QString& grupoId,
                                           const QString& nombre);
APP_EXPORT ResultadoEdicion renombrarElemento(const EstadoEdicion& estado, const QString& id,
                                              const QString& nombre);
// Si alguno está libre, los bloquea todos; si no, los libera.
APP_EXPORT ResultadoEdicion alternarBloqueo(const EstadoEdicion& estado);
// Los no bloqueados; pasos seguidos sobre los mismos se juntan.
APP_EXPORT ResultadoEdicion desplazarSeleccion(const EstadoEdicion& estado, double dx, double dy);
// Al fondo, al frente o `paso` puestos (sin saltar sobre otro seleccionado).
APP_EXPORT ResultadoEdicion moverCapa(const EstadoEdicion& estado, bool alFondo, bool alFrente, int paso);
// Dos o más, sobre la caja que los une, a unidades enteras; los bloqueados no se mueven.
APP_EXPORT ResultadoEdicion alinear(const EstadoEdicion& estado, AlineacionGrupo modo);
// Tres o más, huecos iguales entre el primero y el último; con empates en el comienzo, el orden de
// dibujo decide (orden estable).
APP_EXPORT ResultadoEdicion distribuir(const EstadoEdicion& estado, bool horizontal);
// Centrado en `centro` (sin salir de la pantalla si cabe), con ids nuevos; los calculados que faltan se
// añaden. Lo insertado queda seleccionado.
APP_EXPORT ResultadoEdicion insertarConjunto(const EstadoEdicion& estado, const PantallaDiagrama& conjunto,
                                             const QList<ParametroCalculado>& calculados, QPointF centro);

} // namespace Edicion
