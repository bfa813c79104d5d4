// Exportar imágenes de un visor: la pantalla actual se captura antes de preguntar dónde guardarla; otra
// o varias abren el diálogo primero, recorren las pantallas con un aviso en curso y vuelven a la de
// antes; los nombres llevan la fecha y el número de los repetidos; cancelar o soltar el visor deja lo
// ya escrito; un fallo al escribir lo dice en rojo.

#include "ApoyoExportador.h"

#include "Esperar.h"

#include "Diagrama/Escena/PantallaDiagramaWidget.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QSignalSpy>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

using ImagenesExportador = ApoyoExportador::Prueba;

TEST_F(ImagenesExportador, LaActualSeCapturaAntesDelDialogoYSeGuardaConSuExtension)
{
    bool hecho = false;
    // Scale 2 on a 1600 × 900 screen is what later gives the 3200 × 1800 file. `hecho` turns true
    // when the export ends.
    ApoyoExportador::correr(&exportador, pagina,
                            OpcionesExportar(FormatoExportar::png, 2, {u"s1"_s}, std::nullopt, false),
                            &hecho);
    // Capturada y con su destello sin esperar al reloj (la codificación va en otros hilos); el diálogo,
    // 200 ms después.
    ASSERT_TRUE(esperarQue([&] { return exportador.destellos().valor() == 1; }));
    // The three checks fence the 200 ms delay: no dialog at the start, none after 150 ms, and one
    // within the next 200 ms.
    EXPECT_FALSE(dialogo(u"destinoExportar"_s));
    avanzar(150ms);
    EXPECT_FALSE(dialogo(u"destinoExportar"_s));
    QFileDialog* d = nullptr;
    // The condition assigns `d` as well as testing it, so the dialog found is the one examined
    // below.
    ASSERT_TRUE(hastaQue([&] { return (d = dialogo(u"destinoExportar"_s)) != nullptr; }, 200ms));
    EXPECT_EQ(d->nameFilters(), QStringList{u"Imagen PNG (*.png)"_s});
    EXPECT_FALSE(exportador.aviso()) << "sin aviso de progreso para la actual";
    // Has no extension on purpose: the exporter must add ".png", and the notice must give the
    // final path, not the typed one.
    const QString ruta = carpeta.filePath(u"Planta"_s);
    contestar(u"destinoExportar"_s, ruta);
    ASSERT_TRUE(hastaQue([&] { return hecho; }, 5s));
    const QString guardada = ruta + u".png"_s;
    ASSERT_TRUE(QFileInfo::exists(guardada));
    QImageReader lector(guardada);
    EXPECT_EQ(lector.size(), QSize(3200, 1800));
    ASSERT_TRUE(exportador.aviso());
    EXPECT_EQ(exportador.aviso()->estado(), EstadoGrabacion::guardada);
    EXPECT_EQ(exportador.aviso()->rutas(), QStringList{guardada});
    EXPECT_TRUE(exportador.aviso()->esImagen());
    EXPECT_FALSE(exportador.ocupado());
    // Exporting the screen on view does not navigate, so the history keeps its single entry.
    EXPECT_EQ(visor->historial(), QStringList{u"s1"_s});
    // El lienzo vuelve a su vista.
    EXPECT_FALSE(visor->lienzo()->capturando());
    // El aviso se cierra solo a los 6 s.
    avanzar(5900ms);
    // 5900 ms after the export the notice is still there and at 6100 ms it is gone, which brackets
    // the 6 s.
    EXPECT_TRUE(exportador.aviso());
    avanzar(200ms);
    EXPECT_FALSE(exportador.aviso());
}

