/*
 * Runs a small HTTP server on the loopback address that hands a web page, its libraries and the
 * input file to a converter, and takes back phases, log lines and either the finished model or an
 * error through POST. Bytes flow from the socket through _leer, which gathers one request per
 * connection, to _atender and _despachar, which choose the route and answer with _responder or
 * _enviarFichero. The connection table holds the state between socket signals, and _resultado
 * carries the outcome to whoever awaits it. iniciar has to succeed before raiz gives an address,
 * and cerrar ends both the wait and the sockets.
 */
#include "Plataforma/Conversor3D/ServidorConversion3D.h"

#include "Plataforma/Activos.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Web/EsquemaWeb.h"

#include <QFile>
#include <QFileInfo>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLoggingCategory>
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>

#include <exception>
#include <stdexcept>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcServidorConversion3D, "Conversor3D")

namespace Conversor3D {

namespace {

void depurarServidor(const QString& linea)
{
    Registro::depurar(lcServidorConversion3D, linea);
}

// Lo que cabe en las cabeceras de una petición y en un cuerpo (el GLB terminado llega entero en memoria).
constexpr qsizetype maxCabeceras = qsizetype{64} * 1024;
constexpr qint64 maxCuerpo = qint64(1536) * 1024 * 1024;
// Lo que admite cada ruta: el modelo convertido puede ser grande; los avisos de la página, pequeños; las
// peticiones de lectura no llevan cuerpo.
constexpr qint64 maxCuerpoAviso = qint64{1} * 1024 * 1024;
constexpr qint64 maxCuerpoLectura = qint64{64} * 1024;

// Any method other than POST falls under the small read limit. A POST to an unknown route still
// gets the 1 MiB limit here, and its 404 comes later from _despachar.
qint64 maxCuerpoDe(const QByteArray& metodo, const QString& resto)
{
    if (metodo != "POST")
        return maxCuerpoLectura;
    return resto == u"resultado"_s ? maxCuerpo : maxCuerpoAviso;
}
// El archivo de entrada sale a trozos: uno más cuando lo pendiente de escribir baja de un trozo.
constexpr qint64 trozo = qint64{256} * 1024;

// Eight 32-bit words from the system generator are 32 bytes, which in hexadecimal make 64
// characters. Digits and the letters a to f need no escaping in a URL path.
QString claveAlAzar()
{
    quint32 palabras[8];
    QRandomGenerator::system()->fillRange(palabras);
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(palabras), sizeof palabras).toHex());
}

// Comparación que tarda lo mismo acierte o no en qué carácter.
bool mismaClave(QStringView a, QStringView b)
{
    if (a.size() != b.size())
        return false;
    // Differences pile up bit by bit and are not cleared by later matches: 'a' (0x61) against 'c'
    // (0x63) leaves 2, so the result stays nonzero whatever follows.
    char16_t d = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        d |= a[i].unicode() ^ b[i].unicode();
    return d == 0;
}

// A status without its own case gets the text of 500, so a new status code needs a new case here.
QByteArray textoEstado(int estado)
{
    switch (estado) {
    case 200:
        return "OK";
    case 400:
        return "Bad Request";
    case 403:
        return "Forbidden";
    case 404:
        return "Not Found";
    case 413:
        return "Payload Too Large";
    default:
        return "Internal Server Error";
    }
}

} // namespace

// What is known of one request between signals. _conexiones owns it, and it is deleted when the
// socket disconnects or in cerrar.
struct ServidorConversion3D::Conexion
{
    QByteArray leido;
    bool conCabeceras = false;
    QByteArray metodo;
    QString ruta;
    // Body length announced by the client; it stays 0 without a Content-Length, and the request is
    // then attended as soon as its headers end.
    qint64 largo = 0;
    // Once set, later bytes from this socket are read and dropped, so a request is not dispatched
    // twice.
    bool atendida = false;
    // Tells _atender whether a 500 can still be sent after an exception.
    bool cabecerasEnviadas = false;
    // Child of the socket, which deletes it; set only while a file is being sent in chunks.
    QFile* fichero = nullptr;
};

