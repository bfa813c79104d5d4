/*
 * Stores objects as files under carpetaDatos, one folder per bucket, while their rows in
 * storage.objects hold the metadata and decide who may see or change them. atender picks the
 * operation from the path and method; routes that are neither public nor signed first turn the
 * bearer token into an Identidad, whose role and claims open the database transaction. Public and
 * signed routes use the service identity instead, once the bucket flag or the token has granted
 * access. Writes change the row first, then the disk, then confirm the transaction; deletions
 * confirm first and remove files afterwards. A failed operation returns an error response or
 * message for the caller to pass on.
 */
#include "ServicioStorage.h"

#include "CamposJson.h"
#include "Jwt.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cstring>

#include <algorithm>
#include <map>
#include <set>

namespace ServicioStorageInterno {

// The HTTP status and the reported status differ: error("404", ...) answers HTTP 400 with
// "statusCode":"404" in the body. Code that looks at RespuestaHttp::estado therefore can't tell a
// 404 from a 409; it has to read the body.
RespuestaHttp error(const std::string& estado, const std::string& error, const std::string& mensaje)
{
    // El servicio alojado responde 400 a todo salvo a los 500; el estado real va en statusCode.
    return RespuestaHttp::json(estado == "500" ? 500 : 400,
                               Json{{"statusCode", estado}, {"error", error}, {"message", mensaje}});
}

// Shared by a missing row, a row hidden by the row rules and a missing file, so the answer doesn't
// reveal which of them it was.
RespuestaHttp noEncontrado()
{
    return error("404", "not_found", "Object not found");
}

// Translates the PostgreSQL SQLSTATE into the service's own errors; codes without a case here
// become a 500 carrying the database message.
RespuestaHttp errorPg(const ErrorPg& e)
{
    // 42501 is insufficient_privilege, which PostgreSQL also raises when a new row fails a
    // row-level security policy.
    if (e.codigo == "42501")
        return error("403", "Unauthorized", "new row violates row-level security policy");
    // 23505 is unique_violation. It can arrive even after a SELECT found nothing, because the
    // existing row may be hidden from the caller or inserted meanwhile.
    if (e.codigo == "23505")
        return error("409", "Duplicate", "The resource already exists");
    return error("500", "internal", e.mensaje);
}

RespuestaHttp claveNoValida(const std::string& nombre)
{
    return error("400", "InvalidKey", "Invalid key: " + nombre);
}

// "cubo/resto/del/nombre" → (cubo, nombre).
std::pair<std::string, std::string> partir(const std::string& s)
{
    const auto barra = s.find('/');
    // Without a slash the whole text is the bucket and the name stays empty. atender relies on
    // this to tell requests about a bucket (DELETE with a list, signing several paths) from
    // requests about one object.
    if (barra == std::string::npos)
        return {s, {}};
    return {s.substr(0, barra), s.substr(barra + 1)};
}

// Makes a literal text usable inside a LIKE pattern: "50%_a" becomes "50\%\_a". The backslash
// itself is escaped too, since it is PostgreSQL's default LIKE escape character.
std::string escaparLike(const std::string& s)
{
    std::string r;
    for (char c : s) {
        if (c == '%' || c == '_' || c == '\\')
            r += '\\';
        r += c;
    }
    return r;
}

// Parámetros "clave=valor" de una cabecera separados por ';' (valores entre comillas o no).
std::map<std::string, std::string> parametrosCabecera(const std::string& valor)
{
    std::map<std::string, std::string> r;
    std::size_t inicio = 0;
    while (inicio < valor.size()) {
        auto fin = valor.find(';', inicio);
        if (fin == std::string::npos)
            fin = valor.size();
        std::string trozo = valor.substr(inicio, fin - inicio);
        inicio = fin + 1;
        // If the piece is all spaces, find_first_not_of gives npos and erase empties it, so it is
        // then skipped for having no '='.
        trozo.erase(0, trozo.find_first_not_of(' '));
        const auto igual = trozo.find('=');
        // Pieces without '=' are not parameters; this drops the leading value, such as
        // "multipart/form-data" or "form-data".
        if (igual == std::string::npos)
            continue;
        std::string clave = trozo.substr(0, igual);
        // Only the key is lowercased. The value keeps its case because a multipart boundary must
        // match the body byte for byte.
        std::transform(clave.begin(), clave.end(), clave.begin(),
                       [](unsigned char c) { return std::tolower(c); });
        std::string v = trozo.substr(igual + 1);
        // The length check keeps a lone quote character from counting as both the opening and the
        // closing one.
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"')
            v = v.substr(1, v.size() - 2);
        r[clave] = v;
    }
    return r;
}

// UTC with milliseconds, in the form 2024-05-01T10:00:00.123Z; it fills lastModified in the stored
// metadata.
std::string ahoraIso()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
}

} // namespace ServicioStorageInterno

// Accepts relative names whose segments are non-empty and are neither "." nor "..": "a/b.png" and
// "a..b" pass, "a//b", "a/../b" and "/a" don't. The methods that take an object name call it
// before they build a path or a query from it.
bool ServicioStorage::nombreValido(const std::string& nombre)
{
    // The limit counts bytes, not characters, so a name with accents reaches 1024 sooner than its
    // length in letters suggests.
    if (nombre.empty() || nombre.size() > 1024 || nombre.front() == '/' || nombre.back() == '/')
        return false;
    std::string segmento;
    auto segmentoValido = [](const std::string& s) { return !s.empty() && s != "." && s != ".."; };
    for (char c : nombre) {
        const auto u = static_cast<unsigned char>(c);
        // Refuses control characters and the backslash, which is a path separator on Windows.
        // Bytes from 0x80 up pass, so UTF-8 names are accepted; the unsigned copy keeps them from
        // looking negative and falling under 0x20.
        if (u < 0x20 || u == 0x7F || c == '\\')
            return false;
        if (c == '/') {
            if (!segmentoValido(segmento))
                return false;
            segmento.clear();
        } else {
            segmento += c;
        }
    }
    // The loop checks a segment when it meets the slash after it, so the last one has to be
    // checked here: "a/.." gets this far and is refused.
    return segmentoValido(segmento);
}

// Tells from the full path which requests arrive without a key: reads of public objects and uses
// of signed URLs, the reading routes that atender serves without identificar.
bool ServicioStorage::sinClave(const PeticionHttp& p)
{
    const std::string& r = p.ruta;
    // The method matters because POST on object/sign/ creates a signed URL and needs an identity,
    // while GET on the same path uses one.
    if (p.metodo != "GET" && p.metodo != "HEAD")
        return false;
    return r.rfind("/storage/v1/object/public/", 0) == 0 || r.rfind("/storage/v1/object/sign/", 0) == 0;
}

// An empty optional means success and a filled one is the error to return, hence the callers' "if
// (auto e = ...) return *e". *id is written only after the token and its role have been accepted.
std::optional<RespuestaHttp> ServicioStorage::identificar(const PeticionHttp& p, Identidad* id)
{
    const std::string autorizacion = p.cabecera("authorization");
    std::string token;
    // "Bearer " has seven characters; a header with nothing after it leaves token empty and is
    // treated like a missing header.
    if (autorizacion.size() > 7 &&
        (autorizacion.rfind("Bearer ", 0) == 0 || autorizacion.rfind("bearer ", 0) == 0))
        token = autorizacion.substr(7);
    // A request without a bearer goes through the same verification with the anonymous key, so it
    // too ends up with a role and claims for the row rules.
    if (token.empty())
        token = _ctx.claveAnon;
    Jwt::Fallo fallo = Jwt::Fallo::Ninguno;
    auto claims = Jwt::verificar(token, _ctx.ajustes.secretoJwt, _ctx.ahora(), &fallo);
    const std::string rol = claims ? claims->value("role", "") : std::string();
    // The role is later handed to TransaccionPg as the database role, so only these three names
    // are let through. A verified token with another role gets the "invalid signature" text as
    // well.
    if (!claims || (rol != "anon" && rol != "authenticated" && rol != "service_role"))
        return ServicioStorageInterno::error(
            "400", "InvalidJWT",
            fallo == Jwt::Fallo::Caducado ? "\"exp\" claim timestamp check failed" : "invalid signature");
    id->rol = rol;
    id->claims = volcar(*claims);
    // usuario stays unset when the token has no text "sub"; objects that identity uploads are then
    // stored with a null owner.
    if (claims->contains("sub") && (*claims)["sub"].is_string())
        id->usuario = (*claims)["sub"].get<std::string>();
    return std::nullopt;
}

