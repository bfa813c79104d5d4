// Los diálogos de la sesión de edición sobre un navegador de verdad: la nota de publicación (recortada,
// vacía como respuesta, cancelada), la pregunta de pisar otra publicación, la de salir, y el historial de
// versiones (carga, fallo, vacío, "Actual", recuentos, el color de las fichas y el fundido de la
// miniatura al elegir, restaurar) y, con las versiones del servidor local, su indicador de carga y la
// vista entera de una versión. Con VELMORA_CAPTURAS_SESION=carpeta guarda una captura de cada diálogo
// abierto.

#include "ApoyoPantallas.h"
#include "MuestraDiagrama.h"
#include "RepositorioPrueba.h"

#include "Editor/Sesion/DialogosSesion.h"
#include "Editor/Sesion/TokensSesionEditor.h"
#include "Vivo/Visor/DiagramaVisor.h"

#include <QDir>
#include <QPlainTextEdit>

using namespace Qt::StringLiterals;
using namespace ApoyoPantallas;
using json = nlohmann::ordered_json;

namespace DialogosSesionTest {

// Wraps a bare JSON array of screens in a version 1 document, so a test writes just the screens:
// [{"id":"p","nombre":"x"}] becomes {"version":1,"pantallas":[{"id":"p","nombre":"x"}]}. Malformed
// text makes json::parse throw, which fails the calling test.
Diagrama documento(const std::string& pantallas)
{
    return Diagrama::desdeJson(json::parse(R"({"version":1,"pantallas":)" + pantallas + "}"));
}

// The arguments come by value and are moved in, so a test can pass its sample document as a plain
// variable and still compare against its own copy afterwards.
VersionDiagrama version(qint64 id, Diagrama d, QString nota, QString autor, QDateTime en)
{
    VersionDiagrama v;
    v.id = id;
    v.contenido = std::move(d);
    v.nota = std::move(nota);
    v.autor = std::move(autor);
    v.publicadoEn = std::move(en);
    return v;
}

// Puts a result that is already known into a task, the form elegirVersionDiagrama takes its list
// in. The parameter must stay by value: a coroutine keeps its own copy, while a reference could
// outlive the caller's temporary.
QCoro::Task<ResultadoBackend<QList<VersionDiagrama>>> lista(ResultadoBackend<QList<VersionDiagrama>> r)
{
    co_return r;
}

// Con VELMORA_CAPTURAS_SESION, la ventana tal como se ve, en esa carpeta.
void capturarSesion(ConNavegador& n, const QString& nombre)
{
    // An unset variable reads as an empty string, so an ordinary run leaves here without touching
    // the disk or the clock. The 400 ms below pass only when captures are on; a test must not
    // count on them.
    const auto carpeta = qEnvironmentVariable("VELMORA_CAPTURAS_SESION");
    if (carpeta.isEmpty())
        return;
    QDir().mkpath(carpeta);
    // Lets running transitions end, so the image shows the dialog at rest.
    n.avanzar(400ms);
    EXPECT_TRUE(UtilWidgets::guardarCaptura(&n.navegador, carpeta + u"/"_s + nombre + u".png"_s));
}

} // namespace DialogosSesionTest

using namespace DialogosSesionTest;

// Dialogs that need no server: each test hands them its data and drives them through the window
// that montar sets up.
class DialogosDeSesion : public testing::Test, public ConNavegador
{
protected:
    void SetUp() override { montar(QSize(1100, 760)); }

    void capturar(const QString& nombre) { capturarSesion(*this, nombre); }
    // A missing label gives a null string instead of a crash, so a comparison with the expected
    // text fails with a readable message.
    QString textoDe(const QString& nombre) const
    {
        auto* l = enDialogo<QLabel>(nombre);
        return l ? l->text() : QString();
    }
};

// One way of leaving the note dialog and what the caller must receive. An empty string is an
// answer, to publish without a note; std::nullopt means that there was no answer.
struct CasoNota
{
    const char* nombre;
    // Left empty, the typing step is skipped altogether and the field stays as it opened.
    QString tecleado;
    const char* boton; // nullptr: clic fuera
    std::optional<QString> respuesta;
};

