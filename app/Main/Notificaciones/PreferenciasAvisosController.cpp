/*
 * Keeps one user's notification preferences while they are edited and writes them back in the
 * background. Loading fills the record, the offered severities and then the names of the silenced
 * installations; until there is a record, edits are dropped. Every edit passes through cambiar(),
 * which alters the record at once, emits cambiado and hands the deferred saver a full copy, so
 * saving never reads the controller again. The saver's terminado signal then settles the save
 * state. The member coroutines hold a QPointer to the controller and check it after a wait before
 * they touch members.
 */
#include "PreferenciasAvisosController.h"

#include "GuardadorDiferido.h"
#include "NotificacionesServicio.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Registro.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcPreferenciasAvisos, "Avisos")

namespace PreferenciasAvisosControllerInterno {

// Guarda una copia del registro: no toca el controlador, que puede haberse ido cuando corre.
QCoro::Task<bool> guardarCopia(QPointer<ClienteBackend> cliente, QString usuarioId,
                               PreferenciasNotificaciones copia)
{
    const auto r = co_await PreferenciasNotificaciones::guardarCopia(cliente, usuarioId, std::move(copia));
    // A failure goes no further than the log and a false result; the error text is not passed on.
    if (!r)
        Registro::depurar(lcPreferenciasAvisos,
                          u"No se pudieron guardar las preferencias: "_s + r.error().texto());
    co_return r.ok();
}

} // namespace PreferenciasAvisosControllerInterno

PreferenciasAvisosController::PreferenciasAvisosController(PreferenciasAvisosRepositorio* repositorio,
                                                           NotificacionesServicio* servicio, QObject* padre)
    : QObject(padre),
      _repositorio(repositorio ? repositorio : new PreferenciasAvisosRepositorio(nullptr, this)),
      _servicio(servicio ? servicio : &NotificacionesServicio::instancia()),
      _guardador(new GuardadorDiferido(esperaGuardado, this))
{
    // Read once, here: with no session at this moment, cargar() ends in its error state and
    // cambiar() ignores edits for the whole life of this object.
    _usuarioId = _repositorio->usuarioActual();
    _ofrecidas = severidades();
    connect(_guardador, &GuardadorDiferido::terminado, this,
            &PreferenciasAvisosController::alTerminarGuardado);
}

PreferenciasAvisosController::~PreferenciasAvisosController()
{
    // Lo pendiente se guarda aunque la pantalla ya no esté.
    if (_guardador) {
        // The connection is cut first, so a save that finishes during soltar() cannot call
        // alTerminarGuardado on an object being destroyed.
        disconnect(_guardador, nullptr, this, nullptr);
        _guardador->soltar();
    }
}

const QList<std::pair<QString, QString>>& PreferenciasAvisosController::severidades()
{
    static const QList<std::pair<QString, QString>> lista{{u"critical"_s, u"Crítica"_s},
                                                          {u"high"_s, u"Alta"_s},
                                                          {u"medium"_s, u"Media"_s},
                                                          {u"low"_s, u"Baja"_s},
                                                          {u"none"_s, u"Sin severidad"_s}};
    return lista;
}

QStringList PreferenciasAvisosController::codigosOfrecidos() const
{
    QStringList codigos;
    for (const auto& [codigo, etiqueta] : _ofrecidas)
        codigos.append(codigo);
    return codigos;
}

QString PreferenciasAvisosController::nombreDe(qint64 id) const
{
    const auto it = _nombres.constFind(id);
    return it != _nombres.cend() ? *it : u"Instalación "_s + QString::number(id);
}

