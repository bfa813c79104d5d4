/*
 * Holds a gradient fill as an immutable value: kind, ordered colours, angle and an animation flag.
 * Once built, it is read through getters and changed by taking a modified copy. The JSON pair
 * moves it to and from the document, and reading can yield no gradient at all.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

enum class TipoDegradado
{
    lineal,
    radial,
    barrido
};

QString etiquetaDegradado(TipoDegradado tipo);

// Relleno degradado de fondos, formas y contenedores: de 2 a 4 colores en orden.
class DegradadoRelleno
{
public:
    DegradadoRelleno() = default;
    // Stores the list exactly as received, without counting colours, so the caller must bring the
    // 2 to 4 expected.
    DegradadoRelleno(TipoDegradado tipo, QList<QRgb> colores, double angulo = 90.0, bool animado = false)
        : _tipo(tipo), _colores(std::move(colores)), _angulo(angulo), _animado(animado)
    {}

    TipoDegradado tipo() const { return _tipo; }
    const QList<QRgb>& colores() const { return _colores; }
    double angulo() const { return _angulo; }
    bool animado() const { return _animado; }

    struct Cambios
    {
        std::optional<TipoDegradado> tipo{};
        std::optional<QList<QRgb>> colores{};
        std::optional<double> angulo{};
        std::optional<bool> animado{};
    };
    DegradadoRelleno copyWith(const Cambios& c) const
    {
        // Fields left empty keep the current value: a change with only angulo = 45 keeps kind,
        // colours and animation. A present but empty colour list still replaces the old one.
        return DegradadoRelleno(c.tipo.value_or(_tipo), c.colores.value_or(_colores),
                                c.angulo.value_or(_angulo), c.animado.value_or(_animado));
    }

    bool operator==(const DegradadoRelleno&) const = default;

    // Nada con menos de dos colores legibles o si no es un objeto.
    static std::optional<DegradadoRelleno> desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    friend struct LectorDiagrama;

    TipoDegradado _tipo = TipoDegradado::lineal;
    QList<QRgb> _colores;
    double _angulo = 90.0;
    bool _animado = false;
};
