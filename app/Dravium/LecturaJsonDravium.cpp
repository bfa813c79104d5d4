/*
 * Turns loosely typed JSON values into optional text, numbers, integers and dates, so that an
 * unreadable value becomes an empty optional instead of an exception. Callers usually reach a
 * nested value with en, which yields a JSON null for a broken path, and pass the result straight
 * to a converter that reads null as nothing. The text and number converters build on each other,
 * so a change in comoTexto or numeroOTexto also alters enteroDeTexto and textoDeNumero.
 */
#include "LecturaJsonDravium.h"

#include "Plataforma/Backend/LecturaJson.h"

#include <QRegularExpression>
#include <QTimeZone>

#include <cmath>
#include <limits>

namespace LecturaJsonDraviumInterno {

// Shared null that en can return by reference; it has to outlive the call, so it cannot be a
// local.
const LecturaJsonDravium::Json nulo;

} // namespace LecturaJsonDraviumInterno

std::optional<QString> LecturaJsonDravium::comoTexto(const Json& valor)
{
    if (valor.is_null() || valor.is_discarded())
        return std::nullopt;
    if (valor.is_string())
        return QString::fromStdString(valor.get<std::string>());
    // Escribirlo agotaría la pila: ninguna respuesta del cloud anida tanto.
    if (!LecturaJson::anidamientoHasta(valor, LecturaJson::anidamientoEscribible))
        return std::nullopt;
    // The replace handler substitutes invalid UTF-8 bytes, where the default strict one would
    // throw.
    return QString::fromStdString(valor.dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace));
}

std::optional<double> LecturaJsonDravium::numeroOTexto(const Json& valor)
{
    if (valor.is_number()) {
        const double v = valor.get<double>();
        return std::isfinite(v) ? std::optional<double>(v) : std::nullopt;
    }
    if (valor.is_string()) {
        bool ok = false;
        const double v = QString::fromStdString(valor.get<std::string>()).trimmed().toDouble(&ok);
        if (ok && std::isfinite(v))
            return v;
    }
    return std::nullopt;
}

std::optional<QString> LecturaJsonDravium::textoDeNumero(const Json& valor)
{
    if (!numeroOTexto(valor))
        return std::nullopt;
    if (valor.is_string())
        return QString::fromStdString(valor.get<std::string>()).trimmed();
    // Only a finite number gets this far, so the plain dump meets neither nesting nor invalid
    // UTF-8.
    return QString::fromStdString(valor.dump());
}

std::optional<qint64> LecturaJsonDravium::enteroDeTexto(const Json& valor)
{
    const auto texto = comoTexto(valor);
    if (!texto)
        return std::nullopt;
    bool ok = false;
    const qint64 n = texto->trimmed().toLongLong(&ok, 10);
    return ok ? std::optional<qint64>(n) : std::nullopt;
}

std::optional<qint64> LecturaJsonDravium::parteEntera(const Json& valor)
{
    if (valor.is_number_integer())
        return valor.get<qint64>();
    if (valor.is_number_float()) {
        const double v = valor.get<double>();
        // The bound sits just under the qint64 maximum, about 9.22e18, because casting a larger
        // double is undefined. Within it, 2.9 gives 2 and -2.9 gives -2.
        if (!std::isfinite(v) || std::fabs(v) > 9.0e18)
            return std::nullopt;
        return static_cast<qint64>(std::trunc(v));
    }
    return std::nullopt;
}

const LecturaJsonDravium::Json& LecturaJsonDravium::en(const Json& raiz,
                                                       std::initializer_list<const char*> ruta)
{
    // The result refers into raiz or to the shared null, so raiz must outlive it; an empty path
    // returns raiz itself.
    const Json* actual = &raiz;
    for (const char* clave : ruta) {
        if (!actual->is_object())
            return LecturaJsonDraviumInterno::nulo;
        const auto it = actual->find(clave);
        if (it == actual->end())
            return LecturaJsonDraviumInterno::nulo;
        actual = &*it;
    }
    return *actual;
}

std::optional<QDateTime> LecturaJsonDravium::fechaIso(const QString& texto, bool sinZonaEsLocal)
{
    using namespace Qt::StringLiterals;
    // Groups 1 to 3 are the date, 4 to 7 the time and fraction, 8 the zone. Groups that did not
    // match read as 0, so a bare date means midnight.
    static const QRegularExpression patron(
        uR"(^(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?)?\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?$)"_s);
    const auto m = patron.match(texto.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    const QDate fecha(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    int ms = 0;
    // Pads or cuts the fraction to milliseconds: "5" becomes "500", and "123456" becomes 123.
    if (!m.captured(7).isEmpty())
        ms = QString(m.captured(7) + u"00"_s).left(3).toInt();
    const QTime hora(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
    // The pattern checks digits, not the calendar: 2024-02-30 or 25:00 match it and are rejected
    // here.
    if (!fecha.isValid() || !hora.isValid())
        return std::nullopt;
    const QString zona = m.captured(8);
    if (zona.isEmpty()) {
        if (sinZonaEsLocal)
            return QDateTime(fecha, hora, Qt::LocalTime).toUTC();
        return QDateTime(fecha, hora, Qt::UTC);
    }
    int desfase = 0;
    if (zona.compare(u"z"_s, Qt::CaseInsensitive) != 0) {
        QString digitos = zona.mid(1);
        digitos.remove(u':');
        const int horas = digitos.left(2).toInt();
        const int minutos = digitos.mid(2).toInt();
        // Las zonas reales van de -14:00 a +14:00; QTimeZone no admite más y lo tomaría por UTC.
        if (minutos > 59 || horas * 60 + minutos > 14 * 60)
            return std::nullopt;
        // "+05:30" gives 19800 seconds and "-03" gives -10800, so 10:00 at +05:30 ends up as 04:30
        // UTC.
        desfase = horas * 3600 + minutos * 60;
        if (zona.startsWith(u'-'))
            desfase = -desfase;
    }
    return QDateTime(fecha, hora, QTimeZone(desfase)).toUTC();
}
