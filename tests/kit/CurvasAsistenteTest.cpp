// Curvas de entrada y salida de los elementos, comprobadas numéricamente.

#include "Kit/Efectos/CurvaEntrada.h"
#include "Kit/Efectos/CurvaSalida.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <gtest/gtest.h>

#include <utility>

namespace CurvasAsistenteTest {

// Primer t (paso fino) en que la curva alcanza 1, y el máximo con su t.
struct Recorrido
{
    // Stays at -1 when no sampled value reaches 1. The "< 0" test in recorrer relies on it to
    // store the first crossing and ignore later ones.
    double primerUno = -1;
    double maximo = 0;
    double tMaximo = 0;
};

template <typename Curva> Recorrido recorrer(const Curva& curva)
{
    Recorrido r;
    constexpr int pasos = 100000;
    // Samples t from 0.00001 to 0.99999. The ends 0 and 1 are left out, so the tests check them
    // with direct calls to transformar.
    for (int i = 1; i < pasos; ++i) {
        const double t = double(i) / pasos;
        const double v = curva.transformar(t);
        if (r.primerUno < 0 && v >= 1)
            r.primerUno = t;
        // The strict comparison keeps the earliest t when the maximum repeats. As maximo starts at
        // 0, a curve that stays at or below 0 leaves both fields at 0.
        if (v > r.maximo) {
            r.maximo = v;
            r.tMaximo = t;
        }
    }
    return r;
}

} // namespace CurvasAsistenteTest

using namespace CurvasAsistenteTest;

TEST(CurvaEntrada, ReboteCompletoSePasaYSeAsienta)
{
    const CurvaEntrada curva(1.0);
    const Recorrido r = recorrer(curva);
    EXPECT_NEAR(r.primerUno, 0.148, 0.002);
    EXPECT_NEAR(r.maximo, 1.377, 0.002);
    // The peak comes after the first crossing (0.264 against 0.148), so the curve passes 1, climbs
    // to about 1.377 and comes back to exactly 1 at the end.
    EXPECT_NEAR(r.tMaximo, 0.264, 0.003);
    EXPECT_EQ(curva.transformar(0.0), 0.0);
    EXPECT_EQ(curva.transformar(1.0), 1.0);
}

TEST(CurvaEntrada, MedioRebote)
{
    const CurvaEntrada curva(0.5);
    const Recorrido r = recorrer(curva);
    EXPECT_NEAR(r.primerUno, 0.218, 0.002);
    EXPECT_NEAR(r.maximo, 1.119, 0.002);
    EXPECT_EQ(curva.transformar(1.0), 1.0);
    EXPECT_EQ(curva.transformar(0.0), 0.0);
}

TEST(CurvaEntrada, SinReboteEsEaseOutCubica)
{
    const CurvaEntrada curva(0.0);
    for (double t : {0.1, 0.25, 0.5, 0.75, 0.9})
        EXPECT_DOUBLE_EQ(curva.transformar(t), Curva::salidaCubica()(t)) << t;
    // Sin rebote no se pasa de 1.
    EXPECT_LE(recorrer(curva).maximo, 1.0);
}

TEST(CurvaSalida, ReboteCompletoRetrocedeHasta079)
{
    const CurvaSalida curva(1.0);
    // About 0.7917, where the curve changes sign: the two checks bracket it 0.001 to each side.
    const double corte = 3.8 / 4.8;
    EXPECT_LT(curva.transformar(corte - 0.001), 0.0);
    EXPECT_GT(curva.transformar(corte + 0.001), 0.0);
    EXPECT_LT(curva.transformar(0.4), 0.0);
    EXPECT_EQ(curva.transformar(0.0), 0.0);
    EXPECT_EQ(curva.transformar(1.0), 1.0);
    // Justo antes del final ya está cerca de 1 y crece.
    EXPECT_LT(curva.transformar(0.98), curva.transformar(0.99));
}

TEST(CurvaSalida, SinReboteEsEaseInCubica)
{
    const CurvaSalida curva(0.0);
    for (double t : {0.1, 0.5, 0.9})
        EXPECT_DOUBLE_EQ(curva.transformar(t), Curva::entradaCubica()(t)) << t;
    // Without rebound there is no pull back below 0 near the start, unlike the full rebound, which
    // is still negative at 0.4.
    EXPECT_GE(curva.transformar(0.05), 0.0);
}
