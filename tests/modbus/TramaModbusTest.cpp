// La trama RTU sin línea: CRC, tiempos de carácter y de silencio, tramas de cada función, grupos que no se
// hacen y el lector de la identificación con bytes de longitud cortos o mentirosos.

#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/TramaModbus.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/ClienteModbusRtu.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/IdentificacionModbus.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace TramaModbusTestInterno {

QByteArray hex(const char* texto)
{
    return QByteArray::fromHex(texto);
}

// nombre becomes the last part of the test name, so it should hold just letters and digits and
// must differ from the other cases. crc is the number before it is split into bytes.
struct CasoCrc
{
    const char* nombre;
    QByteArray datos;
    quint16 crc;
};

class CrcModbus : public ::testing::TestWithParam<CasoCrc>
{
};

// A CRC such as 0x4B37 must close the frame as 37 4B. The check is then run on the good frame and
// on a copy with one bit flipped, which a CRC is certain to notice.
TEST_P(CrcModbus, DaElValorConocidoYLaTramaConSuCrcEsValida)
{
    const CasoCrc& c = GetParam();
    EXPECT_EQ(Modbus::crc16(c.datos), c.crc);
    const QByteArray trama = Modbus::conCrc(c.datos);
    // Byte bajo primero.
    EXPECT_EQ(static_cast<quint8>(trama[trama.size() - 2]), c.crc & 0xFF);
    EXPECT_EQ(static_cast<quint8>(trama[trama.size() - 1]), c.crc >> 8);
    EXPECT_TRUE(Modbus::_crcValida(trama));
    QByteArray mala = trama;
    mala[0] = static_cast<char>(mala[0] ^ 0x01);
    EXPECT_FALSE(Modbus::_crcValida(mala));
}

INSTANTIATE_TEST_SUITE_P(Vectores, CrcModbus,
                         ::testing::Values(CasoCrc{"Comprobacion", QByteArray("123456789"), 0x4B37},
                                           CasoCrc{"LeerDiezRegistros", hex("01030000000a"), 0xCDC5},
                                           CasoCrc{"EjemploDelEstandar", hex("1103006b0003"), 0x8776},
                                           CasoCrc{"EscribirRegistro", hex("010600010003"), 0x0B98}),
                         [](const auto& info) { return std::string(info.param.nombre); });

// A plain test under the fixture's name: it takes no case, and the parameterised ones run apart as
// Vectores/CrcModbus. Without a minimum length, ffff would pass as an empty message followed by
// its own CRC.
TEST(CrcModbus, UnaTramaDeMenosDeTresBytesNoEsValida)
{
    EXPECT_FALSE(Modbus::_crcValida(hex("ffff")));
    EXPECT_FALSE(Modbus::_crcValida(QByteArray()));
    // Dos bytes que son el CRC de nada (0xFFFF) no hacen una trama.
    EXPECT_EQ(Modbus::crc16(QByteArray()), 0xFFFF);
}

// Times are in microseconds, rounded up. At 1200 bit/s without parity a character is 10 bits: 10 /
// 1200 s is 8333.3, so 8334. The silence comes from the bits and not from the rounded character:
// 35 / 1200 s gives 29167, while 3.5 times 8334 would give 29169. At 19200 the formula still
// applies, with 1823; from 38400 on, the cases expect 1750.
struct CasoLinea
{
    int baudios;
    Paridad paridad;
    qint64 caracterUs;
    qint64 silencioUs;
};

class TiemposLinea : public ::testing::TestWithParam<CasoLinea>
{
};

TEST_P(TiemposLinea, CaracterYSilencioDeTresCaracteresYMedio)
{
    const CasoLinea& c = GetParam();
    EXPECT_EQ(Modbus::duracionCaracter(c.baudios, c.paridad).count(), c.caracterUs);
    EXPECT_EQ(Modbus::silencioEntreTramas(c.baudios, c.paridad).count(), c.silencioUs);
}

