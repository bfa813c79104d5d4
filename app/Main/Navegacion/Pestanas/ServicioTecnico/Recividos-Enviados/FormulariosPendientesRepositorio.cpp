/*
 * Reads and changes the rows of `formularios_respuestas` through the backend client and turns the
 * JSON that comes back into the structs of the received and sent lists. Both listings take the
 * same path: query the rows, gather the distinct ids of the other party, ask `perfiles` for their
 * names and images, then map row by row with the `FilasPendientes` functions, which touch no
 * network. Failures travel in the returned result. The object may be destroyed while a call is
 * suspended, so after a wait a guarded pointer to it is tested before any member is used.
 */
#include "FormulariosPendientesRepositorio.h"

#include "Plataforma/Backend/AuthBackend.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"
#include "Plataforma/Backend/SesionBackend.h"

#include <QDebug>
#include <QSaveFile>
#include <QSet>
#include <QUrl>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

namespace FormulariosPendientesInterno {

// Stands for two cases: the client is gone before the call, or this object died during a wait. It
// is a free function so that it can still be called once `this` no longer exists.
ErrorBackend repositorioCerrado()
{
    return ErrorBackend::deRed(u"El repositorio de recibidos y enviados se cerró"_s);
}

// An absent key, a JSON null and a value of another type all give an empty text, so callers test
// `isEmpty()` alone. An id sent as the number 7 would read as empty, not as "7".
QString textoCampo(const json& fila, const char* clave)
{
    const json* v = LecturaFormulario::valorDe(fila, clave);
    return v && v->is_string() ? QString::fromStdString(v->get<std::string>()) : QString();
}

// Falling back to an empty object lets lookups be chained without checks: if `formularios_builder`
// is null, `estructura` is then sought in `{}` and simply not found. The result is a copy,
// independent of the row.
json objetoCampo(const json& fila, const char* clave)
{
    const json* v = LecturaFormulario::valorDe(fila, clave);
    return v && v->is_object() ? *v : json::object();
}

} // namespace FormulariosPendientesInterno

int BorradorPendiente::camposReceptor() const
{
    int n = 0;
    // Each comparison adds 0 or 1. Only the exact text "receptor" counts, so fields with any other
    // value or none are left out: two of the receiver's among five give 2.
    for (const SeccionPublicada& s : secciones)
        for (const ElementoPublicado& e : s.elementos)
            n += e.rellenaPor == u"receptor"_s;
    return n;
}

bool FormularioEnviado::completado() const
{
    return estadoEnvio == u"completado"_s || estadoEnvio == u"enviado"_s;
}

bool FormularioEnviado::conError() const
{
    return estadoEnvio == u"error"_s;
}

// Both objects start as `{}` and stay so when the row holds no object. An error row with neither
// part stored therefore gets no retry button on its card, but a note in its place.
bool FormularioEnviado::reintentable() const
{
    return conError() && (!respuestas.empty() || !respuestasReceptor.empty());
}

