/*
 * Answers named server functions called over HTTP: password reset by code, account management by
 * administrators, mails, test notices and a history read from the cloud. A request enters through
 * atender, which checks the bearer JWT, looks the name up in two tables filled by the constructor
 * and hands the parsed body and the claims to the handler. The handlers here open a transaction,
 * check the caller and the input, write, and call confirmar last; its result counts as true when
 * the commit failed. Mails are rows written in that same transaction, so they stand or fall with
 * the other changes. One function answers later through a callback, because it waits for the
 * network.
 */
#include "ServicioFunciones.h"

#include "CamposJson.h"
#include "ServicioAuth.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QRandomGenerator>
#include <QUrl>
#include <QUuid>

#include <cstdio>
#include <regex>
#include <set>

using namespace Qt::StringLiterals;

namespace ServicioFuncionesInterno {

// Wrong tries that one reset code tolerates. codigoValido only picks rows with intentos below this
// number, so after the fifth wrong try the code is no longer found, even if the sixth try is
// right.
constexpr int intentosMaximos = 5;

// Error shape of the functions themselves, {"error": message}. The gateway checks in atender
// answer with code and message instead, so a caller can tell a rejected call from a function that
// ran and failed.
RespuestaHttp fallo(int estado, const std::string& mensaje)
{
    return RespuestaHttp::json(estado, Json{{"error", mensaje}});
}

RespuestaHttp bien(const Json& cuerpo = Json{{"ok", true}})
{
    return RespuestaHttp::json(200, cuerpo);
}

// Gives 64 lowercase hexadecimal characters. Reset codes are stored and compared in this form, so
// a change of case or encoding here would invalidate the codes already saved.
std::string sha256(const std::string& texto)
{
    return QCryptographicHash::hash(QByteArray::fromStdString(texto), QCryptographicHash::Sha256)
        .toHex()
        .toStdString();
}

// Reads a text field and trims blanks at both ends. A missing key and a value that is not a string
// both give "", so callers only need to test for empty. Passwords are not read through here,
// because trimming would change them.
std::string texto(const Json& cuerpo, const char* clave)
{
    auto it = cuerpo.find(clave);
    if (it == cuerpo.end() || !it->is_string())
        return {};
    std::string v = it->get<std::string>();
    // With only blanks find_first_not_of gives npos and the erase empties the string; on the next
    // line npos + 1 wraps to 0, and erasing from 0 on an empty string is valid. For " ab " the
    // first erase leaves "ab " and the second cuts from position 2.
    v.erase(0, v.find_first_not_of(" \t\r\n"));
    v.erase(v.find_last_not_of(" \t\r\n") + 1);
    return v;
}

} // namespace ServicioFuncionesInterno

// Fills the two dispatch tables. The lambdas capture this, so they stay bound to this very object:
// a copy or a move of it would carry handlers that still point at the old one.
ServicioFunciones::ServicioFunciones(ContextoServidor& contexto, ServicioAuth& auth)
    : _ctx(contexto), _auth(auth)
{
    // This handler and the three reset ones drop the claims: they serve people without a session,
    // so any JWT that atender accepts is enough. The handlers that receive claims have to check
    // role and sub themselves.
    _manejadores["enviar-email-confirmacion"] = [this](const Json& c, const Json&) {
        return enviarEmailConfirmacion(c);
    };
    _manejadores["reset-user-password"] = [this](const Json& c, const Json&) { return resetUserPassword(c); };
    _manejadores["check-reset-code"] = [this](const Json& c, const Json&) { return checkResetCode(c); };
    _manejadores["verify-reset-code"] = [this](const Json& c, const Json&) { return verifyResetCode(c); };
    _manejadores["delete-user"] = [this](const Json&, const Json& claims) { return deleteUser(claims); };
    _manejadores["personificar-usuario"] = [this](const Json& c, const Json& claims) {
        return personificarUsuario(c, claims);
    };
    _manejadores["notificacion-prueba"] = [this](const Json&, const Json& claims) {
        return notificacionPrueba(claims);
    };
    // Los dos nombres de cada función de cuentas: el cliente llama a los primeros.
    for (const char* nombre : {"admin-create-user", "crear-usuario"})
        _manejadores[nombre] = [this](const Json& c, const Json& claims) {
            return crearUsuarioAdmin(c, claims);
        };
    for (const char* nombre : {"admin-delete-user", "eliminar-usuario"})
        _manejadores[nombre] = [this](const Json& c, const Json& claims) {
            return eliminarUsuarioAdmin(c, claims);
        };
    _manejadores["aprobar-solicitud"] = [this](const Json& c, const Json& claims) {
        return aprobarSolicitud(c, claims);
    };
    _manejadores["enviar-email-verificacion"] = [this](const Json& c, const Json& claims) {
        return enviarEmailVerificacion(c, claims);
    };
    _manejadores["enviar-instalador"] = [this](const Json& c, const Json& claims) {
        return enviarInstalador(c, claims);
    };
    _manejadores["notificar-planificacion"] = [this](const Json&, const Json& claims) {
        return notificarPlanificacion(claims);
    };
    _manejadores["probar-avisos-correo"] = [this](const Json& c, const Json& claims) {
        return probarAvisosCorreo(c, claims);
    };
    _manejadores["procesar-formulario"] = [this](const Json& c, const Json& claims) {
        return procesarFormulario(c, claims);
    };
    // The two notification names share one implementation; the flag tells it which side is meant,
    // true for the receiver and false for the sender.
    _manejadores["notificar-receptor"] = [this](const Json& c, const Json& claims) {
        return notificarParte(c, claims, true);
    };
    _manejadores["notificar-emisor"] = [this](const Json& c, const Json& claims) {
        return notificarParte(c, claims, false);
    };
    _manejadores["purgar-papelera"] = [this](const Json&, const Json& claims) {
        return purgarPapelera(claims);
    };
    // Goes in the deferred table because its answer depends on a network reply. Its handler also
    // gets entregar, and may return nullopt to say that the answer will come through it.
    _diferidos["historico-graficas"] = [this](const Json& c, const Json& claims,
                                              const EntregaHttp& entregar) {
        return historicoGraficas(c, claims, entregar);
    };
}

