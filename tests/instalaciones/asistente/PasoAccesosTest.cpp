// El paso de accesos del asistente y los avisos por correo de una instalación. Sin backend: los derechos
// que van juntos, los textos de la política, la espera y la comprobación de correos como tablas; el paso
// dibujado (offscreen) con su selector de usuarios, sus chips y sus carpetas. Contra el servidor de
// pruebas: los avisos guardados con el asistente y leídos de vuelta, un aviso no válido que deja todo como
// estaba, la copia a 1.200 instalaciones en una llamada (y la que falla sin cambiar ninguna), lo que se
// niega a quien no es administrador y las reglas de alarma del producto de una instalación.

#include "Main/Navegacion/Pestanas/Instalaciones/Asistente/PasoAccesos.h"
#include "Kit/Asistente/BarraInferiorAsistente.h"
#include "Kit/Asistente/BotonAnadirAsistente.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/GuardadoInstalaciones/AvisosCorreo.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Asistente/TarjetaFormScreen.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Toolkit/Navegador.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using Paso = EstadoTarjetaForm::Paso;
using Filas = std::vector<std::vector<std::string>>;
using ReglasAccesos::Derecho;

namespace PasoAccesosTestInterno {

// The argument order (alarms, see controls, modify controls, activity) is also the order of the
// tuples compared below. Four adjacent bools compile in whatever order they are passed, so a swap
// here would only show up as a wrong expectation. The user id is a constant because the table
// looks at rights alone.
AccesoDirecto acceso(bool alarmas, bool ver, bool modificar, bool actividad)
{
    AccesoDirecto a;
    a.usuario_id = u"u"_s;
    a.ver_alarmas = alarmas;
    a.ver_controles = ver;
    a.modificar_controles = modificar;
    a.ver_actividad = actividad;
    return a;
}

} // namespace PasoAccesosTestInterno

// ── Reglas como tablas ───────────────────────────────────────────────────────────────────────────────

TEST(ReglasAccesos, LosDerechosDeControlesVanJuntos)
{
    // The four bools are the complete state expected after the toggle, not just the right that was
    // pressed, so a row also fails when a right that should have stayed put moves.
    struct Caso
    {
        AccesoDirecto antes;
        Derecho derecho;
        bool alarmas, ver, modificar, actividad;
    };
    using PasoAccesosTestInterno::acceso;
    // The pairing rule is that modifying requires seeing. Row one starts with alarms only, and
    // toggling modify turns see on as well. Row two turns see off and takes modify with it. Row
    // three turns modify off and leaves see on. Alarms and activity toggle on their own in the
    // last two rows.
    const Caso casos[] = {
        {acceso(true, false, false, false), Derecho::modificarControles, true, true, true, false},
        {acceso(true, true, true, false), Derecho::verControles, true, false, false, false},
        {acceso(true, true, true, false), Derecho::modificarControles, true, true, false, false},
        {acceso(false, false, false, false), Derecho::verControles, false, true, false, false},
        {acceso(true, true, false, false), Derecho::verAlarmas, false, true, false, false},
        {acceso(true, true, true, false), Derecho::verActividad, true, true, true, true},
    };
    for (const Caso& c : casos) {
        // A copy is needed because the row is const and alternar changes the access it receives in
        // place.
        AccesoDirecto a = c.antes;
        ReglasAccesos::alternar(a, c.derecho);
        // The message prints the numeric value of the toggled right. Two of the rights appear in
        // two rows each, so the printed tuples are needed to know which of those rows failed.
        EXPECT_EQ(std::tuple(a.ver_alarmas, a.ver_controles, a.modificar_controles, a.ver_actividad),
                  std::tuple(c.alarmas, c.ver, c.modificar, c.actividad))
            << static_cast<int>(c.derecho);
    }
}

// Three independent limits feed one line of text. An unset limit adds no fragment, the fragments
// keep the order severities, alarm days, graph time with a middle dot between them, and with no
// fragment at all the line says there are no restrictions.
TEST(ReglasAccesos, ResumenDeLaPolitica)
{
    struct Caso
    {
        // Unset and empty mean different things here: nullopt is no limit on severities, while an
        // empty set allows none and is summarised as 0 types.
        std::optional<QSet<SeveridadAlarma>> severidades;
        std::optional<int> dias;
        std::optional<int> minutos;
        QString resumen;
    };
    // Graph minutes take the largest unit that divides them exactly: 1440 is 1 day, 2880 is 2
    // days, 180 is 3 h, and 90 stays as 90 min because it is not a whole number of hours. The wait
    // text tested further down rounds 90 differently, so the two formats are not interchangeable.
    const Caso casos[] = {
        {std::nullopt, std::nullopt, std::nullopt, u"Sin restricciones"_s},
        {QSet<SeveridadAlarma>{SeveridadAlarma::critica, SeveridadAlarma::alta}, 30, 1440,
         u"2 tipos de alarma · alarmas de 30 días · gráficas de 1 día"_s},
        {QSet<SeveridadAlarma>{SeveridadAlarma::critica}, 1, std::nullopt,
         u"1 tipo de alarma · alarmas de 1 día"_s},
        {QSet<SeveridadAlarma>{}, std::nullopt, std::nullopt, u"0 tipos de alarma"_s},
        {std::nullopt, std::nullopt, 180, u"gráficas de 3 h"_s},
        {std::nullopt, std::nullopt, 90, u"gráficas de 90 min"_s},
        {std::nullopt, 7, 2880, u"alarmas de 7 días · gráficas de 2 días"_s},
    };
    for (const Caso& c : casos) {
        AccesoDirecto a;
        a.alarmas_severidades = c.severidades;
        a.alarmas_dias_max = c.dias;
        a.graficas_minutos_max = c.minutos;
        EXPECT_EQ(ReglasAccesos::resumenPolitica(a), c.resumen);
        // The expected flag is derived from the row's own text, so the summary and restringido
        // can't drift apart. The row with the empty set counts as restricted even though it lists
        // 0 types.
        EXPECT_EQ(ReglasAccesos::restringido(a), c.resumen != u"Sin restricciones"_s);
    }
    // Only 1 takes the singular; 0 goes with the plural.
    EXPECT_EQ(ReglasAccesos::accionAcceso(1), u"Dar acceso a 1 usuario"_s);
    EXPECT_EQ(ReglasAccesos::accionAcceso(3), u"Dar acceso a 3 usuarios"_s);
    EXPECT_EQ(ReglasAccesos::cuentaUsuarios(0), u"0 usuarios"_s);
    EXPECT_EQ(ReglasAccesos::cuentaUsuarios(1), u"1 usuario"_s);
}

