/*
 * Reads a forecast reply in JSON into plain values and keeps the part that still matters.
 * desdeJson turns each readable entry into a HoraTiempo, finds the one in force at the given
 * instant, drops what comes before it and builds the hourly run and the days from the rest. A
 * missing field or an unreadable entry is left out quietly, while a nested block of the wrong type
 * throws through bloque and ends the reading. Times are kept in UTC and pass to the cloud's zone
 * just to group them by day.
 */
#include "PrevisionTiempo.h"

#include "Dravium/ZonaHorariaCloud.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QHash>

#include <cmath>
#include <cstdlib>
#include <limits>

using namespace Qt::StringLiterals;

namespace PrevisionTiempoInterno {

using Json = nlohmann::ordered_json;

// Un instante ISO 8601 de la respuesta, en UTC; nada si no se lee.
std::optional<QDateTime> instante(const Json& valor)
{
    if (!valor.is_string())
        return std::nullopt;
    const QDateTime leido =
        QDateTime::fromString(QString::fromStdString(valor.get<std::string>()), Qt::ISODate);
    if (!leido.isValid())
        return std::nullopt;
    return leido.toUTC();
}

// Un bloque que, si está y no es nulo, tiene que ser un objeto: nulo si falta o es null.
const Json* bloque(const Json& padre, const char* clave, const char* ruta)
{
    const auto it = padre.find(clave);
    if (it == padre.end() || it->is_null())
        return nullptr;
    if (!it->is_object())
        throw ErrorPrevisionTiempo(std::string("\"") + ruta + "\" no es un objeto");
    return &*it;
}

// A null object counts as a missing field, so the result of bloque can be passed in without
// checking it. A value that isn't a number is also treated as missing and doesn't throw.
std::optional<double> numero(const Json* objeto, const char* clave)
{
    if (!objeto)
        return std::nullopt;
    const auto it = objeto->find(clave);
    if (it == objeto->end() || !it->is_number())
        return std::nullopt;
    return it->get<double>();
}

std::optional<HoraTiempo> entrada(const Json& e)
{
    if (!e.is_object())
        return std::nullopt;
    const auto tiempo = e.find("time");
    if (tiempo == e.end())
        return std::nullopt;
    const auto hora = instante(*tiempo);
    const auto datos = e.find("data");
    if (!hora || datos == e.end() || !datos->is_object())
        return std::nullopt;

    HoraTiempo h;
    h.hora = *hora;
    const Json* inst = bloque(*datos, "instant", "data.instant");
    const Json* detalles = inst ? bloque(*inst, "details", "data.instant.details") : nullptr;
    h.temperatura = numero(detalles, "air_temperature");
    h.humedad = numero(detalles, "relative_humidity");
    h.viento = numero(detalles, "wind_speed");
    h.direccionViento = numero(detalles, "wind_from_direction");
    h.presion = numero(detalles, "air_pressure_at_sea_level");

    const Json* periodo = bloque(*datos, "next_1_hours", "data.next_1_hours");
    const char* nombre = "data.next_1_hours";
    // The six hour period is used when the one hour block is missing or null. If the one hour
    // block exists but lacks the amount or the symbol, those stay empty and are not taken from the
    // longer period.
    if (!periodo) {
        periodo = bloque(*datos, "next_6_hours", "data.next_6_hours");
        nombre = "data.next_6_hours";
    }
    if (periodo) {
        const std::string base(nombre);
        h.precipitacion =
            numero(bloque(*periodo, "details", (base + ".details").c_str()), "precipitation_amount");
        if (const Json* resumen = bloque(*periodo, "summary", (base + ".summary").c_str())) {
            const auto codigo = resumen->find("symbol_code");
            if (codigo != resumen->end() && codigo->is_string())
                h.simbolo = QString::fromStdString(codigo->get<std::string>());
        }
    }
    return h;
}

QList<DiaTiempo> agruparDias(const QList<HoraTiempo>& lista)
{
    struct Grupo
    {
        QDate fecha;
        std::optional<double> minima, maxima;
        std::optional<QString> simbolo;
        int distancia = std::numeric_limits<int>::max();
    };
    // Los días en el orden en que aparecen, con un índice por fecha: una respuesta grande no hace cuadrático
    // el hilo de la interfaz.
    QList<Grupo> grupos;
    QHash<QDate, qsizetype> indice;
    for (const HoraTiempo& h : lista) {
        const QDateTime pared = enZonaCloud(h.hora);
        const QDate fecha = pared.date();
        auto it = indice.constFind(fecha);
        if (it == indice.cend()) {
            it = indice.insert(fecha, grupos.size());
            grupos.append(Grupo{fecha, {}, {}, {}});
        }
        // Taken after the append, because growing the list can move its elements. For the same
        // reason the index stores positions and not pointers.
        Grupo* g = &grupos[*it];
        if (h.temperatura) {
            g->minima = g->minima ? std::min(*g->minima, *h.temperatura) : *h.temperatura;
            g->maxima = g->maxima ? std::max(*g->maxima, *h.temperatura) : *h.temperatura;
        }
        if (h.simbolo) {
            // The symbol nearest to 13 h local time stands for the day. With symbols at 12 h and
            // 14 h the distance is 1 for both, and the strict comparison keeps the first one in
            // the list.
            const int distancia = std::abs(pared.time().hour() - 13);
            if (distancia < g->distancia) {
                g->distancia = distancia;
                g->simbolo = h.simbolo;
            }
        }
    }
    QList<DiaTiempo> resultado;
    // A day without a single temperature is left out, even if it has a symbol. Minimum and maximum
    // are set together, so checking one is enough.
    for (const Grupo& g : grupos)
        if (g.minima)
            resultado.append(DiaTiempo{g.fecha, *g.minima, *g.maxima, g.simbolo});
    return resultado;
}

} // namespace PrevisionTiempoInterno