// Returns the answer at once, or nullopt when a deferred handler will pass it to entregar later.
// The order is fixed: token first, then name, then body, so a caller without a valid JWT cannot
// learn which functions exist.
std::optional<RespuestaHttp> ServicioFunciones::atender(const PeticionHttp& peticion,
                                                        const std::string& nombre,
                                                        const EntregaHttp& entregar)
{
    using namespace ServicioFuncionesInterno;
    // Pasarela: JWT obligatorio y válido (la clave pública o el de un usuario).
    const std::string autorizacion = peticion.cabecera("authorization");
    // "Bearer " has 7 characters, so a header of 7 or fewer carries no token and substr(7) below
    // is never empty. Only the two spellings "Bearer " and "bearer " are accepted.
    if (autorizacion.size() <= 7 ||
        (autorizacion.rfind("Bearer ", 0) != 0 && autorizacion.rfind("bearer ", 0) != 0))
        return RespuestaHttp::json(401, Json{{"code", 401}, {"message", "Missing authorization header"}});
    auto claims = Jwt::verificar(autorizacion.substr(7), _ctx.ajustes.secretoJwt, _ctx.ahora());
    if (!claims)
        return RespuestaHttp::json(401, Json{{"code", 401}, {"message", "Invalid JWT"}});
    auto it = _manejadores.find(nombre);
    auto diferido = _diferidos.find(nombre);
    if (it == _manejadores.end() && diferido == _diferidos.end())
        return RespuestaHttp::json(
            404, Json{{"code", "NOT_FOUND"}, {"message", "Requested function was not found"}});
    // Handlers can rely on receiving an object. An empty or blank body becomes {}, and so does
    // valid JSON of another kind such as [1, 2]; only text that does not parse gives 400. The
    // later checks for missing fields then produce the error message.
    Json cuerpo = Json::object();
    if (!peticion.cuerpo.trimmed().isEmpty()) {
        cuerpo = CamposJson::leer(peticion.cuerpo);
        if (cuerpo.is_discarded())
            return fallo(400, "Cuerpo JSON no válido");
        if (!cuerpo.is_object())
            cuerpo = Json::object();
    }
    // The deferred table is looked at first, so a name present in both would run as deferred. Past
    // this point the iterator of the other table is known to be valid, thanks to the 404 above.
    if (diferido != _diferidos.end())
        return diferido->second(cuerpo, *claims, entregar);
    return it->second(cuerpo, *claims);
}

// Queues a mail as a row in the outbox table, using the caller's transaction. It does not commit:
// the mail exists only once the caller's confirmar succeeds, and a false here should make the
// caller leave without confirming.
bool ServicioFunciones::escribirCorreo(TransaccionPg& tx, const std::string& destinatario,
                                       const std::string& asunto, const std::string& cuerpo,
                                       const Json& datos)
{
    auto r = tx.ejecutar("INSERT INTO devstack.buzon_salida (destinatario, asunto, cuerpo, datos) "
                         "VALUES ($1, $2, $3, $4::jsonb)",
                         {destinatario, asunto, cuerpo, volcar(datos)});
    return r.ok();
}

// Acknowledges a sign-up request by mail. It needs no user session, only a name and something with
// an "@"; a missing company is not an error and leaves an empty text in the message.
RespuestaHttp ServicioFunciones::enviarEmailConfirmacion(const Json& cuerpo)
{
    using namespace ServicioFuncionesInterno;
    const auto email = texto(cuerpo, "email");
    const auto nombre = texto(cuerpo, "nombre");
    if (email.empty() || email.find('@') == std::string::npos || nombre.empty())
        return fallo(400, "Faltan el nombre o el correo");
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), false);
    // The order inside the condition matters: confirmar is reached only if the mail row was
    // written, and a true from either half means nothing was sent.
    if (!escribirCorreo(
            tx, email, "Hemos recibido tu solicitud de alta",
            "Hola " + nombre + ", hemos recibido tu solicitud de alta en Velmora para " +
                texto(cuerpo, "empresa") + ". Te avisaremos cuando un administrador la revise.",
            Json{{"tipo", "confirmacion"}, {"nombre", nombre}, {"empresa", texto(cuerpo, "empresa")}}) ||
        tx.confirmar())
        return fallo(500, "No se pudo enviar el correo");
    return bien();
}

// Starts a password reset: cancels the user's pending codes, stores the hash of a new one and
// queues the mail with the readable code, all in one transaction. checkResetCode and
// verifyResetCode later compare against that hash.
RespuestaHttp ServicioFunciones::resetUserPassword(const Json& cuerpo)
{
    using namespace ServicioFuncionesInterno;
    const auto email = texto(cuerpo, "email");
    if (email.empty() || email.find('@') == std::string::npos)
        return fallo(400, "Correo no válido");
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), false);
    auto u = tx.ejecutar("SELECT id FROM auth.users WHERE lower(email) = lower($1)", {email});
    if (!u.ok())
        return fallo(500, "Error de base de datos");
    // La respuesta es la misma exista o no la cuenta.
    if (u.filas() > 0) {
        // Six digits plus the closing zero fit in the 8 bytes. bounded gives 0 to 999999 and %06u
        // pads on the left, so 42 becomes "000042"; without the padding, codigoValido would reject
        // short numbers by their length.
        char codigo[8];
        std::snprintf(codigo, sizeof codigo, "%06u", QRandomGenerator::system()->bounded(1000000u));
        // Earlier unused codes are marked as used before the new one goes in, so only the latest
        // mail works. Swapping the two statements would cancel the new code as well.
        auto anular =
            tx.ejecutar("UPDATE auth.codigos_reset SET usado = true WHERE user_id = $1::uuid AND NOT usado",
                        {u.texto(0, 0)});
        auto r = tx.ejecutar("INSERT INTO auth.codigos_reset (user_id, codigo_hash, expira_en) "
                             "VALUES ($1::uuid, $2, now() + interval '15 minutes')",
                             {u.texto(0, 0), sha256(codigo)});
        if (!anular.ok() || !r.ok() ||
            !escribirCorreo(tx, email, "Código para restablecer tu contraseña",
                            std::string("Tu código para restablecer la contraseña de Velmora es ") + codigo +
                                ". Caduca en 15 minutos.",
                            Json{{"tipo", "reset"}, {"codigo", codigo}}))
            return fallo(500, "No se pudo enviar el código");
    }
    if (tx.confirmar())
        return fallo(500, "No se pudo enviar el código");
    return bien();
}

// Finds the newest live code for that mail and compares hashes. On success it fills usuario and
// idCodigo; on failure it leaves them untouched. It neither commits nor marks the code as used:
// both are left to the caller.
bool ServicioFunciones::codigoValido(TransaccionPg& tx, const std::string& email, const std::string& codigo,
                                     std::string* usuario, std::string* idCodigo)
{
    using namespace ServicioFuncionesInterno;
    // FOR UPDATE OF c locks the code's row until the transaction ends, so simultaneous tries
    // against one code wait their turn and each counts. The join's user row is not locked. Expiry,
    // use and the limit of tries are all filtered here, which is why those cases look the same as
    // a mail without a code.
    auto r = tx.ejecutar(
        "SELECT c.id, c.user_id, c.codigo_hash FROM auth.codigos_reset c "
        "JOIN auth.users u ON u.id = c.user_id "
        "WHERE lower(u.email) = lower($1) AND NOT c.usado AND c.expira_en > now() AND c.intentos < $2 "
        "ORDER BY c.creado_en DESC LIMIT 1 FOR UPDATE OF c",
        {email, std::to_string(intentosMaximos)});
    if (!r.ok() || r.filas() == 0)
        return false;
    // A wrong code adds one to intentos within the caller's transaction. That is why callers
    // confirm even when this returns false: without the commit the count would go back and the
    // limit of tries would never be reached.
    if (codigo.size() != 6 || r.texto(0, 2) != sha256(codigo)) {
        auto i = tx.ejecutar("UPDATE auth.codigos_reset SET intentos = intentos + 1 WHERE id = $1",
                             {r.texto(0, 0)});
        (void)i;
        return false;
    }
    *idCodigo = r.texto(0, 0);
    *usuario = r.texto(0, 1);
    return true;
}