TEST_F(ImagenesExportador, LaImagenEsLaPantallaPintadaDeNuevo)
{
    // Quieta: la misma pintura ahora y un poco después.
    Movimiento::instancia().forzar(true);
    // Lets the canvas paint with motion already stilled. Pipes still flowing would make the file
    // and the later repaint differ by their phase.
    avanzar(100ms);
    bool hecho = false;
    ApoyoExportador::correr(&exportador, pagina,
                            OpcionesExportar(FormatoExportar::png, 1, {u"s1"_s}, std::nullopt, false),
                            &hecho);
    const QString ruta = carpeta.filePath(u"igual.png"_s);
    contestar(u"destinoExportar"_s, ruta);
    ASSERT_TRUE(hastaQue([&] { return hecho; }, 5s));
    QImage leida(ruta);
    ASSERT_EQ(leida.size(), QSize(1600, 900));
    // Lo mismo que pinta entera la escena del lienzo a esa escala (quieta: la fase de sus tuberías no se
    // mueve desde entonces).
    PantallaDiagramaWidget* lienzo = visor->lienzo();
    // `capturar` goes between `empezarCaptura` and `acabarCaptura`, which put the canvas into
    // capture and return it to its view. `copy()` gives the image pixels of its own, so it does
    // not depend on the canvas after the capture ends.
    lienzo->empezarCaptura(1);
    const QImage fresca = lienzo->capturar(reloj.monotonoMs().count()).copy();
    lienzo->acabarCaptura();
    // Both images go to the same format without alpha, so the comparison looks at colour and not
    // at how each one was stored.
    const QImage a = leida.convertToFormat(QImage::Format_RGB32);
    const QImage b = fresca.convertToFormat(QImage::Format_RGB32);
    int distintos = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            distintos += a.pixel(x, y) != b.pixel(x, y);
    // No tolerance is allowed: PNG loses nothing, so a single different pixel among the 1,440,000
    // means the export painted something else.
    EXPECT_EQ(distintos, 0);
    // `Movimiento` is a shared instance, so the forced value is withdrawn to keep it out of the
    // tests that follow.
    Movimiento::instancia().forzar(std::nullopt);
}

TEST_F(ImagenesExportador, VariasEnUnaCarpetaConSusNombresYVuelveALaDeAntes)
{
    // Starts away from the first screen so that returning can be told apart from simply ending on
    // s1.
    visor->pulsarBoton(AccionBoton(TipoAccionBoton::irAPantalla, u"s2"_s), std::nullopt);
    avanzar(100ms);
    ASSERT_EQ(visor->historial(), (QStringList{u"s1"_s, u"s2"_s}));
    bool hecho = false;
    // The ids are given as s3, s1, s2 on purpose. The notice must still begin with "Sala", which
    // shows that the order of the request does not count.
    ApoyoExportador::correr(
        &exportador, pagina,
        OpcionesExportar(FormatoExportar::png, 0.5, {u"s3"_s, u"s1"_s, u"s2"_s}, std::nullopt, false),
        &hecho);
    QFileDialog* d = nullptr;
    ASSERT_TRUE(hastaQue([&] { return (d = dialogo(u"carpetaExportar"_s)) != nullptr; }, 1s));
    EXPECT_EQ(d->labelText(QFileDialog::Accept), u"Guardar aquí"_s);
    // The date is taken before the run starts, because the file names are compared with it at the
    // end.
    const QString f = fecha();
    contestar(u"carpetaExportar"_s, carpeta.path());
    // El aviso cuenta cada pantalla en el orden del diagrama; el visor no toma clics mientras tanto.
    ASSERT_TRUE(exportador.aviso());
    EXPECT_EQ(exportador.aviso()->estado(), EstadoGrabacion::exportando);
    EXPECT_TRUE(exportador.ocupado());
    EXPECT_EQ(exportador.aviso()->total(), 3);
    EXPECT_EQ(exportador.aviso()->indice(), 0);
    EXPECT_EQ(exportador.aviso()->nombrePantalla(), u"Sala"_s);
    EXPECT_TRUE(visor->lienzo()->capturando());
    QList<int> indices;
    // Connected once index 0 is already in place, so it collects the later steps. The list is
    // searched for 1 and 2 instead of compared whole, since the signal may also fire without a
    // change of index. A notice that is gone counts as -1.
    QObject::connect(exportador.aviso(), &Notificador::cambiado, &exportador,
                     [&] { indices.append(exportador.aviso() ? exportador.aviso()->indice() : -1); });
    ASSERT_TRUE(hastaQue([&] { return hecho; }));
    EXPECT_TRUE(indices.contains(1));
    EXPECT_TRUE(indices.contains(2));
    // "sala" differs from "Sala" just in its case and still gets "(2)", so the files do not
    // overwrite each other where the file system ignores case. "Sala 1" is a different name and
    // needs no number.
    const QStringList esperados{u"Sala "_s + f + u".png"_s, u"sala (2) "_s + f + u".png"_s,
                                u"Sala 1 "_s + f + u".png"_s};
    for (const QString& n : esperados) {
        EXPECT_TRUE(QFileInfo::exists(carpeta.filePath(n))) << n.toStdString();
        // Half of 1600 × 900. The reader takes the size from the file, which also shows that it is
        // a readable image.
        EXPECT_EQ(QImageReader(carpeta.filePath(n)).size(), QSize(800, 450)) << n.toStdString();
    }
    ASSERT_TRUE(exportador.aviso());
    EXPECT_EQ(exportador.aviso()->estado(), EstadoGrabacion::guardada);
    EXPECT_EQ(exportador.aviso()->rutas().size(), 3);
    EXPECT_EQ(exportador.aviso()->carpetaDestino(), carpeta.path());
    EXPECT_EQ(exportador.destellos().valor(), 3);
    // De vuelta donde estaba, con su historial, y el lienzo a su vista.
    EXPECT_EQ(visor->historial(), (QStringList{u"s1"_s, u"s2"_s}));
    EXPECT_FALSE(visor->lienzo()->capturando());
}

