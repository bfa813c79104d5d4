// Contenedores, huecos y hojas: llenar con vuelta, crecer y el tope, el ocupante desplazado, uniones con
// elementos dentro, anillos que no se unen, hojas (nombres, borrar con su contenido, la que se ve,
// renombrar agrupado) y el hueco bajo un elemento.

#include "ApoyoEdicion.h"
#include "Diagrama/Edicion/ComandosContenedores.h"

#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Edicion/ConsultasEdicion.h"

using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;

namespace ContenedoresTestInterno {

std::string en(const std::string& id, int hueco, const std::string& contenedor = "k")
{
    return texto(id, 0, 0, 10, 10,
                 R"(,"contenedor":")" + contenedor + R"(","hueco":)" + std::to_string(hueco));
}

// `resto`: claves más del contenedor, empezando por coma.
std::string contenedor(int huecos, const std::string& resto = {})
{
    return R"({"id":"k","tipo":"contenedor",)" + marco(600, 400, 400, 300) + R"(,"huecos":)" +
           std::to_string(huecos) + resto + "}";
}

QList<PunteroElemento> nuevos(int n)
{
    std::string json;
    for (int i = 0; i < n; ++i)
        json += (i ? "," : "") + texto("n" + std::to_string(i), 5, 5, 10, 10);
    return leer(documento(pantalla("x", "x", json))).pantallas().first().elementos();
}

std::shared_ptr<const ElementoContenedor> k(const EditorDiagramaController& c)
{
    return Edicion::contenedorDe(c.estado(), u"k"_s);
}

std::optional<int> huecoDe(const EditorDiagramaController& c, const QString& id)
{
    const PunteroElemento e = buscar(c.pantalla(), id);
    return e && e->enContenedor() ? e->hueco() : std::nullopt;
}

} // namespace ContenedoresTestInterno

struct CasoLlenar
{
    const char* nombre;
    int huecos;
    std::vector<int> ocupados;
    int desde;
    int cuantos;
    std::vector<std::optional<int>> esperados;
    int huecosDespues;
};

class Llenar : public ApoyoEdicion::PruebaEditor, public testing::WithParamInterface<CasoLlenar>
{
};

TEST_P(Llenar, HuecosLibresDesdeElElegidoYLuegoVuelta)
{
    using namespace ContenedoresTestInterno;
    const CasoLlenar& caso = GetParam();
    std::string json = contenedor(caso.huecos);
    for (const int h : caso.ocupados)
        json += "," + en("o" + std::to_string(h), h);
    EditorDiagramaController c(leer(documento(pantalla("p1", "P", json))));
    c.fijarHuecoParaInsertar(RefHueco{u"k"_s, caso.desde});
    c.anadirElementos(nuevos(caso.cuantos));
    for (int i = 0; i < caso.cuantos; ++i)
        EXPECT_EQ(huecoDe(c, u"n"_s + QString::number(i)), caso.esperados[i]) << i;
    EXPECT_EQ(k(c)->huecos(), caso.huecosDespues);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, Llenar,
    testing::Values(
        // Desde el 2 con el 3 ocupado: 2, luego la vuelta a 0 y 1.
        CasoLlenar{"vuelta", 4, {3}, 2, 3, {2, 0, 1}, 4},
        // Sin libres suficientes la hoja crece tras su último hueco.
        CasoLlenar{"crece", 4, {0, 1}, 1, 4, {2, 3, 4, 5}, 6},
        // El tope de 48: el sobrante entra suelto en su propio marco.
        CasoLlenar{"tope",
                   46,
                   {},
                   0,
                   50,
                   {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14,           15,          16,
                    17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31,           32,          33,
                    34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, std::nullopt, std::nullopt},
                   48}),
    [](const auto& info) { return std::string(info.param.nombre); });

using Contenedores = ApoyoEdicion::PruebaEditor;

TEST_F(Contenedores, AlCrecerLasHojasSiguientesConservanSuContenido)
{
    using namespace ContenedoresTestInterno;
    EditorDiagramaController c(
        leer(documento(pantalla("p1", "P",
                                contenedor(2, R"(,"hojas":[{"nombre":"Dos","huecos":2}])") + "," +
                                    en("a", 0) + "," + en("b", 1) + "," + en("h", 2)))));
    c.fijarHuecoParaInsertar(RefHueco{u"k"_s, 0});
    c.anadirElementos(nuevos(2));
    EXPECT_EQ(k(c)->hojas()[0].huecos(), 4);
    EXPECT_EQ(huecoDe(c, u"n0"_s), 2);
    EXPECT_EQ(huecoDe(c, u"h"_s), 4);
    EXPECT_EQ(k(c)->hojaDeHueco(4), 1);
}