// Tells whether a code is right without spending it, so the client can check it before asking for
// the new password. A wrong try here counts towards the same limit as one in verifyResetCode.
RespuestaHttp ServicioFunciones::checkResetCode(const Json& cuerpo)
{
    using namespace ServicioFuncionesInterno;
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), false);
    std::string usuario, id;
    const bool valido = codigoValido(tx, texto(cuerpo, "email"), texto(cuerpo, "code"), &usuario, &id);
    (void)tx.confirmar();
    if (!valido)
        return fallo(400, "Código incorrecto o caducado");
    return bien(Json{{"valido", true}});
}

// Changes the password with a valid code and spends that code in the same transaction, so the same
// code cannot change it twice.
RespuestaHttp ServicioFunciones::verifyResetCode(const Json& cuerpo)
{
    using namespace ServicioFuncionesInterno;
    // The password is checked before the code, so one that is too short does not use up a try. It
    // is read as it comes, without trimming, since blanks at the ends are part of it.
    auto it = cuerpo.find("new_password");
    if (it == cuerpo.end() || !it->is_string() || it->get<std::string>().size() < 6)
        return fallo(400, "La contraseña debe tener al menos 6 caracteres");
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), false);
    std::string usuario, id;
    // Confirming on this path saves the failed try that codigoValido has just counted.
    if (!codigoValido(tx, texto(cuerpo, "email"), texto(cuerpo, "code"), &usuario, &id)) {
        (void)tx.confirmar();
        return fallo(400, "Código incorrecto o caducado");
    }
    const std::string hash = ServicioAuth::hashContrasena(it->get<std::string>());
    auto p =
        tx.ejecutar("UPDATE auth.users SET encrypted_password = $2, updated_at = now() WHERE id = $1::uuid",
                    {usuario, hash});
    auto c = tx.ejecutar("UPDATE auth.codigos_reset SET usado = true WHERE id = $1", {id});
    // An empty hash means that hashing failed. The check comes after the updates but before
    // confirmar in the same chain, so in that case the empty value is never committed.
    if (hash.empty() || !p.ok() || !c.ok() || tx.confirmar())
        return fallo(500, "No se pudo cambiar la contraseña");
    return bien();
}

RespuestaHttp ServicioFunciones::deleteUser(const Json& claims)
{
    using namespace ServicioFuncionesInterno;
    if (claims.value("role", "") != "authenticated" || !claims.contains("sub") || !claims["sub"].is_string())
        return fallo(401, "Se necesita la sesión del usuario");
    // Solo la cuenta de quien llama (el sujeto del JWT), con su fila, en una transacción: o las dos o
    // ninguna.
    const std::string usuario = claims["sub"].get<std::string>();
    // The transaction runs with the service's role and claims, not the caller's. The user
    // therefore has to be named in each statement, and that id comes from the JWT.
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), false);
    auto fila = tx.ejecutar("DELETE FROM public.usuarios WHERE id = $1::uuid", {usuario});
    if (!fila.ok())
        return fallo(500, "No se pudo eliminar la cuenta");
    auto r = tx.ejecutar("DELETE FROM auth.users WHERE id = $1::uuid", {usuario});
    if (!r.ok())
        return fallo(500, "No se pudo eliminar la cuenta");
    // No row in auth.users means there was no account. It returns without confirming, so the
    // delete on public.usuarios just above is not committed either.
    if (r.afectadas() == 0)
        return fallo(404, "La cuenta no existe");
    if (tx.confirmar())
        return fallo(500, "No se pudo eliminar la cuenta");
    return bien();
}

// Lets an administrator obtain a one-time recovery token for another user's account, found by mail
// without regard to case. Nothing in the target account changes: only a row in
// auth.one_time_tokens is added.
RespuestaHttp ServicioFunciones::personificarUsuario(const Json& cuerpo, const Json& claims)
{
    using namespace ServicioFuncionesInterno;
    if (claims.value("role", "") != "authenticated" || !claims.contains("sub") || !claims["sub"].is_string())
        return fallo(401, "Se necesita la sesión de un administrador");
    const auto email = texto(cuerpo, "email");
    if (email.empty())
        return fallo(400, "Falta el correo");
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), false);
    // El rol sale de la fila del llamante en `usuarios`, nunca del cuerpo.
    auto rol = tx.ejecutar("SELECT rol FROM public.usuarios WHERE id = $1::uuid",
                           {claims["sub"].get<std::string>()});
    if (!rol.ok())
        return fallo(500, "Error de base de datos");
    if (rol.filas() == 0 || rol.opcional(0, 0).value_or("") != "admin")
        return fallo(403, "Solo un administrador puede personificar a otro usuario");
    auto destino = tx.ejecutar("SELECT id FROM auth.users WHERE lower(email) = lower($1)", {email});
    if (!destino.ok())
        return fallo(500, "Error de base de datos");
    if (destino.filas() == 0)
        return fallo(404, "No existe ningún usuario con ese correo");
    // 32 bytes from the system generator are turned into text and hashed. The hash is both what is
    // stored and what is returned; the random value itself is not kept. The token is returned only
    // after the commit, so the caller never gets one that was not saved.
    QByteArray aleatorio(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(aleatorio.begin(), aleatorio.end());
    const std::string hash = sha256(aleatorio.toHex().toStdString());
    auto t = tx.ejecutar(
        "INSERT INTO auth.one_time_tokens (token_hash, user_id, type) VALUES ($1, $2::uuid, 'recovery')",
        {hash, destino.texto(0, 0)});
    if (!t.ok() || tx.confirmar())
        return fallo(500, "No se pudo generar el enlace");
    return bien(Json{{"token_hash", hash}});
}

