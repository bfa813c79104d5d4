// El historial de alarmas y el panel de ajustes sobre el simulador del cloud, fuera de pantalla y con el
// reloj simulado: una alarma leída y tocada, una lectura fallida que deja las filas; una consigna subida
// paso a paso, aplicada, confirmada y leída de vuelta; configuración y comando con sus mensajes; cada
// motivo de bloqueo; búsqueda y grupos; y la muestra del editor.

#include "Diagrama/Escena/ElementoDiagramaWidget.h"
#include "Dravium/DraviumCliente.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"
#include "Vivo/Controles/ControlesController.h"
#include "Vivo/Controles/DialogosEscritura.h"
#include "Vivo/ControlesVisibles/VisiblesDeDiagrama.h"
#include "Vivo/Elementos/AjustesDiagrama.h"
#include "Vivo/Elementos/HistorialAlarmasDiagrama.h"
#include "Vivo/Valores/PrecargaDiagrama.h"

#include "Esperar.h"
#include "LecturasConfirmacion.h"
#include "NubePrueba.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace PanelesVivosTestInterno {

using C = CategoriaParametro;
using Pieza = AjustesDiagrama::PiezaFila;

// Builds the element through the same JSON parser that reads diagrams, so `equipos` must be the
// text of a JSON array and `extra` must open with its own comma: it is glued right after the
// array, as `secciones` shows. Sections left out of `extra` take whatever default the parser gives
// them.
std::shared_ptr<const ElementoAjustes> panel(const std::string& equipos, const std::string& extra = {})
{
    const std::string texto = R"({"id":"aj","tipo":"ajustes","marco":{"x":0,"y":0,"ancho":640,"alto":900},)"
                              R"("equipos":)" +
                              equipos + extra + "}";
    // The cast does no check at run time. It holds because the text above fixes "tipo":"ajustes";
    // changing that type without changing the cast would give a pointer to the wrong class.
    return std::static_pointer_cast<const ElementoAjustes>(
        ElementoDiagrama::desdeJson(nlohmann::ordered_json::parse(texto)));
}

// `rango` goes between quotes without escaping, so it has to be a plain range name such as
// "sieteDias" or "unaHora".
std::shared_ptr<const ElementoAlarmas> historial(const std::string& rango = "unDia")
{
    const std::string texto =
        R"({"id":"al","tipo":"alarmas","marco":{"x":0,"y":0,"ancho":640,"alto":480},"rango":")" + rango +
        "\"}";
    return std::static_pointer_cast<const ElementoAlarmas>(
        ElementoDiagrama::desdeJson(nlohmann::ordered_json::parse(texto)));
}

const std::string dosEquipos =
    R"([{"controlUuid":"eq-1","equipo":"Central"},{"controlUuid":"eq-2","equipo":"Cámara"}])";
// Starts with a comma because `panel` appends it after the equipment array. It turns on the three
// classes at once, so rows of configuration, setpoints and commands can share one panel.
const std::string secciones = R"(,"configuracion":true,"consignas":true,"comandos":true)";

// Fixture with one simulated clock, one simulated cloud and one off-screen window per test. A test
// that needs parameters calls `abrirControles` before `abrirPanel`, since the panel takes the
// controller as a raw pointer. The alarm tests skip the controller and hang their own view from
// `pagina`.
class PanelesVivos : public ::testing::Test
{
protected:
    PanelesVivos()
        : nube(QString::fromUtf8(VELMORA_DIR_DATOS_PRUEBA) + u"/nube/paneles.json"_s),
          visibles(QSet<ClaveParametro>{})
    {
        // The base URL is changed before any controller or view exists, so their first request
        // already goes to the simulated cloud.
        DraviumCliente::setUrlBase(nube.url());
        navegador = std::make_unique<Navegador>();
        pagina = new QWidget;
        navegador->empujar(pagina, Transicion::ninguna());
        UtilWidgets::mostrar(navegador.get(), QSize(1280, 900));
    }

    ~PanelesVivos() override
    {
        // The view goes first: it holds a raw pointer to the controller, and it is also a child of
        // `pagina`. Destroying it here takes it off its parent; if the window went first, Qt would
        // delete the child and `vista` would delete it a second time.
        vista.reset();
        if (controles)
            controles->dispose();
        controles.reset();
        navegador.reset();
        // Runs after the window is gone to deliver the deferred deletions and events left pending,
        // so they don't reach the next test.
        asentar();
    }

    void abrirControles(const QString& token = u"token-p"_s)
    {
        controles = std::make_unique<ControlesController>(
            ControlesController::Dependencias{.repositorio = &visibles});
        // The classes to load for each equipment are registered before opening. eq-2 has no
        // setpoints here, unlike eq-1, so a test that needs a setpoint row has to use eq-1.
        controles->equiposDeAjustes.insert(u"eq-1"_s, {C::configuracion, C::consigna, C::comando});
        controles->equiposDeAjustes.insert(u"eq-2"_s, {C::configuracion, C::comando});
        controles->setToken(token);
        controles->abrir(u"disp-p"_s, 1);
        // Opening is asynchronous. Waiting for `cargado` lets the tests ask for rows by identity
        // as soon as this returns; without it the panel would still be in its loading case.
        ASSERT_TRUE(esperarQue([&] { return controles->cargado(); }));
    }

