#pragma once

#include "ColorDocumentoPorDefecto.h"
#include "ReferenciaParametro.h"

#include <QColor>

// Un valor dibujado por una gráfica.
class SerieGrafica
{
public:
    explicit SerieGrafica(ReferenciaParametro fuente, QRgb color = colorDocumentoPorDefecto,
                          QString nombre = {})
        : _fuente(std::move(fuente)), _color(color), _nombre(std::move(nombre))
    {}

    const ReferenciaParametro& fuente() const { return _fuente; }
    QRgb color() const { return _color; }
    const QString& nombre() const { return _nombre; }
    // El nombre propio si tiene algo más que blancos; si no, el de la referencia; si no, "Serie".
    QString nombreVisible() const
    {
        if (!_nombre.trimmed().isEmpty())
            return _nombre;
        if (!_fuente.nombre().isEmpty())
            return _fuente.nombre();
        return QStringLiteral("Serie");
    }

    struct Cambios
    {
        std::optional<QRgb> color{};
        std::optional<ReferenciaParametro> fuente{};
        std::optional<QString> nombre{};
    };
    SerieGrafica copyWith(const Cambios& c) const
    {
        return SerieGrafica(c.fuente.value_or(_fuente), c.color.value_or(_color), c.nombre.value_or(_nombre));
    }

    // Nada cuando "fuente" no es una referencia.
    static std::optional<SerieGrafica> desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    ReferenciaParametro _fuente;
    QRgb _color;
    QString _nombre;
};
