// Los diálogos de las notas de las gráficas sobre una ventana de verdad: escribir (con su límite y el
// botón que solo se activa con texto), editar, el detalle con o sin permiso de cambiarla y el selector
// de las notas de una porción.

#include "Esperar.h"

#include "Plataforma/Toolkit/Navegador.h"
#include "Vivo/GraficasVivas/DialogosNotas.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimeZone>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;
using namespace DialogosNotas;

namespace DialogosNotasTest {

// El widget visible con ese nombre (los diálogos cerrados pueden quedar un momento ocultos).
template <typename T> T* visible(const QString& nombre)
{
    // Looks through the whole application and not under the test window, so the lookup works
    // wherever a dialog hangs its widgets. Type, object name and visibility must match together;
    // qobject_cast gives null for another type and that widget is skipped.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->objectName() == nombre && t->isVisible())
            return t;
    // Null is a normal answer: the tests poll until it stops being null to know a dialog is up,
    // and compare against it to check that a button is not offered.
    return nullptr;
}

// Same filter as visible(), but it gathers the matches instead of stopping at the first. The order
// is that of allWidgets(), which promises none, so callers check the size or search by text and do
// not rely on positions.
template <typename T> QList<T*> todos(const QString& nombre)
{
    QList<T*> r;
    for (QWidget* w : QApplication::allWidgets())
        if (auto* t = qobject_cast<T*>(w); t && t->objectName() == nombre && t->isVisible())
            r.append(t);
    return r;
}

// Builds the note through fromFila, from a JSON row, so the dialogs receive it as parsed data. An
// empty autor stands for a note with no author name, which the detail shows as «Alguien».
NotaGrafica nota(qint64 id, const char* texto, const char* autor, bool editada)
{
    nlohmann::ordered_json f = {{"id", id},
                                {"marca", "2026-03-05T10:00:00Z"},
                                {"texto", texto},
                                {"autor", "u1"},
                                {"autor_nombre", autor},
                                {"creado_en", "2026-03-05T10:05:00Z"},
                                {"porcion", "serie:a"}};
    // The key is added only for edited notes; in the others it is absent, not null. Its presence
    // is what makes the detail end in « (editada)».
    if (editada)
        f["editado_en"] = "2026-03-05T11:00:00Z";
    return *NotaGrafica::fromFila(f);
}

} // namespace DialogosNotasTest

using namespace DialogosNotasTest;

class DialogosNotasPrueba : public ::testing::Test
{
protected:
    // The window has to be shown before any dialog opens: isVisible() is false while an ancestor
    // is hidden, so the lookups would find nothing. The page is pushed without a transition so no
    // animation is running when the test starts.
    void SetUp() override
    {
        navegador.resize(900, 700);
        navegador.show();
        navegador.empujar(ventana, Transicion::ninguna());
    }
    Navegador navegador;
    // QPointer does not own the widget; it turns null by itself if the widget is destroyed.
    QPointer<QWidget> ventana = new QWidget;
    // Fixed in UTC, and the same moment as the marca of the rows built by nota(). Expected texts
    // come from NotaGrafica::fechaHora, so they don't depend on the time zone of the machine.
    const QDateTime instante{QDate(2026, 3, 5), QTime(10, 0), QTimeZone::utc()};
};

TEST_F(DialogosNotasPrueba, NuevaNotaSoloSeGuardaConTextoRecortadoYHasta500Caracteres)
{
    // The call returns a pending task while the dialog is open, which lets the test handle its
    // widgets before asking for the result. The nullopt means there is no previous text, hence the
    // «Nueva nota» title and the «Añadir nota» button.
    auto tarea = pedirTextoNota(ventana, instante, {{0xFFBE2918, u"3 · 75 %"_s}}, std::nullopt, u"Bomba"_s);
    ASSERT_TRUE(esperarQue([] { return visible<QPlainTextEdit>(u"textoNota"_s) != nullptr; }));
    EXPECT_EQ(visible<QLabel>(u"tituloNota"_s)->text(), u"Nueva nota sobre «Bomba»"_s);
    EXPECT_EQ(visible<QLabel>(u"subtituloNota"_s)->text(), NotaGrafica::fechaHora(instante));
    // Fatal on purpose: the next line calls first(), which needs a list that is not empty.
    ASSERT_EQ(todos<QLabel>(u"chipNota"_s).size(), 1);
    EXPECT_TRUE(todos<QLabel>(u"chipNota"_s).first()->text().contains(u"3 · 75 %"_s));
    auto* campo = visible<QPlainTextEdit>(u"textoNota"_s);
    auto* guardar = visible<QPushButton>(u"guardarNota"_s);
    EXPECT_EQ(guardar->text(), u"Añadir nota"_s);
    EXPECT_FALSE(guardar->isEnabled());
    // Spaces and a line break count as empty once trimmed, so the button stays disabled although
    // the field has characters.
    campo->setPlainText(u"   \n  "_s);
    EXPECT_FALSE(guardar->isEnabled());
    // QPlainTextEdit has no length limit of its own, so the dialog must cut the text, also when it
    // is set from code: 600 characters go in and maximoCaracteres remain.
    campo->setPlainText(QString(600, u'x'));
    EXPECT_EQ(campo->toPlainText().size(), maximoCaracteres);
    campo->setPlainText(u"  Limpieza de filtros \n"_s);
    ASSERT_TRUE(guardar->isEnabled());
    guardar->click();
    // waitFor runs the event loop until the dialog's task ends. The result comes without the outer
    // blanks: «  Limpieza de filtros \n» gives «Limpieza de filtros».
    EXPECT_EQ(QCoro::waitFor(std::move(tarea)), std::optional<QString>(u"Limpieza de filtros"_s));
}

