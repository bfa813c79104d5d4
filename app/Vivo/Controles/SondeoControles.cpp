/*
 * Runs polling passes: it reads the equipment, then the parameters of each one, merges them over
 * the lists in the input and delivers a single result. _pasada drives this as a coroutine, using
 * equiposDe and dispositivoDe to choose the cloud device to ask, and fusionar and mismoValor to
 * detect changes. The client is kept between passes and replaced when the token changes. After a
 * wait, a pass must ask _sigue before touching the object, since closing wakes up the passes in
 * progress.
 */
#include "SondeoControles.h"

#include "ControlesController.h"

#include "Dravium/ControlesDravium.h"
#include "Dravium/DraviumCliente.h"

#include <cmath>
#include <exception>

using namespace Qt::StringLiterals;

namespace SondeoControlesInterno {

const ParametroControl* conIdSondeo(const QList<ParametroControl>& lista, qint64 id)
{
    for (const ParametroControl& p : lista)
        if (p.id == id)
            return &p;
    return nullptr;
}

// Rethrowing is the way to recover the type behind an exception_ptr; anything not derived from
// std::exception has no text to offer and gets a fixed one.
QString textoExcepcionSondeo(const std::exception_ptr& excepcion)
{
    try {
        std::rethrow_exception(excepcion);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return u"excepción desconocida"_s;
    }
}

} // namespace SondeoControlesInterno

namespace SondeoControlesFusion {

// Later layers win: the old parameter, then the state read, then the pending written value. If the
// equipment still reports 20 and a write of 22 awaits confirmation, the result holds 22. With a
// null or failed reading, or an id absent from it, the old parameter stays as the base.
ParametroControl fusionar(const QString& controlUuid, const ParametroControl& parametro,
                          const SalidaSondeo::LecturaParametros* estado,
                          const QHash<ClaveParametro, double>& fijados)
{
    ParametroControl fusionado = parametro;
    if (estado && estado->ok())
        if (const ParametroControl* item = SondeoControlesInterno::conIdSondeo(estado->valor(), parametro.id))
            fusionado = parametro.conEstado(*item);
    if (!fijados.isEmpty()) {
        const auto fijado = fijados.constFind({controlUuid, parametro.id});
        if (fijado != fijados.cend())
            return fusionado.conValor(*fijado);
    }
    return fusionado;
}

// A missing value equals nothing, not even another missing one, and a difference of exactly the
// tolerance already counts as a change.
bool mismoValor(std::optional<double> a, std::optional<double> b)
{
    return a && b && std::abs(*a - *b) < ControlesController::tolerancia;
}

std::optional<QString> dispositivoDe(const QHash<QString, ControlAjeno>& ajenos,
                                     const std::optional<QString>& propio, const QString& uuid)
{
    const auto ajeno = ajenos.constFind(uuid);
    if (ajeno != ajenos.cend())
        return ajeno->cloud();
    return propio;
}

QCoro::Task<ResultadoDravium<QList<ControlDravium>>> equiposDe(DraviumCliente* cliente, QList<QString> uuids,
                                                               QHash<QString, ControlAjeno> ajenos,
                                                               std::optional<QString> propio)
{
    QList<QString> otros;
    bool algunoPropio = false;
    for (const QString& uuid : uuids) {
        const auto ajeno = ajenos.constFind(uuid);
        if (ajeno == ajenos.cend())
            algunoPropio = true;
        else if (!otros.contains(ajeno->cloud()))
            otros.append(ajeno->cloud());
    }
    ControlesDravium dravium(cliente);
    // With no equipment from other devices a single request is enough, and its answer is returned
    // whole, without the ownership filter used below.
    if (otros.isEmpty())
        co_return co_await dravium.deDevice(propio);

    QList<std::optional<QString>> dispositivos;
    if (algunoPropio)
        dispositivos.append(propio);
    for (const QString& a : otros)
        dispositivos.append(a);
    // QCoro tasks start when created, so filling the vector first puts all the requests in flight
    // together; awaiting each one as it was created would run them in sequence.
    std::vector<QCoro::Task<ResultadoDravium<QList<ControlDravium>>>> pedir;
    for (const auto& d : dispositivos)
        pedir.push_back(dravium.deDevice(d));
    QList<ControlDravium> reunidos;
    bool algunoBien = false;
    std::optional<ErrorDravium> primerError;
    for (qsizetype i = 0; i < dispositivos.size(); ++i) {
        auto r = co_await std::move(pedir[static_cast<std::size_t>(i)]);
        if (!r) {
            if (!primerError)
                primerError = r.error();
            continue;
        }
        algunoBien = true;
        for (const ControlDravium& c : r.valor()) {
            const auto dueno = ajenos.constFind(c.uuid);
            // Each item is accepted only from the device it is assigned to. If device Q was asked
            // because of B and also returns C, which is not in ajenos, C belongs to propio and is
            // dropped here. This also avoids taking the same equipment from two answers.
            const std::optional<QString> de =
                dueno != ajenos.cend() ? std::optional<QString>(dueno->cloud()) : propio;
            if (de == dispositivos[i])
                reunidos.append(c);
        }
    }
    // A partial failure still counts as success: the equipment of the failed device is simply
    // absent, and the pass keeps its earlier data.
    if (!algunoBien && primerError)
        co_return *primerError;
    co_return ExitoDravium<QList<ControlDravium>>{std::move(reunidos)};
}

} // namespace SondeoControlesFusion

SondeoControles::SondeoControles(QObject* principal, Entrega entregar)
    : _entregar(std::move(entregar)), _reloj(principal, this)
{}

