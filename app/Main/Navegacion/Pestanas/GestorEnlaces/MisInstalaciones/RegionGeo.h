#pragma once

#include "app_export.h"

#include "Plataforma/Mapa/Mercator.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// Una región del filtro de ubicación: una provincia ("01" a "52") o Portugal. Inmutable; `partes`
// guarda el anillo exterior de cada polígono (sin huecos) y `bounds` la caja de todos sus puntos.
struct APP_EXPORT RegionGeo
{
    using Anillo = std::vector<PosicionGeo>;

    QString codigo;
    QString nombre;
    std::optional<QString> comunidad;
    std::vector<Anillo> partes;
    LimitesGeo bounds;

    // Alguna parte contiene el punto (no mira la caja).
    bool contiene(PosicionGeo p) const;
    // La caja contiene el punto, bordes incluidos.
    bool enCaja(PosicionGeo p) const;
    // Regla par-impar sobre grados sin proyectar: la latitud es el eje vertical.
    static bool puntoEnAnillo(PosicionGeo p, const Anillo& anillo);
};

// Provincias y Portugal de los activos "lib/assets/geo/*.geojson", leídas una vez por ejecución; las
// tablas de provincias y comunidades autónomas.
namespace RegionesGeo {

using Lista = std::shared_ptr<const std::vector<RegionGeo>>;
using Region = std::shared_ptr<const RegionGeo>;
using Json = nlohmann::ordered_json;
// (código, propiedades) → texto o nada.
using FuncionTexto = std::function<std::optional<QString>(const QString&, const Json&)>;

inline constexpr char16_t rutaProvincias[] = u"lib/assets/geo/spain_provincias.geojson";
inline constexpr char16_t rutaPortugal[] = u"lib/assets/geo/portugal.geojson";

// Las provincias ordenadas por nombre (unidades UTF-16, sin colación). Falla si el activo no se lee.
APP_EXPORT QCoro::Task<Lista> cargarProvincias();
// La región de Portugal; falla si el activo no da exactamente una.
APP_EXPORT QCoro::Task<Region> cargarPortugal();

// Lector genérico sobre un activo (lanza si no se lee, no es JSON o un miembro es de otra clase).
APP_EXPORT std::vector<RegionGeo> cargarRegiones(const QString& rutaActivo, const FuncionTexto& comunidad,
                                                 const QString& clave, const FuncionTexto& nombre);
// Lo mismo sobre el texto de un GeoJSON.
APP_EXPORT std::vector<RegionGeo> regionesDeTexto(const QByteArray& texto, const FuncionTexto& comunidad,
                                                  const QString& clave, const FuncionTexto& nombre);
APP_EXPORT std::vector<RegionGeo::Anillo> extraerPartes(const Json& geometria);

// Funciones de nombre y comunidad de las provincias (la tabla o el código; la comunidad o nada).
APP_EXPORT std::optional<QString> nombreProvincia(const QString& codigo, const Json& propiedades = {});
APP_EXPORT std::optional<QString> comunidadProvincia(const QString& codigo, const Json& propiedades = {});
// El nombre de la comunidad de la tabla, o nada.
APP_EXPORT std::optional<QString> nombreComunidad(const QString& codigo);
// Códigos de provincia de una comunidad en orden ascendente (vacío si la tabla no la tiene).
APP_EXPORT QStringList provinciasDeComunidad(const QString& comunidad);

} // namespace RegionesGeo
