/*
 * Bakes blurred rounded-rectangle shadows into images and reuses them through a process-wide
 * cache. Both painting functions get their image from imagen, which looks up a rounded key and, on
 * a miss, paints the shape, blurs it and stores the result. The image exceeds the shape by margen
 * on every side, so the painters move the destination up and left by that same margin. The mutex
 * covers only the cache accesses, not the drawing or the blur, so two threads that miss on the
 * same key can both bake it.
 */
#include "SombraHorneada.h"

#include "Plataforma/Toolkit/Desenfoque.h"

#include <QCache>
#include <QMutex>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <atomic>
#include <cmath>

namespace SombraHorneadaInterno {

// Las medidas en 1/64 de unidad y la escala en milésimas: lo que no se distingue en pantalla comparte
// imagen.
struct Clave
{
    qint64 ancho;
    qint64 alto;
    qint64 radio;
    qint64 difuminado;
    qint64 escala;
    QRgb color;

    bool operator==(const Clave&) const = default;
};

size_t qHash(const Clave& c, size_t semilla = 0)
{
    return qHashMulti(semilla, c.ancho, c.alto, c.radio, c.difuminado, c.escala, c.color);
}

// Rounds to the nearest 1/64: 10.01 gives 640.64 and becomes 641, the same key value as 10.012.
qint64 fino(double v)
{
    return std::llround(v * 64);
}

// Unos 16 MB de imágenes; el coste va en KB.
struct Cache
{
    QMutex cerrojo;
    QCache<Clave, QImage> imagenes{qsizetype{16} * 1024};
    // Counts bakes, not cached images, so eviction does not lower it. It is atomic because imagen
    // increments it without holding the mutex.
    std::atomic<int> horneadas{0};
};

Cache& cache()
{
    static Cache c;
    return c;
}

} // namespace SombraHorneadaInterno

namespace SombraHorneada {

double sigma(double difuminado)
{
    return difuminado > 0 ? 0.57735 * difuminado + 0.5 : 0;
}

// Three sigmas rounded up plus one unit, so the blur fades out before the image edge. A blur of 8
// has sigma 5.12, three times that is 15.36, and the margin is 17.
double margen(double difuminado)
{
    return difuminado > 0 ? std::ceil(3 * sigma(difuminado)) + 1 : 0;
}

QImage imagen(QSizeF tamano, double radio, double difuminado, QColor color, double escala)
{
    using namespace SombraHorneadaInterno;
    if (tamano.width() <= 0 || tamano.height() <= 0 || escala <= 0)
        return {};
    const Clave clave{fino(tamano.width()), fino(tamano.height()),       fino(radio),
                      fino(difuminado),     std::llround(escala * 1000), color.rgba()};
    Cache& c = cache();
    {
        QMutexLocker cerrado(&c.cerrojo);
        // The pointer belongs to the cache and a later insertion may delete its image, so the copy
        // is made while the lock is held. QImage shares its pixels, which keeps that copy cheap.
        if (const QImage* hecha = c.imagenes.object(clave))
            return *hecha;
    }
    const double m = margen(difuminado);
    // A width of 100 with blur 8 at scale 2 gives (100 + 34) * 2 = 268 pixels.
    const QSize px(static_cast<int>(std::ceil((tamano.width() + 2 * m) * escala)),
                   static_cast<int>(std::ceil((tamano.height() + 2 * m) * escala)));
    QImage horneada(px, QImage::Format_ARGB32_Premultiplied);
    horneada.fill(Qt::transparent);
    {
        QPainter q(&horneada);
        q.setRenderHint(QPainter::Antialiasing);
        q.scale(escala, escala);
        q.translate(m, m);
        // The radius cannot exceed half the shorter side: a 40 by 20 shape asked for 30 gets 10.
        const double r = std::clamp(radio, 0.0, std::min(tamano.width(), tamano.height()) / 2);
        QPainterPath forma;
        forma.addRoundedRect(QRectF(QPointF(), tamano), r, r);
        q.fillPath(forma, color);
    }
    // Sigma is in shape units, while the blur runs over pixels, hence the factor.
    horneada = Desenfoque::aplicar(horneada, sigma(difuminado) * escala);
    ++c.horneadas;
    QMutexLocker cerrado(&c.cerrojo);
    const auto coste = static_cast<qsizetype>(std::max<qint64>(1, horneada.sizeInBytes() / 1024));
    // The cache takes ownership and deletes the object at once if its cost exceeds the whole
    // limit, so the function returns its own copy and not the inserted pointer.
    c.imagenes.insert(clave, new QImage(horneada), coste);
    return horneada;
}

void pintar(QPainter& p, const QRectF& forma, double radio, double difuminado, QColor color)
{
    if (color.alpha() == 0)
        return;
    // The root of the determinant is the transform's average scale: doubling both axes gives 4 and
    // so 2. The absolute value covers mirrored painters, and the floor of 0.25 keeps a collapsed
    // transform from producing a zero scale.
    const double escala = std::max(0.25, std::sqrt(std::abs(p.deviceTransform().determinant())));
    const QImage sombra = imagen(forma.size(), radio, difuminado, color, escala);
    if (sombra.isNull())
        return;
    const double m = margen(difuminado);
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The size comes from the pixels and not from the shape, because rounding up in imagen may
    // have added a fraction of a unit.
    p.drawImage(QRectF(forma.topLeft() - QPointF(m, m), QSizeF(sombra.size()) / escala), sombra);
    p.restore();
}

void pintarElevacion(QPainter& p, const QRectF& forma, double radio, double elevacion, QColor color,
                     double escalaForma)
{
    if (color.alpha() == 0 || elevacion <= 0)
        return;
    // Horneada a la escala del dispositivo, no a la del pintor: una superficie que entra escalándose
    // estira la misma imagen en lugar de hornear una por fotograma.
    const double escala = p.device() ? std::max(1.0, p.device()->devicePixelRatioF()) : 1.0;
    struct Capa
    {
        // With elevation 8 the first layer is offset by 4 and blurred by 8, and the second is
        // offset by 0.96 and blurred by 4. alfa multiplies the colour's own alpha.
        double alfa, desplazamiento, difuminado;
    };
    // La clave cae hacia abajo la mitad de la elevación; la ambiental rodea la forma.
    for (const Capa& c :
         {Capa{0.45, elevacion * 0.5, elevacion}, Capa{0.25, elevacion * 0.12, elevacion * 0.5}}) {
        QColor tinta = color;
        tinta.setAlphaF(static_cast<float>(color.alphaF() * c.alfa));
        const QImage sombra = imagen(forma.size(), radio, c.difuminado, tinta, escala);
        if (sombra.isNull())
            continue;
        const double m = margen(c.difuminado);
        QRectF destino(forma.topLeft() - QPointF(m, m), QSizeF(sombra.size()) / escala);
        destino.translate(0, c.desplazamiento);
        if (escalaForma != 1.0) {
            // Scaling around the already shifted centre leaves the drop itself unscaled: at 0.5
            // the shadow halves but still falls by the full desplazamiento.
            const QPointF centro = forma.center() + QPointF(0, c.desplazamiento);
            destino =
                QRectF(centro + (destino.topLeft() - centro) * escalaForma, destino.size() * escalaForma);
        }
        p.save();
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(destino, sombra);
        p.restore();
    }
}

int horneadas()
{
    return SombraHorneadaInterno::cache().horneadas.load();
}

} // namespace SombraHorneada
