// El visor de PDF sin pantalla: el número de página y sus rechazos, los pasos en los extremos, la
// ampliación y sus límites, la disposición compacta dentro de una caja estrecha, la búsqueda con su contador,
// su vuelta y su abandono con el reloj del proyecto, una selección copiada y los documentos que no se abren.

#include "DocumentosPrueba.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"
#include "Plataforma/Toolkit/Transicion.h"
#include "Plataforma/Visores/BusquedaPdf.h"
#include "Plataforma/Visores/ColumnaPaginasPdf.h"
#include "Plataforma/Visores/VisorPDFScreen.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPdfDocument>
#include <QScrollBar>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Drives a PDF viewer inside a navigator with generated documents, using real keys, clicks and
// wheel events on widgets found by object name, then reads the result from labels and from the
// viewer and its page column. Most tests go through the fixture: abrir mounts and shows the
// viewer, pedirPagina types a page number, and mensajes reads back the snack bars. Two kinds of
// time are in play. Animations and the search limit move only when the test advances the fake
// clock, while page drawing and text search run on the real event loop and are waited for with
// qWaitFor.
class VisorPdf : public testing::Test
{
protected:
    void SetUp() override
    {
        Fuentes::registrar();
        _navegador = std::make_unique<Navegador>();
    }
    void TearDown() override
    {
        // The navigator goes first, taking its routes with it. Objects released through
        // deleteLater then need the explicit DeferredDelete pass, because ordinary event
        // processing can leave those events queued and they would reach the next test.
        _navegador.reset();
        UtilWidgets::procesar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The navigator takes the viewer, so the returned pointer is good until TearDown and must not
    // be deleted by the test. The default close action is a lambda that does nothing, not an empty
    // function: with an empty one the viewer pops its own route when closed, as the
    // SinAccionDeCerrar test relies on.
    VisorPDFScreen* abrir(
        QByteArray datos, QSize tamano = QSize(1280, 800), std::function<void()> cerrar = [] {})
    {
        auto* visor =
            new VisorPDFScreen(std::move(datos), u"Manual de la enfriadora.pdf"_s, std::move(cerrar));
        _navegador->reemplazarTodas(visor, Transicion::ninguna());
        UtilWidgets::mostrar(_navegador.get(), tamano);
        return visor;
    }

    // Reads the snack bars now in the overlay. Tests compare the whole list, so a repeated or
    // unexpected message fails them just as a missing one does.
    QStringList mensajes() const
    {
        QStringList textos;
        for (QWidget* w : _navegador->overlay()->entradas()) {
            // The overlay can hold entries other than snack bars; the card's object name tells
            // them apart.
            if (w->objectName() != QLatin1String(SnackBarUtils::nombreTarjeta))
                continue;
            // Labels with no text or a single character are left out, so what remains is the
            // message itself.
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->text().size() > 1)
                    textos << l->text();
        }
        return textos;
    }

    // Gives null when no descendant has both that type and that name. The callers use the result
    // directly, so the object names here have to match the viewer's.
    template <typename T> T* hijo(QWidget* w, const QString& nombre) const
    {
        return w->findChild<T*>(nombre);
    }

    // Replaces the field's content as a user would. Keys are used because setText does not emit
    // textEdited. Backspace after selectAll is what empties the field, so an empty text sends
    // Return on a blank field, which is the Vacio case.
    void pedirPagina(VisorPDFScreen* v, const QString& texto)
    {
        auto* campo = hijo<QLineEdit>(v, u"campoPagina"_s);
        campo->setFocus();
        campo->selectAll();
        QTest::keyClick(campo, Qt::Key_Backspace);
        QTest::keyClicks(campo, texto);
        QTest::keyClick(campo, Qt::Key_Return);
    }

    // Declared before the navigator: members are destroyed in reverse order, so the clock outlives
    // the widgets even if TearDown did not reset them.
    RelojFalso _reloj;
    std::unique_ptr<Navegador> _navegador;
};

