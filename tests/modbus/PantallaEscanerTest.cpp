// La pestaña del escáner sin pantalla, movida por un controlador de verdad sobre el bus simulado dentro del
// proceso: qué se puede tocar en cada estado, el progreso, el error de la conexión, las tarjetas de los
// esclavos con sus textos, el estado vacío y su oferta de autodetección, las dos disposiciones a un lado y
// otro de 900 px y los mensajes, que solo se ven mientras la pestaña existe.

#include "BusEnProceso.h"
#include "Esperar.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Kit/Marco/SnackBarUtils.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/AdaptadoresBus.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/Bus/DiagnosticoModbus.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/LibreriaModbus.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/ModbusScannerController.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/ModbusScannerScreen.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/PanelConfiguracion.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/PanelResultados.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/PiezasEscaner.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/TarjetaDispositivo.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/TokensEscaner.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/VentanaMapeadoController.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/VentanaMapeadoFlotante.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace std::chrono;

namespace PantallaEscanerTestInterno {

using C = CodigoRespuestaModbus;

// The port factory ignores the name it is given, so this path is only a label: it identifies the
// port in the list and reappears in the text of the opening error.
const QString puertoBus = u"/dev/bus-en-proceso"_s;

// 1: sin registro 0 (dirección ilegal a la sonda), con identificación; 2: todo bien con bobinas y registros.
const QByteArray busDos = R"({"baudios": 9600, "paridad": "ninguna", "esclavos": [
  {"unidad": 1, "entrada": {"0": 5}, "excepciones": [{"funcion": 1, "codigo": 1}, {"funcion": 2, "codigo": 1}],
   "identificacion": {"0": "Velmora", "1": "VX-EV2", "2": "1.0"}},
  {"unidad": 2, "bobinas": {"0": 1}, "mantenimiento": {"0": 1},
   "excepciones": [{"funcion": 2, "codigo": 1}, {"funcion": 4, "codigo": 1}]}
]})";

// With no slaves, every probe goes unanswered, so a scan ends with an empty list unless the line
// is hung or the port fails to open.
const QByteArray busVacio = R"({"baudios": 9600, "paridad": "ninguna", "esclavos": []})";

// Builds the start of a frame from whole numbers, because a braced list of ints would not convert
// to char without a cast. For example, trama({11, 3}) is the beginning of a Modbus RTU request to
// unit 11 with function 3, and colgarCon uses it to choose where the line stops.
QByteArray trama(std::initializer_list<int> bytes)
{
    QByteArray t;
    for (const int b : bytes)
        t.append(static_cast<char>(b));
    return t;
}

class PantallaEscaner : public ::testing::Test
{
protected:
    // The order matters. A hung line is released first so that pending work can end, then the
    // window goes before the controller it points to, and only when no port is alive are the
    // factory and the extra ports withdrawn. The bus itself is destroyed after this body, when
    // nothing should be using it any more. The bus checks cover a test that never called usarBus.
    ~PantallaEscaner() override
    {
        if (bus)
            bus->soltarLinea = true;
        ventana.reset();
        controlador.reset();
        if (bus)
            EXPECT_TRUE(esperarQue([this] { return bus->puertosVivos == 0; }, 10000));
        Modbus::fijarFabricaAdaptadores({});
        fijarPuertosSerieExtra({});
        QCoreApplication::processEvents();
    }

    void usarBus(const QByteArray& json, bool conPuerto = true)
    {
        // The assignment destroys the previous bus at once. A test that calls this more than once
        // must first drop the window and the controller and wait until puertosVivos is 0, as the
        // library test does in each turn.
        bus = std::make_unique<BusEnProceso>(json, linea);
        BusEnProceso* b = bus.get();
        // The factory keeps a raw pointer to the bus, so it must not create ports once the bus is
        // gone. The ports run on the clock linea, which means that advancing reloj for the
        // animations does not move the time of the line.
        Modbus::fijarFabricaAdaptadores(
            {[b](const QString&) { return b->crearPuerto(); }, static_cast<const Reloj*>(&linea)});
        // The extra port is published before the controller exists, so it is already there when
        // the controller is asked to select it.
        fijarPuertosSerieExtra(conPuerto ? QStringList{puertoBus} : QStringList{});
        controlador = std::make_unique<ModbusScannerController>();
        if (conPuerto)
            controlador->seleccionarPuerto(puertoBus);
    }

    // The returned screen is a plain pointer into the window: after ventana.reset() neither it nor
    // config() and resultados() may be used until this runs again. There is no transition, so the
    // screen is in place without advancing the clock.
    ModbusScannerScreen* montar(QSize tamano = QSize(1200, 800))
    {
        ventana = std::make_unique<Navegador>();
        ventana->resize(tamano);
        pantalla = new ModbusScannerScreen(controlador.get(), {}, nullptr, std::nullopt, {});
        ventana->empujar(pantalla, Transicion::ninguna());
        UtilWidgets::mostrar(ventana.get(), tamano);
        return pantalla;
    }

