/*
 * Turns backend rows into alarm rules with their per-equipment states, and derives from them the
 * order, the fired status and the Spanish texts shown for a rule. Reading goes through small
 * helpers that give an empty value for a missing or mistyped column, so AlarmaVelmora::desdeFila()
 * fails just on the ids, the installation list and the state rows. The condition codes are
 * translated both ways through the same list. The derived values are worked out from the fields at
 * each call and nothing is cached.
 */
#include "AlarmaVelmora.h"

#include "Diagrama/Formulas/FormatoNumero.h"
#include "Plataforma/Backend/FilasBackend.h"

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace AlarmaVelmoraInterno {

using Json = nlohmann::ordered_json;

// A missing key gives a shared null, so callers treat absent and null alike. The reference points
// into `fila` otherwise and is valid only while the row lives.
const Json& columna(const Json& fila, const char* clave)
{
    static const Json nulo;
    const auto it = fila.find(clave);
    return it == fila.end() ? nulo : *it;
}

// El texto de un texto; de lo demás (números incluidos) su JSON; vacío si falta.
QString comoTexto(const Json& valor)
{
    if (valor.is_null())
        return {};
    if (valor.is_string())
        return QString::fromStdString(valor.get<std::string>());
    // The number 42 becomes "42", so an identifier reads the same whether the backend sends it as
    // a number or as text.
    return QString::fromStdString(valor.dump());
}

// Solo un texto; otra cosa, vacío.
QString texto(const Json& fila, const char* clave)
{
    const Json& v = columna(fila, clave);
    return v.is_string() ? QString::fromStdString(v.get<std::string>()) : QString();
}

// Un número (entero o real) como real; un texto con cifras no lo es.
std::optional<double> numero(const Json& valor)
{
    if (!valor.is_number())
        return std::nullopt;
    const double d = valor.get<double>();
    return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
}

// The type is checked before converting, so the text "12" gives nothing here, whatever entero64()
// accepts.
std::optional<qint64> entero(const Json& valor)
{
    if (!valor.is_number())
        return std::nullopt;
    return FilasBackend::entero64(valor);
}

// Tries ISO with milliseconds first and plain ISO after it; what neither can read counts as no
// date, without an error. The result is in local time: 10:00Z becomes 12:00 where the offset is
// +2. A text without an offset is already taken by Qt as local.
std::optional<QDateTime> fecha(const Json& valor)
{
    const QString t = comoTexto(valor);
    if (t.isEmpty())
        return std::nullopt;
    QDateTime f = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!f.isValid())
        f = QDateTime::fromString(t, Qt::ISODate);
    if (!f.isValid())
        return std::nullopt;
    return f.toLocalTime();
}

// Entries that are not objects or carry no `usuario_id` are skipped. Order and duplicates are
// kept.
QStringList usuarios(const Json& lista)
{
    QStringList ids;
    if (!lista.is_array())
        return ids;
    for (const Json& e : lista) {
        if (!e.is_object())
            continue;
        const Json& u = columna(e, "usuario_id");
        if (!u.is_null())
            ids << comoTexto(u);
    }
    return ids;
}

} // namespace AlarmaVelmoraInterno

// desde() searches this list, so a condition added to the enum but not here could be saved by its
// code and would be read back as `menor`.
const QList<CondicionAlarma>& CondicionesAlarma::todas()
{
    static const QList<CondicionAlarma> lista{CondicionAlarma::menor, CondicionAlarma::mayor,
                                              CondicionAlarma::fueraRango, CondicionAlarma::igual,
                                              CondicionAlarma::sinDatos};
    return lista;
}

QString CondicionesAlarma::codigo(CondicionAlarma condicion)
{
    switch (condicion) {
    case CondicionAlarma::menor:
        return u"menor"_s;
    case CondicionAlarma::mayor:
        return u"mayor"_s;
    case CondicionAlarma::fueraRango:
        return u"fuera_rango"_s;
    case CondicionAlarma::igual:
        return u"igual"_s;
    case CondicionAlarma::sinDatos:
        return u"sin_datos"_s;
    }
    // Reached only with a value outside the enum; it gives the same default as desde().
    return u"menor"_s;
}

QString CondicionesAlarma::etiqueta(CondicionAlarma condicion)
{
    switch (condicion) {
    case CondicionAlarma::menor:
        return u"Baja de"_s;
    case CondicionAlarma::mayor:
        return u"Sube de"_s;
    case CondicionAlarma::fueraRango:
        return u"Fuera de rango"_s;
    case CondicionAlarma::igual:
        return u"Igual a"_s;
    case CondicionAlarma::sinDatos:
        return u"Sin datos"_s;
    }
    return {};
}

CondicionAlarma CondicionesAlarma::desde(const std::optional<QString>& codigoDado)
{
    // Compares against codigo(), so the codes are written in one place. "fuera_rango" fails
    // against "menor" and "mayor" and matches the third entry.
    if (codigoDado)
        for (const CondicionAlarma c : todas())
            if (codigo(c) == *codigoDado)
                return c;
    return CondicionAlarma::menor;
}

