/*
 * Answers the login requests over the auth tables: password and refresh logins, logout, reading
 * and changing the user, one-time tokens, signup and recovery. atender picks the handler by
 * resource and method, and the handler opens its own transaction. The paths that log someone in
 * meet in emitirSesion, which writes the session and refresh token and builds the reply. It does
 * not confirm, so the handler must call confirmar afterwards, and a true result from that call
 * means failure. Requests from a logged-in user pass through claimsUsuario first.
 */
#include "ServicioAuth.h"

#include "CamposJson.h"

#include <QByteArray>
#include <QRandomGenerator>

#include <crypt.h>

#include <algorithm>
#include <cstring>

namespace ServicioAuthInterno {

// The database builds the whole user as one JSON text, so session replies and the user endpoints
// show the same shape. The password hash is not selected and so does not reach the client through
// it.
const char* sqlUsuario = R"SQL(
SELECT json_build_object(
    'id', id, 'aud', 'authenticated', 'role', 'authenticated', 'email', email,
    'email_confirmed_at', email_confirmed_at, 'phone', '', 'confirmed_at', email_confirmed_at,
    'last_sign_in_at', last_sign_in_at, 'app_metadata', raw_app_meta_data, 'user_metadata', raw_user_meta_data,
    'identities', '[]'::json, 'created_at', created_at, 'updated_at', updated_at, 'is_anonymous', false)::text
FROM auth.users WHERE id = $1::uuid
)SQL";

// The argument counts random bytes, not characters: 24 bytes become 32 characters and 32 bytes
// become 43, since the padding is dropped.
std::string aleatorio(int bytes)
{
    // The buffer can start uninitialized because the next line overwrites every byte, with numbers
    // from the operating system's generator.
    QByteArray b(bytes, Qt::Uninitialized);
    QRandomGenerator::system()->generate(b.begin(), b.end());
    return b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals).toStdString();
}

// Dirección con la forma mínima a@b.c, sin blancos ni controles.
bool emailValido(const std::string& email)
{
    const auto arroba = email.find('@');
    // Turns down a missing @, an empty part before it and a second @.
    if (arroba == std::string::npos || arroba == 0 || email.find('@', arroba + 1) != std::string::npos)
        return false;
    // The search starts two places after the @, so at least one character must come before the
    // dot. In "a@.c" the @ is at 1 and the search starts at 3, past the dot at 2, and finds
    // nothing.
    const auto punto = email.find('.', arroba + 2);
    if (punto == std::string::npos || punto + 1 >= email.size() || email.size() > 320)
        return false;
    // The cast matters where char is signed: bytes from 0x80 up would be negative, fall under the
    // 0x20 limit and make every non-ASCII address invalid.
    return std::none_of(email.begin(), email.end(),
                        [](char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7F; });
}

// Gives the token after "Bearer ", with the scheme in upper or lower case, or empty text when the
// header is missing or uses another scheme.
std::string bearer(const PeticionHttp& p)
{
    const std::string a = p.cabecera("authorization");
    // Seven is the length of "bearer " with its space, so at least one character of token must
    // follow.
    if (a.size() > 7) {
        std::string prefijo = a.substr(0, 7);
        for (auto& c : prefijo)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (prefijo == "bearer ")
            return a.substr(7);
    }
    return {};
}

} // namespace ServicioAuthInterno

// Makes a bcrypt hash with cost 10, that is 2^10 = 1024 rounds. The result carries its own method,
// cost and salt, so nothing else has to be stored to check it later. Empty text means that the
// salt or the hash could not be made.
std::string ServicioAuth::hashContrasena(const std::string& contrasena)
{
    char sal[CRYPT_GENSALT_OUTPUT_SIZE];
    // A null source with length 0 makes the library take the random bytes from the operating
    // system, so equal passwords get different hashes.
    if (!crypt_gensalt_rn("$2b$", 10, nullptr, 0, sal, sizeof sal))
        return {};
    crypt_data datos;
    // crypt_r expects its work area to be cleared before the first use.
    std::memset(&datos, 0, sizeof datos);
    const char* r = crypt_r(contrasena.c_str(), sal, &datos);
    // Failure can show up as a null pointer or as a text starting with "*", depending on the
    // library, so both are tested.
    return (r && r[0] != '*') ? std::string(r) : std::string();
}

