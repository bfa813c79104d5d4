// La lectura de la respuesta compacta del servicio de previsiones (escrita como la documenta el servicio:
// hora a hora y luego cada seis horas), la entrada en vigor, los días en la zona del cloud (también a
// medianoche y con el cambio de hora), los tipos que rompen la lectura, y los textos: fechas HTTP,
// descripciones de símbolos, rumbos y grados.

#include "Diagrama/Tiempo/PrevisionTiempo.h"
#include "Diagrama/Tiempo/TextosTiempo.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
namespace PrevisionTiempoTestInterno {

using Json = nlohmann::ordered_json;

QDateTime utc(int anio, int mes, int dia, int hora, int minuto = 0)
{
    return QDateTime(QDate(anio, mes, dia), QTime(hora, minuto), Qt::UTC);
}

std::string iso(const QDateTime& t)
{
    return t.toString(Qt::ISODate).toStdString();
}

// Una entrada de la serie como las del servicio: `instant.details` y el periodo (1 o 6 horas) con su símbolo
// y su precipitación.
Json entrada(const QDateTime& t, std::optional<double> temperatura, int periodo = 1,
             const char* simbolo = "fair_day", double mm = 0)
{
    Json detalles = {{"air_pressure_at_sea_level", 1012.3},
                     {"relative_humidity", 70},
                     {"wind_from_direction", 200.5},
                     {"wind_speed", 3.1}};
    if (temperatura)
        detalles["air_temperature"] = *temperatura;
    Json datos = {{"instant", {{"details", detalles}}}};
    const Json bloque = {{"summary", {{"symbol_code", simbolo}}},
                         {"details", {{"precipitation_amount", mm}}}};
    if (periodo == 1)
        datos["next_1_hours"] = bloque;
    datos["next_6_hours"] = {{"summary", {{"symbol_code", "rain"}}},
                             {"details", {{"precipitation_amount", 9.9}}}};
    return {{"time", iso(t)}, {"data", datos}};
}

Json feature(Json serie, Json meta = {{"updated_at", "2025-01-15T09:41:07Z"}})
{
    return {{"type", "Feature"},
            {"geometry", {{"type", "Point"}, {"coordinates", {-3.7, 40.2, 650}}}},
            {"properties", {{"meta", meta}, {"timeseries", serie}}}};
}

// Hora a hora desde `desde` durante `horas`, y luego `seis` entradas cada seis horas.
Json serieDocumentada(const QDateTime& desde, int horas, int seis)
{
    Json serie = Json::array();
    for (int i = 0; i < horas; ++i)
        serie.push_back(entrada(desde.addSecs(3600LL * i), 10.0 + i));
    const QDateTime fin = desde.addSecs(3600LL * (horas - 1));
    for (int i = 1; i <= seis; ++i)
        serie.push_back(entrada(fin.addSecs(6 * 3600LL * i), 5.0 - i, 6));
    return serie;
}

TEST(LecturaPrevision, HoraAHoraYLuegoCadaSeisHoras)
{
    const QDateTime ahora = utc(2025, 1, 15, 10, 20);
    const auto p = PrevisionTiempo::desdeJson(feature(serieDocumentada(utc(2025, 1, 15, 10), 60, 8)), ahora);
    ASSERT_TRUE(p);
    // La serie horaria acaba donde empiezan los pasos de seis horas.
    ASSERT_EQ(p->horas.size(), 60);
    EXPECT_EQ(p->horaActual.hora, utc(2025, 1, 15, 10));
    EXPECT_EQ(p->horas.last().hora, utc(2025, 1, 17, 21));
    EXPECT_EQ(p->horaActual.temperatura, 10.0);
    EXPECT_EQ(p->horaActual.humedad, 70.0);
    EXPECT_EQ(p->horaActual.viento, 3.1);
    EXPECT_EQ(p->horaActual.direccionViento, 200.5);
    EXPECT_EQ(p->horaActual.presion, 1012.3);
    EXPECT_EQ(p->horaActual.simbolo, u"fair_day"_s);
    EXPECT_EQ(p->horaActual.precipitacion, 0.0);
    EXPECT_EQ(p->actualizada, QDateTime(QDate(2025, 1, 15), QTime(9, 41, 7), Qt::UTC));
    // Los días cuentan también las entradas de seis horas: el 18 solo las tiene de esas.
    ASSERT_GE(p->dias.size(), 4);
    EXPECT_EQ(p->dias[0].fecha, QDate(2025, 1, 15));
    EXPECT_EQ(p->dias[3].fecha, QDate(2025, 1, 18));
    EXPECT_EQ(p->dias[3].simbolo, u"rain"_s);
}

TEST(LecturaPrevision, SinUnaHoraTomaElPeriodoDeSeis)
{
    Json e = entrada(utc(2025, 1, 15, 10), 8.0);
    e["data"]["next_1_hours"] = nullptr;
    const auto p = PrevisionTiempo::desdeJson(feature(Json::array({e})), utc(2025, 1, 15, 10));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->horaActual.simbolo, u"rain"_s);
    EXPECT_EQ(p->horaActual.precipitacion, 9.9);

