#pragma once

#include "Plataforma/Conversor3D/ConversorNativo3D.h"

#include <QByteArray>
#include <QList>
#include <QSet>
#include <QString>

#include <optional>

// Lo que el diálogo de conversión y el flujo de importación de modelos 3D deciden sin widgets: los pasos que
// se muestran y su estado, las capas de Rhino que se ofrecen y cuáles quedan fuera, los tamaños escritos, y
// los límites y nombres del archivo elegido.
namespace ModeloConversion {

enum class EstadoPaso
{
    pendiente,
    enCurso,
    hecho
};

// "1 KB", "1,0 MB", "15 MB".
QString formatearTamano(qint64 bytes);

// Los pasos de una conversión en orden: leyendo; agrupando en un GLB con nivel (1 o más); interpretando y
// exportando en un .3dm; comprimiendo. `enviando` nunca es un paso.
QList<Conversor3D::FaseConversion> fasesConversion(bool es3dm, int nivel);
// El estado de cada paso con la última fase avisada (ninguna: el primero en curso) o con el resultado ya
// listo (todos hechos). Una fase que no es un paso (`enviando`) cuenta como ninguna.
QList<EstadoPaso> estadosPasos(const QList<Conversor3D::FaseConversion>& pasos,
                               std::optional<Conversor3D::FaseConversion> ultima, bool conResultado);

// Los objetos de una capa: los suyos y los de todas las que contiene.
int objetosCapa(const QList<Conversor3D::CapaRhino>& capas, int posicion);
// Las posiciones (en la lista) de las capas que se muestran: las que tienen objetos, en su orden.
QList<int> capasMostradas(const QList<Conversor3D::CapaRhino>& capas);
// "CAPAS · 3 DE 5": las mostradas que no quedan fuera, de las mostradas.
QString cabeceraCapas(const QList<Conversor3D::CapaRhino>& capas, const QSet<int>& fuera);
// Las capas que quedan fuera tras pulsar la de `posicion`: ella y su rama entera (las que empiezan por su
// nombre y "::") salen si estaba dentro y vuelven si estaba fuera. Los conjuntos llevan el `indice` de cada
// capa.
QSet<int> alternarCapa(const QList<Conversor3D::CapaRhino>& capas, const QSet<int>& fuera, int posicion);
// Si se puede empezar: no, cuando hay capas y todas quedan fuera (también las que no se muestran).
bool puedeEmpezar(const std::optional<QList<Conversor3D::CapaRhino>>& capas, const QSet<int>& fuera);

// El flujo de importación.
inline constexpr qint64 limiteModelo = 52428800;
// La extensión tras el último ".", en minúsculas.
QString extensionModelo(const QString& nombre);
// El nombre hasta su último "." si ese punto no es el primer carácter; si no, el nombre entero.
QString nombreBaseModelo(const QString& nombre);
// El error de un GLB convertido que pasa del límite, si pasa.
std::optional<Conversor3D::ErrorConversion> errorTamanoConvertido(qint64 bytes);
// Un glTF en JSON se sube solo: si sus `buffers` o `images` apuntan a otro archivo (una dirección que no es
// "data:"), no cargaría. Da el error que pide un .glb, o nada si se basta solo (o no se entiende como
// JSON: entonces se sube tal cual, como antes).
std::optional<Conversor3D::ErrorConversion> errorGltfNoAutonomo(const QByteArray& gltf);

} // namespace ModeloConversion
