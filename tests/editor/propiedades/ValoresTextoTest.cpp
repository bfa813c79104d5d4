// Los editores de los valores de un texto y de los datos de una página: sus reglas (la clave libre, meter y
// quitar huecos, las claves de los datos) como tablas, el editor del texto en el panel sobre un controlador
// de verdad (insertar, decimales, quitar, la marca del hueco que falta, un paso de deshacer por edición) y el
// de los datos con sus filas plegadas, su lista que crece en el reloj del proyecto y su selector.

#include "ApoyoEdicion.h"
#include "ApoyoPanel.h"

#include "Diagrama/Documento/ElementoTexto.h"
#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/ValoresTexto.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Plataforma/Toolkit/Suceso.h"

#include "NombreCaso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>

#include <memory>

using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;
using namespace Propiedades;
using namespace std::chrono_literals;

namespace ValoresTextoTestInterno {

ReferenciaParametro param(qint64 id, const QString& nombre = u"Temperatura"_s,
                          const QString& equipo = u"Central"_s)
{
    // The control is the same for all, so two of these references count as the same source only
    // when their id matches.
    return ReferenciaParametro::deParametro(u"cloud-1"_s, id, nombre, equipo);
}

QList<ValorEnTexto> conClaves(std::initializer_list<const char*> claves)
{
    QList<ValorEnTexto> r;
    // The ids follow the order of the keys starting at 1, so the first value has the same source
    // as param(1). The cases with repeated sources depend on it.
    qint64 id = 1;
    for (const char* c : claves)
        r.append(ValorEnTexto(QString::fromUtf8(c), param(id++)));
    return r;
}

QStringList clavesDe(const QList<ValorEnTexto>& valores)
{
    QStringList r;
    for (const ValorEnTexto& v : valores)
        r.append(v.clave());
    return r;
}

// ─── Reglas ─────────────────────────────────────────────────────────────────────────────────────

TEST(ReglasValoresTexto, LaClaveLibreEsElMenorHuecoYDistingueMayusculas)
{
    // The keys are compared as text. V1 and V3 leave V2 free, whatever the order of the list; "v1"
    // and "V01" are other keys and leave V1 free.
    EXPECT_EQ(claveLibreValor({}), u"V1"_s);
    EXPECT_EQ(claveLibreValor(conClaves({"V1", "V3"})), u"V2"_s);
    EXPECT_EQ(claveLibreValor(conClaves({"V2", "V1"})), u"V3"_s);
    EXPECT_EQ(claveLibreValor(conClaves({"v1", "Temperatura"})), u"V1"_s);
    EXPECT_EQ(claveLibreValor(conClaves({"V01"})), u"V1"_s);
}

struct CasoHueco
{
    const char* nombre;
    const char16_t* texto;
    QList<ValorEnTexto> valores;
    // Insertar una fuente nueva (sin posición) o quitar la de esa posición.
    std::optional<int> quitar;
    const char16_t* texto2;
    QStringList claves;
};

class Huecos : public testing::TestWithParam<CasoHueco>
{
};

TEST_P(Huecos, ElTextoYLaListaNuevos)
{
    const CasoHueco& k = GetParam();
    const QString texto = QString::fromUtf16(k.texto);
    // Whether quitar has a value picks the function under test; 0 is a valid position, so it is
    // the optional that is checked and not the number.
    const TextoYValores r = k.quitar ? quitarValorTexto(texto, k.valores, *k.quitar)
                                     : insertarValorTexto(texto, k.valores, param(50, u"Nuevo"_s));
    EXPECT_EQ(r.texto, QString::fromUtf16(k.texto2));
    EXPECT_EQ(clavesDe(r.valores), k.claves);
    if (!k.quitar) {
        ASSERT_FALSE(r.valores.isEmpty());
        // The new value goes to the end of the list even if its key fills a gap. The name "Nuevo"
        // differs from the default in param(50), and they are still equal: the name does not take
        // part in the comparison.
        EXPECT_EQ(r.valores.last().fuente(), param(50));
        EXPECT_EQ(r.valores.last().decimales(), std::nullopt);
    }
}

// Inserting puts a space before the new mark, except in an empty text. Removing also takes the
// blank in front of the mark, so "Impulsión {V1} · Retorno {V2}" keeps no double space, but the
// blank behind it stays: "{V1} m³/h" becomes " m³/h". All the marks with that key go, the other
// keys are not renumbered, and position 3 in a list of one changes nothing.
INSTANTIATE_TEST_SUITE_P(
    Casos, Huecos,
    testing::Values(
        CasoHueco{"insertar_en_vacio", u"", {}, std::nullopt, u"{V1}", {u"V1"_s}},
        CasoHueco{"insertar_tras_texto", u"Impulsión", {}, std::nullopt, u"Impulsión {V1}", {u"V1"_s}},
        CasoHueco{"insertar_en_el_hueco_de_claves",
                  u"{V1} {V3}",
                  conClaves({"V1", "V3"}),
                  std::nullopt,
                  u"{V1} {V3} {V2}",
                  {u"V1"_s, u"V3"_s, u"V2"_s}},
        CasoHueco{"quitar_con_blanco_delante",
                  u"Impulsión {V1} · Retorno {V2}",
                  conClaves({"V1", "V2"}),
                  0,
                  u"Impulsión · Retorno {V2}",
                  {u"V2"_s}},
        CasoHueco{"quitar_sin_blanco_delante", u"{V1} m³/h", conClaves({"V1"}), 0, u" m³/h", {}},
        CasoHueco{"quitar_cada_aparicion", u"{V1} y {V1}", conClaves({"V1"}), 0, u" y", {}},
        CasoHueco{
            "quitar_deja_las_otras_claves", u"{V2}{V1}", conClaves({"V1", "V2"}), 1, u"{V1}", {u"V1"_s}},
        CasoHueco{"quitar_sin_hueco_en_el_texto", u"Hola", conClaves({"V1"}), 0, u"Hola", {}},
        CasoHueco{"quitar_fuera_de_la_lista", u"{V1}", conClaves({"V1"}), 3, u"{V1}", {u"V1"_s}}),
    NombreCaso());

TEST(ReglasValoresTexto, ElHuecoSeBuscaTalCual)
{
    // The mark has to match exactly, braces included: inner spaces, another case or the bare key
    // do not count.
    EXPECT_TRUE(huecoEnTexto(u"Impulsión {V1}"_s, u"V1"_s));
    EXPECT_FALSE(huecoEnTexto(u"Impulsión { V1 }"_s, u"V1"_s));
    EXPECT_FALSE(huecoEnTexto(u"Impulsión {v1}"_s, u"V1"_s));
    EXPECT_FALSE(huecoEnTexto(u"Impulsión V1"_s, u"V1"_s));
}

struct CasoDatos
{
    const char* nombre;
    QList<ValorEnTexto> antes;
    QList<ReferenciaParametro> elegidas;
    QStringList claves;
};

class DatosHtml : public testing::TestWithParam<CasoDatos>
{
};

TEST_P(DatosHtml, LasClavesDeLasFuentesElegidas)
{
    EXPECT_EQ(clavesDe(anadirDatosHtml(GetParam().antes, GetParam().elegidas)), GetParam().claves);
}

// A taken name gets the first free suffix, from _2 on: with Temperatura and Temperatura_2 in use
// the next is Temperatura_3. A source already in the list, or repeated in the choice, is skipped.
// The name is trimmed first, and if nothing is left the key is V. Names that differ only in case
// do not clash.
INSTANTIATE_TEST_SUITE_P(
    Casos, DatosHtml,
    testing::Values(
        CasoDatos{
            "dos_con_el_mismo_nombre", {}, {param(1), param(2)}, {u"Temperatura"_s, u"Temperatura_2"_s}},
        CasoDatos{"la_que_ya_esta_se_salta", conClaves({"Temperatura"}), {param(1)}, {u"Temperatura"_s}},
        CasoDatos{"repetida_en_la_eleccion", {}, {param(1), param(1)}, {u"Temperatura"_s}},
        CasoDatos{"nombre_en_blanco", {}, {param(1, u"  "_s), param(2, QString())}, {u"V"_s, u"V_2"_s}},
        CasoDatos{"nombre_recortado", {}, {param(1, u"  Presión alta "_s)}, {u"Presión alta"_s}},
        CasoDatos{"sufijo_tomado",
                  conClaves({"Temperatura", "Temperatura_2"}),
                  {param(7)},
                  {u"Temperatura"_s, u"Temperatura_2"_s, u"Temperatura_3"_s}},
        CasoDatos{"mayusculas_distintas",
                  {},
                  {param(1, u"temperatura"_s), param(2)},
                  {u"temperatura"_s, u"Temperatura"_s}}),
    NombreCaso());

TEST(ReglasValoresTexto, UnaFuenteIgualEsLaDeLaMismaClaveAunqueCambieSuNombre)
{
    const QList<ValorEnTexto> antes{ValorEnTexto(u"Ida"_s, param(1, u"Ida"_s))};
    // Control and id are the same as in the existing value, so nothing is added, and the value
    // keeps its key although the source now has another name.
    const QList<ValorEnTexto> despues =
        anadirDatosHtml(antes, {param(1, u"Otro nombre"_s, u"Otro equipo"_s)});
    EXPECT_EQ(clavesDe(despues), QStringList{u"Ida"_s});
}

// ─── El editor del texto, en el panel ────────────────────────────────────────────────────────────

std::string texto(const std::string& id, const std::string& contenido, const std::string& valores = "[]")
{
    // Both texts are pasted into the JSON as they come: contenido must already be escaped and
    // valores has to be a whole list.
    return R"({"id":")" + id + R"(","tipo":"texto",)" + marco(10, 10, 200, 60) + R"(,"texto":")" + contenido +
           R"(","valores":)" + valores + "}";
}

