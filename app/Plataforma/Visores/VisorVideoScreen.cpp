/*
 * Plays a video from bytes in memory: they are copied to a temporary file that QMediaPlayer reads,
 * and a QVideoSink delivers frames that are kept as an image and painted by the widget itself.
 * Player signals lead to refrescar, which sets the controls from the player's state and ends in
 * colocar, which places the panels. While _cargando holds, playback, seeking and the volume panel
 * do not respond and a spinner is painted. The wide layout has its controls in the title bar plus
 * keys and clicks; the narrow one uses a bottom panel. The destructor detaches the player before
 * deleting the file.
 */
#include "Plataforma/Visores/VisorVideoScreen.h"
#include "Plataforma/Visores/VolverVisor.h"

#include "Plataforma/Medios/DescargasPropias.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Temporizador.h"
#include "Plataforma/Visores/AvisosVisor.h"
#include "Plataforma/Visores/TokensVisores.h"

#include <QApplication>
#include <QAudioOutput>
#include <QDir>
#include <QFile>
#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMediaPlayer>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>
#include <QVideoFrame>
#include <QVideoSink>

#include <algorithm>
#include <cmath>
#include <utility>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace VisorVideoInterno {
constexpr char16_t glifoVolver = 0xe5c4;
constexpr char16_t glifoPausa = 0xe034;
constexpr char16_t glifoReproducir = 0xe037;
constexpr char16_t glifoVolumen = 0xe050;
// QRgb values read 0xAARRGGBB, so the first byte is the opacity: 0xE6 is 230 of 255, and the video
// shows slightly through the bar.
constexpr QRgb barraRoja = 0xE6BE2918;
constexpr QRgb panelGris = 0xB3424242;
// Fractions of the widget's width and height, used by cajaVideo. The margins, heights and radii
// below are in pixels and do not scale.
constexpr double anchoCaja = 0.782;
constexpr double altoCaja = 0.8;
// Alineación vertical de la caja: −1 arriba, 1 abajo.
constexpr double alineacionVertical = 0.6;
constexpr double radioCaja = 16;
constexpr int margenBarra = 16;
constexpr int arribaBarra = 20;
constexpr int altoBarra = 56;
constexpr int altoPanelVolumen = 48;
constexpr int abajoPanelEstrecho = 80;

// Un fichero nuevo en la carpeta de cachés del usuario con los bytes; vacío si no se pudo escribir.
QString escribirTemporal(const QByteArray& bytes)
{
    // The caller owns the file behind the returned path. Empty input still yields a path, because
    // 0 bytes written equals a size of 0.
    const QString carpeta =
        QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) + u"/Velmora/videos"_s;
    QDir().mkpath(carpeta);
    QTemporaryFile f(carpeta + u"/video-XXXXXX"_s);
    // QTemporaryFile deletes its file on destruction by default. The file has to outlive this
    // function, so that is turned off and the screen's destructor deletes it.
    f.setAutoRemove(false);
    // A short write counts as a failure too, and the partial file is removed so that it does not
    // stay in the cache.
    if (!f.open() || f.write(bytes) != bytes.size()) {
        f.remove();
        return {};
    }
    f.close();
    return f.fileName();
}

// The #AARRGGBB form keeps the alpha, which a plain #RRGGBB name would lose in the style sheets.
QString color(QRgb c)
{
    return QColor::fromRgba(c).name(QColor::HexArgb);
}

// The buttons and the volume label show icons as characters of this font, so their text is a
// single glyph and not a word.
QFont iconos(int px)
{
    QFont f(u"Material Icons Round"_s);
    f.setPixelSize(px);
    return f;
}

// Un fondo redondeado de un color: la barra de título y los paneles.
class Fondo : public QWidget
{
public:
    Fondo(QRgb fondo, double radio, QWidget* padre) : QWidget(padre), _fondo(fondo), _radio(radio) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(_fondo));
        // The radius never exceeds half the height. The volume panel grows from 1 pixel, so at a
        // height of 10 its radius of 12 becomes 5.
        const double r = std::min(_radio, height() / 2.0);
        p.drawRoundedRect(QRectF(rect()), r, r);
    }

