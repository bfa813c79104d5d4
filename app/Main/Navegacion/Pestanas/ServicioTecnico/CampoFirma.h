#pragma once

#include "app_export.h"

#include "Plataforma/Toolkit/ValorObservable.h"

#include <QByteArray>
#include <QList>
#include <QPointF>
#include <QSize>
#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QPainter;
class QPushButton;
class QToolButton;

// Un trazo de la firma: sus puntos en píxeles lógicos de la capa de dibujo; un punto ausente corta la línea
// (el siguiente empieza otro tramo).
using TrazoFirma = QList<std::optional<QPointF>>;

// Pinta los trazos de una firma: un solo lápiz de 2,4 (en píxeles lógicos del pintor), puntas y uniones
// redondas, solo contorno y con suavizado; sin fondo ni presión.
class APP_EXPORT FirmaPainter
{
public:
    static constexpr double grosor = 2.4;

    explicit FirmaPainter(const QList<TrazoFirma>& trazos) : _trazos(trazos) {}
    void pintar(QPainter& p) const;

private:
    const QList<TrazoFirma>& _trazos;
};

// La capa de dibujo del panel de firma: recibe ella misma el ratón, la tableta y el toque, y pinta los
// trazos sobre transparente.
class APP_EXPORT CapaFirma : public QWidget
{
    Q_OBJECT
public:
    explicit CapaFirma(QWidget* padre = nullptr);

signals:
    void bajado(QPointF punto);
    void movido(QPointF punto);
    void subido();
    void cancelado();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void mouseMoveEvent(QMouseEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;
    void tabletEvent(QTabletEvent* evento) override;
    bool event(QEvent* evento) override;

private:
    friend class CampoFirma;
    const QList<TrazoFirma>* _trazos = nullptr;
    bool _pulsada = false;
};

// El panel de firma: se dibuja con ratón, lápiz o dedo, se guarda y entrega la firma como PNG.
//
//   ┌──────────────────────────────┐
//   │        ✎ Dibuja tu firma aquí │   vacío: "Guardar firma" apagado
//   │   ────────────────────────   │   dibujado: "Limpiar" y "Guardar firma"
//   └──────────────────────────────┘   guardado: la imagen, "Firma guardada" y "Repetir"
//
// `alGuardar` recibe los bytes de cada firma guardada; `alBorrar`, que la persona borró la firma ("Limpiar" o
// "Repetir"): el formulario deja de tenerla. Una firma cuenta solo si lo dibujado se extiende al menos
// `extensionMinima` en algún sentido; un toque sin movimiento no se puede guardar. `actividad`, si se da, es
// verdadera mientras se dibuja (el formulario del emisor le pasa `firmaActivaGlobal`).
class APP_EXPORT CampoFirma : public QWidget
{
    Q_OBJECT
public:
    enum class Estado : std::uint8_t
    {
        vacio,
        dibujado,
        guardado,
    };
    static constexpr int altoPorDefecto = 180;
    static constexpr double extensionMinima = 3.0;
    static constexpr double escalaCaptura = 2.0;

    CampoFirma(std::function<void(QByteArray)> alGuardar, std::function<void()> alBorrar,
               int alto = altoPorDefecto, ValorObservable<bool>* actividad = nullptr,
               QWidget* padre = nullptr);
    ~CampoFirma() override;

    Estado estado() const;
    const QList<TrazoFirma>& trazos() const { return _trazos; }
    const QByteArray& imagenGuardada() const { return _imagen; }
    bool dibujando() const { return _dibujando; }
    bool guardable() const;
    CapaFirma* capa() const { return _capa; }
    QPushButton* botonGuardar() const { return _botonGuardar; }
    QToolButton* botonLimpiar() const { return _botonLimpiar; }
    QToolButton* botonRepetir() const { return _botonRepetir; }

    // La capa con sus trazos, sola, a `escalaCaptura` sobre transparente; vacía si no hay tamaño.
    static QImage capturar(const QList<TrazoFirma>& trazos, QSize tamanoLogico);
    // PNG de una imagen; vacío si el codificador no da nada.
    static QByteArray codificarPng(const QImage& imagen);

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void _onPointerDown(QPointF punto);
    void _onPointerMove(QPointF punto);
    void _onPointerUp();
    void _onPointerCancel();
    void _guardar();
    void _limpiar();
    void actualizar();

    std::function<void(QByteArray)> _alGuardar;
    std::function<void()> _alBorrar;
    ValorObservable<bool>* _actividad;
    QList<TrazoFirma> _trazos;
    bool _guardado = false;
    QByteArray _imagen;
    QImage _imagenVista;
    bool _dibujando = false;
    QWidget* _caja;
    CapaFirma* _capa;
    QToolButton* _botonLimpiar;
    QPushButton* _botonGuardar;
    QLabel* _marcaGuardada;
    QToolButton* _botonRepetir;
};
