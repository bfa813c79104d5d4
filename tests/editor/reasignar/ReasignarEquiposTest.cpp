// Reasignar equipos: los textos de las filas, del resumen y de los avisos; la carga del diálogo contra el
// simulador del cloud con las tres instalaciones de la demostración (por nombre, por modelo, un origen que
// no responde, un destino sin cloud o sin lista de equipos, los equipos propios de una pantalla); y el
// diálogo en un navegador: filas, desplegables, resumen y lo que devuelven sus botones.

#include "ApoyoPantallas.h"
#include "Esperar.h"
#include "NubePrueba.h"

#include "Dravium/DraviumCliente.h"
#include "Editor/Reasignar/AvisosReasignar.h"
#include "Editor/Reasignar/ReasignarEquipos.h"
#include "Editor/Reasignar/TokensReasignar.h"
#include "Kit/Dialogos/DesplegableEditor.h"

#include <gtest/gtest.h>

#include <QLabel>

using namespace Qt::StringLiterals;
using namespace ApoyoPantallas;
using Json = nlohmann::ordered_json;

namespace ReasignarEquiposTest {

// Las instalaciones del simulador de la demostración.
const QString arenas = u"7c1e4a52-0001-4b8e-9a10-5f3c2d1e0001"_s;
const QString mirador = u"7c1e4a52-0002-4b8e-9a10-5f3c2d1e0002"_s;
const QString pinos = u"7c1e4a52-0003-4b8e-9a10-5f3c2d1e0003"_s;
// The JSON texts below spell these uuids out instead of using the constants, so a change to one of
// the four has to be made in both places.
const QString centralArenas = u"c0a80001-0001-4000-8000-000000000101"_s;
const QString camaraArenas = u"c0a80001-0001-4000-8000-000000000102"_s;
const QString centralPinos = u"c0a80003-0003-4000-8000-000000000301"_s;
const QString muralPinos = u"c0a80003-0003-4000-8000-000000000302"_s;

// The simulator reads the demonstration's own device list from the source tree. Expected values
// such as parameter ids 31, 34 and 41 or the name "Central de media" therefore depend on what that
// file holds.
QString rutaDispositivos()
{
    return QStringLiteral(VELMORA_RAIZ_FUENTES) + u"/devstack/nube/dispositivos.json"_s;
}

// Como una plantilla guardada en Las Arenas: la central (tres parámetros, uno que Los Pinos no tiene), su
// alarma sin parámetro, y la cámara de congelados guardada con el nombre del mural de Los Pinos.
const char* const plantillaArenas = R"({"conjunto": {"elementos": [
  {"id": "a", "tipo": "parametro", "controlUuid": "c0a80001-0001-4000-8000-000000000101", "parametroId": 1,
   "nombre": "Temperatura de aspiración", "equipo": "Central frigorífica"},
  {"id": "b", "tipo": "parametro", "controlUuid": "c0a80001-0001-4000-8000-000000000101", "parametroId": 4,
   "nombre": "Consigna de aspiración", "equipo": "Central frigorífica"},
  {"id": "c", "tipo": "parametro", "controlUuid": "c0a80001-0001-4000-8000-000000000101", "parametroId": 8,
   "nombre": "Alarma de alta presión", "equipo": "Central frigorífica"},
  {"id": "d", "tipo": "alarmas", "controlUuid": "c0a80001-0001-4000-8000-000000000101"},
  {"id": "e", "tipo": "texto", "valores": [{"clave": "t", "fuente": {
   "controlUuid": "c0a80001-0001-4000-8000-000000000102", "parametroId": 11, "nombre": "Temperatura de cámara",
   "equipo": "  MURAL DE LACTEOS "}}]}]}})";

// Returns a pointer into the caller's catalogue, so it is valid while that catalogue lives
// unchanged. An absent uuid gives nullptr and inserts nothing.
const EquipoConCatalogo* en(const CatalogoOrigen& catalogo, const QString& uuid)
{
    const auto it = catalogo.constFind(uuid);
    return it == catalogo.constEnd() ? nullptr : &*it;
}

// A row without a device becomes an empty text, so the expected maps can state "unassigned" like
// any other value.
std::string uuidDe(const std::optional<EquipoConCatalogo>& e)
{
    return e ? e->uuid().toStdString() : "";
}

