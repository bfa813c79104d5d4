// El SVG animado de una variante, texto exacto: capas, degradados, recortes, transformaciones de grupo,
// animaciones como fotogramas CSS y el tinte; y los iconos de los puntos de un modelo 3D.

#include "Diagrama/Iconos/SvgAnimado.h"
#include "Diagrama/Documento/Elemento3D.h"
#include "Diagrama/Documento/ElementoDiagrama.h"
#include "Diagrama/Documento/IconoAsignado.h"
#include "Diagrama/Iconos/DefinicionIcono.h"
#include "Diagrama/Iconos/RegistroIconos.h"
#include "Diagrama/Iconos/VarianteAsignada.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The tests that compare the whole text put this tag in front, so a changed attribute or order
// here fails all of them, while those that use contains and count keep passing.
const QString cabecera =
    u"<svg xmlns=\"http://www.w3.org/2000/svg\" viewBox=\"0 0 100 100\" width=\"100%\" height=\"100%\" "
    "style=\"overflow:visible\">"_s;

// Colours are ARGB with alpha first, so the default is opaque red. Passing nullopt leaves the
// shape unfilled, written as fill none. The result is a shared pointer, so a test can go on
// setting stroke, gradient or animations before it wraps the shape in a variant.
std::shared_ptr<FormaIcono> forma(std::optional<QRgb> relleno = 0xFFFF0000)
{
    auto f = std::make_shared<FormaIcono>();
    f->forma = Forma::rect(10, 20, 30, 40);
    f->relleno = relleno;
    return f;
}

VarianteIcono variante(QList<PunteroCapa> capas)
{
    VarianteIcono v;
    v.id = u"marcha"_s;
    v.capas = std::move(capas);
    return v;
}

// The delay is a fraction of the period, not seconds: 0.25 with a period of 2 comes out as 0.5 s.
// The amount depends on the type: turns per period for girar, lowest opacity for parpadear,
// distance of the dash offset for fluir.
AnimIcono anim(TipoAnimIcono tipo, double cantidad, double periodo, double retraso = 0)
{
    AnimIcono a;
    a.tipo = tipo;
    a.cantidad = cantidad;
    a.periodo = periodo;
    a.retraso = retraso;
    return a;
}

} // namespace

TEST(SvgAnimado, SinAnimacionesNiDefinicionesNoHayDefsNiStyle)
{
    const auto f = forma();
    // The path data comes from the shape itself, so the test pins the attributes around it and not
    // how a rectangle is written as a path.
    const QString d = f->forma.d();
    // The prefix ic0_ must not show up in the result: it is used for ids, and nothing here needs
    // one.
    EXPECT_EQ(svgAnimado(variante({f}), std::nullopt, u"ic0_"_s),
              cabecera + u"<path d=\""_s + d + u"\" fill=\"#ff0000\" fill-opacity=\"1\"/></svg>"_s);
    const auto hueca = forma(std::nullopt);
    // Alpha 0x80 is 128, and 128 / 255 rounded to three decimals is the 0.502 expected below.
    hueca->trazo = 0x80102030;
    hueca->grosor = 2.5;
    hueca->guiones = QList<double>{4, 2.25};
    EXPECT_EQ(svgAnimado(variante({hueca}), std::nullopt, u"x"_s),
              cabecera + u"<path d=\""_s + d +
                  u"\" fill=\"none\" stroke=\"#102030\" stroke-opacity=\"0.502\" stroke-width=\"2.5\" "
                  "stroke-linecap=\"round\" stroke-linejoin=\"round\" stroke-dasharray=\"4 2.25\"/></svg>"_s);
}

TEST(SvgAnimado, TextoEscapadoSinAlfa)
{
    auto t = std::make_shared<TextoIcono>();
    // The quotes stay as they are because this is element content, not an attribute; the less-than
    // sign and the ampersand do have to be escaped.
    t->texto = u"A<B & C \"x\""_s;
    t->x = 50;
    t->y = 62.5;
    t->tamano = 18;
    t->espaciado = 1.5;
    // The half-transparent alpha is dropped for text: the expected fill is the plain colour, with
    // no fill-opacity beside it.
    t->color = 0x80FFCC00;
    t->peso = 700;
    EXPECT_EQ(
        svgAnimado(variante({t}), std::nullopt, u"p0_"_s),
        cabecera +
            u"<text x=\"50\" y=\"62.5\" text-anchor=\"middle\" dominant-baseline=\"central\" "
            "font-family=\"Arial,sans-serif\" font-weight=\"700\" font-size=\"18\" letter-spacing=\"1.5\" "
            "fill=\"#ffcc00\">A&lt;B &amp; C \"x\"</text></svg>"_s);
}

