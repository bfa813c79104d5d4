/*
 * Paints the shadows of a bar's panels from a sibling widget that an event filter keeps aligned
 * with the bar. Changes to the bar itself move, restack, show or hide this widget, while changes
 * to a panel just repaint it. Painting reads each panel's current box and style, so no panel
 * geometry is stored. The filter is installed on the direct children present at construction, so
 * panels must exist by then to be followed.
 */
#include "SombrasCristal.h"

#include "Kit/Efectos/CristalLiquido.h"
#include "Kit/Efectos/SombraHorneada.h"
#include "Kit/Tokens.h"

#include <QEvent>
#include <QPainter>

SombrasCristal::SombrasCristal(QWidget* barra) : QWidget(barra->parentWidget()), _barra(barra)
{
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    barra->installEventFilter(this);
    for (auto* panel : barra->findChildren<CristalLiquido*>(Qt::FindDirectChildrenOnly))
        panel->installEventFilter(this);
    _colocar();
    setVisible(barra->isVisibleTo(parentWidget()));
}

int SombrasCristal::margen()
{
    // sigma(10) is 6.2735, so the shadow margin is ceil(18.82) + 1 = 20, and the drop of 2 makes
    // 22 per side.
    return static_cast<int>(SombraHorneada::margen(difuminado) + bajada);
}

void SombrasCristal::_colocar()
{
    if (!_barra)
        return;
    const int m = margen();
    setGeometry(_barra->geometry().adjusted(-m, -m, m, m));
    stackUnder(_barra);
}

bool SombrasCristal::eventFilter(QObject* objeto, QEvent* evento)
{
    switch (evento->type()) {
    case QEvent::Move:
    case QEvent::Resize:
    case QEvent::ZOrderChange:
        if (objeto == _barra)
            _colocar();
        else
            update();
        break;
    case QEvent::Show:
    case QEvent::Hide:
        // Solo si es la barra la que se muestra u oculta, no su ventana.
        if (objeto == _barra)
            setVisible(_barra->isVisibleTo(parentWidget()));
        else
            update();
        break;
    default:
        break;
    }
    return QWidget::eventFilter(objeto, evento);
}

void SombrasCristal::paintEvent(QPaintEvent*)
{
    if (!_barra)
        return;
    QPainter p(this);
    const QColor color = Tokens::conAlfa(Tokens::negro, opacidad);
    const QPoint origen(margen(), margen());
    for (auto* panel : _barra->findChildren<CristalLiquido*>(Qt::FindDirectChildrenOnly)) {
        if (!panel->isVisibleTo(_barra) || panel->estilo().sombraPropia)
            continue;
        // Goes from panel to bar to this widget's coordinates: a box starting at (0, 0) in a panel
        // at (10, 4) lands at (32, 28), that is 10 + 22 and 4 + 22 + 2.
        const QRectF forma = panel->caja().translated(panel->pos() + origen).translated(0, bajada);
        SombraHorneada::pintar(p, forma, panel->estilo().radio, difuminado, color);
    }
}