std::optional<PrevisionTiempo> PrevisionTiempo::desdeJson(const nlohmann::ordered_json& json)
{
    return desdeJson(json, Reloj::actual().ahora());
}

std::optional<PrevisionTiempo> PrevisionTiempo::desdeJson(const nlohmann::ordered_json& json,
                                                          const QDateTime& ahora)
{
    using namespace PrevisionTiempoInterno;
    if (!json.is_object())
        return std::nullopt;
    const auto propiedades = json.find("properties");
    if (propiedades == json.end() || !propiedades->is_object())
        return std::nullopt;
    const auto serie = propiedades->find("timeseries");
    if (serie == propiedades->end() || !serie->is_array())
        return std::nullopt;

    QList<HoraTiempo> entradas;
    for (const Json& e : *serie)
        if (auto h = entrada(e))
            entradas.append(std::move(*h));
    if (entradas.isEmpty())
        return std::nullopt;

    // La entrada en vigor: la última que no queda después de ahora, mirando desde la segunda.
    const QDateTime ahoraUtc = ahora.toUTC();
    // With entries at 10, 11 and 12 h and now at 11:20 the index ends at 1. If they are all in the
    // future it stays at 0, so trabajo has at least one element.
    qsizetype vigente = 0;
    for (qsizetype i = 1; i < entradas.size(); ++i)
        if (entradas[i].hora <= ahoraUtc)
            vigente = i;
    const QList<HoraTiempo> trabajo = entradas.mid(vigente);

    PrevisionTiempo p;
    p.horaActual = trabajo.first();
    p.horas.append(trabajo.first());
    for (qsizetype i = 1; i < trabajo.size(); ++i) {
        // Ends the hourly run at the first gap of more than an hour: 10, 11, 12 and 18 h give
        // three hours. The days are still built from the full list, so the later entries count
        // there.
        if (trabajo[i - 1].hora.secsTo(trabajo[i].hora) > 3600)
            break;
        p.horas.append(trabajo[i]);
    }
    p.dias = agruparDias(trabajo);
    if (const auto meta = propiedades->find("meta"); meta != propiedades->end() && meta->is_object())
        if (const auto actualizada = meta->find("updated_at"); actualizada != meta->end())
            p.actualizada = instante(*actualizada);
    return p;
}
