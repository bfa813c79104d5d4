// La sección de reglas del panel sobre un controlador de verdad: añadir (con el selector de fuentes
// cancelado o respondido), el valor de partida de una regla nueva, subir, bajar y quitar, `entre` y vuelta,
// las fichas que se ofrecen a cada tipo, el texto que copia el efecto de texto, la intensidad que desaparece
// al girar, los campos de prueba por fuente con su pista y el resalte, y los pasos de deshacer de un
// deslizador arrastrado, en el reloj falso.

#include "ApoyoEdicion.h"
#include "ApoyoPanel.h"
#include "RelojFalso.h"

#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Editor/Color/SelectorColor.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/FilasElemento.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionEstados.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;
using namespace Propiedades;
using namespace std::chrono_literals;

namespace SeccionEstadosTestInterno {

// The two sources differ in control and in parameter number, so their clave() differ too. The
// probe rows are found by that key, and the test with both sources expects one row for each.
const ReferenciaParametro temperatura = ReferenciaParametro::deParametro(u"ctrl-a"_s, 1, u"Temperatura"_s);
const ReferenciaParametro presion = ReferenciaParametro::deParametro(u"ctrl-b"_s, 7, u"Presión"_s);

// Holds one element of each kind that the chip table tells apart, each addressed by its one-letter
// id. The text element takes its id as its text, which is why a rule on "T" is later expected to
// copy the text "T", while the button carries "Arrancar".
Diagrama muestra()
{
    const std::string elementos = texto("T", 10, 20, 100, 50) + "," + forma("F", 400, 20, 80, 80) + "," +
                                  R"({"id":"B","tipo":"boton",)" + marco(10, 200, 120, 40) +
                                  R"(,"texto":"Arrancar"})" + "," + R"({"id":"P","tipo":"parametro",)" +
                                  marco(200, 200, 120, 40) + "}," + R"({"id":"G","tipo":"grafica",)" +
                                  marco(200, 300, 200, 100) + "}," + imagen("I", 500, 300);
    return leer(documento(pantalla("p1", "Sala", elementos)));
}

// Starts from a default rule and sets only source, operator and value, so no effect is on and
// there is no second value. A test that uses `entre` adds valor2 itself with copyWith. The value
// is stored as a real number; the test that checks whole-number seeding builds its rule with
// Numero::entero instead.
EstadoElemento estado(std::optional<ReferenciaParametro> fuente, OperadorRegla operador, double valor)
{
    return EstadoElemento().copyWith({.fuente = fuente, .operador = operador, .valor = Numero::real(valor)});
}

// Each test goes through the same loop: abrir() shows the panel on one element, poner() or a click
// changes the rules in the controller, and the result is read from the document with estados() and
// from the widgets with tarjeta() or fila(). Cards and rows are mostly looked up again after a
// change, since the list may have been rebuilt.
class ReglasPanel : public ApoyoPanel::ConCajaTemporal
{
protected:
    ReglasPanel() : c(muestra()) {}
    // Lo que el panel dejó por borrar (la lista de antes de cambiar de elemento) se va con el reloj falso
    // aún puesto: sus animaciones cancelan en él.
    void TearDown() override
    {
        panel.reset();
        // The event type is named because Qt does not deliver DeferredDelete in an ordinary
        // processEvents() call made outside an event loop. Without this the discarded widgets
        // would still be alive when the fixture's members are destroyed.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The panel is built and shown before the element is selected, so its content arrives through
    // the selection change, as it does when a user clicks. The callback reads `respuesta` when it
    // is called, so a test can change the answer after opening.
    void abrir(const QString& id)
    {
        AccionesPanelPropiedades acciones;
        acciones.elegirFuente = [this]() -> QCoro::Task<std::optional<ReferenciaParametro>> {
            ++preguntas;
            co_return respuesta;
        };
        panel = std::make_unique<PanelPropiedades>(&c, std::move(acciones));
        UtilWidgets::mostrar(panel.get(), QSize(360, 1600));
        c.seleccionar(id);
        UtilWidgets::procesar();
    }
    // Replaces the whole rule list of the element, it does not append. The change goes through the
    // controller and not through the panel, so the panel has to pick it up by itself before the
    // widgets are looked up.
    void poner(const QString& id, const QList<EstadoElemento>& estados)
    {
        Edicion::actualizarElemento(c, id,
                                    [estados](const PunteroElemento& e) { return e->conEstados(estados); });
        UtilWidgets::procesar();
    }
    // Reads the element as the controller holds it now, so the tests compare the document and not
    // what the widgets show. The id must exist, because the found pointer is used without a check.
    QList<EstadoElemento> estados(const QString& id) { return buscar(c.pantalla(), id)->estados(); }
    template <class W> W* fila(const QString& clave) { return ApoyoPanel::fila<W>(panel->lista(), clave); }
    // The key holds the position, as in "estado_T_0", so after a move the same index names another
    // rule. An index past the end gives null, which is how a removed card is checked.
    TarjetaEstado* tarjeta(const QString& id, int i)
    {
        return fila<TarjetaEstado>(u"estado_"_s + id + u'_' + QString::number(i));
    }
    // The add button has one key while the list is empty and another once there are rules. Trying
    // both lets a test click it without knowing which state the list is in.
    QAbstractButton* botonAnadir()
    {
        if (auto* b = fila<BotonContorno>(u"estados_anadir_primera"_s))
            return b;
        return fila<BotonContorno>(u"estados_anadir_otra"_s);
    }

    // Declared first so that it is destroyed last: members die in reverse order, and the
    // controller and the panel must not outlive the clock their timers run on.
    RelojFalso reloj{QDateTime(QDate(2025, 3, 1), QTime(9, 0), Qt::UTC)};
    EditorDiagramaController c;
    std::unique_ptr<PanelPropiedades> panel;
    // Empty stands for a cancelled selector, which is the starting state of each test.
    std::optional<ReferenciaParametro> respuesta;
    int preguntas = 0;
};

TEST_F(ReglasPanel, AnadirLaPrimeraConElSelectorCanceladoNoCambiaNada)
{
    abrir(u"T"_s);
    EXPECT_EQ(fila<Ayuda>(u"estados_ayuda"_s)->texto(), SeccionEstados::ayudaVacia);
    const auto antes = c.diagrama();
    UtilWidgets::clic(botonAnadir());
    EXPECT_EQ(preguntas, 1);
    // The whole diagram is compared, not just the rules, so a cancelled selector may not leave a
    // trace anywhere in the document.
    EXPECT_EQ(c.diagrama(), antes);
    EXPECT_FALSE(c.puedeDeshacer());

    // Con respuesta: igual a 1, la fuente elegida y el borde encendido, con su fila de color.
    respuesta = temperatura;
    UtilWidgets::clic(botonAnadir());
    ASSERT_EQ(estados(u"T"_s).size(), 1);
    const EstadoElemento nuevo = estados(u"T"_s)[0];
    EXPECT_EQ(nuevo.fuente(), temperatura);
    EXPECT_EQ(nuevo.operador(), OperadorRegla::igual);
    EXPECT_EQ(nuevo.valor().valor(), 1.0);
    EXPECT_EQ(nuevo.bordeColor(), std::optional<QRgb>(0xFFBE2918));
    // The border is the only effect a new rule brings. Any other one switched on here would change
    // the element in a way the user did not ask for.
    EXPECT_FALSE(nuevo.ocultar() || nuevo.parpadear() || nuevo.relleno() || nuevo.opacidad() ||
                 nuevo.texto() || nuevo.animacion() || nuevo.colorTexto());
    EXPECT_EQ(c.pasosDeshacer(), 1);
    TarjetaEstado* t = tarjeta(u"T"_s, 0);
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->ficha(Efecto::borde)->activo());
    auto* borde = qobject_cast<FilaColor*>(t->detalle(u"borde"_s));
    ASSERT_TRUE(borde);
    EXPECT_EQ(borde->muestra()->color(), std::optional<QRgb>(0xFFBE2918));
    EXPECT_EQ(fila<Ayuda>(u"estados_ayuda"_s)->texto(), SeccionEstados::ayudaConEstados);

