/*
 * Reads provinces and Portugal from GeoJSON assets and answers point and code queries about them.
 * A loader first looks in its static slot; if that is empty, cargarRegiones reads the asset and
 * regionesDeTexto builds the regions, taking rings from extraerPartes and the name and community
 * from two callbacks. Malformed input raises an exception before the slot is filled, so a later
 * call tries again. The fixed tables supply names and link provinces to communities.
 */
#include "RegionGeo.h"

#include "Plataforma/Activos.h"
#include "Plataforma/Backend/LecturaJson.h"

#include <QFile>

#include <algorithm>
#include <array>
#include <stdexcept>
#include <utility>

using namespace Qt::StringLiterals;

namespace RegionGeoInterno {

// The pointers refer to string literals, which live for the whole run. The third field is a key
// into comunidades, not another province code.
struct Provincia
{
    const char16_t* codigo;
    const char16_t* nombre;
    const char16_t* comunidad;
};

// En orden ascendente de código.
constexpr std::array<Provincia, 52> provincias{{
    {u"01", u"Álava", u"16"},         {u"02", u"Albacete", u"08"},
    {u"03", u"Alicante", u"10"},      {u"04", u"Almería", u"01"},
    {u"05", u"Ávila", u"07"},         {u"06", u"Badajoz", u"11"},
    {u"07", u"Illes Balears", u"04"}, {u"08", u"Barcelona", u"09"},
    {u"09", u"Burgos", u"07"},        {u"10", u"Cáceres", u"11"},
    {u"11", u"Cádiz", u"01"},         {u"12", u"Castellón", u"10"},
    {u"13", u"Ciudad Real", u"08"},   {u"14", u"Córdoba", u"01"},
    {u"15", u"A Coruña", u"12"},      {u"16", u"Cuenca", u"08"},
    {u"17", u"Girona", u"09"},        {u"18", u"Granada", u"01"},
    {u"19", u"Guadalajara", u"08"},   {u"20", u"Gipuzkoa", u"16"},
    {u"21", u"Huelva", u"01"},        {u"22", u"Huesca", u"02"},
    {u"23", u"Jaén", u"01"},          {u"24", u"León", u"07"},
    {u"25", u"Lleida", u"09"},        {u"26", u"La Rioja", u"17"},
    {u"27", u"Lugo", u"12"},          {u"28", u"Madrid", u"13"},
    {u"29", u"Málaga", u"01"},        {u"30", u"Murcia", u"14"},
    {u"31", u"Navarra", u"15"},       {u"32", u"Ourense", u"12"},
    {u"33", u"Asturias", u"03"},      {u"34", u"Palencia", u"07"},
    {u"35", u"Las Palmas", u"05"},    {u"36", u"Pontevedra", u"12"},
    {u"37", u"Salamanca", u"07"},     {u"38", u"Santa Cruz de Tenerife", u"05"},
    {u"39", u"Cantabria", u"06"},     {u"40", u"Segovia", u"07"},
    {u"41", u"Sevilla", u"01"},       {u"42", u"Soria", u"07"},
    {u"43", u"Tarragona", u"09"},     {u"44", u"Teruel", u"02"},
    {u"45", u"Toledo", u"08"},        {u"46", u"Valencia", u"10"},
    {u"47", u"Valladolid", u"07"},    {u"48", u"Bizkaia", u"16"},
    {u"49", u"Zamora", u"07"},        {u"50", u"Zaragoza", u"02"},
    {u"51", u"Ceuta", u"18"},         {u"52", u"Melilla", u"19"},
}};

// Community codes overlap with province codes but mean something else: "01" is Andalucía here and
// Álava in provincias. Each code used in the third column of provincias needs an entry here, or
// nombreComunidad finds no name for it.
constexpr std::array<std::pair<const char16_t*, const char16_t*>, 19> comunidades{{
    {u"01", u"Andalucía"},       {u"02", u"Aragón"},
    {u"03", u"Asturias"},        {u"04", u"Baleares"},
    {u"05", u"Canarias"},        {u"06", u"Cantabria"},
    {u"07", u"Castilla y León"}, {u"08", u"Castilla-La Mancha"},
    {u"09", u"Cataluña"},        {u"10", u"Comunitat Valenciana"},
    {u"11", u"Extremadura"},     {u"12", u"Galicia"},
    {u"13", u"Madrid"},          {u"14", u"Murcia"},
    {u"15", u"Navarra"},         {u"16", u"País Vasco"},
    {u"17", u"La Rioja"},        {u"18", u"Ceuta"},
    {u"19", u"Melilla"},
}};

// The match is on exact text, so "1" does not find "01". The returned pointer refers to the static
// table and stays valid; an unknown code gives null.
const Provincia* provincia(const QString& codigo)
{
    for (const Provincia& p : provincias)
        if (codigo == QStringView(p.codigo))
            return &p;
    return nullptr;
}

// La forma de texto de un valor JSON: el texto tal cual, lo demás como lo escribe JSON ("null", 7…).
QString comoTexto(const RegionesGeo::Json& valor)
{
    // Strings are handled apart because dump() would wrap them in quotes, and the codes would then
    // match nothing in the tables.
    if (valor.is_string())
        return QString::fromStdString(valor.get<std::string>());
    return QString::fromStdString(valor.dump());
}

// Uses at() because it throws on a missing key, while operator[] on a const object requires the
// key to exist. The reference returned is valid only as long as the object passed in.
const RegionesGeo::Json& miembro(const RegionesGeo::Json& objeto, const char* nombre)
{
    if (!objeto.is_object())
        throw std::runtime_error("se esperaba un objeto");
    return objeto.at(nombre);
}

// Las dos ranuras de toda la ejecución.
RegionesGeo::Lista& ranuraProvincias()
{
    // Starts as a null pointer, which the loader reads as "not loaded yet".
    static RegionesGeo::Lista lista;
    return lista;
}

RegionesGeo::Region& ranuraPortugal()
{
    static RegionesGeo::Region region;
    return region;
}

} // namespace RegionGeoInterno

