/*
 * Keeps an information point anchored to a model by position and normal, with an optional live
 * value and icon. The constructor covers only the geometry and label; the optional parts start
 * empty and are filled in later.
 */
#pragma once

#include "IconoAsignado.h"
#include "ReferenciaParametro.h"
#include "Vector3.h"

// Punto de información sobre la superficie de un modelo 3D.
class PuntoModelo3D
{
public:
    // Without a given normal the point faces along positive Y.
    PuntoModelo3D(QString id, Vector3 posicion, Vector3 normal = {0.0, 1.0, 0.0}, QString etiqueta = {})
        : _id(std::move(id)), _posicion(posicion), _normal(normal), _etiqueta(std::move(etiqueta))
    {}

    const QString& id() const { return _id; }
    const Vector3& posicion() const { return _posicion; }
    const Vector3& normal() const { return _normal; }
    const QString& etiqueta() const { return _etiqueta; }
    const std::optional<ReferenciaParametro>& fuente() const { return _fuente; }
    const std::optional<int>& decimales() const { return _decimales; }
    const std::optional<IconoAsignado>& icono() const { return _icono; }

    // Source and icon have removal flags because an empty optional already means no change.
    struct Cambios
    {
        std::optional<Vector3> posicion{}, normal{};
        std::optional<QString> etiqueta{};
        std::optional<ReferenciaParametro> fuente{};
        std::optional<IconoAsignado> icono{};
        bool quitarFuente = false, quitarIcono = false;
    };
    PuntoModelo3D copyWith(const Cambios& c) const;

    // Nada sin una "posicion" de tres números finitos.
    static std::optional<PuntoModelo3D> desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    friend struct LectorDiagrama;

    QString _id;
    Vector3 _posicion;
    Vector3 _normal;
    QString _etiqueta;
    std::optional<ReferenciaParametro> _fuente;
    // Cambios has no entry for this, so copyWith preserves it even when the source is replaced or
    // removed.
    std::optional<int> _decimales;
    std::optional<IconoAsignado> _icono;
};
