// Lo que se elige en el diálogo de exportar, sin widgets: pantallas, formato, escalas y sus medidas, el
// límite de los vídeos, las duraciones, los textos y las opciones aceptadas; las fuentes de unas pantallas
// y las proporciones con nombre.

#include "Diagrama/Exportar/EleccionExportar.h"
#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Exportar/FuentesExportar.h"
#include "Diagrama/Exportar/ProporcionPantalla.h"

#include <gtest/gtest.h>

#include <string>

using namespace Qt::StringLiterals;

namespace EleccionExportarTestInterno {

PantallaDiagrama pantalla(const QString& id, double ancho = 1920, double alto = 1080,
                          const QString& nombre = {})
{
    return PantallaDiagrama::nueva(nombre.isEmpty() ? id : nombre)
        .copyWith({.id = id, .tamano = QSizeF(ancho, alto)});
}

Diagrama leer(const std::string& json)
{
    auto r = Diagrama::desdeTexto(QByteArrayView(json.data(), static_cast<qsizetype>(json.size())));
    EXPECT_TRUE(r.ok()) << json;
    return r.ok() ? r.valor() : Diagrama::nuevo();
}

} // namespace EleccionExportarTestInterno

TEST(EleccionExportar, EmpiezaConLaActualOLaPrimeraYAlternaEnOrden)
{
    using namespace EleccionExportarTestInterno;
    const QList<PantallaDiagrama> tres{pantalla(u"a"_s), pantalla(u"b"_s), pantalla(u"c"_s)};
    EleccionExportar e(tres, u"b"_s, std::nullopt);
    EXPECT_EQ(e.elegidas(), QStringList{u"b"_s});
    EXPECT_EQ(e.titulo(), u"Exportar pantalla"_s);
    EXPECT_EQ(e.textoPrincipal(), u"Guardar imagen"_s);
    EXPECT_EQ(e.tituloFormato(FormatoExportar::png), u"Imagen"_s);
    e.alternar(u"c"_s);
    e.alternar(u"a"_s);
    EXPECT_EQ(e.elegidas(), (QStringList{u"b"_s, u"c"_s, u"a"_s}));
    // La selección va en el orden de las ofrecidas.
    ASSERT_EQ(e.seleccion().size(), 3);
    EXPECT_EQ(e.seleccion().first().id(), u"a"_s);
    EXPECT_TRUE(e.todasElegidas());
    EXPECT_EQ(e.titulo(), u"Exportar 3 pantallas"_s);
    EXPECT_EQ(e.textoPrincipal(), u"Guardar 3 imágenes"_s);
    EXPECT_EQ(e.tituloFormato(FormatoExportar::png), u"Imágenes"_s);
    e.fijarFormato(FormatoExportar::svg);
    EXPECT_EQ(e.textoPrincipal(), u"Guardar 3 SVG"_s);
    e.fijarFormato(FormatoExportar::mp4);
    EXPECT_EQ(e.textoPrincipal(), u"Empezar a grabar"_s);
    // Quitarlas todas: ninguna elegida y el título en singular.
    for (const QString& id : {u"a"_s, u"b"_s, u"c"_s})
        e.alternar(id);
    EXPECT_TRUE(e.elegidas().isEmpty());
    EXPECT_EQ(e.titulo(), u"Exportar pantalla"_s);
    e.elegirTodas();
    EXPECT_EQ(e.elegidas(), (QStringList{u"a"_s, u"b"_s, u"c"_s}));
    e.soloLaActual();
    EXPECT_EQ(e.elegidas(), QStringList{u"b"_s});

    // La actual no se ofrece (cerrada con contraseña): la primera, también con «Solo la actual».
    EleccionExportar sinActual(tres, u"x"_s, std::nullopt);
    EXPECT_EQ(sinActual.elegidas(), QStringList{u"a"_s});
    sinActual.elegirTodas();
    sinActual.soloLaActual();
    EXPECT_EQ(sinActual.elegidas(), QStringList{u"a"_s});
    EXPECT_TRUE(EleccionExportar({}, u"x"_s, std::nullopt).elegidas().isEmpty());
}

namespace EleccionExportarTestInterno {

struct CasoMedidas
{
    double ancho;
    double alto;
    FormatoExportar formato;
    double escala;
    const char16_t* texto;
};

} // namespace EleccionExportarTestInterno

