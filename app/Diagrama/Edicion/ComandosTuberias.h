#pragma once

#include "Diagrama/Edicion/EstadoEdicion.h"

#include "Diagrama/Documento/AnclajeTuberia.h"

#include <QPointF>

class ElementoTuberia;

// Comandos sobre tuberías y flechas de línea: una nueva entre dos elementos o por sus puntos, anclar y
// soltar un extremo, mover, quitar y añadir puntos y el paso de una forma de flecha a flecha de línea.
namespace Edicion {

using CambioTuberia =
    std::function<std::shared_ptr<const ElementoTuberia>(const std::shared_ptr<const ElementoTuberia>&)>;

// Una tubería (o flecha de línea) nueva con el estilo de las nuevas; sin id, uno nuevo.
APP_EXPORT std::shared_ptr<const ElementoTuberia>
tuberiaNuevaEntre(const QString& id, const QList<QPointF>& puntos,
                  const std::optional<AnclajeTuberia>& inicio, const std::optional<AnclajeTuberia>& fin,
                  bool flecha);
// Ni tuberías ni desconocidos.
APP_EXPORT bool unible(const ElementoDiagrama& elemento);
// Dentro de la pantalla actual y a unidades enteras.
APP_EXPORT QPointF redondearEnPantalla(const EstadoEdicion& estado, QPointF punto);

// Una tubería nueva (bajo la capa de las tuberías; una flecha, encima de todo), seleccionada.
APP_EXPORT ResultadoEdicion anadirTuberia(const EstadoEdicion& estado, const QList<QPointF>& puntos,
                                          const std::optional<AnclajeTuberia>& inicio,
                                          const std::optional<AnclajeTuberia>& fin, bool flecha);
// Une los dos primeros unibles seleccionados, de un lado al lado de enfrente (a sus bocas si las tienen);
// una flecha no se ancla a una imagen.
APP_EXPORT ResultadoEdicion unirSeleccionados(const EstadoEdicion& estado, bool flecha);
APP_EXPORT ResultadoEdicion cambiarTuberia(const EstadoEdicion& estado, const QString& id,
                                           const CambioTuberia& cambio);
// `inicio`: el extremo del principio (si no, el del final); sin `anclaje`, lo suelta.
APP_EXPORT ResultadoEdicion anclarTuberia(const EstadoEdicion& estado, const QString& id, bool inicio,
                                          const std::optional<AnclajeTuberia>& anclaje);
// Redondeado dentro de la pantalla.
APP_EXPORT ResultadoEdicion moverPuntoTuberia(const EstadoEdicion& estado, const QString& id, int indice,
                                              QPointF punto);
// Solo puntos interiores.
APP_EXPORT ResultadoEdicion quitarPuntoTuberia(const EstadoEdicion& estado, const QString& id, int indice);
// Detrás de `indice`, sin redondear.
APP_EXPORT ResultadoEdicion anadirPuntoTuberia(const EstadoEdicion& estado, const QString& id, int indice,
                                               QPointF punto);
// Una forma de flecha pasa a flecha de línea con el mismo id, su largo y su giro.
APP_EXPORT ResultadoEdicion convertirEnFlechaDeLinea(const EstadoEdicion& estado, const QString& id);

} // namespace Edicion