// Un carácter: arranque, 8 datos, paridad si la hay, parada. Por encima de 19200 bit/s el silencio es fijo.
INSTANTIATE_TEST_SUITE_P(Velocidades, TiemposLinea,
                         ::testing::Values(CasoLinea{1200, Paridad::ninguna, 8334, 29167},
                                           CasoLinea{2400, Paridad::par, 4584, 16042},
                                           CasoLinea{4800, Paridad::impar, 2292, 8021},
                                           CasoLinea{9600, Paridad::ninguna, 1042, 3646},
                                           CasoLinea{9600, Paridad::par, 1146, 4011},
                                           CasoLinea{19200, Paridad::ninguna, 521, 1823},
                                           CasoLinea{38400, Paridad::ninguna, 261, 1750},
                                           CasoLinea{57600, Paridad::par, 191, 1750},
                                           CasoLinea{115200, Paridad::impar, 96, 1750}));

// hacer is a function, so the request is built inside the test, where an error can be reported.
// trama goes without CRC. resto is what is left to read after the first three bytes of the answer:
// for a read those are unit, function and byte count, leaving the data plus 2 of CRC; a write is
// echoed in 8 bytes, which leaves 5.
struct CasoPeticion
{
    const char* nombre;
    std::function<Resultado<PeticionModbus, QString>()> hacer;
    QByteArray trama;
    int resto;
};

class TramasPeticion : public ::testing::TestWithParam<CasoPeticion>
{
};

TEST_P(TramasPeticion, TramaYLongitudDeLaRespuesta)
{
    const auto p = GetParam().hacer();
    ASSERT_TRUE(p.ok()) << p.error().toStdString();
    EXPECT_EQ(p->trama().toHex(), Modbus::conCrc(GetParam().trama).toHex());
    EXPECT_EQ(p->restoRespuesta(), GetParam().resto);
}

ElementoModbus elemento(TipoElementoModbus tipo, int direccion)
{
    return ElementoModbus{QString(), tipo, quint16(direccion), std::nullopt};
}

// Goes from the highest address down, so the cases also require leerGrupo to find the lowest one
// itself: for 0 and 10 the list runs from 9 to 0, yet the frame starts at 0.
std::vector<ElementoModbus> grupo(TipoElementoModbus tipo, int desde, int cuantos)
{
    std::vector<ElementoModbus> v;
    for (int i = cuantos - 1; i >= 0; --i)
        v.push_back(elemento(tipo, desde + i));
    return v;
}

using T = TipoElementoModbus;

