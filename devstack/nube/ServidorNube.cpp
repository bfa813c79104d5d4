/*
 * Answers HTTP requests with JSON drawn from a simulated device model and can spoil those answers
 * on demand. A request is split into path segments, query, body and token; paths under admin
 * change faults, clock and model, while the rest are logged, matched against the configured faults
 * and then routed to the model. Faults live in three tables, consulted in the order sequences, per
 * control, per device, and are set by the admin routes or loaded with the model. Requests under
 * the timeout mode are parked with their responder until an admin call releases them, and only
 * then reach the model.
 */
#include "ServidorNube.h"

#include <QHttpServerRequest>
#include <QUrlQuery>

using namespace Qt::StringLiterals;
using Json = ModeloNube::Json;

namespace ServidorNubeInterno {

QByteArray jsonBytes(const Json& j)
{
    return QByteArray::fromStdString(j.dump());
}

// A method outside this list becomes OTRO, which matches no route, so it ends in a 404 while still
// being logged under that name.
QString metodo(QHttpServerRequest::Method m)
{
    switch (m) {
    case QHttpServerRequest::Method::Get:
        return u"GET"_s;
    case QHttpServerRequest::Method::Put:
        return u"PUT"_s;
    case QHttpServerRequest::Method::Post:
        return u"POST"_s;
    case QHttpServerRequest::Method::Delete:
        return u"DELETE"_s;
    case QHttpServerRequest::Method::Patch:
        return u"PATCH"_s;
    case QHttpServerRequest::Method::Head:
        return u"HEAD"_s;
    default:
        return u"OTRO"_s;
    }
}

Json errorJson(const QString& mensaje)
{
    // The double braces make nlohmann build an object with one key, as in {"error": "..."}, not an
    // array.
    return Json{{"error", mensaje.toStdString()}};
}

} // namespace ServidorNubeInterno

// The faults are read from _modelo because the parameter has already been moved from. This needs
// _modelo to be declared before _fallos in the class, since members are initialised in declaration
// order.
ServidorNube::ServidorNube(ModeloNube modelo, QObject* padre)
    : QAbstractHttpServer(padre), _modelo(std::move(modelo)), _fallos(_modelo.fallosIniciales())
{}

ServidorNube::~ServidorNube() = default;

// Clearing a device only removes its own entry, so a mode stored under "*" applies to it again.
void ServidorNube::setFallo(const QString& dispositivo, const QString& modo)
{
    if (modo.isEmpty() || modo == u"ninguno"_s)
        _fallos.remove(dispositivo);
    else
        _fallos.insert(dispositivo, modo);
}

void ServidorNube::setFalloControl(const QString& dispositivo, const QString& control, const QString& modo)
{
    if (modo.isEmpty() || modo == u"ninguno"_s)
        _fallosControl.remove({dispositivo, control});
    else
        _fallosControl.insert({dispositivo, control}, modo);
}

// An empty list is never stored: falloDe takes the first element without checking, and takeFirst
// needs at least one.
void ServidorNube::setSecuencia(const QString& dispositivo, const QString& control, QStringList modos)
{
    if (modos.isEmpty())
        _secuencias.remove({dispositivo, control});
    else
        _secuencias.insert({dispositivo, control}, std::move(modos));
}

// Not a plain lookup: it consumes sequence steps, so call it once per request. With the sequence
// 500, ninguno on a control, the first request gets 500, the second matches no fault and is
// answered normally, and the third falls back to the fixed faults. An empty or ninguno step
// therefore also hides the fixed faults for that one request.
QString ServidorNube::falloDe(const QString& dispositivo, const QString& control)
{
    // La secuencia del control gana sobre la del dispositivo; cada petición gasta un modo.
    auto secuencia = control.isEmpty() ? _secuencias.end() : _secuencias.find({dispositivo, control});
    // A control without its own sequence spends steps of the device's sequence, which is stored
    // with an empty control name.
    if (secuencia == _secuencias.end())
        secuencia = _secuencias.find({dispositivo, QString()});
    if (secuencia != _secuencias.end()) {
        const QString modo = secuencia->takeFirst();
        // Erasing the spent entry keeps the rule that stored sequences have at least one mode.
        if (secuencia->isEmpty())
            _secuencias.erase(secuencia);
        return modo;
    }
    if (!control.isEmpty()) {
        const auto propio = _fallosControl.constFind({dispositivo, control});
        if (propio != _fallosControl.constEnd())
            return *propio;
    }
    // The device's own mode wins, then the one under "*", then an empty string, meaning no fault.
    return _fallos.value(dispositivo, _fallos.value(u"*"_s));
}

