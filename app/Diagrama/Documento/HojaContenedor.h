#pragma once

#include "CondicionHoja.h"
#include "Diagrama/Geometria/UnionHuecos.h"

#include <QList>
#include <QString>

// Una hoja de un contenedor: número de huecos, columnas, uniones y condición de visibilidad.
class HojaContenedor
{
public:
    HojaContenedor() = default;
    HojaContenedor(QString nombre, int huecos, std::optional<int> columnas = std::nullopt,
                   std::optional<CondicionHoja> visibleSi = std::nullopt, QList<UnionHuecos> uniones = {})
        : _nombre(std::move(nombre)), _huecos(huecos), _columnas(columnas), _visibleSi(std::move(visibleSi)),
          _uniones(std::move(uniones))
    {}

    const QString& nombre() const { return _nombre; }
    int huecos() const { return _huecos; }
    // Nada: columnas automáticas.
    const std::optional<int>& columnas() const { return _columnas; }
    const std::optional<CondicionHoja>& visibleSi() const { return _visibleSi; }
    const QList<UnionHuecos>& uniones() const { return _uniones; }

    // Sin `uniones`, las de la hoja solo se quedan si las columnas no cambian.
    struct Cambios
    {
        std::optional<int> columnas{};
        bool columnasAuto = false;
        std::optional<int> huecos{};
        std::optional<QString> nombre{};
        bool quitarVisibleSi = false;
        std::optional<QList<UnionHuecos>> uniones{};
        std::optional<CondicionHoja> visibleSi{};
    };
    HojaContenedor copyWith(const Cambios& c) const;

    bool operator==(const HojaContenedor&) const = default;

    static HojaContenedor desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    friend struct LectorDiagrama;
    friend class ElementoContenedor;

    QString _nombre = QStringLiteral("Hoja");
    int _huecos = 4;
    std::optional<int> _columnas;
    std::optional<CondicionHoja> _visibleSi;
    QList<UnionHuecos> _uniones;
};