// GoogleTest finds this overload by the argument's type and shows the case name in its messages
// instead of the raw bytes of the struct.
inline void PrintTo(const CasoNota& c, std::ostream* os)
{
    *os << c.nombre;
}

class NotaPublicacion : public DialogosDeSesion, public testing::WithParamInterface<CasoNota>
{
};

// Types the note, leaves by a button or by a click outside, and compares what the task returned.
TEST_P(NotaPublicacion, DevuelveLaNotaRecortadaOVaciaONadaAlCancelar)
{
    auto r = lanzar(pedirNotaPublicacion(pagina));
    avanzar(400ms);
    ASSERT_TRUE(marco());
    EXPECT_EQ(marco()->opciones().titulo, u"Publicar el diagrama"_s);
    auto* campo = enDialogo<QPlainTextEdit>(u"campoNotaPublicacion"_s);
    ASSERT_TRUE(campo);
    // The keys below are sent straight to the field, focused or not, so this is the check that a
    // user can start typing without a click.
    EXPECT_TRUE(campo->hasFocus());
    if (!GetParam().tecleado.isEmpty()) {
        QTest::keyClicks(campo, GetParam().tecleado);
        // Return has to add a line and not publish. With "  cambios  " the field ends up holding "
        // cambios  \nb", and the expected answer is "cambios  \nb": the outer spaces go, those
        // before the line break stay.
        QTest::keyClick(campo, Qt::Key_Return);
        QTest::keyClicks(campo, u"b"_s);
        EXPECT_EQ(campo->toPlainText(), GetParam().tecleado + u"\nb"_s) << "Intro empieza otra línea";
    }
    // One of the cases is enough for the picture; the others would overwrite the same file.
    if (GetParam().tecleado == u"  cambios  "_s)
        capturar(u"nota_publicacion"_s);
    if (GetParam().boton)
        pulsar(QString::fromLatin1(GetParam().boton));
    else
        clicFuera();
    // The end of the task is asserted first because the cancelled cases expect no value, and a
    // dialog still open must not pass for one of them.
    ASSERT_TRUE(r->terminada);
    EXPECT_EQ(r->valor, GetParam().respuesta);
}

// The name of each case becomes part of the test name, so it has to be unique and made of letters
// and digits, without spaces.
INSTANTIATE_TEST_SUITE_P(
    DialogosDeSesion, NotaPublicacion,
    testing::Values(CasoNota{"Recortada", u"  cambios  "_s, "publicarNotaPublicacion", u"cambios  \nb"_s},
                    CasoNota{"VaciaEsUnaRespuesta", {}, "publicarNotaPublicacion", u""_s},
                    CasoNota{"Cancelada", u"algo"_s, "cancelarNotaPublicacion", std::nullopt},
                    CasoNota{"ClicFuera", u"algo"_s, nullptr, std::nullopt}),
    [](const auto& info) { return std::string(info.param.nombre); });

// Goes through the dialog twice, once accepted and once cancelled, with the name of the other
// person known and then unknown.
TEST_F(DialogosDeSesion, PisarDiceQuienYCuandoYSoloPublicarIgualmenteSigue)
{
    PublicacionAjena ajena;
    ajena.nombre = u"Berta"_s;
    // A one-digit hour and minute, so the expected "09:05" also shows that both are padded with a
    // zero.
    ajena.fecha = QDateTime(QDate(2025, 1, 15), QTime(9, 5));
    auto r = lanzar(confirmarPisarPublicacion(pagina, ajena));
    avanzar(400ms);
    ASSERT_TRUE(marco());
    EXPECT_EQ(marco()->opciones().titulo, u"Alguien ha publicado mientras editabas"_s);
    EXPECT_EQ(marco()->opciones().subtitulo, std::optional<QString>(u"Berta publicó cambios a las 09:05"_s));
    EXPECT_TRUE(marco()->opciones().peligro);
    capturar(u"pisar_publicacion"_s);
    pulsar(u"publicarIgualmente"_s);
    ASSERT_TRUE(r->terminada);
    EXPECT_TRUE(r->valor);

    // Without a name the sentence falls back to "Otra persona"; the time stays.
    ajena.nombre.reset();
    EXPECT_EQ(::DialogosSesion::subtituloPisar(ajena), u"Otra persona publicó cambios a las 09:05"_s);
    // Cancelling must end the task with false. If it left the task pending, whoever awaits the
    // answer would hang.
    auto no = lanzar(confirmarPisarPublicacion(pagina, ajena));
    avanzar(400ms);
    pulsar(u"cancelarPisar"_s);
    ASSERT_TRUE(no->terminada);
    EXPECT_FALSE(no->valor);
}