// The two values differ on purpose: V1 has a name and no decimals, V2 has an empty name and one
// decimal.
const std::string dosValores =
    R"([{"clave":"V1","fuente":{"controlUuid":"cloud-1","parametroId":1,"nombre":"Impulsión","equipo":"Central"}},)"
    R"({"clave":"V2","fuente":{"controlUuid":"cloud-1","parametroId":2,"nombre":"","equipo":"Central"},"decimales":1}])";

// Here the panel is shown on its own, without a navigator, since the choice of a source comes from
// a function and opens no dialog.
class EditorTexto : public ApoyoPanel::ConCajaTemporal
{
protected:
    void abrir(const std::string& elementos, bool conSelector = true)
    {
        c = std::make_unique<EditorDiagramaController>(leer(documento(pantalla("p1", "Sala", elementos))));
        AccionesPanelPropiedades acciones;
        if (conSelector)
            acciones.elegirFuente = [this]() -> QCoro::Task<std::optional<ReferenciaParametro>> {
                // Counted before the answer, so a cancelled request shows up too.
                ++pedidas;
                std::optional<ReferenciaParametro> r;
                // Each request takes one answer from the queue. Once it is empty, the selector
                // behaves as if it had been cancelled.
                if (!siguientes.isEmpty())
                    r = siguientes.takeFirst();
                co_return r;
            };
        panel = std::make_unique<PanelPropiedades>(c.get(), std::move(acciones));
        UtilWidgets::mostrar(panel.get(), QSize(340, 1400));
        c->seleccionar(u"T"_s);
    }
    EditorValoresTexto* editor()
    {
        // The key carries the id of the element, T, so this only finds the editor of the selected
        // text.
        return ApoyoPanel::fila<EditorValoresTexto>(panel->lista(), u"valores_texto_T"_s);
    }
    // The cast is unchecked: T has to be written with texto(), which makes it a "texto".
    const ElementoTexto& el() { return static_cast<const ElementoTexto&>(*buscar(c->pantalla(), u"T"_s)); }

