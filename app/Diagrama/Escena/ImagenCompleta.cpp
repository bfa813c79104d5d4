/*
 * Shows content full-window over a dark barrier, with zoom, panning and a close button. The entry
 * function builds the view, inserts it in the host's overlay and gives it focus. One animation
 * drives opening and, in reverse, closing, and the view removes itself only when the reverse run
 * completes. Wheel, drag and double click all edit a single zoom transform, kept in the
 * coordinates of the content box, which painting applies before moving the content into place.
 */
#include "ImagenCompleta.h"

#include "Kit/Tokens.h"

#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Overlay.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QToolTip>
#include <QWheelEvent>
#include <QWidget>

#include <cmath>

using namespace std::chrono_literals;

namespace ImagenCompletaInterno {

// La barrera de foto, negra, y el botón de cerrar, blanco.
constexpr QRgb barrera = Tokens::negro;
constexpr QRgb blanco = Tokens::blanco;
constexpr double margen = 32;
constexpr double ladoBoton = 40;
constexpr double distanciaBoton = 16;

// Length of the longer transformed unit axis, so a plain 2.5 scale gives 2.5 and translation has
// no influence.
double escalaDe(const QTransform& t)
{
    return std::max(std::hypot(t.m11(), t.m12()), std::hypot(t.m21(), t.m22()));
}

// Blends the six affine entries one by one. Halfway from identity to a 2.5 scale gives 1.75.
QTransform mezcla(const QTransform& a, const QTransform& b, double t)
{
    const auto l = [t](double x, double y) { return x + (y - x) * t; };
    return {l(a.m11(), b.m11()), l(a.m12(), b.m12()), l(a.m21(), b.m21()),
            l(a.m22(), b.m22()), l(a.dx(), b.dx()),   l(a.dy(), b.dy())};
}

class Vista final : public QWidget
{
public:
    // A proportion of zero or less becomes 1, because areaContenido divides by it.
    Vista(const ConstructorCompleta& contenido, double proporcion, std::function<void()> alCerrar)
        : _proporcion(proporcion > 0 ? proporcion : 1), _alCerrar(std::move(alCerrar)),
          _entrada(new Animacion(240ms, this)), _zoomAnimado(new Animacion(260ms, this))
    {
        setAttribute(Qt::WA_NoSystemBackground);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(QStringLiteral("Cerrar"));
        _contexto.interactivo = true;
        // The content may hold on to this callback, so the guarded pointer turns it into a no-op
        // once the widget is gone.
        _contexto.repintar = [self = QPointer<QWidget>(this)] {
            if (self)
                self->update();
        };
        _contenido = contenido(_contexto);
        _entrada->setCurva(Curva::salidaCubica());
        _entrada->setCurvaInversa(Curva::entradaCubica());
        connect(_entrada, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
        connect(_entrada, &Animacion::estadoCambiado, this, [this](Animacion::Estado e) {
            // The opening run can complete too; _cerrando makes sure only a closing run ends the
            // view.
            if (e == Animacion::Estado::Completada && _cerrando)
                terminar();
        });
        _zoomAnimado->setCurva(Curva::salidaCubica());
        connect(_zoomAnimado, &Animacion::cambiado, this, [this](double) {
            _zoom = mezcla(_zoomDesde, _zoomHasta, _zoomAnimado->valorCurvado());
            update();
        });
        _entrada->adelante();
    }

    void cerrar()
    {
        // Further clicks or Escape presses during the exit are ignored.
        if (_cerrando)
            return;
        _cerrando = true;
        _entrada->atras();
    }

protected:
    // Largest centred box with the given proportion inside the margins, without zoom. In a 1064 by
    // 864 window the free area is 1000 by 800: proportion 2 gives 1000 by 500, while proportion 1
    // would need a height of 1000 and is cut to 800 by 800.
    QRectF areaContenido() const
    {
        const QRectF libre = QRectF(rect()).adjusted(margen, margen, -margen, -margen);
        QSizeF tam(libre.width(), libre.width() / _proporcion);
        if (tam.height() > libre.height())
            tam = QSizeF(libre.height() * _proporcion, libre.height());
        return {libre.center() - QPointF(tam.width() / 2, tam.height() / 2), tam};
    }
    QRectF areaBoton() const
    {
        return {width() - distanciaBoton - ladoBoton, distanciaBoton, ladoBoton, ladoBoton};
    }

    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        const double t = _entrada->valorCurvado();
        p.setOpacity(0.86 * t);
        p.fillRect(rect(), QColor::fromRgba(barrera));
        p.setOpacity(t);
        // Grows from 92 % to full size around the window centre, so halfway through the curve the
        // scale is 0.96.
        const double crece = 0.92 + 0.08 * t;
        p.translate(width() / 2.0, height() / 2.0);
        p.scale(crece, crece);
        p.translate(-width() / 2.0, -height() / 2.0);
        const QRectF area = areaContenido();
        p.save();
        p.setClipRect(rect());
        // Combined with the entry scale already set. Points go through the zoom first and the
        // shift to the box afterwards, which is why the mouse handlers subtract the corner of the
        // box. The surrounding save and restore keep the zoom off the close button.
        p.setTransform(_zoom * QTransform::fromTranslate(area.x(), area.y()), true);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        ContextoPintura c;
        c.diagrama = &_contexto;
        c.tiempoMs = Reloj::actual().monotonoMs().count();
        c.anfitrion = this;
        if (_contenido) {
            _contenido->fijarRect(QRectF(QPointF(), area.size()));
            _contenido->pintar(p, c);
        }
        p.restore();
        // El botón de cerrar: disco blanco al 14 % con una cruz blanca.
        const QRectF b = areaBoton();
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        QColor disco = QColor::fromRgba(blanco);
        disco.setAlphaF(0.14f);
        p.setBrush(disco);
        p.drawEllipse(b);
        p.setPen(QPen(QColor::fromRgba(blanco), 2.4, Qt::SolidLine, Qt::RoundCap));
        const QRectF x = b.adjusted(13, 13, -13, -13);
        p.drawLine(x.topLeft(), x.bottomRight());
        p.drawLine(x.topRight(), x.bottomLeft());
        // Animated content keeps itself going by asking for another paint from each one, and the
        // chain stops when it reports no animation.
        if (_contenido && _contenido->animado(c.tiempoMs))
            update();
    }