TEST_F(DialogosNotasPrueba, EditarEmpiezaConElTextoYCancelarNoDaNada)
{
    // Passing a text, even with no chips, selects editing: the title and the button change, and
    // saving is possible from the start because the field is already filled.
    auto tarea = pedirTextoNota(ventana, instante, {}, u"Texto de antes"_s);
    ASSERT_TRUE(esperarQue([] { return visible<QPlainTextEdit>(u"textoNota"_s) != nullptr; }));
    EXPECT_EQ(visible<QLabel>(u"tituloNota"_s)->text(), u"Editar nota"_s);
    EXPECT_EQ(visible<QPlainTextEdit>(u"textoNota"_s)->toPlainText(), u"Texto de antes"_s);
    EXPECT_EQ(visible<QPushButton>(u"guardarNota"_s)->text(), u"Guardar"_s);
    EXPECT_TRUE(visible<QPushButton>(u"guardarNota"_s)->isEnabled());
    EXPECT_TRUE(todos<QLabel>(u"chipNota"_s).isEmpty());
    visible<QPushButton>(u"cancelarNota"_s)->click();
    // Cancelling gives nullopt although the field still holds valid text, so the caller can tell
    // it apart from saving without changes.
    EXPECT_EQ(QCoro::waitFor(std::move(tarea)), std::nullopt);
}

TEST_F(DialogosNotasPrueba, ElDetalleSoloOfreceBorrarYEditarACambiarYBorrarNoPregunta)
{
    {
        // The last argument is the permission to change the note. Without it there is neither
        // delete nor edit button, and closing gives no action.
        auto tarea = mostrarDetalleNota(ventana, nota(1, "Visita del técnico", "", true), false);
        ASSERT_TRUE(esperarQue([] { return visible<QLabel>(u"textoDetalleNota"_s) != nullptr; }));
        EXPECT_EQ(visible<QLabel>(u"tituloNota"_s)->text(), u"Nota"_s);
        const QString autor = visible<QLabel>(u"autorDetalleNota"_s)->text();
        EXPECT_TRUE(autor.startsWith(u"Alguien · "_s)) << autor.toStdString();
        EXPECT_TRUE(autor.endsWith(u" (editada)"_s)) << autor.toStdString();
        EXPECT_EQ(visible<QPushButton>(u"borrarNota"_s), nullptr);
        EXPECT_EQ(visible<QPushButton>(u"editarNota"_s), nullptr);
        visible<QPushButton>(u"cerrarNota"_s)->click();
        EXPECT_EQ(QCoro::waitFor(std::move(tarea)), std::nullopt);
    }
    // One detail is opened per button, since a click on either of them closes it and ends its
    // task.
    for (const auto& par :
         {std::pair{u"borrarNota"_s, AccionNota::borrar}, std::pair{u"editarNota"_s, AccionNota::editar}}) {
        const QString& boton = par.first;
        const AccionNota accion = par.second;
        auto tarea = mostrarDetalleNota(ventana, nota(1, "Visita del técnico", "Ana", false), true);
        ASSERT_TRUE(esperarQue([&] { return visible<QPushButton>(boton) != nullptr; }));
        EXPECT_FALSE(visible<QLabel>(u"autorDetalleNota"_s)->text().contains(u"editada"_s));
        visible<QPushButton>(boton)->click();
        // The task finishes straight after the click, with no other dialog to answer in between,
        // so borrar also arrives unconfirmed.
        EXPECT_EQ(QCoro::waitFor(std::move(tarea)), std::optional<AccionNota>(accion));
        // Both turns use the same object names. Waiting for the old detail to disappear keeps the
        // next lookup from finding a button of the dialog that is closing.
        esperarQue([] { return visible<QLabel>(u"textoDetalleNota"_s) == nullptr; });
    }
}

TEST_F(DialogosNotasPrueba, ElSelectorDeUnaPorcionDaLaNotaElegida)
{
    const QList<NotaGrafica> notas = {nota(1, "Primera", "Ana", false), nota(2, "Segunda", "", false),
                                      nota(3, "Tercera", "Luis", false)};
    auto tarea = elegirNotaPorcion(ventana, notas, u"Bomba"_s);
    // Waits for the three buttons and not just for one, so the search below runs over the complete
    // list.
    ASSERT_TRUE(esperarQue([] { return todos<QPushButton>(u"notaPorcion"_s).size() == 3; }));
    EXPECT_EQ(visible<QLabel>(u"tituloNota"_s)->text(), u"Notas sobre «Bomba»"_s);
    const auto items = todos<QPushButton>(u"notaPorcion"_s);
    QPushButton* segunda = nullptr;
    for (auto* b : items)
        if (b->text().startsWith(u"Segunda"_s))
            segunda = b;
    ASSERT_NE(segunda, nullptr);
    // Sin autor, solo la fecha.
    EXPECT_TRUE(segunda->text().contains(u"\n"_s + NotaGrafica::fechaHora(notas[1].marca)));
    segunda->click();
    const auto elegida = QCoro::waitFor(std::move(tarea));
    ASSERT_TRUE(elegida);
    // The id shows that the pressed note came back, and not simply the first of the list, whose id
    // is 1.
    EXPECT_EQ(elegida->id, 2);
}
