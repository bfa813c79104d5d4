// Exportar la pantalla sembrada de 1920 × 1080 (200 tarjetas, 150 iconos, 60 tuberías que fluyen, 300
// etiquetas y 2 gráficas; con VELMORA_ICONOS_ANIMADOS=1, los iconos también se mueven):
//   (a) un PNG a escala 1 y 2: la captura del lienzo de un visor por el camino de trama a esa escala y el
//       PNG en franjas (lo que hace el exportador), frente a QWidget::grab de un visor que enseña la misma
//       pantalla a ese tamaño más la codificación: con el PNG de Qt (libpng, la de siempre) y con el
//       mismo PNG en franjas; y las partes por separado;
//   (b) un vídeo de 10 s a 1080p30 de principio a fin: cada fotograma pintado por el lienzo a la hora de
//       su hueco, pasado a RGBA y mandado por el canal del grabador del programa con uno en camino (lo que
//       hace el bucle de la grabación), frente a la orden ffmpeg con los mismos fotogramas en crudo (el
//       primer segundo, diez veces) y el mismo preajuste (bench/grabador/instalar.sh la instala).
//
//   QT_QPA_PLATFORM=offscreen build/bench/bench_exportar (bench/exportar/medir.sh da las razones)

#include "MuestraDiagrama.h"
#include "RelojFalso.h"

#include "CanalGrabadorMp4.h"
#include "GrabadorMp4.h"

#include "Diagrama/Escena/PantallaDiagramaWidget.h"
#include "Diagrama/Exportar/CodificadorPng.h"
#include "Diagrama/Exportar/GrabacionVideo.h"
#include "Diagrama/Exportar/RelojGrabacion.h"
#include "Diagrama/Iconos/RegistroIconos.h"
#include "Vivo/Visor/DiagramaVisor.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace BenchExportar {

constexpr int huecos = 300;
constexpr int distintosFfmpeg = 30;

// El visor sobre la pantalla sembrada, con sus valores y los iconos animados, en su reloj simulado.
struct Visor
{
    ValoresMuestra valores;
    Diagrama documento = MuestraDiagrama::documento();
    std::unique_ptr<DiagramaVisor> visor;

    explicit Visor(QSize tamano)
    {
        MuestraDiagrama::fijarValores(valores, 0);
        DiagramaVisor::Parametros p;
        p.diagrama = documento;
        p.contexto = MuestraDiagrama::contexto(valores);
        visor = std::make_unique<DiagramaVisor>(std::move(p));
        visor->resize(tamano);
        visor->show();
        // Asentado: todas las cachés hechas a su tamaño y nada sucio.
        PantallaDiagramaWidget* l = visor->lienzo();
        l->escena().fijarPresupuestoMs(0);
        for (int i = 0; i < 5; ++i) {
            l->repaint();
            QCoreApplication::processEvents();
        }
        l->escena().fijarPresupuestoMs(PantallaDiagramaWidget::presupuestoMs);
    }
    PantallaDiagramaWidget* lienzo() const { return visor->lienzo(); }
};

QByteArray pngQt(const QImage& imagen)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    imagen.save(&b, "PNG");
    return bytes;
}

QString ffmpeg()
{
    const QString propio = qEnvironmentVariable("VELMORA_FFMPEG");
    return propio.isEmpty() ? QStandardPaths::findExecutable(u"ffmpeg"_s) : propio;
}

RespuestaMetodo respuesta(QFuture<RespuestaMetodo> f)
{
    f.waitForFinished();
    return f.result();
}

} // namespace BenchExportar

using namespace BenchExportar;

