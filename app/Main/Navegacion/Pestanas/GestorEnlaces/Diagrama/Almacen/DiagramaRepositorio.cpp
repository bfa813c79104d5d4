/*
 * Reads and writes diagrams, drafts, versions, files and reusable templates through the backend
 * client, as coroutines that give a value or a backend error. The usual path builds a table query,
 * awaits it, passes an error on and turns JSON rows into typed values. Two flags remember what the
 * database supports: failed reads clear them when draft or parent columns are absent, and later
 * calls adapt. The time of the last known publication, set on loading for editing and on
 * publishing, is the reference for detecting someone else's. Objects may die during a wait, so
 * several methods check guarded pointers afterwards.
 */
#include "DiagramaRepositorio.h"

#include "NotasGraficas.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Documento/IdDiagrama.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Backend/SesionBackend.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Toolkit/ConLimite.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

Q_LOGGING_CATEGORY(registroDiagrama, "Diagrama")

namespace DiagramaRepositorioInterno {

// La consulta sigue sola si se agota el límite; su resultado ya no se mira.
QCoro::Task<ResultadoBackend<RespuestaBackend>> ejecutarConLimite(ConsultaTabla consulta, int limiteMs)
{
    auto r = co_await conLimite(consulta.ejecutar(), std::chrono::milliseconds(limiteMs));
    if (r)
        co_return std::move(*r);
    // Running out of time is built as a network error but gets its own code, so that callers can
    // tell it apart. The seconds come from an integer division: 2500 ms is reported as 2 s.
    auto error = ErrorBackend::deRed(u"Sin respuesta del backend en %1 s"_s.arg(limiteMs / 1000));
    error.codigo = u"tiempo_agotado"_s;
    co_return error;
}

std::optional<QDateTime> leerFecha(const json& valor)
{
    // Dates arrive as text. A null column, another JSON type or text that fits neither ISO format
    // gives no value, so callers never receive an invalid QDateTime.
    if (!valor.is_string())
        return std::nullopt;
    const auto texto = QString::fromStdString(valor.get<std::string>());
    auto fecha = QDateTime::fromString(texto, Qt::ISODateWithMs);
    if (!fecha.isValid())
        fecha = QDateTime::fromString(texto, Qt::ISODate);
    if (!fecha.isValid())
        return std::nullopt;
    return fecha;
}

std::optional<Diagrama> leerDocumento(const json& valor)
{
    // A null column and a missing one read the same here: no document. That is how a row without a
    // draft is told from one that has it.
    if (!valor.is_object())
        return std::nullopt;
    return Diagrama::desdeJson(valor);
}

QString ahoraUtc()
{
    return Reloj::actual().ahora().toUTC().toString(Qt::ISODateWithMs);
}

json valorUsuario(const std::optional<QString>& id)
{
    // Without a user the result is JSON null, so the author column is still written, explicitly
    // empty, instead of keeping a previous author.
    return id ? json(id->toStdString()) : json();
}

std::optional<qint64> enteroFila(const json& valor)
{
    if (valor.is_number_integer())
        return valor.get<qint64>();
    // A number that arrives with a decimal part is cut towards zero: 12.0 and 12.9 both give 12.
    // Text is not converted and gives no value.
    if (valor.is_number_float())
        return static_cast<qint64>(valor.get<double>());
    return std::nullopt;
}

json campoFila(const json& objeto, const char* clave)
{
    // The json value() lookup throws when called on something that is not an object, and an
    // embedded relation can be null. Going through here turns that case into a null field, so
    // lookups can be chained without checking each level.
    return objeto.is_object() ? objeto.value(clave, json()) : json();
}

json idOpcionalFila(const std::optional<qint64>& id)
{
    return id ? json(*id) : json();
}

// Una escritura de la que solo importa si salió bien.
QCoro::Task<ResultadoBackend<Nada>> escribir(ConsultaTabla consulta)
{
    // The query is taken by value so that the coroutine frame owns it during the whole wait, even
    // when the caller passed a temporary. The rows of a successful reply are dropped.
    auto r = co_await consulta.ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

// Cambia una columna de la fila de ese id.
ConsultaTabla cambiarColumna(ClienteBackend& cliente, const QString& tabla, qint64 id, const char* columna,
                             json valor)
{
    json cambios = json::object();
    cambios[columna] = std::move(valor);
    auto consulta = cliente.desde(tabla);
    // The id filter is what ties the change to a single row. The value may be JSON null, which
    // empties the column; the move methods use that to take something out of its group.
    consulta.actualizar(cambios).eq(u"id"_s, id);
    return consulta;
}

ErrorBackend errorDeFila(const QString& mensaje)
{
    // Status 200 because the request itself went well: what failed is turning the returned row
    // into a type. The code sets it apart from the errors the backend sends.
    ErrorBackend e;
    e.codigo = u"fila_no_valida"_s;
    e.mensaje = mensaje;
    e.estado = 200;
    return e;
}

// Listing and inserting templates ask for the same columns, since both hand the row to
// PlantillaDiagrama::desdeFila. A field that the parser starts to need has to be added here.
const QString columnasPlantilla = u"id, nombre, tipo, elemento, grupo_id"_s;
const QString cuboImagenes = u"ge-enlaces"_s;
const QString cuboArchivos = u"diagrama-archivos"_s;

} // namespace DiagramaRepositorioInterno

DiagramaRepositorio::DiagramaRepositorio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _cliente(cliente)
{}

bool DiagramaRepositorio::faltaColumna(const ErrorBackend& error)
{
    // Besides the error's own test, a message that mentions the draft column counts as a missing
    // column. Callers rule out network errors before relying on this, because a positive answer
    // switches features off.
    if (error.faltaColumnaOTabla())
        return true;
    return error.mensaje.contains(u"borrador"_s);
}

std::optional<QString> DiagramaRepositorio::usuarioId() const
{
    // No client, no session and an empty id all end in the same empty result, so rows written
    // without a known user carry a null author rather than an empty text.
    if (!_cliente || !_cliente->auth()->sesionActual())
        return std::nullopt;
    const auto id = _cliente->auth()->sesionActual()->usuarioId();
    if (id.isEmpty())
        return std::nullopt;
    return id;
}

QCoro::Task<ResultadoBackend<std::optional<Diagrama>>> DiagramaRepositorio::cargar(qint64 enlaceId)
{
    using namespace DiagramaRepositorioInterno;
    // The limit is given to the query and also to the wait around it, so the caller gets its
    // answer on time even if the request itself has not finished.
    auto consulta = _cliente->desde(u"diagramas"_s)
                        .select(u"contenido"_s)
                        .eq(u"enlace_id"_s, enlaceId)
                        .quizaUnico()
                        .conTiempoLimite(limiteCargaMs);
    auto r = co_await ejecutarConLimite(std::move(consulta), limiteCargaMs);
    if (!r.ok())
        co_return r.error();
    const auto& fila = r.valor().datos;
    // A link that has no row yet is not an error: the result is a success holding no diagram, the
    // same as a row whose content is not a JSON object.
    if (!fila.is_object())
        co_return std::optional<Diagrama>();
    co_return leerDocumento(fila.value("contenido", json()));
}

QCoro::Task<ResultadoBackend<EdicionDiagrama>> DiagramaRepositorio::cargarEdicion(qint64 enlaceId)
{
    using namespace DiagramaRepositorioInterno;
    // Members are written after the wait, and the repository may have been destroyed meanwhile;
    // the guarded pointer is checked before touching any of them.
    QPointer<DiagramaRepositorio> yo(this);
    auto r = co_await _cliente->desde(u"diagramas"_s)
                 .select(u"contenido, borrador, borrador_en, actualizado_en"_s)
                 .eq(u"enlace_id"_s, enlaceId)
                 .quizaUnico()
                 .ejecutar();
    if (!yo)
        co_return ErrorBackend::deRed(u"Repositorio cerrado"_s);
    if (!r.ok()) {
        // Only an answer that points to missing columns leads to the plain load below. A network
        // failure goes back as it is; otherwise a brief cut would turn drafts off for this
        // repository.
        if (r.error().esDeRed() || !faltaColumna(r.error()))
            co_return r.error();
        // From here on, saving and discarding drafts do nothing, publishing leaves out the draft
        // columns and the version entry, and the list of versions is empty. The diagram is then
        // read again asking for the published content alone.
        _borradoresDisponibles = false;
        auto publicado = co_await cargar(enlaceId);
        if (!publicado.ok())
            co_return publicado.error();
        EdicionDiagrama edicion;
        edicion.contenido = publicado.valor();
        co_return edicion;
    }
    const auto& fila = r.valor().datos;
    EdicionDiagrama edicion;
    if (!fila.is_object()) {
        // Nothing has been published for this link, so a time left by a previously loaded one must
        // be forgotten; publicadoPorOtro would otherwise compare against another diagram's date.
        _ultimaPublicacion.reset();
        co_return edicion;
    }
    // This is the reference for publicadoPorOtro and stays as read, because QDateTime compares
    // instants whatever their zone. The draft's time is converted to local below, since it is
    // handed to the caller.
    _ultimaPublicacion = leerFecha(fila.value("actualizado_en", json()));
    edicion.contenido = leerDocumento(fila.value("contenido", json()));
    edicion.borrador = leerDocumento(fila.value("borrador", json()));
    if (auto en = leerFecha(fila.value("borrador_en", json())))
        edicion.borradorEn = en->toLocalTime();
    co_return edicion;
}

QCoro::Task<ResultadoBackend<Nada>> DiagramaRepositorio::guardarBorrador(qint64 enlaceId, Diagrama documento)
{
    using namespace DiagramaRepositorioInterno;
    // Without draft columns the call ends in success and sends nothing, so the caller can keep
    // calling it without handling this case.
    if (!_borradoresDisponibles)
        co_return Nada{};
    // The row names neither the published content nor its date: saving a draft must not look like
    // a publication to whoever checks with publicadoPorOtro.
    json fila = {{"enlace_id", enlaceId},
                 {"borrador", documento.aJson()},
                 {"borrador_en", ahoraUtc().toStdString()},
                 {"borrador_por", valorUsuario(usuarioId())}};
    auto r = co_await _cliente->desde(u"diagramas"_s).upsert(fila).ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<Nada>> DiagramaRepositorio::descartarBorrador(qint64 enlaceId)
{
    if (!_borradoresDisponibles)
        co_return Nada{};
    // The three draft columns are emptied together, so no date or author is left without its
    // draft. It is an update and not an upsert because a link without a row has nothing to
    // discard.
    const json cambios = {{"borrador", nullptr}, {"borrador_en", nullptr}, {"borrador_por", nullptr}};
    auto r =
        co_await _cliente->desde(u"diagramas"_s).actualizar(cambios).eq(u"enlace_id"_s, enlaceId).ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<Nada>> DiagramaRepositorio::guardar(qint64 enlaceId, Diagrama documento,
                                                                 QString nota)
{
    using namespace DiagramaRepositorioInterno;
    QPointer<DiagramaRepositorio> yo(this);
    // A single instant goes both into the row and into the remembered publication, so a later
    // check recognises this save as its own instead of reporting it as somebody else's.
    const auto instante = Reloj::actual().ahora().toUTC();
    const auto usuario = usuarioId();
    const auto contenido = documento.aJson();
    json fila = {{"enlace_id", enlaceId},
                 {"contenido", contenido},
                 {"actualizado_en", instante.toString(Qt::ISODateWithMs).toStdString()},
                 {"actualizado_por", valorUsuario(usuario)}};
    _ultimaPublicacion = instante;
    // Copied before the first wait: the repository may no longer exist afterwards, and the row and
    // the version entry have to follow the same decision even if the flag changes in between.
    const bool conVersiones = _borradoresDisponibles;
    if (conVersiones) {
        // The draft is emptied in the same write that publishes the content, so there is no moment
        // with the new publication next to an outdated draft. With the columns missing, naming
        // them would make the whole write fail.
        fila["borrador"] = nullptr;
        fila["borrador_en"] = nullptr;
        fila["borrador_por"] = nullptr;
    }
    QPointer<ClienteBackend> cliente = _cliente;
    auto r = co_await cliente->desde(u"diagramas"_s).upsert(fila).ejecutar();
    if (!r.ok())
        co_return r.error();
    // The diagram is already stored at this point, so losing the client is still a success; just
    // the version entry and the cleaning of notes are left undone.
    if (!cliente)
        co_return Nada{};
    if (conVersiones) {
        const json version = {{"enlace_id", enlaceId},
                              {"contenido", contenido},
                              {"nota", nota.trimmed().toStdString()},
                              {"publicado_por", valorUsuario(usuario)}};
        auto v = co_await cliente->desde(u"diagramas_versiones"_s).insertar(version).ejecutar();
        // A failed version entry is logged and not returned: the publication has already gone
        // through, and an error here would tell the caller that it had not.
        if (!v.ok())
            Registro::avisar(registroDiagrama, u"No se pudo apuntar la versión: "_s + v.error().texto());
        if (!cliente)
            co_return Nada{};
    }
    // Runs last because it compares the notes with the document that has just been published; if
    // publishing fails, they are left untouched. Its failure is logged too, for the same reason as
    // the version's.
    auto notas = co_await borrarNotasDePorcionesPerdidas(cliente, enlaceId, documento);
    if (!notas.ok())
        Registro::avisar(registroDiagrama, u"No se pudieron limpiar las notas: "_s + notas.error().texto());
    Q_UNUSED(yo);
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<std::optional<PublicacionAjena>>>
DiagramaRepositorio::publicadoPorOtro(qint64 enlaceId)
{
    using namespace DiagramaRepositorioInterno;
    QPointer<DiagramaRepositorio> yo(this);
    QPointer<ClienteBackend> cliente = _cliente;
    auto r = co_await cliente->desde(u"diagramas"_s)
                 .select(u"actualizado_en, actualizado_por"_s)
                 .eq(u"enlace_id"_s, enlaceId)
                 .quizaUnico()
                 .ejecutar();
    if (!r.ok())
        co_return r.error();
    // If either object went away during the wait, the answer is that nobody else has published:
    // there is no longer a reference to compare with.
    if (!yo || !cliente)
        co_return std::optional<PublicacionAjena>();
    const auto& fila = r.valor().datos;
    if (!fila.is_object())
        co_return std::optional<PublicacionAjena>();
    const auto guardada = leerFecha(fila.value("actualizado_en", json()));
    if (!guardada)
        co_return std::optional<PublicacionAjena>();
    // One second of margin absorbs small differences between the remembered time and the stored
    // one. With 10:00:00.000 remembered, a stored 10:00:01.000 is ignored and 10:00:01.001 goes on
    // to the author check. With nothing remembered, any readable date goes on.
    if (_ultimaPublicacion && *guardada <= _ultimaPublicacion->addMSecs(1000))
        co_return std::optional<PublicacionAjena>();
    const auto autor = fila.value("actualizado_por", json());
    const auto propio = usuarioId();
    // A publication by the same user, for instance from another device, is not reported. A row
    // without an author does count as someone else's, as nothing proves it is the user's own.
    if (autor.is_string() && propio && FilasBackend::texto(autor) == *propio)
        co_return std::optional<PublicacionAjena>();
    PublicacionAjena ajena;
    ajena.fecha = guardada->toLocalTime();
    if (autor.is_string()) {
        // The name is an extra: if this second query fails or returns a blank, the publication is
        // still reported, without a name.
        auto u = co_await cliente->desde(u"usuarios"_s)
                     .select(u"nombre"_s)
                     .eq(u"id"_s, FilasBackend::texto(autor))
                     .quizaUnico()
                     .ejecutar();
        if (u.ok() && u.valor().datos.is_object()) {
            const auto nombre = FilasBackend::texto(u.valor().datos.value("nombre", json())).trimmed();
            if (!nombre.isEmpty())
                ajena.nombre = nombre;
        }
    }
    co_return std::optional<PublicacionAjena>(std::move(ajena));
}

QCoro::Task<ResultadoBackend<QList<VersionDiagrama>>> DiagramaRepositorio::listarVersiones(qint64 enlaceId)
{
    using namespace DiagramaRepositorioInterno;
    QList<VersionDiagrama> versiones;
    if (!_borradoresDisponibles)
        co_return versiones;
    auto r = co_await _cliente->desde(u"diagramas_versiones"_s)
                 .select(u"id, contenido, nota, publicado_en, usuarios(nombre)"_s)
                 .eq(u"enlace_id"_s, enlaceId)
                 .ordenar(u"publicado_en"_s, false)
                 .limite(maximoVersiones)
                 .ejecutar();
    if (!r.ok())
        co_return r.error();
    for (const auto& fila : r.valor().datos) {
        // Entries whose content is not an object are skipped without an error, since no diagram
        // can be built from them. The list may therefore be shorter than the number of rows
        // received.
        if (!fila.is_object() || !fila.value("contenido", json()).is_object())
            continue;
        VersionDiagrama v;
        const auto id = fila.value("id", json());
        v.id = id.is_number() ? id.get<qint64>() : 0;
        v.contenido = Diagrama::desdeJson(fila["contenido"]);
        v.nota = FilasBackend::texto(fila.value("nota", json()));
        const auto en = leerFecha(fila.value("publicado_en", json()));
        // An entry with no readable date takes the current time instead of being dropped, so its
        // content remains available.
        v.publicadoEn = en ? en->toLocalTime() : Reloj::actual().ahora().toLocalTime();
        const auto usuario = fila.value("usuarios", json());
        // The embedded user is null when the version has no author; the name then keeps its
        // default value.
        if (usuario.is_object())
            v.autor = FilasBackend::texto(usuario.value("nombre", json()));
        versiones.append(std::move(v));
    }
    co_return versiones;
}

std::optional<QString> DiagramaRepositorio::extensionSegura(const QString& extension)
{
    if (extension.isEmpty() || extension.size() > maximoExtension)
        return std::nullopt;
    // The extension ends up inside a storage path, so just ASCII letters and digits pass: a dot or
    // a slash could change the path. With enough length allowed, "png" passes, while "tar.gz" and
    // "ñ" are rejected.
    for (const QChar c : extension)
        if (c.unicode() > 0x7F || !c.isLetterOrNumber())
            return std::nullopt;
    return extension;
}

QCoro::Task<ResultadoBackend<QString>>
DiagramaRepositorio::subirImagen(QByteArray datos, QString tipoContenido, qint64 enlaceId, QString extension)
{
    using namespace DiagramaRepositorioInterno;
    const auto segura = extensionSegura(extension);
    if (!segura) {
        // The refusal is made here, before anything is sent, in the same error type as a backend
        // reply so that callers handle both alike.
        ErrorBackend e;
        e.codigo = u"extension_no_valida"_s;
        e.mensaje = u"Extensión de imagen no admitida"_s;
        e.estado = 400;
        co_return e;
    }
    // The path takes a new id for each upload, so a replaced image gets a new address and a cached
    // copy of the old one is not shown in its place. Link 42 with a png gives diagramas/42/, the
    // id and .png.
    const QString ruta =
        u"diagramas/"_s + QString::number(enlaceId) + u'/' + nuevoIdDiagrama() + u'.' + *segura;
    // The bucket is a local that lives through the wait, so the public address is built afterwards
    // without reading any member of the repository.
    const auto cubo = _cliente->cubo(cuboImagenes);
    CuboAlmacenamiento::OpcionesSubida opciones;
    opciones.tipoContenido = tipoContenido;
    opciones.cacheSegundos = cacheObjetosS;
    opciones.sobrescribir = true;
    auto r = co_await cubo.subir(ruta, std::move(datos), opciones);
    if (!r.ok())
        co_return r.error();
    co_return cubo.urlPublica(ruta);
}

QCoro::Task<ResultadoBackend<ArchivoBoton>> DiagramaRepositorio::subirArchivoBoton(QByteArray datos,
                                                                                   QString tipoContenido,
                                                                                   qint64 enlaceId,
                                                                                   QString nombre)
{
    using namespace DiagramaRepositorioInterno;
    // Sin extensión cuando el nombre no la tiene o no es corta y alfanumérica: el nombre visible la conserva.
    QString extension;
    // Only what follows the last dot counts, in lower case: "Informe.final.PDF" gives ".pdf".
    // "LEEME" has no dot, and a name ending in a dot leaves an empty extension that is rejected;
    // both are stored without one.
    const auto punto = nombre.lastIndexOf(u'.');
    if (punto >= 0)
        if (const auto segura = extensionSegura(nombre.mid(punto + 1).toLower()))
            extension = u'.' + *segura;
    const QString ruta = QString::number(enlaceId) + u'/' + nuevoIdDiagrama() + extension;
    const auto cubo = _cliente->cubo(cuboArchivos);
    CuboAlmacenamiento::OpcionesSubida opciones;
    opciones.tipoContenido = tipoContenido;
    opciones.cacheSegundos = cacheObjetosS;
    opciones.sobrescribir = true;
    // Read before the upload, because the bytes are moved into it and the array can no longer be
    // asked for its size.
    const qint64 tamano = datos.size();
    auto r = co_await cubo.subir(ruta, std::move(datos), opciones);
    if (!r.ok())
        co_return r.error();
    // Returns the path within the bucket and not a public address, unlike images. The visible name
    // is kept apart from it, so it may hold characters that the path leaves out.
    co_return ArchivoBoton(ruta, nombre, tamano);
}

QCoro::Task<ResultadoBackend<QByteArray>> DiagramaRepositorio::descargarArchivoBoton(QString ruta)
{
    using namespace DiagramaRepositorioInterno;
    // Expects the path that subirArchivoBoton returned, which is relative to this same bucket; an
    // image address does not work here.
    const auto cubo = _cliente->cubo(cuboArchivos);
    co_return co_await cubo.descargar(ruta);
}

QCoro::Task<ResultadoBackend<AccesoCloud>> DiagramaRepositorio::accesoCloud(qint64 enlaceId)
{
    using namespace DiagramaRepositorioInterno;
    QPointer<DiagramaRepositorio> yo(this);
    QPointer<ClienteBackend> cliente = _cliente;
    // Two lookups in sequence: the installation behind the link gives the cloud identifier, then
    // the signed-in user's row gives the token.
    auto enlace = co_await cliente->desde(u"instalaciones_enlaces"_s)
                      .select(u"instalaciones(cloud_dravium_uuid)"_s)
                      .eq(u"id"_s, enlaceId)
                      .quizaUnico()
                      .ejecutar();
    if (!enlace.ok())
        co_return enlace.error();
    AccesoCloud acceso;
    // A link that does not exist and one without an installation both end in null here, and the
    // identifier stays unset without being an error.
    const auto instalacion = campoFila(enlace.valor().datos, "instalaciones");
    if (instalacion.is_object())
        acceso.cloudUuid = FilasBackend::textoDe(instalacion, "cloud_dravium_uuid");
    if (!yo || !cliente)
        co_return acceso;
    // Without a session the token stays unset and the call still succeeds. With one, a failed
    // query returns the error and the identifier already read is lost with it.
    if (const auto usuario = usuarioId()) {
        auto fila = co_await cliente->desde(u"usuarios"_s)
                        .select(u"cloud_dravium_token"_s)
                        .eq(u"id"_s, *usuario)
                        .quizaUnico()
                        .ejecutar();
        if (!fila.ok())
            co_return fila.error();
        acceso.token = FilasBackend::textoDe(fila.valor().datos, "cloud_dravium_token");
    }
    co_return acceso;
}

QCoro::Task<ResultadoBackend<QList<InstalacionConCloud>>> DiagramaRepositorio::instalacionesConCloud()
{
    using namespace DiagramaRepositorioInterno;
    auto r = co_await _cliente->desde(u"instalaciones"_s)
                 .select(u"id, nombre, cloud_dravium_uuid"_s)
                 .no(u"cloud_dravium_uuid"_s, u"is"_s, u"null"_s)
                 .ordenar(u"nombre"_s)
                 .ejecutar();
    if (!r.ok())
        co_return r.error();
    QList<InstalacionConCloud> lista;
    for (const auto& fila : r.valor().datos) {
        const auto cloud = FilasBackend::texto(campoFila(fila, "cloud_dravium_uuid")).trimmed();
        const auto id = enteroFila(campoFila(fila, "id"));
        // The query filter removes null identifiers but lets through texts made of spaces, which
        // become empty after trimming and are dropped here along with rows lacking a numeric id.
        if (cloud.isEmpty() || !id)
            continue;
        lista.append({cloud, *id, FilasBackend::texto(campoFila(fila, "nombre"))});
    }
    co_return lista;
}

std::optional<UbicacionInstalacion> DiagramaRepositorio::_ubicacion(const json& instalacion)
{
    using namespace DiagramaRepositorioInterno;
    // Only a literal true marks an installation as withdrawn; a null or absent value lets it
    // through. The list and the single lookup both come here, so a change in these rules reaches
    // the two.
    if (!instalacion.is_object() || campoFila(instalacion, "baja") == json(true))
        return std::nullopt;
    const auto lat = campoFila(instalacion, "latitud");
    const auto lng = campoFila(instalacion, "longitud");
    const auto id = enteroFila(campoFila(instalacion, "id"));
    // The check is on the type and not on the value: a latitude or longitude of 0 is a valid
    // position, while a null or a text discards the installation.
    if (!lat.is_number() || !lng.is_number() || !id)
        return std::nullopt;
    return UbicacionInstalacion{*id, lat.get<double>(), lng.get<double>(),
                                FilasBackend::texto(campoFila(instalacion, "nombre"))};
}

QCoro::Task<ResultadoBackend<QList<UbicacionInstalacion>>> DiagramaRepositorio::instalacionesConUbicacion()
{
    auto r = co_await _cliente->desde(u"instalaciones"_s)
                 .select(u"id, nombre, latitud, longitud, baja"_s)
                 .no(u"latitud"_s, u"is"_s, u"null"_s)
                 .no(u"longitud"_s, u"is"_s, u"null"_s)
                 .ordenar(u"nombre"_s)
                 .ejecutar();
    if (!r.ok())
        co_return r.error();
    QList<UbicacionInstalacion> lista;
    // Rows that _ubicacion rejects, withdrawn installations among them, are left out without an
    // error.
    for (const auto& fila : r.valor().datos)
        if (auto u = _ubicacion(fila))
            lista.append(std::move(*u));
    co_return lista;
}

QCoro::Task<ResultadoBackend<std::optional<UbicacionInstalacion>>>
DiagramaRepositorio::ubicacionDeEnlace(qint64 enlaceId)
{
    using namespace DiagramaRepositorioInterno;
    auto r = co_await _cliente->desde(u"instalaciones_enlaces"_s)
                 .select(u"instalaciones(id, nombre, latitud, longitud, baja)"_s)
                 .eq(u"id"_s, enlaceId)
                 .quizaUnico()
                 .ejecutar();
    if (!r.ok())
        co_return r.error();
    // A missing link or a link without an installation gives a null field, which _ubicacion turns
    // into an empty result and not an error.
    co_return _ubicacion(campoFila(r.valor().datos, "instalaciones"));
}

QCoro::Task<ResultadoBackend<QList<DiagramaDeEnlace>>>
DiagramaRepositorio::diagramasDeEnlaces(qint64 excluido)
{
    using namespace DiagramaRepositorioInterno;
    // The nested selection brings the link and its installation with each diagram, so a single
    // request is enough for the whole list.
    auto r =
        co_await _cliente->desde(u"diagramas"_s)
            .select(u"enlace_id, instalaciones_enlaces(titulo, instalaciones(nombre, cloud_dravium_uuid))"_s)
            .ejecutar();
    if (!r.ok())
        co_return r.error();
    QList<DiagramaDeEnlace> lista;
    for (const auto& fila : r.valor().datos) {
        const auto enlaceId = campoFila(fila, "enlace_id");
        const auto enlace = campoFila(fila, "instalaciones_enlaces");
        // Besides the excluded link, this drops rows whose link did not come embedded, as they
        // would have no title to show.
        if (!enlaceId.is_number_integer() || enlaceId.get<qint64>() == excluido || !enlace.is_object())
            continue;
        DiagramaDeEnlace d;
        d.enlaceId = enlaceId.get<qint64>();
        d.titulo = FilasBackend::texto(campoFila(enlace, "titulo"));
        const auto instalacion = campoFila(enlace, "instalaciones");
        if (instalacion.is_object()) {
            d.instalacion = FilasBackend::texto(campoFila(instalacion, "nombre"));
            const auto cloud = FilasBackend::texto(campoFila(instalacion, "cloud_dravium_uuid")).trimmed();
            if (!cloud.isEmpty())
                d.cloud = cloud;
        }
        lista.append(std::move(d));
    }
    // Sorted here by installation and then by title, both in lower case: "beta" comes before
    // "Casa", which a plain comparison would reverse. Entries without an installation have an
    // empty name and go first; ties keep the order received.
    std::stable_sort(lista.begin(), lista.end(), [](const DiagramaDeEnlace& a, const DiagramaDeEnlace& b) {
        const auto ia = a.instalacion.toLower();
        const auto ib = b.instalacion.toLower();
        if (ia != ib)
            return ia < ib;
        return a.titulo.toLower() < b.titulo.toLower();
    });
    co_return lista;
}

QCoro::Task<ResultadoBackend<QList<PlantillaDiagrama>>> DiagramaRepositorio::listarPlantillas()
{
    using namespace DiagramaRepositorioInterno;
    auto r = co_await _cliente->desde(u"diagrama_plantillas"_s)
                 .select(columnasPlantilla)
                 .ordenar(u"nombre"_s)
                 .ejecutar();
    if (!r.ok())
        co_return r.error();
    QList<PlantillaDiagrama> lista;
    for (const auto& fila : r.valor().datos) {
        auto p = PlantillaDiagrama::desdeFila(fila);
        // A single row that cannot be read makes the whole list fail, unlike the versions, where
        // such a row is skipped.
        if (!p.ok())
            co_return errorDeFila(p.error());
        lista.append(std::move(p).valor());
    }
    co_return lista;
}

QCoro::Task<ResultadoBackend<QList<GrupoPlantillas>>> DiagramaRepositorio::listarGruposPlantillas()
{
    using namespace DiagramaRepositorioInterno;
    QPointer<DiagramaRepositorio> yo(this);
    QPointer<ClienteBackend> cliente = _cliente;
    auto r = co_await cliente->desde(u"diagrama_plantillas_grupos"_s)
                 .select(u"id, nombre, padre_id"_s)
                 .ordenar(u"nombre"_s)
                 .ejecutar();
    if (!r.ok()) {
        const auto& e = r.error();
        // The second attempt is just for databases without the parent column, recognised by the
        // error's own test or by the column name in its message. Network errors are returned, so a
        // cut does not flatten the group tree.
        if (e.esDeRed() || !(faltaColumna(e) || e.mensaje.contains(u"padre_id"_s)))
            co_return r.error();
        if (!yo || !cliente)
            co_return r.error();
        // Creating and deleting groups read this flag to avoid naming the missing column, so it
        // has to be set before either of them is used on such a database.
        _gruposConPadre = false;
        // The reply is overwritten by the second one, and the error reference taken above points
        // into the old reply: it must not be used after this assignment.
        r = co_await cliente->desde(u"diagrama_plantillas_grupos"_s)
                .select(u"id, nombre"_s)
                .ordenar(u"nombre"_s)
                .ejecutar();
        if (!r.ok())
            co_return r.error();
    }
    QList<GrupoPlantillas> lista;
    for (const auto& fila : r.valor().datos) {
        auto g = GrupoPlantillas::desdeFila(fila);
        if (!g.ok())
            co_return errorDeFila(g.error());
        lista.append(std::move(g).valor());
    }
    co_return lista;
}

QCoro::Task<ResultadoBackend<GrupoPlantillas>>
DiagramaRepositorio::crearGrupoPlantillas(QString nombre, std::optional<qint64> padreId)
{
    using namespace DiagramaRepositorioInterno;
    json fila = {{"nombre", nombre.toStdString()}};
    // The parent is sent only when there is one, so a top-level group can also be created on a
    // table without that column.
    if (padreId)
        fila["padre_id"] = *padreId;
    // The columns asked back follow the flag: requesting a parent column that does not exist would
    // make the call fail even for a top-level group.
    auto r = co_await _cliente->desde(u"diagrama_plantillas_grupos"_s)
                 .insertar(fila)
                 .devolver(_gruposConPadre ? u"id, nombre, padre_id"_s : u"id, nombre"_s)
                 .unico()
                 .ejecutar();
    if (!r.ok())
        co_return r.error();
    auto g = GrupoPlantillas::desdeFila(r.valor().datos);
    if (!g.ok())
        co_return errorDeFila(g.error());
    co_return std::move(g).valor();
}

QCoro::Task<ResultadoBackend<Nada>> DiagramaRepositorio::renombrarGrupoPlantillas(qint64 grupoId,
                                                                                  QString nombre)
{
    using namespace DiagramaRepositorioInterno;
    co_return co_await escribir(
        cambiarColumna(*_cliente, u"diagrama_plantillas_grupos"_s, grupoId, "nombre", nombre.toStdString()));
}

QCoro::Task<ResultadoBackend<Nada>> DiagramaRepositorio::moverGrupoPlantillas(qint64 grupoId,
                                                                              std::optional<qint64> padreId)
{
    using namespace DiagramaRepositorioInterno;
    // Without a parent the column is set to null, which makes the group a top-level one.
    co_return co_await escribir(cambiarColumna(*_cliente, u"diagrama_plantillas_grupos"_s, grupoId,
                                               "padre_id", idOpcionalFila(padreId)));
}

QCoro::Task<ResultadoBackend<Nada>> DiagramaRepositorio::borrarGrupoPlantillas(qint64 grupoId,
                                                                               std::optional<qint64> receptor)
{
    using namespace DiagramaRepositorioInterno;
    QPointer<ClienteBackend> cliente = _cliente;
    // Tres peticiones en orden, sin transacción: subgrupos, plantillas y el grupo.
    if (_gruposConPadre) {
        // Subgroups and templates are moved to the receiver before the group is deleted, so
        // nothing points to it by then. Without a receiver they get null and become top-level. If
        // a step fails, the group still exists and the call can be repeated: rows already moved no
        // longer match the filter.
        json subirHijos = json::object();
        subirHijos["padre_id"] = idOpcionalFila(receptor);
        auto hijos = co_await cliente->desde(u"diagrama_plantillas_grupos"_s)
                         .actualizar(subirHijos)
                         .eq(u"padre_id"_s, grupoId)
                         .ejecutar();
        if (!hijos.ok())
            co_return hijos.error();
        if (!cliente)
            co_return ErrorBackend::deRed(u"Cliente cerrado"_s);
    }
    json subirPlantillas = json::object();
    subirPlantillas["grupo_id"] = idOpcionalFila(receptor);
    auto plantillas = co_await cliente->desde(u"diagrama_plantillas"_s)
                          .actualizar(subirPlantillas)
                          .eq(u"grupo_id"_s, grupoId)
                          .ejecutar();
    if (!plantillas.ok())
        co_return plantillas.error();
    // Checked after each wait that is followed by another request, because the client may be
    // destroyed while a reply is pending.
    if (!cliente)
        co_return ErrorBackend::deRed(u"Cliente cerrado"_s);
    // The last step, reached just when the previous ones succeeded; a failure here leaves an empty
    // group behind, not orphaned templates.
    auto grupo =
        co_await cliente->desde(u"diagrama_plantillas_grupos"_s).borrar().eq(u"id"_s, grupoId).ejecutar();
    if (!grupo.ok())
        co_return grupo.error();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<PlantillaDiagrama>> DiagramaRepositorio::insertarPlantilla(json fila)
{
    using namespace DiagramaRepositorioInterno;
    // Common end of the three ways of saving a template. The inserted row is asked back so that
    // the returned object is built from what the database stored, including the id it assigned.
    auto r = co_await _cliente->desde(u"diagrama_plantillas"_s)
                 .insertar(fila)
                 .devolver(columnasPlantilla)
                 .unico()
                 .ejecutar();
    if (!r.ok())
        co_return r.error();
    auto p = PlantillaDiagrama::desdeFila(r.valor().datos);
    if (!p.ok())
        co_return errorDeFila(p.error());
    co_return std::move(p).valor();
}

QCoro::Task<ResultadoBackend<PlantillaDiagrama>>
DiagramaRepositorio::guardarPlantilla(QString nombre, PunteroElemento elemento, std::optional<qint64> grupoId)
{
    using namespace DiagramaRepositorioInterno;
    // The type column is taken from the normalised element and not from the one received, so that
    // it agrees with the JSON stored beside it.
    const auto normal = PlantillaDiagrama::normalizar(elemento);
    json fila = {{"nombre", nombre.toStdString()},
                 {"tipo", normal->tipo().toStdString()},
                 {"elemento", normal->aJson()},
                 {"creado_por", valorUsuario(usuarioId())},
                 {"grupo_id", idOpcionalFila(grupoId)}};
    co_return co_await insertarPlantilla(std::move(fila));
}

QCoro::Task<ResultadoBackend<PlantillaDiagrama>>
DiagramaRepositorio::guardarPlantillaPantalla(QString nombre, PantallaDiagrama pantalla,
                                              std::optional<QString> cloudOrigen,
                                              std::optional<qint64> grupoId)
{
    using namespace DiagramaRepositorioInterno;
    // A whole screen has no element type of its own, so the type column gets a fixed word. The
    // source cloud goes inside the JSON, since the row has no column for it.
    json fila = {{"nombre", nombre.toStdString()},
                 {"tipo", "pantalla"},
                 {"elemento", PlantillaDiagrama::pantallaAJson(pantalla, cloudOrigen)},
                 {"creado_por", valorUsuario(usuarioId())},
                 {"grupo_id", idOpcionalFila(grupoId)}};
    co_return co_await insertarPlantilla(std::move(fila));
}

QCoro::Task<ResultadoBackend<PlantillaDiagrama>> DiagramaRepositorio::guardarPlantillaConjunto(
    QString nombre, PantallaDiagrama conjunto, QList<ParametroCalculado> calculados,
    std::optional<QString> cloudOrigen, std::optional<qint64> grupoId)
{
    using namespace DiagramaRepositorioInterno;
    // The calculated parameters are stored inside the same JSON as the elements, so the set and
    // the values it depends on are inserted in one row and cannot be separated by a failure
    // halfway.
    json fila = {{"nombre", nombre.toStdString()},
                 {"tipo", "conjunto"},
                 {"elemento", PlantillaDiagrama::conjuntoAJson(conjunto, calculados, cloudOrigen)},
                 {"creado_por", valorUsuario(usuarioId())},
                 {"grupo_id", idOpcionalFila(grupoId)}};
    co_return co_await insertarPlantilla(std::move(fila));
}

QCoro::Task<ResultadoBackend<Nada>> DiagramaRepositorio::renombrarPlantilla(qint64 plantillaId,
                                                                            QString nombre)
{
    using namespace DiagramaRepositorioInterno;
    co_return co_await escribir(
        cambiarColumna(*_cliente, u"diagrama_plantillas"_s, plantillaId, "nombre", nombre.toStdString()));
}

QCoro::Task<ResultadoBackend<Nada>> DiagramaRepositorio::moverPlantilla(qint64 plantillaId,
                                                                        std::optional<qint64> grupoId)
{
    using namespace DiagramaRepositorioInterno;
    // Without a group the column is set to null, and the template stays outside any group instead
    // of keeping the previous one.
    co_return co_await escribir(cambiarColumna(*_cliente, u"diagrama_plantillas"_s, plantillaId, "grupo_id",
                                               idOpcionalFila(grupoId)));
}

QCoro::Task<ResultadoBackend<Nada>> DiagramaRepositorio::borrarPlantilla(qint64 plantillaId)
{
    using namespace DiagramaRepositorioInterno;
    auto consulta = _cliente->desde(u"diagrama_plantillas"_s);
    // The chained calls modify the local query in place, which is why their result can be ignored
    // and the query moved into the write afterwards. The filter limits the deletion to this
    // template.
    consulta.borrar().eq(u"id"_s, plantillaId);
    co_return co_await escribir(std::move(consulta));
}
