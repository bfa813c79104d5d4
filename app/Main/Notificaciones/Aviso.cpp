/*
 * Turns a JSON notification row into the values the interface shows, and picks a colour and an
 * icon for them. `Aviso::desdeFila` first hands the row to `DatosAviso::desdeFila` and then adds
 * stricter checks of its own. Both read columns through `columna`, so a missing column behaves
 * like a null one. The first problem found ends the reading and comes back as the error text of
 * the `Resultado`.
 */
#include "Aviso.h"

#include "TokensAvisos.h"

#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Backend/LecturaJson.h"

using namespace Qt::StringLiterals;

namespace AvisoInterno {

using Json = nlohmann::ordered_json;

// El valor de una columna; null si falta.
const Json& columna(const Json& fila, const char* clave)
{
    // Static because the function returns a reference: a local null would be gone before the
    // caller read it. A found value points into `fila`, so the row has to outlive the result.
    static const Json nulo;
    const auto it = fila.find(clave);
    return it == fila.end() ? nulo : *it;
}

// Un valor como texto: el texto tal cual, un entero por sus cifras, lo demás por su JSON; nada si es null.
std::optional<QString> comoTexto(const Json& valor)
{
    if (valor.is_null())
        return std::nullopt;
    if (valor.is_string())
        return QString::fromStdString(valor.get<std::string>());
    return QString::fromStdString(valor.dump());
}

// Número o null; otra cosa hace fallar la fila.
Resultado<std::optional<qint64>, QString> numeroONulo(const Json& fila, const char* clave)
{
    const Json& v = columna(fila, clave);
    if (v.is_null())
        return std::optional<qint64>();
    // An empty optional inside a successful result means null, while the error means a value of
    // the wrong kind; callers must test the result before the optional.
    if (const auto n = FilasBackend::entero64(v))
        return std::optional<qint64>(*n);
    return QString(QString::fromLatin1(clave) + u" no es un número"_s);
}

// Fecha ISO-8601 en hora local, o nada si el texto no lo es.
std::optional<QDateTime> fecha(const Json& valor)
{
    if (!valor.is_string())
        return std::nullopt;
    const QString texto = QString::fromStdString(valor.get<std::string>());
    QDateTime f = QDateTime::fromString(texto, Qt::ISODateWithMs);
    if (!f.isValid())
        f = QDateTime::fromString(texto, Qt::ISODate);
    if (!f.isValid())
        return std::nullopt;
    // A text with an offset keeps its instant: 10:00Z becomes 12:00 on a machine at UTC+2. A text
    // without one is already read as local time.
    return f.toLocalTime();
}

} // namespace AvisoInterno

// Calls itself at most once: a text that parses to a list goes back in as a list, and list
// elements are converted without being parsed again. ["a", null, 3] gives "a", "null" and "3".
QStringList DatosAviso::_lineas(const nlohmann::ordered_json& valor)
{
    using namespace AvisoInterno;
    if (valor.is_string()) {
        const std::string texto = valor.get<std::string>();
        if (texto.empty())
            return {};
        const Json leido = LecturaJson::leerEntrada(texto.data(), texto.size());
        return leido.is_array() ? _lineas(leido) : QStringList();
    }
    if (!valor.is_array())
        return {};
    QStringList lineas;
    for (const Json& e : valor)
        lineas << comoTexto(e).value_or(u"null"_s);
    return lineas;
}

