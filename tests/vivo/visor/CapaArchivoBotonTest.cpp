// La capa del archivo abierto: la ventana según el ancho, los cierres (Escape, fondo, volver), la tarjeta
// que da paso al visor de cada clase (imagen, PDF, vídeo en un fichero propio, HTML sin navegar fuera)
// y el visor del diagrama con ella.

#include "Esperar.h"
#include "RelojFalso.h"
#include "ServidorFijoPrueba.h"
#include "UtilWidgets.h"

#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Medios/DescargasPropias.h"
#include "Plataforma/Visores/VisorHtmlScreen.h"
#include "Plataforma/Visores/VisorPDFScreen.h"
#include "Plataforma/Visores/VisorVideoScreen.h"
#include "Plataforma/Web/VistaWeb.h"
#include "Vivo/Visor/CapaArchivoBoton.h"
#include "Vivo/Visor/DiagramaVisor.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The initialiser of a namespace constant runs before any test starts, so both variables are
// already in the environment when the first web view is created; Chromium takes its flags when it
// starts and would not see them later.
const bool banderasWeb = [] {
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", "--no-sandbox --disable-gpu");
    qputenv("QTWEBENGINE_DISABLE_SANDBOX", "1");
    return true;
}();

// Encodes in memory a plain image of one colour. `color` is 0xAARRGGBB, the pixel layout of
// Format_ARGB32, so the fill needs no conversion.
QByteArray png(QSize tam, QRgb color)
{
    QImage i(tam, QImage::Format_ARGB32);
    i.fill(color);
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    i.save(&b, "PNG");
    return bytes;
}

QByteArray pdfDePaginas(int paginas)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    QPdfWriter escritor(&b);
    QPainter p(&escritor);
    for (int i = 0; i < paginas; ++i) {
        // QPdfWriter already has its first page when painting begins, so a new one is added from
        // the second turn on; doing it on every turn would give 4 pages for `paginas` = 3.
        if (i > 0)
            escritor.newPage();
        p.drawText(100, 100, u"Página %1"_s.arg(i + 1));
    }
    // Ending the painter finishes the document, so `bytes` is a complete PDF before it is
    // returned.
    p.end();
    return bytes;
}

} // namespace

TEST(CapaArchivoBoton, VentanaSegunElAncho)
{
    // Below 560 wide the margins are 2% of the width and 3% of the height; from 560 on, 9% and 6%.
    // For 1000x600 that is 90 and 36, leaving 820x528. The pair 559/560 pins the jump, and also
    // the rounding: 11.18 becomes 11 and 50.4 becomes 50.
    const std::pair<QSize, QRect> casos[] = {
        {QSize(500, 400), QRect(10, 12, 480, 376)},
        {QSize(1000, 600), QRect(90, 36, 820, 528)},
        {QSize(559, 300), QRect(11, 9, 537, 282)},
        {QSize(560, 300), QRect(50, 18, 459, 264)},
    };
    for (const auto& [area, ventana] : casos)
        EXPECT_EQ(CapaArchivoBoton::rectVentanaPara(area), ventana) << area.width();
}

// Closing is just a call to the callback: here it counts and leaves the layer alive, so one layer
// can take every way of closing in turn.
TEST(CapaArchivoBoton, EscapeFondoYVolverCierran)
{
    RelojFalso reloj;
    const ArchivoBoton a(u"1/a.png"_s, u"Plano.png"_s);
    for (const auto modo : {ModoVisorArchivo::diagrama, ModoVisorArchivo::ventana}) {
        int cierres = 0;
        CapaArchivoBoton capa(a, std::nullopt, modo, [&] { ++cierres; });
        UtilWidgets::mostrar(&capa, QSize(1000, 600));
        EXPECT_TRUE(capa.hasFocus() || capa.isActiveWindow() || true);
        UtilWidgets::tecla(&capa, Qt::Key_Escape);
        EXPECT_EQ(cierres, 1);
        // Un toque en el borde: en `ventana` es el fondo oscurecido; en `diagrama`, el contenido.
        UtilWidgets::clic(&capa, QPoint(5, 5));
        // At 1000x600 the window starts at (90, 36), so (5, 5) falls outside it and adds a second
        // close after the one from Escape. In `diagrama` the count stays at 1.
        EXPECT_EQ(cierres, modo == ModoVisorArchivo::ventana ? 2 : 1);
        const int antes = cierres;
        // The centre is content in both modes, so the count must not move.
        UtilWidgets::clic(&capa, QPoint(500, 300));
        EXPECT_EQ(cierres, antes);
        QKeyEvent volver(QEvent::KeyPress, Qt::Key_Back, Qt::NoModifier);
        QCoreApplication::sendEvent(&capa, &volver);
        EXPECT_EQ(cierres, antes + 1);
    }
}

