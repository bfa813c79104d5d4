#include "CoberturaExacta.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace CoberturaExactaInterno {

// Un grupo crece mientras su caja no pase de 1.5 veces lo que cubren sus piezas más unos píxeles (cada
// grupo es otra imagen para el pintor; cada píxel de más, otro que rellenar y mezclar) ni de este lado.
constexpr double relleno = 1.5;
constexpr double holgura = 64;
constexpr double ladoMaximo = 512;

// Lo de pintar un grupo, compartido por todas (solo hilo de la interfaz).
std::vector<float>& acumulado()
{
    static std::vector<float> a;
    return a;
}

QImage& lienzo()
{
    static QImage i;
    return i;
}

double area(const QRectF& r)
{
    return r.width() * r.height();
}

QRectF cajaDe(const CoberturaExacta::Cuadrilatero& q)
{
    double x0 = q[0].x();
    double x1 = x0;
    double y0 = q[0].y();
    double y1 = y0;
    for (const QPointF& p : q) {
        x0 = std::min(x0, p.x());
        x1 = std::max(x1, p.x());
        y0 = std::min(y0, p.y());
        y1 = std::max(y1, p.y());
    }
    return {QPointF(x0, y0), QPointF(x1, y1)};
}

// Suma el borde a → b a las filas de `acumulado` (paso `paso`, `filas` filas, `columnas` de ancho útil):
// en cada fila, la parte de su alto que queda a la derecha del borde, repartida entre las columnas que
// cruza, de modo que la suma por la fila hasta un píxel da su cobertura.
void borde(float* acumulado, int paso, int columnas, int filas, QPointF a, QPointF b)
{
    if (a.y() == b.y())
        return;
    double sentido = 1;
    if (a.y() > b.y()) {
        std::swap(a, b);
        sentido = -1;
    }
    const double dxdy = (b.x() - a.x()) / (b.y() - a.y());
    const int desde = std::max(0, static_cast<int>(std::floor(a.y())));
    const int hasta = std::min(filas, static_cast<int>(std::ceil(b.y())));
    const double ancho = columnas;
    for (int y = desde; y < hasta; ++y) {
        const double arriba = std::max<double>(y, a.y());
        const double abajo = std::min<double>(y + 1, b.y());
        const double dy = abajo - arriba;
        if (dy <= 0)
            continue;
        const double d = dy * sentido;
        const double xa = std::clamp(a.x() + (arriba - a.y()) * dxdy, 0.0, ancho);
        const double xb = std::clamp(a.x() + (abajo - a.y()) * dxdy, 0.0, ancho);
        const double x0 = std::min(xa, xb);
        const double x1 = std::max(xa, xb);
        float* fila = acumulado + static_cast<std::ptrdiff_t>(y) * paso;
        const int i0 = static_cast<int>(x0);
        const double f0 = x0 - i0;
        if (x1 <= i0 + 1) {
            // Dentro de una columna: lo que queda a la derecha de su x media.
            const double medio = 0.5 * (x0 + x1) - i0;
            fila[i0] += static_cast<float>(d * (1 - medio));
            fila[i0 + 1] += static_cast<float>(d * medio);
            continue;
        }
        // Cruza varias columnas: la cobertura sube en rampa de la primera a la última.
        const double s = 1 / (x1 - x0);
        const int i1 = static_cast<int>(std::ceil(x1));
        const double f1 = x1 - (i1 - 1);
        const double primera = 0.5 * s * (1 - f0) * (1 - f0);
        const double ultima = 0.5 * s * f1 * f1;
        fila[i0] += static_cast<float>(d * primera);
        if (i1 == i0 + 2) {
            fila[i0 + 1] += static_cast<float>(d * (1 - primera - ultima));
        } else {
            const double segunda = s * (1.5 - f0);
            fila[i0 + 1] += static_cast<float>(d * (segunda - primera));
            for (int i = i0 + 2; i < i1 - 1; ++i)
                fila[i] += static_cast<float>(d * s);
            const double penultima = segunda + (i1 - i0 - 3) * s;
            fila[i1 - 1] += static_cast<float>(d * (1 - penultima - ultima));
        }
        fila[i1] += static_cast<float>(d * ultima);
    }
}

// Suma el rectángulo (dentro de las columnas) a las filas: su borde izquierdo sube la cobertura y el
// derecho la baja, en cada fila por la parte de su alto que cubre.
void rectangulo(float* acumulado, int paso, int filas, const QRectF& r)
{
    const int desde = std::max(0, static_cast<int>(std::floor(r.top())));
    const int hasta = std::min(filas, static_cast<int>(std::ceil(r.bottom())));
    const auto i0 = static_cast<int>(r.left());
    const auto i1 = static_cast<int>(r.right());
    const auto f0 = static_cast<float>(r.left() - i0);
    const auto f1 = static_cast<float>(r.right() - i1);
    for (int y = desde; y < hasta; ++y) {
        const auto alto =
            static_cast<float>(std::min<double>(y + 1, r.bottom()) - std::max<double>(y, r.top()));
        float* fila = acumulado + static_cast<std::ptrdiff_t>(y) * paso;
        fila[i0] += alto * (1 - f0);
        fila[i0 + 1] += alto * f0;
        fila[i1] -= alto * (1 - f1);
        fila[i1 + 1] -= alto * f1;
    }
}

} // namespace CoberturaExactaInterno

