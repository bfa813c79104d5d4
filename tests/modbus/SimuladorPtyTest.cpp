// El cliente RTU contra el bus simulado del devstack sobre pseudoterminales de verdad, y libmodbus leyendo
// los mismos registros por el mismo pty como comprobación del simulador.

#include "SimuladorModbusPrueba.h"

#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/ClienteModbusRtu.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/IdentificacionModbus.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/PollingSerialPort.h"

#include "Plataforma/Serie/PuertoSerie.h"

#include <gtest/gtest.h>

#include <modbus.h>

using namespace Qt::StringLiterals;

namespace SimuladorPtyTestInterno {

using T = TipoElementoModbus;
using C = CodigoRespuestaModbus;

// Coils 1, 0, 1 differ from discrete inputs 0, 1, 1, and holding registers from input registers,
// so reading the wrong table gives other numbers. The speed and parity must match those the tests
// pass to their ports.
const QByteArray busPty = R"({"baudios": 38400, "paridad": "impar", "esclavos": [
  {"unidad": 1, "bobinas": {"0": [1, 0, 1]}, "discretas": {"0": [0, 1, 1]},
   "mantenimiento": {"0": [11, 22, 33, 44, 55, 66, 77, 88, 99, 1000]}, "entrada": {"0": [5, 6, 7]},
   "identificacion": {"0": "Velmora", "1": "VX-10", "2": "1.4"}},
  {"unidad": 2, "mantenimiento": {"0": [1, 2]}}
]})";

// The simulator starts once and is shared by the whole suite, so its state outlives a test: after
// LeeYEscribeCadaFuncion, coil 1 of unit 1 is 1 and register 1 of unit 2 is 4321. A new test must
// not count on the initial values at those two addresses.
class SimuladorPty : public ::testing::Test
{
protected:
    static void SetUpTestSuite() { simulador = new SimuladorModbusPrueba(busPty, 2); }
    static void TearDownTestSuite()
    {
        delete simulador;
        simulador = nullptr;
    }

    // Addresses go upwards from desde: start 1 and count 2 give 1 and 2. The result is unwrapped
    // without looking at ok(), so the arguments must make a group that leerGrupo accepts.
    static PeticionModbus grupo(int unidad, T tipo, int desde, int cuantos)
    {
        std::vector<ElementoModbus> v;
        for (int i = 0; i < cuantos; ++i)
            v.push_back(ElementoModbus{QString(), tipo, quint16(desde + i), {}});
        return PeticionModbus::leerGrupo(unidad, std::move(v)).valor();
    }

    // An element left without a value becomes -1, a number absent from the expected lists, so it
    // shows up as a mismatch in its position.
    static std::vector<int> valores(const PeticionModbus& p)
    {
        std::vector<int> v;
        for (const auto& e : p.elementos())
            v.push_back(e.valor.value_or(-1));
        return v;
    }

    static SimuladorModbusPrueba* simulador;
};

SimuladorModbusPrueba* SimuladorPty::simulador = nullptr;

TEST_F(SimuladorPty, ElPtyEsUnPuertoDeLaListaYSeAbrePorTermios)
{
    fijarPuertosSerieExtra(simulador->puertos());
    EXPECT_TRUE(puertosSerie().contains(simulador->puerto()));
    EXPECT_FALSE(descripcionPuertoSerie(simulador->puerto()).isEmpty());
    auto puerto = crearPuertoSerie(simulador->puerto());
    EXPECT_TRUE(puerto->abrir(38400, Paridad::impar)) << puerto->error().toStdString();
    // Undoes the list set above for the tests that follow. The checks before it are EXPECT and not
    // ASSERT, so a failed one still gets here.
    fijarPuertosSerieExtra({});
}

TEST_F(SimuladorPty, LeeYEscribeCadaFuncion)
{
    PollingSerialPort puerto(simulador->puerto(), 38400, Paridad::impar);
    ClienteModbusRtu cliente(puerto, 500);
    ASSERT_TRUE(cliente.conectar()) << puerto.errorApertura().toStdString();
    auto bobinas = grupo(1, T::bobina, 0, 3);
    ASSERT_EQ(cliente.enviar(bobinas), C::exito);
    EXPECT_EQ(valores(bobinas), (std::vector<int>{1, 0, 1}));
    auto discretas = grupo(1, T::entradaDiscreta, 0, 3);
    ASSERT_EQ(cliente.enviar(discretas), C::exito);
    EXPECT_EQ(valores(discretas), (std::vector<int>{0, 1, 1}));
    auto registros = grupo(1, T::registroMantenimiento, 0, 10);
    ASSERT_EQ(cliente.enviar(registros), C::exito);
    EXPECT_EQ(valores(registros), (std::vector<int>{11, 22, 33, 44, 55, 66, 77, 88, 99, 1000}));
    // Starts at address 1, not 0: an answer that ignored the start would bring 5 and 6.
    auto entradas = grupo(1, T::registroEntrada, 1, 2);
    ASSERT_EQ(cliente.enviar(entradas), C::exito);
    EXPECT_EQ(valores(entradas), (std::vector<int>{6, 7}));

    auto bobina = PeticionModbus::escribir(1, ElementoModbus{QString(), T::bobina, 1, {}}, 1).valor();
    ASSERT_EQ(cliente.enviar(bobina), C::exito);
    // Asked through the simulator's control orders instead of a second Modbus read, so the client
    // is not checking itself. The coil began as 0, so 1 proves the write.
    EXPECT_EQ(simulador->leer(1, u"bobinas"_s, 1), 1);
    auto registro =
        PeticionModbus::escribir(2, ElementoModbus{QString(), T::registroMantenimiento, 1, {}}, 4321).valor();
    ASSERT_EQ(cliente.enviar(registro), C::exito);
    EXPECT_EQ(simulador->leer(2, u"mantenimiento"_s, 1), 4321);

    const auto info = Modbus::_leerIdentificacionDispositivo(cliente, 1, 300);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->productCode, u"VX-10"_s);
    cliente.desconectar();
    EXPECT_FALSE(cliente.conectado());
}

