// El diálogo de exportar con el ratón: título, rejilla de pantallas con su marca y «Ahora», fichas de
// resolución de cada formato con las que no caben deshabilitadas, duraciones, notas, el botón principal
// y su estado, cancelar y aceptar (lo aceptado rellena el siguiente), y el aviso de fuentes del SVG.

#include "ApoyoExportador.h"

#include "Esperar.h"

#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/MarcoDialogoEditor.h"
#include "Vivo/Exportar/DialogoExportar.h"
#include "Vivo/Exportar/PiezasDialogoExportar.h"

#include <QPushButton>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace DialogoExportarTestInterno {

// Wraps one export so a test can follow it without awaiting it. The QCoro task starts at once and
// runs until its first suspension, so the caller may drop the returned task. `hecho` turns true
// once `exportar` has finished, whether it was accepted or cancelled, and it must outlive the
// coroutine.
QCoro::Task<> exportar(ExportadorDiagrama* exportador, QWidget* contexto, bool* hecho)
{
    co_await exportador->exportar(contexto);
    *hecho = true;
}

class DialogoExportarTest : public ApoyoExportador::Prueba
{
protected:
    void SetUp() override
    {
        // The last accepted options live outside the fixture and prefill the next dialog. Without
        // this reset, an SVG accepted in one test would change the format and scale another test
        // starts with.
        ultimasOpcionesExportar().reset();
        ApoyoExportador::Prueba::SetUp();
    }

    // Abre el diálogo y espera a que entre; el de antes (que puede seguir saliendo) no cuenta.
    DialogoExportar* abrir()
    {
        // `hecho` is not cleared here. A test that opens a second dialog has to set it to false
        // first, or its later wait would succeed immediately.
        exportar(&exportador, pagina, &hecho);
        DialogoExportar* d = nullptr;
        EXPECT_TRUE(hastaQue(
            [&] {
                // The captures are by reference, so the dialog found here ends up in the outer
                // `d`. Skipping `anterior` matters because a closing dialog can still be a visible
                // child of `navegador`.
                for (DialogoExportar* c : navegador->findChildren<DialogoExportar*>())
                    if (c != anterior && c->isVisible())
                        d = c;
                return d != nullptr;
            },
            2s));
        // Goes past the entrance and past the 220 ms of the first thumbnail, which the first test
        // expects to be ready as soon as this returns.
        avanzar(300ms);
        // Being a QPointer, it becomes null if that dialog is destroyed, so a new dialog reusing
        // the same address is not mistaken for it. If none appeared, null is stored and returned,
        // and callers must check it.
        anterior = d;
        return d;
    }
    // Packs each chip into one string so a single comparison covers order, choice and
    // availability: "*" means chosen and "-" disabled. A chosen 1600 × 900 gives "1600 × 900*",
    // and a disabled joint video gives "Todas en un vídeo-".
    QStringList textosFichas(DialogoExportar* d) const
    {
        QStringList t;
        for (FichaExportar* f : d->fichas())
            t.append(f->text() + (f->elegida() ? u"*"_s : QString()) + (f->isEnabled() ? QString() : u"-"_s));
        return t;
    }
    // Takes the bare label, without the marks of `textosFichas`. It returns right after the click,
    // so the loop does not go on over chips the click may have changed. A missing label marks the
    // test as failed but does not stop it.
    void clicFicha(DialogoExportar* d, const QString& texto)
    {
        for (FichaExportar* f : d->fichas())
            if (f->text() == texto) {
                UtilWidgets::clic(f);
                avanzar(50ms);
                return;
            }
        ADD_FAILURE() << "no hay ficha " << texto.toStdString();
    }
    // A click toggles the screen: it adds one that was out and removes one that was in. Callers
    // must therefore know the current selection.
    void clicPantalla(DialogoExportar* d, const QString& id)
    {
        for (TarjetaPantallaExportar* t : d->rejilla()->tarjetas())
            if (t->id() == id) {
                UtilWidgets::clic(t);
                avanzar(50ms);
                return;
            }
        ADD_FAILURE() << "no hay pantalla " << id.toStdString();
    }
    // Waits longer than the other clicks because changing format replaces the chips, and the tests
    // read them straight afterwards.
    void clicFormato(DialogoExportar* d, FormatoExportar f)
    {
        UtilWidgets::clic(d->tarjetaFormato(f));
        avanzar(300ms);
    }
    QString titulo(DialogoExportar* d) const { return d->marco()->etiquetaTitulo()->text(); }

