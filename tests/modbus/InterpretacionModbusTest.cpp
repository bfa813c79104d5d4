// Las interpretaciones de los registros como tablas: el número que da cada registro crudo, su texto, lo que
// recibe una gráfica, y las claves de las dos cajas locales de un esclavo en un almacén de cajas propio.

#include "Main/Navegacion/Pestanas/ModbusScanner/InterpretacionModbus.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/MarcasRegistrosModbus.h"

#include "Plataforma/Cajas/AlmacenCajas.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace InterpretacionModbusTestInterno {

// Leaves bits at its default of 16 and the sum at 0, so a case states just what it varies.
Interpretacion de16(bool conSigno, std::optional<int> mascara = std::nullopt, double multiplicador = 1)
{
    Interpretacion i;
    i.conSigno = conSigno;
    i.mascara = mascara;
    i.multiplicador = multiplicador;
    return i;
}

// With esFloat the 32 bits are read as a floating point number and its own sign bit counts,
// whatever conSigno says.
Interpretacion de32(bool conSigno, bool esFloat)
{
    Interpretacion i;
    i.bits = 32;
    i.conSigno = conSigno;
    i.esFloat = esFloat;
    return i;
}

struct CasoValor
{
    const char* nombre;
    Interpretacion interpretacion;
    // Empty when the register has no reading.
    std::optional<int> crudo;
    // Reading of the next address, which holds the low word of a 32-bit value; 16-bit cases leave
    // it empty.
    std::optional<int> siguiente;
    std::optional<double> esperado;
    // GoogleTest finds this function by argument lookup and prints the case by name instead of
    // dumping its bytes.
    friend void PrintTo(const CasoValor& c, std::ostream* salida) { *salida << c.nombre; }
};

class ValorInterpretado : public ::testing::TestWithParam<CasoValor>
{
};

TEST_P(ValorInterpretado, DecodificaElRegistro)
{
    const CasoValor& c = GetParam();
    const auto valor = Modbus::_valorInterpretado(c.interpretacion, c.crudo, c.siguiente);
    // Compares presence first, so that an unexpected empty result fails here and the value is
    // dereferenced only when both sides have one.
    ASSERT_EQ(valor.has_value(), c.esperado.has_value());
    if (valor)
        EXPECT_NEAR(*valor, *c.esperado, 1e-9);
}

// Fixes the order of the operations. The raw 65534 is −2 with sign, times 0.5 is −1, and minus 40
// gives −41; adding before multiplying would give −21.
Interpretacion conSuma()
{
    Interpretacion i = de16(true, std::nullopt, 0.5);
    i.suma = -40;
    return i;
}

// A masked value is shifted down to the lowest bit of its mask: 0x1234 with 0x0F00 leaves 0x0200,
// which becomes 2. A mask of zero counts as no mask. In 32 bits the first register is the high
// word, so 1 and 2 give 65536 + 2 = 65538, and without the second register there is no value at
// all.
INSTANTIATE_TEST_SUITE_P(
    Casos, ValorInterpretado,
    ::testing::Values(
        CasoValor{"MultiplicadorDecimal", de16(false, std::nullopt, 0.1), 1234, std::nullopt, 123.4},
        CasoValor{"ConSignoMenosUno", de16(true), 65535, std::nullopt, -1},
        CasoValor{"ConSignoMinimo", de16(true), 32768, std::nullopt, -32768},
        CasoValor{"SinSignoAlto", de16(false), 65535, std::nullopt, 65535},
        CasoValor{"MascaraBajoElSigno", de16(true, 0x00F0), 0x00F0, std::nullopt, 15},
        CasoValor{"MascaraDesplazada", de16(false, 0x0F00), 0x1234, std::nullopt, 2},
        CasoValor{"MascaraDelBitAlto", de16(false, 0x8000), 0x8001, std::nullopt, 1},
        CasoValor{"MascaraCero", de16(false, 0), 0x1234, std::nullopt, 0x1234},
        CasoValor{"DosRegistros", de32(false, false), 0x0001, 0x0002, 65538},
        CasoValor{"DosRegistrosConSigno", de32(true, false), 0xFFFF, 0xFFFE, -2},
        CasoValor{"DosRegistrosSinSignoAltos", de32(false, false), 0xFFFF, 0xFFFE, 4294967294.0},
        CasoValor{"Float", de32(false, true), 0x41C8, 0x0000, 25.0},
        CasoValor{"FloatNegativo", de32(true, true), 0xC148, 0x0000, -12.5},
        CasoValor{"DosRegistrosSinElSiguiente", de32(false, false), 1, std::nullopt, std::nullopt},
        CasoValor{"SinValor", de16(false), std::nullopt, std::nullopt, std::nullopt},
        CasoValor{"ConSuma", conSuma(), 65534, std::nullopt, -41}));

