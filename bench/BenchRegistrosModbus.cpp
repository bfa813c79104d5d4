// Los trabajos de los registros de un esclavo por el pty del bus simulado (velmora_modbus), con los cuerpos
// de los trabajadores tal cual, a 115200 bit/s:
//   - el barrido de los 65.536 registros de mantenimiento de un esclavo que contesta todo (524 bloques de 125
//     y uno de 36), frente al suelo de sus tramas en la línea (cada petición con su silencio delante y el que
//     la cierra, cada respuesta) y frente a libmodbus leyendo los mismos bloques por el mismo pty;
//   - una vuelta de la lectura en vivo de 300 registros seguidos (grupos de 125, 125 y 50) frente a su suelo.

#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/LecturaEnVivo.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/SweepRegistros.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>

#include <modbus.h>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace BenchRegistrosModbusInterno {

constexpr int baudios = 115200;
constexpr int timeoutMs = 300;
constexpr int registros = 65536;

class Bus
{
public:
    explicit Bus(const QJsonObject& bus)
    {
        if (!_fichero.open())
            throw std::runtime_error("sin fichero del bus");
        _fichero.write(QJsonDocument(bus).toJson(QJsonDocument::Compact));
        _fichero.flush();
        _proceso.setProgram(QString::fromUtf8(VELMORA_PROGRAMA_MODBUS));
        _proceso.setArguments({u"--bus"_s, _fichero.fileName()});
        _proceso.start();
        QElapsedTimer reloj;
        reloj.start();
        while (!_proceso.canReadLine() && reloj.elapsed() < 10000)
            _proceso.waitForReadyRead(100);
        puerto =
            QJsonDocument::fromJson(_proceso.readLine()).object()[u"puertos"_s].toArray().at(0).toString();
        if (puerto.isEmpty())
            throw std::runtime_error("el bus simulado no arrancó");
    }
    ~Bus()
    {
        _proceso.terminate();
        _proceso.waitForFinished(3000);
    }
    Bus(const Bus&) = delete;
    Bus& operator=(const Bus&) = delete;

    QString puerto;

private:
    QTemporaryFile _fichero;
    QProcess _proceso;
};

void iniciarQt()
{
    static int argc = 0;
    static QCoreApplication aplicacion(argc, nullptr);
}

double caracterMs()
{
    return 10.0 * 1000.0 / baudios;
}

// Por encima de 19200 bit/s el silencio entre tramas es fijo.
double silencioMs()
{
    return 1.75;
}

QJsonObject busLleno()
{
    QJsonArray valores;
    for (int a = 0; a < registros; ++a)
        valores.append(a & 0xFFFF);
    const QJsonObject esclavo{{u"unidad"_s, 1}, {u"mantenimiento"_s, QJsonObject{{u"0"_s, valores}}}};
    return {{u"baudios"_s, baudios}, {u"paridad"_s, u"ninguna"_s}, {u"esclavos"_s, QJsonArray{esclavo}}};
}

// Los bloques de una lectura de `cuantos` registros desde 0: de 125 y el resto.
std::vector<int> bloques(int cuantos)
{
    std::vector<int> lista;
    for (int resto = cuantos; resto > 0; resto -= 125)
        lista.push_back(std::min(resto, 125));
    return lista;
}

// Cada lectura de n registros, como en bench_modbus: el silencio de la línea RTU delante, la petición de 8
// caracteres, el silencio que la cierra y la respuesta de 5 + 2n. libmodbus no deja el primero: envía la
// petición siguiente en cuanto acaba la respuesta.
double suelo(const std::vector<int>& lecturas)
{
    double total = 0;
    for (const int n : lecturas)
        total += silencioMs() + 8 * caracterMs() + silencioMs() + (5 + 2 * n) * caracterMs();
    return total;
}

void barrido(benchmark::State& estado)
{
    iniciarQt();
    Bus bus(busLleno());
    int leidos = 0;
    for (auto _ : estado) {
        CanalRespuesta canal;
        int conValor = 0;
        QObject::connect(&canal, &CanalRespuesta::recibido, [&conValor](const QVariant& m) {
            if (esMensaje<SweepRegistro>(m) &&
                !std::holds_alternative<std::monostate>(m.value<SweepRegistro>().valor))
                ++conValor;
        });
        PeticionSweep p;
        p.puertoRespuesta = canal.emisor();
        p.puerto = bus.puerto;
        p.baudRate = baudios;
        p.timeoutMs = timeoutMs;
        p.tipos = {3};
        p.inicio = 0;
        p.cantidad = registros;
        Modbus::_ejecutarSweepRegistros(p);
        estado.PauseTiming();
        QCoreApplication::processEvents();
        leidos = conValor;
        estado.ResumeTiming();
    }
    estado.counters["suelo_ms"] = suelo(bloques(registros));
    estado.counters["fallos"] = registros - leidos;
}

void libmodbusBarrido(benchmark::State& estado)
{
    iniciarQt();
    Bus bus(busLleno());
    modbus_t* ctx = modbus_new_rtu(bus.puerto.toLocal8Bit().constData(), baudios, 'N', 8, 1);
    modbus_set_response_timeout(ctx, 0, timeoutMs * 1000);
    modbus_set_slave(ctx, 1);
    modbus_connect(ctx);
    std::vector<uint16_t> valores(125);
    int leidos = 0;
    for (auto _ : estado) {
        leidos = 0;
        for (int a = 0; a < registros; a += 125) {
            const int n = std::min(125, registros - a);
            if (modbus_read_registers(ctx, a, n, valores.data()) == n)
                leidos += n;
        }
    }
    modbus_close(ctx);
    modbus_free(ctx);
    estado.counters["suelo_ms"] = suelo(bloques(registros));
    estado.counters["fallos"] = registros - leidos;
}

void vueltaVivo(benchmark::State& estado)
{
    iniciarQt();
    Bus bus(busLleno());
    std::vector<DireccionModbus> direcciones;
    for (int a = 0; a < 300; ++a)
        direcciones.emplace_back(3, a);
    int leidos = 0;
    for (auto _ : estado) {
        CanalRespuesta canal;
        int conValor = 0;
        QObject::connect(&canal, &CanalRespuesta::recibido, [&conValor](const QVariant& m) {
            if (esMensaje<VivoValor>(m) &&
                !std::holds_alternative<std::monostate>(m.value<VivoValor>().valor))
                ++conValor;
        });
        PeticionVivo p;
        p.puertoRespuesta = canal.emisor();
        p.puerto = bus.puerto;
        p.baudRate = baudios;
        p.timeoutMs = timeoutMs;
        p.direcciones = direcciones;
        p.soloUnaVez = true;
        Modbus::_ejecutarLecturaEnVivo(p);
        estado.PauseTiming();
        QCoreApplication::processEvents();
        leidos = conValor;
        estado.ResumeTiming();
    }
    estado.counters["suelo_ms"] = suelo(bloques(300));
    estado.counters["fallos"] = 300 - leidos;
}

} // namespace BenchRegistrosModbusInterno

static void BarridoMantenimiento65536(benchmark::State& estado)
{
    BenchRegistrosModbusInterno::barrido(estado);
}
static void LibmodbusBloques65536(benchmark::State& estado)
{
    BenchRegistrosModbusInterno::libmodbusBarrido(estado);
}
static void VueltaVivo300(benchmark::State& estado)
{
    BenchRegistrosModbusInterno::vueltaVivo(estado);
}
BENCHMARK(BarridoMantenimiento65536)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(LibmodbusBloques65536)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(VueltaVivo300)->Iterations(1)->Repetitions(5)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
