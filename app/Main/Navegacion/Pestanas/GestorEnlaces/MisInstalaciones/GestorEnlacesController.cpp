/*
 * Loads a user's links, groups, pins and permissions from the backend, keeps them in memory for
 * the view and coordinates the alarm, control and activity subcontrollers of the open card. The
 * constructor starts cargarLinks, which commits its results after its last reply and then passes
 * on the cloud token, opens any pending link and starts the alarm and cover value reads. Changes
 * to pins, order and size are applied in memory first, announced with cambiado, written through
 * queues held by key and undone if the backend fails. Coroutines that touch members after a
 * co_await hold a QPointer to the controller and check it first, because the controller may be
 * destroyed meanwhile. Generation counters discard cloud replies that a newer request has
 * overtaken.
 */
#include "GestorEnlacesController.h"

#include "GestorEnlacesRepositorio.h"
#include "ValorPortada.h"

#include "Dravium/AlarmasController.h"
#include "Dravium/AlarmasResumen.h"
#include "Dravium/DraviumCliente.h"
#include "Main/Compartido/AlarmasSilenciadas.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Actividad/ActividadController.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Toolkit/EsperaSenal.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Temporizador.h"
#include "TokensGestorEnlaces.h"
#include "Vivo/Controles/ControlesController.h"
#include "Vivo/Visor/DiagramaEnlaceController.h"
#include "Vivo/Visor/DiagramaEnlaceVista.h"

#include <QRegularExpression>
#include <QTimer>

#include <algorithm>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;
using namespace RegistrosGestor;

namespace GestorEnlacesControllerInterno {

// These are private use code points: they show as icons only when drawn with the icon font, and as
// plain text they have no meaning.
const QString iconoError = u"\ue000"_s;         // error
const QString iconoErrorContorno = u"\ue001"_s; // error_outline
const QString iconoBloqueo = u"\ue14b"_s;       // block
const QString iconoFijado = u"\uf10d"_s;        // push_pin
const QString iconoOrden = u"\ue053"_s;         // sort_by_alpha

// Tries the text as it comes and shortens the fraction only if that fails. A value that is not a
// string, or still does not parse, gives nullopt, and cargarLinks then drops that pin.
std::optional<QDateTime> leerFecha(const Json& valor)
{
    if (!valor.is_string())
        return std::nullopt;
    QString t = QString::fromStdString(valor.get<std::string>());
    auto fecha = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!fecha.isValid()) {
        // Fracciones de más de tres cifras ("…:00.123456+00:00").
        static const QRegularExpression fraccion(u"(\\.\\d{3})\\d+"_s);
        // Keeps the point and three digits and drops the rest, so 12:30:00.123456+00:00 becomes
        // 12:30:00.123+00:00 with its offset intact.
        t.replace(fraccion, u"\\1"_s);
        fecha = QDateTime::fromString(t, Qt::ISODateWithMs);
    }
    return fecha.isValid() ? std::optional<QDateTime>(fecha) : std::nullopt;
}

// Reanuda tras la lectura del repositorio; sin él (el gestor se fue), falla sin preguntar.
QCoro::Task<ResultadoBackend<std::optional<Tarjeta>>> leerInstalacion(QPointer<GestorEnlacesRepositorio> repo,
                                                                      qint64 enlaceId)
{
    if (!repo)
        co_return ErrorBackend::deRed(u"sin el gestor de enlaces"_s);
    co_return co_await repo->instalacionDeEnlace(enlaceId);
}

} // namespace GestorEnlacesControllerInterno

LectorInstalacion GestorEnlacesController::lectorInstalacion() const
{
    // The reader captures the repository through a QPointer and not the controller, so it can
    // outlive both: once the repository is gone, it answers with a network error.
    QPointer<GestorEnlacesRepositorio> repo(_repo);
    return
        [repo](qint64 enlaceId) { return GestorEnlacesControllerInterno::leerInstalacion(repo, enlaceId); };
}

QCoro::Task<ResultadoBackend<Tarjeta>> GestorEnlacesController::cargarInstalacion(qint64 id)
{
    return _repo->instalacion(id);
}

// The subcontrollers are created with this object as parent and must exist before cargarLinks
// runs, since that coroutine ends by using them.
GestorEnlacesController::GestorEnlacesController(QString usuarioId, bool esAdmin,
                                                 std::optional<qint64> enlaceAAbrir,
                                                 std::function<void()> alConsumido, Dependencias dependencias,
                                                 QObject* padre)
    : QObject(padre), _usuarioId(std::move(usuarioId)), _esAdmin(esAdmin),
      _alConsumido(std::move(alConsumido)), _enlaceAAbrir(enlaceAAbrir),
      _dependencias(std::move(dependencias)), _tabDetalle(u"resumen"_s)
{
    // An injected backend wins over the shared instance. The choice is written back to
    // _dependencias so that later readers get the same backend as the repository.
    ClienteBackend* backend = _dependencias.backend ? _dependencias.backend : ClienteBackend::instancia();
    _dependencias.backend = backend;
    _repo = new GestorEnlacesRepositorio(backend, this);
    _alarmasController = new AlarmasController(this);
    ControlesController::Dependencias dc;
    dc.backend = backend;
    _controlesController = new ControlesController(dc, this);
    _actividadController = new ActividadController(backend, this);
    // The factory is set before cargarLinks can hand over a token, so the subcontrollers build
    // their clients with the injected one from the start.
    if (_dependencias.fabricaCloud) {
        _alarmasController->setFabricaCliente(_dependencias.fabricaCloud);
        _controlesController->setFabricaCliente(_dependencias.fabricaCloud);
    }
    // A change in a subcontroller or in the silenced alarms is passed on as this object's own
    // cambiado, so the view has a single signal to follow.
    connect(_alarmasController, &ControladorCloud::cambiado, this, &GestorEnlacesController::cambiado);
    connect(_controlesController, &ControladorCloud::cambiado, this, &GestorEnlacesController::cambiado);
    connect(&AlarmasSilenciadas::instancia(), &AlarmasSilenciadas::cambiado, this,
            &GestorEnlacesController::cambiado);
    if (!_dependencias.sinSilenciadas)
        AlarmasSilenciadas::cargar();
    // Set before the load starts, because cargarLinks looks at it once the links are in memory.
    _enlacePendienteId = enlaceAAbrir;
    cargarLinks();
    _temporizadorPortada = new Temporizador(this);
    _temporizadorPortada->setIntervalo(periodoPortada);
    // Cover values are refreshed periodically only while the cards are in view: an open card or an
    // overlay skips that tick, and the timer keeps running.
    connect(_temporizadorPortada, &Temporizador::disparado, this, [this] {
        if (!_indiceSeleccionado && !_overlay)
            cargarValoresPortada();
    });
    _temporizadorPortada->iniciar();
}

