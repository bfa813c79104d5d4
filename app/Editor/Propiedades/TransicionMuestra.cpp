/*
 * Draws a small 16:9 preview that swaps two painted sample screens with a chosen transition and
 * speed. A click or a changed setting leads to `reproducir`, which flips `_segunda`, stores a
 * `TransicionEnCurso` and starts the ticker. Each tick asks for a repaint, and `paintEvent` takes
 * both screens' positions from the clock, not from a count of frames. `_segunda` names the screen
 * at rest or coming in, so the outgoing one is its opposite. The hover mark runs on an animation
 * of its own.
 */
#include "TransicionMuestra.h"

#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"
#include "TokensPantallaPropiedades.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace TPP = TokensPantallaPropiedades;

namespace Propiedades {

void pintarPantallaEjemplo(QPainter& p, const QRectF& rect, bool segunda)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.fillRect(rect, QColor::fromRgba(segunda ? TPP::ejemploGris : TPP::ejemploClaro));
    // Márgenes de 10 y 10 entre las tres bandas: la barra de arriba, los bloques y el botón.
    const QRectF dentro = rect.adjusted(10, 10, -10, -10);
    const double altoBarra = 10;
    const double altoBoton = 14;
    p.setBrush(QColor::fromRgba(TPP::barraEjemplo));
    p.drawRoundedRect(
        QRectF(dentro.left(), dentro.top(), std::min(segunda ? 70.0 : 100.0, dentro.width()), altoBarra), 3,
        3);
    const double arriba = dentro.top() + altoBarra + 10;
    const double abajo = dentro.bottom() - altoBoton - 10;
    const int bloques = segunda ? 2 : 3;
    // A very low rectangle leaves no room between bar and button, so the blocks are skipped rather
    // than drawn with a negative height.
    if (abajo > arriba) {
        // The gaps of 8 come off first: a preview 268 wide has 248 inside, giving three blocks of
        // (248 - 16) / 3 = 77.3 or two of (248 - 8) / 2 = 120.
        const double ancho = (dentro.width() - 8.0 * (bloques - 1)) / bloques;
        p.setBrush(QColor::fromRgba(segunda ? TPP::bloqueAzulado : TPP::bloqueClaro));
        for (int i = 0; i < bloques; ++i)
            p.drawRoundedRect(QRectF(dentro.left() + i * (ancho + 8), arriba, ancho, abajo - arriba), 6, 6);
    }
    const QRectF boton(segunda ? dentro.left() : dentro.right() - 54, dentro.bottom() - altoBoton, 54,
                       altoBoton);
    p.setBrush(QColor::fromRgba(TPP::acento));
    p.drawRoundedRect(boton, 5, 5);
    p.setFont(Tokens::fuente(7.5, 700));
    p.setPen(QColor::fromRgba(TPP::textoBotonEjemplo));
    p.drawText(boton, Qt::AlignCenter, segunda ? u"‹ Volver"_s : u"Siguiente ›"_s);
    p.restore();
}

MuestraTransicion::MuestraTransicion(TransicionPantallas tipo, VelocidadTransicion velocidad, QWidget* padre)
    : QWidget(padre), _tipo(tipo), _velocidad(velocidad), _ticker(new TickerFotogramas(this)),
      _encima(new Animacion(160ms, this))
{
    setCursor(Qt::PointingHandCursor);
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Fixed);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
    connect(_encima, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    // The repaint comes after the transition is dropped, so the last tick draws the new screen at
    // rest.
    connect(_ticker, &TickerFotogramas::fotograma, this, [this] {
        if (_transicion && _transicion->terminada(ahora())) {
            _transicion.reset();
            _ticker->detener();
        }
        update();
    });
}

qint64 MuestraTransicion::ahora() const
{
    return Reloj::actual().monotonoMs().count();
}

void MuestraTransicion::fijar(TransicionPantallas tipo, VelocidadTransicion velocidad)
{
    // Repeating the current values must not replay anything, so callers can pass them on every
    // refresh.
    if (tipo == _tipo && velocidad == _velocidad)
        return;
    _tipo = tipo;
    _velocidad = velocidad;
    // Tras el fotograma en curso (la reconstrucción del panel que trajo el cambio): si la muestra ya no está,
    // no pasa nada.
    QMetaObject::invokeMethod(this, &MuestraTransicion::reproducir, Qt::QueuedConnection);
}

