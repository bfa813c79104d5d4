/*
 * Turns a user's preferences row into a record in memory and back, and applies the changes that
 * are made to that record. A load gives the raw row or none, and `desdeFila` fills in defaults,
 * filters severities and reports the first column of the wrong type. Saving goes the other way:
 * `guardar` takes a copy of the record, `aFila` writes it out whole, and an upsert keyed by user
 * stores it. In between, the editing methods change the record without any I/O, and those that can
 * refuse a change return false and leave it as it was.
 */
#include "PreferenciasNotificaciones.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Toolkit/Reloj.h"

using namespace Qt::StringLiterals;

namespace PreferenciasNotificacionesInterno {

using Json = nlohmann::ordered_json;

const QString tabla = u"preferencias_notificaciones"_s;

// Lo que no es del tipo esperado se dice con su columna; null da el valor por omisión.
struct Lector
{
    // Held by reference, so a reader must not outlive the row it reads; `desdeFila` keeps it as a
    // local.
    const Json& fila;
    QString error;

    // A missing key and a JSON null both give nullptr, so every reader below treats them alike.
    // The pointer leads into `fila` and is not a copy.
    const Json* columna(const char* clave) const
    {
        const auto it = fila.find(clave);
        return it == fila.end() || it->is_null() ? nullptr : &*it;
    }
    // On a wrong type it notes the error and still returns the default, so reading goes on;
    // `desdeFila` looks at `error` once, at the end.
    bool booleano(const char* clave, bool porOmision)
    {
        const Json* v = columna(clave);
        if (!v)
            return porOmision;
        if (!v->is_boolean()) {
            falla(clave);
            return porOmision;
        }
        return v->get<bool>();
    }
    int entero(const char* clave, int porOmision)
    {
        const Json* v = columna(clave);
        if (!v)
            return porOmision;
        const auto n = FilasBackend::entero64(*v);
        // The range is checked before narrowing: 3000000000 fits in 64 bits but not in an int, and
        // is reported as an invalid column instead of wrapping to a negative wait.
        if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max()) {
            falla(clave);
            return porOmision;
        }
        return static_cast<int>(*n);
    }
    void falla(const char* clave)
    {
        // Only the first failure is kept, so the message names the first bad column in reading
        // order.
        if (error.isEmpty())
            error = u"columna no válida: "_s + QString::fromUtf8(clave);
    }
};

// An element that is not a string becomes its JSON text, so 3 turns into "3" and goes through the
// same filter as the other codes.
QString textoDe(const Json& v)
{
    if (v.is_string())
        return QString::fromStdString(v.get<std::string>());
    return QString::fromStdString(v.dump());
}

} // namespace PreferenciasNotificacionesInterno

const QStringList& PreferenciasNotificaciones::codigosSeveridad()
{
    static const QStringList codigos{u"critical"_s, u"high"_s, u"medium"_s, u"low"_s, u"none"_s};
    return codigos;
}

QStringList PreferenciasNotificaciones::severidadesPorDefecto(const std::optional<QSet<QString>>& permitidas)
{
    // The fixed list sets the priority because a QSet has no order: with "low" and "high"
    // permitted, the result is "high".
    for (const QString& c : codigosSeveridad())
        if (!permitidas || permitidas->contains(c))
            return {c};
    return {u"critical"_s};
}

