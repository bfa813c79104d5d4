// La sección del icono en el panel sobre un controlador de verdad y el registro de iconos de la aplicación
// con una definición de prueba: el estado que se ve con cada valor de prueba (valores exactos, rangos en sus
// bordes, sin valor y con reglas), "Según el valor" y "Siempre …", el color de la tinta, las reglas nuevas y
// `entre`, quitar el icono de un botón (y el elemento icono que no lo suelta), un id desconocido y la
// sección de un valor, que prueba su propio parámetro.

#include "ApoyoEdicion.h"
#include "ApoyoPanel.h"

#include "Diagrama/Documento/ElementoBoton.h"
#include "Diagrama/Documento/ElementoIcono.h"
#include "Diagrama/Documento/ElementoParametro.h"
#include "Diagrama/Iconos/RegistroIconos.h"
#include "Editor/Color/ControlesColor.h"
#include "Editor/Color/SelectorColor.h"
#include "Editor/Iconos/SelectorIconos.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/FilasElemento.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionIcono.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Plataforma/Toolkit/Navegador.h"

#include "NombreCaso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <chrono>

using namespace std::chrono_literals;

using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;
using namespace Propiedades;

namespace SeccionIconoTestInterno {

// Cinco estados: dos exactos (Marcha es la activa), un rango cerrado, uno abierto por arriba y uno abierto
// por abajo; con tinta.
const QString definicionPrueba = uR"({"id":"prueba_bomba","nombre":"Bomba de prueba","tinta":4281545523,
  "variantes":[{"id":"parada","nombre":"Parada","valor":0},
               {"id":"marcha","nombre":"Marcha","valor":1,"activa":true},
               {"id":"media","nombre":"Media","minimo":2,"maximo":5.5},
               {"id":"alta","nombre":"Alta","minimo":10},
               {"id":"aviso","nombre":"Aviso","maximo":-3}]})"_s;
// Must stay equal to "tinta" in definicionPrueba, since the colour test compares the swatch with
// it. It is 0xFF333333, an opaque dark grey.
constexpr QRgb tinta = 4281545523u;

// This fragment and the rules one carry no leading comma, so the caller joins them with ",".
const std::string fuente =
    R"("fuente":{"controlUuid":"u1","parametroId":7,"nombre":"Caudal","equipo":"Bomba 1"})";
// The key is the control's uuid, "#" and the parameter id. It must match `fuente`, because it
// names both the test field's row and the entry in the controller's test values.
const QString claveFuente = u"u1#7"_s;
// Dos reglas: mayor que 100 enciende Aviso; entre 20 y 30, Parada.
const std::string reglas = R"("reglas":[{"operador":"mayor","valor":100,"variante":"aviso"},)"
                           R"({"operador":"entre","valor":20,"valor2":30,"variante":"parada"}])";

// `resto` is glued straight after the frame fields, so it has to be empty or start with a comma.
std::string elemento(const std::string& id, const std::string& tipo, const std::string& resto)
{
    return R"({"id":")" + id + R"(","tipo":")" + tipo + R"(",)" + marco(10, 10, 200, 100) + resto + "}";
}

// Starts with its own comma so it can be passed as `resto` to elemento(). Its own `resto` goes
// inside the inner object and needs a comma too: icono("," + fuente) gives
// ,"icono":{"icono":"prueba_bomba","fuente":{…}}.
std::string icono(const std::string& resto = {})
{
    return R"(,"icono":{"icono":"prueba_bomba")" + resto + "}";
}

// Base of the panel tests: it puts the test icon in the shared registry, opens a document with one
// element selected and offers lookups by row key. The lookups read the current panel and document
// on each call, so they can be used again after an edit.
class Seccion : public ApoyoPanel::ConCajaTemporal
{
protected:
    // The definition is registered before a test opens its document, so the section finds the icon
    // when it is built.
    Seccion() { RegistroIconos::instancia().aplicar({definicionPrueba}); }
    ~Seccion() override
    {
        // Lo que las listas soltaron se borra ahora, con el reloj falso aún vivo.
        navegador.reset();
        // deleteLater() waits for an event loop that these tests do not run, so the pending
        // deletions are delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // The registry outlives the fixture; emptying it keeps the test icon from reaching the
        // next test.
        RegistroIconos::instancia().aplicar({});
    }

