// Las ilustraciones del menú de insertar: qué claves tienen dibujo, y que sus dos estados se puedan
// mezclar capa a capa (mismas capas, mismos tipos, lo que solo se ve activo presente a opacidad 0).

#include "Diagrama/Iconos/IlustracionesInsertar.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using namespace IlustracionesInsertar;

namespace IlustracionesInsertarTest {

// La forma de una lista de capas: tipo y, en los grupos, la de sus hijos.
QString estructura(const QList<PunteroCapa>& capas)
{
    // The result is a text signature that can be compared directly: a group holding one text,
    // followed by another text, gives "G[T]T".
    QString r;
    for (const PunteroCapa& c : capas) {
        switch (c->tipo()) {
        case CapaIcono::Tipo::forma: {
            const auto& f = static_cast<const FormaIcono&>(*c);
            r += u"F("_s;
            // Only the command letters are kept, not the coordinates: two contours may differ in
            // position and size but must have the same commands in the same order.
            for (const Forma::Orden& o : f.forma.ordenes())
                r += QChar::fromLatin1(o.letra);
            r += u')';
            break;
        }
        case CapaIcono::Tipo::texto:
            r += u'T';
            break;
        case CapaIcono::Tipo::grupo:
            // The brackets keep the nesting visible; without them, a text inside the group and one
            // after it would read the same.
            r += u"G["_s + estructura(static_cast<const GrupoIcono&>(*c).hijos) + u']';
            break;
        }
    }
    return r;
}

// Capas a opacidad 0 que se ven (opacidad 1) en el estado activo, por posición.
int ocultasEnReposo(const QList<PunteroCapa>& reposo, const QList<PunteroCapa>& activa)
{
    // Both lists must have the same structure: `activa` is indexed and cast according to what
    // `reposo` holds, with no check here.
    int n = 0;
    for (qsizetype i = 0; i < reposo.size(); ++i) {
        // Only an opacity of exactly 0 counts as hidden; a faint layer at rest does not.
        if (reposo[i]->opacidad == 0 && activa[i]->opacidad > 0)
            ++n;
        // A hidden group counts as one, and its own hidden children are added to it.
        if (reposo[i]->tipo() == CapaIcono::Tipo::grupo)
            n += ocultasEnReposo(static_cast<const GrupoIcono&>(*reposo[i]).hijos,
                                 static_cast<const GrupoIcono&>(*activa[i]).hijos);
    }
    return n;
}

// Declared ahead because the two functions call each other: a group compares its children as a
// list, and a list compares layer by layer.
bool iguales(const QList<PunteroCapa>& a, const QList<PunteroCapa>& b);

bool igualesCapa(const CapaIcono& a, const CapaIcono& b)
{
    // This goes first because the rest relies on it: equal types allow casting `b` like `a`, and
    // equal sizes allow indexing both animation lists together.
    if (a.tipo() != b.tipo() || a.opacidad != b.opacidad || a.anims.size() != b.anims.size())
        return false;
    // Animations are compared in order, so the same ones in another order make the layers
    // different.
    for (qsizetype i = 0; i < a.anims.size(); ++i) {
        const AnimIcono& x = a.anims[i];
        const AnimIcono& y = b.anims[i];
        if (x.tipo != y.tipo || x.periodo != y.periodo || x.cantidad != y.cantidad || x.pivote != y.pivote ||
            x.dx != y.dx || x.pausa != y.pausa)
            return false;
    }
    if (a.tipo() == CapaIcono::Tipo::forma) {
        const auto& f = static_cast<const FormaIcono&>(a);
        const auto& g = static_cast<const FormaIcono&>(b);
        return f.forma == g.forma && f.relleno == g.relleno && f.trazo == g.trazo && f.grosor == g.grosor &&
               f.guiones == g.guiones;
    }
    if (a.tipo() == CapaIcono::Tipo::grupo)
        return iguales(static_cast<const GrupoIcono&>(a).hijos, static_cast<const GrupoIcono&>(b).hijos);
    // Text layers get here, with type, opacity and animations already matched.
    return true;
}

// Sizes are checked before the loop because it indexes `b` with the positions of `a`.
bool iguales(const QList<PunteroCapa>& a, const QList<PunteroCapa>& b)
{
    if (a.size() != b.size())
        return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!igualesCapa(*a[i], *b[i]))
            return false;
    return true;
}

TEST(IlustracionesInsertar, ClavesSinDibujo)
{
    // Keys are case sensitive, and a null string gives no drawing either.
    for (const QString& clave : {u"no_existe"_s, u"Figura_estrella"_s, u"FIGURA_LINEA"_s, QString()})
        EXPECT_FALSE(ilustracionInsertar(clave).has_value()) << clave.toStdString();
    // Las dos figuras que ninguna herramienta pide también tienen dibujo.
    EXPECT_TRUE(ilustracionInsertar(u"figura_trianguloRecto"_s).has_value());
    EXPECT_TRUE(ilustracionInsertar(u"figura_pentagono"_s).has_value());
}

