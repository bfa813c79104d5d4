#pragma once

// El cuentagotas: la zona que puede muestrear (la pantalla del editor envuelve todo su contenido en
// ella), la captura congelada de esa zona, la pantalla a pantalla completa con la lupa bajo el puntero
// y el botón que lo abre desde el selector de color.

#include "app_export.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QImage>
#include <QPointer>
#include <QRectF>
#include <QWidget>

#include <QCoroTask>

#include <functional>
#include <memory>
#include <optional>

class Animacion;

// Una captura congelada de la zona: la imagen en píxeles de dispositivo, sus bytes RGBA (8 bits por
// canal, alfa premultiplicado, filas seguidas sin relleno), la escala y el rectángulo de la zona en las
// coordenadas lógicas de la pantalla del cuentagotas.
struct APP_EXPORT CapturaCuentagotas
{
    QImage imagen;
    QByteArray rgba;
    double escala = 1;
    QRectF rect;

    // Del widget ya pintado `zona`, a la escala de su pantalla, puesto en `rect`. Vacía si no hay píxeles.
    static std::shared_ptr<CapturaCuentagotas> de(QWidget* zona, QRectF rect);
    // El color (opaco; el cuarto byte no se lee) del píxel de dispositivo bajo `posicion`, o nada fuera.
    std::optional<QRgb> colorEn(QPointF posicion) const;
    // Suelta la imagen y sus bytes.
    void liberar();
};

namespace Cuentagotas {
// "#" y seis dígitos hexadecimales en mayúsculas.
APP_EXPORT QString hex(QRgb color);
// La esquina de arriba a la izquierda de la lupa (120 de lente, su etiqueta debajo) para el puntero en
// `puntero` de una pantalla de ancho `anchoPantalla`: a su derecha y encima, o a su izquierda cerca del
// borde derecho y debajo cerca del de arriba.
APP_EXPORT QPointF posicionLupa(QPointF puntero, double anchoPantalla);
// Pinta la lente en `area`: los 11 × 11 píxeles de la captura alrededor del del puntero, sin suavizar,
// con la celda central marcada.
APP_EXPORT void pintarLente(QPainter& pintor, const QRectF& area, const CapturaCuentagotas& captura,
                            QPointF puntero);
inline constexpr int pixelesLente = 11;
inline constexpr double diametroLente = 120;
} // namespace Cuentagotas

// La pantalla del cuentagotas: la captura donde estaba la zona sobre negro, la pista arriba y la lupa
// bajo el puntero. Cierra con el color del clic, o sin nada con el botón derecho o Escape.
class APP_EXPORT PantallaCuentagotas : public QWidget
{
    Q_OBJECT
public:
    PantallaCuentagotas(std::shared_ptr<CapturaCuentagotas> captura,
                        std::function<void(std::optional<QRgb>)> alCerrar, QWidget* padre = nullptr);
    void setAlCerrar(std::function<void(std::optional<QRgb>)> alCerrar) { _alCerrar = std::move(alCerrar); }
    std::optional<QPointF> puntero() const { return _puntero; }
    const CapturaCuentagotas& captura() const { return *_captura; }
    // Veces que se ha pintado la lupa (solo al moverse el puntero).
    int pintadasLupa() const { return _pintadasLupa; }
    // Dónde está la lupa ahora (vacío si no se ve).
    QRectF cajaLupa() const;

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void leaveEvent(QEvent* evento) override;
    void showEvent(QShowEvent* evento) override;

private:
    void moverA(std::optional<QPointF> posicion);
    void elegirEn(QPointF posicion);
    void cerrar(std::optional<QRgb> color);

    std::shared_ptr<CapturaCuentagotas> _captura;
    std::function<void(std::optional<QRgb>)> _alCerrar;
    std::optional<QPointF> _puntero;
    bool _cerrada = false;
    int _pintadasLupa = 0;
};

// La zona que el cuentagotas puede muestrear: un widget con un hijo que lo llena.
class APP_EXPORT ZonaCuentagotas : public QWidget
{
    Q_OBJECT
public:
    explicit ZonaCuentagotas(QWidget* hijo, QWidget* padre = nullptr);
    QWidget* hijo() const { return _hijo; }
    // La zona más cercana que envuelve a `widget`, o nula.
    static ZonaCuentagotas* maybeOf(const QWidget* widget);
    // Congela la zona y abre la pantalla del cuentagotas en el navegador raíz de `llamador` (el diálogo
    // del selector); el color elegido, o nada si se cancela, la zona no se puede capturar o `llamador`
    // se cerró mientras tanto.
    QCoro::Task<std::optional<QRgb>> elegirColor(QWidget* llamador);
    // La pantalla abierta ahora (nula si no hay).
    PantallaCuentagotas* pantalla() const { return _pantalla; }

private:
    QPointer<QWidget> _hijo;
    QPointer<PantallaCuentagotas> _pantalla;
};

// El botón del cuentagotas: 42 × 42, radio 10, la pipeta en el acento.
class APP_EXPORT BotonCuentagotas : public QAbstractButton
{
    Q_OBJECT
public:
    explicit BotonCuentagotas(std::function<void()> alPulsar, QWidget* padre = nullptr);
    QSize sizeHint() const override { return {42, 42}; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void enterEvent(QEnterEvent* evento) override;
    void leaveEvent(QEvent* evento) override;

private:
    bool _encima = false;
};
