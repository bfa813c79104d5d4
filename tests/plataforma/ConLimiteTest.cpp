// Espera acotada sobre el reloj del proyecto: la respuesta a tiempo, el límite que pasa antes (y la
// respuesta tardía que nadie recibe) y el dueño que desaparece mientras espera.

#include "RelojFalso.h"

#include "Plataforma/Resultado.h"
#include "Plataforma/Toolkit/ConLimite.h"
#include "Plataforma/Toolkit/Suceso.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QPointer>

#include <QCoroTask>

#include <memory>
#include <stdexcept>
#include <vector>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace ConLimiteTest {

// Sin constructor por defecto, como los resultados de los clientes.
using Respuesta = Resultado<QString, int>;

// Fuente que contesta cuando la prueba cumple su aviso. `vivo` muere con el marco de la corrutina:
// al soltarlo se sabe que la tarea acabó y no quedó nada colgando.
QCoro::Task<Respuesta> responder(Suceso<QString> fuente, std::shared_ptr<int> vivo, int* reanudadas)
{
    const QString texto = co_await fuente;
    ++*reanudadas;
    Q_UNUSED(vivo);
    co_return Respuesta(texto);
}

QCoro::Task<Respuesta> responderTras(std::chrono::milliseconds espera, QString texto)
{
    co_await Reloj::actual().esperar(espera);
    co_return Respuesta(std::move(texto));
}

QCoro::Task<> fallarTras(std::chrono::milliseconds espera)
{
    co_await Reloj::actual().esperar(espera);
    throw std::runtime_error("sin red");
}

// Verdadero si la espera acotada lanzó el error de la tarea.
QCoro::Task<bool> lanzo(QCoro::Task<bool> espera)
{
    try {
        co_await std::move(espera);
    } catch (const std::runtime_error&) {
        co_return true;
    }
    co_return false;
}

// Lo que recibe quien espera: el texto, o "vencido".
QCoro::Task<> anotar(QCoro::Task<Respuesta> tarea, std::chrono::milliseconds limite,
                     std::vector<QString>* recibidas)
{
    const auto r = co_await conLimite(std::move(tarea), limite);
    recibidas->push_back(r ? r->valor() : u"vencido"_s);
}

// Dueño con una corrutina miembro que espera acotada y solo toca miembros si sigue vivo.
class Dueno : public QObject
{
public:
    QCoro::Task<> pedir(QCoro::Task<Respuesta> tarea, int* sinDueno)
    {
        QPointer<Dueno> vivo(this);
        const auto r = co_await conLimite(std::move(tarea), 5s);
        if (!vivo) {
            ++*sinDueno;
            co_return;
        }
        _ultima = r ? r->valor() : u"vencido"_s;
    }

    QString _ultima;
};

} // namespace ConLimiteTest

using namespace ConLimiteTest;

TEST(ConLimite, LaRespuestaATiempoLlegaEnCuantoAcabaYElLimiteYaNoHaceNada)
{
    RelojFalso reloj;
    std::vector<QString> recibidas;
    anotar(responderTras(3s, u"a tiempo"_s), 5s, &recibidas);
    reloj.avanzar(2999ms);
    EXPECT_TRUE(recibidas.empty());
    reloj.avanzar(1ms);
    EXPECT_EQ(recibidas, std::vector<QString>{u"a tiempo"_s});
    reloj.avanzar(1min);
    EXPECT_EQ(recibidas, std::vector<QString>{u"a tiempo"_s});

    // Sin resultado: verdadero a tiempo, y una excepción a tiempo pasa a quien espera.
    auto hecha = conLimite(Reloj::actual().esperar(1s), 2s);
    reloj.avanzar(1s);
    ASSERT_TRUE(hecha.isReady());
    EXPECT_TRUE(QCoro::waitFor(hecha));
    auto fallida = lanzo(conLimite(fallarTras(1s), 2s));
    reloj.avanzar(1s);
    ASSERT_TRUE(fallida.isReady());
    EXPECT_TRUE(QCoro::waitFor(fallida));
}

TEST(ConLimite, ElLimiteQuePasaAntesDaVacioYLaRespuestaTardiaNoLlegaANadie)
{
    RelojFalso reloj;
    Suceso<QString> fuente;
    auto marco = std::make_shared<int>(0);
    std::weak_ptr<int> marcoVivo = marco;
    int reanudadas = 0;
    std::vector<QString> recibidas;
    anotar(responder(fuente, std::move(marco), &reanudadas), 5s, &recibidas);
    reloj.avanzar(4999ms);
    EXPECT_TRUE(recibidas.empty());
    reloj.avanzar(1ms);
    EXPECT_EQ(recibidas, std::vector<QString>{u"vencido"_s});

    // La tarea sigue y acaba cuando llega su respuesta; quien esperaba no recibe otra cosa.
    EXPECT_FALSE(marcoVivo.expired());
    fuente.cumplir(u"tarde"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(reanudadas, 1);
    EXPECT_TRUE(marcoVivo.expired());
    EXPECT_EQ(recibidas, std::vector<QString>{u"vencido"_s});

    // Sin resultado: falso al pasar el límite.
    auto nunca = conLimite(Reloj::actual().esperar(1h), 2s);
    reloj.avanzar(2s);
    ASSERT_TRUE(nunca.isReady());
    EXPECT_FALSE(QCoro::waitFor(nunca));
    // La espera de dentro sigue en el reloj de la prueba: se la deja acabar antes de que él se vaya (si no,
    // su marco queda suspendido para siempre).
    reloj.avanzar(1h);
    QCoreApplication::processEvents();
}

TEST(ConLimite, ElDuenoDestruidoMientrasEsperaNoSeToca)
{
    RelojFalso reloj;
    int sinDueno = 0;
    int reanudadas = 0;

    // La respuesta llega con el dueño ya destruido.
    Suceso<QString> respuesta;
    auto primero = std::make_unique<Dueno>();
    primero->pedir(responder(respuesta, std::make_shared<int>(), &reanudadas), &sinDueno);
    primero.reset();
    respuesta.cumplir(u"sin nadie"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(reanudadas, 1);
    EXPECT_EQ(sinDueno, 1);

    // El límite pasa con el dueño ya destruido, y la respuesta llega después.
    Suceso<QString> tardia;
    auto segundo = std::make_unique<Dueno>();
    segundo->pedir(responder(tardia, std::make_shared<int>(), &reanudadas), &sinDueno);
    segundo.reset();
    reloj.avanzar(5s);
    EXPECT_EQ(sinDueno, 2);
    tardia.cumplir(u"tarde"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(reanudadas, 2);
    EXPECT_EQ(sinDueno, 2);

    // Un dueño vivo recibe lo suyo.
    Suceso<QString> buena;
    Dueno tercero;
    tercero.pedir(responder(buena, std::make_shared<int>(), &reanudadas), &sinDueno);
    buena.cumplir(u"hola"_s);
    QCoreApplication::processEvents();
    EXPECT_EQ(tercero._ultima, u"hola"_s);
    reloj.avanzar(5s);
    EXPECT_EQ(tercero._ultima, u"hola"_s);
    EXPECT_EQ(sinDueno, 2);
}