// Signals are disconnected before each dispose, so whatever a subcontroller emits while shutting
// down does not reach a half destroyed controller. The QObject children themselves are deleted
// later, by the base destructor.
GestorEnlacesController::~GestorEnlacesController()
{
    // This timer exists only after a user who is not an administrator has opened a card, hence the
    // null check.
    if (_temporizadorCierre)
        _temporizadorCierre->detener();
    _temporizadorPortada->detener();
    disconnect(_alarmasController, nullptr, this, nullptr);
    _alarmasController->dispose();
    disconnect(_controlesController, nullptr, this, nullptr);
    _controlesController->dispose();
    _actividadController->cerrar();
    disconnect(&AlarmasSilenciadas::instancia(), nullptr, this, nullptr);
    if (_controladorVistaDiagrama)
        _controladorVistaDiagrama->dispose();
}

void GestorEnlacesController::actualizar(std::optional<qint64> enlaceAAbrir,
                                         std::function<void()> alConsumido)
{
    // The callback is replaced before trying to open, so a link opened by this same call notifies
    // the new one.
    _alConsumido = std::move(alConsumido);
    const auto anterior = _enlaceAAbrir;
    _enlaceAAbrir = enlaceAAbrir;
    // Only a link different from the previous one is queued. Repeating the same id does not reopen
    // a card that the user has since closed, but passing nullopt in between makes that id count as
    // new again.
    if (enlaceAAbrir && enlaceAAbrir != anterior) {
        _enlacePendienteId = enlaceAAbrir;
        intentarAbrirEnlacePendiente();
    }
}

void GestorEnlacesController::_avisar(const QString& texto, const QString& icono, QRgb fondo)
{
    emit mensaje(Mensaje{texto, icono, fondo});
}

// Builds a cloud client for a single round of reads. The callers keep it in a QPointer, and close
// it and schedule its deletion when the reply arrives.
DraviumCliente* GestorEnlacesController::_clienteCloud(std::optional<QString> token) const
{
    if (_dependencias.fabricaCloud)
        return _dependencias.fabricaCloud(std::move(token));
    return ControladorCloud::fabricaPorDefecto(std::move(token));
}

// ── Carga ────────────────────────────────────────────────────────────────────────────────────────