bool ServidorNube::handleRequest(const QHttpServerRequest& peticion, QTcpSocket* socket)
{
    using namespace ServidorNubeInterno;
    Peticion p;
    p.metodo = metodo(peticion.method());
    const QUrl url = peticion.url();
    const QString ruta = url.path(QUrl::FullyEncoded);
    // Splitting comes before decoding so that an encoded slash stays inside its segment:
    // devices/a%2Fb gives the two segments "devices" and "a/b". Doubled or trailing slashes add no
    // segments.
    for (const QString& s : ruta.split(u'/', Qt::SkipEmptyParts))
        p.segmentos.append(QUrl::fromPercentEncoding(s.toUtf8()));
    for (const auto& [clave, valor] : QUrlQuery(url).queryItems(QUrl::FullyDecoded))
        p.consulta.insert(clave, valor);
    p.cuerpo = peticion.body();
    p.token = QString::fromUtf8(peticion.value("x-tarnix-token"));

    auto responder = std::make_unique<QHttpServerResponder>(makeResponder(peticion, socket));
    // Admin calls leave before logging and fault selection, so they neither appear in the log nor
    // use up sequence steps, and a "*" fault cannot block them.
    if (!p.segmentos.isEmpty() && p.segmentos.first() == u"admin"_s) {
        escribir(*responder, atenderAdmin(p));
        return true;
    }

    // The entry is stored before a fault is chosen, so parked and failed requests are logged too.
    Json entrada = Json::object();
    entrada["metodo"] = p.metodo.toStdString();
    const QString rutaCompleta = url.hasQuery() ? ruta + u"?"_s + url.query(QUrl::FullyEncoded) : ruta;
    entrada["ruta"] = rutaCompleta.toStdString();
    entrada["cuerpo"] = p.cuerpo.toStdString();
    entrada["accept"] = peticion.value("accept").toStdString();
    entrada["contentType"] = peticion.value("content-type").toStdString();
    _registro.push_back(std::move(entrada));

    const bool esDispositivo = p.segmentos.size() >= 4 && p.segmentos[0] == u"api"_s &&
                               p.segmentos[1] == u"public"_s && p.segmentos[2] == u"devices"_s;
    const QString control = esDispositivo && p.segmentos.size() >= 6 && p.segmentos[4] == u"controls"_s
                                ? p.segmentos[5]
                                : QString();
    // Unknown devices skip falloDe, so they get the ordinary 401 or 404 even when a "*" fault is
    // set.
    const QString modo = esDispositivo && _modelo.existeDispositivo(p.segmentos[3])
                             ? falloDe(p.segmentos[3], control)
                             : QString();
    // The responder and the request are moved away here, so nothing after this may use them. A
    // parked write has not touched the model yet.
    if (modo == u"timeout"_s) {
        _retenidas.push_back({std::move(responder), QPointer<QTcpSocket>(socket), std::move(p)});
        return true;
    }
    RespuestaCruda r;
    bool esCodigo = false;
    const int codigo = modo.toInt(&esCodigo);
    // A numeric mode replaces the whole answer: "503" gives status 503 with an error body, and
    // "302" also gets a Location header. The token is not checked and a write is not applied.
    if (esCodigo) {
        r.estado = codigo;
        r.cuerpo = jsonBytes(errorJson(u"Fallo simulado HTTP "_s + modo));
        if (codigo >= 300 && codigo < 400)
            r.location = "/api/public/redirigido";
    } else if (modo == u"malformado"_s) {
        r.cuerpo = "{\"data\": [{\"uuid\": ";
    } else if (modo == u"anidado"_s) {
        // JSON válido de unos 130 KB anidado 65.000 niveles dentro de "data".
        constexpr qsizetype niveles = 65000;
        r.cuerpo = "{\"data\": " + QByteArray(niveles, '[') + QByteArray(niveles, ']') + "}";
    } else if (modo == u"vacio"_s) {
        r.cuerpo.clear();
    } else {
        // Reached with no fault, with an unrecognised mode, or with errorEnCuerpo. In the last
        // case the request is really carried out, so a write counts although the answer carries an
        // error.
        r = atenderApi(p);
        if (modo == u"errorEnCuerpo"_s) {
            Json cuerpo = Json::parse(r.cuerpo.toStdString(), nullptr, false);
            Json conError = Json::object();
            conError["error"] = "Fallo simulado del cloud";
            // Lifts an existing "data" up so it is not nested twice; any other body is placed
            // whole under "data". The status stays as atenderApi set it.
            conError["data"] = cuerpo.is_object() && cuerpo.contains("data") ? cuerpo["data"] : cuerpo;
            r.cuerpo = jsonBytes(conError);
        }
    }
    escribir(*responder, r);
    return true;
}

