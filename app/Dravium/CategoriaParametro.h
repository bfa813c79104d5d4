#pragma once

#include "app_export.h"

#include <QList>
#include <QString>

#include <optional>

// Categoría de un parámetro según el "system_category" del cloud.
class APP_EXPORT CategoriaParametro
{
public:
    enum Valor
    {
        entradaAnalogica,
        estado,
        consigna,
        salidaDigital,
        comando,
        configuracion,
        alarma,
        otra,
    };

    constexpr CategoriaParametro(Valor valor = otra) : _valor(valor) {}
    constexpr operator Valor() const { return _valor; }

    static const QList<CategoriaParametro>& valores();
    // Código recortado y en mayúsculas; `otra` si ninguno coincide (también vacío o ausente).
    static CategoriaParametro desdeCloud(const std::optional<QString>& codigo);

    QString codigoCloud() const;
    QString codigo() const { return codigoCloud(); }
    QString etiqueta() const;
    // Se comprueba el rango al escribir: consignas y configuración.
    bool esAjustable() const { return _valor == consigna || _valor == configuracion; }
    // Admite escritura: consignas, configuración y comandos.
    bool esEscribible() const { return esAjustable() || _valor == comando; }
    QString nombre() const;

private:
    Valor _valor;
};
