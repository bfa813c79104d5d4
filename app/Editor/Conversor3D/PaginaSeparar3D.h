#pragma once

#include <QString>

// La página de la separación de un GLB en modelos: corta cada malla en piezas de triángulos conectados,
// manda sus cajas, hace las miniaturas de cada isla y exporta cada grupo elegido como GLB comprimido con
// glTF-Transform y meshoptimizer. Habla con su servidor (ServidorSeparar3D) por rutas relativas a su
// dirección, que lleva la clave; sus bibliotecas salen del mismo servidor bajo "web/".
namespace PaginaSeparar3D {

// La página para la dirección base de la separación ("http://127.0.0.1:<puerto>/<clave>/").
QString pagina(const QString& base);

} // namespace PaginaSeparar3D