// One page text the viewer must refuse. The name becomes the suffix of the test name, so it has to
// be unique and made of letters, digits or underscores.
struct CasoPagina
{
    const char* nombre;
    const char* texto;
};

class PaginaRechazada : public VisorPdf, public testing::WithParamInterface<CasoPagina>
{
};

// Starts on the last page so that a wrong correction shows up as movement: "0" forced up to 1, or
// "2.5" cut to 2, would leave page 3. "4" forced down to 3 would not move, and there the expected
// message is what catches it.
TEST_P(PaginaRechazada, AvisaYNoSeMueve)
{
    VisorPDFScreen* v = abrir(DocumentosPrueba::pdf(3));
    ASSERT_EQ(v->paginas(), 3);
    v->ultimaPagina();
    ASSERT_EQ(v->paginaActual(), 3);
    pedirPagina(v, QString::fromUtf8(GetParam().texto));
    EXPECT_EQ(mensajes(), QStringList{u"Número de página inválido"_s});
    EXPECT_EQ(v->paginaActual(), 3);
}

// With three pages the valid numbers are 1 to 3, so 0 and 4 are the nearest values outside on each
// side.
INSTANTIATE_TEST_SUITE_P(VisorPdf, PaginaRechazada,
                         testing::Values(CasoPagina{"Cero", "0"}, CasoPagina{"Letras", "abc"},
                                         CasoPagina{"Vacio", ""}, CasoPagina{"Negativo", "-1"},
                                         CasoPagina{"TrasLaUltima", "4"}, CasoPagina{"Decimal", "2.5"}),
                         [](const testing::TestParamInfo<CasoPagina>& i) {
                             return std::string(i.param.nombre);
                         });

TEST_F(VisorPdf, UnNumeroValidoSaltaYElCampoSigueALaPagina)
{
    VisorPDFScreen* v = abrir(DocumentosPrueba::pdf(5));
    ASSERT_EQ(v->paginas(), 5);
    EXPECT_EQ(hijo<QLineEdit>(v, u"campoPagina"_s)->text(), u"1"_s);
    EXPECT_EQ(hijo<QLabel>(v, u"subtituloPdf"_s)->text(), u"1 de 5 páginas"_s);
    // Blanks around the number are accepted, and the field is then rewritten as a plain "4".
    pedirPagina(v, u" 4 "_s);
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_EQ(v->paginaActual(), 4);
    // The viewer and the column both count pages from one, but rectPagina counts from zero: page 4
    // is rectangle 3 in the check below.
    EXPECT_EQ(v->columna()->paginaActual(), 4);
    EXPECT_EQ(hijo<QLineEdit>(v, u"campoPagina"_s)->text(), u"4"_s);
    EXPECT_EQ(hijo<QLabel>(v, u"subtituloPdf"_s)->text(), u"4 de 5 páginas"_s);
    // La página pedida queda arriba de la vista.
    EXPECT_NEAR(v->columna()->rectPagina(3).top(), ColumnaPaginasPdf::margen, 1);
}

// Each limit is tried by key and by button, since both routes have to stop at the same page.
TEST_F(VisorPdf, LosPasosNoPasanDeLaPrimeraNiDeLaUltima)
{
    VisorPDFScreen* v = abrir(DocumentosPrueba::pdf(4));
    ASSERT_EQ(v->paginas(), 4);
    // Keys go to the column, not to the page field, where arrows, Home and End would move the text
    // cursor.
    QWidget* foco = v->columna();
    foco->setFocus();
    QTest::keyClick(foco, Qt::Key_Left);
    UtilWidgets::clic(hijo<QToolButton>(v, u"paginaAnterior"_s));
    EXPECT_EQ(v->paginaActual(), 1);
    QTest::keyClick(foco, Qt::Key_Right);
    EXPECT_EQ(v->paginaActual(), 2);
    QTest::keyClick(foco, Qt::Key_End);
    EXPECT_EQ(v->paginaActual(), 4);
    // Two attempts past page 4. The single step back that follows must land on 3, which shows the
    // extra steps were not stored up.
    QTest::keyClick(foco, Qt::Key_Right);
    UtilWidgets::clic(hijo<QToolButton>(v, u"paginaSiguiente"_s));
    EXPECT_EQ(v->paginaActual(), 4);
    UtilWidgets::clic(hijo<QToolButton>(v, u"paginaAnterior"_s));
    EXPECT_EQ(v->paginaActual(), 3);
    QTest::keyClick(foco, Qt::Key_Home);
    EXPECT_EQ(v->paginaActual(), 1);
    UtilWidgets::clic(hijo<QToolButton>(v, u"ultimaPagina"_s));
    EXPECT_EQ(v->paginaActual(), 4);
    UtilWidgets::clic(hijo<QToolButton>(v, u"primeraPagina"_s));
    EXPECT_EQ(v->paginaActual(), 1);
    // Stepping against a limit is silent, unlike typing a number out of range.
    EXPECT_TRUE(mensajes().isEmpty());
}

