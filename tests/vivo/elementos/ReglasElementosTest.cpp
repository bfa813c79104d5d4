// Reglas sin vista del historial de alarmas y del panel de ajustes: rangos que deja la política, inicio
// del historial, filtro por severidad, estado, equipo y rango, alarmas de muestra, duraciones; equipos y
// clases de los paneles de un documento, decimales y pasos, búsqueda sin tildes, grupos y motivos.

#include "Vivo/Elementos/ContenidoAjustes.h"
#include "Vivo/Elementos/FiltroAlarmasDiagrama.h"

#include "RelojFalso.h"

#include "NombreCaso.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

namespace ReglasElementosTestInterno {

using R = RangoAlarmasDiagrama;

// Starts from a default element and changes just the fields named in `c`, so each test shows only
// what matters to it.
std::shared_ptr<const ElementoAlarmas> elementoAlarmas(const ElementoAlarmas::Cambios& c)
{
    return ElementoAlarmas().copyWith(c);
}

// Times are given in minutes back from the current clock, so a `RelojFalso` must be alive for them
// to match the test's own calculations. With 300 and 40, the alarm began 300 minutes ago and ended
// 260 minutes ago. Without `duraMin` it has no end.
Alarma alarma(const QString& id, SeveridadAlarma s, std::optional<qint64> haceMin,
              std::optional<qint64> duraMin, EstadoAlarma estado = EstadoAlarma::parada,
              std::optional<QString> control = u"eq-a"_s, const QString& nombreControl = u"Cámara A"_s)
{
    Alarma a;
    a.id = id;
    a.mensaje = u"Alarma "_s + id;
    a.severidad = s;
    a.controlUuid = control;
    a.nombreControl = nombreControl;
    const QDateTime ahora = Reloj::actual().ahora().toUTC();
    if (haceMin)
        a.inicio = ahora.addSecs(-*haceMin * 60);
    // The end is counted from the start, so it needs one. An alarm with a duration but no start
    // ends now: it is closed with an unknown beginning, as "h" in `lista`.
    if (duraMin && a.inicio)
        a.fin = a.inicio->addSecs(*duraMin * 60);
    else if (duraMin)
        a.fin = ahora;
    a.estado = estado;
    return a;
}

// Keeps the order of the list, so comparing ids checks the sorting as well as which alarms pass.
QStringList ids(const QList<Alarma>& lista)
{
    QStringList r;
    for (const Alarma& a : lista)
        r.append(a.id);
    return r;
}

TEST(HistorialAlarmasReglas, UnElementoDeSieteDiasConLimiteDeSieteEmpiezaEnTodoDesdeElLimite)
{
    RelojFalso reloj;
    const PoliticaAlarmas politica(std::nullopt, 7);
    const auto e = elementoAlarmas({.rango = R::sieteDias});
    EXPECT_EQ(rangoAlarmasInicial(*e, politica), R::todo);
    EXPECT_EQ(desdeAlarmas(R::todo, politica), reloj.ahora().toUTC().addDays(-7));
}

TEST(HistorialAlarmasReglas, SeveridadesDePartidaSegunElElementoYLaPolitica)
{
    const PoliticaAlarmas todas;
    // An element that names no severities starts with all five.
    EXPECT_EQ(severidadesAlarmasIniciales(*elementoAlarmas({}), todas).size(), 5);
    // The names are read ignoring outer blanks and capitals: " HIGH " gives `alta` and "low" gives
    // `baja`. An unknown one such as "raro" isn't dropped but counts as `ninguna`.
    const auto e = elementoAlarmas({.severidades = QStringList{u" HIGH "_s, u"raro"_s, u"low"_s}});
    EXPECT_EQ(
        severidadesAlarmasIniciales(*e, todas),
        (QSet<SeveridadAlarma>{SeveridadAlarma::alta, SeveridadAlarma::ninguna, SeveridadAlarma::baja}));
    const PoliticaAlarmas altas(QSet<SeveridadAlarma>{SeveridadAlarma::alta, SeveridadAlarma::critica},
                                std::nullopt);
    // The result is what the element and the policy have in common: {alta, ninguna, baja} with
    // {alta, critica} leaves {alta}.
    EXPECT_EQ(severidadesAlarmasIniciales(*e, altas), (QSet<SeveridadAlarma>{SeveridadAlarma::alta}));
}

// One call to the filter and the ids it must return, in order. An empty `seleccion` lets every
// severity pass, and no `desdeHaceMin` means no lower limit in time.
struct CasoFiltro
{
    const char* nombre;
    ElementoAlarmas::Cambios cambios;
    QSet<SeveridadAlarma> seleccion;
    std::optional<qint64> desdeHaceMin;
    PoliticaAlarmas politica;
    QStringList esperadas;
};

class FiltroAlarmas : public ::testing::TestWithParam<CasoFiltro>
{
};

// Del "a" al "h": abiertas, cerradas, silenciada, de otro equipo, por nombre y sin inicio.
QList<Alarma> lista()
{
    using S = SeveridadAlarma;
    // Built on each call and not kept as a constant, because `alarma` reads the clock: the test's
    // `RelojFalso` has to exist first. The order here isn't by date, so the filter has to sort.
    return {
        alarma(u"a"_s, S::critica, 25, std::nullopt, EstadoAlarma::activa),
        alarma(u"b"_s, S::alta, 300, 40),
        alarma(u"c"_s, S::media, 24 * 60 + 10, 180),
        alarma(u"d"_s, S::baja, 4 * 24 * 60, std::nullopt, EstadoAlarma::activa),
        alarma(u"e"_s, S::alta, 10, std::nullopt, EstadoAlarma::silenciada),
        alarma(u"f"_s, S::critica, 5, 1, EstadoAlarma::parada, u"eq-b"_s, u"Cámara B"_s),
        alarma(u"g"_s, S::media, 2, 1, EstadoAlarma::parada, std::nullopt, u"Cámara A"_s),
        alarma(u"h"_s, S::baja, std::nullopt, 5),
    };
}

TEST_P(FiltroAlarmas, Filtra)
{
    RelojFalso reloj;
    const CasoFiltro& c = GetParam();
    const auto e = elementoAlarmas(c.cambios);
    std::optional<QDateTime> desde;
    // Uses the same clock as `lista`, so the limit and the alarms' starts are measured from the
    // same instant.
    if (c.desdeHaceMin)
        desde = reloj.ahora().toUTC().addSecs(-*c.desdeHaceMin * 60);
    EXPECT_EQ(ids(filtrarAlarmasDiagrama(lista(), desde, *e, c.seleccion, c.politica)), c.esperadas)
        << c.nombre;
}

using S = SeveridadAlarma;
// An id weighs more than a name: with two equipments, "a" stays out because its id is eq-a
// although its name matches, while "g", with no id, gets in by name. The policy's single day is
// measured from the start: "c" began 1450 minutes ago, past the 1440 allowed, and drops out
// although it ended within the day.
INSTANTIATE_TEST_SUITE_P(
    Casos, FiltroAlarmas,
    ::testing::Values(
        // La silenciada abierta nunca; sin inicio al final; de la más reciente a la más antigua.
        CasoFiltro{
            "todo", {}, {}, std::nullopt, {}, {u"g"_s, u"f"_s, u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"h"_s}},
        // Con inicio: las cerradas de antes y las que no tienen inicio fuera; las abiertas viejas quedan.
        CasoFiltro{"ultima hora", {}, {}, 60, {}, {u"g"_s, u"f"_s, u"a"_s, u"d"_s}},
        // Un equipo principal: por id de control o, sin él, por nombre.
        CasoFiltro{"equipo",
                   {.controlUuid = u"eq-a"_s, .equipo = u"Cámara A"_s},
                   {},
                   std::nullopt,
                   {},
                   {u"g"_s, u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"h"_s}},
        CasoFiltro{"dos equipos",
                   {.controlUuid = u"eq-b"_s,
                    .equipo = u"Cámara B"_s,
                    .otrosEquipos = QList<EquipoAlarmas>{{u"eq-z"_s, u"Cámara A"_s}}},
                   {},
                   std::nullopt,
                   {},
                   {u"g"_s, u"f"_s}},
        CasoFiltro{
            "severidades", {}, {S::critica, S::baja}, std::nullopt, {}, {u"f"_s, u"a"_s, u"d"_s, u"h"_s}},
        CasoFiltro{"en curso", {.soloEnCurso = true}, {}, std::nullopt, {}, {u"a"_s, u"d"_s}},
        // La política: severidades y días de las cerradas (las abiertas pasan el límite).
        CasoFiltro{"politica",
                   {},
                   {},
                   std::nullopt,
                   PoliticaAlarmas(QSet<SeveridadAlarma>{S::critica, S::media, S::baja}, 1),
                   {u"g"_s, u"f"_s, u"a"_s, u"d"_s}}),
    NombreCaso());

TEST(HistorialAlarmasReglas, LasMuestrasSeRepartenYConLaUltimaHoraSoloQuedaLaAbierta)
{
    RelojFalso reloj;
    const QDateTime ahora = reloj.ahora();
    const auto sin = elementoAlarmas({});
    const QList<Alarma> muestra = alarmasMuestraDiagrama(*sin, ahora);
    // The sample always depends on the `ahora` it is given, so the dates can be checked exactly:
    // the second lasts 40 minutes, 2400 s, and the third began one day earlier.
    ASSERT_EQ(muestra.size(), 4);
    EXPECT_EQ(muestra[0].nombreControl, u"Equipo de ejemplo"_s);
    EXPECT_FALSE(muestra[0].controlUuid);
    EXPECT_TRUE(muestra[0].abierta());
    EXPECT_EQ(muestra[0].estado, EstadoAlarma::activa);
    EXPECT_EQ(muestra[3].estado, EstadoAlarma::parada);
    EXPECT_EQ(duracionAlarmaDiagrama(muestra[1]), 40 * 60);
    EXPECT_EQ(muestra[2].inicio, ahora.toUTC().addDays(-1));

    // With two equipments the alarms are dealt out in turn: the first and third go to eq-1 and the
    // second to the other one, so a sample shows both names.
    const auto dos = elementoAlarmas({.controlUuid = u"eq-1"_s,
                                      .equipo = u""_s,
                                      .otrosEquipos = QList<EquipoAlarmas>{{u"eq-2"_s, u"Bomba"_s}}});
    const QList<Alarma> repartidas = alarmasMuestraDiagrama(*dos, ahora);
    EXPECT_EQ(repartidas[0].controlUuid, u"eq-1"_s);
    EXPECT_EQ(repartidas[0].nombreControl, u"Equipo de ejemplo"_s);
    EXPECT_EQ(repartidas[1].nombreControl, u"Bomba"_s);
    EXPECT_EQ(repartidas[2].controlUuid, u"eq-1"_s);

    const PoliticaAlarmas politica;
    // Runs the sample through the real filter, with the range and severities a panel would start
    // with. Of the four, the open one is left.
    EXPECT_EQ(ids(filtrarAlarmasDiagrama(muestra, desdeAlarmas(R::unaHora, politica), *sin,
                                         severidadesAlarmasIniciales(*sin, politica), politica)),
              QStringList{u"1"_s});
}

TEST(HistorialAlarmasReglas, DuracionesYLineaDeDetalle)
{
    EXPECT_EQ(textoDuracionAlarmaDiagrama(90 * 60), u"1 h 30 min"_s);
    EXPECT_EQ(textoDuracionAlarmaDiagrama(26 * 3600), u"1 d 2 h"_s);
    // 539 seconds are 8 minutes and 59 seconds: the duration is cut, not rounded up to 9. Under a
    // minute it still gives a text, "0 min".
    EXPECT_EQ(textoDuracionAlarmaDiagrama(8 * 60 + 59), u"8 min"_s);
    EXPECT_EQ(textoDuracionAlarmaDiagrama(0), u"0 min"_s);

    Alarma a = alarma(u"x"_s, S::alta, 5, std::nullopt);
    a.descripcionParametro = u"Presión de impulsión"_s;
    const auto uno = elementoAlarmas({.controlUuid = u"eq-a"_s, .equipo = u"Cámara A"_s});
    // With a single equipment in the element its name would repeat on every row, so it is left
    // out; with none chosen the alarms may come from anywhere and the name goes in front.
    EXPECT_EQ(detalleFilaAlarma(a, *uno), u"Presión de impulsión"_s);
    EXPECT_EQ(detalleFilaAlarma(a, *elementoAlarmas({})), u"Cámara A · Presión de impulsión"_s);
    // A description equal to the message adds nothing and is dropped, and so is a name made of
    // blanks. With both gone the line is empty, with no loose separator.
    a.descripcionParametro = a.mensaje;
    a.nombreControl = u"  "_s;
    EXPECT_EQ(detalleFilaAlarma(a, *elementoAlarmas({})), QString());
}

// Sets the three classes explicitly, so these tests don't depend on the element's defaults.
std::shared_ptr<const ElementoAjustes> panel(const QString& id, QList<EquipoAlarmas> equipos,
                                             bool configuracion, bool consignas, bool comandos)
{
    return ElementoAjustes().copyWith({.comunes = {.id = id},
                                       .equipos = std::move(equipos),
                                       .configuracion = configuracion,
                                       .consignas = consignas,
                                       .comandos = comandos});
}

TEST(AjustesReglas, EquiposDeAjustesUneLasClasesDeTodosLosPanelesDelDocumento)
{
    // eq-1 is on two screens: p1 gives it configuration and p3 setpoints and commands, and the
    // result joins them. eq-2 appears only in p2, with everything off, so it isn't in the map at
    // all instead of being there with an empty set.
    const std::string texto = R"({"version":1,"pantallaInicialId":"a","pantallas":[
        {"id":"a","nombre":"A","elementos":[
          {"id":"p1","tipo":"ajustes","equipos":[{"controlUuid":"eq-1","equipo":"Central"}],"configuracion":true},
          {"id":"p2","tipo":"ajustes","equipos":[{"controlUuid":"eq-2","equipo":"Muro"}],
           "configuracion":false,"consignas":false,"comandos":false}]},
        {"id":"b","nombre":"B","elementos":[
          {"id":"p3","tipo":"ajustes","equipos":[{"controlUuid":"eq-1","equipo":"Central"},
             {"controlUuid":"eq-3","equipo":"Bomba"}],"configuracion":false,"consignas":true,"comandos":true}]}]})";
    const auto diagrama = Diagrama::desdeTexto(QByteArray::fromStdString(texto));
    ASSERT_TRUE(diagrama);
    const auto r = equiposDeAjustes(*diagrama);
    using C = CategoriaParametro;
    EXPECT_EQ(r.size(), 2);
    EXPECT_EQ(r.value(u"eq-1"_s), (CategoriasAjustes{C::configuracion, C::consigna, C::comando}));
    EXPECT_EQ(r.value(u"eq-3"_s), (CategoriasAjustes{C::consigna, C::comando}));
    EXPECT_FALSE(r.contains(u"eq-2"_s));
}

