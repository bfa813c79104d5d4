/*
 * Loads the device list of one installation, keeps what the selector shows and marks, and hands
 * the chosen parameters back. A user action changes members, drops the cached count and rows when
 * the query is affected, and then emits `cambiado`, after which the view reads everything again.
 * Cloud requests are coroutines that write into a catalogue shared through `MemoriaSelector`; its
 * `catalogoCambiado` signal brings the news back to the states showing that catalogue. After an
 * await, code that touches this object first checks that it still exists and, where it matters,
 * that the dialog is open.
 */
#include "EstadoSelectorParametro.h"

#include "SelectorInstalacion.h"

#include "Dravium/ControlesDravium.h"
#include "Dravium/DraviumCliente.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <coroutine>
#include <vector>

using namespace Qt::StringLiterals;

namespace SelectorParametros {

// El cliente del cloud de una apertura. Lo comparten el estado y cada petición en curso: se cierra
// cuando el último suelta su parte, de modo que las listas de parámetros pedidas llegan al catálogo
// compartido aunque el diálogo ya se haya cerrado.
struct ConexionSelector
{
    // `api` is built from the member `cliente`, so `cliente` has to stay declared before it:
    // members are initialised in declaration order.
    explicit ConexionSelector(const std::optional<QString>& token)
        : cliente(new DraviumCliente(token)), api(cliente)
    {}
    ~ConexionSelector()
    {
        // The last share can be dropped inside a coroutine that a reply has just resumed, so the
        // client is closed now but deleted later, from the event loop.
        if (cliente) {
            cliente->cerrar();
            cliente->deleteLater();
        }
    }
    // A copy would close the same client a second time; shares are handed out through `shared_ptr`
    // instead.
    ConexionSelector(const ConexionSelector&) = delete;
    ConexionSelector& operator=(const ConexionSelector&) = delete;

    QPointer<DraviumCliente> cliente;
    ControlesDravium api;
};

// Una lectura de estado en curso: quien la pide otra vez espera la misma.
struct LecturaEstado
{
    bool terminada = false;
    std::vector<std::coroutine_handle<>> esperando;

