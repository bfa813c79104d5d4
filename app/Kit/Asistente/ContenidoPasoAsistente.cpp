#include "ContenidoPasoAsistente.h"

#include "Kit/Efectos/EfectoShell.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

ContenidoPasoAsistente::ContenidoPasoAsistente(QVariant paso, int direccion, QList<QWidget*> hijos,
                                               QWidget* padre)
    : QWidget(padre), _paso(std::move(paso)), _direccion(direccion >= 0 ? 1 : -1),
      _vista(new QScrollArea(this)), _cambio(new Animacion(std::chrono::milliseconds(340), this))
{
    _vista->setFrameShape(QFrame::NoFrame);
    _vista->setWidgetResizable(true);
    _vista->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    _vista->viewport()->setAutoFillBackground(false);
    _vista->setGraphicsEffect(new EfectoShell(_vista));
    _cambio->setValor(1);
    connect(_cambio, &Animacion::cambiado, this, &ContenidoPasoAsistente::aplicar);
    poner(std::move(hijos));
}

bool ContenidoPasoAsistente::enTransicion() const
{
    return _cambio->animando();
}

void ContenidoPasoAsistente::poner(QList<QWidget*> hijos)
{
    auto* exterior = new QWidget;
    exterior->setAutoFillBackground(false);
    auto* fila = new QHBoxLayout(exterior);
    fila->setContentsMargins(16, 20, 16, 24);
    fila->addStretch(1);
    _columna = new QWidget(exterior);
    _columna->setMaximumWidth(760);
    _columna->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    auto* columna = new QVBoxLayout(_columna);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);
    for (QWidget* hijo : hijos)
        columna->addWidget(hijo);
    columna->addStretch(1);
    fila->addWidget(_columna, 1000);
    fila->addStretch(1);
    delete _vista->takeWidget();
    _vista->setWidget(exterior);
}

void ContenidoPasoAsistente::actualizar(QVariant paso, int direccion, QList<QWidget*> hijos)
{
    if (paso == _paso) {
        poner(std::move(hijos));
        return;
    }
    _saliente = _vista->grab();
    _paso = std::move(paso);
    _direccion = direccion >= 0 ? 1 : -1;
    poner(std::move(hijos));
    _cambio->adelante(0.0);
    aplicar();
}

void ContenidoPasoAsistente::aplicar()
{
    auto* efecto = static_cast<EfectoShell*>(_vista->graphicsEffect());
    const double t = _cambio->valor();
    // Entra: fundido ease-out cúbico deslizando desde el 6 % del ancho por la dirección.
    const double entrada = Curva::salidaCubica()(t);
    efecto->setOpacidad(entrada);
    efecto->setDesplazamiento(QPointF((1 - entrada) * 0.06 * width() * _direccion, 0));
    if (!_cambio->animando())
        _saliente = QPixmap();
    update();
}

void ContenidoPasoAsistente::resizeEvent(QResizeEvent*)
{
    _vista->setGeometry(rect());
}

void ContenidoPasoAsistente::paintEvent(QPaintEvent*)
{
    if (_saliente.isNull() || !_cambio->animando())
        return;
    // Sale: fundido ease-in cúbico deslizando al 6 % del ancho en sentido contrario.
    QPainter p(this);
    const double salida = Curva::entradaCubica()(_cambio->valor());
    p.setOpacity(1 - salida);
    p.drawPixmap(QPointF(-salida * 0.06 * width() * _direccion, 0), _saliente);
}
