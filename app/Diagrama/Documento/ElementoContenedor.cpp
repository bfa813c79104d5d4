/*
 * Works out the geometry of a container whose sheets are divided into slots, laid out as a grid, a
 * circle or a donut, and builds changed copies of it. Slots are numbered in one run across the
 * sheets; inicioHoja and hojaDeHueco convert between that global number and the place within a
 * sheet, while the cell functions work with local numbers. The frame minus the tab strip gives the
 * slot area, from which come the raw cells and then the joined ones. Joining and separating slots
 * edit a sheet's unions and end in copyWith, which keeps at least one sheet.
 */
#include "ElementoContenedor.h"

#include "AplicarCambio.h"

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

// Each of these label functions ends by returning a null string for a value outside its
// enumeration.
QString etiquetaPosicionPestanas(PosicionPestanas valor)
{
    switch (valor) {
    case PosicionPestanas::abajo:
        return u"Abajo"_s;
    case PosicionPestanas::arriba:
        return u"Arriba"_s;
    case PosicionPestanas::izquierda:
        return u"Izquierda"_s;
    case PosicionPestanas::derecha:
        return u"Derecha"_s;
    }
    return {};
}

QString etiquetaTransicionHojas(TransicionHojas valor)
{
    switch (valor) {
    case TransicionHojas::deslizar:
        return u"Deslizar"_s;
    case TransicionHojas::deslizarVertical:
        return u"Deslizar en vertical"_s;
    case TransicionHojas::fundido:
        return u"Fundido"_s;
    case TransicionHojas::zoom:
        return u"Zoom"_s;
    case TransicionHojas::ninguna:
        return u"Sin animación"_s;
    }
    return {};
}

QString etiquetaFormaContenedor(FormaContenedor valor)
{
    switch (valor) {
    case FormaContenedor::rejilla:
        return u"Rejilla"_s;
    case FormaContenedor::circulo:
        return u"Círculo"_s;
    case FormaContenedor::donut:
        return u"Donut"_s;
    }
    return {};
}

QString etiquetaMovimientoContenedor(MovimientoContenedor valor)
{
    switch (valor) {
    case MovimientoContenedor::fijo:
        return u"Fijo"_s;
    case MovimientoContenedor::arrastrable:
        return u"Arrastrable"_s;
    case MovimientoContenedor::rotativo:
        return u"Rotativo"_s;
    }
    return {};
}

QString etiquetaEfectoHover(EfectoHoverContenedor valor)
{
    switch (valor) {
    case EfectoHoverContenedor::ninguno:
        return u"Ninguno"_s;
    case EfectoHoverContenedor::ampliar:
        return u"Ampliar"_s;
    case EfectoHoverContenedor::elevar:
        return u"Elevar"_s;
    case EfectoHoverContenedor::resaltar:
        return u"Resaltar"_s;
    case EfectoHoverContenedor::atenuarResto:
        return u"Atenuar el resto"_s;
    case EfectoHoverContenedor::traerArriba:
        return u"Llevar arriba"_s;
    }
    return {};
}

// There is one sheet from the start, since the functions that look up a sheet by slot count on the
// list not being empty.
ElementoContenedor::ElementoContenedor() : _hojas{HojaContenedor(u"Hoja 1"_s, 4)} {}

// Adds up the slots of the sheets before this one. With sheets of 4, 6 and 2 slots, sheet 1 starts
// at 4 and sheet 2 at 10.
int ElementoContenedor::inicioHoja(int hoja) const
{
    int inicio = 0;
    // A sheet number past the end gives the total number of slots, and a negative one gives 0,
    // without reading outside the list.
    const int n = std::min(hoja, static_cast<int>(_hojas.size()));
    for (int i = 0; i < n; ++i)
        inicio += _hojas[i].huecos();
    return inicio;
}

// Inverse of inicioHoja. With sheets of 4 and 6 slots, slot 3 is in sheet 0 and slot 4 in sheet 1.
// A number beyond the last slot gives the last sheet, so a result does not prove that the slot
// exists.
int ElementoContenedor::hojaDeHueco(int hueco) const
{
    int fin = 0;
    for (qsizetype i = 0; i < _hojas.size(); ++i) {
        fin += _hojas[i].huecos();
        // Strictly greater, because fin is the first number of the next sheet and not the last of
        // this one.
        if (fin > hueco)
            return static_cast<int>(i);
    }
    return static_cast<int>(_hojas.size()) - 1;
}