TEST_F(ImagenesExportador, OtraPantallaSolaPideElFicheroYLuegoLaAbre)
{
    bool hecho = false;
    ApoyoExportador::correr(&exportador, pagina,
                            OpcionesExportar(FormatoExportar::png, 1, {u"s3"_s}, std::nullopt, false),
                            &hecho);
    // s3 is not on view, so there is nothing to capture yet. The destination is asked for first,
    // unlike with the current screen.
    EXPECT_EQ(exportador.destellos().valor(), 0);
    // The extension is recognised whatever its case; otherwise the file would end up as
    // "Otra.PNG.png".
    const QString ruta = carpeta.filePath(u"Otra.PNG"_s);
    contestar(u"destinoExportar"_s, ruta);
    ASSERT_TRUE(exportador.aviso());
    EXPECT_EQ(exportador.aviso()->estado(), EstadoGrabacion::exportando);
    // Seeing s3 on view halfway proves that the viewer really went there. Without this step, the
    // history check at the end would also pass if it had never moved.
    ASSERT_TRUE(hastaQue([&] { return visor->pantallaActualId() == u"s3"_s; }, 2s));
    ASSERT_TRUE(hastaQue([&] { return hecho; }));
    EXPECT_TRUE(QFileInfo::exists(ruta)) << "«.PNG» se queda";
    EXPECT_EQ(exportador.aviso()->rutas(), QStringList{ruta});
    EXPECT_EQ(visor->historial(), QStringList{u"s1"_s});
}

TEST_F(ImagenesExportador, CancelarMientrasSeAbreLaSegundaDejaLaPrimera)
{
    bool hecho = false;
    ApoyoExportador::correr(
        &exportador, pagina,
        OpcionesExportar(FormatoExportar::png, 0.5, {u"s1"_s, u"s2"_s, u"s3"_s}, std::nullopt, false),
        &hecho);
    contestar(u"carpetaExportar"_s, carpeta.path());
    // The index counts from 0, so 1 means that the first image is done and the second is under
    // way, the moment to cancel.
    ASSERT_TRUE(hastaQue([&] { return exportador.aviso() && exportador.aviso()->indice() == 1; }));
    exportador.aviso()->_cancelar();
    ASSERT_TRUE(hastaQue([&] { return hecho; }));
    // Exactly one file: the finished one is kept and the interrupted one leaves nothing half
    // written.
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files).size(), 1);
    ASSERT_TRUE(exportador.aviso());
    // Cancelling with something already written ends as saved, not as an error, and the notice
    // lists what there is.
    EXPECT_EQ(exportador.aviso()->estado(), EstadoGrabacion::guardada);
    EXPECT_EQ(exportador.aviso()->rutas().size(), 1);
    EXPECT_EQ(visor->historial(), QStringList{u"s1"_s});
}

TEST_F(ImagenesExportador, SinVisorSeParaYLoEscritoSeQueda)
{
    bool hecho = false;
    ApoyoExportador::correr(
        &exportador, pagina,
        OpcionesExportar(FormatoExportar::png, 0.5, {u"s1"_s, u"s2"_s, u"s3"_s}, std::nullopt, false),
        &hecho);
    contestar(u"carpetaExportar"_s, carpeta.path());
    ASSERT_TRUE(hastaQue([&] { return exportador.aviso() && exportador.aviso()->indice() == 1; }));
    // The viewer goes while the export is suspended between two screens. The fixture's pointer is
    // cleared straight away so that nothing uses it afterwards.
    delete visor;
    visor = nullptr;
    EXPECT_FALSE(exportador.disponible());
    // The coroutine has to finish even without a viewer; if it kept waiting for the second screen,
    // `hecho` would stay false.
    ASSERT_TRUE(hastaQue([&] { return hecho; }));
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files).size(), 1);
    ASSERT_TRUE(exportador.aviso());
    EXPECT_EQ(exportador.aviso()->rutas().size(), 1);
}

