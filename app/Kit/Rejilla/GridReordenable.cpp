/*
 * Lays out cards in columns and lets the user drag one to reorder it within its section or drop it
 * on a destination. Each card lives in a Celda, which animates its position and tells an
 * EfectoCelda how to draw it. An event filter on the cards turns press, move and release into
 * empezarArrastre, moverArrastre and terminarArrastre, while tic adds tilt, edge scrolling and
 * waiting times. The drag changes only _ordenTrabajo; disponer and actualizarAspecto turn that
 * state into positions and looks, and the owner hears of it at the drop.
 */
#include "GridReordenable.h"

#include "DestinoArrastreTarjeta.h"
#include "Kit/Efectos/EfectoShell.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "TokensRejilla.h"

#include "Kit/Rejilla/AreaTransparente.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Temporizador.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QGraphicsEffect>
#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPainterPathStroker>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

using namespace Qt::StringLiterals;

namespace GridReordenableInterno {

using namespace Tokens;

// Contorno discontinuo que avanza con la fase: trazos de 10 px y huecos de 7 px; con fase 0 el
// contorno empieza con un hueco de 7 px.
void pintarBordeDiscontinuo(QPainter& p, const QRectF& lienzo, const QColor& color, double radio, double fase)
{
    QPainterPath contorno;
    // The 1 px inset keeps the 2 px stroke inside lienzo, since a pen is centred on its path.
    contorno.addRoundedRect(lienzo.adjusted(1, 1, -1, -1), radio, radio);
    constexpr double ancho = 2;
    QPen pluma(color, ancho);
    pluma.setCapStyle(Qt::RoundCap);
    // El patrón se mide en anchos de pluma; en el inicio del contorno va (10 − fase) dentro del patrón.
    pluma.setDashPattern({10 / ancho, 7 / ancho});
    // The second fmod keeps the offset from going negative once the phase passes 10: phase 15
    // gives -5, then 12 px, which is 6 pen widths.
    pluma.setDashOffset(std::fmod(std::fmod(10 - fase, 17) + 17, 17) / ancho);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(pluma);
    p.setBrush(Qt::NoBrush);
    p.drawPath(contorno);
    p.restore();
}

// Efecto de una celda: entrada, atenuado, resalte de contenedor, rebote, aterrizaje y hueco.
class EfectoCelda : public QGraphicsEffect
{
public:
    explicit EfectoCelda(QObject* padre) : QGraphicsEffect(padre) {}

    // Celda::aplicarEfecto writes these values together and draw only reads them. The defaults
    // leave the card as it is, which is what identidad checks.
    double entradaOpacidad = 1, entradaSubida = 0;
    double atenuadoEscala = 1, atenuadoOpacidad = 1;
    double resalteEscala = 1, resalteOpacidad = 0, rebote = 0;
    QPointF aterrizajeDesplazamiento;
    double aterrizajeGiro = 0, aterrizajeEscala = 1;
    bool hueco = false;
    double huecoEscala = 1, pulso = 0, pulsoPlano = 0;

    void refrescar() { update(); }
    // Sin nada que cambie cómo se ve la tarjeta.
    bool identidad() const
    {
        // Animated values are compared with a tolerance of a millionth. The pulse and the hole's
        // scale don't count, because draw uses them only when hueco is set.
        const auto cero = [](double v) { return std::abs(v) < 1e-6; };
        return !hueco && cero(1 - entradaOpacidad) && cero(entradaSubida) && cero(atenuadoEscala - 1) &&
               cero(1 - atenuadoOpacidad) && cero(resalteEscala - 1) && cero(resalteOpacidad) &&
               cero(rebote) && cero(aterrizajeDesplazamiento.x()) && cero(aterrizajeDesplazamiento.y()) &&
               cero(aterrizajeGiro) && cero(aterrizajeEscala - 1);
    }

protected:
    // The halo and the enlarged card go beyond the card's rectangle, so the effect has to claim a
    // wider area. The halo alone reaches 14 px.
    QRectF boundingRectFor(const QRectF& r) const override { return r.adjusted(-40, -40, 40, 40); }

    void draw(QPainter* p) override
    {
        QPoint origen;
        const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &origen, QGraphicsEffect::NoPad);
        const QRectF r = sourceBoundingRect(Qt::LogicalCoordinates);
        if (pixmap.isNull())
            return;
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        p->setRenderHint(QPainter::SmoothPixmapTransform);
        p->setOpacity(p->opacity() * qBound(0.0, entradaOpacidad * atenuadoOpacidad, 1.0));
        p->translate(0, entradaSubida);
        // Painter transforms reach the drawing in reverse order: the card is centred on the
        // origin, scaled and turned for the landing, moved by its remaining offset, and then
        // scaled by fade, highlight and bounce. Without the moves to and from the centre it would
        // swing around the origin of coordinates.
        const QPointF centro = r.center();
        p->translate(centro);
        const double escala = atenuadoEscala * resalteEscala * (1 + 0.06 * rebote);
        p->scale(escala, escala);
        p->translate(aterrizajeDesplazamiento);
        p->rotate(aterrizajeGiro * 180 / M_PI);
        p->scale(aterrizajeEscala, aterrizajeEscala);
        p->translate(-centro);

        if (hueco) {
            // Hueco de la tarjeta arrastrada: fondo rojo tenue, la tarjeta al 13 %, brillo y borde.
            p->translate(centro);
            p->scale(huecoEscala, huecoEscala);
            p->translate(-centro);
            QPainterPath forma;
            forma.addRoundedRect(r, 20, 20);
            p->setClipPath(forma);
            p->fillRect(r, conAlfa(rojoMarca, 0.03));
            p->save();
            p->setOpacity(p->opacity() * 0.13);
            p->drawPixmap(origen, pixmap);
            p->restore();
            const double t = pulso;
            // The glow is half a card wide and crosses it with the pulse. On a 200 px card it
            // spans -60 to 40 at t 0 and 260 to 360 at t 1, so its bright middle starts and ends
            // outside.
            QLinearGradient brillo(r.left() + r.width() * ((3.2 * t - 1.6) + 1) / 2, r.top(),
                                   r.left() + r.width() * ((3.2 * t - 0.6) + 1) / 2, r.bottom());
            brillo.setColorAt(0, QColor::fromRgba(TokensRejilla::brilloBorde));
            brillo.setColorAt(0.5, QColor::fromRgba(TokensRejilla::brillo));
            brillo.setColorAt(1, QColor::fromRgba(TokensRejilla::brilloBorde));
            p->fillRect(r, brillo);
            p->setClipping(false);
            pintarBordeDiscontinuo(*p, r, conAlfa(rojoMarca, 0.32 + 0.22 * t), 20, 15 * pulsoPlano);
            p->restore();
            return;
        }

