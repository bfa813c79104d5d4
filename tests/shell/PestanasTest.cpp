// Pantallas de pestaña: qué peticiones del bus atiende cada una y solo mientras es la activa.

#include "Kit/Marco/AtajosBus.h"
#include "Main/Navegacion/Pestanas/Archivos/AlmacenArchivos.h"
#include "Main/Navegacion/Pestanas/Archivos/ArchivosScreen.h"
#include "Main/Navegacion/Pestanas/CodigosQr/CodigosQrRepositorio.h"
#include "Main/Navegacion/Pestanas/CodigosQr/CodigosQrScreen.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/GestorEnlacesScreen.h"
#include "Main/Navegacion/Pestanas/Instalaciones/InstalacionesScreen.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/GraficaMapeadoController.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/ModbusScannerController.h"
#include "Main/Navegacion/Pestanas/ModbusScanner/ModbusScannerScreen.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/FormulariosRepositorio.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/ServicioTecnicoScreen.h"
#include "Main/Navegacion/Pestanas/Simuladores/SimuladoresRepositorio.h"
#include "Main/Navegacion/Pestanas/Simuladores/SimuladoresScreen.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuariosRepositorio.h"
#include "Main/Navegacion/Pestanas/Usuarios/UsuariosScreen.h"
#include "Main/Navegacion/Pestanas/VelmoraTechnology/VelmoraTechnologyScreen.h"
#include "Plataforma/Backend/ClienteBackend.h"

#include "RelojFalso.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Qt::StringLiterals;
using Atajo = PantallaPestana::Atajo;

namespace PestanasTest {

// Sends search, refresh and return-to-root requests through AtajosBus and reads each screen's
// counters to see which ones it took. The table test builds a screen per row, first with another
// tab active and then with its own label active. The active tab is state shared through static
// calls, so a test sets it before asking and clears it at the end. The remaining tests cover a
// returned chart reopened by the scanner screen, the chart controller's periodic check, and a
// screen that answers to a row key instead of its label.
struct CasoPestana
{
    std::string nombre;
    std::function<PantallaPestana*()> crear;
    bool buscar, refrescar, volver;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CasoPestana; without it a failing case would be printed as raw bytes.
void PrintTo(const CasoPestana& c, std::ostream* salida)
{
    *salida << c.nombre;
}

class PestanaP : public testing::TestWithParam<CasoPestana>
{
};

} // namespace PestanasTest

using namespace PestanasTest;

TEST_P(PestanaP, AtiendeSusPeticionesSoloSiEsLaActiva)
{
    const CasoPestana& caso = GetParam();
    // The factory returns a bare pointer, and this takes ownership so the screen is deleted when
    // the case ends.
    std::unique_ptr<PantallaPestana> pestana(caso.crear());
    // Otra pestaña viva a la vez (como durante una transición) con otra etiqueta.
    ArchivosScreen otra(new AlmacenArchivos(ClienteBackend::instancia()));
    AtajosBus::setPestanaActiva(u"Inicio"_s);
    AtajosBus::pedirBuscar();
    AtajosBus::pedirRefrescar();
    AtajosBus::pedirVolverRaiz();
    // Counters only add up, so a zero sum means none of the three was taken. It also gives the
    // checks below a clean start, where exactly 1 is expected.
    EXPECT_EQ(pestana->atendidas(Atajo::Buscar) + pestana->atendidas(Atajo::Refrescar) +
                  pestana->atendidas(Atajo::VolverRaiz),
              0);

    AtajosBus::setPestanaActiva(pestana->etiqueta());
    AtajosBus::pedirBuscar();
    AtajosBus::pedirRefrescar();
    AtajosBus::pedirVolverRaiz();
    // The flags of the row decide the count: CodigosQr has false, true, false, so it must end with
    // 0, 1 and 0 even though all three requests were sent while it was active.
    EXPECT_EQ(pestana->atendidas(Atajo::Buscar), caso.buscar ? 1 : 0);
    EXPECT_EQ(pestana->atendidas(Atajo::Refrescar), caso.refrescar ? 1 : 0);
    EXPECT_EQ(pestana->atendidas(Atajo::VolverRaiz), caso.volver ? 1 : 0);
    // In the Archivos row both screens carry the same label, so the second one matches the active
    // tab too and cannot be expected to stay at 0.
    if (pestana->etiqueta() != otra.etiqueta()) {
        EXPECT_EQ(otra.atendidas(Atajo::Buscar) + otra.atendidas(Atajo::Refrescar), 0);
    }
    // Leaves no tab active, so the label of this case does not carry over into the next test.
    AtajosBus::setPestanaActiva(std::nullopt);
}

// The three booleans closing each row are buscar, refrescar and volver, in that order. Rows hold
// factories because the values are built when the tests are registered, before a test body runs.
// The last lambda turns nombre into the test suffix, so names must be unique and use only letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Tabla, PestanaP,
    testing::Values(
        CasoPestana{
            "ServicioTecnico",
            [] { return new ServicioTecnicoScreen(new FormulariosRepositorio(ClienteBackend::instancia())); },
            false, true, true},
        CasoPestana{"GestorEnlaces", [] { return new GestorEnlacesScreen(u"u1"_s, false, std::nullopt, {}); },
                    true, true, true},
        CasoPestana{"Archivos",
                    [] { return new ArchivosScreen(new AlmacenArchivos(ClienteBackend::instancia())); }, true,
                    true, true},
        CasoPestana{"Planificacion", [] { return new InstalacionesScreen(false); }, true, true, true},
        CasoPestana{"VelmoraIntelligence", [] { return new VelmoraTechnologyScreen({}); }, false, true,
                    false},
        CasoPestana{"Simuladores",
                    [] {
                        return new SimuladoresScreen(true,
                                                     new SimuladoresRepositorio(ClienteBackend::instancia()));
                    },
                    false, true, true},
        CasoPestana{"CodigosQr",
                    [] { return new CodigosQrScreen(new CodigosQrRepositorio(ClienteBackend::instancia())); },
                    false, true, false},
        CasoPestana{"Usuarios",
                    [] {
                        return new UsuariosScreen(new UsuariosRepositorio(ClienteBackend::instancia()), {},
                                                  u"u1"_s, true);
                    },
                    true, true, true}),
    [](const testing::TestParamInfo<CasoPestana>& info) { return info.param.nombre; });

