/*
 * Builds Modbus RTU requests and runs them one at a time over a port. The request factories check
 * their input and fix the function, address and quantity, from which the frame and the expected
 * response length follow. The client waits out the silence, writes the frame, then reads a 3-byte
 * header and the rest under one shared timeout. Only a response with a valid CRC is handed back to
 * the request to fill its elements.
 */
#include "ClienteModbusRtu.h"

#include "TramaModbus.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace std::chrono;

TipoElementoModbus Modbus::tipoElemento(int tipo)
{
    switch (tipo) {
    case 1:
        return TipoElementoModbus::bobina;
    case 2:
        return TipoElementoModbus::entradaDiscreta;
    case 4:
        return TipoElementoModbus::registroEntrada;
    default:
        return TipoElementoModbus::registroMantenimiento;
    }
}

bool Modbus::esDeBits(TipoElementoModbus tipo)
{
    return tipo == TipoElementoModbus::bobina || tipo == TipoElementoModbus::entradaDiscreta;
}

int Modbus::maximoGrupo(TipoElementoModbus tipo)
{
    return esDeBits(tipo) ? 2000 : 125;
}

Resultado<PeticionModbus, QString> PeticionModbus::leer(int unidad, ElementoModbus elemento)
{
    std::vector<ElementoModbus> uno;
    uno.push_back(std::move(elemento));
    return leerGrupo(unidad, std::move(uno));
}

Resultado<PeticionModbus, QString> PeticionModbus::leerGrupo(int unidad,
                                                             std::vector<ElementoModbus> elementos)
{
    if (elementos.empty())
        return u"grupo vacío"_s;
    // A la difusión (unidad 0) no contesta nadie: solo se escribe.
    if (unidad == 0)
        return u"la difusión no se lee"_s;
    const TipoElementoModbus tipo = elementos.front().tipo;
    for (const ElementoModbus& e : elementos) {
        if (e.tipo != tipo)
            return u"grupo de tipos mezclados"_s;
    }
    const int maximo = Modbus::maximoGrupo(tipo);
    if (int(elementos.size()) > maximo)
        return QString(u"grupo de más de "_s % QString::number(maximo) % u" elementos"_s);
    // The span and start address below rely on this order. Repeated addresses are kept, and each
    // such element receives the same value.
    std::sort(elementos.begin(), elementos.end(),
              [](const ElementoModbus& a, const ElementoModbus& b) { return a.direccion < b.direccion; });
    // Gaps are read too: registers 10, 12 and 15 give 15 - 10 + 1 = 6 registers starting at 10.
    const int tramo = elementos.back().direccion - elementos.front().direccion + 1;
    // A small group can still be too wide: registers 0 and 125 are two elements but span 126, over
    // the limit of 125.
    if (tramo > maximo)
        return QString(u"tramo de más de "_s % QString::number(maximo) % u" elementos"_s);
    PeticionModbus p;
    p._unidad = unidad;
    // The enumerator values double as the read function codes sent on the wire, so they cannot be
    // renumbered freely.
    p._funcion = static_cast<quint8>(static_cast<int>(tipo));
    p._direccion = elementos.front().direccion;
    p._cantidad = static_cast<quint16>(tramo);
    p._elementos = std::move(elementos);
    return p;
}

Resultado<PeticionModbus, QString> PeticionModbus::escribir(int unidad, ElementoModbus elemento,
                                                            quint16 valor)
{
    PeticionModbus p;
    p._unidad = unidad;
    if (elemento.tipo == TipoElementoModbus::bobina) {
        p._funcion = 5;
        // Any nonzero value switches the coil on; what is stored is the wire value, not 1.
        p._valorEscrito = valor != 0 ? 0xFF00 : 0x0000;
    } else if (elemento.tipo == TipoElementoModbus::registroMantenimiento) {
        p._funcion = 6;
        p._valorEscrito = valor;
    } else {
        return u"el tipo no se escribe"_s;
    }
    p._direccion = elemento.direccion;
    p._cantidad = 1;
    p._elementos.push_back(std::move(elemento));
    return p;
}

QByteArray PeticionModbus::trama() const
{
    QByteArray t;
    t.append(static_cast<char>(_unidad));
    t.append(static_cast<char>(_funcion));
    t.append(static_cast<char>(_direccion >> 8U));
    t.append(static_cast<char>(_direccion & 0xFFU));
    // The last field is the value in a write and the quantity in a read, high byte first. Reading
    // 6 holding registers from 0x0102 on unit 1 gives 01 03 01 02 00 06 before the CRC.
    const quint16 cuarto = esEscritura() ? _valorEscrito : _cantidad;
    t.append(static_cast<char>(cuarto >> 8U));
    t.append(static_cast<char>(cuarto & 0xFFU));
    return Modbus::conCrc(t);
}

int PeticionModbus::restoRespuesta() const
{
    // A write response is 8 bytes long and its first 3 are already read, which leaves 5.
    if (esEscritura())
        return 5;
    // Bits travel eight to a byte, rounded up: 10 coils need (10 + 7) / 8 = 2 data bytes, plus 2
    // of CRC. Six registers need 12 + 2 = 14.
    if (_funcion == 1 || _funcion == 2)
        return (_cantidad + 7) / 8 + 2;
    return 2 * _cantidad + 2;
}

