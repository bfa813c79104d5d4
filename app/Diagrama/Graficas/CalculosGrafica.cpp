#include "CalculosGrafica.h"

#include "Diagrama/Formulas/RangosDiagrama.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace CalculosGrafica {

const QList<RangoGraficaDiagrama>& todosLosRangos()
{
    static const QList<RangoGraficaDiagrama> rangos = {
        RangoGraficaDiagrama::unaHora, RangoGraficaDiagrama::tresHoras, RangoGraficaDiagrama::doceHoras,
        RangoGraficaDiagrama::unDia,   RangoGraficaDiagrama::unaSemana, RangoGraficaDiagrama::unMes};
    return rangos;
}

QList<RangoGraficaDiagrama> rangosPermitidos(const PoliticaGraficas& politica)
{
    QList<RangoGraficaDiagrama> r;
    for (const auto rango : todosLosRangos())
        if (rangoPermitido(rango, politica) == rango)
            r.append(rango);
    return r;
}

QList<DatosSerie> muestra(const ElementoGrafica& grafica, const QDateTime& desde, const QDateTime& hasta)
{
    const qint64 paso = desde.msecsTo(hasta) * 1000 / 60;
    QList<DatosSerie> r;
    for (qsizetype i = 0; i < grafica.series().size(); ++i) {
        DatosSerie d;
        for (int j = 0; j <= 60; ++j) {
            const double x = 2 * std::numbers::pi * j / 60;
            const auto di = static_cast<double>(i);
            d.puntos.append({desde.addMSecs(j * paso / 1000),
                             20 + 6 * di + 4 * std::sin(1.3 * x + 1.7 * di) + 1.4 * std::sin(5 * x + di)});
        }
        r.append(std::move(d));
    }
    return r;
}

QSet<int> alternar(const QSet<int>& seleccion, int i, int total)
{
    QSet<int> nueva = seleccion;
    if (nueva.contains(i))
        nueva.remove(i);
    else
        nueva.insert(i);
    if (nueva.size() == total)
        nueva.clear();
    return nueva;
}

QSet<int> recortar(const QSet<int>& seleccion, int total)
{
    QSet<int> r;
    for (int i : seleccion)
        if (i < total)
            r.insert(i);
    return r;
}

QList<DatosSerie> visibles(const QList<DatosSerie>& datos, const QSet<int>& seleccion)
{
    if (seleccion.isEmpty())
        return datos;
    QList<DatosSerie> r;
    for (qsizetype i = 0; i < datos.size(); ++i)
        r.append(seleccion.contains(static_cast<int>(i)) ? datos[i] : DatosSerie{{}, datos[i].unidad});
    return r;
}

QList<PuntoGrafica> enUtc(QList<PuntoGrafica> puntos)
{
    const auto local = [](const PuntoGrafica& p) { return p.fecha.timeSpec() != Qt::UTC; };
    if (std::none_of(puntos.cbegin(), puntos.cend(), local))
        return puntos;
    for (auto& p : puntos)
        if (local(p))
            p.fecha = p.fecha.toUTC();
    return puntos;
}

Limites limitesVerticales(const QList<DatosSerie>& datos, double minX, double maxX)
{
    double lo = 0, hi = 0;
    bool alguno = false;
    const auto recorrer = [&](bool soloVentana) {
        for (const auto& d : datos)
            for (const auto& p : d.puntos) {
                const double x = xDe(p.fecha);
                if (soloVentana && (x < minX || x > maxX))
                    continue;
                lo = alguno ? std::min(lo, p.valor) : p.valor;
                hi = alguno ? std::max(hi, p.valor) : p.valor;
                alguno = true;
            }
    };
    recorrer(true);
    if (!alguno)
        recorrer(false);
    if (!alguno)
        return {};
    const double margen = std::abs(hi - lo) >= 0.001 ? 0.15 * (hi - lo) : 1.0;
    return {lo - margen, hi + margen};
}

