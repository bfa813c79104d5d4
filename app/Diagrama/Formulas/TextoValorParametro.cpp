/*
 * Builds the display text for parameter values and alarm counts, keeping a missing value distinct
 * from zero.
 */
#include "TextoValorParametro.h"

#include "FormatoNumero.h"

using namespace Qt::StringLiterals;

QString textoValorParametro(const ParametroControl& parametro, std::optional<double> valor, bool conUnidad,
                            std::optional<int> decimales)
{
    if (!valor)
        return u"—"_s;
    // The label is tried before formatting, so neither unit nor decimals affect it.
    if (const auto etiqueta = parametro.etiquetaDe(valor))
        return *etiqueta;
    // An empty view as the unit leaves the number alone.
    return textoConUnidad(*valor, conUnidad ? QStringView(parametro.unidad) : QStringView(),
                          formatoConPunto(decimales));
}

std::optional<QString> textoAlarmasActivas(std::optional<qint64> activas)
{
    if (!activas)
        return std::nullopt;
    if (*activas == 0)
        return u"Sin alarmas"_s;
    if (*activas == 1)
        return u"1 alarma"_s;
    return QString::number(*activas) + u" alarmas"_s;
}
