/*
 * Checks the animation toolkit on two time sources. Springs are compared with an independent
 * numerical integration and with textbook formulas, then replayed through an animation to confirm
 * that each frame follows the same trajectory. Animation and ticker tests mostly advance a
 * simulated clock by hand, so frames fall at exact multiples of 16 ms and values can be compared
 * tightly. The clock is created before the objects it drives, and signals are connected before
 * starting so that no frame is missed. The tests that use the real clock spin an event loop
 * instead and check only grouping, cancellation and execution.
 */
#include "RelojFalso.h"

#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Resorte.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"
#include "Plataforma/Toolkit/ValorObservable.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <QCoroTask>

#include <QEventLoop>
#include <QTimer>

#include <cmath>
#include <numbers>
#include <vector>

using namespace std::chrono_literals;

namespace AnimacionTest {

struct CasoResorte
{
    double masa, rigidez, amortiguacion;
};

// Integración numérica independiente (RK4) de m·x'' + c·x' + k·(x − 1) = 0 desde x = 0 en reposo.
std::vector<double> integrar(const CasoResorte& c, double paso, int pasos)
{
    std::vector<double> xs;
    double x = 0, v = 0;
    // Acceleration solved from the equation of motion; the rest position is 1, so the spring term
    // vanishes there.
    auto a = [&](double xx, double vv) { return (-c.amortiguacion * vv - c.rigidez * (xx - 1.0)) / c.masa; };
    for (int i = 0; i <= pasos; ++i) {
        // Stored before stepping, so xs[i] is the position at i·paso and the result holds pasos +
        // 1 samples, including the start.
        xs.push_back(x);
        const double k1x = v, k1v = a(x, v);
        const double k2x = v + k1v * paso / 2, k2v = a(x + k1x * paso / 2, v + k1v * paso / 2);
        const double k3x = v + k2v * paso / 2, k3v = a(x + k2x * paso / 2, v + k2v * paso / 2);
        const double k4x = v + k3v * paso, k4v = a(x + k3x * paso, v + k3v * paso);
        x += paso / 6 * (k1x + 2 * k2x + 2 * k3x + k4x);
        v += paso / 6 * (k1v + 2 * k2v + 2 * k3v + k4v);
    }
    return xs;
}

// googletest finds this by argument-dependent lookup, so it has to stay in the namespace of
// CasoResorte.
void PrintTo(const CasoResorte& c, std::ostream* os)
{
    *os << "(" << c.masa << ", " << c.rigidez << ", " << c.amortiguacion << ")";
}

class Resortes : public testing::TestWithParam<CasoResorte>
{
};

} // namespace AnimacionTest

using namespace AnimacionTest;

