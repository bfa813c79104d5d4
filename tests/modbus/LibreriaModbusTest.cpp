// La lectura de libros de Excel y la importación de librerías de equipos, sobre libros escritos con
// libxlsxwriter; el historial en su caja.
#include "LibrosPrueba.h"

#include "Main/Navegacion/Pestanas/ModbusScanner/LibreriaModbus.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Cajas/Caja.h"
#include "Plataforma/Xlsx/LibroXlsx.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace LibrosPrueba;
using Json = nlohmann::ordered_json;

namespace {

// Fixed import moment passed to the parser instead of a clock reading, so keys and dates can be
// compared exactly. The 456 ms are there because both the key and the saved date keep
// milliseconds.
const QDateTime ahora(QDate(2026, 3, 4), QTime(10, 20, 30, 456));

// A failed parse is reported with `ADD_FAILURE`, which does not stop the test, and gives back an
// empty library. Tests that index `puntos` therefore assert its size first.
ModbusLibrary importar(const std::vector<Hoja>& hojas, bool enLinea = false)
{
    auto r = Modbus::parsearLibreriaExcel(libro(hojas, enLinea), u"equipo.xlsx"_s, ahora);
    if (!r)
        ADD_FAILURE() << r.error().mensaje.toStdString();
    return r ? r.valor() : ModbusLibrary{};
}

// The order of these names fixes the order of the parameters of `fila`: each value reaches its
// column by position alone, so a change here needs the same change there.
const Fila cabecera{std::string("register"), std::string("read"),   std::string("name"),
                    std::string("write"),    std::string("value"),  std::string("system_category"),
                    std::string("mask"),     std::string("length"), std::string("offset"),
                    std::string("addition")};

// Una fila con las columnas de `cabecera`.
Fila fila(Valor registro, Valor lectura, Valor nombre, Valor escritura = {}, Valor valor = {},
          Valor categoria = {}, Valor mascara = {}, Valor longitud = {}, Valor offset = {},
          Valor adicion = {})
{
    // Arguments left at their default are `std::monostate`, for which `libro` writes no cell at
    // all. An omitted column is thus an absent cell and not an empty text.
    return {registro, lectura, nombre, escritura, valor, categoria, mascara, longitud, offset, adicion};
}

// Turns the literal into a `std::string` before it reaches `Valor`, so the choice of alternative
// does not depend on how a pointer converts to a variant that also holds a `bool`.
std::string s(const char* t)
{
    return t;
}

} // namespace

TEST(LibroXlsx, LeeCadenasCompartidasEnLineaBooleanosYFormulas)
{
    // The same expectations run over both ways of storing strings, so the reader has to give
    // identical results for shared and inline text.
    for (const bool enLinea : {false, true}) {
        SCOPED_TRACE(enLinea ? "cadenas en línea" : "cadenas compartidas");
        // The empty second row writes no cell, so the file has rows 1 and 3 only. That is why
        // `ultimaFila()` is 3 while `fila(2)` is null. The reader counts rows and columns from 1,
        // unlike the vectors here.
        const QByteArray bytes = libro(
            {{"Primera",
              {{s("  texto "), 16.0, 12.5, true}, {}, {false, Formula{"=\"a\"&\"b\"", "ab"}, 0.1, -3.0}}},
             {"Segunda", {{Rico{{"uno ", "dos", " tres"}}}}}},
            enLinea);
        auto r = leerLibroXlsx(bytes);
        ASSERT_TRUE(r) << r.error().mensaje.toStdString();
        const auto& hojas = r.valor().hojas;
        ASSERT_EQ(hojas.size(), 2u);
        EXPECT_EQ(hojas[0].nombre, u"Primera"_s);
        EXPECT_EQ(hojas[1].nombre, u"Segunda"_s);
        const HojaXlsx& h = hojas[0];
        EXPECT_EQ(h.ultimaFila(), 3);
        EXPECT_EQ(h.fila(2), nullptr);
        const FilaXlsx* f1 = h.fila(1);
        ASSERT_NE(f1, nullptr);
        // The spaces around the text survive the reading; trimming headers is left to the library
        // import.
        EXPECT_EQ(f1->celda(1)->comoTexto(), u"  texto "_s);
        EXPECT_FALSE(f1->celda(1)->esNumero());
        EXPECT_TRUE(f1->celda(2)->esNumero());
        // A whole double such as 16.0 comes out without decimals, so a numeric register cell reads
        // "16" and not "16.0".
        EXPECT_EQ(f1->celda(2)->comoTexto(), u"16"_s);
        EXPECT_EQ(f1->celda(3)->comoTexto(), u"12.5"_s);
        EXPECT_EQ(f1->celda(4)->comoTexto(), u"TRUE"_s);
        const FilaXlsx* f3 = h.fila(3);
        ASSERT_NE(f3, nullptr);
        EXPECT_EQ(f3->celda(1)->comoTexto(), u"FALSE"_s);
        // The text of a formula cell is the result stored beside it, "ab", not the formula itself.
        EXPECT_EQ(f3->celda(2)->comoTexto(), u"ab"_s);
        EXPECT_EQ(f3->celda(3)->comoTexto(), u"0.1"_s);
        EXPECT_EQ(f3->celda(4)->comoTexto(), u"-3"_s);
        // Past the last written cell `celda` gives null, so callers have to check before they
        // dereference.
        EXPECT_EQ(f3->celda(5), nullptr);
        // El texto enriquecido: sus trozos unidos.
        EXPECT_EQ(hojas[1].fila(1)->celda(1)->comoTexto(), u"uno dos tres"_s);
    }
}

