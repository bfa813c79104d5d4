#pragma once

#include "app_export.h"

#include <QObject>

#include <optional>

class AlmacenCajas;

// Preferencia del sistema que pide a las aplicaciones no animar (en Windows, «Mostrar animaciones»;
// en otras plataformas no hay ninguna y vale falso) y el ajuste «Reducir movimiento» de la aplicación,
// guardado en la caja "preferencias_interfaz": con cualquiera de los dos puesto nada se anima. Se puede
// forzar (pruebas); `cambiado` avisa cuando cambia lo forzado o el ajuste.
class APP_EXPORT Movimiento : public QObject
{
    Q_OBJECT
public:
    static Movimiento& instancia();

    bool animacionesDesactivadas() const;
    // nullopt: vuelve a la preferencia del sistema y al ajuste.
    void forzar(std::optional<bool> desactivadas);

    // Lee el ajuste de la caja de `almacen`, donde también se guardarán sus cambios.
    void cargarAjuste(AlmacenCajas& almacen);
    bool reducirMovimiento() const { return _reducir; }
    void fijarReducirMovimiento(bool reducir);

signals:
    void cambiado();

private:
    Movimiento() = default;
    std::optional<bool> _forzado;
    bool _reducir = false;
    AlmacenCajas* _almacen = nullptr;
};
