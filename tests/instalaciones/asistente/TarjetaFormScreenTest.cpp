// El asistente de instalaciones dibujado (offscreen): la navegación por la barra, el riel y la tira
// compacta; cuándo salen los errores del nombre y del identificador; el guardado con errores; los botones
// de crear y guardar; "Más opciones"; la planificación con su calendario, sus pendientes y sus
// vencimientos; los controles de una nueva y de una editada; el resumen con sus "Ir a"; y la hoja de solo
// lectura de una de baja. Contra el servidor de pruebas del backend: una instalación creada y
// leída de vuelta, la editada que conserva sus enlaces, un guardado que falla, la baja y el borrado tras la
// pregunta, y la puesta en marcha pendiente que guarda la hora del reloj del proyecto.

#include "Main/Navegacion/Pestanas/Instalaciones/Asistente/TarjetaFormScreen.h"
#include "Kit/Asistente/AvisoResumenAsistente.h"
#include "Kit/Asistente/BarraInferiorAsistente.h"
#include "Kit/Asistente/CabeceraAsistente.h"
#include "Kit/Asistente/CuerpoAsistente.h"
#include "Kit/Asistente/MenuAccionesAsistente.h"
#include "Kit/Asistente/PastillaAsistente.h"
#include "Kit/Asistente/ProgresoCompactoAsistente.h"
#include "Kit/Asistente/RailAsistente.h"
#include "Kit/Efectos/TextoFundido.h"
#include "Kit/Flotantes/MenuEmergenteShell.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Asistente/BotonTarjetaForm.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Asistente/DialogosTarjetaForm.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Asistente/ImagenesEnlaces.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Asistente/PasoAvisos.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Asistente/PasoEnlaces.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Asistente/PasoPlanificacion.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Asistente/PasosTarjetaForm.h"
#include "Main/Navegacion/Pestanas/Instalaciones/Asistente/ResumenTarjetaForm.h"
#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/ControlesVisiblesSelector.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Mapa/VistaMapa.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"

#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "RelojFalso.h"
#include "ServidorBackendPrueba.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QBuffer>
#include <QCalendarWidget>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using Paso = EstadoTarjetaForm::Paso;
using Filas = std::vector<std::vector<std::string>>;

namespace TarjetaFormScreenTestInterno {

// The two accounts differ in role: the first signs in before each server test, the second is
// created as a plain user for the tests in which the backend has to refuse a write.
const char* const correoAdmin = "admin.asistente@velmora.test";
const char* const correoTecnico = "tecnico.asistente@velmora.test";
const char* const clave = "Secreto-Asis1";

// El asistente dentro de un navegador, como en la ventana: sus mensajes y preguntas salen en él.
class AsistenteInstalacionPantalla : public ::testing::Test
{
protected:
    // The order matters. Destroying the navigator takes the wizard with it, and the explicit
    // DeferredDelete pass then frees what was handed to deleteLater, which would otherwise wait
    // for an event loop. Tests that never call abrir pass through here too, since resetting an
    // empty pointer or optional does nothing.
    void TearDown() override
    {
        navegador.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        UtilWidgets::procesar();
        // Las animaciones del asistente se van antes que el reloj con que se crearon.
        reloj.reset();
    }

    // Opens a wizard in a fresh navigator, and can be called again within a test. A test that
    // needs a given time fills reloj before calling, and that clock is kept. With a client and no
    // clock set, time is real, so those tests wait with esperarQue instead of advancing it.
    TarjetaFormScreen* abrir(std::optional<Tarjeta> editar = std::nullopt, QSize tamano = QSize(1100, 800),
                             ClienteBackend* cliente = nullptr, bool soloLectura = false,
                             TarjetaFormScreen::Opciones opciones = {})
    {
        // Sin backend, con el reloj del proyecto en la mano: las transiciones acaban cuando la prueba quiere.
        if (!cliente && !reloj)
            reloj.emplace();
        // The assignment destroys the previous navigator and its wizard, so a pointer returned by
        // an earlier call is dangling from here on and the test has to take the new one.
        navegador = std::make_unique<Navegador>();
        // Cleared on each opening, so a result noted later can only come from the wizard opened
        // here and not from the one before it.
        cerrado.reset();
        asistente = new TarjetaFormScreen(
            new TarjetaFormController(std::move(editar), soloLectura, cliente), [this] { cerrado = false; },
            [this] { cerrado = true; }, {}, std::move(opciones));
        navegador->empujar(asistente, Transicion::ninguna());
        UtilWidgets::mostrar(navegador.get(), tamano);
        return asistente;
    }

    // Deja acabar lo que entra o sale (la transición de un paso dura 340 ms).
    void asentar()
    {
        if (reloj)
            reloj->avanzar(std::chrono::milliseconds(400));
        // Runs in both cases, but without a fake clock it is all that happens: pending events are
        // handled and no transition is pushed forward.
        UtilWidgets::procesar();
    }

    // Lists the texts of the field errors on show, found by object name. Hidden labels are
    // skipped, so comparing the whole list proves both that the expected error appears and that no
    // other does. Visibility is asked relative to the wizard, so it does not depend on the window
    // above it.
    QStringList erroresVisibles() const
    {
        QStringList r;
        for (auto* l : asistente->findChildren<QLabel*>(u"errorCampo"_s))
            if (l->isVisibleTo(asistente))
                r << l->text();
        return r;
    }

    QLineEdit* campo(const QString& nombre) const { return asistente->findChild<QLineEdit*>(nombre); }

    // Reads the notices on show in the navigator's overlay. Other overlay entries, such as a
    // dialog, are told apart by object name, and labels of one character or none are dropped, so a
    // plain notice yields exactly its message and can be compared with a one-item list.
    QStringList mensajes() const
    {
        QStringList textos;
        for (QWidget* w : navegador->overlay()->entradas()) {
            if (w->objectName() != QLatin1String(SnackBarUtils::nombreTarjeta))
                continue;
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->text().size() > 1)
                    textos << l->text();
        }
        return textos;
    }

    // Los textos que se ven dentro de `w`: rótulos y títulos de tarjeta.
    QStringList textosDe(QWidget* w) const
    {
        QStringList r;
        for (auto* l : w->findChildren<QLabel*>())
            if (l->isVisibleTo(asistente))
                r << l->text();
        for (auto* t : w->findChildren<TextoFundido*>())
            if (t->isVisibleTo(asistente))
                r << t->texto();
        return r;
    }

    // Needs a wizard with a bottom bar. The read-only sheet has none, its barra() is null, so this
    // cannot be asked there.
    bool principalVisible() const { return asistente->barra()->botonPrincipal()->isVisibleTo(asistente); }

    // A sample installation with its dates at midnight UTC and the activation equal to the
    // start-up. It touches no database, so the id is just a number that makes the wizard open in
    // editing mode.
    static Tarjeta instalacion(std::optional<qint64> id, bool baja)
    {
        Tarjeta::Campos c;
        c.id = id;
        c.nombre = u"Cámara de frío"_s;
        c.puestaenmarcha = QDateTime(QDate(2024, 3, 1), QTime(0, 0), Qt::UTC);
        c.renovacion = QDateTime(QDate(2025, 3, 1), QTime(0, 0), Qt::UTC);
        c.activaciondravium = c.puestaenmarcha;
        c.baja = baja;
        return Tarjeta(c);
    }

    // Opens the menu, copies its labels in order and puts it away again, so that no popup stays
    // over the wizard for the steps that follow. If no menu opens the list is empty, and the
    // comparison in the test fails instead of crashing.
    static QStringList opcionesMenu(MenuAccionesAsistente* menu)
    {
        QStringList r;
        if (MenuEmergenteShell* m = menu->abrirMenu()) {
            for (const auto& o : m->opciones())
                r << o.contenido.texto;
            m->hide();
            m->deleteLater();
        }
        return r;
    }

    // Leaves a picture for a person to look at. Nothing is compared with it and the result of
    // writing it is not checked, so it cannot make a test fail by itself.
    void captura(const QString& nombre)
    {
        QDir().mkpath(u"/tmp/asistente_instalacion"_s);
        UtilWidgets::guardarCaptura(navegador.get(), u"/tmp/asistente_instalacion/"_s + nombre + u".png"_s);
    }

    // Declared before navegador on purpose to keep: members are destroyed in reverse order, so
    // even without TearDown the widgets would go before the clock they use.
    std::optional<RelojFalso> reloj;
    std::unique_ptr<Navegador> navegador;
    // Not owned here. It is valid while the current navigator lives and is left dangling by
    // navegador.reset(), so it must not be read between that and the next abrir.
    TarjetaFormScreen* asistente = nullptr;
    // Three states: empty while neither closing callback has run, false after the first one, true
    // after the second. Because it is an optional, EXPECT_FALSE(cerrado) checks that it is empty,
    // that is, that the wizard has not closed. It does not check for a stored false, which would
    // make it fail. The value itself is compared with EXPECT_EQ(cerrado, true).
    std::optional<bool> cerrado;
};

