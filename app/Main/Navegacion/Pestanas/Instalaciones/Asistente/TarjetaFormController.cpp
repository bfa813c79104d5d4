/*
 * Loads what the installation wizard needs from the backend into _estado, and saves, deletes or
 * deactivates the installation. cargar starts the loads that suit the mode and does not wait for
 * them; each is a coroutine that writes its part of _estado and emits cambiado so that the view
 * can refresh. The controller may be destroyed while a request is in flight, so coroutines that
 * use it afterwards keep a QPointer to it and check that first. guardar, eliminar and alternarBaja
 * share the guardando flag, so only one of them runs at a time.
 */
#include "TarjetaFormController.h"

#include "Main/Navegacion/Pestanas/Instalaciones/Planificacion/PlanificacionRepositorio.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/GuardadoInstalaciones/Instalaciones.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/FilasBackend.h"
#include "Vivo/ControlesVisibles/ControlesVisiblesRepositorio.h"

#include <QDebug>

using namespace Qt::StringLiterals;

namespace TarjetaFormControllerInterno {

void registrar(const QString& suceso, const ErrorBackend& error)
{
    qDebug().noquote() << u"[TarjetaForm] "_s + suceso + u": "_s + error.texto();
}

} // namespace TarjetaFormControllerInterno

TarjetaFormController::TarjetaFormController(std::optional<Tarjeta> editar, bool soloLectura,
                                             ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _estado(std::move(editar), soloLectura)
{
    // A null cliente selects the shared instance; passing one lets the caller choose the backend
    // that the two repositories below will also use.
    ClienteBackend* c = cliente ? cliente : ClienteBackend::instancia();
    _cliente = c;
    _instalaciones = new Instalaciones(c, this);
    _visibles = new ControlesVisiblesRepositorio(c, this);
}

TarjetaFormController::~TarjetaFormController() = default;

ClienteBackend* TarjetaFormController::cliente() const
{
    return _cliente.data();
}

// A new installation loads previous clients and folders; an existing one loads clients, links,
// accesses, notices and visible controls. Read-only mode loads just the links, and only if there
// is an installation. QCoro tasks start running when called, so these loads overlap and may finish
// in any order.
void TarjetaFormController::cargar()
{
    if (!_estado.soloLectura())
        cargarClientesPrevios();
    if (!_estado.editando()) {
        if (!_estado.soloLectura())
            cargarCarpetas();
        return;
    }
    cargarEnlaces();
    if (_estado.soloLectura())
        return;
    cargarAccesos();
    cargarAvisos();
    comprobarControlesVisibles();
}

QCoro::Task<> TarjetaFormController::cargarAvisos()
{
    QPointer<TarjetaFormController> vivo(this);
    const auto id = _estado.editar() ? _estado.editar()->id() : std::nullopt;
    // A card without an id has nothing to read on the server, and the flag stops a second call
    // from starting the same load while one is under way.
    if (!id || _estado.cargandoAvisos)
        co_return;
    _estado.cargandoAvisos = true;
    emit cambiado();
    // Las tres lecturas a la vez; un fallo de cualquiera es el de la carga.
    auto avisos = AvisosCorreo::cargarAvisosCorreo(_cliente, *id);
    auto reglas = AvisosCorreo::alarmasVelmoraDeInstalacion(_cliente, *id);
    auto usuarios = cargarUsuariosAvisos();
    // The three tasks are already running, so awaiting them one after another only collects their
    // results; the total wait is about that of the slowest.
    auto a = co_await std::move(avisos);
    auto r = co_await std::move(reglas);
    auto u = co_await std::move(usuarios);
    if (!vivo)
        co_return;
    _estado.cargandoAvisos = false;
    // Notices and alarms are stored together or not at all: if one read fails, avisosCargados is
    // left as it was. Users that did arrive remain in _estado.usuariosAvisos, so another attempt
    // does not request them again.
    if (a.ok() && r.ok() && u.ok()) {
        _estado.ponerAvisos(a.valor());
        _estado.alarmasVelmora = r.valor();
        _estado.avisosCargados = true;
    } else {
        // Only one error is logged, the first in the order notices, alarms, users, even if several
        // reads failed.
        TarjetaFormControllerInterno::registrar(u"Error cargando avisos"_s, !a.ok()   ? a.error()
                                                                            : !r.ok() ? r.error()
                                                                                      : u.error());
    }
    emit cambiado();
}

QCoro::Task<ResultadoBackend<QList<EstadoTarjetaForm::Json>>> TarjetaFormController::cargarUsuariosAvisos()
{
    using Json = EstadoTarjetaForm::Json;
    // An empty list does not count as loaded and is requested again, unlike in cargarUsuarios,
    // where an empty list is also reused.
    if (_estado.usuariosAvisos && !_estado.usuariosAvisos->isEmpty()) {
        QList<Json> guardados = *_estado.usuariosAvisos;
        co_return guardados;
    }
    QPointer<TarjetaFormController> vivo(this);
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return ErrorBackend::deRed(u"sin cliente del backend"_s);
    const auto r = co_await cliente->desde(u"usuarios"_s)
                       .select(u"id, nombre, email, imagen"_s)
                       .ordenar(u"nombre"_s, false, false)
                       .ejecutar();
    if (!r.ok())
        co_return r.error();
    const Json& datos = r.valor().datos;
    if (!datos.is_array())
        co_return ErrorBackend::deRed(u"respuesta no válida: no es una lista"_s);
    QList<Json> usuarios;
    // Users whose email is null or empty are left out, since these rows are meant for email
    // notices.
    for (const Json& f : datos)
        if (!FilasBackend::textoDe(f, "email").value_or(QString()).isEmpty())
            usuarios << f;
    // If the controller has gone, the list is still returned to whoever awaits it, but there is
    // nowhere to keep it.
    if (vivo)
        _estado.usuariosAvisos = usuarios;
    co_return usuarios;
}

QCoro::Task<ResultadoBackend<std::pair<int, int>>>
TarjetaFormController::enviarPruebaAvisos(EstadoTarjetaForm::Json cuerpo)
{
    // After the wait this coroutine uses only its local variables and a static function, so it
    // needs no check that the controller is alive.
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return ErrorBackend::deRed(u"sin cliente del backend"_s);
    auto r = co_await cliente->invocar(u"probar-avisos-correo"_s, std::move(cuerpo));
    if (!r.ok())
        co_return r.error();
    co_return EstadoTarjetaForm::cuentasPrueba(r.valor().json);
}

QCoro::Task<ResultadoBackend<QList<EstadoTarjetaForm::Json>>> TarjetaFormController::cargarUsuarios()
{
    using Json = EstadoTarjetaForm::Json;
    // Una copia: QCoro mueve lo que recibe un co_return de otro tipo, y se llevaría la lista guardada.
    if (_estado.usuariosAcceso) {
        // An empty list is also valid here: it means that administrators were the only users
        // found.
        QList<Json> guardados = *_estado.usuariosAcceso;
        co_return guardados;
    }
    QPointer<TarjetaFormController> vivo(this);
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return ErrorBackend::deRed(u"sin cliente del backend"_s);
    const auto r = co_await cliente->desde(u"usuarios"_s)
                       .select(u"id, nombre, email, imagen, rol, alarmas_severidades, alarmas_dias_max, "
                               u"graficas_minutos_max"_s)
                       .ordenar(u"nombre"_s, false, false)
                       .ejecutar();
    if (!r.ok())
        co_return r.error();
    const Json& datos = r.valor().datos;
    if (!datos.is_array())
        co_return ErrorBackend::deRed(u"respuesta no válida: no es una lista"_s);
    QList<Json> usuarios;
    // The presence of an admin row shows that the whole table could be read. Rows [admin, A, B]
    // give [A, B]; a lone row [A] gives the permission error below and is not stored, so the next
    // call asks again. A row without rol counts as an ordinary user.
    bool conAdministrador = false;
    for (const Json& f : datos) {
        if (FilasBackend::textoDe(f, "rol").value_or(QString()) == u"admin"_s)
            conAdministrador = true;
        else
            usuarios << f;
    }
    // Un administrador se ve a sí mismo en la lista; quien no lo es solo ve su propia fila, y no se le
    // ofrece como si fueran todos.
    if (!conAdministrador)
        co_return ErrorBackend::deRed(u"sin permiso para leer los usuarios"_s);
    if (vivo)
        _estado.usuariosAcceso = usuarios;
    co_return usuarios;
}

QCoro::Task<> TarjetaFormController::cargarClientesPrevios()
{
    QPointer<TarjetaFormController> vivo(this);
    // The repository is a local of the coroutine, so it stays alive in its frame until the reply
    // arrives.
    PlanificacionRepositorio repositorio(cliente());
    auto r = co_await repositorio.clientesPrevios();
    // A failure is not logged or announced: the previous list of clients simply stays as it was.
    if (!vivo || !r.ok())
        co_return;
    _clientesPrevios = r.valor();
    emit cambiado();
}

QCoro::Task<> TarjetaFormController::cargarEnlaces()
{
    QPointer<TarjetaFormController> vivo(this);
    const auto id = _estado.editar() ? _estado.editar()->id() : std::nullopt;
    if (!id)
        co_return;
    // The flag goes up before the first cambiado and comes down before the last, on success and on
    // failure alike, so the view can tell a load in progress from a finished one.
    _estado.cargandoEnlaces = true;
    emit cambiado();
    auto r = co_await _instalaciones->cargarEnlacesInstalacion(*id);
    if (!vivo)
        co_return;
    _estado.cargandoEnlaces = false;
    if (r.ok()) {
        _estado.ponerEnlacesCargados(std::move(r).valor());
    } else {
        TarjetaFormControllerInterno::registrar(u"Error cargando enlaces"_s, r.error());
    }
    emit cambiado();
}

QCoro::Task<> TarjetaFormController::cargarAccesos()
{
    QPointer<TarjetaFormController> vivo(this);
    const auto id = _estado.editar() ? _estado.editar()->id() : std::nullopt;
    if (!id || _estado.cargandoAccesos)
        co_return;
    _estado.cargandoAccesos = true;
    emit cambiado();
    const auto r = co_await _instalaciones->cargarAccesosInstalacion(*id);
    if (!vivo)
        co_return;
    // Lowered before looking at the result, so a failed load can be started again.
    _estado.cargandoAccesos = false;
    if (r.ok())
        _estado.aplicarAccesos(r.valor());
    else
        TarjetaFormControllerInterno::registrar(u"Error cargando accesos"_s, r.error());
    emit cambiado();
}

QCoro::Task<> TarjetaFormController::cargarCarpetas()
{
    QPointer<TarjetaFormController> vivo(this);
    auto r = co_await _instalaciones->cargarCarpetas();
    if (!vivo)
        co_return;
    // On failure todasCarpetas keeps its earlier value and cambiado is not emitted, as nothing has
    // changed.
    if (!r.ok()) {
        TarjetaFormControllerInterno::registrar(u"Error cargando carpetas"_s, r.error());
        co_return;
    }
    _estado.todasCarpetas = std::move(r).valor();
    emit cambiado();
}

QCoro::Task<> TarjetaFormController::comprobarControlesVisibles()
{
    QPointer<TarjetaFormController> vivo(this);
    const auto id = _estado.editar() ? _estado.editar()->id() : std::nullopt;
    if (!id)
        co_return;
    const auto r = co_await _visibles->visiblesDe(*id);
    // If the query fails, hayControlesVisibles keeps its previous value instead of being taken as
    // "there are none".
    if (!vivo || !r.ok())
        co_return;
    _estado.hayControlesVisibles = !r.valor().isEmpty();
    emit cambiado();
}

// Uploads the pending images, saves the installation and then deletes the images left without use;
// the order matters because each step relies on the result of the one before. On success guardando
// stays true and cambiado is not emitted, so a later call to guardar, eliminar or alternarBaja on
// this controller returns at its first check. On a save error the flag is lowered and the user can
// try again.
QCoro::Task<ResultadoBackend<qint64>> TarjetaFormController::guardar()
{
    QPointer<TarjetaFormController> vivo(this);
    if (_estado.guardando)
        co_return ErrorBackend::deRed(u"ya hay un guardado en curso"_s);
    _estado.guardando = true;
    // The failed images belong to a single attempt; those of the previous one must not be reported
    // again.
    _imagenesNoSubidas.clear();
    emit cambiado();
    // Primero las imágenes que esperan en los enlaces: con sus URLs en la lista, un guardado que falle y se
    // repita no las sube otra vez. La que no sube deja la imagen de antes y se avisa.
    if (_estado.enlacesCargados && !_estado.subidasPendientes.isEmpty()) {
        auto subida = ImagenesEnlaces::subirPendientes(_cliente, _estado.enlaces, _estado.subidasPendientes);
        auto subidos = co_await std::move(subida);
        if (!vivo)
            co_return ErrorBackend::deRed(u"asistente cerrado"_s);
        _estado.enlaces = std::move(subidos.enlaces);
        // The whole set is emptied, including the images that failed, so a repeated save does not
        // try those again.
        _estado.subidasPendientes.clear();
        // Uploads accumulate over the attempts of this session. An image uploaded in a failed save
        // and replaced before the next one is in no link any more, and this set is what lets the
        // cleanup find it.
        _subidasSesion.unite(subidos.subidas);
        _imagenesNoSubidas = std::move(subidos.fallidos);
    }
    // Con nombre antes de la espera: GCC 12 destruye dos veces un agregado creado en la expresión de un
    // co_await.
    Instalaciones::Guardado guardado = _estado.guardado();
    auto r = co_await _instalaciones->guardarInstalacion(std::move(guardado));
    // The outcome of the save still reaches the caller, but the cleanup of images is skipped
    // because it needs the controller's state.
    if (!vivo)
        co_return r;
    if (!r.ok()) {
        TarjetaFormControllerInterno::registrar(u"Error guardando"_s, r.error());
        _estado.guardando = false;
        emit cambiado();
        co_return r;
    }
    // Guardado: las imágenes de los enlaces que ya no usa ninguno (reemplazadas, quitadas, de enlaces
    // quitados) se borran sin esperar; un fallo solo se anota.
    if (_estado.enlacesCargados) {
        // With {a, b} loaded, {c, d} uploaded in this session and {b, d} in use now, {a, c} is
        // left to delete. This waits for a successful save: deleting earlier would leave the
        // stored links pointing to missing images if the save failed.
        QSet<QString> sinUso = _estado.urlsEnlacesCargados;
        sinUso.unite(_subidasSesion);
        sinUso.subtract(ImagenesEnlaces::urlsPropias(_estado.enlaces));
        if (!sinUso.isEmpty())
            _borrado.emplace(ImagenesEnlaces::borrarSinUso(_cliente, std::move(sinUso)));
    }
    co_return r;
}

QCoro::Task<bool> TarjetaFormController::eliminar()
{
    QPointer<TarjetaFormController> vivo(this);
    const auto id = _estado.editar() ? _estado.editar()->id() : std::nullopt;
    // The caller gets the same false for a card without an id, for an operation already in
    // progress and for a backend error; only the last is logged.
    if (!id || _estado.guardando)
        co_return false;
    _estado.guardando = true;
    emit cambiado();
    const auto r = co_await _instalaciones->eliminarInstalacion(*id);
    // Here false means that the controller has gone, not that the deletion failed: the request had
    // already been answered.
    if (!vivo)
        co_return false;
    if (!r.ok()) {
        TarjetaFormControllerInterno::registrar(u"Error eliminando"_s, r.error());
        _estado.guardando = false;
        emit cambiado();
        co_return false;
    }
    co_return true;
}

QCoro::Task<bool> TarjetaFormController::alternarBaja()
{
    QPointer<TarjetaFormController> vivo(this);
    const auto id = _estado.editar() ? _estado.editar()->id() : std::nullopt;
    if (!id || _estado.guardando)
        co_return false;
    // The new value is the opposite of the loaded one, so an active installation (baja false)
    // sends true. The card in _estado is not updated after a success and keeps its old value.
    const bool baja = !_estado.editar()->baja();
    _estado.guardando = true;
    emit cambiado();
    const auto r = co_await _instalaciones->cambiarBajaInstalacion(*id, baja);
    if (!vivo)
        co_return false;
    if (!r.ok()) {
        TarjetaFormControllerInterno::registrar(u"Error cambiando la baja"_s, r.error());
        _estado.guardando = false;
        emit cambiado();
        co_return false;
    }
    co_return true;
}
