/*
 * Reads loosely typed backend rows and arranges them into sorted groups of links. The small
 * readers rest on campo, entero and texto, which turn a missing field or an unsuitable type into
 * "nothing" instead of throwing. procesarGrupos uses them to match links to groups by id, then
 * orders each group with compararEnlacesAlfabetico, which in turn relies on compararNatural and
 * normalizar.
 */
#include "RegistrosGestor.h"

#include <QRegularExpression>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace RegistrosGestor {

// An unknown permission name is denied.
bool PermisosInstalacion::de(const QString& nombre) const
{
    if (nombre == u"ver_alarmas"_s)
        return verAlarmas;
    if (nombre == u"ver_controles"_s)
        return verControles;
    if (nombre == u"modificar_controles"_s)
        return modificarControles;
    if (nombre == u"ver_actividad"_s)
        return verActividad;
    return false;
}

QString normalizar(const QString& texto)
{
    // Form D splits an accented letter into its base and a combining mark, and the loop drops the
    // mark: " Peña " becomes "pena". Form C then recomposes whatever else was split.
    const QString descompuesto = texto.trimmed().toLower().normalized(QString::NormalizationForm_D);
    QString limpio;
    limpio.reserve(descompuesto.size());
    for (const QChar c : descompuesto)
        if (c.category() != QChar::Mark_NonSpacing)
            limpio.append(c);
    return limpio.normalized(QString::NormalizationForm_C);
}

// Splits both texts into runs of digits and non-digits and compares them pairwise, so "Casa 2"
// precedes "Casa 10". Zero does not mean identical texts: "07" and "7" are equal, as are "Ávila"
// and "avila".
int compararNatural(const QString& a, const QString& b)
{
    // Without the Unicode option \d matches ASCII digits only, the same set esDigitos accepts; the
    // two must stay in step.
    static const QRegularExpression tramos(u"\\d+|\\D+"_s);
    auto cortar = [](const QString& t) {
        QStringList partes;
        auto it = tramos.globalMatch(normalizar(t));
        while (it.hasNext())
            partes.append(it.next().captured());
        return partes;
    };
    const QStringList pa = cortar(a);
    const QStringList pb = cortar(b);
    const auto esDigitos = [](const QString& t) {
        return std::all_of(t.cbegin(), t.cend(), [](QChar c) { return c >= u'0' && c <= u'9'; });
    };
    // Valor de un tramo de cifras sin pasarlo a entero (puede no caber en 64 bits): sin los ceros de
    // delante, el más largo es el mayor y, a igual largo, decide el orden de las cifras.
    const auto sinCeros = [](const QString& t) {
        // Stops before the last character, so "000" becomes "0" and not an empty run.
        qsizetype i = 0;
        while (i < t.size() - 1 && t[i] == u'0')
            ++i;
        return QStringView(t).mid(i);
    };
    for (qsizetype i = 0; i < std::min(pa.size(), pb.size()); ++i) {
        if (esDigitos(pa[i]) && esDigitos(pb[i])) {
            const QStringView na = sinCeros(pa[i]);
            const QStringView nb = sinCeros(pb[i]);
            if (na.size() != nb.size())
                return na.size() < nb.size() ? -1 : 1;
            if (const int c = na.compare(nb); c != 0)
                return c < 0 ? -1 : 1;
            continue;
        }
        const int c = QString::compare(pa[i], pb[i], Qt::CaseSensitive);
        if (c != 0)
            return c < 0 ? -1 : 1;
    }
    // All shared runs are equal, so the text with fewer runs goes first.
    if (pa.size() != pb.size())
        return pa.size() < pb.size() ? -1 : 1;
    return 0;
}

// The pointer refers into the row and must not be used after the row is changed or destroyed. A
// field holding null still gives a valid pointer; only an absent key or a non-object row gives a
// null one.
const Json* campo(const Json& fila, const char* clave)
{
    if (!fila.is_object())
        return nullptr;
    const auto it = fila.find(clave);
    return it == fila.end() ? nullptr : &*it;
}

std::optional<qint64> entero(const Json& valor)
{
    if (valor.is_number_integer())
        return valor.get<qint64>();
    if (valor.is_number_float()) {
        const double d = valor.get<double>();
        // Fuera de [-2^63, 2^63) (o NaN) la conversión a entero no está definida.
        constexpr double limite = 9223372036854775808.0;
        // Written as a negation so that NaN, for which both comparisons are false, is rejected
        // too.
        if (!(d >= -limite && d < limite))
            return std::nullopt;
        // Accepts whole numbers only: 7.0 gives 7 and 7.5 gives nothing.
        if (d == static_cast<double>(static_cast<qint64>(d)))
            return static_cast<qint64>(d);
        return std::nullopt;
    }
    if (valor.is_string()) {
        bool ok = false;
        const qint64 n = QString::fromStdString(valor.get<std::string>()).toLongLong(&ok);
        return ok ? std::optional<qint64>(n) : std::nullopt;
    }
    return std::nullopt;
}

