// El cliente RTU por el adaptador contra el bus simulado dentro del proceso, en el reloj falso: ajustes de
// línea exactos y el tiempo sin esperar.

#include "BusEnProceso.h"
#include "RelojFalso.h"

#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/ClienteModbusRtu.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/IdentificacionModbus.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/PollingSerialPort.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/TramaModbus.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono;

namespace ClienteEnProcesoTestInterno {

using T = TipoElementoModbus;
using C = CodigoRespuestaModbus;

// Each unit has its own behaviour, so a test chooses a fault by choosing a unit. Unit 1 answers
// normally apart from its exception rules, units 3 to 6 spoil their replies, 7 answers 500 ms
// late, 8 and 9 return exceptions, and 10 rejects writes. Many expected values further down come
// from these numbers.
const QByteArray busBase = R"({"baudios": 9600, "paridad": "par", "esclavos": [
  {"unidad": 1, "bobinas": {"0": [1, 0, 1, 1, 0, 0, 0, 0, 1, 1]}, "discretas": {"0": [0, 1]},
   "mantenimiento": {"0": [100, 200, 300], "40": 65535}, "entrada": {"0": [7, 8]},
   "identificacion": {"0": "Velmora", "1": "VX-10", "2": "1.4", "3": "https://velmora.test", "5": "T200"},
   "excepciones": [{"funcion": 3, "desde": 50, "hasta": 59, "codigo": 4},
                   {"funcion": 4, "desde": 90, "hasta": 90, "codigo": 6},
                   {"funcion": 2, "codigo": 1}]},
  {"unidad": 2, "mantenimiento": {"0": [1]}, "bobinas": {"0": 0}},
  {"unidad": 3, "mantenimiento": {"0": [1]}, "fallo": "crc"},
  {"unidad": 4, "mantenimiento": {"0": [1]}, "fallo": "unidad"},
  {"unidad": 5, "mantenimiento": {"0": [1]}, "fallo": "funcion"},
  {"unidad": 6, "mantenimiento": {"0": [1, 2, 3]}, "fallo": "corta"},
  {"unidad": 7, "mantenimiento": {"0": [1]}, "retardoMs": 500},
  {"unidad": 8, "mantenimiento": {"0": [1]}, "excepciones": [{"funcion": 3, "codigo": 11}], "fallo": "crc"},
  {"unidad": 9, "mantenimiento": {"0": [1]}, "excepciones": [{"funcion": 3, "codigo": 9}]},
  {"unidad": 10, "mantenimiento": {"0": 5}, "rechazarEscrituras": 1}
]})";

class ClienteEnProceso : public ::testing::Test
{
protected:
    ClienteEnProceso() : bus(busBase, reloj) {}

    // The defaults match the speed and parity of busBase; passing others creates a mismatch on
    // purpose. The factory ignores the port name and captures the fixture, so the adapter must not
    // outlive it.
    std::unique_ptr<PollingSerialPort> adaptador(int baudios = 9600, Paridad paridad = Paridad::par)
    {
        return std::make_unique<PollingSerialPort>(u"/dev/bus-en-proceso"_s, baudios, paridad, &reloj,
                                                   [this](const QString&) { return bus.crearPuerto(); });
    }

    static ElementoModbus el(T tipo, int direccion)
    {
        // The address is narrowed to 16 bits, the width of an address in Modbus. The value starts
        // empty, which lets tests tell "not read" from 0.
        return ElementoModbus{QString(), tipo, quint16(direccion), {}};
    }

    // Builds a request for consecutive addresses: from 0 with 3 gives 0, 1 and 2. The result is
    // unwrapped without a check, so it is meant for groups that are valid.
    static PeticionModbus grupo(int unidad, T tipo, int desde, int cuantos)
    {
        std::vector<ElementoModbus> v;
        for (int i = 0; i < cuantos; ++i)
            v.push_back(el(tipo, desde + i));
        return PeticionModbus::leerGrupo(unidad, std::move(v)).valor();
    }

