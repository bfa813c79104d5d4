/*
 * Supplies the operations behind editing diagnostic sheets: texts for rules and conditions, number
 * parsing, value lists, default conditions and changes, list upkeep and a trial run of one rule.
 * The functions keep no state between calls and, apart from ordenarFichas, which sorts in place,
 * return new values. Control parameters flow through opcionesDe into option lists, which
 * condicionDe, conParametro and cambioDe use to pick a starting value. The internal helpers give
 * them a shared tolerance for matching options and a shared choice between integer and real.
 */
#include "EdicionDiagnostico.h"

#include "Diagrama/Documento/IdDiagrama.h"
#include "Diagrama/Formulas/FormatoNumero.h"

#include <QRegularExpression>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace EdicionDiagnostico {

namespace EdicionDiagnosticoInterno {

constexpr double tolerancia = 0.001;

bool cerca(double a, double b)
{
    return std::abs(a - b) < tolerancia;
}

bool conOpcionCerca(const OpcionesDiagnostico& opciones, double v)
{
    return std::any_of(opciones.begin(), opciones.end(),
                       [v](const OpcionDiagnostico& o) { return cerca(o.valor, v); });
}

TipoCondicion tipoDe(const ParametroControl& p)
{
    return p.categoria == CategoriaParametro::alarma ? TipoCondicion::alarma : TipoCondicion::parametro;
}

// Un número en la forma que mejor lo guarda: entero si no tiene parte decimal.
Numero numeroDe(double v)
{
    // Below 9.0e15 a double holds whole numbers exactly and the cast to qint64 cannot overflow. So
    // 3.0 becomes the integer 3, while 2.5, NaN and infinities stay real.
    if (std::isfinite(v) && v == std::trunc(v) && std::abs(v) < 9.0e15)
        return Numero::entero(static_cast<qint64>(v));
    return Numero::real(v);
}

} // namespace EdicionDiagnosticoInterno

QString nombreCondicion(const CondicionDiagnostico& c)
{
    return c.nombre.isEmpty() ? u"Parámetro "_s + QString::number(c.libraryParameter) : c.nombre;
}

QString descripcionCondicion(const CondicionDiagnostico& c)
{
    const QString nombre = nombreCondicion(c);
    const QString ventana = c.ventana > 0 ? u" ("_s + textoVentana(c.ventana).toLower() + u")"_s : QString();
    if (c.tipo == TipoCondicion::parametro) {
        QString s = nombre + u' ' + c.limite();
        if (!c.unidad.isEmpty() && c.opciones.isEmpty())
            s += u' ' + c.unidad;
        return s + ventana;
    }
    // A window turns the state into a past event. Without one, an alarm named Fallo with 10
    // minutes reads: Alarma «Fallo» activa más de 10 min.
    QString s = u"Alarma «"_s + nombre + u"» "_s + (c.ventana > 0 ? u"saltó"_s : u"activa"_s);
    if (c.minutos >= 1)
        s += u" más de "_s + QString::number(c.minutos) + u" min"_s;
    return s + ventana;
}

QString resumenRegla(const ReglaDiagnostico& r)
{
    if (r.condiciones.isEmpty())
        return u"Sin condiciones: no salta nunca"_s;
    QStringList partes;
    for (const CondicionDiagnostico& c : r.condiciones)
        partes << descripcionCondicion(c);
    return partes.join(r.modo == ModoCondiciones::todas ? u"  y  "_s : u"  o  "_s);
}

QString textoReglas(int n)
{
    return n == 1 ? u"1 regla"_s : QString::number(n) + u" reglas"_s;
}

QString mensajeBorrarFicha(const FichaDiagnostico& f)
{
    return u"Se borran las "_s + QString::number(f.reglas.size()) + u" reglas de «"_s + f.nombre +
           u"». Los equipos de este modelo dejarán de diagnosticarse."_s;
}

QString mensajeDescartar(const FichaDiagnostico& f)
{
    return u"Si sigues, se pierden los cambios de «"_s + f.nombre + u"»."_s;
}

// Accepts a comma or a point as decimal mark, with no thousands separators or exponents: 1,5 gives
// 1.5, 1.000 gives a real 1, and 1.000,5 or 1e3 gives nothing. Forms such as 5. and .5 are valid.
std::optional<Numero> numeroDeTexto(const QString& texto)
{
    static const QRegularExpression entero(u"^[+-]?\\d+$"_s);
    static const QRegularExpression decimal(u"^[+-]?(\\d+\\.\\d*|\\.\\d+)$"_s);
    QString t = texto.trimmed();
    t.replace(u',', u'.');
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    if (entero.match(t).hasMatch()) {
        const qint64 v = t.toLongLong(&ok);
        if (ok)
            return Numero::entero(v);
        // Un entero que no cabe en 64 bits se guarda como real.
    } else if (!decimal.match(t).hasMatch()) {
        return std::nullopt;
    }
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return Numero::real(v);
}

