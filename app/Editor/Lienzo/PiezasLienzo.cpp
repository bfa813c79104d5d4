/*
 * Builds, paints and hit-tests the editing aids laid over a diagram: empty slots, join buttons,
 * pipe handles, tab strips, drop highlights and notices. CapaPiezas::rehacer derives the pieces
 * afresh from the controller, and the pointer methods then find them by a text key: piezaEn gives
 * the key, and pasar, tocar and the drag methods act on it. Animation state is stored by that key,
 * outside the pieces, so it survives a rebuild. Times are milliseconds handed in by the caller,
 * and sizes given in monitor pixels are mostly divided by the scale before painting.
 */
#include "PiezasLienzo.h"
#include "Diagrama/Edicion/ComandosContenedores.h"
#include "Diagrama/Edicion/ComandosTuberias.h"

#include "Diagrama/Contenedores/TiraPestanas.h"
#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Edicion/ConsultasEdicion.h"
#include "Diagrama/Edicion/PintoresLienzo.h"
#include "Diagrama/Edicion/TokensLienzoEdicion.h"
#include "Diagrama/Escena/ContextoPintura.h"
#include "Diagrama/Tuberias/GeometriaTuberia.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"

#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace PiezasLienzo {

namespace {

using namespace Qt::StringLiterals;
namespace T = TokensLienzoEdicion;

constexpr IconoMaterial iconoCadena{0xe157};
constexpr IconoMaterial iconoCadenaRota{0xe16f};
constexpr IconoMaterial iconoRuta{0xeacd};
constexpr IconoMaterial iconoAnadirFoto{0xe43e};
constexpr IconoMaterial iconoAnadirPantalla{0xe39d};

// Con la preferencia que pide no animar, cada pieza salta a su estado final.
bool quieto()
{
    return Movimiento::instancia().animacionesDesactivadas();
}

QColor conAlfa(QRgb color, double alfa)
{
    QColor c = QColor::fromRgba(color);
    c.setAlphaF(static_cast<float>(std::clamp(c.alphaF() * alfa, 0.0, 1.0)));
    return c;
}

// Interpolates the four channels, alpha included, in a straight line from a (t = 0) to b (t = 1).
// Clamping t means that an eased value running past 1 cannot push a channel out of range.
QColor mezcla(const QColor& a, const QColor& b, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return QColor::fromRgbF(static_cast<float>(a.redF() + (b.redF() - a.redF()) * t),
                            static_cast<float>(a.greenF() + (b.greenF() - a.greenF()) * t),
                            static_cast<float>(a.blueF() + (b.blueF() - a.blueF()) * t),
                            static_cast<float>(a.alphaF() + (b.alphaF() - a.alphaF()) * t));
}

QRectF centrado(QPointF centro, double ancho, double alto)
{
    return QRectF(centro.x() - ancho / 2, centro.y() - alto / 2, ancho, alto);
}

QFont fuente(double px, QFont::Weight peso)
{
    QFont f;
    // Qt needs a pixel size above zero. A text shrunk to 0.3 pixels would round to 0, so 1 is the
    // floor.
    f.setPixelSize(std::max(1, static_cast<int>(std::lround(px))));
    f.setWeight(peso);
    return f;
}

// El texto del hueco se mide a 12 píxeles y se pinta escalado: el ancho en píxeles del monitor.
double anchoTexto(const QString& texto, double px, QFont::Weight peso)
{
    return QFontMetricsF(fuente(px, peso)).horizontalAdvance(texto);
}

// Pinta `t` centrado en `caja` (unidades del pintor, `escala` píxeles del monitor cada una) con una fuente
// de `px` píxeles del monitor: el pintor vuelve a píxeles del monitor para que el texto no se deforme.
void pintarTexto(QPainter& p, const QRectF& caja, const QString& t, double px, double escala,
                 QFont::Weight peso, const QColor& color)
{
    p.save();
    p.translate(caja.center());
    // The origin is now the centre of the box and one unit is one monitor pixel, so the font can
    // be set in real pixels. The box has to be multiplied by escala to cover the same area: at
    // scale 2, a width of 50 becomes 100.
    p.scale(1 / escala, 1 / escala);
    p.setFont(fuente(px, peso));
    p.setPen(color);
    const QSizeF s = caja.size() * escala;
    p.drawText(QRectF(-s.width() / 2, -s.height() / 2, s.width(), s.height()), Qt::AlignCenter, t);
    p.restore();
}

// Imitates a blur with six translucent rounded rectangles, from the largest to the smallest. The
// rim is covered by one layer and the middle by six, so the shadow fades outwards. With a
// desenfoque of 18 the layers grow by 9 down to 1.5. It leaves its own pen and brush on the
// painter, so the caller has to set or restore them.
void sombraSuave(QPainter& p, const QRectF& r, double radio, const QColor& color, QPointF desplazamiento,
                 double desenfoque)
{
    constexpr int capas = 6;
    QColor c = color;
    // A color at 0.15 gives layers of 0.04, and six of them overlapped reach about 0.22 in the
    // middle.
    c.setAlphaF(static_cast<float>(color.alphaF() / capas * 1.6));
    p.setPen(Qt::NoPen);
    p.setBrush(c);
    for (int i = capas; i >= 1; --i) {
        const double crece = desenfoque * i / capas / 2;
        p.drawRoundedRect(r.translated(desplazamiento).adjusted(-crece, -crece, crece, crece), radio + crece,
                          radio + crece);
    }
}

} // namespace

// --- Tramo -------------------------------------------------------------------------------------------------

double Tramo::en(qint64 ahoraMs) const
{
    // A duration of zero counts as finished, which also keeps the division below away from zero. A
    // time before inicio gives desde, through the clamp.
    if (duracion <= 0 || ahoraMs >= inicio + duracion)
        return hasta;
    const double t =
        std::clamp(static_cast<double>(ahoraMs - inicio) / static_cast<double>(duracion), 0.0, 1.0);
    return desde + (hasta - desde) * t;
}

// Starts a transition from the value shown at this moment, so turning back halfway makes no jump:
// a run from 0 to 1 reversed at 0.5 goes from 0.5 to 0. With animations off both ends are equal
// and the value is the final one at once.
void Tramo::ir(double destino, qint64 ahoraMs)
{
    // seguirTransiciones repeats the same target on every rebuild. Without this exit the clock
    // would restart each time and the transition might not finish.
    if (destino == hasta)
        return;
    // en reads desde, hasta and inicio, so the current value must be taken before the next two
    // lines overwrite them.
    desde = quieto() ? destino : en(ahoraMs);
    hasta = destino;
    inicio = ahoraMs;
}

// --- Hueco vacío -------------------------------------------------------------------------------------------

QString HuecoVacio::clave() const
{
    // The key uses the slot's index in the container, not the number on show, which starts again
    // at 1 on each sheet.
    return u"hueco:"_s + contenedor + u':' + QString::number(hueco);
}

QString HuecoVacio::texto() const
{
    return destacado ? u"Soltar aquí"_s : QString::number(numero);
}

// The factor, from 0 to 1, by which button and text shrink to fit in 90 % of the slot. It does not
// enlarge them: a slot with twice the needed room gives 1, one with half the needed height gives
// 0.5, and an empty rectangle gives 0. cajaBoton, cajaTexto and pintar share it, so the pieces
// keep their proportions.
double HuecoVacio::ajuste() const
{
    // El botón, un hueco de 6 y la línea de 12, en píxeles del monitor.
    const double ancho = std::max(diametroMas, anchoTexto(texto(), altoTextoHueco, QFont::DemiBold)) / escala;
    const double alto = (diametroMas + 6 + altoTextoHueco + 4) / escala;
    const double cabe = std::min((rect.width() * 0.9) / ancho, (rect.height() * 0.9) / alto);
    return std::clamp(cabe, 0.0, 1.0);
}

QRectF HuecoVacio::cajaBoton() const
{
    // One factor for two things: from monitor pixels to painter units, and the shrink that makes
    // the content fit.
    const double k = ajuste() / escala;
    const double alto = (diametroMas + 6 + altoTextoHueco + 4) * k;
    // Button, gap and text are centred as a single column. The button's centre is therefore half a
    // diameter below the top of that column, not at the centre of the slot.
    const QPointF c(rect.center().x(), rect.center().y() - alto / 2 + diametroMas * k / 2);
    return centrado(c, diametroMas * k, diametroMas * k);
}

