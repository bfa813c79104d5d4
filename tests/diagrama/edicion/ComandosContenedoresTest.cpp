// Los comandos de contenedores y hojas como tabla: en qué hueco queda cada elemento tras cambiar la lista de
// hojas, qué hoja pasa a mostrarse y qué sale de la selección; y la unión de celdas, que solo es de
// rejillas.

#include "Diagrama/Edicion/ComandosContenedores.h"
#include "ApoyoEdicion.h"

#include "Diagrama/Documento/ElementoContenedor.h"

#include "NombreCaso.h"

#include <functional>

using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;

namespace ComandosContenedoresTestInterno {

std::string en(const std::string& id, int hueco)
{
    return texto(id, 0, 0, 10, 10, R"(,"contenedor":"k","hueco":)" + std::to_string(hueco));
}

// Tres hojas de dos huecos (0-1, 2-3, 4-5): "a" en 0, "b" en 3 y "c" en 4; la segunda se muestra y "b" y
// "c" están seleccionados.
EstadoEdicion tresHojas()
{
    const std::string k =
        R"({"id":"k","tipo":"contenedor",)" + marco(0, 0, 400, 300) +
        R"(,"huecos":2,"hojas":[{"nombre":"Dos","huecos":2},{"nombre":"Tres","huecos":2}]})";
    EstadoEdicion e = estadoDe(
        leer(documento(pantalla("p1", "P", k + "," + en("a", 0) + "," + en("b", 3) + "," + en("c", 4)))),
        u"p1"_s, {u"b"_s, u"c"_s});
    e.hojaVisible = [](const QString&) { return 1; };
    return e;
}

// El hueco de cada uno de "a", "b" y "c" (−1 suelto, −2 borrado).
QList<int> huecos(const ResultadoEdicion& r)
{
    QList<int> h;
    for (const QString& id : {u"a"_s, u"b"_s, u"c"_s}) {
        const PunteroElemento e = buscar(*r.diagrama->pantalla(u"p1"_s), id);
        h.append(!e ? -2 : e->hueco().value_or(-1));
    }
    return h;
}

struct CasoHojas
{
    std::string nombre;
    std::function<Edicion::ResultadoHojas(const EstadoEdicion&)> comando;
    QStringList nombresHojas;
    QList<int> huecos;
    // La hoja que pasa a mostrarse (nada: la que se mostraba sigue si cabe).
    std::optional<int> ver;
    QStringList seleccion;
};

} // namespace ComandosContenedoresTestInterno

using ComandosContenedoresTestInterno::CasoHojas;

class HojasComando : public PruebaEditor, public testing::WithParamInterface<CasoHojas>
{
};

