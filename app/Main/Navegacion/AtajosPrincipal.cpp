/*
 * Creates the main screen's shortcuts and turns them into bus requests or navegar() signals.
 * poner() deletes the previous set before building the new one, because two shortcuts with the
 * same keys would be ambiguous and neither would fire activated().
 */
#include "AtajosPrincipal.h"

#include "Kit/Marco/AtajosBus.h"

#include <QShortcut>
#include <QWidget>

#include <functional>

AtajosPrincipal::AtajosPrincipal(QWidget* pantalla) : QObject(pantalla), _pantalla(pantalla) {}

void AtajosPrincipal::poner(int pestanas)
{
    for (QShortcut* a : _atajos)
        delete a;
    _atajos.clear();
    auto atajo = [this](QKeySequence teclas, std::function<void()> accion) {
        auto* s = new QShortcut(teclas, _pantalla);
        s->setContext(Qt::WidgetWithChildrenShortcut);
        s->setAutoRepeat(true);
        connect(s, &QShortcut::activated, this, std::move(accion));
        _atajos.push_back(s);
    };
    atajo(QKeySequence(Qt::CTRL | Qt::Key_F), [] { AtajosBus::pedirBuscar(); });
    atajo(QKeySequence(Qt::Key_F5), [] { AtajosBus::pedirRefrescar(); });
    atajo(QKeySequence(Qt::CTRL | Qt::Key_R), [] { AtajosBus::pedirRefrescar(); });
    // With 3 tabs, Ctrl+1 to Ctrl+3 emit indices 0 to 2; with 12, only the first 8 get a shortcut.
    const int teclas = qMin(8, pestanas);
    for (int i = 0; i < teclas; ++i)
        atajo(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_1 + i)), [this, i] { emit navegar(i); });
}
