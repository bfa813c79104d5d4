// Búsqueda y filtro de ubicación de la rejilla (con y sin lo guardado entre reconstrucciones) y las
// medidas de la rejilla para una ventana.

#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/FiltroEnlaces.h"
#include "Kit/Rejilla/GridReordenable.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/RejillaTarjetas.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace FiltroEnlacesTestInterno {

// Dos provincias de juguete: "28" es el cuadrado (40..41, -4..-3) y "08" el de (41..42, 2..3); Portugal
// el de (38..42, -9..-7).
FiltroUbicacion ubicacion(QSet<QString> provincias, bool portugal)
{
    // Echoes the first argument and ignores the properties, so the fixture needs no table of
    // province names.
    const auto nombre = [](const QString& c, const Json&) { return std::optional<QString>(c); };
    const auto nada = [](const QString&, const Json&) { return std::optional<QString>(); };
    FiltroUbicacion f;
    f.provincias = std::move(provincias);
    f.portugal = portugal;
    // GeoJSON points are longitude first: [-4,40] is latitude 40, longitude -4, the reverse of the
    // argument order of `instalacion`. Each ring repeats its first point at the end to close
    // itself.
    f.regiones = std::make_shared<const std::vector<RegionGeo>>(RegionesGeo::regionesDeTexto(
        R"({"features":[
        {"properties":{"cod_prov":"28"},"geometry":{"type":"Polygon","coordinates":[[[-4,40],[-3,40],[-3,41],[-4,41],[-4,40]]]}},
        {"properties":{"cod_prov":"08"},"geometry":{"type":"Polygon","coordinates":[[[2,41],[3,41],[3,42],[2,42],[2,41]]]}}]})",
        nada, u"cod_prov"_s, nombre));
    auto pt = RegionesGeo::regionesDeTexto(
        R"({"features":[{"properties":{"name":"Portugal"},"geometry":{"type":"Polygon","coordinates":[[[-9,38],[-7,38],[-7,42],[-9,42],[-9,38]]]}}]})",
        nada, u"name"_s, nombre);
    // `front()` needs at least one region, so the literal above must keep its single feature with
    // the "name" property.
    f.regionPortugal = std::make_shared<const RegionGeo>(pt.front());
    return f;
}

// An absent coordinate leaves its key out of the object instead of storing null. Name and client
// are the same for every installation built here, so a search for "camion" or "norte" matches any
// link that carries one.
Json instalacion(std::optional<double> lat, std::optional<double> lng)
{
    Json i = {{"nombre", "Camión Norte"}, {"cliente", "Frío Ibérico"}};
    if (lat)
        i["latitud"] = *lat;
    if (lng)
        i["longitud"] = *lng;
    return i;
}

// `inst` becomes the single object under "instalaciones", not an array. Without a description the
// key is still there, holding an empty text.
Json enlace(qint64 id, const char* titulo, Json inst, const char* descripcion = "")
{
    return {{"id", id}, {"titulo", titulo}, {"descripcion", descripcion}, {"instalaciones", std::move(inst)}};
}

// Keeps the order of the rows, so the comparisons below check the order of the results as well as
// which rows passed.
QList<qint64> ids(const QList<Json>& filas)
{
    QList<qint64> r;
    for (const Json& f : filas)
        r.append(f["id"].get<qint64>());
    return r;
}

