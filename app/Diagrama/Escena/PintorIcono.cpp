/*
 * Draws still icons by running the live icon painter once with a newly built motor, so still and
 * moving icons share one drawing path.
 */
#include "PintorIcono.h"

#include "Diagrama/Iconos/VarianteAsignada.h"

#include "Diagrama/Iconos/PintorIconoVivo.h"

#include <QPainter>

void pintarVarianteQuieta(QPainter& pintor, const VarianteIcono& variante, const QRectF& caja,
                          std::optional<QRgb> tinta, bool vectorial)
{
    // Sin fotogramas: cada animación en la fase de su retraso.
    MotorIcono motor;
    pintor.save();
    // pintarFotogramaIcono receives only a size and no position, so the box corner has to come
    // from the painter's translation.
    pintor.translate(caja.topLeft());
    pintarFotogramaIcono(pintor, caja.size(), motor,
                         {.actual = &variante, .tinta = tinta, .vectorial = vectorial});
    pintor.restore();
}

void pintarIconoQuieto(QPainter& pintor, const IconoAsignado& icono, std::optional<double> valor,
                       const QRectF& caja, bool vectorial)
{
    if (const VarianteIcono* v = varianteAsignada(icono, valor))
        pintarVarianteQuieta(pintor, *v, caja, icono.color(), vectorial);
}
