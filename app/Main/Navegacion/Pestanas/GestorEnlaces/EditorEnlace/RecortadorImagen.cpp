/*
 * Shows an image under a centred 2:1 frame and works out which part of it the frame covers. The
 * whole placement is one scale and one origin, from which both the painting and the crop are
 * derived. Images enter through ponerBytes or cargarBytes and meet in _ponerImagen, which centres
 * them. Drags and wheel turns become desplazar and ampliar, which change the placement, pass it
 * through _limitar so the frame stays covered, and emit recorteCambiado. The frame of the last
 * placement is remembered so that a resize can keep the same crop.
 */
#include "RecortadorImagen.h"

#include "TokensEditorEnlace.h"

#include <QBuffer>
#include <QImageReader>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QWheelEvent>
#include <QtConcurrent/QtConcurrentRun>

#include <QCoroFuture>

#include <algorithm>
#include <cmath>

RecortadorImagen::RecortadorImagen(QWidget* padre) : QWidget(padre)
{
    // Move events arrive only while a button is held, which is all that dragging needs.
    setMouseTracking(false);
    setCursor(Qt::OpenHandCursor);
    // Pinta todo su rectángulo: repintarlo no repinta la tarjeta de debajo.
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

namespace RecortadorImagenInterno {

// Uses no widget state, so cargarBytes can run it on a worker thread. Bytes that cannot be read
// give a null image, which both callers test for.
QImage decodificar(const QByteArray& bytes)
{
    QBuffer entrada;
    entrada.setData(bytes);
    QImageReader lector(&entrada);
    lector.setAutoTransform(true);
    QImage leida = lector.read();
    if (leida.width() <= 0 || leida.height() <= 0)
        return {};
    return leida;
}

} // namespace RecortadorImagenInterno

bool RecortadorImagen::ponerBytes(const QByteArray& bytes)
{
    // Decoded into a local first: if it fails, the image already shown and its placement stay as
    // they were.
    QImage leida = RecortadorImagenInterno::decodificar(bytes);
    if (leida.isNull())
        return false;
    _ponerImagen(std::move(leida));
    return true;
}

QCoro::Task<bool> RecortadorImagen::cargarBytes(QByteArray bytes)
{
    QPointer<RecortadorImagen> vivo(this);
    // A counter rather than a flag: with two loads overlapping, the ring stays until the second
    // one ends as well.
    ++_decodificando;
    update();
    // Con nombre antes de la espera (GCC 12 y las lambdas con capturas en un co_await).
    auto trabajo =
        QtConcurrent::run([bytes = std::move(bytes)] { return RecortadorImagenInterno::decodificar(bytes); });
    QImage leida = co_await std::move(trabajo);
    // The widget may have been destroyed during the wait, so no member is touched before this
    // check.
    if (!vivo)
        co_return false;
    --_decodificando;
    update();
    if (leida.isNull())
        co_return false;
    _ponerImagen(std::move(leida));
    co_return true;
}

void RecortadorImagen::_ponerImagen(QImage imagen)
{
    _imagen = std::move(imagen);
    // Centred before the signal goes out, so a listener that calls recorte() gets the crop of the
    // new image.
    _centrar();
    update();
    emit recorteCambiado();
}

QRectF RecortadorImagen::marco() const
{
    const QRectF libre = QRectF(rect()).adjusted(margen, margen, -margen, -margen);
    if (libre.width() <= 0 || libre.height() <= 0)
        return {};
    // The largest 2:1 rectangle that fits. A 420x160 widget leaves 400x140 inside the margins; the
    // width is min(400, 280) = 280, so the frame is 280x140 with its corner at (70, 10).
    const double ancho = std::min(libre.width(), 2 * libre.height());
    const QSizeF tam(ancho, ancho / 2);
    return {libre.center() - QPointF(tam.width() / 2, tam.height() / 2), tam};
}

QRectF RecortadorImagen::rectImagen() const
{
    return {_origen, QSizeF(_imagen.size()) * _escala};
}

double RecortadorImagen::escalaMinima() const
{
    if (_imagen.isNull())
        return 1;
    const QRectF m = marco();
    // The larger ratio wins, so both sides cover the frame. For a 1000x1000 image under a 280x140
    // frame the ratios are 0.28 and 0.14; at 0.28 the image measures 280x280, while 0.14 would
    // leave gaps at the sides.
    return std::max(m.width() / _imagen.width(), m.height() / _imagen.height());
}

std::optional<QRectF> RecortadorImagen::recorte() const
{
    if (_imagen.isNull() || _escala <= 0)
        return std::nullopt;
    const QRectF m = marco();
    // Undoes the placement, where widget point = origin + image point * scale. With that 1000x1000
    // image centred at 0.28 the origin is (70, -60), which gives a crop at (0, 250) of 1000x500.
    return QRectF((m.topLeft() - _origen) / _escala, m.size() / _escala);
}

void RecortadorImagen::_centrar()
{
    // With no room for a frame this scale is 0, recorte() returns nothing, and the empty
    // _marcoAnterior makes the next resize centre again.
    _escala = escalaMinima();
    const QRectF m = marco();
    const QSizeF tam = QSizeF(_imagen.size()) * _escala;
    _origen = m.center() - QPointF(tam.width() / 2, tam.height() / 2);
    _marcoAnterior = m;
}

void RecortadorImagen::_limitar()
{
    if (_imagen.isNull())
        return;
    const double minima = escalaMinima();
    // The scale is settled first because the origin limits below depend on the scaled size.
    _escala = std::clamp(_escala, minima, minima * ampliacionMaxima);
    const QRectF m = marco();
    const QSizeF tam = QSizeF(_imagen.size()) * _escala;
    // La imagen cubre el marco: su borde izquierdo no pasa del del marco ni el derecho se queda dentro.
    // (max y min en lugar de clamp: con el redondeo, los dos extremos pueden cruzarse por poco.)
    _origen.setX(std::min(std::max(_origen.x(), m.right() - tam.width()), m.left()));
    _origen.setY(std::min(std::max(_origen.y(), m.bottom() - tam.height()), m.top()));
    _marcoAnterior = m;
}

void RecortadorImagen::desplazar(QPointF delta)
{
    if (_imagen.isNull() || marco().isEmpty())
        return;
    _origen += delta;
    _limitar();
    update();
    emit recorteCambiado();
}

void RecortadorImagen::ampliar(double factor, QPointF sobre)
{
    if (_imagen.isNull() || factor <= 0 || marco().isEmpty())
        return;
    const double minima = escalaMinima();
    // Limited before the origin is computed: with the unlimited scale, turning the wheel at either
    // end of the range would shift the image without zooming it.
    const double nueva = std::clamp(_escala * factor, minima, minima * ampliacionMaxima);
    // El punto de la imagen bajo el puntero se queda bajo él.
    const QPointF enImagen = (sobre - _origen) / _escala;
    _escala = nueva;
    _origen = sobre - enImagen * _escala;
    _limitar();
    update();
    emit recorteCambiado();
}

void RecortadorImagen::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    if (_imagen.isNull())
        return;
    // Lo mismo bajo el marco a otro tamaño: el recorte de antes, escalado al marco nuevo.
    const QRectF m = marco();
    // Without a usable frame both before and now there is no crop to carry over.
    if (_marcoAnterior.isEmpty() || m.isEmpty()) {
        _centrar();
        return;
    }
    const QRectF antes((_marcoAnterior.topLeft() - _origen) / _escala, _marcoAnterior.size() / _escala);
    // The width alone is enough, since both frames are 2:1. If the frame grows from 280 to 560
    // wide over a crop of 1000 image pixels, the scale goes from 0.28 to 0.56.
    _escala = m.width() / antes.width();
    _origen = m.topLeft() - antes.topLeft() * _escala;
    _marcoAnterior = m;
    _limitar();
}

