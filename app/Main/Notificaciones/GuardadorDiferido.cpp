/*
 * Funnels programar, vaciar and soltar into one loop, correr, so that saves do not overlap.
 * _pendiente holds the next save, _listo says its wait is over and _enCurso stops a second loop
 * from starting. A save whose time comes while another runs is picked up by that same loop; one
 * still waiting starts a new loop when its timer fires.
 */
#include "GuardadorDiferido.h"

#include "Plataforma/Toolkit/Reloj.h"

#include <QPointer>

GuardadorDiferido::GuardadorDiferido(std::chrono::milliseconds espera, QObject* padre)
    : QObject(padre), _espera(espera)
{}

GuardadorDiferido::~GuardadorDiferido()
{
    if (_temporizador)
        Reloj::actual().cancelar(*_temporizador);
}

void GuardadorDiferido::programar(Guardado guardado)
{
    _pendiente = std::move(guardado);
    _listo = false;
    if (_temporizador)
        Reloj::actual().cancelar(*_temporizador);
    _temporizador = Reloj::actual().programar(_espera, this, [this] {
        _temporizador.reset();
        alCumplirse();
    });
}

void GuardadorDiferido::alCumplirse()
{
    _listo = true;
    if (!_enCurso)
        QCoro::connect(correr(), this, [] {});
}

// Corre lo que esté listo, uno tras otro. Tras cada espera solo sigue si el guardador vive.
QCoro::Task<> GuardadorDiferido::correr()
{
    QPointer<GuardadorDiferido> yo(this);
    _enCurso = true;
    while (_pendiente && _listo) {
        // Moved out before the wait, so a programar during the save fills an empty slot and is not
        // wiped afterwards. The local copy also keeps the function alive while its coroutine runs.
        Guardado guardado = std::move(*_pendiente);
        _pendiente.reset();
        _listo = false;
        const bool bien = co_await guardado();
        if (!yo)
            co_return;
        emit terminado(bien, _pendiente.has_value());
        // A slot of terminado may have deleted this object.
        if (!yo)
            co_return;
    }
    _enCurso = false;
    if (_soltado && !_pendiente)
        deleteLater();
}

QCoro::Task<> GuardadorDiferido::vaciar()
{
    if (_temporizador) {
        Reloj::actual().cancelar(*_temporizador);
        _temporizador.reset();
    }
    if (_pendiente)
        _listo = true;
    // Con un guardado en marcha, su vuelta se lleva también lo pendiente.
    if (!_enCurso)
        co_await correr();
}

void GuardadorDiferido::soltar()
{
    _soltado = true;
    setParent(nullptr);
    if (_temporizador) {
        Reloj::actual().cancelar(*_temporizador);
        _temporizador.reset();
    }
    if (_pendiente)
        _listo = true;
    if (_enCurso)
        return;
    if (_pendiente)
        QCoro::connect(correr(), this, [] {});
    else
        deleteLater();
}
