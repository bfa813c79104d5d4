/*
 * Keeps the state behind the equipment selector: which parameters of each piece of equipment are
 * visible or graphed, and which template each one follows. Setting the inputs starts a load that
 * reads the user's token, the equipment, the marks and the templates, while each equipment's
 * parameters are read later, on demand. Toggles change the sets in memory, announce it with
 * cambiado, and leave the write to a delayed save per equipment. Template operations run one at a
 * time through _operar, which flushes pending saves, acts, and rereads the marks. Since almost
 * everything is a coroutine, code after a wait checks that the object still lives, and often a
 * generation number or the closed flag. Closing is asynchronous: cerrar flushes what is pending
 * and the object then deletes itself.
 */
#include "ControlesVisiblesSelectorController.h"

#include "PlantillasControlesRepositorio.h"

#include "Dravium/ControlesDravium.h"
#include "Dravium/DraviumCliente.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Backend/SesionBackend.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Vivo/Actividad/ActividadRepositorio.h"
#include "Vivo/ControlesVisibles/ControlesVisiblesRepositorio.h"

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(registroControlesVisibles, "ControlesVisibles")

namespace ControlesVisiblesSelectorControllerInterno {

// Gives no value in three cases: no backend, no session, or a session whose user id is empty.
// Callers therefore need a single check before filtering a query by the id.
std::optional<QString> usuarioActual(const ClienteBackend* backend)
{
    if (!backend || !backend->auth()->sesionActual())
        return std::nullopt;
    const QString id = backend->auth()->sesionActual()->usuarioId();
    if (id.isEmpty())
        return std::nullopt;
    return id;
}

void registrar(const QString& linea)
{
    Registro::depurar(registroControlesVisibles, linea);
}

} // namespace ControlesVisiblesSelectorControllerInterno

// A null backend falls back to the shared instance. The three repositories are children of this
// object, so they live exactly as long as it does and can serve as context for calls that outlast
// a single method.
ControlesVisiblesSelectorController::ControlesVisiblesSelectorController(ClienteBackend* backend,
                                                                         QObject* padre)
    : QObject(padre), _backend(backend ? backend : ClienteBackend::instancia()),
      _visiblesRepo(new ControlesVisiblesRepositorio(_backend, this)),
      _plantillasRepo(new PlantillasControlesRepositorio(_backend, this)),
      _actividad(new ActividadRepositorio(_backend, this))
{}

// Pending timers are cancelled here, not written. Saving what is left is the job of cerrar, which
// empties the queue before the object gets this far.
ControlesVisiblesSelectorController::~ControlesVisiblesSelectorController()
{
    for (quint64 id : std::as_const(_pendientes))
        Reloj::actual().cancelar(id);
    _cerrarCliente();
}

void ControlesVisiblesSelectorController::setEntradas(std::optional<qint64> instalacionId, QString idCloud)
{
    // _conEntradas lets the very first call through even when it brings no installation and an
    // empty id, which could equal the initial values. After that, repeating the same inputs does
    // not trigger another load.
    if (_conEntradas && instalacionId == _instalacionId && idCloud == _idCloud)
        return;
    _conEntradas = true;
    _instalacionId = instalacionId;
    _idCloud = std::move(idCloud);
    QCoro::connect(cargar(), this, [] {});
}

// An id made up of spaces counts as missing, so an installation with "  " as its cloud id takes
// the empty path in cargar.
bool ControlesVisiblesSelectorController::configurable() const
{
    return _instalacionId.has_value() && !_idCloud.trimmed().isEmpty();
}

std::optional<ControlDravium> ControlesVisiblesSelectorController::controlDe(const QString& uuid) const
{
    for (const ControlDravium& c : _equipos)
        if (c.uuid == uuid)
            return c;
    return std::nullopt;
}

// Null means the parameters are not in memory, which differs from a list that was read and came
// back empty. The pointer leads into _parametros, which a new load clears, so copy the list before
// any co_await.
const QList<ParametroControl>* ControlesVisiblesSelectorController::parametrosDe(const QString& uuid) const
{
    const auto it = _parametros.constFind(uuid);
    return it == _parametros.cend() ? nullptr : &*it;
}

std::optional<ErrorDravium> ControlesVisiblesSelectorController::errorParametros(const QString& uuid) const
{
    const auto it = _erroresParametros.constFind(uuid);
    if (it == _erroresParametros.cend())
        return std::nullopt;
    return *it;
}

int ControlesVisiblesSelectorController::marcadosDe(const QString& uuid) const
{
    int n = 0;
    for (const ClaveParametro& c : _visibles)
        if (c.controlUuid == uuid)
            ++n;
    return n;
}

// Needs the parameter list to say todas: with 4 marks and a list of 10 it is algunas, with 10 of
// 10 it is todas. While the list is unread, 10 marks still give algunas, because the total is
// unknown. An empty list without marks gives ninguna.
ControlesVisiblesSelectorController::Casilla
ControlesVisiblesSelectorController::casillaDe(const QString& uuid) const
{
    const int marcados = marcadosDe(uuid);
    const QList<ParametroControl>* lista = parametrosDe(uuid);
    if (lista && !lista->isEmpty() && marcados == lista->size())
        return Casilla::todas;
    return marcados > 0 ? Casilla::algunas : Casilla::ninguna;
}

