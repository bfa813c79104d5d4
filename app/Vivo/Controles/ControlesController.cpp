/*
 * Loads the controls of an installation with their visible parameters, keeps them fresh by
 * polling, and sends setpoints and commands whose effect it then follows on the equipment. A load
 * reads what is visible, then definitions and states, and on success arms the retry of missing
 * values and the polling. A polling pass works in its own thread over a snapshot, and its result
 * is applied back in the controller's thread. Coroutines note the generation at the start and
 * compare it after waiting, so closing or reopening leaves older work without effect on the view.
 * While a setpoint is pending, the requested value covers the one read.
 */
#include "ControlesController.h"
#include "Plataforma/Registro.h"
#include "SondeoControles.h"

#include "Dravium/ControlesDravium.h"
#include "Dravium/HistoricoDravium.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Temporizador.h"
#include "Vivo/Actividad/ActividadRepositorio.h"
#include "Vivo/ControlesVisibles/ControlesVisiblesRepositorio.h"

#include <QThread>

#include <cmath>
#include <exception>
#include <utility>
#include <vector>

using namespace Qt::StringLiterals;

// The first category carries the messages of loading and polling, the second those of the
// follow-up of writes.
Q_LOGGING_CATEGORY(registroControlesController, "ControlesController")
Q_LOGGING_CATEGORY(registroControles, "Controles")

namespace ControlesControllerInterno {

// noquote keeps the quotation marks that a line already carries, such as those around a parameter
// name, from being escaped or wrapped in another pair.
void registrarControles(const QString& linea)
{
    qCDebug(registroControles).noquote() << linea;
}

// Rethrows the stored exception so that the catch clauses can recover its type. The pointer must
// not be null, since rethrowing a null one is undefined; the callers pass current_exception() from
// inside a catch, where it always holds something.
QString textoExcepcion(const std::exception_ptr& excepcion)
{
    try {
        std::rethrow_exception(excepcion);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return u"excepción desconocida"_s;
    }
}

// Returns a pointer into the caller's list, or null if the id is not there. It is valid only while
// that list lives and is not modified, so it must not be kept across a wait on a member list.
const ParametroControl* conId(const QList<ParametroControl>& lista, qint64 id)
{
    for (const ParametroControl& p : lista)
        if (p.id == id)
            return &p;
    return nullptr;
}

// Suelta un cliente aparte: lo cierra y lo borra en la siguiente vuelta del bucle.
void soltarCliente(DraviumCliente* cliente)
{
    // Null is let through, so the caller need not check before releasing.
    if (cliente) {
        cliente->cerrar();
        cliente->deleteLater();
    }
}

} // namespace ControlesControllerInterno

// Gives only the function invoker; the other constructor falls back to the shared backend and to a
// repository of its own.
ControlesController::ControlesController(InvocadorFunciones* funciones, QObject* padre)
    : ControlesController(Dependencias{.funciones = funciones}, padre)
{}

ControlesController::ControlesController(Dependencias dependencias, QObject* padre)
    : ControladorCloud(padre),
      _backend(dependencias.backend ? dependencias.backend : ClienteBackend::instancia()),
      _funciones(dependencias.funciones), _repositorio(dependencias.repositorio),
      _historicoLocal(dependencias.almacen)
{
    // Without an invoker, the backend itself runs the functions. This needs _backend to be already
    // set, which the initialiser list has done.
    if (!_funciones)
        _funciones = _backend.data();
    // A repository passed in is used but not owned, so it must outlive the controller. Otherwise
    // one is created and held by _repositorioPropio, and _repositorio only points to it.
    if (!_repositorio) {
        _repositorioPropio = std::make_unique<ControlesVisiblesRepositorio>(_backend.data());
        _repositorio = _repositorioPropio.get();
    }
    _actividad = new ActividadRepositorio(_backend.data(), this);
}

// Cierra el cliente mientras los miembros viven: lo que reanude al cerrarse ve la generación pasada.
ControlesController::~ControlesController()
{
    dispose();
}

// Borra el sondeo en su hilo (lo que esté en vuelo acaba sin entregar) y espera a que el hilo acabe.
void ControlesController::_pararSondeo()
{
    if (!_hiloSondeo)
        return;
    // The deletion is queued because a QObject must be destroyed in the thread it lives in.
    // Calling quit after the delete, in the same step, ends the event loop only once the poller is
    // gone.
    QMetaObject::invokeMethod(
        _sondeo,
        [sondeo = _sondeo] {
            delete sondeo;
            QThread::currentThread()->quit();
        },
        Qt::QueuedConnection);
    // Blocks until the thread ends. From here on no poller callback can run, which is what lets
    // the callback built in _sondear hold a plain pointer to the controller.
    _hiloSondeo->wait();
    delete _hiloSondeo;
    // With both pointers null, a later pass would build a new thread and poller instead of using
    // the deleted ones.
    _hiloSondeo = nullptr;
    _sondeo = nullptr;
}

// Compares within the tolerance, and the difference must be strictly below it. A missing value
// matches nothing, not even another missing value, so two empty arguments give false.
bool ControlesController::_mismoValor(std::optional<double> a, std::optional<double> b)
{
    return a && b && std::abs(*a - *b) < tolerancia;
}

// Takes the pointer by reference to leave it null, because a non-null timer member is read
// elsewhere as "armed". It uses deleteLater because the release can happen inside the timer's own
// signal, as when _sondear drops the timer that has just called it.
void ControlesController::_soltarTemporizador(Temporizador*& temporizador)
{
    if (temporizador) {
        temporizador->detener();
        temporizador->deleteLater();
        temporizador = nullptr;
    }
}