    // Must stay above the bus, which takes a reference to it in the constructor; members are built
    // in the order of declaration.
    RelojFalso reloj;
    BusEnProceso bus;
};

TEST_F(ClienteEnProceso, LeeCadaFuncionConSusValores)
{
    auto puerto = adaptador();
    ClienteModbusRtu cliente(*puerto, 300);
    // Ten coils need two data bytes in the reply, so the unpacking of bits across the byte
    // boundary is exercised as well.
    auto bobinas = grupo(1, T::bobina, 0, 10);
    // No explicit connection was made: sending opens the port when it is needed.
    ASSERT_EQ(cliente.enviar(bobinas), C::exito);
    std::vector<int> bits;
    for (const auto& e : bobinas.elementos())
        bits.push_back(e.valor.value_or(-1));
    EXPECT_EQ(bits, (std::vector<int>{1, 0, 1, 1, 0, 0, 0, 0, 1, 1}));

    auto registros = grupo(1, T::registroMantenimiento, 0, 3);
    ASSERT_EQ(cliente.enviar(registros), C::exito);
    EXPECT_EQ(registros.elementos()[2].valor, 300);
    auto alto = PeticionModbus::leer(1, el(T::registroMantenimiento, 40)).valor();
    ASSERT_EQ(cliente.enviar(alto), C::exito);
    // The largest 16-bit value must come back as 65535 and not as -1.
    EXPECT_EQ(alto.elementos()[0].valor, 65535);

    auto entradas = grupo(1, T::registroEntrada, 0, 2);
    ASSERT_EQ(cliente.enviar(entradas), C::exito);
    EXPECT_EQ(entradas.elementos()[1].valor, 8);
    // La regla de la unidad 1 niega la función 2 entera.
    auto discretas = grupo(1, T::entradaDiscreta, 0, 2);
    EXPECT_EQ(cliente.enviar(discretas), C::funcionIlegal);
    // A refused request leaves its elements without a value.
    EXPECT_FALSE(discretas.elementos()[0].valor.has_value());
}

TEST_F(ClienteEnProceso, EscribeUnaBobinaYUnRegistro)
{
    auto puerto = adaptador();
    ClienteModbusRtu cliente(*puerto, 300);
    auto bobina = PeticionModbus::escribir(2, el(T::bobina, 0), 1).valor();
    ASSERT_EQ(cliente.enviar(bobina), C::exito);
    EXPECT_TRUE(bus.bus().esclavo(2)->bobinas[0]);
    // The two bytes differ, so writing them in the wrong order would store 0xCDAB and fail the
    // check.
    auto registro = PeticionModbus::escribir(2, el(T::registroMantenimiento, 0), 0xABCD).valor();
    ASSERT_EQ(cliente.enviar(registro), C::exito);
    EXPECT_EQ(bus.bus().esclavo(2)->mantenimiento[0], 0xABCD);
    auto rechazada = PeticionModbus::escribir(10, el(T::registroMantenimiento, 0), 9).valor();
    EXPECT_EQ(cliente.enviar(rechazada), C::funcionIlegal);
    // Looks straight into the simulated slave: the rejected write must not have changed the 5 it
    // started with.
    EXPECT_EQ(bus.bus().esclavo(10)->mantenimiento[0], 5);
    // Unit 2 has only register 0, so writing register 9 is answered with an address exception.
    auto sinRegistro = PeticionModbus::escribir(2, el(T::registroMantenimiento, 9), 1).valor();
    EXPECT_EQ(cliente.enviar(sinRegistro), C::direccionIlegal);
}

struct CasoRespuesta
{
    // Used as the suffix of the generated test name, so it must be unique in the table and contain
    // only letters, digits or underscores.
    const char* nombre;
    int unidad;
    int direccion;
    int cuantos;
    CodigoRespuestaModbus codigo;
};

