/*
 * Paints a bottom bar with a back button on the left and up to two action buttons on the right.
 * The bar keeps the callbacks and passes its state to the buttons through a single update method,
 * which the constructor also uses. Each button measures and paints itself according to its kind,
 * and runs its own fades and spinner. Mouse releases and the bar's press methods end in the same
 * check, so a faded out back button or a main button that is saving ignores both.
 */
#include "BarraInferiorAsistente.h"

#include "Kit/Efectos/EfectoShell.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "TokensAsistente.h"

#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QMouseEvent>
#include <QPainter>

using namespace Qt::StringLiterals;

namespace BarraInferiorAsistenteInterno {

// Decides the width and painting of a button, and whether saving blocks it.
enum class Tipo
{
    Atras,
    Siguiente,
    Principal
};

// Botón pintado de la barra.
class Boton : public QWidget
{
public:
    Boton(Tipo tipo, IconoMaterial icono, std::function<void()> accion, QWidget* padre)
        : QWidget(padre), _tipo(tipo), _icono(icono), _accion(std::move(accion)),
          _visible(new Animacion(std::chrono::milliseconds(200), this)),
          _espera(new Animacion(std::chrono::milliseconds(200), this)),
          _giro(new Animacion(std::chrono::milliseconds(1000), this))
    {
        setCursor(Qt::PointingHandCursor);
        _visible->setValor(1);
        _espera->setValor(0);
        // Each animation step repaints the button; qOverload picks the update without arguments
        // among its overloads.
        for (Animacion* a : {_visible, _espera, _giro})
            connect(a, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    }

    void setTexto(const QString& texto)
    {
        _texto = texto;
        // El texto pintado, también para los lectores de pantalla.
        setAccessibleName(texto);
        // The width depends on the text, so the layout has to ask for sizeHint again.
        updateGeometry();
        update();
    }
    void setSecundario(bool s)
    {
        _secundario = s;
        update();
    }
    // Fades the button without hiding the widget, so it keeps its place in the layout. Repeating
    // the current state returns early and does not restart the fade.
    void setInvisible(bool invisible)
    {
        if (invisible == _invisible)
            return;
        _invisible = invisible;
        invisible ? _visible->atras() : _visible->adelante();
    }
    // The fade between label and spinner runs apart from the rotation: _espera says how much of
    // the spinner shows, _giro where it points. Repeated calls with the same value leave both
    // running undisturbed.
    void setGuardando(bool g)
    {
        if (g == _guardando)
            return;
        _guardando = g;
        if (g) {
            _espera->adelante();
            _giro->repetir(false);
        } else {
            _espera->atras();
            _giro->detener();
        }
    }
    // Saving blocks just the main button; the other two still respond. The invisible flag counts
    // from the moment the fade starts, not when it ends.
    bool acepta() const { return !_invisible && !(_tipo == Tipo::Principal && _guardando); }
    void pulsar()
    {
        if (acepta() && _accion)
            _accion();
    }

    // These sums must match the offsets and fonts in paintEvent, or the text gets cut or the
    // margins go uneven. For Siguiente, a 60 px text gives 20 + 60 + 6 + 18 + 20 = 124. Rounding
    // up keeps the last fraction of the text.
    QSize sizeHint() const override
    {
        using namespace Tokens;
        switch (_tipo) {
        case Tipo::Atras: {
            const QFontMetricsF m(fuente(14, 500));
            return QSize(qCeil(14 + 18 + 6 + m.horizontalAdvance(u"Atrás"_s) + 14), 46);
        }
        case Tipo::Siguiente: {
            const QFontMetricsF m(fuente(14, 600));
            return QSize(qCeil(20 + m.horizontalAdvance(_texto) + 6 + 18 + 20), 46);
        }
        case Tipo::Principal: {
            const QFontMetricsF m(fuente(14.5, 600));
            return QSize(qCeil(22 + 19 + 8 + m.horizontalAdvance(_texto) + 22), 46);
        }
        }
        return {};
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // Releasing outside the button cancels the press, as Qt still delivers that release here.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            pulsar();
    }

    void paintEvent(QPaintEvent*) override
    {
        using namespace Tokens;
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF r = QRectF(rect());
        switch (_tipo) {
        case Tipo::Atras: {
            p.setOpacity(_visible->valor());
            const QColor gris = QColor::fromRgba(textoTenue);
            Iconos::flechaAtras.pintar(p, QRectF(14, (height() - 18) / 2.0, 18, 18), 18, gris);
            p.setPen(gris);
            p.setFont(fuente(14, 500));
            p.drawText(r.adjusted(14 + 18 + 6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, u"Atrás"_s);
            break;
        }
        case Tipo::Siguiente: {
            const QColor texto = _secundario ? QColor::fromRgba(textoFuerte) : QColor::fromRgba(blanco);
            p.setBrush(_secundario ? QColor::fromRgba(blanco) : QColor::fromRgba(rojoMarca));
            p.setPen(_secundario ? QPen(QColor::fromRgba(TokensAsistente::bordeBotonSecundario), 1)
                                 : QPen(Qt::NoPen));
            p.drawRoundedRect(r.adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
            p.setPen(texto);
            p.setFont(fuente(14, 600));
            // Leaves room for the gap, the arrow and the right margin. In a button 124 px wide the
            // text runs from 20 to 80 and the arrow from 86 to 104.
            const QRectF t = r.adjusted(20, 0, -20 - 6 - 18, 0);
            p.drawText(t, Qt::AlignLeft | Qt::AlignVCenter, _texto);
            Iconos::flechaAdelante.pintar(p, QRectF(r.right() - 20 - 18, (height() - 18) / 2.0, 18, 18), 18,
                                          texto);
            break;
        }
        case Tipo::Principal: {
            p.setPen(Qt::NoPen);
            // The background dims at once when saving starts, while the content above it fades
            // gradually.
            p.setBrush(conAlfa(rojoMarca, _guardando ? 0.5 : 1.0));
            p.drawRoundedRect(r, 12, 12);
            // Both contents overlap during the fade: at 0.3 the icon and text are painted at 70 %
            // and the ring at 30 %. At either end one of them is skipped.
            const double e = _espera->valor();
            if (e < 1) {
                p.save();
                p.setOpacity(1 - e);
                _icono.pintar(p, QRectF(22, (height() - 19) / 2.0, 19, 19), 19, QColor::fromRgba(blanco));
                p.setPen(QColor::fromRgba(blanco));
                p.setFont(fuente(14.5, 600));
                p.drawText(r.adjusted(22 + 19 + 8, 0, -22, 0), Qt::AlignLeft | Qt::AlignVCenter, _texto);
                p.restore();
            }
            if (e > 0) {
                p.setOpacity(e);
                QPen pluma(QColor::fromRgba(blanco), 2);
                pluma.setCapStyle(Qt::RoundCap);
                p.setPen(pluma);
                p.setBrush(Qt::NoBrush);
                const QRectF aro(r.center().x() - 10, r.center().y() - 10, 20, 20);
                // Qt measures arcs in sixteenths of a degree, and negative angles go clockwise. A
                // _giro of 0.25 gives -1440, a quarter turn clockwise, and the arc spans 270
                // degrees, leaving a gap that makes the turn visible. The 1 px inset keeps the 2
                // px stroke inside the 20 px ring.
                p.drawArc(aro.adjusted(1, 1, -1, -1), qRound(-360 * 16 * _giro->valor()), 270 * 16);
            }
            break;
        }
        }
    }

private:
    Tipo _tipo;
    IconoMaterial _icono;
    std::function<void()> _accion;
    QString _texto;
    bool _secundario = false;
    bool _invisible = false;
    bool _guardando = false;
    Animacion* _visible;
    Animacion* _espera;
    Animacion* _giro;
};

} // namespace BarraInferiorAsistenteInterno

using BarraInferiorAsistenteInterno::Boton;
using BarraInferiorAsistenteInterno::Tipo;

BarraInferiorAsistente::BarraInferiorAsistente(
    bool esPrimero, std::function<void()> onAtras, std::optional<QString> textoSiguiente,
    std::function<void()> onSiguiente, bool siguienteSecundario, std::optional<QString> textoPrincipal,
    IconoMaterial iconoPrincipal, std::function<void()> onPrincipal, bool guardando, QWidget* padre)
    : QWidget(padre), _esPrimero(esPrimero), _onAtras(std::move(onAtras)),
      _onSiguiente(std::move(onSiguiente)), _onPrincipal(std::move(onPrincipal)), _guardando(guardando)
{
    auto* fila = new QHBoxLayout(this);
    // The 12 px above keep the buttons clear of the 4 px shadow strip. With buttons 46 px high,
    // the bar asks for 12 + 46 + 12 = 70 px.
    fila->setContentsMargins(16, 12, 16, 12);
    fila->setSpacing(0);
    // The three wrappers look up the bar's callback at the time of the press, and an empty one
    // does nothing.
    _atras = new Boton(
        Tipo::Atras, Iconos::flechaAtras,
        [this] {
            if (_onAtras)
                _onAtras();
        },
        this);
    _siguiente = new Boton(
        Tipo::Siguiente, Iconos::flechaAdelante,
        [this] {
            if (_onSiguiente)
                _onSiguiente();
        },
        this);
    _principal = new Boton(
        Tipo::Principal, iconoPrincipal,
        [this] {
            if (_onPrincipal)
                _onPrincipal();
        },
        this);
    // The gap is a widget so that it can be hidden together with a button; the row's own spacing
    // is 0.
    _hueco = new QWidget(this);
    _hueco->setFixedWidth(10);
    fila->addWidget(_atras);
    fila->addStretch(1);
    fila->addWidget(_siguiente);
    fila->addWidget(_hueco);
    fila->addWidget(_principal);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    static_cast<Boton*>(_atras)->setInvisible(esPrimero);
    actualizar(esPrimero, std::move(textoSiguiente), siguienteSecundario, std::move(textoPrincipal),
               guardando);
}

void BarraInferiorAsistente::actualizar(bool esPrimero, std::optional<QString> textoSiguiente,
                                        bool siguienteSecundario, std::optional<QString> textoPrincipal,
                                        bool guardando)
{
    _esPrimero = esPrimero;
    _guardando = guardando;
    auto* atras = static_cast<Boton*>(_atras);
    auto* siguiente = static_cast<Boton*>(_siguiente);
    auto* principal = static_cast<Boton*>(_principal);
    // The back button fades and keeps its space, while the other two leave the layout when they
    // have no text.
    atras->setInvisible(esPrimero);
    siguiente->setVisible(textoSiguiente.has_value());
    siguiente->setTexto(textoSiguiente.value_or(QString()));
    siguiente->setSecundario(siguienteSecundario);
    principal->setVisible(textoPrincipal.has_value());
    principal->setTexto(textoPrincipal.value_or(QString()));
    principal->setGuardando(guardando);
    // The gap is needed just between two buttons. With one alone it would add 10 px to the side
    // margin or between the stretch and the button.
    _hueco->setVisible(textoSiguiente.has_value() && textoPrincipal.has_value());
}

// Needs no visibility check here: the button is never hidden as a widget, and acepta rejects the
// press when it is faded out.
void BarraInferiorAsistente::pulsarAtras()
{
    static_cast<Boton*>(_atras)->pulsar();
}

void BarraInferiorAsistente::pulsarSiguiente()
{
    // Asks whether the button would show if the bar did, so this also works while the bar itself
    // is not on screen; isVisible would then be false.
    if (_siguiente->isVisibleTo(this))
        static_cast<Boton*>(_siguiente)->pulsar();
}

void BarraInferiorAsistente::pulsarPrincipal()
{
    if (_principal->isVisibleTo(this))
        static_cast<Boton*>(_principal)->pulsar();
}

void BarraInferiorAsistente::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // Sombra hacia arriba (negro al 6 %, 4 px, desenfoque 12) y fondo blanco.
    QLinearGradient sombra(0, 0, 0, 4);
    sombra.setColorAt(0, QColor::fromRgba(Tokens::transparente));
    sombra.setColorAt(1, QColor::fromRgba(TokensAsistente::sombraBarra));
    p.fillRect(QRectF(0, 0, width(), 4), sombra);
    p.fillRect(QRectF(0, 4, width(), height() - 4), QColor::fromRgba(Tokens::blanco));
}