TEST(LibroXlsx, NumerosEnSuFormaMasCorta)
{
    // The text is the shortest that reads back as the same double. 0.1 + 0.2 needs its 17 digits,
    // since "0.3" is a different double, while 1.0 / 3 is already exact with 16. Negative zero
    // loses its sign, 1e15 is written out in full and 2.5e-7 takes an exponent of two digits.
    const struct
    {
        double numero;
        const char16_t* texto;
    } casos[] = {{16.0, u"16"},
                 {0.0, u"0"},
                 {-0.0, u"0"},
                 {1e15, u"1000000000000000"},
                 {0.1 + 0.2, u"0.30000000000000004"},
                 {1.0 / 3, u"0.3333333333333333"},
                 {2.5e-7, u"2.5e-07"}};
    for (const auto& c : casos)
        EXPECT_EQ(textoNumeroXlsx(c.numero), QString::fromUtf16(c.texto)) << c.numero;
}

TEST(LibroXlsx, RechazaLoQueNoEsUnLibroOPasaDeLosLimites)
{
    // The control case: this book is accepted with the default limits, so its later rejection
    // under `pocas` can only come from the limit of 3 entries.
    const QByteArray bueno = libro({{"Hoja", {{s("register"), s("read")}, {1.0, 3.0}}}});
    ASSERT_TRUE(leerLibroXlsx(bueno));
    // Una bomba: 8 MB de ceros que ocupan unos KB comprimidos.
    const QByteArray ceros(8 << 20, '0');
    // The zeros go in the workbook part, one the reader has to decompress, so the limits are
    // exercised while reading and not just on the listing of entries.
    const QByteArray bomba = zip({{"[Content_Types].xml", "<Types/>"}, {"xl/workbook.xml", ceros}});
    // Each object tightens one limit and leaves the rest at their defaults. The same bomb is run
    // against the limit per entry and against the total, and the two messages ("descomprimida",
    // "descomprimido") tell which one stopped it.
    LimitesXlsx pequenos;
    pequenos.bytesEntrada = 1 << 20;
    LimitesXlsx total;
    total.bytesTotales = 1 << 20;
    LimitesXlsx pocas;
    pocas.entradas = 3;
    // Un libro de una hoja con ese XML.
    const auto conHoja = [](const QByteArray& hoja) {
        return zip(
            {{"xl/workbook.xml",
              "<workbook xmlns:r=\"r\"><sheets><sheet name=\"H\" r:id=\"rId1\"/></sheets></workbook>"},
             {"xl/_rels/workbook.xml.rels", "<Relationships><Relationship Id=\"rId1\" Type=\"x/worksheet\" "
                                            "Target=\"worksheets/sheet1.xml\"/></Relationships>"},
             {"xl/worksheets/sheet1.xml", hoja}});
    };
    // The tags are left open on purpose. With 200 levels the limit of 64 is passed long before the
    // end of the text, so the error is the nesting one and not that of malformed XML.
    QByteArray hondo = "<worksheet><sheetData>";
    for (int i = 0; i < 200; ++i)
        hondo += "<a>";
    const QByteArray profundo = conHoja(hondo);
    // The out-of-range cases sit one step past the limits of Excel: XFD is column 16384, so XFE is
    // 16385, and row 1048577 follows the last valid row, 1048576. `limites` left as `{}` means the
    // defaults.
    const struct
    {
        const char* caso;
        QByteArray bytes;
        LimitesXlsx limites;
        const char16_t* error;
    } casos[] = {
        {"bomba", bomba, pequenos, u"descomprimida pasa de 1 MB"},
        {"bomba en el total", bomba, total, u"descomprimido pasa de 1 MB"},
        {"entradas", bueno, pocas, u"se admiten como mucho 3"},
        {"anidado", profundo, {}, u"se anida más de 64 niveles"},
        {"cortado", bueno.left(bueno.size() / 2), {}, u"ZIP dañado o incompleto"},
        {"vacío", QByteArray(), {}, u"el archivo está vacío"},
        {"texto", QByteArray("register;read\n1;3\n"), {}, u"ZIP dañado o incompleto"},
        {"zip sin libro", zip({{"hola.txt", "hola"}}), {}, u"falta «xl/workbook.xml»"},
        {"columna de más",
         conHoja(
             "<worksheet><sheetData><row r=\"1\"><c r=\"XFE1\"><v>1</v></c></row></sheetData></worksheet>"),
         {},
         u"la celda «XFE1» fuera de los límites de Excel"},
        {"fila de más",
         conHoja("<worksheet><sheetData><row r=\"1048577\"/></sheetData></worksheet>"),
         {},
         u"una fila fuera de los límites de Excel"},
        {"cadena que no existe",
         conHoja("<worksheet><sheetData><row r=\"1\"><c r=\"A1\" "
                 "t=\"s\"><v>7</v></c></row></sheetData></worksheet>"),
         {},
         u"nombra una cadena compartida que no existe"},
        {"XML roto",
         conHoja("<worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></row>"),
         {},
         u"no es XML válido"},
    };
    for (const auto& c : casos) {
        // Every case must fail with its own reason. Checking only that it fails would let a case
        // pass because of some other error.
        auto r = leerLibroXlsx(c.bytes, c.limites);
        ASSERT_FALSE(r) << c.caso;
        EXPECT_TRUE(r.error().mensaje.contains(QString::fromUtf16(c.error)))
            << c.caso << ": " << r.error().mensaje.toStdString();
    }
}

