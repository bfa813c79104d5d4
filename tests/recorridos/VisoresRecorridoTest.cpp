// Los visores de documentos en manos de una persona, desde las copias sin conexión: sin red al arrancar, la
// aplicación abre la pantalla de las copias; el PDF se abre en su visor y allí se salta de página por el
// número, se amplía con la ficha (y el doble clic la devuelve al 100 %), se busca con sus pasos y se copia
// una selección arrastrada; la barra compacta al estrechar la ventana. El vídeo se pausa con la tecla, salta
// con las flechas, abre su panel de volumen y lo baja arrastrando, se amplía al doble con un doble clic en
// una esquina y pasa a la disposición estrecha. Un manual HTML se muestra, sus enlaces no salen de él y su
// ancla lleva a su sitio.

#include "Fotogramas.h"
#include "GrabadorMp4.h"
#include "Recorrido.h"

#include "../plataforma/visores/DocumentosPrueba.h"
#include "Main/Arranque/Entorno.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Cajas/Caja.h"
#include "Plataforma/Sistema/Carpetas.h"
#include "Plataforma/Visores/BusquedaPdf.h"
#include "Plataforma/Visores/ColumnaPaginasPdf.h"
#include "Plataforma/Visores/VisorHtmlScreen.h"
#include "Plataforma/Visores/VisorPDFScreen.h"
#include "Plataforma/Visores/VisorVideoScreen.h"
#include "Plataforma/Web/VistaWeb.h"

#include <nlohmann/json.hpp>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMediaPlayer>
#include <QPainter>
#include <QScreen>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QWebEnginePage>
#include <QWebEngineView>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace VisoresRecorridoTest {

