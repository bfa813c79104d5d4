/*
 * Turns raw access log rows into entries sorted from newest to oldest, and builds the Spanish
 * texts, filters and counts shown for them. Rows go through tolerant readers, so a missing or
 * wrongly typed column becomes an absent value and not an exception. A session that stopped
 * beating without being closed yields a second, invented entry with the estimated closing. The
 * text functions keep no state of their own and receive the present time or date from the caller,
 * and the button summary relies on the order left by the sort.
 */
#include "AccesoRegistrado.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace AccesoRegistradoInterno {

// Absent, null and non-string values all give nullopt, whereas an empty string comes back as a
// present value, so callers that care test for emptiness themselves.
std::optional<QString> texto(const json& fila, const char* columna)
{
    if (!fila.is_object())
        return std::nullopt;
    const auto it = fila.find(columna);
    if (it == fila.end() || !it->is_string())
        return std::nullopt;
    return QString::fromStdString(it->get<std::string>());
}

// Una hora ISO 8601 del backend en hora local; nada si falta o no se lee.
std::optional<QDateTime> instante(const json& fila, const char* columna)
{
    const auto t = texto(fila, columna);
    if (!t || t->isEmpty())
        return std::nullopt;
    QDateTime d = QDateTime::fromString(*t, Qt::ISODateWithMs);
    if (!d.isValid())
        d = QDateTime::fromString(*t, Qt::ISODate);
    if (!d.isValid())
        return std::nullopt;
    // The conversion decides which calendar day an entry belongs to: 23:30 UTC on 3 February
    // becomes 00:30 on 4 February in a UTC+1 zone.
    return d.toLocalTime();
}

} // namespace AccesoRegistradoInterno

// Both events open a session that can be followed by its heartbeats; desdeFilas looks for "online"
// and for estimated closings in these two alone.
bool AccesoRegistrado::esInicioDeSesion(const QString& evento)
{
    return evento == u"inicio_sesion"_s || evento == u"apertura_app"_s;
}

// Every row gives its own entry, even when columns are missing, and a stale open session gives one
// more, so the result can be longer than the input.
QList<AccesoRegistrado> AccesoRegistrado::desdeFilas(const QList<Fila>& filas,
                                                     const QHash<QString, QString>& nombres,
                                                     const QString& usuarioId, const QDateTime& ahora)
{
    using namespace AccesoRegistradoInterno;
    QList<AccesoRegistrado> r;
    r.reserve(filas.size());
    for (const auto& f : filas) {
        AccesoRegistrado a;
        a.evento = texto(f, "evento").value_or(QString());
        a.momento = instante(f, "creado_en").value_or(QDateTime());
        const auto actor = texto(f, "actor_id");
        const auto usuario = texto(f, "usuario_id");
        // True just when the shown user is the one impersonating. With user A shown, a row with
        // actor A and user B gives true and the other party is B; a row with actor B and user A
        // gives false and the other party is again B.
        a.esActor = a.evento.startsWith(u"personificacion"_s) && actor && *actor == usuarioId;
        const auto otro = a.esActor ? usuario : actor;
        // An id without a known name still gets a generic text; with no id at all the field stays
        // empty.
        if (otro)
            a.otroUsuario = nombres.contains(*otro) ? nombres.value(*otro) : u"otro usuario"_s;
        a.plataforma = texto(f, "plataforma");
        a.dispositivo = texto(f, "dispositivo");
        a.versionApp = texto(f, "version_app");
        const auto latido = instante(f, "ultimo_latido");
        const auto cerrado = f.find("cerrado");
        // A session counts as closed only with a boolean true in "cerrado"; a missing, null or
        // non-boolean value leaves it open.
        const bool abierta = esInicioDeSesion(a.evento) &&
                             !(cerrado != f.end() && cerrado->is_boolean() && cerrado->get<bool>());
        // The limit is 420000 ms and is strict: a heartbeat 6 min 59 s old is online, one exactly
        // 7 min old is not. A heartbeat slightly ahead of `ahora` gives a negative difference and
        // counts as online.
        a.enLinea = abierta && latido && latido->msecsTo(ahora) < msEnLinea;
        if (abierta && !a.enLinea) {
            AccesoRegistrado cierre;
            cierre.evento = u"cierre_estimado"_s;
            // The last heartbeat is the best known end of use; without one, the closing takes the
            // time of the start itself.
            cierre.momento = latido.value_or(a.momento);
            cierre.plataforma = a.plataforma;
            cierre.dispositivo = a.dispositivo;
            cierre.versionApp = a.versionApp;
            // The closing is added before its session because the sort below is stable: when both
            // have the same time, the closing stays above the start, as newest first requires.
            r.append(cierre);
        }
        r.append(a);
    }
    // Entries without a valid time end up last, since Qt orders an invalid QDateTime before any
    // valid one.
    std::stable_sort(r.begin(), r.end(), [](const AccesoRegistrado& x, const AccesoRegistrado& y) {
        return x.momento > y.momento;
    });
    return r;
}

