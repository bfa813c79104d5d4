/*
 * Answers forecast requests over HTTP with the simulated model, and lets tests change its clock,
 * mode and Expires header through /admin/ paths. handleRequest sends admin paths straight to
 * admin; a forecast request is logged, checked for its User-Agent and coordinates, and then
 * answered or held back. The settings are read when an answer is built, not when the request
 * arrives, so a held request is answered under whatever mode and clock apply at its release.
 * escribir sends the answers of both kinds.
 */
#include "ServidorMeteo.h"

#include "ModeloMeteo.h"

#include <QHttpServerRequest>
#include <QLocale>
#include <QRegularExpression>
#include <QUrlQuery>

#include <variant>

using namespace Qt::StringLiterals;

namespace ServidorMeteoInterno {

using Json = nlohmann::ordered_json;

QByteArray bytes(const Json& j)
{
    return QByteArray::fromStdString(j.dump());
}

QByteArray error(const QString& texto)
{
    return bytes(Json{{"error", texto.toStdString()}});
}

// Fecha IMF de las cabeceras HTTP: "Sun, 06 Nov 1994 08:49:37 GMT".
QByteArray fechaImf(const QDateTime& t)
{
    // The C locale keeps day and month names in English on any machine. GMT is quoted as literal
    // text, so the time has to be converted to UTC first.
    return QLocale::c().toString(t.toUTC(), u"ddd, dd MMM yyyy HH:mm:ss 'GMT'"_s).toLatin1();
}

// Un User-Agent que identifica a quien pide: ni vacío ni el de una biblioteca o un navegador tal cual.
bool identifica(const QByteArray& agente)
{
    const QByteArray a = agente.trimmed().toLower();
    if (a.isEmpty())
        return false;
    // Only the start is compared, in lower case: "curl/8" is refused, but "MiApp/1 curl/8" passes.
    for (const char* generico : {"mozilla/", "curl/", "wget/", "python-requests", "python-urllib", "okhttp",
                                 "java/", "go-http-client", "dart:io", "qt/"})
        if (a.startsWith(generico))
            return false;
    return true;
}

// Una coordenada de la consulta: el número, o el estado de error (400 ilegible o fuera de rango, 403 con más
// de cuatro decimales).
std::variant<double, int> coordenada(const QString& texto, double limite)
{
    // Digits are needed on both sides of the point, so "+5", ".5", "5." and "1e3" get 400, as does
    // an empty value.
    static const QRegularExpression forma(u"^-?\\d+(\\.(\\d+))?$"_s);
    const auto m = forma.match(texto.trimmed());
    if (!m.hasMatch())
        return 400;
    const double v = texto.toDouble();
    if (v < -limite || v > limite)
        return 400;
    // Counts the decimals as written, trailing zeros included: "1.00000" gets 403. The range goes
    // first, so 91.12345 as a latitude gets 400.
    if (m.capturedLength(2) > 4)
        return 403;
    return v;
}

} // namespace ServidorMeteoInterno

ServidorMeteo::ServidorMeteo(QObject* padre) : QAbstractHttpServer(padre) {}

QDateTime ServidorMeteo::ahora() const
{
    // The clock is kept as an offset from the real one, so it goes on running after a test sets
    // it.
    return QDateTime::currentDateTimeUtc().addMSecs(_desfaseMs);
}

// Adds the type and length itself, so r.cabeceras holds just the extra headers. The length is that
// of the body actually sent, which makes even a cut JSON a complete HTTP response.
void ServidorMeteo::escribir(QHttpServerResponder& responder, const Respuesta& r)
{
    responder.writeStatusLine(static_cast<QHttpServerResponder::StatusCode>(r.estado));
    responder.writeHeader("Content-Type", "application/json");
    responder.writeHeader("Content-Length", QByteArray::number(r.cuerpo.size()));
    for (const auto& [nombre, valor] : r.cabeceras)
        responder.writeHeader(nombre, valor);
    responder.writeBody(r.cuerpo);
}

