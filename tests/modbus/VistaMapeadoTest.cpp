// Lo que dibuja una ventana de mapeado, sin bus: los textos de la fila de registro (máscara, multiplicador,
// entero tecleado, valor interpretado), las líneas guardadas que un mensaje en vivo cambia en su sitio y que
// deben quedar igual que rehechas, y una fila de registro de verdad (offscreen) con sus escrituras en el
// reloj falso.

#include "RelojFalso.h"

#include "Main/Navegacion/Pestanas/ModbusScanner/FilaRegistro.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/FilasRegistrosMapeado.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace std::chrono;

namespace T = FilaRegistroTexto;

TEST(TextosFilaRegistro, MascarasMultiplicadoresYEnterosTecleados)
{
    // Each case goes both ways: mascara is what the text is read as, and deVuelta is how that mask
    // is written again. The way back gives one form, uppercase hex without padding, so " 0X0F "
    // becomes 15 and then 0xF, and decimal 255 becomes 0xFF.
    struct Mascara
    {
        QString texto;
        std::optional<int> mascara;
        QString deVuelta;
    };
    // A mask of 0 is read as no mask, the same as an empty text, a bare 0x or letters that are not
    // a number. No mask is written as an empty text.
    for (const Mascara& c : std::vector<Mascara>{{u"0xff"_s, 255, u"0xFF"_s},
                                                 {u"255"_s, 255, u"0xFF"_s},
                                                 {u" 0X0F "_s, 15, u"0xF"_s},
                                                 {u"0"_s, std::nullopt, u""_s},
                                                 {u""_s, std::nullopt, u""_s},
                                                 {u"0x"_s, std::nullopt, u""_s},
                                                 {u"zz"_s, std::nullopt, u""_s}}) {
        EXPECT_EQ(T::mascaraDeTexto(c.texto), c.mascara) << c.texto.toStdString();
        EXPECT_EQ(T::mascaraATexto(T::mascaraDeTexto(c.texto)), c.deVuelta) << c.texto.toStdString();
    }
    // Comma and point both work as the decimal mark. Text that is empty or not a number gives 1.0,
    // which leaves the value as it is, rather than 0, which would wipe it out.
    EXPECT_DOUBLE_EQ(T::multiplicadorDeTexto(u"0,5"_s), 0.5);
    EXPECT_DOUBLE_EQ(T::multiplicadorDeTexto(u" 0.1 "_s), 0.1);
    EXPECT_DOUBLE_EQ(T::multiplicadorDeTexto(u"abc"_s), 1.0);
    EXPECT_DOUBLE_EQ(T::multiplicadorDeTexto(u""_s), 1.0);
    EXPECT_EQ(T::enteroTecleado(u"0x1F"_s), 31);
    // Reading and range are separate steps: -12 is read without complaint, and it is
    // cabeEnRegistro that turns down what lies outside 0 to 65535.
    EXPECT_EQ(T::enteroTecleado(u" -12 "_s), -12);
    EXPECT_EQ(T::enteroTecleado(u"abc"_s), std::nullopt);
    EXPECT_FALSE(T::cabeEnRegistro(70000));
    EXPECT_FALSE(T::cabeEnRegistro(-1));
    EXPECT_TRUE(T::cabeEnRegistro(65535));
    EXPECT_EQ(T::nombreCortoCategoria(u"OTROS"_s), u"OTROS"_s);
    EXPECT_EQ(T::colorCategoria(u"OTROS"_s), 0xFF757575u);
    EXPECT_EQ(T::nombreCortoCategoria(u"ANALOG_INPUT"_s), u"ANALÓGICA"_s);
}