// Goes from equipment to template id and from there to the template. An equipment can be bound to
// an id that is not in _plantillas, and then this returns nothing although _plantillaPorControl
// contains it; code that only asks whether it is bound looks at the map directly.
std::optional<PlantillaControles> ControlesVisiblesSelectorController::plantillaDe(const QString& uuid) const
{
    const auto id = _plantillaPorControl.constFind(uuid);
    if (id == _plantillaPorControl.cend())
        return std::nullopt;
    for (const PlantillaControles& p : _plantillas)
        if (p.id == *id)
            return p;
    return std::nullopt;
}

void ControlesVisiblesSelectorController::setBusqueda(const QString& texto)
{
    // The text is stored trimmed and in lower case, the form coincide compares against. "  Sonda "
    // and "sonda" are thus the same search, and the second one does not notify again.
    const QString nueva = texto.trimmed().toLower();
    if (nueva == _busqueda)
        return;
    _busqueda = nueva;
    _avisar();
}

// An empty search matches everything. Parameters take part only once they are in memory, so an
// equipment whose name does not match can start to match after its parameters are read.
bool ControlesVisiblesSelectorController::coincide(const ControlDravium& equipo) const
{
    if (_busqueda.isEmpty() || equipo.nombre.toLower().contains(_busqueda))
        return true;
    if (const QList<ParametroControl>* lista = parametrosDe(equipo.uuid))
        for (const ParametroControl& p : *lista)
            if (p.nombre.toLower().contains(_busqueda) || p.descripcion.toLower().contains(_busqueda))
                return true;
    return false;
}

// Once closed, the object keeps working to finish its saves but no longer asks the view to
// refresh.
void ControlesVisiblesSelectorController::_avisar()
{
    if (!_cerrado)
        emit cambiado();
}

void ControlesVisiblesSelectorController::_cerrarCliente()
{
    if (_cliente) {
        _cliente->cerrar();
        // Deferred deletion leaves the client object in place until control returns to the event
        // loop, and clearing the pointer makes cargarParametros refuse new reads in the meantime.
        _cliente->deleteLater();
    }
    _cliente.clear();
}

// Fixes the marks against which _registrarActividad measures changes, together with a stamp that
// identifies this base. The stamp is the time in milliseconds times 1000, as text: 1700000000000
// becomes "1700000000000000". It has to be renewed along with the sets, since it forms part of the
// activity key.
void ControlesVisiblesSelectorController::_tomarBase()
{
    _visiblesBase = _visibles;
    _graficadosBase = _graficados;
    _selloBase = QString::number(Reloj::actual().ahora().toMSecsSinceEpoch() * 1000);
}

// Reanuda tras cada lectura; sigue solo si vive, no se ha cerrado y ninguna carga nueva la adelantó.
QCoro::Task<> ControlesVisiblesSelectorController::cargar()
{
    using namespace ControlesVisiblesSelectorControllerInterno;
    // Without a full pair of inputs there is nothing to read. Raising the generation even so makes
    // a load still waiting on the previous inputs drop its result instead of filling the lists
    // again.
    if (!configurable()) {
        ++_generacion;
        _cargando = false;
        _equipos.clear();
        _parametros.clear();
        _erroresParametros.clear();
        _cargandoParametros.clear();
        _errorCarga.reset();
        _avisar();
        co_return;
    }
    // Each load takes its own number. If load 4 is waiting and load 5 starts, load 4 sees a
    // different _generacion when it resumes and leaves without touching anything, not even
    // _cargando, which by then belongs to load 5.
    const quint64 generacion = ++_generacion;
    _cargando = true;
    _errorCarga.reset();
    _parametros.clear();
    _erroresParametros.clear();
    _cargandoParametros.clear();
    _avisar();
    QPointer<ControlesVisiblesSelectorController> yo(this);
    const auto vigente = [&yo, generacion] { return yo && !yo->_cerrado && yo->_generacion == generacion; };
    // Turns a backend error into the Dravium error type that the view shows. It uses this
    // directly, so call it only after vigente has confirmed the object is alive.
    const auto fallar = [this](const QString& que) {
        registrar(u"Error cargando: "_s + que);
        _cargando = false;
        _errorCarga = ErrorDravium(MotivoErrorDravium::errorServidor, que);
        _avisar();
    };
    QPointer<ClienteBackend> backend = _backend;
    const auto usuario = usuarioActual(backend);
    if (!usuario) {
        _cargando = false;
        _errorCarga = ErrorDravium(MotivoErrorDravium::sinTokenUsuario);
        _avisar();
        co_return;
    }
    // Local copies keep the queries on the inputs this load began with, even if setEntradas
    // changes the members during a wait.
    const qint64 instalacion = *_instalacionId;
    const QString idCloud = _idCloud;
    const auto fila = co_await backend->desde(u"usuarios"_s)
                          .select(u"cloud_dravium_token"_s)
                          .eq(u"id"_s, *usuario)
                          .quizaUnico()
                          .ejecutar();
    if (!vigente())
        co_return;
    if (!fila.ok()) {
        fallar(fila.error().texto());
        co_return;
    }
    const std::optional<QString> token = FilasBackend::textoDe(fila.valor().datos, "cloud_dravium_token");
    // The previous client is replaced only once the token has been read and the load is still
    // current, so an overtaken load cannot close the client that a newer one has created.
    _cerrarCliente();
    _cliente = new DraviumCliente(token, nullptr, this);
    const auto equipos = co_await ControlesDravium(_cliente).deDevice(idCloud);
    if (!vigente())
        co_return;
    if (!equipos.ok()) {
        // This error already comes in the Dravium type and is stored as it is, keeping its own
        // reason, instead of going through fallar.
        _cargando = false;
        _errorCarga = equipos.error();
        _avisar();
        co_return;
    }
    const auto visibles = co_await _visiblesRepo->visiblesDe(instalacion);
    if (!vigente())
        co_return;
    if (!visibles.ok()) {
        fallar(visibles.error().texto());
        co_return;
    }
    const auto graficados = co_await _visiblesRepo->graficadosDe(instalacion);
    if (!vigente())
        co_return;
    if (!graficados.ok()) {
        fallar(graficados.error().texto());
        co_return;
    }
    // A failure here does not stop the load: it is logged inside, and the equipment still appears
    // with whatever template data was there before.
    co_await _cargarPlantillas();
    if (!vigente())
        co_return;
    // Equipment and marks are published together and only after every read. A failure halfway
    // therefore never mixes new equipment with old marks, and the base is taken from the same
    // marks the view is about to show.
    _cargando = false;
    _equipos = equipos.valor();
    _visibles = visibles.valor();
    _graficados = graficados.valor();
    _tomarBase();
    _avisar();
}

