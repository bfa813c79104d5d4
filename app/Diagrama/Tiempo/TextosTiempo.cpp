/*
 * Converts forecast codes, wind angles and HTTP dates into the forms the views use. Symbol codes
 * go through an exact table first and then through a search by fragment, so an exact match wins.
 * For dates, HttpDate::parse reports problems by throwing and fechaHttp turns that into an empty
 * result.
 */
#include "TextosTiempo.h"

#include "Diagrama/Formulas/FormatoNumero.h"

#include <QRegularExpression>
#include <QStringList>

#include <array>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;

namespace TextosTiempoInterno {

constexpr std::array<std::pair<const char16_t*, const char16_t*>, 17> bases{{
    {u"clearsky", u"Despejado"},
    {u"fair", u"Poco nuboso"},
    {u"partlycloudy", u"Intervalos nubosos"},
    {u"cloudy", u"Nublado"},
    {u"fog", u"Niebla"},
    {u"lightrain", u"Lluvia débil"},
    {u"rain", u"Lluvia"},
    {u"heavyrain", u"Lluvia fuerte"},
    {u"lightrainshowers", u"Chubascos débiles"},
    {u"rainshowers", u"Chubascos"},
    {u"heavyrainshowers", u"Chubascos fuertes"},
    {u"lightsleet", u"Aguanieve débil"},
    {u"sleet", u"Aguanieve"},
    {u"heavysleet", u"Aguanieve fuerte"},
    {u"lightsnow", u"Nieve débil"},
    {u"snow", u"Nieve"},
    {u"heavysnow", u"Nieve fuerte"},
}};

// Lo que se busca dentro de una base que no está en la tabla, por orden.
constexpr std::array<std::pair<const char16_t*, const char16_t*>, 4> contenidos{{
    {u"thunder", u"Tormenta"},
    {u"snow", u"Nieve"},
    {u"sleet", u"Aguanieve"},
    {u"rain", u"Lluvia"},
}};

constexpr std::array<const char16_t*, 12> meses{u"Jan", u"Feb", u"Mar", u"Apr", u"May", u"Jun",
                                                u"Jul", u"Aug", u"Sep", u"Oct", u"Nov", u"Dec"};

// A missing field leaves ok at false, so a date that is too short throws the same error as one
// with letters where digits belong.
int entero(const QStringList& campos, qsizetype i)
{
    bool ok = false;
    const int v = i < campos.size() ? campos[i].toInt(&ok) : 0;
    if (!ok)
        throw HttpDate::Error("campo de fecha HTTP que no es un número");
    return v;
}

} // namespace TextosTiempoInterno

QString descripcionTiempo(const std::optional<QString>& simbolo)
{
    using namespace TextosTiempoInterno;
    if (!simbolo)
        return {};
    // What follows the first underscore is dropped: "rainshowers_day" is looked up as
    // "rainshowers".
    const QString base = simbolo->section(u'_', 0, 0);
    for (const auto& [clave, texto] : bases)
        if (base == QStringView(clave))
            return QString::fromUtf16(texto);
    // The order decides when several fragments match: "rainandthunder" contains both rain and
    // thunder and gives Tormenta because that one is tried first.
    for (const auto& [parte, texto] : contenidos)
        if (base.contains(QStringView(parte)))
            return QString::fromUtf16(texto);
    return {};
}

QString rumboViento(double grados)
{
    static const std::array<QString, 8> nombres{u"N"_s, u"NE"_s, u"E"_s, u"SE"_s,
                                                u"S"_s, u"SO"_s, u"O"_s, u"NO"_s};
    if (!std::isfinite(grados))
        return nombres[0];
    // fmod keeps the sign of its argument, so -45 needs the extra turn to become 315.
    double m = std::fmod(grados, 360.0);
    if (m < 0)
        m += 360.0;
    // Each point covers 45 degrees centred on it, and the mask brings 8 back to 0: 350 / 45 rounds
    // to 8 and gives N, while 200 / 45 rounds to 4 and gives S.
    const auto indice = static_cast<long long>(std::round(m / 45.0)) & 7;
    return nombres[static_cast<std::size_t>(indice)];
}

QString gradosTexto(double valor, int decimales)
{
    return textoCifra(valor, {.decimales = std::max(0, decimales)});
}

QDateTime HttpDate::parse(const QString& texto)
{
    using namespace TextosTiempoInterno;
    static const QRegularExpression separadores(u"[\\s,:]+"_s);
    // "Sun, 06 Nov 1994 08:49:37 GMT" splits into eight fields: weekday 0, day 1, month 2, year 3,
    // then hour, minute and second in 4 to 6.
    const QStringList campos = texto.trimmed().split(separadores, Qt::SkipEmptyParts);
    const int dia = entero(campos, 1);
    int mes = 0;
    if (campos.size() > 2)
        for (std::size_t i = 0; i < meses.size(); ++i)
            if (campos[2] == QStringView(meses[i]))
                mes = int(i) + 1;
    if (mes == 0)
        throw Error("mes de fecha HTTP que no se conoce");
    const int anio = entero(campos, 3);
    const QDate fecha(anio, mes, dia);
    const QTime hora(entero(campos, 4), entero(campos, 5), entero(campos, 6));
    if (!fecha.isValid() || !hora.isValid())
        throw Error("fecha HTTP que no existe");
    return QDateTime(fecha, hora, Qt::UTC);
}

std::optional<QDateTime> fechaHttp(const std::optional<QString>& texto)
{
    if (!texto)
        return std::nullopt;
    try {
        return HttpDate::parse(*texto);
    } catch (const HttpDate::Error&) {
        return std::nullopt;
    }
}