        if (resalteOpacidad > 0) {
            // Four translucent layers, from largest to smallest, imitate a soft halo: d is 14,
            // 10.75, 7.5 and 4.25 px, and the colour builds up towards the card.
            for (int i = 4; i >= 1; --i) {
                const double d = 1 + 26.0 * i / 8;
                p->setPen(Qt::NoPen);
                p->setBrush(conAlfa(rojoMarca, 0.22 * resalteOpacidad / 4));
                p->drawRoundedRect(r.adjusted(-d, -d, d, d), 18 + d, 18 + d);
            }
            p->setBrush(conAlfa(rojoMarca, 0.05 * resalteOpacidad));
            p->drawRoundedRect(r, 18, 18);
        }
        p->drawPixmap(origen, pixmap);
        if (resalteOpacidad > 0) {
            p->setBrush(Qt::NoBrush);
            p->setPen(QPen(conAlfa(rojoMarca, 0.85 * resalteOpacidad), 2.5));
            p->drawRoundedRect(r.adjusted(1.25, 1.25, -1.25, -1.25), 18, 18);
        }
        p->restore();
    }
};

// Envoltura de una tarjeta en la rejilla, con todas sus animaciones.
class Celda : public QWidget
{
public:
    Celda(QString clave, QWidget* tarjeta, QWidget* padre)
        : QWidget(padre), _clave(std::move(clave)), _efecto(new EfectoCelda(this)),
          _posicion(new Animacion(std::chrono::milliseconds(420), this)),
          _entrada(new Animacion(std::chrono::milliseconds(420), this)),
          _atenuado(new Animacion(std::chrono::milliseconds(280), this)),
          _resalte(new Animacion(std::chrono::milliseconds(260), this)),
          _brillo(new Animacion(std::chrono::milliseconds(220), this)),
          _rebote(new Animacion(std::chrono::milliseconds(1000), this)),
          _aterrizaje(new Animacion(std::chrono::milliseconds(1000), this)),
          _hueco(new Animacion(std::chrono::milliseconds(260), this)),
          _pulso(new Animacion(std::chrono::milliseconds(1400), this))
    {
        setGraphicsEffect(_efecto);
        _posicion->setCurva(Curva::salidaCubica());
        _atenuado->setCurva(Curva::salidaCubica());
        _resalte->setCurva(Curva::salidaAtras());
        _brillo->setCurva(Curva::salidaCubica());
        _hueco->setCurva(Curva::salidaCubica());
        // The starting values are set before the connections, so aplicarEfecto first runs at the
        // end of the constructor, with the card in place. _entrada at 0 holds the card at the
        // start of its entrance until entrar runs; _aterrizaje at 1 means no landing offset.
        _atenuado->setValor(1);
        _aterrizaje->setValor(1);
        _rebote->setValor(0);
        _entrada->setValor(0);
        connect(_posicion, &Animacion::cambiado, this, [this] { aplicarPosicion(); });
        for (Animacion* a : {_entrada, _atenuado, _resalte, _brillo, _rebote, _aterrizaje, _hueco, _pulso})
            connect(a, &Animacion::cambiado, this, [this] { aplicarEfecto(); });
        poner(tarjeta);
        aplicarEfecto();
    }

    const QString& clave() const { return _clave; }
    QWidget* tarjeta() const { return _tarjeta; }

    // Takes ownership of the card by making it a child that fills the cell. The replaced one goes
    // through deleteLater, so it is still alive if the swap comes from one of its own events. A
    // null card leaves the cell empty.
    void poner(QWidget* tarjeta)
    {
        if (tarjeta == _tarjeta)
            return;
        if (_tarjeta)
            _tarjeta->deleteLater();
        _tarjeta = tarjeta;
        if (_tarjeta) {
            _tarjeta->setParent(this);
            _tarjeta->setGeometry(rect());
            _tarjeta->show();
        }
    }

    // Entrada escalonada: tras posición × 60 ms, fundido y subida desde el 8 % de su alto.
    void entrar(int posicion)
    {
        Temporizador::unaVez(std::chrono::milliseconds(posicion * 60), this,
                             [this] { _entrada->adelante(); });
    }
    bool entrada() const { return _entrada->valor() > 0 || _entrada->animando(); }

    // The first placement is not animated, because a new cell has no earlier place to come from.
    // When animating, an unchanged destination leaves the running movement alone, so disponer can
    // be repeated freely.
    void irA(const QRectF& destino, bool animar, bool duranteArrastre)
    {
        if (!_colocada || !animar) {
            _colocada = true;
            _desde = _hasta = destino;
            _posicion->setValor(1);
            aplicarPosicion();
            return;
        }
        if (destino == _hasta)
            return;
        // The present rectangle is read before _hasta changes, because actual mixes _desde and
        // _hasta. A card redirected halfway then goes on from where it is seen instead of jumping.
        _desde = actual();
        _hasta = destino;
        if (duranteArrastre) {
            _posicion->setDuracion(std::chrono::milliseconds(340));
            _posicion->setCurva(Curva::bezier(0.2, 1.3, 0.4, 1.0));
        } else {
            _posicion->setDuracion(std::chrono::milliseconds(420));
            _posicion->setCurva(Curva::salidaCubica());
        }
        _posicion->adelante(0.0);
    }
    QRectF destino() const { return _hasta; }

