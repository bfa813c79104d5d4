/*
 * Paints a pill-shaped button by hand and cross-fades its label when the text changes. setEtiqueta
 * keeps the outgoing text, sets the new one and starts the animation, whose value changes request
 * repaints. paintEvent then reads that value to share the opacity between both labels.
 */
#include "BotonOrganico.h"

#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Rejilla/TokensTarjetaEnlace.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace BotonOrganicoInterno {

constexpr double tamanoIcono = 20;
constexpr double separacion = 8;

} // namespace BotonOrganicoInterno

BotonOrganico::BotonOrganico(QChar icono, QWidget* padre, Reloj* reloj)
    : QPushButton(padre), _icono(icono), _fundido(new Animacion(duracionEtiqueta, this, reloj))
{
    // Starts at the end value, so the first label counts as fully shown before any fade has run.
    _fundido->setValor(1);
    connect(_fundido, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    setCursor(Qt::PointingHandCursor);
}

void BotonOrganico::setEtiqueta(const QString& etiqueta)
{
    // Setting the same text again leaves a running fade alone and keeps the previous label.
    if (etiqueta == text())
        return;
    // Has to be read before setText, which replaces text().
    _anterior = text();
    setText(etiqueta);
    if (_anterior.isEmpty() || !isVisible() || Movimiento::instancia().animacionesDesactivadas())
        _fundido->setValor(1);
    else
        _fundido->adelante(0.0);
    update();
}

double BotonOrganico::progresoEtiqueta() const
{
    return _fundido->valor();
}

QSize BotonOrganico::sizeHint() const
{
    // A label 60 wide gives 20 + 8 + 60 + 40 = 128, by 46 high.
    const QFontMetricsF m(font());
    const double ancho = BotonOrganicoInterno::tamanoIcono + BotonOrganicoInterno::separacion +
                         m.horizontalAdvance(text()) + 2 * 20;
    return {static_cast<int>(std::ceil(ancho)), 46};
}

void BotonOrganico::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath forma;
    // At height 46 the radius is 23, a full half circle; 30 is reached from height 60 upwards.
    const double radio = std::min(30.0, height() / 2.0);
    forma.addRoundedRect(QRectF(rect()), radio, radio);
    p.fillPath(forma, QColor::fromRgba(TokensTarjetaEnlace::rojoAcento));

    // Icono y etiqueta en fila, centrados; mientras se funden, la caja de la etiqueta es la mayor de las dos.
    const QFontMetricsF m(font());
    const double v = _fundido->valor();
    const bool fundiendo = _fundido->animando() && !_anterior.isEmpty();
    double caja = m.horizontalAdvance(text());
    if (fundiendo)
        caja = std::max(caja, m.horizontalAdvance(_anterior));
    const double fila = BotonOrganicoInterno::tamanoIcono + BotonOrganicoInterno::separacion + caja;
    // With width 200 and a label box of 72 the row measures 100, so it starts at x = 50.
    const double x0 = (width() - fila) / 2;
    const QColor blanco = QColor::fromRgba(Tokens::blanco);
    IconoMaterial(_icono.unicode())
        .pintar(p,
                QRectF(x0, (height() - BotonOrganicoInterno::tamanoIcono) / 2,
                       BotonOrganicoInterno::tamanoIcono, BotonOrganicoInterno::tamanoIcono),
                BotonOrganicoInterno::tamanoIcono, blanco);
    const QRectF zona(x0 + BotonOrganicoInterno::tamanoIcono + BotonOrganicoInterno::separacion, 0, caja,
                      height());
    p.setFont(font());
    p.setPen(blanco);
    const auto etiqueta = [&](const QString& t, double opacidad) {
        if (opacidad <= 0 || t.isEmpty())
            return;
        p.setOpacity(opacidad);
        p.drawText(zona, Qt::AlignCenter, t);
    };
    // At v = 0.25 the old label is drawn at 0.75 and the new one at 0.25, centred in the same box.
    if (fundiendo)
        etiqueta(_anterior, 1 - v);
    etiqueta(text(), fundiendo ? v : 1.0);
}