int minutosDe(std::optional<Numero> n)
{
    if (!n)
        return 0;
    const double r = std::round(n->valor());
    // Clamping before the cast keeps huge values from overflowing int. 2.5 rounds to 3, and
    // negatives become 0.
    return static_cast<int>(std::clamp(r, 0.0, static_cast<double>(CondicionDiagnostico::maxMinutos)));
}

QList<EntradaValor> entradasValor(std::optional<double> valor, const OpcionesDiagnostico& opciones)
{
    using namespace EdicionDiagnosticoInterno;
    static const QString separador = u"  ·  "_s;
    QList<EntradaValor> r;
    for (const OpcionDiagnostico& o : opciones)
        r.append({o.valor, o.etiqueta + separador + formatearNumero(o.valor)});
    // A value outside the options gets its own entry at the end, so entradaElegida can still find
    // it. With options 0 and 1 and value 7, the third entry reads 7 on both sides of the
    // separator.
    if (valor && !conOpcionCerca(opciones, *valor)) {
        const QString t = formatearNumero(*valor);
        r.append({numeroDe(*valor), t + separador + t});
    }
    return r;
}

// Returns the first entry within the tolerance, or -1 when there is no value or no match; it uses
// the same comparison as entradasValor, so both agree on what is listed.
int entradaElegida(const QList<EntradaValor>& entradas, std::optional<double> valor)
{
    if (!valor)
        return -1;
    for (int i = 0; i < entradas.size(); ++i)
        if (EdicionDiagnosticoInterno::cerca(entradas[i].valor, *valor))
            return i;
    return -1;
}

ReglaDiagnostico nuevaRegla(int numero)
{
    ReglaDiagnostico r;
    r.id = nuevoIdDiagrama();
    r.titulo = u"Regla "_s + QString::number(numero);
    return r;
}

CondicionDiagnostico condicionDe(const ParametroControl& p, const OpcionesDiagnostico& opciones)
{
    using namespace EdicionDiagnosticoInterno;
    CondicionDiagnostico c;
    c.tipo = tipoDe(p);
    c.libraryParameter = p.parametroLibreria.value_or(0);
    c.nombre = p.nombre;
    c.unidad = p.unidad;
    c.opciones = opciones;
    // A parameter with options starts as equal to the first one; otherwise the condition starts as
    // greater than the current reading, or than 0 if there is none.
    if (!opciones.isEmpty()) {
        c.operador = OperadorRegla::igual;
        c.valor = opciones.first().valor;
    } else {
        c.operador = OperadorRegla::mayor;
        c.valor = p.valor ? numeroDe(*p.valor) : Numero::entero(0);
    }
    return c;
}

CondicionDiagnostico conParametro(const CondicionDiagnostico& c, const ParametroControl& p,
                                  const OpcionesDiagnostico& opciones)
{
    using namespace EdicionDiagnosticoInterno;
    // Starting from a copy keeps the window, minutes and other settings of the condition when its
    // parameter changes.
    CondicionDiagnostico n = c;
    n.tipo = tipoDe(p);
    n.libraryParameter = p.parametroLibreria.value_or(0);
    n.nombre = p.nombre;
    n.unidad = p.unidad;
    n.opciones = opciones;
    // The old value survives if the new options contain it. With options 0 and 1, a 1 stays with
    // its operator, but a 7 becomes equal to 0. Without options both are kept.
    if (!opciones.isEmpty() && !conOpcionCerca(opciones, c.valor)) {
        n.valor = opciones.first().valor;
        n.operador = OperadorRegla::igual;
    }
    return n;
}

CondicionDiagnostico conOperador(const CondicionDiagnostico& c, OperadorRegla operador)
{
    CondicionDiagnostico n = c;
    n.operador = operador;
    // The second limit exists just for entre. It starts at the first value, so greater than 5
    // becomes between 5 and 5, and any other operator drops it.
    if (operador == OperadorRegla::entre)
        n.valor2 = c.valor2.value_or(c.valor);
    else
        n.valor2.reset();
    return n;
}

CambioConfiguracion cambioDe(const ParametroControl& p, const OpcionesDiagnostico& opciones)
{
    using namespace EdicionDiagnosticoInterno;
    CambioConfiguracion c;
    c.libraryParameter = p.parametroLibreria.value_or(0);
    c.nombre = p.nombre;
    if (!p.descripcion.isEmpty() && p.descripcion != p.nombre)
        c.nombre += u" · "_s + p.descripcion;
    c.unidad = p.unidad;
    c.opciones = opciones;
    // The order matters: the current value wins, then the first option, then the minimum, and 0 as
    // a last resort.
    if (p.valor)
        c.valor = numeroDe(*p.valor);
    else if (!opciones.isEmpty())
        c.valor = opciones.first().valor;
    else
        c.valor = numeroDe(p.minimo.value_or(0));
    return c;
}

