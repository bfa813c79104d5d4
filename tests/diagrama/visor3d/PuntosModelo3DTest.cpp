// Los puntos de valor de un modelo 3D sin página: qué direcciones los admiten, las etiquetas automáticas y su
// numeración al añadir, mover y quitar, la fuente que da nombre y lo que recibe el visor de cada punto.

#include "Diagrama/Visor3D/PuntosModelo3D.h"
#include "Diagrama/Visor3D/Visor3D.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// What decides is the ending of the path, in upper or lower case, and not the ending of the whole
// string. "planta.glb?token=a.3dm" ends in ".3dm" only inside its query, so it admits points;
// "planta.3dm?token=abc" does not. Only the last extension counts, as "planta.3dm.glb" shows, and
// an empty address is refused.
TEST(PuntosModelo3D, AdmitenPuntosLasDireccionesQueNoSonDeRhino)
{
    const struct
    {
        QString direccion;
        bool admite;
    } casos[] = {
        {u""_s, false},
        {u"https://cubo.test/modelos/planta.glb?token=a.3dm"_s, true},
        {u"https://cubo.test/modelos/planta.3dm?token=abc"_s, false},
        {u"https://cubo.test/modelos/PLANTA.3DM"_s, false},
        {u"https://cubo.test/modelos/Planta.3Dm#vista"_s, false},
        {u"https://cubo.test/modelos/planta.GLB?v=2"_s, true},
        {u"modelos/planta.3dm"_s, false},
        {u"modelos/planta.gltf"_s, true},
        {u"https://cubo.test/modelos/planta.3dm.glb"_s, true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(admitePuntos3D(c.direccion), c.admite) << c.direccion.toStdString();
}

// This pattern decides which labels a source may later overwrite, so a looser match would lose
// text typed by the user.
TEST(PuntosModelo3D, EtiquetaAutomaticaEsPuntoEspacioYCifras)
{
    // Any run of digits will do, leading zeros included: "Punto 007" is still automatic.
    for (const QString& t : {u"Punto 1"_s, u"Punto 12"_s, u"Punto 007"_s})
        EXPECT_TRUE(esEtiquetaAutomatica3D(t)) << t.toStdString();
    // One difference is enough to make it a hand-written label: a lower-case p, two spaces, a
    // space at either end, a sign, or anything after the digits.
    for (const QString& t : {u"Punto"_s, u"Punto "_s, u"punto 3"_s, u"Punto  3"_s, u" Punto 3"_s,
                             u"Punto 3 "_s, u"Punto 3a"_s, u"Punto -3"_s, u"Manómetro"_s})
        EXPECT_FALSE(esEtiquetaAutomatica3D(t)) << t.toStdString();
}

// Keeps the order of the list, so comparing against it checks the positions of the points as well
// as their names.
QStringList etiquetas(const EstadoPuntos3D& e)
{
    QStringList r;
    for (const PuntoModelo3D& p : e.puntos)
        r.append(p.etiqueta());
    return r;
}

TEST(PuntosModelo3D, TresPuntosQuitarElSegundoYElSiguienteEsElTercero)
{
    EstadoPuntos3D e;
    // Each call returns a new state that replaces the old one. Nothing is being moved here, so
    // every call adds a point at the end and selects it.
    for (int i = 0; i < 3; ++i)
        e = colocarPunto3D(e, {double(i), 0, 0}, {0, 0, 1});
    ASSERT_EQ(etiquetas(e), (QStringList{u"Punto 1"_s, u"Punto 2"_s, u"Punto 3"_s}));
    EXPECT_EQ(e.seleccionado, e.puntos[2].id());
    EXPECT_NE(e.puntos[0].id(), e.puntos[1].id());
    EXPECT_FALSE(e.puntos[0].fuente() || e.puntos[0].icono() || e.puntos[0].decimales());
    EXPECT_EQ(e.puntos[1].normal(), (Vector3{0, 0, 1}));
    // The id is copied out because the state it comes from is replaced in the next two steps.
    const QString segundo = e.puntos[1].id();
    // The point is put in move mode first, so that removing it has both a selection and a pending
    // move to clear. Otherwise the state would go on pointing at an id that is no longer in the
    // list.
    e = moverPunto3D(e, segundo);
    e = quitarPunto3D(e, segundo);
    EXPECT_EQ(etiquetas(e), (QStringList{u"Punto 1"_s, u"Punto 3"_s}));
    EXPECT_FALSE(e.seleccionado);
    EXPECT_FALSE(e.moviendo);
    // El nuevo cuenta los que hay: vuelve a ser el 3.
    e = colocarPunto3D(e, {5, 5, 5}, {1, 0, 0});
    // The number is the count of points plus one: two are left, so the new one is 3 and repeats an
    // existing label. Labels are therefore not unique, and code that needs one given point must
    // use its id.
    EXPECT_EQ(etiquetas(e), (QStringList{u"Punto 1"_s, u"Punto 3"_s, u"Punto 3"_s}));
}

TEST(PuntosModelo3D, MoverDosVecesCancelaYUnClicMoviendoLlevaElPuntoSinAnadir)
{
    EstadoPuntos3D e = colocarPunto3D({}, {1, 2, 3}, {0, 1, 0});
    e = colocarPunto3D(e, {4, 5, 6}, {0, 1, 0});
    const QString primero = e.puntos[0].id();
    // A hand-written label, so that the check after the move can tell a kept label from a newly
    // numbered one.
    e.puntos[0] = e.puntos[0].copyWith({.etiqueta = u"Manómetro"_s});
    e = moverPunto3D(e, primero);
    EXPECT_EQ(e.moviendo, primero);
    EXPECT_EQ(e.seleccionado, primero);
    // Asking to move the point that is already moving works as a toggle: the move is dropped but
    // the point stays selected.
    e = moverPunto3D(e, primero);
    EXPECT_FALSE(e.moviendo);
    EXPECT_EQ(e.seleccionado, primero);
    // The move was cancelled above, so it has to be asked for again; without it the next click
    // would add a third point.
    e = moverPunto3D(e, primero);
    e = colocarPunto3D(e, {7, 8, 9}, {-1, 0, 0});
    ASSERT_EQ(e.puntos.size(), 2);
    EXPECT_EQ(e.puntos[0].id(), primero);
    // Position and normal are both taken from the click, while id, label and place in the list
    // stay as they were.
    EXPECT_EQ(e.puntos[0].posicion(), (Vector3{7, 8, 9}));
    EXPECT_EQ(e.puntos[0].normal(), (Vector3{-1, 0, 0}));
    EXPECT_EQ(e.puntos[0].etiqueta(), u"Manómetro"_s);
    EXPECT_FALSE(e.moviendo);
    EXPECT_EQ(e.seleccionado, primero);
}

TEST(PuntosModelo3D, LaFuenteDaSuNombreSoloALasEtiquetasAutomaticas)
{
    const PuntoModelo3D automatico(u"a"_s, {0, 0, 0}, {0, 1, 0}, u"Punto 4"_s);
    const PuntoModelo3D escrito(u"b"_s, {0, 0, 0}, {0, 1, 0}, u"Entrada de agua"_s);
    const auto presion = ReferenciaParametro::deParametro(u"c-1"_s, 7, u"Presión de alta"_s);
    // A source with no name to give. It is still stored in the point, but the automatic label
    // stays, as there is nothing to replace it with.
    const auto sinNombre = ReferenciaParametro::deCalculado(u"k-1"_s);
    EXPECT_EQ(conFuente3D(automatico, presion).etiqueta(), u"Presión de alta"_s);
    EXPECT_EQ(conFuente3D(automatico, presion).fuente(), presion);
    EXPECT_EQ(conFuente3D(escrito, presion).etiqueta(), u"Entrada de agua"_s);
    EXPECT_EQ(conFuente3D(automatico, sinNombre).etiqueta(), u"Punto 4"_s);
    EXPECT_EQ(conFuente3D(automatico, sinNombre).fuente(), sinNombre);
}

TEST(PuntosModelo3D, ElVisorRecibeElTextoVivoOGuionConFuenteYNadaSinElla)
{
    const auto presion = ReferenciaParametro::deParametro(u"c-1"_s, 7, u"Presión"_s);
    // One point for each case: source with text, source without text, and text without source.
    const QList<PuntoModelo3D> puntos{
        PuntoModelo3D(u"a"_s, {1, 2, 3}, {0, 0, 1}, u"Con valor"_s).copyWith({.fuente = presion}),
        PuntoModelo3D(u"b"_s, {4, 5, 6}, {1, 0, 0}, u"Sin texto"_s).copyWith({.fuente = presion}),
        PuntoModelo3D(u"c"_s, {7, 8, 9}, {0, 1, 0}, u"Solo etiqueta"_s)};
    const auto elemento = Elemento3D().copyWith({.puntos = puntos});
    // Texts and icons come in maps keyed by point id. "c" has a text but no source, so its text is
    // ignored; "b" has a source but no text, so it shows a dash.
    const QList<PuntoVisor3D> v =
        puntosVisor3D(*elemento, {{u"a"_s, u"12,5 bar"_s}, {u"c"_s, u"no se usa"_s}},
                      {{u"c"_s, IconoPunto3D{u"k"_s, u"<svg/>"_s}}});
    ASSERT_EQ(v.size(), 3);
    EXPECT_EQ(v[0].id, u"a"_s);
    EXPECT_EQ(v[0].posicion, (Vector3{1, 2, 3}));
    EXPECT_EQ(v[0].normal, (Vector3{0, 0, 1}));
    EXPECT_EQ(v[0].etiqueta, u"Con valor"_s);
    EXPECT_EQ(v[0].texto, std::optional(u"12,5 bar"_s));
    EXPECT_FALSE(v[0].icono);
    EXPECT_EQ(v[1].texto, std::optional(u"—"_s));
    EXPECT_FALSE(v[2].texto);
    // Stops the test here if the icon is missing, as the next lines dereference it.
    ASSERT_TRUE(v[2].icono);
    EXPECT_EQ(v[2].icono->clave, u"k"_s);
    EXPECT_EQ(v[2].icono->svg, u"<svg/>"_s);
}

} // namespace
