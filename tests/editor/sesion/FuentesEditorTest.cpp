// Los selectores de valores y de equipos de la página del editor contra el servidor local y el simulador
// del cloud por sockets, con los selectores de verdad abiertos en un navegador: qué se apunta de un equipo
// de otra instalación (y qué no), qué instalaciones deja ver cada usuario, la respuesta vacía del selector
// múltiple, la falta de acceso al cloud, la ubicación de la instalación, el equipo de las alarmas, el
// origen de un valor con y sin calculados (cancelando en cada paso) y el diálogo de los calculados.

#include "ApoyoPantallas.h"
#include "Diagrama/Edicion/ComandosValores.h"
#include "NubePrueba.h"
#include "RepositorioPrueba.h"

#include "Dravium/DraviumCliente.h"
#include "Editor/Calculado/DialogoCalculado.h"
#include "Editor/Fuentes/FuentesEditor.h"
#include "Editor/Galeria/DialogoGaleria.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Selectores/SelectorInstalacion.h"
#include "Editor/Selectores/SelectorParametro.h"
#include "Editor/Sesion/SesionEdicionDiagrama.h"
#include "Kit/Dialogos/MarcoDialogoEditor.h"

#include <QElapsedTimer>
#include <QUuid>

using namespace Qt::StringLiterals;
using namespace ApoyoPantallas;
using SelectorParametros::EleccionParametro;
using SelectorParametros::FilaSelector;
using SelectorParametros::VistaSelectorParametro;

namespace FuentesEditorTest {

QString datos()
{
    // The folder comes from a macro set at build time, so the tests find their data whatever
    // directory they are run from.
    return QString::fromUtf8(VELMORA_DIR_DATOS_PRUEBA) + u"/nube/selector.json"_s;
}

// Answers for a session with nobody in front of it: each question comes back at once as refused or
// cancelled, and the notices go nowhere. The dialogs seen in these tests are thus not questions
// from the session.
PreguntasSesionEdicion preguntas()
{
    PreguntasSesionEdicion p;
    p.confirmarPisarPublicacion = [](PublicacionAjena) -> QCoro::Task<bool> { co_return false; };
    p.pedirNotaPublicacion = []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
    p.preguntarSalir = []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
    p.preguntarSalirSinBorradores = []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
    p.confirmarDescartar = []() -> QCoro::Task<bool> { co_return false; };
    // Awaits the list before answering, so that the request passed in runs to its end instead of
    // being abandoned halfway.
    p.elegirVersion = [](QCoro::Task<ResultadoBackend<QList<VersionDiagrama>>> lista)
        -> QCoro::Task<std::optional<Diagrama>> {
        (void)co_await std::move(lista);
        co_return std::nullopt;
    };
    p.avisarError = [](QString) {};
    p.avisarExito = [](QString) {};
    p.cerrar = [](bool) {};
    return p;
}

// El navegador y su reloj falso antes que el cliente (sus temporizadores van en ese reloj).
class FuentesPagina : public ConNavegador, public RepositorioDiagramas
{
protected:
    // Sets up a simulated cloud, the link's own installation and two foreign ones with different
    // visibility, and then opens a loaded session on them. The rows must exist before the session,
    // which reads them while loading.
    void SetUp() override
    {
        RepositorioDiagramas::SetUp();
        // Comes before the session is created, so that its requests already go to the simulator.
        DraviumCliente::setUrlBase(nube.url());
        // This memory is a single instance for the whole process; what an earlier test left in it
        // could change where the selector opens.
        SelectorParametros::MemoriaSelector::instancia().vaciar();
        auto& bd = BaseDatosPrueba::instancia();
        _instalacion = RepositorioPrueba::sql(
            "SELECT instalacion_id FROM public.instalaciones_enlaces WHERE id = " + e());
        // Ties the link's installation to the simulated one, "inst-sel", which the tests wait for
        // when the selector opens.
        bd.ejecutar("UPDATE public.instalaciones SET cloud_dravium_uuid = 'inst-sel' WHERE id = " +
                    _instalacion);
        // Both users get the same cloud token, so the difference between them comes from the
        // installations they may see and not from their access to the cloud.
        bd.ejecutar("UPDATE public.usuarios SET cloud_dravium_token = 'tk-sel' WHERE id IN ('" + _usuario +
                    "', '" + _otro + "')");
        // Otra instalación del mismo cloud simulado que solo ve el administrador, y una que ve también el
        // otro.
        _otra = std::stoll(
            RepositorioPrueba::sql("INSERT INTO public.instalaciones (nombre, cloud_dravium_uuid) VALUES "
                                   "('Otra " +
                                   _marca.toStdString() + "', 'inst-otra') RETURNING id"));
        const std::string vista = RepositorioPrueba::sql(
            "INSERT INTO public.instalaciones (nombre, cloud_dravium_uuid) VALUES ('Vista " +
            _marca.toStdString() + "', 'inst-vista') RETURNING id");
        // Gives the second user sight of "Vista" but not of "Otra", the difference that the test
        // of the listed installations checks.
        bd.verInstalacion("otro" + _sufijo + "@velmora.test", vista);
        montar(QSize(1200, 800));
        abrirSesion(_cliente.get());
    }
    // Takes things down in the reverse order of their creation, with the event loop still usable
    // for what they leave behind.
    void TearDown() override
    {
        // Goes first, as it was built on a plain pointer to the session.
        fuentes.reset();
        sesion.reset();
        // Deferred deletions have to be sent explicitly, since processEvents does not deliver them
        // from here. Several turns are made because deleting one object can post further events or
        // deletions.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            QCoreApplication::processEvents();
        }
        SelectorParametros::MemoriaSelector::instancia().vaciar();
    }

