#pragma once

#include "app_export.h"

#include <QImage>
#include <QWidget>

class QVBoxLayout;

// Tarjeta de cristal de los diálogos de alarmas y del selector de rango: radio 28, degradado blanco
// del 55 % (arriba a la izquierda) al 30 %, borde blanco al 55 % de 1,2 px, sombra suave (negro 12 %,
// (0, 22), desenfoque 44) y un brillo blanco de 90 px arriba. La sombra se pinta en el margen.
class APP_EXPORT MarcoCristal : public QWidget
{
    Q_OBJECT
public:
    static constexpr int margenSombra = 28;

    MarcoCristal(int anchoMaximo, QMargins relleno, QWidget* padre = nullptr);

    QVBoxLayout* columna() const { return _columna; }
    // La tarjeta dentro del widget (sin el margen de la sombra).
    QRectF tarjeta() const;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QVBoxLayout* _columna;
    QImage _sombra;
    QSize _tamanoSombra;
};