    // The order sets the destruction: first the panel, then the controller it points to and the
    // clock last.
    RelojFalso reloj;
    std::unique_ptr<EditorDiagramaController> c;
    std::unique_ptr<PanelPropiedades> panel;
    QList<std::optional<ReferenciaParametro>> siguientes;
    int pedidas = 0;
};

TEST_F(EditorTexto, InsertarPideLaFuenteYEscribeTextoYListaEnUnPaso)
{
    abrir(texto("T", "Impulsión"));
    EditorValoresTexto* e = editor();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(panel->lista()->claves().contains(u"seccion_VALORES EN EL TEXTO"_s));
    EXPECT_TRUE(e->ayuda().startsWith(u"Mete valores en vivo dentro del texto"_s));
    EXPECT_TRUE(e->filas().isEmpty());

    // Cancelar el selector no cambia nada.
    siguientes = {std::nullopt, param(7, u"T impulsión"_s)};
    const qsizetype antes = c->pasosDeshacer();
    UtilWidgets::clic(e->insertar());
    // Lets the rest of the request run before the outcome is checked.
    UtilWidgets::procesar();
    EXPECT_EQ(pedidas, 1);
    EXPECT_EQ(c->pasosDeshacer(), antes);
    EXPECT_EQ(el().texto(), u"Impulsión"_s);

    UtilWidgets::clic(e->insertar());
    UtilWidgets::procesar();
    EXPECT_EQ(el().texto(), u"Impulsión {V1}"_s);
    ASSERT_EQ(el().valores().size(), 1);
    // The chosen source has another name; equality looks at what it points to, so param(7) is
    // enough.
    EXPECT_EQ(el().valores()[0].fuente(), param(7));
    EXPECT_EQ(c->pasosDeshacer(), antes + 1);
    // The editor and its rows are looked up again after the edit that changed the list.
    e = editor();
    ASSERT_EQ(e->filas().size(), 1);
    EXPECT_EQ(e->filas()[0]->marca()->text(), u"{V1}"_s);
    EXPECT_EQ(e->ayuda(), u"Mueve cada {V…} a donde quieras dentro del texto."_s);
    c->deshacer();
    // One undo brings back the text and the list together, so there is never a mark left without
    // its value.
    EXPECT_EQ(el().texto(), u"Impulsión"_s);
    EXPECT_TRUE(el().valores().isEmpty());
}

