/*
 * Simulates a cloud of devices, controls and parameters loaded from a JSON file, and answers
 * queries and writes with an HTTP-style status and a JSON body. A write doesn't act at once:
 * escribir leaves it in _pendientes, and the calls that show or change parameters run
 * aplicarPendientes first, so due writes take effect when someone next looks. Drifting parameters
 * are computed from the instant alone, which makes the current value and the history agree. The
 * query methods use the device they look up without checking it, so the uuid must be one that
 * existeDispositivo accepts.
 */
#include "ModeloNube.h"

#include "ZonaCet.h"

#include <QFile>
#include <QTimeZone>

#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;
using Json = ModeloNube::Json;

namespace ModeloNubeInterno {

QString texto(const Json& j, const char* clave, const QString& defecto = {})
{
    if (j.is_object() && j.contains(clave) && j[clave].is_string())
        return QString::fromStdString(j[clave].get<std::string>());
    return defecto;
}

// Accepts a number or text that holds one: 12.5 and " 12.5 " both give 12.5. Booleans, null and
// other text give nothing.
std::optional<double> numero(const Json& j)
{
    if (j.is_number())
        return j.get<double>();
    if (j.is_string()) {
        bool ok = false;
        const double v = QString::fromStdString(j.get<std::string>()).trimmed().toDouble(&ok);
        if (ok)
            return v;
    }
    return std::nullopt;
}

// Walks the path by pointer and copies only the final value. A missing step gives a JSON null,
// which numero then turns into "no number", so callers can chain the two without checks.
Json en(const Json& j, std::initializer_list<const char*> ruta)
{
    const Json* actual = &j;
    for (const char* clave : ruta) {
        if (!actual->is_object() || !actual->contains(clave))
            return nullptr;
        actual = &(*actual)[clave];
    }
    return *actual;
}

double segundos(const QDateTime& t)
{
    return static_cast<double>(t.toMSecsSinceEpoch()) / 1000.0;
}

// fromString reads the fields as local time; rebuilding the date with the same fields in UTC keeps
// the host's time zone from shifting it.
QDateTime desdeUtcTexto(const QString& texto)
{
    const QDateTime campos = QDateTime::fromString(texto.trimmed(), u"yyyy-MM-dd HH:mm:ss"_s);
    if (!campos.isValid())
        return {};
    return QDateTime(campos.date(), campos.time(), QTimeZone::utc());
}

ModeloNube::Respuesta error(int estado, const QString& mensaje)
{
    return {estado, Json{{"error", mensaje.toStdString()}}};
}

} // namespace ModeloNubeInterno

