/*
 * Runs the editing of one link's diagram: it loads the document, saves its draft while it changes,
 * publishes it and handles leaving, discarding and restoring. cargar builds the controller, whose
 * changes reach _alCambiarDocumento, which programs guardarBorrador. Drafts, publications and
 * discards write in turns of _cola, and whoever obtains a turn must release it with liberar. After
 * a wait the coroutines check `yo` before touching members, and mostly _terminada too, because the
 * session may have been destroyed or ended meanwhile. _ultimoGuardado, the last snapshot loaded or
 * written, decides whether there is anything to save.
 */
#include "SesionEdicionDiagrama.h"

#include "Diagrama/Almacen/TrasplanteDiagrama.h"
#include "Dravium/DraviumCliente.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QCoroSignal>

#include <algorithm>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(registroDiagramaEditor, "DiagramaEditor")

const QString SesionEdicionDiagrama::textoVersionNueva =
    u"Este diagrama se guardó con una versión más reciente de la app. Actualízala para poder editarlo."_s;
const QString SesionEdicionDiagrama::textoErrorCarga =
    u"No se pudo cargar el diagrama. Comprueba la conexión."_s;

namespace SesionEdicionDiagramaInterno {

// Un documento sin pantallas se edita como uno nuevo.
bool vacio(const std::optional<Diagrama>& d)
{
    return !d || d->pantallas().isEmpty();
}

// Lo que se edita: el borrador si lo hay, si no lo publicado. (Fuera de las corrutinas: GCC 12 destruye
// mal los temporales de una expresión condicional dentro de una.)
const std::optional<Diagrama>& aEditarDe(const EdicionDiagrama& e)
{
    // Returns a reference into the argument, so the EdicionDiagrama must outlive its use; cargar
    // keeps it in a local variable for that reason.
    return e.borrador ? e.borrador : e.contenido;
}

// Un documento que falta o no tiene pantallas se edita como uno nuevo.
EditorDiagramaController::Instantanea instantaneaDe(const std::optional<Diagrama>& d)
{
    return std::make_shared<const Diagrama>(vacio(d) ? Diagrama::nuevo() : *d);
}

QString textoPublicado(bool conBorradores)
{
    return conBorradores ? u"Diagrama publicado"_s : u"Diagrama guardado"_s;
}

// Espera a que acabe la petición del acceso en curso: quien la acaba (o la sesión al destruirse) reanuda a
// todos los que esperan, en el momento.
struct EsperaAcceso
{
    std::vector<std::coroutine_handle<>>& esperando;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> espera) { esperando.push_back(espera); }
    void await_resume() const noexcept {}
};

} // namespace SesionEdicionDiagramaInterno

SesionEdicionDiagrama::SesionEdicionDiagrama(ClienteBackend* cliente, qint64 enlaceId,
                                             PreguntasSesionEdicion preguntas, QObject* padre)
    : QObject(padre), _cliente(cliente), _enlaceId(enlaceId), _preguntas(std::move(preguntas)),
      _repo(new DiagramaRepositorio(cliente, this))
{}

SesionEdicionDiagrama::~SesionEdicionDiagrama()
{
    terminar();
    // Quien aún espera el acceso vuelve ahora, sin él (la señal en cola no le llegaría: el objeto ya no
    // estará); mira `_terminada` mientras esto aún existe.
    _despertarAcceso();
}

// The list is emptied before resuming, so a coroutine that waits again while being resumed joins a
// new list instead of altering the one being walked, and no handle is resumed twice.
void SesionEdicionDiagrama::_despertarAcceso()
{
    for (auto espera : std::exchange(_esperandoAcceso, {}))
        espera.resume();
}

// Ends the session without destroying it; repeating the call does nothing. Coroutines already
// waiting find _terminada when they return. The controller is disconnected first, so its signals
// no longer arrive, and deleted later, because one of its own calls may still be on the stack.
void SesionEdicionDiagrama::terminar()
{
    if (_terminada)
        return;
    _terminada = true;
    _cancelarTemporizador();
    if (_controlador) {
        disconnect(_controlador, nullptr, this, nullptr);
        _controlador->deleteLater();
        _controlador = nullptr;
    }
}