// Equipo asignado a cada fila, por el uuid de la fila.
std::map<std::string, std::string> asignacion(const ReasignarEquipos::Carga& c)
{
    // An ordered map keyed by uuid makes the comparison independent of row order, which changes
    // when the origin catalogue is missing.
    std::map<std::string, std::string> r;
    // Rows and assignments are parallel lists: index i in one belongs to index i in the other.
    for (qsizetype i = 0; i < c.filas.size(); ++i)
        r[c.filas[i].referenciado.controlUuid.toStdString()] = uuidDe(c.asignacion[i]);
    return r;
}

class ReasignarNube : public testing::Test
{
protected:
    // The base URL is static, while each test builds its own simulator, so it is set again before
    // each test. The client member already exists by then.
    void SetUp() override { DraviumCliente::setUrlBase(nube.url()); }

    // With the defaults, no origin installation is given, the destination's own devices are not
    // requested and no uuid is ignored. It blocks until the load ends, so callers get a finished
    // result.
    ReasignarEquipos::Carga cargar(const QString& destino, const Json& json, OpcionesReasignar o = {},
                                   QSet<QString> ignorar = {})
    {
        return esperar(ReasignarEquipos::cargar(&cliente, destino, json, std::move(ignorar), std::move(o)));
    }

    // Declared before the client, so it is destroyed after it: the simulator outlives the client
    // that talks to it.
    NubePrueba nube{rutaDispositivos()};
    DraviumCliente cliente{u"nube-token-admin"_s};
};

} // namespace ReasignarEquiposTest

using namespace ReasignarEquiposTest;

TEST(ReasignarTextos, DetalleDeLaFilaYResumen)
{
    using namespace ReasignarEquipos;
    // Singular, plural and zero are three different wordings; zero means the row refers to the
    // device without naming a parameter. The unknown-origin note is appended to whichever wording
    // applies.
    EXPECT_EQ(detalle(1, true), u"1 parámetro"_s);
    EXPECT_EQ(detalle(3, true), u"3 parámetros"_s);
    EXPECT_EQ(detalle(0, true), u"Solo el equipo"_s);
    EXPECT_EQ(detalle(2, false), u"2 parámetros · origen desconocido"_s);
    EXPECT_EQ(detalle(0, false), u"Solo el equipo · origen desconocido"_s);

    // Each entry holds the translated count, the pending count and the expected text. The total
    // shown is their sum: 3 translated and 1 pending read "3 de 4". With both at zero there is
    // nothing to count, and the text speaks of the device alone.
    const std::tuple<int, int, QString> resumenes[] = {
        {0, 0, u"Solo cambia el equipo (alarmas, diagnóstico)."_s},
        {4, 0, u"Se reasignan los 4 parámetros."_s},
        {3, 1,
         u"Se reasignan 3 de 4 parámetros. El resto queda marcado en el lienzo para elegirlo a mano."_s},
        {0, 2,
         u"Se reasignan 0 de 2 parámetros. El resto queda marcado en el lienzo para elegirlo a mano."_s},
    };
    // Both counts go into the failure message, since a loop would otherwise not show which entry
    // failed.
    for (const auto& [t, p, texto] : resumenes)
        EXPECT_EQ(resumen(t, p), texto) << t << " " << p;

    EXPECT_EQ(estado(false, 0, 0), EstadoFila::sinAsignar);
    // The arguments are assigned, total and covered. Zero of zero counts as complete, so a row
    // with no parameters is finished once it has a device; 2 covered out of 3 is partial.
    EXPECT_EQ(estado(true, 0, 0), EstadoFila::completo);
    EXPECT_EQ(estado(true, 3, 3), EstadoFila::completo);
    EXPECT_EQ(estado(true, 3, 2), EstadoFila::parcial);
}

