/*
 * Narrows what a page posts in steps: text to one JSON value, value to object, object to write
 * request, and finally builds the script that answers it. The functions share no state, and the
 * readers refuse bad input with an empty optional, so a caller must check each result before the
 * next step.
 */
#include "MensajePagina.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonParseError>

#include <cmath>

using namespace Qt::StringLiterals;

namespace MensajePagina {

std::optional<QJsonValue> leerEnvio(const QString& json, QString* error)
{
    QJsonParseError e{};
    // Un valor suelto (un texto) también: se envuelve para leerlo. Dos valores ("1],[2") no son uno.
    const QJsonDocument d = QJsonDocument::fromJson("[" + json.toUtf8() + "]", &e);
    if (e.error != QJsonParseError::NoError || !d.isArray() || d.array().size() != 1) {
        if (error)
            *error = e.error != QJsonParseError::NoError ? e.errorString() : u"más de un valor"_s;
        return std::nullopt;
    }
    return d.array().first();
}

std::optional<QJsonObject> objeto(const QJsonValue& mensaje, bool* ilegible)
{
    if (ilegible)
        *ilegible = false;
    if (mensaje.isObject())
        return mensaje.toObject();
    if (!mensaje.isString())
        return std::nullopt;
    // A page may post an object it already serialised, so the text is parsed a second time. Text
    // holding a valid array, such as "[1]", yields nothing but leaves `ilegible` false.
    QJsonParseError e{};
    const QJsonDocument d = QJsonDocument::fromJson(mensaje.toString().toUtf8(), &e);
    if (e.error != QJsonParseError::NoError) {
        if (ilegible)
            *ilegible = true;
        return std::nullopt;
    }
    if (!d.isObject())
        return std::nullopt;
    return d.object();
}

std::optional<std::array<double, 3>> tresNumeros(const QJsonValue& valor)
{
    if (!valor.isArray())
        return std::nullopt;
    const QJsonArray a = valor.toArray();
    if (a.size() != 3)
        return std::nullopt;
    std::array<double, 3> r{};
    for (int i = 0; i < 3; ++i) {
        if (!a[i].isDouble() || !std::isfinite(a[i].toDouble()))
            return std::nullopt;
        r[std::size_t(i)] = a[i].toDouble();
    }
    return r;
}

std::optional<Escritura> escritura(const QJsonObject& mensaje)
{
    if (mensaje.value(u"tipo"_s).toString() != u"escribir")
        return std::nullopt;
    const QJsonValue id = mensaje.value(u"id"_s);
    if (!id.isDouble())
        return std::nullopt;
    Escritura e;
    e.id = id.toDouble();
    // Below 1e15 a double holds every integer exactly, so the later cast to qint64 loses nothing;
    // 7 passes, 7.5 does not.
    e.entero = std::isfinite(e.id) && e.id == std::floor(e.id) && std::abs(e.id) < 1e15;
    const QJsonValue clave = mensaje.value(u"clave"_s);
    const QJsonValue valor = mensaje.value(u"valor"_s);
    // Key and value are filled together or not at all; a bad pair still returns the id, so the
    // page can be answered.
    if (clave.isString() && valor.isDouble() && std::isfinite(valor.toDouble())) {
        e.clave = clave.toString();
        e.valor = valor.toDouble();
    }
    return e;
}

// Seventeen significant digits let a fractional id read back as the same double.
QString respuesta(const Escritura& escritura, bool hecha)
{
    // El id vuelve a la página como un número de JavaScript: nunca como texto que la página eligió.
    const QString id = escritura.entero              ? QString::number(static_cast<qint64>(escritura.id))
                       : std::isfinite(escritura.id) ? QString::number(escritura.id, 'g', 17)
                                                     : u"NaN"_s;
    // The `&&` makes the script do nothing on a page without that function; id 7, done, ends in
    // "(7, true)".
    return u"window.__respuestaDiagrama && window.__respuestaDiagrama("_s + id + u", "_s +
           (hecha ? u"true"_s : u"false"_s) + u")"_s;
}

} // namespace MensajePagina
