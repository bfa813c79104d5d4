#pragma once

#include <nlohmann/json_fwd.hpp>

#include <QString>

#include <optional>

// Vista de cámara guardada; los tres textos de cámara son de la página 3D y no se interpretan.
class VistaCamara
{
public:
    VistaCamara(QString id, QString nombre, QString orbita,
                QString objetivo = QStringLiteral("auto auto auto"), QString campo = QStringLiteral("auto"))
        : _id(std::move(id)), _nombre(std::move(nombre)), _orbita(std::move(orbita)),
          _objetivo(std::move(objetivo)), _campo(std::move(campo))
    {}

    const QString& id() const { return _id; }
    const QString& nombre() const { return _nombre; }
    const QString& orbita() const { return _orbita; }
    const QString& objetivo() const { return _objetivo; }
    const QString& campo() const { return _campo; }

    VistaCamara copyWith(const QString& nombre) const
    {
        return VistaCamara(_id, nombre, _orbita, _objetivo, _campo);
    }

    // Nada sin una "orbita" no vacía.
    static std::optional<VistaCamara> desdeJson(const nlohmann::ordered_json& json);
    nlohmann::ordered_json aJson() const;

private:
    QString _id;
    QString _nombre;
    QString _orbita;
    QString _objetivo;
    QString _campo;
};
