// Los medios del editor sin el editor: nombres, límites, fotos reducidas y vueltas a codificar, cabeceras,
// medidas de SVG y de vídeo, bytes que no son lo que dice su nombre y SVG hostiles saneados; y contra el
// almacenamiento del servidor local, lo que queda guardado de una subida y de varias.

#include "ArchivosMedios.h"
#include "RepositorioPrueba.h"

#include "Editor/Medios/ImagenesDiagrama.h"
#include "Editor/Medios/SaneadoSvg.h"

#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QRegularExpression>
#include <QSvgRenderer>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace ArchivosMedios;
using namespace ImagenesDiagrama;

namespace MediosEditorTest {

// Takes the name from the last part of the path, so a test picks the declared type just by how it
// names the file. The two empty arguments are the bytes in memory and their declared size; without
// them the content has to come from the path. It blocks on esperar until the result is there.
Resultado<MedioPreparado, ErrorSubidaMedio> preparar(const QString& ruta)
{
    return esperar(prepararMedio(QFileInfo(ruta).fileName(), ruta, std::nullopt, std::nullopt));
}

// QImageReader::size() reads the header without decoding the pixels and without applying the EXIF
// orientation, so this is the size as stored. The copy is needed because QBuffer wants a non-const
// array. Unreadable bytes give an invalid QSize, which matches no expected value.
QSize tamanoDe(const QByteArray& bytes)
{
    QByteArray copia = bytes;
    QBuffer b(&copia);
    b.open(QIODevice::ReadOnly);
    return QImageReader(&b).size();
}

} // namespace MediosEditorTest

using namespace MediosEditorTest;

class MediosEditor : public testing::Test
{
protected:
    // Joins the name to the folder and creates nothing, so a name that was never written serves as
    // a path to a missing file. The folder is new for each test and is deleted with the fixture.
    QString ruta(const QString& nombre) const { return _carpeta.filePath(nombre); }
    QTemporaryDir _carpeta;
};

TEST(NombresMedios, LaExtensionDecideSinMirarMayusculas)
{
    // What follows the last dot of the last path component decides. That is why "foto.jpg.exe"
    // fails on "exe", and "/tmp/carpeta.png/sinpunto" fails because its dot belongs to the folder.
    // An empty extension, as in "foto.", is not admitted either.
    const std::pair<QString, bool> casos[] = {{u"foto.JPG"_s, true},
                                              {u"C:\\fotos\\Planta.Png"_s, true},
                                              {u"/tmp/a.b/video.MOV"_s, true},
                                              {u"dibujo.svg"_s, true},
                                              {u"anim.webp"_s, true},
                                              {u"clip.m4v"_s, true},
                                              {u"sinpunto"_s, false},
                                              {u"/tmp/carpeta.png/sinpunto"_s, false},
                                              {u"informe.pdf"_s, false},
                                              {u"foto.jpg.exe"_s, false},
                                              {u"foto."_s, false}};
    for (const auto& [nombre, admitido] : casos)
        EXPECT_EQ(esArchivoDeImagen(nombre), admitido) << nombre.toStdString();
    // Comparing whole lists fixes the order as well as the content: moving an extension or adding
    // one makes this fail.
    EXPECT_EQ(extensionesImagen(), (QStringList{u"png"_s, u"jpg"_s, u"jpeg"_s, u"bmp"_s, u"gif"_s, u"webp"_s,
                                                u"svg"_s, u"mp4"_s, u"webm"_s, u"mov"_s, u"m4v"_s}));
    // These two cannot be built by putting "video/" before the extension, so they need entries of
    // their own.
    EXPECT_EQ(tipoContenidoDe(u"m4v"_s), u"video/x-m4v"_s);
    EXPECT_EQ(tipoContenidoDe(u"mov"_s), u"video/quicktime"_s);
    EXPECT_EQ(tipoContenidoDe(u"webp"_s), u"image/webp"_s);
}

TEST_F(MediosEditor, UnNombreNoAdmitidoEsUnErrorDeFormatoAntesDeLeerNada)
{
    for (const QString& nombre : {u"sinpunto"_s, u"informe.pdf"_s}) {
        // The path does not exist. A missing file with an admitted name ends in the class "otro",
        // as the last test checks, so getting "formato" here shows that the name is judged before
        // the file is opened.
        const auto r = esperar(prepararMedio(nombre, ruta(u"no-existe"_s), std::nullopt, std::nullopt));
        ASSERT_FALSE(r.ok());
        EXPECT_EQ(r.error().clase, ErrorSubidaMedio::Clase::formato);
        EXPECT_EQ(r.error().mensaje, u"Tipo de archivo no admitido: "_s + nombre);
        EXPECT_EQ(motivoDeFallo(r.error()), u"tipo no admitido"_s);
    }
}