class MedidasExportar : public testing::TestWithParam<EleccionExportarTestInterno::CasoMedidas>
{
};

TEST_P(MedidasExportar, TextoDeLaFicha)
{
    using namespace EleccionExportarTestInterno;
    const auto& c = GetParam();
    EleccionExportar e({pantalla(u"a"_s, c.ancho, c.alto)}, u"a"_s, std::nullopt);
    e.fijarFormato(c.formato);
    EXPECT_EQ(e.medidas(c.escala), QString::fromUtf16(c.texto));
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, MedidasExportar,
    testing::Values(
        // PNG hacia arriba; MP4 hacia abajo y par.
        EleccionExportarTestInterno::CasoMedidas{1920, 1080, FormatoExportar::png, 0.5, u"960 × 540"},
        EleccionExportarTestInterno::CasoMedidas{1920, 1080, FormatoExportar::png, 1, u"1920 × 1080"},
        EleccionExportarTestInterno::CasoMedidas{1920, 1080, FormatoExportar::png, 2, u"3840 × 2160"},
        EleccionExportarTestInterno::CasoMedidas{1920, 1080, FormatoExportar::mp4, 0.5, u"960 × 540"},
        EleccionExportarTestInterno::CasoMedidas{1920, 1080, FormatoExportar::mp4, 2.0 / 3.0, u"1280 × 720"},
        EleccionExportarTestInterno::CasoMedidas{1920, 1080, FormatoExportar::mp4, 1, u"1920 × 1080"},
        EleccionExportarTestInterno::CasoMedidas{1366, 768, FormatoExportar::png, 0.5, u"683 × 384"},
        EleccionExportarTestInterno::CasoMedidas{1366, 768, FormatoExportar::mp4, 0.5, u"682 × 384"},
        EleccionExportarTestInterno::CasoMedidas{1001, 999, FormatoExportar::mp4, 2.0 / 3.0, u"666 × 666"},
        EleccionExportarTestInterno::CasoMedidas{1001, 999, FormatoExportar::png, 2.0 / 3.0, u"668 × 666"}));

TEST(EleccionExportar, SinTamanoComunLasFichasDicenLaEscalaYVanSeparadas)
{
    using namespace EleccionExportarTestInterno;
    EleccionExportar e({pantalla(u"h"_s, 1920, 1080), pantalla(u"v"_s, 1080, 1920)}, u"h"_s, std::nullopt);
    e.fijarFormato(FormatoExportar::mp4);
    e.alternar(u"v"_s);
    EXPECT_FALSE(e.tamanoComun());
    QStringList textos;
    for (double s : e.escalas())
        textos.append(e.textoEscala(s));
    EXPECT_EQ(textos, (QStringList{u"½"_s, u"⅔"_s, u"1×"_s}));
    EXPECT_EQ(e.notaResolucion(), u"Cada pantalla, a partir de su propio tamaño."_s);
    EXPECT_EQ(e.notaProporcion(), u"No tienen todas la misma proporción: van en vídeos separados."_s);
    EXPECT_EQ(e.explicacionVideo(), u"Se graba cada pantalla por separado, una detrás de otra."_s);
    // Juntas pedido, pero sin tamaño común sale separado.
    EXPECT_TRUE(e.juntas());
    EXPECT_FALSE(e.aceptar().juntas());
    // En SVG no hay nota de resolución.
    e.fijarFormato(FormatoExportar::svg);
    EXPECT_FALSE(e.notaResolucion());
    textos.clear();
    for (double s : e.escalas())
        textos.append(e.textoEscala(s));
    EXPECT_EQ(textos, (QStringList{u"2×"_s, u"3×"_s, u"4×"_s}));
}

