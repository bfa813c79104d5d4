// Los tres selectores del editor: el de pantallas (el texto del botón con su cuenta y su singular, "Todas" y
// "Ninguna", la memoria con y sin `recordar`), el de diagrama de otro enlace contra el servidor del backend
// de pruebas (filas de la instalación que se edita marcadas, de otras no, búsqueda sin acentos, consulta en
// blanco) y el de equipo contra el simulador del cloud (minúsculas sin quitar acentos, "Todos los equipos"
// mientras carga, una sola petición y ninguna sin id de instalación).

#include "ApoyoEdicion.h"
#include "ApoyoPantallas.h"
#include "BaseDatosPrueba.h"
#include "NubePrueba.h"
#include "RepositorioPrueba.h"
#include "ServidorBackendPrueba.h"

#include "Dravium/DraviumCliente.h"
#include "Editor/Pantallas/ElegirDiagramaOrigen.h"
#include "Editor/Pantallas/ElegirPantallas.h"
#include "Editor/Pantallas/PiezasEleccion.h"
#include "Editor/Pantallas/SelectorEquipo.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>

#include <functional>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;
using namespace ApoyoPantallas;

namespace SelectoresPantallasTest {

// Shared base for the three selectors: it mounts the page and reads the open dialog through object
// names and FilaEleccion rows. DiagramaOrigen and Equipo derive from it and call its SetUp first.
// A test launches a selector, lets 300 ms pass, acts on the dialog and then reads `terminada` and
// `valor` from the launched task.
class SelectorDePantallas : public testing::Test, public ConNavegador
{
protected:
    void SetUp() override { montar(); }

