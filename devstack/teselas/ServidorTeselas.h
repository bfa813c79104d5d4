#pragma once

#include <QAbstractHttpServer>
#include <QString>
#include <QStringList>

class QHttpServerRequest;
class QTcpSocket;

// Servidor de teselas del devstack, con la forma de un servicio ráster:
//   GET /<s>/rastertiles/voyager/<z>/<x>/<y>[@2x].png?key=<clave> -> image/png (512 px con @2x)
// Sin la clave configurada (si hay una) contesta 401. Anota las teselas pedidas ("z/x/y", con "@2x" si
// lo llevan, y el subdominio), sin la clave.
//   GET /admin/peticiones -> {"peticiones": [{"subdominio","tesela"}]}; DELETE las olvida.
class ServidorTeselas : public QAbstractHttpServer
{
    Q_OBJECT
public:
    explicit ServidorTeselas(QString clave, int retardoMs = 0, QObject* padre = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest& peticion, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& peticion, QTcpSocket* socket) override;

private:
    QString _clave;
    int _retardoMs;
    QStringList _subdominios;
    QStringList _teselas;
};
