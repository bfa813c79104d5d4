// El diálogo de separar un GLB en modelos, con su servidor de verdad y la prueba en el papel de la página:
// pide la entrada, manda las cajas y las miniaturas, espera la elección y entrega los archivos.

#include "Esperar.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include "Editor/Conversor3D/DialogoSeparar3D.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/MarcoDialogoEditor.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <QAbstractButton>
#include <QBuffer>
#include <QCoreApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace Conversor3D;

namespace Separar3DPrueba {

// The manager is built on the first request, inside a running test rather than at program load,
// and then kept. Replies are its children, so it has to outlive the helper that sends them.
QNetworkAccessManager& red()
{
    static QNetworkAccessManager r;
    return r;
}

// Returns without waiting, for requests whose answer depends on something the test does later. The
// caller owns the reply and hands it to terminar, which deletes it.
QNetworkReply* enviar(const QByteArray& metodo, const QString& url, const QByteArray& cuerpo = {})
{
    QNetworkRequest peticion{QUrl(url)};
    // The JSON type goes on each request, even when the body is plain bytes such as "los dos",
    // which still have to arrive unchanged.
    peticion.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
    return red().sendCustomRequest(peticion, metodo, cuerpo);
}

// Only the body comes back; the HTTP status is not looked at, so a test that cares about the
// answer compares the body. A wait that runs out is recorded as a failure and the function still
// goes on to read and delete.
QByteArray terminar(QNetworkReply* r)
{
    EXPECT_TRUE(esperarQue([&] { return r->isFinished(); }));
    const QByteArray b = r->readAll();
    delete r;
    return b;
}

// When this returns the server has already answered, so the caller can look at the dialog next or
// send the request that must follow.
QByteArray pedir(const QByteArray& metodo, const QString& url, const QByteArray& cuerpo = {})
{
    return Separar3DPrueba::terminar(Separar3DPrueba::enviar(metodo, url, cuerpo));
}

QString miniatura()
{
    QImage i(240, 240, QImage::Format_ARGB32);
    // QImage leaves its pixels uninitialised, so without the fill the PNG would hold arbitrary
    // data.
    i.fill(Qt::transparent);
    QByteArray png;
    QBuffer b(&png);
    b.open(QIODevice::WriteOnly);
    i.save(&b, "PNG");
    return u"data:image/png;base64,"_s + QString::fromLatin1(png.toBase64());
}

// Two fields because ending and having a result are different things: after a cancel, terminada is
// true and valor stays empty.
struct SalidaSeparar
{
    bool terminada = false;
    std::optional<QList<QByteArray>> valor;
};

// Everything but the widget pointer is taken by value, so the coroutine frame keeps its own copies
// while it is suspended; a reference to a caller's temporary would dangle after the first wait.
QCoro::Task<> separar(QWidget* contexto, QByteArray glb, bool soloUno, OpcionesSeparar3D o,
                      std::shared_ptr<SalidaSeparar> s)
{
    s->valor = co_await separarModelos3D(contexto, glb, u"equipos.glb"_s, soloUno, o);
    // Set last, so a test that sees terminada can already read valor.
    s->terminada = true;
}

} // namespace Separar3DPrueba

class Separar3DDialogo : public testing::Test
{
protected:
    // The test itself speaks to the server as the page would, hence conPagina off. Options are
    // copied when abrir runs, so a test that changes one must do it before that call.
    void SetUp() override
    {
        navegador.empujar(pagina);
        UtilWidgets::mostrar(&navegador, QSize(1100, 800));
        opciones.conPagina = false;
    }

    DialogoSeparar3D* abrir(bool soloUno = false)
    {
        // The returned task is dropped on purpose: a QCoro task starts at once and keeps running
        // without its handle, and its outcome arrives through salida.
        Separar3DPrueba::separar(pagina, glb, soloUno, opciones, salida);
        EXPECT_TRUE(esperarQue([&] { return navegador.findChild<DialogoSeparar3D*>() != nullptr; }));
        auto* d = navegador.findChild<DialogoSeparar3D*>();
        // Used as a prefix for the routes, as in base + "entrada". If the dialog never appeared it
        // is empty and abrir returns null, which is why tests assert on the pointer first.
        base = d ? d->direccion() : QString();
        return d;
    }