// Hangs from the bottom of cajaBoton with the same k, so the gap of 6 shrinks along with the rest.
// The width is measured at the full font size and scaled afterwards, so it follows the fit without
// the rounding of small fonts.
QRectF HuecoVacio::cajaTexto() const
{
    const double k = ajuste() / escala;
    const QRectF b = cajaBoton();
    const double ancho = anchoTexto(texto(), altoTextoHueco, QFont::DemiBold) * k;
    return QRectF(rect.center().x() - ancho / 2, b.bottom() + 6 * k, ancho, (altoTextoHueco + 4) * k);
}

// encima (0..1) blends the resting colors into the accent ones, and crece enlarges just the round
// button, leaving the slot and the text where they are. A highlighted slot ignores the blend and
// takes its full accent look.
void HuecoVacio::pintar(QPainter& p, double encima, double crece) const
{
    const double e = escala;
    const QColor acento = QColor::fromRgba(T::acento);
    const QColor reposo = conAlfa(Tokens::blanco, 0.35);
    const QColor relleno =
        destacado ? conAlfa(T::acento, 0.12) : mezcla(reposo, conAlfa(T::acento, 0.05), encima);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(relleno);
    p.drawRoundedRect(rect, radioHueco / e, radioHueco / e);
    const QColor linea = destacado ? acento : mezcla(conAlfa(Tokens::negro, 0.25), acento, encima);
    p.save();
    // The dashed painter receives a size and no position, so the origin has to be moved to the
    // slot's corner first.
    p.translate(rect.topLeft());
    PintoresLienzo::Discontinuo(linea, (destacado ? 4 : 1.5) / e, 6 / e).pintar(p, rect.size());
    p.restore();
    const double vivo = destacado ? 1.0 : encima;
    const QRectF b = cajaBoton();
    const QRectF bc = centrado(b.center(), b.width() * crece, b.height() * crece);
    p.setBrush(mezcla(QColor::fromRgba(Tokens::blanco), acento, vivo));
    p.setPen(QPen(acento, 1.2 / e));
    p.drawEllipse(bc);
    // The plus sign takes the opposite blend to its disc, accent on white at rest and white on
    // accent when active, so it stands out at both ends.
    const QColor signo = mezcla(acento, QColor::fromRgba(Tokens::blanco), vivo);
    // The arms are proportions of the already grown button, so the sign grows with it: on a button
    // 100 wide the cross measures 54 and is 9 thick.
    const double brazo = bc.width() * 0.27, grosor = bc.width() * 0.09;
    p.setPen(Qt::NoPen);
    p.setBrush(signo);
    p.drawRoundedRect(centrado(bc.center(), 2 * brazo, grosor), grosor / 2, grosor / 2);
    p.drawRoundedRect(centrado(bc.center(), grosor, 2 * brazo), grosor / 2, grosor / 2);
    const QColor colorTexto = destacado ? acento : mezcla(conAlfa(Tokens::negro, 0.6), acento, encima);
    const QRectF caja = cajaTexto();
    // pintarTexto expects monitor pixels, so the font gets the fit factor but not the scale, which
    // goes in as its own argument.
    pintarTexto(p, caja, texto(), altoTextoHueco * ajuste(), e, QFont::DemiBold, colorTexto);
    p.restore();
}

// --- Botón de unir -----------------------------------------------------------------------------------------

QString BotonUnir::clave() const
{
    // A separating button is built with b at -1, so a is enough to identify it. The prefixes
    // matter: pasar and cursor recognise a join button by its unir: start.
    if (unido)
        return u"separar:"_s + contenedor + u':' + QString::number(a);
    return u"unir:"_s + contenedor + u':' + QString::number(a) + u':' + QString::number(b);
}

QString BotonUnir::ayuda() const
{
    return unido ? u"Separar los huecos"_s : u"Unir estos huecos (o arrastra para unir más)"_s;
}

qint64 BotonUnir::duracionAparicion() const
{
    // The buttons can be born at the same instant, yet those with a higher order take longer to
    // grow, which staggers their arrival. From the eighth on the time no longer rises, so a big
    // grid does not keep the user waiting.
    return aparicionBoton + escalonBoton * std::clamp(orden, 0, 8);
}

// Accepts the disc, not its square box, by comparing squared distances. With a width of 20, a
// point 8 across and 8 down from the centre gives 128 against 100 and is left out, although it is
// inside the box.
bool BotonUnir::acierta(QPointF punto) const
{
    const QPointF d = punto - rect.center();
    const double r = rect.width() / 2;
    return d.x() * d.x() + d.y() * d.y() <= r * r;
}

void BotonUnir::pintar(QPainter& p, double aparicion, double activo) const
{
    if (aparicion <= 0)
        return;
    const double e = escala;
    const QColor acento = QColor::fromRgba(T::acento), blanco = QColor::fromRgba(Tokens::blanco);
    // The two growths multiply: aparicion brings the button in from nothing and may pass 1 for a
    // moment, while activo adds up to about 18 % with an eased curve.
    const double lado = rect.width() * aparicion * (1 + 0.18 * Curva::salidaCubica()(activo));
    const QRectF c = centrado(rect.center(), lado, lado);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(mezcla(blanco, acento, activo));
    p.setPen(QPen(conAlfa(T::acento, 0.6 + 0.4 * activo), 1.5 / e));
    p.drawEllipse(c);
    p.translate(c.center());
    // The rotation comes after moving the origin to the button's centre, so the icon turns on
    // itself. The disc is already painted and is not affected.
    if (vertical)
        p.rotate(90);
    // The ratio lado / rect.width() carries the button's current growth to the icon, so both
    // arrive and swell together.
    const double icono = iconoBotonUnir / e * lado / rect.width();
    (unido ? iconoCadenaRota : iconoCadena)
        .pintar(p, centrado(QPointF(), icono, icono), icono, mezcla(acento, blanco, activo));
    p.restore();
}

// --- Asas de la tubería ------------------------------------------------------------------------------------

QString TiradorTuberia::clave() const
{
    return u"tirador:"_s + tuberia + u':' + QString::number(indice);
}

QRectF TiradorTuberia::rect() const
{
    return centrado(centro, ladoTirador / escala, ladoTirador / escala);
}

QString TiradorTuberia::ayuda() const
{
    // An inner point is an elbow that a double click removes. At an end, the same gesture releases
    // the anchor, and dobleToque carries out both.
    if (!extremo)
        return u"Codo (doble clic para quitarlo)"_s;
    return anclado ? u"Enganchado a un equipo (doble clic para soltarlo)"_s
                   : u"Arrástralo sobre un equipo o una tubería para engancharlo"_s;
}

void TiradorTuberia::pintar(QPainter& p) const
{
    const double e = escala;
    // Half of the 2 pixel pen falls outside the shape. Pulling the box in by 1 pixel makes the
    // outer edge of the stroke land exactly on rect(), the area that takes the pointer.
    const QRectF r = rect().adjusted(1 / e, 1 / e, -1 / e, -1 / e);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Shape tells the role and color tells the state: circles are inner points, rounded squares
    // are ends, and an anchored end swaps its white fill for green.
    if (!extremo) {
        p.setBrush(QColor::fromRgba(Tokens::blanco));
        p.setPen(QPen(QColor::fromRgba(T::acento), 2 / e));
        p.drawEllipse(r);
    } else {
        p.setBrush(QColor::fromRgba(anclado ? T::verdeEnganche : Tokens::blanco));
        p.setPen(QPen(QColor::fromRgba(anclado ? Tokens::blanco : T::acento), 2 / e));
        p.drawRoundedRect(r, 4 / e, 4 / e);
    }
    p.restore();
}

QString CodoTuberia::clave() const
{
    return u"codo:"_s + tuberia + u':' + QString::number(indice);
}

QRectF CodoTuberia::rect() const
{
    return centrado(centro, diametroCodo / escala, diametroCodo / escala);
}

