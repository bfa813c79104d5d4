/*
 * Reads the home tab's data from the backend and the Dravium cloud and turns JSON rows into typed
 * results. The object keeps no data between calls: each load builds its answer in local variables
 * and returns it, or an error text, through Resultado. Permissions and link states are both keyed
 * by the text that clave produces, so a caller can look up one installation in either hash.
 * Failures end a load early, while a missing row or an empty list counts as success.
 */
#include "InicioRepositorio.h"

#include "Dravium/AlarmasDravium.h"
#include "Dravium/AlarmasResumen.h"
#include "Dravium/DraviumCliente.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/FilasBackend.h"

using namespace Qt::StringLiterals;

namespace InicioRepositorioInterno {

// El id de instalación como texto: un entero en cifras, un texto tal cual.
QString clave(const nlohmann::ordered_json& valor)
{
    // The numeric id 42 and the text "42" must give the same key, or lookups across the hashes
    // would miss.
    if (valor.is_number_integer())
        return QString::number(valor.get<qint64>());
    return FilasBackend::texto(valor);
}

} // namespace InicioRepositorioInterno

InicioRepositorio::InicioRepositorio(QObject* padre) : QObject(padre) {}

std::optional<QString> InicioRepositorio::usuarioActual() const
{
    ClienteBackend* cliente = ClienteBackend::instancia();
    if (!cliente || !cliente->auth()->sesionActual())
        return std::nullopt;
    return cliente->auth()->sesionActual()->usuarioId();
}

QCoro::Task<Resultado<InicioRepositorio::DatosUsuario, QString>>
InicioRepositorio::cargarDatosUsuario(QString usuarioId)
{
    ClienteBackend* cliente = ClienteBackend::instancia();
    if (!cliente)
        co_return u"sin cliente del backend"_s;
    // Both requests are created before the first co_await so that they overlap; awaiting the first
    // one here would make the second wait for it.
    auto fila = cliente->desde(u"usuarios"_s).select().eq(u"id"_s, usuarioId).quizaUnico().ejecutar();
    auto permisos = cliente->desde(u"usuario_instalacion_permisos"_s)
                        .select(u"instalacion_id,ver_alarmas"_s)
                        .eq(u"usuario_id"_s, usuarioId)
                        .ejecutar();
    const auto rFila = co_await std::move(fila);
    const auto rPermisos = co_await std::move(permisos);
    if (!rFila.ok())
        co_return FilasBackend::textoError(rFila.error());
    if (!rPermisos.ok())
        co_return FilasBackend::textoError(rPermisos.error());
    DatosUsuario datos;
    // No matching user is not an error: datos is then not an object and fila stays empty.
    if (rFila.valor().datos.is_object())
        datos.fila = rFila.valor().datos;
    for (const auto& p : rPermisos.valor().datos) {
        // p is const, and operator[] on a const JSON object requires the key to exist, so this
        // check must come first.
        if (!p.is_object() || !p.contains("instalacion_id"))
            continue;
        // A missing, null or non-boolean value denies the permission. If an installation appears
        // twice, the last row wins.
        const auto it = p.find("ver_alarmas");
        datos.verAlarmas.insert(InicioRepositorioInterno::clave(p["instalacion_id"]),
                                it != p.end() && it->is_boolean() && it->get<bool>());
    }
    co_return datos;
}

QHash<QString, bool> InicioRepositorio::activasDe(const nlohmann::ordered_json& enlaces)
{
    QHash<QString, bool> activa;
    if (!enlaces.is_array())
        return activa;
    for (const auto& e : enlaces) {
        if (!e.is_object() || !e.contains("instalacion_id"))
            continue;
        const QString k = InicioRepositorioInterno::clave(e["instalacion_id"]);
        const auto it = e.find("activo");
        // The order of the tests matters: get<bool>() throws on a non-boolean value, so it runs
        // only once the type is known.
        const bool valor = it == e.end() || !it->is_boolean() || it->get<bool>();
        // Acts as an OR over the links: rows false, true, false for installation 7 store false,
        // then true, and the last one is skipped.
        if (!activa.value(k, false))
            activa.insert(k, valor);
    }
    return activa;
}