TEST_F(EditorTexto, UnValorSinSuHuecoLlevaLaMarcaYSigueEnSuSitio)
{
    // Only V2 has its mark in the text. V1 is still in the list and has to be shown, or there
    // would be no way to notice it.
    abrir(texto("T", "Ida {V2}", dosValores));
    EditorValoresTexto* e = editor();
    ASSERT_NE(e, nullptr);
    ASSERT_EQ(e->filas().size(), 2);
    FilaValorTexto* v1 = e->filas()[0];
    FilaValorTexto* v2 = e->filas()[1];
    EXPECT_FALSE(v1->enTexto());
    EXPECT_EQ(v1->nombre()->toolTip(), u"No está en el texto: escribe {V1} donde quieras el valor"_s);
    EXPECT_TRUE(v2->enTexto());
    EXPECT_TRUE(v2->nombre()->toolTip().isEmpty());
    // El nombre vacío de la fuente se ve como "Parámetro"; los decimales guardados, elegidos.
    EXPECT_EQ(v2->decimales()->textoMostrado(), u"1 dec."_s);
    EXPECT_EQ(v1->decimales()->textoMostrado(), u"Auto"_s);

    // Escribir el hueco en el texto quita la marca sin mover la fila.
    Edicion::actualizarElemento(*c, u"T"_s, [](const PunteroElemento& p) -> PunteroElemento {
        // Changes the text through the document and not through the panel, as an edit on the
        // canvas would. copyWith leaves the list of values as it was.
        return static_cast<const ElementoTexto&>(*p).copyWith({.texto = u"{V1} Ida {V2}"_s});
    });
    e = editor();
    ASSERT_EQ(e->filas().size(), 2);
    // The row is the same widget as before, which is also what lets v1 be used below.
    EXPECT_EQ(e->filas()[0], v1);
    EXPECT_TRUE(v1->enTexto());
    EXPECT_TRUE(v1->nombre()->toolTip().isEmpty());
}

