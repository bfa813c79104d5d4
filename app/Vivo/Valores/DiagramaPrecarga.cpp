/*
 * Loads what the diagram's charts and alarm lists show and turns it into point series. A request
 * for a range goes through the cache, if there is one, and its loader works out the window and
 * tries the cloud, the recorded series and the local store until one gives points. A calculated
 * value has no stored series: its cloud inputs are collected from the diagram, loaded concurrently
 * and merged instant by instant. The only state is in the cache, the controller and the clients
 * passed in, held through QPointer because they may die during a wait.
 */
#include "Vivo/Valores/DiagramaPrecarga.h"

#include "Diagrama/Formulas/ResolutorValores.h"
#include "Dravium/AlarmasDravium.h"
#include "Dravium/DraviumCliente.h"
#include "Dravium/GraficasDravium.h"
#include "Dravium/HistoricoLocalRepositorio.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Vivo/Controles/ControlesController.h"
#include "Vivo/Valores/PrecargaDiagrama.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace DiagramaPrecargaInterno {

// Profundidad máxima de calculados anidados que se recorren.
constexpr int profundidadMaxima = 8;

// Depth-first walk. `visitando` holds the calculated values open on the current path and stops
// loops; `vistas` holds the keys already added and lasts for the whole walk, so a parameter
// reached by two paths appears once, where it was first found.
void recorrerEntradas(const Diagrama& diagrama, const ReferenciaParametro& referencia, int profundidad,
                      QSet<QString>& visitando, QSet<QString>& vistas, QList<ReferenciaParametro>& resultado)
{
    // Checked before the depth limit, so a cloud parameter found just below the deepest calculated
    // value is still added.
    if (referencia.esDelCloud()) {
        const QString clave = referencia.clave();
        if (!vistas.contains(clave)) {
            vistas.insert(clave);
            resultado.append(referencia);
        }
        return;
    }
    // The walk starts at 0 and 8 still passes, which gives the nine levels; a calculated value at
    // depth 9 is not opened.
    if (!referencia.esCalculado() || profundidad > profundidadMaxima)
        return;
    const QString& id = *referencia.calculadoId();
    const ParametroCalculado* calculado = diagrama.calculado(id);
    // If A reads B and B reads A, the second A is already in `visitando` and the walk turns back
    // there. An id the diagram does not know adds nothing.
    if (!calculado || visitando.contains(id))
        return;
    visitando.insert(id);
    for (const auto& entrada : calculado->entradas())
        recorrerEntradas(diagrama, entrada.fuente(), profundidad + 1, visitando, vistas, resultado);
    // Only the open path counts as a loop: once closed, the same calculated value can be entered
    // again from a sibling input.
    visitando.remove(id);
}

// Instante de una fila de la serie grabada: su texto ISO 8601 (con espacio o "T", con o sin zona).
std::optional<QDateTime> marca(const nlohmann::ordered_json& valor)
{
    // A value that is not a string is tried through its JSON text; null becomes "null", which does
    // not parse, and the row has no instant.
    QString texto = valor.is_string() ? QString::fromStdString(valor.get<std::string>())
                                      : QString::fromStdString(valor.dump());
    texto = texto.trimmed();
    // Position 10 is the one after a date such as "2024-05-01"; the size check keeps a bare date
    // from being indexed past its end.
    if (texto.size() > 10 && texto[10] == u' ')
        texto[10] = u'T';
    QDateTime fecha = QDateTime::fromString(texto, Qt::ISODateWithMs);
    if (!fecha.isValid()) {
        // Más de tres decimales de segundo: se quedan en milisegundos.
        static const QRegularExpression fraccion(u"(\\.\\d{3})\\d+"_s);
        // Cuts without rounding and keeps what follows the digits: "10:00:00.123987+02:00" becomes
        // "10:00:00.123+02:00".
        fecha = QDateTime::fromString(QString(texto).replace(fraccion, u"\\1"_s), Qt::ISODateWithMs);
    }
    if (!fecha.isValid())
        return std::nullopt;
    return fecha.toUTC();
}