QCoro::Task<> ControlesVisiblesSelectorController::_cargarPlantillas()
{
    using namespace ControlesVisiblesSelectorControllerInterno;
    if (!_instalacionId)
        co_return;
    QPointer<ControlesVisiblesSelectorController> yo(this);
    // QCoro tasks start running when they are called, so both requests are already under way
    // before the first co_await and the wait is that of the slower one, not the sum.
    auto tareaLista = _plantillasRepo->listar();
    auto tareaInstalacion = _plantillasRepo->deInstalacion(*_instalacionId);
    const auto lista = co_await std::move(tareaLista);
    const auto deInstalacion = co_await std::move(tareaInstalacion);
    if (!yo || yo->_cerrado)
        co_return;
    // Both answers are needed to replace anything. With just one, the bindings could point to
    // templates absent from the list, so the three members keep their earlier values.
    if (!lista.ok() || !deInstalacion.ok()) {
        registrar(u"Error cargando plantillas: "_s +
                  (!lista.ok() ? lista.error().texto() : deInstalacion.error().texto()));
        co_return;
    }
    _plantillas = lista.valor();
    _plantillaPorControl = deInstalacion.valor().plantillaPorControl;
    _excepcionesPorControl = deInstalacion.valor().excepcionesPorControl;
    _avisar();
}

// Rereads what a template operation may have changed on the server, without reading the equipment
// or its parameters again. If the object is gone or closed it returns success, because nobody is
// left to use the data; an error comes back only when reading the visible or graphed marks fails.
QCoro::Task<ResultadoBackend<Nada>> ControlesVisiblesSelectorController::recargarTrasPlantilla()
{
    if (!_instalacionId)
        co_return Nada{};
    QPointer<ControlesVisiblesSelectorController> yo(this);
    const qint64 instalacion = *_instalacionId;
    auto visibles = co_await _visiblesRepo->visiblesDe(instalacion);
    if (!yo)
        co_return Nada{};
    if (!visibles.ok())
        co_return visibles.error();
    auto graficados = co_await _visiblesRepo->graficadosDe(instalacion);
    if (!yo)
        co_return Nada{};
    if (!graficados.ok())
        co_return graficados.error();
    co_await _cargarPlantillas();
    if (!yo || yo->_cerrado)
        co_return Nada{};
    // Both sets are replaced at once, after the templates. Taking a new base here keeps the
    // changes brought by the template from being recorded as marks made by hand on the next save.
    _visibles = visibles.valor();
    _graficados = graficados.valor();
    _tomarBase();
    _avisar();
    co_return Nada{};
}

