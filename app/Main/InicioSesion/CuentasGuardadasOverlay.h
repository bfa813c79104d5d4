#pragma once

#include "app_export.h"

#include "CuentasGuardadasDropdown.h"

#include <QWidget>

#include <QCoroTask>

class Animacion;
class EfectoTransformado;

// Contenedor animado de la lista de cuentas guardadas: aparece al crearse (260 ms) bajando 8 px,
// creciendo desde el 94 % por su borde superior y fundiéndose; `cerrar` lo hace al revés (190 ms).
class APP_EXPORT CuentasGuardadasOverlay : public QWidget
{
    Q_OBJECT
public:
    CuentasGuardadasOverlay(double ancho, QList<CuentaGuardada> cuentas, int indiceResaltado,
                            CuentasGuardadasDropdown::AlSeleccionar seleccionar,
                            CuentasGuardadasDropdown::AlQuitar quitar, QWidget* padre = nullptr);
    ~CuentasGuardadasOverlay() override;

    void actualizar(QList<CuentaGuardada> cuentas, int indiceResaltado);
    // Cierra con la animación y reanuda al terminar (también si el contenedor se destruye antes).
    QCoro::Task<> cerrar();

    CuentasGuardadasDropdown* dropdown() const { return _dropdown; }
    // Valor de `_curva`: 0 cerrado, 1 abierto.
    double valor() const;
    bool cerrando() const { return _cerrando; }

private:
    void aplicar();

    CuentasGuardadasDropdown* _dropdown;
    Animacion* _controller;
    EfectoTransformado* _efecto;
    bool _cerrando = false;
};