QString paraBackend(const QDateTime& instante)
{
    // Converting to UTC first makes Qt write the "Z" suffix, so the instant does not depend on the
    // time zone of this machine.
    return instante.toUTC().toString(Qt::ISODateWithMs);
}

// La cadena de respaldos de un histórico: cloud, serie grabada y local. `intervaloCloud` sin valor deja
// el de por defecto del cliente del cloud.
QCoro::Task<QList<PuntoGrafica>> cargarSerie(QPointer<ControlesController> controles,
                                             ReferenciaParametro referencia, QDateTime inicio, QDateTime fin,
                                             std::optional<qint64> intervaloCloud, qint64 intervaloGrabado,
                                             bool recortarAlFin)
{
    QList<PuntoGrafica> puntos;
    if (controles) {
        const auto cloud = co_await controles->historico(referencia.controlUuid(), inicio, fin,
                                                         referencia.parametroId(), intervaloCloud);
        // A failed request and a correct one without points are treated alike: both leave the list
        // empty and move on to the next source.
        if (cloud.ok())
            puntos = cloud.valor();
    }
    if (!puntos.isEmpty())
        co_return puntos;
    puntos = co_await DiagramaPrecarga::historicoGrabado(referencia, inicio, fin, intervaloGrabado);
    // The controller is checked again because it may have died during the waits, and without it
    // the installation needed for the local key cannot be found.
    if (!puntos.isEmpty() || !controles)
        co_return puntos;
    const auto instalacion = controles->instalacionDe(referencia.controlUuid());
    if (!instalacion)
        co_return puntos;
    try {
        // La clave y el almacén fuera de la espera: con GCC 12 la clave temporal (que comparte el texto
        // del control con la referencia del elemento) se destruía dos veces.
        const ClaveHistorico clave{*instalacion, referencia.controlUuid(), referencia.parametroId()};
        HistoricoLocalRepositorio local;
        auto lectura = local.leer(clave, inicio);
        const auto locales = co_await std::move(lectura);
        if (locales.ok()) {
            for (const auto& punto : locales.valor()) {
                // The local read only receives a start, so it can bring points later than `fin`.
                // They are dropped for a window that may end in the past and kept for one that
                // ends now.
                if (!recortarAlFin || punto.fecha <= fin)
                    puntos.append(punto);
            }
        }
    } catch (...) {
        // Un fallo del histórico local deja la lista vacía.
    }
    co_return puntos;
}

// The text becomes part of the cache key, so each range needs its own: two ranges with the same
// text would share one stored series.
QString nombreRango(RangoGraficaDiagrama rango)
{
    switch (rango) {
    case RangoGraficaDiagrama::unaHora:
        return u"unaHora"_s;
    case RangoGraficaDiagrama::tresHoras:
        return u"tresHoras"_s;
    case RangoGraficaDiagrama::doceHoras:
        return u"doceHoras"_s;
    case RangoGraficaDiagrama::unDia:
        return u"unDia"_s;
    case RangoGraficaDiagrama::unaSemana:
        return u"unaSemana"_s;
    case RangoGraficaDiagrama::unMes:
        return u"unMes"_s;
    }
    return {};
}

// "unaHora" and "unDia" can repeat the chart names because the alarm keys start with another
// prefix.
QString nombreRango(RangoAlarmasDiagrama rango)
{
    switch (rango) {
    case RangoAlarmasDiagrama::unaHora:
        return u"unaHora"_s;
    case RangoAlarmasDiagrama::unDia:
        return u"unDia"_s;
    case RangoAlarmasDiagrama::sieteDias:
        return u"sieteDias"_s;
    case RangoAlarmasDiagrama::treintaDias:
        return u"treintaDias"_s;
    case RangoAlarmasDiagrama::todo:
        return u"todo"_s;
    }
    return {};
}