namespace FilasPendientes {

// The caller passes `ahora` so that all the undated rows of one load get the same instant instead
// of slightly different ones.
QDateTime fecha(const json& fila, const QDateTime& ahora)
{
    const QString t = FormulariosPendientesInterno::textoCampo(fila, "created_at");
    const QDateTime f = QDateTime::fromString(t, Qt::ISODateWithMs);
    return f.isValid() ? f : ahora;
}

BorradorPendiente recibido(const json& fila, const json& perfil, const QDateTime& ahora)
{
    using namespace FormulariosPendientesInterno;
    BorradorPendiente b;
    b.id = textoCampo(fila, "id");
    b.formularioId = textoCampo(fila, "formulario_id");
    b.formularioNombre = textoCampo(fila, "formulario_nombre");
    b.respuestas = objetoCampo(fila, "respuestas");
    const json definicion = objetoCampo(fila, "formularios_builder");
    const json estructura = objetoCampo(definicion, "estructura");
    // If the structure is missing or `secciones` is not an array, the list stays empty and
    // `camposReceptor` gives 0; the form itself is still listed.
    if (const json* secciones = LecturaFormulario::valorDe(estructura, "secciones");
        secciones && secciones->is_array())
        for (const json& s : *secciones)
            b.secciones << LectorFormularioPublicado::seccionFromJson(s);
    b.createdAt = fecha(fila, ahora);
    // The default "Desconocido" survives a null profile or a blank name because the field is
    // overwritten only by a text that says something.
    if (const QString n = textoCampo(perfil, "nombre"); !n.isEmpty())
        b.emisorNombre = n;
    b.emisorImagen = textoCampo(perfil, "imagen");
    return b;
}

FormularioEnviado enviado(const json& fila, const json& perfil, const QDateTime& ahora)
{
    using namespace FormulariosPendientesInterno;
    FormularioEnviado f;
    f.id = textoCampo(fila, "id");
    f.formularioNombre = textoCampo(fila, "formulario_nombre");
    f.receptorId = textoCampo(fila, "receptor_id");
    if (const QString n = textoCampo(perfil, "nombre"); !n.isEmpty())
        f.receptorNombre = n;
    f.receptorEmail = textoCampo(perfil, "email");
    f.receptorImagen = textoCampo(perfil, "imagen");
    f.estadoEnvio = textoCampo(fila, "estado_envio");
    f.createdAt = fecha(fila, ahora);
    f.respuestas = objetoCampo(fila, "respuestas");
    f.respuestasReceptor = objetoCampo(fila, "respuestas_receptor");
    // A null or missing path leaves the optional unset, whereas an empty string sets it to an
    // empty text. Whoever uses it has to test both, as `_verPdf` does.
    if (const json* p = LecturaFormulario::valorDe(fila, "pdf_path"); p && p->is_string())
        f.pdfPath = QString::fromStdString(p->get<std::string>());
    return f;
}

} // namespace FilasPendientes

FormulariosPendientesRepositorio::FormulariosPendientesRepositorio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _cliente(cliente)
{}

// Empty means there is no client or no open session. The screen takes it as a reason not to query
// at all.
QString FormulariosPendientesRepositorio::usuarioId() const
{
    if (!_cliente || !_cliente->auth()->sesionActual())
        return {};
    return _cliente->auth()->sesionActual()->usuarioId();
}

ClienteBackend* FormulariosPendientesRepositorio::cliente() const
{
    return _cliente;
}

QCoro::Task<ResultadoBackend<QHash<QString, json>>>
FormulariosPendientesRepositorio::perfiles(QStringList ids)
{
    using namespace FormulariosPendientesInterno;
    QHash<QString, json> porId;
    // With no ids the call is spared. This comes before the client test, so a list without other
    // parties succeeds even if the client is gone.
    if (ids.isEmpty())
        co_return porId;
    if (!_cliente)
        co_return repositorioCerrado();
    // The pointer lives in the coroutine's frame, not in the object, so it can be read after the
    // wait even when `this` has been destroyed.
    QPointer<FormulariosPendientesRepositorio> vivo(this);
    // Quien no es administrador solo lee su propia fila de `usuarios`: los perfiles de los demás (nombre,
    // correo e imagen) salen, en una sola llamada, del directorio de compañeros.
    json sinParametros = json::object();
    const auto r = co_await _cliente->rpc(u"usuarios_directorio"_s, std::move(sinParametros));
    if (!vivo)
        co_return repositorioCerrado();
    if (!r.ok())
        co_return r.error();
    // The directory comes back whole and is filtered here. An id that is not in it gets no entry,
    // and `value()` on the map later gives a null JSON for it.
    const QSet<QString> buscados(ids.begin(), ids.end());
    if (r->datos.is_array())
        for (const json& fila : r->datos)
            if (fila.is_object())
                if (const QString id = textoCampo(fila, "id"); buscados.contains(id))
                    porId.insert(id, fila);
    co_return porId;
}

