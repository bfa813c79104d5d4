// La búsqueda del selector de iconos, una tecla tras otra, sobre el catálogo entero de iconos nombrados:
// `IconosMaterialNombrados::buscar` (normaliza la consulta, recorre las palabras ya normalizadas de la tabla
// y da la lista de iconos) frente a la referencia, una búsqueda de subcadena en un std::vector<std::string>
// con las mismas palabras normalizadas (la consulta ya normalizada) que da los índices de las entradas.
// Objetivo: buscar cuesta como mucho 1,5 veces la referencia.

#include "Main/Navegacion/Pestanas/ServicioTecnico/Iconos/IconosMaterialNombrados.h"

#include <benchmark/benchmark.h>

#include <string>
#include <vector>

using namespace Qt::StringLiterals;

namespace BenchIconosNombradosInterno {

// Lo que teclea una persona: cada prefijo de unas palabras habituales, con tilde y sin ella.
const std::vector<QString>& teclas()
{
    static const std::vector<QString> lista = [] {
        std::vector<QString> l;
        for (const QString& palabra :
             {u"teléfono"_s, u"carpeta"_s, u"Cámara"_s, u"climatizacion"_s, u"factura"_s})
            for (qsizetype n = 1; n <= palabra.size(); ++n)
                l.push_back(palabra.left(n));
        return l;
    }();
    return lista;
}

struct Referencia
{
    std::vector<std::string> palabras;
    std::vector<int> entrada; // la entrada de cada palabra
};

const Referencia& referencia()
{
    static const Referencia r = [] {
        Referencia ref;
        const auto iconos = IconosMaterialNombrados::iconos();
        for (std::size_t i = 0; i < iconos.size(); ++i)
            for (const auto& p : IconosMaterialNombrados::normalizadas(static_cast<int>(i))) {
                ref.palabras.emplace_back(p);
                ref.entrada.push_back(static_cast<int>(i));
            }
        return ref;
    }();
    return r;
}

} // namespace BenchIconosNombradosInterno

static void BuscarPorTecla(benchmark::State& estado)
{
    const auto& teclas = BenchIconosNombradosInterno::teclas();
    std::size_t i = 0;
    for (auto _ : estado) {
        auto resultado = IconosMaterialNombrados::buscar(teclas[i++ % teclas.size()]);
        benchmark::DoNotOptimize(resultado);
    }
}
BENCHMARK(BuscarPorTecla);

static void ReferenciaVectorPorTecla(benchmark::State& estado)
{
    using namespace BenchIconosNombradosInterno;
    std::vector<std::string> consultas;
    for (const QString& t : teclas())
        consultas.push_back(IconosMaterialNombrados::_normalizar(t).toStdString());
    const auto& ref = referencia();
    std::size_t i = 0;
    for (auto _ : estado) {
        const std::string& q = consultas[i++ % consultas.size()];
        std::vector<int> indices;
        int ultima = -1;
        for (std::size_t p = 0; p < ref.palabras.size(); ++p)
            if (ref.entrada[p] != ultima && ref.palabras[p].find(q) != std::string::npos) {
                ultima = ref.entrada[p];
                indices.push_back(ultima);
            }
        benchmark::DoNotOptimize(indices);
    }
}
BENCHMARK(ReferenciaVectorPorTecla);

BENCHMARK_MAIN();