    PanelConfiguracion* config() const { return pantalla->panelConfiguracion(); }
    PanelResultados* resultados() const { return pantalla->panelResultados(); }

    void campos(const QString& desde, const QString& hasta, const QString& timeout)
    {
        // Como los escribe el usuario.
        for (auto [campo, texto] : {std::pair{config()->desde(), desde}, std::pair{config()->hasta(), hasta},
                                    std::pair{config()->timeout(), timeout}}) {
            // With the old text selected, the first key replaces it; otherwise the digits would be
            // added to the value already in the field. Typing also goes through the validators and
            // emits textEdited, which setText would not do.
            campo->selectAll();
            QTest::keyClicks(campo, texto);
        }
    }

    // Serves for scans and autodetections alike, since ocupado covers both. If the test has hung
    // the line, soltarLinea must be set before calling this, or the wait runs until its limit and
    // returns false.
    bool esperarLibre()
    {
        return esperarQue([this] { return !controlador->ocupado(); }, 20000);
    }

    // Las animaciones (el reloj de la prueba) acaban.
    void asentar() { reloj.avanzar(milliseconds(400)); }

    // Searches the whole window for cards by their object name and gathers their labels. Texts of
    // a single character are left out, so the comparisons see only sentences. It needs a mounted
    // window.
    QStringList mensajes() const
    {
        QStringList textos;
        for (QWidget* tarjeta :
             ventana->findChildren<QWidget*>(QString::fromLatin1(SnackBarUtils::nombreTarjeta)))
            for (QLabel* l : tarjeta->findChildren<QLabel*>())
                if (!l->text().isEmpty() && l->text().size() > 1)
                    textos << l->text();
        return textos;
    }

    // Los controles del panel de configuración que se pueden tocar, por su nombre.
    QStringList habilitados() const
    {
        // isEnabled is also false when an ancestor is disabled, so the result is the same whether
        // the panel is blocked as a whole or control by control.
        QStringList nombres;
        for (QWidget* w :
             {static_cast<QWidget*>(config()->puerto()), static_cast<QWidget*>(config()->refrescar()),
              static_cast<QWidget*>(config()->baudRate()), static_cast<QWidget*>(config()->paridad()),
              static_cast<QWidget*>(config()->desde()), static_cast<QWidget*>(config()->hasta()),
              static_cast<QWidget*>(config()->timeout()), static_cast<QWidget*>(config()->principal())})
            if (w->isEnabled())
                nombres << w->objectName();
        return nombres;
    }

    // El de la línea primero: el de la prueba, creado después, es el reloj en uso (vigilantes y animaciones).
    RelojFalso linea;
    RelojFalso reloj;
    // Members are destroyed in reverse order, so the bus outlives the controller and the window,
    // and both clocks outlive the bus.
    std::unique_ptr<BusEnProceso> bus;
    std::unique_ptr<ModbusScannerController> controlador;
    std::unique_ptr<Navegador> ventana;
    ModbusScannerScreen* pantalla = nullptr;
};

// Keeps the same order as the list walked in habilitados(), because comparing two QStringList
// values is positional.
const QStringList todos{u"puertoCom"_s, u"actualizarPuertos"_s, u"baudrate"_s,    u"paridad"_s, u"desde"_s,
                        u"hasta"_s,     u"timeout"_s,           u"botonEscaneo"_s};

TEST_F(PantallaEscaner, SinPuertosElDesplegableInvitaYRefrescarSigueHabilitado)
{
    usarBus(busVacio, false);
    // The controller also lists the real serial ports of the machine, and with one present the
    // empty state cannot be reproduced. The test is then skipped rather than failed.
    if (!controlador->puertos().isEmpty())
        GTEST_SKIP() << "esta máquina tiene puertos serie: "
                     << controlador->puertos().join(u", "_s).toStdString();
    montar();
    EXPECT_EQ(config()->puerto()->count(), 0);
    // QComboBox shows its placeholder only while the index is -1, so this value is what makes the
    // invitation visible.
    EXPECT_EQ(config()->puerto()->currentIndex(), -1);
    EXPECT_EQ(config()->puerto()->placeholderText(), u"Sin puertos detectados"_s);
    EXPECT_EQ(habilitados(), todos);

    // Aparece el puerto del bus: un toque en refrescar lo lista y lo elige.
    fijarPuertosSerieExtra({puertoBus});
    UtilWidgets::clic(config()->refrescar());
    ASSERT_EQ(config()->puerto()->count(), 1);
    // Each entry carries the path as data and the controller's description as visible text, so the
    // choice is checked by path and the wording separately.
    EXPECT_EQ(config()->puerto()->currentData().toString(), puertoBus);
    EXPECT_EQ(config()->puerto()->currentText(), controlador->descripcionPuerto(puertoBus));
}