TEST_F(MediosEditor, LasFotosGrandesSeReducenA1920YSeCodificanSegunSuAlfa)
{
    struct Caso
    {
        const char* nombre;
        QSize original;
        QImage::Format formato;
        const char* codificacion;
        QSize esperado;
        QString extension;
    };
    // The longer side is brought down to 1920 and the other follows: 4000 × 3000 has a factor of
    // 0.48 and gives 1920 × 1440, and 1921 × 1000 gives 999.48, kept as 999. Smaller photos keep
    // their size. The output format follows the alpha channel, not the input format: "cuadrada"
    // enters as PNG without alpha and leaves as JPEG, while "alfa_opaca" stays PNG although all
    // its pixels are opaque.
    const Caso casos[] = {
        {"apaisada", {4000, 3000}, QImage::Format_RGB32, "jpeg", {1920, 1440}, u"jpg"_s},
        {"vertical", {3000, 4000}, QImage::Format_RGB32, "jpeg", {1440, 1920}, u"jpg"_s},
        {"cuadrada", {3000, 3000}, QImage::Format_RGB32, "png", {1920, 1920}, u"jpg"_s},
        {"justo", {1920, 1080}, QImage::Format_RGB32, "jpeg", {1920, 1080}, u"jpg"_s},
        {"un_pixel_mas", {1921, 1000}, QImage::Format_RGB32, "bmp", {1920, 999}, u"jpg"_s},
        {"alfa_opaca", {1000, 1000}, QImage::Format_ARGB32, "png", {1000, 1000}, u"png"_s},
        {"alfa_grande", {2400, 1200}, QImage::Format_ARGB32, "png", {1920, 960}, u"png"_s},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto p =
            _procesar(codificar(foto(c.original.width(), c.original.height(), c.formato), c.codificacion));
        ASSERT_TRUE(p.ok()) << p.error().mensaje.toStdString();
        EXPECT_EQ(QSize(p.valor().ancho, p.valor().alto), c.esperado);
        EXPECT_EQ(p.valor().extension, c.extension);
        EXPECT_EQ(p.valor().tipoContenido, c.extension == u"png"_s ? u"image/png"_s : u"image/jpeg"_s);
        // Lo codificado es de verdad de su formato y de su tamaño.
        EXPECT_EQ(tamanoDe(p.valor().bytes), c.esperado);
        // Compares two booleans, so it also fails when something announced as JPEG carries the PNG
        // signature.
        EXPECT_EQ(p.valor().bytes.startsWith("\x89PNG"), c.extension == u"png"_s);
    }
}

TEST_F(MediosEditor, LaOrientacionDeLaFotoSeAplica)
{
    // Orientation 6 is a quarter turn, so the stored 400 × 200 has to come out as 200 × 400. The
    // next assertion makes sure that the tag has not altered the stored size; otherwise the test
    // could pass without any turn being applied.
    const QByteArray girada = conOrientacion(codificar(foto(400, 200), "jpeg"), 6);
    ASSERT_EQ(tamanoDe(girada), QSize(400, 200)) << "el JPEG guarda 400 × 200 y la orientación aparte";
    const auto p = _procesar(girada);
    ASSERT_TRUE(p.ok());
    EXPECT_EQ(QSize(p.valor().ancho, p.valor().alto), QSize(200, 400));
    EXPECT_EQ(tamanoDe(p.valor().bytes), QSize(200, 400)) << "lo subido ya va de pie, sin depender del EXIF";
    // Grande y girada: se reduce por su lado mayor y sale de pie.
    const auto grande = _procesar(conOrientacion(codificar(foto(4000, 3000), "jpeg"), 6));
    ASSERT_TRUE(grande.ok());
    // Stored 4000 × 3000 is seen as 3000 × 4000. The limit of 1920 then falls on the height, and
    // the width becomes 3000 × 0.48 = 1440.
    EXPECT_EQ(QSize(grande.valor().ancho, grande.valor().alto), QSize(1440, 1920));
    // Sin orientación, tal cual.
    const auto recta = _procesar(conOrientacion(codificar(foto(400, 200), "jpeg"), 1));
    ASSERT_TRUE(recta.ok());
    EXPECT_EQ(QSize(recta.valor().ancho, recta.valor().alto), QSize(400, 200));
}

TEST_F(MediosEditor, LoQueNoSeDecodificaOPasaDelLimiteDelLectorEsUnErrorDeFormato)
{
    // Decoded at four bytes per pixel it needs 9000 × 9000 × 4 = 324,000,000 bytes, more than the
    // 256 MB that Qt 6 grants an image by default. The size check that follows keeps the file far
    // below the 20 MB limit, so the refusal can only come from decoding.
    const QByteArray bomba = bombaPng(9000);
    ASSERT_LT(bomba.size(), 1024 * 1024) << "pocos bytes que piden 324 MB al decodificar";
    for (const QByteArray& bytes :
         {bomba, QByteArray("no es una imagen"), QByteArray(),
          QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"9\" height=\"9\"/>")}) {
        // Takes bytes alone, with no name to lean on. The SVG in the list is well formed and still
        // fails here, because drawings are not handled by this step; empty input is an ordinary
        // error too, with the same message.
        const auto p = _procesar(bytes);
        ASSERT_FALSE(p.ok());
        EXPECT_EQ(p.error().clase, ErrorSubidaMedio::Clase::formato);
        EXPECT_EQ(p.error().mensaje, u"Formato de imagen no reconocido"_s);
    }
    // Por el camino completo: la bomba llega como PNG y se rechaza sin subir nada.
    const auto r = preparar(escribir(ruta(u"bomba.png"_s), bomba));
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(motivoDeFallo(r.error()), u"tipo no admitido"_s);
}

