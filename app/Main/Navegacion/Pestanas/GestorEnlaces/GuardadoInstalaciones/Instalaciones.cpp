/*
 * Saves, deletes and reads installations with their links, groups and direct accesses. The partial
 * saves fill a Guardado with just the parts that change and go through guardarInstalacion, which
 * turns it into the parameters of one rpc; changing baja and deleting act on the tables directly.
 * Reads pass through filas, which rejects malformed answers before the rows are converted. The
 * object's state is the client, the key sent with each save and the flag for a creation in
 * progress, and these last two must change together around the request.
 */
#include "Instalaciones.h"

#include "GruposEnlacesVisibilidad.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/FilasBackend.h"

#include <QUuid>

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace InstalacionesInterno {

ErrorBackend sinCliente()
{
    return ErrorBackend::deRed(u"sin cliente del backend"_s);
}

ErrorBackend respuestaInvalida(const QString& que)
{
    return ErrorBackend::deRed(u"respuesta no válida: %1"_s.arg(que));
}

// Gives a shared null when the row is not an object or lacks the key, so calls can be nested: a
// member without "usuarios" still yields a null "nombre" instead of throwing. The result points
// into the row, which must stay alive while it is used.
const Json& campoFila(const Json& fila, const char* clave)
{
    static const Json nulo;
    if (!fila.is_object())
        return nulo;
    const auto it = fila.find(clave);
    return it == fila.end() ? nulo : *it;
}

// Common filter for table reads: it passes on a request error, and a single row that is not an
// object fails the whole list. The converters after it can therefore count on objects.
ResultadoBackend<QList<Json>> filas(const ResultadoBackend<RespuestaBackend>& r)
{
    if (!r.ok())
        return r.error();
    const Json& datos = r.valor().datos;
    if (!datos.is_array())
        return respuestaInvalida(u"no es una lista"_s);
    QList<Json> lista;
    lista.reserve(static_cast<qsizetype>(datos.size()));
    for (const Json& f : datos) {
        if (!f.is_object())
            return respuestaInvalida(u"una fila no es un objeto"_s);
        lista.append(f);
    }
    return lista;
}

// Los conjuntos van ordenados: los mismos datos dan los mismos parámetros, y el backend reconoce el
// guardado repetido por ellos.
template <typename T> QList<T> ordenados(const QSet<T>& conjunto)
{
    // QSet has no defined iteration order, so {9, 2, 5} could come out differently each time;
    // after sorting it is always 2, 5, 9.
    QList<T> lista(conjunto.begin(), conjunto.end());
    std::sort(lista.begin(), lista.end());
    return lista;
}

Json listaIds(const QSet<qint64>& ids)
{
    Json lista = Json::array();
    for (const qint64 id : ordenados(ids))
        lista.push_back(id);
    return lista;
}

Json listaUsuarios(const QSet<QString>& usuarios)
{
    Json lista = Json::array();
    for (const QString& u : ordenados(usuarios))
        lista.push_back(u.toStdString());
    return lista;
}

// Only the user id and the permissions are sent; name, email and image are there for display and
// stay out.
Json filaAcceso(const AccesoDirecto& a)
{
    Json fila = Json::object();
    fila["usuario_id"] = a.usuario_id.toStdString();
    fila["ver_alarmas"] = a.ver_alarmas;
    fila["ver_controles"] = a.ver_controles;
    fila["modificar_controles"] = a.modificar_controles;
    fila["ver_actividad"] = a.ver_actividad;
    // The policy key is left out altogether when it was not changed, which is not the same as
    // sending it with null limits. leerAccesos clears the flag, so an access that is loaded and
    // saved untouched carries no policy.
    if (a.politicaCambiada)
        fila["politica"] = a.filaPolitica();
    return fila;
}

// The body holds nothing but baja, so the update leaves the other columns out.
Json parametrosBaja(bool baja)
{
    return Json{{"baja", baja}};
}

// Entero de 32 bits o null; cualquier otra cosa es un fallo.
bool limite(const Json& v, std::optional<int>* destino)
{
    if (v.is_null()) {
        *destino = std::nullopt;
        return true;
    }
    // A decimal such as 5.0 or a text such as "5" is refused here instead of being converted.
    if (!v.is_number_integer())
        return false;
    const auto n = FilasBackend::entero64(v);
    // The range is checked in 64 bits before narrowing: 2147483648 is refused, where a plain cast
    // would change its value. On failure the destination is left untouched.
    if (!n || *n < std::numeric_limits<int>::min() || *n > std::numeric_limits<int>::max())
        return false;
    *destino = static_cast<int>(*n);
    return true;
}

// A group without an id fails the whole read, since it could not be chosen or saved later. Members
// are only names to show, so a missing list or an empty name is simply skipped.
ResultadoBackend<QList<CarpetaEnlaces>> leerCarpetas(const ResultadoBackend<RespuestaBackend>& r)
{
    const auto lista = filas(r);
    if (!lista.ok())
        return lista.error();
    QList<CarpetaEnlaces> carpetas;
    for (const Json& f : lista.valor()) {
        const auto id = FilasBackend::entero64(campoFila(f, "id"));
        if (!id)
            return respuestaInvalida(u"grupo sin id"_s);
        CarpetaEnlaces c;
        c.id = *id;
        c.titulo = FilasBackend::texto(campoFila(f, "titulo"));
        const Json& miembros = campoFila(f, "instalaciones_enlaces_grupos_usuarios");
        if (miembros.is_array())
            for (const Json& m : miembros) {
                const QString nombre = FilasBackend::texto(campoFila(campoFila(m, "usuarios"), "nombre"));
                if (!nombre.isEmpty())
                    c.miembros.append(nombre);
            }
        carpetas.append(std::move(c));
    }
    return carpetas;
}

ResultadoBackend<QList<AccesoDirecto>> leerAccesos(const ResultadoBackend<RespuestaBackend>& r)
{
    const auto lista = filas(r);
    if (!lista.ok())
        return lista.error();
    QList<AccesoDirecto> accesos;
    for (const Json& f : lista.valor()) {
        // The user id is what identifies an access when it is saved, so a row without it stops the
        // read instead of being given a default.
        const Json& usuario = campoFila(f, "usuario_id");
        if (!usuario.is_string())
            return respuestaInvalida(u"acceso sin usuario"_s);
        AccesoDirecto a;
        a.usuario_id = FilasBackend::texto(usuario);
        const Json& u = campoFila(f, "usuarios");
        const auto nombre = FilasBackend::textoDe(u, "nombre");
        a.nombre = nombre ? *nombre : u"Usuario"_s;
        a.email = FilasBackend::textoDe(u, "email");
        a.imagen = FilasBackend::textoDe(u, "imagen");
        // Comparing with a JSON true makes null, a missing column or any other type count as no
        // permission, without an exception.
        a.ver_alarmas = campoFila(f, "ver_alarmas") == Json(true);
        a.ver_controles = campoFila(f, "ver_controles") == Json(true);
        a.modificar_controles = campoFila(f, "modificar_controles") == Json(true);
        a.ver_actividad = campoFila(f, "ver_actividad") == Json(true);
        a.politicaCambiada = false;
        // The policy comes from the embedded user row, not from the permission row. Without that
        // object a null pointer is passed and the access keeps its initial limits.
        const auto politica = a.leerPolitica(u.is_object() ? &u : nullptr);
        if (!politica.ok())
            return respuestaInvalida(politica.error());
        accesos.append(std::move(a));
    }
    // Comparing in lower case puts "ana" before "Beto", which a plain comparison would reverse.
    // The sort is stable, so equal names keep the order of the answer.
    std::stable_sort(accesos.begin(), accesos.end(), [](const AccesoDirecto& x, const AccesoDirecto& y) {
        return x.nombre.toLower() < y.nombre.toLower();
    });
    return accesos;
}

} // namespace InstalacionesInterno

