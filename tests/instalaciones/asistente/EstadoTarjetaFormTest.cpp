// Las reglas del asistente de instalaciones sin widgets: la forma del identificador del cloud, los errores
// de cada paso y cuándo se marcan, los pasos completos, la cobertura que se anticipa con el reloj del
// proyecto y la instalación que se guarda.

#include "Main/Navegacion/Pestanas/Instalaciones/Asistente/EstadoTarjetaForm.h"

#include "RelojFalso.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using Paso = EstadoTarjetaForm::Paso;

namespace EstadoTarjetaFormTestInterno {

// Exercises the state behind the installation wizard by setting its fields directly and reading
// what it derives from them. Field errors feed the list of their step, while moving with irA
// records the visited steps that decide when those errors are shown. Dates are measured from this
// fixed instant, and the tests that depend on the present give the same instant to a fake clock,
// so day counts come out exact. The last tests follow the form into the card and the save record,
// for a new installation and for an edited one.
const QDateTime ahora(QDate(2025, 6, 1), QTime(12, 0), Qt::UTC);

struct CasoCloud
{
    const char* nombre;
    QString texto;
    bool conError;
};

class IdentificadorCloud : public ::testing::TestWithParam<CasoCloud>
{
};

TEST_P(IdentificadorCloud, SoloLaFormaConGuionesEsValida)
{
    EstadoTarjetaForm e;
    e.cloud = GetParam().texto;
    EXPECT_EQ(e.errorCloud().has_value(), GetParam().conError);
    if (GetParam().conError)
        EXPECT_EQ(*e.errorCloud(), u"No es un UUID válido"_s);
    // The name is empty here as well, so the step also reports that error. The check therefore
    // looks for this one message instead of comparing the whole list.
    EXPECT_EQ(e.erroresDe(Paso::datos).contains(u"No es un UUID válido"_s), GetParam().conError);
}

// Blank text is valid because the identifier is optional, and outer whitespace and letter case do
// not matter. The rest must match from end to end: a correct identifier followed by "-1" fails,
// and so does one in braces, a form that QUuid itself would accept.
INSTANTIATE_TEST_SUITE_P(
    EstadoTarjetaForm, IdentificadorCloud,
    ::testing::Values(CasoCloud{"Vacio", u""_s, false}, CasoCloud{"SoloEspacios", u"   "_s, false},
                      CasoCloud{"Minusculas", u"7c41e2d9-3b6a-4f08-a5d2-9e17c0b84f36"_s, false},
                      CasoCloud{"MayusculasYMinusculasConBlancos",
                                u"  7C41e2d9-3B6A-4f08-A5d2-9e17C0b84f36 \t"_s, false},
                      CasoCloud{"SinGuiones", u"7c41e2d93b6a4f08a5d29e17c0b84f36"_s, true},
                      CasoCloud{"EntreLlaves", u"{7c41e2d9-3b6a-4f08-a5d2-9e17c0b84f36}"_s, true},
                      CasoCloud{"AMedias", u"7c41e2d9-3b6a"_s, true},
                      CasoCloud{"LetraQueNoEsHexadecimal", u"7c41e2d9-3b6a-4f08-a5d2-9e17c0b84f3g"_s, true},
                      CasoCloud{"UnGrupoDeMas", u"7c41e2d9-3b6a-4f08-a5d2-9e17c0b84f36-1"_s, true}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST(EstadoTarjetaForm, UnNombreDeEspaciosEsUnNombreVacio)
{
    EstadoTarjetaForm e;
    e.nombre = u"   "_s;
    EXPECT_EQ(e.erroresDe(Paso::datos), QStringList{u"Ponle un nombre a la instalación"_s});
    e.nombre = u" Bodega "_s;
    // The outer spaces in " Bodega " are no error, and the empty cloud identifier adds none, so
    // the whole step comes out clear.
    EXPECT_TRUE(e.erroresDe(Paso::datos).isEmpty());
}

struct CasoPlanificacion
{
    const char* nombre;
    bool puesta;
    bool puestaPendiente;
    bool renovacion;
    bool renovacionPendiente;
    bool mantenimiento;
    QStringList errores;
};

class Planificacion : public ::testing::TestWithParam<CasoPlanificacion>
{
};

// Como mucho un mensaje, el de la puesta en marcha antes; el de la renovación vale con o sin mantenimiento.
TEST_P(Planificacion, UnMensajeComoMucho)
{
    const auto& c = GetParam();
    EstadoTarjetaForm e;
    // The date and its pending flag are set independently, because either one is enough to satisfy
    // the form.
    if (c.puesta)
        e.puestaEnMarcha = ahora;
    e.puestaEnMarchaPendiente = c.puestaPendiente;
    if (c.renovacion)
        e.renovacion = ahora;
    e.renovacionPendiente = c.renovacionPendiente;
    e.mantenimientoActivado = c.mantenimiento;
    EXPECT_EQ(e.erroresDe(Paso::planificacion), c.errores);
    EXPECT_EQ(e.pasoCompleto(Paso::planificacion), c.errores.isEmpty());
}

const QString faltaPuesta = u"Falta la fecha de puesta en marcha"_s;
const QString faltaRenovacion = u"Falta la fecha de renovación del mantenimiento"_s;

// SinNada lacks both dates but expects only the first message. In PuestaPendiente the flag stands
// in for the first date, so the check moves on to the renewal. ConPuesta has maintenance switched
// off and is still asked for the renewal date.
INSTANTIATE_TEST_SUITE_P(
    EstadoTarjetaForm, Planificacion,
    ::testing::Values(
        CasoPlanificacion{"SinNada", false, false, false, false, true, {faltaPuesta}},
        CasoPlanificacion{"SinNadaNiMantenimiento", false, false, false, false, false, {faltaPuesta}},
        CasoPlanificacion{"PuestaPendiente", false, true, false, false, true, {faltaRenovacion}},
        CasoPlanificacion{"ConPuesta", true, false, false, false, false, {faltaRenovacion}},
        CasoPlanificacion{"RenovacionPendiente", true, false, false, true, true, {}},
        CasoPlanificacion{"Todo", true, false, true, false, true, {}},
        CasoPlanificacion{"TodoPendiente", false, true, false, true, true, {}}),
    [](const auto& i) { return std::string(i.param.nombre); });

// Una nueva empieza sin fechas ni pendientes, con el mantenimiento contratado y los avisos por leídos.
TEST(EstadoTarjetaForm, UnaNuevaEmpiezaSinFechasNiPendientes)
{
    // The default constructor stands for a new installation; the one that takes a Tarjeta, used
    // further down, stands for editing an existing one.
    EstadoTarjetaForm e;
    EXPECT_FALSE(e.puestaEnMarcha);
    EXPECT_FALSE(e.renovacion);
    EXPECT_FALSE(e.puestaEnMarchaPendiente);
    EXPECT_FALSE(e.renovacionPendiente);
    EXPECT_TRUE(e.mantenimientoActivado);
    EXPECT_TRUE(e.avisosCargados);
    EXPECT_EQ(e.erroresDe(Paso::planificacion), QStringList{u"Falta la fecha de puesta en marcha"_s});
}

// La renovación se pide aunque no haya mantenimiento contratado, y solo tras la puesta en marcha.
TEST(EstadoTarjetaForm, LaRenovacionSePideAunqueNoHayaMantenimiento)
{
    EstadoTarjetaForm e;
    e.mantenimientoActivado = false;
    EXPECT_EQ(e.erroresDe(Paso::planificacion), QStringList{u"Falta la fecha de puesta en marcha"_s});
    e.puestaEnMarcha = ahora;
    EXPECT_EQ(e.erroresDe(Paso::planificacion),
              QStringList{u"Falta la fecha de renovación del mantenimiento"_s});
    // The pending flag counts as an answer, so the error goes away although there is still no
    // renewal date.
    e.renovacionPendiente = true;
    EXPECT_TRUE(e.erroresDe(Paso::planificacion).isEmpty());
}

// La línea de lo que falta: en una nueva, solo tras visitar un paso posterior a la planificación.
TEST(EstadoTarjetaForm, LaFechaQueFaltaSeEnsenaTrasUnPasoPosterior)
{
    EstadoTarjetaForm e;
    // Going to the location and on to planning visits nothing beyond planning, so the missing date
    // is not mentioned yet. The later detour through the links step is what makes it appear on
    // return.
    e.irA(Paso::ubicacion);
    e.irA(Paso::planificacion);
    EXPECT_FALSE(e.faltaFechaVisible()) << "solo los tres primeros pasos";
    e.irA(Paso::enlaces);
    e.irA(Paso::planificacion);
    EXPECT_EQ(e.faltaFechaVisible(), u"Falta la fecha de puesta en marcha"_s);
    Tarjeta::Campos c;
    c.id = 7;
    c.nombre = u"Vieja"_s;
    c.puestaenmarcha = ahora;
    c.renovacionpendiente = false;
    // The card has its start date but neither a renewal nor its pending flag, so the renewal is
    // what is missing. It shows without any call to irA because an edited form starts with all its
    // steps visited.
    EstadoTarjetaForm editada{Tarjeta(c)};
    EXPECT_EQ(editada.faltaFechaVisible(), u"Falta la fecha de renovación del mantenimiento"_s)
        << "al editar, siempre";
}

// Cambiar un pendiente no borra la fecha: se oculta y vuelve.
TEST(EstadoTarjetaForm, UnaFechaPendienteNoCuentaPeroSeConserva)
{
    RelojFalso reloj(ahora);
    EstadoTarjetaForm e;
    e.puestaEnMarcha = ahora;
    ASSERT_TRUE(e.finGarantia());
    // From 1 June 2025, 730 days lead to 1 June 2027. The warranty is counted in days, not in
    // calendar years, so a leap day in between would shift the end date.
    EXPECT_EQ(*e.finGarantia(), ahora.addDays(730));
    e.puestaEnMarchaPendiente = true;
    EXPECT_FALSE(e.finGarantia());
    EXPECT_FALSE(e.estadoPreview());
    e.puestaEnMarchaPendiente = false;
    // Clearing the flag brings back the very date typed before, which shows that puestaUsable
    // filters the field without erasing it.
    EXPECT_EQ(e.puestaUsable(), ahora);
    e.renovacion = ahora;
    EXPECT_EQ(*e.finMantenimiento(), ahora.addDays(365));
    e.mantenimientoActivado = false;
    EXPECT_FALSE(e.finMantenimiento()) << "sin contrato no hay fin de mantenimiento";
}

struct CasoPlazo
{
    const char* nombre;
    // Signed distance from now to the end of the cover: negative values lie in the past.
    qint64 msHastaFin;
    QString texto;
    bool vencido;
};

class Plazos : public ::testing::TestWithParam<CasoPlazo>
{
};

// Días enteros truncados hacia el cero y recortados a 0..99.999; "1 días" para lo que queda, "1 día" para
// lo vencido.
TEST_P(Plazos, DiasEnterosEnLosBordes)
{
    const auto& c = GetParam();
    // The present is passed in as an argument, so this test needs no fake clock.
    const auto p = EstadoTarjetaForm::plazo(ahora.addMSecs(c.msHastaFin), ahora);
    EXPECT_EQ(p.vencido, c.vencido);
    EXPECT_EQ(p.textoDias(), c.texto);
}

// 24 hours of 3,600,000 ms each. The 64-bit type matters because 300,000 days come to about 2.6 ×
// 10^13 ms, far beyond 32 bits.
constexpr qint64 msDia = 86'400'000;
// Expiry depends on the sign of the milliseconds, not on the day count: three hours ago is already
// expired with 0 days, while exactly now is not. For the truncation, 730 days less 12 hours is
// 729.5 and gives 729, and one day and 1 ms ago gives 1. The cap applies in both directions, so
// 300,000 days read as 99999 either way.
INSTANTIATE_TEST_SUITE_P(
    EstadoTarjetaForm, Plazos,
    ::testing::Values(CasoPlazo{"HaceUnasHoras", -3 * 3'600'000, u"hace 0 días"_s, true},
                      CasoPlazo{"HaceUnDia", -msDia - 1, u"hace 1 día"_s, true},
                      CasoPlazo{"HaceDosDias", -2 * msDia, u"hace 2 días"_s, true},
                      CasoPlazo{"JustoAhora", 0, u"0 días"_s, false},
                      CasoPlazo{"MenosDeUnDia", msDia - 1, u"0 días"_s, false},
                      CasoPlazo{"UnDia", msDia, u"1 días"_s, false},
                      CasoPlazo{"EntreUnoYDos", 2 * msDia - 1, u"1 días"_s, false},
                      CasoPlazo{"HoyMasGarantia", 730 * msDia - 12 * 3'600'000, u"729 días"_s, false},
                      CasoPlazo{"ElMaximo", 99'999 * msDia, u"99999 días"_s, false},
                      CasoPlazo{"MasAllaDelMaximo", 300'000 * msDia, u"99999 días"_s, false},
                      CasoPlazo{"VencidoHaceSiglos", -300'000 * msDia, u"hace 99999 días"_s, true}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST(EstadoTarjetaForm, LaFechaSeEscribeDiaMesAnio)
{
    EXPECT_EQ(EstadoTarjetaForm::mostrarFecha(std::nullopt), u"Seleccionar fecha"_s);
    EXPECT_EQ(EstadoTarjetaForm::mostrarFecha(QDateTime(QDate(2026, 3, 7), QTime(0, 0))), u"07/03/2026"_s);
}

TEST(EstadoTarjetaForm, LosErroresSeMarcanFueraDelPasoActualYTrasVisitarlo)
{
    EstadoTarjetaForm e;
    // Sin fechas ni pendientes, como las dejaría el paso de planificación.
    e.puestaEnMarchaPendiente = false;
    e.renovacionPendiente = false;
    // Together with the empty name this leaves two errors in the first step, which the order check
    // at the end relies on.
    e.cloud = u"no-es-uuid"_s;
    // El actual nunca lleva la marca; el de planificación, hasta visitarlo, tampoco.
    EXPECT_FALSE(e.pasoConError(Paso::datos));
    EXPECT_FALSE(e.pasoConError(Paso::planificacion));
    EXPECT_TRUE(e.irA(Paso::ubicacion));
    // Leaving the step is enough to mark it, while planning has an error too but stays unmarked
    // because nobody has been there.
    EXPECT_TRUE(e.pasoConError(Paso::datos));
    EXPECT_FALSE(e.pasoConError(Paso::planificacion));
    EXPECT_EQ(e.direccion(), 1);
    // Asking for the current step returns false, so a caller can tell that nothing moved.
    EXPECT_FALSE(e.irA(Paso::ubicacion));
    // Al resumen, todos visitados: también la planificación sin fechas.
    EXPECT_TRUE(e.irA(Paso::resumen));
    EXPECT_EQ(e.visitados().size(), EstadoTarjetaForm::totalPasos);
    EXPECT_TRUE(e.pasoConError(Paso::planificacion));
    EXPECT_TRUE(e.irA(Paso::enlaces));
    EXPECT_EQ(e.direccion(), -1);
    // Two errors come from the data step and one from planning, which reports only its first
    // missing date. They follow the order of the steps, and the size is asserted first because the
    // next lines index the list.
    ASSERT_EQ(e.todosLosErrores().size(), 3u);
    EXPECT_EQ(e.todosLosErrores()[0], std::make_pair(Paso::datos, u"Ponle un nombre a la instalación"_s));
    EXPECT_EQ(e.todosLosErrores()[1], std::make_pair(Paso::datos, u"No es un UUID válido"_s));
    EXPECT_EQ(e.todosLosErrores()[2], std::make_pair(Paso::planificacion, faltaPuesta));
}

TEST(EstadoTarjetaForm, SiguienteYAnteriorSeParanEnLosExtremos)
{
    EstadoTarjetaForm e;
    // At either end the result is an empty optional; the walk does not wrap around.
    EXPECT_FALSE(e.anterior());
    EXPECT_EQ(e.siguiente(), Paso::ubicacion);
    e.irA(Paso::resumen);
    EXPECT_FALSE(e.siguiente());
    EXPECT_EQ(e.anterior(), Paso::avisos);
}

TEST(EstadoTarjetaForm, ElResumenNoCuentaEntreLosCompletos)
{
    EstadoTarjetaForm e;
    EXPECT_EQ(e.pasosCompletos(), 0) << "una nueva, sin nada";
    e.nombre = u"Bodega"_s;
    e.puestaEnMarcha = ahora;
    e.renovacion = ahora;
    e.ubicacion = PosicionGeo{40.4, -3.7};
    e.enlaces = {nlohmann::ordered_json{{"titulo", "Web"}}};
    e.hayControlesVisibles = true;
    e.todasCarpetas = {CarpetaEnlaces{7, {}, u"Norte"_s}};
    // A folder exists but none is chosen, so the access step is still open; choosing id 7 closes
    // it.
    EXPECT_FALSE(e.pasoCompleto(Paso::accesos));
    e.carpetasElegidas = {7};
    EXPECT_TRUE(e.pasoCompleto(Paso::accesos));
    // Sin avisos con destinatarios, seis de siete; uno con una dirección completa el paso.
    e.avisoDe(u"critical"_s);
    // Asking for the "critical" notice without adding anyone does not complete the notices step. A
    // single address under "high" is enough, with "critical" still empty.
    EXPECT_EQ(e.pasosCompletos(), 6);
    e.avisoDe(u"high"_s).correos << u"jefe@velmora.test"_s;
    EXPECT_TRUE(e.pasoCompleto(Paso::avisos));
    EXPECT_EQ(e.pasosCompletos(), 7);
    // The summary stays incomplete even with the other seven done, so the count stops at
    // pasosContables and not at totalPasos.
    EXPECT_FALSE(e.pasoCompleto(Paso::resumen));
    EXPECT_LE(e.pasosCompletos(), EstadoTarjetaForm::pasosContables);
}

struct CasoCobertura
{
    const char* nombre;
    // Days counted back from now, so a larger number is an older date; empty means that no date
    // was entered.
    std::optional<int> diasDesdePuesta;
    bool puestaPendiente;
    std::optional<int> diasDesdeRenovacion;
    bool renovacionPendiente;
    bool mantenimiento;
    std::optional<QString> clave;
};

class Cobertura : public ::testing::TestWithParam<CasoCobertura>
{
};

// 730 días de garantía y 365 de mantenimiento, exactos, contados con el reloj del proyecto.
TEST_P(Cobertura, DeLasFechasDelFormulario)
{
    RelojFalso reloj(ahora);
    const auto& c = GetParam();
    EstadoTarjetaForm e;
    if (c.diasDesdePuesta)
        e.puestaEnMarcha = ahora.addDays(-*c.diasDesdePuesta);
    e.puestaEnMarchaPendiente = c.puestaPendiente;
    if (c.diasDesdeRenovacion)
        e.renovacion = ahora.addDays(-*c.diasDesdeRenovacion);
    e.renovacionPendiente = c.renovacionPendiente;
    e.mantenimientoActivado = c.mantenimiento;
    const auto p = e.estadoPreview();
    // The test stops here if only one side has a value, which keeps the dereferences below valid.
    ASSERT_EQ(p.has_value(), c.clave.has_value());
    if (p)
        EXPECT_EQ(p->clave, *c.clave);
}

// Verde needs both covers, Azul only maintenance, Amarillo only warranty, and Rojo has neither. An
// end that falls exactly now counts as over: a start 730 days ago has lost its warranty, while 729
// days ago still has one day left. In that same case a renewal 365 days ago has just run out,
// hence Amarillo. A pending renewal is ignored even when its date is recent.
INSTANTIATE_TEST_SUITE_P(
    EstadoTarjetaForm, Cobertura,
    ::testing::Values(CasoCobertura{"SinPuesta", std::nullopt, false, 10, false, true, std::nullopt},
                      CasoCobertura{"PuestaPendiente", 10, true, 10, false, true, std::nullopt},
                      CasoCobertura{"LasDos", 100, false, 100, false, true, u"Verde"_s},
                      CasoCobertura{"GarantiaJustoAcabada", 730, false, 100, false, true, u"Azul"_s},
                      CasoCobertura{"GarantiaUnDiaAntes", 729, false, 365, false, true, u"Amarillo"_s},
                      CasoCobertura{"SinMantenimientoContratado", 800, false, 10, false, false, u"Rojo"_s},
                      CasoCobertura{"RenovacionPendiente", 10, false, 10, true, true, u"Amarillo"_s},
                      CasoCobertura{"SinRenovacion", 10, false, std::nullopt, false, true, u"Amarillo"_s}),
    [](const auto& i) { return std::string(i.param.nombre); });

TEST(EstadoTarjetaForm, UnaNuevaConPuestaPendienteGuardaAhora)
{
    RelojFalso reloj(ahora);
    EstadoTarjetaForm e;
    e.nombre = u"  Bodega Sur "_s;
    e.cliente = u"   "_s;
    e.cloud = u" 7c41e2d9-3b6a-4f08-a5d2-9e17c0b84f36 "_s;
    e.puestaEnMarchaPendiente = true;
    e.renovacion = ahora.addDays(-30);
    e.renovacionPendiente = false;
    const Tarjeta t = e.tarjetaAGuardar();
    EXPECT_FALSE(t.id());
    EXPECT_EQ(t.nombre(), u"Bodega Sur"_s);
    // A client made only of spaces is stored as absent, not as an empty text.
    EXPECT_FALSE(t.cliente());
    EXPECT_EQ(t.cloudDraviumUuid(), u"7c41e2d9-3b6a-4f08-a5d2-9e17c0b84f36"_s);
    // No date was typed, so the card takes the clock's present for both the start and the
    // activation, and the pending flag travels with it.
    EXPECT_EQ(t.puestaenmarcha(), ahora);
    EXPECT_EQ(t.activaciondravium(), ahora);
    EXPECT_TRUE(t.puestaenmarchapendiente());
    // With the start pending there is no warranty to record, while a renewal 30 days ago is still
    // within its 365 days.
    EXPECT_FALSE(t.garantiaanterior());
    EXPECT_TRUE(t.mantenimientoanterior());
    EXPECT_FALSE(t.latitud());
    // Una nueva escribe todo lo que elige: enlaces, carpetas y accesos, aunque vayan vacíos.
    const auto g = e.guardado();
    EXPECT_FALSE(g.id);
    // These are optionals: having a value means "write this", even if the list inside is empty,
    // and having none means "leave it alone".
    EXPECT_TRUE(g.enlaces && g.carpetas && g.accesos);
}

TEST(EstadoTarjetaForm, LaEditadaConservaSusFechasPendientesYSuAcuse)
{
    RelojFalso reloj(ahora);
    Tarjeta::Campos c;
    c.id = 42;
    c.nombre = u"Vieja"_s;
    c.puestaenmarcha = ahora.addYears(-5);
    c.renovacion = ahora.addYears(-1);
    c.activaciondravium = ahora.addYears(-4);
    c.puestaenmarchapendiente = true;
    // Chosen to go against the dates: a pending start gives no warranty in the preview, so finding
    // true after saving proves that the stored value was kept and not worked out again.
    c.garantiaanterior = true;
    c.mantenimientoanterior = false;
    c.latitud = 40.0;
    c.longitud = -3.0;
    c.baja = true;
    EstadoTarjetaForm e{Tarjeta(c)};
    EXPECT_EQ(e.visitados().size(), EstadoTarjetaForm::totalPasos) << "al editar, todos visitados";
    EXPECT_FALSE(e.puestaEnMarcha) << "pendiente: el formulario no la enseña";
    EXPECT_EQ(e.ubicacion, (PosicionGeo{40.0, -3.0}));
    const Tarjeta t = e.tarjetaAGuardar();
    EXPECT_EQ(t.id(), 42);
    // The form hides the pending date, but the card still gets the stored one from five years ago.
    // A new installation would get the present here, so saving an edit must not take that path.
    EXPECT_EQ(t.puestaenmarcha(), c.puestaenmarcha);
    EXPECT_EQ(t.activaciondravium(), c.activaciondravium);
    EXPECT_TRUE(t.garantiaanterior());
    EXPECT_FALSE(t.mantenimientoanterior());
    // Hasta cargarlos, ni enlaces ni accesos van en el guardado: quedan como están.
    const auto g = e.guardado();
    EXPECT_EQ(g.id, 42);
    EXPECT_FALSE(g.enlaces);
    EXPECT_FALSE(g.carpetas);
    EXPECT_FALSE(g.accesos);
    // Marking the links as loaded is what lets them into the save record. Without that condition,
    // saving before they arrive would send an empty list in place of the stored links.
    e.enlacesCargados = true;
    EXPECT_TRUE(e.guardado().enlaces);
}

} // namespace EstadoTarjetaFormTestInterno