    // Replaces whatever session was open, so a test can change user or client midway. With cargar
    // set to false nothing is loaded, which a client without a server needs: the load would leave
    // no controller and the assertion would fail.
    void abrirSesion(ClienteBackend* cliente, bool cargar = true)
    {
        // The old one points to the session about to be replaced, so it has to go before that
        // session does.
        fuentes.reset();
        sesion = std::make_unique<SesionEdicionDiagrama>(cliente, _enlace, preguntas());
        if (cargar) {
            QCoro::waitFor(sesion->cargar());
            ASSERT_TRUE(sesion->controlador());
        }
        fuentes = std::make_unique<FuentesEditor>(sesion.get(), cliente, _enlace, pagina);
    }

    // Waits with the fake clock kept in step, because the replies come over sockets while the
    // dialogs run on that clock.
    bool esperarA(const std::function<bool()>& cumple) { return reloj.esperarAcompasado(cumple); }

    // La respuesta llegó y el diálogo se fue del todo (el siguiente se abre solo).
    template <typename R> bool terminada(const R& r)
    {
        // The second condition matters between two choices: with a closing dialog still there,
        // dialogo() could hand it to the next step as if it were the new one.
        return esperarA([&] { return r->terminada && !dialogo(); });
    }
    // Null both when there is no dialog and when the open one is not a parameter selector, so it
    // also serves as the condition of a wait.
    VistaSelectorParametro* vista() const
    {
        return dialogo() ? dialogo()->findChild<VistaSelectorParametro*>() : nullptr;
    }
    // Cómo quedó la lista de parámetros de cada equipo del catálogo (para el mensaje de un fallo).
    static std::string listasDe(VistaSelectorParametro* v)
    {
        // "-" stands for no selector or no catalogue, "ninguna" for a catalogue without lists.
        // Otherwise it gives an entry for each list, such as "ctrl-a=3 ctrl-b=error ? ", where "?"
        // is an error without detail.
        if (!v || !v->estado()->catalogo())
            return "-";
        std::string texto;
        const auto& parametros = v->estado()->catalogo()->parametros;
        for (auto it = parametros.cbegin(); it != parametros.cend(); ++it)
            texto += it.key().toStdString() + "=" +
                     (it->ok() ? std::to_string(it->valor().size())
                               : "error " + it->error().detalle.value_or(u"?"_s).toStdString()) +
                     " ";
        return texto.empty() ? "ninguna" : texto;
    }
    // El selector abierto con el catálogo de la instalación `cloud` ya leído.
    bool catalogoDe(const QString& cloud)
    {
        const bool listo = esperarA([this, cloud] {
            auto* v = vista();
            // The key is checked together with the catalogue so that the one of the installation
            // viewed before is not taken for the new one. An empty list of rows also counts as not
            // ready.
            return v && v->estado()->_clave() == cloud && v->estado()->catalogo() &&
                   !v->estado()->_filas().isEmpty();
        });
        if (!listo) {
            // Looked up again after the wait, since the selector may have closed or been replaced
            // in the meantime. The message tells apart the stages at which it can stall: not open,
            // on another installation, not read, or read with errors.
            auto* v = vista();
            ADD_FAILURE() << "selector " << (v ? "abierto" : "sin abrir") << ", mirando "
                          << (v ? v->estado()->_clave().toStdString() : "") << ", catálogo "
                          << (v && v->estado()->catalogo() ? "leído" : "sin leer") << ", error "
                          << (v && v->estado()->error()
                                  ? v->estado()->error()->detalle.value_or(u"?"_s).toStdString()
                                  : "ninguno")
                          << ", listas " << listasDe(v) << ", equipo "
                          << (v && v->estado()->consulta().equipo
                                  ? v->estado()->consulta().equipo->toStdString()
                                  : "ninguno")
                          << ", peticiones " << nube.peticiones().dump();
        }
        return listo;
    }
    // La fila de ese parámetro, con su equipo a la vista como al elegirlo en la columna. Las listas de los
    // equipos llegan cada una por su lado: se espera la de este, no solo la del equipo que se abrió primero
    // (que llegue antes o después dependía de lo que hubiera hecho con la red el caso anterior).
    FilaSelector fila(const QString& equipo, qint64 parametro)
    {
        // Changes the equipment on view only if it is a different one, as a user would by clicking
        // its column.
        if (vista()->estado()->equipo() != equipo)
            vista()->estado()->_verEquipo(equipo);
        std::optional<FilaSelector> hallada;
        esperarA([&] {
            auto* v = vista();
            // Waits for this equipment's entry to appear. An entry that holds an error also ends
            // the wait: no row will come from it, and the failure below reports it.
            if (!v || !v->estado()->catalogo() || !v->estado()->catalogo()->parametros.contains(equipo))
                return false;
            for (const FilaSelector& f : v->estado()->_filas())
                if (f.control.uuid == equipo && f.parametro.id == parametro)
                    hallada = f;
            // True even without a match: the list is here, so waiting longer would not bring the
            // row.
            return true;
        });
        if (hallada)
            return *hallada;
        ADD_FAILURE() << "sin fila " << equipo.toStdString() << " " << parametro << ", listas "
                      << listasDe(vista()) << ", peticiones " << nube.peticiones().dump();
        // An empty row lets the test go on; the failure is already recorded.
        return {};
    }
    // Las instalaciones que lista "otras instalaciones" del selector abierto, las de esta prueba.
    QStringList otrasListadas()
    {
        // Opens the list from the selector and leaves it open, so the caller can go on to click
        // one of its rows.
        UtilWidgets::clic(vista()->botonOtras());
        avanzar(300ms);
        SelectorParametros::SelectorInstalacion* s = nullptr;
        // The pointer is looked up again on each turn, and the rows are read once loading is over;
        // before that the list could look empty.
        EXPECT_TRUE(esperarA([this, &s] {
            s = dialogo() ? dialogo()->findChild<SelectorParametros::SelectorInstalacion*>() : nullptr;
            return s && !s->cargando();
        }));
        QStringList nombres;
        // Keeps the names ending in this test's mark, in the order they are shown: "Otra " plus
        // the mark stays, an installation left by another test is dropped.
        if (s)
            for (QWidget* f : s->filas())
                if (f->accessibleName().endsWith(u' ' + _marca))
                    nombres << f->accessibleName();
        return nombres;
    }
    // Wants the exact name and gives null if it is not listed, so the callers check the listing
    // before clicking.
    QWidget* filaInstalacion(const QString& nombre) const
    {
        auto* s = dialogo() ? dialogo()->findChild<SelectorParametros::SelectorInstalacion*>() : nullptr;
        if (s)
            for (QWidget* f : s->filas())
                if (f->accessibleName() == nombre)
                    return f;
        return nullptr;
    }
    // Elige con el selector abierto, como su botón principal.
    void usar(const FilaSelector& f)
    {
        // The selector closes with the choice; the pause gives that closing its time.
        vista()->estado()->_usar(f);
        avanzar(300ms);
    }