    // Espera (con el reloj falso avanzando) a que se cumpla, hasta 10 s reales.
    bool esperarA(const std::function<bool()>& cumple) { return reloj.esperarAcompasado(cumple); }
    // Returns what follows the prefix in each matching name: "tarjetaEleccion_a2" with
    // "tarjetaEleccion_" gives "a2". isVisibleTo leaves out widgets hidden inside the dialog, even
    // if the dialog itself is not on screen. With no dialog the list is empty.
    template <typename W> QStringList nombresDe(const QString& prefijo) const
    {
        QStringList r;
        if (!dialogo())
            return r;
        for (W* w : dialogo()->findChildren<W*>())
            if (w->objectName().startsWith(prefijo) && w->isVisibleTo(dialogo()))
                r << w->objectName().mid(prefijo.size());
        return r;
    }
    QStringList titulosFilas() const
    {
        QStringList r;
        if (dialogo())
            for (FilaEleccion* f : dialogo()->findChildren<FilaEleccion*>())
                if (f->objectName() != u"todosLosEquipos"_s)
                    r << f->opciones().titulo;
        return r;
    }
    // Types a query as a person would, replacing the previous one. The ASSERT only leaves this
    // helper; the calling test goes on.
    void buscar(const QString& texto)
    {
        auto* campo = enDialogo<QLineEdit>(u"buscarEleccion"_s);
        ASSERT_TRUE(campo);
        campo->selectAll();
        // keyClicks with an empty string sends no key, so the old query would stay; Delete removes
        // the selected text instead.
        if (texto.isEmpty())
            QTest::keyClick(campo, Qt::Key_Delete);
        else
            QTest::keyClicks(campo, texto);
        avanzar(50ms);
    }
    // A missing label and a blank one both give an empty string, so waiting for a non-empty
    // message covers both.
    QString mensaje() const
    {
        auto* l = enDialogo<QLabel>(u"mensajeEleccion"_s);
        return l ? l->text() : QString();
    }
};

// --- Pantallas ---------------------------------------------------------------------------------------------

struct CasoBoton
{
    // A null string selects the default wording, "Poner en N pantallas"; any other text is
    // followed by the count in brackets.
    QString textoAceptar;
    int n;
    QString esperado;
};

// With a count of 0 both wordings drop the number. Only the default one needs a singular: 1 gives
// "Poner en 1 pantalla", while "Traer (1)" has no noun to agree with.
TEST(TextosElegirPantallas, BotonYEstadoConSuCuentaYSuSingular)
{
    for (const CasoBoton& c :
         {CasoBoton{QString(), 0, u"Poner"_s}, CasoBoton{QString(), 1, u"Poner en 1 pantalla"_s},
          CasoBoton{QString(), 4, u"Poner en 4 pantallas"_s}, CasoBoton{u"Traer"_s, 0, u"Traer"_s},
          CasoBoton{u"Traer"_s, 1, u"Traer (1)"_s}, CasoBoton{u"Traer"_s, 3, u"Traer (3)"_s}})
        EXPECT_EQ(ElegirPantallas::textoBoton(c.textoAceptar, c.n), c.esperado) << c.n;
    EXPECT_EQ(ElegirPantallas::textoEstado(0, 3), u"Ninguna marcada"_s);
    // The agreement follows the marked count and not the total: 1 of 3 is "marcada", 2 of 3 is
    // "marcadas".
    EXPECT_EQ(ElegirPantallas::textoEstado(1, 3), u"1 de 3 marcada"_s);
    EXPECT_EQ(ElegirPantallas::textoEstado(2, 3), u"2 de 3 marcadas"_s);
}

// Builds the screens by writing a document and reading it back, so they come from the same reader
// the editor tests use. The comma goes before each screen except the first: a1 and a2 become
// "Pantalla a1" and "Pantalla a2".
QList<PantallaDiagrama> pantallas(const QStringList& ids)
{
    std::string s;
    for (const QString& id : ids)
        s +=
            (s.empty() ? "" : ",") + ApoyoEdicion::pantalla(id.toStdString(), "Pantalla " + id.toStdString());
    return ApoyoEdicion::leer(ApoyoEdicion::documento(s)).pantallas();
}

// The second argument is the screen left out. Of a1 and a2 only a2 is listed, and the total in the
// status counts just the listed ones: "1 de 1".
TEST_F(SelectorDePantallas, PantallasSinLaDejadaFueraYElBotonEnSingular)
{
    auto r = lanzar(elegirPantallas(pagina, u"a1"_s, pantallas({u"a1"_s, u"a2"_s})));
    avanzar(300ms);
    ASSERT_TRUE(marco());
    EXPECT_EQ(marco()->opciones().titulo, u"Poner en otras pantallas"_s);
    EXPECT_EQ(marco()->opciones().subtitulo, u"En el mismo sitio. Marca las pantallas que quieras."_s);
    EXPECT_EQ(nombresDe<QAbstractButton>(u"tarjetaEleccion_"_s), QStringList{u"a2"_s});
    auto* aceptar = enDialogo<QAbstractButton>(u"aceptarPantallas"_s);
    EXPECT_EQ(aceptar->text(), u"Poner"_s);
    EXPECT_FALSE(aceptar->isEnabled());
    EXPECT_EQ(enDialogo<QLabel>(u"estadoPantallas"_s)->text(), u"Ninguna marcada"_s);
    pulsar(u"tarjetaEleccion_a2"_s);
    // `aceptar` is the pointer taken before the click, so this also requires the dialog to update
    // its button in place instead of building another.
    EXPECT_EQ(aceptar->text(), u"Poner en 1 pantalla"_s);
    EXPECT_TRUE(aceptar->isEnabled());
    EXPECT_EQ(enDialogo<QLabel>(u"estadoPantallas"_s)->text(), u"1 de 1 marcada"_s);
    pulsar(u"aceptarPantallas"_s);
    ASSERT_TRUE(r->terminada);
    EXPECT_EQ(r->valor, (QSet<QString>{u"a2"_s}));
}

// With no screen left out, all three are listed. "Todas" marks or clears according to the current
// marks, and its text always announces what the next click will do.
TEST_F(SelectorDePantallas, TraerConSuCuentaYTodasQueSeVuelveNinguna)
{
    auto r = lanzar(elegirPantallas(pagina, std::nullopt, pantallas({u"b1"_s, u"b2"_s, u"b3"_s}),
                                    {.titulo = u"Qué pantallas traer"_s,
                                     .subtitulo = u"Bodega · Frío"_s,
                                     .textoAceptar = u"Traer"_s,
                                     .recordar = false}));
    avanzar(300ms);
    auto* aceptar = enDialogo<QAbstractButton>(u"aceptarPantallas"_s);
    auto* todas = enDialogo<QAbstractButton>(u"todasPantallas"_s);
    EXPECT_EQ(aceptar->text(), u"Traer"_s);
    EXPECT_FALSE(aceptar->isEnabled());
    EXPECT_EQ(todas->text(), u"Todas"_s);
    pulsar(u"todasPantallas"_s);
    EXPECT_EQ(aceptar->text(), u"Traer (3)"_s);
    EXPECT_EQ(enDialogo<QLabel>(u"estadoPantallas"_s)->text(), u"3 de 3 marcadas"_s);
    EXPECT_EQ(todas->text(), u"Ninguna"_s);
    pulsar(u"todasPantallas"_s);
    EXPECT_EQ(aceptar->text(), u"Traer"_s);
    EXPECT_FALSE(aceptar->isEnabled());
    EXPECT_EQ(todas->text(), u"Todas"_s);
    // Desmarcar una de todas vuelve a "Todas".
    pulsar(u"todasPantallas"_s);
    // With the three marked, this click clears b2 and leaves b1 and b3, hence "Traer (2)".
    pulsar(u"tarjetaEleccion_b2"_s);
    EXPECT_EQ(todas->text(), u"Todas"_s);
    EXPECT_EQ(aceptar->text(), u"Traer (2)"_s);
    pulsar(u"aceptarPantallas"_s);
    EXPECT_EQ(r->valor, (QSet<QString>{u"b1"_s, u"b3"_s}));
    // Sin `recordar` no queda en la memoria.
    EXPECT_FALSE(ElegirPantallas::ultimas().contains(u"b1"_s));
}

// The memory is static and outlives each dialog, so the three openings depend on their order: the
// first fills it, the other two must leave it alone.
TEST_F(SelectorDePantallas, LaMemoriaConRecordarYSinEl)
{
    const QList<PantallaDiagrama> todas = pantallas({u"m1"_s, u"m2"_s, u"m3"_s, u"m4"_s});
    auto r = lanzar(elegirPantallas(pagina, u"m1"_s, todas));
    avanzar(300ms);
    pulsar(u"tarjetaEleccion_m2"_s);
    pulsar(u"tarjetaEleccion_m3"_s);
    pulsar(u"aceptarPantallas"_s);
    ASSERT_TRUE(r->terminada);
    // Equality, not containment: accepting replaces the memory. An a2 remembered by an earlier
    // test in the same process must not remain here.
    EXPECT_EQ(ElegirPantallas::ultimas(), (QSet<QString>{u"m2"_s, u"m3"_s}));

    // La siguiente empieza con las que lista de esas marcadas (m3 se deja fuera).
    const auto marcadas = [this] {
        QStringList s;
        // 16 is the length of "tarjetaEleccion_", so "tarjetaEleccion_m2" gives "m2".
        for (auto* b : dialogo()->findChildren<QAbstractButton*>())
            if (b->objectName().startsWith(u"tarjetaEleccion_"_s) && b->isChecked())
                s << b->objectName().mid(16);
        // Sorted so that the comparison does not depend on the order of the widgets in the dialog.
        s.sort();
        return s;
    };
    auto r2 = lanzar(elegirPantallas(pagina, u"m3"_s, todas));
    avanzar(300ms);
    EXPECT_EQ(marcadas(), QStringList{u"m2"_s});
    // The count covers only listed marks: the memory holds two, but m3 is not offered, so the
    // button says 1.
    EXPECT_EQ(enDialogo<QAbstractButton>(u"aceptarPantallas"_s)->text(), u"Poner en 1 pantalla"_s);
    // Cancelar no la cambia.
    pulsar(u"cancelarPantallas"_s);
    ASSERT_TRUE(r2->terminada);
    // Cancelling gives an empty optional, which is not the same as an empty set.
    EXPECT_FALSE(r2->valor);
    EXPECT_EQ(ElegirPantallas::ultimas(), (QSet<QString>{u"m2"_s, u"m3"_s}));

    // Sin `recordar`: nada marcado, y elegir no toca la memoria.
    auto r3 = lanzar(elegirPantallas(pagina, std::nullopt, todas, {.recordar = false}));
    avanzar(300ms);
    EXPECT_TRUE(marcadas().isEmpty());
    pulsar(u"tarjetaEleccion_m4"_s);
    pulsar(u"aceptarPantallas"_s);
    EXPECT_EQ(r3->valor, (QSet<QString>{u"m4"_s}));
    EXPECT_EQ(ElegirPantallas::ultimas(), (QSet<QString>{u"m2"_s, u"m3"_s}));
}

// --- Diagrama de otro enlace ---------------------------------------------------------------------------

class DiagramaOrigen : public SelectorDePantallas
{
protected:
    // Creates a user and four installations with five links, then signs in as that user. The
    // fixture removes none of it, so every name carries a suffix of its own and the tests search
    // by it.
    void SetUp() override
    {
        using namespace RepositorioPrueba;
        SelectorDePantallas::SetUp();
        auto& servidor = ServidorBackendPrueba::instancia();
        // Static because gtest builds a new fixture for each test; the counter separates tests and
        // the process id separates runs.
        static int n = 0;
        s = "S" + std::to_string(++n) + "x" + std::to_string(QCoreApplication::applicationPid());
        const std::string correo = "sel" + s + "@velmora.test";
        servidor.crearUsuario(correo, "Secreto-1", "admin", "Selector");
        // La instalación que se edita (con su enlace, que no sale, y otro que sí), otra con cloud, una sin
        // cloud y otra sin nombre.
        const auto instalacion = [&](const std::string& nombre, const std::string& cloud) {
            // Both arguments go into the statement as SQL fragments: the caller brings the quotes,
            // which is what lets it pass NULL. `enlace` below quotes the title itself.
            return sql("INSERT INTO public.instalaciones (nombre, cloud_dravium_uuid) VALUES (" + nombre +
                       ", " + cloud + ") RETURNING id");
        };
        const auto enlace = [&](const std::string& inst, const std::string& titulo) {
            const std::string id =
                sql("INSERT INTO public.instalaciones_enlaces (instalacion_id, titulo) VALUES (" + inst +
                    ", '" + titulo + "') RETURNING id");
            // The diagram row needs the id of its link, so it goes second. The lambda returns the
            // link's id, which is what `editado` holds, not the diagram's.
            BaseDatosPrueba::instancia().ejecutar(
                "INSERT INTO public.diagramas (enlace_id, contenido) VALUES (" + id + ", '{}')");
            return id;
        };
        // The stored cloud id has a space on each side, while `cloud` has none. "Planta" must
        // still be marked as this installation's, so the match has to ignore those spaces.
        const std::string a = instalacion("'Cámara Norte " + s + "'", "' cloud-a" + s + " '");
        const std::string b = instalacion("'Bodega " + s + "'", "'cloud-b" + s + "'");
        const std::string c = instalacion("'Almacén " + s + "'", "NULL");
        // Same cloud id as the edited installation but an empty name: its row must be marked too,
        // with nothing before the mark.
        const std::string d = instalacion("''", "'cloud-a" + s + "'");
        editado = std::stoll(enlace(a, "Sala " + s));
        enlace(a, "Planta " + s);
        enlace(b, "Frío " + s);
        enlace(c, "");
        enlace(d, "Sin nombre " + s);
        cloud = u"cloud-a"_s + QString::fromStdString(s);
        cliente = clienteCon(correo);
        repositorio = std::make_unique<DiagramaRepositorio>(cliente.get());
    }

