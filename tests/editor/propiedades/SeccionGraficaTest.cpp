// La sección de una gráfica. Las reglas como tablas: el color de una serie nueva con colores en uso y con los
// seis usados, el valor de un estado nuevo con huecos y sin el cero, los estados al elegir un parámetro con
// opciones y sin ellas, el reparto por estados que pone los de siempre y el valor entero o real. En el panel
// sobre un controlador de verdad: las filas de las líneas y de la circular, "Estados" sin estados, con ellos
// y tras quitarlos todos, la ayuda de una circular por estados con varias series, un valor escrito con coma,
// un grosor guardado mayor que el del deslizador, un icono del centro que no está en el registro y una serie
// quitada por otra edición mientras su selector de color está abierto.

#include "ApoyoSecciones.h"

#include "Diagrama/Documento/ElementoGrafica.h"
#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Diagrama/Iconos/CatalogoIconos.h"
#include "Editor/Propiedades/FilaDesplegable.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Propiedades/MuestraAlAbrir.h"
#include "Editor/Propiedades/SeccionEfectosImagen.h"
#include "Editor/Propiedades/SeccionGrafica.h"
#include "Editor/Propiedades/SeccionIcono.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"

#include <gtest/gtest.h>

#include <QLabel>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace SeccionGraficaTest {

// The uuid and the colour are the only parts a caller varies; the parameter id is fixed at 1 and
// the name at P. Rules that look at colours or counts can therefore be fed from a short list.
SerieGrafica serie(const QString& uuid, QRgb color)
{
    return SerieGrafica(ReferenciaParametro::deParametro(uuid, 1, u"P"_s), color);
}

// States that differ in nothing but their value: they share the name E and opaque black. A test
// that finds another name or colour afterwards knows the rule under test put it there.
QList<EstadoCircular> estados(std::initializer_list<Numero> valores)
{
    QList<EstadoCircular> r;
    for (Numero v : valores)
        r.append(EstadoCircular(v, u"E"_s, 0xFF000000));
    return r;
}

// One series for each way of naming a source: a parameter with equipment, one without it but with
// a name of its own, and a calculated one. The fragment has no comma at either end, so whoever
// joins it to other fields must supply them.
const std::string tresSeries =
    R"("series":[{"fuente":{"controlUuid":"a","parametroId":1,"nombre":"Ida","equipo":"Caldera"},"color":4290652440},)"
    R"({"fuente":{"controlUuid":"b","parametroId":2,"nombre":"Retorno"},"color":4280191205,"nombre":"Vuelta"},)"
    R"({"fuente":{"calculadoId":"k1","nombre":"Salto"},"color":4282621511}])";

// The extra fields go straight after the closing brace of marco, so resto has to be empty or begin
// with a comma; otherwise the result is not valid JSON.
std::string grafica(const std::string& resto)
{
    return R"({"id":"g","tipo":"grafica","marco":{"x":10,"y":10,"ancho":400,"alto":240})" + resto + "}";
}

} // namespace SeccionGraficaTest

using namespace SeccionGraficaTest;

// ─── Las reglas ────────────────────────────────────────────────────────────────────────────────

TEST(ReglasGrafica, ColorDeUnaSerieNuevaSegunLosColoresEnUso)
{
    // Expectations are written as palette positions, so the table checks the order of choice and
    // survives a change of the colours themselves.
    const auto& p = Propiedades::paletaGrafica;
    struct Caso
    {
        QList<QRgb> enUso;
        QRgb esperado;
    };
    // The first free colour in palette order wins, whatever the order in which the others are
    // used: with 0 and 2 taken it is 1, and with 0, 2 and 1 taken it is 3. A colour from outside
    // the palette occupies no position. Once all six are taken the count decides: 6 % 6 = 0, 7 % 6
    // = 1 and 8 % 6 = 2, even when the repeated colours are not evenly spread.
    const Caso casos[] = {
        {{}, p[0]},
        {{p[0], p[2]}, p[1]},
        {{p[0], p[2], p[1]}, p[3]},
        {{0xFF123456}, p[0]},
        // Los seis en uso: el de la posición (número de series) módulo 6.
        {{p[0], p[1], p[2], p[3], p[4], p[5]}, p[0]},
        {{p[0], p[1], p[2], p[3], p[4], p[5], p[2]}, p[1]},
        {{p[5], p[4], p[3], p[2], p[1], p[0], p[0], p[0]}, p[2]},
    };
    for (const Caso& caso : casos) {
        QList<SerieGrafica> series;
        for (QRgb color : caso.enUso)
            series.append(serie(u"x"_s, color));
        // The number of colours in use is printed on failure, which is enough to find the row when
        // the list is long.
        EXPECT_EQ(Propiedades::colorSerieNueva(series), caso.esperado) << caso.enUso.size();
    }
}

