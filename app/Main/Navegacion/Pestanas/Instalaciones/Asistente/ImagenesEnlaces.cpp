/*
 * Uploads the images that edited links still carry in memory and later deletes the ones that are
 * no longer used. subirPendientes walks the links, matches each by its local key with its pending
 * upload, sends header and layers through subir, and writes the resulting public URLs into the
 * row. rutaPropia decides which URLs belong to the link folders; urlsPropias collects them and
 * borrarSinUso filters by it before touching the bucket. The coroutines hold the client in a
 * QPointer, because it can be destroyed while a request is waiting, and they report failures
 * through their result or the log.
 */
#include "ImagenesEnlaces.h"

#include "Diagrama/Documento/IdDiagrama.h"
#include "Main/Navegacion/Pestanas/GestorEnlaces/AsistenteGrupo/ImagenesGrupo.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"

#include <QDebug>
#include <QPointer>

using namespace Qt::StringLiterals;

namespace ImagenesEnlacesInterno {

// Las carpetas de los enlaces: las de ahora y las de antes, que repetían el nombre del cubo.
const QStringList carpetasPropias = {u"instalaciones/"_s, u"capas/"_s, u"ge-enlaces/instalaciones/"_s,
                                     u"ge-enlaces/capas/"_s};

void anotarImagenEnlace(const QString& evento, const QString& error)
{
    qDebug().noquote() << u"[TarjetaForm] "_s + evento + u": "_s + error;
}

// A missing key and a value that is not a string both give an empty string, so callers need a
// single isEmpty test.
QString textoJsonEnlace(const nlohmann::ordered_json& fila, const char* clave)
{
    const auto it = fila.find(clave);
    if (it == fila.end() || !it->is_string())
        return {};
    return QString::fromStdString(it->get<std::string>());
}

bool usadaEnFilas(const RespuestaBackend& r)
{
    return r.datos.is_array() && !r.datos.empty();
}

} // namespace ImagenesEnlacesInterno

