/*
 * Reads and writes link groups through the backend client, as coroutines that return either a
 * value or an ErrorBackend. The two loading functions start their table queries before awaiting
 * any of them, so the waits overlap, then turn list replies into rows with filas and look at
 * errors once the replies are in. Saving and deleting make one rpc call each. A null client ends
 * all four with the sinCliente error before any request is made. Nothing is stored here between
 * calls.
 */
#include "RepositorioGrupo.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/RegistrosGestor.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"

#include <QPointer>

using namespace Qt::StringLiterals;

namespace RepositorioGrupo {

namespace {

ErrorBackend sinCliente()
{
    return ErrorBackend::deRed(u"sin cliente del backend"_s);
}

// Turns a list reply into rows, or passes its error on. An empty array gives a valid empty list,
// but one bad element fails the whole reply: an object followed by the number 3 gives an error,
// not a list of one row.
ResultadoBackend<QList<Json>> filas(const ResultadoBackend<RespuestaBackend>& r)
{
    if (!r.ok())
        return r.error();
    const Json& datos = r.valor().datos;
    if (!datos.is_array())
        return ErrorBackend::deRed(u"respuesta que no es una lista"_s);
    QList<Json> lista;
    for (const Json& f : datos) {
        if (!f.is_object())
            return ErrorBackend::deRed(u"fila que no es un objeto"_s);
        lista.append(f);
    }
    return lista;
}

// Fuera de las corrutinas: GCC no admite listas con literales de cadena en su marco.
Json parametrosEliminar(qint64 grupo)
{
    // The inner pair becomes a key and its value, so group 7 gives an object whose p_grupo is 7.
    return Json{{"p_grupo", grupo}};
}

} // namespace

QCoro::Task<ResultadoBackend<Carga>> cargar(ClienteBackend* cliente, std::optional<qint64> grupo)
{
    QPointer<ClienteBackend> vivo(cliente);
    if (!vivo)
        co_return sinCliente();
    // The queries are locals of the coroutine, so they stay alive in its frame until the tasks
    // made from them have been awaited. vivo is last used before the first co_await, so what
    // follows does not depend on the client pointer.
    const auto consultaEnlaces =
        vivo->desde(u"instalaciones_enlaces"_s)
            .select(
                u"id, titulo, imagen_url, activo, instalacion_id, instalaciones!inner(nombre, cliente, baja)"_s)
            .eq(u"instalaciones.baja"_s, false)
            .ordenar(u"titulo"_s, false, false);
    const auto consultaUsuarios =
        vivo->desde(u"usuarios"_s).select(u"id, nombre, email, imagen"_s).ordenar(u"nombre"_s, false, false);
    auto tareaEnlaces = consultaEnlaces.ejecutar();
    // Without grupo these four optionals stay empty, no request is made for them, and
    // seleccionados and miembros come back empty.
    std::optional<QCoro::Task<ResultadoBackend<RespuestaBackend>>> tareaItems;
    std::optional<QCoro::Task<ResultadoBackend<RespuestaBackend>>> tareaMiembros;
    std::optional<ConsultaTabla> consultaItems;
    std::optional<ConsultaTabla> consultaMiembros;
    if (grupo) {
        consultaItems = vivo->desde(u"instalaciones_enlaces_grupo_items"_s)
                            .select(u"enlace_id"_s)
                            .eq(u"grupo_id"_s, *grupo);
        tareaItems = consultaItems->ejecutar();
    }
    auto tareaUsuarios = consultaUsuarios.ejecutar();
    if (grupo) {
        consultaMiembros = vivo->desde(u"instalaciones_enlaces_grupos_usuarios"_s)
                               .select(u"usuario_id"_s)
                               .eq(u"grupo_id"_s, *grupo);
        tareaMiembros = consultaMiembros->ejecutar();
    }
    const auto enlaces = filas(co_await tareaEnlaces);
    std::optional<ResultadoBackend<QList<Json>>> items;
    if (tareaItems)
        items = filas(co_await *tareaItems);
    const auto usuarios = filas(co_await tareaUsuarios);
    std::optional<ResultadoBackend<QList<Json>>> miembros;
    if (tareaMiembros)
        miembros = filas(co_await *tareaMiembros);
    // Errors are checked after all the awaits, so an early return leaves no task half done. If
    // several reads fail, the caller gets the first in this order: links, users, group links,
    // group members.
    if (!enlaces.ok())
        co_return enlaces.error();
    if (!usuarios.ok())
        co_return usuarios.error();
    if (items && !items->ok())
        co_return items->error();
    if (miembros && !miembros->ok())
        co_return miembros->error();
    Carga carga;
    carga.enlaces = enlaces.valor();
    carga.usuarios = usuarios.valor();
    // A row without enlace_id, or with a value that entero cannot read, is skipped instead of
    // failing the load. The members below follow the same rule with texto.
    if (items)
        for (const Json& f : items->valor())
            if (const Json* e = RegistrosGestor::campo(f, "enlace_id"))
                if (const auto id = RegistrosGestor::entero(*e))
                    carga.seleccionados.append(*id);
    if (miembros)
        for (const Json& f : miembros->valor())
            if (const Json* u = RegistrosGestor::campo(f, "usuario_id"))
                if (const auto id = RegistrosGestor::texto(*u))
                    carga.miembros.append(*id);
    co_return carga;
}

// usuario and instalaciones come by value because the coroutine can outlive the caller's variables
// while it waits.
QCoro::Task<ResultadoBackend<Permisos>> cargarPermisos(ClienteBackend* cliente, QString usuario,
                                                       QList<qint64> instalaciones)
{
    QPointer<ClienteBackend> vivo(cliente);
    if (!vivo)
        co_return sinCliente();
    std::optional<ConsultaTabla> consultaPermisos;
    std::optional<QCoro::Task<ResultadoBackend<RespuestaBackend>>> tareaPermisos;
    // With no installations, permisos stays empty and p.filas ends as an empty list, while the
    // user's limits are still requested.
    if (!instalaciones.isEmpty()) {
        std::vector<ValorFiltro> ids;
        for (qint64 id : instalaciones)
            ids.emplace_back(id);
        consultaPermisos = vivo->desde(u"usuario_instalacion_permisos"_s)
                               .select(u"instalacion_id, ver_alarmas, ver_controles, modificar_controles, "
                                       u"ver_actividad, ocultar_instalacion, acceso_directo"_s)
                               .eq(u"usuario_id"_s, usuario)
                               .en(u"instalacion_id"_s, ids);
        tareaPermisos = consultaPermisos->ejecutar();
    }
    const auto consultaUsuario = vivo->desde(u"usuarios"_s)
                                     .select(u"alarmas_severidades, alarmas_dias_max, graficas_minutos_max"_s)
                                     .eq(u"id"_s, usuario)
                                     .unico();
    auto tareaUsuario = consultaUsuario.ejecutar();
    std::optional<ResultadoBackend<QList<Json>>> permisos;
    if (tareaPermisos)
        permisos = filas(co_await *tareaPermisos);
    // This reply is a single row, so it must be an object and cannot go through filas, which
    // demands an array.
    const auto fila = co_await tareaUsuario;
    if (permisos && !permisos->ok())
        co_return permisos->error();
    if (!fila.ok())
        co_return fila.error();
    if (!fila.valor().datos.is_object())
        co_return ErrorBackend::deRed(u"la fila del usuario no es un objeto"_s);
    Permisos p;
    if (permisos)
        p.filas = permisos->valor();
    p.limites = fila.valor().datos;
    co_return p;
}

QCoro::Task<ResultadoBackend<qint64>> guardar(ClienteBackend* cliente, Json parametros)
{
    QPointer<ClienteBackend> vivo(cliente);
    if (!vivo)
        co_return sinCliente();
    const auto r = co_await vivo->rpc(u"guardar_grupo_enlaces"_s, std::move(parametros));
    if (!r.ok())
        co_return r.error();
    // The rpc has already succeeded at this point, so after this error the group may be saved even
    // though its id is unknown.
    const auto id = RegistrosGestor::entero(r.valor().datos);
    if (!id)
        co_return ErrorBackend::deRed(u"el guardado no devolvió el id del grupo"_s);
    co_return *id;
}

QCoro::Task<ResultadoBackend<bool>> eliminar(ClienteBackend* cliente, qint64 grupo)
{
    QPointer<ClienteBackend> vivo(cliente);
    if (!vivo)
        co_return sinCliente();
    const auto r = co_await vivo->rpc(u"eliminar_grupo_enlaces"_s, parametrosEliminar(grupo));
    if (!r.ok())
        co_return r.error();
    // Success means that the rpc gave no error; the data in the reply is not looked at.
    co_return true;
}

} // namespace RepositorioGrupo