TEST(ReglasGrafica, ValorDeUnEstadoNuevoConHuecosYSinCero)
{
    struct Caso
    {
        QList<EstadoCircular> antes;
        qint64 valor;
    };
    // The new value is the smallest integer from 0 upwards that no state holds. With 0, 1 and 3
    // the gap at 2 is filled instead of going on to 4, and with 1 and 2 the missing 0 comes first.
    const Caso casos[] = {
        {{}, 0},
        {estados({Numero::entero(0), Numero::entero(1), Numero::entero(3)}), 2},
        {estados({Numero::entero(1), Numero::entero(2)}), 0},
        // Un 1.0 guardado como real cuenta como 1; un 0,5 no ocupa ningún entero.
        {estados({Numero::entero(0), Numero::real(1.0), Numero::real(0.5)}), 2},
    };
    for (const Caso& caso : casos) {
        const EstadoCircular nuevo = Propiedades::estadoNuevo(caso.antes);
        // The kind of number is checked as well as its amount, because a real 2.0 and an integer 2
        // are told apart by esEntero.
        EXPECT_TRUE(nuevo.valor().esEntero());
        EXPECT_EQ(nuevo.valor().comoEntero(), caso.valor);
        EXPECT_EQ(nuevo.nombre(), u"Estado "_s + QString::number(caso.valor));
        // The colour follows how many states there were, not the value given. For 1 and 2 the new
        // value is 0 but the colour is position 2; for 0, 1 and 3 the value is 2 and the colour is
        // position 3.
        EXPECT_EQ(nuevo.color(), Propiedades::paletaGrafica[std::size_t(caso.antes.size() % 6)]);
    }
}

