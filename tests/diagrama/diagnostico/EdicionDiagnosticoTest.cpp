// Lo que hace la biblioteca de diagnósticos con las fichas al editarlas, sin widgets: lo tecleado en los
// campos de número, las entradas del elector de valor, las condiciones y los cambios hechos de un parámetro,
// los textos de las condiciones y de las preguntas, la lista tras guardar y lo que dice el probador con sus
// datos inventados.

#include "Diagrama/Diagnostico/EdicionDiagnostico.h"

#include <gtest/gtest.h>

#include <QTimeZone>

using namespace Qt::StringLiterals;
using namespace EdicionDiagnostico;

namespace EdicionDiagnosticoTest {

// Fixed UTC instant passed to each probar call below. Evidence such as "activa desde hace 1 h"
// therefore comes out the same whatever the clock or time zone of the machine.
const QDateTime ahora(QDate(2025, 1, 15), QTime(12, 0), QTimeZone::utc());

// The parameter's own id is deliberately different from its library id: lp 5 gives id 105 and
// parametroLibreria 5. A function that copied the wrong one would fail the libraryParameter check.
// Leaving valor out models a parameter with no reading.
ParametroControl parametro(qint64 lp, QString nombre, std::optional<double> valor = std::nullopt,
                           CategoriaParametro cat = CategoriaParametro::entradaAnalogica)
{
    ParametroControl p;
    p.id = 100 + lp;
    p.nombre = std::move(nombre);
    p.categoria = cat;
    p.valor = valor;
    p.parametroLibreria = lp;
    return p;
}

// The order matters: several tests expect the first entry, 0, as the starting value when a
// condition or a change needs one.
const OpcionesDiagnostico paroMarcha{{Numero::entero(0), u"Paro"_s}, {Numero::entero(1), u"Marcha"_s}};

// Fills in only what identifies the condition. Operator, value, window and minutes keep the
// defaults of the struct, so a test that depends on one of them sets it itself.
CondicionDiagnostico condicion(TipoCondicion tipo, qint64 lp, QString nombre)
{
    CondicionDiagnostico c;
    c.tipo = tipo;
    c.libraryParameter = lp;
    c.nombre = std::move(nombre);
    return c;
}

} // namespace EdicionDiagnosticoTest

using namespace EdicionDiagnosticoTest;

// Comma and dot both work as the decimal mark, and outer spaces are ignored. The whole text has to
// be one plain number: a second separator, an exponent or an inner space gives no number at all
// instead of the part that could be read.
TEST(EdicionDiagnostico, LoTecleadoEnUnCampoDeNumero)
{
    struct Caso
    {
        QString texto;
        std::optional<Numero> esperado;
    };
    // Whole text is expected as entero and text with decimals as real, so "7" and "2.50" take
    // different paths. The text is streamed into the failure message because the loop would
    // otherwise not show which case broke.
    for (const Caso& c :
         {Caso{u" 12,5 "_s, Numero::real(12.5)}, Caso{u"7"_s, Numero::entero(7)},
          Caso{u"-3"_s, Numero::entero(-3)}, Caso{u"2.50"_s, Numero::real(2.5)},
          Caso{u".5"_s, Numero::real(0.5)}, Caso{u""_s, std::nullopt}, Caso{u"   "_s, std::nullopt},
          Caso{u"abc"_s, std::nullopt}, Caso{u"1,2,3"_s, std::nullopt}, Caso{u"1e3"_s, std::nullopt},
          Caso{u"12 5"_s, std::nullopt}})
        EXPECT_EQ(numeroDeTexto(c.texto), c.esperado) << c.texto.toStdString();
}

// Rounding goes to the nearest minute (12,6 gives 13, 12.4 gives 12) and the result is held
// between 0 and 100000. Text that is not a number reaches minutosDe as an empty optional and
// counts as 0.
TEST(EdicionDiagnostico, LosMinutosDeUnaAlarmaRedondeadosYAcotados)
{
    for (const auto& [texto, esperado] : std::initializer_list<std::pair<QString, int>>{
             {u"12,6"_s, 13}, {u"12.4"_s, 12}, {u"-5"_s, 0}, {u"250000"_s, 100000}, {u""_s, 0}, {u"x"_s, 0}})
        EXPECT_EQ(minutosDe(numeroDeTexto(texto)), esperado) << texto.toStdString();
}

