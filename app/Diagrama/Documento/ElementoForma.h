/*
 * Describes a geometric shape that its public methods only read: a change is written in Cambios,
 * copyWith returns a new element, and holders of the old one see no difference. conComunes takes
 * the same path with only the shared part filled in.
 */
#pragma once

#include "DegradadoRelleno.h"
#include "ElementoDiagrama.h"
#include "PatronRelleno.h"

enum class FiguraForma
{
    rectangulo,
    elipse,
    triangulo,
    trianguloRecto,
    rombo,
    pentagono,
    hexagono,
    estrella,
    flecha,
    linea
};

QString nombreFigura(FiguraForma figura);

// Figura geométrica que llena su marco con la caja del elemento, un degradado y un patrón opcionales.
class ElementoForma final : public ElementoDiagrama
{
public:
    ElementoForma() = default;

    QString tipo() const override { return QStringLiteral("forma"); }
    TipoElemento clase() const override { return TipoElemento::forma; }

    FiguraForma figura() const { return _figura; }
    const std::optional<DegradadoRelleno>& degradado() const { return _degradado; }
    const std::optional<PatronRelleno>& patron() const { return _patron; }

    // Fields left empty keep the current value: {.figura = FiguraForma::rombo} changes the figure
    // and keeps the gradient and the pattern.
    struct Cambios
    {
        CambiosComunes comunes{};
        std::optional<FiguraForma> figura{};
        std::optional<DegradadoRelleno> degradado{};
        std::optional<PatronRelleno> patron{};
        bool quitarDegradado = false, quitarPatron = false;
    };
    std::shared_ptr<const ElementoForma> copyWith(const Cambios& c) const;

protected:
    PunteroElemento conComunes(const CambiosComunes& c) const override { return copyWith({.comunes = c}); }

private:
    // Grants access to the private fields, which have no public setters.
    friend struct LectorDiagrama;

    FiguraForma _figura = FiguraForma::rectangulo;
    std::optional<DegradadoRelleno> _degradado;
    std::optional<PatronRelleno> _patron;
};