std::optional<ModeloNube> ModeloNube::cargar(const QString& ruta, QString* error)
{
    using namespace ModeloNubeInterno;
    QFile fichero(ruta);
    if (!fichero.open(QIODevice::ReadOnly)) {
        *error = u"no se puede abrir "_s + ruta;
        return std::nullopt;
    }
    const Json raiz = Json::parse(fichero.readAll().toStdString(), nullptr, false);
    if (raiz.is_discarded() || !raiz.is_object()) {
        *error = ruta + u" no es un objeto JSON"_s;
        return std::nullopt;
    }
    ModeloNube m;
    const QDateTime inicio = QDateTime::currentDateTimeUtc();
    if (raiz.contains("retardoEscrituraMs") && raiz["retardoEscrituraMs"].is_number())
        m._retardoEscrituraMs = raiz["retardoEscrituraMs"].get<qint64>();
    for (const Json& u : raiz.value("usuarios", Json::array())) {
        Usuario usuario;
        usuario.token = texto(u, "token");
        // A user without a token is dropped, and usuario() rejects an empty token too, so a
        // request without one matches nobody.
        if (usuario.token.isEmpty())
            continue;
        // A missing "dispositivos" means "*", every device. A list grants just its text entries,
        // and any other value leaves the user with no device.
        const Json disp = u.value("dispositivos", Json("*"));
        usuario.todos = disp.is_string() && disp.get<std::string>() == "*";
        if (disp.is_array())
            for (const Json& d : disp)
                if (d.is_string())
                    usuario.dispositivos.insert(QString::fromStdString(d.get<std::string>()));
        usuario.permisos = u.value("permisos", Json::object());
        m._usuarios.push_back(std::move(usuario));
    }
    for (const Json& d : raiz.value("dispositivos", Json::array())) {
        Dispositivo disp;
        disp.uuid = texto(d, "uuid");
        if (disp.uuid.isEmpty())
            continue;
        disp.formaLista = texto(d, "formaLista", u"data"_s);
        disp.aviso = texto(d, "aviso");
        disp.fallo = texto(d, "fallo");
        if (d.contains("escritura") && d["escritura"].is_object()) {
            const Json& e = d["escritura"];
            disp.modoEscritura = texto(e, "modo", disp.modoEscritura);
            if (e.contains("retardoMs") && e["retardoMs"].is_number())
                disp.retardoEscrituraMs = e["retardoMs"].get<qint64>();
            disp.desvio = e.value("desvio", disp.desvio);
        }
        for (const Json& c : d.value("controles", Json::array())) {
            Control control;
            control.json = c;
            // These two live in their own fields from here on. The rest of the JSON is sent to the
            // client as it stands, so leaving them in would expose the parameter list and a stale
            // link state.
            control.json.erase("parametros");
            control.json.erase("enLinea");
            control.uuid = c.contains("uuid") && c["uuid"].is_string()
                               ? QString::fromStdString(c["uuid"].get<std::string>())
                               : QString::fromStdString(c.value("uuid", Json()).dump());
            control.enLinea = c.value("enLinea", true);
            for (const Json& p : c.value("parametros", Json::array())) {
                Parametro par;
                par.json = p;
                par.json.erase("simulacion");
                par.id = p.contains("id") && p["id"].is_number() ? p["id"].get<qint64>() : -1;
                par.valor = en(p, {"status", "value"});
                const auto cambio = numero(en(p, {"status", "last_change"}));
                // Without a usable last_change, the parameter counts as changed one hour before
                // loading.
                par.ultimoCambioS = cambio.value_or(segundos(inicio) - 3600);
                if (p.contains("simulacion") && p["simulacion"].is_object()) {
                    const Json& s = p["simulacion"];
                    par.deriva = true;
                    par.base = s.value("base", 0.0);
                    par.amplitud = s.value("amplitud", 1.0);
                    // valorEn divides by the period, so it is held at 1 second or more: a 0 in the
                    // file becomes 1.
                    par.periodoS = std::max(1.0, s.value("periodoS", 600.0));
                    par.fase = s.value("fase", 0.0);
                    par.decimales = s.value("decimales", 1);
                }
                control.parametros.push_back(std::move(par));
            }
            disp.controles.push_back(std::move(control));
        }
        for (const Json& a : d.value("alarmas", Json::array()))
            disp.alarmas.push_back(a);
        m._dispositivos.push_back(std::move(disp));
    }
    return m;
}

const ModeloNube::Usuario* ModeloNube::usuario(const QString& token) const
{
    if (token.isEmpty())
        return nullptr;
    for (const auto& u : _usuarios)
        if (u.token == token)
            return &u;
    return nullptr;
}

bool ModeloNube::existeDispositivo(const QString& uuid) const
{
    return std::any_of(_dispositivos.begin(), _dispositivos.end(),
                       [&](const Dispositivo& d) { return d.uuid == uuid; });
}

bool ModeloNube::puedeVer(const Usuario& usuario, const QString& dispositivo) const
{
    return usuario.todos || usuario.dispositivos.contains(dispositivo);
}

QString ModeloNube::formaLista(const QString& uuid) const
{
    for (const auto& d : _dispositivos)
        if (d.uuid == uuid)
            return d.formaLista;
    return u"data"_s;
}

void ModeloNube::setFormaLista(const QString& uuid, const QString& forma)
{
    if (auto* d = dispositivo(uuid))
        d->formaLista = forma;
}

