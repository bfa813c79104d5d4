#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>

// Los modelos de prueba del conversor (fixtures.cjs, con rhino3dm y glTF-Transform del conversor instalado) y
// la lectura de un GLB con glTF-Transform (leer_glb.cjs).
namespace ModelosConversor {

// La carpeta del conversor instalado en el build.
QString carpetaConversor();
// Genera los modelos una vez por versión de los guiones y del fichero de bloqueo y da su carpeta (vacía si
// no se pudieron generar).
QString preparar();
// Lo que glTF-Transform ve en un GLB: {"draco", "triangulos", "mallas", "nodos"}; vacío si no lo abre.
QJsonObject leerGlb(const QByteArray& glb);

} // namespace ModelosConversor
