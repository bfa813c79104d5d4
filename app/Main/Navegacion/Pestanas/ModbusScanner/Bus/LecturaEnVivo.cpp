#include "LecturaEnVivo.h"

#include "AdaptadoresBus.h"
#include "ClienteModbusRtu.h"
#include "DiagnosticoModbus.h"
#include "SesionTrabajoBus.h"
#include "TrabajadorBus.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <exception>
#include <map>
#include <set>

using namespace Qt::StringLiterals;
using namespace std::chrono;

namespace LecturaEnVivoInterno {

// Fallos seguidos de una dirección suelta tras los que se calla, y cada cuántas vueltas se pregunta a las
// calladas.
constexpr int fallosParaCallar = 3;
constexpr int vueltasCompletas = 20;

QString textoBool(bool valor)
{
    return valor ? u"true"_s : u"false"_s;
}

// El estado de un trabajo con el cliente ya conectado.
class Lectura
{
public:
    Lectura(const PeticionVivo& p, ClienteModbusRtu& cliente, std::function<bool()> cancelado)
        : _p(p), _cliente(cliente), _cancelado(std::move(cancelado))
    {}

    // En el hilo del trabajador, desde un paso de espera: se envía antes de la siguiente petición.
    void encolarEscritura(const OrdenEscrituraVivo& orden) { _escrituras.push_back(orden); }

    void vueltas()
    {
        const std::vector<GrupoLecturaVivo> grupos = Modbus::_agruparConsecutivas(_p.direcciones);
        // Sin direcciones no hay vueltas: darían vueltas sin una espera del puerto, la única en la que se
        // atiende un "cancelar".
        if (grupos.empty())
            return;
        std::vector<bool> fallidos(grupos.size(), false);
        int vuelta = 0;
        while (true) {
            ++vuelta;
            const bool completa = vuelta >= vueltasCompletas;
            if (completa)
                vuelta = 0;
            for (std::size_t i = 0; i < grupos.size(); ++i) {
                if (_cancelado())
                    break;
                escribirPendientes();
                const GrupoLecturaVivo& g = grupos[i];
                if (g.cantidad > 1 && !fallidos[i] && leerGrupo(g))
                    continue;
                if (g.cantidad > 1)
                    fallidos[i] = true;
                for (int a = g.inicio; a < g.inicio + g.cantidad && !_cancelado(); ++a)
                    leerSuelta(g.tipo, a, completa);
            }
            if (_cancelado() || _p.soloUnaVez)
                return;
        }
    }

private:
    void escribirPendientes()
    {
        while (!_escrituras.empty() && !_cancelado()) {
            const OrdenEscrituraVivo orden = _escrituras.front();
            _escrituras.pop_front();
            PeticionEscritura p;
            p.unitId = _p.unitId;
            p.tipo = orden.tipo;
            p.direccion = orden.direccion;
            p.valor = orden.valor;
            Modbus::_logDiag(u"vivo ESCRITURA id="_s % QString::number(orden.id) % u" tipo="_s %
                             QString::number(orden.tipo) % u" direccion="_s %
                             QString::number(orden.direccion));
            _p.puertoRespuesta.enviarRegistro(
                VivoEscrituraResultado{orden.id, Modbus::escribirConCliente(p, _cliente)});
        }
    }

    // true si el grupo se leyó entero.
    bool leerGrupo(const GrupoLecturaVivo& g)
    {
        auto peticion = Modbus::lecturaDeTramo(_p.unitId, g.tipo, g.inicio, g.cantidad,
                                               _latencia.timeoutActual(_p.timeoutMs));
        const microseconds inicio = _cliente.puerto().ahora();
        const CodigoRespuestaModbus codigo = peticion.ok()
                                                 ? Modbus::enviarSinExcepciones(_cliente, peticion.valor())
                                                 : CodigoRespuestaModbus::errorIndefinido;
        if (codigo != CodigoRespuestaModbus::exito)
            return false;
        _latencia.registrar(_cliente.puerto().ahora() - inicio);
        const bool deBits = Modbus::tipoDeBits(g.tipo);
        for (const ElementoModbus& e : peticion.valor().elementos()) {
            const DireccionModbus par{g.tipo, e.direccion};
            _fallos.erase(par);
            _calladas.erase(par);
            _p.puertoRespuesta.enviarRegistro(
                VivoValor{g.tipo, e.direccion, Modbus::_valorDe(deBits, e.valor)});
        }
        return true;
    }

