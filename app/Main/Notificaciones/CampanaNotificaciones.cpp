#include "CampanaNotificaciones.h"

#include "NotificacionesServicio.h"

#include "Kit/Marco/BrandAppBar.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"

#include <QPainter>

using namespace Qt::StringLiterals;

CampanaNotificaciones::CampanaNotificaciones(QWidget* padre) : QAbstractButton(padre)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::TabFocus);
    setToolTip(u"Notificaciones"_s);
    setAccessibleName(u"Notificaciones"_s);
    setAttribute(Qt::WA_Hover);
    setFixedSize(sizeHint());
    connect(&NotificacionesServicio::instancia(), &NotificacionesServicio::noLeidosCambiado, this,
            qOverload<>(&QWidget::update));
}

void CampanaNotificaciones::paintEvent(QPaintEvent*)
{
    using namespace Tokens;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c = QRectF(rect()).center();
    BrandAppBar::pintarHaloBoton(p, *this);
    Iconos::campana.pintar(p, QRectF(c.x() - 12, c.y() - 12, 24, 24), 24, QColor::fromRgba(blanco));
    const int n = NotificacionesServicio::instancia().noLeidos();
    if (n <= 0)
        return;
    // Cuenta de no leídos en una pastilla blanca sobre la esquina superior derecha del icono.
    const QString texto = n > 99 ? u"99+"_s : QString::number(n);
    p.setFont(fuente(10, 700));
    const qreal ancho = qMax<qreal>(16, p.fontMetrics().horizontalAdvance(texto) + 8);
    const QRectF pastilla(c.x() + 2, c.y() - 16, ancho, 16);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(blanco));
    p.drawRoundedRect(pastilla, 8, 8);
    p.setPen(QColor::fromRgba(rojoMarca));
    p.drawText(pastilla, Qt::AlignCenter, texto);
}
