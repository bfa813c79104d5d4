/*
 * Draws the widgets of a colour picker and turns mouse and keyboard input into callbacks. Values
 * come in through setters, which store them, start any animation and request a repaint; paintEvent
 * then combines the stored state with the animation's progress. Input travels the other way: the
 * wheel and the bars turn a position into a value with PintoresColor and pass it to the callback
 * without changing what they show. The knob or the mark therefore moves only when the owner
 * answers with the setter, or with refrescar for a set of swatches.
 */
#include "ControlesColor.h"

#include "PintoresColor.h"

#include "Kit/Efectos/SombraHorneada.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "TokensSelectorColor.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QValidator>

#include <algorithm>
#include <cmath>

using namespace std::chrono_literals;

namespace ControlesColor {

namespace TC = TokensSelectorColor;

namespace {

QColor color(QRgb c)
{
    // fromRgba keeps the alpha byte; building a QColor straight from a QRgb would make translucent
    // colours, such as shadows, opaque.
    return QColor::fromRgba(c);
}

// Solo dígitos hexadecimales (los demás caracteres se quitan), en mayúsculas, y como mucho 6.
class ValidadorHex final : public QValidator
{
public:
    using QValidator::QValidator;
    // Cleans the text in place and moves the cursor back one place for each character dropped
    // before it: "#a1" with the cursor at 3 becomes "A1" with the cursor at 2. Short and empty
    // texts count as Acceptable because QLineEdit emits returnPressed only for acceptable input.
    State validate(QString& texto, int& posicion) const override
    {
        QString limpio;
        int nuevaPosicion = posicion;
        for (int i = 0; i < texto.size(); ++i) {
            const QChar c = texto[i];
            const bool hex = (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F');
            if (hex)
                limpio += c.toUpper();
            else if (i < posicion)
                --nuevaPosicion;
        }
        // Returning before the assignments leaves the caller's text and cursor untouched.
        if (limpio.size() > 6)
            return Invalid;
        texto = limpio;
        posicion = nuevaPosicion;
        return Acceptable;
    }
};

} // namespace

void pintarPomo(QPainter& pintor, QPointF centro, double diametro, const QColor& relleno)
{
    const double r = diametro / 2;
    const QRectF caja(centro.x() - r, centro.y() - r, diametro, diametro);
    pintor.save();
    // The shadow goes first, 2 lower than the knob, so the discs cover all but its edge. The ring
    // is what remains visible of the outer disc, since the inner one is 3 smaller on each side.
    SombraHorneada::pintar(pintor, caja.translated(0, 2), r, 6, color(TC::sombraPomo));
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(color(TC::fondo));
    pintor.drawEllipse(caja);
    pintor.setBrush(relleno);
    pintor.drawEllipse(caja.adjusted(3, 3, -3, -3));
    pintor.restore();
}

// Both marcado and encima are progress values from 0 to 1, not flags, so the border and the shadow
// can be drawn at any point of their animations.
void pintarCuadro(QPainter& pintor, const QRectF& rect, std::optional<QRgb> c, double marcado, double encima)
{
    const double radio = 0.28 * rect.width();
    pintor.save();
    if (encima > 0)
        SombraHorneada::pintar(pintor, rect.translated(0, 3), radio, 8,
                               Tokens::conAlfa(Tokens::negro, qAlpha(TC::sombraCuadro) / 255.0 * encima));
    pintor.setRenderHint(QPainter::Antialiasing);
    QPainterPath recorte;
    recorte.addRoundedRect(rect.adjusted(1, 1, -1, -1), radio - 1, radio - 1);
    // El relleno va como pincel de la forma y no tras un recorte: las muestras se solapan (crecen sobre
    // sus vecinas) y Qt repinta a trozos; un recorte suavizado cortado por el trozo deja las esquinas
    // de la vecina en escalón.
    if (c && qAlpha(*c) == 255) {
        pintor.fillPath(recorte, QColor::fromRgba(*c));
    } else {
        // A missing or translucent colour is first painted into an image at the device's pixel
        // density, so it stays sharp on scaled screens. The minimum of 1×1 keeps the image from
        // being null for a tiny rect, since a null image cannot be painted on.
        const double escala = pintor.device() ? pintor.device()->devicePixelRatioF() : 1.0;
        QImage relleno((rect.size() * escala).toSize().expandedTo(QSize(1, 1)),
                       QImage::Format_ARGB32_Premultiplied);
        relleno.setDevicePixelRatio(escala);
        relleno.fill(Qt::transparent);
        {
            // This painter lives in its own block so that it has finished with the image before
            // the brush takes it.
            QPainter q(&relleno);
            PintoresColor::pintarRelleno(q, QRectF(QPointF(), rect.size()), c);
        }
        QBrush pincel(relleno);
        // A texture brush starts at the painter's origin, so it is shifted to the corner of the
        // rect; otherwise the fill would not line up with the shape.
        pincel.setTransform(QTransform::fromTranslate(rect.left(), rect.top()));
        pintor.fillPath(recorte, pincel);
    }
    // The border grows from 1 to 2.5 wide. Qt centres the stroke on the path, so the rect is inset
    // by half the width, 1.25 when fully marked, and the outer edge stays in place while the
    // border thickens.
    const double ancho = 1 + 1.5 * marcado;
    const QColor borde = Tokens::mezclar(TC::bordeCuadro, TC::acento, marcado);
    QPen pluma(borde);
    pluma.setWidthF(ancho);
    pintor.setPen(pluma);
    pintor.setBrush(Qt::NoBrush);
    pintor.drawRoundedRect(rect.adjusted(ancho / 2, ancho / 2, -ancho / 2, -ancho / 2), radio - ancho / 2,
                           radio - ancho / 2);
    pintor.restore();
}

// --- ColorPomo ---

ColorPomo::ColorPomo(QWidget* dueno) : _anim(new Animacion(80ms, dueno))
{
    QObject::connect(_anim, &Animacion::cambiado, dueno, [dueno] { dueno->update(); });
}

// The first colour appears without a transition. Repeating the current target does nothing, so a
// transition already running towards it is not restarted.
void ColorPomo::fijar(QRgb c)
{
    if (_fijado && c == _ahora)
        return;
    if (!_fijado) {
        _antes = _ahora = c;
        _fijado = true;
        _anim->setValor(1);
        return;
    }
    // Takes the blend now on screen as the new starting point, so a change halfway through a
    // transition does not jump. It must be read before _ahora and the animation value change,
    // because actual() depends on both.
    _antes = actual().rgba();
    _ahora = c;
    _anim->setValor(0);
    _anim->adelante();
}

QColor ColorPomo::actual() const
{
    return Tokens::mezclar(_antes, _ahora, _anim->valor());
}

// --- RuedaCromatica ---

RuedaCromatica::RuedaCromatica(double lado, std::function<void(HsvA)> alCambiar, QWidget* padre)
    : QWidget(padre), _lado(lado), _alCambiar(std::move(alCambiar)), _pomo(this)
{
    setCursor(Qt::CrossCursor);
    setFixedSize(sizeHint());
    // This uses up the knob's first, unanimated colour, so a later setHsv with a different colour
    // already fades.
    _pomo.fijar(argbDeHsv(_hsv.conAlfa(1)));
}

QSize RuedaCromatica::sizeHint() const
{
    const int lado = static_cast<int>(std::ceil(_lado + PintoresColor::diametroPomo));
    return {lado, lado};
}

QPointF RuedaCromatica::origen() const
{
    return {PintoresColor::diametroPomo / 2, PintoresColor::diametroPomo / 2};
}

void RuedaCromatica::setHsv(const HsvA& hsv)
{
    // An owner can pass back the value it has just received without causing another repaint. The
    // callback is not called from here, so the exchange cannot loop.
    if (hsv == _hsv)
        return;
    _hsv = hsv;
    _pomo.fijar(argbDeHsv(_hsv.conAlfa(1)));
    update();
}

void RuedaCromatica::setOpacidad(double opacidad)
{
    if (opacidad == _opacidad)
        return;
    _opacidad = opacidad;
    update();
}

void RuedaCromatica::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setOpacity(_opacidad);
    const double escala = devicePixelRatioF();
    // La rueda se hornea una vez por valor (y por escala): el pomo se mueve sin repintarla.
    if (_imagen.isNull() || _valorImagen != _hsv.valor || _escalaImagen != escala) {
        // The pixmap is sized in physical pixels: a side of 200 at scale 1.5 takes 300. With the
        // ratio set before painting, the wheel can still be drawn in logical coordinates. Hue and
        // saturation are not part of the cache condition because the wheel image is drawn from the
        // value alone.
        const int px = static_cast<int>(std::ceil(_lado * escala));
        _imagen = QPixmap(px, px);
        _imagen.setDevicePixelRatio(escala);
        _imagen.fill(Qt::transparent);
        QPainter q(&_imagen);
        PintoresColor::pintarRueda(q, QRectF(0, 0, _lado, _lado), _hsv.valor);
        _valorImagen = _hsv.valor;
        _escalaImagen = escala;
        ++_horneadas;
    }
    p.drawPixmap(origen(), _imagen);
    // The knob jumps straight to its new position; only its colour is animated.
    pintarPomo(p, origen() + PintoresColor::centroPomo(_hsv, _lado), PintoresColor::diametroPomo,
               _pomo.actual());
}

void RuedaCromatica::avisar(QPointF posicion)
{
    if (_alCambiar)
        _alCambiar(PintoresColor::enRueda(posicion - origen(), _lado, _hsv));
}

void RuedaCromatica::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton)
        avisar(evento->position());
}

