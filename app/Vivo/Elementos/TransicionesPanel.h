#pragma once

#include "app_export.h"

#include "Plataforma/Toolkit/Curva.h"

#include <QColor>
#include <QHash>
#include <QString>

#include <array>
#include <limits>

// Transiciones implícitas de un panel que se pinta entero en cada fotograma: cada pintura pide el valor
// de una propiedad con su destino y, cuando el destino cambia, la propiedad va del valor que mostraba al
// nuevo en la duración y con la curva dadas, con el tiempo del reloj del proyecto que se le pasa. La
// primera vez que se pide una propiedad se muestra ya en su destino. Sin animar (lienzo quieto o
// movimiento reducido), siempre el destino. (Se define con el panel, en PanelElementoDiagrama.cpp.)
class APP_EXPORT TransicionesPanel
{
public:
    void fijarAnimado(bool animado) { _animado = animado; }
    bool animado() const { return _animado; }

    double numero(const QString& clave, double destino, qint64 duracionMs, qint64 ahoraMs,
                  const Curva& curva = Curva());
    QColor color(const QString& clave, const QColor& destino, qint64 duracionMs, qint64 ahoraMs,
                 const Curva& curva = Curva());
    // Progreso de 0 a 1 desde el último cambio de `marca` (1 la primera vez que se pide).
    double trasCambio(const QString& clave, const QString& marca, qint64 duracionMs, qint64 ahoraMs,
                      const Curva& curva = Curva());

    // Alguna transición pedida sigue en curso en `ahoraMs`.
    bool enCurso(qint64 ahoraMs) const;
    // Al final de una pintura: olvida las propiedades que no se pidieron en ella y ya acabaron.
    void podar(qint64 ahoraMs);

private:
    using Vector = std::array<double, 4>;
    struct Entrada
    {
        Vector desde{};
        Vector hasta{};
        qint64 inicioMs = std::numeric_limits<qint64>::min() / 2;
        qint64 duracionMs = 0;
        Curva curva;
        QString marca;
        bool pedida = true;
    };
    Vector valor(const Entrada& e, qint64 ahoraMs) const;
    Vector hacia(const QString& clave, const Vector& destino, qint64 duracionMs, qint64 ahoraMs,
                 const Curva& curva);

    bool _animado = true;
    QHash<QString, Entrada> _entradas;
};
