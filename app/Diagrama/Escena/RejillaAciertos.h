#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>

#include <vector>

// Rejilla uniforme sobre las cajas de los nodos de una pantalla: un punto o un rectángulo dan los
// nodos cuya caja toca sus celdas, sin recorrer todos.
class RejillaAciertos
{
public:
    explicit RejillaAciertos(QRectF area = {}, double celda = 64);

    void anadir(int indice, const QRectF& caja);
    // Índices de nodos cuya caja contiene el punto, de mayor a menor (el de encima primero).
    QList<int> en(QPointF punto) const;
    // Índices de nodos cuya caja corta el rectángulo, de menor a mayor y sin repetir.
    QList<int> cortan(const QRectF& rect) const;

private:
    std::pair<int, int> celdaDe(QPointF punto) const;

    QRectF _area;
    double _celda;
    int _columnas = 0;
    int _filas = 0;
    std::vector<std::vector<int>> _celdas;
    std::vector<QRectF> _cajas;
};