    // Builds the controller, then the panel inside a navigator, and selects the element last, so
    // the panel goes through the same selection change as in use. It must run before the other
    // helpers, which read `c`, `panel` and `_id`.
    void abrir(const std::string& elementos, const QString& id = u"E"_s)
    {
        c = std::make_unique<EditorDiagramaController>(leer(documento(pantalla("p1", "Sala", elementos))));
        AccionesPanelPropiedades acciones;
        // Plays the source picker: it counts the request and answers at once with `siguiente`,
        // where empty means cancelled. The counter lets a test tell a cancelled request from one
        // that was never made.
        acciones.elegirFuente = [this]() -> QCoro::Task<std::optional<ReferenciaParametro>> {
            ++pedidas;
            co_return siguiente;
        };
        // En un navegador, como en el editor: los desplegables y el selector de color van en su overlay.
        navegador = std::make_unique<Navegador>();
        auto* pagina = new QWidget;
        auto* capa = new QVBoxLayout(pagina);
        capa->setContentsMargins(0, 0, 0, 0);
        // The panel keeps a plain pointer to the controller, so the controller has to live longer
        // than the navigator that holds the panel.
        panel = new PanelPropiedades(c.get(), std::move(acciones));
        capa->addWidget(panel);
        // Pushed without a transition, so no animation has to run before the rows can be used.
        navegador->empujar(pagina, Transicion::ninguna());
        UtilWidgets::mostrar(navegador.get(), QSize(380, 2400));
        c->seleccionar(id);
        _id = id;
    }
    // Gives null when the list has no row with that key; several tests rely on this to check that
    // a row is gone.
    template <class W> W* fila(const QString& clave) { return ApoyoPanel::fila<W>(panel->lista(), clave); }
    SeccionIcono* seccion() { return fila<SeccionIcono>(u"icono_"_s + _id); }
    // Valid just while the selected element is an icon element, since the cast is not checked. The
    // reference points into the element the document holds now, so ask again after an edit instead
    // of keeping it.
    const IconoAsignado& iconoDeIcono() { return static_cast<const ElementoIcono&>(*el()).icono(); }
    PunteroElemento el() { return buscar(c->pantalla(), _id); }
    // El índice del chip marcado, o -1; lo mismo para las tarjetas de reglas.
    int chipMarcado()
    {
        // A missing row gives -2, so that it cannot pass for "no chip marked", which is -1.
        auto* chips = fila<ChipsEstado>(u"icono_chips"_s);
        if (!chips)
            return -2;
        int r = -1;
        for (int i = 0; i < chips->chips().size(); ++i)
            if (chips->chips()[i]->marcado()) {
                // The loop goes on after the first marked chip on purpose: a second one makes the
                // test fail instead of going unnoticed.
                EXPECT_EQ(r, -1) << "más de un chip marcado";
                r = i;
            }
        return r;
    }
    int reglaMarcada()
    {
        int r = -1;
        // Cards are numbered from 0 without gaps, so the first missing key ends the search. With
        // no rules it returns -1 straight away.
        for (int i = 0;; ++i) {
            auto* t = fila<TarjetaReglaIcono>(u"regla_icono_"_s + QString::number(i));
            if (!t)
                return r;
            if (t->decide()) {
                EXPECT_EQ(r, -1) << "más de una regla decide";
                r = i;
            }
        }
    }
    // Replaces the content of the test field as a user would, by selecting everything and typing.
    // Pass an empty text to clear it.
    void escribirPrueba(const QString& texto)
    {
        auto* campo = fila<CampoPrueba>(u"prueba_icono_"_s + claveFuente);
        // ASSERT leaves this helper but not the test that called it; the test goes on with its own
        // checks.
        ASSERT_NE(campo, nullptr);
        campo->linea()->setFocus();
        campo->linea()->selectAll();
        // Typing an empty string sends no key at all, so clearing takes a Backspace over the
        // selection.
        if (texto.isEmpty())
            QTest::keyClick(campo->linea(), Qt::Key_Backspace);
        else
            QTest::keyClicks(campo->linea(), texto);
    }

    // Declared first so that it is destroyed last, after the controller and the widgets that may
    // still use the clock.
    RelojFalso reloj;
    std::unique_ptr<EditorDiagramaController> c;
    std::unique_ptr<Navegador> navegador;
    PanelPropiedades* panel = nullptr;
    // The picker's next answer; while empty, the request counts as cancelled.
    std::optional<ReferenciaParametro> siguiente;
    int pedidas = 0;
    // Id of the selected element, used by el() and seccion(). A test that selects another element
    // itself must update it too.
    QString _id;
};

// ─── Las condiciones de los estados ────────────────────────────────────────────────────────────

