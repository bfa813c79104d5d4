// La tabla de filas de derechos a etiquetas de pestañas y posiciones.

#include "Main/Navegacion/TablaPestanas.h"
#include "Main/Navegacion/DerechosUsuario.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace TablaPestanasTest {

// One user row as JSON with the tabs it must give. The two positions are zero-based indexes into
// etiquetas, and std::nullopt means the row has no such tab.
struct CasoPestanas
{
    // GoogleTest uses this text as the last part of the test's name, so it must be unique among
    // the cases and hold only ASCII letters, digits or underscores; otherwise registration aborts
    // the run.
    std::string nombre;
    Json fila;
    QStringList etiquetas;
    std::optional<int> enlaces;
    std::optional<int> modbus;
};

// What a row that states no rights gives. Five of the rights count as granted when absent; the
// other four tabs of the full list need an explicit true or the admin role.
const QStringList porDefecto = {u"Inicio"_s,   u"Servicio Técnico"_s, u"Mis Instalaciones"_s,
                                u"Archivos"_s, u"Planificación"_s,    u"Escáner Modbus"_s,
                                u"Ajustes"_s};
const QStringList todas = {u"Inicio"_s,
                           u"Servicio Técnico"_s,
                           u"Mis Instalaciones"_s,
                           u"Archivos"_s,
                           u"Planificación"_s,
                           u"Escáner Modbus"_s,
                           u"Velmora Intelligence"_s,
                           u"Simuladores"_s,
                           u"Códigos QR"_s,
                           u"Usuarios y Configuración"_s,
                           u"Ajustes"_s};

// Fila con todos los derechos a falso salvo `columna`.
Json soloUno(const char* columna)
{
    // nlohmann builds an object from a list of pairs that start with text. The false values must
    // be written out, because an absent column would grant five of the rights.
    Json fila = {{"rol", nullptr},
                 {"ver_tab_st", false},
                 {"ver_tab_archivos", false},
                 {"ver_tab_instalaciones", false},
                 {"ver_tab_enlaces", false},
                 {"ver_tab_usuarios", false},
                 {"ver_tab_modbus", false},
                 {"ver_tab_velmora", false},
                 {"ver_tab_simuladores", false},
                 {"ver_tab_qr", false}};
    // With nullptr the row stays without rights. A misspelt column would not fail here: operator[]
    // would add it as a new key and leave the real one false.
    if (columna)
        fila[columna] = true;
    return fila;
}