// A missing optional is a parameter for which the cloud gives no such number; it takes no part in
// counting decimals.
struct CasoDecimales
{
    std::optional<double> valor, minimo, maximo;
    int decimales;
    double paso;
};

class DecimalesAjuste : public ::testing::TestWithParam<CasoDecimales>
{
};

TEST_P(DecimalesAjuste, ElMayorDeValorMinimoYMaximoComoMuchoDos)
{
    ParametroControl p;
    p.valor = GetParam().valor;
    p.minimo = GetParam().minimo;
    p.maximo = GetParam().maximo;
    // The limits count as much as the value: with value 2 and minimum 0.5 there is one decimal and
    // the step is 0.1. 1/3 has endless decimals and stays at two, step 0.01. With no numbers at
    // all the step is 1.
    EXPECT_EQ(decimalesAjuste(p), GetParam().decimales);
    EXPECT_DOUBLE_EQ(pasoAjuste(decimalesAjuste(p)), GetParam().paso);
}

INSTANTIATE_TEST_SUITE_P(Casos, DecimalesAjuste,
                         ::testing::Values(CasoDecimales{2, 0.5, 10, 1, 0.1},
                                           CasoDecimales{-18.5, -40, 10, 1, 0.1},
                                           CasoDecimales{30, 0, 600, 0, 1},
                                           CasoDecimales{std::nullopt, std::nullopt, std::nullopt, 0, 1},
                                           CasoDecimales{1.0 / 3, 0, 1, 2, 0.01},
                                           CasoDecimales{7, std::nullopt, 2.25, 2, 0.01}),
                         NombreCaso());

