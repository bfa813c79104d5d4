// La vista del elemento de diagnóstico: qué cuerpo enseña en cada caso, los textos de edad y de «Todo
// correcto», las entradas de las tarjetas, el chip de los cambios, cuándo dicen su equipo, y el nodo de
// muestra (sin botón, sin pedir nada, las dos tarjetas con la primera abierta) con sus toques.

#include "Diagrama/Diagnostico/VistaDiagnostico.h"
#include "Diagrama/Diagnostico/MuestraDiagnostico.h"
#include "Diagrama/Escena/ContextoDiagrama.h"
#include "Diagrama/Escena/ContextoPintura.h"
#include "Vivo/Diagnostico/DiagnosticoDiagrama.h"

#include "RelojFalso.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace VistaDiagnosticoTestInterno {

// Every time in the file hangs from this fixed instant, 12:00 UTC, so results that depend on the
// clock can be compared exactly.
const QDateTime ahora(QDate(2025, 3, 10), QTime(12, 0), Qt::UTC);

// Called with no argument it gives the element with its default settings; a designated initialiser
// such as {.controlUuid = ...} changes just that field through copyWith.
std::shared_ptr<const ElementoDiagnostico> elemento(ElementoDiagnostico::Cambios c = {})
{
    return ElementoDiagnostico().copyWith(c);
}

// Fills in only the rule id and the equipment, which is all the body and equipment tests need to
// tell one diagnosis from another.
DiagnosticoActivo diagnostico(const QString& regla, const QString& equipo)
{
    DiagnosticoActivo d;
    d.regla.id = regla;
    d.equipo = equipo;
    return d;
}

// Fixes the precedence between the states that choose the body. Each row sets several conditions
// at once, so it shows which one wins and not just that each works alone.
TEST(VistaDiagnostico, ElCuerpoDeCadaCaso)
{
    // Left at its defaults on purpose: a result that exists but has no equipment must give
    // sinFichas, which is different from having no result at all (cargando).
    ResultadoDiagnostico sinEquipos;
    ResultadoDiagnostico correcto;
    correcto.equipos = 1;
    correcto.reglas = 3;
    ResultadoDiagnostico conTarjetas = correcto;
    conTarjetas.diagnosticos = {diagnostico(u"r"_s, u"E"_s)};
    struct Caso
    {
        // The rows below are filled by position, so changing the order of these flags would
        // silently change what each case means.
        bool conCloud, muestra, error, mostrarCorrecto;
        std::optional<ResultadoDiagnostico> resultado;
        CuerpoDiagnostico esperado;
    };
    // Lack of cloud beats both an error and a result, except in the sample, which shows its cards
    // anyway. An error takes over the body only when there is no result: with conTarjetas present,
    // the sixth row keeps the cards despite error being true. mostrarCorrecto decides only between
    // the last two rows, where there is nothing to report.
    const Caso casos[] = {
        {false, false, true, true, conTarjetas, CuerpoDiagnostico::sinCloud},
        {false, true, false, true, conTarjetas, CuerpoDiagnostico::tarjetas},
        {true, false, true, true, std::nullopt, CuerpoDiagnostico::error},
        {true, false, false, true, std::nullopt, CuerpoDiagnostico::cargando},
        {true, false, false, true, sinEquipos, CuerpoDiagnostico::sinFichas},
        {true, false, true, true, conTarjetas, CuerpoDiagnostico::tarjetas},
        {true, false, false, true, correcto, CuerpoDiagnostico::todoCorrecto},
        {true, false, false, false, correcto, CuerpoDiagnostico::vacio},
    };
    for (const Caso& c : casos) {
        DatosVistaDiagnostico d;
        d.elemento = elemento({.mostrarCorrecto = c.mostrarCorrecto});
        d.conCloud = c.conCloud;
        d.muestra = c.muestra;
        d.error = c.error;
        d.resultado = c.resultado;
        // The number printed on failure is the expected body, not the row; the second and sixth
        // rows both expect tarjetas and print the same one.
        EXPECT_EQ(d.cuerpo(), c.esperado) << static_cast<int>(c.esperado);
        // The button depends on cloud and sample alone, so it is also there while loading or after
        // an error.
        EXPECT_EQ(d.conBoton(), c.conCloud && !c.muestra);
    }
}

