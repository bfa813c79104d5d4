#pragma once

// Lo que enseña el selector mientras carga o cuando no tiene qué listar (el girador y el mensaje centrado)
// y el foco de su campo al abrirse.

#include "app_export.h"

#include "IconosSelector.h"

#include <QWidget>

class Animacion;

namespace SelectorParametros {

// Da el foco a `campo` al abrirse el diálogo que lo contiene y cada vez que el diálogo lo pida (el navegador
// enfoca su página al acabar la entrada): el anfitrión del diálogo lo toma como delegado del foco.
APP_EXPORT void enfocarAlAbrir(QWidget* campo);

// Indicador de carga que gira con el reloj del proyecto (quieto sin animaciones).
class APP_EXPORT GiradorSelector : public QWidget
{
    Q_OBJECT
public:
    explicit GiradorSelector(int lado, QWidget* padre = nullptr);
    QSize sizeHint() const override { return {_lado, _lado}; }

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    int _lado;
    Animacion* _giro;
};

// Un mensaje centrado: icono de 44, título en negrita, texto gris y, si se da, un botón debajo.
class APP_EXPORT MensajeSelector : public QWidget
{
    Q_OBJECT
public:
    MensajeSelector(IconoMaterial icono, QString titulo, QString texto, QWidget* boton = nullptr,
                    QWidget* padre = nullptr);
    QString titulo() const { return _titulo; }
    QString texto() const { return _texto; }
    QWidget* boton() const { return _boton; }

private:
    QString _titulo;
    QString _texto;
    QWidget* _boton;
};

} // namespace SelectorParametros
