// Los comandos de tuberías como tabla: de qué lado a qué lado une dos elementos según dónde está cada uno,
// y qué puntos puede quitar o añadir; y el paso de una forma de flecha a flecha de línea.

#include "Diagrama/Edicion/ComandosTuberias.h"
#include "ApoyoEdicion.h"

#include "Diagrama/Documento/ElementoTuberia.h"

#include "NombreCaso.h"

using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;

namespace ComandosTuberiasTestInterno {

struct CasoUnir
{
    std::string nombre;
    // Dónde está B (A en 0,0 de 100×100).
    double x = 0;
    double y = 0;
    bool flecha = false;
    // El anclaje de cada extremo: el elemento y la fracción de su caja.
    QString desde;
    QPointF fraccionDesde;
    QString hasta;
    QPointF fraccionHasta;
};

std::shared_ptr<const ElementoTuberia> ultima(const ResultadoEdicion& r)
{
    const PunteroElemento e = r.diagrama->pantalla(u"p1"_s)->elementos().last();
    return e->clase() == TipoElemento::tuberia ? std::static_pointer_cast<const ElementoTuberia>(e) : nullptr;
}

} // namespace ComandosTuberiasTestInterno

using ComandosTuberiasTestInterno::CasoUnir;

class UnirComando : public PruebaEditor, public testing::WithParamInterface<CasoUnir>
{
};

TEST_P(UnirComando, DeUnLadoAlDeEnfrente)
{
    using namespace ComandosTuberiasTestInterno;
    const CasoUnir& caso = GetParam();
    const Diagrama d = leer(documento(
        pantalla("p1", "P", texto("A", 0, 0, 100, 100) + "," + texto("B", caso.x, caso.y, 100, 100))));
    const ResultadoEdicion r =
        Edicion::unirSeleccionados(estadoDe(d, u"p1"_s, {u"A"_s, u"B"_s}), caso.flecha);
    ASSERT_TRUE(r.diagrama);
    // Las tuberías van bajo los demás; una flecha, encima de todo.
    const auto t = caso.flecha ? ultima(r)
                               : std::static_pointer_cast<const ElementoTuberia>(
                                     r.diagrama->pantalla(u"p1"_s)->elementos().first());
    ASSERT_TRUE(t);
    EXPECT_EQ(r.seleccion, QStringList{t->id()});
    ASSERT_TRUE(t->inicio() && t->fin());
    EXPECT_EQ(t->inicio()->elemento(), caso.desde);
    EXPECT_EQ(QPointF(t->inicio()->fx(), t->inicio()->fy()), caso.fraccionDesde);
    EXPECT_EQ(t->fin()->elemento(), caso.hasta);
    EXPECT_EQ(QPointF(t->fin()->fx(), t->fin()->fy()), caso.fraccionHasta);
    EXPECT_EQ(t->esFlecha(), caso.flecha);
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, UnirComando,
    testing::Values(CasoUnir{"aLaDerecha", 300, 50, false, u"A"_s, {1, 0.5}, u"B"_s, {0, 0.5}},
                    CasoUnir{"aLaIzquierda", -300, 50, false, u"B"_s, {1, 0.5}, u"A"_s, {0, 0.5}},
                    CasoUnir{"debajo", 50, 300, false, u"A"_s, {0.5, 1}, u"B"_s, {0.5, 0}},
                    CasoUnir{"encima", 50, -300, true, u"B"_s, {0.5, 1}, u"A"_s, {0.5, 0}},
                    // En diagonal justa gana la horizontal.
                    CasoUnir{"diagonal", 200, 200, false, u"A"_s, {1, 0.5}, u"B"_s, {0, 0.5}}),
    NombreCaso());

TEST_F(PruebaEditor, PuntosQueSePuedenQuitarYAnadir)
{
    using namespace ComandosTuberiasTestInterno;
    const Diagrama d = leer(documento(pantalla("p1", "P", tubo("t", {{0, 0}, {50, 0}, {50, 50}}))));
    const EstadoEdicion e = estadoDe(d);
    // Los extremos no se quitan; un interior, sí.
    EXPECT_TRUE(Edicion::quitarPuntoTuberia(e, u"t"_s, 0).vacio());
    EXPECT_TRUE(Edicion::quitarPuntoTuberia(e, u"t"_s, 2).vacio());
    EXPECT_EQ(ultima(Edicion::quitarPuntoTuberia(e, u"t"_s, 1))->puntos(),
              (QList<QPointF>{{0, 0}, {50, 50}}));
    EXPECT_EQ(ultima(Edicion::anadirPuntoTuberia(e, u"t"_s, 0, {20.5, 0}))->puntos(),
              (QList<QPointF>{{0, 0}, {20.5, 0}, {50, 0}, {50, 50}}));
    EXPECT_TRUE(Edicion::anadirPuntoTuberia(e, u"t"_s, 3, {1, 1}).vacio());
    // Mover un punto lo redondea dentro de la pantalla.
    EXPECT_EQ(ultima(Edicion::moverPuntoTuberia(e, u"t"_s, 1, {-7.4, 20.6}))->puntos()[1], QPointF(0, 21));
    EXPECT_TRUE(Edicion::moverPuntoTuberia(e, u"t"_s, 1, {50, 0}).vacio());
    // Soltar un extremo que no está anclado no hace nada.
    EXPECT_TRUE(Edicion::anclarTuberia(e, u"t"_s, true, std::nullopt).vacio());
}

TEST_F(PruebaEditor, UnaFormaDeFlechaPasaAFlechaDeLinea)
{
    using namespace ComandosTuberiasTestInterno;
    // Flecha de 200 de largo girada 90°: de arriba abajo por su centro (100, 100).
    const Diagrama d =
        leer(documento(pantalla("p1", "P", forma("f", 0, 75, 200, 50, R"(,"figura":"flecha")", 90))));
    const ResultadoEdicion r = Edicion::convertirEnFlechaDeLinea(estadoDe(d), u"f"_s);
    const auto t = ultima(r);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->id(), u"f"_s);
    EXPECT_TRUE(t->esFlecha());
    EXPECT_EQ(t->puntos(), (QList<QPointF>{{100, 0}, {100, 200}}));
    EXPECT_EQ(t->marco().rotacion(), 0);
    // Otra forma no cambia.
    const Diagrama otra = leer(documento(pantalla("p1", "P", forma("f", 0, 0, 100, 50))));
    EXPECT_TRUE(Edicion::convertirEnFlechaDeLinea(estadoDe(otra), u"f"_s).vacio());
}