TEST(ReglasGrafica, ElParametroDeLosEstadosConYSinOpciones)
{
    // Two series and two states with unusual values, so that it shows whether the rule cuts the
    // series down to one and whether it replaces or keeps the states.
    auto g = std::make_shared<const ElementoGrafica>()->copyWith(
        {.series = QList<SerieGrafica>{serie(u"a"_s, 0xFF37474F), serie(u"b"_s, 0xFF1E88E5)},
         .estadosCircular = estados({Numero::entero(5), Numero::entero(7)})});
    const ReferenciaParametro fuente =
        ReferenciaParametro::deParametro(u"c"_s, 9, u"Modo"_s, u"Enfriadora"_s);

    // The options replace the states 5 and 7 entirely, one state per option and in the same order,
    // while the chosen source becomes the sole series.
    const auto conOpciones = Propiedades::graficaConParametroEstados(
        *g, fuente, {{0, u"Paro"_s}, {1, u"Frío"_s}, {2.5, u"Calor"_s}});
    ASSERT_EQ(conOpciones->series().size(), 1);
    // The key joins the uuid and the parameter id with a hash sign, here c and 9.
    EXPECT_EQ(conOpciones->series()[0].fuente().clave(), u"c#9"_s);
    EXPECT_EQ(conOpciones->series()[0].fuente().equipo(), u"Enfriadora"_s);
    // The remaining series does not inherit the colour 0xFF37474F of the one it displaces, and it
    // starts with an empty name.
    EXPECT_EQ(conOpciones->series()[0].color(), 0xFFBE2918u);
    EXPECT_EQ(conOpciones->series()[0].nombre(), QString());
    ASSERT_EQ(conOpciones->estadosCircular().size(), 3);
    const QStringList nombres{u"Paro"_s, u"Frío"_s, u"Calor"_s};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(conOpciones->estadosCircular()[i].nombre(), nombres[i]);
        EXPECT_EQ(conOpciones->estadosCircular()[i].color(), Propiedades::paletaGrafica[std::size_t(i)]);
    }
    // Options arrive as plain doubles, so the rule has to recover the integers: 1 becomes an
    // integer state and 2.5 stays real.
    EXPECT_TRUE(conOpciones->estadosCircular()[1].valor().esEntero());
    EXPECT_FALSE(conOpciones->estadosCircular()[2].valor().esEntero());
    EXPECT_DOUBLE_EQ(conOpciones->estadosCircular()[2].valor().valor(), 2.5);

    // Sin opciones se quedan los que había; sin ninguno, los dos de siempre.
    const auto sinOpciones = Propiedades::graficaConParametroEstados(*g, fuente, {});
    ASSERT_EQ(sinOpciones->series().size(), 1);
    ASSERT_EQ(sinOpciones->estadosCircular().size(), 2);
    // The first state still holds 5, which tells the kept list apart from the usual pair, whose
    // first value is 0.
    EXPECT_EQ(sinOpciones->estadosCircular()[0].valor().comoEntero(), 5);
    const auto vacia = std::make_shared<const ElementoGrafica>();
    const auto deSiempre = Propiedades::graficaConParametroEstados(*vacia, fuente, {});
    ASSERT_EQ(deSiempre->estadosCircular().size(), 2);
    EXPECT_EQ(deSiempre->estadosCircular()[0].nombre(), u"Parado"_s);
    EXPECT_EQ(deSiempre->estadosCircular()[1].nombre(), u"En marcha"_s);
}

TEST(ReglasGrafica, ElRepartoPorEstadosYLosValoresEnterosOReales)
{
    const auto vacia = std::make_shared<const ElementoGrafica>();
    // Choosing the split by states on a chart that has none fills in two, so the chart has
    // something to classify from the start.
    const auto porEstados = Propiedades::graficaConReparto(*vacia, RepartoCircular::estados);
    EXPECT_EQ(porEstados->reparto(), RepartoCircular::estados);
    ASSERT_EQ(porEstados->estadosCircular().size(), 2);
    EXPECT_EQ(porEstados->estadosCircular()[0].valor(), Numero::entero(0));
    EXPECT_EQ(porEstados->estadosCircular()[0].color(), 0xFF9AA4AEu);
    EXPECT_EQ(porEstados->estadosCircular()[1].valor(), Numero::entero(1));
    EXPECT_EQ(porEstados->estadosCircular()[1].color(), 0xFF43A047u);
    // A single state is enough to count as the user's own list, and the usual pair is not added to
    // it.
    const auto conUno = vacia->copyWith({.estadosCircular = estados({Numero::entero(4)})});
    EXPECT_EQ(Propiedades::graficaConReparto(*conUno, RepartoCircular::estados)->estadosCircular().size(), 1);
    // The usual states belong to the split by states alone; choosing the split by parameters
    // leaves the list empty.
    EXPECT_TRUE(
        Propiedades::graficaConReparto(*vacia, RepartoCircular::parametros)->estadosCircular().isEmpty());

    // A number without a fraction is stored as an integer, negatives included, and only one with a
    // fraction stays real. This is the same distinction the panel test makes with typed text.
    EXPECT_EQ(Propiedades::numeroDeEstado(2.0), Numero::entero(2));
    EXPECT_EQ(Propiedades::numeroDeEstado(-3.0), Numero::entero(-3));
    EXPECT_EQ(Propiedades::numeroDeEstado(2.5), Numero::real(2.5));
}

// ─── La sección en el panel ────────────────────────────────────────────────────────────────────