TEST(ReasignarTextos, OpcionesDelDesplegable)
{
    ControlDravium a, b, c;
    a.uuid = u"a"_s, a.nombre = u"Bomba"_s, a.library = u"X"_s;
    b.uuid = u"b"_s, b.nombre = u"Central"_s, b.library = u"XR75CX"_s;
    c.uuid = u"c"_s, c.nombre = u"Cámara"_s, c.library = u"XR75CX"_s;
    // Empty catalogues are enough here, because the expected options differ by name, model and
    // prior use, not by parameters.
    const QList<EquipoConCatalogo> equipos{EquipoConCatalogo(a, {}), EquipoConCatalogo(b, {}),
                                           EquipoConCatalogo(c, {})};
    // Joins uuid and label into one text per option, so a single list comparison checks order,
    // identity and wording together.
    const auto textos = [&](std::optional<QString> modelo, QSet<QString> usados) {
        QStringList r;
        for (const auto& o : ReasignarEquipos::opciones(equipos, modelo, usados))
            r << o.uuid + u"="_s + o.texto;
        return r;
    };
    // The entry for no device comes first, with an empty uuid. Then come the devices of the
    // requested model, b and c, and after them a. A used device stays in the list and is marked,
    // and the two marks can add up, as in c.
    EXPECT_EQ(textos(u"XR75CX"_s, {u"c"_s}),
              (QStringList{u"=Sin asignar"_s, u"b=Central · mismo modelo"_s,
                           u"c=Cámara · mismo modelo · ya usado"_s, u"a=Bomba"_s}));
    // Without a model nothing is moved forward or marked as matching: the order is a, b, c, and
    // just the used mark remains.
    EXPECT_EQ(textos(std::nullopt, {u"a"_s}),
              (QStringList{u"=Sin asignar"_s, u"a=Bomba · ya usado"_s, u"b=Central"_s, u"c=Cámara"_s}));
}

TEST(ReasignarTextos, AvisosDeLaBarraDelPanelYDelResultado)
{
    using namespace AvisosReasignar;
    EXPECT_EQ(textoPildora(0, 0, false), std::nullopt);
    // References still to reassign take precedence: with 3 of them and 2 calculated entries the
    // pill shows 3. The calculated count appears when the first is zero, and the compact form
    // keeps the bare number.
    EXPECT_EQ(textoPildora(3, 2, false), u"3 sin reasignar"_s);
    EXPECT_EQ(textoPildora(3, 2, true), u"3"_s);
    EXPECT_EQ(textoPildora(0, 2, false), u"2 en calculados"_s);
    EXPECT_EQ(textoPildora(0, 2, true), u"2"_s);
    const QString base = u"Apuntan a equipos de otra instalación. Pulsa para elegir los de aquí."_s;
    // The extra line about calculated entries needs both counts above zero. With 0 and 4 the pill
    // itself already shows the calculated ones, so the base text stands alone.
    EXPECT_EQ(ayudaPildora(3, 0), base);
    EXPECT_EQ(ayudaPildora(0, 4), base);
    EXPECT_EQ(ayudaPildora(2, 1), base + u"\nY 1 entrada de calculados."_s);
    EXPECT_EQ(ayudaPildora(2, 5), base + u"\nY 5 entradas de calculados."_s);

    EXPECT_EQ(textoPanel(0), std::nullopt);
    EXPECT_EQ(textoPanel(1), u"Apunta a un equipo de otra instalación."_s);
    EXPECT_EQ(textoPanel(4), u"4 referencias a equipos de otra instalación."_s);

    EXPECT_FALSE(mensaje(0, 0));
    const auto dos = mensaje(0, 2);
    // Fatal on purpose: the next lines dereference the optional.
    ASSERT_TRUE(dos);
    // Pending references decide both wording and background, even when nothing was reassigned. The
    // verb follows the pending count: 2 "quedan", 1 "queda".
    EXPECT_EQ(dos->texto, u"Reasignados 0; 2 quedan marcados para elegirlos a mano"_s);
    EXPECT_EQ(dos->fondo, TokensReasignar::avisoPendientes);
    EXPECT_EQ(mensaje(3, 1)->texto, u"Reasignados 3; 1 queda marcado para elegirlos a mano"_s);
    EXPECT_EQ(mensaje(1, 0)->texto, u"Equipos reasignados: 1 parámetro"_s);
    EXPECT_EQ(mensaje(5, 0)->texto, u"Equipos reasignados: 5 parámetros"_s);
    EXPECT_EQ(mensaje(5, 0)->fondo, TokensReasignar::avisoBien);
}