    // The returned pointer belongs to `vista`, not to the caller. A second call replaces the panel
    // and destroys the previous one, so the earlier pointer and its rows must not be used
    // afterwards.
    AjustesDiagrama* abrirPanel(std::shared_ptr<const ElementoAjustes> elemento, bool puedeEscribir = true)
    {
        AjustesDiagrama::Entradas e;
        e.elemento = std::move(elemento);
        e.controlador = controles.get();
        e.puedeEscribir = puedeEscribir;
        e.muestra = false;
        auto* a = new AjustesDiagrama(std::move(e), QSizeF(640, 900), pagina);
        vista.reset(a);
        a->setGeometry(0, 0, 640, 900);
        a->show();
        // A first painting gives the pieces their rectangles, which `caja` and `cajaGrupo` need
        // before anything can be touched.
        pintar();
        return a;
    }

    // Pinta la vista para que coloque sus piezas.
    void pintar()
    {
        // Calls the paint method directly instead of waiting for a paint event, so the layout is
        // up to date when this returns. The image is thrown away; what matters is the positions
        // that painting leaves in the panel. `vista` must hold a panel.
        auto* p = qobject_cast<PanelElementoDiagrama*>(vista.get());
        QImage imagen(p->size(), QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::transparent);
        QPainter pintor(&imagen);
        p->pintarEn(pintor);
    }

    // Gives null when `vista` holds the alarm history, so `tocar` serves only tests that opened a
    // settings panel.
    AjustesDiagrama* ajustes() const { return qobject_cast<AjustesDiagrama*>(vista.get()); }

    // Pulsa y suelta en el centro de una pieza de una fila.
    void tocar(FilaAjuste* fila, Pieza pieza)
    {
        // Repaints before looking for the piece, because the previous touch may have changed which
        // ones exist: "Descartar", for instance, has a place once the row has a pending value.
        pintar();
        const auto caja = ajustes()->caja(fila, pieza);
        ASSERT_TRUE(caja) << "pieza sin colocar";
        ajustes()->pulsarEn(caja->center());
        ajustes()->soltarEn(caja->center());
        UtilWidgets::procesar(5);
    }

    void avanzar(std::chrono::milliseconds ms)
    {
        // Both clocks must move together, since the cloud keeps its own. The cloud goes first, so
        // whatever the local clock fires while advancing finds it already at the new time.
        nube.avanzarReloj(ms.count());
        reloj.avanzar(ms);
    }

    void asentar()
    {
        // Four rounds of 100 ms add 400 ms of simulated time, on the local clock alone. Several
        // rounds are used because handling one event may post another. Deferred deletions are sent
        // explicitly, since `processEvents` doesn't deliver them by itself.
        for (int i = 0; i < 4; ++i) {
            reloj.avanzar(100ms);
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            UtilWidgets::procesar(5);
        }
    }

    QWidget* confirmacion() const
    {
        // Looks for the dialog by object name under the window, so null means that no question is
        // open. The tests use that null to check that a touch asked nothing.
        return navegador->findChild<QWidget*>(QString::fromLatin1(DialogosEscritura::nombreConfirmacion));
    }

    void confirmar(bool si)
    {
        // The question must have been triggered before this call; here it is only awaited. The
        // final `asentar` gives the dialog time to close, so a later `confirmacion` doesn't find
        // the one just answered.
        ASSERT_TRUE(esperarQue([&] { return confirmacion() != nullptr; }));
        auto* b =
            confirmacion()->findChild<QPushButton*>(si ? u"aceptarEscritura"_s : u"cancelarEscritura"_s);
        ASSERT_TRUE(b);
        b->click();
        asentar();
    }

    QStringList mensajes()
    {
        QStringList textos;
        // Reads the cards straight from the overlay, which may also hold other entries, hence the
        // filter by name. Labels with a single character or none are left out, so an empty list
        // means that no card has a text to read.
        for (QWidget* w : navegador->overlay()->entradas()) {
            if (w->objectName() != QLatin1String(SnackBarUtils::nombreTarjeta))
                continue;
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->text().size() > 1)
                    textos << l->text();
        }
        return textos;
    }

    // Con VELMORA_CAPTURAS_PANELES, la ventana en esa carpeta para mirarla.
    void capturar(const QString& nombre) const
    {
        // Without the variable, nothing is saved and the test goes on just the same: the captures
        // are for looking at and no check depends on them.
        const QString carpeta = qEnvironmentVariable("VELMORA_CAPTURAS_PANELES");
        if (!carpeta.isEmpty())
            UtilWidgets::guardarCaptura(navegador.get(), carpeta + u"/"_s + nombre + u".png"_s);
    }

    // The order of these members matters. The clock is built first and destroyed last, so
    // everything below lives under simulated time; `visibles` comes before `controles`, which
    // keeps its address.
    RelojFalso reloj;
    NubePrueba nube;
    VisiblesDeDiagrama visibles;
    std::unique_ptr<ControlesController> controles;
    std::unique_ptr<Navegador> navegador;
    QWidget* pagina = nullptr;
    // Owns the view under test even though it is also a child of `pagina`. The destructor empties
    // it before the window to keep the two owners from clashing.
    std::unique_ptr<QWidget> vista;
};