TEST_F(AsistenteInstalacionPantalla, NavegaPorLaBarraElRielYLaTiraCompacta)
{
    auto* a = abrir();
    EXPECT_TRUE(a->cuerpo()->muestraRail());
    // En el primer paso, «Atrás» no hace nada.
    a->barra()->pulsarAtras();
    EXPECT_EQ(a->estado().paso(), Paso::datos);
    UtilWidgets::clic(a->barra()->botonSiguiente());
    EXPECT_EQ(a->estado().paso(), Paso::ubicacion);
    // The rail counts from 0, so the second step is index 1.
    EXPECT_EQ(a->rail()->indiceActual(), 1);
    UtilWidgets::clic(a->barra()->botonAtras());
    EXPECT_EQ(a->estado().paso(), Paso::datos);
    // Jumps from index 0 to index 6 with the name still empty: the rail lets you move freely, and
    // missing data does not hold you in a step. Index 7, used below, is the last one, the summary.
    a->rail()->pulsarPaso(6);
    EXPECT_EQ(a->estado().paso(), Paso::avisos);
    EXPECT_TRUE(qobject_cast<PasoAvisos*>(a->pasoWidget())) << "el paso de avisos, con sus filas";
    a->rail()->pulsarPaso(7);
    EXPECT_FALSE(a->estado().siguiente());
    EXPECT_FALSE(a->barra()->botonSiguiente()->isVisibleTo(a)) << "en el resumen no hay paso siguiente";

    // Estrecho: la tira compacta, y un segmento lleva a su paso.
    navegador->resize(760, 800);
    UtilWidgets::procesar();
    EXPECT_FALSE(a->cuerpo()->muestraRail());
    ASSERT_TRUE(a->progresoCompacto()->isVisibleTo(a));
    // Segments also count from 0, so the centre of segment 2 leads to the third step. The
    // rectangle is in the strip's own coordinates, which is what the click expects.
    UtilWidgets::clic(a->progresoCompacto(), a->progresoCompacto()->rectSegmento(2).center().toPoint());
    EXPECT_EQ(a->estado().paso(), Paso::planificacion);
}

TEST_F(AsistenteInstalacionPantalla, ElNombreDaErrorTrasOtroPasoYElIdentificadorAlMomento)
{
    auto* a = abrir();
    EXPECT_TRUE(erroresVisibles().isEmpty()) << "recién abierto, nada";
    ASSERT_TRUE(campo(u"campoCloudInstalacion"_s));
    // Eight hexadecimal digits are only the first group of a UUID, so the error appears while
    // typing, without leaving the step.
    UtilWidgets::teclear(campo(u"campoCloudInstalacion"_s), u"7c41e2d9"_s);
    EXPECT_EQ(erroresVisibles(), QStringList{u"No es un UUID válido"_s});
    auto* marca = a->findChild<MarcaUuidValido*>();
    ASSERT_TRUE(marca);
    EXPECT_FALSE(marca->marcada());
    // Typing adds to what the field already holds, so the text becomes the eight digits plus the
    // other four groups and two trailing blanks. That completes the UUID and the error must go at
    // once.
    UtilWidgets::teclear(campo(u"campoCloudInstalacion"_s), u"-3B6A-4f08-a5d2-9e17c0b84f36  "_s);
    EXPECT_TRUE(erroresVisibles().isEmpty());
    EXPECT_TRUE(marca->marcada()) << "con blancos alrededor y mayúsculas, vale";

    // Leaving the data step and coming back is what makes the empty name count as an error. The
    // identifier is valid by now, so the list below holds the name's message alone.
    a->irA(Paso::ubicacion);
    asentar();
    a->irA(Paso::datos);
    asentar();
    EXPECT_EQ(erroresVisibles(), QStringList{u"Ponle un nombre a la instalación"_s});
    // With no name yet the subtitle is a fixed invitation. Once a name is typed, the name takes
    // its place.
    EXPECT_EQ(a->subtitulo(), u"Completa los pasos para darla de alta"_s);
    UtilWidgets::teclear(campo(u"campoNombreInstalacion"_s), u"bodega Sur"_s);
    EXPECT_TRUE(erroresVisibles().isEmpty());
    EXPECT_EQ(a->estado().nombre, u"Bodega Sur"_s) << "la primera letra de la frase, en mayúscula";
    EXPECT_EQ(a->subtitulo(), u"Bodega Sur"_s);
    captura(u"datos"_s);
}

TEST_F(AsistenteInstalacionPantalla, GuardarConErroresLlevaAlPrimeroYMarcaLosDemas)
{
    auto* a = abrir();
    // Written straight into the state, as other tests here do, which skips the field widgets. What
    // is tested is the check made on saving, not the one made while typing.
    a->estado().cloud = u"{7c41e2d9-3b6a-4f08-a5d2-9e17c0b84f36}"_s;
    // Sin fechas ni pendientes, como las dejaría el paso de planificación.
    a->estado().puestaEnMarchaPendiente = false;
    a->estado().renovacionPendiente = false;
    a->irA(Paso::resumen);
    ASSERT_TRUE(principalVisible());
    // Saving from the summary stops at the first step with an error. The notice carries one
    // message even though other steps fail too, and those are left marked in the rail.
    UtilWidgets::clic(a->barra()->botonPrincipal());
    UtilWidgets::procesar();
    EXPECT_EQ(a->estado().paso(), Paso::datos);
    EXPECT_EQ(mensajes(), QStringList{u"Ponle un nombre a la instalación"_s});
    EXPECT_EQ(a->rail()->estadoPaso(0), RailAsistente::EstadoPaso::Actual) << "el actual no lleva la marca";
    EXPECT_EQ(a->rail()->estadoPaso(2), RailAsistente::EstadoPaso::ConError);
    EXPECT_EQ(a->rail()->avisosMostrados(), u"3 avisos"_s);
    EXPECT_FALSE(a->estado().guardando);
    EXPECT_FALSE(cerrado) << "con errores no se escribe nada";
}

TEST_F(AsistenteInstalacionPantalla, CrearSoloEnElResumenYGuardarEnCadaPasoAlEditar)
{
    auto* a = abrir();
    for (int i = 0; i < EstadoTarjetaForm::totalPasos; ++i) {
        a->irA(static_cast<Paso>(i));
        const bool resumen = i == EstadoTarjetaForm::totalPasos - 1;
        EXPECT_EQ(principalVisible(), resumen) << i;
        // The button text is an optional: empty means that the step offers no save button at all,
        // which for a new installation is each step but the last.
        EXPECT_EQ(a->textoGuardar(), resumen ? std::optional(u"Crear instalación"_s) : std::nullopt) << i;
    }
    EXPECT_FALSE(a->menuAcciones()) << "una nueva no tiene «Más opciones»";

    // This replaces the first wizard, so the pointer has to be taken again. Having an id is what
    // switches the texts and the save button to those of editing.
    a = abrir(instalacion(42, false));
    EXPECT_EQ(a->titulo(), u"Editar instalación"_s);
    for (int i = 0; i < EstadoTarjetaForm::totalPasos; ++i) {
        a->irA(static_cast<Paso>(i));
        EXPECT_TRUE(principalVisible()) << i;
        EXPECT_EQ(a->textoGuardar(), u"Guardar cambios"_s) << i;
    }
    // The loop ended in the summary, and the fields of the data step are no longer in the widget
    // tree there. The state keeps the values, not the widgets, so the test goes back to that step
    // before using the field.
    EXPECT_FALSE(a->findChild<QLineEdit*>(u"campoNombreInstalacion"_s)) << "fuera del paso de datos";
    a->irA(Paso::datos);
    asentar();
    EXPECT_FALSE(campo(u"campoNombreInstalacion"_s)->hasFocus()) << "al editar no toma el foco";
    UtilWidgets::teclear(campo(u"campoNombreInstalacion"_s), QString());
    campo(u"campoNombreInstalacion"_s)->clear();
    EXPECT_EQ(erroresVisibles(), QStringList{u"Ponle un nombre a la instalación"_s})
        << "al editar, todo visitado: el error sale enseguida";
}

TEST_F(AsistenteInstalacionPantalla, MasOpcionesSegunLaBaja)
{
    auto* a = abrir(instalacion(42, false));
    ASSERT_TRUE(a->menuAcciones());
    // The lists are compared whole, so the order counts as well: the first entry changes with the
    // state of the installation, and deleting comes second in both cases.
    EXPECT_EQ(opcionesMenu(a->menuAcciones()),
              (QStringList{u"Dar de baja"_s, u"Eliminar definitivamente"_s}));
    a = abrir(instalacion(42, true));
    ASSERT_TRUE(a->menuAcciones());
    EXPECT_EQ(opcionesMenu(a->menuAcciones()),
              (QStringList{u"Reactivar instalación"_s, u"Eliminar definitivamente"_s}));
}

TEST_F(AsistenteInstalacionPantalla, ElDialogoDelMapaNoConfirmaSinPuntoYSoloCuentaElUltimo)
{
    // The centre only says where the map starts looking. The point is passed empty, and while it
    // is empty there is nothing to confirm, even though the map already shows a place.
    MapaSelectorDialog d(TarjetaFormScreen::centroPorDefecto, std::nullopt);
    UtilWidgets::mostrar(&d, QSize(900, 600));
    EXPECT_FALSE(d.botonConfirmar()->isEnabled());
    EXPECT_EQ(d.mapa()->zoom(), MapaSelectorDialog::zoomInicial);
    EXPECT_EQ(d.mapa()->zoomMin(), 3);
    EXPECT_EQ(d.mapa()->zoomMax(), 18);
    d.elegir(TarjetaFormScreen::centroPorDefecto);
    EXPECT_TRUE(d.botonConfirmar()->isEnabled());
    // The dialog shows six decimals, while the free function takes the number of decimals: with 5,
    // 39.658178 is rounded to 39.65818 and -4.248219 to -4.24822.
    EXPECT_EQ(d.textoCoordenadas(), u"Lat: 39.658178  ·  Lng: -4.248219"_s);
    EXPECT_EQ(textoCoordenadas(TarjetaFormScreen::centroPorDefecto, 5), u"39.65818, -4.24822"_s);
    // Un clic en el mapa mueve la chincheta al punto pulsado.
    const QPoint p(200, 150);
    UtilWidgets::clic(d.mapa(), p);
    ASSERT_TRUE(d.elegido());
    // Turns the chosen coordinates back into pixels to compare them with the click. The round trip
    // through latitude and longitude can move the result slightly, so one pixel of difference is
    // accepted.
    const QPointF donde = d.mapa()->aPantalla(*d.elegido());
    EXPECT_NEAR(donde.x(), p.x(), 1);
    EXPECT_NEAR(donde.y(), p.y(), 1);
}