TEST(TextosFilaRegistro, ElValorSegunSuInterpretacion)
{
    // With sign, 65535 is -1 in 16 bits, and -1 by 0.1 gives the -0.1 bar expected below.
    Interpretacion conSigno;
    conSigno.conSigno = true;
    conSigno.multiplicador = 0.1;
    conSigno.unidad = u"bar"_s;
    Interpretacion doble;
    doble.bits = 32;
    LibraryPoint marcha;
    marcha.opciones = {{u"Paro"_s, qint64{0}}, {u"Marcha"_s, qint64{1}}};
    // The address is fixed at 100, so a 32-bit reading needs the word at 101. When sig is left
    // empty that word has not arrived, and the text names #101 instead of showing half a value.
    const auto t = [](ValorModbus v, std::optional<Interpretacion> i, std::optional<int> sig = {},
                      std::optional<EstadoComparacion> c = {}, const LibraryPoint* p = nullptr,
                      bool reg = true) {
        const auto r = T::textoValor(v, reg, 100, i, sig, c, p);
        return r.unidad.isEmpty() ? r.texto : r.texto + u" "_s + r.unidad;
    };
    EXPECT_EQ(t(65535, conSigno), u"-0.1 bar"_s);
    EXPECT_EQ(t(7, doble), u"esperando #101…"_s);
    EXPECT_EQ(t(ValorModbus{}, {}), u"— sin dato —"_s);
    EXPECT_EQ(t(ValorModbus{}, {}, {}, EstadoComparacion::faltaEnActual), u"no encontrado en este escaneo"_s);
    // The coil's true is matched to the option whose value is 1. Without a point to name it, the
    // text falls back to ON (1).
    EXPECT_EQ(t(true, {}, {}, {}, &marcha, false), u"Marcha"_s);
    EXPECT_EQ(t(true, {}, {}, {}, nullptr, false), u"ON (1)"_s);
    // With reg false the interpretation is ignored: 5 stays 5, without becoming 0.5 and without
    // its unit.
    EXPECT_EQ(t(5, conSigno, {}, {}, nullptr, false), u"5"_s);
}

namespace {

// Owns the data that EntradaFilas only points to. The struct must outlive what entrada() returns,
// and an optional left empty reaches it as a null pointer.
struct EstadoLineas
{
    std::map<DireccionModbus, ValorModbus> valores;
    std::set<int> noSoportados;
    std::map<DireccionModbus, Interpretacion> interpretaciones;
    std::optional<std::map<DireccionModbus, QString>> comparacion;
    std::optional<ModbusLibrary> libreria;
    int desplazamiento = 0;

    EntradaFilas entrada() const
    {
        EntradaFilas e;
        e.valores = &valores;
        e.tiposSeleccionados = {1, 2, 3, 4};
        e.tiposNoSoportados = &noSoportados;
        e.interpretaciones = &interpretaciones;
        e.comparacion = comparacion ? &*comparacion : nullptr;
        e.libreria = libreria ? &*libreria : nullptr;
        e.desplazamiento = desplazamiento;
        return e;
    }
};

// Writes each line as kind:type:address=value/comparison, with a dash when there is no comparison
// and a p when the line has a library point. Two lists can then be compared as text, and a failure
// shows which line differs. In the text expected below, 1:3:2=10/0 is register 2 of type 3 with
// value 10, equal to the book.
std::string volcar(const std::vector<FilaResultado>& filas)
{
    std::string s;
    for (const FilaResultado& f : filas) {
        s += std::to_string(int(f.tipoFila)) + ":" + std::to_string(f.tipo) + ":" +
             std::to_string(f.direccion) + "=" + Modbus::textoValorCrudo(f.valor).toStdString() + "/" +
             (f.comparacion ? std::to_string(int(*f.comparacion)) : "-") + (f.punto ? "p" : "") + " ";
    }
    return s;
}

} // namespace