TEST(EdicionDiagnostico, EntradasDelElectorConUnValorQueNoEstaEntreLasOpciones)
{
    // 1.0004 is only 0.0004 away from 1, so it is taken as "Marcha": no extra entry appears and
    // index 1 is chosen.
    const auto cerca = entradasValor(1.0004, paroMarcha);
    ASSERT_EQ(cerca.size(), 2);
    EXPECT_EQ(cerca[0].etiqueta, u"Paro  ·  0"_s);
    EXPECT_EQ(cerca[1].etiqueta, u"Marcha  ·  1"_s);
    EXPECT_EQ(entradaElegida(cerca, 1.0004), 1);

    // 3 matches neither option, so it gets an entry of its own at the end. The options keep their
    // indexes, and the number fills both halves of the label because there is no text for it.
    const auto fuera = entradasValor(3, paroMarcha);
    ASSERT_EQ(fuera.size(), 3);
    EXPECT_EQ(fuera[2].etiqueta, u"3  ·  3"_s);
    EXPECT_EQ(fuera[2].valor, Numero::entero(3));
    EXPECT_EQ(entradaElegida(fuera, 3), 2);

    // With no value nothing is added, and -1 means that no entry is selected.
    const auto sinValor = entradasValor(std::nullopt, paroMarcha);
    EXPECT_EQ(sinValor.size(), 2);
    EXPECT_EQ(entradaElegida(sinValor, std::nullopt), -1);
}

TEST(EdicionDiagnostico, DescripcionesDeCondiciones)
{
    // The window and the minimum minutes are separate pieces of the sentence. With both at zero
    // the text shrinks to "activa". This same object, already zeroed, is reused in the rule
    // summaries further down.
    CondicionDiagnostico alarma = condicion(TipoCondicion::alarma, 9, u"Alarma alta"_s);
    alarma.ventana = 60;
    alarma.minutos = 10;
    EXPECT_EQ(descripcionCondicion(alarma),
              u"Alarma «Alarma alta» saltó más de 10 min (en la última hora)"_s);
    alarma.ventana = 0;
    alarma.minutos = 0;
    EXPECT_EQ(descripcionCondicion(alarma), u"Alarma «Alarma alta» activa"_s);

    // The window is stored in minutes but worded in hours, so 120 reads "2 h". The decimal mark in
    // the text is a dot, whatever the user typed.
    CondicionDiagnostico valor = condicion(TipoCondicion::parametro, 7, u"Caudal"_s);
    valor.unidad = u"m³/h"_s;
    valor.operador = OperadorRegla::menor;
    valor.valor = Numero::real(1.5);
    valor.ventana = 120;
    EXPECT_EQ(descripcionCondicion(valor), u"Caudal < 1.5 m³/h (en las últimas 2 h)"_s);
    // Without a name the text falls back to the library id. With options, the label "Marcha"
    // replaces the number and the unit "x" is left out.
    CondicionDiagnostico sinNombre = condicion(TipoCondicion::parametro, 4, QString());
    sinNombre.opciones = paroMarcha;
    sinNombre.unidad = u"x"_s;
    sinNombre.operador = OperadorRegla::igual;
    sinNombre.valor = Numero::entero(1);
    EXPECT_EQ(descripcionCondicion(sinNombre), u"Parámetro 4 = Marcha"_s);

    // The number given to nuevaRegla ends up in the title. A new rule has no conditions, and its
    // summary says outright that it never fires.
    ReglaDiagnostico r = nuevaRegla(3);
    EXPECT_EQ(r.titulo, u"Regla 3"_s);
    EXPECT_EQ(resumenRegla(r), u"Sin condiciones: no salta nunca"_s);
    // The mode has not been touched yet, so the "y" also pins down that a new rule asks for all
    // its conditions.
    r.condiciones = {alarma, sinNombre};
    EXPECT_EQ(resumenRegla(r), u"Alarma «Alarma alta» activa  y  Parámetro 4 = Marcha"_s);
    r.modo = ModoCondiciones::alguna;
    EXPECT_EQ(resumenRegla(r), u"Alarma «Alarma alta» activa  o  Parámetro 4 = Marcha"_s);
}