// The three limits are always written. An unset severity set goes as null and an empty one as [],
// and leerPolitica keeps that same difference when reading.
Json AccesoDirecto::filaPolitica() const
{
    using namespace InstalacionesInterno;
    Json fila = Json::object();
    if (alarmas_severidades) {
        QStringList codigos;
        for (const SeveridadAlarma s : *alarmas_severidades)
            codigos.append(s.codigoCloud());
        // Por la escala, de menor a mayor: la misma política da siempre la misma fila.
        std::sort(codigos.begin(), codigos.end(), [](const QString& a, const QString& b) {
            return SeveridadAlarma::desdeCloud(a) < SeveridadAlarma::desdeCloud(b);
        });
        Json lista = Json::array();
        for (const QString& c : codigos)
            lista.push_back(c.toStdString());
        fila["alarmas_severidades"] = std::move(lista);
    } else {
        fila["alarmas_severidades"] = nullptr;
    }
    fila["alarmas_dias_max"] = alarmas_dias_max ? Json(*alarmas_dias_max) : Json(nullptr);
    fila["graficas_minutos_max"] = graficas_minutos_max ? Json(*graficas_minutos_max) : Json(nullptr);
    return fila;
}

// Everything is read into local variables and assigned only at the end, so an error in any column
// leaves the access exactly as it was. A null pointer counts as success and changes nothing.
Resultado<Nada, QString> AccesoDirecto::leerPolitica(const Json* filaUsuario)
{
    using namespace InstalacionesInterno;
    if (!filaUsuario)
        return Nada{};
    const Json& severidades = campoFila(*filaUsuario, "alarmas_severidades");
    std::optional<QSet<SeveridadAlarma>> leidas;
    // The optional is filled before the loop so that an empty list ends as an empty set; only null
    // or a missing column leaves it without a value.
    if (severidades.is_array()) {
        leidas.emplace();
        for (const Json& s : severidades)
            leidas->insert(SeveridadAlarma::desdeCloud(FilasBackend::texto(s)));
    } else if (!severidades.is_null()) {
        return u"alarmas_severidades no es una lista"_s;
    }
    std::optional<int> dias;
    std::optional<int> minutos;
    if (!limite(campoFila(*filaUsuario, "alarmas_dias_max"), &dias))
        return u"alarmas_dias_max no es un entero"_s;
    if (!limite(campoFila(*filaUsuario, "graficas_minutos_max"), &minutos))
        return u"graficas_minutos_max no es un entero"_s;
    alarmas_severidades = std::move(leidas);
    alarmas_dias_max = dias;
    graficas_minutos_max = minutos;
    return Nada{};
}