// Three answers: no value when the bucket isn't found or the query fails, otherwise whether it is
// public. Take care with "if (!cubo(c))": it tests existence, not the public flag, which needs a
// dereference as in publico.
std::optional<bool> ServicioStorage::cubo(const std::string& nombre)
{
    // Asks with the service identity, so the answer doesn't depend on which buckets the caller's
    // row rules let them see.
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), true);
    auto r = tx.ejecutar("SELECT public FROM storage.buckets WHERE id = $1", {nombre});
    if (!r.ok() || r.filas() == 0)
        return std::nullopt;
    // PostgreSQL's text form of a boolean is "t" or "f".
    return r.texto(0, 0) == "t";
}

// No value means there is no limit to apply. guardar asks only after cubo has confirmed that the
// bucket exists.
std::optional<long long> ServicioStorage::limiteCubo(const std::string& nombre)
{
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), true);
    auto r = tx.ejecutar(
        "SELECT file_size_limit FROM storage.buckets WHERE id = $1 AND file_size_limit IS NOT NULL",
        {nombre});
    if (!r.ok() || r.filas() == 0)
        return std::nullopt;
    return std::stoll(r.texto(0, 0));
}

// Builds carpeta/cubo/nombre, cleans it and returns it only if it is still below the bucket's own
// folder; otherwise it returns an empty string, which callers must check. With root /datos and
// bucket fotos, "a/b.png" gives /datos/fotos/a/b.png, while "../x" cleans to /datos/x and gives
// "".
std::string ServicioStorage::rutaFicheroEn(const QString& carpetaDatos, const std::string& cubo,
                                           const std::string& nombre)
{
    // Nombre y cubo ya validados; aun así se comprueba que la ruta queda dentro de la carpeta.
    const QString raiz = QDir(carpetaDatos).absolutePath();
    const QString ruta =
        QDir::cleanPath(raiz + u'/' + QString::fromStdString(cubo) + u'/' + QString::fromStdString(nombre));
    // The final slash in the prefix matters: without it /datos/fotos2/x would count as being
    // inside /datos/fotos. An empty bucket or ".." fails as well, because a cleaned path contains
    // neither "//" nor "..".
    if (!ruta.startsWith(raiz + u'/' + QString::fromStdString(cubo) + u'/'))
        return {};
    return ruta.toStdString();
}

std::string ServicioStorage::rutaFichero(const std::string& cubo, const std::string& nombre) const
{
    return rutaFicheroEn(_ctx.ajustes.carpetaDatos, cubo, nombre);
}

// Matches the prefixes in order, the specific ones before the general bucket/name form, so a new
// route has to go above the final partir. Everything before the second identificar call runs
// without a caller identity, except the bucket routes, which identify on their own.
RespuestaHttp ServicioStorage::atender(const PeticionHttp& p, const std::string& recurso)
{
    using namespace ServicioStorageInterno;
    // Without a data folder no storage route is served, not even the bucket queries that would
    // need only the database.
    if (_ctx.ajustes.carpetaDatos.isEmpty())
        return error("500", "internal", "Storage sin carpeta de datos");
    if (recurso == "bucket" || recurso.rfind("bucket/", 0) == 0) {
        Identidad id;
        if (auto e = identificar(p, &id))
            return *e;
        if (p.metodo != "GET")
            return error("405", "method_not_allowed", "Method not allowed");
        return recurso == "bucket" ? cubos(p, id) : leerCubo(id, recurso.substr(7));
    }
    if (recurso.rfind("object/", 0) != 0)
        return error("404", "not_found", "Route not found");
    const std::string resto = recurso.substr(7);
    // Subida con un token de createSignedUploadUrl: el token da el derecho, no el portador.
    if (resto.rfind("upload/sign/", 0) == 0 && p.metodo == "PUT") {
        // This route must come before the general PUT below, which would read "upload" as the
        // bucket and "sign/..." as the object name.
        auto [c, n] = partir(resto.substr(12));
        return subirFirmado(p, c, n);
    }
    if (resto.rfind("public/", 0) == 0) {
        auto [c, n] = partir(resto.substr(7));
        return publico(p, c, n);
    }
    // GET and HEAD use a signature here; POST on the same path creates one further down, after the
    // caller has been identified.
    if (resto.rfind("sign/", 0) == 0 && (p.metodo == "GET" || p.metodo == "HEAD")) {
        auto [c, n] = partir(resto.substr(5));
        return usarFirma(p, c, n);
    }
    Identidad id;
    if (auto e = identificar(p, &id))
        return *e;
    if (resto == "move" && p.metodo == "POST")
        return moverOCopiar(p, id, false);
    if (resto == "copy" && p.metodo == "POST")
        return moverOCopiar(p, id, true);
    if (resto.rfind("list/", 0) == 0 && p.metodo == "POST")
        return listar(p, id, resto.substr(5));
    if (resto.rfind("sign/", 0) == 0 && p.metodo == "POST") {
        auto [c, n] = partir(resto.substr(5));
        // "sign/fotos" signs the list of paths in the body, "sign/fotos/a.png" signs that single
        // object.
        return n.empty() ? firmarVarios(p, id, c) : firmar(p, id, c, n);
    }
    if (resto.rfind("upload/sign/", 0) == 0 && p.metodo == "POST") {
        auto [c, n] = partir(resto.substr(12));
        return firmarSubida(p, id, c, n);
    }
    if (resto.rfind("info/", 0) == 0 && p.metodo == "GET") {
        std::string ruta = resto.substr(5);
        for (const char* prefijo : {"authenticated/", "public/"})
            if (ruta.rfind(prefijo, 0) == 0)
                ruta = ruta.substr(std::strlen(prefijo));
        auto [c, n] = partir(ruta);
        return info(id, c, n);
    }
    if (resto.rfind("authenticated/", 0) == 0 && (p.metodo == "GET" || p.metodo == "HEAD")) {
        auto [c, n] = partir(resto.substr(14));
        return descargar(p, id, c, n);
    }
    // What is left is the plain bucket/name form. DELETE works only on a bare bucket with the
    // names in the body, so DELETE with an object name in the path falls through to the 405.
    auto [c, n] = partir(resto);
    if (p.metodo == "DELETE" && n.empty())
        return borrar(p, id, c);
    if (p.metodo == "POST" || p.metodo == "PUT")
        return subir(p, id, c, n);
    if (p.metodo == "GET" || p.metodo == "HEAD")
        return descargar(p, id, c, n);
    return error("405", "method_not_allowed", "Method not allowed");
}