void RuedaCromatica::mouseMoveEvent(QMouseEvent* evento)
{
    // In a move event button() is always NoButton, so the held buttons have to be read from
    // buttons().
    if (evento->buttons() & Qt::LeftButton)
        avisar(evento->position());
}

// --- BarraGradiente ---

BarraGradiente::BarraGradiente(GradienteBarra gradiente, bool damero, std::function<void(double)> alCambiar,
                               QWidget* padre)
    : QWidget(padre), _gradiente(std::move(gradiente)), _damero(damero), _alCambiar(std::move(alCambiar)),
      _pomo(this)
{
    setCursor(Qt::PointingHandCursor);
    setFixedHeight(26);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

void BarraGradiente::setValor(double valor, QRgb colorPomo)
{
    _valor = valor;
    _pomo.fijar(colorPomo);
    update();
}

void BarraGradiente::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double w = width();
    // The track leaves 4 free at each end and is centred vertically: (26 - 14) / 2 = 6 from the
    // top. Below a width of 8 its length stays at 0 instead of going negative.
    const QRectF pista(4, (height() - 14) / 2.0, std::max(0.0, w - 8), 14);
    QPainterPath forma;
    forma.addRoundedRect(pista, 7, 7);
    p.save();
    p.setClipPath(forma);
    if (_damero)
        PintoresColor::pintarDamero(p, pista, 5);
    if (_gradiente)
        p.fillRect(pista, _gradiente(pista));
    // Lifts the clip before the border and the knob are drawn, since the knob must not be cut to
    // the shape of the track.
    p.restore();
    QPen borde(color(TC::bordePista));
    borde.setWidthF(1);
    p.setPen(borde);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(pista.adjusted(0.5, 0.5, -0.5, -0.5), 6.5, 6.5);
    // The knob is placed using the full widget width, the same width the mouse handlers give to
    // enBarra. Keep both in step, or the knob will not land under the pointer.
    const double izquierda = PintoresColor::izquierdaPomo(_valor, w);
    pintarPomo(p, QPointF(izquierda + PintoresColor::diametroPomo / 2, height() / 2.0),
               PintoresColor::diametroPomo, _pomo.actual());
}