TEST_F(EditorTexto, LosDecimalesCambianSoloSuValorYQuitarSacaSuHuecoDelTexto)
{
    abrir(texto("T", "Impulsión {V1} · Retorno {V2}", dosValores));
    EditorValoresTexto* e = editor();
    ASSERT_NE(e, nullptr);
    const qsizetype antes = c->pasosDeshacer();
    // "2 dec." en la primera fila.
    e->filas()[0]->decimales()->elegir(3);
    // The argument is the place in the drop-down and not the number: 3 stores 2 decimals. The
    // other value keeps its 1.
    EXPECT_EQ(el().valores()[0].decimales(), std::optional<int>(2));
    EXPECT_EQ(el().valores()[1].decimales(), std::optional<int>(1));
    EXPECT_EQ(el().texto(), u"Impulsión {V1} · Retorno {V2}"_s);
    // "Auto" en la segunda: sin decimales.
    editor()->filas()[1]->decimales()->elegir(0);
    EXPECT_EQ(el().valores()[1].decimales(), std::nullopt);
    // The two choices are on different values, so they are two steps and do not merge.
    EXPECT_EQ(c->pasosDeshacer(), antes + 2);

    UtilWidgets::clic(editor()->filas()[0]->quitar());
    // The blank before {V1} goes with it. V2 keeps its key, so the mark that remains in the text
    // is still right.
    EXPECT_EQ(el().texto(), u"Impulsión · Retorno {V2}"_s);
    ASSERT_EQ(el().valores().size(), 1);
    EXPECT_EQ(el().valores()[0].clave(), u"V2"_s);
    EXPECT_EQ(c->pasosDeshacer(), antes + 3);
    ASSERT_EQ(editor()->filas().size(), 1);
    EXPECT_EQ(editor()->filas()[0]->marca()->text(), u"{V2}"_s);
}

TEST_F(EditorTexto, SinSelectorDeFuentesInsertarQuedaDesactivado)
{
    abrir(texto("T", ""), false);
    ASSERT_NE(editor(), nullptr);
    EXPECT_FALSE(editor()->insertar()->isEnabled());
    // Clicks do not reach a disabled button, so the list has to stay empty.
    UtilWidgets::clic(editor()->insertar());
    EXPECT_TRUE(el().valores().isEmpty());
}

TEST_F(EditorTexto, UnaFuenteQueLlegaConElPanelCerradoNoCambiaNada)
{
    // Shared between the test and the function, because the panel that holds the function is
    // destroyed while the coroutine is still waiting for this event.
    auto aviso = std::make_shared<Suceso<std::optional<ReferenciaParametro>>>();
    c = std::make_unique<EditorDiagramaController>(
        leer(documento(pantalla("p1", "Sala", texto("T", "Hola")))));
    AccionesPanelPropiedades acciones;
    acciones.elegirFuente = [aviso]() -> QCoro::Task<std::optional<ReferenciaParametro>> {
        co_return co_await *aviso;
    };
    panel = std::make_unique<PanelPropiedades>(c.get(), std::move(acciones));
    UtilWidgets::mostrar(panel.get(), QSize(340, 1400));
    c->seleccionar(u"T"_s);
    ASSERT_NE(editor(), nullptr);
    UtilWidgets::clic(editor()->insertar());
    // The panel goes away with the request half done; the answer arrives two lines below.
    panel.reset();
    const qsizetype antes = c->pasosDeshacer();
    // The coroutine resumes with a valid source but no editor left. It has to drop the answer
    // without touching the document or the widgets that are gone.
    aviso->cumplir(param(1));
    UtilWidgets::procesar();
    EXPECT_EQ(el().texto(), u"Hola"_s);
    EXPECT_EQ(c->pasosDeshacer(), antes);
}

// ─── El editor de los datos de una página ────────────────────────────────────────────────────────

QList<ValorEnTexto> datos(int n)
{
    // Keys and ids run from 1 and the name is the same for all. The odd ones have equipment and
    // the even ones do not, so the rows show both forms.
    QList<ValorEnTexto> r;
    for (int i = 1; i <= n; ++i)
        r.append(ValorEnTexto(u"Dato"_s + QString::number(i),
                              param(i, u"Dato"_s, i % 2 ? u"Central"_s : QString())));
    return r;
}