TEST_F(PanelesVivos, UnaAlarmaLeidaDelCloudSeMuestraYSeToca)
{
    PrecargaDiagrama cache;
    HistorialAlarmasDiagrama::Entradas e;
    e.elemento = historial();
    e.cloudUuid = u"disp-p"_s;
    e.token = u"token-p"_s;
    e.puedeVerAlarmas = true;
    e.muestra = false;
    e.visor = true;
    e.cache = &cache;
    auto* h = new HistorialAlarmasDiagrama(std::move(e), QSizeF(640, 480), pagina);
    vista.reset(h);
    h->show();
    // The reading starts on its own, with no call from the test, and is already under way before
    // any event is processed.
    EXPECT_TRUE(h->cargando());
    ASSERT_TRUE(esperarQue([&] { return h->alarmas().has_value(); }));
    EXPECT_FALSE(h->cargando());
    const QList<Alarma> filas = h->filtradas();
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[0].mensaje, u"Alta temperatura"_s);
    EXPECT_TRUE(filas[0].abierta());
    EXPECT_EQ(filas[1].mensaje, u"Puerta abierta"_s);
    EXPECT_EQ(h->avisoCuerpo(), QString());
    // Goes past the 250 ms that the body takes to fade between cases, so the capture shows the
    // rows fully in.
    reloj.avanzar(300ms);
    capturar(u"historial_vivo"_s);

    // La ficha de "Alta" deja solo las de esa severidad, sin leer otra vez.
    const int antes = static_cast<int>(nube.peticiones().size());
    // The five severities start lit, so turning off these four leaves `alta` alone and the two
    // rows become one. The request count taken above proves that the filter works on the list
    // already in memory.
    h->alternarSeveridad(SeveridadAlarma::baja);
    h->alternarSeveridad(SeveridadAlarma::media);
    h->alternarSeveridad(SeveridadAlarma::critica);
    h->alternarSeveridad(SeveridadAlarma::ninguna);
    ASSERT_EQ(h->filtradas().size(), 1);
    EXPECT_EQ(static_cast<int>(nube.peticiones().size()), antes);

    // Tocar la fila da la alarma a quien abre su detalle.
    pintar();
    std::optional<Alarma> tocada;
    QObject::connect(h, &HistorialAlarmasDiagrama::alarmaTocada, [&](const Alarma& a) { tocada = a; });
    // The row boxes come from the last painting, which is why the view was painted again after the
    // filter went from two rows to one. A touch is a press and a release on the same row.
    ASSERT_FALSE(h->cajasFilas().isEmpty());
    h->pulsarEn(h->cajasFilas()[0].center());
    h->soltarEn(h->cajasFilas()[0].center());
    ASSERT_TRUE(tocada);
    EXPECT_EQ(tocada->id, u"1"_s);

    // Una lectura que falla tras una buena deja las filas y no avisa del error.
    nube.fallo(u"disp-p"_s, u"500"_s);
    // The test makes no call for this reading: it relies on the 61 s of simulated time to bring
    // it.
    avanzar(61s);
    ASSERT_TRUE(esperarQue([&] { return !h->cargando(); }));
    UtilWidgets::procesar(20);
    // The error isn't reported because there is a good list to keep showing. The severity filter
    // also survives, so the count is still one and not the original two. With no earlier list the
    // same failure does set `error`, as the next test checks.
    EXPECT_FALSE(h->error());
    EXPECT_EQ(h->filtradas().size(), 1);

    // Otro rango lee de nuevo; sin alarmas, el aviso con su nombre en minúsculas.
    nube.fallo(u"disp-p"_s, u""_s);
    h->elegirRango(RangoAlarmasDiagrama::unaHora);
    ASSERT_TRUE(esperarQue([&] { return !h->cargando(); }));
    EXPECT_GT(static_cast<int>(nube.peticiones().size()), antes);
    // Quitar todas las fichas deja pasar todas las severidades; con solo "Media", nada.
    h->alternarSeveridad(SeveridadAlarma::alta);
    EXPECT_FALSE(h->filtradas().isEmpty());
    // The selection goes from {alta} to empty in the step above and to {media} here. That is why
    // the list goes from having rows to having none, with the range unchanged.
    h->alternarSeveridad(SeveridadAlarma::media);
    EXPECT_TRUE(h->filtradas().isEmpty());
    EXPECT_EQ(h->avisoCuerpo(), u"Sin alarmas en última hora"_s);
}

TEST_F(PanelesVivos, SinPermisoNiLecturaElCandadoYSinListaElAvisoDeFallo)
{
    HistorialAlarmasDiagrama::Entradas sinPermiso;
    sinPermiso.elemento = historial();
    sinPermiso.cloudUuid = u"disp-p"_s;
    sinPermiso.token = u"token-p"_s;
    sinPermiso.puedeVerAlarmas = false;
    sinPermiso.muestra = false;
    HistorialAlarmasDiagrama candado(std::move(sinPermiso), QSizeF(400, 300));
    // Not loading right after construction means that without the permission no reading is even
    // started.
    EXPECT_FALSE(candado.cargando());
    EXPECT_EQ(candado.avisoCuerpo(), u"No tienes permiso para ver las alarmas de esta instalación"_s);

    // The failure is set before building the view, because the view starts reading as soon as it
    // exists. `puedeVerAlarmas` is left at its default, which has to allow the reading for this
    // case to end in the error and not in the padlock.
    nube.fallo(u"disp-p"_s, u"500"_s);
    HistorialAlarmasDiagrama::Entradas e;
    e.elemento = historial();
    e.cloudUuid = u"disp-p"_s;
    e.token = u"token-p"_s;
    e.muestra = false;
    HistorialAlarmasDiagrama fallida(std::move(e), QSizeF(400, 300));
    ASSERT_TRUE(esperarQue([&] { return !fallida.cargando(); }));
    EXPECT_TRUE(fallida.error());
    EXPECT_EQ(fallida.avisoCuerpo(), u"No se pudieron leer las alarmas"_s);
}

