#include "InvocadorFuncionesHttp.h"

#include "Dravium/ControlesDravium.h"
#include "Plataforma/Toolkit/ConLimite.h"

#include <QCoreApplication>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

#include <QCoroNetworkReply>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace InvocadorFuncionesHttpInterno {

QCoro::Task<> terminada(QPointer<QNetworkReply> respuesta)
{
    if (respuesta && !respuesta->isFinished())
        co_await respuesta.data();
}

} // namespace InvocadorFuncionesHttpInterno

InvocadorFuncionesHttp::InvocadorFuncionesHttp(QUrl base, QString clavePublica, QObject* padre)
    : QObject(padre), _base(std::move(base)), _clavePublica(std::move(clavePublica)),
      _http(new QNetworkAccessManager(this))
{}

// Reanuda cuando acaba la respuesta o vence el plazo; tras la espera no toca miembros.
QCoro::Task<RespuestaFuncion> InvocadorFuncionesHttp::invocar(QString nombre, Json cuerpo,
                                                              std::chrono::milliseconds limite)
{
    QString base = _base.toString(QUrl::FullyEncoded);
    while (base.endsWith(u'/'))
        base.chop(1);
    QNetworkRequest peticion(QUrl(base + u"/functions/v1/"_s + ControlesDravium::segmento(nombre)));
    peticion.setRawHeader("apikey", _clavePublica.toUtf8());
    peticion.setRawHeader("Authorization", "Bearer " + _tokenAcceso.value_or(_clavePublica).toUtf8());
    peticion.setRawHeader("Content-Type", "application/json");
    QNetworkReply* respuesta = _http->post(peticion, QByteArray::fromStdString(cuerpo.dump()));
    QPointer<QNetworkReply> viva(respuesta);

    const bool aTiempo = co_await conLimite(InvocadorFuncionesHttpInterno::terminada(viva), limite);
    const bool agotado = !aTiempo && viva;
    // El plazo vence por el reloj de la prueba, quizá con el error de la respuesta ya puesto (un 404 leído) o
    // enviado por el hilo de la red y aún en cola: cortarla entonces le daría a Qt un segundo error. Lo que
    // ya llegó se entrega primero; la que tiene su error acaba sola.
    if (agotado) {
        QCoreApplication::sendPostedEvents(respuesta, QEvent::MetaCall);
        if (!respuesta->isFinished() && respuesta->error() == QNetworkReply::NoError)
            respuesta->abort();
    }

    RespuestaFuncion r;
    if (!viva) {
        r.errorRed = u"Conexión cerrada"_s;
        co_return r;
    }
    respuesta->deleteLater();
    if (agotado) {
        r.errorRed = u"Sin respuesta en %1 s"_s.arg(limite.count() / 1000);
        co_return r;
    }
    const QVariant estado = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!estado.isValid()) {
        r.errorRed = respuesta->errorString();
        co_return r;
    }
    r.estado = estado.toInt();
    const QByteArray bytes = respuesta->readAll();
    const Json datos = Json::parse(bytes.constBegin(), bytes.constEnd(), nullptr, false);
    r.datos = datos.is_discarded() ? Json(bytes.toStdString()) : datos;
    co_return r;
}