TEST(AvisosCorreoTextos, EsperaEnCadaValorDeLosChips)
{
    // Zero and negative waits read as immediate. Below 60 the text is in minutes, and from there
    // whole hours with the rest dropped, so 90 gives 1 h. Days are used only for exact multiples
    // of 1440: 2880 is 2 days, but 1500 is 1500 / 60 = 25 h and not 1 day.
    const std::pair<int, QString> casos[] = {
        {-5, u"Al momento"_s}, {0, u"Al momento"_s}, {1, u"1 min"_s},     {5, u"5 min"_s},
        {15, u"15 min"_s},     {30, u"30 min"_s},    {59, u"59 min"_s},   {60, u"1 h"_s},
        {90, u"1 h"_s},        {120, u"2 h"_s},      {480, u"8 h"_s},     {1440, u"1 día"_s},
        {1500, u"25 h"_s},     {2880, u"2 días"_s},  {10080, u"7 días"_s}};
    for (const auto& [minutos, texto] : casos)
        EXPECT_EQ(textoEspera(minutos), texto) << minutos;
}

TEST(AvisosCorreoTextos, CorreosValidos)
{
    // Blanks around the address are tolerated, blanks inside it are not. The other rejected rows
    // cover a missing at sign, a doubled one, a domain without a dot, an empty local part and an
    // empty text. The last row holds a valid first line followed by a second one, so it proves the
    // whole text is judged and not just its beginning.
    const std::pair<QString, bool> casos[] = {
        {u"  ana@velmora.test "_s, true},     {u"a.b@c.d.es"_s, true},
        {u"ana lopez@velmora.test"_s, false}, {u"ana.velmora.test"_s, false},
        {u"ana@@velmora.test"_s, false},      {u"ana@velmora"_s, false},
        {u"@velmora.test"_s, false},          {u""_s, false},
        {u"ana@velmora.test\nx@y.z"_s, false}};
    for (const auto& [texto, valido] : casos)
        EXPECT_EQ(esCorreoValido(texto), valido) << texto.toStdString();
}

TEST(AvisosCorreoTextos, FilasYClaves)
{
    // The key is the type and the rule id joined by a bar, with 0 standing for no rule. The steps
    // look notices up by this text and name their rows with it, so a change of format breaks those
    // lookups too.
    EXPECT_EQ(AvisoCorreo(u"critical"_s).clave(), u"critical|0"_s);
    EXPECT_EQ(AvisoCorreo(u"velmora"_s, 17).clave(), u"velmora|17"_s);
    // A row with just a type yields the same value as the plain constructor, and an unknown column
    // is ignored. Having no recipients makes it inactive.
    const AvisoCorreo vacio = AvisoCorreo::desdeFila(Json{{"tipo", "high"}, {"otra", 1}});
    EXPECT_EQ(vacio, AvisoCorreo(u"high"_s));
    EXPECT_FALSE(vacio.activo());
    // Loosely typed values are converted instead of rejected: the rule id 17.9 is cut to 17, the
    // number 5 in the user list becomes the text 5, and a null flag reads as false.
    const AvisoCorreo leido = AvisoCorreo::desdeFila(Json::parse(
        R"({"tipo":"velmora","alarma_velmora_id":17.9,"usuarios":["u1",5],"correos":["a@b.es"],"espera_min":15,)"
        R"("avisar_resuelta":null})"));
    EXPECT_EQ(leido.alarmaVelmoraId, 17);
    EXPECT_EQ(leido.usuarios, (QStringList{u"u1"_s, u"5"_s}));
    EXPECT_EQ(leido.esperaMin, 15);
    EXPECT_FALSE(leido.avisarResuelta);
    // One external address is enough to be active; no user is needed.
    AvisoCorreo solo(u"low"_s);
    solo.correos << u"x@y.es"_s;
    EXPECT_TRUE(solo.activo());
    // Two notices go in and one row comes out, since the one without recipients is left behind.
    EXPECT_EQ(AvisosCorreo::filasActivas({vacio, solo}).size(), 1u) << "sin destinatarios no hay fila";
}

// ── El paso dibujado ────────────────────────────────────────────────────────────────────────────────

