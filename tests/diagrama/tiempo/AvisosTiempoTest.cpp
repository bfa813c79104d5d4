// Los avisos para las instalaciones (umbrales incluidos, orden, la hora del cloud sin cero delante), la
// previsión de muestra y dónde se abre la ficha de detalle en los cuatro bordes de la ventana.

#include "Diagrama/Tiempo/AvisosTiempo.h"
#include "Diagrama/Tiempo/FichaTiempoColocacion.h"
#include "Diagrama/Tiempo/MuestraTiempo.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace AvisosTiempoTestInterno {

namespace C = ColoresAvisoTiempo;

// Enero: la hora del cloud es la UTC + 1.
const QDateTime inicioAvisos(QDate(2025, 1, 15), QTime(0, 0), Qt::UTC);

// The defaults (20 °C, 50 %, 2 m/s, no rain) raise no alert, so a case names just the value it
// tests: `{.humedad = 85}` keeps 20 °C and wind at 2. An empty optional stands for a missing
// reading.
struct Hora
{
    std::optional<double> temperatura = 20;
    std::optional<double> humedad = 50;
    std::optional<double> viento = 2;
    std::optional<double> lluvia;
};

// Hour i of the list falls i hours after midnight UTC, so index 14 is 14:00 UTC and reads as 15 h
// in the alert. `horas` must hold at least one element, because the first one also becomes the
// current hour; the case without data therefore passes one hour with four empty values, not an
// empty list.
PrevisionTiempo prevision(const std::vector<Hora>& horas)
{
    PrevisionTiempo p;
    for (std::size_t i = 0; i < horas.size(); ++i) {
        HoraTiempo h;
        h.hora = inicioAvisos.addSecs(3600LL * qint64(i));
        h.temperatura = horas[i].temperatura;
        h.humedad = horas[i].humedad;
        h.viento = horas[i].viento;
        h.precipitacion = horas[i].lluvia;
        p.horas.append(h);
    }
    p.horaActual = p.horas.first();
    return p;
}

// 26 horas iguales con una cambiada.
PrevisionTiempo conUna(std::size_t posicion, Hora h)
{
    // Indexes 0 to 25 are needed so that both sides of the 24-hour limit exist: 24 is still
    // counted and 25 is not. `posicion` is not checked and must stay below 26.
    std::vector<Hora> horas(26);
    horas[posicion] = h;
    return prevision(horas);
}

// Keeps the order of the alerts, so comparing two of these lists checks order as well as wording.
QStringList textos(const QList<AvisoTiempo>& avisos)
{
    QStringList t;
    for (const auto& a : avisos)
        t << a.texto;
    return t;
}

struct CasoAviso
{
    // Ends up in the name of the generated test, so it has to be unique and use just letters,
    // digits and underscores: 31.9 is written `calor31_9`.
    const char* nombre;
    PrevisionTiempo prevision;
    QList<AvisoTiempo> avisos;
};

class UmbralesAvisos : public ::testing::TestWithParam<CasoAviso>
{
};

TEST_P(UmbralesAvisos, DaLosAvisosEsperados)
{
    const auto& caso = GetParam();
    const auto avisos = avisosTiempo(caso.prevision);
    // The texts are compared apart from the whole alerts: if this passes and the next check fails,
    // the wording is right and the difference lies in another field, such as the colour or icon.
    EXPECT_EQ(textos(avisos), textos(caso.avisos)) << caso.nombre;
    EXPECT_EQ(avisos, caso.avisos) << caso.nombre;
}