// Returns the controller to its empty state. The generation is invalidated first so that tasks
// still waiting are already stale when the data goes. It emits nothing: abrir and cerrar do so
// once the state is complete.
void ControlesController::_reiniciar()
{
    invalidar();
    ++_version;
    _soltarTemporizador(_temporizadorReintento);
    _soltarTemporizador(_temporizadorSondeo);
    // A pass in flight will leave at its generation check without clearing this flag. If it stayed
    // true, the passes of the new generation would be postponed again and again.
    _sondeando = false;
    for (Temporizador* t : std::as_const(_temporizadoresConfirmacion))
        _soltarTemporizador(t);
    // The loop above nulls only its own copy of each pointer, so the table has to be emptied as
    // well or it would keep timers that are about to be deleted.
    _temporizadoresConfirmacion.clear();
    _confirmaciones.clear();
    _cloudDraviumUuid.reset();
    _instalacionId.reset();
    _controles.clear();
    _parametros.clear();
    _graficados = {};
    // An older load that resumes will no longer clear this. Left true, it would make the refrescar
    // called by abrir return at once.
    _cargando = false;
    _cargado = false;
    _error.reset();
    _enVuelo.clear();
}

// Common exit of a load. _cargado means that a load has finished, not that it went well: it is
// true after an error too, so _error has to be looked at with it. Passing nullopt clears the error
// of an earlier load. A stale generation changes nothing.
void ControlesController::_terminar(int g, std::optional<ErrorDravium> error)
{
    if (!esVigente(g))
        return;
    _cargando = false;
    _cargado = true;
    _error = std::move(error);
    emit cambiado();
}

// Emits once with the new identifiers and empty lists, so the view drops the previous installation
// before the network answers; refrescar emits again when it starts and when it ends.
QCoro::Task<> ControlesController::abrir(std::optional<QString> cloudDraviumUuid,
                                         std::optional<qint64> instalacionId)
{
    _reiniciar();
    _cloudDraviumUuid = std::move(cloudDraviumUuid);
    _instalacionId = instalacionId;
    emit cambiado();
    co_await refrescar();
}

void ControlesController::cerrar()
{
    _reiniciar();
    emit cambiado();
}

// Switching on starts a pass at once instead of waiting a period, but only over a finished load
// without error and with controls. If a load is still running nothing starts here, because
// refrescar arms the polling at its end. Switching off drops the waiting timer; a pass already
// running is still applied, but does not arm another.
void ControlesController::setSondeoActivo(bool activo)
{
    if (activo == _sondeoActivo)
        return;
    _sondeoActivo = activo;
    _soltarTemporizador(_temporizadorSondeo);
    if (activo && _cargado && !_error && !_controles.isEmpty())
        _sondear(generacion());
}

// Cloud identifier to use for a control. One listed in controlesAjenos uses its own, even if that
// is empty; the rest use the one that was opened.
std::optional<QString> ControlesController::_nubeDe(const QString& controlUuid) const
{
    const auto ajeno = controlesAjenos.constFind(controlUuid);
    if (ajeno != controlesAjenos.cend())
        return ajeno->cloud();
    return _cloudDraviumUuid;
}

// Same choice as _nubeDe, for the installation: the control's own entry wins and the open
// installation serves the others.
std::optional<qint64> ControlesController::instalacionDe(const QString& controlUuid) const
{
    const auto ajeno = controlesAjenos.constFind(controlUuid);
    if (ajeno != controlesAjenos.cend())
        return ajeno->instalacionId();
    return _instalacionId;
}

// Instalación bajo la que se guarda el histórico local de un equipo.
qint64 ControlesController::_instalacionGrafica(const QString& controlUuid, qint64 porDefecto) const
{
    return instalacionDe(controlUuid).value_or(porDefecto);
}

bool ControlesController::esGrafica(const QString& controlUuid, qint64 parametroId) const
{
    return _graficados.contains({controlUuid, parametroId});
}

// The pointer leads into _controles, so it stops being valid as soon as a load, a pass or a reset
// changes that list. Null if the control is not listed.
const ControlDravium* ControlesController::control(const QString& controlUuid) const
{
    for (const ControlDravium& c : _controles)
        if (c.uuid == controlUuid)
            return &c;
    return nullptr;
}

// Looks up with constFind rather than value(), so the pointer leads into the stored list and not
// into a temporary copy. It lasts until _parametros is next modified.
const ParametroControl* ControlesController::parametro(const QString& controlUuid, qint64 parametroId) const
{
    const auto lista = _parametros.constFind(controlUuid);
    return lista == _parametros.cend() ? nullptr : ControlesControllerInterno::conId(*lista, parametroId);
}

// Returns copies in list order, which the caller can keep through a reload. An unknown control
// gives an empty list.
QList<ParametroControl> ControlesController::deCategoria(const QString& controlUuid,
                                                         CategoriaParametro categoria) const
{
    QList<ParametroControl> r;
    for (const ParametroControl& p : _parametros.value(controlUuid))
        if (p.categoria == categoria)
            r.append(p);
    return r;
}

QList<ParametroControl> ControlesController::consignasDe(const QString& controlUuid) const
{
    return deCategoria(controlUuid, CategoriaParametro::consigna);
}

QList<ParametroControl> ControlesController::comandosDe(const QString& controlUuid) const
{
    return deCategoria(controlUuid, CategoriaParametro::comando);
}

// Goes through _controles and not directly through _parametros, so only parameters of listed
// controls count. It stops at the first match.
bool ControlesController::hayDeCategoria(CategoriaParametro categoria) const
{
    for (const ControlDravium& c : _controles)
        for (const ParametroControl& p : _parametros.value(c.uuid))
            if (p.categoria == categoria)
                return true;
    return false;
}

bool ControlesController::hayConsignas() const
{
    return hayDeCategoria(CategoriaParametro::consigna);
}

bool ControlesController::hayComandos() const
{
    return hayDeCategoria(CategoriaParametro::comando);
}

// A parameter shows for either of two reasons: it was marked visible one by one, or its control is
// in equiposDeAjustes with the parameter's whole category.
bool ControlesController::_visible(const QSet<ClaveParametro>& visibles, const QString& controlUuid,
                                   const ParametroControl& parametro) const
{
    if (visibles.contains({controlUuid, parametro.id}))
        return true;
    const auto ajustes = equiposDeAjustes.constFind(controlUuid);
    return ajustes != equiposDeAjustes.cend() && ajustes->contains(parametro.categoria);
}