TEST_F(ImagenesExportador, FalloAlEscribirEnRojoYElAvisoSeVaAlSegundoYMedio)
{
    bool hecho = false;
    ApoyoExportador::correr(
        &exportador, pagina,
        OpcionesExportar(FormatoExportar::png, 0.5, {u"s1"_s, u"s2"_s}, std::nullopt, false), &hecho);
    // The folder still exists when it is accepted and is removed afterwards, so the failure comes
    // from writing and not from choosing the destination.
    contestar(u"carpetaExportar"_s, carpeta.path());
    // La carpeta desaparece antes de escribir.
    ASSERT_TRUE(QDir(carpeta.path()).removeRecursively());
    ASSERT_TRUE(hastaQue([&] { return hecho; }));
    // One message for two requested screens: the failure ends the run instead of being repeated
    // for each image.
    ASSERT_EQ(mensajes().size(), 1);
    EXPECT_TRUE(mensajes().first().startsWith(u"No se pudo guardar la imagen: "_s))
        << mensajes().first().toStdString();
    ASSERT_TRUE(exportador.aviso());
    EXPECT_EQ(exportador.aviso()->estado(), EstadoGrabacion::error);
    EXPECT_EQ(visor->historial(), QStringList{u"s1"_s});
    // Present at 1300 ms and gone at 1500 ms. An error notice leaves much sooner than the 6 s of a
    // saved one.
    avanzar(1300ms);
    EXPECT_TRUE(exportador.aviso());
    avanzar(200ms);
    EXPECT_FALSE(exportador.aviso());
}

TEST_F(ImagenesExportador, CancelarElDialogoNoHaceNadaYUnaTandaALaVez)
{
    bool hecho = false;
    // s2 is not on view, so this export stays waiting at its file dialog, which keeps the exporter
    // busy for the second call.
    ApoyoExportador::correr(&exportador, pagina,
                            OpcionesExportar(FormatoExportar::png, 1, {u"s2"_s}, std::nullopt, false),
                            &hecho);
    // Mientras se elige el destino no empieza otra.
    bool otra = false;
    ApoyoExportador::correr(&exportador, pagina,
                            OpcionesExportar(FormatoExportar::png, 1, {u"s1"_s}, std::nullopt, false), &otra);
    // The second call returns without the clock moving. It asked for the current screen, which
    // would have been captured at once, so the zero flashes below confirm that it did nothing.
    EXPECT_TRUE(otra);
    EXPECT_EQ(exportador.destellos().valor(), 0);
    contestar(u"destinoExportar"_s, std::nullopt);
    ASSERT_TRUE(hastaQue([&] { return hecho; }, 2s));
    EXPECT_FALSE(exportador.aviso());
    // Cancelling is not a failure: no message, no notice and no file.
    EXPECT_TRUE(mensajes().isEmpty());
    EXPECT_TRUE(QDir(carpeta.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(ImagenesExportador, SvgDeLaActualConSusFuentesFuera)
{
    bool hecho = false;
    ApoyoExportador::correr(&exportador, pagina,
                            OpcionesExportar(FormatoExportar::svg, 3, {u"s1"_s}, std::nullopt, false),
                            &hecho);
    QFileDialog* d = nullptr;
    ASSERT_TRUE(hastaQue([&] { return (d = dialogo(u"destinoExportar"_s)) != nullptr; }, 1s));
    EXPECT_EQ(d->nameFilters(), QStringList{u"Imagen vectorial SVG (*.svg)"_s});
    const QString ruta = carpeta.filePath(u"Sala.svg"_s);
    contestar(u"destinoExportar"_s, ruta);
    ASSERT_TRUE(hastaQue([&] { return hecho; }, 5s));
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray svg = f.readAll();
    EXPECT_TRUE(svg.contains("<svg"));
    // The scale of 3 does not reach the viewBox, which keeps the screen's own 1600 × 900
    // coordinates.
    EXPECT_TRUE(svg.contains("viewBox=\"0 0 1600 900\""));
    ASSERT_TRUE(exportador.aviso());
    EXPECT_TRUE(exportador.aviso()->esSvg());
}
