#pragma once

#include "app_export.h"

#include "Bus/ElementosModbus.h"

#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Cómo entiende el usuario el número sin signo de 16 bits de un registro (solo los tipos de registros, 3 y
// 4, tienen interpretación; los bits se muestran tal cual): con signo o sin él, uno o dos registros, un
// número de coma flotante IEEE 754 de precisión simple, un campo de bits cortado con una máscara, un
// multiplicador, un sumando y una unidad.
struct Interpretacion
{
    bool conSigno = false;
    // 32 une el registro con el de la dirección siguiente; cualquier otro valor es 16.
    int bits = 16;
    // Solo con 32 bits.
    bool esFloat = false;
    double multiplicador = 1;
    QString unidad;
    // Solo con 16 bits; ninguna o 0 es el registro entero.
    std::optional<int> mascara;
    // Se suma tras multiplicar (el "addition" de una librería de equipo).
    double suma = 0;

    // La forma de mapa en que se guarda: "conSigno", "bits", "esFloat", "multiplicador", "unidad",
    // "mascara" y "suma", en ese orden.
    nlohmann::ordered_json aMapa() const;
    // Una clave que falta o es nula toma el valor por defecto; ninguna si alguna lleva un valor de otro tipo.
    static std::optional<Interpretacion> desdeMapa(const nlohmann::ordered_json& mapa);

    bool operator==(const Interpretacion&) const = default;
};

namespace Modbus {

// El número que da un registro crudo (y el siguiente, para 32 bits), o ninguno si falta alguno.
APP_EXPORT std::optional<double> _valorInterpretado(const Interpretacion& interpretacion,
                                                    std::optional<int> crudo, std::optional<int> siguiente);
// El campo de bits de la máscara, desplazado a su bit más bajo; sin máscara (o 0), el valor entero.
APP_EXPORT int _aplicarMascara(int crudo, std::optional<int> mascara);
// Con tres decimales y punto, sin los ceros finales ni un punto final: 12.5, 3, 0.123.
APP_EXPORT QString _formatearNumero(double x);
// El número que recibe una gráfica en vivo de un valor leído: 1 o 0 de un bit; de un registro, su valor
// interpretado (con `siguiente`, el valor actual de la dirección siguiente, para 32 bits) o, sin
// interpretación, el valor tal cual.
APP_EXPORT std::optional<double> valorGraficable(const ValorModbus& valor,
                                                 const std::optional<Interpretacion>& interpretacion,
                                                 const ValorModbus& siguiente);

} // namespace Modbus
