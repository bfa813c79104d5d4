// Las subidas de la página del editor contra el almacenamiento del servidor local: archivos soltados en el
// lienzo (los rechazados, el que falla y las posiciones que cuentan con él), todo en un paso; una segunda
// subida mientras corre la primera no hace nada; la marca de subida se quita también tras un fallo del
// almacenamiento; la herramienta de imagen pone el medio en el centro, y la del carrusel sus imágenes en el
// orden elegido (o ninguno sin imágenes subidas).

#include "ApoyoPagina.h"

#include "Diagrama/Documento/ElementoCarrusel.h"
#include "Diagrama/Documento/ElementoImagen.h"
#include "Editor/Medios/ImagenesDiagrama.h"

#include <QBuffer>
#include <QDropEvent>
#include <QFile>
#include <QImage>
#include <QMimeData>
#include <QUrl>

using namespace Qt::StringLiterals;
using namespace ApoyoPagina;

namespace SubidasPaginaTest {

// Tests run the editor page's upload coroutines with real files and check the outcome in up to
// three places: the elements on the current screen, the messages shown, and the rows counted in
// the storage database. A test writes its files to a temporary folder, then either hands the paths
// to _soltarArchivos or installs a replacement file picker for the other entry points. It launches
// the coroutine, may look at the uploading flag before any event has been processed, and waits
// with esperarA before checking results. The replacement picker outlives the call that installs
// it, so the fixture clears it after each test.
QString fotoEn(const QString& ruta, int ancho, int alto)
{
    QImage imagen(ancho, alto, QImage::Format_RGB32);
    imagen.fill(Qt::darkCyan);
    imagen.save(ruta);
    return ruta;
}

// Writes the opening bytes and, when bytes is zero or more, sets the file to exactly that length.
// Growing the file this way pads it with zeros, so a test can get a file one byte over a limit
// without building that content in memory. With the default of -1 the file holds just inicio. The
// file is closed when f goes out of scope, before the caller uses the path.
QString ficheroEn(const QString& ruta, const QByteArray& inicio, qint64 bytes = -1)
{
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(inicio);
    if (bytes >= 0)
        f.resize(bytes);
    return ruta;
}

} // namespace SubidasPaginaTest

using namespace SubidasPaginaTest;

// Fixture that gives each test its own temporary folder and an editor page already open on a
// published document. The helpers read the state afresh on each call, so they can be used before
// and after an upload or an undo.
class SubidasPagina : public PaginaEditorPrueba
{
protected:
    // The base fixture has to be ready first, and the document is published before the editor
    // opens. If no page comes back, the fatal assertion keeps the test body from running with a
    // null _p.
    void SetUp() override
    {
        PaginaEditorPrueba::SetUp();
        publicar(documentoTres());
        _p = abrirEditor();
        ASSERT_TRUE(_p);
    }
    // The pickers installed by the tests capture this, and some capture local variables of the
    // test by reference. Clearing the picker here keeps a later call from reaching objects that no
    // longer exist.
    void TearDown() override
    {
        fijarElectorArchivosMedios({});
        PaginaEditorPrueba::TearDown();
    }
    QString ruta(const QString& nombre) const { return _carpeta.filePath(nombre); }
    // Keeps the order of the screen's element list, which the position checks rely on. The
    // returned pointers share ownership, so an image stays readable here even after an undo takes
    // it off the screen.
    QList<std::shared_ptr<const ElementoImagen>> imagenes() const
    {
        QList<std::shared_ptr<const ElementoImagen>> r;
        for (const PunteroElemento& e : _p->controlador()->pantalla().elementos())
            if (auto i = std::dynamic_pointer_cast<const ElementoImagen>(e))
                r << i;
        return r;
    }
    // Counts the stored objects under this diagram's own folder, leaving out those of other
    // diagrams. The count comes back as text, hence the comparisons with "0" or "2".
    std::string objetos() const
    {
        return RepositorioPrueba::sql(
            "SELECT count(*) FROM storage.objects WHERE bucket_id = 'ge-enlaces' AND "
            "name LIKE 'diagramas/" +
            e() + "/%'");
    }
    QTemporaryDir _carpeta;
    // Set again by SetUp for each test; this class does not delete it.
    DiagramaEditorScreen* _p = nullptr;
};

