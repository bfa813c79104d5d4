// El escaneo y la autodetección de principio a fin desde el controlador del escáner, con trabajadores de
// verdad en sus hilos sobre el bus simulado dentro del proceso: la línea corre en un reloj falso propio (los
// ajustes exactos, también la paridad par, y el tiempo sin esperar) y los vigilantes del controlador en el
// reloj falso de la prueba, que solo avanza cuando ella quiere.

#include "BusEnProceso.h"
#include "Esperar.h"
#include "RelojFalso.h"

#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/AdaptadoresBus.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/AutodeteccionModbus.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/TramaModbus.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/ModbusScannerController.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono;

namespace EscaneoEnProcesoTestInterno {

using C = CodigoRespuestaModbus;

const QString puertoBus = u"/dev/bus-en-proceso"_s;

// 1: la sonda da función ilegal; bobina y registro de entrada sí, entradas discretas con función ilegal.
// 2: sin registro 0 (dirección ilegal a la sonda) y con función ilegal en 1, 2 y 4; con identificación.
// 3: todo bien, con identificación (para cortar la prueba de funciones).
const QByteArray busTres = R"({"baudios": 9600, "paridad": "par", "esclavos": [
  {"unidad": 1, "bobinas": {"0": 1}, "entrada": {"0": 5},
   "excepciones": [{"funcion": 3, "codigo": 1}, {"funcion": 2, "codigo": 1}]},
  {"unidad": 2, "mantenimiento": {"7": 1},
   "excepciones": [{"funcion": 1, "codigo": 1}, {"funcion": 2, "codigo": 1}, {"funcion": 4, "codigo": 1}],
   "identificacion": {"0": "Velmora", "1": "VX-EV2", "2": "1.0"}},
  {"unidad": 3, "bobinas": {"0": 1}, "discretas": {"0": 1}, "mantenimiento": {"0": 1}, "entrada": {"0": 1},
   "identificacion": {"0": "Velmora", "1": "VX-CT10"}}
]})";

const QByteArray busPar19200 = R"({"baudios": 19200, "paridad": "par", "esclavos": [
  {"unidad": 2, "mantenimiento": {"0": 1}}
]})";

const QByteArray busVacio = R"({"baudios": 9600, "paridad": "ninguna", "esclavos": []})";

QByteArray trama(std::initializer_list<int> bytes)
{
    QByteArray t;
    for (const int b : bytes)
        t.append(static_cast<char>(b));
    return t;
}

class EscaneoEnProceso : public ::testing::Test
{
protected:
    ~EscaneoEnProceso() override
    {
        if (bus)
            bus->soltarLinea = true;
        controlador.reset();
        // Ningún trabajador usa ya el bus cuando se destruye.
        if (bus)
            EXPECT_TRUE(esperarQue([this] { return bus->puertosVivos == 0; }, 10000));
        Modbus::fijarFabricaAdaptadores({});
        QCoreApplication::processEvents();
    }

    void usarBus(const QByteArray& json)
    {
        bus = std::make_unique<BusEnProceso>(json, linea);
        BusEnProceso* b = bus.get();
        Modbus::fijarFabricaAdaptadores(
            {[b](const QString&) { return b->crearPuerto(); }, static_cast<const Reloj*>(&linea)});
        controlador = std::make_unique<ModbusScannerController>();
        controlador->fijarMostrarError([this](const QString& t) { errores.push_back(t); });
        controlador->fijarMostrarInfo([this](const QString& t) { infos.push_back(t); });
        controlador->seleccionarPuerto(puertoBus);
        // Los ajustes del bus de tres esclavos (la autodetección los cambia por los que halle).
        controlador->seleccionarParidad(Paridad::par);
    }

    void campos(const QString& desde, const QString& hasta, const QString& timeout)
    {
        controlador->fijarDesdeCtrl(desde);
        controlador->fijarHastaCtrl(hasta);
        controlador->fijarTimeoutCtrl(timeout);
    }