void RecortadorImagen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The opaque paint attribute means Qt does not clear the background, so every pixel has to be
    // filled here first.
    p.fillRect(rect(), QColor::fromRgba(TokensEditorEnlace::fondoRecortador));
    if (_decodificando > 0) {
        // Anillo de progreso en el centro, quieto: la decodificación no tarda lo bastante para girarlo.
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor::fromRgba(TokensEditorEnlace::sobreOscuro), 3, Qt::SolidLine, Qt::RoundCap));
        const QRectF anillo(QRectF(rect()).center() - QPointF(12, 12), QSizeF(24, 24));
        // Angles are in sixteenths of a degree: it starts at twelve o'clock and runs 270 degrees
        // clockwise.
        p.drawArc(anillo, 90 * 16, -270 * 16);
        return;
    }
    if (_imagen.isNull())
        return;
    p.drawImage(rectImagen(), _imagen);
    const QRectF m = marco();
    if (encima) {
        // The callback may change the pen, brush or transform; save and restore keep that, and the
        // clip, away from the shading and border drawn next.
        p.save();
        p.setClipRect(m);
        encima(p, m);
        p.restore();
    }
    QPainterPath fuera;
    // With the odd-even rule the frame, lying inside the outer rectangle, counts twice and is left
    // unshaded.
    fuera.setFillRule(Qt::OddEvenFill);
    fuera.addRect(QRectF(rect()));
    fuera.addRect(m);
    p.fillPath(fuera, Tokens::conAlfa(TokensEditorEnlace::negro, TokensEditorEnlace::veloFuera));
    p.setPen(QPen(Tokens::conAlfa(TokensEditorEnlace::sobreOscuro, TokensEditorEnlace::filoMarco), 1.5));
    p.setBrush(Qt::NoBrush);
    // Inset by half the 1.5 pen width, so the line falls wholly inside the frame.
    p.drawRect(m.adjusted(0.75, 0.75, -0.75, -0.75));
}

void RecortadorImagen::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return QWidget::mousePressEvent(evento);
    _arrastre = evento->position();
    setCursor(Qt::ClosedHandCursor);
    evento->accept();
}

void RecortadorImagen::mouseMoveEvent(QMouseEvent* evento)
{
    if (!_arrastre)
        return QWidget::mouseMoveEvent(evento);
    const QPointF ahora = evento->position();
    desplazar(ahora - *_arrastre);
    // Each step is measured from the last pointer position, not from the press, so after pushing
    // against a limit the image follows as soon as the pointer turns back.
    _arrastre = ahora;
    evento->accept();
}

void RecortadorImagen::mouseReleaseEvent(QMouseEvent* evento)
{
    if (!_arrastre)
        return QWidget::mouseReleaseEvent(evento);
    _arrastre.reset();
    setCursor(Qt::OpenHandCursor);
    evento->accept();
}

void RecortadorImagen::wheelEvent(QWheelEvent* evento)
{
    // One ordinary wheel notch is 120. Finer devices send fractions: 60 gives half a step, a
    // factor of about 1.058, and -120 gives 1/1.12.
    const double pasos = evento->angleDelta().y() / 120.0;
    if (pasos == 0)
        return QWidget::wheelEvent(evento);
    ampliar(std::pow(pasoRueda, pasos), evento->position());
    evento->accept();
}
