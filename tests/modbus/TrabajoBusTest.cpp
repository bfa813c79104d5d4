// El protocolo de los trabajos del bus: el dueño en el reloj falso (vigilante, gracia, parada, desecho) y
// trabajadores de verdad en sus hilos; el registro de puertos tras una parada forzada, sobre el pty del bus
// simulado.

#include "Esperar.h"
#include "RelojFalso.h"
#include "SimuladorModbusPrueba.h"

#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/PollingSerialPort.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/TrabajoBus.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

using namespace Qt::StringLiterals;
using namespace std::chrono;

struct PeticionPrueba
{
    EmisorRespuesta puertoRespuesta;
    QString puerto;
    int baudRate = 38400;
    Paridad paridad = Paridad::impar;
    int timeoutMs = 300;
};

struct FinPrueba
{
};
Q_DECLARE_METATYPE(FinPrueba)
struct AbiertoPrueba
{
    bool abierto = false;
};
Q_DECLARE_METATYPE(AbiertoPrueba)

namespace TrabajoBusTestInterno {

// Los trabajadores arrancados que no han acabado su cómputo: se cuenta al arrancarlo, no cuando su hilo llega
// a correr, que en una máquina cargada puede ser después de que el caso mire si queda alguno.
std::atomic<int> vivos{0};
std::atomic<bool> soltar{false};
std::atomic<int> cancelaciones{0};

// Los hilos de los trabajadores que llegaron a correr: el caso no acaba hasta que cada uno ha terminado del
// todo (su hilo se borra solo al acabar), para que ninguno siga dentro de Qt mientras el proceso sale.
std::mutex cerrojoHilos;
std::vector<QPointer<QThread>> hilos;

struct Vivo
{
    Vivo()
    {
        const std::lock_guard bloqueo(cerrojoHilos);
        hilos.emplace_back(QThread::currentThread());
    }
    ~Vivo() { --vivos; }
};

bool hilosAcabados()
{
    const std::lock_guard bloqueo(cerrojoHilos);
    return std::all_of(hilos.begin(), hilos.end(), [](const QPointer<QThread>& h) { return h.isNull(); });
}

// No dice nada nunca; acaba cuando lo abandonan.
void callado(const PeticionPrueba&)
{
    const Vivo vivo;
    while (TrabajadorBus::atender())
        std::this_thread::sleep_for(milliseconds(1));
}

// Tarda en empezar: hasta `soltar` no envía su canal.
void lento(const PeticionPrueba& p)
{
    const Vivo vivo;
    while (!soltar && !TrabajadorBus::abandonadoActual())
        std::this_thread::sleep_for(milliseconds(1));
    CanalComandos comandos([] { ++cancelaciones; });
    p.puertoRespuesta.enviarRegistro(comandos.emisor());
    while (TrabajadorBus::atender())
        std::this_thread::sleep_for(milliseconds(1));
}

// Atiende "cancelar" y acaba con su mensaje final.
void obediente(const PeticionPrueba& p)
{
    const Vivo vivo;
    bool cancelado = false;
    CanalComandos comandos([&cancelado] {
        ++cancelaciones;
        cancelado = true;
    });
    p.puertoRespuesta.enviarRegistro(comandos.emisor());
    while (!cancelado && TrabajadorBus::atender())
        std::this_thread::sleep_for(milliseconds(1));
    comandos.cerrar();
    p.puertoRespuesta.enviarRegistro(FinPrueba{});
}

// Envía su canal y no hace caso de "cancelar": solo lo para el abandono.
void sordo(const PeticionPrueba& p)
{
    const Vivo vivo;
    CanalComandos comandos([] { ++cancelaciones; });
    p.puertoRespuesta.enviarRegistro(comandos.emisor());
    while (TrabajadorBus::atender())
        std::this_thread::sleep_for(milliseconds(1));
}

// Abre el puerto y lee sin fin, sin hacer caso de "cancelar": solo lo para el abandono.
void terco(const PeticionPrueba& p)
{
    const Vivo vivo;
    CanalComandos comandos([] { ++cancelaciones; });
    p.puertoRespuesta.enviarRegistro(comandos.emisor());
    PollingSerialPort puerto(p.puerto, p.baudRate, p.paridad);
    p.puertoRespuesta.enviarRegistro(AbiertoPrueba{puerto.open()});
    while (puerto.isOpen())
        puerto.read(1, 3600000);
}

// Abre el puerto y se queda atascado sin volver a esperar (como dentro de una llamada al controlador).
void atascado(const PeticionPrueba& p)
{
    const Vivo vivo;
    CanalComandos comandos([] { ++cancelaciones; });
    p.puertoRespuesta.enviarRegistro(comandos.emisor());
    PollingSerialPort puerto(p.puerto, p.baudRate, p.paridad);
    p.puertoRespuesta.enviarRegistro(AbiertoPrueba{puerto.open()});
    while (!soltar)
        std::this_thread::sleep_for(milliseconds(1));
}

void conError(const PeticionPrueba& p)
{
    const Vivo vivo;
    CanalComandos comandos([] {});
    p.puertoRespuesta.enviarRegistro(comandos.emisor());
    throw std::runtime_error("fallo de programación");
}

class TrabajoBusPrueba : public ::testing::Test
{
protected:
    TrabajoBusPrueba()
    {
        soltar = false;
        cancelaciones = 0;
        TrabajoBus::Descripcion d;
        d.nombre = u"prueba"_s;
        d.clasificar = [](const QVariant& m) {
            return esMensaje<AbiertoPrueba>(m) ? TrabajoBus::Clase::progreso : TrabajoBus::Clase::final;
        };
        d.textoVigilante = [] { return u"sin respuesta del bus"_s; };
        d.errorConexion = u"no se abrió"_s;
        trabajo = std::make_unique<TrabajoBus>(std::move(d));
        QObject::connect(trabajo.get(), &TrabajoBus::terminado,
                         [this](const QString& error, const QVariant& final) {
                             ++fines;
                             ultimoError = error;
                             ultimoFinal = final;
                         });
        QObject::connect(trabajo.get(), &TrabajoBus::progreso, [this](const QVariant& m) {
            if (esMensaje<AbiertoPrueba>(m))
                abiertos.push_back(m.value<AbiertoPrueba>().abierto);
        });
    }
    ~TrabajoBusPrueba() override
    {
        trabajo->finalizar();
        soltar = true;
        // Ningún trabajador queda vivo al acabar el caso.
        EXPECT_TRUE(esperarQue([] { return vivos == 0; }, 10000));
        EXPECT_TRUE(esperarQue(hilosAcabados, 10000));
        QCoreApplication::processEvents();
    }

