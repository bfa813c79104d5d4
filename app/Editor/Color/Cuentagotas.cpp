/*
 * Freezes the pixels of a widget zone and turns a click on that frozen image into a colour.
 * ZonaCuentagotas::elegirColor drives the sequence: it grabs the zone, waits one turn of the event
 * loop, pushes a PantallaCuentagotas as a route and awaits that route's result. The screen and the
 * coroutine share one CapturaCuentagotas, which is emptied once the screen is gone. Pointer events
 * run through moverA, which moves the lens, and elegirEn, which reads the pixel and closes the
 * route through the callback. Since the caller, the zone or the navigator may be destroyed during
 * a wait, they are held in QPointer and checked again afterwards.
 */
#include "Cuentagotas.h"

#include "Kit/Efectos/SombraHorneada.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Ruta.h"
#include "TokensSelectorColor.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QTimer>
#include <QVBoxLayout>

#include <QCoroTimer>

#include <cmath>

using namespace std::chrono_literals;

namespace {

namespace TC = TokensSelectorColor;

// La pipeta de Material ("colorize").
constexpr IconoMaterial pipeta{0xe3b8};
const QString textoPista = QStringLiteral("Haz clic para copiar el color  ·  Esc para cancelar");

// fromRgba keeps the alpha byte; the QColor constructor that takes a QRgb would drop it and paint
// translucent tokens opaque.
QColor color(QRgb c)
{
    return QColor::fromRgba(c);
}

// Luminancia relativa de WCAG 2.0.
double luminancia(QRgb c)
{
    // Undoes the sRGB gamma of one channel before weighting. Black gives 0 and white 1, but mid
    // grey 128 gives only about 0.216, not 0.5.
    auto lineal = [](int canal) {
        const double s = canal / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lineal(qRed(c)) + 0.7152 * lineal(qGreen(c)) + 0.0722 * lineal(qBlue(c));
}

// Logical pixels between the pointer and the near edge of the lens, so that the lens does not
// cover the point being picked.
constexpr double separacionLupa = 18;
constexpr double bordeLente = 4;

} // namespace

namespace CuentagotasInterno {
// Suelta la captura al salir por cualquier camino. Si la pantalla del cuentagotas llegó a abrirse, cuando
// termine de irse: mientras se funde sigue pintando la imagen congelada.
struct GuardaCaptura
{
    // Shared with the screen, which keeps painting from it; liberar empties the one object that
    // both of them see.
    std::shared_ptr<CapturaCuentagotas> captura;
    QPointer<PantallaCuentagotas> pantalla;
    ~GuardaCaptura()
    {
        if (!captura)
            return;
        // The lambda owns its own reference to the capture, so the capture outlives this guard
        // until the screen is destroyed. If the screen was never created, or was already deleted,
        // the QPointer is null and the pixels are released at once.
        if (pantalla)
            QObject::connect(pantalla, &QObject::destroyed, [c = captura] { c->liberar(); });
        else
            captura->liberar();
    }
};
} // namespace CuentagotasInterno

// --- CapturaCuentagotas ---

std::shared_ptr<CapturaCuentagotas> CapturaCuentagotas::de(QWidget* zona, QRectF rect)
{
    // The result is never a null pointer: a failed capture is an object with empty rgba, and that
    // is what elegirColor tests.
    auto captura = std::make_shared<CapturaCuentagotas>();
    if (!zona || zona->width() <= 0 || zona->height() <= 0)
        return captura;
    const QPixmap pixmap = zona->grab();
    // The pixmap is in device pixels. A 200 × 100 zone at scale 2 gives a 400 × 200 image, and
    // colorEn needs this factor to go from logical coordinates to pixels.
    captura->escala = pixmap.devicePixelRatio();
    // This format fixes the byte order in memory as R, G, B, A on any machine, which colorEn
    // relies on when it reads b[0], b[1] and b[2].
    captura->imagen = pixmap.toImage().convertToFormat(QImage::Format_RGBA8888_Premultiplied);
    captura->rect = rect;
    const QImage& img = captura->imagen;
    if (img.isNull())
        return captura;
    // Widening to qsizetype before multiplying keeps the byte count from overflowing int. Rows are
    // then copied one by one, so rgba has exactly width × 4 bytes per row whatever stride the
    // image uses.
    captura->rgba.resize(static_cast<qsizetype>(img.width()) * img.height() * 4);
    for (int y = 0; y < img.height(); ++y)
        std::memcpy(captura->rgba.data() + static_cast<qsizetype>(y) * img.width() * 4, img.constScanLine(y),
                    static_cast<size_t>(img.width()) * 4);
    return captura;
}

// Goes from screen coordinates to a byte offset in rgba. With rect at (10, 20), scale 2 and an
// image 400 wide, the point (15.3, 21) is pixel (10, 2) and offset (2 × 400 + 10) × 4 = 3240.
std::optional<QRgb> CapturaCuentagotas::colorEn(QPointF posicion) const
{
    // floor and not a plain cast: a cast rounds towards zero, so a point slightly left of the
    // zone, at −0.3, would count as column 0 instead of falling outside.
    const int x = static_cast<int>(std::floor((posicion.x() - rect.left()) * escala));
    const int y = static_cast<int>(std::floor((posicion.y() - rect.top()) * escala));
    // Also covers an empty or released capture, whose image measures 0 × 0, so no offset is
    // computed into missing bytes.
    if (x < 0 || y < 0 || x >= imagen.width() || y >= imagen.height() || rgba.isEmpty())
        return std::nullopt;
    const qsizetype i = (static_cast<qsizetype>(y) * imagen.width() + x) * 4;
    const auto* b = reinterpret_cast<const uchar*>(rgba.constData()) + i;
    return qRgb(b[0], b[1], b[2]);
}

// Leaves rect and escala as they were. Afterwards colorEn returns nothing and the screen paints no
// image, so calling it early would blank a screen that is still visible.
void CapturaCuentagotas::liberar()
{
    imagen = QImage();
    rgba = QByteArray();
}

// --- Geometría y lente ---

namespace Cuentagotas {

// The mask drops the alpha and the padding restores leading zeros: 0xFF00A0FF becomes "a0ff", then
// "00a0ff" and finally "#00A0FF".
QString hex(QRgb c)
{
    return u'#' + QString::number(c & 0xFFFFFFu, 16).rightJustified(6, u'0').toUpper();
}

// On a screen 800 wide, a pointer at (100, 200) puts the corner at (118, 46). At x = 700 the right
// edge would reach 838, so the lens moves to the left, at 562. At y = 100 the top would be −54, so
// it goes below, at 118.
QPointF posicionLupa(QPointF puntero, double anchoPantalla)
{
    double izquierda = puntero.x() + separacionLupa;
    if (izquierda + diametroLente > anchoPantalla)
        izquierda = puntero.x() - diametroLente - separacionLupa;
    // 34 is the gap of 6 plus the 28 kept for the label in cajaLupa; the two must change together
    // or the label would run over the pointer.
    double arriba = puntero.y() - diametroLente - 34;
    if (arriba < 0)
        arriba = puntero.y() + separacionLupa;
    return {izquierda, arriba};
}

void pintarLente(QPainter& pintor, const QRectF& area, const CapturaCuentagotas& captura, QPointF puntero)
{
    pintor.save();
    pintor.fillRect(area, color(TC::fueraImagen));
    // Same conversion as colorEn, floor included, so the marked cell is the pixel whose colour
    // gets picked.
    const QPointF p = (puntero - captura.rect.topLeft()) * captura.escala;
    const int cx = static_cast<int>(std::floor(p.x()));
    const int cy = static_cast<int>(std::floor(p.y()));
    // 11 / 2 = 5 pixels on each side of the centre one. An even pixelesLente would have no centre
    // cell.
    constexpr int medio = pixelesLente / 2;
    // El bloque de 11 × 11 (transparente fuera de la imagen, donde se ve el fondo).
    QImage bloque(pixelesLente, pixelesLente, QImage::Format_ARGB32_Premultiplied);
    bloque.fill(Qt::transparent);
    const QImage& img = captura.imagen;
    for (int y = 0; y < pixelesLente; ++y)
        for (int x = 0; x < pixelesLente; ++x) {
            const int ix = cx - medio + x;
            const int iy = cy - medio + y;
            if (ix >= 0 && iy >= 0 && ix < img.width() && iy < img.height())
                bloque.setPixel(x, y, img.pixel(ix, iy));
        }
    // Without smoothing, each source pixel is stretched into a flat square; interpolation would
    // blend neighbouring colours in the lens.
    pintor.setRenderHint(QPainter::SmoothPixmapTransform, false);
    pintor.drawImage(area, bloque);
    const double lado = area.width() / pixelesLente;
    // The centre cell starts five cells in. For an area 112 wide, a cell measures about 10.18 and
    // starts at 50.9. Two frames of different colours go around it, so the mark does not depend on
    // a single colour standing out.
    const QRectF celda(area.left() + medio * lado, area.top() + medio * lado, lado, lado);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setBrush(Qt::NoBrush);
    pintor.setPen(QPen(color(TC::fondo), 2));
    pintor.drawRect(celda.adjusted(-1, -1, 1, 1));
    pintor.setPen(QPen(color(TC::marcoCelda), 1));
    pintor.drawRect(celda.adjusted(-2.5, -2.5, 2.5, 2.5));
    pintor.restore();
}

} // namespace Cuentagotas

// --- PantallaCuentagotas ---

PantallaCuentagotas::PantallaCuentagotas(std::shared_ptr<CapturaCuentagotas> captura,
                                         std::function<void(std::optional<QRgb>)> alCerrar, QWidget* padre)
    : QWidget(padre), _captura(std::move(captura)), _alCerrar(std::move(alCerrar))
{
    setObjectName(QStringLiteral("PantallaCuentagotas"));
    // Qt no longer clears the background, so paintEvent has to cover the whole widget; its first
    // fillRect does so.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events arrive only while a button is pressed and the lens would not
    // follow a hovering pointer.
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
    setFocusPolicy(Qt::StrongFocus);
}

// Empty when there is no pointer or it lies outside the image. paintEvent depends on this: a
// non-empty box guarantees that both _puntero and colorEn hold a value, so it can dereference them
// without checking again.
QRectF PantallaCuentagotas::cajaLupa() const
{
    if (!_puntero || !_captura->colorEn(*_puntero))
        return {};
    const QPointF esquina = Cuentagotas::posicionLupa(*_puntero, width());
    // La lente y, 6 debajo, la etiqueta (a lo sumo tan ancha como la lente).
    return {esquina, QSizeF(Cuentagotas::diametroLente, Cuentagotas::diametroLente + 6 + 28)};
}

void PantallaCuentagotas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), color(TC::fondoCuentagotas));
    if (!_captura->imagen.isNull())
        p.drawImage(_captura->rect, _captura->imagen);

    // La pista, centrada a 16 del borde de arriba.
    {
        const QFont fuente = Tokens::fuente(13);
        const QFontMetricsF m(fuente);
        // Left padding 14, icon 16, gap 8, the text and right padding 14; the icon and text
        // positions below repeat these figures.
        const double ancho = 14 + 16 + 8 + m.horizontalAdvance(textoPista) + 14;
        const double alto = std::max(16.0, m.height()) + 16;
        const QRectF caja((width() - ancho) / 2, 16, ancho, alto);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(color(TC::aviso));
        p.drawRoundedRect(caja, std::min(20.0, alto / 2), std::min(20.0, alto / 2));
        pipeta.pintar(p, QRectF(caja.left() + 14, caja.top(), 16, alto), 16, color(TC::fondo));
        p.setFont(fuente);
        p.setPen(color(TC::fondo));
        p.drawText(QRectF(caja.left() + 14 + 16 + 8, caja.top(), ancho, alto),
                   Qt::AlignLeft | Qt::AlignVCenter, textoPista);
    }

    const QRectF lupa = cajaLupa();
    if (lupa.isEmpty())
        return;
    ++_pintadasLupa;
    const QRgb elegido = *_captura->colorEn(*_puntero);
    const QRectF lente(lupa.topLeft(), QSizeF(Cuentagotas::diametroLente, Cuentagotas::diametroLente));
    // The shadow falls 4 below the lens and outside cajaLupa, which is why moverA widens the area
    // it repaints.
    SombraHorneada::pintar(p, lente.translated(0, 4), lente.width() / 2, 12, color(TC::sombraLupa));
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color(TC::fondo));
    p.drawEllipse(lente);
    const QRectF dentro = lente.adjusted(bordeLente, bordeLente, -bordeLente, -bordeLente);
    QPainterPath circulo;
    circulo.addEllipse(dentro);
    p.save();
    // The lens is painted as a square; the clip cuts it to the circle inside the ring, and restore
    // lifts it before the label is drawn outside.
    p.setClipPath(circulo);
    Cuentagotas::pintarLente(p, dentro, *_captura, *_puntero);
    p.restore();

    const QString texto = Cuentagotas::hex(elegido);
    const QFont fuente = Tokens::fuente(12, 700, 0.5);
    const QFontMetricsF m(fuente);
    const double ancho = m.horizontalAdvance(texto) + 20 + 4;
    const double alto = m.height() + 8 + 4;
    const QRectF etiqueta(lente.center().x() - ancho / 2, lente.bottom() + 6, ancho, alto);
    p.setPen(QPen(color(TC::fondo), 2));
    p.setBrush(color(elegido));
    p.drawRoundedRect(etiqueta.adjusted(1, 1, -1, -1), 12, 12);
    p.setFont(fuente);
    // Dark text on light colours and light text on the rest: yellow has a luminance of about 0.93
    // and takes the dark one, while grey 128, at 0.216, does not.
    p.setPen(color(luminancia(elegido) >= 0.4 ? TC::textoOscuro : TC::fondo));
    p.drawText(etiqueta, Qt::AlignCenter, texto);
}

