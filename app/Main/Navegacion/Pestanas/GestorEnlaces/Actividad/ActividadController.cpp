/*
 * Loads one installation's activity in pages and keeps the rows, user names, filters and load
 * flags that the view reads after each `cambiado()`. Opening or changing filters leads to
 * `refrescar()`, which replaces everything from the first page, while `cargarMas()` appends. Both
 * compare a saved `_generacion` after waiting, so a reply overtaken by a newer load or by closing
 * is dropped.
 */
#include "ActividadController.h"

#include "Vivo/Actividad/ActividadRepositorio.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Registro.h"

#include <QSet>

using namespace Qt::StringLiterals;

const QList<CategoriaActividad>& CategoriaActividad::valores()
{
    static const QList<CategoriaActividad> lista{todas, controles, vistaControl, instalacion, enlaces};
    return lista;
}

QString CategoriaActividad::etiqueta() const
{
    switch (_valor) {
    case todas:
        return u"Todo"_s;
    case controles:
        return u"Consignas y comandos"_s;
    case vistaControl:
        return u"Vista del control"_s;
    case instalacion:
        return u"Instalación"_s;
    case enlaces:
        return u"Enlaces"_s;
    }
    return {};
}

std::optional<QStringList> CategoriaActividad::tipos() const
{
    switch (_valor) {
    case todas:
        return std::nullopt;
    case controles:
        return QStringList{u"consigna"_s, u"comando"_s};
    case vistaControl:
        return QStringList{u"vista_control"_s, u"plantilla_aplicada"_s, u"plantilla_quitada"_s,
                           u"plantilla_restablecida"_s, u"plantilla_actualizada"_s};
    case instalacion:
        return QStringList{u"instalacion_creada"_s, u"campo"_s, u"baja"_s, u"reactivacion"_s};
    case enlaces:
        return QStringList{u"enlace_creado"_s, u"enlace_eliminado"_s, u"enlace_modificado"_s};
    }
    return std::nullopt;
}

ActividadController::ActividadController(ClienteBackend* backend, QObject* padre)
    : QObject(padre), _backend(backend)
{}

ActividadController::~ActividadController() = default;

// Created on first use and parented to the controller, which therefore destroys it.
ActividadRepositorio* ActividadController::_repo()
{
    if (!_repositorio)
        _repositorio = new ActividadRepositorio(_backend, this);
    return _repositorio;
}

bool ActividadController::hayFiltros() const
{
    return _categoria != CategoriaActividad::todas || _usuario || _desde || _hasta;
}

QCoro::Task<> ActividadController::abrir(std::optional<qint64> instalacionId)
{
    // Raised before the state is cleared, so a load still waiting fails its comparison and cannot
    // write old rows into the new state.
    ++_generacion;
    _instalacionId = instalacionId;
    _entradas.clear();
    _usuarios.clear();
    _cargado = false;
    _hayMas = false;
    _error.reset();
    _categoria = CategoriaActividad::todas;
    _usuario.reset();
    _desde.reset();
    _hasta.reset();
    emit cambiado();
    if (instalacionId)
        co_await refrescar();
}

void ActividadController::cerrar()
{
    // Sin instalación no hay nada que esperar.
    auto tarea = abrir(std::nullopt);
    Q_UNUSED(tarea);
}

QCoro::Task<ResultadoBackend<QList<EntradaActividad>>> ActividadController::_pedir(qint64 instalacionId,
                                                                                   qint64 desplazamiento)
{
    return _repo()->listar(instalacionId, desplazamiento, _categoria.tipos(), _usuario, _desde, _hasta);
}

QCoro::Task<> ActividadController::refrescar()
{
    if (!_instalacionId)
        co_return;
    const qint64 instalacion = *_instalacionId;
    const quint64 miGeneracion = ++_generacion;
    _cargando = true;
    // A `cargarMas()` overtaken by this load returns before clearing its own flag, so it has to be
    // cleared here.
    _cargandoMas = false;
    emit cambiado();
    QPointer<ActividadController> vivo(this);
    // Las dos peticiones corren a la vez: las tareas arrancan al crearlas.
    auto tareaPagina = _pedir(instalacion, 0);
    auto tareaUsuarios = _repo()->usuarios(instalacion);
    auto pagina = co_await tareaPagina;
    auto nombres = co_await tareaUsuarios;
    if (!vivo || miGeneracion != _generacion)
        co_return;
    // The page and the names are accepted together. If either fails, the previous rows and names
    // stay and only the error changes.
    if (pagina.ok() && nombres.ok()) {
        // A full page means there may be more: 40 rows give true, 39 give false. The size must be
        // read before the next line moves the value out.
        _hayMas = pagina.valor().size() == ActividadRepositorio::tamanoPagina;
        _entradas = std::move(pagina).valor();
        _usuarios = std::move(nombres).valor();
        _error.reset();
        // Counts successful loads only. The tab builds its content key from it.
        ++_cargas;
    } else {
        const ErrorBackend error = pagina.ok() ? nombres.error() : pagina.error();
        Registro::depurar(registroActividad, u"Error cargando: "_s + error.texto());
        _error = error;
    }
    _cargado = true;
    _cargando = false;
    emit cambiado();
}

QCoro::Task<> ActividadController::filtrar(FiltroActividad filtro)
{
    // The outer optional says whether the filter changes and the inner one holds the new value, so
    // an engaged outer with an empty inner clears it.
    if (filtro.categoria)
        _categoria = *filtro.categoria;
    if (filtro.usuario)
        _usuario = *filtro.usuario;
    if (filtro.desde)
        _desde = *filtro.desde;
    if (filtro.hasta)
        _hasta = *filtro.hasta;
    co_await refrescar();
}

QCoro::Task<> ActividadController::cargarMas()
{
    if (!_instalacionId || !_hayMas || _cargandoMas || _cargando)
        co_return;
    const qint64 instalacion = *_instalacionId;
    // Read without raising it: a later refresh invalidates this page, but this page never
    // invalidates a refresh.
    const quint64 miGeneracion = _generacion;
    _cargandoMas = true;
    emit cambiado();
    QPointer<ActividadController> vivo(this);
    auto pagina = co_await _pedir(instalacion, _entradas.size());
    if (!vivo || miGeneracion != _generacion)
        co_return;
    if (pagina.ok()) {
        // A row added on the server since the last page shifts the offsets, so the first row
        // received can be one already held.
        QSet<qint64> ids;
        for (const EntradaActividad& e : std::as_const(_entradas))
            ids.insert(e.id);
        for (const EntradaActividad& e : pagina.valor())
            if (!ids.contains(e.id)) {
                ids.insert(e.id);
                _entradas.append(e);
            }
        // Uses the rows received, not those appended, so skipped duplicates do not end the paging
        // early.
        _hayMas = pagina.valor().size() == ActividadRepositorio::tamanoPagina;
    } else {
        // Rows and `_hayMas` stay as they were, so a later call can ask for the same offset again.
        Registro::depurar(registroActividad, u"Error cargando más: "_s + pagina.error().texto());
    }
    _cargandoMas = false;
    emit cambiado();
}