// Gives the object a fresh random key, used for its saves until a creation succeeds.
Instalaciones::Instalaciones(ClienteBackend* cliente, QObject* padre)
    : Instalaciones(cliente, QUuid::createUuid().toString(QUuid::WithoutBraces), padre)
{}

// Lets the caller set the key. An empty one is sent as null by parametrosGuardado.
Instalaciones::Instalaciones(ClienteBackend* cliente, QString clave, QObject* padre)
    : QObject(padre), _cliente(cliente), _clave(std::move(clave))
{}

// Builds the full row of a link, filling in what is missing. A link with only a title in position
// 2 gets "externo", empty capas and valores_portada, activo true and orden 2. Defaults replace
// null alone, so an explicit activo false is kept.
Json Instalaciones::filaEnlace(const Json& enlace, std::optional<qint64> instalacion, int posicion,
                               bool conId)
{
    using namespace InstalacionesInterno;
    Json fila = Json::object();
    if (conId) {
        const Json& id = campoFila(enlace, "id");
        // A link without an id omits the key rather than sending null, so links with and without
        // an id can be told apart in the same list.
        if (!id.is_null())
            fila["id"] = id;
    }
    fila["instalacion_id"] = instalacion ? Json(*instalacion) : Json(nullptr);
    fila["titulo"] = campoFila(enlace, "titulo");
    fila["url"] = campoFila(enlace, "url");
    const Json& modo = campoFila(enlace, "modo_diagrama");
    fila["modo_diagrama"] = modo.is_null() ? Json("externo") : modo;
    fila["descripcion"] = campoFila(enlace, "descripcion");
    fila["imagen_url"] = campoFila(enlace, "imagen_url");
    const Json& capas = campoFila(enlace, "capas");
    fila["capas"] = capas.is_null() ? Json::array() : capas;
    const Json& portada = campoFila(enlace, "valores_portada");
    fila["valores_portada"] = portada.is_null() ? Json::array() : portada;
    const Json& activo = campoFila(enlace, "activo");
    fila["activo"] = activo.is_null() ? Json(true) : activo;
    // The order comes from the position in the list; an "orden" already present in the link is
    // ignored.
    fila["orden"] = posicion;
    return fila;
}