// Commands do not count as lacking a value; otherwise a control with commands would keep asking
// for retries that could not fill anything in.
bool ControlesController::_sinValor(const ParametroControl& parametro) const
{
    return parametro.categoria != CategoriaParametro::comando && !parametro.valor;
}

// Builds a parameter in layers: what was already held, the state read for the same id, and the
// requested value if a setpoint is pending. With 20 read from the equipment and 22 pending, the
// result shows 22; once the phase is no longer pending, the next merge shows what is read. If the
// reading failed or lacks the id, the previous state stays.
ParametroControl ControlesController::_fusionar(const QString& controlUuid, const ParametroControl& parametro,
                                                const LecturaParametros* estado) const
{
    ParametroControl fusionado = parametro;
    if (estado && estado->ok())
        if (const ParametroControl* item = ControlesControllerInterno::conId(estado->valor(), parametro.id))
            fusionado = parametro.conEstado(*item);
    // Only the pending phase covers the reading. A command has no valorAplicado, so its record
    // never alters the value.
    const auto registro = _confirmaciones.constFind({controlUuid, parametro.id});
    if (registro != _confirmaciones.cend() && (*registro)->fase == FaseConfirmacion::pendiente &&
        (*registro)->valorAplicado)
        return fusionado.conValor((*registro)->valorAplicado);
    return fusionado;
}

// Carga. Tras cada espera: sigue solo si el controlador vive y `g` es la generación vigente.
QCoro::Task<> ControlesController::refrescar()
{
    // One load at a time: a call made during another returns at once, without waiting for that one
    // to finish.
    if (_cargando)
        co_return;
    QPointer<ControlesController> vivo(this);
    const int g = generacion();
    _cargando = true;
    emit cambiado();
    if (!_instalacionId) {
        _terminar(g, ErrorDravium(MotivoErrorDravium::sinIdInstalacion));
        co_return;
    }
    try {
        const qint64 instalacion = *_instalacionId;
        // Both requests are started before either is awaited, so they run at the same time.
        auto pedirVisibles = _repositorio->visiblesDe(instalacion);
        auto pedirGraficados = _repositorio->graficadosDe(instalacion);
        auto visibles = co_await std::move(pedirVisibles);
        auto graficados = co_await std::move(pedirGraficados);
        // vivo has to be tested first, because esVigente is a member and cannot be called on a
        // destroyed controller.
        if (!vivo || !esVigente(g))
            co_return;
        // If both requests failed, the error of the visible parameters is the one reported. The
        // lists of an earlier load are left as they were.
        if (!visibles || !graficados) {
            const ErrorBackend& e = visibles ? graficados.error() : visibles.error();
            Registro::depurar(registroControlesController, u"Error cargando: "_s + e.texto());
            _terminar(g, ErrorDravium(MotivoErrorDravium::errorServidor, e.texto()));
            co_return;
        }
        _graficados = graficados.valor();
        ++_version;
        // Nothing is visible and no control is included by category: the load ends well with empty
        // lists, and neither retry nor polling is armed.
        if (visibles->isEmpty() && equiposDeAjustes.isEmpty()) {
            _controles.clear();
            _parametros.clear();
            _terminar(g, std::nullopt);
            co_return;
        }

        // Joins the controls of both sources without repeating any. With visible keys (A,1), (A,2)
        // and (B,7), and B and C in equiposDeAjustes, deseados holds A, B and C once each, so each
        // is requested a single time.
        QList<QString> deseados;
        QSet<QString> vistos;
        for (const ClaveParametro& c : visibles.valor())
            if (!vistos.contains(c.controlUuid)) {
                vistos.insert(c.controlUuid);
                deseados.append(c.controlUuid);
            }
        for (auto it = equiposDeAjustes.cbegin(); it != equiposDeAjustes.cend(); ++it)
            if (!vistos.contains(it.key())) {
                vistos.insert(it.key());
                deseados.append(it.key());
            }
        auto equipos = co_await _equiposDe(deseados);
        if (!vivo || !esVigente(g))
            co_return;
        if (!equipos) {
            _terminar(g, equipos.error());
            co_return;
        }

        // The answer may bring controls that were not wanted; only those in vistos go on.
        QList<ControlDravium> guardados;
        for (const ControlDravium& c : equipos.valor())
            if (vistos.contains(c.uuid))
                guardados.append(c);
        // Definitions and states are requested for all controls before any is awaited. The vectors
        // follow the order of guardados, and index i must mean the same control in the three of
        // them, so no entry may be skipped while filling them.
        ControlesDravium dravium(cliente());
        std::vector<QCoro::Task<LecturaParametros>> pedirDefiniciones;
        std::vector<QCoro::Task<LecturaParametros>> pedirEstados;
        for (const ControlDravium& c : guardados) {
            pedirDefiniciones.push_back(dravium.parametrosDe(_nubeDe(c.uuid), c.uuid));
            pedirEstados.push_back(dravium.parametrosDe(_nubeDe(c.uuid), c.uuid, true));
        }
        std::vector<LecturaParametros> definiciones;
        for (auto& t : pedirDefiniciones)
            definiciones.push_back(co_await std::move(t));
        std::vector<LecturaParametros> estados;
        for (auto& t : pedirEstados)
            estados.push_back(co_await std::move(t));
        // One check is enough for both loops, since between waits they touch only local vectors.
        if (!vivo || !esVigente(g))
            co_return;

        // The old lists are dropped only now that everything has been read, so a load that fails
        // earlier keeps the previous data.
        _parametros.clear();
        ++_version;
        for (qsizetype i = 0; i < guardados.size(); ++i) {
            const QString& uuid = guardados[i].uuid;
            // A control whose definitions failed gets no list, and for that reason is left out of
            // _controles further down. A failed state does not remove it: _fusionar then keeps the
            // definition as it is.
            if (!definiciones[i]) {
                Registro::depurar(registroControlesController, u"sin parámetros de "_s + uuid + u": "_s +
                                                                   definiciones[i].error().motivo.nombre());
                continue;
            }
            QList<ParametroControl> lista;
            for (const ParametroControl& p : definiciones[i].valor())
                if (_visible(visibles.valor(), uuid, p))
                    lista.append(_fusionar(uuid, p, &estados[i]));
            _parametros.insert(uuid, std::move(lista));
        }
        // Must come after _parametros is filled, because the points are taken from there.
        co_await _registrarPuntosGrafica(g, instalacion);
        if (!vivo || !esVigente(g))
            co_return;
        // Only controls with at least one visible parameter are listed.
        _controles.clear();
        ++_version;
        for (const ControlDravium& c : guardados)
            if (!_parametros.value(c.uuid).isEmpty())
                _controles.append(c);
        _terminar(g, std::nullopt);
        // Placed after _terminar, which has already cleared _cargando. The retry is armed only if
        // some listed parameter still lacks a value, and while it is armed the polling passes are
        // postponed.
        _programarReintentoEstado(g);
        _programarSondeo(g);
    } catch (...) {
        Registro::depurar(registroControlesController,
                          u"Error cargando: "_s +
                              ControlesControllerInterno::textoExcepcion(std::current_exception()));
        // The exception may arrive when the controller no longer exists, hence the check;
        // _terminar discards a stale generation by itself.
        if (vivo)
            _terminar(g, ErrorDravium(MotivoErrorDravium::errorServidor));
    }
}