// Sheets without a condition are always included. A conditional one needs both a function to read
// values and a fulfilled condition, so passing an empty function hides it.
QList<int> ElementoContenedor::hojasVisibles(
    const std::function<std::optional<double>(const ReferenciaParametro&)>& valorDe) const
{
    QList<int> r;
    for (qsizetype i = 0; i < _hojas.size(); ++i) {
        const auto& condicion = _hojas[i].visibleSi();
        if (!condicion || (valorDe && condicion->cumple(valorDe(condicion->fuente()))))
            r.append(static_cast<int>(i));
    }
    // There must be something to show even when no condition is met, so the first sheet is the
    // fallback.
    if (r.isEmpty())
        r.append(0);
    return r;
}

// The factor depends on the side because text runs across the strip: at the top or bottom the
// thickness is a height, at the sides a width that has to fit the names. A tab size of 10 gives 23
// and 80.
double ElementoContenedor::grosorPestanas() const
{
    const bool horizontal =
        _posicionPestanas == PosicionPestanas::abajo || _posicionPestanas == PosicionPestanas::arriba;
    return _tamanoPestanas * (horizontal ? 2.3 : 8.0);
}

/*
   Tira de pestañas abajo (m = menor de margen y 16, i = 0.6 m):

   ┌──────────────── marco ────────────────┐
   │            área de huecos             │
   ├─m─┬─────────── tira ──────────────┬─m─┤  alto de la tira = grosorPestanas
   │   └───────────────────────────────┘   │
   └───────────────── i ───────────────────┘
*/
Rectangulo ElementoContenedor::tiraPestanas() const
{
    if (!conHojas())
        return {};
    const Marco& f = marco();
    const double izquierda = f.x(), arriba = f.y(), derecha = f.x() + f.ancho(), abajo = f.y() + f.alto();
    const double g = grosorPestanas();
    // The inset follows the margin but stops at 16, so a wide margin does not push the strip far
    // from the edge. A margin of 20 gives m = 16 and i = 9.6.
    const double m = std::min(_margen, 16.0);
    const double i = 0.6 * m;
    switch (_posicionPestanas) {
    case PosicionPestanas::abajo:
        // For a frame of 400 x 300 at the origin, margin 20 and tab size 10, the strip goes from x
        // = 16 to 384 and from y = 267.4 to 290.4.
        return {izquierda + m, abajo - i - g, derecha - m, abajo - i};
    case PosicionPestanas::arriba:
        return {izquierda + m, arriba + i, derecha - m, arriba + i + g};
    case PosicionPestanas::izquierda:
        return {izquierda + i, arriba + m, izquierda + i + g, abajo - m};
    case PosicionPestanas::derecha:
        return {derecha - i - g, arriba + m, derecha - i, abajo - m};
    }
    return {};
}

// Only the side next to the tabs moves, up to the inner edge of the strip. In the 400 x 300
// example the area ends at y = 267.4 and keeps its full width. The margin is not taken off here;
// it is passed on to the functions that lay out the slots.
Rectangulo ElementoContenedor::areaHuecos() const
{
    const Marco& f = marco();
    Rectangulo r{f.x(), f.y(), f.x() + f.ancho(), f.y() + f.alto()};
    if (!conHojas())
        return r;
    const Rectangulo tira = tiraPestanas();
    switch (_posicionPestanas) {
    case PosicionPestanas::abajo:
        r.abajo = tira.arriba;
        break;
    case PosicionPestanas::arriba:
        r.arriba = tira.abajo;
        break;
    case PosicionPestanas::izquierda:
        r.izquierda = tira.derecha;
        break;
    case PosicionPestanas::derecha:
        r.derecha = tira.izquierda;
        break;
    }
    return r;
}