    // Belongs to the session, so it has to be asked for again after abrirSesion replaces it.
    EditorDiagramaController* controlador() const { return sesion->controlador(); }

    // A member, so the simulator already exists when SetUp asks for its address and outlasts the
    // session closed in TearDown.
    NubePrueba nube{datos()};
    // Los nombres de las instalaciones de esta prueba (la base de datos guarda las de otras).
    const QString _marca = QUuid::createUuid().toString(QUuid::Id128).left(10);
    std::string _instalacion;
    qint64 _otra = 0;
    // Declared before fuentes on purpose: members are destroyed in reverse order, so the object
    // that points to the session goes first.
    std::unique_ptr<SesionEdicionDiagrama> sesion;
    std::unique_ptr<FuentesEditor> fuentes;
};

// Chooses three times: an own parameter, a foreign one and the same foreign one again. It follows
// what the document notes and the number of undo steps.
TEST_F(FuentesPagina, UnEquipoAjenoSeApuntaUnaVezSinPasoDeDeshacerYElPropioNada)
{
    // Un parámetro de la instalación del enlace: nada que apuntar.
    auto propio = lanzar(fuentes->_elegirParametro());
    ASSERT_TRUE(catalogoDe(u"inst-sel"_s));
    usar(fila(u"ctrl-a"_s, 1));
    ASSERT_TRUE(terminada(propio));
    ASSERT_TRUE(propio->valor);
    // No origin means the link's own installation, and that is what keeps the document untouched.
    EXPECT_FALSE(propio->valor->origen);
    EXPECT_EQ(propio->valor->control.uuid, u"ctrl-a"_s);
    EXPECT_TRUE(controlador()->diagrama()->controlesAjenos().isEmpty());

    // Uno de otra instalación, elegida en su lista: se apunta bajo el uuid del equipo, sin paso de deshacer.
    const auto pasos = controlador()->pasosDeshacer();
    auto ajeno = lanzar(fuentes->_elegirParametro());
    ASSERT_TRUE(catalogoDe(u"inst-sel"_s));
    const QString otra = u"Otra "_s + _marca;
    // Asserted before the click, because without this row filaInstalacion would return null.
    ASSERT_TRUE(otrasListadas().contains(otra));
    UtilWidgets::clic(filaInstalacion(otra));
    avanzar(300ms);
    // Waits for the other installation's catalogue; until then the rows could still be those of
    // the first one.
    ASSERT_TRUE(catalogoDe(u"inst-otra"_s));
    usar(fila(u"ctrl-o"_s, 1));
    ASSERT_TRUE(terminada(ajeno));
    ASSERT_TRUE(ajeno->valor && ajeno->valor->origen);
    EXPECT_EQ(ajeno->valor->origen->cloud, u"inst-otra"_s);
    const ControlesAjenos apuntados = controlador()->diagrama()->controlesAjenos();
    ASSERT_EQ(apuntados.size(), 1);
    EXPECT_EQ(apuntados[0].first, u"ctrl-o"_s);
    // The note keeps the cloud identifier, the numeric id and the name of the installation, under
    // the uuid of the equipment.
    EXPECT_EQ(apuntados[0].second, ControlAjeno(u"inst-otra"_s, _otra, otra));
    // The count stays the same, so the user's next undo takes back an edit of their own and not
    // this note.
    EXPECT_EQ(controlador()->pasosDeshacer(), pasos);

    // El mismo equipo otra vez: el documento no cambia.
    const auto antes = controlador()->diagrama();
    auto otraVez = lanzar(fuentes->_elegirParametro());
    // Waits just for the selector, whichever installation it opens on; the next step points it at
    // the foreign one directly, without going through the list.
    ASSERT_TRUE(esperarA([this] { return vista(); }));
    vista()->estado()->_mirar(InstalacionConCloud{u"inst-otra"_s, _otra, otra});
    ASSERT_TRUE(catalogoDe(u"inst-otra"_s));
    usar(fila(u"ctrl-o"_s, 1));
    ASSERT_TRUE(terminada(otraVez));
    ASSERT_TRUE(otraVez->valor);
    EXPECT_EQ(controlador()->diagrama(), antes);
    EXPECT_EQ(controlador()->pasosDeshacer(), pasos);
}