// Thresholds apply to the raw value and rounding to the text alone. Wind comes in m/s and is shown
// in km/h: 13.9 × 3.6 = 50.04 alerts as 50, while 13.8 × 3.6 = 49.68 would also round to 50 yet
// gives nothing. Likewise 31.9 °C gives no heat alert although it rounds to 32. Humidity looks at
// the current hour, rain adds up the first three, and heat and frost search the 24-hour window.
INSTANTIATE_TEST_SUITE_P(
    Casos, UmbralesAvisos,
    ::testing::Values(
        CasoAviso{"ninguno", prevision(std::vector<Hora>(26)), {}},
        // 14:00 UTC son las 15 h del cloud.
        CasoAviso{"calor34",
                  conUna(14, {.temperatura = 34}),
                  {{C::naranja, IconosTiempo::calor,
                    u"Hasta 34 °C a las 15 h: más carga para los condensadores"_s}}},
        CasoAviso{
            "calor38Rojo",
            conUna(2, {.temperatura = 38}),
            {{C::rojo, IconosTiempo::calor, u"Hasta 38 °C a las 3 h: más carga para los condensadores"_s}}},
        CasoAviso{"calor32Justo",
                  conUna(0, {.temperatura = 32}),
                  {{C::naranja, IconosTiempo::calor,
                    u"Hasta 32 °C a las 1 h: más carga para los condensadores"_s}}},
        CasoAviso{"calor31_9", conUna(3, {.temperatura = 31.9}), {}},
        // Pasadas 24 h no cuenta: la 25 (índice 25) queda fuera, la 24 dentro.
        CasoAviso{"calorFueraDeVentana", conUna(25, {.temperatura = 40}), {}},
        CasoAviso{
            "calorEnElLimite",
            conUna(24, {.temperatura = 40}),
            {{C::rojo, IconosTiempo::calor, u"Hasta 40 °C a las 1 h: más carga para los condensadores"_s}}},
        CasoAviso{"dosMaximosLaPrimera",
                  [] {
                      std::vector<Hora> h(26);
                      h[5].temperatura = 35;
                      // Same maximum as index 5. Keeping the later one would say 10 h instead of
                      // the expected 6 h.
                      h[9].temperatura = 35;
                      return prevision(h);
                  }(),
                  {{C::naranja, IconosTiempo::calor,
                    u"Hasta 35 °C a las 6 h: más carga para los condensadores"_s}}},
        CasoAviso{"heladaSinMenos",
                  conUna(22, {.temperatura = -0.3}),
                  {{C::azul, IconosTiempo::helada, u"Helada: 0 °C a las 23 h"_s}}},
        CasoAviso{"heladaCero",
                  conUna(6, {.temperatura = 0}),
                  {{C::azul, IconosTiempo::helada, u"Helada: 0 °C a las 7 h"_s}}},
        CasoAviso{"sinHelada0_1", conUna(6, {.temperatura = 0.1}), {}},
        CasoAviso{"humedadAhora",
                  conUna(0, {.humedad = 85}),
                  {{C::naranja, IconosTiempo::humedad,
                    u"Humedad del 85 %: más condensación y hielo en puertas"_s}}},
        CasoAviso{"humedadLuegoNo", conUna(2, {.humedad = 90}), {}},
        CasoAviso{"viento13_9",
                  conUna(7, {.viento = 13.9}),
                  {{C::naranja, IconosTiempo::viento, u"Viento de hasta 50 km/h"_s}}},
        CasoAviso{"viento13_8", conUna(7, {.viento = 13.8}), {}},
        CasoAviso{"lluviaTresHoras",
                  [] {
                      std::vector<Hora> h(26);
                      h[0].lluvia = 0.4;
                      h[1].lluvia = 0.3;
                      h[2].lluvia = 0.3;
                      // Fourth hour, outside the sum: 0.4 + 0.3 + 0.3 gives the expected 1,0 mm,
                      // and counting this one would give 6,0.
                      h[3].lluvia = 5;
                      return prevision(h);
                  }(),
                  {{C::azul, IconosTiempo::lluvia, u"Lluvia en las próximas 3 h (1,0 mm)"_s}}},
        CasoAviso{"lluviaCuartaHoraNo", conUna(3, {.lluvia = 5}), {}},
        CasoAviso{
            "unaSolaHora",
            prevision({{.temperatura = -2, .humedad = 99.5, .viento = 20, .lluvia = 2}}),
            {{C::azul, IconosTiempo::helada, u"Helada: -2 °C a las 1 h"_s},
             {C::naranja, IconosTiempo::humedad, u"Humedad del 100 %: más condensación y hielo en puertas"_s},
             {C::naranja, IconosTiempo::viento, u"Viento de hasta 72 km/h"_s},
             {C::azul, IconosTiempo::lluvia, u"Lluvia en las próximas 3 h (2,0 mm)"_s}}},
        CasoAviso{
            "todosEnOrden",
            [] {
                std::vector<Hora> h(26);
                // Sets off three alerts at the earliest hour (15 m/s is 54 km/h), yet they are
                // expected after the heat of index 12 and the frost of index 20. The order goes by
                // kind of alert, not by time.
                h[0] = {.temperatura = 10, .humedad = 95, .viento = 15, .lluvia = 1};
                h[12].temperatura = 36;
                h[20].temperatura = -1;
                return prevision(h);
            }(),
            {{C::naranja, IconosTiempo::calor, u"Hasta 36 °C a las 13 h: más carga para los condensadores"_s},
             {C::azul, IconosTiempo::helada, u"Helada: -1 °C a las 21 h"_s},
             {C::naranja, IconosTiempo::humedad, u"Humedad del 95 %: más condensación y hielo en puertas"_s},
             {C::naranja, IconosTiempo::viento, u"Viento de hasta 54 km/h"_s},
             {C::azul, IconosTiempo::lluvia, u"Lluvia en las próximas 3 h (1,0 mm)"_s}}},
        // Un número desmedido de fuera no se convierte en un entero cualquiera (negativo, por ejemplo).
        CasoAviso{"desmedidos",
                  conUna(0, {.humedad = 1e300, .viento = 1e300}),
                  {{C::naranja, IconosTiempo::humedad,
                    u"Humedad del 9000000000000000 %: más condensación y hielo en puertas"_s},
                   {C::naranja, IconosTiempo::viento, u"Viento de hasta 9000000000000000 km/h"_s}}},
        CasoAviso{
            "sinDatos", prevision({{.temperatura = {}, .humedad = {}, .viento = {}, .lluvia = {}}}), {}}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(AvisosTiempo, LaHoraEsLaDelCloudEnVerano)
{
    // En julio el cloud va a UTC + 2: las 22:00 UTC son las 0 h del día siguiente.
    PrevisionTiempo p;
    // Built by hand because `prevision` starts in January, when the offset is one hour. With that
    // offset this entry would read 23 h.
    HoraTiempo h;
    h.hora = QDateTime(QDate(2025, 7, 10), QTime(22, 0), Qt::UTC);
    h.temperatura = 33;
    p.horas = {h};
    p.horaActual = h;
    // Has to be an ASSERT: it ends the test before `first()` is called on an empty list.
    ASSERT_EQ(avisosTiempo(p).size(), 1);
    EXPECT_EQ(avisosTiempo(p).first().texto, u"Hasta 33 °C a las 0 h: más carga para los condensadores"_s);
}

TEST(MuestraTiempo, TardeDeCalorDesdeLaHoraEnPunto)
{
    // 23:40 UTC del 31 de diciembre: hoy, en el cloud, ya es 1 de enero.
    const QDateTime ahora(QDate(2024, 12, 31), QTime(23, 40, 12), Qt::UTC);
    const PrevisionTiempo p = previsionDeMuestra(ahora);
    // Stops here if the size is wrong, since the checks below index up to 11.
    ASSERT_EQ(p.horas.size(), 12);
    EXPECT_EQ(p.horaActual, p.horas.first());
    EXPECT_EQ(p.horaActual.hora, QDateTime(QDate(2024, 12, 31), QTime(23, 0), Qt::UTC));
    // Index 3 is 23:00 + 3 h = 02:00 UTC, the 3 h named by the alert at the end. It matches the
    // maximum of 34 expected for the first day.
    EXPECT_EQ(p.horas[3].temperatura, 34.0);
    EXPECT_EQ(p.horas[11].humedad, 37.0);
    EXPECT_EQ(p.horas[7].simbolo, u"clearsky_night"_s);
    ASSERT_EQ(p.dias.size(), 3);
    EXPECT_EQ(p.dias[0], (DiaTiempo{QDate(2025, 1, 1), 19, 34, u"fair_day"_s}));
    EXPECT_EQ(p.dias[2], (DiaTiempo{QDate(2025, 1, 3), 17, 27, u"rainshowers_day"_s}));
    // Twenty minutes before the exact moment, 23:20:12, not before the hour rounded down to 23:00.
    EXPECT_EQ(p.actualizada, ahora.addSecs(-1200));
    // Su único aviso: el calor de 34 °C tres horas después de la hora en punto (las 3 h del cloud).
    EXPECT_EQ(textos(avisosTiempo(p)),
              QStringList{u"Hasta 34 °C a las 3 h: más carga para los condensadores"_s});
}

// `ventana` and `aspecto` (x, y, width, height of the item in the window) are the input; the rest
// is the expected placement. `borde` is the side of the card facing the item, 8 away from it: its
// top when `debajo` is true, its bottom otherwise.
struct CasoFicha
{
    const char* nombre;
    QSizeF ventana;
    QRectF aspecto;
    double izquierda, ancho;
    bool debajo;
    double alturaMaxima, borde;
};

class ColocacionFichaTiempo : public ::testing::TestWithParam<CasoFicha>
{
};

// Checks the exact numbers of a case first, then a rule that holds for whatever case is added: the
// card keeps 12 from the sides.
TEST_P(ColocacionFichaTiempo, SeColocaJuntoAlElemento)
{
    const auto& c = GetParam();
    const ColocacionFicha f = DetalleTiempo::_ficha(c.ventana, c.aspecto);
    EXPECT_DOUBLE_EQ(f.izquierda, c.izquierda) << c.nombre;
    EXPECT_DOUBLE_EQ(f.ancho, c.ancho) << c.nombre;
    EXPECT_EQ(f.debajo, c.debajo) << c.nombre;
    EXPECT_DOUBLE_EQ(f.alturaMaxima, c.alturaMaxima) << c.nombre;
    EXPECT_DOUBLE_EQ(f.borde, c.borde) << c.nombre;
    // Nunca se sale por los lados (si la ventana da para el margen).
    EXPECT_GE(f.izquierda, 12) << c.nombre;
    // A window narrower than the card plus both margins cannot meet the right-hand limit, so it is
    // not asked to. The narrow case just qualifies: 276 + 24 = 300, and the card ends at 288.
    if (c.ventana.width() >= f.ancho + 24) {
        EXPECT_LE(f.izquierda + f.ancho, c.ventana.width() - 12) << c.nombre;
    }
}

// In "abajo" the item's centre is 450, so a card 360 wide starts at 270; its bottom is 650 - 8 =
// 642 and 642 - 12 leaves 630 of height. In "arriba" the top is 280 + 8 = 288 and 720 - 288 - 12
// leaves 420. "derecha" would start at 795 and is pulled back to 1000 - 12 - 360 = 628.
// "izquierda" has 368 below, under 420, but goes below because there is just 288 above.
INSTANTIATE_TEST_SUITE_P(Bordes, ColocacionFichaTiempo,
                         ::testing::Values(
                             // Abajo del todo: encima (abajo quedan 8, arriba 638).
                             CasoFicha{"abajo", {1000, 720}, {400, 650, 100, 50}, 270, 360, false, 630, 642},
                             // Con 428 debajo (al menos 420) va debajo aunque arriba haya más.
                             CasoFicha{"arriba", {1000, 720}, {400, 200, 100, 80}, 270, 360, true, 420, 288},
                             // Pegado a la izquierda y a la derecha: se ciñe a 12 del borde.
                             CasoFicha{"izquierda", {1000, 720}, {0, 300, 60, 40}, 12, 360, true, 360, 348},
                             CasoFicha{"derecha", {1000, 720}, {950, 300, 50, 40}, 628, 360, true, 360, 348},
                             // Ventana estrecha: 276 de ancho desde 12.
                             CasoFicha{"estrecha", {300, 720}, {100, 100, 80, 40}, 12, 276, true, 560, 148},
                             // Poco sitio a los dos lados: 160 como poco.
                             CasoFicha{"sinSitio", {1000, 200}, {400, 60, 100, 80}, 270, 360, true, 160, 148},
                             // Empate de sitio: debajo.
                             CasoFicha{
                                 "empate", {1000, 500}, {400, 200, 100, 100}, 270, 360, true, 180, 308}),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST(ColocacionFichaTiempo, RectanguloYAnclaPorLado)
{
    const auto encima = DetalleTiempo::_ficha({1000, 720}, {400, 650, 100, 50});
    // Above the item the bottom stays at 642 and the card grows upwards: 642 - 200 = 442.
    EXPECT_EQ(encima.rect(200), QRectF(270, 442, 360, 200));
    // A height of 900 is cut to the maximum of 630, which puts the top exactly on the margin of
    // 12.
    EXPECT_EQ(encima.rect(900), QRectF(270, 12, 360, 630));
    // The anchor is the middle of the side that touches `borde`: 270 + 180 = 450, here also the
    // item's centre.
    EXPECT_EQ(encima.ancla(), QPointF(450, 642));
    const auto debajo = DetalleTiempo::_ficha({1000, 720}, {400, 200, 100, 80});
    // Below the item it is the top that stays fixed, at 288, whatever the height up to the
    // maximum.
    EXPECT_EQ(debajo.rect(200), QRectF(270, 288, 360, 200));
    EXPECT_EQ(debajo.ancla(), QPointF(450, 288));
}

} // namespace AvisosTiempoTestInterno