private:
    QRgb _fondo;
    double _radio;
};

QLabel* texto(QWidget* padre, const QString& objeto, int px)
{
    auto* l = new QLabel(padre);
    l->setObjectName(objeto);
    l->setStyleSheet(u"color: "_s + color(TokensVisores::blanco) + u"; font-size: "_s + QString::number(px) +
                     u"px;"_s);
    return l;
}

QSlider* deslizador(QWidget* padre, const QString& objeto)
{
    auto* s = new QSlider(Qt::Horizontal, padre);
    s->setObjectName(objeto);
    // Without focus on the slider, the arrow keys and the space bar reach the screen's
    // keyPressEvent instead of moving the handle.
    s->setFocusPolicy(Qt::NoFocus);
    s->setMinimumWidth(40);
    return s;
}
} // namespace VisorVideoInterno

// Members are initialised in the order the class declares them, not in the order written here.
// _barra must therefore be declared before _titulo and _progresoAncho, and _panelVolumen before
// _opacidadVolumen, since each is passed on as a parent.
VisorVideoScreen::VisorVideoScreen(QByteArray bytes, const QString& nombre, std::function<void()> cerrar,
                                   QWidget* padre)
    : QWidget(padre), _fichero(VisorVideoInterno::escribirTemporal(bytes)), _cerrar(std::move(cerrar)),
      _reproductor(new QMediaPlayer(this)), _audio(new QAudioOutput(this)), _sumidero(new QVideoSink(this)),
      _barra(new VisorVideoInterno::Fondo(VisorVideoInterno::barraRoja, 14, this)),
      _titulo(new QLabel(_barra)), _progresoAncho(new QWidget(_barra)),
      _panelVolumen(new VisorVideoInterno::Fondo(TokensVisores::blanco, 12, this)),
      _opacidadVolumen(new QGraphicsOpacityEffect(_panelVolumen)),
      _panelEstrecho(new VisorVideoInterno::Fondo(VisorVideoInterno::panelGris, 14, this)),
      _animacionZoom(new Animacion(300ms, this)), _animacionVolumen(new Animacion(300ms, this)),
      _giro(new Animacion(std::chrono::milliseconds(static_cast<int>(IndicadorCircular::periodoMs)), this))
{
    using namespace VisorVideoInterno;
    using namespace TokensVisores;
    setObjectName(u"visorVideo"_s);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);

    // La barra de título: volver, el nombre y, en la disposición ancha con el vídeo listo, el avance,
    // reproducir/pausa y el volumen.
    _barra->setObjectName(u"barraVideo"_s);
    auto* fila = new QHBoxLayout(_barra);
    fila->setContentsMargins(6, 0, 10, 0);
    fila->setSpacing(6);
    QToolButton* atras = boton(glifoVolver, u"Volver"_s, u"cerrarVisor"_s, _barra);
    connect(atras, &QToolButton::clicked, this, &VisorVideoScreen::volver);
    fila->addWidget(atras);
    QFont letraTitulo = font();
    letraTitulo.setPixelSize(16);
    letraTitulo.setWeight(QFont::DemiBold);
    _titulo->setFont(letraTitulo);
    _titulo->setObjectName(u"tituloVideo"_s);
    _titulo->setStyleSheet(u"color: "_s + color(blanco) + u";"_s);
    // The Ignored policy stops a long name from widening the bar. The title takes whatever width
    // the layout gives it, and colocar shortens the text to fit.
    _titulo->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // The whole name is kept apart from the visible text. Shortening the label's own text again on
    // each resize would lose characters for good.
    _titulo->setProperty("textoCompleto", nombre);
    fila->addWidget(_titulo, 1);
    auto* filaProgreso = new QHBoxLayout(_progresoAncho);
    filaProgreso->setContentsMargins(0, 0, 0, 0);
    filaProgreso->setSpacing(8);
    _posicionAncha = texto(_progresoAncho, u"posicionVideo"_s, 13);
    _avanceAncho = deslizador(_progresoAncho, u"avanceVideo"_s);
    _duracionAncha = texto(_progresoAncho, u"duracionVideo"_s, 13);
    filaProgreso->addWidget(_posicionAncha);
    filaProgreso->addWidget(_avanceAncho, 1);
    filaProgreso->addWidget(_duracionAncha);
    _progresoAncho->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // It has the same stretch as the title, so both share the free width equally. When refrescar
    // hides it, the title gets all of that width.
    fila->addWidget(_progresoAncho, 1);
    _pausaAncha = boton(glifoReproducir, u"Reproducir"_s, u"pausaVideo"_s, _barra);
    _botonVolumen = boton(glifoVolumen, u"Volumen"_s, u"botonVolumenVideo"_s, _barra);
    fila->addWidget(_pausaAncha);
    fila->addWidget(_botonVolumen);
    connect(_pausaAncha, &QToolButton::clicked, this, &VisorVideoScreen::alternarReproduccion);
    connect(_botonVolumen, &QToolButton::clicked, this, &VisorVideoScreen::alternarPanelVolumen);

    // El panel del volumen, bajo la barra a su derecha: se funde y crece al abrirse.
    _panelVolumen->setObjectName(u"panelVolumenVideo"_s);
    _panelVolumen->setGraphicsEffect(_opacidadVolumen);
    _opacidadVolumen->setOpacity(0);
    _panelVolumen->hide();
    auto* filaVolumen = new QHBoxLayout(_panelVolumen);
    filaVolumen->setContentsMargins(10, 0, 10, 0);
    filaVolumen->setSpacing(6);
    auto* icono = new QLabel(_panelVolumen);
    icono->setFont(iconos(20));
    icono->setText(QString(QChar(glifoVolumen)));
    icono->setStyleSheet(u"color: "_s + color(textoOscuro) + u";"_s);
    _deslizadorVolumen = deslizador(_panelVolumen, u"deslizadorVolumenVideo"_s);
    _deslizadorVolumen->setMinimumWidth(20);
    _deslizadorVolumen->setRange(0, pasosVolumen);
    _deslizadorVolumen->setPageStep(1);
    // The value is set before valueChanged is connected. Otherwise fijarVolumen would run now and
    // call refrescar, which uses widgets of the narrow panel that are created further down.
    _deslizadorVolumen->setValue(pasosVolumen);
    _valorVolumen = new QLabel(_panelVolumen);
    _valorVolumen->setObjectName(u"valorVolumenVideo"_s);
    _valorVolumen->setStyleSheet(u"color: "_s + color(textoOscuro) + u"; font-size: 12px;"_s);
    _valorVolumen->setMinimumWidth(24);
    filaVolumen->addWidget(icono);
    filaVolumen->addWidget(_deslizadorVolumen, 1);
    filaVolumen->addWidget(_valorVolumen);
    connect(_deslizadorVolumen, &QSlider::valueChanged, this,
            [this](int paso) { fijarVolumen(static_cast<double>(paso) / pasosVolumen); });
    _animacionVolumen->setCurva(Curva::entradaSalida());
    connect(_animacionVolumen, &Animacion::cambiado, this, &VisorVideoScreen::colocar);
    // The flag is checked so that the panel is hidden only when it ended up closed, not when an
    // opening finishes.
    connect(_animacionVolumen, &Animacion::terminada, this, [this] {
        if (!_panelVolumenAbierto)
            _panelVolumen->hide();
    });

    // El panel de abajo de la disposición estrecha.
    _panelEstrecho->setObjectName(u"panelEstrechoVideo"_s);
    auto* columnaEstrecha = new QVBoxLayout(_panelEstrecho);
    columnaEstrecha->setContentsMargins(10, 6, 14, 8);
    columnaEstrecha->setSpacing(0);
    auto* filaControles = new QHBoxLayout;
    _pausaEstrecha = boton(glifoReproducir, u"Reproducir"_s, u"pausaVideoEstrecha"_s, _panelEstrecho);
    _avanceEstrecho = deslizador(_panelEstrecho, u"avanceVideoEstrecho"_s);
    filaControles->addWidget(_pausaEstrecha);
    filaControles->addWidget(_avanceEstrecho, 1);
    auto* filaTiempos = new QHBoxLayout;
    _posicionEstrecha = texto(_panelEstrecho, u"posicionVideoEstrecha"_s, 12);
    _duracionEstrecha = texto(_panelEstrecho, u"duracionVideoEstrecha"_s, 12);
    filaTiempos->addWidget(_posicionEstrecha);
    filaTiempos->addStretch();
    filaTiempos->addWidget(_duracionEstrecha);
    columnaEstrecha->addLayout(filaControles);
    columnaEstrecha->addLayout(filaTiempos);
    connect(_pausaEstrecha, &QToolButton::clicked, this, &VisorVideoScreen::alternarReproduccion);

    // Los dos avances: cada cambio mientras se arrastra lleva el reproductor a ese punto.
    for (QSlider* avance : {_avanceAncho, _avanceEstrecho}) {
        // refrescar also moves these sliders to follow the playback. _fijandoAvance marks those
        // changes so that they are not sent back to the player as seeks.
        connect(avance, &QSlider::valueChanged, this, [this](int ms) {
            if (!_fijandoAvance && !_cargando)
                _reproductor->setPosition(ms);
        });
    }

    _animacionZoom->setCurva(Curva::entradaSalida());
    _animacionZoom->setCurvaInversa(Curva::entradaSalida());
    connect(_animacionZoom, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    _giro->repetir(false);

    _reproductor->setAudioOutput(_audio);
    // Frames go to a sink rather than to a video widget, which lets paintEvent scale them, clip
    // them to the rounded box and draw them under the panels.
    _reproductor->setVideoSink(_sumidero);
    _audio->setVolume(static_cast<float>(_volumen));
    connect(_sumidero, &QVideoSink::videoFrameChanged, this, &VisorVideoScreen::alFotograma);
    connect(_reproductor, &QMediaPlayer::mediaStatusChanged, this, &VisorVideoScreen::alEstado);
    connect(_reproductor, &QMediaPlayer::playbackStateChanged, this, &VisorVideoScreen::refrescar);
    connect(_reproductor, &QMediaPlayer::durationChanged, this, &VisorVideoScreen::refrescar);
    connect(_reproductor, &QMediaPlayer::positionChanged, this, &VisorVideoScreen::refrescar);
    connect(_reproductor, &QMediaPlayer::errorOccurred, this,
            [this](QMediaPlayer::Error, const QString& error) { alFallo(error); });
    // Sets the texts, visibility and geometry once before there is a source, so the controls start
    // hidden while the video loads.
    refrescar();

    if (_fichero.isEmpty()) {
        // The call is queued so that the notice is raised from the event loop, after the
        // constructor has returned and the caller has been able to place the screen.
        QMetaObject::invokeMethod(
            this, [this] { alFallo(u"no se pudo escribir la copia temporal"_s); }, Qt::QueuedConnection);
        return;
    }
    // The path is registered before its origin is requested, and the destructor undoes this with
    // olvidar. The source is set only if an origin comes back.
    DescargasPropias::registrar(_fichero);
    if (const auto origen = DescargasPropias::origenPermitido(_fichero))
        _reproductor->setSource(*origen);
}