QCoro::Task<> PreferenciasAvisosController::cargar()
{
    QPointer<PreferenciasAvisosController> yo(this);
    if (!_usuarioId || !_repositorio) {
        _errorCarga = true;
        emit cambiado();
        co_return;
    }
    auto carga = co_await _repositorio->cargar(*_usuarioId);
    if (!yo)
        co_return;
    if (!carga) {
        Registro::depurar(lcPreferenciasAvisos,
                          u"No se pudieron cargar las preferencias: "_s + carga.error().texto());
        _errorCarga = true;
        emit cambiado();
        co_return;
    }
    auto registro = PreferenciasNotificaciones::desdeFila(carga.valor().fila, carga.valor().permitidas);
    if (!registro) {
        Registro::depurar(lcPreferenciasAvisos, u"Preferencias no válidas: "_s + registro.error());
        _errorCarga = true;
        emit cambiado();
        co_return;
    }
    _registro = std::move(registro).valor();
    // Walking severidades() keeps its order, whatever order the server used. Without a permitted
    // set all five stay; with {"low", "high"} the result is high, low, and an unknown code adds
    // nothing.
    _ofrecidas.clear();
    for (const auto& par : severidades())
        if (!carga.valor().permitidas || carga.valor().permitidas->contains(par.first))
            _ofrecidas.append(par);
    // Emitted before the names are read, so the record can be shown at once with default names; a
    // second cambiado follows if the names arrive.
    emit cambiado();
    if (!_registro->instalacionesSilenciadas.isEmpty())
        co_await _cargarNombres();
}

// Un fallo deja los nombres por omisión.
QCoro::Task<> PreferenciasAvisosController::_cargarNombres()
{
    QPointer<PreferenciasAvisosController> yo(this);
    // The ids are passed by value, so silencing another installation during the wait does not
    // alter the list being queried.
    auto r = co_await _repositorio->nombres(_registro->instalacionesSilenciadas);
    if (!yo || !r)
        co_return;
    for (auto it = r.valor().cbegin(); it != r.valor().cend(); ++it)
        _nombres.insert(it.key(), it.value());
    emit cambiado();
}

void PreferenciasAvisosController::cambiar(const std::function<void(PreferenciasNotificaciones&)>& cambio)
{
    if (!_registro || !_usuarioId)
        return;
    cambio(*_registro);
    _guardado = Guardado::guardando;
    emit cambiado();
    QPointer<ClienteBackend> cliente = _repositorio ? _repositorio->cliente() : nullptr;
    // The closure owns its client pointer, user id and record copy, so it can run after the
    // controller is gone. As the copy is the complete record, the latest one also carries the
    // edits made before it.
    _guardador->programar([cliente, usuario = *_usuarioId, copia = *_registro] {
        return PreferenciasAvisosControllerInterno::guardarCopia(cliente, usuario, copia);
    });
}

bool PreferenciasAvisosController::alternarSeveridad(const QString& codigo)
{
    if (!_registro)
        return false;
    // The toggle is tried on a copy, so a refusal leaves the record untouched and schedules
    // nothing. Capturing the copy by reference below works because cambiar() runs the function
    // before it returns.
    PreferenciasNotificaciones prueba = *_registro;
    if (!prueba.alternarSeveridad(codigosOfrecidos(), codigo))
        return false;
    cambiar([&prueba](PreferenciasNotificaciones& r) { r.severidades = prueba.severidades; });
    return true;
}

void PreferenciasAvisosController::silenciar(qint64 id, const QString& nombre)
{
    // The name goes in first because cambiar() emits cambiado, and a listener may ask nombreDe()
    // for this id straight away.
    _nombres.insert(id, nombre);
    cambiar([id](PreferenciasNotificaciones& r) { r.silenciar(id); });
}

void PreferenciasAvisosController::alTerminarGuardado(bool bien, bool quedan)
{
    // Con otro cambio ya esperando, sigue "Guardando…".
    if (quedan || _guardador->pendiente())
        return;
    _guardado = bien ? Guardado::guardado : Guardado::error;
    emit cambiado();
}

QCoro::Task<> PreferenciasAvisosController::probar()
{
    QPointer<PreferenciasAvisosController> yo(this);
    if (_enviandoPrueba || !_servicio)
        co_return;
    // Raised before the wait, so a second call made while the test is in progress returns at the
    // check above without sending another.
    _enviandoPrueba = true;
    _resultadoPrueba.reset();
    emit cambiado();
    const QString texto = co_await _servicio->enviarPrueba();
    if (!yo)
        co_return;
    _enviandoPrueba = false;
    _resultadoPrueba = texto;
    emit cambiado();
}
