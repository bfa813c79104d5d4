/*
 * Paints and drives the small widgets of the carousel manager: a two-state option, an add button,
 * a moving preview strip and a draggable image row. Changes of state start an Animacion, whose
 * cambiado signal asks for a repaint, and paintEvent derives colours, sizes and opacity from its
 * value. References that start with "http" load through CacheMedios, others from Activos. The
 * network loads are coroutines that check a QPointer after the wait, because the widget may be
 * gone by then. The row does not reorder anything itself: it turns mouse events on its handle into
 * signals.
 */
#include "PiezasGestorCarrusel.h"

#include "TokensGestorCarrusel.h"

#include "Plataforma/Activos.h"
#include "Plataforma/Medios/CacheMedios.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QToolButton>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace PiezasGestorCarrusel {

// Lo que comparten las piezas de este fichero.

namespace T = TokensGestorCarrusel;

constexpr IconoMaterial anadirFoto{0xe439};
constexpr IconoMaterial asaArrastre{0xe945};
constexpr IconoMaterial borrar{0xe872};
constexpr IconoMaterial rota{0xe3ad};
constexpr IconoMaterial marcaElegida{0xe86c};
// Shared by the strip and the row thumbnails, so both network loads are requested with the same
// limit of 20 s.
constexpr int limiteTransferenciaMs = 20000;

// ─── Opción del diseño ────────────────────────────────────────────────────────────────────────────