void PantallaCuentagotas::moverA(std::optional<QPointF> posicion)
{
    if (posicion == _puntero)
        return;
    // The old box has to be taken before _puntero changes, as cajaLupa computes it from the
    // current pointer; otherwise the previous lens would stay painted.
    const QRectF antes = cajaLupa();
    _puntero = posicion;
    // Solo lo que cubrían la lupa de antes y la de ahora.
    const QRectF ahora = cajaLupa();
    const QRect sucio = antes.united(ahora).adjusted(-16, -16, 16, 16).toAlignedRect();
    if (!sucio.isEmpty())
        update(sucio);
}

void PantallaCuentagotas::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::RightButton) {
        cerrar(std::nullopt);
        return;
    }
    moverA(evento->position());
}

void PantallaCuentagotas::mouseMoveEvent(QMouseEvent* evento)
{
    moverA(evento->position());
}

void PantallaCuentagotas::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    // Un toque o el final de un arrastre: se elige donde se suelta.
    moverA(evento->position());
    // Outside the image colorEn has no value, so releasing there leaves the screen open and the
    // user can try again.
    elegirEn(evento->position());
}

void PantallaCuentagotas::keyPressEvent(QKeyEvent* evento)
{
    if (evento->key() == Qt::Key_Escape) {
        evento->accept();
        cerrar(std::nullopt);
        return;
    }
    QWidget::keyPressEvent(evento);
}

