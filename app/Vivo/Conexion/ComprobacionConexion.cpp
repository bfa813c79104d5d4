/*
 * Times requests to the cloud and turns the answers into connection results, keeping no state
 * between calls. comprobarConexion reads the device list and open alarms into a base result;
 * probarEquipos takes that result and adds a reading test to each connected device. medirCloud
 * repeats the list read to gather more times, and leerHistorialCortes builds a per-device list of
 * outages from alarms. The functions are coroutines that take their arguments by value, so these
 * outlive the caller's own while a request is pending.
 */
#include "ComprobacionConexion.h"

#include "Diagrama/Conexion/TextosConexion.h"
#include "Dravium/AlarmasDravium.h"
#include "Dravium/ControlesDravium.h"
#include "Dravium/DraviumCliente.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;

namespace ComprobacionConexionInterno {

using std::chrono::microseconds;

// La más antigua de dos horas que pueden faltar.
void antes(std::optional<QDateTime>& actual, const std::optional<QDateTime>& otra)
{
    // A missing `otra` leaves `actual` alone, and a missing `actual` takes whatever comes. With
    // 10:00 held, 09:30 replaces it and 10:15 does not.
    if (otra && (!actual || *otra < *actual))
        actual = otra;
}

// Si una alarma de desconexión de un equipo es de ese equipo: por su uuid, o sin uuid por su nombre.
bool deEquipo(const Alarma& a, const QString& uuid, const QString& nombre)
{
    // The uuid decides when the alarm has one: an alarm with another device's uuid is rejected
    // even if the names match. The name is compared only when there is no uuid.
    return a.controlUuid ? *a.controlUuid == uuid : a.nombreControl == nombre;
}

// Las lecturas de prueba de un equipo, una tras otra. Reanuda en el hilo de la interfaz; `alLeer` recibe
// cada una en cuanto acaba.
QCoro::Task<PruebaEquipo> probarUno(ComprobacionConexion::AlLeer alLeer, QPointer<DraviumCliente> cliente,
                                    std::optional<QString> cloudUuid, QString uuid, int lecturas,
                                    ComprobacionConexion::Cronometro cronometro)
{
    QList<microseconds> tiempos;
    std::optional<QDateTime> ultimoCambio;
    for (int i = 0; i < lecturas; ++i) {
        const microseconds inicio = cronometro();
        // The QPointer is read again for each request, so a client destroyed during an earlier
        // wait comes through as null and not as a dangling pointer.
        auto respuesta = co_await ControlesDravium(cliente.data()).parametrosDe(cloudUuid, uuid, true);
        const microseconds tiempo = cronometro() - inicio;
        // A correct answer is not enough: at least one parameter must carry a value. An answer
        // with an empty list, or with parameters that all lack a value, counts as a failed
        // reading.
        const bool conValores =
            respuesta.ok() && std::any_of(respuesta.valor().begin(), respuesta.valor().end(),
                                          [](const ParametroControl& p) { return p.valor.has_value(); });
        if (conValores) {
            tiempos.append(tiempo);
            // Keeps the latest change seen across all the readings that gave values, not just the
            // last reading.
            for (const ParametroControl& p : respuesta.valor())
                if (p.ultimoCambio && (!ultimoCambio || *p.ultimoCambio > *ultimoCambio))
                    ultimoCambio = p.ultimoCambio;
        }
        // Failed readings are reported too, with no time, so the receiver can count them as lost.
        if (alLeer)
            alLeer(uuid, conValores ? std::optional<microseconds>(tiempo) : std::nullopt);
    }
    // Sorted so that the middle element is the median, which one slow reading cannot drag up.
    // Times of 30, 10 and 20 ms give 20 ms; with two readings, index 1 picks the slower one.
    // Failed readings are not in the list, and if none succeeded the time is zero and `responde`
    // is false.
    std::sort(tiempos.begin(), tiempos.end());
    PruebaEquipo prueba;
    prueba.responde = !tiempos.isEmpty();
    prueba.tiempo = tiempos.isEmpty() ? microseconds{0} : tiempos[tiempos.size() / 2];
    prueba.ultimoCambio = ultimoCambio;
    co_return prueba;
}

// An empty std::function would throw when called, so each public function that measures passes its
// stopwatch through here first.
ComprobacionConexion::Cronometro elegido(ComprobacionConexion::Cronometro cronometro)
{
    return cronometro ? cronometro
                      : ComprobacionConexion::Cronometro(&ComprobacionConexion::cronometroPorDefecto);
}

} // namespace ComprobacionConexionInterno