// Reanuda tras la lectura del cloud; sin el controlador, o si una carga nueva vació las listas, no toca nada.
QCoro::Task<bool> ControlesVisiblesSelectorController::cargarParametros(QString uuid)
{
    if (_parametros.contains(uuid))
        co_return true;
    // A second request for the same equipment does not wait for the first: it gets false straight
    // away. False can therefore mean "already being read" as well as "failed", and errorParametros
    // tells the two apart.
    if (_cargandoParametros.contains(uuid) || !_cliente)
        co_return false;
    _cargandoParametros.insert(uuid);
    _erroresParametros.remove(uuid);
    _avisar();
    QPointer<ControlesVisiblesSelectorController> yo(this);
    // The generation is only noted, not raised: reading one equipment must not cancel the load or
    // the reads of others. If it changed during the wait, cargar has already emptied these
    // containers and the answer belongs to an earlier list.
    const quint64 generacion = _generacion;
    const auto r = co_await ControlesDravium(_cliente).parametrosDe(_idCloud, uuid);
    if (!yo || yo->_generacion != generacion)
        co_return false;
    _cargandoParametros.remove(uuid);
    if (r.ok()) {
        _parametros.insert(uuid, r.valor());
        _guardarMapa(uuid, r.valor());
    } else {
        _erroresParametros.insert(uuid, r.error());
    }
    _avisar();
    co_return _parametros.contains(uuid);
}

// Saves the catalogue in the background, without holding up whoever asked for the parameters, and
// a failure is only logged. Equipment without a library is skipped. Operations that need the
// catalogue stored before going on use prepararEquipo, which does wait.
void ControlesVisiblesSelectorController::_guardarMapa(const QString& uuid,
                                                       const QList<ParametroControl>& lista)
{
    const auto control = controlDe(uuid);
    if (!control || !control->library || !_instalacionId)
        return;
    QCoro::connect(_plantillasRepo->guardarMapa(*_instalacionId, uuid, lista), _plantillasRepo,
                   [uuid](const ResultadoBackend<Nada>& r) {
                       if (!r.ok())
                           ControlesVisiblesSelectorControllerInterno::registrar(
                               u"Error guardando catálogo de "_s + uuid + u": "_s + r.error().texto());
                   });
}

// Reads the parameters first, because marking everything requires knowing them all. A partial
// choice is completed before it is emptied: with 4 of 10 marked the first press leaves 10, and the
// next one leaves 0.
QCoro::Task<> ControlesVisiblesSelectorController::alternarControl(QString uuid)
{
    QPointer<ControlesVisiblesSelectorController> yo(this);
    const bool leida = co_await cargarParametros(uuid);
    if (!yo || yo->_cerrado || !leida)
        co_return;
    const QList<ParametroControl> lista = _parametros.value(uuid);
    if (lista.isEmpty())
        co_return;
    const bool todas = marcadosDe(uuid) == lista.size();
    for (const ParametroControl& p : lista) {
        // Al ocultarlo todo, las marcas de gráfica se quedan: al mostrarlo otra vez vuelven.
        if (todas)
            _visibles.remove({uuid, p.id});
        else
            _visibles.insert({uuid, p.id});
    }
    _avisar();
    _programarGuardado(uuid);
}

// Hiding a single parameter also drops its graph mark, unlike hiding the whole equipment. The
// result of remove decides the branch: true means it was visible and has just been hidden.
void ControlesVisiblesSelectorController::alternarParametro(const QString& uuid, qint64 id)
{
    const ClaveParametro clave{uuid, id};
    if (_visibles.remove(clave))
        _graficados.remove(clave);
    else
        _visibles.insert(clave);
    _avisar();
    _programarGuardado(uuid);
}

// Does not look at whether the parameter is visible, so a graph mark can exist on a hidden one.
// _registrarActividad takes that into account and reports graph changes only for visible
// parameters.
void ControlesVisiblesSelectorController::alternarGrafica(const QString& uuid, qint64 id)
{
    const ClaveParametro clave{uuid, id};
    if (!_graficados.remove(clave))
        _graficados.insert(clave);
    _avisar();
    _programarGuardado(uuid);
}

// Each change restarts the wait for its equipment, so a run of quick presses ends in one write.
// Every equipment has its own timer, and a rescheduled one goes to the back of the order: changes
// to A, B and A again leave B, A.
void ControlesVisiblesSelectorController::_programarGuardado(const QString& uuid)
{
    if (const auto it = _pendientes.constFind(uuid); it != _pendientes.cend()) {
        Reloj::actual().cancelar(*it);
        _ordenPendientes.removeOne(uuid);
    }
    const quint64 id = Reloj::actual().programar(esperaGuardado, this, [this, uuid] {
        // The entry is removed before saving, so a change made while the write is under way
        // schedules a new save instead of trying to cancel a timer that has already fired.
        _pendientes.remove(uuid);
        _ordenPendientes.removeOne(uuid);
        QCoro::connect(_guardar(uuid), this, [] {});
    });
    _pendientes.insert(uuid, id);
    _ordenPendientes.append(uuid);
}

