/*
 * Decides whether a value may be written to a parameter and words the result for the controls.
 * Text from the field goes through valorEnCampo, or an option is picked from opcionesDe;
 * valorPropuesto chooses between the two, and comprobar, aplicable and notaRango judge the
 * outcome. The functions keep no state between calls, so they can be used in any order. An empty
 * optional means that there is no usable value.
 */
#include "ValidacionControl.h"

#include "Diagrama/Formulas/FormatoNumero.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace ValidacionControl {

bool mismoValor(std::optional<double> a, std::optional<double> b)
{
    return a && b && std::abs(*a - *b) < tolerancia;
}

QString formatear(double valor)
{
    return textoCifra(valor, formatoConPunto());
}

// A label wins over the number, so a labelled state shows its name without a unit; a missing value
// shows a dash.
QString textoDe(const ParametroControl& parametro, std::optional<double> valor)
{
    if (!valor)
        return u"—"_s;
    if (const auto etiqueta = parametro.etiquetaDe(valor))
        return *etiqueta;
    return textoConUnidad(*valor, parametro.unidad, formatoConPunto());
}

std::optional<double> valorEnCampo(const QString& texto)
{
    static const QRegularExpression numero(u"^-?(\\d+(\\.\\d*)?|\\.\\d+)$"_s);
    const QString t = texto.trimmed().replace(u',', u'.');
    if (t.isEmpty() || !numero.match(t).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

QList<OpcionControl> opcionesDe(const ParametroControl& parametro)
{
    QList<OpcionControl> r;
    for (const auto& m : parametro.etiquetas()) {
        if (m.valores.isEmpty())
            continue;
        // A label covering several values is offered by its first one: with 1 and 2, choosing it
        // writes 1. A first value out of range removes the label, and on a repeated value the
        // earlier label stays.
        const double v = m.valores.first();
        if (parametro.tieneRango() && (v < *parametro.minimo || v > *parametro.maximo))
            continue;
        if (indiceDe(r, v) >= 0)
            continue;
        r.append({v, m.etiqueta});
    }
    return r;
}

int indiceDe(const QList<OpcionControl>& opciones, std::optional<double> valor)
{
    if (!valor)
        return -1;
    for (int i = 0; i < opciones.size(); ++i)
        if (std::abs(opciones[i].valor - *valor) < tolerancia)
            return i;
    return -1;
}

// A single option leaves nothing to choose, so such a parameter is edited as a number.
bool esDeOpciones(const QList<OpcionControl>& opciones)
{
    return opciones.size() >= 2;
}

bool usaDesplegable(const ParametroControl& parametro, const QList<OpcionControl>& opciones)
{
    if (parametro.categoria == CategoriaParametro::configuracion || opciones.size() > 4)
        return true;
    qsizetype total = 0;
    for (const auto& o : opciones)
        total += o.etiqueta.size();
    // Counts the length of all the labels together: three of 12 characters add up to 36 and still
    // avoid the drop-down, one more character does not.
    return total > 36;
}

std::optional<double> valorPropuesto(bool deOpciones, std::optional<double> opcionElegida,
                                     const QString& campo)
{
    return deOpciones ? opcionElegida : valorEnCampo(campo);
}

// With no known current value nothing counts as equal, so any value within range can be applied.
bool aplicable(const ParametroControl& parametro, std::optional<double> valor)
{
    return valor && parametro.dentroDeRango(*valor) && !mismoValor(*valor, parametro.valor);
}

bool fueraDeRango(const ParametroControl& parametro, std::optional<double> valor)
{
    return valor && !parametro.dentroDeRango(*valor);
}

// The order matters: the range can only be tested on an existing value, and an out-of-range value
// is reported as such before it is compared with the current one.
Comprobacion comprobar(const ParametroControl& parametro, bool deOpciones, std::optional<double> valor)
{
    if (!valor)
        return {Veredicto::sinValor, deOpciones ? u"Elige una opción"_s : u"Escribe un número válido"_s};
    if (!parametro.dentroDeRango(*valor))
        return {Veredicto::fueraDeRango, u"Fuera de rango. "_s + parametro.rangoTexto()};
    if (mismoValor(*valor, parametro.valor))
        return {Veredicto::igualAlActual, {}};
    return {};
}

QString notaRango(const ParametroControl& parametro, std::optional<double> valor)
{
    if (fueraDeRango(parametro, valor))
        return u"Fuera de rango. "_s + parametro.rangoTexto();
    // Guards the reads of minimo and maximo below, which need both limits to exist.
    if (!parametro.tieneRango())
        return u"Sin rango declarado"_s;
    return u"Entre "_s + formatear(*parametro.minimo) + u" y "_s +
           textoConUnidad(*parametro.maximo, parametro.unidad, formatoConPunto());
}

std::optional<QString> diferencia(const ParametroControl& parametro, std::optional<double> valor)
{
    if (!valor || !parametro.valor)
        return std::nullopt;
    const bool sube = *valor > *parametro.valor;
    // The sign is written apart from the magnitude: from 20 to 18.5 the text is a minus sign, 1.5
    // and the unit.
    return (sube ? u"+"_s : u"\u2212"_s) +
           textoConUnidad(std::abs(*valor - *parametro.valor), parametro.unidad, formatoConPunto());
}

// Only the direction that meets the limit is blocked: at 30 in a range of 5 to 30, raising is
// disabled and lowering is not. Without a range or a reference, neither is.
bool pasoDeshabilitado(const ParametroControl& parametro, std::optional<double> referencia, double paso)
{
    if (!parametro.tieneRango() || !referencia)
        return false;
    return paso > 0 ? *referencia >= *parametro.maximo : *referencia <= *parametro.minimo;
}

double sumarPaso(const ParametroControl& parametro, const QString& campo, double paso)
{
    // The base is the field if it holds a number, otherwise the current value, then the minimum,
    // then 0. In a range of 5 to 30, a field with 29.8 and a step of 0.5 gives 30.3, which is cut
    // to 30.
    const double base = valorEnCampo(campo).value_or(parametro.valor.value_or(parametro.minimo.value_or(0)));
    double nuevo = base + paso;
    if (parametro.tieneRango())
        nuevo = std::clamp(nuevo, *parametro.minimo, *parametro.maximo);
    return nuevo;
}

// For display only: valorEnCampo accepts neither the plus nor this minus character.
QString etiquetaPaso(double paso)
{
    return (paso > 0 ? u"+"_s : u"\u2212"_s) + formatear(std::abs(paso));
}

} // namespace ValidacionControl