// Hashes the given password with the stored hash as the setting: crypt_r takes method, cost and
// salt from its start, and the right password reproduces the whole text.
bool ServicioAuth::compruebaContrasena(const std::string& contrasena, const std::string& hash)
{
    crypt_data datos;
    std::memset(&datos, 0, sizeof datos);
    // Sin hash se calcula igual uno ficticio: el tiempo no delata si la cuenta existe.
    const std::string referencia = hash.empty() ? "$2b$10$abcdefghijklmnopqrstuu" : hash;
    const char* r = crypt_r(contrasena.c_str(), referencia.c_str(), &datos);
    // The test for an empty hash has to stay after crypt_r; returning earlier would skip the work
    // done for the made-up hash.
    if (!r || r[0] == '*' || hash.empty())
        return false;
    const std::size_t n = std::strlen(r);
    if (n != hash.size())
        return false;
    // Same comparison without early exit as in Jwt.cpp, here over the text of the hash.
    unsigned char dif = 0;
    for (std::size_t i = 0; i < n; ++i)
        dif |= static_cast<unsigned char>(r[i] ^ hash[i]);
    return dif == 0;
}

// The code goes in the body and also in a header, where it can be read without parsing the JSON.
RespuestaHttp ServicioAuth::error(int estado, const std::string& codigo, const std::string& mensaje)
{
    auto r = RespuestaHttp::json(estado, Json{{"code", codigo}, {"message", mensaje}});
    r.cabeceras.emplace_back("x-sb-error-code", codigo);
    return r;
}

// Kept apart from error because the body has an extra object with the reasons. The 6 in the
// message goes with the size tests in alta and cambiarUsuario; change the three together.
RespuestaHttp ServicioAuth::contrasenaDebil()
{
    auto r = RespuestaHttp::json(422, Json{{"code", "weak_password"},
                                           {"message", "Password should be at least 6 characters."},
                                           {"weak_password", Json{{"reasons", Json::array({"length"})}}}});
    r.cabeceras.emplace_back("x-sb-error-code", "weak_password");
    return r;
}

RespuestaHttp ServicioAuth::atender(const PeticionHttp& peticion, const std::string& recurso)
{
    Json cuerpo = Json::object();
    // An empty or blank body counts as {}, so a logout or a GET needs none. Anything else must be
    // a JSON object, which lets the handlers look up keys without checking the type. This comes
    // before the routing, so bad JSON sent to an unknown resource gets 400, not 404.
    if (!peticion.cuerpo.trimmed().isEmpty()) {
        cuerpo = CamposJson::leer(peticion.cuerpo);
        if (cuerpo.is_discarded() || !cuerpo.is_object())
            return error(400, "bad_json", "Could not parse request body as JSON");
    }
    RespuestaHttp r;
    if (recurso == "token" && peticion.metodo == "POST") {
        // The grant type is read from the query; only the credentials come in the body.
        const auto tipo = peticion.parametro("grant_type");
        if (tipo == "password")
            r = conContrasena(cuerpo);
        else if (tipo == "refresh_token")
            r = refrescar(cuerpo);
        else
            r = error(400, "unsupported_grant_type", "unsupported_grant_type");
    } else if (recurso == "logout" && peticion.metodo == "POST") {
        r = salir(peticion);
    } else if (recurso == "user" && peticion.metodo == "GET") {
        r = leerUsuario(peticion);
    } else if (recurso == "user" && peticion.metodo == "PUT") {
        r = cambiarUsuario(peticion, cuerpo);
    } else if (recurso == "verify" && peticion.metodo == "POST") {
        r = verificar(cuerpo);
    } else if (recurso == "signup" && peticion.metodo == "POST") {
        r = alta(cuerpo);
    } else if (recurso == "recover" && peticion.metodo == "POST") {
        r = recuperar(peticion, cuerpo);
    } else {
        // A known resource with another method, such as GET on token, also ends here.
        r = error(404, "not_found", "Not found");
    }
    // Added once for all the routes, whether they succeeded or failed.
    r.cabeceras.emplace_back("X-Supabase-Api-Version", "2024-01-01");
    return r;
}