ServidorConversion3D::ServidorConversion3D(AlFase alFase, CalidadConversion calidad, bool es3dm, int nivel,
                                           QString entrada, QObject* padre)
    : QObject(padre), _alFase(std::move(alFase)), _calidad(calidad), _es3dm(es3dm), _nivel(nivel),
      _entrada(std::move(entrada)), _bibliotecas(Activos::ruta(u"web"_s)), _clave(claveAlAzar())
{}

ServidorConversion3D::~ServidorConversion3D()
{
    cerrar();
}

bool ServidorConversion3D::abierto() const
{
    return _servidor && _servidor->isListening();
}

QString ServidorConversion3D::raiz() const
{
    if (!abierto())
        return {};
    return u"http://127.0.0.1:"_s + QString::number(_servidor->serverPort()) + u"/"_s;
}

// Gives the page address with the key in it. Calling it again while listening returns the same
// address, since the key is drawn once in the constructor.
std::optional<QString> ServidorConversion3D::iniciar()
{
    if (_servidor)
        return abierto() ? std::optional(raiz() + _clave + u"/"_s) : std::nullopt;
    _servidor = new QTcpServer(this);
    connect(_servidor, &QTcpServer::newConnection, this, &ServidorConversion3D::_nuevaConexion);
    // Port 0 lets the system pick a free one, so raiz has to ask the server for the number after
    // listening.
    if (!_servidor->listen(QHostAddress::LocalHost, 0)) {
        const QString error = _servidor->errorString();
        depurarServidor(u"Servidor local: "_s + error);
        fallar({u"No se pudo arrancar el conversor (servidor local: "_s + error + u")."_s});
        delete _servidor;
        return std::nullopt;
    }
    return raiz() + _clave + u"/"_s;
}

void ServidorConversion3D::fallar(const ErrorConversion& error)
{
    _resultado.cumplir(ResultadoConversion(error));
}

// Quien espera el resultado vuelve con un error en lugar de esperar para siempre a un servidor cerrado.
void ServidorConversion3D::cerrar()
{
    _resultado.cumplir(ResultadoConversion(ErrorConversion{u"La conversión se cerró."_s}));
    if (!_servidor)
        return;
    _servidor->close();
    // The table is emptied before the sockets are touched, so a lookup during the shutdown finds
    // no entry that is about to be deleted.
    const auto conexiones = std::exchange(_conexiones, {});
    for (auto it = conexiones.begin(); it != conexiones.end(); ++it) {
        QTcpSocket* s = it.key();
        // abort can emit disconnected, whose handler would schedule the socket for deletion too;
        // cutting the signals first leaves the cleanup to this loop.
        s->disconnect(this);
        s->abort();
        s->deleteLater();
        delete it.value();
    }
    _servidor->deleteLater();
    _servidor = nullptr;
}

QCoro::Task<ResultadoConversion> ServidorConversion3D::resultado() const
{
    // The copy lives in the coroutine's frame, so the suspended wait does not go through this
    // object's member.
    const Suceso<ResultadoConversion> aviso = _resultado;
    co_return co_await aviso;
}

void ServidorConversion3D::_nuevaConexion()
{
    while (_servidor && _servidor->hasPendingConnections()) {
        QTcpSocket* s = _servidor->nextPendingConnection();
        _conexiones.insert(s, new Conexion);
        connect(s, &QTcpSocket::readyRead, this, [this, s] { _leer(s); });
        connect(s, &QTcpSocket::bytesWritten, this, [this, s] {
            // Looked up on each signal instead of captured, because the entry may already have
            // been deleted.
            Conexion* c = _conexiones.value(s);
            if (!c || !c->fichero)
                return;
            // Refills until 256 KiB are waiting, which keeps a large file from being loaded whole.
            // An empty read leaves the loop, since a failed read would not move the file towards
            // its end.
            while (s->bytesToWrite() < trozo && !c->fichero->atEnd()) {
                const QByteArray b = c->fichero->read(trozo);
                if (b.isEmpty())
                    break;
                s->write(b);
            }
            // Closes when the file is used up and its last bytes have left the write buffer.
            if (c->fichero->atEnd() && s->bytesToWrite() == 0)
                s->disconnectFromHost();
        });
        connect(s, &QTcpSocket::disconnected, this, [this, s] {
            delete _conexiones.take(s);
            s->deleteLater();
        });
    }
}