// The fixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class RespuestasMalas : public ClienteEnProceso, public ::testing::WithParamInterface<CasoRespuesta>
{
};

TEST_P(RespuestasMalas, DanSuCodigo)
{
    // The same port and client serve the bad request and the good one, which is the point: a
    // failure must not leave them unusable.
    auto puerto = adaptador();
    ClienteModbusRtu cliente(*puerto, 300);
    auto p = grupo(GetParam().unidad, T::registroMantenimiento, GetParam().direccion, GetParam().cuantos);
    EXPECT_EQ(cliente.enviar(p), GetParam().codigo);
    EXPECT_FALSE(p.elementos()[0].valor.has_value());
    // El cliente sigue sirviendo: pasado lo que tarde el esclavo, la siguiente petición, a uno sano, va bien
    // (la respuesta tardía se descarta al vaciar el puerto).
    reloj.avanzar(milliseconds(600));
    // For the late unit, the request gave up at 300 ms and 600 more have passed, so its reply due
    // after 500 ms is already waiting in the port when this request goes out.
    auto sana = grupo(1, T::registroMantenimiento, 0, 1);
    EXPECT_EQ(cliente.enviar(sana), C::exito);
}

// The addresses are tied to busBase: registers 3 and 4 of unit 1 do not exist, 55 falls within its
// rule for 50 to 59 with code 4, and unit 42 is not on the bus. The short reply ends as a timeout,
// because the client keeps waiting for the bytes that do not come.
INSTANTIATE_TEST_SUITE_P(
    Casos, RespuestasMalas,
    ::testing::Values(CasoRespuesta{"CrcMal", 3, 0, 1, C::sumaErronea},
                      CasoRespuesta{"OtraUnidad", 4, 0, 1, C::unidadErronea},
                      CasoRespuesta{"OtraFuncion", 5, 0, 1, C::funcionErronea},
                      CasoRespuesta{"Corta", 6, 0, 3, C::tiempoAgotado},
                      CasoRespuesta{"Tarde", 7, 0, 1, C::tiempoAgotado},
                      CasoRespuesta{"NadieEnEsaUnidad", 42, 0, 1, C::tiempoAgotado},
                      CasoRespuesta{"DireccionSinDatos", 1, 3, 2, C::direccionIlegal},
                      CasoRespuesta{"ReglaDeExcepcion", 1, 55, 1, C::falloDispositivo},
                      // Una excepción se toma aunque su CRC venga mal.
                      CasoRespuesta{"ExcepcionConCrcMal", 8, 0, 1, C::destinoPasarelaSinRespuesta},
                      CasoRespuesta{"ExcepcionFueraDelEstandar", 9, 0, 1, C::errorIndefinido}),
    [](const auto& info) { return std::string(info.param.nombre); });

struct CasoExcepcion
{
    // The exception number that the slave sends, spliced into the JSON of the bus.
    int codigo;
    CodigoRespuestaModbus esperado;
};

class CodigosExcepcion : public ::testing::TestWithParam<CasoExcepcion>
{
};