// The count comes from the caller and need not match the number of sheets, so it can be used for
// just the visible ones. The rectangles come in tab order, starting from the left or the top.
QList<Rectangulo> ElementoContenedor::rectsPestanasPara(int n) const
{
    QList<Rectangulo> r;
    // Besides meaning nothing to draw, n < 1 has to leave here because n divides below.
    if (!conHojas() || n < 1)
        return r;
    const Rectangulo tira = tiraPestanas();
    const double t = _tamanoPestanas;
    r.reserve(n);
    if (_posicionPestanas == PosicionPestanas::abajo || _posicionPestanas == PosicionPestanas::arriba) {
        // Each tab takes its preferred width or an equal share of the strip, whichever is smaller,
        // with 6 between tabs. In a strip 368 wide with size 10, three tabs are 75 wide and start
        // 81 apart; six no longer fit at 75 and shrink to (368 - 30) / 6 = 56.3.
        const double w = std::min(t * 7.5, (tira.ancho() - 6.0 * (n - 1)) / n);
        for (int k = 0; k < n; ++k) {
            const double izquierda = tira.izquierda + k * (w + 6.0);
            r.append({izquierda, tira.arriba, izquierda + w, tira.abajo});
        }
    } else {
        // Same sharing in height; the preferred value is lower because the tabs are stacked and
        // each holds one row.
        const double h = std::min(t * 2.4, (tira.alto() - 6.0 * (n - 1)) / n);
        for (int k = 0; k < n; ++k) {
            const double arriba = tira.arriba + k * (h + 6.0);
            r.append({tira.izquierda, arriba, tira.derecha, arriba + h});
        }
    }
    return r;
}

// Raw cells, before any union, so the position in the list is the local slot number. The unions
// are stored in terms of these cells.
QList<Rectangulo> ElementoContenedor::celdasHoja(int hoja) const
{
    if (hoja < 0 || hoja >= _hojas.size())
        return {};
    const HojaContenedor& h = _hojas[hoja];
    return rectsHuecos(areaHuecos(), h.huecos(), h.columnas(), _separacion, _margen);
}

GeometriaAnillo ElementoContenedor::geometriaHoja(int hoja) const
{
    // An unknown sheet is treated as having one slot, so a geometry can still be computed.
    const int huecosHoja = hoja >= 0 && hoja < _hojas.size() ? _hojas[hoja].huecos() : 1;
    return geometriaAnillo(areaHuecos(), _huecoCentral, _forma == FormaContenedor::donut, huecosHoja,
                           _tamanoHuecos, _grosorDonut, _margen, _separacion);
}

// Indexes the sheet directly, so callers must pass a valid one: the check in celdasHoja does not
// cover the access to the unions.
CeldasUnidas ElementoContenedor::unidasHoja(int hoja) const
{
    return unirCeldas(celdasHoja(hoja), _hojas[hoja].uniones());
}

// Rectangles of one sheet, indexed by local slot number; rects gives those of the whole container.
QList<Rectangulo> ElementoContenedor::rectsHoja(int hoja) const
{
    if (hoja < 0 || hoja >= _hojas.size())
        return {};
    if (_forma == FormaContenedor::rejilla)
        return unidasHoja(hoja).rects;
    return rectsAnillo(geometriaHoja(hoja));
}

// Puts the sheets one after another in a single list whose index is meant to be the global slot
// number, which previaUnion relies on. The area is the same for all sheets, so it is computed once
// outside the loop.
QList<Rectangulo> ElementoContenedor::rects() const
{
    QList<Rectangulo> r;
    r.reserve(totalHuecos() + static_cast<int>(_hojas.size()));
    const Rectangulo area = areaHuecos();
    const bool rejilla = _forma == FormaContenedor::rejilla;
    const bool donut = _forma == FormaContenedor::donut;
    for (const HojaContenedor& h : _hojas) {
        if (rejilla) {
            // Marks where this sheet begins in the shared list, because its unions use local
            // numbers and must act only on its own cells.
            const qsizetype inicio = r.size();
            anadirRectsHuecos(r, area, h.huecos(), h.columnas(), _separacion, _margen);
            unirCeldasEn(r, inicio, r.size() - inicio, h.uniones(), nullptr);
        } else {
            anadirRectsAnillo(r, geometriaAnillo(area, _huecoCentral, donut, h.huecos(), _tamanoHuecos,
                                                 _grosorDonut, _margen, _separacion));
        }
    }
    return r;
}