// Cerrar el cliente reanuda las pasadas en curso, que ven `_cerrando` y acaban sin entregar.
SondeoControles::~SondeoControles()
{
    // Must be set before closing the client, because the passes that this resumes look at the
    // flag.
    _cerrando = true;
    if (_cliente)
        _cliente->cerrar();
    // Deleted here and not left to the QObject parent, which would do it after the members are
    // destroyed: the client holds a pointer to _reloj.
    delete _cliente.data();
}

DraviumCliente* SondeoControles::_clienteCon(const std::optional<QString>& token)
{
    if (_cliente && _cliente->token() != token) {
        // The old client is closed at once but deleted from the event loop, as suspended requests
        // may still be using it. Clearing the pointer makes the next block create the replacement.
        _cliente->cerrar();
        _cliente->deleteLater();
        _cliente = nullptr;
    }
    if (!_cliente) {
        _cliente = new DraviumCliente(token, nullptr, this);
        _cliente->setReloj(&_reloj);
    }
    return _cliente;
}

void SondeoControles::pasar(std::shared_ptr<const EntradaSondeo> entrada)
{
    // The returned task is dropped on purpose: the coroutine goes on by itself, and this call
    // returns at its first suspension.
    _pasada(std::move(entrada));
}

// Los equipos primero, luego el estado de todos a la vez; al final funde sobre las listas de la
// entrada y entrega. Tras cada espera sigue solo si el sondeo no se está cerrando.
QCoro::Task<> SondeoControles::_pasada(std::shared_ptr<const EntradaSondeo> entrada)
{
    using namespace SondeoControlesFusion;
    QPointer<SondeoControles> vivo(this);
    auto salida = std::make_shared<SalidaSondeo>();
    salida->entrada = entrada;
    // Starting from the input's list means that equipment the cloud fails to return keeps its
    // previous data.
    salida->controles = entrada->controles;
    try {
        _reloj.setDelegar(entrada->relojDelegado);
        const QPointer<DraviumCliente> cliente = _clienteCon(entrada->token);
        QList<QString> uuids;
        for (const ControlDravium& c : entrada->controles)
            uuids.append(c.uuid);
        const auto equipos = co_await equiposDe(cliente.data(), uuids, entrada->ajenos, entrada->dispositivo);
        if (!_sigue(vivo))
            co_return;
        if (equipos) {
            for (ControlDravium& c : salida->controles)
                for (const ControlDravium& nuevo : equipos.valor())
                    if (nuevo.uuid == c.uuid) {
                        // Compared before the assignment below overwrites the old values. Other
                        // differences are copied too, but do not raise the flag.
                        if (nuevo.enLinea != c.enLinea || nuevo.alarmasActivas != c.alarmasActivas)
                            salida->cambioEquipos = true;
                        c = nuevo;
                        break;
                    }
        }
        for (const ControlDravium& c : salida->controles)
            salida->uuids.append(c.uuid);
        ControlesDravium dravium(cliente.data());
        std::vector<QCoro::Task<SalidaSondeo::LecturaParametros>> pedir;
        for (const QString& uuid : std::as_const(salida->uuids))
            pedir.push_back(
                dravium.parametrosDe(dispositivoDe(entrada->ajenos, entrada->dispositivo, uuid), uuid, true));
        // Awaited in creation order, so estados[i] always belongs to uuids[i]. The loop touches
        // only the coroutine's own data, which is why a single check after it is enough.
        for (auto& t : pedir)
            salida->estados.push_back(co_await std::move(t));
        if (!_sigue(vivo))
            co_return;

        for (qsizetype i = 0; i < salida->uuids.size(); ++i) {
            const QString& uuid = salida->uuids[i];
            const auto lista = entrada->parametros.constFind(uuid);
            if (lista == entrada->parametros.cend())
                continue;
            const SalidaSondeo::LecturaParametros& estado = salida->estados[static_cast<std::size_t>(i)];
            QList<ParametroControl> nueva;
            for (qsizetype j = 0; j < lista->size(); ++j) {
                const ParametroControl& viejo = lista->at(j);
                ParametroControl nuevo = fusionar(uuid, viejo, &estado, entrada->fijados);
                // The same value with a newer ultimoCambio still replaces the parameter, though it
                // adds no point to the graph.
                if (mismoValor(nuevo.valor, viejo.valor) && nuevo.ultimoCambio == viejo.ultimoCambio)
                    continue;
                // The list is copied at its first change, so an empty nueva means that nothing
                // changed and the input's list is never modified.
                if (nueva.isEmpty())
                    nueva = *lista;
                // Has to come before nuevo is moved into the list. A pending write counts as well:
                // going from 20 to a fixed 22 adds a point at 22.
                if (nuevo.valor && !mismoValor(nuevo.valor, viejo.valor) &&
                    entrada->graficados.contains({uuid, nuevo.id}))
                    salida->puntos.append({ClaveParametro{uuid, nuevo.id}, *nuevo.valor});
                nueva[j] = std::move(nuevo);
            }
            if (!nueva.isEmpty()) {
                salida->cambioParametros = true;
                salida->cambiadas.insert(uuid, std::move(nueva));
            }
        }
    } catch (...) {
        // A failed pass is delivered too, with this text and whatever had been merged before the
        // exception.
        salida->fallo = SondeoControlesInterno::textoExcepcionSondeo(std::current_exception());
    }
    // Checked again because the exception may have arrived after a wait during which the object
    // was closed or destroyed.
    if (_sigue(vivo))
        _entregar(std::move(salida));
}
