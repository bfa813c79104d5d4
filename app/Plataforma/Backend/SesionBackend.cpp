/*
 * Turns a session into JSON and back with the same keys, so desdeJson can read what aJson writes
 * provided the access token is not empty. The id and email come from the raw user object, and are
 * empty if missing or not text.
 */
#include "SesionBackend.h"

#include "FilasBackend.h"

#include <QtNumeric>

#include <limits>

QString SesionBackend::usuarioId() const
{
    return usuario.is_object() && usuario.contains("id") && usuario["id"].is_string()
               ? QString::fromStdString(usuario["id"].get<std::string>())
               : QString();
}

QString SesionBackend::email() const
{
    return usuario.is_object() && usuario.contains("email") && usuario["email"].is_string()
               ? QString::fromStdString(usuario["email"].get<std::string>())
               : QString();
}

std::optional<SesionBackend> SesionBackend::desdeJson(const nlohmann::ordered_json& j, qint64 ahoraS)
{
    if (!j.is_object())
        return std::nullopt;
    auto texto = [&j](const char* clave) -> std::optional<QString> {
        auto it = j.find(clave);
        if (it == j.end() || !it->is_string())
            return std::nullopt;
        return QString::fromStdString(it->get<std::string>());
    };
    auto numero = [&j](const char* clave) -> std::optional<qint64> {
        auto it = j.find(clave);
        return it == j.end() ? std::nullopt : FilasBackend::entero64(*it);
    };
    SesionBackend s;
    auto acceso = texto("access_token");
    auto refresco = texto("refresh_token");
    // The access token must have content; the refresh token must be present as text but may be
    // empty.
    if (!acceso || acceso->isEmpty() || !refresco)
        return std::nullopt;
    s.tokenAcceso = *acceso;
    s.tokenRefresco = *refresco;
    s.tipoToken = texto("token_type").value_or(QStringLiteral("bearer"));
    s.duracionS = numero("expires_in").value_or(3600);
    // With ahoraS 1000 and expires_in 600 the expiry is 1600, used only if expires_at gives no
    // value. A sum that overflows is clamped towards the sign of the duration, so a huge one stays
    // in the far future instead of wrapping into the past.
    qint64 caduca = 0;
    if (qAddOverflow(ahoraS, s.duracionS, &caduca))
        caduca = s.duracionS > 0 ? std::numeric_limits<qint64>::max() : std::numeric_limits<qint64>::min();
    s.caducaEn = numero("expires_at").value_or(caduca);
    if (j.contains("user") && j["user"].is_object())
        s.usuario = j["user"];
    return s;
}

nlohmann::ordered_json SesionBackend::aJson() const
{
    nlohmann::ordered_json j;
    j["access_token"] = tokenAcceso.toStdString();
    j["token_type"] = tipoToken.toStdString();
    j["expires_in"] = duracionS;
    j["expires_at"] = caducaEn;
    j["refresh_token"] = tokenRefresco.toStdString();
    j["user"] = usuario;
    return j;
}
