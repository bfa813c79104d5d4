/*
 * Simulates the slaves of a Modbus RTU bus in memory, without opening a port. desdeJson builds the
 * bus from its description; atender then takes one complete request frame, checks its CRC, finds
 * the slave addressed and has responder read or change its tables. The outcome is a reply frame
 * with its delay, or nothing when a real bus would stay silent. Faults configured for a slave are
 * put into the finished reply, after the request has taken effect. The LineaModbus functions
 * supply the CRC and the character and silence times.
 */
#include "BusModbus.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using namespace Qt::StringLiterals;
using Json = nlohmann::json;

namespace BusModbusInterno {

// Each key is a decimal start address and each value is one number or a list for consecutive
// addresses: "100": [7, 8, 9] fills 100, 101 and 102. A missing table is left empty; a key or
// value that is not a number throws, and desdeJson turns that into its error.
template <typename T> void leerTabla(const Json& objeto, const char* clave, std::map<int, T>& tabla)
{
    const auto it = objeto.find(clave);
    if (it == objeto.end() || !it->is_object())
        return;
    for (const auto& [direccion, valor] : it->items()) {
        const int inicio = std::stoi(direccion);
        if (valor.is_array()) {
            for (std::size_t i = 0; i < valor.size(); ++i)
                tabla[inicio + int(i)] = static_cast<T>(valor[i].template get<int>());
        } else {
            tabla[inicio] = static_cast<T>(valor.template get<int>());
        }
    }
}

// An exception reply is the function with its top bit set plus a code: unit 1, function 3, code 2
// gives 01 83 02 and the CRC.
QByteArray excepcion(int unidad, int funcion, int codigo)
{
    QByteArray t;
    t.append(static_cast<char>(unidad));
    t.append(static_cast<char>(funcion | 0x80));
    t.append(static_cast<char>(codigo));
    return LineaModbus::conCrc(t);
}

// Reads a big-endian word; the caller must have checked that t reaches i + 1. The casts avoid the
// sign extension of bytes from 0x80 up.
int palabra(const QByteArray& t, int i)
{
    return (static_cast<quint8>(t[i]) << 8) | static_cast<quint8>(t[i + 1]);
}

} // namespace BusModbusInterno

// Works from the lowest bit, hence the reflected polynomial 0xA001. The bytes 01 03 00 00 00 0A
// give 0xCDC5; no data gives the initial 0xFFFF.
quint16 LineaModbus::crc16(const QByteArray& datos)
{
    quint16 crc = 0xFFFF;
    for (const char c : datos) {
        crc ^= static_cast<quint8>(c);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 1U) ? static_cast<quint16>((crc >> 1U) ^ 0xA001U) : static_cast<quint16>(crc >> 1U);
    }
    return crc;
}

QByteArray LineaModbus::conCrc(QByteArray datos)
{
    // The CRC goes low byte first, unlike the other words of a frame: 0xCDC5 is sent as C5 CD.
    const quint16 crc = crc16(datos);
    datos.append(static_cast<char>(crc & 0xFFU));
    datos.append(static_cast<char>(crc >> 8U));
    return datos;
}

int LineaModbus::bitsCaracter(const AjustesLinea& ajustes)
{
    // Start bit, eight data bits, parity if there is one, and stop bits: 10 without parity and
    // with one stop bit, 11 with parity.
    return 1 + 8 + (ajustes.paridad == ParidadBus::ninguna ? 0 : 1) + ajustes.bitsParada;
}

std::chrono::microseconds LineaModbus::duracionCaracter(const AjustesLinea& a)
{
    // Rounds up so the time is never short: 10 bits at 9600 baud are 1041.67 µs, returned as 1042.
    // baudios must be positive, since it divides here and below.
    return std::chrono::microseconds((qint64(bitsCaracter(a)) * 1000000 + a.baudios - 1) / a.baudios);
}