// With no pointer cajaLupa is empty, so the repaint erases the lens.
void PantallaCuentagotas::leaveEvent(QEvent*)
{
    moverA(std::nullopt);
}

void PantallaCuentagotas::showEvent(QShowEvent*)
{
    // Escape only arrives if this widget has the focus. The request waits for the next turn of the
    // event loop, and having this as context cancels it if the screen is destroyed first.
    QTimer::singleShot(0, this, [this] { setFocus(Qt::OtherFocusReason); });
}

void PantallaCuentagotas::elegirEn(QPointF posicion)
{
    if (const auto c = _captura->colorEn(posicion))
        cerrar(c);
}

// The flag is set before the callback runs, so a second click or an Escape during the fade-out, or
// a call from within the callback, cannot deliver a second result.
void PantallaCuentagotas::cerrar(std::optional<QRgb> c)
{
    if (_cerrada)
        return;
    _cerrada = true;
    if (_alCerrar)
        _alCerrar(c);
}

// --- ZonaCuentagotas ---

ZonaCuentagotas::ZonaCuentagotas(QWidget* hijo, QWidget* padre) : QWidget(padre), _hijo(hijo)
{
    setObjectName(QStringLiteral("ZonaCuentagotas"));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    if (hijo)
        capa->addWidget(hijo);
}

