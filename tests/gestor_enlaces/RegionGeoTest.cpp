// Regiones del filtro de ubicación: la regla par-impar, la lectura de GeoJSON, las tablas y los activos
// de provincias y Portugal tal como se instalan.

#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/RegionGeo.h"

#include "Esperar.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace RegionGeoTestInterno {

// Points are latitude first, then longitude. The ring is not closed with a repeated first point,
// so the side from the last point back to the first has to be taken into account by the test
// itself.
const RegionGeo::Anillo cuadrado{{0, 0}, {0, 1}, {1, 1}, {1, 0}};

// Feeds small hand-written GeoJSON through the reader with the province tables; both callbacks
// receive the code and the properties of the feature. Exceptions are not caught here, and the
// tests for malformed input count on that.
std::vector<RegionGeo> leer(const char* geojson)
{
    return RegionesGeo::regionesDeTexto(
        QByteArray(geojson),
        [](const QString& c, const Json& p) { return RegionesGeo::comunidadProvincia(c, p); }, u"cod_prov"_s,
        [](const QString& c, const Json& p) { return RegionesGeo::nombreProvincia(c, p); });
}

TEST(RegionGeo, PuntoEnAnilloCuentaDentroLosBordesMenoresYFueraLosMayores)
{
    struct Caso
    {
        PosicionGeo p;
        bool dentro;
    };
    // The sides at 0 belong to the square and those at 1 do not. With this half-open rule, a point
    // on the border between two adjoining squares falls in one of them, not in both.
    const Caso casos[] = {
        {{0.5, 0.5}, true}, {{0, 0.5}, true}, {{0.5, 0}, true},     {{0, 0}, true},      {{1, 0.5}, false},
        {{0.5, 1}, false},  {{1, 1}, false},  {{-0.1, 0.5}, false}, {{0.5, 1.2}, false}, {{0.5, -0.2}, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RegionGeo::puntoEnAnillo(c.p, cuadrado), c.dentro) << c.p.latitud << ", " << c.p.longitud;
    // An empty ring contains nothing and must not be indexed.
    EXPECT_FALSE(RegionGeo::puntoEnAnillo({0.5, 0.5}, {}));
    // Un anillo cóncavo (una U): el hueco de la U queda fuera.
    const RegionGeo::Anillo u{{0, 0}, {0, 3}, {3, 3}, {3, 2}, {1, 2}, {1, 1}, {3, 1}, {3, 0}};
    // At latitude 2 the U has sides at longitudes 0, 1, 2 and 3. From 0.5 three of them lie to the
    // east, an odd number, so the point is inside; from 1.5 there are two, so it is outside. At
    // latitude 0.5 only the sides at 0 and 3 remain, and 1.5 is inside.
    EXPECT_TRUE(RegionGeo::puntoEnAnillo({2, 0.5}, u));
    EXPECT_FALSE(RegionGeo::puntoEnAnillo({2, 1.5}, u));
    EXPECT_TRUE(RegionGeo::puntoEnAnillo({0.5, 1.5}, u));
}

TEST(RegionGeo, ExtraerPartesSoloDePoligonosYConLaLongitudPrimero)
{
    struct Caso
    {
        const char* geometria;
        size_t partes;
    };
    // Each polygon contributes its outer ring alone, so the one with a hole counts as 1. An empty
    // polygon inside a MultiPolygon is skipped without losing the ones after it.
    const Caso casos[] = {
        {R"({"type":"Point","coordinates":[1,2]})", 0},
        {R"({"type":"LineString","coordinates":[[1,2],[3,4]]})", 0},
        {R"({"type":"Polygon","coordinates":[]})", 0},
        {R"({"type":"Polygon","coordinates":[[[0,0],[1,0],[1,1],[0,0]],[[0.2,0.2],[0.3,0.2],[0.2,0.3],[0.2,0.2]]]})",
         1},
        {R"({"type":"MultiPolygon","coordinates":[[[[0,0],[1,0],[1,1],[0,0]]],[],[[[5,5],[6,5],[6,6],[5,5]]]]})",
         2},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RegionesGeo::extraerPartes(Json::parse(c.geometria)).size(), c.partes) << c.geometria;

    // El hueco de un polígono no se guarda: un punto en él cuenta como dentro.
    RegionGeo conHueco;
    // Index 3 is the polygon with a hole in the table above, so that table cannot be reordered
    // without changing this line.
    conHueco.partes = RegionesGeo::extraerPartes(Json::parse(casos[3].geometria));
    EXPECT_TRUE(conHueco.contiene({0.22, 0.25}));

    // Enteros, altitud de más y el punto de cierre repetido.
    const auto partes = RegionesGeo::extraerPartes(
        Json::parse(R"({"type":"Polygon","coordinates":[[[-3,40,650],[-2,40],[-2,41],[-3,40]]]})"));
    ASSERT_EQ(partes.size(), 1U);
    ASSERT_EQ(partes[0].size(), 4U);
    // GeoJSON gives [-3,40,650] as longitude, latitude, altitude; the stored point swaps the first
    // two and drops the third.
    EXPECT_EQ(partes[0][0], (PosicionGeo{40, -3}));
    EXPECT_EQ(partes[0][3], partes[0][0]);
    EXPECT_THROW(RegionesGeo::extraerPartes(Json::parse(R"({"type":"Polygon","coordinates":[[["a",1]]]})")),
                 std::exception);
}

TEST(RegionGeo, LecturaNombraPorLaTablaOrdenaPorUnidadesYSeSaltaLoQueNoTienePartes)
{
    // Seven features go in and six regions come out, because the one with code 28 is a Point and
    // yields no parts. A numeric code 7 becomes "7" and a missing one "null"; codes outside the
    // table serve as their own name and have no community.
    const auto regiones = leer(R"({"features":[
        {"properties":{"cod_prov":"05"},"geometry":{"type":"Polygon","coordinates":[[[-5,40],[-4,40],[-4,41],[-5,40]]]}},
        {"properties":{"cod_prov":"50"},"geometry":{"type":"Polygon","coordinates":[[[-1,41],[0,41],[0,42],[-1,41]]]}},
        {"properties":{"cod_prov":"99"},"geometry":{"type":"MultiPolygon","coordinates":[[[[1,1],[2,1],[2,3],[1,1]]],[[[4,-1],[5,0],[4,0],[4,-1]]]]}},
        {"properties":{"cod_prov":7},"geometry":{"type":"Polygon","coordinates":[[[2,39],[3,39],[3,40],[2,39]]]}},
        {"properties":{},"geometry":{"type":"Polygon","coordinates":[[[2,39],[3,39],[3,40],[2,39]]]}},
        {"properties":{"cod_prov":"28"},"geometry":{"type":"Point","coordinates":[-3.7,40.4]}},
        {"properties":{"cod_prov":"01"},"geometry":{"type":"Polygon","coordinates":[[[-3,42],[-2,42],[-2,43],[-3,42]]]}}
    ]})");
    QStringList codigos;
    for (const RegionGeo& r : regiones)
        codigos << r.codigo + u"="_s + r.nombre + u'/' + r.comunidad.value_or(u"-"_s);
    // Por unidades UTF-16: dígitos, mayúsculas, minúsculas y "Á" (U+00C1) al final.
    EXPECT_EQ(codigos, (QStringList{u"7=7/-"_s, u"99=99/-"_s, u"50=Zaragoza/02"_s, u"null=null/-"_s,
                                    u"01=Álava/16"_s, u"05=Ávila/07"_s}));
    // Position 1 is region 99 after sorting. Its box covers both parts: latitudes 1 to 3 and -1 to
    // 0 give -1 to 3, and longitudes 1 to 2 and 4 to 5 give 1 to 5.
    const RegionGeo& r99 = regiones[1];
    EXPECT_EQ(r99.partes.size(), 2U);
    EXPECT_DOUBLE_EQ(r99.bounds.sur, -1);
    EXPECT_DOUBLE_EQ(r99.bounds.norte, 3);
    EXPECT_DOUBLE_EQ(r99.bounds.oeste, 1);
    EXPECT_DOUBLE_EQ(r99.bounds.este, 5);
    EXPECT_TRUE(r99.contiene({-0.25, 4.25}));
    // Latitude 0, longitude 3 is within the box but in the gap between the two parts, so the box
    // alone does not decide.
    EXPECT_FALSE(r99.contiene({0, 3}));
    EXPECT_THROW(leer(R"({"features":{}})"), std::exception);
    EXPECT_THROW(leer("no es json"), std::exception);
}

