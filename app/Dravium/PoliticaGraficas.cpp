/*
 * Reads a chart limit from a row and filters the chart ranges by it. An absent limit lets every
 * range through, and equality, hash and text treat it as a state of its own.
 */
#include "PoliticaGraficas.h"

#include "LecturaJsonDravium.h"

#include <cmath>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

PoliticaGraficas PoliticaGraficas::desdeFila(const Json& fila)
{
    const Json& valor = LecturaJsonDravium::en(fila, {"graficas_minutos_max"});
    std::optional<qint64> minutos;
    if (valor.is_number())
        minutos = LecturaJsonDravium::parteEntera(valor);
    else if (!valor.is_null())
        minutos = LecturaJsonDravium::enteroDeTexto(valor);
    if (!minutos)
        return {};
    // Only an exact duration becomes a limit: 1440 matches unDia, while 1441 matches nothing and
    // gives a policy without limit.
    for (const RangoGrafica r : RangoGrafica::valores())
        if (r.minutos() == *minutos)
            return PoliticaGraficas(minutos);
    return {};
}

QList<RangoGrafica> PoliticaGraficas::rangosVisibles() const
{
    QList<RangoGrafica> visibles;
    // The limit is inclusive: 20160 minutes keeps tresHoras to dosSemanas.
    for (const RangoGrafica r : RangoGrafica::valores())
        if (!_minutosMax || r.minutos() <= *_minutosMax)
            visibles.append(r);
    return visibles;
}

QString PoliticaGraficas::texto() const
{
    return u"PoliticaGraficas(minutosMax: "_s +
           (_minutosMax ? QString::number(*_minutosMax) : u"sin límite"_s) + u")"_s;
}

size_t qHash(const PoliticaGraficas& politica, size_t semilla)
{
    // Hashing has_value() too keeps "no limit" distinct from a stored -1.
    return qHashMulti(semilla, politica.minutosMax().value_or(-1), politica.minutosMax().has_value());
}