// The same question asked by two users in turn over the same data, so the difference can only come
// from what their rows let them see.
TEST_F(FuentesPagina, LasOtrasInstalacionesSonLasQueDejanVerLasFilasDelUsuario)
{
    const QString otra = u"Otra "_s + _marca;
    const QString vistaOtro = u"Vista "_s + _marca;
    auto delAdministrador = lanzar(fuentes->_elegirParametro());
    ASSERT_TRUE(catalogoDe(u"inst-sel"_s));
    EXPECT_EQ(otrasListadas(), (QStringList{otra, vistaOtro}));

    // A client signed in as the second user; abrirSesion then swaps the session, and the next
    // selector asks with that identity.
    auto clienteOtro = RepositorioPrueba::clienteCon("otro" + _sufijo + "@velmora.test");
    abrirSesion(clienteOtro.get());
    auto delOtro = lanzar(fuentes->_elegirParametro());
    // The key is enough here: the test goes on to the list of installations and needs no
    // catalogue.
    ASSERT_TRUE(esperarA([this] { return vista() && vista()->estado()->_clave() == u"inst-sel"_s; }));
    EXPECT_EQ(otrasListadas(), QStringList{vistaOtro});
    // This client is a local variable and dies before TearDown runs, so what uses it has to be
    // closed here.
    fuentes.reset();
    sesion.reset();
}

