#include "ConversionI420.h"

#include <gtest/gtest.h>

extern "C" {
#include <libswscale/swscale.h>
}

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace ConversionI420Test {

size_t tam(int n)
{
    return static_cast<size_t>(n);
}

struct I420
{
    int ancho = 0;
    int alto = 0;
    std::vector<std::uint8_t> y, u, v;
    I420(int w, int h)
        : ancho(w), alto(h), y(tam(w) * tam(h)), u(tam((w + 1) / 2) * tam((h + 1) / 2)), v(u.size())
    {}
    ConversionI420::Planos planos()
    {
        return {y.data(), ancho, u.data(), (ancho + 1) / 2, v.data(), (ancho + 1) / 2};
    }
};

// Bloques lisos de 8 × 8 con colores que recorren el cubo RGB (el alfa no cuenta).
std::vector<std::uint8_t> bloques(int w, int h)
{
    std::vector<std::uint8_t> rgba(tam(w) * tam(h) * 4);
    for (int f = 0; f < h; ++f)
        for (int c = 0; c < w; ++c) {
            const int k = (f / 8) * 37 + (c / 8) * 11;
            std::uint8_t* p = &rgba[(tam(f) * tam(w) + tam(c)) * 4];
            p[0] = static_cast<std::uint8_t>(k * 53);
            p[1] = static_cast<std::uint8_t>(k * 97 + 31);
            p[2] = static_cast<std::uint8_t>(k * 29 + 200);
            p[3] = static_cast<std::uint8_t>(k * 7);
        }
    return rgba;
}

} // namespace ConversionI420Test

using namespace ConversionI420Test;

// Los valores de referencia de BT.709 en rango limitado de los colores primarios y los extremos.
TEST(ConversionI420, ColoresDeReferenciaDeBt709)
{
    struct Caso
    {
        std::uint8_t r, g, b;
        int y, u, v;
    };
    const Caso casos[] = {
        {255, 255, 255, 235, 128, 128}, {0, 0, 0, 16, 128, 128},     {255, 0, 0, 63, 102, 240},
        {0, 255, 0, 173, 42, 26},       {0, 0, 255, 32, 240, 118},   {128, 128, 128, 126, 128, 128},
        {255, 255, 0, 219, 16, 138},    {0, 255, 255, 188, 154, 16},
    };
    for (const Caso& c : casos) {
        std::vector<std::uint8_t> rgba;
        for (int i = 0; i < 4; ++i)
            rgba.insert(rgba.end(), {c.r, c.g, c.b, 255});
        I420 salida(2, 2);
        ConversionI420::convertir(rgba.data(), 8, 2, 2, 0, 2, salida.planos());
        const auto texto = std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
        for (std::uint8_t y : salida.y)
            EXPECT_NEAR(y, c.y, 1) << texto;
        EXPECT_NEAR(salida.u[0], c.u, 1) << texto;
        EXPECT_NEAR(salida.v[0], c.v, 1) << texto;
    }
}

// El croma es la media de su bloque de 2 × 2; con un ancho y un alto impares, la última columna y la
// última fila de croma cubren los píxeles que quedan.
TEST(ConversionI420, CromaDeLaMediaDeCadaBloque)
{
    // Rojo y negro alternos en la fila de arriba, blanco abajo; una columna y una fila más.
    const int w = 3;
    const int h = 3;
    std::vector<std::uint8_t> rgba(tam(w) * tam(h) * 4, 255);
    for (int c : {0, 2})
        rgba[tam(c) * 4 + 1] = rgba[tam(c) * 4 + 2] = 0;
    rgba[4] = rgba[5] = rgba[6] = 0;
    I420 salida(w, h);
    ConversionI420::convertir(rgba.data(), w * 4, w, h, 0, h, salida.planos());
    // Bloque (0, 0): rojo, negro, blanco, blanco → media (191.25, 127.5, 127.5).
    EXPECT_NEAR(salida.u[0], 128 + (-0.1146 * 191.25 - 0.3854 * 127.5 + 0.5 * 127.5) * 224 / 255, 1);
    EXPECT_NEAR(salida.v[0], 128 + (0.5 * 191.25 - 0.4542 * 127.5 - 0.0458 * 127.5) * 224 / 255, 1);
    // Columna impar de arriba: rojo y blanco.
    EXPECT_NEAR(salida.v[1], 128 + (0.5 * 255 - 0.4542 * 127.5 - 0.0458 * 127.5) * 224 / 255, 1);
    // Fila impar de abajo: blanco.
    EXPECT_EQ(salida.u[2], 128);
    EXPECT_EQ(salida.y[8], 235);
}

// Por franjas da lo mismo que de una vez, y lo mismo que libswscale con la matriz BT.709 dentro de cada
// bloque liso (donde el filtro del croma no mezcla vecinos).
TEST(ConversionI420, IgualQueLibswscalePorFranjas)
{
    const int w = 96;
    const int h = 64;
    const std::vector<std::uint8_t> rgba = bloques(w, h);
    I420 entera(w, h);
    ConversionI420::convertir(rgba.data(), w * 4, w, h, 0, h, entera.planos());
    I420 franjas(w, h);
    for (int desde = 0; desde < h; desde += 18)
        ConversionI420::convertir(rgba.data(), w * 4, w, h, desde, desde + 18, franjas.planos());
    EXPECT_EQ(entera.y, franjas.y);
    EXPECT_EQ(entera.u, franjas.u);
    EXPECT_EQ(entera.v, franjas.v);

    SwsContext* sws = sws_getContext(w, h, AV_PIX_FMT_RGBA, w, h, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr,
                                     nullptr, nullptr);
    ASSERT_NE(sws, nullptr);
    sws_setColorspaceDetails(sws, sws_getCoefficients(SWS_CS_ITU709), 1, sws_getCoefficients(SWS_CS_ITU709),
                             0, 0, 1 << 16, 1 << 16);
    I420 ref(w, h);
    const std::uint8_t* origen = rgba.data();
    const int zancada = w * 4;
    std::uint8_t* planos[3] = {ref.y.data(), ref.u.data(), ref.v.data()};
    const int zancadas[3] = {w, w / 2, w / 2};
    sws_scale(sws, &origen, &zancada, 0, h, planos, zancadas);
    sws_freeContext(sws);
    int comparados = 0;
    for (int f = 0; f < h; ++f)
        for (int c = 0; c < w; ++c) {
            const size_t i = tam(f) * tam(w) + tam(c);
            EXPECT_LE(std::abs(entera.y[i] - ref.y[i]), 1) << f << "," << c;
            // El croma, lejos de los bordes de los bloques.
            if (f % 2 == 0 && c % 2 == 0 && f % 8 >= 2 && f % 8 <= 4 && c % 8 >= 2 && c % 8 <= 4) {
                const size_t j = tam(f / 2) * tam(w / 2) + tam(c / 2);
                EXPECT_LE(std::abs(entera.u[j] - ref.u[j]), 1) << f << "," << c;
                EXPECT_LE(std::abs(entera.v[j] - ref.v[j]), 1) << f << "," << c;
                ++comparados;
            }
        }
    EXPECT_GT(comparados, 100);
}
