/*
 * Works out which tiles cover a map view, requests the ones it lacks and paints the ones it holds.
 * pedir notes a key in _pedidas and starts cargar, a coroutine that later moves the key to
 * _teselas with its decoded image, or to _fallidas with the time of the failure. pintar requests
 * nothing, so a caller needs both methods and must paint again after llegada. Changing the
 * template empties the three containers and raises _generacion, which makes loads still under way
 * drop their result.
 */
#include "CapaTeselas.h"

#include "Plataforma/Medios/CacheMedios.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <QPointer>
#include <QStringBuilder>

#include <algorithm>
#include <cmath>

namespace CapaTeselasInterno {

// Reaches QNetworkRequest::setTransferTimeout, which aborts a transfer that goes this long without
// moving bytes; it does not bound the total time.
constexpr int limiteTeselaMs = 15000;

} // namespace CapaTeselasInterno

CapaTeselas::CapaTeselas(QObject* padre) : QObject(padre), _teselas(maxTeselasGuardadas) {}

CapaTeselas::~CapaTeselas() = default;

void CapaTeselas::setPlantilla(PlantillaTeselas plantilla)
{
    _plantilla = std::move(plantilla);
    _teselas.clear();
    _pedidas.clear();
    _fallidas.clear();
    ++_generacion;
}

std::vector<CapaTeselas::Tesela> CapaTeselas::teselasVisibles(const PosicionGeo& centro, double zoom,
                                                              const QSizeF& tamano, int margen)
{
    std::vector<Tesela> lista;
    if (tamano.isEmpty())
        return lista;
    // Zoom 3.4 uses level 3 with tiles enlarged to 256 × 2^0.4 ≈ 338 px; zoom 3.5 uses level 4
    // with tiles shrunk to about 181 px.
    const int z = std::max(0, int(std::lround(zoom)));
    const double escala = std::exp2(zoom - z);
    const double lado = Mercator::ladoTesela * escala;
    const QPointF c = Mercator::proyectar(centro, zoom);
    const double x0 = c.x() - tamano.width() / 2;
    const double y0 = c.y() - tamano.height() / 2;
    // Capped at 30 because 1 << 31 does not fit in an int. The indices below are clamped to
    // 0..n-1, so nothing outside the world is listed.
    const int n = 1 << std::min(z, 30);
    const int tx0 = std::max(0, int(std::floor(x0 / lado)) - margen);
    const int ty0 = std::max(0, int(std::floor(y0 / lado)) - margen);
    const int tx1 = std::min(n - 1, int(std::floor((x0 + tamano.width()) / lado)) + margen);
    const int ty1 = std::min(n - 1, int(std::floor((y0 + tamano.height()) / lado)) + margen);
    for (int y = ty0; y <= ty1; ++y) {
        for (int x = tx0; x <= tx1; ++x)
            lista.push_back({z, x, y});
    }
    return lista;
}

QString CapaTeselas::clave(const Tesela& t)
{
    return QString::number(t.z) % u'/' % QString::number(t.x) % u'/' % QString::number(t.y);
}

void CapaTeselas::pedir(const PosicionGeo& centro, double zoom, const QSizeF& tamano)
{
    if (_plantilla.vacia())
        return;
    const auto ahora = Reloj::actual().monotonoMs();
    for (const Tesela& t : teselasVisibles(centro, zoom, tamano)) {
        const QString k = clave(t);
        if (_teselas.contains(k) || _pedidas.contains(k))
            continue;
        if (const auto f = _fallidas.constFind(k); f != _fallidas.constEnd()) {
            // A tile that failed at 10000 ms is skipped at 39999 and requested at 40000, provided
            // some call covers it then: no timer retries it.
            if (ahora - *f < esperaReintento)
                continue;
            _fallidas.erase(f);
        }
        // Must come before cargar: a QCoro task starts at once and can finish inside the call, as
        // with an invalid URL. Inserted afterwards, the key would stay behind and block the tile
        // until the template changed.
        _pedidas.insert(k);
        cargar(t, _plantilla.url(t.z, t.x, t.y));
    }
}

QImage CapaTeselas::decodificar(const QByteArray& bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader lector(&buffer);
    const auto cabe = [](const QSize& s) {
        return s.width() <= ladoMaximoTesela && s.height() <= ladoMaximoTesela;
    };
    // El tamaño que declara la cabecera, si el formato lo da, antes de reservar nada.
    if (const QSize declarado = lector.size(); declarado.isValid() && !cabe(declarado))
        return {};
    QImage imagen = lector.read();
    // Covers formats whose header gives no size. A null image measures 0 × 0, passes, and is
    // returned as null.
    if (!cabe(imagen.size()))
        return {};
    return imagen;
}

// Reanuda con los bytes (de la caché de disco o de la red); solo toca la capa si sigue viva y con la
// misma plantilla.
QCoro::Task<> CapaTeselas::cargar(Tesela tesela, QString url)
{
    QPointer<CapaTeselas> viva(this);
    const quint64 generacion = _generacion;
    // La capa es la dueña de la descarga: si se va (se cierra su vista), la descarga se corta.
    auto descarga = CacheMedios::instancia().obtenerBytes(url, CapaTeselasInterno::limiteTeselaMs, this);
    const auto bytes = co_await std::move(descarga);
    // viva is tested first because the members may be gone. After a template change _pedidas was
    // already emptied and may hold this same key for a newer request, so it is left alone.
    if (!viva || generacion != _generacion)
        co_return;
    const QString k = clave(tesela);
    _pedidas.remove(k);
    QImage imagen = bytes ? decodificar(*bytes) : QImage();
    // Una tesela que no llega o no se decodifica deja ver el fondo hasta su reintento.
    if (imagen.isNull()) {
        _fallidas.insert(k, Reloj::actual().monotonoMs());
        co_return;
    }
    // The cache owns the object and counts each tile as 1 towards maxTeselasGuardadas, deleting
    // the least recently used ones beyond it.
    _teselas.insert(k, new Cargada{std::move(imagen), Reloj::actual().monotonoMs()}, 1);
    emit llegada();
}

bool CapaTeselas::pintar(QPainter& p, const PosicionGeo& centro, double zoom, const QSizeF& tamano) const
{
    const int z = std::max(0, int(std::lround(zoom)));
    // The level must be rounded as in teselasVisibles, or the tile indices and this side would
    // belong to different grids.
    const double lado = Mercator::ladoTesela * std::exp2(zoom - z);
    const QPointF c = Mercator::proyectar(centro, zoom);
    const QPointF origen(c.x() - tamano.width() / 2.0, c.y() - tamano.height() / 2.0);
    const auto ahora = Reloj::actual().monotonoMs();
    bool fundiendo = false;
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // setOpacity replaces the current value, so the caller's opacity is kept to multiply each
    // tile's fade by it.
    const double opacidadBase = p.opacity();
    for (const Tesela& t : teselasVisibles(centro, zoom, tamano, 0)) {
        const Cargada* cargada = _teselas.object(clave(t));
        if (!cargada)
            continue;
        const double transcurrido = double((ahora - cargada->desde).count());
        // A tile that arrived 40 ms ago is painted at 40 / 100 = 0.4.
        const double opacidad = std::clamp(transcurrido / double(fundido.count()), 0.0, 1.0);
        if (opacidad < 1)
            fundiendo = true;
        p.setOpacity(opacidadBase * opacidad);
        const QRectF destino(t.x * lado - origen.x(), t.y * lado - origen.y(), lado, lado);
        p.drawImage(destino, cargada->imagen);
    }
    p.restore();
    return fundiendo;
}