class SeccionGraficaPanel : public ApoyoSecciones::PanelEnNavegador
{
protected:
    // Opens a document holding the one chart g. The same rule as for grafica applies: resto is
    // empty or starts with a comma.
    void montar(const std::string& resto, AccionesPanelPropiedades acciones = {})
    {
        abrir(grafica(resto), u"g"_s, std::move(acciones));
    }
    // Elements are const and an edit puts a new copy in their place, so tests ask again after each
    // edit instead of holding on to an earlier pointer.
    std::shared_ptr<const ElementoGrafica> g() { return el<ElementoGrafica>(); }
    // Gives null when the row is not there. The cast is not checked at run time, so the key must
    // belong to a row whose control really is a Segmentado.
    Propiedades::Segmentado* segmentado(const QString& clave)
    {
        auto* f = fila<Propiedades::Fila>(clave);
        return f ? static_cast<Propiedades::Segmentado*>(f->control()) : nullptr;
    }
    // Clicks the middle of the option by its index and then lets the panel settle. The assertion
    // leaves only this helper: when the row is missing the test is marked as failed but its next
    // lines still run.
    void tocar(const QString& clave, int opcion)
    {
        Propiedades::Segmentado* s = segmentado(clave);
        ASSERT_TRUE(s) << clave.toStdString();
        clic(s, s->rectOpcion(opcion).center().toPoint());
        pasar(300ms);
    }
};

TEST_F(SeccionGraficaPanel, LasLineasYLaCircularEnsenanSusFilas)
{
    struct Caso
    {
        const char* forma;
        // Keys of the rows that must be present for this shape; the list below holds those that
        // must be absent. Inside the loop caso.se is this list, while se(k) is the fixture's
        // question about one row.
        QStringList se;
        QStringList no;
    };
    const Caso casos[] = {
        {"lineas",
         {u"graf_barra"_s, u"graf_area"_s, u"graf_curva"_s, u"graf_ejes"_s, u"graf_cuadricula"_s,
          u"graf_grosor"_s, u"graf_anadir_serie"_s},
         {u"graf_reparto"_s, u"graf_cuenta"_s, u"graf_comparar"_s, u"graf_semicirculo"_s,
          u"graf_icono_centro"_s}},
        {"circular",
         {u"graf_reparto"_s, u"graf_cuenta"_s, u"graf_ayuda_cuenta"_s, u"graf_comparar"_s,
          u"graf_semicirculo"_s, u"graf_icono_centro"_s, u"graf_anadir_serie"_s},
         {u"graf_barra"_s, u"graf_area"_s, u"graf_curva"_s, u"graf_ejes"_s, u"graf_cuadricula"_s,
          u"graf_grosor"_s}},
    };
    for (const Caso& caso : casos) {
        // For the lines this yields ,"forma":"lineas","series":[...], the second comma being the
        // one tresSeries lacks. Both shapes are opened in turn within the same fixture, with the
        // same three series.
        montar(std::string(R"(,"forma":")") + caso.forma + "\"," + tresSeries);
        for (const QString& k : caso.se)
            EXPECT_TRUE(se(k)) << caso.forma << " " << k.toStdString();
        for (const QString& k : caso.no)
            EXPECT_FALSE(se(k)) << caso.forma << " " << k.toStdString();
        // The shape also changes wording: the block title and the label of the legend switch.
        const bool circular = std::string(caso.forma) == "circular";
        EXPECT_TRUE(bloque(circular ? u"PORCIONES"_s : u"SERIES"_s)) << caso.forma;
        EXPECT_EQ(fila<Propiedades::Interruptor>(u"graf_leyenda"_s)->findChild<QLabel*>()->text(),
                  circular ? u"Leyenda con valores"_s : u"Leyenda con valor actual"_s);
        // Una serie de un calculado trae su ayuda; las fuentes se leen con el equipo delante si lo hay.
        EXPECT_TRUE(se(u"graf_ayuda_calculados"_s));
        auto* primera = fila<Propiedades::TarjetaSerie>(u"serie_g_0"_s);
        ASSERT_TRUE(primera);
        EXPECT_EQ(primera->fuente()->toolTip(), u"Caldera · Ida"_s);
        EXPECT_FALSE(primera->calculado());
        // The second series has the name Vuelta of its own, yet the source keeps showing Retorno,
        // the name of the parameter it reads.
        EXPECT_EQ(fila<Propiedades::TarjetaSerie>(u"serie_g_1"_s)->fuente()->toolTip(), u"Retorno"_s);
        EXPECT_TRUE(fila<Propiedades::TarjetaSerie>(u"serie_g_2"_s)->calculado());
    }
}

