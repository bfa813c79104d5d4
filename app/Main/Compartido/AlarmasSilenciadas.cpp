/*
 * Keeps one process-wide set of muted severities and synchronises it with the signed-in user's
 * row. cargar resets the set, opens a new generation and launches leer, which replaces the set
 * with the stored list or, if the row has none, with the one from the local box. Callers asking
 * for the same user wait on one shared event, which leer fulfils however the read ends. Because
 * each co_await lets other code run, leer compares its generation with the current one before
 * touching shared state again.
 */
#include "AlarmasSilenciadas.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Cajas/AlmacenCajas.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Toolkit/Suceso.h"

#include <nlohmann/json.hpp>

using namespace Qt::StringLiterals;

Q_LOGGING_CATEGORY(lcAlarmasSilenciadas, "AlarmasSilenciadas")

namespace AlarmasSilenciadasInterno {

const QString caja = u"preferencias_mapa"_s;
const QString claveAntigua = u"mapa_severidades_silenciadas"_s;

QList<SeveridadAlarma> conjuntoActual{SeveridadAlarma::ninguna};
bool hayCarga = false;
// Empty also stands for a load made without a session, so hayCarga is needed to tell that apart
// from no load at all.
std::optional<QString> uidCargado;
// Cada carga de un usuario nuevo la supera: lo que llega para otra generación se descarta.
quint64 generacion = 0;
std::optional<Suceso<bool>> carga;
// La primera lectura del usuario está en curso; los cambios hechos entretanto, en orden.
bool leyendo = false;
QList<SeveridadAlarma> pendientes;

// Works on its own copy and returns it. With {a, b}, toggling b gives {a}, and toggling c gives
// {a, b, c}.
QList<SeveridadAlarma> alternado(QList<SeveridadAlarma> conjunto, SeveridadAlarma s)
{
    if (!conjunto.removeOne(s))
        conjunto.append(s);
    return conjunto;
}

} // namespace AlarmasSilenciadasInterno

AlarmasSilenciadas& AlarmasSilenciadas::instancia()
{
    // Allocated once and never deleted, so it stays valid for code running during shutdown.
    static auto* unica = new AlarmasSilenciadas();
    return *unica;
}

const QList<SeveridadAlarma>& AlarmasSilenciadas::valor()
{
    return AlarmasSilenciadasInterno::conjuntoActual;
}

bool AlarmasSilenciadas::silenciada(SeveridadAlarma severidad)
{
    return AlarmasSilenciadasInterno::conjuntoActual.contains(severidad);
}

QList<Alarma> AlarmasSilenciadas::visibles(const QList<Alarma>& alarmas)
{
    QList<Alarma> lista;
    for (const Alarma& a : alarmas) {
        if (!silenciada(a.severidad))
            lista.append(a);
    }
    return lista;
}

QList<SeveridadAlarma> AlarmasSilenciadas::desdeLista(const nlohmann::ordered_json& lista)
{
    QList<SeveridadAlarma> conjunto;
    // Anything but an array gives an empty set, which mutes nothing and is not the same as
    // {ninguna}.
    if (!lista.is_array())
        return conjunto;
    for (const auto& entrada : lista) {
        const QString codigo =
            entrada.is_null() ? QString() : FilasBackend::texto(entrada).toLower().trimmed();
        SeveridadAlarma s = SeveridadAlarma::ninguna;
        for (const SeveridadAlarma candidata : SeveridadAlarma::valores()) {
            if (!codigo.isEmpty() && candidata.codigoCloud() == codigo) {
                s = candidata;
                break;
            }
        }
        // Several unknown or null entries all become ninguna, so they collapse into one; the first
        // appearance sets the order.
        if (!conjunto.contains(s))
            conjunto.append(s);
    }
    return conjunto;
}

