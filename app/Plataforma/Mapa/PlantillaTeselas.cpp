/*
 * Builds a tile's address by replacing the template's markers on a copy, so one template serves
 * every tile.
 */
#include "PlantillaTeselas.h"

using namespace Qt::StringLiterals;

PlantillaTeselas::PlantillaTeselas(QString plantilla, QStringList subdominios)
    : _plantilla(std::move(plantilla)), _subdominios(std::move(subdominios))
{}

QString PlantillaTeselas::url(int z, int x, int y) const
{
    QString s = _plantilla;
    if (!_subdominios.isEmpty()) {
        const qsizetype n = _subdominios.size();
        // The double modulo keeps the index valid for negative sums: with four subdomains, -1
        // gives 3 and 5 gives 1.
        s.replace(u"{s}"_s, _subdominios[((x + y) % n + n) % n]);
    }
    s.replace(u"{z}"_s, QString::number(z));
    s.replace(u"{x}"_s, QString::number(x));
    s.replace(u"{y}"_s, QString::number(y));
    s.replace(u"{r}"_s, u"@2x"_s);
    return s;
}
