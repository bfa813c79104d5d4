/*
 * Builds and parses the text keys under which marks per register address are stored in a box, and
 * loads or saves those marks for one slave. Saving goes through claveRegistro() and loading
 * through direccionDeClave(), so both must keep the same format. Loading walks the whole box and
 * keeps the entries whose key parses for the requested slave, which is how several slaves share a
 * box.
 */
#include "MarcasRegistrosModbus.h"

#include "Plataforma/Cajas/Caja.h"

using namespace Qt::StringLiterals;

namespace MarcasRegistrosModbusInterno {

// Un entero en decimal, con signo opcional y sin nada más.
std::optional<int> entero(const QString& texto)
{
    // toInt() would accept surrounding spaces and a leading plus, so they are refused first: "+3"
    // and " 3" give nothing, "-3" passes.
    if (texto.isEmpty() || texto.trimmed() != texto || texto.startsWith(u'+'))
        return std::nullopt;
    bool ok = false;
    const int n = texto.toInt(&ok, 10);
    return ok ? std::optional<int>(n) : std::nullopt;
}

} // namespace MarcasRegistrosModbusInterno

QString Modbus::claveRegistro(int esclavo, int tipo, int direccion)
{
    return QString::number(esclavo) % u"_"_s % QString::number(tipo) % u"_"_s % QString::number(direccion);
}

std::optional<DireccionModbus> Modbus::direccionDeClave(const QString& clave, int esclavo)
{
    using MarcasRegistrosModbusInterno::entero;
    const QString prefijo = QString::number(esclavo) % u"_"_s;
    // The prefix includes the underscore, so slave 1 does not pick up 12_3_100.
    if (!clave.startsWith(prefijo))
        return std::nullopt;
    const QStringList partes = clave.mid(prefijo.size()).split(u'_');
    if (partes.size() != 2)
        return std::nullopt;
    const auto tipo = entero(partes[0]);
    const auto direccion = entero(partes[1]);
    if (!tipo || !direccion)
        return std::nullopt;
    // For slave 1, "1_3_100" leaves "3_100" and gives {3, 100}; ranges are not checked.
    return DireccionModbus{*tipo, *direccion};
}

std::optional<std::map<DireccionModbus, Interpretacion>> Modbus::cargarInterpretaciones(const Caja& caja,
                                                                                        int esclavo)
{
    std::map<DireccionModbus, Interpretacion> leidas;
    for (const ClaveCaja& clave : caja.claves()) {
        if (clave.esEntera())
            continue;
        const auto par = direccionDeClave(clave.texto(), esclavo);
        const Caja::Json* valor = caja.ver(clave);
        if (!par || valor == nullptr || !valor->is_object())
            continue;
        auto interpretacion = Interpretacion::desdeMapa(*valor);
        // No value differs from an empty map, which means that no entry matched.
        if (!interpretacion)
            return std::nullopt;
        leidas[*par] = std::move(*interpretacion);
    }
    return leidas;
}

bool Modbus::guardarInterpretacion(Caja& caja, int esclavo, DireccionModbus direccion,
                                   const Interpretacion& interpretacion)
{
    return caja.poner(claveRegistro(esclavo, direccion.first, direccion.second), interpretacion.aMapa()).ok();
}

std::set<DireccionModbus> Modbus::cargarNoEscribibles(const Caja& caja, int esclavo)
{
    std::set<DireccionModbus> pares;
    for (const ClaveCaja& clave : caja.claves()) {
        if (clave.esEntera())
            continue;
        // The key alone makes the mark; the stored value is not read.
        if (const auto par = direccionDeClave(clave.texto(), esclavo))
            pares.insert(*par);
    }
    return pares;
}

bool Modbus::marcarNoEscribible(Caja& caja, int esclavo, DireccionModbus direccion)
{
    return caja.poner(claveRegistro(esclavo, direccion.first, direccion.second), Caja::Json(true)).ok();
}