// Creates a test notice for the caller and reports how many devices and deliveries the database
// has for that user. The insert and the count share one transaction, so a failed count leaves no
// notice behind.
RespuestaHttp ServicioFunciones::notificacionPrueba(const Json& claims)
{
    using namespace ServicioFuncionesInterno;
    if (claims.value("role", "") != "authenticated" || !claims.contains("sub") || !claims["sub"].is_string())
        return fallo(401, "Se necesita la sesión del usuario");
    // El destinatario es siempre quien llama (el sujeto del JWT), nunca uno del cuerpo.
    const std::string usuario = claims["sub"].get<std::string>();
    const Json datos{{"encabezado", "Aviso de prueba"},
                     {"instalacion", "Velmora Technology"},
                     {"lineas", Json::array({"Las notificaciones funcionan en este equipo"})}};
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), false);
    auto fila = tx.ejecutar("INSERT INTO public.notificaciones (usuario_id, tipo, titulo, cuerpo, datos) "
                            "VALUES ($1::uuid, 'prueba', 'Aviso de prueba', $2, $3::jsonb) RETURNING id",
                            {usuario, "Las notificaciones funcionan en este equipo", volcar(datos)});
    if (!fila.ok())
        return fallo(500, "No se pudo crear el aviso");
    auto cuentas = tx.ejecutar("SELECT dispositivos, enviados FROM devstack.dispositivos_avisos "
                               "WHERE usuario_id = $1::uuid",
                               {usuario});
    if (!cuentas.ok() || tx.confirmar())
        return fallo(500, "No se pudo crear el aviso");
    // A user without a row in the count table, or with a null in it, gives 0 instead of an error.
    // The lambda reads cuentas by reference and is only used in this function.
    const auto numero = [&](int columna) -> qint64 {
        return cuentas.filas() > 0 ? std::stoll(cuentas.opcional(0, columna).value_or("0")) : 0;
    };
    return bien(Json{{"ok", true},
                     {"notificacion_id", std::stoll(fila.texto(0, 0))},
                     {"dispositivos", numero(0)},
                     {"enviados", numero(1)}});
}

// Mails the summary of installations pending review to the configured list and records when it was
// sent. The steps depend on their order: administrator check, lock on the configuration, queries,
// mails, time stamp, commit.
RespuestaHttp ServicioFunciones::notificarPlanificacion(const Json& claims)
{
    using namespace ServicioFuncionesInterno;
    // Failures from the moment of writing mails onwards answer HTTP 200 with ok and sent false,
    // unlike the earlier ones, which use an error status. A client has to look at the body to know
    // whether the summary went out.
    const auto noEnviado = [](const std::string& error) {
        return bien(Json{{"ok", false}, {"sent", false}, {"pendientes", 0}, {"error", error}});
    };
    if (claims.value("role", "") != "authenticated" || !claims.contains("sub") || !claims["sub"].is_string())
        return fallo(401, "Se necesita la sesión de un administrador");
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), false);
    // El rol sale de la fila del llamante, nunca del cuerpo.
    auto rol = tx.ejecutar("SELECT rol FROM public.usuarios WHERE id = $1::uuid",
                           {claims["sub"].get<std::string>()});
    if (!rol.ok())
        return fallo(500, "Error de base de datos");
    if (rol.filas() == 0 || rol.opcional(0, 0).value_or("") != "admin")
        return fallo(403, "Solo un administrador envía el resumen de planificación");
    // Bloquea la fila: dos envíos a la vez no mandan dos resúmenes con el mismo último envío.
    auto config = tx.ejecutar("SELECT intervalo_horas FROM public.planificacion_notif_config WHERE id = 1 "
                              "FOR UPDATE");
    if (!config.ok())
        return fallo(500, "Error de base de datos");
    // 24 hours apply both when the configuration row is missing and when its value is null.
    const std::string intervalo = config.filas() > 0 ? config.opcional(0, 0).value_or("24") : "24";
    // The clock is read once, so the query of pending items and the saved ultimo_envio use the
    // same instant. Reading it again for the stamp would leave a gap between what was examined and
    // what is recorded as sent.
    const std::string ahora = std::to_string(_ctx.ahora());
    auto pendientes = tx.ejecutar("SELECT id, nombre, motivo FROM public.planificacion_pendientes("
                                  "to_timestamp($1::bigint), $2::integer)",
                                  {ahora, intervalo});
    auto destinatarios = tx.ejecutar("SELECT email FROM public.planificacion_notif_emails ORDER BY id", {});
    if (!pendientes.ok() || !destinatarios.ok())
        return fallo(500, "Error de base de datos");
    const int cuantas = pendientes.filas();
    // With nothing pending or nobody to tell, it ends well but leaves ultimo_envio alone, since no
    // mail was sent. The count is still reported: 3 pending and no recipients gives sent false and
    // pendientes 3.
    if (cuantas == 0 || destinatarios.filas() == 0) {
        (void)tx.confirmar();
        return bien(Json{{"ok", true}, {"sent", false}, {"pendientes", cuantas}});
    }
    // The same rows are built twice in one pass, as JSON for the mail's data and as text for its
    // body. A motivo other than "cambio" is worded as coverage that is about to expire.
    Json lista = Json::array();
    std::string cuerpo = "Instalaciones de la planificación pendientes de revisar:\n";
    for (int f = 0; f < cuantas; ++f) {
        const std::string motivo = pendientes.texto(f, 2);
        lista.push_back(Json{{"id", std::stoll(pendientes.texto(f, 0))},
                             {"nombre", pendientes.texto(f, 1)},
                             {"motivo", motivo}});
        cuerpo += "- " + pendientes.texto(f, 1) +
                  (motivo == "cambio" ? std::string(": cambio de cobertura sin revisar")
                                      : std::string(": cobertura que vence pronto")) +
                  "\n";
    }
    const std::string asunto = "Planificación: " + std::to_string(cuantas) +
                               (cuantas == 1 ? " instalación pendiente" : " instalaciones pendientes");
    // One mail per recipient with the same content. If one cannot be written, the function leaves
    // without confirming, so the ones written before it are not sent either: the list gets the
    // summary whole or not at all.
    for (int f = 0; f < destinatarios.filas(); ++f)
        if (!escribirCorreo(tx, destinatarios.texto(f, 0), asunto, cuerpo,
                            Json{{"tipo", "planificacion"}, {"instalaciones", lista}}))
            return noEnviado("No se pudo escribir el correo");
    auto sello =
        tx.ejecutar("UPDATE public.planificacion_notif_config SET ultimo_envio = to_timestamp($1::bigint) "
                    "WHERE id = 1",
                    {ahora});
    if (!sello.ok() || tx.confirmar())
        return noEnviado("No se pudo guardar el envío");
    return bien(Json{{"ok", true}, {"sent", true}, {"pendientes", cuantas}});
}

namespace ServicioFuncionesInterno {

// Correo con una sola "@", algo antes, y un dominio con punto; sin blancos.
bool correoValido(const std::string& email)
{
    const auto arroba = email.find('@');
    if (arroba == std::string::npos || arroba == 0 || email.find('@', arroba + 1) != std::string::npos)
        return false;
    if (email.find_first_of(" \t\r\n") != std::string::npos)
        return false;
    const auto punto = email.find('.', arroba + 2);
    return punto != std::string::npos && punto + 1 < email.size();
}

// QUuid also accepts the form with braces, which has 38 characters; the length of 36 leaves only
// the plain form with hyphens. The all-zero UUID is rejected too, as isNull is true for it.
bool esUuid(const std::string& texto)
{
    return !QUuid::fromString(QString::fromStdString(texto)).isNull() && texto.size() == 36;
}

} // namespace ServicioFuncionesInterno

