#pragma once

#include "app_export.h"

#include "CuerpoDravium.h"
#include "ResultadoDravium.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <QCoroTask>

#include <nlohmann/json.hpp>

#include <chrono>
#include <optional>

class QNetworkAccessManager;
class Reloj;
class QNetworkReply;
class QNetworkRequest;

// Cliente HTTP de la API pública del cloud de dispositivos. Lee (GET) y escribe (PUT) JSON en una ruta
// bajo "<url base>/api/public" con el token del usuario, y convierte todo desenlace en un
// `ResultadoDravium`. No reintenta, no guarda nada y no escribe en el registro.
class APP_EXPORT DraviumCliente : public QObject
{
    Q_OBJECT
public:
    using Json = nlohmann::ordered_json;

    // Límite de un intercambio completo, medido con el reloj del proyecto.
    static constexpr std::chrono::milliseconds limite{15000};

    // Sin `http` crea uno propio, que `cerrar` destruye; uno dado sigue siendo de quien lo dio.
    explicit DraviumCliente(std::optional<QString> token, QNetworkAccessManager* http = nullptr,
                            QObject* padre = nullptr);
    ~DraviumCliente() override;

    // URL base del cloud (esquema y host): un ajuste de la aplicación.
    static QUrl urlBase();
    static void setUrlBase(const QUrl& url);

    bool tieneToken() const;
    std::optional<QString> token() const { return _token; }

    // Reloj con que se mide `limite` (sin él, el del proyecto); el de un cliente de otro hilo es de ese
    // hilo. Debe vivir más que el cliente.
    void setReloj(Reloj* reloj) { _reloj = reloj; }

    // GET de `ruta` (ya en forma de URL, consulta incluida). Reanuda al acabar el intercambio; tras él
    // solo toca miembros si el cliente sigue vivo.
    QCoro::Task<ResultadoDravium<Json>> obtenerJson(QString ruta);
    // PUT de `ruta` con `cuerpo` como JSON.
    QCoro::Task<ResultadoDravium<Json>> enviarJson(QString ruta, Json cuerpo);

    // Cierra el cliente: las peticiones en curso acaban con `sinConexion` y las siguientes también.
    void cerrar();
    bool cerrado() const { return _cerrado; }

private:
    QCoro::Task<ResultadoDravium<Json>> intercambiar(QNetworkReply* respuesta);
    std::optional<QUrl> formarUrl(const QString& ruta, QString* error) const;
    QNetworkRequest peticion(const QUrl& url, bool conCuerpo) const;

    std::optional<QString> _token;
    QPointer<QNetworkAccessManager> _http;
    bool _httpPropio = false;
    bool _cerrado = false;
    Reloj* _reloj = nullptr;
    QList<QPointer<QNetworkReply>> _enCurso;
};
