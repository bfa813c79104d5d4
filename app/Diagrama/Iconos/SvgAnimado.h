#pragma once

#include "app_export.h"

#include "VarianteIcono.h"

#include <QHash>
#include <QRgb>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

class Elemento3D;
class ReferenciaParametro;

// Documento SVG que se mueve solo (animaciones CSS muestreadas de las mismas fórmulas que el icono vivo)
// de una variante: lo incrustan la exportación a SVG y los puntos de los modelos 3D. `tinte` sustituye
// todos los colores (no las opacidades); `prefijo` va delante de cada id del documento.
APP_EXPORT QString svgAnimado(const VarianteIcono& variante, std::optional<QRgb> tinte,
                              const QString& prefijo);

// Icono de un punto de un modelo 3D: la clave (icono "/" variante [ "/" color ARGB en decimal ]) y su SVG.
using IconoSvgPunto = std::pair<QString, QString>;

// Los iconos de los puntos de un elemento 3D, por id del punto, con el valor vivo de cada uno.
APP_EXPORT QHash<QString, IconoSvgPunto>
iconosPuntos3D(const Elemento3D& elemento,
               const std::function<std::optional<double>(const ReferenciaParametro&)>& valor);