// Lee los equipos de cada dispositivo implicado (el de la instalación y los de equipos ajenos) a la
// vez. Tras la espera no toca el controlador: devuelve lo leído.
QCoro::Task<ResultadoDravium<QList<ControlDravium>>> ControlesController::_equiposDe(QList<QString> uuids)
{
    return SondeoControlesFusion::equiposDe(cliente(), std::move(uuids), controlesAjenos, _cloudDraviumUuid);
}

// Añade al histórico local, uno tras otro, los valores de los parámetros graficados. Tras cada espera
// comprueba que el controlador vive.
QCoro::Task<> ControlesController::_registrarPuntosGrafica(int g, qint64 instalacionId,
                                                           std::optional<QString> soloControl)
{
    if (_graficados.isEmpty())
        co_return;
    // The points are gathered before the first wait. Other tasks can change _parametros during a
    // wait, and an iterator over it would not survive that.
    QList<std::pair<ClaveHistorico, double>> puntos;
    for (auto it = _parametros.cbegin(); it != _parametros.cend(); ++it) {
        if (soloControl && it.key() != *soloControl)
            continue;
        for (const ParametroControl& p : it.value())
            if (p.valor && _graficados.contains({it.key(), p.id}))
                puntos.append(
                    {ClaveHistorico{_instalacionGrafica(it.key(), instalacionId), it.key(), p.id}, *p.valor});
    }
    QPointer<ControlesController> vivo(this);
    for (const auto& [clave, valor] : puntos) {
        // The result is discarded, so a point that reports a failed save does not hold back the
        // following ones.
        static_cast<void>(co_await _historicoLocal.registrar(clave, valor));
        if (!vivo || !esVigente(g))
            co_return;
    }
}

// Arms one delayed rereading of the controls that lack values. It starts by releasing the previous
// timer, so when attempts run out or nothing is missing the member stays null and polling is no
// longer held back.
void ControlesController::_programarReintentoEstado(int g, int intento)
{
    _soltarTemporizador(_temporizadorReintento);
    if (intento > maxReintentos)
        return;
    QList<QString> pendientes;
    for (const ControlDravium& c : _controles)
        for (const ParametroControl& p : _parametros.value(c.uuid))
            if (_sinValor(p)) {
                // One missing value is enough to reread the whole control; the break keeps its
                // uuid from being added once per parameter.
                pendientes.append(c.uuid);
                break;
            }
    if (pendientes.isEmpty())
        return;
    _temporizadorReintento = new Temporizador(this);
    _temporizadorReintento->setUnaVez(true);
    _temporizadorReintento->setIntervalo(periodoReintento);
    // The list is captured by copy: the retry reads the controls that lacked values when the timer
    // was armed.
    connect(_temporizadorReintento, &Temporizador::disparado, this, [this, g, intento, pendientes] {
        if (esVigente(g))
            _reintentarEstado(g, intento, pendientes);
    });
    _temporizadorReintento->iniciar();
}

// Relee, uno tras otro, los equipos sin valores; el temporizador sigue puesto mientras tanto, y el
// sondeo espera.
QCoro::Task<> ControlesController::_reintentarEstado(int g, int intento, QList<QString> uuids)
{
    QPointer<ControlesController> vivo(this);
    for (const QString& uuid : uuids) {
        co_await _recargarParametros(uuid, g);
        if (!vivo || !esVigente(g))
            co_return;
    }
    // The missing values are worked out again from the merged lists, so controls that have
    // received theirs drop out of the next attempt.
    _programarReintentoEstado(g, intento + 1);
}

// Rereads the state of one control and merges it into its current list. No parameters are added or
// removed, and a failed reading leaves the values as they were.
QCoro::Task<> ControlesController::_recargarParametros(QString controlUuid, int g)
{
    if (!_instalacionId)
        co_return;
    QPointer<ControlesController> vivo(this);
    ControlesDravium dravium(cliente());
    const auto estado = co_await dravium.parametrosDe(_nubeDe(controlUuid), controlUuid, true);
    if (!vivo || !esVigente(g))
        co_return;
    // Looked up after the wait, not before, because the lists may have been replaced in the
    // meantime. If the control no longer has one, there is nothing to merge.
    const auto lista = _parametros.find(controlUuid);
    if (lista == _parametros.end())
        co_return;
    for (ParametroControl& p : *lista)
        p = _fusionar(controlUuid, p, &estado);
    // Tells a pass in flight that its snapshot is out of date, so it will merge instead of
    // replacing this list.
    ++_version;
    if (_instalacionId)
        co_await _registrarPuntosGrafica(g, *_instalacionId, controlUuid);
    if (!vivo || !esVigente(g))
        co_return;
    emit cambiado();
}

