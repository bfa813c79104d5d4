/*
 * Prepares cover images, uploads them to the storage bucket and removes covers that no row uses
 * any more. An upload returns a public URL, and rutaEnBucket goes the other way, from that URL
 * back to the path needed for deletion. The carpeta prefix links both ends: new paths begin with
 * it, and borrarPortadaHuerfana deletes nothing outside it.
 */
#include "ImagenesGrupo.h"

#include "Diagrama/Documento/IdDiagrama.h"
#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/ConsultaTabla.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"

#include <QBuffer>
#include <QDebug>
#include <QImage>
#include <QImageReader>
#include <QPointer>
#include <QUrl>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include <cmath>

using namespace Qt::StringLiterals;

namespace ImagenesGrupo {

// Must keep the same options as the background variant, so that both give the same result for the
// same bytes.
std::optional<ImagenProcesada> recortarYComprimir(const QByteArray& bytes)
{
    return ProcesadoImagen::procesar(bytes, {anchoMaximo, true, std::nullopt});
}

QCoro::Task<std::optional<ImagenProcesada>> recortarYComprimirEnSegundoPlano(QByteArray bytes)
{
    auto trabajo =
        ProcesadoImagen::procesarEnSegundoPlano(std::move(bytes), {anchoMaximo, true, std::nullopt});
    co_return co_await std::move(trabajo);
}

// No separator is added after carpeta, so the constant has to bring its own.
QString rutaNueva(const ImagenProcesada& imagen)
{
    return QString::fromLatin1(carpeta) + nuevoIdDiagrama() + u'.' + imagen.extension;
}

// For example, "/object/public/ge-enlaces/x/a%20b.png?v=2" gives "x/a b.png". A URL without the
// mark, or with nothing after it, gives nullopt.
std::optional<QString> rutaEnBucket(const QString& url)
{
    static const QString marca = u"/object/public/ge-enlaces/"_s;
    const qsizetype i = url.indexOf(marca);
    if (i < 0)
        return std::nullopt;
    QString resto = url.mid(i + marca.size());
    // The query is cut before decoding; the other way round, an encoded question mark in a file
    // name would cut the name short.
    if (const qsizetype q = resto.indexOf(u'?'); q >= 0)
        resto.truncate(q);
    resto = QUrl::fromPercentEncoding(resto.toUtf8());
    if (resto.isEmpty())
        return std::nullopt;
    return resto;
}

bool esPortadaDeGrupo(const std::optional<QString>& url)
{
    if (!url || url->isEmpty())
        return false;
    const auto ruta = rutaEnBucket(*url);
    return ruta && ruta->startsWith(QString::fromLatin1(carpeta));
}

// Takes the image by value, so its bytes last through the wait. A null client gives a network
// error and no upload.
QCoro::Task<ResultadoBackend<QString>> subirPortada(ClienteBackend* cliente, ImagenProcesada imagen)
{
    QPointer<ClienteBackend> vivo(cliente);
    if (!vivo)
        co_return ErrorBackend::deRed(u"sin cliente del backend"_s);
    const QString ruta = rutaNueva(imagen);
    CuboAlmacenamiento::OpcionesSubida opciones;
    opciones.tipoContenido = imagen.contentType;
    opciones.cacheSegundos = 3600;
    opciones.sobrescribir = true;
    const auto c = vivo->cubo(QString::fromLatin1(cubo));
    auto r = co_await c.subir(ruta, imagen.bytes, opciones);
    if (!r.ok())
        co_return r.error();
    // The client may have been destroyed during the upload, and it is needed again to form the
    // public URL.
    if (!vivo)
        co_return ErrorBackend::deRed(u"sin cliente del backend"_s);
    co_return vivo->cubo(QString::fromLatin1(cubo)).urlPublica(ruta);
}

namespace {

void anotar(const QString& error)
{
    qDebug().noquote() << u"[Grupos] No se pudo borrar la portada antigua: "_s + error;
}

// The queries ask for one row at most, and a single row is enough to keep the file.
bool usada(const RespuestaBackend& r)
{
    return r.datos.is_array() && !r.datos.empty();
}

} // namespace

QCoro::Task<> borrarPortadaHuerfana(ClienteBackend* cliente, std::optional<QString> url)
{
    // Also discards a missing or empty URL and images kept outside the group folder.
    if (!esPortadaDeGrupo(url))
        co_return;
    QPointer<ClienteBackend> vivo(cliente);
    if (!vivo) {
        anotar(u"sin cliente del backend"_s);
        co_return;
    }
    auto enGrupos =
        vivo->desde(u"instalaciones_enlaces_grupos"_s).select(u"id"_s).eq(u"imagen_url"_s, *url).limite(1);
    auto enEnlaces =
        vivo->desde(u"instalaciones_enlaces"_s).select(u"id"_s).eq(u"imagen_url"_s, *url).limite(1);
    // Both queries are launched before the first wait, so they can overlap.
    auto tareaGrupos = enGrupos.ejecutar();
    auto tareaEnlaces = enEnlaces.ejecutar();
    const auto rg = co_await tareaGrupos;
    const auto re = co_await tareaEnlaces;
    // If either query fails, it is unknown whether the cover is in use, so the file stays.
    if (!rg.ok() || !re.ok()) {
        anotar((rg.ok() ? re.error() : rg.error()).texto());
        co_return;
    }
    if (usada(rg.valor()) || usada(re.valor()))
        co_return;
    // Checked again because the client may have disappeared during the two waits.
    if (!vivo) {
        anotar(u"sin cliente del backend"_s);
        co_return;
    }
    QStringList rutas;
    // esPortadaDeGrupo has already obtained a path from this URL, so the empty fallback is not
    // reached.
    rutas.append(rutaEnBucket(*url).value_or(QString()));
    const auto r = co_await vivo->cubo(QString::fromLatin1(cubo)).borrar(rutas);
    if (!r.ok())
        anotar(r.error().texto());
}

} // namespace ImagenesGrupo