// Gets the bytes, type and cache policy of an upload, either from a raw body or from a multipart
// form. No value means the form was malformed or had no usable part.
std::optional<ServicioStorage::Contenido> ServicioStorage::contenido(const PeticionHttp& p)
{
    using namespace ServicioStorageInterno;
    const std::string tipoCuerpo = p.cabecera("content-type");
    std::string tipoMinusculas = tipoCuerpo;
    std::transform(tipoMinusculas.begin(), tipoMinusculas.end(), tipoMinusculas.begin(),
                   [](unsigned char ch) { return std::tolower(ch); });
    if (tipoMinusculas.rfind("multipart/form-data", 0) != 0) {
        // In a raw upload Cache-Control is stored as it was sent, whereas a form sends only the
        // seconds and the "max-age=" is added at the end of this method.
        Contenido c{p.cuerpo, tipoCuerpo.empty() ? "text/plain;charset=UTF-8" : tipoCuerpo,
                    p.cabecera("cache-control")};
        if (c.cache.empty())
            c.cache = "max-age=3600";
        return c;
    }
    // multipart/form-data: partes separadas por "--<límite>"; la del fichero es la que trae filename
    // (o la que no es cacheControl ni metadata).
    const auto parametros = parametrosCabecera(tipoCuerpo);
    const auto limite = parametros.find("boundary");
    if (limite == parametros.end() || limite->second.empty())
        return std::nullopt;
    const QByteArray separador = QByteArray("--") + QByteArray::fromStdString(limite->second);
    // The line break before a delimiter belongs to the delimiter, not to the data. Searching for
    // it together with the separator keeps it out of the stored bytes and ignores a "--boundary"
    // in the middle of a line.
    const QByteArray finParte = QByteArray("\r\n") + separador;
    const QByteArray& cuerpo = p.cuerpo;
    qsizetype pos = cuerpo.indexOf(separador);
    if (pos < 0)
        return std::nullopt;
    std::optional<Contenido> fichero;
    std::optional<Contenido> sinNombre;
    std::string cache;
    // At the top of each turn pos is at the start of a delimiter. "--X" followed by a line break
    // opens another part, and "--X--" closes the form.
    while (true) {
        pos += separador.size();
        if (cuerpo.mid(pos, 2) == "--")
            break;
        if (cuerpo.mid(pos, 2) == "\r\n")
            pos += 2;
        const qsizetype finCabeceras = cuerpo.indexOf("\r\n\r\n", pos);
        if (finCabeceras < 0)
            return std::nullopt;
        const qsizetype inicio = finCabeceras + 4;
        const qsizetype siguiente = cuerpo.indexOf(finParte, inicio);
        // A part that isn't followed by a delimiter means a truncated body; the whole upload is
        // refused rather than a cut file stored.
        if (siguiente < 0)
            return std::nullopt;
        std::string nombreCampo;
        bool conFilename = false;
        std::string tipo = "application/octet-stream";
        // Splitting on the line feed leaves a carriage return at the end of each header line;
        // trimmed takes it away.
        for (const auto& linea : cuerpo.mid(pos, finCabeceras - pos).split('\n')) {
            const auto dosPuntos = linea.indexOf(':');
            if (dosPuntos < 0)
                continue;
            const std::string nombre = linea.left(dosPuntos).trimmed().toLower().toStdString();
            const std::string valor = linea.mid(dosPuntos + 1).trimmed().toStdString();
            if (nombre == "content-type") {
                tipo = valor;
            } else if (nombre == "content-disposition") {
                const auto campos = parametrosCabecera(valor);
                if (auto n = campos.find("name"); n != campos.end())
                    nombreCampo = n->second;
                conFilename = campos.count("filename") > 0;
            }
        }
        const QByteArray datos = cuerpo.mid(inicio, siguiente - inicio);
        // The first part with a filename wins. A cacheControl field counts as the cache time only
        // without a filename, and the first other unnamed part is kept in reserve in case no file
        // part appears.
        if (nombreCampo == "cacheControl" && !conFilename)
            cache = datos.trimmed().toStdString();
        else if (conFilename && !fichero)
            fichero = Contenido{datos, tipo, {}};
        else if (nombreCampo != "metadata" && !sinNombre)
            sinNombre = Contenido{datos, tipo, {}};
        // Skips the two bytes of the line break so that pos is again on "--boundary", where the
        // loop expects it.
        pos = siguiente + 2;
    }
    if (!fichero)
        fichero = sinNombre;
    if (!fichero)
        return std::nullopt;
    // With cacheControl "60" the stored value is "max-age=60"; without the field it is
    // "max-age=3600".
    fichero->cache = "max-age=" + (cache.empty() ? std::string("3600") : cache);
    return fichero;
}

RespuestaHttp ServicioStorage::subir(const PeticionHttp& p, const Identidad& id, const std::string& c,
                                     const std::string& nombre)
{
    using namespace ServicioStorageInterno;
    const auto datos = contenido(p);
    if (!datos)
        return error("400", "InvalidRequest", "The multipart body could not be read");
    // PUT replaces an existing object, and POST does so only with x-upsert: true. The caller's own
    // identity goes to guardar, so the row rules decide on the upload.
    return guardar(id, c, nombre, *datos, p.metodo == "PUT" || p.cabecera("x-upsert") == "true", id.usuario);
}

// Common end of direct uploads, signed uploads and seeding. The row is written first, under the
// given identity, so an upload the database refuses never touches the disk; the file comes next
// and the confirmation last.
RespuestaHttp ServicioStorage::guardar(const Identidad& id, const std::string& c, const std::string& nombre,
                                       const Contenido& contenido, bool sobrescribir,
                                       const std::optional<std::string>& propietario)
{
    using namespace ServicioStorageInterno;
    if (!nombreValido(nombre))
        return claveNoValida(nombre);
    if (!cubo(c))
        return error("404", "Bucket not found", "Bucket not found");
    const std::string ruta = rutaFichero(c, nombre);
    if (ruta.empty())
        return claveNoValida(nombre);
    const QByteArray& bytes = contenido.datos;
    // El tamaño máximo del cubo (`file_size_limit`, sin él no hay), antes de escribir nada.
    if (const auto limite = limiteCubo(c); limite && bytes.size() > *limite)
        return error("413", "Payload too large", "The object exceeded the maximum allowed size");
    // The ETag is the MD5 of the content in hexadecimal, including the quotes that the HTTP header
    // requires.
    const std::string etag =
        "\"" + QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString() + "\"";
    // servirFichero and info read these keys back by name (eTag, size, mimetype, cacheControl), so
    // renaming one here changes what they answer for newly stored objects.
    const Json metadatos = {{"eTag", etag},
                            {"size", bytes.size()},
                            {"mimetype", contenido.tipo},
                            {"cacheControl", contenido.cache},
                            {"lastModified", ahoraIso()},
                            {"contentLength", bytes.size()},
                            {"httpStatusCode", 200}};

    TransaccionPg tx(_ctx.conexion, id.rol, id.claims, false);
    // Runs under the caller's rules, so a row they can't see looks absent. The INSERT then meets
    // the unique key on bucket and name, and errorPg turns that into the 409.
    auto existe =
        tx.ejecutar("SELECT id FROM storage.objects WHERE bucket_id = $1 AND name = $2", {c, nombre});
    if (!existe.ok())
        return errorPg(existe.error());
    std::string idObjeto;
    if (existe.filas() > 0) {
        if (!sobrescribir)
            return error("409", "Duplicate", "The resource already exists");
        // Only the metadata and the date change; whoever overwrites an object doesn't become its
        // owner.
        auto r = tx.ejecutar("UPDATE storage.objects SET metadata = $3::jsonb, updated_at = now() "
                             "WHERE bucket_id = $1 AND name = $2 RETURNING id",
                             {c, nombre, volcar(metadatos)});
        if (!r.ok())
            return errorPg(r.error());
        // Row-level security doesn't raise an error for rows an UPDATE may not touch, it just
        // leaves them out. The row was seen a moment ago, so no result here is answered as a lack
        // of permission.
        if (r.filas() == 0)
            return error("403", "Unauthorized", "new row violates row-level security policy");
        idObjeto = r.texto(0, 0);
    } else {
        auto r = tx.ejecutar("INSERT INTO storage.objects (bucket_id, name, owner, metadata) "
                             "VALUES ($1, $2, $3::uuid, $4::jsonb) RETURNING id",
                             {c, nombre, propietario, volcar(metadatos)});
        if (!r.ok())
            return errorPg(r.error());
        idObjeto = r.texto(0, 0);
    }
    // Escritura atómica: fichero temporal y renombrado; solo entonces se confirma la fila.
    QDir().mkpath(QFileInfo(QString::fromStdString(ruta)).absolutePath());
    // QSaveFile writes to a temporary file and puts it in place on commit, so a failed write
    // leaves the previous content as it was. It doesn't create folders, hence the mkpath before
    // it.
    QSaveFile fichero(QString::fromStdString(ruta));
    if (!fichero.open(QIODevice::WriteOnly) || fichero.write(bytes) != bytes.size() || !fichero.commit())
        return error("500", "internal", "No se pudo guardar el objeto");
    if (auto e = tx.confirmar())
        return errorPg(*e);
    return RespuestaHttp::json(200, Json{{"Key", c + "/" + nombre}, {"Id", idObjeto}});
}