// Arms a single shot and replaces any earlier one, so at most one is waiting. The next is armed
// when a pass has been applied, so the period runs from the end of one pass to the start of the
// next.
void ControlesController::_programarSondeo(int g)
{
    _soltarTemporizador(_temporizadorSondeo);
    if (!_sondeoActivo || !esVigente(g))
        return;
    _temporizadorSondeo = new Temporizador(this);
    _temporizadorSondeo->setUnaVez(true);
    _temporizadorSondeo->setIntervalo(periodoSondeo);
    connect(_temporizadorSondeo, &Temporizador::disparado, this, [this, g] { _sondear(g); });
    _temporizadorSondeo->iniciar();
}

// Values requested and still pending, by parameter. Besides feeding the pass, the result is
// compared when the pass is applied, because a confirmation can begin or end without _version
// changing. Commands have no value and are left out.
QHash<ClaveParametro, double> ControlesController::_fijados() const
{
    QHash<ClaveParametro, double> fijados;
    for (auto it = _confirmaciones.cbegin(); it != _confirmaciones.cend(); ++it)
        if ((*it)->fase == FaseConfirmacion::pendiente && (*it)->valorAplicado)
            fijados.insert(it.key(), *(*it)->valorAplicado);
    return fijados;
}

// Una pasada de sondeo: equipos y estado de todos a la vez, en el hilo del sondeo, sobre lo que hay al
// empezar; `_aplicarSondeo` recibe la pasada entera.
void ControlesController::_sondear(int g)
{
    _soltarTemporizador(_temporizadorSondeo);
    if (!esVigente(g) || !_sondeoActivo)
        return;
    // The pass is postponed by one period, not cancelled, while a load, another pass or a retry is
    // under way.
    if (_cargando || _sondeando || _temporizadorReintento) {
        _programarSondeo(g);
        return;
    }
    if (!_instalacionId)
        return;
    _sondeando = true;
    // The pass receives its own copy of the lists, and as a pointer to const, so the poller works
    // without touching members that this thread may be changing.
    auto entrada = std::make_shared<EntradaSondeo>();
    entrada->generacion = g;
    entrada->token = token();
    entrada->dispositivo = _cloudDraviumUuid;
    entrada->ajenos = controlesAjenos;
    entrada->controles = _controles;
    entrada->parametros = _parametros;
    entrada->fijados = _fijados();
    entrada->graficados = _graficados;
    entrada->relojDelegado = &Reloj::actual() != &Reloj::real();
    // Noted together with the snapshot; _aplicarSondeo compares it with _version to learn whether
    // the lists changed during the pass.
    _versionSondeo = _version;
    // The thread is created with the first pass and reused by the following ones until
    // _pararSondeo ends it.
    if (!_hiloSondeo) {
        _hiloSondeo = new QThread;
        _hiloSondeo->setObjectName(u"Sondeo de controles"_s);
        _sondeo = new SondeoControles(this, [yo = this](std::shared_ptr<SalidaSondeo> salida) {
            // El controlador para el hilo antes de irse: mientras este corre, vive.
            QMetaObject::invokeMethod(
                yo, [yo, salida = std::move(salida)]() mutable { yo->_aplicarSondeo(std::move(salida)); },
                Qt::QueuedConnection);
        });
        // The move must come before the first queued call, because that call runs in the thread
        // the poller belongs to when it is delivered.
        _sondeo->moveToThread(_hiloSondeo);
        _hiloSondeo->start();
    }
    QMetaObject::invokeMethod(
        _sondeo,
        [sondeo = _sondeo, entrada = std::shared_ptr<const EntradaSondeo>(std::move(entrada))] {
            sondeo->pasar(entrada);
        },
        Qt::QueuedConnection);
}

