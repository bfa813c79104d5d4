/*
 * Answers tile requests over HTTP and keeps a record of the tiles asked for. A request is tried as
 * the admin path, then against the tile pattern, then against the key, and only one that passes is
 * recorded, delayed and drawn. The record is two parallel lists, where index i in both belongs to
 * the same request, so they must grow and be cleared together.
 */
#include "ServidorTeselas.h"

#include "GeneradorTeselas.h"

#include <QHttpServerRequest>
#include <QHttpServerResponder>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QThread>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

ServidorTeselas::ServidorTeselas(QString clave, int retardoMs, QObject* padre)
    : QAbstractHttpServer(padre), _clave(std::move(clave)), _retardoMs(retardoMs)
{}

// Each path writes one response and returns true, which tells Qt the request is handled, so
// missingHandler is not called after it.
bool ServidorTeselas::handleRequest(const QHttpServerRequest& peticion, QTcpSocket* socket)
{
    auto responder = makeResponder(peticion, socket);
    const QString ruta = peticion.url().path();
    if (ruta == u"/admin/peticiones"_s) {
        if (peticion.method() == QHttpServerRequest::Method::Delete) {
            _teselas.clear();
            _subdominios.clear();
            responder.write(QByteArray("{}"), "application/json");
            return true;
        }
        QJsonArray lista;
        for (qsizetype i = 0; i < _teselas.size(); ++i)
            lista.append(QJsonObject{{u"subdominio"_s, _subdominios[i]}, {u"tesela"_s, _teselas[i]}});
        responder.write(QJsonDocument(QJsonObject{{u"peticiones"_s, lista}}).toJson(QJsonDocument::Compact),
                        "application/json");
        return true;
    }
    static const QRegularExpression forma(
        u"^/([a-z0-9]+)/rastertiles/voyager/(\\d+)/(\\d+)/(\\d+)(@2x)?\\.png$"_s);
    const auto m = forma.match(ruta);
    if (!m.hasMatch()) {
        responder.write(QByteArray("no encontrada"), "text/plain",
                        QHttpServerResponder::StatusCode::NotFound);
        return true;
    }
    if (!_clave.isEmpty() && QUrlQuery(peticion.url()).queryItemValue(u"key"_s) != _clave) {
        responder.write(QByteArray("clave no válida"), "text/plain",
                        QHttpServerResponder::StatusCode::Unauthorized);
        return true;
    }
    const int z = m.captured(2).toInt();
    const int x = m.captured(3).toInt();
    const int y = m.captured(4).toInt();
    const bool doble = m.capturedLength(5) > 0;
    // Recorded before drawing, so a tile that ends in "fuera del mundo" is still listed, while one
    // with a wrong key is not.
    _subdominios << m.captured(1);
    _teselas << (QString::number(z) % u'/' % QString::number(x) % u'/' % QString::number(y) %
                 (doble ? u"@2x"_s : QString()));
    // The sleep blocks the thread running this handler, so delays of requests on it add up.
    if (_retardoMs > 0)
        QThread::msleep(ulong(_retardoMs));
    const QByteArray png = GeneradorTeselas::png(z, x, y, doble ? 2 : 1);
    if (png.isEmpty()) {
        responder.write(QByteArray("fuera del mundo"), "text/plain",
                        QHttpServerResponder::StatusCode::NotFound);
        return true;
    }
    // Las teselas no cambian: que la caché de disco del cliente las guarde.
    responder.write(png, {{"Content-Type", "image/png"}, {"Cache-Control", "max-age=86400"}});
    return true;
}

void ServidorTeselas::missingHandler(const QHttpServerRequest& peticion, QTcpSocket* socket)
{
    auto responder = makeResponder(peticion, socket);
    responder.write(QByteArray("no encontrada"), "text/plain", QHttpServerResponder::StatusCode::NotFound);
}