void ServidorNube::missingHandler(const QHttpServerRequest& peticion, QTcpSocket* socket)
{
    auto responder = makeResponder(peticion, socket);
    escribir(
        responder,
        {404, ServidorNubeInterno::jsonBytes(ServidorNubeInterno::errorJson(u"Ruta desconocida"_s)), {}});
}

void ServidorNube::escribir(QHttpServerResponder& responder, const RespuestaCruda& r)
{
    const auto estado = static_cast<QHttpServerResponder::StatusCode>(r.estado);
    if (r.location.isEmpty())
        responder.write(r.cuerpo, {{"Content-Type", "application/json; charset=utf-8"}}, estado);
    else
        responder.write(r.cuerpo,
                        {{"Content-Type", "application/json; charset=utf-8"}, {"Location", r.location}},
                        estado);
}

// Checks run in a fixed order: route prefix (404), token (401), device (404), access (403).
// Without a valid token a caller therefore cannot tell which devices exist.
ServidorNube::RespuestaCruda ServidorNube::atenderApi(const Peticion& p)
{
    using namespace ServidorNubeInterno;
    const auto respuesta = [](const ModeloNube::Respuesta& m) {
        return RespuestaCruda{m.estado, jsonBytes(m.cuerpo), {}};
    };
    const QStringList& s = p.segmentos;
    const bool esDispositivo =
        s.size() >= 4 && s[0] == u"api"_s && s[1] == u"public"_s && s[2] == u"devices"_s;
    if (!esDispositivo)
        return {404, jsonBytes(errorJson(u"Ruta desconocida"_s)), {}};
    const ModeloNube::Usuario* usuario = _modelo.usuario(p.token);
    if (!usuario)
        return {401, jsonBytes(errorJson(u"Token no válido"_s)), {}};
    const QString& d = s[3];
    if (!_modelo.existeDispositivo(d))
        return {404, jsonBytes(errorJson(u"Dispositivo no encontrado"_s)), {}};
    if (!_modelo.puedeVer(*usuario, d))
        return {403, jsonBytes(errorJson(u"Sin acceso al dispositivo"_s)), {}};

    // Real UTC time plus the offset built up by the reloj action, so model time can be moved
    // forward without waiting.
    const QDateTime ahora = QDateTime::currentDateTimeUtc().addMSecs(_desplazamientoMs);
    // The exact segment count separates routes sharing a prefix:
    // api/public/devices/D/controls/C/parameters has 7, a parameter id makes 8 and history makes
    // 9.
    const int n = static_cast<int>(s.size());
    if (p.metodo == u"GET"_s && n == 5 && s[4] == u"controls"_s)
        return respuesta(_modelo.controles(d, *usuario, ahora));
    if (p.metodo == u"GET"_s && n == 7 && s[4] == u"controls"_s && s[6] == u"parameters"_s)
        return respuesta(_modelo.parametros(d, s[5], p.consulta.value(u"property"_s) == u"status"_s, ahora));
    if (p.metodo == u"PUT"_s && n == 8 && s[4] == u"controls"_s && s[6] == u"parameters"_s)
        return respuesta(_modelo.escribir(d, s[5], s[7], p.cuerpo, *usuario, ahora));
    if (p.metodo == u"GET"_s && n == 9 && s[4] == u"controls"_s && s[6] == u"parameters"_s &&
        s[8] == u"history"_s)
        return respuesta(_modelo.historico(d, s[5], s[7], p.consulta.value(u"from"_s),
                                           p.consulta.value(u"until"_s), p.consulta.value(u"interval"_s),
                                           ahora));
    // The end of the range is called "to" here but "until" for history.
    if (p.metodo == u"GET"_s && n == 5 && s[4] == u"alarms"_s)
        return respuesta(_modelo.alarmas(d, p.consulta.value(u"state"_s), p.consulta.value(u"from"_s),
                                         p.consulta.value(u"to"_s), ahora));
    return {404, jsonBytes(errorJson(u"Ruta desconocida"_s)), {}};
}

