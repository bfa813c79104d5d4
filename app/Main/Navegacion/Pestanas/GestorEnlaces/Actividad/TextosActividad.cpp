/*
 * Builds the Spanish sentence shown for one activity entry, with its icon and detail lines.
 * redactar starts with the user's name and picks a branch by e.tipo; field changes go on to
 * redactarCampo and link edits to redactarEnlace, which append to the same FraseActividad. The
 * small helpers read optional values from the JSON detail and wrap text as plain or highlighted
 * parts. Parts are joined with no separator, so the plain ones carry the spaces around names and
 * values. Missing data turns into a dash or a generic word, so a sentence still comes out.
 */
#include "TextosActividad.h"

#include <QDateTime>
#include <QLocale>
#include <QSet>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace TextosActividadInterno {

using Parte = FraseActividad::Parte;
namespace I = IconosActividad;

// Texto corriente de un valor JSON; nada si falta o es nulo.
std::optional<QString> texto(const Json& valor)
{
    if (valor.is_null() || valor.is_discarded())
        return std::nullopt;
    // Strings are taken out directly because dump() would keep their quotes and escapes. Other
    // kinds go through dump(), so 21.5 gives "21.5" and true gives "true".
    if (valor.is_string())
        return QString::fromStdString(valor.get<std::string>());
    return QString::fromStdString(valor.dump());
}

std::optional<QString> de(const Json& detalle, const char* clave)
{
    // find() gives end() when detalle is not an object, so a null detail reads as a missing key.
    const auto it = detalle.find(clave);
    if (it == detalle.end())
        return std::nullopt;
    return texto(*it);
}

QStringList lista(const Json& detalle, const char* clave)
{
    QStringList r;
    const auto it = detalle.find(clave);
    if (it == detalle.end() || !it->is_array())
        return r;
    // A null element becomes the word "null" instead of being dropped, so the result has as many
    // items as the array.
    for (const Json& e : *it)
        r.append(texto(e).value_or(u"null"_s));
    return r;
}

Parte plano(const QString& t)
{
    return {t, false};
}

Parte citado(const std::optional<QString>& v)
{
    // The quotation marks belong to the highlighted part. A missing value gives «—», while an
    // empty string gives «».
    return {u"«"_s + v.value_or(u"—"_s) + u"»"_s, true};
}

Parte valor(const QString& v)
{
    return {v, true};
}

IconoFrase redondo(IconoMaterial g)
{
    return {g, false};
}

IconoFrase contorno(IconoMaterial g)
{
    return {g, true};
}

void lineas(FraseActividad& f, const Json& detalle, const std::array<const char*, 4>& etiquetas)
{
    // Keys and labels are paired by index, so each caller must pass its four labels in this order.
    // With "Añade" first, mostrados = ["A", "B"] gives the line ("Añade", "A, B"); an absent or
    // empty list adds no line.
    static constexpr std::array<const char*, 4> claves{"mostrados", "ocultados", "grafica_on", "grafica_off"};
    for (std::size_t i = 0; i < claves.size(); ++i) {
        const QStringList l = lista(detalle, claves[i]);
        if (!l.isEmpty())
            f.detalles.append({QString::fromUtf8(etiquetas[i]), l.join(u", "_s)});
    }
}

// Text made only of spaces counts as absent.
bool presente(const std::optional<QString>& v)
{
    return v && !v->trimmed().isEmpty();
}