bool ModeloNube::setEnLinea(const QString& uuid, const QString& control, bool enLinea)
{
    if (auto* d = dispositivo(uuid))
        for (auto& c : d->controles)
            if (c.uuid == control) {
                c.enLinea = enLinea;
                return true;
            }
    return false;
}

// An unknown device or mode changes nothing and returns false. Passing no delay takes the device
// back to the general _retardoEscrituraMs.
bool ModeloNube::setEscritura(const QString& uuid, const QString& modo, std::optional<qint64> retardoMs,
                              double desvio)
{
    static const QStringList modos{u"aplica"_s, u"nunca"_s, u"otroValor"_s, u"pulso"_s};
    Dispositivo* d = dispositivo(uuid);
    if (!d || !modos.contains(modo))
        return false;
    d->modoEscritura = modo;
    d->retardoEscrituraMs = retardoMs;
    d->desvio = desvio;
    return true;
}

QHash<QString, QString> ModeloNube::fallosIniciales() const
{
    QHash<QString, QString> fallos;
    for (const auto& d : _dispositivos)
        if (!d.fallo.isEmpty())
            fallos.insert(d.uuid, d.fallo);
    return fallos;
}

ModeloNube::Dispositivo* ModeloNube::dispositivo(const QString& uuid)
{
    for (auto& d : _dispositivos)
        if (d.uuid == uuid)
            return &d;
    return nullptr;
}

ModeloNube::Control* ModeloNube::control(Dispositivo& d, const QString& uuid)
{
    for (auto& c : d.controles)
        if (c.uuid == uuid)
            return &c;
    return nullptr;
}

ModeloNube::Parametro* ModeloNube::parametro(Control& c, qint64 id)
{
    for (auto& p : c.parametros)
        if (p.id == id)
            return &p;
    return nullptr;
}

// Goes through the queue in the order of writing, not by due time: if two writes to one parameter
// are due in the same call, the one queued later wins. An entry whose target isn't found is
// discarded like an applied one.
void ModeloNube::aplicarPendientes(const QDateTime& ahora)
{
    auto it = _pendientes.begin();
    while (it != _pendientes.end()) {
        if (it->aplicarEn > ahora) {
            ++it;
            continue;
        }
        if (auto* d = dispositivo(it->dispositivo))
            if (auto* c = control(*d, it->control))
                if (auto* p = parametro(*c, it->parametro)) {
                    // A pulse only moves the time of change. A real write also ends the drift,
                    // since valorEn would otherwise go on computing the wave and ignore the
                    // written value.
                    if (!it->soloCambio) {
                        p->valor = it->valor;
                        p->deriva = false;
                    }
                    // Stamped with the due time, not with `ahora`: a write due at 10:00:02 but
                    // first seen at 10:00:09 shows 10:00:02.
                    p->ultimoCambioS = ModeloNubeInterno::segundos(it->aplicarEn);
                }
        it = _pendientes.erase(it);
    }
}

// A fixed parameter gives its present value for any instant, so its history is flat. A drifting
// one follows a sine: with base 20, amplitude 2, period 600, phase 0 and one decimal, 75 s into a
// period gives 20 + 2 * sin(pi/4) = 21.414, rounded to 21.4.
Json ModeloNube::valorEn(const Parametro& p, const QDateTime& instante) const
{
    if (!p.deriva)
        return p.valor;
    const double t = ModeloNubeInterno::segundos(instante);
    const double v = p.base + p.amplitud * std::sin(2 * std::numbers::pi * t / p.periodoS + p.fase);
    const double escala = std::pow(10.0, p.decimales);
    return std::round(v * escala) / escala;
}

Json ModeloNube::lista(const Dispositivo& d, Json elementos) const
{
    // The bare list has nowhere to put the warning, so `aviso` shows only in the object form.
    if (d.formaLista == u"lista"_s)
        return elementos;
    Json cuerpo = Json::object();
    if (!d.aviso.isEmpty())
        cuerpo["warning"] = d.aviso.toStdString();
    cuerpo["data"] = std::move(elementos);
    return cuerpo;
}

