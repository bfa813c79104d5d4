/*
 * Finds the cloud parameters a reference depends on, rebuilds the history of a calculated value
 * from the histories of those inputs, and gathers the alarms of a device. The list from
 * entradasDelCloud can be handed to combinarSeriesCalculado with one series per entry in the same
 * order, since samples are matched to inputs by index. The sets used while walking nested
 * calculations belong to one call and are passed down by reference.
 */
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Valores/DiagramaPrecarga.h"

#include "Main/Dravium/AlarmasDravium.h"
#include "Main/Dravium/DraviumCliente.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Valores/ResolutorValores.h"

#include <QHash>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace DiagramaPrecargaInterno {

// Profundidad máxima de calculados anidados que se recorren.
constexpr int profundidadMaxima = 8;

// Depth-first walk with two sets: vistas keeps a cloud key from being added twice, while visitando
// holds the calculations open on the current path and stops cycles.
void recorrerEntradas(const Diagrama& diagrama, const ReferenciaParametro& referencia, int profundidad,
                      QSet<QString>& visitando, QSet<QString>& vistas, QList<ReferenciaParametro>& resultado)
{
    if (referencia.esDelCloud()) {
        const QString clave = referencia.clave();
        if (!vistas.contains(clave)) {
            vistas.insert(clave);
            resultado.append(referencia);
        }
        return;
    }
    // The root enters at 0 and the test is strict, so calculations at depths 0 to 8 are expanded
    // and one at depth 9 is dropped.
    if (!referencia.esCalculado() || profundidad > profundidadMaxima)
        return;
    const QString& id = *referencia.calculadoId();
    const ParametroCalculado* calculado = diagrama.calculado(id);
    if (!calculado || visitando.contains(id))
        return;
    visitando.insert(id);
    for (const auto& entrada : calculado->entradas())
        recorrerEntradas(diagrama, entrada.fuente(), profundidad + 1, visitando, vistas, resultado);
    // Taken out again on the way back: a calculation reached through two separate branches is not
    // a cycle and may be walked from both.
    visitando.remove(id);
}

struct Muestra
{
    QDateTime fecha;
    int entrada;
    double valor;
};

} // namespace DiagramaPrecargaInterno

namespace DiagramaPrecarga {

QList<ReferenciaParametro> entradasDelCloud(const Diagrama& diagrama, const ReferenciaParametro& referencia)
{
    QSet<QString> visitando;
    QSet<QString> vistas;
    QList<ReferenciaParametro> resultado;
    DiagramaPrecargaInterno::recorrerEntradas(diagrama, referencia, 0, visitando, vistas, resultado);
    return resultado;
}

// Replays the samples in time order, keeping the latest value of each input, and evaluates once
// per instant. With inputs A and B and the formula A+B, A=2 at 10:00 gives no point because B is
// still missing; B=3 at 10:05 gives 5.
QList<PuntoGrafica> combinarSeriesCalculado(const Diagrama& diagrama, const ReferenciaParametro& calculado,
                                            const QList<ReferenciaParametro>& entradas,
                                            const QList<std::optional<QList<PuntoGrafica>>>& series)
{
    using DiagramaPrecargaInterno::Muestra;
    std::vector<Muestra> muestras;
    for (qsizetype i = 0; i < series.size() && i < entradas.size(); ++i) {
        if (!series[i])
            continue;
        for (const auto& punto : *series[i])
            muestras.push_back({punto.fecha, int(i), punto.valor});
    }
    // Stable, so samples with the same date stay in input order and, within one input, in series
    // order; the last one inserted wins.
    std::stable_sort(muestras.begin(), muestras.end(),
                     [](const Muestra& a, const Muestra& b) { return a.fecha < b.fecha; });

    // Valor actual de cada entrada, por clave.
    QHash<QString, double> actuales;
    QStringList claves;
    for (const auto& e : entradas)
        claves.append(e.clave());
    // The lambda reads actuales by reference, so this one resolver sees the values updated by the
    // loop below.
    const ResolutorValores resolutor(diagrama, [&actuales](const ReferenciaParametro& r) -> std::optional<double> {
        if (!r.esDelCloud())
            return std::nullopt;
        const auto v = actuales.constFind(r.clave());
        if (v == actuales.cend())
            return std::nullopt;
        return *v;
    });

    QList<PuntoGrafica> resultado;
    for (std::size_t i = 0; i < muestras.size();) {
        const QDateTime& fecha = muestras[i].fecha;
        std::size_t j = i;
        // Applies every sample of the instant before evaluating, so inputs that change together
        // give one point. Dates that are equal but differ in time spec form separate groups.
        for (; j < muestras.size() && muestras[j].fecha == fecha && muestras[j].fecha.timeSpec() == fecha.timeSpec();
             ++j)
            actuales.insert(claves[muestras[j].entrada], muestras[j].valor);
        if (const auto v = resolutor.valor(calculado); v && std::isfinite(*v))
            resultado.append(PuntoGrafica{fecha, *v});
        i = j;
    }
    return resultado;
}

QCoro::Task<std::optional<QList<Alarma>>> alarmasEquipo(QPointer<DraviumCliente> cliente, QString cloudId,
                                                        std::optional<QDateTime> desde)
{
    if (!cliente)
        co_return std::nullopt;
    // Las dos peticiones van a la vez: cada tarea arranca al crearla.
    auto periodo = AlarmasDravium(cliente).deDevice(cloudId, u"0,1,2,3"_s, desde);
    std::optional<QCoro::Task<ResultadoDravium<QList<Alarma>>>> enCurso;
    if (desde)
        enCurso = AlarmasDravium(cliente).deDevice(cloudId, u"1,2"_s);
    // Both tasks are awaited before the first result is tested, so a failure of the first does not
    // leave the second pending. A failed second request only means its alarms are not merged.
    const auto primera = co_await periodo;
    std::optional<ResultadoDravium<QList<Alarma>>> segunda;
    if (enCurso)
        segunda = co_await *enCurso;
    if (!primera.ok())
        co_return std::nullopt;

    QList<Alarma> alarmas = primera.valor();
    if (segunda && segunda->ok()) {
        QHash<QString, qsizetype> posicion;
        for (qsizetype i = 0; i < alarmas.size(); ++i)
            posicion.insert(alarmas[i].id, i);
        for (const auto& alarma : segunda->valor()) {
            const auto p = posicion.constFind(alarma.id);
            if (p != posicion.cend()) {
                // The same id came in both answers: the second one replaces the first in place,
                // which keeps its position in the list.
                alarmas[*p] = alarma;
            } else {
                posicion.insert(alarma.id, alarmas.size());
                alarmas.append(alarma);
            }
        }
    }
    co_return alarmas;
}

} // namespace DiagramaPrecarga
