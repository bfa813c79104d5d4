#include "CristalLiquido.h"

#include "Kit/Tokens.h"

#include "Plataforma/Toolkit/Desenfoque.h"

#include <QLinearGradient>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <vector>

namespace CristalLiquidoInterno {

// Mientras un panel captura lo que tiene detrás no se pinta a sí mismo (ni otro panel).
bool capturandoFondo = false;

// Si `region` (del panel) cabe en un descendiente visible que no ocupa el panel entero.
bool dentroDeUnHijo(const QWidget* panel, const QRegion& region)
{
    const QRect zona = region.boundingRect();
    for (const QWidget* w : panel->findChildren<QWidget*>()) {
        if (!w->isVisible())
            continue;
        const QRect r(w->mapTo(panel, QPoint(0, 0)), w->size());
        if (r.contains(zona) && !r.contains(panel->rect()) && r.width() * 2 < panel->width())
            return true;
    }
    return false;
}

// La sombra de una caja de `tamano` y `radio`, recortada por la caja, con su margen alrededor. Las cajas de
// cristal son pocas y de pocos tamaños (píldoras, insignias): se guardan las últimas.
QImage sombra(QSizeF tamano, double radio)
{
    struct Hecha
    {
        QSizeF tamano;
        double radio;
        QImage imagen;
    };
    static std::vector<Hecha> hechas;
    for (const Hecha& h : hechas)
        if (h.tamano == tamano && h.radio == radio)
            return h.imagen;
    const double margen = CristalLiquido::margenSombra(radio);
    const QSize lado(static_cast<int>(std::ceil(tamano.width() + 2 * margen)),
                     static_cast<int>(std::ceil(tamano.height() + 2 * margen)));
    QImage imagen;
    if (lado.width() > 0 && lado.height() > 0) {
        QPainterPath forma;
        forma.addRoundedRect(QRectF(QPointF(margen, margen), tamano), radio, radio);
        imagen = QImage(lado, QImage::Format_ARGB32_Premultiplied);
        imagen.fill(Qt::transparent);
        {
            QPainter ps(&imagen);
            ps.setRenderHint(QPainter::Antialiasing);
            ps.translate(0, 0.4 * radio);
            ps.fillPath(forma, Tokens::conAlfa(Tokens::negro, 0.12));
        }
        imagen = Desenfoque::aplicar(imagen, 1.4 * radio);
        QPainter ps(&imagen);
        ps.setRenderHint(QPainter::Antialiasing);
        ps.setCompositionMode(QPainter::CompositionMode_Clear);
        ps.fillPath(forma, Tokens::conAlfa(Tokens::negro, 1));
    }
    constexpr std::size_t maximo = 32;
    if (hechas.size() >= maximo)
        hechas.erase(hechas.begin());
    hechas.push_back({tamano, radio, std::move(imagen)});
    return hechas.back().imagen;
}

} // namespace CristalLiquidoInterno

CristalLiquido::CristalLiquido(QWidget* hijo, double radio, QMargins relleno, double sigma, QWidget* padre)
    : QWidget(padre), _hijo(hijo), _radio(radio), _relleno(relleno), _sigma(sigma)
{
    if (_hijo)
        _hijo->setParent(this);
}

void CristalLiquido::setTamanoMinimo(QSize tamano)
{
    _minimo = tamano;
    updateGeometry();
}

void CristalLiquido::setTamanoMaximo(QSize tamano)
{
    _maximo = tamano;
    updateGeometry();
}

double CristalLiquido::margenSombra(double radio)
{
    return 0.4 * radio + 3 * 1.4 * radio;
}

QSize CristalLiquido::sizeHint() const
{
    const QSize dentro = _hijo ? _hijo->sizeHint() : QSize();
    return (dentro + QSize(_relleno.left() + _relleno.right(), _relleno.top() + _relleno.bottom()))
        .expandedTo(_minimo)
        .boundedTo(_maximo);
}

QSize CristalLiquido::minimumSizeHint() const
{
    return sizeHint();
}