// Aplica una pasada. Si nada cambió desde que empezó, sus listas fundidas sustituyen a las que había;
// si no, se funde lo leído sobre lo que hay ahora. Tras cada espera comprueba que el controlador vive
// y que la generación sigue vigente; al final arma la siguiente pasada.
QCoro::Task<> ControlesController::_aplicarSondeo(std::shared_ptr<SalidaSondeo> salida)
{
    const int g = salida->entrada->generacion;
    // A result of an older generation is thrown away whole. It does not touch _sondeando, which by
    // now may belong to a newer pass.
    if (!esVigente(g))
        co_return;
    QPointer<ControlesController> vivo(this);
    // A failed pass is only logged: the data stays as it was and the next pass is armed below all
    // the same.
    if (salida->fallo) {
        Registro::depurar(registroControlesController, u"Error en el sondeo: "_s + *salida->fallo);
    } else {
        try {
            bool cambio = salida->cambioEquipos;
            const qint64 instalacion = _instalacionId.value_or(0);
            QList<std::pair<ClaveHistorico, double>> puntos;
            // Replacing the lists is valid only if neither they nor the pending values changed. If
            // a setpoint from 20 to 22 was accepted during the pass, _fijados goes from empty to
            // one entry, and swapping in the pass's lists would bring 20 back; the other branch
            // merges instead.
            if (_version == _versionSondeo && _fijados() == salida->entrada->fijados) {
                _controles = std::move(salida->controles);
                // Only the changed lists come here, so the controls missing from cambiadas keep
                // the one they had.
                for (auto it = salida->cambiadas.begin(); it != salida->cambiadas.end(); ++it)
                    _parametros.insert(it.key(), std::move(it.value()));
                cambio = cambio || salida->cambioParametros;
                for (const auto& [clave, valor] : std::as_const(salida->puntos))
                    puntos.append({ClaveHistorico{_instalacionGrafica(clave.controlUuid, instalacion),
                                                  clave.controlUuid, clave.parametroId},
                                   valor});
            } else {
                // Walks the current controls and not those of the pass, so one removed in the
                // meantime does not return and one the pass did not read stays.
                for (ControlDravium& c : _controles)
                    for (const ControlDravium& nuevo : std::as_const(salida->controles))
                        if (nuevo.uuid == c.uuid) {
                            // Only these two fields cause a signal; the other data of the control
                            // is updated without one.
                            if (nuevo.enLinea != c.enLinea || nuevo.alarmasActivas != c.alarmasActivas)
                                cambio = true;
                            c = nuevo;
                            break;
                        }
                const QList<QString>& uuids = salida->uuids;
                // uuids and estados are parallel: the state at i belongs to the control at i. A
                // control that no longer has a list is skipped.
                for (qsizetype i = 0; i < uuids.size(); ++i) {
                    const auto lista = _parametros.find(uuids[i]);
                    if (lista == _parametros.end())
                        continue;
                    for (ParametroControl& viejo : *lista) {
                        ParametroControl nuevo =
                            _fusionar(uuids[i], viejo, &salida->estados[static_cast<std::size_t>(i)]);
                        if (_mismoValor(nuevo.valor, viejo.valor) && nuevo.ultimoCambio == viejo.ultimoCambio)
                            continue;
                        cambio = true;
                        // A new point needs a different value. If only ultimoCambio moved, the
                        // parameter is updated but the history does not get the same value again.
                        if (nuevo.valor && !_mismoValor(nuevo.valor, viejo.valor) &&
                            _graficados.contains({uuids[i], nuevo.id}))
                            puntos.append({ClaveHistorico{_instalacionGrafica(uuids[i], instalacion),
                                                          uuids[i], nuevo.id},
                                           *nuevo.valor});
                        viejo = std::move(nuevo);
                    }
                }
            }
            // Saving waits until the loops over member lists are over, because other tasks may
            // change those lists at each wait.
            for (const auto& [clave, valor] : puntos) {
                static_cast<void>(co_await _historicoLocal.registrar(clave, valor));
                if (!vivo || !esVigente(g))
                    co_return;
            }
            if (cambio && esVigente(g))
                emit cambiado();
        } catch (...) {
            Registro::depurar(registroControlesController,
                              u"Error en el sondeo: "_s +
                                  ControlesControllerInterno::textoExcepcion(std::current_exception()));
        }
    }
    // Outside the try, so a failure while applying also ends here. If the flag stayed set,
    // _sondear would only go on postponing itself.
    if (vivo && esVigente(g)) {
        _sondeando = false;
        _programarSondeo(g);
    }
}

QCoro::Task<ResultadoDravium<QList<PuntoGrafica>>>
ControlesController::historico(QString controlUuid, QDateTime inicio, QDateTime fin, qint64 parametroId,
                               std::optional<qint64> intervaloSegundos)
{
    const std::optional<QString> nube = _nubeDe(controlUuid);
    // A missing cloud identifier and one made only of spaces end the same way, before anything is
    // requested.
    if (!nube || nube->trimmed().isEmpty())
        co_return MotivoErrorDravium::sinIdInstalacion;
    if (!_funciones)
        co_return ErrorDravium(MotivoErrorDravium::sinConexion, u"Sin invocador de funciones del backend"_s);
    co_return co_await HistoricoDravium(_funciones)
        .historicoDravium(controlUuid, inicio, nube->trimmed(), fin, intervaloSegundos, parametroId);
}

// --- Escrituras ---

bool ControlesController::PruebaConfirmacion::cumple(const ParametroControl& leido)
{
    // A setpoint is confirmed by its value, within the tolerance of _mismoValor.
    if (!porCambio)
        return _mismoValor(leido.valor, valor);
    if (!leido.ultimoCambio)
        return false;
    // A command is confirmed by its last change moving forward. Without a base, the first dated
    // reading becomes the base and confirms nothing, so a second one is needed. With base 10:00, a
    // reading of 10:00 does not confirm and one of 10:01 does.
    if (!base) {
        base = leido.ultimoCambio;
        return false;
    }
    return *leido.ultimoCambio > *base;
}

// True from just before the order is sent until its answer has been handled; the later follow-up
// is not included.
bool ControlesController::escribiendo(const QString& controlUuid, qint64 parametroId) const
{
    return _enVuelo.contains({controlUuid, parametroId});
}

// Gives a null pointer if the parameter has no confirmation.
std::shared_ptr<const ConfirmacionEscritura> ControlesController::confirmacionDe(const QString& controlUuid,
                                                                                 qint64 parametroId) const
{
    return _confirmaciones.value({controlUuid, parametroId});
}

// Removing the record also ends the follow-up: after its next wait, _confirmarYRegistrar sees that
// its record is no longer the stored one and stops without writing to Actividad. It emits only if
// there was something to remove.
void ControlesController::descartarConfirmacion(const QString& controlUuid, qint64 parametroId)
{
    const ClaveParametro clave{controlUuid, parametroId};
    if (Temporizador* t = _temporizadoresConfirmacion.take(clave))
        _soltarTemporizador(t);
    if (_confirmaciones.remove(clave) > 0)
        emit cambiado();
}

// Shows the accepted value without waiting for the equipment. Raising _version keeps a pass that
// began earlier from putting the old value back.
void ControlesController::_fijarValorLocal(const QString& controlUuid, qint64 parametroId, double valor)
{
    const auto lista = _parametros.find(controlUuid);
    if (lista == _parametros.end())
        return;
    for (ParametroControl& p : *lista)
        if (p.id == parametroId)
            p = p.conValor(valor);
    ++_version;
}

QCoro::Task<ResultadoDravium<bool>> ControlesController::aplicarConsigna(ParametroControl parametro,
                                                                         ControlDravium control, double valor)
{
    PruebaConfirmacion prueba;
    prueba.valor = valor;
    // The previous value has to be taken before parametro is moved; it decides later whether the
    // write is noted in Actividad.
    const std::optional<double> antes = parametro.valor;
    co_return co_await _escribir(std::move(parametro), std::move(control), valor, std::move(prueba), antes);
}