// May run many times per request, as TCP delivers pieces of any size. Headers are parsed once,
// when the blank line arrives; after that it just waits for the body to reach the announced
// length.
void ServidorConversion3D::_leer(QTcpSocket* s)
{
    Conexion* c = _conexiones.value(s);
    if (!c || c->atendida) {
        s->readAll();
        return;
    }
    c->leido += s->readAll();
    if (!c->conCabeceras) {
        const qsizetype fin = c->leido.indexOf("\r\n\r\n");
        if (fin < 0) {
            // Without a blank line the buffer would keep growing: 70000 bytes and no end of
            // headers exceed 65536 and get a 400.
            if (c->leido.size() > maxCabeceras)
                _responder(s, 400);
            return;
        }
        const QList<QByteArray> lineas = c->leido.left(fin).split('\n');
        const QList<QByteArray> primera = lineas.value(0).trimmed().split(' ');
        if (primera.size() < 2) {
            _responder(s, 400);
            return;
        }
        c->metodo = primera[0];
        QByteArray ruta = primera[1];
        // The query is cut before percent-decoding, so an encoded question mark (%3F) remains part
        // of the path.
        if (const qsizetype q = ruta.indexOf('?'); q >= 0)
            ruta.truncate(q);
        c->ruta = QString::fromUtf8(QByteArray::fromPercentEncoding(ruta));
        for (qsizetype i = 1; i < lineas.size(); ++i) {
            const QByteArray l = lineas[i].trimmed();
            const qsizetype dp = l.indexOf(':');
            if (dp > 0 && l.left(dp).trimmed().toLower() == "content-length") {
                bool bien = false;
                c->largo = l.mid(dp + 1).trimmed().toLongLong(&bien);
                if (!bien || c->largo < 0) {
                    _responder(s, 400);
                    return;
                }
            }
        }
        // La clave y el tamaño que admite cada ruta, antes de guardar nada del cuerpo: un proceso del equipo
        // que dé con el puerto no hace que la aplicación retenga un cuerpo grande sin la clave.
        const std::optional<QString> resto = _tramoTrasClave(c->ruta);
        if (!resto) {
            _responder(s, 403);
            return;
        }
        if (c->largo > maxCuerpoDe(c->metodo, *resto)) {
            _responder(s, 413);
            return;
        }
        // Drops the headers and the four bytes of the blank line; what remains is the part of the
        // body that came along with them.
        c->leido.remove(0, fin + 4);
        c->conCabeceras = true;
    }
    if (c->leido.size() < c->largo)
        return;
    // Bytes beyond the announced length are not part of the body.
    c->leido.truncate(c->largo);
    c->atendida = true;
    _atender(s, *c);
}

void ServidorConversion3D::_atender(QTcpSocket* s, Conexion& c)
{
    // Exceptions stop here because they must not travel through Qt's event loop. Before the
    // headers go out the client gets a 500; afterwards a second status would end up inside the
    // body, so the connection is closed.
    try {
        _despachar(s, c);
    } catch (const std::exception& e) {
        // La dirección sin la clave: nunca sale en el registro.
        QString direccion = c.ruta;
        direccion.replace(_clave, u"…"_s);
        depurarServidor(u"Error atendiendo "_s + direccion + u": "_s + QString::fromUtf8(e.what()));
        if (!c.cabecerasEnviadas)
            _responder(s, 500);
        else
            s->disconnectFromHost();
    }
}

