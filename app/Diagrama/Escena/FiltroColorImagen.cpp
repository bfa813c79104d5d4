/*
 * Builds 4 × 5 colour matrices and runs them over the pixels of an image. filtroColorImagen joins
 * the matrices of the single effects with componer, so that aplicar crosses the image once
 * whatever the number of effects. aplicar brings the image to a 32-bit format that is not
 * premultiplied and hands its lines to filtrarLinea, which reads the first three rows of the
 * matrix and leaves alpha alone.
 */
#include "FiltroColorImagen.h"

#include <algorithm>
#include <cstdint>

namespace FiltroColorInterno {

// Una línea de píxeles ARGB32 sin premultiplicar: sin dependencias entre píxeles, para que el
// compilador la vectorice (con el coste dinámico que le da la lista de CMake a este fichero).
void filtrarLinea(std::uint32_t* __restrict pixeles, int n, const float* __restrict m)
{
    // The 0.5 in the offset turns the later truncation to int into rounding: 99.6 becomes 100.1
    // and is stored as 100.
    const float r0 = m[0], r1 = m[1], r2 = m[2], r3 = m[3], r4 = m[4] + 0.5f;
    const float g0 = m[5], g1 = m[6], g2 = m[7], g3 = m[8], g4 = m[9] + 0.5f;
    const float b0 = m[10], b1 = m[11], b2 = m[12], b3 = m[13], b4 = m[14] + 0.5f;
    for (int i = 0; i < n; ++i) {
        const std::uint32_t p = pixeles[i];
        const float a = static_cast<float>(p >> 24);
        const float r = static_cast<float>((p >> 16) & 0xFFu);
        const float g = static_cast<float>((p >> 8) & 0xFFu);
        const float b = static_cast<float>(p & 0xFFu);
        // The clamp must come before the conversion to int, as a negative or too large value would
        // spill into the neighbouring channels once shifted.
        const float ro = std::clamp(r0 * r + r1 * g + r2 * b + r3 * a + r4, 0.0f, 255.0f);
        const float go = std::clamp(g0 * r + g1 * g + g2 * b + g3 * a + g4, 0.0f, 255.0f);
        const float bo = std::clamp(b0 * r + b1 * g + b2 * b + b3 * a + b4, 0.0f, 255.0f);
        pixeles[i] = (p & 0xFF000000u) | (static_cast<std::uint32_t>(static_cast<int>(ro)) << 16) |
                     (static_cast<std::uint32_t>(static_cast<int>(go)) << 8) |
                     static_cast<std::uint32_t>(static_cast<int>(bo));
    }
}

MatrizColor diagonal(float d, float desplazamiento)
{
    MatrizColor m = FiltroColor::identidad;
    for (std::size_t fila = 0; fila < 3; ++fila) {
        // Entries 0, 6 and 12 are the gains and 4, 9 and 14 the offsets; the alpha row stays as in
        // the identity.
        m[fila * 5 + fila] = d;
        m[fila * 5 + 4] = desplazamiento;
    }
    return m;
}

} // namespace FiltroColorInterno

namespace FiltroColor {

MatrizColor saturacion(double s)
{
    const auto f = static_cast<float>(s);
    // The three weights add up to 1, so each colour row does too and greys keep their value. With
    // s = 0 the three rows are equal and the result is grey; with s = 1 the matrix is the
    // identity.
    const float lr = 0.2126f * (1 - f);
    const float lg = 0.7152f * (1 - f);
    const float lb = 0.0722f * (1 - f);
    return {lr + f, lg, lb, 0, 0, lr, lg + f, lb, 0, 0, lr, lg, lb + f, 0, 0, 0, 0, 0, 1, 0};
}

MatrizColor contraste(double c)
{
    // The offset keeps 128 fixed: with c = 2 it is -128, so 128 stays 128 and 200 goes to 272,
    // which is clamped when applied.
    return FiltroColorInterno::diagonal(static_cast<float>(c), static_cast<float>(128 * (1 - c)));
}

MatrizColor brillo(double b)
{
    return FiltroColorInterno::diagonal(1, static_cast<float>(255 * b));
}

MatrizColor inversion()
{
    return FiltroColorInterno::diagonal(-1, 255);
}

MatrizColor componer(const MatrizColor& a, const MatrizColor& b)
{
    // Fila i de A por columna j de B, con la quinta fila (0, 0, 0, 0, 1) de B en la columna del
    // desplazamiento.
    MatrizColor r{};
    for (std::size_t i = 0; i < 4; ++i) {
        for (std::size_t j = 0; j < 5; ++j) {
            // For inversion over a brightness of 0.1, the offset is 255 + (-1 × 25.5) = 229.5.
            double suma = j == 4 ? a[i * 5 + 4] : 0.0;
            for (std::size_t k = 0; k < 4; ++k)
                suma += static_cast<double>(a[i * 5 + k]) * b[k * 5 + j];
            r[i * 5 + j] = static_cast<float>(suma);
        }
    }
    return r;
}

void aplicar(QImage& imagen, const MatrizColor& matriz)
{
    if (imagen.isNull())
        return;
    // This may change the format of the caller's image. RGB32 shares the byte layout of ARGB32, so
    // one loop serves both.
    if (imagen.format() != QImage::Format_ARGB32 && imagen.format() != QImage::Format_RGB32)
        imagen.convertTo(imagen.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int alto = imagen.height();
    const int ancho = imagen.width();
    for (int y = 0; y < alto; ++y)
        FiltroColorInterno::filtrarLinea(reinterpret_cast<std::uint32_t*>(imagen.scanLine(y)), ancho,
                                         matriz.data());
}

QImage aplicada(QImage imagen, const MatrizColor& matriz)
{
    // The image came in by value, and scanLine detaches shared pixels, so the caller's copy is not
    // altered.
    aplicar(imagen, matriz);
    return imagen;
}

} // namespace FiltroColor

std::optional<MatrizColor> filtroColorImagen(const EfectosImagen& efectos)
{
    const double s = efectos.saturacion();
    const double c = efectos.contraste();
    const double b = efectos.brillo();
    if (!efectos.invertirColores() && b == 0 && c == 1 && s == 1)
        return std::nullopt;
    using namespace FiltroColor;
    // The innermost matrix acts first. Values are not clamped between effects: contrast 2 takes
    // 200 to 272 and brightness -0.1 then gives 246.5, where a clamp in between would give 229.5.
    MatrizColor m = componer(brillo(b), componer(contraste(c), saturacion(s)));
    if (efectos.invertirColores())
        m = componer(inversion(), m);
    return m;
}
