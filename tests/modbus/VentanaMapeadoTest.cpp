// El estado de una ventana de mapeado con trabajadores de verdad sobre el bus simulado dentro del proceso: el
// barrido y la lectura en vivo con su vigilante, la comprobación de una librería, las escrituras (también las
// que hace la lectura en vivo), las interpretaciones en su caja, la gráfica del esclavo y el libro de Excel
// del mapa, escrito con libxlsxwriter y leído de vuelta con el lector propio. La línea corre en su reloj
// falso y los temporizadores de la ventana en el de la prueba.

#include "BusEnProceso.h"
#include "Esperar.h"
#include "LibrosPrueba.h"
#include "RelojFalso.h"

#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/AdaptadoresBus.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/RegistroPuertosBus.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/TrabajadorBus.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/GraficaMapeadoController.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/ListaRegistrosMapeado.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/MapeadoExcel.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/MarcasRegistrosModbus.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/VentanaMapeadoController.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/VentanaMapeadoFlotante.h"

#include "Plataforma/Cajas/AlmacenCajas.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QEnterEvent>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <zip.h>

#include <atomic>

using namespace Qt::StringLiterals;
using namespace std::chrono;

namespace VentanaMapeadoTestInterno {

// The adapter factory that usarBus installs ignores the name it is given, so this path is never
// looked up as a device. It still has to match wherever it is used, because the port registry is
// keyed by it and the error for a port that does not open ends with it.
const QString puertoBus = u"/dev/bus-en-proceso"_s;
// Shared by the windows and the chart controller. The clock steps in the tests are written as this
// value plus a margin, for example timeoutMs + 1500 = 1600 ms for the grace period, so changing it
// moves those deadlines along with it.
constexpr int timeoutMs = 100;

// Builds one bus table as JSON, with consecutive values from address 0 up: tabla(3, 100) gives
// {"0": [100,101,102]}. The address a register answers at is therefore its value minus base, which
// the expectations rely on.
std::string tabla(int cuantos, int base)
{
    std::string lista = "{\"0\": [";
    // The comma goes before each element except the first, so the list never ends in a trailing
    // comma, which JSON rejects.
    for (int a = 0; a < cuantos; ++a)
        lista += (a ? "," : "") + std::to_string(base + a);
    return lista + "]}";
}

// El esclavo 1 con `esclavo` (las tablas del bus) a 115200 baudios.
QByteArray busDe(const std::string& esclavo)
{
    // The fragment is spliced in right after the unit's comma, so it must be one or more complete
    // JSON members without a leading comma. The closing text then ends the slave object, the array
    // and the root.
    return QByteArray::fromStdString(
        R"({"baudios": 115200, "paridad": "ninguna", "esclavos": [{"unidad": 1, )" + esclavo + "}]}");
}

QByteArray trama(std::initializer_list<int> bytes)
{
    // The list takes int so that callers can write byte values above 127 without a narrowing
    // error; the cast keeps the low eight bits.
    QByteArray t;
    for (const int b : bytes)
        t.append(static_cast<char>(b));
    return t;
}

// Una entrada del ZIP de un .xlsx, como texto.
QString entradaZip(const QByteArray& bytes, const char* nombre)
{
    zip_error_t error;
    zip_error_init(&error);
    // With 0 as the free flag libzip neither frees nor copies the buffer, so bytes has to stay
    // alive until the archive is closed. It does, because the whole read happens inside this call.
    zip_source_t* fuente = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t* z = zip_open_from_source(fuente, ZIP_RDONLY, &error);
    QByteArray contenido;
    if (z != nullptr) {
        if (zip_file_t* f = zip_fopen(z, nombre, 0)) {
            char trozo[4096];
            zip_int64_t n = 0;
            // zip_fread returns 0 at the end and a negative number on error, and both end the
            // loop. The text is gathered in 4096-byte pieces, so the entry's size need not be
            // known beforehand.
            while ((n = zip_fread(f, trozo, sizeof trozo)) > 0)
                contenido.append(trozo, qsizetype(n));
            zip_fclose(f);
        }
        zip_close(z);
    } else {
        // Opening successfully hands the source over to the archive, and zip_close releases it.
        // Only when opening fails does it still belong to this function, so freeing it in both
        // branches would release it twice.
        zip_source_free(fuente);
    }
    zip_error_fini(&error);
    // An archive that does not open, or an entry that is not there, ends up as an empty string, so
    // the callers' contains checks fail instead of crashing.
    return QString::fromUtf8(contenido);
}

// El índice de estilo de la celda `ref` en el XML de una hoja, o -1.
int estiloDe(const QString& hojaXml, const QString& ref)
{
    // The quote after the reference keeps A1 from matching A10, and [^>]* keeps the search within
    // the same tag. For <c r="A3" s="5" t="s"> with ref A3 the capture is 5.
    const QRegularExpression re(u"<c r=\""_s + ref + u"\"[^>]* s=\"(\\d+)\""_s);
    const auto m = re.match(hojaXml);
    // A cell that is there but has no style attribute also gives -1, so two absent cells would
    // compare equal. That is why the shading test first requires two styles to differ before
    // comparing others with them.
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Takes the place of a file dialog: a coroutine that already has its answer. The path is passed by
// value so that it lives in the coroutine frame and does not depend on the caller's variable.
QCoro::Task<std::optional<QString>> devolver(std::optional<QString> ruta)
{
    co_return ruta;
}

// Type 3 is the Modbus function that reads holding registers, the table most of these tests fill.
// The generated name, such as "Punto 0", is what the library panel test looks for in its rows.
LibraryPoint punto(int registro, int tipo = 3)
{
    LibraryPoint p;
    p.registro = registro;
    p.nombre = u"Punto "_s + QString::number(registro);
    p.categoria = u"OTROS"_s;
    p.tipoLectura = tipo;
    return p;
}

// Joins real workers, the simulated bus, two fake clocks and a temporary box folder. A test calls
// usarBus first, then abrir as often as it needs; the destructor checks for every test that the
// workers ended and that no two ports were open at once.
class VentanaMapeado : public ::testing::Test
{
protected:
    // Boxes are written to a temporary folder that belongs to this fixture. GoogleTest builds a
    // new fixture for each test, so marks and interpretations saved by one test are not found by
    // the next.
    VentanaMapeado() { AlmacenCajas::instancia().setCarpeta(cajas.path()); }

    // The order matters: release the line, drop the windows, let the grace periods run out, wait
    // for the workers, and only then remove the factory and close the boxes. Workers reach the bus
    // through a raw pointer, so none may outlive it.
    ~VentanaMapeado() override
    {
        // A test can end with the line still hung on purpose; without this its worker would stay
        // blocked and the wait below would run out. The bus is null in tests that never call
        // usarBus, such as those that only build workbooks.
        if (bus)
            bus->soltarLinea = true;
        // The windows go before the clock moves, so that a grace period started by closing one is
        // covered by the same advance. That advance is 2700 ms, longer than both the 1600 ms grace
        // and the 2600 ms write deadline seen in the tests.
        ventanas.clear();
        // Los trabajos que aún tenían su gracia la agotan en el reloj de la prueba.
        reloj.avanzar(milliseconds(timeoutMs + 2600));
        EXPECT_TRUE(esperarQue([] { return TrabajadorBus::vivos() == 0; }, 10000));
        if (bus)
            EXPECT_EQ(bus->puertosVivos, 0);
        // Checked after every test, this is the rule that a serial line has one open connection at
        // a time. The count is sampled when a frame is written, so it covers the ports that were
        // open at those moments.
        EXPECT_LE(maxPuertos.load(), 1);
        // The installed factory holds a pointer to the bus and the address of linea, and both die
        // with the fixture. Replacing it with an empty one keeps the next test from building a
        // port on them.
        Modbus::fijarFabricaAdaptadores({});
        // The boxes have to be closed before the temporary folder is deleted, which happens when
        // the members are destroyed, after this body ends.
        AlmacenCajas::instancia().cerrarTodas();
        QCoreApplication::processEvents();
    }

    // Creates the bus from its JSON, hooks its writes to keep the three counters, and makes it the
    // target of each port the code opens from then on. It has to run before abrir, because a
    // window with a library starts using the port at once.
    void usarBus(const QByteArray& json)
    {
        bus = std::make_unique<BusEnProceso>(json, linea);
        BusEnProceso* b = bus.get();
        b->alEscribir = [this](BusModbus&, const QByteArray& t) {
            const int vivos = bus->puertosVivos;
            int visto = maxPuertos;
            // Atomic maximum. When the exchange fails, visto is reloaded with the stored value and
            // the comparison repeats, so the loop ends either by storing the larger count or
            // because something at least as large is already there. A plain store could overwrite
            // a higher value.
            while (vivos > visto && !maxPuertos.compare_exchange_weak(visto, vivos)) {
            }
            ++tramasEscritas;
            // El final del tramo más alto que pide una lectura de registros de mantenimiento.
            if (t.size() >= 6 && quint8(t[0]) == 1 && quint8(t[1]) == 3) {
                // Address and count are big-endian and their sum is the end, not included: 01 03
                // 00 00 00 07 gives 0 + 7 = 7, meaning addresses 0 to 6. The quint8 casts stop a
                // byte such as 0x90 from being sign-extended to a negative number.
                const int fin = ((quint8(t[2]) << 8) | quint8(t[3])) + ((quint8(t[4]) << 8) | quint8(t[5]));
                int alto = finMaximoLeido;
                while (fin > alto && !finMaximoLeido.compare_exchange_weak(alto, fin)) {
                }
            }
        };
        // Whatever port name is asked for leads to the same bus. The clock passed alongside is
        // linea, so the waits on the line do not advance when a test moves reloj to trigger a
        // window's timers.
        Modbus::fijarFabricaAdaptadores(
            {[b](const QString&) { return b->crearPuerto(); }, static_cast<const Reloj*>(&linea)});
    }

    // Opens a window like the real ones, with its dialogs answered by the fixture and its messages
    // recorded. If a library is given and the port is free, the check of its addresses is already
    // running when this returns.
    VentanaMapeadoController& abrir(std::optional<ModbusLibrary> libreria = std::nullopt, int esclavo = 1,
                                    VentanaMapeadoController::ControladorGraficaDe grafica = {})
    {
        ParametrosVentanaMapeado p;
        p.esclavo = esclavo;
        p.puerto = puertoBus;
        p.baudRate = 115200;
        p.timeoutMs = timeoutMs;
        p.libreria = std::move(libreria);
        // Windows are held by unique_ptr, so the references handed to the tests stay valid when
        // the vector grows with another abrir.
        ventanas.push_back(
            std::make_unique<VentanaMapeadoController>(p, QSizeF(1600, 1000), std::move(grafica)));
        VentanaMapeadoController& v = *ventanas.back();
        DialogosArchivoMapeado d;
        // The path is read when the dialog is asked for, not when it is installed, so a test may
        // set or change rutaElegida after opening the window. Saving also records the name the
        // window proposed.
        d.guardar = [this](QString sugerido) {
            sugeridos.push_back(sugerido);
            return devolver(rutaElegida);
        };
        d.abrir = [this] { return devolver(rutaElegida); };
        v.fijarDialogos(std::move(d));
        // Messages from every window of the test go into one list, in the order they arrive.
        // Comparing the whole list therefore also proves that no extra message was sent.
        QObject::connect(&v, &VentanaMapeadoController::mensaje,
                         [this](const QString& texto, bool exito) { mensajes.emplace_back(texto, exito); });
        return v;
    }

    // A window counts as idle when it is neither sweeping, reading live nor checking a library.
    // All three have to be tested, because a finished library check goes straight into live
    // reading.
    bool esperarLibre(VentanaMapeadoController& v)
    {
        return reloj.esperarAcompasado([&] { return !v.escaneando() && !v.enVivo() && !v.verificando(); },
                                       seconds(60));
    }

    // Un barrido de los tipos dados en 0..fin, acabado.
    void barrer(VentanaMapeadoController& v, std::set<int> tipos, int fin)
    {
        // The controller offers a toggle rather than a setter, so only the types whose state
        // differs are flipped. A new window starts with the four selected: asking for {3} toggles
        // 1, 2 and 4 and leaves 3 alone.
        for (int t = 1; t <= 4; ++t) {
            if ((tipos.count(t) > 0) != (v.tiposSeleccionados().count(t) > 0))
                v.alternarTipo(t);
        }
        v.fijarInicioCtrl(u"0"_s);
        v.fijarFinCtrl(QString::number(fin));
        v.iniciar();
        // The ASSERT macros return from the current function, so a failure here leaves barrer but
        // not the test that called it. They also require the function to return void.
        ASSERT_TRUE(v.escaneando());
        ASSERT_TRUE(esperarLibre(v));
        // The streamed text is evaluated only if the assertion fails, which is exactly when
        // error() holds a value, so dereferencing it there is correct.
        ASSERT_FALSE(v.error().has_value()) << v.error()->toStdString();
    }

    bool esperarVivo(const std::function<bool()>& cumple)
    {
        return reloj.esperarAcompasado(cumple, seconds(30));
    }

    // El de la línea primero: el de la prueba, creado después, es el reloj en uso.
    RelojFalso linea;
    // The clock the tests push by hand with avanzar and saltar. The watchdog, the grace period,
    // the write deadline and the panel's movement follow it, so those tests need not sleep for the
    // real durations.
    RelojFalso reloj;
    QTemporaryDir cajas;
    QTemporaryDir archivos;
    // Declared after linea, which it is built with, and before ventanas. Members are destroyed in
    // reverse order, so the bus goes before its clock.
    std::unique_ptr<BusEnProceso> bus;
    // The three counters are atomic because the bus's write hook updates them while workers are
    // running, and the tests read them in the meantime.
    std::atomic<int> maxPuertos{0};
    std::atomic<int> tramasEscritas{0};
    // One past the highest holding register requested so far. A test that cares about a single
    // phase sets it to 0 first, since it otherwise only grows.
    std::atomic<int> finMaximoLeido{0};
    std::vector<std::unique_ptr<VentanaMapeadoController>> ventanas;
    // Answer for both the save and the open dialog, so a test that exports and then compares picks
    // the same book twice.
    std::optional<QString> rutaElegida;
    std::vector<QString> sugeridos;
    std::vector<std::pair<QString, bool>> mensajes;
};

// --- Barrido ---

TEST_F(VentanaMapeado, LosRangosYTiposQueNoValenNoArrancanNada)
{
    usarBus(busDe(R"("mantenimiento": {"0": [1]})"));
    const QString rango = u"Revisa la dirección inicial y final (0-65535, final ≥ inicial)"_s;
    struct Caso
    {
        QString inicio, fin;
        bool sinTipos;
        QString error;
    };
    // The table covers a reversed range, a negative start, an end above 65535, text that is not a
    // number and an empty end. The last case breaks both rules at once and expects the type
    // message, which fixes the order: types are checked before the range.
    const std::vector<Caso> casos = {
        {u"10"_s, u"5"_s, false, rango},
        {u"-1"_s, u"5"_s, false, rango},
        {u"0"_s, u"65536"_s, false, rango},
        {u"a"_s, u"5"_s, false, rango},
        {u" 3 "_s, u""_s, false, rango},
        {u"0"_s, u"10"_s, true, u"Selecciona al menos un tipo"_s},
        {u"10"_s, u"5"_s, true, u"Selecciona al menos un tipo"_s},
    };
    for (const Caso& c : casos) {
        // A new window for each case, so that an error left by the previous one cannot make the
        // next expectation pass.
        VentanaMapeadoController& v = abrir();
        if (c.sinTipos) {
            for (int t = 1; t <= 4; ++t)
                v.alternarTipo(t);
        }
        v.fijarInicioCtrl(c.inicio);
        v.fijarFinCtrl(c.fin);
        v.iniciar();
        EXPECT_FALSE(v.escaneando()) << c.inicio.toStdString() << " " << c.fin.toStdString();
        EXPECT_EQ(v.error(), c.error) << c.inicio.toStdString() << " " << c.fin.toStdString();
    }
    EXPECT_EQ(TrabajadorBus::vivos(), 0);
}

TEST_F(VentanaMapeado, TodoElRangoSeBarreYElTipoActualSigueAlProgreso)
{
    usarBus(busDe(R"("mantenimiento": )" + tabla(10, 100) + R"(, "entrada": )" + tabla(5, 500)));
    VentanaMapeadoController& v = abrir();
    // With coils and discrete inputs switched off, only types 3 and 4 are swept, the two that have
    // a table on this bus.
    v.alternarTipo(1);
    v.alternarTipo(2);
    // Collects the type reported at every change notification. Connected before iniciar so that
    // the first type is seen too; comparing with {3, 4} fails both if a deselected type shows up
    // and if the progress never reaches type 4.
    std::set<int> tiposVistos;
    QObject::connect(&v, &Notificador::cambiado, [&] { tiposVistos.insert(v.tipoActual()); });
    v.iniciar();
    ASSERT_TRUE(v.escaneando());
    // Checked before any worker message is handled: the starting point is set by iniciar itself,
    // at the lowest selected type and address 0.
    EXPECT_EQ(v.tipoActual(), 3);
    EXPECT_EQ(v.direccionActual(), 0);
    ASSERT_TRUE(esperarLibre(v));
    EXPECT_FALSE(v.error().has_value());
    EXPECT_EQ(tiposVistos, (std::set<int>{3, 4}));
    // El rango entero se acepta; solo entra lo que contestó.
    std::map<DireccionModbus, ValorModbus> esperados;
    // Register a of the table answers 100 + a under the key {3, a}. Comparing whole maps also
    // proves that the silent addresses left no entry.
    for (int a = 0; a < 10; ++a)
        esperados[{3, a}] = 100 + a;
    for (int a = 0; a < 5; ++a)
        esperados[{4, a}] = 500 + a;
    EXPECT_EQ(v.valores(), esperados);
}

TEST_F(VentanaMapeado, LasDireccionesCalladasDelBarridoNoSeLeenEnVivoYLaGraficaRecibeElValorInterpretado)
{
    usarBus(busDe(R"("mantenimiento": {"0": [100, 101, 102, 103, 104, 65535, 106]})"));
    // The chart controller is a local, while the window belongs to the fixture and would outlive
    // it. That is why the test ends by disposing of the window first and of the chart afterwards.
    GraficaMapeadoController grafica(puertoBus, 115200, Paridad::ninguna, timeoutMs, 1);
    grafica.agregarSerie(3, 5);
    VentanaMapeadoController& v =
        abrir(std::nullopt, 1, [&](int esclavo) { return esclavo == 1 ? &grafica : nullptr; });
    // The sweep covers 0 to 40 but only addresses 0 to 6 answer, leaving a long silent stretch
    // that live reading should skip.
    barrer(v, {3}, 40);
    ASSERT_EQ(v.valores().size(), 7U);
    // Address 5 holds 65535. Read as a signed 16-bit number that is -1, and multiplied by 0.1 it
    // becomes -0.1, the value expected in the chart instead of the raw one.
    Interpretacion conSigno;
    conSigno.conSigno = true;
    conSigno.multiplicador = 0.1;
    v.guardarInterpretacion(3, 5, conSigno);

    // The sweep up to 40 has already raised this maximum, so it is cleared to measure live reading
    // alone.
    finMaximoLeido = 0;
    v.alternarVivo();
    ASSERT_TRUE(v.enVivo());
    // Three samples mean that live reading has gone round more than once, so the address limit is
    // checked on repeated passes too.
    ASSERT_TRUE(esperarVivo([&] {
        const auto series = grafica.seriesParaGrafica();
        return !series.empty() && series[0].muestras->size() >= 3;
    }));
    v.detener();
    ASSERT_TRUE(esperarLibre(v));
    EXPECT_DOUBLE_EQ(grafica.seriesParaGrafica()[0].muestras->back().valor, -0.1);
    // Ninguna lectura en vivo pasó de la última dirección que contestó al barrido.
    EXPECT_EQ(finMaximoLeido.load(), 7);
    v.dispose();
    grafica.dispose();
}

TEST_F(VentanaMapeado, ElVigilanteAntesDelPrimerMensajeAcabaElBarridoEnElActo)
{
    usarBus(busDe(R"("mantenimiento": {"0": [1]}, "entrada": {"0": [2]})"));
    VentanaMapeadoController& v = abrir();
    v.alternarTipo(1);
    v.alternarTipo(2);
    v.iniciar();
    // El reloj salta el plazo del vigilante antes de que se atienda ningún mensaje del trabajador.
    reloj.saltar(milliseconds(timeoutMs + 3000));
    // Checked right after the jump without pumping events, so the watchdog has to end the sweep
    // within that call. No progress had been handled yet, and so the message names the initial
    // position, holding register 0.
    EXPECT_FALSE(v.escaneando());
    EXPECT_EQ(v.error(), u"El puerto dejó de responder en Holding registers #0."_s);
    // Lo que el trabajador abandonado aún envíe no cambia nada.
    const auto valores = v.valores();
    EXPECT_TRUE(esperarQue([] { return TrabajadorBus::vivos() == 0; }, 10000));
    EXPECT_EQ(v.valores(), valores);
}

TEST_F(VentanaMapeado, CerrarDuranteUnBarridoPideCancelarYSueltaAlTrabajadorTrasLaGracia)
{
    usarBus(busDe(R"("mantenimiento": )" + tabla(10, 100)));
    // The prefix is unit 1, function 3. With only type 3 selected, the sweep gets stuck on its own
    // register request.
    bus->colgarCon = trama({1, 3});
    VentanaMapeadoController& v = abrir();
    v.alternarTipo(1);
    v.alternarTipo(2);
    v.alternarTipo(4);
    v.iniciar();
    // The window must be closed while the worker is really blocked in the line. Closing earlier
    // would test an ordinary cancellation.
    ASSERT_TRUE(esperarQue([this] { return bool(bus->colgada); }));
    QCoreApplication::processEvents();
    int avisos = 0;
    // Connected after the pending events are drained, so avisos counts only what the window
    // announces from its closing onwards.
    QObject::connect(&v, &Notificador::cambiado, [&] { ++avisos; });
    // Timers of this same duration may already exist, so the test looks for an increase after
    // dispose and not for a fixed number.
    const std::size_t gracias = reloj.programadasCon(milliseconds(timeoutMs + 1500));
    v.dispose();
    EXPECT_GT(reloj.programadasCon(milliseconds(timeoutMs + 1500)), gracias);
    // Closing does not wait for the blocked worker: it is still alive here, and it ends only after
    // the grace period has expired.
    EXPECT_EQ(TrabajadorBus::vivos(), 1);
    // Con la línea aún colgada, la gracia vencida suelta al trabajador, que acaba en su siguiente espera.
    reloj.avanzar(milliseconds(timeoutMs + 1500));
    EXPECT_TRUE(esperarQue([] { return TrabajadorBus::vivos() == 0; }, 10000));
    EXPECT_EQ(avisos, 0);
    // A disposed window keeps its last state. The worker's end neither notifies nor clears the
    // sweeping flag.
    EXPECT_TRUE(v.escaneando());
}

// --- Comprobación de una librería ---

TEST_F(VentanaMapeado, LaComprobacionDejaLasDireccionesQueContestanYArrancaElModoEnVivoConEllas)
{
    usarBus(busDe(R"("mantenimiento": )" + tabla(12, 300)));
    ModbusLibrary libreria;
    libreria.nombreArchivo = u"equipo.xlsx"_s;
    // Forty points against a bus with twelve registers, so addresses 12 to 39 stay silent and have
    // to be dropped by the check.
    for (int r = 0; r < 40; ++r)
        libreria.puntos.push_back(punto(r));
    VentanaMapeadoController& v = abrir(libreria);
    EXPECT_TRUE(v.verificando());
    EXPECT_EQ(v.totalVerificar(), 40);
    // During the check the table already lists the forty library points; those that do not answer
    // are taken out at the end, when the size falls to 12.
    EXPECT_EQ(v.valores().size(), 40U);
    ASSERT_TRUE(esperarVivo([&] { return !v.verificando(); }));
    EXPECT_FALSE(v.error().has_value());
    EXPECT_TRUE(v.verificada());
    EXPECT_EQ(v.verificadas(), 40);
    EXPECT_EQ(v.encontradas(), 12);
    ASSERT_EQ(v.valores().size(), 12U);
    // The map is ordered by type and address. Twelve entries whose highest key is {3, 11} can only
    // be addresses 0 to 11 of this library.
    EXPECT_EQ(v.valores().rbegin()->first, (DireccionModbus{3, 11}));
    EXPECT_TRUE(v.enVivo());
    // Las líneas: el encabezado y los 12 puntos que contestaron.
    EXPECT_EQ(v.filas().size(), 13U);
    v.detener();
    EXPECT_TRUE(esperarLibre(v));
}

TEST_F(VentanaMapeado, UnPuertoQueNoAbreDuranteLaComprobacionDejaLosPuntosSinValor)
{
    usarBus(busDe(R"("mantenimiento": )" + tabla(12, 300)));
    // The failure comes from opening the port, not from silence. The two must not be confused:
    // silent points are removed, but here nothing was learned about them.
    bus->fallaApertura = true;
    ModbusLibrary libreria;
    for (int r = 0; r < 5; ++r)
        libreria.puntos.push_back(punto(r));
    VentanaMapeadoController& v = abrir(libreria);
    ASSERT_TRUE(esperarVivo([&] { return !v.verificando(); }));
    EXPECT_EQ(v.error(), u"No se pudo abrir el puerto "_s + puertoBus);
    EXPECT_FALSE(v.verificada());
    EXPECT_FALSE(v.enVivo());
    // All five points stay, with monostate as "no value", so the library is still on view although
    // nothing could be read.
    ASSERT_EQ(v.valores().size(), 5U);
    for (const auto& [par, valor] : v.valores())
        EXPECT_TRUE(std::holds_alternative<std::monostate>(valor));
}

TEST_F(VentanaMapeado, LaComprobacionNoSeIntentaConElPuertoEnManosDeOtroTrabajo)
{
    usarBus(busDe(R"("mantenimiento": )" + tabla(12, 300)));
    // Only the address of this local matters: it identifies the owner in the registry, and liberar
    // has to be given the same one that reservar received.
    const int dueno = 0;
    ASSERT_TRUE(RegistroPuertosBus::instancia().reservar(puertoBus, &dueno, {}));
    ModbusLibrary libreria;
    libreria.puntos.push_back(punto(0));
    VentanaMapeadoController& v = abrir(libreria);
    // Released straight after opening and before the assertions. The registry is a single shared
    // instance, so a test cut short by an ASSERT would otherwise leave the port taken for the ones
    // that follow. The window has already given up by then and does not try again.
    RegistroPuertosBus::instancia().liberar(puertoBus, &dueno);
    EXPECT_FALSE(v.verificando());
    EXPECT_EQ(TrabajadorBus::vivos(), 0);
    ASSERT_TRUE(v.error().has_value());
    EXPECT_TRUE(v.error()->contains(u"ocupado por otra lectura"_s));
    EXPECT_EQ(v.valores().size(), 1U);
}

// --- Escrituras, interpretaciones y marcas ---

TEST_F(VentanaMapeado, UnaEscrituraEnModoEnVivoLaEnviaLaPropiaLecturaSinAbrirOtraConexion)
{
    usarBus(busDe(R"("bobinas": {"0": [0, 1]}, "mantenimiento": )" + tabla(10, 100)));
    VentanaMapeadoController& v = abrir();
    barrer(v, {1, 3}, 20);
    v.alternarVivo();
    // Waits until live reading holds its connection, so that the writes below find it in use and
    // have to travel through it.
    ASSERT_TRUE(esperarVivo([&] { return bus->puertosVivos == 1; }));
    std::optional<bool> registro;
    std::optional<bool> bobina;
    // The coroutine receives its data as parameters instead of captures: the lambda object is gone
    // at the end of the statement, while the window and the optional outlive the wait below.
    [](VentanaMapeadoController& w, std::optional<bool>& r) -> QCoro::Task<> {
        r = co_await w.escribirValor(3, 5, qint64(777));
    }(v, registro);
    // Started without waiting for the first, so two writes of different tables, a register and a
    // coil, are pending together.
    [](VentanaMapeadoController& w, std::optional<bool>& r) -> QCoro::Task<> {
        r = co_await w.escribirValor(1, 0, true);
    }(v, bobina);
    ASSERT_TRUE(esperarVivo([&] { return registro && bobina; }));
    EXPECT_TRUE(*registro);
    EXPECT_TRUE(*bobina);
    // The writes must not stop live reading. That no second port was opened for them is checked by
    // the destructor through maxPuertos.
    EXPECT_TRUE(v.enVivo());
    EXPECT_EQ(v.valores().at({3, 5}), ValorModbus(777));
    EXPECT_EQ(v.valores().at({1, 0}), ValorModbus(true));
    // El esclavo tiene el valor: la lectura en vivo lo vuelve a leer.
    const int tramas = tramasEscritas;
    // More frames are let through so that live reading goes over the register again. If the write
    // had only changed the window's own copy, a new read would bring back the original 105.
    ASSERT_TRUE(esperarVivo([&] { return tramasEscritas > tramas + 4; }));
    EXPECT_EQ(v.valores().at({3, 5}), ValorModbus(777));
    v.detener();
    ASSERT_TRUE(esperarLibre(v));
    EXPECT_TRUE(v.noEscribibles().empty());
}

TEST_F(VentanaMapeado, FueraDelModoEnVivoUnaEscrituraRechazadaMarcaLaDireccionEnLaVentanaYEnLaCaja)
{
    // The slave answers a single-register write (function 6) at address 7 with an exception, and
    // nothing else is affected, so address 4 serves as the successful control case.
    usarBus(busDe(R"("mantenimiento": )" + tabla(10, 100) +
                  R"(, "excepciones": [{"funcion": 6, "desde": 7, "hasta": 7, "codigo": 2}])"));
    VentanaMapeadoController& v = abrir();
    const bool buena = esperar(v.escribirValor(3, 4, qint64(9)));
    EXPECT_TRUE(buena);
    // No sweep was made in this window, so the entry comes from the accepted write alone. The
    // rejected one, further down, must not create any.
    EXPECT_EQ(v.valores().at({3, 4}), ValorModbus(9));
    const bool rechazada = esperar(v.escribirValor(3, 7, qint64(9)));
    EXPECT_FALSE(rechazada);
    EXPECT_EQ(v.noEscribibles(), (std::set<DireccionModbus>{{3, 7}}));
    EXPECT_EQ(v.valores().count({3, 7}), 0U);
    // The mark is also looked for directly in the box for slave 1, since the set in the window
    // alone would be lost with it.
    Caja* caja = AlmacenCajas::instancia().caja(Modbus::cajaNoEscribibles);
    ASSERT_NE(caja, nullptr);
    EXPECT_EQ(Modbus::cargarNoEscribibles(*caja, 1), (std::set<DireccionModbus>{{3, 7}}));
}

TEST_F(VentanaMapeado, UnaEscrituraSinRespuestaAcabaEnFalsoAlPlazoYNoMarcaNada)
{
    usarBus(busDe(R"("mantenimiento": )" + tabla(10, 100)));
    // Unit 1, function 6: the request to write one register hangs, and the slave neither accepts
    // nor rejects it.
    bus->colgarCon = trama({1, 6});
    VentanaMapeadoController& v = abrir();
    std::optional<bool> resultado;
    [](VentanaMapeadoController& w, std::optional<bool>& r) -> QCoro::Task<> {
        r = co_await w.escribirValor(3, 2, qint64(5));
    }(v, resultado);
    ASSERT_TRUE(esperarQue([this] { return bool(bus->colgada); }));
    // One millisecond short of the deadline: 100 + 2499 = 2599 of 2600 ms. Together with the
    // single millisecond that follows, this pins the limit from both sides.
    reloj.avanzar(milliseconds(timeoutMs + 2499));
    // Delivers anything already queued, so that a result arriving too early would be seen by the
    // next check.
    QCoreApplication::processEvents();
    EXPECT_FALSE(resultado.has_value());
    reloj.avanzar(milliseconds(1));
    ASSERT_TRUE(esperarQue([&] { return resultado.has_value(); }));
    EXPECT_FALSE(*resultado);
    // Silence is not a refusal. Only an answer from the slave that rejects the write marks an
    // address as not writable.
    EXPECT_TRUE(v.noEscribibles().empty());
    bus->soltarLinea = true;
}

TEST_F(VentanaMapeado, UnaInterpretacionGuardadaLaVenLasVentanasQueSeAbrenDespuesDelMismoEsclavo)
{
    usarBus(busDe(R"("mantenimiento": {"0": [1]})"));
    VentanaMapeadoController& primera = abrir(std::nullopt, 1);
    // Opened before the interpretation is saved, this window stays without it: they are loaded
    // when a window opens and not passed on to those already open.
    VentanaMapeadoController& abierta = abrir(std::nullopt, 1);
    Interpretacion i;
    i.bits = 32;
    i.unidad = u"kWh"_s;
    primera.guardarInterpretacion(3, 100, i);
    EXPECT_EQ(primera.interpretaciones().at({3, 100}), i);
    EXPECT_TRUE(abierta.interpretaciones().empty());
    VentanaMapeadoController& despues = abrir(std::nullopt, 1);
    EXPECT_EQ(despues.interpretaciones(), (std::map<DireccionModbus, Interpretacion>{{{3, 100}, i}}));
    // The same address on another slave stays clean, which shows that saved interpretations are
    // kept per slave.
    VentanaMapeadoController& otroEsclavo = abrir(std::nullopt, 2);
    EXPECT_TRUE(otroEsclavo.interpretaciones().empty());
}

// --- El libro de Excel ---

TEST_F(VentanaMapeado, CientoTreintaRegistrosVanAlLibroCeldaACeldaConElSombreadoAlterno)
{
    usarBus(busDe(R"("mantenimiento": )" + tabla(130, 1000)));
    VentanaMapeadoController& v = abrir();
    barrer(v, {3}, 200);
    // Given without an extension on purpose; the file and the message must both carry mapa.xlsx.
    rutaElegida = archivos.filePath(u"mapa"_s);
    QCoro::waitFor(v.exportarAExcel());
    EXPECT_EQ(sugeridos, (std::vector<QString>{u"mapeado_esclavo_1.xlsx"_s}));
    const QString ruta = archivos.filePath(u"mapa.xlsx"_s);
    ASSERT_EQ(mensajes, (std::vector<std::pair<QString, bool>>{{u"Exportado: "_s + ruta, true}}));
    EXPECT_FALSE(v.exportando());
    QFile archivo(ruta);
    ASSERT_TRUE(archivo.open(QIODevice::ReadOnly));
    const QByteArray bytes = archivo.readAll();
    auto libro = leerLibroXlsx(bytes);
    ASSERT_TRUE(libro.ok());
    ASSERT_EQ(libro.valor().hojas.size(), 1U);
    const HojaXlsx& hoja = libro.valor().hojas[0];
    EXPECT_EQ(hoja.nombre, u"Mapeado"_s);
    // One heading row, one section row and 130 data rows make 132.
    ASSERT_EQ(hoja.ultimaFila(), 132);
    const QStringList cabeceras = {u"Tipo"_s,        u"Dirección"_s,          u"Dirección (hex)"_s,
                                   u"Valor crudo"_s, u"Con signo"_s,          u"Bits"_s,
                                   u"Offset"_s,      u"Valor interpretado"_s, u"Unidad"_s};
    // Cells are numbered from 1, as in Excel, and the list from 0, hence c - 1.
    for (int c = 1; c <= 9; ++c)
        EXPECT_EQ(hoja.fila(1)->celda(c)->comoTexto(), cabeceras[c - 1]);
    EXPECT_EQ(hoja.fila(2)->celda(1)->comoTexto(), u"Holding registers"_s);
    // The section title is a single cell that spans the nine columns, so the reader returns just
    // that one.
    EXPECT_EQ(hoja.fila(2)->celdas.size(), 1U);
    // Address a sits in row 3 + a, after the heading and the section. Only four cells have content
    // because no interpretation was saved for these registers.
    for (int a = 0; a < 130; ++a) {
        const FilaXlsx* f = hoja.fila(3 + a);
        ASSERT_NE(f, nullptr);
        ASSERT_EQ(f->celdas.size(), 4U) << a;
        EXPECT_EQ(f->celda(1)->comoTexto(), u"Holding registers"_s);
        // The address is stored as a number, while the hexadecimal form and the raw value are
        // stored as text. The reader comparison further on depends on that layout.
        EXPECT_TRUE(f->celda(2)->esNumero());
        EXPECT_EQ(f->celda(2)->numero, a);
        EXPECT_EQ(f->celda(3)->comoTexto(), Modbus::direccionHex(a));
        EXPECT_EQ(f->celda(4)->comoTexto(), QString::number(1000 + a));
    }
    // Merged cells, row heights, column widths and style indexes are checked in the sheet's own
    // XML, where they are written out as attributes.
    const QString xml = entradaZip(bytes, "xl/worksheets/sheet1.xml");
    EXPECT_TRUE(xml.contains(u"<mergeCell ref=\"A2:I2\"/>"_s));
    EXPECT_TRUE(xml.contains(QRegularExpression(u"<row r=\"1\"[^>]* ht=\"22\""_s)));
    // The pattern accepts any decimals after 20, because the stored width includes the cell
    // padding and is not a whole number.
    EXPECT_TRUE(xml.contains(QRegularExpression(u"<col min=\"1\" max=\"1\" width=\"20\\."_s)));
    // Sin sombra la primera línea tras la sección, con ella la segunda, y así; las columnas B y F a la
    // derecha.
    const int sinSombra = estiloDe(xml, u"A3"_s);
    // Shading follows the parity of the row: 3 plain, 4 shaded, 5 plain, and so 132 shaded. E132
    // has no content but still carries the style, which keeps the band unbroken across empty
    // columns.
    const int conSombra = estiloDe(xml, u"A4"_s);
    EXPECT_NE(sinSombra, conSombra);
    EXPECT_EQ(estiloDe(xml, u"A5"_s), sinSombra);
    EXPECT_EQ(estiloDe(xml, u"E132"_s), conSombra);
    EXPECT_NE(estiloDe(xml, u"B3"_s), sinSombra);
    const QString estilos = entradaZip(bytes, "xl/styles.xml");
    // Colours in the styles part are written as eight hexadecimal digits with the opacity first,
    // so each one here starts with FF.
    for (const QString& color :
         {u"FFBE2918"_s, u"FFFFFFFF"_s, u"FFE5E5E5"_s, u"FFF7F7F7"_s, u"FF8A2117"_s, u"FFF3D9D5"_s})
        EXPECT_TRUE(estilos.contains(color)) << color.toStdString();
}

// Las líneas de la lista con esos valores y tipos no admitidos, escritas y leídas de vuelta: los textos de
// las nueve columnas de cada fila, y el XML de la hoja.
struct LibroLeido
{
    // Index 0 is the heading, so filas[2] corresponds to row 3 of the sheet.
    std::vector<QStringList> filas;
    QString xml;
};

// Runs the path from values to rows, to Excel lines, to bytes and back through the reader, without
// a window or a bus. Any failure gives an empty result, which the size assertions of the callers
// turn into a clear stop.
LibroLeido escribirYLeer(const std::map<DireccionModbus, ValorModbus>& valores,
                         const std::map<DireccionModbus, Interpretacion>& interpretaciones,
                         const std::set<int>& noSoportados)
{
    EntradaFilas e;
    // The input structure holds pointers to the caller's maps and copies nothing here, so they
    // have to live until construirFilas has run.
    e.valores = &valores;
    e.tiposSeleccionados = {1, 2, 3, 4};
    e.tiposNoSoportados = &noSoportados;
    e.interpretaciones = &interpretaciones;
    const auto bytes = Modbus::_generarBytesExcel(
        Modbus::filasParaExcel(Modbus::construirFilas(e), valores, interpretaciones));
    LibroLeido leido;
    if (!bytes)
        return leido;
    auto libro = leerLibroXlsx(*bytes);
    if (!libro)
        return leido;
    const HojaXlsx& hoja = libro.valor().hojas.at(0);
    for (int n = 1; n <= hoja.ultimaFila(); ++n) {
        QStringList t;
        for (int c = 1; c <= 9; ++c) {
            // An absent row or cell becomes an empty text, so each line has exactly nine entries
            // and can be compared with a full list.
            const CeldaXlsx* celda = hoja.fila(n) ? hoja.fila(n)->celda(c) : nullptr;
            t << (celda ? celda->comoTexto() : QString());
        }
        leido.filas.push_back(t);
    }
    leido.xml = entradaZip(*bytes, "xl/worksheets/sheet1.xml");
    return leido;
}

TEST_F(VentanaMapeado, LasFilasDeUnRegistroConSignoDeUnaBobinaYDeBobinasRechazadas)
{
    Interpretacion i;
    i.conSigno = true;
    i.multiplicador = 0.1;
    i.unidad = u"bar"_s;
    // Register 16 has an interpretation and 17 does not, which shows both forms side by side.
    // 65535 is -1 when signed, and times 0.1 gives -0.1, while the raw column keeps 65535.
    const LibroLeido libro =
        escribirYLeer({{{1, 2}, true}, {{3, 0x10}, 65535}, {{3, 0x11}, 7}}, {{{3, 0x10}, i}}, {});
    const QString v;
    // Heading, coil section, one coil, register section and two registers: six rows. Types 2 and 4
    // are selected too, but without values they add no section.
    ASSERT_EQ(libro.filas.size(), 6U);
    EXPECT_EQ(libro.filas[1], (QStringList{u"Coils"_s, v, v, v, v, v, v, v, v}));
    EXPECT_EQ(libro.filas[2], (QStringList{u"Coils"_s, u"2"_s, u"0x0002"_s, u"ON (1)"_s, v, v, v, v, v}));
    EXPECT_EQ(libro.filas[4], (QStringList{u"Holding registers"_s, u"16"_s, u"0x0010"_s, u"65535"_s, u"Sí"_s,
                                           u"16"_s, u"0.1"_s, u"-0.1"_s, u"bar"_s}));
    // Sin interpretación, las cinco columnas de la interpretación y la unidad van vacías.
    EXPECT_EQ(libro.filas[5],
              (QStringList{u"Holding registers"_s, u"17"_s, u"0x0011"_s, u"7"_s, v, v, v, v, v}));
    EXPECT_TRUE(libro.xml.contains(u"<mergeCell ref=\"A2:I2\"/>"_s));

    // Type 1 is given as not supported and has no values. It still gets its section and a notice
    // line, so the five rows are the heading, those two, the register section and the register.
    const LibroLeido rechazadas = escribirYLeer({{{3, 0}, 1}}, {}, {1});
    ASSERT_EQ(rechazadas.filas.size(), 5U);
    EXPECT_EQ(rechazadas.filas[2],
              (QStringList{u"Coils — no soportado por este dispositivo"_s, v, v, v, v, v, v, v, v}));
    EXPECT_TRUE(rechazadas.xml.contains(u"<mergeCell ref=\"A3:I3\"/>"_s));
}

TEST_F(VentanaMapeado, ExportarYCompararElMismoLibroDejaCadaLineaIgualYParaElModoEnVivo)
{
    // Three coils and twenty registers add up to the 23 addresses of the message. The registers
    // start at 40000, above the signed 16-bit limit, so the comparison has to treat them as
    // unsigned.
    usarBus(busDe(R"("bobinas": {"0": [1, 0, 1]}, "mantenimiento": )" + tabla(20, 40000)));
    VentanaMapeadoController& v = abrir();
    barrer(v, {1, 3}, 30);
    // The extension is already there in capitals, so a second one must not be added.
    rutaElegida = archivos.filePath(u"MAPA.XLSX"_s);
    QCoro::waitFor(v.exportarAExcel());
    ASSERT_TRUE(QFile::exists(*rutaElegida));
    EXPECT_FALSE(QFile::exists(*rutaElegida + u".xlsx"_s));
    v.alternarVivo();
    ASSERT_TRUE(v.enVivo());
    // Drops the export message, so that the next comparison of the list covers just the import.
    mensajes.clear();
    QCoro::waitFor(v.importarYCompararExcel());
    EXPECT_FALSE(v.importando());
    ASSERT_EQ(mensajes, (std::vector<std::pair<QString, bool>>{
                            {u"Comparando con MAPA.XLSX (23 direcciones)"_s, true}}));
    EXPECT_EQ(v.archivoComparacion(), u"MAPA.XLSX"_s);
    // Live reading was on when the book was loaded and nobody calls detener here, so this wait
    // succeeds only if the comparison stopped it.
    ASSERT_TRUE(esperarLibre(v));
    const auto filas = v.filas();
    // Counting the data lines keeps the loop from passing with an empty list; section lines are
    // skipped.
    int datos = 0;
    for (const FilaResultado& f : filas) {
        if (f.tipoFila != TipoFila::dato)
            continue;
        ++datos;
        EXPECT_EQ(f.comparacion, EstadoComparacion::igual) << f.tipo << " " << f.direccion;
    }
    EXPECT_EQ(datos, 23);
    v.quitarComparacion();
    EXPECT_FALSE(v.comparacion().has_value());
}

TEST_F(VentanaMapeado, UnLibroConMasColumnasSoloSeLeeEnAByD)
{
    using namespace LibrosPrueba;
    // The first sheet mixes good rows, extra columns up to K and rows that must be dropped. Its C
    // column is sometimes filled and sometimes empty, which must make no difference.
    const QByteArray bytes = libro(
        {Hoja{"Otra",
              {Fila{std::string("Tipo"), std::string("Dirección"), std::string("x"), std::string("Valor")},
               Fila{std::string("Holding registers"), 5.0, std::string("0x0005"), std::string("12"),
                    std::string("Sí"), std::string("16"), std::string("1"), std::string("1"),
                    std::string("bar"), std::string("extra"), 99.0},
               Fila{std::string("Coils"), 3.0, std::monostate{}, std::string("ON (1)"), std::monostate{},
                    std::monostate{}, std::monostate{}, std::monostate{}, std::monostate{}, std::string("J")},
               Fila{std::string("Input registers"), 8.0},
               Fila{std::string("FC 7"), 1.0, std::monostate{}, std::string("1")},
               Fila{std::string("Holding registers"), std::string("abc"), std::monostate{}, std::string("1")},
               Fila{std::string("Holding registers"), 5.5, std::monostate{}, std::string("1")}}},
         Hoja{"Estrecha", {Fila{std::string("Coils"), 1.0, std::string("0x0001")}}}});
    // Type comes from A, address from B and value from D. An absent D gives an empty value, while
    // an unknown type, a text address and 5.5 discard the row. The coil of the second,
    // three-column sheet does not appear either.
    const auto lineas = Modbus::_parsearBytesExcel(bytes);
    ASSERT_TRUE(lineas.ok());
    EXPECT_EQ(lineas.valor(),
              (std::vector<LineaLibroMapeado>{{3, 5, u"12"_s}, {1, 3, u"ON (1)"_s}, {4, 8, QString()}}));
    // Bytes that are not a workbook are an error, which callers can tell apart from a valid book
    // without usable rows.
    EXPECT_FALSE(Modbus::_parsearBytesExcel(QByteArray("no es un libro")).ok());
}

TEST_F(VentanaMapeado, LaExtensionSeAnadeSalvoQueYaEsteEnCualquierCaja)
{
    // The check ignores case but wants the full ending: mapa.xls does not count and becomes
    // mapa.xls.xlsx.
    const std::vector<std::pair<QString, QString>> casos = {
        {u"mapa"_s, u"mapa.xlsx"_s},
        {u"MAPA.XLSX"_s, u"MAPA.XLSX"_s},
        {u"/tmp/m.Xlsx"_s, u"/tmp/m.Xlsx"_s},
        {u"mapa.xls"_s, u"mapa.xls.xlsx"_s},
        {u"C:\\datos\\mapa"_s, u"C:\\datos\\mapa.xlsx"_s},
    };
    for (const auto& [elegida, guardada] : casos)
        EXPECT_EQ(Modbus::rutaConExtensionXlsx(elegida), guardada);
    // El nombre que muestra la comparación, con cualquiera de los dos separadores.
    EXPECT_EQ(Modbus::nombreArchivoDeRuta(u"/home/u/mapa.xlsx"_s), u"mapa.xlsx"_s);
    EXPECT_EQ(Modbus::nombreArchivoDeRuta(u"C:\\u\\mapa.xlsx"_s), u"mapa.xlsx"_s);
}

TEST_F(VentanaMapeado, SinLineasDeDatoNoSeExportaYUnLibroSinDireccionesNoSeCompara)
{
    usarBus(busDe(R"("mantenimiento": {"0": [1]})"));
    // This window never sweeps, so it has no data lines. The export must report that and create no
    // file, even though a path is available.
    VentanaMapeadoController& v = abrir();
    rutaElegida = archivos.filePath(u"vacio.xlsx"_s);
    QCoro::waitFor(v.exportarAExcel());
    EXPECT_FALSE(QFile::exists(*rutaElegida));
    // A well-formed book whose only row holds no known type, so the import fails for lack of
    // addresses and not because the file cannot be read.
    const QByteArray ajeno = LibrosPrueba::libro({LibrosPrueba::Hoja{
        "Hoja1",
        {LibrosPrueba::Fila{std::string("a"), std::string("b"), std::string("c"), std::string("d")}}}});
    QFile archivo(*rutaElegida);
    ASSERT_TRUE(archivo.open(QIODevice::WriteOnly));
    archivo.write(ajeno);
    archivo.close();
    QCoro::waitFor(v.importarYCompararExcel());
    EXPECT_EQ(mensajes, (std::vector<std::pair<QString, bool>>{
                            {u"No hay datos que exportar todavía"_s, false},
                            {u"No se encontraron direcciones válidas en ese archivo"_s, false}}));
    // After the failed import no comparison is left behind and the busy flag is cleared, so
    // another book can be tried.
    EXPECT_FALSE(v.comparacion().has_value());
    EXPECT_FALSE(v.importando());
}

} // namespace VentanaMapeadoTestInterno

namespace VentanaMapeadoTestInterno {

TEST(VentanaMapeadoPosicion, LaPosicionSeAcotaParaQueLaVentanaQuepaEnteraYEnUnAreaPequenaQuedaEnCero)
{
    struct Caso
    {
        QPointF posicion;
        QSizeF area;
        QPointF acotada;
    };
    // The limits show a window of 560 by 680: with an area of 1600 by 1000, x stops at 1600 - 560
    // = 1040 and y at 1000 - 680 = 320. In 400 by 300 both limits would be negative, and 0 wins.
    const std::vector<Caso> casos = {
        {{100, 100}, {1600, 1000}, {100, 100}},
        {{2000, -5}, {1600, 1000}, {1040, 0}},
        {{-3, 900}, {1600, 1000}, {0, 320}},
        {{50, 50}, {400, 300}, {0, 0}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(VentanaMapeadoController::acotar(c.posicion, c.area), c.acotada)
            << c.posicion.x() << "," << c.posicion.y();
}

} // namespace VentanaMapeadoTestInterno

namespace VentanaMapeadoTestInterno {

// --- El panel (offscreen) ---

TEST_F(VentanaMapeado, ElPanelSeArrastraSinSalirseDelAreaYUnaPulsacionEnElDeAbajoLoTraeAlFrente)
{
    usarBus(busDe(R"("mantenimiento": {"0": [1]})"));
    // Declared before the panels, which are its children but live on the stack. They are destroyed
    // first and detach themselves; the other way round, the parent would try to delete them.
    QWidget area;
    area.resize(900, 800);
    area.show();
    VentanaMapeadoFlotante abajo(&abrir(), area.size(), {}, &area);
    VentanaMapeadoFlotante arriba(&abrir(std::nullopt, 2), area.size(), {}, &area);
    for (VentanaMapeadoFlotante* v : {&abajo, &arriba}) {
        // The panel only asks to be raised; whoever holds it decides. Here the callback does it
        // directly.
        v->onTraerAlFrente = [v] { v->raise(); };
        v->mostrar();
    }
    struct Caso
    {
        QPointF delta;
        QPointF esperada;
    };
    // The moves accumulate. The area of 900 by 800 allows up to 340 by 120, so the panel goes to
    // the corner, to the right limit, to the bottom limit and finally back by 100 and 20 to {240,
    // 100}.
    for (const Caso& c : std::vector<Caso>{{{-500, -500}, {0, 0}},
                                           {{5000, 0}, {340, 0}},
                                           {{0, 5000}, {340, 120}},
                                           {{-100, -20}, {240, 100}}}) {
        abajo.moverPosicion(c.delta);
        EXPECT_EQ(abajo.posicion(), c.esperada) << c.delta.x() << "," << c.delta.y();
    }
    // Un área que encoge la acota y, al crecer de nuevo, vuelve a donde estaba.
    const QPointF dondeEstaba = abajo.posicion();
    // An area of 600 by 700 leaves room for 600 - 560 = 40 and 700 - 680 = 20. The wanted position
    // is kept apart from the limited one, which is why growing again restores it.
    abajo.fijarTamanoArea(QSize(600, 700));
    EXPECT_EQ(abajo.posicion(), QPointF(40, 20));
    abajo.fijarTamanoArea(area.size());
    EXPECT_EQ(abajo.posicion(), dondeEstaba);
    // En un área más pequeña que el panel queda en 0 en ese eje.
    abajo.fijarTamanoArea(QSize(400, 900));
    // In 400 by 900 the width does not fit, so x stays at 0, while y is limited to 900 - 680 =
    // 220.
    abajo.moverPosicion({300, 300});
    EXPECT_EQ(abajo.posicion(), QPointF(0, 220));

    // Arrastre de verdad por el fondo (el margen de arriba a la izquierda), con el puntero.
    abajo.fijarTamanoArea(area.size());
    const QPointF antes = abajo.posicion();
    QTest::mousePress(&abajo, Qt::LeftButton, {}, QPoint(6, 40));
    // Built by hand so that it states that the left button is held down. From (6, 40) to (46, 10)
    // the pointer moves by (40, -30), the displacement expected afterwards.
    QMouseEvent mover(QEvent::MouseMove, QPointF(46, 10), abajo.mapToGlobal(QPointF(46, 10)), Qt::NoButton,
                      Qt::LeftButton, {});
    QApplication::sendEvent(&abajo, &mover);
    EXPECT_TRUE(abajo.arrastrando());
    QTest::mouseRelease(&abajo, Qt::LeftButton, {}, QPoint(46, 10));
    EXPECT_FALSE(abajo.arrastrando());
    EXPECT_EQ(abajo.posicion(), antes + QPointF(40, -30));

    // Desde un texto (la pista de arriba) no se arrastra.
    const QPointF quieta = abajo.posicion();
    QLabel* pista = nullptr;
    // The hint label is found by how its text begins, so rewording that text requires changing
    // this search too.
    for (QLabel* l : abajo.findChildren<QLabel*>())
        if (l->text().startsWith(u"Por defecto escanea"_s))
            pista = l;
    ASSERT_TRUE(pista);
    QTest::mousePress(pista, Qt::LeftButton, {}, QPoint(10, 5));
    QMouseEvent desdeTexto(QEvent::MouseMove, QPointF(60, 5), pista->mapToGlobal(QPointF(60, 5)),
                           Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(pista, &desdeTexto);
    QTest::mouseRelease(pista, Qt::LeftButton, {}, QPoint(60, 5));
    EXPECT_FALSE(abajo.arrastrando());
    EXPECT_EQ(abajo.posicion(), quieta);

    // El de abajo está tapado; una pulsación en uno de sus controles lo sube antes de nada.
    arriba.raise();
    // Qt keeps sibling widgets in stacking order within the parent's children, the last one on
    // top, so comparing indexes tells which panel covers the other.
    ASSERT_LT(area.children().indexOf(&abajo), area.children().indexOf(&arriba));
    // The press lands on a button and not on the panel itself, so the panel has to come forward
    // even when a child control takes the click.
    QTest::mouseClick(abajo.botonTipo(1), Qt::LeftButton);
    EXPECT_GT(area.children().indexOf(&abajo), area.children().indexOf(&arriba));
}

TEST_F(VentanaMapeado, MientrasSeArrastraElCristalEnsenaLoQueQuedaDebajoYLaManoSoloSaleEnElFondo)
{
    usarBus(busDe(R"("mantenimiento": {"0": [1]})"));
    // Rojo a la izquierda del área y azul a la derecha, debajo del panel.
    QWidget area;
    area.resize(1400, 800);
    // Makes a plain coloured strip owned by the area. A child widget does not paint its background
    // unless autoFillBackground is set, so the palette colour alone would not show.
    const auto franja = [&area](QRect r, QColor color) {
        auto* w = new QWidget(&area);
        w->setGeometry(r);
        QPalette paleta = w->palette();
        paleta.setColor(QPalette::Window, color);
        w->setPalette(paleta);
        w->setAutoFillBackground(true);
    };
    franja(QRect(0, 0, 600, 800), Qt::red);
    // The panel is 560 wide: at x = 0 it lies wholly on the red strip (0 to 600) and at x = 800 it
    // ends at 1360, wholly on the blue one (700 to 1400). No measurement mixes both colours.
    franja(QRect(700, 0, 700, 800), Qt::blue);
    area.show();
    VentanaMapeadoFlotante panel(&abrir(), area.size(), {}, &area);
    panel.mostrar();
    QCoreApplication::processEvents();
    panel.graphicsEffect()->setEnabled(false); // se mira el cristal, no la animación de aparición
    // El tono del cristal en un punto del fondo desnudo (el margen de arriba a la izquierda).
    const QPoint desnudo(6, 40);
    // Red minus blue is positive over the red strip and negative over the blue one, whatever
    // neutral tint the glass adds. The point is scaled because the grabbed image is measured in
    // device pixels.
    const auto tono = [&panel, desnudo] {
        const QColor c = panel.grab().toImage().pixelColor(desnudo * panel.devicePixelRatioF());
        return c.red() - c.blue();
    };
    ASSERT_EQ(panel.posicion(), QPointF(0, 0));
    EXPECT_GT(tono(), 10);

    // La mano abierta solo sobre el fondo; sobre un texto, la flecha, también en el texto.
    QMouseEvent encima(QEvent::MouseMove, QPointF(desnudo), panel.mapToGlobal(QPointF(desnudo)), Qt::NoButton,
                       Qt::NoButton, {});
    QApplication::sendEvent(&panel, &encima);
    EXPECT_EQ(panel.cursor().shape(), Qt::OpenHandCursor);
    QLabel* pista = nullptr;
    for (QLabel* l : panel.findChildren<QLabel*>())
        if (l->text().startsWith(u"Por defecto escanea"_s))
            pista = l;
    ASSERT_TRUE(pista);
    // Enter and Leave are sent by hand, since no real pointer moves over the widgets here.
    QEnterEvent entrar(QPointF(4, 4), pista->mapTo(&area, QPointF(4, 4)), pista->mapToGlobal(QPointF(4, 4)));
    QApplication::sendEvent(pista, &entrar);
    EXPECT_EQ(pista->cursor().shape(), Qt::ArrowCursor);
    QEvent salir(QEvent::Leave);
    QApplication::sendEvent(pista, &salir);

    // Arrastrado hasta el azul: mientras se arrastra, el cristal ya es azul, y la mano está cerrada.
    QTest::mousePress(&panel, Qt::LeftButton, {}, desnudo);
    const QPointF destino = QPointF(desnudo) + QPointF(800, 0);
    QMouseEvent mover(QEvent::MouseMove, destino, panel.mapToGlobal(destino), Qt::NoButton, Qt::LeftButton,
                      {});
    QApplication::sendEvent(&panel, &mover);
    ASSERT_TRUE(panel.arrastrando());
    // posicion() is where the panel is heading and changes at once; pos(), checked below, is where
    // the widget actually is and gets there only after the test clock has advanced.
    EXPECT_EQ(panel.posicion(), QPointF(800, 0));
    reloj.avanzar(milliseconds(400)); // el panel llega a donde va el puntero
    QCoreApplication::processEvents();
    ASSERT_EQ(panel.pos(), QPoint(800, 0));
    EXPECT_EQ(panel.cursor().shape(), Qt::ClosedHandCursor);
    EXPECT_TRUE(panel.conFondoDeArrastre());
    // Measured while the button is still down, so the glass has to show what is under the panel
    // now and not the red it covered at the start.
    EXPECT_LT(tono(), -10);

    // Al soltar toma de nuevo solo lo suyo, que sigue siendo azul.
    QTest::mouseRelease(&panel, Qt::LeftButton, {}, desnudo);
    EXPECT_FALSE(panel.arrastrando());
    // The special background lasts only as long as the drag. The tone measured next must still be
    // blue, which rules out a return to the capture taken over red.
    EXPECT_FALSE(panel.conFondoDeArrastre());
    EXPECT_LT(tono(), -10);
}

TEST_F(VentanaMapeado, ElPanelSinTiposOConUnRangoMaloSoloEnsenaSuError)
{
    usarBus(busDe(R"("mantenimiento": {"0": [1]})"));
    VentanaMapeadoController& v = abrir();
    VentanaMapeadoFlotante panel(&v, QSize(1200, 900));
    panel.show();
    EXPECT_EQ(panel.lista()->textoVacio(), u"Sin datos todavía"_s);
    EXPECT_EQ(panel.botonEscanear()->text(), u"Leer registros"_s);
    EXPECT_FALSE(panel.botonVivo()->isEnabled());
    EXPECT_EQ(panel.botonVivo()->toolTip(), u"Primero haz una lectura para tener direcciones que vigilar"_s);
    // The four types start selected, so one click on each leaves none.
    for (int t = 1; t <= 4; ++t)
        QTest::mouseClick(panel.botonTipo(t), Qt::LeftButton);
    for (int t = 1; t <= 4; ++t)
        EXPECT_FALSE(panel.botonTipo(t)->isChecked());
    QTest::mouseClick(panel.botonEscanear(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_FALSE(v.escaneando());
    // The whole list is compared, so the error has to be the one line of state on show.
    EXPECT_EQ(panel.lineasEstado(), QStringList{u"Selecciona al menos un tipo"_s});
    // One type is selected again because the type check comes first and would hide the range
    // error.
    QTest::mouseClick(panel.botonTipo(3), Qt::LeftButton);
    for (const auto& [inicio, fin] :
         std::vector<std::pair<QString, QString>>{{u"10"_s, u"5"_s}, {u"0"_s, u"70000"_s}}) {
        // keyClicks adds to what the field already holds, so it has to be cleared before typing
        // the next value.
        panel.campoInicio()->clear();
        QTest::keyClicks(panel.campoInicio(), inicio);
        panel.campoFin()->clear();
        QTest::keyClicks(panel.campoFin(), fin);
        QTest::mouseClick(panel.botonEscanear(), Qt::LeftButton);
        QCoreApplication::processEvents();
        EXPECT_FALSE(v.escaneando());
        EXPECT_EQ(panel.lineasEstado(),
                  QStringList{u"Revisa la dirección inicial y final (0-65535, final ≥ inicial)"_s});
    }
}

TEST_F(VentanaMapeado, LaVentanaDeLibreriaSoloTieneSuCabeceraYElModoEnVivo)
{
    usarBus(busDe(R"("mantenimiento": {"0": [7, 8]})"));
    ModbusLibrary lib;
    lib.nombreArchivo = u"equipo.xlsx"_s;
    // The bus has registers 0 and 1 only, so point 9 stays silent and gives the "2 de 3" of the
    // state line.
    lib.puntos = {punto(0), punto(1), punto(9)};
    VentanaMapeadoController& v = abrir(lib);
    VentanaMapeadoFlotante panel(&v, QSize(1200, 900));
    panel.show();
    EXPECT_EQ(panel.titulo(), u"equipo.xlsx — esclavo 1"_s);
    // For a library window these controls are not created at all, and their accessors return null;
    // any code using them has to allow for that.
    EXPECT_EQ(panel.botonEscanear(), nullptr);
    EXPECT_EQ(panel.botonExportar(), nullptr);
    EXPECT_EQ(panel.botonComparar(), nullptr);
    EXPECT_EQ(panel.botonTipo(1), nullptr);
    EXPECT_EQ(panel.campoInicio(), nullptr);
    ASSERT_TRUE(v.verificando());
    EXPECT_FALSE(panel.botonVivo()->isEnabled());
    EXPECT_EQ(panel.botonVivo()->toolTip(), u"Comprobando qué direcciones de la librería responden…"_s);
    ASSERT_TRUE(esperarVivo([&] { return v.enVivo(); }));
    // The controller has already changed state, but the panel refreshes through events, so they
    // are processed before its widgets are read.
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel.botonVivo()->isEnabled());
    EXPECT_EQ(panel.botonVivo()->text(), u"En vivo"_s);
    EXPECT_TRUE(
        panel.lineasEstado().contains(u"2 de 3 direcciones de la librería encontradas en este equipo"_s));
    // La 9 no contestó: no sale, y las dos que sí llevan el nombre de su punto.
    const auto filas = panel.lista()->filasHechas();
    ASSERT_EQ(filas.size(), 2u);
    EXPECT_EQ(filas[0]->entradas().puntoLibreria->nombre, u"Punto 0"_s);
    v.detener();
    ASSERT_TRUE(esperarLibre(v));
}

TEST_F(VentanaMapeado, CompararEnVivoLoParaYElCandadoDuraHastaQuitarElChip)
{
    usarBus(busDe(R"("bobinas": {"0": [1, 0, 1]}, "mantenimiento": )" + tabla(5, 100)));
    VentanaMapeadoController& v = abrir();
    VentanaMapeadoFlotante panel(&v, QSize(1200, 900));
    panel.show();
    barrer(v, {1, 3}, 10);
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel.botonVivo()->isEnabled());
    EXPECT_EQ(panel.botonVivo()->toolTip(), u"Releer sin parar las direcciones ya encontradas"_s);
    rutaElegida = archivos.filePath(u"mapa.xlsx"_s);
    QTest::mouseClick(panel.botonExportar(), Qt::LeftButton);
    // Both conditions are needed: the flag alone does not prove that a file was written, and the
    // file may exist before the export has finished.
    ASSERT_TRUE(esperarVivo([&] { return !v.exportando() && QFile::exists(*rutaElegida); }));
    QTest::mouseClick(panel.botonVivo(), Qt::LeftButton);
    ASSERT_TRUE(v.enVivo());
    QCoreApplication::processEvents();
    // While live reading is on, whatever would start another sweep is locked, but exporting the
    // values already known stays available.
    EXPECT_FALSE(panel.botonEscanear()->isEnabled());
    EXPECT_FALSE(panel.campoInicio()->isEnabled());
    EXPECT_TRUE(panel.botonExportar()->isEnabled());
    EXPECT_TRUE(
        panel.lineasEstado().contains(u"En vivo — releyendo sin parar las direcciones encontradas"_s));
    QTest::mouseClick(panel.botonComparar(), Qt::LeftButton);
    // Nothing in the test stops live reading, so this also waits for the comparison to do it. It
    // would otherwise overwrite the values being compared.
    ASSERT_TRUE(esperarVivo([&] { return !v.importando() && !v.enVivo(); }));
    QCoreApplication::processEvents();
    // The lock depends on the comparison being present, not on the import in progress: that has
    // already ended here and the button is still disabled.
    EXPECT_TRUE(panel.vivoConCandado());
    EXPECT_FALSE(panel.botonVivo()->isEnabled());
    EXPECT_EQ(panel.botonVivo()->toolTip(), u"Quita la comparación para poder usar el modo en vivo"_s);
    EXPECT_FALSE(panel.chipComparacion()->isHidden());
    for (FilaRegistro* f : panel.lista()->filasHechas())
        EXPECT_EQ(f->entradas().estadoComparacion, EstadoComparacion::igual) << f->entradas().direccion;
    QTest::mouseClick(panel.quitarComparacion(), Qt::LeftButton);
    QCoreApplication::processEvents();
    EXPECT_TRUE(panel.chipComparacion()->isHidden());
    EXPECT_TRUE(panel.botonVivo()->isEnabled());
    // Removing the comparison must also clear the mark on each row already built, and not just
    // hide the chip.
    for (FilaRegistro* f : panel.lista()->filasHechas())
        EXPECT_FALSE(f->entradas().estadoComparacion.has_value());
}

} // namespace VentanaMapeadoTestInterno
