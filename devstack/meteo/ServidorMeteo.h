#pragma once

#include <QAbstractHttpServer>
#include <QDateTime>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>

#include <nlohmann/json.hpp>

#include <memory>
#include <optional>
#include <vector>

class QHttpServerRequest;

// Simulador del servicio de previsión sobre 127.0.0.1, con su forma compacta:
//   GET /weatherapi/locationforecast/2.0/compact?lat=<grados>&lon=<grados>
//       -> 200 application/json (ModeloMeteo::prevision) con las cabeceras Expires (por omisión, una hora
//          después del reloj del simulador) y Last-Modified (`updated_at`), fechas IMF.
//       Sin User-Agent que identifique a quien pide (vacío o el de una biblioteca sin más): 403, como exigen
//       las condiciones del servicio. Sin lat o lon, con números que no se leen o fuera de rango: 400. Con
//       más de cuatro decimales: 403 (el servicio pide cuatro como mucho).
// Administración para pruebas (sin User-Agent):
//   POST /admin/reloj {"ahora": "<ISO 8601>"} fija el reloj del simulador; {"avanzarMs": n} lo adelanta.
//   POST /admin/modo {"modo"}: "" (normal), "retener" (guarda las peticiones hasta /admin/soltar), "503",
//        "500" (o cualquier código), "malformado" (JSON cortado), "tipos" (`data.instant` como lista en cada
//        entrada) o "vacio" (una Feature sin `timeseries`).
//   POST /admin/expira {"segundos"} (desde el reloj del simulador; puede ser negativo), {"texto"} (la
//   cabecera
//        tal cual) o {"sin": true} (sin Expires); {} vuelve a la hora por omisión.
//   POST /admin/soltar: contesta, con el modo de ese momento, las peticiones retenidas.
//   GET /admin/retenidas -> {"retenidas": n}
//   GET /admin/peticiones -> {"peticiones": [{"ruta", "consulta", "userAgent", "accept"}]}; DELETE las
//   olvida.
class ServidorMeteo : public QAbstractHttpServer
{
    Q_OBJECT
public:
    explicit ServidorMeteo(QObject* padre = nullptr);

protected:
    bool handleRequest(const QHttpServerRequest& peticion, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& peticion, QTcpSocket* socket) override;

private:
    struct Respuesta
    {
        int estado = 200;
        QByteArray cuerpo;
        QList<std::pair<QByteArray, QByteArray>> cabeceras;
    };
    struct Retenida
    {
        std::unique_ptr<QHttpServerResponder> responder;
        QPointer<QTcpSocket> socket;
        double lat, lon;
    };

    QDateTime ahora() const;
    Respuesta prevision(double lat, double lon) const;
    Respuesta admin(const QString& accion, const QByteArray& metodo, const QByteArray& cuerpo);
    static void escribir(QHttpServerResponder& responder, const Respuesta& r);

    qint64 _desfaseMs = 0;
    QString _modo;
    // Expires: segundos desde el reloj, un texto fijo o ninguno.
    std::optional<qint64> _expiraEnS = 3600;
    std::optional<QByteArray> _expiraTexto;
    std::vector<Retenida> _retenidas;
    nlohmann::ordered_json _registro = nlohmann::ordered_json::array();
};