// Tells apart two results that are easily confused: a list with nothing in it, which is an answer,
// and no list at all, which is a cancellation.
TEST_F(FuentesPagina, ElSelectorMultipleVacioDaUnaListaVaciaYCerrarloNada)
{
    auto vacia = lanzar(fuentes->_elegirFuentes());
    ASSERT_TRUE(catalogoDe(u"inst-sel"_s));
    // Sends the empty choice straight from the selector's state, as the point is how the answer
    // travels and not which button produces it.
    emit vista()->estado()->elegido({});
    ASSERT_TRUE(terminada(vacia));
    ASSERT_TRUE(vacia->valor);
    EXPECT_TRUE(vacia->valor->isEmpty());

    auto dos = lanzar(fuentes->_elegirFuentes());
    ASSERT_TRUE(catalogoDe(u"inst-sel"_s));
    // Marked in the opposite order to their names, so the result shows that the references come in
    // the order of marking, "ctrl-b" before "ctrl-a".
    vista()->estado()->_alternarMarca(fila(u"ctrl-b"_s, 2));
    vista()->estado()->_alternarMarca(fila(u"ctrl-a"_s, 1));
    vista()->estado()->_usar();
    ASSERT_TRUE(terminada(dos));
    ASSERT_TRUE(dos->valor);
    ASSERT_EQ(dos->valor->size(), 2);
    EXPECT_EQ((*dos->valor)[0], ReferenciaParametro::deParametro(u"ctrl-b"_s, 2));
    // The reference carries the names of the equipment and of the parameter, not just their
    // identifiers.
    EXPECT_EQ((*dos->valor)[1].equipo(), u"Cámara de frío"_s);
    EXPECT_EQ((*dos->valor)[1].nombre(), u"Temperatura cámara"_s);

    auto cerrada = lanzar(fuentes->_elegirFuentes());
    ASSERT_TRUE(esperarA([this] { return vista(); }));
    clicFuera();
    ASSERT_TRUE(terminada(cerrada));
    EXPECT_FALSE(cerrada->valor);
}

// Starts from empty actions, lets completar fill them in, and then opens both galleries to check
// that closing one gives no choice.
TEST_F(FuentesPagina, ElModelo3DSeEligeEnLaGaleriaYCerrarlaNoDaNada)
{
    // Nothing is set in it yet, so an action found below was put there by completar.
    AccionesPanelPropiedades acciones;
    fuentes->completar(acciones);
    ASSERT_TRUE(acciones.elegirModelo3D) << "con la galería, el panel puede pedir un modelo";
    ASSERT_TRUE(acciones.elegirVistaInicial3D);
    // Los demás diálogos del modelo también llegan al panel, y la galería de páginas HTML.
    EXPECT_TRUE(acciones.elegirEntradaRecorrido);
    EXPECT_TRUE(acciones.editarParadasRecorrido);
    EXPECT_TRUE(acciones.editarPuntosModelo3D);
    EXPECT_TRUE(acciones.elegirPieza3D);
    EXPECT_TRUE(acciones.editarVistas3D);
    EXPECT_TRUE(acciones.elegirHtml);
    auto cerrada = lanzar(fuentes->_elegirModelo3D());
    ASSERT_TRUE(esperarA([this] { return dialogo() && dialogo()->findChild<BibliotecaGaleria*>(); }))
        << "la galería de modelos no se abre";
    clicFuera();
    ASSERT_TRUE(terminada(cerrada));
    EXPECT_FALSE(cerrada->valor);
    ASSERT_TRUE(esperarA([this] { return !dialogo(); }));
    auto sinPagina = lanzar(fuentes->_elegirHtml(std::nullopt));
    ASSERT_TRUE(esperarA([this] { return dialogo() && dialogo()->findChild<BibliotecaGaleria*>(); }))
        << "la galería de páginas HTML no se abre";
    clicFuera();
    ASSERT_TRUE(terminada(sinPagina));
    EXPECT_FALSE(sinPagina->valor);
}

