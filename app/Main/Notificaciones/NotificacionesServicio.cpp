#include "NotificacionesServicio.h"

NotificacionesServicio& NotificacionesServicio::instancia()
{
    static NotificacionesServicio* servicio = new NotificacionesServicio; // vive lo que el proceso
    return *servicio;
}

void NotificacionesServicio::setAbrirInstalacion(AbrirInstalacion manejador)
{
    _abrir = std::move(manejador);
}

QCoro::Task<> NotificacionesServicio::iniciar(QString usuarioId)
{
    if (_usuario == usuarioId)
        co_return;
    _usuario = std::move(usuarioId);
    setNoLeidos(0);
    co_return;
}

void NotificacionesServicio::consumirPendiente()
{
    if (!_pendiente)
        return;
    const qint64 id = *_pendiente;
    _pendiente.reset();
    abrirAviso(id);
}

QCoro::Task<> NotificacionesServicio::detener()
{
    _usuario.reset();
    _pendiente.reset();
    setNoLeidos(0);
    co_return;
}

void NotificacionesServicio::abrirAviso(qint64 idEnlace)
{
    if (_abrir)
        _abrir(idEnlace);
    else
        _pendiente = idEnlace;
}

void NotificacionesServicio::setNoLeidos(int n)
{
    if (n == _noLeidos)
        return;
    _noLeidos = n;
    emit noLeidosCambiado();
}
