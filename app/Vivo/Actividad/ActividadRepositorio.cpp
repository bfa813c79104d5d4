/*
 * Reads an installation's activity through table queries and writes it through one remote call.
 * The two reading methods share one shape: take a local copy of the guarded client pointer, build
 * a query, wait for it, return its error as it came or convert the JSON rows. The three public
 * writing methods work out the detail and the texts, then hand them to _registrar, which does the
 * sending and logs a failure. Absent values travel as JSON null, so building and sending must
 * agree on what an empty optional means.
 */
#include "ActividadRepositorio.h"
#include "Plataforma/Registro.h"

#include "ValorLegible.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/FilasBackend.h"

#include <QSet>

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

Q_LOGGING_CATEGORY(registroActividad, "Actividad")

namespace ActividadRepositorioInterno {

// JSON strings must be UTF-8, and toStdString gives exactly that whatever the system's locale.
std::string utf8(const QString& texto)
{
    return texto.toStdString();
}

// "control", "parametro" y, si no está vacía, "descripcion".
Json detalleDe(const ParametroControl& parametro, const ControlDravium& control)
{
    Json detalle = Json::object();
    detalle["control"] = utf8(control.nombre);
    detalle["parametro"] = utf8(parametro.nombre);
    if (!parametro.descripcion.isEmpty())
        detalle["descripcion"] = utf8(parametro.descripcion);
    return detalle;
}

// A default Json is null. An absent text and an empty text therefore stay different: the first is
// sent as null, the second as "".
Json textoONulo(const std::optional<QString>& texto)
{
    return texto ? Json(texto->toStdString()) : Json();
}

Json lista(const QStringList& nombres)
{
    // Starting from an explicit array makes an empty list come out as [] and not as null, which a
    // default Json would give.
    Json l = Json::array();
    for (const QString& n : nombres)
        l.push_back(utf8(n));
    return l;
}

} // namespace ActividadRepositorioInterno

// The QPointer turns null if the client is destroyed, so each method must test it before use.
ActividadRepositorio::ActividadRepositorio(ClienteBackend* backend, QObject* padre)
    : QObject(padre), _backend(backend ? backend : ClienteBackend::instancia())
{}

QCoro::Task<ResultadoBackend<QList<EntradaActividad>>>
ActividadRepositorio::listar(qint64 instalacionId, qint64 desplazamiento, std::optional<QStringList> tipos,
                             std::optional<QString> usuario, std::optional<QDateTime> desde,
                             std::optional<QDateTime> hasta)
{
    // The local copy lives in the coroutine's own frame. Nothing after the wait reads a member, so
    // the repository may go away while the query runs.
    QPointer<ClienteBackend> backend = _backend;
    if (!backend)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    ConsultaTabla consulta = backend->desde(u"instalacion_actividad"_s);
    consulta
        .select(u"id, usuario_nombre, usuario_es_admin, tipo, campo, valor_anterior, valor_nuevo, detalle, "
                u"created_at"_s)
        .eq(u"instalacion_id"_s, instalacionId);
    // No list means no filter on the type. A list that is present but empty still adds the filter,
    // with no values in it.
    if (tipos) {
        std::vector<ValorFiltro> valores;
        for (const QString& t : *tipos)
            valores.emplace_back(t);
        consulta.en(u"tipo"_s, valores);
    }
    if (usuario)
        consulta.eq(u"usuario_nombre"_s, *usuario);
    // Both date limits are inclusive. They go to UTC first, so the comparison does not depend on
    // the computer's time zone.
    if (desde)
        consulta.gte(u"created_at"_s, desde->toUTC().toString(Qt::ISODateWithMs));
    if (hasta)
        consulta.lte(u"created_at"_s, hasta->toUTC().toString(Qt::ISODateWithMs));
    // Several rows can share the same created_at; the id settles their order, so that a row does
    // not jump between pages. The range includes both ends, hence the -1: an offset of 40 asks for
    // rows 40 to 79, which is 40 rows.
    consulta.ordenar(u"created_at"_s, false)
        .ordenar(u"id"_s, false, false)
        .rango(desplazamiento, desplazamiento + tamanoPagina - 1);
    const auto respuesta = co_await consulta.ejecutar();
    if (!respuesta)
        co_return respuesta.error();
    // Data that is not an array gives an empty page, not an error.
    QList<EntradaActividad> entradas;
    if (respuesta->datos.is_array())
        for (const Json& fila : respuesta->datos)
            entradas.append(EntradaActividad::desdeFila(fila));
    co_return entradas;
}