std::optional<QString> texto(const Json& valor)
{
    if (valor.is_string())
        return QString::fromStdString(valor.get<std::string>());
    if (valor.is_null())
        return std::nullopt;
    return QString::fromStdString(valor.dump());
}

std::optional<qint64> idDe(const Json& fila)
{
    const Json* id = campo(fila, "id");
    return id ? entero(*id) : std::nullopt;
}

// Only a literal false disables a row; null, 0 or the text "false" leave it enabled.
bool activo(const Json& fila)
{
    const Json* a = campo(fila, "activo");
    return !(a && a->is_boolean() && !a->get<bool>());
}

QString instalacionTexto(const Json& enlace)
{
    const Json* id = campo(enlace, "instalacion_id");
    return id ? texto(*id).value_or(QString()) : QString();
}

std::optional<QString> cloudUuid(const Json& enlace)
{
    const Json* instalacion = campo(enlace, "instalaciones");
    if (!instalacion)
        return std::nullopt;
    const Json* uuid = campo(*instalacion, "cloud_dravium_uuid");
    if (!uuid || !uuid->is_string())
        return std::nullopt;
    const QString t = QString::fromStdString(uuid->get<std::string>());
    // Trimming serves just to detect a blank value; the text is returned with its spaces.
    if (t.trimmed().isEmpty())
        return std::nullopt;
    return t;
}

bool esDiagramaPropio(const Json& enlace)
{
    const Json* modo = campo(enlace, "modo_diagrama");
    return modo && modo->is_string() && modo->get<std::string>() == "interno";
}

namespace {

QString textoCampo(const Json& fila, const char* clave)
{
    const Json* v = campo(fila, clave);
    return v ? texto(*v).value_or(QString()) : QString();
}

} // namespace

// Each key decides only when the previous ones tie. The id comes last to separate links with equal
// titles and installations, and a missing id counts as 0.
int compararEnlacesAlfabetico(const Json& a, const Json& b)
{
    if (const int c = compararNatural(textoCampo(a, "titulo"), textoCampo(b, "titulo")))
        return c;
    const Json* ia = campo(a, "instalaciones");
    const Json* ib = campo(b, "instalaciones");
    const QString na = ia ? textoCampo(*ia, "nombre") : QString();
    const QString nb = ib ? textoCampo(*ib, "nombre") : QString();
    if (const int c = compararNatural(na, nb))
        return c;
    const qint64 da = idDe(a).value_or(0);
    const qint64 db = idDe(b).value_or(0);
    // Compared instead of subtracted, because a difference of 64-bit ids could overflow.
    return da < db ? -1 : (da > db ? 1 : 0);
}

GruposProcesados procesarGrupos(const QList<Json>& filasGrupos, const QList<Json>& enlaces, bool esAdmin)
{
    GruposProcesados procesados;
    for (const Json& fila : filasGrupos) {
        // Solo un objeto es una fila de grupo (y admite la lista de enlaces).
        if (!fila.is_object())
            continue;
        QSet<qint64> ids;
        if (const Json* items = campo(fila, "instalaciones_enlaces_grupo_items"); items && items->is_array())
            for (const Json& item : *items)
                if (const Json* enlace = campo(item, "enlace_id"))
                    if (const auto id = entero(*enlace))
                        ids.insert(*id);
        // Done before an empty group is skipped, so links of a hidden group still count as
        // grouped. With items 1, 2 and 9 but only links 1 and 2 supplied, the group shows two
        // links and all three ids are recorded.
        procesados.idsEnGrupos.unite(ids);
        QList<Json> suyos;
        // Walking the links instead of the items means a repeated item does not duplicate its
        // link.
        for (const Json& enlace : enlaces)
            if (const auto id = idDe(enlace); id && ids.contains(*id))
                suyos.append(enlace);
        if (suyos.isEmpty() && !esAdmin)
            continue;
        std::stable_sort(suyos.begin(), suyos.end(),
                         [](const Json& x, const Json& y) { return compararEnlacesAlfabetico(x, y) < 0; });
        Json grupo = fila;
        // Replaces any earlier value and ensures that a group without links, kept for an
        // administrator, carries an empty array.
        grupo["enlaces"] = Json::array();
        for (auto& e : suyos)
            grupo["enlaces"].push_back(e);
        procesados.grupos.append(std::move(grupo));
    }
    return procesados;
}

} // namespace RegistrosGestor
