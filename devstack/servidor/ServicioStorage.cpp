#include "ServicioStorage.h"

#include "Jwt.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <algorithm>
#include <set>

namespace ServicioStorageInterno {

RespuestaHttp error(const std::string& estado, const std::string& error, const std::string& mensaje)
{
    // El servicio alojado responde 400 a todo salvo a los 500; el estado real va en statusCode.
    return RespuestaHttp::json(estado == "500" ? 500 : 400,
                               Json{{"statusCode", estado}, {"error", error}, {"message", mensaje}});
}

RespuestaHttp noEncontrado()
{
    return error("404", "not_found", "Object not found");
}

RespuestaHttp errorPg(const ErrorPg& e)
{
    if (e.codigo == "42501")
        return error("403", "Unauthorized", "new row violates row-level security policy");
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
    if (barra == std::string::npos)
        return {s, {}};
    return {s.substr(0, barra), s.substr(barra + 1)};
}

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

std::string ahoraIso()
{
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs).toStdString();
}

} // namespace ServicioStorageInterno

bool ServicioStorage::nombreValido(const std::string& nombre)
{
    if (nombre.empty() || nombre.size() > 1024 || nombre.front() == '/' || nombre.back() == '/')
        return false;
    std::string segmento;
    auto segmentoValido = [](const std::string& s) { return !s.empty() && s != "." && s != ".."; };
    for (char c : nombre) {
        const auto u = static_cast<unsigned char>(c);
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
    return segmentoValido(segmento);
}

bool ServicioStorage::sinClave(const PeticionHttp& p)
{
    const std::string& r = p.ruta;
    if (p.metodo != "GET" && p.metodo != "HEAD")
        return false;
    return r.rfind("/storage/v1/object/public/", 0) == 0 || r.rfind("/storage/v1/object/sign/", 0) == 0;
}

std::optional<RespuestaHttp> ServicioStorage::identificar(const PeticionHttp& p, Identidad* id)
{
    const std::string autorizacion = p.cabecera("authorization");
    std::string token;
    if (autorizacion.size() > 7 &&
        (autorizacion.rfind("Bearer ", 0) == 0 || autorizacion.rfind("bearer ", 0) == 0))
        token = autorizacion.substr(7);
    if (token.empty())
        token = _ctx.claveAnon;
    Jwt::Fallo fallo = Jwt::Fallo::Ninguno;
    auto claims = Jwt::verificar(token, _ctx.ajustes.secretoJwt, _ctx.ahora(), &fallo);
    const std::string rol = claims ? claims->value("role", "") : std::string();
    if (!claims || (rol != "anon" && rol != "authenticated" && rol != "service_role"))
        return ServicioStorageInterno::error(
            "400", "InvalidJWT",
            fallo == Jwt::Fallo::Caducado ? "\"exp\" claim timestamp check failed" : "invalid signature");
    id->rol = rol;
    id->claims = claims->dump();
    if (claims->contains("sub") && (*claims)["sub"].is_string())
        id->usuario = (*claims)["sub"].get<std::string>();
    return std::nullopt;
}

std::optional<bool> ServicioStorage::cubo(const std::string& nombre)
{
    TransaccionPg tx(_ctx.conexion, "service_role", _ctx.claimsServicio(), true);
    auto r = tx.ejecutar("SELECT public FROM storage.buckets WHERE id = $1", {nombre});
    if (!r.ok() || r.filas() == 0)
        return std::nullopt;
    return r.texto(0, 0) == "t";
}

std::string ServicioStorage::rutaFichero(const std::string& cubo, const std::string& nombre) const
{
    // Nombre y cubo ya validados; aun así se comprueba que la ruta queda dentro de la carpeta.
    const QString raiz = QDir(_ctx.ajustes.carpetaDatos).absolutePath();
    const QString ruta =
        QDir::cleanPath(raiz + u'/' + QString::fromStdString(cubo) + u'/' + QString::fromStdString(nombre));
    if (!ruta.startsWith(raiz + u'/' + QString::fromStdString(cubo) + u'/'))
        return {};
    return ruta.toStdString();
}

RespuestaHttp ServicioStorage::atender(const PeticionHttp& p, const std::string& recurso)
{
    using namespace ServicioStorageInterno;
    if (_ctx.ajustes.carpetaDatos.isEmpty())
        return error("500", "internal", "Storage sin carpeta de datos");
    if (recurso.rfind("object/", 0) != 0)
        return error("404", "not_found", "Route not found");
    const std::string resto = recurso.substr(7);
    if (resto.rfind("public/", 0) == 0) {
        auto [c, n] = partir(resto.substr(7));
        return publico(p, c, n);
    }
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
        return n.empty() ? firmarVarios(p, id, c) : firmar(p, id, c, n);
    }
    if (resto.rfind("authenticated/", 0) == 0 && p.metodo == "GET") {
        auto [c, n] = partir(resto.substr(14));
        return descargar(p, id, c, n);
    }
    auto [c, n] = partir(resto);
    if (p.metodo == "DELETE" && n.empty())
        return borrar(p, id, c);
    if (p.metodo == "POST" || p.metodo == "PUT")
        return subir(p, id, c, n);
    if (p.metodo == "GET" || p.metodo == "HEAD")
        return descargar(p, id, c, n);
    return error("405", "method_not_allowed", "Method not allowed");
}

