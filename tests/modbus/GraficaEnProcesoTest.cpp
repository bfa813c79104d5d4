// La gráfica en vivo de un esclavo: sus series, muestras y colores, y su lectura propia de las direcciones
// que nadie más lee, con trabajadores de verdad sobre el bus simulado dentro del proceso. La línea corre en
// su reloj falso y los temporizadores de la gráfica (vigilante, reintento, revisión de cada 2 s) en el de la
// prueba.

#include "BusEnProceso.h"
#include "EjecucionTrabajador.h"
#include "Esperar.h"
#include "RelojFalso.h"

#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/AdaptadoresBus.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/LecturaEnVivo.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/TrabajadorBus.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/GraficaMapeadoController.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>

using namespace Qt::StringLiterals;
using namespace std::chrono;

namespace GraficaEnProcesoTestInterno {

const QString puertoBus = u"/dev/bus-en-proceso"_s;

// El esclavo 1: holding 0..9 con 100 + dirección (el 5, 0x1234), la bobina 3 puesta.
const QByteArray busGrafica = R"({"baudios": 115200, "paridad": "ninguna", "esclavos": [{"unidad": 1,
  "bobinas": {"3": 1},
  "mantenimiento": {"0": [100, 101, 102, 103, 104, 4660, 106, 107, 108, 109]}}]})";

// La dirección pedida por una lectura de holding (función 3) del esclavo 1, o -1.
int direccionLeida(const QByteArray& trama)
{
    if (trama.size() < 4 || quint8(trama[0]) != 1 || quint8(trama[1]) != 3)
        return -1;
    return (quint8(trama[2]) << 8) | quint8(trama[3]);
}

class GraficaEnProceso : public ::testing::Test
{
protected:
    GraficaEnProceso()
    {
        bus = std::make_unique<BusEnProceso>(busGrafica, linea);
        BusEnProceso* b = bus.get();
        b->alEscribir = [this](BusModbus&, const QByteArray&) {
            const int vivos = bus->puertosVivos;
            int visto = maxPuertos;
            while (vivos > visto && !maxPuertos.compare_exchange_weak(visto, vivos)) {
            }
        };
        Modbus::fijarFabricaAdaptadores(
            {[b](const QString&) { return b->crearPuerto(); }, static_cast<const Reloj*>(&linea)});
        grafica = std::make_unique<GraficaMapeadoController>(puertoBus, 115200, Paridad::ninguna, 100, 1);
        QObject::connect(grafica.get(), &GraficaMapeadoController::cambiado, [this] { ++avisos; });
    }

    ~GraficaEnProceso() override
    {
        bus->soltarLinea = true;
        grafica.reset();
        // Todos los trabajadores arrancados, también los abandonados, han acabado su hilo.
        EXPECT_TRUE(esperarQue([] { return TrabajadorBus::vivos() == 0; }, 10000));
        EXPECT_EQ(bus->puertosVivos, 0);
        EXPECT_LE(maxPuertos.load(), 1);
        Modbus::fijarFabricaAdaptadores({});
        QCoreApplication::processEvents();
    }

    const MuestrasGraficaVivo& muestras(ClaveSerieGrafica clave) const
    {
        static const MuestrasGraficaVivo vacia;
        for (const SerieGraficaVivo& s : grafica->seriesParaGrafica()) {
            if (s.clave == clave)
                return *s.muestras;
        }
        return vacia;
    }

    bool esperarMuestras(ClaveSerieGrafica clave, std::size_t cuantas = 1)
    {
        // Con el reloj de la prueba al paso del real: los vigilantes y las esperas de la gráfica corren como
        // en la aplicación.
        return reloj.esperarAcompasado([&] { return muestras(clave).size() >= cuantas; }, seconds(20));
    }

    // El de la línea primero: el de la prueba, creado después, es el reloj en uso.
    RelojFalso linea;
    RelojFalso reloj;
    std::unique_ptr<BusEnProceso> bus;
    std::atomic<int> maxPuertos{0};
    std::unique_ptr<GraficaMapeadoController> grafica;
    int avisos = 0;
};

// --- Series, muestras y colores ---