std::vector<CasoPestanas> casos()
{
    std::vector<CasoPestanas> c;
    c.push_back({"FilaVacia", Json::object(), porDefecto, 2, 5});
    // A null column counts as absent, not as false: ver_tab_st is null and Servicio Técnico still
    // shows.
    c.push_back({"ColumnasNulas",
                 {{"rol", nullptr}, {"ver_tab_st", nullptr}, {"ver_tab_usuarios", nullptr}},
                 porDefecto,
                 2,
                 5});
    c.push_back({"AdminConTodoVacio", {{"rol", "admin"}}, todas, 2, 5});
    // An explicit false hides this tab even from an admin. Everything behind it moves up one
    // place, so Modbus goes from 5 to 4.
    c.push_back({"AdminSinEnlaces",
                 {{"rol", "admin"}, {"ver_tab_enlaces", false}},
                 [] {
                     QStringList l = todas;
                     l.removeAll(u"Mis Instalaciones"_s);
                     return l;
                 }(),
                 std::nullopt,
                 4});
    // These four columns, unlike ver_tab_enlaces or ver_tab_archivos, cannot take a tab away from
    // an admin: the role alone grants them.
    c.push_back({"AdminConDerechosFalsos",
                 {{"rol", "admin"},
                  {"ver_tab_velmora", false},
                  {"ver_tab_simuladores", false},
                  {"ver_tab_qr", false},
                  {"ver_tab_usuarios", false}},
                 todas,
                 2,
                 5});
    // Archivos stands at 3, between the two tracked tabs, so enlaces keeps position 2 and only
    // Modbus moves, from 5 to 4.
    c.push_back({"AdminSinArchivos",
                 {{"rol", "admin"}, {"ver_tab_archivos", false}},
                 [] {
                     QStringList l = todas;
                     l.removeAll(u"Archivos"_s);
                     return l;
                 }(),
                 2,
                 4});
    // The role is compared with its exact case. "Admin" is no error, it just gives the tabs of an
    // ordinary user.
    c.push_back({"RolQueSoloSeParece", {{"rol", "Admin"}}, porDefecto, 2, 5});
    c.push_back({"UsuariosSinSerAdmin",
                 {{"ver_tab_usuarios", true}},
                 [] {
                     QStringList l = porDefecto;
                     // Index 6 is where Ajustes stands in porDefecto, so the new label lands just
                     // before it and Ajustes stays last.
                     l.insert(6, u"Usuarios y Configuración"_s);
                     return l;
                 }(),
                 2,
                 5});
    c.push_back({"SinServicioTecnico",
                 {{"ver_tab_st", false}},
                 [] {
                     QStringList l = porDefecto;
                     l.removeAll(u"Servicio Técnico"_s);
                     return l;
                 }(),
                 1,
                 4});
    // Inicio and Ajustes depend on no column, so they remain when every right is false.
    c.push_back({"NingunDerecho", soloUno(nullptr), {u"Inicio"_s, u"Ajustes"_s}, std::nullopt, std::nullopt});
    c.push_back({"SoloServicioTecnico",
                 soloUno("ver_tab_st"),
                 {u"Inicio"_s, u"Servicio Técnico"_s, u"Ajustes"_s},
                 std::nullopt,
                 std::nullopt});
    c.push_back({"SoloEnlaces",
                 soloUno("ver_tab_enlaces"),
                 {u"Inicio"_s, u"Mis Instalaciones"_s, u"Ajustes"_s},
                 1,
                 std::nullopt});
    c.push_back({"SoloArchivos",
                 soloUno("ver_tab_archivos"),
                 {u"Inicio"_s, u"Archivos"_s, u"Ajustes"_s},
                 std::nullopt,
                 std::nullopt});
    // The column names mislead here: ver_tab_instalaciones governs Planificación, while Mis
    // Instalaciones hangs on ver_tab_enlaces.
    c.push_back({"SoloPlanificacion",
                 soloUno("ver_tab_instalaciones"),
                 {u"Inicio"_s, u"Planificación"_s, u"Ajustes"_s},
                 std::nullopt,
                 std::nullopt});
    c.push_back({"SoloModbus",
                 soloUno("ver_tab_modbus"),
                 {u"Inicio"_s, u"Escáner Modbus"_s, u"Ajustes"_s},
                 std::nullopt,
                 1});
    c.push_back({"SoloVelmora",
                 soloUno("ver_tab_velmora"),
                 {u"Inicio"_s, u"Velmora Intelligence"_s, u"Ajustes"_s},
                 std::nullopt,
                 std::nullopt});
    c.push_back({"SoloSimuladores",
                 soloUno("ver_tab_simuladores"),
                 {u"Inicio"_s, u"Simuladores"_s, u"Ajustes"_s},
                 std::nullopt,
                 std::nullopt});
    c.push_back({"SoloQr",
                 soloUno("ver_tab_qr"),
                 {u"Inicio"_s, u"Códigos QR"_s, u"Ajustes"_s},
                 std::nullopt,
                 std::nullopt});
    c.push_back({"SoloUsuarios",
                 soloUno("ver_tab_usuarios"),
                 {u"Inicio"_s, u"Usuarios y Configuración"_s, u"Ajustes"_s},
                 std::nullopt,
                 std::nullopt});
    return c;
}

// GoogleTest finds this overload through the parameter's namespace and prints the case's name;
// without it a failure would show the struct as raw bytes.
void PrintTo(const CasoPestanas& caso, std::ostream* salida)
{
    *salida << caso.nombre;
}

class TablaPestanasP : public testing::TestWithParam<CasoPestanas>
{
};

} // namespace TablaPestanasTest

using namespace TablaPestanasTest;

