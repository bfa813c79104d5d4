// La sección del relleno: las reglas de los rellenos nuevos (oscurecer, luminancia, patrón por omisión), lo
// que comunica cada acción del usuario sobre los widgets de verdad, lo que muestra según lo que recibe, y sus
// dueños (una forma y el fondo de la pantalla) sobre un controlador de verdad, con sus pasos de deshacer.

#include "ApoyoEdicion.h"
#include "ApoyoPanel.h"

#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Documento/ElementoForma.h"
#include "Diagrama/Relleno/ReglasRelleno.h"
#include "Editor/Propiedades/CamposPropiedades.h"
#include "Editor/Propiedades/PanelPropiedades.h"
#include "Editor/Propiedades/SeccionRelleno.h"
#include "Kit/Dialogos/DesplegableEditor.h"

#include "NombreCaso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <variant>

using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;
using namespace Propiedades;

namespace SeccionRellenoTestInterno {

// ─── Reglas ────────────────────────────────────────────────────────────────────────────────────

TEST(ReglasRelleno, OscurecerQuitaLuminosidadEnHslConservandoTonoYAlfa)
{
    // The expected values follow from taking 0.22 off the HSL lightness. White goes from 1.0 to
    // 0.78, and 0.78 × 255 rounds to 199, which is 0xC7. Pure red goes from 0.5 to 0.28, so its
    // red channel becomes 0.56 × 255, or 143, which is 0x8F. Black has no lightness left to lose
    // and stays at zero.
    struct Caso
    {
        QRgb color;
        QRgb esperado;
    };
    const Caso casos[] = {
        {0xFFFFFFFF, 0xFFC7C7C7}, // blanco: gris de luminosidad 0,78 (199)
        {0xFF000000, 0xFF000000}, // negro: sigue negro
        {0x80FFFFFF, 0x80C7C7C7}, // con su alfa
        {0xFFFF0000, 0xFF8F0000}, // rojo puro: luminosidad 0,5 → 0,28
    };
    for (const Caso& k : casos) {
        // Puts the input colour in hexadecimal into any failure message, since the four cases
        // share one assertion.
        SCOPED_TRACE(QString::number(k.color, 16).toStdString());
        EXPECT_EQ(oscurecer(k.color), k.esperado);
    }
    // A new gradient takes the base as its first colour and the darkened base as its second, so
    // the seed depends on nothing but the base colour.
    const DegradadoRelleno g = degradadoNuevo(0xFFFFFFFF);
    EXPECT_EQ(g.tipo(), TipoDegradado::lineal);
    EXPECT_EQ(g.colores(), (QList<QRgb>{0xFFFFFFFF, 0xFFC7C7C7}));
    EXPECT_EQ(g.angulo(), 90);
    EXPECT_FALSE(g.animado());
}

TEST(ReglasRelleno, ElPatronNuevoEsCasiNegroSobreUnaBaseClaraYBlancoSobreUnaOscura)
{
    // Comparisons use a tolerance because the luminance is computed in floating point; black and
    // white fix the two ends of the range.
    EXPECT_NEAR(luminanciaRelativa(0xFFFFFFFF), 1.0, 1e-9);
    EXPECT_NEAR(luminanciaRelativa(0xFF000000), 0.0, 1e-9);
    // El azul claro de las formas es claro; el gris medio no (0,22 aun siendo 0x80 de cada canal).
    EXPECT_GT(luminanciaRelativa(0xFFD6E4F0), 0.6);
    // Luminance is not the mean of the channels. 0x80 is about half of the channel range, yet once
    // gamma is undone it gives 0.2158, which places mid grey on the dark side.
    EXPECT_NEAR(luminanciaRelativa(0xFF808080), 0.2158, 1e-3);
    // Compares the whole pattern, so a change to any default of a new pattern shows up here and
    // not just one to its colour.
    EXPECT_EQ(patronNuevo(TipoPatron::puntos, 0xFFD6E4F0),
              PatronRelleno(TipoPatron::puntos, 0xFF1A1A1A, 0.25, 40, 30, 0));
    // The switch between near-black and white lies somewhere between the luminance of this grey
    // (0.2158) and that of 0xFFD6E4F0 (about 0.76). These cases do not pin the exact threshold.
    EXPECT_EQ(patronNuevo(TipoPatron::rayas, 0xFF808080).color(), 0xFFFFFFFFu);
    EXPECT_EQ(patronNuevo(TipoPatron::rayas, 0xFF000000).color(), 0xFFFFFFFFu);
}

// ─── Lo que comunica ───────────────────────────────────────────────────────────────────────────

struct InformeG
{
    // An empty value is a report in its own right: it tells the owner to remove the gradient.
    std::optional<DegradadoRelleno> valor;
    // True asks the owner to record the change by itself; false marks a live value that belongs to
    // a gesture already begun.
    bool registrar;
    bool operator==(const InformeG&) const = default;
};
struct InformeP
{
    std::optional<PatronRelleno> valor;
    bool registrar;
    bool operator==(const InformeP&) const = default;
};
// Los gestos empezados cuentan como una entrada más, en su sitio.
struct Gesto
{
    // Carries no data, so any two gestures compare equal and what a test checks is their position
    // in the list.
    bool operator==(const Gesto&) const = default;
};
using Informe = std::variant<InformeG, InformeP, Gesto>;

// GoogleTest finds this by argument-dependent lookup, through the namespace of the variant's
// alternatives, and uses it in failure messages. The text is a summary: it gives a gradient's
// type, number of colours and angle but not the colours or the motion, so two unequal reports can
// print alike.
void PrintTo(const Informe& i, std::ostream* os)
{
    if (std::holds_alternative<Gesto>(i)) {
        *os << "gesto";
    } else if (const auto* g = std::get_if<InformeG>(&i)) {
        *os << "G("
            << (g->valor ? "degradado " + std::to_string(static_cast<int>(g->valor->tipo())) + " " +
                               std::to_string(g->valor->colores().size()) + " colores, " +
                               std::to_string(g->valor->angulo()) + "°"
                         : std::string("ninguno"))
            << (g->registrar ? ", apuntado)" : ", en vivo)");
    } else {
        // Only the third alternative remains here, so std::get cannot throw. For a pattern just
        // the type is printed; a mismatch in opacity, size, speed or direction has to be looked up
        // in the case itself.
        const auto& p = std::get<InformeP>(i);
        *os << "P("
            << (p.valor ? "patrón " + std::to_string(static_cast<int>(p.valor->tipo()))
                        : std::string("ninguno"))
            << (p.registrar ? ", apuntado)" : ", en vivo)");
    }
}

// La sección sola en una ventana, con lo que comunica anotado en orden.
struct Seccion
{
    // Declared before the list, so it is destroyed after it; the list is a member that becomes a
    // child of this window through the layout.
    QWidget raiz;
    ListaFilas lista;
    std::vector<Informe> informes;

