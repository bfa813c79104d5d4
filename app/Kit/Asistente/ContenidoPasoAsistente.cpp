#include "ContenidoPasoAsistente.h"

#include "Kit/Rejilla/AreaTransparente.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Curva.h"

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
    _cambio->setValor(1);
    connect(_cambio, &Animacion::cambiado, this, &ContenidoPasoAsistente::aplicar);
    connect(_cambio, &Animacion::terminada, this, &ContenidoPasoAsistente::aplicar);
    poner(std::move(hijos));
}

bool ContenidoPasoAsistente::enTransicion() const
{
    return _cambio->animando();
}

void ContenidoPasoAsistente::poner(QList<QWidget*> hijos)
{
    auto* exterior = new QWidget;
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
    // Más tarde: el paso que se va puede ser el que pidió el cambio (un "Editar" o un "Ir a" del resumen) y
    // sigue dentro de su propio evento.
    if (QWidget* viejo = _vista->takeWidget())
        viejo->deleteLater();
    // Sin el fondo que pone `setWidget`: con él el contenido es opaco y Qt lo desplaza copiando lo pintado,
    // lo que el efecto del diálogo no se entera de repintar (tras desplazarse se seguía viendo lo de antes).
    AreaTransparente::ponerContenido(_vista, exterior);
}

QPixmap ContenidoPasoAsistente::capturar() const
{
    QWidget* contenido = _vista->widget();
    const QSize lado = _vista->viewport()->size();
    if (!contenido || lado.isEmpty())
        return {};
    QPixmap pixmap(lado * devicePixelRatioF());
    pixmap.setDevicePixelRatio(devicePixelRatioF());
    pixmap.fill(Qt::transparent);
    contenido->render(&pixmap, QPoint(), QRegion(QRect(-contenido->pos(), lado)), QWidget::DrawChildren);
    return pixmap;
}

void ContenidoPasoAsistente::actualizar(QVariant paso, int direccion, QList<QWidget*> hijos)
{
    if (paso == _paso) {
        poner(std::move(hijos));
        return;
    }
    // La transición se pinta con dos capturas (la que sale y la que entra) mientras la vista espera fuera de
    // la zona visible (sigue a la vista de sus hijos y con su foco): con un efecto gráfico en la vista,
    // dentro del efecto del marco flotante, la región de la vista se quedaba sin volver a pintarse en la
    // ventana tras la primera transición.
    _saliente = _cambio->animando() && !_entrante.isNull() ? _entrante : capturar();
    _paso = std::move(paso);
    _direccion = direccion >= 0 ? 1 : -1;
    poner(std::move(hijos));
    if (QWidget* contenido = _vista->widget()) {
        // Su tamaño y su diseño antes de capturarla: la vista no la coloca hasta volver a verse.
        const QSize lado = _vista->viewport()->size();
        contenido->resize(lado.width(), std::max(lado.height(), contenido->sizeHint().height()));
        if (contenido->layout())
            contenido->layout()->activate();
    }
    _entrante = capturar();
    _cambio->adelante(0.0);
    _vista->setGeometry(rect().translated(width(), 0));
    aplicar();
}

void ContenidoPasoAsistente::aplicar()
{
    if (!_cambio->animando()) {
        _saliente = QPixmap();
        _entrante = QPixmap();
        _vista->setGeometry(rect());
    }
    update();
}

void ContenidoPasoAsistente::resizeEvent(QResizeEvent*)
{
    _vista->setGeometry(_cambio->animando() ? rect().translated(width(), 0) : rect());
}

void ContenidoPasoAsistente::paintEvent(QPaintEvent*)
{
    if (!_cambio->animando())
        return;
    QPainter p(this);
    const double t = _cambio->valor();
    const QPointF origen = _vista->viewport()->mapTo(_vista, QPoint());
    // Sale: fundido ease-in cúbico deslizando al 6 % del ancho en sentido contrario.
    if (!_saliente.isNull()) {
        const double salida = Curva::entradaCubica()(t);
        p.setOpacity(1 - salida);
        p.drawPixmap(origen + QPointF(-salida * 0.06 * width() * _direccion, 0), _saliente);
    }
    // Entra: fundido ease-out cúbico deslizando desde el 6 % del ancho por la dirección.
    if (!_entrante.isNull()) {
        const double entrada = Curva::salidaCubica()(t);
        p.setOpacity(entrada);
        p.drawPixmap(origen + QPointF((1 - entrada) * 0.06 * width() * _direccion, 0), _entrante);
    }
}
