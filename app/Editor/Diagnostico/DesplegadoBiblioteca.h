#pragma once

// Lo que abre y cierra las tarjetas de la biblioteca de diagnósticos y de su probador: el cuerpo que se
// despliega con una animación de tamaño y la flecha que da media vuelta.

#include "app_export.h"

#include <QObject>
#include <QPointer>
#include <QRgb>
#include <QWidget>

#include <chrono>

class Animacion;

namespace BibliotecaDiagnosticos {

// Abre y cierra un cuerpo con una animación de tamaño (su alto máximo crece de 0 a lo que pide, o al
// revés; cerrado, oculto). El cuerpo se puede cambiar por otro: la animación sigue con el nuevo.
class APP_EXPORT Desplegado final : public QObject
{
    Q_OBJECT
public:
    Desplegado(std::chrono::milliseconds duracion, QObject* padre);
    void poner(QWidget* cuerpo, bool abierto);
    // Anima hasta abierto o cerrado.
    void animar(bool abierto);
    bool abierto() const { return _abierto; }

private:
    void _aplicar();

    QPointer<QWidget> _cuerpo;
    Animacion* _anim;
    bool _abierto = false;
};

// La flecha de desplegar de una tarjeta o del probador: media vuelta en 220 ms al abrirse o cerrarse.
class APP_EXPORT FlechaDesplegar final : public QWidget
{
    Q_OBJECT
public:
    static constexpr int duracionMs = 220;

    explicit FlechaDesplegar(double tamano, QRgb color, QWidget* padre = nullptr);
    // La primera vez, sin girar; después, girando hasta su sitio.
    void fijar(bool abierta);
    bool abierta() const { return _abierta; }
    // El giro de ahora, en grados (0 cerrada, 180 abierta).
    double giro() const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* evento) override;

private:
    double _tamano;
    QRgb _color;
    bool _abierta = false;
    bool _puesta = false;
    class Animacion* _anim;
};

} // namespace BibliotecaDiagnosticos
