/*
 * Grants write turns one at a time, in the order they were requested. turno queues an entry, and
 * the co_await on it either takes a free slot at once or parks the coroutine's handle in that
 * entry. Parked coroutines are resumed by _despertar, which runs from the event loop. Each granted
 * turn needs one liberar afterwards, or the queue stays busy.
 */
#include "ColaEscrituras.h"

#include <QMetaObject>

#include <algorithm>
#include <vector>

ColaEscrituras::Turno ColaEscrituras::turno(Tipo tipo)
{
    const quint64 id = ++_siguiente;
    if (tipo == Tipo::publicacion) {
        bool descarto = false;
        // Drafts are marked here, not erased: one not yet awaited still needs its entry to receive
        // a handle and be resumed with false.
        for (auto& e : _cola)
            if (e.tipo == Tipo::borrador && !e.descartada)
                descarto = e.descartada = true;
        if (descarto)
            _programarDespertar();
    }
    _cola.push_back({id, tipo, false, {}, nullptr});
    return Turno(this, id);
}

bool ColaEscrituras::Turno::await_ready()
{
    // Libre y sin nadie delante: se escribe ya, sin suspender.
    auto& cola = _cola->_cola;
    const auto primera =
        std::find_if(cola.begin(), cola.end(), [](const Entrada& e) { return !e.descartada; });
    if (_cola->_ocupada || primera == cola.end() || primera->id != _id)
        return false;
    cola.erase(primera);
    _cola->_ocupada = true;
    _concedido = true;
    return true;
}

void ColaEscrituras::Turno::await_suspend(std::coroutine_handle<> h)
{
    for (auto& e : _cola->_cola)
        if (e.id == _id) {
            e.espera = h;
            e.concedido = &_concedido;
        }
    _cola->_programarDespertar();
}

void ColaEscrituras::liberar()
{
    _ocupada = false;
    _programarDespertar();
}

void ColaEscrituras::_programarDespertar()
{
    // Several requests before the wake-up runs collapse into one.
    if (std::exchange(_despertarProgramado, true))
        return;
    QMetaObject::invokeMethod(
        this, [this] { _despertar(); }, Qt::QueuedConnection);
}

void ColaEscrituras::_despertar()
{
    // Cleared before resuming, so a coroutine that calls liberar can schedule another wake-up.
    _despertarProgramado = false;
    // Primero los descartados (cada uno acaba su escritura sin escribir), luego el primero si está libre.
    std::vector<std::coroutine_handle<>> descartados;
    for (auto it = _cola.begin(); it != _cola.end();) {
        if (it->descartada && it->espera) {
            descartados.push_back(it->espera);
            it = _cola.erase(it);
        } else {
            ++it;
        }
    }
    std::coroutine_handle<> siguiente;
    if (!_ocupada) {
        const auto primera =
            std::find_if(_cola.begin(), _cola.end(), [](const Entrada& e) { return !e.descartada; });
        if (primera != _cola.end() && primera->espera) {
            *primera->concedido = true;
            siguiente = primera->espera;
            _cola.erase(primera);
            _ocupada = true;
        }
    }
    // The queue is settled by now, because a resumed coroutine may call turno and change _cola.
    for (auto h : descartados)
        h.resume();
    if (siguiente)
        siguiente.resume();
}
