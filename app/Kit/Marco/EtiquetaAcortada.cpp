#include "EtiquetaAcortada.h"

#include <QPainter>
#include <QStyle>

QSize EtiquetaAcortada::minimumSizeHint() const
{
    return {0, QLabel::minimumSizeHint().height()};
}

QString EtiquetaAcortada::textoVisible() const
{
    const int ancho = contentsRect().width() - 2 * margin() - std::max(0, indent());
    return fontMetrics().elidedText(text(), Qt::ElideRight, std::max(0, ancho));
}

void EtiquetaAcortada::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const QRect caja = contentsRect().adjusted(margin(), margin(), -margin(), -margin());
    style()->drawItemText(&p, caja, int(alignment()) | Qt::TextSingleLine, palette(), isEnabled(),
                          textoVisible(), foregroundRole());
}
