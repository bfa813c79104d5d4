/*
 * Encodes RGBA frames as H.264 with FFmpeg and writes them to a file. iniciar builds the
 * container, the encoder and one reusable YUV frame; anadir converts pixels into that frame, sends
 * it and writes the packets that are ready; terminar drains the encoder and closes the file. Time
 * runs in slots of one frame period: _huecos is the slot where the next frame starts, and
 * _duraciones remembers how many slots each frame lasts until its packet comes out. soltar frees
 * everything and serves restart, failure, cancelling and destruction alike.
 */
#include "GrabadorMp4.h"

#include "ConversionI420.h"

#include <QFile>
#include <QThread>
#include <QtConcurrentMap>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/opt.h>
}

#include <algorithm>

#ifdef Q_OS_LINUX
#include <cerrno>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>
#endif

namespace GrabadorMp4Interno {

// Perfil H.264 High, como el del escritor de vídeo de Windows.
constexpr const char* perfil = "high";

// Franjas de la conversión: una por núcleo, como mucho 4.
int franjas()
{
    return std::clamp(QThread::idealThreadCount(), 1, 4);
}

// El hilo que graba cede ante el de la interfaz: un poco menos de prioridad (en Linux, la amabilidad es
// de cada hilo y la heredan los que crea, así que también los de libx264 y los de las franjas). El hilo
// de la interfaz, que copia cada fotograma mientras se codifica el anterior, no espera por ellos.
constexpr int amabilidadGrabacion = 10;

void cederAInterfaz()
{
#ifdef Q_OS_LINUX
    // Linux accepts a thread id here, so only the calling thread changes, not the whole process.
    const auto hilo = static_cast<id_t>(syscall(SYS_gettid));
    // getpriority can return -1 as a real value, so only errno, cleared first, tells a failure
    // apart.
    errno = 0;
    const int actual = getpriority(PRIO_PROCESS, hilo);
    // The value only goes up: a thread at 0 moves to 10, one at 15 stays. Repeating the call for
    // each recording is therefore harmless.
    if (errno == 0 && actual < amabilidadGrabacion)
        (void)setpriority(PRIO_PROCESS, hilo, amabilidadGrabacion);
#endif
}

} // namespace GrabadorMp4Interno

GrabadorMp4::GrabadorMp4()
{
    _hilosFranjas.setMaxThreadCount(GrabadorMp4Interno::franjas());
    // The slice threads stay alive between frames instead of being started again for each one.
    _hilosFranjas.setExpiryTimeout(-1);
}

GrabadorMp4::~GrabadorMp4()
{
    // Frees a recording left open without writing its trailer; only terminar does that.
    soltar();
}

