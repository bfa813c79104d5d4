#include "AparicionSuave.h"

#include "EfectoShell.h"
#include "Plataforma/Toolkit/Animacion.h"

#include "Plataforma/Toolkit/Temporizador.h"

AparicionSuave::AparicionSuave(QWidget* hijo, int retrasoMs, QWidget* padre)
    : QWidget(padre), _hijo(hijo), _anim(new Animacion(std::chrono::milliseconds(380), this)),
      _efecto(new EfectoShell(this))
{
    _anim->setCurva(Curva::salidaCubica());
    if (_hijo) {
        _hijo->setParent(this);
        _hijo->setGraphicsEffect(_efecto);
        _hijo->show();
    }
    _efecto->setOpacidad(0);
    connect(_anim, &Animacion::cambiado, this, &AparicionSuave::aplicar);
    // Acabada la entrada, el hijo se pinta como cualquier widget: con el efecto, cualquier repintado que lo
    // toque (un cursor que parpadea dentro, algo que late debajo) lo volvería a pintar entero en su imagen.
    connect(_anim, &Animacion::terminada, this, [this] {
        if (_hijo && _efecto && _hijo->graphicsEffect() == _efecto && _anim->valor() >= 1)
            _hijo->setGraphicsEffect(nullptr);
    });
    if (retrasoMs <= 0)
        empezar();
    else
        Temporizador::unaVez(std::chrono::milliseconds(retrasoMs), this, [this] { empezar(); });
    aplicar();
}

double AparicionSuave::progreso() const
{
    return _anim->valor();
}

void AparicionSuave::empezar()
{
    _empezada = true;
    _anim->adelante();
}

void AparicionSuave::aplicar()
{
    if (!_hijo || !_efecto)
        return;
    const double v = _anim->valorCurvado();
    _efecto->setOpacidad(qBound(0.0, Curva::salidaCubica()(_anim->valor()), 1.0));
    _efecto->setDesplazamiento(QPointF(0, (1 - v) * 0.08 * height()));
}

QSize AparicionSuave::sizeHint() const
{
    return _hijo ? _hijo->sizeHint() : QSize();
}

QSize AparicionSuave::minimumSizeHint() const
{
    return _hijo ? _hijo->minimumSizeHint() : QSize();
}

bool AparicionSuave::hasHeightForWidth() const
{
    return _hijo && _hijo->hasHeightForWidth();
}

int AparicionSuave::heightForWidth(int ancho) const
{
    return _hijo ? _hijo->heightForWidth(ancho) : -1;
}

bool AparicionSuave::event(QEvent* evento)
{
    // Sin disposición propia: cuando el hijo cambia de tamaño pedido (filas nuevas, chips que aparecen),
    // Qt solo avisa con esta petición; hay que pasarla hacia arriba o la tarjeta se queda con su alto viejo.
    if (evento->type() == QEvent::LayoutRequest) {
        updateGeometry();
        if (_hijo)
            _hijo->setGeometry(rect());
    }
    return QWidget::event(evento);
}

void AparicionSuave::resizeEvent(QResizeEvent*)
{
    if (_hijo)
        _hijo->setGeometry(rect());
    aplicar();
}
