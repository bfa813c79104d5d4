#pragma once

#include "NodoDiagrama.h"

// Envoltura que se queda la rueda del ratón sobre su hijo cuando `capturar` es verdadero, para que
// desplazarse dentro de una lista o una página no acerque el diagrama. Con falso es como si no estuviera.
class CapturaRueda final : public NodoDiagrama
{
public:
    CapturaRueda(std::unique_ptr<NodoDiagrama> hijo, bool capturar) : NodoDiagrama(hijo->rect())
    {
        capturaRueda = capturar;
        clave = hijo->clave;
        hijo->fijarRect(QRectF(QPointF(), hijo->tamano()));
        anadir(std::move(hijo));
    }

    QString claseVista() const override { return QStringLiteral("capturaRueda"); }
};