// ── Planificación, controles, resumen y hoja ──────────────────────────────────────────────────────────

// El calendario de la prueba: da siempre el día que se le diga y cuenta las veces que se abre.
struct CalendarioPrueba
{
    // The answer to each opening, whatever date the wizard proposes. A test may change it between
    // two clicks.
    QDate dia;
    int abierto = 0;
    // The function handed to the wizard keeps a pointer to this object, so the object must stay
    // alive and in the same place for as long as the date fields can be clicked.
    TarjetaFormScreen::Opciones opciones()
    {
        TarjetaFormScreen::Opciones o;
        o.elegirFecha = [this](QWidget*, QDate) -> QCoro::Task<std::optional<QDate>> {
            return responder(this);
        };
        return o;
    }
    // A static coroutine that takes the object as a parameter. Parameters are copied into the
    // coroutine's frame, whereas the captures of a lambda coroutine live in the lambda object and
    // would depend on that outliving the task.
    static QCoro::Task<std::optional<QDate>> responder(CalendarioPrueba* c)
    {
        ++c->abierto;
        co_return c->dia;
    }
};

TEST_F(AsistenteInstalacionPantalla, PlanificacionDeUnaNuevaConElCalendarioYLosPendientes)
{
    // 10:00 del 15 de enero de 2025: elegir hoy da la medianoche, así que ya ha pasado parte del día.
    reloj.emplace(QDateTime(QDate(2025, 1, 15), QTime(10, 0)));
    CalendarioPrueba calendario{QDate(2025, 1, 15)};
    // The clock is already in place, so abrir keeps 10:00 on 15 January instead of making its own.
    // The counts of days below depend on that hour.
    auto* a = abrir(std::nullopt, QSize(1100, 800), nullptr, false, calendario.opciones());
    a->irA(Paso::planificacion);
    asentar();
    auto* paso = qobject_cast<PasoPlanificacion*>(a->pasoWidget());
    ASSERT_TRUE(paso);
    EXPECT_EQ(paso->banner()->texto(), u"Elige la puesta en marcha para ver el estado"_s);
    EXPECT_FALSE(paso->banner()->conEstado()) << "bandera hueca, en gris";
    EXPECT_TRUE(paso->textoFalta().isEmpty()) << "una nueva que no ha pasado de la planificación";
    EXPECT_TRUE(paso->plazos().isEmpty());
    EXPECT_TRUE(paso->enFila()) << "con más de 560 px, una junto a la otra";

    // Visitar un paso posterior hace salir la línea, primero con la puesta en marcha.
    a->irA(Paso::enlaces);
    a->irA(Paso::planificacion);
    asentar();
    // Asked for again after leaving the step and returning, because the earlier pointer belongs to
    // the first visit.
    paso = qobject_cast<PasoPlanificacion*>(a->pasoWidget());
    EXPECT_EQ(paso->textoFalta(), u"Falta la fecha de puesta en marcha — elige una fecha o márcala como "
                                  u"pendiente de asignar."_s);

    UtilWidgets::clic(paso->campoPuesta()->zonaFecha());
    UtilWidgets::procesar();
    EXPECT_EQ(calendario.abierto, 1);
    // The chosen day is kept as midnight in local time, the same kind of time as the clock of this
    // test, so subtracting one from the other brings in no zone difference.
    EXPECT_EQ(a->estado().puestaEnMarcha, QDateTime(QDate(2025, 1, 15), QTime(0, 0)));
    EXPECT_EQ(paso->campoPuesta()->textoValor(), u"15/01/2025"_s);
    EXPECT_EQ(paso->banner()->texto(), u"Solo garantía activa"_s);
    EXPECT_EQ(paso->banner()->colorFuerte(), BannerEstadoTarjetaForm::coloresClave(u"Amarillo"_s).first);
    ASSERT_EQ(paso->plazos().size(), 1);
    EXPECT_EQ(paso->plazos()[0]->etiqueta(), u"Fin de garantía"_s);
    EXPECT_EQ(EstadoTarjetaForm::mostrarFecha(paso->plazos()[0]->plazo().fin), u"15/01/2027"_s);
    // The guarantee lasts two years. From midnight on 15/01/2025 to 15/01/2027 there are 365 + 365
    // = 730 days, but ten hours of the first have gone by. What is left is 729 days and 14 hours,
    // and the text shows whole days.
    EXPECT_EQ(paso->plazos()[0]->plazo().textoDias(), u"729 días"_s);
    // La renovación se pide también sin mantenimiento contratado.
    UtilWidgets::clic(paso->interruptorMantenimiento());
    EXPECT_FALSE(a->estado().mantenimientoActivado);
    // The line names one missing date at a time. With the start-up date set, the renewal takes its
    // turn, and marking it as pending counts as an answer just as a date would.
    EXPECT_EQ(paso->textoFalta(),
              u"Falta la fecha de renovación del mantenimiento — elige una fecha o márcala "
              u"como pendiente de asignar."_s);
    UtilWidgets::clic(paso->campoRenovacion()->interruptorPendiente());
    EXPECT_TRUE(a->estado().renovacionPendiente);
    EXPECT_TRUE(paso->textoFalta().isEmpty());

    // La puesta en marcha pendiente oculta la fecha sin borrarla, y la zona no abre el calendario.
    UtilWidgets::clic(paso->campoPuesta()->interruptorPendiente());
    EXPECT_EQ(paso->campoPuesta()->textoValor(), u"Pendiente de asignar"_s);
    EXPECT_FALSE(paso->campoPuesta()->pistaVisible());
    EXPECT_FALSE(paso->campoPuesta()->calendarioVisible());
    EXPECT_EQ(paso->banner()->texto(), u"Puesta en marcha pendiente de asignar"_s);
    EXPECT_TRUE(paso->plazos().isEmpty());
    // The click is repeated on purpose with the date pending. The counter staying at 1 is the
    // proof that no calendar opened, since the calendar of the test answers at once and leaves
    // nothing on screen.
    UtilWidgets::clic(paso->campoPuesta()->zonaFecha());
    UtilWidgets::procesar();
    EXPECT_EQ(calendario.abierto, 1) << "pendiente, la zona no responde";
    UtilWidgets::clic(paso->campoPuesta()->interruptorPendiente());
    EXPECT_EQ(paso->campoPuesta()->textoValor(), u"15/01/2025"_s) << "la fecha vuelve";

    // Mantenimiento contratado con hoy como renovación: 364 días.
    UtilWidgets::clic(paso->campoRenovacion()->interruptorPendiente());
    UtilWidgets::clic(paso->interruptorMantenimiento());
    // The calendar gives 15/01/2025 again, now as the renewal. The maintenance ends one year
    // later, so 365 days minus the ten hours already gone leave 364 whole ones. The guarantee goes
    // on as before, hence two deadlines.
    UtilWidgets::clic(paso->campoRenovacion()->zonaFecha());
    UtilWidgets::procesar();
    EXPECT_EQ(paso->banner()->texto(), u"Garantía y mantenimiento activos"_s);
    ASSERT_EQ(paso->plazos().size(), 2);
    EXPECT_EQ(paso->plazos()[1]->etiqueta(), u"Fin de mantenimiento"_s);
    EXPECT_EQ(paso->plazos()[1]->plazo().textoDias(), u"364 días"_s);
    captura(u"planificacion"_s);

    // Estrecho: los dos campos apilados.
    navegador->resize(560, 800);
    UtilWidgets::procesar();
    asentar();
    EXPECT_FALSE(paso->enFila());
}

TEST_F(AsistenteInstalacionPantalla, UnaPuestaEnMarchaDeHaceTresAniosEstaVencida)
{
    reloj.emplace(QDateTime(QDate(2025, 1, 15), QTime(10, 0)));
    Tarjeta::Campos c;
    c.id = 42;
    c.nombre = u"Cámara de frío"_s;
    // Two years of guarantee from here end on 10/01/2024. A leap year leads to 10/01/2025, which
    // is 366 days, and five more to the 15th of the clock: 371. The ten extra hours are dropped,
    // as they are for deadlines still to come.
    c.puestaenmarcha = QDateTime(QDate(2022, 1, 10), QTime(0, 0));
    c.renovacion = c.puestaenmarcha;
    c.activaciondravium = c.puestaenmarcha;
    // The renewal has a date but is marked as pending, and the mark wins: the maintenance gets no
    // deadline, so the guarantee's is the only one in the list.
    c.renovacionpendiente = true;
    auto* a = abrir(Tarjeta(c));
    a->irA(Paso::planificacion);
    asentar();
    auto* paso = qobject_cast<PasoPlanificacion*>(a->pasoWidget());
    ASSERT_TRUE(paso);
    EXPECT_EQ(paso->banner()->texto(), u"Sin garantía ni mantenimiento"_s);
    ASSERT_EQ(paso->plazos().size(), 1);
    EXPECT_TRUE(paso->plazos()[0]->plazo().vencido);
    // Fin el 10/01/2024: 371 días y 10 horas antes de ahora.
    EXPECT_EQ(paso->plazos()[0]->plazo().textoDias(), u"hace 371 días"_s);
    EXPECT_TRUE(paso->plazos()[0]->findChild<PastillaAsistente*>());
    EXPECT_EQ(paso->plazos()[0]->findChild<PastillaAsistente*>()->texto(), u"Vencido"_s);
}

