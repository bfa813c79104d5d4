/*
 * Runs the diagnostic rules over an installation's devices and gathers what they find. A pass
 * reads the devices, then the rule sheets of their models, then the alarms once for all devices,
 * and finally evaluates each device with its own values and histories. Requests that do not depend
 * on each other are started first and awaited later, so their waits overlap. Histories pass
 * through a cache shared by all passes. A failed device list or sheet read ends the pass, while
 * later failures only leave data out of the evaluation.
 */
#include "ComprobacionDiagnostico.h"

#include "Dravium/AlarmasDravium.h"
#include "Dravium/ControlesDravium.h"
#include "Dravium/DraviumCliente.h"
#include "Dravium/HistoricoDravium.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QSet>

#include <algorithm>
#include <map>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(registroDiagnostico, "Diagnostico")

// ── Caché del histórico ──

CacheHistoricosDiagnostico& CacheHistoricosDiagnostico::instancia()
{
    static CacheHistoricosDiagnostico cache;
    return cache;
}

QString CacheHistoricosDiagnostico::clave(const QString& cloudUuid, const QString& controlUuid,
                                          qint64 parametroId, qint64 minutos)
{
    // The window goes last because guardar cuts at the last separator to find the other windows of
    // the same parameter. For example "c|k|12|60" and "c|k|12|120" share the prefix "c|k|12|".
    return cloudUuid + u'|' + controlUuid + u'|' + QString::number(parametroId) + u'|' +
           QString::number(minutos);
}

std::optional<QList<PuntoGrafica>> CacheHistoricosDiagnostico::buscar(const QString& clave,
                                                                      const QDateTime& ahora) const
{
    const auto it = _entradas.constFind(clave);
    if (it == _entradas.constEnd())
        return std::nullopt;
    const qint64 edadMs = it->guardada.msecsTo(ahora);
    // An entry exactly 300 s old has already expired. It is not removed here, since the search is
    // const; it stays until guardar replaces or evicts it, or vaciar clears it.
    if (edadMs >= std::chrono::duration_cast<std::chrono::milliseconds>(vigencia).count())
        return std::nullopt;
    return it->puntos;
}

void CacheHistoricosDiagnostico::guardar(const QString& clave, const QDateTime& ahora,
                                         QList<PuntoGrafica> puntos)
{
    // Saving an existing key replaces its entry and gives it a new order number, so a refreshed
    // series counts as the newest. Age for eviction goes by this counter, not by the clock, which
    // leaves no ties.
    _entradas.insert(clave, Entrada{ahora, ++_siguiente, std::move(puntos)});
    // El prefijo del parámetro: todo menos la ventana.
    const QString prefijo = clave.left(clave.lastIndexOf(u'|') + 1);
    // The new entry is already counted. With windows of 60 and 120 minutes stored, saving one of
    // 240 gives three, and the 60 one goes if it was saved first.
    int mismas = 0;
    for (auto it = _entradas.cbegin(); it != _entradas.cend(); ++it)
        mismas += it.key().startsWith(prefijo);
    for (; mismas > porParametro; --mismas)
        _quitarMasVieja(prefijo);
    // The total limit is checked after the one per parameter, and here entries of every parameter
    // compete.
    while (_entradas.size() > maximo)
        _quitarMasVieja({});
}

void CacheHistoricosDiagnostico::_quitarMasVieja(const QString& prefijo)
{
    // A linear scan for the lowest order among the matching keys; if none matches, nothing is
    // erased. The cache is small enough, at most maximo entries plus the one just inserted.
    auto vieja = _entradas.end();
    for (auto it = _entradas.begin(); it != _entradas.end(); ++it)
        if (it.key().startsWith(prefijo) && (vieja == _entradas.end() || it->orden < vieja->orden))
            vieja = it;
    if (vieja != _entradas.end())
        _entradas.erase(vieja);
}

void CacheHistoricosDiagnostico::vaciar()
{
    // The order counter keeps running, so later entries still get higher numbers.
    _entradas.clear();
}

// ── La pasada ──