void BarraGradiente::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() == Qt::LeftButton && _alCambiar)
        _alCambiar(PintoresColor::enBarra(evento->position().x(), width()));
}

void BarraGradiente::mouseMoveEvent(QMouseEvent* evento)
{
    if ((evento->buttons() & Qt::LeftButton) && _alCambiar)
        _alCambiar(PintoresColor::enBarra(evento->position().x(), width()));
}

// --- FilaBarra ---

FilaBarra::FilaBarra(QString etiqueta, GradienteBarra gradiente, bool damero,
                     std::function<void(double)> alCambiar, QWidget* padre)
    : QWidget(padre), _barra(new BarraGradiente(std::move(gradiente), damero, std::move(alCambiar))),
      _valor(new QLabel)
{
    // The bar and the labels are created without a parent; adding them to this layout makes them
    // children of the row, which then deletes them.
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(0);
    auto* nombre = new QLabel(etiqueta);
    nombre->setFixedWidth(72);
    nombre->setFont(Tokens::fuente(13));
    QPalette paleta = nombre->palette();
    paleta.setColor(QPalette::WindowText, color(TC::texto));
    nombre->setPalette(paleta);
    _valor->setFixedWidth(44);
    _valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _valor->setFont(Tokens::fuente(12.5));
    paleta.setColor(QPalette::WindowText, color(TC::valorBarra));
    _valor->setPalette(paleta);
    fila->addWidget(nombre);
    fila->addWidget(_barra, 1);
    fila->addWidget(_valor);
}

void FilaBarra::setValor(double valor, QString texto, QRgb colorPomo)
{
    _barra->setValor(valor, colorPomo);
    _valor->setText(texto);
}