// Loads the objects listed in a JSON manifest, with their files taken relative to raiz, and
// returns an empty string on success or the reason for stopping. It stops at the first failure,
// and the entries already stored stay, since each guardar confirms its own transaction.
std::string ServicioStorage::sembrar(const std::string& manifiesto, const std::string& raiz)
{
    QFile f(QString::fromStdString(manifiesto));
    if (!f.open(QIODevice::ReadOnly))
        return "no se puede leer " + manifiesto;
    // The false argument makes the parser return a discarded value instead of throwing, which is
    // what the next check looks for.
    const Json lista = Json::parse(f.readAll().toStdString(), nullptr, false);
    if (lista.is_discarded() || !lista.is_array())
        return "manifiesto no válido: " + manifiesto;
    Identidad servicio;
    servicio.rol = "service_role";
    servicio.claims = _ctx.claimsServicio();
    for (const auto& e : lista) {
        const std::string c = CamposJson::texto(e, "cubo").value_or("");
        const std::string nombre = CamposJson::texto(e, "nombre").value_or("");
        const std::string fichero = CamposJson::texto(e, "fichero").value_or("");
        if (!nombreValido(nombre) || fichero.empty())
            return "entrada no válida en " + manifiesto;
        if (!cubo(c))
            continue; // el esquema aún no tiene ese cubo
        QFile datos(QString::fromStdString(raiz + "/" + fichero));
        if (!datos.open(QIODevice::ReadOnly))
            return "no se puede leer " + fichero;
        const Contenido contenido{datos.readAll(),
                                  CamposJson::texto(e, "tipo").value_or("application/octet-stream"),
                                  "max-age=3600"};
        // Overwriting is on, so seeding again replaces the objects instead of failing with a
        // duplicate. The seeded rows have no owner.
        const RespuestaHttp r = guardar(servicio, c, nombre, contenido, true, std::nullopt);
        if (r.estado != 200)
            return "no se pudo sembrar " + c + "/" + nombre;
    }
    return {};
}

// Acts as the permission check for reads: it looks the row up under the given identity, and no
// value means missing, hidden or a failed query alike. A row with null metadata gives an empty
// object, so visible objects always return something.
std::optional<Json> ServicioStorage::metadatosVisibles(const Identidad& id, const std::string& c,
                                                       const std::string& nombre)
{
    TransaccionPg tx(_ctx.conexion, id.rol, id.claims, true);
    auto r = tx.ejecutar(
        "SELECT coalesce(metadata, '{}')::text FROM storage.objects WHERE bucket_id = $1 AND name = $2",
        {c, nombre});
    if (!r.ok() || r.filas() == 0)
        return std::nullopt;
    return Json::parse(r.texto(0, 0));
}

// Doesn't check any permission; callers must first obtain the metadata through metadatosVisibles
// with the right identity. The headers come from that metadata, with defaults where a key is
// missing, and the bytes from disk.
RespuestaHttp ServicioStorage::servirFichero(const PeticionHttp& p, const std::string& c,
                                             const std::string& nombre, const Json& metadatos)
{
    const std::string ruta = rutaFichero(c, nombre);
    QFile fichero(QString::fromStdString(ruta));
    if (ruta.empty() || !fichero.open(QIODevice::ReadOnly))
        return ServicioStorageInterno::noEncontrado();
    RespuestaHttp r;
    r.estado = 200;
    r.cabeceras.emplace_back("Content-Type", metadatos.value("mimetype", "application/octet-stream"));
    r.cabeceras.emplace_back("Cache-Control", metadatos.value("cacheControl", "no-cache"));
    r.cabeceras.emplace_back("ETag", metadatos.value("eTag", ""));
    // The date comes from the file on disk and not from lastModified in the metadata, so it can
    // differ from the one info gives.
    r.cabeceras.emplace_back(
        "Last-Modified", QFileInfo(fichero).lastModified().toUTC().toString(Qt::RFC2822Date).toStdString());
    if (p.tieneParametro("download")) {
        std::string archivo = p.parametro("download");
        // "?download=" without a value uses the last segment: "a/b.png" gives "b.png". With no
        // slash, npos + 1 is 0 and the whole name is used.
        if (archivo.empty())
            archivo = nombre.substr(nombre.find_last_of('/') + 1);
        std::string limpio;
        // Quotes would close the filename early and line breaks would end the header, so they are
        // dropped from the text, which comes from the request.
        for (char ch : archivo)
            if (ch != '"' && ch != '\r' && ch != '\n')
                limpio += ch;
        r.cabeceras.emplace_back("Content-Disposition", "attachment; filename=\"" + limpio + "\"");
    }
    // HEAD gets the same headers, and a missing file still gives the not found answer, but the
    // content isn't read.
    if (p.metodo != "HEAD")
        r.cuerpo = fichero.readAll();
    return r;
}

RespuestaHttp ServicioStorage::descargar(const PeticionHttp& p, const Identidad& id, const std::string& c,
                                         const std::string& nombre)
{
    if (!nombreValido(nombre))
        return ServicioStorageInterno::claveNoValida(nombre);
    auto m = metadatosVisibles(id, c, nombre);
    if (!m)
        return ServicioStorageInterno::noEncontrado();
    return servirFichero(p, c, nombre, *m);
}

// The bucket's public flag replaces the caller's rights, so the flag is checked before the row is
// read with the service identity. Only an object that is really missing then gives not found.
RespuestaHttp ServicioStorage::publico(const PeticionHttp& p, const std::string& c, const std::string& nombre)
{
    if (!nombreValido(nombre))
        return ServicioStorageInterno::claveNoValida(nombre);
    auto esPublico = cubo(c);
    if (!esPublico)
        return ServicioStorageInterno::error("404", "Bucket not found", "Bucket not found");
    if (!*esPublico)
        return ServicioStorageInterno::error("400", "InvalidRequest", "The bucket is not public");
    Identidad servicio;
    servicio.rol = "service_role";
    servicio.claims = _ctx.claimsServicio();
    auto m = metadatosVisibles(servicio, c, nombre);
    if (!m)
        return ServicioStorageInterno::noEncontrado();
    // Como el almacenamiento alojado: lo público se puede pedir desde cualquier origen (las páginas del
    // visor 3D, servidas por el esquema propio de la aplicación, bajan de aquí sus modelos).
    RespuestaHttp r = servirFichero(p, c, nombre, *m);
    r.cabeceras.emplace_back("Access-Control-Allow-Origin", "*");
    return r;
}