TEST(ModbusScannerScreen, UnaGraficaDevueltaSeReabreYSeAvisa)
{
    RelojFalso reloj;
    ModbusScannerController controlador;
    // This and the controller are declared before the screen, so they are destroyed after it and
    // the pointers it receives stay valid for its whole life.
    GraficasAncladas ancladas;
    std::vector<int> consumidas;
    auto* grafica =
        new GraficaMapeadoController(QStringLiteral("/dev/ttyUSB0"), 9600, Paridad::ninguna, 300, 3);
    ModbusScannerScreen pantalla(&controlador, {}, &ancladas, std::nullopt, {});
    EXPECT_TRUE(controlador.ventanasGrafica().empty());
    // The window opens and the callback runs within this call, so the checks below need no clock
    // advance.
    pantalla.actualizar(std::make_pair(grafica, 7), [&](int id) { consumidas.push_back(id); });
    ASSERT_TRUE(controlador.tieneVentanaGrafica(7));
    EXPECT_EQ(consumidas, std::vector<int>{7});
    // La misma devolución otra vez (ya está abierta): no se avisa de nuevo.
    pantalla.actualizar(std::make_pair(grafica, 7), [&](int id) { consumidas.push_back(id); });
    // Id 7 already has its window, so the second callback is not run and the list keeps its single
    // entry.
    EXPECT_EQ(consumidas.size(), 1u);
}

TEST(GraficaMapeadoController, AdoptarRevisaCadaDosSegundosHastaDesecharla)
{
    RelojFalso reloj;
    GraficaMapeadoController grafica(QStringLiteral("/dev/ttyUSB0"), 9600, Paridad::ninguna, 300, 5);
    EXPECT_FALSE(grafica.sondeando());
    grafica.adoptarSeriesExistentes();
    EXPECT_TRUE(grafica.sondeando());
    // Covers two periods of two seconds: the check has to keep repeating, not stop after firing
    // once.
    reloj.avanzar(std::chrono::milliseconds(4000));
    EXPECT_TRUE(grafica.sondeando());
    grafica.adoptarSeriesExistentes(); // sustituye el temporizador
    EXPECT_TRUE(grafica.sondeando());
    // Called explicitly while the object is still alive on the stack, so its state can be
    // inspected afterwards.
    grafica.dispose();
    EXPECT_FALSE(grafica.sondeando());
    // Sin series no hay nada que leer: ninguna revisión arranca un trabajador.
    reloj.avanzar(std::chrono::milliseconds(6000));
    // Three more periods have passed since dispose, and still no worker exists.
    EXPECT_FALSE(grafica.conTrabajador());
}

TEST(PantallaPestana, ConLaClaveDeSuFilaAtiendeSoloPorEsaClave)
{
    ArchivosScreen pestana(new AlmacenArchivos(ClienteBackend::instancia()));
    pestana.setClave(u"fila-archivos"_s);
    AtajosBus::setPestanaActiva(pestana.etiqueta());
    AtajosBus::pedirBuscar();
    // The label is active but the screen has a key, so the key replaces the label rather than
    // adding a second match.
    EXPECT_EQ(pestana.atendidas(Atajo::Buscar), 0);
    AtajosBus::setPestanaActiva(u"fila-archivos"_s);
    AtajosBus::pedirBuscar();
    // Exactly 1 also shows that the earlier, unmatched request was not kept and served once the
    // key became active.
    EXPECT_EQ(pestana.atendidas(Atajo::Buscar), 1);
    // El título de la barra sigue siendo el suyo.
    EXPECT_EQ(pestana.etiqueta(), u"Archivos"_s);
    AtajosBus::setPestanaActiva(std::nullopt);
}