TEST(FiltroEnlaces, CoincideNormalizaLaConsultaYCadaTexto)
{
    struct Caso
    {
        QString busqueda;
        QString texto;
        std::optional<QString> nombre, cliente, descripcion;
        bool coincide;
    };
    // The whole query has to appear inside one field. "ibérico central" fails because the client
    // holds one word and the description the other, and "norte sur" fails the same way across
    // title and name. An empty query matches even when every field is empty.
    const Caso casos[] = {
        {u"camion"_s, u"Sala"_s, u"Camión Norte"_s, {}, {}, true},
        {u"  CAMIÓN "_s, u"Sala"_s, u"Camión Norte"_s, {}, {}, true},
        {u"camion"_s, u"CAMIÓN"_s, {}, {}, {}, true},
        {u"frio"_s, u"Sala"_s, u"Norte"_s, u"Frío Ibérico"_s, {}, true},
        {u"ibérico central"_s, u"Sala"_s, {}, u"Frío Ibérico"_s, u"Central"_s, false},
        {u"central"_s, u"Sala"_s, {}, {}, u"la CENTRAL"_s, true},
        {u"norte sur"_s, u"Norte"_s, u"Sur"_s, {}, {}, false},
        {u"pena"_s, u"Peña Grande"_s, {}, {}, {}, true}, // la eñe pierde la tilde
        {u""_s, u""_s, {}, {}, {}, true},
    };
    // `coincide` gets a query that has already gone through `normalizarConsulta`, while the fields
    // go in raw, with their capitals and accents.
    for (const Caso& c : casos)
        EXPECT_EQ(FiltroEnlaces::coincide(FiltroEnlaces::normalizarConsulta(c.busqueda), c.texto, c.nombre,
                                          c.cliente, c.descripcion),
                  c.coincide)
            << c.busqueda.toStdString() << " / " << c.texto.toStdString();
}

TEST(FiltroEnlaces, PasaFiltroUbicacionPorCajaYAnillo)
{
    struct Caso
    {
        const char* nombre;
        QSet<QString> provincias;
        bool portugal;
        std::optional<Json> inst;
        bool pasa;
    };
    // Edges are half open: latitude 40.0 is inside "28" and 41.0 is already outside. Chosen areas
    // add up, so a point passes when it falls in any of them. "41" has no shape in the fixture, so
    // choosing it lets nothing through, yet it still counts as an active filter.
    const Caso casos[] = {
        {"sin filtro, sin coordenadas", {}, false, instalacion({}, {}), true},
        {"sin filtro, sin instalación", {}, false, std::nullopt, true},
        {"con filtro, sin instalación", {u"28"_s}, false, std::nullopt, false},
        {"sin longitud", {u"28"_s}, false, instalacion(40.5, {}), false},
        {"sin latitud", {u"28"_s}, false, instalacion({}, -3.5), false},
        {"en Madrid", {u"28"_s}, false, instalacion(40.5, -3.5), true},
        {"borde sur", {u"28"_s}, false, instalacion(40.0, -3.5), true},
        {"borde norte", {u"28"_s}, false, instalacion(41.0, -3.5), false},
        {"en Barcelona sin elegirla", {u"28"_s}, false, instalacion(41.5, 2.5), false},
        {"dos provincias", {u"28"_s, u"08"_s}, false, instalacion(41.5, 2.5), true},
        {"Portugal", {}, true, instalacion(39.0, -8.0), true},
        {"Portugal sin elegirlo", {u"28"_s}, false, instalacion(39.0, -8.0), false},
        {"Portugal y Madrid, en Madrid", {u"28"_s}, true, instalacion(40.5, -3.5), true},
        {"provincia sin forma", {u"41"_s}, false, instalacion(37.4, -6.0), false},
    };
    for (const Caso& c : casos) {
        const FiltroUbicacion f = ubicacion(c.provincias, c.portugal);
        // A null pointer stands for a link with no installation, which is a different case from an
        // installation without coordinates.
        EXPECT_EQ(f.pasa(c.inst ? &*c.inst : nullptr), c.pasa) << c.nombre;
    }
    // Un número en texto no es un número.
    Json texto = instalacion({}, {});
    // The point (40.5, -3.5) lies inside "28" and the longitude is a real number, so the type of
    // the latitude is the sole reason for the rejection.
    texto["latitud"] = "40.5";
    texto["longitud"] = -3.5;
    EXPECT_FALSE(ubicacion({u"28"_s}, false).pasa(&texto));
    // Two provinces plus one for Portugal.
    EXPECT_EQ(ubicacion({u"28"_s, u"08"_s}, true).elegidas(), 3);
}

