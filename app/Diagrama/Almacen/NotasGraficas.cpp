/*
 * Finds the chart notes whose slice has gone from the document and deletes them in the backend.
 * Each circular chart yields a set of slice keys, the stored rows are compared with those sets,
 * and the ids left over go into one delete. The comparison works on data already in memory; the
 * coroutine at the end does the reading and the deleting.
 */
#include "NotasGraficas.h"

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Documento/ElementoGrafica.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/FilasBackend.h"

#include <QHash>
#include <QLocale>

#include <cmath>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace NotasGraficas {

QString textoNumero(const Numero& numero)
{
    if (numero.esEntero())
        return QString::number(numero.comoEntero());
    const double v = numero.valor();
    if (!std::isfinite(v))
        return std::isnan(v) ? u"NaN"_s : (v > 0 ? u"Infinity"_s : u"-Infinity"_s);
    QString t = QString::number(v, 'g', QLocale::FloatingPointShortest);
    // The shortest form drops the decimal part of a whole real: 2.0 comes out as "2" and becomes
    // "2.0" here, so its key differs from that of the integer 2. A value such as 1e+30 has an
    // exponent and stays as it is.
    if (!t.contains(u'.') && !t.contains(u'e'))
        t += u".0"_s;
    return t;
}

QSet<QString> clavesPorciones(const ElementoGrafica& grafica)
{
    QSet<QString> claves;
    if (grafica.forma() != FormaGrafica::circular)
        return claves;
    if (grafica.porEstados()) {
        for (const auto& e : grafica.estadosCircular())
            claves.insert(u"estado:"_s + textoNumero(e.valor()));
        claves.insert(u"otros"_s);
    } else {
        for (const auto& s : grafica.series())
            claves.insert(u"serie:"_s + s.fuente().clave());
    }
    return claves;
}

QList<qint64> notasSinPorcion(const Json& filas, const Diagrama& documento)
{
    // Charts of another shape are stored with an empty set, so a slice note on a chart that
    // stopped being circular counts as lost too.
    QHash<QString, QSet<QString>> porciones;
    for (const auto& pantalla : documento.pantallas())
        for (const auto& elemento : pantalla.elementos())
            if (const auto* g = dynamic_cast<const ElementoGrafica*>(elemento.get()))
                porciones.insert(g->id(), clavesPorciones(*g));
    QList<qint64> ids;
    if (!filas.is_array())
        return ids;
    for (const auto& fila : filas) {
        const auto porcion = FilasBackend::textoDe(fila, "porcion");
        const Json id = fila.value("id", Json());
        // Rows without a slice text or an integer id are passed over and not listed for deletion.
        if (!porcion || !id.is_number_integer())
            continue;
        const auto elemento = FilasBackend::textoDe(fila, "elemento_id").value_or(QString());
        const auto it = porciones.constFind(elemento);
        if (it == porciones.constEnd() || !it->contains(*porcion))
            ids.append(id.get<qint64>());
    }
    return ids;
}

} // namespace NotasGraficas

QCoro::Task<ResultadoBackend<Nada>> borrarNotasDePorcionesPerdidas(ClienteBackend* cliente, qint64 enlaceId,
                                                                   Diagrama documento)
{
    // The client may be destroyed while the read is suspended, so this guard is checked before the
    // second request.
    QPointer<ClienteBackend> vivo(cliente);
    auto leidas = co_await cliente->desde(u"notas_graficas"_s)
                      .select(u"id, elemento_id, porcion"_s)
                      .eq(u"enlace_id"_s, enlaceId)
                      .no(u"porcion"_s, u"is"_s, u"null"_s)
                      .ejecutar();
    if (!leidas.ok())
        co_return leidas.error();
    if (!vivo)
        co_return Nada{};
    std::vector<ValorFiltro> perdidas;
    for (const qint64 id : NotasGraficas::notasSinPorcion(leidas.valor().datos, documento))
        perdidas.emplace_back(id);
    // With nothing lost it ends here, so no delete goes out with an empty id list.
    if (perdidas.empty())
        co_return Nada{};
    auto borradas = co_await vivo->desde(u"notas_graficas"_s).borrar().en(u"id"_s, perdidas).ejecutar();
    if (!borradas.ok())
        co_return borradas.error();
    co_return Nada{};
}