class PasoAccesosPantalla : public ::testing::Test
{
protected:
    // The order matters. The navigator goes first and takes the screen with it, then the deletions
    // queued with deleteLater are run by hand because no event loop is left to do it, and the fake
    // clock is removed last so that it outlives the widgets that were created under it.
    void TearDown() override
    {
        navegador.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UtilWidgets::procesar();
        reloj.reset();
    }

    // Opens the wizard on a new installation, or on the given one. Without a client the test is
    // purely local. The returned pointer is the same as asistente; the fixture never deletes it,
    // so it must not be used once navegador has been reset.
    TarjetaFormScreen* abrir(std::optional<Tarjeta> editar = std::nullopt, ClienteBackend* cliente = nullptr)
    {
        // The fake clock is used only when there is no client, since replies from a real server
        // need real time to pass. It is set up before the widgets so that it is already in place
        // when they are built.
        if (!cliente && !reloj)
            reloj.emplace();
        navegador = std::make_unique<Navegador>();
        // The first callback does nothing; the second is the one that runs after a successful
        // save, and the server tests wait for the flag it sets.
        asistente = new TarjetaFormScreen(
            new TarjetaFormController(std::move(editar), false, cliente), [] {}, [this] { guardado = true; });
        navegador->empujar(asistente, Transicion::ninguna());
        UtilWidgets::mostrar(navegador.get(), QSize(1100, 900));
        return asistente;
    }

    // With the fake clock this jumps 400 ms and then handles pending events. With a server there
    // is no fake clock and just the pending events are handled, so whatever depends on a reply has
    // to be awaited with esperarQue.
    void asentar()
    {
        if (reloj)
            reloj->avanzar(std::chrono::milliseconds(400));
        UtilWidgets::procesar();
    }

    // A user row in the shape the picker consumes. The three null limits are what makes the access
    // created from it show no restrictions.
    static Json usuario(const char* id, const char* nombre, const char* email)
    {
        return Json{{"id", id},
                    {"nombre", nombre},
                    {"email", email},
                    {"imagen", nullptr},
                    {"rol", "usuario"},
                    {"alarmas_severidades", nullptr},
                    {"alarmas_dias_max", nullptr},
                    {"graficas_minutos_max", nullptr}};
    }

    // El de ese nombre que se ve: lo que se rehízo sigue un momento, escondido, hasta borrarse.
    template <typename T = QWidget> T* visible(const QString& nombre = {}) const
    {
        // Without a name the search goes by type alone, and the first visible match wins, so a
        // name is needed where several widgets of the same type are on screen.
        for (T* w : navegador->findChildren<T*>(nombre))
            if (w->isVisible())
                return w;
        return nullptr;
    }

    // Gives null until the dialog can be seen, which is why the tests use it directly as a waiting
    // condition.
    PickerUsuariosDialog* picker() const { return visible<PickerUsuariosDialog>(); }

    // The search starts from the visible row of that user, since chips with the same text exist in
    // other rows. The object name is built from the caption, so renaming a chip on screen also
    // makes this return null.
    ChipDerecho* chip(const QString& usuario, const QString& texto) const
    {
        QWidget* fila = visible(u"acceso:"_s + usuario);
        return fila ? fila->findChild<ChipDerecho*>(u"chip:"_s + texto) : nullptr;
    }

    // Declared before navegador on purpose: members are destroyed in reverse order, so the clock
    // outlives the widgets here just as it does in TearDown.
    std::optional<RelojFalso> reloj;
    std::unique_ptr<Navegador> navegador;
    TarjetaFormScreen* asistente = nullptr;
    // Set by the success callback and not cleared by abrir, so a test that opens the wizard twice
    // would have to reset it.
    bool guardado = false;
};

