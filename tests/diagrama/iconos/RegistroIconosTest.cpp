// Registro de iconos: combinación de los integrados con los del backend, objetos conservados cuando nada
// cambia y definiciones ilegibles omitidas.

#include "ApoyoIconos.h"

#include "Diagrama/Iconos/CatalogoIconos.h"
#include "Diagrama/Iconos/JsonIcono.h"
#include "Diagrama/Iconos/RegistroIconos.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace RegistroIconosTest {

using namespace ApoyoIconos;

// Two of the four ids, bomba and valvula, match built-in icons and take their places, so the list
// grows by two: 63 built-in icons plus nuevo_b and nuevo_a make 65. The new ones keep the order in
// which they were handed in, not alphabetical order.
TEST(RegistroIconos, ElDelBackendOcupaElSitioDelIntegradoYLosNuevosVanDetras)
{
    RegistroIconos registro(iconosIntegrados());
    registro.aplicar(textos({definicion("nuevo_b", "B"), definicion("bomba", "Bomba nueva"),
                             definicion("valvula", "Válvula propia", R"(,"puertos":[[1,2,0,1,5]])"),
                             definicion("nuevo_a", "A")}));
    const auto todos = registro.todos();
    ASSERT_EQ(todos.size(), 65);
    EXPECT_EQ(ids(todos).mid(63), (QStringList{u"nuevo_b"_s, u"nuevo_a"_s}));
    // La bomba del backend, sin puertos, en el puesto 2 y con los dos del integrado.
    EXPECT_EQ(todos[1]->nombre(), u"Bomba nueva"_s);
    ASSERT_EQ(todos[1]->puertos().size(), 2);
    EXPECT_EQ(todos[1]->puertos()[0].posicion, QPointF(77, 6));
    // Con puertos propios se quedan los suyos.
    EXPECT_EQ(todos[12]->nombre(), u"Válvula propia"_s);
    // The fifth number of the port array [1,2,0,1,5] is the one that arrives as ancho.
    ASSERT_EQ(todos[12]->puertos().size(), 1);
    EXPECT_EQ(todos[12]->puertos()[0].ancho, 5);
    EXPECT_EQ(registro.porId(u"bomba"_s).get(), todos[1].get());
    EXPECT_EQ(registro.porId(u"nuevo_a"_s)->nombre(), u"A"_s);
}

TEST(RegistroIconos, UnIdRepetidoEnElBackendSeQuedaConElUltimo)
{
    RegistroIconos registro(iconosIntegrados());
    registro.aplicar(textos({definicion("dup", "Primero"), definicion("dup", "Segundo")}));
    EXPECT_EQ(registro.porId(u"dup"_s)->nombre(), u"Segundo"_s);
}

TEST(RegistroIconos, AplicarLoMismoAvisaUnaVezYConservaLosObjetos)
{
    RegistroIconos registro(iconosIntegrados());
    // Avisos has to be attached before the first aplicar, because the single notice expected below
    // comes from that call.
    Avisos avisos(registro);
    const auto lista = textos({definicion("a", "A"), definicion("bomba", "Otra bomba")});
    registro.aplicar(lista);
    // Holding these pointers keeps the first objects alive, so a replacement could not reuse their
    // address and pass the comparison by chance.
    const auto a = registro.porId(u"a"_s);
    const auto bomba = registro.porId(u"bomba"_s);
    registro.aplicar(lista);
    EXPECT_EQ(avisos.veces(), 1);
    EXPECT_EQ(registro.porId(u"a"_s).get(), a.get());
    EXPECT_EQ(registro.porId(u"bomba"_s).get(), bomba.get());

    // El mismo contenido escrito de otra forma también es el mismo objeto.
    registro.aplicar(textos(
        {R"({"formato":1.0,"variantes":[{"id":"off","valor":0.0,"capas":[{"t":"forma","d":"m0,0 10,10"}]}],"id":"a","nombre":"A"})",
         definicion("bomba", "Otra bomba")}));
    // Writing 1.0 and 0.0, or putting id after variantes, does not count as a change: no second
    // notice goes out.
    EXPECT_EQ(avisos.veces(), 1);
    EXPECT_EQ(registro.porId(u"a"_s).get(), a.get());
}

TEST(RegistroIconos, TextosIgualesALosIntegradosConservanLosIntegrados)
{
    RegistroIconos registro(iconosIntegrados());
    const auto alarma = iconosIntegrados()[0];
    // The built-in icon goes out as text and comes back in; equal content must yield the built-in
    // object itself, not an equal copy parsed from the text.
    registro.aplicar({textoNormalizado(*alarma)});
    EXPECT_EQ(registro.porId(u"alarma"_s).get(), alarma.get());
    EXPECT_EQ(registro.todos()[0].get(), alarma.get());
}

TEST(RegistroIconos, UnaDefinicionIlegibleSeOmiteYSeAnota)
{
    RegistroIconos registro(iconosIntegrados());
    Captura captura;
    // Four of the six texts are rejected: a malformed path, text that is not JSON, an object
    // without variantes and a formato of 2. The good ones on either side still get in, so one bad
    // entry does not stop the rest.
    registro.aplicar(textos({definicion("a", "A"), malformada, "{no es json", R"({"id":"x"})",
                             R"({"formato":2,"id":"y","variantes":[{"id":"v"}]})", definicion("b", "B")}));
    EXPECT_EQ(ids(registro.todos()).mid(63), (QStringList{u"a"_s, u"b"_s}));
    EXPECT_TRUE(Captura::contiene(u"[Iconos] Definición omitida (rota): trazado mal formado"_s))
        << Captura::lineas().join(u'\n').toStdString();
}

} // namespace RegistroIconosTest