TEST_F(PantallaEscaner, QueSePuedeTocarDuranteUnEscaneoYDuranteUnaAutodeteccion)
{
    usarBus(busVacio);
    montar();
    EXPECT_EQ(config()->principal()->text(), u"Iniciar escaneo"_s);
    // La velocidad y la paridad elegidas van al controlador.
    config()->baudRate()->setCurrentIndex(config()->baudRate()->findData(19200));
    // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the user, so
    // the test emits it by hand to reach the controller.
    emit config()->baudRate()->activated(config()->baudRate()->currentIndex());
    EXPECT_EQ(controlador->baudRate(), 19200);
    // Goes back to 9600, the speed at which the simulated bus is configured, before scanning.
    config()->baudRate()->setCurrentIndex(config()->baudRate()->findData(9600));
    emit config()->baudRate()->activated(config()->baudRate()->currentIndex());
    QStringList velocidades;
    for (int i = 0; i < config()->baudRate()->count(); ++i)
        velocidades << config()->baudRate()->itemText(i);
    EXPECT_EQ(velocidades, (QStringList{u"1200 bps"_s, u"2400 bps"_s, u"4800 bps"_s, u"9600 bps"_s,
                                        u"19200 bps"_s, u"38400 bps"_s, u"57600 bps"_s, u"115200 bps"_s}));

    // With the range 1 to 5, address 1 gets no answer and the line stops at the probe of address
    // 2. That leaves the scan halfway, for as long as the test needs to look at the controls.
    bus->colgarCon = trama({2, 3});
    campos(u"1"_s, u"5"_s, u"50"_s);
    UtilWidgets::clic(config()->principal());
    ASSERT_TRUE(controlador->escaneando());
    EXPECT_EQ(habilitados(), QStringList{u"botonEscaneo"_s});
    EXPECT_EQ(config()->principal()->text(), u"Detener escaneo"_s);
    ASSERT_TRUE(esperarQue([this] { return bool(bus->colgada); }));
    QCoreApplication::processEvents();
    // El botón detiene.
    UtilWidgets::clic(config()->principal());
    // Stopping is only a request: the scan is still held by the hung line and does not finish
    // until it is released just below.
    EXPECT_TRUE(controlador->cancelarSolicitado());
    bus->soltarLinea = true;
    ASSERT_TRUE(esperarLibre());
    EXPECT_EQ(habilitados(), todos);
    EXPECT_EQ(config()->principal()->text(), u"Iniciar escaneo"_s);

    // La autodetección: nada se toca, tampoco el botón, que sigue diciendo "Iniciar escaneo"; el estado vacío
    // enseña la ruleta, el título y "Cancelar" antes del primer avance.
    bus->colgada = false;
    // Both flags go back to false before the next hang. A colgada left at true would satisfy the
    // next wait immediately, and a soltarLinea left at true would not hold the line.
    bus->soltarLinea = false;
    bus->colgarCon = trama({1, 3});
    controlador->iniciarAutodeteccion();
    ASSERT_TRUE(controlador->autodetectando());
    EXPECT_TRUE(habilitados().isEmpty());
    EXPECT_EQ(config()->principal()->text(), u"Iniciar escaneo"_s);
    EstadoVacio* vacio = resultados()->estadoVacio();
    EXPECT_EQ(vacio->modo(), EstadoVacio::Modo::autodetectando);
    EXPECT_TRUE(vacio->findChild<QWidget*>(u"ruletaAutodeteccion"_s)->isVisible());
    EXPECT_EQ(vacio->findChild<QLabel*>(u"tituloVacio"_s)->text(), u"Autodetectando baudrate/paridad…"_s);
    EXPECT_FALSE(vacio->findChild<QLabel*>(u"detalleVacio"_s)->isVisible());
    // Without a name, findChild returns the first QPushButton it meets, so this relies on
    // "Cancelar" coming before the other button; the text check below confirms it.
    auto* cancelar = vacio->findChild<QPushButton*>();
    ASSERT_TRUE(cancelar);
    EXPECT_EQ(cancelar->text(), u"Cancelar"_s);
    EXPECT_TRUE(cancelar->isVisible());
    EXPECT_FALSE(vacio->findChild<QPushButton*>(u"botonAutodetectar"_s)->isVisible());

    // Con el primer avance, la línea de lo que prueba; "Cancelar" la para.
    ASSERT_TRUE(esperarQue([this] { return bus->colgada && controlador->baudProbando().has_value(); }));
    // The controller already has the data of the first step, but the label may still depend on
    // events waiting in the queue.
    QCoreApplication::processEvents();
    // Speed, parity and counter are read from the controller, so the test does not fix the order
    // in which combinations are tried. Only address 1 is written literally, because the line hangs
    // on a frame to that unit.
    EXPECT_EQ(vacio->findChild<QLabel*>(u"detalleVacio"_s)->text(),
              u"Probando "_s % QString::number(*controlador->baudProbando()) % u" bps, paridad "_s %
                  Modbus::_nombreParidad(*controlador->paridadProbando()) %
                  u" — dirección 1 (combinación "_s % QString::number(controlador->comboActual()) % u"/"_s %
                  QString::number(controlador->totalCombos()) % u")"_s);
    UtilWidgets::clic(cancelar);
    // Autodetection has its own cancellation flag, separate from the cancelarSolicitado that the
    // scan uses.
    EXPECT_TRUE(controlador->cancelarAutoSolicitado());
    bus->soltarLinea = true;
    ASSERT_TRUE(esperarLibre());
    EXPECT_EQ(habilitados(), todos);
}

