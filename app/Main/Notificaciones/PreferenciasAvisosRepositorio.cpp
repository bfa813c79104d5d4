/*
 * Reads from the backend what the preferences screen needs: the preferences row with the permitted
 * severities, the names of given installations, and the data that decides which installations can
 * be silenced. The coroutines only fetch and convert, and return either a value or an
 * ErrorBackend; without a client they fail before sending anything. The decisions are left to
 * functions that make no requests: permitidasDe() interprets the user row inside cargar(), while
 * ofrecidas() filters what silenciables() returned and coincide() matches a name against search
 * text.
 */
#include "PreferenciasAvisosRepositorio.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/FilasBackend.h"

using namespace Qt::StringLiterals;

namespace PreferenciasAvisosRepositorioInterno {

using Json = nlohmann::ordered_json;

ErrorBackend sinCliente()
{
    return ErrorBackend::deRed(u"sin cliente del backend"_s);
}

// For replies that arrived without error but whose data lacks the expected shape, hence the
// success status 200 next to an error code.
ErrorBackend respuestaMala(const QString& que)
{
    ErrorBackend e;
    e.codigo = u"respuesta"_s;
    e.mensaje = u"respuesta no válida de "_s + que;
    e.estado = 200;
    return e;
}

// Brings ids to one text form so that they can be compared as set members: the number 42 and the
// string "42" both give "42", the same text ofrecidas() builds with QString::number. Any other
// JSON value becomes its serialized text, such as "true", which matches no installation id.
QString textoId(const Json& v)
{
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    if (const auto n = FilasBackend::entero64(v))
        return QString::number(*n);
    return QString::fromStdString(v.dump());
}

} // namespace PreferenciasAvisosRepositorioInterno

PreferenciasAvisosRepositorio::PreferenciasAvisosRepositorio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _cliente(cliente)
{}

ClienteBackend* PreferenciasAvisosRepositorio::cliente() const
{
    // Resolved on each call, so a repository built without a client uses whatever application
    // instance exists at that moment, possibly none.
    return _cliente ? _cliente.data() : ClienteBackend::instancia();
}

std::optional<QString> PreferenciasAvisosRepositorio::usuarioActual() const
{
    ClienteBackend* c = cliente();
    if (!c)
        return std::nullopt;
    const auto id = FilasBackend::textoDe(c->auth()->usuarioActual(), "id");
    // An empty id counts as no user, so callers need to test only the optional.
    if (!id || id->isEmpty())
        return std::nullopt;
    return id;
}

// No value means no restriction, not "nothing permitted". That is the answer for a missing row,
// for an admin whatever the list says, and for a list that is absent, not an array or empty. For a
// non-admin, ["high", "low"] gives exactly those two codes, and cargar() in the controller then
// offers only them.
std::optional<QSet<QString>>
PreferenciasAvisosRepositorio::permitidasDe(const nlohmann::ordered_json& usuario)
{
    using namespace PreferenciasAvisosRepositorioInterno;
    if (!usuario.is_object())
        return std::nullopt;
    if (FilasBackend::textoDe(usuario, "rol") == u"admin"_s)
        return std::nullopt;
    const auto it = usuario.find("alarmas_severidades");
    if (it == usuario.end() || !it->is_array() || it->empty())
        return std::nullopt;
    QSet<QString> permitidas;
    for (const Json& e : *it)
        permitidas.insert(e.is_string() ? QString::fromStdString(e.get<std::string>())
                                        : QString::fromStdString(e.dump()));
    return permitidas;
}

QCoro::Task<ResultadoBackend<CargaPreferencias>> PreferenciasAvisosRepositorio::cargar(QString usuarioId)
{
    using namespace PreferenciasAvisosRepositorioInterno;
    QPointer<ClienteBackend> c = cliente();
    if (!c)
        co_return sinCliente();
    // Las dos peticiones salen ya; después se espera cada una.
    auto tareaFila = PreferenciasNotificaciones::cargarFila(c, usuarioId);
    auto tareaUsuario = c->desde(u"usuarios"_s)
                            .select(u"rol,alarmas_severidades"_s)
                            .eq(u"id"_s, usuarioId)
                            .quizaUnico()
                            .ejecutar();
    // Both replies are awaited before either is checked; if both failed, the error of the
    // preferences row is the one returned.
    auto fila = co_await std::move(tareaFila);
    auto usuario = co_await std::move(tareaUsuario);
    if (!fila)
        co_return std::move(fila).error();
    if (!usuario)
        co_return std::move(usuario).error();
    CargaPreferencias carga;
    carga.fila = std::move(fila).valor();
    carga.permitidas = permitidasDe(usuario.valor().datos);
    co_return carga;
}

