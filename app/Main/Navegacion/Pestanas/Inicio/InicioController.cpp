/*
 * Gathers the state behind the inicio tab and its map, and announces changes through cambiado().
 * iniciar() restores what the same user left in the process caches and starts the reads;
 * cargarTodo() waits for user and installations before cargarPines(), which needs the token,
 * policy, permissions and list they leave. Each pin's outcome enters through revelar(), which
 * writes both to this object and to the caches. Coroutines that touch members after a wait first
 * check through a QPointer that the controller still exists.
 */
#include "InicioController.h"

#include "Dravium/DraviumCliente.h"
#include "Main/Compartido/AlarmasSilenciadas.h"
#include "Main/InicioSesion/CarruselService.h"

#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Toolkit/Suceso.h"

#include <QPointer>

#include <algorithm>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcInicio, "InicioScreenResponsive")

namespace InicioControllerInterno {

const QString claveClustering = u"mapa_clustering_activo"_s;
const QString claveExpandido = u"mapa_expandido"_s;
const QString claveFraccion = u"mapa_bienvenida_fraccion"_s;

// Cachés de la ejecución, de un solo usuario a la vez.
QHash<qint64, EstadoCarga> cacheEstadoPines;
// Keyed by device, while the states above are keyed by installation: two installations with the
// same device share one list.
QHash<QString, QList<Alarma>> cacheAlarmasPines;
QSet<qint64> pinesYaAparecidos;
// Starts with no user, so a first call without a session matches it and finds the caches already
// empty.
std::optional<QString> ultimoUsuarioCache;

// Null on failure, with the message in *error; on success *error is untouched, which lets callers
// treat an empty text as "no failure".
Caja* abrirCaja(QString* error)
{
    auto caja = AlmacenCajas::instancia().abrir(InicioController::caja());
    if (!caja) {
        *error = caja.error().mensaje;
        return nullptr;
    }
    return caja.valor();
}

} // namespace InicioControllerInterno

// Lo que comparte una carga de chinchetas con sus corrutinas: el cliente del cloud, la política y una
// petición por dispositivo.
struct InicioController::ContextoPines
{
    // A QPointer because cargarPines() deletes the client at the end of the load, while a
    // coroutine may still hold this context; it then reads null.
    QPointer<DraviumCliente> cliente;
    PoliticaAlarmas politica;
    QHash<QString, Suceso<Resultado<QList<Alarma>, QString>>> pendientes;
};

InicioController::InicioController(std::optional<QStringList> instalacionesVisiblesIds, QObject* padre)
    : QObject(padre), _instalacionesVisiblesIds(std::move(instalacionesVisiblesIds)),
      _repositorio(new InicioRepositorio(this))
{}

InicioController::~InicioController()
{
    // The callbacks from crearCarga() hold a bare this, so the load is cancelled before the
    // members go.
    if (_cargaPines)
        _cargaPines->cancelar();
}

QString InicioController::caja()
{
    return u"preferencias_mapa"_s;
}

QSet<qint64>& InicioController::pinesYaAparecidos()
{
    return InicioControllerInterno::pinesYaAparecidos;
}

// Going from user A to B empties the three caches, records B and returns true; asking again with B
// returns false and touches nothing.
bool InicioController::cacheDeOtroUsuario(const std::optional<QString>& usuario)
{
    using namespace InicioControllerInterno;
    if (usuario == ultimoUsuarioCache)
        return false;
    cacheEstadoPines.clear();
    cacheAlarmasPines.clear();
    // The full name is needed: inside the class, the short one means the static method.
    InicioControllerInterno::pinesYaAparecidos.clear();
    ultimoUsuarioCache = usuario;
    return true;
}

void InicioController::iniciar()
{
    if (!cacheDeOtroUsuario(_repositorio->usuarioActual())) {
        // With the earlier states in place, pinesADibujar() can return known pins as soon as the
        // installations arrive, before their alarms are read again.
        _estadoPines = InicioControllerInterno::cacheEstadoPines;
        _alarmasPorUuid = InicioControllerInterno::cacheAlarmasPines;
    }
    cargarPreferencias();
    cargarPreferenciaSeveridades();
    cargarTodo();
    cargarVariante();
}

