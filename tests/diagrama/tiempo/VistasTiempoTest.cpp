// Lo que las vistas del tiempo calculan sin pintar: el cielo de cada símbolo del servicio (día, noche y
// crepúsculo polar), los degradados del cielo, el punto de rocío, las fichas de datos, las horas de la tira
// y las columnas de la rejilla en sus anchos límite, el aspecto de icono de lado o apilado, las etiquetas
// de los días y del pie, y los puntos y etiquetas de la curva.

#include "Diagrama/Tiempo/CieloTiempo.h"
#include "Diagrama/Tiempo/DatosTiempo.h"
#include "Diagrama/Tiempo/MuestraTiempo.h"
#include "Diagrama/Tiempo/PintorCurva.h"
#include "Dravium/ZonaHorariaCloud.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace VistasTiempoTestInterno {

using P = PrecipitacionTiempo;

// One row of the table below: a symbol code without its day or night ending, and the fields that
// CieloTiempo::de must give for it. The night flag is left out because it depends on the ending
// alone, so one row serves for every ending tried.
struct CasoCielo
{
    const char* base;
    // The table expects 0 for the clear sky, 1 for fair, partly cloudy, fog and showers, and 2 for
    // the rest, including the base that is not recognised.
    int nubes;
    // Expected true exactly when the base is a heavy one or carries thunder: "lightrainandthunder"
    // is dark with intensity 1, while plain "rain" with intensity 2 is not.
    bool oscuro;
    P precipitacion;
    // 1 for the "light" bases, 3 for the "heavy" ones and 2 for everything else. Skies without
    // precipitation also carry 2, so the number means nothing unless precipitacion is something
    // other than ninguna.
    int intensidad;
    bool chubascos;
    bool tormenta;
    bool niebla;
};

// Todas las bases de símbolo del servicio (con sus erratas "lightssleet…" y "lightssnow…") y una que no
// conoce nadie.
const CasoCielo casosCielo[] = {
    {"clearsky", 0, false, P::ninguna, 2, false, false, false},
    {"fair", 1, false, P::ninguna, 2, false, false, false},
    {"partlycloudy", 1, false, P::ninguna, 2, false, false, false},
    {"cloudy", 2, false, P::ninguna, 2, false, false, false},
    {"fog", 1, false, P::ninguna, 2, false, false, true},
    {"lightrain", 2, false, P::lluvia, 1, false, false, false},
    {"rain", 2, false, P::lluvia, 2, false, false, false},
    {"heavyrain", 2, true, P::lluvia, 3, false, false, false},
    {"lightrainshowers", 1, false, P::lluvia, 1, true, false, false},
    {"rainshowers", 1, false, P::lluvia, 2, true, false, false},
    {"heavyrainshowers", 1, true, P::lluvia, 3, true, false, false},
    {"lightsleet", 2, false, P::aguanieve, 1, false, false, false},
    {"sleet", 2, false, P::aguanieve, 2, false, false, false},
    {"heavysleet", 2, true, P::aguanieve, 3, false, false, false},
    {"lightsleetshowers", 1, false, P::aguanieve, 1, true, false, false},
    {"sleetshowers", 1, false, P::aguanieve, 2, true, false, false},
    {"heavysleetshowers", 1, true, P::aguanieve, 3, true, false, false},
    {"lightsnow", 2, false, P::nieve, 1, false, false, false},
    {"snow", 2, false, P::nieve, 2, false, false, false},
    {"heavysnow", 2, true, P::nieve, 3, false, false, false},
    {"lightsnowshowers", 1, false, P::nieve, 1, true, false, false},
    {"snowshowers", 1, false, P::nieve, 2, true, false, false},
    {"heavysnowshowers", 1, true, P::nieve, 3, true, false, false},
    {"lightrainandthunder", 2, true, P::lluvia, 1, false, true, false},
    {"rainandthunder", 2, true, P::lluvia, 2, false, true, false},
    {"heavyrainandthunder", 2, true, P::lluvia, 3, false, true, false},
    {"lightrainshowersandthunder", 1, true, P::lluvia, 1, true, true, false},
    {"rainshowersandthunder", 1, true, P::lluvia, 2, true, true, false},
    {"heavyrainshowersandthunder", 1, true, P::lluvia, 3, true, true, false},
    {"lightsleetandthunder", 2, true, P::aguanieve, 1, false, true, false},
    {"sleetandthunder", 2, true, P::aguanieve, 2, false, true, false},
    {"heavysleetandthunder", 2, true, P::aguanieve, 3, false, true, false},
    {"lightssleetshowersandthunder", 1, true, P::aguanieve, 1, true, true, false},
    {"sleetshowersandthunder", 1, true, P::aguanieve, 2, true, true, false},
    {"heavysleetshowersandthunder", 1, true, P::aguanieve, 3, true, true, false},
    {"lightsnowandthunder", 2, true, P::nieve, 1, false, true, false},
    {"snowandthunder", 2, true, P::nieve, 2, false, true, false},
    {"heavysnowandthunder", 2, true, P::nieve, 3, false, true, false},
    {"lightssnowshowersandthunder", 1, true, P::nieve, 1, true, true, false},
    {"snowshowersandthunder", 1, true, P::nieve, 2, true, true, false},
    {"heavysnowshowersandthunder", 1, true, P::nieve, 3, true, true, false},
    {"desconocido", 2, false, P::ninguna, 2, false, false, false},
};

