#pragma once

// Los botones de la biblioteca de diagnósticos, de su editor de fichas y de su probador: de texto con
// icono, redondo de un icono e interruptor. Cada uno recibe su acción y avisa al pulsarse.

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QAbstractButton>

#include <functional>

namespace BibliotecaDiagnosticos {

// Botón de texto con icono delante, del color dado (el acento si no se da).
class APP_EXPORT BotonTexto final : public QAbstractButton
{
    Q_OBJECT
public:
    BotonTexto(IconoMaterial icono, QString texto, std::function<void()> alPulsar, QRgb color,
               QWidget* padre = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    IconoMaterial _icono;
    QRgb _color;
    bool _encima = false;
};

// Botón redondo de un icono, con su descripción emergente.
class APP_EXPORT BotonIcono final : public QAbstractButton
{
    Q_OBJECT
public:
    BotonIcono(IconoMaterial icono, QString descripcion, std::function<void()> alPulsar, QRgb color,
               QWidget* padre = nullptr);
    QSize sizeHint() const override { return {30, 30}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    IconoMaterial _icono;
    QRgb _color;
    bool _encima = false;
};

// Interruptor pequeño: pista y botón, rojo encendido.
class APP_EXPORT Interruptor final : public QAbstractButton
{
    Q_OBJECT
public:
    Interruptor(bool encendido, std::function<void(bool)> alCambiar, QWidget* padre = nullptr);
    QSize sizeHint() const override { return {38, 22}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
};

} // namespace BibliotecaDiagnosticos