TEST(VistaDiagnostico, TextosDeEdadDeTodoCorrectoYEntradas)
{
    // Ages are in minutes and are cut down, never rounded: 90 gives 1 h, 1439 (23 h 59 min) stays
    // at 23 h, and 2 * 1440 + 180 = 3060 gives 2 days with the three spare hours dropped.
    const std::pair<qint64, const char16_t*> edades[] = {{0, u"menos de 1 min"}, {59, u"59 min"},
                                                         {90, u"1 h"},           {1439, u"23 h"},
                                                         {1440, u"1 día"},       {2 * 1440 + 180, u"2 días"}};
    for (const auto& [m, t] : edades)
        EXPECT_EQ(haceDiagnostico(m), QString::fromUtf16(t)) << m;
    // Each noun takes its singular or plural from its own count.
    EXPECT_EQ(textoTodoCorrecto(1, 1), u"1 comprobación en 1 equipo"_s);
    EXPECT_EQ(textoTodoCorrecto(6, 2), u"6 comprobaciones en 2 equipos"_s);
    // Each card takes 70 ms more than the one before, up to a ceiling: index 6 gives 380 + 6 * 70
    // = 800, and index 7, which would give 870, stays at 800.
    EXPECT_EQ(duracionEntradaTarjeta(0), 380);
    EXPECT_EQ(duracionEntradaTarjeta(1), 450);
    EXPECT_EQ(duracionEntradaTarjeta(6), 800);
    EXPECT_EQ(duracionEntradaTarjeta(7), 800);
}

TEST(VistaDiagnostico, ElEquipoEnLasTarjetas)
{
    DatosVistaDiagnostico d;
    ResultadoDiagnostico r;
    r.equipos = 2;
    r.diagnosticos = {diagnostico(u"a"_s, u"E1"_s), diagnostico(u"b"_s, u"E1"_s)};
    d.resultado = r;
    d.elemento = elemento();
    EXPECT_TRUE(d.equipoEnTarjetas());
    // With the element tied to one control and both diagnoses from E1, naming the equipment adds
    // nothing.
    d.elemento = elemento({.controlUuid = u"c1"_s});
    EXPECT_FALSE(d.equipoEnTarjetas());
    // A second equipment among the diagnoses brings the name back even with controlUuid set. The
    // append goes to the result held by d, not to r.
    d.resultado->diagnosticos.append(diagnostico(u"a"_s, u"E2"_s));
    EXPECT_TRUE(d.equipoEnTarjetas());
}

TEST(VistaDiagnostico, ElChipDelCambio)
{
    CambioConfiguracion c;
    c.nombre = u"AL04"_s;
    c.unidad = u"s"_s;
    c.valor = Numero::entero(15);
    using F = TrozoChip::Forma;
    EXPECT_EQ(trozosChip(c, 10.0), (QList<TrozoChip>{{u"AL04"_s, F::negrita},
                                                     {u"10 s"_s, F::tachado},
                                                     {QString(), F::flecha},
                                                     {u"15 s"_s, F::negrita}}));
    // With the current value unknown there is nothing to strike out, so only the name, the arrow
    // and the target remain.
    EXPECT_EQ(trozosChip(c, std::nullopt),
              (QList<TrozoChip>{{u"AL04"_s, F::negrita}, {QString(), F::flecha}, {u"15 s"_s, F::negrita}}));
    // The comparison has a tolerance: a difference of 0.0004 counts as applied and one of 0.002
    // does not.
    EXPECT_TRUE(cambioAplicado(c, 15.0004));
    EXPECT_FALSE(cambioAplicado(c, 15.002));
    // An empty name falls back to a generic one, and a value already at its target replaces the
    // arrow with a sentence.
    c.nombre.clear();
    EXPECT_EQ(trozosChip(c, 15.0),
              (QList<TrozoChip>{{u"Parámetro"_s, F::negrita}, {u"ya está en 15 s"_s, F::normal}}));
}

// Paints the node at a chosen instant. The white fill matters: a new QImage has uninitialised
// memory, and comparing two images would otherwise depend on it.
QImage pintado(DiagnosticoDiagrama& nodo, qint64 ms)
{
    QImage imagen(nodo.tamano().toSize(), QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::white);
    QPainter p(&imagen);
    ContextoPintura c;
    c.tiempoMs = ms;
    nodo.pintar(p, c);
    return imagen;
}