void PeticionModbus::aplicarRespuesta(const QByteArray& respuesta)
{
    // Written values come from the request itself, which is why a broadcast can pass an empty
    // response. A coil's 0xFF00 becomes 1.
    if (esEscritura()) {
        for (ElementoModbus& e : _elementos)
            e.valor = _funcion == 5 ? quint16(_valorEscrito != 0 ? 1 : 0) : _valorEscrito;
        return;
    }
    const auto byte = [&](qsizetype i) { return static_cast<quint8>(respuesta[i]); };
    for (ElementoModbus& e : _elementos) {
        const int desplazamiento = e.direccion - _direccion;
        if (_funcion == 1 || _funcion == 2) {
            // Data starts at byte 3, lowest bit first: offset 10 is bit 2 of byte 4. The size
            // check keeps the two CRC bytes out, and an element beyond the data keeps its earlier
            // value.
            const qsizetype i = 3 + desplazamiento / 8;
            if (i < respuesta.size() - 2)
                e.valor = quint16((byte(i) >> (desplazamiento % 8)) & 1U);
        } else {
            // Two bytes per register, high byte first: offset 5 is taken from bytes 13 and 14.
            const qsizetype i = 3 + 2 * qsizetype(desplazamiento);
            if (i + 1 < respuesta.size() - 2)
                e.valor = quint16((byte(i) << 8U) | byte(i + 1));
        }
    }
}

ClienteModbusRtu::ClienteModbusRtu(PuertoModbus& puerto, int timeoutMs)
    : _puerto(puerto), _timeoutMs(timeoutMs)
{}

bool ClienteModbusRtu::conectar()
{
    if (!_puerto.isOpen())
        _puerto.open();
    return _puerto.isOpen();
}

void ClienteModbusRtu::desconectar()
{
    if (_puerto.isOpen())
        _puerto.close();
}

void ClienteModbusRtu::guardarSilencio()
{
    // Counted from the last traffic and not from now, so time the line has already been idle is
    // not waited again.
    _puerto.esperarHasta(_puerto.ultimoTrafico() + _puerto.silencioEntreTramas());
}

CodigoRespuestaModbus ClienteModbusRtu::enviar(PeticionModbus& peticion)
{
    using C = CodigoRespuestaModbus;
    // Held for the whole exchange so that two requests cannot mix their bytes on the line. The
    // mutex is not recursive, so nothing called from here may take it again.
    const std::lock_guard bloqueo(_cerrojo);
    // Cleared before anything can fail, so that an earlier response's header is never taken for
    // this one's.
    _cabecera.clear();
    if (!conectar())
        return C::conexionFallida;
    guardarSilencio();
    const int timeout = peticion.timeoutMs.value_or(_timeoutMs);
    // Started after the silence, which therefore does not use up the timeout.
    const microseconds inicio = _puerto.ahora();
    const auto resto = [&]() -> int {
        const auto gastado = duration_cast<milliseconds>(_puerto.ahora() - inicio).count();
        return int(timeout - gastado);
    };
    _puerto.flush();
    const QByteArray trama = peticion.trama();
    const EscrituraPuerto escrito = _puerto.write(trama, timeout);
    if (escrito.error)
        return C::transmisionFallida;
    // A partial write reports the same code as a missing response.
    if (escrito.escritos < trama.size())
        return C::tiempoAgotado;
    // Una escritura a la difusión no tiene respuesta: escrita entera, hecha.
    if (peticion.unidad() == 0) {
        peticion.aplicarRespuesta({});
        return C::exito;
    }

    int falta = resto();
    // The write and both reads share the timeout: with 300 ms allowed and 120 spent, 180 remain.
    // Exactly zero still permits a read; only a negative remainder gives up.
    if (falta < 0)
        return C::tiempoAgotado;
    LecturaPuerto cabecera = _puerto.read(3, falta);
    if (cabecera.error)
        return C::recepcionFallida;
    // Saved before the checks so that callers can inspect a short or unexpected header too. The
    // later append to the response does not change this copy.
    _cabecera = cabecera.bytes;
    if (cabecera.bytes.size() < 3)
        return C::tiempoAgotado;
    QByteArray& respuesta = cabecera.bytes;
    if (static_cast<quint8>(respuesta[0]) != peticion.unidad())
        return C::unidadErronea;
    const auto funcion = static_cast<quint8>(respuesta[1]);
    // Una excepción se toma por su código sin leer el resto (ni su CRC).
    if (funcion & 0x80U)
        return Modbus::codigoDeExcepcion(static_cast<quint8>(respuesta[2]));
    if (funcion != peticion.funcion())
        return C::funcionErronea;

    falta = resto();
    if (falta < 0)
        return C::tiempoAgotado;
    // The length to read is worked out from the request, not from the byte count in the response.
    const int queda = peticion.restoRespuesta();
    const LecturaPuerto cola = _puerto.read(queda, falta);
    if (cola.error)
        return C::recepcionFallida;
    if (cola.bytes.size() < queda)
        return C::tiempoAgotado;
    respuesta.append(cola.bytes);
    // Checked over header and remainder together, before any element is touched, so a damaged
    // frame leaves the values as they were.
    if (!Modbus::_crcValida(respuesta))
        return C::sumaErronea;
    peticion.aplicarRespuesta(respuesta);
    return C::exito;
}
