/*
 * Stores a map pin's position, label, colour and optional icon, together with the installation it
 * may stand for. The constructor sets every field, and copyWith then derives edited pins without
 * altering the source.
 */
#pragma once

#include "ColorDocumentoPorDefecto.h"
#include "IconoAsignado.h"

#include <QColor>

// Chincheta de un mapa: un punto libre o una instalación, con icono opcional.
class PinMapa
{
public:
    PinMapa(QString id, double lat, double lng, QString etiqueta = {},
            std::optional<IconoAsignado> icono = {}, QRgb color = colorDocumentoPorDefecto,
            std::optional<qint64> instalacionId = {})
        : _id(std::move(id)), _lat(lat), _lng(lng), _etiqueta(std::move(etiqueta)), _icono(std::move(icono)),
          _color(color), _instalacionId(instalacionId)
    {}

    const QString& id() const { return _id; }
    double lat() const { return _lat; }
    double lng() const { return _lng; }
    const QString& etiqueta() const { return _etiqueta; }
    const std::optional<IconoAsignado>& icono() const { return _icono; }
    QRgb color() const { return _color; }
    const std::optional<qint64>& instalacionId() const { return _instalacionId; }

    // `id` e `instalacionId` no cambian nunca en una copia.
    struct Cambios
    {
        std::optional<QRgb> color{};
        std::optional<QString> etiqueta{};
        std::optional<IconoAsignado> icono{};
        std::optional<double> lat{}, lng{};
        bool quitarIcono = false;
    };
    // Works on a full copy, so the fields that Cambios leaves out travel along without being named
    // here.
    PinMapa copyWith(const Cambios& c) const
    {
        PinMapa r = *this;
        if (c.color)
            r._color = *c.color;
        if (c.etiqueta)
            r._etiqueta = *c.etiqueta;
        // Removal wins: with quitarIcono set, an icon supplied in the same change is ignored. With
        // neither, the current icon stays.
        if (c.quitarIcono)
            r._icono.reset();
        else if (c.icono)
            r._icono = c.icono;
        if (c.lat)
            r._lat = *c.lat;
        if (c.lng)
            r._lng = *c.lng;
        return r;
    }

    // Nada cuando "lat" o "lng" no son números.
    static std::optional<PinMapa> desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    QString _id;
    // The coordinates have no default value, and the class has no default constructor, so a pin
    // cannot exist without a position being given.
    double _lat;
    double _lng;
    QString _etiqueta;
    std::optional<IconoAsignado> _icono;
    QRgb _color;
    // Empty for a pin that is not tied to an installation.
    std::optional<qint64> _instalacionId;
};
