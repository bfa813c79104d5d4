#include "GraficasDravium.h"

#include "LecturaJsonDravium.h"

#include "Plataforma/Toolkit/Reloj.h"

#include <QTimeZone>

#include <algorithm>
#include <cmath>
#include <optional>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace GraficasDraviumInterno {

const Json* primeraNoNula(const Json& objeto, std::initializer_list<std::string> claves)
{
    for (const auto& clave : claves) {
        const auto it = objeto.find(clave);
        if (it != objeto.end() && !it->is_null())
            return &*it;
    }
    return nullptr;
}

std::optional<QDateTime> fechaDe(const Json& valor)
{
    if (valor.is_number()) {
        const double n = valor.get<double>();
        if (!std::isfinite(n))
            return std::nullopt;
        const double ms = std::round(n < 100000000000.0 ? n * 1000.0 : n);
        if (std::fabs(ms) > 8.0e15)
            return std::nullopt;
        return QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), Qt::UTC);
    }
    if (valor.is_string())
        return LecturaJsonDravium::fechaIso(QString::fromStdString(valor.get<std::string>()), true);
    return std::nullopt;
}

// Un elemento es un punto solo si es un objeto con hora y valor legibles; las claves elegidas no se
// reintentan con las siguientes.
std::optional<PuntoGrafica> punto(const Json& elemento, qint64 parametroId)
{
    if (!elemento.is_object())
        return std::nullopt;
    const Json* hora = primeraNoNula(elemento, {"timestamp", "ts", "t", "time", "x"});
    const Json* valor = primeraNoNula(elemento, {"data" + std::to_string(parametroId), "value", "v", "y"});
    if (!hora || !valor)
        return std::nullopt;
    const auto fecha = fechaDe(*hora);
    const auto numero = LecturaJsonDravium::numeroOTexto(*valor);
    if (!fecha || !numero)
        return std::nullopt;
    return PuntoGrafica{*fecha, *numero};
}

// Niveles que se buscan por debajo de la respuesta: una serie del cloud nunca está más honda, y la
// búsqueda es recursiva.
constexpr int nivelesExplorados = 32;

QList<PuntoGrafica> explorar(const Json& valor, qint64 parametroId, int nivel = 0)
{
    if (nivel > nivelesExplorados)
        return {};
    if (valor.is_array() && !valor.empty()) {
        QList<PuntoGrafica> todos;
        bool completos = true;
        for (const Json& elemento : valor) {
            const auto p = punto(elemento, parametroId);
            if (!p) {
                completos = false;
                break;
            }
            todos.append(*p);
        }
        if (completos)
            return todos;
        for (const Json& elemento : valor) {
            auto r = explorar(elemento, parametroId, nivel + 1);
            if (!r.isEmpty())
                return r;
        }
        return {};
    }
    if (valor.is_object()) {
        for (const auto& [clave, v] : valor.items()) {
            auto r = explorar(v, parametroId, nivel + 1);
            if (!r.isEmpty())
                return r;
        }
    }
    return {};
}

QList<PuntoGrafica> estructurada(const Json& respuesta, qint64 parametroId)
{
    if (!respuesta.is_object())
        return {};
    const auto datos = respuesta.find("data");
    if (datos == respuesta.end() || !datos->is_array())
        return {};
    for (const Json& elemento : *datos) {
        if (!elemento.is_object())
            continue;
        for (const auto& [clave, serie] : elemento.items()) {
            if (!serie.is_object())
                continue;
            const auto valores = serie.find("values");
            if (valores == serie.end() || !valores->is_array() || valores->empty())
                continue;
            QList<PuntoGrafica> puntos;
            for (const Json& v : *valores)
                if (const auto p = punto(v, parametroId))
                    puntos.append(*p);
            if (!puntos.isEmpty())
                return puntos;
        }
    }
    return {};
}

QString dosCifras(int n)
{
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace GraficasDraviumInterno

QString GraficasDravium::fechaPeticion(const QDateTime& instante)
{
    using GraficasDraviumInterno::dosCifras;
    const QDateTime u = instante.toUTC();
    const QDate d = u.date();
    const QTime t = u.time();
    return QString::number(d.year()) + u"-"_s + dosCifras(d.month()) + u"-"_s + dosCifras(d.day()) + u" "_s +
           dosCifras(t.hour()) + u":"_s + dosCifras(t.minute()) + u":"_s + dosCifras(t.second());
}

Json GraficasDravium::cuerpoPeticionHistorico(const QString& controlUuid, const QDateTime& inicio,
                                              const QString& deviceUuid, const QDateTime& fin,
                                              qint64 intervaloSegundos, qint64 parametroId)
{
    Json cuerpo = Json::object();
    cuerpo["device_uuid"] = deviceUuid.toStdString();
    cuerpo["control_uuid"] = controlUuid.toStdString();
    cuerpo["parameter_id"] = parametroId;
    cuerpo["from"] = fechaPeticion(inicio).toStdString();
    cuerpo["until"] = fechaPeticion(fin).toStdString();
    cuerpo["interval"] = intervaloSegundos;
    cuerpo["timezone"] = "UTC";
    return cuerpo;
}

qint64 GraficasDravium::intervaloSegundosPorDefecto(const QDateTime& inicio, const QDateTime& fin)
{
    const qint64 segundos = inicio.msecsTo(fin) / 1000; // truncado hacia cero
    const auto porPunto = static_cast<qint64>(std::ceil(static_cast<double>(segundos) / 200.0));
    return std::clamp<qint64>(porPunto, 60, 3600);
}

QList<PuntoGrafica> GraficasDravium::parseRespuestaHistorico(const Json& respuesta, qint64 parametroId)
{
    QList<PuntoGrafica> serie = GraficasDraviumInterno::estructurada(respuesta, parametroId);
    if (serie.isEmpty())
        serie = GraficasDraviumInterno::explorar(respuesta, parametroId);
    std::stable_sort(serie.begin(), serie.end(),
                     [](const PuntoGrafica& a, const PuntoGrafica& b) { return a.fecha < b.fecha; });
    return serie;
}

QList<PuntoGrafica> GraficasDravium::conDetalle(const QList<PuntoGrafica>& base,
                                                const QList<PuntoGrafica>& detalle, QDateTime inicio,
                                                QDateTime fin)
{
    if (detalle.isEmpty())
        return base;
    if (detalle.first().fecha > inicio)
        inicio = detalle.first().fecha;
    if (detalle.last().fecha < fin)
        fin = detalle.last().fecha;
    QList<PuntoGrafica> resultado;
    for (const auto& p : base)
        if (p.fecha < inicio)
            resultado.append(p);
    for (const auto& p : detalle)
        if (p.fecha >= inicio && p.fecha <= fin)
            resultado.append(p);
    for (const auto& p : base)
        if (p.fecha > fin)
            resultado.append(p);
    return resultado;
}

bool GraficasDravium::tramoConMasDetalle(std::chrono::milliseconds rango, const QDateTime& inicio,
                                         const QDateTime& fin)
{
    const QDateTime ahora = Reloj::actual().ahora().toUTC();
    return intervaloSegundosPorDefecto(inicio, fin) <
           intervaloSegundosPorDefecto(ahora.addMSecs(-rango.count()), ahora);
}
