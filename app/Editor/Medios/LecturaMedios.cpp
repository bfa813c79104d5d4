#include "ImagenesDiagrama.h"

#include "Editor/Medios/SaneadoSvg.h"

#include <QBuffer>
#include <QDeadlineTimer>
#include <QDebug>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QMimeDatabase>
#include <QRegularExpression>
#include <QUrl>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>
#include <memory>

extern "C" {
#include <libavformat/avformat.h>
}

// Leer, comprobar, medir y procesar los medios que entran en un diagrama, sin interfaz ni backend: lo que
// corre en el hilo de trabajo de una subida.

using namespace Qt::StringLiterals;

namespace LecturaMediosInterno {

using Clase = ErrorSubidaMedio::Clase;

ErrorSubidaMedio formato(QString mensaje)
{
    return {Clase::formato, 0, std::move(mensaje)};
}

// El tamaño reducido: el lado mayor a 1920 y el otro en proporción (a igualdad, manda el ancho).
QSize reducido(QSize s)
{
    if (std::max(s.width(), s.height()) <= ladoMaximoImagen)
        return s;
    if (s.width() >= s.height())
        return QSize(ladoMaximoImagen,
                     std::max(1, int(std::lround(double(s.height()) * ladoMaximoImagen / s.width()))));
    return QSize(std::max(1, int(std::lround(double(s.width()) * ladoMaximoImagen / s.height()))),
                 ladoMaximoImagen);
}

// Lo que da el sondeo de un vídeo local.
struct Sondeo
{
    enum class Estado
    {
        medido,
        sinVideo,
        fallo
    };
    Estado estado = Estado::fallo;
    QSize tamano;
};

int interrumpir(void* plazo)
{
    return static_cast<QDeadlineTimer*>(plazo)->hasExpired() ? 1 : 0;
}

// `fuente` es la ruta de un fichero local o, con `deLaRed`, una dirección ya comprobada http o https, que
// solo puede abrir esos protocolos.
Sondeo sondearVideo(const QString& fuente, std::chrono::milliseconds limite, bool deLaRed = false)
{
    QDeadlineTimer plazo(limite);
    AVFormatContext* contexto = avformat_alloc_context();
    if (!contexto)
        return {};
    contexto->interrupt_callback.callback = &interrumpir;
    contexto->interrupt_callback.opaque = &plazo;
    AVDictionary* opciones = nullptr;
    if (deLaRed) {
        av_dict_set(&opciones, "protocol_whitelist", "http,https,tcp,tls", 0);
        av_dict_set(&opciones, "rw_timeout", QByteArray::number(qint64(limite.count()) * 1000).constData(),
                    0);
    }
    const QByteArray nombre = deLaRed ? QUrl(fuente).toEncoded() : QFile::encodeName(fuente);
    // Si no abre, avformat_open_input libera el contexto.
    const int abierto = avformat_open_input(&contexto, nombre.constData(), nullptr, &opciones);
    av_dict_free(&opciones);
    if (abierto < 0)
        return {};
    const std::unique_ptr<AVFormatContext*, void (*)(AVFormatContext**)> cierre(&contexto,
                                                                                &avformat_close_input);
    if (avformat_find_stream_info(contexto, nullptr) < 0)
        return {};
    for (unsigned i = 0; i < contexto->nb_streams; ++i) {
        const AVCodecParameters* p = contexto->streams[i]->codecpar;
        if (p->codec_type != AVMEDIA_TYPE_VIDEO ||
            (contexto->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC))
            continue;
        if (p->width > 0 && p->height > 0)
            return {Sondeo::Estado::medido, QSize(p->width, p->height)};
        return {Sondeo::Estado::fallo, {}};
    }
    return {Sondeo::Estado::sinVideo, {}};
}

bool esVideoPorBytes(const QByteArray& bytes)
{
    const QMimeType tipo = QMimeDatabase().mimeTypeForData(bytes.left(4096));
    if (tipo.name().startsWith(u"video/"_s))
        return true;
    for (const QString& padre : tipo.allAncestors())
        if (padre.startsWith(u"video/"_s))
            return true;
    // Lo que la base de tipos no reconoce, por el sondeo de libavformat sobre los primeros bytes.
    QByteArray muestra = bytes.left(1 << 16);
    const int datos = int(muestra.size());
    muestra.append(QByteArray(AVPROBE_PADDING_SIZE, '\0'));
    AVProbeData sonda{};
    sonda.buf = reinterpret_cast<unsigned char*>(muestra.data());
    sonda.buf_size = datos;
    sonda.filename = "";
    int puntos = 0;
    const AVInputFormat* f = av_probe_input_format2(&sonda, 1, &puntos);
    if (!f || puntos < AVPROBE_SCORE_EXTENSION)
        return false;
    const QString nombres = QString::fromLatin1(f->name);
    return nombres.contains(u"mp4"_s) || nombres.contains(u"mov"_s) || nombres.contains(u"webm"_s) ||
           nombres.contains(u"matroska"_s);
}

} // namespace LecturaMediosInterno