OpcionVariante::OpcionVariante(QString titulo, QString subtitulo, IconoMaterial icono, QWidget* padre)
    : QAbstractButton(padre), _titulo(std::move(titulo)), _subtitulo(std::move(subtitulo)), _icono(icono),
      _seleccion(new Animacion(180ms, this))
{
    // The title also goes to the base class, whose text accessibility tools read; the painting
    // uses _titulo.
    setText(_titulo);
    setCursor(Qt::PointingHandCursor);
    // El título se pinta con esta letra; el subtítulo, con la misma familia más pequeña.
    setFont(Tokens::fuente(13, 700));
    setMinimumHeight(56);
    _seleccion->setCurva(Curva::salidaCubica());
    connect(_seleccion, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

// The flag changes at once while the look follows over 180 ms, so seleccionada() already gives the
// new answer in mid-animation. Repeating the current state returns early and leaves a running
// animation alone.
void OpcionVariante::setSeleccionada(bool si)
{
    if (si == _seleccionada)
        return;
    _seleccionada = si;
    _seleccion->animarHasta(si ? 1.0 : 0.0);
}

QSize OpcionVariante::sizeHint() const
{
    return {220, 56};
}

//   ╭─────────────────────────────────╮
//   │ [icono]  Título            (✓)  │
//   │          subtítulo              │
//   ╰─────────────────────────────────╯
void OpcionVariante::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = _seleccion->valorCurvado();
    const double grosor = 1.0 + 0.4 * t;
    // A pen is centred on its path, so the rectangle shrinks by half the stroke to keep the border
    // inside the widget. At t = 1 the stroke is 1.4 wide and the inset 0.7.
    const QRectF r = QRectF(rect()).adjusted(grosor / 2, grosor / 2, -grosor / 2, -grosor / 2);
    p.setPen(QPen(Tokens::mezclar(T::bordeOpcion, T::marca, t), grosor));
    p.setBrush(Tokens::mezclar(T::tarjeta, T::marcaPalida, t));
    p.drawRoundedRect(r, 12, 12);
    const QColor acento = Tokens::mezclar(T::icono, T::marca, t);
    _icono.pintar(p, QRectF(12, (height() - 18) / 2.0, 18, 18), 18, acento);
    p.setFont(Tokens::fuente(13, 700));
    const double x = 40;
    // A selected option keeps 36 px free on the right: the mark starts 30 px from the edge, which
    // leaves a 6 px gap. At 220 px wide the text gets 144 px when selected and 168 px when not.
    // This follows the flag, not t, so the width changes in one step.
    const double anchoTexto = width() - x - (_seleccionada ? 36 : 12);
    p.setPen(Tokens::mezclar(T::titulo, T::marca, t));
    p.drawText(QRectF(x, height() / 2.0 - 17, anchoTexto, 18), Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(_titulo, Qt::ElideRight, static_cast<int>(anchoTexto)));
    p.setFont(Tokens::fuente(11));
    p.setPen(QColor::fromRgba(T::subtitulo));
    p.drawText(QRectF(x, height() / 2.0 + 1, anchoTexto, 16), Qt::AlignLeft | Qt::AlignVCenter,
               p.fontMetrics().elidedText(_subtitulo, Qt::ElideRight, static_cast<int>(anchoTexto)));
    // The mark goes last because the opacity set here would also fade whatever was painted after
    // it.
    if (t > 0.01) {
        p.setOpacity(t);
        marcaElegida.pintar(p, QRectF(width() - 30, (height() - 18) / 2.0, 18, 18), 18,
                            QColor::fromRgba(T::marca));
    }
}

// ─── Botón de añadir ──────────────────────────────────────────────────────────────────────────────

BotonAnadir::BotonAnadir(QWidget* padre) : QAbstractButton(padre), _giro(new Animacion(1333ms, this))
{
    setObjectName(u"botonAnadirImagen"_s);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(40, 36);
    setToolTip(u"Añadir imagen"_s);
    connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

// The button stays enabled during an upload; the flag is what the mouse handlers and paintEvent
// look at. The ring animation runs only while uploading, and the explicit update() swaps icon and
// ring without waiting for an animation tick.
void BotonAnadir::setSubiendo(bool si)
{
    if (si == _subiendo)
        return;
    _subiendo = si;
    setCursor(si ? Qt::ArrowCursor : Qt::PointingHandCursor);
    if (si)
        _giro->repetir(false);
    else
        _giro->detener();
    update();
}

void BotonAnadir::mousePressEvent(QMouseEvent* evento)
{
    // Mientras sube no atiende: ni se hunde ni avisa.
    if (_subiendo) {
        // Accepting the event ends it here; an ignored one would travel on to the parent widget.
        evento->accept();
        return;
    }
    QAbstractButton::mousePressEvent(evento);
}

void BotonAnadir::mouseReleaseEvent(QMouseEvent* evento)
{
    if (_subiendo) {
        evento->accept();
        return;
    }
    QAbstractButton::mouseReleaseEvent(evento);
}

void BotonAnadir::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(T::marca));
    p.drawRoundedRect(QRectF(rect()), 9, 9);
    const QRectF centro((width() - 16) / 2.0, (height() - 16) / 2.0, 16, 16);
    // The ring painter takes a time in milliseconds, so the 0 to 1 turn is multiplied by its
    // period: 0.5 becomes half of periodoMs.
    if (_subiendo)
        IndicadorCircular::pintar(p, centro, 2, QColor::fromRgba(T::blanco),
                                  _giro->valor() * IndicadorCircular::periodoMs);
    else
        anadirFoto.pintar(p, QRectF((width() - 18) / 2.0, (height() - 18) / 2.0, 18, 18), 18,
                          QColor::fromRgba(T::blanco));
}

// ─── Vista previa ─────────────────────────────────────────────────────────────────────────────────