TEST(FiltroEnlaces, FiltraEnlacesYGruposConLaUbicacionYLaBusqueda)
{
    // Link 1 falls in "28", link 2 in "08" and link 4 in Portugal. Link 3 has no coordinates, so
    // it shows up only while no location is set.
    const QList<Json> enlaces{
        enlace(1, "Sala de máquinas", instalacion(40.5, -3.5)),
        enlace(2, "Cámara", instalacion(41.5, 2.5), "Túnel de congelación"),
        enlace(3, "Oficina", instalacion({}, {})),
        enlace(4, "Muelle", instalacion(39.0, -8.0)),
    };
    // The same object serves the whole test, so the order of the steps matters: each one starts
    // from the location and the remembered texts left by the previous ones.
    FiltroEnlaces f;
    EXPECT_EQ(ids(f.filtrar(QString(), enlaces)), (QList<qint64>{1, 2, 3, 4}));
    EXPECT_EQ(ids(f.filtrar(FiltroEnlaces::normalizarConsulta(u"TUNEL"_s), enlaces)), (QList<qint64>{2}));
    EXPECT_EQ(ids(f.filtrar(FiltroEnlaces::normalizarConsulta(u"camion"_s), enlaces)),
              (QList<qint64>{1, 2, 3, 4}));
    f.setUbicacion(ubicacion({u"28"_s, u"08"_s}, false));
    EXPECT_EQ(ids(f.filtrar(QString(), enlaces)), (QList<qint64>{1, 2}));
    EXPECT_EQ(f.contar(FiltroEnlaces::normalizarConsulta(u"cámara"_s), enlaces), 1);
    // Lo guardado se rehace al cambiar el filtro.
    f.setUbicacion(ubicacion({}, true));
    EXPECT_EQ(ids(f.filtrar(QString(), enlaces)), (QList<qint64>{4}));
    // A default-constructed filter chooses nothing, which brings back link 3 too, despite its
    // missing coordinates.
    f.setUbicacion({});
    EXPECT_EQ(ids(f.filtrar(QString(), enlaces)), (QList<qint64>{1, 2, 3, 4}));
    // Tras otra carga, `olvidar` deja ver el texto nuevo del mismo enlace.
    QList<Json> recargados = enlaces;
    // Writing through the non-const list detaches it from `enlaces`, which keeps "Sala de
    // máquinas" for the groups below. The id is still 1, so the new title arrives under an id
    // already seen.
    recargados[0]["titulo"] = "Cuadro eléctrico";
    f.olvidar();
    EXPECT_EQ(ids(f.filtrar(FiltroEnlaces::normalizarConsulta(u"cuadro"_s), recargados)), (QList<qint64>{1}));

    const Json grupoNorte = {
        {"id", 10}, {"titulo", "Norte"}, {"enlaces", Json::array({enlaces[1], enlaces[2]})}};
    // "camiones" is not contained in "Camión Norte", so a search for it can match this group by
    // its title but no link by its installation.
    const Json grupoVacio = {{"id", 11}, {"titulo", "Camiones"}, {"enlaces", Json::array()}};
    // This is link 1 with its first title, although `f` last saw it as "Cuadro eléctrico". None of
    // the group searches below depends on either title.
    const Json grupoMadrid = {{"id", 12}, {"titulo", "Centro"}, {"enlaces", Json::array({enlaces[0]})}};
    const QList<Json> grupos{grupoNorte, grupoVacio, grupoMadrid};
    const auto norm = FiltroEnlaces::normalizarConsulta;
    EXPECT_EQ(ids(f.gruposFiltrados(QString(), grupos)), (QList<qint64>{10, 11, 12}));
    // El título de un grupo basta aunque ningún enlace suyo coincida.
    EXPECT_EQ(ids(f.gruposFiltrados(norm(u"camiones"_s), grupos)), (QList<qint64>{11}));
    // Group 10 is called "Norte"; it stays because link 3, inside it, is titled "Oficina".
    EXPECT_EQ(ids(f.gruposFiltrados(norm(u"oficina"_s), grupos)), (QList<qint64>{10}));
    f.setUbicacion(ubicacion({u"28"_s}, false));
    // Con ubicación, un grupo sin ningún enlace en ella no se ve aunque coincida su título.
    EXPECT_EQ(ids(f.gruposFiltrados(QString(), grupos)), (QList<qint64>{12}));
    // "Norte" es el título de 10 y el nombre de la instalación de 12: solo 12 tiene un enlace en Madrid.
    EXPECT_EQ(ids(f.gruposFiltrados(norm(u"norte"_s), grupos)), (QList<qint64>{12}));
    // La ubicación y la búsqueda pueden cumplirlas enlaces distintos del grupo.
    f.setUbicacion(ubicacion({u"08"_s}, false));
    // Link 2 meets the location and link 3 the search, though link 3 has no coordinates and would
    // fail the location by itself.
    EXPECT_EQ(ids(f.gruposFiltrados(norm(u"oficina"_s), grupos)), (QList<qint64>{10}));
}

