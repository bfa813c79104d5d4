// El flujo de importar un modelo 3D: el límite del .gltf por el tamaño que da el selector, las tres
// extensiones (también en mayúsculas), el .gltf que apunta a archivos aparte, el límite del GLB convertido,
// el nombre base y qué da nada. El selector, la conversión y la separación los pone la prueba.

#include "Esperar.h"

#include "Editor/Conversor3D/ImportarModelo3D.h"

#include <QFile>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace Conversor3D;

namespace Importar3DPrueba {

// A test fills in the fields, calls correr() once and then reads back what the steps recorded.
// es3dm and separadoComo stay empty unless the conversion or the separation runs, so an empty
// optional there proves that the step was skipped.
struct Flujo
{
    QTemporaryDir carpeta;
    QWidget contexto;
    std::optional<ArchivoModelo3D> archivo;
    QByteArray convertido = "GLB convertido";
    bool cancelarConversion = false;
    std::optional<bool> es3dm;
    std::optional<QString> separadoComo;
    std::optional<QList<QByteArray>> separados;

    // Un archivo de verdad con ese nombre y contenido; el selector informa `tamano` (o el suyo).
    void elegir(const QString& nombre, const QByteArray& contenido,
                std::optional<qint64> tamano = std::nullopt)
    {
        // The prefix makes the name on disk differ from the name the selector reports. If the flow
        // took the base name from the path, "sala.gltf" would give "f-sala" and the name checks
        // would fail.
        const QString ruta = carpeta.filePath(u"f-"_s + nombre);
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(contenido);
        f.close();
        // The reported size may disagree with the bytes on disk, which lets the two-byte "{}" pass
        // for a file of 52428801 bytes without writing 50 MB.
        archivo = ArchivoModelo3D{ruta, nombre, tamano.value_or(contenido.size())};
    }

    Resultado<std::optional<ModelosElegidos3D>, FalloModelos3D> correr(bool soloUno = false)
    {
        OpcionesImportar3D o;
        // These lambdas are coroutines, and a coroutine reads its captures through the closure
        // object. Both this Flujo and o must therefore live until the flow ends, which holds
        // because correr() returns the finished result.
        o.elegirArchivo = [this](QWidget*) -> QCoro::Task<std::optional<ArchivoModelo3D>> {
            co_return archivo;
        };
        o.convertir =
            [this](QWidget*, ArchivoModelo3D,
                   bool tres) -> QCoro::Task<Resultado<std::optional<QByteArray>, ErrorConversion>> {
            es3dm = tres;
            // Cancelling is a successful result with an empty value, distinct from an
            // ErrorConversion. The flow is expected to pass it on as ok with nothing in it.
            if (cancelarConversion)
                co_return Resultado<std::optional<QByteArray>, ErrorConversion>(std::nullopt);
            co_return Resultado<std::optional<QByteArray>, ErrorConversion>(std::optional(convertido));
        };
        o.separar = [this, soloUno](QWidget*, QByteArray glb, QString nombre,
                                    bool uno) -> QCoro::Task<std::optional<QList<QByteArray>>> {
            // These checks run only when the flow reaches the separation. They confirm that
            // soloUno arrives unchanged and that the bytes are the ones the conversion returned,
            // not those of the chosen file.
            EXPECT_EQ(uno, soloUno);
            EXPECT_EQ(glb, convertido);
            separadoComo = nombre;
            // An unset list falls back to the whole GLB as a single part. A list that is set but
            // empty is kept as it is, and that is how a test asks for a separation without models.
            co_return separados.value_or(QList<QByteArray>{glb});
        };
        return esperar(elegirModelos3D(&contexto, soloUno, o));
    }
};

// The uri is pasted in without escaping, so it must hold no quotes or backslashes. The image
// points to a bufferView and has no uri, which leaves the buffer's uri as the one thing that
// decides whether the file stands alone.
QByteArray gltf(const char* uri)
{
    return QByteArray(R"({"asset": {"version": "2.0"}, "buffers": [{"byteLength": 4, "uri": ")") + uri +
           R"("}], "images": [{"bufferView": 0}]})";
}

} // namespace Importar3DPrueba

using Importar3DPrueba::Flujo;

TEST(ImportarModelo3D, GltfHastaCincuentaMegasPorElTamanoDelSelector)
{
    Flujo a;
    // 52428800 is 50 × 1024 × 1024, the largest size accepted. Flujo b reports one byte more and
    // must be refused, so the pair pins the limit as inclusive.
    a.elegir(u"sala.gltf"_s, Importar3DPrueba::gltf("data:application/octet-stream;base64,AAAAAA=="),
             52428800);
    const auto r = a.correr();
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r.valor());
    EXPECT_EQ(r.valor()->extension, u"gltf"_s);
    EXPECT_EQ(r.valor()->nombre, u"sala"_s);
    ASSERT_EQ(r.valor()->partes.size(), 1);
    EXPECT_TRUE(r.valor()->partes[0].contains("base64"));
    // Both records are empty because a .gltf goes through neither conversion nor separation, which
    // is also why its text comes back as the single part.
    EXPECT_FALSE(a.es3dm);
    EXPECT_FALSE(a.separadoComo);

    Flujo b;
    b.elegir(u"sala.gltf"_s, "{}", 52428801);
    const auto grande = b.correr();
    ASSERT_FALSE(grande.ok());
    EXPECT_EQ(std::get<ArchivoDemasiadoGrande>(grande.error()), ArchivoDemasiadoGrande{50});
}