TEST_F(SeccionGraficaPanel, EstadosSinEstadosConEllosYTrasQuitarlosTodos)
{
    montar(R"(,"forma":"circular")");
    // The chart opens without a split in its JSON, and the missing parameter row shows that the
    // split by states is not what it starts with.
    EXPECT_FALSE(se(u"graf_parametro_estados"_s));
    // Steps are compared with the count after opening, so whatever opening itself leaves on the
    // undo stack does not matter.
    const qsizetype pasos = c->pasosDeshacer();
    // Option 1 is the split by states.
    tocar(u"graf_reparto"_s, 1);
    EXPECT_EQ(g()->reparto(), RepartoCircular::estados);
    ASSERT_EQ(g()->estadosCircular().size(), 2);
    EXPECT_EQ(g()->estadosCircular()[0].nombre(), u"Parado"_s);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1) << "el reparto y los estados, un paso";
    EXPECT_EQ(fila<Propiedades::CajaParametroEstados>(u"graf_parametro_estados"_s)->texto()->text(),
              u"Sin parámetro"_s);
    EXPECT_EQ(fila<Propiedades::CajaParametroEstados>(u"graf_parametro_estados"_s)->elegir()->text(),
              u"Elegir"_s);
    // By states a single parameter is split, so there is no row for adding more series.
    EXPECT_FALSE(se(u"graf_anadir_serie"_s));
    // La cuenta por estados tiene sus propios nombres.
    EXPECT_EQ(fila<Propiedades::Ayuda>(u"graf_ayuda_cuenta"_s)->texto(),
              Propiedades::ayudaCuentaGrafica(RepartoCircular::estados, MedidaCircular::arranques));

    // Añadir uno da el 2; quitarlos todos y volver a tocar "Estados" pone los de siempre.
    clic(fila(u"graf_anadir_estado"_s));
    // The usual pair holds 0 and 1, so the smallest free value is 2 and the name is built from it.
    ASSERT_EQ(g()->estadosCircular().size(), 3);
    EXPECT_EQ(g()->estadosCircular()[2].nombre(), u"Estado 2"_s);
    // Rows are numbered by position, so after removing the first one the next state takes row 0.
    // The row is looked up again on every pass, since a pointer from before the edit may belong to
    // a row that is gone.
    for (int k = 0; k < 3; ++k) {
        auto* fe = fila<Propiedades::FilaEstadoGrafica>(u"estado_g_0"_s);
        ASSERT_TRUE(fe);
        clic(fe->quitar());
    }
    EXPECT_TRUE(g()->estadosCircular().isEmpty());
    EXPECT_FALSE(se(u"estado_g_0"_s));
    // Leaving the split by states must not bring the states back; it is the return to it that
    // finds the list empty and fills it.
    tocar(u"graf_reparto"_s, 0);
    EXPECT_TRUE(g()->estadosCircular().isEmpty());
    tocar(u"graf_reparto"_s, 1);
    ASSERT_EQ(g()->estadosCircular().size(), 2);
    EXPECT_EQ(g()->estadosCircular()[1].nombre(), u"En marcha"_s);

    // Con estados propios, volver a "Estados" los deja; tocarlo estando ya escribe igualmente.
    Edicion::actualizarElemento(*c, u"g"_s, [](const PunteroElemento& e) -> PunteroElemento {
        // The edit goes through the controller and not through the panel, as any other part of the
        // editor could do it. The cast relies on g being a chart.
        return std::static_pointer_cast<const ElementoGrafica>(e)->copyWith(
            {.reparto = RepartoCircular::parametros, .estadosCircular = estados({Numero::entero(7)})});
    });
    // The panel needs a turn of the event loop to take in the outside edit before its control is
    // clicked.
    pasar(50ms);
    tocar(u"graf_reparto"_s, 1);
    ASSERT_EQ(g()->estadosCircular().size(), 1);
    EXPECT_EQ(g()->estadosCircular()[0].valor(), Numero::entero(7));
}