TEST_F(AsistenteInstalacionPantalla, ElCalendarioVaDeDosMilADosMilCien)
{
    // The range is checked by both ways in. A date before it, given when the dialog is built,
    // becomes the first valid day, and one after it, set later on the calendar, becomes the last.
    // Neither is left empty or ignored.
    SelectorFechaDialog d(QDate(1990, 5, 1));
    UtilWidgets::mostrar(&d);
    EXPECT_EQ(d.calendario()->minimumDate(), QDate(2000, 1, 1));
    EXPECT_EQ(d.calendario()->maximumDate(), QDate(2100, 1, 1));
    EXPECT_EQ(d.calendario()->selectedDate(), QDate(2000, 1, 1)) << "lo de antes, al primer día";
    d.calendario()->setSelectedDate(QDate(2150, 1, 1));
    EXPECT_EQ(d.calendario()->selectedDate(), QDate(2100, 1, 1));
    EXPECT_EQ(d.calendario()->locale().language(), QLocale::Spanish);
    SelectorFechaDialog hoy(QDate(2026, 12, 28));
    EXPECT_EQ(hoy.calendario()->selectedDate(), QDate(2026, 12, 28));
}

TEST_F(AsistenteInstalacionPantalla, LosControlesDeUnaNuevaEsperanASuAlta)
{
    auto* a = abrir();
    a->irA(Paso::controles);
    asentar();
    auto* paso = qobject_cast<PasoControles*>(a->pasoWidget());
    ASSERT_TRUE(paso);
    // A new installation has no id for the selector to work with, so the step shows a notice in
    // its place and the selector is not even created.
    EXPECT_FALSE(paso->selector());
    EXPECT_FALSE(a->findChild<ControlesVisiblesSelector*>());
    EXPECT_TRUE(a->findChild<QWidget*>(u"controlesTrasCrear"_s));
    bool hayTitulo = false;
    for (auto* l : a->findChildren<QLabel*>())
        hayTitulo = hayTitulo || l->text() == u"Disponible tras crear la instalación"_s;
    EXPECT_TRUE(hayTitulo);
}

TEST_F(AsistenteInstalacionPantalla, LosControlesDeUnaEditadaLlevanElIdentificadorTecleado)
{
    auto* a = abrir(instalacion(42, false));
    // The identifier is written with blanks around it and before entering the step, since the
    // selector takes it when the step is shown. It must arrive trimmed.
    a->estado().cloud = u"  7c41e2d9-3b6a-4f08-a5d2-9e17c0b84f36 "_s;
    a->irA(Paso::controles);
    asentar();
    auto* selector = a->findChild<ControlesVisiblesSelector*>();
    ASSERT_TRUE(selector);
    EXPECT_EQ(selector->controlador()->instalacionId(), 42);
    EXPECT_EQ(selector->controlador()->idCloud(), u"7c41e2d9-3b6a-4f08-a5d2-9e17c0b84f36"_s);
    EXPECT_FALSE(selector->botonPlantillas()) << "sin plantillas, sin su botón";
    // El identificador vaciado en el paso de datos llega vacío: el selector lo pide.
    a->irA(Paso::datos);
    asentar();
    campo(u"campoCloudInstalacion"_s)->clear();
    a->irA(Paso::controles);
    asentar();
    // Going back into the step brings another selector, so it is looked up again. The earlier
    // pointer went with the first visit.
    selector = a->findChild<ControlesVisiblesSelector*>();
    ASSERT_TRUE(selector);
    // In Qt a null string and an empty one compare equal, so this checks that there is no text,
    // whichever of the two it is.
    EXPECT_EQ(selector->controlador()->idCloud(), QString());
    EXPECT_EQ(selector->aviso()->text(),
              u"Rellena el identificador en cloud para poder leer los controles de esta instalación."_s);
}

TEST_F(AsistenteInstalacionPantalla, ElResumenLlevaConIrAAlPasoQueFalla)
{
    auto* a = abrir();
    a->irA(Paso::resumen);
    asentar();
    auto* aviso = a->findChild<AvisoResumenAsistente*>();
    ASSERT_TRUE(aviso);
    EXPECT_FALSE(aviso->completo());
    QStringList enlaces;
    QLabel* irPlanificacion = nullptr;
    for (auto* l : aviso->findChildren<QLabel*>()) {
        if (!l->text().startsWith(u"Ir a "_s))
            continue;
        enlaces << l->text();
        if (l->text() == u"Ir a planificación"_s)
            irPlanificacion = l;
    }
    // A new installation with nothing filled in fails in two steps, and each has its link, in the
    // order of the steps. The steps without a link may be left empty.
    EXPECT_EQ(enlaces, (QStringList{u"Ir a datos generales"_s, u"Ir a planificación"_s}));
    ASSERT_TRUE(irPlanificacion);
    // Un clic de verdad en la fila: el resumen que la lleva se va en el mismo clic.
    QWidget* fila = irPlanificacion->parentWidget();
    // The label's geometry is in its parent's coordinates, and the parent is the row being
    // clicked, so its centre needs no conversion.
    UtilWidgets::clic(fila, irPlanificacion->geometry().center());
    asentar();
    EXPECT_EQ(a->estado().paso(), Paso::planificacion);

    // Lo que dice el resumen de lo que hay.
    a->estado().nombre = u"Bodega Sur"_s;
    a->estado().puestaEnMarchaPendiente = true;
    a->estado().renovacionPendiente = true;
    a->estado().mantenimientoActivado = false;
    // The state is filled in before going to the summary, which takes its texts from it on
    // entering. Both pending marks stand in for the dates, so with the name the summary counts as
    // complete.
    a->irA(Paso::resumen);
    asentar();
    aviso = a->findChild<AvisoResumenAsistente*>();
    ASSERT_TRUE(aviso);
    EXPECT_TRUE(aviso->completo());
    const QStringList textos = textosDe(a->pasoWidget());
    // Each text is what the summary shows for something left empty, so the list covers the parts
    // that are allowed to have no data.
    for (const QString& t : {u"Todo listo para crear la instalación."_s, u"Sin cliente"_s, u"Sin vincular"_s,
                             u"Pendiente de asignar"_s, u"No contratado"_s, u"Sin ubicación asignada"_s,
                             u"Sin enlaces creados"_s, u"Ninguno"_s, u"Ninguna"_s, u"Avisos por correo"_s})
        EXPECT_TRUE(textos.contains(t)) << t.toStdString();
    captura(u"resumen"_s);
}

TEST_F(AsistenteInstalacionPantalla, LaHojaDeUnaDeBajaEnGrisSinAccesosNiAvisos)
{
    auto t = instalacion(42, true);
    auto* a = abrir(t, QSize(820, 800), nullptr, true);
    asentar();
    EXPECT_EQ(a->titulo(), u"Cámara de frío"_s);
    EXPECT_EQ(a->subtitulo(), u"Ficha de la instalación"_s);
    EXPECT_EQ(a->colorInsignia(), QColor::fromRgba(Tokens::textoVacio)) << "la insignia de una de baja, gris";
    auto* pastilla = a->cabecera()->findChild<PastillaAsistente*>();
    ASSERT_TRUE(pastilla);
    EXPECT_EQ(pastilla->texto(), u"De baja"_s);
    // The read-only sheet is built without rail or bottom bar: both accessors give null here, not
    // hidden widgets. Code that uses them has to know which mode it is in.
    EXPECT_FALSE(a->rail());
    EXPECT_FALSE(a->barra());
    ASSERT_TRUE(a->findChild<FichaSoloLectura*>());
    const QStringList textos = textosDe(a);
    EXPECT_TRUE(textos.contains(u"Datos generales"_s));
    EXPECT_TRUE(textos.contains(u"Planificación"_s));
    EXPECT_TRUE(textos.contains(u"Ubicación"_s));
    EXPECT_TRUE(textos.contains(u"Enlaces"_s));
    EXPECT_FALSE(textos.contains(u"Accesos"_s));
    EXPECT_FALSE(textos.contains(u"Avisos por correo"_s));
    EXPECT_FALSE(textos.contains(u"Editar"_s)) << "sin acciones de editar";
    EXPECT_TRUE(textos.contains(u"Para editar esta instalación, hazlo desde Mis Instalaciones."_s));
    captura(u"hoja_baja"_s);
}

// ── Contra el servidor de pruebas ─────────────────────────────────────────────────────────────────────

class AsistenteInstalacionServidor : public AsistenteInstalacionPantalla
{
protected:
    // GoogleTest runs this once per suite, and the suite of the link images inherits it. In a full
    // run it is therefore called twice with the same accounts, and creating them has to cope with
    // their being there already.
    static void SetUpTestSuite()
    {
        auto& s = ServidorBackendPrueba::instancia();
        s.crearUsuario(correoAdmin, clave, "admin", "Admin");
        s.crearUsuario(correoTecnico, clave, "usuario", "Técnico");
    }

