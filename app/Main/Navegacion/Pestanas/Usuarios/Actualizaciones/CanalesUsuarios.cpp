/*
 * Reads and writes the update channel stored in each row of the "usuarios" table, and filters a
 * list already in memory. listar and asignar return failures as ErrorBackend values, including the
 * case where the client no longer exists; filtrar needs no client.
 */
#include "CanalesUsuarios.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace CanalesUsuariosInterno {

// A missing key, a null or a value that is not a string all give an empty string instead of
// throwing.
QString texto(const json& fila, const char* clave)
{
    const auto it = fila.find(clave);
    return it != fila.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

} // namespace CanalesUsuariosInterno

CanalesUsuarios::CanalesUsuarios(ClienteBackend* cliente) : _cliente(cliente) {}

QCoro::Task<ResultadoBackend<std::vector<CanalUsuario>>> CanalesUsuarios::listar() const
{
    using namespace CanalesUsuariosInterno;
    // The client is not owned and may be destroyed first; in that case an error is returned and no
    // request is sent.
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return ErrorBackend::deRed(u"cliente destruido"_s);
    auto r = co_await cliente->desde(u"usuarios"_s)
                 .select(u"id, nombre, email, canal_actualizacion"_s)
                 .ordenar(u"nombre"_s, false, false)
                 .ejecutar();
    if (!r.ok())
        co_return r.error();
    std::vector<CanalUsuario> lista;
    for (const auto& fila : r.valor().datos) {
        CanalUsuario u{texto(fila, "id"), texto(fila, "nombre"), texto(fila, "email"),
                       texto(fila, "canal_actualizacion")};
        // Fills in the default here, so callers of listar never receive an empty channel.
        if (u.canal.isEmpty())
            u.canal = u"estable"_s;
        lista.push_back(std::move(u));
    }
    co_return lista;
}

QCoro::Task<ResultadoBackend<Nada>> CanalesUsuarios::asignar(QString id, QString canal) const
{
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return ErrorBackend::deRed(u"cliente destruido"_s);
    const json cambio{{"canal_actualizacion", canal.toStdString()}};
    // Asking for the id back makes the reply carry the changed rows. Without it, an update that
    // matched no user could not be told from one that worked.
    auto r = co_await cliente->desde(u"usuarios"_s)
                 .actualizar(cambio)
                 .eq(u"id"_s, id)
                 .devolver(u"id"_s)
                 .ejecutar();
    if (!r.ok())
        co_return r.error();
    if (!r.valor().datos.is_array() || r.valor().datos.empty())
        co_return ErrorBackend::deRed(u"el usuario no está o no se puede cambiar su canal"_s);
    co_return Nada{};
}

std::vector<CanalUsuario> CanalesUsuarios::filtrar(const std::vector<CanalUsuario>& usuarios,
                                                   const QString& busqueda)
{
    // With " ANA " the search is "ana", which finds "Mariana". A search of only spaces becomes
    // empty and returns the whole list.
    const QString q = busqueda.trimmed().toLower();
    if (q.isEmpty())
        return usuarios;
    std::vector<CanalUsuario> encontrados;
    for (const auto& u : usuarios)
        if (u.nombre.toLower().contains(q) || u.email.toLower().contains(q))
            encontrados.push_back(u);
    return encontrados;
}
