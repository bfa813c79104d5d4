/*
 * Runs the backend calls of the group assistant and writes their results into one shared
 * EstadoAsistenteGrupo. An operation sets its busy mark in that state, emits cambiado, waits for
 * RepositorioGrupo or ImagenesGrupo, and then applies the answer or clears the mark and returns
 * false. The error text goes only to the log, so the caller has to tell the user, going by the
 * returned bool. Saving keeps a strict order: upload the cover, save the group, then remove the
 * old cover.
 */
#include "GrupoEnlacesController.h"

#include "ImagenesGrupo.h"
#include "RepositorioGrupo.h"

#include "Plataforma/Backend/ClienteBackend.h"

#include <QDebug>
#include <QUuid>

using namespace Qt::StringLiterals;

GrupoEnlacesController::GrupoEnlacesController(std::optional<Json> editar, ClienteBackend* cliente,
                                               QObject* padre)
    : QObject(padre), _estado(std::move(editar)), _cliente(cliente), _clienteUnico(cliente == nullptr),
      _claveGuardado(QUuid::createUuid().toString(QUuid::WithoutBraces))
{}

// If a client was passed in and has since been destroyed, this gives null and not the shared
// instance; _clienteUnico keeps those two cases apart.
ClienteBackend* GrupoEnlacesController::cliente() const
{
    return _clienteUnico ? ClienteBackend::instancia() : _cliente.data();
}

QCoro::Task<bool> GrupoEnlacesController::cargar()
{
    QPointer<GrupoEnlacesController> vivo(this);
    _estado.cargando = true;
    emit cambiado();
    auto r = co_await RepositorioGrupo::cargar(cliente(), _estado.idGrupo());
    if (!vivo)
        co_return false;
    if (!r.ok()) {
        qDebug().noquote() << u"[GestorEnlaces] Error cargando el asistente de grupos: "_s +
                                  r.error().texto();
        _estado.cargando = false;
        _estado.cargaFallida = true;
        emit cambiado();
        co_return false;
    }
    auto carga = std::move(r).valor();
    _estado.aplicarCarga(std::move(carga.enlaces), std::move(carga.usuarios), std::move(carga.seleccionados),
                         std::move(carga.miembros));
    _estado.cargaFallida = false;
    emit cambiado();
    co_return true;
}

QCoro::Task<bool> GrupoEnlacesController::cargarPermisos(QString usuario)
{
    QPointer<GrupoEnlacesController> vivo(this);
    // The list is fixed before the wait and the same one is applied afterwards, so an installation
    // that joins the group in between is not taken as loaded.
    const QList<qint64> instalaciones = _estado.instalacionesSinCargar(usuario);
    _estado.cargandoPermisos.insert(usuario);
    emit cambiado();
    // Read before the wait, while it still tells a first load from a later one; on a later one
    // nullopt is applied in place of the limits.
    const bool soloLimites = _estado.permisosCargados(usuario);
    auto r = co_await RepositorioGrupo::cargarPermisos(cliente(), usuario, instalaciones);
    if (!vivo)
        co_return false;
    if (!r.ok()) {
        qDebug().noquote() << u"[GrupoEnlaces] Error cargando permisos de "_s + usuario + u": "_s +
                                  r.error().texto();
        _estado.cargandoPermisos.remove(usuario);
        emit cambiado();
        co_return false;
    }
    _estado.aplicarPermisos(usuario, instalaciones, r.valor().filas,
                            soloLimites ? std::nullopt : std::optional<Json>(r.valor().limites));
    emit cambiado();
    co_return true;
}

QCoro::Task<bool> GrupoEnlacesController::guardar()
{
    QPointer<GrupoEnlacesController> vivo(this);
    _estado.guardando = true;
    emit cambiado();
    // Starts as the cover that needs no upload and is replaced only when a new image goes up
    // correctly.
    std::optional<QString> url = _estado.portadaSinSubir();
    bool ok = true;
    if (_estado.imagenNueva) {
        auto subida = co_await ImagenesGrupo::subirPortada(cliente(), *_estado.imagenNueva);
        if (!vivo)
            co_return false;
        if (subida.ok())
            url = subida.valor();
        else {
            qDebug().noquote() << u"[GestorEnlaces] Error subiendo la portada: "_s + subida.error().texto();
            ok = false;
        }
    }
    // A failed upload skips the save, so the group is not stored without the cover the user chose.
    if (ok) {
        auto r =
            co_await RepositorioGrupo::guardar(cliente(), _estado.parametrosGuardado(_claveGuardado, url));
        if (!vivo)
            co_return false;
        if (!r.ok()) {
            qDebug().noquote() << u"[GestorEnlaces] Error guardando el grupo: "_s + r.error().texto();
            ok = false;
        }
    }
    if (!ok) {
        _estado.guardando = false;
        emit cambiado();
        co_return false;
    }
    // Only after a successful save, and only if the cover changed. The task is not awaited: it
    // goes on by itself and its failure does not alter the result.
    const auto anterior = _estado.imagenUrlOriginal();
    if (anterior != url)
        ImagenesGrupo::borrarPortadaHuerfana(cliente(), anterior);
    co_return true;
}

QCoro::Task<bool> GrupoEnlacesController::eliminar()
{
    QPointer<GrupoEnlacesController> vivo(this);
    const auto id = _estado.idGrupo();
    // Checked before the busy mark is set, so a group that was never saved causes no signal.
    if (!id)
        co_return false;
    _estado.guardando = true;
    emit cambiado();
    const auto r = co_await RepositorioGrupo::eliminar(cliente(), *id);
    if (!vivo)
        co_return false;
    if (!r.ok()) {
        qDebug().noquote() << u"[GestorEnlaces] Error eliminando el grupo: "_s + r.error().texto();
        _estado.guardando = false;
        emit cambiado();
        co_return false;
    }
    // Has to come after the deletion: while the group's row exists, it still counts as a user of
    // the cover.
    ImagenesGrupo::borrarPortadaHuerfana(cliente(), _estado.imagenUrlOriginal());
    co_return true;
}