QCoro::Task<> ControlesVisiblesSelectorController::vaciarGuardadosPendientes()
{
    QPointer<ControlesVisiblesSelectorController> yo(this);
    // Works on a copy because each turn removes items from the list, and because timers and
    // toggles can alter it during the waits. An equipment that joins the queue later and is not in
    // the copy stays with its own timer.
    const QStringList orden = _ordenPendientes;
    for (const QString& uuid : orden) {
        if (!yo)
            co_return;
        // Looked up again on every turn: while the previous save was awaited, this equipment's
        // timer may have fired and saved it already.
        const auto it = yo->_pendientes.constFind(uuid);
        if (it == yo->_pendientes.cend())
            continue;
        Reloj::actual().cancelar(*it);
        yo->_pendientes.remove(uuid);
        yo->_ordenPendientes.removeOne(uuid);
        // Saves go one after another in the order of the last change, and this method ends when
        // the last has finished, so whoever awaits it knows these writes have been attempted.
        co_await yo->_guardar(uuid);
    }
}

// Escribe la elección entera del equipo. Reanuda tras la escritura; el resto solo si el controlador vive.
QCoro::Task<> ControlesVisiblesSelectorController::_guardar(QString uuid)
{
    using namespace ControlesVisiblesSelectorControllerInterno;
    // Without the list there is no way to tell which parameters are hidden, and the write needs
    // the complete choice. The list is then copied, because a load during the wait would empty
    // _parametros.
    const QList<ParametroControl>* lista = parametrosDe(uuid);
    if (!_instalacionId || !lista)
        co_return;
    const qint64 instalacion = *_instalacionId;
    const QList<ParametroControl> parametros = *lista;
    QSet<qint64> visibles;
    QSet<qint64> ocultos;
    QSet<qint64> graficados;
    // Every parameter falls into exactly one of visibles or ocultos, while graficados is
    // independent of both. With ids 1, 2 and 3, where 1 is visible and 1 and 3 are graphed, the
    // sets are {1}, {2, 3} and {1, 3}.
    for (const ParametroControl& p : parametros) {
        (_visibles.contains({uuid, p.id}) ? visibles : ocultos).insert(p.id);
        if (_graficados.contains({uuid, p.id}))
            graficados.insert(p.id);
    }
    QPointer<ControlesVisiblesSelectorController> yo(this);
    // Counts writes in flight so that _terminarSiLibre does not delete the object between the
    // request and its answer.
    ++_enCurso;
    std::optional<ErrorBackend> error;
    // Equipment bound to a template is saved through the template repository, whose answer
    // replaces the exceptions kept for it. Unbound equipment writes its marks directly and has to
    // pass the hidden ones too.
    if (_plantillaPorControl.contains(uuid)) {
        const auto r = co_await _plantillasRepo->guardarVista(instalacion, uuid, visibles, graficados);
        if (!yo)
            co_return;
        if (!r.ok())
            error = r.error();
        else
            _excepcionesPorControl.insert(uuid, r.valor());
    } else {
        const auto r =
            co_await _visiblesRepo->sincronizarControl(instalacion, uuid, visibles, ocultos, graficados);
        if (!yo)
            co_return;
        if (!r.ok())
            error = r.error();
    }
    --_enCurso;
    // A failed write leaves the marks in memory as the user set them; it is logged, and announced
    // with falloGuardado unless the selector is closed. Activity is recorded only after a
    // successful write.
    if (error) {
        registrar(u"Error guardando "_s + uuid + u": "_s + error->texto());
        if (!_cerrado)
            emit falloGuardado(uuid);
    } else {
        _registrarActividad(instalacion, uuid, parametros);
        _avisar();
    }
    // Sent on success and on failure, and also after closing, so a listener can follow the last
    // saves to their end.
    emit guardadoTerminado(uuid, !error);
    _terminarSiLibre();
}

// Compares the current marks with the base, not with the previous save, so each call describes the
// total change since the last load or reread. If a parameter is shown, saved, then hidden and
// saved again, the second call no longer lists it.
void ControlesVisiblesSelectorController::_registrarActividad(qint64 instalacionId, const QString& uuid,
                                                              const QList<ParametroControl>& lista)
{
    QStringList mostrados;
    QStringList ocultados;
    QStringList graficaOn;
    QStringList graficaOff;
    for (const ParametroControl& p : lista) {
        const ClaveParametro c{uuid, p.id};
        const bool visible = _visibles.contains(c);
        const bool antes = _visiblesBase.contains(c);
        if (visible && !antes)
            mostrados << p.nombre;
        if (antes && !visible)
            ocultados << p.nombre;
        // The graph lists require the parameter to be visible now. Hiding one that was graphed
        // counts only as hidden, without a second entry for its graph.
        if (visible && _graficados.contains(c) && !_graficadosBase.contains(c))
            graficaOn << p.nombre;
        if (visible && _graficadosBase.contains(c) && !_graficados.contains(c))
            graficaOff << p.nombre;
    }
    const auto control = controlDe(uuid);
    // The key stays the same while the base does, so successive saves of one equipment share it,
    // and a new base starts another. For installation 7 it has the form "vista:7:uuid:stamp".
    const QString clave = u"vista:"_s + QString::number(instalacionId) + u":"_s + uuid + u":"_s + _selloBase;
    QCoro::connect(_actividad->registrarVistaControl(clave, control ? control->nombre : u"Control"_s,
                                                     instalacionId, mostrados, ocultados, graficaOn,
                                                     graficaOff),
                   _actividad, [] {});
}