QCoro::Task<Resultado<InicioRepositorio::Instalaciones, QString>>
InicioRepositorio::cargarInstalaciones(std::optional<QStringList> ids)
{
    // An absent list means no id filter, whereas an empty one means nothing is visible and
    // succeeds even without a client.
    if (ids && ids->isEmpty())
        co_return Instalaciones{};
    ClienteBackend* cliente = ClienteBackend::instancia();
    if (!cliente)
        co_return u"sin cliente del backend"_s;
    auto consulta = cliente->desde(u"instalaciones"_s).select().eq(u"baja"_s, false);
    if (ids) {
        std::vector<ValorFiltro> valores;
        for (const QString& id : *ids)
            valores.emplace_back(id);
        consulta.en(u"id"_s, valores);
    }
    consulta.ordenar(u"created_at"_s, false, false);
    auto filas = consulta.ejecutar();
    // The links are not filtered by ids, so activa can hold installations that are not in
    // conPosicion.
    auto enlaces = cliente->desde(u"instalaciones_enlaces"_s).select(u"instalacion_id,activo"_s).ejecutar();
    const auto rFilas = co_await std::move(filas);
    const auto rEnlaces = co_await std::move(enlaces);
    if (!rFilas.ok())
        co_return FilasBackend::textoError(rFilas.error());
    if (!rEnlaces.ok())
        co_return FilasBackend::textoError(rEnlaces.error());
    Instalaciones resultado;
    for (const auto& fila : rFilas.valor().datos) {
        auto tarjeta = Tarjeta::desdeMapa(fila);
        // One row that Tarjeta cannot convert fails the whole load, even if its position would
        // have excluded it.
        if (!tarjeta.ok())
            co_return tarjeta.error();
        if (tarjeta.valor().latitud() && tarjeta.valor().longitud())
            resultado.conPosicion.append(std::move(tarjeta).valor());
    }
    resultado.activa = activasDe(rEnlaces.valor().datos);
    co_return resultado;
}

QCoro::Task<Resultado<std::optional<nlohmann::ordered_json>, QString>>
InicioRepositorio::enlaceDe(qint64 idInstalacion)
{
    ClienteBackend* cliente = ClienteBackend::instancia();
    if (!cliente)
        co_return u"sin cliente del backend"_s;
    const auto r = co_await cliente->desde(u"instalaciones_enlaces"_s)
                       .select(u"id,titulo,imagen_url,activo"_s)
                       .eq(u"instalacion_id"_s, idInstalacion)
                       .ordenar(u"orden"_s, false, false)
                       .limite(1)
                       .quizaUnico()
                       .ejecutar();
    if (!r.ok())
        co_return FilasBackend::textoError(r.error());
    std::optional<nlohmann::ordered_json> enlace;
    if (r.valor().datos.is_object())
        enlace = r.valor().datos;
    co_return enlace;
}

QCoro::Task<Resultado<QList<Alarma>, QString>>
InicioRepositorio::alarmasEnCurso(QPointer<DraviumCliente> cliente, QString uuid, PoliticaAlarmas politica)
{
    // The QPointer reads as null if the client was destroyed before this point.
    if (!cliente)
        co_return u"Sin respuesta del cloud"_s;
    AlarmasDravium alarmas(cliente);
    const auto r = co_await alarmas.deDevice(uuid, u"1,2"_s);
    // The cloud's own error is dropped, so callers cannot tell a failed request from a missing
    // client.
    if (!r.ok())
        co_return u"Sin respuesta del cloud"_s;
    co_return AlarmasResumen::alarmasEnCurso(r.valor(), politica);
}
