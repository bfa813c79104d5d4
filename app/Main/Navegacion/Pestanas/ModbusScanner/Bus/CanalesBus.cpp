/*
 * Carries messages between a bus job and its owner by queueing calls on the receiving channel's
 * thread. Emitter copies and their channel share a state holding a mutex, a closed flag and a
 * pointer to the channel. Sending checks that state and delivery checks it again, so a message
 * still queued when the channel closes is dropped.
 */
#include "CanalesBus.h"

#include <QMetaObject>

using namespace Qt::StringLiterals;

bool EmisorRespuesta::enviar(const QVariant& mensaje) const
{
    if (!_estado)
        return false;
    // Held while posting: the channel's destructor needs this same lock to close, so the channel
    // cannot disappear between the check and invokeMethod.
    const std::lock_guard bloqueo(_estado->cerrojo);
    if (_estado->cerrado || _estado->canal == nullptr)
        return false;
    // En cola al hilo del canal; allí se mira otra vez si sigue abierto.
    CanalRespuesta* canal = _estado->canal;
    QMetaObject::invokeMethod(
        canal, [canal, mensaje] { canal->entregar(mensaje); }, Qt::QueuedConnection);
    // True means queued, not received.
    return true;
}

CanalRespuesta::CanalRespuesta(QObject* padre)
    : QObject(padre), _estado(std::make_shared<CanalesBusInterno::EstadoRespuesta>())
{
    _estado->canal = this;
}

CanalRespuesta::~CanalRespuesta()
{
    // Emitters may outlive the channel; the shared state stays with them, closed and with a null
    // pointer.
    cerrar();
}

void CanalRespuesta::cerrar()
{
    const std::lock_guard bloqueo(_estado->cerrojo);
    _estado->cerrado = true;
    _estado->canal = nullptr;
}

bool CanalRespuesta::cerrado() const
{
    const std::lock_guard bloqueo(_estado->cerrojo);
    return _estado->cerrado;
}

void CanalRespuesta::entregar(const QVariant& mensaje)
{
    if (cerrado())
        return;
    emit recibido(mensaje);
}

bool EmisorComandos::enviar(const QString& orden) const
{
    return enviarOrden(QVariant(orden));
}

bool EmisorComandos::enviarOrden(const QVariant& orden) const
{
    if (!_estado)
        return false;
    const std::lock_guard bloqueo(_estado->cerrojo);
    if (_estado->cerrado || _estado->canal == nullptr)
        return false;
    CanalComandos* canal = _estado->canal;
    QMetaObject::invokeMethod(
        canal, [canal, orden] { canal->atender(orden); }, Qt::QueuedConnection);
    return true;
}

CanalComandos::CanalComandos(std::function<void()> alCancelar, QObject* padre)
    : QObject(padre), _alCancelar(std::move(alCancelar)),
      _estado(std::make_shared<CanalesBusInterno::EstadoComandos>())
{
    _estado->canal = this;
}

CanalComandos::~CanalComandos()
{
    cerrar();
}

void CanalComandos::cerrar()
{
    const std::lock_guard bloqueo(_estado->cerrojo);
    _estado->cerrado = true;
    _estado->canal = nullptr;
}

void CanalComandos::atender(const QVariant& orden)
{
    {
        // Released before the handlers run, so a handler can call cerrar without locking the same
        // mutex twice.
        const std::lock_guard bloqueo(_estado->cerrojo);
        if (_estado->cerrado)
            return;
    }
    // Text orders end here even when they are not "cancelar", so _alOrden never sees a QString.
    if (orden.metaType() == QMetaType::fromType<QString>()) {
        if (orden.toString() == u"cancelar"_s && _alCancelar)
            _alCancelar();
        return;
    }
    if (_alOrden)
        _alOrden(orden);
}