TEST_F(SeccionGraficaPanel, PorEstadosConVariasSeriesAvisaYLasDeja)
{
    // The text before tresSeries ends in a comma and the text after it begins with one, which
    // keeps the joined JSON valid.
    montar(R"(,"forma":"circular","reparto":"estados",)" + tresSeries +
           R"(,"estadosCircular":[{"valor":0,"nombre":"Parado"},{"valor":1,"nombre":"En marcha"}])");
    auto* ayuda = fila<Propiedades::Ayuda>(u"graf_ayuda_primer_parametro"_s);
    ASSERT_TRUE(ayuda);
    EXPECT_EQ(ayuda->texto(), u"Por estados se reparte solo el primer parámetro; el resto no se usa."_s);
    auto* caja = fila<Propiedades::CajaParametroEstados>(u"graf_parametro_estados"_s);
    // The box reads the first series, the only one the split uses, and having a source is what
    // turns the button from Elegir into Cambiar.
    EXPECT_EQ(caja->texto()->toolTip(), u"Caldera · Ida"_s);
    EXPECT_EQ(caja->elegir()->text(), u"Cambiar"_s);
    // The unused series lose their cards but stay in the document, so opening a chart by states
    // discards nothing.
    EXPECT_EQ(g()->series().size(), 3);
    EXPECT_FALSE(se(u"serie_g_0"_s));
    EXPECT_TRUE(se(u"estado_g_1"_s));
}

TEST_F(SeccionGraficaPanel, UnValorConComaSeGuardaEnteroSiNoTieneFraccion)
{
    montar(R"(,"forma":"circular","reparto":"estados","estadosCircular":[{"valor":0,"nombre":"Parado"}])");
    struct Caso
    {
        QString escrito;
        Numero guardado;
    };
    // The order matters because each case starts from the value the one before it left: 0 to 2, 2
    // to 2.5 and 2.5 to -1. Each is a real change and so costs exactly one step.
    const Caso casos[] = {
        {u"2,0"_s, Numero::entero(2)}, {u"2,5"_s, Numero::real(2.5)}, {u"-1"_s, Numero::entero(-1)}};
    for (const Caso& caso : casos) {
        const qsizetype pasos = c->pasosDeshacer();
        // The row is fetched anew for each value, because the previous write may have rebuilt it.
        escribir(fila<Propiedades::FilaEstadoGrafica>(u"estado_g_0"_s)->valor()->linea(), caso.escrito);
        EXPECT_EQ(g()->estadosCircular()[0].valor(), caso.guardado) << caso.escrito.toStdString();
        EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    }
    // El mismo número otra vez no escribe.
    const qsizetype pasos = c->pasosDeshacer();
    // The text differs from the one typed before, but -1,0 reads as the integer -1 already stored.
    // It is the number that is compared, not the text.
    escribir(fila<Propiedades::FilaEstadoGrafica>(u"estado_g_0"_s)->valor()->linea(), u"-1,0"_s);
    EXPECT_EQ(c->pasosDeshacer(), pasos);
}

