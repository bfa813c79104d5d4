#pragma once

#include "app_export.h"

#include <QObject>

#include <optional>

// Preferencia del sistema que pide a las aplicaciones no animar (en Windows, «Mostrar animaciones»;
// en otras plataformas no hay ninguna y vale falso). Se puede forzar (ajustes, pruebas); `cambiado`
// avisa cuando lo forzado cambia.
class APP_EXPORT Movimiento : public QObject
{
    Q_OBJECT
public:
    static Movimiento& instancia();

    bool animacionesDesactivadas() const;
    // nullopt: vuelve a la preferencia del sistema.
    void forzar(std::optional<bool> desactivadas);

signals:
    void cambiado();

private:
    Movimiento() = default;
    std::optional<bool> _forzado;
};
