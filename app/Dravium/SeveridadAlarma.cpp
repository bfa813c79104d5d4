/*
 * Converts alarm severities to and from their cloud codes and gives their display labels. Reading
 * a code searches the same table that writes it, so both directions stay in step.
 */
#include "SeveridadAlarma.h"

using namespace Qt::StringLiterals;

const QList<SeveridadAlarma>& SeveridadAlarma::valores()
{
    static const QList<SeveridadAlarma> todos = {ninguna, baja, media, alta, critica};
    return todos;
}

SeveridadAlarma SeveridadAlarma::desdeCloud(const std::optional<QString>& codigo)
{
    if (!codigo)
        return ninguna;
    // Normalised before comparing: " HIGH " becomes "high" and matches alta. This relies on
    // codigoCloud() returning lowercase codes without surrounding spaces.
    const QString c = codigo->trimmed().toLower();
    if (c.isEmpty())
        return ninguna;
    for (const SeveridadAlarma s : valores())
        if (s.codigoCloud() == c)
            return s;
    // An unknown code ends up the same as "none".
    return ninguna;
}

QString SeveridadAlarma::codigoCloud() const
{
    switch (_valor) {
    case ninguna:
        return u"none"_s;
    case baja:
        return u"low"_s;
    case media:
        return u"medium"_s;
    case alta:
        return u"high"_s;
    case critica:
        return u"critical"_s;
    }
    return {};
}

QString SeveridadAlarma::etiqueta() const
{
    switch (_valor) {
    case ninguna:
        return u"Sin severidad"_s;
    case baja:
        return u"Baja"_s;
    case media:
        return u"Media"_s;
    case alta:
        return u"Alta"_s;
    case critica:
        return u"Crítica"_s;
    }
    return {};
}
