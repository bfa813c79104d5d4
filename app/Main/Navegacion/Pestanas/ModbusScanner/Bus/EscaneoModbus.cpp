#include "EscaneoModbus.h"

#include "AdaptadoresBus.h"
#include "ClienteModbusRtu.h"
#include "DiagnosticoModbus.h"
#include "SesionTrabajoBus.h"
#include "TrabajadorBus.h"

#include <exception>

using namespace Qt::StringLiterals;
using namespace std::chrono;

namespace EscaneoModbusInterno {

// Una petición de un elemento en la dirección 0; un error al construirla o enviarla da error indefinido.
CodigoRespuestaModbus leerUno(ClienteModbusRtu& cliente, int unidad, TipoElementoModbus tipo,
                              const QString& nombre)
{
    try {
        auto peticion = PeticionModbus::leer(unidad, ElementoModbus{nombre, tipo, 0, {}});
        if (!peticion.ok())
            return CodigoRespuestaModbus::errorIndefinido;
        return cliente.enviar(peticion.valor());
    } catch (...) {
        return CodigoRespuestaModbus::errorIndefinido;
    }
}

QString textoBool(bool valor)
{
    return valor ? u"true"_s : u"false"_s;
}

} // namespace EscaneoModbusInterno

CodigoRespuestaModbus Modbus::enviarSonda(ClienteModbusRtu& cliente, int unidad)
{
    return EscaneoModbusInterno::leerUno(cliente, unidad, TipoElementoModbus::registroMantenimiento,
                                         u"sonda"_s);
}

std::vector<int> Modbus::_probarFuncionesSoportadas(const EmisorRespuesta& puertoRespuesta, int unidad,
                                                    ClienteModbusRtu& cliente,
                                                    const std::function<bool()>& cancelado)
{
    struct Sonda
    {
        int funcion;
        TipoElementoModbus tipo;
        QString nombre;
    };
    const Sonda sondas[] = {{1, TipoElementoModbus::bobina, u"c0"_s},
                            {2, TipoElementoModbus::entradaDiscreta, u"d0"_s},
                            {4, TipoElementoModbus::registroEntrada, u"ir0"_s}};
    std::vector<int> funciones;
    for (const Sonda& s : sondas) {
        if (cancelado())
            continue;
        puertoRespuesta.enviarRegistro(EscaneoProbando{unidad});
        const CodigoRespuestaModbus codigo = EscaneoModbusInterno::leerUno(cliente, unidad, s.tipo, s.nombre);
        if (codigo != CodigoRespuestaModbus::funcionIlegal && !nadieContesto(codigo))
            funciones.push_back(s.funcion);
    }
    return funciones;
}

void Modbus::_ejecutarEscaneoModbus(const PeticionEscaneo& p)
{
    using EscaneoModbusInterno::textoBool;
    _logDiag(u"escaneo INICIO puerto="_s % p.puerto % u" baud="_s % QString::number(p.baudRate) %
             u" paridad="_s % _nombreParidad(p.paridad) % u" timeout="_s % QString::number(p.timeoutMs) %
             u" rango="_s % QString::number(p.desde) % u"-"_s % QString::number(p.hasta));
    SesionTrabajoBus sesion(u"escaneo"_s, u"escaneo cancelar recibido"_s, p.puertoRespuesta, p.puerto,
                            p.baudRate, p.paridad, p.timeoutMs);
    if (!sesion.conectar()) {
        p.puertoRespuesta.enviarRegistro(EscaneoConexionFallida{});
        _logDiag(u"escaneo FIN (conexión fallida)"_s);
        return;
    }
    const std::function<bool()>& cancelado = sesion.cancelado();
    ClienteModbusRtu& cliente = sesion.cliente();
    for (int a = p.desde; a <= p.hasta && !cancelado(); ++a) {
        p.puertoRespuesta.enviarRegistro(EscaneoProbando{a});
        const microseconds inicio = sesion.adaptador().ahora();
        const CodigoRespuestaModbus codigo = enviarSonda(cliente, a);
        const microseconds tiempo = sesion.adaptador().ahora() - inicio;
        EscaneoResultado resultado{a, codigo, tiempo, {}, std::nullopt};
        if (!nadieContesto(codigo)) {
            if (codigo != CodigoRespuestaModbus::funcionIlegal)
                resultado.funciones.push_back(3);
            if (!cancelado()) {
                for (const int f : _probarFuncionesSoportadas(p.puertoRespuesta, a, cliente, cancelado))
                    resultado.funciones.push_back(f);
            }
            if (!cancelado()) {
                p.puertoRespuesta.enviarRegistro(EscaneoProbando{a});
                resultado.identificacion = _leerIdentificacionDispositivo(cliente, a, p.timeoutMs);
            }
        }
        p.puertoRespuesta.enviarRegistro(std::move(resultado));
    }
    _logDiag(u"escaneo bucle terminado (cancelado="_s % textoBool(cancelado()) % u")"_s);
    sesion.cerrar();
    _logDiag(u"escaneo FIN: enviando _EscaneoCompletado"_s);
    p.puertoRespuesta.enviarRegistro(EscaneoCompletado{});
}