TEST(EleccionExportar, ElVideoNoPasaDe4096Pixeles)
{
    using namespace EleccionExportarTestInterno;
    EleccionExportar e({pantalla(u"g"_s, 5000, 1000), pantalla(u"p"_s)}, u"g"_s, std::nullopt);
    e.fijarFormato(FormatoExportar::mp4);
    EXPECT_FALSE(e.cabe(1));
    EXPECT_TRUE(e.cabe(2.0 / 3.0));
    EXPECT_TRUE(e.cabe(0.5));
    // Sin elegidas cabe todo.
    EleccionExportar vacia({}, {}, std::nullopt);
    EXPECT_TRUE(vacia.cabe(100));
    // Una escala de vídeo de 1 recordada pasa a ⅔ al abrir.
    const OpcionesExportar ultimas(FormatoExportar::mp4, 1, {u"g"_s}, 10, true);
    EleccionExportar abierta({pantalla(u"g"_s, 5000, 1000)}, u"g"_s, ultimas);
    abierta.corregir();
    EXPECT_DOUBLE_EQ(abierta.escalaVideo(), 2.0 / 3.0);
    // Ni la mitad cabe: se queda en la mitad.
    EleccionExportar enorme({pantalla(u"e"_s, 20000, 1000)}, u"e"_s, ultimas);
    enorme.corregir();
    EXPECT_DOUBLE_EQ(enorme.escalaVideo(), 0.5);
    // En PNG no se corrige.
    EleccionExportar png({pantalla(u"g"_s, 5000, 1000)}, u"g"_s,
                         OpcionesExportar(FormatoExportar::png, 2, {}, {}, true));
    png.corregir();
    EXPECT_DOUBLE_EQ(png.escalaImagen(), 2);
}

TEST(EleccionExportar, HastaQuePareSoloConUnaPantalla)
{
    using namespace EleccionExportarTestInterno;
    const OpcionesExportar ultimas(FormatoExportar::mp4, 1, {u"a"_s}, std::nullopt, true);
    EleccionExportar e({pantalla(u"a"_s), pantalla(u"b"_s)}, u"a"_s, ultimas);
    EXPECT_FALSE(e.segundos());
    ASSERT_EQ(e.duraciones().size(), 5);
    EXPECT_FALSE(e.duraciones().last());
    EXPECT_EQ(e.etiquetaDuracion(), u"DURACIÓN"_s);
    EXPECT_EQ(
        e.explicacionVideo(),
        u"Se graba lo que pase en la pantalla mientras tanto: puedes pulsar botones y cambiar de pantalla, y saldrá en el vídeo."_s);
    e.alternar(u"b"_s);
    e.corregir();
    EXPECT_EQ(e.segundos(), 10);
    EXPECT_EQ(e.duraciones().size(), 4);
    EXPECT_EQ(e.etiquetaDuracion(), u"DURACIÓN DE CADA PANTALLA"_s);
    EXPECT_EQ(e.explicacionVideo(),
              u"Se pasa de una pantalla a otra con su transición, en el orden del diagrama."_s);
    // Vuelve a una: se ofrece otra vez, sin elegirla.
    e.alternar(u"b"_s);
    e.corregir();
    EXPECT_EQ(e.segundos(), 10);
    EXPECT_EQ(e.duraciones().size(), 5);
    // Otra pantalla que no es la actual.
    e.alternar(u"a"_s);
    e.alternar(u"b"_s);
    EXPECT_EQ(e.explicacionVideo(), u"Se abre esa pantalla, se graba y se vuelve a la que estabas."_s);

    QStringList textos;
    for (const auto& s : {std::optional<int>(5), std::optional<int>(10), std::optional<int>(30),
                          std::optional<int>(60), std::optional<int>(120), std::optional<int>()})
        textos.append(EleccionExportar::textoDuracion(s));
    EXPECT_EQ(textos,
              (QStringList{u"5 s"_s, u"10 s"_s, u"30 s"_s, u"1 min"_s, u"2 min"_s, u"Hasta que pare"_s}));
}

