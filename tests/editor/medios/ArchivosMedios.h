#pragma once

// Medios generados en la carpeta de cada prueba: fotos JPEG y PNG, una PNG que pide más memoria de la que el
// lector admite, cabeceras GIF, WebP del lector de Qt, SVG y un MP4 de verdad grabado con libx264.

#include "GrabadorMp4.h"

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <QString>
#include <QtEndian>

#include <zlib.h>

namespace ArchivosMedios {

inline QImage foto(int ancho, int alto, QImage::Format formato = QImage::Format_RGB32)
{
    QImage imagen(ancho, alto, formato);
    imagen.fill(QColor(30, 90, 160));
    QPainter p(&imagen);
    p.fillRect(0, 0, ancho / 2, alto / 2, QColor(200, 60, 40));
    return imagen;
}

inline QByteArray codificar(const QImage& imagen, const char* formato,
                            QImageIOHandler::Transformations giro = QImageIOHandler::TransformationNone)
{
    QByteArray bytes;
    QBuffer b(&bytes);
    b.open(QIODevice::WriteOnly);
    QImageWriter w(&b, formato);
    w.setTransformation(giro);
    w.write(imagen);
    return bytes;
}

// Un JPEG con la orientación EXIF dada (6: girar 90° a la derecha para verla), en un APP1 tras el SOI.
inline QByteArray conOrientacion(const QByteArray& jpeg, quint16 orientacion)
{
    QByteArray tiff("MM\0\x2A\0\0\0\x08", 8);
    tiff.append("\0\x01", 2);                   // una entrada
    tiff.append("\x01\x12\0\x03\0\0\0\x01", 8); // Orientation, SHORT, 1 valor
    char valor[4] = {0, 0, 0, 0};
    qToBigEndian<quint16>(orientacion, valor);
    tiff.append(valor, 4);
    tiff.append("\0\0\0\0", 4); // sin más IFD
    QByteArray app1("\xFF\xE1", 2);
    char largo[2];
    qToBigEndian<quint16>(quint16(2 + 6 + tiff.size()), largo);
    app1.append(largo, 2);
    app1.append("Exif\0\0", 6);
    app1 += tiff;
    return jpeg.left(2) + app1 + jpeg.mid(2);
}

inline QString escribir(const QString& ruta, const QByteArray& bytes)
{
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return ruta;
}

// Un fichero que mide exactamente `bytes` y empieza como `inicio` (el resto, ceros).
inline QString deTamano(const QString& ruta, const QByteArray& inicio, qint64 bytes)
{
    QFile f(ruta);
    f.open(QIODevice::WriteOnly);
    f.write(inicio);
    f.resize(bytes);
    return ruta;
}

inline void trozoPng(QByteArray& salida, const char* tipo, const QByteArray& datos)
{
    QByteArray cuerpo(tipo, 4);
    cuerpo += datos;
    char largo[4];
    qToBigEndian<quint32>(quint32(datos.size()), largo);
    salida.append(largo, 4);
    salida += cuerpo;
    char crc[4];
    qToBigEndian<quint32>(
        quint32(crc32(0, reinterpret_cast<const Bytef*>(cuerpo.constData()), uInt(cuerpo.size()))), crc);
    salida.append(crc, 4);
}

// Una PNG RGB de `lado` × `lado` negra: cabe en pocos kilobytes y decodificada ocupa lado² × 4 bytes.
inline QByteArray bombaPng(int lado)
{
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray cabecera(13, '\0');
    qToBigEndian<quint32>(quint32(lado), cabecera.data());
    qToBigEndian<quint32>(quint32(lado), cabecera.data() + 4);
    cabecera[8] = 8; // bits
    cabecera[9] = 2; // RGB
    trozoPng(png, "IHDR", cabecera);
    z_stream z{};
    deflateInit(&z, 9);
    const QByteArray fila(1 + 3 * lado, '\0');
    QByteArray comprimido;
    char trozo[1 << 16];
    for (int y = 0; y < lado; ++y) {
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(fila.constData()));
        z.avail_in = uInt(fila.size());
        const int modo = y + 1 == lado ? Z_FINISH : Z_NO_FLUSH;
        do {
            z.next_out = reinterpret_cast<Bytef*>(trozo);
            z.avail_out = sizeof trozo;
            deflate(&z, modo);
            comprimido.append(trozo, int(sizeof trozo - z.avail_out));
        } while (z.avail_out == 0);
    }
    deflateEnd(&z);
    trozoPng(png, "IDAT", comprimido);
    trozoPng(png, "IEND", QByteArray());
    return png;
}

// La cabecera de un GIF89a con su pantalla lógica y un final (sin fotogramas).
inline QByteArray gif(int ancho, int alto)
{
    QByteArray g("GIF89a");
    char d[4];
    qToLittleEndian<quint16>(quint16(ancho), d);
    qToLittleEndian<quint16>(quint16(alto), d + 2);
    g.append(d, 4);
    g.append("\x00\x00\x00;", 4);
    return g;
}

// Un MP4 H.264 de ese tamaño con unos fotogramas.
inline bool mp4(const QString& ruta, int ancho, int alto)
{
    GrabadorMp4 grabador;
    if (grabador.iniciar(ruta, quint32(ancho), quint32(alto), 10, 400000) != GrabadorMp4::correcto)
        return false;
    const QImage cuadro = foto(ancho, alto, QImage::Format_RGBA8888);
    const QByteArrayView rgba(reinterpret_cast<const char*>(cuadro.constBits()), cuadro.sizeInBytes());
    for (int i = 0; i < 3; ++i)
        if (grabador.anadir(rgba, ancho, 1) != GrabadorMp4::correcto)
            return false;
    return grabador.terminar() == GrabadorMp4::correcto;
}

// Alarga un MP4 hasta `bytes` con una caja "free" al final, que los lectores saltan.
inline bool alargarMp4(const QString& ruta, qint64 bytes)
{
    QFile f(ruta);
    if (!f.open(QIODevice::ReadWrite))
        return false;
    const qint64 resto = bytes - f.size();
    if (resto < 8)
        return false;
    f.seek(f.size());
    char largo[4];
    qToBigEndian<quint32>(quint32(resto), largo);
    f.write(largo, 4);
    f.write("free", 4);
    return f.resize(bytes);
}

} // namespace ArchivosMedios