QCoro::Task<> GestorEnlacesController::cargarLinks()
{
    // Tracks whether the controller still exists: after a co_await, touching any member is valid
    // only if this pointer is not null.
    QPointer<GestorEnlacesController> vivo(this);
    _cargando = true;
    emit cambiado();
    // Common exit for failures: it ends the loading state and leaves the lists from the previous
    // load as they were. It touches members, so it may be called only after checking vivo.
    auto fallar = [&](const QString& motivo) {
        qCDebug(registroGestorEnlaces).noquote() << "Error cargando enlaces:" << motivo;
        _cargando = false;
        emit cambiado();
        _avisar(u"Error al cargar enlaces"_s, GestorEnlacesControllerInterno::iconoError,
                TokensGestorEnlaces::rojoError);
    };
    // The three tasks are created before the first co_await. QCoro tasks start at once, so the
    // requests overlap instead of adding up their waiting times.
    auto tareaUsuario = _repo->filaUsuario(_usuarioId);
    auto tareaGrupos = _repo->grupos();
    auto tareaFijados = _repo->fijados(_usuarioId);
    auto usuario = co_await std::move(tareaUsuario);
    auto filasGrupos = co_await std::move(tareaGrupos);
    auto filasFijados = co_await std::move(tareaFijados);
    if (!vivo)
        co_return;
    if (!usuario.ok() || !filasGrupos.ok() || !filasFijados.ok()) {
        fallar(!usuario.ok()
                   ? usuario.error().texto()
                   : (!filasGrupos.ok() ? filasGrupos.error().texto() : filasFijados.error().texto()));
        co_return;
    }
    const Json& fila = usuario.valor();
    std::optional<QString> token;
    if (const Json* t = campo(fila, "cloud_dravium_token"); t && t->is_string())
        token = QString::fromStdString(t->get<std::string>());
    // An administrator gets the default policies, whatever their own row says.
    const PoliticaAlarmas politicaAlarmas = _esAdmin ? PoliticaAlarmas() : PoliticaAlarmas::desdeFila(fila);
    const PoliticaGraficas politicaGraficas =
        _esAdmin ? PoliticaGraficas() : PoliticaGraficas::desdeFila(fila);

    // Quien no es administrador ve solo las instalaciones de su lista; sin lista, ninguna.
    std::optional<QStringList> visibles;
    // A missing or null column leaves visibles unset, which for a normal user means no links. A
    // value of another type aborts the load instead of being taken as an empty list.
    if (const Json* ids = campo(fila, "instalaciones_visibles_ids"); ids && !ids->is_null()) {
        if (!ids->is_array()) {
            fallar(u"instalaciones_visibles_ids no es una lista"_s);
            co_return;
        }
        QStringList lista;
        for (const Json& id : *ids)
            if (const auto t = texto(id))
                lista.append(*t);
        visibles = lista;
    }
    QList<Json> enlaces;
    // With no list or an empty one the query is skipped and enlaces stays empty. An administrator
    // passes nullopt, meaning no list to restrict by.
    if (_esAdmin || (visibles && !visibles->isEmpty())) {
        auto tareaEnlaces = _repo->enlaces(_esAdmin ? std::nullopt : visibles);
        auto leidos = co_await std::move(tareaEnlaces);
        if (!vivo)
            co_return;
        if (!leidos.ok()) {
            fallar(leidos.error().texto());
            co_return;
        }
        enlaces = std::move(leidos.valor());
    }

    auto procesados = procesarGrupos(filasGrupos.valor(), enlaces, _esAdmin);
    QHash<qint64, QDateTime> fijadosEnlaces;
    QHash<qint64, QDateTime> fijadosGrupos;
    // A pin row counts for a link if it has a whole enlace_id, and otherwise for a group. Rows
    // without a readable date are skipped, because the date is what marks a card as pinned.
    for (const Json& f : filasFijados.valor()) {
        const Json* cuando = campo(f, "fijado_at");
        const auto fecha = cuando ? GestorEnlacesControllerInterno::leerFecha(*cuando) : std::nullopt;
        if (!fecha)
            continue;
        if (const Json* e = campo(f, "enlace_id"); e && entero(*e))
            fijadosEnlaces.insert(*entero(*e), *fecha);
        else if (const Json* g = campo(f, "grupo_id"); g && entero(*g))
            fijadosGrupos.insert(*entero(*g), *fecha);
    }

    // Works out which group should be open after the load, without touching _grupoAbierto yet,
    // because one more request can still fail.
    std::optional<Json> grupoAbierto;
    if (!_grupoAbierto) {
        // A normal user whose links all belong to a single group goes straight into it. With no
        // links at all, all_of is true, so a single empty group opens too.
        const bool todosAgrupados = std::all_of(enlaces.cbegin(), enlaces.cend(), [&](const Json& e) {
            const auto id = idDe(e);
            return id && procesados.idsEnGrupos.contains(*id);
        });
        if (!_esAdmin && procesados.grupos.size() == 1 && todosAgrupados)
            grupoAbierto = procesados.grupos.first();
    } else {
        // A group that was already open is looked up again by id to take its new contents. If it
        // no longer exists, grupoAbierto stays empty and the view returns to the root.
        const auto abierto = idDe(*_grupoAbierto);
        for (const Json& g : procesados.grupos)
            if (idDe(g) == abierto)
                grupoAbierto = g;
    }

    auto tareaPermisos = _repo->permisos(_usuarioId);
    auto filasPermisos = co_await std::move(tareaPermisos);
    if (!vivo)
        co_return;
    if (!filasPermisos.ok()) {
        fallar(filasPermisos.error().texto());
        co_return;
    }

    // Read after the last wait and before _enlaces is replaced: the user may have opened or closed
    // a card in the meantime, and the index only makes sense against the old list.
    const std::optional<qint64> abiertoId = _indiceSeleccionado && *_indiceSeleccionado < _enlaces.size()
                                                ? idDe(_enlaces[*_indiceSeleccionado])
                                                : std::nullopt;
    // From here to the cambiado below there is no co_await, so the view never sees new links
    // together with old permissions or groups.
    _permisos.clear();
    // Only a JSON true grants the permission: a missing column, a null or the text "true" counts
    // as false.
    auto verdadero = [](const Json& f, const char* clave) {
        const Json* v = campo(f, clave);
        return v && v->is_boolean() && v->get<bool>();
    };
    for (const Json& f : filasPermisos.valor()) {
        const Json* inst = campo(f, "instalacion_id");
        if (!inst)
            continue;
        _permisos.insert(texto(*inst).value_or(QString()),
                         Permisos{verdadero(f, "ver_alarmas"), verdadero(f, "ver_controles"),
                                  verdadero(f, "modificar_controles"), verdadero(f, "ver_actividad")});
    }
    // The filter remembers results computed from the previous links, so they are dropped along
    // with them.
    _filtro.olvidar();
    _enlaces = std::move(enlaces);
    _grupos = std::move(procesados.grupos);
    _idsEnlacesEnGrupos = std::move(procesados.idsEnGrupos);
    _fijadosEnlaces = std::move(fijadosEnlaces);
    _fijadosGrupos = std::move(fijadosGrupos);
    _tamanoTarjeta = TamanoTarjeta::desdeClave(
        campo(fila, "tamano_tarjetas") ? *campo(fila, "tamano_tarjetas") : Json(nullptr));
    _ordenTarjetas = OrdenTarjetas::leerOrdenTarjetas(
        campo(fila, "orden_tarjetas") ? *campo(fila, "orden_tarjetas") : Json(nullptr));
    _verConexion = verdadero(fila, "ver_conexion_tarjetas");
    // If the user wants to see the connection state, it stays as loading until
    // cargarAlarmasActivas answers or finds nothing to ask.
    _cargandoConexion = _verConexion;
    _cargando = false;
    _politicaGraficas = politicaGraficas;
    _grupoAbierto = std::move(grupoAbierto);
    bool cerrar = false;
    // The open card is followed by id, not by position: if link 7 was at index 2 and now comes
    // first, the index becomes 0. If it is gone, the card has to be closed.
    if (abiertoId) {
        _indiceSeleccionado.reset();
        for (int i = 0; i < _enlaces.size(); ++i)
            if (idDe(_enlaces[i]) == abiertoId)
                _indiceSeleccionado = i;
        cerrar = !_indiceSeleccionado;
    }
    emit cambiado();
    // Closing waits until the new state is complete, because cerrarCard emits cambiado several
    // times.
    if (cerrar)
        cerrarCard();

    // Token and policy are delivered before the pending link is opened, so the panels opened by
    // seleccionarCard already work with the new ones.
    _alarmasController->setToken(token);
    _controlesController->setToken(token);
    _alarmasController->setPolitica(politicaAlarmas);
    _tokenCloud = token;

    // This works here because _cargando is already false; while loading, the call would return
    // without doing anything.
    intentarAbrirEnlacePendiente();
    cargarAlarmasActivas(token, _enlaces, politicaAlarmas);
    cargarValoresPortada();
}

// Rereads only the groups and distributes the links already in memory among them. If the read
// fails, the current groups stay and the user is told.
QCoro::Task<> GestorEnlacesController::recargarGrupos()
{
    QPointer<GestorEnlacesController> vivo(this);
    auto tarea = _repo->grupos();
    auto filas = co_await std::move(tarea);
    if (!vivo)
        co_return;
    if (!filas.ok()) {
        _avisar(u"Error al actualizar los grupos"_s, GestorEnlacesControllerInterno::iconoError,
                TokensGestorEnlaces::rojoError);
        co_return;
    }
    auto procesados = procesarGrupos(filas.valor(), _enlaces, _esAdmin);
    _filtro.olvidar();
    _grupos = std::move(procesados.grupos);
    _idsEnlacesEnGrupos = std::move(procesados.idsEnGrupos);
    // _grupoAbierto is a copy, so it has to be replaced by the fresh group with the same id, or
    // emptied if that group no longer exists.
    if (_grupoAbierto) {
        const auto abierto = idDe(*_grupoAbierto);
        std::optional<Json> encontrado;
        for (const Json& g : _grupos)
            if (idDe(g) == abierto)
                encontrado = g;
        _grupoAbierto = std::move(encontrado);
    }
    emit cambiado();
}

// An administrator passes every check. For anyone else, an installation without a permission row
// is denied, and so is one whose text does not match the key stored by cargarLinks.
bool GestorEnlacesController::puede(const QString& permiso, const QString& instalacion) const
{
    if (_esAdmin)
        return true;
    const auto it = _permisos.constFind(instalacion);
    return it != _permisos.constEnd() && it->de(permiso);
}