TEST_F(PasoAccesosPantalla, ElSelectorBuscaSinAcentosYDaLosElegidos)
{
    auto* a = abrir();
    // The list is placed in the state before entering the step because there is no client to read
    // it from.
    a->estado().usuariosAcceso = QList<Json>{usuario("u-1", "José Núñez", "jose@velmora.test"),
                                             usuario("u-2", "Ana Ruiz", "ana@velmora.test"),
                                             usuario("u-3", "Marta Gil", "marta@velmora.test")};
    a->irA(Paso::accesos);
    asentar();
    auto* paso = qobject_cast<PasoAccesos*>(a->pasoWidget());
    ASSERT_TRUE(paso);
    UtilWidgets::clic(visible<BotonAnadirAsistente>(u"darAccesoUsuarios"_s));
    ASSERT_TRUE(esperarQue([&] { return picker() != nullptr; }));
    asentar();
    PickerUsuariosDialog* p = picker();
    // With nobody chosen the button shows the instruction and stays disabled.
    EXPECT_EQ(p->boton()->text(), u"Elige uno o varios usuarios"_s);
    EXPECT_FALSE(p->boton()->isEnabled());
    // Accents, case and outer blanks don't count, and a blank search shows all three users. The
    // fourth search appears in none of the names and matches through the mail address, which
    // proves that field is searched as well.
    const std::pair<QString, int> busquedas[] = {
        {u"jose"_s, 1}, {u"  NUÑEZ "_s, 1}, {u"   "_s, 3}, {u"velmora"_s, 3}, {u"zz"_s, 0}};
    for (const auto& [q, n] : busquedas) {
        p->setBusqueda(q);
        EXPECT_EQ(p->filtrados().size(), n) << q.toStdString();
    }
    // The filtered list changes at once, but the label is drawn later, so pending events must run
    // before looking for it.
    UtilWidgets::procesar();
    EXPECT_TRUE(visible<QLabel>(u"sinUsuarios"_s)) << "sin coincidencias lo dice";
    // From here the search goes through the real field with key strokes instead of setBusqueda, so
    // the connection from the field to the filter is covered too.
    p->buscador()->clear();
    UtilWidgets::teclear(p->buscador(), u"Jose"_s);
    ASSERT_EQ(p->filtrados().size(), 1);
    UtilWidgets::procesar();
    UtilWidgets::clic(visible<QPushButton>(u"usuario:u-1"_s));
    // The new search hides the user picked a moment ago. The count of 2 below holds only if the
    // choice is kept apart from what is being shown.
    p->setBusqueda(u"marta"_s);
    UtilWidgets::procesar();
    UtilWidgets::clic(visible<QPushButton>(u"usuario:u-3"_s));
    EXPECT_EQ(p->boton()->text(), u"Dar acceso a 2 usuarios"_s) << "lo elegido sigue al cambiar la búsqueda";
    UtilWidgets::clic(p->boton());
    ASSERT_TRUE(esperarQue([&] { return a->estado().accesos.size() == 2; }));
    const auto& accs = a->estado().accesos;
    EXPECT_EQ(accs[0].nombre, u"José Núñez"_s);
    EXPECT_EQ(accs[1].nombre, u"Marta Gil"_s);
    // A fresh access starts with alarms and controls visible, and with modifying and activity off.
    // The policy is not marked as changed because no limit has been touched.
    EXPECT_TRUE(accs[0].ver_alarmas && accs[0].ver_controles);
    EXPECT_FALSE(accs[0].modificar_controles || accs[0].ver_actividad);
    EXPECT_FALSE(accs[0].politicaCambiada);
    EXPECT_TRUE(a->estado().pasoCompleto(Paso::accesos));

    // Quien ya tiene acceso no se ofrece otra vez.
    asentar();
    UtilWidgets::clic(visible<BotonAnadirAsistente>(u"darAccesoUsuarios"_s));
    ASSERT_TRUE(esperarQue([&] { return picker() != nullptr && picker() != p; }));
    // Three users less the two that already have access leaves one. The message prints the search
    // text, because a leftover search would also lower the count.
    EXPECT_EQ(picker()->filtrados().size(), 1) << picker()->buscador()->text().toStdString();
}

TEST_F(PasoAccesosPantalla, LosChipsCambianLosDerechosYQuitarLoDevuelveComoNuevo)
{
    auto* a = abrir();
    // The access is added straight to the state, since the picker has its own test above.
    a->estado().anadirAccesos({usuario("u-1", "Ana Ruiz", "ana@velmora.test")});
    a->irA(Paso::accesos);
    asentar();
    ASSERT_TRUE(chip(u"u-1"_s, u"Modificar controles"_s));
    // The sequence goes from see on and modify off, to both off, to both on through modify alone,
    // and back to both off through see alone. The chip is looked up anew for each click because a
    // change can rebuild the row and leave the old widget hidden.
    UtilWidgets::clic(chip(u"u-1"_s, u"Ver controles"_s));
    EXPECT_FALSE(a->estado().accesos[0].ver_controles);
    UtilWidgets::clic(chip(u"u-1"_s, u"Modificar controles"_s));
    EXPECT_TRUE(a->estado().accesos[0].modificar_controles);
    EXPECT_TRUE(a->estado().accesos[0].ver_controles) << "modificar enciende ver";
    EXPECT_TRUE(chip(u"u-1"_s, u"Ver controles"_s)->isChecked()) << "y su chip lo enseña";
    UtilWidgets::clic(chip(u"u-1"_s, u"Ver controles"_s));
    EXPECT_FALSE(a->estado().accesos[0].modificar_controles) << "quitar ver quita modificar";
    EXPECT_FALSE(chip(u"u-1"_s, u"Modificar controles"_s)->isChecked());
    QLabel* resumen = visible(u"acceso:u-1"_s)->findChild<QLabel*>(u"resumenPolitica"_s);
    EXPECT_EQ(resumen->text(), u"Sin restricciones"_s);

    UtilWidgets::clic(visible(u"acceso:u-1"_s)->findChild<QPushButton*>(u"quitarAcceso"_s));
    asentar();
    EXPECT_TRUE(a->estado().accesos.isEmpty());
    EXPECT_FALSE(visible(u"acceso:u-1"_s));
    // Before the removal this user had lost the right to see controls. Finding it on again after
    // adding the same user proves that the old rights were dropped and the defaults applied.
    a->estado().anadirAccesos({usuario("u-1", "Ana Ruiz", "ana@velmora.test")});
    const AccesoDirecto& otra = a->estado().accesos[0];
    EXPECT_TRUE(otra.ver_alarmas && otra.ver_controles && !otra.modificar_controles && !otra.ver_actividad);
}