    bool esperarLibre()
    {
        return esperarQue([this] { return !controlador->ocupado(); }, 20000);
    }

    const ModbusDispositivo* dispositivo(int direccion) const
    {
        for (const auto& d : controlador->dispositivos()) {
            if (d.direccion == direccion)
                return &d;
        }
        return nullptr;
    }

    // El de la línea primero: el de la prueba, creado después, es el reloj en uso (el de los vigilantes).
    RelojFalso linea;
    RelojFalso reloj;
    std::unique_ptr<BusEnProceso> bus;
    std::unique_ptr<ModbusScannerController> controlador;
    std::vector<QString> errores;
    std::vector<QString> infos;
};

TEST_F(EscaneoEnProceso, ListaLosPresentesConSusFuncionesYSuIdentificacion)
{
    usarBus(busTres);
    campos(u"1"_s, u"4"_s, u"100"_s);
    controlador->iniciarEscaneo();
    EXPECT_TRUE(controlador->escaneando());
    EXPECT_EQ(controlador->totalDirecciones(), 4);
    // Con uno en marcha, otro arranque no hace nada ni dice nada.
    controlador->iniciarAutodeteccion();
    EXPECT_FALSE(controlador->autodetectando());
    ASSERT_TRUE(esperarLibre());

    EXPECT_EQ(controlador->direccionesProbadas(), 4);
    ASSERT_EQ(controlador->dispositivos().size(), 3U);
    const ModbusDispositivo* ilegal = dispositivo(1);
    ASSERT_NE(ilegal, nullptr);
    EXPECT_EQ(ilegal->codigo, C::funcionIlegal);
    EXPECT_EQ(ilegal->funciones, (std::vector<int>{1, 4}));
    EXPECT_FALSE(ilegal->identificacion.has_value());

    const ModbusDispositivo* sinRegistro = dispositivo(2);
    ASSERT_NE(sinRegistro, nullptr);
    EXPECT_EQ(sinRegistro->codigo, C::direccionIlegal);
    EXPECT_EQ(sinRegistro->funciones, (std::vector<int>{3}));
    ASSERT_TRUE(sinRegistro->identificacion.has_value());
    EXPECT_EQ(sinRegistro->identificacion->vendorName, u"Velmora"_s);
    EXPECT_EQ(sinRegistro->identificacion->productCode, u"VX-EV2"_s);
    EXPECT_EQ(sinRegistro->identificacion->majorMinorRevision, u"1.0"_s);
    EXPECT_FALSE(sinRegistro->identificacion->productName.has_value());

    const ModbusDispositivo* completo = dispositivo(3);
    ASSERT_NE(completo, nullptr);
    EXPECT_EQ(completo->codigo, C::exito);
    EXPECT_EQ(completo->funciones, (std::vector<int>{3, 1, 2, 4}));
    EXPECT_FALSE(dispositivo(4));

    // El tiempo es el de la sonda sola en la línea (a 9600 con paridad: petición de 8 caracteres, silencio y
    // excepción de 5, unos 21 ms), no el de las funciones ni el de la identificación, que dura su tiempo de
    // espera entero.
    EXPECT_GT(sinRegistro->tiempo, milliseconds(16));
    EXPECT_LT(sinRegistro->tiempo, milliseconds(40));
    EXPECT_LT(completo->tiempo, milliseconds(40));

    EXPECT_TRUE(errores.empty());
    EXPECT_EQ(infos, (std::vector<QString>{u"Escaneo completado — 3 dispositivo(s) encontrado(s)"_s}));
    EXPECT_FALSE(controlador->errorConexion().has_value());
}