class EditorDatos : public testing::Test
{
protected:
    void fijar(QList<ValorEnTexto> valores, bool conSelector = true)
    {
        EntradasDatosHtml e;
        e.valores = std::move(valores);
        // It only notes down the list received and does not hand it back with fijar(), as a real
        // owner would.
        e.alCambiar = [this](const QList<ValorEnTexto>& nuevos) { cambios.append(nuevos); };
        if (conSelector)
            e.elegirFuentes = [this]() -> QCoro::Task<std::optional<QList<ReferenciaParametro>>> {
                std::optional<QList<ReferenciaParametro>> r;
                if (!siguientes.isEmpty())
                    r = siguientes.takeFirst();
                co_return r;
            };
        editor->fijar(std::move(e));
    }
    // Kept apart from fijar() so that a test can choose whether the data arrives before or after
    // the editor is on screen.
    void mostrar() { UtilWidgets::mostrar(editor.get(), QSize(320, 600)); }

    RelojFalso reloj;
    std::unique_ptr<EditorDatosHtml> editor = std::make_unique<EditorDatosHtml>();
    QList<QList<ValorEnTexto>> cambios;
    QList<std::optional<QList<ReferenciaParametro>>> siguientes;
};

TEST_F(EditorDatos, LaAyudaSegunCuantosValoresHay)
{
    fijar({});
    EXPECT_TRUE(editor->ayuda().startsWith(u"La página puede recibir valores del equipo"_s));
    // The editor is not on screen in this test, so isVisible() would be false for everything.
    // isVisibleTo() tells whether the button would be seen if the editor were.
    EXPECT_FALSE(editor->quitarTodos()->isVisibleTo(editor.get()));
    fijar(datos(1));
    EXPECT_EQ(editor->ayuda(), u"La página recibe este valor por su nombre cada vez que cambian."_s);
    EXPECT_TRUE(editor->quitarTodos()->isVisibleTo(editor.get()));
    fijar(datos(3));
    EXPECT_EQ(editor->ayuda(), u"La página recibe estos 3 valores por su nombre cada vez que cambian."_s);
}

TEST_F(EditorDatos, MasDeOchoSePleganASeisYAbiertaLaListaSigueAbierta)
{
    mostrar();
    // Eight is the last size shown whole; with nine, six rows remain and the button offers the
    // rest.
    fijar(datos(8));
    EXPECT_EQ(editor->filas().size(), 8);
    EXPECT_FALSE(editor->verTodos()->isVisibleTo(editor.get()));

    fijar(datos(9));
    // The height has to be at rest before it is noted in plegada, which the checks below compare
    // against.
    reloj.avanzar(300ms);
    ASSERT_EQ(editor->filas().size(), 6);
    EXPECT_TRUE(editor->verTodos()->isVisibleTo(editor.get()));
    EXPECT_EQ(editor->verTodos()->text(), u"Ver los 9 valores"_s);
    EXPECT_EQ(editor->filas()[0]->equipo()->text(), u"Central"_s);
    // Row 1 holds the second value, which has no equipment, so its label hides instead of leaving
    // an empty line.
    EXPECT_FALSE(editor->filas()[1]->equipo()->isVisibleTo(editor.get()));
    const int plegada = editor->altoLista();

    UtilWidgets::clic(editor->verTodos());
    EXPECT_TRUE(editor->todos());
    // The nine rows exist right after the click, while the height has not moved yet: what is
    // animated is the height and not the number of rows.
    EXPECT_EQ(editor->filas().size(), 9);
    EXPECT_FALSE(editor->verTodos()->isVisibleTo(editor.get()));
    // La lista crece en 260 ms en el reloj del proyecto.
    EXPECT_EQ(editor->altoLista(), plegada);
    // Half of the 260 ms, so the height has to be strictly between the two ends.
    reloj.avanzar(130ms);
    EXPECT_GT(editor->altoLista(), plegada);
    EXPECT_LT(editor->altoLista(), editor->altoListaFinal());
    // 130 + 200 = 330 ms, past the end of the animation.
    reloj.avanzar(200ms);
    EXPECT_EQ(editor->altoLista(), editor->altoListaFinal());
    EXPECT_GT(editor->altoListaFinal(), plegada);

    // Con la lista nueva del dueño sigue abierta.
    fijar(datos(12));
    // Twelve values would fold if the list were new; having been opened is remembered by the
    // editor and not by the data.
    EXPECT_EQ(editor->filas().size(), 12);
    EXPECT_FALSE(editor->verTodos()->isVisibleTo(editor.get()));
}