std::chrono::microseconds LineaModbus::silencioTrama(const AjustesLinea& a)
{
    // Above 19200 baud the silence is fixed, as Modbus RTU recommends, and no longer shrinks with
    // the speed.
    if (a.baudios > 19200)
        return std::chrono::microseconds(1750);
    // Three and a half characters are 7/2, so doubling the divisor keeps the sum in integers. With
    // 10 bits at 9600 baud, 70000000 / 19200 rounds up to 3646 µs.
    const qint64 dosBaudios = qint64(2) * a.baudios;
    return std::chrono::microseconds((qint64(bitsCaracter(a)) * 7 * 1000000 + dosBaudios - 1) / dosBaudios);
}

std::optional<BusModbus> BusModbus::desdeJson(const QByteArray& json, QString* error)
{
    const Json raiz = Json::parse(json.toStdString(), nullptr, false);
    if (raiz.is_discarded() || !raiz.is_object()) {
        if (error)
            *error = u"el bus no es un objeto JSON"_s;
        return std::nullopt;
    }
    // Any missing required field, wrong type or bad number throws in here, so the caller gets a
    // whole bus or none. error may be null.
    try {
        BusModbus bus;
        bus._ajustes.baudios = raiz.value("baudios", 9600);
        const std::string paridad = raiz.value("paridad", std::string("ninguna"));
        // Any other text means no parity.
        bus._ajustes.paridad = paridad == "par"
                                   ? ParidadBus::par
                                   : (paridad == "impar" ? ParidadBus::impar : ParidadBus::ninguna);
        for (const Json& e : raiz.value("esclavos", Json::array())) {
            EsclavoSimulado esclavo;
            // at() makes the unit compulsory, and likewise the function of an exception rule; the
            // rest has defaults.
            esclavo.unidad = e.at("unidad").get<int>();
            BusModbusInterno::leerTabla(e, "bobinas", esclavo.bobinas);
            BusModbusInterno::leerTabla(e, "discretas", esclavo.discretas);
            BusModbusInterno::leerTabla(e, "mantenimiento", esclavo.mantenimiento);
            BusModbusInterno::leerTabla(e, "entrada", esclavo.entrada);
            if (const auto it = e.find("identificacion"); it != e.end() && it->is_object()) {
                for (const auto& [id, texto] : it->items())
                    esclavo.identificacion[std::stoi(id)] = texto.get<std::string>();
            }
            for (const Json& r : e.value("excepciones", Json::array())) {
                ReglaExcepcion regla;
                regla.funcion = r.at("funcion").get<int>();
                // With only "funcion" given, the rule covers every address and answers code 4.
                regla.desde = r.value("desde", 0);
                regla.hasta = r.value("hasta", 65535);
                regla.codigo = r.value("codigo", 4);
                esclavo.excepciones.push_back(regla);
            }
            esclavo.retardoMs = e.value("retardoMs", 0);
            esclavo.apagado = e.value("apagado", false);
            esclavo.rechazarEscrituras = e.value("rechazarEscrituras", 0);
            esclavo.fallo = e.value("fallo", std::string());
            bus._esclavos.push_back(std::move(esclavo));
        }
        return bus;
    } catch (const std::exception& ex) {
        if (error)
            *error = u"bus no válido: "_s % QString::fromUtf8(ex.what());
        return std::nullopt;
    }
}

// Returns the bus's own element, not a copy, so writes made through it last. If a unit is
// repeated, the first one answers.
EsclavoSimulado* BusModbus::esclavo(int unidad)
{
    for (EsclavoSimulado& e : _esclavos) {
        if (e.unidad == unidad)
            return &e;
    }
    return nullptr;
}

