/*
 * Keeps the QR tab's state in memory and in step with the repository, announcing changes through
 * cambiado. Loading replaces the data as a whole, whereas order changes are applied in memory
 * first and then saved through _guardarEnTurno, which queues them by context. The coroutines can
 * outlast the controller, so they check a QPointer to it after a wait before touching its members.
 */
#include "CodigosQrController.h"

#include "Plataforma/Toolkit/EsperaSenal.h"

#include <QCoroTask>

using namespace Qt::StringLiterals;

CodigosQrController::CodigosQrController(CodigosQrRepositorio* repositorio, QObject* padre)
    : QObject(padre), _repositorio(repositorio)
{}

bool CodigosQrController::abrir(std::optional<qint64> grupoId)
{
    if (grupoId == _actual)
        return false;
    _actual = grupoId;
    emit cambiado();
    return true;
}

QCoro::Task<> CodigosQrController::cargar()
{
    QPointer<CodigosQrController> yo(this);
    if (!_repositorio)
        co_return;
    // Numbers the load so that a late one can be recognised: if load 2 starts before load 1 ends,
    // load 1 finds _peticion at 2 and drops its results.
    const int peticion = ++_peticion;
    ++_cargasEnCurso;
    QPointer<CodigosQrRepositorio> repo = _repositorio;
    // Las tres a la vez: se empiezan antes de esperar ninguna.
    auto tareaCodigos = repo->listar();
    auto tareaGrupos = repo->grupos();
    auto tareaOrden = repo->orden();
    auto codigos = co_await std::move(tareaCodigos);
    auto grupos = co_await std::move(tareaGrupos);
    auto orden = co_await std::move(tareaOrden);
    if (!yo)
        co_return;
    // Lowered before the staleness check, so that an overtaken load also stops counting as in
    // progress.
    --_cargasEnCurso;
    // Una carga empezada después manda.
    if (peticion != _peticion)
        co_return;
    _cargado = true;
    // One failure rejects the three results: _datos keeps its earlier contents and the messages
    // are joined into a single error.
    if (!codigos.ok() || !grupos.ok() || !orden.ok()) {
        QStringList errores;
        if (!codigos.ok())
            errores << codigos.error().texto();
        if (!grupos.ok())
            errores << grupos.error().texto();
        if (!orden.ok())
            errores << orden.error().texto();
        _error = u"No se pudieron cargar: "_s + errores.join(u"; "_s);
        emit cambiado();
        co_return;
    }
    _datos.codigos = std::move(codigos).valor();
    _datos.arbol = ArbolGruposQr(std::move(grupos).valor());
    _datos.ordenes = std::move(orden).valor();
    _error.reset();
    if (_actual && !_datos.arbol.contiene(*_actual))
        _actual.reset();
    emit cambiado();
}

QCoro::Task<ResultadoBackend<Nada>> CodigosQrController::_guardarEnTurno(QString contexto, QStringList claves)
{
    QPointer<CodigosQrController> yo(this);
    // ordenGuardado fires for other contexts too, so the counter of this one is checked again
    // after waking.
    while (yo && _guardandoOrden.value(contexto) > 0)
        if (!co_await esperarSenal(this, &CodigosQrController::ordenGuardado))
            break;
    if (!yo || !_repositorio)
        co_return ErrorBackend::deRed(u"La pestaña se cerró"_s);
    // Nothing suspends between the check above and this increment, so two woken waiters cannot
    // both take the turn.
    ++_guardandoOrden[contexto];
    QPointer<CodigosQrRepositorio> repo = _repositorio;
    auto tarea = repo->guardarOrden(contexto, claves);
    auto r = co_await std::move(tarea);
    if (yo) {
        // The counter must drop before the signal goes out, because waiters read it on waking.
        if (--_guardandoOrden[contexto] <= 0)
            _guardandoOrden.remove(contexto);
        emit ordenGuardado(contexto);
    }
    co_return r;
}

QCoro::Task<bool> CodigosQrController::reordenar(QString contexto, QStringList claves)
{
    QPointer<CodigosQrController> yo(this);
    // Tells "had no order" apart from "had an empty order", so that undoing restores the exact
    // earlier state.
    const std::optional<QStringList> anterior =
        _datos.ordenes.contains(contexto) ? std::optional<QStringList>(_datos.ordenes.value(contexto))
                                          : std::nullopt;
    _datos.ordenes.insert(contexto, claves);
    emit cambiado();
    auto tarea = _guardarEnTurno(contexto, claves);
    const auto r = co_await std::move(tarea);
    if (!yo)
        co_return r.ok();
    if (r.ok())
        co_return true;
    // Solo si nadie lo cambió entretanto: si no, el orden más nuevo se queda.
    if (_datos.ordenes.value(contexto) == claves) {
        if (anterior)
            _datos.ordenes.insert(contexto, *anterior);
        else
            _datos.ordenes.remove(contexto);
        emit cambiado();
    }
    co_return false;
}

void CodigosQrController::subirEnOrden(const QString& contexto, const QString& clave)
{
    QStringList copia = _datos.ordenes.value(contexto);
    if (!copia.contains(clave))
        return;
    // Moving "c" up in a, b, c gives c, a, b.
    copia.removeAll(clave);
    copia.prepend(clave);
    _datos.ordenes.insert(contexto, copia);
    emit cambiado();
    // The lambda takes parameters and captures nothing: parameters are copied into the coroutine's
    // frame, while captures would die with the temporary lambda at the first suspension.
    [](QPointer<CodigosQrController> yo, QString ctx, QStringList claves) -> QCoro::Task<> {
        if (!yo)
            co_return;
        auto tarea = yo->_guardarEnTurno(ctx, claves);
        // Sin esperar respuesta: un fallo aquí no se enseña.
        const auto ignorado = co_await std::move(tarea);
        (void)ignorado;
    }(this, contexto, copia);
}
