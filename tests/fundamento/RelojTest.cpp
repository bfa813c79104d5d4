/*
 * Moves a RelojFalso by hand and checks what fires, when and in what order, for Temporizador and
 * for coroutines waiting in esperar. The timers are never handed the clock, yet they follow it, so
 * each test creates the clock before them.
 */
#include "RelojFalso.h"

#include "Plataforma/Toolkit/Temporizador.h"

#include <gtest/gtest.h>

#include <QCoroTask>

#include <vector>

using namespace std::chrono_literals;

TEST(RelojFalso, TemporizadorPeriodicoYDeUnaVezEnOrden)
{
    RelojFalso reloj;
    std::vector<std::pair<char, long long>> disparos;
    Temporizador periodico;
    periodico.setIntervalo(20s);
    QObject::connect(&periodico, &Temporizador::disparado,
                     [&] { disparos.emplace_back('p', reloj.monotonoMs().count()); });
    periodico.iniciar();
    Temporizador unico;
    unico.setUnaVez(true);
    QObject::connect(&unico, &Temporizador::disparado,
                     [&] { disparos.emplace_back('u', reloj.monotonoMs().count()); });
    unico.iniciar(30s);

    // A single jump of 65 s must stop at each due time: the callbacks read 20000, 30000, 40000 and
    // 60000, not 65000.
    reloj.avanzar(65s);
    const std::vector<std::pair<char, long long>> esperado{
        {'p', 20000}, {'u', 30000}, {'p', 40000}, {'p', 60000}};
    EXPECT_EQ(disparos, esperado);
    EXPECT_FALSE(unico.activo());
    EXPECT_TRUE(periodico.activo());

    periodico.detener();
    reloj.avanzar(100s);
    EXPECT_EQ(disparos.size(), esperado.size());
    EXPECT_EQ(reloj.pendientes(), 0u);
}

TEST(RelojFalso, UnTemporizadorDestruidoNoDispara)
{
    RelojFalso reloj;
    int disparos = 0;
    {
        Temporizador t;
        QObject::connect(&t, &Temporizador::disparado, [&] { ++disparos; });
        t.iniciar(1s);
    }
    reloj.avanzar(5s);
    EXPECT_EQ(disparos, 0);
}

TEST(RelojFalso, EsperarReanudaAlVencer)
{
    RelojFalso reloj;
    bool terminado = false;
    // The coroutine outlives this lambda object, so it takes pointers as parameters, which are
    // kept in its frame, instead of captures.
    auto tarea = [](Reloj* r, bool* fin) -> QCoro::Task<> {
        co_await r->esperar(2s);
        co_await r->esperar(3s);
        *fin = true;
    }(&reloj, &terminado);
    // The second wait counts from 2 s, when the first one ended, so it is due at 5 s and still
    // pending at 4.
    reloj.avanzar(4s);
    EXPECT_FALSE(terminado);
    reloj.avanzar(1s);
    EXPECT_TRUE(terminado);
    EXPECT_EQ(reloj.ahora(), QDateTime(QDate(2025, 1, 15), QTime(10, 0, 5), Qt::UTC));
}
