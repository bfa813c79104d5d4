#pragma once

#include "app_export.h"

#include <QImage>
#include <QWidget>

class Animacion;

// Capa que tapa la pantalla mientras cambia la sesión por una personificación: oscurece y muestra
// una tarjeta con "Accediendo como" y el usuario, o "Restaurando sesión".
class APP_EXPORT TransicionSesionOverlay : public QWidget
{
    Q_OBJECT
public:
    // `transicion`: el controlador de 380 ms que la lleva (fundido, escala y opacidad de la tarjeta).
    TransicionSesionOverlay(Animacion* transicion, QWidget* padre = nullptr);

    void setEntrando(bool entrando, QString nombre, QImage imagen);
    bool entrando() const { return _entrando; }
    QString titulo() const;
    const QString& nombre() const { return _nombre; }

protected:
    void paintEvent(QPaintEvent* evento) override;
    void mousePressEvent(QMouseEvent* evento) override;
    void showEvent(QShowEvent* evento) override;
    void hideEvent(QHideEvent* evento) override;

private:
    Animacion* _transicion;
    Animacion* _giro;
    bool _entrando = true;
    QString _nombre;
    QImage _imagen;
};
