/*
 * Turns raw Modbus register values into the numbers a live chart plots, and stores the rules for
 * doing so as a JSON map. valorGraficable takes a read value, unwraps it and hands registers to
 * _valorInterpretado, which joins two words or cuts out a masked field before scaling. Nothing
 * here keeps state, and a value that can't be worked out comes back as an empty optional, not as
 * 0.
 */
#include "InterpretacionModbus.h"

#include "Diagrama/Formulas/FormatoNumero.h"

#include <bit>
#include <cstdint>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace InterpretacionModbusInterno {

// Lee `clave` del mapa en `destino` si está y no es nula; false si lleva un valor de otro tipo.
template <typename T, typename Prueba>
bool leer(const Json& mapa, const char* clave, Prueba esDelTipo, T& destino)
{
    const auto it = mapa.find(clave);
    // Missing and null both count as success and leave destino alone, so the default the caller
    // put there survives.
    if (it == mapa.end() || it->is_null())
        return true;
    if (!esDelTipo(*it))
        return false;
    destino = it->template get<T>();
    return true;
}

std::optional<int> entero(const ValorModbus& valor)
{
    if (const int* n = std::get_if<int>(&valor))
        return *n;
    return std::nullopt;
}

} // namespace InterpretacionModbusInterno

Json Interpretacion::aMapa() const
{
    Json mapa = Json::object();
    mapa["conSigno"] = conSigno;
    mapa["bits"] = bits;
    mapa["esFloat"] = esFloat;
    mapa["multiplicador"] = multiplicador;
    mapa["unidad"] = unidad.toStdString();
    mapa["mascara"] = mascara ? Json(*mascara) : Json(nullptr);
    mapa["suma"] = suma;
    return mapa;
}

std::optional<Interpretacion> Interpretacion::desdeMapa(const Json& mapa)
{
    using InterpretacionModbusInterno::leer;
    if (!mapa.is_object())
        return std::nullopt;
    const auto esBool = [](const Json& j) { return j.is_boolean(); };
    const auto esEntero = [](const Json& j) { return j.is_number_integer(); };
    const auto esNumero = [](const Json& j) { return j.is_number(); };
    const auto esTexto = [](const Json& j) { return j.is_string(); };
    Interpretacion i;
    std::string unidad;
    int mascara = 0;
    // leer answers the same for a missing mask and a read one, so presence is checked apart. A
    // stored 0 is kept as a mask of 0, not as an empty one.
    const auto conMascara = mapa.find("mascara");
    const bool hayMascara = conMascara != mapa.end() && !conMascara->is_null();
    if (!leer(mapa, "conSigno", esBool, i.conSigno) || !leer(mapa, "bits", esEntero, i.bits) ||
        !leer(mapa, "esFloat", esBool, i.esFloat) ||
        !leer(mapa, "multiplicador", esNumero, i.multiplicador) || !leer(mapa, "unidad", esTexto, unidad) ||
        !leer(mapa, "mascara", esEntero, mascara) || !leer(mapa, "suma", esNumero, i.suma))
        return std::nullopt;
    i.unidad = QString::fromStdString(unidad);
    if (hayMascara)
        i.mascara = mascara;
    return i;
}

int Modbus::_aplicarMascara(int crudo, std::optional<int> mascara)
{
    // A mask of 0 has to leave here: countr_zero(0) is 32, and shifting a 32-bit value by 32 is
    // undefined. With crudo 0x1234 and mask 0x0F00, the AND gives 0x0200 and the shift by 8 gives
    // 2.
    if (!mascara || *mascara == 0)
        return crudo;
    const auto m = static_cast<std::uint32_t>(*mascara);
    return int((static_cast<std::uint32_t>(crudo) & m) >> std::countr_zero(m));
}

std::optional<double> Modbus::_valorInterpretado(const Interpretacion& i, std::optional<int> crudo,
                                                 std::optional<int> siguiente)
{
    if (!crudo)
        return std::nullopt;
    double numero = 0;
    // Words 0x41C8 and 0x0000 join into 0x41C80000, which is 25.0 as a float. The mask plays no
    // part on this path.
    if (i.bits == 32) {
        if (!siguiente)
            return std::nullopt;
        // La dirección es la palabra alta; la siguiente, la baja.
        const std::uint32_t v =
            ((std::uint32_t(*crudo) & 0xFFFFU) << 16U) | (std::uint32_t(*siguiente) & 0xFFFFU);
        if (i.esFloat)
            numero = double(std::bit_cast<float>(v));
        else if (i.conSigno)
            numero = double(std::bit_cast<std::int32_t>(v));
        else
            numero = double(v);
    } else {
        // The sign test looks at the field after masking: a whole register of 65535 becomes -1,
        // while a field under mask 0x00FF is 255 at most and stays positive.
        const int m = _aplicarMascara(*crudo, i.mascara);
        numero = i.conSigno && m >= 0x8000 ? m - 65536 : m;
    }
    return numero * i.multiplicador + i.suma;
}

QString Modbus::_formatearNumero(double x)
{
    return textoCifra(x, {.maximoDecimales = 3, .separador = SeparadorDecimal::punto});
}

std::optional<double> Modbus::valorGraficable(const ValorModbus& valor,
                                              const std::optional<Interpretacion>& interpretacion,
                                              const ValorModbus& siguiente)
{
    using InterpretacionModbusInterno::entero;
    // A bit returns here, so its interpretation is ignored.
    if (const bool* b = std::get_if<bool>(&valor))
        return *b ? 1.0 : 0.0;
    const std::optional<int> crudo = entero(valor);
    if (!crudo)
        return std::nullopt;
    if (!interpretacion)
        return double(*crudo);
    return _valorInterpretado(*interpretacion, crudo, entero(siguiente));
}
