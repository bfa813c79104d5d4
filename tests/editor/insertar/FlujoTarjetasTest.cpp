// La colocación de las tarjetas de las cuadrículas del editor: columnas, filas, grupos con su título y el
// alto total.

#include "Editor/Comun/FlujoTarjetas.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace FlujoTarjetasTestInterno {

// Tarjetas de 100 de alto, títulos de 30; márgenes 16 a los lados, 2 arriba, 16 abajo; separación 10.
const MedidasFlujo medidas{16, 2, 16, 10, 100, 30};

TEST(FlujoTarjetas, SinGruposLlenaLasFilasEnSuOrden)
{
    // 3 columnas en 352: (352 - 32 - 20) / 3 = 100 de ancho.
    const FlujoTarjetas f = colocarFlujo(352, 3, {u""_s, u""_s, u""_s, u""_s}, {}, medidas);
    ASSERT_EQ(f.cajas.size(), 4);
    EXPECT_EQ(f.cajas[0], QRectF(16, 2, 100, 100));
    EXPECT_EQ(f.cajas[2], QRectF(236, 2, 100, 100));
    EXPECT_EQ(f.cajas[3], QRectF(16, 112, 100, 100));
    EXPECT_TRUE(f.titulos.isEmpty());
    EXPECT_DOUBLE_EQ(f.alto, 2 + 100 + 10 + 100 + 16);
}

TEST(FlujoTarjetas, CadaGrupoConTarjetasEmpiezaFilaBajoSuTitulo)
{
    const FlujoTarjetas f = colocarFlujo(352, 3, {u"b"_s, u"a"_s, u"b"_s, u"x"_s, u"b"_s, u"b"_s},
                                         {u"a"_s, u"vacio"_s, u"b"_s}, medidas);
    ASSERT_EQ(f.titulos.size(), 2);
    EXPECT_EQ(f.titulos[0].grupo, u"a"_s);
    EXPECT_EQ(f.titulos[0].tarjetas, 1);
    EXPECT_EQ(f.titulos[0].caja, QRectF(16, 2, 320, 30));
    EXPECT_EQ(f.cajas[1], QRectF(16, 32, 100, 100));
    // "b" tras la fila de "a", sin separación delante de su título; cuatro tarjetas en dos filas.
    EXPECT_EQ(f.titulos[1].tarjetas, 4);
    EXPECT_EQ(f.titulos[1].caja, QRectF(16, 132, 320, 30));
    EXPECT_EQ(f.cajas[0], QRectF(16, 162, 100, 100));
    EXPECT_EQ(f.cajas[4], QRectF(236, 162, 100, 100));
    EXPECT_EQ(f.cajas[5], QRectF(16, 272, 100, 100));
    // La de un grupo que no está en la lista no se coloca.
    EXPECT_TRUE(f.cajas[3].isNull());
    EXPECT_DOUBLE_EQ(f.alto, 372 + 16);
}

TEST(FlujoTarjetas, SinTarjetasSoloLosMargenesYAlMenosUnaColumna)
{
    const FlujoTarjetas vacio = colocarFlujo(352, 3, {}, {}, medidas);
    EXPECT_TRUE(vacio.cajas.isEmpty());
    EXPECT_DOUBLE_EQ(vacio.alto, 2 + 16);
    const FlujoTarjetas una = colocarFlujo(100, 0, {u""_s, u""_s}, {}, medidas);
    EXPECT_EQ(una.cajas[1], QRectF(16, 112, 68, 100));
}

} // namespace FlujoTarjetasTestInterno
