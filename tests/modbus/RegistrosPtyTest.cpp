// Los trabajos de los registros de un esclavo contra el bus simulado del devstack sobre pseudoterminales de
// verdad, con el reloj real: un barrido de dos tipos y la lectura en vivo de lo hallado mientras el puerto de
// control del simulador cambia un valor, y escrituras que el esclavo acepta o rechaza.

#include "EjecucionTrabajador.h"
#include "SimuladorModbusPrueba.h"

#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/EscrituraUnica.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/LecturaEnVivo.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/SweepRegistros.h"

#include <gtest/gtest.h>

#include <map>

using namespace Qt::StringLiterals;

namespace RegistrosPtyTestInterno {

// Unit 1 leaves gaps on purpose: it has coils 0 to 2 and registers 0 to 3 and 10, so a longer
// range also meets addresses without a value. Unit 2 refuses writes with exception code 2. The
// baud rate has to match the one set in `enlace`.
const QByteArray bus = R"({"baudios": 38400, "paridad": "ninguna", "esclavos": [
  {"unidad": 1, "bobinas": {"0": [1, 0, 1]}, "mantenimiento": {"0": [215, 180, 250, 1], "10": 7}},
  {"unidad": 2, "mantenimiento": {"0": [50, 60]}, "rechazarEscrituras": 2}
]})";

class RegistrosPty : public ::testing::Test, public EjecucionTrabajador
{
protected:
    // Fills in the link fields that the sweep, live and write requests have under the same names;
    // what to read or write is left to each test.
    template <typename Peticion> Peticion enlace(const SimuladorModbusPrueba& simulador, int unidad) const
    {
        Peticion p;
        p.puerto = simulador.puerto();
        p.baudRate = 38400;
        // Holgado: en una máquina cargada el simulador puede contestar después de 300 ms, y una respuesta que
        // llega tras rendirse la petición deja sin valor una dirección que sí lo tiene.
        p.timeoutMs = 1000;
        p.unitId = unidad;
        return p;
    }
};

TEST_F(RegistrosPty, BarreDosTiposYLeeEnVivoLoHalladoConElCambioDelSimulador)
{
    SimuladorModbusPrueba simulador(bus);
    auto barrido = enlace<PeticionSweep>(simulador, 1);
    barrido.tipos = {1, 3};
    barrido.inicio = 0;
    // Addresses 0 to 11 of each type: 3 of the 12 coils and 5 of the 12 registers exist, and the
    // other 16 addresses come back without a value.
    barrido.cantidad = 12;
    ASSERT_TRUE(correr(&Modbus::_ejecutarSweepRegistros, barrido));
    ASSERT_TRUE(esMensaje<SweepCompletado>(mensajes.back()));

    std::map<DireccionModbus, ValorModbus> hallados;
    std::vector<DireccionModbus> direcciones;
    for (const SweepRegistro& r : de<SweepRegistro>()) {
        // The sweep also reports silent addresses, as `monostate`. They stay out of the live list,
        // which is what lets the last loop of the test demand a value in every reading.
        if (!std::holds_alternative<std::monostate>(r.valor)) {
            hallados[{r.tipo, r.direccion}] = r.valor;
            direcciones.emplace_back(r.tipo, r.direccion);
        }
    }
    EXPECT_EQ(hallados, (std::map<DireccionModbus, ValorModbus>{{{1, 0}, true},
                                                                {{1, 1}, false},
                                                                {{1, 2}, true},
                                                                {{3, 0}, 215},
                                                                {{3, 1}, 180},
                                                                {{3, 2}, 250},
                                                                {{3, 3}, 1},
                                                                {{3, 10}, 7}}));

    // Messages pile up from one job to the next. Without this, the `front()` check at the end
    // would find the sweep's `EmisorComandos` instead of the live job's.
    mensajes.clear();
    auto vivo = enlace<PeticionVivo>(simulador, 1);
    vivo.direcciones = direcciones;
    std::map<DireccionModbus, ValorModbus> ultimos;
    // Keeps just the latest value of each address, since the live reading reports the same ones
    // round after round.
    alRecibir = [&ultimos](const QVariant& m) {
        if (esMensaje<VivoValor>(m))
            ultimos[{m.value<VivoValor>().tipo, m.value<VivoValor>().direccion}] = m.value<VivoValor>().valor;
    };
    // Started without waiting for its end: the job goes on until it is cancelled, and the test has
    // to change values while it runs.
    arrancar(&Modbus::_ejecutarLecturaEnVivo, vivo);
    // All eight original values must have arrived before anything changes; otherwise the old 7 and
    // `false` might never be seen and the change would prove nothing.
    ASSERT_TRUE(esperarQue([&] { return ultimos == hallados; }, 30000));
    simulador.fijar(1, u"mantenimiento"_s, 10, 4321);
    simulador.fijar(1, u"bobinas"_s, 1, 1);
    // Waits for both changes together, because each one may show up in a different round.
    ASSERT_TRUE(esperarQue(
        [&] {
            return ultimos[{3, 10}] == ValorModbus(4321) && ultimos[{1, 1}] == ValorModbus(true);
        },
        30000));
    comandos.enviar(u"cancelar"_s);
    ASSERT_TRUE(esperarFin(30000));
    ASSERT_TRUE(esMensaje<EmisorComandos>(mensajes.front()));
    EXPECT_TRUE(de<VivoConexionFallida>().empty());
    // Goes through the whole history and not `ultimos`, where a later good round would hide a
    // reading that came without a value.
    for (const VivoValor& v : de<VivoValor>())
        EXPECT_FALSE(std::holds_alternative<std::monostate>(v.valor)) << v.tipo << "," << v.direccion;
}

TEST_F(RegistrosPty, UnaEscrituraAceptadaLlegaYUnaRechazadaMarcaLaDireccion)
{
    SimuladorModbusPrueba simulador(bus);
    auto aceptada = enlace<PeticionEscritura>(simulador, 1);
    aceptada.tipo = 3;
    aceptada.direccion = 2;
    aceptada.valor = qint64(4464);
    // `correr` finishes one write before the next begins, so the results below keep this order:
    // accepted first, rejected second.
    ASSERT_TRUE(correr(&Modbus::_ejecutarEscrituraUnica, aceptada));
    auto rechazada = enlace<PeticionEscritura>(simulador, 2);
    rechazada.tipo = 3;
    rechazada.direccion = 0;
    rechazada.valor = qint64(1);
    ASSERT_TRUE(correr(&Modbus::_ejecutarEscrituraUnica, rechazada));

    const auto resultados = de<EscrituraResultado>();
    ASSERT_EQ(resultados.size(), 2U);
    EXPECT_TRUE(resultados[0].ok);
    EXPECT_FALSE(resultados[0].rechazada);
    EXPECT_FALSE(resultados[1].ok);
    EXPECT_TRUE(resultados[1].rechazada);
    EXPECT_TRUE(resultados[1].noEscribible);
    // Asks the simulator itself through its control port: the accepted value is in its table and
    // the rejected write left the 50 as it was.
    EXPECT_EQ(simulador.leer(1, u"mantenimiento"_s, 2), 4464);
    EXPECT_EQ(simulador.leer(2, u"mantenimiento"_s, 0), 50);
}

} // namespace RegistrosPtyTestInterno