// Runs in the caller's transaction, so it sees changes that are not confirmed yet. A failed query
// and an unknown id both give nullopt; the caller picks the error.
std::optional<Json> ServicioAuth::usuario(TransaccionPg& tx, const std::string& id)
{
    auto r = tx.ejecutar(ServicioAuthInterno::sqlUsuario, {id});
    if (!r.ok() || r.filas() == 0)
        return std::nullopt;
    return Json::parse(r.texto(0, 0));
}

// Expects the JSON made by usuario: the object is const, and reading a key it lacks would be
// undefined behaviour. desde only feeds the timestamp in amr, while iat and exp use the current
// time.
std::string ServicioAuth::tokenAcceso(const Json& usuario, const std::string& sesion,
                                      const std::string& metodo, qint64 desde)
{
    const qint64 ahora = _ctx.ahora();
    Json claims;
    claims["iss"] = _ctx.urlBase + "/auth/v1";
    claims["sub"] = usuario["id"];
    claims["aud"] = "authenticated";
    // With ahora = 1000 and a duration of 3600, exp is 4600, and Jwt::verificar accepts the token
    // up to 4630 because of its margin.
    claims["exp"] = ahora + _ctx.ajustes.duracionTokenS;
    claims["iat"] = ahora;
    claims["email"] = usuario["email"];
    claims["phone"] = "";
    claims["app_metadata"] = usuario["app_metadata"];
    claims["user_metadata"] = usuario["user_metadata"];
    // claimsUsuario demands exactly this role.
    claims["role"] = "authenticated";
    claims["aal"] = "aal1";
    claims["amr"] = Json::array({Json{{"method", metodo}, {"timestamp", desde}}});
    // Ties the token to its row in auth.sessions, which leerUsuario and cambiarUsuario look up, so
    // a deleted session is refused there even before exp.
    claims["session_id"] = sesion;
    claims["is_anonymous"] = false;
    return Jwt::firmar(claims, _ctx.ajustes.secretoJwt);
}

// Works in two ways. Without sesionDada it creates a session and records the sign-in; with one it
// only adds a refresh token to that session. Any failed query gives nullopt, and the caller must
// then return without confirming.
std::optional<Json> ServicioAuth::emitirSesion(TransaccionPg& tx, const std::string& usuarioId,
                                               const std::string& metodo, const std::string& sesionDada,
                                               const std::string& padre)
{
    std::string sesion = sesionDada;
    qint64 desde = _ctx.ahora();
    if (sesion.empty()) {
        auto s = tx.ejecutar("INSERT INTO auth.sessions (user_id, metodo) VALUES ($1::uuid, $2) RETURNING id",
                             {usuarioId, metodo});
        if (!s.ok())
            return std::nullopt;
        sesion = s.texto(0, 0);
        // Must run before the user is read below, so that the reply already shows the new
        // last_sign_in_at. A refresh skips it and keeps the old date.
        auto u =
            tx.ejecutar("UPDATE auth.users SET last_sign_in_at = now() WHERE id = $1::uuid", {usuarioId});
        if (!u.ok())
            return std::nullopt;
    }
    const std::string refresco = ServicioAuthInterno::aleatorio(24);
    // The parent is NULL for the first token of a session and the spent token on a refresh, so the
    // tokens of a session form a chain.
    auto t =
        tx.ejecutar("INSERT INTO auth.refresh_tokens (token, session_id, parent) VALUES ($1, $2::uuid, $3)",
                    {refresco, sesion, padre.empty() ? std::nullopt : std::optional<std::string>(padre)});
    if (!t.ok())
        return std::nullopt;
    auto u = usuario(tx, usuarioId);
    if (!u)
        return std::nullopt;
    const qint64 ahora = _ctx.ahora();
    Json s;
    s["access_token"] = tokenAcceso(*u, sesion, metodo, desde);
    s["token_type"] = "bearer";
    s["expires_in"] = _ctx.ajustes.duracionTokenS;
    s["expires_at"] = ahora + _ctx.ajustes.duracionTokenS;
    s["refresh_token"] = refresco;
    s["user"] = *u;
    return s;
}

