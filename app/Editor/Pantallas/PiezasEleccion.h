#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QAbstractButton>
#include <QColor>
#include <QWidget>

#include <optional>

class Animacion;
class QLineEdit;
class QScrollArea;
class TickerFotogramas;

// Piezas de las listas de los selectores de diagrama y de equipo.

// Una fila que se pulsa: icono, título y subtítulo (o un punto de color y su texto), con el borde y el
// fondo del acento bajo el puntero (140 ms). Puede entrar fundiéndose y subiendo desde 6 px más abajo.
//
//   ╭──────────────────────────────────────╮  radio 12, borde 1
//   │ ▣  Título (13,5, 600)              › │  icono de 20; el cheurón, solo encima (si lo lleva)
//   │    Subtítulo / ● Conectado (12)      │
//   ╰──────────────────────────────────────╯
class APP_EXPORT FilaEleccion : public QAbstractButton
{
    Q_OBJECT
public:
    struct Opciones
    {
        IconoMaterial icono;
        QString titulo;
        QString subtitulo;
        // Un punto de 7 px delante del subtítulo (estado del equipo).
        std::optional<QColor> punto;
        // El icono en el acento siempre (si no, gris y en el acento encima).
        bool iconoAcento = false;
        bool cheuron = false;
    };

    explicit FilaEleccion(Opciones opciones, QWidget* padre = nullptr);

    const Opciones& opciones() const { return _opciones; }
    // Entra con un fundido y un deslizamiento de `duracion` (curva de salida cúbica).
    void aparecer(std::chrono::milliseconds duracion);
    double aparicion() const;
    double encima() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    Opciones _opciones;
    Animacion* _encima;
    Animacion* _aparicion;
};

// Indicador de espera en el acento, con el tiempo del reloj del proyecto.
class APP_EXPORT GiradorEleccion : public QWidget
{
    Q_OBJECT
public:
    explicit GiradorEleccion(QWidget* padre = nullptr);
    QSize sizeHint() const override { return {36, 36}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    TickerFotogramas* _ticker;
    qint64 _ms = 0;
};

// Pone `contenido` en el área sin los fondos grises que el área da a su vista y a su widget: se ve el
// blanco de la tarjeta del diálogo.
APP_EXPORT void ponerEnArea(QScrollArea* area, QWidget* contenido);

// El campo de búsqueda de un selector, ya decorado (etiqueta y lupa); `campo` es el QLineEdit. Toma el
// foco en cuanto el diálogo está en la ventana.
APP_EXPORT QWidget* campoBusquedaEleccion(const QString& etiqueta, QLineEdit** campo);