TEST_P(CodigosExcepcion, CadaExcepcionDelEstandar)
{
    // Clock, bus, port and client are declared in order of dependence, so they are destroyed the
    // other way round and none outlives what it uses.
    RelojFalso reloj;
    const QByteArray json = R"({"baudios": 19200, "esclavos": [{"unidad": 1, "mantenimiento": {"0": 1},
        "excepciones": [{"funcion": 3, "codigo": )" +
                            QByteArray::number(GetParam().codigo) + "}]}]}";
    BusEnProceso bus(json, reloj);
    // The JSON gives no parity, and the port opens with none; the two have to agree for the
    // exception to arrive.
    PollingSerialPort puerto(u"bus"_s, 19200, Paridad::ninguna, &reloj,
                             [&bus](const QString&) { return bus.crearPuerto(); });
    ClienteModbusRtu cliente(puerto, 200);
    auto p = PeticionModbus::leer(1, ElementoModbus{QString(), T::registroMantenimiento, 0, {}}).valor();
    EXPECT_EQ(cliente.enviar(p), GetParam().esperado);
}

// Code 9 is absent here because unit 9 covers it in the previous table. Code 12 checks that a
// number without a result of its own becomes errorIndefinido.
INSTANTIATE_TEST_SUITE_P(
    Estandar, CodigosExcepcion,
    ::testing::Values(CasoExcepcion{1, C::funcionIlegal}, CasoExcepcion{2, C::direccionIlegal},
                      CasoExcepcion{3, C::valorIlegal}, CasoExcepcion{4, C::falloDispositivo},
                      CasoExcepcion{5, C::reconocimiento}, CasoExcepcion{6, C::dispositivoOcupado},
                      CasoExcepcion{7, C::reconocimientoNegativo}, CasoExcepcion{8, C::errorParidadMemoria},
                      CasoExcepcion{10, C::rutaPasarelaNoDisponible},
                      CasoExcepcion{11, C::destinoPasarelaSinRespuesta},
                      CasoExcepcion{12, C::errorIndefinido}));

TEST_F(ClienteEnProceso, OtraVelocidadOOtraParidadNoTienenRespuesta)
{
    // One case differs from the bus only in speed and the other two only in parity, so each
    // setting is shown to matter by itself.
    for (const auto& [baudios, paridad] : {std::pair{19200, Paridad::par}, std::pair{9600, Paridad::ninguna},
                                           std::pair{9600, Paridad::impar}}) {
        auto puerto = adaptador(baudios, paridad);
        ClienteModbusRtu cliente(*puerto, 300);
        auto p = grupo(1, T::registroMantenimiento, 0, 1);
        const auto antes = reloj.monotonoMs();
        EXPECT_EQ(cliente.enviar(p), C::tiempoAgotado) << baudios;
        // Esperó su tiempo entero (y no más de un paso de sondeo).
        EXPECT_GE(reloj.monotonoMs() - antes, milliseconds(300));
        // Upper bound for the wait: the 300 ms, two polling steps and 5 ms of margin. The clock is
        // fake, so the load of the machine does not affect it.
        EXPECT_LE(reloj.monotonoMs() - antes, milliseconds(300 + 2 * PollingSerialPort::pasoEsperaMs + 5));
    }
}

TEST_F(ClienteEnProceso, UnTiempoDeEsperaPropioSustituyeAlDelCliente)
{
    auto puerto = adaptador();
    ClienteModbusRtu cliente(*puerto, 300);
    auto lenta = grupo(7, T::registroMantenimiento, 0, 1);
    // The unit answers after 500 ms. With the client's 300 this same read times out, as the table
    // of bad replies shows; with 900 there is room for it.
    lenta.timeoutMs = 900;
    EXPECT_EQ(cliente.enviar(lenta), C::exito);
    EXPECT_EQ(lenta.elementos()[0].valor, 1);
}

TEST_F(ClienteEnProceso, EntreTramasQuedaElSilencioDeTresCaracteresYMedio)
{
    // The gap depends on the speed. With parity a character takes 11 bits, about 9.2 ms at 1200
    // and 1.15 ms at 9600, so three and a half are about 32 and 4 ms.
    for (const auto& [baudios, paridad] : {std::pair{1200, Paridad::par}, std::pair{9600, Paridad::par}}) {
        RelojFalso relojLinea;
        QByteArray json = busBase;
        // Replaces a literal piece of busBase, which must match it to the space. If it did not,
        // the bus would stay at 9600 and the 1200 case would get no answer.
        json.replace(QByteArray("\"baudios\": 9600"),
                     QByteArray("\"baudios\": " + QByteArray::number(baudios)));
        BusEnProceso linea(json, relojLinea);
        PollingSerialPort puerto(u"bus"_s, baudios, paridad, &relojLinea,
                                 [&linea](const QString&) { return linea.crearPuerto(); });
        ClienteModbusRtu cliente(puerto, 1000);
        // Four requests in a row without advancing the clock in between, so any silence found
        // between frames was waited for by the client and its adapter.
        for (int i = 0; i < 4; ++i) {
            auto p = grupo(1, T::registroMantenimiento, 0, 3);
            ASSERT_EQ(cliente.enviar(p), C::exito);
        }
        const auto& vistas = linea.linea().tramasVistas();
        ASSERT_EQ(vistas.size(), 4U);
        const auto caracter = Modbus::duracionCaracter(baudios, paridad);
        const auto silencio = Modbus::silencioEntreTramas(baudios, paridad);
        // Respuesta de 3 registros: 11 caracteres, que acaban 3,5 caracteres después de la petición.
        for (std::size_t i = 1; i < vistas.size(); ++i) {
            // The 11 characters are the unit, the function, the byte count, six bytes of data and
            // two of CRC. The reply itself starts one silence after the request ends, which is why
            // silencio is added here and demanded again below.
            const auto finRespuesta = vistas[i - 1].fin + silencio + 11 * caracter;
            EXPECT_GE(vistas[i].inicio - finRespuesta, silencio) << baudios << " trama " << i;
            // A read request has 8 bytes. Another size would mean that the line had joined two
            // frames or split one.
            EXPECT_EQ(vistas[i].bytes.size(), 8);
        }
    }
}

TEST_F(ClienteEnProceso, LaDifusionEscribeEnTodosYNoEsperaRespuesta)
{
    auto puerto = adaptador();
    ClienteModbusRtu cliente(*puerto, 300);
    const auto antes = reloj.monotonoMs();
    // Unit 0 is the Modbus broadcast address: every slave listens and none replies.
    auto p = PeticionModbus::escribir(0, el(T::registroMantenimiento, 0), 77).valor();
    EXPECT_EQ(cliente.enviar(p), C::exito);
    // Well below the client's 300 ms, so it cannot have waited for a reply.
    EXPECT_LT(reloj.monotonoMs() - antes, milliseconds(100));
    // El bus cierra la trama tras su silencio y la aplica en cada esclavo que tiene el registro.
    reloj.avanzar(milliseconds(20));
    auto lectura = grupo(2, T::registroMantenimiento, 0, 1);
    ASSERT_EQ(cliente.enviar(lectura), C::exito);
    EXPECT_EQ(lectura.elementos()[0].valor, 77);
    EXPECT_EQ(bus.bus().esclavo(1)->mantenimiento[0], 77);
    // Unit 10 also has register 0 but rejects writes, so it keeps its 5 even in a broadcast.
    EXPECT_EQ(bus.bus().esclavo(10)->mantenimiento[0], 5);
}

TEST_F(ClienteEnProceso, ElPuertoQueAceptaSoloParteEsTiempoAgotadoYElQueFallaTransmisionFallida)
{
    // The request has 8 bytes and the port takes 5. The slave never sees a whole frame, and the
    // client reports a timeout, unlike the write error below.
    bus.aceptaBytes = 5;
    auto puerto = adaptador();
    ClienteModbusRtu cliente(*puerto, 300);
    auto p = grupo(1, T::registroMantenimiento, 0, 1);
    EXPECT_EQ(cliente.enviar(p), C::tiempoAgotado);
    // Removing the limit is enough to lift it: the port's count of accepted bytes is consulted
    // only while a limit is set.
    bus.aceptaBytes.reset();
    bus.fallaEscritura = true;
    EXPECT_EQ(cliente.enviar(p), C::transmisionFallida);
    bus.fallaEscritura = false;
    // The same request object is sent for the third time and succeeds, so neither it nor the
    // client keeps a trace of the earlier failures.
    EXPECT_EQ(cliente.enviar(p), C::exito);
}

TEST_F(ClienteEnProceso, UnPuertoQueNoAbreEsConexionFallida)
{
    // Set before the port is first opened, since the switch is consulted at opening and does not
    // close a port already open.
    bus.fallaApertura = true;
    auto puerto = adaptador();
    ClienteModbusRtu cliente(*puerto, 300);
    EXPECT_FALSE(cliente.conectar());
    auto p = grupo(1, T::registroMantenimiento, 0, 1);
    // Sending tries the connection by itself and reports that failure, instead of a timeout or a
    // transmission error.
    EXPECT_EQ(cliente.enviar(p), C::conexionFallida);
    EXPECT_FALSE(cliente.conectado());
}

TEST_F(ClienteEnProceso, LeerCeroBytesOConTiempoCero)
{
    auto puerto = adaptador();
    ASSERT_TRUE(puerto->open());
    const auto antes = reloj.monotonoMs();
    EXPECT_TRUE(puerto->read(0, 500).bytes.isEmpty());
    // Asking for zero bytes must return at once: the fake clock has not moved in spite of the 500
    // ms allowed.
    EXPECT_EQ(reloj.monotonoMs(), antes);
    ClienteModbusRtu cliente(*puerto, 300);
    // Una petición y su respuesta entera ya llegada: una lectura con tiempo 0 toma lo que espera.
    ASSERT_EQ(
        puerto->write(PeticionModbus::leer(1, el(T::registroMantenimiento, 0)).valor().trama(), 100).escritos,
        8);
    // At 9600 with parity the 8 characters of the request, the silence and the 7 of the reply take
    // a little over 20 ms, so after 50 the whole reply is waiting.
    reloj.avanzar(milliseconds(50));
    // The reply with one register has 7 bytes: the first read takes 4 and leaves the other 3 in
    // place, and the second returns those 3 although it asks for 100.
    EXPECT_EQ(puerto->read(4, 0).bytes.size(), 4);
    EXPECT_EQ(puerto->read(100, 0).bytes.size(), 3);
    // Cerrado: nada, sin error.
    puerto->close();
    EXPECT_TRUE(puerto->read(5, 100).bytes.isEmpty());
    // On a closed port the write reports zero bytes written.
    EXPECT_EQ(puerto->write("abc", 100).escritos, 0);
}

TEST_F(ClienteEnProceso, LaIdentificacionPorLaLinea)
{
    auto puerto = adaptador();
    ClienteModbusRtu cliente(*puerto, 300);
    ASSERT_TRUE(cliente.conectar());
    const auto antes = reloj.monotonoMs();
    const auto info = Modbus::_leerIdentificacionDispositivo(cliente, 1, 300);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->vendorName, u"Velmora"_s);
    EXPECT_EQ(info->majorMinorRevision, u"1.4"_s);
    // The model name comes from object 5 of unit 1. Object 4, the product name, is not in busBase,
    // so that field stays empty while the rest is still delivered.
    EXPECT_EQ(info->modelName, u"T200"_s);
    EXPECT_FALSE(info->productName.has_value());
    // Sin 256 bytes, la lectura dura el tiempo entero.
    EXPECT_GE(reloj.monotonoMs() - antes, milliseconds(300));
    // Un esclavo sin identificación contesta con una excepción: ninguna; nadie en la unidad: ninguna.
    EXPECT_FALSE(Modbus::_leerIdentificacionDispositivo(cliente, 2, 300).has_value());
    EXPECT_FALSE(Modbus::_leerIdentificacionDispositivo(cliente, 42, 300).has_value());
    // Unit 3 has no identification either and also spoils its CRC; the result is again none.
    EXPECT_FALSE(Modbus::_leerIdentificacionDispositivo(cliente, 3, 300).has_value());
}

} // namespace ClienteEnProcesoTestInterno
