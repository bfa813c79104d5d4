/*
 * Wraps the backend requests for forms and their responses as coroutines that return data or an
 * ErrorBackend. Each request takes the same path: stop if the client is gone, keep a QPointer to
 * the repository, await the answer, test that pointer, pass on a backend error, and look at the
 * shape of the body before reading it. The pointer is taken before the await, so a repository
 * destroyed during the wait ends the call with the closed error. Parameters are taken by value so
 * that they live in the coroutine frame across the wait.
 */
#include "FormulariosRepositorio.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/SesionBackend.h"

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace FormulariosRepositorioInterno {

// Stands for two cases that callers cannot tell apart: the client was already gone before the
// request, or the repository was destroyed while waiting for the answer.
ErrorBackend cerrado()
{
    return ErrorBackend::deRed(u"El repositorio de formularios se cerró"_s);
}

// Used only after r.ok(), when the request succeeded but its body does not have the expected
// shape; that is why the status is 200 and the code, not the status, marks the failure.
ErrorBackend respuestaNoValida(const QString& mensaje)
{
    ErrorBackend e;
    e.codigo = u"respuesta_no_valida"_s;
    e.mensaje = mensaje;
    e.estado = 200;
    return e;
}

} // namespace FormulariosRepositorioInterno

FormulariosRepositorio::FormulariosRepositorio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _cliente(cliente)
{}

ClienteBackend* FormulariosRepositorio::cliente() const
{
    return _cliente;
}

QString FormulariosRepositorio::usuarioId() const
{
    if (!_cliente || !_cliente->auth()->sesionActual())
        return {};
    return _cliente->auth()->sesionActual()->usuarioId();
}

// One malformed row fails the whole call, so the caller gets a complete list or an error, never a
// shortened list. An empty array is a valid answer and gives an empty list.
QCoro::Task<ResultadoBackend<QList<FormularioPublicado>>>
FormulariosRepositorio::formulariosVisibles(QString usuarioId)
{
    using namespace FormulariosRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<FormulariosRepositorio> vivo(this);
    json parametros = {{"p_usuario_id", usuarioId.toStdString()}};
    const auto r = co_await _cliente->rpc(u"formularios_visibles_usuario"_s, std::move(parametros));
    if (!vivo)
        co_return cerrado();
    if (!r.ok())
        co_return r.error();
    if (!r->datos.is_array())
        co_return respuestaNoValida(u"La lista de formularios no es una lista"_s);
    QList<FormularioPublicado> formularios;
    formularios.reserve(static_cast<qsizetype>(r->datos.size()));
    for (const auto& fila : r->datos) {
        auto f = LectorFormularioPublicado::formularioFromRow(fila);
        if (!f)
            co_return respuestaNoValida(u"Una fila de formulario no es un objeto"_s);
        formularios << std::move(*f);
    }
    co_return formularios;
}

// The count is the number of rows received: three matching responses give 3 and an empty array
// gives 0. Only id is selected because the rows are counted and never read.
QCoro::Task<ResultadoBackend<int>> FormulariosRepositorio::totalPendientes(QString usuarioId)
{
    using namespace FormulariosRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<FormulariosRepositorio> vivo(this);
    const auto r = co_await _cliente->desde(u"formularios_respuestas"_s)
                       .select(u"id"_s)
                       .eq(u"receptor_id"_s, usuarioId)
                       .eq(u"estado_envio"_s, u"pendiente_receptor"_s)
                       .ejecutar();
    if (!vivo)
        co_return cerrado();
    if (!r.ok())
        co_return r.error();
    if (!r->datos.is_array())
        co_return respuestaNoValida(u"Los pendientes no son una lista"_s);
    co_return static_cast<int>(r->datos.size());
}

// An answer that is not an object, as when no row matches, gives false rather than an error.
QCoro::Task<ResultadoBackend<bool>> FormulariosRepositorio::esAdministrador(QString usuarioId)
{
    using namespace FormulariosRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<FormulariosRepositorio> vivo(this);
    const auto r = co_await _cliente->desde(u"usuarios"_s)
                       .select(u"rol"_s)
                       .eq(u"id"_s, usuarioId)
                       .quizaUnico()
                       .ejecutar();
    if (!vivo)
        co_return cerrado();
    if (!r.ok())
        co_return r.error();
    const json& fila = r->datos;
    // The order of the tests matters: operator[] on a const json needs the key to exist, and
    // get_ref throws if the value is not a string. The comparison is exact, so "Admin" gives
    // false.
    co_return fila.is_object() && fila.contains("rol") && fila["rol"].is_string() &&
        fila["rol"].get_ref<const std::string&>() == "admin";
}

