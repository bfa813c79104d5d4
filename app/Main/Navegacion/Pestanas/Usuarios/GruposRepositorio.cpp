/*
 * Turns the operations on groups and folder trees into backend queries, and the JSON answers into
 * the rows, sets and maps that the callers use. The coroutines share one path: they return an
 * error if the client is gone, watch their own lifetime with a QPointer across the waits, pass
 * backend errors on unchanged, and read rows through helpers that drop whatever lacks the expected
 * shape. Reads that do not depend on each other are started together and then awaited in turn.
 * Nothing is cached, so each call queries again.
 */
#include "GruposRepositorio.h"

#include "ReglasUsuarios.h"
#include "UsuarioDetalle/GruposService.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"

#include <QDebug>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace GruposRepositorioInterno {

// Sets only the message and leaves the other fields at their defaults; `descripcion` prefers the
// message, so this is the text it returns.
ErrorBackend repositorioCerrado()
{
    ErrorBackend e;
    e.mensaje = u"La pantalla de grupos se cerró"_s;
    return e;
}

// For answers that came back without an error but also without the row that would prove the
// operation took effect.
ErrorBackend respuestaRara(const char* que)
{
    ErrorBackend e;
    e.mensaje = u"Respuesta inesperada del backend ("_s + QString::fromLatin1(que) + u')';
    return e;
}

// Los grupos se guardan con un id numérico: así se escriben en las filas que los nombran.
json idGrupoJson(const QString& id)
{
    // An id of "12" is written as the number 12; one that does not convert whole, such as "a12" or
    // an empty text, is written as a string.
    bool ok = false;
    const qint64 n = id.toLongLong(&ok);
    return ok ? json(n) : json(id.toStdString());
}

// Anything other than an array, such as null, gives an empty list, and elements that are not
// objects are left out. Callers can therefore look up columns in each row without checking its
// type first.
QList<json> filas(const json& datos)
{
    QList<json> r;
    if (datos.is_array())
        for (const auto& f : datos)
            if (f.is_object())
                r.append(f);
    return r;
}

// A missing column, a null or a value of another type, such as 1 or "true", counts as false, so a
// right is granted only by an explicit true. The type check comes before `get`, which throws on a
// value that is not a boolean.
bool verdadero(const json& fila, const char* columna)
{
    const auto it = fila.find(columna);
    return it != fila.end() && it->is_boolean() && it->get<bool>();
}

} // namespace GruposRepositorioInterno

GruposRepositorio::GruposRepositorio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _cliente(cliente)
{}

// Null once the client has been destroyed, because `_cliente` is a QPointer and does not own it.
ClienteBackend* GruposRepositorio::cliente() const
{
    return _cliente.data();
}

QString GruposRepositorio::descripcion(const ErrorBackend& error)
{
    return error.mensaje.isEmpty() ? error.texto() : error.mensaje;
}

QCoro::Task<ResultadoBackend<QList<json>>> GruposRepositorio::cargarGrupos()
{
    using namespace GruposRepositorioInterno;
    if (!_cliente)
        co_return repositorioCerrado();
    QPointer<GruposRepositorio> vivo(this);
    const auto g = co_await _cliente->desde(u"grupos"_s).select(u"id, nombre, descripcion"_s).ejecutar();
    // The client is checked again too, because a second query follows and it may have gone during
    // the wait. Where no further query is made, checking `vivo` is enough.
    if (!vivo || !_cliente)
        co_return repositorioCerrado();
    if (!g.ok())
        co_return g.error();
    QList<json> grupos = filas(g.valor().datos);
    // With no groups there is nothing to count, and the next query would filter by an empty list
    // of ids.
    if (grupos.isEmpty())
        co_return grupos;
    std::vector<ValorFiltro> ids;
    ids.reserve(size_t(grupos.size()));
    for (const auto& f : std::as_const(grupos))
        ids.emplace_back(ReglasUsuarios::texto(f, "id"));
    const auto m = co_await _cliente->desde(u"usuarios_grupos"_s)
                       .select(u"grupo_id"_s)
                       .en(u"grupo_id"_s, ids)
                       .ejecutar();
    if (!vivo)
        co_return repositorioCerrado();
    if (!m.ok())
        co_return m.error();
    // Each row read is one membership. Rows with `grupo_id` 3, 3 and 5 give a count of 2 for group
    // 3 and 1 for group 5; a group that appears in no row gets 0 below.
    QHash<QString, int> cuenta;
    for (const auto& f : filas(m.valor().datos))
        ++cuenta[ReglasUsuarios::texto(f, "grupo_id")];
    // `_miembros` is added to the row here and is not among the columns selected from `grupos`.
    for (auto& f : grupos)
        f["_miembros"] = cuenta.value(ReglasUsuarios::texto(f, "id"), 0);
    co_return grupos;
}