// Bits come packed eight to a byte: 10 take 2 bytes and 2000 take 250, the same as 125 registers
// of two bytes. Writing a coil sends ff00 for 1 and 0000 for 0. The broadcast to unit 0 also
// expects 5, although no device answers it.
INSTANTIATE_TEST_SUITE_P(
    Funciones, TramasPeticion,
    ::testing::Values(
        CasoPeticion{"BobinaSola", [] { return PeticionModbus::leer(1, elemento(T::bobina, 19)); },
                     hex("010100130001"), 1 + 2},
        CasoPeticion{"DiezBobinas", [] { return PeticionModbus::leerGrupo(1, grupo(T::bobina, 0, 10)); },
                     hex("01010000000a"), 2 + 2},
        CasoPeticion{"DosMilBits",
                     [] { return PeticionModbus::leerGrupo(7, grupo(T::entradaDiscreta, 0, 2000)); },
                     hex("0702000007d0"), 250 + 2},
        CasoPeticion{"RegistroSolo",
                     [] { return PeticionModbus::leer(17, elemento(T::registroMantenimiento, 107)); },
                     hex("1103006b0001"), 2 + 2},
        CasoPeticion{"CientoVeinticincoRegistros",
                     [] { return PeticionModbus::leerGrupo(2, grupo(T::registroEntrada, 100, 125)); },
                     hex("02040064007d"), 250 + 2},
        CasoPeticion{"BobinaEncendida",
                     [] { return PeticionModbus::escribir(1, elemento(T::bobina, 172), 1); },
                     hex("010500acff00"), 5},
        CasoPeticion{"BobinaApagada", [] { return PeticionModbus::escribir(1, elemento(T::bobina, 172), 0); },
                     hex("010500ac0000"), 5},
        CasoPeticion{"Registro",
                     [] { return PeticionModbus::escribir(1, elemento(T::registroMantenimiento, 1), 3); },
                     hex("010600010003"), 5},
        CasoPeticion{
            "DifusionDeRegistro",
            [] { return PeticionModbus::escribir(0, elemento(T::registroMantenimiento, 4), 0xBEEF); },
            hex("00060004beef"), 5}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(GruposModbus, LosQueNoSeHacen)
{
    auto mezclado = grupo(T::registroMantenimiento, 0, 3);
    mezclado.push_back(elemento(T::registroEntrada, 3));
    EXPECT_FALSE(PeticionModbus::leerGrupo(1, mezclado).ok());
    // One more than the largest groups accepted above, 125 registers and 2000 bits.
    EXPECT_FALSE(PeticionModbus::leerGrupo(1, grupo(T::registroMantenimiento, 0, 126)).ok());
    EXPECT_FALSE(PeticionModbus::leerGrupo(1, grupo(T::bobina, 0, 2001)).ok());
    // What counts is the span, not the number of elements: 0 and 125 cover 126 registers and are
    // refused; 0 and 124 cover 125 and fit, gap included.
    EXPECT_FALSE(PeticionModbus::leerGrupo(
                     1, {elemento(T::registroMantenimiento, 0), elemento(T::registroMantenimiento, 125)})
                     .ok());
    EXPECT_TRUE(PeticionModbus::leerGrupo(
                    1, {elemento(T::registroMantenimiento, 0), elemento(T::registroMantenimiento, 124)})
                    .ok());
    EXPECT_FALSE(PeticionModbus::leerGrupo(1, {}).ok());
    // Las entradas no se escriben; a la difusión no contesta nadie, así que no se lee.
    EXPECT_FALSE(PeticionModbus::escribir(1, elemento(T::registroEntrada, 0), 1).ok());
    EXPECT_FALSE(PeticionModbus::escribir(1, elemento(T::entradaDiscreta, 0), 1).ok());
    EXPECT_FALSE(PeticionModbus::leer(0, elemento(T::registroMantenimiento, 0)).ok());
    // The number 9 is taken as a holding register instead of giving an error.
    EXPECT_EQ(Modbus::tipoElemento(9), T::registroMantenimiento);
}

// After the unit come function 2b, MEI type 0e, code 01 for the basic objects and 00 for the first
// object: five bytes, seven with the CRC.
TEST(IdentificacionModbus, LaPeticionEsLaBasicaDesdeElObjetoCero)
{
    EXPECT_EQ(Modbus::_tramaLeerIdentificacion(5).toHex(), Modbus::conCrc(hex("052b0e0100")).toHex());
    EXPECT_EQ(Modbus::_tramaLeerIdentificacion(5).size(), 7);
}

// Cabecera de una respuesta de la unidad 1 con `n` objetos.
QByteArray cabecera(int n)
{
    // Seven fixed bytes plus the count make 8. The count is whatever the caller says, which lets a
    // case announce three objects and bring two.
    QByteArray t = hex("012b0e01010000");
    t.append(static_cast<char>(n));
    return t;
}

// Writes the true length in one byte, so valor must not exceed 255 bytes. Cases with a false or
// missing length add those bytes by hand with hex.
QByteArray objeto(int id, const QByteArray& valor)
{
    QByteArray o;
    o.append(static_cast<char>(id));
    o.append(static_cast<char>(valor.size()));
    return o + valor;
}

// Two outcomes must not be mixed up: nullopt means the answer is rejected as a whole, while an
// info without fields means it is accepted but brings nothing that is kept.
struct CasoIdentificacion
{
    const char* nombre;
    QByteArray respuesta;
    std::optional<ModbusDeviceIdInfo> esperada;
};

class LecturaIdentificacion : public ::testing::TestWithParam<CasoIdentificacion>
{
};

TEST_P(LecturaIdentificacion, SoloLoQueCabeEntero)
{
    EXPECT_EQ(Modbus::analizarIdentificacion(1, GetParam().respuesta), GetParam().esperada);
}

// A field left at nullopt was not in the answer, whereas QString() is a field that came with
// length 0.
ModbusDeviceIdInfo ident(std::optional<QString> fabricante, std::optional<QString> codigo = std::nullopt,
                         std::optional<QString> revision = std::nullopt)
{
    ModbusDeviceIdInfo i;
    i.vendorName = std::move(fabricante);
    i.productCode = std::move(codigo);
    i.majorMinorRevision = std::move(revision);
    return i;
}

// Objects before the first one that does not fit are kept: 0140 announces 64 bytes with 2 left, so
// Velmora alone survives. If not even the first object is whole, as in NueveBytes, the result is
// nullopt. A repeated id keeps its last value, and ids 3, 7 and 0x80 are passed over. Text is read
// as Latin-1, so byte e1 is á. Another unit, a function with the high bit set, another MEI type or
// a wrong CRC rejects the whole answer.
INSTANTIATE_TEST_SUITE_P(
    Respuestas, LecturaIdentificacion,
    ::testing::Values(
        CasoIdentificacion{
            "Completa",
            Modbus::conCrc(cabecera(6) + objeto(0, "Velmora") + objeto(1, "VX-10") + objeto(2, "1.4") +
                           objeto(4, "Termostato") + objeto(5, "T200") + objeto(6, "Sala")),
            ModbusDeviceIdInfo{u"Velmora"_s, u"VX-10"_s, u"1.4"_s, u"Termostato"_s, u"T200"_s, u"Sala"_s}},
        // 8 de cabecera, un objeto de 0 bytes y el CRC: 10 bytes.
        CasoIdentificacion{"DiezBytes", Modbus::conCrc(cabecera(1) + objeto(0, "")), ident(QString())},
        CasoIdentificacion{"NueveBytes", Modbus::conCrc(cabecera(1) + hex("00")), std::nullopt},
        CasoIdentificacion{"DiceTresYTraeDos",
                           Modbus::conCrc(cabecera(3) + objeto(0, "Velmora") + objeto(1, "VX")),
                           ident(u"Velmora"_s, u"VX"_s)},
        CasoIdentificacion{"LongitudQueMiente",
                           Modbus::conCrc(cabecera(2) + objeto(0, "Velmora") + hex("0140") + "VX"),
                           ident(u"Velmora"_s)},
        CasoIdentificacion{"IdSinLongitud", Modbus::conCrc(cabecera(2) + objeto(0, "A") + hex("01")),
                           ident(u"A"_s)},
        CasoIdentificacion{"CuentaCero", Modbus::conCrc(cabecera(0) + objeto(0, "Velmora")), std::nullopt},
        CasoIdentificacion{"SoloLaWeb", Modbus::conCrc(cabecera(1) + objeto(3, "https://velmora.test")),
                           ModbusDeviceIdInfo{}},
        CasoIdentificacion{"ObjetosDeMasYRepetidos",
                           Modbus::conCrc(cabecera(4) + objeto(0, "Uno") + objeto(0x80, "privado") +
                                          objeto(0, "Dos") + objeto(7, "siete")),
                           ident(u"Dos"_s)},
        CasoIdentificacion{"Latin1", Modbus::conCrc(cabecera(1) + objeto(0, "C\xe1mara")),
                           ident(u"Cámara"_s)},
        CasoIdentificacion{"DeOtraUnidad", Modbus::conCrc(hex("022b0e0101000001") + objeto(0, "Velmora")),
                           std::nullopt},
        CasoIdentificacion{"Excepcion", Modbus::conCrc(hex("01ab01")), std::nullopt},
        CasoIdentificacion{"ExcepcionLarga", Modbus::conCrc(hex("01ab0e0101000001") + objeto(0, "Velmora")),
                           std::nullopt},
        CasoIdentificacion{"OtroMei", Modbus::conCrc(hex("012b0d0101000001") + objeto(0, "Velmora")),
                           std::nullopt},
        CasoIdentificacion{"CrcMal", cabecera(1) + objeto(0, "Velmora") + hex("0000"), std::nullopt}),
    [](const auto& info) { return std::string(info.param.nombre); });

} // namespace TramaModbusTestInterno