QList<FiltroAccesos> TextosAccesos::filtros()
{
    return {FiltroAccesos::todo, FiltroAccesos::sesiones, FiltroAccesos::app, FiltroAccesos::fallidos,
            FiltroAccesos::personificacion};
}

QString TextosAccesos::etiqueta(FiltroAccesos filtro)
{
    switch (filtro) {
    case FiltroAccesos::todo:
        return u"Todo"_s;
    case FiltroAccesos::sesiones:
        return u"Sesión"_s;
    case FiltroAccesos::app:
        return u"App"_s;
    case FiltroAccesos::fallidos:
        return u"Intentos fallidos"_s;
    case FiltroAccesos::personificacion:
        return u"Personificación"_s;
    }
    return {};
}

// Estimated closings belong to the app filter even when the session began with "inicio_sesion", so
// they do not appear under the session filter. Impersonation goes by prefix, the same test
// desdeFilas uses.
bool TextosAccesos::admite(FiltroAccesos filtro, const QString& e)
{
    switch (filtro) {
    case FiltroAccesos::todo:
        return true;
    case FiltroAccesos::sesiones:
        return e == u"inicio_sesion"_s || e == u"cierre_sesion"_s;
    case FiltroAccesos::app:
        return e == u"apertura_app"_s || e == u"cierre_app"_s || e == u"cierre_estimado"_s;
    case FiltroAccesos::fallidos:
        return e == u"intento_fallido"_s;
    case FiltroAccesos::personificacion:
        return e.startsWith(u"personificacion"_s);
    }
    return false;
}

