/*
 * Paints by hand the small controls of the form builder and puts together its labelled text entry.
 * Each control keeps its own state and repaints from it, and the value setters return early when
 * nothing changes. Chip and MuestrasColor take their look from a level between 0 and 1: an
 * Animacion moves the level, its cambiado signal calls update(), and paintEvent mixes colours,
 * opacity and pen width by it. On a hidden widget, or with animations off, the level jumps
 * straight to its end.
 */
#include "PiezasConstructor.h"

#include "TokensCampos.h"

#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace PiezasConstructor {

namespace T = TokensCampos;

namespace {
constexpr IconoMaterial marcaCheck{0xe5ca};

// Se anima lo que se ve y solo sin «Reducir movimiento».
bool animarEn(const QWidget* w)
{
    return w->isVisible() && !Movimiento::instancia().animacionesDesactivadas();
}

// `a` hacia `b` en `t`, exactos en los extremos (lo quieto se pinta igual que sin animación).
QColor entre(const QColor& a, const QColor& b, double t)
{
    if (t <= 0)
        return a;
    if (t >= 1)
        return b;
    return Tokens::mezclar(a.rgba(), b.rgba(), t);
}
} // namespace

// Holds one UTF-16 unit, so only codes up to 0xFFFF fit, and the text shows as an icon only in the
// icon font.
QString glifo(IconoMaterial icono)
{
    return QString(QChar(icono.codigo()));
}

// Painted at twice the size so it stays sharp on dense screens: px 18 gives a 36 by 36 pixmap with
// ratio 2, and the painter still works in 18 by 18 coordinates.
QIcon iconoDe(IconoMaterial icono, int px, QRgb color)
{
    QPixmap lienzo(px * 2, px * 2);
    lienzo.setDevicePixelRatio(2);
    lienzo.fill(Qt::transparent);
    QPainter p(&lienzo);
    icono.pintar(p, QRectF(0, 0, px, px), px, QColor::fromRgba(color));
    // The painter has to let go of the pixmap before QIcon takes its copy.
    p.end();
    return QIcon(lienzo);
}

BotonGlifo::BotonGlifo(IconoMaterial icono, QRgb color, const QString& tooltip, int lado, int px,
                       QWidget* padre)
    : QAbstractButton(padre), _icono(icono), _color(color), _lado(lado), _px(px)
{
    setToolTip(tooltip);
    setAccessibleName(tooltip);
    setCursor(Qt::PointingHandCursor);
    setFixedSize(lado, lado);
}

void BotonGlifo::setIcono(IconoMaterial icono)
{
    if (icono == _icono)
        return;
    _icono = icono;
    update();
}

void BotonGlifo::setRelleno(std::optional<QRgb> relleno)
{
    if (relleno == _relleno)
        return;
    _relleno = relleno;
    update();
}

void BotonGlifo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(1, 1, -1, -1);
    // A fill takes precedence over the hover tint, so a filled button looks the same with the
    // pointer over it.
    if (_relleno) {
        p.setBrush(QColor::fromRgba(*_relleno));
        p.setPen(QPen(QColor::fromRgba(T::bordeControl), 1));
        p.drawEllipse(r);
    } else if (underMouse() && isEnabled()) {
        QPainterPath c;
        c.addRoundedRect(r, 8, 8);
        p.fillPath(c, Tokens::conAlfa(_color, 0.08));
    }
    _icono.pintar(p, QRectF(rect()), _px,
                  isEnabled() ? QColor::fromRgba(_color) : Tokens::conAlfa(_color, 0.4));
}

Chip::Chip(const QString& texto, std::optional<IconoMaterial> icono, QRgb color, QWidget* padre)
    : QAbstractButton(padre), _icono(icono), _color(color)
{
    setText(texto);
    setAccessibleName(texto);
    setCursor(Qt::PointingHandCursor);
    setFont(Tokens::fuente(12, 600));
}

void Chip::poner(const QString& texto, QRgb color, bool marcado)
{
    if (texto == text() && color == _color && marcado == _marcado)
        return;
    // Both comparisons are made before the fields are overwritten: a new text calls for a new
    // layout, a new mark for the animation.
    const bool otroAncho = texto != text();
    const bool otraMarca = marcado != _marcado;
    setText(texto);
    setAccessibleName(texto);
    _color = color;
    _marcado = marcado;
    if (_marca && otraMarca) {
        if (animarEn(this))
            _marca->animarHasta(marcado ? 1 : 0);
        else
            _marca->setValor(marcado ? 1 : 0);
    }
    if (otroAncho)
        updateGeometry();
    update();
}