QString FilaBarra::texto() const
{
    return _valor->text();
}

// --- MuestraPulsable ---

MuestraPulsable::MuestraPulsable(QRgb c, bool marcada, std::function<void(QRgb)> alPulsar, QWidget* padre)
    : QAbstractButton(padre), _color(c), _marcada(marcada), _encima(new Animacion(140ms, this)),
      _marca(new Animacion(160ms, this))
{
    _encima->setCurva(Curva::salidaCubica());
    _encima->setCurvaInversa(Curva::salidaCubica());
    connect(_encima, &Animacion::cambiado, this, [this] { update(); });
    // Set before the signal is connected, so a swatch that starts out marked appears that way
    // without a fade.
    _marca->setValor(marcada ? 1 : 0);
    // Repaints this area through the parent because neighbouring swatches overlap: each widget is
    // 28 + 2 × 8 = 44 wide but they are placed 34 apart, so 10 is shared.
    connect(_marca, &Animacion::cambiado, this,
            [this] { parentWidget() ? parentWidget()->update(geometry()) : update(); });
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, [this, alPulsar = std::move(alPulsar)] {
        if (alPulsar)
            alPulsar(_color);
    });
}

void MuestraPulsable::setMarcada(bool marcada)
{
    if (marcada == _marcada)
        return;
    _marcada = marcada;
    marcada ? _marca->adelante() : _marca->atras();
}

QSize MuestraPulsable::sizeHint() const
{
    return {lado + 2 * margen, lado + 2 * margen};
}

void MuestraPulsable::enterEvent(QEnterEvent* evento)
{
    // Puts this swatch above its siblings; otherwise a neighbour created later would cover the
    // part that grows over it.
    raise();
    _encima->adelante();
    QAbstractButton::enterEvent(evento);
}

void MuestraPulsable::leaveEvent(QEvent* evento)
{
    _encima->atras();
    QAbstractButton::leaveEvent(evento);
}

void MuestraPulsable::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const double t = _encima->valorCurvado();
    // At full hover the swatch measures 28 × 1.15 = 32.2, so it sticks out 2.1 on each side and
    // the rest of the margin is left for the shadow.
    const double escala = 1 + 0.15 * t;
    const double l = lado * escala;
    // El widget deja `margen` alrededor de la muestra para que crezca y dé sombra sobre sus vecinas.
    const QRectF caja(QPointF(width() / 2.0 - l / 2, height() / 2.0 - l / 2), QSizeF(l, l));
    pintarCuadro(p, caja, _color, _marca->valor(), t);
}

// --- Muestras ---

Muestras::Muestras(QList<QRgb> colores, std::function<bool(QRgb)> marcada, std::function<void(QRgb)> alPulsar,
                   QWidget* padre)
    : QWidget(padre), _colores(std::move(colores)), _marcada(std::move(marcada)),
      _alPulsar(std::move(alPulsar))
{
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
    for (QRgb c : _colores)
        _muestras.append(new MuestraPulsable(c, _marcada && _marcada(c), _alPulsar, this));
    colocar();
}

void Muestras::refrescar()
{
    // Without a predicate no swatch is marked. The ones whose answer has not changed return early
    // from setMarcada, so only real changes animate.
    for (MuestraPulsable* m : _muestras)
        m->setMarcada(_marcada && _marcada(m->color()));
}

namespace {
constexpr int separacionMuestras = 6;
int porFila(int ancho)
{
    // n swatches need n × 28 + (n - 1) × 6, so one extra gap is added before dividing: a width of
    // 334 gives 340 / 34 = 10. The minimum of 1 also protects the divisions and the modulo that
    // use this result.
    return std::max(1, (ancho + separacionMuestras) / (MuestraPulsable::lado + separacionMuestras));
}
} // namespace

int Muestras::heightForWidth(int ancho) const
{
    if (_colores.isEmpty())
        return 0;
    // Rounds up to whole rows: 23 swatches at 10 per row give 32 / 10 = 3 rows, which measure 3 ×
    // 28 + 2 × 6 = 96.
    const int filas = static_cast<int>((_colores.size() + porFila(ancho) - 1) / porFila(ancho));
    return filas * MuestraPulsable::lado + (filas - 1) * separacionMuestras;
}

QSize Muestras::sizeHint() const
{
    const int ancho = 10 * MuestraPulsable::lado + 9 * separacionMuestras;
    return {ancho, heightForWidth(ancho)};
}