// Checks the caller's right to read now and puts the result in a token; usarFirma won't look at
// their rights again. Until it expires, the URL works for whoever holds it.
RespuestaHttp ServicioStorage::firmar(const PeticionHttp& p, const Identidad& id, const std::string& c,
                                      const std::string& nombre)
{
    using namespace ServicioStorageInterno;
    if (!nombreValido(nombre))
        return claveNoValida(nombre);
    const Json cuerpo = CamposJson::leer(p.cuerpo);
    const auto expira = CamposJson::entero(cuerpo, "expiresIn");
    if (!expira)
        return error("400", "InvalidRequest", "expiresIn is required");
    // The metadata itself isn't used, only the fact that this identity can see the row.
    if (!metadatosVisibles(id, c, nombre))
        return error("404", "not_found", "Object not found");
    const qint64 ahora = _ctx.ahora();
    const std::string token = Jwt::firmar(
        Json{{"url", c + "/" + nombre}, {"iat", ahora}, {"exp", CamposJson::sumar(ahora, *expira)}},
        _ctx.ajustes.secretoJwt);
    // La ruta va sin codificar, como en el servicio alojado: el cliente la codifica al componer la URL.
    return RespuestaHttp::json(200,
                               Json{{"signedURL", "/object/sign/" + c + "/" + nombre + "?token=" + token}});
}

// A path that fails doesn't fail the request: the answer is 200 with one entry per path, in the
// order received, holding either signedURL or error.
RespuestaHttp ServicioStorage::firmarVarios(const PeticionHttp& p, const Identidad& id, const std::string& c)
{
    using namespace ServicioStorageInterno;
    const Json cuerpo = CamposJson::leer(p.cuerpo);
    const auto expira = CamposJson::entero(cuerpo, "expiresIn");
    if (cuerpo.is_discarded() || !cuerpo.is_object() || !cuerpo.contains("paths") ||
        !cuerpo["paths"].is_array() || !expira)
        return error("400", "InvalidRequest", "paths and expiresIn are required");
    Json lista = Json::array();
    // Taken once, so all the URLs of one request expire at the same moment.
    const qint64 ahora = _ctx.ahora();
    for (const auto& ruta : cuerpo["paths"]) {
        // An element that isn't text becomes an empty name, which nombreValido refuses, so it gets
        // an error entry and the list keeps its length.
        const std::string nombre = ruta.is_string() ? ruta.get<std::string>() : std::string();
        Json e = {{"path", nombre}, {"signedURL", nullptr}, {"error", nullptr}};
        if (!nombreValido(nombre) || !metadatosVisibles(id, c, nombre)) {
            e["error"] = "Either the object does not exist or you do not have access to it";
        } else {
            const std::string token = Jwt::firmar(
                Json{{"url", c + "/" + nombre}, {"iat", ahora}, {"exp", CamposJson::sumar(ahora, *expira)}},
                _ctx.ajustes.secretoJwt);
            e["signedURL"] = "/object/sign/" + c + "/" + nombre + "?token=" + token;
        }
        lista.push_back(e);
    }
    return RespuestaHttp::json(200, lista);
}

// The token stands in for the caller: once its signature, expiry and url agree with the request,
// the object is read with the service identity.
RespuestaHttp ServicioStorage::usarFirma(const PeticionHttp& p, const std::string& c,
                                         const std::string& nombre)
{
    using namespace ServicioStorageInterno;
    if (!nombreValido(nombre))
        return claveNoValida(nombre);
    Jwt::Fallo fallo = Jwt::Fallo::Ninguno;
    // Sin margen para la caducidad de las URL firmadas: caducan cuando dicen.
    auto claims = Jwt::verificar(p.parametro("token"), _ctx.ajustes.secretoJwt, _ctx.ahora(), &fallo);
    if (!claims)
        return error("400", "InvalidJWT",
                     fallo == Jwt::Fallo::Caducado ? "jwt expired" : "invalid signature");
    // A second check that compares the exact time: with exp 1060 it still passes at 1060 and fails
    // at 1061.
    if (claims->contains("exp") && (*claims)["exp"].is_number() &&
        _ctx.ahora() > (*claims)["exp"].get<qint64>())
        return error("400", "InvalidJWT", "jwt expired");
    // Ties the token to one object, so the one signed for "fotos/a.png" doesn't open
    // "fotos/b.png".
    if (claims->value("url", "") != c + "/" + nombre)
        return error("400", "InvalidSignature", "The url do not match the signature");
    Identidad servicio;
    servicio.rol = "service_role";
    servicio.claims = _ctx.claimsServicio();
    auto m = metadatosVisibles(servicio, c, nombre);
    if (!m)
        return noEncontrado();
    return servirFichero(p, c, nombre, *m);
}