    Json sinPeriodo = entrada(utc(2025, 1, 15, 10), 8.0);
    sinPeriodo["data"].erase("next_1_hours");
    sinPeriodo["data"].erase("next_6_hours");
    const auto q = PrevisionTiempo::desdeJson(feature(Json::array({sinPeriodo})), utc(2025, 1, 15, 10));
    ASSERT_TRUE(q);
    EXPECT_FALSE(q->horaActual.simbolo);
    EXPECT_FALSE(q->horaActual.precipitacion);
}

// Un bloque con otro tipo rompe toda la lectura; un valor suelto con otro tipo solo falta.
class TiposLectura : public ::testing::TestWithParam<std::pair<const char*, bool>>
{
};

TEST_P(TiposLectura, BloqueDeOtroTipoFallaValorDeOtroTipoFalta)
{
    const auto& [ruta, falla] = GetParam();
    Json e = entrada(utc(2025, 1, 15, 10), 8.0);
    e["data"][Json::json_pointer(ruta)] = Json::array({1, 2});
    const Json respuesta = feature(Json::array({e}));
    if (falla) {
        EXPECT_THROW(PrevisionTiempo::desdeJson(respuesta, utc(2025, 1, 15, 10)), ErrorPrevisionTiempo)
            << ruta;
    } else {
        const auto p = PrevisionTiempo::desdeJson(respuesta, utc(2025, 1, 15, 10));
        ASSERT_TRUE(p) << ruta;
        EXPECT_FALSE(p->horaActual.temperatura) << ruta;
    }
}

INSTANTIATE_TEST_SUITE_P(Bloques, TiposLectura,
                         ::testing::Values(std::pair{"/instant", true}, std::pair{"/instant/details", true},
                                           std::pair{"/next_1_hours", true},
                                           std::pair{"/next_1_hours/details", true},
                                           std::pair{"/next_1_hours/summary", true},
                                           std::pair{"/instant/details/air_temperature", false}));

TEST(LecturaPrevision, LoQueNoEsUnaPrevisionDaNada)
{
    const QDateTime ahora = utc(2025, 1, 15, 10);
    EXPECT_FALSE(PrevisionTiempo::desdeJson(Json::array(), ahora));
    EXPECT_FALSE(PrevisionTiempo::desdeJson(Json{{"properties", {{"timeseries", "no"}}}}, ahora));
    EXPECT_FALSE(PrevisionTiempo::desdeJson(feature(Json::array()), ahora));
    // Entradas sin hora legible o sin `data` se saltan; sin ninguna, nada.
    Json sinHora = entrada(ahora, 1.0);
    sinHora["time"] = "ayer";
    Json sinDatos = entrada(ahora, 1.0);
    sinDatos["data"] = 3;
    EXPECT_FALSE(PrevisionTiempo::desdeJson(feature(Json::array({sinHora, sinDatos, 7})), ahora));
}

TEST(LecturaPrevision, LaEntradaEnVigorDejaFueraLasPasadas)
{
    const Json serie = serieDocumentada(utc(2025, 1, 15, 6), 10, 0);
    // A las 09:59 rige la de las 09:00: las de 06, 07 y 08 se van.
    const auto p = PrevisionTiempo::desdeJson(feature(serie), utc(2025, 1, 15, 9, 59));
    ASSERT_TRUE(p);
    EXPECT_EQ(p->horaActual.hora, utc(2025, 1, 15, 9));
    EXPECT_EQ(p->horas.size(), 7);
    // Todo en el futuro: la primera.
    const auto futura = PrevisionTiempo::desdeJson(feature(serie), utc(2025, 1, 15, 2));
    ASSERT_TRUE(futura);
    EXPECT_EQ(futura->horaActual.hora, utc(2025, 1, 15, 6));
    EXPECT_EQ(futura->horas.size(), 10);
    // Todo en el pasado: la última, sola.
    const auto pasada = PrevisionTiempo::desdeJson(feature(serie), utc(2025, 1, 16, 2));
    ASSERT_TRUE(pasada);
    EXPECT_EQ(pasada->horaActual.hora, utc(2025, 1, 15, 15));
    EXPECT_EQ(pasada->horas.size(), 1);
}