TEST_P(HojasComando, HuecosVistaYSeleccion)
{
    using namespace ComandosContenedoresTestInterno;
    const CasoHojas& caso = GetParam();
    const Edicion::ResultadoHojas r = caso.comando(tresHojas());
    ASSERT_TRUE(r.edicion.diagrama);
    EXPECT_EQ(r.contenedor, u"k"_s);
    QStringList nombres;
    const auto k = std::static_pointer_cast<const ElementoContenedor>(
        buscar(*r.edicion.diagrama->pantalla(u"p1"_s), u"k"_s));
    for (const HojaContenedor& h : k->hojas())
        nombres.append(h.nombre());
    EXPECT_EQ(nombres, caso.nombresHojas);
    EXPECT_EQ(r.hojas, nombres.size());
    EXPECT_EQ(huecos(r.edicion), caso.huecos);
    EXPECT_EQ(r.ver, caso.ver);
    EXPECT_EQ(r.edicion.seleccion, caso.seleccion);
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, HojasComando,
    testing::Values(
        CasoHojas{"anadir",
                  [](const EstadoEdicion& e) { return Edicion::anadirHoja(e, u"k"_s); },
                  {u"Hoja 1"_s, u"Dos"_s, u"Tres"_s, u"Hoja 4"_s},
                  {0, 3, 4},
                  3,
                  {u"b"_s, u"c"_s}},
        // Lo de la hoja borrada se va con ella y sale de la selección; lo de detrás baja dos huecos.
        CasoHojas{"borrarLaQueSeVe",
                  [](const EstadoEdicion& e) { return Edicion::borrarHoja(e, u"k"_s, 1); },
                  {u"Hoja 1"_s, u"Tres"_s},
                  {0, -2, 2},
                  0,
                  {u"c"_s}},
        CasoHojas{"moverLaQueSeVe",
                  [](const EstadoEdicion& e) { return Edicion::moverHoja(e, u"k"_s, 1, 1); },
                  {u"Hoja 1"_s, u"Tres"_s, u"Dos"_s},
                  {0, 5, 2},
                  2,
                  {u"b"_s, u"c"_s}},
        CasoHojas{"moverOtra",
                  [](const EstadoEdicion& e) { return Edicion::moverHoja(e, u"k"_s, 0, 2); },
                  {u"Tres"_s, u"Dos"_s, u"Hoja 1"_s},
                  {4, 3, 0},
                  std::nullopt,
                  {u"b"_s, u"c"_s}},
        // Una hoja que encoge deja suelto lo que queda fuera.
        CasoHojas{"encoger",
                  [](const EstadoEdicion& e) {
                      return Edicion::cambiarHoja(
                          e, u"k"_s, 1, [](const HojaContenedor& h) { return h.copyWith({.huecos = 1}); });
                  },
                  {u"Hoja 1"_s, u"Dos"_s, u"Tres"_s},
                  {0, -1, 3},
                  std::nullopt,
                  {u"b"_s, u"c"_s}}),
    NombreCaso());

TEST_F(PruebaEditor, HojasQueNoHacenNada)
{
    using namespace ComandosContenedoresTestInterno;
    const EstadoEdicion e = tresHojas();
    EXPECT_TRUE(Edicion::borrarHoja(e, u"k"_s, 7).edicion.vacio());
    EXPECT_TRUE(Edicion::moverHoja(e, u"k"_s, 0, -1).edicion.vacio());
    EXPECT_TRUE(Edicion::anadirHoja(e, u"a"_s).edicion.vacio());
    EXPECT_TRUE(Edicion::renombrarHoja(e, u"zz"_s, 0, u"X"_s).edicion.vacio());
    // Renombrar junta sus pasos por contenedor y hoja.
    EXPECT_EQ(Edicion::renombrarHoja(e, u"k"_s, 2, u"X"_s).edicion.agrupar, u"hoja_nombre_k_2"_s);
}

TEST_F(PruebaEditor, CrearPonerYSacar)
{
    using namespace ComandosContenedoresTestInterno;
    const EstadoEdicion e = tresHojas();
    // El que ocupaba el hueco toma el sitio anterior del movido.
    const ResultadoEdicion puesto = Edicion::ponerEnHueco(e, u"c"_s, u"k"_s, 0);
    EXPECT_EQ(huecos(puesto), (QList<int>{4, 3, 0}));
    EXPECT_TRUE(Edicion::ponerEnHueco(e, u"k"_s, u"k"_s, 0).vacio());
    const ResultadoEdicion fuera = Edicion::sacarDeContenedor(e, u"b"_s);
    EXPECT_EQ(huecos(fuera), (QList<int>{0, -1, 4}));
    // Un contenedor nuevo se lleva los ids en su orden a sus primeros huecos y queda seleccionado.
    const auto nuevo = std::static_pointer_cast<const ElementoContenedor>(
        leer(documento(pantalla(
                 "x", "x", R"({"id":"n","tipo":"contenedor",)" + marco(0, 0, 100, 100) + R"(,"huecos":2})")))
            .pantallas()
            .first()
            .elementos()
            .first());
    const Diagrama sueltos = leer(
        documento(pantalla("p1", "P", texto("a", 0, 0) + "," + texto("b", 0, 0) + "," + texto("c", 0, 0))));
    const ResultadoEdicion creado =
        Edicion::crearContenedor(estadoDe(sueltos), nuevo, {u"c"_s, u"a"_s, u"b"_s});
    EXPECT_EQ(huecos(creado), (QList<int>{1, -1, 0}));
    EXPECT_EQ(creado.seleccion, QStringList{u"n"_s});
}

