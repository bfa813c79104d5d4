#pragma once

#include "app_export.h"

#include "AlmacenSesion.h"
#include "InvocadorFunciones.h"
#include "PeticionBackend.h"
#include "RespuestaBackend.h"

#include <QLoggingCategory>
#include <QNetworkRequest>
#include <QObject>
#include <QPointer>
#include <QString>

#include <QCoroTask>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

class AuthBackend;
class ConsultaTabla;
class QIODevice;
class CuboAlmacenamiento;
class RealtimeBackend;
class QNetworkAccessManager;

Q_DECLARE_LOGGING_CATEGORY(lcClienteBackend)

// Cliente del backend alojado: URL base, clave pública y la sesión. Tablas, RPC y funciones leen el
// portador vigente en el momento de enviar, nunca una copia tomada al construir la petición.
class APP_EXPORT ClienteBackend : public QObject, public InvocadorFunciones
{
    Q_OBJECT
public:
    struct Opciones
    {
        // Almacén de la sesión; sin él, la sesión solo vive en memoria.
        std::shared_ptr<AlmacenSesion> almacen;
        bool refrescoAutomatico = true;
        int tiempoLimiteMs = 30000;
    };

    ClienteBackend(QString url, QString claveAnon, Opciones opciones, QObject* padre = nullptr);
    ~ClienteBackend() override;

    // Cliente único de la aplicación: lo crea con la sesión guardada en el almacén de credenciales y
    // la restaura. Una segunda llamada en la misma ejecución devuelve el mismo cliente y su sesión.
    static QCoro::Task<ClienteBackend*> inicializar(QString url, QString claveAnon);
    static ClienteBackend* instancia();

    const QString& url() const { return _url; }
    const QString& claveAnon() const { return _claveAnon; }
    AuthBackend* auth() const { return _auth; }
    const Opciones& opciones() const { return _opciones; }

    ConsultaTabla desde(const QString& tabla);
    CuboAlmacenamiento cubo(const QString& nombre);
    // Conexión en tiempo real de este cliente (se crea en el primer uso).
    RealtimeBackend* realtime();

    // POST /rest/v1/rpc/<funcion> con parámetros con nombre. `unico`: una fila como objeto.
    QCoro::Task<ResultadoBackend<RespuestaBackend>>
    rpc(QString funcion, nlohmann::ordered_json parametros = nlohmann::ordered_json::object(),
        bool unico = false);
    // La misma llamada con los parámetros ya escritos como un objeto JSON (ver CuerpoJson).
    QCoro::Task<ResultadoBackend<RespuestaBackend>> rpcTexto(QString funcion, QByteArray parametros,
                                                             bool unico = false);
    // POST /functions/v1/<nombre>; sin cuerpo si no se da. Un estado que no es 2xx es un error con
    // ese estado y el cuerpo como mensaje.
    QCoro::Task<ResultadoBackend<RespuestaFuncionBackend>>
    invocar(QString funcion, std::optional<nlohmann::ordered_json> cuerpo = std::nullopt);
    // La misma llamada con cuerpo JSON, acotada a `limite` en el reloj del proyecto: al pasar el límite
    // la petición se aborta y la respuesta queda sin estado. Cualquier estado HTTP es una respuesta.
    QCoro::Task<RespuestaFuncion> invocar(QString nombre, nlohmann::ordered_json cuerpo,
                                          std::chrono::milliseconds limite) override;

    // Envía con apikey y el portador vigente. Con `reintentarTrasRefresco`, un portador rechazado (401
    // por token caducado en tablas y RPC, 401 "Invalid JWT" en funciones, InvalidJWT en el
    // almacenamiento) refresca la sesión una vez y repite la petición una vez, con el mismo cuerpo.
    QCoro::Task<RespuestaHttpBackend> enviar(PeticionBackend peticion, bool reintentarTrasRefresco = true);

    // Transferencias largas sin el cuerpo entero en memoria: lo que llega va al dispositivo, lo que sale se
    // lee de él a medida que se envía.
    struct OpcionesTransferencia
    {
        // Sin datos en este tiempo, la transferencia se corta (su respuesta queda sin estado).
        int tiempoLimiteMs = 30000;
        // Bytes hechos y total (-1 o 0 si no se sabe), cada vez que avanza.
        std::function<void(qint64, qint64)> progreso;
        // Si se da, la transferencia se corta cuando este objeto se destruye.
        QPointer<QObject> corte;
    };
    // GET de `url` (una URL completa, p. ej. firmada) escribiendo el cuerpo de una respuesta 2xx en
    // `destino`, abierto para escribir; el cuerpo de otra respuesta queda en la respuesta, y `destino` sin
    // tocar. Un fallo al escribir corta la descarga con su error.
    QCoro::Task<RespuestaHttpBackend> descargarEn(QUrl url, QIODevice* destino,
                                                  OpcionesTransferencia opciones);
    // Envía `peticion` con el cuerpo leído de `origen` (abierto para leer y con tamaño conocido, desde su
    // posición 0), con apikey y el portador vigente; un portador rechazado se refresca una vez y la petición
    // se repite desde el principio del dispositivo.
    QCoro::Task<RespuestaHttpBackend> enviarDesde(PeticionBackend peticion, QIODevice* origen,
                                                  OpcionesTransferencia opciones);

    // Token de acceso de la sesión o la clave pública.
    QByteArray portador() const;

    // Convierte una respuesta de tablas/RPC en datos o error. `quizaUnico`: 0 filas = null.
    static ResultadoBackend<RespuestaBackend> interpretar(const RespuestaHttpBackend& r, bool quizaUnico,
                                                          bool quizaUnicoEscritura);

private:
    QCoro::Task<RespuestaHttpBackend> enviarUnaVez(PeticionBackend peticion);
    QCoro::Task<RespuestaHttpBackend> enviarDesdeUnaVez(PeticionBackend peticion, QIODevice* origen,
                                                        OpcionesTransferencia opciones);
    QNetworkRequest solicitudDe(const PeticionBackend& peticion) const;

    QString _url;
    QString _claveAnon;
    Opciones _opciones;
    QNetworkAccessManager* _red;
    AuthBackend* _auth;
    RealtimeBackend* _realtime = nullptr;
    // En el destructor: las respuestas que se cortan ahí no siguen usando el cliente.
    bool _cerrando = false;
};