std::optional<BusModbus::Respuesta> BusModbus::atender(const QByteArray& trama)
{
    // Unit, function and two CRC bytes are the least a frame can have. Broken frames get silence,
    // not an exception, because their address cannot be relied on.
    if (trama.size() < 4)
        return std::nullopt;
    if (LineaModbus::crc16(trama.left(trama.size() - 2)) !=
        (static_cast<quint8>(trama[trama.size() - 2]) | (static_cast<quint8>(trama[trama.size() - 1]) << 8)))
        return std::nullopt;
    const int unidad = static_cast<quint8>(trama[0]);
    // Unit 0 is broadcast: every slave that is on carries out the request and none replies, since
    // their answers would collide.
    if (unidad == 0) {
        for (EsclavoSimulado& e : _esclavos) {
            if (!e.apagado)
                responder(e, trama, true);
        }
        return std::nullopt;
    }
    EsclavoSimulado* e = esclavo(unidad);
    // An absent slave and one switched off look the same to the master: no reply.
    if (e == nullptr || e->apagado)
        return std::nullopt;
    QByteArray respuesta = responder(*e, trama, false);
    if (respuesta.isEmpty())
        return std::nullopt;
    // From here the reply is spoiled on purpose. XOR with a non-zero value always changes the
    // byte, so this CRC can never match.
    if (e->fallo == "crc") {
        respuesta[respuesta.size() - 1] = static_cast<char>(static_cast<quint8>(respuesta.back()) ^ 0x5AU);
    } else if (e->fallo == "unidad") {
        respuesta[0] = static_cast<char>(e->unidad + 1);
        // The CRC is computed again so that the wrong unit is the only error the master can
        // notice; the next case does the same for the function.
        respuesta = LineaModbus::conCrc(respuesta.left(respuesta.size() - 2));
    } else if (e->fallo == "funcion") {
        // Keeps the exception bit and replaces the rest: 0x03 becomes 0x11 and 0x83 becomes 0x91.
        respuesta[1] = static_cast<char>((static_cast<quint8>(respuesta[1]) & 0x80U) | 0x11U);
        respuesta = LineaModbus::conCrc(respuesta.left(respuesta.size() - 2));
    } else if (e->fallo == "corta") {
        // Takes away the CRC and one byte more; the shortest reply, an exception of 5 bytes, is
        // left with 2.
        respuesta.chop(3);
    }
    // The delay is only reported; waiting for it is up to the caller.
    return Respuesta{std::move(respuesta), std::chrono::milliseconds(e->retardoMs)};
}