void CodoTuberia::pintar(QPainter& p, double activo) const
{
    const double e = escala;
    const QRectF r = rect();
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(mezcla(conAlfa(Tokens::blanco, 0.9), QColor::fromRgba(Tokens::blanco), activo));
    p.setPen(QPen(conAlfa(T::acento, 0.6 + 0.4 * activo), 1.2 / e));
    p.drawEllipse(r);
    // Half the length of the cross, 0.28 of the diameter, so the whole sign covers 56 % of the
    // circle. Its thickness stays at 1.6 monitor pixels.
    const double brazo = 0.8 * diametroCodo / e / 2 * 0.7, grosor = 1.6 / e;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(T::acento));
    p.drawRect(centrado(r.center(), 2 * brazo, grosor));
    p.drawRect(centrado(r.center(), grosor, 2 * brazo));
    p.restore();
}

// Turns a pipe into its handles: a draggable one on each point and a plus button at the centre of
// each segment. A pipe of three points gives handles 0, 1 and 2, with 0 and 2 as ends, and plus
// buttons 0 and 1.
EditorTuberia EditorTuberia::de(const ElementoTuberia& t, double escala)
{
    EditorTuberia r;
    r.tuberia = t.id();
    const QList<QPointF>& puntos = t.puntos();
    const int n = static_cast<int>(puntos.size());
    // With fewer than two points there is no segment to ask a centre for, so the list stays empty
    // and no plus button is made.
    const QList<QPointF> centros = n >= 2 ? centrosDeTramos(t) : QList<QPointF>();
    for (int i = 0; i + 1 < n && i < centros.size(); ++i)
        r.codos.push_back({t.id(), i, centros[i], escala});
    for (int i = 0; i < n; ++i) {
        const bool extremo = i == 0 || i == n - 1;
        // In a pipe of a single point that point is both first and last. The check on i != 0 makes
        // it look at the start anchor alone.
        const bool anclado = (i == 0 && t.inicio()) || (i == n - 1 && i != 0 && t.fin());
        r.tiradores.push_back({t.id(), i, puntos[i], extremo, anclado, escala});
    }
    return r;
}

// --- Resalte del destino -----------------------------------------------------------------------------------

std::optional<QRectF> ResaltadoDestino::caja() const
{
    // A destination may come without a rectangle. Then neither box nor mouths are drawn, and the
    // arrival circle is the whole highlight.
    if (!destino.rect)
        return std::nullopt;
    const double m = crece / escala;
    return destino.rect->adjusted(-m, -m, m, m);
}

QList<QRectF> ResaltadoDestino::bocas() const
{
    QList<QRectF> r;
    if (!destino.rect)
        return r;
    for (const QPointF& b : destino.puntos)
        r.append(centrado(b, diametroBoca / escala, diametroBoca / escala));
    return r;
}

// salto is the raw progress, 0 to 1, and the curve is applied here. The circle starts at 40 % of
// its diameter and settles at 100 %, still centred on the destination point.
QRectF ResaltadoDestino::llegada(double salto) const
{
    const double k = 0.4 + 0.6 * Curva::salidaAtras()(std::clamp(salto, 0.0, 1.0));
    const double d = diametroLlegada / escala * k;
    return centrado(destino.punto, d, d);
}

void ResaltadoDestino::pintar(QPainter& p, double salto) const
{
    const double e = escala;
    const QColor verde = QColor::fromRgba(T::verdeEnganche);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (const std::optional<QRectF> c = caja()) {
        p.setBrush(conAlfa(T::verdeEnganche, 0.08));
        p.setPen(QPen(verde, 2 / e));
        p.drawRoundedRect(*c, radio / e, radio / e);
        p.setBrush(QColor::fromRgba(Tokens::blanco));
        p.setPen(QPen(conAlfa(T::verdeEnganche, 0.7), 1.5 / e));
        for (const QRectF& b : bocas())
            p.drawEllipse(b);
    }
    p.setBrush(conAlfa(T::verdeEnganche, 0.25));
    p.setPen(QPen(verde, 2.5 / e));
    p.drawEllipse(llegada(salto));
    p.restore();
}

// --- Banda de ayuda del dibujo -----------------------------------------------------------------------------

QString AyudaDibujo::texto(bool hayPuntos)
{
    return hayPuntos ? u"Clic: un codo · Clic en un equipo o en el último punto: terminar · Esc: descartar"_s
                     : u"Clic donde empieza la tubería (sobre un equipo o una tubería, se engancha)"_s;
}

QRectF AyudaDibujo::pildora(const QString& t, double ancho)
{
    // Left margin 18, icon 18, gap 8, text and right margin 20. A text 200 wide gives 264, which
    // in a width of 1000 starts at 368. pintar places the icon and the text with these same
    // numbers, so they have to change together.
    const double w = 18 + 18 + 8 + anchoTexto(t, 13, QFont::Medium) + 20;
    return QRectF((ancho - w) / 2, 18, w, 44);
}

// Works in monitor pixels with no scale of its own: whoever calls it must have undone the zoom on
// the painter, as pintarDibujo does. Empty text or zero opacity paints nothing, which covers the
// help that has no predecessor.
void AyudaDibujo::pintar(QPainter& p, const QString& t, double ancho, double opacidad)
{
    if (opacidad <= 0 || t.isEmpty())
        return;
    const QRectF r = pildora(t, ancho);
    p.save();
    // Multiplying by the painter's opacity respects a fade that is already in force, where setting
    // the value alone would replace it.
    p.setOpacity(p.opacity() * opacidad);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(T::ayudaDibujo));
    p.drawRoundedRect(r, 22, 22);
    const QColor blanco = QColor::fromRgba(Tokens::blanco);
    iconoRuta.pintar(p, QRectF(r.left() + 18, r.top() + 13, 18, 18), 18, blanco);
    p.setFont(fuente(13, QFont::Medium));
    p.setPen(blanco);
    // 44 is the space up to the text and 20 the right margin, so the box is left with the measured
    // width of the text.
    p.drawText(QRectF(r.left() + 18 + 18 + 8, r.top(), r.width() - 44 - 20, r.height()),
               Qt::AlignVCenter | Qt::AlignLeft, t);
    p.restore();
}

// --- Aviso de archivos -------------------------------------------------------------------------------------

QString AvisoSoltarArchivos::texto()
{
    return u"Suelta para añadir aquí"_s;
}

// The measures are added at their natural size and multiplied by tamano at the end, so the pill
// grows from the centre of the sheet. At size 1 it is 48 high.
QRectF AvisoSoltarArchivos::pildora(const QRectF& hoja, double tamano)
{
    const double w = (18 + 24 + 10 + anchoTexto(texto(), 14, QFont::DemiBold) + 18) * tamano;
    const double h = (12 + 24 + 12) * tamano;
    return centrado(hoja.center(), w, h);
}

// Veil, border and pill fade together with visible, but tamano changes the pill alone. tamano must
// be above zero, because the text box divides by it.
void AvisoSoltarArchivos::pintar(QPainter& p, const QRectF& hoja, double visible, double tamano)
{
    if (visible <= 0)
        return;
    p.save();
    p.setOpacity(p.opacity() * std::clamp(visible, 0.0, 1.0));
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(hoja, conAlfa(T::acento, 0.06));
    p.setPen(QPen(conAlfa(T::acento, 0.7), 2));
    p.setBrush(Qt::NoBrush);
    // The 2 pixel border is pulled in by 1 so that its stroke stays inside the sheet.
    p.drawRect(hoja.adjusted(1, 1, -1, -1));
    const QRectF r = pildora(hoja, tamano);
    sombraSuave(p, r, 30 * tamano, conAlfa(Tokens::negro, 0.15), QPointF(0, 6), 18);
    p.setBrush(QColor::fromRgba(Tokens::blanco));
    // At size 1 half the height is 24, less than 30, so the limit applies and the ends come out as
    // half circles.
    p.drawRoundedRect(r, std::min(30 * tamano, r.height() / 2), std::min(30 * tamano, r.height() / 2));
    p.translate(r.topLeft());
    // From here on the icon and the text use natural measures. r already includes tamano, which is
    // why the text box divides its width and height by it; 52 is 18 + 24 + 10, the space before
    // the text.
    p.scale(tamano, tamano);
    iconoAnadirFoto.pintar(p, QRectF(18, 12, 24, 24), 24, QColor::fromRgba(T::acento), false);
    p.setFont(fuente(14, QFont::DemiBold));
    p.setPen(QColor::fromRgba(T::textoArchivos));
    p.drawText(QRectF(18 + 24 + 10, 0, r.width() / tamano - 52, r.height() / tamano),
               Qt::AlignVCenter | Qt::AlignLeft, texto());
    p.restore();
}