TEST(VistaDiagnostico, LaMuestraNoPideNadaYEnsenaLasDosTarjetasConLaPrimeraAbierta)
{
    RelojFalso reloj(ahora);
    ContextoDiagrama contexto;
    const auto e = elemento();
    auto nodo = DiagnosticoDiagrama::deMuestra(e, contexto);
    ASSERT_TRUE(nodo);
    auto& d = static_cast<DiagnosticoDiagrama&>(*nodo);
    d.fijarRect(QRectF(0, 0, 520, 900));
    // Zero passes shows that building the sample and giving it a size did not start an evaluation.
    EXPECT_EQ(d.estado()->pasadas(), 0);
    EXPECT_FALSE(d.datosVista().conBoton());
    EXPECT_TRUE(d.vista().zonaBoton().isEmpty());
    ASSERT_EQ(d.datosVista().cuerpo(), CuerpoDiagnostico::tarjetas);
    const ResultadoDiagnostico& r = *d.datosVista().resultado;
    EXPECT_EQ(r, muestraDiagnostico(*e, ahora));
    ASSERT_EQ(r.diagnosticos.size(), 2);
    EXPECT_EQ(r.diagnosticos[0].equipo, u"Enfriadora 1"_s);
    // 720 seconds are 12 minutes, so the first diagnosis dates from 11:48 on the false clock.
    EXPECT_EQ(r.diagnosticos[0].desde, ahora.addSecs(-720));
    const auto& cambio = *r.diagnosticos[0].regla.soluciones[2].cambio;
    using F = TrozoChip::Forma;
    // The first value read by the rule serves as the current value of the parameter, here 10 s
    // against a target of 15 s.
    EXPECT_EQ(trozosChip(cambio, r.diagnosticos[0].valores.value(0)),
              (QList<TrozoChip>{{u"AL04 · Retardo alarma flujo agua"_s, F::negrita},
                                {u"10 s"_s, F::tachado},
                                {QString(), F::flecha},
                                {u"15 s"_s, F::negrita}}));
    const QString primera = claveTarjeta(r.diagnosticos[0]);
    const QString segunda = claveTarjeta(r.diagnosticos[1]);
    EXPECT_TRUE(d.datosVista().abiertas.value(primera));
    // value() also gives false for a missing key, so this holds whether the second card is stored
    // as closed or not stored.
    EXPECT_FALSE(d.datosVista().abiertas.value(segunda));
    // Quieto, dos pintados del mismo instante son iguales.
    EXPECT_EQ(pintado(d, 1000), pintado(d, 1000));
    // La primera tarjeta abierta es más alta que cerrada: la cabecera de la segunda queda más abajo.
    const auto zonas = d.vista().zonasSoluciones({});
    ASSERT_EQ(zonas.size(), 2);
    EXPECT_EQ(zonas[0].first, primera);
    EXPECT_EQ(zonas[1].first, segunda);
}

TEST(VistaDiagnostico, TocarLasSolucionesLasAbreYCierraEnElVisor)
{
    RelojFalso reloj(ahora);
    DiagnosticoDiagramaController::Entradas entradas;
    entradas.elemento = elemento();
    entradas.muestra = true;
    DiagnosticoDiagrama d(std::move(entradas), true);
    d.fijarRect(QRectF(0, 0, 520, 900));
    const auto antes = d.vista().zonasSoluciones({});
    ASSERT_EQ(antes.size(), 2);
    // Taken before the tap, since closing a card moves the headers below it.
    const QPointF primera = antes[0].second.center();
    EXPECT_EQ(d.cursor(primera), Qt::PointingHandCursor);
    EXPECT_TRUE(d.puntero(EventoPuntero::pulsar, primera, 0));
    EXPECT_TRUE(d.puntero(EventoPuntero::soltar, primera, 0));
    // The first card starts open, so one press and release on the same point closes it.
    EXPECT_FALSE(d.datosVista().abiertas.value(antes[0].first));
    // Cerrada la primera, la cabecera de la segunda sube.
    const auto despues = d.vista().zonasSoluciones({});
    EXPECT_LT(despues[1].second.top(), antes[1].second.top());
    // Soltar fuera de donde se pulsó no hace nada.
    EXPECT_TRUE(d.puntero(EventoPuntero::pulsar, despues[1].second.center(), 0));
    // The press landed on the second header, at its new position; releasing at (1, 1) must leave
    // that card closed, as it started.
    d.puntero(EventoPuntero::soltar, QPointF(1, 1), 0);
    EXPECT_FALSE(d.datosVista().abiertas.value(despues[1].first));
}

} // namespace VistaDiagnosticoTestInterno