VisorVideoScreen::~VisorVideoScreen()
{
    // The signals are cut first, because stopping the player and clearing its source can emit
    // changes that would call slots on a screen being destroyed.
    _reproductor->disconnect(this);
    _sumidero->disconnect(this);
    _reproductor->stop();
    // Clearing the source makes the player let go of the file before it is deleted; some systems
    // refuse to remove a file that is still open.
    _reproductor->setSource(QUrl());
    if (!_fichero.isEmpty()) {
        DescargasPropias::olvidar(_fichero);
        QFile::remove(_fichero);
    }
}

QToolButton* VisorVideoScreen::boton(char16_t glifo, const QString& nombre, const QString& objeto,
                                     QWidget* padre)
{
    using namespace VisorVideoInterno;
    auto* b = new QToolButton(padre);
    b->setFont(iconos(24));
    b->setText(QString(QChar(glifo)));
    // The visible text is only a glyph, so the name goes to the tooltip and to assistive
    // technology.
    b->setToolTip(nombre);
    b->setAccessibleName(nombre);
    b->setObjectName(objeto);
    b->setAutoRaise(true);
    // A click must not take the focus from the screen, or the space bar would press the button
    // instead of reaching keyPressEvent.
    b->setFocusPolicy(Qt::NoFocus);
    b->setCursor(Qt::PointingHandCursor);
    b->setStyleSheet(u"QToolButton { color: "_s + color(TokensVisores::blanco) +
                     u"; border: none; padding: 4px; }"_s);
    return b;
}