ServidorMeteo::Respuesta ServidorMeteo::prevision(double lat, double lon) const
{
    using namespace ServidorMeteoInterno;
    bool esCodigo = false;
    // A mode that reads as an integer is the status to answer with: "503" gives 503 and an error
    // body, without Expires or Last-Modified.
    const int codigo = _modo.toInt(&esCodigo);
    if (esCodigo)
        return {codigo, error(u"Fallo simulado"_s), {}};
    // The clock is read once so that body and headers agree: at 14:37, with the default expiry,
    // Last-Modified is 13:40 and Expires is 15:37.
    const QDateTime t = ahora();
    Json cuerpo = ModeloMeteo::prevision(lat, lon, t);
    Respuesta r;
    if (_modo == u"malformado"_s) {
        const QByteArray todo = bytes(cuerpo);
        r.cuerpo = todo.left(todo.size() / 2);
    } else if (_modo == u"tipos"_s) {
        // Takes each entry by reference, so the change lands in cuerpo itself. The JSON stays
        // readable and just the type of "instant" is different.
        for (Json& e : cuerpo["properties"]["timeseries"])
            e["data"]["instant"] = Json::array({e["data"]["instant"]});
        r.cuerpo = bytes(cuerpo);
    } else if (_modo == u"vacio"_s) {
        cuerpo["properties"].erase("timeseries");
        r.cuerpo = bytes(cuerpo);
    } else {
        // Modes without a case of their own land here, "retener" among them, so releasing requests
        // without changing that mode first yields normal forecasts.
        r.cuerpo = bytes(cuerpo);
    }
    // A fixed text wins over the seconds; with neither set, no Expires is sent.
    if (_expiraTexto)
        r.cabeceras.append({"Expires", *_expiraTexto});
    else if (_expiraEnS)
        r.cabeceras.append({"Expires", fechaImf(t.addSecs(*_expiraEnS))});
    r.cabeceras.append({"Last-Modified", fechaImf(ModeloMeteo::actualizada(t))});
    return r;
}

bool ServidorMeteo::handleRequest(const QHttpServerRequest& peticion, QTcpSocket* socket)
{
    using namespace ServidorMeteoInterno;
    // Held on the heap because "retener" moves it into _retenidas, where it outlives this call.
    auto responder = std::make_unique<QHttpServerResponder>(makeResponder(peticion, socket));
    const QString ruta = peticion.url().path();
    // Goes before the log and the User-Agent check, so test orders neither show up in
    // /admin/peticiones nor need to identify themselves.
    if (ruta.startsWith(u"/admin/"_s)) {
        // Methods other than POST and DELETE are treated as GET.
        const QByteArray metodo = peticion.method() == QHttpServerRequest::Method::Post     ? "POST"
                                  : peticion.method() == QHttpServerRequest::Method::Delete ? "DELETE"
                                                                                            : "GET";
        escribir(*responder, admin(ruta.mid(7), metodo, peticion.body()));
        return true;
    }
    if (ruta != u"/weatherapi/locationforecast/2.0/compact"_s ||
        peticion.method() != QHttpServerRequest::Method::Get) {
        escribir(*responder, {404, error(u"No encontrada"_s), {}});
        return true;
    }
    const QUrlQuery consulta(peticion.url());
    const QByteArray agente = peticion.value("user-agent");
    // Logged before the checks, so requests refused with 403 or 400 can also be inspected; unknown
    // paths have already left with 404.
    _registro.push_back({{"ruta", ruta.toStdString()},
                         {"consulta", peticion.url().query(QUrl::FullyDecoded).toStdString()},
                         {"userAgent", agente.toStdString()},
                         {"accept", peticion.value("accept").toStdString()}});
    if (!identifica(agente)) {
        escribir(*responder,
                 {403, error(u"Identifíquese con un User-Agent propio (condiciones del servicio)"_s), {}});
        return true;
    }
    if (!consulta.hasQueryItem(u"lat"_s) || !consulta.hasQueryItem(u"lon"_s)) {
        escribir(*responder, {400, error(u"Faltan lat y lon"_s), {}});
        return true;
    }
    const auto lat = coordenada(consulta.queryItemValue(u"lat"_s), 90);
    const auto lon = coordenada(consulta.queryItemValue(u"lon"_s), 180);
    // Latitude is looked at first, so its error is the one reported when both are wrong.
    for (const auto* c : {&lat, &lon}) {
        if (const int* estado = std::get_if<int>(c)) {
            escribir(*responder, {*estado,
                                  error(*estado == 403 ? u"Coordenadas con más de cuatro decimales"_s
                                                       : u"Coordenadas no válidas"_s),
                                  {}});
            return true;
        }
    }
    if (_modo == u"retener"_s) {
        // Just requests that passed the checks are held. The loop above returned on any error
        // code, so both variants contain a double here. QPointer turns null if the socket is
        // destroyed while waiting.
        _retenidas.push_back({std::move(responder), QPointer<QTcpSocket>(socket), std::get<double>(lat),
                              std::get<double>(lon)});
        return true;
    }
    escribir(*responder, prevision(std::get<double>(lat), std::get<double>(lon)));
    return true;
}