// Looks up the field in a table and lets the rule's tipo decide how the old and new values are
// worded. A new field of a known kind only needs a row, and the array size raised to match.
void redactarCampo(FraseActividad& f, const EntradaActividad& e)
{
    struct Regla
    {
        const char* campo;
        enum
        {
            textoCambio,
            fecha,
            interruptor,
            presencia
        } tipo;
        // The use of a, b and c depends on tipo. For textoCambio and fecha, a is a noun phrase put
        // inside a sentence and the other two stay empty. The presencia texts begin with their own
        // space; the interruptor texts do not, as their branch adds it.
        const char* a; // etiqueta, texto "on" o texto sin valor anterior
        const char* b; // texto "off" o texto sin valor nuevo
        const char* c; // texto con los dos valores
        IconoFrase icono;
    };
    static const std::array<Regla, 10> reglas{{
        {"nombre", Regla::textoCambio, "el nombre de la instalación", "", "", redondo(I::renombrar)},
        {"cliente", Regla::textoCambio, "el cliente", "", "", contorno(I::business)},
        {"puestaenmarcha", Regla::fecha, "puesta en marcha", "", "", contorno(I::event)},
        {"renovacion", Regla::fecha, "renovación del mantenimiento", "", "", contorno(I::event)},
        {"activaciondravium", Regla::fecha, "activación de Dravium", "", "", contorno(I::event)},
        {"puestaenmarchapendiente", Regla::interruptor, "ha marcado la puesta en marcha como pendiente",
         "ha quitado la marca de pendiente de la puesta en marcha", "", contorno(I::eventBusy)},
        {"renovacionpendiente", Regla::interruptor,
         "ha marcado la renovación del mantenimiento como pendiente",
         "ha quitado la marca de pendiente de la renovación del mantenimiento", "", contorno(I::eventBusy)},
        {"mantenimientoactivado", Regla::interruptor, "ha activado el mantenimiento",
         "ha desactivado el mantenimiento", "", contorno(I::handyman)},
        {"ubicacion", Regla::presencia, " ha fijado la ubicación en el mapa",
         " ha quitado la ubicación del mapa", " ha movido la ubicación en el mapa", contorno(I::place)},
        {"cloud_dravium_uuid", Regla::presencia, " ha vinculado la instalación con Dravium",
         " ha desvinculado la instalación de Dravium", " ha cambiado la vinculación con Dravium",
         contorno(I::cloud)},
    }};
    const Regla* regla = nullptr;
    if (e.campo)
        for (const Regla& r : reglas)
            if (*e.campo == QLatin1String(r.campo)) {
                regla = &r;
                break;
            }
    // An unlisted field is named by its raw key, as in "Ana ha modificado telefono"; with no field
    // at all the text says "un dato".
    if (!regla) {
        f.partes.append(plano(u" ha modificado "_s));
        f.partes.append(valor(e.campo.value_or(u"un dato"_s)));
        f.icono = contorno(I::edit);
        return;
    }
    f.icono = regla->icono;
    const QString a = QString::fromUtf8(regla->a);
    switch (regla->tipo) {
    case Regla::textoCambio:
        // Both values give "ha cambiado el cliente de «A» a «B»", only the old one "ha quitado el
        // cliente «A»", and everything else "ha puesto". With both missing, the last branch runs
        // and quotes a dash.
        if (presente(e.valorAnterior) && presente(e.valorNuevo)) {
            f.partes.append(plano(u" ha cambiado "_s + a + u" de "_s));
            f.partes.append(citado(e.valorAnterior));
            f.partes.append(plano(u" a "_s));
            f.partes.append(citado(e.valorNuevo));
        } else if (presente(e.valorAnterior)) {
            f.partes.append(plano(u" ha quitado "_s + a + u" "_s));
            f.partes.append(citado(e.valorAnterior));
        } else {
            f.partes.append(plano(u" ha puesto "_s + a + u" "_s));
            f.partes.append(citado(e.valorNuevo));
        }
        break;
    case Regla::fecha:
        // Either side may be missing: a first date reads "del — al 05/03/2024".
        f.partes.append(plano(u" ha cambiado la fecha de "_s + a + u" del "_s));
        f.partes.append(valor(TextosActividad::_fecha(e.valorAnterior)));
        f.partes.append(plano(u" al "_s));
        f.partes.append(valor(TextosActividad::_fecha(e.valorNuevo)));
        break;
    case Regla::interruptor:
        // Only the exact text "true" selects the "on" wording; an absent value or any other
        // spelling selects b.
        f.partes.append(plano(u" "_s + (e.valorNuevo == u"true"_s ? a : QString::fromUtf8(regla->b))));
        break;
    case Regla::presencia:
        // Only the presence of each value counts here, so an empty string is a value, unlike in
        // textoCambio. The old value is tested first, so with both absent the text is a.
        f.partes.append(plano(!e.valorAnterior ? a
                              : !e.valorNuevo  ? QString::fromUtf8(regla->b)
                                               : QString::fromUtf8(regla->c)));
        break;
    }
}