QString VisorVideoScreen::formatoDuracion(qint64 ms)
{
    // Negative times count as 0 and fractions of a second are dropped: 125 999 ms is 125 s, shown
    // as 02:05.
    const qint64 segundos = std::max<qint64>(0, ms) / 1000;
    return QStringLiteral("%1:%2")
        .arg((segundos / 60) % 60, 2, 10, QLatin1Char('0'))
        .arg(segundos % 60, 2, 10, QLatin1Char('0'));
}

double VisorVideoScreen::escala() const
{
    // The animation value is added to 1, so 0 gives the natural size and 1 gives double size.
    return 1.0 + _animacionZoom->valorCurvado();
}

QRectF VisorVideoScreen::cajaVideo() const
{
    using namespace VisorVideoInterno;
    const double w = width() * anchoCaja;
    const double h = height() * altoCaja;
    // The alignment from −1 to 1 becomes the share of free height left above the box: (0.6 + 1) /
    // 2 = 0.8. In a widget of 1000 × 600 the box measures 782 × 480, with its left at 109 and its
    // top at 96, leaving 24 below.
    return {(width() - w) / 2.0, (height() - h) * (alineacionVertical + 1) / 2.0, w, h};
}

QString VisorVideoScreen::textoPosicion() const
{
    return formatoDuracion(std::clamp<qint64>(_reproductor->position(), 0, _reproductor->duration()));
}