    // Removes what an earlier run may have left, by the prefix of the name. Installations made by
    // these tests must be called "Asistente " plus something, or their rows would stay and upset
    // the searches by name.
    void SetUp() override
    {
        BaseDatosPrueba::instancia().ejecutar(
            "DELETE FROM public.instalaciones WHERE nombre LIKE 'Asistente %'");
        sesion(correoAdmin);
    }

    // The wizard holds a plain pointer to the client, so it is taken down first and the client
    // released afterwards.
    void TearDown() override
    {
        AsistenteInstalacionPantalla::TearDown();
        backend.reset();
    }

    // Replaces the client with one signed in to the given account. The previous client is
    // destroyed, so a wizard opened with it must be gone by then: tests that change account in the
    // middle reset the navigator first.
    void sesion(const char* correo)
    {
        ClienteBackend::Opciones opciones;
        opciones.tiempoLimiteMs = 10000;
        backend = std::make_unique<ClienteBackend>(ServidorBackendPrueba::instancia().url(),
                                                   ServidorBackendPrueba::instancia().claveAnon(), opciones);
        ASSERT_TRUE(esperar(backend->auth()->iniciarSesionConContrasena(QString::fromUtf8(correo),
                                                                        QString::fromUtf8(clave)))
                        .ok());
    }

    // Rows of columns, both as text, whatever the type in the database. That is why callers
    // compare with "1" or "false" and not with a number or a boolean.
    static Filas sql(const std::string& consulta, const std::vector<std::string>& parametros = {})
    {
        return BaseDatosPrueba::instancia().consultar(consulta, parametros);
    }

    // Reads the row as JSON and builds the Tarjeta through desdeMapa, so a test compares the
    // fields as the program understands them. With no row the size check is noted as a failure,
    // and at() then throws instead of reading out of bounds.
    static Tarjeta leida(const std::string& id)
    {
        const auto f = sql("SELECT row_to_json(i)::text FROM public.instalaciones i WHERE id = $1", {id});
        EXPECT_EQ(f.size(), 1u);
        auto t = Tarjeta::desdeMapa(Json::parse(f.at(0).at(0)));
        EXPECT_TRUE(t.ok());
        return t.valor();
    }

    // Creates the installation directly in the table, without the wizard, so that the editing
    // tests do not depend on creation working. It returns the new id as text, ready to be used as
    // a parameter.
    static std::string insertar(const std::string& nombre)
    {
        return sql("INSERT INTO public.instalaciones (nombre, puestaenmarcha, renovacion, activaciondravium) "
                   "VALUES ($1, '2024-03-01T00:00:00Z', '2025-03-01T00:00:00Z', '2024-03-01T00:00:00Z') "
                   "RETURNING id",
                   {nombre})[0][0];
    }

    // Espera a que las cargas del asistente terminen.
    bool cargado() const
    {
        // Says that the loads have ended, not that they went well. A test that needs the data also
        // checks enlacesCargados or accesosCargados.
        return esperarQue(
            [this] { return !asistente->estado().cargandoEnlaces && !asistente->estado().cargandoAccesos; });
    }

    // Pulsa el botón de la pregunta abierta.
    void responder(bool si)
    {
        // La pregunta anterior puede seguir saliendo (y viéndose) un momento: vale el botón visible más
        // reciente, buscado otra vez justo antes del clic, cuando la vieja ya se ha podido borrar.
        QPointer<QAbstractButton> b;
        const QString nombre = si ? u"confirmarAsistenteInstalacion"_s : u"cancelarAsistenteInstalacion"_s;
        const auto buscar = [&] {
            // Cleared on each pass, so a button found in an earlier one does not count if it is no
            // longer visible. The QPointer also becomes null by itself if the button is deleted
            // during the wait.
            b = nullptr;
            for (QAbstractButton* c : navegador->findChildren<QAbstractButton*>(nombre))
                if (c->isVisible())
                    b = c;
            return !b.isNull();
        };
        // A fatal assertion leaves this helper but not the test that called it. Callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE so as not to go on with the question unanswered.
        ASSERT_TRUE(esperarQue(buscar)) << "no se pregunta";
        UtilWidgets::procesar(200);
        ASSERT_TRUE(esperarQue(buscar)) << "la pregunta se fue";
        UtilWidgets::clic(b);
    }

    std::unique_ptr<ClienteBackend> backend;
};

TEST_F(AsistenteInstalacionServidor, LaCreadaSeLeeDeVuelta)
{
    auto* a = abrir(std::nullopt, QSize(1100, 800), backend.get());
    auto& e = a->estado();
    // The blanks around the name are deliberate: the search below is for "Asistente Bodega"
    // without them, so it also proves that the name is trimmed on saving.
    e.nombre = u" Asistente Bodega "_s;
    e.cliente = u"Frutas Roca"_s;
    e.cloud = u"7c41e2d9-3b6a-4f08-a5d2-9e17c0b84f36"_s;
    e.puestaEnMarcha = QDateTime(QDate(2025, 2, 1), QTime(0, 0), Qt::UTC);
    e.puestaEnMarchaPendiente = false;
    e.renovacion = QDateTime(QDate(2025, 3, 1), QTime(0, 0), Qt::UTC);
    e.renovacionPendiente = false;
    // 39.5 and -4.25 have an exact binary form, so they can be compared for equality after the
    // trip to the database and back. Coordinates such as 39.658178 would need a tolerance.
    e.ubicacion = PosicionGeo{39.5, -4.25};
    a->irA(Paso::resumen);
    UtilWidgets::clic(a->barra()->botonPrincipal());
    ASSERT_TRUE(esperarQue([&] { return cerrado.has_value(); })) << "el alta no acaba";
    EXPECT_EQ(cerrado, true);
    EXPECT_TRUE(mensajes().contains(u"Instalación creada"_s));
    const auto filas = sql("SELECT id FROM public.instalaciones WHERE nombre = 'Asistente Bodega'");
    ASSERT_EQ(filas.size(), 1u);
    const Tarjeta t = leida(filas[0][0]);
    EXPECT_EQ(t.cliente(), u"Frutas Roca"_s);
    EXPECT_EQ(t.cloudDraviumUuid(), u"7c41e2d9-3b6a-4f08-a5d2-9e17c0b84f36"_s);
    EXPECT_EQ(t.puestaenmarcha().date(), QDate(2025, 2, 1));
    // The activation was not given to the wizard. For a new installation it takes the date of the
    // start-up.
    EXPECT_EQ(t.activaciondravium().date(), QDate(2025, 2, 1));
    EXPECT_EQ(t.latitud(), 39.5);
    EXPECT_EQ(t.longitud(), -4.25);
    EXPECT_FALSE(t.baja());
}

TEST_F(AsistenteInstalacionServidor, SalirDeLosControlesLosVuelveALeerYEntrarNo)
{
    const std::string id = insertar("Asistente Controles");
    sql("INSERT INTO public.instalacion_controles_visibles (instalacion_id, control_uuid, parametro_id) "
        "VALUES ($1, 'c0a80001-0001-4000-8000-000000000101', 11) RETURNING id",
        {id});
    auto* a = abrir(leida(id), QSize(1100, 800), backend.get());
    ASSERT_TRUE(esperarQue([&] { return a->estado().hayControlesVisibles; })) << "la carga al abrir";
    ASSERT_TRUE(cargado());
    // The row is deleted behind the wizard's back, so the flag tells whether there was a new read:
    // it stays true while the old answer is kept and turns false once the table is asked again.
    sql("DELETE FROM public.instalacion_controles_visibles WHERE instalacion_id = $1 RETURNING id", {id});
    // Con identificador, el selector carga al llegar.
    a->estado().cloud = u"7c1e4a52-0001-4b8e-9a10-5f3c2d1e0001"_s;
    a->irA(Paso::controles);
    auto* selector = a->findChild<ControlesVisiblesSelector*>();
    ASSERT_TRUE(selector);
    // Lo que lee el selector al llegar pasa por el mismo servidor: cuando acaba, una lectura que se hubiera
    // pedido al entrar ya habría vuelto.
    ASSERT_TRUE(esperarQue([&] { return !selector->controlador()->cargando(); }));
    UtilWidgets::procesar();
    EXPECT_TRUE(a->estado().hayControlesVisibles) << "entrar no vuelve a leer";
    a->irA(Paso::accesos);
    ASSERT_TRUE(esperarQue([&] { return !a->estado().hayControlesVisibles; })) << "salir vuelve a leer";
}

TEST_F(AsistenteInstalacionServidor, LaEditadaConservaSusEnlacesYSusCarpetas)
{
    const std::string id = insertar("Asistente Vieja");
    sql("INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo, orden) VALUES ($1, 'Uno', 0), "
        "($1, 'Dos', 1) RETURNING id",
        {id});
    auto* a = abrir(leida(id), QSize(1100, 800), backend.get());
    ASSERT_TRUE(cargado());
    // Fatal, because without the two links loaded the comparison at the end would not show that
    // saving keeps them.
    ASSERT_TRUE(a->estado().enlacesCargados);
    EXPECT_EQ(a->estado().enlaces.size(), 2);
    EXPECT_TRUE(a->estado().accesosCargados);
    a->estado().nombre = u"Asistente Renombrada"_s;
    UtilWidgets::clic(a->barra()->botonPrincipal());
    ASSERT_TRUE(esperarQue([&] { return cerrado.has_value(); }));
    EXPECT_TRUE(mensajes().contains(u"Instalación actualizada"_s));
    EXPECT_EQ(sql("SELECT nombre FROM public.instalaciones WHERE id = $1", {id}),
              (Filas{{"Asistente Renombrada"}}));
    // Only the name was changed. Reading the titles by their order makes the test fail if a link
    // is lost, doubled or moved by the save.
    EXPECT_EQ(
        sql("SELECT titulo FROM public.instalaciones_enlaces WHERE instalacion_id = $1 ORDER BY orden", {id}),
        (Filas{{"Uno"}, {"Dos"}}));
}

