#pragma once

#include "app_export.h"

#include <QAbstractButton>
#include <QWidget>

class Animacion;
class QGraphicsOpacityEffect;
class QLabel;

// Botón de paso del diálogo del valor: al pulsarlo encoge a 0.9 y toma el tinte y el borde rojos, en
// 110 ms de ida y de vuelta.
class APP_EXPORT BotonPasoValor final : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int lado = 44;
    static constexpr int duracionMs = 110;

    BotonPasoValor(QChar icono, QWidget* padre = nullptr);
    // 0 en reposo, 1 pulsado del todo.
    double presion() const;
    QSize sizeHint() const override { return {lado, lado}; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QChar _icono;
    Animacion* _presion;
};

// Tarjeta de una opción: selector redondo, etiqueta y la marca "ahora" de la opción actual. La elegida
// lleva borde, etiqueta y tinte rojos (180 ms) y un punto que crece en el selector (200 ms, rebasando).
class APP_EXPORT TarjetaOpcionValor final : public QAbstractButton
{
    Q_OBJECT
public:
    static constexpr int alto = 46;
    static constexpr int duracionMarcaMs = 180;
    static constexpr int duracionPuntoMs = 200;

    TarjetaOpcionValor(QString etiqueta, bool actual, double valor, QWidget* padre = nullptr);
    double valor() const { return _valor; }
    bool actual() const { return _actual; }
    bool elegida() const { return _elegida; }
    // Sin animar, al abrir el diálogo.
    void fijarElegida(bool elegida, bool animar = true);
    // Progreso de la marca (0..1) y escala del punto (puede pasar de 1 mientras crece).
    double marca() const;
    double punto() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QString _etiqueta;
    bool _actual;
    double _valor;
    bool _elegida = false;
    Animacion* _marca;
    Animacion* _punto;
};

// Contenido que entra y sale con un fundido de 220 ms, deslizándose desde el 15 % de su ancho a la
// izquierda (la flecha y la pastilla "Nuevo").
class APP_EXPORT EntradaDeslizada final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int duracionMs = 220;

    explicit EntradaDeslizada(QWidget* contenido, QWidget* padre = nullptr);
    // Entra (visible) o sale (se oculta al acabar).
    void mostrar(bool visible);
    bool mostrada() const { return _mostrada; }
    // Progreso de la entrada: 0 fuera, 1 dentro.
    double progreso() const;
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void colocar();

    QWidget* _contenido;
    QGraphicsOpacityEffect* _opacidad;
    Animacion* _entrada;
    bool _mostrada = false;
};

// Línea de mensaje que cambia de texto con un fundido cruzado de 180 ms: el viejo se va mientras el
// nuevo llega. Vacía, no ocupa sitio.
class APP_EXPORT MensajeFundido final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int duracionMs = 180;

    explicit MensajeFundido(QWidget* padre = nullptr);
    // Texto, color y fuente; sin cambio de texto no hay fundido.
    void fijar(const QString& texto, QRgb color, const QFont& fuente);
    QString texto() const;
    // Acaba el fundido en curso (al abrir el diálogo no hay fundido).
    void terminar();
    // Opacidad del texto saliente (0 cuando no queda ninguno).
    double opacidadSaliente() const;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    QLabel* _actual;
    QLabel* _saliente;
    QGraphicsOpacityEffect* _opacidadActual;
    QGraphicsOpacityEffect* _opacidadSaliente;
    Animacion* _fundido;
};