TEST_F(Contenedores, PonerEnHuecoApartaAlOcupante)
{
    using namespace ContenedoresTestInterno;
    EditorDiagramaController c(leer(documento(pantalla(
        "p1", "P", contenedor(4) + "," + en("a", 0) + "," + en("b", 1) + "," + texto("s", 100, 100)))));
    // Un suelto en el hueco de a: a queda suelto, apartado 40, 40 de su marco en el hueco.
    const Marco enHueco = buscar(c.pantalla(), u"a"_s)->marco();
    c.aplicar(Edicion::ponerEnHueco(c.estado(), u"s"_s, u"k"_s, 0));
    EXPECT_EQ(huecoDe(c, u"s"_s), 0);
    const PunteroElemento a = buscar(c.pantalla(), u"a"_s);
    EXPECT_FALSE(a->enContenedor());
    EXPECT_EQ(QPointF(a->marco().x(), a->marco().y()), QPointF(enHueco.x() + 40, enHueco.y() + 40));
    // Entre dos de huecos, se intercambian.
    c.aplicar(Edicion::ponerEnHueco(c.estado(), u"b"_s, u"k"_s, 0));
    EXPECT_EQ(huecoDe(c, u"b"_s), 0);
    EXPECT_EQ(huecoDe(c, u"s"_s), 1);
    EXPECT_EQ(c.pasosDeshacer(), 2);
    // Sacar: suelto y apartado.
    const Marco antes = buscar(c.pantalla(), u"b"_s)->marco();
    c.aplicar(Edicion::sacarDeContenedor(c.estado(), u"b"_s));
    EXPECT_FALSE(buscar(c.pantalla(), u"b"_s)->enContenedor());
    EXPECT_EQ(buscar(c.pantalla(), u"b"_s)->marco().x(), antes.x() + 40);
}

TEST_F(Contenedores, UnirHuecosMueveLosAbsorbidos)
{
    using namespace ContenedoresTestInterno;
    // Rejilla 2 × 2: 0 1 / 2 3; a en 0, b en 1, d en 3.
    EditorDiagramaController c(leer(documento(pantalla("p1", "P",
                                                       contenedor(4, R"(,"columnas":2)") + "," + en("a", 0) +
                                                           "," + en("b", 1) + "," + en("d", 3)))));
    c.aplicar(Edicion::unirHuecos(c.estado(), u"k"_s, 0, 1));
    ASSERT_TRUE(k(c)->absorbidoPor(1));
    // b iba a la celda que absorbe (0), ocupada por a: pasa al primer libre, el 2.
    EXPECT_EQ(huecoDe(c, u"a"_s), 0);
    EXPECT_EQ(huecoDe(c, u"b"_s), 2);
    EXPECT_EQ(huecoDe(c, u"d"_s), 3);
    // Otra unión que absorbe 2 y 3 (ya ocupados todos los que quedan): el desplazado sale suelto.
    c.aplicar(Edicion::unirHuecos(c.estado(), u"k"_s, 2, 3));
    const auto absorbidos = QList<std::optional<int>>{huecoDe(c, u"b"_s), huecoDe(c, u"d"_s)};
    EXPECT_EQ(absorbidos.count(std::nullopt), 1);
    c.aplicar(Edicion::separarHueco(c.estado(), u"k"_s, 0));
    EXPECT_FALSE(k(c)->absorbidoPor(1));
}

TEST_F(Contenedores, UnAnilloNoSeUne)
{
    using namespace ContenedoresTestInterno;
    EditorDiagramaController c(
        leer(documento(pantalla("p1", "P", contenedor(4, R"(,"forma":"circulo")") + "," + en("b", 1)))));
    ASSERT_EQ(k(c)->forma(), FormaContenedor::circulo);
    c.aplicar(Edicion::unirHuecos(c.estado(), u"k"_s, 0, 1));
    EXPECT_EQ(c.pasosDeshacer(), 0);
    EXPECT_EQ(huecoDe(c, u"b"_s), 1);
}