    std::string s;
    qint64 editado = 0;
    QString cloud;
    // Declared before the repository, which is built on its raw pointer: members are destroyed in
    // reverse order, so the repository goes first.
    std::unique_ptr<ClienteBackend> cliente;
    std::unique_ptr<DiagramaRepositorio> repositorio;
};

// Follows the list from loading to choosing: marks, order, searches over titles and installation
// names, and the row returned.
TEST_F(DiagramaOrigen, FilasMarcadasSiSonDeEstaInstalacionYBusquedaSinAcentos)
{
    auto r = lanzar(elegirDiagramaOrigen(pagina, cloud, repositorio->diagramasDeEnlaces(editado)));
    avanzar(300ms);
    ASSERT_TRUE(marco());
    EXPECT_EQ(marco()->opciones().titulo, u"Traer pantallas de otro diagrama"_s);
    EXPECT_EQ(marco()->opciones().subtitulo, u"Sus equipos se reasignan a los de esta instalación"_s);
    // The server answers in real time, which the fake clock cannot bring forward, so this waits
    // for the rows instead of advancing a fixed time.
    ASSERT_TRUE(esperarA([this] { return !titulosFilas().isEmpty(); }));
    EXPECT_FALSE(enDialogo(u"giradorEleccion"_s));

    // Solo lo de esta prueba: el sufijo en la búsqueda (los demás diagramas del servidor no lo llevan). El
    // orden del repositorio (instalación y título, sin mayúsculas: la instalación sin nombre, la primera); la
    // del enlace editado no sale; sin título, "Diagrama"; "esta instalación" solo en las de su cloud.
    const QString suf = QString::fromStdString(s);
    const auto vistas = [this] {
        QStringList r;
        for (FilaEleccion* f : dialogo()->findChildren<FilaEleccion*>())
            r << f->opciones().titulo + u" | "_s + f->opciones().subtitulo;
        return r;
    };
    // The suffix contains a capital S, so searching for it in lower case also checks that case is
    // ignored.
    buscar(suf.toLower());
    EXPECT_EQ(vistas(),
              (QStringList{u"Sin nombre "_s + suf + u" | esta instalación"_s, u"Diagrama | Almacén "_s + suf,
                           u"Frío "_s + suf + u" | Bodega "_s + suf,
                           u"Planta "_s + suf + u" | Cámara Norte "_s + suf + u" · esta instalación"_s}));

    // "camara" encuentra "Cámara Norte"; un título también cuenta, sin acentos ("FRIO").
    buscar(u"camara norte "_s + suf.toLower());
    EXPECT_EQ(titulosFilas(), QStringList{u"Planta "_s + suf});
    buscar(u"FRIO "_s + suf);
    EXPECT_EQ(titulosFilas(), QStringList{u"Frío "_s + suf});
    buscar(u"nada que ver "_s + suf);
    EXPECT_TRUE(titulosFilas().isEmpty());
    EXPECT_EQ(mensaje(), u"Nada coincide con la búsqueda."_s);

    // Una consulta de blancos enseña todos (también los de otras pruebas del servidor).
    buscar(u"   "_s);
    const QStringList todas = vistas();
    // At least the four of this test; an exact count would fail with rows left by others.
    EXPECT_GE(todas.size(), 4);
    for (const QString& v :
         QStringList{u"Diagrama | Almacén "_s + suf, u"Frío "_s + suf + u" | Bodega "_s + suf})
        EXPECT_TRUE(todas.contains(v)) << v.toStdString();

    // Elegir una fila la devuelve entera.
    buscar(u"bodega "_s + suf.toLower());
    // The search leaves a single row. value(0) gives null if there is none, so the ASSERT stops
    // the test before the click.
    auto* fila = dialogo()->findChildren<FilaEleccion*>().value(0);
    ASSERT_TRUE(fila);
    UtilWidgets::clic(fila);
    avanzar(300ms);
    ASSERT_TRUE(r->terminada);
    // `terminada` alone is not enough: a cancelled dialog also finishes, and the lines below
    // dereference the value.
    ASSERT_TRUE(r->valor);
    EXPECT_EQ(r->valor->titulo, u"Frío "_s + suf);
    EXPECT_EQ(r->valor->instalacion, u"Bodega "_s + suf);
    EXPECT_EQ(r->valor->cloud, u"cloud-b"_s + suf);
}

// The "Almacén" installation has a NULL cloud id and the dialog gets none either: two absent ids
// must not count as equal.
TEST_F(DiagramaOrigen, SinCloudDeLaInstalacionNadaSeMarcaYUnaListaQueFallaLoDice)
{
    auto r = lanzar(elegirDiagramaOrigen(pagina, std::nullopt, repositorio->diagramasDeEnlaces(editado)));
    avanzar(300ms);
    ASSERT_TRUE(esperarA([this] { return !titulosFilas().isEmpty(); }));
    for (FilaEleccion* f : dialogo()->findChildren<FilaEleccion*>())
        EXPECT_FALSE(f->opciones().subtitulo.contains(u"esta instalación"_s))
            << f->opciones().titulo.toStdString();
    pulsar(u"cancelarDiagramas"_s);
    ASSERT_TRUE(r->terminada);
    EXPECT_FALSE(r->valor);

    // Sin sesión el servidor no deja leer la tabla: el mensaje, y "Cancelar" sigue funcionando.
    auto& servidor = ServidorBackendPrueba::instancia();
    // The client and the repository are declared before `r2`, so they are still alive while its
    // query runs.
    ClienteBackend anonimo(servidor.url(), servidor.claveAnon(), {});
    DiagramaRepositorio sinSesion(&anonimo);
    auto r2 = lanzar(elegirDiagramaOrigen(pagina, cloud, sinSesion.diagramasDeEnlaces(editado)));
    avanzar(300ms);
    ASSERT_TRUE(esperarA([this] { return !mensaje().isEmpty(); }));
    // A refused read and an empty list are both accepted; what matters is that the wait ends in a
    // message and the dialog can still be closed.
    EXPECT_TRUE(mensaje() == u"No se pudieron leer los diagramas."_s ||
                mensaje() == u"No hay otros diagramas."_s)
        << mensaje().toStdString();
    pulsar(u"cancelarDiagramas"_s);
    EXPECT_TRUE(r2->terminada);
}

// --- Equipo --------------------------------------------------------------------------------------------

class Equipo : public SelectorDePantallas
{
protected:
    // The simulator is a member, so it already exists here. The base URL is a static setting
    // shared by the whole process and must be set again for each test's simulator. The request log
    // is emptied so that the counts start from 0.
    void SetUp() override
    {
        SelectorDePantallas::SetUp();
        DraviumCliente::setUrlBase(nube.url());
        nube.olvidarPeticiones();
    }

