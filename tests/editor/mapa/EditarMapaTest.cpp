// "Mapa y pines": la escala y el zoom de ida y vuelta, el recorte a una escala pequeña, el encuadre de
// todos los pines, la búsqueda de instalaciones y el icono nuevo sin widgets; y el diálogo de verdad sobre
// el servidor de teselas del devstack y el backend de pruebas: clics que ponen pines numerados, quitar
// renumerando sin renombrar, arrastrar bajo el punto agarrado, instalaciones a zoom bajo y alto, la que ya
// está en el mapa, una lectura fallida, el icono y el menú de su estado, y cancelar tras cambios.

#include "ApoyoEdicion.h"
#include "BaseDatosPrueba.h"
#include "Esperar.h"
#include "RelojFalso.h"
#include "RepositorioPrueba.h"
#include "ServidorBackendPrueba.h"
#include "TeselasPrueba.h"
#include "UtilWidgets.h"

#include "Diagrama/Documento/ColoresPinMapa.h"
#include "Diagrama/Mapa/CapaTeselasMapa.h"
#include "Editor/Iconos/SelectorIconos.h"
#include "Editor/Mapa/EditarMapa.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/MarcoDialogoEditor.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Mapa/VistaMapa.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Ruta.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace EditarMapaTest {

// Un mapa de `ancho` × `alto` con relleno de caja `relleno`, centrado en (lat, lng) con `zoom` y `pines`
// (objetos JSON separados por comas).
std::shared_ptr<const ElementoMapa> mapa(double ancho, double alto, double relleno, double lat, double lng,
                                         double zoom, const std::string& pines = {})
{
    using namespace ApoyoEdicion;
    // std::to_string writes six decimals, so values such as 41.39 or 13.25 come back from the
    // parser as the same double; a coordinate with more decimals would be rounded here and break
    // the exact comparisons of the tests.
    const std::string e = R"({"id":"m1","tipo":"mapa",)" + marco(0, 0, ancho, alto) +
                          R"(,"caja":{"padding":)" + std::to_string(relleno) + R"(},"lat":)" +
                          std::to_string(lat) + R"(,"lng":)" + std::to_string(lng) + R"(,"zoom":)" +
                          std::to_string(zoom) + R"(,"pines":[)" + pines + "]}";
    // The element goes through the real document reader, so defaults and ranges are those of a
    // saved diagram. The shared pointer keeps the element alive once the local diagram is gone;
    // the cast gives null if the first element is not a map, and callers dereference it without
    // checking.
    const Diagrama d = leer(documento(pantalla("p1", "Sala", e)));
    return std::dynamic_pointer_cast<const ElementoMapa>(d.pantallas().first().elementos().first());
}

// `resto` is pasted right after the label's closing quote, so it has to start with its own comma,
// as in `,"color":...`. The id and the label are not escaped and must not contain quotes.
std::string pin(const std::string& id, double lat, double lng, const std::string& etiqueta,
                const std::string& resto = {})
{
    return R"({"id":")" + id + R"(","lat":)" + std::to_string(lat) + R"(,"lng":)" + std::to_string(lng) +
           R"(,"etiqueta":")" + etiqueta + "\"" + resto + "}";
}

// The id doubles as the label, which is enough for the framing tests, where just the position
// counts.
PinMapa pinEn(const QString& id, double lat, double lng)
{
    return PinMapa(id, lat, lng, id);
}

} // namespace EditarMapaTest

using namespace EditarMapaTest;

// --- Sin widgets ---

TEST(EscalaMapa, AbrirYAplicarSinTocarDevuelveElEncuadreGuardado)
{
    // The padding is taken from both sides: 900 − 2·10 = 880 of inner width.
    const auto m = mapa(900, 450, 10, 41.39, 2.17, 13.25);
    EXPECT_DOUBLE_EQ(EditarMapa::_anchoLienzo(*m), 880);
    // The scale is the width of the dialog's map area over the inner width of the element: 780 /
    // 880 ≈ 0.886.
    const double s = EditarMapa::escala(780, *m);
    EXPECT_DOUBLE_EQ(s, 780.0 / 880.0);
    // One zoom level doubles the size of the world, so drawing at scale s needs log2(s) more zoom
    // to show the same area. Here log2(0.886) ≈ −0.174, and 13.25 becomes about 13.076.
    const double z = EditarMapa::zoomInicial(*m, s);
    EXPECT_NEAR(z, 13.25 + std::log2(780.0 / 880.0), 1e-12);
    // Applying undoes that sum by subtracting log2(s). If opening and applying did not cancel out,
    // each visit to the dialog would shift the saved zoom a little.
    const ResultadoMapa r = EditarMapa::_aplicar({m->lat(), m->lng()}, z, s, m->pines());
    EXPECT_NEAR(r.zoom, 13.25, 1e-9);
    EXPECT_DOUBLE_EQ(r.lat, 41.39);
    EXPECT_DOUBLE_EQ(r.lng, 2.17);
}

TEST(EscalaMapa, ElZoomDevueltoSeRecortaEntreCeroYVeinte)
{
    // 18 − log2(0.125) = 18 + 3 = 21, which is cut to 20. On the next line, 2 − log2(8) = −1,
    // which is raised to 0.
    EXPECT_DOUBLE_EQ(EditarMapa::_aplicar({}, 18, 0.125, {}).zoom, 20);
    EXPECT_DOUBLE_EQ(EditarMapa::_aplicar({}, 2, 8, {}).zoom, 0);
    // Un marco más estrecho que su relleno cuenta como de ancho 1.
    EXPECT_DOUBLE_EQ(EditarMapa::_anchoLienzo(*mapa(10, 10, 8, 0, 0, 3)), 1);
}

