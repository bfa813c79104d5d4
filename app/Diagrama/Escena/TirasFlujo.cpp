/*
 * Paints strips of evenly spaced dashes and keeps them in a cache bounded by bytes. A request goes
 * through `clave`, which turns device measurements into integers, and then `tira`, which returns a
 * stored strip or has `pintarTira` make one. The list holds the strips from most to least recently
 * used, and the hash maps each key to its list node, so both must change together with the byte
 * count.
 */
#include "TirasFlujo.h"

#include "CoberturaExacta.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace TirasFlujoInterno {

// Las tiras crecen de tanto en tanto: los tramos de un aspecto, pedidos de uno en uno y cada vez algo
// más largos, no la rehacen cada uno.
constexpr int tramoLargo = 256;

double desde4096(qint64 v)
{
    return static_cast<double>(v) / 4096;
}

} // namespace TirasFlujoInterno

std::size_t qHash(const TirasFlujo::Clave& c, std::size_t semilla) noexcept
{
    return qHashMulti(semilla, c.vertical, c.color, c.periodo, c.guion, c.arriba, c.grueso, c.fraccion);
}

TirasFlujo::Clave TirasFlujo::clave(bool vertical, QRgb color, double periodo, double guion, double arriba,
                                    double grueso, int fraccion)
{
    Clave c;
    c.vertical = vertical;
    c.color = color;
    c.periodo = std::llround(periodo * 4096);
    c.guion = std::llround(guion * 4096);
    c.arriba = static_cast<int>(std::lround(arriba * 1024));
    c.grueso = std::llround(grueso * 4096);
    c.fraccion = fraccion;
    return c;
}

TirasFlujo& TirasFlujo::compartidas()
{
    static TirasFlujo tiras;
    return tiras;
}

QImage TirasFlujo::pintarTira(const Clave& c, int largo)
{
    using namespace TirasFlujoInterno;
    const double periodo = desde4096(c.periodo);
    const double guion = desde4096(c.guion);
    const double arriba = c.arriba / 1024.0;
    const double grueso = desde4096(c.grueso);
    // Counts every pixel row the band touches: starting at 0.5 with thickness 2, it needs
    // ceil(2.5) = 3 rows.
    const int filas = std::max(1, static_cast<int>(std::ceil(arriba + grueso)));
    QImage imagen(c.vertical ? QSize(filas, largo) : QSize(largo, filas),
                  QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::transparent);
    if (periodo <= 0 || guion <= 0 || grueso <= 0)
        return imagen;
    {
        QPainter p(&imagen);
        // Lo mismo que los guiones pintados uno a uno: la cobertura exacta de cada rectángulo.
        CoberturaExacta piezas(p, QColor::fromRgba(c.color));
        const double inicio = c.fraccion / static_cast<double>(fracciones);
        // Starts one period early because that dash can reach into the strip: with start 0.5,
        // period 10 and dash 9.8, it spans -9.5 to 0.3 and is clipped to 0 to 0.3.
        for (long k = -1;; ++k) {
            const double x = inicio + static_cast<double>(k) * periodo;
            if (x >= largo)
                break;
            const double a = std::max(x, 0.0);
            const double b = std::min(x + guion, static_cast<double>(largo));
            if (b <= a)
                continue;
            piezas.anadir(c.vertical ? QRectF(arriba, a, grueso, b - a) : QRectF(a, arriba, b - a, grueso));
        }
    }
    return imagen;
}

const QImage* TirasFlujo::tira(const Clave& clave, int largo)
{
    using namespace TirasFlujoInterno;
    if (largo <= 0)
        return nullptr;
    const auto it = _indice.constFind(clave);
    if (it != _indice.constEnd()) {
        const QImage& imagen = (*it)->imagen;
        if ((clave.vertical ? imagen.height() : imagen.width()) >= largo) {
            // Splicing moves the node without copying the image and keeps the iterator stored in
            // the hash valid.
            _orden.splice(_orden.begin(), _orden, *it);
            return &_orden.front().imagen;
        }
        largo = std::max(largo, clave.vertical ? imagen.height() : imagen.width());
        _bytes -= imagen.sizeInBytes();
        // The list node goes first, since `it` still supplies its iterator; the bytes were
        // subtracted while the image existed.
        _orden.erase(*it);
        _indice.erase(it);
    }
    // Rounds up to a multiple of 256, so 300 becomes 512 and later requests up to 512 reuse the
    // strip.
    largo = (largo + tramoLargo - 1) / tramoLargo * tramoLargo;
    QImage imagen = pintarTira(clave, largo);
    ++_hechas;
    const qsizetype tamano = imagen.sizeInBytes();
    if (tamano > _limite)
        return nullptr;
    while (!_orden.empty() && _bytes + tamano > _limite) {
        _bytes -= _orden.back().imagen.sizeInBytes();
        _indice.remove(_orden.back().clave);
        _orden.pop_back();
    }
    _orden.push_front({clave, std::move(imagen)});
    _indice.insert(_orden.front().clave, _orden.begin());
    _bytes += tamano;
    // The pointer belongs to the cache and lasts until its entry is evicted, replaced by a longer
    // strip or emptied.
    return &_orden.front().imagen;
}

void TirasFlujo::vaciar()
{
    _indice.clear();
    _orden.clear();
    _bytes = 0;
}