namespace ComprobacionConexion {

std::chrono::microseconds cronometroPorDefecto()
{
    // Compares addresses to learn whether the real clock is the one installed. Any other clock
    // supplies its own time, which chrono converts to microseconds implicitly because nothing is
    // lost.
    if (&Reloj::actual() == &Reloj::real())
        return std::chrono::duration_cast<std::chrono::microseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    return Reloj::actual().monotonoMs();
}

QCoro::Task<ResultadoConexion> comprobarConexion(QPointer<DraviumCliente> cliente,
                                                 std::optional<QString> cloudUuid,
                                                 std::optional<QString> controlUuid, bool verAlarmas,
                                                 Cronometro cronometro)
{
    using namespace ComprobacionConexionInterno;
    const Cronometro reloj = elegido(std::move(cronometro));
    const microseconds inicio = reloj();
    auto lista = co_await ControlesDravium(cliente.data()).deDevice(cloudUuid);
    // Taken before the alarms are requested, so their delay does not make the cloud look slow.
    const microseconds transcurrido = reloj() - inicio;

    ResultadoConexion r;
    // Returns without devices and without a cloud time; callers must look at `cloud` before using
    // either.
    if (!lista.ok()) {
        r.cloud = EstadoTramo::fallo;
        r.motivo = lista.error().motivo;
        r.comprobadoEn = ahoraConexion();
        co_return r;
    }
    // Disabled devices are dropped here, so they are neither tested nor listed. With a
    // `controlUuid`, at most the devices with that uuid remain.
    QList<ControlDravium> habilitados;
    for (const ControlDravium& c : lista.valor())
        if (c.habilitado && (!controlUuid || c.uuid == *controlUuid))
            habilitados.append(c);

    // Alarmas abiertas de desconexión (de un equipo o de toda la instalación); sin leer, ninguna.
    QList<Alarma> abiertas;
    if (verAlarmas) {
        auto alarmas = co_await AlarmasDravium(cliente.data()).deDevice(cloudUuid, u"1,2"_s);
        if (alarmas.ok())
            for (const Alarma& a : alarmas.valor())
                if (!a.fin && a.tipo != TipoAlarma::parametro)
                    abiertas.append(a);
    }
    // Several installation alarms may be open at once; the outage is dated from the oldest.
    for (const Alarma& a : abiertas)
        if (a.tipo == TipoAlarma::desconexionInstalacion)
            antes(r.instalacionCaidaDesde, a.inicio);

    r.comprobadoEn = ahoraConexion();
    // True only when one particular device was asked for and it is absent or disabled. An
    // installation with no devices does not count as "not found".
    r.equipoNoEncontrado = controlUuid && habilitados.isEmpty();
    for (const ControlDravium& c : habilitados) {
        EquipoConexion e;
        e.uuid = c.uuid;
        e.nombre = c.nombre;
        e.conectado = c.enLinea;
        e.activo = c.habilitado;
        // Only a disconnected device gets a date. It stays empty if no open alarm matches, or if
        // alarms could not be read.
        if (!e.conectado)
            for (const Alarma& a : abiertas)
                if (a.tipo == TipoAlarma::desconexionControl && deEquipo(a, e.uuid, e.nombre))
                    antes(e.desconectadoDesde, a.inicio);
        r.equipos.append(e);
    }
    // The limit itself still counts as ok; only a longer time is slow.
    r.cloud = transcurrido <= ResultadoConexion::limiteCloud ? EstadoTramo::ok : EstadoTramo::lento;
    r.tiempoCloud = transcurrido;
    co_return r;
}

QCoro::Task<QList<std::optional<std::chrono::microseconds>>>
medirCloud(QPointer<DraviumCliente> cliente, std::optional<QString> cloudUuid, Cronometro cronometro)
{
    using std::chrono::microseconds;
    const Cronometro reloj = ComprobacionConexionInterno::elegido(std::move(cronometro));
    QList<std::optional<microseconds>> tiempos;
    // The result can hold fewer entries than readings. Success, no connection, another kind of
    // error and success give three entries, the second one empty.
    for (int i = 0; i < lecturasCloud; ++i) {
        const microseconds inicio = reloj();
        auto lista = co_await ControlesDravium(cliente.data()).deDevice(cloudUuid);
        const microseconds transcurrido = reloj() - inicio;
        if (lista.ok()) {
            tiempos.append(transcurrido);
            continue;
        }
        const MotivoErrorDravium motivo = lista.error().motivo;
        if (motivo == MotivoErrorDravium::sinConexion || motivo == MotivoErrorDravium::errorServidor)
            tiempos.append(std::nullopt);
    }
    co_return tiempos;
}

QCoro::Task<ResultadoConexion> probarEquipos(AlLeer alLeer, ResultadoConexion resultado,
                                             QPointer<DraviumCliente> cliente,
                                             std::optional<QString> cloudUuid, int lecturas,
                                             Cronometro cronometro)
{
    const Cronometro reloj = ComprobacionConexionInterno::elegido(std::move(cronometro));
    QList<EquipoConexion> equipos = resultado.equipos;
    // Holds positions in `equipos`, not copies, so that each test goes back to its own device and
    // the disconnected ones keep their place untouched.
    QList<qsizetype> conectados;
    for (qsizetype i = 0; i < equipos.size(); ++i)
        if (equipos[i].conectado)
            conectados.append(i);
    // Las tareas de QCoro empiezan al crearse: las de un grupo corren a la vez y se esperan todas antes de
    // empezar el siguiente. Cada una solo da la prueba de su posición.
    for (qsizetype g = 0; g < conectados.size(); g += pruebasALaVez) {
        // The last group may be smaller: six connected devices give positions 0 to 3, then 4 and
        // 5.
        const qsizetype fin = std::min<qsizetype>(g + pruebasALaVez, conectados.size());
        std::vector<QCoro::Task<PruebaEquipo>> grupo;
        grupo.reserve(static_cast<std::size_t>(fin - g));
        for (qsizetype k = g; k < fin; ++k)
            grupo.push_back(ComprobacionConexionInterno::probarUno(
                alLeer, cliente, cloudUuid, equipos[conectados[k]].uuid, lecturas, reloj));
        // Awaited in creation order, whichever finishes first; a task that has already ended hands
        // over its result at once.
        for (qsizetype k = g; k < fin; ++k) {
            PruebaEquipo prueba = co_await std::move(grupo[static_cast<std::size_t>(k - g)]);
            equipos[conectados[k]] = equipos[conectados[k]].conPrueba(std::move(prueba));
        }
    }
    co_return resultado.conEquipos(std::move(equipos));
}

QCoro::Task<std::optional<HistorialCortes>> leerHistorialCortes(QPointer<DraviumCliente> cliente,
                                                                std::optional<QString> cloudUuid, int dias,
                                                                QList<EquipoConexion> equipos)
{
    using namespace ComprobacionConexionInterno;
    // `dias` and `hasta` are set before the request because h.desde() is asked of this same object
    // for the start of the range.
    HistorialCortes h;
    h.dias = dias;
    h.hasta = ahoraConexion();
    auto alarmas =
        co_await AlarmasDravium(cliente.data()).deDevice(cloudUuid, u"0,1,2,3"_s, h.desde(), h.hasta);
    if (!alarmas.ok())
        co_return std::nullopt;
    QList<Alarma> cortes;
    // Alarms without a start are left out, which is what allows `*a.inicio` to be dereferenced
    // below.
    for (const Alarma& a : alarmas.valor())
        if (a.tipo != TipoAlarma::parametro && a.inicio)
            cortes.append(a);
    for (const EquipoConexion& e : equipos) {
        QList<CorteConexion> lista;
        // An installation outage is added to every device, since it cuts them all off.
        for (const Alarma& a : cortes)
            if (a.tipo == TipoAlarma::desconexionInstalacion || deEquipo(a, e.uuid, e.nombre))
                lista.append({*a.inicio, a.fin});
        // Adds the current outage when no open entry with the same start is in the list, so it is
        // neither missed nor counted twice.
        if (e.desconectadoDesde && std::none_of(lista.begin(), lista.end(), [&e](const CorteConexion& c) {
                return !c.fin && c.inicio == *e.desconectadoDesde;
            }))
            lista.append({*e.desconectadoDesde, std::nullopt});
        // Stored even when the list is empty: a device without outages still has its entry,
        // distinct from one that was not asked about.
        h.cortes.insert(e.uuid, lista);
    }
    co_return h;
}

} // namespace ComprobacionConexion
