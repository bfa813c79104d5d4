/*
 * Reads the planning tab's data from the backend in coroutines and turns the JSON rows into cards,
 * link ids or client names. cargar() runs two reads in sequence and gives either a full result or
 * an error text, so a failure in the second drops the cards already read. Both readers hold the
 * client through a QPointer, since it can be destroyed while they wait.
 */
#include "PlanificacionRepositorio.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"

#include <nlohmann/json.hpp>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace PlanificacionRepositorioInterno {

using Json = nlohmann::ordered_json;

// Names a skipped row: an integer id gives "id 42", while a row that is no object or has no
// integer id falls back to its zero-based position, such as "fila 2" for the third.
QString idDeFila(const Json& fila, qsizetype posicion)
{
    if (fila.is_object()) {
        const auto it = fila.find("id");
        if (it != fila.end() && it->is_number_integer())
            return u"id "_s + QString::number(it->get<qint64>());
    }
    return u"fila "_s + QString::number(posicion);
}

} // namespace PlanificacionRepositorioInterno

PlanificacionRepositorio::PlanificacionRepositorio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _cliente(cliente), _clienteUnico(cliente == nullptr)
{}

// _clienteUnico remembers how the object was built. Testing _cliente for null would not do: a
// given client that has since been destroyed also reads as null, and must not be swapped for the
// shared instance.
ClienteBackend* PlanificacionRepositorio::cliente() const
{
    return _clienteUnico ? ClienteBackend::instancia() : _cliente.data();
}

QCoro::Task<Resultado<CargaPlanificacion, QString>> PlanificacionRepositorio::cargar()
{
    using PlanificacionRepositorioInterno::Json;
    QPointer<ClienteBackend> cliente = this->cliente();
    if (!cliente)
        co_return u"sin cliente del backend"_s;
    const auto filas = co_await cliente->desde(u"instalaciones"_s)
                           .select(u"*"_s)
                           .ordenar(u"created_at"_s, false, false)
                           .ejecutar();
    if (!filas.ok())
        co_return filas.error().texto();
    if (!filas.valor().datos.is_array())
        co_return u"respuesta que no es una lista"_s;
    CargaPlanificacion carga;
    qsizetype posicion = 0;
    for (const Json& fila : filas.valor().datos) {
        auto t = Tarjeta::desdeMapa(fila);
        if (t.ok())
            carga.tarjetas.append(t.valor());
        else
            carga.omitidas.append(PlanificacionRepositorioInterno::idDeFila(fila, posicion) + u": "_s +
                                  t.error());
        // Good rows count too, so the number is the row's place in the reply.
        ++posicion;
    }
    if (!cliente)
        co_return u"sin cliente del backend"_s;
    const auto enlaces = co_await cliente->desde(u"instalaciones_enlaces"_s)
                             .select(u"instalacion_id"_s)
                             .eq(u"activo"_s, true)
                             .ejecutar();
    if (!enlaces.ok())
        co_return enlaces.error().texto();
    if (!enlaces.valor().datos.is_array())
        co_return u"respuesta de enlaces que no es una lista"_s;
    // Rows without an integer id are passed over and not noted in omitidas. The set folds several
    // links of one installation into one id.
    for (const Json& fila : enlaces.valor().datos) {
        if (!fila.is_object())
            continue;
        const auto it = fila.find("instalacion_id");
        if (it != fila.end() && it->is_number_integer())
            carga.conEnlace.insert(it->get<qint64>());
    }
    co_return carga;
}

QCoro::Task<Resultado<QStringList, QString>> PlanificacionRepositorio::clientesPrevios()
{
    using PlanificacionRepositorioInterno::Json;
    QPointer<ClienteBackend> cliente = this->cliente();
    if (!cliente)
        co_return u"sin cliente del backend"_s;
    const auto r = co_await cliente->desde(u"instalaciones"_s)
                       .select(u"cliente"_s)
                       .filtro(u"cliente"_s, u"not.is"_s, u"null"_s)
                       .ejecutar();
    if (!r.ok())
        co_return r.error().texto();
    if (!r.valor().datos.is_array())
        co_return u"respuesta que no es una lista"_s;
    QStringList nombres;
    for (const Json& fila : r.valor().datos) {
        if (!fila.is_object())
            continue;
        const auto it = fila.find("cliente");
        if (it == fila.end() || !it->is_string())
            continue;
        const QString nombre = QString::fromStdString(it->get<std::string>()).trimmed();
        // The comparison follows the trimming and is case-sensitive: " Roca" and "Roca" merge,
        // while "roca" stays as a second name.
        if (!nombre.isEmpty() && !nombres.contains(nombre))
            nombres.append(nombre);
    }
    // Names that differ only in case compare equal here, and the stable sort leaves them in the
    // order they were read.
    std::stable_sort(nombres.begin(), nombres.end(),
                     [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    co_return nombres;
}