// Tells which slot has taken over this one through a union, if any. It goes from global to local
// and back: with two sheets of 4, slot 5 is local 1 of sheet 1, and if local 0 absorbs it the
// answer is 4.
std::optional<int> ElementoContenedor::absorbidoPor(int hueco) const
{
    if (_forma != FormaContenedor::rejilla)
        return std::nullopt;
    const int hoja = hojaDeHueco(hueco);
    const int inicio = inicioHoja(hoja);
    // Leaves before building the cells, since without unions nothing can be absorbed.
    if (_hojas[hoja].uniones().isEmpty())
        return std::nullopt;
    const auto local = unidasHoja(hoja).absorbidaPor(hueco - inicio);
    if (!local)
        return std::nullopt;
    return inicio + *local;
}

// Number of grid cells a slot occupies: itself plus the entries of the absorption table that point
// to it. A slot that absorbs two others gives 3; outside the grid there are no unions and the
// answer is 1.
int ElementoContenedor::celdasDe(int hueco) const
{
    if (_forma != FormaContenedor::rejilla)
        return 1;
    const int hoja = hojaDeHueco(hueco);
    if (_hojas[hoja].uniones().isEmpty())
        return 1;
    const int local = hueco - inicioHoja(hoja);
    const QList<int> absorcion = unidasHoja(hoja).absorcion;
    return 1 + static_cast<int>(std::count(absorcion.cbegin(), absorcion.cend(), local));
}

// Looks at the raw cells and ignores the unions, so a point in a joined block gives the cell under
// it and not the slot that absorbs it; absorbidoPor can resolve that. The result is a global
// number.
std::optional<int> ElementoContenedor::celdaEn(int hoja, QPointF punto) const
{
    // Cells grow by half the gap so that a point between two of them still belongs to one. With a
    // separation of 8 and cells ending at 100 and starting at 108, both limits meet at 104.
    const double h = _separacion / 2.0;
    const QList<Rectangulo> celdas = celdasHoja(hoja);
    for (qsizetype i = 0; i < celdas.size(); ++i) {
        const Rectangulo& c = celdas[i];
        // Closed at the start and open at the end, so x = 104 in that example belongs only to the
        // second cell.
        if (punto.x() >= c.izquierda - h && punto.x() < c.derecha + h && punto.y() >= c.arriba - h &&
            punto.y() < c.abajo + h)
            return inicioHoja(hoja) + static_cast<int>(i);
    }
    return std::nullopt;
}

// Angle in radians of a slot on the ring; there is none in a grid or for the central slot. With a
// centre and four slots around it, the first of the sheet is the centre and the next three are at
// -π/2, 0 and π/2.
std::optional<double> ElementoContenedor::anguloHueco(int hueco) const
{
    if (_forma == FormaContenedor::rejilla)
        return std::nullopt;
    const int hoja = hojaDeHueco(hueco);
    const int inicio = inicioHoja(hoja);
    const GeometriaAnillo g = geometriaHoja(hoja);
    if (g.conCentro && hueco == inicio)
        return std::nullopt;
    const int j = hueco - inicio - (g.conCentro ? 1 : 0);
    // Avoids dividing by zero when the ring has no slots.
    const int k = std::max(1, g.enAnillo);
    // Needed because hojaDeHueco also assigns a sheet to numbers past the last slot.
    if (j < 0 || j >= k)
        return std::nullopt;
    // Subtracting a quarter turn puts the first slot at the top, as y grows downwards.
    return j * 2.0 * std::numbers::pi / k - std::numbers::pi / 2.0;
}