CarruselMarquee::CarruselMarquee(QStringList referencias, QWidget* padre)
    : QWidget(padre), _referencias(std::move(referencias)), _controller(new Animacion(16000ms, this))
{
    setObjectName(u"vistaPreviaCarrusel"_s);
    setFixedHeight(alto);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Mouse events pass through to whatever lies behind the strip.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(_controller, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    _controller->repetir(false);
}

CarruselMarquee::~CarruselMarquee() = default;

// Neither the cycle nor _cargadas is reset: the strip goes on from the same point of its cycle,
// and images already held are not loaded again. An equal list changes nothing.
void CarruselMarquee::setReferencias(QStringList referencias)
{
    if (referencias == _referencias)
        return;
    _referencias = std::move(referencias);
    update();
}

double CarruselMarquee::valor() const
{
    return _controller->valor();
}

double CarruselMarquee::desplazamiento() const
{
    return ReglasCarrusel::desplazamientoTira(valor(), static_cast<int>(_referencias.size()), anchoElemento);
}

// Reanuda con la imagen; si la tira ya no está, no hace nada. Una que falla deja el hueco vacío.
QCoro::Task<> CarruselMarquee::cargarDeRed(QString url)
{
    // The url parameter is taken by value because the coroutine outlives the call that started it,
    // and a reference could dangle after the wait.
    QPointer<CarruselMarquee> vivo(this);
    const auto img = co_await CacheMedios::instancia().obtenerImagen(url, limiteTransferenciaMs);
    if (!vivo)
        co_return;
    // A failed load is stored as a null image, which imagen() reads as already tried, so it is not
    // requested again.
    _cargadas.insert(url, img.value_or(QImage()));
    update();
}

// Gives the decoded image, or nullptr while it is loading or if it failed. The pointer leads into
// the hash, so it holds only until the next insertion; paintEvent draws with it before asking for
// another.
const QImage* CarruselMarquee::imagen(const QString& referencia)
{
    auto it = _cargadas.constFind(referencia);
    if (it != _cargadas.constEnd())
        return it->isNull() ? nullptr : &*it;
    if (referencia.startsWith(u"http"_s)) {
        // The empty entry marks the load as under way. Without it, each repaint of the moving
        // strip would start another download of the same image.
        _cargadas.insert(referencia, QImage());
        // Queued so that the load starts after the current paintEvent and not inside it. With this
        // as context, Qt drops the call if the strip is destroyed first.
        QMetaObject::invokeMethod(
            this, [this, referencia] { cargarDeRed(referencia); }, Qt::QueuedConnection);
        return nullptr;
    }
    // Local images are decoded here, during painting, and kept even when null, so the file is read
    // once per reference.
    it = _cargadas.insert(referencia, QImage(Activos::ruta(referencia)));
    return it->isNull() ? nullptr : &*it;
}

//   |<-120->|<-120->| ... dos copias de la lista; la fila entera se desplaza v · n · 120 a la izquierda
void CarruselMarquee::paintEvent(QPaintEvent*)
{
    const int n = static_cast<int>(_referencias.size());
    if (n == 0)
        return;
    QPainter p(this);
    p.setClipRect(rect());
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // With 3 images and a cycle value of 0.5 the offset is 180: k = 0 starts at -180 and is
    // skipped, k = 1 shows its right half from -60. At the end of the cycle the second copy stands
    // where the first began, so the jump back to 0 does not show.
    const double x0 = -desplazamiento();
    for (int k = 0; k < 2 * n; ++k) {
        const double x = x0 + k * anchoElemento;
        // Skipping comes before imagen(), so an image is not loaded until its slot first comes
        // into view.
        if (x > width() || x + anchoElemento < 0)
            continue;
        const QImage* img = imagen(_referencias[k % n]);
        if (!img)
            continue;
        // Each 120 px slot leaves a box of 88 × 36. A 400 × 100 image is limited by the width and
        // becomes 88 × 22, centred.
        const QRectF caja(x + 16, 4, anchoElemento - 32, alto - 8);
        const QSizeF tam = QSizeF(img->size()).scaled(caja.size(), Qt::KeepAspectRatio);
        QRectF destino(QPointF(), tam);
        destino.moveCenter(caja.center());
        p.drawImage(destino, *img);
    }
}

// ─── Fila de imagen ───────────────────────────────────────────────────────────────────────────────

ItemCarrusel::ItemCarrusel(ImagenCarrusel fila, int indice, std::function<void()> alEliminar, QWidget* padre)
    : QWidget(padre), _fila(std::move(fila)), _indice(indice), _sombra(new Animacion(150ms, this))
{
    setObjectName(u"itemCarrusel"_s);
    setFixedHeight(62);
    auto* h = new QHBoxLayout(this);
    h->setContentsMargins(6, 8, 8, 8);
    h->setSpacing(10);
    auto* asa = new QLabel(QString(QChar(asaArrastre.codigo())));
    asa->setObjectName(u"asaArrastre"_s);
    asa->setFont(IconoMaterial::fuente(20));
    asa->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(T::icono)));
    asa->setCursor(Qt::OpenHandCursor);
    asa->setFixedWidth(24);
    // The handle is a plain QLabel, so the row reads its mouse events through eventFilter.
    asa->installEventFilter(this);
    _asa = asa;
    h->addWidget(asa);
    _miniatura = new QLabel;
    _miniatura->setObjectName(u"miniatura"_s);
    _miniatura->setFixedSize(68, 46);
    _miniatura->setAlignment(Qt::AlignCenter);
    _miniatura->setStyleSheet(u"QLabel { background: %1; border-radius: 8px; color: %2; }"_s.arg(
        Tokens::css(T::miniatura), Tokens::css(T::icono)));
    h->addWidget(_miniatura);
    _nombre = new QLabel;
    _nombre->setObjectName(u"nombreImagen"_s);
    _nombre->setToolTip(nombre());
    // An explicit minimum replaces the one a QLabel takes from its full text, so a long name can
    // shrink and be elided.
    _nombre->setMinimumWidth(40);
    _nombre->setFont(Tokens::fuente(13));
    _nombre->setStyleSheet(u"color: %1;"_s.arg(Tokens::css(T::titulo)));
    h->addWidget(_nombre, 1);
    auto* eliminar = new QToolButton;
    eliminar->setObjectName(u"eliminarImagen"_s);
    eliminar->setText(QString(QChar(borrar.codigo())));
    eliminar->setFont(IconoMaterial::fuente(20));
    eliminar->setToolTip(u"Eliminar"_s);
    eliminar->setAccessibleName(u"Eliminar"_s);
    eliminar->setCursor(Qt::PointingHandCursor);
    eliminar->setAutoRaise(true);
    eliminar->setStyleSheet(u"QToolButton { color: %1; border: none; }"_s.arg(Tokens::css(T::error)));
    connect(eliminar, &QToolButton::clicked, this, [alEliminar = std::move(alEliminar)] {
        if (alEliminar)
            alEliminar();
    });
    _eliminar = eliminar;
    h->addWidget(eliminar);
    connect(_sombra, &Animacion::cambiado, this, qOverload<>(&QWidget::update));

    _entrada = new Animacion(240ms, this);
    _entrada->setCurva(Curva::salidaCubica());
    // Sube desde el 12 % de su alto mientras aparece.
    connect(_entrada, &Animacion::cambiado, this, [this, h] {
        // At the start the shift is 0.12 × 62 = 7.44, rounded to 7, giving margins of 15 above and
        // 1 below; at the end both are 8. Their sum stays 16, so the contents move without
        // changing height.
        const int bajada = static_cast<int>(std::lround((1.0 - _entrada->valorCurvado()) * 0.12 * height()));
        h->setContentsMargins(6, 8 + bajada, 8, std::max(0, 8 - bajada));
        update();
    });
    QPointer<ItemCarrusel> yo(this);
    Temporizador::unaVez(ReglasCarrusel::retrasoEntrada(_indice), this, [yo] {
        // A row that is hidden when its turn comes jumps to the final state, so it does not stay
        // transparent when shown later.
        if (yo && yo->isVisible())
            yo->_entrada->adelante();
        else if (yo)
            yo->_entrada->setValor(1);
    });
    // Rows 0, 10, 20 and so on have no delay and start at once, without waiting for the event
    // loop.
    if (ReglasCarrusel::retrasoEntrada(_indice) == 0ms)
        _entrada->adelante();
    // Goes last because it writes to _miniatura, and a local image is loaded before this call
    // returns.
    cargarMiniatura();
}