RespuestaHttp ServicioStorage::subir(const PeticionHttp& p, const Identidad& id, const std::string& c,
                                     const std::string& nombre)
{
    using namespace ServicioStorageInterno;
    if (!nombreValido(nombre))
        return claveNoValida(nombre);
    if (!cubo(c))
        return error("404", "Bucket not found", "Bucket not found");
    const std::string ruta = rutaFichero(c, nombre);
    if (ruta.empty())
        return claveNoValida(nombre);
    const bool sobrescribir = p.metodo == "PUT" || p.cabecera("x-upsert") == "true";
    std::string tipo = p.cabecera("content-type");
    if (tipo.empty())
        tipo = "text/plain;charset=UTF-8";
    std::string cache = p.cabecera("cache-control");
    if (cache.empty())
        cache = "max-age=3600";
    const std::string etag =
        "\"" + QCryptographicHash::hash(p.cuerpo, QCryptographicHash::Md5).toHex().toStdString() + "\"";
    const Json metadatos = {
        {"eTag", etag},          {"size", p.cuerpo.size()},    {"mimetype", tipo},
        {"cacheControl", cache}, {"lastModified", ahoraIso()}, {"contentLength", p.cuerpo.size()},
        {"httpStatusCode", 200}};

    TransaccionPg tx(_ctx.conexion, id.rol, id.claims, false);
    auto existe =
        tx.ejecutar("SELECT id FROM storage.objects WHERE bucket_id = $1 AND name = $2", {c, nombre});
    if (!existe.ok())
        return errorPg(existe.error());
    std::string idObjeto;
    if (existe.filas() > 0) {
        if (!sobrescribir)
            return error("409", "Duplicate", "The resource already exists");
        auto r = tx.ejecutar("UPDATE storage.objects SET metadata = $3::jsonb, updated_at = now() "
                             "WHERE bucket_id = $1 AND name = $2 RETURNING id",
                             {c, nombre, metadatos.dump()});
        if (!r.ok())
            return errorPg(r.error());
        if (r.filas() == 0)
            return error("403", "Unauthorized", "new row violates row-level security policy");
        idObjeto = r.texto(0, 0);
    } else {
        auto r = tx.ejecutar("INSERT INTO storage.objects (bucket_id, name, owner, metadata) "
                             "VALUES ($1, $2, $3::uuid, $4::jsonb) RETURNING id",
                             {c, nombre, id.usuario, metadatos.dump()});
        if (!r.ok())
            return errorPg(r.error());
        idObjeto = r.texto(0, 0);
    }
    // Escritura atómica: fichero temporal y renombrado; solo entonces se confirma la fila.
    QDir().mkpath(QFileInfo(QString::fromStdString(ruta)).absolutePath());
    QSaveFile fichero(QString::fromStdString(ruta));
    if (!fichero.open(QIODevice::WriteOnly) || fichero.write(p.cuerpo) != p.cuerpo.size() ||
        !fichero.commit())
        return error("500", "internal", "No se pudo guardar el objeto");
    if (auto e = tx.confirmar())
        return errorPg(*e);
    return RespuestaHttp::json(200, Json{{"Key", c + "/" + nombre}, {"Id", idObjeto}});
}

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
    r.cabeceras.emplace_back(
        "Last-Modified", QFileInfo(fichero).lastModified().toUTC().toString(Qt::RFC2822Date).toStdString());
    if (p.tieneParametro("download")) {
        std::string archivo = p.parametro("download");
        if (archivo.empty())
            archivo = nombre.substr(nombre.find_last_of('/') + 1);
        std::string limpio;
        for (char ch : archivo)
            if (ch != '"' && ch != '\r' && ch != '\n')
                limpio += ch;
        r.cabeceras.emplace_back("Content-Disposition", "attachment; filename=\"" + limpio + "\"");
    }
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
    return servirFichero(p, c, nombre, *m);
}

