#include "Alarma.h"

#include "LecturaJsonDravium.h"
#include "ZonaHorariaCloud.h"

using namespace Qt::StringLiterals;
using namespace LecturaJsonDravium;

std::optional<QDateTime> Alarma::horaCloud(const Json& valor)
{
    const auto texto = comoTexto(valor);
    if (!texto || texto->trimmed().isEmpty())
        return std::nullopt;
    const auto campos = fechaIso(texto->trimmed(), false);
    if (!campos)
        return std::nullopt;
    return desdeZonaCloud(*campos);
}

std::optional<Alarma> Alarma::desdeJson(const Json& json)
{
    if (!json.is_object())
        return std::nullopt;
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
    if (!en(json, {"alarm_parameter_id"}).is_null())
        a.tipo = TipoAlarma::parametro;
    else if (!en(json, {"alarm_control_id"}).is_null() || !en(json, {"alarm_control_uuid"}).is_null())
        a.tipo = TipoAlarma::desconexionControl;
    else
        a.tipo = TipoAlarma::desconexionInstalacion;
    a.inicio = horaCloud(en(json, {"alarm_start_ts"}));
    a.fin = horaCloud(en(json, {"alarm_stop_ts"}));
    a.estado = EstadoAlarma::desdeCodigo(parteEntera(en(json, {"alarm_state"})));
    a.reconocidaEn = horaCloud(en(json, {"alarm_ack_ts"}));
    a.reconocidaPor = comoTexto(en(json, {"alarm_ack_user_name"}));
    a.codigoTipo = enteroDeTexto(en(json, {"alarm_type"}));
    return a;
}

QString Alarma::titulo() const
{
    return mensaje.trimmed().isEmpty() ? tipo.etiqueta() : mensaje;
}

bool Alarma::instalacionDesconectada() const
{
    if (fin)
        return false;
    if (codigoTipo) {
        if (*codigoTipo != 1)
            return false;
        const QString nombre = nombreControl.trimmed().toLower();
        return nombre.isEmpty() || nombre == u"—"_s || nombre == u"sistema"_s || nombre == u"system"_s;
    }
    return tipo == TipoAlarma::desconexionInstalacion;
}
