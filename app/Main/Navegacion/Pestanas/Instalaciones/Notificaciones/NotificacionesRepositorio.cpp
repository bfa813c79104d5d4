/*
 * Turns each operation into one backend request, or two for the full configuration, and the reply
 * into a value or an ErrorBackend. The request methods share one path: hold the client in a
 * QPointer, return sinCliente() if it is null, await the request, pass its error on, then read the
 * reply. Updates and deletes ask for the id of the rows they touched, so that a write that matched
 * nothing can be told from one that worked. Nothing is cached between calls; the only state is the
 * client pointer.
 */
#include "NotificacionesRepositorio.h"

#include "Main/Compartido/Tarjeta.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/FilasBackend.h"

using namespace Qt::StringLiterals;

namespace NotificacionesRepositorioInterno {

using Json = nlohmann::ordered_json;

ErrorBackend sinCliente()
{
    return ErrorBackend::deRed(u"sin cliente del backend"_s);
}

// Builds errors for problems found on this side of the request. A reply that arrived well but has
// an unusable body keeps its 200 status, so the code "respuesta" is what marks it as a failure.
ErrorBackend fallo(const QString& codigo, const QString& mensaje, int estado)
{
    ErrorBackend e;
    e.codigo = codigo;
    e.mensaje = mensaje;
    e.estado = estado;
    return e;
}

// Una escritura que no tocó ninguna fila: las reglas de fila no la dejaron (o la fila no existe).
ErrorBackend sinFila(const QString& tabla)
{
    // A blocked row and a missing row give the same code and status, so callers cannot tell the
    // two apart.
    return fallo(u"42501"_s, u"no se escribió ninguna fila de "_s + tabla, 403);
}

// Only a non-empty array counts as rows; null or a single object counts as none. It makes sense
// only for requests that called devolver.
bool hayFilas(const RespuestaBackend& r)
{
    return r.datos.is_array() && !r.datos.empty();
}

} // namespace NotificacionesRepositorioInterno

NotificacionesRepositorio::NotificacionesRepositorio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _cliente(cliente)
{}

ClienteBackend* NotificacionesRepositorio::cliente() const
{
    // The QPointer becomes null if the injected client is destroyed, and the call then falls back
    // to the application instance. That one can be null too, which is why the request methods
    // check the result.
    return _cliente ? _cliente.data() : ClienteBackend::instancia();
}

QCoro::Task<ResultadoBackend<bool>> NotificacionesRepositorio::esAdmin()
{
    using namespace NotificacionesRepositorioInterno;
    QPointer<ClienteBackend> c = cliente();
    if (!c)
        co_return sinCliente();
    // Without a session there is no id, and the answer is a plain false, not an error.
    const auto id = FilasBackend::textoDe(c->auth()->usuarioActual(), "id");
    if (!id || id->isEmpty())
        co_return false;
    auto r = co_await c->desde(u"usuarios"_s).select(u"rol"_s).eq(u"id"_s, *id).quizaUnico().ejecutar();
    if (!r)
        co_return std::move(r).error();
    // A missing row or role gives an empty optional, which compares unequal to "admin", so both
    // count as not being an administrator.
    co_return FilasBackend::textoDe(r.valor().datos, "rol") == u"admin"_s;
}

QCoro::Task<ResultadoBackend<bool>> NotificacionesRepositorio::guardarAcuse(qint64 id, bool garantiaanterior,
                                                                            bool mantenimientoanterior)
{
    using namespace NotificacionesRepositorioInterno;
    QPointer<ClienteBackend> c = cliente();
    if (!c)
        co_return sinCliente();
    const Json cambios{{"garantiaanterior", garantiaanterior},
                       {"mantenimientoanterior", mantenimientoanterior}};
    auto r = co_await c->desde(u"instalaciones"_s)
                 .actualizar(cambios)
                 .eq(u"id"_s, id)
                 .devolver(u"id"_s)
                 .ejecutar();
    if (!r)
        co_return std::move(r).error();
    // An update whose filter matches nothing raises no error by itself; the empty list of returned
    // ids is the only sign of it.
    if (!hayFilas(r.valor()))
        co_return sinFila(u"instalaciones"_s);
    co_return true;
}

ResultadoBackend<QList<DestinatarioPlanificacion>>
NotificacionesRepositorio::leerDestinatarios(const nlohmann::ordered_json& filas)
{
    using namespace NotificacionesRepositorioInterno;
    // An empty array is valid and gives an empty list; anything that is not an array is rejected.
    if (!filas.is_array())
        return fallo(u"respuesta"_s, u"respuesta no válida de planificacion_notif_emails"_s, 200);
    QList<DestinatarioPlanificacion> lista;
    for (const Json& f : filas) {
        // The object and key checks must come before f["id"]: on a const JSON value, operator[]
        // with an absent key is undefined behaviour.
        const auto id = f.is_object() && f.contains("id") ? FilasBackend::entero64(f["id"]) : std::nullopt;
        const auto email = FilasBackend::textoDe(f, "email");
        // One bad row rejects the whole list, so a caller never receives a partial one.
        if (!id || !email)
            return fallo(u"respuesta"_s, u"fila no válida de planificacion_notif_emails"_s, 200);
        lista.append({*id, *email});
    }
    return lista;
}

