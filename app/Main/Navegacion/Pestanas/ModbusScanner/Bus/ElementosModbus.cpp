#include "ElementosModbus.h"

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;
using namespace std::chrono;

ElementoModbus Modbus::_elementoDe(int tipo, int direccion)
{
    return ElementoModbus{u"e"_s % QString::number(direccion), tipoElemento(tipo),
                          static_cast<quint16>(direccion), std::nullopt};
}

QString Modbus::_nombreTipo(int tipo)
{
    switch (tipo) {
    case 1:
        return u"Coils"_s;
    case 2:
        return u"Entradas discretas"_s;
    case 3:
        return u"Holding registers"_s;
    case 4:
        return u"Input registers"_s;
    default:
        return u"FC"_s % QString::number(tipo);
    }
}

bool Modbus::tipoDeBits(int tipo)
{
    return esDeBits(tipoElemento(tipo));
}

int Modbus::bloqueMaximo(int tipo)
{
    return maximoGrupo(tipoElemento(tipo));
}

ValorModbus Modbus::_valorDe(bool esBit, const std::optional<quint16>& leido)
{
    if (!leido)
        return std::monostate{};
    if (esBit)
        return *leido != 0;
    return int(*leido);
}

Resultado<PeticionModbus, QString> Modbus::lecturaDeTramo(int unidad, int tipo, int inicio, int cantidad,
                                                          int timeoutMs)
{
    if (cantidad < 1 || inicio < 0 || inicio + cantidad - 1 > 0xFFFF)
        return u"dirección fuera de 0..65535"_s;
    std::vector<ElementoModbus> elementos;
    elementos.reserve(std::size_t(cantidad));
    for (int a = inicio; a < inicio + cantidad; ++a)
        elementos.push_back(_elementoDe(tipo, a));
    auto peticion = PeticionModbus::leerGrupo(unidad, std::move(elementos));
    if (peticion.ok())
        peticion.valor().timeoutMs = timeoutMs;
    return peticion;
}

CodigoRespuestaModbus Modbus::enviarSinExcepciones(ClienteModbusRtu& cliente, PeticionModbus& peticion)
{
    try {
        return cliente.enviar(peticion);
    } catch (...) {
        return CodigoRespuestaModbus::errorIndefinido;
    }
}

int Modbus::timeoutAprendido(int timeoutMs, microseconds base)
{
    if (base <= microseconds::zero())
        return timeoutMs;
    // Al milisegundo de arriba: nunca más corto que tres veces lo medido.
    const auto triple = ceil<milliseconds>(3 * base).count();
    return int(std::min<qint64>(std::max<qint64>(triple, 80), timeoutMs));
}