// Lists the pairs of neighbouring blocks that can be joined, with global numbers, whether they sit
// side by side and the midpoint of the gap between them. Each pair appears once, since the inner
// loop starts after the outer one.
QList<UnionPosible> ElementoContenedor::unionesPosibles(int hoja) const
{
    QList<UnionPosible> r;
    if (_forma != FormaContenedor::rejilla || hoja < 0 || hoja >= _hojas.size())
        return r;
    const int p = inicioHoja(hoja);
    const CeldasUnidas unidas = unidasHoja(hoja);
    const QList<Rectangulo>& rs = unidas.rects;
    QList<int> libres;
    for (qsizetype i = 0; i < rs.size(); ++i)
        if (!unidas.absorbidaPor(static_cast<int>(i)))
            libres.append(static_cast<int>(i));
    // Largest gap accepted between neighbours. The extra 1.5 absorbs rounding: with a separation
    // of 8 the limit is 9.5, while the gap to a block further along also includes the width of the
    // one in between.
    const double tolerancia = _separacion + 1.5;
    for (qsizetype x = 0; x < libres.size(); ++x) {
        for (qsizetype y = x + 1; y < libres.size(); ++y) {
            const int d = libres[x], e = libres[y];
            const Rectangulo& rd = rs[d];
            const Rectangulo& re = rs[e];
            // Both edges must match, so that the two blocks together form a rectangle. A block two
            // rows high is not offered with a neighbour of one row.
            if (std::abs(rd.arriba - re.arriba) < 1.5 && std::abs(rd.abajo - re.abajo) < 1.5) {
                const Rectangulo& izq = rd.izquierda < re.izquierda ? rd : re;
                const Rectangulo& der = rd.izquierda < re.izquierda ? re : rd;
                const double hueco = der.izquierda - izq.derecha;
                // A negative gap means that the blocks overlap, so they are not neighbours.
                if (hueco >= 0 && hueco <= tolerancia)
                    r.append({p + d, p + e, true,
                              QPointF((izq.derecha + der.izquierda) / 2.0, (rd.arriba + rd.abajo) / 2.0)});
            } else if (std::abs(rd.izquierda - re.izquierda) < 1.5 &&
                       std::abs(rd.derecha - re.derecha) < 1.5) {
                const Rectangulo& sup = rd.arriba < re.arriba ? rd : re;
                const Rectangulo& inf = rd.arriba < re.arriba ? re : rd;
                const double hueco = inf.arriba - sup.abajo;
                if (hueco >= 0 && hueco <= tolerancia)
                    r.append({p + d, p + e, false,
                              QPointF((rd.izquierda + rd.derecha) / 2.0, (sup.abajo + inf.arriba) / 2.0)});
            }
        }
    }
    return r;
}

// When the union does not apply, because of the shape, different sheets or no change in the
// unions, it returns an equal copy and not null, so the result can be used without checking.
std::shared_ptr<const ElementoContenedor> ElementoContenedor::conHuecosUnidos(int a, int b) const
{
    const int hoja = hojaDeHueco(a);
    if (_forma != FormaContenedor::rejilla || hoja != hojaDeHueco(b))
        return std::make_shared<ElementoContenedor>(*this);
    const int p = inicioHoja(hoja);
    const HojaContenedor& h = _hojas[hoja];
    const QList<UnionHuecos> nuevas = uniendo(celdasHoja(hoja), h.uniones(), a - p, b - p);
    if (nuevas == h.uniones())
        return std::make_shared<ElementoContenedor>(*this);
    // Las columnas en uso se fijan en la hoja para que las uniones no cambien con el marco.
    int columnasHoja = 0;
    if (h.columnas()) {
        columnasHoja = *h.columnas();
    } else {
        const Rectangulo area = areaHuecos();
        // The margin is limited to a third of the shorter side so that some room is left: in an
        // area of 300 x 90 a margin of 40 becomes 30 and leaves 30 of height.
        const double m = std::min(_margen, std::min(area.ancho(), area.alto()) / 3.0);
        // The slot count is held to the same 1 to 48 range that copyWith applies to the sheets.
        columnasHoja = mejoresColumnas(std::clamp(h.huecos(), 1, 48), area.ancho() - 2 * m,
                                       area.alto() - 2 * m, _separacion);
    }
    QList<HojaContenedor> hojas = _hojas;
    // Writing to the copied list detaches it from _hojas, so h still refers to the original sheet
    // while its replacement is built.
    hojas[hoja] = h.copyWith({.columnas = columnasHoja, .uniones = nuevas});
    return copyWith({.hojas = hojas});
}

// Drops every union whose block covers this slot and keeps the rest. In a grid of 3 columns and 6
// cells, the union of 0 and 4 covers 0, 1, 3 and 4, so separating slot 3 removes it although 3 is
// not one of its ends.
std::shared_ptr<const ElementoContenedor> ElementoContenedor::conHuecoSeparado(int hueco) const
{
    const int hoja = hojaDeHueco(hueco);
    const int local = hueco - inicioHoja(hoja);
    const QList<Rectangulo> celdas = celdasHoja(hoja);
    const int n = static_cast<int>(celdas.size());
    QList<UnionHuecos> quedan;
    for (const UnionHuecos& u : _hojas[hoja].uniones()) {
        // A union is stored as two cells and its block is the box around both. The ends are
        // clamped because a sheet may now have fewer slots than when they were joined.
        const Rectangulo caja = celdas[std::clamp(u.a, 0, n - 1)].unido(celdas[std::clamp(u.b, 0, n - 1)]);
        if (!celdasEn(celdas, caja).contains(local))
            quedan.append(u);
    }
    QList<HojaContenedor> hojas = _hojas;
    hojas[hoja] = _hojas[hoja].copyWith({.uniones = quedan});
    return copyWith({.hojas = hojas});
}