// The search starts at the widget itself, so a zone given as argument returns itself. It follows
// parents only and ends in null at a window without a zone.
ZonaCuentagotas* ZonaCuentagotas::maybeOf(const QWidget* widget)
{
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (auto* zona = qobject_cast<ZonaCuentagotas*>(const_cast<QWidget*>(w)))
            return zona;
    return nullptr;
}

QCoro::Task<std::optional<QRgb>> ZonaCuentagotas::elegirColor(QWidget* llamador)
{
    QPointer<ZonaCuentagotas> yo(this);
    QPointer<QWidget> quien(llamador);
    Navegador* nav = Navegador::raizDe(llamador);
    if (!nav || !isVisible() || width() <= 0 || height() <= 0)
        co_return std::nullopt;
    QPointer<Navegador> navegador(nav);
    // mapTo needs nav to be an ancestor of this zone. The rectangle places the frozen image
    // exactly over the live content.
    const QRectF rect(QPointF(mapTo(nav, QPoint(0, 0))), QSizeF(size()));
    CuentagotasInterno::GuardaCaptura guarda{CapturaCuentagotas::de(this, rect)};
    // La imagen se lee fuera de este turno del bucle: el selector puede cerrarse mientras tanto.
    QTimer espera;
    espera.setSingleShot(true);
    espera.start(0);
    co_await espera;
    // El selector que pidió el color puede haberse cerrado entretanto: entonces no se enseña nada.
    if (!yo || !quien || !navegador || guarda.captura->rgba.isEmpty())
        co_return std::nullopt;
    // Being alive is not enough: if the caller's route is no longer the active one, another screen
    // covers it or it is on its way out, and nothing is opened.
    if (Ruta* suya = navegador->rutaDe(quien); !suya || !suya->activa())
        co_return std::nullopt;

    // The callback starts empty because it needs the route, which does not exist until empujar
    // returns; setAlCerrar fills it in below.
    auto* pantalla = new PantallaCuentagotas(guarda.captura, {});
    Transicion transicion = Transicion::fundido(150ms);
    transicion.duracionInversa = 120ms;
    guarda.pantalla = pantalla;
    Ruta* ruta = navegador->empujar(pantalla, transicion);
    if (!ruta) {
        // Deleting the screen clears guarda.pantalla, so the guard releases the capture as soon as
        // the coroutine returns.
        delete pantalla;
        co_return std::nullopt;
    }
    _pantalla = pantalla;
    // La pantalla cierra su ruta con el color (o sin él).
    pantalla->setAlCerrar([navegador, rutaViva = QPointer<Ruta>(ruta)](std::optional<QRgb> c) {
        // The colour travels as a QVariant holding a QRgb, the same type that resultadoComo asks
        // for below; with no colour the route closes without a value.
        if (navegador && rutaViva)
            navegador->sacarRuta(rutaViva,
                                 c ? std::optional<QVariant>(QVariant::fromValue(*c)) : std::nullopt);
    });
    co_return co_await ruta->resultadoComo<QRgb>();
}

