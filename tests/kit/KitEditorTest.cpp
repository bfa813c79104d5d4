// Kit de diálogos del editor, su desplegable y sus menús: lo que quien llama da por hecho (un diálogo
// descartado responde sin valor, la tarjeta cabe en la ventana y desplaza su cuerpo, un botón sin acción
// no cierra, `peligro` solo toca el azulejo) y la geometría de la lista del desplegable alrededor de cada
// umbral.

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Kit/Dialogos/DesplegableEditor.h"
#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Dialogos/MenuEditor.h"
#include "Kit/Dialogos/TokensKitEditor.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>

#include <QCoroTask>

#include <memory>
#include <string>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace KitEditorTest {

// Lo que responde un diálogo abierto con `mostrarDialogoEditor`.
struct Respuesta
{
    // Tells a dialog still open from one dismissed without an answer, since `valor` is empty in
    // both cases.
    bool terminada = false;
    std::optional<bool> valor;
};

// La respuesta es compartida: un diálogo que sigue abierto al acabar la prueba reanuda más tarde, al
// destruirse su navegador.
QCoro::Task<> preguntar(QWidget* contexto, ConstructorDialogoEditor constructor,
                        std::shared_ptr<Respuesta> respuesta)
{
    // The coroutine runs at once up to this `co_await`, so the dialog is already on the navigator
    // when `preguntar` returns. `valor` is stored before `terminada`, so whoever sees the flag set
    // can read the final answer.
    respuesta->valor = co_await mostrarDialogoEditor<bool>(contexto, std::move(constructor));
    respuesta->terminada = true;
}

// Una confirmación como las del editor, con el cuerpo, el ancho y la acción principal dados.
ConstructorDialogoEditor confirmacion(std::function<QWidget*()> cuerpo = {}, double anchoMaximo = 380,
                                      bool conPrincipal = true, bool peligro = true)
{
    // Captures by value because the returned constructor runs after this function has ended. Each
    // call builds fresh widgets, and an empty `cuerpo` falls back to a plain label.
    return [=](ContextoDialogoEditor d) -> QWidget* {
        // Without `conPrincipal` the button gets an empty `std::function`, which is how the tests
        // ask for a button with no action. The object names set here are what the tests search for
        // with `findChild`.
        auto* principal = new BotonDialogoPrincipal(
            u"Borrar"_s,
            conPrincipal ? std::function<void()>([d] { d.cerrar(true); }) : std::function<void()>(),
            Iconos::borrar);
        principal->setObjectName(u"principal"_s);
        auto* secundario = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(false); });
        secundario->setObjectName(u"secundario"_s);
        return new MarcoDialogoEditor(
            {.icono = Iconos::borrar,
             .titulo = u"¿Borrar la pantalla?"_s,
             .subtitulo = std::nullopt,
             .contenido = cuerpo ? cuerpo() : new QLabel(u"No se puede deshacer."_s),
             .acciones = {secundario, principal},
             .anchoMaximo = anchoMaximo,
             .peligro = peligro});
    };
}

class Kit : public testing::Test
{
protected:
    // The page goes in first, so the depth is 1 with no dialog and 2 with one open. The window
    // size matters too: expected values such as 720 - 2 * 24 or `espacioDebajo` are computed from
    // 1280 × 720.
    void SetUp() override
    {
        navegador.empujar(pagina);
        UtilWidgets::mostrar(&navegador, QSize(1280, 720));
    }

    // El diálogo abierto arriba (su tarjeta dentro de la ruta modal), o nulo.
    QWidget* dialogo() const
    {
        // The base page is also a route, so the modal check is what makes this return null once
        // the dialog has gone.
        Ruta* r = navegador.rutaSuperior();
        return r && r->esModal() ? r->pagina() : nullptr;
    }
    MarcoDialogoEditor* marco() const
    {
        return dialogo() ? dialogo()->findChild<MarcoDialogoEditor*>() : nullptr;
    }
    // Clic sobre la barrera, fuera de la tarjeta.
    void clicFuera()
    {
        // The card keeps at least 24 pixels from each window edge, so (6, 6) falls on the barrier
        // whatever the card's size.
        QWidget* barrera = navegador.childAt(QPoint(6, 6));
        ASSERT_NE(barrera, nullptr);
        UtilWidgets::clic(barrera, QPoint(6, 6));
    }

    // Declared before `navegador`, so it is built earlier and destroyed later: the clock is in
    // place for the navigator's whole life.
    RelojFalso reloj;
    Navegador navegador;
    QWidget* pagina = new QWidget;
};

// --- Diálogo ---

struct CasoCierre
{
    // Becomes the suffix of the test name, so it must hold just letters, digits or underscores and
    // be unique within its suite.
    std::string nombre;
    // Takes the base fixture because `CierreDialogo` is declared further down. The cases cast it
    // back with `static_cast`, which is valid because the test passes its own `*this`.
    std::function<void(Kit&)> cerrar;
    std::optional<bool> esperado;
};

// Makes the protected helpers public, since the lambdas in the case list live outside the class
// and could not call them.
class CierreDialogo : public Kit, public testing::WithParamInterface<CasoCierre>
{
public:
    void clicFueraPublico() { clicFuera(); }
    MarcoDialogoEditor* marcoPublico() const { return marco(); }
};

// Opens the same confirmation for each case, closes it in the way the case says and compares the
// answer: nothing for a dismissal, false for the secondary button, true for the principal one.
TEST_P(CierreDialogo, RespondeLoQueCierraYSinValorSiSeDescarta)
{
    auto r = std::make_shared<Respuesta>();
    auto tarea = preguntar(pagina, confirmacion(), r);
    // Longer than the 220 ms entrance, so the card is at its final size and place before anything
    // is clicked.
    reloj.avanzar(300ms);
    ASSERT_TRUE(marco());
    // La barrera es la del kit: negra al 38 % y "Cerrar".
    EXPECT_EQ(navegador.rutaSuperior()->opcionesModal()->colorBarrera,
              QColor::fromRgba(TokensKitEditor::barrera));
    EXPECT_EQ(navegador.childAt(QPoint(6, 6))->accessibleName(), u"Cerrar"_s);
    GetParam().cerrar(*this);
    reloj.avanzar(300ms);
    // Checked apart from the value: in the dismissal cases `valor` would be empty even if the
    // coroutine had not resumed.
    EXPECT_TRUE(r->terminada);
    EXPECT_EQ(r->valor, GetParam().esperado);
    EXPECT_EQ(navegador.profundidad(), 1);
}

