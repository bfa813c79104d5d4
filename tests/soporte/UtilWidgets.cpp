#include "UtilWidgets.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <QWidget>

namespace UtilWidgets {

void mostrar(QWidget* widget, QSize tamano)
{
    if (tamano.isValid())
        widget->resize(tamano);
    widget->show();
    (void)QTest::qWaitForWindowExposed(widget, 2000);
    QApplication::processEvents();
}

QImage capturar(QWidget* widget)
{
    QApplication::processEvents();
    return widget->grab().toImage();
}

bool guardarCaptura(QWidget* widget, const QString& ruta)
{
    return capturar(widget).save(ruta);
}

void clic(QWidget* widget, QPoint punto)
{
    if (punto.x() < 0)
        punto = widget->rect().center();
    QTest::mouseClick(widget, Qt::LeftButton, Qt::NoModifier, punto);
    QApplication::processEvents();
}

void teclear(QWidget* widget, const QString& texto)
{
    QTest::keyClicks(widget, texto);
    QApplication::processEvents();
}

void tecla(QWidget* widget, int tecla, Qt::KeyboardModifiers modificadores)
{
    QTest::keyClick(widget, static_cast<Qt::Key>(tecla), modificadores);
    QApplication::processEvents();
}

void procesar(int ms)
{
    QElapsedTimer t;
    t.start();
    // Cada vuelta sigue mientras queden eventos listos: un cambio de tamaño sube de capa en capa con un
    // evento nuevo por nivel, y en una máquina cargada diez milisegundos no bastan para que llegue arriba.
    do {
        QApplication::processEvents(QEventLoop::AllEvents, 200);
    } while (t.elapsed() < ms);
}

} // namespace UtilWidgets