// (a) Lo que hace el exportador con la pantalla actual: captura del lienzo a la escala y PNG en franjas. El
// visor enseña la pantalla al tamaño del PNG, como el de la referencia.
static void PngCapturaLienzo(benchmark::State& estado)
{
    RelojFalso reloj;
    const double escala = static_cast<double>(estado.range(0));
    Visor v(QSize(1920, 1080) * static_cast<int>(estado.range(0)));
    for (auto _ : estado) {
        PantallaDiagramaWidget* l = v.lienzo();
        l->empezarCaptura(escala);
        QImage imagen = l->capturar(l->ultimoFotogramaMs());
        l->acabarCaptura();
        benchmark::DoNotOptimize(CodificadorPng::codificar(imagen).size());
        // Entre una exportación y otra el visor sigue (un fotograma), fuera de la medida.
        estado.PauseTiming();
        reloj.avanzar(16ms);
        estado.ResumeTiming();
    }
}
BENCHMARK(PngCapturaLienzo)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// Lo mismo con un visor más pequeño que el PNG (1280 × 720, lo normal en la ventana): la escena rehace
// sus cachés a la escala del PNG.
static void PngCapturaLienzoVisorPequeno(benchmark::State& estado)
{
    RelojFalso reloj;
    Visor v(QSize(1280, 720));
    const double escala = static_cast<double>(estado.range(0));
    for (auto _ : estado) {
        PantallaDiagramaWidget* l = v.lienzo();
        l->empezarCaptura(escala);
        QImage imagen = l->capturar(l->ultimoFotogramaMs());
        l->acabarCaptura();
        benchmark::DoNotOptimize(CodificadorPng::codificar(imagen).size());
        // Entre una exportación y otra el visor sigue (un fotograma), fuera de la medida.
        estado.PauseTiming();
        reloj.avanzar(16ms);
        estado.ResumeTiming();
    }
}
BENCHMARK(PngCapturaLienzoVisorPequeno)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3);

// La captura sola (visor pequeño) y el PNG en franjas solo (con su imagen ya pintada).
static void CapturaLienzo(benchmark::State& estado)
{
    RelojFalso reloj;
    Visor v(QSize(1280, 720));
    const double escala = static_cast<double>(estado.range(0));
    for (auto _ : estado) {
        PantallaDiagramaWidget* l = v.lienzo();
        l->empezarCaptura(escala);
        benchmark::DoNotOptimize(l->capturar(l->ultimoFotogramaMs()).constBits());
        l->acabarCaptura();
        // Entre una exportación y otra el visor sigue (un fotograma), fuera de la medida.
        estado.PauseTiming();
        reloj.avanzar(16ms);
        estado.ResumeTiming();
    }
}
BENCHMARK(CapturaLienzo)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// La captura sola con el visor al tamaño del PNG (sus cachés ya valen).
static void CapturaLienzoMismoTamano(benchmark::State& estado)
{
    RelojFalso reloj;
    const double escala = static_cast<double>(estado.range(0));
    Visor v(QSize(1920, 1080) * static_cast<int>(estado.range(0)));
    for (auto _ : estado) {
        PantallaDiagramaWidget* l = v.lienzo();
        l->empezarCaptura(escala);
        benchmark::DoNotOptimize(l->capturar(l->ultimoFotogramaMs()).constBits());
        l->acabarCaptura();
        estado.PauseTiming();
        reloj.avanzar(16ms);
        estado.ResumeTiming();
    }
}
BENCHMARK(CapturaLienzoMismoTamano)
    ->Arg(1)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5)
    ->Repetitions(3);

static void PngEnFranjas(benchmark::State& estado)
{
    RelojFalso reloj;
    Visor v(QSize(1920, 1080) * static_cast<int>(estado.range(0)));
    const QImage imagen = v.visor->grab().toImage();
    for (auto _ : estado)
        benchmark::DoNotOptimize(CodificadorPng::codificar(imagen).size());
}
BENCHMARK(PngEnFranjas)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// La referencia: un visor que enseña la pantalla al tamaño del PNG, QWidget::grab y la codificación.
static void PngGrabVisorQt(benchmark::State& estado)
{
    RelojFalso reloj;
    Visor v(QSize(1920, 1080) * static_cast<int>(estado.range(0)));
    for (auto _ : estado) {
        const QImage imagen = v.visor->grab().toImage();
        benchmark::DoNotOptimize(pngQt(imagen).size());
        // Entre una exportación y otra el visor sigue (un fotograma), fuera de la medida.
        estado.PauseTiming();
        reloj.avanzar(16ms);
        estado.ResumeTiming();
    }
}
BENCHMARK(PngGrabVisorQt)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