TEST_F(PantallaEscaner, ElProgresoTrasDiezDeDoscientasCuarentaYSiete)
{
    usarBus(busVacio);
    montar();
    EXPECT_FALSE(config()->progresoVisible());
    // Se cuelga al sondear la dirección 11: las diez primeras ya dieron su resultado.
    bus->colgarCon = trama({11, 3});
    campos(u"1"_s, u"247"_s, u"50"_s);
    UtilWidgets::clic(config()->principal());
    ASSERT_TRUE(esperarQue([this] { return bool(bus->colgada); }));
    // A second wait is needed because the line may hang on address 11 before the controller has
    // counted the result of address 10.
    ASSERT_TRUE(esperarQue([this] { return controlador->direccionesProbadas() == 10; }));
    asentar();
    EXPECT_TRUE(config()->progresoVisible());
    // The text mixes two figures on purpose: 11 is the address being probed now, while 10 counts
    // those already finished.
    EXPECT_EQ(config()->textoProgreso(), u"Probando dirección 11 · 10 / 247"_s);
    // destinoBarra is where the animation is heading and the QProgressBar value is where it has
    // arrived. They agree because asentar has let it finish: 10 / 247 is about 0.0405, which on
    // the bar's scale of 1000 rounds to 40.
    EXPECT_DOUBLE_EQ(config()->destinoBarra(), 10.0 / 247.0);
    EXPECT_EQ(config()->findChild<QProgressBar*>()->value(), qRound(10.0 / 247.0 * 1000));

    controlador->detenerEscaneo();
    bus->soltarLinea = true;
    ASSERT_TRUE(esperarLibre());
    asentar();
    EXPECT_FALSE(config()->progresoVisible());
}

TEST_F(PantallaEscaner, ElErrorDeLaConexionSigueHastaElSiguienteEscaneo)
{
    usarBus(busVacio);
    montar();
    bus->fallaApertura = true;
    campos(u"1"_s, u"3"_s, u"50"_s);
    UtilWidgets::clic(config()->principal());
    // The scan ends by itself because the port does not open, so there is no line to release.
    ASSERT_TRUE(esperarLibre());
    asentar();
    const QString error = u"No se pudo abrir el puerto "_s % puertoBus;
    EXPECT_EQ(config()->textoError(), error);

    // Una autodetección no lo quita, ni mientras corre ni al acabar.
    controlador->iniciarAutodeteccion();
    // Checked just after the start and again at the end. fallaApertura is still true, so the
    // autodetection cannot open the port either, and even so the scan's error has to remain.
    EXPECT_EQ(config()->textoError(), error);
    ASSERT_TRUE(esperarLibre());
    asentar();
    EXPECT_EQ(config()->textoError(), error);

    // El siguiente escaneo sí.
    bus->fallaApertura = false;
    UtilWidgets::clic(config()->principal());
    // The text is read without waiting for the scan to end: the error must go away when the new
    // scan starts, not with its result.
    asentar();
    EXPECT_EQ(config()->textoError(), QString());
    ASSERT_TRUE(esperarLibre());
}

// ─── Tarjetas ──────────────────────────────────────────────────────────────────────────────────

struct CasoTarjeta
{
    // Becomes the suffix of the test name, so it must be unique and use only letters, digits and
    // underscores, as GoogleTest requires.
    const char* nombre;
    ModbusDispositivo dispositivo;
    QString respuesta;
    // Only an answer with the code exito takes the success colour; the other codes in the table
    // take diferencia, even though the slave did respond.
    QRgb acento;
    QString tiempo;
    QString identificacion;
    QStringList insignias;
};

class TextosTarjeta : public ::testing::TestWithParam<CasoTarjeta>
{
};

// A missing field and an empty one do not give the same text. With maker Velmora, product
// Evaporador and no model, the card says "Velmora · Evaporador"; with an empty model it says just
// "Velmora", because the model takes precedence over the product by being present and is then
// dropped for being empty. A product code alone shows nothing.
ModbusDeviceIdInfo id(std::optional<QString> fabricante, std::optional<QString> producto,
                      std::optional<QString> modelo, std::optional<QString> codigo = std::nullopt)
{
    ModbusDeviceIdInfo i;
    i.vendorName = std::move(fabricante);
    i.productName = std::move(producto);
    i.modelName = std::move(modelo);
    i.productCode = std::move(codigo);
    return i;
}