// Carries out the union on a temporary copy and reads the rectangle of slot a, so the preview
// follows the same calculation as the real union.
std::optional<Rectangulo> ElementoContenedor::previaUnion(int a, int b) const
{
    if (_forma != FormaContenedor::rejilla || hojaDeHueco(a) != hojaDeHueco(b))
        return std::nullopt;
    const QList<Rectangulo> r = conHuecosUnidos(a, b)->rects();
    // Every number gets a sheet from hojaDeHueco, so the index still has to be checked against the
    // real list.
    if (a < 0 || a >= r.size())
        return std::nullopt;
    return r[a];
}

std::shared_ptr<const ElementoContenedor> ElementoContenedor::copyWith(const Cambios& c) const
{
    auto r = std::make_shared<ElementoContenedor>(*this);
    CambiosComunes comunes = c.comunes;
    // Containers do not go inside others, so any request to place this one in a slot or take it
    // out is removed before the common changes are applied.
    comunes.contenedor.reset();
    comunes.hueco.reset();
    comunes.quitarContenedor = false;
    r->_comun = aplicar(_comun, comunes);
    // An empty list is ignored instead of stored, which keeps the rule of having at least one
    // sheet.
    if (c.hojas && !c.hojas->isEmpty()) {
        r->_hojas = *c.hojas;
        for (HojaContenedor& h : r->_hojas)
            h._huecos = std::clamp(h._huecos, 1, 48);
    }
    aplicarCambio(r->_separacion, c.separacion);
    aplicarCambio(r->_margen, c.margen);
    aplicarCambio(r->_posicionPestanas, c.posicionPestanas);
    aplicarCambio(r->_tamanoPestanas, c.tamanoPestanas);
    aplicarCambio(r->_colorPestanas, c.colorPestanas, c.quitarColorPestanas);
    aplicarCambio(r->_transicionHojas, c.transicionHojas);
    aplicarCambio(r->_velocidadHojas, c.velocidadHojas);
    aplicarCambio(r->_forma, c.forma);
    aplicarCambio(r->_huecoCentral, c.huecoCentral);
    aplicarCambio(r->_grosorDonut, c.grosorDonut);
    aplicarCambio(r->_movimiento, c.movimiento);
    aplicarCambio(r->_velocidadGiro, c.velocidadGiro);
    aplicarCambio(r->_giroHorario, c.giroHorario);
    aplicarCambio(r->_encajar, c.encajar);
    aplicarCambio(r->_pausarAlPasar, c.pausarAlPasar);
    aplicarCambio(r->_destacarArriba, c.destacarArriba);
    aplicarCambio(r->_textoCentro, c.textoCentro);
    aplicarCambio(r->_efectoHover, c.efectoHover);
    aplicarCambio(r->_intensidadHover, c.intensidadHover);
    aplicarCambio(r->_colorHover, c.colorHover, false);
    aplicarCambio(r->_tamanoHuecos, c.tamanoHuecos);
    aplicarCambio(r->_degradado, c.degradado, c.quitarDegradado);
    aplicarCambio(r->_patron, c.patron, c.quitarPatron);
    return r;
}

// The parameters have no name because they are ignored on purpose: a container is not placed in a
// slot, so the answer is an unchanged copy.
PunteroElemento ElementoContenedor::enHueco(std::optional<QString>, std::optional<int>) const
{
    return std::make_shared<ElementoContenedor>(*this);
}

PunteroElemento ElementoContenedor::conComunes(const CambiosComunes& c) const
{
    // Un contenedor nunca gira.
    CambiosComunes sinGiro = c;
    // Acts only when the change brings a frame; a frame with rotation 30 keeps its other values
    // and is applied with rotation 0.
    if (sinGiro.marco)
        sinGiro.marco = sinGiro.marco->copyWith({.rotacion = 0.0});
    return copyWith({.comunes = sinGiro});
}
