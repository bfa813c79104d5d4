#include "InstanciaUnica.h"

#include <QDir>
#include <QLocalSocket>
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
            if (cliente->bytesAvailable() > maximoEnlace && !cliente->canReadLine()) {
                cliente->abort();
                return;
            }
            if (!cliente->canReadLine())
                return;
            const QByteArray linea = cliente->readLine(maximoEnlace + 1).trimmed();
            const QString enlace = QString::fromUtf8(linea);
            if (!enlace.startsWith(QString::fromUtf16(marcaEnlace))) {
                cliente->abort();
                return;
            }
            cliente->write(InstanciaUnicaInterno::confirmacion);
            cliente->disconnectFromServer();
            emit enlaceRecibido(enlace);
        });
    }
}

bool InstanciaUnica::reenviar(const QString& enlace, const QString& ruta, int limiteMs)
{
    const QByteArray bytes = enlace.toUtf8();
    if (bytes.size() > maximoEnlace || bytes.contains('\n'))
        return false;
    QLocalSocket socket;
    socket.connectToServer(ruta);
    if (!socket.waitForConnected(limiteMs))
        return false;
    socket.write(bytes + '\n');
    if (!socket.waitForBytesWritten(limiteMs))
        return false;
    QByteArray respuesta;
    while (!respuesta.contains('\n') && socket.waitForReadyRead(limiteMs))
        respuesta += socket.readAll();
    return respuesta.startsWith(InstanciaUnicaInterno::confirmacion);
}
