#pragma once

#include "app_export.h"

#include "Diagrama/Documento/ElementoTuberia.h"

#include <QPointF>
#include <QSizeF>

#include <memory>

// Zona de acierto de una tubería dentro de la caja en que se pinta su marco: solo cerca de la línea,
// para que el puntero llegue a lo que queda debajo del resto del marco.
class APP_EXPORT ZonaTuberia
{
public:
    explicit ZonaTuberia(std::shared_ptr<const ElementoTuberia> tuberia) : _tuberia(std::move(tuberia)) {}

    const std::shared_ptr<const ElementoTuberia>& tuberia() const { return _tuberia; }
    void fijarTuberia(std::shared_ptr<const ElementoTuberia> tuberia) { _tuberia = std::move(tuberia); }

    // `posicion` en coordenadas de la caja de tamaño `caja` que muestra el marco entero.
    bool acierta(QPointF posicion, QSizeF caja) const;
    // Distancia máxima a la ruta, en unidades de pantalla.
    static double tolerancia(const ElementoTuberia& tuberia);

private:
    std::shared_ptr<const ElementoTuberia> _tuberia;
};
