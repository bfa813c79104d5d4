// Un mensaje de la lectura en vivo (125 valores) en una ventana de mapeado con 262.144 direcciones (los
// cuatro tipos enteros, una de cada cuatro de los registros con interpretación): las líneas guardadas, que
// cambian solo las de los valores que llegan, frente a rehacer todas las líneas del mapa entero de valores.

#include "Main/Navegacion/Pestanas/ModbusScanner/FilasRegistrosMapeado.h"

#include <benchmark/benchmark.h>

using namespace Qt::StringLiterals;

namespace BenchVentanaMapeado {

constexpr int direccionesPorTipo = 65536;
constexpr int valoresPorMensaje = 125;

struct Ventana
{
    std::map<DireccionModbus, ValorModbus> valores;
    std::map<DireccionModbus, Interpretacion> interpretaciones;
    std::set<int> noSoportados;
    int siguiente = 0;

    Ventana()
    {
        Interpretacion i;
        i.conSigno = true;
        i.multiplicador = 0.1;
        i.unidad = u"bar"_s;
        for (int t = 1; t <= 4; ++t) {
            for (int a = 0; a < direccionesPorTipo; ++a) {
                if (t <= 2)
                    valores[{t, a}] = a % 3 == 0;
                else
                    valores[{t, a}] = (a * 37) % 65536;
                if (t >= 3 && a % 4 == 0)
                    interpretaciones[{t, a}] = i;
            }
        }
    }

    EntradaFilas entrada() const
    {
        EntradaFilas e;
        e.valores = &valores;
        e.tiposSeleccionados = {1, 2, 3, 4};
        e.tiposNoSoportados = &noSoportados;
        e.interpretaciones = &interpretaciones;
        return e;
    }

    // Los 125 registros de retención siguientes, con un valor nuevo, como llegan de la lectura.
    std::vector<DireccionModbus> mensaje()
    {
        std::vector<DireccionModbus> llegadas;
        llegadas.reserve(valoresPorMensaje);
        for (int k = 0; k < valoresPorMensaje; ++k) {
            const DireccionModbus par{3, (siguiente + k) % direccionesPorTipo};
            valores[par] = (std::get<int>(valores[par]) + 1) % 65536;
            llegadas.push_back(par);
        }
        siguiente = (siguiente + valoresPorMensaje) % direccionesPorTipo;
        return llegadas;
    }
};

void BM_MensajeVivoLineasGuardadas(benchmark::State& estado)
{
    Ventana v;
    ListaLineasMapeado lista;
    lista.actualizar(v.entrada(), 1, {});
    for (auto _ : estado) {
        const auto llegadas = v.mensaje();
        const bool rehecha = lista.actualizar(v.entrada(), 1, llegadas);
        benchmark::DoNotOptimize(rehecha);
        benchmark::DoNotOptimize(lista.lineas().data());
    }
    estado.counters["lineas"] = double(lista.lineas().size());
}

void BM_MensajeVivoRehacerLineas(benchmark::State& estado)
{
    Ventana v;
    std::size_t lineas = 0;
    for (auto _ : estado) {
        v.mensaje();
        auto filas = Modbus::construirFilas(v.entrada());
        lineas = filas.size();
        benchmark::DoNotOptimize(filas.data());
    }
    estado.counters["lineas"] = double(lineas);
}

BENCHMARK(BM_MensajeVivoLineasGuardadas)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MensajeVivoRehacerLineas)->Unit(benchmark::kMillisecond);

} // namespace BenchVentanaMapeado

BENCHMARK_MAIN();
