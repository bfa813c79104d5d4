/*
 * Holds a table with one row of functions per element kind, indexed by the numeric value of
 * TipoElemento, so painting, value resolving and view building are reached through pintorTipo
 * instead of a switch. The resolvers turn an element and its context into a text, a number and an
 * extra string; the painters work from a PinturaElemento and draw with the origin at the corner of
 * its box. Some kinds take their view from a second table, filled at run time by
 * registrarVistaTipo. The static casts in the row functions rely on each being called only for its
 * own kind.
 */
#include "PintoresTipos.h"

#include "CacheTextos.h"
#include "DisposicionTexto.h"
#include "EtiquetaTuberia.h"
#include "FlechaLinea.h"
#include "FormaDiagrama.h"
#include "LeyendaDiagrama.h"
#include "MedioDiagrama.h"
#include "Modelo3DDiagrama.h"
#include "PintorIcono.h"
#include "TarjetaDiagrama.h"
#include "TuberiaViva.h"
#include "ValoresElemento.h"

#include "Plataforma/Fuentes/Fuentes.h"

#include "Diagrama/Documento/CatalogoTipos.h"
#include "Diagrama/Documento/Elemento3D.h"
#include "Diagrama/Documento/ElementoBoton.h"
#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Documento/ElementoHtml.h"
#include "Diagrama/Documento/ElementoIcono.h"
#include "Diagrama/Documento/ElementoImagen.h"
#include "Diagrama/Documento/ElementoMapa.h"
#include "Diagrama/Documento/ElementoParametro.h"
#include "Diagrama/Documento/ElementoTarjeta.h"
#include "Diagrama/Documento/ElementoTexto.h"
#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Tuberias/GeometriaTuberia.h"
#include "Diagrama/Tuberias/PrimitivasRuta.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QRegion>
#include <QRegularExpression>

#include <algorithm>
#include <array>
#include <cmath>

