/*
 * Asks the backend for a parameter's history over a date range and turns the reply into either a
 * list of points or a typed error. The request body, the default interval and the parsing come
 * from the GraficasDravium helpers; the call itself suspends in the InvocadorFunciones. Arguments
 * arrive by value, so they stay alive in the coroutine frame while it waits.
 */
#include "HistoricoDravium.h"

#include "GraficasDravium.h"
#include "LecturaJsonDravium.h"
#include "Plataforma/Backend/InvocadorFunciones.h"
#include "Plataforma/Registro.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

Q_LOGGING_CATEGORY(registroHistorico, "Historico")

QCoro::Task<ResultadoDravium<QList<PuntoGrafica>>>
HistoricoDravium::historicoDravium(QString controlUuid, QDateTime inicio, QString deviceUuid, QDateTime fin,
                                   std::optional<qint64> intervaloSegundos, qint64 parametroId)
{
    const qint64 intervalo = intervaloSegundos.value_or(intervaloSegundosPorDefecto(inicio, fin));
    const Json cuerpo = cuerpoPeticionHistorico(controlUuid, inicio, deviceUuid, fin, intervalo, parametroId);
    const QString clave = controlUuid + u"/"_s + QString::number(parametroId);
    // After the co_await no member is read, so a resumed request depends on the invocador and not
    // on this object.
    InvocadorFunciones* funciones = _funciones;
    const RespuestaFuncion r = co_await funciones->invocar(u"historico-graficas"_s, cuerpo, limite);
    // Status 0 means no HTTP answer arrived, so the network error text stands in for a status
    // code.
    if (r.estado == 0) {
        const QString error = r.errorRed.value_or(u"sin respuesta"_s);
        Registro::depurar(registroHistorico, u"Error pidiendo histórico de "_s + clave + u": "_s + error);
        co_return ErrorDravium(MotivoErrorDravium::sinConexion, error);
    }
    if (r.estado == 200)
        co_return ExitoDravium<QList<PuntoGrafica>>{parseRespuestaHistorico(r.datos, parametroId)};
    // A null or too deeply nested body has no text form and is logged as empty.
    const QString datos = LecturaJsonDravium::comoTexto(r.datos).value_or(QString());
    Registro::depurar(registroHistorico, u"historico-graficas HTTP "_s + QString::number(r.estado) +
                                             u" para "_s + clave + u": "_s + datos);
    // 401 and 403 become noAutorizado; any other status except 200, such as 404 or 500, counts as
    // errorServidor.
    const auto motivo = r.estado == 401 || r.estado == 403 ? MotivoErrorDravium::noAutorizado
                                                           : MotivoErrorDravium::errorServidor;
    co_return ErrorDravium(motivo, u"HTTP "_s + QString::number(r.estado));
}
