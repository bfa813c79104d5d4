/*
 * Reads and writes the version history table through ClienteBackend and turns its JSON rows into
 * VersionPublicada. Nothing is cached: each call is a request, and failures come back as values,
 * including a destroyed client or a row that cannot be read. Listings leave out the manual's HTML,
 * which is fetched separately by id. After a successful write, and only then, the shared
 * CambiosHistorial signal is raised so that whoever listens can reload.
 */
#include "HistorialVersionesRepositorio.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace HistorialVersionesInterno {

const QString tabla = u"app_versiones_historial"_s;
// These are the columns that fromJson reads, so the two must change together. manual_html is left
// out so that a listing does not carry every document.
const QString columnasLista =
    u"id, canal, version, url, release_notes, admin_release_notes, manual_nombre, publicado_en"_s;

std::string utf8(const QString& t)
{
    return t.toStdString();
}

QString ahoraIso()
{
    // Always UTC, so the text ends in Z and does not depend on the machine's time zone.
    return QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
}

// Texto de una columna: vacío si es null; error si es de otro tipo.
std::optional<QString> textoOVacio(const json& fila, const char* clave, bool* mal)
{
    // A missing key is treated like null. mal is only ever set to true, never reset, so one flag
    // can gather the outcome of several calls.
    const auto it = fila.find(clave);
    if (it == fila.end() || it->is_null())
        return std::nullopt;
    if (!it->is_string()) {
        *mal = true;
        return std::nullopt;
    }
    return QString::fromStdString(it->get<std::string>());
}

// Una escritura que las reglas del servidor dejan sin filas no ha cambiado nada.
bool ningunaFila(const RespuestaBackend& r)
{
    // Relies on the request having asked for the affected rows with devolver; an answer that is
    // not an array also counts as no change.
    return !r.datos.is_array() || r.datos.empty();
}

} // namespace HistorialVersionesInterno

// Needs a numeric id and text in canal and version. The other columns may be null or missing, but
// a value of another type rejects the row.
Resultado<VersionPublicada, QString> VersionPublicada::fromJson(const json& fila)
{
    using namespace HistorialVersionesInterno;
    if (!fila.is_object())
        return u"fila del historial que no es un objeto"_s;
    VersionPublicada v;
    const auto id = fila.find("id");
    if (id == fila.end() || !id->is_number())
        return u"fila del historial sin id numérico"_s;
    // An id that arrives as a decimal number is accepted and truncated: 7.0 gives 7.
    v.id = id->is_number_integer() ? id->get<qint64>() : static_cast<qint64>(id->get<double>());
    bool mal = false;
    const auto canal = textoOVacio(fila, "canal", &mal);
    const auto version = textoOVacio(fila, "version", &mal);
    const auto notas = textoOVacio(fila, "release_notes", &mal);
    const auto notasAdmin = textoOVacio(fila, "admin_release_notes", &mal);
    const auto manual = textoOVacio(fila, "manual_nombre", &mal);
    // Only the type of url is checked here; its value is not kept.
    textoOVacio(fila, "url", &mal);
    const auto publicado = textoOVacio(fila, "publicado_en", &mal);
    if (mal || !canal || !version)
        return u"fila del historial con columnas de tipo inesperado"_s;
    v.canal = *canal;
    v.version = *version;
    v.notas = notas.value_or(QString());
    v.notasAdmin = notasAdmin.value_or(QString());
    v.manualNombre = manual;
    // The first attempt expects a T between date and time. If it fails, the text is tried again
    // with its spaces replaced by T.
    QDateTime fecha = publicado ? QDateTime::fromString(*publicado, Qt::ISODateWithMs) : QDateTime();
    if (publicado && !fecha.isValid())
        fecha = QDateTime::fromString(QString(*publicado).replace(u' ', u'T'), Qt::ISODateWithMs);
    // publicadoEn therefore always holds a valid local time: without a readable date it is the
    // moment of parsing.
    v.publicadoEn = fecha.isValid() ? fecha.toLocalTime() : QDateTime::currentDateTime();
    return v;
}

// One object for the whole process, created on first use, so a write through one repository
// reaches listeners that use another.
CambiosHistorial& CambiosHistorial::instancia()
{
    static CambiosHistorial unico;
    return unico;
}

void CambiosHistorial::subir()
{
    // Raised before emitting, so each signal carries a value different from the previous one.
    ++_valor;
    emit cambiado(_valor);
}

HistorialVersionesRepositorio::HistorialVersionesRepositorio(ClienteBackend* cliente) : _cliente(cliente) {}

QCoro::Task<ResultadoBackend<std::optional<VersionPublicada>>>
HistorialVersionesRepositorio::de(QString canal, QString version) const
{
    using namespace HistorialVersionesInterno;
    // The client is copied before the wait and no member is used after it, so the call can finish
    // even if the repository is destroyed meanwhile. The other requests below do the same.
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return ErrorBackend::deRed(u"cliente destruido"_s);
    auto r = co_await cliente->desde(tabla)
                 .select(columnasLista)
                 .eq(u"canal"_s, canal)
                 .eq(u"version"_s, version)
                 .quizaUnico()
                 .ejecutar();
    if (!r.ok())
        co_return r.error();
    const auto& fila = r.valor().datos;
    // No matching row is a normal result, not an error. It has to be caught here because fromJson
    // would reject a null as not being an object.
    if (fila.is_null())
        co_return std::optional<VersionPublicada>();
    auto v = VersionPublicada::fromJson(fila);
    if (!v.ok())
        co_return ErrorBackend::deRed(v.error());
    co_return std::optional<VersionPublicada>(std::move(v).valor());
}