TEST_F(ReasignarNube, UnaPlantillaDeOtraInstalacionPorNombreYPorModelo)
{
    const Json json = Json::parse(plantillaArenas);
    OpcionesReasignar o;
    // Tells the load where to read the origin catalogue, which supplies the real device name and
    // the model. Without it the central cannot be paired, as the test with a silent origin shows.
    o.cloudOrigen = arenas;
    const ReasignarEquipos::Carga c = cargar(pinos, json, o);
    ASSERT_FALSE(c.error);
    // One row per device, not per reference: elements a to d share the central's uuid, and e
    // points to the chamber.
    ASSERT_EQ(c.filas.size(), 2);
    // Por el nombre del catálogo de origen, en orden de unidades de código ("C" antes que "Cá").
    EXPECT_EQ(c.filas[0].nombre, u"Central frigorífica"_s);
    EXPECT_EQ(c.filas[1].nombre, u"Cámara de congelados"_s);
    EXPECT_TRUE(c.filas[0].origenConocido);
    EXPECT_EQ(c.filas[0].modelo, u"XR75CX"_s);
    // La cámara va al mural por su nombre guardado; la central, a la del mismo modelo.
    EXPECT_EQ(asignacion(c),
              (std::map<std::string, std::string>{{centralArenas.toStdString(), centralPinos.toStdString()},
                                                  {camaraArenas.toStdString(), muralPinos.toStdString()}}));

    // The same pairing feeds both the translation and the count below, so the two can be compared.
    const EmparejamientoEquipos parejas = ReasignarEquipos::emparejamiento(c.filas, c.asignacion);
    const TrasladoJson r = trasladarJson(json, parejas, c.origen);
    // Elements a, b and e are translated and c stays pending. Element d names no parameter, so it
    // changes device without entering either count.
    EXPECT_EQ(r.traducidas, 3);
    EXPECT_EQ(r.pendientes, 1);
    // Counting alone must agree with the real translation. The pending figure comes first in this
    // initializer, then the translated one.
    EXPECT_EQ(contarTraslado(json, parejas, c.origen), (ConteoTraslado{1, 3}));
    // Positions 0 to 4 are elements a to e. The JSON is const here, so indexing cannot create a
    // missing key: each path used below has to exist.
    const Json& el = r.json["conjunto"]["elementos"];
    EXPECT_EQ(el[0]["controlUuid"], centralPinos.toStdString());
    EXPECT_EQ(el[0]["parametroId"], 31); // mismo parámetro de librería, otro nombre
    EXPECT_EQ(el[0]["equipo"], "Central de media");
    EXPECT_EQ(el[1]["parametroId"], 34);
    // Los Pinos no tiene la alarma de alta presión: sigue en Las Arenas.
    EXPECT_EQ(el[2]["controlUuid"], centralArenas.toStdString());
    // A pending reference is kept whole. Device and parameter both remain the old ones, so an id
    // from one installation is never paired here with a device from the other.
    EXPECT_EQ(el[2]["parametroId"], 8);
    EXPECT_EQ(el[3]["controlUuid"], centralPinos.toStdString());
    // The device name is rewritten where it was stored, as in a and b, but not added to a
    // reference that lacked it.
    EXPECT_FALSE(el[3].contains("equipo"));
    const Json& fuente = el[4]["valores"][0]["fuente"];
    // The stored name "  MURAL DE LACTEOS " matched "Mural de lácteos", so pairing by name ignores
    // outer spaces, case and accents. The reference is found although it is nested inside a text
    // element's values.
    EXPECT_EQ(fuente["controlUuid"], muralPinos.toStdString());
    EXPECT_EQ(fuente["parametroId"], 41); // por el nombre del parámetro en su origen
    EXPECT_EQ(fuente["equipo"], "Mural de lácteos");

    const auto [total, cubiertos] =
        coberturaParametros(c.filas[0].referenciado, &*c.asignacion[0], en(c.origen, centralArenas));
    // The central is referenced with parameters 1, 4 and 8. The first two have an equivalent, 31
    // and 34; parameter 8 has none, hence 2 of 3.
    EXPECT_EQ(total, 3);
    EXPECT_EQ(cubiertos, 2);
}

