/*
 * Turns each read or write of the links screen into one backend query and its outcome into a
 * ResultadoBackend. Each public method first checks that the client still exists and gives an
 * error if not, then builds its query and awaits it. List reads finish in filas and writes in
 * escritura, so the checks on replies are the same for all of them. Single-row reads check their
 * own row. No method reads a member after its await, and arguments come by value so that they
 * outlive the suspension.
 */
#include "GestorEnlacesRepositorio.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

// The inner embed drops links without a matching installation. It also makes the filter on
// instalaciones.baja in enlaces remove the whole link row, not just the nested object.
const QString GestorEnlacesRepositorio::columnasEnlace =
    u"id, titulo, url, descripcion, imagen_url, capas, activo, orden, instalacion_id, modo_diagrama, "
    u"valores_portada, instalaciones!inner(id, baja, nombre, cliente, latitud, longitud, cloud_dravium_uuid)"_s;
// The nested list brings the link ids of each group in the same reply, so no second query is
// needed to know what a group holds.
const QString GestorEnlacesRepositorio::columnasGrupo =
    u"id, titulo, descripcion, imagen_url, activo, orden, instalaciones_enlaces_grupo_items(enlace_id)"_s;
const QString GestorEnlacesRepositorio::columnasUsuario =
    u"instalaciones_visibles_ids, cloud_dravium_token, alarmas_severidades, alarmas_dias_max, "
    u"graficas_minutos_max, tamano_tarjetas, orden_tarjetas, ver_conexion_tarjetas"_s;

namespace GestorEnlacesRepositorioInterno {

// Shared error for a client that is already gone: callers get it through the same result type as a
// failed request, with no separate case to handle.
ErrorBackend sinCliente()
{
    return ErrorBackend::deRed(u"sin cliente del backend"_s);
}

// Takes the query by value so that it lives in this coroutine's frame while the request is
// pending. The result is all or nothing: one row that is not an object fails the whole read, so
// callers can use every returned element as an object.
QCoro::Task<ResultadoBackend<QList<Json>>> filas(ConsultaTabla consulta)
{
    auto r = co_await consulta.ejecutar();
    if (!r.ok())
        co_return r.error();
    // A reference into r, valid because r stays in the frame until the function returns.
    const Json& datos = r.valor().datos;
    if (!datos.is_array())
        co_return ErrorBackend::deRed(u"respuesta que no es una lista"_s);
    QList<Json> lista;
    lista.reserve(static_cast<qsizetype>(datos.size()));
    for (const Json& fila : datos) {
        if (!fila.is_object())
            co_return ErrorBackend::deRed(u"fila que no es un objeto"_s);
        lista.append(fila);
    }
    co_return lista;
}

// Success means the backend accepted the request. The reply body is dropped and the number of rows
// touched is not checked, so an update or delete that matches nothing also gives true.
QCoro::Task<ResultadoBackend<bool>> escritura(ConsultaTabla consulta)
{
    auto r = co_await consulta.ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return true;
}

} // namespace GestorEnlacesRepositorioInterno

GestorEnlacesRepositorio::GestorEnlacesRepositorio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _cliente(cliente)
{}

QCoro::Task<ResultadoBackend<Json>> GestorEnlacesRepositorio::filaUsuario(QString usuarioId)
{
    if (!_cliente)
        co_return GestorEnlacesRepositorioInterno::sinCliente();
    auto consulta = _cliente->desde(u"usuarios"_s).select(columnasUsuario).eq(u"id"_s, usuarioId).unico();
    auto r = co_await consulta.ejecutar();
    if (!r.ok())
        co_return r.error();
    // The query asks for a single row, so the data must be an object here, not the list that filas
    // expects.
    if (!r.valor().datos.is_object())
        co_return ErrorBackend::deRed(u"la fila del usuario no es un objeto"_s);
    co_return r.valor().datos;
}

QCoro::Task<ResultadoBackend<QList<Json>>> GestorEnlacesRepositorio::grupos()
{
    if (!_cliente)
        co_return GestorEnlacesRepositorioInterno::sinCliente();
    auto consulta =
        _cliente->desde(u"instalaciones_enlaces_grupos"_s).select(columnasGrupo).ordenar(u"orden"_s);
    co_return co_await GestorEnlacesRepositorioInterno::filas(std::move(consulta));
}

QCoro::Task<ResultadoBackend<QList<Json>>> GestorEnlacesRepositorio::fijados(QString usuarioId)
{
    if (!_cliente)
        co_return GestorEnlacesRepositorioInterno::sinCliente();
    auto consulta = _cliente->desde(u"usuarios_enlaces_fijados"_s)
                        .select(u"enlace_id, grupo_id, fijado_at"_s)
                        .eq(u"usuario_id"_s, usuarioId);
    co_return co_await GestorEnlacesRepositorioInterno::filas(std::move(consulta));
}

QCoro::Task<ResultadoBackend<QList<Json>>>
GestorEnlacesRepositorio::enlaces(std::optional<QStringList> instalaciones)
{
    if (!_cliente)
        co_return GestorEnlacesRepositorioInterno::sinCliente();
    auto consulta = _cliente->desde(u"instalaciones_enlaces"_s)
                        .select(columnasEnlace)
                        .eq(u"instalaciones.baja"_s, false)
                        .ordenar(u"orden"_s);
    // No value means no filter, while an empty list still sends a filter with no ids. The two must
    // stay distinct, or a user with no visible installations would be treated like one without
    // restriction.
    if (instalaciones) {
        std::vector<ValorFiltro> ids;
        for (const QString& id : *instalaciones)
            ids.emplace_back(id);
        consulta.en(u"instalacion_id"_s, ids);
    }
    co_return co_await GestorEnlacesRepositorioInterno::filas(std::move(consulta));
}