TEST_F(VisorPdf, LaAmpliacionVaEnPasosEntreSusLimitesYElDobleClicLaDevuelve)
{
    VisorPDFScreen* v = abrir(DocumentosPrueba::pdf(2));
    auto* porcentaje = hijo<QLabel>(v, u"porcentajeZoomPdf"_s);
    EXPECT_EQ(porcentaje->text(), u"100%"_s);
    // Six steps of 25 points: 100 + 6 × 25 = 250.
    for (int i = 0; i < 6; ++i)
        UtilWidgets::clic(hijo<QToolButton>(v, u"aumentarZoom"_s));
    EXPECT_EQ(porcentaje->text(), u"250%"_s);
    EXPECT_DOUBLE_EQ(v->columna()->zoom(), 2.5);
    // Far more presses than needed. From 250, 22 steps reach 800, and the other 18 must leave it
    // there.
    for (int i = 0; i < 40; ++i)
        QTest::keyClick(v->columna(), Qt::Key_Plus);
    EXPECT_EQ(porcentaje->text(), u"800%"_s);
    QTest::mouseDClick(porcentaje, Qt::LeftButton);
    EXPECT_EQ(porcentaje->text(), u"100%"_s);
    // 100% is also the lower limit, so neither the key nor the button goes below it.
    QTest::keyClick(v->columna(), Qt::Key_Minus);
    UtilWidgets::clic(hijo<QToolButton>(v, u"reducirZoom"_s));
    EXPECT_EQ(porcentaje->text(), u"100%"_s);
    // The equals key zooms in like plus, which helps on keyboards where plus needs Shift.
    QTest::keyClick(v->columna(), Qt::Key_Equal);
    EXPECT_EQ(porcentaje->text(), u"125%"_s);
    // Ctrl + rueda dentro de la columna: el porcentaje sigue a la columna.
    QWheelEvent rueda(QPointF(50, 50), v->columna()->viewport()->mapToGlobal(QPointF(50, 50)), {},
                      QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    // Sent to the viewport because that is where a scroll area receives its wheel events. One
    // notch of 120 takes 125% to 137.5%, shown as 138%, so the wheel does not use the 25-point
    // step of the buttons, which would give 150%.
    QApplication::sendEvent(v->columna()->viewport(), &rueda);
    EXPECT_EQ(porcentaje->text(), u"138%"_s);
    EXPECT_DOUBLE_EQ(v->zoom(), v->columna()->zoom());
}

// The layout must follow the width of the viewer's own box, not that of the window. The window
// stays at 1400 while the box goes from 520 to 900 and then 646.
TEST_F(VisorPdf, EnUnaCajaEstrechaDeUnaVentanaAnchaVaCompacto)
{
    auto* caja = new QWidget;
    caja->setObjectName(u"cajaAnfitriona"_s);
    auto* visor = new VisorPDFScreen(
        DocumentosPrueba::pdf(3), u"Manual.pdf"_s, [] {}, caja);
    auto* columna = new QVBoxLayout(caja);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->addWidget(visor);
    auto* ancha = new QWidget;
    ancha->setFixedSize(1400, 800);
    // The wide widget is the route and the box is its child with a geometry of its own, so the
    // navigator cannot stretch the box. Parenting also makes the route delete the box and the
    // viewer.
    caja->setParent(ancha);
    caja->setGeometry(0, 0, 520, 800);
    _navegador->reemplazarTodas(ancha, Transicion::ninguna());
    UtilWidgets::mostrar(_navegador.get(), QSize(1400, 800));
    ASSERT_TRUE(visor->compacto());
    // In compact form the four page buttons give way to the pill with "1 / 3".
    for (const char* nombre : {"primeraPagina", "paginaAnterior", "paginaSiguiente", "ultimaPagina"})
        EXPECT_FALSE(hijo<QToolButton>(visor, QString::fromLatin1(nombre))->isVisible()) << nombre;
    auto* pildora = hijo<QLabel>(visor, u"pildoraPaginaPdf"_s);
    EXPECT_TRUE(pildora->isVisible());
    EXPECT_EQ(pildora->text(), u"1 / 3"_s);
    // La tarjeta deja el 8 % a cada lado y 100 arriba.
    auto* tarjeta = hijo<QWidget>(visor, u"tarjetaPdf"_s);
    // 8% of 520 is 41.6, rounded to 42, so the width is 520 − 84 = 436. The height loses 100 above
    // and 80 below.
    EXPECT_EQ(tarjeta->geometry(), QRect(42, 100, 520 - 84, 800 - 180));
    caja->resize(900, 800);
    UtilWidgets::procesar();
    EXPECT_FALSE(visor->compacto());
    EXPECT_TRUE(hijo<QToolButton>(visor, u"paginaSiguiente"_s)->isVisible());
    EXPECT_FALSE(pildora->isVisible());
    // Ancho: el 30 % a cada lado.
    EXPECT_EQ(tarjeta->geometry(), QRect(270, 90, 360, 800 - 170));
    // Entre 640 y 650 el 30 % dejaría la tarjeta por debajo de 260: guarda los 260.
    caja->resize(646, 800);
    UtilWidgets::procesar();
    EXPECT_FALSE(visor->compacto());
    // 30% of 646 on each side would leave about 258. The card keeps 260 and is centred: (646 −
    // 260) / 2 = 193.
    EXPECT_EQ(tarjeta->geometry(), QRect(193, 90, 260, 800 - 170));
}

// The given line yields one match on each of the five pages, so the match number and the page
// number can be checked against each other.
TEST_F(VisorPdf, ElContadorCuentaDesdeUnoYDaLaVuelta)
{
    VisorPDFScreen* v = abrir(DocumentosPrueba::pdf(5, {u"Compresor de tornillo"_s}));
    UtilWidgets::clic(hijo<QToolButton>(v, u"buscarTexto"_s));
    auto* campo = hijo<QLineEdit>(v, u"campoBusquedaPdf"_s);
    EXPECT_TRUE(campo->hasFocus());
    // The bar slides in with the fake clock; after 300 ms it has to be inside the viewer.
    _reloj.avanzar(300ms);
    EXPECT_GT(hijo<QWidget>(v, u"barraBusquedaPdf"_s)->y(), 0);
    // Solo espacios: nada.
    QTest::keyClicks(campo, u"   "_s);
    QTest::keyClick(campo, Qt::Key_Return);
    EXPECT_FALSE(v->buscando());
    campo->clear();
    // Blanks at the ends are ignored and so is case: " compresor " finds "Compresor".
    QTest::keyClicks(campo, u" compresor "_s);
    QTest::keyClick(campo, Qt::Key_Return);
    // The search runs on the event loop, so right after Return it may be under way or may already
    // have matches. Both are accepted.
    EXPECT_TRUE(v->buscando() || v->busqueda()->hayResultados());
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->busqueda()->total() == 5; }, 10000));
    EXPECT_FALSE(v->buscando());
    auto* contador = hijo<QLabel>(v, u"contadorBusquedaPdf"_s);
    EXPECT_TRUE(contador->isVisible());
    EXPECT_EQ(contador->text(), u"1 / 5"_s);
    // Four steps from match 1 reach match 5. One more must wrap to the first, and one back from
    // there must wrap to the last.
    for (int i = 0; i < 4; ++i)
        UtilWidgets::clic(hijo<QToolButton>(v, u"buscarSiguiente"_s));
    EXPECT_EQ(contador->text(), u"5 / 5"_s);
    EXPECT_EQ(v->paginaActual(), 5);
    UtilWidgets::clic(hijo<QToolButton>(v, u"buscarSiguiente"_s));
    EXPECT_EQ(contador->text(), u"1 / 5"_s);
    EXPECT_EQ(v->paginaActual(), 1);
    UtilWidgets::clic(hijo<QToolButton>(v, u"buscarAnterior"_s));
    EXPECT_EQ(contador->text(), u"5 / 5"_s);
    // Una búsqueda nueva sustituye a la anterior y sus resaltados.
    QPointer<BusquedaPdf> vieja = v->busqueda();
    campo->setText(u"Página 3"_s);
    QTest::keyClick(campo, Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([&] { return v->busqueda()->total() == 1; }, 10000));
    // The new search must not reuse the old object with its matches: by now the old one is either
    // deleted, which the QPointer shows as null, or empty.
    EXPECT_TRUE(!vieja || vieja->total() == 0);
    EXPECT_EQ(contador->text(), u"1 / 1"_s);
    EXPECT_EQ(v->paginaActual(), 3);
    EXPECT_TRUE(mensajes().isEmpty());
    // Cerrar vacía el campo y quita los resaltados; al abrir de nuevo, el campo vacío con el cursor.
    UtilWidgets::clic(hijo<QToolButton>(v, u"cerrarBusquedaPdf"_s));
    EXPECT_TRUE(campo->text().isEmpty());
    // Closing still leaves a search object to ask, with no matches, so busqueda() can be used here
    // without a null check.
    EXPECT_EQ(v->busqueda()->total(), 0);
    EXPECT_EQ(v->resultadoTexto(), u"0 / 0"_s);
    // The bar is hidden only once its closing animation ends, hence the advance before isHidden.
    _reloj.avanzar(300ms);
    EXPECT_TRUE(hijo<QWidget>(v, u"barraBusquedaPdf"_s)->isHidden());
    UtilWidgets::clic(hijo<QToolButton>(v, u"buscarTexto"_s));
    EXPECT_TRUE(campo->hasFocus());
    EXPECT_TRUE(campo->text().isEmpty());
}

