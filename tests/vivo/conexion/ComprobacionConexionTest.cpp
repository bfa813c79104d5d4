// La comprobación de conexión contra el simulador del cloud: la lista de equipos cronometrada con sus
// alarmas abiertas, los fallos del cloud (401, 500, sin token, una petición retenida), el equipo mirado que
// no está, la instalación caída, las lecturas extra del cloud, las pruebas de lectura de los equipos (cuatro
// a la vez como mucho) y el historial de cortes leído con sus fechas.

#include "Vivo/Conexion/ComprobacionConexion.h"
#include "Dravium/DraviumCliente.h"

#include "Esperar.h"
#include "NubePrueba.h"
#include "RelojFalso.h"

#include <gtest/gtest.h>

#include <QCoreApplication>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using std::chrono::microseconds;

namespace ComprobacionConexionTestInterno {

using namespace ComprobacionConexion;

// Where the simulated clock starts. The dates expected in the tests are read against this instant:
// "seven days back" is 8 January at 10:00.
const QDateTime inicioComprobacion(QDate(2025, 1, 15), QTime(10, 0), Qt::UTC);

QDateTime utc(int mes, int dia, int hora, int minuto = 0)
{
    return QDateTime(QDate(2025, mes, dia), QTime(hora, minuto), Qt::UTC);
}

// Cada lectura cronometrada dura `paso`.
Cronometro pasos(microseconds paso)
{
    // The counter is shared, so every copy of the stopwatch advances the same time. A counter
    // captured by value would start again from zero in each copy.
    auto t = std::make_shared<microseconds>(0);
    return [t, paso] {
        // Returns the time before adding the step: with 100 ms the readings are 0, 100, 200, and
        // any two consecutive ones are 100 ms apart.
        const microseconds v = *t;
        *t += paso;
        return v;
    };
}

// Lecturas seguidas que duran, una tras otra, lo que dice la lista (arranque y parada alternos).
Cronometro guion(QList<microseconds> duraciones)
{
    // Shared by the copies of the stopwatch. `enMarcha` tells whether the next reading is a stop,
    // which consumes a duration, or a start, which adds nothing.
    struct Estado
    {
        QList<microseconds> duraciones;
        microseconds t{0};
        bool enMarcha = false;
    };
    auto e = std::make_shared<Estado>(Estado{std::move(duraciones)});
    return [e] {
        // With 1100, 1500 and 1300 ms the readings are 0, 1100, 1100, 2600, 2600, 3900. Once the
        // list is used up, further measurements last zero. It needs strict alternation of start
        // and stop, so it only serves for readings made one after another, never for several at
        // once.
        if (e->enMarcha && !e->duraciones.isEmpty())
            e->t += e->duraciones.takeFirst();
        e->enMarcha = !e->enMarcha;
        return e->t;
    };
}

// The pointer refers to an element inside `r`: it is valid while that result lives and its list is
// not changed. Returns null when no equipment has that uuid.
const EquipoConexion* equipo(const ResultadoConexion& r, const QString& uuid)
{
    const auto it = std::find_if(r.equipos.begin(), r.equipos.end(),
                                 [&uuid](const EquipoConexion& e) { return e.uuid == uuid; });
    return it == r.equipos.end() ? nullptr : &*it;
}

class ComprobacionNube : public ::testing::Test
{
protected:
    ComprobacionNube()
        : reloj(inicioComprobacion),
          nube(QString::fromUtf8(VELMORA_DIR_DATOS_PRUEBA) + u"/nube/conexion.json"_s)
    {
        // Set on the class, not on one client, so the clients that some tests create by hand also
        // talk to the simulator.
        DraviumCliente::setUrlBase(nube.url());
        cliente = std::make_unique<DraviumCliente>(u"token-conexion"_s);
    }

    // Las rutas de la API pedidas desde la última vez.
    QStringList rutas()
    {
        // Reading the routes also empties the record. That is why some tests call this and ignore
        // the result: it discards the requests of the preparation so that the next count starts
        // from zero.
        QStringList lista;
        for (const auto& p : nube.peticiones())
            lista << QString::fromStdString(p.value("ruta", std::string()));
        nube.olvidarPeticiones();
        return lista;
    }

    // The default stopwatch is built again on every call, because default arguments are evaluated
    // each time, so no check inherits the time of an earlier one.
    ResultadoConexion comprobar(const QString& disp, std::optional<QString> control = std::nullopt,
                                bool verAlarmas = true, Cronometro cronometro = pasos(100ms))
    {
        return esperar(comprobarConexion(cliente.get(), disp, std::move(control), verAlarmas, cronometro));
    }