// Two dismissals (barrier and Escape) and two buttons. A new way of closing needs just another
// entry with the answer it should give.
INSTANTIATE_TEST_SUITE_P(
    Kit, CierreDialogo,
    testing::Values(
        CasoCierre{"ClicFuera", [](Kit& k) { static_cast<CierreDialogo&>(k).clicFueraPublico(); },
                   std::nullopt},
        CasoCierre{
            "Escape",
            [](Kit& k) { UtilWidgets::tecla(static_cast<CierreDialogo&>(k).marcoPublico(), Qt::Key_Escape); },
            std::nullopt},
        CasoCierre{"Cancelar",
                   [](Kit& k) {
                       UtilWidgets::clic(static_cast<CierreDialogo&>(k).marcoPublico()->findChild<QWidget*>(
                           u"secundario"_s));
                   },
                   false},
        CasoCierre{"Principal",
                   [](Kit& k) {
                       UtilWidgets::clic(static_cast<CierreDialogo&>(k).marcoPublico()->findChild<QWidget*>(
                           u"principal"_s));
                   },
                   true}),
    [](const testing::TestParamInfo<CasoCierre>& info) { return info.param.nombre; });

TEST_F(Kit, EntraEn220msCreciendoDesde094)
{
    auto r = std::make_shared<Respuesta>();
    auto tarea = preguntar(pagina, confirmacion(), r);
    // Read with no clock advance after opening, because the route and its transition already exist
    // when `preguntar` returns.
    const Transicion& t = navegador.rutaSuperior()->transicion();
    EXPECT_EQ(t.duracion, 220ms);
    EXPECT_EQ(t.duracionSalida(), 220ms);
    EXPECT_DOUBLE_EQ(t.escalaInicial, 0.94);
    EXPECT_DOUBLE_EQ(t.opacidadInicial, 0.0);
    // Curva de salida cúbica al entrar y de entrada cúbica al salir.
    EXPECT_NEAR(t.curva(0.5), Curva::salidaCubica()(0.5), 1e-9);
    // Must be an ASSERT: the next check dereferences it.
    ASSERT_TRUE(t.curvaInversa);
    EXPECT_NEAR((*t.curvaInversa)(0.5), Curva::entradaCubica()(0.5), 1e-9);
    // 100 ms falls inside the 220 ms entrance; the 130 ms added below make 230, just past its end.
    reloj.avanzar(100ms);
    EXPECT_TRUE(navegador.enTransicion());
    reloj.avanzar(130ms);
    EXPECT_FALSE(navegador.enTransicion());
}

TEST_F(Kit, CuerpoMasAltoQueLaVentanaSeDesplazaConCabeceraYBotones)
{
    // A body of 2000 pixels cannot fit in the 720 window, so the card has to stop at its limit and
    // scroll.
    auto r = std::make_shared<Respuesta>();
    auto tarea = preguntar(pagina, confirmacion([] {
                               auto* alto = new QWidget;
                               alto->setFixedHeight(2000);
                               return alto;
                           }),
                           r);
    reloj.avanzar(300ms);
    MarcoDialogoEditor* m = marco();
    ASSERT_TRUE(m);
    // La tarjeta llega hasta la ventana menos los márgenes y no más.
    EXPECT_EQ(dialogo()->height(), 720 - 2 * 24);
    EXPECT_EQ(dialogo()->geometry().top(), 24);
    QScrollBar* barra = m->area()->verticalScrollBar();
    // The card is 672 high at most, so the body alone overflows by 2000 - 672 = 1328, which
    // already exceeds 1280. Header and buttons add to that, hence a lower bound and not an exact
    // figure.
    EXPECT_GT(barra->maximum(), 2000 - 720);
    EXPECT_TRUE(m->barra()->isVisible());
    // Cabecera y botones van dentro de lo que se desplaza.
    auto* principal = m->findChild<QWidget*>(u"principal"_s);
    EXPECT_TRUE(m->area()->widget()->isAncestorOf(m->azulejo()));
    EXPECT_TRUE(m->area()->widget()->isAncestorOf(principal));
    // Maps the widget to viewport coordinates and accepts any overlap, so a partly visible widget
    // counts as in view. The two false results therefore mean fully scrolled out.
    const auto enVista = [&](QWidget* w) {
        return m->area()->viewport()->rect().intersects(
            QRect(w->mapTo(m->area()->viewport(), QPoint()), w->size()));
    };
    EXPECT_TRUE(enVista(m->azulejo()));
    EXPECT_FALSE(enVista(principal));
    // Al final del cuerpo, el botón se ve y la cabecera se ha ido hacia arriba.
    m->barra()->setValue(m->barra()->maximum());
    // The value was set through `barra()`; the area's own vertical bar has to end at its maximum
    // as well, or the thumb and the content would disagree.
    EXPECT_EQ(barra->value(), barra->maximum());
    EXPECT_FALSE(enVista(m->azulejo()));
    EXPECT_TRUE(enVista(principal));
    // The button must still answer after being scrolled into place, so the dialog is closed
    // through it and not through the context.
    UtilWidgets::clic(principal);
    reloj.avanzar(300ms);
    EXPECT_EQ(r->valor, std::optional<bool>(true));
}