GrabadorMp4::Codigo GrabadorMp4::iniciar(const QString& ruta, std::uint32_t ancho, std::uint32_t alto,
                                         std::uint32_t fps, std::uint32_t bitrate)
{
    // A previous recording is dropped here, not finished, so a caller that wants to keep it must
    // call terminar first, as the channel does.
    soltar();
    GrabadorMp4Interno::cederAInterfaz();
    // El grabador no escribe nada en la salida: los fallos van en los códigos.
    av_log_set_level(AV_LOG_QUIET);
    _huecos = 0;
    _fps = 30;
    if (ancho < 1 || alto < 1 || ancho > 16384 || alto > 16384)
        return AVERROR(EINVAL);
    // Zero would make the time base 1/0.
    const std::uint32_t fpsEfectivo = std::max<std::uint32_t>(fps, 1);
    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (codec == nullptr)
        return AVERROR_ENCODER_NOT_FOUND;

    const QByteArray rutaUtf8 = ruta.toUtf8();
    // With no format given, FFmpeg chooses the container from the extension in the path.
    int codigo = avformat_alloc_output_context2(&_formato, nullptr, nullptr, rutaUtf8.constData());
    if (codigo < 0 || _formato == nullptr) {
        _formato = nullptr;
        return codigo < 0 ? codigo : AVERROR_MUXER_NOT_FOUND;
    }
    _ruta = ruta;
    // From here on some objects exist, so failures leave through this lambda, which frees whatever
    // was already made.
    auto fallar = [this](int c) {
        soltar();
        return static_cast<Codigo>(c);
    };

    _flujo = avformat_new_stream(_formato, nullptr);
    _codificador = avcodec_alloc_context3(codec);
    if (_flujo == nullptr || _codificador == nullptr)
        return fallar(AVERROR(ENOMEM));
    // The cap keeps the rate within an int. At 30 the time base is 1/30, so slot 60 falls at
    // second 2.
    const int fpsEntero = static_cast<int>(std::min<std::uint32_t>(fpsEfectivo, 1'000'000));
    _codificador->width = static_cast<int>(ancho);
    _codificador->height = static_cast<int>(alto);
    _codificador->time_base = AVRational{1, fpsEntero};
    _codificador->framerate = AVRational{fpsEntero, 1};
    _codificador->sample_aspect_ratio = AVRational{1, 1};
    _codificador->pix_fmt = AV_PIX_FMT_YUV420P;
    _codificador->bit_rate = bitrate;
    _codificador->color_range = AVCOL_RANGE_MPEG;
    _codificador->colorspace = AVCOL_SPC_BT709;
    _codificador->color_primaries = AVCOL_PRI_BT709;
    _codificador->color_trc = AVCOL_TRC_BT709;
    // Zero lets the encoder choose its number of threads.
    _codificador->thread_count = 0;
    // Sin fotogramas B el orden de decodificación es el de presentación: cada fotograma es una
    // muestra con su duración exacta aunque cubra varios huecos.
    _codificador->max_b_frames = 0;
    // Containers such as MP4 keep the codec parameters in their header instead of in the packets.
    // The flag, like the options below, must be set before avcodec_open2.
    if (_formato->oformat->flags & AVFMT_GLOBALHEADER)
        _codificador->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    av_opt_set(_codificador->priv_data, "preset", preajuste, 0);
    av_opt_set(_codificador->priv_data, "profile", GrabadorMp4Interno::perfil, 0);
    if ((codigo = avcodec_open2(_codificador, codec, nullptr)) < 0)
        return fallar(codigo);
    // Copied after opening, when the encoder has filled in its header data, and before
    // avformat_write_header needs it.
    if ((codigo = avcodec_parameters_from_context(_flujo->codecpar, _codificador)) < 0)
        return fallar(codigo);
    // This is only a request: writing the header may change the stream's time base, which is why
    // escribirPaquetes rescales.
    _flujo->time_base = _codificador->time_base;
    _flujo->avg_frame_rate = _codificador->framerate;
    _flujo->sample_aspect_ratio = _codificador->sample_aspect_ratio;

    if (!(_formato->oformat->flags & AVFMT_NOFILE) &&
        (codigo = avio_open(&_formato->pb, rutaUtf8.constData(), AVIO_FLAG_WRITE)) < 0)
        return fallar(codigo);
    if ((codigo = avformat_write_header(_formato, nullptr)) < 0)
        return fallar(codigo);

    _fotograma = av_frame_alloc();
    _paquete = av_packet_alloc();
    if (_fotograma == nullptr || _paquete == nullptr)
        return fallar(AVERROR(ENOMEM));
    _fotograma->format = AV_PIX_FMT_YUV420P;
    _fotograma->width = static_cast<int>(ancho);
    _fotograma->height = static_cast<int>(alto);
    _fotograma->color_range = AVCOL_RANGE_MPEG;
    _fotograma->colorspace = AVCOL_SPC_BT709;
    // Format, width and height must already be set, as the buffer size is worked out from them.
    if ((codigo = av_frame_get_buffer(_fotograma, 0)) < 0)
        return fallar(codigo);
    // Franjas de filas pares: un bloque de 2x2 del croma nunca cae entre dos.
    const int cuantas =
        std::min<int>(GrabadorMp4Interno::franjas(), std::max<int>(1, static_cast<int>(alto) / 64));
    // Clearing the lowest bit makes the height even. With 1084 rows and four slices, 271 becomes
    // 270, so they start at 0, 270, 540 and 810, and the last one takes the remaining 274. Below
    // 128 rows there is a single slice.
    const int alturaFranja = (static_cast<int>(alto) / cuantas) & ~1;
    for (int i = 0; i < cuantas; ++i) {
        Franja franja;
        franja.fila = i * alturaFranja;
        franja.filas = i + 1 == cuantas ? static_cast<int>(alto) - franja.fila : alturaFranja;
        _franjas.push_back(franja);
    }
    _ancho = ancho;
    _alto = alto;
    _fps = fpsEfectivo;
    _bitrate = bitrate;
    return correcto;
}

GrabadorMp4::Codigo GrabadorMp4::convertir(QByteArrayView rgba, std::int64_t anchoOrigen)
{
    if (!abierta())
        return errorInesperado;
    // Zancada en píxeles; el tamaño necesario se calcula en 64 bits (sin desbordar con 16384 de lado).
    const std::int64_t zancada = std::max<std::int64_t>(anchoOrigen, _ancho);
    // The stride in bytes is four times this and has to fit in an int.
    if (zancada > INT32_MAX / 4)
        return errorArgumento;
    // The last row needs its full stride too. For 1920x1080, an anchoOrigen of 0 needs 8294400
    // bytes and one of 2048 needs 8847360.
    if (static_cast<std::int64_t>(rgba.size()) < zancada * _alto * 4)
        return errorArgumento;
    // The encoder may still hold the buffer of an earlier frame; this call then gives the frame a
    // new one. The plane pointers must therefore be read after it.
    const int codigo = av_frame_make_writable(_fotograma);
    if (codigo < 0)
        return codigo;
    const auto* origen = reinterpret_cast<const std::uint8_t*>(rgba.data());
    const int zancadaBytes = static_cast<int>(zancada * 4);
    const ConversionI420::Planos planos{_fotograma->data[0], _fotograma->linesize[0],
                                        _fotograma->data[1], _fotograma->linesize[1],
                                        _fotograma->data[2], _fotograma->linesize[2]};
    const int ancho = static_cast<int>(_ancho);
    const int alto = static_cast<int>(_alto);
    // Slices cover separate rows of the planes, so they can run at once without a lock.
    auto convertirFranja = [origen, zancadaBytes, planos, ancho, alto](const Franja& franja) {
        ConversionI420::convertir(origen, zancadaBytes, ancho, alto, franja.fila, franja.fila + franja.filas,
                                  planos);
    };
    // Both branches return only when every row is converted, so the caller's pixels are not needed
    // afterwards and the frame is complete before it is sent.
    if (_franjas.size() == 1)
        convertirFranja(_franjas.front());
    else
        QtConcurrent::blockingMap(&_hilosFranjas, _franjas, convertirFranja);
    return correcto;
}

