/*
 * Holds one assigned icon in an element that its public methods never modify; a change gives a new
 * object through copyWith.
 */
#pragma once

#include "ElementoDiagrama.h"
#include "IconoAsignado.h"

// Un icono asignado dentro de una caja.
class ElementoIcono final : public ElementoDiagrama
{
public:
    // The default argument makes this the default constructor too, and explicit stops an
    // IconoAsignado from turning into an element by itself.
    explicit ElementoIcono(IconoAsignado icono = IconoAsignado()) : _icono(std::move(icono)) {}

    QString tipo() const override { return QStringLiteral("icono"); }
    TipoElemento clase() const override { return TipoElemento::icono; }

    const IconoAsignado& icono() const { return _icono; }

    struct Cambios
    {
        CambiosComunes comunes{};
        std::optional<IconoAsignado> icono{};
    };
    std::shared_ptr<const ElementoIcono> copyWith(const Cambios& c) const;

protected:
    PunteroElemento conComunes(const CambiosComunes& c) const override { return copyWith({.comunes = c}); }

private:
    friend struct LectorDiagrama;

    IconoAsignado _icono;
};
