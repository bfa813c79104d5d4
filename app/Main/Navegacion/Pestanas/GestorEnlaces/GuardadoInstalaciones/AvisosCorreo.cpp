/*
 * Converts email notice rows between backend JSON and AvisoCorreo, and runs the requests that
 * load, save and copy them. Reads check that the answer is a list and then convert it row by row.
 * Writes pass through filasActivas, which drops notices without recipients, and travel as the
 * p_avisos parameter of a single rpc. A null client or an unexpected answer becomes a network-type
 * error, while the backend's own errors are returned unchanged.
 */
#include "AvisosCorreo.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/FilasBackend.h"

using namespace Qt::StringLiterals;
using Json = nlohmann::ordered_json;

namespace AvisosCorreoInterno {

// Returns a reference, either into the row or to one shared static null, so the row must outlive
// the result. A row that is not an object and a missing key both look like a null column, which
// lets desdeFila read without checking for presence.
const Json& columna(const Json& fila, const char* clave)
{
    static const Json nulo;
    if (!fila.is_object())
        return nulo;
    const auto it = fila.find(clave);
    return it == fila.end() ? nulo : *it;
}

// Elements that are not strings are kept as their JSON text instead of being dropped: ["a", 7]
// gives "a" and "7". Anything but an array gives an empty list.
QStringList textos(const Json& lista)
{
    QStringList salida;
    if (!lista.is_array())
        return salida;
    for (const Json& e : lista)
        salida << (e.is_string() ? QString::fromStdString(e.get<std::string>())
                                 : QString::fromStdString(e.dump()));
    return salida;
}

// Starts from an explicit array so that an empty list is written as [] and not as null.
Json lista(const QStringList& textos)
{
    Json salida = Json::array();
    for (const QString& t : textos)
        salida.push_back(t.toStdString());
    return salida;
}

ErrorBackend sinCliente()
{
    return ErrorBackend::deRed(u"sin cliente del backend"_s);
}

ErrorBackend respuestaInvalida(const QString& que)
{
    return ErrorBackend::deRed(u"respuesta no válida: %1"_s.arg(que));
}

} // namespace AvisosCorreoInterno

// A missing id counts as 0, so the standard types get a stable key such as "low|0", and two
// notices of the same type differ only by their rule id.
QString AvisoCorreo::claveDe(const QString& tipo, std::optional<qint64> alarmaVelmoraId)
{
    return tipo + u'|' + QString::number(alarmaVelmoraId.value_or(0));
}

// Never fails: each column is tested for its type before use and falls back to a default. The
// row's instalacion_id is not kept, so whoever writes the notice back has to supply the
// installation.
AvisoCorreo AvisoCorreo::desdeFila(const Json& fila)
{
    using namespace AvisosCorreoInterno;
    const Json& tipo = columna(fila, "tipo");
    AvisoCorreo a(tipo.is_string() ? QString::fromStdString(tipo.get<std::string>())
                  : tipo.is_null() ? QString()
                                   : QString::fromStdString(tipo.dump()));
    a.alarmaVelmoraId = FilasBackend::entero64(columna(fila, "alarma_velmora_id"));
    a.usuarios = textos(columna(fila, "usuarios"));
    a.correos = textos(columna(fila, "correos"));
    a.esperaMin = static_cast<int>(FilasBackend::entero64(columna(fila, "espera_min")).value_or(0));
    const Json& resuelta = columna(fila, "avisar_resuelta");
    // The type test comes first because get<bool> throws on a value that is not a boolean; null or
    // a missing column therefore reads as false.
    a.avisarResuelta = resuelta.is_boolean() && resuelta.get<bool>();
    return a;
}

Json AvisoCorreo::fila(std::optional<qint64> instalacion) const
{
    using namespace AvisosCorreoInterno;
    Json f = Json::object();
    // Both ids are written even when absent, as null, so the row has the same set of columns
    // whatever the notice holds.
    f["instalacion_id"] = instalacion ? Json(*instalacion) : Json(nullptr);
    f["tipo"] = tipo.toStdString();
    f["alarma_velmora_id"] = alarmaVelmoraId ? Json(*alarmaVelmoraId) : Json(nullptr);
    f["usuarios"] = lista(usuarios);
    f["correos"] = lista(correos);
    f["espera_min"] = esperaMin;
    f["avisar_resuelta"] = avisarResuelta;
    return f;
}

const QList<TipoAvisoCorreo>& tiposAvisoCorreo()
{
    static const QList<TipoAvisoCorreo> tipos{
        {u"critical", u"Alarmas críticas"},  {u"high", u"Alarmas altas"},
        {u"medium", u"Alarmas medias"},      {u"low", u"Alarmas bajas"},
        {u"none", u"Alarmas sin severidad"}, {u"sin_conexion", u"Desconexión"}};
    return tipos;
}

// The cases go from the shortest wait to the longest, and each relies on the earlier ones having
// returned. 15 gives "15 min"; 480 is not a multiple of 1440, so 480 / 60 gives "8 h"; 2880 is, so
// 2880 / 1440 gives "2 días".
QString textoEspera(int minutos)
{
    if (minutos <= 0)
        return u"Al momento"_s;
    if (minutos < 60)
        return QString::number(minutos) + u" min"_s;
    if (minutos % 1440 != 0)
        return QString::number(minutos / 60) + u" h"_s;
    const int dias = minutos / 1440;
    return dias == 1 ? u"1 día"_s : QString::number(dias) + u" días"_s;
}

