#pragma once

#include <QHashFunctions>
#include <QString>

// Un parámetro de un equipo del cloud: uuid del control e id del parámetro, comparados por valor.
struct ClaveParametro
{
    QString controlUuid;
    qint64 parametroId = 0;

    friend bool operator==(const ClaveParametro&, const ClaveParametro&) = default;
};

inline size_t qHash(const ClaveParametro& clave, size_t semilla = 0)
{
    return qHashMulti(semilla, clave.controlUuid, clave.parametroId);
}