// Looks the account up without regard to case and checks the password before anything else about
// the account.
RespuestaHttp ServicioAuth::conContrasena(const Json& cuerpo)
{
    const std::string email = CamposJson::texto(cuerpo, "email").value_or("");
    const std::string contrasena = CamposJson::texto(cuerpo, "password").value_or("");
    if (email.empty())
        return error(400, "validation_failed", "missing email or phone");
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), false);
    if (!tx.ok())
        return error(500, "unexpected_failure", "Database error");
    // The coalesce calls turn NULL into usable values: an account without a password gives an
    // empty hash, and one with no ban date gives false.
    auto r =
        tx.ejecutar("SELECT id, coalesce(encrypted_password, ''), email_confirmed_at IS NOT NULL, "
                    "coalesce(banned_until > now(), false) FROM auth.users WHERE lower(email) = lower($1)",
                    {email});
    if (!r.ok())
        return error(500, "unexpected_failure", "Database error");
    const std::string hash = r.filas() ? r.texto(0, 1) : std::string();
    // The password check stands first so that it also runs when there is no row, with the empty
    // hash. Swapping the operands would skip the hashing for unknown accounts and make their
    // answer faster. Both failures share one message.
    if (!compruebaContrasena(contrasena, hash) || r.filas() == 0)
        return error(400, "invalid_credentials", "Invalid login credentials");
    // Confirmation and ban are looked at only after the password matched, so the state of an
    // account is not told to someone who lacks it. PostgreSQL writes true as "t".
    if (r.texto(0, 2) != "t")
        return error(400, "email_not_confirmed", "Email not confirmed");
    if (r.texto(0, 3) == "t")
        return error(400, "user_banned", "User is banned");
    auto sesion = emitirSesion(tx, r.texto(0, 0), "password");
    // If the session could not be made, confirmar is not called at all.
    if (!sesion || tx.confirmar())
        return error(500, "unexpected_failure", "Database error");
    return RespuestaHttp::json(200, *sesion);
}

