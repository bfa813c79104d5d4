#include "AlarmasVelmoraServicio.h"

AlarmasVelmoraServicio& AlarmasVelmoraServicio::instancia()
{
    static AlarmasVelmoraServicio* servicio = new AlarmasVelmoraServicio; // vive lo que el proceso
    return *servicio;
}

QCoro::Task<> AlarmasVelmoraServicio::iniciar(QString usuarioId)
{
    if (_usuario == usuarioId)
        co_return;
    _usuario = std::move(usuarioId);
    _numeroReglas = 0;
    _cargado = true;
    emit reglasCambiadas();
    co_return;
}

QCoro::Task<> AlarmasVelmoraServicio::detener()
{
    _usuario.reset();
    _numeroReglas = 0;
    _cargado = false;
    emit reglasCambiadas();
    co_return;
}
