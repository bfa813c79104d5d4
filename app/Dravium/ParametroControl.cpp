/*
 * Builds a parameter record from the cloud's JSON, where the same datum may sit under several
 * paths, and derives texts and merged copies from it. desdeJson tries the candidate paths in a
 * fixed order and leaves a field empty when none can be read; just a missing id rejects the whole
 * record. The remaining methods are const: they format the limits, look up a value's label, or
 * return a modified copy, as conEstado does when it joins a state reading to a full description.
 */
#include "ParametroControl.h"

#include "LecturaJsonDravium.h"

#include <cmath>

using namespace Qt::StringLiterals;
using namespace LecturaJsonDravium;

namespace ParametroControlInterno {

QList<MetadatoValorParametro> metadatosDe(const Json& lista)
{
    QList<MetadatoValorParametro> resultado;
    if (!lista.is_array())
        return resultado;
    for (const Json& entrada : lista) {
        if (!entrada.is_object())
            continue;
        const auto operador = comoTexto(en(entrada, {"operator"}));
        // A missing operator counts as "=". Entries with another operator are dropped, since
        // etiquetaDe matches by equality alone.
        if (operador.value_or(u"="_s) != u"="_s)
            continue;
        MetadatoValorParametro m;
        const Json& valores = en(entrada, {"values"});
        // Accepts both a single number and an array; non-numeric elements are skipped, and an
        // entry left with no values is discarded.
        if (valores.is_number())
            m.valores.append(valores.get<double>());
        else if (valores.is_array())
            for (const Json& v : valores)
                if (v.is_number())
                    m.valores.append(v.get<double>());
        if (m.valores.isEmpty())
            continue;
        const Json& traducciones = en(entrada, {"translations"});
        // The Spanish translation wins unless it is missing or empty, then "label" is used. An
        // entry with neither is dropped, which keeps the rule that etiqueta is never empty.
        const auto espanol = traducciones.is_object() ? comoTexto(en(traducciones, {"es_ES"})) : std::nullopt;
        m.etiqueta =
            espanol && !espanol->isEmpty() ? *espanol : comoTexto(en(entrada, {"label"})).value_or(QString());
        if (m.etiqueta.isEmpty())
            continue;
        resultado.append(std::move(m));
    }
    return resultado;
}

std::optional<qint64> enteroDeNumeroOTexto(const Json& valor)
{
    const auto n = numeroOTexto(valor);
    // Limits the magnitude before the cast to qint64, which would be undefined beyond its range.
    // Both 12.7 and "12.7" give 12.
    if (!n || std::fabs(*n) > 9.0e18)
        return std::nullopt;
    return static_cast<qint64>(std::trunc(*n));
}

} // namespace ParametroControlInterno

