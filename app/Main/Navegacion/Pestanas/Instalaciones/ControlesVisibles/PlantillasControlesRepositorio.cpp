/*
 * Reads and changes control templates, their groups and their links to equipment through the
 * backend client, as coroutines that return either a value or an `ErrorBackend`. Reads go from a
 * table query through `filas` or `registros`, which turn an unreadable answer into an error, and
 * some then combine two queries in memory. Several changes call backend functions by name; those
 * that need only success or failure share `llamar`. The repository keeps no results between calls,
 * only a guarded pointer to the client, which is copied into the coroutine before use.
 */
#include "PlantillasControlesRepositorio.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Backend/SesionBackend.h"

#include <algorithm>
#include <vector>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace PlantillasControlesRepositorioInterno {

ErrorBackend sinCliente()
{
    return ErrorBackend::deRed(u"Sin cliente del backend"_s);
}

// Una respuesta que llegó pero no se puede leer: un fallo para quien llama, con su estado.
ErrorBackend noValida(const QString& que)
{
    // The state is 200 because the request itself was answered; `codigo` is what lets a caller
    // tell this apart from a network or backend failure.
    ErrorBackend e;
    e.codigo = u"respuesta_no_valida"_s;
    e.mensaje = u"[Plantillas] "_s + que;
    e.estado = 200;
    return e;
}

// Las filas de una lectura, o el fallo.
ResultadoBackend<Json> filas(const ResultadoBackend<RespuestaBackend>& r)
{
    // A failed request passes through unchanged, so its own code and state reach the caller. An
    // empty array is a success with no rows.
    if (!r)
        return r.error();
    if (!r->datos.is_array())
        return noValida(u"la respuesta no es una lista"_s);
    return r->datos;
}

// Una lista de registros leídos fila a fila con `desdeFila`; el primer fallo corta.
template <typename T> ResultadoBackend<QList<T>> registros(const ResultadoBackend<RespuestaBackend>& r)
{
    // `T` needs a static `desdeFila` that returns the record or a text with the reason. The result
    // is all or nothing: with three rows and a bad second one, the caller gets the error and not
    // the first record.
    const auto lista = filas(r);
    if (!lista)
        return lista.error();
    QList<T> salida;
    salida.reserve(static_cast<qsizetype>(lista->size()));
    for (const Json& f : *lista) {
        auto registro = T::desdeFila(f);
        if (!registro)
            return noValida(registro.error());
        salida.append(std::move(registro).valor());
    }
    return salida;
}

// Reads a required integer straight from a raw row, for queries whose rows are not turned into
// records. A row that is not an object gives the same error as a missing key, because the lookup
// is replaced by `end()`.
Resultado<qint64, QString> enteroDe(const Json& fila, const char* clave)
{
    const auto it = fila.is_object() ? fila.find(clave) : fila.end();
    if (it != fila.end() && it->is_number_integer())
        if (const auto n = FilasBackend::entero64(*it))
            return *n;
    return QString(QString::fromUtf8(clave) + u" no es un número entero"_s);
}

Json texto(const QString& t)
{
    return t.toStdString();
}

Json textoOpcional(const std::optional<QString>& t)
{
    // An absent value becomes JSON null, so the argument is still sent under its name instead of
    // being left out.
    return t ? Json(t->toStdString()) : Json();
}

Json ids(const QSet<qint64>& conjunto)
{
    // A `QSet` has no fixed order, so the ids are sorted to make equal sets give equal requests:
    // {9, 2, 5} is sent as [2, 5, 9]. An empty set is sent as [].
    std::vector<qint64> lista(conjunto.begin(), conjunto.end());
    std::sort(lista.begin(), lista.end());
    return Json(lista);
}

Json parametrosJson(const QList<ParametroPlantilla>& parametros)
{
    // Starting from `array()` makes an empty parameter list travel as [] and not as null.
    Json lista = Json::array();
    for (const ParametroPlantilla& p : parametros)
        lista.push_back(p.toJson());
    return lista;
}

