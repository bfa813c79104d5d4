// El menú de parámetros de un equipo, sin red: los chips solo con más de una categoría, la búsqueda dentro
// de la categoría elegida y por la descripción, el botón de gráfica de una lectura que aún no es visible,
// la lista perezosa a partir de 31 entradas, "Sin conexión" en la cabecera y cómo responde al cerrarse.

#include "Main/Navegacion/Pestanas/Instalaciones/ControlesVisibles/MenuParametrosDialog.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Ruta.h"

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QToolTip>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace MenuParametrosDialogTest {

// Sets the four fields that the tests rely on and leaves the rest at their defaults. Leaving out
// the description gives an empty one, so a search can match just the name.
ParametroControl parametro(qint64 id, const QString& nombre, CategoriaParametro categoria,
                           const QString& descripcion = {})
{
    ParametroControl p;
    p.id = id;
    p.nombre = nombre;
    p.categoria = categoria;
    p.descripcion = descripcion;
    return p;
}

// La elección de quien abre el menú: lo visible, lo graficado y lo que avisa.
struct Eleccion
{
    QSet<qint64> visibles;
    QSet<qint64> graficados;
    // Keeps one entry per call, in order. The set of graphed parameters could not tell no call
    // from two calls that cancel out.
    QList<qint64> avisosGrafica;

    // The functions capture this, so the Eleccion must outlive the menu and stay at the same
    // address. Each question reads the sets at the moment it is asked, so a toggle shows up
    // without rebuilding the menu.
    PreguntasMenuParametros preguntas()
    {
        return {.esVisible = [this](qint64 id) { return visibles.contains(id); },
                .alternarVisible =
                    [this](qint64 id) {
                        // remove returns false when the id was absent, and then it is inserted.
                        // Starting empty, toggling 1 gives {1} and toggling it again gives the
                        // empty set.
                        if (!visibles.remove(id))
                            visibles.insert(id);
                    },
                .esGraficado = [this](qint64 id) { return graficados.contains(id); },
                .alternarGrafica =
                    [this](qint64 id) {
                        avisosGrafica.append(id);
                        if (!graficados.remove(id))
                            graficados.insert(id);
                    },
                .esRetocado = {}};
    }
};

class MenuParametros : public testing::Test
{
protected:
    // The caller owns the menu returned. As a local of the test body it is destroyed before the
    // fixture's eleccion, which its functions point to.
    std::unique_ptr<MenuParametrosDialog> abrir(QList<ParametroControl> parametros, bool enLinea = true,
                                                std::optional<QString> titulo = std::nullopt)
    {
        ArgumentosMenuParametros a;
        a.equipo.uuid = u"eq"_s;
        a.equipo.nombre = u"Central"_s;
        a.equipo.enLinea = enLinea;
        a.parametros = std::move(parametros);
        a.preguntas = eleccion.preguntas();
        a.titulo = std::move(titulo);
        auto menu = std::make_unique<MenuParametrosDialog>(std::move(a));
        // Showing it at a fixed size gives the list a real layout; the clicks and rectangles used
        // by the tests depend on that.
        UtilWidgets::mostrar(menu.get(), QSize(452, 652));
        return menu;
    }

    // Lo que lista: el subtítulo en mayúsculas o el nombre de la fila.
    static QStringList listado(const MenuParametrosDialog& menu, const QList<ParametroControl>& parametros)
    {
        QStringList r;
        // An entry is either a subtitle or a row. For a row, parametro is a position in the list
        // and not an id, so the caller must pass the same list, in the same order, that it gave to
        // abrir.
        for (const EntradaMenuParametros& e : menu.lista()->entradas())
            r << (e.subtitulo ? e.subtitulo->etiqueta().toUpper() : parametros[e.parametro].nombre);
        return r;
    }

    // Sends the tooltip event directly to the viewport instead of hovering and waiting. The point
    // is in viewport coordinates. QToolTip::text is shared by the whole application, so it must be
    // read right after the event.
    static QString ayudaEn(ListaMenuParametros* lista, QPoint punto)
    {
        QHelpEvent ayuda(QEvent::ToolTip, punto, lista->viewport()->mapToGlobal(punto));
        QApplication::sendEvent(lista->viewport(), &ayuda);
        return QToolTip::text();
    }

    RelojFalso reloj;
    Eleccion eleccion;
};

TEST_F(MenuParametros, ChipsSoloConMasDeUnaCategoriaEnSuOrdenFijo)
{
    const auto una = abrir({parametro(1, u"Temperatura"_s, CategoriaParametro::entradaAnalogica),
                            parametro(2, u"Humedad"_s, CategoriaParametro::entradaAnalogica)});
    EXPECT_TRUE(una->chips().isEmpty());

    // La consigna va antes que la alarma aunque llegue después.
    const auto dos = abrir({parametro(1, u"Alta presión"_s, CategoriaParametro::alarma),
                            parametro(2, u"Consigna"_s, CategoriaParametro::consigna)});
    QStringList chips;
    for (ChipCategoriaMenu* c : dos->chips())
        chips << c->text();
    EXPECT_EQ(chips, (QStringList{u"Todos"_s, CategoriaParametro(CategoriaParametro::consigna).etiqueta(),
                                  CategoriaParametro(CategoriaParametro::alarma).etiqueta()}));
    EXPECT_TRUE(dos->chips()[0]->isChecked());
}

TEST_F(MenuParametros, LaBusquedaFiltraDentroDeLaCategoriaElegidaYTodosVuelveATodas)
{
    const QList<ParametroControl> ps{parametro(1, u"Temperatura ida"_s, CategoriaParametro::entradaAnalogica),
                                     parametro(2, u"Presión"_s, CategoriaParametro::entradaAnalogica),
                                     parametro(3, u"Temperatura objetivo"_s, CategoriaParametro::consigna)};
    const auto menu = abrir(ps);
    UtilWidgets::clic(menu->chips()[2]); // consigna
    // The leading space and the capitals are deliberate: the filter is trimmed and lowered, so "
    // TEMP" becomes "temp".
    UtilWidgets::teclear(menu->buscador(), u" TEMP"_s);
    EXPECT_EQ(menu->filtro(), u"temp"_s);
    const QString consignas = CategoriaParametro(CategoriaParametro::consigna).etiqueta().toUpper();
    const QString lecturas = CategoriaParametro(CategoriaParametro::entradaAnalogica).etiqueta().toUpper();
    // "Temperatura ida" matches the text too, but it belongs to another category and stays out.
    EXPECT_EQ(listado(*menu, ps), (QStringList{consignas, u"Temperatura objetivo"_s}));
    EXPECT_TRUE(menu->chips()[2]->isChecked());
    UtilWidgets::clic(menu->chips()[0]);
    EXPECT_EQ(listado(*menu, ps),
              (QStringList{lecturas, u"Temperatura ida"_s, consignas, u"Temperatura objetivo"_s}));
}

TEST_F(MenuParametros, EncuentraPorLaDescripcionYSinNadaLoDice)
{
    const QList<ParametroControl> ps{
        parametro(1, u"T1"_s, CategoriaParametro::entradaAnalogica, u"Sonda de ambiente"_s),
        parametro(2, u"T2"_s, CategoriaParametro::entradaAnalogica)};
    const auto menu = abrir(ps);
    // "sonda" is not in the name T1, just in its description, where it is written with a capital.
    // T2 has no description and drops out.
    UtilWidgets::teclear(menu->buscador(), u"sonda"_s);
    EXPECT_EQ(listado(*menu, ps),
              (QStringList{CategoriaParametro(CategoriaParametro::entradaAnalogica).etiqueta().toUpper(),
                           u"T1"_s}));
    EXPECT_FALSE(menu->sinCoincidencias());
    UtilWidgets::teclear(menu->buscador(), u"zz"_s);
    EXPECT_TRUE(menu->sinCoincidencias());
}

TEST_F(MenuParametros, LaGraficaDeUnaLecturaOcultaEstaApagadaHastaMarcarla)
{
    const auto menu = abrir({parametro(1, u"Temperatura"_s, CategoriaParametro::entradaAnalogica),
                             parametro(2, u"Consigna"_s, CategoriaParametro::consigna)});
    ListaMenuParametros* lista = menu->lista();
    // filaDe turns a parameter id into a position among the entries, where subtitles also count.
    // It gives an optional, dereferenced here because both parameters are in the unfiltered list.
    const int lectura = *lista->filaDe(1);
    const int consigna = *lista->filaDe(2);
    // The set point has no graph button at all, unlike the hidden reading, whose button exists but
    // is disabled.
    EXPECT_FALSE(lista->tieneBotonGrafica(consigna));
    ASSERT_TRUE(lista->tieneBotonGrafica(lectura));
    EXPECT_FALSE(lista->botonGraficaHabilitado(lectura));
    EXPECT_EQ(ayudaEn(lista, lista->rectBotonGrafica(lectura).center()),
              u"Marca el parámetro como visible primero"_s);

    // Un toque en el botón apagado no hace nada; en el resto de la fila, la hace visible.
    UtilWidgets::clic(lista->viewport(), lista->rectBotonGrafica(lectura).center());
    // Both checks matter: the click must not toggle the graph, nor fall through to the row and
    // make the reading visible.
    EXPECT_TRUE(eleccion.avisosGrafica.isEmpty());
    EXPECT_TRUE(eleccion.visibles.isEmpty());
    // A point 80 pixels left of the row's centre falls on the row and outside the graph button.
    UtilWidgets::clic(lista->viewport(), lista->rectEntrada(lectura).center() - QPoint(80, 0));
    EXPECT_EQ(eleccion.visibles, QSet<qint64>{1});
    // The same open menu now enables the button and changes its help text, with no need to open it
    // again.
    EXPECT_TRUE(lista->botonGraficaHabilitado(lectura));
    EXPECT_EQ(ayudaEn(lista, lista->rectBotonGrafica(lectura).center()),
              u"Mostrar como gráfica en Control"_s);
    UtilWidgets::clic(lista->viewport(), lista->rectBotonGrafica(lectura).center());
    // Exactly one notice, with the parameter's id. The earlier click on the disabled button left
    // no trace.
    EXPECT_EQ(eleccion.avisosGrafica, QList<qint64>{1});
    EXPECT_TRUE(lista->graficada(lectura));
    // Sin prueba de retoque, ninguna fila lleva "Retocado".
    EXPECT_FALSE(lista->muestraRetocado(lectura));
}

// 30 entradas se construyen a la vez; 31 (dos subtítulos y 29 filas), solo las que se ven.
TEST_F(MenuParametros, TreintaEntradasALaVezYTreintaYUnaPerezosas)
{
    QList<ParametroControl> treinta;
    // 29 rows of one category plus its subtitle make the 30 entries, the largest list that is
    // built in one go.
    for (int i = 0; i < 29; ++i)
        treinta.append(
            parametro(i + 1, u"Sonda "_s + QString::number(i), CategoriaParametro::entradaAnalogica));
    const auto todas = abrir(treinta);
    EXPECT_EQ(todas->lista()->numeroEntradas(), 30);
    EXPECT_FALSE(todas->lista()->perezosa());
    // This counts rows and not subtitles, hence 29 and not 30.
    EXPECT_EQ(todas->lista()->construidas(), 29);

    QList<ParametroControl> treintaYUna = treinta;
    // Moving the last row to another category adds a second subtitle without adding rows: 29 + 2 =
    // 31, just over the limit.
    treintaYUna.last().categoria = CategoriaParametro::consigna;
    const auto perezosa = abrir(treintaYUna);
    ListaMenuParametros* lista = perezosa->lista();
    EXPECT_EQ(lista->numeroEntradas(), 31);
    EXPECT_TRUE(lista->perezosa());
    UtilWidgets::procesar();
    // How many rows fit depends on their height, so the test asks for some but fewer than 29
    // instead of a fixed number.
    const int aLaVista = lista->construidas();
    EXPECT_GT(aLaVista, 0);
    EXPECT_LT(aLaVista, 29);
    lista->verticalScrollBar()->setValue(lista->verticalScrollBar()->maximum());
    // repaint paints at once, whereas update would wait for the event loop. The rows reached by
    // scrolling have to be built before the count is read again.
    lista->viewport()->repaint();
    EXPECT_GT(lista->construidas(), aLaVista);
}

TEST_F(MenuParametros, SinConexionEnLaCabeceraSoloSinTitulo)
{
    const QList<ParametroControl> ps{parametro(1, u"Temperatura"_s, CategoriaParametro::entradaAnalogica)};
    // The temporary menu lives until the end of the statement, long enough to be asked.
    EXPECT_TRUE(abrir(ps, false)->sinConexion());
    EXPECT_FALSE(abrir(ps, true)->sinConexion());
    // The unit is offline here as well. The title takes over the header, and the connection notice
    // goes away with it.
    const auto conTitulo = abrir(ps, false, u"Plantilla"_s);
    EXPECT_FALSE(conTitulo->sinConexion());
    EXPECT_EQ(conTitulo->titulo()->text(), u"Plantilla"_s);
}

struct Respuesta
{
    // Needed apart from the value: closing the menu can answer with no value, which would look the
    // same as no answer yet.
    bool terminada = false;
    std::optional<bool> valor;
};

// The arguments and the shared pointer are taken by value, so they live in the coroutine's frame
// while the menu is open. terminada is set last, when the value is already in place.
QCoro::Task<> abrirEn(QWidget* contexto, ArgumentosMenuParametros a, std::shared_ptr<Respuesta> r)
{
    r->valor = co_await mostrarMenuParametros(contexto, std::move(a));
    r->terminada = true;
}

struct CasoCierre
{
    std::string nombre;
    // Without a label the menu is tested through its close button; with one, through its save and
    // cancel buttons.
    std::optional<QString> etiquetaGuardar;
    // A function and not a pointer, because the menu does not exist yet when the cases are
    // defined.
    std::function<QAbstractButton*(MenuParametrosDialog&)> boton;
    std::optional<bool> esperado;
};

class CierreMenu : public testing::TestWithParam<CasoCierre>
{
};

TEST_P(CierreMenu, RespondeSegunComoSeCierra)
{
    RelojFalso reloj;
    Navegador navegador;
    // The navigator needs a page before the menu opens, since that page is the context given to
    // mostrarMenuParametros.
    navegador.empujar(new QWidget);
    UtilWidgets::mostrar(&navegador, QSize(1000, 800));
    ArgumentosMenuParametros a;
    a.equipo.nombre = u"Central"_s;
    a.parametros = {parametro(1, u"Temperatura"_s, CategoriaParametro::entradaAnalogica)};
    a.etiquetaGuardar = GetParam().etiquetaGuardar;
    auto r = std::make_shared<Respuesta>();
    // A QCoro task starts running at once, so the menu is requested on this line and the coroutine
    // stays suspended until it is answered.
    auto tarea = abrirEn(navegador.rutaSuperior()->pagina(), std::move(a), r);
    // Time moves by hand here. Without this step, and the same one after the click, whatever waits
    // on the clock to open or close the menu would stay halfway.
    reloj.avanzar(400ms);
    // The test gets no pointer to the menu, so it looks for it among the navigator's descendants.
    // The ASSERT protects the dereference below.
    auto* menu = navegador.findChild<MenuParametrosDialog*>();
    ASSERT_TRUE(menu);
    UtilWidgets::clic(GetParam().boton(*menu));
    reloj.avanzar(400ms);
    // Checked together with the value: in the "Cerrar" case the expected value equals the initial
    // one, so terminada is what shows that an answer came.
    EXPECT_TRUE(r->terminada);
    EXPECT_EQ(r->valor, GetParam().esperado);
}

// Saving answers true, cancelling false and closing no value, so whoever opens the menu can tell a
// rejected edit from a menu that was simply closed.
INSTANTIATE_TEST_SUITE_P(
    MenuParametros, CierreMenu,
    testing::Values(CasoCierre{"Guardar", u"Guardar"_s,
                               [](MenuParametrosDialog& m) { return m.botonGuardar(); }, true},
                    CasoCierre{"Cancelar", u"Guardar"_s,
                               [](MenuParametrosDialog& m) { return m.botonCancelar(); }, false},
                    CasoCierre{"Cerrar", std::nullopt,
                               [](MenuParametrosDialog& m) { return m.botonCerrar(); }, std::nullopt}),
    [](const testing::TestParamInfo<CasoCierre>& i) { return i.param.nombre; });

} // namespace MenuParametrosDialogTest