TEST_P(TextosTarjeta, EnseñaLaRespuestaElTiempoLaIdentificacionYLasFunciones)
{
    const CasoTarjeta& caso = GetParam();
    TarjetaDispositivo tarjeta(caso.dispositivo);
    tarjeta.resize(420, 120);
    EXPECT_EQ(tarjeta.textoRespuesta(), caso.respuesta);
    EXPECT_EQ(tarjeta.acento(), caso.acento);
    // Microseconds are cut to whole milliseconds, not rounded: 999 gives "0 ms" and 12600 gives
    // "12 ms".
    EXPECT_EQ(tarjeta.textoTiempo(), caso.tiempo);
    EXPECT_EQ(tarjeta.textoIdentificacion(), caso.identificacion);
    // The badges follow the order of the function list, so {3, 1} puts "Holding registers" before
    // "Coils". A function without a name of its own, such as 5, is shown as "FC5".
    EXPECT_EQ(tarjeta.insignias(), caso.insignias);
}

// Each device is written as address, answer code, response time, supported functions and
// identification; the fields after it are the texts and the colour expected from the card.
INSTANTIATE_TEST_SUITE_P(
    Casos, TextosTarjeta,
    ::testing::Values(
        CasoTarjeta{"DireccionIlegalEnAmbar",
                    {1, C::direccionIlegal, microseconds(999), {3, 1}, std::nullopt},
                    u"Responde (registro de prueba no soportado)"_s,
                    TokensEscaner::diferencia,
                    u"0 ms"_s,
                    QString(),
                    {u"Holding registers"_s, u"Coils"_s}},
        CasoTarjeta{
            "SumaErronea",
            {2, C::sumaErronea, microseconds(12600), {}, id(u"Velmora"_s, u"Evaporador"_s, std::nullopt)},
            u"Responde con excepción: requestRxWrongChecksum"_s,
            TokensEscaner::diferencia,
            u"12 ms"_s,
            u"Velmora · Evaporador"_s,
            {}},
        CasoTarjeta{"CorrectaConModeloVacio",
                    {3, C::exito, microseconds(1000), {2, 4, 5}, id(u"Velmora"_s, u"Evaporador"_s, u""_s)},
                    u"Responde correctamente"_s,
                    TokensEscaner::exito,
                    u"1 ms"_s,
                    u"Velmora"_s,
                    {u"Entradas discretas"_s, u"Input registers"_s, u"FC5"_s}},
        CasoTarjeta{
            "FuncionNoSoportadaConModelo",
            {4, C::funcionIlegal, microseconds(0), {3}, id(std::nullopt, u"Evaporador"_s, u"VX-EV2"_s)},
            u"Responde (función no soportada)"_s,
            TokensEscaner::diferencia,
            u"0 ms"_s,
            u"VX-EV2"_s,
            {u"Holding registers"_s}},
        CasoTarjeta{"SoloCodigoDeProducto",
                    {5,
                     C::dispositivoOcupado,
                     microseconds(250000),
                     {3},
                     id(std::nullopt, std::nullopt, std::nullopt, u"CT10"_s)},
                    u"Responde con excepción: deviceBusy"_s,
                    TokensEscaner::diferencia,
                    u"250 ms"_s,
                    QString(),
                    {u"Holding registers"_s}},
        CasoTarjeta{"IdentificacionVacia",
                    {6, C::exito, microseconds(4321), {}, id(u""_s, u""_s, std::nullopt)},
                    u"Responde correctamente"_s,
                    TokensEscaner::exito,
                    u"4 ms"_s,
                    QString(),
                    {}}),
    [](const ::testing::TestParamInfo<CasoTarjeta>& info) { return std::string(info.param.nombre); });

