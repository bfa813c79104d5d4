#pragma once

#include "ModeloNube.h"

#include <QAbstractHttpServer>
#include <QHash>
#include <QHttpServerResponder>
#include <QPointer>
#include <QTcpSocket>

#include <memory>
#include <vector>

class QHttpServerRequest;

// Servidor HTTP del cloud simulado sobre 127.0.0.1.
//
// API pública (cabecera "x-tarnix-token"; listas como {"data": [...]} o como lista, según el
// dispositivo; errores {"error": "..."}):
//   GET /api/public/devices/<d>/controls?option=primaryEntity
//   GET /api/public/devices/<d>/controls/<c>/parameters[?property=status]
//   PUT /api/public/devices/<d>/controls/<c>/parameters/<p>
//   {"device_uuid","entity_id","entity_value","setEntityValue"} GET
//   /api/public/devices/<d>/alarms?state=0,1,2,3[&from=..][&to=..]   (fechas UTC "yyyy-MM-dd HH:mm:ss") GET
//   /api/public/devices/<d>/controls/<c>/parameters/<p>/history?from=..&until=..&interval=<s>
//       Serie histórica de un parámetro, para la función "historico-graficas" del backend simulado:
//       fechas UTC "yyyy-MM-dd HH:mm:ss", intervalo en segundos; responde
//       {"data": [{"<p>": {"values": [{"ts": <segundos epoch>, "value": <número>}, ...]}}]}; en los
//       dispositivos de forma "lista", la lista suelta [{"x": <milisegundos epoch>, "y": <número>}, ...].
// Administración para pruebas (sin token):
//   POST /admin/fallo {"dispositivo"?, "control"?, "modo"}: "" (ninguno), "timeout" (retiene la respuesta
//        hasta /admin/soltar), "malformado", "anidado" (JSON válido de 65.000 niveles), "vacio",
//        "errorEnCuerpo" o un código HTTP ("302", "503"...); sin "dispositivo", para todos; con "control",
//        solo las rutas de ese control del dispositivo (y gana sobre el modo del dispositivo).
//   POST /admin/fallo {"dispositivo", "control"?, "secuencia": ["timeout", "500", ""...]}: las peticiones
//        siguientes a esas rutas toman cada una el modo siguiente de la lista ("" sin fallo), y luego
//        vuelven al modo de siempre; gana sobre los modos fijos. Una lista vacía la quita.
//   POST /admin/forma {"dispositivo", "forma": "data" | "lista"}
//   POST /admin/retardo-escritura {"ms"}
//   POST /admin/escritura {"dispositivo", "modo": "aplica" | "nunca" | "otroValor" | "pulso", "retardoMs"?,
//        "desvio"?}: cómo aplica ese dispositivo las escrituras aceptadas (véase ModeloNube::setEscritura).
//   POST /admin/reloj {"avanzarMs"}: adelanta el reloj del simulador (se acumula); las pruebas lo
//        mueven a la par que su reloj simulado.
//   POST /admin/soltar: responde (sin fallo) las peticiones retenidas.
//   GET /admin/retenidas -> {"retenidas": n}
//   GET /admin/peticiones -> {"peticiones": [{"metodo","ruta","cuerpo","accept","contentType"}]};
//   DELETE /admin/peticiones las olvida.
class ServidorNube : public QAbstractHttpServer
{
    Q_OBJECT
public:
    explicit ServidorNube(ModeloNube modelo, QObject* padre = nullptr);
    ~ServidorNube() override;

    void setFallo(const QString& dispositivo, const QString& modo);
    void setFalloControl(const QString& dispositivo, const QString& control, const QString& modo);
    // Modos de las próximas peticiones a las rutas del dispositivo (o de ese control), uno por petición.
    void setSecuencia(const QString& dispositivo, const QString& control, QStringList modos);

protected:
    bool handleRequest(const QHttpServerRequest& peticion, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& peticion, QTcpSocket* socket) override;

private:
    struct Peticion
    {
        QString metodo;
        QStringList segmentos;
        QHash<QString, QString> consulta;
        QByteArray cuerpo;
        QString token;
    };
    struct RespuestaCruda
    {
        int estado = 200;
        QByteArray cuerpo;
        QByteArray location;
    };
    struct Retenida
    {
        std::unique_ptr<QHttpServerResponder> responder;
        QPointer<QTcpSocket> socket;
        Peticion peticion;
    };

    RespuestaCruda atenderApi(const Peticion& p);
    RespuestaCruda atenderAdmin(const Peticion& p);
    static void escribir(QHttpServerResponder& responder, const RespuestaCruda& r);
    // El modo de una petición: el siguiente de su secuencia (que se gasta) o el fijo.
    QString falloDe(const QString& dispositivo, const QString& control);

    ModeloNube _modelo;
    QHash<QString, QString> _fallos;                             // dispositivo ("*" para todos) -> modo
    QHash<std::pair<QString, QString>, QString> _fallosControl;  // (dispositivo, control) -> modo
    QHash<std::pair<QString, QString>, QStringList> _secuencias; // (dispositivo, control o "") -> modos
    std::vector<Retenida> _retenidas;
    ModeloNube::Json _registro = ModeloNube::Json::array();
    qint64 _desplazamientoMs = 0;
};
