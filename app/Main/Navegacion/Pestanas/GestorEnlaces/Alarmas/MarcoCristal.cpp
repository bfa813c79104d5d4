/*
 * Paints a translucent rounded card with a soft shadow and gives its users a column in which to
 * place content. The widget is larger than the card by margenSombra on each side, and both the
 * column margins and tarjeta() allow for that. The shadow is blurred once per size and kept as an
 * image, while the other layers are painted each time.
 */
#include "MarcoCristal.h"

#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Desenfoque.h"
#include "TokensAlarmasActividad.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace MarcoCristalInterno {

constexpr double radio = 28;
constexpr double desplazamientoSombra = 22;
constexpr double sigmaSombra = 22; // desenfoque 44
constexpr double altoBrillo = 90;

} // namespace MarcoCristalInterno

MarcoCristal::MarcoCristal(int anchoMaximo, QMargins relleno, QWidget* padre)
    : QWidget(padre), _columna(new QVBoxLayout(this))
{
    setAttribute(Qt::WA_TranslucentBackground);
    // The maximum refers to the card, so the shadow margin is added on both sides: 400 would give
    // a widget of 400 + 56 = 456.
    setMaximumWidth(anchoMaximo + 2 * margenSombra);
    _columna->setContentsMargins(relleno.left() + margenSombra, relleno.top() + margenSombra,
                                 relleno.right() + margenSombra, relleno.bottom() + margenSombra);
    _columna->setSpacing(0);
}

QRectF MarcoCristal::tarjeta() const
{
    return QRectF(rect()).adjusted(margenSombra, margenSombra, -margenSombra, -margenSombra);
}

void MarcoCristal::paintEvent(QPaintEvent*)
{
    using namespace MarcoCristalInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja = tarjeta();
    // Blurring is the costly step, so it is repeated only when the size changes. A change in the
    // shadow's colour or offset alone would not refresh the image.
    if (_tamanoSombra != size()) {
        _tamanoSombra = size();
        QImage imagen(size(), QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::transparent);
        QPainter s(&imagen);
        s.setRenderHint(QPainter::Antialiasing);
        s.setPen(Qt::NoPen);
        s.setBrush(QColor::fromRgba(TokensAlarmasActividad::sombraCristal));
        s.drawRoundedRect(caja.translated(0, desplazamientoSombra).adjusted(8, 8, -8, -8), radio, radio);
        s.end();
        _sombra = Desenfoque::aplicar(imagen, sigmaSombra);
    }
    p.drawImage(0, 0, _sombra);
    QPainterPath forma;
    forma.addRoundedRect(caja, radio, radio);
    // Un fondo casi opaco bajo el degradado: el desenfoque del fondo lo hace la barrera del diálogo.
    p.fillPath(forma, Tokens::conAlfa(Tokens::blanco, 0.82));
    QLinearGradient degradado(caja.topLeft(), caja.bottomRight());
    degradado.setColorAt(0, Tokens::conAlfa(Tokens::blanco, 0.55));
    degradado.setColorAt(1, Tokens::conAlfa(Tokens::blanco, 0.30));
    p.fillPath(forma, degradado);
    p.save();
    // The highlight is a plain rectangle, so the clip keeps it within the rounded corners. It is
    // lifted before the border, half of whose stroke lies outside the shape.
    p.setClipPath(forma);
    QLinearGradient brillo(caja.topLeft(), caja.topLeft() + QPointF(0, altoBrillo));
    brillo.setColorAt(0, Tokens::conAlfa(Tokens::blanco, 0.45));
    brillo.setColorAt(1, Tokens::conAlfa(Tokens::blanco, 0));
    p.fillRect(QRectF(caja.topLeft(), QSizeF(caja.width(), altoBrillo)), brillo);
    p.restore();
    p.setPen(QPen(Tokens::conAlfa(Tokens::blanco, 0.55), 1.2));
    p.setBrush(Qt::NoBrush);
    p.drawPath(forma);
}
