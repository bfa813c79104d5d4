// Lecturas de 125 registros de mantenimiento por el pty del bus simulado (velmora_modbus): 200 a 115200 bit/s
// y 50 a 19200, con el cliente RTU de la pestaña y con libmodbus por el mismo pty, frente al suelo del tiempo
// de línea de esas tramas (petición de 8 caracteres, respuesta de 255 y los dos silencios de 3,5 caracteres).

#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/ClienteModbusRtu.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/PollingSerialPort.h"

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

namespace BenchModbusInterno {

// El bus simulado a esa velocidad, sin paridad, con un esclavo de 125 registros.
class Bus
{
public:
    // Returns once the simulator has announced its port, so puerto is usable from then on. If it
    // throws, ~Bus does not run, but the destructor of QProcess still kills the child.
    explicit Bus(int baudios)
    {
        QJsonArray valores;
        for (int i = 0; i < 125; ++i)
            valores.append(i * 3);
        const QJsonObject bus{
            {u"baudios"_s, baudios},
            {u"paridad"_s, u"ninguna"_s},
            {u"esclavos"_s, QJsonArray{QJsonObject{{u"unidad"_s, 1},
                                                   {u"mantenimiento"_s, QJsonObject{{u"0"_s, valores}}}}}}};
        if (!_fichero.open())
            throw std::runtime_error("sin fichero del bus");
        _fichero.write(QJsonDocument(bus).toJson());
        // The child gets only the file name, so the bytes must leave this process's buffer before
        // it starts.
        _fichero.flush();
        _proceso.setProgram(QString::fromUtf8(VELMORA_PROGRAMA_MODBUS));
        _proceso.setArguments({u"--bus"_s, _fichero.fileName()});
        _proceso.start();
        QElapsedTimer reloj;
        reloj.start();
        // Waits for a whole line, in slices of 100 ms up to about 10 s, because the JSON below
        // cannot be parsed from half a line.
        while (!_proceso.canReadLine() && reloj.elapsed() < 10000)
            _proceso.waitForReadyRead(100);
        // With no line, or one without ports, these calls yield an empty string, which the check
        // below turns into the exception.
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

    QString puerto;

private:
    QTemporaryFile _fichero;
    QProcess _proceso;
};

// El suelo de una lectura: 8 + 255 caracteres de 10 bits y dos silencios (fijos de 1750 µs por encima de
// 19200).
double sueloMs(int baudios, int lecturas)
{
    // At 19200 a character takes 0.521 ms and a silence 1.823 ms: 140.6 ms a read, 7031 ms for 50.
    // At 115200 they take 0.0868 and 1.75 ms: 26.33 ms a read, 5266 ms for 200.
    const double caracterMs = 10.0 * 1000.0 / baudios;
    const double silencioMs = baudios > 19200 ? 1.75 : 3.5 * caracterMs;
    return lecturas * ((8 + 255) * caracterMs + 2 * silencioMs);
}

void iniciarQt()
{
    // QCoreApplication keeps a reference to argc, so both are static; later calls find the
    // application already built.
    static int argc = 0;
    static QCoreApplication aplicacion(argc, nullptr);
}

void conCliente(benchmark::State& estado, int baudios, int lecturas)
{
    iniciarQt();
    Bus bus(baudios);
    PollingSerialPort puerto(bus.puerto, baudios, Paridad::ninguna);
    ClienteModbusRtu cliente(puerto, 1000);
    std::vector<ElementoModbus> elementos;
    for (int i = 0; i < 125; ++i)
        elementos.push_back(
            ElementoModbus{QString(), TipoElementoModbus::registroMantenimiento, quint16(i), {}});
    int fallos = 0;
    for (auto _ : estado) {
        for (int i = 0; i < lecturas; ++i) {
            // The request is built again for each read, so its cost is part of the measured time.
            auto p = PeticionModbus::leerGrupo(1, elementos).valor();
            if (cliente.enviar(p) != CodigoRespuestaModbus::exito)
                ++fallos;
        }
    }
    estado.counters["suelo_ms"] = sueloMs(baudios, lecturas);
    estado.counters["fallos"] = fallos;
}

void conLibmodbus(benchmark::State& estado, int baudios, int lecturas)
{
    iniciarQt();
    Bus bus(baudios);
    // The start bit, 8 data bits, no parity and one stop bit make the 10 bits per character that
    // sueloMs counts.
    modbus_t* ctx = modbus_new_rtu(bus.puerto.toLocal8Bit().constData(), baudios, 'N', 8, 1);
    modbus_set_slave(ctx, 1);
    modbus_set_response_timeout(ctx, 1, 0);
    modbus_connect(ctx);
    uint16_t registros[125];
    int fallos = 0;
    for (auto _ : estado) {
        for (int i = 0; i < lecturas; ++i) {
            // The call returns the number of registers read, or -1 on error.
            if (modbus_read_registers(ctx, 0, 125, registros) != 125)
                ++fallos;
        }
    }
    modbus_close(ctx);
    modbus_free(ctx);
    estado.counters["suelo_ms"] = sueloMs(baudios, lecturas);
    estado.counters["fallos"] = fallos;
}

} // namespace BenchModbusInterno

static void Cliente115200(benchmark::State& estado)
{
    BenchModbusInterno::conCliente(estado, 115200, 200);
}
static void Libmodbus115200(benchmark::State& estado)
{
    BenchModbusInterno::conLibmodbus(estado, 115200, 200);
}
static void Cliente19200(benchmark::State& estado)
{
    BenchModbusInterno::conCliente(estado, 19200, 50);
}
static void Libmodbus19200(benchmark::State& estado)
{
    BenchModbusInterno::conLibmodbus(estado, 19200, 50);
}
// One iteration is already several seconds of line time, so the count is fixed at 1. Each
// repetition starts its own simulator. Real time is used because waiting for the line hardly shows
// as CPU time.
BENCHMARK(Cliente115200)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Libmodbus115200)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Cliente19200)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(Libmodbus19200)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