TEST(LibreriaModbus, CabecerasRecortadasEnMayusculasYHojasSinCabeceraValida)
{
    // Headers match after trimming and ignoring case, but only by their English names. A sheet
    // whose first row lacks them is skipped whole and adds nothing to the count of unrecognised
    // rows. A sheet with "register" and "read" but no "name" is read, and its rows are counted as
    // failures.
    const auto l = importar({
        {"Buena", {{s(" Register "), s("READ"), s(" Name")}, {16.0, 3.0, s("Temperatura")}}},
        {"Española", {{s("registro"), s("lectura"), s("nombre")}, {1.0, 3.0, s("No cuenta")}}},
        // La cabecera en la segunda fila: la hoja se salta y sus filas no cuentan.
        {"Segunda", {{}, {s("register"), s("read"), s("name")}, {2.0, 3.0, s("Tampoco")}}},
        // Sin columna "name": todas sus filas son no reconocidas.
        {"SinNombre", {{s("register"), s("read")}, {5.0, 3.0}, {6.0, 3.0}}},
    });
    // Only the sheet "Buena" gives a point; the assertion also protects the indexing below.
    ASSERT_EQ(l.puntos.size(), 1u);
    EXPECT_EQ(l.puntos[0].registro, 16);
    EXPECT_EQ(l.puntos[0].nombre, u"Temperatura"_s);
    // Without a category column the point falls into "OTROS".
    EXPECT_EQ(l.puntos[0].categoria, u"OTROS"_s);
    // Both come from "SinNombre". The rows of "Española" and "Segunda" are not counted, since
    // their sheets are skipped.
    EXPECT_EQ(l.filasNoReconocidas, 2);
    EXPECT_EQ(l.nombreArchivo, u"equipo.xlsx"_s);
    // The key joins the file name and the import moment in milliseconds, so importing one file at
    // two moments gives two keys.
    EXPECT_EQ(l.clave, u"equipo.xlsx_"_s + QString::number(ahora.toMSecsSinceEpoch()));
    EXPECT_EQ(l.fechaImportacion, ahora);
}