QString VisorVideoScreen::textoDuracion() const
{
    return formatoDuracion(_reproductor->duration());
}

void VisorVideoScreen::alEstado()
{
    // Only the first outcome of loading matters here. Later statuses, such as the end of the
    // media, and any that follow a failure are ignored.
    if (!_cargando || _fallido)
        return;
    const auto estado = _reproductor->mediaStatus();
    if (estado == QMediaPlayer::InvalidMedia) {
        alFallo(_reproductor->errorString().isEmpty() ? u"formato no admitido"_s
                                                      : _reproductor->errorString());
        return;
    }
    // Either status will do, since the player may report one or the other first.
    if (estado != QMediaPlayer::LoadedMedia && estado != QMediaPlayer::BufferedMedia)
        return;
    // Listo: duración y tamaño conocidos. Empieza solo, al volumen que haya (todo al abrir).
    _cargando = false;
    // The spinner animation requests a repaint on each change, so it is stopped once there is
    // nothing left to spin.
    _giro->detener();
    _audio->setVolume(static_cast<float>(_volumen));
    _reproductor->play();
    refrescar();
    // If the screen is not visible yet, showEvent gives it the focus later.
    if (isVisible() && !estrecho())
        setFocus(Qt::OtherFocusReason);
}

void VisorVideoScreen::alFallo(const QString& error)
{
    // Sigue cargando: el indicador queda, los controles no aparecen y volver funciona.
    if (!_cargando || _fallido)
        return;
    // One failure can arrive twice, through errorOccurred and through the InvalidMedia status.
    // This flag lets only the first one show a notice.
    _fallido = true;
    AvisosVisor::error(this, u"Error cargando video: "_s + error);
}