    // The order of these members matters: they are destroyed in reverse, so the client goes before
    // the simulator it talks to, and both before the clock.
    RelojFalso reloj;
    NubePrueba nube;
    std::unique_ptr<DraviumCliente> cliente;
};

TEST_F(ComprobacionNube, LosEquiposHabilitadosEnSuOrdenYLosCaidosConLaFechaDeSuAlarma)
{
    const ResultadoConexion r = comprobar(u"disp-conexion"_s);
    EXPECT_EQ(r.cloud, EstadoTramo::ok);
    // One step of the stopwatch: the start and the stop of the list request are consecutive
    // readings.
    EXPECT_EQ(r.tiempoCloud, microseconds(100ms));
    EXPECT_EQ(r.motivo, std::nullopt);
    EXPECT_EQ(r.comprobadoEn, inicioComprobacion);
    EXPECT_FALSE(r.conPruebas);
    EXPECT_FALSE(r.equipoNoEncontrado);
    EXPECT_EQ(r.instalacionCaidaDesde, std::nullopt);
    QStringList uuids;
    for (const auto& e : r.equipos) {
        uuids << e.uuid;
        EXPECT_TRUE(e.activo);
        EXPECT_FALSE(e.prueba);
    }
    // El deshabilitado no aparece.
    EXPECT_EQ(uuids, (QStringList{u"eq-1"_s, u"eq-2"_s, u"eq-3"_s, u"eq-5"_s, u"eq-6"_s}));
    EXPECT_EQ(equipo(r, u"eq-1"_s)->nombre, u"Central"_s);
    EXPECT_TRUE(equipo(r, u"eq-1"_s)->conectado);
    EXPECT_EQ(equipo(r, u"eq-1"_s)->desconectadoDesde, std::nullopt);
    // La abierta de su uuid (la cerrada y la de un parámetro no cuentan).
    EXPECT_FALSE(equipo(r, u"eq-2"_s)->conectado);
    EXPECT_EQ(equipo(r, u"eq-2"_s)->desconectadoDesde, utc(1, 15, 8, 30));
    // Sin uuid, por su nombre; la de otro uuid con el mismo nombre, no.
    EXPECT_EQ(equipo(r, u"eq-3"_s)->desconectadoDesde, utc(1, 5, 11));
    // Some equipment is connected and some is not, which gives the partial state; the date below
    // is the earliest of the two outages, 5 January and not 15 January.
    EXPECT_EQ(r.equipo(), EstadoTramo::parcial);
    EXPECT_EQ(r.caidoDesde(), utc(1, 5, 11));
    // The list comes first and the alarms after it, each in a single request for the whole
    // installation and not one per equipment.
    EXPECT_EQ(rutas(), (QStringList{u"/api/public/devices/disp-conexion/controls?option=primaryEntity"_s,
                                    u"/api/public/devices/disp-conexion/alarms?state=1,2"_s}));
}

TEST_F(ComprobacionNube, SinPermisoDeAlarmasNoSeLeenNiSeFecha)
{
    // The disconnected equipment is still listed, but without a date, and the single route below
    // shows that the alarms were not even requested.
    const ResultadoConexion r = comprobar(u"disp-conexion"_s, std::nullopt, false);
    EXPECT_EQ(r.equipos.size(), 5);
    for (const auto& e : r.equipos)
        EXPECT_EQ(e.desconectadoDesde, std::nullopt) << e.uuid.toStdString();
    EXPECT_EQ(rutas(), (QStringList{u"/api/public/devices/disp-conexion/controls?option=primaryEntity"_s}));
}

TEST_F(ComprobacionNube, LentoDesdeUnMicrosegundoPasadoElSegundoYMedio)
{
    // The limit itself still counts as ok; one microsecond more is slow. The comparison has to be
    // made in microseconds, since rounding to milliseconds would make both cases equal.
    EXPECT_EQ(comprobar(u"disp-conexion"_s, std::nullopt, false, pasos(1500ms)).cloud, EstadoTramo::ok);
    const ResultadoConexion lento = comprobar(u"disp-conexion"_s, std::nullopt, false, pasos(1500ms + 1us));
    EXPECT_EQ(lento.cloud, EstadoTramo::lento);
    EXPECT_EQ(lento.tiempoCloud, microseconds(1500ms + 1us));
}

TEST_F(ComprobacionNube, LosFallosDelCloudVuelvenComoResultadoConSuMotivo)
{
    const auto fallido = [this](DraviumCliente& c, std::optional<QString> disp) {
        return esperar(comprobarConexion(&c, std::move(disp), std::nullopt, true, pasos(100ms)));
    };
    DraviumCliente ajeno(u"token-malo"_s);
    DraviumCliente sinToken(std::nullopt);
    nube.fallo(u"disp-grande"_s, u"500"_s);
    struct Caso
    {
        DraviumCliente* cliente;
        std::optional<QString> disp;
        MotivoErrorDravium motivo;
        // Requests that must reach the simulator. Zero means that the failure is detected before
        // anything is sent, as happens without a token or without an installation id.
        int peticiones;
    };
    const Caso casos[] = {
        {&ajeno, u"disp-conexion"_s, MotivoErrorDravium::noAutorizado, 1},
        {cliente.get(), u"disp-grande"_s, MotivoErrorDravium::errorServidor, 1},
        {&sinToken, u"disp-conexion"_s, MotivoErrorDravium::sinTokenUsuario, 0},
        {cliente.get(), std::nullopt, MotivoErrorDravium::sinIdInstalacion, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.motivo.nombre().toStdString());
        const ResultadoConexion r = fallido(*c.cliente, c.disp);
        EXPECT_EQ(r.cloud, EstadoTramo::fallo);
        EXPECT_EQ(r.motivo, c.motivo);
        // A failed list leaves no time, although the stopwatch would have given one, so that a
        // quick error is not shown as a quick cloud.
        EXPECT_EQ(r.tiempoCloud, std::nullopt);
        EXPECT_TRUE(r.equipos.isEmpty());
        EXPECT_EQ(r.comprobadoEn, inicioComprobacion);
        EXPECT_EQ(r.equipo(), EstadoTramo::desconocido);
        // Tras una lista fallida no se piden alarmas.
        EXPECT_EQ(rutas().size(), c.peticiones);
    }
}

TEST_F(ComprobacionNube, UnaPeticionRetenidaSeCronometraEnteraYUnClienteCerradoLaPierde)
{
    // Sin cronómetro dado, el del reloj del proyecto: el simulado solo avanza cuando la prueba lo mueve.
    nube.fallo(u"disp-conexion"_s, u"timeout"_s);
    auto tarea = comprobarConexion(cliente.get(), u"disp-conexion"_s, std::nullopt, false);
    // The request must already be held in the simulator before the clock moves; otherwise the two
    // seconds could pass before the measurement starts and would not be counted.
    ASSERT_TRUE(nube.esperarRetenidas(1));
    reloj.avanzar(2s);
    nube.fallo(u"disp-conexion"_s, u""_s);
    EXPECT_EQ(nube.soltar(), 1);
    const ResultadoConexion r = esperar(std::move(tarea));
    EXPECT_EQ(r.cloud, EstadoTramo::lento);
    EXPECT_EQ(r.tiempoCloud, microseconds(2s));
    // The date is taken when the check ends, not when it starts: two seconds after the start, the
    // same ones that the request was held.
    EXPECT_EQ(r.comprobadoEn, inicioComprobacion.addSecs(2));

    nube.fallo(u"disp-conexion"_s, u"timeout"_s);
    auto cerrada = comprobarConexion(cliente.get(), u"disp-conexion"_s, std::nullopt, false);
    ASSERT_TRUE(nube.esperarRetenidas(1));
    // Closing the client with a request in flight must finish the task with a result, sinConexion,
    // instead of leaving it waiting for a reply that stays held.
    cliente->cerrar();
    const ResultadoConexion perdida = esperar(std::move(cerrada));
    EXPECT_EQ(perdida.cloud, EstadoTramo::fallo);
    EXPECT_EQ(perdida.motivo, MotivoErrorDravium::sinConexion);
}

TEST_F(ComprobacionNube, ElEquipoMiradoSoloOMarcadoComoNoEncontrado)
{
    const ResultadoConexion uno = comprobar(u"disp-conexion"_s, u"eq-1"_s);
    ASSERT_EQ(uno.equipos.size(), 1);
    EXPECT_EQ(uno.equipos.first().uuid, u"eq-1"_s);
    EXPECT_FALSE(uno.equipoNoEncontrado);
    // The overall state is computed only over the equipment looked at: this one is connected, so
    // it is ok, while the full list of the same installation is partial.
    EXPECT_EQ(uno.equipo(), EstadoTramo::ok);
    // Deshabilitado o desconocido: no está.
    for (const QString& uuid : {u"eq-4"_s, u"eq-99"_s}) {
        const ResultadoConexion r = comprobar(u"disp-conexion"_s, uuid);
        EXPECT_TRUE(r.equipos.isEmpty());
        EXPECT_TRUE(r.equipoNoEncontrado);
        // Not finding the equipment is not a failure of the cloud: the list was read properly, and
        // only the state of the equipment remains unknown.
        EXPECT_EQ(r.cloud, EstadoTramo::ok);
        EXPECT_EQ(r.equipo(), EstadoTramo::desconocido);
    }
}

TEST_F(ComprobacionNube, LaInstalacionCaidaSeFechaEnteraYNoEnCadaEquipo)
{
    const ResultadoConexion r = comprobar(u"disp-caida"_s);
    // When the whole installation is down the date is kept once, in the result. The equipment
    // carries none, and caidoDesde() takes that of the installation.
    EXPECT_EQ(r.instalacionCaidaDesde, utc(1, 15, 7, 15));
    ASSERT_EQ(r.equipos.size(), 2);
    for (const auto& e : r.equipos)
        EXPECT_EQ(e.desconectadoDesde, std::nullopt);
    EXPECT_EQ(r.caidoDesde(), utc(1, 15, 7, 15));
    EXPECT_EQ(r.equipo(), EstadoTramo::fallo);
}

TEST_F(ComprobacionNube, LasLecturasExtraDelCloudCuentanLasPerdidasYNoLosDemasFallos)
{
    using Lista = QList<std::optional<microseconds>>;
    // Four readings, one entry for each that is counted: a time if it went well, nullopt if it was
    // lost.
    EXPECT_EQ(esperar(medirCloud(cliente.get(), u"disp-conexion"_s, pasos(50ms))),
              Lista(4, microseconds(50ms)));
    EXPECT_EQ(rutas().size(), 4);
    // Un 500 es perdida; una redirección es otro fallo y no cuenta; un 503 también es perdida.
    nube.secuencia(u"disp-conexion"_s, {}, {u""_s, u"500"_s, u"302"_s, u"503"_s});
    // Four replies leave three entries: the time, the 500 and the 503 as lost, and nothing for the
    // 302.
    EXPECT_EQ(esperar(medirCloud(cliente.get(), u"disp-conexion"_s, pasos(50ms))),
              (Lista{microseconds(50ms), std::nullopt, std::nullopt}));
    DraviumCliente ajeno(u"token-malo"_s);
    // A 401 is not a loss either, so with a bad token the list ends up empty instead of holding
    // four lost readings.
    EXPECT_EQ(esperar(medirCloud(&ajeno, u"disp-conexion"_s, pasos(50ms))), Lista());
}

TEST_F(ComprobacionNube, LasPruebasLeenLosConectadosYAvisanTrasCadaLectura)
{
    const ResultadoConexion r = comprobar(u"disp-conexion"_s);
    rutas();
    QList<std::pair<QString, std::optional<microseconds>>> avisos;
    // Called after each reading with the uuid and its time, or nullopt if the reading failed.
    const auto alLeer = [&avisos](const QString& uuid, std::optional<microseconds> t) {
        avisos.append({uuid, t});
    };
    // Con el cronómetro del reloj simulado, que no se mueve: las lecturas a la vez no se pisan sus tiempos.
    const ResultadoConexion p = esperar(probarEquipos(alLeer, r, cliente.get(), u"disp-conexion"_s, 1));
    // The probes are added to a copy of the earlier result: the list keeps its size and the date
    // is still that of the original check.
    EXPECT_TRUE(p.conPruebas);
    EXPECT_EQ(p.comprobadoEn, r.comprobadoEn);
    ASSERT_EQ(p.equipos.size(), r.equipos.size());
    EXPECT_EQ(equipo(p, u"eq-1"_s)->prueba, (PruebaEquipo{true, microseconds{0}, utc(1, 15, 9, 40)}));
    // Parámetros sin ningún valor: lectura fallida.
    EXPECT_EQ(equipo(p, u"eq-5"_s)->prueba, (PruebaEquipo{false, microseconds{0}, std::nullopt}));
    EXPECT_EQ(equipo(p, u"eq-6"_s)->prueba,
              (PruebaEquipo{true, microseconds{0}, utc(1, 15, 9, 56).addSecs(40)}));
    // Los desconectados no se prueban.
    EXPECT_FALSE(equipo(p, u"eq-2"_s)->prueba);
    EXPECT_FALSE(equipo(p, u"eq-3"_s)->prueba);
    // The equipment is read at the same time and can finish in any order, so both the notices and,
    // below, the routes are sorted before they are compared.
    std::sort(avisos.begin(), avisos.end());
    EXPECT_EQ(avisos,
              (QList<std::pair<QString, std::optional<microseconds>>>{
                  {u"eq-1"_s, microseconds{0}}, {u"eq-5"_s, std::nullopt}, {u"eq-6"_s, microseconds{0}}}));
    QStringList pedidas = rutas();
    pedidas.sort();
    EXPECT_EQ(pedidas,
              (QStringList{u"/api/public/devices/disp-conexion/controls/eq-1/parameters?property=status"_s,
                           u"/api/public/devices/disp-conexion/controls/eq-5/parameters?property=status"_s,
                           u"/api/public/devices/disp-conexion/controls/eq-6/parameters?property=status"_s}));
}

TEST_F(ComprobacionNube, DeTresLecturasElTiempoEsElDelMedioDeLasBuenas)
{
    // Only one piece of equipment, so that its three readings come one after another, as the
    // scripted stopwatch needs.
    const ResultadoConexion r = comprobar(u"disp-conexion"_s, u"eq-1"_s);
    QList<std::optional<microseconds>> avisos;
    const auto alLeer = [&avisos](const QString&, std::optional<microseconds> t) { avisos.append(t); };
    // Tres buenas: la del medio.
    ResultadoConexion p = esperar(
        probarEquipos(alLeer, r, cliente.get(), u"disp-conexion"_s, 3, guion({1100ms, 1500ms, 1300ms})));
    // Sorted, the times are 1100, 1300 and 1500 ms. The middle one is 1300, which is neither the
    // second reading made (1500) nor their order of arrival.
    EXPECT_EQ(p.equipos.first().prueba->tiempo, microseconds(1300ms));
    EXPECT_EQ(p.equipos.first().estado(), EstadoTramo::ok);
    // Dos buenas de tres (la segunda falla en el cloud): la mayor de las dos.
    avisos.clear();
    // The failed reading also uses up its 400 ms in the script, but is left out of the sort. The
    // good ones are 1100 and 1300, and the larger is taken; had the 400 counted, the middle would
    // have been 1100.
    nube.secuencia(u"disp-conexion"_s, u"eq-1"_s, {u""_s, u"500"_s, u""_s});
    p = esperar(
        probarEquipos(alLeer, r, cliente.get(), u"disp-conexion"_s, 3, guion({1100ms, 400ms, 1300ms})));
    EXPECT_TRUE(p.equipos.first().prueba->responde);
    EXPECT_EQ(p.equipos.first().prueba->tiempo, microseconds(1300ms));
    // There is a notice for each reading, in order, and the failed one is reported too.
    EXPECT_EQ(avisos,
              (QList<std::optional<microseconds>>{microseconds(1100ms), std::nullopt, microseconds(1300ms)}));
    // Ninguna buena: no responde y su tiempo es cero.
    nube.secuencia(u"disp-conexion"_s, u"eq-1"_s, {u"500"_s, u"500"_s, u"500"_s});
    p = esperar(probarEquipos(alLeer, r, cliente.get(), u"disp-conexion"_s, 3, pasos(10ms)));
    EXPECT_EQ(p.equipos.first().prueba, (PruebaEquipo{false, microseconds{0}, std::nullopt}));
    EXPECT_EQ(p.equipo(), EstadoTramo::fallo);
}

TEST_F(ComprobacionNube, ComoMuchoCuatroEquiposSeLeenALaVez)
{
    const ResultadoConexion r = comprobar(u"disp-grande"_s);
    ASSERT_EQ(r.equipos.size(), 6);
    // All six are held, also the last two, so that these can be seen waiting once the first four
    // are released.
    for (int i = 1; i <= 6; ++i)
        nube.falloControl(u"disp-grande"_s, u"g-"_s + QString::number(i), u"timeout"_s);
    rutas();
    int avisos = 0;
    // The times are not checked here. Overlapping readings share the steps: four starts read 0,
    // 10, 20 and 30 ms, so the first to finish would already read 40.
    auto tarea = probarEquipos([&avisos](const QString&, std::optional<microseconds>) { ++avisos; }, r,
                               cliente.get(), u"disp-grande"_s, 1, pasos(10ms));
    ASSERT_TRUE(nube.esperarRetenidas(4));
    // Gives the event loop room for a fifth request to go out if the limit did not hold. Without
    // this wait the count of four could pass just for being looked at too early.
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    // Los cuatro primeros, y ninguno más mientras no acaben.
    QStringList primeras = rutas();
    primeras.sort();
    EXPECT_EQ(primeras.size(), 4);
    // The size is checked again in the condition because the EXPECT above does not stop the test
    // when there are fewer than four.
    for (int i = 0; i < 4 && i < primeras.size(); ++i)
        EXPECT_TRUE(primeras[i].contains(u"/controls/g-"_s + QString::number(i + 1) + u"/"_s))
            << primeras[i].toStdString();
    EXPECT_EQ(avisos, 0);
    EXPECT_EQ(nube.soltar(), 4);
    // The places freed by the first four are taken by the other two, which are held in turn.
    ASSERT_TRUE(nube.esperarRetenidas(2));
    EXPECT_EQ(rutas().size(), 2);
    EXPECT_EQ(avisos, 4);
    EXPECT_EQ(nube.soltar(), 2);
    const ResultadoConexion p = esperar(std::move(tarea));
    EXPECT_EQ(avisos, 6);
    for (const auto& e : p.equipos)
        EXPECT_TRUE(e.prueba && e.prueba->responde) << e.uuid.toStdString();
}

TEST_F(ComprobacionNube, ElHistorialDeCortesPorEquipoEnLaVentana)
{
    // Read with the alarms, since the dates in its equipment feed the history: the open outage of
    // eq-3 comes from there.
    const ResultadoConexion r = comprobar(u"disp-conexion"_s);
    rutas();
    const auto h = esperar(leerHistorialCortes(cliente.get(), u"disp-conexion"_s, 7, r.equipos));
    ASSERT_TRUE(h);
    EXPECT_EQ(h->dias, 7);
    EXPECT_EQ(h->hasta, inicioComprobacion);
    // Unlike the check, which asks for states 1 and 2, the history asks for all four from 0 to 3,
    // with the window in the query: from seven days ago until now.
    EXPECT_EQ(rutas(), (QStringList{u"/api/public/devices/disp-conexion/alarms?state=0,1,2,3&"
                                    u"from=2025-01-08%2010:00:00&to=2025-01-15%2010:00:00"_s}));
    using Lista = QList<CorteConexion>;
    // Del más reciente al más antiguo; la alarma de un parámetro no cuenta.
    EXPECT_EQ(h->cortes.value(u"eq-2"_s),
              (Lista{{utc(1, 15, 8, 30), std::nullopt}, {utc(1, 12, 7), utc(1, 12, 8)}}));
    // Su alarma abierta empezó antes de la ventana: el corte abierto desde su fecha se añade.
    EXPECT_EQ(h->cortes.value(u"eq-3"_s), (Lista{{utc(1, 5, 11), std::nullopt}}));
    // The time down is limited to the window: from 5 January at 11:00 there are almost ten days,
    // but only the seven requested count, 168 hours.
    EXPECT_EQ(h->caido(h->cortes.value(u"eq-3"_s)), microseconds(std::chrono::hours(7 * 24)));
    for (const QString& uuid : {u"eq-1"_s, u"eq-5"_s, u"eq-6"_s}) {
        // Equipment without outages has its own empty list. contains() is needed because value()
        // also returns an empty list for a key that is not in the map.
        EXPECT_TRUE(h->cortes.contains(uuid));
        EXPECT_TRUE(h->cortes.value(uuid).isEmpty()) << uuid.toStdString();
    }

    // Un corte de toda la instalación está en la lista de cada equipo.
    const ResultadoConexion caida = comprobar(u"disp-caida"_s);
    const auto hc = esperar(leerHistorialCortes(cliente.get(), u"disp-caida"_s, 7, caida.equipos));
    ASSERT_TRUE(hc);
    for (const QString& uuid : {u"cd-1"_s, u"cd-2"_s})
        EXPECT_EQ(hc->cortes.value(uuid),
                  (Lista{{utc(1, 15, 7, 15), std::nullopt}, {utc(1, 10, 7), utc(1, 10, 7, 30)}}))
            << uuid.toStdString();

    nube.fallo(u"disp-conexion"_s, u"500"_s);
    // A failed read gives nullopt and not an empty history, which would look like a week without
    // outages.
    EXPECT_EQ(esperar(leerHistorialCortes(cliente.get(), u"disp-conexion"_s, 7, r.equipos)), std::nullopt);
}

} // namespace ComprobacionConexionTestInterno