ItemCarrusel::~ItemCarrusel() = default;

QString ItemCarrusel::nombre() const
{
    return ReglasCarrusel::nombreDe(_fila.url);
}

double ItemCarrusel::entrada() const
{
    return _entrada->valorCurvado();
}

// Reanuda con la imagen de red; si la fila se fue, no hace nada.
QCoro::Task<> ItemCarrusel::cargarMiniatura()
{
    QPointer<ItemCarrusel> yo(this);
    const QString url = _fila.url;
    QImage img;
    if (url.startsWith(u"http"_s)) {
        const auto r = co_await CacheMedios::instancia().obtenerImagen(url, limiteTransferenciaMs);
        if (!yo)
            co_return;
        if (!r || r->isNull()) {
            _miniatura->setFont(IconoMaterial::fuente(20));
            _miniatura->setText(QString(QChar(rota.codigo())));
            co_return;
        }
        img = *r;
    } else {
        img = QImage(Activos::ruta(url));
    }
    if (!img.isNull())
        _miniatura->setPixmap(QPixmap::fromImage(
            img.scaled(QSize(68, 46) * devicePixelRatioF(), Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void ItemCarrusel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double h = _sombra->valor();
    p.setOpacity(_entrada->valorCurvado());
    // The 3 px left below the card hold its shadow, which drops 1 px at rest and 2 px under the
    // pointer, while the factor on its alpha goes from 1 to 3.
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -3);
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::conAlfa(T::sombra, qAlpha(T::sombra) / 255.0 * (1 + 2 * h)));
    p.drawRoundedRect(r.translated(0, 1 + h), 10, 10);
    p.setBrush(QColor::fromRgba(T::tarjeta));
    p.setPen(QPen(Tokens::mezclar(T::borde, Tokens::conAlfa(T::marca, 0.3).rgba(), h), 1));
    p.drawRoundedRect(r, 10, 10);
}

void ItemCarrusel::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // The cut starts from the full name and not from the label's text, so letters come back when
    // the row widens.
    _nombre->setText(
        _nombre->fontMetrics().elidedText(nombre(), Qt::ElideRight, std::max(0, _nombre->width())));
}

