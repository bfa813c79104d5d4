#pragma once

#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QNetworkAccessManager>
#include <QProcess>
#include <QString>
#include <QUrl>

// Simulador del servicio de previsiones del devstack para una prueba: lo arranca en un puerto libre y lo para
// al destruirse. Sus órdenes de administración son síncronas.
class MeteoPrueba
{
public:
    struct Peticion
    {
        QString consulta;
        QString userAgent;
        QString accept;
    };

    MeteoPrueba();
    ~MeteoPrueba();

    QUrl url() const { return _url; }
    // El reloj del simulador: a una hora, o adelantado.
    void fijarReloj(const QDateTime& ahora);
    void avanzar(qint64 ms);
    // "" (normal), "retener", "503", "500", "malformado", "tipos", "vacio".
    void modo(const QString& modo);
    // La cabecera Expires: segundos desde el reloj del simulador, o un texto tal cual.
    void expiraEn(qint64 segundos);
    void expiraTexto(const QString& texto);
    int soltar();
    int retenidas();
    QList<Peticion> peticiones();
    void olvidar();
    // Un GET al servicio tal cual (estado HTTP y cuerpo), con el User-Agent dado (vacío: ninguno).
    std::pair<int, QByteArray> pedir(const QString& consulta, const QByteArray& userAgent);

private:
    QByteArray orden(const QByteArray& metodo, const QString& accion, const QJsonObject& cuerpo = {});

    QProcess _proceso;
    QNetworkAccessManager _http;
    QUrl _url;
};
