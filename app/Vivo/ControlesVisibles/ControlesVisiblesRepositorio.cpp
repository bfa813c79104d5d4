/*
 * Reads and writes which (control, parameter) pairs an installation shows and graphs. Both public
 * reads go through leer, which differs between them by one filter and turns the rows into a set or
 * into the first error found. sincronizarControl sends one control's choice in a single rpc.
 * Nothing is cached here, so each read queries the backend again.
 */
#include "ControlesVisiblesRepositorio.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/FilasBackend.h"

#include <algorithm>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace ControlesVisiblesRepositorioInterno {

// Una fila que no se puede leer: un fallo para quien llama, con el estado de la respuesta.
ErrorBackend filaNoValida(const QString& que)
{
    ErrorBackend e;
    e.codigo = u"fila_no_valida"_s;
    e.mensaje = u"instalacion_controles_visibles: "_s + que;
    // The request itself was answered; what failed is the content, so the status stays a success
    // and only codigo and mensaje tell the failure.
    e.estado = 200;
    return e;
}

// Ordenados, para que la misma elección mande siempre el mismo cuerpo.
Json listaOrdenada(const QSet<qint64>& ids)
{
    // QSet has no stable iteration order, so {7, 3} could go out either way round; sorted it is
    // [3, 7].
    std::vector<qint64> lista(ids.begin(), ids.end());
    std::sort(lista.begin(), lista.end());
    return Json(lista);
}

} // namespace ControlesVisiblesRepositorioInterno

FuenteControlesVisibles::~FuenteControlesVisibles() = default;

// The QPointer does not own the client: it turns null if the client is destroyed, and the methods
// check for that before using it.
ControlesVisiblesRepositorio::ControlesVisiblesRepositorio(ClienteBackend* backend, QObject* padre)
    : QObject(padre), _backend(backend ? backend : ClienteBackend::instancia())
{}

QCoro::Task<ResultadoBackend<QSet<ClaveParametro>>>
ControlesVisiblesRepositorio::visiblesDe(qint64 instalacionId)
{
    return leer(instalacionId, false);
}

QCoro::Task<ResultadoBackend<QSet<ClaveParametro>>>
ControlesVisiblesRepositorio::graficadosDe(qint64 instalacionId)
{
    return leer(instalacionId, true);
}

QCoro::Task<ResultadoBackend<QSet<ClaveParametro>>> ControlesVisiblesRepositorio::leer(qint64 instalacionId,
                                                                                       bool soloGraficados)
{
    // A local copy, because this object may be gone by the time the coroutine resumes.
    QPointer<ClienteBackend> backend = _backend;
    if (!backend)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    ConsultaTabla consulta = backend->desde(u"instalacion_controles_visibles"_s);
    consulta.select(u"control_uuid, parametro_id"_s).eq(u"instalacion_id"_s, instalacionId);
    if (soloGraficados)
        consulta.eq(u"modo_grafica"_s, true);
    const auto respuesta = co_await consulta.ejecutar();
    if (!respuesta)
        co_return respuesta.error();
    using namespace ControlesVisiblesRepositorioInterno;
    if (!respuesta->datos.is_array())
        co_return filaNoValida(u"la respuesta no es una lista"_s);
    QSet<ClaveParametro> pares;
    for (const Json& fila : respuesta->datos) {
        // One unreadable row discards the whole read, so a caller gets either the full set or an
        // error, not a partial choice that looks complete.
        if (!fila.is_object())
            co_return filaNoValida(u"una fila no es un objeto"_s);
        const auto id = FilasBackend::entero64(fila.value("parametro_id", Json()));
        if (!id)
            co_return filaNoValida(u"parametro_id no es un número"_s);
        // A row whose control_uuid yields no text is kept under an empty uuid, not rejected.
        // Repeated pairs collapse in the set.
        pares.insert({FilasBackend::textoComoSea(fila, "control_uuid").value_or(QString()), *id});
    }
    co_return pares;
}

QCoro::Task<ResultadoBackend<Nada>> ControlesVisiblesRepositorio::sincronizarControl(qint64 instalacionId,
                                                                                     QString controlUuid,
                                                                                     QSet<qint64> visibles,
                                                                                     QSet<qint64> ocultos,
                                                                                     QSet<qint64> graficados)
{
    using namespace ControlesVisiblesRepositorioInterno;
    // graficados does not count here: with nothing visible, the intersection below would leave it
    // empty anyway.
    if (visibles.isEmpty() && ocultos.isEmpty())
        co_return Nada{};
    QPointer<ClienteBackend> backend = _backend;
    if (!backend)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    // Only visible ids can carry the graph mark: with visibles {3, 7} and graficados {7, 9}, just
    // 7 is sent.
    graficados.intersect(visibles);
    Json parametros = Json::object();
    parametros["p_instalacion_id"] = instalacionId;
    parametros["p_control_uuid"] = controlUuid.toStdString();
    parametros["p_visibles"] = listaOrdenada(visibles);
    parametros["p_ocultos"] = listaOrdenada(ocultos);
    parametros["p_graficados"] = listaOrdenada(graficados);
    const auto respuesta = co_await backend->rpc(u"sincronizar_controles_visibles"_s, std::move(parametros));
    if (!respuesta)
        co_return respuesta.error();
    co_return Nada{};
}
