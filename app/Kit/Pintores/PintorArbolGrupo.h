#pragma once

#include "app_export.h"

#include <QPointF>
#include <QSizeF>

class QPainter;

// Árbol que une las entradas de un grupo abierto del menú lateral (filas a 42 px).
class APP_EXPORT PintorArbolGrupo
{
public:
    // `progreso`: apertura del grupo (0 a 1); `entradas`: n; `seleccionada`: k (−1 si ninguna).
    PintorArbolGrupo(qreal progreso, int entradas, int seleccionada, bool mostrarArbol);

    // Línea central de la fila i mientras el grupo se abre.
    qreal centroFila(int i) const;

    void pintar(QPainter& pintor, const QSizeF& tamano) const;
    bool debeRepintar(const PintorArbolGrupo& anterior) const;

private:
    qreal _progreso;
    int _entradas;
    int _seleccionada;
    bool _mostrarArbol;
};