    explicit Seccion(const EntradasRelleno& base)
    {
        // Works on a copy because the cases supply only data; the three callbacks are added here
        // and write to the same vector, which is what keeps gestures and values in their relative
        // order.
        EntradasRelleno e = base;
        e.alDegradado = [this](std::optional<DegradadoRelleno> g, bool r) {
            informes.push_back(InformeG{g, r});
        };
        e.alPatron = [this](std::optional<PatronRelleno> p, bool r) { informes.push_back(InformeP{p, r}); };
        e.alEmpezar = [this] { informes.push_back(Gesto{}); };
        // The rows are built once from the initial entries. A reported value is not fed back into
        // them, so each case describes one action on a known starting state.
        lista.mostrarFilas({seccionRelleno(u"relleno"_s, e)});
        auto* capa = new QVBoxLayout(&raiz);
        capa->addWidget(&lista);
        // The window has to be on screen: the mouse clicks need real geometry, and isVisible,
        // which the view tests query, is false for a child of a window that is not shown.
        UtilWidgets::mostrar(&raiz, QSize(320, 700));
    }
    // Detaches the list from its window, which would otherwise count it among the children it must
    // delete, although it is a member of this struct.
    ~Seccion() { lista.setParent(nullptr); }
    // Yields null when the list has no such row of that type, which the view tests use to check
    // absence. The helpers below dereference the result, so they need the row to exist.
    template <class W> W* fila(const QString& clave) { return ApoyoPanel::fila<W>(&lista, clave); }
    void tocar(const QString& clave, int opcion)
    {
        // The cast is unchecked: the key must belong to a row whose control is a segmented one,
        // such as relleno_tipo or relleno_estilo.
        auto* s = static_cast<Segmentado*>(fila<Fila>(clave)->control());
        QTest::mouseClick(s, Qt::LeftButton, {}, s->rectOpcion(opcion).center().toPoint());
    }
    void escribir(const QString& clave, const QString& texto)
    {
        // The click opens the value for editing and Return commits it. The typed text has to
        // replace the old one: 44,6 typed over 90° must end as 45, not as digits added to the 90.
        ValorEditable* v = fila<Deslizador>(clave)->valor();
        QTest::mouseClick(v, Qt::LeftButton);
        QTest::keyClicks(v->linea(), texto);
        QTest::keyClick(v->linea(), Qt::Key_Return);
    }
    void dibujo(const QString& etiqueta)
    {
        // Options are found by their visible label, so these tests also depend on the wording. A
        // label that matches nothing chooses nothing, and the case then fails for want of its
        // report.
        DesplegableEditor* d = fila<FilaDibujoPatron>(u"patron_dibujo"_s)->desplegable();
        for (std::size_t i = 0; i < d->opciones().size(); ++i)
            if (d->opciones()[i].etiqueta == etiqueta)
                d->elegir(static_cast<int>(i));
    }
};

// The shared samples avoid the defaults of new fills: this angle is 30 and not 90, and every
// numeric value and the colour of the striped pattern differ from a new pattern's. A result that
// was reseeded can therefore be told from one that was preserved.
const DegradadoRelleno dos(TipoDegradado::lineal, {0xFF112233, 0xFF445566}, 30, false);
const DegradadoRelleno tres(TipoDegradado::barrido, {0xFF112233, 0xFF445566, 0xFFFFFFFF}, 450, false);
const PatronRelleno rayas(TipoPatron::rayas, 0xFF00FF00, 0.5, 20, 60, 90);

EntradasRelleno entradas(QRgb base, std::optional<DegradadoRelleno> g = std::nullopt,
                         std::optional<PatronRelleno> p = std::nullopt)
{
    // Leaves the callbacks unset; the section under test installs its own over a copy.
    EntradasRelleno e;
    e.base = base;
    e.degradado = std::move(g);
    e.patron = std::move(p);
    return e;
}

struct CasoInforme
{
    const char* nombre;
    EntradasRelleno entradas;
    // Runs against real widgets and may hold expectations of its own, as the angle and opacity
    // cases do before typing.
    std::function<void(Seccion&)> accion;
    // The full sequence, compared element by element, so a missing, repeated or misplaced report
    // fails the case.
    std::vector<Informe> esperado;
};

class Informes : public testing::TestWithParam<CasoInforme>
{
};

TEST_P(Informes, CadaAccionComunicaLoDeSuFila)
{
    Seccion s(GetParam().entradas);
    GetParam().accion(s);
    EXPECT_EQ(s.informes, GetParam().esperado);
}

// Two shapes of report appear in these cases. A choice, such as a segment, a button or a drawing,
// gives one value marked for recording and no gesture. A number typed into a slider gives first a
// gesture and then a value marked as live.
INSTANTIATE_TEST_SUITE_P(
    Casos, Informes,
    testing::Values(
        CasoInforme{"degradado_sobre_blanco", entradas(0xFFFFFFFF),
                    [](Seccion& s) { s.tocar(u"relleno_tipo"_s, 1); },
                    {InformeG{DegradadoRelleno(TipoDegradado::lineal, {0xFFFFFFFF, 0xFFC7C7C7}, 90, false), true}}},
        CasoInforme{"degradado_sobre_negro", entradas(0xFF000000),
                    [](Seccion& s) { s.tocar(u"relleno_tipo"_s, 1); },
                    {InformeG{DegradadoRelleno(TipoDegradado::lineal, {0xFF000000, 0xFF000000}, 90, false), true}}},
        // Tocar "Degradado" con uno puesto lo siembra de nuevo.
        CasoInforme{"degradado_otra_vez", entradas(0xFFFFFFFF, tres),
                    [](Seccion& s) { s.tocar(u"relleno_tipo"_s, 1); },
                    {InformeG{degradadoNuevo(0xFFFFFFFF), true}}},
        CasoInforme{"liso", entradas(0xFFFFFFFF, dos), [](Seccion& s) { s.tocar(u"relleno_tipo"_s, 0); },
                    {InformeG{std::nullopt, true}}},
        CasoInforme{"estilo_radial", entradas(0xFFFFFFFF, dos), [](Seccion& s) { s.tocar(u"relleno_estilo"_s, 1); },
                    {InformeG{dos.copyWith({.tipo = TipoDegradado::radial}), true}}},
        CasoInforme{"quitar_con_tres", entradas(0xFFFFFFFF, tres),
                    [](Seccion& s) {
                        // Removing takes the last colour: of three, the first two remain in order,
                        // and the type and the angle of 450 are untouched.
                        QTest::mouseClick(static_cast<FilaColoresDegradado*>(s.fila<Fila>(u"relleno_colores"_s)->control())->quitar(),
                                          Qt::LeftButton);
                    },
                    {InformeG{tres.copyWith({.colores = QList<QRgb>{0xFF112233, 0xFF445566}}), true}}},
        CasoInforme{"anadir_con_dos", entradas(0xFFFFFFFF, dos),
                    [](Seccion& s) {
                        // The added colour is the darkened form of the last one, not of the base,
                        // and goes at the end of the list.
                        QTest::mouseClick(static_cast<FilaColoresDegradado*>(s.fila<Fila>(u"relleno_colores"_s)->control())->anadir(),
                                          Qt::LeftButton);
                    },
                    {InformeG{dos.copyWith({.colores = QList<QRgb>{0xFF112233, 0xFF445566, oscurecer(0xFF445566)}}), true}}},
        // Un ángulo guardado de 450 se ve como 90; uno escrito se guarda en grados enteros, en vivo tras el gesto.
        CasoInforme{"angulo", entradas(0xFFFFFFFF, tres),
                    [](Seccion& s) {
                        // Shows 450 − 360 = 90 without rewriting the stored angle: looking at the
                        // row must not report anything, which the expected list confirms. The
                        // typed 44,6 then rounds to 45, with the comma taken as decimal separator.
                        EXPECT_EQ(s.fila<Deslizador>(u"relleno_angulo"_s)->valor()->textoVisto(), u"90°"_s);
                        s.escribir(u"relleno_angulo"_s, u"44,6"_s);
                    },
                    {Gesto{}, InformeG{tres.copyWith({.angulo = 45}), false}}},
        CasoInforme{"en_movimiento", entradas(0xFFFFFFFF, dos),
                    [](Seccion& s) { QTest::mouseClick(s.fila<Interruptor>(u"relleno_animado"_s)->boton(), Qt::LeftButton); },
                    {InformeG{dos.copyWith({.animado = true}), true}}},
        CasoInforme{"dibujo_ninguno", entradas(0xFFFFFFFF, std::nullopt, rayas),
                    [](Seccion& s) { s.dibujo(u"Ninguno"_s); }, {InformeP{std::nullopt, true}}},
        CasoInforme{"dibujo_nuevo_sobre_claro", entradas(0xFFD6E4F0),
                    [](Seccion& s) { s.dibujo(u"Puntos"_s); },
                    {InformeP{PatronRelleno(TipoPatron::puntos, 0xFF1A1A1A, 0.25, 40, 30, 0), true}}},
        CasoInforme{"dibujo_nuevo_sobre_oscuro", entradas(0xFF303030),
                    [](Seccion& s) { s.dibujo(u"Cuadrícula"_s); },
                    {InformeP{PatronRelleno(TipoPatron::cuadricula, 0xFFFFFFFF, 0.25, 40, 30, 0), true}}},
        CasoInforme{"otro_dibujo_conserva_lo_demas", entradas(0xFFFFFFFF, std::nullopt, rayas),
                    [](Seccion& s) { s.dibujo(u"Ondas"_s); },
                    {InformeP{rayas.copyWith({.tipo = TipoPatron::ondas}), true}}},
        CasoInforme{"opacidad", entradas(0xFFFFFFFF, std::nullopt, rayas),
                    [](Seccion& s) {
                        // The row works in whole percentages while the pattern stores a fraction.
                        // 0.5 is seen as 50%; 42.6, here with a point, rounds to 43 and is
                        // reported as 0.43.
                        EXPECT_EQ(s.fila<Deslizador>(u"patron_opacidad"_s)->valor()->textoVisto(), u"50%"_s);
                        s.escribir(u"patron_opacidad"_s, u"42.6"_s);
                    },
                    {Gesto{}, InformeP{rayas.copyWith({.opacidad = 0.43}), false}}},
        CasoInforme{"tamano_bajo_el_minimo", entradas(0xFFFFFFFF, std::nullopt, rayas),
                    [](Seccion& s) { s.escribir(u"patron_tamano"_s, u"3"_s); },
                    {Gesto{}, InformeP{rayas.copyWith({.tamano = 6}), false}}},
        CasoInforme{"velocidad_cero", entradas(0xFFFFFFFF, std::nullopt, rayas),
                    [](Seccion& s) { s.escribir(u"patron_velocidad"_s, u"0"_s); },
                    {Gesto{}, InformeP{rayas.copyWith({.velocidad = 0}), false}}},
        // La dirección, a múltiplos de 15 a un lado y otro de la mitad.
        CasoInforme{"direccion_52", entradas(0xFFFFFFFF, std::nullopt, rayas),
                    [](Seccion& s) { s.escribir(u"patron_direccion"_s, u"52"_s); },
                    {Gesto{}, InformeP{rayas.copyWith({.direccion = 45}), false}}},
        CasoInforme{"direccion_53", entradas(0xFFFFFFFF, std::nullopt, rayas),
                    [](Seccion& s) { s.escribir(u"patron_direccion"_s, u"53"_s); },
                    {Gesto{}, InformeP{rayas.copyWith({.direccion = 60}), false}}}),
    NombreCaso());

// ─── Lo que muestra ────────────────────────────────────────────────────────────────────────────

struct CasoVista
{
    // The expectations encode the limits of the section. Removing needs more than two colours and
    // adding needs fewer than four; the angle row is for linear and sweep gradients, not radial
    // ones; the direction row needs a pattern whose speed is not zero; the help appears with
    // either a gradient or a pattern.
    const char* nombre;
    EntradasRelleno entradas;
    bool quitar;
    bool anadir;
    bool angulo;
    const char16_t* movimiento; // nada: sin degradado
    bool direccion;
    bool ayuda;
};

class Vista : public testing::TestWithParam<CasoVista>
{
};

TEST_P(Vista, LasFilasSegunLoRecibido)
{
    const CasoVista& k = GetParam();
    Seccion s(k.entradas);
    // Looked up before branching because the row itself is absent, not merely hidden, when there
    // is no gradient.
    auto* colores = s.fila<Fila>(u"relleno_colores"_s);
    if (k.entradas.degradado) {
        // Stops the case here if the row is missing, since the next lines dereference it.
        ASSERT_NE(colores, nullptr);
        auto* c = static_cast<FilaColoresDegradado*>(colores->control());
        EXPECT_EQ(c->muestras().size(), k.entradas.degradado->colores().size());
        // Unlike the rows, these two buttons exist whatever the number of colours, and only their
        // visibility changes.
        EXPECT_EQ(c->quitar()->isVisible(), k.quitar);
        EXPECT_EQ(c->anadir()->isVisible(), k.anadir);
        EXPECT_EQ(s.fila<Interruptor>(u"relleno_animado"_s)->findChild<QLabel*>()->text(),
                  QString::fromUtf16(k.movimiento));
    } else {
        EXPECT_EQ(colores, nullptr);
    }
    // Comparing presence with the expected flag covers both directions, so a row that should have
    // gone fails just like one that is missing.
    EXPECT_EQ(s.fila<Deslizador>(u"relleno_angulo"_s) != nullptr, k.angulo);
    EXPECT_EQ(s.fila<Deslizador>(u"patron_direccion"_s) != nullptr, k.direccion);
    EXPECT_EQ(s.fila<Deslizador>(u"patron_opacidad"_s) != nullptr, k.entradas.patron.has_value());
    EXPECT_EQ(s.fila<Ayuda>(u"relleno_ayuda"_s) != nullptr, k.ayuda);
    // The selected segment depends on the gradient alone: a fill with only a pattern still shows
    // option 0.
    EXPECT_EQ(static_cast<Segmentado*>(s.fila<Fila>(u"relleno_tipo"_s)->control())->elegida(),
              k.entradas.degradado ? 1 : 0);
}

// With the same two colours, the linear case shows the angle and says that it turns, while the
// radial one drops the angle and says that its centre wanders. The striped pattern loses its
// direction row merely by having its speed set to 0.
INSTANTIATE_TEST_SUITE_P(
    Casos, Vista,
    testing::Values(CasoVista{"liso", entradas(0xFFFFFFFF), false, false, false, u"", false, false},
                    CasoVista{"dos_colores", entradas(0xFFFFFFFF, dos), false, true, true,
                              u"En movimiento (gira despacio)", false, true},
                    CasoVista{"tres_colores", entradas(0xFFFFFFFF, tres), true, true, true,
                              u"En movimiento (gira despacio)", false, true},
                    CasoVista{"cuatro_colores",
                              entradas(0xFFFFFFFF, DegradadoRelleno(TipoDegradado::lineal, {1, 2, 3, 4})),
                              true, false, true, u"En movimiento (gira despacio)", false, true},
                    CasoVista{"radial", entradas(0xFFFFFFFF, dos.copyWith({.tipo = TipoDegradado::radial})),
                              false, true, false, u"En movimiento (el centro pasea)", false, true},
                    CasoVista{"patron_en_marcha", entradas(0xFFFFFFFF, std::nullopt, rayas), false, false,
                              false, u"", true, true},
                    CasoVista{"patron_quieto",
                              entradas(0xFFFFFFFF, std::nullopt, rayas.copyWith({.velocidad = 0})), false,
                              false, false, u"", false, true}),
    NombreCaso());

// ─── Sus dueños ────────────────────────────────────────────────────────────────────────────────

class Duenos : public ApoyoPanel::ConCajaTemporal
{
protected:
    // The screen's background, 4280295456, is 0xFF202020 in decimal, the dark base expected later
    // by the background test.
    Duenos()
        : c(leer(documento(
              pantalla("p1", "Sala", forma("F", 10, 10, 200, 100), R"(,"fondo":{"color":4280295456})"))))
    {
        // Built in the body because it takes a pointer to the controller. Being declared after the
        // controller, the panel is also destroyed before it.
        panel = std::make_unique<PanelPropiedades>(&c);
        UtilWidgets::mostrar(panel.get(), QSize(340, 1600));
    }
    std::shared_ptr<const ElementoForma> formaF() const
    {
        // Searched again on each call, so the assertions read the shape as it stands after the
        // latest edit or undo. The cast is unchecked and holds because F is created as a shape.
        return std::static_pointer_cast<const ElementoForma>(buscar(c.pantalla(), u"F"_s));
    }
    template <class W> W* fila(const QString& clave) { return ApoyoPanel::fila<W>(panel->lista(), clave); }
    void dibujo(const QString& etiqueta)
    {
        // Fetches the row anew on every call, so that a drawing chosen after a change acts on the
        // row the panel shows at that moment.
        DesplegableEditor* d = fila<FilaDibujoPatron>(u"patron_dibujo"_s)->desplegable();
        for (std::size_t i = 0; i < d->opciones().size(); ++i)
            if (d->opciones()[i].etiqueta == etiqueta)
                d->elegir(static_cast<int>(i));
    }