// Common gate of the administrator functions: nullopt means go ahead, a value is the refusal to
// return as it is. It runs in the caller's transaction. Once it passes, claims["sub"] is known to
// be a string, which probarAvisosCorreo relies on later.
std::optional<RespuestaHttp> ServicioFunciones::exigirAdmin(TransaccionPg& tx, const Json& claims)
{
    using namespace ServicioFuncionesInterno;
    if (claims.value("role", "") != "authenticated" || !claims.contains("sub") || !claims["sub"].is_string())
        return fallo(401, "Se necesita la sesión de un administrador");
    // El rol sale de la fila del llamante en `usuarios`, nunca del cuerpo ni del JWT.
    auto rol = tx.ejecutar("SELECT rol FROM public.usuarios WHERE id = $1::uuid",
                           {claims["sub"].get<std::string>()});
    if (!rol.ok())
        return fallo(500, "Error de base de datos");
    if (rol.filas() == 0 || rol.opcional(0, 0).value_or("") != "admin")
        return fallo(403, "Solo un administrador puede hacerlo");
    return std::nullopt;
}

// Creates an account that is already confirmed. Only auth.users is written here; the name and the
// role travel in raw_user_meta_data.
RespuestaHttp ServicioFunciones::crearUsuarioAdmin(const Json& cuerpo, const Json& claims)
{
    using namespace ServicioFuncionesInterno;
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), false);
    // Goes before the body is examined, so someone who is not an administrator gets 401 or 403 and
    // no hints about the fields.
    if (auto rechazo = exigirAdmin(tx, claims))
        return *rechazo;
    const auto email = texto(cuerpo, "email");
    const auto nombre = texto(cuerpo, "nombre");
    const auto rol = texto(cuerpo, "rol");
    auto clave = cuerpo.find("password");
    if (!correoValido(email))
        return fallo(400, "Correo no válido");
    // La misma regla que el alta de una cuenta.
    if (clave == cuerpo.end() || !clave->is_string() || clave->get<std::string>().size() < 6)
        return fallo(422, "La contraseña debe tener al menos 6 caracteres");
    // Only these two roles are let through, because the value is stored with the new account as it
    // stands.
    if (rol != "admin" && rol != "usuario")
        return fallo(400, "Rol no válido");
    const std::string hash = ServicioAuth::hashContrasena(clave->get<std::string>());
    if (hash.empty())
        return fallo(500, "No se pudo crear la cuenta");
    // The database settles duplicates: ON CONFLICT DO NOTHING returns no row, which is told apart
    // from a failed query and answered with 422. A separate lookup beforehand would leave room for
    // two simultaneous requests to both find the mail free.
    auto r = tx.ejecutar("INSERT INTO auth.users (email, encrypted_password, email_confirmed_at, "
                         "raw_user_meta_data) VALUES ($1, $2, now(), $3::jsonb) "
                         "ON CONFLICT DO NOTHING RETURNING id",
                         {email, hash, volcar(Json{{"nombre", nombre}, {"rol", rol}})});
    if (!r.ok())
        return fallo(500, "No se pudo crear la cuenta");
    if (r.filas() == 0)
        return fallo(422, "Ya existe una cuenta con ese correo");
    const std::string id = r.texto(0, 0);
    if (tx.confirmar())
        return fallo(500, "No se pudo crear la cuenta");
    return bien(Json{{"id", id}});
}

// Deletes another user's account on behalf of an administrator. deleteUser does the same for the
// caller's own account, taking the id from the JWT; here it comes from the body, hence the format
// check before it reaches the ::uuid cast.
RespuestaHttp ServicioFunciones::eliminarUsuarioAdmin(const Json& cuerpo, const Json& claims)
{
    using namespace ServicioFuncionesInterno;
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), false);
    if (auto rechazo = exigirAdmin(tx, claims))
        return *rechazo;
    const auto usuario = texto(cuerpo, "usuario_id");
    if (!esUuid(usuario))
        return fallo(400, "Falta el usuario");
    // Fila y cuenta juntas: un borrado de la fila a la vez desde el cliente no encuentra nada más.
    auto fila = tx.ejecutar("DELETE FROM public.usuarios WHERE id = $1::uuid", {usuario});
    auto cuenta = tx.ejecutar("DELETE FROM auth.users WHERE id = $1::uuid", {usuario});
    // Both results are checked together. In PostgreSQL a failed statement makes the following ones
    // in the transaction fail as well, so an error in the first delete also shows here and nothing
    // is confirmed.
    if (!fila.ok() || !cuenta.ok())
        return fallo(500, "No se pudo eliminar la cuenta");
    if (cuenta.afectadas() == 0)
        return fallo(404, "La cuenta no existe");
    if (tx.confirmar())
        return fallo(500, "No se pudo eliminar la cuenta");
    return bien();
}

// Turns a sign-up request into an account. It can be repeated: if an account with that mail
// already exists, it answers with its id and existente true instead of failing.
RespuestaHttp ServicioFunciones::aprobarSolicitud(const Json& cuerpo, const Json& claims)
{
    using namespace ServicioFuncionesInterno;
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), false);
    if (auto rechazo = exigirAdmin(tx, claims))
        return *rechazo;
    // The id may come as a number or as text, so 12 and "12" are equivalent. Both end as text that
    // may only contain digits: -3 becomes "-3" and is rejected for its sign, and a decimal such as
    // 1.5 leaves the id empty.
    const Json* campo = CamposJson::campo(cuerpo, "id");
    std::string id;
    if (campo != nullptr && campo->is_number_integer())
        id = std::to_string(campo->get<qint64>());
    else if (campo != nullptr && campo->is_string())
        id = campo->get<std::string>();
    if (id.empty() || id.find_first_not_of("0123456789") != std::string::npos)
        return fallo(400, "Falta la solicitud");
    // The lock makes two approvals of the same request take turns, so they do not both look for
    // the account and then both try to create it.
    auto peticion = tx.ejecutar("SELECT email, nombre, password FROM public.usuarios_peticion "
                                "WHERE id = $1::bigint FOR UPDATE",
                                {id});
    if (!peticion.ok())
        return fallo(500, "Error de base de datos");
    if (peticion.filas() == 0)
        return fallo(404, "La solicitud no existe");
    const std::string email = peticion.texto(0, 0);
    auto existente = tx.ejecutar("SELECT id FROM auth.users WHERE lower(email) = lower($1)", {email});
    if (!existente.ok())
        return fallo(500, "Error de base de datos");
    // The existing account stays as it was: neither its password nor its role is replaced by those
    // of the request.
    if (existente.filas() > 0) {
        (void)tx.confirmar();
        return bien(Json{{"id", existente.texto(0, 0)}, {"existente", true}});
    }
    // The request already holds a hashed password, and "$2" is how bcrypt hashes begin. It is
    // copied without going through hashContrasena, since hashing it again would leave an account
    // that the chosen password does not open. A null or plain text stops here with 422.
    const std::string hash = peticion.opcional(0, 2).value_or("");
    if (hash.rfind("$2", 0) != 0)
        return fallo(422, "La solicitud no guarda una contraseña válida");
    // The role is fixed to "usuario", whatever the request contains; approving never creates an
    // administrator.
    auto r = tx.ejecutar(
        "INSERT INTO auth.users (email, encrypted_password, email_confirmed_at, "
        "raw_user_meta_data) VALUES ($1, $2, now(), $3::jsonb) RETURNING id",
        {email, hash, volcar(Json{{"nombre", peticion.opcional(0, 1).value_or("")}, {"rol", "usuario"}})});
    if (!r.ok())
        return fallo(500, "No se pudo crear la cuenta");
    const std::string nuevo = r.texto(0, 0);
    if (tx.confirmar())
        return fallo(500, "No se pudo crear la cuenta");
    return bien(Json{{"id", nuevo}, {"existente", false}});
}

