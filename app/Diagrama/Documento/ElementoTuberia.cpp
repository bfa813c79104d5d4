/*
 * Handles the editing of a pipe or arrow connector and the labels of its enums. Field edits end in
 * copyWith, which also decides whether the cached route data is kept. Since the points define the
 * shape, conComunes first turns a new frame into rescaled points and then passes both on.
 */
#include "ElementoTuberia.h"

#include "AplicarCambio.h"

#include <cmath>

using namespace Qt::StringLiterals;

QString etiquetaFlujoTuberia(FlujoTuberia valor)
{
    switch (valor) {
    case FlujoTuberia::segunParametro:
        return u"Según un parámetro"_s;
    case FlujoTuberia::siempre:
        return u"Siempre"_s;
    case FlujoTuberia::nunca:
        return u"Nunca"_s;
    }
    return {};
}

QString etiquetaEstiloConexion(EstiloConexion valor)
{
    switch (valor) {
    case EstiloConexion::tuberia:
        return u"Tubería"_s;
    case EstiloConexion::flecha:
        return u"Flecha"_s;
    }
    return {};
}

QString etiquetaPuntasFlecha(PuntasFlecha valor)
{
    switch (valor) {
    case PuntasFlecha::fin:
        return u"Al final"_s;
    case PuntasFlecha::inicio:
        return u"Al principio"_s;
    case PuntasFlecha::ambas:
        return u"En los dos"_s;
    case PuntasFlecha::ninguna:
        return u"Sin punta"_s;
    }
    return {};
}

ElementoTuberia::ElementoTuberia()
{
    // Starts as a horizontal line across the middle of the default frame: a frame at (0, 0) of 100
    // by 40 would give (0, 20) and (100, 20).
    const Marco& m = marco();
    _puntos = {QPointF(m.x(), m.y() + m.alto() / 2.0), QPointF(m.x() + m.ancho(), m.y() + m.alto() / 2.0)};
}

std::shared_ptr<const ElementoTuberia> ElementoTuberia::copyWith(const Cambios& c) const
{
    auto r = std::make_shared<ElementoTuberia>(*this);
    // c is const, so the container and slot requests are dropped from a local copy. This keeps a
    // pipe out of a container slot even when a caller asks for one.
    CambiosComunes comunes = c.comunes;
    comunes.contenedor.reset();
    comunes.hueco.reset();
    comunes.quitarContenedor = false;
    r->_comun = aplicar(_comun, comunes);
    aplicarCambio(r->_puntos, c.puntos);
    aplicarCambio(r->_inicio, c.inicio, c.quitarInicio);
    aplicarCambio(r->_fin, c.fin, c.quitarFin);
    aplicarCambio(r->_ortogonal, c.ortogonal);
    aplicarCambio(r->_esquivar, c.esquivar);
    aplicarCambio(r->_grosor, c.grosor);
    aplicarCambio(r->_radio, c.radio);
    aplicarCambio(r->_color, c.color);
    aplicarCambio(r->_colorFluido, c.colorFluido);
    aplicarCambio(r->_flujo, c.flujo);
    aplicarCambio(r->_fuenteFlujo, c.fuenteFlujo, c.quitarFuenteFlujo);
    aplicarCambio(r->_invertir, c.invertir);
    aplicarCambio(r->_alRevesSi, c.alRevesSi, c.quitarAlRevesSi);
    aplicarCambio(r->_velocidad, c.velocidad);
    aplicarCambio(r->_fuenteVelocidad, c.fuenteVelocidad, c.quitarFuenteVelocidad);
    aplicarCambio(r->_valorVelocidadMax, c.valorVelocidadMax);
    aplicarCambio(r->_fuenteColor, c.fuenteColor, c.quitarFuenteColor);
    aplicarCambio(r->_escalaColor, c.escalaColor);
    aplicarCambio(r->_saltos, c.saltos);
    aplicarCambio(r->_flechas, c.flechas);
    aplicarCambio(r->_etiqueta, c.etiqueta);
    aplicarCambio(r->_valoresEtiqueta, c.valoresEtiqueta);
    aplicarCambio(r->_posEtiqueta, c.posEtiqueta);
    aplicarCambio(r->_tamanoEtiqueta, c.tamanoEtiqueta);
    aplicarCambio(r->_estilo, c.estilo);
    aplicarCambio(r->_puntas, c.puntas);
    aplicarCambio(r->_discontinua, c.discontinua);
    // Removing an anchor affects the route just as setting one does, so those two quitar flags
    // count as well.
    const bool cambiaRuta =
        c.puntos || c.inicio || c.fin || c.ortogonal || c.esquivar || c.quitarInicio || c.quitarFin;
    if (cambiaRuta) {
        // Assigned directly rather than through aplicarCambio, so a cache missing from c becomes
        // empty instead of keeping the route of the old points.
        r->_rutaBruta = c.rutaBruta;
        r->_indicesRuta = c.indicesRuta;
        r->_cruces = c.cruces.value_or(QList<QPointF>());
    } else {
        // The route inputs are unchanged, so caches not given are kept; a change of colour alone
        // does not discard the route.
        aplicarCambio(r->_rutaBruta, c.rutaBruta, false);
        aplicarCambio(r->_indicesRuta, c.indicesRuta, false);
        aplicarCambio(r->_cruces, c.cruces);
    }
    return r;
}

PunteroElemento ElementoTuberia::enHueco(std::optional<QString>, std::optional<int>) const
{
    return std::make_shared<ElementoTuberia>(*this);
}

PunteroElemento ElementoTuberia::conComunes(const CambiosComunes& c) const
{
    if (!c.marco)
        return copyWith({.comunes = c});
    // Los puntos se escalan del marco actual al nuevo; el giro queda a 0.
    const Marco& v = marco();
    const Marco& n = *c.marco;
    // A straight pipe can have a frame with no width or height; a factor of 1 avoids dividing by
    // zero, and the points just shift along that axis. Going from x 0, width 100 to x 10, width
    // 200 gives sx 2, and a point at x 50 lands on 110.
    const double sx = v.ancho() > 0 ? n.ancho() / v.ancho() : 1.0;
    const double sy = v.alto() > 0 ? n.alto() / v.alto() : 1.0;
    QList<QPointF> puntos;
    puntos.reserve(_puntos.size());
    for (const QPointF& p : _puntos)
        puntos.append(QPointF((p.x() - v.x()) * sx + n.x(), (p.y() - v.y()) * sy + n.y()));
    CambiosComunes comunes = c;
    comunes.marco = n.copyWith({.rotacion = 0.0});
    // Giving points makes cambiaRuta true, and no caches are given here, so the copy starts with
    // them empty.
    return copyWith({.comunes = comunes, .puntos = std::move(puntos)});
}

// 12.34 becomes 12.3 and -0.25 becomes -0.3. NaN and infinity fail the comparison and come back
// unchanged.
double ElementoTuberia::coordenadaGuardada(double v)
{
    // Por encima de 1e15 las décimas ya no se representan y por 10 podría desbordar.
    return std::fabs(v) < 1e15 ? std::round(v * 10.0) / 10.0 : v;
}
