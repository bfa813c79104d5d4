#pragma once

#include "Plataforma/Toolkit/Reloj.h"

#include <QDateTime>
#include <QPointer>

#include <functional>
#include <map>
#include <utility>

// Reloj simulado: el tiempo solo avanza con `avanzar`, que ejecuta en orden cada acción vencida.
// Se instala como reloj actual mientras vive.
class RelojFalso final : public Reloj
{
public:
    explicit RelojFalso(QDateTime inicio = QDateTime(QDate(2025, 1, 15), QTime(10, 0), Qt::UTC));
    ~RelojFalso() override;

    QDateTime ahora() const override;
    std::chrono::milliseconds monotonoMs() const override { return _ahoraMs; }
    quint64 programar(std::chrono::milliseconds espera, QObject* contexto, Accion accion) override;
    void cancelar(quint64 id) override;

    // Avanza el tiempo `ms`, ejecutando las acciones que venzan por el camino (también las que
    // programen esas acciones). Procesa los eventos de Qt pendientes tras cada una.
    void avanzar(std::chrono::milliseconds ms);
    // Salta `ms` de una vez, como el reloj real con el bucle de eventos ocupado: cada acción vencida
    // corre una sola vez, en orden, ya con la hora de llegada (lo que programe se cuenta desde ahí), y
    // los eventos de Qt se atienden al final (un solo pintado).
    void saltar(std::chrono::milliseconds ms);
    void establecerHora(const QDateTime& hora);
    // Espera hasta `plazo` de tiempo real a que se cumpla `cumple`, atendiendo los eventos y avanzando este
    // reloj al paso del real (como mucho `paso` por vuelta): las animaciones acaban como con el reloj de
    // verdad y un plazo de la red medido con este reloj no vence antes de que el servidor haya podido
    // contestar, por cargada que esté la máquina. El plazo solo se agota si algo falla: es holgado para una
    // máquina muy cargada (varias respuestas del simulador del cloud en cadena tardaron más de 10 s).
    bool esperarAcompasado(const std::function<bool()>& cumple,
                           std::chrono::milliseconds plazo = std::chrono::seconds(30),
                           std::chrono::milliseconds paso = std::chrono::milliseconds(16));
    // Acciones pendientes.
    std::size_t pendientes() const { return _cola.size(); }
    // Cuántas veces se ha programado algo con esa espera: una pieza que sondea vuelve a programar su
    // espera al acabar cada vuelta, y la prueba sabe así que la atendió sin mirar el reloj real.
    std::size_t programadasCon(std::chrono::milliseconds espera) const
    {
        const auto it = _programadas.find(espera);
        return it == _programadas.end() ? 0 : it->second;
    }

private:
    struct Entrada
    {
        QPointer<QObject> contexto;
        bool conContexto;
        Accion accion;
    };
    QDateTime _origen;
    std::chrono::milliseconds _ahoraMs{0};
    quint64 _siguiente = 0;
    // (vencimiento, id) -> entrada: el id desempata por orden de programación.
    std::map<std::pair<std::chrono::milliseconds, quint64>, Entrada> _cola;
    std::map<std::chrono::milliseconds, std::size_t> _programadas;
};