ModeloNube::Respuesta ModeloNube::controles(const QString& uuid, const Usuario& usuario,
                                            const QDateTime& ahora)
{
    aplicarPendientes(ahora);
    Dispositivo* d = dispositivo(uuid);
    Json elementos = Json::array();
    for (const Control& c : d->controles) {
        Json j = c.json;
        // Alarms are read here as loaded, before alarmaEnTexto rewrites them, so an ended one may
        // carry either alarm_stop_ts or finHaceMin. Both must be absent, and the state 1, for it
        // to count as active.
        int activas = 0;
        for (const Json& a : d->alarmas)
            if (ModeloNubeInterno::texto(a, "alarm_control_uuid") == c.uuid &&
                a.value("alarm_state", 0) == 1 && !a.contains("alarm_stop_ts") && !a.contains("finHaceMin"))
                ++activas;
        j["status"] = Json{{"link", {{"detected", c.enLinea}}}, {"alarms", {{"active", activas}}}};
        j["permissions"] = Json{{"user", {{"permissions", usuario.permisos}}}};
        elementos.push_back(std::move(j));
    }
    return {200, lista(*d, std::move(elementos))};
}

ModeloNube::Respuesta ModeloNube::parametros(const QString& uuid, const QString& uuidControl, bool soloEstado,
                                             const QDateTime& ahora)
{
    aplicarPendientes(ahora);
    Dispositivo* d = dispositivo(uuid);
    Control* c = control(*d, uuidControl);
    if (!c)
        return ModeloNubeInterno::error(404, u"Control no encontrado"_s);
    Json elementos = Json::array();
    for (const Parametro& p : c->parametros) {
        const auto valor = valorEn(p, ahora);
        // A drifting value is always changing, so its last change is the instant of the query.
        const double cambio = p.deriva ? ModeloNubeInterno::segundos(ahora) : p.ultimoCambioS;
        Json estado = Json::object();
        estado["value"] = valor;
        estado["last_change"] = cambio;
        if (soloEstado) {
            Json j = Json::object();
            j["id"] = p.json.value("id", Json());
            j["status"] = std::move(estado);
            elementos.push_back(std::move(j));
        } else {
            // The full form keeps whatever other fields the file put in "status" and overwrites
            // just these two; the short form sends only the id and the new status.
            Json j = p.json;
            Json previo = j.contains("status") && j["status"].is_object() ? j["status"] : Json::object();
            previo["value"] = estado["value"];
            previo["last_change"] = estado["last_change"];
            j["status"] = std::move(previo);
            elementos.push_back(std::move(j));
        }
    }
    return {200, lista(*d, std::move(elementos))};
}

