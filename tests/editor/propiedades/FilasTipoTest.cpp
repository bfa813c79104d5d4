// Las filas de cada tipo en el panel sobre un controlador de verdad: la tabla de los tipos llena, los
// títulos y secciones de cada tipo en su orden, la forma (línea, flecha y su paso a flecha de línea), el
// botón con y sin icono, los pasos de deshacer del texto, la clave de identidad de una sección, y las filas
// de tipografía, de tamaño y de vista como tablas de lo que hace el usuario y lo que comunican.

#include "ApoyoEdicion.h"
#include "ApoyoPanel.h"

#include "Diagrama/Documento/CatalogoTipos.h"
#include "Diagrama/Documento/ElementoBoton.h"
#include "Diagrama/Documento/ElementoForma.h"
#include "Diagrama/Documento/ElementoTexto.h"
#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Editor/Color/SelectorColor.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/FilasTipo.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/TiposPropiedades.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Navegador.h"

#include "NombreCaso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;
using namespace Propiedades;

namespace FilasTipoTestInterno {

// Un elemento de `tipo` en (10, 10) de 200 × 100; `resto`: claves más, empezando por coma.
std::string elemento(const std::string& id, const std::string& tipo, const std::string& resto = {})
{
    // The pieces are joined as plain text with nothing escaped, so the id and the type must not
    // contain quotes. Whatever comes in `resto` has to be valid JSON once its leading comma is in
    // place.
    return R"({"id":")" + id + R"(","tipo":")" + tipo + R"(",)" + marco(10, 10, 200, 100) + resto + "}";
}

// Lo que las filas de un tipo muestran, en orden: los títulos de sus bloques y, entre corchetes, las
// secciones que agrupan sus propios bloques.
QString resumen(const QList<FilaPropiedades>& filas)
{
    QStringList partes;
    for (const FilaPropiedades& f : filas) {
        // Rows that are neither a title nor a section, such as spacers and single fields, leave no
        // trace. A rectangle gives "FIGURA|[relleno]" however many rows its block has.
        if (const auto titulo = f.tituloDe())
            partes.append(*titulo);
        else if (f.clase == FilaPropiedades::Clase::ConSecciones)
            partes.append(u"["_s + f.clave + u"]"_s);
    }
    return partes.join(u'|');
}

QStringList claves(const QList<FilaPropiedades>& filas)
{
    QStringList r;
    for (const FilaPropiedades& f : filas)
        r.append(f.clave);
    return r;
}

// Members are destroyed from the bottom up: the panel goes before the controller it points to, and
// the clock goes last. Tests call `cargar` first and `abrir` afterwards, because the panel is
// built on the controller that exists at that moment.
class Filas : public ApoyoPanel::ConCajaTemporal
{
protected:
    void cargar(const std::string& elementos)
    {
        c = std::make_unique<EditorDiagramaController>(leer(documento(pantalla("p1", "Sala", elementos))));
    }
    PanelPropiedades& abrir(AccionesPanelPropiedades acciones = {})
    {
        // The panel receives a plain pointer and does not own the controller. Loading another
        // document with the panel open would leave it pointing at the old one.
        panel = std::make_unique<PanelPropiedades>(c.get(), std::move(acciones));
        UtilWidgets::mostrar(panel.get(), QSize(340, 1200));
        panel->activateWindow();
        QApplication::setActiveWindow(panel.get());
        return *panel;
    }
    template <class W> W* fila(const QString& clave) { return ApoyoPanel::fila<W>(panel->lista(), clave); }
    // Looks the element up again on each call. An edit puts another object in the document, so a
    // pointer taken earlier keeps showing the state from before.
    PunteroElemento el(const QString& id) { return buscar(c->pantalla(), id); }

