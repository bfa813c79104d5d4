/*
 * Decides which alarms a user may see, by severity and by age. desdeFila reads the two columns
 * tolerantly and the constructor normalises them, so an absent optional is the single form of "no
 * restriction", on which hayRestriccion, equality and the hash rely. permite judges one alarm and
 * filtrar applies it to a list, while recortarDesde applies the same age limit to the start of a
 * date range.
 */
#include "PoliticaAlarmas.h"

#include "LecturaJsonDravium.h"

#include "Plataforma/Toolkit/Reloj.h"

#include <QStringList>

#include <cmath>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace PoliticaAlarmasInterno {

// Parte entera de un número, o entero decimal de su texto; null o ilegible, nada.
std::optional<qint64> enteroDeColumna(const Json& valor)
{
    if (valor.is_number()) {
        const double v = valor.get<double>();
        if (!std::isfinite(v) || std::fabs(v) > 9.0e18)
            return std::nullopt;
        // Integers are read directly because a trip through double would lose digits above 2^53. A
        // numeric 30.5 gives 30, whereas the text "30.5" gives nothing.
        return valor.is_number_integer() ? valor.get<qint64>() : static_cast<qint64>(std::trunc(v));
    }
    if (valor.is_null())
        return std::nullopt;
    return LecturaJsonDravium::enteroDeTexto(valor);
}

} // namespace PoliticaAlarmasInterno

PoliticaAlarmas::PoliticaAlarmas(std::optional<QSet<SeveridadAlarma>> severidades, std::optional<int> diasMax)
    : _severidades(std::move(severidades)), _diasMax(diasMax)
{
    // An empty set would hide all alarms, so it is turned into no restriction; likewise a day
    // count below 1 becomes no limit.
    if (_severidades && _severidades->isEmpty())
        _severidades.reset();
    if (_diasMax && *_diasMax < 1)
        _diasMax.reset();
}

PoliticaAlarmas PoliticaAlarmas::desdeFila(const Json& fila)
{
    std::optional<QSet<SeveridadAlarma>> severidades;
    const Json& columna = LecturaJsonDravium::en(fila, {"alarmas_severidades"});
    if (columna.is_array()) {
        QSet<SeveridadAlarma> conjunto;
        // Repeated codes merge in the set.
        for (const Json& codigo : columna)
            conjunto.insert(SeveridadAlarma::desdeCloud(LecturaJsonDravium::comoTexto(codigo)));
        if (!conjunto.isEmpty())
            severidades = std::move(conjunto);
    }
    std::optional<int> dias;
    const auto n =
        PoliticaAlarmasInterno::enteroDeColumna(LecturaJsonDravium::en(fila, {"alarmas_dias_max"}));
    // The cap keeps the cast to int in range: 5000000000 becomes 1000000. Zero and negative counts
    // leave the age unlimited.
    if (n && *n >= 1)
        dias = static_cast<int>(std::min<qint64>(*n, 1000000));
    return PoliticaAlarmas(std::move(severidades), dias);
}

std::optional<QDateTime> PoliticaAlarmas::limiteInferior() const
{
    if (!_diasMax)
        return std::nullopt;
    // Widening before the multiplication matters: 1000000 days are 86400000000 seconds, beyond a
    // 32-bit int.
    return Reloj::actual().ahora().toUTC().addSecs(-static_cast<qint64>(*_diasMax) * 24 * 3600);
}

bool PoliticaAlarmas::permite(const Alarma& alarma) const
{
    if (_severidades && !_severidades->contains(alarma.severidad))
        return false;
    // An alarm without an end is still open and passes however old it is; severity has already
    // been checked.
    if (!alarma.fin)
        return true;
    const auto limite = limiteInferior();
    if (!limite)
        return true;
    // With a limit in force, a closed alarm of unknown start cannot be placed in time and is
    // hidden.
    if (!alarma.inicio)
        return false;
    // Age counts from the start, not the end: under a 30-day limit, an alarm that began 40 days
    // ago and closed yesterday is hidden. One starting exactly at the limit is shown.
    return *alarma.inicio >= *limite;
}

QList<Alarma> PoliticaAlarmas::filtrar(const QList<Alarma>& alarmas) const
{
    if (!hayRestriccion())
        return alarmas;
    QList<Alarma> permitidas;
    for (const auto& a : alarmas)
        if (permite(a))
            permitidas.append(a);
    return permitidas;
}

std::optional<QDateTime> PoliticaAlarmas::recortarDesde(const std::optional<QDateTime>& desde) const
{
    const auto limite = limiteInferior();
    if (!limite)
        return desde;
    // Returns the later of the two dates, so a caller can narrow the range but not reach behind
    // the limit; with no date given, the limit itself is the start.
    if (desde && *desde >= *limite)
        return desde;
    return limite;
}

QList<SeveridadAlarma> PoliticaAlarmas::severidadesVisibles() const
{
    QList<SeveridadAlarma> visibles;
    const auto& todas = SeveridadAlarma::valores();
    for (auto it = todas.rbegin(); it != todas.rend(); ++it)
        if (!_severidades || _severidades->contains(*it))
            visibles.append(*it);
    return visibles;
}

bool PoliticaAlarmas::operator==(const PoliticaAlarmas& otra) const
{
    return _diasMax == otra._diasMax && _severidades == otra._severidades;
}

QString PoliticaAlarmas::texto() const
{
    QString severidades = u"todas"_s;
    if (_severidades) {
        QStringList codigos;
        // Walks the fixed list of severities instead of the set, whose iteration order is
        // unspecified, so equal policies print the same text.
        for (const SeveridadAlarma s : SeveridadAlarma::valores())
            if (_severidades->contains(s))
                codigos.append(s.codigoCloud());
        severidades = codigos.join(u',');
    }
    const QString dias = _diasMax ? QString::number(*_diasMax) : u"sin límite"_s;
    return u"PoliticaAlarmas(severidades: "_s + severidades + u", diasMax: "_s + dias + u")"_s;
}

size_t qHash(const PoliticaAlarmas& politica, size_t semilla)
{
    size_t severidades = 0;
    if (politica.severidades())
        for (const SeveridadAlarma s : *politica.severidades())
            severidades ^= qHash(s.codigoCloud());
    // -1 cannot clash with a real day count, which is at least 1 after the constructor.
    return qHashMulti(semilla, politica.diasMax().value_or(-1), politica.severidades().has_value(),
                      severidades);
}