namespace AvisosCorreo {

// The rows carry a null instalacion_id because the destination travels apart from them: p_id when
// saving one installation, p_instalaciones when copying to several. With no active notice the
// result is [], not null.
Json filasActivas(const QList<AvisoCorreo>& avisos)
{
    Json filas = Json::array();
    for (const AvisoCorreo& a : avisos)
        if (a.activo())
            filas.push_back(a.fila(std::nullopt));
    return filas;
}

// The answer is checked as a list, but its rows are read leniently: a damaged row becomes a notice
// with default values rather than an error.
QCoro::Task<ResultadoBackend<QList<AvisoCorreo>>> cargarAvisosCorreo(QPointer<ClienteBackend> cliente,
                                                                     qint64 instalacion)
{
    using namespace AvisosCorreoInterno;
    if (!cliente)
        co_return sinCliente();
    const auto r = co_await cliente->desde(u"avisos_correo_config"_s)
                       .select()
                       .eq(u"instalacion_id"_s, instalacion)
                       .ejecutar();
    if (!r.ok())
        co_return r.error();
    if (!r.valor().datos.is_array())
        co_return respuestaInvalida(u"no es una lista"_s);
    QList<AvisoCorreo> avisos;
    for (const Json& f : r.valor().datos)
        avisos << AvisoCorreo::desdeFila(f);
    co_return avisos;
}

QCoro::Task<ResultadoBackend<Nada>> guardarAvisosCorreo(QPointer<ClienteBackend> cliente, qint64 instalacion,
                                                        QList<AvisoCorreo> avisos)
{
    using namespace AvisosCorreoInterno;
    if (!cliente)
        co_return sinCliente();
    // El guardado de la instalación con solo su parte de avisos: el borrado y la inserción van juntos.
    Json p = Json::object();
    // The parts other than the notices go as null, in the same parameter layout that
    // Instalaciones::parametrosGuardado builds for this function. A parameter added or renamed
    // there has to be changed here as well.
    p["p_clave"] = nullptr;
    p["p_id"] = instalacion;
    p["p_instalacion"] = nullptr;
    p["p_enlaces"] = nullptr;
    p["p_carpetas"] = nullptr;
    p["p_accesos"] = nullptr;
    // An empty list still sends [], which is different from the null that marks a part left out of
    // the save.
    p["p_avisos"] = filasActivas(avisos);
    const auto r = co_await cliente->rpc(u"guardar_instalacion"_s, std::move(p));
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<QList<AlarmaVelmora>>>
alarmasVelmoraDeInstalacion(QPointer<ClienteBackend> cliente, qint64 instalacion)
{
    using namespace AvisosCorreoInterno;
    if (!cliente)
        co_return sinCliente();
    Json argumentos{{"p_instalacion", instalacion}};
    const auto r = co_await cliente->rpc(u"alarmas_velmora_de_instalacion"_s, std::move(argumentos));
    if (!r.ok())
        co_return r.error();
    if (!r.valor().datos.is_array())
        co_return respuestaInvalida(u"no es una lista"_s);
    QList<AlarmaVelmora> alarmas;
    for (const Json& f : r.valor().datos) {
        // One row that cannot be read rejects the whole answer, so the caller never gets a partial
        // list of rules.
        auto a = AlarmaVelmora::desdeFila(f);
        if (!a)
            co_return respuestaInvalida(a.error());
        alarmas << std::move(a).valor();
    }
    co_return alarmas;
}

QCoro::Task<ResultadoBackend<QList<Json>>> instalacionesParaAvisos(QPointer<ClienteBackend> cliente)
{
    using namespace AvisosCorreoInterno;
    if (!cliente)
        co_return sinCliente();
    const auto r = co_await cliente->desde(u"instalaciones"_s)
                       .select(u"id, nombre, cliente, cloud_dravium_uuid"_s)
                       .eq(u"baja"_s, false)
                       .ordenar(u"nombre"_s, false, false)
                       .ejecutar();
    if (!r.ok())
        co_return r.error();
    if (!r.valor().datos.is_array())
        co_return respuestaInvalida(u"no es una lista"_s);
    QList<Json> filas;
    for (const Json& f : r.valor().datos)
        filas << f;
    co_return filas;
}

QCoro::Task<ResultadoBackend<int>> aplicarAvisosAInstalaciones(QPointer<ClienteBackend> cliente,
                                                               QList<qint64> instalaciones,
                                                               QList<AvisoCorreo> avisos, bool reemplazar)
{
    using namespace AvisosCorreoInterno;
    // Checked before the client, so an empty selection gives 0 even when there is no client.
    if (instalaciones.isEmpty())
        co_return 0;
    if (!cliente)
        co_return sinCliente();
    Json destinos = Json::array();
    for (qint64 id : instalaciones)
        destinos.push_back(id);
    Json p{{"p_instalaciones", std::move(destinos)},
           {"p_avisos", filasActivas(avisos)},
           {"p_reemplazar", reemplazar}};
    const auto r = co_await cliente->rpc(u"aplicar_avisos_correo"_s, std::move(p));
    if (!r.ok())
        co_return r.error();
    // The answer is expected to be a bare integer, not a list of rows; anything that does not read
    // as one is reported as an invalid answer.
    const auto filas = FilasBackend::entero64(r.valor().datos);
    if (!filas)
        co_return respuestaInvalida(u"la copia no dijo cuántas filas quedaron"_s);
    co_return static_cast<int>(*filas);
}

} // namespace AvisosCorreo