OpcionesDiagnostico opcionesFicha(const QList<std::pair<double, QString>>& opciones)
{
    OpcionesDiagnostico r;
    for (const auto& [v, etiqueta] : opciones)
        r.append({EdicionDiagnosticoInterno::numeroDe(v), etiqueta});
    return r;
}

// Takes the first value of each metadata entry and skips those without values. With a range of 0
// to 2, limits included, a value of 5 is left out; of repeated values the first label stays.
OpcionesDiagnostico opcionesDe(const ParametroControl& p)
{
    QList<std::pair<double, QString>> opciones;
    for (const auto& m : p.metadatos) {
        if (m.valores.isEmpty())
            continue;
        const double v = m.valores.first();
        // Both limits are dereferenced, so tieneRango must guarantee that both are present.
        if (p.tieneRango() && (v < *p.minimo || v > *p.maximo))
            continue;
        if (std::none_of(opciones.cbegin(), opciones.cend(), [v](const auto& o) { return o.first == v; }))
            opciones.append({v, m.etiqueta});
    }
    return opcionesFicha(opciones);
}

// Swaps the step with the one before it: index 2 of A, B, C gives A, C, B. Index 0 or one out of
// range leaves the list as it was.
QList<SolucionDiagnostico> subirPaso(QList<SolucionDiagnostico> pasos, int i)
{
    if (i > 0 && i < pasos.size())
        pasos.swapItemsAt(i - 1, i);
    return pasos;
}

void ordenarFichas(QList<FichaDiagnostico>& fichas)
{
    // Being stable, the sort keeps the relative order of names that differ only in case.
    std::stable_sort(fichas.begin(), fichas.end(), [](const FichaDiagnostico& a, const FichaDiagnostico& b) {
        return a.nombre.compare(b.nombre, Qt::CaseInsensitive) < 0;
    });
}

QList<FichaDiagnostico> conGuardada(QList<FichaDiagnostico> fichas, const FichaDiagnostico& guardada)
{
    // The match is by library and not by name, so a renamed sheet replaces its earlier self; the
    // new name may then move it, hence the sort afterwards.
    auto it = std::find_if(fichas.begin(), fichas.end(),
                           [&](const FichaDiagnostico& f) { return f.library == guardada.library; });
    if (it != fichas.end())
        *it = guardada;
    else
        fichas.append(guardada);
    ordenarFichas(fichas);
    return fichas;
}

QList<FichaDiagnostico> sinModelo(QList<FichaDiagnostico> fichas, const QString& library)
{
    fichas.removeIf([&](const FichaDiagnostico& f) { return f.library == library; });
    return fichas;
}

// Builds one row per parameter, in order of first appearance, pointing to the last condition that
// uses it. Parameters 5, 8, 5 give the rows (5, 2) and (8, 1).
QList<FilaProbador> filasProbador(const ReglaDiagnostico& r)
{
    QList<FilaProbador> filas;
    for (int i = 0; i < r.condiciones.size(); ++i) {
        const qint64 lp = r.condiciones[i].libraryParameter;
        auto it = std::find_if(filas.begin(), filas.end(),
                               [lp](const FilaProbador& f) { return f.libraryParameter == lp; });
        if (it != filas.end())
            it->condicion = i;
        else
            filas.append({lp, i});
    }
    return filas;
}

QList<DiagnosticoActivo> probar(const ReglaDiagnostico& r, const QHash<qint64, double>& valores,
                                const QSet<qint64>& alarmas, const QDateTime& ahora)
{
    FichaDiagnostico ficha;
    ReglaDiagnostico encendida = r;
    // The copy is switched on so that a disabled rule can be tried without altering the original.
    encendida.activa = true;
    ficha.reglas = {encendida};
    DatosEquipoDiagnostico datos;
    datos.equipo = u"Prueba"_s;
    datos.valores = valores;
    for (const qint64 lp : alarmas) {
        const auto c = std::find_if(r.condiciones.begin(), r.condiciones.end(),
                                    [lp](const CondicionDiagnostico& c) { return c.libraryParameter == lp; });
        // An alarm whose parameter appears in no condition is skipped, since its message comes
        // from the condition's name.
        if (c == r.condiciones.end())
            continue;
        Alarma a;
        a.id = u"prueba_"_s + QString::number(lp);
        a.mensaje = c->nombre;
        a.nombreControl = u"Prueba"_s;
        a.nombreDispositivo = QString();
        a.descripcionParametro = QString();
        a.severidad = SeveridadAlarma::alta;
        a.tipo = TipoAlarma::parametro;
        a.estado = EstadoAlarma::activa;
        // Start and evaluation derive from the same moment in UTC, so the simulated alarm has been
        // active for exactly one hour.
        a.inicio = ahora.toUTC().addSecs(-3600);
        datos.alarmasActivas.insert(lp, a);
    }
    return evaluarDiagnosticos(ficha, datos, true, ahora.toUTC());
}

} // namespace EdicionDiagnostico