TEST(CondicionIcono, ElTextoDeCadaEstadoConNumerosRedondeadosADosDecimales)
{
    const auto v = [](std::optional<double> valor, std::optional<double> minimo,
                      std::optional<double> maximo) {
        VarianteIcono r;
        r.id = u"x"_s;
        r.nombre = u"Marcha"_s;
        r.valor = valor;
        r.minimo = minimo;
        r.maximo = maximo;
        return r;
    };
    // With just a minimum the edge belongs to the state, hence "≥"; with just a maximum it does
    // not, hence "<".
    EXPECT_EQ(textoChipEstado(v(std::nullopt, 10, std::nullopt)), u"≥ 10 → Marcha"_s);
    EXPECT_EQ(textoChipEstado(v(std::nullopt, 0, 5.5)), u"0–5.5 → Marcha"_s);
    EXPECT_EQ(textoChipEstado(v(std::nullopt, std::nullopt, 3)), u"< 3 → Marcha"_s);
    // 1.005 has no exact binary form and is stored slightly below, so two decimals give 1.00,
    // shown as "1". 2.456 goes up to 2.46. Trailing zeros are dropped.
    EXPECT_EQ(textoChipEstado(v(1.005, std::nullopt, std::nullopt)), u"1 → Marcha"_s);
    EXPECT_EQ(textoChipEstado(v(2.456, std::nullopt, std::nullopt)), u"2.46 → Marcha"_s);
    EXPECT_EQ(textoChipEstado(v(std::nullopt, std::nullopt, std::nullopt)), u"Marcha"_s);
}

// ─── El estado que se ve con cada valor ────────────────────────────────────────────────────────

struct CasoValor
{
    const char* nombre;
    QString prueba; // vacío: sin valor de prueba
    QString visto;  // el estado que enseña la cabecera
    int chip;       // el chip marcado, o -1
    int regla;      // la regla que decide, o -1
};

// Seccion is not a parameterised fixture, so the parameter is added through the interface instead
// of TestWithParam.
class EstadoSegunValor : public Seccion, public testing::WithParamInterface<CasoValor>
{
};

// Each case goes through the whole chain: the typed value reaches the controller's test values,
// and the header, the chips, the rule cards and the field's own result must agree on the state.
TEST_P(EstadoSegunValor, LaCabeceraElChipYLaReglaQueDecide)
{
    const CasoValor& k = GetParam();
    // The saved state is "alta", which is neither the first nor the active one, so the case
    // without a value can tell it apart from both fallbacks.
    abrir(elemento("E", "icono", icono(",\"variante\":\"alta\"," + fuente + "," + reglas)));
    if (!k.prueba.isEmpty())
        escribirPrueba(k.prueba);
    auto* cabecera = fila<CabeceraIcono>(u"icono_cabecera"_s);
    ASSERT_NE(cabecera, nullptr);
    EXPECT_EQ(cabecera->nombre()->text(), u"Bomba de prueba"_s);
    EXPECT_EQ(cabecera->estado()->text(), k.visto);
    EXPECT_EQ(chipMarcado(), k.chip);
    EXPECT_EQ(reglaMarcada(), k.regla);
    auto* campo = fila<CampoPrueba>(u"prueba_icono_"_s + claveFuente);
    ASSERT_NE(campo, nullptr);
    // Without a value the field gives no result, rather than announcing the saved state.
    EXPECT_EQ(campo->resultado(),
              k.prueba.isEmpty() ? std::nullopt : std::optional<QString>(u"Se ve: "_s + k.visto));
    // An untouched field must leave no entry, not even a zero, because 0 is a real value that
    // picks Parada.
    EXPECT_EQ(c->pruebas().valores().contains(claveFuente), !k.prueba.isEmpty());
}

// Rules are tried first, in order, then the states, and last the active one. 150 also fits Alta
// (10 or more), but "greater than 100" wins and gives Aviso. 20 fits Alta as well, yet the 20 to
// 30 rule includes its edge and gives Parada. 7 falls in the gap between 5.5 and 10, so Marcha
// comes from being active. Chip numbers follow the order in the definition, from 0 for Parada to 4
// for Aviso.
INSTANTIATE_TEST_SUITE_P(Casos, EstadoSegunValor,
                         testing::Values(
                             // Sin valor: el estado guardado y nada marcado.
                             CasoValor{"sin_valor", {}, u"Alta"_s, -1, -1},
                             CasoValor{"exacto_cero", u"0"_s, u"Parada"_s, 0, -1},
                             CasoValor{"exacto_con_tolerancia", u"1.0004"_s, u"Marcha"_s, 1, -1},
                             CasoValor{"rango_borde_bajo", u"2"_s, u"Media"_s, 2, -1},
                             CasoValor{"rango_dentro", u"5.4"_s, u"Media"_s, 2, -1},
                             // El borde alto queda fuera: ninguno lo elige y toma la activa.
                             CasoValor{"rango_borde_alto", u"5.5"_s, u"Marcha"_s, 1, -1},
                             CasoValor{"abierto_arriba", u"10"_s, u"Alta"_s, 3, -1},
                             CasoValor{"abierto_abajo", u"-4"_s, u"Aviso"_s, 4, -1},
                             CasoValor{"sin_estado_toma_la_activa", u"7"_s, u"Marcha"_s, 1, -1},
                             // Con una regla que se cumple decide ella y ningún chip se marca.
                             CasoValor{"primera_regla", u"150"_s, u"Aviso"_s, -1, 0},
                             CasoValor{"segunda_regla_en_su_borde", u"20"_s, u"Parada"_s, -1, 1}),
                         NombreCaso());