    bool hecho = false;
    QPointer<DialogoExportar> anterior;
};

} // namespace DialogoExportarTestInterno

using DialogoExportarTestInterno::DialogoExportarTest;

// One dialog goes through the whole test, so each block starts from the selection and format the
// previous one left. Moving a block changes what the next ones should expect.
TEST_F(DialogoExportarTest, PantallasFormatosYFichasConElRaton)
{
    DialogoExportar* d = abrir();
    ASSERT_TRUE(d);
    EXPECT_EQ(titulo(d), u"Exportar pantalla"_s);
    ASSERT_TRUE(d->marco()->etiquetaSubtitulo());
    EXPECT_EQ(d->marco()->etiquetaSubtitulo()->text(), u"Tal como se ven, sin el zoom"_s);
    ASSERT_TRUE(d->rejilla());
    ASSERT_EQ(d->rejilla()->tarjetas().size(), 3);
    // The dialog starts with the screen on view chosen and the others out, hence the singular
    // title.
    EXPECT_TRUE(d->rejilla()->tarjetas()[0]->elegida());
    EXPECT_FALSE(d->rejilla()->tarjetas()[1]->elegida());
    // 1600 × 900 es 16:9, pero no 1920 × 1080: lleva su proporción.
    EXPECT_EQ(d->rejilla()->tarjetas()[1]->textoProporcion(), u"16:9"_s);
    EXPECT_EQ(d->botonTodas()->text(), u"Todas"_s);
    // The sizes are the 1600 × 900 screen at 0.5, 1 and 2: 800 × 450, 1600 × 900 and 3200 × 1800,
    // with the real size chosen at first.
    EXPECT_EQ(textosFichas(d), (QStringList{u"800 × 450"_s, u"1600 × 900*"_s, u"3200 × 1800"_s}));
    EXPECT_EQ(d->principal()->text(), u"Guardar imagen"_s);
    EXPECT_TRUE(d->principal()->isEnabled());
    // Las miniaturas llegan escalonadas: la primera a los 220 ms, la tercera 90 ms después.
    EXPECT_TRUE(d->rejilla()->tarjetas()[0]->miniatura()->lista());

    clicPantalla(d, u"s3"_s);
    EXPECT_EQ(titulo(d), u"Exportar 2 pantallas"_s);
    EXPECT_EQ(d->principal()->text(), u"Guardar 2 imágenes"_s);
    EXPECT_EQ(d->tarjetaFormato(FormatoExportar::png)->titulo(), u"Imágenes"_s);
    // Two of three are chosen here, so the button completes the selection. With the three in, its
    // text and its action switch to going back to the current screen.
    UtilWidgets::clic(d->botonTodas());
    avanzar(50ms);
    EXPECT_EQ(titulo(d), u"Exportar 3 pantallas"_s);
    EXPECT_EQ(d->botonTodas()->text(), u"Solo la actual"_s);
    // Quitarlas todas: el principal no se puede pulsar.
    for (const QString& id : {u"s1"_s, u"s2"_s, u"s3"_s})
        clicPantalla(d, id);
    // With nothing chosen the title is the same as with one screen, so the disabled main button is
    // what tells the two cases apart.
    EXPECT_EQ(titulo(d), u"Exportar pantalla"_s);
    EXPECT_FALSE(d->principal()->isEnabled());
    // Starting from an empty selection this chooses the three again, which the video block below
    // needs to be offered the choice between joint and separate videos.
    UtilWidgets::clic(d->botonTodas());
    avanzar(50ms);

    clicFormato(d, FormatoExportar::mp4);
    EXPECT_EQ(d->principal()->text(), u"Empezar a grabar"_s);
    EXPECT_EQ(d->principal()->objectName(), u"grabarExportar"_s);
    // Three groups in a row, with one chip chosen in each: size, grouping and duration. At two
    // thirds, 1600 × 900 gives 1066.67 × 600, shown with the even width 1066.
    EXPECT_EQ(textosFichas(d),
              (QStringList{u"800 × 450"_s, u"1066 × 600"_s, u"1600 × 900*"_s, u"Todas en un vídeo*"_s,
                           u"Un vídeo por pantalla"_s, u"5 s"_s, u"10 s*"_s, u"30 s"_s, u"1 min"_s}));
    EXPECT_TRUE(d->notas().contains(
        u"Se pasa de una pantalla a otra con su transición, en el orden del diagrama."_s));
    clicFicha(d, u"Un vídeo por pantalla"_s);
    EXPECT_TRUE(d->notas().contains(u"Se graba cada pantalla por separado, una detrás de otra."_s));
    // The button now means "Solo la actual", so one screen is left. The grouping chips go away, as
    // there is nothing to join.
    UtilWidgets::clic(d->botonTodas());
    avanzar(50ms);
    // Una sola: se ofrece «Hasta que pare», sin elegirlo.
    EXPECT_EQ(textosFichas(d), (QStringList{u"800 × 450"_s, u"1066 × 600"_s, u"1600 × 900*"_s, u"5 s"_s,
                                            u"10 s*"_s, u"30 s"_s, u"1 min"_s, u"Hasta que pare"_s}));
    EXPECT_EQ(d->eleccion().etiquetaDuracion(), u"DURACIÓN"_s);

    clicFormato(d, FormatoExportar::svg);
    // SVG has no pixel size to choose, so its chips are factors, with 3× as the initial one, and
    // the durations disappear.
    EXPECT_EQ(textosFichas(d), (QStringList{u"2×"_s, u"3×*"_s, u"4×"_s}));
    EXPECT_EQ(d->principal()->text(), u"Guardar SVG"_s);
    EXPECT_EQ(d->principal()->objectName(), u"guardarExportar"_s);
    // Saves a picture for looking at by hand when the variable is set; no check depends on it.
    if (qEnvironmentVariableIsSet("VELMORA_CAPTURAS_EXPORTAR"))
        UtilWidgets::guardarCaptura(navegador.get(), u"/tmp/dialogo_exportar.png"_s);

    // Cancelar: nada, y no se recuerda nada.
    UtilWidgets::clic(d->findChild<QWidget*>(u"cancelarExportar"_s));
    ASSERT_TRUE(hastaQue([&] { return hecho; }, 2s));
    EXPECT_FALSE(ultimasOpcionesExportar());
    EXPECT_FALSE(exportador.aviso());
}