QList<double> marcas(double minimo, double maximo, double intervalo)
{
    QList<double> r;
    if (!(intervalo > 0) || !(maximo > minimo))
        return r;
    for (double k = std::ceil(minimo / intervalo); k * intervalo <= maximo; k += 1) {
        const double v = k * intervalo;
        if (v > minimo && v < maximo)
            r.append(v);
    }
    return r;
}

std::optional<double> intervaloTiempo(double minX, double maxX)
{
    if (maxX > minX)
        return (maxX - minX) / 4;
    return std::nullopt;
}

double intervaloValores(double minY, double maxY)
{
    const double recorrido = maxY - minY;
    if (!(recorrido > 0))
        return 1;
    const double bruto = recorrido / 5;
    const double potencia = std::pow(10.0, std::floor(std::log10(bruto)));
    const double f = bruto / potencia;
    const double paso = f < 1.5 ? 1 : f < 3.5 ? 2 : f < 7.5 ? 5 : 10;
    return paso * potencia;
}

QString hora(double x, qint64 duracionRangoMs)
{
    const QDateTime t = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(std::llround(x))).toLocalTime();
    return t.toString(duracionRangoMs <= 86'400'000 ? u"HH:mm"_s : u"d/M"_s);
}

std::optional<Tirador> tiradorEn(double x, double ancho, double tolerancia, double inicio, double fin)
{
    const double dI = std::abs(x - inicio * ancho);
    const double dF = std::abs(x - fin * ancho);
    if (std::min(dI, dF) > tolerancia)
        return std::nullopt;
    return dI <= dF ? Tirador::inicio : Tirador::fin;
}

bool enFranja(double x, double ancho, double inicio, double fin)
{
    if (ancho <= 0 || (inicio <= 0 && fin >= 1))
        return false;
    const double f = x / ancho;
    return inicio < f && f < fin;
}

Agarre empezarArrastre(double x, double ancho, double tolerancia, double inicio, double fin)
{
    const auto h = tiradorEn(x, ancho, tolerancia, inicio, fin);
    if (!h && enFranja(x, ancho, inicio, fin))
        return {true, x / ancho - inicio, Tirador::inicio};
    if (h)
        return {false, 0, *h};
    if (const auto doble = tiradorEn(x, ancho, 2 * tolerancia, inicio, fin))
        return {false, 0, *doble};
    const bool alInicio = std::abs(x - inicio * ancho) <= std::abs(x - fin * ancho);
    return {false, 0, alInicio ? Tirador::inicio : Tirador::fin};
}

std::optional<std::pair<double, double>> mover(Tirador tirador, double x, double ancho, double inicio,
                                               double fin)
{
    if (ancho <= 0)
        return std::nullopt;
    const double p = std::clamp(x / ancho, 0.0, 1.0);
    if (tirador == Tirador::inicio)
        return std::pair{std::min(p, fin - ventanaMinima), fin};
    return std::pair{inicio, std::max(p, inicio + ventanaMinima)};
}

std::optional<std::pair<double, double>> desplazar(double x, double ancho, double agarre, double inicio,
                                                   double fin)
{
    if (ancho <= 0)
        return std::nullopt;
    const double d = fin - inicio;
    const double s = std::clamp(x / ancho - agarre, 0.0, 1.0 - d);
    return std::pair{s, s + d};
}

QString fecha(const QDateTime& desde, const QDateTime& hasta, double f)
{
    const double ms = static_cast<double>(desde.msecsTo(hasta)) * f;
    return desde.addMSecs(std::llround(ms)).toLocalTime().toString(u"dd/MM HH:mm"_s);
}

std::optional<std::pair<QDateTime, QDateTime>> tramoDe(const QDateTime& desde, const QDateTime& hasta,
                                                       double inicio, double fin)
{
    if (inicio <= 0 && fin >= 1)
        return std::nullopt;
    const auto s = static_cast<double>(desde.msecsTo(hasta));
    return std::pair{desde.addMSecs(std::llround(inicio * s)), desde.addMSecs(std::llround(fin * s))};
}

} // namespace CalculosGrafica
