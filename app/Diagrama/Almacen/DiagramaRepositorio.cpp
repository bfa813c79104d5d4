/*
 * Reads and writes each link's diagram through the backend, and runs the queries about links and
 * installations around it. cargarEdicion reads the published document and the draft and keeps the
 * publication time in _ultimaPublicacion; publicar sends that time as its reference and renews it,
 * and publicadoPorOtro compares against it. Two flags start true and drop to false when the
 * backend proves to lack the draft columns or the publishing function; later calls then skip
 * drafts or write row by row. Coroutines that touch members after a co_await hold a QPointer to
 * this and check it first.
 */
#include "DiagramaRepositorio.h"

#include "ConsultasAlmacen.h"
#include "NotasGraficas.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/CuerpoJson.h"
#include "Plataforma/Backend/FilasBackend.h"
#include "Plataforma/Backend/LecturaJson.h"
#include "Plataforma/Registro.h"
#include "Plataforma/Toolkit/ConLimite.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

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
    // Integer division gives whole seconds, so 20000 ms reads "20 s". The code is replaced
    // afterwards so that a timeout can be told from other network errors.
    auto error = ErrorBackend::deRed(u"Sin respuesta del backend en %1 s"_s.arg(limiteMs / 1000));
    error.codigo = u"tiempo_agotado"_s;
    co_return error;
}

// Two formats are tried, with and without milliseconds. Null, other JSON types and unreadable text
// all end as nullopt, so callers pass a column's value without checking its type.
std::optional<QDateTime> leerFecha(const json& valor)
{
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
    // A JSON null, as in a row without a draft, ends here as no document, not as an empty
    // Diagrama.
    if (!valor.is_object())
        return std::nullopt;
    return Diagrama::desdeJson(valor);
}

QString ahoraUtc()
{
    return Reloj::actual().ahora().toUTC().toString(Qt::ISODateWithMs);
}

// Un real que no cabe en 64 bits no es un entero (convertirlo no estaría definido).
std::optional<qint64> enteroFila(const json& valor)
{
    return FilasBackend::entero64(valor);
}

json campoFila(const json& objeto, const char* clave)
{
    // value() throws on anything that isn't an object, and a query may bring no row or no embedded
    // table. Answering null instead lets lookups be chained, as diagramasDeEnlaces does from row
    // to link to installation.
    return objeto.is_object() ? objeto.value(clave, json()) : json();
}

// El texto del documento, escrito en el grupo de hilos. Fuera de la corrutina: la lambda temporal dentro
// de un co_await se destruía dos veces (y con ella la referencia al documento).
QFuture<QByteArray> escribirEnHilo(std::shared_ptr<const Diagrama> documento)
{
    return QtConcurrent::run([documento = std::move(documento)] { return documento->aTexto(); });
}

// Los parámetros de la función de publicar, con el documento ya escrito. Fuera de la corrutina: GCC 12
// destruye mal los temporales de una expresión condicional dentro de una.
QByteArray cuerpoPublicar(qint64 enlaceId, const QByteArray& texto, const QString& nota,
                          const std::optional<QDateTime>& referencia, bool forzar)
{
    // crudo takes the document as text already written, so no JSON tree is built for it. An absent
    // reference goes as an explicit null, which gives the function the same five parameters in
    // both cases.
    CuerpoJson cuerpo;
    cuerpo.campo("p_enlace", enlaceId)
        .crudo("p_contenido", texto)
        .campo("p_nota", nota.trimmed().toStdString());
    if (referencia)
        cuerpo.campo("p_referencia", referencia->toUTC().toString(Qt::ISODateWithMs).toStdString());
    else
        cuerpo.campo("p_referencia", nullptr);
    cuerpo.campo("p_forzar", forzar);
    return cuerpo.texto();
}

// La publicación de otro que trae la negativa del backend en sus detalles.
PublicacionAjena publicacionNegada(const ErrorBackend& e)
{
    PublicacionAjena ajena;
    // The details may be absent or lack a field. campoFila then yields null, fecha stays an
    // invalid QDateTime or nombre stays empty, and the refusal is still reported.
    const std::string texto = e.detalles.value_or(QString()).toStdString();
    const auto detalles = LecturaJson::leerEntrada(texto.data(), texto.size());
    if (const auto en = leerFecha(campoFila(detalles, "publicado_en")))
        ajena.fecha = en->toLocalTime();
    const auto nombre = FilasBackend::texto(campoFila(detalles, "autor")).trimmed();
    if (!nombre.isEmpty())
        ajena.nombre = nombre;
    return ajena;
}

} // namespace DiagramaRepositorioInterno

