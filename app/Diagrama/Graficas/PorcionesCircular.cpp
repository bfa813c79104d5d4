/*
 * Turns the points of a chart's series into the slices of its ring and into the texts shown with
 * them. The amounts are either running time in hours or numbers of starts, split by series or by
 * the states of a single series. valoresCircular picks the split and falls back to fixed sample
 * figures when there is no data; porcionesCircular calls it for the current period and, if
 * comparison is on, for the previous one, then pairs both lists by position with a key, name and
 * colour. That pairing relies on each list keeping the order of the chart's states or series.
 * Nothing here holds state between calls.
 */
#include "PorcionesCircular.h"

#include "Diagrama/Formulas/FormatoNumero.h"

#include <cmath>

using namespace Qt::StringLiterals;

namespace PorcionesCircular {

namespace {

// Redondeo con las mitades lejos del cero.
double redondear(double v)
{
    return std::round(v);
}

bool enMarcha(const PuntoGrafica& p)
{
    return p.valor >= umbralMarcha;
}

// Intervalo del punto i hasta el siguiente (o el fin), en ms; nada si es negativo.
std::optional<qint64> intervaloMs(const QList<PuntoGrafica>& puntos, qsizetype i, const QDateTime& fin)
{
    // The last point has no successor, so its value is taken to last until the end of the period.
    const QDateTime& hasta = i + 1 < puntos.size() ? puntos[i + 1].fecha : fin;
    const qint64 ms = puntos[i].fecha.msecsTo(hasta);
    if (ms < 0)
        return std::nullopt;
    // The cap of 900 s keeps a long gap in the data from counting as one long stretch: points 20
    // minutes apart contribute 15.
    return std::min<qint64>(ms, std::chrono::milliseconds(topeIntervalo).count());
}

// The part below a second is dropped, not rounded: 5,400,999 ms gives exactly 1.5 h.
double horasEnterasDe(qint64 ms)
{
    // Segundos enteros en horas.
    return static_cast<double>(ms - ms % 1000) / 3'600'000.0;
}

} // namespace

// Adds up the intervals that begin at a running point; the value at the far end of the interval
// does not matter. With running points at minutes 0 and 20 and an end at minute 25, the result is
// 15 (capped) + 5 = 20 minutes.
std::chrono::milliseconds tiempoEnMarcha(const QList<PuntoGrafica>& puntos, const QDateTime& fin)
{
    qint64 total = 0;
    for (qsizetype i = 0; i < puntos.size(); ++i) {
        if (!enMarcha(puntos[i]))
            continue;
        if (const auto ms = intervaloMs(puntos, i, fin))
            total += *ms;
    }
    return std::chrono::milliseconds(total);
}

// Counts the steps from stopped to running between neighbouring points. A series that is already
// running at its first point gets no start for it, because nothing shows when it began.
int contarArranques(const QList<PuntoGrafica>& puntos)
{
    int n = 0;
    for (qsizetype i = 1; i < puntos.size(); ++i)
        if (!enMarcha(puntos[i - 1]) && enMarcha(puntos[i]))
            ++n;
    return n;
}

QList<double> repartoEstados(MedidaCircular medida, const QList<PuntoGrafica>& puntos,
                             const QList<double>& estados, const QDateTime& fin)
{
    // One entry more than there are states: the last collects values that match none of them.
    QList<double> cuentas(estados.size() + 1, 0.0);
    const auto cubo = [&](double v) {
        // Values are matched with a tolerance of 0.001 and the first state that fits wins, so a
        // repeated state further down the list stays at zero.
        for (qsizetype k = 0; k < estados.size(); ++k)
            if (std::abs(estados[k] - v) < 0.001)
                return k;
        return estados.size();
    };
    for (qsizetype i = 0; i < puntos.size(); ++i) {
        const qsizetype k = cubo(puntos[i].valor);
        if (medida == MedidaCircular::tiempoMarcha) {
            // Each interval loses its own fraction of a second here, whereas the split by series
            // truncates only once, on the total.
            if (const auto ms = intervaloMs(puntos, i, fin))
                cuentas[k] += horasEnterasDe(*ms);
        } else if (i > 0 && std::abs(puntos[i].valor - puntos[i - 1].valor) >= 0.001) {
            // A change is credited to the state being entered, and the first point never counts.
            // With states 1 and 2, the values 1, 1, 2, 1 give one entry to each and none to the
            // rest.
            cuentas[k] += 1;
        }
    }
    return cuentas;
}

QList<double> muestraCircular(MedidaCircular medida, int cuantos, bool anterior)
{
    static constexpr double arranques[2][6] = {{14, 9, 5, 3, 2, 1}, {11, 10, 5, 4, 1, 1}};
    static constexpr double marcha[2][6] = {{11.5, 7, 4.5, 2.5, 1.5, 1}, {12, 6, 4.5, 3, 1, 1.5}};
    const auto& fila =
        medida == MedidaCircular::arranques ? arranques[anterior ? 1 : 0] : marcha[anterior ? 1 : 0];
    QList<double> r;
    // The six figures repeat when more are asked for: the seventh sample equals the first.
    for (int i = 0; i < cuantos; ++i)
        r.append(fila[i % 6]);
    return r;
}

// The flag for the previous period only selects the sample row; with real data the caller passes
// that period's own points and end.
QList<double> valoresCircular(const ElementoGrafica& grafica, const std::optional<QList<DatosSerie>>& datos,
                              const QDateTime& fin, bool anterior)
{
    if (grafica.reparto() == RepartoCircular::estados) {
        if (!datos) {
            QList<double> r = muestraCircular(grafica.medida(),
                                              static_cast<int>(grafica.estadosCircular().size()), anterior);
            // The samples get a zero for the rest, so the list has the same length as the one from
            // repartoEstados.
            r.append(0);
            return r;
        }
        QList<double> estados;
        for (const auto& e : grafica.estadosCircular())
            estados.append(e.valor().valor());
        const QList<PuntoGrafica> puntos = datos->isEmpty() ? QList<PuntoGrafica>() : datos->first().puntos;
        return repartoEstados(grafica.medida(), puntos, estados, fin);
    }
    if (!datos)
        return muestraCircular(grafica.medida(), static_cast<int>(grafica.series().size()), anterior);
    QList<double> r;
    for (qsizetype i = 0; i < grafica.series().size(); ++i) {
        // Data is matched to series by index, and a series without data still takes its place with
        // 0 so that later ones do not shift.
        if (i >= datos->size()) {
            r.append(0);
        } else if (grafica.medida() == MedidaCircular::tiempoMarcha) {
            r.append(horasEnterasDe(tiempoEnMarcha((*datos)[i].puntos, fin).count()));
        } else {
            r.append(contarArranques((*datos)[i].puntos));
        }
    }
    return r;
}

QList<PorcionCircular> porcionesCircular(const ElementoGrafica& grafica,
                                         const std::optional<QList<DatosSerie>>& datos, const QDateTime& fin,
                                         const std::optional<QList<DatosSerie>>& anteriores,
                                         const QDateTime& inicio)
{
    const QList<double> actuales = valoresCircular(grafica, datos, fin);
    std::optional<QList<double>> previos;
    if (grafica.compararAnterior()) {
        if (!datos)
            previos = valoresCircular(grafica, std::nullopt, inicio, true);
        else if (anteriores)
            previos = valoresCircular(grafica, anteriores, inicio);
    }
    // No value means there is nothing to compare with, which is different from a previous amount
    // of 0.
    const auto previoEn = [&](qsizetype i) -> std::optional<double> {
        if (previos && i < previos->size())
            return (*previos)[i];
        return std::nullopt;
    };
    QList<PorcionCircular> r;
    if (grafica.reparto() == RepartoCircular::estados) {
        const auto& estados = grafica.estadosCircular();
        for (qsizetype i = 0; i < estados.size(); ++i) {
            const QString valor = textoNumero(estados[i].valor());
            const QString nombre =
                estados[i].nombre().trimmed().isEmpty() ? u"Valor "_s + valor : estados[i].nombre();
            // The key depends on the state's value alone, so renaming or recolouring a state
            // leaves it unchanged.
            r.append({u"estado:"_s + valor, nombre, estados[i].color(),
                      i < actuales.size() ? actuales[i] : 0.0, previoEn(i)});
        }
        const double resto = actuales.isEmpty() ? 0.0 : actuales.last();
        const auto restoAntes = previoEn(estados.size());
        // The slice for the rest also appears when it is empty now but had something before, so
        // that its drop to zero can be seen.
        if (resto > 0 || (restoAntes && *restoAntes > 0))
            r.append({u"otros"_s, u"Otros"_s, colorOtros, resto, restoAntes});
        return r;
    }
    const auto& series = grafica.series();
    for (qsizetype i = 0; i < series.size(); ++i)
        r.append({u"serie:"_s + series[i].fuente().clave(), series[i].nombreVisible(), series[i].color(),
                  i < actuales.size() ? actuales[i] : 0.0, previoEn(i)});
    return r;
}

QString textoCircular(MedidaCircular medida, double valor)
{
    if (medida == MedidaCircular::arranques)
        return QString::number(static_cast<qint64>(redondear(valor)));
    // Below one hour the value is shown in whole minutes: 0.75 gives "45 min".
    if (valor < 1)
        return QString::number(static_cast<qint64>(redondear(valor * 60))) + u" min"_s;
    return textoConUnidad(valor, u"h", formatoConPunto(valor < 10 ? 1 : 0));
}

QString etiquetaTotal(const ElementoGrafica& grafica, double total)
{
    const auto n = static_cast<qint64>(redondear(total));
    const bool porEstados = grafica.reparto() == RepartoCircular::estados;
    if (grafica.medida() == MedidaCircular::arranques) {
        if (porEstados)
            return n == 1 ? u"cambio"_s : u"cambios"_s;
        return n == 1 ? u"arranque"_s : u"arranques"_s;
    }
    return porEstados ? u"en total"_s : u"en marcha"_s;
}

QString textoParte(double valor, double total)
{
    // Written as a negation so that a NaN total also ends in an empty text. Each share is rounded
    // on its own, so three equal parts read 33 % each and add up to 99.
    if (!(total > 0))
        return {};
    return QString::number(static_cast<qint64>(redondear(valor / total * 100))) + u" %"_s;
}

QString textoDiferencia(MedidaCircular medida, double actual, double anterior, bool compacta)
{
    const double d = actual - anterior;
    const QString abs = textoCircular(medida, std::abs(d));
    // Compares the texts and not the numbers, so a difference too small to show counts as none:
    // 0.005 h is 0.3 minutes, which reads "0 min" just like zero.
    if (abs == textoCircular(medida, 0))
        return compacta ? u"="_s : u"sin cambios"_s;
    return d > 0 ? u"▲ +"_s + abs : u"▼ \u2212"_s + abs;
}

} // namespace PorcionesCircular