TEST_F(MediosEditor, LosLimitesSeAdmitenJustosYSeRechazanPorUnByte)
{
    const QByteArray png = codificar(foto(40, 30), "png");
    // 20 × 1024 × 1024 = 20,971,520 bytes, and the limit is inclusive: this size passes and one
    // byte more does not. deTamano pads with zeros after the end of the PNG, which the decoder has
    // no need to read, so the image still measures 40 × 30.
    const qint64 limite20 = 20 * 1024 * 1024;
    const auto justa = preparar(deTamano(ruta(u"justa.png"_s), png, limite20));
    ASSERT_TRUE(justa.ok()) << justa.error().mensaje.toStdString();
    EXPECT_EQ(justa.valor().tamano, QSizeF(40, 30));
    const auto pasada = preparar(deTamano(ruta(u"pasada.png"_s), png, limite20 + 1));
    ASSERT_FALSE(pasada.ok());
    EXPECT_EQ(pasada.error().clase, ErrorSubidaMedio::Clase::demasiadoGrande);
    EXPECT_EQ(pasada.error().limiteMb, 20);
    EXPECT_EQ(motivoDeFallo(pasada.error()), u"pasa de 20 MB"_s);

    const qint64 limite50 = 50 * 1024 * 1024;
    ASSERT_TRUE(mp4(ruta(u"justo.mp4"_s), 320, 240));
    ASSERT_TRUE(alargarMp4(ruta(u"justo.mp4"_s), limite50));
    const auto video = preparar(ruta(u"justo.mp4"_s));
    ASSERT_TRUE(video.ok()) << video.error().mensaje.toStdString();
    EXPECT_EQ(video.valor().tamano, QSizeF(320, 240));
    EXPECT_EQ(video.valor().tipoContenido, u"video/mp4"_s);
    // The video comes out with the same number of bytes that went in, padding included, unlike
    // photos, which are encoded again. An admitted video can therefore take up to 50 MB of memory
    // in the result.
    EXPECT_EQ(video.valor().bytes.size(), limite50);
    ASSERT_TRUE(mp4(ruta(u"pasado.mp4"_s), 320, 240));
    ASSERT_TRUE(alargarMp4(ruta(u"pasado.mp4"_s), limite50 + 1));
    const auto pasado = preparar(ruta(u"pasado.mp4"_s));
    ASSERT_FALSE(pasado.ok());
    EXPECT_EQ(pasado.error().limiteMb, 50);
    // 40 MB de foto no pasan; 40 MB de vídeo, sí.
    const auto foto40 = esperar(prepararMedio(u"f.png"_s, QString(), png, 40 * 1024 * 1024));
    // Here the real bytes are a tiny PNG and the path is empty; the fourth argument alone says 40
    // MB. The refusal shows that the declared size is enough to reject, with the limit chosen by
    // the extension of the name.
    ASSERT_FALSE(foto40.ok());
    EXPECT_EQ(foto40.error().limiteMb, 20);
}

TEST(MedidasMedios, ElTamanoDeUnSvgSaleDeSuViewBoxODeSuAnchoYAlto)
{
    // A usable viewBox wins over width and height; one with a zero side or with three numbers is
    // ignored and the attributes are tried next. Units are dropped, so "120px" is 120 and "100%"
    // is 100. Attribute names are case sensitive, hence "viewbox" does not count. Most of these
    // texts never close the root: its opening tag is enough to measure.
    const std::pair<QString, std::optional<QSizeF>> casos[] = {
        {uR"x(<svg viewBox="0 0 800 600" width="10" height="10">)x"_s, QSizeF(800, 600)},
        {uR"x(<svg viewBox = "0,0,800,600">)x"_s, QSizeF(800, 600)},
        {uR"x(<svg viewBox=" 0 , 0  800 ,600 ">)x"_s, QSizeF(800, 600)},
        {uR"x(<svg width="120px" height="80">)x"_s, QSizeF(120, 80)},
        {uR"x(<svg viewBox="0 0 800 0" width="300" height="200">)x"_s, QSizeF(300, 200)},
        {uR"x(<svg viewBox="0 0 800" width="30" height="20">)x"_s, QSizeF(30, 20)},
        {uR"x(<svg width="100%" height="100%">)x"_s, QSizeF(100, 100)},
        {uR"x(<svg width="0" height="50">)x"_s, std::nullopt},
        {uR"x(<svg viewbox="0 0 800 600">)x"_s, std::nullopt},
        {uR"x(<svg>)x"_s, std::nullopt},
        // Leído como XML: comillas simples, lo que precede a la raíz, y solo los atributos de la raíz.
        {uR"x(<svg viewBox='0 0 50 40'>)x"_s, QSizeF(50, 40)},
        {uR"x(<?xml version="1.0"?><!-- w="9" --><svg width="1" height="2">)x"_s, QSizeF(1, 2)},
        {uR"x(<svg stroke-width="3" height="40" width="30">)x"_s, QSizeF(30, 40)},
        {uR"x(<svg width="10"><rect height="99"/></svg>)x"_s, std::nullopt},
        {uR"x(<svg><rect width="5" height="5"/></svg>)x"_s, std::nullopt},
        {uR"x(<html width="5" height="5">)x"_s, std::nullopt},
    };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(_tamanoSvg(texto), esperado) << texto.toStdString();
}

TEST_F(MediosEditor, UnSvgSinMedidasVaConCuatrocientosYSoloSeMideSuPrincipio)
{
    const QByteArray sinMedidas = R"x(<svg xmlns="http://www.w3.org/2000/svg"><circle r="5"/></svg>)x";
    const auto r = preparar(escribir(ruta(u"sin.svg"_s), sinMedidas));
    ASSERT_TRUE(r.ok()) << r.error().mensaje.toStdString();
    // 400 × 400 is the fallback when nothing can be measured; a missing size does not reject the
    // drawing.
    EXPECT_EQ(r.valor().tamano, QSizeF(400, 400));
    EXPECT_EQ(r.valor().tipoContenido, u"image/svg+xml"_s);
    EXPECT_EQ(r.valor().extension, u"svg"_s);
    // Un viewBox más allá de los primeros 4096 bytes no cuenta.
    const QByteArray tarde = "<svg xmlns=\"http://www.w3.org/2000/svg\"><desc>" + QByteArray(5000, 'x') +
                             "</desc><svg viewBox=\"0 0 80 60\"/></svg>";
    const auto t = preparar(escribir(ruta(u"tarde.svg"_s), tarde));
    ASSERT_TRUE(t.ok());
    EXPECT_EQ(t.valor().tamano, QSizeF(400, 400));
}

