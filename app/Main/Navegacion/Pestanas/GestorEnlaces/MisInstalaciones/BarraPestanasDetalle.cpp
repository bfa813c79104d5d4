/*
 * Paints a row of text tabs that scrolls sideways when it is wider than the widget, and reports
 * the tab the user clicks. Positions are not cached: they are summed from font widths minus
 * _desplazamiento, so painting, hit testing and scrolling agree. Scrolling goes through
 * setDesplazamiento(), which clamps it, and selection changes go through mostrarActual(), which
 * brings the chosen tab into view. Only a click emits elegida; setActual() and setTitulos() change
 * the selection silently.
 */
#include "BarraPestanasDetalle.h"

#include "Kit/Tokens.h"
#include "TokensGestorEnlaces.h"

#include <QLinearGradient>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include <algorithm>

namespace BarraPestanasDetalleInterno {

constexpr int alto = 36;
constexpr int relleno = 14; // a cada lado de la etiqueta
constexpr int grosor = 3;   // del indicador
constexpr int velo = 24;    // ancho del velo de los bordes con más pestañas
constexpr int umbralArrastre = 6;

QFont fuente()
{
    QFont f;
    f.setPixelSize(14);
    f.setWeight(QFont::DemiBold);
    return f;
}

} // namespace BarraPestanasDetalleInterno

BarraPestanasDetalle::BarraPestanasDetalle(QWidget* padre) : QWidget(padre)
{
    using namespace BarraPestanasDetalleInterno;
    setFont(fuente());
    setFixedHeight(alto);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
}

void BarraPestanasDetalle::setTitulos(const QStringList& titulos)
{
    if (titulos == _titulos)
        return;
    _titulos = titulos;
    // A shorter list pulls the selection back to its last tab: index 4 with three titles becomes
    // 2, and an empty list gives 0.
    _actual = std::clamp(_actual, 0, std::max(0, int(_titulos.size()) - 1));
    updateGeometry();
    mostrarActual();
    update();
}

void BarraPestanasDetalle::setActual(int indice)
{
    indice = std::clamp(indice, 0, std::max(0, int(_titulos.size()) - 1));
    if (indice == _actual)
        return;
    _actual = indice;
    mostrarActual();
    update();
}

int BarraPestanasDetalle::anchoPestana(int indice) const
{
    using namespace BarraPestanasDetalleInterno;
    // Out of range, value() yields an empty string and the width is just the padding, 28 px, so
    // minimumSizeHint() can ask for tab 0 of an empty list.
    return fontMetrics().horizontalAdvance(_titulos.value(indice)) + 2 * relleno;
}

int BarraPestanasDetalle::anchoContenido() const
{
    int ancho = 0;
    for (int i = 0; i < _titulos.size(); ++i)
        ancho += anchoPestana(i);
    return ancho;
}

QRect BarraPestanasDetalle::rectPestana(int indice) const
{
    using namespace BarraPestanasDetalleInterno;
    // Widget coordinates: with tabs of 80 and 100 px and a scroll of 30, tab 1 starts at 50.
    int x = -_desplazamiento;
    for (int i = 0; i < indice && i < _titulos.size(); ++i)
        x += anchoPestana(i);
    return {x, 0, anchoPestana(indice), alto};
}

QSize BarraPestanasDetalle::sizeHint() const
{
    using namespace BarraPestanasDetalleInterno;
    return {anchoContenido(), alto};
}

QSize BarraPestanasDetalle::minimumSizeHint() const
{
    using namespace BarraPestanasDetalleInterno;
    // Cede el ancho que haga falta: lo que no cabe se alcanza desplazando.
    return {std::min(anchoContenido(), anchoPestana(0)), alto};
}

int BarraPestanasDetalle::pestanaEn(QPoint punto) const
{
    for (int i = 0; i < _titulos.size(); ++i)
        if (rectPestana(i).contains(punto))
            return i;
    return -1;
}

void BarraPestanasDetalle::setDesplazamiento(int desplazamiento)
{
    // The limit is the overflow, so no gap opens after the last tab: 500 px of tabs in a 300 px
    // bar scroll from 0 to 200, and tabs that fit stay at 0.
    desplazamiento = std::clamp(desplazamiento, 0, std::max(0, anchoContenido() - width()));
    if (desplazamiento == _desplazamiento)
        return;
    _desplazamiento = desplazamiento;
    update();
}

// Lleva la elegida a la vista, con el velo de su lado fuera de ella si hay más pestañas detrás.
void BarraPestanasDetalle::mostrarActual()
{
    using namespace BarraPestanasDetalleInterno;
    if (_titulos.isEmpty()) {
        setDesplazamiento(0);
        return;
    }
    // Adding the scroll back gives content coordinates, comparable with d, the left edge of the
    // view.
    const QRect r = rectPestana(_actual).translated(_desplazamiento, 0);
    int d = _desplazamiento;
    const int margenIzq = _actual > 0 ? velo : 0;
    const int margenDer = _actual + 1 < _titulos.size() ? velo : 0;
    // right() is the last pixel inside, hence the + 1. A tab covering 280 to 380 with another
    // behind it, in a 300 px view at 0, needs 380 + 24 - 300 = 104.
    if (r.right() + 1 + margenDer > d + width())
        d = r.right() + 1 + margenDer - width();
    // Checked second so that the left edge wins when the tab and its margins do not fit together.
    if (r.left() - margenIzq < d)
        d = r.left() - margenIzq;
    setDesplazamiento(d);
}

