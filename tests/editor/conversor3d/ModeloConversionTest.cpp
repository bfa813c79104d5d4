// Lo que deciden el diálogo de conversión y el flujo de importación sin widgets: tamaños, pasos, capas,
// límites, nombres y el glTF que se sube solo.

#include "Editor/Conversor3D/ModeloConversion.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace Conversor3D;
using namespace ModeloConversion;

TEST(ModeloConversion, TamanosEscritos)
{
    const QList<QPair<qint64, QString>> casos = {
        {0, u"0 KB"_s},          {1023, u"1 KB"_s},      {1048575, u"1024 KB"_s}, {1048576, u"1,0 MB"_s},
        {10433331, u"9,9 MB"_s}, {10485760, u"10 MB"_s}, {15728640, u"15 MB"_s},
    };
    for (const auto& [bytes, texto] : casos)
        EXPECT_EQ(formatearTamano(bytes), texto) << bytes;
}

TEST(ModeloConversion, PasosSegunElArchivo)
{
    using F = FaseConversion;
    EXPECT_EQ(fasesConversion(true, 0),
              (QList<F>{F::leyendo, F::interpretando, F::exportando, F::comprimiendo}));
    EXPECT_EQ(fasesConversion(false, 0), (QList<F>{F::leyendo, F::comprimiendo}));
    EXPECT_EQ(fasesConversion(false, 2), (QList<F>{F::leyendo, F::agrupando, F::comprimiendo}));
}

TEST(ModeloConversion, EstadoDeCadaPaso)
{
    using F = FaseConversion;
    using E = EstadoPaso;
    const QList<F> pasos = fasesConversion(true, 0);
    // Antes de la primera fase, el primero en curso; "enviando" no es un paso y cuenta igual.
    EXPECT_EQ(estadosPasos(pasos, std::nullopt, false),
              (QList<E>{E::enCurso, E::pendiente, E::pendiente, E::pendiente}));
    EXPECT_EQ(estadosPasos(pasos, F::enviando, false),
              (QList<E>{E::enCurso, E::pendiente, E::pendiente, E::pendiente}));
    EXPECT_EQ(estadosPasos(pasos, F::exportando, false),
              (QList<E>{E::hecho, E::hecho, E::enCurso, E::pendiente}));
    EXPECT_EQ(estadosPasos(pasos, F::enviando, true), (QList<E>{E::hecho, E::hecho, E::hecho, E::hecho}));
}

namespace {

// Raíz (oculta) ─ Hija (3) ─ Nieta (0); Vacía ─ Hueca (0); Suelta (2); Otra (1); Quinta (4)
QList<CapaRhino> capas()
{
    return {
        {0, u"Raíz"_s, 0, false}, {1, u"Raíz::Hija"_s, 3, true},   {2, u"Raíz::Hija::Nieta"_s, 0, true},
        {3, u"Vacía"_s, 0, true}, {4, u"Vacía::Hueca"_s, 0, true}, {5, u"Suelta"_s, 2, true},
        {6, u"Otra"_s, 1, true},  {7, u"Quinta"_s, 4, true},
    };
}

} // namespace

TEST(ModeloConversion, CapasMostradasConSusObjetos)
{
    const QList<CapaRhino> c = capas();
    EXPECT_EQ(capasMostradas(c), (QList<int>{0, 1, 5, 6, 7}));
    EXPECT_EQ(objetosCapa(c, 0), 3);
    EXPECT_EQ(objetosCapa(c, 1), 3);
    EXPECT_EQ(objetosCapa(c, 3), 0);
    EXPECT_EQ(cabeceraCapas(c, {}), u"CAPAS · 5 DE 5"_s);
    // Las ocultas empiezan fuera; dos de las cinco mostradas fuera.
    EXPECT_EQ(cabeceraCapas(c, {0, 5}), u"CAPAS · 3 DE 5"_s);
    // Una que no se muestra no cuenta en la cabecera.
    EXPECT_EQ(cabeceraCapas(c, {3, 4}), u"CAPAS · 5 DE 5"_s);
}

TEST(ModeloConversion, AlternarUnaCapaLlevaSuRama)
{
    const QList<CapaRhino> c = capas();
    const QSet<int> sinRaiz = alternarCapa(c, {}, 0);
    EXPECT_EQ(sinRaiz, (QSet<int>{0, 1, 2}));
    EXPECT_EQ(alternarCapa(c, sinRaiz, 0), QSet<int>{});
    // Volver a meter una hija no mete al padre.
    EXPECT_EQ(alternarCapa(c, sinRaiz, 1), QSet<int>{0});
    // "Suelta" no es rama de "Su": el prefijo lleva "::".
    QList<CapaRhino> prefijo = c;
    prefijo.append({8, u"Su"_s, 1, true});
    EXPECT_EQ(alternarCapa(prefijo, {}, 8), QSet<int>{8});
}

TEST(ModeloConversion, SinCapasDentroNoSeEmpieza)
{
    const QList<CapaRhino> c = capas();
    EXPECT_TRUE(puedeEmpezar(std::nullopt, {}));
    EXPECT_TRUE(puedeEmpezar(QList<CapaRhino>{}, {}));
    EXPECT_FALSE(puedeEmpezar(c, {0, 1, 2, 3, 4, 5, 6, 7}));
    // Una capa que no se muestra, dentro, basta.
    EXPECT_TRUE(puedeEmpezar(c, {0, 1, 2, 4, 5, 6, 7}));
}

TEST(ModeloConversion, ExtensionYNombreBase)
{
    EXPECT_EQ(extensionModelo(u"MODELO.GLB"_s), u"glb"_s);
    EXPECT_EQ(extensionModelo(u"planta.3dm"_s), u"3dm"_s);
    EXPECT_EQ(nombreBaseModelo(u"modelo.final.glb"_s), u"modelo.final"_s);
    EXPECT_EQ(nombreBaseModelo(u".glb"_s), u".glb"_s);
    EXPECT_EQ(nombreBaseModelo(u"sin_extension"_s), u"sin_extension"_s);
}

TEST(ModeloConversion, LimiteDelModeloConvertido)
{
    EXPECT_FALSE(errorTamanoConvertido(limiteModelo).has_value());
    ASSERT_TRUE(errorTamanoConvertido(limiteModelo + 1).has_value());
    EXPECT_EQ(errorTamanoConvertido(limiteModelo + 1)->mensaje,
              u"Incluso comprimido pasa de 50 MB. Prueba con la calidad \"Ligera\"."_s);
}

TEST(ModeloConversion, GltfConArchivosAparteSeRechaza)
{
    const QList<QPair<QByteArray, bool>> casos = {
        {R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":3,"uri":"data:application/octet-stream;base64,AAAA"}]})",
         true},
        {R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":3,"uri":"modelo.bin"}]})", false},
        {R"({"asset":{"version":"2.0"},"images":[{"uri":"texturas/acero.png"}]})", false},
        {R"({"asset":{"version":"2.0"},"images":[{"bufferView":0,"mimeType":"image/png"}]})", true},
        {R"({"asset":{"version":"2.0"},"buffers":[{"byteLength":3,"uri":"DATA:application/gltf-buffer;base64,AAAA"}]})",
         true},
        {R"({"asset":{"version":"2.0"}})", true},
    };
    for (const auto& [json, vale] : casos) {
        const auto error = errorGltfNoAutonomo(json);
        EXPECT_EQ(!error.has_value(), vale) << json.toStdString();
        if (error) {
            EXPECT_TRUE(error->mensaje.contains(u".glb"_s));
        }
    }
}