namespace LMI = LecturaMediosInterno;

const QStringList& extensionesImagen()
{
    static const QStringList e{u"png"_s, u"jpg"_s, u"jpeg"_s, u"bmp"_s, u"gif"_s, u"webp"_s,
                               u"svg"_s, u"mp4"_s, u"webm"_s, u"mov"_s, u"m4v"_s};
    return e;
}

QString extensionDeArchivo(const QString& nombre)
{
    const qsizetype barra = std::max(nombre.lastIndexOf(u'/'), nombre.lastIndexOf(u'\\'));
    const qsizetype punto = nombre.lastIndexOf(u'.');
    if (punto < 0 || punto < barra)
        return QString();
    return nombre.mid(punto + 1).toLower();
}

std::optional<GrupoMedio> grupoDeExtension(const QString& e)
{
    if (e == u"png"_s || e == u"jpg"_s || e == u"jpeg"_s || e == u"bmp"_s)
        return GrupoMedio::raster;
    if (e == u"gif"_s || e == u"webp"_s)
        return GrupoMedio::animada;
    if (e == u"svg"_s)
        return GrupoMedio::vectorial;
    if (e == u"mp4"_s || e == u"webm"_s || e == u"mov"_s || e == u"m4v"_s)
        return GrupoMedio::video;
    return std::nullopt;
}

bool esArchivoDeImagen(const QString& ruta)
{
    return grupoDeExtension(extensionDeArchivo(ruta)).has_value();
}

QString tipoContenidoDe(const QString& e)
{
    if (e == u"svg"_s)
        return u"image/svg+xml"_s;
    if (e == u"mp4"_s)
        return u"video/mp4"_s;
    if (e == u"m4v"_s)
        return u"video/x-m4v"_s;
    if (e == u"webm"_s)
        return u"video/webm"_s;
    if (e == u"mov"_s)
        return u"video/quicktime"_s;
    return u"image/"_s + e;
}

int limiteMbDe(GrupoMedio grupo)
{
    return grupo == GrupoMedio::video ? limiteMbVideo : limiteMbImagen;
}

Marco marcoImagen(QSizeF medio, QPointF centro, QSizeF pantalla)
{
    const double mayor = std::max(medio.width(), medio.height());
    const double s = mayor > 0 ? std::min(1.0, ladoMaximoMarco / mayor) : 1.0;
    // Un lado de una imagen muy alargada (2000 × 1) se queda en una unidad, no en ninguna.
    const auto lado = [s](double l) { return l > 0 ? std::max(1.0, std::round(l * s)) : 0.0; };
    const double w = lado(medio.width());
    const double h = lado(medio.height());
    const double x = std::round(std::clamp(centro.x() - w / 2, 0.0, std::max(0.0, pantalla.width() - w)));
    const double y = std::round(std::clamp(centro.y() - h / 2, 0.0, std::max(0.0, pantalla.height() - h)));
    return Marco(x, y, w, h, 0);
}