    // La página hasta las miniaturas: `n` cubos separados a lo largo de X.
    void encontrar(int n)
    {
        // The page's first step: it must receive the same bytes the dialog was opened with.
        EXPECT_EQ(Separar3DPrueba::pedir("GET", base + u"entrada"_s), glb);
        QJsonArray cajas;
        // Each box is the low corner followed by the high one. With n = 3 the cubes cover X from 0
        // to 1, 3 to 4 and 6 to 7, leaving a gap of 2 between neighbours.
        for (int i = 0; i < n; ++i)
            cajas.append(QJsonArray{i * 3, 0, 0, i * 3 + 1, 1, 1});
        Separar3DPrueba::pedir("POST", base + u"cajas"_s,
                               QJsonDocument(QJsonObject{{u"cajas"_s, cajas}}).toJson());
        // With a single box there is nothing to choose and the dialog ends by itself, so no
        // thumbnails are sent.
        if (n < 2)
            return;
        QJsonArray miniaturas, triangulos;
        for (int i = 0; i < n; ++i) {
            miniaturas.append(Separar3DPrueba::miniatura());
            // Gives 1234, 2468, 3702, so each card has a different count.
            triangulos.append(1234 * (i + 1));
        }
        Separar3DPrueba::pedir(
            "POST", base + u"modelos"_s,
            QJsonDocument(QJsonObject{{u"miniaturas"_s, miniaturas}, {u"triangulos"_s, triangulos}})
                .toJson());
    }

    // Looked up again on each call because the button's role follows the phase: it takes the whole
    // file while searching or after an error, and confirms the selection while choosing. Null when
    // there is no frame or no such button.
    static BotonDialogoPrincipal* principal(DialogoSeparar3D* d)
    {
        return d->marco() ? d->marco()->findChild<BotonDialogoPrincipal*>() : nullptr;
    }
    // Finds a button by its exact visible text, so changing a label in the dialog breaks the tests
    // that name it. Null when nothing matches.
    static BotonDialogoSecundario* boton(DialogoSeparar3D* d, const QString& texto)
    {
        for (auto* b : d->marco()->findChildren<BotonDialogoSecundario*>()) {
            if (b->text() == texto)
                return b;
        }
        for (auto* b : d->marco()->findChildren<BotonDialogoPrincipal*>()) {
            if (b->text() == texto)
                return reinterpret_cast<BotonDialogoSecundario*>(b);
        }
        return nullptr;
    }
    // Cards are found by object name, with the same zero-based index as the boxes sent in
    // encontrar.
    static QAbstractButton* tarjeta(DialogoSeparar3D* d, int i)
    {
        return d->marco()->findChild<QAbstractButton*>(u"modelo-"_s + QString::number(i));
    }

    // Declared before navegador, so it is built first and destroyed last, and the widgets live
    // entirely under the fake clock.
    RelojFalso reloj;
    Navegador navegador;
    QWidget* pagina = new QWidget;
    // 4004 bytes: the glTF magic and filler. The tests only compare it byte for byte, so it need
    // not be a real model.
    QByteArray glb = QByteArray("glTF") + QByteArray(4000, 'x');
    OpcionesSeparar3D opciones;
    QString base;
    // Shared with the coroutine, which may still write to it after the fixture has let go.
    std::shared_ptr<Separar3DPrueba::SalidaSeparar> salida =
        std::make_shared<Separar3DPrueba::SalidaSeparar>();
};

// Below a thousand the count is whole; 1234 becomes 1,2 k with a decimal comma, and 12345 becomes
// 12 k with no decimal.
TEST(Separar3DTextos, TriangulosDeUnaTarjeta)
{
    EXPECT_EQ(textoTriangulos(999), u"999 triángulos"_s);
    EXPECT_EQ(textoTriangulos(1234), u"1,2 k triángulos"_s);
    EXPECT_EQ(textoTriangulos(12345), u"12 k triángulos"_s);
}

