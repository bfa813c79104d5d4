#include "IndicadorCircular.h"

#include "Curva.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace IndicadorCircularInterno {

// Lo más largo y lo más corto que llega a ser el arco, en grados.
constexpr double largoMaximo = 270;
constexpr double largoMinimo = 10;
// Una vuelta entera del conjunto cada tantos milisegundos.
constexpr double vueltaMs = 2222;

void trazar(QPainter& p, const QRectF& caja, double grosor, const QColor& color,
            const IndicadorCircular::Arco& a)
{
    const double medio = grosor / 2;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(color, grosor, Qt::SolidLine, Qt::RoundCap));
    p.setBrush(Qt::NoBrush);
    // Qt mide los ángulos al revés (contra las agujas del reloj) y en dieciseisavos de grado.
    p.drawArc(caja.adjusted(medio, medio, -medio, -medio), static_cast<int>(std::lround(-a.inicio * 16)),
              static_cast<int>(std::lround(-a.barrido * 16)));
    p.restore();
}

} // namespace IndicadorCircularInterno

namespace IndicadorCircular {

Arco arcoEn(double ms)
{
    using namespace IndicadorCircularInterno;
    static const Curva curva = Curva::rapidaSalidaLenta();
    const double ciclos = std::max(0.0, ms) / periodoMs;
    const double vuelta = std::floor(ciclos);
    const double x = ciclos - vuelta;
    // La cabeza avanza en la primera mitad del ciclo y la cola la alcanza en la segunda; cada ciclo
    // empieza donde acabó la cola del anterior.
    const double cabeza = largoMaximo * curva(std::min(1.0, 2 * x));
    const double cola = largoMaximo * curva(std::max(0.0, 2 * x - 1));
    const double giro = 360 * std::fmod(std::max(0.0, ms), vueltaMs) / vueltaMs;
    const double inicio = -90 + std::fmod(vuelta * largoMaximo, 360) + cola + giro;
    return {std::fmod(inicio + 360, 360), std::max(largoMinimo, cabeza - cola)};
}

void pintar(QPainter& pintor, const QRectF& caja, double grosor, const QColor& color, double ms)
{
    IndicadorCircularInterno::trazar(pintor, caja, grosor, color, arcoEn(ms));
}

void pintarQuieto(QPainter& pintor, const QRectF& caja, double grosor, const QColor& color)
{
    IndicadorCircularInterno::trazar(pintor, caja, grosor, color,
                                     Arco{-90, IndicadorCircularInterno::largoMaximo});
}

} // namespace IndicadorCircular