namespace ComprobacionDiagnosticoInterno {

// Lo que da un equipo: sus diagnósticos y las reglas contadas.
struct DeEquipo
{
    QList<DiagnosticoActivo> diagnosticos;
    // Stays 0 when the device's catalogue cannot be read, so its rules do not add to the total.
    int reglas = 0;
};

// Current values cost a second request, so they are read only if an active rule compares a
// parameter or offers a solution with a change.
bool necesitaValores(const FichaDiagnostico& f)
{
    for (const ReglaDiagnostico* r : f.activas()) {
        for (const CondicionDiagnostico& c : r->condiciones)
            if (c.tipo == TipoCondicion::parametro)
                return true;
        for (const SolucionDiagnostico& s : r->soluciones)
            if (s.cambio)
                return true;
    }
    return false;
}

// Parámetro de biblioteca -> la ventana más larga que vigila una condición de parámetro.
std::map<qint64, int> vigilados(const FichaDiagnostico& f)
{
    // A missing key starts at 0, so the first window sets it. Windows of 30 and 120 minutes on one
    // parameter give 120: all of them end at the same moment, so the longest contains the others
    // and one request is enough.
    std::map<qint64, int> r;
    for (const ReglaDiagnostico* regla : f.activas())
        for (const CondicionDiagnostico& c : regla->condiciones)
            if (c.tipo == TipoCondicion::parametro && c.ventana > 0)
                r[c.libraryParameter] = std::max(r[c.libraryParameter], c.ventana);
    return r;
}

int ventanaAlarmas(const FichaDiagnostico& f)
{
    // A result of 0 means that no alarm condition looks back in time; if that holds for every
    // device, the pass skips the recent alarms request.
    int v = 0;
    for (const ReglaDiagnostico* regla : f.activas())
        for (const CondicionDiagnostico& c : regla->condiciones)
            if (c.tipo == TipoCondicion::alarma)
                v = std::max(v, c.ventana);
    return v;
}

bool delEquipo(const Alarma& a, const ControlDravium& equipo)
{
    // The uuid decides whenever the alarm has one, even if the names match. The name is compared
    // only for alarms without uuid.
    if (a.controlUuid)
        return *a.controlUuid == equipo.uuid;
    return a.nombreControl == equipo.nombre;
}

QCoro::Task<DeEquipo> evaluarEquipo(QPointer<DraviumCliente> cliente, QPointer<DiagnosticosRepositorio> repo,
                                    QString cloudUuid, ControlDravium equipo, FichaDiagnostico ficha,
                                    QList<Alarma> abiertas, QList<Alarma> recientes, bool verAlarmas,
                                    QDateTime ahora)
{
    using namespace ComprobacionDiagnostico;
    DeEquipo r;
    const bool conValores = necesitaValores(ficha);
    ControlesDravium controles(cliente);
    // Las dos lecturas a la vez.
    auto catalogoTarea = controles.parametrosDe(cloudUuid, equipo.uuid);
    // QCoro tasks start running when created, not when awaited, so creating both before the first
    // co_await is what makes the reads overlap.
    std::optional<QCoro::Task<ResultadoDravium<QList<ParametroControl>>>> valoresTarea;
    if (conValores)
        valoresTarea.emplace(controles.parametrosDe(cloudUuid, equipo.uuid, true));
    const auto catalogo = co_await std::move(catalogoTarea);
    std::optional<ResultadoDravium<QList<ParametroControl>>> leidos;
    if (valoresTarea)
        leidos.emplace(co_await std::move(*valoresTarea));
    // Without the catalogue, parameter ids cannot be translated to library ids, so nothing can be
    // evaluated. A failed read of values is milder: datos.valores stays empty and the evaluation
    // goes on.
    if (!catalogo.ok()) {
        Registro::depurar(registroDiagnostico, u"Sin catálogo de "_s + equipo.nombre);
        co_return r;
    }
    // Rules speak in library parameter ids, while values, alarms and histories carry the device's
    // own ids. The first map translates what is read, the second finds which history to request.
    // If two parameters share a library id, the second map keeps the last one in the catalogue.
    QHash<qint64, qint64> aBiblioteca;
    QHash<qint64, qint64> aParametro;
    for (const ParametroControl& p : catalogo.valor())
        if (p.parametroLibreria) {
            aBiblioteca.insert(p.id, *p.parametroLibreria);
            aParametro.insert(*p.parametroLibreria, p.id);
        }
    DatosEquipoDiagnostico datos;
    datos.equipo = equipo.nombre;
    if (leidos && leidos->ok())
        for (const ParametroControl& p : leidos->valor())
            if (p.valor && aBiblioteca.contains(p.id))
                datos.valores.insert(aBiblioteca.value(p.id), *p.valor);
    // The library id of an alarm, or nothing if it belongs to another device, has no parameter or
    // its parameter has no library id. The alarm lists cover the whole installation, so each
    // device filters them here.
    const auto bibliotecaDe = [&](const Alarma& a) -> std::optional<qint64> {
        if (!delEquipo(a, equipo) || !a.parametroId || !aBiblioteca.contains(*a.parametroId))
            return std::nullopt;
        return aBiblioteca.value(*a.parametroId);
    };
    for (const Alarma& a : recientes)
        if (const auto lp = bibliotecaDe(a))
            datos.historialAlarmas[*lp].append(a);
    for (const Alarma& a : abiertas) {
        const auto lp = bibliotecaDe(a);
        if (!lp)
            continue;
        // One open alarm is kept per parameter, the one that started first: between 10:00 and
        // 09:30, 09:30 stays. If either lacks a start, the one already stored remains.
        const auto it = datos.alarmasActivas.find(*lp);
        if (it == datos.alarmasActivas.end())
            datos.alarmasActivas.insert(*lp, a);
        else if (it->inicio && a.inicio && *a.inicio < *it->inicio)
            *it = a;
    }
    // Los históricos a la vez; el que no llega deja el parámetro sin histórico.
    std::vector<std::pair<qint64, QCoro::Task<std::optional<QList<PuntoGrafica>>>>> historicos;
    for (const auto& [lp, minutos] : vigilados(ficha)) {
        const auto id = aParametro.constFind(lp);
        if (id == aParametro.constEnd())
            continue;
        // Every window ends at the pass's own ahora, the same moment the evaluation uses.
        historicos.emplace_back(lp, historicoParaDiagnostico(repo, cloudUuid, equipo.uuid, *id,
                                                             ahora.addSecs(-qint64(minutos) * 60), ahora));
    }
    for (auto& [lp, tarea] : historicos) {
        auto puntos = co_await std::move(tarea);
        if (puntos)
            datos.series.insert(lp, std::move(*puntos));
    }
    r.reglas = static_cast<int>(ficha.activas().size());
    r.diagnosticos = evaluarDiagnosticos(ficha, datos, verAlarmas, ahora);
    co_return r;
}

} // namespace ComprobacionDiagnosticoInterno