TEST_F(SubidasPagina, LosArchivosSoltadosSeAnadenEnUnPasoContandoElQueFallaYLosRechazados)
{
    // The order matters: the video is accepted by type but is one byte over 50 MB, so it uses up
    // position 0, while the PDF is rejected and takes none. The MP4 header needs its explicit
    // length of 12 because it starts with null bytes, and its literal is split so that the f of
    // ftyp is not read as part of the \x18 escape.
    const QStringList rutas{
        ficheroEn(ruta(u"grande.mp4"_s),
                  QByteArray("\0\0\0\x18"
                             "ftypmp42",
                             12),
                  50 * 1024 * 1024 + 1),
        fotoEn(ruta(u"foto.png"_s), 800, 600),
        ficheroEn(ruta(u"informe.pdf"_s), "%PDF-1.4"),
        ficheroEn(ruta(u"plano.svg"_s),
                  R"x(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 400 300"/>)x"),
    };
    const int antes = int(_p->controlador()->pantalla().elementos().size());
    auto hecha = lanzarTarea(_p->_soltarArchivos(rutas, QPointF(500, 400)));
    // Nothing has processed events yet, so this holds only if the coroutine raises the flag before
    // it first suspends.
    EXPECT_TRUE(_p->subiendo());
    EXPECT_TRUE(_p->lineaSubida()->subiendo()) << "la línea de subida se ve mientras tanto";
    ASSERT_TRUE(esperarA([&] { return *hecha; }));
    EXPECT_FALSE(_p->subiendo());
    const auto nuevas = imagenes();
    ASSERT_EQ(nuevas.size(), 2);
    EXPECT_EQ(_p->controlador()->pantalla().elementos().size(), antes + 2);
    // La foto es la segunda aceptada (40, 40 más allá) y el SVG la tercera (80, 80), aunque la primera falló.
    EXPECT_EQ(nuevas[0]->marco().rect(), QRectF(220, 200, 640, 480));
    // The offset applies to the centre, not the corner: 380 + 200 and 330 + 150 give (580, 480),
    // the drop point plus 80 on each axis. The photo above is also scaled by 0.8, from 800 × 600
    // to 640 × 480, and its centre is (540, 440).
    EXPECT_EQ(nuevas[1]->marco().rect(), QRectF(380, 330, 400, 300));
    // The photo was a .png on disk, so the stored extension does not simply follow the file name;
    // the SVG keeps its own.
    EXPECT_TRUE(nuevas[0]->url().endsWith(u".jpg"_s));
    EXPECT_TRUE(nuevas[1]->url().endsWith(u".svg"_s));
    EXPECT_EQ(nuevas[0]->ajuste(), AjusteImagen::contener);
    EXPECT_TRUE(nuevas[0]->reglas().isEmpty());
    EXPECT_TRUE(_p->controlador()->estaSeleccionado(nuevas[0]->id()));
    EXPECT_TRUE(_p->controlador()->estaSeleccionado(nuevas[1]->id()));
    EXPECT_NE(nuevas[0]->id(), nuevas[1]->id());
    EXPECT_EQ(objetos(), "2");
    EXPECT_TRUE(mensajes().contains(
        u"No se pudo subir un archivo (pasa de 50 MB); uno no es una imagen ni un vídeo"_s))
        << mensajes().join(u" | "_s).toStdString();
    _p->controlador()->deshacer();
    EXPECT_TRUE(imagenes().isEmpty()) << "las dos entraron en un solo paso";
}

// When no file is accepted, one general message replaces the per-file counts, and a name without
// an extension is rejected just like a PDF.
TEST_F(SubidasPagina, SoltarSoloLoQueNoEsMedioAvisaYNoSubeNada)
{
    auto hecha = lanzarTarea(_p->_soltarArchivos(
        {ficheroEn(ruta(u"a.pdf"_s), "%PDF"), ficheroEn(ruta(u"b"_s), "x")}, QPointF(10, 10)));
    ASSERT_TRUE(esperarA([&] { return *hecha; }));
    EXPECT_FALSE(_p->subiendo());
    EXPECT_TRUE(mensajes().contains(u"Solo se pueden soltar imágenes, GIF, SVG o vídeos"_s));
    EXPECT_EQ(objetos(), "0");
    EXPECT_TRUE(imagenes().isEmpty());
}