// Expects a frame whose CRC is already checked and still attached, so the sizes compared below
// include its two bytes. An empty result means silence, both for malformed requests and for
// broadcasts.
QByteArray BusModbus::responder(EsclavoSimulado& e, const QByteArray& t, bool difusion)
{
    using BusModbusInterno::excepcion;
    using BusModbusInterno::palabra;
    const int funcion = static_cast<quint8>(t[1]);
    const int u = e.unidad;
    const auto regla = [&](int desde, int hasta) -> int {
        for (const ReglaExcepcion& r : e.excepciones) {
            // It is enough for the ranges to overlap: a rule for 10 to 20 stops a read of 5 to 10.
            // The first rule that matches decides, and 0 means none does.
            if (r.funcion == funcion && r.desde <= hasta && desde <= r.hasta)
                return r.codigo;
        }
        return 0;
    };
    QByteArray r;
    r.append(static_cast<char>(u));
    r.append(static_cast<char>(funcion));
    switch (funcion) {
    case 1:
    case 2:
    case 3:
    case 4: {
        if (difusion || t.size() != 8)
            return {};
        const int inicio = palabra(t, 2);
        const int cantidad = palabra(t, 4);
        const bool bits = funcion <= 2;
        // The limits keep the data within the single byte that holds its length: 2000 bits and 125
        // registers both take 250 bytes. The last address may be 65535, so the sum may reach
        // 65536.
        if (cantidad < 1 || cantidad > (bits ? 2000 : 125) || inicio + cantidad > 65536)
            return excepcion(u, funcion, 3);
        // Rules go before the lookup, so a configured exception also applies to addresses that do
        // not exist.
        if (const int c = regla(inicio, inicio + cantidad - 1))
            return excepcion(u, funcion, c);
        if (bits) {
            const auto& tabla = funcion == 1 ? e.bobinas : e.discretas;
            // Starts at zero, which leaves the padding bits clear. Ten bits need (10 + 7) / 8 = 2
            // bytes, and number 9 goes to bit 1 of the second.
            QByteArray datos((cantidad + 7) / 8, '\0');
            for (int i = 0; i < cantidad; ++i) {
                const auto it = tabla.find(inicio + i);
                // One gap in the range rejects the whole read; the partial reply is discarded.
                if (it == tabla.end())
                    return excepcion(u, funcion, 2);
                if (it->second)
                    datos[i / 8] = static_cast<char>(static_cast<quint8>(datos[i / 8]) | (1U << (i % 8)));
            }
            r.append(static_cast<char>(datos.size()));
            r.append(datos);
        } else {
            const auto& tabla = funcion == 3 ? e.mantenimiento : e.entrada;
            r.append(static_cast<char>(2 * cantidad));
            for (int i = 0; i < cantidad; ++i) {
                const auto it = tabla.find(inicio + i);
                if (it == tabla.end())
                    return excepcion(u, funcion, 2);
                r.append(static_cast<char>(it->second >> 8U));
                r.append(static_cast<char>(it->second & 0xFFU));
            }
        }
        return LineaModbus::conCrc(r);
    }
    case 5:
    case 6: {
        if (t.size() != 8)
            return {};
        const int direccion = palabra(t, 2);
        const int valor = palabra(t, 4);
        // A coil accepts just these two values, on and off; any other is code 3.
        if (funcion == 5 && valor != 0xFF00 && valor != 0x0000)
            return difusion ? QByteArray() : excepcion(u, funcion, 3);
        // All checks come before the change, so a rejected write leaves the tables as they were.
        // The order is rule, address, and then the general refusal of writes, which is itself the
        // code to return.
        int codigo = regla(direccion, direccion);
        const bool existe =
            funcion == 5 ? e.bobinas.count(direccion) != 0 : e.mantenimiento.count(direccion) != 0;
        // Writing never creates an address: it must be in the JSON description.
        if (codigo == 0 && !existe)
            codigo = 2;
        if (codigo == 0)
            codigo = e.rechazarEscrituras;
        if (codigo != 0)
            return difusion ? QByteArray() : excepcion(u, funcion, codigo);
        if (funcion == 5)
            e.bobinas[direccion] = valor == 0xFF00;
        else
            e.mantenimiento[direccion] = static_cast<quint16>(valor);
        // A successful write is confirmed by returning the request as it came, CRC included.
        return difusion ? QByteArray() : t;
    }
    case 43: {
        if (difusion || t.size() != 7 || static_cast<quint8>(t[2]) != 0x0E)
            return {};
        // This function carries no address, so just rules whose range includes 0 apply, as the
        // default range does.
        if (const int c = regla(0, 0))
            return excepcion(u, funcion, c);
        if (e.identificacion.empty())
            return excepcion(u, funcion, 1);
        r.append(static_cast<char>(0x0E));
        // Repeats the read code of the request. The object asked for in t[4] is not looked at: the
        // reply carries all of them.
        r.append(t[3]);
        r.append(static_cast<char>(0x01));
        r.append(static_cast<char>(0x00));
        r.append(static_cast<char>(0x00));
        // The count and each text length take one byte, so neither may exceed 255.
        r.append(static_cast<char>(e.identificacion.size()));
        for (const auto& [id, texto] : e.identificacion) {
            r.append(static_cast<char>(id));
            r.append(static_cast<char>(texto.size()));
            r.append(texto.data(), qsizetype(texto.size()));
        }
        return LineaModbus::conCrc(r);
    }
    default:
        return difusion ? QByteArray() : excepcion(u, funcion, 1);
    }
}