void InicioController::cargarPreferencias()
{
    using namespace InicioControllerInterno;
    QString error;
    Caja* c = abrirCaja(&error);
    if (!c) {
        Registro::depurar(lcInicio, u"Error cargando preferencia de agrupación del mapa: "_s + error);
        return;
    }
    const auto agrupar = c->obtener(claveClustering);
    // A missing or non-boolean value counts as no grouping.
    _clusteringActivo = agrupar && agrupar->is_boolean() && agrupar->get<bool>();
    const auto fraccion = c->obtener(claveFraccion);
    // Limited on reading as well, so a stored 0.3 comes in as 0.4. A missing or non-numeric value
    // leaves the initial 0.6.
    if (fraccion && fraccion->is_number())
        _fraccionBienvenida = limitarFraccionBienvenida(fraccion->get<double>());
    else if (fraccion)
        Registro::depurar(lcInicio, u"Error cargando el reparto bienvenida/carrusel: no es un número"_s);
    emit cambiado();
}

// Reanuda al acabar la carga compartida; comprueba que el controlador sigue vivo.
QCoro::Task<> InicioController::cargarPreferenciaSeveridades()
{
    QPointer<InicioController> vivo(this);
    co_await AlarmasSilenciadas::cargar();
    if (vivo)
        emit cambiado();
}

QCoro::Task<> InicioController::cargarVariante()
{
    QPointer<InicioController> vivo(this);
    const QString variante = co_await CarruselService::getVarianteCarruselInicio();
    if (!vivo)
        co_return;
    _varianteCarrusel = variante;
    emit cambiado();
}

// Las dos lecturas empiezan a la vez; tras ellas comprueba que el controlador sigue vivo.
QCoro::Task<> InicioController::cargarTodo()
{
    QPointer<InicioController> vivo(this);
    // A QCoro task starts running when it is created, so both reads are under way before the first
    // wait.
    auto usuario = cargarDatosUsuario();
    auto instalaciones = cargarInstalaciones();
    co_await std::move(usuario);
    co_await std::move(instalaciones);
    if (!vivo)
        co_return;
    // Also reached when a read failed, since both log their error and return normally.
    _cargando = false;
    emit cambiado();
    // Must follow both reads: crearCarga() uses the role, the token and the installations. It is
    // not awaited, so cargarTodo() ends while the pins are still loading.
    cargarPines();
}

QCoro::Task<> InicioController::cargarDatosUsuario()
{
    const auto id = _repositorio->usuarioActual();
    // With no user, a failed read or no row, the members keep their values; initially that means
    // no admin role, no token and no alarm permissions.
    if (!id)
        co_return;
    QPointer<InicioController> vivo(this);
    auto r = co_await _repositorio->cargarDatosUsuario(*id);
    if (!vivo)
        co_return;
    if (!r.ok()) {
        Registro::depurar(lcInicio, u"Error cargando datos: "_s + r.error());
        co_return;
    }
    const auto& datos = r.valor();
    if (!datos.fila)
        co_return;
    const auto& fila = *datos.fila;
    using FilasBackend::textoDe;
    _nombre = textoDe(fila, "nombre").value_or(QString());
    _esAdmin = textoDe(fila, "rol") == u"admin"_s;
    _tokenCloud = textoDe(fila, "cloud_dravium_token");
    // An administrator gets the default policy, whatever the row says.
    _politicaAlarmas = _esAdmin ? PoliticaAlarmas() : PoliticaAlarmas::desdeFila(fila);
    _verAlarmas = datos.verAlarmas;
}

QCoro::Task<> InicioController::cargarInstalaciones()
{
    QPointer<InicioController> vivo(this);
    auto r = co_await _repositorio->cargarInstalaciones(_instalacionesVisiblesIds);
    if (!vivo)
        co_return;
    if (!r.ok()) {
        Registro::depurar(lcInicio, u"Error cargando instalaciones para mapa: "_s + r.error());
        // A failure also counts as loaded, so whoever waits for this flag is not left waiting; the
        // list stays as it was.
        _instalacionesCargadas = true;
        emit cambiado();
        co_return;
    }
    auto datos = std::move(r).valor();
    _instalaciones = std::move(datos.conPosicion);
    _instalacionActiva = std::move(datos.activa);
    std::vector<PosicionGeo> posiciones;
    // Relies on conPosicion holding only cards with both coordinates, as they are dereferenced
    // without a check.
    for (const Tarjeta& t : std::as_const(_instalaciones))
        posiciones.push_back({*t.latitud(), *t.longitud()});
    _limitesMapa = LimitesGeo::de(posiciones);
    _instalacionesCargadas = true;
    emit cambiado();
}

