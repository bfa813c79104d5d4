/*
 * Positions four optional child widgets by hand, without a Qt layout, switching between a wide and
 * a narrow arrangement. Construction and resizing run the same placement, which reserves the
 * bottom bar first and gives the content what remains.
 */
#include "CuerpoAsistente.h"

#include "Kit/Tokens.h"

CuerpoAsistente::CuerpoAsistente(QWidget* rail, QWidget* progresoCompacto, QWidget* contenido,
                                 QWidget* barraInferior, QWidget* padre)
    : QWidget(padre), _rail(rail), _compacto(progresoCompacto), _contenido(contenido), _barra(barraInferior)
{
    // Reparenting makes Qt delete these widgets together with this one; null entries are skipped.
    for (QWidget* w : {rail, progresoCompacto, contenido, barraInferior}) {
        if (w)
            w->setParent(this);
    }
    colocar();
}

bool CuerpoAsistente::muestraRail() const
{
    return width() >= Tokens::anchoRielAsistente;
}

void CuerpoAsistente::resizeEvent(QResizeEvent*)
{
    colocar();
}

void CuerpoAsistente::colocar()
{
    const bool ancho = muestraRail();
    const int altoBarra = _barra ? _barra->sizeHint().height() : 0;
    const int altoCuerpo = qMax(0, height() - altoBarra);
    if (_barra)
        _barra->setGeometry(0, altoCuerpo, width(), altoBarra);
    int x = 0, y = 0;
    if (_rail) {
        _rail->setVisible(ancho);
        if (ancho) {
            const int anchoRail = _rail->sizeHint().width() > 0 ? _rail->maximumWidth() : 264;
            // maximumWidth() is huge on a widget with no limit set, hence the cap at 264.
            _rail->setGeometry(0, 0, qMin(anchoRail, 264), altoCuerpo);
            x = _rail->width();
        }
    }
    if (_compacto) {
        _compacto->setVisible(!ancho);
        if (!ancho) {
            const int alto = _compacto->sizeHint().height();
            _compacto->setGeometry(0, 0, width(), alto);
            y = alto;
        }
    }
    // At 1000 x 700 with a 64 px bar and a 264 px rail, the content starts at x = 264 and measures
    // 736 x 636.
    if (_contenido)
        _contenido->setGeometry(x, y, width() - x, altoCuerpo - y);
}