bool CoberturaExacta::sirve(const QPainter& pintor)
{
    const QPaintEngine* motor = pintor.paintEngine();
    return motor && motor->type() == QPaintEngine::Raster &&
           pintor.transform().type() < QTransform::TxProject;
}

CoberturaExacta::CoberturaExacta(QPainter& pintor, const QColor& color)
    : _pintor(pintor), _transformacion(pintor.transform())
{
    const QRgb premultiplicado = qPremultiply(color.rgba());
    _rb = premultiplicado & 0x00ff00ffu;
    _ag = (premultiplicado >> 8) & 0x00ff00ffu;
    _rectos = _transformacion.type() <= QTransform::TxScale && _transformacion.m11() > 0 &&
              _transformacion.m22() > 0;
    _pintor.save();
    _pintor.resetTransform();
}

CoberturaExacta::~CoberturaExacta()
{
    vaciar();
    _pintor.restore();
}

void CoberturaExacta::anadir(const Cuadrilatero& pieza)
{
    using namespace CoberturaExactaInterno;
    Cuadrilatero q;
    for (std::size_t k = 0; k < q.size(); ++k)
        q[k] = _transformacion.map(pieza[k]);
    anadirCaja(cajaDe(q));
    _grupo.push_back(q);
}

void CoberturaExacta::anadir(const QRectF& pieza)
{
    if (!_rectos) {
        anadir(Cuadrilatero{pieza.bottomLeft(), pieza.bottomRight(), pieza.topRight(), pieza.topLeft()});
        return;
    }
    const QRectF r = _transformacion.mapRect(pieza);
    anadirCaja(r);
    _rectangulos.push_back(r);
}

void CoberturaExacta::anadirCaja(const QRectF& caja)
{
    using namespace CoberturaExactaInterno;
    if (!vacio()) {
        const QRectF unida = _caja.united(caja);
        if (area(unida) > relleno * (_areaPiezas + area(caja)) + holgura || unida.width() > ladoMaximo ||
            unida.height() > ladoMaximo)
            pintarGrupo();
    }
    _caja = vacio() ? caja : _caja.united(caja);
    _areaPiezas += area(caja);
}

void CoberturaExacta::vaciar()
{
    if (!vacio())
        pintarGrupo();
}

void CoberturaExacta::pintarGrupo()
{
    using CoberturaExactaInterno::borde;
    using CoberturaExactaInterno::rectangulo;
    const int x0 = static_cast<int>(std::floor(_caja.left()));
    const int y0 = static_cast<int>(std::floor(_caja.top()));
    const int ancho = static_cast<int>(std::ceil(_caja.right())) - x0;
    const int alto = static_cast<int>(std::ceil(_caja.bottom())) - y0;
    if (ancho > 0 && alto > 0) {
        const int paso = ancho + 2;
        // Entre grupos queda a cero: cada fila se vacía al leerla.
        std::vector<float>& bordes = CoberturaExactaInterno::acumulado();
        const auto celdas = static_cast<std::size_t>(paso) * static_cast<std::size_t>(alto);
        if (bordes.size() < celdas)
            bordes.resize(celdas, 0.0f);
        const QPointF origen(x0, y0);
        for (const Cuadrilatero& q : _grupo)
            for (std::size_t k = 0; k < q.size(); ++k)
                borde(bordes.data(), paso, ancho, alto, q[k] - origen, q[(k + 1) % q.size()] - origen);
        for (const QRectF& r : _rectangulos)
            rectangulo(bordes.data(), paso, alto, r.translated(-origen));
        QImage& imagen = CoberturaExactaInterno::lienzo();
        if (imagen.width() < ancho || imagen.height() < alto)
            imagen = QImage(std::max(ancho, imagen.width()), std::max(alto, imagen.height()),
                            QImage::Format_ARGB32_Premultiplied);
        uchar* bits = imagen.bits();
        const qsizetype linea = imagen.bytesPerLine();
        const quint32 rb = _rb;
        const quint32 ag = _ag;
        for (int y = 0; y < alto; ++y) {
            float* fila = bordes.data() + static_cast<std::ptrdiff_t>(y) * paso;
            auto* destino = reinterpret_cast<quint32*>(bits + y * linea);
            float suma = 0;
            for (int x = 0; x < ancho; ++x) {
                suma += fila[x];
                fila[x] = 0;
                // Casi todo son huecos entre guiones.
                const float cobertura = std::abs(suma);
                if (cobertura < 1.0f / 256) {
                    destino[x] = 0;
                    continue;
                }
                // El color por la cobertura, dos canales por multiplicación (cobertura de 0 a 256).
                const auto c = static_cast<quint32>(std::min(1.0f, cobertura) * 256.0f);
                destino[x] = (((rb * c) >> 8) & 0x00ff00ffu) | ((ag * c) & 0xff00ff00u);
            }
            fila[ancho] = 0;
            fila[ancho + 1] = 0;
        }
        _pintor.drawImage(QPoint(x0, y0), imagen, QRect(0, 0, ancho, alto));
    }
    _grupo.clear();
    _rectangulos.clear();
    _areaPiezas = 0;
}