void SesionEdicionDiagrama::cerrarAvisoBorrador()
{
    if (!_avisoBorrador)
        return;
    _avisoBorrador = false;
    emit cambiado();
}

void SesionEdicionDiagrama::_avisarError(const QString& texto)
{
    if (!_terminada && _preguntas.avisarError)
        _preguntas.avisarError(texto);
}

void SesionEdicionDiagrama::_cancelarTemporizador()
{
    if (_temporizador) {
        Reloj::actual().cancelar(_temporizador);
        _temporizador = 0;
    }
}

// One request serves everybody: a call during another returns at once. The result goes to
// _accesoGuardado or _errorAcceso, and the flag is lowered before waking those who wait, so that
// they read a finished state.
QCoro::Task<> SesionEdicionDiagrama::_pedirAcceso()
{
    if (_accesoEnCurso)
        co_return;
    _accesoEnCurso = true;
    _errorAcceso.reset();
    QPointer<SesionEdicionDiagrama> yo(this);
    auto r = co_await _repo->accesoCloud(_enlaceId);
    if (!yo)
        co_return;
    _accesoEnCurso = false;
    if (r.ok())
        _accesoGuardado = r.valor();
    else
        _errorAcceso = r.error();
    emit accesoListo();
    _despertarAcceso();
}

// Gives the stored access, joins the request in progress or starts one, and tells the user if it
// fails. A failure is not kept as an answer here: the next call asks again.
QCoro::Task<std::optional<AccesoCloud>> SesionEdicionDiagrama::acceso()
{
    QPointer<SesionEdicionDiagrama> yo(this);
    // The task is not awaited: a QCoro task starts running on the call itself, so on return either
    // _accesoEnCurso is set or the result is already stored, and the next condition tells which.
    if (!_accesoGuardado && !_accesoEnCurso)
        _pedirAcceso();
    if (_accesoEnCurso) {
        co_await SesionEdicionDiagramaInterno::EsperaAcceso{_esperandoAcceso};
        if (!yo || _terminada)
            co_return std::nullopt;
    }
    // Una copia: `co_return` de un miembro lo movería (QCoro toma el valor por referencia de reenvío) y el
    // siguiente en pedir el acceso se llevaría el cloud y el token vacíos.
    if (_accesoGuardado)
        co_return std::optional<AccesoCloud>(_accesoGuardado);
    QString motivo;
    if (_errorAcceso)
        motivo = _errorAcceso->texto();
    Registro::avisar(registroDiagramaEditor, u"Error pidiendo acceso al cloud: "_s + motivo);
    _errorAcceso.reset();
    _avisarError(u"No se pudo consultar la instalación"_s);
    co_return std::nullopt;
}

// Unlike acceso, it shows nothing and does not repeat a request while _errorAcceso holds a
// failure; it answers nothing instead. It tries again once acceso has cleared that error.
QCoro::Task<std::optional<AccesoCloud>> SesionEdicionDiagrama::accesoSinAviso()
{
    QPointer<SesionEdicionDiagrama> yo(this);
    if (!_accesoGuardado && !_accesoEnCurso && !_errorAcceso)
        _pedirAcceso();
    if (_accesoEnCurso) {
        co_await SesionEdicionDiagramaInterno::EsperaAcceso{_esperandoAcceso};
        if (!yo || _terminada)
            co_return std::nullopt;
    }
    if (_accesoGuardado)
        co_return std::optional<AccesoCloud>(_accesoGuardado);
    co_return std::nullopt;
}

// The first cloud noted for a uuid wins: if "a" is already under cloud X, noting it with Y leaves
// X.
void SesionEdicionDiagrama::anotarCloudsOrigen(const QSet<QString>& uuids, const QString& cloud)
{
    for (const QString& uuid : uuids)
        if (!_cloudsOrigen.contains(uuid))
            _cloudsOrigen.insert(uuid, cloud);
}

