#pragma once

#include "app_export.h"

#include <QList>
#include <QString>

#include <optional>

// Escala de severidad de las alarmas, de la menor a la mayor. El código del cloud es la forma en que
// se guarda e intercambia.
class APP_EXPORT SeveridadAlarma
{
public:
    enum Valor
    {
        ninguna,
        baja,
        media,
        alta,
        critica,
    };

    constexpr SeveridadAlarma(Valor valor = ninguna) : _valor(valor) {}
    constexpr operator Valor() const { return _valor; }

    static const QList<SeveridadAlarma>& valores();
    // Código en minúsculas y recortado; `ninguna` si está vacío o no coincide con ninguno.
    static SeveridadAlarma desdeCloud(const std::optional<QString>& codigo);

    QString codigoCloud() const;
    QString etiqueta() const;

private:
    Valor _valor;
};

inline size_t qHash(SeveridadAlarma s, size_t semilla = 0)
{
    return ::qHash(static_cast<int>(static_cast<SeveridadAlarma::Valor>(s)), semilla);
}