std::optional<ParametroControl> ParametroControl::desdeJson(const Json& json)
{
    using namespace ParametroControlInterno;
    if (!json.is_object())
        return std::nullopt;
    const auto id = parteEntera(en(json, {"id"}));
    if (!id)
        return std::nullopt;
    ParametroControl p;
    p.id = *id;
    p.nombre = comoTexto(en(json, {"name"})).value_or(u"Parámetro "_s + QString::number(*id));
    p.descripcion = comoTexto(en(json, {"description"})).value_or(QString());
    p.categoria = CategoriaParametro::desdeCloud(comoTexto(en(json, {"system_category"})));
    // The first source that reads as a number wins, so unreadable text in status.value falls
    // through to display.current_value. Zero counts as a value, because the test is on the
    // optional. The pointers refer into json or to the static null, so they remain valid through
    // the loop.
    for (const Json* fuente : {&en(json, {"status", "value"}), &en(json, {"display", "current_value"}),
                               &en(json, {"current_value"})}) {
        if (const auto v = numeroOTexto(*fuente)) {
            p.valor = v;
            break;
        }
    }
    const Json& unidadDisplay = en(json, {"display", "unit"});
    // The fallback depends on null, not on emptiness: an empty display.unit is kept and "unit" is
    // not consulted.
    p.unidad = comoTexto(unidadDisplay.is_null() ? en(json, {"unit"}) : unidadDisplay).value_or(QString());
    p.minimo = numeroOTexto(en(json, {"protocol", "minvalue"}));
    // The written form is kept beside the number so that textoLimite can show the limit as the
    // cloud wrote it.
    p.textoMinimo = textoDeNumero(en(json, {"protocol", "minvalue"}));
    p.maximo = numeroOTexto(en(json, {"protocol", "maxvalue"}));
    p.textoMaximo = textoDeNumero(en(json, {"protocol", "maxvalue"}));
    p.valorProtocolo = numeroOTexto(en(json, {"protocol", "value"}));
    const Json& cambioEstado = en(json, {"status", "last_change"});
    const Json& cambio = cambioEstado.is_null() ? en(json, {"last_change"}) : cambioEstado;
    if (cambio.is_number()) {
        // Seconds with a fraction become whole milliseconds: 1720166589.5 gives 1720166589500. The
        // check that follows keeps the cast to qint64 defined, and a value outside it leaves
        // ultimoCambio empty.
        const double ms = std::round(cambio.get<double>() * 1000.0);
        if (std::isfinite(ms) && std::fabs(ms) < 8.0e15)
            p.ultimoCambio = QDateTime::fromMSecsSinceEpoch(static_cast<qint64>(ms), Qt::UTC);
    }
    for (const Json* fuente : {&en(json, {"metadata"}), &en(json, {"status", "metadata"}),
                               &en(json, {"configuration", "metadata"})}) {
        // The first non-null source decides, even if it yields no labels: an empty array in
        // "metadata" ends the search.
        if (!fuente->is_null()) {
            p.metadatos = metadatosDe(*fuente);
            break;
        }
    }
    p.codigoIcono = enteroDeNumeroOTexto(en(json, {"display", "general_icon"}));
    p.parametroLibreria = enteroDeNumeroOTexto(en(json, {"library_parameter"}));
    const Json& categoriaEs = en(json, {"l10n", "translations", "es_ES", "category"});
    const Json& categoriaProtocolo = en(json, {"protocol", "category"});
    // A Spanish category made only of blanks falls through to the protocol one. Without either,
    // the text stays empty and conEstado may fill it later.
    if (categoriaEs.is_string() &&
        !QString::fromStdString(categoriaEs.get<std::string>()).trimmed().isEmpty())
        p.categoriaTexto = QString::fromStdString(categoriaEs.get<std::string>()).trimmed();
    else if (categoriaProtocolo.is_string())
        p.categoriaTexto = QString::fromStdString(categoriaProtocolo.get<std::string>()).trimmed();
    return p;
}

QString ParametroControl::textoLimite(bool deMinimo) const
{
    const auto& texto = deMinimo ? textoMinimo : textoMaximo;
    const auto& numero = deMinimo ? minimo : maximo;
    if (texto)
        return *texto;
    if (!numero)
        return QString();
    // Dumping through JSON keeps the decimal mark of a whole double, so 30 is written "30.0".
    return QString::fromStdString(Json(*numero).dump());
}

QString ParametroControl::rangoTexto() const
{
    // Passing this test guarantees both limits exist, so neither textoLimite call below can return
    // an empty text.
    if (!tieneRango())
        return u"Sin rango declarado"_s;
    QString texto = u"Rango permitido: "_s + textoLimite(true) + u" – "_s + textoLimite(false);
    if (!unidad.isEmpty())
        texto += u" "_s + unidad;
    return texto;
}

std::optional<QString> ParametroControl::etiquetaDe(std::optional<double> v) const
{
    if (!v)
        return std::nullopt;
    for (const auto& m : metadatos)
        if (m.valores.contains(*v))
            return m.etiqueta;
    return std::nullopt;
}

ParametroControl ParametroControl::conValor(std::optional<double> v) const
{
    ParametroControl copia = *this;
    copia.valor = v;
    return copia;
}

ParametroControl ParametroControl::conEstado(const ParametroControl& otro) const
{
    ParametroControl copia = *this;
    // Value and date are taken from the reading even when empty, so a reading without a value
    // clears the old one. The fields below are filled just where this description lacks them;
    // name, limits and category stay untouched.
    copia.valor = otro.valor;
    copia.ultimoCambio = otro.ultimoCambio;
    if (copia.unidad.isEmpty())
        copia.unidad = otro.unidad;
    if (copia.metadatos.isEmpty())
        copia.metadatos = otro.metadatos;
    if (!copia.codigoIcono)
        copia.codigoIcono = otro.codigoIcono;
    if (!copia.parametroLibreria)
        copia.parametroLibreria = otro.parametroLibreria;
    if (copia.categoriaTexto.isEmpty())
        copia.categoriaTexto = otro.categoriaTexto;
    return copia;
}