TEST(LibreriaModbus, RegistrosFilasNoReconocidasYTiposDeTabla)
{
    // Registers may be hexadecimal text ("0x10" is 16) or decimals, which are truncated: 12.7
    // gives 12, not 13. The three rows with code 5 share register and code, yet each counts as a
    // lost row, because the count goes by rows and not by groups.
    const auto l = importar({{"Hoja",
                              {cabecera,
                               fila(s("0x10"), 3.0, s("Hex")),
                               fila(12.7, 4.0, s("Truncado")),
                               fila(s("doce"), 3.0, s("Sin número")),
                               fila(20.0, 3.0, {}),
                               {},
                               fila(30.0, 5.0, s("Cinco a")),
                               fila(30.0, 5.0, s("Cinco b")),
                               fila(30.0, 5.0, s("Cinco c")),
                               fila(41.0, 2.0, s("Bobina"), 1.0),
                               fila(42.0, 2.0, s("Entrada")),
                               fila(43.0, 4.0, s("Entrada escrita"), 1.0),
                               fila(44.0, 1.0, s("Bobina pura"), 5.0),
                               fila(45.0, 3.0, s("Solo lectura"), 0.0)}}});
    // La fila sin número, la sin nombre, la vacía y las tres del código 5.
    EXPECT_EQ(l.filasNoReconocidas, 6);
    // Tuples allow a single comparison that covers values, order and number of points, and prints
    // them together when it fails.
    std::vector<std::tuple<int, QString, int, std::optional<int>>> vistos;
    for (const auto& p : l.puntos)
        vistos.emplace_back(p.registro, p.nombre, p.tipoLectura, p.tipoEscritura);
    // Points come out by register, so "Truncado" (12) precedes "Hex" (16) although its row comes
    // later. The write column works as a flag: 5 still gives write type 1 for a coil, and 0 gives
    // none. Read code 2 with the flag set becomes a coil, 1 and 1; without it, it stays 2. Codes 3
    // and 4 keep their read type, and a 4 with the flag set writes with type 3.
    const std::vector<std::tuple<int, QString, int, std::optional<int>>> esperados{
        {12, u"Truncado"_s, 4, std::nullopt},
        {16, u"Hex"_s, 3, std::nullopt},
        {41, u"Bobina"_s, 1, 1},
        {42, u"Entrada"_s, 2, std::nullopt},
        {43, u"Entrada escrita"_s, 4, 3},
        {44, u"Bobina pura"_s, 1, 1},
        {45, u"Solo lectura"_s, 3, std::nullopt}};
    EXPECT_EQ(vistos, esperados);
}