Json delEquipo(qint64 instalacionId, const QString& controlUuid)
{
    // The two arguments that identify one piece of equipment. Callers add their own keys to this
    // object before sending it.
    Json j = Json::object();
    j["p_instalacion_id"] = instalacionId;
    j["p_control_uuid"] = texto(controlUuid);
    return j;
}

Json dePlantilla(qint64 plantillaId)
{
    Json j = Json::object();
    j["p_plantilla_id"] = plantillaId;
    return j;
}

// Una función del backend de la que solo importa si salió bien.
QCoro::Task<ResultadoBackend<Nada>> llamar(QPointer<ClienteBackend> cliente, QString funcion, Json parametros)
{
    // The arguments are taken by value because they must live in the coroutine while it is
    // suspended; references to a caller's locals could dangle. This check also serves the methods
    // that pass `_cliente` straight here.
    if (!cliente)
        co_return sinCliente();
    const auto r = co_await cliente->rpc(funcion, std::move(parametros));
    if (!r)
        co_return r.error();
    co_return Nada{};
}

// Ordena los usos por instalación y por equipo, sin mirar mayúsculas.
void ordenarUsos(QList<UsoPlantilla>& usos)
{
    // The sort is stable, so uses whose installation and equipment names differ only in case keep
    // the order in which the backend gave them.
    std::stable_sort(usos.begin(), usos.end(), [](const UsoPlantilla& a, const UsoPlantilla& b) {
        const int instalacion = a.instalacionNombre.toLower().compare(b.instalacionNombre.toLower());
        if (instalacion != 0)
            return instalacion < 0;
        return a.controlNombre.toLower() < b.controlNombre.toLower();
    });
}

QString claveEquipo(qint64 instalacionId, const QString& controlUuid)
{
    // Joins both parts because the counts are kept per equipment within an installation: 12 and
    // "abc" give "12|abc". The number never contains the bar, so two different pairs cannot
    // produce the same key.
    return QString::number(instalacionId) + u'|' + controlUuid;
}

} // namespace PlantillasControlesRepositorioInterno

// A null client means the shared instance. If that is null too, the methods that need the client
// report it as an error when they are called.
PlantillasControlesRepositorio::PlantillasControlesRepositorio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _cliente(cliente ? cliente : ClienteBackend::instancia())
{}

QCoro::Task<ResultadoBackend<QList<GrupoPlantillasControles>>> PlantillasControlesRepositorio::listarGrupos()
{
    using namespace PlantillasControlesRepositorioInterno;
    // A local guarded copy, so the rest of the coroutine does not depend on the repository's own
    // member after a suspension. The pointer turns null if the client is destroyed.
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return sinCliente();
    const auto r = co_await cliente->desde(u"plantillas_controles_grupos"_s)
                       .select(u"id, nombre"_s)
                       .ordenar(u"nombre"_s)
                       .ejecutar();
    co_return registros<GrupoPlantillasControles>(r);
}

QCoro::Task<ResultadoBackend<GrupoPlantillasControles>>
PlantillasControlesRepositorio::crearGrupo(QString nombre)
{
    using namespace PlantillasControlesRepositorioInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return sinCliente();
    Json fila = Json::object();
    fila["nombre"] = texto(nombre);
    // `unico` asks for a single row, so `datos` is read below as one object and not as a list.
    // `devolver` brings back the id that the new group needs in order to be returned as a record.
    const auto r = co_await cliente->desde(u"plantillas_controles_grupos"_s)
                       .insertar(fila)
                       .devolver(u"id, nombre"_s)
                       .unico()
                       .ejecutar();
    if (!r)
        co_return r.error();
    auto grupo = GrupoPlantillasControles::desdeFila(r->datos);
    if (!grupo)
        co_return noValida(grupo.error());
    co_return std::move(grupo).valor();
}