// Also used to reload after a discard. The current controller is kept until the new document is
// accepted, so a failed load or a newer format changes the error but not the document being
// edited.
QCoro::Task<> SesionEdicionDiagrama::cargar()
{
    using namespace SesionEdicionDiagramaInterno;
    QPointer<SesionEdicionDiagrama> yo(this);
    if (!_accesoGuardado && !_accesoEnCurso)
        _pedirAcceso();
    _cargando = true;
    _error.reset();
    emit cambiado();
    auto r = co_await _repo->cargarEdicion(_enlaceId);
    if (!yo || _terminada)
        co_return;
    if (!r.ok()) {
        Registro::avisar(registroDiagramaEditor, u"Error cargando: "_s + r.error().texto());
        _cargando = false;
        _error = textoErrorCarga;
        emit cambiado();
        co_return;
    }
    auto edicion = r.valor();
    const bool conBorrador = edicion.borrador.has_value();
    const std::optional<Diagrama>& aEditar = aEditarDe(edicion);
    // Only a version above versionFormato is refused; an equal or older one goes on. The check
    // comes before a controller exists, so a document of a newer format is not edited or saved
    // from here.
    if (aEditar && aEditar->version() > versionFormato) {
        _cargando = false;
        _error = textoVersionNueva;
        emit cambiado();
        co_return;
    }
    auto documento = instantaneaDe(aEditar);
    // Stays null without a draft, since what is edited is then the published content itself. With
    // a draft, the controller also receives the published document.
    EditorDiagramaController::Instantanea publicado;
    if (conBorrador)
        publicado = instantaneaDe(edicion.contenido);
    auto* nuevo = new EditorDiagramaController(documento, publicado, this);
    connect(nuevo, &EditorDiagramaController::cambiado, this, &SesionEdicionDiagrama::_alCambiarDocumento);
    if (_controlador) {
        disconnect(_controlador, nullptr, this, nullptr);
        _controlador->deleteLater();
    }
    _controlador = nuevo;
    _cargando = false;
    // The loaded snapshot counts as saved, so a change signal that leaves that same snapshot in
    // place writes no draft.
    _ultimoGuardado = documento;
    _horaBorrador = edicion.borradorEn;
    _borradorCargadoEn = edicion.borradorEn;
    _avisoBorrador = conBorrador;
    _estadoBorrador = EstadoBorrador::alDia;
    emit cambiado();
    // Not awaited: the diagram can be edited while the list of devices is still on its way.
    _cargarCatalogo();
}

// Fills in the catalogue of the installation for the tests of the controller. It holds on to the
// controller it started with; if another load replaces it during a wait, the result is dropped
// instead of reaching a different document.
QCoro::Task<> SesionEdicionDiagrama::_cargarCatalogo()
{
    QPointer<SesionEdicionDiagrama> yo(this);
    QPointer<EditorDiagramaController> controlador = _controlador;
    if (!controlador)
        co_return;
    const auto acceso = co_await this->acceso();
    if (!yo || _terminada || !acceso || !acceso->cloudUuid || acceso->cloudUuid->isEmpty())
        co_return;
    auto cliente = std::make_unique<DraviumCliente>(acceso->token);
    QSet<QString> ids;
    // The controller may have been deleted while the access was awaited. The controls already
    // referenced by the document go along with the request for the catalogue.
    if (controlador)
        for (const auto& equipo : equiposReferenciados(controlador->diagrama()->aJson()))
            ids.insert(equipo.controlUuid);
    auto catalogo = co_await catalogoInstalacion(cliente.get(), *acceso->cloudUuid, ids);
    cliente->cerrar();
    if (!yo || _terminada || !controlador || controlador != _controlador)
        co_return;
    if (catalogo)
        controlador->pruebas().fijarCatalogo(std::move(catalogo));
    else
        Registro::avisar(registroDiagramaEditor, u"Error leyendo equipos: sin lista de equipos"_s);
}

