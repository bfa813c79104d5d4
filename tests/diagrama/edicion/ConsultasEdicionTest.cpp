// Las consultas de la selección y de las hojas como tabla: el único seleccionado (y si está en la pantalla
// actual), lo seleccionado con el contenido de sus contenedores y los huecos de la hoja que se muestra, con
// la hoja recordada dentro, pasada del final y negativa.

#include "Diagrama/Edicion/ConsultasEdicion.h"
#include "ApoyoEdicion.h"

#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Edicion/ComandosContenedores.h"

#include "NombreCaso.h"

using namespace Qt::StringLiterals;
using namespace ApoyoEdicion;

namespace ConsultasEdicionTestInterno {

std::string enK(const std::string& id, int hueco)
{
    return texto(id, 0, 0, 10, 10, R"(,"contenedor":"k","hueco":)" + std::to_string(hueco));
}

// En "p1", el contenedor "k" de tres hojas de dos huecos (0-1, 2-3, 4-5) con "a" en 0, "b" en 3 y "c" en 4,
// y "t" suelto; en "p2", "x".
EstadoEdicion estado(const QStringList& seleccion, int hoja)
{
    const std::string k =
        R"({"id":"k","tipo":"contenedor",)" + marco(0, 0, 400, 300) +
        R"(,"huecos":2,"hojas":[{"nombre":"Dos","huecos":2},{"nombre":"Tres","huecos":2}]})";
    EstadoEdicion e = estadoDe(leer(documento(pantalla("p1", "P",
                                                       k + "," + enK("a", 0) + "," + enK("b", 3) + "," +
                                                           enK("c", 4) + "," + texto("t", 500, 0)) +
                                              "," + pantalla("p2", "Q", texto("x", 0, 0)))),
                               u"p1"_s, seleccion);
    e.hojaVisible = [hoja](const QString& contenedor) { return contenedor == u"k"_s ? hoja : 0; };
    return e;
}

QStringList idsDe(const QList<PunteroElemento>& lista)
{
    QStringList r;
    for (const PunteroElemento& e : lista)
        r.append(e->id());
    return r;
}

struct Caso
{
    std::string nombre;
    QStringList seleccion;
    int hoja;
    std::optional<QString> unica;
    // Vacío: ningún elemento.
    QString elemento;
    QStringList conContenido;
    int primero;
    int fin;
};

} // namespace ConsultasEdicionTestInterno

class ConsultasEdicion : public ::testing::TestWithParam<ConsultasEdicionTestInterno::Caso>
{
};

TEST_P(ConsultasEdicion, SeleccionYHojaVisible)
{
    using namespace ConsultasEdicionTestInterno;
    const Caso& caso = GetParam();
    const EstadoEdicion e = estado(caso.seleccion, caso.hoja);
    EXPECT_EQ(Edicion::seleccionUnica(e), caso.unica);
    const PunteroElemento elegido = Edicion::elementoSeleccionado(e);
    EXPECT_EQ(elegido ? elegido->id() : QString(), caso.elemento);
    EXPECT_EQ(idsDe(Edicion::seleccionConContenido(e)), caso.conContenido);
    const auto k = Edicion::contenedorDe(e, u"k"_s);
    ASSERT_TRUE(k);
    EXPECT_EQ(Edicion::rangoHojaVisible(e, *k), std::make_pair(caso.primero, caso.fin));
}

INSTANTIATE_TEST_SUITE_P(
    Tabla, ConsultasEdicion,
    ::testing::Values(ConsultasEdicionTestInterno::Caso{"nada", {}, 0, std::nullopt, {}, {}, 0, 2},
                      ConsultasEdicionTestInterno::Caso{
                          "suelto", {u"t"_s}, 1, u"t"_s, u"t"_s, {u"t"_s}, 2, 4},
                      // Lo que tiene dentro va detrás del contenedor, de todas sus hojas, en orden de dibujo.
                      ConsultasEdicionTestInterno::Caso{
                          "contenedor", {u"k"_s}, 2, u"k"_s, u"k"_s, {u"k"_s, u"a"_s, u"b"_s, u"c"_s}, 4, 6},
                      // Varios: ninguno único; la lista va en orden de dibujo, no en el de la selección. Una
                      // hoja que ya no existe da la última.
                      ConsultasEdicionTestInterno::Caso{
                          "varios", {u"t"_s, u"a"_s}, 7, std::nullopt, {}, {u"a"_s, u"t"_s}, 4, 6},
                      // Un id de otra pantalla es el único seleccionado, pero no es un elemento de la actual.
                      ConsultasEdicionTestInterno::Caso{"otra_pantalla", {u"x"_s}, -3, u"x"_s, {}, {}, 0, 2}),
    NombreCaso());