TEST_P(TablaPestanasP, EtiquetasYPosiciones)
{
    const CasoPestanas& caso = GetParam();
    const auto derechos = DerechosUsuario::desdeFila(caso.fila);
    // Must stop the test on failure, since the lines below dereference the result. The error text
    // is only built when the check fails.
    ASSERT_TRUE(derechos.ok()) << derechos.error().toStdString();

    QStringList etiquetas;
    for (const NavItem& item : TablaPestanas::items(*derechos))
        etiquetas << item.etiqueta;
    EXPECT_EQ(etiquetas, caso.etiquetas);

    const auto enlaces = TablaPestanas::posicionEnlaces(*derechos);
    const auto modbus = TablaPestanas::posicionModbus(*derechos);
    EXPECT_EQ(enlaces, caso.enlaces);
    EXPECT_EQ(modbus, caso.modbus);
    // Las posiciones calculadas señalan la pestaña que dicen.
    if (enlaces) {
        // Ties the computed position to the real list instead of to the expected number. value()
        // returns an empty text for an index out of range, so a wrong position fails the check
        // without crashing.
        EXPECT_EQ(etiquetas.value(*enlaces), u"Mis Instalaciones"_s);
    }
    if (modbus) {
        EXPECT_EQ(etiquetas.value(*modbus), u"Escáner Modbus"_s);
    }
}

INSTANTIATE_TEST_SUITE_P(Filas, TablaPestanasP, testing::ValuesIn(casos()),
                         [](const testing::TestParamInfo<CasoPestanas>& info) { return info.param.nombre; });

TEST(TablaPestanas, LasPestanasDelGrupoSonLasCuatroHerramientas)
{
    const auto derechos = DerechosUsuario::desdeFila({{"rol", "admin"}});
    ASSERT_TRUE(derechos.ok());
    QStringList agrupadas;
    for (const NavItem& item : TablaPestanas::items(*derechos)) {
        if (item.grupo) {
            agrupadas << item.etiqueta;
            EXPECT_EQ(item.grupo->etiqueta, u"Herramientas"_s);
        }
    }
    // Compares order as well as content: the group takes the tabs at positions 5 to 8 of the
    // admin's list, and the tabs outside it have a null grupo.
    EXPECT_EQ(agrupadas, (QStringList{u"Escáner Modbus"_s, u"Velmora Intelligence"_s, u"Simuladores"_s,
                                      u"Códigos QR"_s}));
}

TEST(DerechosUsuario, InstalacionesVisibles)
{
    // An empty array has to stay distinguishable from a missing column: here the optional holds a
    // list with no ids, below it holds nothing.
    auto vacia = DerechosUsuario::desdeFila({{"instalaciones_visibles_ids", Json::array()}});
    ASSERT_TRUE(vacia.ok());
    ASSERT_TRUE(vacia->instalacionesVisiblesIds.has_value());
    EXPECT_TRUE(vacia->instalacionesVisiblesIds->isEmpty());

    auto ausente = DerechosUsuario::desdeFila(Json::object());
    ASSERT_TRUE(ausente.ok());
    EXPECT_FALSE(ausente->instalacionesVisiblesIds.has_value());

    // The inner list becomes an array, not an object, because its elements are not pairs. Ids may
    // come as text or number, and 12 ends up as "12" in the same order.
    auto mezcla = DerechosUsuario::desdeFila({{"instalaciones_visibles_ids", {"7", 12}}});
    ASSERT_TRUE(mezcla.ok());
    EXPECT_EQ(*mezcla->instalacionesVisiblesIds, (QStringList{u"7"_s, u"12"_s}));
}

TEST(DerechosUsuario, CanalVacioEsEstable)
{
    EXPECT_EQ(DerechosUsuario::desdeFila(Json::object())->canalActualizacion, u"estable"_s);
    EXPECT_EQ(DerechosUsuario::desdeFila({{"canal_actualizacion", ""}})->canalActualizacion, u"estable"_s);
    EXPECT_EQ(DerechosUsuario::desdeFila({{"canal_actualizacion", "beta"}})->canalActualizacion, u"beta"_s);
}

TEST(DerechosUsuario, UnValorDeOtroTipoEsUnError)
{
    // Null and absent columns fall back to defaults, but a value of the wrong type makes the whole
    // row fail. The last case shows that the row itself must be an object.
    EXPECT_FALSE(DerechosUsuario::desdeFila({{"ver_tab_st", "si"}}).ok());
    EXPECT_FALSE(DerechosUsuario::desdeFila({{"rol", 3}}).ok());
    EXPECT_FALSE(DerechosUsuario::desdeFila({{"instalaciones_visibles_ids", "1,2"}}).ok());
    EXPECT_FALSE(DerechosUsuario::desdeFila(Json::array()).ok());
}