// Single gate for reading and for counting alarms. An id absent from both maps counts as not
// permitted but active: installation 7 without entries gives nothing to an ordinary user and its
// device id to an administrator.
std::optional<QString> InicioController::uuidConAlarmas(const Tarjeta& instalacion) const
{
    const auto& uuid = instalacion.cloudDraviumUuid();
    if (!uuid || uuid->trimmed().isEmpty() || !instalacion.id())
        return std::nullopt;
    const QString id = QString::number(*instalacion.id());
    if (!_esAdmin && !_verAlarmas.value(id, false))
        return std::nullopt;
    if (!_instalacionActiva.value(id, true))
        return std::nullopt;
    return uuid;
}

QCoro::Task<Resultado<QList<Alarma>, QString>>
InicioController::cargarAlarmas(std::shared_ptr<ContextoPines> contexto, QString uuid)
{
    // Two installations can point to the same device: the first one asks, and the rest wait for
    // its result.
    if (const auto it = contexto->pendientes.constFind(uuid); it != contexto->pendientes.cend()) {
        // El que espera copia el estado compartido del aviso antes de suspenderse.
        const auto& compartida = *it;
        co_return co_await compartida;
    }
    const Suceso<Resultado<QList<Alarma>, QString>> aviso;
    // Registered before the wait, so a call that comes in meanwhile finds it instead of sending a
    // second request.
    contexto->pendientes.insert(uuid, aviso);
    auto r = co_await InicioRepositorio::alarmasEnCurso(contexto->cliente, uuid, contexto->politica);
    // Fulfilled with errors too; otherwise those waiting would never resume.
    aviso.cumplir(r);
    co_return r;
}

// Reanuda al acabar (o cancelarse) la carga escalonada; el cliente del cloud se cierra siempre.
QCoro::Task<> InicioController::cargarPines()
{
    if (_cargaPines)
        _cargaPines->cancelar();
    _pinesTerminados = false;
    auto contexto = std::make_shared<ContextoPines>();
    contexto->cliente = new DraviumCliente(_tokenCloud);
    contexto->politica = _politicaAlarmas;
    _cargaPines = crearCarga(contexto);
    // Numbers this load. If another starts during the wait, the counter goes from 1 to 2, and the
    // first, on resuming with mia = 1, leaves without marking the pins as finished.
    const quint64 mia = ++_generacionPines;
    QPointer<InicioController> vivo(this);
    co_await _cargaPines->iniciar();
    // Comes before the check on the controller and uses only the context, so the client, which has
    // no parent, is released even if the controller has gone.
    if (contexto->cliente) {
        contexto->cliente->cerrar();
        contexto->cliente->deleteLater();
    }
    // Una carga sustituida por otra no da por terminadas las chinchetas.
    if (!vivo || _generacionPines != mia)
        co_return;
    _pinesTerminados = true;
    emit cambiado();
}

std::unique_ptr<InicioController::Carga> InicioController::crearCarga(std::shared_ptr<ContextoPines> contexto)
{
    // Administrators read even without a token of their own; anyone else needs one that is not
    // blank. The decision is fixed for the whole load.
    const bool leer = _esAdmin || (_tokenCloud && !_tokenCloud->trimmed().isEmpty());
    auto requiere = [this, leer](const Tarjeta& t) { return leer && uuidConAlarmas(t).has_value(); };
    auto cargar = [this, contexto](const Tarjeta& t) {
        // cargarAlarmas() is static and works on the shared context, so a request in flight does
        // not depend on the controller.
        return cargarAlarmas(contexto, uuidConAlarmas(t).value_or(QString()));
    };
    auto alRevelar = [this](const Tarjeta& t, EstadoCarga e, std::optional<QList<Alarma>> a) {
        revelar(t, e, std::move(a));
    };
    return std::make_unique<Carga>(_instalaciones, requiere, cargar, alRevelar);
}

