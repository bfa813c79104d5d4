#pragma once

#include <QHash>
#include <QPolygonF>
#include <QRectF>
#include <QString>

// Dónde se pintó una parte con nombre de una pantalla, en unidades de diseño de la pantalla y con el
// giro y la animación ya aplicados. Lo lee la exportación.
struct LimiteElemento
{
    QString nombre;
    // Las cuatro esquinas del rectángulo pintado (giradas si el elemento gira).
    QPolygonF esquinas;

    QRectF rect() const { return esquinas.boundingRect(); }

    static QString fondo() { return QStringLiteral("__fondo"); }
    static QString pantalla() { return QStringLiteral("__pantalla"); }
    static QString pestanas(const QString& contenedorId)
    {
        return QStringLiteral("__pestanas_") + contenedorId;
    }
};

// Los límites de una pantalla por nombre; uno posterior con el mismo nombre sustituye al anterior.
class LimitesPintados
{
public:
    void anotar(const QString& nombre, const QPolygonF& esquinas)
    {
        _limites.insert(nombre, {nombre, esquinas});
    }
    const LimiteElemento* de(const QString& nombre) const
    {
        const auto it = _limites.constFind(nombre);
        return it == _limites.constEnd() ? nullptr : &*it;
    }
    const QHash<QString, LimiteElemento>& todos() const { return _limites; }
    void vaciar() { _limites.clear(); }

private:
    QHash<QString, LimiteElemento> _limites;
};