// With a client that cannot reach its server, the choices must end by themselves, with no dialog
// and without a single request to the cloud.
TEST_F(FuentesPagina, SinAccesoAlCloudNoSeAbreNadaYNoSeRespondeNada)
{
    // La sesión de la preparación ya pidió los equipos de su instalación: eso no cuenta.
    ASSERT_TRUE(esperarA([this] { return !nube.peticiones().empty(); }));
    // The loaded session goes before the requests are counted, so that it cannot add any while the
    // test runs.
    fuentes.reset();
    sesion.reset();
    UtilWidgets::procesar();
    ClienteBackend::Opciones opciones;
    // Bounds how long a request may take, so the test does not depend on the default limit.
    opciones.tiempoLimiteMs = 2000;
    ClienteBackend caido(u"http://127.0.0.1:1"_s, u"anon"_s, opciones);
    // Without loading: through this client the load could not succeed, and the helper requires a
    // controller after it.
    abrirSesion(&caido, false);
    // Forgets the requests made so far; the zero expected at the end counts from here.
    nube.olvidarPeticiones();
    // Launched without waiting for one another, which works because none of them should open a
    // dialog that blocks the next.
    auto parametro = lanzar(fuentes->_elegirParametro());
    auto varios = lanzar(fuentes->_elegirFuentes());
    auto equipo = lanzar(fuentes->_elegirEquipo());
    // The method returns no value, so it is wrapped to give one that lanzar can hold. The pointer
    // goes in as a parameter and not as a capture: the coroutine keeps a copy of its parameters,
    // while captures would be lost with the temporary lambda.
    auto biblioteca = lanzar([](FuentesEditor* f) -> QCoro::Task<bool> {
        co_await f->_abrirBibliotecaDiagnosticos();
        co_return true;
    }(fuentes.get()));
    ASSERT_TRUE(esperarA([&] {
        return parametro->terminada && varios->terminada && equipo->terminada && biblioteca->terminada;
    }));
    EXPECT_FALSE(parametro->valor);
    EXPECT_FALSE(varios->valor);
    EXPECT_FALSE(equipo->valor);
    EXPECT_FALSE(dialogo());
    EXPECT_EQ(nube.peticiones().size(), 0u);
    // The unreachable client is a local variable, so the session has to go before it does.
    fuentes.reset();
    sesion.reset();
}

// Changes the installation's row case by case and asks for its location each time through the same
// session.
TEST_F(FuentesPagina, LaUbicacionDeLaInstalacionSoloConCoordenadasYSinBaja)
{
    struct Caso
    {
        const char* columnas;
        bool hay;
    };
    // The second case differs from the first just in baja, and the third just in the missing
    // latitude, so each shows one reason on its own.
    for (const Caso& c : {Caso{"latitud = 43.5, longitud = -8, baja = false", true},
                          Caso{"latitud = 43.5, longitud = -8, baja = true", false},
                          Caso{"latitud = NULL, longitud = -8, baja = false", false}}) {
        // The three columns are written each time, so no case inherits anything from the one
        // before.
        BaseDatosPrueba::instancia().ejecutar(std::string("UPDATE public.instalaciones SET ") + c.columnas +
                                              " WHERE id = " + _instalacion);
        auto r =
            lanzar([](FuentesEditor* f)
                       -> QCoro::Task<std::optional<ResultadoBackend<std::optional<UbicacionInstalacion>>>> {
                co_return co_await f->_ubicacionInstalacion();
            }(fuentes.get()));
        ASSERT_TRUE(terminada(r));
        // Two levels are checked before the location itself: that the task gave a result and that
        // it is not an error. An installation without a location is a successful answer with
        // nothing inside.
        ASSERT_TRUE(r->valor && r->valor->ok()) << c.columnas;
        const std::optional<UbicacionInstalacion> u = r->valor->valor();
        ASSERT_EQ(u.has_value(), c.hay) << c.columnas;
        if (c.hay) {
            EXPECT_EQ(u->id, std::stoll(_instalacion));
            // Compared exactly: 43.5 and -8 are representable in binary without rounding.
            EXPECT_EQ(u->lat, 43.5);
            EXPECT_EQ(u->lng, -8.0);
            EXPECT_EQ(u->nombre.toStdString(), "Planta " + _sufijo);
        }
    }
}