ModeloNube::Respuesta ModeloNube::escribir(const QString& uuid, const QString& uuidControl,
                                           const QString& idParametro, const QByteArray& cuerpo,
                                           const Usuario& usuario, const QDateTime& ahora)
{
    using namespace ModeloNubeInterno;
    aplicarPendientes(ahora);
    Dispositivo* d = dispositivo(uuid);
    Control* c = control(*d, uuidControl);
    if (!c)
        return error(404, u"Control no encontrado"_s);
    bool idOk = false;
    const qint64 id = idParametro.toLongLong(&idOk);
    Parametro* p = idOk ? parametro(*c, id) : nullptr;
    if (!p)
        return error(404, u"Parámetro no encontrado"_s);
    const Json orden = Json::parse(cuerpo.toStdString(), nullptr, false);
    // The object test comes first because value() throws on anything else. JSON comparison
    // respects types: for parameter 7, an entity_id of 7 passes and "7" is rejected, and
    // setEntityValue must be true itself, not 1.
    if (orden.is_discarded() || !orden.is_object() ||
        orden.value("device_uuid", Json()) != uuid.toStdString() || orden.value("entity_id", Json()) != id ||
        orden.value("setEntityValue", Json()) != true || !orden.contains("entity_value") ||
        !orden["entity_value"].is_number())
        return error(400, u"Cuerpo de escritura no válido"_s);
    const double valor = orden["entity_value"].get<double>();
    const QString categoria = texto(p->json, "system_category").trimmed().toUpper();
    const char* permiso = categoria == u"SET_POINT"_s          ? "CHANGE:SETTINGS"
                          : categoria == u"CONFIG_PARAMETER"_s ? "CHANGE:CONFIGURATION"
                          : categoria == u"COMMAND"_s          ? "CHANGE:COMMANDS"
                                                               : nullptr;
    // This refusal and the range one below answer 200 with an "error" in the body, so the status
    // alone doesn't tell a client that the write was accepted.
    if (!permiso)
        return {200, Json{{"error", "El parámetro " + std::to_string(id) + " no admite escritura"}}};
    if (usuario.permisos.value(permiso, false) != true)
        return error(403, u"Sin permiso de escritura"_s);
    // Commands have no range check. For the rest, the limits count only if both are numbers and
    // the maximum is greater, so 0 and 0 means no limit; with 5 and 30, 30 passes and 31 is
    // refused.
    if (categoria != u"COMMAND"_s) {
        const auto minimo = numero(en(p->json, {"protocol", "minvalue"}));
        const auto maximo = numero(en(p->json, {"protocol", "maxvalue"}));
        if (minimo && maximo && *maximo > *minimo && (valor < *minimo || valor > *maximo))
            return {200, Json{{"error", "Valor fuera de rango"}}};
    }
    // Se acepta siempre; el modo del dispositivo decide si se llega a ver y con qué valor.
    Json aplicado = orden["entity_value"];
    // With a `desvio` of 0.5, writing 20 ends up as 20.5, while the reply still echoes 20.
    if (d->modoEscritura == u"otroValor"_s)
        aplicado = valor + d->desvio;
    const qint64 retardo = d->retardoEscrituraMs.value_or(_retardoEscrituraMs);
    // "pulso" affects commands only; a set point written in that mode is applied with its value as
    // usual.
    const bool soloCambio = d->modoEscritura == u"pulso"_s && categoria == u"COMMAND"_s;
    // In "nunca" nothing is queued, yet the reply below is the same as for a write that will be
    // applied.
    if (d->modoEscritura != u"nunca"_s)
        _pendientes.push_back({uuid, uuidControl, id, aplicado, ahora.addMSecs(retardo), soloCambio});
    // Second pass for the entry just queued: with a delay of 0 it is already due, so the value is
    // in place before the reply.
    aplicarPendientes(ahora);
    Json datos = Json::object();
    datos["accepted"] = true;
    datos["entity_id"] = id;
    datos["entity_value"] = orden["entity_value"];
    datos["applyAfterMs"] = retardo;
    return {200, Json{{"data", std::move(datos)}}};
}

// Turns ages in minutes into start, stop and acknowledgement times counted back from `ahora`, so
// the sample alarms stay recent whenever the file is used: an inicioHaceMin of 90 asked at 12:00
// means 10:30. A relative age replaces an absolute time if both are given, and the relative keys
// never reach the client.
Json ModeloNube::alarmaEnTexto(const Json& alarma, const QDateTime& ahora) const
{
    Json a = alarma;
    const std::pair<const char*, const char*> relativos[] = {
        {"inicioHaceMin", "alarm_start_ts"}, {"finHaceMin", "alarm_stop_ts"}, {"ackHaceMin", "alarm_ack_ts"}};
    for (const auto& [relativo, clave] : relativos) {
        if (a.contains(relativo) && a[relativo].is_number()) {
            const auto min = a[relativo].get<qint64>();
            a[clave] = ZonaCet::textoPared(ahora.addSecs(-60 * min)).toStdString();
        }
        a.erase(relativo);
    }
    return a;
}