TEST_F(DialogosDeSesion, SalirTieneSeguirSalirSinPublicarYPublicar)
{
    // Going on with the edit has no word of its own: it comes back as std::nullopt, unlike "salir"
    // and "publicar".
    for (const auto& [boton, respuesta] :
         std::vector<std::pair<QString, std::optional<QString>>>{{u"salirSinPublicar"_s, u"salir"_s},
                                                                 {u"publicarAlSalir"_s, u"publicar"_s},
                                                                 {u"seguirEditando"_s, {}}}) {
        // The answer closes the dialog, so each button needs a newly opened one.
        auto r = lanzar(preguntarSalirEditor(pagina));
        avanzar(400ms);
        ASSERT_TRUE(marco());
        EXPECT_EQ(marco()->opciones().titulo, u"Cambios sin publicar"_s);
        if (boton == u"salirSinPublicar"_s)
            capturar(u"salir_editor"_s);
        pulsar(boton);
        ASSERT_TRUE(r->terminada) << boton.toStdString();
        EXPECT_EQ(r->valor, respuesta) << boton.toStdString();
    }
}

// Opens the history over a fixed list, restores a version picked by hand, and then opens it again
// to restore without picking.
TEST_F(DialogosDeSesion, ElHistorialMarcaLaActualCuentaYRestauraLaElegida)
{
    auto muestra = MuestraDiagrama::documento(MuestraDiagrama::semillaPorOmision, {40, 30, 12, 40, 1});
    // Newest first. The checks below expect the "Actual" mark on the first entry and none on the
    // second.
    QList<VersionDiagrama> versiones{
        version(3, muestra, u"Añadida la pantalla de la bomba 2"_s, u"Berta"_s,
                QDateTime(QDate(2025, 3, 2), QTime(10, 30))),
        version(
            2,
            documento(
                R"([{"id":"p","nombre":"una","elementos":[{"id":"a","tipo":"forma"},{"id":"b","tipo":"forma"}]}])"),
            {}, {}, QDateTime(QDate(2025, 3, 1), QTime(8, 0))),
        version(1, documento(R"([{"id":"p","nombre":"x"},{"id":"q","nombre":"y"}])"), u"Primera"_s, u"Ana"_s,
                QDateTime(QDate(2025, 2, 1), QTime(8, 0)))};
    auto r = lanzar(elegirVersionDiagrama(pagina, lista(versiones)));
    avanzar(400ms);
    ASSERT_TRUE(marco());
    EXPECT_EQ(marco()->opciones().titulo, u"Historial de versiones"_s);
    // The cards are addressed by their place in the list, which relies on findChildren returning
    // them in the order the dialog added them.
    const auto fichas = dialogo()->findChildren<QWidget*>(u"versionDiagrama"_s);
    ASSERT_EQ(fichas.size(), 3);
    EXPECT_TRUE(fichas[0]->findChild<QLabel*>(u"marcaActual"_s));
    EXPECT_FALSE(fichas[1]->findChild<QLabel*>(u"marcaActual"_s));
    // Nothing has been clicked yet, so the count on show tells that the history opens with the
    // newest version selected.
    EXPECT_EQ(textoDe(u"recuentoVersion"_s), ::DialogosSesion::recuentoVersion(muestra));
    capturar(u"historial_versiones"_s);
    // A click on a card just selects it; the task goes on until the restore button is pressed.
    UtilWidgets::clic(fichas[1]);
    avanzar(100ms);
    // One screen holding the elements "a" and "b": the singular and the plural appear in the same
    // text.
    EXPECT_EQ(textoDe(u"recuentoVersion"_s), u"1 pantalla · 2 elementos"_s);
    pulsar(u"restaurarVersion"_s);
    ASSERT_TRUE(r->terminada);
    ASSERT_TRUE(r->valor);
    EXPECT_EQ(r->valor->pantallas().first().nombre(), u"una"_s);

    // Sin elegir nada se restaura la más nueva.
    auto otra = lanzar(elegirVersionDiagrama(pagina, lista(versiones)));
    avanzar(400ms);
    pulsar(u"restaurarVersion"_s);
    ASSERT_TRUE(otra->terminada && otra->valor);
    // The sample is compared as whole text, so a version that came back with something lost or
    // changed would be noticed.
    EXPECT_EQ(otra->valor->aTexto(), muestra.aTexto());
    // Its two screens have no "elementos" key, which counts as zero and not as an error.
    EXPECT_EQ(::DialogosSesion::recuentoVersion(versiones[2].contenido), u"2 pantallas · 0 elementos"_s);
}

