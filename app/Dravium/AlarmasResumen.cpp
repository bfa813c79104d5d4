#include "AlarmasResumen.h"

#include "AlarmasDravium.h"

#include <vector>

using namespace Qt::StringLiterals;

QList<Alarma> AlarmasResumen::alarmasEnCurso(const QList<Alarma>& alarmas, const PoliticaAlarmas& politica)
{
    QList<Alarma> enCurso;
    for (const Alarma& a : politica.filtrar(alarmas))
        if (!a.fin && !a.silenciada())
            enCurso.append(a);
    return enCurso;
}

QCoro::Task<QHash<QString, QList<Alarma>>>
AlarmasResumen::alarmasEnCursoPorInstalacion(DraviumCliente* cliente, QSet<QString>* desconectadas,
                                             PoliticaAlarmas politica, QStringList uuids)
{
    uuids.removeDuplicates();
    QHash<QString, QList<Alarma>> resultado;
    if (uuids.isEmpty())
        co_return resultado;
    AlarmasDravium alarmas(cliente);
    // Todas las lecturas salen antes de esperar la primera.
    std::vector<QCoro::Task<ResultadoDravium<QList<Alarma>>>> lecturas;
    lecturas.reserve(static_cast<size_t>(uuids.size()));
    for (const QString& uuid : uuids)
        lecturas.push_back(alarmas.deDevice(uuid, u"1,2"_s));
    for (qsizetype i = 0; i < uuids.size(); ++i) {
        auto leida = co_await lecturas[static_cast<size_t>(i)];
        if (!leida.ok())
            continue;
        resultado.insert(uuids[i], alarmasEnCurso(leida.valor(), politica));
        if (desconectadas)
            for (const Alarma& a : leida.valor())
                if (a.instalacionDesconectada()) {
                    desconectadas->insert(uuids[i]);
                    break;
                }
    }
    co_return resultado;
}