QCoro::Task<ResultadoBackend<QList<BorradorPendiente>>>
FormulariosPendientesRepositorio::recibidos(QString usuarioId)
{
    using namespace FormulariosPendientesInterno;
    if (!_cliente)
        co_return repositorioCerrado();
    QPointer<FormulariosPendientesRepositorio> vivo(this);
    auto consulta = _cliente->desde(u"formularios_respuestas"_s)
                        .select(u"id, formulario_id, formulario_nombre, respuestas, created_at, created_by, "
                                u"formularios_builder(id, nombre, estructura, flujo_colaborativo)"_s)
                        .eq(u"receptor_id"_s, usuarioId)
                        .eq(u"estado_envio"_s, u"pendiente_receptor"_s)
                        .ordenar(u"created_at"_s, false);
    const auto r = co_await consulta.ejecutar();
    if (!vivo)
        co_return repositorioCerrado();
    if (!r.ok())
        co_return r.error();
    const json filas = r->datos.is_array() ? r->datos : json::array();
    QStringList emisores;
    for (const json& fila : filas)
        if (const QString e = textoCampo(fila, "created_by"); !e.isEmpty() && !emisores.contains(e))
            emisores << e;
    QHash<QString, json> porId;
    // The list is worth showing without names, so a failed lookup leaves the map empty and goes
    // on. The wait can still outlive the object, hence the second test.
    const auto p = co_await perfiles(emisores);
    if (!vivo)
        co_return repositorioCerrado();
    if (p.ok())
        porId = *p;
    else
        qDebug().noquote() << u"ERROR CARGANDO PERFILES DE EMISORES: "_s + p.error().texto();
    const QDateTime ahora = QDateTime::currentDateTime();
    QList<BorradorPendiente> lista;
    for (const json& fila : filas)
        lista << FilasPendientes::recibido(fila, porId.value(textoCampo(fila, "created_by")), ahora);
    co_return lista;
}

QCoro::Task<ResultadoBackend<PaginaEnviados>> FormulariosPendientesRepositorio::enviados(QString usuarioId,
                                                                                         int limite)
{
    using namespace FormulariosPendientesInterno;
    if (!_cliente)
        co_return repositorioCerrado();
    QPointer<FormulariosPendientesRepositorio> vivo(this);
    auto consulta =
        _cliente->desde(u"formularios_respuestas"_s)
            .select(u"id, formulario_nombre, estado_envio, error_envio, created_at, respuestas, "
                    u"respuestas_receptor, receptor_id, pdf_path, formularios_builder(estructura)"_s)
            .eq(u"created_by"_s, usuarioId)
            .ordenar(u"created_at"_s, false)
            .rango(0, limite);
    const auto r = co_await consulta.ejecutar();
    if (!vivo)
        co_return repositorioCerrado();
    if (!r.ok())
        co_return r.error();
    json filas = r->datos.is_array() ? r->datos : json::array();
    PaginaEnviados pagina;
    // Rows 0 to `limite`, both included, were requested. With a limit of 20, getting 21 rows means
    // there are more and the last is dropped; getting exactly 20 means that is all.
    pagina.hayMas = static_cast<int>(filas.size()) > limite;
    // Cutting before the receivers are gathered keeps the extra row's receiver out of the profile
    // lookup.
    if (pagina.hayMas)
        filas.erase(filas.begin() + limite, filas.end());
    QStringList receptores;
    for (const json& fila : filas)
        if (const QString e = textoCampo(fila, "receptor_id"); !e.isEmpty() && !receptores.contains(e))
            receptores << e;
    QHash<QString, json> porId;
    const auto p = co_await perfiles(receptores);
    if (!vivo)
        co_return repositorioCerrado();
    if (p.ok())
        porId = *p;
    else
        qDebug().noquote() << u"ERROR CARGANDO PERFILES DE RECEPTORES: "_s + p.error().texto();
    const QDateTime ahora = QDateTime::currentDateTime();
    for (const json& fila : filas)
        pagina.formularios << FilasPendientes::enviado(fila, porId.value(textoCampo(fila, "receptor_id")),
                                                       ahora);
    co_return pagina;
}