TEST_F(ReasignarNube, UnOrigenQueNoRespondeSoloEmparejaPorNombre)
{
    // The failure is tied to the origin's uuid, so the destination still answers and the load ends
    // without an error, with fewer data to pair by.
    nube.fallo(arenas, u"503"_s);
    OpcionesReasignar o;
    o.cloudOrigen = arenas;
    const ReasignarEquipos::Carga c = cargar(pinos, Json::parse(plantillaArenas), o);
    ASSERT_FALSE(c.error);
    ASSERT_EQ(c.filas.size(), 2);
    for (const auto& f : c.filas) {
        EXPECT_FALSE(f.origenConocido);
        EXPECT_EQ(
            ReasignarEquipos::detalle(static_cast<int>(f.referenciado.parametros.size()), f.origenConocido)
                .endsWith(u" · origen desconocido"_s),
            true);
    }
    // Sin catálogo de origen la fila lleva el nombre guardado en las referencias.
    EXPECT_EQ(c.filas[0].nombre, u"  MURAL DE LACTEOS "_s);
    // The rows swap places compared with the previous test: the stored mural name begins with a
    // space, which sorts before "C".
    EXPECT_EQ(c.filas[1].nombre, u"Central frigorífica"_s);
    // The central stays unassigned: its stored name matches no device in Los Pinos, and without
    // the origin catalogue its model is unknown.
    EXPECT_EQ(asignacion(c),
              (std::map<std::string, std::string>{{centralArenas.toStdString(), ""},
                                                  {camaraArenas.toStdString(), muralPinos.toStdString()}}));
    // El parámetro se busca por el nombre guardado en la referencia.
    const TrasladoJson r = trasladarJson(Json::parse(plantillaArenas),
                                         ReasignarEquipos::emparejamiento(c.filas, c.asignacion), c.origen);
    EXPECT_EQ(r.json["conjunto"]["elementos"][4]["valores"][0]["fuente"]["parametroId"], 41);
    // Just e is translated. Elements a, b and c have no target device and count as pending; d has
    // no parameter and is again left out.
    EXPECT_EQ(r.traducidas, 1);
    EXPECT_EQ(r.pendientes, 3);
}

TEST_F(ReasignarNube, ErroresDelDestino)
{
    const Json json = Json::parse(plantillaArenas);
    // Called directly because the helper takes a plain QString and could not express a missing
    // destination. A null text must give the same message.
    EXPECT_EQ(esperar(ReasignarEquipos::cargar(&cliente, std::nullopt, json, {}, {})).error,
              u"Esta instalación no está vinculada al cloud."_s);
    EXPECT_EQ(cargar(QString(), json).error, u"Esta instalación no está vinculada al cloud."_s);
    nube.fallo(pinos, u"503"_s);
    // Unlike a silent origin, an unreadable destination ends the load with an error, since there
    // would be no devices to offer.
    EXPECT_EQ(cargar(pinos, json).error, u"No se pudieron leer los equipos de esta instalación."_s);
}

TEST_F(ReasignarNube, LosEquiposPropiosDeUnaPantallaSeListanCompletos)
{
    const Json pantalla = Json::parse(R"({"id": "p", "nombre": "Central", "elementos": [
      {"id": "a", "controlUuid": "c0a80003-0003-4000-8000-000000000301", "parametroId": 31, "equipo": "x"},
      {"id": "b", "controlUuid": "c0a80003-0003-4000-8000-000000000301", "parametroId": 37},
      {"id": "c", "controlUuid": "c0a80003-0003-4000-8000-000000000302", "parametroId": 42},
      {"id": "d", "controlUuid": "c0a80003-0003-4000-8000-000000000302"}]})");
    // Sin los propios: nada que reasignar.
    EXPECT_TRUE(cargar(pinos, pantalla).filas.isEmpty());

    OpcionesReasignar o;
    // Makes devices that already belong to the destination appear as rows, so they can be
    // exchanged for others.
    o.incluirLocales = true;
    const ReasignarEquipos::Carga c = cargar(pinos, pantalla, o);
    ASSERT_FALSE(c.error);
    ASSERT_EQ(c.filas.size(), 2);
    for (qsizetype i = 0; i < c.filas.size(); ++i) {
        // Each local device is proposed as its own replacement, so accepting without changes keeps
        // the references where they were.
        EXPECT_EQ(uuidDe(c.asignacion[i]), c.filas[i].referenciado.controlUuid.toStdString());
        const auto [total, cubiertos] = coberturaParametros(
            c.filas[i].referenciado, &*c.asignacion[i], en(c.origen, c.filas[i].referenciado.controlUuid));
        // The central is covered 2 of 2, parameters 31 and 37, and the mural 1 of 1, parameter 42.
        EXPECT_EQ(ReasignarEquipos::estado(true, total, cubiertos), ReasignarEquipos::EstadoFila::completo);
    }
    const TrasladoJson r =
        trasladarJson(pantalla, ReasignarEquipos::emparejamiento(c.filas, c.asignacion), c.origen);
    // Elements a, b and c carry a parameter; d does not and is not counted.
    EXPECT_EQ(r.traducidas, 3);
    EXPECT_EQ(r.pendientes, 0);
    // Even with the device unchanged, the stored name "x" is replaced by the one in the catalogue.
    EXPECT_EQ(r.json["elementos"][0]["equipo"], "Central de media");
}