// An empty list and a failed request are told apart by their message, shown in the same label. In
// both cases the dialog can be closed, and closing it gives no version.
TEST_F(DialogosDeSesion, ElHistorialSinVersionesOConFalloLoDiceYSeCierraSinValor)
{
    for (const auto& [resultado, texto] :
         std::vector<std::pair<ResultadoBackend<QList<VersionDiagrama>>, QString>>{
             {QList<VersionDiagrama>{}, u"Todavía no se ha publicado ninguna versión."_s},
             {ErrorBackend::deRed(u"sin red"_s), u"No se pudo cargar el historial."_s}}) {
        auto r = lanzar(elegirVersionDiagrama(pagina, lista(resultado)));
        avanzar(400ms);
        EXPECT_EQ(textoDe(u"estadoVersiones"_s), texto);
        pulsar(u"cerrarVersiones"_s);
        ASSERT_TRUE(r->terminada);
        EXPECT_FALSE(r->valor);
    }
}

namespace DialogosSesionTest {

// El fondo de una ficha en su margen izquierdo (donde no hay texto), tal como se ve en la ventana.
QRgb fondoFicha(Navegador& navegador, QWidget* ficha)
{
    // The whole window is captured, so the pixel is the final blend of the card with what lies
    // behind it. The mapped point is used directly as an image coordinate, which needs one image
    // pixel per widget unit.
    const QImage imagen = UtilWidgets::capturar(&navegador);
    return imagen.pixel(ficha->mapTo(&navegador, QPoint(4, ficha->height() / 2)));
}

// La caja de la miniatura tal como se ve.
QImage miniatura(Navegador& navegador, QWidget* caja)
{
    const QImage imagen = UtilWidgets::capturar(&navegador);
    return imagen.copy(QRect(caja->mapTo(&navegador, QPoint(0, 0)), caja->size()));
}

} // namespace DialogosSesionTest