// Filas del menú lateral y su indicador.

#include "Main/Navegacion/ModeloMenuLateral.h"

namespace TablaPestanasTestMenu {

std::vector<NavItem> itemsAdmin()
{
    // Dereferences the result unchecked, which holds as long as this fixed row parses; the cases
    // above cover the same row.
    return TablaPestanas::items(*DerechosUsuario::desdeFila({{"rol", "admin"}}));
}

} // namespace TablaPestanasTestMenu

TEST(ModeloMenuLateral, UnaCabeceraDelanteDelGrupo)
{
    const ModeloMenuLateral modelo(TablaPestanasTestMenu::itemsAdmin(), {});
    const auto& filas = modelo.filas();
    // Eleven tabs plus one header. It is an ASSERT because the next lines index up to filas[11].
    ASSERT_EQ(filas.size(), 12u);
    EXPECT_TRUE(filas[5].esCabecera());
    EXPECT_EQ(filas[5].grupo->etiqueta, u"Herramientas"_s);
    // indice is the tab's position, not the row's. The header has taken row 5, so from there on
    // the tab is one behind its row: row 6 holds tab 5 and row 11 holds tab 10.
    EXPECT_EQ(filas[6].indice, 5);
    EXPECT_EQ(filas[11].indice, 10);
    // Cerrado: sin las cuatro herramientas.
    EXPECT_EQ(modelo.filasVisibles().size(), 8u);

    // Sin herramientas no hay cabecera.
    const ModeloMenuLateral sinGrupo(
        TablaPestanas::items(*DerechosUsuario::desdeFila({{"ver_tab_modbus", false}})), {});
    // Modbus is the only tool granted by default. With it set to false no tab of the group is
    // left, and the header goes with them.
    for (const auto& f : sinGrupo.filas())
        EXPECT_FALSE(f.esCabecera());
}

TEST(ModeloMenuLateral, IndicadorSobreLaCabeceraConElGrupoCerrado)
{
    const auto items = TablaPestanasTestMenu::itemsAdmin();
    const ModeloMenuLateral cerrado(items, {});
    // "Simuladores" (7) en un grupo cerrado: el indicador va a la cabecera, de alto 48.
    const double cabecera = 14 + 5 * (48 + 4);
    // The header is the sixth visible row: 14 of margin plus five rows of 48 with gaps of 4, that
    // is 14 + 260 = 274.
    EXPECT_DOUBLE_EQ(cerrado.indicadorArriba(7), cabecera);
    EXPECT_DOUBLE_EQ(cerrado.indicadorAlto(7), 48);
    // While the group is closed its header stands in for the tabs inside, so it counts as the row
    // of tab 7. Once open, the tab has its own row and the header no longer matches.
    EXPECT_TRUE(cerrado.esFilaDe(cerrado.filas()[5], 7));

    // The second argument holds the labels of the open groups. Tab 7 then sits at 274 + 5 + 48 + 4
    // + 84 = 415.
    const ModeloMenuLateral abierto(items, {u"Herramientas"_s});
    // Abierto: 5 de hueco encima de la cabecera; "Simuladores" es la tercera del grupo, de alto 38.
    EXPECT_DOUBLE_EQ(abierto.indicadorArriba(7), cabecera + 5 + 48 + 4 + 2 * (38 + 4));
    EXPECT_DOUBLE_EQ(abierto.indicadorAlto(7), 38);
    EXPECT_FALSE(abierto.esFilaDe(abierto.filas()[5], 7));
    // Tras la última herramienta, 5 de hueco antes de "Usuarios y Configuración".
    EXPECT_DOUBLE_EQ(abierto.indicadorArriba(9), cabecera + 5 + 48 + 4 + 4 * (38 + 4) + 5);
    // Una pestaña sin fila visible da la posición tras la última fila.
    EXPECT_DOUBLE_EQ(abierto.indicadorArriba(42), abierto.altoTotal() - 14);
}