TEST_F(Seccion, VaciarElCampoDePruebaQuitaElValorYNadaQuedaMarcado)
{
    abrir(elemento("E", "icono", icono("," + fuente)));
    // 10 is the lower edge of Alta, the fourth state, hence chip 3.
    escribirPrueba(u"10"_s);
    EXPECT_EQ(chipMarcado(), 3);
    escribirPrueba(QString());
    EXPECT_FALSE(c->pruebas().valores().contains(claveFuente));
    EXPECT_EQ(chipMarcado(), -1);
    // Sin estado guardado se ve el primero.
    EXPECT_EQ(fila<CabeceraIcono>(u"icono_cabecera"_s)->estado()->text(), u"Parada"_s);
}

// ─── Según el valor y Siempre ──────────────────────────────────────────────────────────────────

TEST_F(Seccion, SiempreUnEstadoLoFijaYEsconDeLoDelValorYSegunElValorLoDevuelve)
{
    abrir(elemento("E", "icono", icono("," + fuente + "," + reglas)));
    auto* estado = fila<FilaEstadoIcono>(u"icono_estado"_s);
    ASSERT_NE(estado, nullptr);
    QStringList opciones;
    for (const auto& o : estado->desplegable()->opciones())
        opciones.append(o.etiqueta);
    // Entry 0 is "by value" and the states follow, so entry i + 1 fixes state i. Choosing 3 below
    // therefore gives Media, whose index is 2.
    EXPECT_EQ(opciones, (QStringList{u"Según el valor"_s, u"Siempre parada"_s, u"Siempre marcha"_s,
                                     u"Siempre media"_s, u"Siempre alta"_s, u"Siempre aviso"_s}));
    EXPECT_EQ(estado->desplegable()->textoMostrado(), u"Según el valor"_s);
    const qsizetype pasos = c->pasosDeshacer();
    estado->desplegable()->elegir(3);
    EXPECT_TRUE(iconoDeIcono().fijo());
    EXPECT_EQ(iconoDeIcono().variante(), std::optional<QString>(u"media"_s));
    // The fixed flag and the state change together, so one undo takes back both.
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    EXPECT_EQ(estado->desplegable()->textoMostrado(), u"Siempre media"_s);
    // What depends on a value makes no sense with a fixed state, so those rows must be gone, not
    // merely disabled.
    for (const QString& clave : {u"icono_fuente"_s, u"icono_chips"_s, u"regla_icono_0"_s,
                                 u"icono_anadir_regla"_s, QString(u"prueba_icono_"_s + claveFuente)})
        EXPECT_EQ(fila<QWidget>(clave), nullptr) << clave.toStdString();
    EXPECT_EQ(fila<CabeceraIcono>(u"icono_cabecera"_s)->estado()->text(), u"Media"_s);

    // Going back clears the saved state too; otherwise Media would still show while there is no
    // value.
    estado->desplegable()->elegir(0);
    EXPECT_FALSE(iconoDeIcono().fijo());
    EXPECT_EQ(iconoDeIcono().variante(), std::nullopt);
    // The rules were hidden, not deleted, while the state was fixed, so both come back.
    EXPECT_EQ(iconoDeIcono().reglas().size(), 2);
    for (const QString& clave : {u"icono_fuente"_s, u"icono_chips"_s, u"regla_icono_1"_s,
                                 u"icono_anadir_regla"_s, QString(u"prueba_icono_"_s + claveFuente)})
        EXPECT_NE(fila<QWidget>(clave), nullptr) << clave.toStdString();
}

// ─── El color ──────────────────────────────────────────────────────────────────────────────────