void ItemCarrusel::enterEvent(QEnterEvent* evento)
{
    _hover = true;
    _sombra->adelante();
    QWidget::enterEvent(evento);
}

void ItemCarrusel::leaveEvent(QEvent* evento)
{
    _hover = false;
    _sombra->atras();
    QWidget::leaveEvent(evento);
}

bool ItemCarrusel::eventFilter(QObject* objeto, QEvent* evento)
{
    // Solo los del ratón se leen como tales: al asa le llegan también otros (un cambio de propiedad al
    // ponerla en su capa).
    const auto tipo = evento->type();
    const bool raton =
        tipo == QEvent::MouseButtonPress || tipo == QEvent::MouseMove || tipo == QEvent::MouseButtonRelease;
    if (objeto == _asa && raton) {
        auto* m = static_cast<QMouseEvent*>(evento);
        switch (tipo) {
        case QEvent::MouseButtonPress:
            if (m->button() == Qt::LeftButton) {
                _arrastrando = true;
                // Positions are global to the screen, so they do not depend on where the row sits.
                // Qt keeps sending moves to the pressed handle even when the pointer leaves it.
                emit arrastreEmpezado(m->globalPosition().toPoint());
                return true;
            }
            break;
        case QEvent::MouseMove:
            if (_arrastrando) {
                emit arrastreMovido(m->globalPosition().toPoint());
                return true;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (_arrastrando && m->button() == Qt::LeftButton) {
                // The flag is cleared before the signal, so the row's state is already settled
                // when the receiver acts on the drop.
                _arrastrando = false;
                emit arrastreSoltado(m->globalPosition().toPoint());
                return true;
            }
            break;
        default:
            break;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

} // namespace PiezasGestorCarrusel
