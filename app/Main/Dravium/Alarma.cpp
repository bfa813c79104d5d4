/*
 * Builds an alarm from a cloud JSON object and answers two questions about it: its title and
 * whether it means a disconnected installation. `desdeJson` needs only an object with a non-empty
 * id; other fields that are absent or unreadable do not reject the alarm. Times pass through
 * `horaCloud`, which parses the fields with `camposIso` and then hands them to the cloud zone
 * conversion.
 */
#include "Alarma.h"

#include "LecturaJsonDravium.h"
#include "ZonaHorariaCloud.h"

#include <QRegularExpression>
#include <QTimeZone>

using namespace Qt::StringLiterals;
using namespace LecturaJsonDravium;

namespace AlarmaInterno {

// Campos de una fecha ISO 8601; con zona, pasados antes a UTC (la zona no se respeta después).
std::optional<QDateTime> camposIso(const QString& texto)
{
    static const QRegularExpression patron(
        uR"(^(\d{4})-(\d{2})-(\d{2})(?:[ T](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?)?\s*(Z|z|[+-]\d{2}(?::?\d{2})?)?$)"_s);
    const auto m = patron.match(texto);
    if (!m.hasMatch())
        return std::nullopt;
    const QDate fecha(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
    int ms = 0;
    // Padding before the cut gives milliseconds for any number of digits: "5" becomes "500", and
    // "123456" becomes "123".
    if (!m.captured(7).isEmpty())
        ms = QString(m.captured(7) + u"00"_s).left(3).toInt();
    // Groups that did not match are empty and convert to 0, so a date alone means midnight.
    const QTime hora(m.captured(4).toInt(), m.captured(5).toInt(), m.captured(6).toInt(), ms);
    if (!fecha.isValid() || !hora.isValid())
        return std::nullopt;
    const QString zona = m.captured(8);
    if (zona.isEmpty())
        return QDateTime(fecha, hora, QTimeZone::utc());
    int desfase = 0;
    if (zona.compare(u"z"_s, Qt::CaseInsensitive) != 0) {
        QString digitos = zona.mid(1);
        digitos.remove(u':');
        // "-05:30" leaves the digits "0530", 19800 seconds, then negated; with hours only, the
        // minutes part is empty and adds 0.
        desfase = digitos.left(2).toInt() * 3600 + digitos.mid(2).toInt() * 60;
        if (zona.startsWith(u'-'))
            desfase = -desfase;
    }
    return QDateTime(fecha, hora, QTimeZone(desfase)).toUTC();
}

} // namespace AlarmaInterno

std::optional<QDateTime> Alarma::horaCloud(const Json& valor)
{
    const auto texto = comoTexto(valor);
    if (!texto || texto->trimmed().isEmpty())
        return std::nullopt;
    const auto campos = AlarmaInterno::camposIso(texto->trimmed());
    if (!campos)
        return std::nullopt;
    return desdeZonaCloud(*campos);
}

std::optional<Alarma> Alarma::desdeJson(const Json& json)
{
    if (!json.is_object())
        return std::nullopt;
    // A numeric id is accepted too, since `comoTexto` writes it out as text.
    const auto id = comoTexto(en(json, {"alarm_id"}));
    if (!id || id->isEmpty())
        return std::nullopt;
    Alarma a;
    a.id = *id;
    if (const auto t = comoTexto(en(json, {"alarm_message"})))
        a.mensaje = *t;
    if (const auto t = comoTexto(en(json, {"alarm_control_name"})))
        a.nombreControl = *t;
    a.nombreDispositivo = comoTexto(en(json, {"alarm_device_name"})).value_or(QString());
    a.controlUuid = comoTexto(en(json, {"alarm_control_uuid"}));
    a.descripcionParametro = comoTexto(en(json, {"alarm_parameter_description"})).value_or(QString());
    a.parametroId = enteroDeTexto(en(json, {"alarm_parameter_id"}));
    a.severidad = SeveridadAlarma::desdeCloud(comoTexto(en(json, {"alarm_severity"})));
    // The most specific field wins, so the parameter is tested first. Only presence counts: a
    // parameter id that is not a whole number still gives `parametro`.
    if (!en(json, {"alarm_parameter_id"}).is_null())
        a.tipo = TipoAlarma::parametro;
    else if (!en(json, {"alarm_control_id"}).is_null() || !en(json, {"alarm_control_uuid"}).is_null())
        a.tipo = TipoAlarma::desconexionControl;
    else
        a.tipo = TipoAlarma::desconexionInstalacion;
    a.inicio = horaCloud(en(json, {"alarm_start_ts"}));
    a.fin = horaCloud(en(json, {"alarm_stop_ts"}));
    // `parteEntera` takes JSON numbers only, so a state sent as text yields no code, while
    // `alarm_type` below may be a number or text.
    a.estado = EstadoAlarma::desdeCodigo(parteEntera(en(json, {"alarm_state"})));
    a.reconocidaEn = horaCloud(en(json, {"alarm_ack_ts"}));
    a.reconocidaPor = comoTexto(en(json, {"alarm_ack_user_name"}));
    a.codigoTipo = enteroDeTexto(en(json, {"alarm_type"}));
    return a;
}

QString Alarma::titulo() const
{
    // Trimming serves only the emptiness test; the message is returned with its own blanks.
    return mensaje.trimmed().isEmpty() ? tipo.etiqueta() : mensaje;
}

bool Alarma::instalacionDesconectada() const
{
    if (fin)
        return false;
    // When a type code exists it decides and `tipo` is ignored: code 1 with the control name "
    // System " gives true, code 1 with a name such as "Bomba" gives false.
    if (codigoTipo) {
        if (*codigoTipo != 1)
            return false;
        const QString nombre = nombreControl.trimmed().toLower();
        return nombre.isEmpty() || nombre == u"—"_s || nombre == u"sistema"_s || nombre == u"system"_s;
    }
    return tipo == TipoAlarma::desconexionInstalacion;
}