TEST(RegionGeo, ProvinciasDeComunidadEnOrdenDeCodigo)
{
    struct Caso
    {
        QString comunidad;
        QStringList provincias;
    };
    // Codes are compared as two-digit text: "5" finds nothing although "05" exists, and neither
    // does "20", which is past the last community.
    const Caso casos[] = {
        {u"05"_s, {u"35"_s, u"38"_s}},
        {u"01"_s, {u"04"_s, u"11"_s, u"14"_s, u"18"_s, u"21"_s, u"23"_s, u"29"_s, u"41"_s}},
        {u"16"_s, {u"01"_s, u"20"_s, u"48"_s}},
        {u"13"_s, {u"28"_s}},
        {u"20"_s, {}},
        {u"5"_s, {}},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(RegionesGeo::provinciasDeComunidad(c.comunidad), c.provincias) << c.comunidad.toStdString();
    int total = 0;
    for (int k = 1; k <= 19; ++k) {
        const QString codigo = QString::number(k).rightJustified(2, u'0');
        EXPECT_TRUE(RegionesGeo::nombreComunidad(codigo).has_value()) << codigo.toStdString();
        total += int(RegionesGeo::provinciasDeComunidad(codigo).size());
    }
    // The sum over communities 01 to 19 must match the 52 provinces expected from the assets
    // below; a province left out of the table would lower it.
    EXPECT_EQ(total, 52);
}

TEST(RegionGeo, LosActivosSituanCadaCiudadEnSuProvinciaYSoloEnElla)
{
    const RegionesGeo::Lista provincias = esperar(RegionesGeo::cargarProvincias());
    const RegionesGeo::Region portugal = esperar(RegionesGeo::cargarPortugal());
    // Both results are dereferenced from here on, so an empty one has to stop the test.
    ASSERT_TRUE(provincias);
    ASSERT_TRUE(portugal);
    ASSERT_EQ(provincias->size(), 52U);
    // The two accented names close the list because "Á" sorts after the unaccented capitals.
    EXPECT_EQ(provincias->at(50).nombre, u"Álava"_s);
    EXPECT_EQ(provincias->at(51).nombre, u"Ávila"_s);
    EXPECT_EQ(portugal->codigo, u"Portugal"_s);
    // Cargadas una vez: las mismas listas en cada llamada.
    EXPECT_EQ(esperar(RegionesGeo::cargarProvincias()).get(), provincias.get());
    // Addresses are compared, not contents, so a second load with equal data would fail.
    EXPECT_EQ(esperar(RegionesGeo::cargarPortugal()).get(), portugal.get());
    for (const RegionGeo& r : *provincias)
        EXPECT_TRUE(r.comunidad.has_value()) << r.codigo.toStdString();

    struct Ciudad
    {
        const char* nombre;
        PosicionGeo p;
        QString region;
    };
    // An empty region marks a point that must fall in none, such as Andorra or the open sea.
    const Ciudad ciudades[] = {
        {"Madrid", {40.4168, -3.7038}, u"28"_s},      {"Sevilla", {37.3891, -5.9845}, u"41"_s},
        {"Barcelona", {41.3874, 2.1686}, u"08"_s},    {"Mallorca", {39.6, 2.9}, u"07"_s},
        {"Gran Canaria", {27.95, -15.6}, u"35"_s},    {"Tenerife", {28.27, -16.64}, u"38"_s},
        {"Bilbao", {43.2630, -2.9350}, u"48"_s},      {"Vitoria", {42.8467, -2.6716}, u"01"_s},
        {"Ceuta", {35.8894, -5.3213}, u"51"_s},       {"Zaragoza", {41.6488, -0.8891}, u"50"_s},
        {"Évora", {38.5714, -7.9135}, u"Portugal"_s}, {"Braga", {41.5454, -8.4265}, u"Portugal"_s},
        {"Andorra", {42.5063, 1.5218}, QString()},    {"Mar", {38.0, 2.0}, QString()},
    };
    for (const Ciudad& c : ciudades) {
        QStringList donde;
        // The box is tried first and the rings are walked only if it matches. The loop does not
        // stop at the first hit, so two overlapping regions would both be listed and the
        // comparison would fail.
        for (const RegionGeo& r : *provincias)
            if (r.enCaja(c.p) && r.contiene(c.p))
                donde << r.codigo;
        if (portugal->enCaja(c.p) && portugal->contiene(c.p))
            donde << portugal->codigo;
        EXPECT_EQ(donde, c.region.isEmpty() ? QStringList() : QStringList{c.region}) << c.nombre;
    }
}

} // namespace RegionGeoTestInterno