// Un mensaje en vivo cambia las líneas guardadas en su sitio: deben quedar como si se rehicieran del todo,
// también con una segunda palabra oculta que el libro comparado tiene y con una librería con desplazamiento.
TEST(LineasGuardadas, UnMensajeEnVivoDejaLasLineasComoRehechas)
{
    EstadoLineas s;
    s.valores = {{{1, 0}, true}, {{3, 2}, 10}, {{3, 3}, 20}, {{3, 100}, 1}, {{3, 101}, 2}};
    Interpretacion doble;
    doble.bits = 32;
    s.interpretaciones[{3, 100}] = doble;
    s.comparacion = std::map<DireccionModbus, QString>{
        {{1, 0}, u"ON (1)"_s}, {{3, 1}, u"5"_s}, {{3, 2}, u"10"_s}, {{3, 101}, u"2"_s}};
    ListaLineasMapeado lista;
    EXPECT_TRUE(lista.actualizar(s.entrada(), 1, {}));
    // 1 solo en el libro; 101, la segunda palabra oculta, la lista como que falta (con su valor); 3 solo en
    // la lectura.
    EXPECT_EQ(volcar(lista.lineas()), volcar(Modbus::construirFilas(s.entrada())));
    // A literal as well as the comparison with construirFilas, so that a mistake shared by both
    // paths does not go unnoticed. Types 2 and 4 are selected but have no lines, so they get no
    // heading either.
    const std::string esperado =
        "0:1:0=/- 1:1:0=ON (1)/0 0:3:0=/- 1:3:1=/3 1:3:2=10/0 1:3:3=20/2 1:3:100=1/2 "
        "1:3:101=2/3 ";
    EXPECT_EQ(volcar(lista.lineas()), esperado);

    // The map is changed before calling actualizar, which gets only the touched addresses and
    // reads the values through the pointers. The coil and register 2 stop matching the book, and
    // 101 is the hidden second word of 100. The three addresses already existed, so no line has to
    // appear or go, and the call returns false.
    s.valores[{1, 0}] = false;
    s.valores[{3, 2}] = 11;
    s.valores[{3, 101}] = 9;
    EXPECT_FALSE(lista.actualizar(s.entrada(), 1, {{1, 0}, {3, 2}, {3, 101}}));
    EXPECT_EQ(volcar(lista.lineas()), volcar(Modbus::construirFilas(s.entrada())));

    ModbusLibrary lib;
    LibraryPoint p0;
    p0.registro = 0;
    p0.tipoLectura = 3;
    LibraryPoint p0b = p0;
    p0b.nombre = u"bits"_s;
    LibraryPoint p5;
    p5.registro = 5;
    p5.tipoLectura = 3;
    lib.puntos = {p5, p0, p0b};
    EstadoLineas l;
    l.libreria = lib;
    // The offset is added to the point's register: 0 becomes address 1 and 5 becomes address 6.
    // Address 1 is present with an empty value, which is enough for its lines to be listed.
    l.desplazamiento = 1;
    l.valores = {{{3, 1}, ValorModbus{}}};
    ListaLineasMapeado listaLib;
    listaLib.actualizar(l.entrada(), 7, {});
    // El punto 5 (dirección 6) no contestó: no sale; su encabezado sí. Los dos puntos de la 1, dos líneas.
    EXPECT_EQ(volcar(listaLib.lineas()), "0:3:0=/- 1:3:1=/-p 1:3:1=/-p ");
    // Two points share address 1, so one message has to change both lines, not just the first one
    // found.
    l.valores[{3, 1}] = 42;
    listaLib.actualizar(l.entrada(), 7, {{3, 1}});
    EXPECT_EQ(volcar(listaLib.lineas()), volcar(Modbus::construirFilas(l.entrada())));
}

class FilaRegistroOffscreen : public ::testing::Test
{
protected:
    // As a fixture member, the clock exists before the row that each test creates in its body and
    // is destroyed after it.
    RelojFalso reloj;
};