TEST(MedidasMedios, LaCabeceraDeUnGifODeUnWebpDaSuTamano)
{
    EXPECT_EQ(_tamanoCabecera(gif(640, 480)), QSize(640, 480));
    EXPECT_EQ(_tamanoCabecera(gif(0, 480)), std::nullopt);
    // The signature is right but the data ends after the first byte of the width, so the reader
    // must check the length before reading the four size bytes.
    EXPECT_EQ(_tamanoCabecera(QByteArray("GIF89a\x10")), std::nullopt);
    EXPECT_EQ(_tamanoCabecera(codificar(foto(300, 200), "webp")), QSize(300, 200));
    EXPECT_EQ(_tamanoCabecera(codificar(foto(120, 80, QImage::Format_ARGB32), "webp")), QSize(120, 80));
    // The length is given by hand because the text holds null bytes, and without it QByteArray
    // would stop at the first. Its 18 bytes start like a WebP, but what follows the signature is
    // no known chunk, so there is no size to read.
    EXPECT_EQ(_tamanoCabecera(QByteArray("RIFF\0\0\0\0WEBPbasura", 18)), std::nullopt);
    EXPECT_EQ(_tamanoCabecera(codificar(foto(30, 20), "png")), std::nullopt)
        << "por su firma, no por su nombre";
}

// La medida es la del decodificador: un GIF de lienzo 300 × 200 con un fotograma de 1 × 1 se decodifica a
// 300 × 200; y uno de alto o de ancho cero no se mide (antes daba un elemento sin alto).
TEST(MedidasMedios, ElTamanoDeUnGifEsElDeSuDecodificadorYNuncaCero)
{
    // Unlike gif(), this one carries a complete frame, because QImage::fromData has to decode it
    // below. Each append gives its length explicitly, since the data contains null bytes that
    // would otherwise cut it short.
    const auto gifConLienzo = [](quint16 ancho, quint16 alto) {
        QByteArray g("GIF89a");
        char d[4];
        qToLittleEndian<quint16>(ancho, d);
        qToLittleEndian<quint16>(alto, d + 2);
        g.append(d, 4);
        // Paleta de dos colores, un fotograma de 1 × 1 en (0, 0) y su píxel.
        g.append("\x80\x00\x00\xff\xff\xff\x00\x00\x00", 9);
        g.append(",\x00\x00\x00\x00\x01\x00\x01\x00\x00", 10);
        g.append("\x02\x02\x44\x01\x00;", 6);
        return g;
    };
    const QByteArray lienzo = gifConLienzo(300, 200);
    // Pins down what Qt's own decoder answers before comparing with the header reader. If Qt ever
    // returned the 1 × 1 of the frame, the test would stop here and point at the decoder.
    ASSERT_EQ(QImage::fromData(lienzo).size(), QSize(300, 200));
    EXPECT_EQ(_tamanoCabecera(lienzo), QSize(300, 200));
    // Zero height is refused both with a frame and, on the next line, with the bare header, so the
    // answer does not depend on what follows the logical screen.
    EXPECT_EQ(_tamanoCabecera(gifConLienzo(640, 0)), std::nullopt);
    EXPECT_EQ(_tamanoCabecera(gif(640, 0)), std::nullopt);
}

TEST_F(MediosEditor, UnVideoSeMideYLoQueNoEsVideoNoDaTamano)
{
    ASSERT_TRUE(mp4(ruta(u"clip.mp4"_s), 352, 288));
    EXPECT_EQ(_tamanoVideo(ruta(u"clip.mp4"_s)), QSize(352, 288));
    // escribir returns the path it wrote, so the file exists and opens but holds 3000 letters. The
    // next line is the other way to fail, a file that is not there; both give an empty result.
    EXPECT_EQ(_tamanoVideo(escribir(ruta(u"texto.mp4"_s), QByteArray(3000, 'a'))), std::nullopt);
    EXPECT_EQ(_tamanoVideo(ruta(u"no-existe.mp4"_s)), std::nullopt);
    // Sin tiempo para abrirlo, tampoco.
    EXPECT_EQ(_tamanoVideo(ruta(u"clip.mp4"_s), std::chrono::milliseconds(0)), std::nullopt);
    const auto r = preparar(ruta(u"clip.mp4"_s));
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(r.valor().tamano, QSizeF(352, 288));
}

