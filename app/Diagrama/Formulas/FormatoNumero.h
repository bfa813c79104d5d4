#pragma once

#include "app_export.h"

#include <QString>
#include <QStringView>

#include <optional>

// Texto del número de toda presentación de valores: con `decimales` (0 a 20), exactamente esos
// decimales; sin ellos, como mucho dos y sin ceros al final. El separador decimal es siempre el punto.
APP_EXPORT QString formatearNumero(double valor, std::optional<int> decimales = std::nullopt);

enum class SeparadorDecimal
{
    coma,
    punto
};

// Cómo se escribe la cifra de un valor en pantalla. Por omisión, la de toda la aplicación: como mucho dos
// decimales sin ceros al final y la coma decimal. El punto solo donde la pantalla lo pide (los valores de
// un diagrama, los controles de un equipo, los registros Modbus).
struct FormatoCifra
{
    // Decimales fijos (0 a 20); sin ellos, como mucho `maximoDecimales` y sin ceros al final.
    std::optional<int> decimales;
    int maximoDecimales = 2;
    SeparadorDecimal separador = SeparadorDecimal::coma;
};

// La cifra con el punto decimal: la de los valores de un diagrama (sus elementos, gráficas, diagnósticos y
// calculados) y la de los controles de un equipo.
inline FormatoCifra formatoConPunto(std::optional<int> decimales = std::nullopt)
{
    return {decimales, 2, SeparadorDecimal::punto};
}

// La cifra redondeada a la mitad lejos del cero, sin separador de miles y nunca un cero negativo.
APP_EXPORT QString textoCifra(double valor, const FormatoCifra& formato = {});

// La cifra y, cuando hay unidad, un blanco y la unidad ("4,75 bar", "21 °C", "12 %").
APP_EXPORT QString textoConUnidad(double valor, QStringView unidad, const FormatoCifra& formato = {});

// Igual, y "—" cuando no hay valor.
APP_EXPORT QString textoConUnidad(std::optional<double> valor, QStringView unidad,
                                  const FormatoCifra& formato = {});
