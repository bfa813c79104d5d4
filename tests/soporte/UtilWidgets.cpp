/*
 * Drives widgets from a test and reads back what they show. The input helpers send a synthetic
 * event and then run the event loop, so its queued effects have landed before the next check.
 * Saving a capture goes through taking one, which also looks for cut texts, so either can fail the
 * running test. No state is kept between calls.
 */
#include "UtilWidgets.h"

#include "TextosCortados.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>
#include <QTextEdit>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace UtilWidgets {

void mostrar(QWidget* widget, QSize tamano)
{
    // The default QSize() is -1 x -1, hence invalid, and leaves the widget its own size.
    if (tamano.isValid())
        widget->resize(tamano);
    widget->show();
    (void)QTest::qWaitForWindowExposed(widget, 2000);
    QApplication::processEvents();
}

QImage capturar(QWidget* widget)
{
    // Pending resizes and layouts land first, so the text check and the image see the same
    // geometry.
    QApplication::processEvents();
    // Lo que se mira se mira también entero: ningún texto cortado.
    TextosCortados::comprobar(widget, u"captura"_s);
    return widget->grab().toImage();
}

bool guardarCaptura(QWidget* widget, const QString& ruta)
{
    return capturar(widget).save(ruta);
}

void clic(QWidget* widget, QPoint punto)
{
    // Only x decides: any negative x means the centre, (99, 49) in a 200 x 100 widget.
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
        // With ms = 0 this runs exactly once; the 200 ms cap applies per pass, so procesar(10) can
        // overrun its time.
        QApplication::processEvents(QEventLoop::AllEvents, 200);
    } while (t.elapsed() < ms);
}

QStringList conOtraLetra(QWidget* raiz, const QFont& esperada)
{
    const QString familia = QFontInfo(esperada).family();
    QStringList r;
    QList<QWidget*> widgets = raiz->findChildren<QWidget*>();
    // findChildren() returns descendants only, so the root is added by hand.
    widgets.prepend(raiz);
    for (QWidget* w : std::as_const(widgets)) {
        QString texto;
        if (auto* l = qobject_cast<QLabel*>(w))
            texto = l->text();
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            texto = b->text();
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            texto = e->text().isEmpty() ? e->placeholderText() : e->text();
        else if (qobject_cast<QPlainTextEdit*>(w) || qobject_cast<QTextEdit*>(w))
            texto = u"(área de texto)"_s;
        // Other widget types leave the text empty and drop out here too.
        if (texto.trimmed().isEmpty())
            continue;
        const QString suya = QFontInfo(w->font()).family();
        if (suya == familia || suya.startsWith(u"Material Icons"_s))
            continue;
        r << w->objectName() + u" «"_s + texto.left(40) + u"»: "_s + suya;
    }
    return r;
}

} // namespace UtilWidgets