TEST(LibreriaModbus, AgrupaOpcionesMascarasYCategorias)
{
    // Eleven rows become seven points: rows join when register, category and mask agree. Register
    // 7 splits in two by category. Register 40 splits in three by mask: none, 1 from the text
    // "0x01", and 2 from a number. A mask of "0" counts as no mask, so its row joins "Sin
    // máscara".
    const auto l = importar(
        {{"Hoja",
          {cabecera, fila(100.0, 3.0, s("Parado"), 1.0, 0.0), fila(100.0, 3.0, s("Frío"), 1.0, 1.0),
           fila(100.0, 3.0, s("Calor"), 1.0, 2.0), fila(200.0, 3.0, s("Uno"), 1.0, 1.0),
           fila(200.0, 3.0, s("Otro uno"), 1.0, 1.0), fila(40.0, 3.0, s("Sin máscara"), 1.0),
           fila(40.0, 3.0, s("Bit 0"), 1.0, {}, {}, s("0x01")), fila(40.0, 3.0, s("Bit 1"), {}, {}, {}, 2.0),
           fila(40.0, 3.0, s("Cero es sin máscara"), 1.0, 5.0, {}, s("0")),
           fila(7.0, 3.0, s("Sonda"), {}, {}, s("SONDAS")),
           fila(7.0, 3.0, s("Alarma"), {}, {}, s("ALARMAS"))}}});
    EXPECT_EQ(l.filasNoReconocidas, 0);
    ASSERT_EQ(l.puntos.size(), 7u);
    // Por registro, y dentro de uno, en el orden de su primera fila.
    const LibraryPoint& sonda = l.puntos[0];
    const LibraryPoint& alarma = l.puntos[1];
    EXPECT_EQ(sonda.categoria, u"SONDAS"_s);
    EXPECT_EQ(alarma.categoria, u"ALARMAS"_s);
    const LibraryPoint& sinMascara = l.puntos[2];
    // The last row of a group gives the point its name, here and in "Calor" and "Otro uno" below.
    EXPECT_EQ(sinMascara.nombre, u"Cero es sin máscara"_s);
    EXPECT_EQ(sinMascara.mascara, std::nullopt);
    EXPECT_EQ(sinMascara.tipoEscritura, 3);
    ASSERT_TRUE(sinMascara.opciones);
    // The group has one row without a value and one with 5, and both count as options.
    EXPECT_EQ(sinMascara.opciones->size(), 2u);
    EXPECT_EQ(l.puntos[3].mascara, 1);
    EXPECT_EQ(l.puntos[3].tipoEscritura, std::nullopt); // con máscara nunca se escribe
    EXPECT_EQ(l.puntos[4].mascara, 2);
    const LibraryPoint& modo = l.puntos[5];
    EXPECT_EQ(modo.registro, 100);
    EXPECT_EQ(modo.nombre, u"Calor"_s);
    EXPECT_EQ(modo.tipoEscritura, 3);
    ASSERT_TRUE(modo.opciones);
    // Options follow the order of the rows. Whole values are kept as `qint64`, although the cells
    // hold doubles, and the comparison depends on that type.
    const std::vector<LibraryCommandOption> opciones{
        {u"Parado"_s, qint64{0}}, {u"Frío"_s, qint64{1}}, {u"Calor"_s, qint64{2}}};
    EXPECT_EQ(*modo.opciones, opciones);
    // Dos filas del mismo valor: un punto sin opciones, y ninguna fila perdida.
    EXPECT_EQ(l.puntos[6].nombre, u"Otro uno"_s);
    EXPECT_EQ(l.puntos[6].opciones, std::nullopt);
}

TEST(LibreriaModbus, LongitudesYEscalas)
{
    const struct
    {
        // The prefix gives the sign and the number the width, in either case: "S32" is 32 bits
        // with sign. An empty cell, "1bit" and "16bit" all end as 16 bits without sign.
        Valor longitud;
        int bits;
        bool conSigno;
    } casos[] = {{{}, 16, false},      {s("S32"), 32, true},  {s("1bit"), 16, false},
                 {s("s16"), 16, true}, {s("u32"), 32, false}, {s("16bit"), 16, false}};
    std::vector<Fila> filas{cabecera};
    // Each case gets its own register, 1 to 6, and the scale row takes 50. As points are ordered
    // by register, `puntos[i]` matches `casos[i]` and the scale is the last one; a repeated
    // register would merge cases.
    int r = 1;
    for (const auto& c : casos)
        filas.push_back(fila(double(r++), 3.0, s("p"), {}, {}, {}, {}, c.longitud));
    // The column "offset" ends up in `multiplicador`, and "addition" in `adicionSinAplicar`. The
    // name of the first column does not suggest this.
    filas.push_back(fila(50.0, 3.0, s("Escala"), {}, {}, {}, {}, {}, 0.1, -40.0));
    const auto l = importar({{"Hoja", filas}});
    ASSERT_EQ(l.puntos.size(), std::size(casos) + 1);
    for (size_t i = 0; i < std::size(casos); ++i) {
        EXPECT_EQ(l.puntos[i].bits, casos[i].bits) << i;
        EXPECT_EQ(l.puntos[i].conSigno, casos[i].conSigno) << i;
        // With no scale cells the factor is 1, so the raw value is left as it is, and the addition
        // stays unset instead of being 0.
        EXPECT_EQ(l.puntos[i].multiplicador, 1.0) << i;
        EXPECT_EQ(l.puntos[i].adicionSinAplicar, std::nullopt) << i;
    }
    const LibraryPoint& escala = l.puntos.back();
    EXPECT_DOUBLE_EQ(escala.multiplicador, 0.1);
    EXPECT_EQ(escala.adicionSinAplicar, -40.0);
    // La suma se aplica tras multiplicar: 250 × 0.1 − 40 = −15.
    const Interpretacion i = Modbus::interpretacionDe(escala);
    EXPECT_DOUBLE_EQ(*Modbus::_valorInterpretado(i, 250, std::nullopt), -15.0);
}