TEST_F(PanelesVivos, UnaConsignaSubidaPasoAPasoSeAplicaYSeConfirmaLeyendoElEquipo)
{
    abrirControles();
    AjustesDiagrama* a = abrirPanel(panel(R"([{"controlUuid":"eq-1","equipo":"Central"}])", secciones));
    EXPECT_EQ(a->contenido().caso, CasoAjustes::lista);
    // With a single equipment its name goes in the subtitle and there are no headings; with two,
    // the subtitle gives the count and each one gets its heading.
    EXPECT_EQ(a->subtitulo(), u"Central"_s);
    EXPECT_TRUE(a->cabecerasEquipo().isEmpty());
    // A row's identity is the control's uuid, a "#" and the parameter id: "eq-1#5" is the same
    // parameter that `confirmacionDe` and `parametro` look up below as "eq-1" and 5.
    FilaAjuste* f = a->fila(u"eq-1#5"_s);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->control(), FilaAjuste::Control::numero);
    EXPECT_TRUE(f->escribible());

    // Mantener "+" 1 s: pasos a 0, 450, 520… 940 ms, nueve en total.
    pintar();
    // The box is kept from before the press, so the release uses the same point even if the row
    // lays itself out again once it has a pending value.
    const auto mas = a->caja(f, Pieza::mas);
    ASSERT_TRUE(mas);
    a->pulsarEn(mas->center());
    reloj.avanzar(1000ms);
    a->soltarEn(mas->center());
    // The equipment's value is 20. One step on pressing and eight repeats from 450 to 940 ms, 70
    // ms apart, make 29; the next would fall at 1010 ms, after the release. The 500 ms that follow
    // check that releasing stops the repetition.
    EXPECT_EQ(f->pendiente(), 29);
    reloj.avanzar(500ms);
    EXPECT_EQ(f->pendiente(), 29);
    // Un paso abajo y vuelta a 29... y "Descartar" lo suelta sin preguntar.
    tocar(f, Pieza::menos);
    EXPECT_EQ(f->pendiente(), 28);
    tocar(f, Pieza::descartar);
    EXPECT_FALSE(f->pendiente());
    EXPECT_FALSE(confirmacion());

    // Un paso y "Aplicar": pregunta, escribe, da el mensaje verde y el equipo lo confirma.
    tocar(f, Pieza::mas);
    // After discarding, the step starts again from the equipment's 20, not from the 28 that was
    // dropped.
    EXPECT_EQ(f->pendiente(), 21);
    reloj.avanzar(400ms);
    capturar(u"ajustes_pendiente"_s);
    tocar(f, Pieza::aplicar);
    capturar(u"ajustes_pregunta"_s);
    confirmar(true);
    ASSERT_TRUE(esperarQue([&] { return !mensajes().isEmpty(); }));
    EXPECT_TRUE(mensajes().contains(u"Enviado · esperando a que el equipo lo confirme"_s))
        << mensajes().join(u" | "_s).toStdString();
    // The pending value is cleared once the write is sent, without waiting for the equipment. From
    // here on the state of the change is in the controller's confirmation.
    EXPECT_FALSE(f->pendiente());
    // Advances one second at a time, up to 30, and processes events in between, so each reading
    // has a chance to be answered before the next second. A single 30 s jump would leave no room
    // for those replies. It stops as soon as the confirmation leaves `pendiente`.
    for (int i = 0; i < 30 && controles->confirmacionDe(u"eq-1"_s, 5) &&
                    controles->confirmacionDe(u"eq-1"_s, 5)->fase == FaseConfirmacion::pendiente;
         ++i) {
        avanzar(1s);
        UtilWidgets::procesar(10);
    }
    // Checked with ASSERT because the next lines dereference it: the loop above also ends if there
    // is no confirmation at all.
    ASSERT_TRUE(controles->confirmacionDe(u"eq-1"_s, 5));
    capturar(u"ajustes_confirmada"_s);
    EXPECT_EQ(controles->confirmacionDe(u"eq-1"_s, 5)->fase, FaseConfirmacion::confirmada);
    EXPECT_EQ(controles->parametro(u"eq-1"_s, 5)->valor, 21);
}