TEST(FormatearNumero, TresDecimalesSinCerosFinales)
{
    // Rounds to three decimals and then drops the trailing zeros, so 0.0005 goes up to 0.001. A
    // tiny negative number that rounds to zero must lose its minus sign, and a million is written
    // without an exponent.
    const std::pair<double, QString> casos[] = {{12.5, u"12.5"_s}, {3, u"3"_s},         {0.12345, u"0.123"_s},
                                                {100, u"100"_s},   {-1.25, u"-1.25"_s}, {0.0005, u"0.001"_s},
                                                {-0.0001, u"0"_s}, {123.4, u"123.4"_s}, {1e6, u"1000000"_s}};
    for (const auto& [x, texto] : casos)
        EXPECT_EQ(Modbus::_formatearNumero(x), texto) << x;
}

// A bit ignores the interpretation and becomes 1 or 0. A register without one is plotted raw, so
// 65535 turns into −1 only when a signed interpretation is given.
TEST(ValorGraficable, BitsComoUnoOCeroYRegistrosInterpretados)
{
    EXPECT_EQ(Modbus::valorGraficable(true, std::nullopt, {}), 1.0);
    EXPECT_EQ(Modbus::valorGraficable(false, de16(true), {}), 0.0);
    EXPECT_EQ(Modbus::valorGraficable(7, std::nullopt, {}), 7.0);
    EXPECT_EQ(Modbus::valorGraficable(ValorModbus(), std::nullopt, {}), std::nullopt);
    EXPECT_EQ(Modbus::valorGraficable(65535, de16(true), {}), -1.0);
    // Here the next register is a real zero, which completes the float 25.0; a missing low word
    // would give no value.
    EXPECT_EQ(Modbus::valorGraficable(0x41C8, de32(false, true), 0), 25.0);
    // Un bit en la dirección siguiente no es una palabra baja.
    EXPECT_EQ(Modbus::valorGraficable(0x41C8, de32(false, true), true), std::nullopt);
}

TEST(MapaInterpretacion, IdaYVueltaYValoresPorDefecto)
{
    Interpretacion i = de16(true, 0x0F00, 0.1);
    i.unidad = u"°C"_s;
    i.suma = 2.5;
    const Json mapa = i.aMapa();
    // The comparison is on the text, so the order of the keys matters too; the ordered JSON type
    // keeps the order of insertion. The mask is written in decimal, 0x0F00 being 3840.
    EXPECT_EQ(
        mapa.dump(),
        R"({"conSigno":true,"bits":16,"esFloat":false,"multiplicador":0.1,"unidad":"°C","mascara":3840,"suma":2.5})");
    EXPECT_EQ(Interpretacion::desdeMapa(mapa), i);

    // Lo guardado antes de la suma, con un multiplicador entero y claves nulas.
    const auto antigua = Interpretacion::desdeMapa(Json::parse(
        R"({"conSigno":false,"bits":32,"esFloat":true,"multiplicador":2,"unidad":null,"mascara":null})"));
    ASSERT_TRUE(antigua);
    EXPECT_EQ(antigua->bits, 32);
    EXPECT_TRUE(antigua->esFloat);
    EXPECT_EQ(antigua->multiplicador, 2.0);
    EXPECT_EQ(antigua->unidad, QString());
    EXPECT_FALSE(antigua->mascara);
    EXPECT_EQ(antigua->suma, 0.0);
    // Missing keys take their default, so an empty map is valid and equals a freshly built
    // interpretation.
    EXPECT_EQ(Interpretacion::desdeMapa(Json::object()), Interpretacion{});

    // A key with the wrong type rejects the whole map instead of falling back to its default: text
    // for a number, a number for a boolean, or a mask with decimals.
    EXPECT_FALSE(Interpretacion::desdeMapa(Json::parse(R"({"bits":"32"})")));
    EXPECT_FALSE(Interpretacion::desdeMapa(Json::parse(R"({"conSigno":1})")));
    EXPECT_FALSE(Interpretacion::desdeMapa(Json::parse(R"({"mascara":1.5})")));
}