    // La siguiente toma la fuente de la última sin preguntar.
    UtilWidgets::clic(botonAnadir());
    // Still 2: one for the cancelled try and one for the answered one. This third click must not
    // call the selector.
    EXPECT_EQ(preguntas, 2);
    ASSERT_EQ(estados(u"T"_s).size(), 2);
    EXPECT_EQ(estados(u"T"_s)[1].fuente(), temperatura);
    // The last rule has the value 1, so the next one gets 1 + 1 = 2 and the two rules do not start
    // with the same condition.
    EXPECT_EQ(estados(u"T"_s)[1].valor().valor(), 2.0);
}

// Without `ultimo` the list is empty, and `operador` is then just the operator expected from the
// new rule. Otherwise it is both the operator of the last rule and the one to be inherited.
struct CasoNuevo
{
    std::optional<double> ultimo;
    OperadorRegla operador;
    double esperado;
};

class ValorNuevo : public testing::TestWithParam<CasoNuevo>
{
};

TEST_P(ValorNuevo, ElDelUltimoRedondeadoHaciaAbajoMasUno)
{
    QList<EstadoElemento> lista;
    if (GetParam().ultimo)
        lista.append(estado(temperatura, GetParam().operador, *GetParam().ultimo));
    // The existing rule uses `temperatura` while `presion` is passed in, so the last check shows
    // that the source comes from the argument and not from the list.
    const EstadoElemento e = nuevoEstado(lista, presion);
    EXPECT_EQ(e.valor().valor(), GetParam().esperado);
    EXPECT_EQ(e.operador(), GetParam().operador);
    EXPECT_EQ(e.fuente(), presion);
}

// 2.7 goes down to 2 and gives 3. The negative case fixes the direction of the rounding: -0.5 goes
// down to -1 and gives 0, where cutting off the decimals would give 1. A whole number such as 4
// simply gives 5, and an empty list gives 1 with `igual`.
INSTANTIATE_TEST_SUITE_P(Tabla, ValorNuevo,
                         testing::Values(CasoNuevo{2.7, OperadorRegla::mayor, 3},
                                         CasoNuevo{-0.5, OperadorRegla::menor, 0},
                                         CasoNuevo{std::nullopt, OperadorRegla::igual, 1},
                                         CasoNuevo{4, OperadorRegla::entre, 5}));

TEST_F(ReglasPanel, LasFlechasSeApaganEnLosExtremosYMuevenUnPaso)
{
    abrir(u"T"_s);
    // A single rule is first and last at once, so both arrows are off.
    poner(u"T"_s, {estado(temperatura, OperadorRegla::igual, 1)});
    EXPECT_FALSE(tarjeta(u"T"_s, 0)->subir()->isEnabled());
    EXPECT_FALSE(tarjeta(u"T"_s, 0)->bajar()->isEnabled());

    poner(u"T"_s, {estado(temperatura, OperadorRegla::igual, 1), estado(temperatura, OperadorRegla::igual, 2),
                   estado(temperatura, OperadorRegla::igual, 3)});
    EXPECT_FALSE(tarjeta(u"T"_s, 0)->subir()->isEnabled());
    EXPECT_TRUE(tarjeta(u"T"_s, 0)->bajar()->isEnabled());
    EXPECT_TRUE(tarjeta(u"T"_s, 1)->subir()->isEnabled());
    EXPECT_TRUE(tarjeta(u"T"_s, 1)->bajar()->isEnabled());
    EXPECT_TRUE(tarjeta(u"T"_s, 2)->subir()->isEnabled());
    EXPECT_FALSE(tarjeta(u"T"_s, 2)->bajar()->isEnabled());
    EXPECT_EQ(tarjeta(u"T"_s, 2)->numero()->text(), u"3.  SI"_s);

    // The rules differ only in their value, so the list of values shows their order.
    const auto valores = [this] {
        QList<double> v;
        for (const EstadoElemento& e : estados(u"T"_s))
            v.append(e.valor().valor());
        return v;
    };
    // From 1, 2, 3, moving the first down gives 2, 1, 3. Moving the last up then gives 2, 3, 1,
    // and removing the middle one leaves 2, 1. The card is fetched again for each click because
    // the index now names another rule.
    UtilWidgets::clic(tarjeta(u"T"_s, 0)->bajar());
    EXPECT_EQ(valores(), (QList<double>{2, 1, 3}));
    UtilWidgets::clic(tarjeta(u"T"_s, 2)->subir());
    EXPECT_EQ(valores(), (QList<double>{2, 3, 1}));
    UtilWidgets::clic(tarjeta(u"T"_s, 1)->quitar());
    EXPECT_EQ(valores(), (QList<double>{2, 1}));
    EXPECT_FALSE(tarjeta(u"T"_s, 2));
}

TEST_F(ReglasPanel, EntreSiembraElSegundoValorYOtroOperadorLoQuita)
{
    abrir(u"T"_s);
    // No operator is given, so the text shown next also fixes `igual` as the default one. The
    // value is a whole number so that the seeded second value can be checked to be whole as well.
    poner(u"T"_s, {EstadoElemento().copyWith({.fuente = temperatura, .valor = Numero::entero(5)})});
    TarjetaEstado* t = tarjeta(u"T"_s, 0);
    // The dropdown is driven by position, and its options follow the order of operadoresRegla().
    const auto indice = [](OperadorRegla o) { return static_cast<int>(operadoresRegla().indexOf(o)); };
    EXPECT_EQ(t->operador()->textoMostrado(), u"=  Igual a"_s);
    t->operador()->elegir(indice(OperadorRegla::entre));
    UtilWidgets::procesar();
    // The first value 5 seeds 15 as the upper end, so the range is not empty from the start.
    ASSERT_EQ(estados(u"T"_s)[0].valor2(), std::optional<Numero>(Numero::entero(15)));
    // With `entre` the single value field gives way to the pair from and to. Both the single field
    // and the lower one stand for the same stored value, so the 5 has to show up in the new field.
    auto* desde = t->findChild<CampoNumero*>(u"desde"_s);
    EXPECT_TRUE(desde->isVisible());
    EXPECT_FALSE(t->valor()->isVisible());
    EXPECT_EQ(desde->linea()->text(), u"5"_s);
    EXPECT_TRUE(t->hasta()->isVisible());
    EXPECT_EQ(t->hasta()->linea()->text(), u"15"_s);

    // Otra vez `entre` con el segundo valor puesto: se conserva.
    Edicion::actualizarElemento(c, u"T"_s, [](const PunteroElemento& e) {
        return e->conEstados({e->estados()[0].copyWith({.operador = OperadorRegla::igual})});
    });
    EXPECT_EQ(conOperador(estados(u"T"_s)[0], OperadorRegla::entre).valor2(),
              std::optional<Numero>(Numero::entero(15)));

    // The same card pointer is used through all these operator changes, so the test also relies on
    // the card being updated in place and not replaced.
    t->operador()->elegir(indice(OperadorRegla::menorIgual));
    UtilWidgets::procesar();
    EXPECT_EQ(estados(u"T"_s)[0].operador(), OperadorRegla::menorIgual);
    EXPECT_FALSE(estados(u"T"_s)[0].valor2());
    EXPECT_TRUE(t->valor()->isVisible());
    EXPECT_FALSE(t->hasta()->isVisible());
}

struct CasoFichas
{
    const char* id;
    bool colorTexto;
    bool texto;
};

class FichasPorTipo : public testing::TestWithParam<CasoFichas>
{
};

TEST_P(FichasPorTipo, ElColorDeTextoConEstiloYElTextoEnTextosYBotones)
{
    const Diagrama d = muestra();
    const PunteroElemento e = buscar(d.pantallas()[0], QString::fromUtf8(GetParam().id));
    ASSERT_TRUE(e);
    const QList<Efecto> efectos = Efectos::para(*e);
    EXPECT_EQ(efectos.contains(Efecto::colorTexto), GetParam().colorTexto);
    EXPECT_EQ(efectos.contains(Efecto::texto), GetParam().texto);
    // These six are offered to every element of the table; only the text and its colour depend on
    // the kind.
    for (Efecto siempre : {Efecto::ocultar, Efecto::parpadear, Efecto::animacion, Efecto::relleno,
                           Efecto::borde, Efecto::opacidad})
        EXPECT_TRUE(efectos.contains(siempre));
}

// The shape and the image have neither chip. The parameter has a text style but no text of its own
// to replace, so it gets only the colour. Text and button get both.
INSTANTIATE_TEST_SUITE_P(Tabla, FichasPorTipo,
                         testing::Values(CasoFichas{"F", false, false}, CasoFichas{"I", false, false},
                                         CasoFichas{"P", true, false}, CasoFichas{"T", true, true},
                                         CasoFichas{"B", true, true}));

TEST_F(ReglasPanel, ElTextoCopiaElDelElementoYApagarYEncenderVuelveAlInicial)
{
    abrir(u"B"_s);
    for (const auto& [id, esperado] : {std::pair{u"B"_s, u"Arrancar"_s}, std::pair{u"T"_s, u"T"_s}}) {
        c.seleccionar(id);
        UtilWidgets::procesar();
        // A fresh rule without effects, so the click on the chip turns the text on and does not
        // turn it off.
        poner(id, {estado(temperatura, OperadorRegla::igual, 1)});
        UtilWidgets::clic(tarjeta(id, 0)->ficha(Efecto::texto));
        EXPECT_EQ(estados(id)[0].texto(), std::optional<QString>(esperado)) << id.toStdString();
        ASSERT_TRUE(qobject_cast<CampoTexto*>(tarjeta(id, 0)->detalle(u"texto"_s)));
    }

    // Una opacidad cambiada, apagada y encendida otra vez: 40 %, no la de antes.
    poner(u"T"_s, {estado(temperatura, OperadorRegla::igual, 1).copyWith({.opacidad = 0.9})});
    UtilWidgets::clic(tarjeta(u"T"_s, 0)->ficha(Efecto::opacidad));
    EXPECT_FALSE(estados(u"T"_s)[0].opacidad());
    // Opacity was the only effect, so with it off the card shows a plain label in place of the
    // detail rows.
    EXPECT_TRUE(qobject_cast<QLabel*>(tarjeta(u"T"_s, 0)->detalle(u"ninguno"_s)));
    UtilWidgets::clic(tarjeta(u"T"_s, 0)->ficha(Efecto::opacidad));
    EXPECT_EQ(estados(u"T"_s)[0].opacidad(), std::optional<double>(0.4));
}

TEST_F(ReglasPanel, LaIntensidadDesapareceAlGirar)
{
    abrir(u"F"_s);
    poner(u"F"_s, {estado(temperatura, OperadorRegla::igual, 1)});
    UtilWidgets::clic(tarjeta(u"F"_s, 0)->ficha(Efecto::animacion));
    ASSERT_TRUE(estados(u"F"_s)[0].animacion());
    const AnimacionContinua inicial = *estados(u"F"_s)[0].animacion();
    // The strength of 0.6 is what the slider below shows as 60%.
    EXPECT_EQ(inicial, AnimacionContinua(TipoAnimContinua::temblar, VelocidadAnimacion::normal, 0.6, 0));
    auto* intensidad = qobject_cast<DeslizadorSimple*>(tarjeta(u"F"_s, 0)->detalle(u"intensidad"_s));
    ASSERT_TRUE(intensidad);
    EXPECT_EQ(intensidad->textoValor(), u"60%"_s);
    auto* tipo = qobject_cast<Fila*>(tarjeta(u"F"_s, 0)->detalle(u"animacion"_s));
    ASSERT_TRUE(tipo);
    auto* desplegable = qobject_cast<DesplegableEditor*>(tipo->control());
    desplegable->elegir(static_cast<int>(animacionesEstado().indexOf(TipoAnimContinua::girar)));
    UtilWidgets::procesar();
    EXPECT_EQ(estados(u"F"_s)[0].animacion()->tipo(), TipoAnimContinua::girar);
    // Strength has no meaning for a turn, so only that row goes; the row that picks the animation
    // has to stay, or there would be no way back.
    EXPECT_FALSE(tarjeta(u"F"_s, 0)->detalle(u"intensidad"_s));
    EXPECT_TRUE(tarjeta(u"F"_s, 0)->detalle(u"animacion"_s));
}

TEST_F(ReglasPanel, UnCampoDePruebaPorFuenteYLaPistaDeLasQueSeCumplen)
{
    abrir(u"P"_s);
    // Three rules but a single field: two of them share a source and the one without a source gets
    // none. With one field the label is generic; with two sources each label names its own.
    poner(u"P"_s,
          {estado(temperatura, OperadorRegla::mayor, 5), estado(std::nullopt, OperadorRegla::igual, 0),
           estado(temperatura, OperadorRegla::menor, 0)});
    const QString claveTemp = u"prueba_P_"_s + temperatura.clave();
    auto* campo = fila<CampoPruebaEstados>(claveTemp);
    ASSERT_TRUE(campo);
    EXPECT_EQ(campo->rotulo(), u"Probar con valor"_s);
    EXPECT_EQ(panel->lista()->findChildren<CampoPruebaEstados*>().size(), 1);
    EXPECT_FALSE(tarjeta(u"P"_s, 0)->cumple());

    // Cuatro reglas de la misma fuente, de las que se cumplen la 2 y la 4 (y una de otra fuente).
    poner(u"P"_s,
          {estado(temperatura, OperadorRegla::mayor, 50), estado(temperatura, OperadorRegla::mayor, 5),
           estado(presion, OperadorRegla::mayor, 0), estado(temperatura, OperadorRegla::menor, 0),
           estado(temperatura, OperadorRegla::entre, 6).copyWith({.valor2 = Numero::entero(9)})});
    EXPECT_EQ(panel->lista()->findChildren<CampoPruebaEstados*>().size(), 2);
    campo = fila<CampoPruebaEstados>(claveTemp);
    ASSERT_TRUE(campo);
    EXPECT_EQ(campo->rotulo(), u"Probar: Temperatura"_s);
    EXPECT_EQ(fila<CampoPruebaEstados>(u"prueba_P_"_s + presion.clave())->rotulo(), u"Probar: Presión"_s);

    // 13 is above 5 but not above 50, not below 0 and outside 6 to 9, so only the second rule
    // holds. The third watches the other source, which has no test value, and stays unlit.
    QTest::keyClicks(campo->campo()->linea(), u"13"_s);
    UtilWidgets::procesar();
    EXPECT_EQ(c.pruebas().valores().value(temperatura.clave()), 13.0);
    EXPECT_EQ(campo->campo()->resultado(), std::optional<QString>(u"Se cumple la 2"_s));
    const auto resaltadas = [this] {
        QList<bool> r;
        for (int i = 0; i < 5; ++i)
            r.append(tarjeta(u"P"_s, i)->cumple());
        return r;
    };
    EXPECT_EQ(resaltadas(), (QList<bool>{false, true, false, false, false}));
    // 7 is above 5 and inside 6 to 9. The hint counts positions in the whole list, so it says 5
    // and not 4, the place that rule has among those of this source.
    campo->campo()->linea()->setText(u"7"_s);
    UtilWidgets::procesar();
    EXPECT_EQ(campo->campo()->resultado(), std::optional<QString>(u"Se cumplen la 2, 5"_s));
    EXPECT_EQ(resaltadas(), (QList<bool>{false, true, false, false, true}));
    campo->campo()->linea()->setText(u"-3"_s);
    UtilWidgets::procesar();
    EXPECT_EQ(campo->campo()->resultado(), std::optional<QString>(u"Se cumple la 4"_s));
    campo->campo()->linea()->setText(u"100"_s);
    UtilWidgets::procesar();
    EXPECT_EQ(campo->campo()->resultado(), std::optional<QString>(u"Se cumplen la 1, 2"_s));
    campo->campo()->linea()->setText(u"2"_s);
    UtilWidgets::procesar();
    EXPECT_EQ(campo->campo()->resultado(), std::optional<QString>(u"No se cumple ninguna"_s));
    // An empty field removes the test value instead of storing 0, which would make no rule hold
    // but still show a hint. Here the hint itself has to go.
    campo->campo()->linea()->clear();
    UtilWidgets::procesar();
    EXPECT_FALSE(c.pruebas().valores().contains(temperatura.clave()));
    EXPECT_FALSE(campo->campo()->resultado());
}

TEST_F(ReglasPanel, UnArrastreDeOpacidadEsUnPasoYOtroTrasUnaPausaOtro)
{
    abrir(u"F"_s);
    poner(u"F"_s, {estado(temperatura, OperadorRegla::igual, 1).copyWith({.opacidad = 0.4})});
    // Taken after the rule is in place, so only the drags are counted.
    const auto pasos = c.pasosDeshacer();
    auto* opacidad = qobject_cast<DeslizadorSimple*>(tarjeta(u"F"_s, 0)->detalle(u"opacidad"_s));
    ASSERT_TRUE(opacidad);
    EXPECT_EQ(opacidad->textoValor(), u"40%"_s);
    BarraDeslizador* barra = opacidad->barra();
    // Takes fractions of the bar's width. The four moves are 100 ms apart on the fake clock, so a
    // whole drag lasts 400 ms with no gap long enough to split it into several undo steps.
    const auto arrastrar = [&](double desde, double hasta) {
        const int y = barra->height() / 2;
        QTest::mousePress(barra, Qt::LeftButton, {}, QPoint(qRound(barra->width() * desde), y));
        for (int i = 1; i <= 4; ++i) {
            reloj.avanzar(100ms);
            // Built by hand so that it says what a drag says in Qt: no button caused the move, but
            // the left one is held down.
            QMouseEvent mover(
                QEvent::MouseMove, QPointF(barra->width() * (desde + (hasta - desde) * i / 4.0), y),
                barra->mapToGlobal(QPointF(barra->width() * (desde + (hasta - desde) * i / 4.0), y)),
                Qt::NoButton, Qt::LeftButton, {});
            QApplication::sendEvent(barra, &mover);
        }
        QTest::mouseRelease(barra, Qt::LeftButton, {}, QPoint(qRound(barra->width() * hasta), y));
        UtilWidgets::procesar();
    };
    arrastrar(0.2, 0.8);
    EXPECT_EQ(c.pasosDeshacer(), pasos + 1);
    const double tras = *estados(u"F"_s)[0].opacidad();
    EXPECT_GT(tras, 0.7);
    // The opacity is stored in whole hundredths, whatever pixel the drag ends on.
    EXPECT_EQ(tras, std::round(tras * 100) / 100);
    reloj.avanzar(1500ms);
    arrastrar(0.8, 0.3);
    EXPECT_EQ(c.pasosDeshacer(), pasos + 2);
    // One undo goes back to the end of the first drag, not to some point along the second one.
    c.deshacer();
    EXPECT_EQ(*estados(u"F"_s)[0].opacidad(), tras);
}

} // namespace SeccionEstadosTestInterno
