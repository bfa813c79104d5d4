/*
 * Paints an icon variant, without animation, by walking its tree of layers with a QPainter. The
 * public functions pick the variant for a value, centre its 100-unit square in the box and pass
 * its layers on. Two mutually recursive functions then do the drawing: one goes through a list in
 * order, so later layers cover earlier ones, and the other draws a shape or a text or enters a
 * group. Each layer saves and restores the painter, so its opacity, transform and clip reach its
 * children but not its siblings.
 */
#include "PintorIcono.h"

#include "Main/Navegacion/Pestanas/GestorEnlaces/Diagrama/Iconos/VarianteAsignada.h"

#include "Plataforma/Fuentes/Fuentes.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>

namespace PintorIconoInterno {

void pintarCapas(QPainter& p, const QList<PunteroCapa>& capas);

void pintarCapa(QPainter& p, const CapaIcono& capa)
{
    if (capa.opacidad <= 0)
        return;
    p.save();
    // Multiplies the inherited opacity, so nesting compounds: a layer at 0.5 inside a group at 0.5
    // is painted at 0.25. Values above 1 count as 1.
    p.setOpacity(p.opacity() * std::min(1.0, capa.opacidad));
    switch (capa.tipo()) {
    case CapaIcono::Tipo::forma: {
        const auto& f = static_cast<const FormaIcono&>(capa);
        const QPainterPath& camino = f.forma.path();
        if (f.degradado && f.degradado->size() >= 2) {
            const QRectF caja = camino.boundingRect();
            // The gradient runs left to right across the shape with evenly spaced stops: three
            // colours fall at 0, 0.5 and 1. Requiring two colours keeps the divisor above zero.
            QLinearGradient g(caja.left(), 0, caja.right(), 0);
            for (qsizetype i = 0; i < f.degradado->size(); ++i)
                g.setColorAt(static_cast<double>(i) / static_cast<double>(f.degradado->size() - 1),
                             QColor::fromRgba((*f.degradado)[i]));
            p.fillPath(camino, g);
        } else if (f.relleno) {
            p.fillPath(camino, QColor::fromRgba(*f.relleno));
        }
        if (f.trazo && f.grosor > 0) {
            QPen lapiz(QColor::fromRgba(*f.trazo), f.grosor, Qt::SolidLine,
                       f.redondo ? Qt::RoundCap : Qt::FlatCap, f.redondo ? Qt::RoundJoin : Qt::MiterJoin);
            if (f.guiones && !f.guiones->isEmpty()) {
                QList<qreal> patron;
                // Qt measures dashes in pen widths, hence the division: a dash of 8 with a width
                // of 2 becomes 4.
                for (double g : *f.guiones)
                    patron.append(std::max(0.01, g / f.grosor));
                // Qt expects dash and gap pairs, so an odd list is repeated: 4, 2, 1 becomes 4, 2,
                // 1, 4, 2, 1.
                if (patron.size() % 2 == 1)
                    patron.append(patron);
                lapiz.setDashPattern(patron);
            }
            p.strokePath(camino, lapiz);
        }
        break;
    }
    case CapaIcono::Tipo::texto: {
        const auto& t = static_cast<const TextoIcono&>(capa);
        QFont fuente = Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), t.tamano,
                                       static_cast<QFont::Weight>(std::clamp(t.peso, 100, 900)));
        fuente.setLetterSpacing(QFont::AbsoluteSpacing, t.espaciado);
        const QFontMetricsF m(fuente);
        p.setFont(fuente);
        p.setPen(QColor::fromRgba(t.color));
        // drawText takes the left end of the baseline, so both offsets centre the text on (x, y).
        p.drawText(QPointF(t.x - m.horizontalAdvance(t.texto) / 2, t.y + (m.ascent() - m.descent()) / 2),
                   t.texto);
        break;
    }
    case CapaIcono::Tipo::grupo: {
        const auto& g = static_cast<const GrupoIcono&>(capa);
        p.translate(g.desplazado);
        p.translate(g.pivote);
        // Rotation and scale happen around the pivot; the clip set afterwards is in the group's
        // own coordinates.
        p.rotate(g.girado);
        p.scale(g.escala, g.escala);
        p.translate(-g.pivote);
        if (g.recorte)
            p.setClipPath(g.recorte->path(), Qt::IntersectClip);
        pintarCapas(p, g.hijos);
        break;
    }
    }
    p.restore();
}

void pintarCapas(QPainter& p, const QList<PunteroCapa>& capas)
{
    for (const auto& capa : capas)
        if (capa)
            pintarCapa(p, *capa);
}

} // namespace PintorIconoInterno

void pintarVarianteQuieta(QPainter& pintor, const VarianteIcono& variante, const QRectF& caja)
{
    const double lado = std::min(caja.width(), caja.height());
    if (lado <= 0)
        return;
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.translate(caja.center() - QPointF(lado / 2, lado / 2));
    pintor.scale(lado / 100, lado / 100);
    PintorIconoInterno::pintarCapas(pintor, variante.capas);
    pintor.restore();
}

void pintarIconoQuieto(QPainter& pintor, const IconoAsignado& icono, std::optional<double> valor,
                       const QRectF& caja)
{
    if (const VarianteIcono* v = varianteAsignada(icono, valor))
        pintarVarianteQuieta(pintor, *v, caja);
}