// Tres modelos, todos marcados al llegar; uno desmarcado y los otros dos juntos dan un archivo con los dos.
TEST_F(Separar3DDialogo, TresModelosDosJuntosEnUnArchivo)
{
    DialogoSeparar3D* d = abrir();
    ASSERT_NE(d, nullptr);
    // Loopback only; the port is left out of the check.
    ASSERT_TRUE(d->direccion().startsWith(u"http://127.0.0.1:"_s));
    EXPECT_EQ(d->fase(), DialogoSeparar3D::Fase::buscando);
    EXPECT_EQ(d->textoEspera(), u"Buscando los modelos del archivo…"_s);
    encontrar(3);
    ASSERT_TRUE(esperarQue([&] { return d->fase() == DialogoSeparar3D::Fase::eligiendo; }));
    EXPECT_EQ(d->marco()->opciones().titulo, u"Este archivo tiene 3 modelos"_s);
    EXPECT_EQ(d->elegidos(), (QSet<int>{0, 1, 2}));
    EXPECT_EQ(principal(d)->text(), u"Añadir 3 modelos"_s);
    ASSERT_NE(tarjeta(d, 1), nullptr);
    UtilWidgets::clic(tarjeta(d, 1));
    EXPECT_EQ(d->elegidos(), (QSet<int>{0, 2}));
    EXPECT_EQ(principal(d)->text(), u"Añadir 2 modelos"_s);
    auto* juntos = d->marco()->findChild<QAbstractButton*>(u"juntos"_s);
    ASSERT_NE(juntos, nullptr);
    UtilWidgets::clic(juntos);
    EXPECT_EQ(principal(d)->text(), u"Añadir los 2 juntos"_s);
    // Sent without waiting, since the answer exists only after the click on the main button; pedir
    // would wait here for something that has not happened yet.
    QNetworkReply* eleccion = Separar3DPrueba::enviar("GET", base + u"eleccion"_s);
    UtilWidgets::clic(principal(d));
    EXPECT_EQ(d->fase(), DialogoSeparar3D::Fase::preparando);
    // One group holding models 0 and 2. The QJsonValue wrapper keeps the outer array: a lone
    // QJsonArray inside braces can be taken as a copy, giving [0,2] instead of [[0,2]].
    EXPECT_EQ(
        QJsonDocument::fromJson(Separar3DPrueba::terminar(eleccion)).object().value(u"grupos"_s).toArray(),
        (QJsonArray{QJsonValue(QJsonArray{0, 2})}));
    Separar3DPrueba::pedir("POST", base + u"progreso"_s, R"({"hecho": 0, "de": 1})");
    EXPECT_TRUE(esperarQue([&] { return d->servidor()->progreso().has_value(); }));
    // With one file to make, the text carries no count.
    EXPECT_EQ(d->textoEspera(), u"Preparando el modelo…"_s);
    // k is the position of the group, not of the model: the only group is 0, and its arrival
    // completes the work.
    Separar3DPrueba::pedir("POST", base + u"resultado?k=0"_s, "los dos");
    ASSERT_TRUE(esperarQue([&] { return salida->terminada; }));
    ASSERT_TRUE(salida->valor);
    EXPECT_EQ(*salida->valor, QList<QByteArray>{"los dos"});
}

// Cada uno en su archivo, en orden de modelo, y el avance dice cuál va.
TEST_F(Separar3DDialogo, CadaUnoEnSuArchivoConSuAvance)
{
    DialogoSeparar3D* d = abrir();
    ASSERT_NE(d, nullptr);
    encontrar(3);
    ASSERT_TRUE(esperarQue([&] { return d->fase() == DialogoSeparar3D::Fase::eligiendo; }));
    QNetworkReply* eleccion = Separar3DPrueba::enviar("GET", base + u"eleccion"_s);
    UtilWidgets::clic(principal(d));
    EXPECT_EQ(
        QJsonDocument::fromJson(Separar3DPrueba::terminar(eleccion)).object().value(u"grupos"_s).toArray(),
        (QJsonArray{QJsonArray{0}, QJsonArray{1}, QJsonArray{2}}));
    // hecho counts finished files, so 1 of 3 means the second is under way and the text says 2.
    Separar3DPrueba::pedir("POST", base + u"progreso"_s, R"({"hecho": 1, "de": 3})");
    EXPECT_EQ(d->textoEspera(), u"Preparando el modelo 2 de 3…"_s);
    // Results arrive as 2, 0, 1, each with its own number as body, to show that the list is
    // ordered by k and not by arrival.
    for (int k : {2, 0, 1})
        Separar3DPrueba::pedir("POST", base + u"resultado?k="_s + QString::number(k), QByteArray::number(k));
    ASSERT_TRUE(esperarQue([&] { return salida->terminada; }));
    ASSERT_TRUE(salida->valor);
    EXPECT_EQ(*salida->valor, (QList<QByteArray>{"0", "1", "2"}));
}