// El cargador de `historicoSerie`: la ventana que acaba ahora (o la anterior) y sus respaldos.
QCoro::Task<std::optional<QList<PuntoGrafica>>> cargarRango(QPointer<ControlesController> controles,
                                                            ReferenciaParametro referencia,
                                                            RangoGraficaDiagrama rango, bool anterior,
                                                            bool fino)
{
    const qint64 duracion = duracionRangoGrafica(rango).count();
    QDateTime fin = Reloj::actual().ahora();
    // With a duration of 3600 s and the clock at 12:00, the current window is 11:00 to 12:00 and
    // the previous one 10:00 to 11:00: the two touch without a gap.
    if (anterior)
        fin = fin.addSecs(-duracion);
    const QDateTime inicio = fin.addSecs(-duracion);
    const std::optional<qint64> intervaloCloud =
        fino ? std::optional<qint64>(DiagramaPrecarga::intervaloFino(rango)) : std::nullopt;
    // The recorded series is always asked with an explicit interval, unlike the cloud, which may
    // be left to its own default.
    const qint64 intervaloGrabado =
        fino ? DiagramaPrecarga::intervaloFino(rango) : intervaloSegundosPorDefecto(inicio, fin);
    // `anterior` doubles as the order to trim local points, since only the previous window ends
    // before now.
    co_return co_await cargarSerie(std::move(controles), std::move(referencia), inicio, fin, intervaloCloud,
                                   intervaloGrabado, anterior);
}

// A point of one input, tagged with the index of that input so that the mixed list can still tell
// whose value changed.
struct Muestra
{
    QDateTime fecha;
    int entrada;
    double valor;
};

} // namespace DiagramaPrecargaInterno