// Casts a ray from the point towards greater longitudes and flips the answer at each edge it
// crosses. For a square from 0 to 10 on both axes, the point (5, 5) crosses only the edge at
// longitude 10 and is inside; at longitude -5 it crosses two edges and is outside. An empty ring
// contains nothing.
bool RegionGeo::puntoEnAnillo(PosicionGeo p, const Anillo& anillo)
{
    bool dentro = false;
    const size_t n = anillo.size();
    if (n == 0)
        return false;
    // Starting with the last vertex as the previous one closes the ring, whether or not the data
    // repeats its first point at the end.
    size_t j = n - 1;
    for (size_t i = 0; i < n; ++i) {
        const PosicionGeo& a = anillo[i];
        const PosicionGeo& b = anillo[j];
        // An edge counts only if its ends lie on different sides of the point's latitude. This
        // skips horizontal edges, which would divide by zero below, and makes a vertex shared by
        // two edges that continue upwards count once.
        if ((a.latitud > p.latitud) != (b.latitud > p.latitud)) {
            const double x =
                (b.longitud - a.longitud) * (p.latitud - a.latitud) / (b.latitud - a.latitud) + a.longitud;
            if (p.longitud < x)
                dentro = !dentro;
        }
        j = i;
    }
    return dentro;
}

// Each part is tested by itself, so overlapping parts do not cancel each other out. A region
// without parts contains nothing.
bool RegionGeo::contiene(PosicionGeo p) const
{
    return std::any_of(partes.begin(), partes.end(), [&](const Anillo& a) { return puntoEnAnillo(p, a); });
}

// Cheaper than contiene but only approximate: a point can be in the box and still outside all the
// rings.
bool RegionGeo::enCaja(PosicionGeo p) const
{
    return p.latitud >= bounds.sur && p.latitud <= bounds.norte && p.longitud >= bounds.oeste &&
           p.longitud <= bounds.este;
}

