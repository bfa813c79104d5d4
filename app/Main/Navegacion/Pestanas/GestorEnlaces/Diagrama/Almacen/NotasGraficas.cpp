/*
 * Finds the lost notes in two requests: it reads the link's notes that have a portion, lets
 * notasSinPorcion pick the ones that no longer fit the given document, and deletes those by id.
 */
#include "NotasGraficas.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Documento/Diagrama.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Graficas/NotasGraficasRepositorio.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"

using namespace Qt::StringLiterals;

QCoro::Task<ResultadoBackend<Nada>> borrarNotasDePorcionesPerdidas(ClienteBackend* cliente, qint64 enlaceId,
                                                                   Diagrama documento)
{
    QPointer<ClienteBackend> vivo(cliente);
    auto leidas = co_await cliente->desde(u"notas_graficas"_s)
                      .select(u"id, elemento_id, porcion"_s)
                      .eq(u"enlace_id"_s, enlaceId)
                      .no(u"porcion"_s, u"is"_s, u"null"_s)
                      .ejecutar();
    if (!leidas.ok())
        co_return leidas.error();
    // The client can be destroyed while the read is waiting. The task then ends with Nada and no
    // note is deleted.
    if (!vivo)
        co_return Nada{};
    std::vector<ValorFiltro> perdidas;
    for (const qint64 id : NotasGraficas::notasSinPorcion(leidas.valor().datos, documento))
        perdidas.emplace_back(id);
    // With no lost ids the second request is skipped, so no delete goes out with an empty id list.
    if (perdidas.empty())
        co_return Nada{};
    auto borradas = co_await vivo->desde(u"notas_graficas"_s).borrar().en(u"id"_s, perdidas).ejecutar();
    if (!borradas.ok())
        co_return borradas.error();
    co_return Nada{};
}
