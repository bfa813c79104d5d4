/*
 * Paints the warning mark of a canvas element and chooses its help text. pintar draws the outline
 * first and the badge over it, taking the badge's box from rectInsignia, so the area offered to
 * the pointer matches the badge at full size.
 */
#include "MarcaSinReasignar.h"

#include "Kit/Tokens.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace MarcaSinReasignar {

using namespace Qt::StringLiterals;

QRectF rectInsignia(const QRectF& caja, double escala)
{
    const double lado = 20 / escala, fuera = 7 / escala;
    // With a right edge at 100, a top at 0 and a scale of 1, the badge runs from 87 to 107 across
    // and from -7 to 13 down.
    return QRectF(caja.right() + fuera - lado, caja.top() - fuera, lado, lado);
}

void pintar(QPainter& p, const QRectF& caja, double radio, const QColor& color, IconoMaterial icono,
            double escala, double aparicion, double insignia)
{
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    QColor tinte = color;
    tinte.setAlphaF(static_cast<float>(0.05 * aparicion));
    QPainterPath forma;
    forma.addRoundedRect(caja, radio, radio);
    p.fillPath(forma, tinte);
    // Contorno discontinuo: guiones de 5 y huecos de 4 píxeles de pantalla.
    QColor linea = color;
    linea.setAlphaF(static_cast<float>(0.85 * aparicion));
    QPen pen(linea, 1.4 / escala);
    // Qt measures dashes in pen widths: 5 / 1.4 times a pen of 1.4 / escala gives 5 / escala.
    pen.setDashPattern({5 / 1.4, 4 / 1.4});
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    p.drawPath(forma);
    if (insignia > 0) {
        const QRectF r = rectInsignia(caja, escala);
        const QPointF c = r.center();
        const double k = std::max(0.0, insignia);
        const QRectF rk(c - QPointF(r.width() * k / 2, r.height() * k / 2), r.size() * k);
        p.setPen(QPen(QColor::fromRgba(Tokens::sombraMedia), 1 / escala));
        p.setBrush(QColor::fromRgba(Tokens::blanco));
        p.drawEllipse(rk);
        icono.pintar(p, rk, 11 / escala * k, color);
    }
    p.restore();
}

QString ayuda(int cantidad, const std::optional<QString>& mensaje)
{
    if (mensaje)
        return *mensaje;
    if (cantidad == 1)
        return u"Apunta a un equipo de otra instalación: reasígnalo"_s;
    return u"Tiene "_s + QString::number(cantidad) +
           u" referencias a equipos de otra instalación: reasígnalas"_s;
}

} // namespace MarcaSinReasignar
