/*
 * Formats a value by trying its label first and then the number, whole or with decimals.
 */
#include "ValorLegible.h"

#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;

QString valorLegible(const ParametroControl& parametro, double valor)
{
    if (const auto etiqueta = parametro.etiquetaDe(valor))
        return *etiqueta;
    // With unit "bar", 16.0 gives "16 bar" and 2.5 gives "2,5 bar"; a label returns earlier,
    // without unit.
    QString numero;
    if (!std::isfinite(valor))
        numero = QString::number(valor);
    else if (valor == std::trunc(valor))
        numero = QString::number(valor, 'f', 0);
    else
        numero = QString::number(valor, 'f', QLocale::FloatingPointShortest).replace(u'.', u',');
    if (!parametro.unidad.isEmpty())
        numero += u' ' + parametro.unidad;
    return numero;
}