TEST_F(EscaneoEnProceso, UnaCancelacionDuranteLaPruebaDeFuncionesSaltaElRestoYLaIdentificacion)
{
    usarBus(busTres);
    // Se cuelga en la lectura de la bobina del esclavo 3.
    bus->colgarCon = trama({3, 1});
    campos(u"3"_s, u"4"_s, u"100"_s);
    controlador->iniciarEscaneo();
    ASSERT_TRUE(esperarQue([this] { return bool(bus->colgada); }));
    // Lo que el trabajador envió antes de colgarse (su canal de órdenes, sus avances) ya está en la cola.
    QCoreApplication::processEvents();
    controlador->detenerEscaneo();
    EXPECT_TRUE(controlador->cancelarSolicitado());
    bus->soltarLinea = true;
    // Acaba por el mensaje final del trabajador: el reloj de los vigilantes no se ha movido.
    ASSERT_TRUE(esperarLibre());

    EXPECT_EQ(controlador->direccionesProbadas(), 1);
    ASSERT_EQ(controlador->dispositivos().size(), 1U);
    const ModbusDispositivo& d = controlador->dispositivos().front();
    EXPECT_EQ(d.direccion, 3);
    EXPECT_EQ(d.funciones, (std::vector<int>{3, 1}));
    EXPECT_FALSE(d.identificacion.has_value());
    EXPECT_EQ(infos, (std::vector<QString>{u"Escaneo detenido — 1 dispositivo(s) encontrado(s)"_s}));
    EXPECT_FALSE(controlador->errorConexion().has_value());
}

TEST_F(EscaneoEnProceso, LaAutodeteccionEmpiezaPorLaPrimeraCombinacionYRelanzaElEscaneoConLaHallada)
{
    usarBus(busPar19200);
    campos(u"1"_s, u"3"_s, u"50"_s);
    std::optional<std::tuple<int, int, std::optional<int>, std::optional<Paridad>, int>> primero;
    QObject::connect(controlador.get(), &Notificador::cambiado, [this, &primero] {
        if (!primero && controlador->comboActual() != 0)
            primero = std::tuple{controlador->comboActual(), controlador->totalCombos(),
                                 controlador->baudProbando(), controlador->paridadProbando(),
                                 controlador->direccionAuto()};
    });
    controlador->iniciarAutodeteccion();
    EXPECT_TRUE(controlador->autodetectando());
    ASSERT_TRUE(esperarQue([this] { return !controlador->ocupado() && !infos.empty(); }, 20000));
    ASSERT_TRUE(esperarLibre());

    ASSERT_TRUE(primero.has_value());
    EXPECT_EQ(*primero, std::tuple(1, 24, std::optional<int>(9600), std::optional(Paridad::ninguna), 1));
    EXPECT_EQ(controlador->comboActual(), 5);
    EXPECT_EQ(controlador->baudRate(), 19200);
    EXPECT_EQ(controlador->paridad(), Paridad::par);
    EXPECT_TRUE(errores.empty());
    EXPECT_EQ(infos, (std::vector<QString>{u"Detectado a 19200 bps, paridad Par — relanzando escaneo…"_s,
                                           u"Escaneo completado — 1 dispositivo(s) encontrado(s)"_s}));
    ASSERT_EQ(controlador->dispositivos().size(), 1U);
    EXPECT_EQ(controlador->dispositivos().front().direccion, 2);
    EXPECT_EQ(controlador->timeoutEscaneo(), 50);
}

struct CasoRuido
{
    const char* nombre;
    // Lo que llega al escribir la sonda a `unidad` con otros ajustes que los del bus.
    QByteArray (*ruido)(int unidad);

    friend void PrintTo(const CasoRuido& caso, std::ostream* salida) { *salida << caso.nombre; }
};

class RuidoDeOtraVelocidad : public EscaneoEnProceso, public ::testing::WithParamInterface<CasoRuido>
{
};

