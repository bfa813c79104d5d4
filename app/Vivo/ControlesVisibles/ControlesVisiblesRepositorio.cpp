#include "ControlesVisiblesRepositorio.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/FilasBackend.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

FuenteControlesVisibles::~FuenteControlesVisibles() = default;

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
    QSet<ClaveParametro> pares;
    if (respuesta->datos.is_array())
        for (const Json& fila : respuesta->datos) {
            const auto control = FilasBackend::textoDe(fila, "control_uuid");
            const Json id = fila.value("parametro_id", Json());
            if (control && id.is_number_integer())
                pares.insert({*control, id.get<qint64>()});
        }
    co_return pares;
}
