// La rejilla del gestor de enlaces: 2000 enlaces filtrados por búsqueda y provincias en cada
// reconstrucción, con lo que no cambia entre reconstrucciones guardado (textos normalizados y respuesta
// de ubicación por enlace) frente al mismo filtro calculado desde cero (normalizar y probar polígonos
// cada vez). Las regiones son los activos instalados.

#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/FiltroEnlaces.h"

#include <benchmark/benchmark.h>

#include <QCoreApplication>

#include <QCoroTask>

#include <random>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace BenchRejillaInterno {

template <typename T> T esperar(QCoro::Task<T> tarea)
{
    // Las cargas no esperan a nada: la tarea ya acabó al volver.
    std::optional<T> valor;
    auto t = [](QCoro::Task<T> tarea, std::optional<T>& valor) -> QCoro::Task<> {
        valor = co_await std::move(tarea);
    }(std::move(tarea), valor);
    while (!valor)
        QCoreApplication::processEvents();
    return *valor;
}

struct Datos
{
    QList<Json> enlaces;
    FiltroUbicacion ubicacion;
    QStringList consultas{u"cámara"_s, u"NORTE"_s, u"frío"_s, u"sala 1"_s};

    Datos()
    {
        ubicacion.provincias = {u"28"_s, u"08"_s, u"17"_s, u"25"_s, u"43"_s};
        for (const QString& c : RegionesGeo::provinciasDeComunidad(u"01"_s))
            ubicacion.provincias.insert(c);
        ubicacion.portugal = true;
        ubicacion.regiones = esperar(RegionesGeo::cargarProvincias());
        ubicacion.regionPortugal = esperar(RegionesGeo::cargarPortugal());
        std::mt19937 azar(7);
        std::uniform_real_distribution<double> lat(36.0, 43.5);
        std::uniform_real_distribution<double> lng(-9.0, 3.2);
        const char* tipos[] = {"Cámara", "Sala", "Túnel", "Obrador", "Muelle"};
        const char* zonas[] = {"Norte", "Sur", "Frío Ibérico", "Camión", "Central"};
        for (int i = 0; i < 2000; ++i) {
            Json inst = {{"nombre", std::string(zonas[i % 5]) + " " + std::to_string(i)},
                         {"cliente", std::string("Cliente ") + zonas[(i / 5) % 5]}};
            if (i % 17 != 0) {
                inst["latitud"] = lat(azar);
                inst["longitud"] = lng(azar);
            }
            enlaces.append(
                Json{{"id", i + 1},
                     {"titulo", std::string(tipos[i % 5]) + " " + std::to_string(i % 40)},
                     {"descripcion", "Instalación frigorífica de la línea " + std::to_string(i % 9)},
                     {"instalaciones", inst}});
        }
    }
};

Datos& datos()
{
    static Datos d;
    return d;
}

// Lo que el filtro haría sin guardar nada: cada enlace normaliza sus textos y prueba sus polígonos.
int desdeCero(const Datos& d, const QString& busqueda)
{
    const QString q = FiltroEnlaces::normalizarConsulta(busqueda);
    int n = 0;
    for (const Json& e : d.enlaces)
        if (d.ubicacion.pasa(FiltroEnlaces::instalacionDe(e)) && FiltroEnlaces::coincideEnlace(q, e))
            ++n;
    return n;
}

void Referencia(benchmark::State& estado)
{
    const Datos& d = datos();
    for (auto _ : estado)
        benchmark::DoNotOptimize(desdeCero(d, d.consultas.first()));
}

void Guardado(benchmark::State& estado)
{
    const Datos& d = datos();
    FiltroEnlaces f;
    f.setUbicacion(d.ubicacion);
    const QString q = FiltroEnlaces::normalizarConsulta(d.consultas.first());
    if (f.filtrar(q, d.enlaces).size() != desdeCero(d, d.consultas.first()))
        estado.SkipWithError("distinto resultado");
    for (auto _ : estado)
        benchmark::DoNotOptimize(
            f.filtrar(FiltroEnlaces::normalizarConsulta(d.consultas.first()), d.enlaces));
}

// Tecleando: otra consulta en cada reconstrucción.
void ReferenciaTecleando(benchmark::State& estado)
{
    const Datos& d = datos();
    int i = 0;
    for (auto _ : estado)
        benchmark::DoNotOptimize(desdeCero(d, d.consultas[i++ % d.consultas.size()]));
}

void GuardadoTecleando(benchmark::State& estado)
{
    const Datos& d = datos();
    FiltroEnlaces f;
    f.setUbicacion(d.ubicacion);
    f.filtrar(QString(), d.enlaces);
    int i = 0;
    for (auto _ : estado)
        benchmark::DoNotOptimize(
            f.filtrar(FiltroEnlaces::normalizarConsulta(d.consultas[i++ % d.consultas.size()]), d.enlaces));
}

BENCHMARK(Referencia)->Unit(benchmark::kMicrosecond);
BENCHMARK(Guardado)->Unit(benchmark::kMicrosecond);
BENCHMARK(ReferenciaTecleando)->Unit(benchmark::kMicrosecond);
BENCHMARK(GuardadoTecleando)->Unit(benchmark::kMicrosecond);

} // namespace BenchRejillaInterno

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    BenchRejillaInterno::datos();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
