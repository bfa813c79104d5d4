/*
 * Holds a text, its style and the values that fill it, read through const getters. An edit goes
 * through copyWith, which returns a new shared object and leaves the old one as it was.
 */
#pragma once

#include "ElementoDiagrama.h"
#include "EstiloTexto.h"
#include "ValorEnTexto.h"

// Texto libre con estilo y huecos {clave} de valores vivos.
class ElementoTexto final : public ElementoDiagrama
{
public:
    ElementoTexto() = default;

    QString tipo() const override { return QStringLiteral("texto"); }
    TipoElemento clase() const override { return TipoElemento::texto; }

    const QString& texto() const { return _texto; }
    const EstiloTexto& estiloTexto() const { return _estiloTexto; }
    const QList<ValorEnTexto>& valores() const { return _valores; }

    struct Cambios
    {
        CambiosComunes comunes{};
        std::optional<QString> texto{};
        std::optional<EstiloTexto> estiloTexto{};
        std::optional<QList<ValorEnTexto>> valores{};
    };
    std::shared_ptr<const ElementoTexto> copyWith(const Cambios& c) const;

protected:
    // Feeds a change of common fields through copyWith, so the result keeps its concrete type and
    // its own fields.
    PunteroElemento conComunes(const CambiosComunes& c) const override { return copyWith({.comunes = c}); }

private:
    friend struct LectorDiagrama;

    QString _texto;
    EstiloTexto _estiloTexto;
    QList<ValorEnTexto> _valores;
};