void redactarEnlace(FraseActividad& f, const EntradaActividad& e)
{
    // A set drops repeated names, so the size test below still means "only activo changed" for a
    // list such as ["activo", "activo"].
    QSet<QString> cambios;
    for (const QString& c : lista(e.detalle, "cambios"))
        cambios.insert(c);
    if (cambios.size() == 1 && cambios.contains(u"activo"_s)) {
        const auto it = e.detalle.find("activo");
        // A missing or non-boolean activo reads as disabled.
        const bool activo = it != e.detalle.end() && it->is_boolean() && it->get<bool>();
        f.partes.append(plano(activo ? u" ha activado el enlace "_s : u" ha desactivado el enlace "_s));
        f.partes.append(citado(e.valorNuevo));
        f.icono = redondo(activo ? I::link : I::linkOff);
        return;
    }
    // This table fixes the order in which aspects are read out, since a QSet has none. Names not
    // listed here are left out of the enumeration.
    static constexpr std::array<std::pair<const char*, const char*>, 5> aspectos{{
        {"url", "la dirección"},
        {"descripcion", "la descripción"},
        {"imagen", "la imagen"},
        {"capas", "las capas"},
        {"activo", "si está activo"},
    }};
    // From here on this variable hides the function lista, so calls to the function have to stay
    // above it.
    QStringList lista;
    for (const auto& [clave, etiqueta] : aspectos)
        if (cambios.contains(QLatin1String(clave)))
            lista.append(QString::fromUtf8(etiqueta));
    // A rename leads the sentence and the other aspects follow. For titulo, capas and url it ends
    // in "a «B» y ha cambiado la dirección y las capas".
    if (cambios.contains(u"titulo"_s)) {
        f.partes.append(plano(u" ha renombrado el enlace "_s));
        f.partes.append(citado(e.valorAnterior));
        f.partes.append(plano(u" a "_s));
        f.partes.append(citado(e.valorNuevo));
        if (!lista.isEmpty())
            f.partes.append(plano(u" y ha cambiado "_s + TextosActividad::_enumerar(lista)));
    } else {
        // If no known aspect is left, _enumerar supplies "algo", giving "ha cambiado algo del
        // enlace «B»".
        f.partes.append(plano(u" ha cambiado "_s + TextosActividad::_enumerar(lista) + u" del enlace "_s));
        f.partes.append(citado(e.valorNuevo));
    }
    f.icono = (cambios.contains(u"capas"_s) || cambios.contains(u"imagen"_s)) ? contorno(I::layers)
                                                                              : redondo(I::link);
}

} // namespace TextosActividadInterno

QString FraseActividad::texto() const
{
    QString t;
    for (const Parte& p : partes)
        t += p.texto;
    return t;
}

namespace TextosActividad {

QString _enumerar(const QStringList& palabras)
{
    if (palabras.isEmpty())
        return u"algo"_s;
    if (palabras.size() == 1)
        return palabras.front();
    // Two words take this path too: joining a single item adds no comma.
    return palabras.mid(0, palabras.size() - 1).join(u", "_s) + u" y "_s + palabras.back();
}

QString _fecha(const std::optional<QString>& valor)
{
    if (!valor)
        return u"—"_s;
    QString t = valor->trimmed();
    // Index 10 is the first character after yyyy-MM-dd; the size test keeps at() within the text.
    if (t.size() > 10 && t.at(10) == u' ')
        t[10] = u'T';
    QDateTime instante = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!instante.isValid()) {
        // When the date and time do not parse together, the day alone is tried. startOfDay() is
        // already in local time, so the conversion below cannot move it to another day.
        const QDate dia = QDate::fromString(t, Qt::ISODate);
        if (!dia.isValid())
            return *valor;
        instante = dia.startOfDay();
    }
    // Conversion must come before taking the date, as it can change the day: 2024-03-05T23:30:00Z
    // is 06/03/2024 on a machine one hour ahead of UTC.
    if (instante.timeSpec() != Qt::LocalTime)
        instante = instante.toLocalTime();
    return QLocale(QLocale::Spanish, QLocale::Spain).toString(instante.date(), u"dd/MM/yyyy"_s);
}

} // namespace TextosActividad