std::optional<QString> motivoDeFallo(const ErrorSubidaMedio& error)
{
    switch (error.clase) {
    case ErrorSubidaMedio::Clase::demasiadoGrande:
        return u"pasa de "_s + QString::number(error.limiteMb) + u" MB"_s;
    case ErrorSubidaMedio::Clase::formato:
        return u"tipo no admitido"_s;
    case ErrorSubidaMedio::Clase::otro:
        break;
    }
    return std::nullopt;
}

QString mensajeSubidaVarias(int fallos, const std::optional<QString>& motivo)
{
    if (fallos <= 0)
        return QString();
    QString m = fallos == 1 ? u"No se pudo subir una imagen"_s
                            : u"No se pudieron subir "_s + QString::number(fallos) + u" imágenes"_s;
    if (motivo)
        m += u" ("_s + *motivo + u')';
    return m;
}

QString mensajeSoltados(int fallos, const std::optional<QString>& motivo, int rechazados)
{
    QStringList piezas;
    if (fallos == 1)
        piezas << u"No se pudo subir un archivo"_s + (motivo ? u" ("_s + *motivo + u')' : QString());
    else if (fallos > 1)
        piezas << u"No se pudieron subir "_s + QString::number(fallos) + u" archivos"_s;
    if (rechazados == 1)
        piezas << u"uno no es una imagen ni un vídeo"_s;
    else if (rechazados > 1)
        piezas << QString::number(rechazados) + u" no son imágenes ni vídeos"_s;
    return piezas.join(u"; "_s);
}

