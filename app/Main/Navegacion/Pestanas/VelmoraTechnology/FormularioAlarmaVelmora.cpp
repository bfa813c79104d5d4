/*
 * Holds the state of the alarm rule editor and converts it both ways: desde() fills it from a
 * stored rule, and datos() turns it into the JSON row to save. datos() checks the choices in a
 * fixed order and stops at the first one that fails, returning its message instead of a row. The
 * people to notify are not in that row: marcado() and alternar() work on two sets of ids, which
 * listas() turns into lists. leerNumero() and textoNumero() are a pair, so a number written into a
 * field reads back as an equal double.
 */
#include "FormularioAlarmaVelmora.h"

#include <QRegularExpression>

#include <algorithm>
#include <charconv>
#include <cmath>

using namespace Qt::StringLiterals;

namespace FormularioAlarmaVelmoraInterno {

using Json = nlohmann::ordered_json;

// An unset value becomes JSON null, so its key stays present in the row.
Json opcional(const std::optional<double>& v)
{
    return v ? Json(*v) : Json();
}

} // namespace FormularioAlarmaVelmoraInterno

FormularioAlarmaVelmora FormularioAlarmaVelmora::desde(const AlarmaVelmora& alarma)
{
    FormularioAlarmaVelmora f;
    f.editada = alarma;
    LecturaAlarma l;
    l.controlNombre = alarma.control_nombre;
    l.controlUuid = alarma.control_uuid;
    l.modeloLibrary = alarma.modelo_library;
    l.libraryParameter = alarma.library_parameter;
    l.parametroId = alarma.parametro_id;
    l.parametroNombre = alarma.parametro_nombre;
    l.unidad = alarma.unidad;
    // etiquetas stays empty here, and instalacion and valorElegido stay unset. Until instalacion
    // is filled in, datos() answers with its first message.
    f.lectura = l;
    f.condicion = alarma.condicion;
    f.valor = textoNumero(alarma.valor);
    f.valor2 = textoNumero(alarma.valor2);
    f.duracion = alarma.duracion_min;
    f.nombre = alarma.nombre;
    f.destinatarios = QSet<QString>(alarma.destinatarios.cbegin(), alarma.destinatarios.cend());
    f.exclusiones = QSet<QString>(alarma.exclusiones.cbegin(), alarma.exclusiones.cend());
    f.porModelo = alarma.ambito;
    if (alarma.instalaciones_ids)
        f.instalacionesRegla =
            QSet<qint64>(alarma.instalaciones_ids->cbegin(), alarma.instalaciones_ids->cend());
    return f;
}

bool FormularioAlarmaVelmora::esPorModelo() const
{
    // porModelo keeps what was asked for even if the reading lacks model data; the rule then
    // counts as a single-reading one.
    return porModelo && lectura && lectura->deModelo();
}

Resultado<nlohmann::ordered_json, QString> FormularioAlarmaVelmora::datos() const
{
    using namespace FormularioAlarmaVelmoraInterno;
    if (!instalacion)
        return u"Elige una instalación."_s;
    if (!lectura)
        return u"Elige la lectura que se vigila."_s;
    // The dereferences of modeloLibrary and libraryParameter further down rely on this being true.
    const bool modelo = esPorModelo();
    // An unset list passes because it means all installations; a list that is set but empty means
    // none were ticked.
    if (modelo && instalacionesRegla && instalacionesRegla->isEmpty())
        return u"Elige al menos una instalación para la regla."_s;
    std::optional<double> v;
    std::optional<double> v2;
    QString etiqueta;
    if (condicion == CondicionAlarma::sinDatos) {
        // Sin valores.
    } else if (condicion == CondicionAlarma::igual && !lectura->etiquetas.isEmpty()) {
        if (!valorElegido)
            return u"Elige el valor."_s;
        v = valorElegido;
        // The first entry containing the value gives the label; if none does, the label is saved
        // as an empty string.
        for (const MetadatoValorParametro& m : lectura->etiquetas)
            if (m.valores.contains(*valorElegido)) {
                etiqueta = m.etiqueta;
                break;
            }
    } else if (condicion == CondicionAlarma::fueraRango) {
        const auto minimo = leerNumero(valor);
        const auto maximo = leerNumero(valor2);
        if (!minimo || !maximo)
            return u"Escribe los dos límites."_s;
        // Equal limits are refused too: "5" and "5" fail, while "2,5" and "10" give valor 2.5 and
        // valor2 10.
        if (*minimo >= *maximo)
            return u"El mínimo tiene que ser menor que el máximo."_s;
        v = minimo;
        v2 = maximo;
    } else {
        v = leerNumero(valor);
        if (!v)
            return u"Escribe el valor."_s;
        // Without a list of labels, the stored label is kept as long as the number is unchanged;
        // with another number it would describe the wrong value.
        if (condicion == CondicionAlarma::igual && editada && editada->valor == v)
            etiqueta = editada->valor_etiqueta;
    }
    Json fila = Json::object();
    fila["nombre"] = nombre.trimmed().toStdString();
    fila["instalacion_id"] = instalacion->id;
    fila["control_uuid"] = lectura->controlUuid.toStdString();
    fila["parametro_id"] = lectura->parametroId;
    fila["control_nombre"] = lectura->controlNombre.toStdString();
    fila["parametro_nombre"] = lectura->parametroNombre.toStdString();
    fila["unidad"] = lectura->unidad.toStdString();
    fila["condicion"] = CondicionesAlarma::codigo(condicion).toStdString();
    fila["valor"] = opcional(v);
    fila["valor2"] = opcional(v2);
    fila["valor_etiqueta"] = etiqueta.toStdString();
    fila["duracion_min"] = duracion;
    // Guardar una regla en pausa la reanuda.
    fila["activa"] = true;
    fila["ambito"] = modelo ? "modelo" : "lectura";
    fila["modelo_library"] = modelo ? Json(lectura->modeloLibrary->toStdString()) : Json();
    fila["library_parameter"] = modelo ? Json(*lectura->libraryParameter) : Json();
    if (modelo && instalacionesRegla) {
        // QSet has no defined order, so the ids are sorted to give the same row for the same
        // selection: {30, 4, 12} becomes [4, 12, 30].
        QList<qint64> ids(instalacionesRegla->cbegin(), instalacionesRegla->cend());
        std::sort(ids.begin(), ids.end());
        Json lista = Json::array();
        for (const qint64 id : ids)
            lista.push_back(id);
        fila["instalaciones_ids"] = lista;
    } else {
        fila["instalaciones_ids"] = Json();
    }
    return fila;
}