TEST_F(Kit, UnCuerpoQueCreceHaceCrecerLaTarjetaHastaLaVentana)
{
    // Points at the inner block whose height the test changes while the dialog is open. The lambda
    // fills it by reference, so it must be declared before the constructor and outlive the
    // opening.
    QPointer<QWidget> cuerpo;
    auto r = std::make_shared<Respuesta>();
    // Como los diálogos con estado propio: la tarjeta dentro de un widget que la lleva en su capa.
    // Un texto que se parte: su alto mínimo (el de su ancho más estrecho) es mucho mayor que el de su ancho.
    const ConstructorDialogoEditor tarjeta = confirmacion([&cuerpo] {
        auto* propio = new QWidget;
        auto* capa = new QVBoxLayout(propio);
        capa->setContentsMargins(0, 0, 0, 0);
        auto* texto = new QLabel(QString(u"Un texto de ayuda que se parte en varias líneas. "_s).repeated(6));
        texto->setWordWrap(true);
        capa->addWidget(texto);
        // This block of fixed height is the one thing that varies: 100, then 300, 2000 and back to
        // 100. The text above keeps its height because the card's width does not change.
        auto* w = new QWidget;
        w->setFixedHeight(100);
        capa->addWidget(w);
        cuerpo = w;
        return propio;
    });
    // Wraps the card in a widget of its own, so a change of height has to travel from the block
    // through the card and this outer layout before the dialog is resized.
    auto tarea = preguntar(
        pagina,
        [tarjeta](ContextoDialogoEditor d) -> QWidget* {
            auto* propio = new QWidget;
            auto* capa = new QVBoxLayout(propio);
            capa->setContentsMargins(0, 0, 0, 0);
            capa->addWidget(tarjeta(d));
            return propio;
        },
        r);
    reloj.avanzar(300ms);
    ASSERT_TRUE(cuerpo);
    // Baseline with the block at 100. Later heights are compared with it, so the test does not
    // depend on the font's metrics.
    const int antes = dialogo()->height();
    EXPECT_EQ(marco()->height(), marco()->altoNatural(marco()->width()));
    EXPECT_FALSE(marco()->barra()->isVisible());
    // From 100 to 300, so the card has to grow by exactly 200 without reaching the window's limit.
    cuerpo->setFixedHeight(300);
    // Size changes reach the parents through posted layout events; without processing them the old
    // geometry would be read.
    UtilWidgets::procesar();
    EXPECT_EQ(dialogo()->height(), antes + 200);
    EXPECT_EQ(marco()->height(), marco()->altoNatural(marco()->width()));
    EXPECT_FALSE(marco()->barra()->isVisible());
    // Centrada otra vez en la ventana.
    EXPECT_EQ(dialogo()->geometry().center().y(), navegador.rect().center().y());
    // Más alto que la ventana: hasta sus márgenes, y se desplaza.
    cuerpo->setFixedHeight(2000);
    UtilWidgets::procesar();
    EXPECT_EQ(dialogo()->height(), 720 - 2 * 24);
    EXPECT_TRUE(marco()->barra()->isVisible());
    // Shrinking from the capped state must give back the starting height, which shows that the
    // limit leaves nothing behind in later measurements.
    cuerpo->setFixedHeight(100);
    UtilWidgets::procesar();
    EXPECT_EQ(dialogo()->height(), antes);
}

// `esperado` is the smaller of `anchoMaximo` and the window's width less its two margins of 24.
struct CasoAncho
{
    std::string nombre;
    int ventana;
    double anchoMaximo;
    int esperado;
};

class AnchoTarjeta : public Kit, public testing::WithParamInterface<CasoAncho>
{
};

TEST_P(AnchoTarjeta, AnchoMaximoOLaVentanaMenosLosMargenes)
{
    const CasoAncho& c = GetParam();
    // Resized before opening, so the first measurement already uses this case's width; the later
    // resize checks that an open dialog follows.
    navegador.resize(c.ventana, 720);
    auto r = std::make_shared<Respuesta>();
    auto tarea = preguntar(pagina, confirmacion({}, c.anchoMaximo), r);
    reloj.avanzar(300ms);
    ASSERT_TRUE(dialogo());
    EXPECT_EQ(dialogo()->width(), c.esperado);
    EXPECT_EQ(dialogo()->geometry().center().x(), navegador.rect().center().x());
    EXPECT_GE(dialogo()->geometry().left(), 24);
    // Sigue a la ventana cuando cambia.
    navegador.resize(c.ventana - 100, 720);
    QApplication::processEvents();
    // The same rule with 100 pixels less: \"JustoElAnchoMasMargenes\" goes from 508 to 408 and its
    // card from 460 to 360, while \"Ancha\" stays at 460.
    EXPECT_EQ(dialogo()->width(), std::min(static_cast<int>(c.anchoMaximo), c.ventana - 100 - 48));
}

// The threshold is at 508, since 508 - 48 = 460 gives exactly the maximum. At 507 one pixel is
// lost, giving 459; 360 gives 312, and a maximum of 1060 in a window of 900 gives 852.
INSTANTIATE_TEST_SUITE_P(Kit, AnchoTarjeta,
                         testing::Values(CasoAncho{"Ancha", 1280, 460, 460},
                                         CasoAncho{"JustoElAnchoMasMargenes", 508, 460, 460},
                                         CasoAncho{"UnPixelMenos", 507, 460, 459},
                                         CasoAncho{"Estrecha", 360, 460, 312},
                                         CasoAncho{"PreviaGrande", 900, 1060, 852}),
                         [](const testing::TestParamInfo<CasoAncho>& info) { return info.param.nombre; });

TEST_F(Kit, PrincipalSinAccionEstaDeshabilitadoYNoCierra)
{
    auto r = std::make_shared<Respuesta>();
    // The last argument leaves the principal button without an action, which is what should
    // disable it.
    auto tarea = preguntar(pagina, confirmacion({}, 380, false), r);
    reloj.avanzar(300ms);
    auto* principal = qobject_cast<BotonDialogoPrincipal*>(marco()->findChild<QWidget*>(u"principal"_s));
    ASSERT_TRUE(principal);
    EXPECT_FALSE(principal->isEnabled());
    EXPECT_EQ(principal->colorFondo(), Tokens::conAlfa(Tokens::rojoMarca, 0.40));
    UtilWidgets::clic(principal);
    // Gives a closing animation time to finish, so that a dialog closed by mistake would show up
    // in the depth below.
    reloj.avanzar(300ms);
    EXPECT_FALSE(r->terminada);
    // The page plus the dialog, which stays open when the test ends.
    EXPECT_EQ(navegador.profundidad(), 2);
    // Un secundario sin acción también está deshabilitado; con ella, habilitado.
    EXPECT_FALSE(BotonDialogoSecundario(u"Cerrar"_s).isEnabled());
    EXPECT_TRUE(BotonDialogoSecundario(u"Cerrar"_s, [] {}).isEnabled());
}