// Used when there is nothing to ask the cloud. It also ends the connection loading state, which
// would otherwise stay on with no reply to turn it off.
void GestorEnlacesController::_olvidarAlarmasYConexion()
{
    _alarmasPorInstalacion.clear();
    _instalacionesRespondidas.clear();
    _instalacionesDesconectadas.clear();
    _cargandoConexion = false;
    emit cambiado();
}

// The arguments are taken by value because they live in the coroutine: _enlaces may be replaced by
// another load while this one waits.
QCoro::Task<> GestorEnlacesController::cargarAlarmasActivas(std::optional<QString> token, QList<Json> enlaces,
                                                            PoliticaAlarmas politica)
{
    QPointer<GestorEnlacesController> vivo(this);
    // Incremented before the early exits, so a request still under way cannot refill the data that
    // those exits clear.
    const int generacion = ++_generacionAlarmas;
    // A normal user without a token has nothing to ask. An administrator goes on even without one.
    if (!_esAdmin && (!token || token->trimmed().isEmpty())) {
        _olvidarAlarmasYConexion();
        co_return;
    }
    // Splits the active links into installations whose alarms may be seen and installations of
    // which only the connection state is wanted.
    QSet<QString> deAlarmas;
    QSet<QString> deConexion;
    for (const Json& e : enlaces) {
        const auto uuid = cloudUuid(e);
        if (!activo(e) || !uuid)
            continue;
        if (puede(u"ver_alarmas"_s, instalacionTexto(e)))
            deAlarmas.insert(*uuid);
        else if (_verConexion)
            deConexion.insert(*uuid);
    }
    // Two cards can share a uuid with different permissions. If one of them allows alarms, the
    // uuid stays in deAlarmas only; otherwise its alarms would be removed from the reply further
    // down.
    deConexion.subtract(deAlarmas);
    if (deAlarmas.isEmpty() && deConexion.isEmpty()) {
        _olvidarAlarmasYConexion();
        co_return;
    }
    QPointer<DraviumCliente> cliente = _clienteCloud(token);
    // The reader writes here through a plain pointer, so this shared pointer has to stay in the
    // coroutine until the reply has arrived.
    auto desconectadas = std::make_shared<QSet<QString>>();
    QStringList todos(deAlarmas.cbegin(), deAlarmas.cend());
    for (const QString& u : deConexion)
        todos.append(u);
    // The iteration order of a QSet is not fixed; sorting makes the same installations go out in
    // the same order every time.
    todos.sort();
    auto tarea = alarmasEnCursoPorInstalacion(cliente, desconectadas.get(), politica, todos);
    auto respuesta = co_await std::move(tarea);
    // The client is closed even if the controller has gone, so this step comes before checking
    // vivo.
    if (cliente) {
        cliente->cerrar();
        cliente->deleteLater();
    }
    if (!vivo)
        co_return;
    // The installations that answered are noted before the removal below. Those asked only for
    // their connection thus count as answered, although their alarms are not kept.
    const QList<QString> claves = respuesta.keys();
    const QSet<QString> respondidas(claves.cbegin(), claves.cend());
    for (const QString& u : deConexion)
        respuesta.remove(u);
    // If another call has started since, its result is the one that counts and this one is dropped
    // whole.
    if (generacion != _generacionAlarmas)
        co_return;
    _alarmasPorInstalacion = std::move(respuesta);
    _instalacionesRespondidas = respondidas;
    _instalacionesDesconectadas = *desconectadas;
    _cargandoConexion = false;
    emit cambiado();
}

// Gathers the cover values configured on the active cards whose controls the user may see, reads
// them in one request and replaces the cache with the reply.
QCoro::Task<> GestorEnlacesController::cargarValoresPortada()
{
    QPointer<GestorEnlacesController> vivo(this);
    // Advances even when nothing is requested in the end, which also invalidates a previous read
    // still waiting.
    const int generacion = ++_generacionValores;
    PedidoValoresPortada pedido;
    for (const Json& e : _enlaces) {
        const Json* columna = campo(e, "valores_portada");
        const auto valores = ValorPortada::deLista(columna ? *columna : Json(nullptr));
        const auto uuid = cloudUuid(e);
        if (valores.isEmpty() || !activo(e) || !uuid || !puede(u"ver_controles"_s, instalacionTexto(e)))
            continue;
        // The request is grouped by uuid and control with a set of parameters, so a value shown on
        // two cards of the same installation is read once.
        for (const ValorPortada& v : valores)
            pedido[*uuid][v.controlUuid].insert(v.parametroId);
    }
    // Sin token no se pide nada, tampoco para un administrador.
    if (pedido.empty() || !_tokenCloud || _tokenCloud->trimmed().isEmpty()) {
        // Old values are removed when they no longer correspond to any request; cambiado is
        // emitted only if there was something to remove.
        if (!_valoresPortada.isEmpty()) {
            _valoresPortada.clear();
            emit cambiado();
        }
        co_return;
    }
    QPointer<DraviumCliente> cliente = _clienteCloud(_tokenCloud);
    auto rechazados = std::make_shared<QSet<QString>>();
    auto tarea = leerValoresPortada(cliente, std::move(pedido), rechazados);
    auto leidos = co_await std::move(tarea);
    if (cliente) {
        cliente->cerrar();
        cliente->deleteLater();
    }
    // Both checks come after the client is closed, so a late reply also releases its client.
    if (!vivo || generacion != _generacionValores)
        co_return;
    _valoresPortada = std::move(leidos);
    avisarRechazoPortada(*rechazados);
    emit cambiado();
}

// Los valores de portada que el cloud no da a este usuario se quedan en "—": se dice por qué, una vez por
// pantalla, con las instalaciones afectadas (otra vez solo si vuelve a rechazar después de dar).
void GestorEnlacesController::avisarRechazoPortada(const QSet<QString>& rechazados)
{
    QStringList nuevas;
    for (const Json& e : std::as_const(_enlaces)) {
        const auto uuid = cloudUuid(e);
        // Skips installations already announced. Inserting the uuid just below also means that a
        // second card with the same uuid does not repeat the name.
        if (!uuid || !rechazados.contains(*uuid) || _rechazadosAvisados.contains(*uuid))
            continue;
        _rechazadosAvisados.insert(*uuid);
        const Json* inst = campo(e, "instalaciones");
        const Json* nombre = inst ? campo(*inst, "nombre") : nullptr;
        if (nombre && nombre->is_string())
            nuevas.append(QString::fromStdString(nombre->get<std::string>()));
    }
    // Forgets those that are no longer rejected. If X is rejected in two rounds in a row there is
    // one notice; if a third round accepts it and a fourth rejects it, there is another.
    _rechazadosAvisados.intersect(rechazados);
    if (nuevas.isEmpty())
        return;
    // Different uuids can carry the same installation name, which should appear once in the
    // message.
    nuevas.removeDuplicates();
    const MotivoErrorDravium motivo(MotivoErrorDravium::noAutorizado);
    _avisar(motivo.titulo() + u" ("_s + nuevas.join(u", "_s) + u"). "_s + motivo.explicacion(),
            GestorEnlacesControllerInterno::iconoBloqueo, TokensGestorEnlaces::grisOscuro);
}