// Can be called more than once. Leaving the parent is what lets the object outlive the widget that
// owned it, and from here on it decides its own deletion, so the caller must not delete it.
void ControlesVisiblesSelectorController::cerrar()
{
    if (_cerrado)
        return;
    _cerrado = true;
    setParent(nullptr);
    QCoro::connect(_cerrarTrasVaciar(), this, [] {});
}

QCoro::Task<> ControlesVisiblesSelectorController::_cerrarTrasVaciar()
{
    QPointer<ControlesVisiblesSelectorController> yo(this);
    co_await vaciarGuardadosPendientes();
    if (!yo)
        co_return;
    // Marks that the queue has been gone through. With two saves pending, _enCurso drops to 0
    // between the first and the second, and without this flag _terminarSiLibre, called at the end
    // of the first, would delete the object with the second still unwritten.
    _vaciado = true;
    _terminarSiLibre();
}

// Called at the end of each save and after the flush, and whichever comes last finds the three
// conditions met. A save started by its timer before closing is also waited for through _enCurso.
// Deletion is deferred because the caller is a coroutine of this same object, still running.
void ControlesVisiblesSelectorController::_terminarSiLibre()
{
    if (!_cerrado || !_vaciado || _enCurso > 0)
        return;
    _cerrarCliente();
    deleteLater();
}

// ─── Operaciones de plantillas ──────────────────────────────────────────────────────────────────

QList<PlantillaControles>
ControlesVisiblesSelectorController::plantillasDelModelo(const ControlDravium& equipo) const
{
    // The model is the library number, and equipment without one has no templates even if others
    // exist.
    QList<PlantillaControles> delModelo;
    if (!equipo.library)
        return delModelo;
    for (const PlantillaControles& p : _plantillas)
        if (p.library == *equipo.library)
            delModelo.append(p);
    return delModelo;
}

// Offers only what needs no decision: unbound equipment whose model has exactly one template. With
// two templates for the same model the equipment is left out, as the user has to choose.
QList<CandidatoPlantilla> ControlesVisiblesSelectorController::candidatosAplicarTodos() const
{
    QList<CandidatoPlantilla> candidatos;
    for (const ControlDravium& e : _equipos) {
        if (_plantillaPorControl.contains(e.uuid))
            continue;
        const QList<PlantillaControles> delModelo = plantillasDelModelo(e);
        if (delModelo.size() == 1)
            candidatos.append({e, delModelo.first()});
    }
    return candidatos;
}

// Each valor is the identifier the view hands back when an entry is chosen, so renaming one means
// changing its handling there too. Equipment outside the library gets a single disabled entry that
// explains why.
QList<ControlesVisiblesSelectorController::EntradaMenuPlantillas>
ControlesVisiblesSelectorController::entradasMenuPlantillas(const QString& uuid) const
{
    const auto equipo = controlDe(uuid);
    if (!equipo || !equipo->library)
        return {{.valor = u"nada"_s,
                 .texto = u"Este equipo no admite plantillas (no viene de la biblioteca del cloud)"_s,
                 .habilitada = false}};
    const bool marcados = marcadosDe(uuid) > 0;
    const bool hayDelModelo = !plantillasDelModelo(*equipo).isEmpty();
    QList<EntradaMenuPlantillas> entradas{
        {.valor = u"guardar"_s,
         .texto = marcados ? u"Guardar como plantilla…"_s : u"Guardar como plantilla (marca algo primero)"_s,
         .habilitada = marcados},
        {.valor = u"aplicar"_s,
         .texto = hayDelModelo ? u"Aplicar plantilla…"_s : u"Aplicar plantilla (no hay de este modelo)"_s,
         .habilitada = hayDelModelo},
    };
    // These entries need the template itself, for its name, and not just the binding. Restoring is
    // enabled only if the equipment departs from its template in something.
    if (const auto plantilla = plantillaDe(uuid)) {
        entradas.append({.valor = u"editar"_s,
                         .texto = u"Editar plantilla «"_s + plantilla->nombre + u"»"_s,
                         .separadorAntes = true});
        entradas.append({.valor = u"restablecer"_s,
                         .texto = u"Restablecer a la plantilla"_s,
                         .habilitada = !excepcionesDe(uuid).isEmpty()});
        entradas.append({.valor = u"quitar"_s, .texto = u"Quitar plantilla"_s, .peligro = true});
    }
    return entradas;
}

// Makes sure the catalogue is read and stored before a template is applied or created. In the
// result the list is success and the text is the error to show. Unlike _guardarMapa, it waits for
// the write and passes on its failure.
QCoro::Task<Resultado<QList<ParametroControl>, QString>>
ControlesVisiblesSelectorController::prepararEquipo(QString uuid)
{
    QPointer<ControlesVisiblesSelectorController> yo(this);
    const bool leida = co_await cargarParametros(uuid);
    if (!yo)
        co_return u"El selector se cerró"_s;
    if (!leida || !_instalacionId)
        co_return u"Sin catálogo del equipo"_s;
    const QList<ParametroControl> lista = _parametros.value(uuid);
    const auto r = co_await _plantillasRepo->guardarMapa(*_instalacionId, uuid, lista);
    if (!yo)
        co_return u"El selector se cerró"_s;
    if (!r)
        co_return r.error().texto();
    co_return lista;
}

