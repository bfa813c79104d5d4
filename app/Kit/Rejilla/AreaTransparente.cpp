/*
 * Sets up a scroll area that shows only its content, and ties a separate bar to the area's own
 * hidden one with signals in both directions.
 */
#include "AreaTransparente.h"

#include <QScrollArea>
#include <QScrollBar>

namespace AreaTransparente {

void preparar(QScrollArea* area)
{
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    area->setFocusPolicy(Qt::NoFocus);
    area->viewport()->setAutoFillBackground(false);
    area->setAutoFillBackground(false);
}

void ponerContenido(QScrollArea* area, QWidget* contenido)
{
    area->setWidget(contenido);
    contenido->setAutoFillBackground(false);
}

QScrollBar* barraFlotante(QScrollArea* area, QWidget* padre)
{
    auto* barra = new QScrollBar(Qt::Vertical, padre);
    barra->setFocusPolicy(Qt::NoFocus);
    barra->setVisible(false);
    QScrollBar* propia = area->verticalScrollBar();
    QObject::connect(propia, &QScrollBar::rangeChanged, barra, [barra, propia](int minimo, int maximo) {
        barra->setRange(minimo, maximo);
        barra->setPageStep(propia->pageStep());
        barra->setVisible(maximo > minimo);
    });
    // Each bar writes its value into the other; the loop ends by itself because setValue emits
    // valueChanged only when the value changes. setValue also clamps to the range, so the range
    // has to be copied as well.
    QObject::connect(propia, &QScrollBar::valueChanged, barra, &QScrollBar::setValue);
    QObject::connect(barra, &QScrollBar::valueChanged, propia, &QScrollBar::setValue);
    return barra;
}

} // namespace AreaTransparente
