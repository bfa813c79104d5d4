/*
 * Redraws a widget's rendered pixmap through a transformed painter, with soft shadows beneath it
 * and optional painters before and after. The setters only store state and schedule a repaint;
 * draw reads it all in a single pass. Shadows are rendered into an image that is reused across
 * frames, so animating opacity, scale, rotation or displacement does not rebuild them. A widget
 * that contains a web view bypasses all of this and is drawn plainly.
 */
#include "EfectoShell.h"

#include "Plataforma/Web/VistaWeb.h"

#include <QPainter>
#include <QPainterPath>
#include <QWidget>

#include <cmath>

namespace EfectoShellInterno {

// El widget que lleva el efecto: su padre, o uno de los hijos directos del padre (las envolturas que animan a
// su hijo). Nulo si no se encuentra.
QWidget* widgetDe(const QGraphicsEffect* efecto)
{
    auto* padre = qobject_cast<QWidget*>(efecto->parent());
    if (!padre)
        return nullptr;
    if (padre->graphicsEffect() == efecto)
        return padre;
    const auto hijos = padre->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
    for (QWidget* hijo : hijos)
        if (hijo->graphicsEffect() == efecto)
            return hijo;
    return nullptr;
}

} // namespace EfectoShellInterno

EfectoShell::EfectoShell(QObject* padre) : QGraphicsEffect(padre) {}

void EfectoShell::setOpacidad(double opacidad)
{
    if (qFuzzyCompare(opacidad, _opacidad))
        return;
    _opacidad = opacidad;
    update();
}

void EfectoShell::setEscala(double escala, QPointF ancla)
{
    _escala = escala;
    _ancla = ancla;
    update();
}

void EfectoShell::setRotacion(double radianes)
{
    _rotacion = radianes;
    update();
}

void EfectoShell::setDesplazamiento(QPointF desplazamiento)
{
    _desplazamiento = desplazamiento;
    update();
}

void EfectoShell::setRadioRecorte(double radio)
{
    _radio = radio;
    update();
}

void EfectoShell::setSombras(QList<Sombra> sombras)
{
    _sombras = std::move(sombras);
    // The cache check does not compare the shadow list, so the stored image has to be dropped
    // here.
    _sombrasGuardadas = QImage();
    updateBoundingRect();
    update();
}

void EfectoShell::setPintorDetras(Pintor pintor)
{
    _detras = std::move(pintor);
    update();
}

void EfectoShell::setPintorDelante(Pintor pintor)
{
    _delante = std::move(pintor);
    update();
}

void EfectoShell::setMargen(double margen)
{
    _margen = margen;
    updateBoundingRect();
}

// Reach of the widest shadow, not the sum of them: blur 20, expansion 2 and offset (0, 8) give 20
// + 2 + 8 = 30.
double EfectoShell::margenSombras() const
{
    double m = 0;
    for (const Sombra& s : _sombras)
        m = qMax(m, s.desenfoque + std::abs(s.expansion) +
                        qMax(std::abs(s.desplazamiento.x()), std::abs(s.desplazamiento.y())));
    return m;
}

QRectF EfectoShell::boundingRectFor(const QRectF& rect) const
{
    // Scale, rotation and displacement do not enlarge this area; callers that use them reserve the
    // room with setMargen.
    const double m = qMax(_margen, margenSombras());
    return rect.adjusted(-m, -m, m, m);
}

const QImage& EfectoShell::imagenSombras(const QRectF& rect, double densidad)
{
    // The radius is compared here because setRadioRecorte leaves the cached image in place.
    if (!_sombrasGuardadas.isNull() && _sombrasTamano == rect.size() && _sombrasRadio == _radio &&
        qFuzzyCompare(_sombrasGuardadas.devicePixelRatio(), densidad))
        return _sombrasGuardadas;
    // Un píxel de más por lado para el borde suavizado de la capa más ancha.
    const double m = std::ceil(margenSombras()) + 1;
    _sombrasMargen = m;
    // A 100×40 rectangle with m = 31 needs 162×102 logical pixels, which is 324×204 real ones at
    // density 2.
    const QSizeF tam = rect.size() + QSizeF(2 * m, 2 * m);
    QImage imagen((tam * densidad).toSize(), QImage::Format_ARGB32_Premultiplied);
    imagen.setDevicePixelRatio(densidad);
    imagen.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the image it paints on is moved into the cache.
        QPainter q(&imagen);
        const QRectF enImagen(QPointF(m, m), rect.size());
        for (const Sombra& s : _sombras)
            pintarSombra(q, enImagen, _radio, s);
    }
    _sombrasGuardadas = std::move(imagen);
    _sombrasTamano = rect.size();
    _sombrasRadio = _radio;
    return _sombrasGuardadas;
}