TEST_F(PasoAccesosPantalla, CarpetasElegiblesSoloConEnlaces)
{
    auto* a = abrir();
    // Folder 7 has a name and two members; folder 8 has neither, which covers the text for an
    // unnamed folder and the count of 0 users.
    a->estado().todasCarpetas = {CarpetaEnlaces{7, {u"Ana"_s, u"Luis"_s}, u"Norte"_s},
                                 CarpetaEnlaces{8, {}, QString()}};
    a->irA(Paso::accesos);
    asentar();
    // Collects the label texts that count as visible inside the wizard, so hidden leftovers from a
    // redraw don't produce a false match.
    auto textos = [&] {
        QStringList r;
        for (QLabel* l : a->pasoWidget()->findChildren<QLabel*>())
            if (l->isVisibleTo(a))
                r << l->text();
        return r;
    };
    EXPECT_TRUE(
        textos().contains(u"Añade al menos un enlace para poder meter la instalación en una carpeta: las "
                          u"carpetas agrupan enlaces."_s));
    // The folder is drawn even without links, so the click does reach it and has to leave the
    // selection empty.
    UtilWidgets::clic(visible(u"carpeta:7"_s));
    EXPECT_TRUE(a->estado().carpetasElegidas.isEmpty()) << "sin enlaces no se elige";

    // Writing to the state does not redraw anything by itself; refrescar makes the step see that
    // there is now a link.
    a->estado().enlaces = {Json{{"titulo", "Uno"}}};
    a->refrescar();
    asentar();
    EXPECT_TRUE(textos().contains(
        u"Marca en qué carpetas de Mis Instalaciones va. Sus miembros verán la instalación."_s));
    EXPECT_TRUE(textos().contains(u"Carpeta sin nombre"_s));
    EXPECT_TRUE(textos().contains(u"0 usuarios"_s));
    UtilWidgets::clic(visible(u"carpeta:7"_s));
    asentar();
    EXPECT_EQ(a->estado().carpetasElegidas, QSet<qint64>{7});
    EXPECT_TRUE(textos().contains(u"Luis"_s)) << "los miembros de la elegida";
    // Only the chosen folders come out of carpetas(): one of the two on offer.
    EXPECT_EQ(a->estado().carpetas().size(), 1);
    UtilWidgets::clic(visible(u"carpeta:7"_s));
    asentar();
    EXPECT_TRUE(a->estado().carpetasElegidas.isEmpty());
    EXPECT_FALSE(textos().contains(u"Luis"_s));
}

// ── Contra el servidor ──────────────────────────────────────────────────────────────────────────────

namespace PasoAccesosTestInterno {
const char* const correoAdmin = "admin.accesos@velmora.test";
const char* const correoTecnico = "tecnico.accesos@velmora.test";
const char* const clave = "Secreto-Acc1";
} // namespace PasoAccesosTestInterno

// Same drawn wizard, now with a live client, so abrir sets up no fake clock. Accounts are created
// once for the suite and rows anew in each test.
class AccesosAvisosServidor : public PasoAccesosPantalla
{
protected:
    static void SetUpTestSuite()
    {
        auto& s = ServidorBackendPrueba::instancia();
        s.crearUsuario(PasoAccesosTestInterno::correoAdmin, PasoAccesosTestInterno::clave, "admin",
                       "Admin Accesos");
        s.crearUsuario(PasoAccesosTestInterno::correoTecnico, PasoAccesosTestInterno::clave, "usuario",
                       "Técnico Accesos");
    }

    // Cleaning happens before the test and not after it, so rows left by an interrupted run are
    // removed too. Rules go before the installations they refer to. The deletion goes by name
    // prefix, so whatever a test inserts must start with it or it will stay in the database.
    void SetUp() override
    {
        sql("DELETE FROM public.alarmas_velmora WHERE nombre LIKE 'Accesos %' RETURNING id");
        sql("DELETE FROM public.instalaciones WHERE nombre LIKE 'Accesos %' RETURNING id");
        sesion(PasoAccesosTestInterno::correoAdmin);
    }

    // The screen's controller was given a raw pointer to the client, so the widgets have to be
    // gone before the client is destroyed.
    void TearDown() override
    {
        PasoAccesosPantalla::TearDown();
        backend.reset();
    }

    // Replaces the current client, which makes pointers taken earlier from backend.get() invalid;
    // log in again before building anything on top of it. The fatal assertion is possible because
    // the method returns void, and in SetUp its failure stops the test body from running.
    void sesion(const char* correo)
    {
        ClienteBackend::Opciones opciones;
        opciones.tiempoLimiteMs = 20000;
        backend = std::make_unique<ClienteBackend>(ServidorBackendPrueba::instancia().url(),
                                                   ServidorBackendPrueba::instancia().claveAnon(), opciones);
        ASSERT_TRUE(esperar(backend->auth()->iniciarSesionConContrasena(
                                QString::fromUtf8(correo), QString::fromUtf8(PasoAccesosTestInterno::clave)))
                        .ok());
    }

    // Talks to the database directly and not through the logged-in session, so it sees rows that
    // the session's own permissions would hide. Results come back as text.
    static Filas sql(const std::string& consulta, const std::vector<std::string>& parametros = {})
    {
        return BaseDatosPrueba::instancia().consultar(consulta, parametros);
    }

    // Returns the new id as text, ready to be passed as a parameter to other queries; the client
    // calls need it converted with stoll.
    static std::string insertar(const std::string& nombre)
    {
        return sql("INSERT INTO public.instalaciones (nombre) VALUES ($1) RETURNING id", {nombre})[0][0];
    }

    // The whole row is turned into JSON by the database and goes through the normal conversion, so
    // the wizard receives a complete installation. A missing id makes at() throw instead of
    // yielding an empty card.
    static Tarjeta leida(const std::string& id)
    {
        const auto f = sql("SELECT row_to_json(i)::text FROM public.instalaciones i WHERE id = $1", {id});
        auto t = Tarjeta::desdeMapa(Json::parse(f.at(0).at(0)));
        EXPECT_TRUE(t.ok());
        return t.valor();
    }