    void setAtenuado(double escala, double opacidad)
    {
        // actualizarAspecto passes a value to every cell each time, so an unchanged target must
        // not restart the fade. Otherwise the present values become the new start, read before the
        // target changes, as in irA.
        if (escala == _escalaDestino && opacidad == _opacidadDestino)
            return;
        _escalaDesde = escalaAtenuado();
        _opacidadDesde = opacidadAtenuado();
        _escalaDestino = escala;
        _opacidadDestino = opacidad;
        _atenuado->adelante(0.0);
    }
    void setResaltado(bool resaltado)
    {
        if (resaltado == _resaltado)
            return;
        _resaltado = resaltado;
        // Scale and opacity run on separate animations, so the scale can overshoot with its own
        // curve while the opacity follows a plain one.
        resaltado ? (_resalte->adelante(), _brillo->adelante()) : (_resalte->atras(), _brillo->atras());
    }
    bool resaltado() const { return _resaltado; }
    void rebotar()
    {
        // The value jumps to 1, which draws the card 6 % larger, and the spring takes it back to
        // 0. It is not clamped, so passing below 0 makes the card slightly smaller.
        _rebote->setValor(1);
        _rebote->animarConResorte(Resorte{1, 420, 14}, 0);
    }
    // Displaces only the drawing; the geometry stays in the hands of irA. desplazamiento leads
    // from the slot to the point of the drop and giro is in radians. raise keeps the card above
    // its neighbours on the way.
    void aterrizar(QPointF desplazamiento, double giro)
    {
        _desplazamientoAterrizaje = desplazamiento;
        _giroAterrizaje = giro;
        _aterrizaje->setValor(0);
        _aterrizaje->animarConResorte(Resorte{1, 380, 26}, 1);
        raise();
    }
    bool aterrizando() const { return _aterrizaje->animando(); }
    void setHueco(bool hueco)
    {
        if (hueco == _esHueco)
            return;
        _esHueco = hueco;
        if (hueco) {
            _hueco->adelante(0.0);
            _pulso->repetir(true);
        } else {
            _hueco->setValor(0);
            _pulso->detener();
        }
        // _esHueco is not an animated value, so the effect is refreshed here without counting on a
        // signal from the animations.
        aplicarEfecto();
    }

protected:
    void resizeEvent(QResizeEvent*) override
    {
        if (_tarjeta)
            _tarjeta->setGeometry(rect());
    }

private:
    QRectF actual() const
    {
        const double v = _posicion->valorCurvado();
        // There is no clamping, so a curve value above 1 takes the card past its destination: from
        // x 100 to 200, 1.03 gives 203.
        auto mezcla = [v](double a, double b) { return a + (b - a) * v; };
        return QRectF(mezcla(_desde.x(), _hasta.x()), mezcla(_desde.y(), _hasta.y()),
                      mezcla(_desde.width(), _hasta.width()), mezcla(_desde.height(), _hasta.height()));
    }
    void aplicarPosicion() { setGeometry(actual().toRect()); }
    double escalaAtenuado() const
    {
        return _escalaDesde + (_escalaDestino - _escalaDesde) * _atenuado->valorCurvado();
    }
    double opacidadAtenuado() const
    {
        return _opacidadDesde + (_opacidadDestino - _opacidadDesde) * _atenuado->valorCurvado();
    }
    // Rebuilds the whole effect from the current values, so it doesn't matter which animation
    // changed. The entrance applies two curves to one value, one for opacity and one for the rise,
    // which starts 16 px lower in a 200 px high card.
    void aplicarEfecto()
    {
        const double e = _entrada->valor();
        _efecto->entradaOpacidad = Curva::salida()(e);
        _efecto->entradaSubida = (1 - Curva::salidaCubica()(e)) * 0.08 * height();
        _efecto->atenuadoEscala = escalaAtenuado();
        _efecto->atenuadoOpacidad = opacidadAtenuado();
        _efecto->resalteEscala = 1 + 0.05 * _resalte->valorCurvado();
        _efecto->resalteOpacidad = _brillo->valorCurvado();
        _efecto->rebote = _rebote->valor();
        const double a = 1 - _aterrizaje->valor();
        // The offset uses the free value, so the spring may carry the card past its slot; turn and
        // scale use the clamped one. With a at 0.5, an offset of 40 px is down to 20 and the scale
        // is 1.025.
        const double ac = qBound(0.0, a, 1.0);
        _efecto->aterrizajeDesplazamiento = _desplazamientoAterrizaje * a;
        _efecto->aterrizajeGiro = _giroAterrizaje * ac;
        _efecto->aterrizajeEscala = 1 + 0.05 * ac;
        _efecto->hueco = _esHueco;
        _efecto->huecoEscala = 1 - 0.035 * _hueco->valorCurvado();
        _efecto->pulsoPlano = _pulso->valor();
        _efecto->pulso = Curva::entradaSalida()(_pulso->valor());
        // Quieta (sin entrada, atenuado, resalte, aterrizaje ni hueco), la tarjeta se pinta directamente: con
        // el efecto puesto, cada repintado suyo, por pequeño que sea, la vuelve a pintar entera en su foto.
        _efecto->setEnabled(!_efecto->identidad());
        _efecto->refrescar();
    }

    QString _clave;
    // QPointer becomes null if the card is destroyed from outside, so the cell doesn't touch a
    // dead widget.
    QPointer<QWidget> _tarjeta;
    EfectoCelda* _efecto;
    Animacion* _posicion;
    Animacion* _entrada;
    Animacion* _atenuado;
    Animacion* _resalte;
    Animacion* _brillo;
    Animacion* _rebote;
    Animacion* _aterrizaje;
    Animacion* _hueco;
    Animacion* _pulso;
    bool _colocada = false;
    QRectF _desde, _hasta;
    double _escalaDesde = 1, _escalaDestino = 1, _opacidadDesde = 1, _opacidadDestino = 1;
    bool _resaltado = false;
    bool _esHueco = false;
    QPointF _desplazamientoAterrizaje;
    double _giroAterrizaje = 0;
};

// Copia levantada que sigue al puntero, inclinada por la velocidad.
class TarjetaLevantada : public QWidget
{
public:
    // Border around the picture where shadows and tilted corners are drawn, since a widget can't
    // paint outside its rectangle. A 200 × 120 card gives a 296 × 216 widget.
    static constexpr int margen = 48;

