// Carga escalonada sobre el reloj simulado: tres cargas en vuelo, 8 s por carga, entregas en el orden
// de la lista separadas 90 ms, y la cancelación.

#include "RelojFalso.h"

#include "Plataforma/Toolkit/CargaEscalonada.h"
#include "Plataforma/Toolkit/Suceso.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <chrono>
#include <map>
#include <vector>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace CargaEscalonadaTest {

using R = Resultado<int, QString>;

// Cargas que la prueba contesta a mano: cada elemento espera su aviso.
struct Banco
{
    // An entry is created by whoever asks first, the load or the answer, so an element can be
    // answered before its load begins.
    std::map<int, Suceso<R>> avisos;
    // Elements in the order their loads began, which shows how many were let in at once.
    std::vector<int> empezadas;

    QCoro::Task<R> cargar(int i)
    {
        empezadas.push_back(i);
        // The coroutine waits on its own copy while contestar() fulfils the one in the map, so
        // copies of Suceso have to share one state for the answer to arrive.
        const Suceso<R> aviso = avisos[i];
        co_return co_await aviso;
    }
};

struct Entrega
{
    int elemento;
    EstadoCarga estado;
    // Empty for an element that needed no load as well as for a failed one; estado tells them
    // apart.
    std::optional<int> resultado;
    std::chrono::milliseconds cuando;
};

void procesar()
{
    // Several rounds, because handling one event can post another, and a chain of continuations
    // may not finish in a single pass.
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

// Un banco, sus entregas y la carga sobre los elementos dados.
struct Escenario
{
    // Contexto del aviso de fin: muere con el escenario, así que un fin tardío no lo toca.
    QObject contexto;
    RelojFalso reloj;
    Banco banco;
    std::vector<Entrega> entregas;
    bool terminada = false;
    // Declared last and so destroyed first, while the clock, the bank and the list its callbacks
    // reach through this are still alive.
    std::unique_ptr<CargaEscalonada<int, int>> carga;

    Escenario(QList<int> elementos, std::function<bool(const int&)> requiere)
    {
        carga = std::make_unique<CargaEscalonada<int, int>>(
            std::move(elementos), std::move(requiere), [this](int i) { return banco.cargar(i); },
            [this](const int& i, EstadoCarga e, std::optional<int> r) {
                // Stamped with the simulated time, so gaps between deliveries can be compared
                // exactly.
                entregas.push_back({i, e, r, reloj.monotonoMs()});
            });
    }
    void iniciar()
    {
        QCoro::connect(carga->iniciar(), &contexto, [this] { terminada = true; });
        procesar();
    }
    // Takes a plain int as success or a text as error, and runs the event loop so that the effects
    // are visible on return.
    void contestar(int i, R r)
    {
        banco.avisos[i].cumplir(std::move(r));
        procesar();
    }
};

} // namespace CargaEscalonadaTest

using namespace CargaEscalonadaTest;

TEST(CargaEscalonadaTest, UnaListaVaciaTerminaEnSeguidaSinEntregas)
{
    Escenario e({}, [](const int&) { return true; });
    e.iniciar();
    EXPECT_TRUE(e.terminada);
    EXPECT_TRUE(e.entregas.empty());
}

TEST(CargaEscalonadaTest, CincoSinCargaSeEntreganEnOrdenCada90MsYTerminaTrasLaQuinta)
{
    Escenario e({10, 11, 12, 13, 14}, [](const int&) { return false; });
    const auto inicio = e.reloj.monotonoMs();
    e.iniciar();
    // Deliveries fall at 0, 90, 180, 270 and 360 ms; the five steps reach 450 ms, past the last
    // one.
    for (int i = 0; i < 5; ++i)
        e.reloj.avanzar(90ms);
    procesar();
    ASSERT_EQ(e.entregas.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(e.entregas[size_t(i)].elemento, 10 + i);
        EXPECT_EQ(e.entregas[size_t(i)].estado, EstadoCarga::cargado);
        // An element without a load counts as cargado but brings no result, and the bank is never
        // asked for it.
        EXPECT_FALSE(e.entregas[size_t(i)].resultado);
        EXPECT_EQ(e.entregas[size_t(i)].cuando - inicio, 90ms * i);
    }
    EXPECT_TRUE(e.terminada);
    EXPECT_TRUE(e.banco.empezadas.empty());
}