void BarraPestanasDetalle::resizeEvent(QResizeEvent*)
{
    // Passing the current value clamps it again: with 500 px of tabs, growing from 300 to 400 px
    // lowers the limit from 200 to 100.
    setDesplazamiento(_desplazamiento);
    mostrarActual();
}

void BarraPestanasDetalle::changeEvent(QEvent* evento)
{
    if (evento->type() == QEvent::FontChange) {
        updateGeometry();
        mostrarActual();
    }
    QWidget::changeEvent(evento);
}

void BarraPestanasDetalle::wheelEvent(QWheelEvent* evento)
{
    if (anchoContenido() <= width()) {
        // Ignoring the event lets a parent widget use the wheel when there is nothing to scroll
        // here.
        evento->ignore();
        return;
    }
    const QPoint pixeles = evento->pixelDelta();
    const QPoint angulo = evento->angleDelta();
    int paso = 0;
    // The larger axis counts, so a vertical wheel also moves the tabs. A notch of -120 gives -60,
    // and subtracting it scrolls 60 px to the right.
    if (!pixeles.isNull())
        paso = std::abs(pixeles.x()) > std::abs(pixeles.y()) ? pixeles.x() : pixeles.y();
    else
        paso = (std::abs(angulo.x()) > std::abs(angulo.y()) ? angulo.x() : angulo.y()) / 2;
    setDesplazamiento(_desplazamiento - paso);
    evento->accept();
}

void BarraPestanasDetalle::mousePressEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(evento);
        return;
    }
    _pulsacion = evento->position().toPoint();
    // Drags are measured from this scroll and not step by step, so after hitting a limit the tabs
    // meet the pointer again at the same spot.
    _desplazamientoPulsacion = _desplazamiento;
    _arrastrando = false;
}

void BarraPestanasDetalle::mouseMoveEvent(QMouseEvent* evento)
{
    using namespace BarraPestanasDetalleInterno;
    if (!_pulsacion)
        return;
    const int dx = evento->position().toPoint().x() - _pulsacion->x();
    if (!_arrastrando && std::abs(dx) >= umbralArrastre && anchoContenido() > width())
        _arrastrando = true;
    if (_arrastrando)
        setDesplazamiento(_desplazamientoPulsacion - dx);
}

void BarraPestanasDetalle::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton || !_pulsacion)
        return;
    const bool arrastro = _arrastrando;
    // Cleared before the early return, so that a drag also ends here, without choosing a tab.
    _pulsacion.reset();
    _arrastrando = false;
    if (arrastro)
        return;
    const int i = pestanaEn(evento->position().toPoint());
    // The tab under the release counts, not the one pressed; -1 means there was none there.
    if (i < 0 || i == _actual)
        return;
    _actual = i;
    mostrarActual();
    update();
    // Emitted last, so that a slot already finds the new selection and scroll in place.
    emit elegida(i);
}

void BarraPestanasDetalle::paintEvent(QPaintEvent*)
{
    using namespace BarraPestanasDetalleInterno;
    QPainter p(this);
    p.setFont(font());
    const QFontMetrics fm = fontMetrics();
    for (int i = 0; i < _titulos.size(); ++i) {
        const QRect r = rectPestana(i);
        if (r.right() < 0 || r.left() > width())
            continue;
        const bool elegida = i == _actual;
        p.setPen(QColor::fromRgba(elegida ? Tokens::rojoMarca : TokensGestorEnlaces::pestanaInactiva));
        p.drawText(r, Qt::AlignCenter, _titulos[i]);
        if (elegida) {
            const int anchoEtiqueta = fm.horizontalAdvance(_titulos[i]);
            p.fillRect(QRect(r.left() + relleno, r.bottom() + 1 - grosor, anchoEtiqueta, grosor),
                       QColor::fromRgba(Tokens::rojoMarca));
        }
    }
    // Velo en el borde por el que quedan pestañas.
    const QColor blanco = QColor::fromRgba(Tokens::blanco);
    const QColor nada = QColor::fromRgba(Tokens::transparente);
    if (_desplazamiento > 0) {
        QLinearGradient g(0, 0, velo, 0);
        g.setColorAt(0, blanco);
        g.setColorAt(1, nada);
        p.fillRect(QRect(0, 0, velo, alto), g);
    }
    // When the tabs fit, the right side is negative (200 - 300 = -100) and no veil is drawn.
    if (_desplazamiento < anchoContenido() - width()) {
        QLinearGradient g(width() - velo, 0, width(), 0);
        g.setColorAt(0, nada);
        g.setColorAt(1, blanco);
        p.fillRect(QRect(width() - velo, 0, velo, alto), g);
    }
}
