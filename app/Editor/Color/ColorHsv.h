#pragma once

// El color de los selectores del editor: ARGB de 32 bits y su forma HSV con alfa (modelo hexcono), las
// conversiones en los dos sentidos, su texto hexadecimal y la lista de colores recientes de la ejecución.

#include "app_export.h"

#include <QList>
#include <QRgb>
#include <QString>

#include <optional>

// Tono en grados (0 a 360); saturación, valor y alfa de 0 a 1.
struct HsvA
{
    double tono = 0;
    double saturacion = 0;
    double valor = 0;
    double alfa = 1;
    bool operator==(const HsvA&) const = default;

    HsvA conTono(double t) const { return {t, saturacion, valor, alfa}; }
    HsvA conSaturacion(double s) const { return {tono, s, valor, alfa}; }
    HsvA conValor(double v) const { return {tono, saturacion, v, alfa}; }
    HsvA conAlfa(double a) const { return {tono, saturacion, valor, a}; }
};

// Fórmulas HSV estándar; un gris tiene tono 0 y saturación 0.
APP_EXPORT HsvA hsvDeArgb(QRgb color);
// Cada canal a 8 bits como round(x × 255).
APP_EXPORT QRgb argbDeHsv(const HsvA& hsv);

// Seis dígitos hexadecimales en mayúsculas del rojo, verde y azul ("" sin color); el alfa no se muestra.
APP_EXPORT QString hexColor(std::optional<QRgb> color);
// Rojo, verde y azul iguales (el alfa no cuenta).
APP_EXPORT bool mismoRgb(QRgb a, QRgb b);

// Los últimos colores aplicados en esta ejecución, compartidos por todos los selectores y nunca guardados:
// como mucho 10, el más reciente primero, sin dos de igual ARGB.
namespace RecientesColor {
inline constexpr int maximo = 10;
APP_EXPORT QList<QRgb> lista();
APP_EXPORT void apuntar(QRgb color);
// Solo para las pruebas: cada caso empieza con la lista vacía, como un programa que arranca.
APP_EXPORT void vaciar();
} // namespace RecientesColor