// Like the four operations after it, this one only describes the task and returns the coroutine of
// _operar, which holds the common steps. Arguments are moved by value so that they live in the
// coroutine and not in the caller.
QCoro::Task<ControlesVisiblesSelectorController::ResultadoOperacion>
ControlesVisiblesSelectorController::aplicarPlantilla(QString uuid, qint64 plantillaId, QString textoError)
{
    return _operar({.tipo = Operacion::Tipo::aplicar, .uuid = std::move(uuid), .plantillaId = plantillaId},
                   std::move(textoError));
}

QCoro::Task<ControlesVisiblesSelectorController::ResultadoOperacion>
ControlesVisiblesSelectorController::guardarComoPlantilla(QString uuid, QString nombre, QString textoError)
{
    return _operar({.tipo = Operacion::Tipo::crear, .uuid = std::move(uuid), .nombre = std::move(nombre)},
                   std::move(textoError));
}

QCoro::Task<ControlesVisiblesSelectorController::ResultadoOperacion>
ControlesVisiblesSelectorController::quitarPlantilla(QString uuid, QString textoError)
{
    return _operar({.tipo = Operacion::Tipo::quitar, .uuid = std::move(uuid)}, std::move(textoError));
}

QCoro::Task<ControlesVisiblesSelectorController::ResultadoOperacion>
ControlesVisiblesSelectorController::restablecerPlantilla(QString uuid, QString textoError)
{
    return _operar({.tipo = Operacion::Tipo::restablecer, .uuid = std::move(uuid)}, std::move(textoError));
}

QCoro::Task<ControlesVisiblesSelectorController::ResultadoOperacion>
ControlesVisiblesSelectorController::aplicarATodos(QList<CandidatoPlantilla> candidatos, QString textoError)
{
    return _operar({.tipo = Operacion::Tipo::aplicarTodos, .candidatos = std::move(candidatos)},
                   std::move(textoError));
}

// Reanuda tras vaciar los guardados, tras la acción y tras releer; si el controlador se fue, acaba como
// fallida sin tocar nada.
QCoro::Task<ControlesVisiblesSelectorController::ResultadoOperacion>
ControlesVisiblesSelectorController::_operar(Operacion operacion, QString textoError)
{
    using namespace ControlesVisiblesSelectorControllerInterno;
    using Estado = ResultadoOperacion::Estado;
    // A second operation is not queued: it returns a default result at once and leaves _ocupado to
    // the one in progress.
    if (_ocupado)
        co_return ResultadoOperacion{};
    _ocupado = true;
    _avisar();
    QPointer<ControlesVisiblesSelectorController> yo(this);
    // Marks awaiting their timer are written first. Otherwise their save could come after the
    // operation and write over the template the choice made before it.
    co_await vaciarGuardadosPendientes();
    if (!yo)
        co_return ResultadoOperacion{.estado = Estado::fallida, .error = u"El selector se cerró"_s};
    int sinAplicar = 0;
    // The counter lives in this coroutine, which stays suspended while _accion runs, so the
    // pointer remains valid throughout.
    std::optional<QString> error = co_await _accion(std::move(operacion), &sinAplicar);
    if (!yo)
        co_return ResultadoOperacion{.estado = Estado::fallida, .error = u"El selector se cerró"_s};
    // The reread happens only if the action succeeded, and its own failure also makes the result
    // fallida, since the view would not be showing what is now stored.
    if (!error) {
        const auto recarga = co_await recargarTrasPlantilla();
        if (!yo)
            co_return ResultadoOperacion{.estado = Estado::fallida, .error = u"El selector se cerró"_s};
        if (!recarga)
            error = recarga.error().texto();
    }
    if (error)
        registrar(textoError + u": "_s + *error);
    // Released after the reread, so nobody can start another operation on marks that are about to
    // be replaced.
    _ocupado = false;
    _avisar();
    co_return ResultadoOperacion{.estado = error ? Estado::fallida : Estado::hecha,
                                 .sinAplicar = sinAplicar,
                                 .error = error.value_or(QString())};
}

