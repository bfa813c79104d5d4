#pragma once

#include "app_export.h"

#include <QWidget>

class Animacion;
class TickerFotogramas;

// Lo que dice en la página del editor que algo está en marcha: la línea de la subida y el girador de carga.

namespace EditorPagina {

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