// Swaps a refresh token for a new pair in the same session and marks the old one as spent. A spent
// token still works for a short window, which covers a client that repeats a request after losing
// the reply.
RespuestaHttp ServicioAuth::refrescar(const Json& cuerpo)
{
    const std::string token = CamposJson::texto(cuerpo, "refresh_token").value_or("");
    if (token.empty())
        return error(400, "validation_failed", "Refresh token is required");
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), false);
    if (!tx.ok())
        return error(500, "unexpected_failure", "Database error");
    // FOR UPDATE locks the token row, so a second request with the same token waits for the first
    // to finish. The last column is the number of seconds since the token was spent, or 0 if it
    // has not been.
    auto r = tx.ejecutar("SELECT rt.id, rt.revoked, rt.session_id, s.user_id, s.metodo, "
                         "coalesce(extract(epoch FROM now() - rt.revoked_at), 0) "
                         "FROM auth.refresh_tokens rt JOIN auth.sessions s ON s.id = rt.session_id "
                         "WHERE rt.token = $1 FOR UPDATE OF rt",
                         {token});
    if (!r.ok())
        return error(500, "unexpected_failure", "Database error");
    // Deleted sessions end here too, because the join finds no session for the token.
    if (r.filas() == 0)
        return error(400, "refresh_token_not_found", "Invalid Refresh Token: Refresh Token Not Found");
    const std::string sesion = r.texto(0, 2);
    if (r.texto(0, 1) == "t") {
        // With a window of 10, a token spent 4 seconds ago goes on to get a new pair, and one
        // spent 25 seconds ago loses its session. This refusal does call confirmar, since the
        // deletion has to outlast the error reply.
        if (std::stod(r.texto(0, 5)) > static_cast<double>(_ctx.ajustes.ventanaReusoS)) {
            // Reutilizar un token ya gastado fuera de plazo termina la sesión entera.
            auto b = tx.ejecutar("DELETE FROM auth.sessions WHERE id = $1::uuid", {sesion});
            (void)b;
            (void)tx.confirmar();
            return error(400, "refresh_token_already_used", "Invalid Refresh Token: Already Used");
        }
    } else {
        // Only the first use writes revoked_at. Writing it again on each reuse would keep moving
        // the window forward.
        auto u =
            tx.ejecutar("UPDATE auth.refresh_tokens SET revoked = true, revoked_at = now() WHERE id = $1",
                        {r.texto(0, 0)});
        if (!u.ok())
            return error(500, "unexpected_failure", "Database error");
    }
    // Passes on the method stored with the session, so amr still tells how the user first logged
    // in.
    auto nueva = emitirSesion(tx, r.texto(0, 3), r.texto(0, 4), sesion, token);
    if (!nueva || tx.confirmar())
        return error(500, "unexpected_failure", "Database error");
    return RespuestaHttp::json(200, *nueva);
}

// Checks the bearer token for the handlers that need a logged-in user. On nullopt the ready-made
// reply is in *respuesta, which must not be null; on success it is left untouched. A missing token
// gives 401 and a rejected one 403.
std::optional<Json> ServicioAuth::claimsUsuario(const PeticionHttp& peticion, RespuestaHttp* respuesta)
{
    const std::string token = ServicioAuthInterno::bearer(peticion);
    if (token.empty()) {
        *respuesta = error(401, "no_authorization", "This endpoint requires a Bearer token");
        return std::nullopt;
    }
    Jwt::Fallo fallo = Jwt::Fallo::Ninguno;
    auto claims = Jwt::verificar(token, _ctx.ajustes.secretoJwt, _ctx.ahora(), &fallo);
    // A valid signature is not enough: a token with another role is refused too. sub must be text
    // because the callers convert it to a string without checking.
    if (!claims || claims->value("role", "") != "authenticated" || !(*claims)["sub"].is_string()) {
        *respuesta = error(403, "bad_jwt",
                           fallo == Jwt::Fallo::Caducado
                               ? "invalid JWT: unable to parse or verify signature, token has invalid "
                                 "claims: token is expired"
                               : "invalid JWT: unable to parse or verify signature, signature is invalid");
        return std::nullopt;
    }
    return claims;
}