// --- Fantasma de pantalla ----------------------------------------------------------------------------------

QString FantasmaPantalla::texto()
{
    return u"Soltar para añadir como pantalla nueva"_s;
}

// Measured in monitor pixels and divided by e, so the pill looks the same size at any zoom while
// staying centred on the screen being offered.
QRectF FantasmaPantalla::pildora(const QSizeF& pantalla, double e)
{
    const double w = (18 + 20 + 8 + anchoTexto(texto(), 15, QFont::DemiBold) + 18) / e;
    const double h = (10 + 24 + 10) / e;
    return centrado(QPointF(pantalla.width() / 2, pantalla.height() / 2), w, h);
}

void FantasmaPantalla::pintarMarco(QPainter& p, const QSizeF& pantalla, double e)
{
    const QColor acento = QColor::fromRgba(T::acento);
    p.save();
    // Four bars make the frame without overlapping: the side ones start under the top bar and stop
    // above the bottom one. On a 100 by 50 screen at scale 2, g is 2 and the sides run from 2 to
    // 48.
    const double g = 4 / e;
    const QRectF r(QPointF(), pantalla);
    p.fillRect(QRectF(r.left(), r.top(), r.width(), g), acento);
    p.fillRect(QRectF(r.left(), r.bottom() - g, r.width(), g), acento);
    p.fillRect(QRectF(r.left(), r.top() + g, g, r.height() - 2 * g), acento);
    p.fillRect(QRectF(r.right() - g, r.top() + g, g, r.height() - 2 * g), acento);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF c = pildora(pantalla, e);
    p.setPen(Qt::NoPen);
    p.setBrush(acento);
    p.drawRoundedRect(c, 24 / e, 24 / e);
    const QColor blanco = QColor::fromRgba(Tokens::blanco);
    // The icon is centred by hand: half of its 20 pixels above the middle of the pill. The text
    // box then starts after 18 + 20 + 8, as pildora counted.
    iconoAnadirPantalla.pintar(p, QRectF(c.left() + 18 / e, c.center().y() - 10 / e, 20 / e, 20 / e), 20 / e,
                               blanco);
    pintarTexto(p,
                QRectF(c.left() + (18 + 20 + 8) / e, c.top(), c.width() - (18 + 20 + 8 + 18) / e, c.height()),
                FantasmaPantalla::texto(), 15, e, QFont::DemiBold, blanco);
    p.restore();
}

// --- La capa -----------------------------------------------------------------------------------------------

CapaPiezas::CapaPiezas()
{
    _archivos.duracion = 180;
    _pildoraArchivos.duracion = 220;
    // Both ends at 0.9 mean the pill is at rest, slightly small, before the first drag of files.
    // fijarArchivos then makes it grow from 0.9 to 1.
    _pildoraArchivos.desde = _pildoraArchivos.hasta = 0.9;
}

CapaPiezas::~CapaPiezas() = default;

// Gives the indices of the sheets whose condition is not met. A sheet with no condition stays
// visible, while one whose source has no value yet counts as hidden.
QSet<int> CapaPiezas::hojasOcultas(const ElementoContenedor& c, const ResolutorValores& valores)
{
    QSet<int> r;
    const QList<HojaContenedor>& hojas = c.hojas();
    for (int j = 0; j < hojas.size(); ++j) {
        const std::optional<CondicionHoja>& condicion = hojas[j].visibleSi();
        if (!condicion)
            continue;
        const std::optional<double> v = valores.valor(condicion->fuente());
        if (!v || !condicion->cumple(v))
            r.insert(j);
    }
    return r;
}

// The pointer is borrowed: _tiras owns the strip, and a later rehacer may replace or erase it.
// Null when the container has no strip.
TiraPestanas* CapaPiezas::tira(const QString& contenedor) const
{
    const auto it = _tiras.constFind(contenedor);
    return it == _tiras.constEnd() ? nullptr : it->get();
}

// The order matters. olvidar empties the pieces, the containers are needed by the joins, and
// seguirTransiciones discards state by looking up the pieces, so it has to run when they are all
// in place. The signature goes last and raises _cambio just when the result looks different.
void CapaPiezas::rehacer(EditorDiagramaController& c, double escala, qint64 t)
{
    olvidar(c.pantalla().tamano(), escala, t);
    const std::shared_ptr<const ElementoContenedor> unible = rehacerContenedores(c, escala, t);
    rehacerUniones(c, unible, escala, t);
    rehacerTuberiaYDibujo(c, escala, t);
    seguirTransiciones(t);
    const std::size_t f = firma(c);
    if (f != _firma) {
        _firma = f;
        _cambio = true;
    }
}

// Clears what is derived from the document and keeps the strips, transitions, birth times and
// union preview, which have to outlive the rebuild. It also stores t in _ultimo, the clock
// moverArrastre uses because it receives no time.
void CapaPiezas::olvidar(QSizeF pantalla, double escala, qint64 t)
{
    _escala = escala;
    _pantalla = pantalla;
    _huecos.clear();
    _botones.clear();
    _tuberia.reset();
    _resaltado.reset();
    _resalteHueco.reset();
    _ocultas.clear();
    _rectTiras.clear();
    _contenedores.clear();
    _ultimo = t;
}

// Fills the slots, strips and container index, and returns the container that can offer joins: the
// sole selected element, if it admits them. Otherwise it returns null, and rehacerUniones then
// drops the preview.
std::shared_ptr<const ElementoContenedor> CapaPiezas::rehacerContenedores(EditorDiagramaController& c,
                                                                          double escala, qint64 t)
{
    const PantallaDiagrama& pantalla = c.pantalla();
    // Lo ocupado, de una pasada.
    QSet<std::pair<QString, int>> ocupados;
    for (const PunteroElemento& e : pantalla.elementos())
        if (e->contenedor() && e->hueco())
            ocupados.insert({*e->contenedor(), *e->hueco()});

    const QStringList& ids = c.idsSeleccionados();
    const bool unico = ids.size() == 1;
    const std::optional<RefHueco>& objetivo = c.arrastre().huecoObjetivo();
    const ResolutorValores valores = c.pruebas().valoresPrueba();
    QSet<QString> conTira;
    std::shared_ptr<const ElementoContenedor> unible;
    for (const PunteroElemento& e : pantalla.elementos()) {
        if (e->clase() != TipoElemento::contenedor)
            continue;
        // The cast is not checked at run time. It relies on the test of clase() just above.
        const auto k = std::static_pointer_cast<const ElementoContenedor>(e);
        const QString& id = k->id();
        _contenedores.insert(id, k);
        if (k->conHojas()) {
            rehacerTira(c, k, valores, t);
            conTira.insert(id);
        }
        const QList<Rectangulo> rects = k->rects();
        // The range is half open and covers the sheet on show. If it goes from 4 to 8, the slots
        // keep indices 4 to 7 in their keys but show the numbers 1 to 4.
        const auto [inicio, fin] = Edicion::rangoHojaVisible(c.estado(), *k);
        for (int i = inicio; i < fin && i < rects.size(); ++i) {
            // An occupied slot has its element on top, and an absorbed one is part of a larger
            // joined slot, so neither is offered as empty.
            if (ocupados.contains({id, i}) || k->absorbidoPor(i))
                continue;
            _huecos.push_back(
                {id, i, rects[i].rect(), i - inicio + 1, escala, objetivo && *objetivo == RefHueco{id, i}});
        }
        // An occupied target is missing from _huecos and could not light up there, so its
        // rectangle is kept apart. The index comes from the drag, not from this loop, hence the
        // check against both limits.
        if (objetivo && objetivo->contenedor == id && ocupados.contains({id, objetivo->hueco}) &&
            objetivo->hueco >= 0 && objetivo->hueco < rects.size())
            _resalteHueco = rects[objetivo->hueco].rect();
        if (unico && ids.front() == id && k->admiteUniones())
            unible = k;
    }
    // Las tiras de los contenedores que ya no están (o ya no tienen hojas) se van.
    for (auto it = _tiras.begin(); it != _tiras.end();) {
        if (conTira.contains(it.key())) {
            ++it;
            continue;
        }
        // Both maps go hand in hand. This removal comes before the erase because it still needs
        // the iterator's key.
        _contenedoresTira.remove(it.key());
        it = _tiras.erase(it);
    }
    return unible;
}