TEST(IlustracionesInsertar, CadaClaveDaDosEstadosMezclables)
{
    // With an empty table the loop below would check nothing and the test would still pass.
    ASSERT_FALSE(_dibujos().isEmpty());
    for (const QString& clave : _dibujos().keys()) {
        SCOPED_TRACE(clave.toStdString());
        const auto definicion = ilustracionInsertar(clave);
        ASSERT_TRUE(definicion.has_value());
        EXPECT_EQ(definicion->id(), u"insertar_"_s + clave);
        EXPECT_EQ(definicion->nombre(), clave);
        EXPECT_TRUE(definicion->puertos().isEmpty());
        EXPECT_FALSE(definicion->grupo().has_value());
        // An ASSERT, since the next lines index both variants.
        ASSERT_EQ(definicion->variantes().size(), 2);
        const VarianteIcono& reposo = definicion->variantes()[0];
        const VarianteIcono& activa = definicion->variantes()[1];
        EXPECT_EQ(reposo.id, u"reposo"_s);
        EXPECT_EQ(reposo.nombre, u"Reposo"_s);
        EXPECT_EQ(reposo.valor, 0.0);
        EXPECT_FALSE(reposo.activa);
        EXPECT_EQ(activa.id, u"activa"_s);
        EXPECT_EQ(activa.nombre, u"Activa"_s);
        EXPECT_EQ(activa.valor, 1.0);
        EXPECT_TRUE(activa.activa);
        // Compares addresses: the lookup by id must return the stored variant itself, not an equal
        // copy.
        EXPECT_EQ(definicion->variante(u"activa"_s), &activa);
        // Mismas capas, de los mismos tipos y con las mismas órdenes de contorno: el morfo las empareja.
        EXPECT_EQ(estructura(reposo.capas), estructura(activa.capas));
        // El reposo está quieto y el activo se mueve.
        EXPECT_FALSE(reposo.animada());
        EXPECT_TRUE(activa.animada());
    }
}

TEST(IlustracionesInsertar, LoQueSoloSeVeActivoEstaAOpacidadCero)
{
    for (const QString& clave : {u"figura_rectangulo"_s, u"figura_estrella"_s, u"figura_flecha"_s}) {
        const auto d = ilustracionInsertar(clave);
        ASSERT_TRUE(d.has_value());
        // Las cuatro asas de selección.
        EXPECT_EQ(ocultasEnReposo(d->variantes()[0].capas, d->variantes()[1].capas), 4)
            << clave.toStdString();
    }
    // The line is drawn without those handles, so nothing is hidden at rest.
    const auto linea = ilustracionInsertar(u"figura_linea"_s);
    EXPECT_EQ(ocultasEnReposo(linea->variantes()[0].capas, linea->variantes()[1].capas), 0);
}

TEST(IlustracionesInsertar, CadaLlamadaDaUnaDefinicionNueva)
{
    for (const QString& clave : _dibujos().keys()) {
        const auto a = ilustracionInsertar(clave);
        const auto b = ilustracionInsertar(clave);
        for (int v = 0; v < 2; ++v) {
            const auto& ca = a->variantes()[v].capas;
            const auto& cb = b->variantes()[v].capas;
            EXPECT_TRUE(iguales(ca, cb)) << clave.toStdString();
            ASSERT_FALSE(ca.isEmpty());
            // Equal content but distinct objects: the first layer of each call must have its own
            // address, so layers are not shared between definitions.
            EXPECT_NE(ca.first().get(), cb.first().get()) << clave.toStdString();
        }
    }
}

TEST(IlustracionesInsertar, VerticesDeLasFiguras)
{
    // The tolerance covers expected values rounded to two decimals.
    const auto cerca = [](QPointF p, QPointF q) {
        return std::abs(p.x() - q.x()) < 0.01 && std::abs(p.y() - q.y()) < 0.01;
    };
    // Ten points alternate between tip and notch around (50, 52). The first tip is straight up, 52
    // - 36 = 16; the next point, 36 degrees on, lies at radius 15.
    const QList<QPointF> estrella = _estrella();
    ASSERT_EQ(estrella.size(), 10);
    EXPECT_TRUE(cerca(estrella[0], {50, 16}));
    EXPECT_TRUE(
        cerca(estrella[1], {50 + 15 * std::cos(-54 * M_PI / 180), 52 + 15 * std::sin(-54 * M_PI / 180)}));
    const QList<QPointF> pentagono = _regular(5);
    // Radius 34 around (50, 52): the top is 52 - 34 = 18, and the second vertex, 72 degrees on,
    // has x = 50 + 34 · cos(18°) = 82.34.
    const QList<QPointF> esperado{{50, 18}, {82.34, 41.49}, {69.98, 79.51}, {30.02, 79.51}, {17.66, 41.49}};
    ASSERT_EQ(pentagono.size(), 5);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(cerca(pentagono[i], esperado[i])) << i;
    EXPECT_TRUE(cerca(_regular(6)[0], {50, 18}));
}

TEST(IlustracionesInsertar, ElMovimientoDeLaFiguraSegunSusBanderas)
{
    // Relies on the first layer of the active variant being the group that carries the movement.
    const auto animsDelGrupo = [](const QString& clave) {
        const auto d = ilustracionInsertar(clave);
        const auto& g = static_cast<const GrupoIcono&>(*d->variantes()[1].capas.first());
        QList<TipoAnimIcono> tipos;
        for (const AnimIcono& a : g.anims)
            tipos.append(a.tipo);
        return tipos;
    };
    EXPECT_EQ(animsDelGrupo(u"figura_rombo"_s), QList<TipoAnimIcono>{TipoAnimIcono::latir});
    EXPECT_EQ(animsDelGrupo(u"figura_estrella"_s), QList<TipoAnimIcono>{TipoAnimIcono::girarPausado});
    EXPECT_EQ(animsDelGrupo(u"figura_flecha"_s), QList<TipoAnimIcono>{TipoAnimIcono::mover});
    // With both movements requested, the group gets two animations: neither replaces the other.
    const QList<PunteroCapa> ambas = _figura(true, Forma::rect(0, 0, 10, 10), true, true);
    EXPECT_EQ(ambas.first()->anims.size(), 2);
    const auto& sombra = static_cast<const FormaIcono&>(*_sombra(80));
    EXPECT_EQ(sombra.forma, Forma::elipse(50, 80, 26, 4.16));
    EXPECT_DOUBLE_EQ(sombra.opacidad, 0.1);
}

} // namespace IlustracionesInsertarTest
