// Reglas puras del orden de las tarjetas: la ordenación con fijadas y sitios guardados, el reparto de
// huecos tras un arrastre, la limpieza de contextos, la subida al principio, la lectura y escritura de
// `orden_tarjetas` y el tamaño guardado; y el orden natural de los títulos.

#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/OrdenTarjetas.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/RegistrosGestor.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace OrdenTarjetasTestInterno {

// Blanks separate the keys and empty pieces are skipped, so "" gives an empty list rather than a
// list holding one empty key. The tables below rely on this for "nothing pinned" and "nothing
// saved"; a key with a blank inside it cannot be written this way.
QStringList lista(const char* texto)
{
    return QString::fromUtf8(texto).split(u' ', Qt::SkipEmptyParts);
}

struct CasoOrden
{
    const char* nombre;
    const char* claves;
    // "clave=minutos" separados por blancos: hora de fijado (minutos tras las 10:00).
    const char* fijadas;
    // The saved order may name keys that are not in claves, such as x in "x a"; the expected lists
    // show that they add nothing to the result.
    const char* guardado;
    const char* esperado;
};

class Ordenar : public ::testing::TestWithParam<CasoOrden>
{
};

TEST_P(Ordenar, DaElOrdenMostrado)
{
    const auto& c = GetParam();
    QHash<QString, QDateTime> fijadas;
    const QDateTime base(QDate(2025, 1, 15), QTime(10, 0), Qt::UTC);
    for (const QString& par : lista(c.fijadas)) {
        // Each pair needs its '=', because partes[1] is read directly. "b=5" pins b at 10:05,
        // later than "c=1" at 10:01.
        const auto partes = par.split(u'=');
        fijadas.insert(partes[0], base.addSecs(partes[1].toInt() * 60));
    }
    // The lookup holds fijadas by reference, so it can only be used while that map is alive, as it
    // is for the call below. A key that is not pinned answers nullopt, not an invalid date.
    const auto fecha = [&](const QString& clave) -> std::optional<QDateTime> {
        const auto it = fijadas.constFind(clave);
        // The explicit optional gives both branches a common type; nullopt and a bare QDateTime
        // have none.
        return it == fijadas.constEnd() ? std::nullopt : std::optional<QDateTime>(*it);
    };
    EXPECT_EQ(OrdenTarjetas::ordenarClaves(lista(c.claves), fecha, lista(c.guardado)), lista(c.esperado));
}

// Together the cases fix the precedence: pinned keys first, and among them those with a saved
// place before those without, then the latest pinned; after them the unpinned keys by saved place,
// and the rest in input order. With a=1 c=9 and saved "x a", a goes before c although c was pinned
// later, and b closes: "a c b". For a key saved twice the last place counts: in "a b a", a stands
// at 2 and b at 1, so b leads.
INSTANTIATE_TEST_SUITE_P(
    Casos, Ordenar,
    ::testing::Values(CasoOrden{"SinNadaElDeEntrada", "a b c", "", "", "a b c"},
                      CasoOrden{"FijadasDelanteLaMasNuevaPrimero", "a b c d", "c=1 b=5", "", "b c a d"},
                      CasoOrden{"GuardadoYSinSitio", "a b c", "", "c a", "c a b"},
                      CasoOrden{"FijarSinSitioVaDelante", "a b c", "b=1", "c a", "b c a"},
                      CasoOrden{"FijarConSitioManda", "a b c", "a=1", "a c", "a c b"},
                      CasoOrden{"FijadasIgualHoraOrdenDeEntrada", "a b c", "c=1 b=1", "", "b c a"},
                      CasoOrden{"FijadaConSitioAntesQueSinSitio", "a b c", "a=1 c=9", "x a", "a c b"},
                      CasoOrden{"ClaveRepetidaEnGuardadoTomaLaUltima", "a b", "", "a b a", "b a"}),
    [](const auto& info) { return std::string(info.param.nombre); });

// completa is the whole saved order, hidden cards included; mostradas holds just the visible
// cards, in the order left by the drag.
struct CasoHuecos
{
    const char* nombre;
    const char* completa;
    const char* mostradas;
    const char* esperado;
};

class Huecos : public ::testing::TestWithParam<CasoHuecos>
{
};

TEST_P(Huecos, LasOcultasConservanSuSitio)
{
    const auto& c = GetParam();
    EXPECT_EQ(OrdenTarjetas::reordenarConHuecos(lista(c.completa), lista(c.mostradas)), lista(c.esperado));
}

