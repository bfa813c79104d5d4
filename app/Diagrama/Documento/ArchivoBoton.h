#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <optional>

// Archivo que abre una acción: ruta en el bucket "diagrama-archivos", nombre visible y tamaño.
class ArchivoBoton
{
public:
    ArchivoBoton() = default;
    ArchivoBoton(QString ruta, QString nombre, std::optional<qint64> tamano = std::nullopt)
        : _ruta(std::move(ruta)), _nombre(std::move(nombre)), _tamano(tamano)
    {}

    const QString& ruta() const { return _ruta; }
    const QString& nombre() const { return _nombre; }
    const std::optional<qint64>& tamano() const { return _tamano; }

    // Lo que sigue al último "." del nombre, en minúsculas; vacío sin punto.
    QString extension() const;

    bool operator==(const ArchivoBoton&) const = default;

    // Nada cuando "ruta" no es un texto no vacío.
    static std::optional<ArchivoBoton> desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    QString _ruta;
    QString _nombre;
    std::optional<qint64> _tamano;
};