TEST(EncuadrarTodos, UnPinAZoom14YDosCercanosSinPasarDe15)
{
    // With no pins there is nothing to frame, and the result is empty instead of a made-up centre.
    EXPECT_FALSE(EditarMapa::_encuadrarTodos({}, QSizeF(780, 400)).has_value());
    // A single pin has no extent from which to work out a zoom, so it gets a fixed one and its
    // exact position as the centre.
    const auto uno = EditarMapa::_encuadrarTodos({pinEn(u"a"_s, 40.4, -3.7)}, QSizeF(780, 400));
    ASSERT_TRUE(uno.has_value());
    EXPECT_DOUBLE_EQ(uno->zoom, 14);
    EXPECT_DOUBLE_EQ(uno->centro.latitud, 40.4);
    EXPECT_DOUBLE_EQ(uno->centro.longitud, -3.7);
    // Cien metros de norte a sur: cabrían a un zoom mucho mayor.
    const auto dos = EditarMapa::_encuadrarTodos({pinEn(u"a"_s, 40.4, -3.7), pinEn(u"b"_s, 40.4009, -3.7)},
                                                 QSizeF(780, 400));
    ASSERT_TRUE(dos.has_value());
    // The fit is capped, otherwise two neighbouring pins would be shown at an extreme zoom.
    EXPECT_DOUBLE_EQ(dos->zoom, 15);
    // The midpoint is (40.4 + 40.4009) / 2 = 40.40045. The tolerance leaves room for a midpoint
    // taken in projected coordinates, where latitude is not linear.
    EXPECT_NEAR(dos->centro.latitud, 40.40045, 1e-5);
    // Lejos (Madrid y Barcelona), el zoom es el que los deja a los dos dentro con 60 de margen.
    const auto lejos = EditarMapa::_encuadrarTodos({pinEn(u"a"_s, 40.4, -3.7), pinEn(u"b"_s, 41.39, 2.17)},
                                                   QSizeF(780, 400));
    ASSERT_TRUE(lejos.has_value());
    // Both pins are projected at the returned zoom, so their distance is in pixels and can be
    // compared with the usable area: 780 − 2·60 = 660 wide and 400 − 2·60 = 280 high.
    const QPointF a = Mercator::proyectar({40.4, -3.7}, lejos->zoom);
    const QPointF b = Mercator::proyectar({41.39, 2.17}, lejos->zoom);
    // The larger of the two ratios being 1 means the tighter axis fills its space exactly and the
    // other one fits too. For these cities it is the width that decides.
    EXPECT_NEAR(std::max(std::abs(b.x() - a.x()) / 660, std::abs(b.y() - a.y()) / 280), 1, 1e-9);
}

TEST(BuscarInstalacion, MayusculasYEspacioFinalCasanConCualquierCaja)
{
    // Id 1 has the word at the end, 3 has it inside a longer word in capitals and 4 is the bare
    // word in lower case; 2 must drop out. If the trailing space of the query counted, none of
    // them would match.
    const QList<UbicacionInstalacion> todas = {{1, 40, -3, u"Cámara Norte"_s},
                                               {2, 40, -3, u"Bodega"_s},
                                               {3, 40, -3, u"NORTEÑA"_s},
                                               {4, 40, -3, u"norte"_s}};
    QList<qint64> ids;
    for (const auto& i : EditarMapa::instalacionesBuscadas(todas, u"NORTE "_s))
        ids.append(i.id);
    EXPECT_EQ(ids, (QList<qint64>{1, 3, 4}));
    // A query made of spaces is the same as no query, so the whole list comes back.
    EXPECT_EQ(EditarMapa::instalacionesBuscadas(todas, u"  "_s).size(), 4);
}

// Las filas de instalaciones con ubicación: de baja, sin coordenada o con un id que no es un entero de 64
// bits (1e300 no se convierte) no son ubicaciones; y el pin de una queda en el rango que guarda el documento,
// así que no se mueve al volver a abrirlo.
TEST(UbicacionInstalacion, LasFilasSeLeenYElPinQuedaEnElRangoDelDocumento)
{
    using json = nlohmann::ordered_json;
    // A raw row as the backend would send it and the id expected from it; an empty id means the
    // row must be rejected.
    struct Caso
    {
        json fila;
        std::optional<qint64> id;
    };
    // 4500.0 is a floating-point number with a whole value and is accepted. 18446744073709551615
    // is 2^64 − 1, an integer that fits in the unsigned type but not in qint64. Converting a
    // double such as 1e300 to qint64 is undefined in C++, so the range has to be checked before
    // the cast.
    const Caso filas[] = {
        {{{"id", 7}, {"nombre", "Nave"}, {"latitud", 40.4}, {"longitud", -3.7}}, 7},
        {{{"id", 4500.0}, {"latitud", 1}, {"longitud", 2}}, 4500},
        {{{"id", 1e300}, {"latitud", 1}, {"longitud", 2}}, std::nullopt},
        {{{"id", -1e300}, {"latitud", 1}, {"longitud", 2}}, std::nullopt},
        {{{"id", 18446744073709551615u}, {"latitud", 1}, {"longitud", 2}}, std::nullopt},
        {{{"id", 8}, {"latitud", 1}, {"longitud", 2}, {"baja", true}}, std::nullopt},
        {{{"id", 9}, {"latitud", 1}}, std::nullopt},
    };
    for (const auto& caso : filas) {
        const auto u = DiagramaRepositorio::_ubicacion(caso.fila);
        // Stopping here on a mismatch is what allows the comparison below to dereference the
        // expected id: past this point both are set or both are empty.
        ASSERT_EQ(u.has_value(), caso.id.has_value()) << caso.fila.dump();
        if (u)
            EXPECT_EQ(u->id, *caso.id) << caso.fila.dump();
    }

    struct Posicion
    {
        double lat, lng, latPin, lngPin;
    };
    // Latitude is clamped to ±85 and longitude to ±180. A longitude of 500 ends at 180 and is not
    // wrapped round to 140, while 179.99 is inside the range and stays as it is.
    const Posicion posiciones[] = {{40.4, -3.7, 40.4, -3.7},
                                   {89.9, 179.99, 85, 179.99},
                                   {-120, 500, -85, 180},
                                   {1e300, -1e300, 85, -180}};
    for (const auto& p : posiciones) {
        // The comparisons that follow are exact because a clamp returns either the input untouched
        // or the limit itself, with no arithmetic in between.
        const PinMapa pin = EditarMapa::pinDeInstalacion({5, p.lat, p.lng, u"Sala"_s});
        EXPECT_EQ(pin.lat(), p.latPin) << p.lat;
        EXPECT_EQ(pin.lng(), p.lngPin) << p.lng;
        EXPECT_EQ(pin.instalacionId(), 5);
        EXPECT_EQ(pin.etiqueta(), u"Sala"_s);
    }
}

