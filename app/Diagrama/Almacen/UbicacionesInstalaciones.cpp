// La ubicación de una instalación tal como llega del backend (sus filas de "instalaciones"), sin el cliente:
// la leen el selector de instalaciones del mapa y la ubicación del enlace de un diagrama.

#include "DiagramaRepositorio.h"

#include "Plataforma/Backend/FilasBackend.h"

using json = nlohmann::ordered_json;

namespace UbicacionesInstalacionesInterno {

json campoUbicacion(const json& objeto, const char* clave)
{
    return objeto.is_object() ? objeto.value(clave, json()) : json();
}

} // namespace UbicacionesInstalacionesInterno

std::optional<UbicacionInstalacion> DiagramaRepositorio::_ubicacion(const json& instalacion)
{
    using namespace UbicacionesInstalacionesInterno;
    if (!instalacion.is_object() || campoUbicacion(instalacion, "baja") == json(true))
        return std::nullopt;
    const auto lat = campoUbicacion(instalacion, "latitud");
    const auto lng = campoUbicacion(instalacion, "longitud");
    const auto id = FilasBackend::entero64(campoUbicacion(instalacion, "id"));
    if (!lat.is_number() || !lng.is_number() || !id)
        return std::nullopt;
    return UbicacionInstalacion{*id, lat.get<double>(), lng.get<double>(),
                                FilasBackend::texto(campoUbicacion(instalacion, "nombre"))};
}
