#include "ConversionI420.h"

#include <algorithm>
#include <cstddef>

namespace ConversionI420Interno {

// Coeficientes en coma fija de 16 bits: Y = 16 + 219/255 × (0.2126 R + 0.7152 G + 0.0722 B);
// U = 128 + 224/255 × (B − Y') / 1.8556; V = 128 + 224/255 × (R − Y') / 1.5748.
constexpr int bits = 16;
constexpr int yR = 11966; // 0.2126 × 219/255 × 65536
constexpr int yG = 40254; // 0.7152 × 219/255 × 65536
constexpr int yB = 4064;  // 0.0722 × 219/255 × 65536
constexpr int uR = -6596;
constexpr int uG = -22189;
constexpr int uB = 28785;
constexpr int vR = 28785;
constexpr int vG = -26145;
constexpr int vB = -2640;
constexpr int redondeo = 1 << (bits - 1);

// Los bucles van sin saltos para que el compilador los vectorice; se copian dentro de cada variante
// (la de AVX2, si el procesador la tiene, y la de siempre).
#define VELMORA_EN_LINEA inline __attribute__((always_inline))

// Luma de una fila entera.
VELMORA_EN_LINEA void luma(const std::uint8_t* __restrict rgba, std::uint8_t* __restrict y, int ancho)
{
    for (std::ptrdiff_t x = 0; x < ancho; ++x) {
        const int r = rgba[4 * x];
        const int g = rgba[4 * x + 1];
        const int b = rgba[4 * x + 2];
        y[x] = static_cast<std::uint8_t>((yR * r + yG * g + yB * b + (16 << bits) + redondeo) >> bits);
    }
}

// Croma de dos filas (la segunda puede ser la misma): la suma de cada bloque de 2 × 2 y sus coeficientes
// divididos entre 4 (dos bits más de desplazamiento).
VELMORA_EN_LINEA void croma(const std::uint8_t* __restrict a, const std::uint8_t* __restrict b,
                            std::uint8_t* __restrict u, std::uint8_t* __restrict v, int anchoCroma, int ancho)
{
    const std::ptrdiff_t pares = ancho / 2;
    for (std::ptrdiff_t x = 0; x < pares; ++x) {
        const int r = a[8 * x] + a[8 * x + 4] + b[8 * x] + b[8 * x + 4];
        const int g = a[8 * x + 1] + a[8 * x + 5] + b[8 * x + 1] + b[8 * x + 5];
        const int bl = a[8 * x + 2] + a[8 * x + 6] + b[8 * x + 2] + b[8 * x + 6];
        u[x] = static_cast<std::uint8_t>(
            (uR * r + uG * g + uB * bl + (128 << (bits + 2)) + (redondeo << 2)) >> (bits + 2));
        v[x] = static_cast<std::uint8_t>(
            (vR * r + vG * g + vB * bl + (128 << (bits + 2)) + (redondeo << 2)) >> (bits + 2));
    }
    // Un ancho impar: la última columna de croma cubre un solo píxel de cada fila.
    if (pares < anchoCroma) {
        const std::ptrdiff_t i = 8 * pares;
        const int r = 2 * (a[i] + b[i]);
        const int g = 2 * (a[i + 1] + b[i + 1]);
        const int bl = 2 * (a[i + 2] + b[i + 2]);
        u[pares] = static_cast<std::uint8_t>(
            (uR * r + uG * g + uB * bl + (128 << (bits + 2)) + (redondeo << 2)) >> (bits + 2));
        v[pares] = static_cast<std::uint8_t>(
            (vR * r + vG * g + vB * bl + (128 << (bits + 2)) + (redondeo << 2)) >> (bits + 2));
    }
}

VELMORA_EN_LINEA void filas(const std::uint8_t* rgba, int zancadaRgba, int ancho, int alto, int desde,
                            int hasta, const ConversionI420::Planos& d)
{
    const int anchoCroma = (ancho + 1) / 2;
    for (int fila = desde; fila < hasta; fila += 2) {
        const std::uint8_t* a = rgba + static_cast<std::ptrdiff_t>(fila) * zancadaRgba;
        const std::uint8_t* b = fila + 1 < alto ? a + zancadaRgba : a;
        luma(a, d.y + static_cast<std::ptrdiff_t>(fila) * d.zancadaY, ancho);
        if (fila + 1 < alto)
            luma(b, d.y + static_cast<std::ptrdiff_t>(fila + 1) * d.zancadaY, ancho);
        croma(a, b, d.u + static_cast<std::ptrdiff_t>(fila / 2) * d.zancadaU,
              d.v + static_cast<std::ptrdiff_t>(fila / 2) * d.zancadaV, anchoCroma, ancho);
    }
}

void filasComunes(const std::uint8_t* rgba, int zancadaRgba, int ancho, int alto, int desde, int hasta,
                  const ConversionI420::Planos& d)
{
    filas(rgba, zancadaRgba, ancho, alto, desde, hasta, d);
}

#if defined(__x86_64__) && (defined(__clang__) || defined(__GNUC__))
#define VELMORA_CON_AVX2 1
__attribute__((target("avx2"))) void filasAvx2(const std::uint8_t* rgba, int zancadaRgba, int ancho, int alto,
                                               int desde, int hasta, const ConversionI420::Planos& d)
{
    filas(rgba, zancadaRgba, ancho, alto, desde, hasta, d);
}
#endif

} // namespace ConversionI420Interno

namespace ConversionI420 {

void convertir(const std::uint8_t* rgba, int zancadaRgba, int ancho, int alto, int desde, int hasta,
               const Planos& d)
{
    using namespace ConversionI420Interno;
    hasta = std::min(hasta, alto);
#ifdef VELMORA_CON_AVX2
    static const bool avx2 = __builtin_cpu_supports("avx2");
    if (avx2) {
        filasAvx2(rgba, zancadaRgba, ancho, alto, desde, hasta, d);
        return;
    }
#endif
    filasComunes(rgba, zancadaRgba, ancho, alto, desde, hasta, d);
}

} // namespace ConversionI420

#undef VELMORA_EN_LINEA
#undef VELMORA_CON_AVX2