TEST(EdicionDiagnostico, CondicionDeUnParametroConYSinEtiquetas)
{
    // The reading is 1, yet the condition starts at 0: with options, the first one is used and the
    // current reading is not.
    const auto conEtiquetas = condicionDe(parametro(5, u"Estado"_s, 1), paroMarcha);
    EXPECT_EQ(conEtiquetas.operador, OperadorRegla::igual);
    EXPECT_EQ(conEtiquetas.valor, Numero::entero(0));
    EXPECT_EQ(conEtiquetas.libraryParameter, 5);

    // Without options the comparison starts as "greater than", and a missing reading becomes 0.
    // The next case shows that a reading, when present, is used as the threshold.
    const auto sinValor = condicionDe(parametro(7, u"Caudal"_s), {});
    EXPECT_EQ(sinValor.operador, OperadorRegla::mayor);
    EXPECT_EQ(sinValor.valor, Numero::entero(0));
    EXPECT_EQ(sinValor.tipo, TipoCondicion::parametro);

    const auto conValor = condicionDe(parametro(8, u"Impulsión"_s, 48.5), {});
    EXPECT_EQ(conValor.valor, Numero::real(48.5));

    // The category alone turns this into an alarm condition; the helper call is otherwise like the
    // ones above.
    const auto alarma = condicionDe(parametro(9, u"Congelación"_s, 1, CategoriaParametro::alarma), {});
    EXPECT_EQ(alarma.tipo, TipoCondicion::alarma);
}

TEST(EdicionDiagnostico, CambiarDeParametroConservaElValorSoloSiLoTieneEntreSusOpciones)
{
    CondicionDiagnostico c = condicion(TipoCondicion::parametro, 7, u"Caudal"_s);
    c.operador = OperadorRegla::mayor;
    c.valor = Numero::entero(1);
    c.ventana = 60;
    c.valor2 = Numero::entero(4);

    // 1 is one of the new options, so the operator, both values and the window survive the change
    // of parameter, while the options are replaced.
    const auto queda = conParametro(c, parametro(5, u"Estado"_s), paroMarcha);
    EXPECT_EQ(queda.operador, OperadorRegla::mayor);
    EXPECT_EQ(queda.valor, Numero::entero(1));
    EXPECT_EQ(queda.opciones, paroMarcha);
    EXPECT_EQ(queda.ventana, 60);
    EXPECT_EQ(queda.valor2, Numero::entero(4));

    // 3 is not an option of the new parameter, so keeping it would leave a condition that no label
    // can show. Operator and value both restart: equal to the first option, 0.
    c.valor = Numero::entero(3);
    const auto cambia = conParametro(c, parametro(5, u"Estado"_s), paroMarcha);
    EXPECT_EQ(cambia.operador, OperadorRegla::igual);
    EXPECT_EQ(cambia.valor, Numero::entero(0));

    // With no options there is nothing to check the old value against, so 3 stays even though the
    // type changes to alarm.
    const auto sinOpciones =
        conParametro(c, parametro(9, u"Alarma"_s, std::nullopt, CategoriaParametro::alarma), {});
    EXPECT_EQ(sinOpciones.valor, Numero::entero(3));
    EXPECT_EQ(sinOpciones.tipo, TipoCondicion::alarma);
    EXPECT_EQ(sinOpciones.nombre, u"Alarma"_s);
}

// valor2 exists only while the operator is "entre". Leaving it drops the 6, and coming back does
// not recover it: the second limit is seeded from valor, giving the range 2 to 2. Choosing "entre"
// when it is already set keeps the 6.
TEST(EdicionDiagnostico, ElOperadorEntreYVuelta)
{
    CondicionDiagnostico c = condicion(TipoCondicion::parametro, 7, u"Caudal"_s);
    c.operador = OperadorRegla::entre;
    c.valor = Numero::entero(2);
    c.valor2 = Numero::entero(6);
    const auto mayor = conOperador(c, OperadorRegla::mayor);
    EXPECT_FALSE(mayor.valor2.has_value());
    const auto otraVez = conOperador(mayor, OperadorRegla::entre);
    EXPECT_EQ(otraVez.valor2, Numero::entero(2));
    EXPECT_EQ(conOperador(c, OperadorRegla::entre).valor2, Numero::entero(6));
}