void CapaPiezas::rehacerTira(EditorDiagramaController& c, const std::shared_ptr<const ElementoContenedor>& k,
                             const ResolutorValores& valores, qint64 t)
{
    const QString& id = k->id();
    QSet<int> ocultas = hojasOcultas(*k, valores);
    _ocultas.insert(id, ocultas);
    // The sheet remembered by the controller may no longer exist, so it is limited to the last
    // one. This needs at least one sheet: with none, the upper limit would be -1, below the lower
    // one.
    const int mostrada = std::clamp(c.hojaVisible(id), 0, static_cast<int>(k->hojas().size()) - 1);
    QList<int> todas;
    for (int j = 0; j < k->hojas().size(); ++j)
        todas.append(j);
    // The index operator creates an empty pointer for a container seen for the first time, which
    // the first condition below then detects.
    std::shared_ptr<TiraPestanas>& tira = _tiras[id];
    // La misma instantánea del contenedor con las mismas ocultas conserva la tira y su animación.
    const auto antes = _contenedoresTira.constFind(id);
    // The snapshot is compared by address, not by content. A new snapshot or a different set of
    // hidden sheets rebuilds the strip and loses its animation, while a mere change of sheet goes
    // through fijar.
    if (!tira || antes == _contenedoresTira.constEnd() || antes->first != k.get() ||
        antes->second != ocultas) {
        // The strip gets a callback that does nothing, since clicks arrive through tocar, which
        // calls elegirHoja.
        tira = std::make_shared<TiraPestanas>(
            k, mostrada, [](int) {}, todas, ocultas, false, t);
        _contenedoresTira.insert(id, {k.get(), ocultas});
    } else if (tira->mostrada() != mostrada) {
        tira->fijar(mostrada, todas, t);
    }
    _rectTiras.insert(id, {k->tiraPestanas().rect(), k});
}

void CapaPiezas::rehacerUniones(EditorDiagramaController& c,
                                const std::shared_ptr<const ElementoContenedor>& unible, double escala,
                                qint64 t)
{
    // La capa de uniones del único contenedor de rejilla elegido.
    if (unible) {
        const QString& id = unible->id();
        const int j = std::clamp(c.hojaVisible(id), 0, static_cast<int>(unible->hojas().size()) - 1);
        const auto [inicio, fin] = Edicion::rangoHojaVisible(c.estado(), *unible);
        const double s = ladoBotonUnir / escala;
        int n = 0;
        // n numbers the buttons in the order they are offered, and that order sets how long each
        // one takes to appear.
        for (const UnionPosible& u : unible->unionesPosibles(j))
            _botones.push_back({id, u.a, u.b, centrado(u.punto, s, s), escala, !u.horizontal, false, n++});
        const QList<Rectangulo> rects = unible->rects();
        // A slot that covers more than one cell gets a button to separate it, with b at -1 because
        // there is no second slot.
        for (int d = inicio; d < fin && d < rects.size(); ++d) {
            if (unible->celdasDe(d) <= 1)
                continue;
            const QRectF r = rects[d].rect();
            // The centre is 0.9 sides in from the right and top edges. With s at 20 the button
            // covers from 8 to 28 units inside each edge.
            _botones.push_back({id, d, -1, centrado(QPointF(r.right() - 0.9 * s, r.top() + 0.9 * s), s, s),
                                escala, false, true, 0});
        }
        // A preview belongs to one container. When the selection moves to another, the old
        // rectangle and the drag's target cell would be meaningless there.
        if (_previa && _previa->first != id) {
            _previa.reset();
            _destinoUnion.reset();
        }
    } else {
        _previa.reset();
        _destinoUnion.reset();
    }
    // Cada botón aparece desde que existe su clave; el que se va olvida su aparición.
    QHash<QString, qint64> nacidos;
    // A known key keeps its birth time and a new one is born at t. With animations off the birth
    // is dated back by the whole duration: at t = 1000 with 200 to run, it becomes 800 and the
    // button is complete in its first painting.
    for (const BotonUnir& b : _botones)
        nacidos.insert(b.clave(), _nacidos.value(b.clave(), quieto() ? t - b.duracionAparicion() : t));
    _nacidos = std::move(nacidos);
}

// Handles and drawing exclude each other: while a pipe is being drawn, _tuberia stays empty. Both
// share _resaltado, filled from the moved end in one case and from the next click in the other.
void CapaPiezas::rehacerTuberiaYDibujo(EditorDiagramaController& c, double escala, qint64 t)
{
    const QStringList& ids = c.idsSeleccionados();
    // Las asas de la tubería elegida y lo que engancharía su extremo.
    if (ids.size() == 1 && !c.tuberias().dibujo())
        if (const std::shared_ptr<const ElementoTuberia> tuberia = c.tuberias().tuberia(ids.front())) {
            _tuberia = EditorTuberia::de(*tuberia, escala);
            if (c.tuberias().destinoPunto())
                _resaltado = ResaltadoDestino{*c.tuberias().destinoPunto(), escala};
        }

    // El dibujo clic a clic.
    _dibujando = c.tuberias().dibujo().has_value();
    if (_dibujando) {
        if (c.tuberias().destinoDibujo())
            _resaltado = ResaltadoDestino{*c.tuberias().destinoDibujo(), escala};
        const QString ayuda = AyudaDibujo::texto(!c.tuberias().dibujo()->isEmpty());
        if (ayuda != _ayuda) {
            // The old text is saved before it is overwritten because pintarDibujo fades it out
            // while the new one fades in.
            _ayudaAntes = _ayuda;
            _ayuda = ayuda;
            // La primera aparece sin fundido.
            _inicioAyuda = _ayudaAntes.isEmpty() || quieto() ? t - fundidoAyuda : t;
        }
    } else {
        // Emptying both texts makes the next drawing count as the first one, with no leftover help
        // to fade from.
        _ayuda.clear();
        _ayudaAntes.clear();
    }

    // El círculo de llegada salta otra vez con cada punto nuevo.
    if (_resaltado) {
        // An empty _puntoSalto differs from every point, so the first destination also jumps.
        // While the point stays the same, the clock is left alone and rebuilds do not repeat the
        // jump.
        if (_puntoSalto != _resaltado->destino.punto) {
            _puntoSalto = _resaltado->destino.punto;
            _inicioSalto = quieto() ? t - popDestino : t;
        }
    } else {
        // Forgetting the point lets the circle jump again if the pointer leaves and comes back to
        // the same place.
        _puntoSalto.reset();
    }
}

void CapaPiezas::seguirTransiciones(qint64 t)
{
    // Lo que estaba encima y ya no existe deja de estarlo; las transiciones de lo que se fue, también.
    if (!_encima.isEmpty() && piezaExiste(_encima) == false)
        _encima.clear();
    // Erasing returns the following iterator, so the loop advances in one way or the other and
    // does not touch a removed entry.
    for (auto it = _activos.begin(); it != _activos.end();)
        it = piezaExiste(it.key()) ? std::next(it) : _activos.erase(it);
    // El hueco destino se ve activo aunque el puntero no esté encima.
    for (const HuecoVacio& h : _huecos) {
        Tramo& a = _activos[h.clave()];
        a.duracion = duracionEstilo;
        // A slot stays active for either of two reasons, being the target or being under the
        // pointer. ir ignores a repeated target, so this pass over the slots leaves a running
        // transition intact.
        a.ir(h.destacado || _encima == h.clave() ? 1.0 : 0.0, t);
    }
}