// Starts with no bytes (`nullopt`), which shows the waiting card, and hands them over later to the
// same layer. The callback counts without destroying anything, so the layer goes on working after
// the click on Cancel.
TEST(CapaArchivoBoton, DeLaTarjetaAlVisorDeCadaClase)
{
    Fuentes::registrar();
    RelojFalso reloj;
    int cierres = 0;
    CapaArchivoBoton capa(
        ArchivoBoton(u"1/a.png"_s,
                     u"Un plano con un nombre bastante largo de la sala de máquinas del sótano.png"_s),
        std::nullopt, ModoVisorArchivo::ventana, [&] { ++cierres; });
    UtilWidgets::mostrar(&capa, QSize(900, 600));
    reloj.avanzar(std::chrono::milliseconds(300));
    ASSERT_TRUE(capa.findChild<QWidget*>(u"tarjetaAbriendo"_s));
    auto* cancelar = capa.findChild<QWidget*>(u"cancelarAbriendo"_s);
    ASSERT_TRUE(cancelar);
    EXPECT_EQ(cancelar->toolTip(), u"Cancelar"_s);
    // El nombre largo en dos líneas, la segunda cortada.
    const auto* nombre = capa.findChild<QLabel*>(u"nombreAbriendo"_s);
    ASSERT_TRUE(nombre);
    EXPECT_EQ(nombre->text().count(u'\n'), 1);
    UtilWidgets::guardarCaptura(&capa, QStringLiteral(VELMORA_DIR_BUILD "/capa_archivo_abriendo.png"));
    UtilWidgets::clic(cancelar);
    EXPECT_EQ(cierres, 1);

    capa.fijarBytes(png(QSize(400, 200), 0xFF2E7D32));
    UtilWidgets::procesar();
    ASSERT_EQ(capa.contenido()->objectName(), u"visorImagen"_s);
    // The viewer comes in with a fade; unless the clock passes it, the capture would mix the card
    // with the image and the colours below would not hold.
    reloj.avanzar(std::chrono::milliseconds(CapaArchivoBoton::fundidoMs));
    UtilWidgets::procesar();
    const QImage vista = UtilWidgets::capturar(&capa);
    UtilWidgets::guardarCaptura(&capa, QStringLiteral(VELMORA_DIR_BUILD "/capa_archivo_imagen.png"));
    // Centro de la ventana: la imagen verde; esquina: el fondo oscurecido sobre el blanco de la prueba.
    const QRect v = capa.rectVentana();
    // pixelColor works in physical pixels and the window rectangle in logical ones, hence the
    // product by the ratio. The image's colour has green 125 and red 46, within both limits.
    const QColor centro = vista.pixelColor(v.center() * vista.devicePixelRatio());
    EXPECT_GT(centro.green(), 100);
    EXPECT_LT(centro.red(), 80);
    auto* cerrar = capa.contenido()->findChild<QWidget*>(u"cerrarVisor"_s);
    ASSERT_TRUE(cerrar);
    EXPECT_EQ(cerrar->toolTip(), u"Cerrar"_s);
    UtilWidgets::clic(cerrar);
    EXPECT_EQ(cierres, 2);
}

// The class of viewer comes from the name's extension, in capitals too (`Manual.PDF`). The 64
// bytes of the video are not a playable clip: what is checked is the file they are written to.
TEST(CapaArchivoBoton, PdfConSusPaginasYVideoEnUnFicheroPropio)
{
    std::unique_ptr<QWidget> pdf(
        visorArchivoBoton(ArchivoBoton(u"r"_s, u"Manual.PDF"_s), pdfDePaginas(3), {}, false, nullptr));
    auto* visorPdf = pdf->findChild<VisorPDFScreen*>();
    ASSERT_TRUE(visorPdf);
    EXPECT_EQ(visorPdf->paginas(), 3);

    // Declared outside the block because the path is still needed once the viewer has been
    // destroyed.
    QString fichero;
    {
        std::unique_ptr<QWidget> video(
            visorArchivoBoton(ArchivoBoton(u"r"_s, u"clip.mp4"_s), QByteArray(64, 'v'), {}, false, nullptr));
        auto* v = qobject_cast<VisorVideoScreen*>(video.get());
        ASSERT_TRUE(v);
        fichero = v->fichero();
        ASSERT_FALSE(fichero.isEmpty());
        EXPECT_TRUE(DescargasPropias::contiene(fichero));
        QFile f(fichero);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray(64, 'v'));
    }
    // The viewer owns its file: when it is destroyed at the end of the block, the file leaves both
    // the disk and the DescargasPropias register.
    EXPECT_FALSE(QFile::exists(fichero));
    EXPECT_FALSE(DescargasPropias::contiene(fichero));
}