TEST_F(PantallaEscaner, LasTarjetasSeApaganDuranteElEscaneoYSeEncienden)
{
    usarBus(busDos);
    montar();
    QSignalSpy abrir(pantalla, &ModbusScannerScreen::abrirMapeado);
    // Se cuelga al sondear la dirección 3, con las dos tarjetas ya en la lista.
    bus->colgarCon = trama({3, 3});
    campos(u"1"_s, u"4"_s, u"50"_s);
    UtilWidgets::clic(config()->principal());
    ASSERT_TRUE(esperarQue([this] { return bool(bus->colgada); }));
    ASSERT_TRUE(esperarQue([this] { return controlador->dispositivos().size() == 2; }));
    UtilWidgets::procesar();
    // The pointers are kept to compare them after the scan: if the panel rebuilt its cards when it
    // ends, the lists would differ even with equal texts.
    const QList<TarjetaDispositivo*> tarjetas = resultados()->tarjetas();
    ASSERT_EQ(tarjetas.size(), 2);
    EXPECT_EQ(resultados()->textoCuenta(), u"2"_s);
    EXPECT_EQ(tarjetas[0]->direccion(), 1);
    EXPECT_EQ(tarjetas[0]->textoRespuesta(), u"Responde (registro de prueba no soportado)"_s);
    // The bus gives unit 1 a maker, a product code and a revision, but neither a product name nor
    // a model, so only the maker is left to show.
    EXPECT_EQ(tarjetas[0]->textoIdentificacion(), u"Velmora"_s);
    // Function 3 counts as supported although register 0 gives an illegal address, since that
    // answer shows the function exists. Functions 1 and 2 answer with illegal function and are
    // left out, and 4 has a register to read.
    EXPECT_EQ(tarjetas[0]->insignias(), (QStringList{u"Holding registers"_s, u"Input registers"_s}));
    EXPECT_EQ(tarjetas[1]->textoRespuesta(), u"Responde correctamente"_s);
    EXPECT_EQ(tarjetas[1]->insignias(), (QStringList{u"Holding registers"_s, u"Coils"_s}));
    // Entran una vez.
    EXPECT_LT(tarjetas[0]->entrada(), 1.0);
    asentar();
    EXPECT_EQ(tarjetas[0]->entrada(), 1.0);
    for (TarjetaDispositivo* t : tarjetas) {
        EXPECT_FALSE(t->habilitada());
        EXPECT_EQ(t->toolTip(), TarjetaDispositivo::ayudaDeshabilitada);
    }
    // Clicks a disabled card on purpose: the tooltip alone would not prove that the signal stays
    // silent.
    UtilWidgets::clic(tarjetas[0]);
    EXPECT_EQ(abrir.count(), 0);

    bus->soltarLinea = true;
    ASSERT_TRUE(esperarLibre());
    UtilWidgets::procesar();
    // Las mismas tarjetas, sin volver a entrar, ya se pueden tocar.
    ASSERT_EQ(resultados()->tarjetas(), tarjetas);
    for (TarjetaDispositivo* t : tarjetas) {
        EXPECT_TRUE(t->habilitada());
        EXPECT_TRUE(t->toolTip().isEmpty());
        EXPECT_EQ(t->entrada(), 1.0);
    }
    UtilWidgets::clic(tarjetas[0]);
    ASSERT_EQ(abrir.count(), 1);
    // The signal carries the address of the slave, 1, and not the position of the card in the
    // list, which is 0.
    EXPECT_EQ(abrir.at(0).at(0).toInt(), 1);
    EXPECT_EQ(mensajes(), QStringList{u"Escaneo completado — 2 dispositivo(s) encontrado(s)"_s});
}

TEST_F(PantallaEscaner, LaOfertaDeAutodetectarSoloTrasUnEscaneoQueProbo)
{
    usarBus(busVacio);
    montar();
    // The panel keeps the same EstadoVacio through its modes, so the pointers taken here remain
    // useful for the whole test.
    EstadoVacio* vacio = resultados()->estadoVacio();
    auto* titulo = vacio->findChild<QLabel*>(u"tituloVacio"_s);
    auto* autodetectar = vacio->findChild<QPushButton*>(u"botonAutodetectar"_s);
    EXPECT_EQ(vacio->modo(), EstadoVacio::Modo::invitacion);
    EXPECT_EQ(titulo->text(), u"Configura el puerto y pulsa \"Iniciar escaneo\""_s);
    EXPECT_FALSE(autodetectar->isVisible());
    EXPECT_EQ(resultados()->textoCuenta(), u"0"_s);

    // Un puerto que no abre no prueba ninguna dirección: sigue la invitación.
    bus->fallaApertura = true;
    campos(u"1"_s, u"3"_s, u"50"_s);
    UtilWidgets::clic(config()->principal());
    ASSERT_TRUE(esperarLibre());
    EXPECT_EQ(vacio->modo(), EstadoVacio::Modo::invitacion);

    bus->fallaApertura = false;
    // La línea se cuelga con la primera trama, así que el escaneo sigue en marcha mientras se mira su título
    // (sin colgarla, el bus vacío puede acabar el escaneo antes de que el clic vuelva).
    bus->colgarCon = QByteArray(1, '\x01');
    UtilWidgets::clic(config()->principal());
    ASSERT_TRUE(esperarQue([this] { return bool(bus->colgada); }));
    EXPECT_EQ(titulo->text(), u"Buscando dispositivos que respondan…"_s);
    bus->soltarLinea = true;
    ASSERT_TRUE(esperarLibre());
    UtilWidgets::procesar();
    // Unlike the attempt with the port closed, this scan did probe addresses and found nobody,
    // which is the condition for offering autodetection.
    EXPECT_EQ(vacio->modo(), EstadoVacio::Modo::oferta);
    EXPECT_EQ(titulo->text(), u"No se encontró ningún dispositivo en el rango escaneado."_s);
    EXPECT_EQ(vacio->findChild<QLabel*>(u"detalleVacio"_s)->text(),
              u"Si no estás seguro del baudrate/paridad del equipo, se pueden probar las combinaciones "
              u"habituales automáticamente."_s);
    ASSERT_TRUE(autodetectar->isVisible());
    EXPECT_EQ(autodetectar->text(), u"Autodetectar baudrate/paridad"_s);
    UtilWidgets::clic(autodetectar);
    EXPECT_TRUE(controlador->autodetectando());
    // colgarCon still matches the frames to unit 1, but soltarLinea stays true from the scan
    // before, so the autodetection can run to the end.
    ASSERT_TRUE(esperarLibre());
    // Sin nada en el bus: el error de la autodetección llega como mensaje en rojo.
    UtilWidgets::procesar();
    // Uses contains instead of comparing the whole list, because cards from the previous scans may
    // still be on screen.
    EXPECT_TRUE(mensajes().contains(u"No se detectó ningún dispositivo en las combinaciones habituales de "
                                    u"baudrate/paridad. Revisa cableado y dirección."_s));
}