Resultado<PreferenciasNotificaciones, QString>
PreferenciasNotificaciones::desdeFila(const std::optional<nlohmann::ordered_json>& fila,
                                      const std::optional<QSet<QString>>& permitidas)
{
    using namespace PreferenciasNotificacionesInterno;
    PreferenciasNotificaciones p;
    if (!fila || fila->is_null()) {
        // With no row the severities get an explicit value. Leaving them unset would mean every
        // severity the user can receive.
        p.severidades = severidadesPorDefecto(permitidas);
        return p;
    }
    if (!fila->is_object())
        return u"la fila no es un objeto"_s;
    Lector l{*fila, {}};
    p.activas = l.booleano("activas", true);
    // A null or missing column leaves `severidades` unset, meaning all of them, which differs from
    // having no row at all.
    if (const Json* s = l.columna("severidades")) {
        if (!s->is_array()) {
            l.falla("severidades");
        } else {
            // Stored order is kept and repeats are dropped. With ["high","low"] stored, permitting
            // only "low" gives ["low"], and permitting only "medium" leaves nothing, so the
            // default ["medium"] is used. A stored [] stays empty, since nothing was filtered out
            // of it.
            QStringList lista;
            for (const Json& e : *s) {
                const QString codigo = textoDe(e);
                if (!lista.contains(codigo) && (!permitidas || permitidas->contains(codigo)))
                    lista.append(codigo);
            }
            // Lo guardado y ya no permitido no se vuelve a escribir; sin nada, la más grave permitida.
            p.severidades = lista.isEmpty() && !s->empty() ? severidadesPorDefecto(permitidas) : lista;
        }
    }
    p.avisarSinConexion = l.booleano("avisar_sin_conexion", false);
    p.avisarResueltas = l.booleano("avisar_resueltas", false);
    p.esperaAlarmasMin = l.entero("espera_alarmas_min", 0);
    p.esperaSinConexionMin = l.entero("espera_sin_conexion_min", 30);
    // An hour that cannot be read is not an error: it is left unset, and `conSilencio` is then
    // false even if the other end is valid.
    if (const Json* v = l.columna("silencio_desde"))
        p.silencioDesde = _hora(*v);
    if (const Json* v = l.columna("silencio_hasta"))
        p.silencioHasta = _hora(*v);
    if (const Json* v = l.columna("instalaciones_silenciadas")) {
        if (!v->is_array()) {
            l.falla("instalaciones_silenciadas");
        } else {
            for (const Json& e : *v) {
                const auto id = FilasBackend::entero64(e);
                if (!id) {
                    l.falla("instalaciones_silenciadas");
                    // One bad id already makes the whole read fail, so the remaining ones are not
                    // looked at.
                    break;
                }
                // Going through `silenciar` drops repeated ids and keeps the order of the first
                // appearances.
                p.silenciar(*id);
            }
        }
    }
    // The error is checked after all the columns, so a partly filled record is never returned.
    if (!l.error.isEmpty())
        return l.error;
    return p;
}

nlohmann::ordered_json PreferenciasNotificaciones::aFila(const QString& usuarioId,
                                                         const QDateTime& ahora) const
{
    using Json = nlohmann::ordered_json;
    // An unset hour is written as null and not left out, so that switching silence off overwrites
    // the hours already stored in the row.
    const auto textoOnull = [](const std::optional<QTime>& h) -> Json {
        const auto t = _texto(h);
        return t ? Json(t->toStdString()) : Json(nullptr);
    };
    Json fila = Json::object();
    fila["usuario_id"] = usuarioId.toStdString();
    fila["activas"] = activas;
    if (severidades) {
        Json lista = Json::array();
        for (const QString& c : *severidades)
            lista.push_back(c.toStdString());
        fila["severidades"] = std::move(lista);
    } else {
        // Null is how "all severities" is stored; `desdeFila` reads it back as no value.
        fila["severidades"] = nullptr;
    }
    fila["avisar_sin_conexion"] = avisarSinConexion;
    fila["avisar_resueltas"] = avisarResueltas;
    fila["espera_alarmas_min"] = esperaAlarmasMin;
    fila["espera_sin_conexion_min"] = esperaSinConexionMin;
    fila["silencio_desde"] = textoOnull(silencioDesde);
    fila["silencio_hasta"] = textoOnull(silencioHasta);
    // Created as an array from the start: a default Json is null, and an empty list would be
    // written as null instead of [].
    Json ids = Json::array();
    for (qint64 id : instalacionesSilenciadas)
        ids.push_back(id);
    fila["instalaciones_silenciadas"] = std::move(ids);
    fila["updated_at"] = ahora.toUTC().toString(Qt::ISODateWithMs).toStdString();
    return fila;
}

// The parameters are taken by value because the coroutine suspends during the request, when
// references to the caller's variables could already be dangling.
QCoro::Task<ResultadoBackend<std::optional<nlohmann::ordered_json>>>
PreferenciasNotificaciones::cargarFila(QPointer<ClienteBackend> cliente, QString usuarioId)
{
    using namespace PreferenciasNotificacionesInterno;
    if (!cliente)
        co_return ErrorBackend::deRed(u"sin cliente del backend"_s);
    auto r = co_await cliente->desde(tabla).select().eq(u"usuario_id"_s, usuarioId).quizaUnico().ejecutar();
    if (!r)
        co_return std::move(r).error();
    const Json& datos = r.valor().datos;
    // Null data means the user has no row. That is a success with an empty optional, kept apart
    // from a failed request so that the caller can apply the defaults.
    if (datos.is_null())
        co_return std::optional<Json>();
    co_return std::optional<Json>(datos);
}

QCoro::Task<ResultadoBackend<Nada>> PreferenciasNotificaciones::guardar(QPointer<ClienteBackend> cliente,
                                                                        QString usuarioId) const
{
    // This is a plain function and not a coroutine: `*this` is read only while the call is made,
    // and the suspended work holds its own copy.
    return guardarCopia(std::move(cliente), std::move(usuarioId), *this);
}