TEST_F(Kit, PrincipalHabilitadoTomaElPrimarioDelTema)
{
    // The palette is changed on the navigator before the dialog opens, so the button has to get
    // the colour by inheritance. The value is arbitrary, chosen here so that no default would
    // match it by chance.
    QPalette paleta = navegador.palette();
    paleta.setColor(QPalette::Highlight, QColor(0x12, 0x34, 0x56));
    navegador.setPalette(paleta);
    auto r = std::make_shared<Respuesta>();
    auto tarea = preguntar(pagina, confirmacion(), r);
    reloj.avanzar(300ms);
    auto* principal = qobject_cast<BotonDialogoPrincipal*>(marco()->findChild<QWidget*>(u"principal"_s));
    ASSERT_TRUE(principal);
    EXPECT_EQ(principal->colorFondo(), QColor(0x12, 0x34, 0x56));
}

// `peligro` cambia el azulejo del 8 % al 14 % del acento y nada más: fuera del azulejo, las dos tarjetas
// se pintan igual.
TEST_F(Kit, PeligroSoloOscureceElAzulejo)
{
    // Builds a loose card, outside any navigator, so neither the barrier nor a transition affects
    // the pixels. It has no parent, hence the `unique_ptr` that frees it.
    const auto tarjeta = [](bool peligro) {
        auto* m = new MarcoDialogoEditor({.icono = Iconos::borrar,
                                          .titulo = u"¿Borrar?"_s,
                                          .subtitulo = u"Pantalla «Sala»"_s,
                                          .contenido = new QLabel(u"No se puede deshacer."_s),
                                          .acciones = {new BotonDialogoSecundario(u"Cancelar"_s, [] {}),
                                                       new BotonDialogoPrincipal(u"Borrar"_s, [] {})},
                                          .anchoMaximo = 380,
                                          .peligro = peligro});
        m->resize(m->tamanoEn(QSize(1280, 720)));
        m->show();
        QApplication::processEvents();
        return std::unique_ptr<MarcoDialogoEditor>(m);
    };
    const auto normal = tarjeta(false);
    const auto peligro = tarjeta(true);
    // The images are compared pixel by pixel at the same coordinates, so different sizes must stop
    // the test here.
    ASSERT_EQ(normal->size(), peligro->size());
    // Both images go to the same format, so that `pixel` gives values that can be compared
    // directly.
    const QImage a = normal->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage b = peligro->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QRect azulejo(normal->azulejo()->mapTo(normal.get(), QPoint()), normal->azulejo()->size());
    ASSERT_EQ(azulejo, QRect(peligro->azulejo()->mapTo(peligro.get(), QPoint()), peligro->azulejo()->size()));
    // Pixels inside the tile are skipped, because that is where the two cards must differ. Outside
    // it even a one-unit difference in one channel counts.
    int distintosFuera = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (!azulejo.contains(x, y) && a.pixel(x, y) != b.pixel(x, y))
                ++distintosFuera;
    EXPECT_EQ(distintosFuera, 0);
    // Un punto del azulejo lejos del icono: el acento sobre blanco al 8 % y al 14 %.
    const QPoint punto = azulejo.topLeft() + QPoint(19, 3);
    // The accent is forced to full alpha so that `alfa` alone sets its share in the mix with
    // white.
    const auto esperado = [](double alfa) {
        return Tokens::mezclar(Tokens::blanco, Tokens::rojoMarca | 0xFF000000u, alfa);
    };
    // Allows 2 units per channel for rounding when the translucent colour is painted.
    const auto cerca = [](QColor c, QColor e) {
        return std::abs(c.red() - e.red()) <= 2 && std::abs(c.green() - e.green()) <= 2 &&
               std::abs(c.blue() - e.blue()) <= 2;
    };
    EXPECT_TRUE(cerca(a.pixelColor(punto), esperado(0.08))) << a.pixelColor(punto).name().toStdString();
    EXPECT_TRUE(cerca(b.pixelColor(punto), esperado(0.14))) << b.pixelColor(punto).name().toStdString();
}

TEST_F(Kit, SinSubtituloNoSeReservaSuLinea)
{
    // Builds both variants, with and without subtitle. There is no body and there are no actions,
    // so the natural height is that of the header alone.
    const auto conSubtitulo = [](std::optional<QString> subtitulo) {
        return std::make_unique<MarcoDialogoEditor>(
            MarcoDialogoEditor::Opciones{.icono = Iconos::editar,
                                         .titulo = u"Renombrar"_s,
                                         .subtitulo = std::move(subtitulo),
                                         .contenido = nullptr,
                                         .acciones = {}});
    };
    const auto sin = conSubtitulo(std::nullopt);
    const auto con = conSubtitulo(u"Pantalla «Sala»"_s);
    EXPECT_EQ(sin->etiquetaSubtitulo(), nullptr);
    ASSERT_NE(con->etiquetaSubtitulo(), nullptr);
    // Sin subtítulo la cabecera mide lo que el azulejo (22 + 38 + 16), y el título queda a su altura.
    EXPECT_EQ(sin->altoNatural(380), 22 + 38 + 16);
    // Subtracting 1 turns the strict comparison into \"at least as high\": the subtitle may fit in
    // the tile's height and add nothing.
    EXPECT_GT(con->altoNatural(380), sin->altoNatural(380) - 1);
    sin->resize(380, sin->altoNatural(380));
    sin->show();
    QApplication::processEvents();
    const QRect titulo(sin->etiquetaTitulo()->mapTo(sin.get(), QPoint()), sin->etiquetaTitulo()->size());
    const QRect azulejo(sin->azulejo()->mapTo(sin.get(), QPoint()), sin->azulejo()->size());
    // One pixel of tolerance, because the integer centres of an even and an odd height cannot
    // always coincide.
    EXPECT_LE(std::abs(titulo.center().y() - azulejo.center().y()), 1);
}

