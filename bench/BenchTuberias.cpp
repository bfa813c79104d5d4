// Trazado de tuberías que esquivan: pantallas sembradas de 1920 x 1080 con 50, 200 y 400 cajas y 20,
// 60 y 120 tuberías ortogonales ancladas. Mide la pantalla entera en frío (memoria de rodeos vacía) y
// el paso de un arrastre (un elemento movido 4 unidades y la pantalla trazada otra vez, mediana y p99).
// Con VELMORA_BENCH_TUBERIAS=carpeta escribe allí las escenas (escena-N.json) y nuestras rutas
// (nuestras-N.json) para compararlas con la referencia (bench/tuberias/), y las de cada paso del
// arrastre (nuestras-arrastre-N.json, una línea por paso) para ver que un cambio no las altera.

#include "Diagrama/Documento/AnclajeTuberia.h"
#include "Diagrama/Documento/PantallaDiagrama.h"
#include "Diagrama/Tuberias/AjustarTuberias.h"
#include "Diagrama/Tuberias/Rodeos.h"

#include <nlohmann/json.hpp>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace BenchTuberias {

// splitmix64: la misma secuencia en cualquier biblioteca estándar.
struct Azar
{
    std::uint64_t s;
    std::uint64_t siguiente()
    {
        std::uint64_t z = (s += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    double uniforme() { return static_cast<double>(siguiente() >> 11) * (1.0 / 9007199254740992.0); }
    double entre(double a, double b) { return a + (b - a) * uniforme(); }
    int entero(int n) { return static_cast<int>(siguiente() % static_cast<std::uint64_t>(n)); }
};

std::string nombre(char letra, std::size_t n)
{
    std::string r(1, letra);
    r += std::to_string(n);
    return r;
}

struct Escena
{
    int cajas;
    int tuberias;
    nlohmann::ordered_json json; // la escena neutra que lee también la referencia
    PantallaDiagrama pantalla;   // leída y trazada
};

constexpr double anchoPantalla = 1920, altoPantalla = 1080, separacion = 28;

// Cajas en una rejilla irregular (una por celda, tamaño y sitio al azar) que deja pasillos de al menos
// 2 x 27 entre cajas: con la separación de 24 de los dos trazadores siempre hay camino. Posiciones y
// tamaños en pasos de 4, como los deja el editor al ajustar.
nlohmann::ordered_json generar(int numeroCajas, int numeroTuberias, std::uint64_t semilla)
{
    Azar azar{semilla};
    const int columnas = static_cast<int>(std::lround(std::sqrt(numeroCajas * anchoPantalla / altoPantalla)));
    const int filas = (numeroCajas + columnas - 1) / columnas;
    const double celdaX = anchoPantalla / columnas, celdaY = altoPantalla / filas;
    const auto paso4 = [](double v) { return std::floor(v / 4) * 4; };
    std::vector<int> celdas(static_cast<std::size_t>(columnas * filas));
    for (std::size_t i = 0; i < celdas.size(); ++i)
        celdas[i] = static_cast<int>(i);
    for (std::size_t i = celdas.size() - 1; i > 0; --i)
        std::swap(celdas[i], celdas[static_cast<std::size_t>(azar.entero(static_cast<int>(i + 1)))]);
    std::vector<QRectF> cajas;
    for (int k = 0; k < numeroCajas; ++k) {
        const int c = celdas[static_cast<std::size_t>(k)] % columnas,
                  f = celdas[static_cast<std::size_t>(k)] / columnas;
        const double maxW = celdaX - 2 * separacion, maxH = celdaY - 2 * separacion;
        const double w = std::max(8.0, paso4(maxW * azar.entre(0.45, 1.0)));
        const double h = std::max(8.0, paso4(maxH * azar.entre(0.45, 1.0)));
        const double x = std::ceil((c * celdaX + separacion + azar.entre(0, maxW - w)) / 4) * 4;
        const double y = std::ceil((f * celdaY + separacion + azar.entre(0, maxH - h)) / 4) * 4;
        cajas.push_back(QRectF(std::min(x, (c + 1) * celdaX - separacion - w),
                               std::min(y, (f + 1) * celdaY - separacion - h), w, h));
    }
    nlohmann::ordered_json escena;
    escena["ancho"] = anchoPantalla;
    escena["alto"] = altoPantalla;
    for (std::size_t i = 0; i < cajas.size(); ++i)
        escena["cajas"].push_back({{"id", nombre('b', i)},
                                   {"x", cajas[i].x()},
                                   {"y", cajas[i].y()},
                                   {"ancho", cajas[i].width()},
                                   {"alto", cajas[i].height()}});
    const QList<QPointF> puertos = AnclajeTuberia::puertos();
    for (int i = 0; i < numeroTuberias; ++i) {
        int a = azar.entero(numeroCajas), b = azar.entero(numeroCajas);
        while (b == a)
            b = azar.entero(numeroCajas);
        const QPointF pa = puertos[azar.entero(12)], pb = puertos[azar.entero(12)];
        escena["tuberias"].push_back({{"id", nombre('t', i)},
                                      {"desde", nombre('b', a)},
                                      {"fxDesde", pa.x()},
                                      {"fyDesde", pa.y()},
                                      {"hasta", nombre('b', b)},
                                      {"fxHasta", pb.x()},
                                      {"fyHasta", pb.y()}});
    }
    return escena;
}

// La escena como pantalla del documento: cajas de texto y tuberías que esquivan, ancladas.
PantallaDiagrama pantallaDe(const nlohmann::ordered_json& escena)
{
    nlohmann::ordered_json p;
    p["id"] = "p";
    p["elementos"] = nlohmann::ordered_json::array();
    std::map<std::string, QRectF> porId;
    for (const auto& c : escena["cajas"]) {
        porId[c["id"]] = QRectF(c["x"], c["y"], c["ancho"], c["alto"]);
        p["elementos"].push_back(
            {{"id", c["id"]},
             {"tipo", "texto"},
             {"marco", {{"x", c["x"]}, {"y", c["y"]}, {"ancho", c["ancho"]}, {"alto", c["alto"]}}}});
    }
    for (const auto& t : escena["tuberias"]) {
        const QRectF a = porId[t["desde"]], b = porId[t["hasta"]];
        const double fxa = t["fxDesde"], fya = t["fyDesde"], fxb = t["fxHasta"], fyb = t["fyHasta"];
        p["elementos"].push_back({{"id", t["id"]},
                                  {"tipo", "tuberia"},
                                  {"puntos",
                                   {{a.x() + fxa * a.width(), a.y() + fya * a.height()},
                                    {b.x() + fxb * b.width(), b.y() + fyb * b.height()}}},
                                  {"inicio", {{"elemento", t["desde"]}, {"fx", fxa}, {"fy", fya}}},
                                  {"fin", {{"elemento", t["hasta"]}, {"fx", fxb}, {"fy", fyb}}},
                                  {"esquivar", true}});
    }
    return PantallaDiagrama::desdeJson(p);
}

// La misma pantalla con las rutas olvidadas: todo se traza de nuevo.
PantallaDiagrama sinRutas(const PantallaDiagrama& p)
{
    QList<PunteroElemento> elementos = p.elementos();
    for (auto& e : elementos)
        if (e->clase() == TipoElemento::tuberia) {
            const auto& t = static_cast<const ElementoTuberia&>(*e);
            e = t.copyWith({.puntos = t.puntos()});
        }
    return p.copyWith({.elementos = elementos});
}

std::vector<Escena>& escenas()
{
    static std::vector<Escena> todas = [] {
        std::vector<Escena> r;
        const int tamanos[3][2] = {{50, 20}, {200, 60}, {400, 120}};
        for (const auto& t : tamanos) {
            auto json = generar(t[0], t[1], 0x7B5EED00ull + static_cast<std::uint64_t>(t[0]));
            vaciarCacheRodeos();
            PantallaDiagrama p = pantallaDe(json);
            r.push_back({t[0], t[1], std::move(json), std::move(p)});
        }
        return r;
    }();
    return todas;
}

Escena& escena(int cajas)
{
    for (Escena& e : escenas())
        if (e.cajas == cajas)
            return e;
    std::abort();
}

// Las rutas de las tuberías de una pantalla, por id.
nlohmann::ordered_json rutasDe(const PantallaDiagrama& pantalla)
{
    nlohmann::ordered_json rutas = nlohmann::ordered_json::object();
    for (const auto& el : pantalla.elementos())
        if (el->clase() == TipoElemento::tuberia) {
            nlohmann::ordered_json puntos = nlohmann::ordered_json::array();
            for (const QPointF& q : rutaTuberia(static_cast<const ElementoTuberia&>(*el)))
                puntos.push_back({q.x(), q.y()});
            rutas[el->id().toStdString()] = puntos;
        }
    return rutas;
}

const char* carpetaSalida()
{
    return std::getenv("VELMORA_BENCH_TUBERIAS");
}

void escribir(const std::string& carpeta)
{
    for (const Escena& e : escenas()) {
        const std::string n = std::to_string(e.cajas);
        std::ofstream(carpeta + "/escena-" + n + ".json") << e.json.dump();
        std::ofstream(carpeta + "/nuestras-" + n + ".json") << rutasDe(e.pantalla).dump();
    }
}

double percentil(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const std::size_t i =
        std::min(v.size() - 1, static_cast<std::size_t>(std::ceil(p * static_cast<double>(v.size()))) - 1);
    return v[i];
}

} // namespace BenchTuberias

// Pantalla entera en frío: sin rutas guardadas y con la memoria de rodeos vacía.
static void PantallaCompleta(benchmark::State& estado)
{
    const auto& e = BenchTuberias::escena(static_cast<int>(estado.range(0)));
    const PantallaDiagrama base = BenchTuberias::sinRutas(e.pantalla);
    for (auto _ : estado) {
        vaciarCacheRodeos();
        const PantallaDiagrama r = ajustarTuberias(base);
        benchmark::DoNotOptimize(r.elementos().constData());
    }
    estado.counters["tuberias"] = e.tuberias;
}
BENCHMARK(PantallaCompleta)->Arg(50)->Arg(200)->Arg(400)->ArgName("cajas")->Unit(benchmark::kMillisecond);

// Paso de arrastre: la caja más enganchada se mueve 4 unidades por paso (ida y vuelta) y la pantalla
// se traza otra vez con la memoria viva, como en el editor.
static void PasoArrastre(benchmark::State& estado)
{
    auto& e = BenchTuberias::escena(static_cast<int>(estado.range(0)));
    std::map<QString, int> enganches;
    for (const auto& el : e.pantalla.elementos())
        if (el->clase() == TipoElemento::tuberia) {
            const auto& t = static_cast<const ElementoTuberia&>(*el);
            for (const auto& a : {t.inicio(), t.fin()})
                if (a)
                    ++enganches[a->elemento()];
        }
    const QString movida = std::max_element(enganches.begin(), enganches.end(), [](auto& a, auto& b) {
                               return a.second < b.second;
                           })->first;
    qsizetype indice = 0;
    while (e.pantalla.elementos()[indice]->id() != movida)
        ++indice;
    PantallaDiagrama actual = e.pantalla;
    std::vector<double> tiempos;
    // Las pantallas de cada paso, para escribir sus rutas al acabar (fuera de lo medido).
    std::vector<PantallaDiagrama> pasos;
    const std::uint64_t busquedasAntes = busquedasEnRejilla();
    int paso = 0;
    for (auto _ : estado) {
        const double dx = (paso / 25) % 2 == 0 ? 4.0 : -4.0;
        ++paso;
        QList<PunteroElemento> elementos = actual.elementos();
        const Marco& m = elementos[indice]->marco();
        elementos[indice] = elementos[indice]->conMarco(m.copyWith({.x = m.x() + dx}));
        const PantallaDiagrama editada = actual.copyWith({.elementos = elementos});
        const auto t0 = std::chrono::steady_clock::now();
        actual = ajustarTuberias(editada);
        tiempos.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        if (BenchTuberias::carpetaSalida())
            pasos.push_back(actual);
    }
    // Una línea por paso con las rutas de todas las tuberías (nuestras-arrastre-N.json).
    if (const char* carpeta = BenchTuberias::carpetaSalida()) {
        std::ofstream salida(std::string(carpeta) + "/nuestras-arrastre-" + std::to_string(e.cajas) +
                             ".json");
        for (const PantallaDiagrama& p : pasos)
            salida << BenchTuberias::rutasDe(p).dump() << '\n';
    }
    estado.counters["mediana_ms"] = BenchTuberias::percentil(tiempos, 0.5);
    estado.counters["p99_ms"] = BenchTuberias::percentil(tiempos, 0.99);
    estado.counters["enganches"] = enganches[movida];
    estado.counters["busquedas_paso"] =
        static_cast<double>(busquedasEnRejilla() - busquedasAntes) / static_cast<double>(tiempos.size());
}
BENCHMARK(PasoArrastre)
    ->Arg(50)
    ->Arg(200)
    ->Arg(400)
    ->ArgName("cajas")
    ->Iterations(400)
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (const char* carpeta = BenchTuberias::carpetaSalida())
        BenchTuberias::escribir(carpeta);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