// Deletes sessions, not access tokens: refrescar and the user endpoints stop accepting them
// because they look for the session row.
RespuestaHttp ServicioAuth::salir(const PeticionHttp& peticion)
{
    RespuestaHttp fallo;
    auto claims = claimsUsuario(peticion, &fallo);
    if (!claims)
        return fallo;
    // parametro gives empty text both for a missing scope and for an empty one, hence the separate
    // test. No scope means global, while "?scope=" is refused as unsupported.
    const std::string alcance = peticion.tieneParametro("scope") ? peticion.parametro("scope") : "global";
    const std::string usuario = (*claims)["sub"].get<std::string>();
    const std::string sesion = claims->value("session_id", "");
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), false);
    std::string sql;
    // The condition on $2 always holds; it is there so that the three statements take the same two
    // parameters. PostgreSQL rejects a call that passes more parameters than the statement has.
    if (alcance == "global")
        sql = "DELETE FROM auth.sessions WHERE user_id = $1::uuid AND $2::text IS NOT NULL";
    else if (alcance == "local")
        sql = "DELETE FROM auth.sessions WHERE user_id = $1::uuid AND id::text = $2";
    else if (alcance == "others")
        sql = "DELETE FROM auth.sessions WHERE user_id = $1::uuid AND id::text <> $2";
    else
        return error(400, "validation_failed", "Unsupported logout scope");
    // The session id is compared as text, so an empty one raises no cast error: it matches no row
    // with local and all of the user's rows with others. Deleting nothing still gives 204.
    auto r = tx.ejecutar(sql, {usuario, sesion});
    if (!r.ok() || tx.confirmar())
        return error(500, "unexpected_failure", "Database error");
    return RespuestaHttp::vacia(204);
}

// Reads the user from the database rather than from the claims, so changes made after the token
// was issued are visible.
RespuestaHttp ServicioAuth::leerUsuario(const PeticionHttp& peticion)
{
    RespuestaHttp fallo;
    auto claims = claimsUsuario(peticion, &fallo);
    if (!claims)
        return fallo;
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), true);
    auto u = usuario(tx, (*claims)["sub"].get<std::string>());
    if (!u)
        return error(403, "user_not_found", "User from sub claim in JWT does not exist");
    // Casting the column, not the parameter, makes a malformed session_id find nothing instead of
    // failing as a bad uuid.
    auto s =
        tx.ejecutar("SELECT 1 FROM auth.sessions WHERE id::text = $1", {claims->value("session_id", "")});
    if (!s.ok() || s.filas() == 0)
        return error(403, "session_not_found", "Session from session_id claim in JWT does not exist");
    (void)tx.confirmar();
    return RespuestaHttp::json(200, *u);
}

// Applies password, email and data in that order, each only if present. They share one transaction
// confirmed at the end, so a bad field returns before any earlier change has been confirmed.
RespuestaHttp ServicioAuth::cambiarUsuario(const PeticionHttp& peticion, const Json& cuerpo)
{
    RespuestaHttp fallo;
    auto claims = claimsUsuario(peticion, &fallo);
    if (!claims)
        return fallo;
    const std::string id = (*claims)["sub"].get<std::string>();
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), false);
    auto actual =
        tx.ejecutar("SELECT coalesce(encrypted_password, '') FROM auth.users WHERE id = $1::uuid", {id});
    if (!actual.ok() || actual.filas() == 0)
        return error(403, "user_not_found", "User from sub claim in JWT does not exist");
    auto s =
        tx.ejecutar("SELECT 1 FROM auth.sessions WHERE id::text = $1", {claims->value("session_id", "")});
    if (!s.ok() || s.filas() == 0)
        return error(403, "session_not_found", "Session from session_id claim in JWT does not exist");
    // cuerpo is const, so contains must come before each access by key.
    if (cuerpo.contains("password")) {
        if (!cuerpo["password"].is_string())
            return error(400, "validation_failed", "password must be a string");
        const std::string nueva = cuerpo["password"].get<std::string>();
        if (nueva.size() < 6)
            return contrasenaDebil();
        // The salt makes two hashes of one password differ, so the new one has to be checked
        // against the stored hash. An account without a hash gets false here and can set its first
        // password.
        if (compruebaContrasena(nueva, actual.texto(0, 0)))
            return error(422, "same_password", "New password should be different from the old password.");
        auto r = tx.ejecutar(
            "UPDATE auth.users SET encrypted_password = $2, updated_at = now() WHERE id = $1::uuid",
            {id, hashContrasena(nueva)});
        if (!r.ok())
            return error(500, "unexpected_failure", "Database error");
    }
    if (cuerpo.contains("email")) {
        if (!cuerpo["email"].is_string() || cuerpo["email"].get<std::string>().find('@') == std::string::npos)
            return error(400, "validation_failed", "Unable to validate email address: invalid format");
        auto r = tx.ejecutar("UPDATE auth.users SET email = $2, updated_at = now() WHERE id = $1::uuid",
                             {id, cuerpo["email"].get<std::string>()});
        // 23505 is PostgreSQL's code for a unique violation, here an address that is already
        // taken; other errors become a 500.
        if (!r.ok())
            return r.error().codigo == "23505"
                       ? error(422, "email_exists",
                               "A user with this email address has already been registered")
                       : error(500, "unexpected_failure", "Database error");
    }
    if (cuerpo.contains("data")) {
        if (!cuerpo["data"].is_object())
            return error(400, "validation_failed", "data must be an object");
        // The || operator merges only the top level: {"a":1,"b":2} with {"b":3} gives
        // {"a":1,"b":3}. A nested object is replaced whole, and keys that are not sent stay as
        // they were.
        auto r = tx.ejecutar("UPDATE auth.users SET raw_user_meta_data = raw_user_meta_data || $2::jsonb, "
                             "updated_at = now() WHERE id = $1::uuid",
                             {id, volcar(cuerpo["data"])});
        if (!r.ok())
            return error(500, "unexpected_failure", "Database error");
    }
    // Read after the updates and in the same transaction, so the reply carries the new values.
    auto u = usuario(tx, id);
    if (!u || tx.confirmar())
        return error(500, "unexpected_failure", "Database error");
    return RespuestaHttp::json(200, *u);
}

