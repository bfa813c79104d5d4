// El visor de vídeo sin pantalla, con un clip que escribe el grabador MP4 del programa: la copia temporal
// (siempre un fichero nuevo dentro de la carpeta de cachés del usuario, sea cual sea el nombre del archivo,
// sin pisarse y fuera al cerrarse el visor), los saltos del teclado en los dos extremos, los pasos del
// volumen, el origen de la ampliación, el cambio de disposición, los textos de tiempo y el fallo de carga.

#include "GrabadorMp4.h"
#include "Kit/Marco/SnackBarUtils.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Overlay.h"
#include "Plataforma/Toolkit/Transicion.h"
#include "Plataforma/Visores/VisorVideoScreen.h"
#include "RelojFalso.h"
#include "UtilWidgets.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QAudioOutput>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMediaPlayer>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

// Tests a video viewer with a short clip recorded on the spot, and with bytes that are not video
// when only the temporary copy, a failure or the route matters. The clip is encoded once per
// process and shared; abrirListo mounts it in a navigator and waits until it has loaded. Loading
// and seeking happen in the real media player, so they are waited for in real time, while
// animations and the single-click delay advance with the fake clock. Files are compared through
// this reader, which gives an empty array when a file cannot be opened.
QByteArray leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Un MP4 H.264 de 64 × 48, 10 fotogramas por segundo durante `segundos`, de un color que cambia.
QByteArray clip(int segundos)
{
    // The folder and the clip disappear on return, so the function hands back bytes and not a
    // path.
    QTemporaryDir carpeta;
    const QString ruta = carpeta.path() + u"/clip.mp4"_s;
    GrabadorMp4 grabador;
    // Any recorder failure gives empty bytes, which abrirListo turns into a null viewer and the
    // test into a failed assertion.
    if (grabador.iniciar(ruta, 64, 48, 10, 200'000) != GrabadorMp4::correcto)
        return {};
    // Ten frames per second. Red rises and blue falls by 3 per frame: over eight seconds i reaches
    // 79, so red ends at 237 and blue at 18, both within a byte. From frame 86 on the values would
    // wrap.
    for (int i = 0; i < segundos * 10; ++i) {
        QByteArray rgba;
        rgba.reserve(64 * 48 * 4);
        for (int p = 0; p < 64 * 48; ++p)
            rgba.append(char(i * 3)).append(char(120)).append(char(255 - i * 3)).append(char(255));
        if (grabador.anadir(rgba, 64, 1) != GrabadorMp4::correcto)
            return {};
    }
    // The file is read only after terminar succeeds, since until then the recording is not closed.
    return grabador.terminar() == GrabadorMp4::correcto ? leer(ruta) : QByteArray();
}

// A local static is encoded on first use and kept for the rest of the run. An empty result is kept
// too, so the other tests that need the clip would fail with it.
const QByteArray& clipDeOcho()
{
    static const QByteArray bytes = clip(8);
    return bytes;
}

TEST(CopiaVideo, DentroDeLaCacheDelUsuarioSinPisarseYSeVaAlCerrar)
{
    // canonicalPath resolves symbolic links, so both sides of the later comparison are real paths.
    // It is empty when the folder does not exist, which the assertion stops.
    const QString cache =
        QDir(QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)).canonicalPath();
    ASSERT_FALSE(cache.isEmpty());
    // A repeated name, a relative path that climbs out, a Windows path and an absolute one: none
    // may decide where the copy goes.
    const QStringList nombres = {u"clip.mp4"_s, u"clip.mp4"_s, u"../../../tmp/clip.mp4"_s,
                                 u"C:\\Usuarios\\tecnico\\clip.mp4"_s, u"/etc/passwd"_s};
    std::vector<std::unique_ptr<VisorVideoScreen>> visores;
    QStringList ficheros;
    for (int i = 0; i < nombres.size(); ++i) {
        // Contents differ in length and letter: 32 times 'a', 33 times 'b' and so on, so a
        // mixed-up copy is noticed. The viewers stay alive in the vector so that all their copies
        // exist at once.
        visores.push_back(
            std::make_unique<VisorVideoScreen>(QByteArray(32 + i, char('a' + i)), nombres.at(i), [] {}));
        const QString f = visores.back()->fichero();
        ASSERT_FALSE(f.isEmpty()) << nombres.at(i).toStdString();
        // The slash after the folder matters: without it, a sibling folder whose name merely
        // begins the same way would pass.
        EXPECT_TRUE(QFileInfo(f).canonicalFilePath().startsWith(cache + u'/')) << f.toStdString();
        EXPECT_FALSE(ficheros.contains(f)) << "dos copias en el mismo fichero";
        ficheros << f;
    }
    // Cada copia guarda sus bytes: la segunda "clip.mp4" no pisó a la primera.
    for (int i = 0; i < ficheros.size(); ++i)
        EXPECT_EQ(leer(ficheros.at(i)), QByteArray(32 + i, char('a' + i))) << i;
    // Destroying the viewers is what deletes their copies.
    visores.clear();
    for (const QString& f : std::as_const(ficheros))
        EXPECT_FALSE(QFile::exists(f)) << f.toStdString();
}

struct CasoTiempo
{
    qint64 ms;
    const char* texto;
};

// Milliseconds are cut, not rounded: 999 is still 00:00. 65 min 9.5 s drops a whole hour and the
// half second to give 05:09, and a negative time counts as zero.
TEST(TiempoVideo, MinutosDentroDeLaHoraYSegundosConDosCifras)
{
    const CasoTiempo casos[] = {
        {0, "00:00"},
        {999, "00:00"},
        {(5 * 60 + 3) * 1000, "05:03"},
        // Las horas no se ven: 1 h 5 min 3 s se lee como 5 min 3 s.
        {(3600 + 5 * 60 + 3) * 1000, "05:03"},
        {(65 * 60 + 9) * 1000 + 500, "05:09"},
        {(59 * 60 + 59) * 1000, "59:59"},
        {-2000, "00:00"},
    };
    for (const CasoTiempo& c : casos)
        EXPECT_EQ(VisorVideoScreen::formatoDuracion(c.ms), QString::fromLatin1(c.texto)) << c.ms;
}

// Keeps the viewer inside a navigator under a fake clock. Helpers that wait for the player use
// real time, because the fake clock does not move playback.
class VisorVideo : public testing::Test
{
protected:
    void SetUp() override
    {
        Fuentes::registrar();
        _navegador = std::make_unique<Navegador>();
    }
    // The navigator is destroyed first, then pending events run and deferred deletions are forced,
    // so no player or widget from one test is alive in the next.
    void TearDown() override
    {
        _navegador.reset();
        UtilWidgets::procesar();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // The navigator takes the viewer. Here the default close action is empty, which leaves closing
    // to the viewer itself: it then pops its own route.
    VisorVideoScreen* abrir(QByteArray datos, QSize tamano = QSize(1200, 800),
                            std::function<void()> cerrar = {})
    {
        auto* visor = new VisorVideoScreen(std::move(datos), u"Puesta en marcha.mp4"_s, std::move(cerrar));
        _navegador->reemplazarTodas(visor, Transicion::ninguna());
        UtilWidgets::mostrar(_navegador.get(), tamano);
        return visor;
    }

    // Abre el clip de ocho segundos, espera a que esté listo y lo pausa al principio.
    VisorVideoScreen* abrirListo(QSize tamano = QSize(1200, 800))
    {
        const QByteArray& bytes = clipDeOcho();
        // Null stands for both a clip that could not be recorded and one that did not load in 15
        // seconds; callers assert on it before using the viewer.
        if (bytes.isEmpty())
            return nullptr;
        VisorVideoScreen* v = abrir(bytes, tamano);
        if (!QTest::qWaitFor([v] { return !v->cargando(); }, 15000))
            return nullptr;
        // The video is playing at this point. Tests that need a fixed position call pausarEn
        // afterwards.
        return v;
    }

    // Pausing comes first, because a playing video would move past the exact millisecond awaited.
    // Seeking is asynchronous, so the position is polled until it matches.
    static void pausarEn(VisorVideoScreen* v, qint64 ms)
    {
        v->reproductor()->pause();
        v->reproductor()->setPosition(ms);
        EXPECT_TRUE(QTest::qWaitFor([v, ms] { return v->reproductor()->position() == ms; }, 5000));
    }

    // Builds the events by hand so that they can carry the auto-repeat flag, which QTest::keyClick
    // does not offer. They go straight to the widget, whatever has the focus.
    static void tecla(QWidget* w, Qt::Key k, bool repeticion = false)
    {
        QKeyEvent pulsada(QEvent::KeyPress, k, Qt::NoModifier, QString(), repeticion);
        QApplication::sendEvent(w, &pulsada);
        QKeyEvent soltada(QEvent::KeyRelease, k, Qt::NoModifier, QString(), repeticion);
        QApplication::sendEvent(w, &soltada);
    }

    // Same filter as the snack bar itself: only cards with its object name, and only labels longer
    // than one character.
    QStringList mensajes() const
    {
        QStringList textos;
        for (QWidget* w : _navegador->overlay()->entradas()) {
            if (w->objectName() != QLatin1String(SnackBarUtils::nombreTarjeta))
                continue;
            for (QLabel* l : w->findChildren<QLabel*>())
                if (l->text().size() > 1)
                    textos << l->text();
        }
        return textos;
    }

    // False both for a hidden control and for one that does not exist, so a negative check accepts
    // either.
    static bool visible(QWidget* v, const QString& nombre)
    {
        auto* w = v->findChild<QWidget*>(nombre);
        return w && w->isVisible();
    }

    // Comes before the navigator so that it is destroyed after the widgets.
    RelojFalso _reloj;
    std::unique_ptr<Navegador> _navegador;
};

TEST_F(VisorVideo, EmpiezaSoloAlCienPorCienYLasFlechasNoSalenDelVideo)
{
    VisorVideoScreen* v = abrirListo();
    ASSERT_NE(v, nullptr) << "el clip no llegó a estar listo";
    EXPECT_EQ(v->reproductor()->playbackState(), QMediaPlayer::PlayingState);
    EXPECT_DOUBLE_EQ(v->reproductor()->audioOutput()->volume(), 1.0);
    EXPECT_EQ(v->findChild<QLabel*>(u"valorVolumenVideo"_s)->text(), u"100"_s);
    const qint64 duracion = v->reproductor()->duration();
    // A loose bound, since the reported duration need not be exactly eight seconds. Later checks
    // use the reported value.
    ASSERT_GT(duracion, 7000);
    EXPECT_EQ(v->textoDuracion(), VisorVideoScreen::formatoDuracion(duracion));

    // Espacio pausa y reanuda.
    tecla(v, Qt::Key_Space);
    EXPECT_EQ(v->reproductor()->playbackState(), QMediaPlayer::PausedState);
    tecla(v, Qt::Key_Space);
    EXPECT_EQ(v->reproductor()->playbackState(), QMediaPlayer::PlayingState);

    // From 2000 a jump back of five seconds would be negative, so it has to stop at 0.
    pausarEn(v, 2000);
    // A la izquierda en los primeros cinco segundos: el principio.
    tecla(v, Qt::Key_Left);
    QTRY_COMPARE_WITH_TIMEOUT(v->reproductor()->position(), 0, 5000);
    tecla(v, Qt::Key_Right);
    QTRY_COMPARE_WITH_TIMEOUT(v->reproductor()->position(), VisorVideoScreen::saltoMs, 5000);
    EXPECT_EQ(v->findChild<QLabel*>(u"posicionVideo"_s)->text(), u"00:05"_s);
    // Una tecla mantenida solo cuenta una vez.
    tecla(v, Qt::Key_Left, true);
    // Real time for an unwanted jump to take effect; checking at once could miss one still on its
    // way.
    UtilWidgets::procesar(50);
    EXPECT_EQ(v->reproductor()->position(), VisorVideoScreen::saltoMs);
    // Cerca del final: justo el final.
    tecla(v, Qt::Key_Right);
    // 5000 + 5000 goes beyond the clip, so the position has to be the duration itself. The slider
    // works in milliseconds too.
    QTRY_COMPARE_WITH_TIMEOUT(v->reproductor()->position(), duracion, 5000);
    EXPECT_EQ(v->findChild<QSlider*>(u"avanceVideo"_s)->value(), duracion);
}

TEST_F(VisorVideo, ElVolumenSoloTomaPasosDeCincoYSuPanelSeAbreConElBoton)
{
    VisorVideoScreen* v = abrirListo();
    ASSERT_NE(v, nullptr);
    auto* panel = v->findChild<QWidget*>(u"panelVolumenVideo"_s);
    EXPECT_FALSE(panel->isVisible());
    QTest::mouseClick(v->findChild<QToolButton*>(u"botonVolumenVideo"_s), Qt::LeftButton);
    // The open state changes with the click, but the panel's visibility is checked only after its
    // animation has had 300 ms.
    EXPECT_TRUE(v->panelVolumenAbierto());
    _reloj.avanzar(300ms);
    ASSERT_TRUE(panel->isVisible());
    // Un quinto de la caja, bajo la barra y a su derecha.
    EXPECT_NEAR(panel->width(), v->cajaVideo().width() / 5, 1);
    EXPECT_EQ(panel->geometry().right(), v->findChild<QWidget*>(u"barraVideo"_s)->geometry().right());
    EXPECT_GT(panel->height(), 20);

    auto* deslizador = v->findChild<QSlider*>(u"deslizadorVolumenVideo"_s);
    auto* valor = v->findChild<QLabel*>(u"valorVolumenVideo"_s);
    // Goes through every slider position: step 7, for instance, is volume 0.35 and text "35". The
    // audio output stores its volume as a float, hence the tolerance there and not in the viewer's
    // own value.
    for (int paso = 0; paso <= VisorVideoScreen::pasosVolumen; ++paso) {
        deslizador->setValue(paso);
        EXPECT_DOUBLE_EQ(v->volumen(), paso * 0.05);
        EXPECT_NEAR(v->reproductor()->audioOutput()->volume(), paso * 0.05, 1e-6);
        EXPECT_EQ(valor->text(), QString::number(paso * 5));
    }
    // Un valor entre pasos cae en el más cercano.
    v->fijarVolumen(0.37);
    // 0.37 / 0.05 = 7.4, so the nearest step is 7. Volume, slider and text must all agree on it.
    EXPECT_DOUBLE_EQ(v->volumen(), 0.35);
    EXPECT_EQ(deslizador->value(), 7);
    EXPECT_EQ(valor->text(), u"35"_s);

    QTest::mouseClick(v->findChild<QToolButton*>(u"botonVolumenVideo"_s), Qt::LeftButton);
    _reloj.avanzar(300ms);
    EXPECT_FALSE(panel->isVisible());
}

// The point is given as a fraction so that the cases hold for whatever size the video box takes.
struct CasoZoom
{
    const char* nombre;
    // El punto del doble clic como parte de la caja (0 a 1).
    double fx, fy;
};

class ZoomVideo : public VisorVideo, public testing::WithParamInterface<CasoZoom>
{
};

// Covers two opposite corners and the centre, because the origin depends on the point and is
// limited to the range −1 to 1.
TEST_P(ZoomVideo, ElDobleClicAmpliaAlDobleHaciaSuPuntoYOtroLoDevuelve)
{
    VisorVideoScreen* v = abrirListo();
    ASSERT_NE(v, nullptr);
    const QRectF caja = v->cajaVideo();
    const QPointF punto(caja.left() + GetParam().fx * caja.width(),
                        caja.top() + GetParam().fy * caja.height());
    QTest::mouseDClick(v, Qt::LeftButton, Qt::NoModifier, punto.toPoint());
    EXPECT_TRUE(v->ampliado());
    // Desde la esquina de la pantalla con las medidas de la caja, dentro de −1 y 1.
    const QPointF esperado(std::clamp(2 * punto.x() / caja.width() - 1, -1.0, 1.0),
                           std::clamp(2 * punto.y() / caja.height() - 1, -1.0, 1.0));
    // In a box 1000 wide starting at x = 0, fraction 0.97 gives 2 × 970 / 1000 − 1 = 0.94. The
    // tolerance absorbs the rounding of the click to whole pixels.
    EXPECT_NEAR(v->origenZoom().x(), esperado.x(), 0.01);
    EXPECT_NEAR(v->origenZoom().y(), esperado.y(), 0.01);
    // 150 ms falls inside the animation, so the scale is strictly between the two ends. The next
    // 200 ms complete it.
    _reloj.avanzar(150ms);
    EXPECT_GT(v->escala(), 1.0);
    EXPECT_LT(v->escala(), 2.0);
    _reloj.avanzar(200ms);
    EXPECT_DOUBLE_EQ(v->escala(), 2.0);
    // El doble clic no cuenta además como un clic que pausa.
    _reloj.avanzar(std::chrono::milliseconds(QApplication::doubleClickInterval() + 50));
    EXPECT_EQ(v->reproductor()->playbackState(), QMediaPlayer::PlayingState);
    // The second double click lands on another point on purpose: while zoomed, it goes back to 1
    // wherever it falls.
    QTest::mouseDClick(v, Qt::LeftButton, Qt::NoModifier, caja.center().toPoint());
    EXPECT_FALSE(v->ampliado());
    _reloj.avanzar(350ms);
    EXPECT_DOUBLE_EQ(v->escala(), 1.0);
}

INSTANTIATE_TEST_SUITE_P(VisorVideo, ZoomVideo,
                         testing::Values(CasoZoom{"ArribaIzquierda", 0.02, 0.03},
                                         CasoZoom{"AbajoDerecha", 0.97, 0.96}, CasoZoom{"Centro", 0.5, 0.5}),
                         [](const testing::TestParamInfo<CasoZoom>& i) {
                             return std::string(i.param.nombre);
                         });

// A first click cannot yet be told from the start of a double click, so pausing waits for the
// system's double-click interval. The video therefore still plays right after the click and is
// paused once the clock reaches the interval.
TEST_F(VisorVideo, UnClicEnLaCajaPausaTrasElTiempoDelDobleClic)
{
    VisorVideoScreen* v = abrirListo();
    ASSERT_NE(v, nullptr);
    QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, v->cajaVideo().center().toPoint());
    EXPECT_EQ(v->reproductor()->playbackState(), QMediaPlayer::PlayingState);
    _reloj.avanzar(std::chrono::milliseconds(QApplication::doubleClickInterval()));
    EXPECT_EQ(v->reproductor()->playbackState(), QMediaPlayer::PausedState);
}

TEST_F(VisorVideo, EnUnaCajaEstrechaLosControlesVanAbajoSinVolumenNiTeclas)
{
    VisorVideoScreen* v = abrirListo();
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(visible(v, u"avanceVideo"_s));
    EXPECT_TRUE(visible(v, u"botonVolumenVideo"_s));
    EXPECT_FALSE(visible(v, u"panelEstrechoVideo"_s));
    // Opened while still wide, so that the check after narrowing shows the change of layout hides
    // an open panel.
    v->alternarPanelVolumen();

    _navegador->resize(560, 800);
    UtilWidgets::procesar();
    ASSERT_TRUE(v->estrecho());
    EXPECT_FALSE(visible(v, u"avanceVideo"_s));
    EXPECT_FALSE(visible(v, u"botonVolumenVideo"_s));
    EXPECT_FALSE(visible(v, u"panelVolumenVideo"_s));
    EXPECT_TRUE(visible(v, u"panelEstrechoVideo"_s));
    EXPECT_TRUE(visible(v, u"avanceVideoEstrecho"_s));
    EXPECT_TRUE(visible(v, u"cerrarVisor"_s));
    // El panel de abajo: 16 de los lados y 80 del borde inferior.
    const QRect panel = v->findChild<QWidget*>(u"panelEstrechoVideo"_s)->geometry();
    EXPECT_EQ(panel.left(), 16);
    // QRect::right() is left + width − 1, so a margin of 16 gives width − 17. In the same way, 80
    // from the bottom gives height − 81.
    EXPECT_EQ(panel.right(), v->width() - 17);
    EXPECT_EQ(panel.bottom(), v->height() - 81);
    // Sin teclas ni clic que pause.
    pausarEn(v, 1000);
    tecla(v, Qt::Key_Right);
    // Starting paused at 1000 makes any reaction visible: the right arrow would move the position,
    // while space or the click would resume playback.
    tecla(v, Qt::Key_Space);
    QTest::mouseClick(v, Qt::LeftButton, Qt::NoModifier, v->cajaVideo().center().toPoint());
    // Leaves time for a delayed single click to act before checking that nothing changed.
    _reloj.avanzar(1s);
    UtilWidgets::procesar(50);
    EXPECT_EQ(v->reproductor()->position(), 1000);
    EXPECT_EQ(v->reproductor()->playbackState(), QMediaPlayer::PausedState);
    EXPECT_EQ(v->findChild<QLabel*>(u"posicionVideoEstrecha"_s)->text(), u"00:01"_s);

    // Widening again must bring back the wide controls, so the change works in both directions.
    _navegador->resize(1000, 800);
    UtilWidgets::procesar();
    EXPECT_FALSE(v->estrecho());
    EXPECT_TRUE(visible(v, u"avanceVideo"_s));
    EXPECT_FALSE(visible(v, u"panelEstrechoVideo"_s));
}

TEST_F(VisorVideo, UnVideoQueNoSeAbreAvisaYSigueCargandoConVolver)
{
    int cerrados = 0;
    VisorVideoScreen* v = abrir(QByteArray(4096, 'x'), QSize(1200, 800), [&cerrados] { ++cerrados; });
    // The error comes from the real player, so it is waited for in real time. Exactly one message
    // must follow, with some detail after its fixed beginning.
    QTRY_VERIFY_WITH_TIMEOUT(!mensajes().isEmpty(), 15000);
    ASSERT_EQ(mensajes().size(), 1);
    EXPECT_TRUE(mensajes().first().startsWith(u"Error cargando video: "_s))
        << mensajes().first().toStdString();
    EXPECT_GT(mensajes().first().size(), QStringLiteral("Error cargando video: ").size());
    // A failed video stays in the loading state, which is what keeps the controls hidden and the
    // volume panel shut.
    EXPECT_TRUE(v->cargando());
    for (const QString& control :
         {u"avanceVideo"_s, u"pausaVideo"_s, u"botonVolumenVideo"_s, u"panelEstrechoVideo"_s})
        EXPECT_FALSE(visible(v, control)) << control.toStdString();
    // Teclas y clics no hacen nada; volver sí.
    tecla(v, Qt::Key_Space);
    v->alternarPanelVolumen();
    EXPECT_FALSE(v->panelVolumenAbierto());
    QTest::mouseClick(v->findChild<QToolButton*>(u"cerrarVisor"_s), Qt::LeftButton);
    // Here a close action was passed, so closing runs it once.
    EXPECT_EQ(cerrados, 1);
}

// The content does not matter here, only the route, so invalid bytes are enough and nothing waits
// for loading.
TEST_F(VisorVideo, SinAccionDeCerrarVolverSacaSuRuta)
{
    auto* debajo = new QWidget;
    _navegador->reemplazarTodas(debajo, Transicion::ninguna());
    UtilWidgets::mostrar(_navegador.get(), QSize(1200, 800));
    auto* visor = new VisorVideoScreen(QByteArray(64, 'x'), u"Vídeo.mp4"_s, {});
    _navegador->empujar(visor, Transicion::ninguna());
    UtilWidgets::procesar();
    ASSERT_EQ(_navegador->profundidad(), 2);
    QTest::mouseClick(visor->findChild<QToolButton*>(u"cerrarVisor"_s), Qt::LeftButton);
    UtilWidgets::procesar();
    EXPECT_EQ(_navegador->profundidad(), 1);
    // The widget below must be the top route again, which depth alone would not prove.
    EXPECT_EQ(_navegador->rutaDe(debajo), _navegador->rutaSuperior());
}

} // namespace
