#include "GeometriaHuecos.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>

namespace GeometriaHuecosInterno {

inline Rectangulo encogido(const Rectangulo& r, double m)
{
    return {r.izquierda + m, r.arriba + m, r.derecha - m, r.abajo - m};
}

// Cuadrado de lado `lado` centrado en el punto.
inline Rectangulo cuadrado(double cx, double cy, double lado)
{
    return {cx - lado / 2.0, cy - lado / 2.0, cx + lado / 2.0, cy + lado / 2.0};
}

inline bool centroEn(const Rectangulo& celda, const Rectangulo& caja)
{
    const double cx = (celda.izquierda + celda.derecha) / 2.0;
    const double cy = (celda.arriba + celda.abajo) / 2.0;
    return cx >= caja.izquierda - 0.5 && cx < caja.derecha + 0.5 && cy >= caja.arriba - 0.5 &&
           cy < caja.abajo + 0.5;
}

int calcularMejoresColumnas(int n, double ancho, double alto, double separacion)
{
    // El cociente ancho/alto baja al crecer las columnas: pasado 2.2, la parte del logaritmo solo
    // crece y, cuando ella sola ya no mejora la mejor puntuación, ninguna candidata posterior gana.
    // Las podas no cambian el resultado; ahorran logaritmos en cada movimiento del puntero.
    static const double ln22 = std::log(2.2);
    int mejor = 1;
    double mejorPuntuacion = std::numeric_limits<double>::infinity();
    for (int i = 1; i <= n; ++i) {
        const int filas = (n + i - 1) / i;
        const double w = (ancho - (i - 1) * separacion) / i;
        const double h = (alto - (filas - 1) * separacion) / filas;
        if (w <= 0 || h <= 0)
            continue;
        const double vacias = 0.8 * (i * filas - n) / n;
        if (vacias >= mejorPuntuacion)
            continue;
        const double d = std::log(w / h) - ln22;
        if (d <= 0 && -d >= mejorPuntuacion)
            break;
        const double puntuacion = std::abs(d) + vacias;
        if (puntuacion < mejorPuntuacion) {
            mejorPuntuacion = puntuacion;
            mejor = i;
        }
    }
    return mejor;
}

// Las últimas respuestas de cada hilo: un contenedor pide las mismas columnas en cada movimiento del
// puntero, y cada candidata cuesta un logaritmo.
struct MemoriaColumnas
{
    struct Entrada
    {
        int n = 0;
        std::uint64_t ancho = 0, alto = 0, separacion = 0;
        int columnas = 0;
    };
    std::array<Entrada, 8> entradas{};
    std::size_t siguiente = 0;
};

} // namespace GeometriaHuecosInterno

int mejoresColumnas(int n, double ancho, double alto, double separacion)
{
    using namespace GeometriaHuecosInterno;
    thread_local MemoriaColumnas memoria;
    const auto a = std::bit_cast<std::uint64_t>(ancho);
    const auto h = std::bit_cast<std::uint64_t>(alto);
    const auto s = std::bit_cast<std::uint64_t>(separacion);
    for (const MemoriaColumnas::Entrada& e : memoria.entradas)
        if (e.columnas != 0 && e.n == n && e.ancho == a && e.alto == h && e.separacion == s)
            return e.columnas;
    const int columnas = calcularMejoresColumnas(n, ancho, alto, separacion);
    memoria.entradas[memoria.siguiente] = {n, a, h, s, columnas};
    memoria.siguiente = (memoria.siguiente + 1) % memoria.entradas.size();
    return columnas;
}