TEST(GeometriaRejilla, AltoBaseYAnchosParaUnaVentana)
{
    struct Caso
    {
        QSizeF ventana;
        double escala;
        bool barra;
        double alto, anchoMaximo, arriba, abajo;
    };
    // The height is (window height − 56) × 0.47 × scale, and the maximum width is 1.6 times that:
    // (1080 − 56) × 0.47 = 481.28, then 770.048. The 56 comes off with or without the bar; the bar
    // changes just the top margin, 84 against 16. The 600-wide window has 76 at the bottom instead
    // of 16.
    const Caso casos[] = {
        {{1920, 1080}, 1.0, true, 481.28, 770.048, 84, 16},
        {{1920, 1080}, 0.75, true, 360.96, 577.536, 84, 16},
        {{1920, 1080}, 0.5, false, 240.64, 385.024, 16, 16},
        {{600, 1080}, 1.0, false, 481.28, 770.048, 16, 76},
        {{1280, 800}, 1.0, true, (800 - 56) * 0.47, (800 - 56) * 0.47 * 1.6, 84, 16},
    };
    for (const Caso& c : casos) {
        const auto g = GeometriaRejilla::calcular(c.ventana, c.escala, c.barra);
        EXPECT_NEAR(g.altoCelda, c.alto, 1e-9);
        EXPECT_NEAR(g.anchoMaximo, c.anchoMaximo, 1e-9);
        EXPECT_EQ(g.margenes.top(), c.arriba);
        EXPECT_EQ(g.margenes.bottom(), c.abajo);
        EXPECT_EQ(g.margenes.left(), 16);
    }
    // El ancho de la ventana no cambia el alto.
    EXPECT_EQ(GeometriaRejilla::calcular({800, 1080}, 1, true).altoCelda,
              GeometriaRejilla::calcular({2400, 1080}, 1, true).altoCelda);
    // 1632 de ancho disponible: ⌈1600 / 786,048⌉ = 3 columnas de (1600 − 32) / 3.
    const auto d = GridReordenable::Disposicion::calcular(1632 - 32, 770.048, 16);
    // Two columns would be (1600 − 16) / 2 = 792 wide, over the maximum of 770.048, so a third is
    // needed.
    EXPECT_EQ(d.columnas, 3);
    // The 32 is the two gaps of 16 between three columns, which leaves cells of about 522.67.
    EXPECT_NEAR(d.anchoCelda, (1600.0 - 32) / 3, 1e-9);
}

} // namespace FiltroEnlacesTestInterno
