// El escaneo del escáner Modbus por el pty del bus simulado (velmora_modbus), con el cuerpo del trabajador
// del escaneo tal cual:
//   - 247 direcciones calladas a 115200 bit/s con un tiempo de espera de 50 ms, frente al suelo de 247
//   tiempos
//     de espera más el tiempo de línea de cada sonda, y frente a libmodbus sondeando las mismas direcciones
//     con el mismo tiempo de espera por el mismo pty;
//   - un bus de diez esclavos presentes a 19200 bit/s, frente a la suma de las tramas que el simulador pasa a
//     su ritmo (cada petición con su silencio delante y el que la cierra, cada respuesta) y de los tiempos de
//     espera de las identificaciones, que duran el suyo entero.

#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/EscaneoModbus.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryFile>

#include <benchmark/benchmark.h>

#include <modbus.h>

#include <cstdlib>
#include <stdexcept>

using namespace Qt::StringLiterals;

namespace BenchEscaneoModbusInterno {

constexpr int timeoutMs = 50;

class Bus
{
public:
    explicit Bus(const QJsonObject& bus)
    {
        if (!_fichero.open())
            throw std::runtime_error("sin fichero del bus");
        _fichero.write(QJsonDocument(bus).toJson());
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

double caracterMs(int baudios)
{
    return 10.0 * 1000.0 / baudios;
}

double silencioMs(int baudios)
{
    return baudios > 19200 ? 1.75 : 3.5 * caracterMs(baudios);
}

QJsonObject busVacio(int baudios)
{
    return {{u"baudios"_s, baudios}, {u"paridad"_s, u"ninguna"_s}, {u"esclavos"_s, QJsonArray()}};
}

QJsonObject busDiez(int baudios)
{
    QJsonArray esclavos;
    for (int u = 1; u <= 10; ++u) {
        esclavos.append(
            QJsonObject{{u"unidad"_s, u},
                        {u"bobinas"_s, QJsonObject{{u"0"_s, 1}}},
                        {u"discretas"_s, QJsonObject{{u"0"_s, 0}}},
                        {u"mantenimiento"_s, QJsonObject{{u"0"_s, 100 + u}}},
                        {u"entrada"_s, QJsonObject{{u"0"_s, 200 + u}}},
                        {u"identificacion"_s, QJsonObject{{u"0"_s, u"Velmora"_s}, {u"1"_s, u"VX"_s}}}});
    }
    return {{u"baudios"_s, baudios}, {u"paridad"_s, u"ninguna"_s}, {u"esclavos"_s, esclavos}};
}

// Una pasada del trabajador del escaneo en este hilo; los mensajes se cuentan al acabar.
void escanear(benchmark::State& estado, const QJsonObject& descripcion, int baudios, int hasta,
              double sueloMs, int presentesEsperados)
{
    iniciarQt();
    Bus bus(descripcion);
    int presentes = 0;
    for (auto _ : estado) {
        CanalRespuesta canal;
        int encontrados = 0;
        QObject::connect(&canal, &CanalRespuesta::recibido, [&encontrados](const QVariant& m) {
            if (esMensaje<EscaneoResultado>(m) && !Modbus::nadieContesto(m.value<EscaneoResultado>().codigo))
                ++encontrados;
        });
        Modbus::_ejecutarEscaneoModbus(
            PeticionEscaneo{canal.emisor(), bus.puerto, baudios, Paridad::ninguna, timeoutMs, 1, hasta});
        estado.PauseTiming();
        QCoreApplication::processEvents();
        presentes = encontrados;
        estado.ResumeTiming();
    }
    estado.counters["suelo_ms"] = sueloMs;
    estado.counters["fallos"] = std::abs(presentes - presentesEsperados);
}

// 247 tiempos de espera y las 247 sondas de 8 caracteres.
double sueloCallados(int baudios)
{
    return 247 * (timeoutMs + 8 * caracterMs(baudios));
}

// Por esclavo: las sondas de las funciones 3, 1, 2 y 4 (8 caracteres, con respuestas de 7, 6, 6 y 7) con su
// silencio delante y el que cierra la petición, y la identificación (7 caracteres tras su silencio) con su
// tiempo de espera entero.
double sueloDiez(int baudios)
{
    const double c = caracterMs(baudios);
    const double s = silencioMs(baudios);
    double porEsclavo = 0;
    for (const int respuesta : {7, 6, 6, 7})
        porEsclavo += s + 8 * c + s + respuesta * c;
    porEsclavo += s + 7 * c + timeoutMs;
    return 10 * porEsclavo;
}

void callados115200(benchmark::State& estado)
{
    escanear(estado, busVacio(115200), 115200, 247, sueloCallados(115200), 0);
}

void diez19200(benchmark::State& estado)
{
    escanear(estado, busDiez(19200), 19200, 10, sueloDiez(19200), 10);
}

void libmodbusCallados115200(benchmark::State& estado)
{
    iniciarQt();
    Bus bus(busVacio(115200));
    modbus_t* ctx = modbus_new_rtu(bus.puerto.toLocal8Bit().constData(), 115200, 'N', 8, 1);
    modbus_set_response_timeout(ctx, 0, timeoutMs * 1000);
    modbus_connect(ctx);
    uint16_t registro = 0;
    int respuestas = 0;
    for (auto _ : estado) {
        for (int a = 1; a <= 247; ++a) {
            modbus_set_slave(ctx, a);
            if (modbus_read_registers(ctx, 0, 1, &registro) == 1)
                ++respuestas;
        }
    }
    modbus_close(ctx);
    modbus_free(ctx);
    estado.counters["suelo_ms"] = sueloCallados(115200);
    estado.counters["fallos"] = respuestas;
}

} // namespace BenchEscaneoModbusInterno

static void EscaneoCallados115200(benchmark::State& estado)
{
    BenchEscaneoModbusInterno::callados115200(estado);
}
static void LibmodbusCallados115200(benchmark::State& estado)
{
    BenchEscaneoModbusInterno::libmodbusCallados115200(estado);
}
static void EscaneoDiez19200(benchmark::State& estado)
{
    BenchEscaneoModbusInterno::diez19200(estado);
}
BENCHMARK(EscaneoCallados115200)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(LibmodbusCallados115200)
    ->Iterations(1)
    ->Repetitions(3)
    ->UseRealTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(EscaneoDiez19200)->Iterations(1)->Repetitions(3)->UseRealTime()->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