namespace ImagenesEnlaces {

using ImagenesEnlacesInterno::anotarImagenEnlace;
using ImagenesEnlacesInterno::textoJsonEnlace;

QString rutaNueva(const QString& carpeta, const ProcessedImage& imagen)
{
    return carpeta + nuevoIdDiagrama() + u'.' + imagen.extension;
}

// The folder and image are taken by value so that they live in the coroutine frame during the
// upload. A refused upload comes back as the backend's own error; a client that is gone comes back
// as a network error.
QCoro::Task<ResultadoBackend<QString>> subir(ClienteBackend* cliente, QString carpeta, ProcessedImage imagen)
{
    QPointer<ClienteBackend> vivo(cliente);
    if (!vivo)
        co_return ErrorBackend::deRed(u"sin cliente del backend"_s);
    const QString ruta = rutaNueva(carpeta, imagen);
    CuboAlmacenamiento::OpcionesSubida opciones;
    opciones.tipoContenido = imagen.contentType;
    opciones.cacheSegundos = 3600;
    opciones.sobrescribir = false;
    const auto c = vivo->cubo(QString::fromLatin1(cubo));
    auto r = co_await c.subir(ruta, imagen.bytes, opciones);
    if (!r.ok())
        co_return r.error();
    if (!vivo)
        co_return ErrorBackend::deRed(u"sin cliente del backend"_s);
    co_return vivo->cubo(QString::fromLatin1(cubo)).urlPublica(ruta);
}

std::optional<QString> rutaPropia(const QString& url)
{
    const auto ruta = ImagenesGrupo::rutaEnBucket(url);
    if (!ruta)
        return std::nullopt;
    // The size comparison rejects the bare folder: "capas/" gives nothing, while "capas/a.png" is
    // returned whole, with its folder, which is the form the bucket's delete call receives.
    for (const QString& carpeta : ImagenesEnlacesInterno::carpetasPropias)
        if (ruta->startsWith(carpeta) && ruta->size() > carpeta.size())
            return ruta;
    return std::nullopt;
}

QSet<QString> urlsPropias(const QList<Json>& enlaces)
{
    QSet<QString> urls;
    const auto anotar = [&urls](const QString& url) {
        if (rutaPropia(url))
            urls.insert(url);
    };
    // Rows and layers that are not objects are skipped, and a URL shared by several links is kept
    // once because the result is a set.
    for (const Json& e : enlaces) {
        if (!e.is_object())
            continue;
        anotar(textoJsonEnlace(e, "imagen_url"));
        if (const auto it = e.find("capas"); it != e.end() && it->is_array())
            for (const Json& capa : *it)
                if (capa.is_object())
                    anotar(textoJsonEnlace(capa, "url"));
    }
    return urls;
}

// Both collections are by-value parameters: the links are modified in place here and handed back
// in the same order, whether or not their uploads succeeded.
QCoro::Task<EnlacesSubidos> subirPendientes(ClienteBackend* cliente, QList<Json> enlaces,
                                            QHash<QString, SubidaPendiente> pendientes)
{
    QPointer<ClienteBackend> vivo(cliente);
    EnlacesSubidos salida;
    for (Json& e : enlaces) {
        const QString local = textoJsonEnlace(e, claveLocal);
        const auto it = pendientes.constFind(local);
        // A link without a key, or whose key has no pending entry, passes through unchanged except
        // for the local key, which must not reach the saved row.
        if (local.isEmpty() || it == pendientes.constEnd()) {
            e.erase(claveLocal);
            salida.enlaces.append(e);
            continue;
        }
        // This reference stays valid across the waits below because pendientes belongs to this
        // coroutine and nobody modifies it.
        const SubidaPendiente& p = *it;
        bool fallo = false;
        if (p.cabecera) {
            auto subida = subir(vivo, QString::fromLatin1(carpetaCabeceras), *p.cabecera);
            const auto r = co_await std::move(subida);
            if (r.ok()) {
                e["imagen_url"] = r.valor().toStdString();
                salida.subidas.insert(r.valor());
            } else {
                // Queda la cabecera de antes (la de la fila, o ninguna).
                anotarImagenEnlace(u"Error subiendo la imagen del enlace"_s, r.error().texto());
                fallo = true;
            }
        }
        // The layer list is rebuilt from the pending entry and replaces the row's one, so p.capas
        // must hold every layer to keep, including those uploaded earlier, which come without
        // bytes and keep their URL.
        Json capas = Json::array();
        for (int i = 0; i < p.capas.size(); ++i) {
            CapaEnlace capa = p.capas[i];
            if (!capa.bytes.isEmpty()) {
                auto reduccion = ProcesadoImagen::resizeCapaImageEnSegundoPlano(capa.bytes);
                const auto reducida = co_await std::move(reduccion);
                std::optional<QString> url;
                if (reducida) {
                    auto subida = subir(vivo, QString::fromLatin1(carpetaCapas), *reducida);
                    const auto r = co_await std::move(subida);
                    if (r.ok())
                        url = r.valor();
                    else
                        anotarImagenEnlace(u"Error subiendo una capa del enlace"_s, r.error().texto());
                } else {
                    anotarImagenEnlace(u"Error procesando una capa del enlace"_s, u"no es una imagen"_s);
                }
                // A layer that fails is left out and the loop goes on: with three new layers and a
                // failure in the second, the row ends with two and the link is reported.
                if (!url) {
                    fallo = true;
                    continue;
                }
                salida.subidas.insert(*url);
                capa.url = url;
                capa.bytes.clear();
            }
            if (capa.url && !capa.url->isEmpty())
                capas.push_back(capa.toMap());
        }
        e["capas"] = std::move(capas);
        e.erase(claveLocal);
        // One entry per link, however many of its images failed.
        if (fallo) {
            const QString titulo = textoJsonEnlace(e, "titulo");
            salida.fallidos.append(titulo.isEmpty() ? u"Enlace"_s : titulo);
        }
        salida.enlaces.append(e);
    }
    co_return salida;
}

QCoro::Task<> borrarSinUso(ClienteBackend* cliente, QSet<QString> urls)
{
    QPointer<ClienteBackend> vivo(cliente);
    QStringList rutas;
    for (const QString& url : std::as_const(urls)) {
        const auto ruta = rutaPropia(url);
        if (!ruta || !vivo)
            continue;
        // Una cabecera que otro enlace o un grupo usa aún (copiada de aquí) se queda.
        auto enEnlaces =
            vivo->desde(u"instalaciones_enlaces"_s).select(u"id"_s).eq(u"imagen_url"_s, url).limite(1);
        auto enGrupos =
            vivo->desde(u"instalaciones_enlaces_grupos"_s).select(u"id"_s).eq(u"imagen_url"_s, url).limite(1);
        // Both tasks are created before the first wait, so the two lookups can overlap instead of
        // running one after the other.
        auto tareaEnlaces = enEnlaces.ejecutar();
        auto tareaGrupos = enGrupos.ejecutar();
        const auto re = co_await std::move(tareaEnlaces);
        const auto rg = co_await std::move(tareaGrupos);
        // If either lookup fails, nobody can tell whether the image is in use, so it is kept.
        // Deleting requires two successful answers, both without rows.
        if (!re.ok() || !rg.ok()) {
            anotarImagenEnlace(u"Error comprobando una imagen sin uso"_s,
                               (re.ok() ? rg.error() : re.error()).texto());
            continue;
        }
        if (ImagenesEnlacesInterno::usadaEnFilas(re.valor()) ||
            ImagenesEnlacesInterno::usadaEnFilas(rg.valor()))
            continue;
        rutas.append(*ruta);
    }
    // The deletion is a single call with all the collected paths, and it is skipped when there are
    // none.
    if (rutas.isEmpty() || !vivo)
        co_return;
    const auto c = vivo->cubo(QString::fromLatin1(cubo));
    auto borrado = c.borrar(rutas);
    const auto r = co_await std::move(borrado);
    if (!r.ok())
        anotarImagenEnlace(u"Error borrando imágenes sin uso"_s, r.error().texto());
}

} // namespace ImagenesEnlaces
