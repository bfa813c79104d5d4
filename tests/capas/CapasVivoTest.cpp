// El diagrama en vivo funciona sin el editor ni las funciones: las vistas de los tipos registradas en sus
// filas y una pantalla pintada con ellas, y lo que se comprueba antes de escribir en un equipo, en un
// programa que solo lleva los objetos de las capas hasta la del diagrama en vivo.

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Escena/MiniaturaDiagrama.h"
#include "Vivo/Controles/ValidacionControl.h"
#include "Vivo/Elementos/VistasTipos.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace CapasVivoTest {

TEST(CapasVivo, LasVistasDeLosTiposSeRegistranYLaPantallaSePinta)
{
    registrarVistasTipos();
    registrarVistasTipos(); // una segunda llamada no cambia nada
    const Diagrama nuevo = Diagrama::nuevo();
    ASSERT_NE(nuevo.pantallaInicial(), nullptr);
    const QImage miniatura = miniaturaPantalla(*nuevo.pantallaInicial(), QSize(160, 90));
    ASSERT_FALSE(miniatura.isNull());
    EXPECT_EQ(miniatura.size(), QSize(160, 90));
}

TEST(CapasVivo, LoQueSeEscribeSeLeeComoNumeroAntesDeMandarlo)
{
    EXPECT_EQ(ValidacionControl::valorEnCampo(u" 21,5 "_s), 21.5);
    EXPECT_EQ(ValidacionControl::valorEnCampo(u"-.25"_s), -0.25);
    EXPECT_EQ(ValidacionControl::valorEnCampo(u"2e3"_s), std::nullopt);
    EXPECT_EQ(ValidacionControl::valorEnCampo(u""_s), std::nullopt);
    EXPECT_EQ(ValidacionControl::formatear(21.499), u"21.5"_s);
    EXPECT_EQ(ValidacionControl::formatear(20.0), u"20"_s);
}

} // namespace CapasVivoTest
