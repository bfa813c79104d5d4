// El escaneo y la autodetección desde el controlador del escáner contra el bus simulado del devstack sobre
// pseudoterminales de verdad, con el reloj real: los tiempos de la línea son los del simulador.

#include "Esperar.h"
#include "SimuladorModbusPrueba.h"

#include "Main/Navegacion/Pestanas/ModbusScanner/ModbusScannerController.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace EscaneoPtyTestInterno {

using C = CodigoRespuestaModbus;

class EscaneoPty : public ::testing::Test
{
protected:
    ~EscaneoPty() override
    {
        controlador.reset();
        fijarPuertosSerieExtra({});
        QCoreApplication::processEvents();
    }

    void preparar(SimuladorModbusPrueba& simulador)
    {
        fijarPuertosSerieExtra(simulador.puertos());
        controlador = std::make_unique<ModbusScannerController>();
        controlador->fijarMostrarError([this](const QString& t) { errores.push_back(t); });
        controlador->fijarMostrarInfo([this](const QString& t) { infos.push_back(t); });
        ASSERT_TRUE(controlador->puertos().contains(simulador.puerto()));
        controlador->seleccionarPuerto(simulador.puerto());
    }

    // Holgado: en una máquina cargada una respuesta del simulador puede tardar.
    bool esperarFin(int ms = 60000)
    {
        return esperarQue([this] { return !controlador->ocupado() && !infos.empty(); }, ms) &&
               esperarQue([this] { return !controlador->ocupado(); }, ms);
    }

    std::unique_ptr<ModbusScannerController> controlador;
    std::vector<QString> errores;
    std::vector<QString> infos;
};

TEST_F(EscaneoPty, EncuentraLosTresEsclavosConSusFuncionesYTextos)
{
    SimuladorModbusPrueba simulador(R"({"baudios": 38400, "paridad": "ninguna", "esclavos": [
      {"unidad": 1, "bobinas": {"0": 1}, "discretas": {"0": 0}, "mantenimiento": {"0": 215}, "entrada": {"0": 198},
       "identificacion": {"0": "Velmora", "1": "VX-CT10", "2": "2.1", "4": "Controlador de camara", "5": "CT10"}},
      {"unidad": 2, "mantenimiento": {"0": 50},
       "excepciones": [{"funcion": 3, "codigo": 1}, {"funcion": 1, "codigo": 1}, {"funcion": 2, "codigo": 1},
                       {"funcion": 4, "codigo": 2}],
       "identificacion": {"0": "Velmora", "1": "VX-EV2"}},
      {"unidad": 4, "mantenimiento": {"0": 1}, "entrada": {"0": 3}}
    ]})");
    preparar(simulador);
    EXPECT_EQ(controlador->descripcionPuerto(simulador.puerto()),
              QString(simulador.puerto() % u" — Puerto virtual "_s % simulador.puerto()));
    controlador->seleccionarBaudRate(38400);
    controlador->fijarHastaCtrl(u"5"_s);
    // Más holgado que los 300 ms de fábrica: con la máquina cargada el simulador puede contestar tarde, y una
    // respuesta que llega tras rendirse la petición se tomaría por la de la siguiente.
    controlador->fijarTimeoutCtrl(u"1000"_s);
    controlador->iniciarEscaneo();
    ASSERT_TRUE(esperarFin());

    EXPECT_TRUE(errores.empty());
    EXPECT_EQ(infos, (std::vector<QString>{u"Escaneo completado — 3 dispositivo(s) encontrado(s)"_s}));
    EXPECT_EQ(controlador->direccionesProbadas(), 5);
    const auto& d = controlador->dispositivos();
    ASSERT_EQ(d.size(), 3U);

    EXPECT_EQ(d[0].direccion, 1);
    EXPECT_EQ(d[0].codigo, C::exito);
    EXPECT_EQ(d[0].funciones, (std::vector<int>{3, 1, 2, 4}));
    ASSERT_TRUE(d[0].identificacion.has_value());
    EXPECT_EQ(*d[0].identificacion,
              (ModbusDeviceIdInfo{u"Velmora"_s, u"VX-CT10"_s, u"2.1"_s, u"Controlador de camara"_s, u"CT10"_s,
                                  std::nullopt}));

    EXPECT_EQ(d[1].direccion, 2);
    EXPECT_EQ(d[1].codigo, C::funcionIlegal);
    EXPECT_EQ(d[1].funciones, (std::vector<int>{4}));
    ASSERT_TRUE(d[1].identificacion.has_value());
    EXPECT_EQ(d[1].identificacion->productCode, u"VX-EV2"_s);

    EXPECT_EQ(d[2].direccion, 4);
    EXPECT_EQ(d[2].codigo, C::exito);
    // Los que no tiene contestan dirección ilegal: las funciones sí las admite.
    EXPECT_EQ(d[2].funciones, (std::vector<int>{3, 1, 2, 4}));
    EXPECT_FALSE(d[2].identificacion.has_value());
}

TEST_F(EscaneoPty, LaAutodeteccionHallaUnEsclavoA19200ConParidadImpar)
{
    SimuladorModbusPrueba simulador(R"({"baudios": 19200, "paridad": "impar", "esclavos": [
      {"unidad": 2, "mantenimiento": {"0": 7}}]})");
    preparar(simulador);
    controlador->fijarHastaCtrl(u"2"_s);
    controlador->fijarTimeoutCtrl(u"300"_s);
    controlador->iniciarAutodeteccion();
    ASSERT_TRUE(esperarFin());

    EXPECT_TRUE(errores.empty());
    EXPECT_EQ(controlador->comboActual(), 6);
    EXPECT_EQ(controlador->baudRate(), 19200);
    EXPECT_EQ(controlador->paridad(), Paridad::impar);
    EXPECT_EQ(infos, (std::vector<QString>{u"Detectado a 19200 bps, paridad Impar — relanzando escaneo…"_s,
                                           u"Escaneo completado — 1 dispositivo(s) encontrado(s)"_s}));
    ASSERT_EQ(controlador->dispositivos().size(), 1U);
    EXPECT_EQ(controlador->dispositivos().front().direccion, 2);
}

} // namespace EscaneoPtyTestInterno