void Muestras::resizeEvent(QResizeEvent*)
{
    colocar();
}

void Muestras::colocar()
{
    const int n = porFila(width() > 0 ? width() : sizeHint().width());
    // The margin is subtracted so that the visible square, not its widget, sits on the grid. With
    // 10 per row, index 13 falls in column 3 of row 1 and its widget goes to (94, 26).
    for (int i = 0; i < _muestras.size(); ++i)
        _muestras[i]->move((i % n) * (MuestraPulsable::lado + separacionMuestras) - MuestraPulsable::margen,
                           (i / n) * (MuestraPulsable::lado + separacionMuestras) - MuestraPulsable::margen);
}

// --- BotonSinColor ---

namespace {
const QString textoSinColor = QStringLiteral("Sin color");
}

BotonSinColor::BotonSinColor(std::function<void()> alPulsar, QWidget* padre)
    : QAbstractButton(padre), _anim(new Animacion(160ms, this))
{
    setText(textoSinColor);
    setFont(Tokens::fuente(11.5, 600));
    setCursor(Qt::PointingHandCursor);
    connect(_anim, &Animacion::cambiado, this, [this] { update(); });
    connect(this, &QAbstractButton::clicked, this, [alPulsar = std::move(alPulsar)] {
        if (alPulsar)
            alPulsar();
    });
}

void BotonSinColor::setActivo(bool activo)
{
    if (activo == _activo)
        return;
    _activo = activo;
    activo ? _anim->adelante() : _anim->atras();
}

QSize BotonSinColor::sizeHint() const
{
    const QFontMetricsF m(font());
    // The height fits the taller of the 12 icon and the text, plus 6 of padding. The widths added
    // below are the offsets paintEvent uses, so change them together.
    const double alto = std::max(12.0, m.height()) + 6;
    // 6 de espacio debajo de la píldora.
    return {static_cast<int>(std::ceil(8 + 12 + 6 + m.horizontalAdvance(textoSinColor) + 8)),
            static_cast<int>(std::ceil(alto + 6))};
}

void BotonSinColor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = _anim->valor();
    const QRectF pildora(0.5, 0.5, width() - 1, height() - 6 - 1);
    p.setPen(QPen(Tokens::mezclar(TC::bordeInactivo, TC::acento, t), 1));
    p.setBrush(Tokens::conAlfa(TC::acento, 0.08 * t));
    // Half the height is the largest useful radius: a pill 19 high gets 9.5 and fully round ends.
    p.drawRoundedRect(pildora, std::min(20.0, pildora.height() / 2), std::min(20.0, pildora.height() / 2));
    const QRectF cuadro(8, pildora.center().y() - 6, 12, 12);
    QPainterPath recorte;
    recorte.addRoundedRect(cuadro, 3, 3);
    p.save();
    p.setClipPath(recorte);
    PintoresColor::pintarTachado(p, cuadro);
    p.restore();
    p.setPen(Tokens::mezclar(TC::valorBarra, TC::acento, t));
    p.drawText(QRectF(cuadro.right() + 6, pildora.top(), width(), pildora.height()),
               Qt::AlignLeft | Qt::AlignVCenter, text());
}

// --- AntesAhora ---

AntesAhora::AntesAhora(std::optional<QRgb> antes, QWidget* padre)
    : QWidget(padre), _antes(antes), _fundido(new Animacion(120ms, this))
{
    setFixedSize(84, 34);
    connect(_fundido, &Animacion::cambiado, this, [this] { update(); });
    // Starts with the fade finished, so the outgoing colour is not drawn until there is one.
    _fundido->setValor(1);
}

void AntesAhora::setAhora(std::optional<QRgb> ahora)
{
    if (_conAhora && ahora == _ahora)
        return; // el mismo ARGB: nada que fundir
    // The first call has nothing to fade from. _conAhora is needed because an empty _ahora is also
    // a valid value, "no colour", and changing to or from it does fade.
    if (_conAhora) {
        _saliente = _ahora;
        ++_fundidos;
        _fundido->setValor(0);
        _fundido->adelante();
    }
    _ahora = ahora;
    _conAhora = true;
    update();
}

bool AntesAhora::fundiendo() const
{
    return _fundido->animando();
}