class Cielos : public ::testing::TestWithParam<CasoCielo>
{
};

// Crosses each base with each ending. Apart from the night flag, the expected fields stay the same
// whichever ending is added, so an ending that altered the clouds or the precipitation would fail
// here.
TEST_P(Cielos, DeCadaBaseConSusTerminaciones)
{
    const CasoCielo& caso = GetParam();
    // The empty ending covers codes that come with no time of day. "final" is only a reserved word
    // in certain positions in C++, so it is valid as a variable name.
    for (const char* final : {"", "_day", "_night", "_polartwilight"}) {
        const QString codigo = QString::fromLatin1(caso.base) + QString::fromLatin1(final);
        const CieloTiempo c = CieloTiempo::de(codigo);
        // CasoCielo has no printer of its own, so GoogleTest would show a failing case as raw
        // bytes. The trace adds the complete code, such as "fog_night", to each failure in this
        // turn of the loop.
        SCOPED_TRACE(codigo.toStdString());
        // Only "_night" counts as night: the polar twilight and a code without an ending are both
        // treated as day.
        EXPECT_EQ(c.noche, QString::fromLatin1(final) == u"_night"_s);
        EXPECT_EQ(c.nubes, caso.nubes);
        EXPECT_EQ(c.oscuro, caso.oscuro);
        EXPECT_EQ(c.precipitacion, caso.precipitacion);
        EXPECT_EQ(c.intensidad, caso.intensidad);
        EXPECT_EQ(c.chubascos, caso.chubascos);
        EXPECT_EQ(c.tormenta, caso.tormenta);
        EXPECT_EQ(c.niebla, caso.niebla);
    }
}

INSTANTIATE_TEST_SUITE_P(Simbolos, Cielos, ::testing::ValuesIn(casosCielo));

TEST(CieloTiempo, SinCodigoUnDiaDespejado)
{
    // A missing code is different from an unknown one: nullopt gives the default object, with 0
    // clouds, whereas "desconocido" in the table gives 2.
    EXPECT_EQ(CieloTiempo::de(std::nullopt), CieloTiempo{});
    // The defaults are checked on their own because the comparison above would still pass if both
    // sides changed together.
    EXPECT_EQ(CieloTiempo{}.nubes, 0);
    EXPECT_FALSE(CieloTiempo{}.noche);
}

// A symbol, or none at all, with the two colours expected for its sky. QRgb is laid out as
// 0xAARRGGBB, so the leading FF in each value means fully opaque.
struct CasoDegradado
{
    std::optional<QString> simbolo;
    QRgb primero;
    QRgb segundo;
};

class Degradados : public ::testing::TestWithParam<CasoDegradado>
{
};

TEST_P(Degradados, PrimeraFilaQueCasa)
{
    const auto& caso = GetParam();
    const auto colores = degradadoCielo(caso.simbolo);
    // The message needs value_or because one of the cases carries no symbol, and reading an empty
    // optional directly would be undefined behaviour.
    EXPECT_EQ(colores[0], caso.primero) << caso.simbolo.value_or(u"(nada)"_s).toStdString();
    EXPECT_EQ(colores[1], caso.segundo);
}