TEST(CargaEscalonadaTest, SoloTresEnVueloYLaCuartaEmpiezaCuandoAcabaUna)
{
    Escenario e({0, 1, 2, 3}, [](const int&) { return true; });
    e.iniciar();
    EXPECT_EQ(e.banco.empezadas, (std::vector<int>{0, 1, 2}));
    e.contestar(2, 20);
    // The limit counts loads, not deliveries: 2 has answered and frees its place although it is
    // still waiting to be delivered.
    EXPECT_EQ(e.banco.empezadas, (std::vector<int>{0, 1, 2, 3}));
    // La 2 espera a la 0 y la 1.
    EXPECT_TRUE(e.entregas.empty());
    // Las que siguen en vuelo contestan y la carga acaba con las cuatro entregadas.
    e.contestar(0, 0);
    e.contestar(1, 10);
    e.contestar(3, 30);
    for (int i = 0; i < 4; ++i)
        e.reloj.avanzar(90ms);
    procesar();
    EXPECT_EQ(e.entregas.size(), 4u);
    EXPECT_TRUE(e.terminada);
}

TEST(CargaEscalonadaTest, UnaRespuestaAdelantadaEsperaSuTurnoY90Ms)
{
    Escenario e({0, 1}, [](const int&) { return true; });
    e.iniciar();
    e.contestar(1, 11);
    EXPECT_TRUE(e.entregas.empty());
    e.reloj.avanzar(30ms);
    // Nothing has been delivered yet, so 0 goes out at once, at 30 ms. The 90 ms for 1 count from
    // there: still held at 119 ms, out at 120 ms.
    e.contestar(0, 10);
    ASSERT_EQ(e.entregas.size(), 1u);
    EXPECT_EQ(e.entregas[0].elemento, 0);
    EXPECT_EQ(e.entregas[0].resultado, 10);
    e.reloj.avanzar(89ms);
    EXPECT_EQ(e.entregas.size(), 1u);
    e.reloj.avanzar(1ms);
    procesar();
    ASSERT_EQ(e.entregas.size(), 2u);
    EXPECT_EQ(e.entregas[1].elemento, 1);
    EXPECT_EQ(e.entregas[1].cuando - e.entregas[0].cuando, 90ms);
    EXPECT_TRUE(e.terminada);
}

TEST(CargaEscalonadaTest, UnFalloYUnaCargaQuePasaDe8SSonFallidasYLaRespuestaTardiaNoCambiaNada)
{
    Escenario e({0, 1}, [](const int&) { return true; });
    e.iniciar();
    // Element 1 fails straight away, but its failure waits its turn behind 0, which never answers
    // in time. So 0 is delivered as failed at 8000 ms and 1 at 8090 ms.
    e.contestar(1, R(u"caído"_s));
    e.reloj.avanzar(7999ms);
    procesar();
    EXPECT_TRUE(e.entregas.empty());
    e.reloj.avanzar(1ms);
    procesar();
    ASSERT_EQ(e.entregas.size(), 1u);
    EXPECT_EQ(e.entregas[0].estado, EstadoCarga::fallido);
    EXPECT_FALSE(e.entregas[0].resultado);
    e.reloj.avanzar(90ms);
    procesar();
    ASSERT_EQ(e.entregas.size(), 2u);
    EXPECT_EQ(e.entregas[1].estado, EstadoCarga::fallido);
    // The answer comes after the time limit has settled element 0, so it adds no second delivery.
    e.contestar(0, 10);
    EXPECT_EQ(e.entregas.size(), 2u);
    EXPECT_EQ(texto(EstadoCarga::fallido), u"EstadoCarga.fallido"_s);
}

TEST(CargaEscalonadaTest, CancelarTerminaEnSeguidaYNoEntregaMas)
{
    Escenario e({0, 1, 2, 3}, [](const int&) { return true; });
    e.iniciar();
    e.carga->cancelar();
    procesar();
    EXPECT_TRUE(e.terminada);
    e.contestar(0, 1);
    e.contestar(1, 1);
    // Ten seconds also pass the 8 s limit, so a load that was cancelled must not show up as failed
    // either.
    e.reloj.avanzar(10s);
    procesar();
    EXPECT_TRUE(e.entregas.empty());
    // Two answers freed places, yet element 3 is never started after the cancellation.
    EXPECT_EQ(e.banco.empezadas.size(), 3u);
    // La tercera, que seguía en vuelo, contesta tarde: tampoco se entrega.
    e.contestar(2, 1);
    EXPECT_TRUE(e.entregas.empty());
}
