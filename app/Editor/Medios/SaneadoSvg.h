#pragma once

#include "app_export.h"

#include <QByteArray>

#include <optional>

// Reescribe un dibujo SVG por una lista blanca antes de guardarlo en un cubo público, donde quien abra su URL
// lo ve como "image/svg+xml": sin DTD ni entidades, sin comentarios ni instrucciones de proceso, sin `script`
// ni `foreignObject` ni elementos de otros espacios de nombres, sin atributos de evento ni animaciones de
// enlaces, y sin referencias que no sean fragmentos locales ("#id") o URL "data:image/" (tampoco dentro de
// `style`). Conserva ids, clases y atributos de presentación, que usan los vínculos de partes y los iconos
// animados. Nada si no se puede leer como XML, si declara entidades o si su raíz no es `svg`. Una segunda
// pasada no cambia lo ya saneado. Solo usa QtCore: vale en un hilo de trabajo.
APP_EXPORT std::optional<QByteArray> sanearSvg(const QByteArray& svg);