TEST(SvgAnimado, GirarEsUnaRotacionDeDosFotogramasConRetrasoNegativo)
{
    auto f = forma();
    // One turn gives 360 degrees per period. The delay is 0.25 × 2 = 0.5 s and is written
    // negative, so the animation starts already a quarter of the way through instead of waiting.
    f->anims = {anim(TipoAnimIcono::girar, 1, 2, 0.25)};
    EXPECT_EQ(svgAnimado(variante({f}), std::nullopt, u"ic3_"_s),
              cabecera +
                  u"<style>@keyframes ic3_0{0%{transform:rotate(0deg)}100%{transform:rotate(360deg)}}</style>"
                  "<g style=\"transform-box:view-box;transform-origin:50px 50px;animation:ic3_0 2s linear "
                  "infinite;animation-delay:-0.5s\"><path d=\""_s +
                  f->forma.d() + u"\" fill=\"#ff0000\" fill-opacity=\"1\"/></g></svg>"_s);
}

TEST(SvgAnimado, ParpadearSonVeinticincoFotogramasSoloDeOpacidad)
{
    auto f = forma();
    f->anims = {anim(TipoAnimIcono::parpadear, 0.2, 1.5)};
    const QString s = svgAnimado(variante({f}), std::nullopt, u"a"_s);
    // The block is cut from its own name up to the closing style tag, so the count and the checks
    // on its start and end see nothing else. The assertion below stops the test if the name is
    // missing.
    const qsizetype inicio = s.indexOf(u"@keyframes a0{"_s);
    ASSERT_GE(inicio, 0);
    const QString cuadros = s.mid(inicio, s.indexOf(u"</style>"_s) - inicio);
    // 24 equal steps plus the closing frame; each step is 100 / 24 = 4.167 %.
    EXPECT_EQ(cuadros.count(u"%{"_s), 25);
    EXPECT_FALSE(cuadros.contains(u"transform"_s));
    EXPECT_TRUE(cuadros.startsWith(u"@keyframes a0{0%{}4.167%{opacity:"_s)) << cuadros.toStdString();
    // Mitad del ciclo: 1 - (1 - 0.2) = 0.2.
    EXPECT_TRUE(cuadros.contains(u"50%{opacity:0.2;}"_s));
    // The first and last frames are empty because opacity is back at 1 there, so the cycle repeats
    // without a jump.
    EXPECT_TRUE(cuadros.endsWith(u"100%{}}"_s));
}

TEST(SvgAnimado, FluirVaEnElTrazadoYLatirEnUnaEnvolturaUnaSolaVez)
{
    auto f = forma();
    f->trazo = 0xFF0000FF;
    f->grosor = 3;
    f->redondo = false;
    AnimIcono fluir = anim(TipoAnimIcono::fluir, 12, 0.8, 0.5);
    // The second fluir must be ignored. One fluir writes stroke-dashoffset twice, in from and in
    // to, so a count of 2 proves that the one with 99 left no frames.
    f->anims = {fluir, anim(TipoAnimIcono::latir, 0.1, 1), anim(TipoAnimIcono::fluir, 99, 5)};
    const QString s = svgAnimado(variante({f}), std::nullopt, u"k"_s);
    EXPECT_EQ(s.count(u"stroke-dashoffset"_s), 2) << s.toStdString();
    EXPECT_TRUE(
        s.contains(u"@keyframes k0{from{stroke-dashoffset:0}to{stroke-dashoffset:-12}}@keyframes k1{0%{"
                   "transform:translate(0px,0px) rotate(0deg) scale(1,1);}"_s));
    EXPECT_TRUE(
        s.contains(u"<g style=\"transform-box:view-box;transform-origin:50px 50px;animation:k1 1s linear "
                   "infinite;animation-delay:0s\"><path d=\""_s));
    EXPECT_TRUE(
        s.contains(u"stroke=\"#0000ff\" stroke-opacity=\"1\" stroke-width=\"3\" style=\"animation:k0 0.8s "
                   "linear infinite;animation-delay:-0.4s\"/></g>"_s));
    EXPECT_FALSE(s.contains(u"stroke-linecap"_s));
}

