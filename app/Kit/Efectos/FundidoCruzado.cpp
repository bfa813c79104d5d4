#include "FundidoCruzado.h"

#include "EfectoShell.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Web/VistaWeb.h"

#include <QBackingStore>
#include <QPainter>

#include <cmath>

namespace FundidoCruzadoInterno {

// La foto de un widget con una vista web dentro, sin pintarlo de nuevo: lo que la ventana enseña ahora en su
// sitio, de la memoria de la ventana. Con la ventana compuesta con GL, Chromium compone sus vistas aparte y
// donde están queda el hueco transparente que la ventana les deja; sin GL (Qt Quick por software) lleva su
// último fotograma. Nula si la memoria de la ventana no es una imagen.
QPixmap fotoDeLaVentana(const QWidget* widget)
{
    QBackingStore* memoria = widget->window()->backingStore();
    if (!memoria || !memoria->paintDevice() || memoria->paintDevice()->devType() != QInternal::Image)
        return {};
    const QImage& imagen = *static_cast<const QImage*>(memoria->paintDevice());
    const double dpr = imagen.devicePixelRatio();
    const QRect zona(widget->mapTo(widget->window(), QPoint(0, 0)), widget->size());
    QImage recorte = imagen.copy(QRectF(QPointF(zona.topLeft()) * dpr, QSizeF(zona.size()) * dpr).toRect());
    recorte.setDevicePixelRatio(dpr);
    return QPixmap::fromImage(std::move(recorte));
}

} // namespace FundidoCruzadoInterno

FundidoCruzado* FundidoCruzado::antesDeCambiar(QWidget* widget, std::chrono::milliseconds duracion,
                                               double escalaDesde, double deslizarDesde)
{
    if (!widget || !widget->parentWidget() || !widget->isVisible() ||
        Movimiento::instancia().animacionesDesactivadas())
        return nullptr;
    if (FundidoCruzado* previo = de(widget))
        previo->terminar();
    QPixmap foto =
        VistaWeb::hayDentro(widget) ? FundidoCruzadoInterno::fotoDeLaVentana(widget) : widget->grab();
    if (foto.isNull())
        return nullptr;
    return new FundidoCruzado(std::move(foto), widget, duracion, escalaDesde, deslizarDesde);
}

FundidoCruzado::FundidoCruzado(QPixmap anterior, QWidget* widget, std::chrono::milliseconds duracion,
                               double escalaDesde, double deslizarDesde)
    : QWidget(widget->parentWidget()), _anterior(std::move(anterior)), _widget(widget),
      _escalaDesde(escalaDesde), _deslizarDesde(deslizarDesde), _anim(new Animacion(duracion, this))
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
    if (_terminado)
        return;
    if (_widget && _efecto && _widget->graphicsEffect() == _efecto)
        _widget->setGraphicsEffect(nullptr);
    _widget = nuevo;
    _efecto = nullptr;
    if (!nuevo || !nuevo->parentWidget()) {
        terminar();
        return;
    }
    // `de` busca el fundido entre los hermanos del widget: si el nuevo vive en otro padre, la foto se muda
    // con él sin moverse en pantalla.
    if (nuevo->parentWidget() != parentWidget()) {
        const QPoint global = mapToGlobal(QPoint(0, 0));
        setParent(nuevo->parentWidget());
        move(parentWidget()->mapFromGlobal(global));
        show();
    }
    // Una vista web no pasa por el efecto: la vista nueva se ve ya entera bajo la foto que se desvanece.
    if (!VistaWeb::hayDentro(nuevo)) {
        _efecto = new EfectoShell(nuevo);
        nuevo->setGraphicsEffect(_efecto);
    }
    // La foto sigue encima de la vista nueva, que se acaba de crear (y quedaría por encima de ella).
    raise();
    _aplicar();
}

FundidoCruzado* FundidoCruzado::de(const QWidget* widget)
{
    if (!widget || !widget->parentWidget())
        return nullptr;
    const auto hermanos = widget->parentWidget()->findChildren<FundidoCruzado*>(Qt::FindDirectChildrenOnly);
    for (FundidoCruzado* f : hermanos)
        if (f->_widget == widget && !f->_terminado && f->isVisible())
            return f;
    return nullptr;
}

double FundidoCruzado::progreso() const
{
    return _anim->valor();
}

void FundidoCruzado::terminar()
{
    if (_terminado)
        return;
    _terminado = true;
    _anim->detener();
    if (_widget && _efecto && _widget->graphicsEffect() == _efecto)
        _widget->setGraphicsEffect(nullptr);
    _efecto = nullptr;
    hide();
    deleteLater();
}

void FundidoCruzado::_aplicar()
{
    // La vista nueva puede crear sus vistas web mientras se funde (el diagrama que termina de cargar): desde
    // ese fotograma, sin efecto.
    if (_widget && _efecto && _widget->graphicsEffect() == _efecto && VistaWeb::hayDentro(_widget)) {
        _widget->setGraphicsEffect(nullptr);
        _efecto = nullptr;
    }
    const double e = Curva::salida()(progreso());
    if (_widget && _efecto && _widget->graphicsEffect() == _efecto) {
        _efecto->setOpacidad(e);
        if (_escalaDesde != 1.0)
            _efecto->setEscala(_escalaDesde + (1 - _escalaDesde) * e);
        if (_deslizarDesde != 0.0) {
            const double dx = _deslizarDesde * _widget->width() * (1 - e);
            _efecto->setMargen(std::abs(_deslizarDesde) * _widget->width() + 1);
            _efecto->setDesplazamiento(QPointF(dx, 0));
        }
    }
    update();
}

void FundidoCruzado::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setOpacity(1 - Curva::entrada()(progreso()));
    p.drawPixmap(QPointF(0, 0), _anterior);
}