TEST_F(FilaRegistroOffscreen, EscriturasTecleadasYDeBobinaConSusMarcas)
{
    FilaRegistro fila;
    fila.resize(520, 40);
    EntradasFilaRegistro e;
    e.tipo = 3;
    e.direccion = 7;
    e.valor = 65535;
    e.escribible = true;
    fila.fijar(e);
    fila.show();
    std::vector<FilaRegistro::ValorEscritura> escritos;
    bool respuesta = true;
    // The coroutine never suspends, so the answer is ready within the call and no event loop has
    // to run. It captures respuesta by reference, which lets the test change the device's answer
    // later without setting the callback again.
    fila.alEscribir = [&](FilaRegistro::ValorEscritura v) -> QCoro::Task<bool> {
        escritos.push_back(v);
        co_return respuesta;
    };
    struct Caso
    {
        QString texto;
        std::optional<qint64> escrito;
        bool error;
    };
    // The accepted text goes last: the refused cases check that nothing has been written yet, and
    // the success mark is looked at after the loop. Text that is not a number leaves the field
    // open without an error, while 70000 is a number that does not fit and does mark it.
    for (const Caso& c :
         std::vector<Caso>{{u"abc"_s, {}, false}, {u"70000"_s, {}, true}, {u"0x1F"_s, 31, false}}) {
        fila.iniciarEdicion();
        ASSERT_TRUE(fila.campoEdicion());
        EXPECT_EQ(fila.campoEdicion()->text(), u"65535"_s);
        // Editing starts with the current value in the field. Without selecting it, the typed keys
        // would be added to 65535 instead of replacing it.
        fila.campoEdicion()->selectAll();
        QTest::keyClicks(fila.campoEdicion(), c.texto);
        QTest::keyClick(fila.campoEdicion(), Qt::Key_Return);
        if (!c.escrito) {
            EXPECT_TRUE(escritos.empty()) << c.texto.toStdString();
            EXPECT_TRUE(fila.editando()) << c.texto.toStdString();
            EXPECT_EQ(fila.campoEnError(), c.error) << c.texto.toStdString();
            fila.cancelarEdicion();
            continue;
        }
        ASSERT_EQ(escritos.size(), 1u);
        EXPECT_EQ(std::get<qint64>(escritos[0]), *c.escrito);
    }
    EXPECT_EQ(fila.estadoEscritura(), FilaRegistro::EstadoEscritura::exito);
    // One millisecond short and then the last one, to pin the mark's duration at exactly 1600 ms.
    reloj.avanzar(milliseconds(1599));
    EXPECT_EQ(fila.estadoEscritura(), FilaRegistro::EstadoEscritura::exito);
    reloj.avanzar(milliseconds(1));
    EXPECT_EQ(fila.estadoEscritura(), FilaRegistro::EstadoEscritura::inactivo);

    // Una bobina encendida se apaga de un toque; si el equipo la rechaza, la marca roja dura lo mismo.
    EntradasFilaRegistro b;
    b.tipo = 1;
    b.direccion = 3;
    b.valor = true;
    b.esRegistro = false;
    b.escribible = true;
    fila.fijar(b);
    respuesta = false;
    // The widget is found by its object name, so renaming valorFila in the row breaks this lookup.
    QWidget* valor = fila.zonaValor()->findChild<QWidget*>(u"valorFila"_s);
    ASSERT_TRUE(valor);
    QTest::mouseClick(valor, Qt::LeftButton);
    // The refused write is recorded too, because the callback stores the value before answering.
    // Index 0 is still the 31 from the loop.
    ASSERT_EQ(escritos.size(), 2u);
    EXPECT_EQ(std::get<bool>(escritos[1]), false);
    EXPECT_EQ(fila.estadoEscritura(), FilaRegistro::EstadoEscritura::error);
    reloj.avanzar(milliseconds(1600));
    EXPECT_EQ(fila.estadoEscritura(), FilaRegistro::EstadoEscritura::inactivo);
}

TEST_F(FilaRegistroOffscreen, LaTiraCambiaLaInterpretacionYElTextoMostrado)
{
    FilaRegistro fila;
    fila.resize(520, 90);
    EntradasFilaRegistro e;
    e.tipo = 3;
    e.direccion = 10;
    e.valor = 0x1234;
    fila.fijar(e);
    std::optional<Interpretacion> guardada;
    fila.alCambiarInterpretacion = [&](const Interpretacion& i) { guardada = i; };
    fila.alternarEditor();
    ASSERT_TRUE(fila.editorAbierto());
    auto campos = fila.tira()->findChildren<QLineEdit*>(u"campoTira"_s);
    ASSERT_EQ(campos.size(), 3);
    // Field 2 is the mask and field 0 the multiplier, in the order findChildren returns them.
    // Return is not pressed: typing alone reports the change. 0x1234 with mask 0xFF leaves 0x34,
    // which is 52.
    QTest::keyClicks(campos[2], u"0xff"_s);
    ASSERT_TRUE(guardada);
    EXPECT_EQ(guardada->mascara, 255);
    EXPECT_EQ(fila.textoMostrado(), u"52"_s);
    campos[0]->clear();
    QTest::keyClicks(campos[0], u"0,5"_s);
    EXPECT_DOUBLE_EQ(guardada->multiplicador, 0.5);
    // The mask stays when the multiplier changes: 52 by 0.5 is 26.
    EXPECT_EQ(fila.textoMostrado(), u"26"_s);
    // The identity joins type, address and mask. The multiplier, 0.5 by now, is not part of it.
    EXPECT_EQ(FilaRegistro::identidad(3, 10, guardada), u"3-10-255"_s);
}
