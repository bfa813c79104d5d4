/*
 * Runs delayed actions for one thread, either with QTimers or, when delegating, by posting the
 * request to the main object's thread and posting the expiry back. Both paths end in `_disparar`,
 * which looks the id up in `_pendientes`; an entry removed from there no longer runs, even if its
 * expiry is already queued.
 */
#include "RelojHilo.h"

#include <QTimer>

RelojHilo::RelojHilo(QObject* principal, QObject* receptor)
    : _principal(principal), _receptor(receptor), _enPrincipal(std::make_shared<EnPrincipal>())
{
    _inicio.start();
}

RelojHilo::~RelojHilo()
{
    const QList<quint64> ids = _pendientes.keys();
    for (const quint64 id : ids)
        cancelar(id);
}

quint64 RelojHilo::programar(std::chrono::milliseconds espera, QObject* contexto, Accion accion)
{
    const quint64 id = ++_siguiente;
    Pendiente pendiente{contexto, contexto != nullptr, std::move(accion), nullptr};
    if (!_delegar) {
        auto* temporizador = new QTimer(contexto ? contexto : _receptor);
        temporizador->setSingleShot(true);
        temporizador->setTimerType(Qt::PreciseTimer);
        QObject::connect(temporizador, &QTimer::timeout, _receptor, [this, id] { _disparar(id); });
        pendiente.temporizador = temporizador;
        _pendientes.insert(id, std::move(pendiente));
        temporizador->start(espera);
        return id;
    }
    _pendientes.insert(id, std::move(pendiente));
    if (contexto)
        QObject::connect(contexto, &QObject::destroyed, _receptor, [this, id] { cancelar(id); });
    // El aviso vuelve a `receptor`, que vive mientras `principal` (dueño de lo programado) viva.
    QMetaObject::invokeMethod(
        _principal,
        [enPrincipal = _enPrincipal, principal = _principal, receptor = _receptor, yo = this, id, espera] {
            enPrincipal->ids.insert(
                id, Reloj::actual().programar(espera, principal, [enPrincipal, receptor, yo, id] {
                    enPrincipal->ids.remove(id);
                    QMetaObject::invokeMethod(
                        receptor, [yo, id] { yo->_disparar(id); }, Qt::QueuedConnection);
                }));
        },
        Qt::QueuedConnection);
    return id;
}

void RelojHilo::cancelar(quint64 id)
{
    const auto it = _pendientes.find(id);
    if (it == _pendientes.end())
        return;
    // Null means a delegated request or a timer already deleted with its context; in the second
    // case the posted lambda finds no id and does nothing.
    const bool delegado = !it->temporizador;
    delete it->temporizador.data();
    _pendientes.erase(it);
    if (delegado)
        QMetaObject::invokeMethod(
            _principal,
            [enPrincipal = _enPrincipal, id] {
                // Posted calls run in order, so a cancel posted after its request finds the id
                // unless the deadline has already expired.
                const auto otro = enPrincipal->ids.constFind(id);
                if (otro != enPrincipal->ids.cend()) {
                    Reloj::actual().cancelar(*otro);
                    enPrincipal->ids.erase(otro);
                }
            },
            Qt::QueuedConnection);
}

void RelojHilo::_disparar(quint64 id)
{
    const auto it = _pendientes.find(id);
    if (it == _pendientes.end())
        return;
    // Taken out of the table before running, because the action may itself schedule or cancel and
    // so change the hash.
    Pendiente pendiente = std::move(*it);
    _pendientes.erase(it);
    if (pendiente.temporizador)
        pendiente.temporizador->deleteLater();
    // `conContexto` tells a context that has died, which drops the action, from one never given;
    // both read as null.
    if (!pendiente.conContexto || pendiente.contexto)
        pendiente.accion();
}
