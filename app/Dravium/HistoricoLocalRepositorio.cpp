#include "HistoricoLocalRepositorio.h"

#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QHash>
#include <QPointer>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace HistoricoLocalRepositorioInterno {

// Poda por tandas: quitar la cabeza de una lista mueve todos los demás elementos, así que no se quita
// cada vez que caduca uno, sino cuando los caducados del principio son al menos 1/64 de la lista (o
// toda ella). Cuántos del principio se sabe que han caducado se recuerda por clave, y como el tiempo
// avanza, cada elemento se mira una sola vez: el coste de cada registro no depende del largo.
constexpr qsizetype fraccionPoda = 64;

struct Poda
{
    QPointer<Caja> caja;
    QHash<QString, qsizetype> caducados;
};

Poda& poda()
{
    static Poda p;
    return p;
}

bool caducada(const Json& entrada, qint64 corteMs)
{
    if (!entrada.is_object())
        return true;
    const auto t = entrada.find("t");
    return t == entrada.end() || !t->is_number() || t->get<double>() < static_cast<double>(corteMs);
}

// Milisegundos de una entrada dentro de lo que una fecha puede ser (±10^8 días, como las fechas de
// JavaScript); fuera de ahí convertirlos a entero no estaría definido.
std::optional<qint64> instanteMs(const Json& t)
{
    constexpr double limiteMs = 8.64e15;
    const double d = t.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > limiteMs)
        return std::nullopt;
    return t.is_number_integer() ? t.get<qint64>() : static_cast<qint64>(d);
}

Resultado<Caja*, ErrorCaja> abrir(AlmacenCajas* almacen)
{
    return almacen->abrir(HistoricoLocalRepositorio::nombreCaja);
}

} // namespace HistoricoLocalRepositorioInterno

QString ClaveHistorico::texto() const
{
    return QString::number(instalacionId) + u"|"_s + controlUuid + u"|"_s + QString::number(parametroId);
}

HistoricoLocalRepositorio::HistoricoLocalRepositorio(AlmacenCajas* almacen)
    : _almacen(almacen ? almacen : &AlmacenCajas::instancia())
{}

// No suspende: entre leer la lista y escribir no corre nada más.
QCoro::Task<ResultadoHistorico<Nada>> HistoricoLocalRepositorio::registrar(ClaveHistorico clave, double valor)
{
    using namespace HistoricoLocalRepositorioInterno;
    auto abierta = abrir(_almacen);
    if (!abierta.ok())
        co_return std::move(abierta).error();
    Caja* caja = abierta.valor();
    const QString k = clave.texto();
    const qint64 ahoraMs = Reloj::actual().ahora().toUTC().toMSecsSinceEpoch();
    const qint64 corteMs = ahoraMs - retencionMs;

    Poda& p = poda();
    if (p.caja != caja) {
        p.caja = caja;
        p.caducados.clear();
    }
    const Json* lista = caja->ver(k);
    const qsizetype total = lista && lista->is_array() ? static_cast<qsizetype>(lista->size()) : 0;
    qsizetype caducadosAlPrincipio = std::min(p.caducados.value(k), total);
    while (caducadosAlPrincipio < total &&
           caducada((*lista)[static_cast<std::size_t>(caducadosAlPrincipio)], corteMs))
        ++caducadosAlPrincipio;
    if (caducadosAlPrincipio > 0 && (caducadosAlPrincipio == total ||
                                     caducadosAlPrincipio >= std::max<qsizetype>(1, total / fraccionPoda))) {
        if (auto r = caja->quitarPrimeros(k, caducadosAlPrincipio); !r.ok())
            co_return std::move(r).error();
        caducadosAlPrincipio = 0;
    }
    p.caducados.insert(k, caducadosAlPrincipio);

    Json entrada = Json::object();
    entrada["t"] = ahoraMs;
    entrada["v"] = valor;
    if (auto r = caja->anexar(k, std::move(entrada)); !r.ok())
        co_return std::move(r).error();
    co_return Nada{};
}

QCoro::Task<ResultadoHistorico<QList<PuntoGrafica>>> HistoricoLocalRepositorio::leer(ClaveHistorico clave,
                                                                                     QDateTime desde)
{
    auto abierta = HistoricoLocalRepositorioInterno::abrir(_almacen);
    if (!abierta.ok())
        co_return std::move(abierta).error();
    const Json* lista = abierta.valor()->ver(clave.texto());
    QList<PuntoGrafica> puntos;
    const double desdeMs = static_cast<double>(desde.toMSecsSinceEpoch());
    if (lista && lista->is_array()) {
        for (const Json& e : *lista) {
            if (!e.is_object())
                continue;
            const auto t = e.find("t");
            const auto v = e.find("v");
            if (t == e.end() || v == e.end() || !t->is_number() || !v->is_number() ||
                t->get<double>() < desdeMs)
                continue;
            const auto ms = HistoricoLocalRepositorioInterno::instanteMs(*t);
            if (!ms)
                continue;
            puntos.append({QDateTime::fromMSecsSinceEpoch(*ms, Qt::UTC), v->get<double>()});
        }
    }
    std::stable_sort(puntos.begin(), puntos.end(),
                     [](const PuntoGrafica& a, const PuntoGrafica& b) { return a.fecha < b.fecha; });
    co_return puntos;
}