TEST_F(SubidasPagina, SoltarEnElLienzoSubeEnElPuntoDeLaPantalla)
{
    LienzoEditor* lienzo = _p->lienzo();
    ASSERT_TRUE(lienzo);
    const QPoint local = lienzo->viewport()->rect().center();
    // The expected point is worked out through the canvas's own conversion from global
    // coordinates, since it depends on how the view is laid out.
    const auto punto = lienzo->aLienzo(lienzo->viewport()->mapToGlobal(QPointF(local)));
    ASSERT_TRUE(punto.has_value());
    QMimeData datos;
    datos.setUrls({QUrl::fromLocalFile(fotoEn(ruta(u"foto.png"_s), 200, 100))});
    // Qt delivers a drop to the widget that accepted the preceding drag enter, so the enter event
    // must be sent first.
    QDragEnterEvent entra(local, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(lienzo->viewport(), &entra);
    QDropEvent suelta(QPointF(local), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(lienzo->viewport(), &suelta);
    // Waiting for the flag as well as the image keeps the test from ending with the upload still
    // running.
    ASSERT_TRUE(esperarA([&] { return imagenes().size() == 1 && !_p->subiendo(); }));
    const Marco esperado = marcoImagen(QSizeF(200, 100), *punto, _p->controlador()->pantalla().tamano());
    EXPECT_EQ(imagenes().first()->marco().rect(), esperado.rect());
}

TEST_F(SubidasPagina, UnaSegundaSubidaMientrasCorreLaPrimeraNoHaceNada)
{
    int pedidas = 0;
    fijarElectorArchivosMedios([&](QWidget*, bool) {
        ++pedidas;
        return QStringList{fotoEn(ruta(u"otra.png"_s), 30, 30)};
    });
    auto primera =
        lanzarTarea(_p->_soltarArchivos({fotoEn(ruta(u"foto.png"_s), 300, 200)}, QPointF(400, 300)));
    ASSERT_TRUE(_p->subiendo());
    auto una = ApoyoPantallas::lanzar(_p->_subirImagen());
    auto varias = ApoyoPantallas::lanzar(_p->_subirImagenes());
    auto soltada = lanzarTarea(_p->_soltarArchivos({fotoEn(ruta(u"tercera.png"_s), 30, 30)}, QPointF(0, 0)));
    // There is no wait before these checks: a refused call must finish at once, with an empty
    // result, without suspending.
    EXPECT_TRUE(una->terminada && !una->valor.has_value());
    EXPECT_TRUE(varias->terminada && !varias->valor.has_value());
    EXPECT_TRUE(*soltada);
    EXPECT_EQ(pedidas, 0) << "ni siquiera se abre el selector";
    ASSERT_TRUE(esperarA([&] { return *primera; }));
    EXPECT_EQ(imagenes().size(), 1);
    EXPECT_EQ(objetos(), "1");
    // Acabada la primera, ya se puede.
    auto luego = ApoyoPantallas::lanzar(_p->_subirImagen());
    ASSERT_TRUE(esperarA([&] { return luego->terminada; }));
    EXPECT_EQ(pedidas, 1);
    ASSERT_TRUE(luego->valor.has_value());
    // _subirImagen hands back the uploaded image with its size in pixels.
    EXPECT_EQ(luego->valor->tamano, QSizeF(30, 30));
    EXPECT_EQ(objetos(), "2");
}

TEST_F(SubidasPagina, LaMarcaSeQuitaTrasUnFalloDelAlmacenamiento)
{
    // The role is lowered once the editor is already open, so the page works normally up to the
    // moment the storage turns the upload down.
    BaseDatosPrueba::instancia().ejecutar("UPDATE public.usuarios SET rol = 'usuario' WHERE id = '" +
                                          _usuario + "'");
    fijarElectorArchivosMedios(
        [this](QWidget*, bool) { return QStringList{fotoEn(ruta(u"f.png"_s), 50, 50)}; });
    auto una = ApoyoPantallas::lanzar(_p->_subirImagen());
    EXPECT_TRUE(_p->subiendo());
    ASSERT_TRUE(esperarA([&] { return una->terminada; }));
    EXPECT_FALSE(una->valor.has_value());
    EXPECT_FALSE(_p->subiendo());
    EXPECT_FALSE(_p->lineaSubida()->subiendo());
    EXPECT_TRUE(mensajes().contains(u"No se pudo subir el archivo"_s))
        << mensajes().join(u" | "_s).toStdString();

    // The drop takes a different path from the picker and has its own wording, so the flag and the
    // message are checked again for it.
    auto soltada = lanzarTarea(_p->_soltarArchivos({fotoEn(ruta(u"g.png"_s), 50, 50)}, QPointF(0, 0)));
    ASSERT_TRUE(esperarA([&] { return *soltada; }));
    EXPECT_FALSE(_p->subiendo());
    EXPECT_TRUE(mensajes().contains(u"No se pudo subir un archivo"_s))
        << "sin motivo: no es de tamaño ni de tipo";
    EXPECT_TRUE(imagenes().isEmpty());
    EXPECT_EQ(objetos(), "0");
}

TEST_F(SubidasPagina, UnArchivoDemasiadoGrandeAvisaConSuLimite)
{
    // The limit for this image is 20 MB, not the 50 MB applied to the dropped video, and the file
    // exceeds it by a single byte.
    fijarElectorArchivosMedios([this](QWidget*, bool) {
        return QStringList{ficheroEn(ruta(u"enorme.png"_s), "\x89PNG", 20 * 1024 * 1024 + 1)};
    });
    auto una = ApoyoPantallas::lanzar(_p->_subirImagen());
    ASSERT_TRUE(esperarA([&] { return una->terminada; }));
    EXPECT_FALSE(una->valor.has_value());
    EXPECT_TRUE(mensajes().contains(u"El archivo pasa de 20 MB"_s))
        << mensajes().join(u" | "_s).toStdString();
    EXPECT_FALSE(_p->subiendo());
}

TEST_F(SubidasPagina, LaHerramientaDeImagenPoneElMedioEnElCentro)
{
    fijarElectorArchivosMedios(
        [this](QWidget*, bool) { return QStringList{fotoEn(ruta(u"f.png"_s), 1920, 1080)}; });
    auto hecha = lanzarTarea(_p->_anadirImagen());
    ASSERT_TRUE(esperarA([&] { return *hecha; }));
    ASSERT_EQ(imagenes().size(), 1);
    // The 1920 × 1080 photo is reduced to a third, 640 × 360, and its centre lands on (960, 540).
    EXPECT_EQ(imagenes().first()->marco().rect(), QRectF(640, 360, 640, 360));
    EXPECT_TRUE(_p->controlador()->estaSeleccionado(imagenes().first()->id()));
}

TEST_F(SubidasPagina, VariasConDosGrandesAvisanDeLasDosYDevuelvenLasDemasEnOrden)
{
    QStringList rutas;
    // The width encodes the position: file i is 100 + i pixels wide. The oversized ones are i = 3
    // and i = 5, so 103 and 105 must be missing from the result while the rest keep their order.
    for (int i = 0; i < 7; ++i) {
        const QString nombre = ruta(u"foto%1.png"_s.arg(i + 1));
        if (i == 3 || i == 5)
            rutas << ficheroEn(nombre, "\x89PNG", 20 * 1024 * 1024 + 1);
        else
            rutas << fotoEn(nombre, 100 + i, 50);
    }
    // Paths are returned only when several files are requested; a request for a single one would
    // get an empty list and the test would fail.
    fijarElectorArchivosMedios([&rutas](QWidget*, bool varios) { return varios ? rutas : QStringList(); });
    auto varias = ApoyoPantallas::lanzar(_p->_subirImagenes());
    EXPECT_TRUE(_p->subiendo());
    ASSERT_TRUE(esperarA([&] { return varias->terminada; }));
    EXPECT_FALSE(_p->subiendo());
    ASSERT_TRUE(varias->valor.has_value());
    QList<double> anchos;
    for (const ImagenSubida& s : *varias->valor)
        anchos << s.tamano.width();
    EXPECT_EQ(anchos, (QList<double>{100, 101, 102, 104, 106}));
    EXPECT_TRUE(mensajes().contains(u"No se pudieron subir 2 imágenes (pasa de 20 MB)"_s))
        << mensajes().join(u" | "_s).toStdString();
    EXPECT_EQ(objetos(), "5");
    EXPECT_TRUE(imagenes().isEmpty()) << "quien pidió varias pone sus elementos";
}

TEST_F(SubidasPagina, LaHerramientaDelCarruselPoneLasSubidasEnOrdenYSinNingunaNoPoneNada)
{
    const auto carruseles = [this] {
        QList<std::shared_ptr<const ElementoCarrusel>> r;
        for (const PunteroElemento& x : _p->controlador()->pantalla().elementos())
            if (auto k = std::dynamic_pointer_cast<const ElementoCarrusel>(x))
                r << k;
        return r;
    };
    const QString grande = ficheroEn(ruta(u"enorme.png"_s), "\x89PNG", 20 * 1024 * 1024 + 1);
    const QString dibujo = ficheroEn(ruta(u"dibujo.svg"_s), R"(<svg xmlns="http://www.w3.org/2000/svg" )"
                                                            R"(width="40" height="30"><rect id="fondo" )"
                                                            R"(width="40" height="30" fill="teal"/></svg>)");
    const QString foto = fotoEn(ruta(u"foto.png"_s), 120, 80);
    QStringList elegidas;
    int pedidas = 0;
    fijarElectorArchivosMedios([&](QWidget*, bool varios) {
        ++pedidas;
        return varios ? elegidas : QStringList();
    });
    // Baseline for the undo history: the three attempts that add no carousel must leave no step
    // behind, so only the dropped image may raise it.
    const auto pasos = _p->controlador()->pasosDeshacer();

    // Nada elegido, todo rechazado, y mientras corre otra subida (ni se abre el selector): ningún carrusel.
    auto cancelada = lanzarTarea(_p->_anadirCarrusel());
    ASSERT_TRUE(esperarA([&] { return *cancelada; }));
    elegidas = {grande};
    auto rechazada = lanzarTarea(_p->_anadirCarrusel());
    ASSERT_TRUE(esperarA([&] { return *rechazada; }));
    EXPECT_TRUE(mensajes().contains(u"No se pudo subir una imagen (pasa de 20 MB)"_s))
        << mensajes().join(u" | "_s).toStdString();
    auto soltada = lanzarTarea(_p->_soltarArchivos({fotoEn(ruta(u"suelta.png"_s), 30, 30)}, QPointF(0, 0)));
    ASSERT_TRUE(_p->subiendo());
    auto durante = lanzarTarea(_p->_anadirCarrusel());
    EXPECT_TRUE(*durante);
    // The cancelled and the rejected attempts each opened the picker once; the attempt made during
    // the upload must leave the count at 2.
    EXPECT_EQ(pedidas, 2);
    ASSERT_TRUE(esperarA([&] { return *soltada; }));
    EXPECT_TRUE(carruseles().isEmpty());
    EXPECT_EQ(objetos(), "1") << "solo la soltada";

    // Tres elegidas con la del medio demasiado grande: el carrusel con las otras dos en su orden, elegido y
    // en un paso.
    elegidas = {dibujo, grande, foto};
    const auto antes = _p->controlador()->pasosDeshacer();
    EXPECT_EQ(antes, pasos + 1) << "el paso de la soltada";
    auto hecha = lanzarTarea(_p->_anadirCarrusel());
    ASSERT_TRUE(esperarA([&] { return *hecha; }));
    ASSERT_EQ(carruseles().size(), 1);
    const QStringList urls = carruseles().first()->imagenes();
    ASSERT_EQ(urls.size(), 2);
    // The SVG was chosen first and the photo last, so the extensions reveal whether the order
    // survived the removal of the oversized file between them.
    EXPECT_TRUE(urls[0].endsWith(u".svg"_s)) << urls[0].toStdString();
    EXPECT_FALSE(urls[1].endsWith(u".svg"_s)) << urls[1].toStdString();
    for (const QString& u : urls)
        EXPECT_TRUE(u.contains(u"/ge-enlaces/diagramas/"_s + QString::fromStdString(e()) + u'/'))
            << u.toStdString();
    // One object from the earlier drop plus the two carousel images; the oversized file leaves
    // nothing in storage.
    EXPECT_EQ(objetos(), "3");
    EXPECT_EQ(_p->controlador()->pasosDeshacer(), antes + 1);
    EXPECT_TRUE(_p->controlador()->estaSeleccionado(carruseles().first()->id()));
    EXPECT_FALSE(_p->subiendo());
}
