#pragma once

#include "app_export.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractScrollArea;
class QWidget;

// Tirar para refrescar con la rueda sobre una vista desplazable: hacia arriba estando arriba del todo
// acumula lo tirado (un cuarto del giro) y lo enseña con un indicador en `anfitrion` (disco blanco con
// un arco rojo de trazo 2,5 que crece), centrado y bajando desde `arriba()`; al pasar de 80 px llama a
// `alRefrescar`. Parado 400 ms, o bajando, se suelta.
class APP_EXPORT TironRefrescar : public QObject
{
    Q_OBJECT
public:
    static constexpr double umbral = 80;
    static constexpr int esperaSoltarMs = 400;

    TironRefrescar(QAbstractScrollArea* vista, QWidget* anfitrion, std::function<int()> arriba,
                   std::function<void()> alRefrescar);
    ~TironRefrescar() override;

    // Cuánto se lleva tirado (px).
    double tiron() const { return _tiron; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void soltar();
    void colocar();

    QAbstractScrollArea* _vista;
    QPointer<QWidget> _indicador;
    std::function<int()> _arriba;
    std::function<void()> _alRefrescar;
    double _tiron = 0;
    quint64 _fin = 0;
};