TEST(AjustesReglas, PasosRedondeadosDentroDelRangoYSinPendienteAlVolver)
{
    ParametroControl p;
    p.valor = 2;
    p.minimo = 0.5;
    p.maximo = 10;
    const double paso = pasoAjuste(decimalesAjuste(p));
    // The step is added to the pending value or, if there is none, to the parameter's own. Going
    // up from 2 gives 2.1; coming back gives 2 again, which is the equipment's value, so nothing
    // is left pending.
    const auto arriba = sumarPasoAjuste(p, std::nullopt, paso);
    EXPECT_EQ(arriba, 2.1);
    EXPECT_EQ(sumarPasoAjuste(p, arriba, -paso), std::nullopt);
    // 9.95 plus 0.1 would be 10.05 and stops at the maximum, 10; going down from 0.5 stays at the
    // minimum.
    EXPECT_EQ(sumarPasoAjuste(p, 9.95, paso), 10);
    EXPECT_EQ(sumarPasoAjuste(p, 0.5, -paso), 0.5);

    // Sin rango sigue subiendo; sin valor ni mínimo, un paso sobre 0.
    ParametroControl libre;
    libre.valor = 1000;
    // The base is the pending million, not the parameter's 1000.
    EXPECT_EQ(sumarPasoAjuste(libre, 1e6, 1), 1e6 + 1);
    ParametroControl vacio;
    EXPECT_EQ(sumarPasoAjuste(vacio, std::nullopt, 1), 1);
    ParametroControl conMinimo;
    conMinimo.minimo = 5;
    // Without a value it starts from the minimum: 5 plus one step is 6.
    EXPECT_EQ(sumarPasoAjuste(conMinimo, std::nullopt, 1), 6);
}