QCoro::Task<ResultadoBackend<std::vector<VersionPublicada>>> HistorialVersionesRepositorio::listar() const
{
    using namespace HistorialVersionesInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return ErrorBackend::deRed(u"cliente destruido"_s);
    auto r =
        co_await cliente->desde(tabla).select(columnasLista).ordenar(u"publicado_en"_s, false).ejecutar();
    if (!r.ok())
        co_return r.error();
    std::vector<VersionPublicada> lista;
    for (const auto& fila : r.valor().datos) {
        // A single unreadable row makes the whole listing fail; no partial list is returned.
        auto v = VersionPublicada::fromJson(fila);
        if (!v.ok())
            co_return ErrorBackend::deRed(v.error());
        lista.push_back(std::move(v).valor());
    }
    co_return lista;
}

QCoro::Task<ResultadoBackend<std::optional<QString>>> HistorialVersionesRepositorio::manual(qint64 id) const
{
    using namespace HistorialVersionesInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return ErrorBackend::deRed(u"cliente destruido"_s);
    auto r = co_await cliente->desde(tabla)
                 .select(u"manual_html"_s)
                 .eq(u"id"_s, QString::number(id))
                 .quizaUnico()
                 .ejecutar();
    if (!r.ok())
        co_return r.error();
    const auto& fila = r.valor().datos;
    // A missing row, a null document and, below, an empty one all give a successful result without
    // a value; only a failed request is an error. is_object goes first because the checks after it
    // look up a key.
    if (!fila.is_object() || !fila.contains("manual_html") || !fila["manual_html"].is_string())
        co_return std::optional<QString>();
    const QString html = QString::fromStdString(fila["manual_html"].get<std::string>());
    if (html.isEmpty())
        co_return std::optional<QString>();
    co_return std::optional<QString>(html);
}

QCoro::Task<ResultadoBackend<Nada>>
HistorialVersionesRepositorio::apuntar(QString canal, QString version, QString url, QString notas,
                                       QString notasAdmin, std::optional<ManualVersion> manual) const
{
    using namespace HistorialVersionesInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return ErrorBackend::deRed(u"cliente destruido"_s);
    json fila = json::object();
    fila["canal"] = utf8(canal);
    fila["version"] = utf8(version);
    fila["url"] = utf8(url);
    fila["release_notes"] = utf8(notas);
    fila["admin_release_notes"] = utf8(notasAdmin);
    fila["actualizado_en"] = utf8(ahoraIso());
    // Without a manual the two columns are not sent at all, rather than sent as null as in
    // ponerManual, so this call never asks to clear one already attached.
    if (manual) {
        fila["manual_html"] = utf8(manual->html);
        fila["manual_nombre"] = utf8(manual->nombre);
    }
    // The channel and version pair is the conflict key: saving the same pair again updates its row
    // instead of adding a second.
    auto r = co_await cliente->desde(tabla).upsert(fila, u"canal,version"_s).ejecutar();
    if (!r.ok())
        co_return r.error();
    cambios().subir();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<Nada>>
HistorialVersionesRepositorio::ponerManual(qint64 id, std::optional<ManualVersion> manual) const
{
    using namespace HistorialVersionesInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return ErrorBackend::deRed(u"cliente destruido"_s);
    json cambio = json::object();
    // Document and name are always written together, and an explicit null in both is what removes
    // the manual.
    cambio["manual_html"] = manual ? json(utf8(manual->html)) : json(nullptr);
    cambio["manual_nombre"] = manual ? json(utf8(manual->nombre)) : json(nullptr);
    cambio["actualizado_en"] = utf8(ahoraIso());
    // Asking for the id back is what reveals an update that matched no row: the request itself
    // succeeds in that case, and ningunaFila turns it into an error.
    auto r = co_await cliente->desde(tabla)
                 .actualizar(cambio)
                 .eq(u"id"_s, QString::number(id))
                 .devolver(u"id"_s)
                 .ejecutar();
    if (!r.ok())
        co_return r.error();
    if (ningunaFila(r.valor()))
        co_return ErrorBackend::deRed(u"la versión ya no está en el historial o no se puede cambiar"_s);
    cambios().subir();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<Nada>> HistorialVersionesRepositorio::borrar(qint64 id) const
{
    using namespace HistorialVersionesInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return ErrorBackend::deRed(u"cliente destruido"_s);
    // As in ponerManual, the returned ids tell a real deletion from one that found nothing, and
    // the change signal is raised only for the former.
    auto r =
        co_await cliente->desde(tabla).borrar().eq(u"id"_s, QString::number(id)).devolver(u"id"_s).ejecutar();
    if (!r.ok())
        co_return r.error();
    if (ningunaFila(r.valor()))
        co_return ErrorBackend::deRed(u"la versión ya no está en el historial o no se puede borrar"_s);
    cambios().subir();
    co_return Nada{};
}