    TarjetaLevantada(QPixmap imagen, QWidget* padre)
        : QWidget(padre), _imagen(std::move(imagen)),
          _elevar(new Animacion(std::chrono::milliseconds(320), this))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        _elevar->setCurva(Curva::salidaAtras());
        connect(_elevar, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
        resize(_imagen.deviceIndependentSize().toSize() + QSize(2 * margen, 2 * margen));
        _elevar->adelante();
    }
    void setInclinacion(double inclinacion)
    {
        if (inclinacion == _inclinacion)
            return;
        _inclinacion = inclinacion;
        update();
    }
    // Coloca la esquina superior izquierda de la tarjeta en `punto` (coordenadas del padre).
    void colocar(QPointF punto) { move((punto - QPointF(margen, margen)).toPoint()); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        const double l = _elevar->valorCurvado();
        // l may pass 1 with the overshoot and drives only the scale; b is its clamped copy for
        // opacities, shadow offsets and tilt.
        const double b = qBound(0.0, l, 1.0);
        const QRectF r(margen, margen, _imagen.deviceIndependentSize().width(),
                       _imagen.deviceIndependentSize().height());
        p.translate(r.center());
        // With no speed the copy hangs at -0.012 rad, about -0.7°. terminarArrastre subtracts the
        // same 0.012 so that the landing starts near the angle last seen; the two must change
        // together.
        p.rotate((_inclinacion - 0.012) * b * 180 / M_PI);
        p.scale(1 + 0.05 * l, 1 + 0.05 * l);
        p.translate(-r.center());
        EfectoShell::pintarSombra(p, r, 20, {conAlfa(negro, 0.10 * b), QPointF(0, 4 * b), 10, 0});
        EfectoShell::pintarSombra(p, r, 20, {conAlfa(negro, 0.20 * b), QPointF(0, 26 * b), 44, -4});
        EfectoShell::pintarSombra(p, r, 20, {conAlfa(rojoMarca, 0.10 * b), QPointF(), 30, 2});
        QPainterPath forma;
        forma.addRoundedRect(r, 20, 20);
        p.save();
        p.setClipPath(forma);
        p.drawPixmap(r.topLeft(), _imagen);
        p.restore();
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(conAlfa(rojoMarca, 0.45 * b), 2));
        p.drawRoundedRect(r.adjusted(1, 1, -1, -1), 20, 20);
    }

private:
    QPixmap _imagen;
    Animacion* _elevar;
    double _inclinacion = 0;
};

// Píldora de pista durante el arrastre.
class PildoraArrastre : public QWidget
{
public:
    explicit PildoraArrastre(QWidget* padre)
        : QWidget(padre), _deslizar(new Animacion(std::chrono::milliseconds(320), this)),
          _fundir(new Animacion(std::chrono::milliseconds(220), this)),
          _cambio(new Animacion(std::chrono::milliseconds(200), this))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_TranslucentBackground);
        _deslizar->setCurva(Curva::salidaAtras());
        _deslizar->setCurvaInversa(Curva::entradaCubica());
        _cambio->setValor(1);
        for (Animacion* a : {_deslizar, _fundir, _cambio})
            connect(a, &Animacion::cambiado, this, [this] {
                update();
                // _visible is already false during the fade-out, so the widget stays shown until
                // the fade reaches 0.
                setVisible(_fundir->valor() > 0 || _visible);
            });
        hide();
    }
    void mostrar(bool visible, IconoMaterial icono, const QString& texto)
    {
        if (texto != _texto || !(icono == _icono)) {
            _iconoAnterior = _icono;
            _textoAnterior = _texto;
            _icono = icono;
            _texto = texto;
            // _visible still holds the previous state here, so this check has to come before the
            // next block: a pill that is just appearing shows its text directly, and one already
            // on screen cross-fades from the old one.
            if (_visible)
                _cambio->adelante(0.0);
        }
        if (visible != _visible) {
            _visible = visible;
            if (visible) {
                show();
                raise();
                _deslizar->adelante();
                _fundir->adelante();
            } else {
                _deslizar->atras();
                _fundir->atras();
            }
        }
        update();
    }
    QString texto() const { return _visible ? _texto : QString(); }
    QSize tamano() const
    {
        // 8 px before the disc, 26 of disc, 10 of gap and 16 at the end: a text 100 px wide gives
        // 160 × 40.
        const QFontMetricsF m(fuente(13, 600, 0.1));
        return QSize(qCeil(8 + 26 + 10 + m.horizontalAdvance(_texto) + 16), 40);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setOpacity(_fundir->valor());
        const QSize s = tamano();
        // The pill rests on the bottom edge of the widget. It starts 24 px lower, 0.6 of its 40,
        // and rises; when the curve passes 1 it goes above its place, into the 30 spare px that
        // disponer leaves on top.
        const double desplazamiento = (1 - _deslizar->valorCurvado()) * 0.6 * s.height();
        const QRectF caja((width() - s.width()) / 2.0, height() - s.height() + desplazamiento, s.width(),
                          s.height());
        p.setBrush(conAlfa(TokensRejilla::fondoAviso, 0.78));
        p.setPen(QPen(QColor::fromRgba(TokensRejilla::bordeAviso), 1));
        p.drawRoundedRect(caja, 22, 22);
        const QRectF disco(caja.left() + 8, caja.center().y() - 13, 26, 26);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(rojoMarca));
        p.drawEllipse(disco);
        auto contenido = [&](IconoMaterial icono, const QString& texto, double opacidad) {
            if (opacidad <= 0)
                return;
            p.save();
            p.setOpacity(p.opacity() * opacidad);
            icono.pintar(p, disco, 15, QColor::fromRgba(blanco));
            p.setPen(QColor::fromRgba(blanco));
            p.setFont(fuente(13, 600, 0.1));
            p.drawText(
                QRectF(disco.right() + 10, caja.top(), caja.right() - disco.right() - 10, caja.height()),
                Qt::AlignLeft | Qt::AlignVCenter, texto);
            p.restore();
        };
        // During a change both contents are drawn with opacities that add up to 1; at rest c is 1
        // and only the current one remains.
        const double c = _cambio->valor();
        if (_cambio->animando())
            contenido(_iconoAnterior, _textoAnterior, 1 - c);
        contenido(_icono, _texto, c);
    }

