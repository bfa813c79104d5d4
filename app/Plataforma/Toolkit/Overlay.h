#pragma once

#include "app_export.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QSize>

class Navegador;
class QWidget;

// Capa de entradas por encima de las rutas de un navegador (mensajes cortos, listas flotantes...).
// Cada entrada va encima de lo que ya hubiera, rutas incluidas; una ruta que se abra después queda
// encima de ella. Las entradas son hijas del navegador y mueren con él.
class APP_EXPORT Overlay : public QObject
{
    Q_OBJECT
public:
    enum class Ajuste
    {
        Llenar, // ocupa todo el navegador y lo sigue al cambiar de tamaño
        Libre,  // su dueño la coloca (p. ej. al recibir `tamanoCambiado`)
    };

    // Inserta `entrada` arriba del todo y la muestra.
    void insertar(QWidget* entrada, Ajuste ajuste = Ajuste::Llenar);
    // Quita la entrada y la destruye (más tarde, en el bucle de eventos).
    void quitar(QWidget* entrada);
    QList<QWidget*> entradas() const;
    QSize tamano() const;
    Navegador* navegador() const;

    // El overlay del navegador más cercano por encima de `widget`, o nullptr.
    static Overlay* de(const QWidget* widget);

signals:
    void tamanoCambiado(QSize tamano);

private:
    friend class Navegador;
    explicit Overlay(Navegador* navegador);
    void ajustar();

    struct Entrada
    {
        QPointer<QWidget> widget;
        Ajuste ajuste;
    };
    Navegador* _navegador;
    QList<Entrada> _entradas;
};