TEST(ImportarModelo3D, GltfConArchivosAparteSeRechaza)
{
    Flujo f;
    f.elegir(u"sala.gltf"_s, Importar3DPrueba::gltf("sala.bin"));
    const auto r = f.correr();
    ASSERT_FALSE(r.ok());
    // The alternative is asserted first so that another kind of error ends the test here, instead
    // of std::get throwing on the next line.
    ASSERT_TRUE(std::holds_alternative<ErrorConversion>(r.error()));
    EXPECT_TRUE(std::get<ErrorConversion>(r.error()).mensaje.contains(u".glb"_s));
}

struct CasoExtension
{
    // This becomes the suffix of the test's name, so it must be unique among the cases and use
    // only characters GoogleTest accepts there, which rules out dots and spaces.
    const char* nombre;
    const char* archivo;
    bool es3dm;
    const char* base;
};

class ImportarModelo3DExtension : public testing::TestWithParam<CasoExtension>
{
};

// Un .3dm y un .glb pasan por la conversión y por la separación; el resultado es GLB.
TEST_P(ImportarModelo3DExtension, ConvierteYSepara)
{
    Flujo f;
    f.elegir(QString::fromUtf8(GetParam().archivo), "bytes");
    f.separados = QList<QByteArray>{"a", "b"};
    const auto r = f.correr(true);
    ASSERT_TRUE(r.ok());
    ASSERT_TRUE(r.valor());
    EXPECT_EQ(f.es3dm, GetParam().es3dm);
    // The separation receives the full file name, extension and case included, while the result
    // carries the base name: "MODELO.GLB" goes in and "MODELO" comes out.
    EXPECT_EQ(f.separadoComo, QString::fromUtf8(GetParam().archivo));
    EXPECT_EQ(r.valor()->extension, u"glb"_s);
    EXPECT_EQ(r.valor()->nombre, QString::fromUtf8(GetParam().base));
    EXPECT_EQ(r.valor()->partes, (QList<QByteArray>{"a", "b"}));
}

// Just the last extension is removed, so "modelo.final.glb" keeps "modelo.final". For ".glb" that
// would leave an empty name, so the whole name is kept.
INSTANTIATE_TEST_SUITE_P(Casos, ImportarModelo3DExtension,
                         testing::Values(CasoExtension{"Mayusculas", "MODELO.GLB", false, "MODELO"},
                                         CasoExtension{"Rhino", "planta.3dm", true, "planta"},
                                         CasoExtension{"DosPuntos", "modelo.final.glb", false,
                                                       "modelo.final"},
                                         CasoExtension{"SoloExtension", ".glb", false, ".glb"}),
                         [](const auto& i) { return std::string(i.param.nombre); });

TEST(ImportarModelo3D, ConvertidoHastaElLimite)
{
    Flujo justo;
    justo.elegir(u"m.glb"_s, "x");
    // The chosen file is one byte long, so the limit tested here is that of the converted GLB.
    // Exactly 52428800 bytes pass, and one more gives an ErrorConversion instead of the
    // ArchivoDemasiadoGrande used for a large .gltf.
    justo.convertido = QByteArray(52428800, 'g');
    EXPECT_TRUE(justo.correr().ok());

    Flujo grande;
    grande.elegir(u"m.glb"_s, "x");
    grande.convertido = QByteArray(52428801, 'g');
    const auto r = grande.correr();
    ASSERT_FALSE(r.ok());
    EXPECT_EQ(std::get<ErrorConversion>(r.error()).mensaje,
              u"Incluso comprimido pasa de 50 MB. Prueba con la calidad \"Ligera\"."_s);
}

// Nada que subir: sin archivo, la conversión cancelada o la separación sin modelos.
TEST(ImportarModelo3D, NadaSinArchivoCanceladoOSinModelos)
{
    Flujo sinArchivo;
    const auto a = sinArchivo.correr();
    ASSERT_TRUE(a.ok());
    EXPECT_FALSE(a.valor());

    Flujo cancelado;
    cancelado.elegir(u"m.glb"_s, "x");
    cancelado.cancelarConversion = true;
    const auto b = cancelado.correr();
    ASSERT_TRUE(b.ok());
    EXPECT_FALSE(b.valor());
    // Cancelling must stop the flow before the separation, not merely empty its result.
    EXPECT_FALSE(cancelado.separadoComo);

    Flujo sinModelos;
    sinModelos.elegir(u"m.glb"_s, "x");
    sinModelos.separados = QList<QByteArray>{};
    const auto c = sinModelos.correr();
    ASSERT_TRUE(c.ok());
    EXPECT_FALSE(c.valor());
}