    void leerSuelta(int tipo, int direccion, bool completo)
    {
        const DireccionModbus par{tipo, direccion};
        if (!_p.soloUnaVez && !completo && _calladas.count(par) > 0)
            return;
        auto peticion =
            Modbus::lecturaDeTramo(_p.unitId, tipo, direccion, 1, _latencia.timeoutActual(_p.timeoutMs));
        const microseconds inicio = _cliente.puerto().ahora();
        const CodigoRespuestaModbus codigo = peticion.ok()
                                                 ? Modbus::enviarSinExcepciones(_cliente, peticion.valor())
                                                 : CodigoRespuestaModbus::errorIndefinido;
        ValorModbus valor;
        if (codigo == CodigoRespuestaModbus::exito) {
            _latencia.registrar(_cliente.puerto().ahora() - inicio);
            _fallos.erase(par);
            _calladas.erase(par);
            valor = Modbus::_valorDe(Modbus::tipoDeBits(tipo), peticion.valor().elementos().front().valor);
        } else if (++_fallos[par] >= fallosParaCallar) {
            _calladas.insert(par);
        }
        _p.puertoRespuesta.enviarRegistro(VivoValor{tipo, direccion, valor});
    }

    const PeticionVivo& _p;
    ClienteModbusRtu& _cliente;
    std::function<bool()> _cancelado;
    std::map<DireccionModbus, int> _fallos;
    std::set<DireccionModbus> _calladas;
    MediaLatencia _latencia;
    std::deque<OrdenEscrituraVivo> _escrituras;
};

} // namespace LecturaEnVivoInterno

void MediaLatencia::registrar(microseconds muestra)
{
    if (_media == microseconds::zero()) {
        _media = muestra;
        return;
    }
    const double k = muestra > _media ? 0.5 : 0.2;
    const double nueva = double(_media.count()) + double((muestra - _media).count()) * k;
    _media = microseconds(std::llround(nueva));
}

int MediaLatencia::timeoutActual(int timeoutMs) const
{
    return Modbus::timeoutAprendido(timeoutMs, _media);
}

std::vector<GrupoLecturaVivo> Modbus::_agruparConsecutivas(const std::vector<DireccionModbus>& direcciones)
{
    std::vector<int> orden;
    std::map<int, std::vector<int>> porTipo;
    for (const auto& [tipo, direccion] : direcciones) {
        if (porTipo.count(tipo) == 0)
            orden.push_back(tipo);
        porTipo[tipo].push_back(direccion);
    }
    std::vector<GrupoLecturaVivo> grupos;
    for (const int tipo : orden) {
        std::vector<int>& lista = porTipo[tipo];
        std::sort(lista.begin(), lista.end());
        const int maximo = bloqueMaximo(tipo);
        for (const int a : lista) {
            GrupoLecturaVivo* ultimo =
                grupos.empty() || grupos.back().tipo != tipo ? nullptr : &grupos.back();
            if (ultimo && a == ultimo->inicio + ultimo->cantidad && ultimo->cantidad < maximo)
                ++ultimo->cantidad;
            else if (!ultimo || a != ultimo->inicio + ultimo->cantidad - 1)
                grupos.push_back(GrupoLecturaVivo{tipo, a, 1});
        }
    }
    return grupos;
}

void Modbus::_ejecutarLecturaEnVivo(const PeticionVivo& p)
{
    using LecturaEnVivoInterno::textoBool;
    _logDiag(u"vivo INICIO puerto="_s % p.puerto % u" unitId="_s % QString::number(p.unitId) %
             u" direcciones="_s % QString::number(p.direcciones.size()) % u" soloUnaVez="_s %
             textoBool(p.soloUnaVez));
    SesionTrabajoBus sesion(u"vivo"_s, u"vivo CANCELAR recibido (comandoPort)"_s, p.puertoRespuesta, p.puerto,
                            p.baudRate, p.paridad, p.timeoutMs);
    if (!sesion.conectar()) {
        p.puertoRespuesta.enviarRegistro(VivoConexionFallida{});
        _logDiag(u"vivo FIN (conexión fallida)"_s);
        return;
    }
    const std::function<bool()>& cancelado = sesion.cancelado();
    LecturaEnVivoInterno::Lectura lectura(p, sesion.cliente(), cancelado);
    sesion.fijarAlOrden([&lectura](const QVariant& orden) {
        if (esMensaje<OrdenEscrituraVivo>(orden))
            lectura.encolarEscritura(orden.value<OrdenEscrituraVivo>());
    });
    lectura.vueltas();
    sesion.fijarAlOrden({});
    _logDiag(u"vivo bucle terminado (cancelado="_s % textoBool(cancelado()) % u")"_s);
    sesion.cerrar();
}