void CristalLiquido::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    if (_hijo)
        _hijo->setGeometry(rect().marginsRemoved(_relleno));
}

bool CristalLiquido::event(QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::Show:
    case QEvent::Move:
    case QEvent::Resize:
        _pedirCaptura();
        break;
    default:
        break;
    }
    return QWidget::event(evento);
}

void CristalLiquido::_pedirCaptura()
{
    if (_capturaPedida || _sigma <= 0)
        return;
    _capturaPedida = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            _capturaPedida = false;
            capturarFondo();
        },
        Qt::QueuedConnection);
}

void CristalLiquido::capturarFondo()
{
    QWidget* padre = parentWidget();
    if (!padre || _sigma <= 0 || !isVisible())
        return;
    // Lo que pinta el padre (y sus otros hijos) bajo el panel, sin el panel.
    CristalLiquidoInterno::capturandoFondo = true;
    const QImage detras = padre->grab(geometry()).toImage();
    CristalLiquidoInterno::capturandoFondo = false;
    if (detras == _detras)
        return;
    _detras = detras;
    _desenfocado = Desenfoque::aplicar(detras, _sigma);
    update();
}

void CristalLiquido::paintEvent(QPaintEvent* evento)
{
    if (CristalLiquidoInterno::capturandoFondo)
        return;
    QPainter p(this);
    pintarDesenfocado(p, QRectF(rect()), _radio, _desenfocado);
    // Lo de detrás puede haber cambiado (por eso se repinta): se mira después, fuera de la pintura. No si
    // lo que se repinta cae dentro de un hijo más pequeño que el panel (un icono animado): ese repintado no
    // viene de detrás.
    if (!CristalLiquidoInterno::dentroDeUnHijo(this, evento->region()))
        _pedirCaptura();
}

void CristalLiquido::pintar(QPainter& pintor, const QRectF& caja, double radio, double sigma,
                            const QImage& fondo)
{
    pintarDesenfocado(pintor, caja, radio,
                      !fondo.isNull() && sigma > 0 ? Desenfoque::aplicar(fondo, sigma) : QImage());
}

void CristalLiquido::pintarDesenfocado(QPainter& pintor, const QRectF& caja, double radio,
                                       const QImage& fondoDesenfocado)
{
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    forma.addRoundedRect(caja, radio, radio);

    // Sombra: la forma en negro al 12 %, desenfocada y ya recortada por la forma (solo se ve fuera del
    // cristal, que deja ver su fondo y no la sombra); se hace una vez por tamaño y radio.
    const double margen = margenSombra(radio);
    const QImage sombra = CristalLiquidoInterno::sombra(caja.size(), radio);
    if (!sombra.isNull())
        pintor.drawImage(QPointF(caja.left() - margen, caja.top() - margen), sombra);

    pintor.setClipPath(forma, Qt::IntersectClip);
    if (!fondoDesenfocado.isNull())
        pintor.drawImage(caja, fondoDesenfocado);
    QLinearGradient relleno(caja.topLeft(), caja.bottomLeft());
    relleno.setColorAt(0, Tokens::conAlfa(Tokens::blanco, 0.55));
    relleno.setColorAt(1, Tokens::conAlfa(Tokens::blanco, 0.28));
    pintor.fillPath(forma, relleno);

    const QRectF banda(caja.left() + 0.5 * radio, caja.top() + 0.12 * radio,
                       std::max(0.0, caja.width() - radio), 0.66 * radio);
    QLinearGradient brillo(banda.topLeft(), banda.bottomLeft());
    brillo.setColorAt(0, Tokens::conAlfa(Tokens::blanco, 0.7));
    brillo.setColorAt(1, Tokens::conAlfa(Tokens::blanco, 0.0));
    pintor.fillRect(banda, brillo);

    pintor.setClipping(false);
    const double ancho = std::max(1.0, 0.1 * radio);
    pintor.strokePath(forma, QPen(Tokens::conAlfa(Tokens::blanco, 0.7), ancho));
    pintor.restore();
}
