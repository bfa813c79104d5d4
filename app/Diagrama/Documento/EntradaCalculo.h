#pragma once

#include "ReferenciaParametro.h"

// Entrada de un valor calculado: el nombre de la variable en la fórmula y de dónde sale su valor.
class EntradaCalculo
{
public:
    EntradaCalculo() = default;
    EntradaCalculo(QString nombre, ReferenciaParametro fuente)
        : _nombre(std::move(nombre)), _fuente(std::move(fuente))
    {}

    // Nombre de la variable; se compara sin distinguir mayúsculas. Nunca vacío.
    const QString& nombre() const { return _nombre; }
    const ReferenciaParametro& fuente() const { return _fuente; }

    // Solo cambia la referencia; el nombre se mantiene.
    EntradaCalculo copyWith(ReferenciaParametro fuente) const
    {
        return EntradaCalculo(_nombre, std::move(fuente));
    }

private:
    QString _nombre;
    ReferenciaParametro _fuente;
};