    // Declared ahead of the controller, so it exists before the controller is built and outlives
    // it.
    RelojFalso reloj;
    EditorDiagramaController c;
    std::unique_ptr<PanelPropiedades> panel;
};

TEST_F(Duenos, EnUnaFormaNingunoYOtroDibujoEmpiezaDelPatronPorOmisionYUnArrastreEsUnPaso)
{
    // The shape must be selected before its rows are looked up, since the panel shows the
    // properties of the selection.
    c.seleccionar(u"F"_s);
    dibujo(u"Rayas"_s);
    ASSERT_TRUE(formaF()->patron());
    EXPECT_EQ(*formaF()->patron(), patronNuevo(TipoPatron::rayas, rellenoBaseForma));
    // Un arrastre de la opacidad: un gesto, muchos movimientos en vivo, un paso.
    const qsizetype pasos = c.pasosDeshacer();
    BarraDeslizador* barra = fila<Deslizador>(u"patron_opacidad"_s)->barra();
    const int y = barra->height() / 2;
    // The press starts 14 pixels in and the moves advance by 9, each one a separate live change
    // within the same gesture.
    QTest::mousePress(barra, Qt::LeftButton, {}, QPoint(14, y));
    int x = 14;
    for (; x < barra->width() - 14; x += 9)
        QTest::mouseMove(barra, QPoint(x, y));
    // The loop leaves x one step past the last move; stepping back makes the release land where
    // the pointer already was, so it adds no new value.
    x -= 9;
    QTest::mouseRelease(barra, Qt::LeftButton, {}, QPoint(x, y));
    // Repeats the row's own conversion: the bar gives a percentage, which is rounded and divided
    // by 100, so a position worth 93.4 would be stored as 0.93.
    const double opacidad = std::round(barra->valorEn(x)) / 100.0;
    // Makes sure that the drag really reached the right end; without it, a bar that never moved
    // could satisfy the next comparison.
    EXPECT_GT(opacidad, 0.9);
    EXPECT_DOUBLE_EQ(formaF()->patron()->opacidad(), opacidad);
    // However many moves there were, the gesture adds exactly one undo step.
    EXPECT_EQ(c.pasosDeshacer(), pasos + 1);
    dibujo(u"Ondas"_s);
    // Switching between drawings keeps the dragged opacity, so only the type differs from the
    // earlier pattern.
    EXPECT_EQ(*formaF()->patron(), patronNuevo(TipoPatron::rayas, rellenoBaseForma)
                                       .copyWith({.tipo = TipoPatron::ondas, .opacidad = opacidad}));
    // Choosing none discards the pattern with its settings: the drawing chosen next starts from
    // the defaults again, not from the dragged opacity.
    dibujo(u"Ninguno"_s);
    EXPECT_FALSE(formaF()->patron());
    dibujo(u"Burbujas"_s);
    EXPECT_EQ(*formaF()->patron(), patronNuevo(TipoPatron::burbujas, rellenoBaseForma));
    // Undoing the last choice goes back to having no pattern, and not to the waves that came
    // before it.
    c.deshacer();
    EXPECT_FALSE(formaF()->patron());
}

TEST_F(Duenos, ElFondoDeLaPantallaCambiaPorCambiarFondoConSuColorComoBase)
{
    ListaFilas lista;
    // The section is a snapshot of the background, so it has to be requested again after every
    // change for its rows to follow the document.
    const auto mostrar = [&] { lista.mostrarFilas({panel->seccionRellenoFondo()}); };
    mostrar();
    UtilWidgets::mostrar(&lista, QSize(320, 700));
    // The list is the context object of the connection, so the rebuilds end when this local list
    // is destroyed, before the controller goes away.
    QObject::connect(&c, &EditorDiagramaController::cambiado, &lista, mostrar);
    // Kept and clicked again at the end, after the list has been refreshed twice, so the test
    // relies on the refresh keeping the same control for the same key.
    auto* s = static_cast<Segmentado*>(ApoyoPanel::fila<Fila>(&lista, u"relleno_tipo"_s)->control());
    QTest::mouseClick(s, Qt::LeftButton, {}, s->rectOpcion(1).center().toPoint());
    ASSERT_TRUE(c.pantalla().fondo().degradado());
    EXPECT_EQ(*c.pantalla().fondo().degradado(), degradadoNuevo(0xFF202020));
    // The gradient is added on top of the plain colour, which must survive because it is the base
    // for later seeds and for going back to a plain fill.
    EXPECT_EQ(c.pantalla().fondo().color(), 0xFF202020u);
    DesplegableEditor* d = ApoyoPanel::fila<FilaDibujoPatron>(&lista, u"patron_dibujo"_s)->desplegable();
    // Positions in the list follow the enumeration shifted by one, the extra entry being the one
    // for no drawing.
    d->elegir(1 + static_cast<int>(TipoPatron::diagonales));
    ASSERT_TRUE(c.pantalla().fondo().patron());
    // Sobre un fondo oscuro el patrón nuevo es blanco; el degradado sigue.
    EXPECT_EQ(c.pantalla().fondo().patron()->color(), 0xFFFFFFFFu);
    EXPECT_TRUE(c.pantalla().fondo().degradado());
    // Going back to plain removes the gradient only; the pattern is independent and must remain.
    QTest::mouseClick(s, Qt::LeftButton, {}, s->rectOpcion(0).center().toPoint());
    EXPECT_FALSE(c.pantalla().fondo().degradado());
    EXPECT_TRUE(c.pantalla().fondo().patron());
}

TEST_F(Duenos, UnContenedorSinRellenoSiembraConElGrisDeLosContenedoresYUnArrastreEsUnPaso)
{
    // The container is obtained by parsing a small document and taking its first element, then
    // added to the open screen. It carries no fill of its own, which is what forces the section to
    // use the default base for containers.
    c.anadirElemento(leer(documento(pantalla("p9", "Otra",
                                             R"({"id":"K","tipo":"contenedor",)" + marco(0, 0, 400, 300) +
                                                 R"(,"huecos":2})")))
                         .pantallas()
                         .first()
                         .elementos()
                         .first());
    const auto contenedor = [&] {
        // Resolved by id on each call, so both the rebuilt section and the assertions see the
        // container after the latest change.
        return std::static_pointer_cast<const ElementoContenedor>(buscar(c.pantalla(), u"K"_s));
    };
    ListaFilas lista;
    // The section is requested directly with the current container as its argument, and again
    // after each change, so the rows start from its present fill.
    const auto mostrar = [&] { lista.mostrarFilas({panel->seccionRellenoContenedor(*contenedor())}); };
    mostrar();
    UtilWidgets::mostrar(&lista, QSize(320, 700));
    QObject::connect(&c, &EditorDiagramaController::cambiado, &lista, mostrar);
    auto* s = static_cast<Segmentado*>(ApoyoPanel::fila<Fila>(&lista, u"relleno_tipo"_s)->control());
    QTest::mouseClick(s, Qt::LeftButton, {}, s->rectOpcion(1).center().toPoint());
    ASSERT_TRUE(contenedor()->degradado());
    EXPECT_EQ(*contenedor()->degradado(), degradadoNuevo(rellenoBaseContenedor));
    // El ángulo arrastrado: un paso, y el degradado queda con el último valor en grados enteros.
    const qsizetype pasos = c.pasosDeshacer();
    BarraDeslizador* barra = ApoyoPanel::fila<Deslizador>(&lista, u"relleno_angulo"_s)->barra();
    const int y = barra->height() / 2;
    // One press, two moves and a release; the step count was taken after the gradient was created,
    // so it measures just this drag.
    QTest::mousePress(barra, Qt::LeftButton, {}, QPoint(20, y));
    QTest::mouseMove(barra, QPoint(40, y));
    QTest::mouseMove(barra, QPoint(60, y));
    QTest::mouseRelease(barra, Qt::LeftButton, {}, QPoint(60, y));
    // Only the last position counts: the stored angle is the bar's value at 60, rounded, with no
    // trace of the one at 40.
    EXPECT_EQ(contenedor()->degradado()->angulo(), std::round(barra->valorEn(60)));
    EXPECT_EQ(c.pasosDeshacer(), pasos + 1);
    c.deshacer();
    // A single undo jumps back to the 90 of the newly seeded gradient, past every intermediate
    // angle, and leaves the gradient itself in place.
    EXPECT_EQ(contenedor()->degradado()->angulo(), 90);
}

} // namespace SeccionRellenoTestInterno