DiagramaRepositorio::DiagramaRepositorio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _cliente(cliente)
{}

QCoro::Task<ResultadoBackend<std::optional<Diagrama>>> DiagramaRepositorio::cargar(qint64 enlaceId)
{
    using namespace DiagramaRepositorioInterno;
    auto consulta = _cliente->desde(u"diagramas"_s)
                        .select(u"contenido"_s)
                        .eq(u"enlace_id"_s, enlaceId)
                        .quizaUnico()
                        .conTiempoLimite(limiteCargaMs);
    auto r = co_await ejecutarConLimite(std::move(consulta), limiteCargaMs);
    if (!r.ok())
        co_return r.error();
    const auto& fila = r.valor().datos;
    // No row for the link is a success without a value, not an error; a row whose contenido isn't
    // an object gives the same.
    if (!fila.is_object())
        co_return std::optional<Diagrama>();
    co_return leerDocumento(fila.value("contenido", json()));
}

QCoro::Task<ResultadoBackend<EdicionDiagrama>> DiagramaRepositorio::cargarEdicion(qint64 enlaceId)
{
    using namespace DiagramaRepositorioInterno;
    QPointer<DiagramaRepositorio> yo(this);
    auto r = co_await _cliente->desde(u"diagramas"_s)
                 .select(u"contenido, borrador, borrador_en, actualizado_en"_s)
                 .eq(u"enlace_id"_s, enlaceId)
                 .quizaUnico()
                 .ejecutar();
    if (!yo)
        co_return ErrorBackend::deRed(u"Repositorio cerrado"_s);
    if (!r.ok()) {
        // A network failure says nothing about the schema, so it must not switch drafts off. When
        // a column is missing, the flag drops and cargar repeats the read with contenido alone,
        // leaving borrador and borradorEn empty.
        if (r.error().esDeRed() || !ConsultasAlmacen::faltaColumna(r.error()))
            co_return r.error();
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
        // Nothing is published for this link, so a time kept from an earlier load would be a false
        // reference for the next publicar.
        _ultimaPublicacion.reset();
        co_return edicion;
    }
    _ultimaPublicacion = leerFecha(fila.value("actualizado_en", json()));
    edicion.contenido = leerDocumento(fila.value("contenido", json()));
    edicion.borrador = leerDocumento(fila.value("borrador", json()));
    if (auto en = leerFecha(fila.value("borrador_en", json())))
        edicion.borradorEn = en->toLocalTime();
    co_return edicion;
}

QCoro::Task<QByteArray> DiagramaRepositorio::serializar(std::shared_ptr<const Diagrama> documento)
{
    if (!documento)
        co_return QByteArray();
    // The shared_ptr moves into the task, which keeps the document alive until it has been
    // written, even if the caller lets go of its own copy.
    auto futuro = DiagramaRepositorioInterno::escribirEnHilo(std::move(documento));
    QByteArray texto = co_await futuro;
    co_return texto;
}

