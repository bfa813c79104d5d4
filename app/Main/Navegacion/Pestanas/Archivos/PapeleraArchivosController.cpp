/*
 * Holds the bin's rows in memory and runs the repository calls that change them. The screen reads
 * rows, names and busy marks from here and redraws on `cambiado`. Loading replaces the rows and
 * both name tables together; restoring or deleting drops one row locally once the repository
 * reports success, with no new read. Busy marks are kept by id, apart from the rows, and the
 * caller sets and clears them around an action.
 */
#include "PapeleraArchivosController.h"

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

PapeleraArchivosController::PapeleraArchivosController(AdminArchivosRepositorio* repositorio, QObject* padre)
    : QObject(padre), _repo(repositorio)
{}

bool PapeleraArchivosController::carpetaExiste(const json& fila) const
{
    const QString c = AlmacenArchivos::texto(fila, "carpeta_id");
    // An empty id counts as no folder, even before the table is consulted.
    return !c.isEmpty() && _carpetas.contains(c);
}

QString PapeleraArchivosController::nombreCarpeta(const json& fila) const
{
    // An id missing from the table gives an empty string, not an error.
    return _carpetas.value(AlmacenArchivos::texto(fila, "carpeta_id"));
}

QString PapeleraArchivosController::nombreUsuario(const json& fila) const
{
    return _usuarios.value(AlmacenArchivos::texto(fila, "eliminado_por"));
}

// The pointer goes into `_filas`, so it must not be kept across a wait or a change to the list;
// null if no row has that id.
const json* PapeleraArchivosController::fila(const QString& id) const
{
    for (const auto& f : _filas)
        if (AlmacenArchivos::texto(f, "id") == id)
            return &f;
    return nullptr;
}

void PapeleraArchivosController::marcarOcupada(const QString& id, bool si)
{
    if (si)
        _ocupadas.insert(id);
    else
        _ocupadas.remove(id);
    emit cambiado();
}

// Emits nothing: the caller emits `cambiado` once the row is gone.
void PapeleraArchivosController::quitar(const QString& id)
{
    _filas.erase(std::remove_if(_filas.begin(), _filas.end(),
                                [&id](const json& f) { return AlmacenArchivos::texto(f, "id") == id; }),
                 _filas.end());
}

// Primero la purga (en el servidor, con su reloj) y después la lectura; una purga que falla no impide ver la
// papelera. Tras cada espera comprueba que sigue vivo.
QCoro::Task<PapeleraArchivosController::Aviso> PapeleraArchivosController::cargar()
{
    QPointer<PapeleraArchivosController> vivo(this);
    Aviso aviso;
    if (!_repo)
        co_return aviso;
    _cargando = true;
    emit cambiado();
    const auto purga = co_await _repo->purgar();
    if (!vivo || !_repo)
        co_return aviso;
    if (purga.ok())
        aviso.purgados = purga->purgados;
    const auto carga = co_await _repo->cargarPapelera();
    if (!vivo)
        co_return aviso;
    _cargando = false;
    // On a failed read the previous rows and names stay as they were, and the read error is the
    // one returned, even if the purge failed too.
    if (!carga.ok()) {
        aviso.error = AlmacenArchivos::descripcion(carga.error());
        emit cambiado();
        co_return aviso;
    }
    _filas = carga->filas;
    _carpetas = carga->carpetas;
    _usuarios = carga->usuarios;
    if (!purga.ok())
        aviso.error = AlmacenArchivos::descripcion(purga.error());
    emit cambiado();
    co_return aviso;
}

QCoro::Task<std::optional<QString>> PapeleraArchivosController::restaurar(QString id)
{
    QPointer<PapeleraArchivosController> vivo(this);
    const json* f = fila(id);
    if (!f || !_repo)
        co_return std::nullopt;
    // Copied before the wait, because a reload or removal meanwhile would leave `f` dangling.
    const json copia = *f;
    const auto r = co_await _repo->restaurar(copia);
    if (!vivo)
        co_return std::nullopt;
    if (!r.ok())
        co_return AlmacenArchivos::descripcion(r.error());
    quitar(id);
    emit cambiado();
    co_return std::nullopt;
}

QCoro::Task<std::optional<QString>> PapeleraArchivosController::eliminarDefinitivo(QString id)
{
    QPointer<PapeleraArchivosController> vivo(this);
    const json* f = fila(id);
    if (!f || !_repo)
        co_return std::nullopt;
    const json copia = *f;
    const auto r = co_await _repo->eliminarDefinitivo(copia);
    if (!vivo)
        co_return std::nullopt;
    if (!r.ok())
        co_return AlmacenArchivos::descripcion(r.error());
    quitar(id);
    emit cambiado();
    co_return std::nullopt;
}