TEST_F(PanelesVivos, ConfiguracionYComandoConSusMensajesYUnaPreguntaRechazadaNoCambiaNada)
{
    abrirControles();
    AjustesDiagrama* a = abrirPanel(panel(R"([{"controlUuid":"eq-1","equipo":"Central"}])", secciones));
    FilaAjuste* diferencial = a->fila(u"eq-1#7"_s);
    ASSERT_TRUE(diferencial);
    // The step comes from the decimals of the parameter's value and limits, so this row moves by
    // 0.1 and goes from 2 to 2.1, while the setpoint row moves by 1.
    EXPECT_DOUBLE_EQ(diferencial->paso(), 0.1);

    tocar(diferencial, Pieza::mas);
    EXPECT_EQ(diferencial->pendiente(), 2.1);
    tocar(diferencial, Pieza::aplicar);
    confirmar(false);
    // Cancelling the question keeps the pending value, so "Aplicar" can be touched again without
    // redoing the step. Discarding is a separate action.
    EXPECT_EQ(diferencial->pendiente(), 2.1);
    EXPECT_TRUE(mensajes().isEmpty());
    tocar(diferencial, Pieza::aplicar);
    confirmar(true);
    ASSERT_TRUE(esperarQue(
        [&] { return mensajes().contains(u"Enviado · esperando a que el equipo lo confirme"_s); }));
    EXPECT_FALSE(diferencial->pendiente());

    FilaAjuste* orden = a->fila(u"eq-1#6"_s);
    ASSERT_TRUE(orden);
    EXPECT_EQ(orden->control(), FilaAjuste::Control::comando);
    // A command has no value to prepare: touching its pill opens the question directly, with no
    // pending value or "Aplicar" in between.
    tocar(orden, Pieza::pildora);
    confirmar(true);
    ASSERT_TRUE(esperarQue(
        [&] { return mensajes().contains(u"Enviado · esperando a que el equipo lo confirme"_s); }));
    // El seguimiento de las dos escrituras lee el equipo hasta resolverse.
    const auto pendiente = [&] {
        // Stays true while either write is pending. A parameter without a confirmation counts as
        // resolved, so this lambda alone doesn't prove that a write was ever made; the checks on
        // the messages are there for that.
        for (const qint64 id : {7, 6})
            if (const auto cf = controles->confirmacionDe(u"eq-1"_s, id);
                cf && cf->fase == FaseConfirmacion::pendiente)
                return true;
        return false;
    };
    seguirLecturasConfirmacion(reloj, nube, pendiente);
    // Any final phase will do here. The full path to `confirmada`, with the value read back, is
    // checked in the setpoint test.
    EXPECT_FALSE(pendiente());
}

// One blocked row and what it must say. `token` decides what the cloud allows, `puedeEscribir`
// what the panel allows, and `identidad` picks the row, as "equipment#parameter".
struct CasoBloqueo
{
    const char* token;
    bool puedeEscribir;
    const char* identidad;
    FilaAjuste::Control control;
    const char* motivo;
};

// Uses `WithParamInterface` and not `TestWithParam`, because the latter derives from
// `::testing::Test` and the fixture already does: there would be two copies of that base.
class MotivosBloqueo : public PanelesVivos, public ::testing::WithParamInterface<CasoBloqueo>
{
};

TEST_P(MotivosBloqueo, LaFilaBloqueadaNoEscribeYDiceElMotivo)
{
    const CasoBloqueo& c = GetParam();
    abrirControles(QString::fromUtf8(c.token));
    AjustesDiagrama* a = abrirPanel(panel(dosEquipos, secciones), c.puedeEscribir);
    FilaAjuste* f = a->fila(QString::fromUtf8(c.identidad));
    ASSERT_TRUE(f);
    EXPECT_FALSE(f->escribible());
    EXPECT_EQ(f->control(), c.control);
    EXPECT_EQ(f->motivoBloqueo(), QString::fromUtf8(c.motivo));
    // Tocarla no abre nada.
    tocar(f, c.control == FilaAjuste::Control::comando ? Pieza::pildora : Pieza::valor);
    EXPECT_FALSE(confirmacion());
    EXPECT_FALSE(f->pendiente());
}

// Each case leaves one obstacle standing. The first has a connected equipment but no permission in
// the panel; the two of eq-2 have permission but no connection; the last has both, and it is the
// token that makes the cloud refuse the change.
INSTANTIATE_TEST_SUITE_P(
    Casos, MotivosBloqueo,
    ::testing::Values(
        CasoBloqueo{"token-p", false, "eq-1#5", FilaAjuste::Control::numero, "Sin permiso para modificar"},
        CasoBloqueo{"token-p", true, "eq-2#4", FilaAjuste::Control::comando, "Equipo desconectado"},
        CasoBloqueo{"token-p", true, "eq-2#3", FilaAjuste::Control::numero, "Equipo desconectado"},
        CasoBloqueo{"token-p-solo-ordenes", true, "eq-1#7", FilaAjuste::Control::numero,
                    "El cloud no permite cambiarlo"}),
    NombreCaso());