    RelojFalso reloj;
    std::unique_ptr<EditorDiagramaController> c;
    std::unique_ptr<PanelPropiedades> panel;
};

// ─── La tabla de los tipos ─────────────────────────────────────────────────────────────────────

TEST(TiposPropiedades, UnaFilaLlenaPorCadaTipoDelCatalogoYOtraParaElDesconocido)
{
    const auto tipos = tiposPropiedades();
    // The extra entry is the one for the unknown type, which has no place in the catalogue.
    ASSERT_EQ(tipos.size(), catalogoTipos().size() + 1);
    for (std::size_t i = 0; i < tipos.size(); ++i) {
        SCOPED_TRACE(i);
        // The position in the table has to match the numeric value of the type. Adding a type in
        // the enumeration without its row in the same place shifts every later one and fails here
        // with its index.
        EXPECT_EQ(static_cast<std::size_t>(tipos[i].tipo), i);
        EXPECT_NE(tipos[i].filas, nullptr);
        EXPECT_NE(tipos[i].identidad, nullptr);
    }
    for (const FilaTipo& f : catalogoTipos())
        EXPECT_EQ(tipoPropiedades(f.tipo).tipo, f.tipo);
    EXPECT_EQ(tipoPropiedades(TipoElemento::desconocido).tipo, TipoElemento::desconocido);
}

// El título del bloque del elemento en el panel, el que se ve, para cada tipo: sale del nombre del catálogo
// pasado a mayúsculas (con sus tildes), salvo el de la flecha y el de lo desconocido.
struct CasoNombreTipo
{
    const char* nombre;
    std::string json;
    const char16_t* titulo;
};

class NombreTipo : public testing::TestWithParam<CasoNombreTipo>
{
};

TEST_P(NombreTipo, ElTituloDelPanelEsElDeSiempre)
{
    const PunteroElemento e = ElementoDiagrama::desdeJson(nlohmann::ordered_json::parse(GetParam().json));
    // An unrecognised type must load as an element too, not as null, or its title could not be
    // asked for.
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(PanelPropiedades::nombreTipo(*e), QString::fromUtf16(GetParam().titulo));
}

// "flecha" is no type of its own here: it is a tubería whose style is "flecha", and the title
// depends on that style. "cosa_futura" stands for any type the program does not know, which gets
// the generic title.
INSTANTIATE_TEST_SUITE_P(
    Casos, NombreTipo,
    testing::Values(
        CasoNombreTipo{"texto", elemento("E", "texto"), u"TEXTO"},
        CasoNombreTipo{"tuberia", tubo("E", {{0, 0}, {100, 0}}), u"TUBERÍA"},
        CasoNombreTipo{"flecha", tubo("E", {{0, 0}, {100, 0}}, R"(,"estilo":"flecha")"), u"FLECHA"},
        CasoNombreTipo{"imagen", elemento("E", "imagen"), u"IMAGEN"},
        CasoNombreTipo{"parametro", elemento("E", "parametro"), u"PARÁMETRO"},
        CasoNombreTipo{"modelo3d", elemento("E", "modelo3d"), u"MODELO 3D"},
        CasoNombreTipo{"boton", elemento("E", "boton"), u"BOTÓN"},
        CasoNombreTipo{"icono", elemento("E", "icono", R"(,"icono":{"icono":"bomba"})"), u"ICONO"},
        CasoNombreTipo{"leyenda", elemento("E", "leyenda"), u"LEYENDA"},
        CasoNombreTipo{"html", elemento("E", "html"), u"PÁGINA HTML"},
        CasoNombreTipo{"forma", elemento("E", "forma"), u"FORMA"},
        CasoNombreTipo{"contenedor", elemento("E", "contenedor"), u"CONTENEDOR"},
        CasoNombreTipo{"alarmas", elemento("E", "alarmas"), u"HISTORIAL DE ALARMAS"},
        CasoNombreTipo{"grafica", elemento("E", "grafica"), u"GRÁFICA"},
        CasoNombreTipo{"mapa", elemento("E", "mapa"), u"MAPA"},
        CasoNombreTipo{"carrusel", elemento("E", "carrusel"), u"CARRUSEL"},
        CasoNombreTipo{"tarjeta", elemento("E", "tarjeta"), u"TARJETA"},
        CasoNombreTipo{"diagnostico", elemento("E", "diagnostico"), u"AUTODIAGNÓSTICO"},
        CasoNombreTipo{"ajustes", elemento("E", "ajustes"), u"AJUSTES"},
        CasoNombreTipo{"conexion", elemento("E", "conexion"), u"CONEXIÓN"},
        CasoNombreTipo{"tiempo", elemento("E", "tiempo"), u"CONDICIONES EXTERIORES"},
        CasoNombreTipo{"vencimiento", elemento("E", "vencimiento"), u"VENCIMIENTOS"},
        CasoNombreTipo{"desconocido", elemento("E", "cosa_futura"), u"ELEMENTO"}),
    [](const auto& info) { return std::string(info.param.nombre); });

struct CasoTipo
{
    const char* nombre;
    std::string json;
    const char16_t* esperado;
};

// `Filas` already brings the googletest base class, so the parameter comes through
// `WithParamInterface`; using `TestWithParam` would add that base a second time.
class FilasPorTipo : public Filas, public testing::WithParamInterface<CasoTipo>
{
};

TEST_P(FilasPorTipo, LosTitulosYSeccionesDelTipoEnSuOrden)
{
    cargar(GetParam().json);
    abrir();
    const PunteroElemento e = c->pantalla().elementos().first();
    // First check: the rows of the type on their own, before anything is selected. The second one,
    // below, looks at the keys the panel really shows after selecting the element.
    EXPECT_EQ(resumen(panel->propiedadesDeTipo(e)), QString::fromUtf16(GetParam().esperado));
    // En el panel, entre el marco y la caja, en el mismo orden, y tras ellos las reglas y las animaciones.
    c->seleccionar(e->id());
    QStringList bloques;
    for (const QString& clave : panel->lista()->claves())
        bloques.append(clave);
    const qsizetype marco = bloques.indexOf(u"seccion_POSICIÓN Y TAMAÑO"_s);
    // `indexOf` gives -1 for a missing key, so the larger index is the block that exists. It also
    // matters for the tarjeta, whose own rows include an "ESTILO": taking the larger one keeps
    // that title from ending the range too early.
    const qsizetype caja = std::max(bloques.indexOf(u"seccion_CAJA"_s), bloques.indexOf(u"seccion_ESTILO"_s));
    // Both ends must exist and be in order before the loop goes through what lies between them.
    ASSERT_GE(marco, 0);
    ASSERT_GT(caja, marco);
    QStringList medio;
    for (qsizetype i = marco + 1; i < caja; ++i) {
        const QString& k = bloques[i];
        // A titled block has the key "seccion_" plus its title. Cutting those 8 characters turns
        // "seccion_FIGURA" into "FIGURA", the same form `resumen` produces.
        if (k.startsWith(u"seccion_"_s))
            medio.append(k.mid(8));
        else if (k.startsWith(u"relleno"_s) || k.startsWith(u"icono_"_s) || k.startsWith(u"efectos_"_s) ||
                 k.startsWith(u"reglas_"_s) || k.startsWith(u"contrasena_"_s) ||
                 k.startsWith(u"como_boton_"_s) || k.startsWith(u"tuberia_"_s) ||
                 k.startsWith(u"contenedor_"_s) || k.startsWith(u"carrusel_"_s) ||
                 k.startsWith(u"leyenda_"_s) || k == u"grafica"_s || k == u"alarmas"_s ||
                 k == u"diagnostico"_s || k == u"ajustes"_s || k == u"tiempo"_s || k == u"vencimiento"_s ||
                 k == u"conexion"_s)
            medio.append(u"["_s + k + u"]"_s);
    }
    // The expected text covers the rows of the type; the two common blocks are added for the
    // comparison with the panel. For "texto" that means "CONTENIDO|VALORES EN EL
    // TEXTO|TIPOGRAFÍA|REGLAS|ANIMACIONES".
    const QString tipo = QString::fromUtf16(GetParam().esperado);
    // El tipo desconocido no lleva reglas ni animaciones.
    if (e->clase() == TipoElemento::desconocido)
        EXPECT_EQ(medio.join(u'|'), tipo);
    else
        EXPECT_EQ(medio.join(u'|'),
                  tipo.isEmpty() ? u"REGLAS|ANIMACIONES"_s : tipo + u"|REGLAS|ANIMACIONES"_s);
}

// Begins with a comma so that it can be passed as `resto` or added after other keys.
const std::string icono = R"(,"icono":{"icono":"bomba"})";

// Several cases differ in one key to show what it changes: a line loses its fill, an icon gives
// the botón its sizes block, a "COMMAND" category takes that block away from a parámetro, and an
// address gives the imagen its effects. In modelo3d the two adjacent literals form one string, so
// "VISTAS DE CÁMARA" is a single title.
INSTANTIATE_TEST_SUITE_P(
    Casos, FilasPorTipo,
    testing::Values(
        CasoTipo{"texto", elemento("E", "texto", R"(,"texto":"Hola")"),
                 u"CONTENIDO|VALORES EN EL TEXTO|TIPOGRAFÍA"},
        CasoTipo{"forma", elemento("E", "forma"), u"FIGURA|[relleno]"},
        CasoTipo{"forma_linea", elemento("E", "forma", R"(,"figura":"linea")"), u"FIGURA"},
        CasoTipo{"forma_flecha", elemento("E", "forma", R"(,"figura":"flecha")"), u"FIGURA|[relleno]"},
        CasoTipo{"boton", elemento("E", "boton", R"(,"texto":"Ir")"),
                 u"CONTENIDO|[contrasena_E]|[icono_E]|TIPOGRAFÍA"},
        CasoTipo{"boton_icono", elemento("E", "boton", R"(,"texto":"Ir")" + icono),
                 u"CONTENIDO|[contrasena_E]|[icono_E]|TAMAÑOS|TIPOGRAFÍA"},
        CasoTipo{"conexion", elemento("E", "conexion"), u"[conexion]|TIPOGRAFÍA"},
        CasoTipo{"ajustes", elemento("E", "ajustes"), u"[ajustes]|TIPOGRAFÍA"},
        CasoTipo{"vencimiento", elemento("E", "vencimiento"), u"[vencimiento]|TIPOGRAFÍA"},
        CasoTipo{"tiempo", elemento("E", "tiempo"), u"[tiempo]|TIPOGRAFÍA"},
        CasoTipo{"diagnostico", elemento("E", "diagnostico"), u"[diagnostico]|TIPOGRAFÍA"},
        CasoTipo{
            "tarjeta", elemento("E", "tarjeta"),
            u"CONTENIDO|ESTILO|EN EL CENTRO|[icono_E]|COLOR|AL PASAR EL RATÓN|[como_boton_E]|TIPOGRAFÍA"},
        CasoTipo{"carrusel", elemento("E", "carrusel"), u"[carrusel_E]"},
        CasoTipo{"modelo3d", elemento("E", "modelo3d", R"(,"url":"modelos/bomba.glb")"),
                 u"ARCHIVO|MOVIMIENTO|[como_boton_E]|RECORRIDO|PUNTOS DE INFORMACIÓN|COLOREAR PIEZAS|VISTAS "
                 u"DE CÁMARA"},
        CasoTipo{"alarmas", elemento("E", "alarmas"), u"[alarmas]|TIPOGRAFÍA"},
        CasoTipo{"grafica", elemento("E", "grafica"), u"[grafica]|TIPOGRAFÍA"},
        CasoTipo{"leyenda", elemento("E", "leyenda"), u"[leyenda_E]"},
        CasoTipo{"tuberia", tubo("E", {{0, 0}, {100, 0}}), u"[tuberia_E]"},
        CasoTipo{"imagen", imagen("E", 10, 10), u"ARCHIVO|[como_boton_E]|[reglas_E]"},
        CasoTipo{"imagen_con_medio", elemento("E", "imagen", R"(,"url":"http://127.0.0.1:9/a.png")"),
                 u"ARCHIVO|[efectos_E]|[como_boton_E]|[reglas_E]"},
        CasoTipo{"icono", elemento("E", "icono", icono), u"[icono_E]"},
        CasoTipo{"valor", elemento("E", "parametro", R"(,"controlUuid":"u","parametroId":1)"),
                 u"ORIGEN|[icono_E]|TAMAÑOS|[como_boton_E]|TIPOGRAFÍA"},
        CasoTipo{"valor_comando",
                 elemento("E", "parametro", R"(,"controlUuid":"u","parametroId":1,"categoria":"COMMAND")"),
                 u"ORIGEN|[icono_E]|[como_boton_E]|TIPOGRAFÍA"},
        CasoTipo{"contenedor", elemento("E", "contenedor", R"(,"huecos":2)"), u"[contenedor_E]"},
        CasoTipo{"desconocido", elemento("E", "cosa_futura"), u""}),
    NombreCaso());

// ─── Forma ─────────────────────────────────────────────────────────────────────────────────────

TEST_F(Filas, LaFormaEligeSuFiguraYSinRellenoEnLaCajaSiembraElDegradadoConElAzulClaro)
{
    cargar(elemento("F", "forma"));
    abrir();
    c->seleccionar(u"F"_s);
    auto* selector = fila<SelectorFigura>(u"figura"_s);
    ASSERT_NE(selector, nullptr);
    EXPECT_EQ(selector->actual(), FiguraForma::rectangulo);
    const qsizetype pasos = c->pasosDeshacer();
    // Tiles follow the order of `figuras()`, so the position in that list is also the number of
    // the tile to click. Looking it up keeps the test valid if the order changes.
    const int estrella = static_cast<int>(SelectorFigura::figuras().indexOf(FiguraForma::estrella));
    QTest::mouseClick(selector, Qt::LeftButton, {}, selector->rectAzulejo(estrella).center());
    EXPECT_EQ(std::static_pointer_cast<const ElementoForma>(el(u"F"_s))->figura(), FiguraForma::estrella);
    // Choosing a figure is a single undo step.
    EXPECT_EQ(c->pasosDeshacer(), pasos + 1);
    // The rebuild after the edit must reuse the same widget, not create another. The test relies
    // on it too, as it goes on using `selector` for the last click.
    EXPECT_EQ(fila<SelectorFigura>(u"figura"_s), selector);
    EXPECT_EQ(selector->actual(), FiguraForma::estrella);
    // The button that turns the shape into a line arrow belongs to the "flecha" figure; a star
    // does not have it.
    EXPECT_EQ(fila<BotonContorno>(u"flecha_linea"_s), nullptr);

    // "Degradado" en una forma sin relleno: el azul claro de las formas y su oscurecido.
    auto* tipo = fila<Fila>(u"relleno_tipo"_s);
    ASSERT_NE(tipo, nullptr);
    auto* seg = static_cast<Segmentado*>(tipo->control());
    // Option 1 is the second one, the gradient. The shape has no fill of its own, so there is no
    // colour to start from and a default one has to be supplied.
    QTest::mouseClick(seg, Qt::LeftButton, {}, seg->rectOpcion(1).center().toPoint());
    const auto forma = std::static_pointer_cast<const ElementoForma>(el(u"F"_s));
    ASSERT_TRUE(forma->degradado());
    // The first colour is the one the shape was given for lack of a fill. The gradient is asserted
    // just above because reading its colours without one would make no sense.
    EXPECT_EQ(forma->degradado()->colores().first(), 0xFFD6E4F0u);

    // A línea: sin relleno.
    QTest::mouseClick(
        selector, Qt::LeftButton, {},
        selector->rectAzulejo(static_cast<int>(SelectorFigura::figuras().indexOf(FiguraForma::linea)))
            .center());
    // A line has no inside to fill, so the whole section disappears from the list and a help text
    // appears next to the figures.
    EXPECT_EQ(panel->lista()->widget(u"relleno"_s), nullptr);
    EXPECT_NE(fila<Ayuda>(u"figura_ayuda"_s), nullptr);
}

TEST_F(Filas, LaFlechaPasaAFlechaDeLineaConElMismoIdCentroLargoYDireccion)
{
    cargar(elemento("F", "forma", R"(,"figura":"flecha","caja":{"relleno":4281236786})"));
    // `elemento` writes a fixed 200 × 100 frame, so the one needed here is set through an edit: x
    // 100, y 200, width 300, height 60, turned 90°. The turn matters, since an unrotated arrow
    // would not show whether the direction is kept.
    Edicion::actualizarElemento(
        *c, u"F"_s, [](const PunteroElemento& e) { return e->conMarco(Marco(100, 200, 300, 60, 90)); });
    abrir();
    c->seleccionar(u"F"_s);
    auto* boton = fila<BotonContorno>(u"flecha_linea"_s);
    ASSERT_NE(boton, nullptr);
    EXPECT_EQ(boton->text(), u"Pasar a flecha de línea"_s);
    EXPECT_NE(fila<Ayuda>(u"flecha_linea_ayuda"_s), nullptr);
    QTest::mouseClick(boton, Qt::LeftButton);
    const PunteroElemento e = el(u"F"_s);
    ASSERT_NE(e, nullptr);
    // The element keeps its id but is now of another class; this check comes before the cast
    // below, which would be invalid on a shape.
    ASSERT_EQ(e->clase(), TipoElemento::tuberia);
    const auto& t = static_cast<const ElementoTuberia&>(*e);
    EXPECT_TRUE(t.esFlecha());
    ASSERT_GE(t.puntos().size(), 2);
    // Unrotated, the axis of the arrow would go from (100, 230) to (400, 230). Turning it 90°
    // around its centre (250, 230) leaves it from (250, 80) to (250, 380), which is what the
    // following checks verify with a small margin for the trigonometry.
    const QPointF a = t.puntos().first();
    const QPointF b = t.puntos().last();
    // Centro (250, 230), largo 300, girada 90°: de arriba abajo.
    EXPECT_NEAR((a.x() + b.x()) / 2, 250, 0.01);
    EXPECT_NEAR((a.y() + b.y()) / 2, 230, 0.01);
    EXPECT_NEAR(std::hypot(b.x() - a.x(), b.y() - a.y()), 300, 0.01);
    EXPECT_NEAR(b.x() - a.x(), 0, 0.01);
    // Length and centre would be the same with the ends swapped; this is what proves that the head
    // is still at the bottom.
    EXPECT_GT(b.y(), a.y());
    EXPECT_EQ(PanelPropiedades::nombreTipo(*e), u"FLECHA"_s);
}

// ─── Botón ─────────────────────────────────────────────────────────────────────────────────────

struct CasoBoton
{
    const char* nombre;
    std::string resto;
    bool mostrarTexto;
    // The size rows expected, in the order in which the test asks for them. An empty list also
    // means that the title of the block must not be there.
    QStringList filasTamano;
    // Compared when the icon size row exists; in the case without an icon the 0 is not looked at.
    double automaticoIcono;
};

class BotonSegunIcono : public Filas, public testing::WithParamInterface<CasoBoton>
{
};

TEST_P(BotonSegunIcono, MostrarElTextoYLosTamanosSoloConIcono)
{
    const CasoBoton& k = GetParam();
    cargar(elemento("B", "boton", k.resto));
    abrir();
    c->seleccionar(u"B"_s);
    EXPECT_EQ(fila<Interruptor>(u"mostrar_texto"_s) != nullptr, k.mostrarTexto);
    QStringList tamanos;
    for (const QString& clave : {u"tam_texto"_s, u"tam_icono"_s})
        if (fila<FilaTamano>(clave))
            tamanos.append(clave);
    EXPECT_EQ(tamanos, k.filasTamano);
    // Title and rows go together: no heading is left over an empty block.
    EXPECT_EQ(panel->lista()->seccion(u"TAMAÑOS"_s) != nullptr, !k.filasTamano.isEmpty());
    if (auto* icono = fila<FilaTamano>(u"tam_icono"_s)) {
        // With no size saved the slider shows the automatic one. With text it is 1.9 × 20 = 38;
        // with the text blank or hidden it is the smaller side of the 200 × 100 frame, 100.
        EXPECT_DOUBLE_EQ(icono->deslizador()->numero(), k.automaticoIcono);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Casos, BotonSegunIcono,
    testing::Values(CasoBoton{"sin_icono", R"(,"texto":"Ir")", false, {}, 0},
                    // Con texto: el icono automático es 1,9 veces el texto (24 por omisión del botón).
                    CasoBoton{"con_icono",
                              R"(,"texto":"Ir","estiloTexto":{"tamano":20})" + icono,
                              true,
                              {u"tam_texto"_s, u"tam_icono"_s},
                              38},
                    // Sin texto solo el icono: su automático es el lado menor del marco.
                    CasoBoton{"icono_sin_texto", R"(,"texto":"  ")" + icono, true, {u"tam_icono"_s}, 100},
                    CasoBoton{"icono_texto_oculto",
                              R"(,"texto":"Ir","mostrarTexto":false)" + icono,
                              true,
                              {u"tam_icono"_s},
                              100}),
    NombreCaso());

TEST_F(Filas, ElTamanoDelIconoDelBotonSeGuardaYVuelveAlAutomatico)
{
    cargar(elemento("B", "boton", R"(,"texto":"  ")" + icono));
    abrir();
    c->seleccionar(u"B"_s);
    // `this->` is needed because the local variable has the same name as the function of the
    // fixture and hides it.
    auto* fila = this->fila<FilaTamano>(u"tam_icono"_s);
    ASSERT_NE(fila, nullptr);
    EXPECT_FALSE(fila->conReinicio());
    ValorEditable* valor = fila->deslizador()->valor();
    QTest::mouseClick(valor, Qt::LeftButton);
    QTest::keyClicks(valor->linea(), u"64.5"_s);
    QTest::keyClick(valor->linea(), Qt::Key_Return);
    // A function and not a variable, because each edit replaces the element; a pointer kept from
    // before would still show the earlier size.
    const auto boton = [&] { return std::static_pointer_cast<const ElementoBoton>(el(u"B"_s)); };
    // The typed 64.5 is stored as a whole number, with the half going up to 65. From then on there
    // is a saved size and the reset button appears.
    EXPECT_EQ(boton()->tamanoIcono(), std::optional<double>(65));
    EXPECT_TRUE(fila->conReinicio());
    QTest::mouseClick(fila->reiniciar(), Qt::LeftButton);
    // Resetting removes the saved size instead of saving a 100, so the icon goes on following the
    // automatic one if the frame changes.
    EXPECT_EQ(boton()->tamanoIcono(), std::nullopt);
    EXPECT_FALSE(fila->conReinicio());
    // Apagar "Mostrar el texto" con texto vacío no cambia cuál es su automático.
    EXPECT_DOUBLE_EQ(fila->deslizador()->numero(), 100);
}

// ─── Texto ─────────────────────────────────────────────────────────────────────────────────────

TEST_F(Filas, EscribirElTextoDaUnPasoPorPausaYElFocoDelEditorLoLleva)
{
    cargar(elemento("T", "texto", R"(,"texto":"")"));
    FocoTextoEditor foco;
    AccionesPanelPropiedades acciones;
    acciones.focoTexto = &foco;
    abrir(acciones);
    // La pantalla del editor pide el foco antes de que el campo exista (acaba de insertar el texto).
    foco.pedir(u"T"_s);
    c->seleccionar(u"T"_s);
    auto* campo = fila<CampoTexto>(u"texto_T"_s);
    ASSERT_NE(campo, nullptr);
    ASSERT_NE(campo->multilinea(), nullptr);
    // The request made before the field existed was kept and served when the field for T was
    // created, so the focus object now points at its editor.
    EXPECT_EQ(foco.campo(), campo->editor());
    EXPECT_TRUE(campo->multilinea()->hasFocus());
    const qsizetype antes = c->pasosDeshacer();
    QTest::keyClicks(campo->multilinea(), u"Bom"_s);
    // 600 ms is short of the pause that separates steps, so "Bom" and "ba" stay in the same one
    // although they are five separate changes.
    reloj.avanzar(std::chrono::milliseconds(600));
    QTest::keyClicks(campo->multilinea(), u"ba"_s);
    EXPECT_EQ(c->pasosDeshacer(), antes + 1);
    // Una pausa de más de 1,2 s: otro paso.
    reloj.avanzar(std::chrono::milliseconds(1300));
    QTest::keyClicks(campo->multilinea(), u" 1"_s);
    EXPECT_EQ(static_cast<const ElementoTexto&>(*el(u"T"_s)).texto(), u"Bomba 1"_s);
    // Two steps in total, one for "Bomba" and another for " 1". The two undo calls below walk back
    // through exactly those texts, down to the empty one.
    EXPECT_EQ(c->pasosDeshacer(), antes + 2);
    EXPECT_EQ(campo->multilinea()->toPlainText(), u"Bomba 1"_s);
    c->deshacer();
    EXPECT_EQ(static_cast<const ElementoTexto&>(*el(u"T"_s)).texto(), u"Bomba"_s);
    c->deshacer();
    EXPECT_EQ(static_cast<const ElementoTexto&>(*el(u"T"_s)).texto(), u""_s);
}

// ─── Claves de identidad ───────────────────────────────────────────────────────────────────────

struct CasoIdentidad
{
    const char* nombre;
    std::string json;
    // Empty when the type has no section that needs to be told apart from one element to another.
    std::optional<QString> clave;
};

class Identidad : public Filas, public testing::WithParamInterface<CasoIdentidad>
{
};

TEST_P(Identidad, LaClaveDeLaSeccionDelTipo)
{
    cargar(GetParam().json);
    const PunteroElemento e = c->pantalla().elementos().first();
    // The key is asked for through the table of types, without opening a panel: it depends on the
    // element alone.
    EXPECT_EQ(tipoPropiedades(e->clase()).identidad(*e), GetParam().clave);
}

// An SVG is identified by its whole address and not by the element id, and the extension is
// recognised in capitals too. A PNG has no key. The botón and the icono share the form "icono_"
// plus the id, while the tarjeta uses its own prefix.
INSTANTIATE_TEST_SUITE_P(
    Casos, Identidad,
    testing::Values(CasoIdentidad{"tuberia", tubo("E", {{0, 0}, {100, 0}}), u"tuberia_E"_s},
                    CasoIdentidad{"leyenda", elemento("E", "leyenda"), u"leyenda_E"_s},
                    CasoIdentidad{"icono", elemento("E", "icono", icono), u"icono_E"_s},
                    CasoIdentidad{"boton", elemento("E", "boton"), u"icono_E"_s},
                    CasoIdentidad{"tarjeta", elemento("E", "tarjeta"), u"tarjeta_E"_s},
                    CasoIdentidad{"svg", elemento("E", "imagen", R"(,"url":"https://x/planta.SVG")"),
                                  u"svg_https://x/planta.SVG"_s},
                    CasoIdentidad{"png", elemento("E", "imagen", R"(,"url":"https://x/planta.png")"),
                                  std::nullopt},
                    CasoIdentidad{"texto", elemento("E", "texto"), std::nullopt}),
    NombreCaso());

TEST(ClaveIdentidad, OtraClaveEnElMismoSitioEmpiezaDeNuevoYLaMismaConservaElEstado)
{
    // Una sección con estado propio (lo escrito en su campo) bajo la clave de su fichero.
    const auto lista = [](const QString& url) {
        // The three arguments are the key, how to create the widget and how to update it. The
        // update does nothing here, so any text that survives a rebuild does so because the widget
        // itself was kept.
        FilaPropiedades f = ConstructorFilas::fila<CampoTexto>(
            u"svg_"_s + url, [] { return new CampoTexto(u"Parte"_s, QString(), {}); }, [](CampoTexto&) {});
        f.clase = FilaPropiedades::Clase::ConSecciones;
        return QList<FilaPropiedades>{f};
    };
    ListaFilas l;
    l.mostrarFilas(lista(u"a.svg"_s));
    auto* antes = qobject_cast<CampoTexto*>(l.widget(u"svg_a.svg"_s));
    ASSERT_NE(antes, nullptr);
    // This half-written text lives in the widget and nowhere else, which makes it a good witness
    // of whether the widget is reused.
    antes->linea()->setText(u"a medias"_s);
    l.mostrarFilas(lista(u"a.svg"_s));
    // Same key, same object, with its text intact. With the other key below, the old entry is gone
    // and a new empty field takes its place; `antes` is not used again after that.
    EXPECT_EQ(l.widget(u"svg_a.svg"_s), antes);
    EXPECT_EQ(antes->linea()->text(), u"a medias"_s);
    l.mostrarFilas(lista(u"b.svg"_s));
    auto* despues = qobject_cast<CampoTexto*>(l.widget(u"svg_b.svg"_s));
    ASSERT_NE(despues, nullptr);
    EXPECT_EQ(l.widget(u"svg_a.svg"_s), nullptr);
    EXPECT_TRUE(despues->linea()->text().isEmpty());
}

// ─── Tipografía ────────────────────────────────────────────────────────────────────────────────

// Lo que el usuario hace en las filas de tipografía de un estilo, y el estilo que resulta de la función
// comunicada (una sola llamada por acción).
struct CasoTipografia
{
    const char* nombre;
    EstiloTexto estilo;
    // Receives the window and looks for its rows by key, since the widgets do not exist yet when
    // the cases are written.
    std::function<void(QWidget& raiz)> accion;
    std::optional<EstiloTexto> esperado; // nada: no comunica
};

// The common starting style. The cases compare whole styles, so any change besides the intended
// one also makes them fail.
EstiloTexto base(std::optional<QString> fuente = std::nullopt, double tamano = 20)
{
    return EstiloTexto(tamano, 0xFF212121u, false, false, AlineacionHorizontal::izquierda,
                       AlineacionVertical::centro, std::move(fuente));
}

template <class W> W* hijo(QWidget& raiz, const QString& clave)
{
    // Finds the row list under the window and then the row by its key; the list has to be inside
    // `raiz` already.
    return ApoyoPanel::fila<W>(raiz.findChild<ListaFilas*>(), clave);
}

void elegirFuente(QWidget& raiz, const QString& etiqueta)
{
    auto* d = hijo<FilaFuente>(raiz, u"tipo_fuente"_s)->desplegable();
    // Looks for the option by its visible name, so the cases do not depend on positions. A name
    // that is not in the list chooses nothing, and the test then fails because no call arrives.
    for (std::size_t i = 0; i < d->opciones().size(); ++i)
        if (d->opciones()[i].etiqueta == etiqueta)
            d->elegir(static_cast<int>(i));
}

void escribirTamano(QWidget& raiz, const QString& texto)
{
    QLineEdit* l = hijo<FilaEstiloTexto>(raiz, u"tipo_estilo"_s)->tamano()->linea();
    l->setFocus();
    // Selecting first makes the typed text replace the current size; Intro then confirms it.
    l->selectAll();
    QTest::keyClicks(l, texto);
    QTest::keyClick(l, Qt::Key_Return);
}

class Tipografia : public ApoyoPanel::ConCajaTemporal, public testing::WithParamInterface<CasoTipografia>
{
};

TEST_P(Tipografia, CadaAccionComunicaUnaVezLaFuncionDeSuCambio)
{
    const CasoTipografia& k = GetParam();
    // An empty diagram is enough: the panel is needed to build the rows, but the style comes from
    // the case and not from the document.
    EditorDiagramaController c(Diagrama::nuevo());
    PanelPropiedades panel(&c);
    int llamadas = 0;
    std::optional<EstiloTexto> resultado;
    ListaFilas lista;
    lista.mostrarFilas(
        panel.propiedadesTipografia(k.estilo, [&](std::function<EstiloTexto(const EstiloTexto&)> f) {
            ++llamadas;
            // What arrives is not a style but a function that changes one. Applying it to the
            // style of the case gives something that can be compared.
            resultado = f(k.estilo);
        }));
    QWidget raiz;
    auto* capa = new QVBoxLayout(&raiz);
    capa->addWidget(&lista);
    UtilWidgets::mostrar(&raiz, QSize(320, 300));
    k.accion(raiz);
    // The count reveals a control that notifies twice or notifies without a change, which the
    // resulting style would hide.
    EXPECT_EQ(llamadas, k.esperado ? 1 : 0);
    EXPECT_EQ(resultado, k.esperado);
    // `lista` is a local variable that the layout made a child of `raiz`, and `raiz`, declared
    // later, is destroyed first. Without taking it out here, `raiz` would try to delete an object
    // that was not created with `new`.
    lista.setParent(nullptr);
}

// The size shows the limit before the comparison: typing 2 gives the minimum, 4, which is a change
// from 20 but not from 4, so the second case expects no call. Choosing the default font results in
// a style without a font, equal to `base()`.
INSTANTIATE_TEST_SUITE_P(
    Casos, Tipografia,
    testing::Values(
        CasoTipografia{"fuente_de_la_lista", base(), [](QWidget& r) { elegirFuente(r, u"Orbitron"_s); },
                       base(u"Orbitron"_s)},
        // Una fuente que no es de la lista se ve como "Predeterminada"; elegirla la quita.
        CasoTipografia{"fuente_desconocida_a_predeterminada", base(u"Comic Sans MS"_s),
                       [](QWidget& r) {
                           auto* d = hijo<FilaFuente>(r, u"tipo_fuente"_s)->desplegable();
                           EXPECT_EQ(d->textoMostrado(), u"Predeterminada"_s);
                           EXPECT_EQ(d->indiceElegido(), -1);
                           // Index 0 is the default entry. Nothing was chosen before (-1), so
                           // picking it counts as a change even though the text shown was already
                           // the same.
                           d->elegir(0);
                       },
                       base()},
        CasoTipografia{"predeterminada_quita", base(u"Lato"_s),
                       [](QWidget& r) { elegirFuente(r, u"Predeterminada"_s); }, base()},
        CasoTipografia{"tamano_bajo_el_minimo", base(), [](QWidget& r) { escribirTamano(r, u"2"_s); },
                       base(std::nullopt, 4)},
        CasoTipografia{"tamano_minimo_ya_puesto", base(std::nullopt, 4),
                       [](QWidget& r) { escribirTamano(r, u"2"_s); }, std::nullopt},
        CasoTipografia{"tamano_con_coma", base(), [](QWidget& r) { escribirTamano(r, u"17,5"_s); },
                       base(std::nullopt, 17.5)},
        CasoTipografia{"negrita", base(),
                       [](QWidget& r) {
                           QTest::mouseClick(hijo<FilaEstiloTexto>(r, u"tipo_estilo"_s)->negrita(),
                                             Qt::LeftButton);
                       },
                       base().copyWith({.negrita = true})},
        CasoTipografia{"quitar_cursiva", base().copyWith({.cursiva = true}),
                       [](QWidget& r) {
                           QTest::mouseClick(hijo<FilaEstiloTexto>(r, u"tipo_estilo"_s)->cursiva(),
                                             Qt::LeftButton);
                       },
                       base()},
        CasoTipografia{
            "alineacion_derecha", base(),
            [](QWidget& r) {
                QTest::mouseClick(
                    hijo<FilaAlineacion>(r, u"tipo_alineacion"_s)->horizontal(AlineacionHorizontal::derecha),
                    Qt::LeftButton);
            },
            base().copyWith({.alineacion = AlineacionHorizontal::derecha})},
        // Pulsar la alineación que ya está comunica la misma.
        CasoTipografia{
            "alineacion_ya_puesta", base(),
            [](QWidget& r) {
                QTest::mouseClick(
                    hijo<FilaAlineacion>(r, u"tipo_alineacion"_s)->vertical(AlineacionVertical::centro),
                    Qt::LeftButton);
            },
            base()},
        CasoTipografia{
            "abajo", base(),
            [](QWidget& r) {
                QTest::mouseClick(
                    hijo<FilaAlineacion>(r, u"tipo_alineacion"_s)->vertical(AlineacionVertical::abajo),
                    Qt::LeftButton);
            },
            base().copyWith({.alineacionVertical = AlineacionVertical::abajo})}),
    NombreCaso());

TEST(FuentesTipografia, TreceEntradasYCadaNombreEnSuLetra)
{
    const auto& fuentes = fuentesTipografia();
    ASSERT_EQ(fuentes.size(), 13);
    // The entry without a name is the default font, and it must come first because the dropdown
    // keeps the same order.
    EXPECT_EQ(fuentes.first(), std::nullopt);
    EXPECT_EQ(fuentes.last(), std::optional<QString>(u"Futura Bold Condensed BT"_s));
    FilaFuente fila;
    const auto& opciones = fila.desplegable()->opciones();
    ASSERT_EQ(opciones.size(), 13u);
    EXPECT_EQ(opciones[0].etiqueta, u"Predeterminada"_s);
    EXPECT_FALSE(opciones[0].estilo.has_value());
    // Starts at 1 because the default entry has no style of its own, as checked just above.
    for (std::size_t i = 1; i < opciones.size(); ++i) {
        SCOPED_TRACE(opciones[i].etiqueta.toStdString());
        ASSERT_TRUE(opciones[i].estilo.has_value());
        EXPECT_FALSE(opciones[i].estilo->italic());
        // The last entry is the bold one; the others are drawn in normal weight.
        EXPECT_EQ(opciones[i].estilo->weight(), i + 1 == opciones.size() ? QFont::Bold : QFont::Normal);
    }
    // Futura se dibuja con su sustituta condensada.
    EXPECT_EQ(opciones.back().estilo->families().first(), u"Roboto Condensed"_s);
    EXPECT_EQ(opciones[3].estilo->families().first(), u"Montserrat"_s);
}

// ─── Tamaño ────────────────────────────────────────────────────────────────────────────────────

struct CasoTamano
{
    const char* nombre;
    std::optional<double> guardado;
    double automatico;
    std::function<void(FilaTamano&)> accion;
    // Every value communicated, in order. An empty one inside the list means "go back to
    // automatic", whereas an empty list means that there was no call.
    std::vector<std::optional<int>> comunicados;
    // Whether the reset button is offered before the action takes place; it depends on the saved
    // size differing from the automatic one.
    bool reinicioAntes;
};

class Tamano : public testing::TestWithParam<CasoTamano>
{
};

void escribir(FilaTamano& f, const QString& texto)
{
    // The click opens the editor with the number selected, so the text replaces it, and Intro
    // closes it and communicates.
    ValorEditable* v = f.deslizador()->valor();
    QTest::mouseClick(v, Qt::LeftButton);
    QTest::keyClicks(v->linea(), texto);
    QTest::keyClick(v->linea(), Qt::Key_Return);
}

TEST_P(Tamano, LoQueSeHaceYLoQueComunica)
{
    const CasoTamano& k = GetParam();
    std::vector<std::optional<int>> comunicados;
    FilaTamano fila(u"Icono"_s);
    // In order: the saved size, the automatic one, the minimum (8), the maximum (400) and who is
    // told. The size leaves as a whole number even though it comes in with decimals.
    fila.fijar({k.guardado, k.automatico, 8, 400, [&](std::optional<int> v) { comunicados.push_back(v); }});
    UtilWidgets::mostrar(&fila, QSize(300, 40));
    EXPECT_EQ(fila.conReinicio(), k.reinicioAntes);
    // The slider shows the saved size if there is one and otherwise the automatic, so a row with
    // nothing saved never looks empty.
    EXPECT_DOUBLE_EQ(fila.deslizador()->numero(), k.guardado.value_or(k.automatico));
    k.accion(fila);
    EXPECT_EQ(comunicados, k.comunicados);
}

// Typed numbers are rounded and limited: 17.5 gives 18, 17.4 gives 17 and 2 rises to 8. Resetting
// a saved 64 communicates an empty value, not the automatic 40.
INSTANTIATE_TEST_SUITE_P(
    Casos, Tamano,
    testing::Values(
        CasoTamano{"mitad_hacia_arriba",
                   std::nullopt,
                   40,
                   [](FilaTamano& f) { escribir(f, u"17.5"_s); },
                   {18},
                   false},
        CasoTamano{"menos_de_la_mitad",
                   std::nullopt,
                   40,
                   [](FilaTamano& f) { escribir(f, u"17.4"_s); },
                   {17},
                   false},
        CasoTamano{
            "bajo_el_minimo", std::nullopt, 40, [](FilaTamano& f) { escribir(f, u"2"_s); }, {8}, false},
        // Lo guardado igual al automático: sin botón, y pulsarlo no hace nada.
        CasoTamano{"guardado_igual_al_automatico",
                   40.0,
                   40,
                   [](FilaTamano& f) { QTest::mouseClick(f.reiniciar(), Qt::LeftButton); },
                   {},
                   false},
        CasoTamano{"guardado_distinto",
                   64.0,
                   40,
                   [](FilaTamano& f) { QTest::mouseClick(f.reiniciar(), Qt::LeftButton); },
                   {std::nullopt},
                   true},
        // Arrastrar desde el automático: cada movimiento, redondeado.
        CasoTamano{"arrastre",
                   std::nullopt,
                   8,
                   [](FilaTamano& f) {
                       BarraDeslizador* b = f.deslizador()->barra();
                       const int y = b->height() / 2;
                       // Position 14 is the minimum, 8, which is also the automatic size here. The
                       // press communicates it all the same; pressing the bar is a choice even if
                       // the number does not change.
                       QTest::mousePress(b, Qt::LeftButton, {}, QPoint(14, y));
                       // Released at the far end with no move in between: the release alone
                       // communicates nothing, so the 8 of the press remains the single value
                       // expected.
                       QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(b->width() - 14, y));
                   },
                   {8},
                   false}),
    NombreCaso());

TEST(Tamano, ArrastrarLejosDelAutomaticoMuestraElBotonAlReconstruir)
{
    FilaTamano fila(u"Texto"_s);
    std::optional<double> guardado = 24.0;
    // Plays the part of the caller: it keeps what the row communicates and passes it back on the
    // next call, as the panel does after an edit.
    const auto fijar = [&] {
        fila.fijar({guardado, 24, 8, 200,
                    [&](std::optional<int> v) { guardado = v ? std::optional<double>(*v) : std::nullopt; }});
    };
    fijar();
    UtilWidgets::mostrar(&fila, QSize(300, 40));
    EXPECT_FALSE(fila.conReinicio());
    BarraDeslizador* b = fila.deslizador()->barra();
    // The right end of the track corresponds to the maximum, 200, far from the automatic 24.
    QTest::mousePress(b, Qt::LeftButton, {}, QPoint(b->width() - 14, b->height() / 2));
    QTest::mouseRelease(b, Qt::LeftButton, {}, QPoint(b->width() - 14, b->height() / 2));
    // The reset button depends on the saved size the row was last given, so the caller has to pass
    // the new 200 before the button is checked.
    fijar();
    EXPECT_EQ(guardado, std::optional<double>(200));
    EXPECT_TRUE(fila.conReinicio());
}

TEST(SeccionTamanos, SinFilasNoHayTituloYConFilasVaTrasDieciseis)
{
    // With no rows the result is empty, with no spacer either, so the caller can add it without
    // checking.
    EXPECT_TRUE(PanelPropiedades::seccionTamanos({}).isEmpty());
    FilaPropiedades f = ConstructorFilas::fila<FilaTamano>(
        u"tam"_s, [] { return new FilaTamano(u"Icono"_s); }, [](FilaTamano&) {});
    const auto filas = PanelPropiedades::seccionTamanos({f});
    // The single row comes back with two before it, the gap and the title. The size is asserted
    // first because the following lines access by index.
    ASSERT_EQ(filas.size(), 3);
    EXPECT_TRUE(filas[0].espaciador());
    EXPECT_EQ(filas[0].alto, 16);
    EXPECT_EQ(filas[1].tituloDe(), std::optional<QString>(u"TAMAÑOS"_s));
    EXPECT_EQ(filas[2].clave, u"tam"_s);
}

// ─── Vista de un valor ─────────────────────────────────────────────────────────────────────────

TEST(VistaParametro, CadaTarjetaComunicaSuVistaTambienLaActual)
{
    SelectorVistaParametro s;
    std::vector<VistaParametro> comunicadas;
    s.fijar(VistaParametro::enLinea, [&](VistaParametro v) { comunicadas.push_back(v); });
    UtilWidgets::mostrar(&s, QSize(300, 100));
    EXPECT_TRUE(s.tarjeta(VistaParametro::enLinea)->actual());
    EXPECT_FALSE(s.tarjeta(VistaParametro::apilada)->actual());
    EXPECT_EQ(s.tarjeta(VistaParametro::enLinea)->text(), u"Título a la izquierda"_s);
    EXPECT_EQ(s.tarjeta(VistaParametro::apilada)->text(), u"Título arriba"_s);
    // The two cards share the width equally, whatever the length of their titles.
    EXPECT_EQ(s.tarjeta(VistaParametro::enLinea)->width(), s.tarjeta(VistaParametro::apilada)->width());
    QTest::mouseClick(s.tarjeta(VistaParametro::apilada), Qt::LeftButton);
    QTest::mouseClick(s.tarjeta(VistaParametro::enLinea), Qt::LeftButton);
    // The second click falls on the card that was current from the beginning, and it is
    // communicated as well.
    EXPECT_EQ(comunicadas, (std::vector{VistaParametro::apilada, VistaParametro::enLinea}));
    // Quien la usa decide cuál es la actual: un clic no la cambia.
    EXPECT_TRUE(s.tarjeta(VistaParametro::enLinea)->isChecked());
    EXPECT_FALSE(s.tarjeta(VistaParametro::apilada)->isChecked());
}

// ─── A la vista ────────────────────────────────────────────────────────────────────────────────

// El panel solo, en un navegador (el desplegable abre su lista en el overlay), con animaciones: la lista de
// fuentes abierta sobre la tipografía de un texto, una forma con degradado y patrón, y la sección del fondo
// de la pantalla. Al acabar cada paso lo que se ve es lo mismo que un pintado nuevo. Con
// VELMORA_CAPTURAS_PANEL (una carpeta) guarda las capturas para mirarlas (bajo Xvfb, con
// QT_QPA_PLATFORM=xcb).
TEST(FilasALaVista, LoQueSeVeEsUnPintadoNuevo)
{
    QTemporaryDir carpetaCaja;
    AlmacenCajas almacen(carpetaCaja.path());
    // The state of the sections is a single object shared by the whole process. It is pointed at a
    // temporary folder so that the sections left open or closed by other runs do not alter what is
    // seen.
    EstadoSecciones::instancia().usarAlmacen(&almacen);
    const std::string patron = R"(,"patron":{"tipo":"ondas","color":4294967295,"opacidad":0.35,"tamano":40,)"
                               R"("velocidad":0,"direccion":0})";
    const std::string degradado =
        R"(,"degradado":{"tipo":"lineal","colores":[4280391411,4278209856],"angulo":45})";
    EditorDiagramaController c(leer(documento(pantalla(
        "p1", "Sala",
        elemento("T", "texto", R"(,"texto":"Impulsión","estiloTexto":{"tamano":28})") + "," +
            elemento("F", "forma", R"(,"figura":"hexagono")" + degradado + patron),
        R"(,"fondo":{"color":4294178040,"patron":{"tipo":"puntos","color":4279900698,"opacidad":0.25,"tamano":40,)"
        R"("velocidad":30,"direccion":0}})"))));
    // Declared after the controller so that it is destroyed before it, along with the panel it
    // contains.
    Navegador navegador;
    auto* pagina = new QWidget;
    auto* capa = new QVBoxLayout(pagina);
    capa->setContentsMargins(0, 0, 0, 0);
    auto* panel = new PanelPropiedades(&c);
    capa->addWidget(panel);
    navegador.empujar(pagina, Transicion::ninguna());
    UtilWidgets::mostrar(&navegador, QSize(360, 980));
    const QString carpeta = qEnvironmentVariable("VELMORA_CAPTURAS_PANEL");
    // Takes an image once everything is still, asks for a full repaint and takes another. If they
    // differ, the screen was showing something that a fresh paint does not produce, such as
    // remains of an animation.
    const auto mirar = [&](const char* nombre) {
        SCOPED_TRACE(nombre);
        // The panel fades when its content changes, so the wait covers that time plus a margin; a
        // capture halfway through would differ from the next one.
        QTest::qWait(PanelPropiedades::duracionFundidoMs + 400);
        const QImage vista = navegador.grab().toImage();
        navegador.update();
        QTest::qWait(30);
        EXPECT_EQ(vista, navegador.grab().toImage());
        if (!carpeta.isEmpty())
            vista.save(carpeta + u"/filas_"_s + QString::fromUtf8(nombre) + u".png"_s);
    };
    auto* scroll = panel->findChild<QScrollArea*>();
    ASSERT_NE(scroll, nullptr);

    c.seleccionar(u"T"_s);
    // The rows of T are looked up after the fade, when the list already corresponds to the new
    // selection.
    QTest::qWait(PanelPropiedades::duracionFundidoMs + 100);
    auto* fuente = ApoyoPanel::fila<FilaFuente>(panel->lista(), u"tipo_fuente"_s);
    ASSERT_NE(fuente, nullptr);
    scroll->ensureWidgetVisible(fuente, 0, 40);
    QTest::qWait(50);
    mirar("tipografia");
    // Sin fuente, la lista abre desde arriba; con Oswald, hasta ella.
    fuente->desplegable()->abrir();
    mirar("fuentes_abiertas_arriba");
    ASSERT_TRUE(fuente->desplegable()->abierto());
    EXPECT_EQ(fuente->desplegable()->textoMostrado(), u"Predeterminada"_s);
    // The dropdown has the same entries in the same order as `fuentesTipografia()`, so the
    // position in one is valid in the other.
    fuente->desplegable()->elegir(static_cast<int>(fuentesTipografia().indexOf(u"Oswald"_s)));
    QTest::qWait(200);
    // Checks the document and not the control: the choice has gone through the controller and
    // reached the style of the element.
    EXPECT_EQ(static_cast<const ElementoTexto&>(*buscar(c.pantalla(), u"T"_s)).estiloTexto().fuente(),
              std::optional<QString>(u"Oswald"_s));
    fuente->desplegable()->abrir();
    mirar("fuentes_abiertas_oswald");
    EXPECT_EQ(fuente->desplegable()->textoMostrado(), u"Oswald"_s);
    fuente->desplegable()->cerrar();

    c.seleccionar(u"F"_s);
    QTest::qWait(PanelPropiedades::duracionFundidoMs + 100);
    auto* selector = ApoyoPanel::fila<SelectorFigura>(panel->lista(), u"figura"_s);
    ASSERT_NE(selector, nullptr);
    scroll->ensureWidgetVisible(selector, 0, 0);
    mirar("forma_arriba");
    ASSERT_NE(ApoyoPanel::fila<Deslizador>(panel->lista(), u"patron_opacidad"_s), nullptr);
    // The pattern rows lie below the visible part, so the capture is taken with the panel scrolled
    // to the bottom.
    scroll->verticalScrollBar()->setValue(scroll->verticalScrollBar()->maximum());
    mirar("forma_degradado_patron");

    // El fondo de la pantalla: su sección sola en otra página del navegador.
    c.seleccionar(std::nullopt);
    // The background section is mounted in a list of its own, outside the panel, although it is
    // the panel that builds its rows.
    auto* fondo = new ListaFilas;
    fondo->layout()->setContentsMargins(16, 14, 16, 32);
    // A plain widget does not paint its background by default. With this and the white palette the
    // page covers what lies beneath it in the navigator.
    fondo->setAutoFillBackground(true);
    QPalette blanco = fondo->palette();
    blanco.setColor(QPalette::Window, Qt::white);
    fondo->setPalette(blanco);
    const auto mostrarFondo = [&c, fondo, panel] { fondo->mostrarFilas({panel->seccionRellenoFondo()}); };
    // `fondo` acts as the context of the connection, so the connection ends when the list is
    // destroyed and the function is never called with a list that is gone.
    QObject::connect(&c, &EditorDiagramaController::cambiado, fondo, mostrarFondo);
    // The signal announces changes, and there has been none since connecting, so the first fill is
    // done by hand.
    mostrarFondo();
    navegador.empujar(fondo, Transicion::ninguna());
    mirar("fondo_pantalla");
    // The shared state outlives this test but `almacen` does not; the pointer is withdrawn while
    // the store still exists.
    EstadoSecciones::instancia().usarAlmacen(nullptr);
}

} // namespace FilasTipoTestInterno