TEST_F(GraficaEnProceso, UnaSerieRepetidaNoCambiaNadaNiSuEtiqueta)
{
    grafica->agregarSerie(3, 5, 0, u"Temperatura"_s);
    EXPECT_EQ(avisos, 1);
    grafica->agregarSerie(3, 5, 0, u"Otra"_s);
    EXPECT_EQ(avisos, 1);
    ASSERT_EQ(grafica->seriesParaGrafica().size(), 1U);
    EXPECT_EQ(grafica->seriesParaGrafica()[0].etiqueta, u"Temperatura"_s);
    // Con otra máscara es otra serie del mismo registro.
    grafica->agregarSerie(3, 5, 0x0F00);
    EXPECT_EQ(grafica->series().size(), 2U);
    EXPECT_FALSE(grafica->conTrabajador());
}

TEST_F(GraficaEnProceso, UnaMuestraDeUnaClaveQueNoEsSerieSeDescartaYLa151QuitaLaMasVieja)
{
    grafica->agregarSerie(3, 5);
    grafica->registrarMuestra(3, 6, 0, 1.0);
    grafica->registrarMuestra(3, 5, 0x00FF, 1.0);
    EXPECT_EQ(avisos, 1);
    EXPECT_TRUE(muestras({3, 5, 0}).empty());
    for (int i = 0; i < 151; ++i) {
        reloj.avanzar(milliseconds(250));
        grafica->registrarMuestra(3, 5, 0, i);
    }
    const MuestrasGraficaVivo& m = muestras({3, 5, 0});
    ASSERT_EQ(m.size(), 150U);
    EXPECT_EQ(m.front().valor, 1.0);
    EXPECT_EQ(m.back().valor, 150.0);
    // El tiempo, en segundos desde el origen (la primera serie).
    EXPECT_DOUBLE_EQ(m.front().t, 0.5);
    EXPECT_DOUBLE_EQ(m.back().t, 37.75);
}

TEST_F(GraficaEnProceso, LaSeptimaSerieRepiteElPrimerColorYQuitarUnaCorreLosColores)
{
    for (int d = 0; d < 7; ++d)
        grafica->agregarSerie(3, d);
    const auto series = grafica->seriesParaGrafica();
    EXPECT_EQ(series[0].color.rgba(), 0xFFBE2918);
    EXPECT_EQ(series[6].color, series[0].color);
    EXPECT_EQ(series[5].color.rgba(), 0xFF009688);
    grafica->quitarSerie(3, 0, 0);
    EXPECT_EQ(grafica->colorDe({3, 1, 0})->rgba(), 0xFFBE2918);
    EXPECT_EQ(grafica->colorDe({3, 6, 0})->rgba(), 0xFF009688);
    EXPECT_FALSE(grafica->colorDe({3, 0, 0}).has_value());
}

// --- La lectura propia ---

TEST_F(GraficaEnProceso, UnRegistroEnteroYConMascaraSeAlimentanDeCadaValorYSinMuestrasSePromueve)
{
    grafica->agregarSerie(3, 5);
    grafica->agregarSerie(3, 5, 0x0F00);
    grafica->agregarSerie(1, 3);
    // Sin anclar nunca se promueve nada.
    reloj.avanzar(seconds(10));
    EXPECT_FALSE(grafica->conTrabajador());
    grafica->adoptarSeriesExistentes();
    EXPECT_EQ(grafica->direccionesSondeadas(), (std::set<DireccionModbus>{{1, 3}, {3, 5}}));
    ASSERT_TRUE(esperarMuestras({3, 5, 0x0F00}));
    ASSERT_TRUE(esperarMuestras({1, 3, 0}));
    EXPECT_EQ(muestras({3, 5, 0}).front().valor, 0x1234);
    EXPECT_EQ(muestras({3, 5, 0x0F00}).front().valor, 2);
    EXPECT_EQ(muestras({1, 3, 0}).front().valor, 1);
}