TEST_F(PanelesVivos, DosEquiposConCabecerasBusquedaSinTildesYGruposQueVuelvenAlBorrar)
{
    abrirControles();
    AjustesDiagrama* a = abrirPanel(panel(dosEquipos, R"(,"configuracion":true)"));
    EXPECT_EQ(a->subtitulo(), u"2 equipos"_s);
    EXPECT_EQ(a->cabecerasEquipo(), (QStringList{u"Central"_s, u"Cámara"_s}));
    // La presión va en su plegable, cerrado; las sueltas antes.
    EXPECT_EQ(a->gruposVisibles(), QStringList{u"Compresores"_s});
    // A group's key joins equipment, class and group name, so "Compresores" in another equipment
    // or class opens and closes on its own.
    const QString clave = u"eq-1|configuracion|Compresores"_s;
    EXPECT_FALSE(a->abierto(clave));
    // Accepts both ways of being hidden: that the row doesn't exist yet or that it exists but
    // isn't among the visible ones.
    EXPECT_FALSE(a->fila(u"eq-1#8"_s) && a->filasVisibles().contains(a->fila(u"eq-1#8"_s)));
    pintar();
    const auto grupo = a->cajaGrupo(clave);
    ASSERT_TRUE(grupo);
    a->pulsarEn(grupo->center());
    a->soltarEn(grupo->center());
    EXPECT_TRUE(a->abierto(clave));
    EXPECT_TRUE(a->filasVisibles().contains(a->fila(u"eq-1#8"_s)));
    // Does the same as touching the heading, without needing its box or a painting.
    a->alternar(clave);
    EXPECT_FALSE(a->abierto(clave));

    // Buscar " PRESION " sin tilde: todo abierto y sin poder plegar; solo esa fila.
    ASSERT_TRUE(a->buscador());
    a->buscador()->setText(u"  PRESION "_s);
    // The search is kept exactly as typed, blanks included; it is normalised only to compare, so
    // the text box doesn't change under the user's hands.
    EXPECT_EQ(a->busqueda(), u"  PRESION "_s);
    ASSERT_EQ(a->filasVisibles().size(), 1);
    EXPECT_EQ(a->filasVisibles()[0]->parametro().nombre, u"Presión de corte"_s);
    // Toggling during a search leaves the group open, and once the search is cleared the group is
    // closed, as it was before. Neither the opening forced by the search nor this call is stored
    // as the group's state.
    a->alternar(clave);
    EXPECT_TRUE(a->abierto(clave));
    a->buscador()->setText(u"nada"_s);
    EXPECT_EQ(a->contenido().caso, CasoAjustes::sinCoincidencias);
    a->buscador()->clear();
    EXPECT_FALSE(a->abierto(clave));
    EXPECT_EQ(a->contenido().caso, CasoAjustes::lista);
}

TEST_F(PanelesVivos, AntesDeLaPrimeraCargaLaRuedaYSinEquiposElAviso)
{
    // The controller is neither given a token nor opened, so it has no loaded data and the panel
    // has to show that it is waiting.
    controles =
        std::make_unique<ControlesController>(ControlesController::Dependencias{.repositorio = &visibles});
    AjustesDiagrama* a = abrirPanel(panel(R"([{"controlUuid":"eq-1","equipo":"Central"}])"));
    EXPECT_EQ(a->contenido().caso, CasoAjustes::cargando);
    EXPECT_TRUE(a->contenido().cargando);
    // This replaces the previous panel, so `a` is no longer valid. The controller is still not
    // loaded: having no equipment weighs more than loading, because waiting wouldn't bring any
    // row.
    AjustesDiagrama* sin = abrirPanel(panel("[]"));
    EXPECT_EQ(sin->contenido().caso, CasoAjustes::sinEquipos);
}

TEST_F(PanelesVivos, LasFilasEntranEscalonadasYUnBotonPulsadoEncogeYVuelve)
{
    abrirControles();
    // Read before the panel is created. The simulated clock doesn't move until the test advances
    // it, so this is exactly the moment when the rows are created.
    const qint64 creadas = reloj.monotonoMs().count();
    AjustesDiagrama* a = abrirPanel(panel(R"([{"controlUuid":"eq-1","equipo":"Central"}])", secciones));
    const QList<FilaAjuste*> filas = a->filasVisibles();
    ASSERT_GE(filas.size(), 2);
    // Cada fila empieza min(índice, 10) × 30 ms después de crearse y entra en 320 ms.
    for (FilaAjuste* f : filas) {
        // Row 3 starts at 90 ms and row 12 at 300 ms, the same as row 10: the cap keeps a long
        // list from taking ever longer to appear.
        const qint64 inicio = creadas + std::min(f->indice(), 10) * FilaAjuste::retrasoEntradaMs;
        EXPECT_EQ(f->entrada(inicio), 0) << f->parametro().nombre.toStdString();
        // Halfway through its time the row is more than half in, so the curve is fast at the start
        // and slow at the end; a linear one would give exactly 0.5 and fail here.
        const double mitad = f->entrada(inicio + FilaAjuste::duracionEntradaMs / 2);
        EXPECT_GT(mitad, 0.5);
        EXPECT_LT(mitad, 1);
        EXPECT_EQ(f->entrada(inicio + FilaAjuste::duracionEntradaMs), 1);
    }

    // "+" encoge a 0,88 en 110 ms mientras se pulsa y vuelve al soltar.
    FilaAjuste* f = a->fila(u"eq-1#5"_s);
    ASSERT_TRUE(f);
    pintar();
    const auto mas = a->caja(f, Pieza::mas);
    ASSERT_TRUE(mas);
    const auto escala = [&] { return a->escalaBoton(f, Pieza::mas, reloj.monotonoMs().count()); };
    EXPECT_EQ(escala(), 1);
    a->pulsarEn(mas->center());
    EXPECT_EQ(escala(), 1);
    reloj.avanzar(55ms);
    // The shrinking is linear: at 55 of 110 ms it is halfway between 1 and 0.88, that is 0.94.
    EXPECT_NEAR(escala(), (1 + AjustesDiagrama::escalaPulsado) / 2, 1e-9);
    reloj.avanzar(55ms);
    EXPECT_NEAR(escala(), AjustesDiagrama::escalaPulsado, 1e-9);
    // The button was held for 110 ms, short of the 450 ms at which steps begin to repeat, so the
    // press leaves a single step pending.
    a->soltarEn(mas->center());
    reloj.avanzar(110ms);
    EXPECT_EQ(escala(), 1);
    // El paso dejó un pendiente: "Aplicar" y "Descartar" se tocan ya en su sitio mientras aparecen.
    EXPECT_TRUE(f->pendiente());
    pintar();
    EXPECT_TRUE(a->caja(f, Pieza::aplicar));
    EXPECT_TRUE(a->caja(f, Pieza::descartar));
}

