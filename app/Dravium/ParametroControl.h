#pragma once

#include "app_export.h"

#include "CategoriaParametro.h"
#include "MetadatoValorParametro.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// Un parámetro de un control del cloud (lectura, estado, consigna, salida, comando, configuración o
// alarma). Registro inmutable.
struct APP_EXPORT ParametroControl
{
    qint64 id = 0;
    QString nombre;
    QString descripcion;
    CategoriaParametro categoria = CategoriaParametro::otra;
    std::optional<double> valor;
    QString unidad;
    std::optional<double> minimo;
    std::optional<double> maximo;
    // Valor fijo que manda un comando ("protocol" -> "value").
    std::optional<double> valorProtocolo;
    std::optional<QDateTime> ultimoCambio;
    QList<MetadatoValorParametro> metadatos;
    std::optional<qint64> codigoIcono;
    std::optional<qint64> parametroLibreria;
    QString categoriaTexto;
    // Forma en que el cloud escribió los límites ("30.0" sigue siendo "30.0"); sin ella se escriben
    // desde el número.
    std::optional<QString> textoMinimo;
    std::optional<QString> textoMaximo;

    // Nada sin "id".
    static std::optional<ParametroControl> desdeJson(const nlohmann::ordered_json& json);

    bool tieneRango() const { return minimo && maximo && *maximo > *minimo; }
    QString rangoTexto() const;
    // Fuera de un límite conocido, no; con los dos límites, solo si forman un rango (si no, no hay
    // rango y vale todo).
    bool dentroDeRango(double v) const
    {
        if (minimo && maximo)
            return !tieneRango() || (*minimo <= v && v <= *maximo);
        return (!minimo || v >= *minimo) && (!maximo || v <= *maximo);
    }
    std::optional<QString> etiquetaDe(std::optional<double> v) const;
    ParametroControl conValor(std::optional<double> v) const;
    // Une una lectura solo de estado del mismo parámetro a esta descripción completa.
    ParametroControl conEstado(const ParametroControl& otro) const;

    // Nombres con que otras partes se refieren a estos campos.
    std::optional<double> valorComando() const { return valorProtocolo; }
    const QList<MetadatoValorParametro>& etiquetas() const { return metadatos; }
    std::optional<qint64> iconoGeneral() const { return codigoIcono; }

    QString textoLimite(bool deMinimo) const;
};