TEST(IconoPin, ElNuevoGuardaLaFuenteDelAnteriorYElRecuentoLlevaLaInstalacion)
{
    const PinMapa conInstalacion(u"p"_s, 40, -3, u"Sala"_s, std::nullopt, coloresPinMapa[2], 77);
    // The alarm reference takes its installation from the pin, here 77. A pin without one still
    // gives a reference, but with no installation id, as checked below.
    const ReferenciaParametro alarmas = EditarMapa::referenciaAlarmas(conInstalacion);
    EXPECT_TRUE(alarmas.alarmas());
    EXPECT_EQ(alarmas.nombre(), u"Alarmas"_s);
    EXPECT_EQ(alarmas.instalacionId(), 77);
    EXPECT_FALSE(EditarMapa::referenciaAlarmas(PinMapa(u"q"_s, 0, 0)).instalacionId().has_value());

    // The previous icon carries both a source and the `fijo` mark, so the checks can tell what is
    // inherited from what is reset.
    const IconoAsignado antes = IconoAsignado(u"bomba"_s).copyWith({.fijo = true, .fuente = alarmas});
    // Just the source passes from the old icon to the new one; `fijo` and the rules return to
    // their defaults. With no previous icon there is no source to pass on.
    const IconoAsignado nuevo = EditarMapa::iconoNuevo(u"valvula"_s, antes);
    EXPECT_EQ(nuevo.icono(), u"valvula"_s);
    EXPECT_FALSE(nuevo.fijo());
    EXPECT_TRUE(nuevo.reglas().isEmpty());
    ASSERT_TRUE(nuevo.fuente().has_value());
    EXPECT_TRUE(nuevo.fuente()->alarmas());
    EXPECT_FALSE(EditarMapa::iconoNuevo(u"valvula"_s, std::nullopt).fuente().has_value());
    EXPECT_EQ(EditarMapa::textoEstado(std::nullopt), u"Estado según…"_s);
    EXPECT_EQ(EditarMapa::textoEstado(alarmas), u"Estado: alarmas activas"_s);
    // A parameter shows its own name when it has one, and a generic word when the reference was
    // made without a name.
    EXPECT_EQ(EditarMapa::textoEstado(ReferenciaParametro::deParametro(u"c"_s, 3, u"Impulsión"_s)),
              u"Estado: Impulsión"_s);
    EXPECT_EQ(EditarMapa::textoEstado(ReferenciaParametro::deParametro(u"c"_s, 3)), u"Estado: parámetro"_s);
}

// --- El diálogo ---