TEST_F(FuentesPagina, ElEquipoSeEligeBajoElTituloDeLasAlarmas)
{
    auto todos = lanzar(fuentes->_elegirEquipo());
    ASSERT_TRUE(esperarA([this] { return marco(); }));
    EXPECT_EQ(marco()->opciones().titulo, u"¿Alarmas de qué equipo?"_s);
    pulsar(u"todosLosEquipos"_s);
    ASSERT_TRUE(terminada(todos));
    // "All the equipment" is a choice with an empty identifier, and so differs from closing the
    // dialog, which gives no value.
    EXPECT_EQ(todos->valor, (EquipoElegido{QString(), std::nullopt}));
}

// With no calculated values in the document there is just one possible origin, so the question is
// skipped and the parameter selector opens at once.
TEST_F(FuentesPagina, SinCalculadosElOrigenSeSaltaYCancelarNoDaNada)
{
    auto r = lanzar(fuentes->_elegirFuente());
    ASSERT_TRUE(esperarA([this] { return vista(); }));
    EXPECT_FALSE(enDialogo(u"origenCloud"_s));
    clicFuera();
    ASSERT_TRUE(terminada(r));
    EXPECT_FALSE(r->valor);

    auto elegido = lanzar(fuentes->_elegirFuente());
    ASSERT_TRUE(catalogoDe(u"inst-sel"_s));
    usar(fila(u"ctrl-a"_s, 2));
    ASSERT_TRUE(terminada(elegido));
    ASSERT_TRUE(elegido->valor);
    // The key identifies the reference; the names are checked apart, as they come from the
    // catalogue and are what the user sees.
    EXPECT_EQ(elegido->valor->clave(), ReferenciaParametro::deParametro(u"ctrl-a"_s, 2).clave());
    EXPECT_EQ(elegido->valor->nombre(), u"Consigna"_s);
    EXPECT_EQ(elegido->valor->equipo(), u"Cámara de frío"_s);
}

// With calculated values the choice has two stages, the origin and then the parameter. It is left
// at the first, completed with a calculated one and left at the second.
TEST_F(FuentesPagina, ConCalculadosSePreguntaElOrigenYCadaPasoSePuedeCancelar)
{
    controlador()->aplicar(Edicion::guardarCalculado(
        controlador()->estado(), ParametroCalculado(u"c1"_s, u"Salto térmico"_s, u"a - b"_s, {})));
    // Reads the state again, so the second value is built on the document that already holds the
    // first.
    controlador()->aplicar(Edicion::guardarCalculado(controlador()->estado(),
                                                     ParametroCalculado(u"c2"_s, u"COP"_s, u"q / w"_s, {})));

    // Cancelar la pregunta del origen.
    auto cancelado = lanzar(fuentes->_elegirFuente());
    ASSERT_TRUE(esperarA([this] { return enDialogo(u"origenCloud"_s); }));
    pulsar(u"cancelarOrigen"_s);
    ASSERT_TRUE(terminada(cancelado));
    EXPECT_FALSE(cancelado->valor);

    // Un calculado: su referencia, sin equipo.
    auto calculado = lanzar(fuentes->_elegirFuente());
    // The button is found by the identifier of the calculated value, "c2", and not by its visible
    // name, "COP".
    ASSERT_TRUE(esperarA([this] { return enDialogo(u"origen_c2"_s); }));
    pulsar(u"origen_c2"_s);
    ASSERT_TRUE(terminada(calculado));
    ASSERT_TRUE(calculado->valor);
    EXPECT_TRUE(calculado->valor->esCalculado());
    EXPECT_EQ(calculado->valor->calculadoId(), std::optional<QString>(u"c2"_s));
    EXPECT_EQ(calculado->valor->nombre(), u"COP"_s);
    // A calculated value has no equipment behind it: the equipment fields stay empty and the
    // parameter id is 0. Its own identifier tells it apart.
    EXPECT_TRUE(calculado->valor->controlUuid().isEmpty());
    EXPECT_TRUE(calculado->valor->equipo().isEmpty());
    EXPECT_EQ(calculado->valor->parametroId(), 0);

    // "Parámetro de un equipo" y cancelar el selector.
    auto sinParametro = lanzar(fuentes->_elegirFuente());
    ASSERT_TRUE(esperarA([this] { return enDialogo(u"origenCloud"_s); }));
    pulsar(u"origenCloud"_s);
    ASSERT_TRUE(esperarA([this] { return vista(); }));
    clicFuera();
    ASSERT_TRUE(terminada(sinParametro));
    EXPECT_FALSE(sinParametro->valor);
    // Cancelling at the second stage ends the whole choice; it does not go back to the question of
    // the origin.
    EXPECT_FALSE(dialogo());
}

