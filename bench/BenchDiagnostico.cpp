// Evaluar una ficha de 60 reglas sobre 40 equipos con 24 h de histórico a 60 s por parámetro vigilado, frente
// a las mismas reglas evaluadas recorriendo el histórico de nuevo en cada condición (la referencia, aquí
// abajo). Objetivo: menos de 5 ms por pasada y al menos 10 veces más rápido.

#include "Diagrama/Diagnostico/EvaluacionDiagnostico.h"

#include <benchmark/benchmark.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace BenchDiagnosticoInterno {

// Builds one synthetic rule sheet and one set of histories, and times two evaluators over them.
// ficha() and datos() use only index arithmetic and this fixed instant, so both benchmarks get
// equal inputs, prepared outside the timed loop. evaluar() calls the application's
// evaluarDiagnosticos(), while referencia() calls reescaneando(), written here. Both publish the
// number of diagnostics of one pass, which lets the two results be compared as well as their
// times.
const QDateTime ahora(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC);
constexpr int equipos = 40;
constexpr int parametros = 10;
constexpr int reglas = 60;
// One point per minute for a day, 1440 in all; the longest window, also 1440 minutes, covers the
// whole series.
constexpr int puntos = 24 * 60;

FichaDiagnostico ficha()
{
    FichaDiagnostico f;
    f.library = u"BENCH"_s;
    const OperadorRegla ops[] = {OperadorRegla::mayor,      OperadorRegla::menor, OperadorRegla::entre,
                                 OperadorRegla::mayorIgual, OperadorRegla::igual, OperadorRegla::distinto,
                                 OperadorRegla::menorIgual};
    const int ventanas[] = {60, 120, 360, 720, 1440};
    for (int r = 0; r < reglas; ++r) {
        ReglaDiagnostico regla;
        regla.id = u"r"_s + QString::number(r);
        regla.titulo = u"Regla "_s + QString::number(r);
        // The two remainders run through the nine pairs of severity and certainty every nine
        // rules: rule 5 gets severity 2 and certainty 1.
        regla.gravedad = static_cast<GravedadDiagnostico>(r % 3);
        regla.certeza = static_cast<CertezaDiagnostico>((r / 3) % 3);
        regla.modo = r % 4 == 0 ? ModoCondiciones::alguna : ModoCondiciones::todas;
        for (int k = 0; k < 2; ++k) {
            CondicionDiagnostico c;
            c.tipo = TipoCondicion::parametro;
            // Stays within 0 to 9, the keys that datos() fills: rule 4 with k = 1 gives 13 % 10 =
            // 3.
            c.libraryParameter = (r * 3 + k) % parametros;
            c.nombre = u"Parámetro "_s + QString::number(c.libraryParameter);
            c.unidad = u"°C"_s;
            // The 7 is the length of ops, and the 5 used below for ventanas is the length of that
            // array; change each together with its list. Rule 6 with k = 1 takes ops[0], mayor,
            // and ventanas[2], 360 minutes.
            c.operador = ops[(r + k) % 7];
            // Umbrales que casi nunca se alcanzan: una planta sana.
            c.valor =
                Numero::real(c.operador == OperadorRegla::menor || c.operador == OperadorRegla::menorIgual
                                 ? 12.0
                                 : 38.0 + (r % 5));
            // The readings stay between 15 and 35, so this range, which starts at 38 or more, is
            // never reached; nor are the limits of 12 and of 38 to 42 above.
            if (c.operador == OperadorRegla::entre)
                c.valor2 = Numero::real(45.0);
            // Unlike the limits above, 33.3 lies inside the range of the readings and on their
            // grid of tenths, so a reading can equal it.
            if (c.operador == OperadorRegla::igual)
                c.valor = Numero::real(33.3);
            // Nearly any reading differs from 25.0, so this condition is usually met. In rule 4,
            // which asks for just one condition, it is the second one and looks at the last 60
            // minutes.
            if (c.operador == OperadorRegla::distinto)
                c.valor = Numero::real(25.0);
            c.ventana = ventanas[(r + k) % 5];
            regla.condiciones.append(c);
        }
        // One rule in six gets a third condition on alarm 100. datos() activates no alarm, so in
        // the reference it is never met, and a rule that asks for all its conditions cannot fire.
        if (r % 6 == 0) {
            CondicionDiagnostico a;
            a.tipo = TipoCondicion::alarma;
            a.libraryParameter = 100;
            a.ventana = r % 12 == 0 ? 120 : 0;
            regla.condiciones.append(a);
        }
        f.reglas.append(regla);
    }
    return f;
}

QList<DatosEquipoDiagnostico> datos()
{
    QList<DatosEquipoDiagnostico> lista;
    for (int e = 0; e < equipos; ++e) {
        DatosEquipoDiagnostico d;
        d.equipo = u"Equipo "_s + QString::number(e);
        for (int p = 0; p < parametros; ++p) {
            QList<PuntoGrafica> s;
            s.reserve(puntos);
            for (int i = 0; i < puntos; ++i) {
                // A wave around 25 with a swing of 10 and a period of about 565 minutes. The shift
                // by p and e gives the series different phases: i = 0, p = 1, e = 0 gives 28.996,
                // stored as 29.0.
                const double v = 25 + 10 * std::sin((i + 37 * p + 11 * e) / 90.0);
                // Oldest first: i = 0 falls 1439 minutes before ahora and the last point exactly
                // on it.
                s.append({ahora.addSecs(-60 * qint64(puntos - 1 - i)), std::round(v * 10) / 10});
            }
            // The current value is the newest point, and it has to be read before the next line
            // moves the series away.
            d.valores.insert(p, s.back().valor);
            d.series.insert(p, std::move(s));
        }
        lista.append(std::move(d));
    }
    return lista;
}