namespace EditarMapaTest {

// The outcome of the dialog, shared between the coroutine and the test. `terminada` is needed
// because an empty `valor` alone could mean either that the dialog is still open or that it was
// cancelled.
struct RespuestaMapa
{
    bool terminada = false;
    std::optional<ResultadoMapa> valor;
};

// The parameters are taken by value because a coroutine copies them into its frame, where they
// outlive the suspension; references to the caller's temporaries would not. `contexto` is a plain
// pointer and has to stay alive until the dialog closes.
QCoro::Task<> abrir(QWidget* contexto, LeerUbicaciones leer, ElegirFuenteMapa elegir,
                    std::shared_ptr<const ElementoMapa> m, std::shared_ptr<RespuestaMapa> r)
{
    r->valor = co_await editarMapa(contexto, std::move(leer), std::move(elegir), std::move(m));
    // Set after the result is stored, so a test that sees it can read `valor`.
    r->terminada = true;
}

// Un evento del puntero en el punto `global` de la pantalla (el widget puede haberse movido debajo).
void enviar(QWidget* w, QEvent::Type tipo, QPointF global, Qt::MouseButtons botones)
{
    // Follows Qt's convention: a move has no button of its own, and `botones` is the state after
    // the event, so a press passes the left button and a release passes none. The local position
    // is worked out at the moment of sending.
    QMouseEvent e(tipo, w->mapFromGlobal(global), global,
                  tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, botones, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

} // namespace EditarMapaTest

// Opens the real dialog over a page of a navigator. Time moves through the fake clock, tiles come
// from the local server, and the dialog's coroutine leaves its result in `respuesta`. Tests call
// abrirCon, act on the widgets, and call terminar before reading what closing produced.
class DialogoMapaTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The tile template is shared by the whole process, so it must be in place before a dialog
        // creates its map, and TearDown clears it.
        fijarPlantillaTeselasMapa(teselas.plantilla());
        navegador.empujar(pagina);
        UtilWidgets::mostrar(&navegador, QSize(1400, 900));
        // Typing and focus depend on the window being the active one.
        QApplication::setActiveWindow(&navegador);
    }
    void TearDown() override
    {
        // A failed ASSERT leaves the test with its dialogs still open. They are popped one at a
        // time, with time for each to close, so that the coroutine can finish before the fixture
        // is destroyed.
        while (navegador.rutaSuperior() && navegador.rutaSuperior()->esModal()) {
            navegador.sacar();
            pasar(320ms);
        }
        terminar();
        // Cleared so that later tests do not inherit the template of a tile server that is about
        // to disappear.
        fijarPlantillaTeselasMapa({});
    }
    void pasar(std::chrono::milliseconds ms)
    {
        // Time advances in steps of at most 16 ms, so timers and animations get intermediate ticks
        // instead of one jump. 320 ms takes 20 steps; 50 ms would be 16, 16, 16 and 2.
        for (; ms > 0ms; ms -= std::min(ms, 16ms))
            reloj.saltar(std::min(ms, 16ms));
    }
    void terminar()
    {
        pasar(320ms);
        UtilWidgets::procesar();
        // Processing events does not by itself run pending deleteLater calls here, so they are
        // forced. Without this, findChild could still return a dialog that has already closed. The
        // order matters: time first, then events, then deletions.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    DialogoMapa* abrirCon(std::shared_ptr<const ElementoMapa> m, LeerUbicaciones leer = {})
    {
        respuesta = std::make_shared<RespuestaMapa>();
        // QCoro tasks start at once, so the call already runs up to its first suspension. The task
        // is kept in the fixture, and each call replaces the previous task and response.
        tarea =
            std::make_unique<QCoro::Task<>>(abrir(pagina, std::move(leer), elegirDeLista(), m, respuesta));
        pasar(320ms);
        UtilWidgets::procesar();
        // Null if the dialog did not open, so each test checks it before going on.
        return navegador.findChild<DialogoMapa*>();
    }
    ElegirFuenteMapa elegirDeLista()
    {
        // Stands in for the editor's source picker. Each call takes the next entry of `fuentes`,
        // and with none left it answers empty, like a picker closed without choosing. The body
        // never suspends, so the captured `this` is read while the closure is still alive.
        return [this]() -> QCoro::Task<std::optional<ReferenciaParametro>> {
            std::optional<ReferenciaParametro> r;
            if (!fuentes.isEmpty())
                r = fuentes.takeFirst();
            co_return r;
        };
    }
    // La lectura de las instalaciones del backend de pruebas con una sesión de verdad.
    LeerUbicaciones leerDelBackend()
    {
        // The session is created on first use and reused within the same test. The counter and the
        // process id keep the account name distinct between tests and between runs that share the
        // backend.
        if (!cliente) {
            static int n = 0;
            const std::string correo = "mapa" + std::to_string(++n) + "x" +
                                       std::to_string(QCoreApplication::applicationPid()) + "@velmora.test";
            ServidorBackendPrueba::instancia().crearUsuario(correo, "Secreto-1", "admin", "Mapa");
            cliente = RepositorioPrueba::clienteCon(correo);
        }
        // The reader does not own the client. `cliente` is destroyed before `navegador`, so a
        // dialog could outlive it holding this function; the QPointer then becomes null instead of
        // dangling.
        QPointer<ClienteBackend> c(cliente.get());
        return [c] { return EditarMapa::leerUbicaciones(c); };
    }
    // Una instalación con ubicación; devuelve su id.
    qint64 instalacion(const std::string& nombre, double lat, double lng)
    {
        // The name is pasted into the SQL literal, so it must not contain an apostrophe. The rows
        // are not deleted here, which is why callers add the process id to the names.
        return std::stoll(RepositorioPrueba::sql(
            "INSERT INTO public.instalaciones (nombre, latitud, longitud) "
            "VALUES ('" +
            nombre + "', " + std::to_string(lat) + ", " + std::to_string(lng) + ") RETURNING id"));
    }
    // El selector de instalaciones ya abierto y leído.
    ListaInstalaciones* abrirInstalaciones(DialogoMapa* d)
    {
        UtilWidgets::clic(d->botonInstalacion());
        pasar(320ms);
        ListaInstalaciones* lista = nullptr;
        // The reply comes from a real server and the fake clock cannot hurry it, so this waits on
        // a condition. EXPECT is used because ASSERT cannot return from a function that gives back
        // a value.
        EXPECT_TRUE(esperarQue([&] {
            lista = navegador.findChild<ListaInstalaciones*>();
            return lista && !lista->cargando();
        }));
        // More than one list would mean that an earlier selector is still alive, and the search
        // above might have returned the stale one.
        EXPECT_EQ(navegador.findChildren<ListaInstalaciones*>().size(), 1);
        return lista;
    }
    QWidget* filaDe(ListaInstalaciones* lista, const QString& nombre)
    {
        // Compares the whole text, so a name that is just a prefix does not match. Tests also rely
        // on the null result to prove that a row was filtered out.
        for (QWidget* f : lista->filas())
            if (static_cast<QAbstractButton*>(f)->text() == nombre)
                return f;
        return nullptr;
    }
    static QStringList etiquetas(const QList<PinMapa>& pines)
    {
        QStringList r;
        for (const PinMapa& p : pines)
            r << p.etiqueta();
        return r;
    }
    QPoint puntoLibre(DialogoMapa* d, double fx, double fy)
    {
        // Fractions of the map's current size, in its own coordinates, so tests do not depend on
        // the pixels the dialog gives it. The caller picks fractions that fall away from the pins.
        return QPoint(int(d->mapa()->width() * fx), int(d->mapa()->height() * fy));
    }

    // Members are destroyed in reverse order, so the clock and the tile server outlive the
    // navigator and the dialogs hanging from it.
    RelojFalso reloj;
    TeselasPrueba teselas;
    Navegador navegador;
    QWidget* pagina = new QWidget;
    std::unique_ptr<ClienteBackend> cliente;
    QList<ReferenciaParametro> fuentes;
    std::shared_ptr<RespuestaMapa> respuesta;
    std::unique_ptr<QCoro::Task<>> tarea;
};

TEST_F(DialogoMapaTest, AbreALaEscalaDelAreaPideTeselasYAplicarSinTocarDevuelveLoGuardado)
{
    const auto m = mapa(900, 450, 10, 41.39, 2.17, 13.25,
                        pin("a", 41.39, 2.17, "Centro") + "," + pin("b", 41.4, 2.18, "Norte"));
    DialogoMapa* d = abrirCon(m);
    ASSERT_NE(d, nullptr);
    EXPECT_TRUE(d->mapaListo());
    // El área guarda las proporciones del elemento (2:1) y la escala es su ancho entre el interior.
    EXPECT_NEAR(double(d->mapa()->width()) / d->mapa()->height(), 2.0, 0.02);
    // The tolerance is for whole pixels: width and height are integers, so the 2:1 ratio is seldom
    // exact.
    EXPECT_NEAR(d->escala(), d->mapa()->width() / 880.0, 1e-9);
    EXPECT_NEAR(d->mapa()->zoom(), 13.25 + std::log2(d->escala()), 1e-9);
    EXPECT_TRUE(esperarQue([&] { return d->mapa()->teselasCargadas() > 0; }));
    EXPECT_FALSE(teselas.peticiones().isEmpty());
    EXPECT_EQ(d->tarjetas().size(), 2);
    UtilWidgets::clic(navegador.findChild<BotonDialogoPrincipal*>(u"aplicarMapa"_s));
    terminar();
    ASSERT_TRUE(respuesta->terminada);
    ASSERT_TRUE(respuesta->valor.has_value());
    EXPECT_NEAR(respuesta->valor->zoom, 13.25, 1e-9);
    EXPECT_NEAR(respuesta->valor->lat, 41.39, 1e-9);
    EXPECT_NEAR(respuesta->valor->lng, 2.17, 1e-9);
    EXPECT_EQ(etiquetas(respuesta->valor->pines), (QStringList{u"Centro"_s, u"Norte"_s}));
}

TEST_F(DialogoMapaTest, UnClicPoneUnPinNumeradoYQuitarRenumeraSinRenombrar)
{
    DialogoMapa* d = abrirCon(mapa(900, 450, 10, 41.39, 2.17, 12,
                                   pin("a", 41.39, 2.17, "Centro") + "," + pin("b", 41.4, 2.18, "Norte")));
    ASSERT_NE(d, nullptr);
    const QPoint punto = puntoLibre(d, 0.2, 0.8);
    // Worked out before the click, while the map still has the framing under which the point will
    // be read.
    const PosicionGeo esperada = d->mapa()->aPosicion(punto);
    UtilWidgets::clic(d->mapa(), punto);
    ASSERT_EQ(d->pines().size(), 3);
    const PinMapa& nuevo = d->pines().last();
    // The number comes from the count after adding: two pins existed, so this is the third.
    EXPECT_EQ(nuevo.etiqueta(), u"Punto 3"_s);
    EXPECT_EQ(nuevo.color(), coloresPinMapa[0]);
    EXPECT_FALSE(nuevo.icono().has_value());
    EXPECT_FALSE(nuevo.instalacionId().has_value());
    EXPECT_NEAR(nuevo.lat(), esperada.latitud, 1e-9);
    EXPECT_NEAR(nuevo.lng(), esperada.longitud, 1e-9);
    EXPECT_EQ(d->seleccionado(), nuevo.id());
    ASSERT_EQ(d->tarjetas().size(), 3);
    EXPECT_TRUE(d->tarjetas()[2]->seleccionada());
    EXPECT_EQ(d->tarjetas()[2]->nombre()->text(), u"Punto 3"_s);

    UtilWidgets::clic(d->tarjetas()[0]->quitar());
    UtilWidgets::procesar();
    ASSERT_EQ(d->tarjetas().size(), 2);
    // The card number is its position in the list and closes the gap, but the label is the user's
    // data and keeps its text. That is why card 2 is still called "Punto 3".
    EXPECT_EQ(d->tarjetas()[0]->numero(), 1);
    EXPECT_EQ(d->tarjetas()[1]->numero(), 2);
    EXPECT_EQ(d->tarjetas()[0]->nombre()->text(), u"Norte"_s);
    EXPECT_EQ(d->tarjetas()[1]->nombre()->text(), u"Punto 3"_s);
    EXPECT_EQ(etiquetas(d->pines()), (QStringList{u"Norte"_s, u"Punto 3"_s}));
    // Tocar una tarjeta (o su nombre) elige su pin y lleva el mapa a él con el mismo zoom.
    const double zoom = d->mapa()->zoom();
    // The corner is used to hit the card itself and not one of the controls inside it.
    UtilWidgets::clic(d->tarjetas()[0],
                      QPoint(d->tarjetas()[0]->width() - 4, d->tarjetas()[0]->height() - 4));
    EXPECT_EQ(d->seleccionado(), d->pines()[0].id());
    EXPECT_NEAR(d->mapa()->centro().latitud, 41.4, 1e-9);
    EXPECT_NEAR(d->mapa()->centro().longitud, 2.18, 1e-9);
    EXPECT_DOUBLE_EQ(d->mapa()->zoom(), zoom);
    UtilWidgets::clic(d->tarjetas()[1]->nombre());
    EXPECT_EQ(d->seleccionado(), d->pines()[1].id());
    EXPECT_NEAR(d->mapa()->centro().latitud, esperada.latitud, 1e-9);
    // Quitar el elegido deja sin elegir.
    UtilWidgets::clic(d->tarjetas()[1]->quitar());
    EXPECT_FALSE(d->seleccionado().has_value());
}

TEST_F(DialogoMapaTest, ArrastrarUnPinLoDejaBajoElPuntoAgarradoYTocarloNoMueveElMapa)
{
    DialogoMapa* d = abrirCon(mapa(900, 450, 10, 41.39, 2.17, 12, pin("a", 41.39, 2.17, "Centro")));
    ASSERT_NE(d, nullptr);
    QWidget* m = d->marcador(u"a"_s);
    ASSERT_NE(m, nullptr);
    const QPointF punta = d->mapa()->aPantalla({41.39, 2.17});
    // Agarrado por la cabeza, algo a la izquierda y por encima de la punta.
    const QPointF agarre =
        m->mapToGlobal(QPointF(m->width() / 2.0 - 4, m->height() / 2.0 - d->escala() * 56 * 0.7));
    // Kept to prove that neither the tap nor the drag pans the map, unlike touching a card, which
    // centres it on its pin.
    const PosicionGeo centro = d->mapa()->centro();
    enviar(m, QEvent::MouseButtonPress, agarre, Qt::LeftButton);
    enviar(m, QEvent::MouseButtonRelease, agarre, Qt::NoButton);
    EXPECT_EQ(d->seleccionado(), u"a"_s);
    EXPECT_EQ(d->mapa()->centro(), centro);
    // Un clic en su nombre, bajo la punta, también lo elige y no pone otro pin; uno a un lado del
    // marcador llega al mapa.
    d->_seleccionar(u"nadie"_s);
    // The selection was first set to an id that no pin has, so finding "a" selected afterwards can
    // be due to nothing but this click.
    UtilWidgets::clic(m, QPoint(m->width() / 2, m->height() / 2 + int(d->escala() * 56 * 0.3)));
    EXPECT_EQ(d->seleccionado(), u"a"_s);
    EXPECT_EQ(d->pines().size(), 1);
    UtilWidgets::clic(m, QPoint(6, m->height() - 4));
    EXPECT_EQ(d->pines().size(), 2);
    // Removes the pin that the stray click has just added, so the drag starts from a single one;
    // the marker is then looked up again.
    d->_quitarPin(d->pines().last().id());
    m = d->marcador(u"a"_s);

    const QPointF desplazamiento(83, -41);
    enviar(m, QEvent::MouseButtonPress, agarre, Qt::LeftButton);
    // Both moves are measured from the grip point, first half way and then the full (83, −41).
    // Adding them up instead of taking the last one would leave the pin one and a half times too
    // far.
    enviar(m, QEvent::MouseMove, agarre + desplazamiento / 2, Qt::LeftButton);
    enviar(m, QEvent::MouseMove, agarre + desplazamiento, Qt::LeftButton);
    enviar(m, QEvent::MouseButtonRelease, agarre + desplazamiento, Qt::NoButton);
    ASSERT_EQ(d->pines().size(), 1);
    const QPointF ahora = d->mapa()->aPantalla({d->pines()[0].lat(), d->pines()[0].lng()});
    // The tip moves by exactly the pointer's displacement. If the pin jumped to the pointer when
    // grabbed, the distance between grip and tip would show up here.
    EXPECT_NEAR(ahora.x(), punta.x() + desplazamiento.x(), 1e-6);
    EXPECT_NEAR(ahora.y(), punta.y() + desplazamiento.y(), 1e-6);
    EXPECT_EQ(d->mapa()->centro(), centro);
    // El marcador sigue siendo el mismo widget y va con el pin.
    EXPECT_EQ(d->marcador(u"a"_s), m);
    UtilWidgets::procesar();
    // Widgets sit on whole pixels while the projected point has decimals, hence the tolerance of
    // 1.
    EXPECT_NEAR(m->pos().x() + m->width() / 2.0, ahora.x(), 1);

    // Sin ventana a la que referir el puntero, un arrastre no empieza.
    navegador.hide();
    EXPECT_FALSE(d->_empezarArrastre(u"a"_s, QPointF(10, 10)));
}

TEST_F(DialogoMapaTest, UnaInstalacionSeAnadeAZoom12DesdeLejosYSinAlejarDesdeCerca)
{
    const std::string s = std::to_string(QCoreApplication::applicationPid());
    const qint64 norte = instalacion("Mapa Norte " + s, 43.3, -8.4);
    instalacion("Mapa Sur " + s, 37.4, -5.98);
    DialogoMapa* d = abrirCon(mapa(900, 450, 10, 40, -3.7, 5), leerDelBackend());
    ASSERT_NE(d, nullptr);
    // The dialog opens at the saved zoom plus log2 of the scale, so the zoom is set explicitly to
    // start from exactly 5.
    d->mapa()->moverA(d->mapa()->centro(), 5);
    ListaInstalaciones* lista = abrirInstalaciones(d);
    ASSERT_NE(lista, nullptr);
    UtilWidgets::teclear(lista->campo(), u"mapa norte "_s + QString::fromStdString(s) + u" "_s);
    QWidget* fila = filaDe(lista, u"Mapa Norte "_s + QString::fromStdString(s));
    ASSERT_NE(fila, nullptr);
    EXPECT_EQ(filaDe(lista, u"Mapa Sur "_s + QString::fromStdString(s)), nullptr);
    UtilWidgets::clic(fila);
    terminar();
    ASSERT_EQ(d->pines().size(), 1);
    EXPECT_EQ(d->pines()[0].instalacionId(), norte);
    EXPECT_EQ(d->pines()[0].etiqueta(), u"Mapa Norte "_s + QString::fromStdString(s));
    EXPECT_DOUBLE_EQ(d->pines()[0].lat(), 43.3);
    // Adding an installation raises the zoom to 12 if it was lower and leaves it alone if it was
    // higher: 5 becomes 12 here, and 15 stays 15 further down.
    EXPECT_DOUBLE_EQ(d->mapa()->zoom(), 12);
    EXPECT_NEAR(d->mapa()->centro().latitud, 43.3, 1e-9);
    EXPECT_EQ(d->seleccionado(), d->pines()[0].id());
    EXPECT_TRUE(d->tarjetas()[0]->lineaInstalacion()->isVisibleTo(d->tarjetas()[0]));

    d->mapa()->moverA(d->mapa()->centro(), 15);
    lista = abrirInstalaciones(d);
    ASSERT_NE(lista, nullptr);
    fila = filaDe(lista, u"Mapa Sur "_s + QString::fromStdString(s));
    ASSERT_NE(fila, nullptr);
    UtilWidgets::clic(fila);
    terminar();
    ASSERT_EQ(d->pines().size(), 2);
    EXPECT_DOUBLE_EQ(d->mapa()->zoom(), 15);
    EXPECT_NEAR(d->mapa()->centro().longitud, -5.98, 1e-9);
}

TEST_F(DialogoMapaTest, LaQueYaEstaEnElMapaSeOfreceComoTalYSeAnadeOtraVez)
{
    const std::string s = std::to_string(QCoreApplication::applicationPid());
    const qint64 id = instalacion("Repetida " + s, 42.1, -1.2);
    // The pin's label lacks the suffix of the installation's name, so the match cannot rest on
    // equal names.
    const auto m = mapa(900, 450, 10, 42.1, -1.2, 9,
                        pin("a", 42.1, -1.2, "Repetida", R"(,"instalacionId":)" + std::to_string(id)));
    DialogoMapa* d = abrirCon(m, leerDelBackend());
    ASSERT_NE(d, nullptr);
    ListaInstalaciones* lista = abrirInstalaciones(d);
    ASSERT_NE(lista, nullptr);
    QWidget* fila = filaDe(lista, u"Repetida "_s + QString::fromStdString(s));
    ASSERT_NE(fila, nullptr);
    EXPECT_EQ(ListaInstalaciones::subtitulo(fila), u"Ya está en el mapa"_s);
    UtilWidgets::clic(fila);
    terminar();
    ASSERT_EQ(d->pines().size(), 2);
    EXPECT_EQ(d->pines()[0].instalacionId(), id);
    EXPECT_EQ(d->pines()[1].instalacionId(), id);
    // Two pins may share an installation but not an id, since selection, markers and removal look
    // pins up by id.
    EXPECT_NE(d->pines()[0].id(), d->pines()[1].id());
}

TEST_F(DialogoMapaTest, UnaLecturaFallidaSoloDejaCancelarYNoCambiaNada)
{
    DialogoMapa* d = abrirCon(mapa(900, 450, 10, 40, -3.7, 6), leerDelBackend());
    ASSERT_NE(d, nullptr);
    // Forced before opening the selector, because the reading starts when it opens.
    ServidorBackendPrueba::instancia().forzarRespuesta("/rest/v1/instalaciones", 500);
    ListaInstalaciones* lista = abrirInstalaciones(d);
    ASSERT_NE(lista, nullptr);
    EXPECT_EQ(lista->mensaje(), u"No se pudieron cargar las instalaciones."_s);
    EXPECT_TRUE(lista->filas().isEmpty());
    // El selector solo tiene "Cancelar".
    QWidget* marco = lista->parentWidget();
    // Climbs from the list to the dialog frame that holds it, and ends in null if there is none.
    while (marco && !qobject_cast<MarcoDialogoEditor*>(marco))
        marco = marco->parentWidget();
    ASSERT_NE(marco, nullptr);
    const auto acciones = static_cast<MarcoDialogoEditor*>(marco)->opciones().acciones;
    ASSERT_EQ(acciones.size(), 1);
    EXPECT_EQ(static_cast<QAbstractButton*>(acciones[0])->text(), u"Cancelar"_s);
    UtilWidgets::clic(acciones[0]);
    terminar();
    EXPECT_TRUE(d->pines().isEmpty());
    EXPECT_EQ(navegador.findChild<ListaInstalaciones*>(), nullptr);
}

TEST_F(DialogoMapaTest, IconoYEstadoDeUnPin)
{
    const QString bomba = u"bomba"_s;
    ASSERT_NE(definicionIcono(bomba), nullptr);
    DialogoMapa* d =
        abrirCon(mapa(900, 450, 10, 40, -3.7, 6,
                      pin("a", 40, -3.7, "Sala", R"(,"color":4281245275,"instalacionId":5)") + "," +
                          pin("b", 40.2, -3.6, "Raro", R"(,"icono":{"icono":"no_existe_nunca"})")));
    ASSERT_NE(d, nullptr);
    TarjetaPin* a = d->tarjetas()[0];
    // Ties the number in the JSON to its palette entry, so the marked swatch can be checked by
    // index.
    ASSERT_EQ(d->pines()[0].color(), coloresPinMapa[2]);
    EXPECT_EQ(a->muestras().size(), 6);
    EXPECT_EQ(a->muestraMarcada(), 2);
    EXPECT_EQ(a->textoIcono(), u"Usar un icono"_s);
    EXPECT_FALSE(a->botonEstado()->isVisibleTo(a));

    // Las alarmas de su instalación como estado: hace falta un icono; se pone con el selector de verdad.
    const auto elegirIconoConTeclado = [&](QWidget* boton) {
        // Opens the selector, types the icon's id in its search box and accepts with Return. An
        // ASSERT that fails in here leaves just the lambda, not the test.
        UtilWidgets::clic(boton);
        pasar(320ms);
        auto* marcoIconos = navegador.findChild<MarcoSelectorIconos*>();
        ASSERT_NE(marcoIconos, nullptr);
        UtilWidgets::teclear(marcoIconos->panel()->busqueda(), bomba);
        UtilWidgets::tecla(marcoIconos->panel()->busqueda(), Qt::Key_Return);
        terminar();
    };
    elegirIconoConTeclado(a->botonIcono());
    a = d->tarjetas()[0];
    ASSERT_TRUE(d->pines()[0].icono().has_value());
    EXPECT_EQ(d->pines()[0].icono()->icono(), bomba);
    EXPECT_EQ(a->textoIcono(), u"Icono: "_s + definicionIcono(bomba)->nombre());
    EXPECT_TRUE(a->muestras().isEmpty());
    EXPECT_EQ(a->textoBotonEstado(), u"Estado según…"_s);
    EXPECT_FALSE(a->quitarEstado()->isVisibleTo(a));

    UtilWidgets::clic(a->botonEstado());
    auto* menu = navegador.findChild<QMenu*>(u"menuEstadoPin"_s);
    ASSERT_NE(menu, nullptr);
    QStringList textos;
    for (QAction* accion : menu->actions())
        textos << accion->text();
    EXPECT_EQ(textos, (QStringList{u"Un parámetro…"_s, u"Las alarmas de esta instalación"_s}));
    // Triggering an action from code does not close its menu, so it is closed by hand.
    menu->actions()[1]->trigger();
    menu->close();
    UtilWidgets::procesar();
    ASSERT_TRUE(d->pines()[0].icono()->fuente().has_value());
    EXPECT_TRUE(d->pines()[0].icono()->fuente()->alarmas());
    EXPECT_EQ(d->pines()[0].icono()->fuente()->instalacionId(), 5);
    EXPECT_EQ(a->textoBotonEstado(), u"Estado: alarmas activas"_s);
    EXPECT_TRUE(a->quitarEstado()->isVisibleTo(a));

    // Otro icono conserva las alarmas como estado.
    elegirIconoConTeclado(a->botonIcono());
    ASSERT_TRUE(d->pines()[0].icono()->fuente().has_value());
    EXPECT_TRUE(d->pines()[0].icono()->fuente()->alarmas());

    // Un parámetro del selector de fuentes del editor.
    fuentes = {ReferenciaParametro::deParametro(u"eq-1"_s, 12, u"Impulsión"_s)};
    // The picker will hand out the single reference queued above, which replaces the alarms as the
    // source.
    UtilWidgets::clic(a->botonEstado());
    menu = navegador.findChild<QMenu*>(u"menuEstadoPin"_s);
    ASSERT_NE(menu, nullptr);
    menu->actions()[0]->trigger();
    menu->close();
    UtilWidgets::procesar();
    EXPECT_EQ(d->pines()[0].icono()->fuente()->parametroId(), 12);
    EXPECT_EQ(a->textoBotonEstado(), u"Estado: Impulsión"_s);

    // Quitar el icono trae las muestras con el color de antes marcado.
    UtilWidgets::clic(a->quitarIcono());
    UtilWidgets::procesar();
    EXPECT_FALSE(d->pines()[0].icono().has_value());
    EXPECT_EQ(a->muestras().size(), 6);
    // The pin kept its colour while it had an icon, so the same swatch is marked again.
    EXPECT_EQ(a->muestraMarcada(), 2);

    // Un id que el catálogo no conoce: "Usar un icono", con quitar y el menú del estado.
    TarjetaPin* b = d->tarjetas()[1];
    // The icon is stored in the pin but has no definition to take a name from. The controls still
    // treat it as present: it can be removed, it accepts a state and it hides the swatches.
    EXPECT_EQ(b->textoIcono(), u"Usar un icono"_s);
    EXPECT_TRUE(b->quitarIcono()->isVisibleTo(b));
    EXPECT_TRUE(b->botonEstado()->isVisibleTo(b));
    EXPECT_TRUE(b->muestras().isEmpty());
    UtilWidgets::clic(b->botonEstado());
    menu = navegador.findChild<QMenu*>(u"menuEstadoPin"_s);
    ASSERT_NE(menu, nullptr);
    // This pin has no installation, so the wording speaks of "la instalación" and not of "esta",
    // as it did for the first pin.
    EXPECT_EQ(menu->actions()[1]->text(), u"Las alarmas de la instalación"_s);
    menu->close();
}

TEST_F(DialogoMapaTest, CancelarTrasCambiosNoDevuelveNada)
{
    DialogoMapa* d = abrirCon(mapa(900, 450, 10, 40, -3.7, 6, pin("a", 40, -3.7, "Sala")));
    ASSERT_NE(d, nullptr);
    UtilWidgets::clic(d->mapa(), puntoLibre(d, 0.8, 0.8));
    UtilWidgets::teclear(d->tarjetas()[0]->nombre(), u" Norte"_s);
    // With the added pin and the edited name, this covers the three kinds of change the dialog
    // would return: pins, labels and framing.
    d->mapa()->moverA({41, -2}, 9);
    ASSERT_EQ(d->pines().size(), 2);
    UtilWidgets::clic(navegador.findChild<BotonDialogoSecundario*>(u"cancelarMapa"_s));
    terminar();
    // Checked first because an empty value would also be seen if the dialog had never closed.
    ASSERT_TRUE(respuesta->terminada);
    EXPECT_FALSE(respuesta->valor.has_value());
}
