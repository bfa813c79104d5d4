/*
 * Plays one looping video into a sink and hands out its latest frame as an image. iniciar checks
 * the origin, then builds and connects the player and the sink; alFotograma stores each valid
 * frame and announces it, and fotograma converts it on request. Failures go through fallar, whose
 * flag stays set, so an object that has failed does not start again.
 */
#include "Plataforma/Medios/ReproductorVideo.h"

#include "Plataforma/Medios/DescargasPropias.h"

#include <QMediaPlayer>
#include <QPointer>
#include <QVideoFrame>
#include <QVideoSink>

class ReproductorVideo::Fotograma
{
public:
    QVideoFrame marco;
};

ReproductorVideo::ReproductorVideo(QObject* padre) : QObject(padre), _ultimo(std::make_unique<Fotograma>()) {}

ReproductorVideo::~ReproductorVideo()
{
    if (_reproductor)
        _reproductor->stop();
}

void ReproductorVideo::iniciar(const QString& url, double velocidad)
{
    // One player per object: without this check a repeated call would create a second player and
    // sink beside the first.
    if (_reproductor || _fallido)
        return;
    _velocidad = velocidad;
    const std::optional<QUrl> origen = DescargasPropias::origenPermitido(url);
    if (!origen) {
        // Using this as the context drops the queued call if the object is destroyed before the
        // event loop reaches it.
        QMetaObject::invokeMethod(
            this, [this] { fallar(QStringLiteral("origen no permitido")); }, Qt::QueuedConnection);
        return;
    }
    _reproductor = new QMediaPlayer(this);
    _sumidero = new QVideoSink(this);
    _reproductor->setVideoOutput(_sumidero);
    _reproductor->setLoops(QMediaPlayer::Infinite);
    connect(_sumidero, &QVideoSink::videoFrameChanged, this, &ReproductorVideo::alFotograma);
    connect(_reproductor, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& error) { fallar(error); });
    connect(_reproductor, &QMediaPlayer::mediaStatusChanged, this, [this](QMediaPlayer::MediaStatus estado) {
        if (estado == QMediaPlayer::InvalidMedia)
            fallar(_reproductor->errorString().isEmpty() ? QStringLiteral("medio no válido")
                                                         : _reproductor->errorString());
        else if (estado == QMediaPlayer::LoadedMedia || estado == QMediaPlayer::BufferedMedia)
            _abierto = true;
    });
    _reproductor->setSource(*origen);
    if (velocidad != 1.0)
        _reproductor->setPlaybackRate(velocidad);
    _reproductor->play();
}

void ReproductorVideo::fijarVelocidad(double velocidad)
{
    if (velocidad == _velocidad)
        return;
    _velocidad = velocidad;
    if (_reproductor && _abierto)
        _reproductor->setPlaybackRate(velocidad);
}

void ReproductorVideo::fallar(const QString& error)
{
    // One bad medium can arrive both as errorOccurred and as InvalidMedia; only the first emits
    // fallo.
    if (_fallido)
        return;
    _fallido = true;
    if (_reproductor)
        _reproductor->stop();
    emit fallo(error);
}

void ReproductorVideo::alFotograma(const QVideoFrame& fotograma)
{
    // A frame delivered after a failure is ignored, so listo cannot follow fallo.
    if (_fallido || !fotograma.isValid())
        return;
    _ultimo->marco = fotograma;
    _tamano = fotograma.size();
    // Only marks the image as stale: three frames between two calls to fotograma cost one
    // conversion, not three.
    _imagenAlDia = false;
    if (!_iniciado) {
        _iniciado = true;
        emit listo();
    }
    emit nuevoFotograma();
}

QImage ReproductorVideo::fotograma()
{
    if (!_imagenAlDia && _ultimo->marco.isValid()) {
        // Un fotograma que no se deja convertir no borra el último que se vio.
        QImage imagen = _ultimo->marco.toImage();
        if (!imagen.isNull())
            _imagen = std::move(imagen);
        // Set even when the conversion failed, so the same frame is not tried again on each call.
        _imagenAlDia = true;
    }
    return _imagen;
}