// ── La referencia: cada condición con ventana vuelve a recorrer toda la serie ──

QList<DiagnosticoActivo> reescaneando(const FichaDiagnostico& f, const DatosEquipoDiagnostico& d)
{
    QList<DiagnosticoActivo> r;
    for (const ReglaDiagnostico& regla : f.reglas) {
        // The check for no conditions matters: in mode todas, 0 met out of 0 would count as
        // fulfilled.
        if (!regla.activa || regla.condiciones.isEmpty())
            continue;
        int cumplidas = 0;
        QStringList evidencias;
        for (const CondicionDiagnostico& c : regla.condiciones) {
            if (c.tipo == TipoCondicion::alarma) {
                // An alarm counts only by being active now; its window is not looked at and it
                // adds no evidence.
                if (d.alarmasActivas.contains(c.libraryParameter))
                    ++cumplidas;
                continue;
            }
            const auto cumple = [&c](double x) { return cumpleCondicion(c.operador, c.valor, c.valor2, x); };
            std::optional<PuntoGrafica> elegido;
            // Both ends count: a window of 60 minutes at 12:00 starts at 11:00 and takes in 61
            // points.
            const QDateTime desde = ahora.addSecs(-60 * qint64(c.ventana));
            // This is the cost being compared: with all rules active, 120 parameter conditions
            // over 1440 points and 40 machines make 6912000 visits per pass. A parameter without a
            // series gives an empty list and the condition is not met.
            for (const PuntoGrafica& p : d.series.value(c.libraryParameter)) {
                if (p.fecha < desde || p.fecha > ahora || !cumple(p.valor))
                    continue;
                // Picks the reading to quote as evidence: the lowest for "less than" operators,
                // the highest for "greater than" ones, the latest for the others. The comparisons
                // are strict, so a tie keeps the earlier point: of 39, 41 and 41, the first 41
                // stays.
                const bool mejor =
                    !elegido ||
                    ((c.operador == OperadorRegla::menor || c.operador == OperadorRegla::menorIgual)
                         ? p.valor < elegido->valor
                     : (c.operador == OperadorRegla::mayor || c.operador == OperadorRegla::mayorIgual)
                         ? p.valor > elegido->valor
                         : p.fecha > elegido->fecha);
                if (mejor)
                    elegido = p;
            }
            if (!elegido)
                continue;
            ++cumplidas;
            evidencias << c.nombre + u": llegó a "_s +
                              textoValorDiagnostico(elegido->valor, c.opciones, c.unidad) + u" hace "_s +
                              duracionDiagnostico(minutosEntre(elegido->fecha, ahora)) + u" ("_s +
                              c.limite() + u' ' + textoVentana(c.ventana).toLower() + u')';
        }
        // The total includes alarm conditions: rule 6, in mode todas, needs all three.
        const bool cumple =
            regla.modo == ModoCondiciones::todas ? cumplidas == regla.condiciones.size() : cumplidas >= 1;
        if (cumple)
            r.append({regla, d.equipo, evidencias, std::nullopt, d.valores});
    }
    ordenarDiagnosticos(r);
    return r;
}

void evaluar(benchmark::State& estado)
{
    const FichaDiagnostico f = ficha();
    const QList<DatosEquipoDiagnostico> lista = datos();
    qsizetype resultados = 0;
    for (auto _ : estado) {
        // Back to zero on each pass, so the counter gives the diagnostics of one pass and does not
        // grow with the number of iterations.
        resultados = 0;
        for (const DatosEquipoDiagnostico& d : lista) {
            auto r = evaluarDiagnosticos(f, d, true, ahora);
            resultados += r.size();
            benchmark::DoNotOptimize(r);
        }
    }
    estado.counters["diagnosticos"] = static_cast<double>(resultados);
}

void referencia(benchmark::State& estado)
{
    const FichaDiagnostico f = ficha();
    const QList<DatosEquipoDiagnostico> lista = datos();
    qsizetype resultados = 0;
    for (auto _ : estado) {
        resultados = 0;
        for (const DatosEquipoDiagnostico& d : lista) {
            auto r = reescaneando(f, d);
            resultados += r.size();
            // Keeps the compiler from dropping an evaluation whose result is hardly used.
            benchmark::DoNotOptimize(r);
        }
    }
    estado.counters["diagnosticos"] = static_cast<double>(resultados);
}

} // namespace BenchDiagnosticoInterno

BENCHMARK(BenchDiagnosticoInterno::evaluar)->Name("diagnostico/evaluar")->Unit(benchmark::kMillisecond);
BENCHMARK(BenchDiagnosticoInterno::referencia)
    ->Name("diagnostico/reescaneando_por_condicion")
    ->Unit(benchmark::kMillisecond);
// The main() it supplies creates no QCoreApplication, so what is measured here cannot count on an
// event loop.
BENCHMARK_MAIN();
