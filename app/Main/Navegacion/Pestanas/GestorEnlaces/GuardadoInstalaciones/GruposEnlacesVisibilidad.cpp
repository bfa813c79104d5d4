/*
 * Asks the backend, through one rpc, to recompute the visible installations of the given users.
 * The list is cleaned of duplicates first, and an empty one ends in success before the client is
 * even looked at.
 */
#include "GruposEnlacesVisibilidad.h"

#include "Plataforma/Backend/ClienteBackend.h"

#include <QPointer>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace GruposEnlacesVisibilidadInterno {

// Fuera de la corrutina: GCC no admite listas con literales de cadena en su marco.
Json parametros(const QStringList& usuarios)
{
    Json ids = Json::array();
    for (const QString& u : usuarios)
        ids.push_back(u.toStdString());
    return Json{{"p_usuarios", std::move(ids)}};
}

} // namespace GruposEnlacesVisibilidadInterno

QCoro::Task<ResultadoBackend<bool>> sincronizarInstalacionesVisiblesPorGrupos(ClienteBackend* cliente,
                                                                              QStringList usuarios)
{
    usuarios.removeDuplicates();
    if (usuarios.isEmpty())
        co_return true;
    // The raw pointer is wrapped so that a null client gives an error instead of being
    // dereferenced.
    QPointer<ClienteBackend> vivo(cliente);
    if (!vivo)
        co_return ErrorBackend::deRed(u"sin cliente del backend"_s);
    auto r = co_await vivo->rpc(u"sincronizar_instalaciones_visibles"_s,
                                GruposEnlacesVisibilidadInterno::parametros(usuarios));
    if (!r.ok())
        co_return r.error();
    // The value is always true; a failure is told only through the error.
    co_return true;
}
