#include "ColaEscrituras.h"

#include <QPointer>

#include <QCoroSignal>

#include <algorithm>

bool ColaEscrituras::esPrimera(quint64 id) const
{
    for (const auto& e : _cola) {
        if (e.descartada)
            continue;
        return e.id == id;
    }
    return false;
}

void ColaEscrituras::quitar(quint64 id)
{
    _cola.erase(std::remove_if(_cola.begin(), _cola.end(), [id](const Entrada& e) { return e.id == id; }),
                _cola.end());
}

QCoro::Task<bool> ColaEscrituras::turno(Tipo tipo)
{
    const quint64 id = ++_siguiente;
    bool descarto = false;
    if (tipo == Tipo::publicacion)
        for (auto& e : _cola)
            if (e.tipo == Tipo::borrador && !e.descartada)
                descarto = e.descartada = true;
    _cola.push_back({id, tipo, false});
    if (descarto)
        emit avanzada();
    QPointer<ColaEscrituras> yo(this);
    while (true) {
        const auto it =
            std::find_if(_cola.begin(), _cola.end(), [id](const Entrada& e) { return e.id == id; });
        if (it == _cola.end())
            co_return false;
        if (it->descartada) {
            quitar(id);
            co_return false;
        }
        if (!_ocupada && esPrimera(id)) {
            quitar(id);
            _ocupada = true;
            co_return true;
        }
        co_await qCoro(this, &ColaEscrituras::avanzada);
        if (!yo)
            co_return false;
    }
}

void ColaEscrituras::liberar()
{
    _ocupada = false;
    emit avanzada();
}