TEST_F(GraficaEnProceso, LaPromocionDejaLaQueRecibioMuestraHaceMenosDeTresSegundos)
{
    grafica->agregarSerie(3, 1);
    grafica->agregarSerie(3, 2);
    grafica->registrarMuestra(3, 1, 0, 7);
    grafica->adoptarSeriesExistentes();
    EXPECT_EQ(grafica->direccionesSondeadas(), (std::set<DireccionModbus>{{3, 2}}));
    ASSERT_TRUE(esperarQue([this] { return !muestras({3, 2, 0}).empty(); }, 20000));
    // A los 2 s la muestra tiene 2 s: sigue fuera; a los 4 s, más de 3 s: entra.
    reloj.avanzar(seconds(2));
    EXPECT_EQ(grafica->direccionesSondeadas().size(), 1U);
    reloj.avanzar(seconds(2));
    EXPECT_EQ(grafica->direccionesSondeadas(), (std::set<DireccionModbus>{{3, 1}, {3, 2}}));
    ASSERT_TRUE(esperarMuestras({3, 1, 0}, 2));
    EXPECT_EQ(muestras({3, 1, 0}).back().valor, 101);
}

TEST_F(GraficaEnProceso, UnaDireccionAManoQueContestaDosVecesSinValorYLuegoConUnoSeHaceSerie)
{
    std::atomic<int> pedidas{0};
    bus->alEscribir = [&](BusModbus& b, const QByteArray& t) {
        if (direccionLeida(t) == 40 && ++pedidas == 3)
            b.esclavo(1)->mantenimiento[40] = 321;
    };
    grafica->agregarDireccionManual(3, 40);
    EXPECT_EQ(grafica->direccionPendiente(), (DireccionModbus{3, 40}));
    EXPECT_TRUE(grafica->series().empty());
    ASSERT_TRUE(esperarMuestras({3, 40, 0}));
    EXPECT_EQ(muestras({3, 40, 0}).front().valor, 321);
    EXPECT_FALSE(grafica->direccionPendiente().has_value());
    EXPECT_FALSE(grafica->error().has_value());
    // Ya sondeada: otra vez a mano se rechaza.
    grafica->agregarDireccionManual(3, 40);
    EXPECT_EQ(grafica->error(), u"La dirección 40 ya está en la gráfica"_s);
}

TEST_F(GraficaEnProceso, UnaDireccionAManoQueNoContestaSeQuitaTrasTresFallosYSeParaElTrabajador)
{
    grafica->agregarDireccionManual(3, 900);
    ASSERT_TRUE(esperarQue([this] { return grafica->error().has_value(); }, 20000));
    EXPECT_EQ(grafica->error(), u"La dirección 900 no respondió"_s);
    EXPECT_FALSE(grafica->direccionPendiente().has_value());
    EXPECT_TRUE(grafica->direccionesSondeadas().empty());
    EXPECT_TRUE(grafica->series().empty());
    ASSERT_TRUE(esperarQue([] { return TrabajadorBus::vivos() == 0; }, 10000));
    reloj.avanzar(seconds(5));
    EXPECT_FALSE(grafica->conTrabajador());
}

TEST_F(GraficaEnProceso, QuitarLaUltimaSerieSondeadaParaElTrabajadorSinRelanzarlo)
{
    grafica->agregarDireccionManual(3, 2);
    ASSERT_TRUE(esperarMuestras({3, 2, 0}));
    grafica->agregarDireccionManual(3, 4);
    ASSERT_TRUE(esperarMuestras({3, 4, 0}));
    // Quitar una relanza sin ella; quitar la última lo para.
    grafica->quitarSerie(3, 2, 0);
    EXPECT_EQ(grafica->direccionesSondeadas(), (std::set<DireccionModbus>{{3, 4}}));
    const std::size_t antes = muestras({3, 4, 0}).size();
    ASSERT_TRUE(esperarMuestras({3, 4, 0}, antes + 2));
    grafica->quitarSerie(3, 4, 0);
    EXPECT_TRUE(grafica->direccionesSondeadas().empty());
    ASSERT_TRUE(esperarQue([] { return TrabajadorBus::vivos() == 0; }, 10000));
    reloj.avanzar(seconds(5));
    EXPECT_FALSE(grafica->conTrabajador());
}