// Con uno solo, nada marcado al principio y cada toque deja marcado solo el tocado.
TEST_F(Separar3DDialogo, SoloUnoMarcaSoloElTocado)
{
    DialogoSeparar3D* d = abrir(true);
    ASSERT_NE(d, nullptr);
    encontrar(3);
    ASSERT_TRUE(esperarQue([&] { return d->fase() == DialogoSeparar3D::Fase::eligiendo; }));
    EXPECT_TRUE(d->elegidos().isEmpty());
    EXPECT_FALSE(principal(d)->isEnabled());
    // Touching 2 and then 0 leaves only 0: the second touch replaces the first instead of adding
    // to it.
    UtilWidgets::clic(tarjeta(d, 2));
    UtilWidgets::clic(tarjeta(d, 0));
    EXPECT_EQ(d->elegidos(), QSet<int>{0});
    EXPECT_EQ(principal(d)->text(), u"Usar este"_s);
    // Joining makes no sense with a single model, so the option is not there.
    EXPECT_EQ(d->marco()->findChild<QAbstractButton*>(u"juntos"_s), nullptr);
    QNetworkReply* eleccion = Separar3DPrueba::enviar("GET", base + u"eleccion"_s);
    UtilWidgets::clic(principal(d));
    EXPECT_EQ(
        QJsonDocument::fromJson(Separar3DPrueba::terminar(eleccion)).object().value(u"grupos"_s).toArray(),
        (QJsonArray{QJsonValue(QJsonArray{0})}));
}

// The dialog closes without any click, and the list holds the original bytes, not an exported
// copy.
TEST_F(Separar3DDialogo, UnaIslaDevuelveElArchivoTalCual)
{
    DialogoSeparar3D* d = abrir();
    ASSERT_NE(d, nullptr);
    encontrar(1);
    ASSERT_TRUE(esperarQue([&] { return salida->terminada; }));
    ASSERT_TRUE(salida->valor);
    EXPECT_EQ(*salida->valor, QList<QByteArray>{glb});
}

TEST_F(Separar3DDialogo, ArchivoEnteroMientrasBusca)
{
    DialogoSeparar3D* d = abrir();
    ASSERT_NE(d, nullptr);
    UtilWidgets::clic(principal(d));
    ASSERT_TRUE(esperarQue([&] { return salida->terminada; }));
    // value_or turns a missing result into an ordinary mismatch instead of reading an empty
    // optional.
    EXPECT_EQ(salida->valor.value_or(QList<QByteArray>{}), QList<QByteArray>{glb});
}

TEST_F(Separar3DDialogo, ArchivoEnteroAlElegir)
{
    DialogoSeparar3D* d = abrir();
    ASSERT_NE(d, nullptr);
    encontrar(2);
    ASSERT_TRUE(esperarQue([&] { return d->fase() == DialogoSeparar3D::Fase::eligiendo; }));
    // In this phase the main button adds the chosen models, so the whole file is a separate button
    // found by its text.
    auto* entero = boton(d, u"Usar el archivo entero"_s);
    ASSERT_NE(entero, nullptr);
    UtilWidgets::clic(entero);
    ASSERT_TRUE(esperarQue([&] { return salida->terminada; }));
    EXPECT_EQ(salida->valor.value_or(QList<QByteArray>{}), QList<QByteArray>{glb});
}

// Un fallo al exportar deja elegir entre cancelar y el archivo entero.
TEST_F(Separar3DDialogo, FalloAlExportarYArchivoEntero)
{
    DialogoSeparar3D* d = abrir();
    ASSERT_NE(d, nullptr);
    encontrar(2);
    ASSERT_TRUE(esperarQue([&] { return d->fase() == DialogoSeparar3D::Fase::eligiendo; }));
    UtilWidgets::clic(principal(d));
    Separar3DPrueba::pedir("POST", base + u"error"_s, "Error: sin memoria");
    ASSERT_TRUE(esperarQue([&] { return d->fase() == DialogoSeparar3D::Fase::error; }));
    // The user sees a fixed message, not the text the page sent.
    EXPECT_EQ(d->textoEspera(), u"No se pudieron separar los modelos. Puedes usar el archivo entero."_s);
    UtilWidgets::clic(principal(d));
    ASSERT_TRUE(esperarQue([&] { return salida->terminada; }));
    EXPECT_EQ(salida->valor.value_or(QList<QByteArray>{}), QList<QByteArray>{glb});
}