TEST(AjustesReglas, LaBusquedaIgnoraBlancosMayusculasYTildes)
{
    ParametroControl p;
    p.nombre = u"Presión alta"_s;
    // Both sides are folded before comparing, so accents may be missing from the search or present
    // in it. A search of blanks alone lets everything through.
    EXPECT_TRUE(pasaBusquedaAjustes(p, u"  presion  "_s));
    EXPECT_TRUE(pasaBusquedaAjustes(p, u"PRESIÓN A"_s));
    EXPECT_TRUE(pasaBusquedaAjustes(p, u"   "_s));
    EXPECT_FALSE(pasaBusquedaAjustes(p, u"baja"_s));
    ParametroControl d;
    d.nombre = u"Límite"_s;
    d.descripcion = u"Corte por presión"_s;
    // The name isn't the only field searched: here the match is in the description, and below in
    // the category text.
    EXPECT_TRUE(pasaBusquedaAjustes(d, u"presion"_s));
    ParametroControl c;
    c.nombre = u"Retardo"_s;
    c.categoriaTexto = u"Presiones"_s;
    EXPECT_TRUE(pasaBusquedaAjustes(c, u"presion"_s));
    EXPECT_EQ(plegarTextoAjustes(u"Ñandú ÀÉÎÕÜ ç"_s), u"nandu aeiou c"_s);
}