RespuestaHttp ServicioStorage::firmar(const PeticionHttp& p, const Identidad& id, const std::string& c,
                                      const std::string& nombre)
{
    using namespace ServicioStorageInterno;
    if (!nombreValido(nombre))
        return claveNoValida(nombre);
    const Json cuerpo = Json::parse(p.cuerpo.toStdString(), nullptr, false);
    if (cuerpo.is_discarded() || !cuerpo.is_object() || !cuerpo.contains("expiresIn") ||
        !cuerpo["expiresIn"].is_number())
        return error("400", "InvalidRequest", "expiresIn is required");
    if (!metadatosVisibles(id, c, nombre))
        return error("404", "not_found", "Object not found");
    const qint64 ahora = _ctx.ahora();
    const std::string token = Jwt::firmar(
        Json{{"url", c + "/" + nombre}, {"iat", ahora}, {"exp", ahora + cuerpo["expiresIn"].get<qint64>()}},
        _ctx.ajustes.secretoJwt);
    const std::string ruta = QByteArray::fromStdString(c + "/" + nombre).toPercentEncoding("/").toStdString();
    return RespuestaHttp::json(200, Json{{"signedURL", "/object/sign/" + ruta + "?token=" + token}});
}

RespuestaHttp ServicioStorage::firmarVarios(const PeticionHttp& p, const Identidad& id, const std::string& c)
{
    using namespace ServicioStorageInterno;
    const Json cuerpo = Json::parse(p.cuerpo.toStdString(), nullptr, false);
    if (cuerpo.is_discarded() || !cuerpo.is_object() || !cuerpo.contains("paths") ||
        !cuerpo["paths"].is_array() || !cuerpo.contains("expiresIn") || !cuerpo["expiresIn"].is_number())
        return error("400", "InvalidRequest", "paths and expiresIn are required");
    Json lista = Json::array();
    const qint64 ahora = _ctx.ahora();
    for (const auto& ruta : cuerpo["paths"]) {
        const std::string nombre = ruta.is_string() ? ruta.get<std::string>() : std::string();
        Json e = {{"path", nombre}, {"signedURL", nullptr}, {"error", nullptr}};
        if (!nombreValido(nombre) || !metadatosVisibles(id, c, nombre)) {
            e["error"] = "Either the object does not exist or you do not have access to it";
        } else {
            const std::string token = Jwt::firmar(Json{{"url", c + "/" + nombre},
                                                       {"iat", ahora},
                                                       {"exp", ahora + cuerpo["expiresIn"].get<qint64>()}},
                                                  _ctx.ajustes.secretoJwt);
            e["signedURL"] =
                "/object/sign/" +
                QByteArray::fromStdString(c + "/" + nombre).toPercentEncoding("/").toStdString() +
                "?token=" + token;
        }
        lista.push_back(e);
    }
    return RespuestaHttp::json(200, lista);
}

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
    if (claims->contains("exp") && (*claims)["exp"].is_number() &&
        _ctx.ahora() > (*claims)["exp"].get<qint64>())
        return error("400", "InvalidJWT", "jwt expired");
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

