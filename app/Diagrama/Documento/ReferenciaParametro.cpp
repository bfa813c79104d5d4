/*
 * Builds the three forms of reference, each filling only its own fields, and derives the text key
 * on which equality and hashing rest.
 */
#include "ReferenciaParametro.h"

using namespace Qt::StringLiterals;

ReferenciaParametro ReferenciaParametro::deParametro(QString controlUuid, qint64 parametroId, QString nombre,
                                                     QString equipo)
{
    ReferenciaParametro r;
    r._controlUuid = std::move(controlUuid);
    r._parametroId = parametroId;
    r._nombre = std::move(nombre);
    r._equipo = std::move(equipo);
    return r;
}

ReferenciaParametro ReferenciaParametro::deCalculado(QString calculadoId, QString nombre)
{
    ReferenciaParametro r;
    r._calculadoId = std::move(calculadoId);
    r._nombre = std::move(nombre);
    return r;
}

ReferenciaParametro ReferenciaParametro::deAlarmas(std::optional<qint64> instalacionId, QString nombre)
{
    ReferenciaParametro r;
    r._alarmas = true;
    r._instalacionId = instalacionId;
    r._nombre = std::move(nombre);
    return r;
}

// The form is tested in the same order as in the es... methods: alarms, calculated, then
// parameter. Alarms for installation 7 give "alarmas:7", without an installation "alarmas:";
// control "A" with parameter 12 gives "A#12".
QString ReferenciaParametro::clave() const
{
    if (_alarmas)
        return _instalacionId ? u"alarmas:"_s + QString::number(*_instalacionId) : u"alarmas:"_s;
    if (_calculadoId)
        return u"calc:"_s + *_calculadoId;
    return _controlUuid + u'#' + QString::number(_parametroId);
}