// Folds what is on show into one number that rehacer compares with the last one. A new visible
// property of a piece has to be mixed in here, or a change in it alone will not raise _cambio.
std::size_t CapaPiezas::firma(const EditorDiagramaController& c) const
{
    // La firma de lo que se ve: sin cambios, no se repinta.
    std::size_t f = qHashMulti(0, _escala, _huecos.size(), _botones.size(), _dibujando, _ayuda);
    // Captures f by reference and chains each rectangle onto the value so far, so the order of the
    // calls is part of the result.
    const auto rect = [&f](const QRectF& r) { f = qHashMulti(f, r.x(), r.y(), r.width(), r.height()); };
    for (const HuecoVacio& h : _huecos) {
        rect(h.rect);
        f = qHashMulti(f, h.numero, h.destacado);
    }
    for (const BotonUnir& b : _botones) {
        rect(b.rect);
        // Since b is -1 on separating buttons, these two numbers also tell a button that joins
        // from one that separates.
        f = qHashMulti(f, b.a, b.b);
    }
    if (_tuberia)
        for (const TiradorTuberia& k : _tuberia->tiradores)
            f = qHashMulti(f, k.centro.x(), k.centro.y(), k.anclado);
    if (_resaltado) {
        f = qHashMulti(f, _resaltado->destino.punto.x(), _resaltado->destino.punto.y());
        if (_resaltado->destino.rect)
            rect(*_resaltado->destino.rect);
    }
    if (_resalteHueco)
        rect(*_resalteHueco);
    // The address of the strip enters the hash, so a strip made anew counts as a change even with
    // the same sheet on show.
    for (auto it = _tiras.constBegin(); it != _tiras.constEnd(); ++it)
        f = qHashMulti(f, it.key(), static_cast<const void*>(it->get()), (*it)->mostrada());
    if (_dibujando) {
        f = qHashMulti(f, c.tuberias().dibujo()->size());
        for (const QPointF& q : *c.tuberias().dibujo())
            f = qHashMulti(f, q.x(), q.y());
        if (c.tuberias().cursorDibujo())
            f = qHashMulti(f, c.tuberias().cursorDibujo()->x(), c.tuberias().cursorDibujo()->y());
    }
    return f;
}

bool CapaPiezas::piezaExiste(const QString& clave) const
{
    if (clave == u"dibujo"_s)
        return _dibujando;
    for (const HuecoVacio& h : _huecos)
        if (h.clave() == clave)
            return true;
    for (const BotonUnir& b : _botones)
        if (b.clave() == clave)
            return true;
    if (_tuberia) {
        for (const CodoTuberia& k : _tuberia->codos)
            if (k.clave() == clave)
                return true;
        for (const TiradorTuberia& k : _tuberia->tiradores)
            if (k.clave() == clave)
                return true;
    }
    // Takes what lies between the first and the last colon, so an id that contains colons
    // survives: tira:a:b:2 gives a:b. The sheet number itself is not checked.
    if (clave.startsWith(u"tira:"_s))
        return _tiras.contains(clave.section(u':', 1, -2));
    return false;
}

// How lit a piece is, from 0 to 1. The dragged one counts as fully active even if the pointer has
// left it, and a key with no transition is at rest.
double CapaPiezas::activo(const QString& clave, qint64 t) const
{
    if (clave == _arrastre)
        return 1;
    const auto it = _activos.constFind(clave);
    return it == _activos.constEnd() ? 0.0 : it->en(t);
}

// Returns the size factor with the curve already applied, from 0.4 to 1. ResaltadoDestino::pintar
// expects the raw progress instead and eases it itself, so passing it this value would apply the
// curve twice.
double CapaPiezas::saltoLlegada(qint64 t) const
{
    if (!_puntoSalto)
        return 0;
    const double s = std::clamp(static_cast<double>(t - _inicioSalto) / popDestino, 0.0, 1.0);
    return 0.4 + 0.6 * Curva::salidaAtras()(s);
}

// Progress of the change of help text: the incoming text is painted with this opacity and the
// outgoing one with what is left up to 1.
double CapaPiezas::opacidadAyuda(qint64 t) const
{
    return std::clamp(static_cast<double>(t - _inicioAyuda) / fundidoAyuda, 0.0, 1.0);
}

// Paints from bottom to top: strips, slots, the highlight of an occupied target, the union preview
// and, over them, the buttons, which have to stay visible on the preview.
void CapaPiezas::pintarDebajo(QPainter& p, EditorDiagramaController& c, qint64 t)
{
    const double e = _escala;
    // Tiras de pestañas de los contenedores con hojas.
    for (auto it = _tiras.begin(); it != _tiras.end(); ++it) {
        TiraPestanas& tira = **it;
        ContextoPintura contexto;
        contexto.tiempoMs = t;
        // The transform is taken before the translate below, so the strip's own offset is not
        // included in it.
        contexto.base = p.worldTransform();
        contexto.baseInversa = contexto.base.inverted();
        contexto.sinCaches = true;
        p.save();
        p.translate(tira.rect().topLeft());
        tira.pintar(p, contexto);
        p.restore();
    }
    for (const HuecoVacio& h : _huecos) {
        const double a = activo(h.clave(), t);
        // The color of a highlighted slot jumps to full at once, but its button still grows with
        // the transition, up to 12 % larger.
        h.pintar(p, h.destacado ? 1.0 : a, 1 + 0.12 * Curva::salidaCubica()(a));
    }
    if (_resalteHueco) {
        p.save();
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(conAlfa(T::acento, 0.12));
        p.setPen(QPen(QColor::fromRgba(T::acento), 2 / e));
        p.drawRoundedRect(*_resalteHueco, 12 / e, 12 / e);
        p.restore();
    }
    if (_previa) {
        // One eased progress drives both effects: the preview fades in and opens from 97 % to 100
        // % of its size around its centre.
        const double v = Curva::salidaCubica()(
            std::clamp(static_cast<double>(t - _inicioPrevia) / fundidoPrevia, 0.0, 1.0));
        const double k = 0.97 + 0.03 * v;
        const QRectF r =
            centrado(_previa->second.center(), _previa->second.width() * k, _previa->second.height() * k);
        p.save();
        p.setOpacity(p.opacity() * v);
        p.setRenderHint(QPainter::Antialiasing);
        p.setBrush(conAlfa(T::acento, 0.08));
        p.setPen(QPen(QColor::fromRgba(T::acento), 2 / e));
        p.drawRoundedRect(r, 14 / e, 14 / e);
        p.restore();
    }
    for (const BotonUnir& b : _botones) {
        // Without a recorded birth the default is t, so the progress is 0 and the button starts
        // from nothing instead of popping up complete.
        const qint64 nacido = _nacidos.value(b.clave(), t);
        const double x = std::clamp(
            static_cast<double>(t - nacido) / static_cast<double>(b.duracionAparicion()), 0.0, 1.0);
        b.pintar(p, Curva::salidaAtras()(x), activo(b.clave(), t));
    }
    (void)c;
}

void CapaPiezas::pintarEncima(QPainter& p, EditorDiagramaController& c, qint64 t)
{
    if (_tuberia) {
        for (const CodoTuberia& k : _tuberia->codos)
            k.pintar(p, activo(k.clave(), t));
        for (const TiradorTuberia& k : _tuberia->tiradores)
            k.pintar(p);
        // The highlight is painted here just for a pipe being edited. During a drawing _tuberia is
        // empty and pintarDibujo does it, so it is not painted twice.
        if (_resaltado)
            _resaltado->pintar(p, std::clamp(static_cast<double>(t - _inicioSalto) / popDestino, 0.0, 1.0));
    }
    if (_dibujando)
        pintarDibujo(p, c, t);
}

// Lays a faint veil over the whole screen and, on it, the pipe so far, its points, the highlighted
// destination and the help band.
void CapaPiezas::pintarDibujo(QPainter& p, EditorDiagramaController& c, qint64 t) const
{
    const double e = _escala;
    p.fillRect(QRectF(QPointF(), _pantalla), conAlfa(Tokens::negro, 0.04));
    if (const std::shared_ptr<const ElementoTuberia> previa = c.tuberias().tuberiaDibujo())
        PintoresLienzo::PintorDibujo(previa, e).pintar(p, _pantalla);
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor::fromRgba(Tokens::blanco));
    p.setPen(QPen(QColor::fromRgba(T::acento), 2 / e));
    const double d = diametroPuntoDibujo / e;
    if (c.tuberias().dibujo())
        for (const QPointF& q : *c.tuberias().dibujo())
            p.drawEllipse(centrado(q, d, d));
    p.restore();
    if (_resaltado)
        _resaltado->pintar(p, std::clamp(static_cast<double>(t - _inicioSalto) / popDestino, 0.0, 1.0));
    // La banda, a su tamaño en el monitor.
    p.save();
    // After undoing the zoom, the width has to be converted too: a screen 800 wide at scale 0.5 is
    // 400 monitor pixels, and the band is centred in those.
    p.scale(1 / e, 1 / e);
    const double ancho = _pantalla.width() * e;
    const double v = opacidadAyuda(t);
    if (v < 1)
        AyudaDibujo::pintar(p, _ayudaAntes, ancho, 1 - v);
    AyudaDibujo::pintar(p, _ayuda, ancho, v);
    p.restore();
}

