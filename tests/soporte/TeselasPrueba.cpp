/*
 * Runs the tile server as a child process and takes its URL from the first JSON line it prints.
 * The queries about received tiles go over HTTP to its `/admin/peticiones` route, with a local
 * event loop that makes each call wait for the reply.
 */
#include "TeselasPrueba.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QUuid>

#include <stdexcept>

using namespace Qt::StringLiterals;

TeselasPrueba::TeselasPrueba(const QString& clave)
    : _clave(clave), _marca(QUuid::createUuid().toString(QUuid::Id128).left(12))
{
    _proceso.setProgram(QString::fromUtf8(VELMORA_PROGRAMA_TESELAS));
    _proceso.setArguments({u"--puerto"_s, u"0"_s, u"--clave"_s, clave});
    // Only standard error is forwarded to the test's output; standard output stays captured, since
    // the URL is read from it.
    _proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    _proceso.start();
    if (!_proceso.waitForStarted(10000))
        throw std::runtime_error("no arranca el servidor de teselas");
    QElapsedTimer reloj;
    reloj.start();
    // Waits for a whole line, because a partial one would not parse. After 10 seconds whatever
    // there is gets read, and the missing `url` raises the error below.
    while (!_proceso.canReadLine() && reloj.elapsed() < 10000)
        _proceso.waitForReadyRead(200);
    const auto estado = QJsonDocument::fromJson(_proceso.readLine()).object();
    if (!estado.contains(u"url"_s))
        throw std::runtime_error("el servidor de teselas no informó de su puerto");
    _url = QUrl(estado[u"url"_s].toString());
}

TeselasPrueba::~TeselasPrueba()
{
    _proceso.terminate();
    // Asks politely first and kills the process if it is still alive after 3 seconds.
    if (!_proceso.waitForFinished(3000)) {
        _proceso.kill();
        _proceso.waitForFinished(3000);
    }
}

QString TeselasPrueba::plantilla() const
{
    return _url.toString() + u"/{s}/rastertiles/voyager/{z}/{x}/{y}{r}.png?key="_s + _clave +
           u"&servidor="_s + _marca;
}

QByteArray TeselasPrueba::obtener(const QByteArray& metodo)
{
    QNetworkRequest peticion(_url.resolved(QUrl(u"/admin/peticiones"_s)));
    QNetworkReply* respuesta = _http.sendCustomRequest(peticion, metodo);
    QEventLoop bucle;
    QObject::connect(respuesta, &QNetworkReply::finished, &bucle, &QEventLoop::quit);
    // Limits the wait to 10 seconds. If it runs out, the body is whatever has arrived, and an
    // empty one gives an empty list in the callers.
    QTimer::singleShot(10000, &bucle, &QEventLoop::quit);
    bucle.exec();
    const QByteArray cuerpo = respuesta->readAll();
    respuesta->deleteLater();
    return cuerpo;
}

QStringList TeselasPrueba::peticiones()
{
    QStringList lista;
    // Invalid JSON or a missing field turns into an empty array here, so the loop simply does not
    // run.
    for (const auto& p : QJsonDocument::fromJson(obtener("GET")).object()[u"peticiones"_s].toArray())
        lista << p.toObject()[u"tesela"_s].toString();
    return lista;
}

QStringList TeselasPrueba::subdominios()
{
    QStringList lista;
    for (const auto& p : QJsonDocument::fromJson(obtener("GET")).object()[u"peticiones"_s].toArray())
        lista << p.toObject()[u"subdominio"_s].toString();
    return lista;
}

void TeselasPrueba::olvidar()
{
    // The reply's content does not matter, but waiting for it keeps this request ahead of what the
    // test does next.
    obtener("DELETE");
}