// Only the installation id is required. An unreadable date or value is left empty, so a state
// whose `disparada_en` can't be read counts as not fired.
Resultado<EstadoAlarmaVelmora, QString> EstadoAlarmaVelmora::desdeFila(const nlohmann::ordered_json& fila)
{
    using namespace AlarmaVelmoraInterno;
    if (!fila.is_object())
        return u"el estado no es un objeto"_s;
    const auto instalacion = entero(columna(fila, "instalacion_id"));
    if (!instalacion)
        return u"estado sin instalacion_id"_s;
    EstadoAlarmaVelmora e;
    e.instalacion_id = *instalacion;
    e.control_nombre = texto(fila, "control_nombre");
    e.disparada_en = fecha(columna(fila, "disparada_en"));
    e.ultimo_valor = numero(columna(fila, "ultimo_valor"));
    e.ultima_comprobacion = fecha(columna(fila, "ultima_comprobacion"));
    return e;
}

// The first problem found is the one returned, and the partly filled rule is dropped.
// AlarmasVelmoraServicio::recargar() skips such a row and keeps the others.
Resultado<AlarmaVelmora, QString> AlarmaVelmora::desdeFila(const nlohmann::ordered_json& fila)
{
    using namespace AlarmaVelmoraInterno;
    if (!fila.is_object())
        return u"la fila no es un objeto"_s;
    AlarmaVelmora a;
    const auto id = entero(columna(fila, "id"));
    const auto instalacion = entero(columna(fila, "instalacion_id"));
    const auto parametro = entero(columna(fila, "parametro_id"));
    if (!id)
        return u"id no es un número"_s;
    if (!instalacion)
        return u"instalacion_id no es un número"_s;
    if (!parametro)
        return u"parametro_id no es un número"_s;
    a.id = *id;
    a.instalacion_id = *instalacion;
    a.parametro_id = *parametro;
    a.creador_id = comoTexto(columna(fila, "creador_id"));
    a.nombre = texto(fila, "nombre");
    a.control_uuid = comoTexto(columna(fila, "control_uuid"));
    a.control_nombre = texto(fila, "control_nombre");
    a.parametro_nombre = texto(fila, "parametro_nombre");
    a.unidad = texto(fila, "unidad");
    const Json& condicion = columna(fila, "condicion");
    // A condition that is not text is passed as no code at all, which desde() turns into `menor`.
    a.condicion = CondicionesAlarma::desde(
        condicion.is_string() ? std::optional<QString>(comoTexto(condicion)) : std::nullopt);
    a.valor = numero(columna(fila, "valor"));
    a.valor2 = numero(columna(fila, "valor2"));
    a.valor_etiqueta = texto(fila, "valor_etiqueta");
    // Without a number the duration is 0, and condicionTexto() then adds no "durante".
    a.duracion_min = static_cast<int>(entero(columna(fila, "duracion_min")).value_or(0));
    const Json& activa = columna(fila, "activa");
    // Only an explicit false pauses the rule; a missing, null or non-boolean column leaves it
    // active.
    a.activa = !(activa.is_boolean() && !activa.get<bool>());
    a.ambito = texto(fila, "ambito") == u"modelo"_s;
    const Json& modelo = columna(fila, "modelo_library");
    if (!modelo.is_null())
        a.modelo_library = comoTexto(modelo);
    a.library_parameter = entero(columna(fila, "library_parameter"));
    const Json& instalaciones = columna(fila, "instalaciones_ids");
    // Absent or null leaves the optional empty, which means all the installations. An empty array
    // is something else: a list with no installations, which ambitoTexto() shows as "en 0
    // instalaciones".
    if (instalaciones.is_array()) {
        QList<qint64> ids;
        for (const Json& e : instalaciones) {
            const auto n = entero(e);
            // One bad entry fails the whole rule; skipping it would silently leave the rule with a
            // shorter list than the one stored.
            if (!n)
                return u"instalaciones_ids tiene algo que no es un número"_s;
            ids << *n;
        }
        a.instalaciones_ids = std::move(ids);
    }
    const Json& estados = columna(fila, "alarmas_velmora_estado");
    if (estados.is_array()) {
        for (const Json& e : estados) {
            auto estado = EstadoAlarmaVelmora::desdeFila(e);
            if (!estado)
                return estado.error();
            a.estados << std::move(estado).valor();
        }
    }
    a.destinatarios = usuarios(columna(fila, "alarmas_velmora_destinatarios"));
    a.exclusiones = usuarios(columna(fila, "alarmas_velmora_exclusiones"));
    return a;
}

QString AlarmaVelmora::titulo() const
{
    const QString recortado = nombre.trimmed();
    return recortado.isEmpty() ? parametro_nombre : recortado;
}

