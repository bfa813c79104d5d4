// Imágenes de referencia de unas pocas familias (textos y valores, el marco común, los tipos y sus
// marcadores), comparadas con tolerancia, y la misma pantalla por trama y por SVG con los mismos
// elementos. VELMORA_ACTUALIZAR_REFERENCIAS=1 reescribe las referencias.

#include "ApoyoEscena.h"
#include "MuestraDiagrama.h"

#include <QBuffer>
#include <QFile>
#include <QSvgGenerator>
#include <QSvgRenderer>

#include <gtest/gtest.h>

namespace {

using ApoyoEscena::Valores;

// Paints sample screens and checks them in two ways. The Referencias suite paints each of the
// three JSON families below and compares the picture with a PNG on disk, which it can also
// rewrite. The Vectorial test paints one larger sample screen as pixels and as SVG, compares the
// rectangles both scenes recorded, then renders the SVG back to pixels and compares the pictures.
// The families are lists of elements without the enclosing screen, so changing one means renewing
// its PNG.
const std::string textos =
    R"({"id":"t1","tipo":"texto","marco":{"x":10,"y":10,"ancho":180,"alto":60},"texto":"Izquierda arriba",)"
    R"("estiloTexto":{"tamano":18,"color":4280361249,"alineacion":"izquierda","alineacionVertical":"arriba"},"caja":{"bordeAncho":1}},)"
    R"({"id":"t2","tipo":"texto","marco":{"x":210,"y":10,"ancho":180,"alto":60},"texto":"Centro {v} y {x}",)"
    R"("valores":[{"clave":"v","fuente":{"controlUuid":"eq","parametroId":1},"decimales":1}],)"
    R"("estiloTexto":{"tamano":18,"color":4290128408,"negrita":true,"alineacion":"centro"},"caja":{"bordeAncho":1}},)"
    R"({"id":"p1","tipo":"parametro","marco":{"x":10,"y":90,"ancho":180,"alto":40},"controlUuid":"eq","parametroId":1,)"
    R"("etiqueta":"Impulsión","unidad":"°C","decimales":1,"estiloTexto":{"tamano":18,"color":4280361249,"negrita":true},"caja":{"bordeAncho":1}},)"
    R"({"id":"p2","tipo":"parametro","marco":{"x":210,"y":90,"ancho":180,"alto":70},"controlUuid":"eq","parametroId":2,)"
    R"("etiqueta":"Sin dato","vista":"apilada","unidad":"bar","tamanoUnidad":12,"estiloTexto":{"tamano":22,"alineacion":"centro"},"caja":{"bordeAncho":1}},)"
    R"({"id":"b1","tipo":"boton","marco":{"x":10,"y":180,"ancho":180,"alto":50},"texto":"Ir a planta",)"
    R"("accion":{"tipo":"irAPantalla","pantallaId":"p2"},"caja":{"relleno":4290128408,"radio":12}},)"
    R"({"id":"t3","tipo":"texto","marco":{"x":210,"y":180,"ancho":180,"alto":100},"texto":"Un texto largo que se parte en varias líneas",)"
    R"("estiloTexto":{"tamano":16,"color":4280361249,"alineacion":"derecha","alineacionVertical":"abajo","cursiva":true}})";

// c6 depends on the value the test sets: 21.456 is above 10, so its state applies and the
// reference shows the state's colours and text, not the ones in its caja. With a value of 10 or
// less the picture would differ.
const std::string marco =
    R"({"id":"c1","tipo":"texto","marco":{"x":20,"y":20,"ancho":100,"alto":70},"caja":{"relleno":4294967295,"radio":14,"sombra":8}},)"
    R"({"id":"c2","tipo":"texto","marco":{"x":150,"y":20,"ancho":100,"alto":70},"caja":{"relleno":4293128957,"bordeColor":4280391411,"bordeAncho":3,"radio":8}},)"
    R"({"id":"c3","tipo":"texto","marco":{"x":280,"y":20,"ancho":100,"alto":70},"caja":{"relleno":4294901760,"opacidad":0.4}},)"
    R"({"id":"c4","tipo":"texto","marco":{"x":30,"y":140,"ancho":120,"alto":50,"rotacion":20},"texto":"Girado",)"
    R"("estiloTexto":{"tamano":20,"alineacion":"centro"},"caja":{"relleno":4294961979,"padding":6}},)"
    R"({"id":"c5","tipo":"boton","marco":{"x":200,"y":150,"ancho":160,"alto":60},"texto":"Protegido",)"
    R"("accion":{"tipo":"irAPantalla","pantallaId":"p2"},"contrasena":{"huella":"h","sal":"s"},"caja":{"relleno":4280391411,"radio":30}},)"
    R"({"id":"c6","tipo":"texto","marco":{"x":20,"y":230,"ancho":360,"alto":50},"texto":"Con estado",)"
    R"("estiloTexto":{"tamano":18,"alineacion":"centro"},"caja":{"relleno":4293848814},)"
    R"("valores":[{"clave":"v","fuente":{"controlUuid":"eq","parametroId":1},"decimales":2}],)"
    R"("estados":[{"fuente":{"controlUuid":"eq","parametroId":1},"operador":"mayor","valor":10,"relleno":4294956800,"bordeColor":4290128408,"colorTexto":4290128408,"texto":"Alto: {v}"}]})";

// Apart from the two pipes and the icon, the elements carry little more than a frame, so there is
// no content to draw. Both pipe frames start at 0,0 and span 400 by 300, which lets the points be
// read directly as screen positions.
const std::string tipos =
    R"({"id":"tb","tipo":"tuberia","marco":{"x":0,"y":0,"ancho":400,"alto":300},"puntos":[[20,280],[380,280],[380,20]],"grosor":12,"color":4287272099,"colorFluido":4283410910},)"
    R"({"id":"fl","tipo":"tuberia","marco":{"x":0,"y":0,"ancho":400,"alto":300},"puntos":[[20,250],[300,250]],"estilo":"flecha","puntas":"ambas","color":4290128408,"grosor":9},)"
    R"({"id":"im","tipo":"imagen","marco":{"x":10,"y":10,"ancho":110,"alto":70}},)"
    R"({"id":"gr","tipo":"grafica","marco":{"x":130,"y":10,"ancho":110,"alto":70}},)"
    R"({"id":"tj","tipo":"tarjeta","marco":{"x":250,"y":10,"ancho":110,"alto":70},"caja":{"radio":10}},)"
    R"({"id":"ht","tipo":"html","marco":{"x":10,"y":100,"ancho":150,"alto":70}},)"
    R"({"id":"ic","tipo":"icono","marco":{"x":180,"y":100,"ancho":70,"alto":70},"icono":{"icono":"bomba"}},)"
    R"({"id":"ma","tipo":"mapa","marco":{"x":270,"y":100,"ancho":110,"alto":70}},)"
    R"({"id":"al","tipo":"alarmas","marco":{"x":10,"y":180,"ancho":110,"alto":50}},)"
    R"({"id":"ti","tipo":"tiempo","marco":{"x":130,"y":180,"ancho":110,"alto":50}},)"
    R"({"id":"ve","tipo":"vencimiento","marco":{"x":250,"y":180,"ancho":110,"alto":50}})";

struct CasoReferencia
{
    const char* nombre;
    // Points at one of the strings above, which live as long as the program. Pointing at a
    // temporary would leave it dangling by the time the test runs.
    const std::string* elementos;
};

class Referencias : public ::testing::TestWithParam<CasoReferencia>
{
};

TEST_P(Referencias, ComoLaImagenGuardada)
{
    Valores v;
    // Only parameter 1 gets a value. Parameter 2, used by p2 in the first family, stays without
    // one on purpose, so that the no-data look is in the reference too.
    v.fijar(QStringLiteral("eq#1"), 21.456);
    EscenaDiagrama escena(ApoyoEscena::pantalla(*GetParam().elementos), v.contexto(false));
    // Both pictures are brought to RGB32 before they are compared, so a different stored format or
    // alpha channel does not count as a difference.
    const QImage imagen = ApoyoEscena::pintar(escena).convertToFormat(QImage::Format_RGB32);
    const QString ruta = QStringLiteral(VELMORA_DIR_DATOS_PRUEBA "/escena/") +
                         QString::fromUtf8(GetParam().nombre) + QStringLiteral(".png");
    // It is enough that the variable exists, whatever its value. The test does not stop after
    // saving: it reads the file back and compares, which also proves that the PNG can be loaded.
    // Saving does not create folders, so the target folder must already exist.
    if (qEnvironmentVariableIsSet("VELMORA_ACTUALIZAR_REFERENCIAS")) {
        ASSERT_TRUE(imagen.save(ruta));
    }
    const QImage referencia(ruta);
    // A missing or unreadable file gives a null image, so the test ends here with the path instead
    // of comparing against nothing.
    ASSERT_FALSE(referencia.isNull()) << ruta.toStdString();
    // Tolerancia pequeña: el suavizado de un tipo de letra u otro redondeo, no un elemento que falte.
    EXPECT_LT(ApoyoEscena::distintos(imagen, referencia.convertToFormat(QImage::Format_RGB32), 24), 0.004)
        << ruta.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Familias, Referencias,
                         ::testing::Values(CasoReferencia{"textos", &textos}, CasoReferencia{"marco", &marco},
                                           CasoReferencia{"tipos", &tipos}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(Vectorial, ElSvgTieneLosMismosElementosQueLaTrama)
{
    ValoresMuestra valores;
    MuestraDiagrama::fijarValores(valores, 0);
    const Diagrama documento = MuestraDiagrama::documento();
    const ContextoDiagrama contexto = MuestraDiagrama::contexto(valores);
    const double escala = 0.5;

    // Both scenes come from the same screen and context, so any difference is due to the way of
    // painting. They are separate objects because each keeps the rectangles of its own painting.
    EscenaDiagrama trama(*documento.pantallaInicial(), contexto);
    const QImage imagen = ApoyoEscena::pintar(trama, escala);

    EscenaDiagrama vector(*documento.pantallaInicial(), contexto);
    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    {
        QSvgGenerator generador;
        generador.setOutputDevice(&svg);
        generador.setSize(imagen.size());
        generador.setViewBox(QRectF(QPointF(), QSizeF(imagen.size())));
        QPainter p(&generador);
        // The generator has the size of the half-scale picture, while the scene paints in screen
        // units, so the painter has to shrink them by the same factor.
        p.scale(escala, escala);
        vector.pintarVectorial(p, 0);
    }
    // El texto sigue siendo texto.
    EXPECT_TRUE(svg.data().contains("T17"));

    const auto& a = trama.limites().todos();
    const auto& b = vector.limites().todos();
    ASSERT_EQ(a.size(), b.size());
    // Fixes the total at 713 entries, so that two equally incomplete scenes cannot pass. If the
    // sample screen gains or loses elements, this sum must change with it.
    ASSERT_EQ(a.size(), 1 + 200 + 150 + 60 + 300 + 2);
    for (auto it = a.constBegin(); it != a.constEnd(); ++it) {
        // With equal sizes, finding each key of one in the other proves that both hold the same
        // names. Stopping here also avoids comparing with the empty rectangle that value() gives
        // for an unknown key.
        ASSERT_TRUE(b.contains(it.key())) << it.key().toStdString();
        const QRectF ra = it->rect();
        const QRectF rb = b.value(it.key()).rect();
        EXPECT_NEAR(ra.left(), rb.left(), 1e-6);
        EXPECT_NEAR(ra.top(), rb.top(), 1e-6);
        EXPECT_NEAR(ra.width(), rb.width(), 1e-6);
    }

    QSvgRenderer lector(svg.data());
    ASSERT_TRUE(lector.isValid());
    QImage deSvg(imagen.size(), QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds undefined pixels, so it needs a fill first; whatever the SVG leaves
    // unpainted shows up as black.
    deSvg.fill(Qt::black);
    {
        QPainter p(&deSvg);
        lector.render(&p);
    }
    // Las dos a un cuarto: lo que se compara son los elementos, no el suavizado de cada letra.
    const QSize pequeno = imagen.size() / 4;
    const QImage x = imagen.scaled(pequeno, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage y = deSvg.scaled(pequeno, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // These limits are looser than the 24 and 0.004 used for the references, because the two
    // pictures come from different painting paths and not from the same one.
    EXPECT_LT(ApoyoEscena::distintos(x, y, 40), 0.02);
}

} // namespace
