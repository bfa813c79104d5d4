/*
 * Shows or hides one widget by animating the fixed height of the section around it. The
 * animation's curved value scales the content's natural height in sizeHint(), and ajustar()
 * applies the result on every change. The content keeps its full height throughout, so it is
 * uncovered rather than squeezed.
 */
#include "SeccionCreciente.h"

#include "Plataforma/Toolkit/Animacion.h"

#include <QEvent>

#include <cmath>

using namespace std::chrono_literals;

SeccionCreciente::SeccionCreciente(QWidget* contenido, QWidget* padre)
    : QWidget(padre), _contenido(contenido), _crecer(new Animacion(400ms, this))
{
    _contenido->setParent(this);
    _crecer->setCurva(Curva::entradaSalida());
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    connect(_crecer, &Animacion::cambiado, this, [this] { ajustar(); });
    ajustar();
}

double SeccionCreciente::valor() const
{
    return _crecer->valorCurvado();
}

void SeccionCreciente::mostrar(bool visible, bool animar)
{
    // Repeating the current state with animation does nothing, but repeating it without animation
    // still cuts a running one short and jumps to its end.
    if (visible == _abierta && (animar || !_crecer->animando()))
        return;
    _abierta = visible;
    if (!animar)
        _crecer->setValor(visible ? 1.0 : 0.0);
    else if (visible)
        _crecer->adelante();
    else
        _crecer->atras();
    ajustar();
}

QSize SeccionCreciente::sizeHint() const
{
    const QSize natural = _contenido->sizeHint();
    // A natural height of 120 at value 0.5 gives 60; a value of 1.2 is clamped and gives 120.
    return QSize(natural.width(),
                 static_cast<int>(std::lround(natural.height() * std::clamp(valor(), 0.0, 1.0))));
}

QSize SeccionCreciente::minimumSizeHint() const
{
    return QSize(0, sizeHint().height());
}

void SeccionCreciente::ajustar()
{
    const int alto = sizeHint().height();
    setFixedHeight(alto);
    // When opening starts the height is still 0, so _abierta keeps the section visible; when
    // closing, it hides only once the height reaches 0.
    setVisible(alto > 0 || _abierta);
    updateGeometry();
}

void SeccionCreciente::resizeEvent(QResizeEvent*)
{
    // El contenido tiene siempre su altura natural, anclado arriba; lo que sobra queda recortado.
    _contenido->setGeometry(0, 0, width(), _contenido->sizeHint().height());
}

bool SeccionCreciente::event(QEvent* evento)
{
    if (evento->type() == QEvent::LayoutRequest) {
        ajustar();
        // Repeated here because new content need not change the section's own size, and then
        // resizeEvent() would not run.
        _contenido->setGeometry(0, 0, width(), _contenido->sizeHint().height());
    }
    return QWidget::event(evento);
}