TEST_F(AsistenteInstalacionServidor, UnGuardadoQueFallaDejaElAsistenteAbiertoConSuMensaje)
{
    // Quien no es administrador no guarda instalaciones: el backend lo rechaza.
    sesion(correoTecnico);
    auto* a = abrir(std::nullopt, QSize(1100, 800), backend.get());
    // The name and the two pending marks pass the wizard's own checks, so the save really reaches
    // the backend and the refusal can only come from there.
    a->estado().nombre = u"Asistente Rechazada"_s;
    a->estado().puestaEnMarchaPendiente = true;
    a->estado().renovacionPendiente = true;
    a->irA(Paso::resumen);
    UtilWidgets::clic(a->barra()->botonPrincipal());
    // Waits for the message and not for the closing, which must not happen here.
    ASSERT_TRUE(esperarQue([&] { return mensajes().contains(u"No se pudo guardar la instalación"_s); }));
    EXPECT_FALSE(cerrado);
    EXPECT_FALSE(a->estado().guardando);
    EXPECT_FALSE(a->estado().editando()) << "sigue siendo una nueva";
    EXPECT_EQ(a->estado().paso(), Paso::resumen);
    EXPECT_TRUE(sql("SELECT id FROM public.instalaciones WHERE nombre = 'Asistente Rechazada'").empty());
}

TEST_F(AsistenteInstalacionServidor, BajaYBorradoTrasLaPregunta)
{
    const std::string id = insertar("Asistente Baja");
    auto* a = abrir(leida(id), QSize(1100, 800), backend.get());
    ASSERT_TRUE(cargado());
    a->alternarBaja();
    ASSERT_NO_FATAL_FAILURE(responder(false));
    // A short wait gives a mistaken write time to arrive. Without it, the two checks below could
    // pass simply by being too early.
    UtilWidgets::procesar(100);
    EXPECT_FALSE(cerrado);
    EXPECT_EQ(sql("SELECT baja::text FROM public.instalaciones WHERE id = $1", {id}), (Filas{{"false"}}));

    a->alternarBaja();
    ASSERT_NO_FATAL_FAILURE(responder(true));
    ASSERT_TRUE(esperarQue([&] { return cerrado.has_value(); }));
    EXPECT_EQ(cerrado, true);
    EXPECT_EQ(sql("SELECT baja::text FROM public.instalaciones WHERE id = $1", {id}), (Filas{{"true"}}));

    // El primer asistente acaba de cerrarse: se deja que termine de irse (su marco, sus tareas y sus
    // borrados pendientes) antes de abrir otro en su lugar.
    UtilWidgets::procesar(300);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    UtilWidgets::procesar();

    // De baja, el menú la reactiva; y "Eliminar definitivamente" la borra.
    a = abrir(leida(id), QSize(1100, 800), backend.get());
    ASSERT_TRUE(cargado());
    // value(0) gives an empty text if the menu has no entries, so the comparison fails without
    // reading outside the list.
    EXPECT_EQ(opcionesMenu(a->menuAcciones()).value(0), u"Reactivar instalación"_s);
    a->eliminar();
    ASSERT_NO_FATAL_FAILURE(responder(true));
    // abrir cleared the earlier result, so this waits for the second wizard and is not satisfied
    // by the true that the first one left.
    ASSERT_TRUE(esperarQue([&] { return cerrado.has_value(); }));
    EXPECT_TRUE(sql("SELECT id FROM public.instalaciones WHERE id = $1", {id}).empty());
}

TEST_F(AsistenteInstalacionServidor, UnaNuevaConPuestaPendienteGuardaLaHoraDelReloj)
{
    const QDateTime ahora(QDate(2025, 1, 15), QTime(10, 0), Qt::UTC);
    // Set before abrir, which makes no clock of its own when there is a client. Without this line
    // the real date would be saved.
    reloj.emplace(ahora);
    auto* a = abrir(std::nullopt, QSize(1100, 800), backend.get());
    a->estado().nombre = u"Asistente Pendiente"_s;
    a->estado().puestaEnMarchaPendiente = true;
    a->estado().renovacion = QDateTime(QDate(2025, 1, 1), QTime(0, 0), Qt::UTC);
    a->irA(Paso::resumen);
    UtilWidgets::clic(a->barra()->botonPrincipal());
    // The wait goes through the fake clock and not through esperarQue: the wizard's time moves
    // only when that clock is advanced, while the server answers in real time.
    ASSERT_TRUE(reloj->esperarAcompasado([&] { return cerrado.has_value(); }));
    const auto filas = sql("SELECT id FROM public.instalaciones WHERE nombre = 'Asistente Pendiente'");
    ASSERT_EQ(filas.size(), 1u);
    const Tarjeta t = leida(filas[0][0]);
    // Las columnas son fechas: el día del reloj del proyecto, no el de hoy.
    EXPECT_EQ(t.puestaenmarcha().date(), ahora.date());
    EXPECT_EQ(t.activaciondravium().date(), ahora.date());
    EXPECT_TRUE(t.puestaenmarchapendiente());
    EXPECT_FALSE(t.garantiaanterior());
}

// ── Enlaces ───────────────────────────────────────────────────────────────────────────────────────────

QByteArray pngEnlace(int w, int h, QRgb color = 0xFF3366CC)
{
    QImage img(w, h, QImage::Format_RGB32);
    img.fill(color);
    QByteArray b;
    // The buffer writes directly into b, so after save the array holds the finished PNG, encoded
    // and not as raw pixels. That is the form in which the upload expects the image.
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return b;
}

// An editor answer with the least needed: the address is derived from the title, and there is no
// processed image, so nothing is left to upload. Tests that want an upload fill in imagenProcesada
// afterwards.
ResultadoEnlace resultadoEnlace(const QString& titulo, std::optional<QString> imagenUrl = std::nullopt)
{
    ResultadoEnlace r;
    r.titulo = titulo;
    r.url = u"https://velmora.test/"_s + titulo;
    r.modoDiagrama = u"externo"_s;
    r.imagenUrl = std::move(imagenUrl);
    return r;
}

TEST(EstadoTarjetaFormEnlaces, ElEditadoConservaIdYActivoYLoQueFaltaTomaSuValor)
{
    EstadoTarjetaForm e;
    // The first row has an id, is disabled and carries a key the editor does not know. The second
    // has no "activo", which counts as enabled.
    e.enlaces = {Json::parse(R"({"id": 7, "titulo": "Viejo", "activo": false, "otra": 1})"),
                 Json::parse(R"({"titulo": "Sin activo"})")};
    ResultadoEnlace r = resultadoEnlace(u"Nuevo"_s);
    r.modoDiagrama.clear();
    // The row is built again from the result, and only the id and "activo" come from the old one:
    // 7 and false survive, while "otra" disappears. The diagram mode, emptied above, becomes
    // "externo".
    e.ponerEnlace(0, r);
    const Json& editado = e.enlaces[0];
    EXPECT_EQ(editado["id"], 7);
    EXPECT_EQ(editado["activo"], false);
    EXPECT_EQ(editado["titulo"], "Nuevo");
    EXPECT_EQ(editado["modo_diagrama"], "externo");
    EXPECT_TRUE(editado["descripcion"].is_null()) << "descripción vacía";
    EXPECT_TRUE(editado["imagen_url"].is_null());
    EXPECT_FALSE(editado.contains("otra"));
    EXPECT_FALSE(editado.contains(ImagenesEnlaces::claveLocal)) << "nada que subir";
    // Uno nuevo, habilitado y al final; el primer cambio de uno sin `activo` lo deshabilita.
    e.ponerEnlace(std::nullopt, resultadoEnlace(u"Otro"_s));
    ASSERT_EQ(e.enlaces.size(), 3);
    EXPECT_EQ(e.enlaces[2]["activo"], true);
    EXPECT_FALSE(e.enlaces[2].contains("id"));
    e.alternarEnlaceActivo(1);
    EXPECT_EQ(e.enlaces[1]["activo"], false);
    // Mover y quitar, también lo que esperaba subir.
    ResultadoEnlace conImagen = resultadoEnlace(u"Con imagen"_s);
    conImagen.imagenProcesada = ProcessedImage{pngEnlace(20, 10)};
    e.ponerEnlace(std::nullopt, conImagen);
    ASSERT_EQ(e.subidasPendientes.size(), 1);
    // With four links the valid positions go from 0 to 3. Moving the last to the front works,
    // while position 4 is refused with false and changes nothing.
    EXPECT_TRUE(e.moverEnlace(3, 0));
    EXPECT_FALSE(e.moverEnlace(0, 4));
    EXPECT_EQ(e.enlaces[0]["titulo"], "Con imagen");
    // Editado otra vez sin tocar la imagen: la que esperaba sigue esperando.
    e.ponerEnlace(0, resultadoEnlace(u"Con imagen 2"_s));
    EXPECT_EQ(e.subidasPendientes.size(), 1);
    // Removing the link also removes its waiting image, so a later save does not upload a file
    // that no link would use.
    e.quitarEnlace(0);
    EXPECT_TRUE(e.subidasPendientes.isEmpty());
    EXPECT_EQ(e.enlaces.size(), 3);
}

