/*
 * Gathers what the alarm rule editor needs before it can show its form. cargar() reads the session
 * user's row, the installations and the colleague directory, then passes the installations through
 * visibles(), which keeps the ones this user may choose. A failed read or an answer of the wrong
 * shape ends the load with an error text, so the caller gets a complete CargaEditorAlarma or none.
 */
#include "EditorAlarmaRepositorio.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/FilasBackend.h"

using namespace Qt::StringLiterals;

namespace EditorAlarmaRepositorioInterno {

using Json = nlohmann::ordered_json;

// Brings an id to the text form that visibles() looks up: the JSON string "7" and the number 7
// both become 7. Other values keep their JSON text.
QString textoId(const Json& v)
{
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    if (const auto n = FilasBackend::entero64(v))
        return QString::number(*n);
    return QString::fromStdString(v.dump());
}

} // namespace EditorAlarmaRepositorioInterno

EditorAlarmaRepositorio::EditorAlarmaRepositorio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _cliente(cliente)
{}

ClienteBackend* EditorAlarmaRepositorio::cliente() const
{
    // The pointer is weak, so a client destroyed in the meantime also falls back to the
    // application's one.
    return _cliente ? _cliente.data() : ClienteBackend::instancia();
}

QList<InstalacionAlarma> EditorAlarmaRepositorio::visibles(const nlohmann::ordered_json& filas,
                                                           bool administrador,
                                                           const std::optional<QSet<QString>>& lista)
{
    QList<InstalacionAlarma> r;
    if (!filas.is_array())
        return r;
    for (const auto& f : filas) {
        if (!f.is_object() || !f.contains("id"))
            continue;
        const auto id = FilasBackend::entero64(f["id"]);
        const auto cloud = FilasBackend::textoComoSea(f, "cloud_dravium_uuid");
        if (!id || !cloud || cloud->trimmed().isEmpty())
            continue;
        // An absent list lets every valid row through, while an empty one blocks them all for a
        // user who is not an administrator.
        if (!administrador && lista && !lista->contains(QString::number(*id)))
            continue;
        r.append({cloud->trimmed(), *id, FilasBackend::textoDe(f, "nombre").value_or(QString())});
    }
    return r;
}

QCoro::Task<Resultado<CargaEditorAlarma, QString>> EditorAlarmaRepositorio::cargar()
{
    using namespace EditorAlarmaRepositorioInterno;
    QPointer<EditorAlarmaRepositorio> vivo(this);
    QPointer<ClienteBackend> c = cliente();
    if (!c || !c->auth()->sesionActual())
        co_return u"no hay sesión iniciada"_s;
    const QString yo = c->auth()->sesionActual()->usuarioId();
    // A QCoro task starts running when it is created, so the three requests are launched before
    // the first co_await. Awaiting each one here would chain them one after another.
    auto tareaUsuario = c->desde(u"usuarios"_s)
                            .select(u"rol, instalaciones_visibles_ids, cloud_dravium_token"_s)
                            .eq(u"id"_s, yo)
                            .unico()
                            .ejecutar();
    auto tareaInstalaciones = c->desde(u"instalaciones"_s)
                                  .select(u"id, nombre, cloud_dravium_uuid"_s)
                                  .no(u"cloud_dravium_uuid"_s, u"is"_s, u"null"_s)
                                  .ordenar(u"nombre"_s)
                                  .ejecutar();
    // El directorio: solo nombre, correo y si es administrador de cada compañero activo.
    auto tareaUsuarios = c->rpc(u"usuarios_directorio"_s);
    auto usuario = co_await std::move(tareaUsuario);
    auto instalaciones = co_await std::move(tareaInstalaciones);
    auto usuarios = co_await std::move(tareaUsuarios);
    // This object may have been destroyed during the waits; from here on nothing is built for an
    // editor that is gone.
    if (!vivo)
        co_return u"cerrado"_s;
    for (const auto* r : {&usuario, &instalaciones, &usuarios})
        if (!*r)
            co_return FilasBackend::textoError(r->error());
    const Json& u = usuario->datos;
    if (!u.is_object() || !instalaciones->datos.is_array() || !usuarios->datos.is_array())
        co_return u"respuesta no válida del servidor"_s;
    CargaEditorAlarma carga;
    carga.token = FilasBackend::textoDe(u, "cloud_dravium_token");
    const bool administrador = FilasBackend::textoDe(u, "rol") == u"admin"_s;
    std::optional<QSet<QString>> lista;
    // A missing or null column leaves the optional without value, which means no restriction. An
    // empty array gives an empty set, which means no installation at all.
    if (u.contains("instalaciones_visibles_ids") && u["instalaciones_visibles_ids"].is_array()) {
        lista.emplace();
        for (const Json& e : u["instalaciones_visibles_ids"])
            lista->insert(textoId(e));
    }
    carga.instalaciones = visibles(instalaciones->datos, administrador, lista);
    for (const Json& f : usuarios->datos) {
        const auto id = FilasBackend::textoComoSea(f, "id");
        if (!id || *id == yo)
            continue;
        UsuarioAlarma ua;
        ua.id = *id;
        // get<bool>() throws on another JSON type, hence the checks before it; an absent or
        // non-boolean field counts as not administrator.
        ua.admin = f.contains("admin") && f["admin"].is_boolean() && f["admin"].get<bool>();
        ua.email = FilasBackend::textoDe(f, "email").value_or(QString());
        ua.nombre = FilasBackend::textoDe(f, "nombre").value_or(QString()).trimmed();
        carga.usuarios.append(ua);
    }
    co_return carga;
}