GrabadorMp4::Codigo GrabadorMp4::anadir(QByteArrayView rgba, std::int64_t anchoOrigen, std::int64_t veces)
{
    int codigo = convertir(rgba, anchoOrigen);
    if (codigo != correcto)
        return codigo;
    const std::int64_t repeticiones = std::max<std::int64_t>(veces, 1);
    // Frames with veces 1, 3 and 1 start at slots 0, 1 and 4, and the next one would start at 5.
    _fotograma->pts = _huecos;
    // Stored before sending because the encoder may hand back the packet during this call or a
    // later one.
    _duraciones[_huecos] = repeticiones;
    if ((codigo = avcodec_send_frame(_codificador, _fotograma)) < 0) {
        // A refused frame produces no packet, so its entry would never be collected.
        _duraciones.erase(_huecos);
        return codigo;
    }
    if ((codigo = escribirPaquetes()) < 0)
        return codigo;
    _huecos += repeticiones;
    return correcto;
}

GrabadorMp4::Codigo GrabadorMp4::escribirPaquetes()
{
    // One frame in does not mean one packet out, so this reads until the encoder wants more input
    // or has been fully drained. Both are normal endings.
    for (;;) {
        int codigo = avcodec_receive_packet(_codificador, _paquete);
        if (codigo == AVERROR(EAGAIN) || codigo == AVERROR_EOF)
            return correcto;
        if (codigo < 0)
            return codigo;
        // Un fotograma que cubre varios huecos es una sola muestra de esa duración.
        const auto duracion = _duraciones.find(_paquete->pts);
        // The search comes before rescaling because the keys are in encoder slots. If nothing is
        // found, the packet keeps the duration it came with.
        if (duracion != _duraciones.end()) {
            _paquete->duration = duracion->second;
            _duraciones.erase(duracion);
        }
        // Converts times and duration together: from 1/30 to a stream base of 1/15360, three slots
        // become 1536.
        av_packet_rescale_ts(_paquete, _codificador->time_base, _flujo->time_base);
        _paquete->stream_index = _flujo->index;
        codigo = av_interleaved_write_frame(_formato, _paquete);
        // Runs before the code is checked, so the packet is empty for its next use even when
        // writing failed.
        av_packet_unref(_paquete);
        if (codigo < 0)
            return codigo;
    }
}

GrabadorMp4::Codigo GrabadorMp4::terminar()
{
    if (!abierta())
        return correcto;
    // A null frame tells the encoder that no more input will come, so it releases the packets it
    // was holding back.
    int codigo = avcodec_send_frame(_codificador, nullptr);
    if (codigo >= 0)
        codigo = escribirPaquetes();
    // The trailer is attempted even if draining failed. The first error is the one reported; later
    // ones count only if nothing failed before.
    const int trailer = av_write_trailer(_formato);
    if (codigo >= 0)
        codigo = trailer;
    if (_formato->pb != nullptr && !(_formato->oformat->flags & AVFMT_NOFILE)) {
        // Closed here rather than in soltar so that a failure can be reported. avio_closep also
        // clears the pointer, so soltar does not close it again.
        const int cierre = avio_closep(&_formato->pb);
        if (codigo >= 0)
            codigo = cierre;
    }
    soltar();
    return codigo < 0 ? codigo : correcto;
}

void GrabadorMp4::cancelar()
{
    const bool habia = abierta();
    // The path is copied first because soltar clears it, and the file is removed only once it is
    // closed.
    const QString ruta = _ruta;
    soltar();
    if (habia)
        QFile::remove(ruta);
}

// Works on a half-built recording and can be repeated: the FFmpeg calls for packet, frame and
// encoder accept null and leave their pointer null.
void GrabadorMp4::soltar()
{
    _franjas.clear();
    av_packet_free(&_paquete);
    av_frame_free(&_fotograma);
    avcodec_free_context(&_codificador);
    if (_formato != nullptr) {
        if (_formato->pb != nullptr && !(_formato->oformat->flags & AVFMT_NOFILE))
            avio_closep(&_formato->pb);
        // This also frees the stream, which belongs to the container, so _flujo is only reset
        // below.
        avformat_free_context(_formato);
        _formato = nullptr;
    }
    _flujo = nullptr;
    _duraciones.clear();
    _ruta.clear();
}
