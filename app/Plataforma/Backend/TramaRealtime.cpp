/*
 * Reads messages as JSON and extracts their fields, replacing whatever has the wrong shape with an
 * empty value. leer splits the text into a Trama, whose payload then goes to cambioTabla,
 * estadoPresencia or aplicarDiferencia. The last one modifies the state that estadoPresencia
 * builds, matching metas by their phx_ref.
 */
#include "TramaRealtime.h"

#include "LecturaJson.h"

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace TramaRealtimeInterno {

using Json = nlohmann::ordered_json;

// La referencia de presencia de una meta ("" si no la tiene).
std::string refPresencia(const Json& meta)
{
    const auto it = meta.is_object() ? meta.find("phx_ref") : meta.end();
    return meta.is_object() && it != meta.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace TramaRealtimeInterno

std::optional<TramaRealtime::Trama> TramaRealtime::leer(const QString& texto)
{
    const QByteArray utf8 = texto.toUtf8();
    Json m = LecturaJson::leer(utf8.constData(), static_cast<std::size_t>(utf8.size()));
    if (m.is_discarded() || !m.is_object())
        return std::nullopt;
    // comoTexto rather than texto, so a numeric ref such as 7 becomes "7" and can still be
    // compared with refs kept as text.
    return Trama{comoTexto(m, "topic"), comoTexto(m, "event"), comoTexto(m, "ref"), objeto(m, "payload")};
}

TramaRealtime::Json TramaRealtime::valor(const Json& j, const char* clave)
{
    if (!j.is_object())
        return Json();
    const auto it = j.find(clave);
    return it == j.end() ? Json() : *it;
}

TramaRealtime::Json TramaRealtime::objeto(const Json& j, const char* clave)
{
    Json v = valor(j, clave);
    return v.is_object() ? v : Json::object();
}

TramaRealtime::Json TramaRealtime::lista(const Json& j, const char* clave)
{
    Json v = valor(j, clave);
    return v.is_array() ? v : Json::array();
}

QString TramaRealtime::texto(const Json& j, const char* clave)
{
    if (!j.is_object())
        return {};
    const auto it = j.find(clave);
    return it != j.end() && it->is_string() ? QString::fromStdString(it->get<std::string>()) : QString();
}

QString TramaRealtime::comoTexto(const Json& j, const char* clave)
{
    if (!j.is_object())
        return {};
    const auto it = j.find(clave);
    if (it == j.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    if (!LecturaJson::anidamientoHasta(*it, LecturaJson::anidamientoEscribible))
        return {};
    // The number 42 gives "42" and true gives "true". With replace, invalid UTF-8 becomes a
    // substitution character; the default handler would throw.
    return QString::fromStdString(it->dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace));
}

std::optional<long long> TramaRealtime::identificador(const Json& v)
{
    // Goes first because is_number_integer is also true for unsigned values; there, 2^63 would
    // come out negative instead of being rejected.
    if (v.is_number_unsigned()) {
        const auto u = v.get<std::uint64_t>();
        return u <= static_cast<std::uint64_t>(std::numeric_limits<long long>::max())
                   ? std::optional<long long>(static_cast<long long>(u))
                   : std::nullopt;
    }
    if (v.is_number_integer())
        return v.get<long long>();
    if (!v.is_number_float())
        return std::nullopt;
    // 5.0 gives 5 and 5.5 gives nothing. The range is checked before the cast, since converting a
    // double that does not fit is undefined behaviour.
    const double d = v.get<double>();
    // 2^63 ya no cabe en un long long.
    if (!std::isfinite(d) || std::trunc(d) != d || d < -9.2233720368547758e18 || d >= 9.2233720368547758e18)
        return std::nullopt;
    return static_cast<long long>(d);
}

// Unreadable ids are skipped. Without "data" the change still has its seven keys: null for schema,
// table, commit_timestamp and errors, an empty text for eventType, and empty objects for new and
// old.
TramaRealtime::CambioTabla TramaRealtime::cambioTabla(const Json& payload)
{
    CambioTabla r;
    for (const auto& id : lista(payload, "ids"))
        if (const auto n = identificador(id))
            r.ids.push_back(*n);
    const Json datos = objeto(payload, "data");
    r.tipo = texto(datos, "type");
    r.cambio["schema"] = valor(datos, "schema");
    r.cambio["table"] = valor(datos, "table");
    r.cambio["commit_timestamp"] = valor(datos, "commit_timestamp");
    r.cambio["eventType"] = r.tipo.toStdString();
    r.cambio["new"] = objeto(datos, "record");
    r.cambio["old"] = objeto(datos, "old_record");
    r.cambio["errors"] = valor(datos, "errors");
    return r;
}

TramaRealtime::EstadoPresencia TramaRealtime::estadoPresencia(const Json& payload)
{
    EstadoPresencia estado;
    if (!payload.is_object())
        return estado;
    for (const auto& [clave, v] : payload.items()) {
        // Creates the entry even if the key brings no metas, so the key still counts as present.
        auto& metas = estado[QString::fromStdString(clave)];
        for (const auto& m : lista(v, "metas"))
            metas.push_back(m);
    }
    return estado;
}

TramaRealtime::DiferenciaPresencia TramaRealtime::aplicarDiferencia(EstadoPresencia& estado,
                                                                    const Json& diferencia)
{
    using namespace TramaRealtimeInterno;
    DiferenciaPresencia r;
    // Named variables, because items() refers to the object it walks and must not outlive it.
    const Json uniones = objeto(diferencia, "joins");
    const Json salidas = objeto(diferencia, "leaves");
    // Joins go before leaves: with ref 1 stored, joining 2 and leaving 1 passes through {1, 2} and
    // ends in {2}. A ref found in both lists ends up removed.
    for (const auto& [clave, v] : uniones.items()) {
        auto& metas = estado[QString::fromStdString(clave)];
        Json nuevas = lista(v, "metas");
        for (const auto& m : nuevas) {
            const auto ref = refPresencia(m);
            // Replacing by ref keeps a repeated join from duplicating a meta. Metas without a ref
            // all compare as "", so within a key they replace one another.
            std::erase_if(metas, [&ref](const Json& x) { return refPresencia(x) == ref; });
            metas.push_back(m);
        }
        r.uniones.emplace_back(QString::fromStdString(clave), std::move(nuevas));
    }
    for (const auto& [clave, v] : salidas.items()) {
        const QString k = QString::fromStdString(clave);
        Json idas = lista(v, "metas");
        if (const auto it = estado.find(k); it != estado.end()) {
            for (const auto& m : idas) {
                const auto ref = refPresencia(m);
                std::erase_if(it->second, [&ref](const Json& x) { return refPresencia(x) == ref; });
            }
            // A key disappears with its last meta. The departure is reported below even if the key
            // was unknown.
            if (it->second.empty())
                estado.erase(it);
        }
        r.salidas.emplace_back(k, std::move(idas));
    }
    return r;
}
