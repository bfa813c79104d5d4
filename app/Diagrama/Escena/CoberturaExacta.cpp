#include "CoberturaExacta.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>

#include <algorithm>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
        if (area(unida) <= relleno * (_areaPiezas + area(caja)) + CoberturaExactaInterno::holgura &&
            unida.width() <= ladoMaximo && unida.height() <= ladoMaximo) {
            _caja = unida;
            _areaPiezas += area(caja);
            return;
        }
        pintarGrupo();
    }
    _caja = caja;
    _areaPiezas = area(caja);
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
        // Dos columnas de más (los bordes del lado derecho) y hasta un múltiplo de 4: las filas se leen de
        // cuatro en cuatro, también el último trozo.
        const int paso = (ancho + 5) & ~3;
        const int anchoLeido = (ancho + 3) & ~3;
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
        if (imagen.width() < anchoLeido || imagen.height() < alto)
            imagen = QImage(std::max(anchoLeido, imagen.width()), std::max(alto, imagen.height()),
                            QImage::Format_ARGB32_Premultiplied);
        uchar* bits = imagen.bits();
        const qsizetype linea = imagen.bytesPerLine();
        const quint32 rb = _rb;
        const quint32 ag = _ag;
#if defined(__SSE2__)
        // El color en canales de 16 bits, como en memoria (azul, verde, rojo, alfa), dos píxeles.
        const auto azul = static_cast<short>(rb & 0xffu);
        const auto verde = static_cast<short>(ag & 0xffu);
        const auto rojo = static_cast<short>((rb >> 16) & 0xffu);
        const auto alfa = static_cast<short>((ag >> 16) & 0xffu);
        const __m128i color = _mm_setr_epi16(azul, verde, rojo, alfa, azul, verde, rojo, alfa);
        const __m128 signo = _mm_set1_ps(-0.0f);
        const __m128 uno = _mm_set1_ps(1.0f);
        const __m128 escala = _mm_set1_ps(256.0f);
#endif
        for (int y = 0; y < alto; ++y) {
            float* fila = bordes.data() + static_cast<std::ptrdiff_t>(y) * paso;
            auto* destino = reinterpret_cast<quint32*>(bits + y * linea);
            float suma = 0;
            int x = 0;
#if defined(__SSE2__)
            // De cuatro en cuatro: la suma por la fila dentro del grupo de cuatro, más lo que traía; la
            // cobertura por debajo de 1/256 da 0, como en el bucle de uno en uno.
            __m128 llevada = _mm_setzero_ps();
            for (; x < anchoLeido; x += 4) {
                __m128 v = _mm_loadu_ps(fila + x);
                v = _mm_add_ps(v, _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(v), 4)));
                v = _mm_add_ps(v, _mm_castsi128_ps(_mm_slli_si128(_mm_castps_si128(v), 8)));
                v = _mm_add_ps(v, llevada);
                llevada = _mm_shuffle_ps(v, v, _MM_SHUFFLE(3, 3, 3, 3));
                _mm_storeu_ps(fila + x, _mm_setzero_ps());
                const __m128 cobertura = _mm_min_ps(_mm_andnot_ps(signo, v), uno);
                const __m128i c = _mm_cvttps_epi32(_mm_mul_ps(cobertura, escala));
                // Cada cobertura en los cuatro canales de su píxel.
                const __m128i c16 = _mm_packs_epi32(c, c);
                const __m128i porCanal = _mm_unpacklo_epi16(c16, c16);
                const __m128i bajo = _mm_unpacklo_epi32(porCanal, porCanal);
                const __m128i altoC = _mm_unpackhi_epi32(porCanal, porCanal);
                const __m128i s0 = _mm_srli_epi16(_mm_mullo_epi16(color, bajo), 8);
                const __m128i s1 = _mm_srli_epi16(_mm_mullo_epi16(color, altoC), 8);
                _mm_storeu_si128(reinterpret_cast<__m128i*>(destino + x), _mm_packus_epi16(s0, s1));
            }
            suma = _mm_cvtss_f32(llevada);
#endif
            for (; x < ancho; ++x) {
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
