#pragma once

// El punto del lienzo de un visor donde se ve el centro de un elemento de la pantalla mostrada.

#include "Diagrama/Escena/PantallaDiagramaWidget.h"
#include "Vivo/Visor/DiagramaVisor.h"

#include <QPoint>
#include <QTransform>

#include <gtest/gtest.h>

inline QPoint centroElementoEnVisor(DiagramaVisor* visor, const QString& id)
{
    PantallaDiagramaWidget* lienzo = visor->lienzo();
    const PantallaDiagrama* pantalla = visor->pantallaActual();
    if (!lienzo || !pantalla)
        return {};
    for (const PunteroElemento& e : pantalla->elementos()) {
        if (e->id() != id)
            continue;
        const Marco& m = e->marco();
        // `aPantalla` es afín: su inversa sale de tres puntos.
        const QPointF o = lienzo->aPantalla(QPointF(0, 0));
        const QPointF x = lienzo->aPantalla(QPointF(1000, 0)) - o;
        const QPointF y = lienzo->aPantalla(QPointF(0, 1000)) - o;
        const QTransform aDiseno(x.x() / 1000, x.y() / 1000, y.x() / 1000, y.y() / 1000, o.x(), o.y());
        return aDiseno.inverted().map(QPointF(m.x() + m.ancho() / 2, m.y() + m.alto() / 2)).toPoint();
    }
    ADD_FAILURE() << "no hay elemento " << id.toStdString() << " en la pantalla "
                  << visor->pantallaActualId().toStdString();
    return {};
}