TEST(EleccionExportar, LasUltimasOpcionesRellenanSoloSuFormato)
{
    using namespace EleccionExportarTestInterno;
    const QList<PantallaDiagrama> una{pantalla(u"a"_s)};
    EleccionExportar nueva(una, u"a"_s, std::nullopt);
    EXPECT_EQ(nueva.formato(), FormatoExportar::png);
    EXPECT_DOUBLE_EQ(nueva.escalaImagen(), 1);
    EXPECT_DOUBLE_EQ(nueva.escalaSvg(), 3);
    EXPECT_DOUBLE_EQ(nueva.escalaVideo(), 1);
    EXPECT_EQ(nueva.segundos(), 10);
    EXPECT_TRUE(nueva.juntas());

    nueva.fijarFormato(FormatoExportar::svg);
    nueva.fijarEscala(4);
    const OpcionesExportar svg = nueva.aceptar();
    EXPECT_EQ(svg.formato(), FormatoExportar::svg);
    EXPECT_DOUBLE_EQ(svg.escala(), 4);
    EXPECT_FALSE(svg.segundos());
    EXPECT_EQ(svg.elegidas(), QStringList{u"a"_s});

    EleccionExportar siguiente(una, u"a"_s, svg);
    EXPECT_EQ(siguiente.formato(), FormatoExportar::svg);
    EXPECT_DOUBLE_EQ(siguiente.escalaSvg(), 4);
    EXPECT_DOUBLE_EQ(siguiente.escalaImagen(), 1);
    EXPECT_DOUBLE_EQ(siguiente.escalaVideo(), 1);
    EXPECT_EQ(siguiente.segundos(), 10);

    const OpcionesExportar video(FormatoExportar::mp4, 0.5, {u"a"_s}, 30, false);
    EleccionExportar trasVideo(una, u"a"_s, video);
    EXPECT_DOUBLE_EQ(trasVideo.escalaVideo(), 0.5);
    EXPECT_EQ(trasVideo.segundos(), 30);
    EXPECT_FALSE(trasVideo.juntas());
    EXPECT_DOUBLE_EQ(trasVideo.escala(), 0.5);
}

TEST(EleccionExportar, AvisoDeFuentes)
{
    const auto [negrita, resto] =
        EleccionExportar::avisoFuentes({u"Roboto"_s, u"Futura Bold Condensed BT"_s});
    EXPECT_EQ(negrita, u"«Futura Bold Condensed BT» no va dentro del SVG"_s);
    EXPECT_EQ(resto,
              u": su licencia no deja repartirla. En un equipo que no la tenga, esos textos saldrán con "
              u"otra letra. Otros editores de SVG no usan las fuentes que van dentro del SVG: para "
              u"editarlo allí, instala las fuentes «Futura Bold Condensed BT», «Roboto»."_s);
    const auto [sinNegrita, una] = EleccionExportar::avisoFuentes({u"Roboto"_s});
    EXPECT_TRUE(sinNegrita.isEmpty());
    EXPECT_EQ(una, u"Otros editores de SVG no usan las fuentes que van dentro del SVG: para editarlo allí, "
                   u"instala la fuente «Roboto»."_s);
}

TEST(FuentesExportar, DeTextosYBotonesSinIconoFueraDeHuecos)
{
    using namespace EleccionExportarTestInterno;
    const std::string json = R"({"version":1,"pantallaInicialId":"p1","pantallas":[
      {"id":"p1","nombre":"Uno","elementos":[
        {"id":"t1","tipo":"texto","marco":{"x":0,"y":0,"ancho":10,"alto":10},"texto":"a","estiloTexto":{"fuente":"Roboto"}},
        {"id":"t2","tipo":"texto","marco":{"x":0,"y":0,"ancho":10,"alto":10},"texto":"b","estiloTexto":{"fuente":"  "}},
        {"id":"b1","tipo":"boton","marco":{"x":0,"y":0,"ancho":10,"alto":10},"texto":"c","estiloTexto":{"fuente":"Lato"},"icono":{"icono":"bomba"}},
        {"id":"b2","tipo":"boton","marco":{"x":0,"y":0,"ancho":10,"alto":10},"texto":"d","estiloTexto":{"fuente":"Futura Bold Condensed BT"}},
        {"id":"k","tipo":"contenedor","marco":{"x":0,"y":0,"ancho":100,"alto":100},"huecos":2},
        {"id":"t3","tipo":"texto","marco":{"x":0,"y":0,"ancho":10,"alto":10},"texto":"e","contenedor":"k","hueco":0,"estiloTexto":{"fuente":"Oswald"}}]},
      {"id":"p2","nombre":"Dos","elementos":[
        {"id":"t4","tipo":"texto","marco":{"x":0,"y":0,"ancho":10,"alto":10},"texto":"f","estiloTexto":{"fuente":"Roboto"}},
        {"id":"t5","tipo":"texto","marco":{"x":0,"y":0,"ancho":10,"alto":10},"texto":"g","estiloTexto":{"fuente":"Merriweather"}}]}]})";
    const Diagrama d = leer(json);
    EXPECT_EQ(fuentesDe(d.pantallas()),
              (QStringList{u"Roboto"_s, u"Futura Bold Condensed BT"_s, u"Merriweather"_s}));
    EXPECT_TRUE(fuentesDe({}).isEmpty());
}