QCoro::Task<ResultadoBackend<int>> FormulariosPendientesRepositorio::eliminar(QStringList ids)
{
    using namespace FormulariosPendientesInterno;
    if (!_cliente)
        co_return repositorioCerrado();
    QPointer<FormulariosPendientesRepositorio> vivo(this);
    std::vector<ValorFiltro> valores;
    for (const QString& id : ids)
        valores.emplace_back(id);
    // Asking for the ids of the deleted rows is what makes counting possible: rows the backend
    // does not delete are absent from the answer, so a success may well carry 0.
    auto consulta =
        _cliente->desde(u"formularios_respuestas"_s).borrar().en(u"id"_s, valores).devolver(u"id"_s);
    const auto r = co_await consulta.ejecutar();
    if (!vivo)
        co_return repositorioCerrado();
    if (!r.ok())
        co_return r.error();
    co_return r->datos.is_array() ? static_cast<int>(r->datos.size()) : 0;
}

QCoro::Task<ResultadoBackend<Nada>> FormulariosPendientesRepositorio::actualizar(QString id, json cambios,
                                                                                 bool salvoEnviado)
{
    using namespace FormulariosPendientesInterno;
    if (!_cliente)
        co_return repositorioCerrado();
    QPointer<FormulariosPendientesRepositorio> vivo(this);
    auto consulta = _cliente->desde(u"formularios_respuestas"_s).actualizar(cambios).eq(u"id"_s, id);
    // The condition travels in the same request as the change, so no other write can slip in
    // between a read and the update. A row left out by it is not an error: the result is the same
    // `Nada`.
    if (salvoEnviado)
        consulta.neq(u"estado_envio"_s, u"enviado"_s);
    const auto r = co_await consulta.ejecutar();
    if (!vivo)
        co_return repositorioCerrado();
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<Nada>> FormulariosPendientesRepositorio::llamarFuncion(QString nombre,
                                                                                    json cuerpo)
{
    using namespace FormulariosPendientesInterno;
    if (!_cliente)
        co_return repositorioCerrado();
    QPointer<FormulariosPendientesRepositorio> vivo(this);
    std::optional<json> conCuerpo(std::move(cuerpo));
    const auto r = co_await _cliente->invocar(nombre, std::move(conCuerpo));
    if (!vivo)
        co_return repositorioCerrado();
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

QCoro::Task<ResultadoBackend<Nada>> FormulariosPendientesRepositorio::descargarPdf(QString ruta,
                                                                                   QString destino)
{
    using namespace FormulariosPendientesInterno;
    if (!_cliente)
        co_return repositorioCerrado();
    QPointer<FormulariosPendientesRepositorio> vivo(this);
    const CuboAlmacenamiento cubo = _cliente->cubo(u"formulario_pdfs"_s);
    const auto url = co_await cubo.crearUrlFirmada(ruta, 300);
    // The client is used again below and may have gone during the wait while this object lives on,
    // so both are tested.
    if (!vivo || !_cliente)
        co_return repositorioCerrado();
    if (!url.ok())
        co_return url.error();
    // `QSaveFile` writes to a temporary file and puts it at `destino` only on `commit()`. Each
    // early return below drops the temporary, so a broken download does not leave a truncated PDF
    // there.
    QSaveFile fichero(destino);
    if (!fichero.open(QIODevice::WriteOnly))
        co_return ErrorBackend::deRed(u"No se pudo escribir el PDF en la caché"_s);
    ClienteBackend::OpcionesTransferencia opciones;
    opciones.corte = this;
    const QUrl direccion(*url);
    const auto r = co_await _cliente->descargarEn(direccion, &fichero, opciones);
    if (!vivo)
        co_return repositorioCerrado();
    if (!r.errorRed.isEmpty())
        co_return ErrorBackend::deRed(r.errorRed);
    // A transfer that reached the server but got, say, a 404 has no network error, so the status
    // is checked apart and the body becomes the message.
    if (r.estado < 200 || r.estado >= 300) {
        ErrorBackend e;
        e.estado = r.estado;
        e.mensaje = QString::fromUtf8(r.cuerpo);
        co_return e;
    }
    // Write errors held back during the download, such as a full disk, surface here.
    if (!fichero.commit())
        co_return ErrorBackend::deRed(u"No se pudo escribir el PDF en la caché"_s);
    co_return Nada{};
}
