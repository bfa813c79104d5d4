// El buscador del administrador sin pantalla: 100.000 filas se filtran y se desplazan sin un widget por fila;
// los filtros del escaneo se esconden a cero y mientras escanea (contra los listados del servidor local); la
// disposición estrecha pone el campo encima de los dos desplegables y deja solo el icono en los botones.

#include "ApoyoBackend.h"

#include "Main/Navegacion/Pestanas/Archivos/BuscadorArchivosScreen.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QScrollBar>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;
using ApoyoBackend::esperar;

namespace BuscadorArchivosPrueba {

// Mounts the administrator's file search in a real window and checks it through its controller,
// its list and its filter widgets. Rows come either from the local server, loaded when the screen
// opens, or from generadas, which hands a large made-up load straight to the controller. Each test
// starts from empty tables and an empty bucket, then calls montar, which returns once the first
// load has ended. The screen belongs to the current window, so a pointer from an earlier montar is
// no longer valid after the next one.
class Buscador : public ::testing::Test
{
protected:
    void SetUp() override
    {
        BaseDatosPrueba::instancia().ejecutar("TRUNCATE public.archivos, public.carpetas CASCADE;"
                                              "DELETE FROM storage.objects WHERE bucket_id = 'archivos'");
        admin = ApoyoBackend::clienteConSesion("admin.buscador@velmora.test", "Secreto-Busc1", "admin");
        almacen = std::make_unique<AlmacenArchivos>(admin.get());
    }
    BuscadorArchivosScreen* montar(QSize tamano = QSize(1100, 800))
    {
        ventana = std::make_unique<Navegador>();
        ventana->resize(tamano);
        auto* b = new BuscadorArchivosScreen(almacen.get(), {});
        ventana->empujar(b, Transicion::ninguna());
        ventana->show();
        // EXPECT rather than ASSERT, because ASSERT cannot be used in a function that returns a
        // value. The wait also matters to callers of aplicarCarga: a first load still under way
        // could end later and replace their rows.
        EXPECT_TRUE(esperarQue([&] { return !b->controlador()->cargando(); }));
        return b;
    }
    static CargaAdminArchivos generadas(int n)
    {
        CargaAdminArchivos c;
        c.carpetas = {json{{"id", "raiz"}, {"nombre", "Raíz"}, {"parent_id", nullptr}},
                      json{{"id", "sub"}, {"nombre", "Sub"}, {"parent_id", "raiz"}}};
        const char* tipos[] = {"pdf", "png", "docx", "mp4", "xlsx"};
        // The folder follows parity (odd in raiz, even in sub) and the type follows i % 5, so the
        // counts can be worked out: of 100,000 rows, 20,000 are PDF and 10,000 of those are in
        // sub.
        for (int i = 0; i < n; ++i)
            c.archivos.append(json{{"id", i + 1},
                                   {"carpeta_id", i % 2 ? "raiz" : "sub"},
                                   {"nombre", "Informe número " + std::to_string(i) + "." + tipos[i % 5]},
                                   {"safe_name", "f" + std::to_string(i)}});
        return c;
    }

