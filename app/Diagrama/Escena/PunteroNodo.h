#pragma once

#include <QPointF>
#include <QtGlobal>

// El puntero del evento que el lienzo reparte a los nodos es un dedo o un lápiz (lo pone el lienzo antes
// de repartirlo; las pruebas, a mano).
inline bool punteroTactil = false;

// Lo que una vista de un elemento añade para tomar la rueda (un mapa que se acerca): el lienzo se la da,
// en coordenadas propias y en píxeles lógicos (abajo positivo), antes de ver si la rueda llega al visor.
class ReceptorRueda
{
public:
    virtual ~ReceptorRueda() = default;
    // Verdadero si la tomó.
    virtual bool rueda(QPointF local, double dy, qint64 ahoraMs) = 0;
};