// Does nothing until the links are loaded. If the id is not in the list it stays pending, so a
// later load can still open it.
void GestorEnlacesController::intentarAbrirEnlacePendiente()
{
    if (!_enlacePendienteId || _cargando)
        return;
    for (int i = 0; i < _enlaces.size(); ++i) {
        if (idDe(_enlaces[i]) == _enlacePendienteId) {
            // Cleared before opening, because seleccionarCard emits cambiado and a reentrant call
            // must not open it again. The request also counts as consumed when the link turns out
            // to be disabled.
            _enlacePendienteId.reset();
            seleccionarCard(i);
            if (_alConsumido)
                _alConsumido();
            return;
        }
    }
}

QList<Json> GestorEnlacesController::enlacesSueltos() const
{
    QList<Json> sueltos;
    // A link without a readable id cannot be matched to a group, so it is treated as loose and
    // remains visible.
    for (const Json& e : _enlaces)
        if (const auto id = idDe(e); !id || !_idsEnlacesEnGrupos.contains(*id))
            sueltos.append(e);
    return sueltos;
}

// Same condition that makes cargarLinks open the only group by itself. volverRaiz uses it to avoid
// leaving a root that would hold nothing but that group.
bool GestorEnlacesController::grupoUnicoForzado() const
{
    return !_esAdmin && _grupos.size() == 1 && enlacesSueltos().isEmpty();
}

void GestorEnlacesController::abrirGrupo(const Json& grupo)
{
    if (!activo(grupo)) {
        _avisar(u"Este grupo está deshabilitado"_s, GestorEnlacesControllerInterno::iconoBloqueo,
                TokensGestorEnlaces::grisOscuro);
        return;
    }
    // Keeps a copy of the group, so changes to _grupos do not reach it until cargarLinks or
    // recargarGrupos look it up again.
    _grupoAbierto = grupo;
    emit cambiado();
}

void GestorEnlacesController::cerrarGrupo()
{
    _grupoAbierto.reset();
    emit cambiado();
}

// Goes back through the overlay, the card and the group in that order, and skips the levels that
// are not open.
void GestorEnlacesController::volverRaiz()
{
    if (_overlay)
        setOverlay(false);
    if (_indiceSeleccionado)
        cerrarCard();
    if (_grupoAbierto && !grupoUnicoForzado())
        cerrarGrupo();
}

void GestorEnlacesController::setOverlay(bool mostrado)
{
    _overlay = mostrado;
    emit cambiado();
}

// ── Tarjeta abierta ──────────────────────────────────────────────────────────────────────────────

std::optional<QUrl> GestorEnlacesController::urlSegura(const QString& texto)
{
    // Surrounding spaces are removed before the strict parse. The host check also rejects an http
    // address that names no server, and schemes such as file or mailto give nullopt.
    const QUrl url(texto.trimmed(), QUrl::StrictMode);
    const QString esquema = url.scheme().toLower();
    if (!url.isValid() || (esquema != u"http"_s && esquema != u"https"_s) || url.host().isEmpty())
        return std::nullopt;
    return url;
}

void GestorEnlacesController::seleccionarCard(int posicion)
{
    if (posicion < 0 || posicion >= _enlaces.size())
        return;
    // A copy, not a reference: the signals emitted below run their slots at once, and the entry
    // must remain valid whatever they do.
    const Json enlace = _enlaces[posicion];
    if (!activo(enlace)) {
        _avisar(u"Este enlace está deshabilitado"_s, GestorEnlacesControllerInterno::iconoBloqueo,
                TokensGestorEnlaces::grisOscuro);
        return;
    }
    // The countdown of the previous card must not close the one being opened.
    if (_temporizadorCierre)
        _temporizadorCierre->detener();
    // Assigned before setTabDetalle, which already emits cambiado and would otherwise show the new
    // tab state over the previous card.
    _indiceSeleccionado = posicion;
    setTabDetalle(u"resumen"_s);
    _detalleListo = false;
    _errorPagina = false;
    _cargandoPagina = true;
    emit cambiado();

    const QString instalacion = instalacionTexto(enlace);
    const auto uuid = cloudUuid(enlace);
    std::optional<QString> uuidTal;
    if (const Json* inst = campo(enlace, "instalaciones"))
        if (const Json* u = campo(*inst, "cloud_dravium_uuid"); u && u->is_string())
            uuidTal = QString::fromStdString(u->get<std::string>());
    // The panels expect a numeric id: "42" gives 42, while an empty or non-numeric text gives
    // nullopt.
    bool esNumero = false;
    const qint64 instalacionId = instalacion.toLongLong(&esNumero);
    const std::optional<qint64> idInstalacion =
        esNumero ? std::optional<qint64>(instalacionId) : std::nullopt;
    // Without permission the panel is closed explicitly, so it does not go on showing the
    // installation of the previous card.
    if (puede(u"ver_alarmas"_s, instalacion))
        _alarmasController->abrir(uuidTal);
    else
        _alarmasController->cerrar();
    if (puede(u"ver_controles"_s, instalacion))
        _controlesController->abrir(uuidTal, idInstalacion);
    else
        _controlesController->cerrar();
    if (puede(u"ver_actividad"_s, instalacion)) {
        // The task is not awaited: a QCoro task starts when called and goes on after its Task
        // object is destroyed. The variable just receives the returned value.
        auto abrir = _actividadController->abrir(idInstalacion);
    } else {
        _actividadController->cerrar();
    }

    // For users who are not administrators the card closes by itself after cierreTarjeta. The
    // single timer is created on first use and restarted with each card.
    if (!_esAdmin) {
        if (!_temporizadorCierre) {
            _temporizadorCierre = new Temporizador(this);
            _temporizadorCierre->setUnaVez(true);
            connect(_temporizadorCierre, &Temporizador::disparado, this,
                    &GestorEnlacesController::cerrarCard);
        }
        _temporizadorCierre->iniciar(cierreTarjeta);
    }

    // A diagram of our own loads no web page, so the detail is ready at once and no page notice is
    // awaited.
    if (esDiagramaPropio(enlace)) {
        _detalleListo = true;
        _cargandoPagina = false;
        emit cambiado();
        return;
    }
    // A missing url is checked as empty text and fails like an invalid one. With a valid address
    // _cargandoPagina stays true until setCargandoPagina or fallarPagina changes it.
    const Json* url = campo(enlace, "url");
    if (!urlSegura(url ? texto(*url).value_or(QString()) : QString()))
        fallarPagina();
}

