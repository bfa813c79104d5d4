/*
 * Gives the figures their Spanish labels and builds changed copies of a shape, leaving the
 * original as it was.
 */
#include "ElementoForma.h"

#include "AplicarCambio.h"

using namespace Qt::StringLiterals;

QString nombreFigura(FiguraForma figura)
{
    // There is no default case, so a compiler that checks switches over enums can point out a
    // figure added without a label; a value outside the list ends in a null QString.
    switch (figura) {
    case FiguraForma::rectangulo:
        return u"Rectángulo"_s;
    case FiguraForma::elipse:
        return u"Círculo"_s;
    case FiguraForma::triangulo:
        return u"Triángulo"_s;
    case FiguraForma::trianguloRecto:
        return u"Triángulo rectángulo"_s;
    case FiguraForma::rombo:
        return u"Rombo"_s;
    case FiguraForma::pentagono:
        return u"Pentágono"_s;
    case FiguraForma::hexagono:
        return u"Hexágono"_s;
    case FiguraForma::estrella:
        return u"Estrella"_s;
    case FiguraForma::flecha:
        return u"Flecha"_s;
    case FiguraForma::linea:
        return u"Línea"_s;
    }
    return {};
}

std::shared_ptr<const ElementoForma> ElementoForma::copyWith(const Cambios& c) const
{
    auto r = std::make_shared<ElementoForma>(*this);
    r->_comun = aplicar(_comun, c.comunes);
    aplicarCambio(r->_figura, c.figura);
    // An empty optional already means no change, so removal needs its own flag.
    aplicarCambio(r->_degradado, c.degradado, c.quitarDegradado);
    aplicarCambio(r->_patron, c.patron, c.quitarPatron);
    return r;
}