// Exchanges a one-time token, such as the one recuperar creates, for a new session.
RespuestaHttp ServicioAuth::verificar(const Json& cuerpo)
{
    const std::string tipo = CamposJson::texto(cuerpo, "type").value_or("");
    const std::string hash = CamposJson::texto(cuerpo, "token_hash").value_or("");
    static const std::vector<std::string> tipos = {"recovery",  "signup",       "invite",
                                                   "magiclink", "email_change", "email"};
    if (std::find(tipos.begin(), tipos.end(), tipo) == tipos.end())
        return error(400, "validation_failed", "Verify requires a verification type");
    if (hash.empty())
        return error(400, "validation_failed", "Verify requires either a token or a token hash");
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), false);
    // Checking and spending happen in one UPDATE, so two requests with the same token cannot both
    // get the row. A token 59 minutes old is accepted and one 61 minutes old is not. The type
    // email is looked up as magiclink.
    auto r = tx.ejecutar("UPDATE auth.one_time_tokens SET used = true WHERE token_hash = $1 AND type = $2 "
                         "AND NOT used AND created_at > now() - interval '1 hour' RETURNING user_id",
                         {hash, tipo == "email" ? std::string("magiclink") : tipo});
    if (!r.ok())
        return error(500, "unexpected_failure", "Database error");
    // Unknown, spent, expired and wrong-type tokens all leave zero rows and get the same answer.
    if (r.filas() == 0)
        return error(403, "otp_expired", "Token has expired or is invalid");
    // The method is stored with the session and reaches the amr claim, which sets a recovery login
    // apart from the rest.
    auto sesion = emitirSesion(tx, r.texto(0, 0), tipo == "recovery" ? "recovery" : "otp");
    if (!sesion || tx.confirmar())
        return error(500, "unexpected_failure", "Database error");
    return RespuestaHttp::json(200, *sesion);
}

