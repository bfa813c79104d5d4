#include "AlarmasDravium.h"

#include "ControlesDravium.h"
#include "LecturaJsonDravium.h"
#include "Plataforma/Registro.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

Q_LOGGING_CATEGORY(registroAlarmasDravium, "AlarmasDravium")

QString AlarmasDravium::_paraCloud(const QDateTime& instante)
{
    return instante.toUTC().toString(u"yyyy-MM-dd HH:mm:ss"_s).replace(u' ', u"%20"_s);
}

QCoro::Task<ResultadoDravium<QList<Alarma>>> AlarmasDravium::deDevice(std::optional<QString> deviceUuid,
                                                                      QString estados,
                                                                      std::optional<QDateTime> desde,
                                                                      std::optional<QDateTime> hasta)
{
    if (!deviceUuid || deviceUuid->trimmed().isEmpty())
        co_return MotivoErrorDravium::sinIdInstalacion;
    QString consulta = u"state="_s + estados;
    if (desde)
        consulta += u"&from="_s + _paraCloud(*desde);
    if (hasta)
        consulta += u"&to="_s + _paraCloud(*hasta);
    QPointer<DraviumCliente> cliente = _cliente;
    if (!cliente)
        co_return ErrorDravium(MotivoErrorDravium::sinConexion, u"El cliente del cloud está cerrado"_s);
    const QString ruta =
        u"/devices/"_s + ControlesDravium::segmento(deviceUuid->trimmed()) + u"/alarms?"_s + consulta;
    auto respuesta = co_await cliente->obtenerJson(ruta);
    if (!respuesta.ok()) {
        const ErrorDravium& e = respuesta.error();
        Registro::depurar(registroAlarmasDravium,
                          QString(u"Error "_s + e.motivo.nombre() + u": "_s + e.detalle.value_or(QString())));
        co_return e;
    }
    const Json& cuerpo = respuesta.valor();
    if (const auto error = errorEnCuerpo(cuerpo)) {
        Registro::depurar(registroAlarmasDravium, QString(u"El cloud devolvió error: "_s + *error));
        co_return ErrorDravium(MotivoErrorDravium::errorServidor, *error);
    }
    if (cuerpo.is_object() && cuerpo.contains("warning") && !cuerpo["warning"].is_null()) {
        const Json& aviso = cuerpo["warning"];
        Registro::depurar(
            registroAlarmasDravium,
            QString(u"Aviso del cloud: "_s + LecturaJsonDravium::comoTexto(aviso).value_or(QString())));
    }
    const Json* lista = listaEnRespuesta(cuerpo);
    if (!lista) {
        Registro::depurar(registroAlarmasDravium,
                          QString(u"Respuesta sin lista de alarmas: "_s +
                                  LecturaJsonDravium::comoTexto(cuerpo).value_or(QString())));
        co_return MotivoErrorDravium::respuestaInvalida;
    }
    QList<Alarma> alarmas;
    for (const Json& elemento : *lista)
        if (elemento.is_object())
            if (auto a = Alarma::desdeJson(elemento))
                alarmas.append(std::move(*a));
    std::stable_sort(alarmas.begin(), alarmas.end(), [](const Alarma& a, const Alarma& b) {
        if (a.inicio && b.inicio)
            return *a.inicio > *b.inicio;
        return a.inicio.has_value() && !b.inicio.has_value();
    });
    co_return ExitoDravium<QList<Alarma>>{std::move(alarmas)};
}