TEST_P(RuidoDeOtraVelocidad, NoCuentaComoHallada)
{
    usarBus(busPar19200);
    bus->ruido = [ruido = GetParam().ruido](const QByteArray& t) { return ruido(static_cast<quint8>(t[0])); };
    campos(u"1"_s, u"3"_s, u"50"_s);
    controlador->iniciarAutodeteccion();
    ASSERT_TRUE(esperarQue([this] { return !controlador->ocupado() && !infos.empty(); }, 20000));
    ASSERT_TRUE(esperarLibre());
    EXPECT_EQ(controlador->baudRate(), 19200);
    EXPECT_EQ(controlador->paridad(), Paridad::par);
    EXPECT_EQ(infos.front(), u"Detectado a 19200 bps, paridad Par — relanzando escaneo…"_s);
}

INSTANTIATE_TEST_SUITE_P(
    Tramas, RuidoDeOtraVelocidad,
    ::testing::Values(
        // Una excepción de la unidad sondeada con el CRC mal: el cliente la da por su código sin leer el CRC.
        CasoRuido{"ExcepcionConElCrcMal",
                  [](int u) {
                      QByteArray t = Modbus::conCrc(trama({u, 0x83, 0x02}));
                      t[4] = static_cast<char>(static_cast<quint8>(t[4]) ^ 0xFFU);
                      return t;
                  }},
        CasoRuido{"RespuestaConElCrcMal",
                  [](int u) {
                      QByteArray t = Modbus::conCrc(trama({u, 0x03, 0x02, 0x00, 0x01}));
                      t[6] = static_cast<char>(static_cast<quint8>(t[6]) ^ 0xFFU);
                      return t;
                  }},
        CasoRuido{"DeOtraUnidad",
                  [](int u) {
                      return Modbus::conCrc(trama({u + 1, 0x03, 0x02, 0x00, 0x01}));
                  }},
        CasoRuido{"OtraFuncion",
                  [](int u) {
                      return Modbus::conCrc(trama({u, 0x11, 0x02, 0x00, 0x01}));
                  }}),
    [](const ::testing::TestParamInfo<CasoRuido>& i) { return std::string(i.param.nombre); });

TEST_F(EscaneoEnProceso, UnaExcepcionEnteraDeLaUnidadSondeadaSiCuentaComoHallada)
{
    usarBus(R"({"baudios": 9600, "paridad": "ninguna", "esclavos": [
      {"unidad": 1, "excepciones": [{"funcion": 3, "codigo": 1}]}]})");
    campos(u"1"_s, u"1"_s, u"50"_s);
    controlador->seleccionarBaudRate(115200);
    controlador->iniciarAutodeteccion();
    ASSERT_TRUE(esperarQue([this] { return !controlador->ocupado() && infos.size() == 2; }, 20000));
    EXPECT_EQ(controlador->comboActual(), 1);
    EXPECT_EQ(controlador->baudRate(), 9600);
    EXPECT_EQ(controlador->paridad(), Paridad::ninguna);
    EXPECT_EQ(infos.front(), u"Detectado a 9600 bps, paridad Ninguna — relanzando escaneo…"_s);
}

TEST_F(EscaneoEnProceso, UnaAutodeteccionParadaPorElUsuarioNoMuestraNada)
{
    usarBus(busVacio);
    bus->colgarCon = trama({5, 3});
    campos(u"1"_s, u"247"_s, u"50"_s);
    controlador->iniciarAutodeteccion();
    ASSERT_TRUE(esperarQue([this] { return bool(bus->colgada); }));
    QCoreApplication::processEvents();
    controlador->detenerAutodeteccion();
    bus->soltarLinea = true;
    ASSERT_TRUE(esperarLibre());
    EXPECT_TRUE(controlador->cancelarAutoSolicitado());
    EXPECT_EQ(controlador->direccionAuto(), 5);
    EXPECT_TRUE(errores.empty());
    EXPECT_TRUE(infos.empty());
}