struct CasoDisposicion
{
    int ancho;
    bool dosColumnas;
};

// Takes the parameter through WithParamInterface because PantallaEscaner already derives from
// Test; TestWithParam would bring in a second Test base.
class DisposicionEscaner : public PantallaEscaner, public ::testing::WithParamInterface<CasoDisposicion>
{
};

TEST_P(DisposicionEscaner, DosColumnasDesdeNovecientos)
{
    usarBus(busVacio);
    montar(QSize(GetParam().ancho, 900));
    // The breakpoint depends on the width of the area, so this first ensures that nothing has
    // taken pixels from it; one pixel less would turn the 900 case into the 899 one.
    ASSERT_EQ(pantalla->area()->width(), GetParam().ancho);
    EXPECT_EQ(pantalla->dosColumnas(), GetParam().dosColumnas);
    // The panels may sit inside intermediate widgets, so their positions are converted to the
    // area's coordinates before comparing them.
    const QRect configEnArea(config()->mapTo(pantalla->area(), QPoint()), config()->size());
    const QRect resultadosEnArea(resultados()->mapTo(pantalla->area(), QPoint()), resultados()->size());
    const QRect huecoEnArea(pantalla->huecoLibrerias()->mapTo(pantalla->area(), QPoint()),
                            pantalla->huecoLibrerias()->size());
    EXPECT_EQ(configEnArea.topLeft(), QPoint(16, 16));
    // QRect::bottom() is the last row inside the rectangle, top + height - 1, so the 1 moves to
    // the first free row and the 16 is the gap.
    EXPECT_EQ(huecoEnArea.top(), configEnArea.bottom() + 1 + 16);
    if (GetParam().dosColumnas) {
        EXPECT_LE(configEnArea.width(), 380);
        // Left margin, column and gap add up to 412. With a width of 900 the right edge falls at
        // 883, which leaves 472 pixels for the results.
        EXPECT_EQ(resultadosEnArea.left(), 16 + 380 + 16);
        EXPECT_EQ(resultadosEnArea.right(), GetParam().ancho - 16 - 1);
        EXPECT_EQ(resultadosEnArea.top(), 16);
        EXPECT_EQ(resultadosEnArea.bottom(), pantalla->area()->height() - 16 - 1);
    } else {
        EXPECT_EQ(resultadosEnArea.height(), 420);
        EXPECT_EQ(resultadosEnArea.left(), 16);
        EXPECT_EQ(resultadosEnArea.top(), huecoEnArea.bottom() + 1 + 16);
        // Almost the full width is required, with 20 pixels of slack: at 899 the panel must
        // measure at least 847.
        EXPECT_GE(configEnArea.width(), GetParam().ancho - 2 * 16 - 20);
    }
}

INSTANTIATE_TEST_SUITE_P(Anchos, DisposicionEscaner,
                         ::testing::Values(CasoDisposicion{899, false}, CasoDisposicion{900, true}),
                         [](const auto& info) { return std::to_string(info.param.ancho); });

