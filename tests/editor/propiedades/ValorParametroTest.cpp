// Las filas de un elemento de valor en el panel sobre un controlador de verdad: la caja del origen (un
// equipo de otra instalación, un calculado borrado), la etiqueta que se guarda tal cual o se quita en
// blanco, la escritura según la categoría y su cambio con el origen (por el selector del origen de
// verdad cuando hay calculados), las filas de un comando con y sin icono, la tabla de tamaños y los pasos de
// deshacer de un arrastre del tamaño del icono con el reloj falso.

#include "ApoyoEdicion.h"
#include "ApoyoPanel.h"

#include "Diagrama/Documento/ElementoParametro.h"
#include "Editor/Calculado/DialogoCalculado.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionIcono.h"
#include "Editor/Propiedades/SeccionesPropiedades.h"
#include "Editor/Propiedades/ValorParametro.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Toolkit/Navegador.h"

#include "NombreCaso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <chrono>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace ApoyoEdicion;
using namespace Propiedades;

namespace ValorParametroTestInterno {

// Un valor "P" de 200 × 100; `resto`: claves más, empezando por coma.
std::string valor(const std::string& resto)
{
    // The id P is the one that abrir() selects and el() looks up, so the three have to agree.
    return R"({"id":"P","tipo":"parametro",)" + marco(10, 10, 200, 100) + resto + "}";
}

// The size of 20 is the base for the automatic sizes: it is what makes the name 12 when the view
// is stacked.
const std::string lectura =
    R"(,"controlUuid":"u1","parametroId":4,"nombre":"Temperatura","equipo":"Cámara 2",)"
    R"("categoria":"ANALOG_INPUT","estiloTexto":{"tamano":20})";
// Begins with a comma so that it can be chained after other keys, in any order.
const std::string icono = R"(,"icono":{"icono":"bomba"})";

// What the parameter selector would return. Its ids differ from the u1 and 4 of the documents, so
// a test can tell that the origin really changed.
EleccionParametro eleccion(const QString& categoria, const QString& unidad = u"ºC"_s)
{
    EleccionParametro e;
    e.control.uuid = u"u7"_s;
    e.control.nombre = u"Central"_s;
    e.parametro.id = 12;
    e.parametro.nombre = u"Consigna"_s;
    e.parametro.unidad = unidad;
    e.parametro.categoria = CategoriaParametro::desdeCloud(categoria);
    return e;
}

// Sets up the whole path of an edit: a controller with one element, a panel that watches it and a
// navigator that hosts the dialogs. The tests click on rows of the panel and read the outcome from
// the document through el().
class Valor : public ApoyoPanel::ConCajaTemporal
{
protected:
    // Lo que las listas soltaron se borra ahora, con el reloj falso aún vivo.
    ~Valor() override
    {
        // The order matters: first the widgets go, then the deletions they left pending. It is
        // done in the body of the destructor because c and reloj, being members, are destroyed
        // only after it.
        navegador.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    void abrir(const std::string& resto, const std::string& documentoResto = {}, bool conSelector = true)
    {
        // The panel keeps a plain pointer to the controller, so this one is created first.
        c = std::make_unique<EditorDiagramaController>(
            leer(documento(pantalla("p1", "Sala", valor(resto)), documentoResto)));
        AccionesPanelPropiedades acciones;
        // With conSelector false the function stays empty, which is how the panel learns that
        // there is no selector to open.
        if (conSelector)
            acciones.elegirParametro = [this]() -> QCoro::Task<std::optional<EleccionParametro>> {
                // Counts requests and not choices, so a cancelled one adds to it as well.
                ++pedidas;
                // A copy of siguiente is returned and it is not used up: the same answer is given
                // until the test changes it. There is no co_await, so the answer is ready by the
                // time the call returns.
                co_return siguiente;
            };
        navegador = std::make_unique<Navegador>();
        auto* pagina = new QWidget;
        auto* capa = new QVBoxLayout(pagina);
        capa->setContentsMargins(0, 0, 0, 0);
        // The page becomes its parent through the layout, so panel is only a pointer to look
        // through and must not be deleted by hand.
        panel = new PanelPropiedades(c.get(), std::move(acciones));
        capa->addWidget(panel);
        navegador->empujar(pagina, Transicion::ninguna());
        // The window is very tall so that the rows can be clicked without scrolling to them.
        UtilWidgets::mostrar(navegador.get(), QSize(380, 2600));
        c->seleccionar(u"P"_s);
    }
    // Gives nullptr when the row is not in the list. Ask for it again after an edit, because the
    // change may have swapped some rows for others.
    template <class W> W* fila(const QString& clave) { return ApoyoPanel::fila<W>(panel->lista(), clave); }
    const ElementoParametro& el()
    {
        // The cast is unchecked and holds because valor() writes P as a "parametro". An edit puts
        // a new element in place of the old one, so the reference should not be kept across it.
        return static_cast<const ElementoParametro&>(*buscar(c->pantalla(), u"P"_s));
    }
    CajaOrigen* origen() { return fila<CajaOrigen>(u"origen"_s); }
    QStringList tamanos()
    {
        QStringList r;
        // Rows that are not there are skipped, so the result tells both which ones exist and what
        // they show. mid(4) drops "tam_": "tam_icono" at 36 gives "icono=36".
        for (const QString& clave : {u"tam_nombre"_s, u"tam_valor"_s, u"tam_unidad"_s, u"tam_icono"_s})
            if (auto* f = fila<FilaTamano>(clave))
                r.append(clave.mid(4) + u"="_s + QString::number(f->deslizador()->numero()));
        return r;
    }

    // Members are destroyed in reverse order, so the clock, declared first, outlives the
    // controller and the widgets that are timed by it.
    RelojFalso reloj;
    std::unique_ptr<EditorDiagramaController> c;
    std::unique_ptr<Navegador> navegador;
    PanelPropiedades* panel = nullptr;
    // No value stands for a selector closed without choosing.
    std::optional<EleccionParametro> siguiente;
    int pedidas = 0;
};

// ─── El origen ─────────────────────────────────────────────────────────────────────────────────

TEST_F(Valor, UnEquipoDeOtraInstalacionLoDiceConSuNombre)
{
    // The entry is found by the uuid of the element's control: both are u1.
    abrir(lectura, R"(,"controlesAjenos":{"u1":{"cloud":"cl-2","instalacionId":8,"instalacion":"Nave B"}})");
    ASSERT_NE(origen(), nullptr);
    EXPECT_TRUE(origen()->ajena()->isVisible());
    EXPECT_EQ(origen()->ajena()->toolTip(), u"De otra instalación: Nave B"_s);
    EXPECT_EQ(origen()->equipo()->text(), u"Cámara 2"_s);
    EXPECT_EQ(origen()->nombre()->text(), u"Temperatura"_s);
    EXPECT_FALSE(origen()->formula()->isVisible());
}

TEST_F(Valor, SinNombreDeInstalacionOSinParametroLoDiceSinMas)
{
    // Three gaps at once: the installation has no name, so the hint is cut short; the element has
    // no equipment, so that label hides; and with no name of its own it shows its id, 4.
    abrir(R"(,"controlUuid":"u1","parametroId":4)", R"(,"controlesAjenos":{"u1":{"cloud":"cl-2"}})");
    EXPECT_EQ(origen()->ajena()->toolTip(), u"De otra instalación"_s);
    EXPECT_FALSE(origen()->equipo()->isVisible());
    EXPECT_EQ(origen()->nombre()->text(), u"Parámetro 4"_s);
}

TEST_F(Valor, UnCalculadoBorradoLoDiceYSigueCambiandose)
{
    // The document has no calculated value c9. The name "Salto" is still stored in the element,
    // but the box gives the deletion priority over it.
    abrir(R"(,"calculadoId":"c9","nombre":"Salto")");
    EXPECT_TRUE(origen()->tipo()->isVisible());
    EXPECT_EQ(origen()->nombre()->text(), u"Cálculo borrado"_s);
    EXPECT_FALSE(origen()->formula()->isVisible());
    EXPECT_FALSE(origen()->ajena()->isVisible());
    // Changing the origin is the way out of a deleted calculation, so the button has to stay
    // enabled.
    EXPECT_TRUE(origen()->cambiar()->isEnabled());
    EXPECT_EQ(fila<Ayuda>(u"lectura"_s)->texto(),
              u"Calculado: se ve el resultado de su fórmula; no se escribe."_s);
}

TEST_F(Valor, SinElSelectorDelEditorCambiarParametroQuedaDesactivado)
{
    abrir(lectura, {}, false);
    EXPECT_FALSE(origen()->cambiar()->isEnabled());
}

// ─── La etiqueta ───────────────────────────────────────────────────────────────────────────────

struct CasoEtiqueta
{
    const char* nombre;
    QString escrito;
    // No value means that the label is removed from the element, not that it is stored empty.
    std::optional<QString> guardado;
};

// Valor already derives from testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class Etiqueta : public Valor, public testing::WithParamInterface<CasoEtiqueta>
{
};

TEST_P(Etiqueta, SeGuardaTalCualOSeQuitaEnBlanco)
{
    // It starts with a label so that the blank case proves a removal; with none from the start it
    // would pass without doing anything.
    abrir(lectura + R"(,"etiqueta":"Antes")");
    auto* campo = fila<CampoTexto>(u"etiqueta_P"_s);
    ASSERT_NE(campo, nullptr);
    campo->linea()->setFocus();
    // With everything selected, the first key replaces "Antes" instead of adding to it.
    campo->linea()->selectAll();
    QTest::keyClicks(campo->linea(), GetParam().escrito);
    EXPECT_EQ(el().etiqueta(), GetParam().guardado);
    // In the blank case the document has no label but the field still shows the three spaces: the
    // refresh after each key must not overwrite what is being typed.
    EXPECT_EQ(campo->linea()->text(), GetParam().escrito);
}

INSTANTIATE_TEST_SUITE_P(Casos, Etiqueta,
                         testing::Values(CasoEtiqueta{"espacios", u"   "_s, std::nullopt},
                                         CasoEtiqueta{"con_espacios", u"  Caudal "_s, u"  Caudal "_s},
                                         CasoEtiqueta{"normal", u"Caudal"_s, u"Caudal"_s}),
                         NombreCaso());

// ─── Escribirlo y cambiar de origen ────────────────────────────────────────────────────────────

TEST_F(Valor, UnaLecturaEnseniaLaAyudaYPasarAUnaConsignaEnseniaElInterruptorApagado)
{
    abrir(lectura);
    EXPECT_EQ(fila<TarjetaEscritura>(u"escritura"_s), nullptr);
    ASSERT_NE(fila<Ayuda>(u"lectura"_s), nullptr);
    EXPECT_EQ(fila<Ayuda>(u"lectura"_s)->texto(),
              u"Lectura: solo muestra el valor, no se puede modificar."_s);
    // The answer is set before the click because the coroutine reads it during the request.
    siguiente = eleccion(u"SET_POINT"_s);
    const qsizetype pasos = c->pasosDeshacer();
    UtilWidgets::clic(origen()->cambiar());
    EXPECT_EQ(pedidas, 1);
    // Control, id, name, equipment, category and unit change together, so a single undo has to
    // take them all back.
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    EXPECT_EQ(el().controlUuid(), u"u7"_s);
    EXPECT_EQ(el().parametroId(), 12);
    EXPECT_EQ(el().nombre(), u"Consigna"_s);
    EXPECT_EQ(el().equipo(), u"Central"_s);
    EXPECT_EQ(el().categoria(), u"SET_POINT"_s);
    EXPECT_EQ(el().unidad(), u"ºC"_s);
    // A set point can be written, but permission starts off: it is the user who grants it with the
    // switch.
    EXPECT_FALSE(el().permitirEscritura());
    auto* tarjeta = fila<TarjetaEscritura>(u"escritura"_s);
    ASSERT_NE(tarjeta, nullptr);
    EXPECT_EQ(tarjeta->titulo()->text(), u"Permitir cambiar el valor"_s);
    EXPECT_FALSE(tarjeta->interruptor()->valor());
    EXPECT_EQ(fila<Ayuda>(u"lectura"_s), nullptr);
    // El interruptor lo enciende, y la caja se tiñe en su animación.
    UtilWidgets::clic(tarjeta->interruptor()->boton());
    EXPECT_TRUE(el().permitirEscritura());
    // The 50 ms over the duration make sure that the animation has reached its end. The clock is
    // the fake one, so nothing really waits.
    reloj.avanzar(TarjetaEscritura::duracion + 50ms);
    EXPECT_DOUBLE_EQ(fila<TarjetaEscritura>(u"escritura"_s)->tinte(), 1.0);
}

TEST_F(Valor, UnComandoEnciendeLaEscrituraYOtroParametroLaApaga)
{
    abrir(lectura);
    // A command comes without a unit, so the default ºC is replaced by an empty text.
    siguiente = eleccion(u"COMMAND"_s, QString());
    UtilWidgets::clic(origen()->cambiar());
    // Unlike the set point above, a command gets permission on its own as soon as it is chosen.
    EXPECT_TRUE(el().permitirEscritura());
    EXPECT_EQ(el().categoria(), u"COMMAND"_s);
    ASSERT_NE(fila<TarjetaEscritura>(u"escritura"_s), nullptr);
    EXPECT_EQ(fila<TarjetaEscritura>(u"escritura"_s)->titulo()->text(), u"Permitir enviar el comando"_s);
    // Un comando lleva "Texto del botón" y no las filas de vista, etiqueta, unidad ni decimales.
    EXPECT_NE(fila<CampoTexto>(u"texto_boton_P"_s), nullptr);
    // Asking for a plain QWidget finds the row whatever its class is, so a null here really means
    // that there is none.
    for (const QString& clave : {u"etiqueta_P"_s, u"vista"_s, u"mostrar_etiqueta"_s, u"decimales"_s})
        EXPECT_EQ(fila<QWidget>(clave), nullptr) << clave.toStdString();

    siguiente = eleccion(u"CONFIG_PARAMETER"_s);
    UtilWidgets::clic(origen()->cambiar());
    // The permission that the command switched on is not carried over to the next parameter.
    EXPECT_FALSE(el().permitirEscritura());
    EXPECT_EQ(el().categoria(), u"CONFIG_PARAMETER"_s);
    EXPECT_NE(fila<CampoTexto>(u"etiqueta_P"_s), nullptr);

    // Cancelar no cambia nada.
    siguiente.reset();
    // Counted again here because the two changes above have already added their own steps.
    const qsizetype pasos = c->pasosDeshacer();
    UtilWidgets::clic(origen()->cambiar());
    EXPECT_EQ(c->pasosDeshacer(), pasos);
    EXPECT_EQ(el().categoria(), u"CONFIG_PARAMETER"_s);
}

// Con calculados en el documento, el selector del origen de verdad pregunta primero.
TEST_F(Valor, ConCalculadosElOrigenPreguntaPrimeroYUnCalculadoApagaLaEscritura)
{
    // Starts with writing allowed and with a unit, so the end of the test can tell what a
    // calculated value clears and what it leaves alone.
    abrir(
        R"(,"controlUuid":"u1","parametroId":4,"categoria":"SET_POINT","permitirEscritura":true,"unidad":"bar")",
        R"(,"calculados":[{"id":"c1","nombre":"Salto","expresion":"A - B","entradas":[]}])");
    // One full visit to the origin dialog: open it, let it come in, choose, let it go out. The
    // last line runs the pending deletions, because cards left over from an earlier visit would be
    // found by findChildren() and spoil the count of two.
    const auto elegirEnElOrigen = [&](const std::function<void()>& clic) {
        UtilWidgets::clic(origen()->cambiar());
        reloj.avanzar(300ms);
        clic();
        reloj.avanzar(300ms);
        UtilWidgets::procesar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    };
    // Cancelar en el origen: nada, y el selector de parámetros ni se abre.
    elegirEnElOrigen(
        [&] { UtilWidgets::clic(navegador->findChild<BotonDialogoSecundario*>(u"cancelarOrigen"_s)); });
    EXPECT_EQ(pedidas, 0);
    EXPECT_EQ(el().controlUuid(), u"u1"_s);
    // "Parámetro de un equipo" y cancelar el selector: nada.
    elegirEnElOrigen([&] { UtilWidgets::clic(navegador->findChild<TarjetaOrigenValor*>(u"origenCloud"_s)); });
    // The parameter selector does open this time, but siguiente was not set, so it answers as
    // cancelled.
    EXPECT_EQ(pedidas, 1);
    EXPECT_EQ(el().controlUuid(), u"u1"_s);
    // El calculado.
    elegirEnElOrigen([&] {
        const auto tarjetas = navegador->findChildren<TarjetaOrigenValor*>();
        // A failed ASSERT leaves only this lambda and the test goes on. It still has to come
        // before tarjetas[1], which would be out of range with a single card.
        ASSERT_EQ(tarjetas.size(), 2);
        EXPECT_EQ(tarjetas[1]->titulo(), u"Salto"_s);
        UtilWidgets::clic(tarjetas[1]);
    });
    EXPECT_EQ(el().calculadoId(), std::optional<QString>(u"c1"_s));
    // The link to the equipment is wiped, so the element cannot point to a parameter and to a
    // calculated value at once.
    EXPECT_EQ(el().controlUuid(), QString());
    EXPECT_EQ(el().parametroId(), 0);
    EXPECT_EQ(el().nombre(), u"Salto"_s);
    EXPECT_EQ(el().categoria(), QString());
    EXPECT_FALSE(el().permitirEscritura());
    // The unit is the one thing kept from the old origin: a formula brings none of its own here.
    EXPECT_EQ(el().unidad(), u"bar"_s);
    EXPECT_EQ(origen()->nombre()->text(), u"Salto"_s);
    EXPECT_EQ(origen()->formula()->text(), u"A - B"_s);
    EXPECT_TRUE(origen()->formula()->isVisible());
}

// ─── Las filas de un comando y los tamaños ─────────────────────────────────────────────────────

struct CasoTamanos
{
    const char* nombre;
    std::string resto;
    // Tells whether the row of the switch exists, not whether the switch is on: the last case has
    // the text hidden and still expects true.
    bool mostrarTexto;
    QStringList tamanos; // fila=valor a la vista (el guardado o el automático)
};

class Tamanos : public Valor, public testing::WithParamInterface<CasoTamanos>
{
};

TEST_P(Tamanos, LasFilasQueHayConSusAutomaticos)
{
    // The base size is 20 in all the cases, so any other number shown is automatic or comes from
    // resto.
    abrir(R"(,"controlUuid":"u1","parametroId":4,"estiloTexto":{"tamano":20})" + GetParam().resto);
    EXPECT_EQ(fila<Interruptor>(u"mostrar_texto"_s) != nullptr, GetParam().mostrarTexto);
    EXPECT_EQ(tamanos(), GetParam().tamanos);
    // The title appears only together with some size row; a command without an icon has neither.
    EXPECT_EQ(panel->lista()->seccion(u"TAMAÑOS"_s) != nullptr, !GetParam().tamanos.isEmpty());
}

const std::string comando = R"(,"categoria":"COMMAND")";

// With a base of 20, the stacked name shows 20 × 0.6 = 12. The automatic icon is 48 in a value and
// 36 in a command with text; in a command without text it takes the smaller side of the 200 × 100
// frame, 100. A stored size wins over the automatic one, as the 30 in the third case does. Hiding
// the label or the unit of a value also takes away its size row.
INSTANTIATE_TEST_SUITE_P(
    Casos, Tamanos,
    testing::Values(CasoTamanos{"valor", "", false, {u"nombre=20"_s, u"valor=20"_s, u"unidad=20"_s}},
                    CasoTamanos{"valor_apilado_con_icono",
                                R"(,"vista":"apilada")" + icono,
                                false,
                                {u"nombre=12"_s, u"valor=20"_s, u"unidad=20"_s, u"icono=48"_s}},
                    CasoTamanos{"valor_sin_etiqueta_ni_unidad",
                                R"(,"mostrarEtiqueta":false,"mostrarUnidad":false,"tamanoIcono":30)" + icono,
                                false,
                                {u"valor=20"_s, u"icono=30"_s}},
                    CasoTamanos{"comando_sin_icono", comando, false, {}},
                    CasoTamanos{"comando_con_icono", comando + icono, true, {u"valor=20"_s, u"icono=36"_s}},
                    // Sin el texto, el icono toma el lado menor del marco.
                    CasoTamanos{"comando_solo_icono",
                                comando + R"(,"mostrarEtiqueta":false)" + icono,
                                true,
                                {u"icono=100"_s}}),
    NombreCaso());

TEST_F(Valor, ElTextoDeUnComandoConIconoEsElTamanoDelValor)
{
    abrir(R"(,"controlUuid":"u1","parametroId":4,"estiloTexto":{"tamano":20})" + comando + icono);
    auto* texto = fila<FilaTamano>(u"tam_valor"_s);
    ASSERT_NE(texto, nullptr);
    // This row writes the size of the text style itself, so there is no automatic value to go back
    // to, neither before nor after typing one.
    EXPECT_FALSE(texto->conReinicio());
    ValorEditable* v = texto->deslizador()->valor();
    // The click turns the number into a text field. What is typed takes the place of the 20, so
    // the result is 31, and Return confirms it.
    QTest::mouseClick(v, Qt::LeftButton);
    QTest::keyClicks(v->linea(), u"31"_s);
    QTest::keyClick(v->linea(), Qt::Key_Return);
    EXPECT_EQ(el().estiloTexto().tamano(), 31);
    EXPECT_FALSE(fila<FilaTamano>(u"tam_valor"_s)->conReinicio());
}

TEST_F(Valor, UnArrastreDelTamanoDelIconoEsUnPasoYOtroTrasUnaPausaEsOtro)
{
    abrir(R"(,"controlUuid":"u1","parametroId":4,"estiloTexto":{"tamano":20})" + icono);
    auto* tam = fila<FilaTamano>(u"tam_icono"_s);
    ASSERT_NE(tam, nullptr);
    BarraDeslizador* barra = tam->deslizador()->barra();
    const int y = barra->height() / 2;
    const qsizetype antes = c->pasosDeshacer();
    QTest::mousePress(barra, Qt::LeftButton, {}, QPoint(barra->width() / 4, y));
    // Five moves of 8 pixels, 200 ms apart: a whole second passes within one gesture, and it still
    // has to count as a single step. The last move reaches the 40 pixels where the button is
    // released.
    for (int paso = 1; paso <= 5; ++paso) {
        reloj.avanzar(200ms);
        QTest::mouseMove(barra, QPoint(barra->width() / 4 + paso * 8, y));
    }
    QTest::mouseRelease(barra, Qt::LeftButton, {}, QPoint(barra->width() / 4 + 40, y));
    EXPECT_EQ(c->pasosDeshacer(), antes + 1);
    const std::optional<double> arrastrado = el().tamanoIcono();
    ASSERT_TRUE(arrastrado);
    // The pause is longer than the whole drag was. It separates the gestures, so the next change
    // opens a step of its own.
    reloj.avanzar(1300ms);
    // Asked for again because the row may have been renewed after the edit.
    barra = fila<FilaTamano>(u"tam_icono"_s)->deslizador()->barra();
    QTest::mousePress(barra, Qt::LeftButton, {}, QPoint(barra->width() - 20, y));
    // There is no move in between: a press on the bar is enough to change the value.
    QTest::mouseRelease(barra, Qt::LeftButton, {}, QPoint(barra->width() - 20, y));
    EXPECT_EQ(c->pasosDeshacer(), antes + 2);
    // The first undo returns to where the drag ended and the second to having no size of its own,
    // with none of the sizes in between.
    c->deshacer();
    EXPECT_EQ(el().tamanoIcono(), arrastrado);
    c->deshacer();
    EXPECT_EQ(el().tamanoIcono(), std::nullopt);
}

TEST_F(Valor, LosDecimalesYLaVista)
{
    abrir(lectura);
    auto* decimales = fila<FilaDecimales>(u"decimales"_s);
    ASSERT_NE(decimales, nullptr);
    EXPECT_EQ(decimales->desplegable()->textoMostrado(), u"Automático"_s);
    // It is the place in the list and not the number of decimals: 0 is "Automático", and 3 stores
    // 2.
    decimales->desplegable()->elegir(3);
    EXPECT_EQ(el().decimales(), std::optional<int>(2));
    EXPECT_EQ(fila<FilaDecimales>(u"decimales"_s)->desplegable()->textoMostrado(), u"2 decimales"_s);
    fila<FilaDecimales>(u"decimales"_s)->desplegable()->elegir(0);
    // "Automático" removes the value from the element instead of storing some number for it.
    EXPECT_EQ(el().decimales(), std::nullopt);
    UtilWidgets::clic(fila<SelectorVistaParametro>(u"vista"_s)->tarjeta(VistaParametro::apilada));
    EXPECT_EQ(el().vista(), VistaParametro::apilada);
    // Apilada, el nombre va al 60 % del valor.
    EXPECT_EQ(fila<FilaTamano>(u"tam_nombre"_s)->deslizador()->numero(), 12);
}

} // namespace ValorParametroTestInterno

namespace ValorParametroTestInterno {

// El panel de un valor de un equipo de otra instalación con un icono de cuatro estados, una regla y un
// valor de prueba que la cumple, en un navegador con las animaciones (el icono vivo se mueve: el reloj es el
// falso, para que dos pintados del mismo instante se puedan comparar): al acabar cada paso lo que se ve es
// lo mismo que un pintado nuevo. Con VELMORA_CAPTURAS_PANEL (una carpeta) guarda las capturas
// para mirarlas (bajo Xvfb, con QT_QPA_PLATFORM=xcb).
TEST(ValorALaVista, LoQueSeVeEsUnPintadoNuevo)
{
    RelojFalso reloj;
    // The folder is declared before the store, so it is deleted after the store has closed.
    QTemporaryDir carpetaCaja;
    AlmacenCajas almacen(carpetaCaja.path());
    // The shared instance keeps a pointer to a local store, so it has to be released before the
    // test ends.
    EstadoSecciones::instancia().usarAlmacen(&almacen);
    // The rule shows "cerrada" for values over 5. No test value is stored, so until one is typed
    // the panel has nothing to check the rule against.
    EditorDiagramaController c(leer(documento(
        pantalla("p1", "Sala",
                 valor(R"(,"controlUuid":"u1","parametroId":4,"nombre":"Posición válvula","equipo":"Central )"
                       R"(de frío","categoria":"SET_POINT","permitirEscritura":true,"unidad":"%",)"
                       R"("icono":{"icono":"valvula_3v","reglas":[{"operador":"mayor","valor":5,)"
                       R"("variante":"cerrada"}]})")),
        R"(,"controlesAjenos":{"u1":{"cloud":"cl-2","instalacionId":8,"instalacion":"Hospital Norte"}})")));
    // Held by a pointer so that the widgets can be destroyed at a chosen moment, while the
    // controller and the clock still exist.
    auto dueno = std::make_unique<Navegador>();
    Navegador& navegador = *dueno;
    auto* pagina = new QWidget;
    auto* capa = new QVBoxLayout(pagina);
    capa->setContentsMargins(0, 0, 0, 0);
    AccionesPanelPropiedades acciones;
    // It chooses nothing; it is there so that the panel is shown with its change button enabled.
    acciones.elegirParametro = []() -> QCoro::Task<std::optional<EleccionParametro>> {
        co_return std::nullopt;
    };
    auto* panel = new PanelPropiedades(&c, std::move(acciones));
    capa->addWidget(panel);
    navegador.empujar(pagina, Transicion::ninguna());
    UtilWidgets::mostrar(&navegador, QSize(360, 980));
    const QString carpeta = qEnvironmentVariable("VELMORA_CAPTURAS_PANEL");
    const auto mirar = [&](const char* nombre) {
        SCOPED_TRACE(nombre);
        // Goes past the fade of the panel, with 400 ms to spare. The clock then stays still, so
        // the two images can differ only if something on screen had not been repainted.
        reloj.avanzar(std::chrono::milliseconds(PanelPropiedades::duracionFundidoMs + 400));
        const QImage vista = navegador.grab().toImage();
        navegador.update();
        UtilWidgets::procesar();
        EXPECT_EQ(vista, navegador.grab().toImage());
        // Saved after the comparison and whatever its result, so the picture is also there when
        // the step fails.
        if (!carpeta.isEmpty())
            vista.save(carpeta + u"/valor_"_s + QString::fromUtf8(nombre) + u".png"_s);
    };
    c.seleccionar(u"P"_s);
    auto* scroll = panel->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);
    auto* caja = ApoyoPanel::fila<CajaOrigen>(panel->lista(), u"origen"_s);
    ASSERT_NE(caja, nullptr);
    scroll->ensureWidgetVisible(caja, 0, 200);
    mirar("origen_ajeno");
    EXPECT_EQ(caja->ajena()->toolTip(), u"De otra instalación: Hospital Norte"_s);

    // The key is made from the origin, control u1 and parameter 4, not from the id of the element.
    auto* campo = ApoyoPanel::fila<CampoPrueba>(panel->lista(), u"prueba_icono_u1#4"_s);
    ASSERT_NE(campo, nullptr);
    campo->linea()->setFocus();
    QTest::keyClicks(campo->linea(), u"8"_s);
    // The typed value may have renewed the row, so the field is looked up again before it is used.
    campo = ApoyoPanel::fila<CampoPrueba>(panel->lista(), u"prueba_icono_u1#4"_s);
    // Sin el cursor que parpadea.
    campo->linea()->clearFocus();
    scroll->ensureWidgetVisible(campo, 0, 60);
    mirar("icono_con_regla");
    auto* tarjeta = ApoyoPanel::fila<TarjetaReglaIcono>(panel->lista(), u"regla_icono_0"_s);
    ASSERT_NE(tarjeta, nullptr);
    // The typed 8 is greater than the 5 of the rule, so this rule decides and the field names its
    // variant.
    EXPECT_TRUE(tarjeta->decide());
    EXPECT_EQ(campo->resultado(), std::optional<QString>(u"Se ve: Cerrada"_s));

    auto* escritura = ApoyoPanel::fila<TarjetaEscritura>(panel->lista(), u"escritura"_s);
    ASSERT_NE(escritura, nullptr);
    scroll->ensureWidgetVisible(escritura, 0, 60);
    mirar("tamanos_y_escritura");
    // Writing is allowed from the start and the clock has gone past the animation, so the tint is
    // complete.
    EXPECT_DOUBLE_EQ(escritura->tinte(), 1.0);
    // First the store is let go, as it dies with the test; then the widgets go and their pending
    // deletions run, with the controller still alive.
    EstadoSecciones::instancia().usarAlmacen(nullptr);
    dueno.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

} // namespace ValorParametroTestInterno
