/*
 * Asks the backend for the id of one link of an installation in a coroutine, using either an
 * injected client or the shared instance, which is looked up again on each call.
 */
#include "EnlacesInstalacionRepositorio.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"

using namespace Qt::StringLiterals;

EnlacesInstalacionRepositorio::EnlacesInstalacionRepositorio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _cliente(cliente), _clienteUnico(cliente == nullptr)
{}

ClienteBackend* EnlacesInstalacionRepositorio::cliente() const
{
    // The mode is fixed at construction: an injected client that is destroyed later reads as null
    // through the QPointer and does not fall back to the shared instance.
    return _clienteUnico ? ClienteBackend::instancia() : _cliente.data();
}

bool EnlacesInstalacionRepositorio::disponible() const
{
    return cliente() != nullptr;
}

// Tras la espera no toca nada del repositorio.
QCoro::Task<Resultado<std::optional<qint64>, QString>>
EnlacesInstalacionRepositorio::primerEnlace(qint64 idInstalacion)
{
    ClienteBackend* cliente = this->cliente();
    if (!cliente)
        co_return u"sin cliente del backend"_s;
    auto respuesta = co_await cliente->desde(u"instalaciones_enlaces"_s)
                         .select(u"id"_s)
                         .eq(u"instalacion_id"_s, idInstalacion)
                         .ordenar(u"orden"_s, true)
                         .limite(1)
                         .quizaUnico()
                         .ejecutar();
    if (!respuesta.ok())
        co_return respuesta.error().texto();
    const auto& fila = respuesta.valor().datos;
    if (fila.is_object() && fila.contains("id") && fila["id"].is_number_integer())
        co_return std::optional<qint64>(fila["id"].get<qint64>());
    // No row, or a row whose id is missing or not an integer, counts as success with an empty
    // optional, not as an error.
    co_return std::optional<qint64>();
}