TEST_F(EditorDatos, QuitarUnoOTodosComunicaLaListaNueva)
{
    fijar(datos(3));
    // Position 1 is the second row, so Dato2 is the one that goes.
    UtilWidgets::clic(editor->filas()[1]->quitar());
    ASSERT_EQ(cambios.size(), 1);
    EXPECT_EQ(clavesDe(cambios[0]), (QStringList{u"Dato1"_s, u"Dato3"_s}));
    UtilWidgets::clic(editor->quitarTodos());
    ASSERT_EQ(cambios.size(), 2);
    EXPECT_TRUE(cambios[1].isEmpty());
}

TEST_F(EditorDatos, AnadirConElSelectorMultiple)
{
    fijar(datos(1));
    // Cancelado y elección vacía: nada; todas saltadas: la lista entera igual.
    siguientes = {std::nullopt, QList<ReferenciaParametro>{}, QList<ReferenciaParametro>{param(1)},
                  QList<ReferenciaParametro>{param(20, u"Temperatura"_s), param(21, u"Temperatura"_s)}};
    // The first two presses use up the cancelled answer and the empty one, which must not notify
    // anything.
    for (int i = 0; i < 2; ++i) {
        UtilWidgets::clic(editor->anadir());
        UtilWidgets::procesar();
    }
    EXPECT_TRUE(cambios.isEmpty());
    UtilWidgets::clic(editor->anadir());
    UtilWidgets::procesar();
    // The third answer brings the source that Dato1 already has. It is skipped, but the change is
    // notified all the same, with the list as it was.
    ASSERT_EQ(cambios.size(), 1);
    EXPECT_EQ(clavesDe(cambios[0]), QStringList{u"Dato1"_s});
    UtilWidgets::clic(editor->anadir());
    UtilWidgets::procesar();
    ASSERT_EQ(cambios.size(), 2);
    // The two sources share a name, so the second gets the suffix, and both go after the existing
    // value.
    EXPECT_EQ(clavesDe(cambios[1]), (QStringList{u"Dato1"_s, u"Temperatura"_s, u"Temperatura_2"_s}));

    fijar({}, false);
    EXPECT_FALSE(editor->anadir()->isEnabled());
}

TEST_F(EditorDatos, LoQueSeVeEsUnPintadoNuevo)
{
    // Abierta con la lista ya a la vista (creciendo en el reloj) y otra abierta antes de mostrarse.
    mostrar();
    fijar(datos(9));
    reloj.avanzar(300ms);
    UtilWidgets::clic(editor->verTodos());
    reloj.avanzar(300ms);
    UtilWidgets::procesar();
    // Taken with the animation finished, as the result of growing while on screen.
    const QImage visto = editor->grab().toImage();

    auto otro = std::make_unique<EditorDatosHtml>();
    // fijar() works on the editor member, so the new one takes its place. The first stays alive in
    // otro, which gives its size further down.
    std::swap(editor, otro);
    fijar(datos(9));
    // Opened before it is on screen, so this one reaches its full height by another path than the
    // first.
    UtilWidgets::clic(editor->verTodos());
    // The same size as the first one, without which the two images could not match.
    UtilWidgets::mostrar(editor.get(), otro->size());
    reloj.avanzar(300ms);
    UtilWidgets::procesar();
    // How the list came to be open must leave no trace in what is painted.
    EXPECT_EQ(visto, editor->grab().toImage());
}

} // namespace ValoresTextoTestInterno