class CajasRegistros : public ::testing::Test
{
protected:
    // The box belongs to the store, so the reference is good only until cerrarTodas; after that it
    // has to be opened again.
    Caja& abrir(const QString& nombre)
    {
        auto caja = almacen.abrir(nombre);
        EXPECT_TRUE(caja.ok());
        return *caja.valor();
    }

    // Declared before the store, which takes its path when built. On destruction the store goes
    // first, and the folder is removed after it.
    QTemporaryDir carpeta;
    AlmacenCajas almacen{carpeta.path()};
};

TEST_F(CajasRegistros, LasInterpretacionesVuelvenDelDiscoYLasClavesMalFormadasSeSaltan)
{
    Interpretacion i = de16(false, std::nullopt, 0.1);
    i.unidad = u"bar"_s;
    {
        Caja& caja = abrir(Modbus::cajaInterpretaciones);
        ASSERT_TRUE(Modbus::guardarInterpretacion(caja, 1, {3, 100}, i));
        ASSERT_TRUE(Modbus::guardarInterpretacion(caja, 1, {4, 7}, de32(true, false)));
        // Slave 12 begins with the same digit as slave 1 and uses the same register, so a search
        // by a loose text prefix would mix them up.
        ASSERT_TRUE(Modbus::guardarInterpretacion(caja, 12, {3, 100}, de16(true)));
        // Too few or too many parts, a part that is not a number, an empty part and a stray space.
        // The values are valid maps, so only the key can be the reason to skip them.
        for (const QString& mala :
             {u"1_3"_s, u"1_3_100_2"_s, u"1_x_5"_s, u"1_3_"_s, u"1__3_4"_s, u"1_3_ 5"_s, u"13_100"_s})
            ASSERT_TRUE(caja.poner(mala, de16(true).aMapa()).ok());
        // The opposite case: a well-formed key whose value is not a map, which is skipped without
        // spoiling the rest. The next entry has an integer as its key, and that is skipped as
        // well.
        ASSERT_TRUE(caja.poner(u"1_3_101"_s, Json("no es un mapa")).ok());
        ASSERT_TRUE(caja.poner(qint64(5), de16(true).aMapa()).ok());
        // Closing every box makes the loads below read what was written to disk rather than what
        // is in memory.
        almacen.cerrarTodas();
    }
    EXPECT_TRUE(Modbus::claveRegistro(1, 3, 100) == u"1_3_100"_s);

    const auto leidas = Modbus::cargarInterpretaciones(abrir(Modbus::cajaInterpretaciones), 1);
    ASSERT_TRUE(leidas);
    EXPECT_EQ(*leidas,
              (std::map<DireccionModbus, Interpretacion>{{{3, 100}, i}, {{4, 7}, de32(true, false)}}));
    const auto delDoce = Modbus::cargarInterpretaciones(abrir(Modbus::cajaInterpretaciones), 12);
    ASSERT_TRUE(delDoce);
    EXPECT_EQ(*delDoce, (std::map<DireccionModbus, Interpretacion>{{{3, 100}, de16(true)}}));
}