    static std::string regla(const std::string& nombre, const std::string& instalacion)
    {
        return sql(
            "INSERT INTO public.alarmas_velmora (nombre, instalacion_id, parametro_id, parametro_nombre) "
            "VALUES ($1, $2, 11, 'Temperatura') RETURNING id",
            {nombre, instalacion})[0][0];
    }

    // Flattens the rows so they can be compared as plain text: a null rule id becomes a dash and
    // an empty list an empty string. The fixed order by type and rule keeps the comparison stable.
    static Filas avisosDe(const std::string& id)
    {
        return sql(
            "SELECT tipo, coalesce(alarma_velmora_id::text, '-'), array_to_string(usuarios, ','), "
            "array_to_string(correos, ','), espera_min::text, avisar_resuelta::text "
            "FROM public.avisos_correo_config WHERE instalacion_id = $1 ORDER BY tipo, alarma_velmora_id",
            {id});
    }

    // No load in progress does not by itself mean that the links have arrived, hence the extra
    // condition on enlacesCargados. Notices are only checked for having stopped loading; a test
    // that relies on them asserts avisosCargados as well.
    bool cargado() const
    {
        return esperarQue([this] {
            const auto& e = asistente->estado();
            return !e.cargandoEnlaces && !e.cargandoAccesos && !e.cargandoAvisos && e.enlacesCargados;
        });
    }

    std::unique_ptr<ClienteBackend> backend;
};

TEST_F(AccesosAvisosServidor, LosAvisosSeGuardanConElAsistenteYSeLeenDeVuelta)
{
    const std::string id = insertar("Accesos Bodega");
    const std::string vigente = regla("Accesos vigente", id);
    const std::string otra = insertar("Accesos Otra");
    const std::string ajena = regla("Accesos ajena", otra);
    // This earlier notice has to be loaded by the wizard first and be gone after saving, because
    // saving writes the list in the state in place of what was there.
    sql("INSERT INTO public.avisos_correo_config (instalacion_id, tipo, correos) VALUES ($1, 'low', "
        "'{viejo@x.es}') "
        "RETURNING 1",
        {id});
    auto* a = abrir(leida(id), backend.get());
    ASSERT_TRUE(cargado());
    ASSERT_TRUE(a->estado().avisosCargados);
    ASSERT_EQ(a->estado().avisosCorreo.size(), 1);
    EXPECT_EQ(a->estado().avisosCorreo[0].correos, QStringList{u"viejo@x.es"_s});
    AvisoCorreo critico(u"critical"_s);
    critico.usuarios << u"u-9"_s;
    critico.correos << u"jefe@velmora.test"_s;
    critico.esperaMin = 15;
    critico.avisarResuelta = true;
    AvisoCorreo deRegla(u"velmora"_s, std::stoll(vigente));
    deRegla.correos << u"frio@velmora.test"_s;
    // Una regla que ya no vigila la instalación no se escribe.
    AvisoCorreo viejaRegla(u"velmora"_s, std::stoll(ajena));
    viejaRegla.correos << u"nadie@velmora.test"_s;
    // Four notices go in and two rows come out. The high one has no recipients, and the last one
    // points to a rule of the other installation.
    a->estado().avisosCorreo = {critico, AvisoCorreo(u"high"_s), deRegla, viejaRegla};
    UtilWidgets::clic(a->barra()->botonPrincipal());
    ASSERT_TRUE(esperarQue([&] { return guardado; })) << "el guardado no acaba";
    EXPECT_EQ(avisosDe(id), (Filas{{"critical", "-", "u-9", "jefe@velmora.test", "15", "true"},
                                   {"velmora", vigente, "", "frio@velmora.test", "0", "false"}}));
    // The second reading goes through the client, which also covers the conversion back from the
    // row. Its order is not part of the check, so the size and the membership of each element are
    // tested instead.
    const auto leidos = esperar(AvisosCorreo::cargarAvisosCorreo(backend.get(), std::stoll(id)));
    ASSERT_TRUE(leidos.ok());
    ASSERT_EQ(leidos.valor().size(), 2);
    QList<AvisoCorreo> esperados{critico, deRegla};
    for (const AvisoCorreo& l : leidos.valor())
        EXPECT_TRUE(esperados.contains(l)) << l.clave().toStdString();
}

TEST_F(AccesosAvisosServidor, UnAvisoNoValidoDejaLaInstalacionSusEnlacesYSusAvisos)
{
    const std::string id = insertar("Accesos Intacta");
    sql("INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo, orden) VALUES ($1, 'Uno', 0) "
        "RETURNING id",
        {id});
    sql("INSERT INTO public.avisos_correo_config (instalacion_id, tipo, correos) VALUES ($1, 'low', "
        "'{viejo@x.es}') "
        "RETURNING 1",
        {id});
    // Snapshot taken from the database before the wizard is opened, to compare with after the
    // failed save.
    const Filas antes = avisosDe(id);
    auto* a = abrir(leida(id), backend.get());
    ASSERT_TRUE(cargado());
    a->estado().nombre = u"Accesos Renombrada"_s;
    a->estado().enlaces.append(Json{{"titulo", "Dos"}});
    // The valid notice is placed ahead of the invalid one, so a save that wrote them one by one
    // would leave a visible trace. The name and the links are changed too, because they must be
    // kept back along with the notices.
    AvisoCorreo bueno(u"critical"_s);
    bueno.correos << u"bien@velmora.test"_s;
    AvisoCorreo malo(u"high"_s);
    malo.correos << u"sin arroba"_s;
    a->estado().avisosCorreo = {bueno, malo};
    UtilWidgets::clic(a->barra()->botonPrincipal());
    // The flag guardado can't be the condition here, since it stays false when a save fails.
    ASSERT_TRUE(esperarQue([&] { return !a->estado().guardando; })) << "el guardado no acaba";
    EXPECT_FALSE(guardado);
    EXPECT_EQ(sql("SELECT nombre FROM public.instalaciones WHERE id = $1", {id}),
              (Filas{{"Accesos Intacta"}}));
    EXPECT_EQ(sql("SELECT titulo FROM public.instalaciones_enlaces WHERE instalacion_id = $1", {id}),
              (Filas{{"Uno"}}));
    EXPECT_EQ(avisosDe(id), antes);
}