QCoro::Task<ResultadoBackend<QStringList>> ActividadRepositorio::usuarios(qint64 instalacionId)
{
    QPointer<ClienteBackend> backend = _backend;
    if (!backend)
        co_return ErrorBackend::deRed(u"Sin cliente del backend"_s);
    ConsultaTabla consulta = backend->desde(u"instalacion_actividad"_s);
    consulta.select(u"usuario_nombre"_s)
        .eq(u"instalacion_id"_s, instalacionId)
        .ordenar(u"usuario_nombre"_s, false, false)
        .limite(2000);
    const auto respuesta = co_await consulta.ejecutar();
    if (!respuesta)
        co_return respuesta.error();
    QStringList nombres;
    // The set answers quickly whether a name was already seen, while the list keeps the order of
    // arrival. Rows without a readable name are skipped.
    QSet<QString> vistos;
    if (respuesta->datos.is_array())
        for (const Json& fila : respuesta->datos)
            if (const auto nombre = FilasBackend::textoDe(fila, "usuario_nombre"))
                if (!vistos.contains(*nombre)) {
                    vistos.insert(*nombre);
                    nombres.append(*nombre);
                }
    // The final order is made here and does not rely on how the database compares letters. "Ana"
    // and "ana" count as two names; they compare equal in this sort, and being stable it leaves
    // them as they came.
    std::stable_sort(nombres.begin(), nombres.end(),
                     [](const QString& a, const QString& b) { return a.toLower() < b.toLower(); });
    co_return nombres;
}

// Parameters are taken by value because the coroutine can outlive the caller's variables;
// references could dangle after the first wait.
QCoro::Task<> ActividadRepositorio::registrarConsigna(std::optional<double> valorAnterior,
                                                      ParametroControl parametro, ControlDravium control,
                                                      qint64 instalacionId, double valorNuevo)
{
    Json detalle = ActividadRepositorioInterno::detalleDe(parametro, control);
    // The key is added just for configuration parameters; in the others it is absent, not null.
    if (parametro.categoria == CategoriaParametro::configuracion)
        detalle["categoria"] = "configuracion";
    // When the previous value is unknown this stays empty and is sent as null, so it cannot be
    // mistaken for a real zero.
    std::optional<QString> anterior;
    if (valorAnterior)
        anterior = valorLegible(parametro, *valorAnterior);
    co_await _registrar(std::move(detalle), instalacionId, u"consigna"_s, anterior,
                        valorLegible(parametro, valorNuevo));
}

// A command has no before or after, so the default arguments of _registrar leave both values null.
QCoro::Task<> ActividadRepositorio::registrarComando(ParametroControl parametro, ControlDravium control,
                                                     qint64 instalacionId)
{
    co_await _registrar(ActividadRepositorioInterno::detalleDe(parametro, control), instalacionId,
                        u"comando"_s);
}

QCoro::Task<> ActividadRepositorio::registrarVistaControl(QString clave, QString nombreEquipo,
                                                          qint64 instalacionId, QStringList mostrados,
                                                          QStringList ocultados, QStringList graficaOn,
                                                          QStringList graficaOff)
{
    using ActividadRepositorioInterno::lista;
    // If the four lists are empty there is no detail at all, not even the name of the device, and
    // null is sent. Otherwise just the lists with something in them get a key: showing one
    // parameter gives "control" and "mostrados".
    std::optional<Json> detalle;
    if (!mostrados.isEmpty() || !ocultados.isEmpty() || !graficaOn.isEmpty() || !graficaOff.isEmpty()) {
        detalle = Json::object();
        (*detalle)["control"] = nombreEquipo.toStdString();
        if (!mostrados.isEmpty())
            (*detalle)["mostrados"] = lista(mostrados);
        if (!ocultados.isEmpty())
            (*detalle)["ocultados"] = lista(ocultados);
        if (!graficaOn.isEmpty())
            (*detalle)["grafica_on"] = lista(graficaOn);
        if (!graficaOff.isEmpty())
            (*detalle)["grafica_off"] = lista(graficaOff);
    }
    co_await _registrar(std::move(detalle), instalacionId, u"vista_control"_s, std::nullopt, std::nullopt,
                        clave);
}

// No toca el repositorio tras la espera: el cliente se copió antes.
QCoro::Task<> ActividadRepositorio::_registrar(std::optional<Json> detalle, qint64 instalacionId,
                                               QString tipo, std::optional<QString> anterior,
                                               std::optional<QString> nuevo, std::optional<QString> clave)
{
    QPointer<ClienteBackend> backend = _backend;
    if (!backend) {
        Registro::depurar(registroActividad,
                          u"No se pudo registrar "_s + tipo + u": sin cliente del backend"_s);
        co_return;
    }
    using ActividadRepositorioInterno::textoONulo;
    Json parametros = Json::object();
    // The object carries the same six keys in each call; what does not apply is null, not missing.
    parametros["p_instalacion_id"] = instalacionId;
    parametros["p_tipo"] = tipo.toStdString();
    parametros["p_anterior"] = textoONulo(anterior);
    parametros["p_nuevo"] = textoONulo(nuevo);
    parametros["p_detalle"] = detalle ? *detalle : Json();
    parametros["p_clave_agrupacion"] = textoONulo(clave);
    const auto respuesta = co_await backend->rpc(u"registrar_actividad_control"_s, std::move(parametros));
    if (!respuesta)
        Registro::depurar(registroActividad,
                          u"No se pudo registrar "_s + tipo + u": "_s + respuesta.error().texto());
}