QCoro::Task<ResultadoDravium<bool>> ControlesController::ejecutarComando(ParametroControl parametro,
                                                                         ControlDravium control)
{
    PruebaConfirmacion prueba;
    prueba.porCambio = true;
    // The last change known before the order is the reference against which later readings are
    // compared.
    prueba.base = parametro.ultimoCambio;
    co_return co_await _escribir(std::move(parametro), std::move(control), std::nullopt, std::move(prueba),
                                 std::nullopt);
}

// Manda la orden y, si el cloud la acepta, arranca su seguimiento. Tras cada espera solo toca el
// controlador si vive y `g` sigue vigente; la respuesta se devuelve igual.
QCoro::Task<ResultadoDravium<bool>> ControlesController::_escribir(ParametroControl parametro,
                                                                   ControlDravium control,
                                                                   std::optional<double> valorAplicado,
                                                                   PruebaConfirmacion prueba,
                                                                   std::optional<double> valorAntes)
{
    const ClaveParametro clave{control.uuid, parametro.id};
    // Only one write per parameter can be in flight; a second one is refused here without reaching
    // the cloud.
    if (_enVuelo.contains(clave))
        co_return MotivoErrorDravium::noModificable;
    QPointer<ControlesController> vivo(this);
    const int g = generacion();
    // Installation and cloud are read before the first wait, because afterwards the controller may
    // no longer be there to ask.
    const std::optional<qint64> instalacion = instalacionDe(control.uuid);
    const std::optional<QString> nube = _nubeDe(control.uuid);
    // The lack of a value is what marks a command throughout this method.
    const bool esComando = !valorAplicado;
    _enVuelo.insert(clave);
    emit cambiado();

    // El cliente del seguimiento se crea ya: la confirmación no depende de que el controlador siga.
    DraviumCliente* clienteAparte = crearClienteAparte();
    QPointer<ClienteBackend> backend = _backend;
    ControlesDravium dravium(cliente());
    // Sin último cambio conocido, un comando toma la base de una lectura justo antes de mandarlo.
    if (esComando && !prueba.base && parametro.valorComando()) {
        // Without this reading, the first one of the follow-up would become the base, and a change
        // the command had already caused by then would go unnoticed. If it fails the order is
        // still sent, and cumple takes its base later.
        const auto previa = co_await dravium.parametrosDe(nube, control.uuid, true);
        if (previa)
            if (const ParametroControl* item =
                    ControlesControllerInterno::conId(previa.valor(), parametro.id))
                prueba.base = item->ultimoCambio;
    }
    ResultadoDravium<bool> respuesta;
    if (esComando)
        respuesta = co_await dravium.dispararComando(nube, parametro, control.uuid);
    else
        respuesta = co_await dravium.escribirParametro(nube, control.uuid, parametro, *valorAplicado);

    if (respuesta) {
        // The object's address identifies this write: two writes of the same value give different
        // records, so each follow-up can tell whether it is still the current one.
        auto registro = std::make_shared<const ConfirmacionEscritura>(
            ConfirmacionEscritura{FaseConfirmacion::pendiente, valorAplicado, std::nullopt});
        if (vivo && esVigente(g)) {
            // An earlier confirmation of the same parameter may have left its removal timer
            // waiting.
            if (Temporizador* t = _temporizadoresConfirmacion.take(clave))
                _soltarTemporizador(t);
            _confirmaciones.insert(clave, registro);
        }
        std::optional<AccionActividad> accion;
        // A setpoint equal to the previous value leaves no activity: 21 over 21 is not noted, 22
        // over 21 is, and so is any value if the previous one was unknown. Commands are always
        // noted.
        const bool hayActividad = esComando || !_mismoValor(valorAplicado, valorAntes);
        if (instalacion && hayActividad)
            accion = AccionActividad{esComando, valorAntes, valorAplicado.value_or(0),
                                     parametro, control,    *instalacion};
        // Not awaited: the follow-up goes on by itself while the answer is returned to the caller.
        // It also takes over clienteAparte and releases it at the end; if the order is rejected,
        // the other branch does so.
        _confirmarYRegistrar(vivo, clienteAparte, std::move(prueba), nube.value_or(QString()), control.uuid,
                             g, parametro, std::move(accion), backend, std::move(registro));
    } else {
        ControlesControllerInterno::soltarCliente(clienteAparte);
    }

    if (!vivo || !esVigente(g))
        co_return respuesta;
    _enVuelo.remove(clave);
    // An accepted setpoint ends here with its value shown, and the follow-up does the rereading.
    // Commands and rejected orders go on to reload the control's real state.
    if (respuesta && valorAplicado) {
        _fijarValorLocal(control.uuid, parametro.id, *valorAplicado);
        emit cambiado();
        co_return respuesta;
    }
    emit cambiado();
    co_await _recargarParametros(control.uuid, g);
    co_return respuesta;
}