// The pairs that share colours fix the grouping. Sleet goes with rain and not with snow:
// "sleetshowers_night" and "rainshowers_night" give the same two values. Polar twilight takes the
// clear daytime colours. An unknown code falls back to the cloudy gradient, but a missing one
// falls back to the clear day, in line with CieloTiempo::de.
INSTANTIATE_TEST_SUITE_P(Cielos, Degradados,
                         ::testing::Values(
                             // La tormenta gana a la hora del día y a la nieve; la nieve, a la noche.
                             CasoDegradado{u"rainandthunder_night"_s, 0xFF3B4352, 0xFF677184},
                             CasoDegradado{u"heavysnowshowersandthunder_day"_s, 0xFF3B4352, 0xFF677184},
                             CasoDegradado{u"fog"_s, 0xFF9AA3AD, 0xFFC6CCD3},
                             CasoDegradado{u"snow"_s, 0xFF8FA6BF, 0xFFCAD8E6},
                             CasoDegradado{u"lightsnowshowers_night"_s, 0xFF8FA6BF, 0xFFCAD8E6},
                             CasoDegradado{u"rain"_s, 0xFF55687F, 0xFF8395AB},
                             CasoDegradado{u"rainshowers_night"_s, 0xFF283348, 0xFF4C5B74},
                             CasoDegradado{u"sleetshowers_night"_s, 0xFF283348, 0xFF4C5B74},
                             CasoDegradado{u"heavysleet"_s, 0xFF55687F, 0xFF8395AB},
                             CasoDegradado{u"cloudy_night"_s, 0xFF2A3245, 0xFF4A556C},
                             CasoDegradado{u"fair_night"_s, 0xFF1B2547, 0xFF3D4C7F},
                             CasoDegradado{u"clearsky_night"_s, 0xFF1B2547, 0xFF3D4C7F},
                             CasoDegradado{u"clearsky_day"_s, 0xFF3E8EE6, 0xFF86C3FF},
                             CasoDegradado{u"clearsky_polartwilight"_s, 0xFF3E8EE6, 0xFF86C3FF},
                             CasoDegradado{std::nullopt, 0xFF3E8EE6, 0xFF86C3FF},
                             CasoDegradado{u"partlycloudy_day"_s, 0xFF5B95D6, 0xFF9CC7EE},
                             CasoDegradado{u"cloudy"_s, 0xFF7C8B9C, 0xFFAFBBC8},
                             CasoDegradado{u"algo_raro"_s, 0xFF7C8B9C, 0xFFAFBBC8}));

TEST(PuntoRocio, MagnusSoloConHumedad)
{
    const auto rocio = MedidasTiempo::puntoRocio(20, 50);
    // It has to be ASSERT and not EXPECT: the next check dereferences the optional, so the test
    // must stop here if it is empty.
    ASSERT_TRUE(rocio);
    EXPECT_NEAR(*rocio, 9.26, 0.005);
    // The Magnus formula takes the logarithm of the relative humidity, which has no finite value
    // at zero and no real value below it. The result must therefore be an empty optional, not an
    // infinity or a NaN.
    EXPECT_FALSE(MedidasTiempo::puntoRocio(20, 0));
    EXPECT_FALSE(MedidasTiempo::puntoRocio(20, -3));
    // Bajo cero y saturado: el rocío es la propia temperatura.
    EXPECT_NEAR(*MedidasTiempo::puntoRocio(-5, 100), -5, 1e-9);
}

// Builds an hour in which any reading except the pressure can be removed by passing nullopt. The
// wind is in m/s: the default of 3 becomes 3 × 3.6 = 10.8, shown as "11 km/h" in the tests below.
HoraTiempo horaCon(std::optional<double> t, std::optional<double> rh, std::optional<double> viento = 3,
                   std::optional<double> rumbo = 200)
{
    HoraTiempo h;
    h.hora = QDateTime(QDate(2025, 7, 1), QTime(10, 0), Qt::UTC);
    h.temperatura = t;
    h.humedad = rh;
    h.viento = viento;
    h.direccionViento = rumbo;
    h.presion = 1013.5;
    return h;
}

