/*
 * Reads, inserts, edits and deletes rows of notas_graficas as coroutines, and answers who owns a
 * note and whether the signed-in user is an administrator. The four table operations first check
 * the client, then await the request, hand a failed response back as the error, and check the
 * returned data before reporting success. Ownership is compared locally with the session's user
 * id, while the administrator answer comes from the usuarios table and sits in a cache shared by
 * the instances.
 */
#include "NotasGraficasRepositorio.h"

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Documento/ElementoGrafica.h"
#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QFuture>
#include <QHash>
#include <QPromise>

#include <QCoroFuture>

#include <memory>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace NotasGraficasInterno {

// The offset is folded into UTC before formatting, so instants from different zones line up in the
// range filter: 12:00:00.250 at UTC+2 gives 10:00:00.250Z.
QString iso(const QDateTime& t)
{
    return t.toUTC().toString(Qt::ISODateWithMs);
}

// Respuesta de administrador compartida por todos los repositorios: el último usuario preguntado y su
// respuesta, pendiente o dada.
struct CacheAdmin
{
    QString usuario;
    QFuture<bool> respuesta;
};

// There is room for one user only: asking for A, then B, then A again makes three queries.
CacheAdmin& cacheAdmin()
{
    static CacheAdmin c;
    return c;
}

// Arguments come by value because the coroutine goes on after the call that starts it has
// returned. A failed read, an absent row or another role answers false.
QCoro::Task<> consultarAdmin(QPointer<ClienteBackend> cliente, QString usuario,
                             std::shared_ptr<QPromise<bool>> promesa)
{
    bool admin = false;
    if (cliente) {
        auto tarea1 =
            cliente->desde(u"usuarios"_s).select(u"rol"_s).eq(u"id"_s, usuario).quizaUnico().ejecutar();
        const auto r = co_await std::move(tarea1);
        admin = r.ok() && r.valor().datos.is_object() &&
                FilasBackend::textoDe(r.valor().datos, "rol") == u"admin"_s;
    }
    // Also reached with a null client: whoever awaits the shared future resumes only when the
    // promise finishes.
    promesa->addResult(admin);
    promesa->finish();
}

} // namespace NotasGraficasInterno

const QString NotasGraficasRepositorio::columnas =
    u"id, marca, texto, autor, autor_nombre, creado_en, editado_en, porcion"_s;

NotasGraficasRepositorio::NotasGraficasRepositorio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _cliente(cliente ? cliente : ClienteBackend::instancia())
{}

// An empty id in the session counts as no session, so a returned id is never empty.
std::optional<QString> NotasGraficasRepositorio::usuarioId() const
{
    if (!_cliente)
        return std::nullopt;
    const auto& sesion = _cliente->auth()->sesionActual();
    if (!sesion || sesion->usuarioId().isEmpty())
        return std::nullopt;
    return sesion->usuarioId();
}

QCoro::Task<ResultadoBackend<QList<NotaGrafica>>>
NotasGraficasRepositorio::listar(qint64 enlaceId, QString elementoId, QDateTime desde, QDateTime hasta)
{
    using namespace NotasGraficasInterno;
    if (!_cliente)
        co_return ErrorBackend::deRed(u"sin cliente del backend"_s);
    auto tarea2 = _cliente->desde(u"notas_graficas"_s)
                      .select(columnas)
                      .eq(u"enlace_id"_s, enlaceId)
                      .eq(u"elemento_id"_s, elementoId)
                      .gte(u"marca"_s, iso(desde))
                      .lte(u"marca"_s, iso(hasta))
                      .ordenar(u"marca"_s)
                      .ejecutar();
    const auto r = co_await std::move(tarea2);
    if (!r.ok())
        co_return r.error();
    QList<NotaGrafica> notas;
    const Json& filas = r.valor().datos;
    if (!filas.is_array())
        co_return ErrorBackend::deRed(u"respuesta no válida de notas_graficas"_s);
    // One row that cannot be converted fails the whole listing instead of giving a partial one. An
    // empty array is a success with no notes.
    for (const auto& fila : filas) {
        auto nota = NotaGrafica::fromFila(fila);
        if (!nota)
            co_return ErrorBackend::deRed(u"nota con marca o creación no válidas"_s);
        notas.append(std::move(*nota));
    }
    co_return notas;
}