// Pure conversion with no access to the object. Parts without a value go as null and parts that
// are set but empty go as empty lists, so "not included" and "left with none" do not get mixed up.
Json Instalaciones::parametrosGuardado(const Guardado& g, const QString& clave)
{
    using namespace InstalacionesInterno;
    std::optional<qint64> id = g.id;
    // The explicit id wins over the card's. With neither, p_id and the instalacion_id of each link
    // are null, which is the case of a creation.
    if (!id && g.tarjeta)
        id = g.tarjeta->id();
    Json p = Json::object();
    p["p_clave"] = clave.isEmpty() ? Json(nullptr) : Json(clave.toStdString());
    p["p_id"] = id ? Json(*id) : Json(nullptr);
    p["p_instalacion"] = g.tarjeta ? g.tarjeta->toMap() : Json(nullptr);
    if (g.enlaces) {
        Json enlaces = Json::array();
        int posicion = 0;
        for (const Json& e : *g.enlaces)
            enlaces.push_back(filaEnlace(e, id, posicion++, true));
        p["p_enlaces"] = std::move(enlaces);
    } else {
        p["p_enlaces"] = nullptr;
    }
    // Both the chosen groups and those present at load time are sent, so the backend receives the
    // starting point as well as the result. Accesses follow the same pattern with user ids.
    if (g.carpetas)
        p["p_carpetas"] =
            Json{{"elegidas", listaIds(g.carpetas->elegidas)}, {"al_cargar", listaIds(g.carpetas->alCargar)}};
    else
        p["p_carpetas"] = nullptr;
    if (g.accesos) {
        Json accesos = Json::array();
        for (const AccesoDirecto& a : g.accesos->accesos)
            accesos.push_back(filaAcceso(a));
        p["p_accesos"] =
            Json{{"accesos", std::move(accesos)}, {"al_cargar", listaUsuarios(g.accesos->alCargar)}};
    } else {
        p["p_accesos"] = nullptr;
    }
    p["p_avisos"] = g.avisos ? AvisosCorreo::filasActivas(*g.avisos) : Json(nullptr);
    return p;
}

// Every save made by this class ends here except changing baja and deleting. It returns the id
// given by the backend, for creations and edits alike.
QCoro::Task<ResultadoBackend<qint64>> Instalaciones::guardarInstalacion(Guardado guardado)
{
    using namespace InstalacionesInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return sinCliente();
    // This check also protects the next line, which reads the card without testing it when there
    // is no id.
    if (!guardado.id && !guardado.tarjeta)
        co_return ErrorBackend::deRed(u"guardado sin instalación"_s);
    const bool alta = !guardado.id && !guardado.tarjeta->id();
    // Dos altas a la vez irían con la misma clave: la segunda escribiría en la primera.
    if (alta && _creando)
        co_return ErrorBackend::deRed(u"ya hay un alta en curso con este objeto"_s);
    // The object may be destroyed while the request is in flight, so after the wait its members
    // are reached only through this pointer. The result is still returned if it is gone.
    QPointer<Instalaciones> yo(this);
    // The flag goes up before the wait, so a second creation entering meanwhile is refused. An
    // edit made during a creation keeps the flag as it was and does not lower it on finishing.
    _creando = _creando || alta;
    Json parametros = parametrosGuardado(guardado, _clave);
    const auto r = co_await cliente->rpc(u"guardar_instalacion"_s, std::move(parametros));
    if (yo && alta) {
        // The flag is lowered on failure too, or no further creation would be possible. The key,
        // however, is kept on failure, so a retry with the same data sends the same parameters and
        // can be recognised as a repeat.
        yo->_creando = false;
        // Un alta hecha: la clave ya es de esa instalación, y la siguiente alta es otra.
        if (r.ok())
            yo->_clave = QUuid::createUuid().toString(QUuid::WithoutBraces);
    }
    if (!r.ok())
        co_return r.error();
    const auto id = FilasBackend::entero64(r.valor().datos);
    if (!id)
        co_return respuestaInvalida(u"el guardado no devolvió el id de la instalación"_s);
    co_return *id;
}

