/*
 * Keeps simulated time as an origin date plus an offset in milliseconds, with the scheduled
 * actions in a map sorted by due time and then id. The offset moves only through `avanzar`, which
 * stops at each due time, and `saltar`, which lands first and then runs what was due. Both run the
 * actions on the caller's thread.
 */
#include "RelojFalso.h"

#include "Esperar.h"

#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>

#include <vector>

RelojFalso::RelojFalso(QDateTime inicio) : _origen(std::move(inicio))
{
    Reloj::usar(this);
}

RelojFalso::~RelojFalso()
{
    if (&Reloj::actual() == this)
        Reloj::usar(nullptr);
}

QDateTime RelojFalso::ahora() const
{
    return _origen.addMSecs(_ahoraMs.count());
}

quint64 RelojFalso::programar(std::chrono::milliseconds espera, QObject* contexto, Accion accion)
{
    const quint64 id = ++_siguiente;
    ++_programadas[espera];
    const auto vence = _ahoraMs + std::max(espera, std::chrono::milliseconds(0));
    _cola.emplace(std::make_pair(vence, id), Entrada{contexto, contexto != nullptr, std::move(accion)});
    return id;
}

void RelojFalso::cancelar(quint64 id)
{
    for (auto it = _cola.begin(); it != _cola.end(); ++it) {
        if (it->first.second == id) {
            _cola.erase(it);
            return;
        }
    }
}

void RelojFalso::avanzar(std::chrono::milliseconds ms)
{
    const auto destino = _ahoraMs + ms;
    QCoreApplication::processEvents();
    while (!_cola.empty() && _cola.begin()->first.first <= destino) {
        // Taken out before it runs, so the action may schedule or cancel freely. Advancing 20 ms
        // with an action due at 10 that schedules another 5 ms later runs both, at 10 and at 15.
        auto nodo = _cola.extract(_cola.begin());
        _ahoraMs = nodo.key().first;
        Entrada& e = nodo.mapped();
        if (!e.conContexto || e.contexto)
            e.accion();
        QCoreApplication::processEvents();
    }
    _ahoraMs = destino;
}

void RelojFalso::saltar(std::chrono::milliseconds ms)
{
    _ahoraMs += std::max(ms, std::chrono::milliseconds(0));
    // Only the keys due on arrival are noted: what these actions schedule, even with no wait,
    // stays queued.
    std::vector<std::pair<std::chrono::milliseconds, quint64>> vencidas;
    for (const auto& [clave, entrada] : _cola) {
        if (clave.first > _ahoraMs)
            break;
        vencidas.push_back(clave);
    }
    for (const auto& clave : vencidas) {
        // Una acción anterior pudo cancelarla.
        auto it = _cola.find(clave);
        if (it == _cola.end())
            continue;
        auto nodo = _cola.extract(it);
        Entrada& e = nodo.mapped();
        if (!e.conContexto || e.contexto)
            e.accion();
    }
    QCoreApplication::processEvents();
}

void RelojFalso::establecerHora(const QDateTime& hora)
{
    // Subtracting the elapsed offset makes `ahora()` return `hora` without moving the pending due
    // times.
    _origen = hora.addMSecs(-_ahoraMs.count());
}

bool RelojFalso::esperarAcompasado(const std::function<bool()>& cumple, std::chrono::milliseconds plazo,
                                   std::chrono::milliseconds paso)
{
    QElapsedTimer real;
    real.start();
    qint64 avanzado = 0;
    VueltasEspera vueltas;
    while (!cumple() && real.elapsed() < plazo.count()) {
        vueltas.atender();
        // With 40 ms of real time and 16 already advanced, this turn adds min(16, 24) = 16 and
        // leaves 8 for later ones.
        const qint64 falta = std::min<qint64>(paso.count(), real.elapsed() - avanzado);
        if (falta > 0) {
            avanzar(std::chrono::milliseconds(falta));
            avanzado += falta;
        }
    }
    return cumple();
}