TEST_P(Resortes, SobrepasoYAsentamientoComoLaFormaCerrada)
{
    const auto c = GetParam();
    const Resorte resorte{c.masa, c.rigidez, c.amortiguacion};
    const SimulacionResorte sim(resorte, 0.0, 1.0);
    const double zeta = resorte.razonAmortiguacion();
    const double wn = std::sqrt(c.rigidez / c.masa);

    // La trayectoria coincide con la integración numérica.
    const double paso = 1e-4;
    const auto xs = integrar(c, paso, 60000);
    // The 60000 steps cover 6 s; comparing one sample in 250 checks the trajectory every 25 ms.
    for (std::size_t i = 0; i < xs.size(); i += 250)
        ASSERT_NEAR(sim.posicion(static_cast<double>(i) * paso), xs[i], 1e-6)
            << "t=" << static_cast<double>(i) * paso;

    // Máximo y momento del máximo.
    double maximo = 0, tMaximo = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        const double x = sim.posicion(static_cast<double>(i) * paso);
        if (x > maximo)
            maximo = x, tMaximo = static_cast<double>(i) * paso;
    }
    // Only an underdamped spring overshoots. With {1, 420, 14}, zeta is about 0.342, so the peak
    // exceeds the target by about 0.319 at about 0.163 s. At zeta = 1 the root is zero and these
    // formulas would divide by it, so critical damping takes the other branch.
    if (zeta < 1.0) {
        const double raiz = std::sqrt(1 - zeta * zeta);
        EXPECT_NEAR(maximo - 1.0, std::exp(-zeta * std::numbers::pi / raiz), 1e-6);
        // The maximum is searched on a grid of step paso, so its time can only be matched to
        // within about a step.
        EXPECT_NEAR(tMaximo, std::numbers::pi / (wn * raiz), 2 * paso);
    } else {
        EXPECT_LE(maximo, 1.0 + 1e-12);
    }

    // Asentamiento: la envolvente de la forma cerrada acota el último instante fuera de tolerancia.
    double ultimoFuera = 0;
    for (std::size_t i = 0; i < xs.size(); ++i) {
        if (std::abs(sim.posicion(static_cast<double>(i) * paso) - 1.0) >=
            SimulacionResorte::toleranciaPosicion)
            ultimoFuera = static_cast<double>(i) * paso;
    }
    if (zeta < 1.0) {
        const double raiz = std::sqrt(1 - zeta * zeta);
        // The distance to the target never exceeds exp(-zeta·wn·t) / raiz. Setting that envelope
        // equal to the tolerance and solving for t gives this bound.
        const double cota = std::log(1.0 / (SimulacionResorte::toleranciaPosicion * raiz)) / (zeta * wn);
        EXPECT_LE(ultimoFuera, cota);
        // Y no muy por debajo: dentro del último semiperiodo de la oscilación.
        EXPECT_GE(ultimoFuera, cota - std::numbers::pi / (wn * raiz));
    }

    // La animación con el reloj simulado sigue la forma cerrada fotograma a fotograma y termina
    // en el primer fotograma asentado.
    RelojFalso reloj;
    Animacion animacion;
    std::vector<std::pair<long long, double>> valores;
    QObject::connect(&animacion, &Animacion::cambiado,
                     [&](double v) { valores.emplace_back(reloj.monotonoMs().count(), v); });
    bool terminada = false;
    QObject::connect(&animacion, &Animacion::terminada, [&] { terminada = true; });
    animacion.animarConResorte(resorte, 1.0);
    reloj.avanzar(8s);
    ASSERT_TRUE(terminada);
    ASSERT_GT(valores.size(), 2u);
    // The last value is left out because the animation ends by landing exactly on the target,
    // while the closed form is still a small distance away.
    for (std::size_t i = 0; i + 1 < valores.size(); ++i)
        EXPECT_NEAR(valores[i].second, sim.posicion(static_cast<double>(valores[i].first) / 1000.0), 1e-9);
    EXPECT_EQ(valores.back().second, 1.0);
    const double tFin = static_cast<double>(valores.back().first) / 1000.0;
    EXPECT_TRUE(sim.asentado(tFin));
    // One 16 ms frame earlier the spring had not settled, which proves that the animation did not
    // run longer than needed.
    EXPECT_FALSE(sim.asentado(tFin - 0.016));
}

// The cases cover both sides of the zeta branch: {1, 100, 20} is critically damped (zeta = 1), {1,
// 100, 40} is overdamped (zeta = 2) and the other four oscillate.
INSTANTIATE_TEST_SUITE_P(Plataforma, Resortes,
                         testing::Values(CasoResorte{1, 300, 24}, CasoResorte{1, 420, 14},
                                         CasoResorte{1, 380, 26}, CasoResorte{1, 100, 20},
                                         CasoResorte{1, 100, 40}, CasoResorte{2, 500, 10}),
                         NombreCaso());

TEST(Curvas, ExtremosYFormas)
{
    for (const Curva& c : {Curva::lineal(), Curva::salida(), Curva::entradaSalida(), Curva::salidaCubica(),
                           Curva::entradaCubica(), Curva::salidaAtras(), Curva::rapidaSalidaLenta()}) {
        EXPECT_DOUBLE_EQ(c(0.0), 0.0);
        EXPECT_DOUBLE_EQ(c(1.0), 1.0);
    }
    // ease-in-out es simétrica; ease-out va por delante de la lineal; ease-out-back rebasa 1.
    EXPECT_NEAR(Curva::entradaSalida()(0.5), 0.5, 1e-6);
    EXPECT_NEAR(Curva::entradaSalida()(0.2) + Curva::entradaSalida()(0.8), 1.0, 1e-6);
    EXPECT_GT(Curva::salidaCubica()(0.3), 0.3);
    double maximo = 0;
    for (int i = 0; i <= 100; ++i)
        maximo = std::max(maximo, Curva::salidaAtras()(i / 100.0));
    EXPECT_GT(maximo, 1.05);
    // Valor conocido de la cúbica de CSS ease-out-cubic en t = 0.5.
    EXPECT_NEAR(Curva::salidaCubica()(0.5), 0.8756, 2e-3);
    // Inverting mirrors the curve in both axes: the value at t is 1 - f(1 - t), hence 0.3 against
    // 0.7.
    EXPECT_NEAR(Curva::salidaCubica().invertida()(0.3), 1.0 - Curva::salidaCubica()(0.7), 1e-9);
    // The inner curve runs only between 0.2 and 0.6: 0.4 maps to (0.4 - 0.2) / 0.4 = 0.5, and
    // outside the range the result stays at 0 or 1.
    const Curva tramo = Curva::intervalo(0.2, 0.6, Curva::lineal());
    EXPECT_EQ(tramo(0.1), 0.0);
    EXPECT_NEAR(tramo(0.4), 0.5, 1e-9);
    EXPECT_EQ(tramo(0.9), 1.0);
}