// Wraps one hour as both the current hour and the whole list of hours. The interior value and text
// are not filled in, so a test that wants the interior card must set them itself, besides passing
// the reference in the changes.
DatosTiempo datosDe(HoraTiempo h, ElementoTiempo::Cambios c = {})
{
    DatosTiempo d;
    d.elemento = ElementoTiempo().copyWith(c);
    d.prevision.horaActual = h;
    d.prevision.horas = {h};
    return d;
}

// Reduces the cards to their names, so that a single comparison checks which cards are present and
// in what order.
QStringList nombres(const QList<FichaDatoTiempo>& fichas)
{
    QStringList n;
    for (const auto& f : fichas)
        n << f.nombre;
    return n;
}

TEST(FichasDatos, CadaUnaSoloConLoQueMuestra)
{
    // Con todo: humedad, rocío, viento del S (200°), presión redondeada lejos del cero.
    auto fichas = datosDe(horaCon(20, 50)).datos();
    // The order matters as well as the content, because the checks that follow pick cards by
    // index. The bearing of 200° reads as plain "S", so the compass is coarser than sixteen
    // points, which would give SSW.
    EXPECT_EQ(nombres(fichas),
              (QStringList{u"Humedad"_s, u"Punto de rocío"_s, u"Viento del S"_s, u"Presión"_s}));
    EXPECT_EQ(fichas[0].valor, u"50 %"_s);
    EXPECT_EQ(fichas[1].valor, u"9 °C"_s);
    EXPECT_EQ(fichas[2].valor, u"11 km/h"_s);
    // 1013.5 lies exactly on the half, so 1014 shows that the value is rounded and not cut.
    EXPECT_EQ(fichas[3].valor, u"1014 hPa"_s);
    // Sin humedad, ni humedad ni rocío; con 0 %, la humedad pero no el rocío; sin rumbo, «Viento».
    EXPECT_EQ(nombres(datosDe(horaCon(20, std::nullopt)).datos()),
              (QStringList{u"Viento del S"_s, u"Presión"_s}));
    EXPECT_EQ(nombres(datosDe(horaCon(20, 0)).datos()),
              (QStringList{u"Humedad"_s, u"Viento del S"_s, u"Presión"_s}));
    // Index 2 is the wind because humidity and dew point are both present at 40 %. If either were
    // dropped, the index would point at another card.
    EXPECT_EQ(nombres(datosDe(horaCon(20, 40, 2.5, std::nullopt)).datos()).at(2), u"Viento"_s);
    // 0,125 m/s son 0,45 km/h: 0.
    EXPECT_EQ(datosDe(horaCon(20, 40, 0.125)).datos().at(2).valor, u"0 km/h"_s);
}

TEST(FichasDatos, InteriorSoloConSuTextoYConLaDiferencia)
{
    const ReferenciaParametro camara = ReferenciaParametro::deParametro(u"c1"_s, 7, u"Cámara 1"_s);
    DatosTiempo d = datosDe(horaCon(29, 48), {.interior = camara});
    d.interiorValor = -18.2;
    // The reference and the value are already set at this point, so the count of four shows that
    // the text alone decides whether the interior card appears.
    EXPECT_EQ(d.datos().size(), 4) << "sin texto no hay ficha interior aunque haya valor";
    d.interiorTexto = u"-18,2 °C"_s;
    const auto fichas = d.datos();
    ASSERT_EQ(fichas.size(), 5);
    EXPECT_TRUE(fichas.last().destacado);
    EXPECT_EQ(fichas.last().valor, u"-18,2 °C"_s);
    // The difference comes from the numeric value and not from the text: 29 − (−18.2) = 47.2,
    // shown as 47. The minus sign matters, since ignoring it would give about 11.
    EXPECT_EQ(fichas.last().nombre, u"Cámara 1 · Δ 47 °C"_s);
    // Sin nombre en la referencia, «Interior»; sin valor, sin diferencia.
    DatosTiempo sinNombre =
        datosDe(horaCon(29, 48), {.interior = ReferenciaParametro::deParametro(u"c1"_s, 7)});
    // This object has text but no interiorValor, so the name must come out without the "Δ" part as
    // well as with the generic word.
    sinNombre.interiorTexto = u"5 °C"_s;
    EXPECT_EQ(sinNombre.datos().last().nombre, u"Interior"_s);
}