// A card with an id is refused, because guardarInstalacion would take it for an edit of that
// installation.
QCoro::Task<ResultadoBackend<qint64>> Instalaciones::crearInstalacion(Tarjeta tarjeta, QList<Json> enlaces)
{
    using namespace InstalacionesInterno;
    if (tarjeta.id())
        co_return ErrorBackend::deRed(u"una instalación nueva no tiene id"_s);
    Guardado g;
    g.tarjeta = std::move(tarjeta);
    g.enlaces = std::move(enlaces);
    co_return co_await guardarInstalacion(std::move(g));
}

// Without a value, enlaces goes as null and the links are not part of the save; an empty list is
// sent as such.
QCoro::Task<ResultadoBackend<Nada>> Instalaciones::actualizarInstalacion(Tarjeta tarjeta,
                                                                         std::optional<QList<Json>> enlaces)
{
    if (!tarjeta.id())
        co_return ErrorBackend::deRed(u"la instalación no tiene id"_s);
    Guardado g;
    g.id = tarjeta.id();
    g.tarjeta = std::move(tarjeta);
    g.enlaces = std::move(enlaces);
    const auto r = co_await guardarInstalacion(std::move(g));
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<Nada>> Instalaciones::cambiarBajaInstalacion(qint64 id, bool baja)
{
    using namespace InstalacionesInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return sinCliente();
    const auto r = co_await cliente->desde(u"instalaciones"_s)
                       .actualizar(parametrosBaja(baja))
                       .eq(u"id"_s, id)
                       .ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

// Works in three separate requests: read the users with direct access, delete the installation,
// recompute what those users see. The client is checked again after each wait because it can
// disappear in between.
QCoro::Task<ResultadoBackend<Nada>> Instalaciones::eliminarInstalacion(qint64 id)
{
    using namespace InstalacionesInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return sinCliente();
    // The users are read before deleting, so the list does not depend on the permission rows
    // outliving the installation.
    const auto leidos = filas(co_await cliente->desde(u"usuario_instalacion_permisos"_s)
                                  .select(u"usuario_id"_s)
                                  .eq(u"instalacion_id"_s, id)
                                  .eq(u"acceso_directo"_s, true)
                                  .ejecutar());
    if (!leidos.ok())
        co_return leidos.error();
    QStringList usuarios;
    for (const Json& f : leidos.valor()) {
        const Json& u = campoFila(f, "usuario_id");
        // An unreadable user stops the operation here, while nothing has been deleted yet.
        if (!u.is_string())
            co_return respuestaInvalida(u"permiso sin usuario"_s);
        usuarios.append(FilasBackend::texto(u));
    }
    if (!cliente)
        co_return sinCliente();
    const auto borrado = co_await cliente->desde(u"instalaciones"_s).borrar().eq(u"id"_s, id).ejecutar();
    if (!borrado.ok())
        co_return borrado.error();
    if (!cliente)
        co_return sinCliente();
    // With no users this ends without a request. An error at this point arrives when the
    // installation has already been deleted.
    const auto sincronizado = co_await sincronizarInstalacionesVisiblesPorGrupos(cliente, usuarios);
    if (!sincronizado.ok())
        co_return sincronizado.error();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<Nada>>
Instalaciones::guardarCarpetasInstalacion(qint64 id, QSet<qint64> elegidas, QSet<qint64> alCargar)
{
    // Sets are compared without regard to order, so the same groups picked in another order cause
    // no request.
    if (elegidas == alCargar)
        co_return Nada{};
    Guardado g;
    g.id = id;
    g.carpetas = Carpetas{std::move(elegidas), std::move(alCargar)};
    const auto r = co_await guardarInstalacion(std::move(g));
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<Nada>>
Instalaciones::guardarAccesosDirectos(qint64 id, QList<AccesoDirecto> accesos, QSet<QString> alCargar)
{
    // Only skipped when both are empty. No accesses with a non-empty alCargar means that all the
    // loaded ones were removed, and that has to be sent.
    if (accesos.isEmpty() && alCargar.isEmpty())
        co_return Nada{};
    Guardado g;
    g.id = id;
    g.accesos = Accesos{std::move(accesos), std::move(alCargar)};
    const auto r = co_await guardarInstalacion(std::move(g));
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

// Rows are returned as they come, with all their columns, sorted by the orden that filaEnlace
// writes when saving.
QCoro::Task<ResultadoBackend<QList<Json>>> Instalaciones::cargarEnlacesInstalacion(qint64 id)
{
    using namespace InstalacionesInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return sinCliente();
    const auto r = co_await cliente->desde(u"instalaciones_enlaces"_s)
                       .select(u"*"_s)
                       .eq(u"instalacion_id"_s, id)
                       .ordenar(u"orden"_s, true)
                       .ejecutar();
    co_return filas(r);
}

QCoro::Task<ResultadoBackend<QList<CarpetaEnlaces>>> Instalaciones::cargarCarpetas()
{
    using namespace InstalacionesInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return sinCliente();
    // The member names come nested in the same query, so no request per group is needed;
    // leerCarpetas flattens them.
    const auto r = co_await cliente->desde(u"instalaciones_enlaces_grupos"_s)
                       .select(u"id, titulo, instalaciones_enlaces_grupos_usuarios(usuarios(nombre))"_s)
                       .ordenar(u"titulo"_s, false, false)
                       .ejecutar();
    co_return leerCarpetas(r);
}

// Joins three reads into one result: the direct accesses, the groups that hold some link of the
// installation, and all the groups to choose from.
QCoro::Task<ResultadoBackend<AccesosGuardados>> Instalaciones::cargarAccesosInstalacion(qint64 id)
{
    using namespace InstalacionesInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return sinCliente();
    // Las tres a la vez: cada tarea arranca al crearla y se espera después.
    auto tareaAccesos =
        cliente->desde(u"usuario_instalacion_permisos"_s)
            .select(u"usuario_id, ver_alarmas, ver_controles, modificar_controles, ver_actividad, "
                    u"usuarios(nombre, email, imagen, alarmas_severidades, alarmas_dias_max, "
                    u"graficas_minutos_max)"_s)
            .eq(u"instalacion_id"_s, id)
            .eq(u"acceso_directo"_s, true)
            .ejecutar();
    // Group items refer to links, not to installations; the inner join is what lets the filter by
    // installation discard the items of the others.
    auto tareaItems = cliente->desde(u"instalaciones_enlaces_grupo_items"_s)
                          .select(u"grupo_id, instalaciones_enlaces!inner(instalacion_id)"_s)
                          .eq(u"instalaciones_enlaces.instalacion_id"_s, id)
                          .ejecutar();
    auto tareaCarpetas = cargarCarpetas();
    // All three are awaited before looking at any error. If several fail, the one returned is that
    // of the accesses, then the items, then the groups.
    const auto accesos = leerAccesos(co_await tareaAccesos);
    const auto items = filas(co_await tareaItems);
    auto carpetas = co_await tareaCarpetas;
    if (!accesos.ok())
        co_return accesos.error();
    if (!items.ok())
        co_return items.error();
    if (!carpetas.ok())
        co_return carpetas.error();
    AccesosGuardados guardados;
    guardados.accesos = accesos.valor();
    guardados.carpetas = std::move(carpetas).valor();
    for (const Json& f : items.valor()) {
        const auto grupo = FilasBackend::entero64(campoFila(f, "grupo_id"));
        if (!grupo)
            co_return respuestaInvalida(u"elemento de grupo sin grupo"_s);
        // Being a set, two links of the installation in group 4 leave a single 4.
        guardados.carpetasDeInstalacion.insert(*grupo);
    }
    co_return guardados;
}