QCoro::Task<ResultadoBackend<Nada>> PlantillasControlesRepositorio::renombrarGrupo(qint64 grupoId,
                                                                                   QString nombre)
{
    using namespace PlantillasControlesRepositorioInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return sinCliente();
    Json cambio = Json::object();
    cambio["nombre"] = texto(nombre);
    // The `eq` filter limits the change to this group. Only the error is examined afterwards, so
    // success does not tell the caller how many rows matched.
    const auto r = co_await cliente->desde(u"plantillas_controles_grupos"_s)
                       .actualizar(cambio)
                       .eq(u"id"_s, grupoId)
                       .ejecutar();
    if (!r)
        co_return r.error();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<Nada>> PlantillasControlesRepositorio::borrarGrupo(qint64 grupoId)
{
    using namespace PlantillasControlesRepositorioInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return sinCliente();
    // The filter has to come before `ejecutar`, since it is what confines the deletion to one
    // group.
    const auto r =
        co_await cliente->desde(u"plantillas_controles_grupos"_s).borrar().eq(u"id"_s, grupoId).ejecutar();
    if (!r)
        co_return r.error();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<QList<PlantillaControles>>> PlantillasControlesRepositorio::listar()
{
    using namespace PlantillasControlesRepositorioInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return sinCliente();
    // Las dos a la vez: cada tarea arranca al crearla y se espera después.
    auto tareaPlantillas =
        cliente->desde(u"plantillas_controles"_s)
            .select(u"id, nombre, library, modelo_nombre, referencia_cloud_uuid, referencia_control_uuid, "
                    u"grupo_id, plantillas_controles_parametros(library_parameter, nombre, modo_grafica)"_s)
            .ordenar(u"nombre"_s, false, false)
            .ejecutar();
    auto tareaUsos = cliente->desde(u"instalacion_control_plantilla"_s).select(u"plantilla_id"_s).ejecutar();
    // Both tasks are awaited before either result is examined, so a failure in the first does not
    // return while the second is still running. If both fail, the caller gets the error from the
    // templates.
    auto plantillas = registros<PlantillaControles>(co_await tareaPlantillas);
    const auto usos = filas(co_await tareaUsos);
    if (!plantillas)
        co_return plantillas.error();
    if (!usos)
        co_return usos.error();
    // Counts link rows per template: ids 4, 4 and 7 give 2 for template 4 and 1 for template 7. A
    // template without links gets 0 below. One unreadable id fails the whole listing instead of
    // giving a count that is too low.
    QHash<qint64, int> cuenta;
    for (const Json& f : *usos) {
        const auto id = enteroDe(f, "plantilla_id");
        if (!id)
            co_return noValida(id.error());
        ++cuenta[id.valor()];
    }
    QList<PlantillaControles> lista = std::move(plantillas).valor();
    for (PlantillaControles& p : lista)
        p.usos = cuenta.value(p.id, 0);
    co_return lista;
}

QCoro::Task<ResultadoBackend<PlantillasDeInstalacion>>
PlantillasControlesRepositorio::deInstalacion(qint64 instalacionId)
{
    using namespace PlantillasControlesRepositorioInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return sinCliente();
    // Started together with the exceptions query, since neither needs the other's result; both are
    // awaited further down.
    auto tareaPlantillas = cliente->desde(u"instalacion_control_plantilla"_s)
                               .select(u"control_uuid, plantilla_id"_s)
                               .eq(u"instalacion_id"_s, instalacionId)
                               .ejecutar();
    auto tareaExcepciones = cliente->desde(u"instalacion_control_excepciones"_s)
                                .select(u"control_uuid, library_parameter"_s)
                                .eq(u"instalacion_id"_s, instalacionId)
                                .ejecutar();
    const auto plantillas = filas(co_await tareaPlantillas);
    const auto excepciones = filas(co_await tareaExcepciones);
    if (!plantillas)
        co_return plantillas.error();
    if (!excepciones)
        co_return excepciones.error();
    PlantillasDeInstalacion deLaInstalacion;
    for (const Json& f : *plantillas) {
        const auto id = enteroDe(f, "plantilla_id");
        if (!id)
            co_return noValida(id.error());
        // `insert` replaces an earlier value, so if a control came in two rows the later one would
        // decide its template.
        deLaInstalacion.plantillaPorControl.insert(
            FilasBackend::textoComoSea(f, "control_uuid").value_or(QString()), id.valor());
    }
    for (const Json& f : *excepciones) {
        const auto numero = enteroDe(f, "library_parameter");
        if (!numero)
            co_return noValida(numero.error());
        // The index operator creates the set at a control's first exception, and repeated numbers
        // collapse into one. Exceptions are kept even for a control that has no entry in
        // `plantillaPorControl`.
        deLaInstalacion
            .excepcionesPorControl[FilasBackend::textoComoSea(f, "control_uuid").value_or(QString())]
            .insert(numero.valor());
    }
    co_return deLaInstalacion;
}

QCoro::Task<ResultadoBackend<QList<UsoPlantilla>>> PlantillasControlesRepositorio::usos(qint64 plantillaId)
{
    using namespace PlantillasControlesRepositorioInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return sinCliente();
    const auto r =
        co_await cliente->desde(u"instalacion_control_plantilla"_s)
            .select(u"instalacion_id, control_uuid, control_nombre, instalaciones(nombre, cliente, baja)"_s)
            .eq(u"plantilla_id"_s, plantillaId)
            .ejecutar();
    auto usos = registros<UsoPlantilla>(r);
    if (!usos)
        co_return usos.error();
    QList<UsoPlantilla> lista = std::move(usos).valor();
    // With no uses there are no installations to filter by, so the second query is skipped.
    if (lista.isEmpty())
        co_return lista;
    // Checked again because the client may have been destroyed while the first query was
    // suspended, and it is about to be used for another one.
    if (!cliente)
        co_return sinCliente();

    // Installation ids without repeats, in order of first appearance: uses in 3, 3 and 8 give [3,
    // 8]. Several pieces of equipment in one installation would otherwise repeat the same filter
    // value.
    std::vector<ValorFiltro> instalaciones;
    QSet<qint64> vistas;
    for (const UsoPlantilla& u : lista)
        if (!vistas.contains(u.instalacionId)) {
            vistas.insert(u.instalacionId);
            instalaciones.emplace_back(u.instalacionId);
        }
    // The filter is by installation only, so this can also bring exceptions of equipment that
    // follows another template. They are counted too, but the lookup by installation and control
    // below never asks for them.
    const auto excepciones = filas(co_await cliente->desde(u"instalacion_control_excepciones"_s)
                                       .select(u"instalacion_id, control_uuid"_s)
                                       .en(u"instalacion_id"_s, instalaciones)
                                       .ejecutar());
    if (!excepciones)
        co_return excepciones.error();
    QHash<QString, int> cuenta;
    for (const Json& f : *excepciones) {
        const auto instalacion = enteroDe(f, "instalacion_id");
        if (!instalacion)
            co_return noValida(instalacion.error());
        ++cuenta[claveEquipo(instalacion.valor(),
                             FilasBackend::textoComoSea(f, "control_uuid").value_or(QString()))];
    }
    // Matching needs both parts of the key, so two exceptions on "12|abc" give 2 to that equipment
    // and nothing to a control "abc" in installation 15. Equipment without exceptions gets 0.
    for (UsoPlantilla& u : lista)
        u.excepciones = cuenta.value(claveEquipo(u.instalacionId, u.controlUuid), 0);
    ordenarUsos(lista);
    co_return lista;
}

QCoro::Task<ResultadoBackend<Nada>> PlantillasControlesRepositorio::mover(qint64 plantillaId,
                                                                          std::optional<qint64> grupoId)
{
    using namespace PlantillasControlesRepositorioInterno;
    Json parametros = dePlantilla(plantillaId);
    // No group is sent as an explicit null, so the backend function receives the argument in both
    // cases.
    parametros["p_grupo_id"] = grupoId ? Json(*grupoId) : Json();
    co_return co_await llamar(_cliente, u"mover_plantilla_controles"_s, std::move(parametros));
}

QCoro::Task<ResultadoBackend<Nada>> PlantillasControlesRepositorio::renombrar(qint64 plantillaId,
                                                                              QString nombre)
{
    using namespace PlantillasControlesRepositorioInterno;
    Json parametros = dePlantilla(plantillaId);
    // Adds the new name to the object that already identifies the template; `llamar` then checks
    // the client and reduces the answer to success or failure.
    parametros["p_nombre"] = texto(nombre);
    co_return co_await llamar(_cliente, u"renombrar_plantilla_controles"_s, std::move(parametros));
}

QCoro::Task<ResultadoBackend<Nada>> PlantillasControlesRepositorio::borrar(qint64 plantillaId)
{
    using namespace PlantillasControlesRepositorioInterno;
    // The template id is the only argument, so the base object is sent as it is.
    co_return co_await llamar(_cliente, u"borrar_plantilla_controles"_s, dePlantilla(plantillaId));
}

QCoro::Task<ResultadoBackend<int>>
PlantillasControlesRepositorio::guardarParametros(qint64 plantillaId, QList<ParametroPlantilla> parametros)
{
    using namespace PlantillasControlesRepositorioInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return sinCliente();
    Json argumentos = dePlantilla(plantillaId);
    // The complete list goes in one call, in the order received; an empty list is sent as such and
    // is not treated as nothing to do.
    argumentos["p_parametros"] = parametrosJson(parametros);
    const auto r = co_await cliente->rpc(u"guardar_parametros_plantilla"_s, std::move(argumentos));
    if (!r)
        co_return r.error();
    // A null answer counts as zero, while any other answer that is not an integer is an error. The
    // two checks must stay in this order, because null would fail the integer test too.
    if (r->datos.is_null())
        co_return 0;
    const auto equipos = r->datos.is_number_integer() ? FilasBackend::entero64(r->datos) : std::nullopt;
    if (!equipos)
        co_return noValida(u"guardar_parametros_plantilla no dio un número"_s);
    co_return static_cast<int>(*equipos);
}

QCoro::Task<ResultadoBackend<qint64>>
PlantillasControlesRepositorio::crear(QString nombre, QString library, std::optional<QString> modeloNombre,
                                      std::optional<QString> referenciaCloudUuid,
                                      std::optional<QString> referenciaControlUuid,
                                      QList<ParametroPlantilla> parametros)
{
    using namespace PlantillasControlesRepositorioInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return sinCliente();
    Json argumentos = Json::object();
    argumentos["p_nombre"] = texto(nombre);
    argumentos["p_library"] = texto(library);
    // The three optional texts go as null when absent, so the function gets the same six argument
    // names in every call.
    argumentos["p_modelo_nombre"] = textoOpcional(modeloNombre);
    argumentos["p_referencia_cloud_uuid"] = textoOpcional(referenciaCloudUuid);
    argumentos["p_referencia_control_uuid"] = textoOpcional(referenciaControlUuid);
    argumentos["p_parametros"] = parametrosJson(parametros);
    const auto r = co_await cliente->rpc(u"crear_plantilla_controles"_s, std::move(argumentos));
    if (!r)
        co_return r.error();
    // Unlike in `guardarParametros`, null is a failure here: a creation without an id would leave
    // the caller with nothing to refer to the template by.
    const auto id = r->datos.is_number_integer() ? FilasBackend::entero64(r->datos) : std::nullopt;
    if (!id)
        co_return noValida(u"crear_plantilla_controles no dio un id numérico"_s);
    co_return *id;
}

QCoro::Task<ResultadoBackend<Nada>> PlantillasControlesRepositorio::aplicar(qint64 instalacionId,
                                                                            QString controlUuid,
                                                                            qint64 plantillaId,
                                                                            QString controlNombre)
{
    using namespace PlantillasControlesRepositorioInterno;
    // Equipment and template are identified separately, the first by installation and control, the
    // second by its id; the name travels along as a further argument.
    Json parametros = delEquipo(instalacionId, controlUuid);
    parametros["p_plantilla_id"] = plantillaId;
    parametros["p_control_nombre"] = texto(controlNombre);
    co_return co_await llamar(_cliente, u"aplicar_plantilla_controles"_s, std::move(parametros));
}

QCoro::Task<ResultadoBackend<Nada>> PlantillasControlesRepositorio::quitar(qint64 instalacionId,
                                                                           QString controlUuid)
{
    using namespace PlantillasControlesRepositorioInterno;
    // Only the equipment is sent, not the template it follows, so the caller does not need to know
    // which one that is.
    co_return co_await llamar(_cliente, u"quitar_plantilla_controles"_s,
                              delEquipo(instalacionId, controlUuid));
}

QCoro::Task<ResultadoBackend<Nada>> PlantillasControlesRepositorio::restablecer(qint64 instalacionId,
                                                                                QString controlUuid)
{
    using namespace PlantillasControlesRepositorioInterno;
    co_return co_await llamar(_cliente, u"restablecer_plantilla_controles"_s,
                              delEquipo(instalacionId, controlUuid));
}

QCoro::Task<ResultadoBackend<QSet<qint64>>>
PlantillasControlesRepositorio::guardarVista(qint64 instalacionId, QString controlUuid, QSet<qint64> visibles,
                                             QSet<qint64> graficados)
{
    using namespace PlantillasControlesRepositorioInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return sinCliente();
    // Both sets are sent in full with the equipment, not as differences from an earlier view. The
    // function's answer is then read as the resulting exceptions.
    Json argumentos = delEquipo(instalacionId, controlUuid);
    argumentos["p_visibles"] = ids(visibles);
    argumentos["p_graficados"] = ids(graficados);
    const auto r = co_await cliente->rpc(u"guardar_vista_con_plantilla"_s, std::move(argumentos));
    if (!r)
        co_return r.error();
    QSet<qint64> excepciones;
    // Null means no exceptions and gives an empty set, the same result as an empty list.
    if (r->datos.is_null())
        co_return excepciones;
    if (!r->datos.is_array())
        co_return noValida(u"guardar_vista_con_plantilla no dio una lista"_s);
    for (const Json& n : r->datos) {
        // One element that is not an integer discards the numbers already gathered and returns an
        // error, so the caller never takes a partial set for the full one.
        const auto numero = n.is_number_integer() ? FilasBackend::entero64(n) : std::nullopt;
        if (!numero)
            co_return noValida(u"guardar_vista_con_plantilla dio una excepción que no es un número"_s);
        excepciones.insert(*numero);
    }
    co_return excepciones;
}

QCoro::Task<ResultadoBackend<Nada>>
PlantillasControlesRepositorio::guardarMapa(qint64 instalacionId, QString controlUuid,
                                            QList<ParametroControl> parametros)
{
    using namespace PlantillasControlesRepositorioInterno;
    Json filasMapa = Json::array();
    // Each row pairs the equipment's own parameter id with its library number, so a parameter
    // without a library number has nothing to map and is left out. Of three parameters where one
    // lacks it, two rows are sent.
    for (const ParametroControl& p : parametros)
        if (p.parametroLibreria) {
            Json fila = Json::object();
            fila["parametro_id"] = p.id;
            fila["library_parameter"] = *p.parametroLibreria;
            fila["nombre"] = texto(p.nombre);
            filasMapa.push_back(std::move(fila));
        }
    // With nothing to map, the method succeeds without calling the backend. This happens before
    // `llamar` looks at the client, so it succeeds even when there is none.
    if (filasMapa.empty())
        co_return Nada{};
    Json argumentos = delEquipo(instalacionId, controlUuid);
    argumentos["p_filas"] = std::move(filasMapa);
    co_return co_await llamar(_cliente, u"guardar_mapa_parametros"_s, std::move(argumentos));
}

QCoro::Task<ResultadoBackend<std::optional<QString>>> PlantillasControlesRepositorio::tokenCloudUsuario()
{
    using namespace PlantillasControlesRepositorioInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return sinCliente();
    const auto sesion = cliente->auth()->sesionActual();
    // Having no session, or one without a user id, is not a failure: the result is a success with
    // no value. Callers must therefore check both the result and the optional inside it.
    if (!sesion || sesion->usuarioId().isEmpty())
        co_return std::optional<QString>{};
    // The query is tied to the user of the current session and asks for at most one row, so the
    // column is read from `datos` directly and not from a list.
    const auto fila = co_await cliente->desde(u"usuarios"_s)
                          .select(u"cloud_dravium_token"_s)
                          .eq(u"id"_s, sesion->usuarioId())
                          .quizaUnico()
                          .ejecutar();
    if (!fila)
        co_return fila.error();
    co_return FilasBackend::textoDe(fila->datos, "cloud_dravium_token");
}