TEST_F(GraficaEnProceso, UnPuertoQueNoAbreSeReintentaALos2500ms)
{
    bus->fallaApertura = true;
    grafica->agregarDireccionManual(3, 3);
    ASSERT_TRUE(esperarQue([this] { return grafica->error().has_value(); }, 20000));
    EXPECT_EQ(grafica->error(), u"No se pudo abrir el puerto /dev/bus-en-proceso"_s);
    EXPECT_FALSE(grafica->conTrabajador());
    ASSERT_TRUE(esperarQue([] { return TrabajadorBus::vivos() == 0; }, 10000));
    bus->fallaApertura = false;
    reloj.avanzar(milliseconds(2499));
    EXPECT_FALSE(grafica->conTrabajador());
    reloj.avanzar(milliseconds(1));
    EXPECT_TRUE(grafica->conTrabajador());
    ASSERT_TRUE(esperarMuestras({3, 3, 0}));
    EXPECT_EQ(muestras({3, 3, 0}).front().valor, 103);
}

TEST_F(GraficaEnProceso, UnReinicioMientrasArrancaNoLanzaUnSegundoTrabajador)
{
    // Las tres llegan antes que el canal de órdenes del primero: cada una pide un reinicio.
    grafica->agregarDireccionManual(3, 1);
    grafica->agregarDireccionManual(3, 6);
    grafica->agregarDireccionManual(3, 8);
    EXPECT_TRUE(grafica->conTrabajador());
    ASSERT_TRUE(esperarMuestras({3, 8, 0}));
    ASSERT_TRUE(esperarMuestras({3, 1, 0}));
    ASSERT_TRUE(esperarMuestras({3, 6, 0}));
    EXPECT_FALSE(grafica->error().has_value());
    // El fixture comprueba al acabar que nunca hubo dos puertos abiertos a la vez.
}

TEST_F(GraficaEnProceso, DesecharMientrasArrancaNoDejaTrabajador)
{
    grafica->agregarDireccionManual(3, 1);
    grafica->agregarDireccionManual(3, 2);
    grafica->dispose();
    EXPECT_FALSE(grafica->conTrabajador());
    ASSERT_TRUE(esperarQue([] { return TrabajadorBus::vivos() == 0; }, 10000));
    reloj.avanzar(seconds(10));
    EXPECT_EQ(TrabajadorBus::vivos(), 0);
    EXPECT_EQ(bus->puertosVivos, 0);
    // Desechada, nada la vuelve a arrancar.
    grafica->agregarDireccionManual(3, 3);
    EXPECT_FALSE(grafica->conTrabajador());
}

TEST_F(GraficaEnProceso, ConElPuertoEnManosDeOtraLecturaNoLoAbreYSigueCuandoAcaba)
{
    // La lectura en vivo de una ventana de mapeado del mismo puerto.
    EjecucionTrabajador ventana;
    int leidas = 0;
    ventana.alRecibir = [&](const QVariant& m) {
        if (esMensaje<VivoValor>(m))
            ++leidas;
    };
    PeticionVivo p;
    p.puerto = puertoBus;
    p.baudRate = 115200;
    p.timeoutMs = 100;
    p.direcciones = {{3, 0}};
    ventana.arrancar(&Modbus::_ejecutarLecturaEnVivo, p);
    ASSERT_TRUE(esperarQue([&] { return leidas > 0; }, 20000));

    grafica->agregarDireccionManual(3, 9);
    for (int i = 0; i < 8; ++i)
        reloj.avanzar(milliseconds(2500));
    EXPECT_FALSE(grafica->error().has_value());
    EXPECT_FALSE(grafica->conTrabajador());
    EXPECT_TRUE(grafica->esperandoPuerto());
    EXPECT_EQ(grafica->direccionPendiente(), (DireccionModbus{3, 9}));

    ventana.comandos.enviar(u"cancelar"_s);
    ASSERT_TRUE(ventana.esperarFin(20000));
    reloj.avanzar(milliseconds(GraficaMapeadoController::esperaPuertoOcupadoMs));
    EXPECT_TRUE(grafica->conTrabajador());
    ASSERT_TRUE(esperarMuestras({3, 9, 0}));
    EXPECT_EQ(muestras({3, 9, 0}).front().valor, 109);
    EXPECT_FALSE(grafica->error().has_value());
}

} // namespace GraficaEnProcesoTestInterno
