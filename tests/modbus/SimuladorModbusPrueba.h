#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <optional>

// El bus simulado del devstack (velmora_modbus) para una prueba: lo arranca con la descripción dada sobre
// sus propios pseudoterminales y lo para al destruirse. Sus órdenes de control son síncronas.
class SimuladorModbusPrueba
{
public:
    explicit SimuladorModbusPrueba(const QByteArray& bus, int pseudoterminales = 1);
    ~SimuladorModbusPrueba();

    const QStringList& puertos() const { return _puertos; }
    QString puerto() const { return _puertos.value(0); }

    void apagar(int unidad, bool apagado);
    void fijar(int unidad, const QString& tabla, int direccion, int valor);
    std::optional<int> leer(int unidad, const QString& tabla, int direccion);
    void retardo(int unidad, int ms);

private:
    QByteArray orden(const QByteArray& json);

    QTemporaryFile _fichero;
    QProcess _proceso;
    QStringList _puertos;
    quint16 _control = 0;
};