private:
    Animacion* _deslizar;
    Animacion* _fundir;
    Animacion* _cambio;
    bool _visible = false;
    IconoMaterial _icono, _iconoAnterior;
    QString _texto, _textoAnterior;
};

} // namespace GridReordenableInterno

using GridReordenableInterno::Celda;

// The column count is rounded up and the cells shrink to fill the width. With 1000 px, a maximum
// of 300 and spacing 20, 1000 / 320 = 3.125 gives 4 columns of (1000 - 60) / 4 = 235 px. A step of
// zero or less gives one column and avoids the division.
GridReordenable::Disposicion GridReordenable::Disposicion::calcular(double anchoInterior,
                                                                    double anchoMaximoCelda, double espaciado)
{
    Disposicion d;
    const double paso = anchoMaximoCelda + espaciado;
    d.columnas = paso > 0 ? qMax(1, int(std::ceil(anchoInterior / paso))) : 1;
    d.anchoCelda = qMax(0.0, (anchoInterior - (d.columnas - 1) * espaciado) / d.columnas);
    return d;
}

GridReordenable::GridReordenable(Opciones opciones, QList<Item> items, QWidget* padre)
    : QWidget(padre), _opciones(std::move(opciones)), _vista(new QScrollArea(this)), _contenido(new QWidget)
{
    _vista->setFrameShape(QFrame::NoFrame);
    _vista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _vista->setWidgetResizable(false);
    _vista->viewport()->setAutoFillBackground(false);
    AreaTransparente::ponerContenido(_vista, _contenido);
    // Las columnas siguen al ancho real de la vista (sin la barra de desplazamiento).
    _vista->viewport()->installEventFilter(this);
    // The pill must exist before disponer, which sets its geometry. Being created after _vista, it
    // is also stacked above it.
    _pildora = new GridReordenableInterno::PildoraArrastre(this);
    sincronizarCeldas(std::move(items));
    disponer(false);
}

GridReordenable::~GridReordenable()
{
    if (_tic)
        _tic->detener();
}

void GridReordenable::actualizar(Opciones opciones, QList<Item> items)
{
    // The options go first because layout and looks read them. The looks are refreshed at the end
    // because a cell created in the middle of a drag starts without its fade.
    _opciones = std::move(opciones);
    sincronizarCeldas(std::move(items));
    disponer(true);
    actualizarAspecto();
}

QStringList GridReordenable::clavesItems() const
{
    QStringList claves;
    for (const Item& item : _items)
        claves << item.clave;
    return claves;
}

// Matches cells to items by key, so a card that stays keeps its cell and only new cells run the
// entrance. Keys must not repeat: a second item with the same key and another card would replace,
// and so delete, the first card. Nothing moves here; disponer does that.
void GridReordenable::sincronizarCeldas(QList<Item> items)
{
    _items = std::move(items);
    QSet<QString> vivas;
    int posicion = 0;
    for (const Item& item : std::as_const(_items)) {
        Q_ASSERT_X(!item.clave.isEmpty(), "GridReordenable", "cada tarjeta necesita una clave");
        vivas.insert(item.clave);
        auto it = _celdas.find(item.clave);
        if (it == _celdas.end()) {
            auto* celda = new Celda(item.clave, item.tarjeta, _contenido);
            celda->show();
            celda->entrar(posicion);
            _celdas.emplace(item.clave, celda);
            vigilar(item.tarjeta, item.clave);
        } else if (it->second->tarjeta() != item.tarjeta) {
            it->second->poner(item.tarjeta);
            vigilar(item.tarjeta, item.clave);
        }
        ++posicion;
    }
    for (auto it = _celdas.begin(); it != _celdas.end();) {
        if (!vivas.contains(it->first)) {
            // deleteLater lets this run inside a call that began in the card's own event, as when
            // onReordenar leads to actualizar. erase returns the next iterator, so this branch
            // must not advance it.
            it->second->deleteLater();
            it = _celdas.erase(it);
        } else {
            ++it;
        }
    }
}

// A child may keep mouse events for itself, so the filter goes on the card and on each descendant
// it has now; one added later gets no filter here. Installing it again on the same object doesn't
// duplicate it.
void GridReordenable::vigilar(QWidget* widget, const QString&)
{
    if (!widget)
        return;
    widget->installEventFilter(this);
    for (QWidget* hijo : widget->findChildren<QWidget*>())
        hijo->installEventFilter(this);
}

// The working order counts only during a drag and while it holds the same keys as _items. If
// actualizar adds or removes a card halfway, the items' own order is shown. With unique keys,
// equal size and every key present prove that both sets match.
QStringList GridReordenable::ordenMostrado() const
{
    const QStringList claves = clavesItems();
    if (_arrastrada && _ordenTrabajo && _ordenTrabajo->size() == claves.size()) {
        bool iguales = true;
        for (const QString& c : claves)
            iguales = iguales && _ordenTrabajo->contains(c);
        if (iguales)
            return *_ordenTrabajo;
    }
    return claves;
}

// The result leaves out the margins, like the points from aCaja. With 4 columns of 235 px, height
// 150 and spacing 20, position 5 is column 1, row 1, at (255, 170).
QRectF GridReordenable::rectCelda(int posicion) const
{
    const int columna = posicion % qMax(1, _columnas);
    const int fila = posicion / qMax(1, _columnas);
    return QRectF(columna * (_anchoCelda + _opciones.espaciado),
                  fila * (_opciones.altoCelda + _opciones.espaciado), _anchoCelda, _opciones.altoCelda);
}

QWidget* GridReordenable::tarjeta(const QString& clave) const
{
    const auto it = _celdas.find(clave);
    return it == _celdas.end() ? nullptr : it->second->tarjeta();
}

// _contenido moves as the view scrolls, so mapping through it already counts the scroll: the same
// global point gives another result after scrolling.
QPointF GridReordenable::aCaja(QPoint global) const
{
    return QPointF(_contenido->mapFromGlobal(global)) -
           QPointF(_opciones.margenes.left(), _opciones.margenes.top());
}

