/*
 * Builds one-shot and periodic timers on a clock's single-shot `programar`; a periodic one
 * schedules itself again at each expiry. `_id` holds the pending request, and zero means stopped.
 */
#include "Temporizador.h"

#include "Reloj.h"

#include <QPointer>

Temporizador::Temporizador(QObject* padre, Reloj* reloj)
    : QObject(padre), _reloj(reloj ? reloj : &Reloj::actual())
{}

Temporizador::~Temporizador()
{
    detener();
}

void Temporizador::iniciar()
{
    detener();
    programar();
}

void Temporizador::iniciar(std::chrono::milliseconds intervalo)
{
    _intervalo = intervalo;
    iniciar();
}

void Temporizador::detener()
{
    if (_id != 0) {
        _reloj->cancelar(_id);
        _id = 0;
    }
}

void Temporizador::programar()
{
    _id = _reloj->programar(_intervalo, this, [this] {
        _id = 0;
        // Scheduled again before emitting, so that a slot calling `detener` cancels the next shot.
        if (!_unaVez)
            programar();
        emit disparado();
    });
}

void Temporizador::unaVez(std::chrono::milliseconds espera, QObject* contexto, std::function<void()> accion)
{
    Reloj::actual().programar(espera, contexto, std::move(accion));
}
