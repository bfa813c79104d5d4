#include "InstanciaUnica.h"

#include <QDir>
#include <QLocalSocket>
#include <QStringDecoder>
#include <QTimer>

#include <unistd.h>

using namespace Qt::StringLiterals;

namespace InstanciaUnicaInterno {

// Un cliente que no manda su línea a tiempo se corta.
constexpr int limiteClienteMs = 5000;

const QByteArray confirmacion = QByteArrayLiteral("ok\n");

QString nombreUsuario()
{
    QString usuario = qEnvironmentVariable("USER");
    if (usuario.isEmpty())
        usuario = QString::number(::getuid());
    // Solo caracteres seguros en un nombre de fichero.
    for (QChar& c : usuario) {
        if (!c.isLetterOrNumber() && c != u'-' && c != u'_' && c != u'.')
            c = u'_';
    }
    return usuario;
}

} // namespace InstanciaUnicaInterno

QString InstanciaUnica::rutaSocket()
{
    QString carpeta = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (carpeta.isEmpty() || !QDir(carpeta).exists())
        carpeta = QDir::tempPath();
    return QDir(carpeta).filePath(u"velmora-"_s % InstanciaUnicaInterno::nombreUsuario());
}

InstanciaUnica::InstanciaUnica(QString ruta, QObject* padre) : QObject(padre), _ruta(std::move(ruta))
{
    _servidor.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&_servidor, &QLocalServer::newConnection, this, &InstanciaUnica::atender);
}

bool InstanciaUnica::escuchar()
{
    if (_servidor.isListening())
        return true;
    // Con opciones de acceso, listen() sustituye el socket que haya: primero se mira si alguien
    // contesta en él; si nadie contesta, es de una instancia que murió.
    QLocalSocket prueba;
    prueba.connectToServer(_ruta);
    if (prueba.waitForConnected(500))
        return false;
    QLocalServer::removeServer(_ruta);
    return _servidor.listen(_ruta);
}

void InstanciaUnica::atender()
{
    while (QLocalSocket* cliente = _servidor.nextPendingConnection()) {
        connect(cliente, &QLocalSocket::disconnected, cliente, &QObject::deleteLater);
        QTimer::singleShot(InstanciaUnicaInterno::limiteClienteMs, cliente, [cliente] { cliente->abort(); });
        connect(cliente, &QLocalSocket::readyRead, this, [this, cliente] {
            const Mensaje m = leerMensaje(cliente->peek(cliente->bytesAvailable()));
            if (m.estado == Mensaje::Estado::incompleto)
                return;
            if (m.estado == Mensaje::Estado::rechazado) {
                cliente->abort();
                return;
            }
            cliente->readAll();
            cliente->write(InstanciaUnicaInterno::confirmacion);
            cliente->disconnectFromServer();
            emit enlaceRecibido(m.enlace);
        });
    }
}

InstanciaUnica::Mensaje InstanciaUnica::leerMensaje(const QByteArray& recibido)
{
    // Una línea: el enlace tal cual lo mandó `reenviar` (ni blancos de menos ni bytes cambiados), en
    // UTF-8 válido, como los argumentos del arranque. Una línea más larga que el máximo no se corta: se
    // rechaza.
    const qsizetype fin = recibido.indexOf('\n');
    if (fin < 0)
        return {recibido.size() > maximoEnlace ? Mensaje::Estado::rechazado : Mensaje::Estado::incompleto,
                {}};
    if (fin > maximoEnlace)
        return {Mensaje::Estado::rechazado, {}};
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    const QString enlace = utf8(QByteArrayView(recibido).first(fin));
    if (utf8.hasError() || !enlace.startsWith(QString::fromUtf16(marcaEnlace)))
        return {Mensaje::Estado::rechazado, {}};
    return {Mensaje::Estado::enlace, enlace};
}

std::optional<QByteArray> InstanciaUnica::mensaje(const QString& enlace)
{
    const QByteArray bytes = enlace.toUtf8();
    if (bytes.size() > maximoEnlace || bytes.contains('\n'))
        return std::nullopt;
    return bytes + '\n';
}

bool InstanciaUnica::reenviar(const QString& enlace, const QString& ruta, int limiteMs)
{
    const auto linea = mensaje(enlace);
    if (!linea)
        return false;
    QLocalSocket socket;
    socket.connectToServer(ruta);
    if (!socket.waitForConnected(limiteMs))
        return false;
    socket.write(*linea);
    if (!socket.waitForBytesWritten(limiteMs))
        return false;
    QByteArray respuesta;
    while (!respuesta.contains('\n') && socket.waitForReadyRead(limiteMs))
        respuesta += socket.readAll();
    return respuesta.startsWith(InstanciaUnicaInterno::confirmacion);
}