TEST_F(Seccion, OtroColorLoGuardaYVolverAElegirLaTintaOSinColorLoQuita)
{
    abrir(elemento("E", "icono", icono()));
    auto* color = fila<FilaColor>(u"icono_color"_s);
    ASSERT_NE(color, nullptr);
    // With no colour of its own the icon shows the ink from its definition, though the element
    // stores nothing.
    EXPECT_EQ(color->muestra()->color(), std::optional<QRgb>(tinta));
    // Elige en el selector de color de verdad y aplica.
    const auto elegir = [&](const std::function<void(SelectorColorDialog&)>& eleccion) {
        UtilWidgets::clic(fila<FilaColor>(u"icono_color"_s)->muestra());
        reloj.avanzar(300ms);
        auto* d = navegador->findChild<SelectorColorDialog*>();
        ASSERT_NE(d, nullptr);
        eleccion(*d);
        UtilWidgets::clic(d->aplicar());
        reloj.avanzar(300ms);
        UtilWidgets::procesar();
        // Without this the closed dialog could still be a child of the navigator, and the next
        // pass would find it instead of the new one.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    elegir([](SelectorColorDialog& d) { d.elegir(0xFF1E88E5, false); });
    EXPECT_EQ(iconoDeIcono().color(), std::optional<QRgb>(0xFF1E88E5));
    EXPECT_EQ(fila<FilaColor>(u"icono_color"_s)->muestra()->color(), std::optional<QRgb>(0xFF1E88E5));
    // The ink is not stored as a colour: choosing it leaves the field empty, so the icon keeps
    // following its definition.
    elegir([](SelectorColorDialog& d) { d.elegir(tinta, false); });
    EXPECT_EQ(iconoDeIcono().color(), std::nullopt);
    EXPECT_EQ(fila<FilaColor>(u"icono_color"_s)->muestra()->color(), std::optional<QRgb>(tinta));
    // A different colour is set first; otherwise the field would already be empty and "no colour"
    // would prove nothing.
    elegir([](SelectorColorDialog& d) { d.elegir(0xFF43A047, false); });
    elegir([](SelectorColorDialog& d) { UtilWidgets::clic(d.sinColor()); });
    EXPECT_EQ(iconoDeIcono().color(), std::nullopt);
}

// ─── Las reglas ────────────────────────────────────────────────────────────────────────────────

TEST_F(Seccion, LaReglaNuevaSigueALaUltimaYEntreSiembraElHastaYLoSueltaAlSalir)
{
    // Starts with a source and no rules, so the first rule has no earlier one to follow and shows
    // the default values.
    abrir(elemento("E", "icono", icono("," + fuente)));
    EXPECT_EQ(fila<QLabel>(u"icono_linea"_s)->text(), u"Cada valor enciende su estado:"_s);
    const auto anadir = [&] { UtilWidgets::clic(fila<BotonContorno>(u"icono_anadir_regla"_s)); };
    anadir();
    ASSERT_EQ(iconoDeIcono().reglas().size(), 1);
    // Taken by copy, because the next edit replaces the element that owns this list.
    const ReglaIcono primera = iconoDeIcono().reglas()[0];
    EXPECT_EQ(primera.operador(), OperadorRegla::igual);
    EXPECT_EQ(primera.valor(), Numero::entero(0));
    EXPECT_EQ(primera.valor2(), std::nullopt);
    // Aviso is the last of the five states in the definition.
    EXPECT_EQ(primera.variante(), u"aviso"_s);
    EXPECT_EQ(fila<QLabel>(u"icono_linea"_s)->text(),
              u"Si no se cumple ninguna regla, cada valor enciende su estado:"_s);

    // El valor escrito en la tarjeta: 4.5; la siguiente regla empieza en 5.
    auto* tarjeta = fila<TarjetaReglaIcono>(u"regla_icono_0"_s);
    ASSERT_NE(tarjeta, nullptr);
    QLineEdit* valor = tarjeta->valor()->linea();
    valor->setFocus();
    valor->selectAll();
    QTest::keyClicks(valor, u"4.5"_s);
    // Return commits the typed value to the document; the next rule is worked out from what is
    // stored there.
    QTest::keyClick(valor, Qt::Key_Return);
    EXPECT_EQ(iconoDeIcono().reglas()[0].valor().valor(), 4.5);
    anadir();
    ASSERT_EQ(iconoDeIcono().reglas().size(), 2);
    // After 4.5 the new rule starts at the whole number above it, 5, and not at 5.5.
    EXPECT_EQ(iconoDeIcono().reglas()[1].valor(), Numero::entero(5));

    // La primera, con valor 2, pasa a `entre`: "Hasta" 12; y de vuelta a "mayor", sin segundo valor.
    valor = fila<TarjetaReglaIcono>(u"regla_icono_0"_s)->valor()->linea();
    valor->setFocus();
    valor->selectAll();
    QTest::keyClicks(valor, u"2"_s);
    QTest::keyClick(valor, Qt::Key_Return);
    tarjeta = fila<TarjetaReglaIcono>(u"regla_icono_0"_s);
    // The operator's number is used as the position in the drop-down, so the list has to keep the
    // order of the enum.
    tarjeta->operador()->elegir(static_cast<int>(OperadorRegla::entre));
    EXPECT_EQ(iconoDeIcono().reglas()[0].operador(), OperadorRegla::entre);
    // The upper limit is filled in as the lower one plus ten: 2 gives 12. The rule thus has a
    // usable range from the moment the operator changes.
    EXPECT_EQ(iconoDeIcono().reglas()[0].valor2(), std::optional<Numero>(Numero::entero(12)));
    EXPECT_TRUE(tarjeta->hasta()->isVisible());
    EXPECT_TRUE(tarjeta->desde()->isVisible());
    // In `entre` the pair of limits takes the place of the single value field, so the two layouts
    // are not seen together.
    EXPECT_FALSE(tarjeta->valor()->isVisible());
    EXPECT_EQ(tarjeta->hasta()->numero(), 12);
    tarjeta->operador()->elegir(static_cast<int>(OperadorRegla::mayor));
    EXPECT_EQ(iconoDeIcono().reglas()[0].operador(), OperadorRegla::mayor);
    // The second value is dropped on leaving `entre`, so it does not stay in the document unseen.
    EXPECT_EQ(iconoDeIcono().reglas()[0].valor2(), std::nullopt);
    EXPECT_FALSE(tarjeta->hasta()->isVisible());

    // Quitar la primera deja la segunda en su sitio.
    UtilWidgets::clic(fila<TarjetaReglaIcono>(u"regla_icono_0"_s)->quitar());
    // The rule that held 5 moves from index 1 to 0 and the cards are renumbered, so the key
    // regla_icono_1 no longer exists.
    ASSERT_EQ(iconoDeIcono().reglas().size(), 1);
    EXPECT_EQ(iconoDeIcono().reglas()[0].valor(), Numero::entero(5));
    EXPECT_EQ(fila<TarjetaReglaIcono>(u"regla_icono_1"_s), nullptr);
}

TEST_F(Seccion, ElEstadoDeUnaReglaSeEligeEntreLosDelIcono)
{
    abrir(elemento("E", "icono", icono("," + fuente + "," + reglas)));
    auto* tarjeta = fila<TarjetaReglaIcono>(u"regla_icono_1"_s);
    ASSERT_NE(tarjeta, nullptr);
    EXPECT_EQ(tarjeta->estado()->textoMostrado(), u"Parada"_s);
    // This list holds the states alone, without a "by value" entry in front, so 2 is Media
    // directly; in the state row of the section Media was 3.
    tarjeta->estado()->elegir(2);
    EXPECT_EQ(iconoDeIcono().reglas()[1].variante(), u"media"_s);
    // The other rule must keep its state: the change goes by the card's index, not to the whole
    // list.
    EXPECT_EQ(iconoDeIcono().reglas()[0].variante(), u"aviso"_s);
}

// ─── La fuente ─────────────────────────────────────────────────────────────────────────────────

TEST_F(Seccion, LaFuenteSeEligeConElSelectorDelEditorYSinParametroLaQuita)
{
    abrir(elemento("E", "icono", icono()));
    // The local name hides the fixture's template, which is why the later lookups are written
    // this->fila.
    auto* fila = this->fila<FuenteIcono>(u"icono_fuente"_s);
    ASSERT_NE(fila, nullptr);
    EXPECT_TRUE(fila->elegir()->isVisible());
    EXPECT_EQ(this->fila<CampoPrueba>(u"prueba_icono_"_s + claveFuente), nullptr);
    // Cancelar no cambia nada.
    const qsizetype pasos = c->pasosDeshacer();
    UtilWidgets::clic(fila->elegir());
    // Shows that the picker really was asked, so the unchanged undo count comes from the
    // cancellation and not from a click that missed.
    EXPECT_EQ(pedidas, 1);
    EXPECT_EQ(c->pasosDeshacer(), pasos);
    siguiente = ReferenciaParametro::deParametro(u"u1"_s, 7, u"Caudal"_s, u"Bomba 1"_s);
    UtilWidgets::clic(fila->elegir());
    ASSERT_TRUE(iconoDeIcono().fuente());
    // The key is built from uuid and parameter id, the same one the test field's row uses; that is
    // why the field appears just after this.
    EXPECT_EQ(iconoDeIcono().fuente()->clave(), claveFuente);
    // The same row switches from the choose button to the box with the source, so the pointer
    // taken at the start is still good.
    EXPECT_TRUE(fila->caja()->isVisible());
    EXPECT_EQ(fila->equipo()->text(), u"Bomba 1"_s);
    EXPECT_EQ(fila->nombre()->text(), u"Caudal"_s);
    EXPECT_NE(this->fila<CampoPrueba>(u"prueba_icono_"_s + claveFuente), nullptr);
    UtilWidgets::clic(fila->quitar());
    EXPECT_FALSE(iconoDeIcono().fuente());
    // Removing the source takes its test field away too, as there is no longer a parameter to try.
    EXPECT_EQ(this->fila<CampoPrueba>(u"prueba_icono_"_s + claveFuente), nullptr);
}

// "Cambiar icono" abre el selector de iconos de verdad: volver a elegir el mismo empieza de nuevo (sin
// reglas, estado fijo ni color) y conserva la fuente.
TEST_F(Seccion, VolverAElegirElMismoIconoEnElSelectorEmpiezaDeNuevoConLaFuente)
{
    // State, fixed flag, colour, source and rules are all set beforehand, so each thing the new
    // choice must clear or keep starts with something in it.
    abrir(elemento(
        "E", "icono",
        icono(",\"variante\":\"media\",\"fijo\":true,\"color\":4280191205," + fuente + "," + reglas)));
    // Moves the fake clock in jumps of 16 ms at most, so animations get intermediate frames
    // instead of one leap: 320 ms takes 20 jumps, and 40 ms would go 16, 16 and 8.
    const auto pasar = [&](std::chrono::milliseconds ms) {
        for (; ms > 0ms; ms -= std::min(ms, 16ms))
            reloj.saltar(std::min(ms, 16ms));
    };
    UtilWidgets::clic(fila<CabeceraIcono>(u"icono_cabecera"_s)->cambiar());
    pasar(320ms);
    auto* marco = navegador->findChild<MarcoSelectorIconos*>();
    ASSERT_NE(marco, nullptr);
    PanelSelectorIconos* p = marco->panel();
    QStringList visibles;
    for (const PunteroIcono& d : p->visibles())
        visibles.append(d->id());
    // The position is looked up by id, so the test does not depend on how the picker orders its
    // icons.
    const int i = static_cast<int>(visibles.indexOf(u"prueba_bomba"_s));
    ASSERT_GE(i, 0);
    // Moves the highlight one icon at a time from the search box. The limit of 400 keys keeps the
    // test from hanging if the highlight never gets there; the assertion after it then fails.
    for (int k = 0; k < 400 && p->resaltado() != i; ++k)
        UtilWidgets::tecla(p->busqueda(), p->resaltado() < i ? Qt::Key_Right : Qt::Key_Left);
    ASSERT_EQ(p->resaltado(), i);
    // Counted with the picker already open, so the single step expected below belongs to the
    // choice alone.
    const qsizetype pasos = c->pasosDeshacer();
    UtilWidgets::tecla(p->busqueda(), Qt::Key_Return);
    pasar(320ms);
    UtilWidgets::procesar();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Choosing the same icon is not treated as "no change": it resets the assignment and can be
    // undone in one step.
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    EXPECT_EQ(iconoDeIcono().icono(), u"prueba_bomba"_s);
    EXPECT_FALSE(iconoDeIcono().fijo());
    EXPECT_EQ(iconoDeIcono().variante(), std::nullopt);
    EXPECT_EQ(iconoDeIcono().color(), std::nullopt);
    EXPECT_TRUE(iconoDeIcono().reglas().isEmpty());
    ASSERT_TRUE(iconoDeIcono().fuente());
    EXPECT_EQ(iconoDeIcono().fuente()->clave(), claveFuente);
    // The picker's recent icons are kept outside the fixture, so they are cleared here to keep the
    // choice from showing up in other tests.
    SelectorIconos::olvidarRecientes();
}

// The same rule as in the previous test, checked on the function alone, without panel or picker. A
// failure here points to iconoElegido; a failure just there points to the dialog or the section.
TEST(IconoElegido, VolverAElegirElMismoIconoEmpiezaDeNuevoConservandoLaFuente)
{
    const auto antes = IconoAsignado(u"prueba_bomba"_s)
                           .copyWith({.variante = u"media"_s,
                                      .fijo = true,
                                      .fuente = ReferenciaParametro::deParametro(u"u1"_s, 7),
                                      .reglas = QList<ReglaIcono>{ReglaIcono(
                                          OperadorRegla::mayor, Numero::entero(3), std::nullopt, u"alta"_s)},
                                      .color = 0xFF1E88E5});
    const IconoAsignado nuevo = iconoElegido(antes, u"prueba_bomba"_s);
    EXPECT_EQ(nuevo.icono(), u"prueba_bomba"_s);
    EXPECT_FALSE(nuevo.fijo());
    EXPECT_EQ(nuevo.variante(), std::nullopt);
    EXPECT_EQ(nuevo.color(), std::nullopt);
    EXPECT_TRUE(nuevo.reglas().isEmpty());
    ASSERT_TRUE(nuevo.fuente());
    EXPECT_EQ(nuevo.fuente()->clave(), u"u1#7"_s);
    // With no earlier icon there is no source to carry over, and the new one starts without any.
    EXPECT_FALSE(iconoElegido(std::nullopt, u"otro"_s).fuente());
}

// ─── Quitar el icono ───────────────────────────────────────────────────────────────────────────

TEST_F(Seccion, QuitarElIconoDeUnBotonLoQuitaYElElementoIconoNoLoSuelta)
{
    // Both elements share one document so the same panel can go from an icon that may be removed
    // to one that may not.
    abrir(elemento("B", "boton", R"(,"texto":"Ir")" + icono()) + "," + elemento("I", "icono", icono()),
          u"B"_s);
    auto* cabecera = fila<CabeceraIcono>(u"icono_cabecera"_s);
    ASSERT_NE(cabecera, nullptr);
    ASSERT_TRUE(cabecera->quitar()->isVisible());
    EXPECT_TRUE(cabecera->quitar()->peligro());
    UtilWidgets::clic(cabecera->quitar());
    EXPECT_FALSE(static_cast<const ElementoBoton&>(*el()).icono());
    // Sin icono: la ayuda del botón y "Añadir icono".
    EXPECT_EQ(fila<QLabel>(u"icono_ayuda"_s)->text(),
              u"A la izquierda del texto, o solo si el botón no tiene texto."_s);
    EXPECT_NE(fila<BotonContorno>(u"icono_anadir"_s), nullptr);

    // The selection is changed by hand here, so `_id` has to follow; otherwise el() and seccion()
    // would still look for the button.
    c->seleccionar(u"I"_s);
    _id = u"I"_s;
    // The earlier pointer belonged to the button's section; the header must be taken again after
    // the change of selection.
    cabecera = fila<CabeceraIcono>(u"icono_cabecera"_s);
    ASSERT_NE(cabecera, nullptr);
    EXPECT_FALSE(cabecera->quitar()->isVisible());
    // La petición de quitarlo, si llegara, no cambia nada.
    const qsizetype pasos = c->pasosDeshacer();
    // Calls the section's callback directly, because its button is hidden. An empty icon must be
    // refused by what lies behind the button too, since an icon element cannot exist without one.
    seccion()->entradas().alCambiar(std::nullopt, std::nullopt);
    EXPECT_EQ(iconoDeIcono().icono(), u"prueba_bomba"_s);
    EXPECT_EQ(c->pasosDeshacer(), pasos);
}

TEST_F(Seccion, UnIdDesconocidoSoloDejaCambiarloOQuitarlo)
{
    // This id is not in the registry, where the fixture put just the test icon, so the section has
    // no definition to work from.
    abrir(elemento("B", "boton", R"(,"texto":"Ir","icono":{"icono":"no_existe"})"), u"B"_s);
    auto* cabecera = fila<CabeceraIcono>(u"icono_cabecera"_s);
    ASSERT_NE(cabecera, nullptr);
    EXPECT_EQ(cabecera->nombre()->text(), u"Icono desconocido"_s);
    // There is no state to draw, so the preview holds null.
    EXPECT_EQ(cabecera->vista()->variante(), nullptr);
    EXPECT_TRUE(cabecera->cambiar()->isVisible());
    EXPECT_TRUE(cabecera->quitar()->isVisible());
    // Colour, state, source, chips and rules depend on the definition or on choosing among its
    // states, so without one these rows are not built.
    for (const QString& clave :
         {u"icono_color"_s, u"icono_estado"_s, u"icono_fuente"_s, u"icono_chips"_s, u"icono_anadir_regla"_s})
        EXPECT_EQ(fila<QWidget>(clave), nullptr) << clave.toStdString();
}

TEST_F(Seccion, LaSeccionDeUnValorNoEligeFuenteYPruebaSuPropioParametro)
{
    // A value element brings its own control and parameter, so the section uses u9#3 as the key
    // and has no row to choose a source.
    abrir(elemento("P", "parametro", R"(,"controlUuid":"u9","parametroId":3,"nombre":"Marcha")" + icono()),
          u"P"_s);
    EXPECT_EQ(fila<FuenteIcono>(u"icono_fuente"_s), nullptr);
    auto* campo = fila<CampoPrueba>(u"prueba_icono_u9#3"_s);
    ASSERT_NE(campo, nullptr);
    // Written by hand because escribirPrueba looks for the row of claveFuente, which is another
    // parameter.
    campo->linea()->setFocus();
    QTest::keyClicks(campo->linea(), u"1"_s);
    // The typed text is stored as a number under the element's own key, the same map that icons
    // with a chosen source use.
    EXPECT_EQ(c->pruebas().valores().value(u"u9#3"_s), 1.0);
    // 1 matches Marcha exactly, the second state, hence chip 1.
    EXPECT_EQ(chipMarcado(), 1);
    EXPECT_EQ(fila<CabeceraIcono>(u"icono_cabecera"_s)->estado()->text(), u"Marcha"_s);
}

} // namespace SeccionIconoTestInterno