namespace ComandosContenedoresTestInterno {

// Textos sueltos nuevos, "n1", "n2"…
QList<PunteroElemento> nuevos(int cuantos)
{
    std::string lista;
    for (int i = 1; i <= cuantos; ++i)
        lista += (i > 1 ? "," : "") + texto("n" + std::to_string(i), 700, 0, 10, 10);
    return leer(documento(pantalla("x", "x", lista))).pantallas().first().elementos();
}

struct CasoEnHueco
{
    std::string nombre;
    RefHueco ref;
    int cuantos;
    // Los huecos de los nuevos, en su orden.
    QList<int> nuevos;
    // Los de "a", "b" y "c" después.
    QList<int> huecos;
    // Los huecos de cada hoja de "k".
    QList<int> hojas;
};

} // namespace ComandosContenedoresTestInterno

using ComandosContenedoresTestInterno::CasoEnHueco;

class EnHuecoComando : public PruebaEditor, public testing::WithParamInterface<CasoEnHueco>
{
};

TEST_P(EnHuecoComando, HuecosLibresYHojaCrecida)
{
    using namespace ComandosContenedoresTestInterno;
    const CasoEnHueco& caso = GetParam();
    const QList<PunteroElemento> anadidos = nuevos(caso.cuantos);
    const ResultadoEdicion r = Edicion::anadirEnHueco(tresHojas(), anadidos, caso.ref);
    ASSERT_TRUE(r.diagrama);
    const PantallaDiagrama& p = *r.diagrama->pantalla(u"p1"_s);
    QList<int> huecosNuevos;
    QStringList ids;
    for (const PunteroElemento& n : anadidos) {
        const PunteroElemento e = buscar(p, n->id());
        ASSERT_TRUE(e) << n->id().toStdString();
        huecosNuevos.append(e->contenedor() == u"k"_s ? e->hueco().value_or(-1) : -1);
        ids.append(n->id());
    }
    EXPECT_EQ(huecosNuevos, caso.nuevos);
    EXPECT_EQ(huecos(r), caso.huecos);
    QList<int> hojas;
    for (const HojaContenedor& h :
         std::static_pointer_cast<const ElementoContenedor>(buscar(p, u"k"_s))->hojas())
        hojas.append(h.huecos());
    EXPECT_EQ(hojas, caso.hojas);
    EXPECT_EQ(r.seleccion, ids);
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, EnHuecoComando,
    testing::Values(CasoEnHueco{"libre", RefHueco{u"k"_s, 2}, 1, {2}, {0, 3, 4}, {2, 2, 2}},
                    // Desde un hueco ocupado: el libre de antes en la hoja y luego uno nuevo al final de la
                    // hoja, que crece y empuja un hueco lo de las hojas siguientes.
                    CasoEnHueco{"ocupado", RefHueco{u"k"_s, 3}, 2, {2, 4}, {0, 3, 5}, {2, 3, 2}},
                    CasoEnHueco{"creceLaPrimera", RefHueco{u"k"_s, 0}, 3, {1, 2, 3}, {0, 5, 6}, {4, 2, 2}}),
    NombreCaso());

TEST_F(PruebaEditor, EnHuecoDeLoQueNoEsUnContenedor)
{
    using namespace ComandosContenedoresTestInterno;
    EXPECT_TRUE(Edicion::anadirEnHueco(tresHojas(), nuevos(1), RefHueco{u"a"_s, 0}).vacio());
    EXPECT_TRUE(Edicion::anadirEnHueco(tresHojas(), nuevos(1), RefHueco{u"zz"_s, 0}).vacio());
}