TEST_F(AccesosAvisosServidor, CopiaAMilDoscientasEnUnaLlamadaYLaQueFallaNoCambiaNinguna)
{
    sql("INSERT INTO public.instalaciones (nombre) SELECT 'Accesos copia ' || g FROM generate_series(1, "
        "1200) g "
        "RETURNING id");
    // Sorting by id makes the two samples below well defined: position 0 is the installation with
    // previous notices and position 1199 one without.
    const auto ids =
        sql("SELECT id FROM public.instalaciones WHERE nombre LIKE 'Accesos copia %' ORDER BY id");
    ASSERT_EQ(ids.size(), 1200u);
    QList<qint64> destinos;
    for (const auto& f : ids)
        destinos << std::stoll(f[0]);
    // Una de ellas ya tiene lo suyo: al sumar conserva su espera y no repite su usuario.
    const std::string primera = ids[0][0];
    const std::string deRegla = regla("Accesos de la primera", primera);
    sql("INSERT INTO public.avisos_correo_config (instalacion_id, tipo, usuarios, espera_min, "
        "avisar_resuelta) "
        "VALUES ($1, 'critical', '{u-1}', 60, true) RETURNING 1",
        {primera});
    sql("INSERT INTO public.avisos_correo_config (instalacion_id, tipo, alarma_velmora_id, correos) "
        "VALUES ($1, 'velmora', $2, '{regla@x.es}') RETURNING 1",
        {primera, deRegla});
    AvisoCorreo critico(u"critical"_s);
    critico.usuarios << u"u-1"_s;
    critico.correos << u"guardia@velmora.test"_s;
    critico.esperaMin = 5;
    AvisoCorreo sinConexion(u"sin_conexion"_s);
    sinConexion.correos << u"red@velmora.test"_s;
    // A notice tied to a rule belongs to one installation, so it must not be copied, not even to
    // the installation that owns that rule.
    AvisoCorreo producto(u"velmora"_s, std::stoll(deRegla));
    producto.correos << u"nunca@velmora.test"_s;
    const QList<AvisoCorreo> fuente{critico, sinConexion, producto};

    const auto sumados =
        esperar(AvisosCorreo::aplicarAvisosAInstalaciones(backend.get(), destinos, fuente, false));
    ASSERT_TRUE(sumados.ok()) << sumados.error().texto().toStdString();
    // Two copyable notices for 1200 installations make 2400; the rule notice is not counted.
    EXPECT_EQ(sumados.valor(), 2400);
    // Adding merges recipients: the user they share appears once and the new address joins it. The
    // wait of 60 and the resolved flag already stored win over the incoming 5 and false, and the
    // rule notice keeps its own address.
    EXPECT_EQ(avisosDe(primera), (Filas{{"critical", "-", "u-1", "guardia@velmora.test", "60", "true"},
                                        {"sin_conexion", "-", "", "red@velmora.test", "0", "false"},
                                        {"velmora", deRegla, "", "regla@x.es", "0", "false"}}));
    // An installation that had nothing receives the source values unchanged, including the wait of
    // 5.
    EXPECT_EQ(avisosDe(ids[1199][0]), (Filas{{"critical", "-", "u-1", "guardia@velmora.test", "5", "false"},
                                             {"sin_conexion", "-", "", "red@velmora.test", "0", "false"}}));

    const auto reemplazados =
        esperar(AvisosCorreo::aplicarAvisosAInstalaciones(backend.get(), destinos, {sinConexion}, true));
    ASSERT_TRUE(reemplazados.ok());
    // Replacing with a single notice writes 1200 rows, and the critical ones from the previous
    // step disappear.
    EXPECT_EQ(reemplazados.valor(), 1200);
    EXPECT_EQ(avisosDe(primera), (Filas{{"sin_conexion", "-", "", "red@velmora.test", "0", "false"},
                                        {"velmora", deRegla, "", "regla@x.es", "0", "false"}}))
        << "las reglas del producto de las destinatarias se quedan";

    // Sums up all the copies in one row: how many notices there are and the sequence of their
    // types by installation. At this point that is 1200 plus the rule notice of the first one,
    // 1201.
    const auto todas = [] {
        return sql(
            "SELECT count(*)::text, string_agg(tipo, ',' ORDER BY instalacion_id, tipo) "
            "FROM public.avisos_correo_config a JOIN public.instalaciones i ON i.id = a.instalacion_id "
            "WHERE i.nombre LIKE 'Accesos copia %'");
    };
    const Filas antes = todas();
    AvisoCorreo malo(u"high"_s);
    malo.correos << u"mal correo"_s;
    // The invalid address comes second and the mode is replace, so a call that worked in steps
    // would already have removed or added rows when it reached the error.
    const auto fallida =
        esperar(AvisosCorreo::aplicarAvisosAInstalaciones(backend.get(), destinos, {critico, malo}, true));
    EXPECT_FALSE(fallida.ok());
    EXPECT_EQ(todas(), antes);

    // An empty list of destinations is a success that touches 0 rows, not an error.
    EXPECT_EQ(esperar(AvisosCorreo::aplicarAvisosAInstalaciones(backend.get(), {}, fuente, true)).valor(), 0);
}