ServidorNube::RespuestaCruda ServidorNube::atenderAdmin(const Peticion& p)
{
    using namespace ServidorNubeInterno;
    // An empty body counts as an empty object, so GET and DELETE need none. With exceptions turned
    // off, a parse failure yields a discarded value, caught just below.
    const Json cuerpo =
        p.cuerpo.isEmpty() ? Json::object() : Json::parse(p.cuerpo.toStdString(), nullptr, false);
    if (cuerpo.is_discarded() || !cuerpo.is_object())
        return {400, jsonBytes(errorJson(u"Cuerpo no válido"_s)), {}};
    const QString accion = p.segmentos.value(1);
    // A missing key and a non-string value both give an empty string. The contains check must come
    // first, because operator[] on a const object requires the key to exist.
    const auto textoDe = [&cuerpo](const char* clave) {
        return cuerpo.contains(clave) && cuerpo[clave].is_string()
                   ? QString::fromStdString(cuerpo[clave].get<std::string>())
                   : QString();
    };
    if (p.metodo == u"POST"_s && accion == u"fallo"_s) {
        const QString dispositivo = textoDe("dispositivo");
        const QString control = textoDe("control");
        // When "secuencia" is present, "modo" is ignored. A device is required, as falloDe looks
        // up no "*" sequence; an empty array clears the stored one, and a non-string item becomes
        // a step without fault.
        if (cuerpo.contains("secuencia")) {
            if (!cuerpo["secuencia"].is_array() || dispositivo.isEmpty())
                return {400, jsonBytes(errorJson(u"Secuencia no válida"_s)), {}};
            QStringList modos;
            for (const Json& m : cuerpo["secuencia"])
                modos.append(m.is_string() ? QString::fromStdString(m.get<std::string>()) : QString());
            setSecuencia(dispositivo, control, std::move(modos));
            return {200, jsonBytes(Json{{"ok", true}}), {}};
        }
        if (!control.isEmpty() && !dispositivo.isEmpty())
            setFalloControl(dispositivo, control, textoDe("modo"));
        else
            setFallo(dispositivo.isEmpty() ? u"*"_s : dispositivo, textoDe("modo"));
        return {200, jsonBytes(Json{{"ok", true}}), {}};
    }
    if (p.metodo == u"POST"_s && accion == u"forma"_s) {
        _modelo.setFormaLista(textoDe("dispositivo"), textoDe("forma"));
        return {200, jsonBytes(Json{{"ok", true}}), {}};
    }
    // The type checks are part of the route condition, so a missing or mistyped "enLinea" falls
    // through to the final 404, while an unknown device or control gives 400. The ms and avanzarMs
    // actions use the same pattern.
    if (p.metodo == u"POST"_s && accion == u"enlace"_s && cuerpo.contains("enLinea") &&
        cuerpo["enLinea"].is_boolean()) {
        if (!_modelo.setEnLinea(textoDe("dispositivo"), textoDe("control"), cuerpo["enLinea"].get<bool>()))
            return {400, jsonBytes(errorJson(u"Dispositivo o control desconocido"_s)), {}};
        return {200, jsonBytes(Json{{"ok", true}}), {}};
    }
    if (p.metodo == u"POST"_s && accion == u"retardo-escritura"_s && cuerpo.contains("ms") &&
        cuerpo["ms"].is_number()) {
        _modelo.setRetardoEscrituraMs(cuerpo["ms"].get<qint64>());
        return {200, jsonBytes(Json{{"ok", true}}), {}};
    }
    if (p.metodo == u"POST"_s && accion == u"escritura"_s) {
        std::optional<qint64> retardo;
        if (cuerpo.contains("retardoMs") && cuerpo["retardoMs"].is_number())
            retardo = cuerpo["retardoMs"].get<qint64>();
        const double desvio =
            cuerpo.contains("desvio") && cuerpo["desvio"].is_number() ? cuerpo["desvio"].get<double>() : 1.0;
        if (!_modelo.setEscritura(textoDe("dispositivo"), textoDe("modo"), retardo, desvio))
            return {400, jsonBytes(errorJson(u"Dispositivo o modo de escritura desconocido"_s)), {}};
        return {200, jsonBytes(Json{{"ok", true}}), {}};
    }
    if (p.metodo == u"POST"_s && accion == u"reloj"_s && cuerpo.contains("avanzarMs") &&
        cuerpo["avanzarMs"].is_number()) {
        // Advances add up: 5000 sent twice puts the clock 10 seconds further ahead.
        _desplazamientoMs += cuerpo["avanzarMs"].get<qint64>();
        return {200, jsonBytes(Json{{"ok", true}}), {}};
    }
    if (p.metodo == u"POST"_s && accion == u"soltar"_s) {
        // The list is emptied before answering, so each parked request is released at most once.
        // Those whose client has gone are dropped with the local list and never reach the model.
        auto retenidas = std::move(_retenidas);
        _retenidas.clear();
        int soltadas = 0;
        for (auto& r : retenidas) {
            if (!r.socket || r.socket->state() != QAbstractSocket::ConnectedState)
                continue;
            // Goes straight to atenderApi without asking falloDe, so a released request is
            // answered normally even if timeout is still set. Token and clock are evaluated now,
            // not on arrival.
            escribir(*r.responder, atenderApi(r.peticion));
            ++soltadas;
        }
        return {200, jsonBytes(Json{{"soltadas", soltadas}}), {}};
    }
    // Counts only parked requests with a connected client and removes nothing, so it can be polled
    // before soltar.
    if (p.metodo == u"GET"_s && accion == u"retenidas"_s) {
        int vivas = 0;
        for (const auto& r : _retenidas)
            if (r.socket && r.socket->state() == QAbstractSocket::ConnectedState)
                ++vivas;
        return {200, jsonBytes(Json{{"retenidas", vivas}}), {}};
    }
    if (accion == u"peticiones"_s && p.metodo == u"GET"_s)
        return {200, jsonBytes(Json{{"peticiones", _registro}}), {}};
    if (accion == u"peticiones"_s && p.metodo == u"DELETE"_s) {
        // An empty array, not null, so "peticiones" is still a list when read after clearing.
        _registro = Json::array();
        return {200, jsonBytes(Json{{"ok", true}}), {}};
    }
    return {404, jsonBytes(errorJson(u"Ruta de administración desconocida"_s)), {}};
}
