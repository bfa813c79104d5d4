#pragma once

// Lo que enseña una ventana contra un pintado nuevo del mismo estado: la comparación de dos imágenes que
// usan todos los recorridos, y la comprobación entera para los que abren una ventana de prueba propia (sin
// la aplicación).

#include <QImage>
#include <QRect>
#include <QString>

class QWidget;

namespace Fotogramas {

// Lo que necesita un recorrido con una ventana de prueba propia, como al arrancar la aplicación: bajo Xvfb,
// con las animaciones puestas, y las fuentes (los iconos incluidos) y el estilo instalados una vez por
// proceso. Falla la prueba si falta algo (úsese con ASSERT_NO_FATAL_FAILURE).
void prepararVentanaDePrueba();

// El puntero de verdad (el de Xvfb, que el main de las pruebas deja en la esquina de abajo a la derecha)
// está fuera de `ventana`: dentro, una ventana de otra prueba que se abre encima le quitaría el puntero a
// lo que el recorrido tiene debajo de sus sucesos.
void comprobarPunteroFuera(const QWidget* ventana);

struct Diferencia
{
    qint64 distintos = 0;
    QRect zona;
    // `a` velada, con lo distinto en rojo.
    QImage imagen;
};

// Distintos: algún canal se aparta más de 40 de 255.
Diferencia comparar(const QImage& a, const QImage& b);

// Los píxeles distintos que se toleran en una imagen de ese tamaño (el cursor de texto, el borde suavizado
// de algo a medio moverse).
qint64 tolerados(QSize tamano);

// <build>/recorridos/<suite>.<prueba>_ (la «/» de una prueba con parámetros, cambiada por «_»).
QString prefijo();

// Lo que enseña `ventana` (su memoria de pantalla) contra un pintado nuevo de sus widgets: falla la prueba si
// difieren más de lo tolerado y deja entonces las dos imágenes en <build>/recorridos/.
void comprobarVentana(QWidget* ventana, const QString& nombre);

// La pantalla de Xvfb (con los menús, que son ventanas propias) recortada a `ventana`, o entera sin ella, en
// <build>/recorridos/<prueba>_<nombre>.png.
void capturaVentana(const QWidget* ventana, const QString& nombre);

} // namespace Fotogramas
