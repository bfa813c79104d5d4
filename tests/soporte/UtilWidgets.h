#pragma once

#include <QImage>
#include <QPoint>
#include <QString>
#include <QStringList>

class QFont;
class QWidget;

// Ayudas para pruebas de widgets en la plataforma offscreen.
namespace UtilWidgets {

// Muestra el widget con el tamaño dado y procesa los eventos hasta que está expuesto.
void mostrar(QWidget* widget, QSize tamano = {});
// Pinta el widget en una imagen (como lo vería el usuario).
QImage capturar(QWidget* widget);
// Guarda la captura en `ruta` (para mirarla a mano); devuelve si pudo.
bool guardarCaptura(QWidget* widget, const QString& ruta);
// Clic izquierdo en un punto del widget (el centro si no se da).
void clic(QWidget* widget, QPoint punto = QPoint(-1, -1));
// Teclea un texto o pulsa una tecla con modificadores.
void teclear(QWidget* widget, const QString& texto);
void tecla(QWidget* widget, int tecla, Qt::KeyboardModifiers modificadores = Qt::NoModifier);
// Procesa los eventos pendientes (y los que estos encadenan) y, con `ms`, sigue durante ese tiempo real
// (para animaciones de Qt que no usan el reloj).
void procesar(int ms = 0);
// Los textos bajo `raiz` (etiquetas, botones, campos) que no se escriben con la letra de `esperada` (la
// familia que encuentra para ella el sistema), como "objeto «texto»: familia"; los glifos de una fuente de
// iconos no cuentan.
QStringList conOtraLetra(QWidget* raiz, const QFont& esperada);

} // namespace UtilWidgets
