#pragma once

#include <QImage>
#include <QSize>

#include <functional>

// Fotogramas de prueba para el grabador: una escena de 1920x1080 con muchas formas y textos que
// cambian en cada fotograma, pintada con QPainter en un QImage RGBA8888. Es el gancho donde irá la
// pantalla sembrada del renderizador de diagramas: quien grabe toma una `FuenteFotogramas`.
namespace EscenaSintetica {

using FuenteFotogramas = std::function<QImage(int indice)>;

QImage fotograma(int indice, QSize tamano = QSize(1920, 1080));

// La fuente por defecto de las pruebas y del banco.
FuenteFotogramas fuente(QSize tamano = QSize(1920, 1080));

} // namespace EscenaSintetica
