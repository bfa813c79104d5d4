#pragma once

#include "app_export.h"

#include "RegionGeo.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Filtro de ubicación de la rejilla: provincias elegidas ("01" a "52") y Portugal, con sus formas.
// Sin provincias ni Portugal no filtra.
struct APP_EXPORT FiltroUbicacion
{
    QSet<QString> provincias;
    bool portugal = false;
    RegionesGeo::Lista regiones;
    RegionesGeo::Region regionPortugal;

    bool activo() const { return !provincias.isEmpty() || portugal; }
    // Número de la insignia del botón de ubicación.
    int elegidas() const { return static_cast<int>(provincias.size()) + (portugal ? 1 : 0); }
    // Una instalación (o ninguna) pasa: sin filtro siempre; con él, su latitud y longitud caen en la
    // caja (bordes incluidos) y en algún anillo de Portugal o de una provincia elegida.
    bool pasa(const nlohmann::ordered_json* instalacion) const;
};

// Búsqueda y filtro de ubicación de las tarjetas. Las comprobaciones sueltas (`coincide`,
// `FiltroUbicacion::pasa`) normalizan y prueban polígonos cada vez; `FiltroEnlaces` guarda por enlace
// los textos ya normalizados y la respuesta de ubicación, que no cambian entre reconstrucciones:
// `olvidar` tras cargar otros enlaces, y la respuesta de ubicación se rehace al cambiar el filtro.
class APP_EXPORT FiltroEnlaces
{
public:
    using Json = nlohmann::ordered_json;

    // La consulta normalizada contiene el texto, o si no el nombre, el cliente o la descripción.
    static bool coincide(const QString& consulta, const QString& texto,
                         const std::optional<QString>& nombre = {},
                         const std::optional<QString>& cliente = {},
                         const std::optional<QString>& descripcion = {});
    // La parte de texto del filtro de un enlace: título, nombre y cliente de su instalación, descripción.
    static bool coincideEnlace(const QString& consulta, const Json& enlace);
    static const Json* instalacionDe(const Json& enlace);
    // Sin blancos en los extremos, en minúsculas y sin diacríticos.
    static QString normalizarConsulta(const QString& busqueda);

    void olvidar();
    void setUbicacion(FiltroUbicacion ubicacion);
    const FiltroUbicacion& ubicacion() const { return _ubicacion; }

    // Con la consulta ya normalizada (vacía: todo coincide).
    bool coincideCacheado(const QString& consulta, const Json& enlace) const;
    bool pasaUbicacionCacheado(const Json& enlace) const;
    bool pasa(const QString& consulta, const Json& enlace) const;
    QList<Json> filtrar(const QString& consulta, const QList<Json>& enlaces) const;
    // Un grupo pasa si algún enlace suyo pasa la ubicación (o no hay filtro) y, con consulta, su título
    // o algún enlace suyo coincide; el orden se conserva.
    QList<Json> gruposFiltrados(const QString& consulta, const QList<Json>& grupos) const;
    int contar(const QString& consulta, const QList<Json>& enlaces) const;

private:
    struct Textos
    {
        QString titulo;
        QString nombre;
        QString cliente;
        QString descripcion;
        std::optional<bool> ubicacion;
    };
    Textos& _entrada(const Json& enlace) const;

    FiltroUbicacion _ubicacion;
    mutable QHash<qint64, Textos> _cache;
};