namespace DiagramaPrecarga {

// The key carries no start or end time, so a stored series keeps the window of the moment it was
// loaded until its freshness runs out.
QString claveHistorico(const ReferenciaParametro& referencia, RangoGraficaDiagrama rango, bool fino,
                       bool anterior)
{
    QString clave = u"hist|"_s + referencia.clave() + u"|"_s + DiagramaPrecargaInterno::nombreRango(rango);
    if (fino)
        clave += u"|fino"_s;
    if (anterior)
        clave += u"|ant"_s;
    return clave;
}

QString claveAlarmas(const QString& cloudId, RangoAlarmasDiagrama rango)
{
    return u"alarmas|"_s + cloudId + u"|"_s + DiagramaPrecargaInterno::nombreRango(rango);
}

qint64 intervaloFino(RangoGraficaDiagrama rango)
{
    const qint64 segundos = duracionRangoGrafica(rango).count();
    // Adding 19999 rounds the division up. For 2592000 s it gives 2611999 / 20000 = 130; for
    // 604800 s it gives 31, which the minimum raises to 60.
    return std::max<qint64>(60, (segundos + 19999) / 20000);
}

QCoro::Task<std::optional<QList<PuntoGrafica>>>
historicoSerie(QPointer<ControlesController> controles, ReferenciaParametro referencia,
               RangoGraficaDiagrama rango, QPointer<PrecargaDiagrama> cache, bool anterior, bool fino)
{
    if (!cache)
        co_return co_await DiagramaPrecargaInterno::cargarRango(controles, referencia, rango, anterior, fino);
    // Captures by value because the load belongs to the cache and may outlive this call. The
    // lambda is not a coroutine itself: `cargarRango` takes its own copies, so they last through
    // its waits.
    PrecargaDiagrama::Cargador<QList<PuntoGrafica>> cargador = [controles, referencia, rango, anterior,
                                                                fino] {
        return DiagramaPrecargaInterno::cargarRango(controles, referencia, rango, anterior, fino);
    };
    co_return co_await cache->obtener<QList<PuntoGrafica>>(claveHistorico(referencia, rango, fino, anterior),
                                                           frescuraHistorico, std::move(cargador));
}

QList<ReferenciaParametro> entradasDelCloud(const Diagrama& diagrama, const ReferenciaParametro& referencia)
{
    QSet<QString> visitando;
    QSet<QString> vistas;
    QList<ReferenciaParametro> resultado;
    DiagramaPrecargaInterno::recorrerEntradas(diagrama, referencia, 0, visitando, vistas, resultado);
    return resultado;
}

QList<PuntoGrafica> combinarSeriesCalculado(const Diagrama& diagrama, const ReferenciaParametro& calculado,
                                            const QList<ReferenciaParametro>& entradas,
                                            const QList<std::optional<QList<PuntoGrafica>>>& series)
{
    using DiagramaPrecargaInterno::Muestra;
    std::vector<Muestra> muestras;
    // Stops at the shorter list, so the index stored in each sample is valid for `claves` too.
    for (qsizetype i = 0; i < series.size() && i < entradas.size(); ++i) {
        if (!series[i])
            continue;
        for (const auto& punto : *series[i])
            muestras.push_back({punto.fecha, int(i), punto.valor});
    }
    // Stable, so points of one input with the same instant keep their order and the last one wins
    // when they are written to `actuales`.
    std::stable_sort(muestras.begin(), muestras.end(),
                     [](const Muestra& a, const Muestra& b) { return a.fecha < b.fecha; });

    // Valor actual de cada entrada, por clave.
    QHash<QString, double> actuales;
    QStringList claves;
    for (const auto& e : entradas)
        claves.append(e.clave());
    // Built once and reading `actuales` by reference: each evaluation in the loop below sees the
    // values reached at that instant.
    const ResolutorValores resolutor(diagrama,
                                     [&actuales](const ReferenciaParametro& r) -> std::optional<double> {
                                         if (!r.esDelCloud())
                                             return std::nullopt;
                                         const auto v = actuales.constFind(r.clave());
                                         if (v == actuales.cend())
                                             return std::nullopt;
                                         return *v;
                                     });

    QList<PuntoGrafica> resultado;
    // With a sum of A (1 at 10:00, 3 at 10:05) and B (2 at 10:02), 10:00 gives no point because B
    // is missing, 10:02 gives 3 and 10:05 gives 5, with B still at 2.
    for (std::size_t i = 0; i < muestras.size();) {
        const QDateTime& fecha = muestras[i].fecha;
        std::size_t j = i;
        // Samples with the same instant and time specification go in together before the formula
        // is evaluated, so they give one point and not one per input. The first sample matches
        // itself, so `j` always advances.
        for (; j < muestras.size() && muestras[j].fecha == fecha &&
               muestras[j].fecha.timeSpec() == fecha.timeSpec();
             ++j)
            actuales.insert(claves[muestras[j].entrada], muestras[j].valor);
        // A NaN or infinite result leaves a gap in the series, just like a missing one.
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
    // Only needed with a start date: without one, the first request already has no lower limit in
    // time.
    std::optional<QCoro::Task<ResultadoDravium<QList<Alarma>>>> enCurso;
    if (desde)
        enCurso = AlarmasDravium(cliente).deDevice(cloudId, u"1,2"_s);
    const auto primera = co_await periodo;
    std::optional<ResultadoDravium<QList<Alarma>>> segunda;
    // Awaited before looking at whether the first one failed, so the function does not return with
    // this request still running.
    if (enCurso)
        segunda = co_await *enCurso;
    if (!primera.ok())
        co_return std::nullopt;

    QList<Alarma> alarmas = primera.valor();
    // If only the second request fails, the alarms of the first are returned as they are.
    if (segunda && segunda->ok()) {
        QHash<QString, qsizetype> posicion;
        for (qsizetype i = 0; i < alarmas.size(); ++i)
            posicion.insert(alarmas[i].id, i);
        for (const auto& alarma : segunda->valor()) {
            const auto p = posicion.constFind(alarma.id);
            if (p != posicion.cend()) {
                // The copy from the second request replaces the first in its place: [A, B] with
                // [B', C] gives [A, B', C].
                alarmas[*p] = alarma;
            } else {
                // The current size is the index the alarm is about to take, so this goes before
                // the append.
                posicion.insert(alarma.id, alarmas.size());
                alarmas.append(alarma);
            }
        }
    }
    co_return alarmas;
}

QCoro::Task<QList<PuntoGrafica>> historicoGrabado(ReferenciaParametro referencia, QDateTime desde,
                                                  QDateTime hasta, qint64 intervaloSegundos,
                                                  QPointer<ClienteBackend> backend)
{
    using namespace DiagramaPrecargaInterno;
    QList<PuntoGrafica> puntos;
    if (!backend)
        co_return puntos;
    try {
        nlohmann::ordered_json parametros = {
            {"p_control", referencia.controlUuid().toStdString()},
            {"p_parametro", referencia.parametroId()},
            {"p_desde", paraBackend(desde).toStdString()},
            {"p_hasta", paraBackend(hasta).toStdString()},
            {"p_intervalo", intervaloSegundos},
        };
        const auto respuesta = co_await backend->rpc(u"serie_grabada"_s, std::move(parametros));
        if (!respuesta.ok() || !respuesta.valor().datos.is_array())
            co_return puntos;
        for (const auto& fila : respuesta.valor().datos) {
            // The presence check must come first: reading a missing key from a const JSON object
            // with [] is undefined behaviour.
            if (!fila.is_object() || !fila.contains("marca") || !fila.contains("valor"))
                continue;
            const auto fecha = marca(fila["marca"]);
            const auto& valor = fila["valor"];
            if (fecha && valor.is_number())
                puntos.append(PuntoGrafica{*fecha, valor.get<double>()});
        }
    } catch (...) {
        // Rows already read are discarded, so a half-read series is not taken for a complete one
        // and `cargarSerie` goes on to the local store.
        puntos.clear();
    }
    co_return puntos;
}

QCoro::Task<QList<PuntoGrafica>> historicoGrabado(ReferenciaParametro referencia, QDateTime desde,
                                                  QDateTime hasta, qint64 intervaloSegundos)
{
    co_return co_await historicoGrabado(std::move(referencia), std::move(desde), std::move(hasta),
                                        intervaloSegundos, ClienteBackend::instancia());
}

QCoro::Task<QList<PuntoGrafica>> historicoTramo(QPointer<ControlesController> controles,
                                                ReferenciaParametro referencia, QDateTime desde,
                                                QDateTime hasta)
{
    // This interval is for the recorded series only; the cloud keeps its default. The final `true`
    // trims local points, as the window may end in the past.
    const qint64 intervalo = intervaloSegundosPorDefecto(desde, hasta);
    co_return co_await DiagramaPrecargaInterno::cargarSerie(controles, std::move(referencia), desde, hasta,
                                                            std::nullopt, intervalo, true);
}

QCoro::Task<QList<PuntoGrafica>> historicoCalculado(QPointer<ControlesController> controles,
                                                    Diagrama diagrama, ReferenciaParametro calculado,
                                                    std::pair<QDateTime, QDateTime> tramo)
{
    const auto entradas = entradasDelCloud(diagrama, calculado);
    // A calculated value without cloud inputs has no instants at which to evaluate it, so its
    // series is empty.
    if (entradas.isEmpty())
        co_return QList<PuntoGrafica>{};
    // Todas a la vez: cada tarea arranca al crearla.
    std::vector<QCoro::Task<QList<PuntoGrafica>>> tareas;
    for (const auto& entrada : entradas)
        tareas.push_back(historicoTramo(controles, entrada, tramo.first, tramo.second));
    QList<std::optional<QList<PuntoGrafica>>> series;
    // Awaited in creation order, whichever finishes first, because `series[i]` has to correspond
    // to `entradas[i]`.
    for (auto& tarea : tareas)
        series.append(co_await tarea);
    co_return combinarSeriesCalculado(diagrama, calculado, entradas, series);
}

QCoro::Task<QList<PuntoGrafica>> historicoCalculado(QPointer<ControlesController> controles,
                                                    Diagrama diagrama, ReferenciaParametro calculado,
                                                    RangoGraficaDiagrama rango,
                                                    QPointer<PrecargaDiagrama> precarga)
{
    const auto entradas = entradasDelCloud(diagrama, calculado);
    if (entradas.isEmpty())
        co_return QList<PuntoGrafica>{};
    std::vector<QCoro::Task<std::optional<QList<PuntoGrafica>>>> tareas;
    // Uses the default current, non-fine variant, so it shares cache entries and loads in progress
    // with other requests for the same parameter and range. An input that gives nothing still
    // keeps its place in `series`.
    for (const auto& entrada : entradas)
        tareas.push_back(historicoSerie(controles, entrada, rango, precarga));
    QList<std::optional<QList<PuntoGrafica>>> series;
    for (auto& tarea : tareas)
        series.append(co_await tarea);
    co_return combinarSeriesCalculado(diagrama, calculado, entradas, series);
}

} // namespace DiagramaPrecarga
