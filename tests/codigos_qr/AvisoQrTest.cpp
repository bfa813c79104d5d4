// El aviso antes de borrar archivos que usan códigos QR: sus textos para uno y para varios, la lectura de la
// respuesta, y la pregunta entera contra el servidor local en una ventana (sin dependientes no pregunta; con
// ellos, "Borrar igualmente" sigue y "Cancelar" no; sin servidor sigue sin preguntar; si la pantalla ya no
// se ve, no borra).

#include "ApoyoBackend.h"

#include "Main/Navegacion/Pestanas/Archivos/AvisoQrDependientes.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Transicion.h"

#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace AvisoQrPrueba {

// Checks the warning's texts and response parsing directly, then runs the whole question as a
// coroutine against the test database and backend. The fixture leaves one file with two codes and
// another with none. lanzar starts the question and returns a shared slot that stays empty until
// there is an answer, while the tests poll it with esperarQue and press dialog buttons found by
// object name. Because of that lookup by name, one dialog must be gone before the next question
// starts.
TEST(TextosAvisoQr, UnoYVarios)
{
    const auto uno = textosAvisoQr(1, false);
    EXPECT_EQ(uno.titulo, u"Importante: hay códigos QR que dejarán de funcionar"_s);
    EXPECT_EQ(uno.subtitulo, u"Un código QR abre este archivo"_s);
    EXPECT_EQ(uno.texto,
              u"Mientras esté en la papelera, quien escanee ese QR verá que ya no está disponible. Si "
              u"lo restauras, vuelve a funcionar."_s);
    // In texto only the words about the codes turn plural ("esos QR", "vuelven"); those about the
    // file stay singular whatever the count.
    const auto dos = textosAvisoQr(2, false);
    EXPECT_EQ(dos.subtitulo, u"2 códigos QR abren estos archivos"_s);
    EXPECT_EQ(dos.texto,
              u"Mientras esté en la papelera, quien escanee esos QR verá que ya no está disponible. "
              u"Si lo restauras, vuelven a funcionar."_s);
    EXPECT_EQ(
        textosAvisoQr(1, true).texto,
        u"Si lo borras para siempre, quien escanee ese QR verá que ya no está disponible, y no se podrá "
        u"recuperar. Los QR ya impresos habría que cambiarlos de destino o reimprimirlos."_s);
    EXPECT_TRUE(textosAvisoQr(3, true).texto.contains(u"quien escanee esos QR"_s));
}

TEST(TextosAvisoQr, LecturaDeLaRespuesta)
{
    // A null name becomes an empty string and a number its text, so 7 reads as "7". Rows that
    // repeat a code name are kept, since each one counts.
    const auto filas = leerDependientesQr(json::array({{{"qr_nombre", nullptr}, {"archivo_nombre", "a.pdf"}},
                                                       {{"qr_nombre", "Uno"}, {"archivo_nombre", 7}},
                                                       {{"qr_nombre", "Uno"}, {"archivo_nombre", "b.pdf"}}}));
    ASSERT_TRUE(filas.has_value());
    EXPECT_EQ(*filas,
              (QList<DependienteQr>{{QString(), u"a.pdf"_s}, {u"Uno"_s, u"7"_s}, {u"Uno"_s, u"b.pdf"_s}}));
    // Anything other than an array gives an empty optional, which keeps an unreadable answer apart
    // from a valid list with no rows.
    EXPECT_FALSE(leerDependientesQr(json::object()).has_value());
    EXPECT_FALSE(leerDependientesQr(json("x")).has_value());
}

// objetos is taken by value so that the coroutine has its own copy across suspensions, and destino
// is shared so that the slot outlives whichever side finishes first.
QCoro::Task<> preguntar(QWidget* contexto, ObjetosQr objetos, std::shared_ptr<std::optional<bool>> destino)
{
    const bool r = co_await confirmarBorradoConQr(contexto, objetos);
    *destino = r;
}