TEST(LibreriaModbus, UnLibroIlegibleFallaConElErrorDelLector)
{
    // The parser hands on the failure of the reader, whose message names the ZIP, rather than
    // returning an empty library.
    auto r = Modbus::parsearLibreriaExcel(QByteArray("no es un zip"), u"x.xlsx"_s, ahora);
    ASSERT_FALSE(r);
    EXPECT_TRUE(r.error().mensaje.contains(u"ZIP"_s));
}

TEST(LibreriaModbus, NombreDelArchivoConCualquierSeparador)
{
    // The name is cut at either separator whatever the platform running the test, so a Windows
    // path gives its last part on Linux too. A bare name comes back unchanged.
    EXPECT_EQ(Modbus::nombreArchivoDeRuta(u"/home/ana/librerías/Equipo A.xlsx"_s), u"Equipo A.xlsx"_s);
    EXPECT_EQ(Modbus::nombreArchivoDeRuta(u"C:\\Users\\ana\\Equipo.xlsx"_s), u"Equipo.xlsx"_s);
    EXPECT_EQ(Modbus::nombreArchivoDeRuta(u"Equipo.xlsx"_s), u"Equipo.xlsx"_s);
}

TEST(LibreriaModbus, PuntosFueraDelBusConElDesplazamiento)
{
    ModbusLibrary l;
    // Both ends of the range 0 to 65535, plus one register near the start.
    for (int r : {0, 10, 65535})
        l.puntos.push_back(LibraryPoint{.registro = r});
    EXPECT_EQ(Modbus::puntosEnBus(l, 0).fuera, 0);
    // With -5, register 0 falls to -5 and leaves the range, while 10 becomes 5. With 1, only 65535
    // leaves, as 65536. With -11, both 0 and 10 turn negative and just 65535 remains, as 65524.
    EXPECT_EQ(Modbus::puntosEnBus(l, -5).fuera, 1);
    EXPECT_EQ(Modbus::puntosEnBus(l, 1).fuera, 1);
    EXPECT_EQ(Modbus::puntosEnBus(l, -11).puntos.size(), 1u);
}

// Gives each test a history of its own in a temporary folder. The box store is a single instance
// for the whole process, so anything left open would carry over from one test to the next.
class HistorialLibrerias : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Boxes opened under the previous folder are closed before the store is pointed at the new
        // one.
        AlmacenCajas::instancia().cerrarTodas();
        AlmacenCajas::instancia().setCarpeta(_carpeta.path());
    }
    // Runs before `_carpeta` is destroyed, so the boxes are closed while their folder still
    // exists.
    void TearDown() override { AlmacenCajas::instancia().cerrarTodas(); }
    QTemporaryDir _carpeta;
};