// Only sends the notice that the account is ready. It does not check that the account exists or
// approve anything, so the client has to call it after aprobarSolicitud.
RespuestaHttp ServicioFunciones::enviarEmailVerificacion(const Json& cuerpo, const Json& claims)
{
    using namespace ServicioFuncionesInterno;
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), false);
    if (auto rechazo = exigirAdmin(tx, claims))
        return *rechazo;
    const auto email = texto(cuerpo, "email");
    const auto nombre = texto(cuerpo, "nombre");
    if (!correoValido(email))
        return fallo(400, "Correo no válido");
    if (!escribirCorreo(tx, email, "Tu cuenta de Velmora está lista",
                        "Hola " + nombre +
                            ", un administrador ha aprobado tu solicitud de alta. Ya puedes "
                            "iniciar sesión en Velmora con tu correo y tu contraseña.",
                        Json{{"tipo", "verificacion"}, {"nombre", nombre}}) ||
        tx.confirmar())
        return fallo(500, "No se pudo enviar el correo");
    return bien();
}

// Mails the download address of a channel's published installer. The recipient may be any
// well-formed mail, with or without an account.
RespuestaHttp ServicioFunciones::enviarInstalador(const Json& cuerpo, const Json& claims)
{
    using namespace ServicioFuncionesInterno;
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), false);
    if (auto rechazo = exigirAdmin(tx, claims))
        return *rechazo;
    const auto email = texto(cuerpo, "email");
    const auto canal = texto(cuerpo, "canal");
    if (!correoValido(email))
        return fallo(400, "Correo no válido");
    if (canal != "estable" && canal != "beta")
        return fallo(400, "Canal desconocido");
    // La dirección sale de la fila publicada del canal, nunca del cuerpo.
    auto fila = tx.ejecutar("SELECT url, version FROM public.app_versiones WHERE canal = $1", {canal});
    if (!fila.ok())
        return fallo(500, "Error de base de datos");
    // A channel without a row and one with a null or empty address end in the same 404. After that
    // check row 0 is known to exist, which is why the version is read without asking for filas
    // again.
    const std::string url = fila.filas() > 0 ? fila.opcional(0, 0).value_or("") : std::string();
    if (url.empty())
        return fallo(404, "El canal no tiene ningún instalador publicado");
    const std::string version = fila.opcional(0, 1).value_or("");
    if (!escribirCorreo(tx, email, "Instalador de Velmora Technology",
                        "Descarga el instalador de Velmora Technology (versión " + version + ") desde " + url,
                        Json{{"tipo", "instalador"}, {"canal", canal}, {"url", url}, {"version", version}}) ||
        tx.confirmar())
        return fallo(500, "No se pudo enviar el correo");
    return bien();
}

namespace ServicioFuncionesInterno {

// Segmento de ruta con todo lo reservado codificado: un id no puede cambiar la petición al cloud.
QString segmento(const std::string& texto)
{
    // A "/" becomes %2F and a "?" becomes %3F, so "a/b" stays one path segment as "a%2Fb". It also
    // serves for the dates in the query, whose blank and colons come out as %20 and %3A.
    return QString::fromLatin1(QUrl::toPercentEncoding(QString::fromStdString(texto)));
}

// Fecha UTC "yyyy-MM-dd HH:mm:ss" del cuerpo, o "" si no lo es.
std::string fechaUtc(const Json& cuerpo, const char* clave)
{
    // The date is only parsed to validate it; what is returned is the trimmed text received, not a
    // reformatted date. A month 13 or a missing part gives "", which the caller treats like an
    // absent field.
    const std::string t = texto(cuerpo, clave);
    const QDateTime f = QDateTime::fromString(QString::fromStdString(t), u"yyyy-MM-dd HH:mm:ss"_s);
    return f.isValid() ? t : std::string();
}

// Id tal cual llega (sin recortar): es parte de la ruta del cloud.
std::string id(const Json& cuerpo, const char* clave)
{
    auto it = cuerpo.find(clave);
    return it != cuerpo.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Only JSON integers count: 5 is accepted, while "5" and 5.0 give nullopt, so a wrong type is told
// apart from a valid 0.
std::optional<qint64> entero(const Json& cuerpo, const char* clave)
{
    const Json* c = CamposJson::campo(cuerpo, clave);
    if (c == nullptr || !c->is_number_integer())
        return std::nullopt;
    return CamposJson::entero(cuerpo, clave);
}

// Respuesta de la función según lo que contestó el cloud.
RespuestaHttp desdeNube(QNetworkReply* respuesta)
{
    // There is no status code when no HTTP response arrived, for example after a timeout or a
    // failed connection. That case goes first, because without a status toInt would give 0 and the
    // message would speak of an HTTP 0.
    const QVariant estadoHttp = respuesta->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!estadoHttp.isValid())
        return fallo(502, "El cloud no contesta: " + respuesta->errorString().toStdString());
    const int estado = estadoHttp.toInt();
    const QByteArray bytes = respuesta->readAll();
    // A 401 from the cloud is passed on as 403. In these functions 401 speaks of the caller's own
    // session, and here it is the cloud token that was refused.
    if (estado == 401 || estado == 403)
        return fallo(403, "El cloud rechazó el acceso (HTTP " + std::to_string(estado) + ")");
    if (estado == 404)
        return fallo(404, "El cloud no conoce el dispositivo, el control o el parámetro");
    // Redirects also land here, since the request does not follow them: a 302 is answered as 502.
    if (estado < 200 || estado > 299)
        return fallo(502, "El cloud contestó HTTP " + std::to_string(estado));
    const Json datos = CamposJson::leer(bytes);
    if (datos.is_discarded())
        return fallo(502, "Respuesta del cloud no válida");
    // The cloud can report a failure inside a successful response. A non-null "error" becomes 502,
    // shown as it is if it is text and dumped as JSON otherwise; {"error": null} counts as
    // success.
    if (datos.is_object() && datos.contains("error") && !datos["error"].is_null())
        return fallo(502, "El cloud devolvió un error: " + (datos["error"].is_string()
                                                                ? datos["error"].get<std::string>()
                                                                : volcar(datos["error"])));
    return RespuestaHttp::json(200, datos);
}

} // namespace ServicioFuncionesInterno