TEST_F(Kit, CampoFlotaSuEtiquetaEnElAcentoConElFoco)
{
    auto* linea = new QLineEdit;
    std::unique_ptr<CampoDecoradoEditor> campo(
        decoracionCampoEditor(linea, u"Nombre"_s, u"Sala de máquinas"_s));
    campo->resize(300, campo->sizeHint().height());
    campo->show();
    QApplication::processEvents();
    // Showing the field may give it the focus, which would float the label; the resting state has
    // to be checked without it.
    linea->clearFocus();
    QApplication::processEvents();
    EXPECT_FALSE(campo->etiquetaFlotante());
    EXPECT_EQ(campo->colorEtiqueta(), QColor::fromRgba(TokensKitEditor::subtitulo));
    EXPECT_EQ(campo->colorBorde().alpha(), 0);
    // Sin la etiqueta arriba, la pista no se enseña.
    EXPECT_TRUE(linea->placeholderText().isEmpty());
    // A widget does not report `hasFocus` unless its window is active, so the window is activated
    // first.
    campo->activateWindow();
    linea->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(linea->hasFocus());
    EXPECT_TRUE(campo->etiquetaFlotante());
    EXPECT_EQ(campo->colorEtiqueta(), QColor::fromRgba(Tokens::rojoMarca));
    EXPECT_EQ(campo->colorBorde(), QColor::fromRgba(Tokens::rojoMarca));
    EXPECT_EQ(linea->placeholderText(), u"Sala de máquinas"_s);
    // Con texto y sin foco sigue arriba, en gris.
    UtilWidgets::teclear(linea, u"Sala 2"_s);
    // Removing the focus separates the two reasons for floating: the text keeps the label up,
    // while the accent colour depends on the focus.
    linea->clearFocus();
    QApplication::processEvents();
    EXPECT_TRUE(campo->etiquetaFlotante());
    EXPECT_EQ(campo->colorEtiqueta(), QColor::fromRgba(TokensKitEditor::subtitulo));
}

// Vaciado y vuelto a escribir antes del primer fotograma (borrar todo y teclear otra cosa): la etiqueta se
// queda arriba, no baja sobre el texto.
TEST_F(Kit, CampoVaciadoYVueltoAEscribirEnSeguidaSigueConLaEtiquetaArriba)
{
    // The line edit stays without focus throughout, so the text alone decides where the label
    // goes.
    auto* linea = new QLineEdit;
    std::unique_ptr<CampoDecoradoEditor> campo(decoracionCampoEditor(linea, u"Buscar"_s));
    campo->resize(300, campo->sizeHint().height());
    campo->show();
    QApplication::processEvents();
    linea->clearFocus();
    QApplication::processEvents();
    ASSERT_FALSE(linea->hasFocus());
    // Resting place of the label. Together with `arriba` it gives the two ends of the movement,
    // both taken from the field itself and not from fixed numbers.
    const QRectF dentro = campo->zonaEtiqueta();
    linea->setText(u"temperatura"_s);
    reloj.avanzar(400ms);
    QApplication::processEvents();
    const QRectF arriba = campo->zonaEtiqueta();
    ASSERT_LT(arriba.top(), dentro.top());
    // No clock advance between clearing and writing, so no animation frame falls between them. The
    // label must end exactly at `arriba`, not part of the way down.
    linea->clear();
    linea->setText(u"zzz"_s);
    reloj.avanzar(400ms);
    QApplication::processEvents();
    EXPECT_TRUE(campo->etiquetaFlotante());
    EXPECT_EQ(campo->zonaEtiqueta(), arriba);
    // Vaciado sin más, baja.
    linea->clear();
    reloj.avanzar(400ms);
    QApplication::processEvents();
    EXPECT_EQ(campo->zonaEtiqueta(), dentro);
}

TEST_F(Kit, ConUnIconoDelanteLaEtiquetaDentroEmpiezaDondeElTexto)
{
    auto* linea = new QLineEdit;
    QPixmap icono(18, 18);
    icono.fill(Qt::black);
    QAction* accion = linea->addAction(QIcon(icono), QLineEdit::LeadingPosition);
    std::unique_ptr<CampoDecoradoEditor> campo(decoracionCampoEditor(linea, u"Fórmula"_s, u"A - B"_s));
    campo->resize(300, campo->sizeHint().height());
    campo->show();
    QApplication::processEvents();
    // El foco que entra al mostrarse y sale enseguida deja la etiqueta dentro.
    linea->clearFocus();
    reloj.avanzar(300ms);
    ASSERT_FALSE(campo->etiquetaFlotante());
    // El icono de la acción queda a la izquierda de la etiqueta, sin tocarla.
    const auto* boton = linea->findChild<QWidget*>();
    ASSERT_NE(boton, nullptr);
    ASSERT_TRUE(boton->isVisible());
    // The button's geometry is relative to the line edit; adding `linea->x()` moves it to the
    // field's coordinates, those of `zonaEtiqueta`.
    const double finIcono = linea->x() + boton->geometry().right();
    EXPECT_GT(campo->zonaEtiqueta().left(), finIcono);
    // Arriba vuelve al borde, como en los campos sin icono.
    auto* otra = new QLineEdit;
    // A twin field without an icon, with the same width, label and text, that serves as the
    // reference for the floating position.
    std::unique_ptr<CampoDecoradoEditor> sin(decoracionCampoEditor(otra, u"Fórmula"_s, u"A - B"_s));
    sin->resize(300, sin->sizeHint().height());
    UtilWidgets::teclear(linea, u"A"_s);
    UtilWidgets::teclear(otra, u"A"_s);
    reloj.avanzar(300ms);
    EXPECT_TRUE(campo->etiquetaFlotante());
    EXPECT_DOUBLE_EQ(campo->zonaEtiqueta().left(), sin->zonaEtiqueta().left());
    // The floating label starts left of the icon's end, so the indent applies just while the label
    // is inside.
    EXPECT_LT(campo->zonaEtiqueta().left(), finIcono);
    Q_UNUSED(accion);
}

// --- Desplegable ---

QList<OpcionDesplegable<int>> opciones(int n)
{
    QList<OpcionDesplegable<int>> l;
    // The values are multiples of ten and the texts count from one, so index, value and text all
    // differ: index 2 has value 20 and reads \"Opción 3\". Confusing one with another makes a test
    // fail.
    for (int i = 0; i < n; ++i)
        l.append({i * 10, u"Opción %1"_s.arg(i + 1)});
    return l;
}