bool FormularioAlarmaVelmora::marcado(const UsuarioAlarma& usuario) const
{
    // Administrators are notified unless excluded and the rest must be added, so with both sets
    // empty just the administrators are marked.
    return usuario.admin ? !exclusiones.contains(usuario.id) : destinatarios.contains(usuario.id);
}

void FormularioAlarmaVelmora::alternar(const UsuarioAlarma& usuario)
{
    // Picks the same set that marcado() reads, so a toggle flips its answer.
    QSet<QString>& conjunto = usuario.admin ? exclusiones : destinatarios;
    if (conjunto.contains(usuario.id))
        conjunto.remove(usuario.id);
    else
        conjunto.insert(usuario.id);
}

std::pair<QStringList, QStringList>
FormularioAlarmaVelmora::listas(const QList<UsuarioAlarma>& usuarios) const
{
    QStringList aAvisar;
    QStringList excluidos;
    for (const UsuarioAlarma& u : usuarios) {
        // The current role decides which set counts: an id stored in destinatarios whose user is
        // now an administrator goes into neither list.
        if (u.admin && exclusiones.contains(u.id))
            excluidos << u.id;
        else if (!u.admin && destinatarios.contains(u.id))
            aAvisar << u.id;
    }
    return {aAvisar, excluidos};
}

std::optional<double> FormularioAlarmaVelmora::leerNumero(const QString& texto)
{
    // Accepts "12", "12.", ".5" and "-3,5"; rejects "+5", "1e3" and "1.234,5", which has two
    // points after the replacement. A lone separator is decimal, so "1.234" reads as 1.234.
    static const QRegularExpression numero(u"^-?(\\d+\\.?\\d*|\\.\\d+)$"_s);
    QString t = texto.trimmed();
    t.replace(u',', u'.');
    if (!numero.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QString FormularioAlarmaVelmora::textoNumero(std::optional<double> valor)
{
    if (!valor || !std::isfinite(*valor))
        return {};
    // Notación fija y la más corta que vuelve a dar el mismo número (sin exponente: el campo no lo admite).
    char buffer[400];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, *valor, std::chars_format::fixed);
    if (r.ec != std::errc())
        return {};
    QString t = QString::fromLatin1(buffer, static_cast<qsizetype>(r.ptr - buffer));
    // Negative zero would show as "-0"; plain "0" compares equal to it.
    if (t == u"-0"_s)
        t = u"0"_s;
    t.replace(u'.', u',');
    return t;
}

QString normalizarBusqueda(const QString& texto)
{
    // Form D splits an accented letter into its base and a combining mark, and the loop drops the
    // marks: "Válvula" becomes "valvula" and "ñ" becomes "n". Both the query and the text searched
    // must pass through here to match.
    const QString descompuesto = texto.trimmed().toLower().normalized(QString::NormalizationForm_D);
    QString limpio;
    limpio.reserve(descompuesto.size());
    for (const QChar c : descompuesto)
        if (c.category() != QChar::Mark_NonSpacing)
            limpio.append(c);
    return limpio;
}