QCoro::Task<ResultadoBackend<json>> GruposRepositorio::crearGrupo(QString nombre,
                                                                  std::optional<QString> descripcion)
{
    using namespace GruposRepositorioInterno;
    if (!_cliente)
        co_return repositorioCerrado();
    QPointer<GruposRepositorio> vivo(this);
    const json fila{{"nombre", nombre.toStdString()},
                    {"descripcion", descripcion ? json(descripcion->toStdString()) : json(nullptr)}};
    // The row sent carries no id, so the inserted row is requested back for the caller to learn
    // which one it was given.
    const auto r = co_await _cliente->desde(u"grupos"_s)
                       .insertar(fila)
                       .devolver(u"id, nombre, descripcion"_s)
                       .ejecutar();
    if (!vivo)
        co_return repositorioCerrado();
    if (!r.ok())
        co_return r.error();
    const auto creadas = filas(r.valor().datos);
    if (creadas.isEmpty())
        co_return respuestaRara("grupo creado sin fila");
    co_return creadas.first();
}

QCoro::Task<ResultadoBackend<Nada>> GruposRepositorio::actualizarGrupo(QString id, QString nombre,
                                                                       std::optional<QString> descripcion)
{
    using namespace GruposRepositorioInterno;
    if (!_cliente)
        co_return repositorioCerrado();
    QPointer<GruposRepositorio> vivo(this);
    // An absent description is sent as an explicit null, which clears the stored one; leaving the
    // key out would keep the old text.
    const json cambios{{"nombre", nombre.toStdString()},
                       {"descripcion", descripcion ? json(descripcion->toStdString()) : json(nullptr)}};
    // Requesting the id of the changed rows is what tells a real update from one whose filter
    // matched nothing, as both end without an error.
    const auto r = co_await _cliente->desde(u"grupos"_s)
                       .actualizar(cambios)
                       .eq(u"id"_s, id)
                       .devolver(u"id"_s)
                       .ejecutar();
    if (!vivo)
        co_return repositorioCerrado();
    if (!r.ok())
        co_return r.error();
    // Sin fila cambiada (otro lo borró, o las reglas no lo dejan ver): no es un guardado.
    if (filas(r.valor().datos).isEmpty())
        co_return respuestaRara("ningún grupo cambiado");
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<Nada>> GruposRepositorio::eliminarGrupo(QString id)
{
    using namespace GruposRepositorioInterno;
    if (!_cliente)
        co_return repositorioCerrado();
    QPointer<GruposRepositorio> vivo(this);
    const auto r =
        co_await _cliente->desde(u"grupos"_s).borrar().eq(u"id"_s, id).devolver(u"id"_s).ejecutar();
    if (!vivo)
        co_return repositorioCerrado();
    if (!r.ok())
        co_return r.error();
    // As in `actualizarGrupo`, an empty answer means that no row was deleted, so it is reported as
    // a failure.
    if (filas(r.valor().datos).isEmpty())
        co_return respuestaRara("ningún grupo borrado");
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<DatosPanelGrupo>> GruposRepositorio::cargarPanel(QString grupoId)
{
    using namespace GruposRepositorioInterno;
    if (!_cliente)
        co_return repositorioCerrado();
    QPointer<GruposRepositorio> vivo(this);
    // The six queries are created before the first wait so that they overlap; awaiting each one
    // where it is created would add up their delays. The order of the waits below does not change
    // the result.
    auto miembros = _cliente->desde(u"usuarios_grupos"_s)
                        .select(u"usuarios(id, nombre, email, imagen)"_s)
                        .eq(u"grupo_id"_s, grupoId)
                        .ejecutar();
    auto usuarios = _cliente->desde(u"usuarios"_s)
                        .select(u"id, nombre, email, imagen"_s)
                        .ordenar(u"nombre"_s, true, false)
                        .ejecutar();
    // A null `parent_id` selects the root folders, the only ones this panel lists.
    auto carpetas =
        _cliente->desde(u"carpetas"_s).select(u"id, nombre"_s).es(u"parent_id"_s, std::nullopt).ejecutar();
    auto permisos = _cliente->desde(u"permisos_grupos"_s)
                        .select(u"carpeta_id, puede_ver, puede_editar"_s)
                        .eq(u"grupo_id"_s, grupoId)
                        .ejecutar();
    auto formularios = _cliente->desde(u"formularios_builder"_s)
                           .select(u"id, nombre"_s)
                           .es(u"activo"_s, true)
                           .ordenar(u"orden"_s, true, false)
                           .ejecutar();
    auto restringidos = _cliente->desde(u"formularios_permisos_grupos"_s)
                            .select(u"formulario_id"_s)
                            .eq(u"grupo_id"_s, grupoId)
                            .ejecutar();
    const auto rm = co_await std::move(miembros);
    const auto ru = co_await std::move(usuarios);
    const auto rc = co_await std::move(carpetas);
    const auto rp = co_await std::move(permisos);
    const auto rf = co_await std::move(formularios);
    const auto rr = co_await std::move(restringidos);
    if (!vivo)
        co_return repositorioCerrado();
    // Any failed read fails the whole panel, so the caller does not get one with some lists
    // silently empty. If several failed, the first in this order is the one returned.
    for (const auto* r : {&rm, &ru, &rc, &rp, &rf, &rr})
        if (!r->ok())
            co_return r->error();
    DatosPanelGrupo d;
    // Each membership row wraps its user under "usuarios", so {"usuarios": {"nombre": "X"}} adds
    // {"nombre": "X"}. A membership whose user comes as null is skipped.
    for (const auto& f : filas(rm.valor().datos)) {
        const auto it = f.find("usuarios");
        if (it != f.end() && it->is_object())
            d.miembros.append(*it);
    }
    d.usuarios = filas(ru.valor().datos);
    d.carpetas = filas(rc.valor().datos);
    for (const auto& f : filas(rp.valor().datos))
        d.permisos.insert(ReglasUsuarios::texto(f, "carpeta_id"),
                          {verdadero(f, "puede_ver"), verdadero(f, "puede_editar")});
    // Root folders without a stored row get both rights as false, so `permisos` has an entry for
    // each folder listed. It may hold other folders as well, because the query for rights is not
    // limited to the roots.
    for (const auto& c : std::as_const(d.carpetas)) {
        const QString id = ReglasUsuarios::texto(c, "id");
        if (!d.permisos.contains(id))
            d.permisos.insert(id, {});
    }
    d.formularios = filas(rf.valor().datos);
    for (const auto& f : filas(rr.valor().datos))
        d.restringidos.insert(ReglasUsuarios::texto(f, "formulario_id"));
    co_return d;
}

QCoro::Task<ResultadoBackend<Nada>>
GruposRepositorio::guardarPermisoCarpeta(QString grupoId, QString carpetaId, bool ver, bool editar)
{
    using namespace GruposRepositorioInterno;
    if (!_cliente)
        co_return repositorioCerrado();
    QPointer<GruposRepositorio> vivo(this);
    // Both rights go in the same row, so the caller must pass the current value of the one that
    // did not change as well.
    const json fila{{"grupo_id", idGrupoJson(grupoId)},
                    {"carpeta_id", carpetaId.toStdString()},
                    {"puede_ver", ver},
                    {"puede_editar", editar}};
    // The conflict key is the pair of group and folder: saving the same pair again replaces its
    // values instead of adding a second row.
    const auto r =
        co_await _cliente->desde(u"permisos_grupos"_s).upsert(fila, u"grupo_id,carpeta_id"_s).ejecutar();
    if (!vivo)
        co_return repositorioCerrado();
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<Nada>> GruposRepositorio::fijarFormulario(QString grupoId, QString formularioId,
                                                                       bool valor)
{
    using namespace GruposRepositorioInterno;
    if (!_cliente)
        co_return repositorioCerrado();
    QPointer<GruposRepositorio> vivo(this);
    // Deletes first even when `valor` is true, because the insert below has no conflict key:
    // calling this twice in succession with true still leaves one row for the pair.
    const auto b = co_await _cliente->desde(u"formularios_permisos_grupos"_s)
                       .borrar()
                       .eq(u"formulario_id"_s, formularioId)
                       .eq(u"grupo_id"_s, grupoId)
                       .ejecutar();
    if (!vivo || !_cliente)
        co_return repositorioCerrado();
    if (!b.ok())
        co_return b.error();
    // For false the deletion is the whole job. Finding no row to delete is not an error here,
    // since the form already had no restriction for this group.
    if (!valor)
        co_return Nada{};
    const json fila{{"formulario_id", formularioId.toStdString()}, {"grupo_id", idGrupoJson(grupoId)}};
    const auto i = co_await _cliente->desde(u"formularios_permisos_grupos"_s).insertar(fila).ejecutar();
    if (!vivo)
        co_return repositorioCerrado();
    if (!i.ok())
        co_return i.error();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<DatosArbolSubcarpetas>> GruposRepositorio::cargarArbolGrupo(QString grupoId)
{
    using namespace GruposRepositorioInterno;
    if (!_cliente)
        co_return repositorioCerrado();
    QPointer<GruposRepositorio> vivo(this);
    // Unlike `cargarPanel`, this reads folders of every level, with `parent_id` so that the tree
    // can be built from the flat list.
    auto carpetas = _cliente->desde(u"carpetas"_s).select(u"id, nombre, parent_id"_s).ejecutar();
    auto permisos = _cliente->desde(u"permisos_grupos"_s)
                        .select(u"carpeta_id, puede_ver"_s)
                        .eq(u"grupo_id"_s, grupoId)
                        .ejecutar();
    const auto rc = co_await std::move(carpetas);
    const auto rp = co_await std::move(permisos);
    if (!vivo)
        co_return repositorioCerrado();
    if (!rc.ok())
        co_return rc.error();
    if (!rp.ok())
        co_return rp.error();
    // Las filas por su número: con miles de subcarpetas la línea entera no se podría leer.
    qDebug().noquote() << u"[subcarpeta-grupo] permisos_grupos para grupoId="_s + grupoId + u": "_s +
                              QString::number(rp.valor().datos.size()) + u" filas"_s;
    // `acceso` receives only the folders that have a stored row, with no false entries filled in
    // for the rest, and `porGrupo` stays empty because it has a use only in the tree of a user.
    DatosArbolSubcarpetas d;
    d.carpetas = filas(rc.valor().datos);
    for (const auto& f : filas(rp.valor().datos))
        d.acceso.insert(ReglasUsuarios::texto(f, "carpeta_id"), verdadero(f, "puede_ver"));
    co_return d;
}

QCoro::Task<ResultadoBackend<json>> GruposRepositorio::guardarVerGrupo(QString grupoId, QString carpetaId,
                                                                       bool valor)
{
    using namespace GruposRepositorioInterno;
    if (!_cliente)
        co_return repositorioCerrado();
    QPointer<GruposRepositorio> vivo(this);
    // The false for `puede_editar` also reaches a row that already exists: if the group could edit
    // this folder, saving "ver" here removes that right, whatever `valor` is.
    const json fila{{"grupo_id", idGrupoJson(grupoId)},
                    {"carpeta_id", carpetaId.toStdString()},
                    {"puede_ver", valor},
                    {"puede_editar", false}};
    // The answer is handed over as it came, without passing through `filas`, and an empty one is
    // not turned into an error; a caller that needs proof of the write must look at the rows.
    const auto r = co_await _cliente->desde(u"permisos_grupos"_s)
                       .upsert(fila, u"grupo_id,carpeta_id"_s)
                       .devolver()
                       .ejecutar();
    if (!vivo)
        co_return repositorioCerrado();
    if (!r.ok())
        co_return r.error();
    co_return r.valor().datos;
}

QCoro::Task<ResultadoBackend<DatosArbolSubcarpetas>> GruposRepositorio::cargarArbolUsuario(QString usuarioId)
{
    using namespace GruposRepositorioInterno;
    if (!_cliente)
        co_return repositorioCerrado();
    QPointer<GruposRepositorio> vivo(this);
    const json parametros{{"p_usuario_id", usuarioId.toStdString()}};
    auto carpetas = _cliente->desde(u"carpetas"_s).select(u"id, nombre, parent_id"_s).ejecutar();
    // The effective rights come from a database function that receives the user, so this code does
    // not combine rows of rights itself.
    auto efectivos = _cliente->rpc(u"permisos_efectivos_usuario"_s, parametros);
    const auto rc = co_await std::move(carpetas);
    const auto re = co_await std::move(efectivos);
    if (!vivo)
        co_return repositorioCerrado();
    if (!rc.ok())
        co_return rc.error();
    if (!re.ok())
        co_return re.error();
    DatosArbolSubcarpetas d;
    d.carpetas = filas(rc.valor().datos);
    for (const auto& f : filas(re.valor().datos)) {
        const QString id = ReglasUsuarios::texto(f, "carpeta_id");
        const bool ver = verdadero(f, "puede_ver");
        d.acceso.insert(id, ver);
        // True only when the user can see the folder and the row is not marked as an override.
        // With `puede_ver` true, `es_override` false gives true and `es_override` true gives
        // false; with `puede_ver` false the result is false in both cases.
        d.porGrupo.insert(id, ver && !verdadero(f, "es_override"));
    }
    co_return d;
}

QCoro::Task<ResultadoBackend<Nada>> GruposRepositorio::guardarVerUsuario(QString usuarioId, QString carpetaId,
                                                                         bool valor)
{
    using namespace GruposRepositorioInterno;
    if (!_cliente)
        co_return repositorioCerrado();
    QPointer<GruposRepositorio> vivo(this);
    // Sin `puede_editar`: una fila nueva toma el falso de la tabla y una que ya existe lo conserva.
    const json fila{{"usuario_id", usuarioId.toStdString()},
                    {"carpeta_id", carpetaId.toStdString()},
                    {"puede_ver", valor}};
    // The written row is not requested back, so success here means that the backend reported no
    // error.
    const auto r =
        co_await _cliente->desde(u"permisos_carpetas"_s).upsert(fila, u"usuario_id,carpeta_id"_s).ejecutar();
    if (!vivo)
        co_return repositorioCerrado();
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}