TEST(AjustesReglas, MotivosDeBloqueoEnOrden)
{
    ControlDravium conectado = equipoMuestraAjustes();
    // A copy, so switching it off leaves `conectado` as it was for the other checks.
    ControlDravium apagado = conectado;
    apagado.enLinea = false;
    // The first reason that applies wins: permission, then the equipment existing, then its
    // connection. The last check has none of those problems and gets the cloud's refusal, because
    // the function isn't told whether the row can be written: it is meant for rows already known
    // to be blocked.
    EXPECT_EQ(motivoBloqueoAjuste(false, &conectado), u"Sin permiso para modificar"_s);
    EXPECT_EQ(motivoBloqueoAjuste(true, nullptr), u"Equipo no disponible"_s);
    EXPECT_EQ(motivoBloqueoAjuste(true, &apagado), u"Equipo desconectado"_s);
    EXPECT_EQ(motivoBloqueoAjuste(true, &conectado), u"El cloud no permite cambiarlo"_s);
}

TEST(AjustesReglas, MuestraSinControladorYTramosConLasSueltasPrimero)
{
    // Sin equipos: en el editor, un grupo "Equipo" con todas las secciones encendidas.
    const auto e = panel(u"p"_s, {}, true, true, true);
    // The search matches nothing and yet the case is `lista` with its 8 parameters: a sample
    // ignores the search. The null controller is allowed because the sample brings its own data.
    const ContenidoAjustes muestra = contenidoAjustes(*e, nullptr, true, u"nada coincide"_s);
    EXPECT_EQ(muestra.caso, CasoAjustes::lista);
    ASSERT_EQ(muestra.grupos.size(), 1);
    EXPECT_EQ(muestra.grupos[0].nombre, u"Equipo"_s);
    EXPECT_EQ(muestra.grupos[0].identidad, u"muestra0"_s);
    EXPECT_EQ(muestra.total, 8);
    EXPECT_FALSE(muestra.cargando);
    // Fuera de una muestra y sin equipos: hay que elegirlos.
    EXPECT_EQ(contenidoAjustes(*e, nullptr, false, {}).caso, CasoAjustes::sinEquipos);
    // Todo apagado: nada que enseñar aunque haya equipos.
    EXPECT_EQ(
        contenidoAjustes(*panel(u"q"_s, {{u"eq"_s, u"A"_s}}, false, false, false), nullptr, true, {}).caso,
        CasoAjustes::sinSecciones);

    // Each equipment gets a sample group with its own identity by position, so the second is
    // "muestra1" and its keys don't clash with those of "muestra0".
    const auto dos = panel(u"r"_s, {{u"eq-1"_s, u""_s}, {u"eq-2"_s, u"Muro"_s}}, true, false, false);
    const ContenidoAjustes c = contenidoAjustes(*dos, nullptr, true, {});
    ASSERT_EQ(c.grupos.size(), 2);
    EXPECT_EQ(c.grupos[1].nombre, u"Muro"_s);
    ASSERT_EQ(c.grupos[1].secciones.size(), 1);
    // The parameters without a category form the first stretch and the rest are grouped by
    // category. The key follows the same equipment|class|category form that the panel uses to
    // remember which groups are open.
    const QList<TramoAjustes> tramos = tramosSeccionAjustes(c.grupos[1].identidad, c.grupos[1].secciones[0]);
    ASSERT_EQ(tramos.size(), 3);
    EXPECT_TRUE(tramos[0].categoriaTexto.isEmpty());
    EXPECT_EQ(tramos[0].parametros.size(), 3);
    EXPECT_EQ(tramos[1].categoriaTexto, u"Desescarche"_s);
    EXPECT_EQ(tramos[1].clave, u"muestra1|configuracion|Desescarche"_s);
    EXPECT_EQ(tramos[1].parametros.size(), 2);
    EXPECT_EQ(tramos[2].clave, u"muestra1|configuracion|Compresores"_s);
}

} // namespace ReglasElementosTestInterno
