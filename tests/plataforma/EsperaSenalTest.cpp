// Esperar una señal de un objeto que puede destruirse antes: la señal llega con lo que trae, la destrucción
// devuelve vacío (y la corrutina acaba, sin quedar colgada), un objeto que ya no estaba no se espera, y una
// señal y una destrucción seguidas devuelven una sola vez.

#include "Plataforma/Toolkit/EsperaSenal.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QObject>
#include <QPointer>

#include <QCoroTask>

#include <memory>
#include <optional>

using namespace Qt::StringLiterals;

namespace EsperaSenalTest {

// Lo que vio la corrutina al volver. `marco` muere con su marco: al soltarlo, la corrutina acabó.
struct Visto
{
    int vueltas = 0;
    std::optional<bool> marcada;
    std::optional<bool> emitida;
};

QCoro::Task<> esperarMarca(QAction* accion, Visto* visto, std::shared_ptr<int> marco)
{
    Q_UNUSED(marco);
    visto->marcada = co_await esperarSenal(accion, &QAction::toggled);
    ++visto->vueltas;
}

QCoro::Task<> esperarDisparo(Temporizador* t, Visto* visto, std::shared_ptr<int> marco)
{
    Q_UNUSED(marco);
    visto->emitida = co_await esperarSenal(t, &Temporizador::disparado);
    ++visto->vueltas;
}

void girar()
{
    for (int i = 0; i < 3; ++i)
        QCoreApplication::processEvents();
}

TEST(EsperaSenal, LaSenalLlegaConSuValorDesdeElBucleYUnaSegundaNoVuelveAReanudar)
{
    QAction accion;
    accion.setCheckable(true);
    Visto visto;
    auto marco = std::make_shared<int>();
    esperarMarca(&accion, &visto, marco);
    accion.setChecked(true);
    // En cola: todavía no ha vuelto.
    EXPECT_EQ(visto.vueltas, 0);
    accion.setChecked(false);
    girar();
    EXPECT_EQ(visto.vueltas, 1);
    EXPECT_EQ(visto.marcada, true);
    EXPECT_EQ(marco.use_count(), 1);
}

TEST(EsperaSenal, ElObjetoDestruidoMientrasEsperaDevuelveVacioYLaCorrutinaAcaba)
{
    for (const bool conArgumento : {true, false}) {
        SCOPED_TRACE(conArgumento ? "con argumento" : "sin argumentos");
        Visto visto;
        auto marco = std::make_shared<int>();
        {
            QAction accion;
            Temporizador t;
            if (conArgumento)
                esperarMarca(&accion, &visto, marco);
            else
                esperarDisparo(&t, &visto, marco);
        }
        EXPECT_EQ(visto.vueltas, 0);
        girar();
        EXPECT_EQ(visto.vueltas, 1);
        EXPECT_FALSE(visto.marcada.has_value());
        if (!conArgumento)
            EXPECT_EQ(visto.emitida, false);
        EXPECT_EQ(marco.use_count(), 1);
    }
}

TEST(EsperaSenal, UnObjetoQueYaNoEstabaNoSeEspera)
{
    QPointer<QAction> ido = new QAction;
    delete ido.data();
    Visto visto;
    auto marco = std::make_shared<int>();
    esperarMarca(ido.data(), &visto, marco);
    EXPECT_EQ(visto.vueltas, 1);
    EXPECT_FALSE(visto.marcada.has_value());
    EXPECT_EQ(marco.use_count(), 1);
}

TEST(EsperaSenal, LaSenalYLuegoLaDestruccionDevuelvenUnaVezConLaSenal)
{
    for (const bool conArgumento : {true, false}) {
        SCOPED_TRACE(conArgumento ? "con argumento" : "sin argumentos");
        Visto visto;
        auto marco = std::make_shared<int>();
        {
            QAction accion;
            accion.setCheckable(true);
            Temporizador t;
            if (conArgumento) {
                esperarMarca(&accion, &visto, marco);
                accion.setChecked(true);
            } else {
                esperarDisparo(&t, &visto, marco);
                emit t.disparado();
            }
        }
        girar();
        EXPECT_EQ(visto.vueltas, 1);
        if (conArgumento)
            EXPECT_EQ(visto.marcada, true);
        else
            EXPECT_EQ(visto.emitida, true);
        EXPECT_EQ(marco.use_count(), 1);
    }
}

} // namespace EsperaSenalTest
