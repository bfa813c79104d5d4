/*
 * Keeps the state behind the user list: it loads rows, pending count and companies, splits the
 * rows by role and search text, and drops deleted ones. A successful load, a search and a
 * successful deletion end in _aplicarFiltros, which recomputes the split and emits cambiado.
 * Overlapping loads are told apart by _generacion, and a load whose number is out of date leaves
 * the rows as they are.
 */
#include "UsuariosController.h"

#include "Plataforma/Toolkit/Temporizador.h"

#include <QLoggingCategory>

Q_LOGGING_CATEGORY(lcUsuariosController, "UsuariosController")

using namespace Qt::StringLiterals;

namespace UsuariosControllerInterno {

void registrar(const QString& linea)
{
    qCDebug(lcUsuariosController).noquote() << linea;
}

} // namespace UsuariosControllerInterno

UsuariosController::UsuariosController(UsuariosRepositorio* repositorio, QObject* padre)
    : QObject(padre), _repositorio(repositorio), _espera(new Temporizador(this))
{
    _espera->setUnaVez(true);
    _espera->setIntervalo(esperaBusqueda);
    connect(_espera, &Temporizador::disparado, this, [this] {
        _busqueda = _textoPendiente.toLower();
        _aplicarFiltros();
    });
}

// Restarting the wait on each change means keystrokes at 0, 100 and 200 ms give one filtering, at
// about 450 ms. Until then _busqueda keeps the old text, so a reload in between still filters by
// that.
void UsuariosController::buscar(const QString& texto)
{
    _textoPendiente = texto;
    _espera->detener();
    _espera->iniciar();
}

void UsuariosController::_aplicarFiltros()
{
    _separacion = ReglasUsuarios::separar(_usuarios, _busqueda);
    emit cambiado();
}

QCoro::Task<> UsuariosController::cargar()
{
    using namespace UsuariosControllerInterno;
    QPointer<UsuariosController> vivo(this);
    const int miGeneracion = ++_generacion;
    if (!_cargando) {
        _cargando = true;
        emit cambiado();
    }
    if (!_repositorio) {
        _cargando = false;
        emit cambiado();
        co_return;
    }
    // Both requests start here, before either co_await, because a QCoro task begins running when
    // it is called. Awaiting each call directly would add up their delays.
    auto tareaUsuarios = _repositorio->cargarUsuarios();
    auto tareaPendientes = _repositorio->contarPendientes();
    const auto usuarios = co_await std::move(tareaUsuarios);
    const auto pendientes = co_await std::move(tareaPendientes);
    if (!vivo)
        co_return;
    std::optional<ErrorBackend> fallo;
    if (!usuarios.ok())
        fallo = usuarios.error();
    else if (!pendientes.ok())
        fallo = pendientes.error();
    if (!fallo && _repositorio) {
        const QStringList ids = ReglasUsuarios::empresasPorPedir(usuarios.valor(), _empresas);
        if (!ids.isEmpty()) {
            _empresasPedidas.append(ids);
            const auto empresas = co_await _repositorio->leerEmpresas(ids);
            if (!vivo)
                co_return;
            if (!empresas.ok()) {
                fallo = empresas.error();
            } else {
                for (const Fila& e : empresas.valor())
                    _empresas.insert(ReglasUsuarios::texto(e, "id"), e);
                // Ids the backend did not return get an empty entry, so the cache holds an answer
                // for them too.
                for (const QString& id : ids)
                    if (!_empresas.contains(id))
                        _empresas.insert(id, std::nullopt);
            }
        }
    }
    // This check comes after the companies are cached, so an overtaken load still leaves them
    // there. It returns without touching _cargando, which the newer load clears.
    if (miGeneracion != _generacion)
        co_return;
    if (fallo) {
        registrar(u"Error cargando usuarios: "_s + UsuariosRepositorio::descripcion(*fallo));
        _cargando = false;
        emit cambiado();
        co_return;
    }
    _usuarios = usuarios.valor();
    _pendientes = pendientes.valor();
    _cargando = false;
    _aplicarFiltros();
}

QCoro::Task<ResultadoBackend<Nada>> UsuariosController::eliminar(QString id)
{
    QPointer<UsuariosController> vivo(this);
    if (!_repositorio) {
        ErrorBackend e;
        e.mensaje = u"El repositorio de usuarios se cerró"_s;
        co_return e;
    }
    auto r = co_await _repositorio->eliminarUsuario(id);
    if (vivo && r.ok()) {
        _usuarios.removeIf([&id](const Fila& f) { return ReglasUsuarios::texto(f, "id") == id; });
        _aplicarFiltros();
    }
    co_return r;
}