// Object names are flat, and folders are deduced from their slashes. With prefix "a", the rows
// "a/x.png", "a/sub/y.png" and "a/sub/z.png" give one folder "sub" and one file "x.png". Since
// folders only exist after this grouping, sorting, offset and limit are applied here and not in
// the SQL.
RespuestaHttp ServicioStorage::listar(const PeticionHttp& p, const Identidad& id, const std::string& c)
{
    using namespace ServicioStorageInterno;
    const Json cuerpo = CamposJson::leer(p.cuerpo);
    if (cuerpo.is_discarded() || !cuerpo.is_object() || !cuerpo.contains("prefix") ||
        !cuerpo["prefix"].is_string())
        return error("400", "InvalidRequest", "prefix is required");
    if (!cubo(c))
        return error("404", "Bucket not found", "Bucket not found");
    std::string prefijo = cuerpo["prefix"].get<std::string>();
    // "a", "a/" and "a//" all end as the base "a/", and an empty prefix lists the root. The slash
    // keeps "ab/x" out of the listing of "a".
    while (!prefijo.empty() && prefijo.back() == '/')
        prefijo.pop_back();
    const std::string base = prefijo.empty() ? std::string() : prefijo + "/";
    const long long limite = CamposJson::entero(cuerpo, "limit").value_or(100);
    const long long desplazamiento = CamposJson::entero(cuerpo, "offset").value_or(0);
    const std::string buscar = CamposJson::texto(cuerpo, "search").value_or("");
    const Json orden = CamposJson::objeto(cuerpo, "sortBy");
    const std::string columna = CamposJson::texto(orden, "column").value_or("name");
    const bool ascendente = CamposJson::texto(orden, "order") != "desc";
    static const std::set<std::string> columnas = {"name", "created_at", "updated_at", "last_accessed_at"};
    // The sort below uses this name as a key of the row's JSON, and looking up a missing key in a
    // constant Json is undefined. Every column in the set must therefore also be in the
    // json_build_object of the query.
    if (!columnas.count(columna))
        return error("400", "InvalidRequest", "Invalid sort column");

    // Bajo las reglas de fila, LIKE (que no es a prueba de fugas) solo se evalúa tras ellas, fila a fila, y
    // no sirve para recorrer el índice: el prefijo va también como rango de bytes ("c/" hasta "c0", la
    // barra más uno), que sí lo es, y el listado lee solo las filas de la carpeta.
    std::string consulta =
        "SELECT json_build_object('name', name, 'id', id, 'updated_at', updated_at, 'created_at', "
        "created_at, 'last_accessed_at', last_accessed_at, 'metadata', metadata)::text "
        "FROM storage.objects WHERE bucket_id = $1 AND name LIKE $2";
    // The base is escaped for LIKE so that "a_b/" doesn't also match "axb/"; the range bounds
    // further down go unescaped because those operators have no wildcards.
    Parametros parametros = {c, escaparLike(base) + "%"};
    if (!base.empty()) {
        std::string hasta = base;
        hasta.back() = static_cast<char>(hasta.back() + 1);
        consulta += " AND name ~>=~ $3 AND name ~<~ $4";
        parametros.push_back(base);
        parametros.push_back(hasta);
    }
    TransaccionPg tx(_ctx.conexion, id.rol, id.claims, true);
    auto r = tx.ejecutar(consulta, parametros);
    if (!r.ok())
        return errorPg(r.error());
    std::vector<Json> carpetas, ficheros;
    std::set<std::string> vistas;
    for (int i = 0; i < r.filas(); ++i) {
        Json o = Json::parse(r.texto(0 + i, 0));
        // The query guarantees that the name starts with base, so cutting base.size() bytes leaves
        // the path relative to the folder.
        const std::string resto = o["name"].get<std::string>().substr(base.size());
        const auto barra = resto.find('/');
        const std::string nombre = barra == std::string::npos ? resto : resto.substr(0, barra);
        // The search is case-sensitive and looks only at the entry at this level, the file name or
        // the first folder, not at the rest of the path.
        if (!buscar.empty() && nombre.find(buscar) == std::string::npos)
            continue;
        if (barra != std::string::npos) {
            // insert tells whether the name is new, so a folder with many objects inside appears
            // once. Its null id is what sets it apart from a file in the answer.
            if (vistas.insert(nombre).second)
                carpetas.push_back(Json{{"name", nombre},
                                        {"id", nullptr},
                                        {"updated_at", nullptr},
                                        {"created_at", nullptr},
                                        {"last_accessed_at", nullptr},
                                        {"metadata", nullptr}});
            continue;
        }
        o["name"] = nombre;
        ficheros.push_back(o);
    }
    auto porNombre = [](const Json& a, const Json& b) {
        return a["name"].get<std::string>() < b["name"].get<std::string>();
    };
    std::sort(carpetas.begin(), carpetas.end(), porNombre);
    // Values are compared as text, and a null date counts as empty, so it comes first in ascending
    // order. The stable sort keeps rows with equal values in the order they were read.
    std::stable_sort(ficheros.begin(), ficheros.end(), [&columna, ascendente](const Json& a, const Json& b) {
        const std::string x = a[columna].is_string() ? a[columna].get<std::string>() : std::string();
        const std::string y = b[columna].is_string() ? b[columna].get<std::string>() : std::string();
        return ascendente ? x < y : y < x;
    });
    // Folders have no dates, so they are reversed only when sorting by name; for the other columns
    // they stay alphabetical in both directions.
    if (!ascendente && columna == "name")
        std::reverse(carpetas.begin(), carpetas.end());
    Json lista = Json::array();
    long long i = 0;
    // Folders come before files and share one count for offset and limit. With two folders, three
    // files, offset 1 and limit 2, the page holds the second folder and the first file. The break
    // leaves only the inner loop, but a full list stops the next group at its first entry past the
    // offset.
    for (auto* grupo : {&carpetas, &ficheros})
        for (const auto& o : *grupo) {
            if (i++ < desplazamiento)
                continue;
            if (static_cast<long long>(lista.size()) >= limite)
                break;
            lista.push_back(o);
        }
    return RespuestaHttp::json(200, lista);
}

// Deletes the rows under the caller's rules and then the files of those rows alone. Names that
// don't exist or that the caller may not delete are simply absent from the answer, without an
// error.
RespuestaHttp ServicioStorage::borrar(const PeticionHttp& p, const Identidad& id, const std::string& c)
{
    using namespace ServicioStorageInterno;
    const Json cuerpo = CamposJson::leer(p.cuerpo);
    if (cuerpo.is_discarded() || !cuerpo.is_object() || !cuerpo.contains("prefixes") ||
        !cuerpo["prefixes"].is_array())
        return error("400", "InvalidRequest", "prefixes is required");
    std::vector<std::string> nombres;
    for (const auto& n : cuerpo["prefixes"]) {
        // One invalid name refuses the whole request before anything is deleted.
        if (!n.is_string() || !nombreValido(n.get<std::string>()))
            return claveNoValida(n.is_string() ? n.get<std::string>() : volcar(n));
        nombres.push_back(n.get<std::string>());
    }
    TransaccionPg tx(_ctx.conexion, id.rol, id.claims, false);
    auto r = tx.ejecutar(
        "DELETE FROM storage.objects WHERE bucket_id = $1 AND name IN "
        "(SELECT json_array_elements_text($2::json)) "
        "RETURNING json_build_object('name', name, 'bucket_id', bucket_id, 'id', id, 'owner', owner, "
        "'updated_at', updated_at, 'created_at', created_at, 'last_accessed_at', last_accessed_at, "
        "'metadata', metadata)::text",
        {c, volcar(Json(nombres))});
    if (!r.ok())
        return errorPg(r.error());
    Json lista = Json::array();
    std::vector<std::string> borrados;
    for (int i = 0; i < r.filas(); ++i) {
        Json o = Json::parse(r.texto(i, 0));
        borrados.push_back(o["name"].get<std::string>());
        lista.push_back(std::move(o));
    }
    // Files can't be rolled back, so they are removed only after the deletion is confirmed; if
    // that fails, rows and files both remain.
    if (auto e = tx.confirmar())
        return errorPg(*e);
    for (const auto& n : borrados)
        if (const auto ruta = rutaFichero(c, n); !ruta.empty())
            QFile::remove(QString::fromStdString(ruta));
    return RespuestaHttp::json(200, lista);
}