TEST(FichasDatos, MuestraConInteriorDeMuestra)
{
    const QDateTime ahora(QDate(2025, 7, 1), QTime(12, 30), Qt::UTC);
    DatosTiempo d;
    d.elemento =
        ElementoTiempo().copyWith({.interior = ReferenciaParametro::deParametro(u"c"_s, 1, u"Cámara 1"_s)});
    d.prevision = previsionDeMuestra(ahora);
    d.interiorValor = -18.2;
    d.interiorTexto = u"-18,2 °C"_s;
    // Ties the sample forecast to a current temperature close to 29 °C: with −18.2 inside, only a
    // value from about 28.3 to 29.3 rounds to 47. Changing the sample data means revising this
    // test.
    EXPECT_EQ(d.datos().last().nombre, u"Cámara 1 · Δ 47 °C"_s);
    EXPECT_EQ(d.maxMin(), u"Máx. 34°  ·  Mín. 19°"_s);
    EXPECT_EQ(d.descripcion(), u"Despejado"_s);
    // The same colour that opens the clear daytime gradient in the Degradados cases.
    EXPECT_EQ(d.acento(), 0xFF3E8EE6);
}

TEST(MedidasTiempo, HorasDeLaTiraEnSusAnchosLimite)
{
    const double u = 10;
    // The results fit one hour for every 2.4u of width, rounded down and kept between 3 and 12.
    // For example, 9.5 / 2.4 = 3.96 gives 3, 9.6 / 2.4 gives 4, and 28.7 / 2.4 = 11.96 gives 11. A
    // zero width still gives 3, and 50u stops at 12.
    const std::pair<double, int> casos[] = {{20 * u, 8},    {5 * u, 3},     {50 * u, 12},
                                            {7.2 * u, 3},   {9.5 * u, 3},   {9.6 * u, 4},
                                            {28.8 * u, 12}, {28.7 * u, 11}, {0, 3}};
    for (const auto& [ancho, horas] : casos)
        EXPECT_EQ(MedidasTiempo::horasVisibles(ancho, u), horas) << ancho;
}

TEST(MedidasTiempo, ColumnasDeFichasEnSusAnchosLimite)
{
    const double u = 14;
    EXPECT_EQ(MedidasTiempo::columnasFichas(30 * u, u), 2);
    EXPECT_EQ(MedidasTiempo::columnasFichas(37.99 * u, u), 2);
    // The limit is inclusive: exactly 38u already gives four columns. There is no step with three.
    EXPECT_EQ(MedidasTiempo::columnasFichas(38 * u, u), 4);
    EXPECT_EQ(MedidasTiempo::columnasFichas(40 * u, u), 4);
    // With a third argument of 2 the answer stays at two columns, although 40u is past the limit.
    EXPECT_EQ(MedidasTiempo::columnasFichas(40 * u, u, 2), 2);
}

TEST(MedidasTiempo, IconoDeLadoOApilado)
{
    const auto lado = MedidasTiempo::medidasIcono({300, 100});
    EXPECT_TRUE(lado.deLado);
    // With a height of 100, these match 0.95 of it for the icon and 0.50 for the degrees. Stacked
    // in a width of 100, the shares checked below fall to 0.80 and 0.32.
    EXPECT_DOUBLE_EQ(lado.icono, 95);
    EXPECT_DOUBLE_EQ(lado.grados, 50);
    const auto pila = MedidasTiempo::medidasIcono({100, 300});
    EXPECT_FALSE(pila.deLado);
    EXPECT_DOUBLE_EQ(pila.icono, 80);
    EXPECT_DOUBLE_EQ(pila.grados, 32);
    // The layout changes at a width of 1.4 times the height, and the limit itself counts as side
    // by side.
    EXPECT_TRUE(MedidasTiempo::medidasIcono({140, 100}).deLado);
    EXPECT_FALSE(MedidasTiempo::medidasIcono({139.9, 100}).deLado);
}