void AlarmasSilenciadas::poner(QList<SeveridadAlarma> conjunto)
{
    // The set is replaced before the signal, so slots that call valor() see the new one.
    AlarmasSilenciadasInterno::conjuntoActual = std::move(conjunto);
    emit instancia().cambiado();
}

std::optional<QString> AlarmasSilenciadas::uid()
{
    ClienteBackend* cliente = ClienteBackend::instancia();
    if (!cliente || !cliente->auth()->sesionActual())
        return std::nullopt;
    return cliente->auth()->sesionActual()->usuarioId();
}

QCoro::Task<> AlarmasSilenciadas::cargar()
{
    using namespace AlarmasSilenciadasInterno;
    const auto id = uid();
    if (hayCarga && id == uidCargado && carga) {
        // Waits on a copy, because another cargar may replace the shared event while this one is
        // suspended.
        const Suceso<bool> enCurso = *carga;
        co_await enCurso;
        co_return;
    }
    hayCarga = true;
    uidCargado = id;
    // From here on, any earlier read still in flight finds its number outdated and leaves the set
    // alone.
    const quint64 mia = ++generacion;
    pendientes.clear();
    leyendo = false;
    // The previous user's choice must not keep applying while the new one is being read.
    poner({SeveridadAlarma::ninguna});
    const Suceso<bool> nueva;
    carga = nueva;
    if (!id) {
        nueva.cumplir(true);
    } else {
        leyendo = true;
        // Not awaited: the task runs by itself and reports through the event, which is why the
        // event is stored in carga before this call.
        leer(*id, mia);
    }
    co_await nueva;
}

// Reanuda tras cada lectura o escritura; tras cada una comprueba que el usuario cargado sigue siendo
// el de esta generación.
QCoro::Task<> AlarmasSilenciadas::leer(QString usuario, quint64 mia)
{
    using namespace AlarmasSilenciadasInterno;
    // Taken before the first suspension, while carga still holds this load's event; cargar must
    // have set it.
    const Suceso<bool> fin = *carga;
    ClienteBackend* cliente = ClienteBackend::instancia();
    std::optional<ResultadoBackend<RespuestaBackend>> respuesta;
    if (cliente)
        respuesta.emplace(co_await cliente->desde(u"usuarios"_s)
                              .select(u"severidades_silenciadas"_s)
                              .eq(u"id"_s, usuario)
                              .quizaUnico()
                              .ejecutar());
    // An outdated read changes nothing, but it still fulfils its own event, or those waiting for
    // that load would never resume.
    if (mia != generacion) {
        fin.cumplir(true);
        co_return;
    }
    // A missing client and a failed query end the same way: a log entry and no list applied. The
    // load still counts as done, so cargar does not retry for this user.
    if (!respuesta || !respuesta->ok()) {
        const QString detalle =
            respuesta ? FilasBackend::textoError(respuesta->error()) : u"sin cliente del backend"_s;
        Registro::depurar(lcAlarmasSilenciadas, u"Error leyendo la preferencia: "_s + detalle);
    } else {
        const auto& fila = respuesta->valor().datos;
        const bool conLista = fila.is_object() && fila.contains("severidades_silenciadas") &&
                              fila["severidades_silenciadas"].is_array();
        // Any array in the row wins, even an empty one. The local box is consulted only after a
        // successful read without a list, so a network failure does not use it up.
        if (conLista) {
            poner(desdeLista(fila["severidades_silenciadas"]));
        } else if (auto antigua = leerAntigua(); antigua && mia == generacion) {
            poner(*antigua);
            const auto error = co_await guardar(usuario, *antigua);
            if (error)
                Registro::depurar(lcAlarmasSilenciadas, u"Error leyendo la preferencia: "_s + *error);
        }
    }
    // Checked again because saving the migrated list suspends, and another user may have been
    // loaded meanwhile.
    if (mia == generacion) {
        // Lowered before the save below, so a toggle made during that save is stored by alternar
        // itself.
        leyendo = false;
        if (!pendientes.isEmpty()) {
            QList<SeveridadAlarma> conjunto = conjuntoActual;
            for (const SeveridadAlarma s : std::as_const(pendientes))
                conjunto = alternado(conjunto, s);
            pendientes.clear();
            poner(conjunto);
            const auto error = co_await guardar(usuario, conjunto);
            if (error)
                Registro::depurar(lcAlarmasSilenciadas, u"Error guardando la preferencia: "_s + *error);
        }
    }
    fin.cumplir(true);
}

