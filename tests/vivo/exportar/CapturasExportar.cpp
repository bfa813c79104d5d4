// Herramienta (no es una prueba): abre bajo X (Xvfb) un visor con seis pantallas y guarda lo que enseña
// la pantalla del servidor X con el diálogo de exportar (todas elegidas, en imagen y en vídeo) y con la
// píldora durante un vídeo y al acabar, con el grabador del programa de verdad.
//
//   DISPLAY=:124 QT_QPA_PLATFORM=xcb build/velmora_capturas_exportar CARPETA

#include "CanalGrabadorMp4.h"

#include "Diagrama/Exportar/GrabacionVideo.h"
#include "Plataforma/Canales/Mensajero.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Vivo/Exportar/DialogoExportar.h"
#include "Vivo/Exportar/ExportadorDiagrama.h"
#include "Vivo/Exportar/PiezasDialogoExportar.h"
#include "Vivo/Visor/DiagramaVisor.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <QCoroTask>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace CapturasExportar {

// Builds a six-screen document, shows it in a real window and walks through two exports, one
// cancelled in its dialog and one that records a video, saving four pictures on the way. The
// exports are coroutines left running while main pumps events for fixed stretches of real time, so
// the waits decide what each picture catches. They report their end through a shared flag, hecho.
// The exit code is 0 when the video export ends, 1 if the dialog never appears and 2 if the export
// is still running after the time limit.
std::string pantalla(const std::string& id, const std::string& nombre, int ancho, int alto, unsigned fondo)
{
    // The values go into the JSON unescaped, so a name must not hold quotes or backslashes. The
    // prefixes t, f and u keep element ids distinct: screen a gets ta, fa and ua. The pipe turns
    // 80 short of the right edge and ends 80 above the bottom: at 1920 × 1080 it goes from 560,390
    // to 1840,390 and down to 1840,1000.
    return R"({"id":")" + id + R"(","nombre":")" + nombre + R"(","tamano":{"ancho":)" +
           std::to_string(ancho) + R"(,"alto":)" + std::to_string(alto) + R"(},"fondo":{"color":)" +
           std::to_string(fondo) + R"(},"elementos":[{"id":"t)" + id +
           R"(","tipo":"texto","marco":{"x":80,"y":60,"ancho":900,"alto":140},"texto":")" + nombre +
           R"(","estiloTexto":{"tamano":80,"color":4280361249}},{"id":"f)" + id +
           R"(","tipo":"forma","marco":{"x":80,"y":260,"ancho":420,"alto":260},"caja":{"relleno":4290652440,"radio":24}},)"
           R"({"id":"u)" +
           id + R"(","tipo":"tuberia","marco":{"x":0,"y":0,"ancho":10,"alto":10},"puntos":[[560,390],[)" +
           std::to_string(ancho - 80) + R"(,390],[)" + std::to_string(ancho - 80) + R"(,)" +
           std::to_string(alto - 80) +
           R"(]],"grosor":28,"color":4286611584,"colorFluido":4278255360,"flujo":"siempre","velocidad":140}]})";
}

Diagrama documento()
{
    const std::string texto =
        R"({"version":1,"pantallaInicialId":"a","transicion":"deslizar","velocidad":"normal","pantallas":[)" +
        pantalla("a", "Sala de máquinas", 1920, 1080, 4294440951u) + "," +
        pantalla("b", "Cámaras", 1920, 1080, 4293128957u) + "," +
        pantalla("c", "Resumen", 1024, 768, 4294963676u) + "," +
        pantalla("d", "Torre", 1080, 1920, 4293457385u) + "," +
        pantalla("e", "Planta baja", 1920, 1200, 4294241263u) + "," +
        pantalla("f", "Cuadro", 1000, 1000, 4293718014u) + "]}";
    auto r = Diagrama::desdeTexto(QByteArrayView(texto.data(), static_cast<qsizetype>(texto.size())));
    return r.ok() ? r.valor() : Diagrama::nuevo();
}

