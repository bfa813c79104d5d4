/*
 * Converts JSON rows into permissions, texts and storage paths, and permissions back into JSON.
 * Missing fields or unexpected types do not stop the reading: each function falls back to a
 * neutral result. Object names come from safe_name or from nombreSeguro, and the path builders
 * then join them as they are, without cleaning them again.
 */
#include "RegistrosArchivos.h"

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace RegistrosArchivosInterno {

// Only a real JSON true counts: the text "true", the number 1, null or a missing key all give
// false, so a malformed row grants nothing.
bool esVerdadero(const json& fila, const char* clave)
{
    const auto it = fila.find(clave);
    return it != fila.end() && it->is_boolean() && it->get<bool>();
}

// Letras que la descomposición canónica no separa en base y marca.
QString ligadura(QChar c)
{
    switch (c.unicode()) {
    case u'æ':
        return u"ae"_s;
    case u'Æ':
        return u"AE"_s;
    case u'œ':
        return u"oe"_s;
    case u'Œ':
        return u"OE"_s;
    case u'ß':
        return u"ss"_s;
    case 0x1E9E: // ẞ
        return u"SS"_s;
    case u'ø':
        return u"o"_s;
    case u'Ø':
        return u"O"_s;
    default:
        return {};
    }
}

} // namespace RegistrosArchivosInterno

PermisosCarpeta PermisosCarpeta::desdeFila(const json& fila)
{
    using RegistrosArchivosInterno::esVerdadero;
    if (!fila.is_object())
        return {};
    return {esVerdadero(fila, "puede_ver"), esVerdadero(fila, "puede_editar"),
            esVerdadero(fila, "es_override")};
}

// Reads the short keys that aRegistro writes, not the column names used by desdeFila. The two key
// sets are not interchangeable: a mismatched object would read as false throughout.
PermisosCarpeta PermisosCarpeta::desdeRegistro(const json& registro)
{
    using RegistrosArchivosInterno::esVerdadero;
    if (!registro.is_object())
        return {};
    return {esVerdadero(registro, "ver"), esVerdadero(registro, "editar"),
            esVerdadero(registro, "es_override")};
}

json PermisosCarpeta::aRegistro() const
{
    json j = json::object();
    j["ver"] = ver;
    j["editar"] = editar;
    j["es_override"] = esOverride;
    return j;
}

namespace RegistrosArchivos {

// "Año 2024/Œuvre.pdf" becomes "Ano_2024_OEuvre.pdf". Different names can end up equal, as "año"
// and "ano" do, so the result does not identify a file by itself.
QString nombreSeguro(const QString& nombre)
{
    // Sin diacríticos: la forma descompuesta sin sus marcas, las ligaduras por sus letras, y recompuesta
    // (lo que no lleva marcas, como el hangul, vuelve a su forma de siempre).
    const QString descompuesto = nombre.normalized(QString::NormalizationForm_D);
    QString base;
    base.reserve(descompuesto.size());
    for (const QChar c : descompuesto) {
        // Works because decomposition has already split "ñ" into "n" and a separate mark; on the
        // composed form there would be nothing to skip.
        if (c.category() == QChar::Mark_NonSpacing)
            continue;
        const QString l = RegistrosArchivosInterno::ligadura(c);
        if (l.isEmpty())
            base += c;
        else
            base += l;
    }
    QString r = base.normalized(QString::NormalizationForm_C);
    // Un solo segmento de ruta: ni separadores ni controles; los espacios, "_".
    for (QChar& c : r) {
        // Characters are replaced one for one, so two spaces in a row give two underscores.
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'/' || u == u'\\' || u < 0x20 || u == 0x7F)
            c = u'_';
    }
    // "." and ".." mean directories in a path, and a name made only of marks is empty by now;
    // raizNeutra takes their place.
    if (r.isEmpty() || r == u"."_s || r == u".."_s)
        return raizNeutra;
    return r;
}

QString rutaObjeto(const QString& carpetaId, const QString& nombreObjeto)
{
    return carpetaId + u'/' + nombreObjeto;
}

// The id gives each file its own folder, so two deleted files with the same name do not share a
// path.
QString rutaPapelera(const QString& archivoId, const QString& nombreObjeto)
{
    return u"papelera/"_s + archivoId + u'/' + nombreObjeto;
}

QString texto(const json& fila, const char* columna)
{
    if (!fila.is_object())
        return {};
    const auto it = fila.find(columna);
    if (it == fila.end())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    // Integers go before the general number case, which would also accept them: through a double,
    // 9007199254740993 would lose its last digit.
    if (it->is_number_integer())
        return QString::number(it->get<qint64>());
    if (it->is_number())
        return QString::number(it->get<double>(), 'g', 17);
    return {};
}

QString nombreObjetoDe(const json& fila)
{
    if (fila.is_object()) {
        const auto it = fila.find("safe_name");
        if (it != fila.end() && it->is_string())
            return QString::fromStdString(it->get<std::string>());
    }
    return nombreSeguro(texto(fila, "nombre"));
}

// The format supplies milliseconds and the last three digits come from the argument: for .123 and
// 123456 it appends "456", giving .123456. With 0 only the three millisecond digits remain.
QString textoHora(const QDateTime& momento, int microsegundos)
{
    QString t = momento.toLocalTime().toString(u"yyyy-MM-dd'T'HH:mm:ss.zzz"_s);
    if (microsegundos > 0)
        t += QString::number(microsegundos % 1000).rightJustified(3, u'0');
    return t;
}

// Numeric ids are accepted, since texto turns 7 into "7"; rows without a usable carpeta_id are
// skipped.
MapaPermisos mapaPermisos(const json& filas)
{
    MapaPermisos mapa;
    if (!filas.is_array())
        return mapa;
    for (const auto& fila : filas) {
        const QString id = texto(fila, "carpeta_id");
        if (!id.isEmpty())
            mapa.insert(id, PermisosCarpeta::desdeFila(fila));
    }
    return mapa;
}

// Only a JSON number is used, with no limits applied; a text such as "2" gives 1.0, the natural
// size.
double escalaImagen(const json& fila)
{
    if (fila.is_object()) {
        const auto it = fila.find("imagen_scale");
        if (it != fila.end() && it->is_number())
            return it->get<double>();
    }
    return 1.0;
}

} // namespace RegistrosArchivos