QCoro::Task<ResultadoBackend<Nada>> DiagramaRepositorio::guardarBorrador(qint64 enlaceId, QByteArray texto)
{
    using namespace DiagramaRepositorioInterno;
    // With no draft columns there is nowhere to save, and this still reports success; a caller
    // that needs to know asks borradoresDisponibles().
    if (!_borradoresDisponibles)
        co_return Nada{};
    // The body carries the link id and the draft columns, nothing of what is published. Being an
    // upsert, it also covers a link that has no row yet.
    CuerpoJson cuerpo;
    cuerpo.campo("enlace_id", enlaceId)
        .crudo("borrador", std::move(texto))
        .campo("borrador_en", ahoraUtc().toStdString())
        .campo("borrador_por", ConsultasAlmacen::valorUsuario(ConsultasAlmacen::usuarioId(_cliente)));
    auto r = co_await _cliente->desde(u"diagramas"_s).upsertTexto(cuerpo.texto()).ejecutar();
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<Nada>> DiagramaRepositorio::guardarBorrador(qint64 enlaceId, Diagrama documento)
{
    // Writes the JSON on the calling thread. For a large document, serializar followed by the
    // other overload keeps that work off it.
    co_return co_await guardarBorrador(enlaceId, documento.aTexto());
}

QCoro::Task<ResultadoBackend<Nada>> DiagramaRepositorio::descartarBorrador(qint64 enlaceId)
{
    if (!_borradoresDisponibles)
        co_return Nada{};
    // An update, not an upsert: it clears the three draft columns together and creates no row for
    // a link that has none.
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
    auto instantanea = std::make_shared<const Diagrama>(std::move(documento));
    // The text has to be written before the next line moves instantanea away. As forzar is true, a
    // PublicacionAjena in the result is not looked at.
    auto texto = instantanea->aTexto();
    auto r = co_await publicar(enlaceId, std::move(instantanea), std::move(texto), std::move(nota), true);
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<std::optional<PublicacionAjena>>>
DiagramaRepositorio::publicar(qint64 enlaceId, std::shared_ptr<const Diagrama> documento, QByteArray texto,
                              QString nota, bool forzar, std::optional<QDateTime> pisar)
{
    using namespace DiagramaRepositorioInterno;
    QPointer<DiagramaRepositorio> yo(this);
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return ErrorBackend::deRed(u"cliente destruido"_s);
    // Either missing piece leads to writing row by row, which makes no check for other
    // publications: forzar and pisar have no effect on this path.
    if (!_borradoresDisponibles || !_publicacionEnElBackend) {
        auto r =
            co_await _publicarPorFilas(enlaceId, std::move(documento), std::move(texto), std::move(nota));
        if (!r.ok())
            co_return r.error();
        co_return std::optional<PublicacionAjena>();
    }
    // pisar wins over the stored reference. Say the reference is 10:00 and the user agreed to
    // replace a publication of 10:05: with pisar at 10:05 that one no longer causes a refusal, but
    // another at 10:07 still does. texto is read here and not moved, because the fallback below
    // needs it.
    auto cuerpo = cuerpoPublicar(enlaceId, texto, nota, pisar ? pisar : _ultimaPublicacion, forzar);
    auto r = co_await cliente->rpcTexto(QString::fromLatin1(funcionPublicar), std::move(cuerpo));
    if (!yo || !cliente)
        co_return ErrorBackend::deRed(u"Repositorio cerrado"_s);
    if (!r.ok()) {
        const auto& e = r.error();
        if (e.codigo == QLatin1String(codigoPublicadoPorOtro)) {
            // La negativa lleva en sus detalles el autor y la hora del servidor de la otra publicación.
            co_return std::optional<PublicacionAjena>(publicacionNegada(e));
        }
        // These two codes mean that the function doesn't exist: PGRST202 comes from PostgREST and
        // 42883 from PostgreSQL. Other errors go to the caller, since writing row by row would
        // skip the check against other publications.
        if (e.esDeRed() || (e.codigo != u"PGRST202"_s && e.codigo != u"42883"_s))
            co_return e;
        Registro::avisar(registroDiagrama, u"El backend no publica por sí mismo; se escribe fila a fila"_s);
        _publicacionEnElBackend = false;
        auto filas =
            co_await _publicarPorFilas(enlaceId, std::move(documento), std::move(texto), std::move(nota));
        if (!filas.ok())
            co_return filas.error();
        co_return std::optional<PublicacionAjena>();
    }
    // The reply is the publication time set by the backend; keeping it means later comparisons
    // don't depend on this machine's clock, which is used when the reply can't be read as a date.
    if (const auto en = leerFecha(r.valor().datos))
        _ultimaPublicacion = *en;
    else
        _ultimaPublicacion = Reloj::actual().ahora().toUTC();
    // The publication is already stored, so a failure to clean up the notes is logged and not
    // returned. The cleanup compares against the document, so a null one skips it.
    if (documento) {
        auto notas = co_await borrarNotasDePorcionesPerdidas(cliente, enlaceId, *documento);
        if (!notas.ok())
            Registro::avisar(registroDiagrama,
                             u"No se pudieron limpiar las notas: "_s + notas.error().texto());
    }
    co_return std::optional<PublicacionAjena>();
}

QCoro::Task<ResultadoBackend<Nada>>
DiagramaRepositorio::_publicarPorFilas(qint64 enlaceId, std::shared_ptr<const Diagrama> documento,
                                       QByteArray texto, QString nota)
{
    using namespace DiagramaRepositorioInterno;
    const auto instante = Reloj::actual().ahora().toUTC();
    const auto usuario = ConsultasAlmacen::usuarioId(_cliente);
    // Fixed before the first co_await, so that the null draft columns and the version row follow
    // the same decision even if the flag changes meanwhile.
    const bool conVersiones = _borradoresDisponibles;
    CuerpoJson fila;
    // texto is passed without std::move because the retry and the version row use it again.
    fila.campo("enlace_id", enlaceId)
        .crudo("contenido", texto)
        .campo("actualizado_en", instante.toString(Qt::ISODateWithMs).toStdString())
        .campo("actualizado_por", ConsultasAlmacen::valorUsuario(usuario));
    if (conVersiones)
        fila.campo("borrador", nullptr).campo("borrador_en", nullptr).campo("borrador_por", nullptr);
    _ultimaPublicacion = instante;
    QPointer<DiagramaRepositorio> yo(this);
    QPointer<ClienteBackend> cliente = _cliente;
    auto r = co_await cliente->desde(u"diagramas"_s).upsertTexto(fila.texto()).ejecutar();
    if (!r.ok()) {
        // Sin haber cargado antes, un backend sin columnas de borrador se descubre aquí: se vuelve a
        // escribir sin ellas, ya sin borradores ni versiones.
        if (!conVersiones || !yo || !cliente || r.error().esDeRed() ||
            !ConsultasAlmacen::faltaColumna(r.error()))
            co_return r.error();
        _borradoresDisponibles = false;
        // The recursion goes one level deep at most: the second pass sees conVersiones false and
        // returns any error of its own.
        co_return co_await _publicarPorFilas(enlaceId, std::move(documento), std::move(texto),
                                             std::move(nota));
    }
    // The row is already written, so losing the client here still counts as success; the version
    // and the notes cleanup are left out.
    if (!cliente)
        co_return Nada{};
    if (conVersiones) {
        CuerpoJson version;
        version.campo("enlace_id", enlaceId)
            .crudo("contenido", std::move(texto))
            .campo("nota", nota.trimmed().toStdString())
            .campo("publicado_por", ConsultasAlmacen::valorUsuario(usuario));
        // The version row is history added after the publication: if it fails, that is logged and
        // the publication still succeeds.
        auto v = co_await cliente->desde(u"diagramas_versiones"_s).insertarTexto(version.texto()).ejecutar();
        if (!v.ok())
            Registro::avisar(registroDiagrama, u"No se pudo apuntar la versión: "_s + v.error().texto());
        if (!cliente)
            co_return Nada{};
    }
    if (documento) {
        auto notas = co_await borrarNotasDePorcionesPerdidas(cliente, enlaceId, *documento);
        if (!notas.ok())
            Registro::avisar(registroDiagrama,
                             u"No se pudieron limpiar las notas: "_s + notas.error().texto());
    }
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
    if (!yo || !cliente)
        co_return std::optional<PublicacionAjena>();
    const auto& fila = r.valor().datos;
    if (!fila.is_object())
        co_return std::optional<PublicacionAjena>();
    const auto guardada = leerFecha(fila.value("actualizado_en", json()));
    if (!guardada)
        co_return std::optional<PublicacionAjena>();
    // One second of tolerance, inclusive: with a reference of 10:00:00.000, a row stamped
    // 10:00:01.000 counts as the known publication and one of 10:00:01.001 goes on. Without a
    // reference, any row with a readable date goes on to the author check.
    if (_ultimaPublicacion && *guardada <= _ultimaPublicacion->addMSecs(1000))
        co_return std::optional<PublicacionAjena>();
    const auto autor = fila.value("actualizado_por", json());
    const auto propio = ConsultasAlmacen::usuarioId(_cliente);
    // The user's own publications aren't reported, even when they are later than the reference. If
    // the author or the session is unknown, the row counts as someone else's.
    if (autor.is_string() && propio && FilasBackend::texto(autor) == *propio)
        co_return std::optional<PublicacionAjena>();
    PublicacionAjena ajena;
    ajena.fecha = guardada->toLocalTime();
    if (autor.is_string()) {
        // The name is an extra: if this lookup fails or brings a blank one, ajena goes out with
        // its date alone.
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
    // History depends on the same flag as drafts: _publicarPorFilas writes no version when it is
    // false.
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
        // Rows without a document are skipped, so the list can be shorter than what the query
        // brought. Lesser gaps are filled in below: an id that isn't a number becomes 0, and an
        // unreadable date becomes the present time.
        if (!fila.is_object() || !fila.value("contenido", json()).is_object())
            continue;
        VersionDiagrama v;
        const auto id = fila.value("id", json());
        v.id = id.is_number() ? id.get<qint64>() : 0;
        v.contenido = Diagrama::desdeJson(fila["contenido"]);
        v.nota = FilasBackend::texto(fila.value("nota", json()));
        const auto en = leerFecha(fila.value("publicado_en", json()));
        v.publicadoEn = en ? en->toLocalTime() : Reloj::actual().ahora().toLocalTime();
        const auto usuario = fila.value("usuarios", json());
        if (usuario.is_object())
            v.autor = FilasBackend::texto(usuario.value("nombre", json()));
        versiones.append(std::move(v));
    }
    co_return versiones;
}

QCoro::Task<ResultadoBackend<AccesoCloud>> DiagramaRepositorio::accesoCloud(qint64 enlaceId)
{
    using namespace DiagramaRepositorioInterno;
    QPointer<DiagramaRepositorio> yo(this);
    QPointer<ClienteBackend> cliente = _cliente;
    auto enlace = co_await cliente->desde(u"instalaciones_enlaces"_s)
                      .select(u"instalaciones(cloud_dravium_uuid)"_s)
                      .eq(u"id"_s, enlaceId)
                      .quizaUnico()
                      .ejecutar();
    if (!enlace.ok())
        co_return enlace.error();
    AccesoCloud acceso;
    const auto instalacion = campoFila(enlace.valor().datos, "instalaciones");
    if (instalacion.is_object())
        acceso.cloudUuid = FilasBackend::textoDe(instalacion, "cloud_dravium_uuid");
    if (!yo || !cliente)
        co_return acceso;
    // Without a session the token stays empty and the result is still a success. If the token
    // query fails, its error is returned and the cloudUuid already read is dropped.
    if (const auto usuario = ConsultasAlmacen::usuarioId(_cliente)) {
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
        // The query leaves out nulls, but a text of blanks gets past that filter. Trimming catches
        // it: "  " is skipped and " abc " is kept as "abc".
        const auto cloud = FilasBackend::texto(campoFila(fila, "cloud_dravium_uuid")).trimmed();
        const auto id = enteroFila(campoFila(fila, "id"));
        if (cloud.isEmpty() || !id)
            continue;
        lista.append({cloud, *id, FilasBackend::texto(campoFila(fila, "nombre"))});
    }
    co_return lista;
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
    // The query filters on the coordinates, while baja is just read with the row; _ubicacion has
    // the last word, and rows for which it gives nothing are left out.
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
    // With no link row or no installation, campoFila passes a null on, so _ubicacion decides that
    // case too.
    co_return _ubicacion(campoFila(r.valor().datos, "instalaciones"));
}

QCoro::Task<ResultadoBackend<QList<DiagramaDeEnlace>>>
DiagramaRepositorio::diagramasDeEnlaces(qint64 excluido)
{
    using namespace DiagramaRepositorioInterno;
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
        // The order matters: get throws on a null, so the integer test has to come before the
        // comparison with excluido. A diagram whose link can't be read is dropped, but one without
        // an installation stays, with instalacion empty.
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
    // Sorts by installation and then by title, on lower-case copies compared by character code:
    // "alfa" goes before "Beta", "Ávila" after "Zamora", and entries without an installation come
    // first. Entries equal in both keep the order in which the backend sent them, which std::sort
    // would not guarantee.
    std::stable_sort(lista.begin(), lista.end(), [](const DiagramaDeEnlace& a, const DiagramaDeEnlace& b) {
        const auto ia = a.instalacion.toLower();
        const auto ib = b.instalacion.toLower();
        if (ia != ib)
            return ia < ib;
        return a.titulo.toLower() < b.titulo.toLower();
    });
    co_return lista;
}
