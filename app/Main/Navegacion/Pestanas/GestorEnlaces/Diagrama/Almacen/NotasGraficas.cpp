#include "NotasGraficas.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Documento/Diagrama.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Documento/ElementoGrafica.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"

#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace NotasGraficasInterno {

QString claveEstado(const Numero& n)
{
    return QString::number(n.valor(), 'g', 17);
}

// Claves de porción de cada gráfica del documento, por id de elemento.
QHash<QString, QSet<QString>> porcionesDe(const Diagrama& documento)
{
    QHash<QString, QSet<QString>> r;
    for (const auto& pantalla : documento.pantallas())
        for (const auto& elemento : pantalla.elementos()) {
            const auto* grafica = dynamic_cast<const ElementoGrafica*>(elemento.get());
            if (!grafica)
                continue;
            auto& claves = r[grafica->id()];
            if (grafica->porEstados())
                for (const auto& e : grafica->estadosCircular())
                    claves.insert(claveEstado(e.valor()));
            else
                for (const auto& s : grafica->series())
                    claves.insert(s.fuente().clave());
        }
    return r;
}

} // namespace NotasGraficasInterno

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
    if (!vivo)
        co_return Nada{};
    const auto porciones = NotasGraficasInterno::porcionesDe(documento);
    std::vector<ValorFiltro> perdidas;
    for (const auto& fila : leidas.valor().datos) {
        if (!fila.is_object() || !fila.value("id", nlohmann::ordered_json()).is_number_integer())
            continue;
        const auto elemento = fila.value("elemento_id", nlohmann::ordered_json());
        const auto porcion = fila.value("porcion", nlohmann::ordered_json());
        const auto it = elemento.is_string()
                            ? porciones.constFind(QString::fromStdString(elemento.get<std::string>()))
                            : porciones.constEnd();
        const bool sigue = it != porciones.constEnd() && porcion.is_string() &&
                           it->contains(QString::fromStdString(porcion.get<std::string>()));
        if (!sigue)
            perdidas.emplace_back(fila["id"].get<qint64>());
    }
    if (perdidas.empty())
        co_return Nada{};
    auto borradas = co_await vivo->desde(u"notas_graficas"_s).borrar().en(u"id"_s, perdidas).ejecutar();
    if (!borradas.ok())
        co_return borradas.error();
    co_return Nada{};
}
