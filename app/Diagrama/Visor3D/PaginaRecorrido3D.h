#pragma once

#include "Diagrama/Documento/EntradaRecorrido.h"
#include "Diagrama/Documento/VistaCamara.h"

#include <QRectF>
#include <QString>

#include <optional>

// La página del recorrido a pie: un documento con un módulo sobre three.js, three-mesh-bvh y rhino3dm
// que carga un glTF/GLB o un 3DM y deja andar por él a la altura de los ojos (choques, gravedad y
// escalones) o volar atravesando paredes, con vuelos de entrada y salida desde la vista orbital, paradas,
// visita guiada y puntos de valor. Habla con la aplicación por mensajes JSON y funciones globales.
// `marco` es el rectángulo de la vista orbital en fracciones de la página (izquierda, arriba, ancho, alto).
QString paginaRecorrido3D(bool colocar, const std::optional<VistaCamara>& desde, bool elegirPieza,
                          const std::optional<EntradaRecorrido>& entrada, const std::optional<QRectF>& marco,
                          bool minimapa, bool sombreado, const QString& url);
