// La cabecera de una tarjeta de enlace: un JPEG de 6000 × 4000 decodificado, recortado a 2:1, reducido a
// 1200 px de ancho y escrito en PNG con nivel 6, frente a la orden `convert` de ImageMagick haciendo lo
// mismo (bench/imagenenlace/medir.sh). Meta: como mucho 0,8 veces el tiempo de `convert`.

#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/ProcesadoImagen.h"

#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

namespace {

// Una foto sintética con degradado y detalle (un JPEG liso se decodifica más rápido que una foto).
const QByteArray& jpegGrande()
{
    static const QByteArray bytes = [] {
        QImage img(6000, 4000, QImage::Format_RGB32);
        QPainter p(&img);
        QLinearGradient g(0, 0, 6000, 4000);
        g.setColorAt(0, QColor(20, 80, 160));
        g.setColorAt(0.5, QColor(200, 200, 190));
        g.setColorAt(1, QColor(230, 120, 30));
        p.fillRect(img.rect(), g);
        p.setPen(QPen(QColor(255, 255, 255, 120), 3));
        for (int i = 0; i < 6000; i += 37)
            p.drawLine(i, 0, 6000 - i, 4000);
        p.end();
        QByteArray b;
        QBuffer buf(&b);
        buf.open(QIODevice::WriteOnly);
        img.save(&buf, "JPG", 90);
        return b;
    }();
    return bytes;
}

void ProcesadoCabecera(benchmark::State& estado)
{
    const QByteArray& entrada = jpegGrande();
    for (auto _ : estado) {
        auto salida = ProcesadoImagen::resizeAndCompressImage(entrada);
        if (!salida || QImage::fromData(salida->bytes).size() != QSize(1200, 600))
            estado.SkipWithError("salida inesperada");
        benchmark::DoNotOptimize(salida);
    }
}
BENCHMARK(ProcesadoCabecera)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

void ReferenciaConvert(benchmark::State& estado)
{
    QTemporaryDir dir;
    const QString entrada = dir.filePath(QStringLiteral("entrada.jpg"));
    const QString salida = dir.filePath(QStringLiteral("salida.png"));
    {
        QFile f(entrada);
        f.open(QIODevice::WriteOnly);
        f.write(jpegGrande());
    }
    const QString orden = qEnvironmentVariable("VELMORA_CONVERT", QStringLiteral("/usr/bin/convert"));
    // Lo mismo: el centro 2:1 (6000 × 3000), a 1200 de ancho, PNG con zlib nivel 6 (decenas de -quality) y
    // el filtrado adaptativo de libpng (unidades, 5), como Qt.
    const QStringList argumentos = {entrada,
                                    QStringLiteral("-gravity"),
                                    QStringLiteral("center"),
                                    QStringLiteral("-crop"),
                                    QStringLiteral("6000x3000+0+0"),
                                    QStringLiteral("+repage"),
                                    QStringLiteral("-resize"),
                                    QStringLiteral("1200x"),
                                    QStringLiteral("-quality"),
                                    QStringLiteral("65"),
                                    salida};
    for (auto _ : estado) {
        QProcess p;
        p.start(orden, argumentos);
        if (!p.waitForFinished(120000) || p.exitCode() != 0) {
            estado.SkipWithError("convert falló");
            break;
        }
    }
    if (QImage(salida).size() != QSize(1200, 600))
        estado.SkipWithError("salida de convert inesperada");
}
BENCHMARK(ReferenciaConvert)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);

} // namespace

BENCHMARK_MAIN();
