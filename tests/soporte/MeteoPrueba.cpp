/*
 * Runs the weather simulator as a child process and drives it over HTTP. The constructor starts it
 * and blocks until it prints a JSON line with its url, against which the later requests are
 * resolved. Administration orders go through orden and pedir calls the forecast path; both block
 * in a local event loop until the reply finishes or ten seconds pass.
 */
#include "MeteoPrueba.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>

#include <stdexcept>

using namespace Qt::StringLiterals;

namespace MeteoPruebaInterno {

// Espera la respuesta en un bucle propio (las pruebas no lo tienen en marcha).
std::pair<int, QByteArray> esperar(QNetworkReply* respuesta)
{
    QEventLoop bucle;
    QObject::connect(respuesta, &QNetworkReply::finished, &bucle, &QEventLoop::quit);
    QTimer::singleShot(10000, &bucle, &QEventLoop::quit);
    // A reply that has already finished does not emit finished again, so entering the loop would
    // just sit out the timer.
    if (!respuesta->isFinished())
        bucle.exec();
    // Without an HTTP answer the attribute is empty and the status comes out as 0.
    const int estado = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray cuerpo = respuesta->readAll();
    respuesta->deleteLater();
    return {estado, cuerpo};
}

} // namespace MeteoPruebaInterno

MeteoPrueba::MeteoPrueba()
{
    _proceso.setProgram(QString::fromUtf8(VELMORA_PROGRAMA_METEO));
    _proceso.setArguments({u"--puerto"_s, u"0"_s});
    // Errors go straight to the test's own stderr; stdout stays readable here, since the url
    // arrives on it.
    _proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    _proceso.start();
    if (!_proceso.waitForStarted(10000))
        throw std::runtime_error("no arranca el simulador del tiempo");
    QElapsedTimer reloj;
    reloj.start();
    while (!_proceso.canReadLine() && reloj.elapsed() < 10000)
        _proceso.waitForReadyRead(200);
    const auto estado = QJsonDocument::fromJson(_proceso.readLine()).object();
    // If no line came, parsing gives an empty object and this throws. The destructor does not run
    // in that case, but QProcess kills its child when the member is destroyed.
    if (!estado.contains(u"url"_s))
        throw std::runtime_error("el simulador del tiempo no informó de su puerto");
    _url = QUrl(estado[u"url"_s].toString());
}

MeteoPrueba::~MeteoPrueba()
{
    _proceso.terminate();
    if (!_proceso.waitForFinished(3000)) {
        // The second wait lets the killed process be collected before QProcess is destroyed.
        _proceso.kill();
        _proceso.waitForFinished(3000);
    }
}

QByteArray MeteoPrueba::orden(const QByteArray& metodo, const QString& accion, const QJsonObject& cuerpo)
{
    // The leading slash makes this path replace the one in _url instead of being added to it.
    QNetworkRequest peticion(_url.resolved(QUrl(u"/admin/"_s + accion)));
    peticion.setHeader(QNetworkRequest::ContentTypeHeader, u"application/json"_s);
    // Only POST carries cuerpo; for GET and DELETE it is ignored.
    const QByteArray bytes =
        metodo == "POST" ? QJsonDocument(cuerpo).toJson(QJsonDocument::Compact) : QByteArray();
    return MeteoPruebaInterno::esperar(_http.sendCustomRequest(peticion, metodo, bytes)).second;
}

void MeteoPrueba::fijarReloj(const QDateTime& ahora)
{
    orden("POST", u"reloj"_s, {{u"ahora"_s, ahora.toUTC().toString(Qt::ISODateWithMs)}});
}

void MeteoPrueba::avanzar(qint64 ms)
{
    orden("POST", u"reloj"_s, {{u"avanzarMs"_s, double(ms)}});
}

void MeteoPrueba::modo(const QString& modo)
{
    orden("POST", u"modo"_s, {{u"modo"_s, modo}});
}

void MeteoPrueba::expiraEn(qint64 segundos)
{
    orden("POST", u"expira"_s, {{u"segundos"_s, double(segundos)}});
}

void MeteoPrueba::expiraTexto(const QString& texto)
{
    orden("POST", u"expira"_s, {{u"texto"_s, texto}});
}

int MeteoPrueba::soltar()
{
    // A reply that is not JSON, or lacks the field, counts as 0.
    return QJsonDocument::fromJson(orden("POST", u"soltar"_s)).object()[u"soltadas"_s].toInt();
}

int MeteoPrueba::retenidas()
{
    return QJsonDocument::fromJson(orden("GET", u"retenidas"_s)).object()[u"retenidas"_s].toInt();
}

QList<MeteoPrueba::Peticion> MeteoPrueba::peticiones()
{
    QList<Peticion> lista;
    for (const auto& v :
         QJsonDocument::fromJson(orden("GET", u"peticiones"_s)).object()[u"peticiones"_s].toArray()) {
        const QJsonObject o = v.toObject();
        lista.append({o[u"consulta"_s].toString(), o[u"userAgent"_s].toString(), o[u"accept"_s].toString()});
    }
    return lista;
}

void MeteoPrueba::olvidar()
{
    orden("DELETE", u"peticiones"_s);
}

std::pair<int, QByteArray> MeteoPrueba::pedir(const QString& consulta, const QByteArray& userAgent)
{
    QUrl url = _url.resolved(QUrl(u"/weatherapi/locationforecast/2.0/compact"_s));
    url.setQuery(consulta);
    QNetworkRequest peticion(url);
    // Sin cabecera propia, Qt no pone ninguna: la petición va sin User-Agent.
    if (!userAgent.isEmpty())
        peticion.setRawHeader("User-Agent", userAgent);
    return MeteoPruebaInterno::esperar(_http.get(peticion));
}