// Both operations share the checks and the order of steps, and differ in the SQL, the disk call
// and how a failure is undone. A move renames the row and keeps its id and owner; a copy creates a
// new row owned by the caller with the same metadata.
RespuestaHttp ServicioStorage::moverOCopiar(const PeticionHttp& p, const Identidad& id, bool copiar)
{
    using namespace ServicioStorageInterno;
    const Json cuerpo = CamposJson::leer(p.cuerpo);
    if (cuerpo.is_discarded() || !cuerpo.is_object())
        return error("400", "InvalidRequest", "Invalid body");
    const std::string c = CamposJson::texto(cuerpo, "bucketId").value_or("");
    const std::string origen = CamposJson::texto(cuerpo, "sourceKey").value_or("");
    const std::string destino = CamposJson::texto(cuerpo, "destinationKey").value_or("");
    if (!nombreValido(origen))
        return claveNoValida(origen);
    if (!nombreValido(destino))
        return claveNoValida(destino);
    if (!cubo(c))
        return error("404", "Bucket not found", "Bucket not found");
    const std::string rutaOrigen = rutaFichero(c, origen);
    const std::string rutaDestino = rutaFichero(c, destino);
    if (rutaOrigen.empty() || rutaDestino.empty())
        return claveNoValida(destino);

    TransaccionPg tx(_ctx.conexion, id.rol, id.claims, false);
    auto ocupado =
        tx.ejecutar("SELECT 1 FROM storage.objects WHERE bucket_id = $1 AND name = $2", {c, destino});
    if (!ocupado.ok())
        return errorPg(ocupado.error());
    // Neither operation overwrites. Moving a visible object onto its own name also ends here,
    // because the row found is its own.
    if (ocupado.filas() > 0)
        return error("409", "Duplicate", "The resource already exists");
    ResultadoPg r = copiar ? tx.ejecutar("INSERT INTO storage.objects (bucket_id, name, owner, metadata) "
                                         "SELECT bucket_id, $3, $4::uuid, metadata FROM storage.objects "
                                         "WHERE bucket_id = $1 AND name = $2 RETURNING id",
                                         {c, origen, destino, id.usuario})
                           : tx.ejecutar("UPDATE storage.objects SET name = $3, updated_at = now() "
                                         "WHERE bucket_id = $1 AND name = $2 RETURNING id",
                                         {c, origen, destino});
    if (!r.ok())
        return errorPg(r.error());
    // No row means that the origin doesn't exist or that the row rules hide it from the caller.
    if (r.filas() == 0)
        return noEncontrado();
    QDir().mkpath(QFileInfo(QString::fromStdString(rutaDestino)).absolutePath());
    // Sin fila, lo que quede en el disco con ese nombre no es un objeto (su fila se borró a mano en la base):
    // el destino está libre, como en el servicio alojado, y no impide copiar ni mover.
    QFile::remove(QString::fromStdString(rutaDestino));
    // QFile::copy and QFile::rename refuse to replace an existing file, which is why the leftover
    // at the destination is removed first.
    const bool hecho =
        copiar ? QFile::copy(QString::fromStdString(rutaOrigen), QString::fromStdString(rutaDestino))
               : QFile::rename(QString::fromStdString(rutaOrigen), QString::fromStdString(rutaDestino));
    if (!hecho)
        return error("500", "internal", "No se pudo mover el objeto");
    if (auto e = tx.confirmar()) {
        // The disk has already changed when the confirmation fails, so it is put back to match the
        // rows: a move is renamed back and a copy is deleted.
        if (!copiar)
            QFile::rename(QString::fromStdString(rutaDestino), QString::fromStdString(rutaOrigen));
        else
            QFile::remove(QString::fromStdString(rutaDestino));
        return errorPg(*e);
    }
    if (copiar)
        return RespuestaHttp::json(200, Json{{"Key", c + "/" + destino}});
    return RespuestaHttp::json(200, Json{{"message", "Successfully moved"}});
}

// Answers from the row alone, without opening the file. The size and type are those recorded at
// upload, and they come out null if the metadata lacks them.
RespuestaHttp ServicioStorage::info(const Identidad& id, const std::string& c, const std::string& nombre)
{
    using namespace ServicioStorageInterno;
    if (!nombreValido(nombre))
        return claveNoValida(nombre);
    TransaccionPg tx(_ctx.conexion, id.rol, id.claims, true);
    auto r = tx.ejecutar(
        "SELECT json_build_object('id', id, 'name', name, 'bucket_id', bucket_id, "
        "'size', (metadata ->> 'size')::bigint, 'content_type', metadata ->> 'mimetype', "
        "'cache_control', metadata ->> 'cacheControl', 'etag', metadata ->> 'eTag', 'metadata', '{}'::json, "
        "'last_modified', updated_at, 'created_at', created_at)::text "
        "FROM storage.objects WHERE bucket_id = $1 AND name = $2",
        {c, nombre});
    if (!r.ok())
        return errorPg(r.error());
    if (r.filas() == 0)
        return noEncontrado();
    // The database already returns the finished JSON, so it is passed on as text without parsing
    // it.
    return RespuestaHttp::jsonTexto(200, r.texto(0, 0));
}

// Gives out a token that lets its holder upload one object later without an identity of their own.
// The bucket, the overwriting and the signer's rights are all settled here, because subirFirmado
// stores with the service identity.
RespuestaHttp ServicioStorage::firmarSubida(const PeticionHttp& p, const Identidad& id, const std::string& c,
                                            const std::string& nombre)
{
    using namespace ServicioStorageInterno;
    if (!nombreValido(nombre))
        return claveNoValida(nombre);
    if (!cubo(c))
        return error("404", "Bucket not found", "Bucket not found");
    const bool sobrescribir = p.cabecera("x-upsert") == "true";
    // Quien firma ha de poder hacer la subida: se prueba con sus derechos y se deshace.
    {
        TransaccionPg tx(_ctx.conexion, id.rol, id.claims, false);
        auto existe =
            tx.ejecutar("SELECT 1 FROM storage.objects WHERE bucket_id = $1 AND name = $2", {c, nombre});
        if (!existe.ok())
            return errorPg(existe.error());
        if (existe.filas() > 0 && !sobrescribir)
            return error("409", "Duplicate", "The resource already exists");
        // Tries the same kind of statement that guardar would run, an UPDATE or an INSERT, so the
        // same row rules answer.
        auto prueba = existe.filas() > 0 ? tx.ejecutar("UPDATE storage.objects SET updated_at = now() "
                                                       "WHERE bucket_id = $1 AND name = $2 RETURNING id",
                                                       {c, nombre})
                                         : tx.ejecutar("INSERT INTO storage.objects (bucket_id, name, owner) "
                                                       "VALUES ($1, $2, $3::uuid) RETURNING id",
                                                       {c, nombre, id.usuario});
        if (!prueba.ok())
            return errorPg(prueba.error());
        if (prueba.filas() == 0)
            return error("403", "Unauthorized", "new row violates row-level security policy");
        // The trial must not stay: an INSERT would leave a row without a file, and the upload
        // itself would then meet a duplicate.
        tx.deshacer();
    }
    const qint64 ahora = _ctx.ahora();
    // The expiry is fixed at two hours, as JWT times are in seconds: signed at 1000, the token
    // carries exp 8200. It also holds the upsert choice, so that is decided by the signer and not
    // by the one who uploads.
    Json claims = {
        {"url", c + "/" + nombre}, {"upsert", sobrescribir}, {"iat", ahora}, {"exp", ahora + 7200}};
    // The signer travels in the token because the upload runs as the service, which would
    // otherwise leave the object without an owner.
    if (id.usuario)
        claims["owner"] = *id.usuario;
    const std::string token = Jwt::firmar(claims, _ctx.ajustes.secretoJwt);
    return RespuestaHttp::json(
        200, Json{{"url", "/object/upload/sign/" + c + "/" + nombre + "?token=" + token}, {"token", token}});
}

// Checks the token before reading the body, then stores with the service identity and the owner
// and upsert from the token. An x-upsert header on this request has no effect.
RespuestaHttp ServicioStorage::subirFirmado(const PeticionHttp& p, const std::string& c,
                                            const std::string& nombre)
{
    using namespace ServicioStorageInterno;
    if (!nombreValido(nombre))
        return claveNoValida(nombre);
    Jwt::Fallo fallo = Jwt::Fallo::Ninguno;
    auto claims = Jwt::verificar(p.parametro("token"), _ctx.ajustes.secretoJwt, _ctx.ahora(), &fallo);
    if (!claims)
        return error("400", "InvalidJWT",
                     fallo == Jwt::Fallo::Caducado ? "jwt expired" : "invalid signature");
    if (claims->contains("exp") && (*claims)["exp"].is_number() &&
        _ctx.ahora() > (*claims)["exp"].get<qint64>())
        return error("400", "InvalidJWT", "jwt expired");
    if (claims->value("url", "") != c + "/" + nombre)
        return error("400", "InvalidSignature", "The url do not match the signature");
    const auto datos = contenido(p);
    if (!datos)
        return error("400", "InvalidRequest", "The multipart body could not be read");
    Identidad servicio;
    servicio.rol = "service_role";
    servicio.claims = _ctx.claimsServicio();
    // Anything other than a true boolean counts as not overwriting, so an existing object then
    // gives the 409.
    const bool sobrescribir =
        claims->contains("upsert") && (*claims)["upsert"].is_boolean() && (*claims)["upsert"].get<bool>();
    const std::string propietario = claims->value("owner", "");
    return guardar(servicio, c, nombre, *datos, sobrescribir,
                   propietario.empty() ? std::nullopt : std::optional<std::string>(propietario));
}