// Finding nothing is decided by a limit of five seconds on the project's clock, counted from
// Return.
TEST_F(VisorPdf, UnaBusquedaSinNadaSeRindeALosCincoSegundosDelReloj)
{
    VisorPDFScreen* v = abrir(DocumentosPrueba::pdf(3, {u"Evaporador"_s}));
    v->abrirBusqueda();
    auto* campo = hijo<QLineEdit>(v, u"campoBusquedaPdf"_s);
    QTest::keyClicks(campo, u"condensadora"_s);
    QTest::keyClick(campo, Qt::Key_Return);
    EXPECT_TRUE(v->buscando());
    EXPECT_TRUE(hijo<QWidget>(v, u"indicadorBusquedaPdf"_s)->isVisible());
    // El modelo recorre el documento entero sin encontrar nada: no avisa de nada.
    UtilWidgets::procesar(200);
    // The 200 real milliseconds above do not count. 4900 ms is still inside the limit, and the
    // next 100 ms complete exactly 5000.
    _reloj.avanzar(4900ms);
    EXPECT_TRUE(v->buscando());
    EXPECT_TRUE(mensajes().isEmpty());
    _reloj.avanzar(100ms);
    EXPECT_FALSE(v->buscando());
    EXPECT_FALSE(hijo<QWidget>(v, u"indicadorBusquedaPdf"_s)->isVisible());
    EXPECT_FALSE(hijo<QLabel>(v, u"contadorBusquedaPdf"_s)->isVisible());
    EXPECT_EQ(mensajes(), QStringList{u"No se encontraron resultados"_s});
}

