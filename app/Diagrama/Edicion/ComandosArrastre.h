#pragma once

#include "Diagrama/Edicion/EstadoEdicion.h"

#include <QHash>
#include <QPointF>

// Comandos del arrastre y del redimensionado: los marcos llevados desde los de partida, la suelta en un
// hueco, el paso a otra pantalla, un marco nuevo, la proporción de la pantalla y la selección de una
// pulsación. El imán y las consultas del lienzo van aparte (`imanMover`, `RejillaEdicion`).

// Hueco de un contenedor: el id del contenedor y el número global del hueco.
struct RefHueco
{
    QString contenedor;
    int hueco = 0;
    bool operator==(const RefHueco&) const = default;
};

namespace Edicion {

// Al menos esto de cada elemento arrastrado queda dentro de la pantalla en cada eje.
inline constexpr double margenDentro = 24.0;

struct APP_EXPORT ResultadoMovidos
{
    ResultadoEdicion edicion;
    // Cuántos elementos pasaron (con el contenido de los contenedores movidos).
    int movidos = 0;
};

// Cada elemento de `inicios` en su marco de partida más `desplazamiento`, a unidades enteras y sin salir
// de la pantalla más que `margenDentro`.
APP_EXPORT ResultadoEdicion desplazarMarcos(const EstadoEdicion& estado, const QHash<QString, Marco>& inicios,
                                            QPointF desplazamiento);
// Al soltar: uno solo sobre `objetivo` entra en ese hueco (y el que lo ocupaba toma su sitio anterior); si
// no, los que estaban en un contenedor que no se arrastra salen de él.
APP_EXPORT ResultadoEdicion soltarArrastrados(const EstadoEdicion& estado, const QSet<QString>& arrastrados,
                                              const std::optional<RefHueco>& objetivo);
// Los de `inicios` (con el contenido de sus contenedores), en sus marcos de partida, al final de `destino`
// con sus grupos; la selección queda vacía.
APP_EXPORT ResultadoMovidos moverAPantalla(const EstadoEdicion& estado, const QHash<QString, Marco>& inicios,
                                           const QString& destino);
APP_EXPORT ResultadoEdicion cambiarMarco(const EstadoEdicion& estado, const QString& id, const Marco& marco);
// El tamaño de pantalla para la proporción `ancho`:`alto`; nada si no es positiva o no cambia.
APP_EXPORT ResultadoEdicion cambiarProporcion(const EstadoEdicion& estado, double ancho, double alto);
// El elemento y los de su grupo, en orden de dibujo.
APP_EXPORT QStringList conSuGrupo(const PantallaDiagrama& pantalla, const QString& id);

} // namespace Edicion