// Checks all the input before opening the transaction, so a bad request costs neither a query nor
// a bcrypt hash.
RespuestaHttp ServicioAuth::alta(const Json& cuerpo)
{
    using namespace ServicioAuthInterno;
    const std::string email = CamposJson::texto(cuerpo, "email").value_or("");
    if (!cuerpo.contains("password") || !cuerpo["password"].is_string())
        return error(422, "validation_failed", "Signup requires a valid password");
    const std::string contrasena = cuerpo["password"].get<std::string>();
    if (!emailValido(email))
        return error(400, "validation_failed", "Unable to validate email address: invalid format");
    if (contrasena.size() < 6)
        return contrasenaDebil();
    // Data that is not an object is replaced by {} here, whereas cambiarUsuario answers 400.
    const Json datos =
        cuerpo.contains("data") && cuerpo["data"].is_object() ? cuerpo["data"] : Json::object();
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), false);
    if (!tx.ok())
        return error(500, "unexpected_failure", "Database error");
    // Las cuentas nacen confirmadas: el alta devuelve ya la sesión.
    auto r = tx.ejecutar("INSERT INTO auth.users (email, encrypted_password, raw_user_meta_data) "
                         "VALUES ($1, $2, $3::jsonb) ON CONFLICT DO NOTHING RETURNING id",
                         {email, hashContrasena(contrasena), volcar(datos)});
    if (!r.ok())
        return error(500, "unexpected_failure", "Database error");
    // ON CONFLICT DO NOTHING turns a duplicate into zero rows instead of an error, so an existing
    // account is told apart from a database failure without looking at error codes.
    if (r.filas() == 0)
        return error(422, "user_already_exists", "User already registered");
    auto sesion = emitirSesion(tx, r.texto(0, 0), "password");
    if (!sesion || tx.confirmar())
        return error(500, "unexpected_failure", "Database error");
    return RespuestaHttp::json(200, *sesion);
}

// Starts a password recovery. The token and the outgoing message are written in one transaction,
// so that they are confirmed together.
RespuestaHttp ServicioAuth::recuperar(const PeticionHttp& peticion, const Json& cuerpo)
{
    using namespace ServicioAuthInterno;
    const std::string email = CamposJson::texto(cuerpo, "email").value_or("");
    if (email.empty())
        return error(400, "validation_failed", "Password recovery requires an email");
    if (!emailValido(email))
        return error(400, "validation_failed", "Unable to validate email address: invalid format");
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), false);
    if (!tx.ok())
        return error(500, "unexpected_failure", "Database error");
    // The stored address is fetched as well because the message goes to it, not to the text typed
    // in the request, which may differ in case.
    auto u = tx.ejecutar("SELECT id, email FROM auth.users WHERE lower(email) = lower($1)", {email});
    if (!u.ok())
        return error(500, "unexpected_failure", "Database error");
    // La misma respuesta exista o no la cuenta; solo si existe hay correo (al buzón) con el token.
    if (u.filas() > 0) {
        // The same value goes into the table and into the message, and verificar looks it up
        // exactly as it comes back, with type recovery.
        const std::string hash = aleatorio(32);
        auto t = tx.ejecutar(
            "INSERT INTO auth.one_time_tokens (token_hash, user_id, type) VALUES ($1, $2::uuid, 'recovery')",
            {hash, u.texto(0, 0)});
        const Json datos = {{"tipo", "recuperacion"},
                            {"token_hash", hash},
                            {"redirect_to", peticion.parametro("redirect_to")}};
        auto c = tx.ejecutar("INSERT INTO devstack.buzon_salida (destinatario, asunto, cuerpo, datos) "
                             "VALUES ($1, $2, $3, $4::jsonb)",
                             {u.texto(0, 1), "Restablecer la contraseña",
                              "Sigue el enlace para elegir una contraseña nueva.", volcar(datos)});
        // Checking both results at the end loses nothing: in PostgreSQL, once a statement fails,
        // the later ones in that transaction fail too.
        if (!t.ok() || !c.ok() || tx.confirmar())
            return error(500, "unexpected_failure", "Database error");
    }
    return RespuestaHttp::json(200, Json::object());
}