namespace RegionesGeo {

// A geometry of another type, such as a point, gives an empty list instead of an error, provided
// its "type" is a string and its "coordinates" an array.
std::vector<RegionGeo::Anillo> extraerPartes(const Json& geometria)
{
    const Json& tipo = RegionGeoInterno::miembro(geometria, "type");
    const Json& coordenadas = RegionGeoInterno::miembro(geometria, "coordinates");
    if (!tipo.is_string() || !coordenadas.is_array())
        throw std::runtime_error("geometría mal formada");
    const auto anillo = [](const Json& json) {
        if (!json.is_array())
            throw std::runtime_error("anillo mal formado");
        RegionGeo::Anillo puntos;
        puntos.reserve(json.size());
        for (const Json& posicion : json) {
            if (!posicion.is_array() || posicion.size() < 2 || !posicion[0].is_number() ||
                !posicion[1].is_number())
                throw std::runtime_error("posición mal formada");
            // GeoJSON writes longitude first and PosicionGeo takes latitude first, so the two are
            // swapped: [-3.7, 40.4] is stored as {40.4, -3.7}. Further elements, such as an
            // altitude, are ignored.
            puntos.push_back({posicion[1].get<double>(), posicion[0].get<double>()});
        }
        return puntos;
    };
    std::vector<RegionGeo::Anillo> partes;
    const std::string t = tipo.get<std::string>();
    // The first ring of a polygon is its outer edge and the rest are holes. Only the first is
    // kept, so a point inside a hole counts as inside the region.
    if (t == "Polygon") {
        if (!coordenadas.empty())
            partes.push_back(anillo(coordenadas[0]));
    } else if (t == "MultiPolygon") {
        for (const Json& poligono : coordenadas) {
            if (!poligono.is_array())
                throw std::runtime_error("polígono mal formado");
            if (!poligono.empty())
                partes.push_back(anillo(poligono[0]));
        }
    }
    return partes;
}

// One malformed feature aborts the whole read, while a feature whose geometry gives no usable
// first ring is merely left out. The result can therefore hold fewer regions than the file has
// features.
std::vector<RegionGeo> regionesDeTexto(const QByteArray& texto, const FuncionTexto& comunidad,
                                       const QString& clave, const FuncionTexto& nombre)
{
    std::string motivo;
    // A parse failure comes back as a discarded value with its reason in motivo, and is turned
    // into an exception here.
    const Json raiz = LecturaJson::leerEntrada(texto.constData(), std::size_t(texto.size()), &motivo);
    if (raiz.is_discarded())
        throw std::runtime_error(motivo.empty() ? std::string("no es un JSON válido") : motivo);
    const Json& features = RegionGeoInterno::miembro(raiz, "features");
    if (!features.is_array())
        throw std::runtime_error("\"features\" no es una lista");
    const std::string claveStd = clave.toStdString();
    std::vector<RegionGeo> regiones;
    for (const Json& feature : features) {
        const Json& propiedades = RegionGeoInterno::miembro(feature, "properties");
        if (!propiedades.is_object())
            throw std::runtime_error("\"properties\" no es un objeto");
        const auto it = propiedades.find(claveStd);
        // A missing property gives the same code as an explicit JSON null, because comoTexto also
        // writes that as "null".
        const QString codigo = it == propiedades.end() ? u"null"_s : RegionGeoInterno::comoTexto(*it);
        auto partes = extraerPartes(RegionGeoInterno::miembro(feature, "geometry"));
        // This check must come before the box is built, since the box reads partes[0][0].
        if (partes.empty() || partes.front().empty())
            continue;
        // The box starts at a real point, in the order south, west, north, east. Starting from
        // zeros would stretch it to latitude and longitude 0.
        LimitesGeo caja{partes[0][0].latitud, partes[0][0].longitud, partes[0][0].latitud,
                        partes[0][0].longitud};
        for (const auto& parte : partes)
            for (const PosicionGeo& p : parte) {
                caja.sur = std::min(caja.sur, p.latitud);
                caja.norte = std::max(caja.norte, p.latitud);
                caja.oeste = std::min(caja.oeste, p.longitud);
                caja.este = std::max(caja.este, p.longitud);
            }
        RegionGeo r;
        r.codigo = codigo;
        // A callback that gives no name leaves an empty string, which sorts ahead of the others.
        // The community, in contrast, stays optional.
        r.nombre = nombre(codigo, propiedades).value_or(QString());
        r.comunidad = comunidad(codigo, propiedades);
        r.partes = std::move(partes);
        r.bounds = caja;
        regiones.push_back(std::move(r));
    }
    // QString::operator< compara unidades UTF-16: "Álava" va tras "Zaragoza".
    std::stable_sort(regiones.begin(), regiones.end(),
                     [](const RegionGeo& a, const RegionGeo& b) { return a.nombre < b.nombre; });
    return regiones;
}

std::vector<RegionGeo> cargarRegiones(const QString& rutaActivo, const FuncionTexto& comunidad,
                                      const QString& clave, const FuncionTexto& nombre)
{
    QFile f(Activos::ruta(rutaActivo));
    if (!f.open(QIODevice::ReadOnly))
        throw std::runtime_error("no se pudo leer " + rutaActivo.toStdString());
    return regionesDeTexto(f.readAll(), comunidad, clave, nombre);
}

// An unknown code is returned as its own name, so the region still has something to show.
std::optional<QString> nombreProvincia(const QString& codigo, const Json& /*propiedades*/)
{
    const RegionGeoInterno::Provincia* p = RegionGeoInterno::provincia(codigo);
    return p ? QString::fromUtf16(p->nombre) : codigo;
}

// Unlike the name, an unknown code yields nothing here, so that it is not mistaken for a
// community.
std::optional<QString> comunidadProvincia(const QString& codigo, const Json& /*propiedades*/)
{
    const RegionGeoInterno::Provincia* p = RegionGeoInterno::provincia(codigo);
    return p ? std::optional<QString>(QString::fromUtf16(p->comunidad)) : std::nullopt;
}

std::optional<QString> nombreComunidad(const QString& codigo)
{
    for (const auto& [c, n] : RegionGeoInterno::comunidades)
        if (codigo == QStringView(c))
            return QString::fromUtf16(n);
    return std::nullopt;
}

// The ascending order comes from the order of the table, as nothing is sorted here. Community "16"
// gives "01", "20" and "48".
QStringList provinciasDeComunidad(const QString& comunidad)
{
    QStringList codigos;
    for (const RegionGeoInterno::Provincia& p : RegionGeoInterno::provincias)
        if (comunidad == QStringView(p.comunidad))
            codigos.append(QString::fromUtf16(p.codigo));
    return codigos;
}

// The body never waits on anything, so the asset is read and parsed within the call itself. An
// await added between the test of the slot and its assignment would let a second call load the
// list again.
QCoro::Task<Lista> cargarProvincias()
{
    if (RegionGeoInterno::ranuraProvincias())
        co_return Lista(RegionGeoInterno::ranuraProvincias()); // una copia: co_return movería la ranura
    auto lista = std::make_shared<const std::vector<RegionGeo>>(cargarRegiones(
        QString::fromUtf16(rutaProvincias),
        [](const QString& c, const Json& p) { return comunidadProvincia(c, p); }, u"cod_prov"_s,
        [](const QString& c, const Json& p) { return nombreProvincia(c, p); }));
    // Assigned only once the list is complete. Callers share this one list, which is const and so
    // must not be changed through the pointer.
    RegionGeoInterno::ranuraProvincias() = lista;
    co_return lista;
}

QCoro::Task<Region> cargarPortugal()
{
    if (RegionGeoInterno::ranuraPortugal())
        co_return Region(RegionGeoInterno::ranuraPortugal()); // una copia: co_return movería la ranura
    // The "name" property serves as both code and name, and the community is left empty.
    auto regiones = cargarRegiones(
        QString::fromUtf16(rutaPortugal),
        [](const QString&, const Json&) { return std::optional<QString>(); }, u"name"_s,
        [](const QString& c, const Json&) { return std::optional<QString>(c); });
    // Features without a usable ring have already been dropped, so a file with a single empty
    // feature ends here with zero regions. Throwing now also keeps the slot empty.
    if (regiones.size() != 1)
        throw std::runtime_error("el activo de Portugal no da exactamente una región");
    auto region = std::make_shared<const RegionGeo>(std::move(regiones.front()));
    RegionGeoInterno::ranuraPortugal() = region;
    co_return region;
}

} // namespace RegionesGeo