// Every change programs the save again, so a burst of edits gives one write. It is also called
// after publishing, to pick up changes made meanwhile; if the snapshot is the last saved one, or
// there are no drafts, it does nothing.
void SesionEdicionDiagrama::_alCambiarDocumento()
{
    if (_terminada || !_controlador || !_repo->borradoresDisponibles() ||
        _controlador->diagrama() == _ultimoGuardado)
        return;
    if (_estadoBorrador != EstadoBorrador::pendiente) {
        _estadoBorrador = EstadoBorrador::pendiente;
        emit cambiado();
    }
    _cancelarTemporizador();
    // 2 s tras el último cambio, pero no más tarde que la espera máxima desde el primero sin guardar.
    const qint64 ahoraMs = Reloj::actual().monotonoMs().count();
    if (!_sinBorradorDesdeMs)
        _sinBorradorDesdeMs = ahoraMs;
    // Example: with 500 ms left until the maximum wait, the timer gets 500 ms instead of 2 s; with
    // the maximum already past, the difference is negative and becomes 0. With plenty left, it
    // gets the full 2 s.
    const qint64 esperaMs = std::clamp<qint64>(*_sinBorradorDesdeMs + esperaMaximaBorrador.count() - ahoraMs,
                                               0, esperaBorrador.count());
    _temporizador = Reloj::actual().programar(std::chrono::milliseconds(esperaMs), this, [this] {
        // The timer has already fired, so its number is forgotten before saving; guardarBorrador
        // would otherwise cancel a finished timer.
        _temporizador = 0;
        guardarBorrador();
    });
}

// Writes the current snapshot as the draft. True means that nothing is left to do for it: it was
// written, was already saved, or a later publication covers it. With nothing to save it returns
// true without touching the state.
QCoro::Task<bool> SesionEdicionDiagrama::guardarBorrador()
{
    QPointer<SesionEdicionDiagrama> yo(this);
    _cancelarTemporizador();
    if (_terminada || !_controlador || !_repo->borradoresDisponibles() ||
        _controlador->diagrama() == _ultimoGuardado)
        co_return true;
    // From here on this snapshot is what gets written, whatever the user edits during the waits.
    // Resetting the start of the wait lets the next change begin its own maximum.
    const auto documento = _controlador->diagrama();
    _sinBorradorDesdeMs.reset();
    _estadoBorrador = EstadoBorrador::guardando;
    emit cambiado();
    // El turno se pide ya, antes de escribir el texto en otro hilo: las escrituras salen en el orden en
    // que se pidieron aunque un texto tarde más que el siguiente.
    auto turno = _cola.turno(ColaEscrituras::Tipo::borrador);
    auto texto = co_await DiagramaRepositorio::serializar(documento);
    if (!yo)
        co_return false;
    if (!co_await turno) {
        // Lo descartó una publicación pedida después, que escribe el documento entero.
        co_return true;
    }
    if (!yo)
        co_return false;
    // An earlier write in the queue may have saved this same snapshot while this one waited. The
    // turn was obtained, so it must be given back even though nothing is written.
    if (documento == _ultimoGuardado) {
        _cola.liberar();
        co_return true;
    }
    auto r = co_await _repo->guardarBorrador(_enlaceId, std::move(texto));
    if (!yo)
        co_return false;
    _cola.liberar();
    if (_terminada)
        co_return r.ok();
    if (!r.ok()) {
        Registro::avisar(registroDiagramaEditor, u"Error guardando el borrador: "_s + r.error().texto());
        _estadoBorrador = EstadoBorrador::error;
        emit cambiado();
        co_return false;
    }
    _ultimoGuardado = documento;
    _horaBorrador = Reloj::actual().ahora().toLocalTime();
    // If the user went on editing during the write, the state is pending and not saved: the newer
    // snapshot has its own timer or save.
    if (_controlador && _controlador->diagrama() == documento)
        _estadoBorrador = EstadoBorrador::guardado;
    else
        _estadoBorrador = EstadoBorrador::pendiente;
    emit cambiado();
    co_return true;
}