// Elegir otra versión: su ficha toma el fondo del acento y la de antes lo pierde en 140 ms, lineal; la
// miniatura de antes se funde en la nueva en 200 ms.
TEST_F(DialogosDeSesion, ElegirOtraVersionCambiaLosColoresYFundeLaMiniatura)
{
    // A full sample against a single screen with just a background colour: the two thumbnails must
    // differ clearly for the fade to be measurable.
    auto muestra = MuestraDiagrama::documento(MuestraDiagrama::semillaPorOmision, {40, 30, 12, 40, 1});
    QList<VersionDiagrama> versiones{
        version(2, muestra, u"Nueva"_s, u"Berta"_s, QDateTime(QDate(2025, 3, 2), QTime(10, 30))),
        version(1, documento(R"([{"id":"p","nombre":"una","fondo":{"color":4279249475}}])"), {}, {},
                QDateTime(QDate(2025, 3, 1), QTime(8, 0)))};
    auto r = lanzar(elegirVersionDiagrama(pagina, lista(versiones)));
    avanzar(400ms);
    const auto fichas = dialogo()->findChildren<QWidget*>(u"versionDiagrama"_s);
    ASSERT_EQ(fichas.size(), 2);
    auto* caja = enDialogo(u"miniaturaVersion"_s);
    ASSERT_TRUE(caja);
    // El verde del fondo elegido: el blanco de la tarjeta bajo el acento al 8 %.
    const auto verde = [](double alfa) {
        // Blends white with the accent in the green channel. An accent green of 155, for instance,
        // would give 255 - 0.08 * 100 = 247 at full selection and 251 at half; alpha 0 gives plain
        // white, 255.
        return qRound(255 - alfa * (255 - qGreen(TokensSesionEditor::acento)));
    };
    EXPECT_NEAR(qGreen(fondoFicha(navegador, fichas[0])), verde(0.08), 2);
    EXPECT_NEAR(qGreen(fondoFicha(navegador, fichas[1])), 255, 2);
    // Reference image for the start of the fade; it has to be taken before the click.
    const QImage antes = miniatura(navegador, caja);

    UtilWidgets::clic(fichas[1]);
    // Handles pending events without moving the fake clock, so the fade stands at its very first
    // instant. A new thumbnail flashing up before the fade would show here.
    QApplication::processEvents();
    EXPECT_EQ(miniatura(navegador, caja), antes) << "el fundido empieza en la miniatura de antes";
    // Los fotogramas del reloj falso caen cada 16 ms desde el clic.
    avanzar(70ms);
    // Half of the 140 ms. The last frame before 70 ms falls at 64 ms, 46 % of the way: about 0.043
    // for the card losing the colour and 0.037 for the one gaining it, within the tolerance around
    // 0.04.
    EXPECT_NEAR(qGreen(fondoFicha(navegador, fichas[0])), verde(0.04), 2);
    EXPECT_NEAR(qGreen(fondoFicha(navegador, fichas[1])), verde(0.04), 2);
    // 100 ms since the click, half of the thumbnail's 200 ms; the last frame drawn is the one at
    // 96 ms.
    avanzar(30ms);
    const QImage mitad = miniatura(navegador, caja);
    // 150 ms since the click. The frame at 144 ms is the first one past 140 ms, so both cards must
    // have their final colours.
    avanzar(50ms);
    EXPECT_NEAR(qGreen(fondoFicha(navegador, fichas[0])), 255, 1);
    EXPECT_NEAR(qGreen(fondoFicha(navegador, fichas[1])), verde(0.08), 1);
    // 210 ms since the click, just after the frame at 208 ms that completes the fade. The later
    // capture, 300 ms on, must be identical.
    avanzar(60ms);
    const QImage despues = miniatura(navegador, caja);
    avanzar(300ms);
    EXPECT_EQ(miniatura(navegador, caja), despues) << "a los 200 ms el fundido ha terminado";
    ASSERT_NE(antes, despues);
    // Donde más difieren las dos, la mitad del fundido está entre ambas.
    QPoint donde;
    // Looks for the pixel where the grey levels differ most, as one equal in both thumbnails would
    // say nothing about the blend. On a tie the first one found stays.
    int diferencia = 0;
    for (int y = 0; y < antes.height(); ++y)
        for (int x = 0; x < antes.width(); ++x) {
            const int d = std::abs(qGray(antes.pixel(x, y)) - qGray(despues.pixel(x, y)));
            if (d > diferencia) {
                diferencia = d;
                donde = QPoint(x, y);
            }
        }
    // With less contrast the tolerance below would shrink to a few grey levels and rounding could
    // decide the result.
    ASSERT_GT(diferencia, 60);
    const int a = qGray(antes.pixel(donde)), b = qGray(despues.pixel(donde)), m = qGray(mitad.pixel(donde));
    // The frame measured is at 48 % and not exactly at half, hence the margin. With greys 200 and
    // 100 the middle is 150, and from 130 to 170 is accepted.
    EXPECT_NEAR(m, (a + b) / 2.0, diferencia * 0.2);

    pulsar(u"restaurarVersion"_s);
    ASSERT_TRUE(r->terminada && r->valor);
    EXPECT_EQ(r->valor->pantallas().first().nombre(), u"una"_s);
}

// El historial sobre las versiones del servidor local: el indicador de carga mientras llegan, "Verla" a
// toda la ventana sobre el visor del diagrama y, al cerrarla (botón o Escape), el historial con la misma
// versión elegida. El reloj falso (del navegador) vive más que el cliente, cuyos temporizadores usa.
class HistorialDelServidor : public ConNavegador, public RepositorioDiagramas
{
protected:
    void SetUp() override
    {
        // The server side is prepared before the window, and the test opens its dialog once both
        // are ready.
        RepositorioDiagramas::SetUp();
        montar(QSize(1100, 760));
    }
};