TEST(LecturaPrevision, DiasEnLaZonaDelCloudAMedianocheYConElCambioDeHora)
{
    // 29 de marzo de 2025 a las 20:00 UTC (21:00 en invierno) hasta el 30 a las 23:00 UTC (01:00 del 31 en
    // verano): el 30 tiene 23 horas de pared.
    Json serie = Json::array();
    for (int i = 0; i < 28; ++i) {
        const QDateTime t = utc(2025, 3, 29, 20).addSecs(3600LL * i);
        serie.push_back(entrada(t, double(i), 1,
                                i == 0    ? "fog"
                                : i == 14 ? "clearsky_day"
                                : i == 15 ? "rain"
                                          : "cloudy"));
    }
    const auto p = PrevisionTiempo::desdeJson(feature(serie), utc(2025, 3, 29, 20));
    ASSERT_TRUE(p);
    ASSERT_EQ(p->dias.size(), 3);
    EXPECT_EQ(p->dias[0], (DiaTiempo{QDate(2025, 3, 29), 0, 2, u"fog"_s}));
    // Del 30: de las 23:00 UTC del 29 (00:00 CET) a las 21:00 UTC del 30 (23:00 CEST). Las 11:00 UTC son
    // las 13:00 de verano (en invierno serían las 12:00).
    EXPECT_EQ(p->dias[1], (DiaTiempo{QDate(2025, 3, 30), 3, 25, u"rain"_s}));
    EXPECT_EQ(p->dias[2], (DiaTiempo{QDate(2025, 3, 31), 26, 27, u"cloudy"_s}));
}

// Una respuesta de miles de días se agrupa en su orden, un
// día por fecha, sin rehacer la búsqueda de su día por cada entrada.
TEST(LecturaPrevision, MilesDeDiasUnoPorFechaEnSuOrden)
{
    Json serie = Json::array();
    const QDateTime inicio = utc(2025, 1, 15, 12);
    constexpr int dias = 5000;
    for (int i = 0; i < dias; ++i)
        serie.push_back(entrada(inicio.addDays(i), double(i % 30), 6));
    const auto p = PrevisionTiempo::desdeJson(feature(serie), inicio);
    ASSERT_TRUE(p);
    ASSERT_EQ(p->dias.size(), dias);
    EXPECT_EQ(p->dias.first().fecha, QDate(2025, 1, 15));
    EXPECT_EQ(p->dias.last().fecha, QDate(2025, 1, 15).addDays(dias - 1));
    EXPECT_EQ(p->dias[31].minima, 1);
}

TEST(LecturaPrevision, SimboloDelDiaElMasCercanoALasTrece)
{
    // En invierno, UTC + 1: las 05, 11 y 17 UTC son las 06, 12 y 18; empate entre 12 y 14: la primera.
    const auto dia = [](std::initializer_list<std::pair<int, const char*>> horas) {
        Json serie = Json::array();
        for (const auto& [h, s] : horas)
            serie.push_back(entrada(utc(2025, 1, 15, h), 5.0, 1, s));
        return PrevisionTiempo::desdeJson(feature(serie), utc(2025, 1, 15, 0))->dias.value(0).simbolo;
    };
    EXPECT_EQ(dia({{5, "fog"}, {11, "clearsky_day"}, {17, "rain"}}), u"clearsky_day"_s);
    EXPECT_EQ(dia({{11, "fair_day"}, {13, "rain"}}), u"fair_day"_s);
    // Un día sin temperaturas no sale.
    Json serie = Json::array(
        {entrada(utc(2025, 1, 15, 10), std::nullopt), entrada(utc(2025, 1, 15, 11), std::nullopt)});
    EXPECT_TRUE(PrevisionTiempo::desdeJson(feature(serie), utc(2025, 1, 15, 10))->dias.isEmpty());
}

