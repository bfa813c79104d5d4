/*
 * Runs the simulated bus as a child process and drives it from the tests. The constructor hands it
 * the bus in a temporary file and takes from the first line of its output the pseudoterminals and
 * the control port, which everything else depends on. Each later operation is one JSON line sent
 * by `orden` over its own local TCP connection, with one line back; only `leer` looks at that
 * answer. The destructor stops the process.
 */
#include "SimuladorModbusPrueba.h"

#include <QElapsedTimer>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTcpSocket>

#include <stdexcept>

using namespace Qt::StringLiterals;

SimuladorModbusPrueba::SimuladorModbusPrueba(const QByteArray& bus, int pseudoterminales)
{
    if (!_fichero.open())
        throw std::runtime_error("no se crea el fichero del bus");
    _fichero.write(bus);
    // The child opens the file by name, so bytes still in this process's buffer would be missing
    // from what it reads.
    _fichero.flush();
    _proceso.setProgram(QString::fromUtf8(VELMORA_PROGRAMA_MODBUS));
    _proceso.setArguments(
        {u"--bus"_s, _fichero.fileName(), u"--pseudoterminales"_s, QString::number(pseudoterminales)});
    // Errors go straight to the test's own output, which leaves standard output for the status
    // line read below.
    _proceso.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    _proceso.start();
    if (!_proceso.waitForStarted(10000))
        throw std::runtime_error("no arranca el bus simulado");
    QElapsedTimer reloj;
    reloj.start();
    // Data may arrive in pieces, so it loops until there is a whole line, for about 10 s at most,
    // and stops early if the process dies. With no line, the JSON object is empty and the check
    // below throws.
    while (!_proceso.canReadLine() && reloj.elapsed() < 10000 && _proceso.state() == QProcess::Running)
        _proceso.waitForReadyRead(200);
    const QJsonObject estado = QJsonDocument::fromJson(_proceso.readLine()).object();
    for (const auto& p : estado[u"puertos"_s].toArray())
        _puertos.append(p.toString());
    _control = quint16(estado[u"control"_s].toInt());
    if (_puertos.isEmpty() || _control == 0)
        throw std::runtime_error("el bus simulado no informó de sus puertos");
}

SimuladorModbusPrueba::~SimuladorModbusPrueba()
{
    _proceso.terminate();
    // Three seconds to close by itself before it is killed; the second wait collects the killed
    // process.
    if (!_proceso.waitForFinished(3000)) {
        _proceso.kill();
        _proceso.waitForFinished(3000);
    }
}

QByteArray SimuladorModbusPrueba::orden(const QByteArray& json)
{
    QTcpSocket s;
    s.connectToHost(u"127.0.0.1"_s, _control);
    if (!s.waitForConnected(5000))
        throw std::runtime_error("no se conecta al control del bus");
    // The line break ends the order, so `json` must not contain any: that is why the callers use
    // the compact format.
    s.write(json + '\n');
    QElapsedTimer reloj;
    reloj.start();
    while (!s.canReadLine() && reloj.elapsed() < 5000)
        s.waitForReadyRead(100);
    // If no answer comes in 5 s this does not throw: it returns whatever has arrived, perhaps
    // nothing.
    return s.readLine();
}

void SimuladorModbusPrueba::apagar(int unidad, bool apagado)
{
    orden(
        QJsonDocument(QJsonObject{{u"orden"_s, u"esclavo"_s}, {u"unidad"_s, unidad}, {u"apagado"_s, apagado}})
            .toJson(QJsonDocument::Compact));
}

void SimuladorModbusPrueba::fijar(int unidad, const QString& tabla, int direccion, int valor)
{
    orden(QJsonDocument(QJsonObject{{u"orden"_s, u"valor"_s},
                                    {u"unidad"_s, unidad},
                                    {u"tabla"_s, tabla},
                                    {u"direccion"_s, direccion},
                                    {u"valor"_s, valor}})
              .toJson(QJsonDocument::Compact));
}

std::optional<int> SimuladorModbusPrueba::leer(int unidad, const QString& tabla, int direccion)
{
    const QJsonObject r =
        QJsonDocument::fromJson(orden(QJsonDocument(QJsonObject{{u"orden"_s, u"leer"_s},
                                                                {u"unidad"_s, unidad},
                                                                {u"tabla"_s, tabla},
                                                                {u"direccion"_s, direccion}})
                                          .toJson(QJsonDocument::Compact)))
            .object();
    // An empty or unreadable answer has no `ok` either, so it also ends up as `nullopt` and is not
    // mistaken for a value of 0.
    if (!r[u"ok"_s].toBool())
        return std::nullopt;
    return r[u"valor"_s].toInt();
}

void SimuladorModbusPrueba::retardo(int unidad, int ms)
{
    orden(QJsonDocument(QJsonObject{{u"orden"_s, u"retardo"_s}, {u"unidad"_s, unidad}, {u"ms"_s, ms}})
              .toJson(QJsonDocument::Compact));
}