// Fetches a parameter's history from the cloud with the caller's own token. Whatever fails before
// the request is sent is returned directly; once it is sent, it returns nullopt and the answer
// arrives through entregar, so each call is answered by one way only.
std::optional<RespuestaHttp> ServicioFunciones::historicoGraficas(const Json& cuerpo, const Json& claims,
                                                                  const EntregaHttp& entregar)
{
    using namespace ServicioFuncionesInterno;
    if (claims.value("role", "") != "authenticated" || !claims.contains("sub") || !claims["sub"].is_string())
        return fallo(401, "Se necesita la sesión del usuario");
    const std::string dispositivo = id(cuerpo, "device_uuid");
    const std::string control = id(cuerpo, "control_uuid");
    const auto parametro = entero(cuerpo, "parameter_id");
    const std::string desde = fechaUtc(cuerpo, "from");
    const std::string hasta = fechaUtc(cuerpo, "until");
    const auto intervalo = entero(cuerpo, "interval");
    const auto zona = cuerpo.find("timezone");
    // Each missing or malformed field was read as "" or nullopt, so a single test covers them. The
    // time zone may be left out, but if present it has to be "UTC", because the dates are taken as
    // such.
    if (dispositivo.empty() || control.empty() || !parametro || desde.empty() || hasta.empty() ||
        !intervalo || *intervalo < 1 || (zona != cuerpo.end() && *zona != "UTC"))
        return fallo(400, "Petición de histórico no válida");
    if (_ctx.ajustes.urlNube.isEmpty())
        return fallo(503, "El servidor no tiene configurado el cloud");

    // El token del cloud sale de la fila del llamante, nunca del cuerpo.
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), false);
    auto fila = tx.ejecutar("SELECT cloud_dravium_token FROM public.usuarios WHERE id = $1::uuid",
                            {claims["sub"].get<std::string>()});
    // The transaction is confirmed before going to the network, although it only reads, so that it
    // is closed before the wait for the cloud.
    if (!fila.ok() || tx.confirmar())
        return fallo(500, "Error de base de datos");
    const std::string token = fila.filas() > 0 ? fila.opcional(0, 0).value_or("") : std::string();
    if (QString::fromStdString(token).trimmed().isEmpty())
        return fallo(403, "Tu usuario no tiene token del cloud");

    QString base = _ctx.ajustes.urlNube;
    // Removes every trailing slash, so that the base gives the same path with or without them and
    // no "//" appears before "api".
    while (base.endsWith(u'/'))
        base.chop(1);
    const QString ruta = base + u"/api/public/devices/"_s + segmento(dispositivo) + u"/controls/"_s +
                         segmento(control) + u"/parameters/"_s + QString::number(*parametro) +
                         u"/history?from="_s + segmento(desde) + u"&until="_s + segmento(hasta) +
                         u"&interval="_s + QString::number(*intervalo);
    // Strict mode takes the address as already encoded and does not try to repair it, which suits
    // the segments encoded above.
    QNetworkRequest peticion{QUrl(ruta, QUrl::StrictMode)};
    peticion.setRawHeader("x-tarnix-token", QByteArray::fromStdString(token));
    peticion.setRawHeader("Accept", "application/json");
    // When the time runs out Qt aborts the request and still emits finished. desdeNube then finds
    // no status code and answers 502, so the caller is not left waiting.
    peticion.setTransferTimeout(_ctx.ajustes.limiteNubeMs);
    // Una redirección no se sigue: el token no va a ningún otro sitio.
    peticion.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* respuesta = _red.get(peticion);
    // entregar is captured by copy because this function has returned by the time the reply ends.
    // Connecting after get is in time, since finished arrives through the event loop.
    QObject::connect(respuesta, &QNetworkReply::finished, respuesta, [respuesta, entregar] {
        // deleteLater only schedules the deletion for when control returns to the event loop, so
        // the reply can still be read on the next line. Placing it first means it is scheduled
        // whatever happens next.
        respuesta->deleteLater();
        entregar(desdeNube(respuesta));
    });
    return std::nullopt;
}

namespace ServicioFuncionesInterno {

// La misma regla que el cliente y la tabla de avisos: sin blancos ni arrobas, una arroba y un punto tras
// ella; los blancos de los extremos no cuentan.
bool correoAvisoValido(const std::string& correo)
{
    static const std::regex patron(R"(^[^\s@]+@[^\s@]+\.[^\s@]+$)");
    const auto inicio = correo.find_first_not_of(" \t\r\n");
    // Only blanks or nothing at all. It has to return here, because substr would throw with npos
    // as its start.
    if (inicio == std::string::npos)
        return false;
    const auto fin = correo.find_last_not_of(" \t\r\n");
    return std::regex_match(correo.substr(inicio, fin - inicio + 1), patron);
}

// Changes only A to Z and leaves other bytes alone, so UTF-8 text is not broken and the result
// does not depend on the system's locale.
std::string minusculas(std::string texto)
{
    for (char& c : texto)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return texto;
}

// Label shown for each alarm type, or nullptr if the type is not in the table. The caller uses
// that null to reject unknown types, with "velmora" as the one exception it handles itself.
const char* etiquetaTipoAviso(const std::string& tipo)
{
    static const std::map<std::string, const char*> etiquetas{
        {"critical", "Alarmas críticas"}, {"high", "Alarmas altas"},         {"medium", "Alarmas medias"},
        {"low", "Alarmas bajas"},         {"none", "Alarmas sin severidad"}, {"sin_conexion", "Desconexión"}};
    const auto it = etiquetas.find(tipo);
    return it == etiquetas.end() ? nullptr : it->second;
}

} // namespace ServicioFuncionesInterno

