#include "FundidoCruzado.h"

#include "Main/Shell/EfectoShell.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QPainter>

FundidoCruzado* FundidoCruzado::antesDeCambiar(QWidget* widget, std::chrono::milliseconds duracion,
                                               double escalaDesde)
{
    if (!widget || !widget->parentWidget() || !widget->isVisible() ||
        Movimiento::instancia().animacionesDesactivadas())
        return nullptr;
    if (FundidoCruzado* previo = de(widget))
        previo->terminar();
    return new FundidoCruzado(widget->grab(), widget, duracion, escalaDesde);
}

FundidoCruzado::FundidoCruzado(QPixmap anterior, QWidget* widget, std::chrono::milliseconds duracion,
                               double escalaDesde)
    : QWidget(widget->parentWidget()), _anterior(std::move(anterior)), _widget(widget),
      _escalaDesde(escalaDesde), _anim(new Animacion(duracion, this))
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(widget->geometry());
    seguir(widget);
    connect(_anim, &Animacion::cambiado, this, [this] { _aplicar(); });
    connect(_anim, &Animacion::terminada, this, [this] { terminar(); });
    show();
    raise();
    _anim->adelante(0.0);
}

void FundidoCruzado::seguir(QWidget* nuevo)
{
    if (_widget && _efecto && _widget->graphicsEffect() == _efecto)
        _widget->setGraphicsEffect(nullptr);
    _widget = nuevo;
    _efecto = nullptr;
    if (!nuevo)
        return;
    _efecto = new EfectoShell;
    nuevo->setGraphicsEffect(_efecto);
    nuevo->setProperty("fundidoCruzado", QVariant::fromValue<QObject*>(this));
    // La foto sigue encima de la vista nueva, que se acaba de crear (y quedaría por encima de ella).
    raise();
    _aplicar();
}

FundidoCruzado* FundidoCruzado::de(const QWidget* widget)
{
    if (!widget)
        return nullptr;
    auto* f = qobject_cast<FundidoCruzado*>(widget->property("fundidoCruzado").value<QObject*>());
    return f && f->_widget == widget && f->isVisible() ? f : nullptr;
}

double FundidoCruzado::progreso() const
{
    return _anim->valor();
}

void FundidoCruzado::terminar()
{
    if (_widget && _efecto && _widget->graphicsEffect() == _efecto)
        _widget->setGraphicsEffect(nullptr);
    _efecto = nullptr;
    hide();
    deleteLater();
}

void FundidoCruzado::_aplicar()
{
    const double e = Curva::salida()(progreso());
    if (_widget && _efecto && _widget->graphicsEffect() == _efecto) {
        _efecto->setOpacidad(e);
        if (_escalaDesde != 1.0)
            _efecto->setEscala(_escalaDesde + (1 - _escalaDesde) * e);
    }
    update();
}

void FundidoCruzado::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setOpacity(1 - Curva::entrada()(progreso()));
    p.drawPixmap(QPointF(0, 0), _anterior);
}