TEST(ProporcionPantalla, LaPrimeraQueSeParece)
{
    const auto textoDe = [](QSizeF t) {
        const auto p = ProporcionPantalla::de(t);
        return p ? p->texto : QString();
    };
    EXPECT_EQ(textoDe(QSizeF(1920, 1080)), u"16:9"_s);
    EXPECT_EQ(textoDe(QSizeF(1366, 768)), u"16:9"_s);
    EXPECT_EQ(textoDe(QSizeF(1920, 1200)), u"16:10"_s);
    EXPECT_EQ(textoDe(QSizeF(1024, 768)), u"4:3"_s);
    EXPECT_EQ(textoDe(QSizeF(2520, 1080)), u"21:9"_s);
    EXPECT_EQ(textoDe(QSizeF(1000, 1000)), u"1:1"_s);
    EXPECT_EQ(textoDe(QSizeF(768, 1024)), u"3:4"_s);
    EXPECT_EQ(textoDe(QSizeF(1080, 1920)), u"9:16"_s);
    EXPECT_FALSE(ProporcionPantalla::de(QSizeF(1000, 500)));
    EXPECT_FALSE(ProporcionPantalla::de(QSizeF(0, 500)));
}

TEST(ProporcionPantalla, LaToleranciaEsDeMenosDeCuatroMilesimas)
{
    struct Caso
    {
        QSizeF tamano;
        std::optional<QString> nombre;
    };
    const Caso casos[] = {
        {QSizeF(1921, 1080), u"p16x9"_s},   // 0,0009 de diferencia
        {QSizeF(1924, 1080), u"p16x9"_s},   // 0,0037: aún dentro
        {QSizeF(1925, 1080), std::nullopt}, // 0,0046: fuera, y ninguna otra se parece
        {QSizeF(1000, 700), std::nullopt},  {QSizeF(1440, 1920), u"p3x4"_s},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::to_string(k.tamano.width()) + " × " + std::to_string(k.tamano.height()));
        const auto p = ProporcionPantalla::de(k.tamano);
        EXPECT_EQ(p ? std::optional(p->nombre) : std::nullopt, k.nombre);
    }
    // Las siete, en su orden, con sus dos números.
    QStringList textos;
    for (const auto& p : ProporcionPantalla::todas())
        textos.append(p.texto + u'=' + QString::number(p.ancho) + u'/' + QString::number(p.alto));
    EXPECT_EQ(textos, QStringList({u"16:9=16/9"_s, u"16:10=16/10"_s, u"4:3=4/3"_s, u"21:9=21/9"_s,
                                   u"1:1=1/1"_s, u"3:4=3/4"_s, u"9:16=9/16"_s}));
}

TEST(ProporcionPantalla, LaRazonReducidaBuscaHastaSesentaYCuatro)
{
    struct Caso
    {
        QSizeF tamano;
        QSize razon;
    };
    const Caso casos[] = {
        {QSizeF(1920, 1080), QSize(16, 9)},
        {QSizeF(1366, 768), QSize(16, 9)},
        {QSizeF(1000, 700), QSize(10, 7)},
        {QSizeF(1080, 1920), QSize(9, 16)},
        {QSizeF(1920, 3414), QSize(9, 16)},
        {QSizeF(2538, 1080), QSize(47, 20)},
        {QSizeF(1019, 1000), QSize(49, 48)},
        // Sin fracción pequeña: el ancho y el alto redondeados.
        {QSizeF(1003.4, 1000), QSize(1003, 1000)},
        // Por poco: 1:1 se va justo 0,002 y ninguna otra se acerca más.
        {QSizeF(1002, 1000), QSize(1002, 1000)},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::to_string(k.tamano.width()) + " × " + std::to_string(k.tamano.height()));
        EXPECT_EQ(ProporcionPantalla::razonReducida(k.tamano), k.razon);
    }
}