    void terminar()
    {
        // Set before anyone is resumed: a coroutine that asks again from then on passes straight
        // through `await_ready` instead of joining a list nobody will wake.
        terminada = true;
        // The list is moved out first because a resumed coroutine runs arbitrary code, and the
        // loop must not walk a vector that could change under it.
        auto despertar = std::move(esperando);
        for (auto h : despertar)
            h.resume();
    }
};

// Espera el fin de una lectura (en seguida si ya acabó).
struct EsperaLectura
{
    // Holding a share keeps the reading, and the handle list inside it, alive while the waiter is
    // suspended.
    std::shared_ptr<LecturaEstado> lectura;
    bool await_ready() const noexcept { return lectura->terminada; }
    void await_suspend(std::coroutine_handle<> h) { lectura->esperando.push_back(h); }
    void await_resume() const noexcept {}
};

// Una fila que devuelve `_usar`, con la instalación de donde viene.
struct DevueltaSelector
{
    FilaSelector fila;
    std::optional<ReferenciaInstalacion> origen;
    // Set in `_usar`: the row belongs to the installation on view, so its state reading can be
    // looked up in the current catalogue.
    bool propia = false;
};

EstadoSelectorParametro::EstadoSelectorParametro(OpcionesSelector opciones, QObject* padre)
    : QObject(padre), _opciones(std::move(opciones))
{
    // The signal reaches the open selectors whatever catalogue changed, so the pointer is compared
    // and the others ignore it. The cache goes before the notice, because the view reads the count
    // in response to it.
    connect(&MemoriaSelector::instancia(), &MemoriaSelector::catalogoCambiado, this,
            [this](const Catalogo* c) {
                if (_catalogo.get() == c) {
                    _invalidar();
                    _avisar();
                }
            });
}

EstadoSelectorParametro::~EstadoSelectorParametro()
{
    _abierto = false;
}

QString EstadoSelectorParametro::_clave() const
{
    // The other installation wins over the caller's. The result is empty when neither gives a
    // uuid, and `_cargar` then does nothing.
    if (_origen)
        return _origen->cloud.trimmed();
    return _opciones.cloud.value_or(QString()).trimmed();
}

std::shared_ptr<ConexionSelector> EstadoSelectorParametro::_conexion()
{
    // Created on first use, so an opening served entirely from memory creates no client here.
    if (!_conexionActual)
        _conexionActual = std::make_shared<ConexionSelector>(_opciones.token);
    return _conexionActual;
}

void EstadoSelectorParametro::_avisar()
{
    if (_abierto)
        emit cambiado();
}

Consulta EstadoSelectorParametro::consulta() const
{
    return {_opciones.modelo, _opciones.soloAjustables, _equipo, _filtro, _busqueda};
}

const Recuento& EstadoSelectorParametro::recuento() const
{
    // The count is rebuilt on the first read after `_invalidar`, so several changes in a row cost
    // one recount. The returned reference points at the cache and its content changes with the
    // next rebuild.
    if (!_recuentoValido) {
        _recuento = _catalogo ? recontar(*_catalogo, consulta()) : Recuento{};
        _recuentoValido = true;
    }
    return _recuento;
}

const QList<FilaSelector>& EstadoSelectorParametro::_filas() const
{
    if (!_filasValidas) {
        _filasHechas = recuento().filas();
        _filasValidas = true;
    }
    return _filasHechas;
}

QList<ControlDravium> EstadoSelectorParametro::_equipos() const
{
    return _catalogo ? equiposOfrecidos(*_catalogo, _opciones.modelo) : QList<ControlDravium>{};
}

QList<ParametroControl> EstadoSelectorParametro::_de(const QString& equipo) const
{
    return _catalogo ? parametrosDeEquipo(*_catalogo, equipo, _opciones.soloAjustables)
                     : QList<ParametroControl>{};
}

int EstadoSelectorParametro::_cuantosFiltro(Filtro filtro) const
{
    // The enumerator is used as an array index, so the values of `Filtro` and the layout of
    // `porFiltro` must stay in step.
    return recuento().porFiltro[static_cast<std::size_t>(filtro)];
}

std::optional<ParametroControl> EstadoSelectorParametro::lecturaDe(const FilaSelector& fila) const
{
    if (!_catalogo)
        return std::nullopt;
    // Two lookups, first the device uuid and then the parameter id. A device whose reading is
    // still under way has an empty entry, so it also ends up with no reading.
    const auto it = _catalogo->estados.constFind(fila.control.uuid);
    if (it == _catalogo->estados.cend())
        return std::nullopt;
    const auto p = it->constFind(fila.parametro.id);
    if (p == it->cend())
        return std::nullopt;
    return *p;
}

ParametroControl EstadoSelectorParametro::_conEstado(const FilaSelector& fila) const
{
    if (const auto lectura = lecturaDe(fila))
        return fila.parametro.conEstado(*lectura);
    return fila.parametro;
}

void EstadoSelectorParametro::mostrarCatalogo(std::shared_ptr<Catalogo> catalogo)
{
    _mostrar(std::move(catalogo));
}

void EstadoSelectorParametro::_mostrar(std::shared_ptr<Catalogo> catalogo)
{
    _catalogo = std::move(catalogo);
    _error.reset();
    // `_equipos` reads `_catalogo`, so the catalogue must already be in place here. The last
    // device remembered for this installation is offered as the starting one.
    _equipo = equipoInicial(_equipos(), MemoriaSelector::instancia().ultimoEquipo(_clave()));
    _invalidar();
    _avisar();
    // The task is not awaited: it runs on its own, and the catalogue signal refreshes the view
    // when the reading arrives. Without a device it returns at once.
    _cargarEstado(_equipo);
}

// Reanuda al llegar la lista de equipos; después solo sigue si el diálogo está abierto y mira la misma
// instalación, y si la memoria no se vació mientras tanto (otro usuario).
QCoro::Task<> EstadoSelectorParametro::_cargar(bool forzar)
{
    const QString clave = _clave();
    if (clave.isEmpty())
        co_return;
    MemoriaSelector& memoria = MemoriaSelector::instancia();
    if (!forzar) {
        // A stored catalogue that has not expired is shown without asking the cloud; `forzar`
        // skips this shortcut.
        if (auto guardado = memoria.catalogo(clave); guardado && !guardado->caducado()) {
            _mostrar(std::move(guardado));
            co_return;
        }
    }
    // With neither catalogue nor error the view is told that loading has begun, and the old rows
    // disappear before the request leaves.
    _catalogo.reset();
    _error.reset();
    _invalidar();
    _avisar();
    // The generation and the key are noted before the wait to be compared afterwards. The local
    // share of the connection keeps the client open even if `cerrar` drops the state's own.
    const quint64 generacion = memoria.generacion();
    auto conexion = _conexion();
    QPointer<EstadoSelectorParametro> vivo(this);
    auto respuesta = co_await conexion->api.deDevice(clave);
    // `vivo` goes first because the other checks read members. A reply for an installation no
    // longer on view is dropped here, before anything is stored.
    if (!vivo || !_abierto || clave != _clave() || memoria.generacion() != generacion)
        co_return;
    if (!respuesta.ok()) {
        _error = respuesta.error();
        _avisar();
        co_return;
    }
    auto catalogo = std::make_shared<Catalogo>();
    catalogo->controles = respuesta.valor();
    catalogo->creado = Reloj::actual().ahora();
    // Stored before it is shown, so the parameter lists requested below fill the same object that
    // later openings will find in memory.
    memoria.guardar(clave, catalogo);
    _mostrar(catalogo);
    // Todas a la vez: la capa de red las pone en cola por servidor.
    for (const ControlDravium& c : catalogo->controles)
        _pedirParametros(catalogo, conexion, clave, c.uuid);
}

// Reanuda al llegar la lista; la guarda siempre (el catálogo vive en la memoria) y avisa a los selectores
// que lo muestran: el que la pidió puede haberse cerrado y otro abierto con el mismo catálogo.
QCoro::Task<> EstadoSelectorParametro::_pedirParametros(std::shared_ptr<Catalogo> catalogo,
                                                        std::shared_ptr<ConexionSelector> conexion,
                                                        QString clave, QString equipo)
{
    auto respuesta = co_await conexion->api.parametrosDe(clave, equipo, false);
    // The whole response goes in, success or failure, so the catalogue also learns that a list
    // could not be read.
    catalogo->guardarParametros(equipo, std::move(respuesta));
    emit MemoriaSelector::instancia().catalogoCambiado(catalogo.get());
}

QCoro::Task<> EstadoSelectorParametro::_cargarEstado(std::optional<QString> equipo)
{
    if (!equipo || !_catalogo)
        co_return;
    // A local share, so the reading stays tied to this catalogue even if the state moves to
    // another one.
    const std::shared_ptr<Catalogo> catalogo = _catalogo;
    // An entry means the reading is done or under way. If this state has it under way, the caller
    // waits for that same one rather than sending a second request.
    if (catalogo->estados.contains(*equipo)) {
        if (auto lectura = _lecturasEstado.value(*equipo); lectura && !lectura->terminada) {
            EsperaLectura espera{lectura};
            co_await espera;
        }
        co_return;
    }
    // The empty entry is put in before the request goes out; it is what makes a second call take
    // the branch above.
    catalogo->estados.insert(*equipo, {});
    auto lectura = std::make_shared<LecturaEstado>();
    _lecturasEstado.insert(*equipo, lectura);
    // The reading runs as a static coroutine with its own shares of everything it needs, so it can
    // finish after this object is gone. The caller just waits on `lectura`.
    _leerEstado(catalogo, _conexion(), _clave(), *equipo, lectura, QPointer<EstadoSelectorParametro>(this));
    EsperaLectura espera{lectura};
    co_await espera;
}

// Reanuda al llegar la lectura: la deja en el catálogo (o quita su entrada si falló, para leer otra vez
// la próxima vez) y despierta a quien la espere.
QCoro::Task<> EstadoSelectorParametro::_leerEstado(std::shared_ptr<Catalogo> catalogo,
                                                   std::shared_ptr<ConexionSelector> conexion, QString clave,
                                                   QString equipo, std::shared_ptr<LecturaEstado> lectura,
                                                   QPointer<EstadoSelectorParametro> estado)
{
    auto respuesta = co_await conexion->api.parametrosDe(clave, equipo, true);
    if (respuesta.ok()) {
        QHash<qint64, ParametroControl> porId;
        for (const ParametroControl& p : respuesta.valor())
            porId.insert(p.id, p);
        catalogo->estados.insert(equipo, std::move(porId));
    } else {
        // Without this removal the empty entry would pass for a finished reading and the device
        // would not be asked for again.
        catalogo->estados.remove(equipo);
    }
    // The entry is compared with this reading, so that one registered later for the same device is
    // not removed by mistake.
    if (estado && estado->_lecturasEstado.value(equipo) == lectura)
        estado->_lecturasEstado.remove(equipo);
    if (respuesta.ok())
        emit MemoriaSelector::instancia().catalogoCambiado(catalogo.get());
    // Last, once the catalogue is filled and the register is clean: those woken here look up the
    // result straight away.
    lectura->terminar();
}

void EstadoSelectorParametro::_verEquipo(const QString& equipo)
{
    _equipo = equipo;
    _seleccionada.reset();
    MemoriaSelector::instancia().recordarEquipo(_clave(), equipo);
    _invalidar();
    _avisar();
    // Sent after `cambiado`, so the view already has the new device's rows when it scrolls to the
    // top.
    if (_abierto)
        emit listaArriba();
    _cargarEstado(equipo);
}

void EstadoSelectorParametro::_seleccionar(const FilaSelector& fila)
{
    // The selection is not part of `consulta`, so the cached count stays valid. The device's
    // reading starts now, which shortens the wait if the row is then used.
    _seleccionada = fila;
    _avisar();
    _cargarEstado(fila.control.uuid);
}

void EstadoSelectorParametro::_alternarMarca(const FilaSelector& fila)
{
    // `_marcas`, `_ordenMarcas` and `_origenes` hold the same keys and must change together. The
    // origin is noted when marking, because marks survive a change of installation and `_origen`
    // will by then point elsewhere.
    const QString clave = fila.clave();
    if (_marcas.contains(clave)) {
        _marcas.remove(clave);
        _ordenMarcas.removeOne(clave);
        _origenes.remove(clave);
    } else {
        _marcas.insert(clave, fila);
        _ordenMarcas.append(clave);
        _origenes.insert(clave, _origen);
    }
    _seleccionar(fila);
}

void EstadoSelectorParametro::_alternarVisibles()
{
    const QList<FilaSelector>& filas = _filas();
    if (filas.isEmpty())
        return;
    // One unmarked row is enough to turn the action into marking. With 5 rows listed and 3 marked,
    // the first call adds the other 2 at the end of the order and the next one unmarks all 5.
    // Marks outside the list are not touched.
    bool todas = true;
    for (const FilaSelector& f : filas)
        if (!_marcas.contains(f.clave())) {
            todas = false;
            break;
        }
    const QList<FilaSelector> copia = filas;
    for (const FilaSelector& f : copia) {
        const QString clave = f.clave();
        if (todas) {
            _marcas.remove(clave);
            _ordenMarcas.removeOne(clave);
            _origenes.remove(clave);
        } else {
            if (!_marcas.contains(clave)) {
                _marcas.insert(clave, f);
                _ordenMarcas.append(clave);
            }
            _origenes.insert(clave, _origen);
        }
    }
    _avisar();
}

void EstadoSelectorParametro::limpiarMarcas()
{
    _marcas.clear();
    _ordenMarcas.clear();
    _origenes.clear();
    _avisar();
}

void EstadoSelectorParametro::cambiarFiltro(Filtro filtro)
{
    _filtro = filtro;
    _seleccionada.reset();
    _invalidar();
    _avisar();
}

void EstadoSelectorParametro::cambiarBusqueda(const QString& texto)
{
    const QString normal = normalizarBusqueda(texto);
    _seleccionada.reset();
    // The normalised texts are compared, so a change that normalising removes does not cause a
    // recount. The selection has already been dropped either way.
    if (normal != _busqueda) {
        _busqueda = normal;
        _invalidar();
    }
    _avisar();
}

void EstadoSelectorParametro::borrarBusqueda()
{
    if (!_busqueda.isEmpty()) {
        _busqueda.clear();
        _invalidar();
    }
    if (_abierto)
        emit busquedaBorrada();
    _avisar();
}

std::optional<int> EstadoSelectorParametro::_moverSeleccion(int paso)
{
    const Recuento& r = recuento();
    if (r.numeroFilas() == 0)
        return std::nullopt;
    // Without a selection, or if the selected row is no longer listed, counting starts at -1: a
    // step of 1 gives row 0, and a step of -1 gives -2, clamped to 0. With 10 rows, going down
    // from row 9 stays at 9.
    int actual = -1;
    if (_seleccionada)
        for (int i = 0; i < r.numeroFilas(); ++i)
            if (r.esFila(i, *_seleccionada)) {
                actual = i;
                break;
            }
    const int nueva = std::clamp(actual + paso, 0, r.numeroFilas() - 1);
    _seleccionar(r.fila(nueva));
    return nueva;
}

void EstadoSelectorParametro::intro()
{
    const Recuento& r = recuento();
    const std::optional<FilaSelector> primera =
        r.numeroFilas() > 0 ? std::optional<FilaSelector>(r.fila(0)) : std::nullopt;
    // With multiple choice, the first Enter marks the first row and a later one returns the marks.
    // With single choice, the selected row is returned, or the first one if none is selected.
    if (_opciones.multiple) {
        if (_ordenMarcas.isEmpty()) {
            if (primera)
                _alternarMarca(*primera);
        } else {
            _usar();
        }
        return;
    }
    if (!_seleccionada) {
        if (primera)
            _usar(*primera);
    } else {
        _usar();
    }
}

// Reanuda tras cada lectura de estado esperada; sigue solo si el diálogo está abierto.
QCoro::Task<> EstadoSelectorParametro::_usar(std::optional<FilaSelector> fila)
{
    std::vector<DevueltaSelector> devueltas;
    // Marks take precedence over the row received: with any mark in place, `fila` is ignored.
    const bool conMarcas = _opciones.multiple && !_ordenMarcas.isEmpty();
    if (conMarcas) {
        for (const QString& clave : _ordenMarcas)
            devueltas.push_back({_marcas.value(clave), _origenes.value(clave)});
    } else if (fila) {
        devueltas.push_back({*fila, _origen});
    } else if (!_opciones.multiple && _seleccionada) {
        devueltas.push_back({*_seleccionada, _origen});
    }
    // `_usando` stops a second call from returning the choice twice while the first still waits
    // for readings.
    if (devueltas.empty() || _usando)
        co_return;
    _usando = true;
    QPointer<EstadoSelectorParametro> vivo(this);
    const QString clave = _clave();
    // Solo las filas del catálogo que se ve esperan su lectura; las marcadas mirando otra instalación van
    // como se listaron.
    QStringList equipos;
    for (DevueltaSelector& d : devueltas) {
        const QString suya =
            d.origen ? d.origen->cloud.trimmed() : _opciones.cloud.value_or(QString()).trimmed();
        // The uuids are compared already trimmed, as `_clave` gives them. Each device is noted
        // once, even when several of its rows are returned.
        d.propia = _catalogo && suya == clave;
        if (d.propia && !equipos.contains(d.fila.control.uuid))
            equipos.append(d.fila.control.uuid);
    }
    // QCoro tasks start when called, so the readings are all under way before the first wait and
    // the total is roughly that of the slowest.
    std::vector<QCoro::Task<>> lecturas;
    for (const QString& e : equipos)
        lecturas.push_back(_cargarEstado(e));
    for (auto& l : lecturas) {
        co_await l;
        // The object may have been destroyed during any of the waits, so it is checked after each
        // one, before members are touched.
        if (!vivo)
            co_return;
    }
    if (!vivo || !_abierto) {
        if (vivo)
            _usando = false;
        co_return;
    }
    _usando = false;
    // The device of the last returned row becomes the one offered next time for this installation.
    MemoriaSelector::instancia().recordarEquipo(clave, devueltas.back().fila.control.uuid);
    QList<EleccionParametro> elecciones;
    for (const DevueltaSelector& d : devueltas)
        elecciones.append({d.fila.control, conMarcas ? d.origen : _origen,
                           d.propia ? _conEstado(d.fila) : d.fila.parametro});
    emit elegido(elecciones);
}

QCoro::Task<> EstadoSelectorParametro::_elegirInstalacion(QWidget* contexto)
{
    if (!_opciones.otrasInstalaciones)
        co_return;
    QPointer<EstadoSelectorParametro> vivo(this);
    const std::optional<QString> propia =
        _opciones.cloud ? std::optional<QString>(_opciones.cloud->trimmed()) : std::nullopt;
    const std::optional<QString> mirada = _origen ? std::optional<QString>(_origen->cloud) : std::nullopt;
    auto elegida = co_await elegirOtraInstalacion(contexto, _opciones.otrasInstalaciones, propia, mirada);
    // Leaving without an answer keeps the installation on view as it was.
    if (!vivo || !_abierto || !elegida)
        co_return;
    _mirar(*elegida);
}

void EstadoSelectorParametro::_mirar(std::optional<ReferenciaInstalacion> instalacion)
{
    // Goes before `_cargar`, which takes its key from here; the change of key also makes a pending
    // load for the previous installation discard its reply. Filter, search and marks are kept.
    _origen = std::move(instalacion);
    _catalogo.reset();
    _error.reset();
    _equipo.reset();
    _seleccionada.reset();
    _invalidar();
    _avisar();
    _cargar();
    if (_abierto)
        emit focoBusqueda();
}

void EstadoSelectorParametro::cerrar()
{
    // From here on replies stop notifying the view. Dropping the share does not cut off requests
    // in flight, which hold their own.
    _abierto = false;
    _conexionActual.reset();
}

} // namespace SelectorParametros
