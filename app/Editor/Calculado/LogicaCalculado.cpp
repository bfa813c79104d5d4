/*
 * Supports editing a calculated value with functions that keep no state between calls. New
 * variables get a free name, and text goes into the formula at the cursor or over the selection.
 * Typed test values become numbers, and the fields become a trimmed record. That record feeds both
 * the line shown under the formula and the decision whether it can be saved, so both rest on the
 * same validation.
 */
#include "LogicaCalculado.h"

#include "Diagrama/Formulas/FormatoNumero.h"
#include "Diagrama/Formulas/Formula.h"
#include "Diagrama/Formulas/ValidarCalculado.h"

#include <QSet>

#include <cmath>

using namespace Qt::StringLiterals;

namespace LogicaCalculado {

QString nombreLibre(const QList<EntradaCalculo>& entradas)
{
    // Names are compared in lower case because resultado keys the variables that way: with "a"
    // taken, the first free name is "B".
    QSet<QString> usados;
    for (const auto& e : entradas)
        usados.insert(e.nombre().toLower());
    // Hay 26 nombres por vuelta y cada entrada ocupa como mucho uno: la vuelta entradas/26 + 1 tiene hueco.
    for (int vuelta = 1;; ++vuelta) {
        for (char16_t letra = u'A'; letra <= u'Z'; ++letra) {
            QString candidato(QChar{letra});
            // With A to Z all taken, the second round starts at "A2".
            if (vuelta > 1)
                candidato += QString::number(vuelta);
            if (!usados.contains(candidato.toLower()))
                return candidato;
        }
    }
}

Insercion insertar(const QString& formula, std::optional<std::pair<int, int>> seleccion, const QString& texto)
{
    const int largo = static_cast<int>(formula.size());
    int inicio = largo;
    int fin = largo;
    // A missing, inverted or out-of-range selection leaves both ends at the end of the formula, so
    // the text is appended.
    if (seleccion && seleccion->first >= 0 && seleccion->second >= seleccion->first &&
        seleccion->second <= largo) {
        inicio = seleccion->first;
        fin = seleccion->second;
    }
    const QString antes = formula.left(inicio);
    const QString despues = formula.mid(fin);
    // With "A+B", selection 2 to 3 and text "C", the result is "A+ C" with the cursor at 4, just
    // after the inserted text.
    const bool conBlanco = !antes.isEmpty() && !antes.endsWith(u' ') && !antes.endsWith(u'(');
    const QString delante = antes + (conBlanco ? u" "_s : QString()) + texto;
    return {delante + despues, static_cast<int>(delante.size())};
}

bool caracterDePrueba(QChar c)
{
    return c == u'-' || c == u'.' || c == u',' || (c >= u'0' && c <= u'9');
}

std::optional<double> leerPrueba(const QString& texto)
{
    QString limpio = texto.trimmed();
    limpio.replace(u',', u'.');
    if (limpio.isEmpty())
        return std::nullopt;
    for (const QChar c : limpio)
        if (!caracterDePrueba(c))
            return std::nullopt;
    bool ok = false;
    const double valor = limpio.toDouble(&ok);
    if (!ok || !std::isfinite(valor))
        return std::nullopt;
    return valor;
}

ParametroCalculado actual(const QString& id, const QString& nombre, const QString& unidad,
                          const QString& formula, const QList<EntradaCalculo>& entradas,
                          std::optional<int> decimales)
{
    return ParametroCalculado(id, nombre.trimmed(), formula.trimmed(), entradas, unidad.trimmed(), decimales);
}

LineaResultado resultado(const ParametroCalculado& actual, const PruebasCalculado& pruebas)
{
    if (actual.expresion().isEmpty())
        return {TipoResultado::ejemplos, u"Ejemplos: A - B   ·   (A + B) / 2   ·   si(A > 8, 1, 0)"_s};
    if (const auto error = validarCalculado(actual))
        return {TipoResultado::error, error->mensaje};
    std::optional<double> valor;
    if (const auto formula = Formula::intentar(actual.expresion())) {
        // Test values are looked up by the name as written, but handed to the formula under its
        // lower-case form.
        VariablesFormula variables;
        for (const auto& e : actual.entradas())
            variables.insert(e.nombre().toLower(), pruebas.value(e.nombre()));
        valor = formula->calcular(variables);
    }
    // A non-finite result gets the same message as no result.
    if (!valor || !std::isfinite(*valor))
        return {TipoResultado::sinResultado,
                u"Fórmula correcta. Da valores de prueba a las variables para ver el resultado."_s};
    return {TipoResultado::resultado,
            u"= "_s + textoConUnidad(*valor, actual.unidad(), formatoConPunto(actual.decimales()))};
}

bool puedeGuardar(const ParametroCalculado& actual)
{
    // Missing test values do not prevent saving.
    return !actual.nombre().isEmpty() && !actual.expresion().isEmpty() && !validarCalculado(actual);
}

} // namespace LogicaCalculado
