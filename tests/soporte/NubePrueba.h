#pragma once

#include <QNetworkAccessManager>
#include <QProcess>
#include <QString>
#include <QUrl>

#include <nlohmann/json.hpp>

#include <optional>

// Simulador del cloud para una prueba: lo arranca en un puerto libre con un fichero de dispositivos y
// lo para al destruirse. Las llamadas de administración (fallos, retardos, peticiones recibidas) son
// síncronas.
class NubePrueba
{
public:
    using Json = nlohmann::ordered_json;

    // `dispositivos`: ruta del fichero de dispositivos y usuarios del simulador.
    explicit NubePrueba(const QString& dispositivos, const QStringList& argumentos = {});
    // Maneja un simulador que ya está en marcha (p. ej. el del servidor del backend), sin pararlo.
    explicit NubePrueba(const QUrl& url);
    ~NubePrueba();

    // Fichero de dispositivos de las pruebas (tests/datos/nube/dispositivos.json).
    static QString dispositivosPrueba();

    QUrl url() const { return _url; }
    quint16 puerto() const { return _puerto; }

    // Modo de fallo de un dispositivo (vacío: todos); "" lo quita.
    void fallo(const QString& dispositivo, const QString& modo);
    // Modo de fallo de las rutas de un control del dispositivo; "" lo quita.
    void falloControl(const QString& dispositivo, const QString& control, const QString& modo);
    // Modos de las próximas peticiones a las rutas del dispositivo (o de ese control), uno por petición
    // ("" sin fallo); gastados, vuelve el modo fijo.
    void secuencia(const QString& dispositivo, const QString& control, const QStringList& modos);
    void forma(const QString& dispositivo, const QString& forma);
    // Enlace detectado (o no) de un control del dispositivo.
    void enLinea(const QString& dispositivo, const QString& control, bool enLinea);
    void retardoEscritura(qint64 ms);
    // Cómo aplica el dispositivo las escrituras: "aplica", "nunca", "otroValor" (valor + desvío) o "pulso".
    void escritura(const QString& dispositivo, const QString& modo, std::optional<qint64> retardoMs = {},
                   double desvio = 1);
    // Adelanta el reloj del simulador.
    void avanzarReloj(qint64 ms);
    // Responde las peticiones retenidas por el modo "timeout"; devuelve cuántas.
    int soltar();
    int retenidas();
    // Espera (con el bucle de eventos) a que haya `n` peticiones retenidas.
    bool esperarRetenidas(int n);
    // Peticiones a la API recibidas: {"metodo","ruta","cuerpo","accept","contentType"}.
    Json peticiones();
    void olvidarPeticiones();

private:
    Json admin(const QByteArray& metodo, const QString& ruta, const Json& cuerpo = Json::object());

    QProcess _proceso;
    QNetworkAccessManager _http;
    QUrl _url;
    quint16 _puerto = 0;
};
