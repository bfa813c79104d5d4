// Un medio soltado en el lienzo o elegido en el selector del editor, tal como lo prepara para subirlo: el
// primer byte elige la extensión del nombre, los cuatro siguientes el centro y la pantalla del elemento, el
// resto son los bytes. Nada rompe la preparación; lo preparado mide más de cero en los dos lados; una foto
// vuelta a codificar se decodifica al tamaño que se dio, con el lado mayor a lo sumo 1920; un GIF o un WebP
// miden lo que su decodificador pinta; y el elemento nuevo cae dentro de la pantalla, con
// sus lados entre 1 y 640 y en números enteros.
#include "ApoyoFuzz.h"

#include "Editor/Medios/ImagenesDiagrama.h"

#include <QBuffer>
#include <QGuiApplication>
#include <QImageReader>

#include <cmath>

using namespace Qt::StringLiterals;

namespace FuzzMediosEditorInterno {

void comprobarMarco(QSizeF medio, QPointF centro, QSizeF pantalla)
{
    const Marco m = marcoImagen(medio, centro, pantalla);
    FUZZ_COMPROBAR(m.ancho() >= 1 && m.alto() >= 1);
    FUZZ_COMPROBAR(std::max(m.ancho(), m.alto()) <= ladoMaximoMarco);
    FUZZ_COMPROBAR(m.ancho() <= std::max(1.0, std::round(medio.width())));
    FUZZ_COMPROBAR(m.alto() <= std::max(1.0, std::round(medio.height())));
    for (double v : {m.x(), m.y(), m.ancho(), m.alto()})
        FUZZ_COMPROBAR(v == std::round(v));
    FUZZ_COMPROBAR(m.x() >= 0 && m.y() >= 0);
    if (m.ancho() <= pantalla.width())
        FUZZ_COMPROBAR(m.x() + m.ancho() <= pantalla.width());
    if (m.alto() <= pantalla.height())
        FUZZ_COMPROBAR(m.y() + m.alto() <= pantalla.height());
}

} // namespace FuzzMediosEditorInterno

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t n)
{
    using namespace FuzzMediosEditorInterno;
    static int argc = 1;
    static char nombre[] = "fuzz_medios_editor";
    static char* argv[] = {nombre, nullptr};
    static QGuiApplication aplicacion(argc, argv);
    if (n < 5)
        return 0;
    const QStringList& extensiones = extensionesImagen();
    const QString& extension = extensiones[datos[0] % extensiones.size()];
    const QPointF centro(datos[1] * 8.0, datos[2] * 5.0);
    const QSizeF pantalla(320 + datos[3] * 8.0, 240 + datos[4] * 4.0);
    const QByteArray bytes(reinterpret_cast<const char*>(datos) + 5, static_cast<qsizetype>(n - 5));
    const GrupoMedio grupo = *grupoDeExtension(extension);

    auto r = ImagenesDiagrama::_preparar(u"medio."_s + extension, QString(), bytes, grupo, extension);
    if (!r.ok()) {
        FUZZ_COMPROBAR(!r.error().mensaje.isEmpty());
        return 0;
    }
    const MedioPreparado& medio = r.valor();
    FUZZ_COMPROBAR(std::isfinite(medio.tamano.width()) && std::isfinite(medio.tamano.height()));
    FUZZ_COMPROBAR(medio.tamano.width() > 0 && medio.tamano.height() > 0);
    FUZZ_COMPROBAR(!medio.bytes.isEmpty());
    FUZZ_COMPROBAR(grupoDeExtension(medio.extension) == grupo);
    switch (grupo) {
    case GrupoMedio::raster: {
        FUZZ_COMPROBAR(std::max(medio.tamano.width(), medio.tamano.height()) <= ladoMaximoImagen);
        QByteArray hechos = medio.bytes;
        QBuffer b(&hechos);
        b.open(QIODevice::ReadOnly);
        QImageReader lector(&b, medio.extension == u"png"_s ? "png" : "jpeg");
        const QImage imagen = lector.read();
        FUZZ_COMPROBAR(!imagen.isNull());
        FUZZ_COMPROBAR(QSizeF(imagen.size()) == medio.tamano);
        FUZZ_COMPROBAR(imagen.hasAlphaChannel() == (medio.extension == u"png"_s));
        break;
    }
    case GrupoMedio::animada: {
        FUZZ_COMPROBAR(medio.bytes == bytes);
        // Lo que se pinta: el primer fotograma decodificado (si el decodificador puede).
        const QImage decodificada = QImage::fromData(bytes, extension.toLatin1().constData());
        if (!decodificada.isNull() && medio.tamano != QSizeF(tamanoPorDefectoImagen))
            FUZZ_COMPROBAR(QSizeF(decodificada.size()) == medio.tamano);
        break;
    }
    case GrupoMedio::vectorial:
    case GrupoMedio::video:
        break;
    }
    comprobarMarco(medio.tamano, centro, pantalla);
    return 0;
}
