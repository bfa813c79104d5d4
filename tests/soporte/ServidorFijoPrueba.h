#pragma once

#include <QAbstractHttpServer>
#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>

// Servidor HTTP de una prueba en 127.0.0.1 (puerto libre) que contesta a toda petición con la respuesta
// fijada y guarda lo que recibe: para cuerpos que el simulador del cloud no produce.
class ServidorFijoPrueba : public QAbstractHttpServer
{
public:
    struct Recibida
    {
        QString metodo;
        QString ruta; // ruta y consulta, tal como llegaron
        QByteArray cuerpo;
        QByteArray autorizacion;
        QByteArray apikey;
        QByteArray tipo;
    };

    ServidorFijoPrueba();

    QUrl url() const { return _url; }
    void responder(int estado, QByteArray cuerpo, QByteArray tipo = "application/json");
    const QList<Recibida>& recibidas() const { return _recibidas; }

protected:
    bool handleRequest(const QHttpServerRequest& peticion, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& peticion, QTcpSocket* socket) override;

private:
    QUrl _url;
    int _estado = 200;
    QByteArray _cuerpo = "{}";
    QByteArray _tipo = "application/json";
    QList<Recibida> _recibidas;
};