ModeloNube::Respuesta ModeloNube::alarmas(const QString& uuid, const QString& estados, const QString& desde,
                                          const QString& hasta, const QDateTime& ahora)
{
    using namespace ModeloNubeInterno;
    Dispositivo* d = dispositivo(uuid);
    // The filter is a comma-separated list, so "1, 2" admits states 1 and 2; an empty text filters
    // nothing.
    QSet<int> codigos;
    for (const QString& parte : estados.split(u',', Qt::SkipEmptyParts))
        codigos.insert(parte.trimmed().toInt());
    const QDateTime inicioRango = desde.isEmpty() ? QDateTime() : desdeUtcTexto(desde);
    const QDateTime finRango = hasta.isEmpty() ? QDateTime() : desdeUtcTexto(hasta);
    if ((!desde.isEmpty() && !inicioRango.isValid()) || (!hasta.isEmpty() && !finRango.isValid()))
        return error(400, u"Fecha no válida"_s);
    Json elementos = Json::array();
    for (const Json& original : d->alarmas) {
        const Json a = alarmaEnTexto(original, ahora);
        // An alarm with no numeric state is treated as state 3 for the filter.
        const int estado =
            a.contains("alarm_state") && a["alarm_state"].is_number() ? a["alarm_state"].get<int>() : 3;
        if (!estados.isEmpty() && !codigos.contains(estado))
            continue;
        // Only the start time is compared, and both ends are included. An alarm whose start can't
        // be read is dropped once a range is asked for, but listed without one.
        if (inicioRango.isValid() || finRango.isValid()) {
            const QDateTime inicio = ZonaCet::desdeTextoPared(texto(a, "alarm_start_ts"));
            if (!inicio.isValid())
                continue;
            if (inicioRango.isValid() && inicio < inicioRango)
                continue;
            if (finRango.isValid() && inicio > finRango)
                continue;
        }
        elementos.push_back(a);
    }
    return {200, lista(*d, std::move(elementos))};
}

ModeloNube::Respuesta ModeloNube::historico(const QString& uuid, const QString& uuidControl,
                                            const QString& idParametro, const QString& desde,
                                            const QString& hasta, const QString& intervalo,
                                            const QDateTime& ahora)
{
    using namespace ModeloNubeInterno;
    aplicarPendientes(ahora);
    Dispositivo* d = dispositivo(uuid);
    Control* c = control(*d, uuidControl);
    Parametro* p = c ? parametro(*c, idParametro.toLongLong()) : nullptr;
    if (!p)
        return error(404, u"Parámetro no encontrado"_s);
    const QDateTime inicio = desdeUtcTexto(desde);
    const QDateTime fin = desdeUtcTexto(hasta);
    bool ok = false;
    const qint64 paso = intervalo.toLongLong(&ok);
    // The step is in seconds and must move forward: with 0 the loop below would repeat the same
    // instant until it hit the size limit.
    if (!inicio.isValid() || !fin.isValid() || !ok || paso < 1)
        return error(400, u"Parámetros de histórico no válidos"_s);
    // En forma de lista, la serie va suelta con el instante en milisegundos.
    const bool suelta = d->formaLista == u"lista"_s;
    Json valores = Json::array();
    // Both ends are included, so 10:00 to 10:10 with a step of 300 gives three points. The series
    // also stops at `ahora`, as there is no history of the future, and at 10000 points, which
    // bounds the reply to a long range with a short step.
    for (QDateTime t = inicio; t <= fin && t <= ahora && valores.size() < 10000; t = t.addSecs(paso)) {
        const Json v = valorEn(*p, t);
        // Text that holds a number goes out as a number; an instant with any other value leaves no
        // point.
        if (!numero(v))
            continue;
        if (suelta)
            valores.push_back(Json{{"x", t.toMSecsSinceEpoch()}, {"y", *numero(v)}});
        else
            valores.push_back(Json{{"ts", t.toSecsSinceEpoch()}, {"value", *numero(v)}});
    }
    if (suelta)
        return {200, std::move(valores)};
    // The series hangs from the id as text: parameter 7 gives {"data": [{"7": {"values":
    // [...]}}]}.
    Json serie = Json::object();
    serie[std::to_string(p->id)] = Json{{"values", std::move(valores)}};
    return {200, Json{{"data", Json::array({std::move(serie)})}}};
}
