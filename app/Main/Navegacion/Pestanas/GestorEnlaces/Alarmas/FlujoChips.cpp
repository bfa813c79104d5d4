/*
 * Lays chips out from left to right and starts a new row when the next one does not fit. A single
 * routine does the placing: in measuring mode it just returns the height for a width, and in
 * applying mode it also moves the items, so both agree. The layout owns its items until they are
 * taken out.
 */
#include "FlujoChips.h"

#include <QWidget>

FlujoChips::FlujoChips(int separacionH, int separacionV, QWidget* padre)
    : QLayout(padre), _h(separacionH), _v(separacionV)
{
    setContentsMargins(0, 0, 0, 0);
}

// QLayout does not delete the items of its subclasses, so they are released here.
FlujoChips::~FlujoChips()
{
    while (QLayoutItem* e = takeAt(0))
        delete e;
}

void FlujoChips::addItem(QLayoutItem* elemento)
{
    _elementos.append(elemento);
}

QLayoutItem* FlujoChips::itemAt(int indice) const
{
    return indice >= 0 && indice < _elementos.size() ? _elementos.at(indice) : nullptr;
}

// Ownership of the returned item passes to the caller.
QLayoutItem* FlujoChips::takeAt(int indice)
{
    return indice >= 0 && indice < _elementos.size() ? _elementos.takeAt(indice) : nullptr;
}

int FlujoChips::heightForWidth(int ancho) const
{
    return colocar(QRect(0, 0, ancho, 0), false);
}

QSize FlujoChips::minimumSize() const
{
    QSize s;
    for (const QLayoutItem* e : _elementos)
        s = s.expandedTo(e->minimumSize());
    const QMargins m = contentsMargins();
    return s + QSize(m.left() + m.right(), m.top() + m.bottom());
}

QSize FlujoChips::sizeHint() const
{
    int ancho = 0;
    int alto = 0;
    for (const QLayoutItem* e : _elementos) {
        if (e->isEmpty())
            continue;
        ancho += e->sizeHint().width() + (ancho > 0 ? _h : 0);
        alto = std::max(alto, e->sizeHint().height());
    }
    return {ancho, alto};
}

void FlujoChips::setGeometry(const QRect& rect)
{
    QLayout::setGeometry(rect);
    colocar(rect, true);
}

int FlujoChips::colocar(const QRect& rect, bool aplicar) const
{
    const QRect area = rect.marginsRemoved(contentsMargins());
    int x = area.x();
    int y = area.y();
    int altoFila = 0;
    for (QLayoutItem* e : _elementos) {
        if (e->isEmpty())
            continue;
        const QSize s = e->sizeHint().boundedTo(
            QSize(area.width() > 0 ? area.width() : QWIDGETSIZE_MAX, QWIDGETSIZE_MAX));
        // The +1 is there because QRect::right() is the last pixel inside. With 100 px, gaps of 8
        // and chips of 40, the third would end at 136 and wraps. The first of a row never wraps.
        if (x > area.x() && x + s.width() > area.right() + 1) {
            x = area.x();
            y += altoFila + _v;
            altoFila = 0;
        }
        if (aplicar)
            e->setGeometry(QRect(QPoint(x, y), s));
        x += s.width() + _h;
        altoFila = std::max(altoFila, s.height());
    }
    return y + altoFila - rect.y() + contentsMargins().bottom();
}