// In the first case the visible cards own slots 0, 1 and 3 of "g1 e1 e2 e3". They are refilled
// with e3, g1, e1 while e2 stays in slot 2, which gives "e3 g1 e2 e1". When d is visible but not
// in the list, two cards share one slot, so the hidden b and c move along by one and keep their
// relative order.
INSTANTIATE_TEST_SUITE_P(
    Casos, Huecos,
    ::testing::Values(CasoHuecos{"OcultaEnMedio", "g1 e1 e2 e3", "e3 g1 e1", "e3 g1 e2 e1"},
                      CasoHuecos{"TodasALaVista", "a b c", "c a b", "c a b"},
                      CasoHuecos{"MostradaQueNoEstaEnLaLista", "a b c", "d a", "d a b c"},
                      CasoHuecos{"OcultasAlPrincipioYAlFinal", "x a b y", "b a", "x b a y"}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(OrdenTarjetas, LeerAceptaCualquierValor)
{
    EXPECT_TRUE(OrdenTarjetas::leerOrdenTarjetas(Json("texto")).empty());
    EXPECT_TRUE(OrdenTarjetas::leerOrdenTarjetas(Json(3)).empty());
    EXPECT_TRUE(OrdenTarjetas::leerOrdenTarjetas(Json::array({"a"})).empty());
    EXPECT_TRUE(OrdenTarjetas::leerOrdenTarjetas(Json(nullptr)).empty());
    // Entries are judged one by one: a number inside a list is turned into text (7 becomes "7"), a
    // context whose value is not a list is dropped, and an empty list is kept as a context.
    const auto ordenes = OrdenTarjetas::leerOrdenTarjetas(
        Json::parse(R"({"raiz": ["grupo:1", 7], "grupo:1": "no", "grupo:2": []})"));
    // The size is asserted, not just expected, so that a shorter result stops the test before the
    // indexing below.
    ASSERT_EQ(ordenes.size(), 2u);
    EXPECT_EQ(ordenes[0].first, u"raiz"_s);
    EXPECT_EQ(ordenes[0].second, (QStringList{u"grupo:1"_s, u"7"_s}));
    EXPECT_EQ(ordenes[1].first, u"grupo:2"_s);
}

TEST(OrdenTarjetas, EscribirSinContextosEsNulo)
{
    // No contexts are written as null, not as an empty object.
    EXPECT_TRUE(OrdenTarjetas::escribirOrdenTarjetas({}).is_null());
    OrdenesTarjetas o;
    OrdenTarjetas::poner(o, u"raiz"_s, {u"enlace:1"_s});
    EXPECT_EQ(OrdenTarjetas::escribirOrdenTarjetas(o).dump(), R"({"raiz":["enlace:1"]})");
}

// Only group 3 is passed as existing, so grupo:4 goes, and so does grupo:x, whose suffix is not a
// number. raiz stays without being listed, and the survivors keep their insertion order, which is
// why grupo:3 comes before raiz.
TEST(OrdenTarjetas, LimpiarQuitaLosGruposQueYaNoEstan)
{
    OrdenesTarjetas o;
    OrdenTarjetas::poner(o, u"grupo:3"_s, {u"enlace:1"_s});
    OrdenTarjetas::poner(o, u"raiz"_s, {u"grupo:3"_s});
    OrdenTarjetas::poner(o, u"grupo:4"_s, {});
    OrdenTarjetas::poner(o, u"grupo:x"_s, {});
    const auto limpio = OrdenTarjetas::limpiarContextos(o, {3});
    ASSERT_EQ(limpio.size(), 2u);
    EXPECT_EQ(limpio[0].first, u"grupo:3"_s);
    EXPECT_EQ(limpio[1].first, u"raiz"_s);
}

TEST(OrdenTarjetas, SubirAlPrincipioEnCadaContexto)
{
    OrdenesTarjetas o;
    OrdenTarjetas::poner(o, u"raiz"_s, {u"a"_s, u"b"_s});
    OrdenTarjetas::poner(o, u"grupo:1"_s, {u"c"_s});
    // The return value tells whether the key was moved: true for b, which goes ahead of a in raiz,
    // and false for z, which is in neither context.
    EXPECT_TRUE(OrdenTarjetas::subirAlPrincipio(o, u"b"_s));
    EXPECT_EQ(o[0].second, (QStringList{u"b"_s, u"a"_s}));
    EXPECT_FALSE(OrdenTarjetas::subirAlPrincipio(o, u"z"_s));
}

TEST(TamanoTarjeta, ClaveGuardada)
{
    EXPECT_EQ(TamanoTarjeta::desdeClave(Json("pequeno")), TamanoTarjeta::pequeno);
    EXPECT_EQ(TamanoTarjeta::desdeClave(Json("mediano")), TamanoTarjeta::mediano);
    // Anything but the two exact lower-case keys falls back to grande, including null, a number
    // and "Pequeno" with a capital.
    for (const Json& otro : {Json("grande"), Json(nullptr), Json("Pequeno"), Json(1)})
        EXPECT_EQ(TamanoTarjeta::desdeClave(otro), TamanoTarjeta::grande) << otro.dump();
    // grande has no key of its own: it is stored as an absent value, which matches desdeClave
    // reading null as grande.
    EXPECT_FALSE(TamanoTarjeta(TamanoTarjeta::grande).clave().has_value());
    EXPECT_EQ(TamanoTarjeta(TamanoTarjeta::pequeno).clave(), u"pequeno"_s);
    EXPECT_DOUBLE_EQ(TamanoTarjeta(TamanoTarjeta::mediano).escala(), 0.75);
}

struct CasoNatural
{
    const char* a;
    const char* b;
    int signo;
};

class Natural : public ::testing::TestWithParam<CasoNatural>
{
};

TEST_P(Natural, Compara)
{
    const auto& c = GetParam();
    const int r = RegistrosGestor::compararNatural(QString::fromUtf8(c.a), QString::fromUtf8(c.b));
    // Only the sign of the comparison is promised, so r is reduced to -1, 0 or 1 before it is
    // compared with signo.
    EXPECT_EQ((r > 0) - (r < 0), c.signo) << c.a << " / " << c.b;
}

// Runs of digits compare by value, so 2 goes before 10 and 007 equals 7; case, accents and outer
// blanks do not count. The long runs do not fit in 64 bits: if they were clamped to a maximum,
// n200000000000000000000 and n100000000000000000000 would come out equal instead of 1.
INSTANTIATE_TEST_SUITE_P(
    Casos, Natural,
    ::testing::Values(CasoNatural{"Sala 2", "Sala 10", -1}, CasoNatural{"sala", "SALA", 0},
                      CasoNatural{"Cámara", "camara", 0}, CasoNatural{" b ", "a", 1},
                      CasoNatural{"a", "a1", -1}, CasoNatural{"x007", "x7", 0},
                      CasoNatural{"n99999999999999999999", "n2", 1},
                      CasoNatural{"n9", "n100000000000000000000", -1},
                      CasoNatural{"n000100000000000000000000", "n100000000000000000000", 0},
                      CasoNatural{"n200000000000000000000", "n100000000000000000000", 1},
                      CasoNatural{"", "", 0}),
    NombreCaso());

TEST(Natural, EnlacesPorTituloInstalacionEId)
{
    const auto enlace = [](int id, const char* titulo, const char* instalacion) {
        return Json{{"id", id}, {"titulo", titulo}, {"instalaciones", {{"nombre", instalacion}}}};
    };
    // The titles tie once case is ignored, so the installation decides, with 2 before 10. The ids
    // are set the other way round (2 against 1) to show that they are not consulted before it.
    EXPECT_LT(
        RegistrosGestor::compararEnlacesAlfabetico(enlace(2, "Sala", "Área 2"), enlace(1, "sala", "area 10")),
        0);
    // Title and installation both tie here, so the lower id goes first.
    EXPECT_LT(RegistrosGestor::compararEnlacesAlfabetico(enlace(1, "Sala", "X"), enlace(2, "SALA", "x")), 0);
}

// Group 11 points to a link that is not in the list and group 12 has no items, so both end up
// empty: a normal user gets just group 10, an administrator all three.
TEST(Grupos, ProcesarQuitaLosVaciosSalvoAlAdministrador)
{
    const QList<Json> enlaces{Json{{"id", 1}, {"titulo", "B"}}, Json{{"id", 2}, {"titulo", "A"}}};
    const QList<Json> grupos{
        Json::parse(
            R"({"id": 10, "instalaciones_enlaces_grupo_items": [{"enlace_id": 1}, {"enlace_id": 2}]})"),
        Json::parse(R"({"id": 11, "instalaciones_enlaces_grupo_items": [{"enlace_id": 99}]})"),
        Json::parse(R"({"id": 12})")};
    const auto usuario = RegistrosGestor::procesarGrupos(grupos, enlaces, false);
    ASSERT_EQ(usuario.grupos.size(), 1);
    // The links of a group come sorted by title, not in item order: link 2 has title "A" and goes
    // before link 1, "B".
    EXPECT_EQ(usuario.grupos[0]["enlaces"][0]["id"], 2);
    // The set also gathers 99, an id whose link is missing and whose group was dropped.
    EXPECT_EQ(usuario.idsEnGrupos, (QSet<qint64>{1, 2, 99}));
    EXPECT_EQ(RegistrosGestor::procesarGrupos(grupos, enlaces, true).grupos.size(), 3);
    // Una fila que no es un objeto no es un grupo: se salta sin lanzar.
    const QList<Json> raras{Json::array({1, 2}), Json(7), Json("grupo"), grupos[0]};
    // Run as administrator, where empty groups are kept, so the three odd rows can only be missing
    // because they are not objects.
    const auto admin = RegistrosGestor::procesarGrupos(raras, enlaces, true);
    ASSERT_EQ(admin.grupos.size(), 1);
    EXPECT_EQ(admin.grupos[0]["id"], 10);
}

// Con tramos de cifras de más de 64 bits el orden sigue siendo un orden: ordenar da lo mismo empiece
// como empiece la lista.
TEST(Natural, EsUnOrdenConCifrasDeCualquierLargo)
{
    // The list includes both sides of the 64-bit limit, 18446744073709551615 and the next integer,
    // and starts unsorted.
    QStringList nombres{u"n9"_s,
                        u"n10"_s,
                        u"n100000000000000000000"_s,
                        u"n99999999999999999999"_s,
                        u"n18446744073709551616"_s,
                        u"n18446744073709551615"_s,
                        u"n0"_s,
                        u"n"_s};
    const auto menor = [](const QString& a, const QString& b) {
        return RegistrosGestor::compararNatural(a, b) < 0;
    };
    // std::sort requires a strict weak ordering; with a comparison that contradicts itself its
    // behaviour is undefined. The loops below therefore check transitivity over all 512 triples of
    // the eight names.
    std::sort(nombres.begin(), nombres.end(), menor);
    EXPECT_EQ(nombres, (QStringList{u"n"_s, u"n0"_s, u"n9"_s, u"n10"_s, u"n18446744073709551615"_s,
                                    u"n18446744073709551616"_s, u"n99999999999999999999"_s,
                                    u"n100000000000000000000"_s}));
    for (const QString& a : nombres)
        for (const QString& b : nombres)
            for (const QString& c : nombres)
                if (menor(a, b) && menor(b, c))
                    EXPECT_TRUE(menor(a, c))
                        << a.toStdString() << " " << b.toStdString() << " " << c.toStdString();
}

} // namespace OrdenTarjetasTestInterno

// El selector de tamaño de la barra: el pulgar parte del tamaño que mostraba la barra anterior y se
// desliza en 320 ms rebasando; los iconos cambian de color en 220 ms; un toque pide el tamaño.
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/SelectorTamano.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include "RelojFalso.h"
#include "UtilWidgets.h"

#include <QSignalSpy>
#include <QToolTip>

namespace SelectorTamanoTestInterno {

TEST(SelectorTamano, ElPulgarSeDeslizaDesdeElTamanoAnterior)
{
    RelojFalso reloj;
    // inicio is the thumb position expected right after construction, before the clock moves.
    struct Caso
    {
        TamanoTarjeta elegido;
        std::optional<TamanoTarjeta> desde;
        bool reducir;
        double inicio;
    };
    // Positions are multiples of 36: pequeno at 0, mediano at 36, grande at 72. Without a previous
    // size, or with reduced motion, the thumb starts at its destination, so the last case expects
    // 72 and not 0.
    const Caso casos[] = {
        {TamanoTarjeta::grande, TamanoTarjeta::pequeno, false, 0},
        {TamanoTarjeta::pequeno, TamanoTarjeta::grande, false, 72},
        {TamanoTarjeta::mediano, std::nullopt, false, 36},
        {TamanoTarjeta::grande, TamanoTarjeta::pequeno, true, 72},
    };
    for (const Caso& c : casos) {
        // Reduced motion has to be set before the selector is built, since the starting position
        // checked next already depends on it.
        Movimiento::instancia().forzar(c.reducir);
        SelectorTamano s(c.elegido, c.desde);
        const double destino = int(c.elegido) * SelectorTamano::anchoBoton;
        EXPECT_DOUBLE_EQ(s.posicionPulgar(), c.inicio) << int(c.elegido);
        // The cases that animate are those with a previous size and full motion, which is what
        // allows *c.desde to be read below.
        const bool anima = c.inicio != destino;
        if (anima) {
            EXPECT_EQ(s.rojoDe(c.elegido), 0.0);
            EXPECT_EQ(s.rojoDe(*c.desde), 1.0);
        }
        // At 240 ms the 220 ms colour change has finished but the 320 ms slide has not, so both
        // can be told apart.
        reloj.avanzar(std::chrono::milliseconds(240));
        EXPECT_DOUBLE_EQ(s.rojoDe(c.elegido), 1.0) << int(c.elegido);
        if (anima) {
            // El ease-out que rebasa pasa del destino antes de asentarse.
            const double recorrido = (s.posicionPulgar() - c.inicio) / (destino - c.inicio);
            // Dividing by the signed distance makes the check work in both directions: going from
            // 72 to 0, a thumb at -3 gives -75 / -72, about 1.04.
            EXPECT_GT(recorrido, 1.0) << int(c.elegido);
        }
        // This adds up to 360 ms, past the end of the slide, so the position must be exact.
        reloj.avanzar(std::chrono::milliseconds(120));
        EXPECT_DOUBLE_EQ(s.posicionPulgar(), destino) << int(c.elegido);
    }
    // The instance is shared, so the forced value is withdrawn here to keep it from reaching later
    // code.
    Movimiento::instancia().forzar(std::nullopt);

    SelectorTamano s(TamanoTarjeta::grande, std::nullopt);
    UtilWidgets::mostrar(&s);
    QSignalSpy pedido(&s, &SelectorTamano::pedido);
    UtilWidgets::clic(&s, s.centroDe(TamanoTarjeta::mediano).toPoint());
    ASSERT_EQ(pedido.count(), 1);
    EXPECT_EQ(pedido[0][0].value<TamanoTarjeta>(), TamanoTarjeta::mediano);
    EXPECT_EQ(s.sizeHint(), QSize(3 * 36 + 6 + 12, 34));
}

TEST(SelectorTamano, LaAyudaSaleTras400msConElPunteroEncima)
{
    RelojFalso reloj;
    SelectorTamano s(TamanoTarjeta::grande, std::nullopt);
    UtilWidgets::mostrar(&s);
    QPointF antes(-5, -5);
    // Each event carries the previous pointer position, so antes is updated once the event has
    // been built. It starts at (-5, -5), outside the widget. sendEvent delivers at once, so the
    // effects can be checked on return.
    const auto hover = [&](QEvent::Type tipo, QPointF punto) {
        QHoverEvent e(tipo, punto, s.mapToGlobal(punto), antes);
        antes = punto;
        QCoreApplication::sendEvent(&s, &e);
    };
    hover(QEvent::HoverEnter, s.centroDe(TamanoTarjeta::mediano));
    // The two advances stop 10 ms before and 10 ms after the wait, which pins the delay without
    // depending on the exact instant.
    reloj.avanzar(std::chrono::milliseconds(SelectorTamano::esperaAyudaMs - 10));
    EXPECT_EQ(s.ayudaMostrada(), std::nullopt);
    reloj.avanzar(std::chrono::milliseconds(20));
    EXPECT_EQ(s.ayudaMostrada(), TamanoTarjeta::mediano);
    EXPECT_EQ(QToolTip::text(), u"Tarjetas: mediano"_s);
    // Moverse dentro del mismo botón no la quita; pasar a otro la quita y vuelve a esperar.
    hover(QEvent::HoverMove, s.centroDe(TamanoTarjeta::mediano) + QPointF(3, 2));
    EXPECT_EQ(s.ayudaMostrada(), TamanoTarjeta::mediano);
    hover(QEvent::HoverMove, s.centroDe(TamanoTarjeta::pequeno));
    EXPECT_EQ(s.ayudaMostrada(), std::nullopt);
    // Only 200 ms pass over the new button before the pointer leaves. The following 600 ms exceed
    // the full wait, so a timer left running would show the help.
    reloj.avanzar(std::chrono::milliseconds(200));
    hover(QEvent::HoverLeave, QPointF(-5, -5));
    reloj.avanzar(std::chrono::milliseconds(600));
    EXPECT_EQ(s.ayudaMostrada(), std::nullopt);
    EXPECT_EQ(SelectorTamano::textoAyuda(TamanoTarjeta::pequeno), u"Tarjetas: pequeño"_s);
}

} // namespace SelectorTamanoTestInterno
