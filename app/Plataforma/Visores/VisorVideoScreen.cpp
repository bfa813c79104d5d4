#include "Plataforma/Visores/VisorVideoScreen.h"

#include "Plataforma/Medios/DescargasPropias.h"
#include "Plataforma/Visores/BarraVisor.h"

#include <QAudioOutput>
#include <QDir>
#include <QFile>
#include <QHBoxLayout>
#include <QMediaPlayer>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoWidget>

using namespace Qt::StringLiterals;

namespace VisorVideoInterno {
constexpr char16_t glifoPausa = 0xe034;
constexpr char16_t glifoReproducir = 0xe037;

// Un fichero nuevo en la carpeta de cachés del usuario con los bytes; vacío si no se pudo escribir.
QString escribirTemporal(const QByteArray& bytes)
{
    const QString carpeta =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u"/Velmora/videos"_s;
    QDir().mkpath(carpeta);
    QTemporaryFile f(carpeta + u"/video-XXXXXX"_s);
    f.setAutoRemove(false);
    if (!f.open() || f.write(bytes) != bytes.size()) {
        f.remove();
        return {};
    }
    f.close();
    return f.fileName();
}
} // namespace VisorVideoInterno

VisorVideoScreen::VisorVideoScreen(QByteArray bytes, const QString& nombre, std::function<void()> cerrar,
                                   QWidget* padre)
    : QWidget(padre), _fichero(VisorVideoInterno::escribirTemporal(bytes)),
      _reproductor(new QMediaPlayer(this)), _audio(new QAudioOutput(this)), _video(new QVideoWidget(this)),
      _pausa(new QToolButton(this)), _avance(new QSlider(Qt::Horizontal, this))
{
    using namespace VisorVideoInterno;
    setObjectName(u"visorVideo"_s);
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(u"#visorVideo { background: black; }"_s);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    columna->addWidget(new BarraVisor(nombre, false, std::move(cerrar), this));
    columna->addWidget(_video, 1);
    auto* controles = new QHBoxLayout;
    controles->setContentsMargins(8, 4, 12, 4);
    QFont iconos(u"Material Icons Round"_s);
    iconos.setPixelSize(24);
    _pausa->setFont(iconos);
    _pausa->setAutoRaise(true);
    _pausa->setObjectName(u"pausaVideo"_s);
    _pausa->setStyleSheet(u"QToolButton { color: white; border: none; }"_s);
    controles->addWidget(_pausa);
    controles->addWidget(_avance, 1);
    columna->addLayout(controles);

    _reproductor->setAudioOutput(_audio);
    _reproductor->setVideoOutput(_video);
    connect(_pausa, &QToolButton::clicked, this, [this] {
        if (_reproductor->playbackState() == QMediaPlayer::PlayingState)
            _reproductor->pause();
        else
            _reproductor->play();
    });
    connect(_reproductor, &QMediaPlayer::playbackStateChanged, this, [this](QMediaPlayer::PlaybackState e) {
        _pausa->setText(QString(QChar(e == QMediaPlayer::PlayingState ? glifoPausa : glifoReproducir)));
    });
    _pausa->setText(QString(QChar(glifoReproducir)));
    connect(_reproductor, &QMediaPlayer::durationChanged, this,
            [this](qint64 ms) { _avance->setRange(0, static_cast<int>(ms)); });
    connect(_reproductor, &QMediaPlayer::positionChanged, this, [this](qint64 ms) {
        if (!_avance->isSliderDown())
            _avance->setValue(static_cast<int>(ms));
    });
    connect(_avance, &QSlider::sliderMoved, _reproductor, [this](int ms) { _reproductor->setPosition(ms); });
    if (_fichero.isEmpty())
        return;
    DescargasPropias::registrar(_fichero);
    if (const auto origen = DescargasPropias::origenPermitido(_fichero)) {
        _reproductor->setSource(*origen);
        _reproductor->play();
    }
}

VisorVideoScreen::~VisorVideoScreen()
{
    _reproductor->stop();
    _reproductor->setSource(QUrl());
    if (!_fichero.isEmpty()) {
        DescargasPropias::olvidar(_fichero);
        QFile::remove(_fichero);
    }
}