void anadirRectsHuecos(QList<Rectangulo>& salida, const Rectangulo& area, int huecos,
                       std::optional<int> columnas, double separacion, double margen)
{
    using namespace GeometriaHuecosInterno;
    const int n = std::clamp(huecos, 1, 48);
    const double m = std::min(margen, std::min(area.ancho(), area.alto()) / 3.0);
    const Rectangulo interior = encogido(area, m);
    const double iw = interior.ancho();
    const double ih = interior.alto();
    int c = columnas ? *columnas : mejoresColumnas(n, iw, ih, separacion);
    c = std::clamp(c, 1, n);
    const int r = (n + c - 1) / c;
    const double cw = std::max(1.0, (iw - (c - 1) * separacion) / c);
    const double ch = std::max(1.0, (ih - (r - 1) * separacion) / r);
    const int l = n - c * (r - 1);
    const double lw = std::max(1.0, (iw - (l - 1) * separacion) / l);
    const double rch = redondeado(ch);
    const double rcw = redondeado(cw);
    const double rlw = redondeado(lw);
    // Las izquierdas de las columnas son las mismas en cada fila menos la última: se redondean una vez.
    std::array<double, 48> izquierdas;
    for (int columna = 0; columna < c; ++columna)
        izquierdas[columna] = redondeado(columna * (cw + separacion) + interior.izquierda);
    // Se escriben en su sitio, sin comprobar la capacidad en cada celda.
    const qsizetype base = salida.size();
    salida.resize(base + n);
    Rectangulo* celda = salida.data() + base;
    for (int fila = 0; fila < r; ++fila) {
        const double arriba = redondeado(fila * (ch + separacion) + interior.arriba);
        if (fila == r - 1) {
            for (int columna = 0; columna < l; ++columna) {
                const double izquierda = redondeado(columna * (lw + separacion) + interior.izquierda);
                *celda++ = {izquierda, arriba, izquierda + rlw, arriba + rch};
            }
        } else {
            for (int columna = 0; columna < c; ++columna)
                *celda++ = {izquierdas[columna], arriba, izquierdas[columna] + rcw, arriba + rch};
        }
    }
}

QList<Rectangulo> rectsHuecos(const Rectangulo& area, int huecos, std::optional<int> columnas,
                              double separacion, double margen)
{
    QList<Rectangulo> r;
    r.reserve(std::clamp(huecos, 1, 48));
    anadirRectsHuecos(r, area, huecos, columnas, separacion, margen);
    return r;
}

void unirCeldasEn(QList<Rectangulo>& rects, qsizetype inicio, qsizetype n, const QList<UnionHuecos>& uniones,
                  QList<int>* absorcion)
{
    using namespace GeometriaHuecosInterno;
    if (uniones.isEmpty())
        return;
    // Las celdas sin unir, para buscar los centros aunque un rectángulo ya sea el de una unión. Una hoja
    // tiene a lo sumo 48: en la pila, sin reservar memoria en cada movimiento del puntero.
    const QVarLengthArray<Rectangulo, 48> celdas(rects.cbegin() + inicio, rects.cbegin() + inicio + n);
    QVarLengthArray<bool, 48> usadas(n, false);
    QVarLengthArray<int, 48> cubiertas;
    for (const UnionHuecos& u : uniones) {
        if (u.a < 0 || u.b >= n || u.a >= u.b)
            continue;
        const Rectangulo caja = celdas[u.a].unido(celdas[u.b]);
        cubiertas.clear();
        bool libre = true;
        for (qsizetype i = 0; i < n && libre; ++i) {
            if (!centroEn(celdas[i], caja))
                continue;
            if (usadas[i])
                libre = false;
            cubiertas.append(static_cast<int>(i));
        }
        if (!libre || cubiertas.size() < 2)
            continue;
        Rectangulo unida = celdas[cubiertas.front()];
        for (const int i : cubiertas)
            unida = unida.unido(celdas[i]);
        for (const int i : cubiertas) {
            rects[inicio + i] = unida;
            usadas[i] = true;
        }
        if (absorcion) {
            if (absorcion->isEmpty())
                absorcion->fill(-1, n);
            for (qsizetype k = 1; k < cubiertas.size(); ++k)
                (*absorcion)[cubiertas[k]] = cubiertas.front();
        }
    }
}

CeldasUnidas unirCeldas(const QList<Rectangulo>& celdas, const QList<UnionHuecos>& uniones)
{
    CeldasUnidas r;
    r.rects = celdas;
    unirCeldasEn(r.rects, 0, celdas.size(), uniones, &r.absorcion);
    return r;
}

QList<int> celdasEn(const QList<Rectangulo>& celdas, const Rectangulo& caja)
{
    QList<int> r;
    for (qsizetype i = 0; i < celdas.size(); ++i)
        if (GeometriaHuecosInterno::centroEn(celdas[i], caja))
            r.append(static_cast<int>(i));
    return r;
}