class PreguntaAvisoQr : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto& bd = BaseDatosPrueba::instancia();
        // Clears what earlier tests left behind; leftover codes would change the counts that the
        // dialog shows.
        bd.ejecutar("TRUNCATE public.codigos_qr, public.archivos, public.carpetas, public.grupos CASCADE");
        admin = ApoyoBackend::clienteConSesion("admin.aviso@velmora.test", "Secreto-Aviso1", "admin");
        bd.ejecutar("INSERT INTO public.carpetas (id, parent_id, nombre) VALUES ('obra', NULL, 'Obra')");
        const auto a =
            bd.consultar("INSERT INTO public.archivos (carpeta_id, nombre, safe_name) VALUES "
                         "('obra', 'acta.pdf', 'acta.pdf'), ('obra', 'libre.pdf', 'libre.pdf') RETURNING id");
        // The ids come back in the order of the inserted rows, first acta and then libre.
        acta = std::stoll(a[0][0]);
        libre = std::stoll(a[1][0]);
        // Both codes point to acta through the same parameter and the second has no name. libre
        // gets none, which makes it the case without dependents.
        bd.consultar("INSERT INTO public.codigos_qr (codigo, nombre, tipo, archivo_id) VALUES "
                     "('codigo01', 'Cartel obra', 'archivo', $1::bigint), "
                     "('codigo02', NULL, 'archivo', $1::bigint) RETURNING id",
                     {a[0][0]});
        ventana = std::make_unique<Navegador>();
        ventana->resize(900, 700);
        pantalla = new QWidget;
        // No transition, so the screen is in place without waiting for an animation.
        ventana->empujar(pantalla, Transicion::ninguna());
        ventana->show();
        QTest::qWait(50);
    }
    // Destroys the window while the client and the stored tasks still exist, since members are
    // only destroyed after TearDown.
    void TearDown() override { ventana.reset(); }

    // The slot has three readings: empty while the question is open, true to go on with the
    // deletion, false to leave the files alone. Tests must therefore see has_value before using
    // **r.
    std::shared_ptr<std::optional<bool>> lanzar(ObjetosQr objetos)
    {
        auto destino = std::make_shared<std::optional<bool>>();
        // Only fills in a missing client, so a test can bring its own, as the one without a server
        // does.
        if (!objetos.cliente)
            objetos.cliente = admin.get();
        // A QCoro task starts running at once and returns here at its first suspension; the rest
        // advances while esperarQue lets events through.
        tareas.push_back(preguntar(pantalla, std::move(objetos), destino));
        return destino;
    }

    // Waits for the widget to exist and be visible. If it never appears the result is null, so
    // callers assert on it before clicking.
    QWidget* boton(const QString& nombre)
    {
        QWidget* b = nullptr;
        esperarQue([&] {
            b = ventana->findChild<QWidget*>(nombre);
            return b && b->isVisible();
        });
        return b;
    }

    std::unique_ptr<ClienteBackend> admin;
    std::unique_ptr<Navegador> ventana;
    QWidget* pantalla = nullptr;
    qint64 acta = 0, libre = 0;
    // Keeps the tasks until the fixture goes. Members are destroyed in reverse order, so admin
    // outlives them.
    std::vector<QCoro::Task<>> tareas;
};

TEST_F(PreguntaAvisoQr, SinDependientesSigueSinPreguntar)
{
    ObjetosQr o;
    o.archivos = {libre};
    const auto r = lanzar(o);
    ASSERT_TRUE(esperarQue([&] { return r->has_value(); }));
    EXPECT_TRUE(**r);
    EXPECT_EQ(ventana->findChild<QWidget*>(u"borrarAvisoQr"_s), nullptr);
}

