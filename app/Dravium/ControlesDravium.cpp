#include "ControlesDravium.h"

#include "LecturaJsonDravium.h"
#include "Plataforma/Registro.h"

#include <QUrl>

#include <cmath>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

Q_LOGGING_CATEGORY(registroControlesDravium, "ControlesDravium")

namespace ControlesDraviumInterno {

std::optional<QString> uuidValido(const std::optional<QString>& uuid)
{
    if (!uuid || uuid->trimmed().isEmpty())
        return std::nullopt;
    return uuid->trimmed();
}

QString numero(double v)
{
    return QString::fromStdString(Json(v).dump());
}

// Lee la lista de una respuesta y la convierte en registros; los elementos que no leen se saltan.
template <typename T>
ResultadoDravium<QList<T>> leerLista(ResultadoDravium<Json> respuesta, const QString& descripcion)
{
    if (!respuesta.ok()) {
        const ErrorDravium& e = respuesta.error();
        Registro::depurar(registroControlesDravium, u"Error "_s + e.motivo.nombre() + u" pidiendo "_s +
                                                        descripcion + u": "_s +
                                                        e.detalle.value_or(QString()));
        return e;
    }
    if (const auto error = errorEnCuerpo(respuesta.valor())) {
        Registro::depurar(registroControlesDravium, u"El cloud devolvió error: "_s + *error);
        return ErrorDravium(MotivoErrorDravium::errorServidor, *error);
    }
    const Json* lista = listaEnRespuesta(respuesta.valor());
    if (!lista) {
        Registro::depurar(registroControlesDravium, u"Respuesta sin lista de "_s + descripcion);
        return MotivoErrorDravium::respuestaInvalida;
    }
    QList<T> registros;
    registros.reserve(static_cast<qsizetype>(lista->size()));
    for (const Json& elemento : *lista)
        if (elemento.is_object())
            if (auto r = T::desdeJson(elemento))
                registros.append(std::move(*r));
    return ExitoDravium<QList<T>>{std::move(registros)};
}

} // namespace ControlesDraviumInterno

QString ControlesDravium::segmento(const QString& texto)
{
    return QString::fromLatin1(QUrl::toPercentEncoding(texto));
}

QCoro::Task<ResultadoDravium<QList<ControlDravium>>>
ControlesDravium::deDevice(std::optional<QString> deviceUuid)
{
    const auto uuid = ControlesDraviumInterno::uuidValido(deviceUuid);
    if (!uuid)
        co_return MotivoErrorDravium::sinIdInstalacion;
    QPointer<DraviumCliente> cliente = _cliente;
    if (!cliente)
        co_return ErrorDravium(MotivoErrorDravium::sinConexion, u"El cliente del cloud está cerrado"_s);
    auto respuesta = co_await cliente->obtenerJson(u"/devices/"_s + segmento(*uuid) + u"/controls?option="_s +
                                                   u"primaryEntity"_s);
    co_return ControlesDraviumInterno::leerLista<ControlDravium>(std::move(respuesta), u"controles"_s);
}

QCoro::Task<ResultadoDravium<QList<ParametroControl>>>
ControlesDravium::parametrosDe(std::optional<QString> deviceUuid, QString controlUuid, bool conEstado)
{
    const auto uuid = ControlesDraviumInterno::uuidValido(deviceUuid);
    if (!uuid)
        co_return MotivoErrorDravium::sinIdInstalacion;
    QPointer<DraviumCliente> cliente = _cliente;
    if (!cliente)
        co_return ErrorDravium(MotivoErrorDravium::sinConexion, u"El cliente del cloud está cerrado"_s);
    QString ruta =
        u"/devices/"_s + segmento(*uuid) + u"/controls/"_s + segmento(controlUuid) + u"/parameters"_s;
    if (conEstado)
        ruta += u"?property=status"_s;
    auto respuesta = co_await cliente->obtenerJson(ruta);
    co_return ControlesDraviumInterno::leerLista<ParametroControl>(
        std::move(respuesta), conEstado ? u"estado de parámetros"_s : u"parámetros"_s);
}