std::optional<QString> ServidorConversion3D::_tramoTrasClave(const QString& ruta) const
{
    // La clave va como primer tramo de la ruta; sin ella, nada.
    const qsizetype finClave = ruta.indexOf(u'/', 1);
    // With a 64-character key K, "/K/web/a" has its second slash at 65, so characters 1 to 64 are
    // compared and "web/a" is returned. "/K/" returns an empty string, which is the page, while
    // "/K" has no second slash and is refused.
    if (!ruta.startsWith(u'/') || finClave < 0 || !mismaClave(QStringView(ruta).mid(1, finClave - 1), _clave))
        return std::nullopt;
    return ruta.mid(finClave + 1);
}

void ServidorConversion3D::_despachar(QTcpSocket* s, Conexion& c)
{
    const std::optional<QString> tramo = _tramoTrasClave(c.ruta);
    if (!tramo) {
        _responder(s, 403);
        return;
    }
    const QString& resto = *tramo;
    const bool get = c.metodo == "GET";
    const bool post = c.metodo == "POST";
    if (get && resto.isEmpty()) {
        if (!_pagina)
            throw std::runtime_error("no hay página");
        _responder(s, 200, "text/html; charset=utf-8", _pagina(raiz() + _clave + u"/"_s).toUtf8());
        return;
    }
    if (get && resto == u"entrada") {
        _enviarFichero(s, _entrada, "application/octet-stream");
        return;
    }
    // The rest after "web/" must be in the list of permitted paths before it is joined to a disk
    // path.
    if (get && resto.startsWith(u"web/") && EsquemaWeb::rutasPermitidas().contains(resto.mid(4))) {
        const QString fichero = _bibliotecas + u"/"_s + resto.mid(4);
        // A permitted but absent library gives a 404; without this check, the failed open would
        // end as a 500.
        if (!QFileInfo(fichero).isFile()) {
            _responder(s, 404);
            return;
        }
        _enviarFichero(s, fichero, EsquemaWeb::tipoMime(resto));
        return;
    }
    if (post && resto == u"progreso") {
        const QJsonObject o = QJsonDocument::fromJson(c.leido).object();
        // An unknown phase, or one arriving after the outcome is settled, is ignored but still
        // answered with 200.
        if (const auto fase = faseDeNombre(o.value(u"fase"_s).toString()); fase && _alFase && !cumplido())
            _alFase(*fase);
        _responder(s, 200);
        return;
    }
    if (post && resto == u"resultado") {
        _resultado.cumplir(ResultadoConversion(c.leido));
        _responder(s, 200);
        return;
    }
    if (post && resto == u"log") {
        const QJsonObject o = QJsonDocument::fromJson(c.leido).object();
        if (_alRegistro)
            _alRegistro(o.value(u"nivel"_s).toString(), o.value(u"texto"_s).toString());
        _responder(s, 200);
        return;
    }
    if (post && resto == u"error") {
        // An error that comes after the outcome is settled is neither translated nor logged.
        if (!cumplido())
            fallar(_errorLegible(c.leido, QFileInfo(_entrada).size()));
        _responder(s, 200);
        return;
    }
    _responder(s, 404);
}

void ServidorConversion3D::_responder(QTcpSocket* s, int estado, const QByteArray& tipo,
                                      const QByteArray& cuerpo)
{
    // Marked before writing, so that whatever else the client sends is discarded by _leer.
    if (Conexion* c = _conexiones.value(s)) {
        c->atendida = true;
        c->cabecerasEnviadas = true;
    }
    QByteArray r = "HTTP/1.1 " + QByteArray::number(estado) + ' ' + textoEstado(estado) + "\r\n";
    if (!tipo.isEmpty())
        r += "Content-Type: " + tipo + "\r\n";
    r += "Content-Length: " + QByteArray::number(cuerpo.size()) + "\r\n";
    r += "Cache-Control: no-store\r\nConnection: close\r\n\r\n";
    s->write(r + cuerpo);
    // Qt closes the socket after the pending bytes are written, so the answer is not cut short.
    s->disconnectFromHost();
}

