#pragma once

#include "app_export.h"

#include <QHash>
#include <QImage>
#include <QStringList>
#include <QWidget>

#include <QCoroTask>

class Animacion;

// Tira horizontal sin fin de logos de clientes: dos copias de la lista, una tras otra, que se
// mueven de derecha a izquierda una longitud completa cada 16 s. Empieza con los logos por defecto
// y pasa a los de la pantalla "login" cuando el servicio contesta.
class APP_EXPORT LogoCarousel : public QWidget
{
    Q_OBJECT
public:
    // `anchoSlot`: 130 en la caja de inicio de sesión, 160 en la de registro; `alto`: 55 y 53.
    LogoCarousel(int anchoSlot, int alto, QWidget* padre = nullptr);
    ~LogoCarousel() override;

    QStringList imagenes() const { return _imagenes; }
    int anchoSlot() const { return _anchoSlot; }
    // Valor del controlador (0 a 1 cada 16 s).
    double valor() const;

    // Posición horizontal del hueco k de los 2n, con la tira en el valor t.
    static double posicionSlot(int k, int n, double anchoSlot, double t);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    QCoro::Task<> pedirImagenes();
    QCoro::Task<> cargarDeRed(QString url);
    const QImage* imagen(const QString& referencia);

    int _anchoSlot;
    int _alto;
    Animacion* _controller;
    QStringList _imagenes;
    // Imágenes ya decodificadas; una de red que falló queda como imagen nula.
    QHash<QString, QImage> _cargadas;
};