// The rectangles that the pieces may paint on, each with 4 monitor pixels to spare for strokes. A
// piece that grows when active or arrives with overshoot needs a larger factor here, or its edge
// would fall outside its area.
QList<QRectF> CapaPiezas::alcances() const
{
    QList<QRectF> r;
    const double m = 4 / _escala;
    const auto crecido = [m](const QRectF& x, double k = 1) {
        // Half of the growth goes to each side, plus the margin: a width of 20 with k at 1.3 and a
        // scale of 1 adds 3 + 4 = 7 per side.
        const double g = (x.width() * (k - 1)) / 2 + m;
        return x.adjusted(-g, -g, g, g);
    };
    // The veil of the drawing covers the screen, so its reach is the whole of it.
    if (_dibujando)
        r.append(QRectF(QPointF(), _pantalla));
    for (const auto& [rect, contenedor] : _rectTiras)
        r.append(crecido(rect));
    for (const HuecoVacio& h : _huecos)
        r.append(crecido(h.rect));
    if (_resalteHueco)
        r.append(crecido(*_resalteHueco));
    if (_previa)
        r.append(crecido(_previa->second));
    // An active button is up to 1.18 times its size, and its entrance can pass the final size, so
    // 1.3 leaves room for both.
    for (const BotonUnir& b : _botones)
        r.append(crecido(b.rect, 1.3));
    if (_tuberia) {
        for (const CodoTuberia& k : _tuberia->codos)
            r.append(crecido(k.rect()));
        for (const TiradorTuberia& k : _tuberia->tiradores)
            r.append(crecido(k.rect()));
    }
    if (_resaltado) {
        if (const std::optional<QRectF> caja = _resaltado->caja())
            r.append(crecido(*caja));
        // llegada(1) is the circle at rest. The factor of 1.2 makes room for the moment when the
        // curve passes beyond it.
        r.append(crecido(_resaltado->llegada(1), 1.2));
    }
    return r;
}

// True while some transition, entrance, fade or strip still has time to run at t. A new timed
// effect has to be added here as well, or it would not count as running.
bool CapaPiezas::animando(qint64 t) const
{
    for (const Tramo& a : _activos)
        if (a.corriendo(t))
            return true;
    for (const BotonUnir& b : _botones)
        if (t < _nacidos.value(b.clave(), t) + b.duracionAparicion())
            return true;
    if (_previa && t < _inicioPrevia + fundidoPrevia)
        return true;
    if (_puntoSalto && t < _inicioSalto + popDestino)
        return true;
    if (_dibujando && t < _inicioAyuda + fundidoAyuda)
        return true;
    if (_archivos.corriendo(t) || _pildoraArchivos.corriendo(t))
        return true;
    for (const auto& tira : _tiras)
        if (tira->animado(t))
            return true;
    return false;
}

// Gives the key of the piece under the point, or an empty text. Handles win over plus buttons,
// these over join buttons, then tabs, and the slots come last because the others can lie on top of
// them. While drawing, the whole canvas is a single piece and nothing else takes the pointer.
QString CapaPiezas::piezaEn(QPointF punto) const
{
    if (_dibujando)
        return u"dibujo"_s;
    if (_tuberia) {
        // Handles are painted in list order, so walking it backwards finds first the one on top
        // when two overlap.
        for (auto it = _tuberia->tiradores.rbegin(); it != _tuberia->tiradores.rend(); ++it)
            if (it->rect().contains(punto))
                return it->clave();
        for (const CodoTuberia& k : _tuberia->codos) {
            const QPointF d = punto - k.centro;
            const double r = k.rect().width() / 2;
            if (d.x() * d.x() + d.y() * d.y() <= r * r)
                return k.clave();
        }
    }
    for (auto it = _botones.rbegin(); it != _botones.rend(); ++it)
        if (it->acierta(punto))
            return it->clave();
    // The strip works from its own corner, so the point is moved to that origin before asking for
    // the sheet.
    for (auto it = _tiras.constBegin(); it != _tiras.constEnd(); ++it)
        if (const std::optional<int> hoja = (*it)->hojaEn(punto - (*it)->rect().topLeft()))
            return u"tira:"_s + it.key() + u':' + QString::number(*hoja);
    for (const HuecoVacio& h : _huecos)
        if (h.rect.contains(punto))
            return h.clave();
    return {};
}

// Moves the hover from one piece to another and returns false if it was already there. The old
// piece is released before the new one lights up, so a preview left by one button does not outlive
// it.
bool CapaPiezas::pasar(const QString& clave, qint64 t)
{
    if (clave == _encima)
        return false;
    _cambio = true;
    const QString antes = _encima;
    _encima = clave;
    if (!antes.isEmpty()) {
        Tramo& a = _activos[antes];
        a.duracion = duracionEstilo;
        // A slot that is the target of a drag stays lit when the pointer leaves it, the same rule
        // seguirTransiciones applies.
        bool destacado = false;
        for (const HuecoVacio& h : _huecos)
            if (h.clave() == antes)
                destacado = h.destacado;
        a.ir(destacado ? 1.0 : 0.0, t);
        // Salir de un botón de unir quita su previa, salvo con un arrastre que apunta a otra celda.
        if (antes.startsWith(u"unir:"_s) && !_destinoUnion)
            _previa.reset();
    }
    if (!clave.isEmpty()) {
        Tramo& a = _activos[clave];
        a.duracion = duracionEstilo;
        a.ir(1.0, t);
        for (const BotonUnir& b : _botones)
            if (b.clave() == clave && !b.unido && !_arrastre.size()) {
                // The fade starts just when there was no preview. If one is still on show, it
                // changes its rectangle in place without fading in again.
                if (!_previa)
                    _inicioPrevia = quieto() ? t - fundidoPrevia : t;
                // Cleared first because the container may be gone or the union may have no
                // preview. In either case the old rectangle must not stay.
                _previa.reset();
                if (const auto k = contenedorDe(b.contenedor))
                    if (const std::optional<Rectangulo> r = k->previaUnion(b.a, b.b))
                        _previa = std::pair{b.contenedor, r->rect()};
            }
    }
    // The hover is removed from all the strips before marking one, since the pointer may have gone
    // from one container's tabs to another's.
    for (auto& tira : _tiras)
        tira->alPasar(std::nullopt);
    if (clave.startsWith(u"tira:"_s))
        if (TiraPestanas* tira = this->tira(clave.section(u':', 1, -2))) {
            const int hoja = clave.section(u':', -1).toInt();
            // The key holds the sheet number but no position, so the centre of its tab stands for
            // the pointer.
            tira->alPasar(tira->rectPestana(hoja).center());
        }
    return true;
}

std::shared_ptr<const ElementoContenedor> CapaPiezas::contenedorDe(const QString& id) const
{
    const auto it = _contenedores.constFind(id);
    return it == _contenedores.constEnd() ? nullptr : *it;
}

// Slots, tabs and the drawing have no help text here and give nullopt.
std::optional<QString> CapaPiezas::ayuda(const QString& clave) const
{
    for (const BotonUnir& b : _botones)
        if (b.clave() == clave)
            return b.ayuda();
    if (_tuberia) {
        for (const TiradorTuberia& k : _tuberia->tiradores)
            if (k.clave() == clave)
                return k.ayuda();
        for (const CodoTuberia& k : _tuberia->codos)
            if (k.clave() == clave)
                return u"Añadir un codo"_s;
    }
    return std::nullopt;
}