// The starting value falls back step by step: the reading (10), the first option when there is no
// reading (0), the minimum when there are no options either (2.5), and finally 0. The parameter is
// modified along the way, so these steps depend on their order.
TEST(EdicionDiagnostico, CambioDeConfiguracionDeUnParametro)
{
    ParametroControl p = parametro(12, u"AL04"_s, 10, CategoriaParametro::configuracion);
    // The description equals the name here, so it is not repeated. Once it differs, the two are
    // joined with a middle dot.
    p.descripcion = u"AL04"_s;
    p.unidad = u"s"_s;
    EXPECT_EQ(cambioDe(p, {}).nombre, u"AL04"_s);
    EXPECT_EQ(cambioDe(p, {}).valor, Numero::entero(10));
    p.descripcion = u"Retardo alarma flujo"_s;
    EXPECT_EQ(cambioDe(p, {}).nombre, u"AL04 · Retardo alarma flujo"_s);
    p.valor.reset();
    EXPECT_EQ(cambioDe(p, paroMarcha).valor, Numero::entero(0));
    p.minimo = 2.5;
    EXPECT_EQ(cambioDe(p, {}).valor, Numero::real(2.5));
    p.minimo.reset();
    EXPECT_EQ(cambioDe(p, {}).valor, Numero::entero(0));
}

TEST(EdicionDiagnostico, SubirUnPaso)
{
    QList<SolucionDiagnostico> pasos{{u"a"_s, {}}, {u"b"_s, {}}, {u"c"_s, {}}};
    // Index 2 trades places with index 1, so a, b, c becomes a, c, b. Index 0 has nothing above it
    // and the list comes back unchanged.
    const auto subido = subirPaso(pasos, 2);
    ASSERT_EQ(subido.size(), 3);
    EXPECT_EQ(subido[1].texto, u"c"_s);
    EXPECT_EQ(subido[2].texto, u"b"_s);
    EXPECT_EQ(subirPaso(pasos, 0), pasos);
}

TEST(EdicionDiagnostico, TextosDeLaListaYDeLasPreguntas)
{
    // Only 1 takes the singular; 0 is worded as a plural.
    EXPECT_EQ(textoReglas(1), u"1 regla"_s);
    EXPECT_EQ(textoReglas(0), u"0 reglas"_s);
    EXPECT_EQ(textoReglas(4), u"4 reglas"_s);
    FichaDiagnostico f;
    f.nombre = u"Enfriadoras"_s;
    f.reglas = {nuevaRegla(1)};
    EXPECT_EQ(
        mensajeBorrarFicha(f),
        u"Se borran las 1 reglas de «Enfriadoras». Los equipos de este modelo dejarán de diagnosticarse."_s);
    f.reglas.clear();
    EXPECT_TRUE(mensajeBorrarFicha(f).startsWith(u"Se borran las 0 reglas de «Enfriadoras»."_s));
    EXPECT_EQ(mensajeDescartar(f), u"Si sigues, se pierden los cambios de «Enfriadoras»."_s);
}

TEST(EdicionDiagnostico, LaListaTrasGuardarYaBorrarEnOrdenSinMayusculas)
{
    auto ficha = [](qint64 id, QString nombre, QString library) {
        FichaDiagnostico f;
        f.id = id;
        f.nombre = std::move(nombre);
        f.library = std::move(library);
        return f;
    };
    QList<FichaDiagnostico> lista{ficha(1, u"gamma"_s, u"G"_s), ficha(2, u"Alfa"_s, u"A"_s),
                                  ficha(3, u"beta"_s, u"B"_s)};
    ordenarFichas(lista);
    QStringList nombres;
    for (const auto& f : lista)
        nombres << f.nombre;
    EXPECT_EQ(nombres, (QStringList{u"Alfa"_s, u"beta"_s, u"gamma"_s}));
    // El renombrado va a su sitio; el nuevo se añade.
    lista = conGuardada(lista, ficha(2, u"zeta"_s, u"A"_s));
    lista = conGuardada(lista, ficha(4, u"Delta"_s, u"D"_s));
    nombres.clear();
    for (const auto& f : lista)
        nombres << f.nombre;
    // This is the check that shows case is ignored: a case-sensitive sort would put "Delta" before
    // "beta". The first list would come out the same either way.
    EXPECT_EQ(nombres, (QStringList{u"beta"_s, u"Delta"_s, u"gamma"_s, u"zeta"_s}));
    // The match is on the library "G", not on the name, and removes one of the four.
    EXPECT_EQ(sinModelo(lista, u"G"_s).size(), 3);
}

