/*
 * Decides which links and groups stay visible for a search text and a location filter. The static
 * functions compute the answer afresh, while the member functions go through _entrada, which
 * stores normalised texts and the location answer per link id. Queries have to arrive normalised,
 * through normalizarConsulta, because they are compared with normalised text as they come. The
 * cached texts stay until olvidar, so it must be called when link data changes.
 */
#include "FiltroEnlaces.h"

#include "RegistrosGestor.h"

using namespace Qt::StringLiterals;
using namespace RegistrosGestor;

namespace FiltroEnlacesInterno {

std::optional<double> numero(const nlohmann::ordered_json& fila, const char* clave)
{
    const auto* v = campo(fila, clave);
    // A missing key and a value of another type are treated alike, so a coordinate stored as text
    // counts as absent.
    if (!v || !v->is_number())
        return std::nullopt;
    return v->get<double>();
}

QString textoDe(const nlohmann::ordered_json* fila, const char* clave)
{
    if (!fila)
        return {};
    const auto* v = campo(*fila, clave);
    return v ? texto(*v).value_or(QString()) : QString();
}

} // namespace FiltroEnlacesInterno

bool FiltroUbicacion::pasa(const nlohmann::ordered_json* instalacion) const
{
    if (!activo())
        return true;
    if (!instalacion)
        return false;
    const auto lat = FiltroEnlacesInterno::numero(*instalacion, "latitud");
    const auto lng = FiltroEnlacesInterno::numero(*instalacion, "longitud");
    // With an active filter, an installation lacking either coordinate is left out.
    if (!lat || !lng)
        return false;
    const PosicionGeo p{*lat, *lng};
    // The box test comes first because it is much cheaper than walking the polygon.
    if (portugal && regionPortugal && regionPortugal->enCaja(p) && regionPortugal->contiene(p))
        return true;
    // With Portugal as the sole choice, a point outside it ends here.
    if (!regiones || provincias.isEmpty())
        return false;
    for (const RegionGeo& r : *regiones) {
        if (!provincias.contains(r.codigo) || !r.enCaja(p))
            continue;
        // One ring containing the point is enough, which covers provinces made of several pieces.
        for (const auto& parte : r.partes)
            if (RegionGeo::puntoEnAnillo(p, parte))
                return true;
    }
    return false;
}

bool FiltroEnlaces::coincide(const QString& consulta, const QString& texto,
                             const std::optional<QString>& nombre, const std::optional<QString>& cliente,
                             const std::optional<QString>& descripcion)
{
    // Only the text is normalised here; a consulta with capitals or accents would find nothing.
    if (normalizar(texto).contains(consulta))
        return true;
    for (const auto* otro : {&nombre, &cliente, &descripcion})
        if (*otro && normalizar(**otro).contains(consulta))
            return true;
    return false;
}

const FiltroEnlaces::Json* FiltroEnlaces::instalacionDe(const Json& enlace)
{
    const Json* i = campo(enlace, "instalaciones");
    return i && i->is_object() ? i : nullptr;
}

bool FiltroEnlaces::coincideEnlace(const QString& consulta, const Json& enlace)
{
    if (consulta.isEmpty())
        return true;
    const Json* inst = instalacionDe(enlace);
    return coincide(consulta, FiltroEnlacesInterno::textoDe(&enlace, "titulo"),
                    FiltroEnlacesInterno::textoDe(inst, "nombre"),
                    FiltroEnlacesInterno::textoDe(inst, "cliente"),
                    FiltroEnlacesInterno::textoDe(&enlace, "descripcion"));
}

QString FiltroEnlaces::normalizarConsulta(const QString& busqueda)
{
    return normalizar(busqueda);
}

void FiltroEnlaces::olvidar()
{
    _cache.clear();
}

void FiltroEnlaces::setUbicacion(FiltroUbicacion ubicacion)
{
    _ubicacion = std::move(ubicacion);
    // Only the location answers depend on the filter, so the normalised texts survive and typing
    // stays cheap after a filter change.
    for (Textos& t : _cache)
        t.ubicacion.reset();
}

// Finds or creates the cache entry of a link. The reference points into the hash, where a later
// insertion can invalidate it, so callers finish with one entry before asking for another.
FiltroEnlaces::Textos& FiltroEnlaces::_entrada(const Json& enlace) const
{
    const qint64 id = idDe(enlace).value_or(-1);
    auto it = _cache.find(id);
    if (it == _cache.end()) {
        const Json* inst = instalacionDe(enlace);
        Textos t{normalizar(FiltroEnlacesInterno::textoDe(&enlace, "titulo")),
                 normalizar(FiltroEnlacesInterno::textoDe(inst, "nombre")),
                 normalizar(FiltroEnlacesInterno::textoDe(inst, "cliente")),
                 normalizar(FiltroEnlacesInterno::textoDe(&enlace, "descripcion")),
                 {}};
        it = _cache.insert(id, std::move(t));
    }
    return *it;
}

bool FiltroEnlaces::coincideCacheado(const QString& consulta, const Json& enlace) const
{
    if (consulta.isEmpty())
        return true;
    const Textos& t = _entrada(enlace);
    return t.titulo.contains(consulta) || t.nombre.contains(consulta) || t.cliente.contains(consulta) ||
           t.descripcion.contains(consulta);
}

bool FiltroEnlaces::pasaUbicacionCacheado(const Json& enlace) const
{
    if (!_ubicacion.activo())
        return true;
    Textos& t = _entrada(enlace);
    // Polygons are tested on first use and the answer is reused until setUbicacion clears it.
    if (!t.ubicacion)
        t.ubicacion = _ubicacion.pasa(instalacionDe(enlace));
    return *t.ubicacion;
}

bool FiltroEnlaces::pasa(const QString& consulta, const Json& enlace) const
{
    // Location goes first; once cached it costs a lookup and spares the text searches for links
    // outside the area.
    return pasaUbicacionCacheado(enlace) && coincideCacheado(consulta, enlace);
}

QList<FiltroEnlaces::Json> FiltroEnlaces::filtrar(const QString& consulta, const QList<Json>& enlaces) const
{
    QList<Json> salida;
    for (const Json& e : enlaces)
        if (pasa(consulta, e))
            salida.append(e);
    return salida;
}

int FiltroEnlaces::contar(const QString& consulta, const QList<Json>& enlaces) const
{
    int n = 0;
    for (const Json& e : enlaces)
        n += pasa(consulta, e) ? 1 : 0;
    return n;
}

QList<FiltroEnlaces::Json> FiltroEnlaces::gruposFiltrados(const QString& consulta,
                                                          const QList<Json>& grupos) const
{
    QList<Json> salida;
    for (const Json& g : grupos) {
        const Json* enlaces = campo(g, "enlaces");
        // A group whose link list is missing or is not an array behaves like one without links.
        const auto algun = [&](auto&& prueba) {
            if (!enlaces || !enlaces->is_array())
                return false;
            for (const Json& e : *enlaces)
                if (prueba(e))
                    return true;
            return false;
        };
        // Location and text are checked separately, so one link may satisfy the location and a
        // different one the query. A matching title does not rescue a group with no link in the
        // chosen area.
        if (_ubicacion.activo() && !algun([&](const Json& e) { return pasaUbicacionCacheado(e); }))
            continue;
        if (!consulta.isEmpty() &&
            !normalizar(FiltroEnlacesInterno::textoDe(&g, "titulo")).contains(consulta) &&
            !algun([&](const Json& e) { return coincideCacheado(consulta, e); }))
            continue;
        salida.append(g);
    }
    return salida;
}
