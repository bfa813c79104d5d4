// El grabador MP4 sobre 300 fotogramas de 1920x1080: el paso de RGBA a I420 por fotograma, lo que el
// hilo de la interfaz queda parado por fotograma capturado (copiar los píxeles y entregar la llamada
// "fotograma" al canal) y la grabación entera frente a la orden `ffmpeg` con los mismos fotogramas en
// crudo y el mismo preajuste (bench/grabador/medir.sh). Los fotogramas salen de la escena sintética
// (`EscenaSintetica::fuente`): el gancho donde irá la pantalla sembrada del renderizador.

#include "CanalGrabadorMp4.h"
#include "EscenaSintetica.h"
#include "GrabadorMp4.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrentMap>

#include <algorithm>
#include <cmath>
#include <vector>

extern "C" {
#include <libavutil/frame.h>
#include <libswscale/swscale.h>
}

using namespace Qt::StringLiterals;

namespace BenchGrabador {

constexpr int totalFotogramas = 300;
// Escenas distintas que se repiten en los 300 fotogramas (cada una ocupa 8 MB en crudo).
constexpr int escenasDistintas = 30;

const std::vector<QByteArray>& escenas()
{
    static const std::vector<QByteArray> unicas = [] {
        std::vector<QByteArray> v;
        const auto fuente = EscenaSintetica::fuente();
        for (int i = 0; i < escenasDistintas; ++i) {
            const QImage imagen = fuente(i * 10);
            v.emplace_back(reinterpret_cast<const char*>(imagen.constBits()), imagen.sizeInBytes());
        }
        return v;
    }();
    return unicas;
}

const QByteArray& escena(int i)
{
    return escenas()[static_cast<size_t>(i % escenasDistintas)];
}

double percentil(std::vector<double> v, double p)
{
    std::sort(v.begin(), v.end());
    const size_t i =
        std::min(v.size() - 1, static_cast<size_t>(std::lround(p * static_cast<double>(v.size() - 1))));
    return v[i];
}

void ponerTiempos(benchmark::State& state, const std::vector<double>& ms)
{
    state.counters["mediana_ms"] = percentil(ms, 0.5);
    state.counters["p99_ms"] = percentil(ms, 0.99);
    state.counters["max_ms"] = percentil(ms, 1.0);
}

RespuestaMetodo esperarRespuesta(QFuture<RespuestaMetodo> futuro)
{
    futuro.waitForFinished();
    return futuro.result();
}

QString ffmpeg()
{
    const QString propio = qEnvironmentVariable("VELMORA_FFMPEG");
    return propio.isEmpty() ? QStandardPaths::findExecutable(u"ffmpeg"_s) : propio;
}

} // namespace BenchGrabador

using namespace BenchGrabador;

// RGBA a I420 de un fotograma 1080p (meta: <= 2 ms).
static void RgbaAI420(benchmark::State& state)
{
    QTemporaryDir dir;
    GrabadorMp4 grabador;
    if (grabador.iniciar(dir.filePath(u"c.mp4"_s), 1920, 1080, 30, 12'000'000) != GrabadorMp4::correcto) {
        state.SkipWithError("no se pudo iniciar");
        return;
    }
    escenas();
    std::vector<double> ms;
    for (auto _ : state) {
        ms.clear();
        for (int i = 0; i < totalFotogramas; ++i) {
            QElapsedTimer t;
            t.start();
            benchmark::DoNotOptimize(grabador.convertir(escena(i), 0));
            ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        }
    }
    ponerTiempos(state, ms);
    grabador.cancelar();
}
BENCHMARK(RgbaAI420)->Unit(benchmark::kMillisecond)->Iterations(1);

// La referencia de la conversión: libswscale con la misma matriz, por las mismas franjas en los mismos
// hilos (lo que hacía antes el grabador).
static void RgbaAI420Libswscale(benchmark::State& state)
{
    constexpr int ancho = 1920;
    constexpr int alto = 1080;
    constexpr int franjas = 4;
    AVFrame* destino = av_frame_alloc();
    destino->format = AV_PIX_FMT_YUV420P;
    destino->width = ancho;
    destino->height = alto;
    if (av_frame_get_buffer(destino, 0) < 0) {
        state.SkipWithError("sin memoria");
        return;
    }
    struct Franja
    {
        SwsContext* conversor = nullptr;
        int fila = 0;
        int filas = 0;
    };
    std::vector<Franja> partes;
    for (int i = 0; i < franjas; ++i) {
        Franja f;
        f.fila = i * (alto / franjas & ~1);
        f.filas = i + 1 == franjas ? alto - f.fila : alto / franjas & ~1;
        f.conversor = sws_getContext(ancho, f.filas, AV_PIX_FMT_RGBA, ancho, f.filas, AV_PIX_FMT_YUV420P,
                                     SWS_BILINEAR, nullptr, nullptr, nullptr);
        sws_setColorspaceDetails(f.conversor, sws_getCoefficients(SWS_CS_ITU709), 1,
                                 sws_getCoefficients(SWS_CS_ITU709), 0, 0, 1 << 16, 1 << 16);
        partes.push_back(f);
    }
    QThreadPool hilos;
    hilos.setMaxThreadCount(franjas);
    hilos.setExpiryTimeout(-1);
    escenas();
    std::vector<double> ms;
    for (auto _ : state) {
        ms.clear();
        for (int i = 0; i < totalFotogramas; ++i) {
            QElapsedTimer t;
            t.start();
            const auto* origen = reinterpret_cast<const std::uint8_t*>(escena(i).constData());
            const int zancada = ancho * 4;
            QtConcurrent::blockingMap(&hilos, partes, [&](const Franja& f) {
                const std::uint8_t* desde = origen + static_cast<std::ptrdiff_t>(f.fila) * zancada;
                const auto fila = static_cast<std::ptrdiff_t>(f.fila);
                std::uint8_t* planos[3] = {destino->data[0] + fila * destino->linesize[0],
                                           destino->data[1] + fila / 2 * destino->linesize[1],
                                           destino->data[2] + fila / 2 * destino->linesize[2]};
                sws_scale(f.conversor, &desde, &zancada, 0, f.filas, planos, destino->linesize);
            });
            ms.push_back(static_cast<double>(t.nsecsElapsed()) / 1e6);
        }
    }
    ponerTiempos(state, ms);
    for (Franja& f : partes)
        sws_freeContext(f.conversor);
    av_frame_free(&destino);
}
BENCHMARK(RgbaAI420Libswscale)->Unit(benchmark::kMillisecond)->Iterations(1);