Rectangulo cajaDe(const QList<Rectangulo>& celdas, const QList<int>& indices)
{
    if (indices.isEmpty())
        return {};
    Rectangulo r = celdas[indices.first()];
    for (const int i : indices)
        r = r.unido(celdas[i]);
    return r;
}

GeometriaAnillo geometriaAnillo(const Rectangulo& area, bool huecoCentral, bool donut, int huecos,
                                double tamanoHuecos, double grosorDonut, double margen, double separacion)
{
    GeometriaAnillo g;
    const int n = std::clamp(huecos, 1, 48);
    const double d = std::min(area.ancho(), area.alto());
    g.radioExterior = d / 2.0;
    const double mg = std::min(margen, d / 6.0);
    const double r = std::max(1.0, d / 2.0 - mg);
    g.conCentro = !donut && (huecoCentral || n == 1);
    const int k = g.conCentro ? n - 1 : n;
    g.enAnillo = k;
    double lado = 1.0;
    if (donut) {
        const double gr = std::clamp(grosorDonut, 0.15, 0.85);
        const double interior = (1.0 - gr) * r;
        g.radio = (r + interior) / 2.0;
        lado = 0.92 * (r - interior);
        if (k >= 2)
            lado = std::min(lado, 2.0 * g.radio * std::sin(std::numbers::pi / k) - separacion);
        lado = std::max(1.0, lado);
        g.radioInterior = std::max(0.0, interior - mg / 2.0);
    } else {
        g.radioInterior = 0.0;
        if (k == 0) {
            g.radio = 0.0;
            lado = 1.0;
        } else {
            if (k == 1) {
                lado = 0.6 * r;
            } else {
                const double sn = std::sin(std::numbers::pi / k);
                lado = (2.0 * r * sn - separacion) / (1.42 * sn + 1.0);
            }
            lado = std::max(1.0, std::min(lado, (g.conCentro ? 0.36 : 0.62) * r));
            g.radio = r - 0.71 * lado;
        }
    }
    if (g.conCentro)
        g.ladoCentro = k == 0 ? 1.25 * r : std::max(1.0, (g.radio - 0.71 * lado - separacion) * 1.41);
    g.lado = std::max(1.0, lado * std::clamp(tamanoHuecos, 0.3, 4.0));
    g.centro = area.centro();
    return g;
}

void anadirRectsAnillo(QList<Rectangulo>& salida, const GeometriaAnillo& g)
{
    using namespace GeometriaHuecosInterno;
    if (g.conCentro)
        salida.append(cuadrado(redondeado(g.centro.x()), redondeado(g.centro.y()), redondeado(g.ladoCentro)));
    const double lado = redondeado(g.lado);
    for (int j = 0; j < g.enAnillo; ++j) {
        const double a = j * 2.0 * std::numbers::pi / g.enAnillo - std::numbers::pi / 2.0;
        salida.append(cuadrado(redondeado(g.centro.x() + g.radio * std::cos(a)),
                               redondeado(g.centro.y() + g.radio * std::sin(a)), lado));
    }
}

QList<Rectangulo> rectsAnillo(const GeometriaAnillo& g)
{
    QList<Rectangulo> r;
    r.reserve(g.enAnillo + 1);
    anadirRectsAnillo(r, g);
    return r;
}

QList<UnionHuecos> uniendo(const QList<Rectangulo>& celdas, const QList<UnionHuecos>& uniones, int i, int j)
{
    const qsizetype n = celdas.size();
    if (i < 0 || j < 0 || i >= n || j >= n)
        return uniones;
    const QList<Rectangulo> r = unirCeldas(celdas, uniones).rects;
    Rectangulo caja = r[i].unido(r[j]);
    QList<int> cubiertas;
    for (int vuelta = 0; vuelta < 8; ++vuelta) {
        cubiertas = celdasEn(celdas, caja);
        if (cubiertas.isEmpty())
            return uniones;
        Rectangulo crecida = caja;
        for (const int c : cubiertas)
            crecida = crecida.unido(r[c]);
        if (crecida == caja)
            break;
        caja = crecida;
    }
    if (cubiertas.size() < 2)
        return uniones;
    QList<UnionHuecos> resultado;
    for (const UnionHuecos& u : uniones)
        if (!cubiertas.contains(u.a))
            resultado.append(u);
    resultado.append({cubiertas.first(), cubiertas.last()});
    return resultado;
}