FraseActividad redactar(const EntradaActividad& e)
{
    using namespace TextosActividadInterno;
    FraseActividad f;
    f.partes.append(valor(e.usuarioNombre));
    const Json& d = e.detalle;
    const QString& t = e.tipo;
    if (t == u"consigna"_s) {
        const QString art = de(d, "categoria") == u"configuracion"_s ? u"el parámetro"_s : u"la consigna"_s;
        // Both branches end in the word that introduces the new value, which is appended once
        // after them: "ha fijado la consigna «X» en 21" or "ha cambiado la consigna «X» de 20 a
        // 21".
        if (!e.valorAnterior) {
            f.partes.append(plano(u" ha fijado "_s + art + u" "_s));
            f.partes.append(citado(de(d, "parametro")));
            f.partes.append(plano(u" en "_s));
        } else {
            f.partes.append(plano(u" ha cambiado "_s + art + u" "_s));
            f.partes.append(citado(de(d, "parametro")));
            f.partes.append(plano(u" de "_s));
            f.partes.append(valor(*e.valorAnterior));
            f.partes.append(plano(u" a "_s));
        }
        f.partes.append(valor(e.valorNuevo.value_or(u"—"_s)));
        f.icono = redondo(I::tune);
        // control is filled only in the branches whose sentence does not name the control itself;
        // it stays empty if the detail lacks it.
        f.control = de(d, "control");
        f.escritura = true;
    } else if (t == u"comando"_s) {
        f.partes.append(plano(u" ha mandado el comando "_s));
        f.partes.append(citado(de(d, "parametro")));
        f.icono = redondo(I::bolt);
        f.control = de(d, "control");
        f.escritura = true;
    } else if (t == u"vista_control"_s) {
        f.partes.append(plano(u" ha actualizado la vista del control "_s));
        f.partes.append(citado(de(d, "control")));
        f.icono = contorno(I::visibility);
        lineas(f, d, {"Ahora se muestra", "Se oculta", "En gráfica", "Sin gráfica"});
    } else if (t == u"plantilla_aplicada"_s) {
        f.partes.append(plano(u" ha aplicado la plantilla "_s));
        f.partes.append(citado(de(d, "plantilla")));
        f.partes.append(plano(u" al control "_s));
        f.partes.append(citado(de(d, "control")));
        f.icono = contorno(I::dashboardCustomize);
    } else if (t == u"plantilla_quitada"_s) {
        if (de(d, "motivo") == u"borrada"_s) {
            f.partes.append(plano(u" ha borrado la plantilla "_s));
            f.partes.append(citado(de(d, "plantilla")));
            f.partes.append(plano(u"; el control "_s));
            f.partes.append(citado(de(d, "control")));
            f.partes.append(plano(u" conserva lo que mostraba"_s));
        } else {
            f.partes.append(plano(u" ha quitado la plantilla "_s));
            f.partes.append(citado(de(d, "plantilla")));
            f.partes.append(plano(u" del control "_s));
            f.partes.append(citado(de(d, "control")));
        }
        f.icono = redondo(I::linkOff);
    } else if (t == u"plantilla_restablecida"_s) {
        f.partes.append(plano(u" ha restablecido el control "_s));
        f.partes.append(citado(de(d, "control")));
        f.partes.append(plano(u" a su plantilla "_s));
        f.partes.append(citado(de(d, "plantilla")));
        f.icono = redondo(I::restartAlt);
    } else if (t == u"plantilla_actualizada"_s) {
        f.partes.append(plano(u" ha actualizado la plantilla "_s));
        f.partes.append(citado(de(d, "plantilla")));
        f.icono = contorno(I::dashboardCustomize);
        f.control = de(d, "control");
        // Reads the same four lists as vista_control, worded as additions to and removals from the
        // template.
        lineas(f, d, {"Añade", "Quita", "En gráfica", "Sin gráfica"});
    } else if (t == u"instalacion_creada"_s) {
        f.partes.append(plano(u" ha creado la instalación "_s));
        f.partes.append(citado(e.valorNuevo));
        f.icono = contorno(I::addBusiness);
    } else if (t == u"baja"_s) {
        f.partes.append(plano(u" ha dado de baja la instalación"_s));
        f.icono = contorno(I::archive);
    } else if (t == u"reactivacion"_s) {
        f.partes.append(plano(u" ha reactivado la instalación"_s));
        f.icono = contorno(I::unarchive);
    } else if (t == u"campo"_s) {
        redactarCampo(f, e);
    } else if (t == u"enlace_creado"_s) {
        f.partes.append(plano(u" ha añadido el enlace "_s));
        f.partes.append(citado(e.valorNuevo));
        f.icono = redondo(I::addLink);
    } else if (t == u"enlace_eliminado"_s) {
        f.partes.append(plano(u" ha eliminado el enlace "_s));
        // A deleted link is named by its old value, a created one by its new value.
        f.partes.append(citado(e.valorAnterior));
        f.icono = redondo(I::linkOff);
    } else if (t == u"enlace_modificado"_s) {
        redactarEnlace(f, e);
    } else {
        // An unknown type still gets a sentence and an icon, so new kinds of entry can arrive
        // before they have wording here.
        f.partes.append(plano(u" ha hecho un cambio"_s));
        f.icono = contorno(I::edit);
    }
    return f;
}