// Sends a sample of the configured mail notices. It first regroups the notices by recipient, then
// applies the limits, resolves users to their addresses, and writes one mail per address. Nothing
// is saved until the final commit.
RespuestaHttp ServicioFunciones::probarAvisosCorreo(const Json& cuerpo, const Json& claims)
{
    using namespace ServicioFuncionesInterno;
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), false);
    if (auto rechazo = exigirAdmin(tx, claims))
        return *rechazo;
    const auto avisos = cuerpo.find("avisos");
    if (avisos == cuerpo.end() || !avisos->is_array() || avisos->empty())
        return fallo(400, "Faltan los avisos que probar");
    const auto id = cuerpo.find("instalacion_id");
    // A missing or null id is allowed and means an installation not yet created; conId then stays
    // false and the name identifies it instead.
    if (id != cuerpo.end() && !id->is_null() && !id->is_number_integer())
        return fallo(400, "instalacion_id no válido");
    const std::string instalacion = texto(cuerpo, "instalacion");
    const bool conId = id != cuerpo.end() && id->is_number_integer();

    // Cada destinatario distinto (un usuario por su id, una dirección en minúsculas) con los tipos que lo
    // nombran, en el orden en que aparecen.
    struct Linea
    {
        std::string titulo;
        // Wait in minutes as shown in the mail; 0 when the notice does not give an integer.
        int espera = 0;
        bool resuelta = false;
    };
    // orden keeps the order of first appearance, which the map loses because it sorts by key. Both
    // use the same keys, "u:" plus a user id or "c:" plus a mail, and anotar is what keeps them in
    // step.
    std::vector<std::string> orden;
    std::map<std::string, std::vector<Linea>> lineas;
    auto anotar = [&](const std::string& quien, const Linea& l) {
        auto [it, nuevo] = lineas.try_emplace(quien);
        if (nuevo)
            orden.push_back(quien);
        it->second.push_back(l);
    };
    for (const Json& a : *avisos) {
        if (!a.is_object() || !a.contains("tipo") || !a["tipo"].is_string())
            return fallo(400, "Cada aviso necesita su tipo");
        const std::string tipo = a["tipo"].get<std::string>();
        const char* etiqueta = etiquetaTipoAviso(tipo);
        if (!etiqueta && tipo != "velmora")
            return fallo(400, "Tipo de aviso desconocido: " + tipo);
        Linea l;
        l.titulo = texto(a, "titulo");
        if (l.titulo.empty())
            l.titulo = etiqueta ? etiqueta : "Alarma de Velmora";
        // The type is looked at first through a Json default, because asking directly for an int
        // would throw if the field held text. So "5" and 2.5 both give 0.
        l.espera = a.value("espera_min", Json(0)).is_number_integer() ? a.value("espera_min", 0) : 0;
        l.resuelta = a.value("avisar_resuelta", Json(false)).is_boolean() && a["avisar_resuelta"].get<bool>();
        for (const char* lista : {"usuarios", "correos"}) {
            const auto it = a.find(lista);
            if (it == a.end() || it->is_null())
                continue;
            if (!it->is_array())
                return fallo(400, std::string(lista) + " debe ser una lista");
            for (const Json& e : *it) {
                if (!e.is_string())
                    return fallo(400, std::string(lista) + " debe tener textos");
                const std::string valor = e.get<std::string>();
                anotar(std::string(lista[0] == 'u' ? "u:" : "c:") +
                           (lista[0] == 'u' ? valor : minusculas(valor)),
                       l);
            }
        }
    }
    if (orden.empty())
        return fallo(400, "Ningún aviso tiene destinatarios");
    // Counts recipients before users are resolved, so a user and that same user's address written
    // apart count as two here, although they will receive a single mail.
    if (static_cast<int>(orden.size()) > maximoDestinatariosPrueba)
        return fallo(400, "Demasiados destinatarios para una prueba (máximo " +
                              std::to_string(maximoDestinatariosPrueba) + ")");

    // Una prueba por instalación (su id o, sin crear, su nombre) y llamante cada minuto.
    const std::string clave = (conId ? std::to_string(id->get<qint64>()) : "nueva:" + instalacion) + "|" +
                              claims["sub"].get<std::string>();
    // The time is in seconds. With the last test at 100, one at 159 is refused because 59 < 60,
    // and one at 160 goes through. The key joins installation and caller, so another administrator
    // can test the same installation meanwhile.
    const qint64 ahora = _ctx.ahora();
    if (const auto it = _ultimasPruebasAvisos.find(clave);
        it != _ultimasPruebasAvisos.end() && ahora - it->second < 60)
        return fallo(429, "Espera un minuto antes de otra prueba de esta instalación");

    // Los correos de los usuarios nombrados.
    Json ids = Json::array();
    for (const std::string& q : orden)
        if (q.rfind("u:", 0) == 0)
            ids.push_back(q.substr(2));
    // The ids travel as one JSON array in a single parameter and are compared as text. An id that
    // is not a UUID simply matches nothing, where a cast to uuid would make the whole query fail.
    auto usuarios = tx.ejecutar("SELECT u.id::text, coalesce(u.email, '') FROM public.usuarios u "
                                "WHERE u.id::text IN (SELECT jsonb_array_elements_text($1::jsonb))",
                                {volcar(ids)});
    if (!usuarios.ok())
        return fallo(500, "Error de base de datos");
    std::map<std::string, std::string> correoDe;
    for (int f = 0; f < usuarios.filas(); ++f)
        correoDe[usuarios.texto(f, 0)] = minusculas(usuarios.texto(f, 1));

    const std::string nombre = instalacion.empty() ? std::string("Instalación sin nombre") : instalacion;
    const std::string asunto = "[PRUEBA] Avisos de " + nombre;
    std::set<std::string> enviados;
    int correos = 0;
    int fallidos = 0;
    for (const std::string& q : orden) {
        std::string destino = q.substr(2);
        if (q[0] == 'u') {
            const auto it = correoDe.find(destino);
            // A user that was not found gets an empty address, which fails the check below and
            // adds to fallidos along with badly written mails. One bad recipient does not stop the
            // others.
            destino = it == correoDe.end() ? std::string() : it->second;
        }
        if (!correoAvisoValido(destino)) {
            ++fallidos;
            continue;
        }
        // Un usuario cuya dirección también está escrita aparte recibe uno solo.
        if (!enviados.insert(destino).second)
            continue;
        // From here on the address is valid and new. One already served was skipped just above
        // without adding to correos or fallidos, so the two may add up to less than the number of
        // recipients.
        std::string cuerpoCorreo = "Esto es un correo de prueba de los avisos de " + nombre +
                                   ". No ha saltado ninguna alarma.\nAsí te llegarían:\n";
        Json tipos = Json::array();
        for (const Linea& l : lineas[q]) {
            cuerpoCorreo += "- " + l.titulo + " (espera " + std::to_string(l.espera) + " min)" +
                            (l.resuelta ? ", y otro cuando se resuelva" : "") + "\n";
            tipos.push_back(l.titulo);
        }
        // A failed write stops everything, unlike an invalid address: PostgreSQL rejects further
        // statements in a transaction after an error, so the rest could not be saved anyway.
        if (!escribirCorreo(tx, destino, asunto, cuerpoCorreo,
                            Json{{"tipo", "prueba-avisos"},
                                 {"prueba", true},
                                 {"instalacion", nombre},
                                 {"instalacion_id", conId ? *id : Json(nullptr)},
                                 {"avisos", tipos}}))
            return fallo(500, "No se pudo escribir el correo");
        ++correos;
    }
    if (tx.confirmar())
        return fallo(500, "No se pudieron guardar los correos");
    // The time is noted only after the commit, so a test that was rejected or failed does not make
    // the caller wait a minute to try again.
    _ultimasPruebasAvisos[clave] = ahora;
    return bien(Json{{"correos", correos}, {"fallidos", fallidos}});
}
