#include "TickerFotogramas.h"

#include "Reloj.h"
#include "Temporizador.h"

TickerFotogramas::TickerFotogramas(QObject* padre, Reloj* reloj)
    : QObject(padre), _reloj(reloj ? reloj : &Reloj::actual()), _temporizador(new Temporizador(this, _reloj))
{
    _temporizador->setIntervalo(intervaloFotograma);
    connect(_temporizador, &Temporizador::disparado, this,
            [this] { emit fotograma(_reloj->monotonoMs() - _inicio); });
}

TickerFotogramas::~TickerFotogramas() = default;

void TickerFotogramas::iniciar()
{
    _inicio = _reloj->monotonoMs();
    _temporizador->iniciar();
}

void TickerFotogramas::detener()
{
    _temporizador->detener();
}

bool TickerFotogramas::activo() const
{
    return _temporizador->activo();
}