TEST_F(MediosEditor, UnArchivoRenombradoSeRechazaPorSusBytes)
{
    const QByteArray png = codificar(foto(50, 40), "png");
    ASSERT_TRUE(mp4(ruta(u"clip.mp4"_s), 160, 120));
    QFile clip(ruta(u"clip.mp4"_s));
    clip.open(QIODevice::ReadOnly);
    const QByteArray video = clip.readAll();
    // Apart from the two plain text cases, the contents are valid media of another kind, so being
    // decodable is not enough: the bytes must match what the extension promises. "foto.webp" is a
    // correct JPEG and is still refused, and "video.png" holds the whole MP4 read above.
    const std::pair<QString, QByteArray> casos[] = {
        {u"foto.gif"_s, png},
        {u"foto.webp"_s, codificar(foto(50, 40), "jpeg")},
        {u"animada.gif"_s, codificar(foto(50, 40), "webp")},
        {u"foto.svg"_s, png},
        {u"foto.mp4"_s, png},
        {u"texto.webm"_s, QByteArray(4000, 'a')},
        {u"video.png"_s, video},
        {u"texto.jpg"_s, QByteArray("hola")},
    };
    for (const auto& [nombre, bytes] : casos) {
        const auto r = preparar(escribir(ruta(nombre), bytes));
        ASSERT_FALSE(r.ok()) << nombre.toStdString();
        EXPECT_EQ(r.error().clase, ErrorSubidaMedio::Clase::formato) << nombre.toStdString();
        EXPECT_EQ(motivoDeFallo(r.error()), u"tipo no admitido"_s);
    }
    // Los de verdad pasan, con su tipo.
    const auto g = preparar(escribir(ruta(u"de-verdad.gif"_s), gif(64, 32)));
    // This GIF has no frames at all and is accepted, so GIFs are admitted by signature and header,
    // without decoding an image.
    ASSERT_TRUE(g.ok());
    EXPECT_EQ(g.valor().tipoContenido, u"image/gif"_s);
    EXPECT_EQ(g.valor().tamano, QSizeF(64, 32));
    const auto sinCabecera = preparar(escribir(ruta(u"rota.webp"_s), QByteArray("RIFF\0\0\0\0WEBPxx", 14)));
    ASSERT_TRUE(sinCabecera.ok()) << "un WebP sin tamaño legible va con el de por defecto";
    // A wrong signature rejects the file, whereas a right signature with an unreadable size only
    // loses the measure and takes 400 × 400.
    EXPECT_EQ(sinCabecera.valor().tamano, QSizeF(400, 400));
}