TEST_F(DialogoExportarTest, LoAceptadoRellenaElSiguiente)
{
    DialogoExportar* d = abrir();
    ASSERT_TRUE(d);
    clicFormato(d, FormatoExportar::svg);
    clicFicha(d, u"4×"_s);
    UtilWidgets::clic(d->principal());
    // The options are stored by the click itself, before a destination is chosen. That is why
    // cancelling the file dialog below does not lose them.
    ASSERT_TRUE(ultimasOpcionesExportar());
    EXPECT_EQ(ultimasOpcionesExportar()->formato(), FormatoExportar::svg);
    EXPECT_DOUBLE_EQ(ultimasOpcionesExportar()->escala(), 4);
    // Tras aceptar, el diálogo de destino del SVG: se cancela y no pasa nada más.
    contestar(u"destinoExportar"_s, std::nullopt);
    ASSERT_TRUE(hastaQue([&] { return hecho; }, 2s));
    // Needed so the last wait of the test follows the second export and not the one that has just
    // ended.
    hecho = false;
    d = abrir();
    ASSERT_TRUE(d);
    EXPECT_EQ(d->eleccion().formato(), FormatoExportar::svg);
    EXPECT_EQ(textosFichas(d), (QStringList{u"2×"_s, u"3×"_s, u"4×*"_s}));
    clicFormato(d, FormatoExportar::png);
    // The 4 accepted for SVG is not carried over to PNG, which shows its own initial choice of
    // 1600 × 900.
    EXPECT_EQ(textosFichas(d), (QStringList{u"800 × 450"_s, u"1600 × 900*"_s, u"3200 × 1800"_s}));
    UtilWidgets::clic(d->findChild<QWidget*>(u"cancelarExportar"_s));
    ASSERT_TRUE(hastaQue([&] { return hecho; }, 2s));
}