    // Static because it is called to initialise `nube`, while the fixture is still being built.
    static QString datos()
    {
        return QString::fromUtf8(VELMORA_DIR_DATOS_PRUEBA) + u"/nube/equipos-selector.json"_s;
    }

    NubePrueba nube{datos()};
};

// Unlike the diagram selector, this search ignores case but not accents: "CÁMARA" finds "Cámara 2"
// and "camara" finds nothing.
TEST_F(Equipo, MinusculasSinQuitarAcentosYUnaSolaPeticion)
{
    auto r = lanzar(elegirEquipo(pagina, u"planta-sel"_s, u"¿Alarmas de qué equipo?"_s, u"token-prueba"_s));
    avanzar(300ms);
    ASSERT_TRUE(marco());
    EXPECT_EQ(marco()->opciones().titulo, u"¿Alarmas de qué equipo?"_s);
    EXPECT_EQ(marco()->opciones().subtitulo, u"Equipos de esta instalación"_s);
    ASSERT_TRUE(esperarA([this] { return titulosFilas().size() == 3; }));
    EXPECT_EQ(titulosFilas(), (QStringList{u"Compresor 1"_s, u"Cámara 2"_s, u"Evaporador Norte"_s}));
    QStringList estados;
    // Only rows with a status dot are read, which gives one state for each of the three devices,
    // in list order.
    for (FilaEleccion* f : dialogo()->findChildren<FilaEleccion*>())
        if (f->opciones().punto)
            estados << f->opciones().subtitulo;
    EXPECT_EQ(estados, (QStringList{u"Conectado"_s, u"Sin conexión"_s, u"Conectado"_s}));

    buscar(u"COMP"_s);
    EXPECT_EQ(titulosFilas(), QStringList{u"Compresor 1"_s});
    buscar(u"camara"_s);
    EXPECT_TRUE(titulosFilas().isEmpty());
    // No message when nothing matches, whereas the diagram selector shows "Nada coincide con la
    // búsqueda."
    EXPECT_TRUE(mensaje().isEmpty());
    buscar(u"CÁMARA"_s);
    EXPECT_EQ(titulosFilas(), QStringList{u"Cámara 2"_s});
    // "Todos los equipos" sigue ahí con cualquier búsqueda.
    EXPECT_TRUE(enDialogo(u"todosLosEquipos"_s)->isVisible());
    buscar(QString());
    EXPECT_EQ(titulosFilas().size(), 3);

    // Una sola petición en todo el diálogo, por mucho que se busque.
    const auto peticiones = nube.peticiones();
    // The four searches above must filter the list already loaded. The ASSERT also protects the
    // index below.
    ASSERT_EQ(peticiones.size(), 1u);
    EXPECT_EQ(peticiones[0]["ruta"], "/api/public/devices/planta-sel/controls?option=primaryEntity");

    // Rows are named after the controller id, which is also the second field of the result.
    UtilWidgets::clic(enDialogo(u"filaEquipo_ctrl-cam"_s));
    avanzar(300ms);
    ASSERT_TRUE(r->terminada);
    EXPECT_EQ(r->valor, (EquipoElegido{u"Cámara 2"_s, u"ctrl-cam"_s}));
}

TEST_F(Equipo, TodosLosEquiposMientrasCarga)
{
    // The simulated timeout keeps the request held, so the dialog stays loading for as long as the
    // test needs.
    nube.fallo(u"planta-sel"_s, u"timeout"_s);
    auto r =
        lanzar(elegirEquipo(pagina, u"planta-sel"_s, u"¿Los ajustes de qué equipo?"_s, u"token-prueba"_s));
    avanzar(300ms);
    // Makes sure the request has really reached the simulator; otherwise the click could come
    // before there was any load to interrupt.
    ASSERT_TRUE(nube.esperarRetenidas(1));
    avanzar(50ms);
    EXPECT_TRUE(enDialogo(u"giradorEleccion"_s));
    UtilWidgets::clic(enDialogo(u"todosLosEquipos"_s));
    avanzar(300ms);
    ASSERT_TRUE(r->terminada);
    // "All devices" is a value with an empty name and no id; cancelling, in contrast, leaves
    // `valor` itself empty.
    EXPECT_EQ(r->valor, (EquipoElegido{QString(), std::nullopt}));
    // Released only after the dialog has finished, so the answer comes too late to change the
    // result.
    nube.soltar();
}

// With no installation id there is nothing to ask for, so the message must be there after the
// usual 300 ms, with no wait for the network, no spinner and no request logged.
TEST_F(Equipo, SinIdDeInstalacionNoPideNadaYLoDiceEnSeguida)
{
    auto r = lanzar(elegirEquipo(pagina, std::nullopt, u"¿La conexión de qué equipo?"_s, u"token-prueba"_s));
    avanzar(300ms);
    EXPECT_EQ(mensaje(), u"No se pudieron leer los equipos de la instalación."_s);
    EXPECT_FALSE(enDialogo(u"giradorEleccion"_s));
    EXPECT_EQ(nube.peticiones().size(), 0u);
    pulsar(u"cancelarEquipo"_s);
    ASSERT_TRUE(r->terminada);
    EXPECT_FALSE(r->valor);
}

} // namespace SelectoresPantallasTest
