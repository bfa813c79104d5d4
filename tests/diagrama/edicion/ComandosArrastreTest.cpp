// Los comandos del arrastre como tabla: la suelta de lo arrastrado (en un hueco, con el ocupante a su sitio
// anterior, o fuera de un contenedor que no se arrastra) y el paso a otra pantalla con el contenido de los
// contenedores y sus grupos.

#include "Diagrama/Edicion/ComandosArrastre.h"
#include "ApoyoEdicion.h"

#include "NombreCaso.h"

using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;

namespace ComandosArrastreTestInterno {

std::string en(const std::string& id, int hueco)
{
    return texto(id, 0, 0, 10, 10, R"(,"contenedor":"k","hueco":)" + std::to_string(hueco));
}

// Un contenedor de tres huecos con "a" en 0 y "b" en 1, y "s" suelto.
Diagrama conHuecos()
{
    const std::string k = R"({"id":"k","tipo":"contenedor",)" + marco(0, 0, 300, 100) + R"(,"huecos":3})";
    return leer(documento(
        pantalla("p1", "P", k + "," + en("a", 0) + "," + en("b", 1) + "," + texto("s", 500, 500, 10, 10)) +
        "," + pantalla("p2", "Q")));
}

std::optional<int> huecoDe(const ResultadoEdicion& r, const QString& id)
{
    return buscar(*r.diagrama->pantalla(u"p1"_s), id)->hueco();
}

struct CasoSoltar
{
    std::string nombre;
    QStringList arrastrados;
    std::optional<int> objetivo;
    // Huecos de "a", "b" y "s" tras soltar.
    std::optional<int> a, b, s;
};

} // namespace ComandosArrastreTestInterno

using ComandosArrastreTestInterno::CasoSoltar;

class SoltarComando : public PruebaEditor, public testing::WithParamInterface<CasoSoltar>
{
};

TEST_P(SoltarComando, HuecosTrasSoltar)
{
    using namespace ComandosArrastreTestInterno;
    const CasoSoltar& caso = GetParam();
    std::optional<RefHueco> objetivo;
    if (caso.objetivo)
        objetivo = RefHueco{u"k"_s, *caso.objetivo};
    const ResultadoEdicion r = Edicion::soltarArrastrados(
        estadoDe(conHuecos()), QSet<QString>(caso.arrastrados.begin(), caso.arrastrados.end()), objetivo);
    ASSERT_TRUE(r.diagrama);
    EXPECT_EQ(huecoDe(r, u"a"_s), caso.a);
    EXPECT_EQ(huecoDe(r, u"b"_s), caso.b);
    EXPECT_EQ(huecoDe(r, u"s"_s), caso.s);
    EXPECT_FALSE(r.seleccion);
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, SoltarComando,
    testing::Values(CasoSoltar{"sueltoAUnHuecoLibre", {u"s"_s}, 2, 0, 1, 2},
                    CasoSoltar{"cambiaConElOcupante", {u"a"_s}, 1, 1, 0, std::nullopt},
                    CasoSoltar{"sueltoSobreOcupadoEchaAlOcupante", {u"s"_s}, 0, std::nullopt, 1, 0},
                    CasoSoltar{"fueraDelContenedor", {u"a"_s}, std::nullopt, std::nullopt, 1, std::nullopt},
                    // Con varios, ningún hueco: los que estaban dentro salen.
                    CasoSoltar{"variosNoEntran", {u"a"_s, u"s"_s}, 2, std::nullopt, 1, std::nullopt},
                    // Con su contenedor, su contenido sigue dentro.
                    CasoSoltar{"conSuContenedor", {u"a"_s, u"k"_s}, std::nullopt, 0, 1, std::nullopt}),
    NombreCaso());

TEST_F(PruebaEditor, DesplazarDesdeLosMarcosDePartida)
{
    using namespace ComandosArrastreTestInterno;
    const EstadoEdicion e = estadoDe(conHuecos());
    // Desde el marco de partida (no el actual), redondeado y con 24 dentro de la pantalla.
    const QHash<QString, Marco> inicios{{u"s"_s, Marco(100, 100, 10, 10, 0)}};
    const ResultadoEdicion r = Edicion::desplazarMarcos(e, inicios, {10.4, -500});
    const Marco& m = buscar(*r.diagrama->pantalla(u"p1"_s), u"s"_s)->marco();
    EXPECT_EQ(QPointF(m.x(), m.y()), QPointF(110, Edicion::margenDentro - 10));
    EXPECT_TRUE(Edicion::desplazarMarcos(e, {{u"s"_s, Marco(500, 500, 10, 10, 0)}}, {}).vacio());
}

TEST_F(PruebaEditor, AOtraPantallaConElContenido)
{
    using namespace ComandosArrastreTestInterno;
    const EstadoEdicion e = estadoDe(conHuecos(), u"p1"_s, {u"k"_s});
    // El contenedor se lleva lo que tiene dentro; llegan en sus marcos de partida.
    const Edicion::ResultadoMovidos r =
        Edicion::moverAPantalla(e, {{u"k"_s, Marco(5, 5, 300, 100, 0)}}, u"p2"_s);
    EXPECT_EQ(r.movidos, 3);
    EXPECT_EQ(idsEn(r.edicion, u"p1"_s), QStringList{u"s"_s});
    EXPECT_EQ(idsEn(r.edicion, u"p2"_s), (QStringList{u"k"_s, u"a"_s, u"b"_s}));
    EXPECT_EQ(buscar(*r.edicion.diagrama->pantalla(u"p2"_s), u"a"_s)->hueco(), 0);
    EXPECT_EQ(buscar(*r.edicion.diagrama->pantalla(u"p2"_s), u"k"_s)->marco().x(), 5);
    EXPECT_EQ(r.edicion.seleccion, QStringList{});
    // Ni a la misma pantalla ni a una que no existe.
    EXPECT_EQ(Edicion::moverAPantalla(e, {{u"k"_s, Marco()}}, u"p1"_s).movidos, 0);
    EXPECT_TRUE(Edicion::moverAPantalla(e, {{u"k"_s, Marco()}}, u"zz"_s).edicion.vacio());
    // Un elemento suelto de un contenedor que no va sale de él.
    const Edicion::ResultadoMovidos uno =
        Edicion::moverAPantalla(e, {{u"a"_s, Marco(0, 0, 10, 10, 0)}}, u"p2"_s);
    EXPECT_EQ(uno.movidos, 1);
    EXPECT_FALSE(buscar(*uno.edicion.diagrama->pantalla(u"p2"_s), u"a"_s)->enContenedor());
}

TEST_F(PruebaEditor, ElGrupoDeUnElemento)
{
    const Diagrama d =
        leer(documento(pantalla("p1", "P",
                                texto("a", 0, 0, 10, 10, R"(,"grupo":"g")") + "," + texto("b", 0, 0) + "," +
                                    texto("c", 0, 0, 10, 10, R"(,"grupo":"g")"),
                                R"(,"grupos":[{"id":"g","nombre":"G"}])")));
    EXPECT_EQ(Edicion::conSuGrupo(d.pantallas().first(), u"c"_s), (QStringList{u"a"_s, u"c"_s}));
    EXPECT_EQ(Edicion::conSuGrupo(d.pantallas().first(), u"b"_s), QStringList{u"b"_s});
    EXPECT_EQ(Edicion::conSuGrupo(d.pantallas().first(), u"zz"_s), QStringList{u"zz"_s});
}