// Also the slot of the automatic close timer. Calling it with no card open just leaves the state
// at its initial values.
void GestorEnlacesController::cerrarCard()
{
    if (_temporizadorCierre)
        _temporizadorCierre->detener();
    _alarmasController->cerrar();
    _controlesController->cerrar();
    _actividadController->cerrar();
    _indiceSeleccionado.reset();
    // Going back to the first tab also turns off the polling of the controls.
    setTabDetalle(u"resumen"_s);
    _detalleListo = false;
    _cargandoPagina = false;
    _errorPagina = false;
    emit cambiado();
}

void GestorEnlacesController::setTabDetalle(const QString& tab)
{
    // Worked out before _tabDetalle is overwritten; afterwards the two would always be equal and
    // entering the tab would go unnoticed.
    const bool entraEnActividad = tab == u"actividad"_s && _tabDetalle != tab;
    _tabDetalle = tab;
    // The controls are polled only while their tab is in view.
    _controlesController->setSondeoActivo(tab == u"control"_s);
    emit cambiado();
    // La actividad se vuelve a leer cada vez que se entra en su pestaña tras la primera carga.
    if (entraEnActividad && _actividadController->cargado()) {
        auto refresco = _actividadController->refrescar();
    }
}

// Returns a pointer into _enlaces, valid only until that list changes, so it should not be kept
// across a load. It is null with no open card or with an index out of range.
const GestorEnlacesController::Json* GestorEnlacesController::enlaceAbierto() const
{
    if (!_indiceSeleccionado || *_indiceSeleccionado >= _enlaces.size())
        return nullptr;
    return &_enlaces[*_indiceSeleccionado];
}

// The diagram tab is offered even with no open card; the others depend on the permissions for its
// installation. The first text of each pair is the key that setTabDetalle expects.
QList<std::pair<QString, QString>> GestorEnlacesController::tabsOfrecidas() const
{
    QList<std::pair<QString, QString>> tabs{{u"resumen"_s, u"Diagrama"_s}};
    const Json* enlace = enlaceAbierto();
    if (!enlace)
        return tabs;
    const QString instalacion = instalacionTexto(*enlace);
    if (puede(u"ver_alarmas"_s, instalacion))
        tabs.append({u"alarmas"_s, u"Alarmas"_s});
    if (puede(u"ver_controles"_s, instalacion))
        tabs.append({u"control"_s, u"Control"_s});
    if (puede(u"ver_actividad"_s, instalacion))
        tabs.append({u"actividad"_s, u"Actividad"_s});
    return tabs;
}

void GestorEnlacesController::setCargandoPagina(bool cargando)
{
    // Repeated notices from the page do not emit cambiado again.
    if (_cargandoPagina == cargando)
        return;
    _cargandoPagina = cargando;
    emit cambiado();
}

void GestorEnlacesController::fallarPagina()
{
    qCDebug(registroGestorEnlaces).noquote()
        << "Error cargando webview: la dirección del enlace no es http(s)";
    // The detail is marked as ready together with the error, so the waiting state ends on failure
    // as well.
    _detalleListo = true;
    _errorPagina = true;
    _cargandoPagina = false;
    emit cambiado();
}

void GestorEnlacesController::paginaLista()
{
    _detalleListo = true;
    emit cambiado();
}

// Keeps a single diagram controller and reuses it while the same link is asked for, so repeated
// calls from the view do not lose its state.
DiagramaEnlaceController* GestorEnlacesController::controladorDiagrama(qint64 enlaceId)
{
    if (_controladorVistaDiagrama && _enlaceIdControlador == enlaceId)
        return _controladorVistaDiagrama;
    // The old controller is also the timer's context: if it is destroyed before the event loop
    // gets there, the lambda does not run on a dead pointer.
    if (DiagramaEnlaceController* viejo = _controladorVistaDiagrama) {
        // Tras el fotograma en curso: la vista anterior lo suelta antes.
        QTimer::singleShot(0, viejo, [viejo] {
            viejo->dispose();
            viejo->deleteLater();
        });
    }
    _enlaceIdControlador = enlaceId;
    _controladorVistaDiagrama = new DiagramaEnlaceController(this);
    return _controladorVistaDiagrama;
}

std::pair<std::optional<QString>, bool>
GestorEnlacesController::accesoAlarmas(const QString& instalacion) const
{
    // The first link of the installation decides the uuid. If no link belongs to it, the answer is
    // no uuid and no access.
    for (const Json& e : _enlaces) {
        if (instalacionTexto(e) != instalacion)
            continue;
        std::optional<QString> uuid;
        if (const Json* inst = campo(e, "instalaciones"))
            if (const Json* u = campo(*inst, "cloud_dravium_uuid"); u && u->is_string())
                uuid = QString::fromStdString(u->get<std::string>());
        return {uuid, puede(u"ver_alarmas"_s, instalacion)};
    }
    return {std::nullopt, false};
}

// Reads from the cache filled by cargarValoresPortada and asks the cloud for nothing. Values
// without a reading are left out of the result, so the caller has to handle their absence.
QHash<QString, double> GestorEnlacesController::lecturasDe(const Json& enlace) const
{
    QHash<QString, double> lecturas;
    const auto uuid = cloudUuid(enlace);
    if (!uuid || !puede(u"ver_controles"_s, instalacionTexto(enlace)))
        return lecturas;
    const Json* columna = campo(enlace, "valores_portada");
    for (const ValorPortada& v : ValorPortada::deLista(columna ? *columna : Json(nullptr))) {
        // The cache key includes the uuid because the cache covers all installations; the returned
        // key omits it, since the result is for one card.
        const auto it =
            _valoresPortada.constFind(ValoresPortadaLectura::claveCache(*uuid, v.controlUuid, v.parametroId));
        if (it != _valoresPortada.constEnd())
            lecturas.insert(v.claveValor(), *it);
    }
    return lecturas;
}

// ── Búsqueda y filtro de ubicación ───────────────────────────────────────────────────────────────