TEST_F(EscaneoEnProceso, UnPuertoQueNoAbre)
{
    usarBus(busTres);
    bus->fallaApertura = true;
    campos(u"1"_s, u"3"_s, u"50"_s);
    controlador->iniciarEscaneo();
    ASSERT_TRUE(esperarLibre());
    EXPECT_EQ(controlador->errorConexion(), u"No se pudo abrir el puerto /dev/bus-en-proceso"_s);
    EXPECT_EQ(controlador->direccionesProbadas(), 0);
    EXPECT_TRUE(infos.empty());
    EXPECT_TRUE(errores.empty());

    // La autodetección prueba sus 24 combinaciones sin un solo avance y acaba sin resultado.
    controlador->iniciarAutodeteccion();
    ASSERT_TRUE(esperarLibre());
    EXPECT_EQ(controlador->comboActual(), 0);
    EXPECT_EQ(errores,
              (std::vector<QString>{u"No se detectó ningún dispositivo en las combinaciones habituales "
                                    u"de baudrate/paridad. Revisa cableado y dirección."_s}));
    // El error del escaneo sigue hasta el siguiente escaneo.
    EXPECT_TRUE(controlador->errorConexion().has_value());
}

TEST_F(EscaneoEnProceso, ElVigilanteDelEscaneoNombraLaDireccionEnCurso)
{
    usarBus(busTres);
    bus->colgarCon = trama({3, 3});
    campos(u"1"_s, u"5"_s, u"300"_s);
    controlador->iniciarEscaneo();
    ASSERT_TRUE(esperarQue([this] { return bus->colgada && controlador->direccionActual() == 3; }));
    reloj.avanzar(milliseconds(3299));
    EXPECT_TRUE(controlador->escaneando());
    // Salta: pide "cancelar", que el trabajador colgado no puede atender, y pasada la gracia acaba.
    reloj.avanzar(milliseconds(1));
    EXPECT_TRUE(controlador->escaneando());
    reloj.avanzar(milliseconds(1799));
    EXPECT_TRUE(controlador->escaneando());
    reloj.avanzar(milliseconds(1));
    EXPECT_FALSE(controlador->escaneando());
    EXPECT_EQ(
        controlador->errorConexion(),
        u"El puerto dejó de responder en la dirección 3. Escaneo detenido para no bloquear la aplicación — "
        u"revisa el cableado/driver, o reinicia el escaneo desde la dirección 4."_s);
    EXPECT_EQ(controlador->dispositivos().size(), 2U);
    EXPECT_TRUE(infos.empty());
    EXPECT_TRUE(errores.empty());
}

TEST_F(EscaneoEnProceso, ElVigilanteDeLaAutodeteccionSeMuestraYNoSeGuarda)
{
    usarBus(busVacio);
    bus->colgarCon = trama({2, 3});
    campos(u"1"_s, u"5"_s, u"100"_s);
    controlador->iniciarAutodeteccion();
    ASSERT_TRUE(esperarQue([this] { return bus->colgada && controlador->direccionAuto() == 2; }));
    reloj.avanzar(milliseconds(3100));
    EXPECT_TRUE(controlador->autodetectando());
    reloj.avanzar(milliseconds(1600));
    EXPECT_FALSE(controlador->autodetectando());
    EXPECT_EQ(errores,
              (std::vector<QString>{u"El puerto dejó de responder durante la autodetección (dirección "
                                    u"2). Se ha detenido para no bloquear la aplicación."_s}));
    EXPECT_FALSE(controlador->errorConexion().has_value());
    EXPECT_TRUE(infos.empty());
}

TEST_F(EscaneoEnProceso, DesecharDuranteUnEscaneoLeDejaLaGraciaYLuegoSueltaAlTrabajador)
{
    usarBus(busTres);
    bus->colgarCon = trama({3, 3});
    campos(u"1"_s, u"5"_s, u"300"_s);
    controlador->iniciarEscaneo();
    ASSERT_TRUE(esperarQue([this] { return bus->colgada && controlador->direccionActual() == 3; }));
    controlador->dispose();
    // El trabajador colgado sigue con su puerto durante la gracia (300 + 1500 ms) y después se le suelta.
    reloj.avanzar(milliseconds(1799));
    QCoreApplication::processEvents();
    EXPECT_EQ(bus->puertosVivos.load(), 1);
    reloj.avanzar(milliseconds(1));
    EXPECT_TRUE(esperarQue([this] { return bus->puertosVivos == 0; }));
    // Desechado, nada se muestra ni vuelve a arrancar.
    const int probadas = controlador->direccionesProbadas();
    controlador->iniciarEscaneo();
    EXPECT_EQ(controlador->direccionesProbadas(), probadas);
    EXPECT_EQ(bus->puertosVivos.load(), 0);
    EXPECT_TRUE(infos.empty());
    EXPECT_TRUE(errores.empty());
}

