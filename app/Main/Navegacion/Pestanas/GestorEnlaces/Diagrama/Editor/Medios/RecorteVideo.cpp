// La sonda de libavformat del tamaño de un vídeo de la red, para medir su proporción al recortarlo.

#include "RecorteImagenDialogo.h"

#include <QElapsedTimer>
#include <QUrl>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

namespace RecorteVideoInterno {

struct PlazoRV
{
    QElapsedTimer reloj;
    qint64 plazoMs = 0;
};

// libavformat pregunta a menudo si debe rendirse: al pasar el plazo, sí.
int interrumpirRV(void* datos)
{
    const auto* plazo = static_cast<const PlazoRV*>(datos);
    return plazo->reloj.elapsed() > plazo->plazoMs ? 1 : 0;
}

} // namespace RecorteVideoInterno

namespace Recorte {

std::optional<QSize> tamanoVideoUrl(const QString& url, std::chrono::milliseconds plazo)
{
    using namespace RecorteVideoInterno;
    // Solo medios de la red: una URL del documento nunca abre un archivo local ni otro protocolo.
    const QUrl direccion(url);
    const QString esquema = direccion.scheme().toLower();
    if (!direccion.isValid() || (esquema != QLatin1String("http") && esquema != QLatin1String("https")))
        return std::nullopt;

    PlazoRV estado;
    estado.plazoMs = plazo.count();
    estado.reloj.start();
    AVFormatContext* formato = avformat_alloc_context();
    if (!formato)
        return std::nullopt;
    formato->interrupt_callback.callback = &interrumpirRV;
    formato->interrupt_callback.opaque = &estado;
    AVDictionary* opciones = nullptr;
    av_dict_set(&opciones, "protocol_whitelist", "http,https,tcp,tls", 0);
    av_dict_set(&opciones, "rw_timeout", QByteArray::number(plazo.count() * 1000).constData(), 0);
    const QByteArray bytesUrl = direccion.toEncoded();
    // Si falla, libavformat libera el contexto.
    const int abierto = avformat_open_input(&formato, bytesUrl.constData(), nullptr, &opciones);
    av_dict_free(&opciones);
    if (abierto < 0)
        return std::nullopt;
    std::optional<QSize> tamano;
    if (avformat_find_stream_info(formato, nullptr) >= 0) {
        for (unsigned i = 0; i < formato->nb_streams; ++i) {
            const AVCodecParameters* p = formato->streams[i]->codecpar;
            if (p->codec_type == AVMEDIA_TYPE_VIDEO && p->width > 0 && p->height > 0) {
                tamano = QSize(p->width, p->height);
                break;
            }
        }
    }
    avformat_close_input(&formato);
    return tamano;
}

} // namespace Recorte