TEST(ModeloMenuLateral, RuedaSaltaElGrupoCerradoYSeParaEnLosExtremos)
{
    const auto items = TablaPestanasTestMenu::itemsAdmin();
    const ModeloMenuLateral cerrado(items, {});
    // A positive delta moves forward. Tabs 5 to 8 have no visible row while the group is closed,
    // so the step from 4 lands on 9, and the way back goes from 9 to 4.
    EXPECT_EQ(cerrado.pasoRueda(4, 120), 9);
    EXPECT_EQ(cerrado.pasoRueda(9, -120), 4);
    // There is no wrap-around: past either end the answer is std::nullopt, not the current tab.
    EXPECT_EQ(cerrado.pasoRueda(10, 120), std::nullopt);
    EXPECT_EQ(cerrado.pasoRueda(0, -120), std::nullopt);
    // Sin desplazamiento vertical cuenta como hacia la anterior.
    EXPECT_EQ(cerrado.pasoRueda(3, 0), 2);
    const ModeloMenuLateral abierto(items, {u"Herramientas"_s});
    EXPECT_EQ(abierto.pasoRueda(4, 120), 5);
}

// Cada fila crea su pestaña con lo que da el shell.

#include "Kit/Marco/ContextoShell.h"
#include "Main/Navegacion/Pestanas/PantallaPestana.h"

#include <QSet>

#include <memory>

namespace TablaPestanasTestFilas {

// El shell de un usuario sin derechos especiales y sin nada pendiente.
class ContextoSinNada : public ContextoShell
{
public:
    std::optional<QString> usuarioId() const override { return u"u1"_s; }
    bool esAdmin() const override { return false; }
    std::optional<QStringList> instalacionesVisibles() const override { return std::nullopt; }
    AbrirInstalacion accionAbrirEnlace() override { return {}; }
    AbrirInstalacion accionAbrirInstalacion() override { return {}; }
    std::optional<qint64> enlacePendiente() const override { return std::nullopt; }
    // An empty std::function throws if called, so a tab built with this shell must not run the
    // action while it is being created.
    std::function<void()> accionEnlaceAbierto() override { return {}; }
    ModbusScannerController* controladorModbus() const override { return nullptr; }
    const std::vector<std::pair<int, GraficaMapeadoController*>>& graficasAncladas() const override
    {
        return _ancladas;
    }
    Anclar accionAnclarGrafica() override { return {}; }
    std::optional<Readopcion> readopcionPendiente() const override { return std::nullopt; }
    std::function<void(int)> accionReadopcionConsumida() override { return {}; }
    bool personificando() const override { return false; }
    Personificar accionPersonificar() override { return {}; }
    std::function<void()> accionDejarDePersonificar() override { return {}; }

private:
    // Stays empty. It is a member because graficasAncladas() returns a reference, which has to
    // outlive the call.
    std::vector<std::pair<int, GraficaMapeadoController*>> _ancladas;
};

} // namespace TablaPestanasTestFilas

TEST(TablaPestanas, CadaFilaCreaLaPestanaDeSuEntradaConSuClave)
{
    // Declared outside the loop so that it outlives the pages built from it.
    TablaPestanasTestFilas::ContextoSinNada shell;
    QSet<QString> claves;
    for (const TablaPestanas::Fila& fila : TablaPestanas::filas()) {
        SCOPED_TRACE(fila.clave.toStdString());
        EXPECT_FALSE(fila.clave.isEmpty());
        // Checked before inserting, so the second row that uses a key is the one reported, with
        // its key in the trace.
        EXPECT_FALSE(claves.contains(fila.clave)) << "clave repetida";
        claves.insert(fila.clave);
        ASSERT_TRUE(static_cast<bool>(fila.permitida));
        ASSERT_TRUE(static_cast<bool>(fila.crear));
        // Each page is destroyed at the end of its turn. Building a QWidget needs a live
        // QApplication.
        std::unique_ptr<QWidget> pagina(TablaPestanas::crear(fila, shell));
        auto* pestana = qobject_cast<PantallaPestana*>(pagina.get());
        ASSERT_NE(pestana, nullptr);
        // A row wired to the factory of another tab would still create a valid page; comparing
        // label and key with the row's own entry is what catches it.
        EXPECT_EQ(pestana->etiqueta(), fila.item.etiqueta);
        EXPECT_EQ(pestana->clave(), fila.clave);
    }
}