TEST_F(EscaneoEnProceso, SinPuertoOConCamposMalNoArrancaNada)
{
    usarBus(busTres);
    controlador->seleccionarPuerto(std::nullopt);
    controlador->iniciarEscaneo();
    controlador->iniciarAutodeteccion();
    EXPECT_EQ(errores, (std::vector<QString>{u"Selecciona un puerto COM"_s, u"Selecciona un puerto COM"_s}));
    errores.clear();
    controlador->seleccionarPuerto(puertoBus);
    campos(u"1"_s, u"247"_s, u"49"_s);
    controlador->iniciarEscaneo();
    controlador->iniciarAutodeteccion();
    EXPECT_EQ(errores, std::vector<QString>(
                           2, u"Revisa el rango de direcciones (1-247) y el timeout (mínimo 50 ms)"_s));
    EXPECT_FALSE(controlador->ocupado());
    EXPECT_EQ(bus->puertosVivos.load(), 0);
}

struct CasoCampos
{
    const char* desde;
    const char* hasta;
    const char* timeout;
    std::optional<RangoEscaneo> rango;

    friend void PrintTo(const CasoCampos& caso, std::ostream* salida)
    {
        *salida << '"' << caso.desde << "\" \"" << caso.hasta << "\" \"" << caso.timeout << '"';
    }
};

class CamposDelEscaneo : public ::testing::TestWithParam<CasoCampos>
{
};

TEST_P(CamposDelEscaneo, SeLeenRecortadosYDentroDeSusLimites)
{
    const CasoCampos& c = GetParam();
    EXPECT_EQ(Modbus::leerRangoEscaneo(QString::fromUtf8(c.desde), QString::fromUtf8(c.hasta),
                                       QString::fromUtf8(c.timeout)),
              c.rango)
        << c.desde << " " << c.hasta << " " << c.timeout;
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, CamposDelEscaneo,
    ::testing::Values(CasoCampos{"1", "247", "300", RangoEscaneo{1, 247, 300}},
                      CasoCampos{" 5 ", "5", "50", RangoEscaneo{5, 5, 50}},
                      CasoCampos{"1", "247", "49", std::nullopt}, CasoCampos{"0", "247", "300", std::nullopt},
                      CasoCampos{"1", "248", "300", std::nullopt}, CasoCampos{"10", "9", "300", std::nullopt},
                      CasoCampos{"", "247", "300", std::nullopt}, CasoCampos{"1", "2a", "300", std::nullopt},
                      CasoCampos{"1", "247", "3.5", std::nullopt}));

TEST(CombinacionesAutodeteccion, VeinticuatroEnSuOrden)
{
    const auto c = Modbus::combinacionesAutodeteccion();
    ASSERT_EQ(c.size(), 24U);
    EXPECT_EQ(c[0], std::pair(9600, Paridad::ninguna));
    EXPECT_EQ(c[1], std::pair(9600, Paridad::par));
    EXPECT_EQ(c[2], std::pair(9600, Paridad::impar));
    EXPECT_EQ(c[3], std::pair(19200, Paridad::ninguna));
    EXPECT_EQ(c[9], std::pair(1200, Paridad::ninguna));
    EXPECT_EQ(c[23], std::pair(115200, Paridad::impar));
}

} // namespace EscaneoEnProcesoTestInterno