std::optional<Qt::CursorShape> CapaPiezas::cursor(const QString& clave) const
{
    if (clave.isEmpty())
        return std::nullopt;
    if (clave == u"dibujo"_s)
        return Qt::CrossCursor;
    if (clave.startsWith(u"tirador:"_s))
        return Qt::SizeAllCursor;
    // The closed hand appears during the drag of that very button. Under a resting pointer, a join
    // button falls through to the hand of the last line.
    if (clave == _arrastre && clave.startsWith(u"unir:"_s))
        return Qt::ClosedHandCursor;
    return Qt::PointingHandCursor;
}

// Join buttons can also be dragged but answer no, since a click on them has its own action in
// tocar. Handles have none there.
bool CapaPiezas::arrastraAlPulsar(const QString& clave)
{
    return clave.startsWith(u"tirador:"_s);
}

// Carries out the click on a piece: fills a slot, joins or separates, adds an elbow or changes
// sheet. A key that matches nothing changes no document state, though _cambio is raised all the
// same.
void CapaPiezas::tocar(const QString& clave, EditorDiagramaController& c)
{
    _cambio = true;
    for (const HuecoVacio& h : _huecos)
        if (h.clave() == clave) {
            if (alRellenarHueco)
                alRellenarHueco(h.contenedor, h.hueco);
            return;
        }
    for (const BotonUnir& b : _botones)
        if (b.clave() == clave) {
            // Applying a command can lead to a rebuild that empties _botones and would leave b
            // pointing at nothing, so the code works on a copy.
            const BotonUnir copia = b;
            _previa.reset();
            if (copia.unido)
                c.aplicar(Edicion::separarHueco(c.estado(), copia.contenedor, copia.a));
            else
                c.aplicar(Edicion::unirHuecos(c.estado(), copia.contenedor, copia.a, copia.b));
            return;
        }
    if (_tuberia)
        for (const CodoTuberia& k : _tuberia->codos)
            if (k.clave() == clave) {
                const CodoTuberia copia = k;
                // The index of the plus button is that of its segment, so the new point goes in at
                // the segment's centre.
                c.aplicar(Edicion::anadirPuntoTuberia(c.estado(), copia.tuberia, copia.indice, copia.centro));
                return;
            }
    if (clave.startsWith(u"tira:"_s))
        c.elegirHoja(clave.section(u':', 1, -2), clave.section(u':', -1).toInt());
}

// Undoes what a handle stands for: at an end it releases the anchor and the point remains, and at
// an elbow it removes the point. Other pieces ignore the double click.
void CapaPiezas::dobleToque(const QString& clave, EditorDiagramaController& c)
{
    if (!_tuberia)
        return;
    for (const TiradorTuberia& k : _tuberia->tiradores)
        if (k.clave() == clave) {
            const TiradorTuberia copia = k;
            if (copia.extremo)
                c.aplicar(Edicion::anclarTuberia(c.estado(), copia.tuberia, copia.indice == 0, std::nullopt));
            else
                c.aplicar(Edicion::quitarPuntoTuberia(c.estado(), copia.tuberia, copia.indice));
            return;
        }
}

// Returns true if the piece accepts the drag and remembers its key in _arrastre, which
// moverArrastre and terminarArrastre consult afterwards.
bool CapaPiezas::empezarArrastre(const QString& clave, QPointF, QPointF global, EditorDiagramaController& c)
{
    _cambio = true;
    if (_tuberia)
        for (const TiradorTuberia& k : _tuberia->tiradores)
            if (k.clave() == clave) {
                _arrastre = clave;
                // Pointer and point are noted at the start, so the drag can be computed as a
                // difference. Grabbing a handle off its centre therefore does not make it jump to
                // the pointer.
                _inicioPuntero = global;
                _inicioPunto = k.centro;
                const TiradorTuberia copia = k;
                c.tuberias().empezarPunto(copia.tuberia, copia.indice);
                return true;
            }
    for (const BotonUnir& b : _botones)
        if (b.clave() == clave && b.arrastrable()) {
            _arrastre = clave;
            return true;
        }
    return false;
}

void CapaPiezas::moverArrastre(QPointF punto, QPointF global, EditorDiagramaController& c)
{
    _cambio = true;
    if (_arrastre.startsWith(u"tirador:"_s)) {
        // Measured from the start and not from the last move, so rounding does not pile up. A
        // pointer 30 pixels away at scale 1.5 moves the point 20 units.
        c.tuberias().moverPunto(_inicioPunto + (global - _inicioPuntero) / _escala);
        return;
    }
    for (const BotonUnir& b : _botones) {
        if (b.clave() != _arrastre)
            continue;
        const auto k = contenedorDe(b.contenedor);
        if (!k)
            return;
        const int j = std::clamp(c.hojaVisible(b.contenedor), 0, static_cast<int>(k->hojas().size()) - 1);
        // El punto del puntero: el del botón menos medio lado más la posición dentro de su cuadrado.
        const QPointF r = punto - b.rect.topLeft();
        const QPointF en = b.rect.center() - QPointF(b.rect.width() / 2, b.rect.height() / 2) + r;
        const std::optional<int> q = k->celdaEn(j, en);
        // Outside the cells, or still on the same one, the last target and its preview stay as
        // they are.
        if (!q || q == _destinoUnion)
            return;
        // The container as it would be with a and b already joined, which is the base for
        // extending the union to cell q. Null means there is no such union to show.
        const std::shared_ptr<const ElementoContenedor> unido = k->conHuecosUnidos(b.a, b.b);
        if (!unido)
            return;
        _destinoUnion = q;
        if (!_previa)
            _inicioPrevia = quieto() ? _ultimo - fundidoPrevia : _ultimo;
        // If the joined slot cannot be extended to q, the preview falls back to the rectangle that
        // a and b make together.
        if (const std::optional<Rectangulo> pr = unido->previaUnion(b.a, *q))
            _previa = std::pair{b.contenedor, pr->rect()};
        else if (b.a < unido->rects().size())
            _previa = std::pair{b.contenedor, unido->rects()[b.a].rect()};
        return;
    }
}

void CapaPiezas::terminarArrastre(bool cancelado, EditorDiagramaController& c)
{
    _cambio = true;
    // The drag is closed before any command runs, so a rebuild caused by it no longer sees a piece
    // being dragged.
    const QString clave = std::exchange(_arrastre, QString());
    if (clave.startsWith(u"tirador:"_s)) {
        c.tuberias().terminarPunto();
        return;
    }
    for (const BotonUnir& b : _botones) {
        if (b.clave() != clave)
            continue;
        const BotonUnir copia = b;
        // Empty if the drag did not reach a cell. The union then gets no target beyond a and b.
        const std::optional<int> destino = std::exchange(_destinoUnion, std::nullopt);
        _previa.reset();
        // A cancelled drag has already cleared its target and preview by this point, and the
        // document is left untouched.
        if (!cancelado)
            c.aplicar(Edicion::unirHuecos(c.estado(), copia.contenedor, copia.a, copia.b, destino));
        return;
    }
}

// Two transitions with their own durations: the notice fades between 0 and 1, while the pill
// shrinks just to 0.9 on its way out, so it vanishes by fading and not by closing.
void CapaPiezas::fijarArchivos(bool visible, qint64 t)
{
    _cambio = true;
    _archivos.ir(visible ? 1.0 : 0.0, t);
    _pildoraArchivos.ir(visible ? 1.0 : 0.9, t);
}

double CapaPiezas::opacidadArchivos(qint64 t) const
{
    return _archivos.en(t);
}

void CapaPiezas::pintarArchivos(QPainter& p, const QRectF& hoja, qint64 t) const
{
    const double v = _archivos.en(t);
    if (v <= 0)
        return;
    // El tamaño de la píldora con su rebase: la curva sobre el avance del tramo.
    const Tramo& k = _pildoraArchivos;
    // The progress is worked out here because Tramo::en gives a straight line that stops at the
    // target, which would lose the overshoot. A zero duration counts as finished and avoids the
    // division.
    const double avance =
        k.duracion <= 0
            ? 1.0
            : std::clamp(static_cast<double>(t - k.inicio) / static_cast<double>(k.duracion), 0.0, 1.0);
    const double tamano = k.desde + (k.hasta - k.desde) * Curva::salidaAtras()(avance);
    AvisoSoltarArchivos::pintar(p, hoja, v, tamano);
}

} // namespace PiezasLienzo