void esperar(int ms)
{
    QElapsedTimer t;
    t.start();
    // Pumping events instead of sleeping keeps animations, timers and the suspended coroutines
    // moving during the wait.
    while (t.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

void guardar(QWidget* ventana, const QString& ruta)
{
    // Window 0 is the whole screen, cropped afterwards to the window, so the picture holds what
    // the server really displays. The widget must be top-level, since the geometry of a child is
    // relative to its parent.
    ventana->screen()->grabWindow(0).toImage().copy(ventana->geometry()).save(ruta);
    std::printf("%s\n", qPrintable(ruta));
}

QCoro::Task<> correr(QCoro::Task<> tarea, bool* hecho)
{
    // The task is taken by value so that this coroutine's frame owns it while suspended. Callers
    // drop the returned task and the work goes on, so hecho must outlive it.
    co_await std::move(tarea);
    *hecho = true;
}

} // namespace CapturasExportar

int main(int argc, char** argv)
{
    using namespace CapturasExportar;
    QApplication aplicacion(argc, argv);
    const QString carpeta = argc > 1 ? QString::fromLocal8Bit(argv[1]) : u"."_s;
    QTemporaryDir videos;
    CanalGrabadorMp4 canal;
    Mensajero::registrar(QString::fromUtf16(GrabacionVideo::canal),
                         [&canal](const QString& m, const QVariant& a) { return canal.manejar(m, a); });

    // Declared before navegador, so it is destroyed after it.
    ExportadorDiagrama exportador;
    Navegador navegador;
    auto* pagina = new QWidget;
    auto* capa = new QVBoxLayout(pagina);
    capa->setContentsMargins(24, 24, 24, 24);
    DiagramaVisor::Parametros p;
    p.diagrama = documento();
    p.exportador = &exportador;
    auto* visor = new DiagramaVisor(std::move(p), pagina);
    capa->addWidget(visor);
    navegador.empujar(pagina, Transicion::ninguna());
    // The server's screen needs at least 1280 × 800 from its origin, or the crop would reach
    // outside the grabbed image.
    navegador.setGeometry(0, 0, 1280, 800);
    navegador.show();
    esperar(1500);

    // El diálogo con las seis pantallas, todas elegidas.
    bool hecho = false;
    // Returns at the first suspension, with the dialog waiting for an answer.
    correr(exportador.exportar(pagina), &hecho);
    esperar(1500);
    auto* dialogo = navegador.findChild<DialogoExportar*>();
    if (!dialogo)
        return 1;
    dialogo->botonTodas()->click();
    esperar(900);
    guardar(&navegador, carpeta + u"/dialogo_seis_pantallas.png"_s);
    dialogo->tarjetaFormato(FormatoExportar::mp4)->click();
    esperar(900);
    guardar(&navegador, carpeta + u"/dialogo_seis_pantallas_video.png"_s);
    dialogo->findChild<QWidget*>(u"cancelarExportar"_s)->setFocus();
    static_cast<QAbstractButton*>(dialogo->findChild<QWidget*>(u"cancelarExportar"_s))->click();
    // The cancelled task sets the same hecho, so it has to end within this wait, before the flag
    // is cleared; a late end would pass for the video's.
    esperar(800);

    // Un vídeo de 5 s de otra pantalla: la píldora mientras graba y al acabar.
    hecho = false;
    correr(exportador.exportarCon(pagina, OpcionesExportar(FormatoExportar::mp4, 0.5, {u"b"_s}, 5, false)),
           &hecho);
    esperar(600);
    for (QFileDialog* d : navegador.findChildren<QFileDialog*>(u"destinoExportar"_s)) {
        if (!d->isVisible())
            continue;
        d->findChild<QLineEdit*>(u"fileNameEdit"_s)->setText(videos.filePath(u"camaras.mp4"_s));
        // Invoked by name because accept is protected in QFileDialog.
        QMetaObject::invokeMethod(d, "accept");
    }
    // Shorter than the 5 s recording, so the picture catches the pill while it still records.
    esperar(3500);
    guardar(&navegador, carpeta + u"/pildora_grabando.png"_s);
    QElapsedTimer t;
    t.start();
    while (!hecho && t.elapsed() < 20000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    // Long enough for the pill to settle, and well under the 6 s after which a saved notice closes
    // by itself.
    esperar(700);
    guardar(&navegador, carpeta + u"/pildora_guardado.png"_s);
    // The registered handler holds a reference to canal, a local, so it is replaced before canal
    // is destroyed.
    Mensajero::registrar(QString::fromUtf16(GrabacionVideo::canal), {});
    return hecho ? 0 : 2;
}
