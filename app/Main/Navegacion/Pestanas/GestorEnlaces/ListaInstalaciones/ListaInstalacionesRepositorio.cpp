/*
 * Reads the `instalaciones` table in one query that also counts each row's links, and turns the
 * JSON into a typed list or an error text. One row that Tarjeta rejects fails the whole read.
 */
#include "ListaInstalacionesRepositorio.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/MisInstalaciones/RegistrosGestor.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

ListaInstalacionesRepositorio::ListaInstalacionesRepositorio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _cliente(cliente), _clienteUnico(cliente == nullptr)
{}

ClienteBackend* ListaInstalacionesRepositorio::cliente() const
{
    // With no client given, the shared instance is looked up on each call; a given client that has
    // since died yields null instead of falling back to it.
    return _clienteUnico ? ClienteBackend::instancia() : _cliente.data();
}

QCoro::Task<Resultado<QList<InstalacionConEnlaces>, QString>> ListaInstalacionesRepositorio::todas()
{
    QPointer<ClienteBackend> cliente = this->cliente();
    if (!cliente)
        co_return u"sin cliente del backend"_s;
    const auto consulta = cliente->desde(u"instalaciones"_s)
                              .select(u"*, instalaciones_enlaces(count)"_s)
                              .ordenar(u"nombre"_s, false, false);
    const auto r = co_await consulta.ejecutar();
    if (!r.ok())
        co_return r.error().texto();
    if (!r.valor().datos.is_array())
        co_return u"respuesta que no es una lista"_s;
    QList<InstalacionConEnlaces> lista;
    for (const Json& fila : r.valor().datos) {
        auto t = Tarjeta::desdeMapa(fila);
        if (!t.ok())
            co_return t.error();
        InstalacionConEnlaces item{0, t.valor()};
        // The embedded count arrives as a list holding one object, so `[{"count": 3}]` gives 3; a
        // missing field, an empty list or a value that entero() cannot read leaves 0.
        if (const Json* e = RegistrosGestor::campo(fila, "instalaciones_enlaces");
            e && e->is_array() && !e->empty() && (*e)[0].is_object())
            if (const Json* n = RegistrosGestor::campo((*e)[0], "count"))
                item.enlaces = static_cast<int>(RegistrosGestor::entero(*n).value_or(0));
        lista.append(std::move(item));
    }
    co_return lista;
}