// Points in the page are turned into viewport pixels by scaling with escala() and adding the
// page's top left corner, so the drag hits the same text at whatever scale the page is shown.
TEST_F(VisorPdf, UnaSeleccionArrastradaSeCopia)
{
    VisorPDFScreen* v = abrir(DocumentosPrueba::pdf(2, {u"Presostato de alta presión"_s}));
    ColumnaPaginasPdf* columna = v->columna();
    const QRectF pagina = columna->rectPagina(0);
    const double e = columna->escala();
    // De antes de la línea (x 50, y 130 en puntos) a su final.
    const QPoint desde = (pagina.topLeft() + QPointF(50, 132) * e).toPoint();
    const QPoint hasta = (pagina.topLeft() + QPointF(500, 150) * e).toPoint();
    QTest::mousePress(columna->viewport(), Qt::LeftButton, {}, desde);
    // An intermediate move makes this a drag with a path rather than a jump straight to the end
    // point.
    QTest::mouseMove(columna->viewport(), (desde + hasta) / 2);
    QTest::mouseMove(columna->viewport(), hasta);
    QTest::mouseRelease(columna->viewport(), Qt::LeftButton, {}, hasta);
    EXPECT_EQ(columna->textoSeleccionado().trimmed(), u"Presostato de alta presión"_s)
        << columna->textoSeleccionado().toStdString();
    // Emptied first, so text left from before cannot make the copy check pass.
    QApplication::clipboard()->clear();
    QTest::keyClick(columna, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().trimmed(), u"Presostato de alta presión"_s);
    // Un clic suelto quita la selección.
    QTest::mouseClick(columna->viewport(), Qt::LeftButton, {}, desde);
    EXPECT_TRUE(columna->textoSeleccionado().isEmpty());
}

