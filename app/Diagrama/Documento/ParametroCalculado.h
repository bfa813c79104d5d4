/*
 * Describes a formula as data: its text, its named inputs and how to present the result; nothing
 * here evaluates it. Edits go through a Cambios handed to copyWith, which leaves the original
 * untouched, and referencia links the value to whatever displays it.
 */
#pragma once

#include "EntradaCalculo.h"

#include <QList>

// Valor del diagrama calculado con una fórmula sobre entradas con nombre.
class ParametroCalculado
{
public:
    ParametroCalculado() = default;
    ParametroCalculado(QString id, QString nombre, QString expresion, QList<EntradaCalculo> entradas,
                       QString unidad = {}, std::optional<int> decimales = std::nullopt)
        : _id(std::move(id)), _nombre(std::move(nombre)), _expresion(std::move(expresion)),
          _entradas(std::move(entradas)), _unidad(std::move(unidad)), _decimales(decimales)
    {}

    const QString& id() const { return _id; }
    const QString& nombre() const { return _nombre; }
    const QString& expresion() const { return _expresion; }
    const QList<EntradaCalculo>& entradas() const { return _entradas; }
    const QString& unidad() const { return _unidad; }
    const std::optional<int>& decimales() const { return _decimales; }

    // La referencia a este valor (forma de calculado).
    ReferenciaParametro referencia() const { return ReferenciaParametro::deCalculado(_id, _nombre); }

    // An empty optional means no change, so clearing the decimals needs the separate
    // quitarDecimales flag.
    struct Cambios
    {
        std::optional<QString> id{}, nombre{}, expresion{};
        std::optional<QList<EntradaCalculo>> entradas{};
        std::optional<QString> unidad{};
        std::optional<int> decimales{};
        bool quitarDecimales = false;
    };
    ParametroCalculado copyWith(const Cambios& c) const;

    static ParametroCalculado desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    friend struct LectorDiagrama;

    // The reference key is built from this id alone: renaming the value keeps existing references
    // equal to new ones, while changing the id does not.
    QString _id;
    QString _nombre;
    QString _expresion;
    QList<EntradaCalculo> _entradas;
    QString _unidad;
    std::optional<int> _decimales;
};