// --- BotonCuentagotas ---

BotonCuentagotas::BotonCuentagotas(std::function<void()> alPulsar, QWidget* padre) : QAbstractButton(padre)
{
    setObjectName(QStringLiteral("BotonCuentagotas"));
    setFixedSize(42, 42);
    setCursor(Qt::PointingHandCursor);
    connect(this, &QAbstractButton::clicked, this, [alPulsar = std::move(alPulsar)] {
        if (alPulsar)
            alPulsar();
    });
}

void BotonCuentagotas::enterEvent(QEnterEvent* evento)
{
    // The hover flag only changes what paintEvent draws: a veil of the accent at 8 % over the
    // fill.
    _encima = true;
    update();
    QAbstractButton::enterEvent(evento);
}

void BotonCuentagotas::leaveEvent(QEvent* evento)
{
    _encima = false;
    update();
    QAbstractButton::leaveEvent(evento);
}

void BotonCuentagotas::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(color(TC::rellenoCampo));
    p.drawRoundedRect(QRectF(rect()), 10, 10);
    if (_encima) {
        p.setBrush(Tokens::conAlfa(TC::acento, 0.08));
        p.drawRoundedRect(QRectF(rect()), 10, 10);
    }
    pipeta.pintar(p, QRectF(rect()), 20, color(TC::acento));
}
