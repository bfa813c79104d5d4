#pragma once

// Los controles del selector de color: la rueda HSV con su pomo, las barras con etiqueta, las muestras
// y sus conjuntos, el chip "Sin color", la vista antes/ahora, el campo hexadecimal y los títulos de
// sección. Cada uno muestra lo que le dan y avisa de lo que hace el usuario; ninguno guarda el color.

#include "ColorHsv.h"

#include "app_export.h"

#include <QAbstractButton>
#include <QBrush>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QWidget>

#include <functional>
#include <optional>

class Animacion;

namespace ControlesColor {

// Pinta el pomo de `diametro` centrado en `centro`: el color con borde blanco de 3 y sombra.
APP_EXPORT void pintarPomo(QPainter& pintor, QPointF centro, double diametro, const QColor& color);
// Pinta una muestra cuadrada en `rect`: radio 0,28 × lado, borde del acento si está marcada, sombra si
// el puntero está encima, y su relleno recortado dentro.
APP_EXPORT void pintarCuadro(QPainter& pintor, const QRectF& rect, std::optional<QRgb> color, double marcado,
                             double encima);

// El color de un pomo, que pasa de uno a otro en 80 ms.
class ColorPomo
{
public:
    ColorPomo(QWidget* dueno);
    void fijar(QRgb color);
    QColor actual() const;

private:
    QRgb _antes = 0;
    QRgb _ahora = 0;
    bool _fijado = false;
    Animacion* _anim;
};

// La rueda: un cuadrado de `lado` con el pomo del color a alfa 1 en su tono y saturación. El pomo no se
// recorta: el widget deja medio pomo de margen alrededor del cuadrado.
class APP_EXPORT RuedaCromatica : public QWidget
{
    Q_OBJECT
public:
    RuedaCromatica(double lado, std::function<void(HsvA)> alCambiar, QWidget* padre = nullptr);
    void setHsv(const HsvA& hsv);
    HsvA hsv() const { return _hsv; }
    // Opacidad con que se pinta (sigue respondiendo igual).
    void setOpacidad(double opacidad);
    double opacidad() const { return _opacidad; }
    // Dónde empieza el cuadrado de la rueda dentro del widget.
    QPointF origen() const;
    double lado() const { return _lado; }
    // Veces que se ha horneado la imagen de la rueda (una por valor nuevo).
    int horneadas() const { return _horneadas; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;

private:
    void avisar(QPointF posicion);

    double _lado;
    std::function<void(HsvA)> _alCambiar;
    HsvA _hsv;
    ColorPomo _pomo;
    QPixmap _imagen;
    double _opacidad = 1;
    double _valorImagen = -1;
    double _escalaImagen = 0;
    int _horneadas = 0;
};

// El degradado de una barra para su rectángulo.
using GradienteBarra = std::function<QBrush(const QRectF&)>;

// La barra: 26 de alto, pista de 14 con el degradado (sobre el damero si se pide) y el pomo.
class APP_EXPORT BarraGradiente : public QWidget
{
    Q_OBJECT
public:
    BarraGradiente(GradienteBarra gradiente, bool damero, std::function<void(double)> alCambiar,
                   QWidget* padre = nullptr);
    void setValor(double valor, QRgb colorPomo);
    double valor() const { return _valor; }
    QSize sizeHint() const override { return {120, 26}; }
    QSize minimumSizeHint() const override { return {40, 26}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;

private:
    GradienteBarra _gradiente;
    bool _damero;
    std::function<void(double)> _alCambiar;
    double _valor = 0;
    ColorPomo _pomo;
};

// Una fila: etiqueta (72), barra y texto del valor (44, a la derecha).
class APP_EXPORT FilaBarra : public QWidget
{
    Q_OBJECT
public:
    FilaBarra(QString etiqueta, GradienteBarra gradiente, bool damero, std::function<void(double)> alCambiar,
              QWidget* padre = nullptr);
    void setValor(double valor, QString texto, QRgb colorPomo);
    BarraGradiente* barra() const { return _barra; }
    QString texto() const;

private:
    BarraGradiente* _barra;
    QLabel* _valor;
};

// Una muestra pulsable de 28: crece a 1,15 veces bajo el puntero (140 ms) con sombra; su marca entra y
// sale en 160 ms.
class APP_EXPORT MuestraPulsable : public QAbstractButton
{
    Q_OBJECT
public:
    MuestraPulsable(QRgb color, bool marcada, std::function<void(QRgb)> alPulsar, QWidget* padre = nullptr);
    QRgb color() const { return _color; }
    bool marcada() const { return _marcada; }
    void setMarcada(bool marcada);
    QSize sizeHint() const override;

    static constexpr int lado = 28;
    // Lo que el widget sobresale de la muestra por cada lado (crecer y la sombra).
    static constexpr int margen = 8;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    QRgb _color;
    bool _marcada;
    Animacion* _encima;
    Animacion* _marca;
};

// Un conjunto de muestras en filas que se parten, a 6 entre sí.
class APP_EXPORT Muestras : public QWidget
{
    Q_OBJECT
public:
    Muestras(QList<QRgb> colores, std::function<bool(QRgb)> marcada, std::function<void(QRgb)> alPulsar,
             QWidget* padre = nullptr);
    // Vuelve a preguntar qué muestras van marcadas (las muestras se quedan: el puntero sigue sobre la
    // suya).
    void refrescar();
    QList<MuestraPulsable*> muestras() const { return _muestras; }
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    void colocar();

    QList<QRgb> _colores;
    std::function<bool(QRgb)> _marcada;
    std::function<void(QRgb)> _alPulsar;
    QList<MuestraPulsable*> _muestras;
};

// El chip "Sin color".
class APP_EXPORT BotonSinColor : public QAbstractButton
{
    Q_OBJECT
public:
    BotonSinColor(std::function<void()> alPulsar, QWidget* padre = nullptr);
    void setActivo(bool activo);
    bool activo() const { return _activo; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    bool _activo = false;
    Animacion* _anim;
};

// Antes y ahora, lado a lado; el ahora entra fundido (120 ms) solo cuando cambia su ARGB.
class APP_EXPORT AntesAhora : public QWidget
{
    Q_OBJECT
public:
    AntesAhora(std::optional<QRgb> antes, QWidget* padre = nullptr);
    void setAhora(std::optional<QRgb> ahora);
    std::optional<QRgb> ahora() const { return _ahora; }
    // Fundidos empezados (uno por cada ARGB nuevo).
    int fundidos() const { return _fundidos; }
    bool fundiendo() const;
    QSize sizeHint() const override { return {84, 34}; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    std::optional<QRgb> _antes;
    std::optional<QRgb> _ahora;
    std::optional<QRgb> _saliente;
    bool _conAhora = false;
    int _fundidos = 0;
    Animacion* _fundido;
};

// El campo hexadecimal: solo dígitos hexadecimales, en mayúsculas, hasta 6. Con exactamente 6 avisa del
// número; Intro avisa aparte.
class APP_EXPORT CampoHex : public QWidget
{
    Q_OBJECT
public:
    CampoHex(std::function<void(quint32)> alNumero, std::function<void()> alIntro, QWidget* padre = nullptr);
    QLineEdit* linea() const { return _linea; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QLineEdit* _linea;
};

// Título de sección: 10,5, negrita, gris claro, 8 debajo.
class APP_EXPORT Seccion : public QLabel
{
    Q_OBJECT
public:
    explicit Seccion(QString titulo, QWidget* padre = nullptr);
};

} // namespace ControlesColor
