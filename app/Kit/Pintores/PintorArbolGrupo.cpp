/*
 * Draws the separator of an open menu group and, if asked, a grey tree with a red path to the
 * selected entry. The geometry hangs on centroFila, which places the rows from the opening
 * progress, so trunk, branches and dot move together while the opacities grow with the same
 * progress.
 */
#include "PintorArbolGrupo.h"

#include "Kit/Tokens.h"

#include <QPainter>
#include <QPainterPath>

PintorArbolGrupo::PintorArbolGrupo(qreal progreso, int entradas, int seleccionada, bool mostrarArbol)
    : _progreso(progreso), _entradas(entradas), _seleccionada(seleccionada), _mostrarArbol(mostrarArbol)
{}

qreal PintorArbolGrupo::centroFila(int i) const
{
    // Fully open, rows 0 and 1 sit at 76 and 118; at progress 0.5 row 0 is at 66.5, and at 0 they
    // would all meet at 57.
    return (42.0 * i + 19.0) * _progreso + 57.0;
}

//   (14,55) ───────────────────── (ancho−14,55)   separador
//      │ (30,44)
//      ├─╮ rama de la fila 0, curva hasta (37, y0)
//      ╰─╮ rama de la última fila; el tronco acaba en y(n−1) − 7
void PintorArbolGrupo::pintar(QPainter& pintor, const QSizeF& tamano) const
{
    if (_entradas <= 0 || _progreso <= 0)
        return;
    // Only the opacities use the capped value; centroFila keeps the raw progress, so a progress
    // above 1 still moves the rows further.
    const qreal p = std::min<qreal>(_progreso, 1.0);
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing);

    QColor separador = QColor::fromRgba(Tokens::negro);
    separador.setAlphaF(static_cast<float>(0.05 * p));
    pintor.setPen(QPen(separador, 1.0));
    pintor.drawLine(QPointF(14, 55), QPointF(tamano.width() - 14, 55));
    if (!_mostrarArbol) {
        pintor.restore();
        return;
    }

    const auto rama = [this](QPainterPath& camino, int i) {
        const qreal y = centroFila(i);
        camino.moveTo(30, y - 7);
        camino.quadTo(QPointF(30, y), QPointF(37, y));
    };

    QColor gris = QColor::fromRgba(Tokens::negro);
    gris.setAlphaF(static_cast<float>(0.13 * p));
    pintor.setPen(QPen(gris, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    pintor.setBrush(Qt::NoBrush);
    QPainterPath arbol;
    arbol.moveTo(30, 44);
    // The trunk ends where the last branch starts to curve: with three open entries the last
    // centre is 160 and the trunk stops at 153.
    arbol.lineTo(30, centroFila(_entradas - 1) - 7);
    for (int i = 0; i < _entradas; ++i)
        rama(arbol, i);
    // Trunk and branches go out as one path, so the translucent grey does not build up where they
    // meet.
    pintor.drawPath(arbol);

    // An index outside the entries, such as -1, leaves the tree without red path or dot.
    if (_seleccionada >= 0 && _seleccionada < _entradas) {
        QColor rojo = QColor::fromRgba(Tokens::rojoMarca);
        rojo.setAlphaF(static_cast<float>(0.75 * p));
        pintor.setPen(QPen(rojo, 2.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath camino;
        camino.moveTo(30, 44);
        camino.lineTo(30, centroFila(_seleccionada) - 7);
        const qreal y = centroFila(_seleccionada);
        camino.quadTo(QPointF(30, y), QPointF(37, y));
        pintor.drawPath(camino);

        QColor punto = QColor::fromRgba(Tokens::rojoMarca);
        punto.setAlphaF(static_cast<float>(p));
        pintor.setPen(Qt::NoPen);
        pintor.setBrush(punto);
        pintor.drawEllipse(QPointF(36, y), 2.4, 2.4);
    }
    pintor.restore();
}

bool PintorArbolGrupo::debeRepintar(const PintorArbolGrupo& anterior) const
{
    return anterior._progreso != _progreso || anterior._entradas != _entradas ||
           anterior._seleccionada != _seleccionada || anterior._mostrarArbol != _mostrarArbol;
}