    void mousePressEvent(QMouseEvent* e) override
    {
        _pulsadoEn = e->position();
        _ultimo = e->position();
        _arrastrado = false;
    }
    void mouseMoveEvent(QMouseEvent* e) override
    {
        if (!(e->buttons() & Qt::LeftButton))
            return;
        const QPointF d = e->position() - _ultimo;
        _ultimo = e->position();
        // Movement adds up from the press point, not from the last event. An offset of (3, 2)
        // measures 5 and already makes it a drag, so the release will not close the view.
        if ((e->position() - _pulsadoEn).manhattanLength() > 4)
            _arrastrado = true;
        // Content at its resting scale stays put. The shift is appended after the scale, so the
        // image follows the pointer one to one at any zoom.
        if (escalaDe(_zoom) > 1.0001) {
            _zoom = _zoom * QTransform::fromTranslate(d.x(), d.y());
            update();
        }
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        if (_arrastrado)
            return;
        if (areaBoton().contains(e->position()) || !areaContenido().contains(e->position()))
            cerrar();
    }
    void mouseDoubleClickEvent(QMouseEvent* e) override
    {
        if (areaBoton().contains(e->position()))
            return;
        const QPointF punto = e->position() - areaContenido().topLeft();
        // Both ends are set before the animation is rewound, because its change handler reads
        // them.
        _zoomDesde = _zoom;
        _zoomHasta = zoomDobleToque(_zoom, punto);
        _zoomAnimado->setValor(0);
        _zoomAnimado->adelante();
    }
    void wheelEvent(QWheelEvent* e) override
    {
        e->accept();
        const double dy = -e->angleDelta().y() * 100.0 / 120.0;
        const double actual = escalaDe(_zoom);
        // The exponential makes each notch multiply the scale: 120 units up give dy = -100 and a
        // factor of about 1.22, the same ratio at any zoom. The result stays between 1 and 8.
        const double nueva = std::clamp(actual * std::exp(-dy * 0.002), 1.0, 8.0);
        const QPointF punto = e->position() - areaContenido().topLeft();
        const double f = nueva / actual;
        // Moves the pointer's position to the origin, scales and moves back, so the spot under the
        // pointer stays still.
        _zoom = _zoom * QTransform::fromTranslate(-punto.x(), -punto.y()) * QTransform::fromScale(f, f) *
                QTransform::fromTranslate(punto.x(), punto.y());
        // Back at the resting scale any leftover panning is dropped and the content is centred
        // again.
        if (nueva <= 1.0001)
            _zoom = QTransform();
        update();
    }
    bool event(QEvent* e) override
    {
        if (e->type() == QEvent::ToolTip) {
            auto* ayuda = static_cast<QHelpEvent*>(e);
            if (areaBoton().contains(ayuda->pos()))
                QToolTip::showText(ayuda->globalPos(), QStringLiteral("Cerrar"), this);
            else
                QToolTip::hideText();
            return true;
        }
        return QWidget::event(e);
    }
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_Escape)
            cerrar();
    }

private:
    void terminar()
    {
        // Copied to a local so that the callback does not depend on the member after the view has
        // been handed over for removal.
        const auto alCerrar = _alCerrar;
        if (Overlay* capa = Overlay::de(this))
            capa->quitar(this);
        else
            deleteLater();
        if (alCerrar)
            alCerrar();
    }

    std::unique_ptr<NodoDiagrama> _contenido;
    double _proporcion;
    std::function<void()> _alCerrar;
    ContextoDiagrama _contexto;
    Animacion* _entrada;
    Animacion* _zoomAnimado;
    QTransform _zoom;
    QTransform _zoomDesde;
    QTransform _zoomHasta;
    bool _cerrando = false;
    QPointF _pulsadoEn;
    QPointF _ultimo;
    bool _arrastrado = false;
};

} // namespace ImagenCompletaInterno

// Toggles: anything zoomed beyond 1.01 returns to identity, otherwise it zooms to 2.5 with the
// touched point fixed. For (100, 40), scaling gives (250, 100) and the shift of (-150, -60) brings
// it back to (100, 40).
QTransform zoomDobleToque(const QTransform& actual, QPointF punto)
{
    if (ImagenCompletaInterno::escalaDe(actual) > 1.01)
        return {};
    return QTransform::fromScale(2.5, 2.5) * QTransform::fromTranslate(-1.5 * punto.x(), -1.5 * punto.y());
}

bool mostrarImagenCompleta(QWidget* anfitrion, const ConstructorCompleta& contenido, double proporcion,
                           std::function<void()> alCerrar)
{
    // Without a host, an overlay or a builder nothing is created, and alCerrar is not called.
    Overlay* capa = anfitrion ? Overlay::de(anfitrion) : nullptr;
    if (!capa || !contenido)
        return false;
    auto* vista = new ImagenCompletaInterno::Vista(contenido, proporcion, std::move(alCerrar));
    capa->insertar(vista, Overlay::Ajuste::Llenar);
    // Focus comes after insertion and lets Escape reach the view.
    vista->setFocus();
    return true;
}