// ── El probador ──

TEST(ProbadorDiagnostico, UnaReglaApagadaQueSeCumpleSalta)
{
    // The tester ignores the active flag, so a rule can be tried before it is switched on. A real
    // evaluation skips such a rule.
    ReglaDiagnostico r = nuevaRegla(1);
    r.activa = false;
    CondicionDiagnostico c = condicion(TipoCondicion::parametro, 7, u"Caudal"_s);
    c.operador = OperadorRegla::menor;
    c.valor = Numero::real(1.5);
    r.condiciones = {c};
    // The second argument maps library ids to invented values and the third holds the alarms
    // switched on. 0.8 is below 1.5 and fires; 2.0 is not.
    const auto res = probar(r, {{7, 0.8}}, {}, ahora);
    ASSERT_EQ(res.size(), 1);
    EXPECT_EQ(res[0].evidencias, QStringList{u"Caudal: 0.8 (< 1.5)"_s});
    EXPECT_TRUE(probar(r, {{7, 2.0}}, {}, ahora).isEmpty());
}

TEST(ProbadorDiagnostico, TodasNecesitaLaAlarmaYElValor)
{
    ReglaDiagnostico r = nuevaRegla(1);
    CondicionDiagnostico a = condicion(TipoCondicion::alarma, 9, u"Congelación"_s);
    CondicionDiagnostico v = condicion(TipoCondicion::parametro, 7, u"Caudal"_s);
    v.operador = OperadorRegla::menor;
    v.valor = Numero::real(1.5);
    r.condiciones = {a, v};
    // Each half is tried alone first. A parameter with no invented value counts as not met, just
    // like an alarm that is off.
    EXPECT_TRUE(probar(r, {}, {9}, ahora).isEmpty());
    EXPECT_TRUE(probar(r, {{7, 1}}, {}, ahora).isEmpty());
    const auto res = probar(r, {{7, 1}}, {9}, ahora);
    ASSERT_EQ(res.size(), 1);
    // Evidence follows the order of the conditions in the rule.
    EXPECT_EQ(res[0].evidencias,
              (QStringList{u"Alarma «Congelación» activa desde hace 1 h"_s, u"Caudal: 1 (< 1.5)"_s}));
}

TEST(ProbadorDiagnostico, LaAlarmaInventadaTieneUnaHora)
{
    ReglaDiagnostico r = nuevaRegla(1);
    CondicionDiagnostico a = condicion(TipoCondicion::alarma, 9, u"Congelación"_s);
    // The invented alarm starts one hour before the given instant. A minimum of 90 minutes is
    // therefore out of its reach, while 30 is met.
    a.minutos = 90;
    r.condiciones = {a};
    EXPECT_TRUE(probar(r, {}, {9}, ahora).isEmpty());
    r.condiciones[0].minutos = 30;
    const auto res = probar(r, {}, {9}, ahora);
    ASSERT_EQ(res.size(), 1);
    EXPECT_EQ(res[0].evidencias, QStringList{u"Alarma «Congelación» activa desde hace 1 h"_s});
    // Una alarma encendida de una condición ya quitada no cuenta.
    r.condiciones = {condicion(TipoCondicion::alarma, 3, u"Otra"_s)};
    EXPECT_TRUE(probar(r, {}, {9}, ahora).isEmpty());
}

TEST(ProbadorDiagnostico, UnaFilaPorParametroEnElOrdenDeSuPrimerUso)
{
    ReglaDiagnostico r = nuevaRegla(1);
    r.condiciones = {condicion(TipoCondicion::parametro, 7, u"Caudal"_s),
                     condicion(TipoCondicion::alarma, 9, u"X"_s),
                     condicion(TipoCondicion::alarma, 7, u"Caudal bajo"_s)};
    // Rows are keyed by library id alone, so the parameter condition and the alarm condition on 7
    // share one row. The ids arrive as 7, 9, 7, which gives 7 with two uses and then 9 with one.
    EXPECT_EQ(filasProbador(r), (QList<FilaProbador>{{7, 2}, {9, 1}}));
}