QCoro::Task<ResultadoBackend<QHash<qint64, QString>>>
PreferenciasAvisosRepositorio::nombres(QList<qint64> ids)
{
    using namespace PreferenciasAvisosRepositorioInterno;
    QPointer<ClienteBackend> c = cliente();
    if (!c)
        co_return sinCliente();
    std::vector<ValorFiltro> valores;
    for (qint64 id : ids)
        valores.emplace_back(id);
    auto r = co_await c->desde(u"instalaciones"_s).select(u"id,nombre"_s).en(u"id"_s, valores).ejecutar();
    if (!r)
        co_return std::move(r).error();
    if (!r.valor().datos.is_array())
        co_return respuestaMala(u"instalaciones"_s);
    QHash<qint64, QString> mapa;
    for (const Json& f : r.valor().datos) {
        // contains() has to come before the access, because operator[] on a const JSON object
        // requires the key to exist. Rows without an integer id are skipped, and an id left out of
        // the map keeps its default name in the controller.
        const auto id = f.is_object() && f.contains("id") ? FilasBackend::entero64(f["id"]) : std::nullopt;
        if (id)
            mapa.insert(*id, FilasBackend::textoDe(f, "nombre").value_or(QString()));
    }
    co_return mapa;
}

QCoro::Task<ResultadoBackend<LecturaSilenciables>>
PreferenciasAvisosRepositorio::silenciables(QString usuarioId)
{
    using namespace PreferenciasAvisosRepositorioInterno;
    QPointer<ClienteBackend> c = cliente();
    if (!c)
        co_return sinCliente();
    // Las tres salen a la vez; las reglas de fila de las tablas ya dejan fuera lo que el usuario no ve.
    auto tareaInstalaciones = c->desde(u"instalaciones"_s)
                                  .select(u"id,nombre"_s)
                                  .eq(u"baja"_s, false)
                                  .no(u"cloud_dravium_uuid"_s, u"is"_s, u"null"_s)
                                  .ordenar(u"nombre"_s, false, false)
                                  .ejecutar();
    auto tareaUsuario = c->desde(u"usuarios"_s)
                            .select(u"rol,instalaciones_visibles_ids"_s)
                            .eq(u"id"_s, usuarioId)
                            .quizaUnico()
                            .ejecutar();
    auto tareaPermisos = c->desde(u"usuario_instalacion_permisos"_s)
                             .select(u"instalacion_id"_s)
                             .eq(u"usuario_id"_s, usuarioId)
                             .eq(u"ver_alarmas"_s, true)
                             .ejecutar();
    auto instalaciones = co_await std::move(tareaInstalaciones);
    auto usuario = co_await std::move(tareaUsuario);
    auto permisos = co_await std::move(tareaPermisos);
    // The three results are checked only after all have arrived, and the first failure in this
    // order is returned. No partial reading gets out, since a missing permission list would look
    // like a user without permissions.
    if (!instalaciones)
        co_return std::move(instalaciones).error();
    if (!usuario)
        co_return std::move(usuario).error();
    if (!permisos)
        co_return std::move(permisos).error();
    if (!instalaciones.valor().datos.is_array() || !permisos.valor().datos.is_array())
        co_return respuestaMala(u"las instalaciones"_s);
    LecturaSilenciables l;
    for (const Json& f : instalaciones.valor().datos) {
        const auto id = f.is_object() && f.contains("id") ? FilasBackend::entero64(f["id"]) : std::nullopt;
        if (id)
            l.instalaciones.append({*id, FilasBackend::textoDe(f, "nombre").value_or(QString())});
    }
    const Json& u = usuario.valor().datos;
    l.administrador = FilasBackend::textoDe(u, "rol") == u"admin"_s;
    // A null or missing list leaves visibles without a value, which ofrecidas() takes as no limit.
    // An empty array is different: it yields an empty set, so a user who is not an administrator
    // is offered nothing.
    if (u.is_object() && u.contains("instalaciones_visibles_ids") &&
        u["instalaciones_visibles_ids"].is_array()) {
        QSet<QString> visibles;
        for (const Json& e : u["instalaciones_visibles_ids"])
            visibles.insert(textoId(e));
        l.visibles = visibles;
    }
    for (const Json& f : permisos.valor().datos)
        if (f.is_object() && f.contains("instalacion_id") && !f["instalacion_id"].is_null())
            l.conAlarmas.insert(textoId(f["instalacion_id"]));
    co_return l;
}

// Keeps the order of the reading and drops what is already silenced, even for administrators.
// Other users also need the alarm permission and, if a visible list exists, a place in it. With
// installations 1, 2 and 3, 1 silenced, permissions for all three and visibles {"2"}, the user
// gets only 2; an administrator gets 2 and 3.
QList<InstalacionSilenciable> PreferenciasAvisosRepositorio::ofrecidas(const LecturaSilenciables& lectura,
                                                                       const QList<qint64>& silenciadas)
{
    QList<InstalacionSilenciable> lista;
    for (const InstalacionSilenciable& i : lectura.instalaciones) {
        if (silenciadas.contains(i.id))
            continue;
        const QString id = QString::number(i.id);
        if (lectura.administrador ||
            (lectura.conAlarmas.contains(id) && (!lectura.visibles || lectura.visibles->contains(id))))
            lista.append(i);
    }
    return lista;
}

bool PreferenciasAvisosRepositorio::coincide(const QString& nombre, const QString& busqueda)
{
    // Blank text matches every name. Case and outer spaces in the search are ignored, so " SOL "
    // finds "Parque Solar", but accents count: "jardin" does not find "Jardín".
    const QString b = busqueda.trimmed().toLower();
    return b.isEmpty() || nombre.toLower().contains(b);
}
