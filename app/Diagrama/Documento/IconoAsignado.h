#pragma once

#include "ReferenciaParametro.h"
#include "ReglaIcono.h"

#include <QColor>
#include <QList>

// Icono vivo asignado por id de definición, con su variante fija o elegida por reglas y valor.
class IconoAsignado
{
public:
    explicit IconoAsignado(QString icono = {}) : _icono(std::move(icono)) {}

    const QString& icono() const { return _icono; }
    const std::optional<QString>& variante() const { return _variante; }
    bool fijo() const { return _fijo; }
    const std::optional<ReferenciaParametro>& fuente() const { return _fuente; }
    const QList<ReglaIcono>& reglas() const { return _reglas; }
    const std::optional<QRgb>& color() const { return _color; }

    struct Cambios
    {
        std::optional<QString> variante{};
        std::optional<bool> fijo{};
        std::optional<ReferenciaParametro> fuente{};
        std::optional<QList<ReglaIcono>> reglas{};
        std::optional<QRgb> color{};
        bool quitarVariante = false, quitarFuente = false, quitarColor = false;
    };
    IconoAsignado copyWith(const Cambios& c) const;

    // Nada cuando no hay un id de icono utilizable.
    static std::optional<IconoAsignado> desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    friend struct LectorDiagrama;

    QString _icono;
    std::optional<QString> _variante;
    bool _fijo = false;
    std::optional<ReferenciaParametro> _fuente;
    QList<ReglaIcono> _reglas;
    std::optional<QRgb> _color;
};