// Un MP4 H.264 de 320 × 240 a 10 fotogramas por segundo durante `segundos`: una franja clara que cruza un
// fondo azul, escrito con el grabador del programa.
QByteArray clip(int segundos)
{
    QTemporaryDir carpeta;
    const QString ruta = carpeta.path() + u"/clip.mp4"_s;
    GrabadorMp4 grabador;
    if (grabador.iniciar(ruta, 320, 240, 10, 400'000) != GrabadorMp4::correcto)
        return {};
    const int fotogramas = segundos * 10;
    for (int i = 0; i < fotogramas; ++i) {
        QImage imagen(320, 240, QImage::Format_RGBA8888);
        imagen.fill(QColor(30, 60, 160));
        QPainter p(&imagen);
        p.fillRect(QRect(i * 300 / fotogramas, 0, 20, 240), QColor(250, 210, 60));
        p.end();
        const QByteArray rgba(reinterpret_cast<const char*>(imagen.constBits()), imagen.sizeInBytes());
        if (grabador.anadir(rgba, 320, 1) != GrabadorMp4::correcto)
            return {};
    }
    if (grabador.terminar() != GrabadorMp4::correcto)
        return {};
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

const char* const manual = R"HTML(<html><head><title>Manual de puesta en marcha</title></head>
<body style="font-family:sans-serif;margin:32px">
<h1>Puesta en marcha de la enfriadora</h1>
<p><a id="fuera" href="https://example.com/manual">Versión en la web</a> ·
<a id="ancla" href="#averias">Averías frecuentes</a></p>
<div style="height:2400px;background:linear-gradient(#fff,#eef)">Comprobaciones previas</div>
<h2 id="averias">Averías frecuentes</h2><p>Alta presión: revise el condensador.</p>
</body></html>)HTML";

class VisoresRecorrido : public Recorrido::Prueba
{
protected:
    void SetUp() override
    {
        // Las copias en la carpeta de documentos y su caja, antes de que la aplicación la abra.
        const QString carpeta = Carpetas::documentos() + u"/Velmora sin conexión"_s;
        QDir().mkpath(carpeta);
        _pdf = carpeta + u"/Manual enfriadora.pdf"_s;
        QFile f(_pdf);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(DocumentosPrueba::pdf(12, {u"Compresor de tornillo"_s, u"Presostato de alta presión"_s}));
        f.close();
        const QString video = carpeta + u"/Puesta en marcha.mp4"_s;
        const QByteArray bytesVideo = clip(12);
        ASSERT_FALSE(bytesVideo.isEmpty());
        QFile fv(video);
        ASSERT_TRUE(fv.open(QIODevice::WriteOnly | QIODevice::Truncate));
        fv.write(bytesVideo);
        fv.close();
        const QString html = carpeta + u"/Manual puesta en marcha.html"_s;
        QFile fh(html);
        ASSERT_TRUE(fh.open(QIODevice::WriteOnly | QIODevice::Truncate));
        fh.write(manual);
        fh.close();
        AlmacenCajas::instancia().setCarpeta(Carpetas::documentos());
        auto caja = AlmacenCajas::instancia().abrir(u"offline_files"_s);
        ASSERT_TRUE(caja.ok());
        ASSERT_TRUE(caja.valor()->vaciar().ok());
        ASSERT_TRUE(caja.valor()
                        ->agregar(nlohmann::ordered_json{{"name", "Manual enfriadora.pdf"},
                                                         {"path", _pdf.toStdString()},
                                                         {"date", "2024-07-10T09:30:00"}})
                        .ok());
        ASSERT_TRUE(caja.valor()
                        ->agregar(nlohmann::ordered_json{{"name", "Puesta en marcha.mp4"},
                                                         {"path", video.toStdString()},
                                                         {"date", "2024-07-09T09:30:00"}})
                        .ok());
        ASSERT_TRUE(caja.valor()
                        ->agregar(nlohmann::ordered_json{{"name", "Manual puesta en marcha.html"},
                                                         {"path", html.toStdString()},
                                                         {"date", "2024-07-08T09:30:00"}})
                        .ok());
        // Sin red: el nombre con el que la aplicación prueba la conexión no existe.
        escribirEntorno(u"sin-red.invalid"_s);
        Recorrido::Prueba::SetUp();
    }
    void TearDown() override
    {
        Recorrido::Prueba::TearDown();
        escribirEntorno(u"localhost"_s);
    }

    void escribirEntorno(const QString& host)
    {
        auto& servidor = ServidorBackendPrueba::instancia();
        nlohmann::ordered_json j;
        j["activo"] = "recorridos";
        j["entornos"]["recorridos"] = {{"supabaseUrl", servidor.url().toStdString()},
                                       {"supabaseAnonKey", servidor.claveAnon().toStdString()},
                                       {"hostConectividad", host.toStdString()},
                                       {"actualizacionesHabilitadas", false},
                                       {"urlNube", servidor.urlNube().toStdString()},
                                       {"correoSoporte", "soporte@velmora.test"},
                                       {"direccionPostal", "Calle de la Demostración 1, 28001 Madrid"}};
        const QString ruta =
            QDir::temp().filePath(u"entorno-visores-%1.json"_s.arg(QCoreApplication::applicationPid()));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QByteArray::fromStdString(j.dump()));
        f.close();
        Entorno::olvidarParaPruebas();
        ASSERT_TRUE(Entorno::cargarDesde(ruta).ok());
        QFile::remove(ruta);
    }

    // Abre la copia de ese nombre con un clic en su tarjeta.
    bool abrirCopia(const QString& nombre)
    {
        QWidget* tarjeta = nullptr;
        EXPECT_TRUE(esperarQue(
            [&] {
                for (QWidget* t : ventana()->findChildren<QWidget*>(u"tarjetaArchivo"_s))
                    if (t->accessibleName() == nombre && Recorrido::seVe(t))
                        tarjeta = t;
                return tarjeta != nullptr;
            },
            30000))
            << "no se ve la copia " << nombre.toStdString();
        if (tarjeta == nullptr)
            return false;
        asentar();
        captura(u"copias"_s);
        clic(tarjeta, QPoint(200, tarjeta->height() / 2));
        return true;
    }

    VisorPDFScreen* abrirPdf()
    {
        if (!abrirCopia(u"Manual enfriadora.pdf"_s))
            return nullptr;
        VisorPDFScreen* visor = nullptr;
        EXPECT_TRUE(esperarQue([&] {
            visor = llamado<VisorPDFScreen>(u"visorPdf"_s);
            return visor != nullptr && visor->paginas() == 12;
        }));
        asentar();
        return visor;
    }

    // Espera a que las páginas a la vista estén dibujadas (las dibuja otro hilo).
    void paginasDibujadas(VisorPDFScreen* visor)
    {
        EXPECT_TRUE(esperarQue([&] {
            return visor->columna()->dibujada(visor->paginaActual() - 1) &&
                   visor->columna()->pendientes() == 0;
        }));
        avanzar(100ms);
        EXPECT_TRUE(esperarQue([&] { return visor->columna()->pendientes() == 0; }));
    }

    void dobleClic(QWidget* w, QPoint en = QPoint(-1, -1))
    {
        QWindow* ventanaW = w->window()->windowHandle();
        const QPoint punto = w->mapTo(w->window(), en.x() < 0 ? w->rect().center() : en);
        QTest::mouseMove(ventanaW, punto);
        avanzar(48ms);
        QTest::mouseDClick(ventanaW, Qt::LeftButton, Qt::NoModifier, punto);
        avanzar(48ms);
    }

    void arrastrar(QWidget* w, QPoint desde, QPoint hasta)
    {
        QWindow* ventanaW = w->window()->windowHandle();
        const QPoint a = w->mapTo(w->window(), desde);
        const QPoint b = w->mapTo(w->window(), hasta);
        QTest::mouseMove(ventanaW, a);
        avanzar(48ms);
        QTest::mousePress(ventanaW, Qt::LeftButton, Qt::NoModifier, a);
        for (int i = 1; i <= 8; ++i) {
            QTest::mouseMove(ventanaW, a + (b - a) * i / 8);
            avanzar(16ms);
        }
        QTest::mouseRelease(ventanaW, Qt::LeftButton, Qt::NoModifier, b);
        avanzar(48ms);
    }

    QString _pdf;
};

TEST_F(VisoresRecorrido, UnPdfDeLasCopiasConSuNumeroSuAmpliacionSuBusquedaYUnaSeleccion)
{
    VisorPDFScreen* visor = abrirPdf();
    ASSERT_NE(visor, nullptr);
    EXPECT_TRUE(conTexto(u"1 de 12 páginas"_s));
    paginasDibujadas(visor);
    comprobarFotograma(u"abierto"_s);

    // El número de página: uno que no existe avisa; uno que sí, salta.
    clic(llamado(u"campoPagina"_s));
    tecla(Qt::Key_A, Qt::ControlModifier);
    teclear(u"40"_s);
    tecla(Qt::Key_Return);
    EXPECT_TRUE(esperarQue([&] { return conTexto(u"Número de página inválido"_s) != nullptr; }));
    EXPECT_EQ(visor->paginaActual(), 1);
    tecla(Qt::Key_A, Qt::ControlModifier);
    teclear(u"7"_s);
    tecla(Qt::Key_Return);
    EXPECT_TRUE(esperarQue([&] { return conTexto(u"7 de 12 páginas"_s) != nullptr; }));
    quieto(4s);
    // Las flechas del teclado, con el foco en las páginas.
    clic(llamado(u"paginaSiguiente"_s));
    EXPECT_EQ(visor->paginaActual(), 8);
    clic(llamado(u"ultimaPagina"_s));
    EXPECT_TRUE(conTexto(u"12 de 12 páginas"_s));
    clic(llamado(u"primeraPagina"_s));
    EXPECT_TRUE(conTexto(u"1 de 12 páginas"_s));

    // La ficha de la ampliación: dos pasos y el doble clic sobre el porcentaje.
    clic(llamado(u"aumentarZoom"_s));
    clic(llamado(u"aumentarZoom"_s));
    EXPECT_TRUE(conTexto(u"150%"_s));
    paginasDibujadas(visor);
    comprobarFotograma(u"ampliado"_s);
    captura(u"ampliado"_s);
    dobleClic(llamado(u"porcentajeZoomPdf"_s));
    EXPECT_TRUE(conTexto(u"100%"_s));

    // La búsqueda: baja su barra, cuenta y da la vuelta.
    clic(llamado(u"buscarTexto"_s));
    avanzar(400ms);
    ASSERT_TRUE(llamado(u"campoBusquedaPdf"_s));
    EXPECT_TRUE(llamado(u"campoBusquedaPdf"_s)->hasFocus());
    teclear(u"compresor"_s);
    tecla(Qt::Key_Return);
    ASSERT_TRUE(esperarQue([&] { return conTexto(u"1 / 12"_s) != nullptr; }));
    clic(llamado(u"buscarSiguiente"_s));
    clic(llamado(u"buscarSiguiente"_s));
    EXPECT_TRUE(conTexto(u"3 / 12"_s));
    EXPECT_EQ(visor->paginaActual(), 3);
    clic(llamado(u"buscarAnterior"_s));
    EXPECT_TRUE(conTexto(u"2 / 12"_s));
    paginasDibujadas(visor);
    asentar();
    captura(u"busqueda"_s);

    // Una selección arrastrada sobre la segunda línea de la página a la vista, copiada con Ctrl+C.
    ColumnaPaginasPdf* columna = visor->columna();
    const int pagina = visor->paginaActual() - 1;
    const QRectF r = columna->rectPagina(pagina);
    const double e = columna->escala();
    const QPoint desde = columna->viewport()->mapTo(columna, (r.topLeft() + QPointF(50, 172) * e).toPoint());
    const QPoint hasta = columna->viewport()->mapTo(columna, (r.topLeft() + QPointF(520, 190) * e).toPoint());
    QApplication::clipboard()->clear();
    arrastrar(columna, desde, hasta);
    EXPECT_EQ(columna->textoSeleccionado().trimmed(), u"Presostato de alta presión"_s);
    tecla(Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().trimmed(), u"Presostato de alta presión"_s);
    avanzar(300ms);
    captura(u"seleccion"_s);

    // Cerrar la búsqueda quita los resaltados.
    clic(llamado(u"cerrarBusquedaPdf"_s));
    asentar();
    EXPECT_EQ(visor->busqueda()->total(), 0);
    EXPECT_FALSE(llamado(u"campoBusquedaPdf"_s));

    // Estrecha: sin los pasos de página y con la píldora.
    cambiarTamano(QSize(560, 800));
    asentar();
    EXPECT_TRUE(visor->compacto());
    EXPECT_FALSE(llamado(u"paginaSiguiente"_s));
    EXPECT_TRUE(conTexto(QString::number(visor->paginaActual()) + u" / 12"_s));
    paginasDibujadas(visor);
    comprobarFotograma(u"compacto"_s);
    captura(u"compacto"_s);
    cambiarTamano(QSize(1280, 800));
    asentar();

    // Volver deja la lista de copias.
    clic(llamado(u"cerrarVisor"_s));
    asentar();
    EXPECT_TRUE(esperarQue([&] { return llamado<VisorPDFScreen>(u"visorPdf"_s) == nullptr; }));
    EXPECT_TRUE(llamado(u"tarjetaArchivo"_s));
}

TEST_F(VisoresRecorrido, UnVideoDeLasCopiasConSusSaltosSuVolumenYSuAmpliacion)
{
    ASSERT_TRUE(abrirCopia(u"Puesta en marcha.mp4"_s));
    VisorVideoScreen* visor = nullptr;
    ASSERT_TRUE(esperarQue([&] {
        visor = llamado<VisorVideoScreen>(u"visorVideo"_s);
        return visor != nullptr && !visor->cargando();
    })) << "el vídeo no llegó a estar listo";
    asentar();
    // Empieza solo, al 100 %; la tecla de espacio lo pausa.
    EXPECT_EQ(visor->reproductor()->playbackState(), QMediaPlayer::PlayingState);
    EXPECT_TRUE(conTexto(u"00:12"_s));
    tecla(Qt::Key_Space);
    EXPECT_EQ(visor->reproductor()->playbackState(), QMediaPlayer::PausedState);

    // Las flechas: cinco segundos adelante, y atrás sin pasar del principio.
    visor->reproductor()->setPosition(1000);
    ASSERT_TRUE(esperarQue([&] { return visor->reproductor()->position() == 1000; }));
    tecla(Qt::Key_Right);
    EXPECT_TRUE(esperarQue([&] { return visor->reproductor()->position() == 6000; }));
    EXPECT_TRUE(esperarQue([&] { return conTexto(u"00:06"_s) != nullptr; }));
    tecla(Qt::Key_Left);
    tecla(Qt::Key_Left);
    EXPECT_TRUE(esperarQue([&] { return visor->reproductor()->position() == 0; }));
    tecla(Qt::Key_Right);
    EXPECT_TRUE(esperarQue([&] { return visor->reproductor()->position() == 5000; }));
    // El fotograma del salto llega aparte: la franja clara ya cruzó un tercio de la imagen.
    EXPECT_TRUE(esperarQue([&] {
        const QImage f = visor->fotograma();
        return !f.isNull() && QColor(f.pixel(f.width() * 4 / 10, f.height() / 2)).red() > 200;
    }));
    asentar();
    comprobarFotograma(u"video"_s);
    captura(u"video_ancho"_s);

    // El panel del volumen: se abre con su botón y baja arrastrando el deslizador.
    clic(llamado(u"botonVolumenVideo"_s));
    avanzar(400ms);
    auto* deslizador = llamado<QSlider>(u"deslizadorVolumenVideo"_s);
    ASSERT_TRUE(deslizador && Recorrido::seVe(deslizador));
    EXPECT_TRUE(conTexto(u"100"_s, llamado(u"panelVolumenVideo"_s)));
    arrastrar(deslizador, QPoint(deslizador->width() - 5, deslizador->height() / 2),
              QPoint(deslizador->width() / 2, deslizador->height() / 2));
    EXPECT_LT(visor->volumen(), 0.8);
    EXPECT_GT(visor->volumen(), 0.2);
    const int porCien = static_cast<int>(std::lround(visor->volumen() * 100));
    EXPECT_EQ(porCien % 5, 0);
    EXPECT_TRUE(conTexto(QString::number(porCien), llamado(u"panelVolumenVideo"_s)));
    comprobarFotograma(u"volumen"_s);
    captura(u"video_volumen"_s);
    clic(llamado(u"botonVolumenVideo"_s));
    avanzar(400ms);
    EXPECT_FALSE(visor->panelVolumenAbierto());

    // Doble clic cerca de la esquina de arriba a la izquierda de la caja: al doble hacia ese lado.
    const QRectF caja = visor->cajaVideo();
    const QPoint esquina = (caja.topLeft() + QPointF(30, 30)).toPoint();
    dobleClic(visor, esquina);
    avanzar(400ms);
    EXPECT_TRUE(visor->ampliado());
    EXPECT_DOUBLE_EQ(visor->escala(), 2.0);
    EXPECT_LT(visor->origenZoom().x(), -0.5);
    EXPECT_LT(visor->origenZoom().y(), -0.5);
    // El doble clic no pausa ni reanuda.
    avanzar(600ms);
    EXPECT_EQ(visor->reproductor()->playbackState(), QMediaPlayer::PausedState);
    comprobarFotograma(u"ampliado"_s);
    captura(u"video_ampliado"_s);
    dobleClic(visor, esquina);
    avanzar(400ms);
    EXPECT_DOUBLE_EQ(visor->escala(), 1.0);

    // Estrecha: los controles abajo, sin volumen.
    cambiarTamano(QSize(560, 800));
    asentar();
    EXPECT_TRUE(visor->estrecho());
    EXPECT_FALSE(llamado(u"botonVolumenVideo"_s));
    EXPECT_TRUE(llamado(u"panelEstrechoVideo"_s));
    comprobarFotograma(u"estrecho"_s);
    captura(u"video_estrecho"_s);
    // Reproducir desde el panel de abajo.
    clic(llamado(u"pausaVideoEstrecha"_s));
    EXPECT_EQ(visor->reproductor()->playbackState(), QMediaPlayer::PlayingState);
    cambiarTamano(QSize(1280, 800));
    asentar();

    clic(llamado(u"cerrarVisor"_s));
    asentar();
    EXPECT_TRUE(esperarQue([&] { return llamado<VisorVideoScreen>(u"visorVideo"_s) == nullptr; }));
    EXPECT_TRUE(llamado(u"tarjetaArchivo"_s));
}

TEST_F(VisoresRecorrido, UnManualHtmlDeLasCopiasSeLeeSinSalirDeEl)
{
    // La vista de Chromium pinta con OpenGL; la ejecución con sanitizadores lo quita.
    if (qEnvironmentVariable("QT_XCB_GL_INTEGRATION") == u"none"_s)
        GTEST_SKIP() << "sin OpenGL no hay vista web que mirar";
    ASSERT_TRUE(abrirCopia(u"Manual puesta en marcha.html"_s));
    VisorHtmlScreen* visor = nullptr;
    ASSERT_TRUE(esperarQue(
        [&] {
            visor = llamado<VisorHtmlScreen>(u"visorHtml"_s);
            return visor != nullptr && visor->estado() != VisorHtmlScreen::Estado::Cargando;
        },
        30000));
    ASSERT_EQ(visor->estado(), VisorHtmlScreen::Estado::Listo) << visor->error().toStdString();
    EXPECT_TRUE(conTexto(u"Manual puesta en marcha.html"_s));
    QWebEngineView* vista = visor->vista()->vista();
    const auto evaluar = [&](const QString& script) {
        QVariant resultado;
        bool hecho = false;
        vista->page()->runJavaScript(script, [&](const QVariant& v) {
            resultado = v;
            hecho = true;
        });
        EXPECT_TRUE(esperarQue([&] { return hecho; }, 10000)) << script.toStdString();
        return resultado;
    };
    EXPECT_EQ(visor->titulo(), u"Manual de puesta en marcha"_s);
    asentar();
    // Lo que la pantalla enseña de la vista (Chromium compone aparte, a su paso).
    const auto enPantalla = [&] {
        const QRect zona(vista->mapToGlobal(QPoint(0, 0)), vista->size());
        return QGuiApplication::primaryScreen()->grabWindow(0).toImage().copy(zona);
    };
    const auto conTinta = [](const QImage& imagen) {
        for (int y = 0; y < imagen.height(); y += 2)
            for (int x = 0; x < imagen.width(); x += 2)
                if (qGray(imagen.pixel(x, y)) < 80)
                    return true;
        return false;
    };
    EXPECT_TRUE(esperarQue([&] { return conTinta(enPantalla()); })) << "la página no llegó a la pantalla";
    const QImage arriba = enPantalla();
    Fotogramas::capturaVentana(ventana(), u"VisoresRecorrido_manual"_s);
    const QUrl direccion = vista->url();
    const auto centro = [&](const QString& id) {
        const QVariantList xy =
            evaluar(u"(function(){var r=document.getElementById('"_s + id +
                    u"').getBoundingClientRect();return [r.left+r.width/2,r.top+r.height/2];})()"_s)
                .toList();
        return xy.size() == 2 ? QPoint(xy[0].toInt(), xy[1].toInt()) : QPoint();
    };
    QWidget* destino = vista->focusProxy();
    ASSERT_TRUE(destino);
    // Un clic de verdad en el enlace de fuera: nada cambia.
    clic(destino, centro(u"fuera"_s));
    quieto(1s);
    EXPECT_EQ(vista->url(), direccion);
    EXPECT_EQ(evaluar(u"window.scrollY"_s).toInt(), 0);
    // El ancla lleva a su sección.
    clic(destino, centro(u"ancla"_s));
    EXPECT_TRUE(esperarQue([&] { return evaluar(u"window.scrollY"_s).toInt() > 1000; }));
    EXPECT_EQ(vista->url().adjusted(QUrl::RemoveFragment), direccion.adjusted(QUrl::RemoveFragment));
    EXPECT_TRUE(esperarQue([&] {
        const QImage ahora = enPantalla();
        return conTinta(ahora) && ahora != arriba;
    })) << "la sección del ancla no llegó a la pantalla";
    Fotogramas::capturaVentana(ventana(), u"VisoresRecorrido_manual_ancla"_s);

    clic(llamado(u"cerrarVisor"_s));
    asentar();
    EXPECT_TRUE(esperarQue([&] { return llamado<VisorHtmlScreen>(u"visorHtml"_s) == nullptr; }));
    EXPECT_TRUE(llamado(u"tarjetaArchivo"_s));
}

} // namespace VisoresRecorridoTest