TEST_F(FuentesPagina, ElDialogoDeCalculadosLosEnsenaEnOrdenYDespuesNuevoCalculo)
{
    // Neither the identifiers (z, a, m) nor the names are in alphabetical order, so a dialog that
    // sorted its entries would fail the comparison.
    const QList<ParametroCalculado> calculados{ParametroCalculado(u"z"_s, u"Zeta"_s, u"a + 1"_s, {}),
                                               ParametroCalculado(u"a"_s, u"Alfa"_s, u"b * 2"_s, {}),
                                               ParametroCalculado(u"m"_s, u"Media"_s, u"(a + b) / 2"_s, {})};
    auto nuevo = lanzar(elegirCalculado(pagina, calculados));
    ASSERT_TRUE(esperarA([this] { return marco(); }));
    EXPECT_EQ(marco()->opciones().titulo, u"Valor calculado"_s);
    EXPECT_EQ(marco()->opciones().subtitulo, std::optional<QString>(u"Elige uno o crea otro"_s));
    // Las entradas de arriba abajo, y "Nuevo cálculo" la última.
    QList<std::pair<int, QString>> orden;
    // Pairs each entry with its height inside the dialog, because findChildren follows the object
    // tree and not the screen. Sorting by the first member then gives the order seen from top to
    // bottom.
    for (auto* t : dialogo()->findChildren<TarjetaOrigenValor*>())
        orden.append({t->mapTo(dialogo(), QPoint()).y(), t->titulo()});
    std::sort(orden.begin(), orden.end());
    QStringList titulos;
    for (const auto& [y, t] : orden)
        titulos << t;
    EXPECT_EQ(titulos, (QStringList{u"Zeta"_s, u"Alfa"_s, u"Media"_s}));
    // After sorting, the last pair holds the greatest height, so being below it means being below
    // all the entries.
    EXPECT_GT(enDialogo(u"nuevoCalculo"_s)->mapTo(dialogo(), QPoint()).y(), orden.last().first);
    pulsar(u"nuevoCalculo"_s);
    ASSERT_TRUE(terminada(nuevo));
    ASSERT_TRUE(nuevo->valor);
    // The answer is one of two types: a request for a new calculation or the calculated value
    // picked. Cancelling gives neither.
    EXPECT_TRUE(std::holds_alternative<NuevoCalculo>(*nuevo->valor));

    auto alfa = lanzar(elegirCalculado(pagina, calculados));
    ASSERT_TRUE(esperarA([this] { return enDialogo(u"calculado_a"_s); }));
    pulsar(u"calculado_a"_s);
    ASSERT_TRUE(terminada(alfa));
    ASSERT_TRUE(alfa->valor && std::holds_alternative<ParametroCalculado>(*alfa->valor));
    // The whole value comes back, found by its identifier even though it is not the first in the
    // list.
    EXPECT_EQ(std::get<ParametroCalculado>(*alfa->valor).id(), u"a"_s);

    auto cancelado = lanzar(elegirCalculado(pagina, calculados));
    ASSERT_TRUE(esperarA([this] { return enDialogo(u"cancelarCalculado"_s); }));
    pulsar(u"cancelarCalculado"_s);
    ASSERT_TRUE(terminada(cancelado));
    EXPECT_FALSE(cancelado->valor);
}

} // namespace FuentesEditorTest
