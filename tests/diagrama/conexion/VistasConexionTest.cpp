// Las vistas del elemento de conexión: el resumen (la primera regla que vale) en una tabla, los datos de la
// vista para cada combinación que da la valoración, los pintores de los tramos y del radar sobre imágenes,
// las cuatro vistas de caminos buenos, lentos, a medias, caídos y comprobándose con el pulso en 0, 0,5 y 1
// frente a imágenes de referencia (VELMORA_ACTUALIZAR_REFERENCIAS=1 las reescribe), y lo guardado frente a
// pintar de nuevo.

#include "Diagrama/Conexion/VistasConexion.h"
#include "Diagrama/Conexion/DatosVistaConexion.h"
#include "Diagrama/Conexion/PintoresConexion.h"
#include "Diagrama/Conexion/ResumenConexion.h"
#include "Diagrama/Conexion/TextosConexion.h"
#include "Diagrama/Documento/ElementoConexion.h"

#include "NombreCaso.h"
#include "RelojFalso.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QSvgGenerator>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using std::chrono::microseconds;

namespace VistasConexionTestInterno {

// The "now" passed to each view in these tests. resultado() dates its check 30 s before it, which
// is what makes the line in comprobado true.
const QDateTime ahora(QDate(2026, 1, 10), QTime(12, 0), Qt::UTC);

// Builds the element under test. Without a uuid it watches the whole installation and nombre is
// left unused; the text size is a parameter because the image tests need smaller letters to fit
// their cells.
std::shared_ptr<const ElementoConexion> elemento(AspectoConexion aspecto = AspectoConexion::cadena,
                                                 std::optional<QString> uuid = {}, const QString& nombre = {},
                                                 double tamano = 22)
{
    ElementoConexion base;
    ElementoConexion::Cambios c;
    c.aspecto = aspecto;
    // The size is changed on a copy of the base style, so colour and the rest stay as the element
    // has them by default. The colour test relies on this when it compares against a fresh
    // elemento().
    c.estiloTexto = base.estiloTexto().copyWith({.tamano = tamano});
    if (uuid) {
        c.controlUuid = uuid;
        c.equipo = nombre;
    }
    return base.copyWith(c);
}

// The device state comes from two separate inputs: conectado, and an optional reading test. A
// device can be connected and still count as down when that test failed.
EquipoConexion equipo(const QString& uuid, bool conectado, std::optional<QDateTime> desde = {},
                      std::optional<PruebaEquipo> prueba = {})
{
    EquipoConexion e;
    e.uuid = uuid;
    e.nombre = u"Equipo "_s + uuid;
    e.conectado = conectado;
    e.desconectadoDesde = desde;
    e.prueba = prueba;
    return e;
}

ResultadoConexion resultado(QList<EquipoConexion> equipos, EstadoTramo cloud = EstadoTramo::ok)
{
    ResultadoConexion r;
    r.cloud = cloud;
    // A failed cloud has no response time, so the field stays empty rather than zero. The other
    // states get 190 ms, the "190 ms" label expected in the link table.
    if (cloud != EstadoTramo::fallo)
        r.tiempoCloud = 190ms;
    r.equipos = std::move(equipos);
    r.comprobadoEn = ahora.addSecs(-30);
    return r;
}

// The reason is optional because a failure may arrive without one, and the summary then needs a
// generic headline.
ResultadoConexion caido(std::optional<MotivoErrorDravium> motivo)
{
    ResultadoConexion r = resultado({}, EstadoTramo::fallo);
    r.motivo = motivo;
    return r;
}

// The detail is the same fixed word for all factors, which lets the help text test spell out its
// full expected string.
FactorCalidad factor(const QString& titulo, std::optional<CalidadConexion> calidad,
                     LadoConexion lado = LadoConexion::tuRed)
{
    return {titulo, u"detalle"_s, calidad, lado};
}

ValoracionConexion valoracion(QList<FactorCalidad> factores)
{
    ValoracionConexion v;
    v.factores = std::move(factores);
    for (const FactorCalidad& f : v.factores)
        if (f.calidad && (!v.calidad || *f.calidad > *v.calidad))
            v.calidad = f.calidad;
    return v;
}

// Matches the 30 s that resultado() subtracts from ahora; changing one without the other breaks
// nearly the whole summary table.
const QString comprobado = u"Comprobado hace 30 s"_s;

// ── El resumen ───────────────────────────────────────────────────────────────────────────────────────────

struct CasoResumen
{
    const char* nombre;
    // A function and not a ready value, because Entradas holds raw pointers. It runs inside the
    // test body, so the pointers refer to what has just been stored in datos.
    std::function<ResumenConexion::Entradas()> entradas;
    // The expected rows are filled by position: level, lines, icon and headline, in that order.
    ResumenConexion esperado;
};

// Guarda lo que las entradas señalan.
struct Datos
{
    std::optional<ResultadoConexion> r;
    std::optional<ValoracionConexion> v;
};

// Stores the values in d first and takes their addresses afterwards. The returned Entradas is
// valid while d lives and until the next call with the same d. Without a valuation an empty one is
// stored, so e.valoracion is never null here.
ResumenConexion::Entradas con(Datos& d, ResultadoConexion r, std::optional<ValoracionConexion> v = {})
{
    d.r = std::move(r);
    d.v = v ? std::move(v) : std::optional(valoracion({}));
    ResumenConexion::Entradas e;
    e.resultado = &*d.r;
    e.valoracion = &*d.v;
    e.ahora = ahora;
    return e;
}

class Resumen : public ::testing::TestWithParam<CasoResumen>
{
};

// Rules compete in order, and many rows satisfy more than one of them. The four fields are checked
// apart so that a failure tells whether the rule or only one of its texts changed.
TEST_P(Resumen, LaPrimeraReglaQueValeDecide)
{
    const ResumenConexion r = ResumenConexion::de(GetParam().entradas());
    const ResumenConexion& e = GetParam().esperado;
    EXPECT_EQ(r.titular, e.titular);
    EXPECT_EQ(r.lineas, e.lineas);
    EXPECT_EQ(r.calidad, e.calidad);
    EXPECT_EQ(r.icono, e.icono);
}

// Shared by all the rows: each call to con() overwrites it, which works because a test asks for
// its inputs once and has finished with them before the next test starts.
Datos datos;
using C = CalidadConexion;
namespace I = IconosConexion;

INSTANTIATE_TEST_SUITE_P(
    Reglas, Resumen,
    ::testing::Values(
        CasoResumen{"sinCloud",
                    [] {
                        // A perfectly good result is supplied on purpose: the missing link to the
                        // cloud must win over it, and not even the "Comprobado" line may appear.
                        ResumenConexion::Entradas e = con(datos, resultado({equipo(u"a"_s, true)}));
                        e.sinCloud = true;
                        return e;
                    },
                    {std::nullopt, {}, I::sinEnlace, u"Instalación sin vincular al cloud"_s}},
        CasoResumen{"esperando",
                    [] { return ResumenConexion::Entradas{}; },
                    {std::nullopt, {}, I::sincronizando, u"Comprobando…"_s}},
        CasoResumen{"primerFallo",
                    [] {
                        // No result yet plus a failure. Without the flag the same empty inputs
                        // read "Comprobando…", so the flag alone separates waiting from having
                        // failed.
                        ResumenConexion::Entradas e;
                        e.fallo = true;
                        return e;
                    },
                    {std::nullopt, {}, I::sinCloud, u"No se pudo comprobar"_s}},
        CasoResumen{"cloudSinConexion",
                    [] { return con(datos, caido(MotivoErrorDravium::sinConexion)); },
                    {C::sinConexion,
                     {u"Falla el tramo entre esta app y el cloud: revisa tu internet"_s, comprobado},
                     I::sinCloud,
                     MotivoErrorDravium(MotivoErrorDravium::sinConexion).titulo()}},
        CasoResumen{"cloudErrorServidor",
                    [] { return con(datos, caido(MotivoErrorDravium::errorServidor)); },
                    {C::sinConexion,
                     {comprobado},
                     I::sinCloud,
                     MotivoErrorDravium(MotivoErrorDravium::errorServidor).titulo()}},
        CasoResumen{"cloudNoAutorizado",
                    [] { return con(datos, caido(MotivoErrorDravium::noAutorizado)); },
                    {C::sinConexion,
                     {u"Avisa a un administrador"_s, comprobado},
                     I::sinCloud,
                     MotivoErrorDravium(MotivoErrorDravium::noAutorizado).titulo()}},
        CasoResumen{"cloudSinMotivo",
                    [] { return con(datos, caido(std::nullopt)); },
                    {C::sinConexion, {comprobado}, I::sinCloud, u"Sin conexión con el cloud"_s}},
        CasoResumen{"equipoNoEncontrado",
                    [] {
                        // The device list is empty here too, so this rule has to be tried before
                        // the one for an installation without devices.
                        ResultadoConexion r = resultado({});
                        r.equipoNoEncontrado = true;
                        return con(datos, r);
                    },
                    {std::nullopt,
                     {u"Elige otro equipo en el editor"_s, comprobado},
                     I::duda,
                     u"El equipo ya no está en el cloud"_s}},
        CasoResumen{
            "sinEquipos",
            [] { return con(datos, resultado({})); },
            {std::nullopt, {comprobado}, I::sinEquipos, u"La instalación no tiene equipos activos"_s}},
        CasoResumen{"instalacionCaida",
                    [] {
                        // Both devices are down, which would also fit "Ningún equipo conectado".
                        // The date of the installation's own fall has to take precedence, and 7200
                        // s become "Desde hace 2 h".
                        ResultadoConexion r = resultado({equipo(u"a"_s, false), equipo(u"b"_s, false)});
                        r.instalacionCaidaDesde = ahora.addSecs(-7200);
                        return con(datos, r);
                    },
                    {C::sinConexion,
                     {u"Desde hace 2 h"_s, u"Revisa la pasarela y su internet"_s, comprobado},
                     I::pasarela,
                     u"La instalación no comunica con el cloud"_s}},
        CasoResumen{
            "equipoNoResponde",
            [] {
                // Connected, but with a failed reading. The headline must differ from that of a
                // disconnected device, since the cloud does see this one.
                return con(datos, resultado({equipo(u"a"_s, true, {}, PruebaEquipo{false, 0us, {}})}));
            },
            {C::sinConexion,
             {u"El cloud lo ve, pero no contesta a la lectura"_s, comprobado},
             I::sinEnlace,
             u"El equipo no responde"_s}},
        CasoResumen{"equipoDesconectado",
                    [] { return con(datos, resultado({equipo(u"a"_s, false, ahora.addSecs(-2100))})); },
                    {C::sinConexion,
                     {u"Desde hace 35 min"_s, comprobado},
                     I::sinEnlace,
                     u"Sin conexión con el equipo"_s}},
        CasoResumen{"ningunEquipo",
                    [] {
                        // Same devices as in the fallen installation but without its date, so the
                        // rule falls through to the plain count.
                        return con(datos, resultado({equipo(u"a"_s, false), equipo(u"b"_s, false)}));
                    },
                    {C::sinConexion, {comprobado}, I::sinEnlace, u"Ningún equipo conectado"_s}},
        CasoResumen{
            "parcial",
            [] {
                // One of three is down, giving mala rather than sinConexion. The line takes its
                // time from the fallen device: 600 s are "Desde hace 10 min".
                return con(datos, resultado({equipo(u"a"_s, true), equipo(u"b"_s, false, ahora.addSecs(-600)),
                                             equipo(u"c"_s, true)}));
            },
            {C::mala, {u"Desde hace 10 min"_s, comprobado}, I::sinEnlace, u"1 de 3 equipos sin conexión"_s}},
        CasoResumen{"buenaInstalacion",
                    [] {
                        // Four factors go in and two come out: the line joins the first two good
                        // ones, and neither the third nor the unmeasured one is shown.
                        return con(datos, resultado({equipo(u"a"_s, true), equipo(u"b"_s, true)}),
                                   valoracion({factor(u"Respuesta del cloud: 185 ms"_s, C::buena),
                                               factor(u"Sin peticiones perdidas"_s, C::buena),
                                               factor(u"Sin cortes en las últimas 24 h"_s, C::buena),
                                               factor(u"Respuesta del equipo sin medir"_s, std::nullopt)}));
                    },
                    {C::buena,
                     {u"Respuesta del cloud: 185 ms · Sin peticiones perdidas"_s, comprobado},
                     I::bien,
                     u"Los 2 equipos conectados"_s}},
        CasoResumen{"buenaUnEquipo",
                    [] {
                        ResumenConexion::Entradas e =
                            con(datos, resultado({equipo(u"a"_s, true)}),
                                valoracion({factor(u"Latencia estable"_s, C::buena)}));
                        // The element watches one device, so the headline is "Conectado" and not a
                        // count of devices.
                        e.unEquipo = true;
                        return e;
                    },
                    {C::buena, {u"Latencia estable"_s, comprobado}, I::bien, u"Conectado"_s}},
        CasoResumen{
            "mejorableDeTuRed",
            [] {
                // The worst factor comes from the user's network, and the second line says so to
                // spare a visit to the installation. The good factor is not mentioned.
                return con(datos, resultado({equipo(u"a"_s, true)}),
                           valoracion({factor(u"Latencia irregular"_s, C::aceptable),
                                       factor(u"Sin peticiones perdidas"_s, C::buena)}));
            },
            {C::aceptable,
             {u"Latencia irregular"_s, u"Viene de tu red o del cloud, no de la instalación"_s, comprobado},
             I::velocidad,
             u"Conexión mejorable"_s}},
        CasoResumen{"malaDeLaInstalacion",
                    [] {
                        // Two problems from different sides: the worse one supplies both the text
                        // and the origin, and the lesser one is left out of the summary.
                        return con(datos, resultado({equipo(u"a"_s, true)}),
                                   valoracion({factor(u"El equipo contesta en 5,2 s"_s, C::mala,
                                                      LadoConexion::instalacion),
                                               factor(u"Latencia irregular"_s, C::aceptable)}));
                    },
                    {C::mala,
                     {u"El equipo contesta en 5,2 s"_s, u"Viene de la instalación"_s, comprobado},
                     I::senalSinInternet,
                     u"Conexión mala"_s}},
        CasoResumen{"muestra",
                    [] {
                        ResumenConexion::Entradas e =
                            con(datos, resultado({equipo(u"a"_s, true)}),
                                valoracion({factor(u"Latencia estable"_s, C::buena)}));
                        // Sample data show a fixed "hace 12 s" in place of the real age, which
                        // here would be 30 s.
                        e.muestra = true;
                        return e;
                    },
                    {C::buena,
                     {u"Latencia estable"_s, u"Comprobado hace 12 s"_s},
                     I::bien,
                     u"Los 1 equipos conectados"_s}}),
    [](const auto& info) { return std::string(info.param.nombre); });

// ── Los datos de la vista ────────────────────────────────────────────────────────────────────────────────

DatosVistaConexion vista(std::shared_ptr<const ElementoConexion> e, std::optional<ResultadoConexion> r,
                         std::optional<ValoracionConexion> v = {}, std::optional<FaseConexion> fase = {},
                         bool fallo = false)
{
    // Shared shortcut for the view tests: fills the inputs with the fixed clock and leaves the
    // flags for sample, button and missing cloud at their defaults.
    DatosVistaConexion::Entradas d;
    d.elemento = std::move(e);
    d.resultado = std::move(r);
    // A given valuation is used as is; with a result but no valuation an empty one is supplied,
    // and with neither it stays absent. It tests d.resultado, so it has to come after the result
    // has been moved in.
    d.valoracion = v ? v : (d.resultado ? std::optional(valoracion({})) : std::nullopt);
    d.fase = fase;
    d.fallo = fallo;
    d.ahora = ahora;
    return DatosVistaConexion::de(std::move(d));
}

// A correct reading of 1 240 000 µs, shown as "1,2 s". The averages in the link table and in the
// slow path are worked out from this figure.
const PruebaEquipo prueba1250{true, 1'240'000us, {}};

TEST(DatosVista, DestinoEIconoSegunLoQueMira)
{
    // Without a device the target is the whole installation. With one it is the stored name, and
    // an empty name falls back to "Equipo" instead of leaving a gap.
    EXPECT_EQ(vista(elemento(), std::nullopt).destino(), u"Toda la instalación"_s);
    EXPECT_EQ(vista(elemento(), std::nullopt).iconoDestino(), IconosConexion::instalacion);
    EXPECT_EQ(vista(elemento(AspectoConexion::cadena, u"eq"_s, u"Central"_s), std::nullopt).destino(),
              u"Central"_s);
    EXPECT_EQ(vista(elemento(AspectoConexion::cadena, u"eq"_s, {}), std::nullopt).destino(), u"Equipo"_s);
    EXPECT_EQ(vista(elemento(AspectoConexion::cadena, u"eq"_s, {}), std::nullopt).iconoDestino(),
              IconosConexion::equipo);
}

TEST(DatosVista, LosCaidosSoloDeTodaLaInstalacion)
{
    // One healthy device, one disconnected and one connected that failed its reading. Both kinds
    // of failure count as fallen, and they keep their order in the result.
    const ResultadoConexion r = resultado({equipo(u"a"_s, true), equipo(u"b"_s, false),
                                           equipo(u"c"_s, true, {}, PruebaEquipo{false, 0us, {}})});
    QStringList uuids;
    for (const EquipoConexion& e : vista(elemento(), r).caidos())
        uuids << e.uuid;
    EXPECT_EQ(uuids, (QStringList{u"b"_s, u"c"_s}));
    // The chosen device is itself down, yet the list is empty: the fallen ones are detailed only
    // when looking at the whole installation. Without a result there is nothing to list either.
    EXPECT_TRUE(vista(elemento(AspectoConexion::cadena, u"b"_s, u"B"_s), r).caidos().isEmpty());
    EXPECT_TRUE(vista(elemento(), std::nullopt).caidos().isEmpty());
}

// One combination of result, phase and failure with the state and label expected on the two links,
// app to cloud and cloud to devices. An empty state means that the link is being measured or
// awaited, which is not the same as desconocido.
struct CasoTramos
{
    const char* nombre;
    std::optional<ResultadoConexion> resultado;
    std::optional<FaseConexion> fase;
    bool fallo;
    std::optional<EstadoTramo> cloud;
    QString etiquetaCloud;
    std::optional<EstadoTramo> equipo;
    QString etiquetaEquipo;
};

class Tramos : public ::testing::TestWithParam<CasoTramos>
{
};

TEST_P(Tramos, EstadosYEtiquetasDeLosDosTramos)
{
    const CasoTramos& c = GetParam();
    // No valuation is passed, so states and labels have to come from the result and the phase
    // alone.
    const DatosVistaConexion d = vista(elemento(), c.resultado, {}, c.fase, c.fallo);
    EXPECT_EQ(d.tramoCloud(), c.cloud);
    EXPECT_EQ(d.etiquetaCloud(), c.etiquetaCloud);
    EXPECT_EQ(d.tramoEquipo(), c.equipo);
    EXPECT_EQ(d.etiquetaEquipo(), c.etiquetaEquipo);
}

using E = EstadoTramo;
// The labels follow the state. Three of five connected devices are parcial and read "3/5"; two
// correct readings of 1 240 000 and 2 000 001 µs average 1 620 000 µs and read "1,6 s". A first
// failure clears the "…" of waiting, as no answer is on its way any more.
INSTANTIATE_TEST_SUITE_P(
    Combinaciones, Tramos,
    ::testing::Values(
        // Mientras se mide el cloud, el de los equipos sigue con su último tiempo.
        CasoTramos{"midiendoCloud", resultado({equipo(u"a"_s, true, {}, prueba1250)}), FaseConexion::cloud,
                   false, std::nullopt, u"…"_s, E::desconocido, u"1,2 s"_s},
        CasoTramos{"leyendoEquipos", resultado({equipo(u"a"_s, true)}), FaseConexion::equipo, false, E::ok,
                   u"190 ms"_s, std::nullopt, u"…"_s},
        CasoTramos{"esperando", std::nullopt, std::nullopt, false, std::nullopt, u"…"_s, E::desconocido,
                   u""_s},
        CasoTramos{"primerFallo", std::nullopt, std::nullopt, true, E::desconocido, u""_s, E::desconocido,
                   u""_s},
        CasoTramos{"cloudCaido", caido(MotivoErrorDravium::sinConexion), std::nullopt, false, E::fallo,
                   u"✕"_s, E::desconocido, u""_s},
        CasoTramos{"aMedias",
                   resultado({equipo(u"a"_s, true), equipo(u"b"_s, false), equipo(u"c"_s, true),
                              equipo(u"d"_s, false), equipo(u"e"_s, true)}),
                   std::nullopt, false, E::ok, u"190 ms"_s, E::parcial, u"3/5"_s},
        // Sin pruebas de lectura no hay tiempo del equipo.
        CasoTramos{"sinPruebas", resultado({equipo(u"a"_s, true)}), std::nullopt, false, E::ok, u"190 ms"_s,
                   E::ok, u""_s},
        CasoTramos{"conPruebas",
                   resultado({equipo(u"a"_s, true, {}, prueba1250),
                              equipo(u"b"_s, true, {}, PruebaEquipo{true, 2'000'001us, {}})}),
                   std::nullopt, false, E::ok, u"190 ms"_s, E::ok, u"1,6 s"_s},
        CasoTramos{"ningunoContesta", resultado({equipo(u"a"_s, false), equipo(u"b"_s, false)}), std::nullopt,
                   false, E::ok, u"190 ms"_s, E::fallo, u"✕"_s}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(DatosVista, ColorDeLosTramosSegunSuLado)
{
    // The three colours expected for failure or mala, for partial or aceptable, and for good. They
    // are written out here so that a change in the palette does not go unnoticed.
    const QColor rojo = QColor::fromRgba(0xFFD32F2F), ambar = QColor::fromRgba(0xFFE08A00),
                 verde = QColor::fromRgba(0xFF2E9E5B);
    const ResultadoConexion r = resultado({equipo(u"a"_s, true)});
    // A medias con un factor malo de la instalación: el rojo de ese factor, no el ámbar del estado.
    const DatosVistaConexion malo =
        vista(elemento(), r,
              valoracion({factor(u"x"_s, C::mala, LadoConexion::instalacion), factor(u"y"_s, C::aceptable)}));
    // The level of a side takes only the factors of that side into account, so the bad one of the
    // installation does not spill over to the network link.
    EXPECT_EQ(malo.calidadDe(LadoConexion::instalacion), C::mala);
    EXPECT_EQ(malo.calidadDe(LadoConexion::tuRed), C::aceptable);
    EXPECT_EQ(malo.colorTramo(E::parcial, LadoConexion::instalacion), rojo);
    // The link itself is ok and would be green; the aceptable factor on its side turns it amber.
    EXPECT_EQ(malo.colorTramo(E::ok, LadoConexion::tuRed), ambar);
    // Sin factor valorado en su lado, el del estado.
    const DatosVistaConexion solo =
        vista(elemento(), r, valoracion({factor(u"y"_s, std::nullopt, LadoConexion::instalacion)}));
    // A factor without a level counts as no factor at all, so the colours below go back to those
    // of the state.
    EXPECT_EQ(solo.calidadDe(LadoConexion::instalacion), std::nullopt);
    EXPECT_EQ(solo.colorTramo(E::parcial, LadoConexion::instalacion), ambar);
    EXPECT_EQ(solo.colorTramo(E::ok, LadoConexion::instalacion), verde);
    // El fallo y lo desconocido no miran la valoración; sin estado, apagado.
    EXPECT_EQ(malo.colorTramo(E::fallo, LadoConexion::tuRed), rojo);
    // The bad factors of this valuation must not colour a link about which nothing is known.
    EXPECT_EQ(malo.colorTramo(E::desconocido, LadoConexion::tuRed), malo.apagado);
    EXPECT_EQ(malo.colorTramo(std::nullopt, LadoConexion::tuRed), malo.apagado);
    // The dimmed colour is the text colour at 55 % of its opacity. One 8-bit alpha step is about
    // 0.0039, so the margin leaves room for rounding by half a step.
    EXPECT_NEAR(malo.apagado.alphaF(), QColor::fromRgba(elemento()->estiloTexto().color()).alphaF() * 0.55,
                0.003);
}

// The button needs four things at once: viewer mode, the option turned on, a linked cloud and real
// data. Each of the last four cases breaks exactly one of them, starting from the first.
TEST(DatosVista, ElBotonSoloEnElVisorConCloudYSinMuestra)
{
    struct Caso
    {
        AspectoConexion aspecto;
        bool interactivo, boton, sinCloud, muestra, comprobando;
        // Empty means that no button is shown, which is not the same as a button that is busy.
        std::optional<DatosVistaConexion::Boton> esperado;
    };
    using A = AspectoConexion;
    using B = DatosVistaConexion::Boton;
    const Caso casos[] = {
        {A::cadena, true, true, false, false, false, B{false, false}},
        {A::pildora, true, true, false, false, true, B{true, true}},
        {A::cadena, false, true, false, false, false, std::nullopt},
        {A::cadena, true, false, false, false, false, std::nullopt},
        {A::cadena, true, true, true, false, false, std::nullopt},
        {A::cadena, true, true, false, true, false, std::nullopt},
    };
    for (const Caso& c : casos) {
        // The changes carry just the button option, so copyWith() keeps the aspect already chosen
        // for the case.
        ElementoConexion::Cambios cambios;
        cambios.botonComprobar = c.boton;
        DatosVistaConexion::Entradas d;
        d.elemento = elemento(c.aspecto)->copyWith(cambios);
        d.interactivo = c.interactivo;
        d.sinCloud = c.sinCloud;
        d.muestra = c.muestra;
        d.comprobando = c.comprobando;
        EXPECT_EQ(DatosVistaConexion::de(d).boton, c.esperado);
    }
}

// Both a result and a good valuation are supplied so as to prove that the missing cloud discards
// them. If the valuation got through, the view would show bars and colours for an installation
// that cannot be checked.
TEST(DatosVista, SinCloudNadaQueEsperarNiValorar)
{
    DatosVistaConexion::Entradas d;
    d.elemento = elemento();
    d.sinCloud = true;
    d.resultado = resultado({equipo(u"a"_s, true)});
    d.valoracion = valoracion({factor(u"x"_s, C::buena)});
    d.interactivo = true;
    const DatosVistaConexion v = DatosVistaConexion::de(d);
    EXPECT_FALSE(v.esperando);
    EXPECT_FALSE(v.boton);
    EXPECT_FALSE(v.valoracion);
    EXPECT_EQ(v.resumen.titular, u"Instalación sin vincular al cloud"_s);
    EXPECT_TRUE(v.resumen.lineas.isEmpty());
    // The summary has no level here, and no level must light no bars.
    EXPECT_EQ(VistaConexion::barrasEncendidas(v.resumen.calidad), 0);
    EXPECT_FALSE(VistaConexion(v, QSizeF(600, 300)).quierePulso());
}

// The pulse keeps repainting, so each aspect asks for it only when it has something to move. The
// radar sweeps while the connection is usable, the card beats when it is bad, and chain and pill
// wait for a check in progress.
TEST(DatosVista, ElPulsoSegunAspectoYCalidad)
{
    using A = AspectoConexion;
    const ResultadoConexion r = resultado({equipo(u"a"_s, true)});
    const auto quiere = [&](A a, std::optional<C> c, std::optional<FaseConexion> fase = {}) {
        // A single factor of level c makes the level of the whole valuation equal to c, so each
        // case states directly the quality it tries out.
        return VistaConexion(vista(elemento(a), r, valoracion({factor(u"x"_s, c)}), fase), QSizeF(600, 300))
            .quierePulso();
    };
    EXPECT_TRUE(quiere(A::radar, C::buena));
    EXPECT_TRUE(quiere(A::radar, C::aceptable));
    EXPECT_FALSE(quiere(A::radar, C::mala));
    EXPECT_TRUE(quiere(A::tarjeta, C::mala));
    EXPECT_FALSE(quiere(A::tarjeta, C::buena));
    EXPECT_FALSE(quiere(A::cadena, C::mala));
    EXPECT_FALSE(quiere(A::pildora, C::buena));
    EXPECT_TRUE(quiere(A::pildora, C::buena, FaseConexion::cloud));
    // Neither result nor failure: the view is waiting for its first answer, and even the chain
    // moves then.
    EXPECT_TRUE(VistaConexion(vista(elemento(A::cadena), std::nullopt), QSizeF(600, 300)).quierePulso());
    // Tras el primer fallo ya no espera: sin pulso.
    EXPECT_FALSE(VistaConexion(vista(elemento(A::cadena), std::nullopt, {}, {}, true), QSizeF(600, 300))
                     .quierePulso());
}

TEST(DatosVista, LaRespuestaMediaDeLosEquiposEnMicrosegundosEnteros)
{
    // Without a correct reading there is no average. A failed test with a long time must not pass
    // for a slow answer, hence the 9 s of the second case.
    EXPECT_EQ(resultado({equipo(u"a"_s, true)}).respuestaEquipo(), std::nullopt);
    EXPECT_EQ(resultado({equipo(u"a"_s, true, {}, PruebaEquipo{false, 9'000'000us, {}})}).respuestaEquipo(),
              std::nullopt);
    // (1000 + 1501) / 2 is 1250.5 and is cut to 1250 µs. The third device failed, so its 7 µs
    // enter neither the sum nor the divisor; counted in, they would give 836.
    EXPECT_EQ(resultado({equipo(u"a"_s, true, {}, PruebaEquipo{true, 1000us, {}}),
                         equipo(u"b"_s, true, {}, PruebaEquipo{true, 1501us, {}}),
                         equipo(u"c"_s, true, {}, PruebaEquipo{false, 7us, {}})})
                  .respuestaEquipo(),
              1250us);
}

TEST(DatosVista, LaPildoraNoRepiteLaLineaDeComprobado)
{
    // Returns the joined text of the pill. The age of the check is dropped because the pill has
    // one line, and the summary may have nothing else to offer.
    const auto linea = [](std::optional<QString> uuid, const QString& nombre, const ResultadoConexion& r,
                          const ValoracionConexion& v) {
        return VistaConexion(vista(elemento(AspectoConexion::pildora, uuid, nombre), r, v), QSizeF(600, 60))
            .lineaPildora();
    };
    const ResultadoConexion r = resultado({equipo(u"a"_s, true)});
    // Sin problemas ni factores buenos, la primera línea es la de comprobado: fuera.
    EXPECT_EQ(linea({}, {}, r, valoracion({factor(u"x"_s, std::nullopt)})), u"Los 1 equipos conectados"_s);
    // With a chosen device its name goes first, then the headline and then the first useful line,
    // each separated by a dot with two spaces on both sides.
    EXPECT_EQ(linea(u"a"_s, u"Central"_s, r, valoracion({factor(u"Latencia irregular"_s, C::aceptable)})),
              u"Central  ·  Conexión mejorable  ·  Latencia irregular"_s);
}

TEST(DatosVista, LaEntradaEscalonadaDeLasFilas)
{
    // Each row enters 60 ms later than the one before, on a base of 300 ms: row 3 takes 300 + 3 ·
    // 60 = 480. The delay stops growing at row 8, so a long list does not keep the user waiting.
    EXPECT_EQ(VistaConexion::duracionEntrada(0), 300);
    EXPECT_EQ(VistaConexion::duracionEntrada(3), 480);
    EXPECT_EQ(VistaConexion::duracionEntrada(8), 780);
    EXPECT_EQ(VistaConexion::duracionEntrada(20), 780);
    EXPECT_EQ(VistaConexion::barrasEncendidas(C::aceptable), 2);
    // sinConexion lights no bars, the same as having no level; the difference has to be told by
    // the colour or the text.
    EXPECT_EQ(VistaConexion::barrasEncendidas(C::sinConexion), 0);
    EXPECT_EQ(etiquetaCalidadConexion(C::aceptable), u"Mejorable"_s);
}

// ── Pintores ─────────────────────────────────────────────────────────────────────────────────────────────

QImage lienzo(QSize tamano)
{
    // A new QImage holds undefined pixels. The fill gives a transparent ground, on which any alpha
    // above zero is paint laid by the painter under test.
    QImage i(tamano, QImage::Format_ARGB32_Premultiplied);
    i.fill(Qt::transparent);
    return i;
}

// Reads the opacity at the nearest whole pixel. The point has to fall inside the image, and
// sampling is meant for the middle of a shape, away from its smoothed edges.
int alfa(const QImage& i, QPointF p)
{
    return qAlpha(i.pixel(p.toPoint()));
}

// Runs the same geometry checks in both painting modes, so that screen and vector output cannot
// drift apart.
class Pintores : public ::testing::TestWithParam<ModoPinturaConexion>
{
};

TEST_P(Pintores, UnTramoMasEstrechoQueTresGrosoresNoPintaNada)
{
    QImage i = lienzo(QSize(40, 20));
    {
        // The inner block ends the painter before the image is read; the other drawing tests do
        // the same.
        QPainter p(&i);
        // The limit is 3 · 10 = 30 wide and this one has 29.9. Even the comet stays unpainted,
        // although there is progress.
        PintorTramo{Qt::red, 10, true, 0.5}.pintar(p, QSizeF(29.9, 20), GetParam());
    }
    EXPECT_EQ(i, lienzo(QSize(40, 20)));
}

TEST_P(Pintores, GuionesDeTresGrosoresCadaCincoConCuatro)
{
    const double g = 6;
    QImage i = lienzo(QSize(200, 20));
    {
        QPainter p(&i);
        PintorTramo{Qt::red, g, true, std::nullopt}.pintar(p, QSizeF(200, 20), GetParam());
    }
    // The line starts 1.5 g in from the edge, at 9 px, and y is the middle of the 20 px height.
    const double x0 = 1.5 * g, y = 10;
    for (int k = 0; k < 3; ++k) {
        // The pattern repeats every 5.4 g, 32.4 px here. The first sample falls in the middle of
        // the 3 g dash and the second, at 4.2 g, in the middle of the 2.4 g gap. Three periods are
        // checked so that a wrong step adds up and shows.
        const double inicio = x0 + k * 5.4 * g;
        EXPECT_EQ(alfa(i, {inicio + 1.5 * g, y}), 255) << k;
        EXPECT_EQ(alfa(i, {inicio + 4.2 * g, y}), 0) << k;
    }
    // Continua: sin huecos.
    QImage c = lienzo(QSize(200, 20));
    {
        QPainter p(&c);
        PintorTramo{Qt::red, g, false, std::nullopt}.pintar(p, QSizeF(200, 20), GetParam());
    }
    // The very spot that was a gap in the dashed line has to be opaque in the continuous one.
    EXPECT_EQ(alfa(c, {x0 + 4.2 * g, y}), 255);
}

TEST_P(Pintores, ElCometaRecorreElTramoConElPulso)
{
    const double g = 6, w = 300;
    for (const double progreso : {0.0, 0.5, 1.0}) {
        QImage i = lienzo(QSize(300, 20));
        {
            QPainter p(&i);
            PintorTramo{Qt::red, g, false, progreso}.pintarCometa(p, QSizeF(w, 20), GetParam());
        }
        // The head runs between the two ends of the line, 9 and 291 px, and not between the edges
        // of the box. The test uses the same easing curve as expected of the painter, so the head
        // can be located at any progress.
        const double x0 = 1.5 * g, x1 = w - 1.5 * g;
        const double cabeza = x0 + (x1 - x0) * Curva::entradaSalida()(progreso);
        EXPECT_EQ(alfa(i, {cabeza, 10}), 255) << progreso;
        // La cola se apaga hacia atrás y no pasa de 10 g.
        if (cabeza - 10 * g > x0) {
            // Opacity has to fall with the distance from the head: 48 px behind it is fainter than
            // 12 px behind. At progress 0 the tail would start before the line, so the enclosing
            // condition skips these checks there.
            EXPECT_LT(alfa(i, {cabeza - 8 * g, 10}), alfa(i, {cabeza - 2 * g, 10})) << progreso;
            EXPECT_EQ(alfa(i, {cabeza - 11 * g, 10}), 0) << progreso;
        }
    }
    // Sin progreso no hay cometa, y mientras lo hay la línea va al 35 %.
    EXPECT_FALSE(PintorTramo({Qt::red, g, false, std::nullopt}).cometa(QSizeF(w, 20)));
    QImage linea = lienzo(QSize(300, 20));
    {
        QPainter p(&linea);
        // The progress is zero but present, and its presence alone dims the line. With an empty
        // optional the line would be painted at full strength.
        PintorTramo{Qt::red, g, false, 0.0}.pintarLinea(p, QSizeF(w, 20), GetParam());
    }
    // 35 % of 255 is 89.25. The margin of 2 absorbs the rounding of both painting modes.
    EXPECT_NEAR(alfa(linea, {1.5 * g + 1.5 * g, 10}), 0.35 * 255, 2);
}

TEST_P(Pintores, LaCunyaDelRadarGiraHaciaYConSuColaDetras)
{
    const int lado = 200;
    const double r = lado / 2.0;
    QImage i = lienzo(QSize(lado, lado));
    {
        QPainter p(&i);
        // Only the moving part is painted, so the rings cannot add opacity at the sampled points.
        PintorRadar{Qt::blue, 0.25, ModoRadar::barrido, false}.pintarMovil(p, QSizeF(lado, lado), GetParam());
    }
    // A un cuarto de vuelta el borde de delante mira hacia abajo (+y); la cuña queda antes de él.
    const auto punto = [&](double angulo) {
        // Points at 60 % of the radius, well away from both the centre and the rim. As y grows
        // downwards in Qt, a growing angle turns clockwise on the screen.
        return QPointF(r + 0.6 * r * std::cos(angulo), r + 0.6 * r * std::sin(angulo));
    };
    const double delante = std::numbers::pi / 2;
    // Four samples around the leading edge: strong just behind it, nothing just ahead, fainter at
    // 1 rad than at 0.3 rad, and gone at 1.35 rad. A wedge turning the other way would fail the
    // first two.
    EXPECT_GT(alfa(i, punto(delante - 0.1)), 70);
    EXPECT_EQ(alfa(i, punto(delante + 0.15)), 0);
    EXPECT_LT(alfa(i, punto(delante - 1.0)), alfa(i, punto(delante - 0.3)));
    EXPECT_EQ(alfa(i, punto(delante - 1.35)), 0);
}

INSTANTIATE_TEST_SUITE_P(Modos, Pintores,
                         ::testing::Values(ModoPinturaConexion::trama, ModoPinturaConexion::directo),
                         [](const auto& info) {
                             return std::string(info.param == ModoPinturaConexion::trama ? "trama"
                                                                                         : "directo");
                         });

// repintar() compares fields, so an equal painter must not ask for a repaint and a difference in
// one field must. A field left out of the comparison would leave a stale drawing on the screen.
TEST(Pintores, SeRepintaCuandoCambiaAlgunCampo)
{
    const PintorTramo a{Qt::red, 3, true, 0.25};
    EXPECT_FALSE(a.repintar(a));
    EXPECT_TRUE((PintorTramo{Qt::red, 3, true, 0.26}).repintar(a));
    EXPECT_TRUE((PintorTramo{Qt::red, 3, false, 0.25}).repintar(a));
    const PintorRadar r{Qt::green, 0.5, ModoRadar::ondas, false};
    EXPECT_FALSE(r.repintar(r));
    EXPECT_TRUE((PintorRadar{Qt::green, 0.5, ModoRadar::ondas, true}).repintar(r));
    EXPECT_FALSE((PintorRadar{Qt::green, 0.5, ModoRadar::quieto, false}).mueve());
}

// ── Las cuatro vistas frente a sus referencias ───────────────────────────────────────────────────────────

// Caminos: bueno, lento, a medias, caído y comprobándose.
struct Camino
{
    const char* nombre;
    std::optional<ResultadoConexion> resultado;
    std::optional<ValoracionConexion> valoracion;
    std::optional<FaseConexion> fase;
};

// The five situations drawn in each reference sheet, one per row. Changing their order, number or
// texts changes all four images, which then have to be written again.
QList<Camino> caminos()
{
    const PruebaEquipo lenta{true, 2'400'000us, {}};
    // The readings average (2400 + 1240) / 2 = 1820 ms, in step with the "1,8 s" of the factor in
    // this row. The cloud time below replaces the usual 190 ms for the same reason.
    ResultadoConexion lento =
        resultado({equipo(u"1"_s, true, {}, lenta), equipo(u"2"_s, true, {}, prueba1250)});
    lento.tiempoCloud = 1'300'000us;
    return {
        {"buena", resultado({equipo(u"1"_s, true, {}, prueba1250), equipo(u"2"_s, true, {}, prueba1250)}),
         valoracion({factor(u"Respuesta del cloud: 190 ms"_s, C::buena),
                     factor(u"Sin peticiones perdidas"_s, C::buena),
                     factor(u"Todas las lecturas correctas"_s, C::buena, LadoConexion::instalacion)}),
         std::nullopt},
        {"lenta", lento,
         valoracion({factor(u"Respuesta del cloud: 1,3 s"_s, C::aceptable),
                     factor(u"El equipo contesta en 1,8 s"_s, C::aceptable, LadoConexion::instalacion)}),
         std::nullopt},
        {"parcial",
         resultado({equipo(u"1"_s, true), equipo(u"2"_s, false, ahora.addSecs(-2100)), equipo(u"3"_s, true)}),
         valoracion({factor(u"1 de 3 equipos sin conexión"_s, C::mala, LadoConexion::instalacion),
                     factor(u"Sin peticiones perdidas"_s, C::buena)}),
         std::nullopt},
        {"caida", caido(MotivoErrorDravium::sinConexion),
         valoracion({factor(u"No llega al cloud"_s, C::sinConexion)}), std::nullopt},
        {"comprobando", std::nullopt, std::nullopt, FaseConexion::cloud},
    };
}

// Una hoja por aspecto: una fila por camino, una columna por valor del pulso.
QImage hoja(AspectoConexion aspecto, bool conCache)
{
    // The pill is a single line and needs 56 px; the other aspects get 250. The vector test
    // repeats this size and has to change with it, or the sheets would not match.
    const QSize celda(420, aspecto == AspectoConexion::pildora ? 56 : 250);
    const QList<Camino> lista = caminos();
    const std::array<double, 3> pulsos{0.0, 0.5, 1.0};
    QImage imagen(celda.width() * 3, celda.height() * static_cast<int>(lista.size()),
                  QImage::Format_ARGB32_Premultiplied);
    // A white ground makes the sheet opaque, so smoothed edges blend the same way in all the
    // images compared.
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    for (qsizetype f = 0; f < lista.size(); ++f) {
        const Camino& c = lista[f];
        DatosVistaConexion::Entradas d;
        d.elemento = elemento(aspecto, {}, {}, 14);
        d.resultado = c.resultado;
        d.valoracion = c.valoracion;
        d.fase = c.fase;
        d.ahora = ahora;
        d.interactivo = true;
        const VistaConexion v(DatosVistaConexion::de(d), QSizeF(celda));
        // One cache per row, shared by its three columns. The first column fills it and the other
        // two have to be right with what was stored, and only the pulse differs.
        CacheVistaConexion cache;
        for (std::size_t k = 0; k < pulsos.size(); ++k) {
            p.save();
            p.translate(static_cast<double>(k) * celda.width(), static_cast<double>(f) * celda.height());
            // Keeps a view that paints outside its size from dirtying the neighbouring cell.
            // save() and restore() undo both the clip and the shift before the next one.
            p.setClipRect(QRect(QPoint(), celda));
            // Everything but the pulse keeps its default value, so no transitions take part and
            // the drawing depends on the data alone.
            VistaConexion::Pincel pincel;
            pincel.pulso = pulsos[k];
            if (conCache)
                cache.pintar(p, v, 1, pincel, false);
            else
                v.pintarTodo(p, pincel);
            p.restore();
        }
    }
    return imagen;
}

// Share of pixels, from 0 to 1, in which at least one channel differs by more than tolerancia.
// Counting pixels instead of adding up differences lets a few edges vary while a missing piece
// still shows.
double distintos(const QImage& a, const QImage& b, int tolerancia)
{
    // Different sizes count as wholly different. That fails any threshold and keeps the loops from
    // reading past the end of the smaller image.
    if (a.size() != b.size())
        return 1;
    // Reading scan lines as QRgb needs a 32-bit format without premultiplied alpha, whatever
    // format the images came in.
    const QImage x = a.convertToFormat(QImage::Format_ARGB32);
    const QImage y = b.convertToFormat(QImage::Format_ARGB32);
    qint64 n = 0;
    for (int f = 0; f < x.height(); ++f) {
        const auto* px = reinterpret_cast<const QRgb*>(x.constScanLine(f));
        const auto* py = reinterpret_cast<const QRgb*>(y.constScanLine(f));
        for (int c = 0; c < x.width(); ++c)
            if (std::abs(qRed(px[c]) - qRed(py[c])) > tolerancia ||
                std::abs(qGreen(px[c]) - qGreen(py[c])) > tolerancia ||
                std::abs(qBlue(px[c]) - qBlue(py[c])) > tolerancia ||
                std::abs(qAlpha(px[c]) - qAlpha(py[c])) > tolerancia)
                ++n;
    }
    return static_cast<double>(n) / (static_cast<double>(x.width()) * x.height());
}

class Aspectos : public ::testing::TestWithParam<AspectoConexion>
{
};

// Serves both as the test name and as the name of the reference file, so renaming an aspect here
// also means renaming its image.
QString nombreAspecto(AspectoConexion a)
{
    switch (a) {
    case AspectoConexion::cadena:
        return u"cadena"_s;
    case AspectoConexion::tarjeta:
        return u"tarjeta"_s;
    case AspectoConexion::pildora:
        return u"pildora"_s;
    // Breaks out to the return at the end, so the function has a value on all paths. With no
    // default branch, a compiler that checks switches can warn about a new aspect.
    case AspectoConexion::radar:
        break;
    }
    return u"radar"_s;
}

TEST_P(Aspectos, ComoLaImagenGuardada)
{
    // The sheet is painted through the cache, as on screen, and loses its alpha channel so that it
    // compares on equal terms with the loaded reference.
    const QImage imagen = hoja(GetParam(), true).convertToFormat(QImage::Format_RGB32);
    const QString ruta =
        QStringLiteral(VELMORA_DIR_DATOS_PRUEBA "/conexion/") + nombreAspecto(GetParam()) + u".png"_s;
    // After rewriting the reference the test carries on, loads it back and compares, so a file
    // that was saved badly fails at once.
    if (qEnvironmentVariableIsSet("VELMORA_ACTUALIZAR_REFERENCIAS")) {
        ASSERT_TRUE(imagen.save(ruta));
    }
    const QImage referencia(ruta);
    // A missing file gives a null image; stopping here names the path instead of reporting that
    // all the pixels differ.
    ASSERT_FALSE(referencia.isNull()) << ruta.toStdString();
    // Tolerancia pequeña: el suavizado de un tipo de letra u otro redondeo, no una pieza que falte.
    EXPECT_LT(distintos(imagen, referencia.convertToFormat(QImage::Format_RGB32), 24), 0.004)
        << ruta.toStdString();
}

TEST_P(Aspectos, LoGuardadoConElPulsoEncimaEsComoPintarloDeNuevo)
{
    // Cached and direct drawing have to agree within 0.2 % of the pixels: on a 1260 × 1250 sheet,
    // some 3 150. The threshold is tighter than that of the stored images because both sheets come
    // from the same machine and fonts.
    EXPECT_LT(distintos(hoja(GetParam(), true), hoja(GetParam(), false), 24), 0.002);
}

TEST_P(Aspectos, ElCaminoVectorialPintaLasMismasPiezas)
{
    // Con guiones de lápiz y degradados hechos al pintar: lo mismo salvo el suavizado de sus bordes.
    const QImage trama = hoja(GetParam(), false);
    // Same cell as in hoja(); a different one would change the image size and distintos() would
    // return 1.
    const QSize celda(420, GetParam() == AspectoConexion::pildora ? 56 : 250);
    QImage directo(trama.size(), QImage::Format_ARGB32_Premultiplied);
    directo.fill(Qt::white);
    {
        QPainter p(&directo);
        const QList<Camino> lista = caminos();
        for (qsizetype f = 0; f < lista.size(); ++f) {
            DatosVistaConexion::Entradas d;
            d.elemento = elemento(GetParam(), {}, {}, 14);
            d.resultado = lista[f].resultado;
            d.valoracion = lista[f].valoracion;
            d.fase = lista[f].fase;
            d.ahora = ahora;
            d.interactivo = true;
            const VistaConexion v(DatosVistaConexion::de(d), QSizeF(celda));
            for (int k = 0; k < 3; ++k) {
                p.save();
                p.translate(k * celda.width(), static_cast<double>(f) * celda.height());
                p.setClipRect(QRect(QPoint(), celda));
                // Filled by position: no transitions, instant 0, direct mode, and the pulses 0,
                // 0.5 and 1 that hoja() uses, so the columns match one to one.
                v.pintarTodo(p, {nullptr, 0, ModoPinturaConexion::directo, k * 0.5});
                p.restore();
            }
        }
    }
    // Wider margins than in the other comparisons, because dashes and gradients are computed in
    // another way and their edges smooth differently. A piece left out would still go over 1 %.
    EXPECT_LT(distintos(trama, directo, 64), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Cuatro, Aspectos,
                         ::testing::Values(AspectoConexion::pildora, AspectoConexion::tarjeta,
                                           AspectoConexion::cadena, AspectoConexion::radar),
                         [](const auto& info) { return nombreAspecto(info.param).toStdString(); });

TEST(Pildora, LaPrimeraLineaQueNoEsDeComprobadoSeVe)
{
    // Un equipo con nombre y un problema: la línea del problema va tras el titular; la de comprobado, nunca.
    DatosVistaConexion::Entradas d;
    d.elemento = elemento(AspectoConexion::pildora, u"eq"_s, u"Central"_s, 16);
    d.resultado = resultado({equipo(u"eq"_s, true)});
    d.valoracion = valoracion({factor(u"Latencia irregular"_s, C::aceptable)});
    d.ahora = ahora;
    const VistaConexion conLinea(DatosVistaConexion::de(d), QSizeF(640, 50));
    // The same inputs with a factor without a level: no problem and nothing good to tell, so only
    // the age of the check is left for the lines.
    d.valoracion = valoracion({factor(u"Sin medir"_s, std::nullopt)});
    const VistaConexion sinLinea(DatosVistaConexion::de(d), QSizeF(640, 50));
    // Checks the premise of the test: the first line is the one about the check, which the pill
    // has to leave out. value(0) gives an empty string for an empty list, so a failure here does
    // not crash.
    ASSERT_EQ(sinLinea.datos().resumen.lineas.value(0), comprobado);
    QImage imagen(640, 100, QImage::Format_RGB32);
    imagen.fill(Qt::white);
    {
        QPainter p(&imagen);
        conLinea.pintarTodo(p, {});
        // The second pill goes in the lower half of the 100 px image, right below the 50 px of the
        // first.
        p.translate(0, 50);
        sinLinea.pintarTodo(p, {});
    }
    // La píldora sin línea es más corta: acaba en el titular.
    EXPECT_LT(sinLinea.zonaPildora().width(), conLinea.zonaPildora().width() - 100);
    const QString ruta = QStringLiteral(VELMORA_DIR_DATOS_PRUEBA "/conexion/pildora-linea.png");
    if (qEnvironmentVariableIsSet("VELMORA_ACTUALIZAR_REFERENCIAS")) {
        ASSERT_TRUE(imagen.save(ruta));
    }
    const QImage referencia(ruta);
    ASSERT_FALSE(referencia.isNull());
    EXPECT_LT(distintos(imagen, referencia.convertToFormat(QImage::Format_RGB32), 24), 0.004);
}

// ── Transiciones y lo guardado ───────────────────────────────────────────────────────────────────────────

TEST(Transiciones, CadaValorSaleDeDondeEstabaCuandoCambiaSuObjetivo)
{
    // With a linear curve the progress equals the elapsed share of time, so the expected values
    // can be worked out by hand.
    const Curva lineal = Curva::lineal();
    TransicionesConexion tr;
    tr.empezarPasada();
    // The first time a key is seen its value starts at the target, with no transition. Otherwise
    // the whole view would fade in when it first appears.
    EXPECT_EQ(tr.color(u"c"_s, Qt::red, 400, lineal, 0), QColor(Qt::red));
    // Lo que ya está en la primera pasada entra hecho.
    EXPECT_DOUBLE_EQ(tr.entrada(u"fila"_s, 300, lineal, 0), 1.0);
    EXPECT_EQ(tr.fundido(u"t"_s, u"a"_s, 300, lineal, 0), (QList<std::pair<QString, double>>{{u"a"_s, 1.0}}));
    tr.acabarPasada();
    EXPECT_FALSE(tr.enCurso(0));

    tr.empezarPasada();
    // The target changes at instant 1000 and that first call still returns the old colour: the
    // change sets the start of the clock, and 200 of its 400 ms later the colour is halfway.
    EXPECT_EQ(tr.color(u"c"_s, Qt::blue, 400, lineal, 1000), QColor(Qt::red));
    EXPECT_TRUE(tr.enCurso(1000));
    const QColor medio = tr.color(u"c"_s, Qt::blue, 400, lineal, 1200);
    EXPECT_NEAR(medio.redF(), 0.5, 0.01);
    EXPECT_NEAR(medio.blueF(), 0.5, 0.01);
    // Cambia otra vez a medias: sale del color de ese instante, no del primero.
    const QColor vuelta = tr.color(u"c"_s, Qt::red, 400, lineal, 1200);
    // Half blue at the very moment of turning back. Starting again from pure blue would make the
    // colour jump.
    EXPECT_NEAR(vuelta.blueF(), 0.5, 0.01);
    // Una fila que llega después entra.
    EXPECT_DOUBLE_EQ(tr.entrada(u"nueva"_s, 300, lineal, 1000), 0.0);
    // The key was absent from the first pass, so it starts at 0 and not at 1, and 150 of 300 ms
    // take it to 0.5.
    EXPECT_DOUBLE_EQ(tr.entrada(u"nueva"_s, 300, lineal, 1150), 0.5);
    // El fundido: lo saliente primero.
    EXPECT_EQ(tr.fundido(u"t"_s, u"b"_s, 300, lineal, 2000),
              (QList<std::pair<QString, double>>{{u"a"_s, 1.0}, {u"b"_s, 0.0}}));
    // The two weights add up to 1 halfway. At the end the outgoing text disappears from the list,
    // so it is no longer painted at zero opacity.
    EXPECT_EQ(tr.fundido(u"t"_s, u"b"_s, 300, lineal, 2150),
              (QList<std::pair<QString, double>>{{u"a"_s, 0.5}, {u"b"_s, 0.5}}));
    EXPECT_EQ(tr.fundido(u"t"_s, u"b"_s, 300, lineal, 2300),
              (QList<std::pair<QString, double>>{{u"b"_s, 1.0}}));
    tr.acabarPasada();
    // The fade began at 2000 and lasts 300 ms, longer than anything else still pending, so it
    // marks the end: running at 2299 and finished at 2300. The end instant itself no longer counts
    // as running.
    EXPECT_TRUE(tr.enCurso(2299));
    EXPECT_FALSE(tr.enCurso(2300));
    // Lo que no se pidió en una pasada se olvida: vuelve a empezar en su objetivo.
    tr.empezarPasada();
    // An empty pass: no key was asked for, so closing it forgets them all. This keeps the store
    // from growing with rows that are gone.
    tr.acabarPasada();
    tr.empezarPasada();
    EXPECT_EQ(tr.color(u"c"_s, Qt::green, 400, lineal, 3000), QColor(Qt::green));
    // Apagadas, todo en su objetivo.
    TransicionesConexion quietas(false);
    // Created with transitions off, it returns each target at once and never reports anything in
    // progress, so no further frames are requested.
    EXPECT_EQ(quietas.color(u"c"_s, Qt::red, 400, lineal, 0), QColor(Qt::red));
    EXPECT_EQ(quietas.color(u"c"_s, Qt::blue, 400, lineal, 1), QColor(Qt::blue));
    EXPECT_FALSE(quietas.enCurso(1));
}

TEST(Guardado, LosFotogramasDelPulsoNoRehacenLoGuardado)
{
    DatosVistaConexion::Entradas d;
    d.elemento = elemento(AspectoConexion::cadena);
    d.fase = FaseConexion::cloud;
    d.ahora = ahora;
    const VistaConexion v(DatosVistaConexion::de(d), QSizeF(600, 300));
    // Premise of the test: if nothing moved, reusing the stored drawing would prove little.
    EXPECT_TRUE(v.mueve());
    CacheVistaConexion cache;
    TransicionesConexion tr;
    QImage imagen(1200, 600, QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    // Ten frames 16 ms apart in which only the time and the pulse change. The fixed part may be
    // drawn once, in the first of them.
    for (int k = 0; k < 10; ++k)
        cache.pintar(p, v, 1, {&tr, k * 16, ModoPinturaConexion::trama, k / 10.0}, false);
    EXPECT_EQ(cache.rehechas(), 1);
    // Otros datos u otra escala: una vez más.
    cache.pintar(p, v, 2, {&tr, 200, ModoPinturaConexion::trama, 0.3}, false);
    // The number passed after the view tells the cache which data it holds; going from 1 to 2
    // makes it draw again even though the view is the same object.
    EXPECT_EQ(cache.rehechas(), 2);
    p.scale(2, 2);
    // Two paints at double scale but one more rebuild: the first has to draw again at the new
    // resolution, and the second finds it done.
    cache.pintar(p, v, 2, {&tr, 216, ModoPinturaConexion::trama, 0.31}, false);
    cache.pintar(p, v, 2, {&tr, 232, ModoPinturaConexion::trama, 0.32}, false);
    EXPECT_EQ(cache.rehechas(), 3);
    // Un pan de píxeles enteros la conserva.
    p.translate(10, 0);
    // With the scale at 2, the shift of 10 units is 20 device pixels, a whole number, so the
    // stored pixels still fall exactly on the grid.
    cache.pintar(p, v, 2, {&tr, 248, ModoPinturaConexion::trama, 0.33}, false);
    EXPECT_EQ(cache.rehechas(), 3);
    // Con el tramo ya medido, nada se mueve.
    d.fase.reset();
    d.resultado = resultado({equipo(u"a"_s, true)});
    d.valoracion = valoracion({factor(u"x"_s, C::buena)});
    // A measured, good chain has nothing to animate, so no frames are needed at all.
    EXPECT_FALSE(VistaConexion(DatosVistaConexion::de(d), QSizeF(600, 300)).mueve());
}

TEST(Vectorial, ElSvgGuardaLosGuionesYLosTextosComoTalesSinImagenes)
{
    DatosVistaConexion::Entradas d;
    d.elemento = elemento(AspectoConexion::cadena, {}, {}, 14);
    d.fase = FaseConexion::cloud;
    d.ahora = ahora;
    const VistaConexion v(DatosVistaConexion::de(d), QSizeF(420, 250));
    QBuffer svg;
    svg.open(QIODevice::WriteOnly);
    {
        // The block ends the painter before the generator, and both before svg is read; the SVG is
        // complete only once painting has ended.
        QSvgGenerator generador;
        generador.setOutputDevice(&svg);
        generador.setSize(QSize(420, 250));
        generador.setViewBox(QRectF(0, 0, 420, 250));
        QPainter p(&generador);
        // Lo que pinta el elemento en el camino vectorial: el fotograma quieto del instante, sin nada
        // guardado.
        CacheVistaConexion cache;
        // The last argument selects vector output, and the zero rebuilds checked below prove that
        // nothing went through the stored bitmap. With a stored image the file would hold pixels
        // instead of lines.
        cache.pintar(p, v, 1, {nullptr, 0, ModoPinturaConexion::directo, 0.5}, true);
        EXPECT_EQ(cache.rehechas(), 0);
    }
    const QByteArray s = svg.data();
    // Dashes as a pen attribute, the label as readable text and no embedded image: the three signs
    // that the drawing can be scaled and searched. The label is compared in UTF-8 because of its
    // ellipsis.
    EXPECT_TRUE(s.contains("stroke-dasharray"));
    EXPECT_TRUE(s.contains(u"Comprobando…"_s.toUtf8())) << s.left(400).toStdString();
    EXPECT_FALSE(s.contains("<image"));
}

TEST(Pildora, LaAyudaDiceCadaFactorYElBotonOcupadoNoSePulsa)
{
    DatosVistaConexion::Entradas d;
    d.elemento = elemento(AspectoConexion::pildora);
    d.resultado = resultado({equipo(u"a"_s, true)});
    d.valoracion = valoracion(
        {factor(u"Latencia irregular"_s, C::aceptable), factor(u"Sin peticiones perdidas"_s, C::buena),
         factor(u"Respuesta del equipo sin medir"_s, std::nullopt, LadoConexion::instalacion)});
    d.ahora = ahora;
    d.interactivo = true;
    const VistaConexion libre(DatosVistaConexion::de(d), QSizeF(900, 50));
    // The next check aims at the centre of this area, which would mean nothing if the button were
    // missing.
    ASSERT_FALSE(libre.zonaBoton().isEmpty());
    EXPECT_EQ(libre.ayudaEn(libre.zonaBoton().center()), u"Comprobar hasta el equipo"_s);
    // A point 20 px inside the left end and at mid height, on the pill but away from the button.
    const QPointF enLaPildora(libre.zonaPildora().left() + 20, libre.zonaPildora().center().y());
    // One line per factor, in the order of the valuation. The mark depends on the level: a cross
    // for aceptable, a tick for buena and a question mark when there is none.
    EXPECT_EQ(libre.ayudaEn(enLaPildora),
              u"✗  Latencia irregular · detalle\n✓  Sin peticiones perdidas · detalle\n"
              u"?  Respuesta del equipo sin medir · detalle"_s);
    // The corner lies outside the pill as well as the button, so there is no help to show.
    EXPECT_EQ(libre.ayudaEn(QPointF(1, 1)), QString());
    // Con una comprobación en curso el botón gira (en la capa del pulso) y no ofrece nada.
    d.comprobando = true;
    const VistaConexion ocupado(DatosVistaConexion::de(d), QSizeF(900, 50));
    // While busy, the button is the only moving area, so a pulse frame repaints that rectangle and
    // nothing else of the pill. Its help is empty because pressing it would offer nothing new.
    EXPECT_TRUE(ocupado.mueve());
    EXPECT_EQ(ocupado.ayudaEn(ocupado.zonaBoton().center()), QString());
    EXPECT_EQ(ocupado.zonasPulso(), QList<QRectF>{ocupado.zonaBoton()});
}

} // namespace VistasConexionTestInterno
