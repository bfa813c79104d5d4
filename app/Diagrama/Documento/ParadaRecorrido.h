/*
 * Holds one stop of a route as a value fixed at construction: nothing here modifies it in place,
 * and a rename yields another object.
 */
#pragma once

#include "EntradaRecorrido.h"

#include <QString>

// Parada de un recorrido: id, nombre y postura.
class ParadaRecorrido
{
public:
    ParadaRecorrido(QString id, QString nombre, EntradaRecorrido postura)
        : _id(std::move(id)), _nombre(std::move(nombre)), _postura(postura)
    {}

    const QString& id() const { return _id; }
    const QString& nombre() const { return _nombre; }
    const EntradaRecorrido& postura() const { return _postura; }

    // Only the name can change; id and posture carry over, so a different posture needs the
    // constructor.
    ParadaRecorrido copyWith(const QString& nombre) const { return ParadaRecorrido(_id, nombre, _postura); }

    nlohmann::ordered_json aJson() const;

private:
    QString _id;
    QString _nombre;
    EntradaRecorrido _postura;
};