QCoro::Task<ResultadoDravium<bool>> ControlesDravium::escribirParametro(std::optional<QString> deviceUuid,
                                                                        QString controlUuid,
                                                                        ParametroControl parametro,
                                                                        double valor)
{
    using namespace ControlesDraviumInterno;
    const auto uuid = uuidValido(deviceUuid);
    if (!uuid)
        co_return MotivoErrorDravium::sinIdInstalacion;
    const CategoriaParametro categoria = parametro.categoria;
    if (!categoria.esEscribible()) {
        Registro::depurar(registroControlesDravium, u"Intento de escribir en "_s + categoria.codigoCloud() +
                                                        u" ("_s + QString::number(parametro.id) +
                                                        u"), no escribible"_s);
        co_return MotivoErrorDravium::noModificable;
    }
    if (categoria.esAjustable() && !parametro.dentroDeRango(valor)) {
        Registro::depurar(registroControlesDravium,
                          numero(valor) + u" fuera de rango ["_s + parametro.textoLimite(true) + u","_s +
                              parametro.textoLimite(false) + u"] en "_s + QString::number(parametro.id));
        co_return MotivoErrorDravium::valorFueraDeRango;
    }
    Registro::depurar(registroControlesDravium, u"Escribiendo "_s + numero(valor) + u" en parámetro "_s +
                                                    QString::number(parametro.id) + u" (\""_s +
                                                    parametro.nombre + u"\") del control "_s + controlUuid);
    QPointer<DraviumCliente> cliente = _cliente;
    if (!cliente)
        co_return ErrorDravium(MotivoErrorDravium::sinConexion, u"El cliente del cloud está cerrado"_s);
    Json cuerpo = Json::object();
    cuerpo["device_uuid"] = uuid->toStdString();
    cuerpo["entity_id"] = parametro.id;
    // Un valor entero va como entero: el cloud toma el número tal como se escribe ("30", no "30.0").
    if (std::trunc(valor) == valor && std::fabs(valor) < 9.0e15)
        cuerpo["entity_value"] = static_cast<qint64>(valor);
    else
        cuerpo["entity_value"] = valor;
    cuerpo["setEntityValue"] = true;
    const QString ruta = u"/devices/"_s + segmento(*uuid) + u"/controls/"_s + segmento(controlUuid) +
                         u"/parameters/"_s + QString::number(parametro.id);
    auto respuesta = co_await cliente->enviarJson(ruta, std::move(cuerpo));
    if (!respuesta.ok()) {
        const ErrorDravium& e = respuesta.error();
        Registro::depurar(registroControlesDravium, u"Escritura fallida "_s + e.motivo.nombre() + u": "_s +
                                                        e.detalle.value_or(QString()));
        co_return e;
    }
    if (const auto error = errorEnCuerpo(respuesta.valor())) {
        Registro::depurar(registroControlesDravium, u"El cloud rechazó la escritura: "_s + *error);
        co_return ErrorDravium(MotivoErrorDravium::errorServidor, *error);
    }
    Registro::depurar(registroControlesDravium,
                      u"Escritura aceptada: "_s +
                          LecturaJsonDravium::comoTexto(respuesta.valor()).value_or(QString()));
    co_return ExitoDravium<bool>{true};
}

QCoro::Task<ResultadoDravium<bool>> ControlesDravium::dispararComando(std::optional<QString> deviceUuid,
                                                                      ParametroControl parametro,
                                                                      QString controlUuid)
{
    if (!parametro.valorProtocolo) {
        Registro::depurar(registroControlesDravium,
                          u"Comando "_s + QString::number(parametro.id) +
                              u" sin valor en protocol.value: no hay nada que mandar"_s);
        co_return MotivoErrorDravium::noModificable;
    }
    const double valor = *parametro.valorProtocolo;
    co_return co_await escribirParametro(std::move(deviceUuid), std::move(controlUuid), std::move(parametro),
                                         valor);
}