class Desplegable : public Kit
{
protected:
    // Un desplegable en la página, en `caja` (coordenadas de la ventana).
    DesplegableEditor* poner(std::optional<int> valor, int n, QRect caja, QString marcador = u"Elegir…"_s)
    {
        // The callback just records the value; it does not write it back to the dropdown. That
        // lets the tests see whether the widget changes its own value.
        auto* d = new DesplegableEditor(valor, opciones(n),
                                        std::function<void(int)>([this](int v) { elegidos.append(v); }),
                                        marcador, std::nullopt, pagina);
        d->setGeometry(caja);
        d->show();
        QApplication::processEvents();
        return d;
    }
    // A click on an open dropdown closes it, so this must be called with the list closed. The
    // clock advance leaves the opening behind before the geometry is read.
    void abrir(DesplegableEditor* d)
    {
        UtilWidgets::clic(d);
        reloj.avanzar(200ms);
    }

    // Values announced by every dropdown made with `poner`, in order. It stays empty if nothing
    // was chosen.
    QList<int> elegidos;
};

struct CasoLista
{
    std::string nombre;
    int opciones;
    int alto;
    bool desplaza;
};

class AltoLista : public Desplegable, public testing::WithParamInterface<CasoLista>
{
};

TEST_P(AltoLista, FilasDe38HastaUnTopeDe320)
{
    const CasoLista& c = GetParam();
    // Checks the calculation by itself first and then the height of the real list, so a failure
    // shows which of the two went wrong.
    EXPECT_EQ(DesplegableEditor::altoLista(c.opciones), c.alto);
    DesplegableEditor* d = poner(std::nullopt, c.opciones, QRect(40, 40, 240, 36));
    abrir(d);
    ASSERT_TRUE(d->lista());
    EXPECT_EQ(d->lista()->height(), c.alto);
    EXPECT_EQ(d->lista()->findChild<QScrollArea*>()->verticalScrollBar()->maximum() > 0, c.desplaza);
    // Una fila mide 38 y la primera empieza tras el relleno de 6.
    EXPECT_EQ(d->rectFila(0), QRect(6, 6, d->lista()->width() - 12, 38));
}

// The height is 38 per row plus 12 of padding, up to 320: 1 row gives 50, 8 give 316 and still
// fit, 9 would need 354 and so are capped and scroll.
INSTANTIATE_TEST_SUITE_P(Desplegable, AltoLista,
                         testing::Values(CasoLista{"Una", 1, 50, false}, CasoLista{"Ocho", 8, 316, false},
                                         CasoLista{"Nueve", 9, 320, true},
                                         CasoLista{"Veinte", 20, 320, true}),
                         [](const testing::TestParamInfo<CasoLista>& info) { return info.param.nombre; });

struct CasoAnchoLista
{
    std::string nombre;
    int campo;
    int lista;
};

class AnchoLista : public Desplegable, public testing::WithParamInterface<CasoAnchoLista>
{
};

TEST_P(AnchoLista, ElDelCampoYAlMenos170)
{
    const CasoAnchoLista& c = GetParam();
    DesplegableEditor* d = poner(0, 3, QRect(40, 40, c.campo, 36));
    abrir(d);
    ASSERT_TRUE(d->lista());
    // The list takes the larger of 170 and the field's width, so 169 gives 170 and 171 gives 171.
    EXPECT_EQ(d->lista()->width(), c.lista);
    // Anclada 6 por debajo del borde izquierdo del campo.
    EXPECT_EQ(d->lista()->geometry().topLeft(), QPoint(40, 40 + 36 + 6));
}

INSTANTIATE_TEST_SUITE_P(Desplegable, AnchoLista,
                         testing::Values(CasoAnchoLista{"Estrecho", 120, 170},
                                         CasoAnchoLista{"Casi", 169, 170}, CasoAnchoLista{"Justo", 170, 170},
                                         CasoAnchoLista{"Uno Mas", 171, 171},
                                         CasoAnchoLista{"Ancho", 300, 300}),
                         [](const testing::TestParamInfo<CasoAnchoLista>& info) {
                             // Test names do not admit spaces, so they are removed: \"Uno Mas\"
                             // becomes \"UnoMas\".
                             std::string n = info.param.nombre;
                             std::erase(n, ' ');
                             return n;
                         });

struct CasoArriba
{
    std::string nombre;
    int opciones;
    // Pixels between the field's lower edge and the bottom of the window.
    int espacioDebajo;
    bool arriba;
};

class HaciaArriba : public Desplegable, public testing::WithParamInterface<CasoArriba>
{
};

TEST_P(HaciaArriba, CuandoDebajoNoCabeLaListaMas16)
{
    const CasoArriba& c = GetParam();
    // Places the field so that exactly `espacioDebajo` is left under it: with 142, y = 720 - 142 -
    // 36 = 542.
    const int y = 720 - c.espacioDebajo - 36;
    DesplegableEditor* d = poner(0, c.opciones, QRect(60, y, 240, 36));
    abrir(d);
    ASSERT_TRUE(d->lista());
    EXPECT_EQ(d->abreHaciaArriba(), c.arriba);
    // `QRect::bottom` is the last row inside the rectangle, so the upward case adds 1 to get the
    // real edge, 6 pixels above the field.
    const QRect lista = d->lista()->geometry();
    if (c.arriba)
        EXPECT_EQ(lista.bottom() + 1, y - 6);
    else
        EXPECT_EQ(lista.top(), y + 36 + 6);
    EXPECT_EQ(lista.left(), 60);
}

// The list needs its height plus 16. Three options take 3 * 38 + 12 = 126, so 142 fits and 141
// does not; twenty are capped at 320, so the limit is 336 and not one based on all 772 pixels of
// rows.
INSTANTIATE_TEST_SUITE_P(Desplegable, HaciaArriba,
                         testing::Values(CasoArriba{"TresJustoCabe", 3, 142, false},
                                         CasoArriba{"TresUnoMenos", 3, 141, true},
                                         CasoArriba{"TresLejos", 3, 500, false},
                                         CasoArriba{"VeinteCabeElTope", 20, 336, false},
                                         CasoArriba{"VeinteNoCabe", 20, 335, true}),
                         [](const testing::TestParamInfo<CasoArriba>& info) { return info.param.nombre; });