TEST_F(HistorialLibrerias, GuardaLeeBorraYSaltaLoIlegible)
{
    // The two rows form one point with options 0 and 1.5, so a whole number and a decimal both
    // make the trip through the box.
    const QByteArray bytes =
        libro({{"Hoja",
                {cabecera, fila(1.0, 3.0, s("Uno"), 1.0, 0.0, {}, {}, s("s32"), 0.5, 2.0),
                 fila(1.0, 3.0, s("Dos"), 1.0, 1.5)}}});
    const auto vieja = Modbus::parsearLibreriaExcel(bytes, u"a.xlsx"_s, ahora).valor();
    const auto nueva = Modbus::parsearLibreriaExcel(bytes, u"a.xlsx"_s, ahora.addSecs(60)).valor();
    ASSERT_NE(vieja.clave, nueva.clave); // el mismo archivo dos veces: dos entradas
    ASSERT_TRUE(Modbus::guardarLibreriaEnHistorial(vieja));
    ASSERT_TRUE(Modbus::guardarLibreriaEnHistorial(nueva));
    Caja* caja = AlmacenCajas::instancia().abrir(Modbus::cajaLibrerias).valor();
    // Una con "puntos" de texto, y un valor que no es un mapa.
    Json mala = vieja.toJson();
    mala["puntos"] = "texto";
    ASSERT_TRUE(caja->poner(u"mala"_s, mala));
    ASSERT_TRUE(caja->poner(u"suelta"_s, Json(3)));

    auto historial = Modbus::cargarHistorialLibrerias();
    ASSERT_TRUE(historial);
    // The box holds four entries and two are readable. The bad ones are skipped without making the
    // whole load fail.
    ASSERT_EQ(historial.valor().size(), 2u);
    // The most recent import comes first, although it was saved second. Comparing whole libraries
    // checks the saved form and its reading together.
    EXPECT_EQ(historial.valor()[0], nueva);
    EXPECT_EQ(historial.valor()[1], vieja);
    const LibraryPoint& p = historial.valor()[0].puntos.at(0);
    ASSERT_TRUE(p.opciones);
    EXPECT_EQ(p.opciones->at(1).valor, NumeroLibreria{1.5});

    ASSERT_TRUE(Modbus::eliminarLibreriaDeHistorial(vieja.clave));
    // Deleting a key that is not there counts as success and leaves the other entry alone.
    ASSERT_TRUE(Modbus::eliminarLibreriaDeHistorial(u"no está"_s));
    ASSERT_EQ(Modbus::cargarHistorialLibrerias().valor().size(), 1u);
}

TEST(LibreriaModbusJson, FormaGuardadaYValoresPorDefecto)
{
    LibraryPoint p;
    p.registro = 3;
    p.nombre = u"T"_s;
    // One bound is an integer 2 and the other a double 2.0. They must be saved as `2` and `2.0`,
    // or the type would be lost on reading back.
    p.minValor = NumeroLibreria{qint64{2}};
    p.maxValor = NumeroLibreria{2.0};
    const Json j = p.toJson();
    // The comparison is on the exact text, so the order of the keys is part of what is checked,
    // and empty optionals have to appear as null instead of being left out.
    EXPECT_EQ(j.dump(),
              R"({"registro":3,"nombre":"T","descripcion":null,"categoria":"","tipoLectura":3,)"
              R"("tipoEscritura":null,"unidad":null,"multiplicador":1.0,"adicionSinAplicar":null,"bits":16,)"
              R"("conSigno":false,"minValor":2,"maxValor":2.0,"mascara":null,"opciones":null})");
    // The date used when the saved library has none. It is far from the other dates in the test,
    // so it cannot be mistaken for one read from the text.
    const QDateTime lectura(QDate(2030, 1, 1), QTime(0, 0));
    const auto sinFecha =
        ModbusLibrary::fromJson(Json::parse(R"({"puntos":[{"multiplicador":2}]})"), lectura);
    ASSERT_TRUE(sinFecha);
    EXPECT_EQ(sinFecha->fechaImportacion, lectura);
    EXPECT_EQ(sinFecha->puntos.at(0).multiplicador, 2.0);
    EXPECT_EQ(sinFecha->puntos.at(0).tipoLectura, 3);
    // Six decimals are accepted and cut to milliseconds: .456789 gives 456.
    const auto conMicro =
        ModbusLibrary::fromJson(Json::parse(R"({"fechaImportacion":"2026-03-04T10:20:30.456789"})"), lectura);
    ASSERT_TRUE(conMicro);
    EXPECT_EQ(conMicro->fechaImportacion, QDateTime(QDate(2026, 3, 4), QTime(10, 20, 30, 456)));
    // A missing field takes its default, as above, but a field of the wrong type rejects the whole
    // library, even when it lies inside a single point.
    EXPECT_FALSE(ModbusLibrary::fromJson(Json::parse(R"({"puntos":"texto"})"), lectura));
    EXPECT_FALSE(ModbusLibrary::fromJson(Json::parse(R"({"puntos":[{"nombre":5}]})"), lectura));
    EXPECT_FALSE(ModbusLibrary::fromJson(Json::parse(R"({"clave":1})"), lectura));
    ModbusLibrary l;
    l.fechaImportacion = ahora;
    EXPECT_EQ(l.toJson()["fechaImportacion"], "2026-03-04T10:20:30.456");
}