ServidorMeteo::Respuesta ServidorMeteo::admin(const QString& accion, const QByteArray& metodo,
                                              const QByteArray& cuerpoBytes)
{
    using namespace ServidorMeteoInterno;
    // Parsing without exceptions turns an empty or broken body into a non-object. Orders that need
    // an object then fall through to the 400 at the end, while "soltar" and the queries work
    // without a body.
    const Json cuerpo = Json::parse(cuerpoBytes.toStdString(), nullptr, false);
    const bool objeto = cuerpo.is_object();
    const Respuesta ok{200, bytes(Json{{"ok", true}}), {}};
    if (metodo == "POST" && accion == u"reloj"_s && objeto) {
        if (cuerpo.contains("ahora") && cuerpo["ahora"].is_string()) {
            // An ISO time without a zone is read as local time, so tests should send a Z or an
            // offset.
            const QDateTime t = QDateTime::fromString(
                QString::fromStdString(cuerpo["ahora"].get<std::string>()), Qt::ISODate);
            if (!t.isValid())
                return {400, error(u"Hora no válida"_s), {}};
            _desfaseMs = QDateTime::currentDateTimeUtc().msecsTo(t);
        }
        // Applied after "ahora", so both can go in one body: a time plus 60000 leaves the clock a
        // minute later. An empty object changes nothing and just returns the clock.
        if (cuerpo.contains("avanzarMs") && cuerpo["avanzarMs"].is_number())
            _desfaseMs += cuerpo["avanzarMs"].get<qint64>();
        return {200, bytes(Json{{"ahora", ahora().toString(Qt::ISODateWithMs).toStdString()}}), {}};
    }
    if (metodo == "POST" && accion == u"modo"_s && objeto && cuerpo.contains("modo") &&
        cuerpo["modo"].is_string()) {
        // Any text is accepted. Leaving "retener" does not release what is already held.
        _modo = QString::fromStdString(cuerpo["modo"].get<std::string>());
        return ok;
    }
    if (metodo == "POST" && accion == u"expira"_s && objeto) {
        // Each order starts again from the default hour, so nothing from an earlier one remains.
        // "texto" comes before "sin", and "sin" before "segundos".
        _expiraTexto.reset();
        _expiraEnS = 3600;
        if (cuerpo.contains("texto") && cuerpo["texto"].is_string())
            _expiraTexto = QByteArray::fromStdString(cuerpo["texto"].get<std::string>());
        else if (cuerpo.value("sin", false))
            _expiraEnS.reset();
        else if (cuerpo.contains("segundos") && cuerpo["segundos"].is_number())
            _expiraEnS = cuerpo["segundos"].get<qint64>();
        return ok;
    }
    if (metodo == "POST" && accion == u"soltar"_s) {
        // The list is emptied before anything is written, so a request is answered at most once.
        // Those whose client has gone are dropped and not counted.
        auto retenidas = std::move(_retenidas);
        _retenidas.clear();
        int soltadas = 0;
        for (auto& r : retenidas) {
            if (!r.socket || r.socket->state() != QAbstractSocket::ConnectedState)
                continue;
            escribir(*r.responder, prevision(r.lat, r.lon));
            ++soltadas;
        }
        return {200, bytes(Json{{"soltadas", soltadas}}), {}};
    }
    // Counts only clients still connected; entries of the others stay in the list until "soltar".
    if (metodo == "GET" && accion == u"retenidas"_s) {
        int vivas = 0;
        for (const auto& r : _retenidas)
            if (r.socket && r.socket->state() == QAbstractSocket::ConnectedState)
                ++vivas;
        return {200, bytes(Json{{"retenidas", vivas}}), {}};
    }
    if (accion == u"peticiones"_s && metodo == "GET")
        return {200, bytes(Json{{"peticiones", _registro}}), {}};
    if (accion == u"peticiones"_s && metodo == "DELETE") {
        // A fresh array, so that the next GET returns [] and not null.
        _registro = Json::array();
        return ok;
    }
    return {400, error(u"Orden de administración no válida"_s), {}};
}

void ServidorMeteo::missingHandler(const QHttpServerRequest& peticion, QTcpSocket* socket)
{
    // The answer is written at once, so a local responder is enough here.
    auto responder = makeResponder(peticion, socket);
    escribir(responder, {404, ServidorMeteoInterno::error(u"No encontrada"_s), {}});
}