void VisorVideoScreen::alFotograma(const QVideoFrame& fotograma)
{
    // Invalid frames are skipped, so the last good picture stays on screen.
    if (!fotograma.isValid())
        return;
    _imagen = fotograma.toImage();
    update();
}

void VisorVideoScreen::alternarReproduccion()
{
    if (_cargando)
        return;
    // Paused and stopped both lead to play, so the same button starts the video again after it has
    // ended.
    if (_reproductor->playbackState() == QMediaPlayer::PlayingState)
        _reproductor->pause();
    else
        _reproductor->play();
}

void VisorVideoScreen::saltar(qint64 ms)
{
    if (_cargando)
        return;
    // The target stays within the video: at 58 000 ms of 60 000, a jump of 5 000 lands on 60 000,
    // and going back past the start lands on 0.
    const qint64 destino = std::clamp<qint64>(_reproductor->position() + ms, 0, _reproductor->duration());
    _reproductor->setPosition(destino);
}

void VisorVideoScreen::fijarVolumen(double volumen)
{
    // Solo los pasos del deslizador: 0, 0,05 … 1.
    const int paso = static_cast<int>(std::lround(std::clamp(volumen, 0.0, 1.0) * pasosVolumen));
    // The rounded step is what gets stored, so the sound, the slider and the number agree. With
    // steps of 0.05, a request for 0.33 is 6.6 steps, becomes 7 and is stored as 0.35.
    _volumen = static_cast<double>(paso) / pasosVolumen;
    _audio->setVolume(static_cast<float>(_volumen));
    // Moving the slider calls this method again through valueChanged. The second call computes the
    // same step, finds the slider already there and goes no further.
    if (_deslizadorVolumen->value() != paso)
        _deslizadorVolumen->setValue(paso);
    refrescar();
}

void VisorVideoScreen::alternarPanelVolumen()
{
    if (_cargando)
        return;
    _panelVolumenAbierto = !_panelVolumenAbierto;
    if (_panelVolumenAbierto) {
        // The panel has to be visible before it can be seen growing. When closing, it stays
        // visible until the animation ends, and the handler set in the constructor hides it.
        _panelVolumen->show();
        _panelVolumen->raise();
        _animacionVolumen->adelante();
    } else {
        _animacionVolumen->atras();
    }
    colocar();
}

void VisorVideoScreen::alternarZoom(QPointF punto)
{
    const QRectF caja = cajaVideo();
    // An empty box would make the divisions below divide by zero.
    if (caja.isEmpty())
        return;
    // Desde la esquina de la pantalla, no de la caja, con las medidas de la caja.
    _origenZoom = QPointF(std::clamp(2 * punto.x() / caja.width() - 1, -1.0, 1.0),
                          std::clamp(2 * punto.y() / caja.height() - 1, -1.0, 1.0));
    _ampliado = !_ampliado;
    if (_ampliado)
        _animacionZoom->adelante();
    else
        _animacionZoom->atras();
    update();
}

void VisorVideoScreen::volver()
{
    volverDeVisor(this, _cerrar);
}

