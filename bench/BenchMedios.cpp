// Preparar una foto para subirla: `_procesar` (el lector decodifica ya al tamaño reducido, con la orientación
// aplicada) frente a la forma directa (QImage::load entero, scaled suave y save con el mismo codificador),
// sobre un JPEG de 6000 × 4000 y una PNG con alfa de 4000 × 3000; los bytes de salida van como contadores.
// Y el tiempo que la subida bloquea el hilo de la interfaz: la CPU de ese hilo mientras `prepararMedio`
// trabaja (el tramo mayor y la suma).

#include "Editor/Medios/ImagenesDiagrama.h"

#include <QApplication>
#include <QBuffer>
#include <QEventLoop>
#include <QImage>
#include <QImageWriter>
#include <QLinearGradient>
#include <QPainter>
#include <QRadialGradient>

#include <QCoroTask>

#include <benchmark/benchmark.h>

#include <random>

#include <time.h>

namespace BenchMedios {

// Una escena con degradados, formas y algo de grano, para que el JPEG pese como una foto.
QImage escena(int ancho, int alto, bool alfa)
{
    QImage imagen(ancho, alto, alfa ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    imagen.fill(Qt::transparent);
    QPainter p(&imagen);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient cielo(0, 0, 0, alto);
    cielo.setColorAt(0, QColor(90, 140, 210, alfa ? 200 : 255));
    cielo.setColorAt(1, QColor(230, 220, 190));
    p.fillRect(imagen.rect(), cielo);
    std::mt19937 azar(20261220);
    for (int i = 0; i < 400; ++i) {
        const int x = int(azar() % unsigned(ancho)), y = int(azar() % unsigned(alto));
        const int r = 20 + int(azar() % 300u);
        QRadialGradient g(x, y, r);
        g.setColorAt(0, QColor::fromRgb(azar() | 0xFF000000u));
        g.setColorAt(1, Qt::transparent);
        p.setBrush(g);
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPoint(x, y), r, r);
    }
    p.end();
    for (int y = 0; y < alto; ++y) {
        auto* linea = reinterpret_cast<QRgb*>(imagen.scanLine(y));
        for (int x = 0; x < ancho; ++x) {
            const int ruido = int(azar() % 17u) - 8;
            const QRgb c = linea[x];
            linea[x] = qRgba(qBound(0, qRed(c) + ruido, 255), qBound(0, qGreen(c) + ruido, 255),
                             qBound(0, qBlue(c) + ruido, 255), qAlpha(c));
        }
    }
    return imagen;
}

QByteArray codificar(const QImage& imagen, const char* formato)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, formato);
    if (QByteArray(formato) == "jpeg")
        w.setQuality(95);
    w.write(imagen);
    return bytes;
}

const QByteArray& jpeg()
{
    static const QByteArray b = codificar(escena(6000, 4000, false), "jpeg");
    return b;
}

const QByteArray& png()
{
    static const QByteArray b = codificar(escena(4000, 3000, true), "png");
    return b;
}

const QByteArray& entrada(int caso)
{
    return caso == 0 ? jpeg() : png();
}

void Procesar(benchmark::State& estado, int caso)
{
    const QByteArray& bytes = entrada(caso);
    qint64 salida = 0;
    for (auto _ : estado) {
        auto p = ImagenesDiagrama::_procesar(bytes);
        if (!p.ok()) {
            estado.SkipWithError("no se procesó");
            return;
        }
        salida = p.valor().bytes.size();
        benchmark::DoNotOptimize(salida);
    }
    estado.counters["entrada_MB"] = double(bytes.size()) / 1048576;
    estado.counters["salida_KB"] = double(salida) / 1024;
}

// La forma directa: todo decodificado, reducido con el filtro suave y guardado con el mismo codificador.
void Directo(benchmark::State& estado, int caso)
{
    const QByteArray& bytes = entrada(caso);
    qint64 salida = 0;
    for (auto _ : estado) {
        QImage imagen;
        imagen.loadFromData(bytes);
        if (std::max(imagen.width(), imagen.height()) > ladoMaximoImagen)
            imagen = imagen.scaled(ladoMaximoImagen, ladoMaximoImagen, Qt::KeepAspectRatio,
                                   Qt::SmoothTransformation);
        const bool alfa = imagen.hasAlphaChannel();
        QByteArray codificada;
        QBuffer b(&codificada);
        b.open(QIODevice::WriteOnly);
        QImageWriter w(&b, alfa ? "png" : "jpeg");
        if (alfa)
            w.setCompression(compresionPng);
        else
            w.setQuality(calidadJpeg);
        w.write(imagen);
        salida = codificada.size();
        benchmark::DoNotOptimize(salida);
    }
    estado.counters["entrada_MB"] = double(bytes.size()) / 1048576;
    estado.counters["salida_KB"] = double(salida) / 1024;
}

QCoro::Task<> prepararYMarcar(QByteArray bytes, QString nombre, bool* hecho)
{
    auto r = co_await prepararMedio(std::move(nombre), QString(), std::move(bytes), std::nullopt);
    benchmark::DoNotOptimize(r.ok());
    *hecho = true;
}

// Tiempo de CPU de este hilo, en milisegundos: no cuenta lo que el hilo espera ni lo que el sistema lo
// aparta.
double cpuHiloMs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Lo que la subida ocupa del hilo de la interfaz mientras el trabajo va en otro hilo: la CPU de este hilo en
// la llamada (hasta la primera espera) y en cada vuelta del bucle que atiende algo de ella (el bucle duerme
// mientras no llega nada). El mayor tramo y la suma.
void BloqueoInterfaz(benchmark::State& estado, int caso)
{
    const QByteArray& bytes = entrada(caso);
    const QString nombre = caso == 0 ? QStringLiteral("foto.jpg") : QStringLiteral("foto.png");
    double mayorMs = 0, totalMs = 0;
    int vueltas = 0;
    for (auto _ : estado) {
        bool hecho = false;
        QEventLoop bucle;
        double inicio = cpuHiloMs();
        prepararYMarcar(bytes, nombre, &hecho);
        double tramo = cpuHiloMs() - inicio;
        double mayor = tramo, total = tramo;
        while (!hecho) {
            inicio = cpuHiloMs();
            bucle.processEvents(QEventLoop::WaitForMoreEvents);
            tramo = cpuHiloMs() - inicio;
            mayor = std::max(mayor, tramo);
            total += tramo;
        }
        mayorMs = std::max(mayorMs, mayor);
        totalMs += total;
        ++vueltas;
    }
    estado.counters["bloqueo_mayor_ms"] = mayorMs;
    estado.counters["bloqueo_total_ms"] = vueltas ? totalMs / vueltas : 0;
}

} // namespace BenchMedios

using namespace BenchMedios;

BENCHMARK_CAPTURE(Procesar, jpeg, 0)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(Directo, jpeg, 0)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(Procesar, png, 1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(Directo, png, 1)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK_CAPTURE(BloqueoInterfaz, jpeg, 0)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK_CAPTURE(BloqueoInterfaz, png, 1)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
