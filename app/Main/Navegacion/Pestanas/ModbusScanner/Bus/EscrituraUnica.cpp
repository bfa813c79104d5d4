#include "EscrituraUnica.h"

#include "AdaptadoresBus.h"
#include "ClienteModbusRtu.h"
#include "DiagnosticoModbus.h"
#include "ElementosModbus.h"

#include <exception>

using namespace Qt::StringLiterals;

namespace EscrituraUnicaInterno {

QString textoValor(const std::variant<bool, qint64>& valor)
{
    if (const bool* b = std::get_if<bool>(&valor))
        return *b ? u"true"_s : u"false"_s;
    return QString::number(std::get<qint64>(valor));
}

// Un registro fuera de 16 bits no se trunca: en un equipo en marcha 70000 escribiría 4464.
bool fueraDeRango(int tipo, const std::variant<bool, qint64>& valor)
{
    const qint64* n = std::get_if<qint64>(&valor);
    return n != nullptr && !Modbus::tipoDeBits(tipo) && (*n < 0 || *n > 0xFFFF);
}

quint16 palabraDe(int tipo, const std::variant<bool, qint64>& valor)
{
    if (const bool* b = std::get_if<bool>(&valor))
        return *b ? 1 : 0;
    const qint64 n = std::get<qint64>(valor);
    // En una bobina cualquier número distinto de 0 la enciende.
    if (Modbus::tipoDeBits(tipo))
        return n != 0 ? 1 : 0;
    return static_cast<quint16>(n & 0xFFFF);
}

CodigoRespuestaModbus escribir(const PeticionEscritura& p, ClienteModbusRtu& cliente)
{
    try {
        if (p.direccion < 0 || p.direccion > 0xFFFF)
            return CodigoRespuestaModbus::errorIndefinido;
        auto peticion = PeticionModbus::escribir(p.unitId, Modbus::_elementoDe(p.tipo, p.direccion),
                                                 palabraDe(p.tipo, p.valor));
        if (!peticion.ok())
            return CodigoRespuestaModbus::errorIndefinido;
        return cliente.enviar(peticion.valor());
    } catch (...) {
        return CodigoRespuestaModbus::errorIndefinido;
    }
}

bool rechazoDelEsclavo(const PeticionEscritura& p, CodigoRespuestaModbus codigo)
{
    using C = CodigoRespuestaModbus;
    if (Modbus::tipoElemento(p.tipo) == TipoElementoModbus::entradaDiscreta ||
        Modbus::tipoElemento(p.tipo) == TipoElementoModbus::registroEntrada)
        return true;
    return codigo == C::funcionIlegal || codigo == C::direccionIlegal || codigo == C::valorIlegal;
}

} // namespace EscrituraUnicaInterno

EscrituraResultado Modbus::escribirConCliente(const PeticionEscritura& p, ClienteModbusRtu& cliente)
{
    using namespace EscrituraUnicaInterno;
    if (fueraDeRango(p.tipo, p.valor)) {
        _logDiag(u"escritura NO ENVIADA: el valor "_s % textoValor(p.valor) %
                 u" no cabe en un registro de 16 bits (0..65535)"_s);
        return EscrituraResultado{};
    }
    const CodigoRespuestaModbus codigo = escribir(p, cliente);
    _logDiag(u"escritura resultado="_s % nombreCodigo(codigo));
    EscrituraResultado resultado;
    resultado.ok = codigo == CodigoRespuestaModbus::exito;
    resultado.rechazada = !resultado.ok && !nadieContesto(codigo);
    resultado.noEscribible = resultado.rechazada && rechazoDelEsclavo(p, codigo);
    return resultado;
}

void Modbus::_ejecutarEscrituraUnica(const PeticionEscritura& p)
{
    using namespace EscrituraUnicaInterno;
    _logDiag(u"escritura INICIO puerto="_s % p.puerto % u" unitId="_s % QString::number(p.unitId) %
             u" tipo="_s % QString::number(p.tipo) % u" direccion="_s % QString::number(p.direccion) %
             u" valor="_s % textoValor(p.valor));
    if (fueraDeRango(p.tipo, p.valor)) {
        _logDiag(u"escritura NO ENVIADA: el valor "_s % textoValor(p.valor) %
                 u" no cabe en un registro de 16 bits (0..65535)"_s);
        p.puertoRespuesta.enviarRegistro(EscrituraResultado{});
        return;
    }

    const std::unique_ptr<PollingSerialPort> adaptador = crearAdaptador(p.puerto, p.baudRate, p.paridad);
    ClienteModbusRtu cliente(*adaptador, p.timeoutMs);
    const auto cerrar = [&] {
        cliente.desconectar();
        _logDiag(u"escritura FIN: disconnect() completado"_s);
    };
    try {
        bool conectado = false;
        try {
            conectado = cliente.conectar();
        } catch (const std::exception& e) {
            _logDiag(u"escritura EXCEPCIÓN en connect(): "_s % QString::fromUtf8(e.what()));
        }
        _logDiag(u"escritura connect() => "_s % (conectado ? u"true"_s : u"false"_s));
        if (!conectado)
            p.puertoRespuesta.enviarRegistro(EscrituraResultado{});
        else
            p.puertoRespuesta.enviarRegistro(escribirConCliente(p, cliente));
    } catch (...) {
        cerrar();
        throw;
    }
    cerrar();
}
