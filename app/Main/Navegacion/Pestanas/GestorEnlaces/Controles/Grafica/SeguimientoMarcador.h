#pragma once

#include "app_export.h"

#include <QPointF>

#include <optional>

// Seguidor de la posición en pantalla del punto tocado: el punto que se pinta (`actual`) se desliza
// hacia el exacto (`objetivo`) cubriendo 1 − e^(−24·s) de lo que falta en s segundos, y lo toma en
// cuanto queda a menos de 0,5 px. El primer paso salta al objetivo.
class APP_EXPORT SeguimientoMarcador
{
public:
    const std::optional<QPointF>& actual() const { return _actual; }
    const std::optional<QPointF>& objetivo() const { return _objetivo; }
    void setObjetivo(QPointF objetivo) { _objetivo = objetivo; }

    // Avanza `segundos`; cierto si `actual` ha cambiado.
    bool avanzar(double segundos);
    void limpiar();

    bool operator==(const SeguimientoMarcador& otro) const = default;

private:
    std::optional<QPointF> _actual;
    std::optional<QPointF> _objetivo;
};