namespace PintoresTiposInterno {

// Colores del marcador quieto: son del dibujo del diagrama, no fichas del shell.
constexpr QRgb fondoMarcador = 0x14000000;
// ARGB order: the alpha 0x33 is 51 of 255, so this is black at 20 %, which lets whatever lies
// under the marker show through.
constexpr QRgb bordeMarcador = 0x33000000;
constexpr QRgb textoMarcador = 0x88000000;
// Puntos de los extremos anclados de una flecha en el editor.
constexpr QRgb verdeAnclaje = 0xFF2E9E5B;
// Used for the ring around the green anchor dots, which keeps them apart from the line colour
// beneath.
constexpr QRgb blanco = 0xFFFFFFFF;

// Punto de la caja donde se coloca un bloque de tamaño `bloque` según la colocación (−1…1, −1…1).
QPointF colocar(QSizeF caja, QSizeF bloque, QPointF colocacion)
{
    // Maps −1…1 onto the free space left by the block: with a box 100 wide and a block 40 wide, −1
    // gives 0, 0 gives 30 and 1 gives 60. A block larger than the box gets a negative offset, so a
    // centred one overflows equally on both sides.
    return {(caja.width() - bloque.width()) * (colocacion.x() + 1) / 2,
            (caja.height() - bloque.height()) * (colocacion.y() + 1) / 2};
}

// Vista de texto: el texto en su estilo, colocado en la caja por la disposición de líneas que comparte
// con el SVG (mismos cortes, mismas bases); en un hueco se reduce (nunca se amplía) para caber.
void pintarTextoEnCaja(QPainter& p, QSizeF tamano, const QString& texto, const EstiloTexto& estilo,
                       bool reducirParaCaber)
{
    const EstiloTextoPintado e = estiloTextoDiagrama(estilo);
    p.setFont(e.fuente);
    p.setPen(e.color);
    const QPointF colocacion = estilo.alignment();
    // The first layout uses the real width; it is painted as it stands unless shrinking is
    // requested and the result does not fit.
    const DisposicionTexto d =
        DisposicionTexto::disponer(texto, e.fuente, e.altoLinea, colocacion.x(), tamano.width());
    if (reducirParaCaber) {
        // The 1.0 in the list is what prevents enlarging, and the 1e-6 floor avoids dividing by
        // zero when the layout has no width or height.
        const double f = std::min({1.0, tamano.width() / std::max(1e-6, d.tamano.width()),
                                   tamano.height() / std::max(1e-6, d.tamano.height())});
        if (f < 1.0) {
            const QPointF fijo = colocar(tamano, QSizeF(), colocacion);
            p.save();
            p.translate(fijo);
            p.scale(f, f);
            p.translate(-fijo);
            // The box is enlarged by 1/f and the text laid out again at that width, so line cuts
            // can differ from the first layout. A box of 100 × 20 whose text needs 100 × 40 gives
            // f = 0.5 and a second layout 200 wide. The factor is not computed again afterwards.
            const QSizeF caja = tamano / f;
            // Under the scaling around fijo this origin lands exactly on (0, 0), so the enlarged
            // box covers the real one. With f = 0.5 and fijo.x = 50, origen.x is 50 − 100 = −50,
            // which maps to 50 + 0.5 × (−50 − 50) = 0.
            const QPointF origen = fijo - QPointF(fijo.x() / f, fijo.y() / f);
            const DisposicionTexto r =
                DisposicionTexto::disponer(texto, e.fuente, e.altoLinea, colocacion.x(), caja.width());
            r.pintar(p, origen + colocar(caja, r.tamano, colocacion), texto);
            p.restore();
            return;
        }
    }
    d.pintar(p, colocar(tamano, d.tamano, colocacion), texto);
}

// Una línea de valor: con `tamanoUnidad` y un texto "número unidad", la unidad a su tamaño.
QSizeF medirValor(const QString& texto, const EstiloTexto& estilo, std::optional<double> tamanoUnidad,
                  QString* numero = nullptr, QString* unidad = nullptr)
{
    // Splits "12.5 kW" into "12.5" and "kW", and also accepts a dash in place of the number. At
    // least one space is required: "12%" does not match and is treated as a single piece. Being
    // static, the expression is built only once.
    static const QRegularExpression partes(QStringLiteral("^([-+−]?[\\d.,]+|—)\\s+(\\S.*)$"));
    CacheTextos& cache = CacheTextos::instancia();
    const EstiloTextoPintado e = estiloTextoDiagrama(estilo);
    if (tamanoUnidad) {
        const auto c = partes.match(texto);
        if (c.hasMatch()) {
            const QFont fu = estiloTextoDiagrama(estilo.copyWith({.tamano = *tamanoUnidad})).fuente;
            if (numero)
                *numero = c.captured(1);
            if (unidad)
                *unidad = c.captured(2);
            // The separating space is measured in the number's font, not the unit's. pintarValor
            // advances by this same measure, so both must change together or the painted unit
            // would leave the measured width.
            const MedidaTexto mn = cache.medida(c.captured(1) + u' ', e.fuente);
            const MedidaTexto mu = cache.medida(c.captured(2), fu);
            return {mn.ancho + mu.ancho, std::max(mn.alto(), mu.alto())};
        }
    }
    // Without a split the whole text counts as the number and unidad is left untouched;
    // pintarValor relies on its own string still being empty to skip the unit.
    if (numero)
        *numero = texto;
    const MedidaTexto m = cache.medida(texto, e.fuente);
    return {m.ancho, m.alto()};
}

// La línea de valor, por la caché de textos (la trama reutiliza las imágenes de cada texto).
void pintarValor(QPainter& p, QPointF origen, const QString& texto, const EstiloTexto& estilo,
                 std::optional<double> tamanoUnidad, double alto)
{
    QString numero;
    QString unidad;
    // Called here only for the split into number and unit; the returned size is dropped because
    // the caller has already chosen the position and height.
    medirValor(texto, estilo, tamanoUnidad, &numero, &unidad);
    CacheTextos& cache = CacheTextos::instancia();
    const EstiloTextoPintado e = estiloTextoDiagrama(estilo);
    const MedidaTexto m = cache.medida(numero, e.fuente);
    // Baseline that centres the number's ascent and descent within alto. With alto 40, ascent 20
    // and descent 6 it falls 27 below the top, leaving 7 free above and 7 below. The unit is
    // painted on this same baseline, whatever its size.
    const double linea = origen.y() + (alto + m.ascenso - m.descenso) / 2;
    cache.pintar(p, QPointF(origen.x(), linea), numero, e.fuente, e.color.rgba());
    if (!unidad.isEmpty()) {
        // Dereferencing tamanoUnidad is valid here because medirValor fills unidad only when that
        // size is present.
        const EstiloTextoPintado eu = estiloTextoDiagrama(estilo.copyWith({.tamano = *tamanoUnidad}));
        cache.pintar(p, QPointF(origen.x() + cache.medida(numero + u' ', e.fuente).ancho, linea), unidad,
                     eu.fuente, eu.color.rgba());
    }
}

// El icono a la izquierda de un contenido: tamaño `lado` (reducido al alto disponible) y un hueco de
// 0.25 × lado. Devuelve la caja que queda para el contenido.
QRectF conIconoIzquierda(QPainter& p, const IconoAsignado& icono, std::optional<double> valor, double lado,
                         QRectF caja)
{
    // A side of 40 in a box 24 high becomes 24, and the content then starts 24 + 6 = 30 further
    // right. The gap follows the reduced side, not the requested one. The live pass of
    // pintarParametro repeats this sum without drawing the icon.
    const double l = std::max(0.0, std::min(lado, caja.height()));
    pintarIconoQuieto(p, icono, valor, QRectF(caja.left(), caja.center().y() - l / 2, l, l));
    return caja.adjusted(l + 0.25 * l, 0, 0, 0);
}

// Paints e.texto and not the element's own text, which may still have live values to be put in
// place by resolverTexto. Only texts inside a container are shrunk to fit.
void pintarTexto(QPainter& p, const PinturaElemento& e)
{
    const auto& t = static_cast<const ElementoTexto&>(e.elemento);
    pintarTextoEnCaja(p, e.tamano, e.texto, t.estiloTexto(), t.enContenedor());
}

// Three layouts: text alone, icon alone, or a row with the icon on the left and the text after it.
// Text is shrunk only in the first one; in the row it is cut with an ellipsis instead.
void pintarBoton(QPainter& p, const PinturaElemento& e)
{
    const auto& b = static_cast<const ElementoBoton&>(e.elemento);
    if (!b.icono()) {
        pintarTextoEnCaja(p, e.tamano, b.texto(), b.estiloTexto(), b.enContenedor());
        return;
    }
    const EstiloTexto& s = b.estiloTexto();
    if (b.soloIcono()) {
        const QRectF caja = QRectF(QPointF(), e.tamano).adjusted(4, 4, -4, -4);
        // The icon takes the largest square that fits inside the margin of 4, and an explicit icon
        // size can only make it smaller.
        const double natural = std::min(caja.width(), caja.height());
        const double lado = std::min(natural, b.tamanoIcono().value_or(natural));
        const QPointF o = caja.topLeft() + colocar(caja.size(), QSizeF(lado, lado), s.alignment());
        pintarIconoQuieto(p, *b.icono(), e.valor, QRectF(o, QSizeF(lado, lado)));
        return;
    }
    const double lado = b.tamanoIcono().value_or(1.9 * s.tamano());
    const EstiloTextoPintado et = estiloTextoDiagrama(s);
    const QFontMetricsF m(et.fuente);
    // The icon and its gap take 1.25 × lado, and the text may use what is left of the width. With
    // text size 20 the default side is 38, so 47.5 is reserved for the icon. In a very narrow
    // button this goes negative, which the next line clamps to zero.
    const double anchoTexto = std::min(m.horizontalAdvance(b.texto()), e.tamano.width() - 1.25 * lado);
    const QSizeF fila(1.25 * lado + std::max(0.0, anchoTexto), std::max(lado, m.height()));
    // The horizontal placement is fixed at 0, so the row as a whole is centred and only its
    // vertical position follows the style. The style's paragraph alignment acts inside the text
    // rectangle alone.
    const QPointF o = colocar(e.tamano, fila, QPointF(0, s.alignment().y()));
    const QRectF resto = conIconoIzquierda(p, *b.icono(), e.valor, lado, QRectF(o, fila));
    p.setFont(et.fuente);
    p.setPen(et.color);
    p.drawText(resto, static_cast<int>(Qt::AlignVCenter | s.alineacionParrafo()),
               m.elidedText(b.texto(), Qt::ElideRight, resto.width()));
}

void pintarIcono(QPainter& p, const PinturaElemento& e)
{
    const auto& i = static_cast<const ElementoIcono&>(e.elemento);
    pintarIconoQuieto(p, i.icono(), e.valor, QRectF(QPointF(), e.tamano));
}

// Etiqueta, valor e icono de un parámetro según su vista (en línea o apilada).
void pintarParametro(QPainter& p, const PinturaElemento& e)
{
    const auto& el = static_cast<const ElementoParametro&>(e.elemento);
    const EstiloTexto& s = el.estiloTexto();
    const double t = s.tamano();
    const bool apilada = el.vista() == VistaParametro::apilada;
    QRectF caja(QPointF(), e.tamano);
    const bool comando = el.esComandoSegunEditor();
    // A whole painting is neither viva nor quieta, so both flags are true for it. The two partial
    // passes run the same layout code and each skips only the drawing that belongs to the other;
    // if their geometry diverged, label and value would no longer match.
    const bool quieta = e.parte != ParteVista::viva;
    const bool viva = e.parte != ParteVista::quieta;
    // A command shows no value, so it belongs entirely to the still part and the live pass has
    // nothing to add.
    if (comando && !quieta)
        return;
    // A command with an icon and a hidden label is laid out like an icon-only button, with the
    // same margin of 4 and the same size limit.
    if (comando && el.icono() && !el.mostrarEtiqueta()) {
        const QRectF dentro = caja.adjusted(4, 4, -4, -4);
        const double natural = std::min(dentro.width(), dentro.height());
        const double lado = std::min(natural, el.tamanoIcono().value_or(natural));
        const QPointF o = dentro.topLeft() + colocar(dentro.size(), QSizeF(lado, lado), s.alignment());
        pintarIconoQuieto(p, *el.icono(), e.valor, QRectF(o, QSizeF(lado, lado)));
        return;
    }
    if (el.icono()) {
        const double lado = el.tamanoIcono().value_or((apilada ? 2.4 : 1.8) * t);
        if (quieta) {
            caja = conIconoIzquierda(p, *el.icono(), e.valor, lado, caja);
        } else {
            // The live pass does not draw the icon but must reserve its width exactly as
            // conIconoIzquierda does, or the value would shift left over the icon.
            const double l = std::max(0.0, std::min(lado, caja.height()));
            caja.adjust(l + 0.25 * l, 0, 0, 0);
        }
    }
    p.save();
    p.translate(caja.topLeft());
    const QSizeF resto = caja.size();
    if (comando) {
        pintarTextoEnCaja(p, resto, el.etiquetaVisible(), s, false);
        p.restore();
        return;
    }
    const QString etiqueta = el.etiquetaVisible();
    // Measured in the still pass too, because the value's size decides where the label goes and
    // how much of it fits.
    const QSizeF valor = medirValor(e.texto, s, el.tamanoUnidad());
    // With no label the value takes all the remaining space and follows the style's alignment; the
    // still pass then draws nothing beyond the icon.
    if (!el.mostrarEtiqueta() || etiqueta.isEmpty()) {
        if (viva)
            pintarValor(p, colocar(resto, valor, s.alignment()), e.texto, s, el.tamanoUnidad(),
                        valor.height());
        p.restore();
        return;
    }
    // The label inherits the value's style except for bold. Its default size is the same as the
    // value's when inline and 0.6 of it when stacked. disposicionQuieta builds the same style and
    // has to stay equal to this one.
    EstiloTexto se =
        s.copyWith({.tamano = el.tamanoEtiqueta().value_or(apilada ? 0.6 * t : t), .negrita = false});
    const EstiloTextoPintado pe = estiloTextoDiagrama(se);
    QColor colorEtiqueta = pe.color;
    // The label's own alpha is multiplied by 0.7 rather than replaced, so a translucent colour
    // stays proportionally fainter.
    colorEtiqueta.setAlphaF(colorEtiqueta.alphaF() * 0.7f);
    const MedidaTexto me = CacheTextos::instancia().medida(etiqueta, pe.fuente);
    p.setFont(pe.fuente);
    p.setPen(colorEtiqueta);
    const auto recortada = [&](double ancho) {
        return QFontMetricsF(pe.fuente).elidedText(etiqueta, Qt::ElideRight, ancho);
    };
    if (apilada) {
        // Label and value form a column as wide as the wider of the two, and each is then aligned
        // inside it. Centred in a space of 200, with a label of 60 and a value of 100, the column
        // starts at 50, the label at 70 and the value at 50.
        const double anchoEtiqueta = std::min(me.ancho, resto.width());
        const QSizeF columna(std::max(anchoEtiqueta, valor.width()), me.alto() + 0.1 * t + valor.height());
        const QPointF o = colocar(resto, columna, s.alignment());
        const double x = (columna.width() - anchoEtiqueta) * (s.alignment().x() + 1) / 2;
        if (quieta)
            p.drawText(QRectF(o.x() + x, o.y(), anchoEtiqueta, me.alto()), Qt::AlignLeft | Qt::AlignVCenter,
                       recortada(anchoEtiqueta));
        const double xv = (columna.width() - valor.width()) * (s.alignment().x() + 1) / 2;
        if (viva)
            pintarValor(p, QPointF(o.x() + xv, o.y() + me.alto() + 0.1 * t), e.texto, s, el.tamanoUnidad(),
                        valor.height());
    } else {
        // The value keeps its full width at the right edge and the label gets the rest, less half
        // a text size. With 200 available, a value of 80 and size 20, the label has 200 − 80 − 10
        // = 110 and a longer one is cut with an ellipsis.
        const double anchoEtiqueta =
            std::max(0.0, std::min(me.ancho, resto.width() - valor.width() - 0.5 * t));
        // Both pieces are centred in one common height, so a small label lines up with the middle
        // of a larger value.
        const double alto = std::max(me.alto(), valor.height());
        const double y = (resto.height() - alto) * (s.alignment().y() + 1) / 2;
        if (quieta)
            p.drawText(QRectF(0, y, anchoEtiqueta, alto), Qt::AlignLeft | Qt::AlignVCenter,
                       recortada(anchoEtiqueta));
        if (viva)
            pintarValor(p, QPointF(resto.width() - valor.width(), y), e.texto, s, el.tamanoUnidad(), alto);
    }
    p.restore();
}

// Punta de flecha rellena en `punta`, apuntando en `direccion` (unitaria).
void punta(QPainter& p, QPointF punta, QPointF direccion, double largo)
{
    // Perpendicular to the direction; the base is 1.1 × largo wide. A tip at (100, 0) pointing
    // along (1, 0) with length 10 has its base corners at (90, ±5.5). Pen and brush are those the
    // caller has set.
    const QPointF n(-direccion.y(), direccion.x());
    const QPointF base = punta - direccion * largo;
    p.drawPolygon(QPolygonF({punta, base + n * largo * 0.55, base - n * largo * 0.55}));
}

// Tubería quieta: el cuerpo por su ruta y, si fluye, el fluido dentro; la flecha, línea y puntas. El
// flujo animado llega con su propia vista.
void pintarTuberia(QPainter& p, const PinturaElemento& e)
{
    const auto& t = static_cast<const ElementoTuberia&>(e.elemento);
    const GeometriaTuberia& g = GeometriaTuberia::de(t);
    // Two points are the minimum: the arrowheads below read the second point and the last but one.
    if (g.ruta.size() < 2)
        return;
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(Qt::NoBrush);
    const ConsultaValor& valor = e.contexto.valor;
    QColor colorEtiqueta = QColor::fromRgba(t.color());
    if (t.esFlecha()) {
        // The line is a third of the thickness but never under 2, and the head four times the line
        // but never under 10. Thickness 12 gives a line of 4 and a head of 16; thickness 3 gives 2
        // and 10.
        const double ancho = std::max(2.0, t.grosor() / 3);
        QPen lapiz(QColor::fromRgba(t.color()), ancho, t.discontinua() ? Qt::DashLine : Qt::SolidLine,
                   Qt::RoundCap, Qt::RoundJoin);
        p.setPen(lapiz);
        p.drawPath(g.camino);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(t.color()));
        const double largo = std::max(10.0, ancho * 4);
        const auto dir = [](QPointF a, QPointF b) {
            const QPointF d = b - a;
            const double l = std::hypot(d.x(), d.y());
            // Two coincident points have no direction; pointing right avoids a division by zero.
            return l > 0 ? d / l : QPointF(1, 0);
        };
        const qsizetype n = g.ruta.size();
        if (t.puntas() == PuntasFlecha::fin || t.puntas() == PuntasFlecha::ambas)
            punta(p, g.ruta[n - 1], dir(g.ruta[n - 2], g.ruta[n - 1]), largo);
        if (t.puntas() == PuntasFlecha::inicio || t.puntas() == PuntasFlecha::ambas)
            punta(p, g.ruta[0], dir(g.ruta[1], g.ruta[0]), largo);
        // The anchor dots appear only while editing, and only at an end for which the element
        // holds an anchor.
        if (e.contexto.edicion) {
            p.setPen(QPen(QColor::fromRgba(blanco), 2));
            p.setBrush(QColor::fromRgba(verdeAnclaje));
            if (t.inicio())
                p.drawEllipse(g.ruta[0], 5, 5);
            if (t.fin())
                p.drawEllipse(g.ruta[n - 1], 5, 5);
        }
    } else {
        p.setPen(QPen(QColor::fromRgba(t.color()), t.grosor(), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.drawPath(g.camino);
        const QColor fluido = QColor::fromRgba(colorFluidoTuberia(t, valor));
        // The label takes the fluid's colour even when nothing flows and the fluid itself is not
        // drawn.
        colorEtiqueta = fluido;
        if (tuberiaFluye(t, valor)) {
            // The fluid is stroked along the same path over the body: with thickness 20 it is 9
            // wide, leaving 5.5 of the tube visible on each side.
            p.setPen(QPen(fluido, t.grosor() * 0.45, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
            p.drawPath(g.camino);
        }
    }
    if (!e.texto.trimmed().isEmpty()) {
        const auto [punto, direccion] = puntoEnRuta(g.ruta, t.posEtiqueta());
        Q_UNUSED(direccion);
        EstiloTexto estilo(t.tamanoEtiqueta(), colorEtiqueta.rgba(), true, false,
                           AlineacionHorizontal::centro, AlineacionVertical::centro);
        const EstiloTextoPintado et = estiloTextoDiagrama(estilo);
        const QFontMetricsF m(et.fuente);
        const double ancho = m.horizontalAdvance(e.texto);
        p.setFont(et.fuente);
        p.setPen(et.color);
        // The text is centred on the route point and its descent ends 2 above the edge of the
        // tube. With thickness 20 and descent 4 the baseline lies 10 + 4 + 2 = 16 above the centre
        // line, whatever the direction of the route there.
        p.drawText(QPointF(punto.x() - ancho / 2, punto.y() - t.grosor() / 2 - m.descent() - 2), e.texto);
    }
}

// Los tipos que dibujan su propia caja la muestran en su marcador, con lo que cambien sus estados.
void pintarMarcadorDeTipo(QPainter& p, const PinturaElemento& e)
{
    const PintorTipo& fila = pintorTipo(e.elemento.clase());
    const EstiloCaja& caja = e.elemento.caja();
    // Kinds whose row says they do not draw their own box get only the marker here, as do those
    // with neither fill nor border.
    if (fila.cajaPropia(e.elemento) && (caja.relleno() || caja.bordeAncho() > 0)) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        const double w = caja.bordeAncho();
        // Insetting by half the border keeps the whole stroke inside the element, since a pen
        // paints half its width on each side of the outline.
        const QRectF r = QRectF(QPointF(), e.tamano).adjusted(w / 2, w / 2, -w / 2, -w / 2);
        // The radius is limited to half the shorter side, the most the inset rectangle can take.
        const double radio = std::min(caja.radio(), std::min(r.width(), r.height()) / 2);
        p.setPen(w > 0 ? QPen(QColor::fromRgba(caja.bordeColor()), w) : QPen(Qt::NoPen));
        p.setBrush(caja.relleno() ? QBrush(QColor::fromRgba(*caja.relleno())) : QBrush(Qt::NoBrush));
        p.drawRoundedRect(r, radio, radio);
        p.restore();
    }
    pintarMarcador(p, e.tamano, etiquetaMarcador(fila));
}

void pintarHtml(QPainter& p, const PinturaElemento& e)
{
    const auto& h = static_cast<const ElementoHtml&>(e.elemento);
    const QString nombre = h.nombre().isEmpty() ? nombreVisible(TipoElemento::html) : h.nombre();
    // The second line, a prompt to choose a page, is passed only while the element has no path;
    // with a path the marker shows just the name.
    pintarMarcador(p, e.tamano, nombre,
                   h.ruta().isEmpty() ? QStringLiteral("Elige un HTML de la biblioteca") : QString());
}

// Exists so that the row for unknown kinds has a painter: enOrden rejects a null one, and callers
// can therefore call it without checking.
void pintarNada(QPainter&, const PinturaElemento&) {}

Resuelto resolverTexto(const ElementoDiagrama& e, const ContextoDiagrama& c)
{
    const auto& t = static_cast<const ElementoTexto&>(e);
    return {textoConValores(t.texto(), t.valores(), c.texto), std::nullopt, {}};
}

std::optional<double> valorDe(const std::optional<ReferenciaParametro>& r, const ContextoDiagrama& c)
{
    // Gives nothing both when there is no reference and when the context has no value lookup;
    // calling an empty std::function would throw.
    return r && c.valor ? c.valor(*r) : std::nullopt;
}

// The button's text is literal, so the icon's source is the only thing here that depends on live
// values.
Resuelto resolverBoton(const ElementoDiagrama& e, const ContextoDiagrama& c)
{
    const auto& b = static_cast<const ElementoBoton&>(e);
    return {b.texto(), b.icono() ? valorDe(b.icono()->fuente(), c) : std::nullopt, {}};
}

Resuelto resolverIcono(const ElementoDiagrama& e, const ContextoDiagrama& c)
{
    return {{}, valorDe(static_cast<const ElementoIcono&>(e).icono().fuente(), c), {}};
}

// Lo que la parte quieta de un parámetro toma del ancho de su valor: el ancho que le queda a la
// etiqueta cuando no cabe entera (en línea) o el de la columna cuando el valor es más ancho que ella y
// no va a la izquierda (apilada); vacío cuando no toma nada. Entra en la huella de la caché quieta.
QString disposicionQuieta(const ElementoParametro& el, const QString& texto)
{
    const QString etiqueta = el.etiquetaVisible();
    // Commands and parameters without a visible label have no label whose place could depend on
    // the value.
    if (el.esComandoSegunEditor() || !el.mostrarEtiqueta() || etiqueta.isEmpty())
        return {};
    const EstiloTexto& s = el.estiloTexto();
    const double t = s.tamano();
    const bool apilada = el.vista() == VistaParametro::apilada;
    const double pad = std::max(0.0, el.caja().padding());
    // Repeats the geometry of pintarParametro without painting: padding off both sides, then 1.25
    // times the icon side. Default icon sizes, label style and gaps must be changed in both
    // functions at once, or the key would stop following what is drawn.
    double ancho = el.marco().ancho() - 2 * pad;
    if (el.icono()) {
        const double lado = el.tamanoIcono().value_or((apilada ? 2.4 : 1.8) * t);
        const double l = std::max(0.0, std::min(lado, el.marco().alto() - 2 * pad));
        ancho -= 1.25 * l;
    }
    const QSizeF valor = medirValor(texto, s, el.tamanoUnidad());
    const EstiloTexto se =
        s.copyWith({.tamano = el.tamanoEtiqueta().value_or(apilada ? 0.6 * t : t), .negrita = false});
    const double anchoEtiqueta =
        CacheTextos::instancia().medida(etiqueta, estiloTextoDiagrama(se).fuente).ancho;
    if (apilada) {
        const double columna = std::min(anchoEtiqueta, ancho);
        // Aligned left, the label starts at the column's edge however wide the value is; and a
        // value no wider than the label does not widen the column. In both cases the still part
        // stays the same.
        if (s.alignment().x() < 0 || valor.width() <= columna)
            return {};
        // Widths are rounded to quarters of a unit, so tiny differences in measurement do not
        // change the key: 100.3 and 100.2 both give "401".
        return QString::number(std::llround(valor.width() * 4));
    }
    const double disponible = ancho - valor.width() - 0.5 * t;
    if (anchoEtiqueta <= disponible)
        return {};
    // With 200 available, a value of 80 and size 20, the label has 110 left; if it needs 150, the
    // key is "440". Once no room is left the result stays at "0".
    return QString::number(std::llround(std::max(0.0, disponible) * 4));
}

Resuelto resolverParametro(const ElementoDiagrama& e, const ContextoDiagrama& c)
{
    const auto& p = static_cast<const ElementoParametro&>(e);
    const ReferenciaParametro r = referenciaDeParametro(p);
    std::optional<QString> texto;
    // With no text lookup, or when the lookup yields nothing, a dash is shown in place of the
    // number; medirValor recognises that dash, so a unit after it can still have its own size.
    if (c.texto)
        texto = c.texto(r, p.decimales());
    const QString mostrado = conUnidadGuardada(p, texto.value_or(QStringLiteral("—")));
    // The layout key is computed from exactly the string to be displayed, because its measured
    // width is what moves or cuts the label.
    return {mostrado, valorDe(r, c), disposicionQuieta(p, mostrado)};
}

Resuelto resolverTuberia(const ElementoDiagrama& e, const ContextoDiagrama& c)
{
    const auto& t = static_cast<const ElementoTuberia&>(e);
    Resuelto r;
    if (!t.etiqueta().trimmed().isEmpty())
        r.texto = textoConValores(t.etiqueta(), t.valoresEtiqueta(), c.texto);
    // Packs flow and fluid colour into one string so that a change in either makes the result
    // differ even if the label does not: a pipe flowing in 0xFF0000FF gives "1:4278190335".
    r.extra =
        QString::number(tuberiaFluye(t, c.valor)) + u':' + QString::number(colorFluidoTuberia(t, c.valor));
    return r;
}

// La línea con su rótulo encima, que puede salirse de la caja. Cuando la escena pinta aparte el flujo de
// la línea (encima de la capa de fondo), el rótulo que lo tapa va con él: en la capa de fondo solo fuera
// de las zonas del flujo y, dentro de ellas, encima del flujo en cada fotograma; cada píxel lo recibe
// una vez.
class PilaConRotulo final : public NodoDiagrama
{
public:
    using NodoDiagrama::NodoDiagrama;
    QRectF areaFueraDeCaja(QSizeF tamano) const override
    {
        // The label may extend beyond the box, so the areas of all children are joined; reporting
        // only the line's would leave the label's overhang out of the result.
        QRectF r;
        for (const auto& hijo : _hijos)
            r = r.united(hijo->areaFueraDeCaja(tamano));
        return r;
    }
    void pintar(QPainter& p, const ContextoPintura& c) override
    {
        // The split is needed only when the motion is painted separately and there is a label over
        // the line; otherwise both children are painted in order in one go.
        if (!c.sinMovimiento || _hijos.size() < 2) {
            pintarHijos(p, c);
            return;
        }
        pintarHijo(p, c, *_hijos.front());
        const QRegion zonas = zonasEnDispositivo(p);
        p.save();
        // The background pass keeps the label's area minus the flow zones. For a label from 0 to
        // 100 and a zone from 30 to 70, it paints 0–30 and 70–100, and pintarMovimiento paints
        // 30–70. Painting a pixel in both passes would darken its translucent edges.
        if (!zonas.isEmpty())
            recortar(p, QRegion(p.transform().mapRect(rotulo().areaPintada()).toAlignedRect()) - zonas);
        pintarHijo(p, c, rotulo());
        p.restore();
    }
    void pintarMovimiento(QPainter& p, const ContextoPintura& c) override
    {
        // The flow goes first so that the label ends up on top of it, as in the undivided
        // painting.
        NodoDiagrama::pintarMovimiento(p, c);
        if (_hijos.size() < 2)
            return;
        const QRegion zonas = zonasEnDispositivo(p);
        if (zonas.isEmpty())
            return;
        p.save();
        recortar(p, zonas);
        pintarHijo(p, c, rotulo());
        p.restore();
    }

private:
    // Depends on the order in vistaTuberia, which adds the line first and the label last.
    NodoDiagrama& rotulo() const { return *_hijos.back(); }
    static void pintarHijo(QPainter& p, const ContextoPintura& c, NodoDiagrama& hijo)
    {
        p.save();
        // The true argument combines the child's transformation with the current one instead of
        // replacing it, so the stack's own position is kept.
        p.setTransform(hijo.transformacion(), true);
        hijo.pintar(p, c);
        p.restore();
    }
    // Las zonas del flujo en píxeles del dispositivo, alineadas como las que repinta la escena.
    QRegion zonasEnDispositivo(const QPainter& p) const
    {
        QRegion r;
        const QTransform t = p.transform();
        // Each zone is widened outwards to whole pixels. Both passes use this same region, so the
        // two parts of the label meet with no gap and no overlap.
        for (const QRectF& z : zonasMovimiento())
            r += t.mapRect(z).toAlignedRect();
        return r;
    }
    // Recorta a una región en píxeles del dispositivo (sin la transformación del pintor).
    static void recortar(QPainter& p, const QRegion& region)
    {
        const QTransform t = p.transform();
        // setClipRegion reads its region in logical coordinates, so the transformation is removed
        // while it is set and put back afterwards. IntersectClip keeps any clip already in force.
        // The new clip outlives this call, which is why callers wrap it in save and restore.
        p.resetTransform();
        p.setClipRegion(region, Qt::IntersectClip);
        p.setTransform(t);
    }
};

// Tubo vivo o flecha y, con rótulo, la etiqueta encima.
std::unique_ptr<NodoDiagrama> vistaTuberia(const PunteroElemento& e, const ContextoDiagrama& c)
{
    auto t = std::static_pointer_cast<const ElementoTuberia>(e);
    const QRectF caja(QPointF(), t->marco().rect().size());
    std::unique_ptr<NodoDiagrama> linea;
    if (t->esFlecha())
        linea = std::make_unique<FlechaLinea>(t, c.edicion, caja);
    else
        linea = TuberiaViva::delContexto(t, c, 0);
    // Without a label the line is returned on its own, so the stack exists only when it has two
    // children.
    if (t->etiqueta().trimmed().isEmpty())
        return linea;
    auto pila = std::make_unique<PilaConRotulo>(caja);
    pila->anadir(std::move(linea));
    pila->anadir(EtiquetaTuberia::delContexto(t, c, 0));
    return pila;
}

std::unique_ptr<NodoDiagrama> vistaLeyenda(const PunteroElemento& e, const ContextoDiagrama& c)
{
    auto l = std::static_pointer_cast<const ElementoLeyenda>(e);
    return std::make_unique<LeyendaDiagrama>(l, c, QRectF(QPointF(), l->marco().rect().size()));
}

// This constant predicate and the next one fill the yes/no columns of the table, where a null
// pointer would fail enOrden.
bool siempre(const ElementoDiagrama&)
{
    return true;
}

bool nunca(const ElementoDiagrama&)
{
    return false;
}

bool textoLeeValores(const ElementoDiagrama& e)
{
    return !static_cast<const ElementoTexto&>(e).valores().isEmpty();
}

bool botonLeeValores(const ElementoDiagrama& e)
{
    const auto& b = static_cast<const ElementoBoton&>(e);
    return b.icono() && b.icono()->fuente();
}

// The pointer leads into the element itself and is valid only as long as that element lives.
const IconoAsignado* iconoDeElemento(const ElementoDiagrama& e)
{
    return &static_cast<const ElementoIcono&>(e).icono();
}

bool iconoLeeValores(const ElementoDiagrama& e)
{
    return static_cast<const ElementoIcono&>(e).icono().fuente().has_value();
}

// One live source is enough, whether for flow, colour, reversed direction or a value inside the
// label.
bool tuberiaLeeValores(const ElementoDiagrama& e)
{
    const auto& t = static_cast<const ElementoTuberia&>(e);
    return t.fuenteFlujo() || t.fuenteColor() || t.alRevesSi() || !t.valoresEtiqueta().isEmpty();
}

bool mapaInteractivo(const ElementoDiagrama& e)
{
    return static_cast<const ElementoMapa&>(e).interactivo();
}

bool mapaLeeValores(const ElementoDiagrama& e)
{
    // A map depends on values as soon as a single pin has an icon with a source; with no pins the
    // answer is false.
    const auto& pines = static_cast<const ElementoMapa&>(e).pines();
    return std::any_of(pines.begin(), pines.end(),
                       [](const PinMapa& p) { return p.icono() && p.icono()->fuente(); });
}

bool contenedorConFondo(const ElementoDiagrama& e)
{
    return static_cast<const ElementoContenedor&>(e).fondoPropio();
}

// Una página con datos recibe los valores vivos: se actualiza con ellos.
bool htmlConDatos(const ElementoDiagrama& e)
{
    return !static_cast<const ElementoHtml&>(e).datos().isEmpty();
}

bool htmlInteractivo(const ElementoDiagrama& e)
{
    return static_cast<const ElementoHtml&>(e).interactivo();
}

// Commands are left whole, in step with pintarParametro, which paints nothing for them in the live
// part.
bool parametroPartido(const ElementoDiagrama& e)
{
    return !static_cast<const ElementoParametro&>(e).esComandoSegunEditor();
}

bool parametroConIcono(const ElementoDiagrama& e)
{
    return static_cast<const ElementoParametro&>(e).icono().has_value();
}

// Written once for the kinds that have contrasena(); each row instantiates it with its own class,
// which must match the row's kind for the cast to be valid.
template <typename E> std::optional<ContrasenaBoton> contrasenaDe(const ElementoDiagrama& e)
{
    return static_cast<const E&>(e).contrasena();
}

std::array<VistaTipo, static_cast<std::size_t>(TipoElemento::desconocido) + 1>& vistasRegistradas()
{
    // A static inside a function is built on first use, so views can be registered during static
    // initialisation elsewhere without depending on its order. All entries start null.
    static std::array<VistaTipo, static_cast<std::size_t>(TipoElemento::desconocido) + 1> vistas{};
    return vistas;
}

std::unique_ptr<NodoDiagrama> vistaRegistrada(const PunteroElemento& e, const ContextoDiagrama& c)
{
    const auto i = static_cast<std::size_t>(e->clase());
    // Looked up on every call rather than stored in a row, which lets the main table be constexpr
    // while views are registered later. A kind with nothing registered yields a null node.
    const VistaTipo vista = i < vistasRegistradas().size() ? vistasRegistradas()[i] : nullptr;
    return vista ? vista(e, c) : nullptr;
}

using C = ContextoDiagrama;
using T = TipoElemento;

// Counts on desconocido being the last enumerator. A kind inserted before it enlarges the table,
// and the row left without an initialiser has a null painter, so enOrden stops the build.
constexpr std::size_t numeroTipos = static_cast<std::size_t>(TipoElemento::desconocido) + 1;

// En el orden de TipoElemento, `desconocido` al final.
constexpr std::array<PintorTipo, numeroTipos> filas = {{
    {T::texto, nullptr, &pintarTexto, &resolverTexto, &textoLeeValores, &nunca, &nunca},
    {T::tuberia, nullptr, &pintarTuberia, &resolverTuberia, &tuberiaLeeValores, &nunca, &nunca, nullptr,
     false, nullptr, nullptr, nullptr, &vistaTuberia},
    {T::imagen, nullptr, &pintarMarcadorDeTipo, nullptr, &nunca, &nunca, &nunca, nullptr, true,
     &contrasenaDe<ElementoImagen>, nullptr, nullptr, &vistaImagen},
    {T::parametro, nullptr, &pintarParametro, &resolverParametro, &siempre, &nunca, &nunca,
     &C::construirParametro, true, &contrasenaDe<ElementoParametro>, &parametroPartido, &parametroConIcono},
    {T::modelo3d, nullptr, &pintarMarcadorDeTipo, nullptr, &nunca, &nunca, &nunca, nullptr, true,
     &contrasenaDe<Elemento3D>, nullptr, nullptr, &vista3D},
    {T::boton, nullptr, &pintarBoton, &resolverBoton, &botonLeeValores, &nunca, &nunca, nullptr, true,
     &contrasenaDe<ElementoBoton>},
    {T::icono, nullptr, &pintarIcono, &resolverIcono, &iconoLeeValores, &nunca, &nunca, nullptr, true,
     nullptr, nullptr, nullptr, nullptr, &iconoDeElemento},
    {T::leyenda, nullptr, &pintarMarcadorDeTipo, nullptr, &nunca, &nunca, &nunca, nullptr, true, nullptr,
     nullptr, nullptr, &vistaLeyenda},
    {T::html, nullptr, &pintarHtml, nullptr, &htmlConDatos, &nunca, &htmlInteractivo, &C::construirHtml},
    {T::forma, nullptr, &pintarMarcadorDeTipo, nullptr, &nunca, &siempre, &nunca, nullptr, true, nullptr,
     nullptr, nullptr, &vistaForma},
    {T::contenedor, nullptr, &pintarMarcadorDeTipo, nullptr, &nunca, &contenedorConFondo, &nunca},
    {T::alarmas, u"Alarmas", &pintarMarcadorDeTipo, nullptr, &nunca, &nunca, &siempre, &C::construirAlarmas,
     true, nullptr, nullptr, nullptr, &vistaRegistrada},
    {T::grafica, nullptr, &pintarMarcadorDeTipo, nullptr, &nunca, &nunca, &nunca, &C::construirGrafica, true,
     nullptr, nullptr, nullptr, &vistaRegistrada},
    {T::mapa, nullptr, &pintarMarcadorDeTipo, nullptr, &mapaLeeValores, &nunca, &mapaInteractivo, nullptr,
     true, nullptr, nullptr, nullptr, &vistaRegistrada},
    {T::carrusel, nullptr, &pintarMarcadorDeTipo, nullptr, &nunca, &nunca, &nunca, nullptr, true, nullptr,
     nullptr, nullptr, &vistaRegistrada},
    {T::tarjeta, nullptr, &pintarMarcadorDeTipo, nullptr, &nunca, &siempre, &nunca, nullptr, true,
     &contrasenaDe<ElementoTarjeta>, nullptr, nullptr, &vistaTarjeta},
    {T::diagnostico, u"Diagnóstico", &pintarMarcadorDeTipo, nullptr, &nunca, &nunca, &siempre,
     &C::construirDiagnostico, true, nullptr, nullptr, nullptr, &vistaRegistrada},
    {T::ajustes, nullptr, &pintarMarcadorDeTipo, nullptr, &nunca, &nunca, &siempre, &C::construirAjustes,
     true, nullptr, nullptr, nullptr, &vistaRegistrada},
    {T::conexion, nullptr, &pintarMarcadorDeTipo, nullptr, &nunca, &nunca, &siempre, &C::construirConexion,
     true, nullptr, nullptr, nullptr, &vistaRegistrada},
    {T::tiempo, u"Tiempo", &pintarMarcadorDeTipo, nullptr, &nunca, &nunca, &nunca, &C::construirTiempo, true,
     nullptr, nullptr, nullptr, &vistaRegistrada},
    {T::vencimiento, u"Vencimiento", &pintarMarcadorDeTipo, nullptr, &nunca, &nunca, &nunca, nullptr, true,
     nullptr, nullptr, nullptr, &vistaRegistrada},
    {T::desconocido, u"", &pintarNada, nullptr, &nunca, &nunca, &nunca},
}};

constexpr bool enOrden()
{
    // Checks that each row sits at its own kind's index and that the four functions called without
    // a null check are present. The other columns, such as the resolver or the view, may be null.
    for (std::size_t i = 0; i < filas.size(); ++i)
        if (static_cast<std::size_t>(filas[i].tipo) != i || !filas[i].pintar || !filas[i].leeValores ||
            !filas[i].cajaPropia || !filas[i].capturaRueda)
            return false;
    return true;
}
static_assert(enOrden(),
              "la fila i de los pintores es la del valor i de TipoElemento, con todas sus columnas");

} // namespace PintoresTiposInterno

void registrarVistaTipo(TipoElemento tipo, VistaTipo vista)
{
    const auto i = static_cast<std::size_t>(tipo);
    // A value outside the table is ignored, and registering a kind twice keeps the latest view. It
    // takes effect only for kinds whose row uses vistaRegistrada.
    if (i < PintoresTiposInterno::vistasRegistradas().size())
        PintoresTiposInterno::vistasRegistradas()[i] = vista;
}

std::span<const PintorTipo> pintoresTipos()
{
    return PintoresTiposInterno::filas;
}

const PintorTipo& pintorTipo(TipoElemento tipo)
{
    const auto i = static_cast<std::size_t>(tipo);
    // A value beyond the table gets the last row, desconocido, so the reference returned is always
    // valid and its painter draws nothing.
    return i < PintoresTiposInterno::filas.size() ? PintoresTiposInterno::filas[i]
                                                  : PintoresTiposInterno::filas.back();
}

QString etiquetaMarcador(const PintorTipo& fila)
{
    // The test is for a null pointer: rows without a label of their own use the kind's general
    // visible name.
    if (fila.etiqueta)
        return QString::fromUtf16(fila.etiqueta);
    return nombreVisible(fila.tipo);
}

void pintarMarcador(QPainter& p, QSizeF tamano, const QString& nombre, const QString& segunda)
{
    using namespace PintoresTiposInterno;
    const QRectF caja(QPointF(), tamano);
    // A quarter of the shorter side, up to 12: a box of 100 × 40 gets a radius of 10, and one of
    // 200 × 100 gets 12.
    const double radio = std::min(12.0, std::min(tamano.width(), tamano.height()) / 4);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(bordeMarcador), 1));
    p.setBrush(QColor::fromRgba(fondoMarcador));
    // The inset of 0.5 keeps the border, 1 wide, entirely inside the box.
    p.drawRoundedRect(caja.adjusted(0.5, 0.5, -0.5, -0.5), radio, radio);
    // The letter size is 16 % of the height, held between 9 and 28: a height of 100 gives 16, 40
    // gives 9 instead of 6.4, and 300 gives 28 instead of 48.
    const double tam = std::clamp(tamano.height() * 0.16, 9.0, 28.0);
    p.setPen(QColor::fromRgba(textoMarcador));
    p.setFont(Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), tam, QFont::Medium));
    if (segunda.isEmpty()) {
        p.drawText(caja, Qt::AlignCenter | Qt::TextWordWrap, nombre);
    } else {
        // With two texts the box is split in half: the name rests on the bottom of the upper half
        // and the second hangs from the top of the lower one, so they stay together at the middle
        // however many lines each takes.
        const QRectF arriba(0, 0, tamano.width(), tamano.height() / 2);
        p.drawText(arriba.adjusted(4, 0, -4, -2), Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap,
                   nombre);
        p.setFont(Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), tam * 0.75));
        p.drawText(arriba.translated(0, tamano.height() / 2).adjusted(4, 2, -4, 0),
                   Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, segunda);
    }
    p.restore();
}