TEST_F(SeccionGraficaPanel, UnGrosorGuardadoMayorQueDoceSeQuedaHastaMoverElDeslizador)
{
    montar(R"(,"grosorLinea":18)");
    auto* grosor = fila<Propiedades::Deslizador>(u"graf_grosor"_s);
    ASSERT_TRUE(grosor);
    // A position far beyond the right edge is held to the end of the bar, which is a way of
    // reading its maximum: 12.
    EXPECT_DOUBLE_EQ(grosor->barra()->valorEn(1e9), 12);
    // The end of the travel is checked with a margin, since the thumb may stop short of the full
    // width.
    EXPECT_GE(grosor->barra()->xPulgar(), grosor->barra()->width() * 0.85) << "el pulgar al final";
    // The bar cannot show 18 but the text beside it does, and the line below checks that merely
    // showing the chart has not cut the stored thickness to 12.
    EXPECT_EQ(grosor->valor()->textoVisto(), u"18"_s);
    EXPECT_DOUBLE_EQ(g()->grosorLinea(), 18);
    // Un arrastre hasta un tercio: un paso, números enteros, y deshacer vuelve a 18.
    Propiedades::BarraDeslizador* barra = grosor->barra();
    const int y = barra->height() / 2;
    // The drag starts where the thumb is drawn, so the press lands on it, and ends at 30 % of the
    // width, well inside the range.
    const int desde = int(barra->xPulgar());
    const int hasta = int(barra->width() * 0.3);
    const qsizetype pasos = c->pasosDeshacer();
    QTest::mousePress(barra, Qt::LeftButton, {}, QPoint(desde, y));
    // Eight moves in even parts. Multiplying before dividing keeps the integer arithmetic exact at
    // the end: from 100 to 30 the first move goes to 92 and the eighth to 30.
    for (int i = 1; i <= 8; ++i)
        QTest::mouseMove(barra, QPoint(desde + (hasta - desde) * i / 8, y));
    QTest::mouseRelease(barra, Qt::LeftButton, {}, QPoint(hasta, y));
    pasar(50ms);
    EXPECT_LE(g()->grosorLinea(), 12);
    // Being equal to its own rounding is what shows that the thickness is a whole number.
    EXPECT_EQ(g()->grosorLinea(), std::round(g()->grosorLinea()));
    // The moves in between must not leave steps of their own; a press, its moves and the release
    // undo together.
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    c->deshacer();
    EXPECT_DOUBLE_EQ(g()->grosorLinea(), 18);
}

TEST_F(SeccionGraficaPanel, UnIconoDelCentroQueElRegistroNoConoceSeOfreceParaElegir)
{
    montar(R"(,"forma":"circular","iconoCentro":"no_existe")");
    auto* f = fila<Propiedades::Fila>(u"graf_icono_centro"_s);
    ASSERT_TRUE(f);
    // Not checked at run time: this row's control has to be an IconoCentroGrafica.
    auto* centro = static_cast<Propiedades::IconoCentroGrafica*>(f->control());
    EXPECT_FALSE(centro->definicion());
    // isVisibleTo asks whether the widget would be seen if centro were shown, so the answer does
    // not depend on the window or on the panel being scrolled to this row.
    EXPECT_FALSE(centro->vista()->isVisibleTo(centro));
    EXPECT_FALSE(centro->quitar()->isVisibleTo(centro));
    EXPECT_EQ(centro->elegir()->text(), u"Elegir"_s);
    EXPECT_EQ(g()->iconoCentro(), std::optional<QString>(u"no_existe"_s)) << "se guarda hasta elegir otro";

    // Con uno del catálogo: el icono, su nombre de ayuda, "Cambiar" y quitar, que lo deja sin icono.
    const QString conocido = iconosIntegrados().first()->id();
    Edicion::actualizarElemento(*c, u"g"_s, [conocido](const PunteroElemento& e) -> PunteroElemento {
        return std::static_pointer_cast<const ElementoGrafica>(e)->copyWith({.iconoCentro = conocido});
    });
    pasar(300ms);
    // Looked up again after the edit; the earlier pointer would dangle if the panel had rebuilt
    // the row.
    centro = static_cast<Propiedades::IconoCentroGrafica*>(
        fila<Propiedades::Fila>(u"graf_icono_centro"_s)->control());
    ASSERT_TRUE(centro->definicion());
    EXPECT_TRUE(centro->vista()->isVisibleTo(centro));
    EXPECT_EQ(centro->vista()->toolTip(), iconosIntegrados().first()->nombre());
    EXPECT_EQ(centro->elegir()->text(), u"Cambiar"_s);
    clic(centro->quitar());
    // Removing leaves the optional without a value, which is not the same as an empty id.
    EXPECT_FALSE(g()->iconoCentro());
}