// The bytes come from a function, so each document is built when its test runs and not when the
// cases are registered. Lambdas without captures convert to this pointer type.
struct CasoIlegible
{
    const char* nombre;
    QByteArray (*datos)();
    const char* mensaje;
};

class DocumentoIlegible : public VisorPdf, public testing::WithParamInterface<CasoIlegible>
{
};

TEST_P(DocumentoIlegible, MuestraSuMensajeEnLugarDeLasPaginas)
{
    VisorPDFScreen* v = abrir(GetParam().datos());
    // The failure may be reported after opening, so its message is waited for before anything else
    // is checked.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !v->columna()->mensaje().isEmpty(); }, 5000));
    EXPECT_EQ(v->columna()->mensaje(), QString::fromUtf8(GetParam().mensaje));
    EXPECT_EQ(v->paginas(), 0);
    EXPECT_FALSE(hijo<QLabel>(v, u"subtituloPdf"_s)->isVisible());
    // Nada de lo que pide páginas hace otra cosa que avisar del número.
    v->ultimaPagina();
    v->paginaSiguiente();
    pedirPagina(v, u"1"_s);
    // One message only, from the typed number: with zero pages even "1" is out of range, while the
    // two page steps before it say nothing.
    EXPECT_EQ(mensajes(), QStringList{u"Número de página inválido"_s});
    v->abrirBusqueda();
    auto* campo = hijo<QLineEdit>(v, u"campoBusquedaPdf"_s);
    QTest::keyClicks(campo, u"algo"_s);
    QTest::keyClick(campo, Qt::Key_Return);
    // Covers the full search limit, so a search in a document without pages cannot stay pending.
    _reloj.avanzar(5s);
    EXPECT_FALSE(v->buscando());
}

// Damaged and empty data share one message; only the password case has its own, because that
// document is valid but locked.
INSTANTIATE_TEST_SUITE_P(
    VisorPdf, DocumentoIlegible,
    testing::Values(CasoIlegible{"Danado", [] { return QByteArray("%PDF-1.4\nesto no es un documento"); },
                                 "No se pudo abrir el documento: el archivo está dañado o no es un PDF."},
                    CasoIlegible{"Vacio", [] { return QByteArray(); },
                                 "No se pudo abrir el documento: el archivo está dañado o no es un PDF."},
                    CasoIlegible{"ConContrasena", &DocumentosPrueba::pdfConContrasena,
                                 "Este documento está protegido con contraseña y no se puede mostrar."}),
    [](const testing::TestParamInfo<CasoIlegible>& i) { return std::string(i.param.nombre); });

