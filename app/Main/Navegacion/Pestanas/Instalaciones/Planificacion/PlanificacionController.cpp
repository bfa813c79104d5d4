/*
 * Keeps the planning tab's data in step with the last load, the search text and the state filter.
 * A load goes through the repository, is indexed, and the counts and shown cards are then
 * recomputed from _entradas; a filter change rebuilds just _mostradas, with no new read. Changes
 * are announced through cambiado(), which carries no data, so listeners read the getters.
 */
#include "PlanificacionController.h"

#include "PlanificacionRepositorio.h"

#include "Plataforma/Registro.h"

#include <QLoggingCategory>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcPlanificacion, "Planificacion")

PlanificacionController::PlanificacionController(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _repositorio(new PlanificacionRepositorio(cliente, this))
{}

QCoro::Task<> PlanificacionController::cargarTarjetas()
{
    const quint64 miGeneracion = ++_generacion;
    QPointer<PlanificacionController> vivo(this);
    // _cargando starts as true, so the first load emits nothing here, while a later reload does.
    if (!_cargando) {
        _cargando = true;
        emit cambiado();
    }
    auto r = co_await _repositorio->cargar();
    // vivo is tested first because _generacion belongs to an object that may be gone. With loads 1
    // and 2 in flight, 1 returns here and leaves _cargando for 2 to clear.
    if (!vivo || miGeneracion != _generacion)
        co_return; // el controlador se fue, o una carga más nueva manda
    if (r.ok()) {
        auto& carga = r.valor();
        for (const QString& omitida : carga.omitidas)
            Registro::depurar(lcPlanificacion, u"Fila de instalación saltada ("_s + omitida + u")"_s);
        _omitidas = carga.omitidas;
        _conEnlace = carga.conEnlace;
        _entradas = FiltrosPlanificacion::indexar(carga.tarjetas, _conEnlace);
        _derivados = FiltrosPlanificacion::recalcularDerivados(_entradas);
        // Uses the filters as they stand now, so text typed during the load counts.
        _mostradas = FiltrosPlanificacion::_aplicarFiltros(_entradas, _filtroEstado, _busqueda);
    } else {
        // A failed load keeps the previous cards, counts and skipped rows.
        Registro::depurar(lcPlanificacion, u"ERROR cargando instalaciones: "_s + r.error());
    }
    _cargando = false;
    emit cambiado();
}

void PlanificacionController::filtrarTarjetas(const QString& texto)
{
    _busqueda = texto;
    _aplicarFiltros();
}

void PlanificacionController::seleccionarFiltroColor(const QString& valor)
{
    if (valor == _filtroEstado)
        return;
    _filtroEstado = valor;
    _aplicarFiltros();
}

void PlanificacionController::_aplicarFiltros()
{
    _mostradas = FiltrosPlanificacion::_aplicarFiltros(_entradas, _filtroEstado, _busqueda);
    emit cambiado();
}

QList<Tarjeta> PlanificacionController::todas() const
{
    QList<Tarjeta> lista;
    lista.reserve(_entradas.size());
    for (const auto& e : _entradas)
        lista.append(e.tarjeta);
    return lista;
}

// porEstado shares its index with estadosCobertura; a name that is not in that list gives 0.
int PlanificacionController::cuenta(const QString& estado) const
{
    for (size_t i = 0; i < FiltrosPlanificacion::estadosCobertura.size(); ++i)
        if (estado == QStringView(FiltrosPlanificacion::estadosCobertura[i]))
            return _derivados.porEstado[i];
    return 0;
}