QCoro::Task<ResultadoBackend<NotaGrafica>> NotasGraficasRepositorio::crear(QString elementoId,
                                                                           qint64 enlaceId, QDateTime marca,
                                                                           QString texto,
                                                                           std::optional<QString> porcion)
{
    using namespace NotasGraficasInterno;
    // The coroutine works on its own guarded pointer, so after the first wait it no longer reads
    // members of this object.
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return ErrorBackend::deRed(u"sin cliente del backend"_s);
    const std::optional<QString> usuario = usuarioId();
    QString autorNombre;
    if (usuario) {
        auto tarea3 = cliente->desde(u"usuarios"_s)
                          .select(u"nombre, email"_s)
                          .eq(u"id"_s, *usuario)
                          .quizaUnico()
                          .ejecutar();
        const auto r = co_await std::move(tarea3);
        // The author's name falls back in steps: a name with visible text, then the email, then an
        // empty string. A name of only spaces goes to the email. A failed lookup does not stop the
        // note from being saved.
        if (r.ok() && r.valor().datos.is_object()) {
            const auto nombre = FilasBackend::textoDe(r.valor().datos, "nombre");
            autorNombre = nombre && !nombre->trimmed().isEmpty()
                              ? *nombre
                              : FilasBackend::textoDe(r.valor().datos, "email").value_or(QString());
        }
        // The client may have been destroyed during the wait for the name, so the check at the top
        // no longer holds here.
        if (!cliente)
            co_return ErrorBackend::deRed(u"sin cliente del backend"_s);
    }
    // Without a session, autor is written as JSON null and autor_nombre as empty text. The porcion
    // key is added only when the caller gives one.
    Json fila = {{"enlace_id", enlaceId},
                 {"elemento_id", elementoId.toStdString()},
                 {"marca", iso(marca).toStdString()},
                 {"texto", texto.trimmed().toStdString()},
                 {"autor", usuario ? Json(usuario->toStdString()) : Json()},
                 {"autor_nombre", autorNombre.toStdString()}};
    if (porcion)
        fila["porcion"] = porcion->toStdString();
    const auto r =
        co_await cliente->desde(u"notas_graficas"_s).insertar(fila).devolver(columnas).unico().ejecutar();
    if (!r.ok())
        co_return r.error();
    // The returned note is built from the row the backend sends back, so it carries values the
    // insert did not include, such as the id.
    auto nota = NotaGrafica::fromFila(r.valor().datos);
    if (!nota)
        co_return ErrorBackend::deRed(u"nota guardada no válida"_s);
    co_return *nota;
}

QCoro::Task<ResultadoBackend<NotaGrafica>> NotasGraficasRepositorio::editar(NotaGrafica nota, QString texto)
{
    using namespace NotasGraficasInterno;
    if (!_cliente)
        co_return ErrorBackend::deRed(u"sin cliente del backend"_s);
    // Just these two columns change; the mark, the author and the portion stay as stored. The edit
    // time comes from Reloj, not from the caller.
    const Json cambios = {{"texto", texto.trimmed().toStdString()},
                          {"editado_en", iso(Reloj::actual().ahora()).toStdString()}};
    auto tarea4 = _cliente->desde(u"notas_graficas"_s)
                      .actualizar(cambios)
                      .eq(u"id"_s, nota.id)
                      .devolver(columnas)
                      .unico()
                      .ejecutar();
    const auto r = co_await std::move(tarea4);
    if (!r.ok())
        co_return r.error();
    auto nueva = NotaGrafica::fromFila(r.valor().datos);
    if (!nueva)
        co_return ErrorBackend::deRed(u"nota editada no válida"_s);
    co_return *nueva;
}

QCoro::Task<ResultadoBackend<Nada>> NotasGraficasRepositorio::borrar(NotaGrafica nota)
{
    if (!_cliente)
        co_return ErrorBackend::deRed(u"sin cliente del backend"_s);
    // Con las filas borradas a la vista: una regla que no deja borrar no borra ninguna.
    auto tarea5 =
        _cliente->desde(u"notas_graficas"_s).borrar().eq(u"id"_s, nota.id).devolver(u"id"_s).ejecutar();
    const auto r = co_await std::move(tarea5);
    if (!r.ok())
        co_return r.error();
    // The request can succeed with zero rows, which is turned into an error so the caller does not
    // take the note for deleted. A note that was already gone ends here too.
    if (!r.valor().datos.is_array() || r.valor().datos.empty()) {
        ErrorBackend e;
        e.codigo = u"42501"_s;
        e.mensaje = u"la nota no se puede borrar"_s;
        e.estado = 403;
        co_return e;
    }
    co_return Nada{};
}

bool NotasGraficasRepositorio::esMia(const NotaGrafica& nota) const
{
    const auto usuario = usuarioId();
    // A note without an author belongs to nobody, and without a session no note is one's own.
    return usuario && nota.autor && *nota.autor == *usuario;
}

QCoro::Task<bool> NotasGraficasRepositorio::esAdmin()
{
    using namespace NotasGraficasInterno;
    const auto usuario = usuarioId();
    if (!usuario)
        co_return false;
    CacheAdmin& cache = cacheAdmin();
    // A new query starts only for a different user or when no future has been stored yet. The
    // cache is filled before the query runs, so a second call arriving meanwhile awaits the same
    // future.
    if (cache.usuario != *usuario || !cache.respuesta.isValid()) {
        auto promesa = std::make_shared<QPromise<bool>>();
        promesa->start();
        cache.usuario = *usuario;
        cache.respuesta = promesa->future();
        consultarAdmin(_cliente, *usuario, promesa);
    }
    // The future is copied because another user's call may replace the cache entry during the
    // wait.
    const QFuture<bool> respuesta = cache.respuesta;
    co_return co_await respuesta;
}