TEST(SaneadoSvg, LosSvgHostilesSalenLimpiosConSusIds)
{
    struct Caso
    {
        const char* nombre;
        QByteArray svg;
        // Byte sequences that must not appear anywhere in the output. The search is case
        // sensitive, so each has to be written just as in the input, like "ONLOAD".
        QList<QByteArray> fuera;
    };
    // Leaves the root element open: each case adds its content and must close it with </svg>, or
    // the text is not well formed and the sanitizer returns nothing.
    const QByteArray abre =
        R"x(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="0 0 100 100">)x";
    // The harmless element that goes into each case. Its id, class and fill must survive whatever
    // is removed around it, and the id is later looked up in the rendered drawing.
    const QByteArray parte =
        R"x(<rect id="bomba1" class="equipo" x="10" y="10" width="30" height="30" fill="#ff0000"/>)x";
    // Some elements go with all their content, such as foreignObject, whose "hola" disappears too.
    // Elsewhere the offending attribute goes and the element may stay. Event attributes are caught
    // in any letter case. A DOCTYPE that declares no entities is dropped and the drawing accepted;
    // the next test covers those that do declare them.
    const Caso casos[] = {
        {"script",
         abre + parte + "<script>alert(1)</script><script xlink:href=\"http://mal/x.js\"/></svg>",
         {"script", "alert"}},
        {"evento",
         abre + R"x(<g id="grupo" onclick="alert(1)" ONLOAD="x()">)x" + parte + "</g></svg>",
         {"onclick", "ONLOAD", "alert"}},
        {"referencia_externa",
         abre + parte +
             R"x(<use id="u" xlink:href="http://mal.example/a.svg#x"/><image href="file:///etc/passwd"/><a href="javascript:alert(1)"><text id="t">x</text></a></svg>)x",
         {"mal.example", "file:", "javascript"}},
        {"estilo",
         abre + R"x(<style>@import url(http://mal/x.css); .equipo{fill:red}</style>)x" + parte +
             R"x(<circle id="c" r="3" style="fill:url(http://mal/#g);stroke:blue"/><rect id="r2" width="1" height="1" fill="url(https://mal/p.svg#p)"/></svg>)x",
         {"mal", "@import"}},
        {"incrustado",
         abre + parte +
             R"x(<foreignObject><div xmlns="http://www.w3.org/1999/xhtml">hola<iframe src="http://mal"/></div></foreignObject></svg>)x",
         {"foreignObject", "iframe", "xhtml", "hola"}},
        {"animacion",
         abre + parte +
             R"x(<a id="enlace"><animate attributeName="href" to="javascript:alert(1)"/><set attributeName="onmouseover" to="alert(1)"/><text>x</text></a></svg>)x",
         {"javascript", "alert", "attributeName"}},
        {"otros_espacios",
         abre + R"x(<x:cosa xmlns:x="urn:mal" x:onload="1"/>)x" + parte +
             "<!-- nota --><?xml-stylesheet href=\"http://mal/s.css\"?></svg>",
         {"urn:mal", "nota", "xml-stylesheet"}},
        {"doctype_sin_entidades",
         R"x(<?xml version="1.0"?><!DOCTYPE svg PUBLIC "-//W3C//DTD SVG 1.1//EN" "http://www.w3.org/Graphics/SVG/1.1/DTD/svg11.dtd">)x" +
             abre + parte + "</svg>",
         {"DOCTYPE", "w3.org/Graphics"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto limpio = sanearSvg(c.svg);
        ASSERT_TRUE(limpio.has_value());
        for (const QByteArray& f : c.fuera)
            EXPECT_FALSE(limpio->contains(f)) << f.toStdString() << " en " << limpio->toStdString();
        EXPECT_TRUE(limpio->contains(R"x(id="bomba1")x")) << limpio->toStdString();
        EXPECT_TRUE(limpio->contains(R"x(class="equipo")x"));
        EXPECT_TRUE(limpio->contains(R"x(fill="#ff0000")x"));
        // Compares two optionals, so a second pass that returned nothing would fail as well. An
        // already sanitized file can thus be uploaded again without drifting.
        EXPECT_EQ(sanearSvg(*limpio), limpio) << "una segunda pasada no cambia nada";
        // Text checks do not show that the result still draws. Loading it with Qt's renderer
        // confirms that it parses as SVG and that the element can be found by its id.
        QSvgRenderer dibujo(*limpio);
        EXPECT_TRUE(dibujo.isValid());
        EXPECT_TRUE(dibujo.elementExists(u"bomba1"_s));
    }
}

TEST(SaneadoSvg, LoLocalSeConservaYLoQueNoSeLeeNoPasa)
{
    // The counterpart of the previous test: references that start with "#", images embedded as
    // data, and an animation of "transform" remain, where an animation of "href" was removed. The
    // "&lt;" must come out escaped again, or the rewritten text would stop being valid XML.
    const QByteArray svg =
        R"x(<svg xmlns="http://www.w3.org/2000/svg" xmlns:xlink="http://www.w3.org/1999/xlink" viewBox="0 0 10 10"><defs><linearGradient id="g"><stop offset="0" stop-color="red"/></linearGradient></defs><rect id="a" fill="url(#g)" width="5" height="5"/><use xlink:href="#a" x="5"/><image href="data:image/png;base64,iVBORw0KGgo=" width="1" height="1"/><animateTransform attributeName="transform" type="rotate" from="0" to="360" dur="2s"/><text id="t" xml:space="preserve">1 &lt; 2</text></svg>)x";
    const auto limpio = sanearSvg(svg);
    ASSERT_TRUE(limpio.has_value());
    for (const QByteArray& queda : {QByteArray(R"x(fill="url(#g)")x"), QByteArray(R"x(xlink:href="#a")x"),
                                    QByteArray("data:image/png;base64"), QByteArray("animateTransform"),
                                    QByteArray("1 &lt; 2"), QByteArray(R"x(id="g")x")})
        EXPECT_TRUE(limpio->contains(queda)) << queda.toStdString() << " en " << limpio->toStdString();

    // The nested entities would expand to 8 × 10 = 80 characters, so a document this small is
    // already refused.
    const QByteArray risas =
        R"x(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY a "jajajajaja"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;">]><svg xmlns="http://www.w3.org/2000/svg"><text id="t">&b;</text></svg>)x";
    const QByteArray externa =
        R"x(<?xml version="1.0"?><!DOCTYPE svg [<!ENTITY x SYSTEM "file:///etc/passwd">]><svg xmlns="http://www.w3.org/2000/svg"><text>&x;</text></svg>)x";
    // Each one gives an empty optional, not a partly cleaned drawing. The last fails because XML
    // predefines just five entities and "nbsp" is not among them.
    for (const QByteArray& malo : {risas, externa, QByteArray("<svg><rect></svg>"),
                                   QByteArray("<html><body/></html>"), QByteArray("texto"), QByteArray(),
                                   QByteArray("<svg xmlns=\"http://www.w3.org/2000/svg\">&nbsp;</svg>")})
        EXPECT_EQ(sanearSvg(malo), std::nullopt) << malo.toStdString();
}

TEST(MarcoImagen, ElMarcoCabeEnLaPantallaYNoAgrandaNada)
{
    struct Caso
    {
        QSizeF medio;
        QPointF centro;
        QSizeF pantalla;
        Marco esperado;
    };
    // The longer side is capped at 640, whatever the screen: 3000 × 1000 becomes 640 × 213. The
    // frame is centred on the point and then pushed inside: 800 × 600 at (1900, 1070) is 640 ×
    // 480, its left edge of 1580 drops to 1920 − 640 = 1280 and its top of 830 to 600. If it does
    // not fit, as 640 × 640 in 400 × 300, it starts at 0. Positions are rounded: 100.4 − 50.5 =
    // 49.9 gives 50.
    const Caso casos[] = {
        {{3000, 1000}, {100, 100}, {1920, 1080}, Marco(0, 0, 640, 213)},
        {{1920, 1080}, {960, 540}, {1920, 1080}, Marco(640, 360, 640, 360)},
        {{300, 200}, {960, 540}, {1920, 1080}, Marco(810, 440, 300, 200)},
        {{800, 600}, {1900, 1070}, {1920, 1080}, Marco(1280, 600, 640, 480)},
        {{3000, 3000}, {50, 50}, {400, 300}, Marco(0, 0, 640, 640)},
        {{101, 51}, {100.4, 100.6}, {1920, 1080}, Marco(50, 75, 101, 51)},
        {{0, 0}, {10, 10}, {1920, 1080}, Marco(10, 10, 0, 0)},
        {{2000, 1}, {960, 540}, {1920, 1080}, Marco(640, 540, 640, 1)},
        {{1, 65535}, {960, 540}, {1920, 1080}, Marco(960, 220, 1, 640)},
    };
    for (const Caso& c : casos) {
        // A very thin image keeps at least one pixel: 2000 × 1 scales to a height of 0.32, which
        // would round to zero, and comes out as 1. A medium of 0 × 0 is the exception and stays at
        // zero.
        const Marco m = marcoImagen(c.medio, c.centro, c.pantalla);
        EXPECT_EQ(m.rect(), c.esperado.rect()) << c.medio.width() << "×" << c.medio.height();
        EXPECT_EQ(m.rotacion(), 0);
    }
}

TEST(MensajesSubida, LosAvisosCuentanLosFallosYLosRechazados)
{
    // With no failures the text is empty even though the function was called, so an empty string
    // means that there is nothing to announce.
    EXPECT_EQ(mensajeSubidaVarias(0, std::nullopt), QString());
    EXPECT_EQ(mensajeSubidaVarias(1, std::nullopt), u"No se pudo subir una imagen"_s);
    EXPECT_EQ(mensajeSubidaVarias(2, u"pasa de 20 MB"_s),
              u"No se pudieron subir 2 imágenes (pasa de 20 MB)"_s);
    EXPECT_EQ(mensajeSoltados(1, u"pasa de 50 MB"_s, 0), u"No se pudo subir un archivo (pasa de 50 MB)"_s);
    // The reason given is left out of the text once there are also rejected files; compare the
    // line above, where it appears in brackets with none rejected.
    EXPECT_EQ(mensajeSoltados(3, u"pasa de 50 MB"_s, 1),
              u"No se pudieron subir 3 archivos; uno no es una imagen ni un vídeo"_s);
    EXPECT_EQ(mensajeSoltados(0, std::nullopt, 2), u"2 no son imágenes ni vídeos"_s);
    EXPECT_EQ(mensajeSoltados(0, std::nullopt, 0), QString());
}

// ─── Contra el almacenamiento del servidor local ───────────────────────────────────────────────────

namespace MediosEditorTest {

// Uses a network manager of its own with no credentials, so a 200 shows that the object can be
// read without a session. The local loop waits for finished, which arrives through events and so
// cannot be missed between get() and exec(). If there is no HTTP answer, the status is 0.
QByteArray descargar(const QString& url, int* estado)
{
    QNetworkAccessManager red;
    QNetworkReply* respuesta = red.get(QNetworkRequest(QUrl(url)));
    QEventLoop bucle;
    QObject::connect(respuesta, &QNetworkReply::finished, &bucle, &QEventLoop::quit);
    bucle.exec();
    *estado = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const auto datos = respuesta->readAll();
    respuesta->deleteLater();
    return datos;
}

std::string metadatos(const QString& url)
{
    // 12 is the length of "/ge-enlaces/", so what remains is the name of the object inside the
    // bucket, folders included.
    const QString nombre = url.mid(url.indexOf(u"/ge-enlaces/"_s) + 12);
    const auto filas = BaseDatosPrueba::instancia().consultar(
        "SELECT (metadata->>'mimetype') || ' ' || (metadata->>'cacheControl') FROM storage.objects "
        "WHERE bucket_id = 'ge-enlaces' AND name = $1",
        {nombre.toStdString()});
    // An upload that left no row gives an empty string, and the comparison in the test fails
    // showing it instead of reading outside the result.
    return filas.empty() ? std::string() : filas[0][0];
}

} // namespace MediosEditorTest

class SubidaMedios : public RepositorioDiagramas
{
protected:
    QString ruta(const QString& nombre) const { return _carpeta.filePath(nombre); }
    // A guarded pointer that does not own the repository: _archivos keeps the ownership, and this
    // one turns null if the repository is destroyed while an operation is still pending.
    QPointer<ArchivosDiagramaRepositorio> repositorio() const { return _archivos.get(); }
    // The chooser set by a test captures its local variables by reference. It has to be cleared
    // when the test ends, or a later call would use variables that no longer exist.
    void TearDown() override { fijarElectorArchivosMedios({}); }
    QTemporaryDir _carpeta;
};

TEST_F(SubidaMedios, UnaFotoQuedaReducidaBajoLaCarpetaDelEnlaceConSuTipoYSeLeeSinSesion)
{
    const QString foto4000 = escribir(ruta(u"Planta.JPG"_s), codificar(foto(4000, 3000), "jpeg"));
    const auto r = esperar(subirArchivoImagen(_enlace, u"Planta.JPG"_s, repositorio(), foto4000));
    ASSERT_TRUE(r.ok()) << r.error().mensaje.toStdString();
    EXPECT_EQ(r.valor().tamano, QSizeF(1920, 1440));
    const QString prefijo =
        ServidorBackendPrueba::instancia().url() + u"/storage/v1/object/public/ge-enlaces/"_s;
    // Must stop the test on failure, because the checks that follow cut the URL by the length of
    // this prefix.
    ASSERT_TRUE(r.valor().url.startsWith(prefijo)) << r.valor().url.toStdString();
    // The stored name keeps nothing of "Planta.JPG": it is a new one of lowercase letters and
    // digits under the folder of the link, with the extension of the encoded result.
    EXPECT_TRUE(QRegularExpression(u"^diagramas/%1/[0-9a-z]+\\.jpg$"_s.arg(_enlace))
                    .match(r.valor().url.mid(prefijo.size()))
                    .hasMatch())
        << r.valor().url.toStdString();
    EXPECT_EQ(metadatos(r.valor().url), "image/jpeg max-age=3600");
    int estado = 0;
    const QByteArray guardada = descargar(r.valor().url, &estado);
    EXPECT_EQ(estado, 200);
    EXPECT_EQ(tamanoDe(guardada), QSize(1920, 1440));

    // Un SVG queda saneado, como "image/svg+xml".
    const QString svg = escribir(
        ruta(u"plano.svg"_s),
        R"x(<svg xmlns="http://www.w3.org/2000/svg" viewBox="0 0 800 600"><rect id="sala" width="9" height="9" onclick="robar()"/><script>robar()</script></svg>)x");
    const auto s = esperar(subirArchivoImagen(_enlace, u"plano.svg"_s, repositorio(), svg));
    ASSERT_TRUE(s.ok()) << s.error().mensaje.toStdString();
    EXPECT_EQ(s.valor().tamano, QSizeF(800, 600));
    EXPECT_TRUE(s.valor().url.endsWith(u".svg"_s));
    EXPECT_EQ(metadatos(s.valor().url), "image/svg+xml max-age=3600");
    const QByteArray guardado = descargar(s.valor().url, &estado);
    // "robar" appears in the input both in an attribute and in a script element, so its absence
    // from the downloaded file covers the two at once, while the id shows that the element itself
    // was kept.
    EXPECT_TRUE(guardado.contains(R"x(id="sala")x")) << guardado.toStdString();
    EXPECT_FALSE(guardado.contains("robar")) << guardado.toStdString();
}

TEST_F(SubidaMedios, SieteArchivosSubenEnTandasYLosGrandesSeCuentanConSuMotivo)
{
    QStringList rutas;
    for (int i = 0; i < 7; ++i) {
        const QString nombre = u"foto%1.png"_s.arg(i + 1);
        // La cuarta y la sexta pasan de 20 MB; las demás tienen cada una su ancho para reconocerlas.
        if (i == 3 || i == 5)
            rutas << deTamano(ruta(nombre), codificar(foto(10, 10), "png"), 20 * 1024 * 1024 + 1);
        else
            rutas << escribir(ruta(nombre), codificar(foto(100 + i, 50), "png"));
    }
    QStringList pedidas;
    // Takes the place of the file dialog, and with it the test needs no window. The flag tells
    // whether several files may be chosen; noting it lets the test check that the dialog was asked
    // for once and in multiple mode.
    fijarElectorArchivosMedios([&](QWidget*, bool varios) {
        pedidas << (varios ? u"varios"_s : u"uno"_s);
        return rutas;
    });
    const auto r = esperar(elegirYSubirImagenes(nullptr, _enlace, repositorio()));
    EXPECT_EQ(pedidas, QStringList{u"varios"_s});
    ASSERT_TRUE(r.has_value());
    // One file that is too large does not stop the rest: files 4 and 6 fail, the other five are
    // uploaded, and the shared reason is kept for the message.
    EXPECT_EQ(r->fallos, 2);
    EXPECT_EQ(r->motivo, u"pasa de 20 MB"_s);
    EXPECT_EQ(mensajeSubidaVarias(r->fallos, r->motivo),
              u"No se pudieron subir 2 imágenes (pasa de 20 MB)"_s);
    QList<double> anchos;
    for (const ImagenSubida& s : r->subidas)
        anchos << s.tamano.width();
    // Widths are 100 + i, so the gaps at 103 and 105 identify the two refused files, and the
    // sequence shows that results follow the order of choice and not the order in which uploads
    // finish.
    EXPECT_EQ(anchos, (QList<double>{100, 101, 102, 104, 106})) << "en el orden de los archivos";
    // Counts ".jpg" although the files were PNG: they have no alpha and were encoded again as
    // JPEG. Filtering by the folder of the link leaves out objects of other tests.
    EXPECT_EQ(
        RepositorioPrueba::sql("SELECT count(*) FROM storage.objects WHERE bucket_id = 'ge-enlaces' AND "
                               "name LIKE 'diagramas/" +
                               e() + "/%.jpg'"),
        "5");

    // Sin elegir nada: nada.
    fijarElectorArchivosMedios([](QWidget*, bool) { return QStringList(); });
    // Choosing nothing is not an error. The multiple version returns an empty optional, while the
    // single one returns a correct result that holds an empty optional, so a caller must check
    // both levels.
    EXPECT_FALSE(esperar(elegirYSubirImagenes(nullptr, _enlace, repositorio())).has_value());
    const auto una = esperar(elegirYSubirImagen(nullptr, _enlace, repositorio()));
    ASSERT_TRUE(una.ok());
    EXPECT_FALSE(una.valor().has_value());
}

TEST_F(SubidaMedios, UnFalloDelAlmacenamientoLlegaComoOtroFalloSinMotivo)
{
    // Solo un administrador escribe en "ge-enlaces".
    BaseDatosPrueba::instancia().ejecutar("UPDATE public.usuarios SET rol = 'usuario' WHERE id = '" +
                                          _usuario + "'");
    const QString png = escribir(ruta(u"a.png"_s), codificar(foto(20, 20), "png"));
    const auto r = esperar(subirArchivoImagen(_enlace, u"a.png"_s, repositorio(), png));
    // The photo is small and valid, so it gets through preparation and the failure comes from the
    // storage refusing the write.
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(r.error().clase, ErrorSubidaMedio::Clase::otro);
    EXPECT_EQ(motivoDeFallo(r.error()), std::nullopt);
    // The name is admitted but the file was never written, so this fails for lack of content. It
    // shares the class "otro" with the refused upload, and a caller cannot tell the two apart by
    // class.
    const auto sinFichero = esperar(subirArchivoImagen(_enlace, u"b.png"_s, repositorio(), ruta(u"b.png"_s)));
    ASSERT_FALSE(sinFichero.ok());
    EXPECT_EQ(sinFichero.error().clase, ErrorSubidaMedio::Clase::otro);
}