struct CasoDesplazamiento
{
    std::string nombre;
    int opciones;
    std::optional<int> elegido; // índice
    int esperado;
};

class DesplazamientoInicial : public Desplegable, public testing::WithParamInterface<CasoDesplazamiento>
{
};

TEST_P(DesplazamientoInicial, LaElegidaConDosFilasEncima)
{
    const CasoDesplazamiento& c = GetParam();
    // Turns the index into the value that `opciones` gives it: index 9 is value 90. With no index
    // the dropdown starts without a value.
    DesplegableEditor* d = poner(c.elegido ? std::optional<int>(*c.elegido * 10) : std::nullopt, c.opciones,
                                 QRect(40, 40, 240, 36));
    abrir(d);
    ASSERT_TRUE(d->lista());
    EXPECT_EQ(d->desplazamientoLista(), c.esperado);
}

// The offset is the row's top less two rows of 38, kept between 0 and the maximum. Index 3 gives
// 114 - 76 = 38; index 19 would give 646 but stops at 452; eight options fit whole, so even the
// last leaves 0.
INSTANTIATE_TEST_SUITE_P(
    Desplegable, DesplazamientoInicial,
    testing::Values(CasoDesplazamiento{"Ninguna", 20, std::nullopt, 0},
                    CasoDesplazamiento{"Primera", 20, 0, 0}, CasoDesplazamiento{"Tercera", 20, 2, 0},
                    CasoDesplazamiento{"Cuarta", 20, 3, 38}, CasoDesplazamiento{"Decima", 20, 9, 9 * 38 - 76},
                    // Más allá del final se queda en el máximo: 20 × 38 + 12 − 320.
                    CasoDesplazamiento{"Ultima", 20, 19, 20 * 38 + 12 - 320},
                    CasoDesplazamiento{"SinDesplazarOcho", 8, 7, 0}),
    [](const testing::TestParamInfo<CasoDesplazamiento>& info) { return info.param.nombre; });

TEST_F(Desplegable, ValorSinOpcionEnsenaElMarcadorYNoMarcaFila)
{
    // 55 is not among the values 0, 10, 20 and 30, so there is a value but no option for it.
    DesplegableEditor* d = poner(55, 4, QRect(40, 40, 240, 36));
    EXPECT_EQ(d->indiceElegido(), -1);
    EXPECT_EQ(d->textoMostrado(), u"Elegir…"_s);
    DesplegableEditor* otro = poner(55, 4, QRect(40, 100, 240, 36), u"Sin equipo"_s);
    EXPECT_EQ(otro->textoMostrado(), u"Sin equipo"_s);
    abrir(d);
    ASSERT_TRUE(d->lista());
    EXPECT_EQ(d->desplazamientoLista(), 0);
    // Ninguna fila lleva el tinte de la elegida (el acento al 7 % sobre blanco) en su borde izquierdo.
    const QColor tinte = Tokens::mezclar(Tokens::blanco, Tokens::rojoMarca, 0.07);
    // Samples 3 pixels from the row's left edge and at half of its 38 pixels of height, allowing 2
    // units per channel.
    const auto tenida = [&](const QImage& imagen, int fila, DesplegableEditor* en) {
        const QColor c = imagen.pixelColor(en->rectFila(fila).topLeft() + QPoint(3, 19));
        return std::abs(c.red() - tinte.red()) <= 2 && std::abs(c.green() - tinte.green()) <= 2 &&
               std::abs(c.blue() - tinte.blue()) <= 2;
    };
    const QImage imagen = d->lista()->grab().toImage();
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(tenida(imagen, i, d)) << "fila " << i;
    // Con una que coincide, esa sí (y solo esa).
    DesplegableEditor* elegido = poner(20, 4, QRect(400, 40, 240, 36));
    EXPECT_EQ(elegido->textoMostrado(), u"Opción 3"_s);
    abrir(elegido);
    const QImage otra = elegido->lista()->grab().toImage();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(tenida(otra, i, elegido), i == 2) << "fila " << i;
}

TEST_F(Desplegable, ElegirLaActualSoloCierraYOtraAvisaUnaVez)
{
    DesplegableEditor* d = poner(10, 4, QRect(40, 40, 240, 36));
    abrir(d);
    ASSERT_TRUE(d->lista());
    // Un clic de verdad en la fila de la opción actual.
    QWidget* fila = d->lista()->childAt(d->rectFila(1).center());
    ASSERT_TRUE(fila);
    UtilWidgets::clic(fila);
    reloj.avanzar(200ms);
    // Objects marked with `deleteLater` are not destroyed by simply processing events here, so
    // their deletion is forced before the dropdown is opened again.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(d->abierto());
    EXPECT_TRUE(elegidos.isEmpty());
    // Otra opción: avisa con su valor y no cambia el valor por su cuenta.
    abrir(d);
    UtilWidgets::clic(d->lista()->childAt(d->rectFila(3).center()));
    reloj.avanzar(200ms);
    EXPECT_EQ(elegidos, QList<int>{30});
    // The value is still 10, index 1, after choosing 30: the widget announces the choice, and the
    // caller has to confirm it with `setValor`.
    EXPECT_EQ(d->indiceElegido(), 1);
    d->setValor<int>(30);
    EXPECT_EQ(d->textoMostrado(), u"Opción 4"_s);
}

TEST_F(Desplegable, UnToqueFueraOEnElCampoCierraLaLista)
{
    DesplegableEditor* d = poner(0, 4, QRect(40, 40, 240, 36));
    abrir(d);
    ASSERT_TRUE(d->abierto());
    // Dentro de la lista (fuera de las filas, en su relleno) no cuenta como fuera.
    UtilWidgets::clic(d->lista(), QPoint(3, 3));
    reloj.avanzar(200ms);
    EXPECT_TRUE(d->abierto());
    // The list covers x from 40 to 280 and y from 82 to 246, so (900, 600) is clearly on the page.
    UtilWidgets::clic(pagina, QPoint(900, 600));
    reloj.avanzar(200ms);
    EXPECT_FALSE(d->abierto());
    abrir(d);
    ASSERT_TRUE(d->abierto());
    UtilWidgets::clic(d);
    reloj.avanzar(200ms);
    EXPECT_FALSE(d->abierto());
    // None of the three clicks touched a row, so closing this way must not announce a choice.
    EXPECT_TRUE(elegidos.isEmpty());
    // No toma el foco.
    EXPECT_EQ(d->focusPolicy(), Qt::NoFocus);
}