std::optional<QList<SeveridadAlarma>> AlarmasSilenciadas::leerAntigua()
{
    using namespace AlarmasSilenciadasInterno;
    auto abierta = AlmacenCajas::instancia().abrir(caja);
    if (!abierta) {
        Registro::depurar(lcAlarmasSilenciadas,
                          u"Error leyendo la preferencia local: "_s + abierta.error().mensaje);
        return std::nullopt;
    }
    Caja* c = abierta.valor();
    const auto guardado = c->obtener(claveAntigua);
    // A missing or malformed value is left in the box and counts as nothing to migrate.
    if (!guardado || !guardado->is_array())
        return std::nullopt;
    // Removed as soon as it is read, so the list is not migrated again; a failed removal is only
    // logged and the list is still returned.
    auto borrado = c->borrar(claveAntigua);
    if (!borrado)
        Registro::depurar(lcAlarmasSilenciadas,
                          u"Error leyendo la preferencia local: "_s + borrado.error().mensaje);
    return desdeLista(*guardado);
}

QCoro::Task<std::optional<QString>> AlarmasSilenciadas::guardar(QString usuario,
                                                                QList<SeveridadAlarma> conjunto)
{
    ClienteBackend* cliente = ClienteBackend::instancia();
    if (!cliente)
        co_return u"sin cliente del backend"_s;
    // The whole set is written each time, in its order. An empty set is stored as an empty array,
    // which the next read accepts as a list.
    nlohmann::ordered_json codigos = nlohmann::ordered_json::array();
    for (const SeveridadAlarma s : conjunto)
        codigos.push_back(s.codigoCloud().toStdString());
    nlohmann::ordered_json cambios = nlohmann::ordered_json::object();
    cambios["severidades_silenciadas"] = std::move(codigos);
    const auto r = co_await cliente->desde(u"usuarios"_s).actualizar(cambios).eq(u"id"_s, usuario).ejecutar();
    if (!r.ok())
        co_return FilasBackend::textoError(r.error());
    co_return std::nullopt;
}

QCoro::Task<> AlarmasSilenciadas::alternar(SeveridadAlarma severidad)
{
    using namespace AlarmasSilenciadasInterno;
    poner(alternado(conjuntoActual, severidad));
    const auto id = uid();
    // Without a session the change lives only in memory, until the next fresh load resets it.
    if (!id)
        co_return;
    // Durante la primera lectura del mismo usuario, el cambio se aplica sobre lo leído al acabar.
    if (leyendo && id == uidCargado) {
        pendientes.append(severidad);
        if (carga) {
            const Suceso<bool> enCurso = *carga;
            co_await enCurso;
        }
        co_return;
    }
    // The set is passed by value, so later toggles do not alter what this save sends.
    const auto error = co_await guardar(*id, conjuntoActual);
    if (error)
        Registro::depurar(lcAlarmasSilenciadas, u"Error guardando la preferencia: "_s + *error);
}

void AlarmasSilenciadas::olvidarParaPruebas()
{
    using namespace AlarmasSilenciadasInterno;
    hayCarga = false;
    uidCargado.reset();
    // Makes a read still in flight discard its result instead of writing into the reset state.
    ++generacion;
    carga.reset();
    leyendo = false;
    pendientes.clear();
    // Assigned directly and not through poner, so no change signal is emitted.
    conjuntoActual = {SeveridadAlarma::ninguna};
}