TEST_F(CajasRegistros, UnMapaIlegibleDejaAlEsclavoSinInterpretaciones)
{
    Caja& caja = abrir(Modbus::cajaInterpretaciones);
    ASSERT_TRUE(Modbus::guardarInterpretacion(caja, 1, {3, 1}, de16(true)));
    ASSERT_TRUE(caja.poner(u"1_3_2"_s, Json::parse(R"({"bits":"16"})")).ok());
    // One map with a field of the wrong type voids the load for its slave, even though register 1
    // is fine. Slave 2 has no entries and still gets a valid, empty result.
    EXPECT_FALSE(Modbus::cargarInterpretaciones(caja, 1));
    EXPECT_TRUE(Modbus::cargarInterpretaciones(caja, 2));
}

TEST_F(CajasRegistros, LasNoEscribiblesSonLasDelEsclavo)
{
    {
        Caja& caja = abrir(Modbus::cajaNoEscribibles);
        ASSERT_TRUE(Modbus::marcarNoEscribible(caja, 1, {3, 100}));
        ASSERT_TRUE(Modbus::marcarNoEscribible(caja, 1, {1, 0}));
        // Slave 11 also starts with a 1, and the key of four parts below has no valid form;
        // neither may appear among the marks of slave 1.
        ASSERT_TRUE(Modbus::marcarNoEscribible(caja, 11, {3, 5}));
        ASSERT_TRUE(caja.poner(u"1_3_1_1"_s, Json(true)).ok());
        almacen.cerrarTodas();
    }
    EXPECT_EQ(Modbus::cargarNoEscribibles(abrir(Modbus::cajaNoEscribibles), 1),
              (std::set<DireccionModbus>{{1, 0}, {3, 100}}));
}

TEST(ElementoDe, TiposNombresYBloques)
{
    EXPECT_EQ(Modbus::_elementoDe(1, 7).tipo, TipoElementoModbus::bobina);
    EXPECT_EQ(Modbus::_elementoDe(2, 7).tipo, TipoElementoModbus::entradaDiscreta);
    EXPECT_EQ(Modbus::_elementoDe(3, 7).tipo, TipoElementoModbus::registroMantenimiento);
    EXPECT_EQ(Modbus::_elementoDe(4, 7).tipo, TipoElementoModbus::registroEntrada);
    // An unknown function code is treated as a holding register.
    EXPECT_EQ(Modbus::_elementoDe(9, 7).tipo, TipoElementoModbus::registroMantenimiento);
    EXPECT_EQ(Modbus::_elementoDe(3, 65535).nombre, u"e65535"_s);
    EXPECT_EQ(Modbus::_nombreTipo(2), u"Entradas discretas"_s);
    EXPECT_EQ(Modbus::_nombreTipo(4), u"Input registers"_s);
    EXPECT_EQ(Modbus::_nombreTipo(16), u"FC16"_s);
    // Types made of bits allow 2000 elements per block and registers 125; an unknown type gets the
    // smaller limit.
    EXPECT_EQ(Modbus::bloqueMaximo(2), 2000);
    EXPECT_EQ(Modbus::bloqueMaximo(7), 125);
}

// A base of zero means nothing has been learned, so the configured timeout stands. Otherwise it is
// three times the base: 10 ms gives 30, raised to 80, and 40 ms gives 120. Fractions round up, so
// 40001 µs gives 121. The configured timeout is applied last and wins over the floor, which is why
// 50 stays 50.
TEST(TiempoAprendido, TresVecesLaBaseEntreOchentaYElTiempoDeEspera)
{
    using std::chrono::microseconds;
    using std::chrono::milliseconds;
    EXPECT_EQ(Modbus::timeoutAprendido(300, microseconds(0)), 300);
    EXPECT_EQ(Modbus::timeoutAprendido(1000, milliseconds(10)), 80);
    EXPECT_EQ(Modbus::timeoutAprendido(1000, milliseconds(40)), 120);
    EXPECT_EQ(Modbus::timeoutAprendido(1000, microseconds(40001)), 121);
    EXPECT_EQ(Modbus::timeoutAprendido(50, milliseconds(10)), 50);
    EXPECT_EQ(Modbus::timeoutAprendido(200, milliseconds(100)), 200);
}

} // namespace InterpretacionModbusTestInterno
