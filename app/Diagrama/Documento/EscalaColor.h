#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QColor>
#include <QList>

#include <QString>

#include <optional>

struct EscalaHecha;

// Escala de colores repartidos por igual entre `minimo` y `maximo`.
class EscalaColor
{
public:
    // Escala por defecto: 0 a 60, azul, verde azulado, amarillo y rojo.
    EscalaColor() = default;
    EscalaColor(double minimo, double maximo, QList<QRgb> colores)
        : _minimo(minimo), _maximo(maximo), _colores(std::move(colores))
    {}

    double minimo() const { return _minimo; }
    double maximo() const { return _maximo; }
    const QList<QRgb>& colores() const { return _colores; }

    // Color del valor: mezcla lineal por canal entre las dos paradas vecinas.
    QRgb color(double valor) const;

    struct Cambios
    {
        std::optional<double> minimo{}, maximo{};
        std::optional<QList<QRgb>> colores{};
    };
    EscalaColor copyWith(const Cambios& c) const
    {
        return EscalaColor(c.minimo.value_or(_minimo), c.maximo.value_or(_maximo),
                           c.colores.value_or(_colores));
    }

    // Nada cuando no hay al menos dos colores legibles.
    static std::optional<EscalaColor> desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    friend struct LectorDiagrama;

    double _minimo = 0.0;
    double _maximo = 60.0;
    QList<QRgb> _colores{0xFF2B7FD8, 0xFF29B6A8, 0xFFF6C344, 0xFFE53935};
};

// Una escala de colores hecha que se ofrece al editar (sus colores pasan tal cual al documento).
struct EscalaHecha
{
    QString nombre;
    QList<QRgb> colores;
};

// "Temperatura" (los colores de la escala por defecto), "Semáforo" y "Frío → calor", en ese orden.
const QList<EscalaHecha>& escalasHechas();