class DialogoSinTamanoComun : public DialogoExportarTest
{
protected:
    // This goes in the constructor because GoogleTest runs it before `SetUp`, so the extra screen
    // is already there when the base prepares the test. The text starts with a comma because it
    // continues a JSON list.
    DialogoSinTamanoComun()
    {
        masPantallas =
            R"(,{"id":"v","nombre":"Torre","tamano":{"ancho":1080,"alto":1920},"fondo":{"color":4294967295},)"
            R"("elementos":[{"id":"tv","tipo":"texto","marco":{"x":10,"y":10,"ancho":500,"alto":80},)"
            R"("texto":"Torre","estiloTexto":{"tamano":40,"fuente":"Futura Bold Condensed BT"}}]})";
    }
};

TEST_F(DialogoSinTamanoComun, VideoEnSeparadoYFuentesDelSvg)
{
    DialogoExportar* d = abrir();
    ASSERT_TRUE(d);
    ASSERT_EQ(d->rejilla()->tarjetas().size(), 4);
    // 1080 × 1920 reduces to 9:16, against the 16:9 of the current screen. That mismatch drives
    // the rest of this test.
    EXPECT_EQ(d->rejilla()->tarjetas()[3]->textoProporcion(), u"9:16"_s);
    clicPantalla(d, u"v"_s);
    clicFormato(d, FormatoExportar::mp4);
    // With s1 and v chosen no single pixel size fits both, so the sizes become factors of each
    // screen. The joint video is disabled and the separate one comes chosen without a click.
    EXPECT_EQ(textosFichas(d),
              (QStringList{u"½"_s, u"⅔"_s, u"1×*"_s, u"Todas en un vídeo-"_s, u"Un vídeo por pantalla*"_s,
                           u"5 s"_s, u"10 s*"_s, u"30 s"_s, u"1 min"_s}));
    EXPECT_TRUE(d->notas().contains(u"Cada pantalla, a partir de su propio tamaño."_s));
    EXPECT_TRUE(d->notas().contains(u"No tienen todas la misma proporción: van en vídeos separados."_s));
    clicFormato(d, FormatoExportar::svg);
    avanzar(300ms);
    ASSERT_TRUE(d->avisoFuentes());
    EXPECT_TRUE(d->avisoFuentes()->isVisibleTo(d));
    EXPECT_TRUE(d->avisoFuentes()->texto().startsWith(u"«Futura Bold Condensed BT» no va dentro del SVG"_s))
        << d->avisoFuentes()->texto().toStdString();
    UtilWidgets::clic(d->principal());
    ASSERT_TRUE(ultimasOpcionesExportar());
    // Nobody clicked a grouping chip: the false comes from the differing proportions and reaches
    // the accepted options.
    EXPECT_FALSE(ultimasOpcionesExportar()->juntas());
    EXPECT_EQ(ultimasOpcionesExportar()->elegidas(), (QStringList{u"s1"_s, u"v"_s}));
    // Two screens mean several files, so a folder is asked for here, whereas the single SVG of the
    // previous test asked for a file.
    contestar(u"carpetaExportar"_s, std::nullopt);
    ASSERT_TRUE(hastaQue([&] { return hecho; }, 2s));
}