// Lists the buckets the caller's row rules let them see, with search, order and paging done in the
// SQL.
RespuestaHttp ServicioStorage::cubos(const PeticionHttp& p, const Identidad& id)
{
    using namespace ServicioStorageInterno;
    static const std::set<std::string> columnas = {"id", "name", "created_at", "updated_at"};
    std::string columna = p.parametro("sortColumn");
    if (columna.empty())
        columna = "name";
    // A column name can't be a bound parameter and is joined to the query text below, so only the
    // names in this set may reach it. The direction is likewise one of two constants.
    if (!columnas.count(columna))
        return error("400", "InvalidRequest", "Invalid sort column");
    const std::string sentido = p.parametro("sortOrder") == "desc" ? " DESC" : " ASC";
    Parametros parametros{std::string(), std::string(), std::string()};
    // An empty search gives "%%", which matches every name. ILIKE ignores case, unlike the search
    // in listar.
    parametros[0] = "%" + escaparLike(p.parametro("search")) + "%";
    const auto limite = p.parametro("limit");
    const auto desplazamiento = p.parametro("offset");
    auto entero = [](const std::string& s) {
        // Up to nine digits, so the text always converts to bigint; a sign, a space or a longer
        // number makes it count as not given.
        return !s.empty() && s.size() < 10 && std::all_of(s.begin(), s.end(), ::isdigit);
    };
    // Without a usable limit the parameter is NULL, and LIMIT NULL returns all rows in PostgreSQL.
    parametros[1] = entero(limite) ? std::optional<std::string>(limite) : std::nullopt;
    parametros[2] = entero(desplazamiento) ? desplazamiento : std::string("0");
    TransaccionPg tx(_ctx.conexion, id.rol, id.claims, true);
    // json_agg over no rows gives NULL, and the coalesce turns that into an empty list.
    auto r =
        tx.ejecutar("SELECT coalesce(json_agg(_b), '[]')::text FROM (SELECT id, name, '' AS owner, public, "
                    "'STANDARD' AS type, file_size_limit, allowed_mime_types, created_at, updated_at "
                    "FROM storage.buckets WHERE name ILIKE $1 ORDER BY " +
                        columna + sentido + " LIMIT $2::bigint OFFSET $3::bigint) _b",
                    parametros);
    if (!r.ok())
        return errorPg(r.error());
    return RespuestaHttp::jsonTexto(200, r.texto(0, 0));
}

// Unlike cubo, this asks with the caller's identity, so a bucket hidden from them gives the same
// 404 as one that doesn't exist.
RespuestaHttp ServicioStorage::leerCubo(const Identidad& id, const std::string& c)
{
    using namespace ServicioStorageInterno;
    TransaccionPg tx(_ctx.conexion, id.rol, id.claims, true);
    auto r = tx.ejecutar("SELECT row_to_json(_b)::text FROM (SELECT id, name, '' AS owner, public, "
                         "'STANDARD' AS type, file_size_limit, allowed_mime_types, created_at, updated_at "
                         "FROM storage.buckets WHERE id = $1) _b",
                         {c});
    if (!r.ok())
        return errorPg(r.error());
    if (r.filas() == 0)
        return error("404", "Bucket not found", "Bucket not found");
    return RespuestaHttp::jsonTexto(200, r.texto(0, 0));
}

// Reads straight from disk without looking at storage.objects or at any identity, so the caller
// must already have decided that access is allowed. An empty file gives an empty array, which is
// different from no value.
std::optional<QByteArray> ServicioStorage::leerComoServicio(const std::string& c,
                                                            const std::string& nombre) const
{
    if (!nombreValido(nombre) || _ctx.ajustes.carpetaDatos.isEmpty())
        return std::nullopt;
    const std::string ruta = rutaFichero(c, nombre);
    QFile fichero(QString::fromStdString(ruta));
    if (ruta.empty() || !fichero.open(QIODevice::ReadOnly))
        return std::nullopt;
    return fichero.readAll();
}

// Writes the row inside the caller's transaction and doesn't confirm it: the caller must do so
// after an empty string, and must not after a message. The file is already in place on return,
// before that confirmation.
std::string ServicioStorage::guardarComoServicio(TransaccionPg& tx, const std::string& c,
                                                 const std::string& nombre, const QByteArray& bytes,
                                                 const std::string& tipo)
{
    using namespace ServicioStorageInterno;
    if (!nombreValido(nombre) || _ctx.ajustes.carpetaDatos.isEmpty())
        return "nombre de objeto no válido";
    const std::string ruta = rutaFichero(c, nombre);
    if (ruta.empty())
        return "nombre de objeto no válido";
    const std::string etag =
        "\"" + QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex().toStdString() + "\"";
    const Json metadatos = {{"eTag", etag},
                            {"size", bytes.size()},
                            {"mimetype", tipo},
                            {"cacheControl", "no-cache"},
                            {"lastModified", ahoraIso()},
                            {"contentLength", bytes.size()},
                            {"httpStatusCode", 200}};
    // Inserts or overwrites in one statement, which needs the unique key on bucket and name. An
    // existing row keeps its id and owner.
    auto r = tx.ejecutar("INSERT INTO storage.objects (bucket_id, name, metadata) VALUES ($1, $2, $3::jsonb) "
                         "ON CONFLICT (bucket_id, name) DO UPDATE SET metadata = EXCLUDED.metadata, "
                         "updated_at = now()",
                         {c, nombre, volcar(metadatos)});
    if (!r.ok())
        return r.error().mensaje;
    QDir().mkpath(QFileInfo(QString::fromStdString(ruta)).absolutePath());
    QSaveFile fichero(QString::fromStdString(ruta));
    if (!fichero.open(QIODevice::WriteOnly) || fichero.write(bytes) != bytes.size() || !fichero.commit())
        return "no se pudo guardar el objeto";
    return {};
}

// Removes from disk the files whose names wait in devstack.objetos_por_borrar. It returns nothing
// and gives up quietly if the queue can't be read or confirmed.
void ServicioStorage::vaciarColaBorrado()
{
    if (_ctx.ajustes.carpetaDatos.isEmpty())
        return;
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), false);
    // Reads and empties the queue in a single statement, so an entry added meanwhile isn't deleted
    // without having been returned.
    auto r = tx.ejecutar("DELETE FROM devstack.objetos_por_borrar RETURNING bucket_id, name");
    // confirmar returns an error when it fails, so a true value here means the queue wasn't
    // emptied, and no file is touched.
    if (!r.ok() || tx.confirmar())
        return;
    for (int f = 0; f < r.filas(); ++f) {
        const std::string nombre = r.texto(f, 1);
        // Un objeto del mismo nombre subido otra vez después ya no es el que se borró.
        if (!nombreValido(nombre) || cubo(r.texto(f, 0)) == std::nullopt)
            continue;
        TransaccionPg consulta(_ctx.conexion, "service_role", _ctx.claimsServicio(), true);
        auto sigue = consulta.ejecutar("SELECT 1 FROM storage.objects WHERE bucket_id = $1 AND name = $2",
                                       {r.texto(f, 0), nombre});
        // If the query fails the file is kept, because there is then no proof that its row is
        // gone.
        if (!sigue.ok() || sigue.filas() > 0)
            continue;
        if (const std::string ruta = rutaFichero(r.texto(f, 0), nombre); !ruta.empty())
            QFile::remove(QString::fromStdString(ruta));
    }
}
