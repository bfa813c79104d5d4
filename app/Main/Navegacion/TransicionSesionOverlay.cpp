/*
 * Draws a dimmed layer with a centred card that hides what lies under it while the session
 * changes. The drawing is done in paintEvent() from the current values of two animations: the one
 * handed in gives the dimming, scale and opacity, and an own one of 1000 ms turns the arc at the
 * foot of the card. Both just ask for a repaint when they move. setEntrando() chooses between the
 * two contents; until it is called the card is the entering one, with "?" in the circle and no
 * name.
 */
#include "TransicionSesionOverlay.h"

#include "Kit/Efectos/EfectoShell.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"

#include "Plataforma/Toolkit/Animacion.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextOption>

using namespace Qt::StringLiterals;

TransicionSesionOverlay::TransicionSesionOverlay(Animacion* transicion, QWidget* padre)
    : QWidget(padre), _transicion(transicion), _giro(new Animacion(std::chrono::milliseconds(1000), this))
{
    // update() has several overloads; qOverload<>() picks the one without arguments, which
    // repaints the whole widget.
    connect(_transicion, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

// The arc is started on show and stopped in hideEvent(), so a hidden layer asks for no repaints on
// its account.
void TransicionSesionOverlay::showEvent(QShowEvent*)
{
    _giro->repetir(false);
}

void TransicionSesionOverlay::hideEvent(QHideEvent*)
{
    _giro->detener();
}

void TransicionSesionOverlay::setEntrando(bool entrando, QString nombre, QImage imagen)
{
    _entrando = entrando;
    _nombre = std::move(nombre);
    _imagen = std::move(imagen);
    update();
}

QString TransicionSesionOverlay::titulo() const
{
    return _entrando ? u"Accediendo como"_s : u"Restaurando sesión"_s;
}

// An accepted press is not passed on to the parent widget.
void TransicionSesionOverlay::mousePressEvent(QMouseEvent* evento)
{
    evento->accept(); // tapa todo lo de debajo
}

void TransicionSesionOverlay::paintEvent(QPaintEvent*)
{
    using namespace Tokens;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = _transicion->valor();
    const double fundido = Curva::entradaSalida()(t);
    // Runs from 0.82 of the size with the curve at 0 to full size at 1. It is used unclamped,
    // while the dimming and the opacity are bounded to 0..1, so a curve that overshoots can only
    // change the size of the card.
    const double escala = 0.82 + 0.18 * Curva::intervalo(0, 0.85, Curva::salidaAtras())(t);
    const double opacidad = Curva::intervalo(0, 0.65, Curva::entrada())(t);
    p.fillRect(rect(), conAlfa(negro, 0.55 * qBound(0.0, fundido, 1.0)));

    const QRgb acento = _entrando ? rojoMarca : naranjaProfundo;
    const QFont fNombre = fuente(17, 700);
    const double anchoTexto = 300 - 56;
    double altoNombre = 0;
    if (_entrando && !_nombre.isEmpty()) {
        const QFontMetricsF m(fNombre);
        const QRectF r =
            m.boundingRect(QRectF(0, 0, anchoTexto, 1000), Qt::AlignHCenter | Qt::TextWordWrap, _nombre);
        // The wrapped name counts for two lines at most, plus 5 of gap: with a line spacing of 20,
        // a three-line name gives 40 + 5 = 45. It stays 0 when restoring or without a name, and
        // the name block below is then skipped.
        altoNombre = qMin(r.height(), m.lineSpacing() * 2) + 5;
    }
    // The same steps that `y` takes below, from the strip to the bottom margin: 204 without a
    // name. A change to one of them has to be made in both places or the card stops fitting its
    // content.
    const double alto = 4 + 28 + 68 + 18 + 14 + altoNombre + 22 + 22 + 28;
    const QRectF tarjeta((width() - 300) / 2.0, (height() - alto) / 2.0, 300, alto);
    p.save();
    p.setOpacity(qBound(0.0, opacidad, 1.0));
    // Moving the origin to the centre and back makes the card grow from its middle and not from
    // the corner of the widget.
    p.translate(tarjeta.center());
    p.scale(escala, escala);
    p.translate(-tarjeta.center());
    EfectoShell::pintarSombra(p, tarjeta, 22, {QColor::fromRgba(sombraFlotante), QPointF(0, 18), 48, 0});
    QPainterPath forma;
    forma.addRoundedRect(tarjeta, 22, 22);
    p.fillPath(forma, QColor::fromRgba(blanco));
    p.setClipPath(forma);
    // Franja de acento arriba con las esquinas inferiores redondeadas.
    QPainterPath franja;
    // The strip is 8 high but starts 4 above the card, so the clip leaves its lower half: straight
    // on top, rounded below.
    franja.addRoundedRect(QRectF(tarjeta.left(), tarjeta.top() - 4, tarjeta.width(), 8), 4, 4);
    p.fillPath(franja, QColor::fromRgba(acento));
    p.setClipping(false);

    double y = tarjeta.top() + 4 + 28;
    const QRectF circulo(tarjeta.center().x() - 34, y, 68, 68);
    p.setPen(QPen(QColor::fromRgba(_entrando ? rojoMarca : ambar), 2.5));
    p.setBrush(QColor::fromRgba(_entrando ? rojoMarcaSuave : ambarSuave));
    // Half the 2.5 pen falls on each side of the line; the 1.25 inset keeps the ring inside the 68
    // circle.
    p.drawEllipse(circulo.adjusted(1.25, 1.25, -1.25, -1.25));
    if (_entrando) {
        if (!_imagen.isNull()) {
            QPainterPath redondo;
            redondo.addEllipse(circulo.adjusted(2.5, 2.5, -2.5, -2.5));
            p.save();
            // Inset by the full pen width so the picture doesn't cover the ring. The save and
            // restore around it confine this clip to the picture.
            p.setClipPath(redondo);
            p.drawImage(circulo,
                        _imagen.scaled(68, 68, Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation));
            p.restore();
        } else {
            p.setPen(QColor::fromRgba(acento));
            p.setFont(fuente(28, 700));
            p.drawText(circulo, Qt::AlignCenter, _nombre.isEmpty() ? u"?"_s : _nombre.left(1).toUpper());
        }
    } else {
        Iconos::cambiarCuenta.pintar(p, circulo, 34, QColor::fromRgba(naranjaProfundo));
    }
    y += 68 + 18;
    p.setPen(QColor::fromRgba(textoLeyenda));
    p.setFont(fuente(11, 400, 0.4));
    p.drawText(QRectF(tarjeta.left(), y, tarjeta.width(), 14), Qt::AlignCenter, titulo());
    y += 14;
    if (altoNombre > 0) {
        y += 5;
        p.setPen(QColor::fromRgba(textoFuerte));
        p.setFont(fNombre);
        QTextOption opcion(Qt::AlignHCenter);
        opcion.setWrapMode(QTextOption::WordWrap);
        p.drawText(QRectF(tarjeta.left() + 28, y, anchoTexto, altoNombre - 5), _nombre, opcion);
        y += altoNombre - 5;
    }
    y += 22;
    QPen arco(QColor::fromRgba(acento), 2.5);
    arco.setCapStyle(Qt::RoundCap);
    p.setPen(arco);
    p.setBrush(Qt::NoBrush);
    // Qt counts arcs in sixteenths of a degree, and a negative angle turns clockwise. At 0.25 of
    // the turn the start is -1440, that is -90 degrees; the length of 270 leaves a quarter open,
    // which makes the turning visible.
    p.drawArc(QRectF(tarjeta.center().x() - 11, y, 22, 22).adjusted(1.25, 1.25, -1.25, -1.25),
              qRound(-360 * 16 * _giro->valor()), 270 * 16);
    p.restore();
}