// Publishes in this order: ask about somebody else's publication, ask for the note if there are
// drafts, take the snapshot, wait for the turn and write. Cancelling a question before the write
// returns false with nothing changed. True means that the document was published.
QCoro::Task<bool> SesionEdicionDiagrama::guardar()
{
    QPointer<SesionEdicionDiagrama> yo(this);
    if (_terminada || !_controlador || _publicando)
        co_return false;
    const bool conBorradores = _repo->borradoresDisponibles();
    // La pregunta de antes, con lo que ve el backend ahora; un fallo cuenta como que nadie publicó.
    std::optional<PublicacionAjena> aceptada;
    {
        auto ajena = co_await _repo->publicadoPorOtro(_enlaceId);
        if (!yo || _terminada)
            co_return false;
        if (ajena.ok() && ajena.valor()) {
            bool seguir = false;
            if (_preguntas.confirmarPisarPublicacion)
                seguir = co_await _preguntas.confirmarPisarPublicacion(*ajena.valor());
            if (!yo || _terminada || !seguir)
                co_return false;
            aceptada = ajena.valor();
        }
    }
    QString nota;
    if (conBorradores) {
        if (!_preguntas.pedirNotaPublicacion)
            co_return false;
        auto pedida = co_await _preguntas.pedirNotaPublicacion();
        if (!yo || _terminada || !pedida)
            co_return false;
        nota = *pedida;
    }
    if (!_controlador)
        co_return false;
    _publicando = true;
    _cancelarTemporizador();
    emit cambiado();
    // The snapshot is taken after the questions, so edits made while they were open are included;
    // later ones are left for the next draft.
    const auto documento = _controlador->diagrama();
    auto turno = _cola.turno(ColaEscrituras::Tipo::publicacion);
    auto texto = co_await DiagramaRepositorio::serializar(documento);
    if (!yo)
        co_return false;
    co_await turno;
    if (!yo)
        co_return false;
    std::optional<QDateTime> pisar;
    // The date of the publication the user agreed to replace goes with the write, so that the
    // backend call receives which one was accepted.
    if (aceptada)
        pisar = aceptada->fecha;
    auto r = co_await _repo->publicar(_enlaceId, documento, texto, nota, false, pisar);
    if (!yo)
        co_return false;
    // A correct result that carries a value is not a success: it is the other publication that
    // stopped the write. An empty value is the success.
    if (r.ok() && r.valor() && !_terminada) {
        // Otro publicó entre la pregunta y la escritura: la misma pregunta, y si sigue, forzada.
        _cola.liberar();
        bool seguir = false;
        if (_preguntas.confirmarPisarPublicacion)
            seguir = co_await _preguntas.confirmarPisarPublicacion(*r.valor());
        if (!yo)
            co_return false;
        if (!seguir || _terminada) {
            _publicando = false;
            emit cambiado();
            // The draft timer was cancelled when publishing began, so it has to be programmed
            // again or the unsaved changes would wait for the next edit.
            _alCambiarDocumento();
            co_return false;
        }
        co_await _cola.turno(ColaEscrituras::Tipo::publicacion);
        if (!yo)
            co_return false;
        r = co_await _repo->publicar(_enlaceId, documento, texto, nota, true);
        if (!yo)
            co_return false;
    }
    _cola.liberar();
    _publicando = false;
    // The write may have finished although the session ended, so its real result is returned,
    // without notices or signals.
    if (_terminada)
        co_return r.ok() && !r.valor();
    if (!r.ok() || r.valor()) {
        QString motivo = u"negada otra vez"_s;
        if (!r.ok())
            motivo = r.error().texto();
        Registro::avisar(registroDiagramaEditor, u"Error guardando: "_s + motivo);
        _avisarError(u"No se pudo guardar el diagrama"_s);
        emit cambiado();
        _alCambiarDocumento();
        co_return false;
    }
    _ultimoGuardado = documento;
    // If the document changed during the write, the controller is not marked as saved, because its
    // current content is not the published one.
    if (_controlador && _controlador->diagrama() == documento)
        _controlador->marcarGuardado();
    _huboPublicacion = true;
    _estadoBorrador = EstadoBorrador::alDia;
    _avisoBorrador = false;
    if (_preguntas.avisarExito)
        _preguntas.avisarExito(SesionEdicionDiagramaInterno::textoPublicado(conBorradores));
    emit cambiado();
    // Lo cambiado mientras se publicaba sigue pendiente de su borrador.
    _alCambiarDocumento();
    co_return true;
}

