/*
 * Turns raw image bytes into a PNG ready for upload, or into nothing when decoding or encoding
 * fails. The entry points differ in the options they hand to procesar, which decodes, crops to the
 * chosen rectangle, trims to 2:1 and shrinks, in that order. The background forms own their bytes
 * and options and run the same function on a worker thread.
 */
#include "ProcesadoImagen.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include <cmath>

namespace ProcesadoImagen {

namespace {

int redondear(double v)
{
    // std::round redondea a medio alejándose de cero.
    return static_cast<int>(std::round(v));
}

// Expects a non-empty image, since the ratio divides by the height; procesar checks this first. A
// 1000x300 image is too wide: the new width is 600 and the cut starts at x = 200. A 1000x800 image
// is too tall: the new height is 500 and the cut starts at y = 150.
QImage cortarDosAUno(const QImage& imagen)
{
    const int w = imagen.width();
    const int h = imagen.height();
    const double r = static_cast<double>(w) / static_cast<double>(h);
    if (r > 2.0) {
        const int nuevoAncho = redondear(2.0 * h);
        return imagen.copy(redondear((w - nuevoAncho) / 2.0), 0, nuevoAncho, h);
    }
    if (r < 2.0) {
        const int nuevoAlto = std::max(1, redondear(w / 2.0));
        return imagen.copy(0, redondear((h - nuevoAlto) / 2.0), w, nuevoAlto);
    }
    return imagen;
}

} // namespace

std::optional<ProcessedImage> procesar(const QByteArray& bytes, const Opciones& opciones)
{
    QBuffer entrada;
    entrada.setData(bytes);
    // The buffer needs no explicit open, because QImageReader opens a closed device for reading
    // itself.
    QImageReader lector(&entrada);
    lector.setAutoTransform(true);
    QImage imagen = lector.read();
    if (imagen.isNull() || imagen.width() <= 0 || imagen.height() <= 0)
        return std::nullopt;
    if (opciones.recorte) {
        // toAlignedRect grows outwards to whole pixels, so a 100x50 crop starting at x = 10.4
        // becomes 101 wide; cortarDosAUno later trims it back to 100x50. A crop lying wholly
        // outside the image gives an empty piece and the full image is kept.
        const QRect pieza = opciones.recorte->toAlignedRect().intersected(imagen.rect());
        if (!pieza.isEmpty())
            imagen = imagen.copy(pieza);
    }
    if (opciones.dosAUno)
        imagen = cortarDosAUno(imagen);
    // Scaling comes after the crops so that the width limit applies to what remains, and
    // scaledToWidth keeps the proportions.
    if (imagen.width() > opciones.anchoMaximo)
        imagen = imagen.scaledToWidth(opciones.anchoMaximo, Qt::SmoothTransformation);
    QByteArray salida;
    QBuffer destino(&salida);
    destino.open(QIODevice::WriteOnly);
    // Calidad 40 de Qt: nivel de compresión 6 de zlib.
    if (!imagen.save(&destino, "PNG", 40))
        return std::nullopt;
    ProcessedImage p;
    // This constructor makes a deep copy, so the result does not depend on the local buffer.
    p.bytes = QByteArray(salida.constData(), salida.size());
    return p;
}

// Both parameters are taken by value and moved into the lambda, so the worker does not depend on
// the caller's data staying alive while the coroutine is suspended.
QCoro::Task<std::optional<ProcessedImage>> procesarEnSegundoPlano(QByteArray bytes, Opciones opciones)
{
    // Con nombre antes de la espera: GCC 12 destruye dos veces una lambda con capturas creada en la
    // expresión de un co_await.
    auto trabajo = QtConcurrent::run(
        [bytes = std::move(bytes), opciones = std::move(opciones)] { return procesar(bytes, opciones); });
    co_return co_await std::move(trabajo);
}

std::optional<ProcessedImage> resizeAndCompressImage(const QByteArray& bytes, std::optional<QRectF> recorte)
{
    return procesar(bytes, {anchoMaximoCabecera, true, recorte});
}

std::optional<ProcessedImage> resizeCapaImage(const QByteArray& bytes)
{
    return procesar(bytes, {anchoMaximoCapa, false, std::nullopt});
}

QCoro::Task<std::optional<ProcessedImage>> resizeCapaImageEnSegundoPlano(QByteArray bytes)
{
    auto trabajo = procesarEnSegundoPlano(std::move(bytes), Opciones{anchoMaximoCapa, false, std::nullopt});
    co_return co_await std::move(trabajo);
}

} // namespace ProcesadoImagen
