/*
 * Listens on a free local port and answers each request with the status, body and type last set by
 * `responder`, after noting what arrived. There is no routing: `handleRequest` accepts whatever
 * path comes.
 */
#include "ServidorFijoPrueba.h"

#include <QHostAddress>
#include <QHttpServerRequest>
#include <QHttpServerResponder>

using namespace Qt::StringLiterals;

ServidorFijoPrueba::ServidorFijoPrueba()
{
    // Port 0 lets the system choose; `listen` returns the port obtained, which completes the URL.
    const quint16 puerto = listen(QHostAddress::LocalHost, 0);
    _url = QUrl(u"http://127.0.0.1:"_s + QString::number(puerto));
}

void ServidorFijoPrueba::responder(int estado, QByteArray cuerpo, QByteArray tipo)
{
    _estado = estado;
    _cuerpo = std::move(cuerpo);
    _tipo = std::move(tipo);
}

bool ServidorFijoPrueba::handleRequest(const QHttpServerRequest& peticion, QTcpSocket* socket)
{
    const QUrl url = peticion.url();
    Recibida r;
    r.metodo = peticion.method() == QHttpServerRequest::Method::Post  ? u"POST"_s
               : peticion.method() == QHttpServerRequest::Method::Put ? u"PUT"_s
                                                                      : u"GET"_s;
    // Fully encoded, so that a test can compare the escapes: "/a%20b?x=1" is not turned into a
    // plain space.
    r.ruta =
        url.path(QUrl::FullyEncoded) + (url.hasQuery() ? u"?"_s + url.query(QUrl::FullyEncoded) : QString());
    r.cuerpo = peticion.body();
    r.autorizacion = peticion.value("authorization");
    r.apikey = peticion.value("apikey");
    r.tipo = peticion.value("content-type");
    // Noted before replying, so a client that already has its response finds the request in
    // `recibidas()`.
    _recibidas.append(r);
    auto responder = makeResponder(peticion, socket);
    responder.write(_cuerpo, {{"Content-Type", _tipo}},
                    static_cast<QHttpServerResponder::StatusCode>(_estado));
    return true;
}

void ServidorFijoPrueba::missingHandler(const QHttpServerRequest& peticion, QTcpSocket* socket)
{
    auto responder = makeResponder(peticion, socket);
    responder.write(QHttpServerResponder::StatusCode::NotFound);
}
