#pragma once

#include "app_export.h"

#include <QColor>
#include <QWidget>

// Un icono de la fuente de iconos, con fondo redondo o cuadrado opcional y su contorno; si se le
// conecta `pulsado`, se comporta como un botón pequeño.
class APP_EXPORT GlifoLogin : public QWidget
{
    Q_OBJECT
public:
    GlifoLogin(char16_t codigo, double tamanoPx, QColor color, QSize tamano, QWidget* padre = nullptr);

    // Fondo y contorno: `radio` negativo dibuja un círculo.
    void setFondo(QColor fondo, QColor contorno = {}, double anchoContorno = 0, double radio = -1);
    void setPulsable(bool pulsable);
    char16_t codigo() const { return _codigo; }

signals:
    void pulsado();

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mouseReleaseEvent(QMouseEvent* evento) override;

private:
    char16_t _codigo;
    double _tamano;
    QColor _color;
    QColor _fondo;
    QColor _contorno;
    double _anchoContorno = 0;
    double _radio = -1;
    bool _pulsable = false;
};