TEST_F(HistorialDelServidor, VerlaEnseniaLaVersionEnteraYVuelveAlHistorial)
{
    using RepositorioPrueba::documento;
    auto muestra = MuestraDiagrama::documento(MuestraDiagrama::semillaPorOmision, {40, 30, 12, 40, 1});
    // The sample is saved first and therefore becomes the older version, the second card; "ultima"
    // is the newest.
    ASSERT_TRUE(esperar(_repositorio->guardar(_enlace, muestra, u"La buena"_s)).ok());
    ASSERT_TRUE(esperar(_repositorio->guardar(_enlace, documento("ultima"), u""_s)).ok());

    auto r = lanzar(elegirVersionDiagrama(pagina, _repositorio->listarVersiones(_enlace)));
    ASSERT_TRUE(dialogo());
    // To be looked up right after opening, before the event loop runs: once the reply is handled
    // the spinner is gone.
    auto* girador = enDialogo(u"giradorEleccion"_s);
    ASSERT_TRUE(girador) << "mientras la lista llega";
    // The reply comes through a real connection while the dialog lives on the fake clock, so each
    // turn of the wait also moves that clock by one frame.
    EXPECT_TRUE(esperarQue([&] {
        avanzar(16ms);
        return dialogo()->findChildren<QWidget*>(u"versionDiagrama"_s).size() == 2;
    }));
    EXPECT_FALSE(enDialogo(u"giradorEleccion"_s));
    // Kept to check by identity that closing the full view returns to this same dialog and not to
    // a new one.
    auto* historial = dialogo();
    const auto fichas = historial->findChildren<QWidget*>(u"versionDiagrama"_s);
    UtilWidgets::clic(fichas[1]);
    avanzar(300ms);
    const QString recuento = ::DialogosSesion::recuentoVersion(muestra);
    ASSERT_EQ(enDialogo<QLabel>(u"recuentoVersion"_s)->text(), recuento);

    // Both ways of closing, one after the other on the same history, which also shows that the
    // view can be opened again.
    for (const bool conEscape : {false, true}) {
        SCOPED_TRACE(conEscape);
        pulsar(u"verVersion"_s);
        ASSERT_NE(dialogo(), historial);
        auto* visor = dialogo()->findChild<DiagramaVisor*>(u"visorVersion"_s);
        ASSERT_TRUE(visor);
        EXPECT_EQ(visor->diagrama().aTexto(), muestra.aTexto());
        EXPECT_EQ(visor->mapTo(&navegador, QPoint(0, 0)), QPoint(0, 0));
        EXPECT_EQ(visor->size(), navegador.size()) << "a toda la ventana";
        // An old version is shown without live data.
        EXPECT_FALSE(visor->ultimoContexto().datosVivos);
        auto* cerrar = enDialogo<QAbstractButton>(u"cerrarVistaVersion"_s);
        ASSERT_TRUE(cerrar);
        EXPECT_EQ(cerrar->toolTip(), u"Cerrar"_s);
        // The top right corner of the button lies 12 from the right edge and 12 from the top: in a
        // window 1100 wide, at (1088, 12).
        EXPECT_EQ(cerrar->mapTo(&navegador, QPoint(cerrar->width(), 0)), QPoint(navegador.width() - 12, 12));
        if (!conEscape)
            capturarSesion(*this, u"vista_version"_s);
        if (conEscape) {
            UtilWidgets::tecla(visor, Qt::Key_Escape);
            avanzar(300ms);
        } else {
            pulsar(u"cerrarVistaVersion"_s);
        }
        ASSERT_EQ(dialogo(), historial) << "se vuelve al historial, que sigue abierto";
        // Closing the view must not answer for the history: the choice is still open.
        EXPECT_FALSE(r->terminada);
        EXPECT_EQ(enDialogo<QLabel>(u"recuentoVersion"_s)->text(), recuento) << "con la misma elegida";
    }
    // What is restored is the version just viewed, so the selection really survived both round
    // trips.
    pulsar(u"restaurarVersion"_s);
    ASSERT_TRUE(r->terminada && r->valor);
    EXPECT_EQ(r->valor->aTexto(), muestra.aTexto());
}