// El diálogo en un navegador, contra el simulador.
class DialogoReasignarNube : public ReasignarNube, public ConNavegador
{
protected:
    void SetUp() override
    {
        // GoogleTest calls just the overriding SetUp, so the base one is invoked by hand. It goes
        // first because it points the client code at the simulator.
        ReasignarNube::SetUp();
        montar(QSize(1200, 900));
    }
    // Opens the dialog without waiting for its answer and returns once it shows something. The
    // shared answer is completed later, when the test presses a button.
    std::shared_ptr<Respuesta<std::optional<ResultadoReasignacion>>>
    abrir(const QString& destino, const Json& json, OpcionesReasignar o, QString secundario = u"Cancelar"_s)
    {
        auto r = lanzar(
            reasignarEquipos(pagina, {}, destino, json, secundario, u"nube-token-admin"_s, std::move(o)));
        avanzar(300ms);
        // A load can end in rows or in a message, for an error or for nothing to reassign, so
        // either one ends the wait.
        EXPECT_TRUE(esperarQue(
            [this] { return enDialogo(u"filasReasignar"_s) || enDialogo(u"mensajeReasignar"_s); }));
        avanzar(600ms);
        return r;
    }
    QString resumen() const
    {
        // A missing label gives an empty text, so the comparison fails instead of dereferencing
        // null.
        auto* l = enDialogo<QLabel>(u"resumenReasignar"_s);
        return l ? l->text() : QString();
    }
    QList<DesplegableEditor*> desplegables() const
    {
        // Searches the open dialog on each call, so a test can ask again after a change instead of
        // keeping old pointers.
        return dialogo() ? dialogo()->findChildren<DesplegableEditor*>(u"desplegableReasignar"_s)
                         : QList<DesplegableEditor*>();
    }
};

TEST_F(DialogoReasignarNube, CambiarUnaFilaRecuentaYAplicarDevuelveLaCopia)
{
    OpcionesReasignar o;
    o.cloudOrigen = arenas;
    const Json json = Json::parse(plantillaArenas);
    auto r = abrir(pinos, json, o);
    EXPECT_EQ(resumen(),
              u"Se reasignan 3 de 4 parámetros. El resto queda marcado en el lienzo para elegirlo a mano."_s);
    auto ds = desplegables();
    // Fatal, because the indexes below need both rows to exist.
    ASSERT_EQ(ds.size(), 2);
    EXPECT_EQ(ds[0]->textoMostrado(), u"Central de media · mismo modelo"_s);
    // Las opciones de la central: sin asignar, la del mismo modelo y el mural, ya usado por la cámara.
    QStringList etiquetas;
    for (const auto& op : ds[0]->opciones())
        etiquetas << op.etiqueta;
    EXPECT_EQ(etiquetas, (QStringList{u"Sin asignar"_s, u"Central de media · mismo modelo"_s,
                                      u"Mural de lácteos · ya usado"_s}));
    // La central sin asignar: sus tres parámetros quedan pendientes.
    ds[0]->elegir(0);
    avanzar(300ms);
    // Elements a and b lose their target and join c, which was already pending: translated drops
    // from 3 to 1, and the total stays at 4.
    EXPECT_EQ(resumen(),
              u"Se reasignan 1 de 4 parámetros. El resto queda marcado en el lienzo para elegirlo a mano."_s);
    EXPECT_EQ(desplegables()[0]->textoMostrado(), u"Sin asignar"_s);

    pulsar(u"aplicarReasignar"_s);
    ASSERT_TRUE(esperarQue([&] { return r->terminada; }));
    ASSERT_TRUE(r->valor);
    EXPECT_EQ(r->valor->traducidas, 1);
    EXPECT_EQ(r->valor->pendientes, 3);
    const Json& el = r->valor->json["conjunto"]["elementos"];
    // The returned copy follows the choice made in the dialog: the central's reference stays in
    // Las Arenas while the chamber's one moves.
    EXPECT_EQ(el[0]["controlUuid"], centralArenas.toStdString());
    EXPECT_EQ(el[4]["valores"][0]["fuente"]["controlUuid"], muralPinos.toStdString());
}

