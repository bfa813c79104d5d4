/*
 * Turns the filled-in values of a form into object paths, upload descriptions and JSON, and runs
 * the uploads. An attachment gets its path and its JSON entry before anything is sent; the uploads
 * then run through a shared queue, and the entries come back only if all of them succeeded. Those
 * entries are what the answers object needs for its file fields, so it is built after the uploads.
 * One rule about which side fills a field decides what is counted, uploaded and answered, which
 * keeps the three in step.
 */
#include "EnvioFormulario.h"

#include "Editor/RutasObjeto.h"
#include "FormularioDinamico.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"

#include <QFile>

#include <memory>

using namespace Qt::StringLiterals;
using json = nlohmann::ordered_json;

// Defined out of line so that the abstract class has its virtual table anchored in this source
// file.
SubidorAdjuntos::~SubidorAdjuntos() = default;

// The client is not owned: the QPointer turns null if it is destroyed first, and an upload checks
// for that when it starts.
SubidorCubo::SubidorCubo(ClienteBackend* cliente) : _cliente(cliente) {}

namespace {

// Describes a failure found on this machine, before any request, in the same type as the backend's
// failures, so callers handle both in one way.
ErrorBackend errorArchivo(const QString& codigo, QString mensaje)
{
    ErrorBackend e;
    e.codigo = codigo;
    e.mensaje = std::move(mensaje);
    e.estado = -1;
    return e;
}

} // namespace

QCoro::Task<ResultadoBackend<Nada>> SubidorCubo::subir(AdjuntoPorSubir adjunto)
{
    // The member is read only here, before the first co_await; from then on the coroutine uses its
    // own locals and the argument it took by value.
    QPointer<ClienteBackend> cliente = _cliente;
    if (!cliente)
        co_return ErrorBackend::deRed(u"cliente destruido"_s);
    CuboAlmacenamiento::OpcionesSubida opciones;
    opciones.tipoContenido = adjunto.tipoContenido;
    opciones.cacheSegundos = 3600;
    // A retry that reuses its response row produces the same object paths, so objects left by the
    // earlier attempt have to be replaceable.
    opciones.sobrescribir = true;
    const CuboAlmacenamiento cubo = cliente->cubo(QString::fromLatin1(EnvioFormulario::cubo));
    // An empty path is what selects the in-memory bytes, as for a signature; with a path set, the
    // bytes are ignored.
    if (adjunto.rutaArchivo.isEmpty()) {
        const auto r = co_await cubo.subir(adjunto.rutaObjeto, adjunto.bytes, opciones);
        if (!r.ok())
            co_return r.error();
        co_return Nada{};
    }
    // Un archivo va leyéndose de su ruta mientras se envía, sin tenerlo entero en memoria; tiene que seguir
    // teniendo el tamaño que tenía al elegirlo.
    QFile archivo(adjunto.rutaArchivo);
    if (!archivo.open(QIODevice::ReadOnly))
        co_return errorArchivo(u"archivo_ilegible"_s, u"No se pudo leer el archivo "_s + adjunto.rutaArchivo +
                                                          u": "_s + archivo.errorString());
    if (archivo.size() != adjunto.tamano)
        co_return errorArchivo(u"archivo_cambiado"_s,
                               u"El archivo "_s + adjunto.rutaArchivo + u" cambió desde que se eligió"_s);
    const ClienteBackend::OpcionesTransferencia transferencia;
    // The open file lives in the coroutine frame, so the pointer stays valid until this wait ends.
    const auto r = co_await cubo.subirDesde(adjunto.rutaObjeto, &archivo, opciones, transferencia);
    if (!r.ok())
        co_return r.error();
    co_return Nada{};
}