void AntesAhora::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja(0.5, 0.5, width() - 1, height() - 1);
    QPainterPath recorte;
    recorte.addRoundedRect(rect().adjusted(1, 1, -1, -1), 9, 9);
    p.save();
    p.setClipPath(recorte);
    const QRectF izquierda(0, 0, width() / 2.0, height());
    const QRectF derecha(width() / 2.0, 0, width() / 2.0, height());
    PintoresColor::pintarRelleno(p, izquierda, _antes);
    const double t = _fundido->valor();
    // Only the right half fades: the outgoing colour at 1 - t, then the new one on top at t. Once
    // t reaches 1 the outgoing colour is skipped.
    if (t < 1) {
        p.setOpacity(1 - t);
        PintoresColor::pintarRelleno(p, derecha, _saliente);
    }
    p.setOpacity(t);
    PintoresColor::pintarRelleno(p, derecha, _ahora);
    // Drops the clip and also the opacity; otherwise the border would fade in with the new colour.
    p.restore();
    p.setPen(QPen(color(TC::bordeCuadro), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(caja, 10, 10);
}

// --- CampoHex ---

namespace {
const QString prefijoHex = QStringLiteral("HEX  #");
QFont fuentePrefijo()
{
    return Tokens::fuente(12.5, 600);
}
} // namespace

CampoHex::CampoHex(std::function<void(quint32)> alNumero, std::function<void()> alIntro, QWidget* padre)
    : QWidget(padre), _linea(new QLineEdit(this))
{
    _linea->setFrame(false);
    _linea->setValidator(new ValidadorHex(_linea));
    _linea->setMaxLength(6);
    // Qt 6.4 no deja pedir rasgos de fuente ("tnum"); las cifras de Roboto ya son tabulares.
    _linea->setFont(Tokens::fuente(14, 400, 1.5));
    _linea->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette paleta = _linea->palette();
    paleta.setColor(QPalette::Base, Qt::transparent);
    paleta.setColor(QPalette::Text, color(TC::texto));
    _linea->setPalette(paleta);
    // Focus goes to the inner line edit, not to this widget, so its events are watched to repaint
    // the frame.
    _linea->installEventFilter(this);
    // Reserves room for the prefix, which is painted rather than being a widget. The 10 + 12 and
    // the prefix font must match paintEvent, or the digits would run into it.
    const double izquierda = 10 + 12 + QFontMetricsF(fuentePrefijo()).horizontalAdvance(prefijoHex) + 6;
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(static_cast<int>(std::ceil(izquierda)), 11, 10, 11);
    fila->addWidget(_linea);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(_linea, &QLineEdit::textChanged, this, [alNumero = std::move(alNumero)](const QString& texto) {
        bool bien = false;
        const quint32 n = texto.toUInt(&bien, 16);
        // Shorter texts such as "FFF" also parse, but they may be half typed, so they are not
        // reported. "FF8000" is reported as 16744448, without an alpha byte. textChanged also
        // fires when code sets the text, so that reaches the callback too.
        if (texto.size() == 6 && bien && alNumero)
            alNumero(n);
    });
    connect(_linea, &QLineEdit::returnPressed, this, [alIntro = std::move(alIntro)] {
        if (alIntro)
            alIntro();
    });
}

QSize CampoHex::sizeHint() const
{
    const auto m = contentsMargins();
    return {200, _linea->sizeHint().height() + m.top() + m.bottom()};
}

bool CampoHex::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == _linea && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut))
        update();
    // Passing the event on lets the line edit handle its own focus change as usual.
    return QWidget::eventFilter(objeto, evento);
}

void CampoHex::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool foco = _linea->hasFocus();
    p.setPen(foco ? QPen(color(TC::acento), 1.4) : Qt::NoPen);
    p.setBrush(color(TC::rellenoCampo));
    // The inset of 0.7 is half of the 1.4 focus stroke, so the stroke is not cut off at the
    // widget's edge.
    p.drawRoundedRect(QRectF(rect()).adjusted(0.7, 0.7, -0.7, -0.7), 10, 10);
    p.setFont(fuentePrefijo());
    p.setPen(color(TC::valorBarra));
    p.drawText(QRectF(10 + 12, 0, width(), height()), Qt::AlignLeft | Qt::AlignVCenter, prefijoHex);
}

// --- Seccion ---

Seccion::Seccion(QString titulo, QWidget* padre) : QLabel(std::move(titulo), padre)
{
    setFont(Tokens::fuente(10.5, 700, 0.8));
    QPalette paleta = palette();
    paleta.setColor(QPalette::WindowText, color(TC::seccion));
    setPalette(paleta);
    // As a margin of the label itself, the gap below is part of its size hint and needs no spacing
    // from the layout.
    setContentsMargins(0, 0, 0, 8);
}

} // namespace ControlesColor