TEST(FechasHttp, FormasQueSeLeenYQueNo)
{
    EXPECT_EQ(HttpDate::parse(u"Wed, 15 Jan 2025 10:30:00 GMT"_s),
              QDateTime(QDate(2025, 1, 15), QTime(10, 30), Qt::UTC));
    EXPECT_EQ(HttpDate::parse(u"Sun, 06 Nov 1994 08:49:37 GMT"_s),
              QDateTime(QDate(1994, 11, 6), QTime(8, 49, 37), Qt::UTC));
    EXPECT_EQ(HttpDate::parse(u"Mon,  31  Mar 2025  23:59:59   GMT"_s),
              QDateTime(QDate(2025, 3, 31), QTime(23, 59, 59), Qt::UTC));
    for (const QString& mala : {u"Wed, 15 Foo 2025 10:30:00 GMT"_s, u"Wed, 15 jan 2025 10:30:00 GMT"_s,
                                u"Wed, xx Jan 2025 10:30:00 GMT"_s, u"Wed, 15 Jan 2025"_s, u""_s,
                                u"Wed, 31 Feb 2025 10:30:00 GMT"_s, u"Wed, 15 Jan 2025 25:30:00 GMT"_s}) {
        EXPECT_THROW(HttpDate::parse(mala), HttpDate::Error) << mala.toStdString();
        EXPECT_FALSE(fechaHttp(mala)) << mala.toStdString();
    }
    EXPECT_FALSE(fechaHttp(std::nullopt));
}

TEST(TextosTiempo, DescripcionesPorLaBaseDelCodigo)
{
    const std::vector<std::pair<std::optional<QString>, QString>> casos{
        {std::nullopt, u""_s},
        {u"clearsky_day"_s, u"Despejado"_s},
        {u"clearsky_polartwilight"_s, u"Despejado"_s},
        {u"fair_night"_s, u"Poco nuboso"_s},
        {u"partlycloudy_day"_s, u"Intervalos nubosos"_s},
        {u"cloudy"_s, u"Nublado"_s},
        {u"fog"_s, u"Niebla"_s},
        {u"lightrain"_s, u"Lluvia débil"_s},
        {u"heavyrainshowers_day"_s, u"Chubascos fuertes"_s},
        {u"lightrainshowers_night"_s, u"Chubascos débiles"_s},
        {u"heavysleet"_s, u"Aguanieve fuerte"_s},
        {u"lightsnow"_s, u"Nieve débil"_s},
        {u"lightrainandthunder"_s, u"Tormenta"_s},
        {u"snowshowersandthunder_day"_s, u"Tormenta"_s},
        {u"heavysnowshowers_day"_s, u"Nieve"_s},
        {u"sleetshowers_day"_s, u"Aguanieve"_s},
        {u"rainshowersandthunder"_s, u"Tormenta"_s},
        {u"drizzle"_s, u""_s},
    };
    for (const auto& [codigo, texto] : casos)
        EXPECT_EQ(descripcionTiempo(codigo), texto) << codigo.value_or(u"(nada)"_s).toStdString();
}

TEST(TextosTiempo, RumbosEnSusLimites)
{
    const std::vector<std::pair<double, QString>> casos{
        {0, u"N"_s},      {22.4, u"N"_s}, {22.5, u"NE"_s},  {67.5, u"E"_s},   {112.5, u"SE"_s}, {180, u"S"_s},
        {202.5, u"SO"_s}, {270, u"O"_s},  {292.5, u"NO"_s}, {337.4, u"NO"_s}, {337.5, u"N"_s},  {359, u"N"_s},
        {360, u"N"_s},    {-45, u"NO"_s}, {-22.5, u"N"_s},  {-202.5, u"S"_s}, {765, u"NE"_s},
    };
    for (const auto& [grados, rumbo] : casos)
        EXPECT_EQ(rumboViento(grados), rumbo) << grados;
}

TEST(TextosTiempo, GradosConComaYSinCeroNegativo)
{
    EXPECT_EQ(gradosTexto(-0.4), u"0"_s);
    EXPECT_EQ(gradosTexto(-0.04, 1), u"0,0"_s);
    EXPECT_EQ(gradosTexto(21.66, 1), u"21,7"_s);
    EXPECT_EQ(gradosTexto(-3.6), u"-4"_s);
    EXPECT_EQ(gradosTexto(1.0, 1), u"1,0"_s);
    EXPECT_EQ(gradosTexto(34), u"34"_s);
}

} // namespace PrevisionTiempoTestInterno
