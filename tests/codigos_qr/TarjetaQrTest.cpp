// La tarjeta de presentación como registro: la lectura de lo guardado sobre el diseño de omisión, la copia
// independiente, los temas (que cambian el diseño entero y dejan los datos, la imagen del logotipo incluida)
// y los enlaces de más con su ida y vuelta por JSON.

#include "Main/Navegacion/Pestanas/CodigosQr/TarjetaQr.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace TarjetaQrPrueba {

const json& tema(const char* nombre)
{
    for (const auto& t : TarjetaQr::temas())
        if (t.nombre == QString::fromUtf8(nombre))
            return t.diseno;
    ADD_FAILURE() << "sin tema " << nombre;
    // ADD_FAILURE does not leave the function, so something must still be returned; being static,
    // this null value outlives the call.
    static const json nada;
    return nada;
}

TEST(TarjetaQr, LeeLoGuardadoSobreElDisenoDeOmision)
{
    const auto sinDiseno = TarjetaQr::desdeJson(json{{"datos", {{"nombre", "Ana"}}}});
    EXPECT_EQ(sinDiseno.diseno(), TarjetaQr::disenoPorOmision());
    EXPECT_EQ(sinDiseno.datos(), (json{{"nombre", "Ana"}}));

    // Data that is not an object (the 3) counts as empty. The stored design is laid over the
    // default one: radio replaces its value and extra is added, which is why the size is the
    // default plus one.
    const auto radio = TarjetaQr::desdeJson(json{{"datos", 3}, {"diseno", {{"radio", 10}, {"extra", "x"}}}});
    EXPECT_TRUE(radio.datos().empty());
    EXPECT_EQ(radio.diseno()["radio"], 10);
    EXPECT_EQ(radio.diseno()["extra"], "x") << "las claves de más se conservan";
    EXPECT_EQ(radio.diseno()["plantilla"], "portada");
    EXPECT_EQ(radio.diseno().size(), TarjetaQr::disenoPorOmision().size() + 1);

    // A root that is null, an array or a string gives the default card instead of a failure.
    for (const json& raro : {json(nullptr), json::array({1}), json("tarjeta")}) {
        const auto t = TarjetaQr::desdeJson(raro);
        EXPECT_TRUE(t.datos().empty()) << raro.dump();
        EXPECT_EQ(t.diseno(), TarjetaQr::disenoPorOmision()) << raro.dump();
    }
}

TEST(TarjetaQr, LaCopiaNoComparteNadaYElTextoJsonVuelve)
{
    TarjetaQr original(
        json{{"nombre", "Ana <b>"}, {"enlaces", json::array({{{"texto", "a"}, {"url", "b"}}})}},
        json{{"radio", 4}});
    // The nested link is changed as well as the top-level keys, so a copy that shared its inner
    // arrays would be caught.
    TarjetaQr copia = original.copia();
    copia.datos()["nombre"] = "Otra";
    copia.datos()["enlaces"][0]["texto"] = "cambiado";
    copia.diseno()["radio"] = 30;
    EXPECT_EQ(original.datos()["nombre"], "Ana <b>");
    EXPECT_EQ(original.datos()["enlaces"][0]["texto"], "a");
    EXPECT_EQ(original.diseno()["radio"], 4);

    const auto vuelta = TarjetaQr::desdeJson(json::parse(original.json().toStdString()));
    EXPECT_EQ(vuelta.aJson(), original.aJson());
    // ordered_json keeps insertion order, so the position of "datos" can be checked.
    EXPECT_EQ(original.aJson().begin().key(), "datos");
}

TEST(TarjetaQr, UnTemaCambiaElDisenoEnteroYDejaLosDatos)
{
    ASSERT_EQ(TarjetaQr::temas().size(), 4);
    EXPECT_EQ(TarjetaQr::temas().front().diseno, TarjetaQr::disenoPorOmision());

    const json datos = {{"nombre", "Ana"}, {"logo", "https://x/logo.png"}, {"foto", "https://x/f.jpg"}};
    // A design with its own logo, an extra key and a changed radius. Unlike desdeJson, which
    // merges and keeps extra keys, aplicarTema replaces the whole design, so none of the three
    // survives.
    TarjetaQr t(datos, json{{"logo", "propio"}, {"extra", 1}, {"radio", 3}});
    t.aplicarTema(tema("Grafito"));
    EXPECT_EQ(t.diseno(), tema("Grafito")) << "ni la clave de más queda";
    EXPECT_EQ(t.diseno()["logo"], "ninguno");
    EXPECT_EQ(t.diseno()["plantilla"], "lateral");
    EXPECT_EQ(t.datos(), datos) << "la imagen del logotipo propio sigue en los datos";

    t.aplicarTema(tema("Elegante"));
    EXPECT_EQ(t.diseno()["fuente_titulos"], "Playfair Display");
    EXPECT_EQ(t.diseno()["sombra"], false);
    EXPECT_EQ(t.datos(), datos);
    // The loop variable hides the helper tema() inside this loop. A theme naming a font outside
    // familias() would fail here.
    for (const auto& tema : TarjetaQr::temas())
        for (const char* clave : {"fuente_titulos", "fuente_texto"})
            EXPECT_TRUE(TarjetaQr::familias().contains(QString::fromStdString(tema.diseno[clave])))
                << tema.nombre.toStdString() << " " << clave;
}

TEST(TarjetaQr, EnlacesDeMas)
{
    EXPECT_TRUE(TarjetaQr().enlaces()->isEmpty());
    // Three different outcomes: a missing "enlaces" is an empty list, an array loses the elements
    // that are not objects (four become two), and a value that is not an array is an error.
    const TarjetaQr mezcla(json{{"enlaces", json::array({{{"texto", "A"}}, 5, "x", {{"url", "u"}}})}});
    const auto lista = mezcla.enlaces();
    ASSERT_TRUE(lista.ok());
    ASSERT_EQ(lista->size(), 2) << "los que no son objetos se saltan";
    EXPECT_EQ((*lista)[0], (json{{"texto", "A"}}));
    EXPECT_EQ((*lista)[1], (json{{"url", "u"}}));
    EXPECT_FALSE(TarjetaQr(json{{"enlaces", "no"}}).enlaces().ok());

    TarjetaQr t;
    // The first link has both texts blank and must survive the round trip; blank links are not
    // filtered out. The name was not set and reads back as an empty string.
    t.ponerEnlaces({json{{"texto", ""}, {"url", ""}}, json{{"texto", "Catálogo"}, {"url", "www.x.es"}}});
    const auto leida = TarjetaQr::desdeJson(json::parse(t.json().toStdString()));
    EXPECT_EQ(leida.datos()["enlaces"],
              json::parse(R"([{"texto":"","url":""},{"texto":"Catálogo","url":"www.x.es"}])"));
    EXPECT_EQ(leida.nombre().valor(), QString());
}

} // namespace TarjetaQrPrueba