QCoro::Task<ResultadoBackend<QList<DestinatarioPlanificacion>>> NotificacionesRepositorio::destinatarios()
{
    using namespace NotificacionesRepositorioInterno;
    QPointer<ClienteBackend> c = cliente();
    if (!c)
        co_return sinCliente();
    auto r =
        co_await c->desde(u"planificacion_notif_emails"_s).select(u"*"_s).ordenar(u"id"_s, false).ejecutar();
    if (!r)
        co_return std::move(r).error();
    co_return leerDestinatarios(r.valor().datos);
}

QCoro::Task<ResultadoBackend<ConfigPlanificacion>> NotificacionesRepositorio::cargarConfig()
{
    using namespace NotificacionesRepositorioInterno;
    QPointer<ClienteBackend> c = cliente();
    if (!c)
        co_return sinCliente();
    auto tareaFila = c->desde(u"planificacion_notif_config"_s)
                         .select(u"intervalo_horas,ultimo_envio"_s)
                         .eq(u"id"_s, 1)
                         .quizaUnico()
                         .ejecutar();
    // QCoro tasks start when called, so the recipients are requested here without waiting for the
    // configuration row. Both tasks are awaited before either result is examined; if both fail,
    // the error of the row is the one returned.
    auto tareaLista = destinatarios();
    auto fila = co_await std::move(tareaFila);
    auto lista = co_await std::move(tareaLista);
    if (!fila)
        co_return std::move(fila).error();
    if (!lista)
        co_return std::move(lista).error();
    ConfigPlanificacion config;
    const Json& datos = fila.valor().datos;
    // With no row the reply is not an object, and the fields stay empty without this being an
    // error.
    if (datos.is_object()) {
        if (datos.contains("intervalo_horas"))
            config.intervaloHoras = FilasBackend::entero64(datos["intervalo_horas"]);
        if (const auto envio = FilasBackend::textoDe(datos, "ultimo_envio"))
            config.ultimoEnvio = Tarjeta::leerFecha(*envio);
    }
    config.destinatarios = std::move(lista).valor();
    co_return config;
}

QCoro::Task<ResultadoBackend<bool>> NotificacionesRepositorio::guardarIntervalo(qint64 horas)
{
    using namespace NotificacionesRepositorioInterno;
    QPointer<ClienteBackend> c = cliente();
    if (!c)
        co_return sinCliente();
    const Json cambios{{"intervalo_horas", horas}};
    // Row 1 is only updated, never created: if it does not exist, the method ends in sinFila.
    auto r = co_await c->desde(u"planificacion_notif_config"_s)
                 .actualizar(cambios)
                 .eq(u"id"_s, 1)
                 .devolver(u"id"_s)
                 .ejecutar();
    if (!r)
        co_return std::move(r).error();
    if (!hayFilas(r.valor()))
        co_return sinFila(u"planificacion_notif_config"_s);
    co_return true;
}

QCoro::Task<ResultadoBackend<bool>> NotificacionesRepositorio::agregarDestinatario(QString email)
{
    using namespace NotificacionesRepositorioInterno;
    QPointer<ClienteBackend> c = cliente();
    if (!c)
        co_return sinCliente();
    // The JSON library expects UTF-8 strings, which is what toStdString produces.
    const Json fila{{"email", email.toStdString()}};
    auto r = co_await c->desde(u"planificacion_notif_emails"_s).insertar(fila).ejecutar();
    if (!r)
        co_return std::move(r).error();
    co_return true;
}

QCoro::Task<ResultadoBackend<bool>> NotificacionesRepositorio::eliminarDestinatario(qint64 id)
{
    using namespace NotificacionesRepositorioInterno;
    QPointer<ClienteBackend> c = cliente();
    if (!c)
        co_return sinCliente();
    auto r = co_await c->desde(u"planificacion_notif_emails"_s)
                 .borrar()
                 .eq(u"id"_s, id)
                 .devolver(u"id"_s)
                 .ejecutar();
    if (!r)
        co_return std::move(r).error();
    // Deleting the same id twice reaches this error the second time, since no row is left to
    // return.
    if (!hayFilas(r.valor()))
        co_return sinFila(u"planificacion_notif_emails"_s);
    co_return true;
}

QCoro::Task<ResultadoBackend<nlohmann::ordered_json>> NotificacionesRepositorio::enviarAhora()
{
    using namespace NotificacionesRepositorioInterno;
    QPointer<ClienteBackend> c = cliente();
    if (!c)
        co_return sinCliente();
    Json cuerpo{{"force", true}};
    auto r = co_await c->invocar(u"notificar-planificacion"_s, std::move(cuerpo));
    if (!r)
        co_return std::move(r).error();
    // Callers can rely on receiving an object; any other body becomes an error that carries the
    // status of the reply.
    if (!r.valor().json.is_object())
        co_return fallo(u"respuesta"_s, u"respuesta no válida de notificar-planificacion"_s,
                        r.valor().estado);
    co_return r.valor().json;
}