TEST_F(PanelesVivos, ElCuerpoDelHistorialSeFundeEntreSusCasosYConMovimientoReducidoCambiaSinFundido)
{
    HistorialAlarmasDiagrama::Entradas e;
    e.elemento = historial();
    // With the sample on, the rows are made up by the panel itself: no token, installation or
    // cloud is needed, and nothing has to be awaited.
    e.muestra = true;
    auto* h = new HistorialAlarmasDiagrama(std::move(e), QSizeF(640, 480), pagina);
    vista.reset(h);
    h->setGeometry(0, 0, 640, 480);
    h->show();
    pintar();
    const auto ahora = [&] { return reloj.monotonoMs().count(); };
    // The first body appears complete: the fade is only for going from one case to another.
    EXPECT_EQ(h->progresoFundido(ahora()), 1);
    // Sigue habiendo filas: el mismo caso, sin fundido.
    h->elegirRango(RangoAlarmasDiagrama::unaHora);
    ASSERT_EQ(h->filtradas().size(), 1);
    EXPECT_EQ(h->progresoFundido(ahora()), 1);
    // Sin la crítica abierta no queda nada: el aviso entra en 250 ms mientras las filas se van.
    h->alternarSeveridad(SeveridadAlarma::critica);
    ASSERT_TRUE(h->filtradas().isEmpty());
    EXPECT_EQ(h->progresoFundido(ahora()), 0);
    reloj.avanzar(125ms);
    // Linear progress: 125 of 250 ms is 0.5.
    EXPECT_NEAR(h->progresoFundido(ahora()), 0.5, 1e-9);
    capturar(u"historial_fundido"_s);
    reloj.avanzar(125ms);
    EXPECT_EQ(h->progresoFundido(ahora()), 1);

    // Con «Reducir movimiento» el cuerpo cambia de golpe.
    Movimiento::instancia().forzar(true);
    h->alternarSeveridad(SeveridadAlarma::critica);
    EXPECT_EQ(h->filtradas().size(), 1);
    EXPECT_EQ(h->progresoFundido(ahora()), 1);
    // The setting lives in a single shared object, so it has to be given back; left forced, later
    // tests in the same process would run without animations.
    Movimiento::instancia().forzar(std::nullopt);
}

TEST_F(PanelesVivos, ElHistorialTomaOtroElementoOtraPoliticaYOtroTokenSinRehacerse)
{
    // Sin caché del diagrama: cada lectura va al cloud.
    HistorialAlarmasDiagrama::Entradas e;
    e.elemento = historial("sieteDias");
    e.cloudUuid = u"disp-p"_s;
    e.token = u"token-p"_s;
    e.muestra = false;
    e.visor = true;
    auto* h = new HistorialAlarmasDiagrama(std::move(e), QSizeF(640, 480), pagina);
    vista.reset(h);
    h->show();
    ASSERT_TRUE(esperarQue([&] { return h->alarmas().has_value(); }));
    EXPECT_EQ(h->rango(), RangoAlarmasDiagrama::sieteDias);
    // Changes a chip by hand so there is something to lose: the new policy must bring it back to
    // the starting selection.
    h->alternarSeveridad(SeveridadAlarma::alta);
    ASSERT_FALSE(h->niveles().contains(SeveridadAlarma::alta));

    // Otra política (7 días): el rango y las fichas salen de nuevo, sin leer.
    const int antes = static_cast<int>(nube.peticiones().size());
    h->fijarEntorno(u"disp-p"_s, u"token-p"_s, PoliticaAlarmas(std::nullopt, 7), true);
    EXPECT_EQ(h->rango(), RangoAlarmasDiagrama::todo);
    EXPECT_TRUE(h->niveles().contains(SeveridadAlarma::alta));
    EXPECT_FALSE(h->cargando());
    EXPECT_EQ(static_cast<int>(nube.peticiones().size()), antes);

    // Otro elemento con otro rango: lo mismo, con el rango del elemento.
    h->fijarElemento(historial("unaHora"));
    EXPECT_EQ(h->rango(), RangoAlarmasDiagrama::unaHora);
    EXPECT_EQ(static_cast<int>(nube.peticiones().size()), antes);

    // Otro token: el cliente se cierra y se lee de nuevo.
    h->fijarEntorno(u"disp-p"_s, u"token-p-solo-ordenes"_s, PoliticaAlarmas(std::nullopt, 7), true);
    EXPECT_TRUE(h->cargando());
    ASSERT_TRUE(esperarQue([&] { return !h->cargando(); }));
    EXPECT_GT(static_cast<int>(nube.peticiones().size()), antes);

    // Sin el permiso, el candado en el mismo panel.
    h->fijarEntorno(u"disp-p"_s, u"token-p-solo-ordenes"_s, PoliticaAlarmas(std::nullopt, 7), false);
    EXPECT_EQ(h->avisoCuerpo(), u"No tienes permiso para ver las alarmas de esta instalación"_s);
}

