/*
 * Stacks widgets over a navigator's routes by making them its children and raising each one as it
 * is inserted. The list holds weak pointers, so an entry destroyed elsewhere reads as null:
 * `entradas` skips it, and `ajustar` purges it before resizing the filling entries and announcing
 * the new size.
 */
#include "Overlay.h"

#include "Navegador.h"

#include <QWidget>

Overlay::Overlay(Navegador* navegador) : QObject(navegador), _navegador(navegador) {}

void Overlay::insertar(QWidget* entrada, Ajuste ajuste)
{
    if (!entrada)
        return;
    entrada->setParent(_navegador);
    if (ajuste == Ajuste::Llenar)
        entrada->setGeometry(_navegador->rect());
    _entradas.append({entrada, ajuste});
    entrada->show();
    entrada->raise();
}

void Overlay::quitar(QWidget* entrada)
{
    // The entry leaves the list before its deferred deletion, so `entradas` stops reporting it at
    // once.
    for (qsizetype i = 0; i < _entradas.size(); ++i) {
        if (_entradas[i].widget == entrada) {
            _entradas.removeAt(i);
            break;
        }
    }
    if (entrada) {
        entrada->hide();
        entrada->deleteLater();
    }
}

QList<QWidget*> Overlay::entradas() const
{
    QList<QWidget*> lista;
    for (const auto& e : _entradas) {
        if (e.widget)
            lista.append(e.widget);
    }
    return lista;
}

QSize Overlay::tamano() const
{
    return _navegador->size();
}

Navegador* Overlay::navegador() const
{
    return _navegador;
}

Overlay* Overlay::de(const QWidget* widget)
{
    auto* navegador = Navegador::de(widget);
    return navegador ? navegador->overlay() : nullptr;
}

void Overlay::ajustar()
{
    // Purging first lets the loop below dereference each widget without a null check.
    _entradas.removeIf([](const Entrada& e) { return e.widget.isNull(); });
    for (const auto& e : _entradas) {
        if (e.ajuste == Ajuste::Llenar)
            e.widget->setGeometry(_navegador->rect());
    }
    emit tamanoCambiado(_navegador->size());
}