namespace ImagenesDiagrama {

Resultado<Procesada, ErrorSubidaMedio> _procesar(QByteArray bytes)
{
    using R = Resultado<Procesada, ErrorSubidaMedio>;
    const auto noReconocido = [] { return R::fallo(LMI::formato(u"Formato de imagen no reconocido"_s)); };
    QBuffer entrada(&bytes);
    entrada.open(QIODevice::ReadOnly);
    QImageReader lector(&entrada);
    lector.setAutoTransform(true);
    const QByteArray formatoLeido = lector.format();
    // Un dibujo no es una foto: se sube como SVG, saneado.
    if (formatoLeido.isEmpty() || formatoLeido.startsWith("svg"))
        return noReconocido();
    const QSize original = lector.size();
    // Lo que pesaría decodificada entera, con el límite del lector: así se rechaza una bomba de pocos bytes
    // aunque el lector la decodifique ya reducida.
    const qint64 limiteBytes = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (original.isValid() && limiteBytes > 0 &&
        qint64(original.width()) * original.height() * 4 > limiteBytes)
        return noReconocido();
    // El JPEG se decodifica ya reducido (libjpeg escala en la transformada); los demás lectores decodifican
    // entero de todos modos, y su reducción propia es más lenta que la de QImage.
    if (original.isValid() && LMI::reducido(original) != original && formatoLeido == "jpeg")
        lector.setScaledSize(LMI::reducido(original));
    QImage imagen = lector.read();
    if (imagen.isNull())
        return noReconocido();
    // Un lector que no supo el tamaño antes de decodificar.
    if (LMI::reducido(imagen.size()) != imagen.size())
        imagen = imagen.scaled(LMI::reducido(imagen.size()), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const bool alfa = imagen.hasAlphaChannel();
    Procesada p;
    p.ancho = imagen.width();
    p.alto = imagen.height();
    p.extension = alfa ? u"png"_s : u"jpg"_s;
    p.tipoContenido = alfa ? u"image/png"_s : u"image/jpeg"_s;
    QBuffer salida(&p.bytes);
    salida.open(QIODevice::WriteOnly);
    QImageWriter escritor(&salida, alfa ? "png" : "jpeg");
    if (alfa)
        escritor.setCompression(compresionPng);
    else
        escritor.setQuality(calidadJpeg);
    if (!escritor.write(imagen))
        return R::fallo({ErrorSubidaMedio::Clase::otro, 0, escritor.errorString()});
    return p;
}

std::optional<QSize> _tamanoCabecera(QByteArray bytes)
{
    QSize s;
    if (bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a")) {
        if (bytes.size() < 10)
            return std::nullopt;
        // El lienzo de la cabecera, que es el tamaño al que lo decodifica Qt (los fotogramas van dentro).
        const auto u = [&bytes](int i) { return int(quint8(bytes[i])); };
        s = QSize(u(6) | (u(7) << 8), u(8) | (u(9) << 8));
    } else if (bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP") {
        // El lector de WebP da el lienzo de la cabecera extendida o el tamaño de su imagen, sin decodificar.
        QBuffer b(&bytes);
        b.open(QIODevice::ReadOnly);
        QImageReader lector(&b, "webp");
        s = lector.size();
    } else {
        return std::nullopt;
    }
    // Un lado cero no es una medida (el elemento saldría sin alto o sin ancho).
    if (!s.isValid() || s.isEmpty())
        return std::nullopt;
    return s;
}

std::optional<QSizeF> _tamanoSvg(const QString& texto)
{
    // Los atributos del elemento raíz, leídos como XML: comillas simples o dobles, y nunca el ancho o el alto
    // de un hijo ni un `stroke-width`. El texto es el principio del fichero: lo que sigue a la raíz no hace
    // falta y puede venir cortado.
    QXmlStreamReader xml(texto);
    while (!xml.atEnd() && xml.readNext() != QXmlStreamReader::StartElement) {
    }
    if (xml.tokenType() != QXmlStreamReader::StartElement || xml.name() != u"svg"_s)
        return std::nullopt;
    const QXmlStreamAttributes atributos = xml.attributes();
    static const QRegularExpression separador(uR"re([\s,]+)re"_s);
    if (atributos.hasAttribute(u"viewBox"_s)) {
        const QStringList piezas =
            atributos.value(u"viewBox"_s).toString().trimmed().split(separador, Qt::SkipEmptyParts);
        if (piezas.size() == 4) {
            bool okW = false, okH = false;
            const double w = piezas[2].toDouble(&okW);
            const double h = piezas[3].toDouble(&okH);
            if (okW && okH && w > 0 && h > 0)
                return QSizeF(w, h);
        }
    }
    // El número del principio: "120px" y "100%" valen 120 y 100.
    static const QRegularExpression numero(uR"re(^\s*([0-9.]+))re"_s);
    const auto medida = [&atributos](const QString& nombre) -> std::optional<double> {
        const auto m = numero.match(atributos.value(nombre).toString());
        bool ok = false;
        const double v = m.hasMatch() ? m.captured(1).toDouble(&ok) : 0;
        return ok && v > 0 ? std::optional(v) : std::nullopt;
    };
    const auto w = medida(u"width"_s);
    const auto h = medida(u"height"_s);
    if (w && h)
        return QSizeF(*w, *h);
    return std::nullopt;
}

std::optional<QSize> _tamanoVideo(const QString& ruta, std::chrono::milliseconds limite)
{
    const LMI::Sondeo s = LMI::sondearVideo(ruta, limite);
    if (s.estado != LMI::Sondeo::Estado::medido)
        return std::nullopt;
    return s.tamano;
}

std::optional<QSize> _tamanoVideoRed(const QString& url, std::chrono::milliseconds limite)
{
    const QUrl direccion(url);
    const QString esquema = direccion.scheme().toLower();
    if (!direccion.isValid() || (esquema != u"http"_s && esquema != u"https"_s))
        return std::nullopt;
    const LMI::Sondeo s = LMI::sondearVideo(url, limite, true);
    if (s.estado != LMI::Sondeo::Estado::medido)
        return std::nullopt;
    return s.tamano;
}

std::optional<ErrorSubidaMedio> comprobarBytes(GrupoMedio grupo, const QString& extension,
                                               const QByteArray& bytes)
{
    switch (grupo) {
    case GrupoMedio::raster:
        // La decodificación es la prueba: lo que se sube es lo que se vuelve a codificar.
        return std::nullopt;
    case GrupoMedio::animada: {
        const bool gif = bytes.startsWith("GIF87a") || bytes.startsWith("GIF89a");
        const bool webp = bytes.size() >= 12 && bytes.startsWith("RIFF") && bytes.mid(8, 4) == "WEBP";
        if ((extension == u"gif"_s && gif) || (extension == u"webp"_s && webp))
            return std::nullopt;
        break;
    }
    case GrupoMedio::vectorial: {
        // Texto XML; que sea un dibujo lo dice después su lectura.
        const QMimeType tipo = QMimeDatabase().mimeTypeForData(bytes.left(4096));
        if (tipo.inherits(u"image/svg+xml"_s) || tipo.inherits(u"application/xml"_s) ||
            tipo.inherits(u"text/plain"_s))
            return std::nullopt;
        break;
    }
    case GrupoMedio::video:
        if (LMI::esVideoPorBytes(bytes))
            return std::nullopt;
        break;
    }
    return LMI::formato(u"El contenido no es de un archivo ."_s + extension);
}

// Todo lo que pesa de preparar un medio: leer el fichero, comprobar los bytes, procesar la foto, medir y
// sanear.
Resultado<MedioPreparado, ErrorSubidaMedio>
_preparar(QString nombre, QString ruta, std::optional<QByteArray> dados, GrupoMedio grupo, QString extension)
{
    using R = Resultado<MedioPreparado, ErrorSubidaMedio>;
    const int limiteMb = limiteMbDe(grupo);
    QByteArray bytes;
    if (dados) {
        bytes = std::move(*dados);
    } else {
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly))
            return R::fallo({LMI::Clase::otro, 0, f.errorString()});
        // El fichero pudo crecer desde que se miró: no se lee más allá del límite.
        bytes = f.read(limiteMb * bytesPorMb + 1);
        if (bytes.size() > limiteMb * bytesPorMb)
            return R::fallo({LMI::Clase::demasiadoGrande, limiteMb,
                             u"El archivo pasa de "_s + QString::number(limiteMb) + u" MB"_s});
    }
    if (auto error = comprobarBytes(grupo, extension, bytes))
        return R::fallo(std::move(*error));
    switch (grupo) {
    case GrupoMedio::raster: {
        auto p = _procesar(std::move(bytes));
        if (!p.ok())
            return R::fallo(std::move(p).error());
        Procesada& hecha = p.valor();
        return MedioPreparado{std::move(hecha.bytes), hecha.tipoContenido, hecha.extension,
                              QSizeF(hecha.ancho, hecha.alto)};
    }
    case GrupoMedio::animada: {
        const auto cabecera = _tamanoCabecera(bytes);
        return MedioPreparado{std::move(bytes), tipoContenidoDe(extension), extension,
                              QSizeF(cabecera.value_or(tamanoPorDefectoImagen))};
    }
    case GrupoMedio::vectorial: {
        const auto medido = _tamanoSvg(QString::fromLatin1(bytes.left(bytesMedidaSvg)));
        auto saneado = sanearSvg(bytes);
        if (!saneado)
            return R::fallo(LMI::formato(u"El dibujo SVG no se puede leer: "_s + nombre));
        return MedioPreparado{std::move(*saneado), tipoContenidoDe(extension), u"svg"_s,
                              medido.value_or(QSizeF(tamanoPorDefectoImagen))};
    }
    case GrupoMedio::video: {
        const LMI::Sondeo s = ruta.isEmpty() ? LMI::Sondeo{} : LMI::sondearVideo(ruta, limiteSondeoVideo);
        if (s.estado == LMI::Sondeo::Estado::sinVideo)
            return R::fallo(LMI::formato(u"El archivo no tiene vídeo: "_s + nombre));
        if (s.estado == LMI::Sondeo::Estado::fallo)
            qDebug().noquote() << u"[Diagrama] No se pudo medir el vídeo "_s + nombre +
                                      u"; va con 1280 × 720"_s;
        return MedioPreparado{
            std::move(bytes), tipoContenidoDe(extension), extension,
            QSizeF(s.estado == LMI::Sondeo::Estado::medido ? s.tamano : tamanoPorDefectoVideo)};
    }
    }
    return R::fallo({LMI::Clase::otro, 0, u"grupo desconocido"_s});
}

} // namespace ImagenesDiagrama
