#pragma once

#include "app_export.h"

#include <QProxyStyle>

// Estilo de la aplicación sobre Fusion: pinta con los tokens del shell los controles de Qt que llegan
// sin pintura propia (botones sin hoja de estilo que los dibuje, casillas, botones de opción, barras
// de desplazamiento, los botones de desplazar de una barra de pestañas, los botones de herramienta
// que se realzan al pasar). Lo que un widget pinta él mismo o su hoja de estilo define no pasa por
// aquí y se ve igual que antes.
//
//   barra de desplazamiento (sin flechas)      casilla            botón sin estilo
//   ┃  ▐▌   asa de 4, de 8 bajo el puntero      ┌──┐ ┏━━┓          ╭──────────╮
//   ┃  ▐▌                                      └──┘ ┃✓ ┃ (marca)  │  Texto   │ borde fino,
//   ┃                                               ┗━━┛          ╰──────────╯ velo al pasar
class APP_EXPORT EstiloShell : public QProxyStyle
{
    Q_OBJECT

public:
    EstiloShell();

    // Lo pone como estilo de la aplicación (una vez; la aplicación se queda con él).
    static void instalar();

    // El primario del tema de la aplicación (el resaltado de la paleta) es el rojo de la marca.
    void polish(QPalette& paleta) override;
    void polish(QWidget* widget) override;
    void unpolish(QWidget* widget) override;
    using QProxyStyle::polish;
    using QProxyStyle::unpolish;

    int pixelMetric(PixelMetric metrica, const QStyleOption* opcion = nullptr,
                    const QWidget* widget = nullptr) const override;
    QRect subControlRect(ComplexControl control, const QStyleOptionComplex* opcion, SubControl sub,
                         const QWidget* widget = nullptr) const override;
    void drawComplexControl(ComplexControl control, const QStyleOptionComplex* opcion, QPainter* pintor,
                            const QWidget* widget = nullptr) const override;
    void drawControl(ControlElement elemento, const QStyleOption* opcion, QPainter* pintor,
                     const QWidget* widget = nullptr) const override;
    void drawPrimitive(PrimitiveElement elemento, const QStyleOption* opcion, QPainter* pintor,
                       const QWidget* widget = nullptr) const override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
};