void EfectoShell::pintarSombra(QPainter& p, const QRectF& rect, double radio, const Sombra& s)
{
    if (s.color.alpha() == 0)
        return;
    const QRectF base =
        rect.translated(s.desplazamiento).adjusted(-s.expansion, -s.expansion, s.expansion, s.expansion);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    // Blur 20 gives 10 layers that grow outwards from 1 to 10 pixels; blur 0 still gives one
    // layer, a hard-edged shadow.
    const int capas = qMax(1, qRound(s.desenfoque / 2));
    // Capas concéntricas con opacidad decreciente: aproximan el desenfoque gaussiano.
    for (int i = capas; i >= 1; --i) {
        const double d = s.desenfoque * i / capas / 2;
        QColor c = s.color;
        // Each layer takes an equal share of the alpha, so where all of them overlap the result
        // comes close to the requested colour without exceeding it.
        c.setAlphaF(s.color.alphaF() / static_cast<float>(capas));
        p.setBrush(c);
        p.drawRoundedRect(base.adjusted(-d, -d, d, d), radio + d, radio + d);
    }
    p.restore();
}

void EfectoShell::draw(QPainter* p)
{
    // Con una vista web dentro, el widget se pinta tal cual, sin pasar por la imagen del efecto: pintar la
    // vista de Chromium en una imagen la prepara dentro del pintado de la ventana, que cae (QPainter::save
    // con el dispositivo ya cambiado).
    if (VistaWeb::hayDentro(EfectoShellInterno::widgetDe(this))) {
        drawSource(p);
        return;
    }
    // Leaving before sourcePixmap spares rendering a widget that would not be seen.
    if (_opacidad <= 0.001)
        return;
    QPoint origen;
    const QPixmap pixmap = sourcePixmap(Qt::LogicalCoordinates, &origen, QGraphicsEffect::NoPad);
    const QRectF rect = sourceBoundingRect(Qt::LogicalCoordinates);
    if (pixmap.isNull())
        return;
    p->save();
    p->setRenderHint(QPainter::Antialiasing);
    p->setRenderHint(QPainter::SmoothPixmapTransform);
    p->setOpacity(p->opacity() * qBound(0.0, _opacidad, 1.0));
    p->translate(_desplazamiento);
    // Moving to the anchor and back keeps that point fixed while rotating and scaling: (0.5, 1) on
    // a 200×100 rectangle at the origin is (100, 100).
    const QPointF ancla(rect.left() + rect.width() * _ancla.x(), rect.top() + rect.height() * _ancla.y());
    p->translate(ancla);
    if (_rotacion != 0)
        p->rotate(_rotacion * 180.0 / M_PI);
    p->scale(_escala, _escala);
    p->translate(-ancla);

    if (!_sombras.isEmpty()) {
        // This call must come before _sombrasMargen is read, since rebuilding the image updates
        // that margin.
        const QImage& sombras = imagenSombras(rect, p->device()->devicePixelRatioF());
        p->drawImage(rect.topLeft() - QPointF(_sombrasMargen, _sombrasMargen), sombras);
    }
    if (_detras)
        _detras(*p, rect);
    if (_radio > 0) {
        QPainterPath recorte;
        recorte.addRoundedRect(rect, _radio, _radio);
        // The nested save confines the clip to the pixmap, so the front painter can still draw
        // outside the rounded corners.
        p->save();
        p->setClipPath(recorte);
        p->drawPixmap(origen, pixmap);
        p->restore();
    } else {
        p->drawPixmap(origen, pixmap);
    }
    if (_delante)
        _delante(*p, rect);
    p->restore();
}