// Lo que el hilo de la interfaz queda parado por fotograma capturado: copiar los píxeles de la imagen
// a la lista de bytes del canal y entregar la llamada (meta: <= 4 ms); "entrega_*", solo la llamada.
// La respuesta se espera fuera de la medida, como la espera asíncrona de la aplicación.
static void BloqueoInterfazPorFotograma(benchmark::State& state)
{
    QTemporaryDir dir;
    const auto fuente = EscenaSintetica::fuente();
    const QImage imagen = fuente(0);
    std::vector<double> ms;
    std::vector<double> entrega;
    for (auto _ : state) {
        CanalGrabadorMp4 canal;
        esperarRespuesta(canal.manejar(u"iniciar"_s, QVariantMap{{u"ruta"_s, dir.filePath(u"b.mp4"_s)}}));
        ms.clear();
        entrega.clear();
        for (int i = 0; i < totalFotogramas; ++i) {
            QElapsedTimer t;
            t.start();
            QByteArray bytes(reinterpret_cast<const char*>(imagen.constBits()), imagen.sizeInBytes());
            const qint64 copiado = t.nsecsElapsed();
            auto futuro = canal.manejar(u"fotograma"_s, QVariantMap{{u"rgba"_s, std::move(bytes)}});
            const qint64 total = t.nsecsElapsed();
            ms.push_back(static_cast<double>(total) / 1e6);
            entrega.push_back(static_cast<double>(total - copiado) / 1e6);
            esperarRespuesta(std::move(futuro));
        }
        esperarRespuesta(canal.manejar(u"cancelar"_s, {}));
    }
    ponerTiempos(state, ms);
    state.counters["entrega_mediana_ms"] = percentil(entrega, 0.5);
    state.counters["entrega_p99_ms"] = percentil(entrega, 0.99);
}
BENCHMARK(BloqueoInterfazPorFotograma)->Unit(benchmark::kMillisecond)->Iterations(1);

// La grabación entera por el canal: "iniciar", 300 "fotograma" (uno pendiente cada vez), "terminar".
static void GrabacionEntera(benchmark::State& state)
{
    QTemporaryDir dir;
    escenas();
    for (auto _ : state) {
        CanalGrabadorMp4 canal;
        esperarRespuesta(canal.manejar(u"iniciar"_s, QVariantMap{{u"ruta"_s, dir.filePath(u"e.mp4"_s)}}));
        for (int i = 0; i < totalFotogramas; ++i)
            esperarRespuesta(canal.manejar(u"fotograma"_s, QVariantMap{{u"rgba"_s, escena(i)}}));
        const auto fin = esperarRespuesta(canal.manejar(u"terminar"_s, {}));
        if (fin.tipo != RespuestaMetodo::Tipo::Exito)
            state.SkipWithError("no se pudo cerrar");
    }
    state.counters["fps"] =
        benchmark::Counter(totalFotogramas, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(GrabacionEntera)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

// La referencia: la orden ffmpeg con los mismos fotogramas en crudo (las escenas distintas en un
// fichero que lee 10 veces seguidas, ya en la caché de páginas), libx264 con el mismo preajuste,
// perfil, tasa y sin fotogramas B.
static void ReferenciaFfmpeg(benchmark::State& state)
{
    const QString programa = ffmpeg();
    if (programa.isEmpty()) {
        state.SkipWithError("falta ffmpeg: ejecuta bench/grabador/instalar.sh");
        return;
    }
    QTemporaryDir dir;
    const QString crudo = dir.filePath(u"escenas.rgba"_s);
    {
        QFile fichero(crudo);
        if (!fichero.open(QIODevice::WriteOnly)) {
            state.SkipWithError("no se pudo escribir el fichero en crudo");
            return;
        }
        for (const QByteArray& e : escenas())
            fichero.write(e);
    }
    const QStringList argumentos = {u"-hide_banner"_s,
                                    u"-loglevel"_s,
                                    u"error"_s,
                                    u"-y"_s,
                                    u"-stream_loop"_s,
                                    QString::number(totalFotogramas / escenasDistintas - 1),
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
                                    u"12000000"_s,
                                    u"-pix_fmt"_s,
                                    u"yuv420p"_s,
                                    dir.filePath(u"r.mp4"_s)};
    for (auto _ : state) {
        QProcess proceso;
        proceso.start(programa, argumentos);
        if (!proceso.waitForStarted() || !proceso.waitForFinished(-1) || proceso.exitCode() != 0) {
            state.SkipWithError("ffmpeg falló");
            return;
        }
    }
    state.counters["fps"] =
        benchmark::Counter(totalFotogramas, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(ReferenciaFfmpeg)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

int main(int argc, char** argv)
{
    QApplication aplicacion(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