TEST_F(DialogoReasignarNube, ElSecundarioDevuelveNadaOElJsonSinCambios)
{
    const Json json = Json::parse(plantillaArenas);
    // The same button has two outcomes: with the option off it returns no value, with it on it
    // returns the JSON as it came.
    for (const bool sinCambios : {false, true}) {
        OpcionesReasignar o;
        o.cloudOrigen = arenas;
        o.cancelarEsSinCambios = sinCambios;
        auto r = abrir(pinos, json, o, u"Traer sin reasignar"_s);
        pulsar(u"secundarioReasignar"_s);
        ASSERT_TRUE(esperarQue([&] { return r->terminada; }));
        EXPECT_EQ(r->valor.has_value(), sinCambios);
        if (sinCambios) {
            // The JSON type keeps key order, so comparing the dumped texts also detects reordered
            // keys.
            EXPECT_EQ(r->valor->json.dump(), json.dump());
            EXPECT_EQ(r->valor->traducidas, 0);
            // Zero although the template has four parameter references: declining the reassignment
            // does not report them as pending.
            EXPECT_EQ(r->valor->pendientes, 0);
        }
    }
}

TEST_F(DialogoReasignarNube, SinNadaQueReasignarOConErrorSoloQuedaElSecundario)
{
    // The root is an array here, and its one reference already points to the destination, so
    // without local devices included no row is left.
    const Json propio =
        Json::parse(R"([{"controlUuid": "c0a80003-0003-4000-8000-000000000301", "parametroId": 31}])");
    auto r = abrir(pinos, propio, {});
    auto* texto = enDialogo<QLabel>(u"textoMensajeReasignar"_s);
    ASSERT_TRUE(texto);
    EXPECT_EQ(texto->text(), u"Todo apunta ya a equipos de esta instalación."_s);
    auto* aplicar = enDialogo<QAbstractButton>(u"aplicarReasignar"_s);
    ASSERT_TRUE(aplicar);
    // The apply button remains in the dialog but disabled, which leaves the secondary button as
    // the way out.
    EXPECT_FALSE(aplicar->isEnabled());
    pulsar(u"secundarioReasignar"_s);
    ASSERT_TRUE(esperarQue([&] { return r->terminada; }));

    // Set after the first dialog has finished, so it affects just the second one. That one uses
    // the template with foreign references, so its message can come from the failed read and not
    // from an empty list.
    nube.fallo(pinos, u"503"_s);
    auto e = abrir(pinos, Json::parse(plantillaArenas), {});
    // Looked up again because the earlier pointer belongs to the first dialog.
    texto = enDialogo<QLabel>(u"textoMensajeReasignar"_s);
    ASSERT_TRUE(texto);
    EXPECT_EQ(texto->text(), u"No se pudieron leer los equipos de esta instalación."_s);
    EXPECT_FALSE(enDialogo<QAbstractButton>(u"aplicarReasignar"_s)->isEnabled());
    pulsar(u"secundarioReasignar"_s);
    ASSERT_TRUE(esperarQue([&] { return e->terminada; }));
    // The default options treat the secondary button as a cancel, so no value is returned after an
    // error either.
    EXPECT_FALSE(e->valor);
}
