#pragma once

#include "app_export.h"

#include "Kit/Pintores/IconoMaterial.h"

#include <QAbstractButton>
#include <QDateTime>
#include <QWidget>

#include <functional>
#include <optional>

class Animacion;
class Caja;
class QLabel;
class TickerFotogramas;

namespace EditorPagina {

inline constexpr IconoMaterial atras{0xe5c4};      // arrow_back
inline constexpr IconoMaterial refrescar{0xe5d5};  // refresh
inline constexpr IconoMaterial error{0xe001};      // error_outline
inline constexpr IconoMaterial notaEditar{0xe745}; // edit_note
inline constexpr IconoMaterial cerrar{0xe5cd};     // close
inline constexpr IconoMaterial apilado{0xea14};    // dynamic_feed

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

// Un botón de texto del acento, con su icono delante si lo lleva.
class APP_EXPORT BotonTextoPagina : public QAbstractButton
{
    Q_OBJECT
public:
    BotonTextoPagina(const QString& texto, IconoMaterial icono, QRgb color, QWidget* padre = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    IconoMaterial _icono;
    QColor _color;
    bool _encima = false;
};

// Un botón redondo de un icono, con su texto de ayuda.
class APP_EXPORT BotonIconoPagina : public QAbstractButton
{
    Q_OBJECT
public:
    BotonIconoPagina(IconoMaterial icono, double tamano, QRgb color, const QString& ayuda,
                     QWidget* padre = nullptr);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    IconoMaterial _icono;
    double _tamano;
    QColor _color;
    bool _encima = false;
};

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

// El aviso de que se edita un borrador: una banda a todo lo ancho con el icono, el texto con la hora del
// borrador, "Descartar borrador" y el botón de cerrarlo. Aparece y se va animando su alto en 220 ms.
class APP_EXPORT AvisoBorrador : public QWidget
{
    Q_OBJECT
public:
    static constexpr int duracionMs = 220;

    AvisoBorrador(std::function<void()> alDescartar, std::function<void()> alCerrar,
                  QWidget* padre = nullptr);
    static QString texto(const std::optional<QDateTime>& hora);

    // Se muestra (con la hora del borrador cargado) o se esconde, animando el alto.
    void mostrar(bool visible, const std::optional<QDateTime>& hora = std::nullopt);
    bool mostrado() const { return _visible; }
    // La fracción del alto a la vista (0 escondido, 1 entero).
    double fraccion() const;
    QString textoMostrado() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return {0, 0}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;

private:
    void _aplicar();
    int _altoLleno() const;
    void _colocarContenido();

    bool _visible = false;
    QWidget* _contenido;
    QLabel* _texto;
    Animacion* _altura;
};

// La línea de 2 px de la subida: una barra de progreso sin fin del acento sobre una pista transparente
// mientras se sube algo y nada si no (fundido de 200 ms).
class APP_EXPORT LineaSubida : public QWidget
{
    Q_OBJECT
public:
    static constexpr int alto = 2;
    explicit LineaSubida(QWidget* padre = nullptr);
    void fijar(bool subiendo);
    bool subiendo() const { return _subiendo; }
    double opacidad() const;

    QSize sizeHint() const override { return {100, alto}; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    bool _subiendo = false;
    Animacion* _fundido;
    TickerFotogramas* _ticker;
    qint64 _ms = 0;
};

// El indicador de carga: un arco del acento que gira con los fotogramas del reloj del proyecto.
class APP_EXPORT GiradorPagina : public QWidget
{
    Q_OBJECT
public:
    explicit GiradorPagina(int lado, QRgb color, QWidget* padre = nullptr);
    QSize sizeHint() const override { return {_lado, _lado}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    int _lado;
    QColor _color;
    TickerFotogramas* _ticker;
    qint64 _ms = 0;
};

} // namespace EditorPagina