TEST_F(SimuladorPty, UnEsclavoApagadoDaTiempoAgotadoYEncendidoVuelveAContestar)
{
    PollingSerialPort puerto(simulador->puerto(), 38400, Paridad::impar);
    ClienteModbusRtu cliente(puerto, 200);
    simulador->apagar(2, true);
    auto p = grupo(2, T::registroMantenimiento, 0, 1);
    EXPECT_EQ(cliente.enviar(p), C::tiempoAgotado);
    // Runs even if the previous check fails, since that is an EXPECT; otherwise unit 2 would stay
    // off for later tests. The same request object is then sent again.
    simulador->apagar(2, false);
    EXPECT_EQ(cliente.enviar(p), C::exito);
}

TEST_F(SimuladorPty, OtraVelocidadUOtraParidadNoTienenRespuesta)
{
    // One setting is wrong at a time: 9600 with the right parity, then the right speed without
    // parity.
    for (const auto& [baudios, paridad] :
         {std::pair{9600, Paridad::impar}, std::pair{38400, Paridad::ninguna}}) {
        PollingSerialPort puerto(simulador->puerto(), baudios, paridad);
        ClienteModbusRtu cliente(puerto, 200);
        auto p = grupo(1, T::registroMantenimiento, 0, 1);
        EXPECT_EQ(cliente.enviar(p), C::tiempoAgotado) << baudios;
    }
}

TEST_F(SimuladorPty, DosTrabajosNoAbrenElMismoPuertoALaVez)
{
    PollingSerialPort uno(simulador->puerto(), 38400, Paridad::impar);
    PollingSerialPort otro(simulador->puerto(), 38400, Paridad::impar);
    ASSERT_TRUE(uno.open());
    EXPECT_FALSE(otro.open());
    uno.close();
    EXPECT_TRUE(otro.open()) << otro.errorApertura().toStdString();
}

TEST_F(SimuladorPty, LibmodbusLeeLoMismoQueElCliente)
{
    const QString nombre = simulador->puertos().value(1);
    PollingSerialPort puerto(nombre, 38400, Paridad::impar);
    ClienteModbusRtu cliente(puerto, 500);
    auto nuestros = grupo(1, T::registroMantenimiento, 0, 10);
    ASSERT_EQ(cliente.enviar(nuestros), C::exito);
    auto bits = grupo(1, T::bobina, 0, 3);
    ASSERT_EQ(cliente.enviar(bits), C::exito);
    // The client lets go of the pseudoterminal before libmodbus opens the same one.
    cliente.desconectar();

    modbus_t* ctx = modbus_new_rtu(nombre.toLocal8Bit().constData(), 38400, 'O', 8, 1);
    ASSERT_NE(ctx, nullptr);
    modbus_set_slave(ctx, 1);
    modbus_set_response_timeout(ctx, 0, 500000);
    ASSERT_EQ(modbus_connect(ctx), 0);
    uint16_t registros[10] = {};
    const int leidos = modbus_read_registers(ctx, 0, 10, registros);
    uint8_t bobinas[3] = {};
    const int bitsLeidos = modbus_read_bits(ctx, 0, 3, bobinas);
    modbus_close(ctx);
    modbus_free(ctx);
    // The counts are checked after modbus_free, so a failed read, which libmodbus reports as -1,
    // does not leave the context open.
    ASSERT_EQ(leidos, 10);
    ASSERT_EQ(bitsLeidos, 3);
    // The right side is an optional: an element without a value compares unequal to any number,
    // even 0.
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(registros[i], nuestros.elementos()[std::size_t(i)].valor) << i;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(bobinas[i], bits.elementos()[std::size_t(i)].valor) << i;
}

} // namespace SimuladorPtyTestInterno