void GridReordenable::resizeEvent(QResizeEvent*)
{
    // The view takes its size first because disponer measures its viewport.
    _vista->setGeometry(rect());
    _pildora->setGeometry(rect());
    disponer(false);
}

void GridReordenable::disponer(bool animar)
{
    const QMarginsF& m = _opciones.margenes;
    const double ancho = _vista->viewport()->width();
    const double interior = qMax(0.0, ancho - m.left() - m.right());
    const Disposicion d = Disposicion::calcular(interior, _opciones.anchoMaximoCelda, _opciones.espaciado);
    _columnas = d.columnas;
    _anchoCelda = d.anchoCelda;
    const QStringList orden = ordenMostrado();
    const int n = int(orden.size());
    // Division rounded up: 9 cards in 4 columns are 3 rows, and with height 150 and spacing 20
    // they take 3 × 150 + 2 × 20 = 490 px. The case of no cards is apart so that a spacing of -1
    // rows isn't counted.
    const int filas = n == 0 ? 0 : (n + _columnas - 1) / _columnas;
    const double alto = filas == 0 ? 0 : filas * _opciones.altoCelda + (filas - 1) * _opciones.espaciado;
    // La vista puede desplazarse siempre, aunque todo quepa.
    const double altoTotal = qMax(alto + m.top() + m.bottom(), double(_vista->viewport()->height()) + 1);
    _contenido->resize(qRound(ancho), qCeil(altoTotal));
    for (int i = 0; i < n; ++i) {
        const auto it = _celdas.find(orden.at(i));
        if (it == _celdas.end())
            continue;
        // Cells are placed in content coordinates, hence the added margins. The last argument
        // picks the shorter movement with its own curve for cards that make way during a drag.
        it->second->irA(rectCelda(i).translated(m.left(), m.top()), animar, _arrastrada.has_value());
    }
    // The landing card travels over the others, so it goes back on top after each layout.
    if (_aterrizaje) {
        if (const auto it = _celdas.find(*_aterrizaje); it != _celdas.end())
            it->second->raise();
    }
    // Píldora de pista: centrada, a (margen inferior − 8) del fondo si ese margen pasa de 40, si no a 24.
    const double abajo = m.bottom() > 40 ? m.bottom() - 8 : 24;
    // The widget takes the whole width and the pill centres itself when painting. With a bottom
    // margin of 60 it ends 52 px above the bottom.
    const QSize s = _pildora->tamano();
    _pildora->setGeometry(0, qRound(height() - abajo - s.height() - 30), width(), s.height() + 30);
}

bool GridReordenable::arrastrable(const QString& clave) const
{
    // Without a listener for the new order there is no dragging at all. A card without a section
    // can't be dragged either, but it can still be a destination.
    return static_cast<bool>(_opciones.onReordenar) && _opciones.secciones.contains(clave);
}