TEST_F(Contenedores, HojasNombresBorrarYLaQueSeVe)
{
    using namespace ContenedoresTestInterno;
    EditorDiagramaController c(
        leer(documento(pantalla("p1", "P",
                                contenedor(2, R"(,"hojas":[{"nombre":"Hoja 3","huecos":2}])") + "," +
                                    en("a", 0) + "," + en("h", 2) + "," + en("i", 3)))));
    // Dos hojas: la nueva sería "Hoja 3", que ya existe: "Hoja 4"; se muestra.
    c.aplicar(Edicion::anadirHoja(c.estado(), u"k"_s));
    ASSERT_EQ(k(c)->hojas().size(), 3);
    EXPECT_EQ(k(c)->hojas()[2].nombre(), u"Hoja 4"_s);
    EXPECT_EQ(k(c)->hojas()[2].huecos(), 4);
    EXPECT_EQ(c.hojaVisible(u"k"_s), 2);
    // Borrar la segunda: se van h e i; se ve la anterior a la borrada.
    c.seleccionarVarios({u"a"_s, u"h"_s});
    c.aplicar(Edicion::borrarHoja(c.estado(), u"k"_s, 1));
    EXPECT_EQ(k(c)->hojas().size(), 2);
    EXPECT_FALSE(buscar(c.pantalla(), u"h"_s));
    EXPECT_FALSE(buscar(c.pantalla(), u"i"_s));
    EXPECT_EQ(c.hojaVisible(u"k"_s), 0);
    EXPECT_EQ(c.idsSeleccionados(), QStringList{u"a"_s});
    // Mover la hoja que se ve la sigue mostrando; su contenido va con ella.
    c.aplicar(Edicion::moverHoja(c.estado(), u"k"_s, 0, 1));
    EXPECT_EQ(c.hojaVisible(u"k"_s), 1);
    EXPECT_EQ(k(c)->hojaDeHueco(*huecoDe(c, u"a"_s)), 1);
    // La única hoja no se borra.
    EditorDiagramaController sola(leer(documento(pantalla("p1", "P", contenedor(2)))));
    sola.aplicar(Edicion::borrarHoja(sola.estado(), u"k"_s, 0));
    EXPECT_EQ(sola.pasosDeshacer(), 0);
}

TEST_F(Contenedores, ElegirHojaQuitaDeLaSeleccionLoOculto)
{
    using namespace ContenedoresTestInterno;
    EditorDiagramaController c(leer(documento(pantalla(
        "p1", "P",
        contenedor(2, R"(,"hojas":[{"nombre":"Dos","huecos":2}])") + "," + en("a", 0) + "," + en("h", 2)))));
    c.seleccionarVarios({u"a"_s, u"h"_s});
    c.elegirHoja(u"k"_s, 1);
    EXPECT_EQ(c.idsSeleccionados(), QStringList{u"h"_s});
    EXPECT_EQ(Edicion::rangoHojaVisible(c.estado(), *k(c)), std::make_pair(2, 4));
}

TEST_F(Contenedores, RenombrarHojaSeAgrupaEnElTiempo)
{
    using namespace ContenedoresTestInterno;
    EditorDiagramaController c(leer(documento(pantalla("p1", "P", contenedor(2)))));
    c.aplicar(Edicion::renombrarHoja(c.estado(), u"k"_s, 0, u"B"_s));
    reloj.avanzar(std::chrono::milliseconds(500));
    c.aplicar(Edicion::renombrarHoja(c.estado(), u"k"_s, 0, u"Bo"_s));
    EXPECT_EQ(c.pasosDeshacer(), 1);
    reloj.avanzar(std::chrono::milliseconds(1300));
    c.aplicar(Edicion::renombrarHoja(c.estado(), u"k"_s, 0, u" Bomba "_s));
    EXPECT_EQ(c.pasosDeshacer(), 2);
    EXPECT_EQ(k(c)->hojas()[0].nombre(), u" Bomba "_s);
    c.deshacer();
    EXPECT_EQ(k(c)->hojas()[0].nombre(), u"Bo"_s);
}

TEST_F(Contenedores, CrearContenedorMeteLosElegidos)
{
    using namespace ContenedoresTestInterno;
    EditorDiagramaController c(leer(documento(
        pantalla("p1", "P", texto("a", 0, 0) + "," + texto("b", 200, 0) + "," + texto("e", 400, 0)))));
    const auto nuevo = std::static_pointer_cast<const ElementoContenedor>(
        leer(documento(pantalla("x", "x", contenedor(2)))).pantallas().first().elementos().first());
    c.aplicar(Edicion::crearContenedor(c.estado(), nuevo, {u"b"_s, u"a"_s, u"e"_s}));
    EXPECT_EQ(huecoDe(c, u"b"_s), 0);
    EXPECT_EQ(huecoDe(c, u"a"_s), 1);
    EXPECT_FALSE(huecoDe(c, u"e"_s));
    EXPECT_EQ(c.idsSeleccionados(), QStringList{u"k"_s});
    EXPECT_EQ(c.pasosDeshacer(), 1);
}