Resultado<DatosAviso, QString> DatosAviso::desdeFila(const nlohmann::ordered_json& fila)
{
    using namespace AvisoInterno;
    if (!fila.is_object())
        return u"la fila no es un objeto"_s;
    DatosAviso d;
    const Json& tipo = columna(fila, "tipo");
    d.tipo = comoTexto(tipo).value_or(u"alarma"_s);
    const Json& severidad = columna(fila, "severidad");
    if (severidad.is_string())
        d.severidad = QString::fromStdString(severidad.get<std::string>());
    else if (!severidad.is_null())
        return u"severidad no es un texto"_s;
    const auto instalacionId = numeroONulo(fila, "instalacion_id");
    if (!instalacionId)
        return instalacionId.error();
    const auto enlace = numeroONulo(fila, "enlace_id");
    if (!enlace)
        return enlace.error();
    d.enlace = enlace.valor();
    // An id that is not a number leaves `notificacion` empty here without failing;
    // `Aviso::desdeFila` is the one that rejects it.
    const Json& id = columna(fila, "id");
    if (const auto n = FilasBackend::entero64(id))
        d.notificacion = *n;

    const Json& datos = columna(fila, "datos");
    // Needs a name of its own because `extra` may end up referring to it until the end of the
    // function.
    const Json vacio = Json::object();
    const Json& extra = datos.is_object() ? datos : vacio;
    const std::optional<QString> titulo = comoTexto(columna(fila, "titulo"));
    // The heading falls back from `datos.encabezado` to `titulo` and then to "Aviso"; the
    // installation takes the same path but ends in an empty text.
    d.encabezado = comoTexto(columna(extra, "encabezado")).value_or(titulo.value_or(u"Aviso"_s));
    d.instalacion = comoTexto(columna(extra, "instalacion")).value_or(titulo.value_or(QString()));
    d.lineas = _lineas(columna(extra, "lineas"));
    // Without detail lines, a body that is not empty becomes the single line.
    if (d.lineas.isEmpty()) {
        const QString cuerpo = comoTexto(columna(fila, "cuerpo")).value_or(QString());
        if (!cuerpo.isEmpty())
            d.lineas << cuerpo;
    }
    // La clave lleva el tipo tal como vino (null incluido), como la de los demás clientes del backend.
    const QString grupo =
        instalacionId.valor() ? QString::number(*instalacionId.valor()) : comoTexto(id).value_or(u"null"_s);
    // With a null type and installation 7 the key is "null-7", although `d.tipo` says "alarma".
    // Without an installation the notice's id takes its place, which keeps such notices in
    // separate groups.
    d.claveGrupo = comoTexto(tipo).value_or(u"null"_s) + u"-"_s + grupo;
    return d;
}

// Both keys are written even when empty, as null: {"enlace_id":null,"notificacion_id":31}.
QString DatosAviso::carga() const
{
    AvisoInterno::Json j = AvisoInterno::Json::object();
    j["enlace_id"] = enlace ? AvisoInterno::Json(*enlace) : AvisoInterno::Json();
    j["notificacion_id"] = notificacion ? AvisoInterno::Json(*notificacion) : AvisoInterno::Json();
    return QString::fromStdString(j.dump());
}

QRgb DatosAviso::color() const
{
    return colorAviso(tipo, severidad);
}

QString DatosAviso::resumen() const
{
    if (lineas.isEmpty())
        return encabezado;
    if (lineas.size() <= 2)
        return lineas.join(u" · "_s);
    // Five lines a, b, c, d, e give "a · b y 3 más".
    return lineas[0] + u" · "_s + lineas[1] + u" y "_s + QString::number(lineas.size() - 2) + u" más"_s;
}

Resultado<Aviso, QString> Aviso::desdeFila(const nlohmann::ordered_json& fila)
{
    using namespace AvisoInterno;
    auto datos = DatosAviso::desdeFila(fila);
    if (!datos)
        return datos.error();
    Aviso a;
    const auto id = FilasBackend::entero64(columna(fila, "id"));
    if (!id)
        return u"id no es un número"_s;
    a.id = *id;
    // Stricter than `DatosAviso`, which treats a list or a number here as an empty object.
    const Json& extra = columna(fila, "datos");
    if (!extra.is_null() && !extra.is_object())
        return u"datos no es un objeto"_s;
    const auto creado = fecha(columna(fila, "created_at"));
    if (!creado)
        return u"created_at no es una fecha"_s;
    a.creadoEn = *creado;
    const Json& leida = columna(fila, "leida_at");
    if (!leida.is_null()) {
        const auto f = fecha(leida);
        if (!f)
            return u"leida_at no es una fecha"_s;
        a.leidoEn = *f;
    }
    // Copied before `datos` is moved from on the next line; afterwards its content can't be relied
    // on.
    a.enlace = datos.valor().enlace;
    a.datos = std::move(datos).valor();
    return a;
}

// The type decides before the severity, so a critical alarm of type "resuelta" gets the resolved
// colour. An absent severity compares unequal to both texts and falls through to neutral.
QRgb colorAviso(const QString& tipo, const std::optional<QString>& severidad)
{
    using namespace TokensAvisos;
    if (tipo == u"resuelta"_s)
        return resuelto;
    if (tipo == u"prueba"_s)
        return destacado;
    if (tipo == u"sin_conexion"_s || tipo == u"breve"_s)
        return neutro;
    if (severidad == u"critical"_s || severidad == u"high"_s)
        return destacado;
    return neutro;
}

IconoMaterial iconoAviso(const QString& tipo)
{
    if (tipo == u"resuelta"_s)
        return Iconos::check;
    if (tipo == u"sin_conexion"_s)
        return Iconos::wifiApagado;
    if (tipo == u"breve"_s)
        return Iconos::rayo;
    if (tipo == u"prueba"_s)
        return Iconos::campanaSonando;
    return Iconos::avisoAmbar;
}