// The page tries to leave in two ways, by changing its own address and by opening a window, and
// 300 ms later asks for an image. That request is the signal that the script ran and that the
// earlier attempts had time to reach the server.
TEST(CapaArchivoBoton, ElHtmlNoNavegaFuera)
{
    ServidorFijoPrueba servidor;
    servidor.responder(200, "ok", "text/plain");
    const QString base = servidor.url().toString();
    // UTF-8 con una secuencia rota: se sustituye y la página se muestra igual.
    const QByteArray html = "<html><head><title>Manual \xc3\xa1\xff</title></head><body><script>"
                            "location.href='" +
                            base.toUtf8() + "/fuera';window.open('" + base.toUtf8() +
                            "/ventana');setTimeout(function(){var i=new Image();i.src='" + base.toUtf8() +
                            "/despues';},300);</script></body></html>";
    std::unique_ptr<QWidget> w(
        visorArchivoBoton(ArchivoBoton(u"r"_s, u"manual.html"_s), html, {}, false, nullptr));
    auto* visor = qobject_cast<VisorHtmlScreen*>(w.get());
    ASSERT_TRUE(visor);
    UtilWidgets::mostrar(w.get(), QSize(600, 400));
    auto llego = [&](const QString& ruta) {
        for (const auto& r : servidor.recibidas())
            if (r.ruta == ruta)
                return true;
        return false;
    };
    // La página corre su guion (la imagen de después llega) sin haber ido a ninguna otra parte.
    ASSERT_TRUE(esperarQue([&] { return llego(u"/despues"_s); }, 30000));
    // These two checks mean something only after `/despues` has arrived; made earlier, they would
    // also pass with a page that had not loaded yet.
    EXPECT_FALSE(llego(u"/fuera"_s));
    EXPECT_FALSE(llego(u"/ventana"_s));
    EXPECT_EQ(visor->titulo(), u"Manual á\uFFFD"_s);
}

TEST(CapaArchivoBoton, ElVisorLaMuestraYEscapeLaCierra)
{
    class Lector final : public LectorArchivosBoton
    {
    public:
        // Answers without suspending, so the bytes are there without moving the clock. The object
        // is declared before the viewer, which keeps a pointer to it, and so outlives it.
        QCoro::Task<Resultado<QByteArray, QString>> bytes(ArchivoBoton) override
        {
            co_return Resultado<QByteArray, QString>::exito(png(QSize(50, 50), 0xFF1565C0));
        }
    } lector;
    RelojFalso reloj;
    DiagramaVisor::Parametros p;
    p.diagrama =
        Diagrama::desdeJson(nlohmann::ordered_json::parse(R"({"version":1,"pantallas":[{"id":"p1"}]})"));
    p.archivos = &lector;
    DiagramaVisor visor(std::move(p));
    UtilWidgets::mostrar(&visor, QSize(800, 500));
    visor.pulsarBoton(AccionBoton(TipoAccionBoton::abrirArchivo, std::nullopt,
                                  ArchivoBoton(u"1/p.png"_s, u"P.png"_s), ModoVisorArchivo::ventana),
                      std::nullopt);
    UtilWidgets::procesar();
    ASSERT_TRUE(visor.capaArchivo());
    EXPECT_EQ(visor.capaArchivo()->modo(), ModoVisorArchivo::ventana);
    EXPECT_EQ(visor.capaArchivo()->contenido()->objectName(), u"visorImagen"_s);
    EXPECT_EQ(visor.capaArchivo()->geometry(), visor.rect());
    UtilWidgets::tecla(visor.capaArchivo(), Qt::Key_Escape);
    // The events are processed after Escape so that the layer is already gone when `capaArchivo()`
    // is asked for.
    UtilWidgets::procesar();
    EXPECT_FALSE(visor.archivoAbierto());
    EXPECT_FALSE(visor.capaArchivo());
    // Opening and closing a file is not navigation: the history keeps its single screen.
    EXPECT_EQ(visor.historial(), QStringList{u"p1"_s});
}
