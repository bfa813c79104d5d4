#pragma once

#include "app_export.h"

#include <QColor>
#include <QList>
#include <QMargins>
#include <QPointer>
#include <QWidget>

#include <chrono>
#include <optional>

class Animacion;
class QScrollArea;
class QHBoxLayout;

namespace SelectorParametros {

class Flecha;

// Una fila horizontal de piezas que se desplaza de lado cuando no caben: arrastrándola con el ratón,
// con la rueda (el eje que más se mueva) y con dos botones de flecha que aparecen en los extremos
// mientras queda algo por ver hacia ese lado; esos bordes se desvanecen.
//
//   ╭──╮ ░░ [pieza] [pieza] [pieza] [pie ░░ ╭──╮
//   │ ‹│ ░░                              ░░ │› │   flechas de 26 a 2 px del extremo, centradas
//   ╰──╯ ░░ desvanecido de 28 px (≤ 30 %) ░░ ╰──╯
class APP_EXPORT FilaDesplazable : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds duracionIr{160};
    static constexpr std::chrono::milliseconds duracionPagina{320};
    static constexpr double anchoDesvanecido = 28;

    // `fondo`: el color sobre el que se dibuja la fila (el desvanecido funde las piezas en él).
    FilaDesplazable(QList<QWidget*> piezas, QMargins relleno, QColor fondo, QWidget* padre = nullptr);
    ~FilaDesplazable() override;

    QScrollArea* area() const { return _area; }
    Flecha* flechaIzquierda() const { return _izquierda; }
    Flecha* flechaDerecha() const { return _derecha; }
    double desplazamiento() const;
    double maximo() const;
    bool masIzquierda() const { return _masIzquierda; }
    bool masDerecha() const { return _masDerecha; }
    // Cuánto se desvanece cada borde ahora (0 nada, 1 del todo).
    double desvanecidoIzquierda() const;
    double desvanecidoDerecha() const;
    // El objetivo del desplazamiento en curso.
    std::optional<double> destino() const { return _destino; }

    // Desplaza hasta `x` (acotado) en `duracion`.
    void _irA(double x, std::chrono::milliseconds duracion = duracionIr);
    // Avanza o retrocede 0,7 del ancho visible.
    void _pagina(int direccion);
    // Una rueda: devuelve si la atendió (y la reclama).
    bool _rueda(QPoint delta);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void _alMedir();
    void _colocarFlechas();
    void _vigilar(QWidget* w);

    QScrollArea* _area;
    QWidget* _fila;
    QWidget* _velo = nullptr;
    QColor _fondo;
    Flecha* _izquierda;
    Flecha* _derecha;
    bool _masIzquierda = false;
    bool _masDerecha = false;
    Animacion* _animIzquierda;
    Animacion* _animDerecha;
    Animacion* _ir;
    double _desde = 0;
    double _hasta = 0;
    std::optional<double> _destino;
    // Arrastre con el ratón.
    std::optional<QPoint> _pulsado;
    double _desplazamientoAlPulsar = 0;
    bool _arrastrando = false;
};

// Un botón redondo de flecha de la fila.
class APP_EXPORT Flecha : public QWidget
{
    Q_OBJECT
public:
    static constexpr int lado = 26;
    Flecha(bool izquierda, QWidget* padre);
    void mostrar(bool visible);
    bool mostrada() const { return _mostrada; }
    bool encima() const { return _encima; }
    double opacidad() const;

signals:
    void pulsada();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;

private:
    bool _izquierda;
    bool _mostrada = false;
    bool _encima = false;
    Animacion* _aparecer;
    Animacion* _escala;
    Animacion* _borde;
};

} // namespace SelectorParametros