TEST(MedidasTiempo, DiasHoyMananaYSemanaTambienAlCambiarLaHora)
{
    // El 30 de marzo de 2025 el reloj del cloud pasa a verano.
    const QDate hoy(2025, 3, 30);
    EXPECT_EQ(MedidasTiempo::textoDia(hoy, hoy), u"Hoy"_s);
    EXPECT_EQ(MedidasTiempo::textoDia(hoy.addDays(1), hoy), u"Mañana"_s);
    // 30 March 2025 is a Sunday, so two days later is Tuesday 1 April. From the second day on, the
    // label is the name of the weekday.
    EXPECT_EQ(MedidasTiempo::textoDia(hoy.addDays(2), hoy), u"Martes"_s);
    EXPECT_EQ(MedidasTiempo::textoDia(QDate(2025, 4, 2), hoy), u"Miércoles"_s);
    EXPECT_EQ(MedidasTiempo::textoDia(QDate(2025, 4, 5), hoy), u"Sábado"_s);
    // Yesterday has no word of its own and also gets its weekday, so 29 March and 5 April both
    // read "Sábado".
    EXPECT_EQ(MedidasTiempo::textoDia(hoy.addDays(-1), hoy), u"Sábado"_s);
    // «Hoy» sale de la fecha del cloud: las 22:30 UTC del 29 ya son el 30 allí.
    EXPECT_EQ(enZonaCloud(QDateTime(QDate(2025, 3, 29), QTime(23, 30), Qt::UTC)).date(), hoy);
}

TEST(MedidasTiempo, PieConLaHoraDeLaPrevision)
{
    PrevisionTiempo p;
    // Without an update time only the source is named, with no separator left hanging.
    EXPECT_EQ(MedidasTiempo::textoPie(p), u"Datos: MET Norway"_s);
    // 07:05 UTC en verano son las 9:05 del cloud.
    p.actualizada = QDateTime(QDate(2025, 7, 1), QTime(7, 5), Qt::UTC);
    // The hour has no leading zero, while the minutes keep theirs.
    EXPECT_EQ(MedidasTiempo::textoPie(p), u"Datos: MET Norway · previsión de las 9:05"_s);
}

TEST(PintorCurva, PuntosEnElCentroDeCadaHoraEntreSusMargenes)
{
    const double u = 10;
    const QSizeF caja(240, 22);
    // A single temperature gives no points at all, since one point cannot form a curve.
    EXPECT_TRUE(PintorCurva::puntos({21}, caja, u).isEmpty());
    // Doce iguales: planos, 0,3u sobre el fondo (el margen mínimo de 1 °C no los estira).
    const auto planos = PintorCurva::puntos(QList<double>(12, 21.0), caja, u);
    ASSERT_EQ(planos.size(), 12);
    for (int i = 0; i < 12; ++i) {
        // Each hour owns an equal slice of the width and its point sits in the middle: slices of
        // 20 put the points at 10, 30 and so on up to 230.
        EXPECT_DOUBLE_EQ(planos[i].x(), 240.0 / 12 * (i + 0.5));
        // With equal temperatures the range is zero; the minimum of 1 °C also keeps the scaling
        // from dividing by it.
        EXPECT_DOUBLE_EQ(planos[i].y(), 22 - 3);
    }
    // Sube: la más baja a 0,3u del fondo, la más alta a 1,1u del borde de arriba.
    const auto sube = PintorCurva::puntos({10, 15, 20}, caja, u);
    EXPECT_DOUBLE_EQ(sube[0].y(), 19);
    // The usable height is 22 − 3 − 11 = 8, so the middle temperature lands at 19 − 0.5 × 8 = 15.
    EXPECT_DOUBLE_EQ(sube[1].y(), 15);
    EXPECT_DOUBLE_EQ(sube[2].y(), 11);
    // Medio grado de diferencia cuenta sobre un margen de 1.
    const auto casiPlanos = PintorCurva::puntos({20, 20.5}, caja, u);
    // Without the minimum range, the half degree would fill the whole height and the point would
    // be at 11 instead of 15.
    EXPECT_DOUBLE_EQ(casiPlanos[1].y(), 19 - 0.5 * 8);
}

TEST(PintorCurva, EtiquetasRedondeadasSinCeroNegativo)
{
    EXPECT_EQ(PintorCurva::etiqueta(21.4), u"21°"_s);
    // Rounding −0.4 as a floating-point number gives negative zero, which could be printed as
    // "-0°"; the label must drop that sign.
    EXPECT_EQ(PintorCurva::etiqueta(-0.4), u"0°"_s);
    EXPECT_EQ(PintorCurva::etiqueta(-3.2), u"-3°"_s);
}

} // namespace VistasTiempoTestInterno