// Runs the action itself and returns the error text, or nothing if it went well. sinAplicar
// changes only when applying to all.
QCoro::Task<std::optional<QString>> ControlesVisiblesSelectorController::_accion(Operacion operacion,
                                                                                 int* sinAplicar)
{
    using namespace ControlesVisiblesSelectorControllerInterno;
    using Tipo = Operacion::Tipo;
    if (!_instalacionId)
        co_return u"Sin instalación"_s;
    const qint64 instalacion = *_instalacionId;
    QPointer<ControlesVisiblesSelectorController> yo(this);
    switch (operacion.tipo) {
    case Tipo::ninguna:
        co_return std::nullopt;
    case Tipo::aplicar:
        co_return co_await _aplicarEn(operacion.uuid, operacion.plantillaId);
    case Tipo::crear:
        co_return co_await _crearYAplicar(operacion.uuid, operacion.nombre);
    case Tipo::quitar:
    case Tipo::restablecer: {
        auto tarea = operacion.tipo == Tipo::quitar
                         ? _plantillasRepo->quitar(instalacion, operacion.uuid)
                         : _plantillasRepo->restablecer(instalacion, operacion.uuid);
        const auto r = co_await std::move(tarea);
        if (!r)
            co_return r.error().texto();
        co_return std::nullopt;
    }
    case Tipo::aplicarTodos: {
        // One at a time, and a failure does not stop the rest: it is logged and counted. Bindings
        // made before a failure stay in place.
        for (const CandidatoPlantilla& c : std::as_const(operacion.candidatos)) {
            const auto error = co_await _aplicarEn(c.equipo.uuid, c.plantilla.id);
            if (!yo)
                co_return u"El selector se cerró"_s;
            if (error) {
                registrar(u"Error aplicando a "_s + c.equipo.uuid + u": "_s + *error);
                ++*sinAplicar;
            }
        }
        // It is an error only if all of them failed. With 3 candidates and 1 failure the operation
        // ends as hecha with sinAplicar at 1; with 3 failures it ends as fallida. An empty list is
        // not an error.
        if (!operacion.candidatos.isEmpty() && *sinAplicar == operacion.candidatos.size())
            co_return u"Ninguno aplicado"_s;
        co_return std::nullopt;
    }
    }
    co_return std::nullopt;
}

// El catálogo del equipo primero y luego la plantilla; tras cada espera solo sigue si el controlador vive.
QCoro::Task<std::optional<QString>> ControlesVisiblesSelectorController::_aplicarEn(QString uuid,
                                                                                    qint64 plantillaId)
{
    QPointer<ControlesVisiblesSelectorController> yo(this);
    const auto lista = co_await prepararEquipo(uuid);
    if (!yo)
        co_return u"El selector se cerró"_s;
    if (!lista)
        co_return lista.error();
    if (!_instalacionId)
        co_return u"Sin instalación"_s;
    // El nombre en una variable y no como una expresión condicional dentro del co_await: GCC 12 destruye dos
    // veces el temporal de esa expresión, y el texto, compartido con el del equipo en la lista, se liberaba
    // de más.
    const auto equipo = controlDe(uuid);
    const QString nombreEquipo = equipo ? equipo->nombre : u"Equipo"_s;
    const auto r = co_await _plantillasRepo->aplicar(*_instalacionId, uuid, plantillaId, nombreEquipo);
    // From here on only local data is used, so there is no need to check again that the controller
    // is alive.
    if (!r)
        co_return r.error().texto();
    co_return std::nullopt;
}

// Lo visible del equipo con número de biblioteca pasa a la plantilla nueva, que luego se le aplica.
QCoro::Task<std::optional<QString>> ControlesVisiblesSelectorController::_crearYAplicar(QString uuid,
                                                                                        QString nombre)
{
    QPointer<ControlesVisiblesSelectorController> yo(this);
    const auto lista = co_await prepararEquipo(uuid);
    if (!yo)
        co_return u"El selector se cerró"_s;
    if (!lista)
        co_return lista.error();
    const auto equipo = controlDe(uuid);
    // The template is stored under the library number, so without one there is no model to attach
    // it to. This is checked after preparing the equipment, because the list could have changed
    // during that wait.
    if (!equipo || !equipo->library || !_instalacionId)
        co_return u"El equipo no es de ningún modelo de la biblioteca"_s;
    QList<ParametroPlantilla> parametros;
    for (const ParametroControl& p : lista.valor()) {
        // A parameter without a library number is left out, since the number is what the template
        // stores to refer to it. With 4 visible parameters and 1 lacking the number, the template
        // gets 3.
        if (!p.parametroLibreria || !_visibles.contains({uuid, p.id}))
            continue;
        parametros.append({.libraryParameter = *p.parametroLibreria,
                           .nombre = p.descripcion.isEmpty() ? p.nombre : p.descripcion,
                           .modoGrafica = _graficados.contains({uuid, p.id})});
    }
    // Copied before creating the template so that creating and applying refer to the same
    // installation even if the inputs change in between.
    const qint64 instalacion = *_instalacionId;
    const QString nombreEquipo = equipo->nombre;
    const auto id = co_await _plantillasRepo->crear(nombre, *equipo->library, nombreEquipo,
                                                    _idCloud.trimmed(), uuid, std::move(parametros));
    if (!yo)
        co_return u"El selector se cerró"_s;
    if (!id)
        co_return id.error().texto();
    const auto r = co_await _plantillasRepo->aplicar(instalacion, uuid, id.valor(), nombreEquipo);
    if (!r)
        co_return r.error().texto();
    co_return std::nullopt;
}
