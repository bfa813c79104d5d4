#pragma once

#include <QString>

// Grupo con nombre de una pantalla; los elementos lo nombran por id.
class GrupoElementos
{
public:
    GrupoElementos() = default;
    GrupoElementos(QString id, QString nombre) : _id(std::move(id)), _nombre(std::move(nombre)) {}

    const QString& id() const { return _id; }
    const QString& nombre() const { return _nombre; }

    bool operator==(const GrupoElementos&) const = default;

private:
    QString _id;
    QString _nombre;
};
