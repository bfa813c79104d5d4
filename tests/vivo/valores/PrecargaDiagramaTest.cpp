#include "Vivo/Valores/PrecargaDiagrama.h"

#include "RelojFalso.h"

#include <gtest/gtest.h>

#include <QCoroTask>

#include <stdexcept>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace PrecargaDiagramaTest {

using Serie = QList<int>;

// Cargador de prueba: espera `espera` en el reloj del proyecto y da `valor`; cuenta sus llamadas.
QCoro::Task<std::optional<Serie>> cargarTras(std::chrono::milliseconds espera, std::optional<Serie> valor,
                                             int* llamadas)
{
    ++*llamadas;
    co_await Reloj::actual().esperar(espera);
    co_return valor;
}

QCoro::Task<std::optional<Serie>> fallarTras(std::chrono::milliseconds espera, int* llamadas)
{
    ++*llamadas;
    co_await Reloj::actual().esperar(espera);
    throw std::runtime_error("sin red");
}

PrecargaDiagrama::Cargador<Serie> cargador(std::chrono::milliseconds espera, std::optional<Serie> valor,
                                           int* llamadas)
{
    return [espera, valor, llamadas] { return cargarTras(espera, valor, llamadas); };
}

template <typename T> T resultado(QCoro::Task<T>& tarea)
{
    EXPECT_TRUE(tarea.isReady());
    return QCoro::waitFor(tarea);
}

TEST(PrecargaDiagrama, DosPeticionesDeUnaClaveMientrasCargaHacenUnaSolaCarga)
{
    RelojFalso reloj;
    PrecargaDiagrama cache;
    int llamadas = 0;
    auto primera = cache.obtener<Serie>(u"hist|a#1|unDia"_s, 300s, cargador(5s, Serie{1, 2}, &llamadas));
    reloj.avanzar(2s);
    auto segunda = cache.obtener<Serie>(u"hist|a#1|unDia"_s, 300s, cargador(5s, Serie{9}, &llamadas));
    EXPECT_EQ(cache.cargasEnCurso(), 1);
    EXPECT_FALSE(primera.isReady());
    EXPECT_FALSE(segunda.isReady());
    reloj.avanzar(3s);
    EXPECT_EQ(resultado(primera), Serie({1, 2}));
    EXPECT_EQ(resultado(segunda), Serie({1, 2}));
    EXPECT_EQ(llamadas, 1);
    EXPECT_EQ(cache.cargasEnCurso(), 0);
}

TEST(PrecargaDiagrama, UnaListaVaciaSeGuardaYSigueFrescaDuranteSuVigencia)
{
    RelojFalso reloj;
    PrecargaDiagrama cache;
    int llamadas = 0;
    auto tarea = cache.obtener<Serie>(u"k"_s, 300s, cargador(1s, Serie{}, &llamadas));
    reloj.avanzar(1s);
    EXPECT_EQ(resultado(tarea), Serie{});
    reloj.avanzar(298s);
    EXPECT_EQ(cache.reciente<Serie>(u"k"_s, 300s), Serie{});
    EXPECT_TRUE(cache.vigente<Serie>(u"k"_s, 300s));
    auto otra = cache.obtener<Serie>(u"k"_s, 300s, cargador(1s, Serie{5}, &llamadas));
    EXPECT_EQ(resultado(otra), Serie{}); // al momento, sin cargar
    EXPECT_EQ(llamadas, 1);

    reloj.avanzar(2s); // 300 s desde que se guardó
    EXPECT_FALSE(cache.vigente<Serie>(u"k"_s, 300s));
    EXPECT_EQ(cache.cualquiera<Serie>(u"k"_s), Serie{});
}

TEST(PrecargaDiagrama, UnaCargaQuePasaDelLimiteDaElValorViejoYNoGuardaNada)
{
    RelojFalso reloj;
    PrecargaDiagrama cache;
    int llamadas = 0;
    auto vieja = cache.obtener<Serie>(u"k"_s, 300s, cargador(1s, Serie{7}, &llamadas));
    reloj.avanzar(1s);
    ASSERT_EQ(resultado(vieja), Serie{7});

    reloj.avanzar(10min);
    auto lenta = cache.obtener<Serie>(u"k"_s, 300s, cargador(60s, Serie{8}, &llamadas));
    reloj.avanzar(39s);
    EXPECT_FALSE(lenta.isReady());
    reloj.avanzar(1s);
    EXPECT_EQ(resultado(lenta), Serie{7});
    EXPECT_EQ(cache.cargasEnCurso(), 0);
    // El resultado tardío se descarta.
    reloj.avanzar(30s);
    EXPECT_EQ(cache.cualquiera<Serie>(u"k"_s), Serie{7});
    EXPECT_FALSE(cache.vigente<Serie>(u"k"_s, 300s));

    // Lo guardado no está fresco: la siguiente petición carga de nuevo.
    auto nueva = cache.obtener<Serie>(u"k"_s, 300s, cargador(1s, Serie{9}, &llamadas));
    reloj.avanzar(1s);
    EXPECT_EQ(resultado(nueva), Serie{9});
    EXPECT_EQ(llamadas, 3);
}

TEST(PrecargaDiagrama, UnaCargaSinResultadoOQueFallaDaLoUltimoGuardado)
{
    RelojFalso reloj;
    PrecargaDiagrama cache;
    int llamadas = 0;
    auto nada = cache.obtener<Serie>(u"k"_s, 60s, cargador(1s, std::nullopt, &llamadas));
    reloj.avanzar(1s);
    EXPECT_EQ(resultado(nada), std::nullopt);

    auto buena = cache.obtener<Serie>(u"k"_s, 60s, cargador(1s, Serie{3}, &llamadas));
    reloj.avanzar(61s);
    ASSERT_EQ(resultado(buena), Serie{3});
    auto vacia = cache.obtener<Serie>(u"k"_s, 60s, cargador(1s, std::nullopt, &llamadas));
    reloj.avanzar(1s);
    EXPECT_EQ(resultado(vacia), Serie{3});

    auto fallida = cache.obtener<Serie>(u"k"_s, 60s, [&llamadas] { return fallarTras(1s, &llamadas); });
    reloj.avanzar(1s);
    EXPECT_EQ(resultado(fallida), Serie{3});
    EXPECT_EQ(cache.cargasEnCurso(), 0);
    EXPECT_EQ(llamadas, 4);
}

TEST(PrecargaDiagrama, UnValorDeOtroTipoNoCuenta)
{
    RelojFalso reloj;
    PrecargaDiagrama cache;
    int llamadas = 0;
    auto serie = cache.obtener<Serie>(u"k"_s, 300s, cargador(0s, Serie{1}, &llamadas));
    reloj.avanzar(0s);
    ASSERT_EQ(resultado(serie), Serie{1});
    EXPECT_EQ(cache.reciente<QString>(u"k"_s, 300s), std::nullopt);
    EXPECT_EQ(cache.cualquiera<QString>(u"k"_s), std::nullopt);
    EXPECT_FALSE(cache.vigente<QString>(u"k"_s, 300s));
}

TEST(PrecargaDiagrama, SiLaCacheDesapareceDuranteLaCargaQuienEsperaDespiertaSinValor)
{
    RelojFalso reloj;
    auto* cache = new PrecargaDiagrama;
    int llamadas = 0;
    auto tarea = cache->obtener<Serie>(u"k"_s, 300s, cargador(5s, Serie{1}, &llamadas));
    delete cache;
    reloj.avanzar(5s);
    EXPECT_EQ(resultado(tarea), std::nullopt);
}

} // namespace PrecargaDiagramaTest