// Presses return false, so controls inside the cards keep working; moves and the left release are
// consumed only once a card is being dragged. The viewport is watched just for its size.
bool GridReordenable::eventFilter(QObject* objeto, QEvent* evento)
{
    const auto tipo = evento->type();
    if (objeto == _vista->viewport()) {
        if (tipo == QEvent::Resize)
            disponer(false);
        return false;
    }
    if (tipo != QEvent::MouseButtonPress && tipo != QEvent::MouseMove && tipo != QEvent::MouseButtonRelease)
        return false;
    auto* raton = static_cast<QMouseEvent*>(evento);
    const QPoint global = raton->globalPosition().toPoint();

    if (tipo == QEvent::MouseButtonPress) {
        if (raton->button() != Qt::LeftButton || _arrastrada)
            return false;
        // La celda de la tarjeta pulsada.
        QObject* o = objeto;
        // Celda has no Q_OBJECT, so it is recognised with dynamic_cast. A press that a child
        // ignores goes on to its parents and rewrites _pulsacion each time, so the widget kept is
        // the last one that received it.
        while (o && !dynamic_cast<Celda*>(o))
            o = o->parent();
        auto* celda = dynamic_cast<Celda*>(o);
        if (!celda || !arrastrable(celda->clave()))
            return false;
        _pulsacion = Pulsacion{celda->clave(), global, qobject_cast<QWidget*>(objeto)};
        _ultimoGlobal = global;
        return false;
    }

    if (tipo == QEvent::MouseMove) {
        if (_arrastrada) {
            const double dx = _ultimoGlobal ? global.x() - _ultimoGlobal->x() : 0;
            _ultimoGlobal = global;
            moverArrastre(global, dx);
            return true;
        }
        // Below 3 px, adding both axes, it is still a click: (1, 1) adds up to 2, while (2, 1)
        // reaches 3 and starts the drag.
        if (_pulsacion && (raton->buttons() & Qt::LeftButton) &&
            (global - _pulsacion->global).manhattanLength() >= 3) {
            const auto it = _celdas.find(_pulsacion->clave);
            if (it == _celdas.end())
                return false;
            // El widget pulsado suelta su pulsación fuera de sí: no cuenta como clic.
            if (QWidget* pulsado = _pulsacion->widget) {
                QMouseEvent suelta(QEvent::MouseButtonRelease, QPointF(-10000, -10000),
                                   QPointF(-10000, -10000), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
                // The filter is removed while the false release is sent; otherwise this same
                // function would take it as the end of the gesture and clear _pulsacion, which is
                // read just below.
                pulsado->removeEventFilter(this);
                QApplication::sendEvent(pulsado, &suelta);
                pulsado->installEventFilter(this);
            }
            // Measured from the point of the press and not from the current one, so the copy keeps
            // the pressed spot of the card under the pointer.
            const QPointF agarre = QPointF(_pulsacion->global - it->second->mapToGlobal(QPoint(0, 0)));
            const QString clave = _pulsacion->clave;
            _pulsacion.reset();
            empezarArrastre(clave, global, agarre);
            _ultimoGlobal = global;
            // Zero speed, so that the distance spent reaching the threshold doesn't tilt the card.
            moverArrastre(global, 0);
            return true;
        }
        return false;
    }

    // Suelta.
    _pulsacion.reset();
    // Releasing another button clears the pending press but doesn't end the drag.
    if (_arrastrada && raton->button() == Qt::LeftButton) {
        terminarArrastre(global);
        return true;
    }
    return false;
}

// Clears what an earlier drag left and starts from the items' order. moverArrastre has to follow,
// because _puntero is empty until then and colocarArrastrada does nothing without it.
void GridReordenable::empezarArrastre(const QString& clave, QPoint global, QPointF agarre)
{
    Q_UNUSED(global);
    _arrastrada = clave;
    _aterrizaje.reset();
    _ordenTrabajo = clavesItems();
    _puntero.reset();
    _destinoResaltado.reset();
    _candidato.reset();
    _velocidadX = 0;
    _inclinacion = 0;
    _agarre = agarre;

    // Copia levantada del tamaño de la celda.
    if (QWidget* t = tarjeta(clave)) {
        delete _levantada;
        const QPixmap imagen = t->grab();
        // The copy is a child of the grid and not of _contenido, so scrolling doesn't move it and
        // the viewport doesn't clip it.
        _levantada = new GridReordenableInterno::TarjetaLevantada(imagen, this);
        _levantada->show();
        _levantada->raise();
    }
    if (_tic)
        _tic->deleteLater();
    _tic = new Temporizador(this);
    _tic->setIntervalo(std::chrono::milliseconds(16));
    connect(_tic, &Temporizador::disparado, this, &GridReordenable::tic);
    _tic->iniciar();
    actualizarAspecto();
}

void GridReordenable::moverArrastre(QPoint global, double dx)
{
    _puntero = global;
    // Smoothed speed, where each move closes 35 % of the difference: from 0, two moves of 20 px
    // give 7 and then 11.55.
    _velocidadX = _velocidadX + (dx - _velocidadX) * 0.35;
    if (_levantada)
        _levantada->colocar(QPointF(mapFromGlobal(global)) - _agarre);
    colocarArrastrada();
}

void GridReordenable::tic()
{
    // The tilt aims at up to 0.11 rad, about 6.3°, and closes a fifth of the distance per tick. A
    // still pointer sends no moves, so the speed must decay here for the card to straighten.
    const double objetivo = qBound(-0.11, _velocidadX * 0.012, 0.11);
    _inclinacion = _inclinacion + (objetivo - _inclinacion) * 0.2;
    _velocidadX *= 0.82;
    if (_levantada)
        _levantada->setInclinacion(_inclinacion);
    // The wait at the edge of a destination ends by time, and a still pointer sends no events, so
    // the check is repeated from here.
    if (_candidato)
        colocarArrastrada();
    if (!_puntero)
        return;
    QScrollBar* barra = _vista->verticalScrollBar();
    const double y = _vista->viewport()->mapFromGlobal(*_puntero).y();
    const double alto = _vista->viewport()->height();
    constexpr double zona = 80;
    double paso = 0;
    // The step grows as the pointer goes into the 80 px zone: halfway, at 40 px, it is 10 px per
    // tick, and from the edge outwards 20. The upper zone begins after margenSuperiorScroll.
    const double arriba = _opciones.margenSuperiorScroll + zona;
    if (y < arriba)
        paso = -20 * qBound(0.0, (arriba - y) / zona, 1.0);
    else if (y > alto - zona)
        paso = 20 * qBound(0.0, (y - (alto - zona)) / zona, 1.0);
    if (paso != 0) {
        const int antes = barra->value();
        barra->setValue(qBound(barra->minimum(), qRound(antes + paso), barra->maximum()));
        // Scrolling changes the slot under a pointer that hasn't moved, so the place is computed
        // again, but not when the bar is already at its limit.
        if (barra->value() != antes)
            colocarArrastrada();
    }
}

// Turns the pointer into a slot and moves the card there in _ordenTrabajo. With cells of 235 ×
// 150, spacing 20 and 4 columns, the point (300, 200) is column 1, row 1, index 5. The index may
// fall beyond the last card; the section limits correct it below.
void GridReordenable::colocarArrastrada()
{
    if (!_arrastrada || !_ordenTrabajo || !_puntero)
        return;
    const QPointF p = aCaja(*_puntero);
    const int columna =
        qBound(0, int(std::floor(p.x() / (_anchoCelda + _opciones.espaciado))), _columnas - 1);
    const int fila = qMax(0, int(std::floor(p.y() / (_opciones.altoCelda + _opciones.espaciado))));
    const int indice = fila * _columnas + columna;
    // This check goes first: if cards moved while a destination is being chosen, it would slip
    // away from under the pointer.
    if (comprobarDestino(indice, p))
        return;
    const int seccion = _opciones.secciones.value(*_arrastrada, -1);
    int primero = -1, ultimo = -1;
    for (int i = 0; i < int(_ordenTrabajo->size()); ++i) {
        if (_opciones.secciones.value(_ordenTrabajo->at(i), -1) == seccion) {
            if (primero < 0)
                primero = i;
            ultimo = i;
        }
    }
    if (primero < 0)
        return;
    // The card stays between the first and last positions of its section: with sections 0, 0, 1,
    // 1, 1, a card of section 1 over index 0 goes to 2. The cards of a section are expected to be
    // contiguous.
    const int destino = qBound(primero, indice, ultimo);
    const int actual = int(_ordenTrabajo->indexOf(*_arrastrada));
    if (actual != destino && actual >= 0) {
        // destino is the final index and needs no correction after the removal: moving A to 2 in A
        // B C D gives B C A D.
        _ordenTrabajo->removeAt(actual);
        _ordenTrabajo->insert(destino, *_arrastrada);
        disponer(true);
    }
}

// Returns true when reordering must wait. The centre of a destination, 64 % of its width and
// height, highlights it and holds for as long as the pointer stays; the rest of the cell holds for
// 320 ms and then lets the cards move. In a 235 × 150 cell the centre is 150.4 × 96.
bool GridReordenable::comprobarDestino(int indice, QPointF p)
{
    const std::optional<QString> antes = _destinoResaltado;
    std::optional<QString> candidato;
    if (indice < int(_ordenTrabajo->size()))
        candidato = _ordenTrabajo->at(indice);
    bool retener = false;
    if (!candidato || candidato == _arrastrada || !_opciones.destinos.contains(*candidato)) {
        _candidato.reset();
        _destinoResaltado.reset();
    } else {
        const QRectF celda = rectCelda(indice);
        const QRectF central(celda.center().x() - celda.width() * 0.32,
                             celda.center().y() - celda.height() * 0.32, celda.width() * 0.64,
                             celda.height() * 0.64);
        if (central.contains(p)) {
            _destinoResaltado = candidato;
            // Without a candidate, the 320 ms start again when the pointer goes from the centre to
            // the edge.
            _candidato.reset();
            retener = true;
        } else {
            const qint64 ahora = Reloj::actual().monotonoMs().count();
            if (_candidato != candidato) {
                _candidato = candidato;
                _candidatoDesdeMs = ahora;
            }
            retener = ahora - _candidatoDesdeMs < 320;
            _destinoResaltado.reset();
        }
    }
    if (_destinoResaltado != antes)
        actualizarAspecto();
    return retener;
}

void GridReordenable::terminarArrastre(QPoint global)
{
    // The receivers and callbacks below run outside code that may destroy the grid; vivo tells
    // whether its members can still be used.
    QPointer<GridReordenable> vivo(this);
    if (_tic) {
        _tic->detener();
        _tic->deleteLater();
        _tic = nullptr;
    }
    _candidato.reset();
    const QString clave = *_arrastrada;
    // Top left corner of the lifted copy without margins, so that it can be compared with
    // rectCelda.
    const QPointF suelta = aCaja(global) - _agarre + QPointF(0, 0);
    delete _levantada;
    _levantada = nullptr;

    // Un receptor fuera de la rejilla que acepta la tarjeta: la rejilla no informa de nada.
    bool aceptadaFuera = false;
    // Goes up from the widget under the pointer to the first receiver. Reaching the grid, or
    // starting inside it, means the drop is its own. A receiver that refuses also ends the search,
    // and the drop then follows the normal path.
    for (QWidget* w = QApplication::widgetAt(global); w; w = w->parentWidget()) {
        if (w == this || isAncestorOf(w))
            break;
        if (auto* receptor = dynamic_cast<DestinoArrastreTarjeta*>(w)) {
            aceptadaFuera = receptor->recibirTarjeta(clave);
            break;
        }
    }
    if (!aceptadaFuera) {
        if (_destinoResaltado) {
            const QString destino = *_destinoResaltado;
            if (const auto it = _celdas.find(destino); it != _celdas.end())
                it->second->rebotar();
            if (_opciones.onSoltarEnDestino)
                _opciones.onSoltarEnDestino(clave, destino);
        } else if (_ordenTrabajo) {
            const QStringList orden = *_ordenTrabajo;
            const bool cambiado = orden != clavesItems();
            const int i = int(orden.indexOf(clave));
            if (i >= 0) {
                if (const auto it = _celdas.find(clave); it != _celdas.end()) {
                    _aterrizaje = clave;
                    const QPointF esquina = rectCelda(i).topLeft();
                    // The landing begins where the copy was let go: with its corner at (300, 200)
                    // and the slot at (255, 170), the offset is (45, 30).
                    it->second->aterrizar(suelta - esquina, _inclinacion - 0.012);
                }
            }
            if (cambiado && _opciones.onReordenar) {
                // Cards without a section take part in the layout but not in the report, which can
                // therefore be shorter than the list of items.
                QStringList informe;
                for (const QString& c : orden) {
                    if (_opciones.secciones.contains(c))
                        informe << c;
                }
                _opciones.onReordenar(informe);
            }
        }
    }
    if (!vivo)
        return;
    // The drag state is still set during the callbacks, so an actualizar called from them keeps
    // showing the working order if the keys match. Once it is cleared, _items rules again: if the
    // owner didn't supply the new order, the cards go back to their former places.
    _arrastrada.reset();
    _ordenTrabajo.reset();
    _puntero.reset();
    _destinoResaltado.reset();
    disponer(true);
    actualizarAspecto();
}

void GridReordenable::actualizarAspecto()
{
    const int seccion = _arrastrada ? _opciones.secciones.value(*_arrastrada, -1) : -1;
    for (auto& [clave, celda] : _celdas) {
        double escala = 1, opacidad = 1;
        // An empty _destinoResaltado differs from every key. Cards of the same section and
        // destinations fade slightly and the rest drop to 0.38; the dragged card and the
        // highlighted destination keep their full strength.
        if (_arrastrada && clave != *_arrastrada && clave != _destinoResaltado) {
            const bool misma =
                _opciones.secciones.contains(clave) && _opciones.secciones.value(clave) == seccion;
            if (misma || _opciones.destinos.contains(clave)) {
                escala = 0.985;
                opacidad = 0.92;
            } else {
                escala = 0.95;
                opacidad = 0.38;
            }
        }
        // These three calls ignore an unchanged value, so the loop can visit all the cells without
        // restarting their animations.
        celda->setAtenuado(escala, opacidad);
        celda->setResaltado(_destinoResaltado && clave == *_destinoResaltado);
        celda->setHueco(_arrastrada && clave == *_arrastrada);
    }
    // A highlighted destination takes priority over the text of the section. Outside a drag
    // seccion is -1, so the chain reaches the last branch and the pill hides.
    if (_destinoResaltado)
        _pildora->mostrar(true, Iconos::subirACarpeta, _opciones.textoSoltarEnDestino);
    else if (_arrastrada && seccion == 0)
        _pildora->mostrar(true, Iconos::chincheta, _opciones.textoSoltarFijados);
    else if (_arrastrada)
        _pildora->mostrar(true, Iconos::mover, _opciones.textoSoltar);
    else
        _pildora->mostrar(false, IconoMaterial(), QString());
    const QMarginsF& m = _opciones.margenes;
    const double abajo = m.bottom() > 40 ? m.bottom() - 8 : 24;
    const QSize s = _pildora->tamano();
    _pildora->setGeometry(0, qRound(height() - abajo - s.height() - 30), width(), s.height() + 30);
}

QString GridReordenable::textoPista() const
{
    // Empty as soon as the pill is told to hide, even if its fade-out is still running.
    return _pildora->texto();
}