// Brings the whole interface in line with the player and the width. It can be called at any time
// and as often as needed, since it derives everything from the current state.
void VisorVideoScreen::refrescar()
{
    using namespace VisorVideoInterno;
    const bool ancho = !estrecho();
    const bool listo = !_cargando;
    _progresoAncho->setVisible(ancho && listo);
    _pausaAncha->setVisible(ancho && listo);
    _botonVolumen->setVisible(ancho && listo);
    _panelEstrecho->setVisible(!ancho && listo);
    // The volume button does not exist in the narrow layout, so an open panel could not be closed
    // there. It is shut at once, without animation, and stays shut if the width grows back.
    if (!ancho && _panelVolumenAbierto) {
        _panelVolumenAbierto = false;
        _animacionVolumen->setValor(0);
        _panelVolumen->hide();
    }
    const bool reproduciendo = _reproductor->playbackState() == QMediaPlayer::PlayingState;
    for (QToolButton* b : {_pausaAncha, _pausaEstrecha}) {
        b->setText(QString(QChar(reproduciendo ? glifoPausa : glifoReproducir)));
        b->setToolTip(reproduciendo ? u"Pausar"_s : u"Reproducir"_s);
    }
    const qint64 duracion = std::max<qint64>(0, _reproductor->duration());
    const qint64 posicion = std::clamp<qint64>(_reproductor->position(), 0, duracion);
    // Both setRange and setValue can emit valueChanged. The flag must stay up around the whole
    // loop, or each position update would cause a seek.
    _fijandoAvance = true;
    for (QSlider* avance : {_avanceAncho, _avanceEstrecho}) {
        avance->setRange(0, static_cast<int>(duracion));
        // A slider being dragged keeps the user's position; writing the playback position would
        // pull the handle away. The other slider is still updated.
        if (!avance->isSliderDown())
            avance->setValue(static_cast<int>(posicion));
    }
    _fijandoAvance = false;
    for (QLabel* l : {_posicionAncha, _posicionEstrecha})
        l->setText(formatoDuracion(posicion));
    for (QLabel* l : {_duracionAncha, _duracionEstrecha})
        l->setText(formatoDuracion(duracion));
    _valorVolumen->setText(QString::number(std::lround(_volumen * 100)));
    colocar();
}

void VisorVideoScreen::colocar()
{
    using namespace VisorVideoInterno;
    const int w = width();
    const int h = height();
    _barra->setGeometry(margenBarra, arribaBarra, std::max(0, w - 2 * margenBarra), altoBarra);
    // The text is cut to the width the label has at this moment, always starting from the full
    // name.
    _titulo->setText(_titulo->fontMetrics().elidedText(_titulo->property("textoCompleto").toString(),
                                                       Qt::ElideRight, std::max(0, _titulo->width())));
    // Un quinto del ancho de la caja, colgado bajo la barra en su extremo derecho.
    const QRectF caja = cajaVideo();
    // At least 1 pixel wide, so the geometry stays valid in a tiny window. In a widget 1000 wide
    // the box is 782 and the panel 156.
    const int anchoPanel = std::max(1, static_cast<int>(std::lround(caja.width() / 5)));
    const double t = _animacionVolumen->valorCurvado();
    const int altoPanel = std::max(1, static_cast<int>(std::lround(altoPanelVolumen * t)));
    // QRect's right() and bottom() name the last pixel inside, one less than the true edge. The +
    // 1 aligns both right edges, and the + 9 leaves a gap of 8: the bar ends at 76 and the panel
    // starts at 84.
    _panelVolumen->setGeometry(_barra->geometry().right() + 1 - anchoPanel, _barra->geometry().bottom() + 9,
                               anchoPanel, altoPanel);
    _opacidadVolumen->setOpacity(std::clamp(t, 0.0, 1.0));
    const int altoEstrecho = _panelEstrecho->sizeHint().height();
    // The panel is placed from the bottom using its natural height, leaving 80 pixels free beneath
    // it.
    _panelEstrecho->setGeometry(margenBarra, h - abajoPanelEstrecho - altoEstrecho,
                                std::max(0, w - 2 * margenBarra), altoEstrecho);
    _barra->raise();
    _panelVolumen->raise();
    _panelEstrecho->raise();
    update();
}

void VisorVideoScreen::resizeEvent(QResizeEvent*)
{
    // A new width can switch between the wide and the narrow layout, so visibility is worked out
    // again and not just the geometry.
    refrescar();
}

void VisorVideoScreen::showEvent(QShowEvent*)
{
    refrescar();
    if (!estrecho())
        setFocus(Qt::OtherFocusReason);
}