TEST_F(PantallaEscaner, UnMensajeSinPestanaNoSeEnsenaLuego)
{
    usarBus(busVacio, false);
    // Clears any selection so that the missing-port error appears whatever serial ports the
    // machine has.
    controlador->seleccionarPuerto(std::nullopt);
    montar();
    // Con la pestaña: el error en rojo.
    controlador->iniciarEscaneo();
    UtilWidgets::procesar();
    EXPECT_EQ(mensajes(), QStringList{u"Selecciona un puerto COM"_s});

    // Sin ella, el mismo error se pierde; al volver no aparece.
    ventana.reset();
    // Runs with no screen alive and before mounting the new one, so a message kept for later would
    // show up in it.
    controlador->iniciarEscaneo();
    montar();
    UtilWidgets::procesar();
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(PantallaEscaner, LaPantallaQueSeVaDespuesNoLeQuitaLosMensajesALaNueva)
{
    usarBus(busVacio, false);
    controlador->seleccionarPuerto(std::nullopt);
    montar();
    // Otra pestaña nueva sobre el mismo controlador (la que sustituye a la vieja) y luego se va la vieja.
    auto otra = std::make_unique<Navegador>();
    auto* nueva = new ModbusScannerScreen(controlador.get(), {}, nullptr, std::nullopt, {});
    otra->empujar(nueva, Transicion::ninguna());
    UtilWidgets::mostrar(otra.get(), QSize(1200, 800));
    // The old screen goes after the new one is connected to the controller. If it removed the
    // message receiver on leaving without checking whose it was, the new screen would be left
    // without messages.
    ventana.reset();
    controlador->iniciarEscaneo();
    UtilWidgets::procesar();
    QStringList enLaNueva;
    // mensajes() cannot be used here because it searches ventana, which is already empty.
    for (QWidget* t : otra->findChildren<QWidget*>(QString::fromLatin1(SnackBarUtils::nombreTarjeta)))
        for (QLabel* l : t->findChildren<QLabel*>())
            if (l->text().size() > 1)
                enLaNueva << l->text();
    EXPECT_EQ(enLaNueva, QStringList{u"Selecciona un puerto COM"_s});

    // Oculta (otra pestaña a la vista), el mensaje se pierde.
    otra->hide();
    controlador->iniciarEscaneo();
    otra->show();
    UtilWidgets::procesar();
    // The single card is the one from the earlier error, still on screen; the error raised while
    // hidden has added none.
    EXPECT_EQ(otra->findChildren<QWidget*>(QString::fromLatin1(SnackBarUtils::nombreTarjeta)).size(), 1);
}

// Con el desplazamiento, los puntos de una librería que caen antes de 0 o después de 65535 no llegan a la
// ventana que se abre, y el mensaje dice cuántos son; sin ninguno fuera, no hay mensaje.
TEST_F(PantallaEscaner, UnaLibreriaAbreSinLosPuntosQueElDesplazamientoSacaDelBus)
{
    struct Caso
    {
        int desplazamiento;
        QList<int> leidos;
        QString mensaje;
    };
    // The library has registers 0, 100 and 65535. With offset 1 the last becomes 65536 and drops
    // out; with -101 the first two become -101 and -1, and only 65434 remains. The messages also
    // cover the singular and the plural.
    const Caso casos[] = {
        {0, {0, 100, 65535}, {}},
        {1,
         {1, 101},
         u"1 punto de VX.xlsx queda fuera del bus (0-65535) con el desplazamiento 1 y no se lee"_s},
        {-101,
         {65434},
         u"2 puntos de VX.xlsx quedan fuera del bus (0-65535) con el desplazamiento -101 y no se leen"_s},
    };
    // The stores go to a temporary folder that is deleted on leaving the test, so this object must
    // live until they have been closed at the end.
    QTemporaryDir cajas;
    AlmacenCajas::instancia().setCarpeta(cajas.path());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.desplazamiento);
        usarBus(busVacio);
        montar();
        ModbusLibrary libreria;
        libreria.clave = u"vx"_s;
        libreria.nombreArchivo = u"VX.xlsx"_s;
        for (int registro : {0, 100, 65535}) {
            LibraryPoint p;
            p.registro = registro;
            p.nombre = u"P"_s + QString::number(registro);
            libreria.puntos.push_back(p);
        }
        // Emits the screen's own signal, with unit 1 and the offset of the case, to go straight to
        // opening the window without passing through the library panel.
        emit pantalla->abrirLibreria(libreria, 1, c.desplazamiento, 9600, Paridad::ninguna);
        UtilWidgets::procesar();
        ASSERT_EQ(pantalla->ventanasMapeado().size(), 1);
        const auto& abierta = pantalla->ventanasMapeado().front()->estado()->parametros().libreria;
        ASSERT_TRUE(abierta);
        QList<int> leidos;
        // The points in the opened window keep the register of the library without the offset, so
        // it is added here to obtain the address on the bus.
        for (const LibraryPoint& p : abierta->puntos)
            leidos << p.registro + c.desplazamiento;
        EXPECT_EQ(leidos, c.leidos);
        EXPECT_EQ(mensajes(), c.mensaje.isEmpty() ? QStringList{} : QStringList{c.mensaje});
        // The same order as in the fixture's destructor. Without this wait, the next turn would
        // destroy a bus that still has live ports.
        ventana.reset();
        controlador.reset();
        EXPECT_TRUE(esperarQue([this] { return bus->puertosVivos == 0; }, 10000));
    }
    AlmacenCajas::instancia().cerrarTodas();
}

TEST(PuntoPulsante, LatePorSiempreEntreElTercioYElEntero)
{
    // Created before the point so that its animation runs on this clock and not on real time.
    RelojFalso reloj;
    PuntoPulsante punto;
    UtilWidgets::mostrar(&punto);
    EXPECT_EQ(punto.size(), QSize(9, 9));
    EXPECT_NEAR(punto.opacidad(), 0.35, 1e-6);
    // 900 ms hacia el entero, 900 de vuelta, y otra vez.
    for (const double esperada : {1.0, 0.35, 1.0}) {
        reloj.avanzar(milliseconds(900));
        EXPECT_NEAR(punto.opacidad(), esperada, 0.02);
    }
    // A mitad de un sentido, con la curva de entrada y salida, va por la mitad.
    reloj.avanzar(milliseconds(450));
    // After three stretches the opacity is at 1 and going down. Halfway through the 900 ms a
    // symmetrical curve is at the middle of the range: (0.35 + 1) / 2 = 0.675.
    EXPECT_NEAR(punto.opacidad(), 0.675, 0.03);
}

} // namespace PantallaEscanerTestInterno