namespace ComprobacionDiagnostico {

QCoro::Task<ResultadoPasada> comprobarDiagnosticos(QPointer<DraviumCliente> cliente, QString cloudUuid,
                                                   std::optional<QString> controlUuid,
                                                   QPointer<DiagnosticosRepositorio> repo, bool verAlarmas)
{
    using namespace ComprobacionDiagnosticoInterno;
    // Read once and handed to every device, so all windows and evaluations in the pass refer to
    // the same instant.
    const QDateTime ahora = Reloj::actual().ahora().toUTC();
    auto equiposTarea = ControlesDravium(cliente).deDevice(cloudUuid);
    const auto equipos = co_await std::move(equiposTarea);
    if (!equipos.ok())
        co_return std::optional<ResultadoDiagnostico>();
    QList<ControlDravium> conModelo;
    QSet<QString> modelos;
    for (const ControlDravium& c : equipos.valor()) {
        // A device without a model cannot have a rule sheet. The set below asks for each model
        // once, however many devices share it.
        if (!c.library || (controlUuid && c.uuid != *controlUuid))
            continue;
        conModelo.append(c);
        modelos.insert(*c.library);
    }
    if (!repo)
        co_return u"sin repositorio de diagnósticos"_s;
    auto fichasTarea = repo->porModelos(modelos);
    const auto fichas = co_await std::move(fichasTarea);
    if (!fichas.ok())
        co_return fichas.error().texto();
    QList<std::pair<ControlDravium, FichaDiagnostico>> comprobados;
    int ventana = 0;
    for (const ControlDravium& c : conModelo) {
        const auto f = fichas.valor().constFind(*c.library);
        if (f == fichas.valor().constEnd() || f->activas().isEmpty())
            continue;
        comprobados.append({c, *f});
        // The longest look-back of all devices, because a single request for recent alarms serves
        // them all.
        ventana = std::max(ventana, ventanaAlarmas(*f));
    }
    ResultadoDiagnostico resultado;
    // Nothing to evaluate is a valid result with zero counts, not a failure, and it saves the
    // alarm requests.
    if (comprobados.isEmpty())
        co_return std::optional<ResultadoDiagnostico>(resultado);

    // Las abiertas y, si alguna regla mira atrás, las recientes: a la vez.
    AlarmasDravium alarmas(cliente);
    auto abiertasTarea = alarmas.deDevice(cloudUuid, u"1,2"_s);
    std::optional<QCoro::Task<ResultadoDravium<QList<Alarma>>>> recientesTarea;
    if (ventana > 0)
        recientesTarea.emplace(
            alarmas.deDevice(cloudUuid, u"0,1,2,3"_s, ahora.addSecs(-qint64(ventana) * 60)));
    QList<Alarma> abiertas;
    QList<Alarma> recientes;
    // If this read or the recent one fails, its list stays empty and the pass continues without
    // those alarms.
    const auto leidasAbiertas = co_await std::move(abiertasTarea);
    if (leidasAbiertas.ok())
        for (const Alarma& a : leidasAbiertas.valor())
            if (!a.fin && a.estado != EstadoAlarma::silenciada && a.parametroId)
                abiertas.append(a);
    if (recientesTarea) {
        const auto leidas = co_await std::move(*recientesTarea);
        if (leidas.ok())
            for (const Alarma& a : leidas.valor())
                if (a.parametroId && !a.silenciada())
                    recientes.append(a);
    }

    // Todos los equipos a la vez; se recogen en el orden de la lista del cloud.
    std::vector<QCoro::Task<DeEquipo>> tareas;
    tareas.reserve(static_cast<std::size_t>(comprobados.size()));
    for (const auto& [c, f] : comprobados)
        tareas.push_back(
            evaluarEquipo(cliente, repo, cloudUuid, c, f, abiertas, recientes, verAlarmas, ahora));
    for (auto& t : tareas) {
        // Waiting in creation order keeps the results independent of which device answers first.
        DeEquipo de = co_await std::move(t);
        resultado.reglas += de.reglas;
        resultado.diagnosticos.append(std::move(de.diagnosticos));
    }
    resultado.equipos = static_cast<int>(comprobados.size());
    ordenarDiagnosticos(resultado.diagnosticos);
    co_return std::optional<ResultadoDiagnostico>(std::move(resultado));
}

QCoro::Task<std::optional<QList<PuntoGrafica>>>
historicoParaDiagnostico(QPointer<DiagnosticosRepositorio> repo, QString cloudUuid, QString controlUuid,
                         qint64 parametroId, QDateTime desde, QDateTime hasta)
{
    auto& cache = CacheHistoricosDiagnostico::instancia();
    // The key holds the window's length but not its end, so a pass two minutes later can reuse the
    // same series. A two-hour window gives 120.
    const QString clave =
        CacheHistoricosDiagnostico::clave(cloudUuid, controlUuid, parametroId, desde.secsTo(hasta) / 60);
    if (auto puntos = cache.buscar(clave, Reloj::actual().ahora()))
        co_return puntos;
    // Checked after the cache, so a stored series is returned even if the repository is gone.
    QPointer<ClienteBackend> funciones = repo ? repo->cliente() : nullptr;
    if (!funciones)
        co_return std::nullopt;
    auto tarea = HistoricoDravium(funciones.data())
                     .historicoDravium(controlUuid, desde, cloudUuid, hasta, qint64(60), parametroId);
    auto r = co_await std::move(tarea);
    if (!r.ok())
        co_return std::nullopt;
    // The clock is read again because the age counts from the arrival of the data, not from the
    // request. This must come before the next line, which moves the points out of r.
    cache.guardar(clave, Reloj::actual().ahora(), r.valor());
    co_return std::optional<QList<PuntoGrafica>>(std::move(r).valor());
}

} // namespace ComprobacionDiagnostico
