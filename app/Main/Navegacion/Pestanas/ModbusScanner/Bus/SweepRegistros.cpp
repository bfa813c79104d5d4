#include "SweepRegistros.h"

#include "AdaptadoresBus.h"
#include "ClienteModbusRtu.h"
#include "DiagnosticoModbus.h"
#include "SesionTrabajoBus.h"
#include "TrabajadorBus.h"

#include <QStringList>

#include <algorithm>
#include <exception>

using namespace Qt::StringLiterals;
using namespace std::chrono;

namespace SweepRegistrosInterno {

// Direcciones sueltas calladas seguidas tras las que un tipo se da por acabado.
constexpr int maximoCalladas = 2000;
// Bloques buenos más cortos que el máximo tras los que el bloque se dobla.
constexpr int buenosParaDoblar = 20;

QString textoBool(bool valor)
{
    return valor ? u"true"_s : u"false"_s;
}

QString textoTipos(const std::set<int>& tipos)
{
    QStringList partes;
    for (const int t : tipos)
        partes.append(QString::number(t));
    return u"{"_s % partes.join(u", "_s) % u"}"_s;
}

} // namespace SweepRegistrosInterno

void Modbus::_barrerTipo(const PeticionSweep& p, ClienteModbusRtu& cliente, int tipo,
                         const std::function<bool()>& cancelado)
{
    using namespace SweepRegistrosInterno;
    const int maximo = bloqueMaximo(tipo);
    const bool deBits = tipoDeBits(tipo);
    const int ultima = p.inicio + p.cantidad - 1;
    int direccion = p.inicio;
    int bloque = maximo;
    int buenos = 0;
    int calladas = 0;
    microseconds masLenta{0};
    bool primerBloque = true;
    bool reintento = false;

    while (direccion <= ultima) {
        if (cancelado())
            return;
        bloque = std::min(bloque, ultima - direccion + 1);
        reintento = false;
        // Los reintentos de un bloque partido vuelven aquí con la misma dirección.
        while (true) {
            p.puertoRespuesta.enviarRegistro(SweepProgreso{tipo, direccion});
            const int timeout = reintento ? timeoutAprendido(p.timeoutMs, masLenta) : p.timeoutMs;
            auto peticion = lecturaDeTramo(p.unitId, tipo, direccion, bloque, timeout);
            const microseconds inicio = cliente.puerto().ahora();
            const CodigoRespuestaModbus codigo = peticion.ok()
                                                     ? enviarSinExcepciones(cliente, peticion.valor())
                                                     : CodigoRespuestaModbus::errorIndefinido;
            const microseconds tiempo = cliente.puerto().ahora() - inicio;

            if (codigo == CodigoRespuestaModbus::exito) {
                masLenta = std::max(masLenta, tiempo);
                for (const ElementoModbus& e : peticion.valor().elementos())
                    p.puertoRespuesta.enviarRegistro(
                        SweepRegistro{tipo, e.direccion, _valorDe(deBits, e.valor)});
                direccion += bloque;
                if (bloque == maximo) {
                    buenos = 0;
                } else if (++buenos >= buenosParaDoblar) {
                    bloque = std::min(2 * bloque, maximo);
                    buenos = 0;
                }
                calladas = 0;
                primerBloque = false;
                break;
            }
            if (primerBloque && codigo == CodigoRespuestaModbus::funcionIlegal) {
                p.puertoRespuesta.enviarRegistro(SweepTipoNoSoportado{tipo});
                return;
            }
            if (bloque == 1) {
                p.puertoRespuesta.enviarRegistro(SweepRegistro{tipo, direccion, std::monostate{}});
                if (++calladas >= maximoCalladas)
                    return;
                direccion += 1;
                buenos = 0;
                primerBloque = false;
                break;
            }
            bloque = (bloque + 1) / 2;
            reintento = true;
        }
    }
}

void Modbus::_ejecutarSweepRegistros(const PeticionSweep& p)
{
    using namespace SweepRegistrosInterno;
    _logDiag(u"sweep INICIO puerto="_s % p.puerto % u" unitId="_s % QString::number(p.unitId) % u" tipos="_s %
             textoTipos(p.tipos) % u" rango="_s % QString::number(p.inicio) % u"+"_s %
             QString::number(p.cantidad));
    SesionTrabajoBus sesion(u"sweep"_s, u"sweep CANCELAR recibido (comandoPort)"_s, p.puertoRespuesta,
                            p.puerto, p.baudRate, p.paridad, p.timeoutMs);
    if (!sesion.conectar()) {
        p.puertoRespuesta.enviarRegistro(SweepConexionFallida{});
        _logDiag(u"sweep FIN (conexión fallida)"_s);
        return;
    }
    const std::function<bool()>& cancelado = sesion.cancelado();
    for (const int tipo : {1, 2, 3, 4}) {
        if (p.tipos.count(tipo) == 0)
            continue;
        if (cancelado())
            break;
        _barrerTipo(p, sesion.cliente(), tipo, cancelado);
    }
    _logDiag(u"sweep bucle terminado (cancelado="_s % textoBool(cancelado()) % u")"_s);
    sesion.cerrar();
    _logDiag(u"sweep FIN: enviando _SweepCompletado"_s);
    p.puertoRespuesta.enviarRegistro(SweepCompletado{});
}