TEST_F(Desplegable, LaListaSigueAlCampoYSeVaSiElCampoSeOculta)
{
    DesplegableEditor* d = poner(0, 4, QRect(40, 40, 240, 36));
    abrir(d);
    // Moved with the list open: the list has to be placed again 6 pixels below the new position,
    // at (100, 242).
    d->move(100, 200);
    QApplication::processEvents();
    EXPECT_EQ(d->lista()->geometry().topLeft(), QPoint(100, 200 + 36 + 6));
    d->hide();
    QApplication::processEvents();
    EXPECT_FALSE(d->abierto());
}

// --- Menús ---

TEST(MenuEditor, ElTemaLlegaALosMenusDelArbolYPeligroVaEnElAcento)
{
    // The two parents are declared before the menus, so the menus are destroyed first and detach
    // themselves. In the opposite order a parent would try to delete a menu that lives on the
    // stack.
    QWidget raiz;
    QWidget fuera;
    auto* hijo = new QWidget(&raiz);
    temaMenusEditor(&raiz);
    // Its parent is a child of `raiz`, not `raiz` itself, so the theme has to reach deeper levels.
    // `ajeno` hangs from another tree and serves as the control.
    QMenu dentro(hijo);
    QMenu ajeno(&fuera);
    QAction* renombrar =
        itemMenuEditor(QStringLiteral("renombrar"), Iconos::editar, u"Renombrar"_s, false, &dentro);
    QAction* eliminar =
        itemMenuEditor(QStringLiteral("eliminar"), Iconos::borrar, u"Eliminar"_s, true, &dentro);
    // Giving the menu as parent sets ownership but does not insert the action, so each one is
    // added here.
    dentro.addAction(renombrar);
    dentro.addAction(eliminar);
    ajeno.addAction(u"Copiar"_s);
    // Forces the polishing that would normally happen on first display, since these menus are not
    // shown.
    dentro.ensurePolished();
    ajeno.ensurePolished();
    EXPECT_TRUE(tieneTemaMenuEditor(&dentro));
    EXPECT_FALSE(tieneTemaMenuEditor(&ajeno));
    EXPECT_EQ(eliminar->data().toString(), u"eliminar"_s);
    // Gives the menu its natural size, so that the row geometry and the captured image are
    // complete without opening it.
    dentro.resize(dentro.sizeHint());
    EXPECT_EQ(dentro.actionGeometry(renombrar).height(), 38);
    EXPECT_EQ(dentro.actionGeometry(eliminar).top(), dentro.actionGeometry(renombrar).bottom() + 1);
    // Texto e icono: gris y negro en la normal, el acento en la peligrosa.
    const QImage imagen = dentro.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Looks for one pixel with strong red and low green and blue. The wide thresholds accept the
    // softened edges of text and icon, and one match is enough.
    const auto tieneAcento = [&](QRect zona) {
        for (int y = zona.top(); y <= zona.bottom(); ++y)
            for (int x = zona.left(); x <= zona.right(); ++x) {
                const QColor c = imagen.pixelColor(x, y);
                if (c.red() > 150 && c.green() < 90 && c.blue() < 80)
                    return true;
            }
        return false;
    };
    EXPECT_FALSE(tieneAcento(dentro.actionGeometry(renombrar)));
    EXPECT_TRUE(tieneAcento(dentro.actionGeometry(eliminar)));
    // La superficie es blanca dentro del margen de la sombra.
    const QRect fila = dentro.actionGeometry(renombrar);
    // Taken 2 pixels inside the row's corner, away from icon and text, so the background itself is
    // compared.
    EXPECT_EQ(imagen.pixelColor(fila.left() + 2, fila.top() + 2), QColor(Qt::white));
}

// Un diálogo con estado que cambia su tarjeta por otra más ancha (otra fase): se mide la nueva.
TEST_F(Kit, UnaTarjetaCambiadaPorOtraMasAnchaEnsanchaElDialogo)
{
    auto r = std::make_shared<Respuesta>();
    QPointer<QWidget> propio;
    const ConstructorDialogoEditor estrecha = confirmacion({}, 380);
    const ConstructorDialogoEditor ancha = confirmacion({}, 720);
    // Keeps the context received on opening, so that a second card built later closes this same
    // dialog.
    ContextoDialogoEditor contexto;
    auto tarea = preguntar(
        pagina,
        [&](ContextoDialogoEditor d) -> QWidget* {
            contexto = d;
            auto* w = new QWidget;
            auto* capa = new QVBoxLayout(w);
            capa->setContentsMargins(0, 0, 0, 0);
            capa->addWidget(estrecha(d));
            propio = w;
            return w;
        },
        r);
    reloj.avanzar(300ms);
    ASSERT_TRUE(propio);
    EXPECT_EQ(dialogo()->width(), 380);
    // Como hacen los diálogos con fases: la tarjeta nueva en su sitio y la vieja fuera, borrada después.
    QWidget* vieja = propio->findChild<MarcoDialogoEditor*>();
    auto* nueva = ancha(contexto);
    // `replaceWidget` returns the old layout item and leaves it to the caller, so it is deleted
    // here. The old card is not deleted with it.
    delete propio->layout()->replaceWidget(vieja, nueva);
    // The old card is hidden and detached at once, so it no longer counts as part of the dialog,
    // but its destruction waits for the event loop.
    vieja->hide();
    vieja->setParent(nullptr);
    vieja->deleteLater();
    UtilWidgets::procesar();
    // The new maximum of 720 fits in 1280 - 48, so the whole width is reached, and the dialog must
    // be centred again.
    EXPECT_EQ(dialogo()->width(), 720);
    EXPECT_EQ(dialogo()->geometry().center().x(), navegador.rect().center().x());
}

} // namespace KitEditorTest
