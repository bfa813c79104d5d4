#pragma once

#include "app_export.h"

#include "OrdenTarjetas.h"

#include <QWidget>

class Animacion;
class Temporizador;

// Interruptor de tres posiciones del tamaño de las tarjetas en la barra: pista redondeada de 34 de alto
// (relleno 3, blanco al 16 %) con los botones `pequeno`, `mediano` y `grande` de 36 × 28 y un pulgar
// blanco bajo el elegido, con 12 de margen a la derecha. El pulgar va a su sitio (índice × 36) en 320 ms
// con un ease-out que rebasa; los iconos (18) pasan en 220 ms a rojo el elegido y a blanco los demás. La
// barra se rehace a cada cambio: el selector nuevo empieza donde estaba el anterior.
//
//   ╭────────────────────╮
//   │ (▪)  ▫▫   ▭▭       │   ← pulgar blanco bajo el elegido
//   ╰────────────────────╯
class APP_EXPORT SelectorTamano : public QWidget
{
    Q_OBJECT
public:
    static constexpr double anchoBoton = 36;
    static constexpr double altoBoton = 28;
    static constexpr double relleno = 3;
    static constexpr int margenDerecho = 12;

    // `desde`: el tamaño que mostraba el selector anterior (nada: sin animar).
    SelectorTamano(TamanoTarjeta elegido, std::optional<TamanoTarjeta> desde, QWidget* padre = nullptr);

    TamanoTarjeta elegido() const { return _elegido; }
    // Izquierda del pulgar desde el borde interior de la pista.
    double posicionPulgar() const;
    // Cuánto de rojo lleva el icono de cada botón (0 blanco, 1 rojo).
    double rojoDe(TamanoTarjeta tamano) const;
    // Centro del botón de un tamaño, en coordenadas del selector.
    QPointF centroDe(TamanoTarjeta tamano) const;

    QSize sizeHint() const override;

    // La ayuda de un botón sale tras 400 ms con el puntero encima: "Tarjetas: " y su tamaño en minúsculas.
    static constexpr int esperaAyudaMs = 400;
    static QString textoAyuda(TamanoTarjeta tamano);
    // El botón cuya ayuda se está mostrando.
    std::optional<TamanoTarjeta> ayudaMostrada() const { return _ayudaMostrada; }

signals:
    void pedido(TamanoTarjeta tamano);

protected:
    bool event(QEvent* evento) override;
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    std::optional<TamanoTarjeta> _botonEn(QPointF punto) const;
    // El puntero pasa a estar sobre `boton` (o fuera): quita la ayuda y espera para la nueva.
    void _puntero(std::optional<TamanoTarjeta> boton);

    TamanoTarjeta _elegido;
    TamanoTarjeta _desde;
    Animacion* _pulgar;
    Animacion* _colores;
    Temporizador* _esperaAyuda;
    std::optional<TamanoTarjeta> _bajoPuntero;
    std::optional<TamanoTarjeta> _ayudaMostrada;
};