void InicioController::revelar(const Tarjeta& instalacion, EstadoCarga estado,
                               std::optional<QList<Alarma>> alarmas)
{
    using namespace InicioControllerInterno;
    if (!instalacion.id())
        return;
    const qint64 id = *instalacion.id();
    _estadoPines.insert(id, estado);
    cacheEstadoPines.insert(id, estado);
    const auto& uuid = instalacion.cloudDraviumUuid();
    // Without a new list the previous one stays, and alarmasDe() goes on counting what was last
    // read.
    if (alarmas && uuid) {
        _alarmasPorUuid.insert(*uuid, *alarmas);
        cacheAlarmasPines.insert(*uuid, *alarmas);
    }
    // Emitted once the maps are written, so listeners can already query the pin.
    emit pinRevelado(id);
    emit cambiado();
}

// With A, B and C revealed and B open, the result is A, C, B. Cards without an id or not yet
// revealed are left out.
QList<Tarjeta> InicioController::pinesADibujar() const
{
    QList<Tarjeta> lista;
    std::optional<Tarjeta> abierta;
    for (const Tarjeta& t : _instalaciones) {
        if (!t.id() || !_estadoPines.contains(*t.id()))
            continue;
        if (_pinAbierto && *t.id() == *_pinAbierto)
            abierta = t;
        else
            lista.append(t);
    }
    if (abierta)
        lista.append(*abierta);
    return lista;
}

int InicioController::alarmasDe(const Tarjeta& instalacion) const
{
    // The gate comes first: alarms kept in the cache count as 0 if the user may not read them.
    const auto uuid = uuidConAlarmas(instalacion);
    if (!uuid)
        return 0;
    return int(AlarmasSilenciadas::visibles(_alarmasPorUuid.value(*uuid)).size());
}

bool InicioController::sinRespuesta(qint64 idInstalacion) const
{
    // A pin not yet revealed takes the default cargado, so it does not count as unanswered.
    return _estadoPines.value(idInstalacion, EstadoCarga::cargado) == EstadoCarga::fallido;
}

void InicioController::setPinAbierto(std::optional<qint64> id)
{
    // Setting the same pin again emits nothing.
    if (id == _pinAbierto)
        return;
    _pinAbierto = id;
    emit pinAbiertoCambiado();
    emit cambiado();
}

void InicioController::alternarClustering()
{
    // The change is applied and announced before saving; if the box fails, the error is only
    // logged and the choice still holds in this controller.
    _clusteringActivo = !_clusteringActivo;
    emit cambiado();
    QString error;
    Caja* c = InicioControllerInterno::abrirCaja(&error);
    if (c) {
        auto r = c->poner(InicioControllerInterno::claveClustering, _clusteringActivo);
        if (!r)
            error = r.error().mensaje;
    }
    if (!error.isEmpty())
        Registro::depurar(lcInicio, u"Error guardando preferencia de agrupación del mapa: "_s + error);
}

QCoro::Task<> InicioController::alternarSeveridadSilenciada(SeveridadAlarma severidad)
{
    // Called before the signal so that listeners recount with the change made. Nothing of this
    // object is used after the wait, so no QPointer is needed.
    auto tarea = AlarmasSilenciadas::alternar(severidad);
    emit cambiado();
    co_await std::move(tarea);
}

double InicioController::limitarFraccionBienvenida(double fraccion, bool modoAngosto)
{
    const double s = std::clamp(fraccion, 0.0, 1.0);
    if (modoAngosto)
        return s;
    if (s < 1 - 0.8)
        return 0;
    return std::clamp(s, 0.4, 1.0);
}

// Takes the value as given and does not save it: limiting belongs to the caller, and storing to
// guardarFraccionBienvenida().
void InicioController::setFraccionBienvenida(double fraccion)
{
    _fraccionBienvenida = fraccion;
    emit cambiado();
}

// Stores the argument, not the member, and emits nothing; call setFraccionBienvenida() as well if
// the view has to change.
void InicioController::guardarFraccionBienvenida(double fraccion)
{
    QString error;
    Caja* c = InicioControllerInterno::abrirCaja(&error);
    if (c) {
        auto r = c->poner(InicioControllerInterno::claveFraccion, fraccion);
        if (!r)
            error = r.error().mensaje;
    }
    if (!error.isEmpty())
        Registro::depurar(lcInicio, u"Error guardando el reparto bienvenida/carrusel: "_s + error);
}

QCoro::Task<Resultado<std::optional<nlohmann::ordered_json>, QString>>
InicioController::enlaceDe(qint64 idInstalacion)
{
    return _repositorio->enlaceDe(idInstalacion);
}