// Without unpublished changes it saves what is left of the draft and closes. Otherwise it asks,
// with one question if there are drafts and another if not. No answer keeps the editor open;
// cerrar receives whether something was published in this session.
QCoro::Task<> SesionEdicionDiagrama::salir()
{
    QPointer<SesionEdicionDiagrama> yo(this);
    const auto cerrar = [this](bool valor) {
        if (_preguntas.cerrar)
            _preguntas.cerrar(valor);
    };
    if (_terminada)
        co_return;
    if (!_controlador || !_controlador->hayCambiosSinPublicar()) {
        if (_controlador)
            co_await guardarBorrador();
        if (yo && !_terminada)
            cerrar(_huboPublicacion);
        co_return;
    }
    if (_repo->borradoresDisponibles()) {
        std::optional<QString> respuesta;
        if (_preguntas.preguntarSalir)
            respuesta = co_await _preguntas.preguntarSalir();
        if (!yo || _terminada || !respuesta)
            co_return;
        if (*respuesta == u"salir"_s) {
            const bool ok = co_await guardarBorrador();
            if (!yo || _terminada)
                co_return;
            // Leaving with a draft depends on its being written: if that fails, the editor stays
            // open with the changes and the user is told.
            if (ok)
                cerrar(_huboPublicacion);
            else
                _avisarError(u"No se pudo guardar el borrador"_s);
        } else if (*respuesta == u"publicar"_s) {
            const bool publicada = co_await guardar();
            // If guardar fails or is cancelled, the editor stays open; guardar has already given
            // its own error notice.
            if (publicada && yo && !_terminada)
                cerrar(true);
        }
        co_return;
    }
    std::optional<QString> respuesta;
    if (_preguntas.preguntarSalirSinBorradores)
        respuesta = co_await _preguntas.preguntarSalirSinBorradores();
    if (!yo || _terminada || !respuesta)
        co_return;
    if (*respuesta == u"descartar"_s) {
        cerrar(_huboPublicacion);
    } else if (*respuesta == u"guardar"_s) {
        const bool guardada = co_await guardar();
        if (guardada && yo && !_terminada)
            cerrar(true);
    }
}

// Asks first and then deletes the draft in the backend. On success cargar replaces the controller
// with what remains stored; on failure the current document stays as it was.
QCoro::Task<> SesionEdicionDiagrama::descartarBorrador()
{
    QPointer<SesionEdicionDiagrama> yo(this);
    if (_terminada || !_preguntas.confirmarDescartar)
        co_return;
    const bool si = co_await _preguntas.confirmarDescartar();
    if (!yo || _terminada || !si)
        co_return;
    // A pending save would otherwise write the draft again after it had been discarded.
    _cancelarTemporizador();
    // Tras las escrituras pedidas antes, para que ningún borrador quede escrito después del descarte.
    co_await _cola.turno(ColaEscrituras::Tipo::publicacion);
    if (!yo)
        co_return;
    auto r = co_await _repo->descartarBorrador(_enlaceId);
    if (!yo)
        co_return;
    _cola.liberar();
    if (_terminada)
        co_return;
    if (!r.ok()) {
        Registro::avisar(registroDiagramaEditor, u"Error descartando el borrador: "_s + r.error().texto());
        _avisarError(u"No se pudo descartar el borrador"_s);
        co_return;
    }
    co_await cargar();
}

// The list is handed over as a task still in progress, so the dialog can open before it arrives.
// Restoring only replaces the document in the editor; the published one changes when the user
// publishes.
QCoro::Task<> SesionEdicionDiagrama::verVersiones()
{
    QPointer<SesionEdicionDiagrama> yo(this);
    if (_terminada || !_preguntas.elegirVersion)
        co_return;
    auto elegido = co_await _preguntas.elegirVersion(_repo->listarVersiones(_enlaceId));
    if (!yo || _terminada || !elegido || !_controlador)
        co_return;
    // The same limit as in cargar, applied before touching the document: a version of a newer
    // format leaves the current one intact.
    if (elegido->version() > versionFormato) {
        _avisarError(u"Esa versión es de una app más reciente"_s);
        co_return;
    }
    _controlador->reemplazarDiagrama(*elegido);
    if (_preguntas.avisarExito)
        _preguntas.avisarExito(
            u"Versión restaurada en el editor. Publica para que la vean todos (Ctrl+Z la deshace)."_s);
}