    bool iniciar(void (*entrada)(const PeticionPrueba&), const QString& puerto = {})
    {
        ++vivos;
        const bool arrancado =
            trabajo->iniciar<PeticionPrueba>(300, entrada, [puerto](EmisorRespuesta emisor) {
                PeticionPrueba p;
                p.puertoRespuesta = std::move(emisor);
                p.puerto = puerto;
                return p;
            });
        if (!arrancado)
            --vivos;
        return arrancado;
    }

    RelojFalso reloj;
    std::unique_ptr<TrabajoBus> trabajo;
    int fines = 0;
    QString ultimoError;
    QVariant ultimoFinal;
    std::vector<bool> abiertos;
};

TEST_F(TrabajoBusPrueba, ElVigilanteYLaGraciaSeCuentanDesdeElTiempoDeEspera)
{
    EXPECT_EQ(trabajo->timeoutMs(), 300);
    ASSERT_TRUE(iniciar(callado));
    EXPECT_EQ(trabajo->margenGracia(), 1800);
    EXPECT_EQ(reloj.programadasCon(milliseconds(3300)), 1U);
}

TEST_F(TrabajoBusPrueba, UnaParadaAntesDelPrimerMensajeAcabaEnElActoSinEnviarNada)
{
    ASSERT_TRUE(iniciar(lento));
    trabajo->detener();
    EXPECT_EQ(fines, 1);
    EXPECT_TRUE(ultimoError.isEmpty());
    EXPECT_FALSE(trabajo->enMarcha());
    EXPECT_TRUE(trabajo->cancelacionPedida());
    // El trabajador arranca después: su canal ya no llega y nadie le pide "cancelar".
    soltar = true;
    EXPECT_TRUE(esperarQue([] { return vivos == 0; }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(fines, 1);
    EXPECT_EQ(cancelaciones, 0);
}

TEST_F(TrabajoBusPrueba, UnTrabajadorQueNuncaHablaAcabaConElVigilanteSinCancelar)
{
    ASSERT_TRUE(iniciar(callado));
    EXPECT_FALSE(iniciar(callado));
    reloj.avanzar(milliseconds(3299));
    EXPECT_TRUE(trabajo->enMarcha());
    reloj.avanzar(milliseconds(1));
    EXPECT_FALSE(trabajo->enMarcha());
    EXPECT_EQ(fines, 1);
    EXPECT_EQ(ultimoError, u"sin respuesta del bus"_s);
    EXPECT_FALSE(trabajo->tieneCanalComandos());
    EXPECT_TRUE(esperarQue([] { return vivos == 0; }, 10000));
}

TEST_F(TrabajoBusPrueba, QuienAtiendeCancelarDentroDeLaGraciaAcabaConSuMensajeFinal)
{
    ASSERT_TRUE(iniciar(obediente));
    ASSERT_TRUE(esperarQue([this] { return trabajo->tieneCanalComandos(); }));
    reloj.avanzar(milliseconds(3300));
    // El vigilante pidió "cancelar"; el trabajador contesta antes de que venza la gracia (el reloj falso no
    // avanza mientras tanto).
    ASSERT_TRUE(esperarQue([this] { return fines > 0; }));
    EXPECT_EQ(cancelaciones, 1);
    EXPECT_TRUE(ultimoError.isEmpty());
    EXPECT_TRUE(esMensaje<FinPrueba>(ultimoFinal));
    // El aviso de salida que sigue no se atiende: el canal ya está cerrado.
    EXPECT_TRUE(esperarQue([] { return vivos == 0; }, 10000));
    reloj.avanzar(milliseconds(5000));
    EXPECT_EQ(fines, 1);
}

TEST_F(TrabajoBusPrueba, LaGraciaVencidaAcabaConElErrorDelVigilante)
{
    ASSERT_TRUE(iniciar(sordo));
    ASSERT_TRUE(esperarQue([this] { return trabajo->tieneCanalComandos(); }));
    reloj.avanzar(milliseconds(3300));
    EXPECT_TRUE(trabajo->enMarcha());
    reloj.avanzar(milliseconds(1799));
    EXPECT_TRUE(trabajo->enMarcha());
    reloj.avanzar(milliseconds(1));
    EXPECT_EQ(fines, 1);
    EXPECT_EQ(ultimoError, u"sin respuesta del bus"_s);
}

TEST_F(TrabajoBusPrueba, UnErrorDelTrabajadorAcabaElTrabajoSinError)
{
    ASSERT_TRUE(iniciar(conError));
    ASSERT_TRUE(esperarQue([this] { return fines > 0; }));
    EXPECT_TRUE(ultimoError.isEmpty());
    EXPECT_FALSE(ultimoFinal.isValid());
    trabajo->finalizar();
    EXPECT_EQ(fines, 1);
}

TEST_F(TrabajoBusPrueba, DesecharDuranteUnTrabajoLeDaLaGraciaYLuegoLoSuelta)
{
    ASSERT_TRUE(iniciar(sordo));
    ASSERT_TRUE(esperarQue([this] { return trabajo->tieneCanalComandos(); }));
    const std::size_t vigilantes = reloj.programadasCon(milliseconds(3300));
    trabajo->desechar();
    ASSERT_TRUE(esperarQue([] { return cancelaciones > 0; }));
    // Desechado, el vigilante no vuelve a correr.
    EXPECT_EQ(reloj.programadasCon(milliseconds(3300)), vigilantes);
    reloj.avanzar(milliseconds(3300));
    EXPECT_EQ(fines, 0);
    EXPECT_EQ(vivos, 1);
    reloj.avanzar(milliseconds(1800));
    EXPECT_TRUE(esperarQue([] { return vivos == 0; }, 10000));
    EXPECT_FALSE(
        trabajo->iniciar<PeticionPrueba>(300, terco, [](EmisorRespuesta) { return PeticionPrueba{}; }));
}

class PuertoTrasParadaForzada : public TrabajoBusPrueba
{
protected:
    static void SetUpTestSuite()
    {
        simulador = new SimuladorModbusPrueba(R"({"baudios": 38400, "paridad": "impar", "esclavos": []})");
    }
    static void TearDownTestSuite()
    {
        delete simulador;
        simulador = nullptr;
    }
    static SimuladorModbusPrueba* simulador;
};

SimuladorModbusPrueba* PuertoTrasParadaForzada::simulador = nullptr;

TEST_F(PuertoTrasParadaForzada, UnTrabajoNuevoAbreElPuertoQueDejoUnoParadoALaFuerza)
{
    ASSERT_TRUE(iniciar(terco, simulador->puerto()));
    ASSERT_TRUE(esperarQue([this] { return abiertos.size() == 1; }));
    ASSERT_TRUE(abiertos[0]);
    trabajo->detener();
    reloj.avanzar(milliseconds(1800));
    ASSERT_FALSE(trabajo->enMarcha());
    // Al momento, sin esperar a que el abandonado acabe.
    ASSERT_TRUE(iniciar(terco, simulador->puerto()));
    ASSERT_TRUE(esperarQue([this] { return abiertos.size() == 2; }));
    EXPECT_TRUE(abiertos[1]);
}

TEST_F(PuertoTrasParadaForzada, UnTrabajadorAtascadoHaceFallarLaAperturaSinColgarANadie)
{
    ASSERT_TRUE(iniciar(atascado, simulador->puerto()));
    ASSERT_TRUE(esperarQue([this] { return abiertos.size() == 1; }));
    ASSERT_TRUE(abiertos[0]);
    trabajo->detener();
    reloj.avanzar(milliseconds(1800));
    ASSERT_TRUE(iniciar(terco, simulador->puerto()));
    ASSERT_TRUE(esperarQue([this] { return abiertos.size() == 2; }));
    EXPECT_FALSE(abiertos[1]);
    trabajo->finalizar();
    soltar = true;
    ASSERT_TRUE(esperarQue([] { return vivos == 0; }, 10000));
    EXPECT_FALSE(RegistroPuertosBus::instancia().ocupado(simulador->puerto()));
}

} // namespace TrabajoBusTestInterno