QCoro::Task<ResultadoBackend<Nada>> PreferenciasNotificaciones::guardarCopia(QPointer<ClienteBackend> cliente,
                                                                             QString usuarioId,
                                                                             PreferenciasNotificaciones copia)
{
    using namespace PreferenciasNotificacionesInterno;
    if (!cliente)
        co_return ErrorBackend::deRed(u"sin cliente del backend"_s);
    // The row is built in full before the request is awaited, with the time taken from the
    // replaceable clock `Reloj::actual()`.
    const Json fila = copia.aFila(usuarioId, Reloj::actual().ahora());
    auto r = co_await cliente->desde(tabla).upsert(fila, u"usuario_id"_s).ejecutar();
    if (!r)
        co_return std::move(r).error();
    co_return Nada{};
}

std::optional<QTime> PreferenciasNotificaciones::_hora(const nlohmann::ordered_json& valor)
{
    if (!valor.is_string())
        return std::nullopt;
    // The length is tested before any position is read. "22:30:15" gives 22:30, as the seconds are
    // ignored, while "7:00" is too short and gives nothing.
    const QString t = QString::fromStdString(valor.get<std::string>());
    // "HH:MM" con ceros a la izquierda, y quizá ":SS" detrás: una hora guardada con segundos vale también.
    if (t.size() < 5 || t.at(2) != u':' || (t.size() > 5 && t.at(5) != u':'))
        return std::nullopt;
    const auto dosCifras = [&](int desde) -> std::optional<int> {
        const QChar a = t.at(desde);
        const QChar b = t.at(desde + 1);
        // `isDigit` also accepts digits of other scripts, so the upper bound limits them to 0 to
        // 9, which the subtraction of '0' below relies on.
        if (!a.isDigit() || !b.isDigit() || a.unicode() > u'9' || b.unicode() > u'9')
            return std::nullopt;
        return (a.unicode() - u'0') * 10 + (b.unicode() - u'0');
    };
    const auto h = dosCifras(0);
    const auto m = dosCifras(3);
    if (!h || !m || *h > 23 || *m > 59)
        return std::nullopt;
    return QTime(*h, *m);
}

std::optional<QString> PreferenciasNotificaciones::_texto(const std::optional<QTime>& hora)
{
    // An invalid QTime would format as empty text; returning nothing makes `aFila` write null
    // instead.
    if (!hora || !hora->isValid())
        return std::nullopt;
    return hora->toString(u"HH:mm"_s);
}

bool PreferenciasNotificaciones::alternarSeveridad(const QStringList& ofrecidas, const QString& codigo)
{
    // Works on a separate list, so each early return leaves `severidades` untouched. Unset counts
    // as all offered: with critical, high and medium offered, toggling "high" leaves critical and
    // medium, and toggling it again gives all three and unsets the value. Chosen codes that are
    // not offered are dropped by a successful toggle.
    QStringList elegidas;
    for (const QString& c : ofrecidas)
        if (!severidades || severidades->contains(c))
            elegidas.append(c);
    if (elegidas.contains(codigo))
        elegidas.removeAll(codigo);
    else if (ofrecidas.contains(codigo))
        elegidas.append(codigo);
    else
        return false;
    if (elegidas.isEmpty())
        return false;
    // En el orden de las ofrecidas, que es de más a menos grave.
    QStringList ordenadas;
    for (const QString& c : ofrecidas)
        if (elegidas.contains(c))
            ordenadas.append(c);
    // Comparing sizes is enough because `ordenadas` is built by filtering `ofrecidas`.
    if (ordenadas.size() == ofrecidas.size())
        severidades.reset();
    else
        severidades = ordenadas;
    return true;
}

void PreferenciasNotificaciones::ponerSilencio(bool encendido)
{
    // Both ends are set or cleared together, as `conSilencio` needs the pair. Switching on
    // replaces any hours chosen before, and the range crosses midnight.
    if (encendido) {
        silencioDesde = QTime(22, 0);
        silencioHasta = QTime(7, 0);
    } else {
        silencioDesde.reset();
        silencioHasta.reset();
    }
}

bool PreferenciasNotificaciones::silenciar(qint64 instalacionId)
{
    if (instalacionesSilenciadas.contains(instalacionId))
        return false;
    instalacionesSilenciadas.append(instalacionId);
    return true;
}

bool PreferenciasNotificaciones::dejarDeSilenciar(qint64 instalacionId)
{
    // True only if the id was in the list, so a caller can tell whether anything changed.
    return instalacionesSilenciadas.removeAll(instalacionId) > 0;
}