QCoro::Task<ResultadoBackend<QList<UsuarioSelector>>> FormulariosRepositorio::candidatosReceptor()
{
    using namespace FormulariosRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<FormulariosRepositorio> vivo(this);
    const auto r = co_await _cliente->rpc(u"usuarios_directorio"_s);
    if (!vivo)
        co_return cerrado();
    if (!r.ok())
        co_return r.error();
    if (!r->datos.is_array())
        co_return respuestaNoValida(u"La lista de usuarios no es una lista"_s);
    // A missing or non-string value becomes an empty string instead of an error, so a user without
    // a name stays in the list.
    const auto texto = [](const json& fila, const char* clave) {
        const auto* v = LecturaFormulario::valorDe(fila, clave);
        return v && v->is_string() ? QString::fromStdString(v->get<std::string>()) : QString();
    };
    QList<UsuarioSelector> usuarios;
    for (const auto& fila : r->datos) {
        if (!fila.is_object())
            co_return respuestaNoValida(u"Una fila de usuario no es un objeto"_s);
        UsuarioSelector u;
        u.id = texto(fila, "id");
        u.nombre = texto(fila, "nombre");
        u.email = texto(fila, "email");
        if (const auto* imagen = LecturaFormulario::valorDe(fila, "imagen"); imagen && imagen->is_string())
            u.imagen = QString::fromStdString(imagen->get<std::string>());
        usuarios << std::move(u);
    }
    // De la Z a la A por nombre; sin nombre, al final en el orden recibido.
    std::stable_sort(usuarios.begin(), usuarios.end(),
                     [](const UsuarioSelector& a, const UsuarioSelector& b) {
                         // When a name is empty, a goes first only if a is the one that has a
                         // name. Two empty names compare as equal and stable_sort keeps their
                         // order: "", "Ana", "Zoe" becomes "Zoe", "Ana", "".
                         if (a.nombre.isEmpty() || b.nombre.isEmpty())
                             return !a.nombre.isEmpty() && b.nombre.isEmpty();
                         return a.nombre.localeAwareCompare(b.nombre) > 0;
                     });
    co_return usuarios;
}

QCoro::Task<ResultadoBackend<std::optional<QString>>> FormulariosRepositorio::estadoRespuesta(QString id)
{
    using namespace FormulariosRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<FormulariosRepositorio> vivo(this);
    const auto r = co_await _cliente->desde(u"formularios_respuestas"_s)
                       .select(u"estado_envio"_s)
                       .eq(u"id"_s, id)
                       .quizaUnico()
                       .ejecutar();
    if (!vivo)
        co_return cerrado();
    if (!r.ok())
        co_return r.error();
    const json& fila = r->datos;
    if (!fila.is_object())
        co_return std::optional<QString>();
    const auto* estado = LecturaFormulario::valorDe(fila, "estado_envio");
    // A row whose state is null or not a string gives an engaged optional with an empty string,
    // which differs from the nullopt returned above when there is no row.
    co_return std::optional<QString>(
        estado && estado->is_string() ? QString::fromStdString(estado->get<std::string>()) : QString());
}

QCoro::Task<ResultadoBackend<QString>> FormulariosRepositorio::insertarRespuesta(json fila)
{
    using namespace FormulariosRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<FormulariosRepositorio> vivo(this);
    const auto r = co_await _cliente->desde(u"formularios_respuestas"_s)
                       .insertar(fila)
                       .devolver(u"id"_s)
                       .unico()
                       .ejecutar();
    if (!vivo)
        co_return cerrado();
    if (!r.ok())
        co_return r.error();
    const auto* id = LecturaFormulario::valorDe(r->datos, "id");
    // This error comes after the backend accepted the insert, so it does not mean that nothing was
    // written.
    if (!id || !id->is_string())
        co_return respuestaNoValida(u"La fila insertada no trae su id"_s);
    co_return QString::fromStdString(id->get<std::string>());
}

// Success means that the backend accepted the request; the result does not tell whether any row
// matched the filters.
QCoro::Task<ResultadoBackend<Nada>> FormulariosRepositorio::actualizarRespuesta(QString id, json cambios,
                                                                                bool salvoEnviado)
{
    using namespace FormulariosRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<FormulariosRepositorio> vivo(this);
    auto consulta = _cliente->desde(u"formularios_respuestas"_s).actualizar(cambios).eq(u"id"_s, id);
    // The condition travels in the same request as the change, so there is no separate read of the
    // state whose answer could be stale by the time of the update.
    if (salvoEnviado)
        consulta.neq(u"estado_envio"_s, u"enviado"_s);
    const auto r = co_await consulta.ejecutar();
    if (!vivo)
        co_return cerrado();
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<Nada>> FormulariosRepositorio::llamarFuncion(QString nombre, json cuerpo)
{
    using namespace FormulariosRepositorioInterno;
    if (!_cliente)
        co_return cerrado();
    QPointer<FormulariosRepositorio> vivo(this);
    const auto r = co_await _cliente->invocar(nombre, std::optional<json>(std::move(cuerpo)));
    if (!vivo)
        co_return cerrado();
    // Un estado fuera de 2xx ya llega como fallo, con el cuerpo de la respuesta como mensaje.
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}