// El selector de color es modal, pero el documento puede cambiar mientras está abierto: la serie de la que
// se abrió desaparece (otra edición por el controlador) y la que queda en su sitio no recibe el color.
TEST_F(SeccionGraficaPanel, UnaSerieQuitadaConSuSelectorDeColorAbiertoNoRecibeElColor)
{
    montar("," + tresSeries);
    auto* primera = fila<Propiedades::TarjetaSerie>(u"serie_g_0"_s);
    ASSERT_TRUE(primera);
    // The selector is opened from row 0 while that row still shows the series with uuid a.
    clic(primera->muestra());
    pasar(300ms);
    SelectorColorDialog* d = selectorColor();
    ASSERT_TRUE(d) << "el selector no abre";
    // Otra edición quita la primera serie: la fila 0 enseña ahora la que era la segunda.
    Edicion::actualizarElemento(*c, u"g"_s, [](const PunteroElemento& e) -> PunteroElemento {
        auto g = std::static_pointer_cast<const ElementoGrafica>(e);
        QList<SerieGrafica> series = g->series();
        series.removeFirst();
        return g->copyWith({.series = series});
    });
    pasar(50ms);
    // Both the colours and the step count are taken after the outside edit, so the checks below
    // measure only what accepting the selector does.
    const QList<SerieGrafica> antes = g()->series();
    const qsizetype pasos = c->pasosDeshacer();
    d->elegir(0xFF00FF00, false);
    clic(d->aplicar());
    pasar(300ms);
    ASSERT_EQ(g()->series().size(), 2);
    // Both remaining series are compared, not just the one now in row 0, so a colour landing on
    // the wrong series would show as well.
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(g()->series()[i].color(), antes[i].color()) << i;
    EXPECT_EQ(c->pasosDeshacer(), pasos) << "nada se escribe";

    // Sin otra edición por medio, el color llega a su serie.
    clic(fila<Propiedades::TarjetaSerie>(u"serie_g_1"_s)->muestra());
    // Row 1 is now the calculated series, which was third at the start.
    pasar(300ms);
    d = selectorColor();
    ASSERT_TRUE(d);
    d->elegir(0xFF00FF00, false);
    clic(d->aplicar());
    pasar(300ms);
    EXPECT_EQ(g()->series()[1].color(), 0xFF00FF00u);
    EXPECT_EQ(g()->series()[0].color(), antes[0].color());
    // The count from before still serves as the base because the first selector wrote nothing.
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
}

TEST_F(SeccionGraficaPanel, AnadirUnaSerieTomaElColorLibreYTeclearElNombreEsUnPaso)
{
    AccionesPanelPropiedades acciones;
    // The choice of source is answered at once, with no dialog in between. The lambda captures
    // nothing, so the coroutine does not depend on the closure staying alive.
    acciones.elegirFuente = []() -> QCoro::Task<std::optional<ReferenciaParametro>> {
        co_return ReferenciaParametro::deParametro(u"n"_s, 4, u"Caudal"_s, u"Bomba"_s);
    };
    montar("," + tresSeries, std::move(acciones));
    clic(fila(u"graf_anadir_serie"_s));
    // The new series goes at the end, which is why the checks below look at position 3.
    ASSERT_EQ(g()->series().size(), 4);
    // En uso: rojo, azul y verde; el siguiente libre es el gris azulado.
    EXPECT_EQ(g()->series()[3].color(), 0xFF37474Fu);
    EXPECT_EQ(g()->series()[3].fuente().clave(), u"n#4"_s);
    auto* nueva = fila<Propiedades::TarjetaSerie>(u"serie_g_3"_s);
    ASSERT_TRUE(nueva);
    EXPECT_EQ(nueva->fuente()->toolTip(), u"Bomba · Caudal"_s);
    // Counted after the series has been added, so that adding it is not mixed up with the step for
    // the name.
    const qsizetype pasos = c->pasosDeshacer();
    QLineEdit* linea = nueva->nombre()->linea();
    linea->setFocus();
    QTest::keyClicks(linea, u"Caudal"_s);
    pasar(50ms);
    // The name is already in the document while the field still has the focus: it is written as
    // one types, without waiting for Enter. The six letters nevertheless share a single step.
    EXPECT_EQ(g()->series()[3].nombre(), u"Caudal"_s);
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1) << "una ráfaga de teclas, un paso";
}