    // Destroyed in reverse order: first the window, then the store its screen uses, and last the
    // client the store was given.
    std::unique_ptr<ClienteBackend> admin;
    std::unique_ptr<AlmacenArchivos> almacen;
    std::unique_ptr<Navegador> ventana;
};

TEST_F(Buscador, CienMilFilasSeFiltranYSeDesplazanSinUnWidgetPorFila)
{
    auto* b = montar();
    b->controlador()->aplicarCarga(generadas(100'000));
    QListView* lista = b->lista();
    ASSERT_EQ(lista->model()->rowCount(), 100'000);
    // Taken with all the rows loaded and compared again at the end, so filtering and scrolling
    // must not add widgets either.
    const auto widgetsAntes = lista->findChildren<QWidget*>().size();
    EXPECT_LT(widgetsAntes, 30);
    // Cada tecla filtra al momento, sin pausa ni petición.
    ServidorBackendPrueba::instancia().peticiones();
    b->campoBusqueda()->setFocus();
    // The last text has capitals and an accent while the names say "número", so it matches only if
    // case is folded.
    for (const QString& parcial : {u"n"_s, u"nu"_s, u"NÚMERO 1234"_s}) {
        b->campoBusqueda()->setText(parcial);
        QCoreApplication::processEvents();
    }
    EXPECT_TRUE(ServidorBackendPrueba::instancia().peticiones().empty());
    // "número 1234" plegado: los números que empiezan por 1234.
    int conNumero = 0;
    // rfind with position 0 tests the prefix alone. Below 100,000 that gives 1234 and 12340 to
    // 12349: 11 rows.
    for (int i = 0; i < 100'000; ++i)
        conNumero += std::to_string(i).rfind("1234", 0) == 0;
    EXPECT_EQ(lista->model()->rowCount(), conNumero);
    b->campoBusqueda()->clear();
    b->desplegableTipo()->setCurrentIndex(b->desplegableTipo()->findText(u"PDF"_s));
    // setCurrentIndex does not emit activated, which Qt reserves for a choice made by the user, so
    // the test emits it by hand.
    emit b->desplegableTipo()->activated(b->desplegableTipo()->currentIndex());
    EXPECT_EQ(lista->model()->rowCount(), 20'000);
    // La lista se coloca por tandas: al final de la última tanda la última fila se alcanza.
    const QModelIndex ultima = lista->model()->index(lista->model()->rowCount() - 1, 0);
    // Scrolls again on each attempt, because the bottom moves down as further batches are laid
    // out.
    EXPECT_TRUE(esperarQue([&] {
        lista->scrollToBottom();
        return lista->viewport()->rect().intersects(lista->visualRect(ultima));
    }));
    EXPECT_EQ(lista->findChildren<QWidget*>().size(), widgetsAntes);
    // El desplegable de carpetas: "Todas" y las dos con su nivel; la subcarpeta filtra sola.
    ASSERT_EQ(b->desplegableCarpeta()->count(), 3);
    // Index 2 is Sub, after "Todas" and its parent. The PDF filter stays on, so the multiples of
    // ten remain: 10,000.
    b->desplegableCarpeta()->setCurrentIndex(2);
    emit b->desplegableCarpeta()->activated(2);
    EXPECT_EQ(lista->model()->rowCount(), 10'000);
}

// Las píldoras: ocultas antes de escanear, durante el escaneo y cuando su cuenta es 0.
TEST_F(Buscador, LasPildorasSeEsconden)
{
    BaseDatosPrueba::instancia().ejecutar(
        "INSERT INTO public.carpetas (id, nombre) VALUES ('obra', 'Obra');"
        "INSERT INTO public.archivos (carpeta_id, nombre, safe_name) VALUES "
        "('obra', 'bien.pdf', 'bien.pdf'), ('obra', 'falta.pdf', 'falta.pdf')");
    CuboAlmacenamiento::OpcionesSubida o;
    // Only bien.pdf gets an object in the bucket; falta.pdf is a row without one, which is the
    // single problem the scan has to report.
    ASSERT_TRUE(esperar(admin->cubo(u"archivos"_s).subir(u"obra/bien.pdf"_s, "B", o)).ok());
    auto* b = montar();
    ASSERT_EQ(b->controlador()->resultados().size(), 2);
    // isHidden looks at the widget's own flag, so the result does not depend on whether its
    // parents are on screen.
    EXPECT_TRUE(b->pildoraProblemas()->isHidden());
    EXPECT_TRUE(b->pildoraDuplicados()->isHidden());
    bool vistaDuranteEscaneo = false, algunaVisible = false;
    // Samples the pills at each view change during the scan. vistaDuranteEscaneo proves that at
    // least one sample was taken; without it, algunaVisible could stay false simply because
    // nothing was looked at.
    QObject::connect(b, &BuscadorArchivosScreen::vistaCambiada, b, [&] {
        if (!b->controlador()->escaneando())
            return;
        vistaDuranteEscaneo = true;
        algunaVisible |= !b->pildoraProblemas()->isHidden() || !b->pildoraDuplicados()->isHidden();
        EXPECT_TRUE(b->resumen()->text().startsWith(u"Escaneando… "_s)) << b->resumen()->text().toStdString();
    });
    EXPECT_TRUE(b->botonEscanear()->isEnabled());
    b->botonEscanear()->click();
    // Not scanning is also true before the scan begins, so the wait asks for states as well, which
    // exist only once there are results.
    ASSERT_TRUE(esperarQue(
        [&] { return !b->controlador()->escaneando() && !b->controlador()->estados().isEmpty(); }));
    EXPECT_TRUE(vistaDuranteEscaneo);
    EXPECT_FALSE(algunaVisible);
    EXPECT_EQ(b->resumen()->text(), u"2 archivos revisados: 1 con problemas"_s);
    EXPECT_FALSE(b->pildoraProblemas()->isHidden());
    // The scan has ended, but with no duplicates counted this pill stays hidden while the other
    // one appears.
    EXPECT_TRUE(b->pildoraDuplicados()->isHidden());
    // Solo problemas: queda la fila que falta.
    b->pildoraProblemas()->click();
    ASSERT_EQ(b->controlador()->resultados().size(), 1);
    EXPECT_EQ(b->controlador()->resultado(0).nombre, u"falta.pdf"_s);
}

TEST_F(Buscador, DisposicionEstrecha)
{
    struct Caso
    {
        int ancho;
        bool compacta;
    };
    // One width on each side of the change of layout; every turn mounts a new window.
    for (const Caso c : {Caso{1100, false}, Caso{600, true}}) {
        SCOPED_TRACE(c.ancho);
        auto* b = montar(QSize(c.ancho, 800));
        QCoreApplication::processEvents();
        EXPECT_EQ(b->compacta(), c.compacta);
        // All three positions are mapped to the screen's own coordinates, so they can be compared
        // whatever each widget's parent is.
        const int yCampo = b->campoBusqueda()->mapTo(b, QPoint()).y();
        const int yCarpeta = b->desplegableCarpeta()->mapTo(b, QPoint()).y();
        const int yTipo = b->desplegableTipo()->mapTo(b, QPoint()).y();
        EXPECT_EQ(yCarpeta, yTipo);
        if (c.compacta) {
            EXPECT_GT(yCarpeta, yCampo);
            // With the icon alone the button asks for exactly 40 px; in the wide layout its text
            // must make it ask for more.
            EXPECT_EQ(b->botonPapelera()->sizeHint().width(), 40);
            EXPECT_EQ(b->desplegableCarpeta()->width(), b->desplegableTipo()->width());
        } else {
            EXPECT_EQ(yCarpeta, yCampo);
            EXPECT_GT(b->campoBusqueda()->width(), b->desplegableCarpeta()->width());
            EXPECT_GT(b->botonPapelera()->sizeHint().width(), 40);
        }
    }
}

} // namespace BuscadorArchivosPrueba