static void PngGrabVisorFranjas(benchmark::State& estado)
{
    RelojFalso reloj;
    Visor v(QSize(1920, 1080) * static_cast<int>(estado.range(0)));
    for (auto _ : estado) {
        const QImage imagen = v.visor->grab().toImage();
        benchmark::DoNotOptimize(CodificadorPng::codificar(imagen).size());
        // Entre una exportación y otra el visor sigue (un fotograma), fuera de la medida.
        estado.PauseTiming();
        reloj.avanzar(16ms);
        estado.ResumeTiming();
    }
}
BENCHMARK(PngGrabVisorFranjas)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->Iterations(5)->Repetitions(3);

// (b) Un vídeo de 10 s: 300 fotogramas del lienzo en captura a escala 1, cada uno a la hora de su hueco,
// en RGBA y por el canal con uno en camino; "iniciar" y "terminar" incluidos.
static void VideoDiezSegundos(benchmark::State& estado)
{
    QTemporaryDir dir;
    for (auto _ : estado) {
        estado.PauseTiming();
        RelojFalso reloj;
        Visor v(QSize(1280, 720));
        PantallaDiagramaWidget* l = v.lienzo();
        l->empezarCaptura(1);
        RelojGrabacion grabacion(&reloj);
        l->fijarTiempoCaptura([&grabacion](qint64 t) { return grabacion.horaCuantizada(t); });
        CanalGrabadorMp4 canal;
        estado.ResumeTiming();
        // Por fotograma, en ns: pintar en el lienzo, pasar a RGBA, esperar al fotograma en camino y el reloj
        // con lo que atiende el bucle de eventos (el visor enseña la captura escalada).
        qint64 tRender = 0;
        qint64 tRgba = 0;
        qint64 tEspera = 0;
        qint64 tAvanzar = 0;
        // Tres búferes que se turnan, como el bucle de la grabación.
        QByteArray bufers[3];
        int siguiente = 0;
        QByteArray* libre = &bufers[0];
        QByteArray* retenido = nullptr;
        std::optional<QFuture<RespuestaMetodo>> pendiente;
        bool empezado = false;
        for (int c = 0; c < huecos; ++c) {
            const qint64 hora = empezado ? grabacion.horaDeHueco(c) : reloj.monotonoMs().count();
            QElapsedTimer tt;
            tt.start();
            const QImage& imagen = l->capturar(hora);
            tRender += tt.nsecsElapsed();
            if (!empezado) {
                QVariantMap m{{u"ruta"_s, dir.filePath(u"v.mp4"_s)},
                              {u"ancho"_s, RelojGrabacion::par(imagen.width())},
                              {u"alto"_s, RelojGrabacion::par(imagen.height())},
                              {u"fps"_s, 30},
                              {u"bitrate"_s, RelojGrabacion::bitrate(imagen.width(), imagen.height())}};
                if (respuesta(canal.manejar(u"iniciar"_s, m)).tipo != RespuestaMetodo::Tipo::Exito) {
                    estado.SkipWithError("no se pudo iniciar");
                    return;
                }
                grabacion.iniciar();
                empezado = true;
            }
            tt.restart();
            GrabacionVideo::rgba(imagen, *libre);
            tRgba += tt.nsecsElapsed();
            if (retenido) {
                tt.restart();
                if (pendiente)
                    respuesta(*pendiente);
                tEspera += tt.nsecsElapsed();
                pendiente = canal.manejar(
                    u"fotograma"_s,
                    QVariantMap{{u"rgba"_s, *retenido}, {u"anchoOrigen"_s, imagen.width()}, {u"veces"_s, 1}});
            }
            retenido = libre;
            siguiente = (siguiente + 1) % 3;
            libre = &bufers[siguiente];
            // El reloj llega al hueco siguiente.
            tt.restart();
            reloj.avanzar(
                std::chrono::milliseconds(grabacion.horaDeHueco(c + 1) - reloj.monotonoMs().count()));
            tAvanzar += tt.nsecsElapsed();
        }
        if (pendiente)
            respuesta(*pendiente);
        respuesta(canal.manejar(
            u"fotograma"_s, QVariantMap{{u"rgba"_s, *retenido}, {u"anchoOrigen"_s, 1920}, {u"veces"_s, 1}}));
        if (respuesta(canal.manejar(u"terminar"_s, {})).tipo != RespuestaMetodo::Tipo::Exito)
            estado.SkipWithError("no se pudo cerrar");
        estado.PauseTiming();
        l->acabarCaptura();
        estado.ResumeTiming();
        estado.counters["render_ms"] = static_cast<double>(tRender) / 1e6 / huecos;
        estado.counters["rgba_ms"] = static_cast<double>(tRgba) / 1e6 / huecos;
        estado.counters["espera_ms"] = static_cast<double>(tEspera) / 1e6 / huecos;
        estado.counters["avanzar_ms"] = static_cast<double>(tAvanzar) / 1e6 / huecos;
    }
    estado.counters["fps"] = benchmark::Counter(huecos, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(VideoDiezSegundos)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

// La referencia: ffmpeg con los fotogramas del primer segundo de la misma grabación en crudo, diez veces.
static void ReferenciaFfmpeg(benchmark::State& estado)
{
    const QString programa = ffmpeg();
    if (programa.isEmpty()) {
        estado.SkipWithError("falta ffmpeg: ejecuta bench/grabador/instalar.sh");
        return;
    }
    QTemporaryDir dir;
    const QString crudo = dir.filePath(u"fotogramas.rgba"_s);
    {
        RelojFalso reloj;
        Visor v(QSize(1280, 720));
        PantallaDiagramaWidget* l = v.lienzo();
        l->empezarCaptura(1);
        QFile f(crudo);
        if (!f.open(QIODevice::WriteOnly)) {
            estado.SkipWithError("no se pudo escribir el fichero en crudo");
            return;
        }
        QByteArray rgba;
        for (int c = 0; c < distintosFfmpeg; ++c) {
            GrabacionVideo::rgba(l->capturar(reloj.monotonoMs().count()), rgba);
            f.write(rgba);
            reloj.avanzar(std::chrono::milliseconds((c + 1) * 1000 / 30 - c * 1000 / 30));
        }
    }
    const QStringList argumentos = {u"-hide_banner"_s,
                                    u"-loglevel"_s,
                                    u"error"_s,
                                    u"-y"_s,
                                    u"-stream_loop"_s,
                                    QString::number(huecos / distintosFfmpeg - 1),
                                    u"-f"_s,
                                    u"rawvideo"_s,
                                    u"-pix_fmt"_s,
                                    u"rgba"_s,
                                    u"-s"_s,
                                    u"1920x1080"_s,
                                    u"-r"_s,
                                    u"30"_s,
                                    u"-i"_s,
                                    crudo,
                                    u"-c:v"_s,
                                    u"libx264"_s,
                                    u"-preset"_s,
                                    QString::fromUtf8(GrabadorMp4::preajuste),
                                    u"-profile:v"_s,
                                    u"high"_s,
                                    u"-bf"_s,
                                    u"0"_s,
                                    u"-b:v"_s,
                                    QString::number(RelojGrabacion::bitrate(1920, 1080)),
                                    u"-pix_fmt"_s,
                                    u"yuv420p"_s,
                                    dir.filePath(u"r.mp4"_s)};
    for (auto _ : estado) {
        QProcess proceso;
        proceso.start(programa, argumentos);
        if (!proceso.waitForStarted() || !proceso.waitForFinished(-1) || proceso.exitCode() != 0) {
            estado.SkipWithError("ffmpeg falló");
            return;
        }
    }
    estado.counters["fps"] = benchmark::Counter(huecos, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ReferenciaFfmpeg)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->UseRealTime();

int main(int argc, char** argv)
{
    QApplication aplicacion(argc, argv);
    // VELMORA_ICONOS_ANIMADOS=1: los 150 iconos de la muestra, además, animados.
    const bool animados = qEnvironmentVariableIntValue("VELMORA_ICONOS_ANIMADOS") == 1;
    if (animados)
        RegistroIconos::instancia().aplicar(MuestraDiagrama::iconosAnimados());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (animados)
        RegistroIconos::instancia().aplicar({});
    return 0;
}
