#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <optional>

// Contraseña de una acción: sal aleatoria y huella SHA-256 de "sal:contraseña"; nunca la contraseña.
class ContrasenaBoton
{
public:
    ContrasenaBoton(QString huella, QString sal, bool recordar = true)
        : _huella(std::move(huella)), _sal(std::move(sal)), _recordar(recordar)
    {}

    // Sal nueva de 16 bytes de la fuente aleatoria segura, en base64url con relleno.
    static ContrasenaBoton crear(const QString& contrasena, bool recordar);

    const QString& huella() const { return _huella; }
    const QString& sal() const { return _sal; }
    bool recordar() const { return _recordar; }

    // Si la contraseña dada es la buena (compara la huella como texto, exacta).
    bool comprueba(const QString& contrasena) const;

    ContrasenaBoton copyWith(std::optional<bool> recordar) const
    {
        return ContrasenaBoton(_huella, _sal, recordar.value_or(_recordar));
    }

    bool operator==(const ContrasenaBoton&) const = default;

    // Nada cuando "huella" no es un texto no vacío.
    static std::optional<ContrasenaBoton> desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    static QString huellaDe(const QString& sal, const QString& contrasena);

    QString _huella;
    QString _sal;
    bool _recordar;
};