TEST_F(AccesosAvisosServidor, QuienNoEsAdministradorNoLeeNiEscribe)
{
    const std::string id = insertar("Accesos Vedada");
    regla("Accesos vedada", id);
    sql("INSERT INTO public.avisos_correo_config (instalacion_id, tipo, correos) VALUES ($1, 'low', "
        "'{a@b.es}') "
        "RETURNING 1",
        {id});
    // The data is prepared first and the session changed afterwards, so what follows is decided by
    // the account alone. Writes and the rule query fail outright, whereas reading notices succeeds
    // with an empty list.
    sesion(PasoAccesosTestInterno::correoTecnico);
    AvisoCorreo uno(u"critical"_s);
    uno.correos << u"a@b.es"_s;
    EXPECT_FALSE(
        esperar(AvisosCorreo::aplicarAvisosAInstalaciones(backend.get(), {std::stoll(id)}, {uno}, true))
            .ok());
    EXPECT_FALSE(esperar(AvisosCorreo::guardarAvisosCorreo(backend.get(), std::stoll(id), {uno})).ok());
    EXPECT_FALSE(esperar(AvisosCorreo::alarmasVelmoraDeInstalacion(backend.get(), std::stoll(id))).ok());
    const auto leidos = esperar(AvisosCorreo::cargarAvisosCorreo(backend.get(), std::stoll(id)));
    ASSERT_TRUE(leidos.ok());
    EXPECT_TRUE(leidos.valor().isEmpty()) << "las reglas de fila no le enseñan ninguno";
    EXPECT_EQ(avisosDe(id), (Filas{{"low", "-", "", "a@b.es", "0", "false"}}));
    TarjetaFormController controlador(std::nullopt, false, backend.get());
    EXPECT_FALSE(esperar(controlador.cargarUsuarios()).ok()) << "el selector no se abre con su propia fila";
    // After the refusal the optional list is still unset, which is different from having been read
    // and found empty.
    EXPECT_FALSE(controlador.estado().usuariosAcceso);
}

TEST_F(AccesosAvisosServidor, LasReglasDelProductoDeUnaInstalacion)
{
    const std::string con = insertar("Accesos Con");
    const std::string sin = insertar("Accesos Sin");
    const std::string r1 = regla("Accesos frío", con);
    const std::string r2 = regla("Accesos calor", con);
    // Only the second rule gets a state row, so the count of 1 checked below shows that states are
    // attached to their own rule.
    sql("INSERT INTO public.alarmas_velmora_estado (alarma_id, instalacion_id, control_uuid) VALUES ($1, $2, "
        "'c-1') "
        "RETURNING id",
        {r2, con});
    const auto lista = esperar(AvisosCorreo::alarmasVelmoraDeInstalacion(backend.get(), std::stoll(con)));
    ASSERT_TRUE(lista.ok()) << lista.error().texto().toStdString();
    ASSERT_EQ(lista.valor().size(), 2);
    // The expected order is the order of creation; sorted by name the second rule would come
    // first.
    EXPECT_EQ(lista.valor()[0].id, std::stoll(r1));
    EXPECT_EQ(lista.valor()[0].nombre, u"Accesos frío"_s);
    EXPECT_EQ(lista.valor()[1].id, std::stoll(r2));
    EXPECT_EQ(lista.valor()[1].estados.size(), 1);
    // An installation without rules answers with an empty list, which must stay distinguishable
    // from a failed query.
    const auto vacia = esperar(AvisosCorreo::alarmasVelmoraDeInstalacion(backend.get(), std::stoll(sin)));
    ASSERT_TRUE(vacia.ok());
    EXPECT_TRUE(vacia.valor().isEmpty());
}

TEST_F(AccesosAvisosServidor, ElSelectorDejaFueraALosAdministradoresYSeLeeUnaVez)
{
    TarjetaFormController controlador(std::nullopt, false, backend.get());
    const auto r = esperar(controlador.cargarUsuarios());
    ASSERT_TRUE(r.ok()) << r.error().texto().toStdString();
    QStringList correos;
    for (const Json& u : r.valor())
        correos << QString::fromStdString(u.value("email", ""));
    EXPECT_TRUE(correos.contains(QString::fromUtf8(PasoAccesosTestInterno::correoTecnico)));
    EXPECT_FALSE(correos.contains(QString::fromUtf8(PasoAccesosTestInterno::correoAdmin)));
    // The name is changed behind the controller's back. If the second call went to the server
    // again it would bring the new name, and the comparison with the first result would fail.
    sql("UPDATE public.usuarios SET nombre = 'Técnico Renombrado' WHERE email = $1 RETURNING id",
        {PasoAccesosTestInterno::correoTecnico});
    const auto otra = esperar(controlador.cargarUsuarios());
    ASSERT_TRUE(otra.ok());
    EXPECT_EQ(otra.valor(), r.valor()) << "no se vuelve a leer con el asistente abierto";
}