// Doesn't use the fixture: there is no cloud, controller or window, just the clock. It checks that
// the editor's sample stands on its own.
TEST(MuestraPaneles, EnElEditorLaMuestraSeBloqueaYSePintaDentroDeLaEscena)
{
    RelojFalso reloj;
    const auto e = panel("[]", secciones);
    ContextoDiagrama contexto = ContextoDiagrama::estatico();
    ElementoDiagramaWidget nodo(e, contexto);
    // The diagram node wraps the panel in a single child. The panel is taken from there because
    // the scene, not the test, owns it.
    ASSERT_EQ(nodo.hijos().size(), 1u);
    auto* vista = dynamic_cast<NodoPanelElemento*>(nodo.hijos()[0].get());
    ASSERT_TRUE(vista);
    auto* a = qobject_cast<AjustesDiagrama*>(vista->panel());
    ASSERT_TRUE(a);
    EXPECT_EQ(a->subtitulo(), QString());
    ASSERT_EQ(a->contenido().grupos.size(), 1);
    EXPECT_EQ(a->contenido().grupos[0].nombre, u"Equipo"_s);
    ASSERT_TRUE(a->buscador());
    EXPECT_FALSE(a->buscador()->isEnabled());
    for (FilaAjuste* f : a->filasVisibles()) {
        EXPECT_FALSE(f->escribible()) << f->parametro().nombre.toStdString();
        // The reason is the lack of permission, the first one looked at, and not the state of any
        // equipment.
        EXPECT_EQ(f->motivoBloqueo(), u"Sin permiso para modificar"_s);
    }
    // In a sample the identity uses the group's own, "muestra0", in place of a control uuid.
    FilaAjuste* modo = a->fila(u"muestra0#3"_s);
    ASSERT_TRUE(modo);
    EXPECT_EQ(modo->control(), FilaAjuste::Control::opciones);
    EXPECT_EQ(modo->parametro().etiquetaDe(modo->parametro().valor), u"Gas caliente"_s);
    EXPECT_EQ(a->fila(u"muestra0#6"_s)->control(), FilaAjuste::Control::comando);

    // Pinta lo mismo en la imagen de la escena (y la deja para mirarla).
    QImage imagen(640, 900, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    ContextoPintura cp;
    cp.diagrama = &contexto;
    vista->pintar(p, cp);
    // The painter has to finish before the image is saved and read.
    p.end();
    imagen.save(QString::fromUtf8(VELMORA_DIR_BUILD) + u"/muestra_ajustes.png"_s);
    int distintos = 0;
    // Looks at one pixel in seven each way, 92 × 129 = 11868 points, and asks for more than 200
    // that aren't white. This proves that something was drawn without tying the test to colours,
    // fonts or exact positions.
    for (int y = 0; y < imagen.height(); y += 7)
        for (int x = 0; x < imagen.width(); x += 7)
            distintos += imagen.pixel(x, y) != qRgb(255, 255, 255) ? 1 : 0;
    EXPECT_GT(distintos, 200);

    // La muestra del historial con "Última hora" deja solo la abierta, y sus filas no se tocan.
    ElementoDiagramaWidget alarmas(historial("unaHora"), contexto);
    ASSERT_EQ(alarmas.hijos().size(), 1u);
    auto* h = qobject_cast<HistorialAlarmasDiagrama*>(
        dynamic_cast<NodoPanelElemento*>(alarmas.hijos()[0].get())->panel());
    ASSERT_TRUE(h);
    ASSERT_EQ(h->filtradas().size(), 1);
    EXPECT_EQ(h->filtradas()[0].mensaje, u"Alta presión de impulsión"_s);
    QImage otra(640, 480, QImage::Format_ARGB32_Premultiplied);
    otra.fill(Qt::white);
    QPainter q(&otra);
    // This painting also places the rows: without it `cajasFilas` would have nothing to touch.
    h->pintarEn(q);
    q.end();
    otra.save(QString::fromUtf8(VELMORA_DIR_BUILD) + u"/muestra_alarmas.png"_s);
    bool tocada = false;
    QObject::connect(h, &HistorialAlarmasDiagrama::alarmaTocada, [&] { tocada = true; });
    ASSERT_FALSE(h->cajasFilas().isEmpty());
    h->pulsarEn(h->cajasFilas()[0].center());
    h->soltarEn(h->cajasFilas()[0].center());
    // The signal stays silent even though the row has a box, so the block is in the touch handling
    // and not in a missing layout.
    EXPECT_FALSE(tocada);
}

} // namespace PanelesVivosTestInterno