namespace EnvioFormulario {

QString contentType(const QString& extension)
{
    static const QHash<QString, QString> tipos = {
        {u"pdf"_s, u"application/pdf"_s},
        {u"jpg"_s, u"image/jpeg"_s},
        {u"jpeg"_s, u"image/jpeg"_s},
        {u"png"_s, u"image/png"_s},
        {u"webp"_s, u"image/webp"_s},
        {u"doc"_s, u"application/msword"_s},
        {u"docx"_s, u"application/vnd.openxmlformats-officedocument.wordprocessingml.document"_s},
        {u"xls"_s, u"application/vnd.ms-excel"_s},
        {u"xlsx"_s, u"application/vnd.openxmlformats-officedocument.spreadsheetml.sheet"_s},
        {u"txt"_s, u"text/plain"_s},
    };
    // The lookup expects the extension without its dot: "PDF" gives application/pdf, while ".pdf"
    // falls through to the default.
    return tipos.value(extension.toLower(), u"application/octet-stream"_s);
}

QString tramoRuta(const QString& id)
{
    return RutasObjeto::tramo(id);
}

QString extensionRuta(const QString& extension)
{
    return RutasObjeto::extension(extension);
}

QString rutaArchivo(const QString& formularioId, const QString& respuestaId, const QString& campoId,
                    int posicion, const QString& extension, bool receptor)
{
    // For example, form "f1", response "r9", field "foto", position 1 and extension "JPG" give
    // "f1/r9/foto_1.jpg", or "f1/r9/receptor_foto_1.jpg" for the receiver. The position keeps
    // several files of one field apart.
    return tramoRuta(formularioId) + u'/' + tramoRuta(respuestaId) + u'/' +
           (receptor ? u"receptor_"_s : QString()) + tramoRuta(campoId) + u'_' + QString::number(posicion) +
           extensionRuta(extension);
}

QString rutaFirma(const QString& formularioId, const QString& respuestaId, const QString& campoId,
                  bool receptor)
{
    return tramoRuta(formularioId) + u'/' + tramoRuta(respuestaId) + u'/' +
           (receptor ? u"receptor_"_s : QString()) + tramoRuta(campoId) + u".png"_s;
}

bool loRellena(const FormularioPublicado& formulario, const ElementoPublicado& elemento, bool receptor)
{
    // A one-part form belongs wholly to the sender, so asking for the receiver's side yields no
    // fields at all.
    if (!formulario.flujoColaborativo)
        return !receptor;
    // An element whose value is neither "receptor" nor "emisor" matches no side and is left out of
    // a two-part form.
    return elemento.rellenaPor == (receptor ? u"receptor"_s : u"emisor"_s);
}

QList<Adjunto> adjuntos(const FormularioPublicado& formulario, const Valores& valores,
                        const QString& respuestaId, bool receptor)
{
    QList<Adjunto> lista;
    for (const SeccionPublicada& s : formulario.secciones)
        for (const ElementoPublicado& e : s.elementos) {
            if (!loRellena(formulario, e, receptor))
                continue;
            if (e.tipo == u"archivo"_s) {
                const auto archivos = valores.archivos.value(e.id);
                // The index within the field becomes part of the path, so the same files in the
                // same order give the same paths on a retry.
                for (int k = 0; k < archivos.size(); ++k) {
                    const ArchivoSeleccionado& a = archivos[k];
                    Adjunto adj;
                    adj.subida.rutaObjeto =
                        rutaArchivo(formulario.id, respuestaId, e.id, k, a.extension, receptor);
                    adj.subida.tipoContenido = contentType(a.extension);
                    adj.subida.rutaArchivo = a.ruta;
                    adj.subida.tamano = a.tamano;
                    // The entry repeats the path and content type given to the upload, so what is
                    // stored points at the object actually written. Its "campo_id" is the key by
                    // which the answers find it again.
                    adj.entrada = json{{"campo_id", e.id.toStdString()},
                                       {"campo_etiqueta", e.etiqueta.toStdString()},
                                       {"nombre", a.nombre.toStdString()},
                                       {"path", adj.subida.rutaObjeto.toStdString()},
                                       {"bucket", cubo},
                                       {"size", a.tamano},
                                       {"extension", a.extension.toStdString()},
                                       {"content_type", adj.subida.tipoContenido.toStdString()}};
                    lista << std::move(adj);
                }
            } else if (e.tipo == u"firma"_s && !valores.firmas.value(e.id).isEmpty()) {
                Adjunto adj;
                adj.subida.rutaObjeto = rutaFirma(formulario.id, respuestaId, e.id, receptor);
                adj.subida.tipoContenido = u"image/png"_s;
                adj.subida.bytes = valores.firmas.value(e.id);
                adj.entrada = json{{"campo_id", e.id.toStdString()},
                                   {"campo_etiqueta", e.etiqueta.toStdString()},
                                   {"nombre", receptor ? "firma_receptor.png" : "firma.png"},
                                   {"path", adj.subida.rutaObjeto.toStdString()},
                                   {"bucket", cubo},
                                   {"content_type", "image/png"}};
                lista << std::move(adj);
            }
        }
    return lista;
}

// Applies the same conditions as the attachment list without building it, so the total shown as
// progress equals the number of uploads. A change to one must be made in the other.
int contarAdjuntos(const FormularioPublicado& formulario, const Valores& valores, bool receptor)
{
    int n = 0;
    for (const SeccionPublicada& s : formulario.secciones)
        for (const ElementoPublicado& e : s.elementos) {
            if (!loRellena(formulario, e, receptor))
                continue;
            if (e.tipo == u"archivo"_s)
                n += static_cast<int>(valores.archivos.value(e.id).size());
            else if (e.tipo == u"firma"_s && !valores.firmas.value(e.id).isEmpty())
                ++n;
        }
    return n;
}

json respuestas(const FormularioPublicado& formulario, const Valores& valores, const json& entradas,
                bool receptor)
{
    // The ordered JSON type keeps insertion order, so the answers follow the form's sections and
    // fields.
    json r = json::object();
    for (const SeccionPublicada& s : formulario.secciones)
        for (const ElementoPublicado& e : s.elementos) {
            if (e.tipo == u"bloqueInformativo"_s || !loRellena(formulario, e, receptor))
                continue;
            json valor;
            if (e.tipo == u"switchCampo"_s) {
                valor = valores.interruptores.value(e.id, false);
            } else if (e.tipo == u"desplegable"_s) {
                // A field with no choice stored gives null, whereas a stored empty string stays an
                // empty string.
                const auto it = valores.opciones.constFind(e.id);
                valor = it == valores.opciones.constEnd() ? json() : json(it->toStdString());
            } else if (e.tipo == u"archivo"_s) {
                // Starts as an array so that a field without files gives [] and not null.
                valor = json::array();
                const std::string id = e.id.toStdString();
                for (const auto& entrada : entradas)
                    if (entrada.value("campo_id", std::string()) == id)
                        valor.push_back(entrada);
            } else if (e.tipo == u"firma"_s) {
                // Only a marker goes here; the signature's path is in its attachment entry. An
                // unsigned field gives null.
                valor = valores.firmas.value(e.id).isEmpty() ? json() : json("firma_adjunta");
            } else {
                // Every remaining type is treated as trimmed text, and a field never written gives
                // an empty string.
                valor = valores.textos.value(e.id).trimmed().toStdString();
            }
            r[e.id.toStdString()] =
                json{{"seccion_id", s.id.toStdString()}, {"seccion_titulo", s.titulo.toStdString()},
                     {"campo_id", e.id.toStdString()},   {"campo_etiqueta", e.etiqueta.toStdString()},
                     {"tipo", e.tipo.toStdString()},     {"valor", std::move(valor)}};
        }
    return r;
}

bool esErrorDeRed(const ErrorBackend& error)
{
    if (error.esDeRed())
        return true;
    // Both texts are lowercased because the words searched for are lowercase; the space stops a
    // match from forming across the join.
    const QString t = error.texto().toLower() + u' ' + error.mensaje.toLower();
    for (const char16_t* palabra :
         {u"socketexception", u"clientexception", u"failed host lookup", u"connection", u"timed out"})
        if (t.contains(QString::fromUtf16(palabra)))
            return true;
    return false;
}

namespace {

// State shared by the workers of one send. Each worker holds it through a shared_ptr, so it lasts
// as long as any of them.
struct Cola
{
    QList<Adjunto> adjuntos;
    std::vector<std::optional<json>> entradas;
    std::optional<ErrorBackend> fallo;
    qsizetype siguiente = 0;
    std::function<void()> alTerminarUna;
};

// Toma el siguiente adjunto de la cola hasta que se acaba o algo falla.
QCoro::Task<> trabajador(std::shared_ptr<SubidorAdjuntos> subidor, std::shared_ptr<Cola> cola)
{
    // A failure stops the others from taking more work, but uploads already under way run to their
    // end.
    while (!cola->fallo && cola->siguiente < cola->adjuntos.size()) {
        // There is no co_await between the loop test and this increment, so workers taking turns
        // on one thread never get the same index.
        const qsizetype i = cola->siguiente++;
        AdjuntoPorSubir adjunto = cola->adjuntos[i].subida;
        auto r = co_await subidor->subir(std::move(adjunto));
        if (!r.ok()) {
            // Another worker may have failed while this one was waiting; the failure recorded
            // first is kept.
            if (!cola->fallo)
                cola->fallo = r.error();
            co_return;
        }
        // Stored by index and not appended: if attachment 2 finishes before attachment 0, the
        // result still lists 0 first.
        cola->entradas[static_cast<std::size_t>(i)] = cola->adjuntos[i].entrada;
        if (cola->alTerminarUna)
            cola->alTerminarUna();
    }
}

} // namespace

QCoro::Task<ResultadoBackend<json>> subirTodos(std::shared_ptr<SubidorAdjuntos> subidor,
                                               QList<Adjunto> adjuntos, std::function<void()> alTerminarUna)
{
    auto cola = std::make_shared<Cola>();
    // One empty slot per attachment must exist before any worker starts, since workers write by
    // index.
    cola->entradas.resize(static_cast<std::size_t>(adjuntos.size()));
    cola->adjuntos = std::move(adjuntos);
    cola->alTerminarUna = std::move(alTerminarUna);
    // Los trabajadores arrancan al crearlos y corren a la vez; se espera a todos.
    std::vector<QCoro::Task<>> trabajadores;
    // Ten attachments get four workers, two get two, and an empty list gets none and ends as an
    // empty array.
    const qsizetype cuantos = std::min<qsizetype>(subidasALaVez, cola->adjuntos.size());
    for (qsizetype i = 0; i < cuantos; ++i)
        trabajadores.push_back(trabajador(subidor, cola));
    // Every worker is awaited even after a failure, so no upload of this send is still running
    // when the caller gets the result.
    for (auto& t : trabajadores)
        co_await std::move(t);
    if (cola->fallo)
        co_return *cola->fallo;
    json entradas = json::array();
    // With no failure recorded, each index was taken and completed, so each optional holds a value
    // and can be dereferenced.
    for (auto& e : cola->entradas)
        entradas.push_back(std::move(*e));
    co_return entradas;
}

} // namespace EnvioFormulario