// Needs a route underneath, so it mounts the viewer itself instead of using abrir, and passes an
// empty close action: closing must take the depth from 2 to 1.
TEST_F(VisorPdf, SinAccionDeCerrarVolverSacaSuRuta)
{
    auto* base = new QWidget;
    _navegador->reemplazarTodas(base, Transicion::ninguna());
    UtilWidgets::mostrar(_navegador.get(), QSize(1000, 700));
    auto* visor = new VisorPDFScreen(DocumentosPrueba::pdf(1), u"Manual.pdf"_s, {});
    _navegador->empujar(visor, Transicion::ninguna());
    UtilWidgets::procesar();
    ASSERT_EQ(_navegador->profundidad(), 2);
    UtilWidgets::clic(hijo<QToolButton>(visor, u"cerrarVisor"_s));
    _reloj.esperarAcompasado([&] { return _navegador->profundidad() == 1; });
    EXPECT_EQ(_navegador->profundidad(), 1);
}

TEST_F(VisorPdf, LasPaginasSeDibujanFueraDelHiloYQuedanEnLaCache)
{
    VisorPDFScreen* v = abrir(DocumentosPrueba::pdf(30));
    ColumnaPaginasPdf* columna = v->columna();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return columna->enCache() >= 1 && columna->pendientes() == 0; }, 10000));
    // 29 steps go from page 1 to 30. repaint() paints at once on each page; without it Qt could
    // merge the updates and the pages in between would never be requested.
    for (int i = 0; i < 29; ++i) {
        v->paginaSiguiente();
        columna->viewport()->repaint();
    }
    EXPECT_EQ(v->paginaActual(), 30);
    ASSERT_TRUE(QTest::qWaitFor([&] { return columna->pendientes() == 0; }, 20000));
    // The cache stays within its limit even though 30 pages went by. The lower bound shows that
    // drawings are really kept.
    EXPECT_LE(columna->enCache(), ColumnaPaginasPdf::paginasEnCache);
    EXPECT_GE(columna->enCache(), 2);
}

// Al abrirse, la barra de desplazamiento aparece en la vuelta siguiente del bucle y estrecha la vista: nada
// se dibuja para el ancho de antes, así que la primera página no espera a un dibujo que se tira.
TEST_F(VisorPdf, LaPrimeraPaginaSeDibujaUnaVezYaAlAnchoConLaBarra)
{
    // The document, its bytes and the buffer are declared before the column, so they outlive it.
    // QBuffer works on the array it is given without copying it, which is why bytes has to stay
    // alive as long as the document reads from it.
    QPdfDocument pdf;
    QByteArray bytes = DocumentosPrueba::pdf(20);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    pdf.load(&buffer);
    ASSERT_EQ(pdf.pageCount(), 20);
    ColumnaPaginasPdf columna;
    columna.resize(1000, 700);
    columna.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&columna));
    // Set only once the window is exposed and painted straight away, before the event loop turns,
    // so the first paint happens while the view still has its width without the bar.
    columna.setDocumento(&pdf);
    columna.viewport()->repaint();
    ASSERT_TRUE(QTest::qWaitFor([&] { return columna.dibujada(0) && columna.pendientes() == 0; }, 10000));
    EXPECT_TRUE(columna.verticalScrollBar()->isVisible());
    // La que se ve y su vecina, las dos al tamaño de ahora; ninguna al ancho sin barra.
    EXPECT_TRUE(columna.dibujada(1));
    EXPECT_EQ(columna.enCache(), 2);
    // The column lets go of the document while the document and its buffer still exist.
    columna.setDocumento(nullptr);
}

} // namespace
