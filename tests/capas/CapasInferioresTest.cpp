// Las capas de abajo funcionan sin las de encima: un registro del cloud leído, una barra del kit con
// su tipografía y la navegación de plataforma, un documento de diagrama leído y pintado por su escena,
// en un programa que solo lleva sus objetos.

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Escena/MiniaturaDiagrama.h"
#include "Dravium/ControlDravium.h"
#include "Kit/Marco/BrandAppBar.h"
#include "Plataforma/Toolkit/Navegador.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QWidget>

using namespace Qt::StringLiterals;

namespace CapasInferioresTest {

TEST(CapasInferiores, DraviumLeeUnControlSinLasFunciones)
{
    const auto control = ControlDravium::desdeJson(nlohmann::ordered_json::parse(
        R"({"uuid":"c-1","name":"Cámara 2","status":{"link":{"detected":true}}})"));
    ASSERT_TRUE(control.has_value());
    EXPECT_EQ(control->nombre, u"Cámara 2"_s);
    EXPECT_TRUE(control->enLinea);
    EXPECT_FALSE(ControlDravium::desdeJson(nlohmann::ordered_json::parse(R"({"uuid":""})")).has_value());
}

TEST(CapasInferiores, ElKitMontaSuBarraSobreLaNavegacion)
{
    QWidget raiz;
    Navegador navegador(&raiz);
    BrandAppBar::Opciones opciones;
    opciones.titulo = u"Ajustes"_s;
    auto* barra = new BrandAppBar(opciones);
    navegador.empujar(barra);
    EXPECT_EQ(barra->etiquetaTitulo()->text(), u"Ajustes"_s);
    EXPECT_EQ(barra->etiquetaTitulo()->font().pixelSize(), barra->tamanoTitulo());
}

TEST(CapasInferiores, ElNucleoDelDiagramaLeeYPintaSinLasFunciones)
{
    const Diagrama nuevo = Diagrama::nuevo();
    const auto leido = Diagrama::desdeTexto(nuevo.aTexto());
    ASSERT_TRUE(leido.ok());
    ASSERT_NE(leido->pantallaInicial(), nullptr);
    EXPECT_EQ(leido->aTexto(), nuevo.aTexto());
    const QImage miniatura = miniaturaPantalla(*leido->pantallaInicial(), QSize(160, 90));
    ASSERT_FALSE(miniatura.isNull());
    EXPECT_EQ(miniatura.size(), QSize(160, 90));
}

} // namespace CapasInferioresTest