QCoro::Task<ResultadoBackend<QList<Json>>> GestorEnlacesRepositorio::permisos(QString usuarioId)
{
    if (!_cliente)
        co_return GestorEnlacesRepositorioInterno::sinCliente();
    auto consulta =
        _cliente->desde(u"usuario_instalacion_permisos"_s)
            .select(u"instalacion_id, ver_alarmas, ver_controles, modificar_controles, ver_actividad"_s)
            .eq(u"usuario_id"_s, usuarioId);
    co_return co_await GestorEnlacesRepositorioInterno::filas(std::move(consulta));
}

QCoro::Task<ResultadoBackend<Tarjeta>> GestorEnlacesRepositorio::instalacion(qint64 id)
{
    // Local guarded pointer: it turns null by itself if the client is destroyed, and it is only
    // used before the await.
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return ErrorBackend::deRed(u"sin cliente del backend"_s);
    const auto consulta = cliente->desde(u"instalaciones"_s).select(u"*"_s).eq(u"id"_s, id).unico();
    const auto r = co_await consulta.ejecutar();
    if (!r.ok())
        co_return r.error();
    // The conversion can reject the row. Its text is then passed on as a backend error, so the
    // caller handles only one kind of failure.
    auto t = Tarjeta::desdeMapa(r.valor().datos);
    if (!t.ok())
        co_return ErrorBackend::deRed(t.error());
    co_return t.valor();
}

QCoro::Task<ResultadoBackend<std::optional<Tarjeta>>>
GestorEnlacesRepositorio::instalacionDeEnlace(qint64 enlaceId)
{
    if (!_cliente)
        co_return GestorEnlacesRepositorioInterno::sinCliente();
    auto consulta = _cliente->desde(u"instalaciones_enlaces"_s)
                        .select(u"instalaciones(*)"_s)
                        .eq(u"id"_s, enlaceId)
                        .quizaUnico();
    // The link may not exist, so an empty reply is a normal outcome and not an error.
    auto r = co_await consulta.ejecutar();
    if (!r.ok())
        co_return r.error();
    const Json& fila = r.valor().datos;
    // The object check must come first, because value() throws on JSON that is not an object. A
    // missing row, a missing key and a null installation all end as a non-object, and so as an
    // empty optional.
    const Json instalacion = fila.is_object() ? fila.value("instalaciones", Json()) : Json();
    if (!instalacion.is_object())
        co_return std::optional<Tarjeta>();
    auto tarjeta = Tarjeta::desdeMapa(instalacion);
    if (!tarjeta.ok()) {
        // The request worked but the row cannot be converted, so the error gets its own code,
        // fila_no_valida, which tells it apart from the missing client error.
        ErrorBackend e;
        e.codigo = u"fila_no_valida"_s;
        e.mensaje = tarjeta.error();
        e.estado = 200;
        co_return e;
    }
    co_return std::optional<Tarjeta>(std::move(tarjeta).valor());
}

QCoro::Task<ResultadoBackend<bool>> GestorEnlacesRepositorio::guardarOrden(QString usuarioId, Json orden)
{
    if (!_cliente)
        co_return GestorEnlacesRepositorioInterno::sinCliente();
    // The nested braces build an object with one key, so the other columns of the user row are
    // left alone. A null orden, as escribirOrdenTarjetas gives for no orders, is written as null.
    auto consulta =
        _cliente->desde(u"usuarios"_s).actualizar(Json{{"orden_tarjetas", orden}}).eq(u"id"_s, usuarioId);
    co_return co_await GestorEnlacesRepositorioInterno::escritura(std::move(consulta));
}

QCoro::Task<ResultadoBackend<bool>> GestorEnlacesRepositorio::guardarTamano(QString usuarioId,
                                                                            std::optional<QString> clave)
{
    if (!_cliente)
        co_return GestorEnlacesRepositorioInterno::sinCliente();
    // No key is stored as null, which TamanoTarjeta::desdeClave reads back as grande.
    const Json valor = clave ? Json(clave->toStdString()) : Json(nullptr);
    auto consulta =
        _cliente->desde(u"usuarios"_s).actualizar(Json{{"tamano_tarjetas", valor}}).eq(u"id"_s, usuarioId);
    co_return co_await GestorEnlacesRepositorioInterno::escritura(std::move(consulta));
}

QCoro::Task<ResultadoBackend<bool>> GestorEnlacesRepositorio::fijar(QString usuarioId, bool esGrupo,
                                                                    qint64 id, bool fijado)
{
    if (!_cliente)
        co_return GestorEnlacesRepositorioInterno::sinCliente();
    // A pin row points to a link or to a group, so just one of the two columns is filled on insert
    // and the same one is matched on delete.
    const char* columna = esGrupo ? "grupo_id" : "enlace_id";
    if (fijado) {
        auto consulta = _cliente->desde(u"usuarios_enlaces_fijados"_s)
                            .insertar(Json{{"usuario_id", usuarioId.toStdString()}, {columna, id}});
        co_return co_await GestorEnlacesRepositorioInterno::escritura(std::move(consulta));
    }
    // Both filters are needed: without the user one, the delete would reach other users' pins of
    // the same card, and without the column one, all the pins of this user.
    auto consulta = _cliente->desde(u"usuarios_enlaces_fijados"_s)
                        .borrar()
                        .eq(u"usuario_id"_s, usuarioId)
                        .eq(QString::fromLatin1(columna), id);
    co_return co_await GestorEnlacesRepositorioInterno::escritura(std::move(consulta));
}
