#pragma once

#include "VarianteIcono.h"

#include <QList>

// Definición de un icono vivo con sus variantes.
// NOTA: versión mínima (id y variantes); el subsistema de iconos añade dibujo y puertos.
class DefinicionIcono
{
public:
    DefinicionIcono(QString id, QList<VarianteIcono> variantes)
        : _id(std::move(id)), _variantes(std::move(variantes))
    {}

    const QString& id() const { return _id; }
    const QList<VarianteIcono>& variantes() const { return _variantes; }

    // La primera variante con ese id; si no, la primera.
    const VarianteIcono* variante(const std::optional<QString>& id) const;
    // Variante elegida por el propio valor (valor exacto, rango, cero, activa, última).
    const VarianteIcono* porValor(double valor) const;

private:
    QString _id;
    QList<VarianteIcono> _variantes;
};
