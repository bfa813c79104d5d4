/*
 * Works out the values the carousel manager needs from image lists, file bytes and URLs, without
 * keeping state between calls. Input that is refused comes back as nullopt, or as the unchanged
 * list in mover. Lists are returned as new values, so the caller's own list stays as it was.
 */
#include "ReglasCarrusel.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QUrl>

#include <algorithm>

using namespace Qt::StringLiterals;

QString ReglasCarrusel::cubo()
{
    return u"carousel-imagenes"_s;
}

QString ReglasCarrusel::nombreObjeto(const QString& pantalla, qint64 milisegundos, const QString& extension)
{
    return u"carousel_"_s + pantalla + u"_"_s + QString::number(milisegundos) + u"."_s + extension;
}

std::optional<ImagenComprobada> ReglasCarrusel::comprobarImagen(const QByteArray& datos)
{
    // The size is checked before any decoding; exactly bytesMaximos still passes.
    if (datos.isEmpty() || datos.size() > bytesMaximos)
        return std::nullopt;
    QBuffer buffer;
    buffer.setData(datos);
    buffer.open(QIODevice::ReadOnly);
    QImageReader lector(&buffer);
    // The format comes from the bytes, and it also decides the extension and content type.
    lector.setDecideFormatFromContent(true);
    const QByteArray formato = lector.format().toLower();
    ImagenComprobada r;
    if (formato == "png") {
        r.extension = u"png"_s;
        r.tipoContenido = u"image/png"_s;
    } else if (formato == "jpeg" || formato == "jpg") {
        r.extension = u"jpg"_s;
        r.tipoContenido = u"image/jpeg"_s;
    } else if (formato == "webp") {
        r.extension = u"webp"_s;
        r.tipoContenido = u"image/webp"_s;
    } else {
        return std::nullopt;
    }
    // Una cabecera buena con el resto roto no se sube: se decodifica entera.
    const QImage imagen = lector.read();
    if (imagen.isNull())
        return std::nullopt;
    // The original bytes are returned, not a new encoding of the decoded image.
    r.datos = datos;
    return r;
}

// Rows without orden are skipped: 0, 4 and an empty one give 5, and a list with only empty ones
// gives 0.
int ReglasCarrusel::siguienteOrden(const QList<ImagenCarrusel>& filas)
{
    std::optional<int> mayor;
    for (const ImagenCarrusel& f : filas)
        if (f.orden && (!mayor || *f.orden > *mayor))
            mayor = f.orden;
    return mayor ? *mayor + 1 : 0;
}

QString ReglasCarrusel::nombreDe(const QString& url)
{
    if (url.startsWith(u"http"_s)) {
        // Taking the path first drops any query, so "b.png?v=2" shows as "b.png".
        const QString ruta = QUrl(url).path();
        return ruta.section(u'/', -1);
    }
    return url.section(u'/', -1);
}

QString ReglasCarrusel::textoCuenta(int n)
{
    return QString::number(n) + u" imagen"_s + (n == 1 ? QString() : u"es"_s) +
           u" · arrastra para reordenar"_s;
}

QList<ImagenCarrusel> ReglasCarrusel::mover(QList<ImagenCarrusel> filas, int desde, int hasta)
{
    if (desde < 0 || desde >= filas.size())
        return filas;
    // An empty list has already returned, so the upper bound is at least 0. Moving 0 to 2 in A, B,
    // C, D takes A out and inserts it at 2: B, C, A, D.
    hasta = std::clamp(hasta, 0, static_cast<int>(filas.size()) - 1);
    ImagenCarrusel f = filas.takeAt(desde);
    filas.insert(hasta, std::move(f));
    return filas;
}

QList<qint64> ReglasCarrusel::ids(const QList<ImagenCarrusel>& filas)
{
    QList<qint64> r;
    for (const ImagenCarrusel& f : filas)
        r.append(f.id);
    return r;
}

std::chrono::milliseconds ReglasCarrusel::retrasoEntrada(int indice)
{
    // Row 13 waits 3 × 20 = 60 ms, so no row waits more than 180.
    return std::chrono::milliseconds((indice % 10) * 20);
}

std::optional<QString> ReglasCarrusel::rutaEnCubo(const QString& url, const QString& base)
{
    if (base.isEmpty() || !url.startsWith(base) || url.size() == base.size())
        return std::nullopt;
    // The base must end in "/"; otherwise the remainder starts with one and is refused below.
    const QString ruta = url.mid(base.size());
    // Una ruta que sube de carpeta no es un objeto de este cubo.
    if (ruta.contains(u".."_s) || ruta.startsWith(u'/'))
        return std::nullopt;
    return ruta;
}

double ReglasCarrusel::desplazamientoTira(double v, int n, double anchoElemento)
{
    // With v = 0.25, 4 images and 120 px each, the shift is 120 px.
    return v * n * anchoElemento;
}