TEST(SvgAnimado, GrupoConRecorteTransformacionesDegradadoYTinte)
{
    auto f = forma();
    f->degradado = QList<QRgb>{0xFFFF0000, 0x800000FF};
    auto g = std::make_shared<GrupoIcono>();
    g->hijos = {f};
    g->recorte = Forma::circulo(50, 50, 40);
    g->desplazado = {5, -2};
    g->girado = 30;
    g->pivote = {40, 60};
    g->escala = 1.5;
    g->opacidad = 0.75;
    g->anims = {anim(TipoAnimIcono::girar, 0.5, 4), anim(TipoAnimIcono::girar, 1, 1)};
    // The tint replaces the RGB of both gradient stops but each keeps its own alpha: 0x800000FF
    // becomes #00aa00 with opacity 0.502.
    const QString s = svgAnimado(variante({g}), 0xFF00AA00, u"t_"_s);
    // One counter numbers all ids: gradient 0, clip 1, then the animations. These are numbered
    // from the inside out, so the first in the list (half a turn in 4 s) is the outer group and
    // gets t_3. The clip is innermost and therefore turns with the content. Scaling is wrapped in
    // two translations so that it happens around the pivot (40, 60).
    const QString esperado =
        cabecera +
        u"<defs><linearGradient id=\"t_0\" x1=\"0\" y1=\"0\" x2=\"1\" y2=\"0\">"
        "<stop offset=\"0\" stop-color=\"#00aa00\" stop-opacity=\"1\"/>"
        "<stop offset=\"1\" stop-color=\"#00aa00\" stop-opacity=\"0.502\"/></linearGradient>"
        "<clipPath id=\"t_1\"><path d=\""_s +
        g->recorte->d() +
        u"\"/></clipPath></defs><style>@keyframes "
        u"t_2{0%{transform:rotate(0deg)}100%{transform:rotate(360deg)}}"
        "@keyframes t_3{0%{transform:rotate(0deg)}100%{transform:rotate(180deg)}}</style>"
        "<g transform=\"translate(5 -2) rotate(30 40 60) translate(40 60) scale(1.5) translate(-40 -60)\">"
        "<g opacity=\"0.75\">"
        "<g style=\"transform-box:view-box;transform-origin:50px 50px;animation:t_3 4s linear infinite;"
        "animation-delay:0s\">"
        "<g style=\"transform-box:view-box;transform-origin:50px 50px;animation:t_2 1s linear infinite;"
        "animation-delay:0s\">"
        "<g clip-path=\"url(#t_1)\"><path d=\""_s +
        f->forma.d() + u"\" fill=\"url(#t_0)\"/></g></g></g></g></g></svg>"_s;
    EXPECT_EQ(s, esperado);
}

TEST(SvgAnimado, PuntosDeUnModeloConSuClaveYElIndiceQueCuentaTodos)
{
    const PunteroIcono icono = RegistroIconos::instancia().todos().first();
    ASSERT_TRUE(icono);
    const std::string id = icono->id().toStdString();
    // The first two points, one without an icon and one with an unknown icon, give no SVG but
    // still take up indexes 0 and 1. That is why a and b use the prefixes p2_ and p3_.
    const auto elemento = ElementoDiagrama::desdeJson(nlohmann::ordered_json::parse(
        R"({"id":"m","tipo":"modelo3d","marco":{"x":0,"y":0,"ancho":100,"alto":100},"url":"a.glb","puntos":[)"
        R"({"id":"sin","posicion":[0,0,0]},)"
        R"({"id":"otro","posicion":[0,0,0],"icono":{"icono":"no-existe"}},)"
        R"({"id":"a","posicion":[1,0,0],"icono":{"icono":")" +
        id +
        R"("}},)"
        R"({"id":"b","posicion":[2,0,0],"icono":{"icono":")" +
        id + R"(","color":4278233600}}]})"));
    ASSERT_TRUE(elemento);
    const auto& e = static_cast<const Elemento3D&>(*elemento);
    const auto iconos = iconosPuntos3D(e, {});
    EXPECT_EQ(iconos.size(), 2);
    const auto asignado = IconoAsignado::desdeJson(nlohmann::ordered_json{{"icono", id}});
    ASSERT_TRUE(asignado);
    const VarianteIcono* v = varianteAsignada(*asignado, std::nullopt);
    ASSERT_TRUE(v);
    ASSERT_TRUE(iconos.contains(u"a"_s));
    EXPECT_EQ(iconos[u"a"_s].first, icono->id() + u'/' + v->id);
    EXPECT_EQ(iconos[u"a"_s].second, svgAnimado(*v, std::nullopt, u"p2_"_s));
    // A coloured point adds its colour in decimal to the key, so the same variant with and without
    // tint gets different keys. 4278233600 is 0xFF00AA00, the tint passed below.
    EXPECT_EQ(iconos[u"b"_s].first, icono->id() + u'/' + v->id + u"/4278233600"_s);
    EXPECT_EQ(iconos[u"b"_s].second, svgAnimado(*v, 0xFF00AA00, u"p3_"_s));
}
