#pragma once

#include "app_export.h"

#include <QObject>

#include <functional>
#include <optional>

// Preferencia del sistema que pide a las aplicaciones no animar (en Windows, «Mostrar animaciones»;
// en otras plataformas no hay ninguna y vale falso) y el ajuste «Reducir movimiento» de la aplicación:
// con cualquiera de los dos puesto nada se anima. Se puede forzar (pruebas); `cambiado` avisa cuando
// cambia lo forzado o el ajuste.
class APP_EXPORT Movimiento : public QObject
{
    Q_OBJECT
public:
    static Movimiento& instancia();

    bool animacionesDesactivadas() const;
    // nullopt: vuelve a la preferencia del sistema y al ajuste.
    void forzar(std::optional<bool> desactivadas);

    // El ajuste guardado y cómo guardar sus cambios (nulo: no se guardan).
    void cargarAjuste(bool reducir, std::function<void(bool)> guardar);
    bool reducirMovimiento() const { return _reducir; }
    void fijarReducirMovimiento(bool reducir);

signals:
    void cambiado();

private:
    Movimiento() = default;
    std::optional<bool> _forzado;
    bool _reducir = false;
    std::function<void(bool)> _guardar;
};