// La página que no pide el archivo a tiempo: se sigue con el archivo entero.
TEST_F(Separar3DDialogo, SinPedirLaEntradaATiempoSigueConElArchivoEntero)
{
    DialogoSeparar3D* d = abrir();
    ASSERT_NE(d, nullptr);
    // Ten milliseconds past the limit on the fake clock, with no request made, so the test does
    // not really wait.
    reloj.avanzar(opciones.limiteEntrada + std::chrono::milliseconds(10));
    ASSERT_TRUE(esperarQue([&] { return salida->terminada; }));
    EXPECT_EQ(salida->valor.value_or(QList<QByteArray>{}), QList<QByteArray>{glb});
}

// Cancelar no da nada y cierra el servidor.
TEST_F(Separar3DDialogo, CancelarNoDaNadaYCierraElServidor)
{
    DialogoSeparar3D* d = abrir();
    ASSERT_NE(d, nullptr);
    // QPointer turns null if the server is destroyed, so the check after the click accepts both a
    // deleted server and one that is alive but closed.
    QPointer<ServidorSeparar3D> servidor = d->servidor();
    auto* cancelar = boton(d, u"Cancelar"_s);
    ASSERT_NE(cancelar, nullptr);
    UtilWidgets::clic(cancelar);
    EXPECT_TRUE(!servidor || !servidor->abierto());
    reloj.avanzar(std::chrono::milliseconds(400));
    ASSERT_TRUE(esperarQue([&] { return salida->terminada; }));
    // No value at all, which tells cancelling apart from choosing the whole file.
    EXPECT_FALSE(salida->valor);
}

// De buscar a elegir la tarjeta va de 440 de ancho a 720 y a su alto nuevo en 220 ms (salida cúbica), en el
// reloj falso; de elegir a preparar vuelve igual.
TEST_F(Separar3DDialogo, LaTarjetaCambiaDeTamanoAlCambiarDeFase)
{
    using namespace std::chrono_literals;
    DialogoSeparar3D* d = abrir();
    ASSERT_NE(d, nullptr);
    // Lets the opening finish, so the size measured next is a settled one.
    reloj.avanzar(300ms);
    QWidget* anfitrion = navegador.findChild<QWidget*>(u"DialogoEditor"_s);
    ASSERT_NE(anfitrion, nullptr);
    const QSize buscando = anfitrion->size();
    EXPECT_EQ(buscando.width(), 440);
    encontrar(3);
    ASSERT_TRUE(esperarQue([&] { return d->fase() == DialogoSeparar3D::Fase::eligiendo; }));
    // tamanoEn gives the size the card is heading for, while the host still has the old one; the
    // two together show that the change starts from what is on screen.
    const QSize eligiendo = d->marco()->tamanoEn(anfitrion->parentWidget()->size());
    EXPECT_EQ(eligiendo.width(), 720);
    EXPECT_EQ(anfitrion->size(), buscando);
    reloj.avanzar(112ms);
    // 112 of 220 ms gives 1 - 0.491³ ≈ 0.882, so the width should be near 440 + 247 = 687, within
    // 2 pixels.
    const double curva = 1 - std::pow(1 - 112.0 / 220, 3);
    EXPECT_NEAR(anfitrion->width(), 440 + 280 * curva, 2);
    EXPECT_NEAR(anfitrion->height(), buscando.height() + (eligiendo.height() - buscando.height()) * curva, 2);
    // 112 + 128 = 240 ms, past the 220, so the size must now be exact.
    reloj.avanzar(128ms);
    EXPECT_EQ(anfitrion->size(), eligiendo);
    UtilWidgets::clic(principal(d));
    ASSERT_EQ(d->fase(), DialogoSeparar3D::Fase::preparando);
    // Runs what the click left queued before the new target is measured and the clock moves.
    QCoreApplication::processEvents();
    const QSize preparando = d->marco()->tamanoEn(anfitrion->parentWidget()->size());
    EXPECT_EQ(preparando.width(), 440);
    reloj.avanzar(112ms);
    // The same curve backwards: 720 - 247 ≈ 473.
    EXPECT_NEAR(anfitrion->width(), 720 - 280 * curva, 2);
    reloj.avanzar(128ms);
    EXPECT_EQ(anfitrion->size(), preparando);
    // Ends the pending conversation so the coroutine finishes before the fixture is destroyed.
    d->cancelar();
    ASSERT_TRUE(esperarQue([&] { return salida->terminada; }));
}