void Chip::setDuracionMarca(std::chrono::milliseconds duracion)
{
    // Without this call there is no Animacion and the mark switches at once. It is created at the
    // current state, so turning the animation on does not itself start a change.
    if (!_marca) {
        _marca = new Animacion(duracion, this);
        _marca->setValor(_marcado ? 1 : 0);
        connect(_marca, &Animacion::cambiado, this, [this] { update(); });
    }
    _marca->setDuracion(duracion);
}

double Chip::nivelMarca() const
{
    // Gives the animation's raw value, while paintEvent passes it through the easing curve first;
    // halfway, the two differ.
    return _marca ? _marca->valor() : (_marcado ? 1.0 : 0.0);
}

bool Chip::cambiando() const
{
    return _marca && _marca->animando();
}

QSize Chip::sizeHint() const
{
    // The sum is 10 on the left, 20 for the icon and its gap if there is one, the text, and 10 on
    // the right. A text of 60 with an icon gives 100; paintEvent then draws it from x 30 with 62
    // of room.
    const int texto = QFontMetrics(font()).horizontalAdvance(text());
    return {texto + 20 + (_icono ? 20 : 0), 28};
}

void Chip::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 2.5, -0.5, -2.5);
    QPainterPath c;
    c.addRoundedRect(r, r.height() / 2, r.height() / 2);
    // Entre sin marcar (0) y marcado (1): el blanco se va mientras llega el tinte.
    const double m = _marca ? Curva::salida()(_marca->valor()) : (_marcado ? 1.0 : 0.0);
    const QColor tinta = entre(QColor::fromRgba(T::tenue), QColor::fromRgba(_color), m);
    if (m < 1) {
        p.save();
        p.setOpacity(1 - m);
        p.fillPath(c, QColor::fromRgba(T::blanco));
        p.restore();
    }
    if (m > 0)
        p.fillPath(c, Tokens::conAlfa(_color, 0.12 * m));
    p.setPen(QPen(entre(QColor::fromRgba(T::bordeControl), Tokens::conAlfa(_color, 0.5), m), 1));
    p.drawPath(c);
    double x = 10;
    if (_icono) {
        _icono->pintar(p, QRectF(x, 0, 16, height()), 15, tinta);
        x += 20;
    }
    QFont f = font();
    // The weight cannot be blended like the colours, so it switches at the halfway point.
    f.setWeight(m >= 0.5 ? QFont::Bold : QFont::Medium);
    p.setFont(f);
    p.setPen(tinta);
    p.drawText(QRectF(x, 0, width() - x - 8, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

MuestrasColor::MuestrasColor(QList<quint32> colores, int diametro, Marca marca, QRgb acento,
                             std::function<void(quint32)> alElegir, QWidget* padre)
    : QWidget(padre), _colores(std::move(colores)), _diametro(diametro), _tipoMarca(marca), _acento(acento),
      _alElegir(std::move(alElegir)), _marca(new Animacion(duracionMarca, this))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _marca->setValor(1);
    connect(_marca, &Animacion::cambiado, this, [this] { update(); });
}

void MuestrasColor::setValor(std::optional<quint32> valor)
{
    if (valor == _valor)
        return;
    // Read before _valor changes. If neither the old nor the new value is among the colours, both
    // positions are -1 and there is nothing to animate.
    const int antes = marcada();
    _valor = valor;
    if (animarEn(this) && antes != marcada()) {
        // La que se apaga parte de lo que se veía de ella (un cambio a medias de otro cambio).
        _anterior = antes;
        _marca->adelante(0.0);
    } else {
        _anterior = -1;
        _marca->setValor(1);
    }
    update();
}

// During a change the new swatch shows t and the previous one 1 - t, so the two always add up to
// 1.
double MuestrasColor::nivelMarca(int i) const
{
    const double t = Curva::salida()(_marca->valor());
    if (i == marcada())
        return t;
    if (i == _anterior)
        return 1 - t;
    return 0;
}

bool MuestrasColor::cambiando() const
{
    return _marca->animando();
}

int MuestrasColor::marcada() const
{
    if (!_valor)
        return -1;
    // Only an identical ARGB value counts; a colour that is not in the list gives -1 and no swatch
    // is marked.
    return static_cast<int>(_colores.indexOf(*_valor));
}

int MuestrasColor::porFila(int ancho) const
{
    const int paso = _diametro + 10;
    // Swatches are 10 apart with a margin of 4 on each side. With a diameter of 30 and a width of
    // 200, (200 + 10 - 8) / 40 gives 5, which take up 198. The minimum of 1 keeps rectMuestra and
    // heightForWidth from dividing by zero.
    return std::max(1, (ancho + 10 - 8) / paso);
}

QRect MuestrasColor::rectMuestra(int i) const
{
    const int n = porFila(width());
    const int paso = _diametro + 10;
    return {4 + (i % n) * paso, 4 + (i / n) * paso, _diametro, _diametro};
}

int MuestrasColor::heightForWidth(int ancho) const
{
    const int n = porFila(ancho);
    // Rounds up to whole rows: 12 colours at 5 per row make 3, and with a diameter of 30 the
    // height is 3 * 40 - 10 + 8 = 118.
    const int filas = static_cast<int>((_colores.size() + n - 1) / n);
    return filas * (_diametro + 10) - 10 + 8;
}

QSize MuestrasColor::sizeHint() const
{
    const int ancho = static_cast<int>(_colores.size()) * (_diametro + 10) - 10 + 8;
    return {ancho, heightForWidth(ancho)};
}

void MuestrasColor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < _colores.size(); ++i) {
        const QRectF r = QRectF(rectMuestra(i));
        // 0 sin marcar, 1 marcada; entre los dos mientras cambia la marca.
        const double n = nivelMarca(i);
        const QColor color = QColor::fromRgba(_colores[i]);
        if (n > 0) {
            const QColor halo = _tipoMarca == Marca::anillo ? Tokens::conAlfa(_colores[i], 0.35)
                                                            : Tokens::conAlfa(_acento, 0.3);
            // Three circles from the outside in, with the alpha divided by k: they overlap, so the
            // halo is densest next to the swatch and fades outwards.
            for (int k = 3; k >= 1; --k) {
                QColor h = halo;
                h.setAlphaF(h.alphaF() * static_cast<float>(n) / static_cast<float>(k));
                p.setPen(Qt::NoPen);
                p.setBrush(h);
                p.drawEllipse(r.adjusted(-k, -k, k, k));
            }
        }
        p.setBrush(color);
        const QRgb bordeMarca = _tipoMarca == Marca::anillo ? T::titulo : _acento;
        p.setPen(QPen(entre(QColor::fromRgba(T::bordeControl), QColor::fromRgba(bordeMarca), n), 1 + 2 * n));
        // The inset of 1.5 is half of the thickest pen (1 + 2 * n reaches 3), so the border never
        // leaves the swatch's rectangle.
        p.drawEllipse(r.adjusted(1.5, 1.5, -1.5, -1.5));
        if (n > 0) {
            p.save();
            p.setOpacity(n);
            marcaCheck.pintar(p, r, _diametro * 0.5,
                              QColor::fromRgba(_tipoMarca == Marca::anillo ? T::blanco : _acento));
            p.restore();
        }
    }
}