// Sends the headers and the first chunk; the bytesWritten handler sends the rest. Failure to open
// throws before the headers are marked as sent, which lets _atender answer 500.
void ServidorConversion3D::_enviarFichero(QTcpSocket* s, const QString& ruta, const QByteArray& tipo)
{
    Conexion* c = _conexiones.value(s);
    auto* f = new QFile(ruta, s);
    if (!c || !f->open(QIODevice::ReadOnly)) {
        const QString error = f->errorString();
        delete f;
        throw std::runtime_error(error.toStdString());
    }
    c->fichero = f;
    c->cabecerasEnviadas = true;
    s->write("HTTP/1.1 200 OK\r\nContent-Type: " + tipo + "\r\nContent-Length: " +
             QByteArray::number(f->size()) + "\r\nCache-Control: no-store\r\nConnection: close\r\n\r\n");
    s->write(f->read(trozo));
    // A file shorter than one chunk is finished here; a longer one is closed by the bytesWritten
    // handler.
    if (f->atEnd() && f->size() < trozo)
        s->disconnectFromHost();
}

// Turns the page's error into a message for the user. The order of the checks decides: a text with
// both "sin_mallas" and "memory" is reported as having no meshes.
ErrorConversion _errorLegible(const QByteArray& cuerpo, qint64 tamanoEntrada)
{
    QString fase;
    QString texto;
    QJsonParseError e;
    const QJsonDocument d = QJsonDocument::fromJson(cuerpo, &e);
    if (e.error == QJsonParseError::NoError && d.isObject()) {
        const QJsonObject o = d.object();
        // Going through QVariant also turns a number into text: an error of 42 becomes "42", where
        // QJsonValue::toString would give an empty string.
        fase = o.value(u"fase"_s).toVariant().toString();
        texto = o.value(u"error"_s).toVariant().toString();
    } else {
        // A body that is not a JSON object is taken whole as the text. The phase stays empty, so
        // the "interpretando" case below cannot apply.
        texto = QString::fromUtf8(cuerpo);
    }
    depurarServidor(u"Falló en \""_s + fase + u"\": "_s + texto);
    // The marks below are in lower case, so "RangeError" matches "rangeerror".
    const QString t = texto.toLower();
    if (t.contains(u"sin_mallas"))
        return errorNativoLegible(u"sin_mallas"_s, {});
    if (_sinEspacio(t))
        return errorNativoLegible(u"sin_espacio"_s, {});
    for (const auto& marca :
         {u"memory"_s, u"rangeerror"_s, u"allocation"_s, u"aborted"_s, u"excepción interna"_s}) {
        if (t.contains(marca)) {
            return {
                u"El modelo es demasiado grande para convertirlo dentro de la app. En Rhino, expórtalo a GLB "
                u"(Archivo › Exportar, formato .glb, con compresión Draco) y sube ese archivo: la app lo "
                u"comprimirá igual."_s};
        }
    }
    if (fase == u"interpretando" && t.contains(u"null")) {
        // The limit is 150 MiB in bytes: a null result with a 200 MiB input is blamed on size, and
        // with a 100 MiB input on a file that does not open.
        if (tamanoEntrada > qint64(157286400)) {
            return {
                u"El .3dm es demasiado grande para convertirlo dentro de la app (el conversor de Rhino tiene "
                u"un límite fijo de memoria). En Rhino, expórtalo a GLB (Archivo › Exportar, formato .glb, "
                u"con "
                u"compresión Draco) y sube ese archivo: la app lo comprimirá igual."_s};
        }
        return errorNativoLegible(u"no_abre"_s, {});
    }
    QString m = u"No se pudo convertir el modelo"_s;
    if (!fase.isEmpty())
        m += u" (en la fase \""_s + fase + u"\")"_s;
    return {m + u": "_s + texto};
}

} // namespace Conversor3D