TEST(EstadoTarjetaFormEnlaces, LasRutasSonDeSusCarpetasYNoSeRepiten)
{
    const ProcessedImage img{pngEnlace(4, 2)};
    // The same image goes twice to the same folder and still gets two names, so one upload cannot
    // overwrite another.
    const QString a = ImagenesEnlaces::rutaNueva(QString::fromLatin1(ImagenesEnlaces::carpetaCabeceras), img);
    const QString b = ImagenesEnlaces::rutaNueva(QString::fromLatin1(ImagenesEnlaces::carpetaCabeceras), img);
    EXPECT_TRUE(a.startsWith(u"instalaciones/"_s)) << a.toStdString();
    EXPECT_TRUE(a.endsWith(u".png"_s));
    EXPECT_NE(a, b);
    // An address counts as own when, after the bucket, it has one of the two link folders and a
    // file name. A query at the end is accepted, and so is the bucket name repeated once. Other
    // folders of the bucket, a folder with no file and addresses outside the storage are not own.
    // Deleting replaced images depends on this distinction.
    struct Caso
    {
        QString url;
        bool propia;
    };
    const Caso casos[] = {
        {u"https://x.test/storage/v1/object/public/ge-enlaces/instalaciones/a.png"_s, true},
        {u"https://x.test/storage/v1/object/public/ge-enlaces/capas/b.png?v=1"_s, true},
        {u"https://x.test/storage/v1/object/public/ge-enlaces/ge-enlaces/instalaciones/1.png"_s, true},
        {u"https://x.test/storage/v1/object/public/ge-enlaces/ge-enlaces/grupos/c.png"_s, false},
        {u"https://x.test/storage/v1/object/public/ge-enlaces/biblioteca3d/m.glb"_s, false},
        {u"https://x.test/storage/v1/object/public/ge-enlaces/instalaciones/"_s, false},
        {u"https://velmora.test/a.png"_s, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ImagenesEnlaces::rutaPropia(c.url).has_value(), c.propia) << c.url.toStdString();
}

TEST_F(AsistenteInstalacionPantalla, LosEnlacesSeReordenanYSeDeshabilitanEnLaLista)
{
    auto* a = abrir();
    // A reference to the live state, not a copy, so the checks after each click see the order that
    // the list has just written.
    auto& e = a->estado();
    e.enlaces = {Json::parse(R"({"titulo": "Uno", "url": "https://uno.test"})"),
                 Json::parse(R"({"titulo": "Dos", "modo_diagrama": "interno"})"),
                 Json::parse(R"({"titulo": "Tres", "url": "https://tres.test", "activo": false})")};
    a->irA(Paso::enlaces);
    asentar();
    auto* paso = a->findChild<PasoEnlaces*>();
    ASSERT_TRUE(paso);
    ASSERT_EQ(paso->filas().size(), 3);
    // La de diagrama propio sin URL y con su pastilla; la deshabilitada con la suya.
    EXPECT_FALSE(paso->filas()[1]->findChild<QLabel*>(u"urlEnlace"_s));
    EXPECT_TRUE(textosDe(paso->filas()[1]).contains(u"Diagrama"_s) ||
                !paso->filas()[1]->findChildren<PastillaAsistente*>().isEmpty());
    EXPECT_EQ(paso->filas()[2]->findChildren<PastillaAsistente*>().size(), 1);
    // Bajar la primera: queda segunda.
    UtilWidgets::clic(paso->filas()[0]->findChild<QAbstractButton*>(u"bajarEnlace"_s));
    asentar();
    // "Dos" is now first and "Uno" second. The rows are asked for again after each change, as the
    // positions, and with them the first and last row, are no longer the same.
    EXPECT_EQ(e.enlaces[0]["titulo"], "Dos");
    EXPECT_EQ(e.enlaces[1]["titulo"], "Uno");
    ASSERT_EQ(paso->filas().size(), 3);
    EXPECT_FALSE(paso->filas()[0]->findChild<QAbstractButton*>(u"subirEnlace"_s)->isEnabled());
    EXPECT_FALSE(paso->filas()[2]->findChild<QAbstractButton*>(u"bajarEnlace"_s)->isEnabled());
    // Deshabilitar la de "Uno" con su interruptor, y habilitar "Tres".
    auto* interruptor = paso->filas()[1]->findChild<QAbstractButton*>(u"activoEnlace"_s);
    // The hint names what the click will do, not the present state. "Uno" has no "activo", which
    // counts as enabled, so it offers to disable.
    EXPECT_EQ(interruptor->toolTip(), u"Deshabilitar"_s);
    UtilWidgets::clic(interruptor);
    asentar();
    EXPECT_EQ(e.enlaces[1]["activo"], false);
    auto* otro = paso->filas()[2]->findChild<QAbstractButton*>(u"activoEnlace"_s);
    EXPECT_EQ(otro->toolTip(), u"Habilitar"_s);
    UtilWidgets::clic(otro);
    asentar();
    EXPECT_EQ(e.enlaces[2]["activo"], true);
    // Quitar sin pregunta.
    UtilWidgets::clic(paso->filas()[0]->findChild<QAbstractButton*>(u"quitarEnlace"_s));
    asentar();
    // The order was Dos, Uno, Tres. With the first removed, Uno and Tres remain.
    ASSERT_EQ(e.enlaces.size(), 2);
    EXPECT_EQ(e.enlaces[0]["titulo"], "Uno");
}

TEST_F(AsistenteInstalacionPantalla, ElEditorCerradoSinResultadoNoCambiaNadaYUnoNuevoSeAnade)
{
    // Shared with the function kept in the wizard, which lives until TearDown, after the locals of
    // the test have gone. The test changes the answer between calls, and the list records what the
    // editor was given each time.
    auto respuesta = std::make_shared<std::optional<ResultadoEnlace>>();
    auto filas = std::make_shared<QList<std::optional<Json>>>();
    TarjetaFormScreen::Opciones opciones;
    opciones.editarEnlace = [respuesta, filas](QWidget*, std::optional<Json> fila,
                                               QString) -> QCoro::Task<std::optional<ResultadoEnlace>> {
        filas->append(fila);
        co_return *respuesta;
    };
    auto* a = abrir(std::nullopt, QSize(1100, 800), nullptr, false, std::move(opciones));
    a->irA(Paso::enlaces);
    asentar();
    auto* paso = a->findChild<PasoEnlaces*>();
    ASSERT_TRUE(paso);
    EXPECT_TRUE(textosDe(paso).contains(u"Sin enlaces"_s));
    QCoro::waitFor(paso->mostrarDialogoEnlace());
    EXPECT_TRUE(a->estado().enlaces.isEmpty());
    *respuesta = resultadoEnlace(u"Web"_s);
    QCoro::waitFor(paso->mostrarDialogoEnlace());
    asentar();
    ASSERT_EQ(a->estado().enlaces.size(), 1);
    EXPECT_EQ(paso->filas().size(), 1);
    EXPECT_FALSE(textosDe(paso).contains(u"Sin enlaces"_s));
    // Editar le da su fila al editor.
    *respuesta = std::nullopt;
    QCoro::waitFor(paso->mostrarDialogoEnlace(0));
    // Three openings: one closed without a result, one that added the link and this last one. Only
    // the third was asked for an existing row, so it is the one that must carry its data.
    ASSERT_EQ(filas->size(), 3);
    ASSERT_TRUE(filas->at(2));
    EXPECT_EQ((*filas->at(2))["titulo"], "Web");
}

// Las imágenes de los enlaces en el cubo del servidor de pruebas.
class ImagenesEnlacesServidor : public AsistenteInstalacionServidor
{
protected:
    // Counts the stored files whose name starts with the prefix, as text. It covers the whole
    // folder and not one installation, so it is useful for comparing before and after while
    // nothing else is uploading.
    static std::string objetos(const std::string& prefijo)
    {
        return sql("SELECT count(*) FROM storage.objects WHERE bucket_id = 'ge-enlaces' AND name LIKE $1",
                   {prefijo + "%"})[0][0];
    }
    // False both when the address is not an own one and when the file is missing. To prove that a
    // file was deleted, the address must be one that the upload returned. The order of the
    // condition matters: the path is read only if there is one.
    static bool existe(const QString& url)
    {
        const auto ruta = ImagenesEnlaces::rutaPropia(url);
        return ruta &&
               sql("SELECT count(*) FROM storage.objects WHERE bucket_id = 'ge-enlaces' AND name = $1",
                   {ruta->toStdString()})[0][0] == "1";
    }
    // Guarda con el botón de la barra y espera el final (y el borrado de lo que ya no se usa).
    void guardarYEsperar(TarjetaFormScreen* a)
    {
        UtilWidgets::clic(a->barra()->botonPrincipal());
        // Two ways to end: the wizard closes after a good save, or it stops saving and stays open.
        // The test checks afterwards which of them happened.
        ASSERT_TRUE(esperarQue([&] { return cerrado.has_value() || !a->estado().guardando; }));
        // Deleting replaced images is a task apart that may go on after closing, and there is none
        // when the pointer is null. Without waiting for it, checking that the old file is gone
        // would depend on timing.
        if (QCoro::Task<>* borrado = a->controlador()->borradoImagenes())
            ASSERT_TRUE(esperarQue([borrado] { return borrado->isReady(); }));
    }
};

TEST_F(ImagenesEnlacesServidor, DosSubidasALaVezQuedanLasDosConSusCabeceras)
{
    const ProcessedImage img{pngEnlace(40, 20)};
    auto primera =
        ImagenesEnlaces::subir(backend.get(), QString::fromLatin1(ImagenesEnlaces::carpetaCabeceras), img);
    auto segunda =
        ImagenesEnlaces::subir(backend.get(), QString::fromLatin1(ImagenesEnlaces::carpetaCabeceras), img);
    // Both uploads were started before waiting for either, so they overlap. A task can be moved
    // but not copied, hence the std::move.
    const auto a = esperar(std::move(primera));
    const auto b = esperar(std::move(segunda));
    ASSERT_TRUE(a.ok()) << a.error().texto().toStdString();
    ASSERT_TRUE(b.ok()) << b.error().texto().toStdString();
    EXPECT_NE(a.valor(), b.valor());
    for (const QString& url : {a.valor(), b.valor()}) {
        const auto ruta = ImagenesEnlaces::rutaPropia(url);
        ASSERT_TRUE(ruta) << url.toStdString();
        EXPECT_TRUE(ruta->startsWith(u"instalaciones/"_s));
        EXPECT_TRUE(
            url.startsWith(backend->url() + u"/storage/v1/object/public/ge-enlaces/instalaciones/"_s));
        const auto f = sql("SELECT metadata->>'mimetype', metadata->>'cacheControl' FROM storage.objects "
                           "WHERE bucket_id = 'ge-enlaces' AND name = $1",
                           {ruta->toStdString()});
        ASSERT_EQ(f.size(), 1u);
        EXPECT_EQ(f[0][0], "image/png");
        EXPECT_EQ(f[0][1], "max-age=3600");
    }
    // Quien no es administrador no sube: la regla del cubo lo rechaza.
    sesion(correoTecnico);
    const auto rechazada = esperar(
        ImagenesEnlaces::subir(backend.get(), QString::fromLatin1(ImagenesEnlaces::carpetaCapas), img));
    EXPECT_FALSE(rechazada.ok());
}

TEST_F(ImagenesEnlacesServidor, LaCabeceraNuevaSeSubeAlGuardarYLaReemplazadaSeBorraDespues)
{
    const std::string id = insertar("Asistente Imagenes");
    // La cabecera guardada del enlace, ya en el cubo.
    const auto vieja =
        esperar(ImagenesEnlaces::subir(backend.get(), QString::fromLatin1(ImagenesEnlaces::carpetaCabeceras),
                                       ProcessedImage{pngEnlace(40, 20)}));
    ASSERT_TRUE(vieja.ok());
    sql("INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo, imagen_url, orden) "
        "VALUES ($1, 'Sala', $2, 0) RETURNING id",
        {id, vieja.valor().toStdString()});
    // Counted with the old header already stored, so the number includes it. If it stays equal in
    // the two attempts below, nothing was added.
    const std::string antes = objetos("instalaciones/");

    // Un asistente que se cancela no sube nada.
    {
        auto* a = abrir(leida(id), QSize(1100, 800), backend.get());
        ASSERT_TRUE(cargado());
        // The result carries both the stored address and the new image. The address remains the
        // valid one until the upload succeeds.
        ResultadoEnlace r = resultadoEnlace(u"Sala"_s, vieja.valor());
        r.imagenProcesada = ProcessedImage{pngEnlace(60, 30)};
        a->estado().ponerEnlace(0, r);
        // Destroying the navigator stands for leaving without saving. The wait that follows gives
        // a mistaken upload time to show up in the count.
        navegador.reset();
        UtilWidgets::procesar(200);
        EXPECT_EQ(objetos("instalaciones/"), antes);
    }
    // Quien no es administrador no guarda: nada sube y la cabecera guardada sigue.
    sesion(correoTecnico);
    {
        auto* a = abrir(leida(id), QSize(1100, 800), backend.get());
        ASSERT_TRUE(cargado());
        ResultadoEnlace r = resultadoEnlace(u"Sala"_s, vieja.valor());
        r.imagenProcesada = ProcessedImage{pngEnlace(60, 30)};
        a->estado().ponerEnlace(0, r);
        ASSERT_NO_FATAL_FAILURE(guardarYEsperar(a));
        EXPECT_FALSE(cerrado);
        EXPECT_TRUE(existe(vieja.valor()));
        EXPECT_EQ(objetos("instalaciones/"), antes);
        // The wizard must go before the account changes, because sesion destroys the client it
        // points to.
        navegador.reset();
    }
    sesion(correoAdmin);
    auto* a = abrir(leida(id), QSize(1100, 800), backend.get());
    ASSERT_TRUE(cargado());
    ResultadoEnlace r = resultadoEnlace(u"Sala"_s, vieja.valor());
    r.imagenProcesada = ProcessedImage{pngEnlace(60, 30)};
    a->estado().ponerEnlace(0, r);
    a->estado().ponerEnlace(std::nullopt, resultadoEnlace(u"Segunda"_s));
    // On saving, the new image is uploaded, the row is written with its address and the old file
    // is deleted last. That way the stored row does not point to a missing file at any moment.
    ASSERT_NO_FATAL_FAILURE(guardarYEsperar(a));
    EXPECT_EQ(cerrado, true);
    EXPECT_TRUE(mensajes().contains(u"Instalación actualizada"_s));
    const auto filas =
        sql("SELECT titulo, imagen_url FROM public.instalaciones_enlaces WHERE instalacion_id = $1 "
            "ORDER BY orden",
            {id});
    ASSERT_EQ(filas.size(), 2u);
    const QString nueva = QString::fromStdString(filas[0][1]);
    EXPECT_NE(nueva, vieja.valor());
    EXPECT_TRUE(nueva.startsWith(backend->url() + u"/storage/v1/object/public/ge-enlaces/instalaciones/"_s))
        << nueva.toStdString();
    EXPECT_TRUE(existe(nueva));
    EXPECT_FALSE(existe(vieja.valor())) << "la reemplazada se borra tras guardar";
    EXPECT_EQ(filas[1][0], "Segunda");
}

TEST_F(ImagenesEnlacesServidor, UnaImagenQueNoSubeDejaLaDeAntesYLoAvisa)
{
    const std::string id = insertar("Asistente Sin Subir");
    sql("INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo, imagen_url, orden) "
        "VALUES ($1, 'Sala', 'https://velmora.test/antes.png', 0) RETURNING id",
        {id});
    auto* a = abrir(leida(id), QSize(1100, 800), backend.get());
    ASSERT_TRUE(cargado());
    // El almacenamiento rechaza las cabeceras mientras dura la prueba.
    struct Rechazo
    {
        // The trigger lives as long as this object. A failed assertion leaves the test early but
        // still runs the destructor, so the rejection does not spread to the uploads of later
        // tests. It affects the headers folder and leaves the rest of the bucket alone.
        Rechazo()
        {
            BaseDatosPrueba::instancia().ejecutar(
                "CREATE OR REPLACE FUNCTION public.rechazo_prueba_enlaces() RETURNS trigger LANGUAGE plpgsql "
                "AS $$ BEGIN IF NEW.bucket_id = 'ge-enlaces' AND NEW.name LIKE 'instalaciones/%' THEN "
                "RAISE EXCEPTION 'rechazada'; END IF; RETURN NEW; END $$; "
                "CREATE TRIGGER rechazo_prueba_enlaces BEFORE INSERT ON storage.objects FOR EACH ROW "
                "EXECUTE FUNCTION public.rechazo_prueba_enlaces();");
        }
        // The trigger goes first, because PostgreSQL does not drop a function that a trigger still
        // uses. IF EXISTS lets it run even if one of the two is not there.
        ~Rechazo()
        {
            BaseDatosPrueba::instancia().ejecutar(
                "DROP TRIGGER IF EXISTS rechazo_prueba_enlaces ON storage.objects; "
                "DROP FUNCTION IF EXISTS public.rechazo_prueba_enlaces();");
        }
    } rechazo;
    ResultadoEnlace r = resultadoEnlace(u"Sala"_s, u"https://velmora.test/antes.png"_s);
    r.imagenProcesada = ProcessedImage{pngEnlace(60, 30)};
    // Y una capa nueva que no es una imagen no llega a subir.
    CapaEnlace capa = CapaEnlace::nueva("no es una imagen");
    r.capas = {capa};
    a->estado().ponerEnlace(0, r);
    ASSERT_NO_FATAL_FAILURE(guardarYEsperar(a));
    // A failed upload does not undo the save: the wizard closes as usual, the row keeps its
    // earlier address, and the message names the link whose image is missing. The layer that is
    // not an image is left out, so the stored list is empty.
    EXPECT_EQ(cerrado, true);
    EXPECT_TRUE(mensajes().contains(u"Instalación actualizada, pero no se pudo subir la imagen de «Sala»"_s))
        << mensajes().join(u" | "_s).toStdString();
    EXPECT_EQ(
        sql("SELECT imagen_url, capas::text FROM public.instalaciones_enlaces WHERE instalacion_id = $1",
            {id}),
        (Filas{{"https://velmora.test/antes.png", "[]"}}));
}

} // namespace TarjetaFormScreenTestInterno
