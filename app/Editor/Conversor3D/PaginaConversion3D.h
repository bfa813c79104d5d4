#pragma once

#include "Plataforma/Conversor3D/ConversorNativo3D.h"

#include <QJsonObject>
#include <QString>

// La página de la conversión en la vista web: un .3dm pasa a GLB con rhino3dm, un GLB se reagrupa en
// piezas al nivel elegido, y luego el resultado se simplifica y se comprime con glTF-Transform y
// meshoptimizer. Habla con su servidor (ServidorConversion3D) por rutas relativas a su dirección, que lleva
// la clave de la conversión: "entrada", "progreso", "log", "error" y "resultado"; sus bibliotecas salen del
// mismo servidor bajo "web/".
namespace PaginaConversion3D {

// `window.CONVERSOR`: tipo, ratio, error, las bases de rhino3dm y three.js (bajo `base` + "web/") y el nivel.
QJsonObject configuracion(const QString& base, Conversor3D::CalidadConversion calidad, bool es3dm, int nivel);
QString pagina(const QJsonObject& configuracion);

} // namespace PaginaConversion3D
