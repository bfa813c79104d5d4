/*
 * Models a legend entry as a plain value that can be copied, compared and converted to and from
 * JSON. One class serves every sample kind, so data for the other kinds stays in the object when
 * tipo changes. copyWith returns a changed copy and leaves the source alone.
 */
#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

enum class TipoMuestra
{
    color,
    punto,
    linea,
    icono,
    escala
};

QString nombreTipoMuestra(TipoMuestra tipo);

// Entrada de una leyenda: una muestra (color, punto, tubería, icono o escala) y su texto.
class EntradaLeyenda
{
public:
    EntradaLeyenda() = default;

    TipoMuestra tipo() const { return _tipo; }
    const QString& texto() const { return _texto; }
    QRgb color() const { return _color; }
    bool discontinua() const { return _discontinua; }
    // Tubería cuyo aspecto muestra una muestra de línea.
    const std::optional<QString>& tuberia() const { return _tuberia; }
    const std::optional<QString>& icono() const { return _icono; }
    const std::optional<QString>& variante() const { return _variante; }
    // Al menos dos, del principio al final de la escala.
    const QList<QRgb>& colores() const { return _colores; }
    const QString& desde() const { return _desde; }
    const QString& hasta() const { return _hasta; }

    // Changing tipo alone leaves the rest untouched: a default entry switched from color to escala
    // already has its two default colours.
    struct Cambios
    {
        std::optional<TipoMuestra> tipo{};
        std::optional<QString> texto{};
        std::optional<QRgb> color{};
        std::optional<bool> discontinua{};
        std::optional<QString> tuberia{}, icono{}, variante{};
        std::optional<QList<QRgb>> colores{};
        std::optional<QString> desde{}, hasta{};
        bool quitarTuberia = false, quitarVariante = false;
    };
    EntradaLeyenda copyWith(const Cambios& c) const;

    // Compares every field whatever the kind, so two punto entries that differ only in desde are
    // unequal.
    bool operator==(const EntradaLeyenda&) const = default;

    // Nunca falla.
    static EntradaLeyenda desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    friend struct LectorDiagrama;

    TipoMuestra _tipo = TipoMuestra::color;
    QString _texto;
    QRgb _color = 0xFF4FA9DE;
    bool _discontinua = false;
    std::optional<QString> _tuberia;
    std::optional<QString> _icono;
    std::optional<QString> _variante;
    // Two stops from the start, so a new entry already meets the minimum stated for colores().
    QList<QRgb> _colores{0xFF2B7FD8, 0xFFE53935};
    QString _desde;
    QString _hasta;
};
