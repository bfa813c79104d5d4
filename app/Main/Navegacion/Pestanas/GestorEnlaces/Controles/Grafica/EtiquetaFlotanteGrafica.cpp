#include "EtiquetaFlotanteGrafica.h"

#include <QPainter>

#include <algorithm>

EtiquetaFlotanteGrafica::EtiquetaFlotanteGrafica(QWidget* hijo, QWidget* padre) : QWidget(padre), _hijo(hijo)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    if (_hijo) {
        _hijo->setParent(this);
        _hijo->hide();
    }
}

void EtiquetaFlotanteGrafica::setPunto(std::optional<QPointF> punto)
{
    if (punto == _punto)
        return;
    _punto = punto;
    update();
}

void EtiquetaFlotanteGrafica::setAparicion(double aparicion)
{
    if (aparicion == _aparicion)
        return;
    _aparicion = aparicion;
    update();
}

void EtiquetaFlotanteGrafica::setSeparacion(double separacion)
{
    if (separacion == _separacion)
        return;
    _separacion = separacion;
    update();
}

std::optional<QPointF> EtiquetaFlotanteGrafica::posicion() const
{
    if (!_punto || _aparicion <= 0 || !_hijo)
        return std::nullopt;
    return colocar(QSizeF(size()), QSizeF(_hijo->sizeHint()), *_punto, _separacion);
}

QPointF EtiquetaFlotanteGrafica::colocar(QSizeF area, QSizeF etiqueta, QPointF punto, double separacion)
{
    const double x =
        std::clamp(punto.x() - etiqueta.width() / 2, 0.0, std::max(0.0, area.width() - etiqueta.width()));
    double y = punto.y() - separacion - etiqueta.height();
    if (y < 0)
        y = punto.y() + separacion;
    y = std::clamp(y, 0.0, std::max(0.0, area.height() - etiqueta.height()));
    return {x, y};
}

void EtiquetaFlotanteGrafica::pintar(QPainter& pintor, QSizeF area, std::optional<QPointF> punto,
                                     QSizeF etiqueta, double aparicion, double separacion,
                                     const Contenido& contenido)
{
    if (!punto || aparicion <= 0)
        return;
    const QRectF caja(colocar(area, etiqueta, *punto, separacion), etiqueta);
    const double escala = 0.85 + 0.15 * std::clamp(aparicion, 0.0, 1.2);
    pintor.save();
    pintor.setOpacity(pintor.opacity() * std::clamp(aparicion, 0.0, 1.0));
    pintor.translate(caja.center());
    pintor.scale(escala, escala);
    pintor.translate(-caja.center());
    contenido(pintor, caja);
    pintor.restore();
}

void EtiquetaFlotanteGrafica::paintEvent(QPaintEvent*)
{
    if (!_hijo)
        return;
    QPainter p(this);
    QWidget* hijo = _hijo;
    hijo->resize(hijo->sizeHint());
    pintar(p, QSizeF(size()), _punto, QSizeF(hijo->size()), _aparicion, _separacion,
           [hijo](QPainter& pintor, const QRectF& caja) {
               hijo->render(&pintor, caja.topLeft().toPoint(), QRegion(), QWidget::DrawChildren);
           });
}