// Lee el parámetro cada 10 s hasta confirmarlo o agotar los 180 s. Con el controlador vivo y vigente,
// para en cuanto su registro deja de ser el guardado; si no, sigue hasta el final y anota, sin tocar
// la vista. Cierra su cliente al acabar de cualquier modo.
QCoro::Task<> ControlesController::_confirmarYRegistrar(QPointer<ControlesController> controlador,
                                                        DraviumCliente* cliente, PruebaConfirmacion prueba,
                                                        QString nube, QString controlUuid, int g,
                                                        ParametroControl parametro,
                                                        std::optional<AccionActividad> accion,
                                                        QPointer<ClienteBackend> backend,
                                                        std::shared_ptr<const ConfirmacionEscritura> registro)
{
    using namespace std::chrono_literals;
    const ClaveParametro clave{controlUuid, parametro.id};
    ControlesDravium dravium(cliente);
    // Uses the monotonic clock, so changing the system time neither shortens nor extends the
    // limit.
    const auto limite = Reloj::actual().monotonoMs() + limiteConfirmacion;
    // Last reading that did not meet the proof. It stays empty if the parameter was never read,
    // and then the final record has no equipment value either.
    std::optional<ParametroControl> ultimo;
    try {
        while (true) {
            // The limit is checked before each wait. With immediate readings they fall at 10, 20
            // and so on up to 180 s, and the check after the one at 180 ends the loop; slower
            // readings mean fewer attempts.
            if (Reloj::actual().monotonoMs() >= limite) {
                ControlesControllerInterno::registrarControles(
                    u"\""_s + parametro.nombre + u"\" no se vio aplicado en "_s + QString::number(3) +
                    u" min: no se apunta en Actividad"_s);
                if (controlador)
                    controlador->_resolverConfirmacion(g, registro, clave,
                                                       parametro.categoria == CategoriaParametro::comando
                                                           ? FaseConfirmacion::sinConfirmar
                                                           : FaseConfirmacion::noAplicada,
                                                       ultimo);
                break;
            }
            co_await Reloj::actual().esperar(periodoConfirmacion);
            // Checked right after the wait, so a discarded confirmation or a newer write of the
            // same parameter ends this follow-up without another reading.
            if (controlador && controlador->esVigente(g) &&
                controlador->_confirmaciones.value(clave) != registro)
                break;
            const auto lectura = co_await dravium.parametrosDe(nube, controlUuid, true);
            // A failed reading, or one without the parameter, does not end the follow-up: it tries
            // again until the limit and leaves ultimo as it was.
            if (!lectura)
                continue;
            const ParametroControl* item = ControlesControllerInterno::conId(lectura.valor(), parametro.id);
            if (!item)
                continue;
            const ParametroControl leido = *item;
            if (!prueba.cumple(leido)) {
                ultimo = leido;
                continue;
            }
            // Noted only once the equipment shows the change, and before the view is told. The
            // repository is built here over the backend, so it does not depend on the controller.
            if (accion) {
                ActividadRepositorio actividad(backend.data());
                if (accion->comando)
                    co_await actividad.registrarComando(accion->parametro, accion->control,
                                                        accion->instalacionId);
                else
                    co_await actividad.registrarConsigna(accion->valorAnterior, accion->parametro,
                                                         accion->control, accion->instalacionId,
                                                         accion->valorNuevo);
            }
            // Checked again because the controller may have gone while the activity was being
            // saved.
            if (controlador)
                controlador->_resolverConfirmacion(g, registro, clave, FaseConfirmacion::confirmada, leido);
            break;
        }
    } catch (...) {
        ControlesControllerInterno::registrarControles(
            u"Error confirmando escritura: "_s +
            ControlesControllerInterno::textoExcepcion(std::current_exception()));
        if (controlador)
            controlador->_resolverConfirmacion(g, registro, clave, FaseConfirmacion::sinConfirmar, ultimo);
    }
    // Outside the try, so the breaks and the exceptions all pass through here.
    ControlesControllerInterno::soltarCliente(cliente);
}

// Closes a confirmation, but only if its record is still the stored one and the generation is
// current; otherwise a late result would overwrite that of a newer write.
void ControlesController::_resolverConfirmacion(int g,
                                                const std::shared_ptr<const ConfirmacionEscritura>& registro,
                                                const ClaveParametro& clave, FaseConfirmacion fase,
                                                const std::optional<ParametroControl>& leido)
{
    if (!esVigente(g) || _confirmaciones.value(clave) != registro)
        return;
    // Puts the real reading in place of the value shown in advance. If 22 was requested and the
    // equipment still shows 20 at the limit, the list goes back to 20 and the record keeps 22 as
    // requested and 20 as read.
    if (leido) {
        const auto lista = _parametros.find(clave.controlUuid);
        if (lista != _parametros.end())
            for (ParametroControl& p : *lista)
                if (p.id == leido->id)
                    p = p.conEstado(*leido);
    }
    auto nuevo = std::make_shared<const ConfirmacionEscritura>(
        ConfirmacionEscritura{fase, registro->valorAplicado, leido ? leido->valor : std::nullopt});
    _confirmaciones.insert(clave, nuevo);
    // Only a confirmed one removes itself after a while. The other outcomes stay until they are
    // discarded, a new write is accepted or the controller is reset.
    if (fase == FaseConfirmacion::confirmada) {
        if (Temporizador* t = _temporizadoresConfirmacion.take(clave))
            _soltarTemporizador(t);
        auto* borrado = new Temporizador(this);
        borrado->setUnaVez(true);
        borrado->setIntervalo(borradoConfirmada);
        // The timer removes only what is its own: it compares the stored timer and record with
        // those it captured, so a write begun in the meantime keeps both.
        connect(borrado, &Temporizador::disparado, this, [this, clave, borrado, nuevo] {
            if (_temporizadoresConfirmacion.value(clave) == borrado)
                _temporizadoresConfirmacion.remove(clave);
            borrado->deleteLater();
            if (_confirmaciones.value(clave) == nuevo) {
                _confirmaciones.remove(clave);
                emit cambiado();
            }
        });
        _temporizadoresConfirmacion.insert(clave, borrado);
        borrado->iniciar();
    }
    emit cambiado();
}

// The generation is invalidated first, so whatever resumes during the shutdown finds itself stale.
// The thread is stopped next, while the members its callback uses still exist, and the base class
// goes last. Unlike _reiniciar, it keeps the lists and emits nothing.
void ControlesController::dispose()
{
    invalidar();
    _pararSondeo();
    _soltarTemporizador(_temporizadorReintento);
    _soltarTemporizador(_temporizadorSondeo);
    for (Temporizador* t : std::as_const(_temporizadoresConfirmacion))
        _soltarTemporizador(t);
    _temporizadoresConfirmacion.clear();
    ControladorCloud::dispose();
}