TEST(Animacion, AdelanteYAtrasConElRelojSimulado)
{
    RelojFalso reloj;
    Animacion animacion(300ms);
    animacion.setDuracionInversa(250ms);
    animacion.setCurva(Curva::salida());
    int terminadas = 0;
    QObject::connect(&animacion, &Animacion::terminada, [&] { ++terminadas; });

    animacion.adelante();
    EXPECT_EQ(animacion.estado(), Animacion::Estado::Adelante);
    // 144 ms is exactly nine frames, so the last frame coincides with the clock and the value is
    // 144 / 300 = 0.48.
    reloj.avanzar(144ms);
    EXPECT_NEAR(animacion.valor(), 0.48, 1e-9);
    EXPECT_NEAR(animacion.valorCurvado(), Curva::salida()(0.48), 1e-9);
    reloj.avanzar(200ms);
    EXPECT_EQ(animacion.valor(), 1.0);
    EXPECT_EQ(animacion.estado(), Animacion::Estado::Completada);
    EXPECT_EQ(terminadas, 1);

    // Atrás desde la mitad dura la mitad de la duración inversa.
    animacion.setValor(0.5);
    animacion.atras();
    // Half of 250 ms is 125 ms: the seventh frame, at 112 ms, is still short of the end and the
    // eighth, at 128 ms, reaches it.
    reloj.avanzar(112ms);
    EXPECT_TRUE(animacion.animando());
    reloj.avanzar(16ms);
    EXPECT_EQ(animacion.valor(), 0.0);
    EXPECT_EQ(animacion.estado(), Animacion::Estado::Descartada);
    // One more than before: setting the value by hand did not count as an ending, only the
    // backward run did.
    EXPECT_EQ(terminadas, 2);
    EXPECT_EQ(reloj.pendientes(), 0u);
}

TEST(Animacion, EsperarFinReanudaAlTerminarODetenerse)
{
    RelojFalso reloj;
    auto* animacion = new Animacion(200ms);
    bool fin = false;
    // The pointers travel as parameters because a coroutine copies those into its frame, whereas
    // captures would remain in the lambda object.
    auto esperar = [](Animacion* a, bool* f) -> QCoro::Task<> {
        co_await a->esperarFin();
        *f = true;
    };
    animacion->adelante();
    auto tarea = esperar(animacion, &fin);
    reloj.avanzar(100ms);
    EXPECT_FALSE(fin);
    reloj.avanzar(120ms);
    QCoro::waitFor(tarea);
    EXPECT_TRUE(fin);

    // Destruida a medias: quien esperaba reanuda igual.
    fin = false;
    animacion->atras();
    auto otra = esperar(animacion, &fin);
    reloj.avanzar(50ms);
    // Deleted while otra is still suspended; the destruction itself has to resume the waiter,
    // since no further frame will arrive.
    delete animacion;
    QCoro::waitFor(otra);
    EXPECT_TRUE(fin);
}

TEST(Animacion, VaivenSinFin)
{
    RelojFalso reloj;
    Animacion pulso(1400ms);
    pulso.repetir(true);
    reloj.avanzar(704ms);
    EXPECT_NEAR(pulso.valor(), 704.0 / 1400.0, 1e-9);
    // The turn at 1400 ms falls between the frames at 1392 and 1408 ms. The 8 ms left over must
    // count towards the way back; restarting the leg at 1408 ms would give 712 / 1400 here.
    reloj.avanzar(1392ms); // 2096 ms: de vuelta, a 704 ms del final del segundo tramo
    EXPECT_NEAR(pulso.valor(), 704.0 / 1400.0, 1e-9);
    EXPECT_EQ(pulso.estado(), Animacion::Estado::Atras);
    EXPECT_TRUE(pulso.animando());
    pulso.detener();
    EXPECT_EQ(reloj.pendientes(), 0u);
}

