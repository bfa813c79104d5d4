#pragma once

#include "app_export.h"

#include "TipoIcono.h"

#include <QColor>
#include <QWidget>

#include <optional>

class Animacion;

// Icono animado de un parámetro: un cuadrado de `tamano` px que repite el bucle de su tipo sin fin. Un
// relé con estado conocido (`encendido`) deja el bucle y muestra un interruptor que se desliza entre
// apagado y encendido (420 ms, ease-in-out cúbica); con `fase` el icono se queda quieto en esa fase.
// Con las animaciones del sistema desactivadas, todo queda quieto (en 0,4 si no hay fase) y el
// interruptor salta. El bucle corre solo mientras el icono está a la vista.
class APP_EXPORT IconoParametroAnimado : public QWidget
{
    Q_OBJECT
public:
    static constexpr std::chrono::milliseconds duracionInterruptor{420};
    // Fase en que se queda sin `fase` con las animaciones desactivadas.
    static constexpr double faseQuieta = 0.4;

    IconoParametroAnimado(TipoIcono tipo, double tamano, const QColor& color,
                          std::optional<bool> encendido = std::nullopt,
                          std::optional<double> fase = std::nullopt, QWidget* padre = nullptr);
    ~IconoParametroAnimado() override;

    TipoIcono tipo() const { return _tipo; }
    double tamano() const { return _tamano; }
    const QColor& color() const { return _color; }
    std::optional<bool> encendido() const { return _encendido; }
    std::optional<double> fase() const { return _fase; }

    void setTipo(TipoIcono tipo);
    void setTamano(double tamano);
    void setColor(const QColor& color);
    void setEncendido(std::optional<bool> encendido);
    void setFase(std::optional<double> fase);

    // El relé con estado muestra el interruptor en lugar del bucle.
    bool muestraEstado() const { return _tipo == TipoIcono::rele && _encendido.has_value(); }
    // Valor del bucle (0..1), del interruptor (0 apagado, 1 encendido) y la fase que recibe el dibujo.
    double valorBucle() const;
    double valorInterruptor() const;
    double faseDibujo() const;
    bool bucleEnMarcha() const;

    // Fase inicial del bucle: (índice del tipo × 0,137 + h / 97) módulo 1, h un entero propio de cada
    // icono entre 0 y 96.
    static double desfaseInicial(TipoIcono tipo, int h);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    void _leerDependencias();
    void _sincronizarBucle();
    void _crearInterruptor(bool encendido);
    void _moverInterruptor(bool encendido);

    TipoIcono _tipo;
    double _tamano;
    QColor _color;
    std::optional<bool> _encendido;
    std::optional<double> _fase;

    Animacion* _ctrl = nullptr;
    // El interruptor va de `_desdeInterruptor` a `_haciaInterruptor` con el progreso de `_interruptor`.
    Animacion* _interruptor = nullptr;
    double _desdeInterruptor = 0;
    double _haciaInterruptor = 0;
    bool _animacionesDesactivadas = false;
};