void GestorEnlacesController::setBusqueda(const QString& busqueda)
{
    if (busqueda == _busqueda)
        return;
    _busqueda = busqueda;
    emit cambiado();
}

void GestorEnlacesController::aplicarFiltroUbicacion(FiltroUbicacion filtro)
{
    _filtro.setUbicacion(std::move(filtro));
    emit cambiado();
}

QList<GestorEnlacesController::Json> GestorEnlacesController::filtrarEnlaces(const QList<Json>& enlaces) const
{
    // The search text is normalised here and in the other filter calls, so _busqueda keeps exactly
    // what the user typed.
    return _filtro.filtrar(FiltroEnlaces::normalizarConsulta(_busqueda), enlaces);
}

QList<GestorEnlacesController::Json> GestorEnlacesController::gruposFiltrados() const
{
    return _filtro.gruposFiltrados(FiltroEnlaces::normalizarConsulta(_busqueda), _grupos);
}

QList<GestorEnlacesController::Json> GestorEnlacesController::enlacesSueltosFiltrados() const
{
    return filtrarEnlaces(enlacesSueltos());
}

int GestorEnlacesController::enlacesCoincidentes() const
{
    return _filtro.contar(FiltroEnlaces::normalizarConsulta(_busqueda), _enlaces);
}

bool GestorEnlacesController::enlacePasaFiltroUbicacion(const Json& enlace) const
{
    return _filtro.pasaUbicacionCacheado(enlace);
}

// ── Orden, fijados y tamaño ──────────────────────────────────────────────────────────────────────

QString GestorEnlacesController::contextoOrden() const
{
    // The order is saved separately for the root and for each group, with the group's own key as
    // the name of its context.
    if (!_grupoAbierto)
        return OrdenTarjetas::contextoRaiz();
    return OrdenTarjetas::claveGrupo(idDe(*_grupoAbierto).value_or(0));
}

std::optional<QDateTime> GestorEnlacesController::fechaFijado(const QString& clave) const
{
    const auto id = OrdenTarjetas::idDeClave(clave);
    if (!id)
        return std::nullopt;
    // The prefix chooses the map because a link and a group can have the same number: link 5 and
    // group 5 are pinned independently.
    const auto& mapa = clave.startsWith(u"grupo:"_s) ? _fijadosGrupos : _fijadosEnlaces;
    const auto it = mapa.constFind(*id);
    return it == mapa.constEnd() ? std::nullopt : std::optional<QDateTime>(*it);
}

QStringList GestorEnlacesController::ordenarClaves(const QString& contexto, const QStringList& claves) const
{
    // The lookup may return null when this context has no saved order; an empty list is then
    // passed, along with the pin dates.
    const QStringList* guardado = OrdenTarjetas::buscar(_ordenTarjetas, contexto);
    return OrdenTarjetas::ordenarClaves(
        claves, [this](const QString& clave) { return fechaFijado(clave); },
        guardado ? *guardado : QStringList());
}

// Lists the keys of a context without applying the search or the location filter, so that
// reordering also takes hidden cards into account.
QStringList GestorEnlacesController::clavesCompletas(const QString& contexto) const
{
    QStringList claves;
    if (contexto == OrdenTarjetas::contextoRaiz()) {
        for (const Json& g : _grupos)
            claves.append(OrdenTarjetas::claveGrupo(idDe(g).value_or(0)));
        for (const Json& e : enlacesSueltos())
            claves.append(OrdenTarjetas::claveEnlace(idDe(e).value_or(0)));
        return claves;
    }
    bool ok = false;
    // Skips the six characters of "grupo:", so "grupo:12" gives 12. If what remains is not a
    // number, the result is an empty list.
    const qint64 grupo = contexto.mid(6).toLongLong(&ok);
    if (!ok)
        return claves;
    for (const Json& g : _grupos) {
        if (idDe(g) != grupo)
            continue;
        if (const Json* enlaces = campo(g, "enlaces"); enlaces && enlaces->is_array())
            for (const Json& e : *enlaces)
                claves.append(OrdenTarjetas::claveEnlace(idDe(e).value_or(0)));
        break;
    }
    return claves;
}

void GestorEnlacesController::reordenarTarjetas(const QString& contexto, const QStringList& mostradas)
{
    // The base is the complete order and not just the visible cards: with a filter active,
    // mostradas lacks some keys that must not disappear from the saved order.
    const QStringList nueva =
        OrdenTarjetas::reordenarConHuecos(ordenarClaves(contexto, clavesCompletas(contexto)), mostradas);
    const QStringList* antes = OrdenTarjetas::buscar(_ordenTarjetas, contexto);
    // antes points into _ordenTarjetas, which the next line modifies, so the previous order is
    // copied first. nullopt remembers that this context had none.
    const std::optional<QStringList> anterior = antes ? std::optional<QStringList>(*antes) : std::nullopt;
    OrdenTarjetas::poner(_ordenTarjetas, contexto, nueva);
    emit cambiado();
    QPointer<GestorEnlacesController> vivo(this);
    // Runs only if the save fails. It restores the previous list or removes the context if there
    // was none, since an empty saved order is not the same as no saved order.
    guardarOrdenTarjetas([this, vivo, contexto, anterior] {
        if (!vivo)
            return;
        if (anterior)
            OrdenTarjetas::poner(_ordenTarjetas, contexto, *anterior);
        else
            OrdenTarjetas::quitar(_ordenTarjetas, contexto);
        emit cambiado();
    });
}

void GestorEnlacesController::restablecerOrden()
{
    const QString contexto = contextoOrden();
    const QStringList* guardado = OrdenTarjetas::buscar(_ordenTarjetas, contexto);
    if (!guardado)
        return;
    // Copied before removal, because guardado points to the very entry that quitar deletes; the
    // copy is what a failed save puts back.
    const QStringList recordado = *guardado;
    OrdenTarjetas::quitar(_ordenTarjetas, contexto);
    emit cambiado();
    QPointer<GestorEnlacesController> vivo(this);
    guardarOrdenTarjetas([this, vivo, contexto, recordado] {
        if (!vivo)
            return;
        OrdenTarjetas::poner(_ordenTarjetas, contexto, recordado);
        emit cambiado();
    });
    _avisar(u"Orden alfabético restablecido"_s, GestorEnlacesControllerInterno::iconoOrden,
            TokensGestorEnlaces::grisOscuro);
}