TEST(TickerFotogramas, FotogramasCada16msConElTiempoTranscurrido)
{
    RelojFalso reloj;
    // Starting from a clock that is not at zero shows that the ticker reports time since iniciar,
    // not the clock's absolute time.
    reloj.avanzar(1000ms);
    TickerFotogramas ticker;
    std::vector<long long> tiempos;
    QObject::connect(&ticker, &TickerFotogramas::fotograma,
                     [&](std::chrono::milliseconds t) { tiempos.push_back(t.count()); });
    ticker.iniciar();
    reloj.avanzar(50ms);
    ticker.detener();
    reloj.avanzar(50ms);
    EXPECT_EQ(tiempos, (std::vector<long long>{16, 32, 48}));
}

// Con el reloj real, dos tickers arrancados en momentos distintos laten en la misma pasada del bucle: lo
// que repintan se pinta junto. El primero marca su latido hasta que el bucle vuelve a quedar libre.
TEST(TickerFotogramas, ConElRelojRealLatenJuntos)
{
    TickerFotogramas primero(nullptr, &Reloj::real());
    TickerFotogramas segundo(nullptr, &Reloj::real());
    bool primeroEnEstaPasada = false;
    int juntos = 0;
    int separados = 0;
    QObject::connect(&primero, &TickerFotogramas::fotograma, [&] {
        primeroEnEstaPasada = true;
        // The zero-delay timer clears the mark on a later turn of the loop, so segundo sees it set
        // only if it beats in the same pass.
        QTimer::singleShot(0, [&] { primeroEnEstaPasada = false; });
    });
    QObject::connect(&segundo, &TickerFotogramas::fotograma,
                     [&] { ++(primeroEnEstaPasada ? juntos : separados); });
    primero.iniciar();
    QEventLoop bucle;
    // 25 ms is not a multiple of the 16 ms frame, so segundo starts out of phase with primero.
    QTimer::singleShot(25, &bucle, &QEventLoop::quit);
    bucle.exec();
    segundo.iniciar();
    while (juntos + separados < 5) {
        QTimer::singleShot(16, &bucle, &QEventLoop::quit);
        bucle.exec();
    }
    EXPECT_EQ(separados, 0);
    primero.detener();
    segundo.detener();
    EXPECT_FALSE(primero.activo());
    EXPECT_FALSE(segundo.activo());
}

// Programar y cancelar sin volver al bucle de eventos no deja temporizadores vivos ni borrados
// pendientes; lo que sigue programado sí se ejecuta.
TEST(RelojReal, CancelarSueltaElTemporizadorEnElActo)
{
    QObject contexto;
    for (int i = 0; i < 1000; ++i)
        Reloj::real().cancelar(Reloj::real().programar(std::chrono::seconds(60), &contexto, [] {}));
    // The event loop has not run since the timers were created, so any deletion left for later
    // would still show up as a child of contexto.
    EXPECT_TRUE(contexto.findChildren<QTimer*>().isEmpty());

    bool ejecutada = false;
    bool cancelada = false;
    const auto seguir =
        Reloj::real().programar(std::chrono::milliseconds(1), &contexto, [&] { ejecutada = true; });
    Reloj::real().cancelar(
        Reloj::real().programar(std::chrono::milliseconds(1), &contexto, [&] { cancelada = true; }));
    // The cancelled timer is already gone and only the one behind seguir remains.
    EXPECT_EQ(contexto.findChildren<QTimer*>().size(), 1);
    QEventLoop bucle;
    Reloj::real().programar(std::chrono::milliseconds(20), &contexto, [&] { bucle.quit(); });
    bucle.exec();
    EXPECT_TRUE(ejecutada);
    EXPECT_FALSE(cancelada);
    // By now its function has run, so this also exercises cancelling an identifier that has
    // already fired.
    Reloj::real().cancelar(seguir);
}

TEST(ValorObservable, AvisaSoloCuandoCambia)
{
    ValorObservable<double> inclinacion(0.0);
    int avisos = 0;
    QObject::connect(&inclinacion, &Notificador::cambiado, [&] { ++avisos; });
    inclinacion.setValor(0.0);
    inclinacion.setValor(0.012);
    inclinacion.setValor(0.012);
    inclinacion.setValor(-0.02);
    // Only 0.012 and -0.02 notify; writing the initial 0.0 again and repeating 0.012 change
    // nothing.
    EXPECT_EQ(avisos, 2);
    EXPECT_DOUBLE_EQ(inclinacion.valor(), -0.02);
}