TEST_F(PreguntaAvisoQr, BorrarIgualmenteSigueYCancelarNo)
{
    ObjetosQr o;
    // Asks by folder instead of by file: the codes of acta must be found through the folder that
    // contains it.
    o.carpetas = {u"obra"_s};
    auto r = lanzar(o);
    QWidget* borrar = boton(u"borrarAvisoQr"_s);
    ASSERT_NE(borrar, nullptr);
    // Dos filas del mismo archivo, una sin nombre de código: cuentan dos.
    QStringList textos;
    for (QLabel* l : ventana->findChildren<QLabel*>())
        if (l->isVisible())
            textos << l->text();
    EXPECT_TRUE(textos.contains(u"2 códigos QR abren estos archivos"_s))
        << textos.join(u" | "_s).toStdString();
    EXPECT_TRUE(textos.contains(u"Cartel obra"_s));
    EXPECT_EQ(ventana->findChildren<QWidget*>(u"filaAvisoQr"_s).size(), 2);
    // qWait keeps the event loop running, so an entry animation can move on before the click is
    // aimed at the button's centre.
    QTest::qWait(300);
    QTest::mouseClick(borrar, Qt::LeftButton, {}, QRect(QPoint(), borrar->size()).center());
    ASSERT_TRUE(esperarQue([&] { return r->has_value(); }));
    EXPECT_TRUE(**r);
    // El diálogo se va (con su salida) antes de abrir el siguiente.
    ASSERT_TRUE(esperarQue([&] { return ventana->findChild<QWidget*>(u"borrarAvisoQr"_s) == nullptr; }));

    // Starts from a fresh object so that the folder from the first question does not carry over
    // into the second.
    o = ObjetosQr();
    o.archivos = {acta};
    o.definitivo = true;
    r = lanzar(o);
    QWidget* cancelar = boton(u"cancelarAvisoQr"_s);
    ASSERT_NE(cancelar, nullptr);
    QLabel* texto = nullptr;
    // The assignment inside the condition keeps the label found by the last poll, ready for the
    // text check that follows.
    ASSERT_TRUE(
        esperarQue([&] { return (texto = ventana->findChild<QLabel*>(u"textoAvisoQr"_s)) != nullptr; }));
    EXPECT_TRUE(texto->text().startsWith(u"Si lo borras para siempre"_s));
    QTest::qWait(300);
    QTest::mouseClick(cancelar, Qt::LeftButton, {}, QRect(QPoint(), cancelar->size()).center());
    ASSERT_TRUE(esperarQue([&] { return r->has_value(); }));
    EXPECT_FALSE(**r);
}

// Sin servidor la comprobación falla y el borrado sigue (solo queda la línea de depuración); si la pantalla
// ya no se ve cuando llegan dependientes, no se borra.
TEST_F(PreguntaAvisoQr, FalloSigueYPantallaIdaNoBorra)
{
    ClienteBackend::Opciones opciones;
    // The request gives up after two seconds, well inside the ten that the wait below allows.
    opciones.tiempoLimiteMs = 2000;
    ClienteBackend caido(u"http://127.0.0.1:9"_s, u"anon"_s, opciones);
    ObjetosQr o;
    o.archivos = {acta};
    // caido lives on this test's stack, so the answer has to arrive before the test ends.
    o.cliente = &caido;
    const auto r = lanzar(o);
    ASSERT_TRUE(esperarQue([&] { return r->has_value(); }, 10000));
    EXPECT_TRUE(**r);
    EXPECT_EQ(ventana->findChild<QWidget*>(u"borrarAvisoQr"_s), nullptr);

    ObjetosQr o2;
    o2.archivos = {acta};
    const auto r2 = lanzar(o2);
    // Hidden right after the launch, before esperarQue polls for the answer. The dependents of
    // acta then reach a screen that is no longer visible, so the answer is false and no dialog is
    // opened.
    pantalla->hide();
    ASSERT_TRUE(esperarQue([&] { return r2->has_value(); }));
    EXPECT_FALSE(**r2);
    EXPECT_EQ(ventana->findChild<QWidget*>(u"borrarAvisoQr"_s), nullptr);
}

} // namespace AvisoQrPrueba
