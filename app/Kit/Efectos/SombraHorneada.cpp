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

qint64 fino(double v)
{
    return std::llround(v * 64);
}

// Unos 16 MB de imágenes; el coste va en KB.
struct Cache
{
    QMutex cerrojo;
    QCache<Clave, QImage> imagenes{qsizetype{16} * 1024};
    std::atomic<int> horneadas{0};
};

Cache& cache()
{
    static Cache c;
    return c;
}

// Una sombra grande en nueve trozos de la de una caja pequeña con las mismas esquinas: lejos de las
// esquinas, el borde difuminado de una forma recta es el mismo a lo largo de todo el lado, así que basta
// estirar la franja de en medio (y el centro). La caja pequeña deja entre sus esquinas algo más que el
// alcance del difuminado, de modo que esquinas y bordes salen igual que en la sombra entera; se hornea
// una vez por radio, difuminado, color y escala, sea cual sea el tamaño de la forma. `destino`: la forma
// con su margen alrededor, en coordenadas del pintor.
//
//   ┌──┬────────┬──┐   las esquinas tal cual, los bordes estirados a lo largo y el centro en los dos
//   ├──┼────────┼──┤   sentidos
//   └──┴────────┴──┘
bool pintarEnTrozos(QPainter& p, const QRectF& destino, double radio, double difuminado, const QColor& color,
                    double escala)
{
    const double m = SombraHorneada::margen(difuminado);
    // Desde el borde de la imagen: el margen, la esquina y el alcance del difuminado hacia dentro.
    const double k = 2 * m + radio;
    const double lado = 2 * (radio + m) + 2;
    if (destino.width() < 2 * k + 4 || destino.height() < 2 * k + 4)
        return false;
    const QImage pequena = SombraHorneada::imagen(QSizeF(lado, lado), radio, difuminado, color, escala);
    if (pequena.isNull())
        return false;
    const double ladoPx = pequena.width();
    const double kPx = k * escala;
    const double xs[] = {0, kPx, ladoPx - kPx, ladoPx};
    const double ys[] = {0, kPx, static_cast<double>(pequena.height()) - kPx,
                         static_cast<double>(pequena.height())};
    const double xd[] = {destino.left(), destino.left() + k, destino.right() - k, destino.right()};
    const double yd[] = {destino.top(), destino.top() + k, destino.bottom() - k, destino.bottom()};
    for (int f = 0; f < 3; ++f)
        for (int c = 0; c < 3; ++c)
            p.drawImage(QRectF(QPointF(xd[c], yd[f]), QPointF(xd[c + 1], yd[f + 1])), pequena,
                        QRectF(QPointF(xs[c], ys[f]), QPointF(xs[c + 1], ys[f + 1])));
    return true;
}

} // namespace SombraHorneadaInterno

namespace SombraHorneada {

double sigma(double difuminado)
{
    return difuminado > 0 ? 0.57735 * difuminado + 0.5 : 0;
}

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
        if (const QImage* hecha = c.imagenes.object(clave))
            return *hecha;
    }
    const double m = margen(difuminado);
    const QSize px(static_cast<int>(std::ceil((tamano.width() + 2 * m) * escala)),
                   static_cast<int>(std::ceil((tamano.height() + 2 * m) * escala)));
    QImage horneada(px, QImage::Format_ARGB32_Premultiplied);
    horneada.fill(Qt::transparent);
    {
        QPainter q(&horneada);
        q.setRenderHint(QPainter::Antialiasing);
        q.scale(escala, escala);
        q.translate(m, m);
        const double r = std::clamp(radio, 0.0, std::min(tamano.width(), tamano.height()) / 2);
        QPainterPath forma;
        forma.addRoundedRect(QRectF(QPointF(), tamano), r, r);
        q.fillPath(forma, color);
    }
    horneada = Desenfoque::aplicar(horneada, sigma(difuminado) * escala);
    ++c.horneadas;
    QMutexLocker cerrado(&c.cerrojo);
    const auto coste = static_cast<qsizetype>(std::max<qint64>(1, horneada.sizeInBytes() / 1024));
    c.imagenes.insert(clave, new QImage(horneada), coste);
    return horneada;
}

void pintar(QPainter& p, const QRectF& forma, double radio, double difuminado, QColor color)
{
    if (color.alpha() == 0)
        return;
    const double escala = std::max(0.25, std::sqrt(std::abs(p.deviceTransform().determinant())));
    const QImage sombra = imagen(forma.size(), radio, difuminado, color, escala);
    if (sombra.isNull())
        return;
    const double m = margen(difuminado);
    p.save();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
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
        double alfa, desplazamiento, difuminado;
    };
    // La clave cae hacia abajo la mitad de la elevación; la ambiental rodea la forma.
    for (const Capa& c :
         {Capa{0.45, elevacion * 0.5, elevacion}, Capa{0.25, elevacion * 0.12, elevacion * 0.5}}) {
        QColor tinta = color;
        tinta.setAlphaF(static_cast<float>(color.alphaF() * c.alfa));
        const double m = margen(c.difuminado);
        const double r = std::clamp(radio, 0.0, std::min(forma.width(), forma.height()) / 2);
        // Sin escala de la forma ni giro, en nueve trozos de una caja pequeña: no se hornea una imagen
        // del tamaño de cada superficie grande (un panel de 800 × 560 costaba decenas de ms la primera vez).
        if (escalaForma == 1.0 && p.deviceTransform().type() <= QTransform::TxScale &&
            SombraHorneadaInterno::pintarEnTrozos(
                p, forma.adjusted(-m, -m, m, m).translated(0, c.desplazamiento), r, c.difuminado, tinta,
                escala))
            continue;
        const QImage sombra = imagen(forma.size(), radio, c.difuminado, tinta, escala);
        if (sombra.isNull())
            continue;
        QRectF destino(forma.topLeft() - QPointF(m, m), QSizeF(sombra.size()) / escala);
        destino.translate(0, c.desplazamiento);
        if (escalaForma != 1.0) {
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