void MuestraTransicion::reproducir()
{
    // Flipped before the transition is built: its direction and the painting both read `_segunda`
    // as the incoming screen.
    _segunda = !_segunda;
    ++_reproducciones;
    // Hacia la segunda, como "Siguiente ›"; de vuelta a la primera, como "‹ Volver".
    TransicionEnCurso t(_tipo, _velocidad, !_segunda, ahora());
    // With no duration or with animations turned off, the swap is immediate; it still counts as a
    // play.
    if (t.duracionMs() > 0 && !Movimiento::instancia().animacionesDesactivadas()) {
        _transicion = t;
        _ticker->iniciar();
    } else {
        _transicion.reset();
        _ticker->detener();
    }
    update();
}

bool MuestraTransicion::reproduciendo() const
{
    // The clock decides, since an ended transition stays stored until the next tick clears it.
    return _transicion && !_transicion->terminada(ahora());
}

double MuestraTransicion::marcaReproducir() const
{
    return _encima->valor();
}

int MuestraTransicion::heightForWidth(int ancho) const
{
    return static_cast<int>(std::lround(ancho * 9.0 / 16.0));
}

QSize MuestraTransicion::sizeHint() const
{
    // Before the first layout there is no width, so 268 stands in, which gives a height of 151
    // (150.75 rounded).
    const int ancho = width() > 0 ? width() : 268;
    return {ancho, heightForWidth(ancho)};
}

void MuestraTransicion::enterEvent(QEnterEvent* evento)
{
    QWidget::enterEvent(evento);
    _encima->adelante();
}

void MuestraTransicion::leaveEvent(QEvent* evento)
{
    QWidget::leaveEvent(evento);
    _encima->atras();
}

void MuestraTransicion::mouseReleaseEvent(QMouseEvent* evento)
{
    // A release outside the widget cancels the click, as with a button.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        reproducir();
    QWidget::mouseReleaseEvent(evento);
}

void MuestraTransicion::pintarEjemplo(QPainter& p, const QRectF& caja, bool segunda,
                                      const FotogramaTransicion& f) const
{
    if (f.opacidad <= 0)
        return;
    p.save();
    p.setOpacity(f.opacidad);
    // The offset is a fraction of the box: 0.5 across 268 moves the screen 134. It goes before the
    // scaling, so the scale does not shrink it, and the pair of translations around `scale` keeps
    // the centre fixed.
    p.translate(f.desplazamiento.x() * caja.width(), f.desplazamiento.y() * caja.height());
    p.translate(caja.center());
    p.scale(f.escala, f.escala);
    p.translate(-caja.center());
    pintarPantallaEjemplo(p, caja, segunda);
    p.restore();
}

void MuestraTransicion::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja(0, 0, width(), heightForWidth(width()));
    QPainterPath recorte;
    recorte.addRoundedRect(caja, 10, 10);
    p.setClipPath(recorte);
    p.fillRect(caja, QColor::fromRgba(TPP::fondoMuestra));
    // One reading of the clock serves both screens, so they belong to the same instant.
    const qint64 t = ahora();
    if (_transicion && !_transicion->terminada(t)) {
        // La que sale primero y la que entra encima, cada una con su curva.
        pintarEjemplo(p, caja, !_segunda, _transicion->saliente(t));
        pintarEjemplo(p, caja, _segunda, _transicion->entrante(t));
    } else {
        pintarEjemplo(p, caja, _segunda, FotogramaTransicion{});
    }
    // La marca de reproducir bajo el puntero: un disco negro al 45 % con el triángulo blanco de 22 px.
    const double m = _encima->valorCurvado();
    if (m > 0) {
        p.setClipping(false);
        // This multiplies the disc's own alpha: halfway in, 0.45 shows as 0.225.
        p.setOpacity(m);
        const QPointF centro = caja.center();
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(TPP::discoReproducir, TPP::alfaDiscoReproducir));
        p.drawEllipse(centro, 22, 22);
        QPainterPath triangulo;
        triangulo.moveTo(centro + QPointF(-7, -11));
        triangulo.lineTo(centro + QPointF(11, 0));
        triangulo.lineTo(centro + QPointF(-7, 11));
        triangulo.closeSubpath();
        p.setBrush(QColor::fromRgba(TPP::trianguloReproducir));
        p.drawPath(triangulo);
    }
}

} // namespace Propiedades