// The whole square of a swatch counts, not just its circle, and the gaps do nothing. The mark does
// not move here: whoever receives the colour has to call setValor.
void MuestrasColor::mouseReleaseEvent(QMouseEvent* evento)
{
    for (int i = 0; i < _colores.size(); ++i)
        if (rectMuestra(i).contains(evento->position().toPoint())) {
            if (_alElegir)
                _alElegir(_colores[i]);
            return;
        }
}

Entrada entrada(const QString& etiqueta, IconoMaterial icono, QRgb colorIcono, const QString& nombre)
{
    auto* marco = new QWidget;
    auto* columna = new QVBoxLayout(marco);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(3);
    auto* rotulo = new QLabel(etiqueta);
    rotulo->setProperty("deco", u"rotulo"_s);
    rotulo->setFont(Tokens::fuente(12, 500));
    columna->addWidget(rotulo);
    auto* linea = new QLineEdit;
    linea->setObjectName(nombre);
    linea->setProperty("deco", u"entrada"_s);
    linea->setAccessibleName(etiqueta);
    linea->addAction(iconoDe(icono, 18, colorIcono), QLineEdit::LeadingPosition);
    linea->setMinimumHeight(38);
    columna->addWidget(linea);
    // The line edit is a child of the frame through its layout; the frame has no parent yet, so
    // the caller must place it.
    return {marco, linea};
}

} // namespace PiezasConstructor
