/*
 * Stores diagram images and button files in two storage buckets and reads button files back. Both
 * uploads build the object path from the link id and a new id, and both put the extension through
 * extensionSegura: subirImagen refuses one that fails, while subirArchivoBoton goes on without it.
 * subirImagen returns a public URL; subirArchivoBoton returns an ArchivoBoton with the path that
 * descargarArchivoBoton takes later.
 */
#include "ArchivosDiagramaRepositorio.h"

#include "Diagrama/Documento/IdDiagrama.h"

#include "Plataforma/Backend/ClienteBackend.h"
#include "Plataforma/Backend/CuboAlmacenamiento.h"

using namespace Qt::StringLiterals;

namespace ArchivosDiagramaRepositorioInterno {

const QString cuboImagenes = u"ge-enlaces"_s;
const QString cuboArchivos = u"diagrama-archivos"_s;

} // namespace ArchivosDiagramaRepositorioInterno

ArchivosDiagramaRepositorio::ArchivosDiagramaRepositorio(ClienteBackend* cliente, QObject* padre)
    : QObject(padre), _cliente(cliente)
{}

std::optional<QString> ArchivosDiagramaRepositorio::extensionSegura(const QString& extension)
{
    if (extension.isEmpty() || extension.size() > maximoExtension)
        return std::nullopt;
    // isLetterOrNumber also accepts letters such as ñ, so the ASCII bound is needed as well. Since
    // '.' and '/' fail the test, an extension can't add a segment to the object path.
    for (const QChar c : extension)
        if (c.unicode() > 0x7F || !c.isLetterOrNumber())
            return std::nullopt;
    return extension;
}

QCoro::Task<ResultadoBackend<QString>> ArchivosDiagramaRepositorio::subirImagen(QByteArray datos,
                                                                                QString tipoContenido,
                                                                                qint64 enlaceId,
                                                                                QString extension)
{
    using namespace ArchivosDiagramaRepositorioInterno;
    const auto segura = extensionSegura(extension);
    if (!segura) {
        // Refused before any request is made, in the same error type as a backend failure, so the
        // caller handles both in one place.
        ErrorBackend e;
        e.codigo = u"extension_no_valida"_s;
        e.mensaje = u"Extensión de imagen no admitida"_s;
        e.estado = 400;
        co_return e;
    }
    const QString ruta =
        u"diagramas/"_s + QString::number(enlaceId) + u'/' + nuevoIdDiagrama() + u'.' + *segura;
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

QCoro::Task<ResultadoBackend<ArchivoBoton>>
ArchivosDiagramaRepositorio::subirArchivoBoton(QByteArray datos, QString tipoContenido, qint64 enlaceId,
                                               QString nombre)
{
    using namespace ArchivosDiagramaRepositorioInterno;
    // Sin extensión cuando el nombre no la tiene o no es corta y alfanumérica: el nombre visible la conserva.
    QString extension;
    // The last dot decides: "foto.final.PNG" gives ".png", while "LEEME", "doc." and "a.tar-gz"
    // give no extension.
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
    // Read before std::move hands the bytes over; afterwards datos can no longer be relied on for
    // its size.
    const qint64 tamano = datos.size();
    auto r = co_await cubo.subir(ruta, std::move(datos), opciones);
    if (!r.ok())
        co_return r.error();
    co_return ArchivoBoton(ruta, nombre, tamano);
}

QCoro::Task<ResultadoBackend<QByteArray>> ArchivosDiagramaRepositorio::descargarArchivoBoton(QString ruta)
{
    using namespace ArchivosDiagramaRepositorioInterno;
    const auto cubo = _cliente->cubo(cuboArchivos);
    co_return co_await cubo.descargar(ruta);
}