RespuestaHttp ServicioStorage::listar(const PeticionHttp& p, const Identidad& id, const std::string& c)
{
    using namespace ServicioStorageInterno;
    const Json cuerpo = Json::parse(p.cuerpo.toStdString(), nullptr, false);
    if (cuerpo.is_discarded() || !cuerpo.is_object() || !cuerpo.contains("prefix") ||
        !cuerpo["prefix"].is_string())
        return error("400", "InvalidRequest", "prefix is required");
    if (!cubo(c))
        return error("404", "Bucket not found", "Bucket not found");
    std::string prefijo = cuerpo["prefix"].get<std::string>();
    while (!prefijo.empty() && prefijo.back() == '/')
        prefijo.pop_back();
    const std::string base = prefijo.empty() ? std::string() : prefijo + "/";
    const long long limite = cuerpo.value("limit", 100LL);
    const long long desplazamiento = cuerpo.value("offset", 0LL);
    const std::string buscar = cuerpo.value("search", "");
    std::string columna = "name";
    bool ascendente = true;
    if (cuerpo.contains("sortBy") && cuerpo["sortBy"].is_object()) {
        columna = cuerpo["sortBy"].value("column", "name");
        ascendente = cuerpo["sortBy"].value("order", "asc") != "desc";
    }
    static const std::set<std::string> columnas = {"name", "created_at", "updated_at", "last_accessed_at"};
    if (!columnas.count(columna))
        return error("400", "InvalidRequest", "Invalid sort column");

    TransaccionPg tx(_ctx.conexion, id.rol, id.claims, true);
    auto r = tx.ejecutar(
        "SELECT json_build_object('name', name, 'id', id, 'updated_at', updated_at, 'created_at', "
        "created_at, 'last_accessed_at', last_accessed_at, 'metadata', metadata)::text "
        "FROM storage.objects WHERE bucket_id = $1 AND name LIKE $2",
        {c, escaparLike(base) + "%"});
    if (!r.ok())
        return errorPg(r.error());
    std::vector<Json> carpetas, ficheros;
    std::set<std::string> vistas;
    for (int i = 0; i < r.filas(); ++i) {
        Json o = Json::parse(r.texto(0 + i, 0));
        const std::string resto = o["name"].get<std::string>().substr(base.size());
        const auto barra = resto.find('/');
        const std::string nombre = barra == std::string::npos ? resto : resto.substr(0, barra);
        if (!buscar.empty() && nombre.find(buscar) == std::string::npos)
            continue;
        if (barra != std::string::npos) {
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
    std::stable_sort(ficheros.begin(), ficheros.end(), [&columna, ascendente](const Json& a, const Json& b) {
        const std::string x = a[columna].is_string() ? a[columna].get<std::string>() : std::string();
        const std::string y = b[columna].is_string() ? b[columna].get<std::string>() : std::string();
        return ascendente ? x < y : y < x;
    });
    if (!ascendente && columna == "name")
        std::reverse(carpetas.begin(), carpetas.end());
    Json lista = Json::array();
    long long i = 0;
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

RespuestaHttp ServicioStorage::borrar(const PeticionHttp& p, const Identidad& id, const std::string& c)
{
    using namespace ServicioStorageInterno;
    const Json cuerpo = Json::parse(p.cuerpo.toStdString(), nullptr, false);
    if (cuerpo.is_discarded() || !cuerpo.is_object() || !cuerpo.contains("prefixes") ||
        !cuerpo["prefixes"].is_array())
        return error("400", "InvalidRequest", "prefixes is required");
    std::vector<std::string> nombres;
    for (const auto& n : cuerpo["prefixes"]) {
        if (!n.is_string() || !nombreValido(n.get<std::string>()))
            return claveNoValida(n.is_string() ? n.get<std::string>() : n.dump());
        nombres.push_back(n.get<std::string>());
    }
    TransaccionPg tx(_ctx.conexion, id.rol, id.claims, false);
    auto r = tx.ejecutar(
        "DELETE FROM storage.objects WHERE bucket_id = $1 AND name IN "
        "(SELECT json_array_elements_text($2::json)) "
        "RETURNING json_build_object('name', name, 'bucket_id', bucket_id, 'id', id, 'owner', owner, "
        "'updated_at', updated_at, 'created_at', created_at, 'last_accessed_at', last_accessed_at, "
        "'metadata', metadata)::text",
        {c, Json(nombres).dump()});
    if (!r.ok())
        return errorPg(r.error());
    Json lista = Json::array();
    std::vector<std::string> borrados;
    for (int i = 0; i < r.filas(); ++i) {
        Json o = Json::parse(r.texto(i, 0));
        borrados.push_back(o["name"].get<std::string>());
        lista.push_back(std::move(o));
    }
    if (auto e = tx.confirmar())
        return errorPg(*e);
    for (const auto& n : borrados)
        if (const auto ruta = rutaFichero(c, n); !ruta.empty())
            QFile::remove(QString::fromStdString(ruta));
    return RespuestaHttp::json(200, lista);
}

RespuestaHttp ServicioStorage::moverOCopiar(const PeticionHttp& p, const Identidad& id, bool copiar)
{
    using namespace ServicioStorageInterno;
    const Json cuerpo = Json::parse(p.cuerpo.toStdString(), nullptr, false);
    if (cuerpo.is_discarded() || !cuerpo.is_object())
        return error("400", "InvalidRequest", "Invalid body");
    const std::string c = cuerpo.value("bucketId", "");
    const std::string origen = cuerpo.value("sourceKey", "");
    const std::string destino = cuerpo.value("destinationKey", "");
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
    if (r.filas() == 0)
        return noEncontrado();
    QDir().mkpath(QFileInfo(QString::fromStdString(rutaDestino)).absolutePath());
    const bool hecho =
        copiar ? QFile::copy(QString::fromStdString(rutaOrigen), QString::fromStdString(rutaDestino))
               : QFile::rename(QString::fromStdString(rutaOrigen), QString::fromStdString(rutaDestino));
    if (!hecho)
        return error("500", "internal", "No se pudo mover el objeto");
    if (auto e = tx.confirmar()) {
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
