#include "PiezasConstructor.h"

#include "TokensCampos.h"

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
} // namespace

QString glifo(IconoMaterial icono)
{
    return QString(QChar(icono.codigo()));
}

QIcon iconoDe(IconoMaterial icono, int px, QRgb color)
{
    QPixmap lienzo(px * 2, px * 2);
    lienzo.setDevicePixelRatio(2);
    lienzo.fill(Qt::transparent);
    QPainter p(&lienzo);
    icono.pintar(p, QRectF(0, 0, px, px), px, QColor::fromRgba(color));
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
    const bool otroAncho = texto != text();
    setText(texto);
    setAccessibleName(texto);
    _color = color;
    _marcado = marcado;
    if (otroAncho)
        updateGeometry();
    update();
}

QSize Chip::sizeHint() const
{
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
    const QColor tinta = _marcado ? QColor::fromRgba(_color) : QColor::fromRgba(T::tenue);
    p.fillPath(c, _marcado ? Tokens::conAlfa(_color, 0.12) : QColor::fromRgba(T::blanco));
    p.setPen(QPen(_marcado ? Tokens::conAlfa(_color, 0.5) : QColor::fromRgba(T::bordeControl), 1));
    p.drawPath(c);
    double x = 10;
    if (_icono) {
        _icono->pintar(p, QRectF(x, 0, 16, height()), 15, tinta);
        x += 20;
    }
    QFont f = font();
    f.setWeight(_marcado ? QFont::Bold : QFont::Medium);
    p.setFont(f);
    p.setPen(tinta);
    p.drawText(QRectF(x, 0, width() - x - 8, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

MuestrasColor::MuestrasColor(QList<quint32> colores, int diametro, Marca marca, QRgb acento,
                             std::function<void(quint32)> alElegir, QWidget* padre)
    : QWidget(padre), _colores(std::move(colores)), _diametro(diametro), _marca(marca), _acento(acento),
      _alElegir(std::move(alElegir))
{
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void MuestrasColor::setValor(std::optional<quint32> valor)
{
    if (valor == _valor)
        return;
    _valor = valor;
    update();
}

int MuestrasColor::marcada() const
{
    if (!_valor)
        return -1;
    return static_cast<int>(_colores.indexOf(*_valor));
}

int MuestrasColor::porFila(int ancho) const
{
    const int paso = _diametro + 10;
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
    const int marcada_ = marcada();
    for (int i = 0; i < _colores.size(); ++i) {
        const QRectF r = QRectF(rectMuestra(i));
        const bool esta = i == marcada_;
        const QColor color = QColor::fromRgba(_colores[i]);
        if (esta) {
            const QColor halo =
                _marca == Marca::anillo ? Tokens::conAlfa(_colores[i], 0.35) : Tokens::conAlfa(_acento, 0.3);
            for (int k = 3; k >= 1; --k) {
                QColor h = halo;
                h.setAlphaF(h.alphaF() / static_cast<float>(k));
                p.setPen(Qt::NoPen);
                p.setBrush(h);
                p.drawEllipse(r.adjusted(-k, -k, k, k));
            }
        }
        p.setBrush(color);
        const QRgb bordeMarca = _marca == Marca::anillo ? T::titulo : _acento;
        p.setPen(esta ? QPen(QColor::fromRgba(bordeMarca), 3) : QPen(QColor::fromRgba(T::bordeControl), 1));
        p.drawEllipse(r.adjusted(1.5, 1.5, -1.5, -1.5));
        if (esta)
            marcaCheck.pintar(p, r, _diametro * 0.5,
                              QColor::fromRgba(_marca == Marca::anillo ? T::blanco : _acento));
    }
}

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
    return {marco, linea};
}

} // namespace PiezasConstructor
