/*
 * Starts a simulator as a child process, or attaches to one by URL, and steers it with JSON
 * requests to its /admin paths. The control methods all go through admin(), which holds its caller
 * in a nested event loop until the reply comes, so other Qt events of the thread are still handled
 * meanwhile. The URL set by either constructor is the base of each request, and only a process
 * started here is stopped in the destructor.
 */
#include "NubePrueba.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QThread>
#include <QTimer>

#include <stdexcept>

using namespace Qt::StringLiterals;

NubePrueba::NubePrueba(const QString& dispositivos, const QStringList& argumentos)
{
    _proceso.setProgram(QString::fromUtf8(VELMORA_PROGRAMA_NUBE));
    // Port 0 leaves the choice of port to the simulator, which is why it has to be read back from
    // its output below.
    _proceso.setArguments(QStringList{u"--puerto"_s, u"0"_s, u"--dispositivos"_s, dispositivos} + argumentos);
    // Only standard error is forwarded; standard output stays readable here for the line with the
    // port.
    _proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    _proceso.start();
    if (!_proceso.waitForStarted(10000))
        throw std::runtime_error("no arranca el simulador del cloud");
    QElapsedTimer reloj;
    reloj.start();
    while (!_proceso.canReadLine() && reloj.elapsed() < 10000)
        _proceso.waitForReadyRead(200);
    const QByteArray linea = _proceso.readLine();
    // With exceptions off, bad JSON or an empty line after the 10 s wait gives a discarded value,
    // which ends in the error below. A throw here skips ~NubePrueba, and QProcess's own destructor
    // then kills the child.
    const Json estado = Json::parse(linea.toStdString(), nullptr, false);
    if (estado.is_discarded() || !estado.contains("puerto"))
        throw std::runtime_error("el simulador del cloud no informó de su puerto: " + linea.toStdString());
    _puerto = estado["puerto"].get<quint16>();
    _url = QUrl(QString::fromStdString(estado["url"].get<std::string>()));
}

NubePrueba::NubePrueba(const QUrl& url) : _url(url), _puerto(static_cast<quint16>(url.port())) {}

NubePrueba::~NubePrueba()
{
    // Also true after the URL constructor, which never starts _proceso, so a simulator run by
    // others keeps running.
    if (_proceso.state() == QProcess::NotRunning)
        return;
    _proceso.terminate();
    if (!_proceso.waitForFinished(3000)) {
        _proceso.kill();
        _proceso.waitForFinished(3000);
    }
}

QString NubePrueba::dispositivosPrueba()
{
    return QString::fromUtf8(VELMORA_DIR_DATOS_PRUEBA) + u"/nube/dispositivos.json"_s;
}

NubePrueba::Json NubePrueba::admin(const QByteArray& metodo, const QString& ruta, const Json& cuerpo)
{
    QNetworkRequest peticion(_url.resolved(QUrl(ruta)));
    peticion.setRawHeader("Content-Type", "application/json");
    QNetworkReply* respuesta =
        _http.sendCustomRequest(peticion, metodo, QByteArray::fromStdString(cuerpo.dump()));
    QEventLoop bucle;
    QObject::connect(respuesta, &QNetworkReply::finished, &bucle, &QEventLoop::quit);
    // Bounds the wait: after 10 s the loop quits, and a reply with no body yet fails to parse and
    // throws. With bucle as context, the timer dies with it on an early reply.
    QTimer::singleShot(10000, &bucle, &QEventLoop::quit);
    if (!respuesta->isFinished())
        bucle.exec();
    const QByteArray bytes = respuesta->readAll();
    respuesta->deleteLater();
    // The HTTP status is not looked at: any valid JSON body is returned, so a refusal has to be
    // read from it, as secuencia and escritura do with "ok".
    const Json r = Json::parse(bytes.toStdString(), nullptr, false);
    if (r.is_discarded())
        throw std::runtime_error("respuesta de administración no válida en " + ruta.toStdString());
    return r;
}

void NubePrueba::fallo(const QString& dispositivo, const QString& modo)
{
    Json cuerpo = Json::object();
    // An absent key, not an empty string, stands for all devices.
    if (!dispositivo.isEmpty())
        cuerpo["dispositivo"] = dispositivo.toStdString();
    cuerpo["modo"] = modo.toStdString();
    admin("POST", u"/admin/fallo"_s, cuerpo);
}

void NubePrueba::falloControl(const QString& dispositivo, const QString& control, const QString& modo)
{
    admin("POST", u"/admin/fallo"_s,
          Json{{"dispositivo", dispositivo.toStdString()},
               {"control", control.toStdString()},
               {"modo", modo.toStdString()}});
}

void NubePrueba::enLinea(const QString& dispositivo, const QString& control, bool enLinea)
{
    admin("POST", u"/admin/enlace"_s,
          Json{{"dispositivo", dispositivo.toStdString()},
               {"control", control.toStdString()},
               {"enLinea", enLinea}});
}

void NubePrueba::secuencia(const QString& dispositivo, const QString& control, const QStringList& modos)
{
    Json lista = Json::array();
    for (const QString& m : modos)
        lista.push_back(m.toStdString());
    Json cuerpo{{"dispositivo", dispositivo.toStdString()}, {"secuencia", lista}};
    if (!control.isEmpty())
        cuerpo["control"] = control.toStdString();
    // A missing "ok" counts as a refusal.
    if (!admin("POST", u"/admin/fallo"_s, cuerpo).value("ok", false))
        throw std::runtime_error("secuencia de fallos no aceptada");
}

void NubePrueba::forma(const QString& dispositivo, const QString& forma)
{
    admin("POST", u"/admin/forma"_s,
          Json{{"dispositivo", dispositivo.toStdString()}, {"forma", forma.toStdString()}});
}

void NubePrueba::retardoEscritura(qint64 ms)
{
    admin("POST", u"/admin/retardo-escritura"_s, Json{{"ms", ms}});
}

void NubePrueba::escritura(const QString& dispositivo, const QString& modo, std::optional<qint64> retardoMs,
                           double desvio)
{
    Json cuerpo{{"dispositivo", dispositivo.toStdString()}, {"modo", modo.toStdString()}, {"desvio", desvio}};
    if (retardoMs)
        cuerpo["retardoMs"] = *retardoMs;
    if (!admin("POST", u"/admin/escritura"_s, cuerpo).value("ok", false))
        throw std::runtime_error("modo de escritura no aceptado: " + modo.toStdString());
}

void NubePrueba::avanzarReloj(qint64 ms)
{
    admin("POST", u"/admin/reloj"_s, Json{{"avanzarMs", ms}});
}

int NubePrueba::soltar()
{
    return admin("POST", u"/admin/soltar"_s).value("soltadas", 0);
}

int NubePrueba::retenidas()
{
    return admin("GET", u"/admin/retenidas"_s).value("retenidas", 0);
}

bool NubePrueba::esperarRetenidas(int n)
{
    QElapsedTimer reloj;
    reloj.start();
    while (reloj.elapsed() < 10000) {
        if (retenidas() >= n)
            return true;
        // Pauses 20 ms between queries with events running, so requests made from this thread can
        // go out and become held.
        QEventLoop bucle;
        QTimer::singleShot(20, &bucle, &QEventLoop::quit);
        bucle.exec();
    }
    return false;
}

NubePrueba::Json NubePrueba::peticiones()
{
    return admin("GET", u"/admin/peticiones"_s).value("peticiones", Json::array());
}

void NubePrueba::olvidarPeticiones()
{
    admin("DELETE", u"/admin/peticiones"_s);
}
