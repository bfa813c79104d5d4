#pragma once

#include "app_export.h"

#include <QAbstractScrollArea>
#include <QStringList>

#include <chrono>

class Animacion;

// Rueda de nombres: el elemento del centro es el elegido. Se arrastra con el puntero o se gira con la rueda
// del ratón (un paso, un elemento) y siempre acaba encajada en un elemento; el del centro se ve mayor y en
// el color de acento, sobre una banda.
//
//   ┌────────────────────────────┐
//   │        Garantías           │  gris
//   │ ▒▒▒▒ Asistencia técnica ▒▒ │  banda, acento, ×1,12
//   │        Puesta en marcha    │  gris
//   └────────────────────────────┘  120 de alto, elementos de 42
class APP_EXPORT SelectorRueda : public QAbstractScrollArea
{
    Q_OBJECT
public:
    static constexpr int altoElemento = 42;
    static constexpr int altoRueda = 120;
    static constexpr double aumentoCentro = 1.12;

    explicit SelectorRueda(QWidget* padre = nullptr);

    void setElementos(QStringList elementos);
    const QStringList& elementos() const { return _elementos; }
    // El elemento que está en el centro (el más cercano mientras se mueve).
    int actual() const;
    // Desplazamiento en píxeles desde el primer elemento centrado.
    double desplazamiento() const { return _desplazamiento; }
    bool encajada() const;
    // Lleva la rueda al elemento sin animar, o animando `duracion` con la curva de salida cúbica.
    void irA(int indice);
    void animarA(int indice, std::chrono::milliseconds duracion);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    // El elemento del centro cambió (en cuanto cambia, también mientras se arrastra o anima).
    void elegido(int indice);

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void wheelEvent(QWheelEvent* evento) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    void setDesplazamiento(double desplazamiento);
    void encajar();
    double limitar(double desplazamiento) const;

    QStringList _elementos;
    double _desplazamiento = 0;
    int _ultimoElegido = 0;
    bool _arrastrando = false;
    double _yPulsado = 0;
    double _desplazamientoPulsado = 0;
    double _desde = 0;
    double _hasta = 0;
    int _destinoRueda = 0;
    int _restoRueda = 0;
    Animacion* _animacion;
};