QList<EstadoAlarmaVelmora> AlarmaVelmora::disparados() const
{
    QList<EstadoAlarmaVelmora> lista;
    for (const EstadoAlarmaVelmora& e : estados)
        if (e.disparada_en)
            lista << e;
    // The filter above guarantees that both dates exist, so they can be dereferenced here. Being
    // stable, the sort leaves states with the same date in the order of the row.
    std::stable_sort(lista.begin(), lista.end(),
                     [](const EstadoAlarmaVelmora& x, const EstadoAlarmaVelmora& y) {
                         return *x.disparada_en > *y.disparada_en;
                     });
    return lista;
}

// Doesn't look at `activa`, unlike disparada(): a paused rule with a fired state still gives its
// date here.
std::optional<QDateTime> AlarmaVelmora::disparadaEn() const
{
    const auto lista = disparados();
    return lista.isEmpty() ? std::nullopt : lista.first().disparada_en;
}

bool AlarmaVelmora::disparada() const
{
    return activa && std::any_of(estados.cbegin(), estados.cend(),
                                 [](const EstadoAlarmaVelmora& e) { return e.disparada_en.has_value(); });
}

QString AlarmaVelmora::condicionTexto() const
{
    QString t;
    const QString n = numeroConUnidad(valor, unidad);
    switch (condicion) {
    case CondicionAlarma::menor:
        t = u"Baja de "_s + n;
        break;
    case CondicionAlarma::mayor:
        t = u"Sube de "_s + n;
        break;
    case CondicionAlarma::fueraRango:
        // The unit goes only with the upper limit so that it is written once for the pair. Either
        // limit that is missing shows as "—".
        t = u"Fuera de "_s + numeroConUnidad(valor, {}) + u" – "_s + numeroConUnidad(valor2, unidad);
        break;
    case CondicionAlarma::igual:
        // The label, when there is one, replaces both number and unit.
        t = u"Igual a "_s + (valor_etiqueta.isEmpty() ? n : valor_etiqueta);
        break;
    case CondicionAlarma::sinDatos:
        t = u"Sin datos"_s;
        break;
    }
    // Added to whichever condition was written above: 90 minutes ends it in " durante 1 h 30 min".
    if (duracion_min > 0)
        t += u" durante "_s + duracionTexto(duracion_min);
    return t;
}

// With no states, or with two or more, there is no single value to show and the result is empty.
std::optional<double> AlarmaVelmora::ultimoValor() const
{
    return estados.size() == 1 ? estados.first().ultimo_valor : std::nullopt;
}

std::optional<QDateTime> AlarmaVelmora::ultimaComprobacion() const
{
    std::optional<QDateTime> ultima;
    // States never checked are passed over; if none has been checked the result is empty.
    for (const EstadoAlarmaVelmora& e : estados)
        if (e.ultima_comprobacion && (!ultima || *e.ultima_comprobacion > *ultima))
            ultima = e.ultima_comprobacion;
    return ultima;
}

// The plural follows the total and not the number fired: one fired out of three reads "1 de 3
// equipos avisando". It expects an active rule, since disparada() is false on a paused one even
// with fired states.
QString AlarmaVelmora::estadoPorModeloTexto() const
{
    const auto n = estados.size();
    if (disparada()) {
        const auto t = disparados().size();
        return QString::number(t) + u" de "_s + QString::number(n) +
               (n == 1 ? u" equipo avisando"_s : u" equipos avisando"_s);
    }
    if (n == 0)
        return u"Buscando equipos…"_s;
    return u"Vigilando "_s + QString::number(n) + (n == 1 ? u" equipo"_s : u" equipos"_s);
}

QString AlarmaVelmora::ambitoTexto(const QHash<qint64, QString>& nombresInstalaciones) const
{
    if (!instalaciones_ids)
        return u"en todas tus instalaciones"_s;
    if (instalaciones_ids->size() == 1) {
        const auto it = nombresInstalaciones.constFind(instalaciones_ids->first());
        // An installation whose name is not in the table is still counted, as "1 instalación".
        return u"en "_s + (it == nombresInstalaciones.cend() ? u"1 instalación"_s : *it);
    }
    return u"en "_s + QString::number(instalaciones_ids->size()) + u" instalaciones"_s;
}

QString AlarmaVelmora::numeroConUnidad(std::optional<double> valor, const QString& unidad)
{
    if (!valor || !std::isfinite(*valor))
        return u"—"_s;
    return textoConUnidad(*valor, unidad);
}

// The order of the checks matters. Zero has to go first, since 0 % 60 is 0 and would read "0 h".
// Then 120 gives "2 h", 15 gives "15 min", and what is left, such as 90, is split into 1 and 30.
QString AlarmaVelmora::duracionTexto(int minutos)
{
    if (minutos <= 0)
        return u"al momento"_s;
    if (minutos % 60 == 0)
        return QString::number(minutos / 60) + u" h"_s;
    if (minutos < 60)
        return QString::number(minutos) + u" min"_s;
    return QString::number(minutos / 60) + u" h "_s + QString::number(minutos % 60) + u" min"_s;
}