QString TextosAccesos::dos(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

QString TextosAccesos::hora(const QDateTime& momento)
{
    const QTime t = momento.time();
    return dos(t.hour()) + u':' + dos(t.minute());
}

qint64 TextosAccesos::diasEntre(const QDate& desde, const QDate& hasta)
{
    return desde.daysTo(hasta);
}

QString TextosAccesos::fechaLarga(const QDateTime& momento, const QDate& hoy)
{
    const QDate d = momento.date();
    // Counts from the entry to today, so a future date gives a negative number and falls through
    // to the written date.
    const qint64 dias = diasEntre(d, hoy);
    QString dia;
    if (dias == 0)
        dia = u"hoy"_s;
    else if (dias == 1)
        dia = u"ayer"_s;
    else
        dia = dos(d.day()) + u'/' + dos(d.month()) + u'/' + QString::number(d.year());
    return dia + u" a las "_s + hora(momento);
}

QString TextosAccesos::cabeceraDia(const QDate& dia, const QDate& hoy)
{
    static const QStringList semana{u"Lunes"_s,   u"Martes"_s, u"Miércoles"_s, u"Jueves"_s,
                                    u"Viernes"_s, u"Sábado"_s, u"Domingo"_s};
    static const QStringList meses{u"enero"_s,      u"febrero"_s, u"marzo"_s,     u"abril"_s,
                                   u"mayo"_s,       u"junio"_s,   u"julio"_s,     u"agosto"_s,
                                   u"septiembre"_s, u"octubre"_s, u"noviembre"_s, u"diciembre"_s};
    const qint64 dias = diasEntre(dia, hoy);
    if (dias == 0)
        return u"Hoy"_s;
    if (dias == 1)
        return u"Ayer"_s;
    // dayOfWeek() runs from 1 (Monday) to 7 and month() from 1 to 12, hence the subtractions:
    // Monday 3 February gives positions 0 and 1, "Lunes 3 de febrero". value() returns an empty
    // string for a position out of range, where operator[] would fail.
    QString t = semana.value(dia.dayOfWeek() - 1) + u' ' + QString::number(dia.day()) + u" de "_s +
                meses.value(dia.month() - 1);
    if (dia.year() != hoy.year())
        t += u" de "_s + QString::number(dia.year());
    return t;
}

QString TextosAccesos::dispositivoDe(const AccesoRegistrado& a)
{
    QStringList partes;
    if (a.plataforma) {
        static const QHash<QString, QString> nombres{{u"windows"_s, u"Windows"_s},
                                                     {u"android"_s, u"Android"_s},
                                                     {u"ios"_s, u"iPhone/iPad"_s},
                                                     {u"macos"_s, u"Mac"_s},
                                                     {u"linux"_s, u"Linux"_s}};
        // A platform missing from the table is shown with its own code.
        const QString p = nombres.value(*a.plataforma, *a.plataforma);
        if (!p.isEmpty())
            partes << p;
    }
    if (a.dispositivo && !a.dispositivo->trimmed().isEmpty())
        partes << a.dispositivo->trimmed();
    if (a.versionApp && !a.versionApp->isEmpty())
        partes << u"v"_s + *a.versionApp;
    return partes.join(u" · "_s);
}

QString TextosAccesos::textoEvento(const AccesoRegistrado& a)
{
    const QString otro = a.otroUsuario.value_or(QString());
    static const QHash<QString, QString> fijos{{u"inicio_sesion"_s, u"Inicia sesión"_s},
                                               {u"cierre_sesion"_s, u"Cierra sesión"_s},
                                               {u"apertura_app"_s, u"Abre la app"_s},
                                               {u"cierre_app"_s, u"Cierra la app"_s},
                                               {u"cierre_estimado"_s, u"Deja de usar la app (sin aviso)"_s},
                                               {u"intento_fallido"_s, u"Contraseña incorrecta"_s}};
    // Events with a fixed sentence are settled here; impersonations need the other party's name
    // and the side the user was on, and an unknown event is shown by its raw code.
    if (const auto it = fijos.constFind(a.evento); it != fijos.cend())
        return *it;
    if (a.evento == u"personificacion_inicio"_s)
        return a.esActor ? u"Empieza a personificar a "_s + otro : otro + u" entra como este usuario"_s;
    if (a.evento == u"personificacion_fin"_s)
        return a.esActor ? u"Deja de personificar a "_s + otro : otro + u" deja de personificarlo"_s;
    return a.evento;
}

int TextosAccesos::fallidosRecientes(const QList<AccesoRegistrado>& entradas, const QDateTime& ahora)
{
    int n = 0;
    // The integer division drops the fraction of a day: 604799 s gives 6 and counts, 604800 s
    // gives 7 and does not.
    for (const auto& e : entradas)
        if (e.evento == u"intento_fallido"_s && e.momento.secsTo(ahora) / 86400 < 7)
            ++n;
    return n;
}

// Expects the entries from newest to oldest, as desdeFilas returns them, because the first
// remaining one is taken as the last access. Estimated closings are left out: they are not
// accesses, and one could sit above the session it belongs to.
QString TextosAccesos::resumenBoton(const QList<AccesoRegistrado>& entradas)
{
    QList<AccesoRegistrado> sesiones;
    for (const auto& e : entradas)
        if (e.evento != u"cierre_estimado"_s)
            sesiones << e;
    if (sesiones.isEmpty())
        return u"Sin accesos registrados todavía"_s;
    // An online session wins wherever it is in the list, even below a newer entry that is not
    // online.
    for (const auto& e : sesiones)
        if (e.enLinea)
            return u"Conectado ahora"_s;
    const QDateTime m = sesiones.constFirst().momento;
    return u"Último acceso: "_s + dos(m.date().day()) + u'/' + dos(m.date().month()) + u'/' +
           QString::number(m.date().year()) + u' ' + hora(m);
}

// The id must have its hyphens in the 8-4-4-4-12 layout; one in braces or without hyphens gives
// nullopt. Lower case leaves a single spelling for the filter.
std::optional<QString> TextosAccesos::uuidValido(const QString& id)
{
    static const QRegularExpression re(
        u"^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$"_s);
    if (!re.match(id).hasMatch())
        return std::nullopt;
    return id.toLower();
}

// Works in one pass over the original characters, so a backslash added as an escape is never
// escaped again.
QString TextosAccesos::entreComillas(const QString& valor)
{
    QString r = u"\""_s;
    for (const QChar c : valor) {
        if (c == u'"' || c == u'\\')
            r += u'\\';
        r += c;
    }
    return r + u'"';
}

// Asks for the rows where the user is either the affected one or the actor, which is what lets
// desdeFilas show both sides of an impersonation.
std::optional<QString> TextosAccesos::filtroUsuarioOActor(const QString& usuarioId)
{
    const auto id = uuidValido(usuarioId);
    if (!id)
        return std::nullopt;
    const QString v = entreComillas(*id);
    return u"usuario_id.eq."_s + v + u",actor_id.eq."_s + v;
}