// Queue by key with numbered turns. Both counters start at 0, so the first caller takes turn 0 and
// goes through at once; the second takes 1 and waits until _soltarTurno raises the attended count
// to 1.
QCoro::Task<bool> GestorEnlacesController::_esperarTurno(QString clave)
{
    QPointer<GestorEnlacesController> vivo(this);
    const quint64 turno = _turnoSiguiente[clave]++;
    while (_turnoAtendido.value(clave) != turno) {
        // turnoLibre is shared by all the queues, so a wake-up may belong to another key and the
        // loop checks again. False tells the caller to stop without writing and without releasing
        // a turn.
        if (!co_await esperarSenal(this, &GestorEnlacesController::turnoLibre) || !vivo)
            co_return false;
    }
    co_return true;
}

void GestorEnlacesController::_soltarTurno(const QString& clave)
{
    // Must be called exactly once for each turn obtained: without it, later writes with the same
    // key would wait for ever.
    ++_turnoAtendido[clave];
    emit turnoLibre();
}

QCoro::Task<> GestorEnlacesController::guardarOrdenTarjetas(std::function<void()> alFallar)
{
    QPointer<GestorEnlacesController> vivo(this);
    const QString cola = u"orden"_s;
    QSet<qint64> ids;
    for (const Json& g : _grupos)
        if (const auto id = idDe(g))
            ids.insert(*id);
    // Drops contexts of groups that no longer exist, so they do not pile up in the saved order.
    // The difference in size tells whether anything was removed.
    auto limpio = OrdenTarjetas::limpiarContextos(_ordenTarjetas, ids);
    if (limpio.size() != _ordenTarjetas.size())
        _ordenTarjetas = std::move(limpio);
    auto turno = _esperarTurno(cola);
    if (!co_await std::move(turno))
        co_return;
    // Lo último en memoria: dos cambios seguidos llegan al backend en su orden.
    auto tarea = _repo->guardarOrden(_usuarioId, OrdenTarjetas::escribirOrdenTarjetas(_ordenTarjetas));
    auto r = co_await std::move(tarea);
    if (!vivo)
        co_return;
    // Released before looking at the result, so a failed write also lets the next one through.
    _soltarTurno(cola);
    if (r.ok())
        co_return;
    qCDebug(registroGestorEnlaces).noquote() << "Error guardando orden:" << r.error().texto();
    // alternarFijado passes an empty function, and calling one of those would throw.
    if (alFallar)
        alFallar();
    _avisar(u"No se pudo guardar el orden"_s, GestorEnlacesControllerInterno::iconoErrorContorno,
            TokensGestorEnlaces::rojoError);
}

QCoro::Task<> GestorEnlacesController::alternarFijado(bool esGrupo, qint64 id)
{
    // The pin changes in memory and on screen first; the backend is written at the end and
    // _escribirFijado undoes the change if it fails.
    auto& mapa = esGrupo ? _fijadosGrupos : _fijadosEnlaces;
    const bool estaba = mapa.contains(id);
    if (estaba)
        mapa.remove(id);
    else
        mapa.insert(id, Reloj::actual().ahora());
    emit cambiado();
    if (!estaba) {
        const QString clave = esGrupo ? OrdenTarjetas::claveGrupo(id) : OrdenTarjetas::claveEnlace(id);
        // A newly pinned card also moves up in the saved order, which is written only if
        // subirAlPrincipio returns true. That write has no undo function.
        if (OrdenTarjetas::subirAlPrincipio(_ordenTarjetas, clave))
            guardarOrdenTarjetas({});
    }
    // No member is used after this wait, so no QPointer is needed here; _escribirFijado keeps its
    // own.
    co_await _escribirFijado(esGrupo, id, !estaba);
}

QCoro::Task<> GestorEnlacesController::_escribirFijado(bool esGrupo, qint64 id, bool fijar)
{
    QPointer<GestorEnlacesController> vivo(this);
    // The queue belongs to the card: pinning and unpinning the same one reach the backend in the
    // order of the clicks, while different cards do not wait for each other.
    const QString cola = esGrupo ? OrdenTarjetas::claveGrupo(id) : OrdenTarjetas::claveEnlace(id);
    auto turno = _esperarTurno(cola);
    if (!co_await std::move(turno))
        co_return;
    auto tarea = _repo->fijar(_usuarioId, esGrupo, id, fijar);
    auto r = co_await std::move(tarea);
    if (!vivo)
        co_return;
    _soltarTurno(cola);
    auto& mapa = esGrupo ? _fijadosGrupos : _fijadosEnlaces;
    if (!r.ok()) {
        qCDebug(registroGestorEnlaces).noquote() << "Error fijando:" << r.error().texto();
        // Undoes what alternarFijado did in memory: a failed pin is removed, and a failed unpin is
        // inserted again.
        if (fijar)
            mapa.remove(id);
        else
            mapa.insert(id, Reloj::actual().ahora());
        emit cambiado();
        _avisar(u"Error al fijar el enlace"_s, GestorEnlacesControllerInterno::iconoErrorContorno,
                TokensGestorEnlaces::rojoError);
        co_return;
    }
    if (fijar)
        _avisar(u"Fijado al inicio de la lista"_s, GestorEnlacesControllerInterno::iconoFijado,
                TokensGestorEnlaces::fijado);
    else
        _avisar(u"Desfijado"_s, GestorEnlacesControllerInterno::iconoFijado, TokensGestorEnlaces::grisOscuro);
}

QCoro::Task<> GestorEnlacesController::cambiarTamano(TamanoTarjeta tamano)
{
    if (tamano == _tamanoTarjeta)
        co_return;
    QPointer<GestorEnlacesController> vivo(this);
    // Kept from before the change so that it can be restored if the save fails.
    const TamanoTarjeta anterior = _tamanoTarjeta;
    _tamanoTarjeta = tamano;
    emit cambiado();
    // Two quick changes of size are written one after the other, each with the size it was called
    // with, so the last one chosen is the last one sent.
    const QString cola = u"tamano"_s;
    auto turno = _esperarTurno(cola);
    if (!co_await std::move(turno))
        co_return;
    auto tarea = _repo->guardarTamano(_usuarioId, tamano.clave());
    auto r = co_await std::move(tarea);
    if (!vivo)
        co_return;
    _soltarTurno(cola);
    if (r.ok())
        co_return;
    qCDebug(registroGestorEnlaces).noquote() << "Error guardando tamaño:" << r.error().texto();
    _tamanoTarjeta = anterior;
    emit cambiado();
    _avisar(u"Error al cambiar el tamaño de las tarjetas"_s,
            GestorEnlacesControllerInterno::iconoErrorContorno, TokensGestorEnlaces::rojoError);
}
