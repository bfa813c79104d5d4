#pragma once

#include "app_export.h"

#include <QWidget>

#include <functional>

class Animacion;
class Caja;

// La columna izquierda de la página del editor: sus dos pestañas con el interruptor que las cambia, y su
// ancho, guardado en las preferencias, con el tirador que lo cambia.

namespace EditorPagina {

// Las dos pestañas de la columna izquierda, en su orden.
enum class Pestana
{
    pantallas,
    plantillas,
};
APP_EXPORT QString etiquetaPestana(Pestana pestana);

// El ancho de la columna izquierda: 220 de siempre, entre 200 y 460, guardado en la caja
// "diagrama_editor_preferencias" bajo "anchoIzquierda".
inline constexpr double anchoPorDefecto = 220;
inline constexpr double anchoMinimo = 200;
inline constexpr double anchoMaximo = 460;
APP_EXPORT double limitarAncho(double ancho);
// La caja de las preferencias del editor (la abre si aún no lo está); nula con `error` si no se pudo.
APP_EXPORT Caja* preferencias(QString* error = nullptr);
APP_EXPORT extern const QString nombreCajaPreferencias;
APP_EXPORT extern const QString claveAnchoIzquierda;

// El interruptor de pestañas: una pista con dos mitades; el pulgar blanco cubre la elegida y se desliza a la
// otra en 220 ms (salida cúbica); el color de las etiquetas cambia en 200 ms.
class APP_EXPORT PestanasIzquierda : public QWidget
{
    Q_OBJECT
public:
    static constexpr int alto = 36;

    explicit PestanasIzquierda(QWidget* padre = nullptr);
    void fijar(Pestana pestana);
    Pestana actual() const { return _actual; }
    // Dónde está el pulgar: 0 en la primera mitad, 1 en la segunda.
    double posicionPulgar() const;
    QRect mitad(Pestana pestana) const;
    std::function<void(Pestana)> alElegir;

    QSize sizeHint() const override { return {200, alto}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;

private:
    Pestana _actual = Pestana::pantallas;
    Animacion* _pulgar;
    Animacion* _color;
};

// El tirador del ancho de la columna izquierda: una franja de 6 px con el cursor de cambiar el ancho y una
// barra en medio de 3 px mientras el puntero está encima o se arrastra (150 ms), del acento al 90 %
// arrastrando y al 50 % si no.
class APP_EXPORT TiradorAncho : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ancho = 6;
    static const QString textoAyuda;

    explicit TiradorAncho(QWidget* padre = nullptr);
    bool encima() const { return _encima; }
    bool arrastrando() const { return _arrastrando; }
    double anchoBarra() const;

    std::function<void(double dx)> alArrastrar;
    std::function<void()> alTerminar;
    std::function<void()> alDobleClic;

    QSize sizeHint() const override { return {ancho, 100}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void mouseDoubleClickEvent(QMouseEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    void _actualizarBarra();

    bool _encima = false;
    bool _arrastrando = false;
    double _ultimoX = 0;
    Animacion* _barra;
};

} // namespace EditorPagina
