/*
 * Reads the chosen card design through the repository and saves a new choice optimistically: the
 * value shown changes before the write and goes back if the write fails. Both coroutines hold a
 * QPointer to the controller, since it may be destroyed while they wait for the backend.
 */
#include "VarianteInicioController.h"

#include "GestorCarruselRepositorio.h"

using namespace Qt::StringLiterals;

VarianteInicioController::VarianteInicioController(GestorCarruselRepositorio* repositorio, QObject* padre)
    : QObject(padre), _repositorio(repositorio)
{}

QCoro::Task<> VarianteInicioController::cargar()
{
    QPointer<VarianteInicioController> vivo(this);
    if (!_repositorio)
        co_return;
    const QString leida = co_await _repositorio->variante();
    if (!vivo)
        co_return;
    _variante = leida;
    _cargando = false;
    emit cambiado();
}

QCoro::Task<> VarianteInicioController::elegir(QString variante)
{
    QPointer<VarianteInicioController> vivo(this);
    // One write at a time, so `anterior` never holds a choice that is still unconfirmed.
    if (variante == _variante || _guardando || !_repositorio)
        co_return;
    const QString anterior = _variante;
    _variante = variante;
    _guardando = true;
    emit cambiado();
    const auto r = co_await _repositorio->guardarVariante(variante);
    if (!vivo)
        co_return;
    if (r.ok()) {
        emit mensaje(u"Tarjeta de Inicio actualizada"_s, false);
    } else {
        _variante = anterior;
        emit mensaje(u"Error al guardar"_s, true);
    }
    _guardando = false;
    emit cambiado();
}