void VisorVideoScreen::paintEvent(QPaintEvent*)
{
    using namespace VisorVideoInterno;
    using namespace TokensVisores;
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(fondoNeutro));
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QRectF caja = cajaVideo();
    // La caja a la escala de la ampliación, fijo el punto del origen.
    const QPointF fijo(caja.left() + (_origenZoom.x() + 1) / 2 * caja.width(),
                       caja.top() + (_origenZoom.y() + 1) / 2 * caja.height());
    const double s = escala();
    // Moving the fixed point to the origin, scaling and moving back leaves that point in place
    // while the rest grows around it. The shadow, box, spinner and video are scaled together; the
    // child panels are not.
    p.translate(fijo);
    p.scale(s, s);
    p.translate(-fijo);
    p.setPen(Qt::NoPen);
    // The shadow is drawn from the widest outline to the narrowest, so the layers pile up towards
    // the box. It is shifted 3 pixels down: for i = 6 it extends 3 above the box and 9 below.
    for (int i = 6; i >= 1; --i) {
        p.setBrush(QColor::fromRgba(sombra));
        p.drawRoundedRect(caja.adjusted(-i, -i + 3, i, i + 3), radioCaja + i, radioCaja + i);
    }
    QPainterPath borde;
    borde.addRoundedRect(caja, radioCaja, radioCaja);
    p.fillPath(borde, Qt::black);
    if (_cargando) {
        const QRectF giro(caja.center() - QPointF(18, 18), QSizeF(36, 36));
        IndicadorCircular::pintar(p, giro, 3, Qt::white, _giro->valor() * IndicadorCircular::periodoMs);
        return;
    }
    if (_imagen.isNull())
        return;
    // El vídeo a su proporción natural, dentro de la caja.
    QSizeF tam = QSizeF(_imagen.size()).scaled(caja.size(), Qt::KeepAspectRatio);
    const QRectF destino(caja.center() - QPointF(tam.width() / 2, tam.height() / 2), tam);
    // The clip keeps the corners of the picture inside the rounded box. It is set in the scaled
    // coordinates, so it follows the zoom.
    p.setClipPath(borde);
    p.drawImage(destino, _imagen);
}

void VisorVideoScreen::keyPressEvent(QKeyEvent* evento)
{
    // Repeats from a held key are left out: holding the space bar would otherwise switch between
    // play and pause continuously. The narrow layout passes its keys to the base class.
    if (estrecho() || evento->isAutoRepeat()) {
        QWidget::keyPressEvent(evento);
        return;
    }
    switch (evento->key()) {
    case Qt::Key_Space:
        alternarReproduccion();
        break;
    case Qt::Key_Right:
        saltar(saltoMs);
        break;
    case Qt::Key_Left:
        saltar(-saltoMs);
        break;
    default:
        QWidget::keyPressEvent(evento);
        // Returns without reaching accept, so a key not handled here can still travel to the
        // parent widget.
        return;
    }
    evento->accept();
}

void VisorVideoScreen::mouseReleaseEvent(QMouseEvent* evento)
{
    // Un clic en la caja cambia la reproducción en la disposición ancha, si no llega un segundo clic.
    // La suelta que cierra un doble clic no cuenta como clic.
    if (std::exchange(_trasDobleClic, false))
        return;
    if (evento->button() != Qt::LeftButton || estrecho() || _cargando ||
        !cajaVideo().contains(evento->position()))
        return;
    // Each click takes a new number and waits for the system's double-click time. If the first
    // release takes 1 and a double click raises the counter to 2, the timer finds 1 ≠ 2 and
    // playback is left alone.
    const quint64 clic = ++_clicPendiente;
    Temporizador::unaVez(std::chrono::milliseconds(QApplication::doubleClickInterval()), this, [this, clic] {
        if (clic == _clicPendiente)
            alternarReproduccion();
    });
}

void VisorVideoScreen::mouseDoubleClickEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton || !cajaVideo().contains(evento->position()))
        return;
    // Raising the counter cancels the single click still waiting. Unlike that click, the zoom also
    // works in the narrow layout and while loading.
    ++_clicPendiente;
    _trasDobleClic = true;
    alternarZoom(evento->position());
}
