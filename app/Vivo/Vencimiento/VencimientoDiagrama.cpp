/*
 * Draws the guarantee and maintenance terms as a card, a ring, a countdown or a compact row, and
 * says when they need repainting. _pintar gets the terms from the plan or from a sample card and
 * hands them to PintorVencimiento, which runs each view without a painter to measure it and then
 * with one, at the scale that fits. A timer moves the instant shown, while animations follow the
 * paint clock and keep their state in the node. When the scene splits the drawing, zonasMovimiento
 * records where things move, pintar leaves those pieces out and pintarMovimiento paints them.
 */
#include "VencimientoDiagrama.h"

#include "Diagrama/Escena/ValoresElemento.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/Temporizador.h"
#include "Vivo/Visor/PlanificacionEnlace.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace {

constexpr IconoMaterial iconoGarantia{0xe8e8};         // verified_user_rounded
constexpr IconoMaterial iconoMantenimiento{0xf10b};    // handyman_rounded
constexpr IconoMaterial iconoSinPlanificacion{0xe615}; // event_busy_rounded

// Starts fast and slows down: halfway through the time it has already reached 0.875. The clamp
// lets callers pass any elapsed time, even long after the end.
double salidaCubica(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return 1 - std::pow(1 - t, 3);
}

// Slow at both ends: 0.25 gives 0.0625 and 0.75 gives 0.9375, and the two halves meet at 0.5.
double entradaSalida(double t)
{
    t = std::clamp(t, 0.0, 1.0);
    return t < 0.5 ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3) / 2;
}

// Multiplies the alpha the colour already has instead of replacing it, so calls add up: an opaque
// colour taken to 0.55 and then to 0.25 ends at 0.1375.
QColor conAlfa(QColor c, double alfa)
{
    c.setAlphaF(static_cast<float>(alfa * c.alphaF()));
    return c;
}

} // namespace

// La pintura de una construcción: el estilo común (texto base, color tenue, unidad u) y las piezas de las
// vistas. Cada vista se mide sin pintor y se pinta con él, con la misma disposición.
struct PintorVencimiento
{
    // Not const because the painting methods, though const themselves, write the state of the
    // animations in the node.
    VencimientoDiagrama& nodo;
    const ElementoVencimiento& elemento;
    EstiloTextoPintado base;
    QColor tenue;
    // The text size of the element, at least 1. The measures of the views are multiples of it, so
    // a view grows and shrinks as a whole.
    double u;
    // The paint clock in milliseconds. The start times kept in the node are compared with it, so
    // both have to come from the same clock.
    qint64 tMs;
    bool quieto;
    VencimientoDiagrama::Capa capa = VencimientoDiagrama::Capa::todo;
    // The painter's transform as it was on entering _pintar, before the views move or scale it.
    // piezaMovil needs it to get back to node coordinates.
    QTransform origen;
    QList<QRectF>* zonas = nullptr;

    // Una pieza que se mueve en `rect` (coordenadas del pintor): se anota, y dice si esta pasada la pinta.
    // La capa quieta la deja fuera solo si su zona ya es de la escena; si no, va con lo quieto.
    bool piezaMovil(QPainter* p, const QRectF& rect) const
    {
        if (!p)
            return false;
        // Goes from the painter's current coordinates to the device and back to the node, so the
        // scale of the view is included. With a shift of 20 and a scale of 0.5, a 10 by 10 piece
        // at the origin becomes 5 by 5 at (20, 0), and with the margin of 1 for soft edges, 7 by 7
        // at (19, -1).
        const QRectF enNodo = (p->transform() * origen.inverted()).mapRect(rect).adjusted(-1, -1, 1, 1);
        if (zonas)
            zonas->append(enNodo);
        if (capa != VencimientoDiagrama::Capa::quieta)
            return true;
        // The half unit taken off each side absorbs small differences between the measured zone
        // and this one. A piece that has left its zone is painted with the still layer, since the
        // moving one would clip it.
        for (const QRectF& z : nodo._zonasDadas)
            if (z.contains(enNodo.adjusted(0.5, 0.5, -0.5, -0.5)))
                return false;
        return true;
    }

    QFont fuente(double tamano, int peso = 400, double espaciado = 0) const
    {
        QFont f = base.fuente;
        // Qt does not accept a pixel size of 0, which a small factor could reach by rounding.
        f.setPixelSize(std::max(1, qRound(tamano)));
        f.setWeight(static_cast<QFont::Weight>(peso));
        if (espaciado > 0)
            f.setLetterSpacing(QFont::AbsoluteSpacing, espaciado);
        return f;
    }
    static double ancho(const QFont& f, const QString& t) { return QFontMetricsF(f).horizontalAdvance(t); }
    static double alto(const QFont& f) { return QFontMetricsF(f).height(); }

    void texto(QPainter* p, const QFont& f, const QColor& c, QPointF arribaIzquierda, const QString& t) const
    {
        if (!p)
            return;
        p->setFont(f);
        p->setPen(c);
        // drawText places the baseline at the point, so the ascent is added to make it the top
        // left corner.
        p->drawText(QPointF(arribaIzquierda.x(), arribaIzquierda.y() + QFontMetricsF(f).ascent()), t);
    }

    // Key of the animation maps: it keeps the two terms from sharing the state of their bars and
    // chips.
    int indice(const Vencimiento& v) const { return v.esGarantia() ? 0 : 1; }

    // El latido (0 a 1) de un plazo vencido; 0 en las demás fases.
    double latido(const Vencimiento& v) const
    {
        if (v.fase() != FaseVencimiento::vencido || quieto)
            return 0;
        // A triangle wave that rises during one msLatido and falls during the next. At half of the
        // first t is 0.5, at its end 1, and halfway through the second 0.5 again, so there is no
        // jump when the cycle repeats.
        const qint64 fase = tMs % (2 * VencimientoDiagrama::msLatido);
        const double t =
            fase < VencimientoDiagrama::msLatido
                ? double(fase) / VencimientoDiagrama::msLatido
                : 1 - double(fase - VencimientoDiagrama::msLatido) / VencimientoDiagrama::msLatido;
        return entradaSalida(t);
    }

    // Icono de fase de lado s: caja de 1,5 s.
    double iconoFase(QPainter* p, const Vencimiento& v, double s, QPointF en) const
    {
        const double lado = 1.5 * s;
        const bool mueve = v.fase() == FaseVencimiento::vencido && !quieto;
        // Only a beating icon is noted as a moving piece; a still one is painted with the rest.
        // The side is returned in either case, so the layout is the same in all layers.
        if (p &&
            (!mueve ||
             piezaMovil(p, QRectF(en, QSizeF(lado, lado)).adjusted(-0.1 * s, -0.1 * s, 0.1 * s, 0.1 * s)))) {
            const double l = latido(v);
            const QRectF caja(en, QSizeF(lado, lado));
            p->setPen(Qt::NoPen);
            p->setBrush(conAlfa(v.color(), 0.12 + 0.12 * l));
            p->drawRoundedRect(caja, 0.45 * s, 0.45 * s);
            // At the peak of the beat the icon measures 1.08 s, still inside its box of 1.5 s, and
            // the background goes from 0.12 to 0.24 of opacity.
            const double escala = 1 + 0.08 * l;
            (v.esGarantia() ? iconoGarantia : iconoMantenimiento).pintar(*p, caja, s * escala, v.color());
        }
        return lado;
    }

    // El color del chip: el de la fase, al que llega en 300 ms (lineal) desde el que tenía al cambiar.
    QColor colorChip(const Vencimiento& v) const
    {
        auto& c = nodo._chips[indice(v)];
        if (c.inicioMs < 0 || c.hasta != v.color()) {
            // A change in the middle of a fade starts from the colour seen at that moment, so
            // there is no jump. A chip not yet painted starts in its own colour.
            c.desde = c.inicioMs < 0 ? v.color() : c.en(tMs);
            c.hasta = v.color();
            // With nothing to fade, or in still mode, the start is set one whole duration back:
            // the fade counts as finished and animado asks for no more frames.
            c.inicioMs = c.desde == c.hasta || quieto ? tMs - VencimientoDiagrama::msColorChip : tMs;
        }
        return c.en(tMs);
    }

    QSizeF chip(QPainter* p, const Vencimiento& v, QPointF en) const
    {
        const QFont f = fuente(0.5 * u, 800);
        const QString t = etiquetaVencimiento(v);
        const QSizeF tam(ancho(f, t) + 0.8 * u, alto(f) + 0.3 * u);
        if (p) {
            // The colour is asked for only when painting, so measuring the chip neither starts nor
            // alters its fade.
            const QColor color = colorChip(v);
            p->setPen(Qt::NoPen);
            p->setBrush(conAlfa(color, 0.12));
            p->drawRoundedRect(QRectF(en, tam), tam.height() / 2, tam.height() / 2);
            texto(p, f, color, en + QPointF(0.4 * u, 0.15 * u), t);
        }
        return tam;
    }

    QFont fuenteTitulo() const { return fuente(0.6 * u, 700, 0.05 * u); }

    // Cabecera: icono, título en mayúsculas que toma el resto y el chip de fase.
    double cabecera(QPainter* p, const Vencimiento& v, double anchoTotal, QPointF en) const
    {
        const double icono = 1.5 * 0.95 * u;
        // The chip is measured first because the title gets what it leaves. With 20 u in total and
        // a chip of 4 u, the title has 20 − 1.425 − 0.4 − 0.3 − 4 = 13.875 u, and beyond that it
        // is cut with an ellipsis.
        const QSizeF c = chip(nullptr, v, {});
        const double h = std::max(icono, c.height());
        if (p) {
            iconoFase(p, v, 0.95 * u, en + QPointF(0, (h - icono) / 2));
            const double resto = std::max(0.0, anchoTotal - icono - 0.4 * u - 0.3 * u - c.width());
            const QFont f = fuenteTitulo();
            const QString t =
                QFontMetricsF(f).elidedText(tituloVencimiento(v, elemento).toUpper(), Qt::ElideRight, resto);
            texto(p, f, tenue, en + QPointF(icono + 0.4 * u, (h - alto(f)) / 2), t);
            chip(p, v, en + QPointF(anchoTotal - c.width(), (h - c.height()) / 2));
        }
        return h;
    }
    double anchoMinimoCabecera(const Vencimiento& v) const
    {
        // The same sum as in cabecera with 2 u kept for the title. The two have to change
        // together, or the title could be left with less room than counted here.
        return 1.5 * 0.95 * u + 0.4 * u + 2 * u + 0.3 * u + chip(nullptr, v, {}).width();
    }

    // La cantidad: el aviso de espera o "hace ", el número y la unidad, en una línea.
    QSizeF cantidad(QPainter* p, const Vencimiento& v, QPointF en, double anchoMax) const
    {
        if (!v.conFechas()) {
            const QFont f = fuente(0.9 * u);
            // The height of 1e6 stands for no limit: only the width makes the text wrap, and the
            // rectangle returned gives the height it needs.
            const QRectF r = QFontMetricsF(f).boundingRect(QRectF(0, 0, anchoMax, 1e6), Qt::TextWordWrap,
                                                           mensajeEspera(v));
            if (p) {
                p->setFont(f);
                p->setPen(tenue);
                p->drawText(QRectF(en, QSizeF(anchoMax, r.height())), Qt::TextWordWrap | Qt::AlignLeft,
                            mensajeEspera(v));
            }
            return QSizeF(std::min(anchoMax, r.width()), r.height());
        }
        const auto [n, unidad] = cantidadRestante(v.restante());
        const bool vencido = v.fase() == FaseVencimiento::vencido;
        const QFont fHace = fuente(0.9 * u);
        const QFont fNum = fuente(2.6 * u, 800);
        const QFont fUnidad = fuente(0.95 * u, 600);
        const QString hace = vencido ? u"hace "_s : QString();
        const QString num = QString::number(n);
        const QString uni = u" "_s + unidad;
        const double h = 2.6 * u;
        const double linea = en.y() + 0.8 * h; // línea base común
        double x = en.x();
        // Each run moves x forward with or without a painter, so the width measured is the width
        // painted. An empty "hace " adds nothing.
        const auto run = [&](const QFont& f, const QColor& c, const QString& t) {
            if (p && !t.isEmpty()) {
                p->setFont(f);
                p->setPen(c);
                p->drawText(QPointF(x, linea), t);
            }
            x += ancho(f, t);
        };
        run(fHace, tenue, hace);
        run(fNum, v.color(), num);
        run(fUnidad, v.color(), uni);
        return QSizeF(x - en.x(), h);
    }

    double lineaFecha(QPainter* p, const Vencimiento& v, QPointF en, Qt::Alignment alin,
                      double anchoCaja) const
    {
        const QFont f = fuente(0.62 * u);
        const QString t = textoFecha(v);
        if (p) {
            const double w = ancho(f, t);
            // anchoCaja matters only when centring; with left alignment the text starts at en.
            const double x = alin & Qt::AlignHCenter ? en.x() + (anchoCaja - w) / 2 : en.x();
            texto(p, f, tenue, QPointF(x, en.y()), t);
        }
        return alto(f);
    }
    bool conFecha(const Vencimiento& v) const { return elemento.mostrarFecha() && v.conFechas(); }

    // Barra de progreso: de vacía a su fracción en 900 ms al aparecer, y a cada fracción nueva.
    double fraccionAnimada(const Vencimiento& v, double hasta, qint64 duracion) const
    {
        auto& t = nodo._barras[indice(v)];
        // The fraction is computed again in each paint, so only a real difference starts a new
        // movement. It leaves from the value seen at that moment, or from 0 the first time.
        if (t.inicioMs < 0 || std::abs(t.hasta - hasta) > 1e-9) {
            t.desde = t.inicioMs < 0 ? 0.0 : t.en(tMs, duracion);
            t.hasta = hasta;
            // In still mode the start goes one duration back, so the first frame already shows the
            // final fraction.
            t.inicioMs = quieto ? tMs - duracion : tMs;
        }
        return t.en(tMs, duracion);
    }

    double barra(QPainter* p, const Vencimiento& v, QPointF en, double w) const
    {
        const double h = 0.38 * u;
        if (p) {
            const double f = fraccionAnimada(v, v.transcurrido(), 900);
            p->setPen(Qt::NoPen);
            p->setBrush(conAlfa(v.color(), 0.14));
            p->drawRoundedRect(QRectF(en, QSizeF(w, h)), h / 2, h / 2);
            if (f > 0) {
                p->setBrush(v.color());
                // The fill is at least as wide as it is tall, so its round ends keep their shape:
                // in a bar of 100 by 10, a fraction of 0.03 paints 10 and not 3.
                p->drawRoundedRect(QRectF(en, QSizeF(std::max(h, w * f), h)), h / 2, h / 2);
            }
        }
        return h;
    }

    // Tarjeta: cabecera, cantidad, meses, barra y fecha, en columna.
    QSizeF vistaTarjeta(QPainter* p, const Vencimiento& v, double w) const
    {
        // The view may ask for more width than it is given, so that neither the header nor the
        // figure is cut. ajustado then reduces the whole to the box.
        const double anchoNecesario = std::max(anchoMinimoCabecera(v), cantidad(nullptr, v, {}, w).width());
        w = std::max(w, anchoNecesario);
        double y = cabecera(p, v, w, {0, 0}) + 0.8 * u;
        y += cantidad(p, v, {0, y}, w).height();
        if (v.conFechas()) {
            if (const auto meses = restanteEnMeses(v.restante())) {
                const QFont f = fuente(0.7 * u);
                y += 0.25 * u;
                texto(p, f, tenue, {0, y}, *meses);
                y += alto(f);
            }
            // This gap and the bar are counted when measuring too. Any step that moves y has to
            // run in both passes, or the drawing would not match the size ajustado used for its
            // scale.
            y += 0.8 * u;
            y += barra(p, v, {0, y}, w);
        }
        if (conFecha(v)) {
            y += 0.45 * u;
            y += lineaFecha(p, v, {0, y}, Qt::AlignLeft, w);
        }
        return {w, y};
    }

    // Anillo: pista completa y arco de lo que queda desde arriba en el sentido de las agujas.
    void anillo(QPainter& p, const QRectF& cuadro, double valor, const QColor& color, double grosor) const
    {
        // The pen is centred on the outline, so the rectangle shrinks by half the stroke to keep
        // the ring inside its square.
        const QRectF r = cuadro.adjusted(grosor / 2, grosor / 2, -grosor / 2, -grosor / 2);
        QPen pluma(conAlfa(color, 0.14), grosor);
        p.setBrush(Qt::NoBrush);
        p.setPen(pluma);
        p.drawEllipse(r);
        if (valor > 0) {
            pluma.setColor(color);
            pluma.setCapStyle(Qt::RoundCap);
            p.setPen(pluma);
            // Qt counts arcs in sixteenths of a degree, from three o'clock and anticlockwise. 90 *
            // 16 is the top and the minus sign turns clockwise: a value of 0.25 gives −1440, a
            // quarter turn.
            p.drawArc(r, 90 * 16, -qRound(valor * 360 * 16));
        }
    }

    QSizeF vistaAnillo(QPainter* p, const Vencimiento& v, double w) const
    {
        const QFont fTitulo = fuenteTitulo();
        const QString titulo = tituloVencimiento(v, elemento).toUpper();
        const QSizeF c = chip(nullptr, v, {});
        const double anchoArriba = ancho(fTitulo, titulo) + 0.35 * u + c.width();
        const double lado = 7.5 * u;
        const double anchoFecha = conFecha(v) ? ancho(fuente(0.62 * u), textoFecha(v)) : 0;
        w = std::max({w, lado, anchoFecha});
        const double altoArriba = std::max(alto(fTitulo), c.height());
        // La línea de arriba, reducida para caber.
        const double ea = std::min(1.0, w / std::max(1.0, anchoArriba));
        if (p) {
            p->save();
            // The shift is worked out with the reduced width and applied before the scale, so the
            // line stays centred. With w of 7.5 u and a line of 10 u, the scale is 0.75 and the
            // shift 0.
            p->translate((w - anchoArriba * ea) / 2, 0);
            p->scale(ea, ea);
            texto(p, fTitulo, tenue, {0, (altoArriba - alto(fTitulo)) / 2}, titulo);
            chip(p, v, {ancho(fTitulo, titulo) + 0.35 * u, (altoArriba - c.height()) / 2});
            p->restore();
        }
        double y = altoArriba * ea + 0.6 * u;
        const QRectF cuadro((w - lado) / 2, y, lado, lado);
        if (p) {
            // The ring shows what is left and the bar what has passed, hence the 1 −. They share
            // the same entry of _barras, since an element paints one view at a time.
            const double valor = v.conFechas() ? fraccionAnimada(v, 1 - v.transcurrido(), 1100) : 0;
            anillo(*p, cuadro, valor, v.color(), 0.55 * u);
            const QRectF dentro = cuadro.adjusted(0.9 * u, 0.9 * u, -0.9 * u, -0.9 * u);
            if (!v.conFechas()) {
                const QFont f = fuente(0.75 * u);
                const QRectF r = QFontMetricsF(f).boundingRect(
                    QRectF(0, 0, 4.5 * u, 1e6), Qt::TextWordWrap | Qt::AlignHCenter, mensajeEspera(v));
                // Una palabra más ancha que el ajuste lo ensancha: se reduce entero, nunca se corta.
                const double anchoTexto = std::max(4.5 * u, r.width());
                // The inside of the ring is 5.7 u wide, so a message wrapped at 4.5 u is reduced
                // only if it is too tall or has a very long word.
                const double e = std::min({1.0, dentro.width() / anchoTexto, dentro.height() / r.height()});
                p->save();
                p->translate(dentro.center());
                p->scale(e, e);
                p->setFont(f);
                p->setPen(tenue);
                p->drawText(QRectF(-anchoTexto / 2, -r.height() / 2, anchoTexto, r.height()),
                            Qt::TextWordWrap | Qt::AlignHCenter, mensajeEspera(v));
                p->restore();
            } else {
                const auto [n, unidad] = cantidadRestante(v.restante());
                const QFont fNum = fuente(2.3 * u, 800);
                const QFont fUni = fuente(0.7 * u, 600);
                const QString num = QString::number(n);
                const QString uni =
                    unidad + (v.fase() == FaseVencimiento::vencido ? u" vencido"_s : QString());
                const double icono = 1.5 * 0.8 * u;
                const double hNum = 2.3 * u;
                // The local alto hides the method of the same name, even in its own initial value,
                // so the method is called through the struct.
                const double alto = icono + 0.2 * u + hNum + PintorVencimiento::alto(fUni);
                const double anchoCol = std::max({icono, ancho(fNum, num), ancho(fUni, uni)});
                const double e = std::min({1.0, dentro.width() / anchoCol, dentro.height() / alto});
                p->save();
                p->translate(dentro.center());
                p->scale(e, e);
                // After this the origin is at the top of the column and on its middle line, which
                // is why the pieces below are placed at minus half their width.
                p->translate(0, -alto / 2);
                iconoFase(p, v, 0.8 * u, {-icono / 2, 0});
                double yy = icono + 0.2 * u;
                p->setFont(fNum);
                p->setPen(v.color());
                p->drawText(QRectF(-anchoCol, yy, 2 * anchoCol, hNum), Qt::AlignHCenter | Qt::AlignVCenter,
                            num);
                yy += hNum;
                texto(p, fUni, v.color(), {-ancho(fUni, uni) / 2, yy}, uni);
                p->restore();
            }
        }
        y += lado;
        if (conFecha(v)) {
            y += 0.5 * u;
            y += lineaFecha(p, v, {0, y}, Qt::AlignHCenter, w);
        }
        return {w, y};
    }

    // Una casilla de la cuenta atrás: la cifra nueva sube desde 0,6 de su alto mientras aparece.
    QSizeF casilla(QPainter* p, const Vencimiento& v, int clave, int numero, const QString& texto_,
                   const QString& rotulo, QPointF en) const
    {
        const QFont fNum = fuente(1.6 * u, 800);
        const QFont fRot = fuente(0.45 * u, 700, 0.05 * u);
        const double hNum = 1.6 * u * 1.1;
        // The minimum of 2.6 u keeps the boxes from changing width with each digit; a number that
        // needs more, such as a long count of days, widens its own.
        const QSizeF caja(std::max(2.6 * u, ancho(fNum, texto_) + 0.7 * u), hNum + 0.5 * u);
        const double anchoTotal = std::max(caja.width(), ancho(fRot, rotulo));
        if (p) {
            auto& cifra = nodo._cifras[clave];
            // The change is noticed while painting, by comparing with the last number painted. A
            // negative previous number means there was none, and then the figure appears already
            // in place.
            if (cifra.actual != numero) {
                cifra.anterior = cifra.actual;
                cifra.actual = numero;
                cifra.cambioMs =
                    cifra.anterior < 0 || quieto ? tMs - VencimientoDiagrama::msEntradaCifra : tMs;
            }
            const double t = salidaCubica(double(tMs - cifra.cambioMs) / VencimientoDiagrama::msEntradaCifra);
            const QRectF r(en + QPointF((anchoTotal - caja.width()) / 2, 0), caja);
            // El rótulo no se mueve: va con lo quieto.
            texto(p, fRot, tenue, {en.x() + (anchoTotal - ancho(fRot, rotulo)) / 2, r.bottom() + 0.2 * u},
                  rotulo);
            // When the piece belongs to the moving layer, this pass ends here and returns the same
            // size as if it had painted, so the next boxes keep their place.
            if (!quieto && !piezaMovil(p, r))
                return {anchoTotal, caja.height() + 0.2 * u + alto(fRot)};
            p->setPen(Qt::NoPen);
            p->setBrush(conAlfa(v.color(), 0.1));
            p->drawRoundedRect(r, 0.4 * u, 0.4 * u);
            p->save();
            // The figure enters from below its place, so without the clip it would show under the
            // box during the rise.
            p->setClipRect(r, Qt::IntersectClip);
            p->setFont(fNum);
            QColor c = v.color();
            c.setAlphaF(static_cast<float>(t * c.alphaF()));
            p->setPen(c);
            p->drawText(r.translated(0, (1 - t) * 0.6 * r.height()), Qt::AlignCenter, texto_);
            p->restore();
        }
        return {anchoTotal, caja.height() + 0.2 * u + alto(fRot)};
    }

    QSizeF filaReloj(QPainter* p, const Vencimiento& v, QPointF en) const
    {
        // From here on whole seconds are used. 93,784 s are 1 day, 26 % 24 = 2 hours, 1563 % 60 =
        // 3 minutes and 4 seconds.
        const qint64 a = std::llabs(v.restante().count()) / 1'000'000; // segundos enteros
        const int dias = static_cast<int>(a / 86400);
        const int horas = static_cast<int>(a / 3600 % 24);
        const int minutos = static_cast<int>(a / 60 % 60);
        const int segundos = static_cast<int>(a % 60);
        // Hours, minutes and seconds take two digits, 7 becoming 07. Days are written as they are.
        const auto dos = [](int n) { return QString::number(n).rightJustified(2, u'0'); };
        const struct
        {
            int n;
            QString t;
            QString rotulo;
        } casillas[] = {{dias, QString::number(dias), u"DÍAS"_s},
                        {horas, dos(horas), u"HORAS"_s},
                        {minutos, dos(minutos), u"MIN"_s},
                        {segundos, dos(segundos), u"SEG"_s}};
        const QFont fDos = fuente(1.6 * u, 800);
        const double anchoDos = ancho(fDos, u":"_s) + 0.3 * u;
        double x = en.x();
        double h = 0;
        for (int i = 0; i < 4; ++i) {
            if (i > 0) {
                if (p) {
                    const double hNum = 1.6 * u * 1.1 + 0.5 * u;
                    texto(p, fDos, conAlfa(v.color(), 0.5), {x + 0.15 * u, en.y() + (hNum - alto(fDos)) / 2},
                          u":"_s);
                }
                x += anchoDos;
            }
            // The keys are 0 to 3 for the guarantee and 10 to 13 for the maintenance, so two
            // countdowns in one element do not mix their digits.
            const QSizeF s = casilla(p, v, indice(v) * 10 + i, casillas[i].n, casillas[i].t,
                                     casillas[i].rotulo, {x, en.y()});
            x += s.width();
            h = std::max(h, s.height());
        }
        return {x - en.x(), h};
    }

    QSizeF vistaReloj(QPainter* p, const Vencimiento& v, double w) const
    {
        // The row is measured at full size before the header because its scale depends on the
        // width chosen below. Without dates the empty size is not used.
        const QSizeF fila = v.conFechas() ? filaReloj(nullptr, v, {}) : QSizeF();
        w = std::max(w, anchoMinimoCabecera(v));
        double y = cabecera(p, v, w, {0, 0}) + 0.8 * u;
        if (!v.conFechas()) {
            y += cantidad(p, v, {0, y}, w).height();
        } else {
            if (v.fase() == FaseVencimiento::vencido) {
                const QFont f = fuente(0.7 * u);
                texto(p, f, tenue, {0, y}, u"Vencido hace"_s);
                y += alto(f) + 0.3 * u;
            }
            // La fila, reducida para caber y a la izquierda.
            const double e = std::min(1.0, w / fila.width());
            if (p) {
                p->save();
                p->translate(0, y);
                p->scale(e, e);
                filaReloj(p, v, {0, 0});
                p->restore();
            }
            y += fila.height() * e;
        }
        if (conFecha(v)) {
            y += 0.6 * u;
            y += lineaFecha(p, v, {0, y}, Qt::AlignLeft, w);
        }
        return {w, y};
    }

    QString textoEstado(const Vencimiento& v) const
    {
        // The wording has to agree with the term: "Vencida hace 3 días" for the guarantee and
        // "Vencido hace 3 días" for the maintenance.
        if (!v.conFechas())
            return mensajeEspera(v);
        const auto [n, unidad] = cantidadRestante(v.restante());
        const QString cantidad_ = QString::number(n) + u' ' + unidad;
        if (v.fase() == FaseVencimiento::vencido)
            return (v.esGarantia() ? u"Vencida"_s : u"Vencido"_s) + u" hace "_s + cantidad_;
        return cantidad_;
    }

    // Compacto: una fila (icono, título tal cual, estado y la fecha corta), sin reducir aquí.
    QSizeF vistaCompacta(QPainter* p, const Vencimiento& v) const
    {
        const double icono = 1.5 * 0.9 * u;
        const QFont fTitulo = fuente(0.85 * u, 600);
        const QFont fEstado = fuente(0.85 * u, 800);
        const QFont fFecha = fuente(0.6 * u);
        const QString titulo = tituloVencimiento(v, elemento);
        const QString estado = textoEstado(v);
        const QString fecha = conFecha(v) ? u"· "_s + fechaCorta(*v.fin()) : QString();
        const double h = std::max(icono, alto(fTitulo));
        double x = 0;
        iconoFase(p, v, 0.9 * u, {0, (h - icono) / 2});
        x += icono + 0.45 * u;
        texto(p, fTitulo, base.color, {x, (h - alto(fTitulo)) / 2}, titulo);
        x += ancho(fTitulo, titulo) + 0.5 * u;
        // Todas las piezas en la misma línea base que el título.
        const double baseTitulo = (h - alto(fTitulo)) / 2 + QFontMetricsF(fTitulo).ascent();
        texto(p, fEstado, v.conFechas() ? v.color() : tenue,
              {x, baseTitulo - QFontMetricsF(fEstado).ascent()}, estado);
        x += ancho(fEstado, estado);
        if (!fecha.isEmpty()) {
            x += 0.5 * u;
            texto(p, fFecha, tenue, {x, baseTitulo - QFontMetricsF(fFecha).ascent()}, fecha);
            x += ancho(fFecha, fecha);
        }
        return {x, h};
    }

    QSizeF vista(QPainter* p, const Vencimiento& v, double w) const
    {
        switch (elemento.aspecto()) {
        case AspectoVencimiento::tarjeta:
            return vistaTarjeta(p, v, w);
        case AspectoVencimiento::anillo:
            return vistaAnillo(p, v, w);
        case AspectoVencimiento::reloj:
            return vistaReloj(p, v, w);
        case AspectoVencimiento::compacto:
            return vistaCompacta(p, v);
        }
        return {};
    }

    // Dispone la vista al ancho de la caja y la reduce (nunca la amplía) hasta caber; arriba al centro o
    // centrada, y el compacto a la izquierda.
    void ajustado(QPainter& p, const Vencimiento& v, const QRectF& caja, bool arriba) const
    {
        const bool compacto = elemento.aspecto() == AspectoVencimiento::compacto;
        const QSizeF s = vista(nullptr, v, caja.width());
        // An empty size would make the divisions below divide by zero.
        if (s.isEmpty())
            return;
        // A view of 200 by 50 in a box of 100 by 50 is reduced by 0.5 to 100 by 25 and, if
        // centred, starts at 12.5 from the top.
        const double e = std::min({1.0, caja.width() / s.width(), caja.height() / s.height()});
        const QSizeF final_ = s * e;
        const double x = compacto ? caja.left() : caja.left() + (caja.width() - final_.width()) / 2;
        const double y = arriba ? caja.top() : caja.top() + (caja.height() - final_.height()) / 2;
        p.save();
        p.translate(x, y);
        p.scale(e, e);
        // It is painted at the measured width and not at that of the box: a view that needed more
        // room has to be laid out exactly as it was measured, and the scale brings it back to the
        // box.
        vista(&p, v, s.width());
        p.restore();
    }
};

double VencimientoDiagrama::Transicion::en(qint64 ahoraMs, qint64 duracionMs) const
{
    // A negative start means the transition has not begun, and then the final value counts.
    if (inicioMs < 0)
        return hasta;
    return desde + (hasta - desde) * salidaCubica(double(ahoraMs - inicioMs) / double(duracionMs));
}

QColor VencimientoDiagrama::ColorChip::en(qint64 ahoraMs) const
{
    const double t = std::clamp(double(ahoraMs - inicioMs) / double(msColorChip), 0.0, 1.0);
    // At the end the stored colour itself is returned, without going through the floating-point
    // mix, so comparing it with hasta gives equality.
    if (t >= 1)
        return hasta;
    const auto canal = [t](float a, float b) { return a + (b - a) * static_cast<float>(t); };
    return QColor::fromRgbF(canal(desde.redF(), hasta.redF()), canal(desde.greenF(), hasta.greenF()),
                            canal(desde.blueF(), hasta.blueF()), canal(desde.alphaF(), hasta.alphaF()));
}

VencimientoDiagrama::VencimientoDiagrama(std::shared_ptr<const ElementoVencimiento> elemento, bool muestra)
    : _elemento(std::move(elemento)), _muestra(muestra), _vigia(std::make_unique<QObject>())
{
    // _vigia owns the timer and is the context of the connections, so when it is destroyed with
    // the node no callback is left pointing to it.
    _temporizador = new Temporizador(_vigia.get());
    QObject::connect(_temporizador, &Temporizador::disparado, _vigia.get(), [this] { _tick(); });
    _reiniciarTick();
}

VencimientoDiagrama::~VencimientoDiagrama() = default;

std::unique_ptr<NodoDiagrama> VencimientoDiagrama::deEscena(const PunteroElemento& elemento,
                                                            const ContextoDiagrama& contexto)
{
    auto e = std::dynamic_pointer_cast<const ElementoVencimiento>(elemento);
    if (!e)
        return nullptr;
    auto nodo = std::make_unique<VencimientoDiagrama>(std::move(e), false);
    nodo->_repintar = contexto.repintar;
    nodo->_quieto = contexto.mediosEstaticos;
    return nodo;
}

std::unique_ptr<VencimientoDiagrama> VencimientoDiagrama::vistaPrevia(const ElementoVencimiento& elemento,
                                                                      AspectoVencimiento aspecto)
{
    ElementoVencimiento::Cambios cambios;
    cambios.aspecto = aspecto;
    // A preview shows a single term, so an element with both is shown with the maintenance one.
    // The change is made on a copy.
    if (elemento.que() == QueVence::ambos)
        cambios.que = QueVence::mantenimiento;
    return std::make_unique<VencimientoDiagrama>(elemento.copyWith(cambios), true);
}

void VencimientoDiagrama::fijarElemento(std::shared_ptr<const ElementoVencimiento> elemento)
{
    const bool otroAspecto = elemento->aspecto() != _elemento->aspecto();
    _elemento = std::move(elemento);
    // The period depends only on the aspect, so other changes leave the timer running and do not
    // delay its next tick.
    if (otroAspecto)
        _reiniciarTick();
    if (_repintar)
        _repintar();
}

void VencimientoDiagrama::fijarPlanificacion(PlanificacionEnlace* planificacion)
{
    if (_muestra)
        planificacion = nullptr;
    // _pintar calls this in each paint that has a host. Without this exit the timer would start
    // over every time, and frequent repaints would keep it from ever firing.
    if (planificacion == _planificacion.data())
        return;
    // Only the connections with _vigia are cut; those of others to the old plan stay.
    if (_planificacion)
        QObject::disconnect(_planificacion, nullptr, _vigia.get(), nullptr);
    _planificacion = planificacion;
    if (_planificacion) {
        // Cada aviso de la planificación vuelve a construir el elemento: el tick empieza de nuevo.
        QObject::connect(_planificacion, &PlanificacionEnlace::cambiado, _vigia.get(), [this] {
            _reiniciarTick();
            if (_repintar)
                _repintar();
        });
        _planificacion->asegurar();
    }
    _reiniciarTick();
}

std::chrono::milliseconds VencimientoDiagrama::periodoTick() const
{
    // The countdown shows seconds and needs a tick for each one. The other aspects go down to
    // minutes at most, so half a minute is enough.
    return _elemento->aspecto() == AspectoVencimiento::reloj ? std::chrono::milliseconds(1s)
                                                             : std::chrono::milliseconds(30s);
}

bool VencimientoDiagrama::tickActivo() const
{
    return _temporizador->activo();
}

void VencimientoDiagrama::_reiniciarTick()
{
    _temporizador->detener();
    _temporizador->iniciar(periodoTick());
}

void VencimientoDiagrama::_tick()
{
    // The instant changes on the tick and is reused by the paints in between, so frames asked for
    // by an animation do not change the figures.
    _ahora = Reloj::actual().ahora();
    if (_repintar)
        _repintar();
}

QDateTime VencimientoDiagrama::ahora() const
{
    if (!_ahora)
        _ahora = Reloj::actual().ahora();
    return *_ahora;
}

std::optional<Tarjeta> VencimientoDiagrama::_ficha() const
{
    // With no plan assigned the sample is shown as well, so an empty result means there is a plan
    // but no card from it.
    if (_muestra || !_planificacion)
        return tarjetaDeMuestra(ahora());
    return _planificacion->tarjeta();
}

QList<Vencimiento> VencimientoDiagrama::vencimientos() const
{
    const auto ficha = _ficha();
    if (!ficha)
        return {};
    return vencimientosDe(*ficha, _elemento->que(), ahora(), _elemento->diasAviso());
}

bool VencimientoDiagrama::cargando() const
{
    // The plan can be used without a check: _ficha comes back empty only when _planificacion is
    // set, and && stops before reaching it otherwise. sinFicha relies on the same.
    return !_ficha() && !_planificacion->fallo();
}

bool VencimientoDiagrama::sinFicha() const
{
    return !_ficha() && _planificacion->fallo();
}

bool VencimientoDiagrama::actualizar(const ContextoDiagrama& contexto, qint64 ahoraMs)
{
    (void)ahoraMs;
    _repintar = contexto.repintar;
    _quieto = contexto.mediosEstaticos;
    return false;
}

bool VencimientoDiagrama::animado(qint64 ahoraMs) const
{
    if (_quieto)
        return false;
    if (cargando())
        return true;
    if (_espera.actual != Espera::ninguna && ahoraMs - _espera.cambioMs < msFundidoEspera)
        return true;
    for (const auto& [clave, chip] : _chips)
        if (ahoraMs - chip.inicioMs < msColorChip)
            return true;
    // El latido y las cifras van en la capa que se mueve; sin sus zonas en la escena, con todo lo demás.
    if (_zonasDadas.isEmpty()) {
        if (_conLatido)
            return true;
        for (const auto& [clave, cifra] : _cifras)
            if (ahoraMs - cifra.cambioMs < msEntradaCifra)
                return true;
    }
    for (const auto& [clave, barra] : _barras)
        if (barra.inicioMs >= 0 && ahoraMs - barra.inicioMs < 1100)
            return true;
    return false;
}

void VencimientoDiagrama::pintar(QPainter& p, const ContextoPintura& c)
{
    _pintar(p, c, c.sinMovimiento ? Capa::quieta : Capa::todo);
}

void VencimientoDiagrama::pintarMovimiento(QPainter& p, const ContextoPintura& c)
{
    if (_zonasDadas.isEmpty())
        return;
    QPainterPath recorte;
    // The moving layer repeats the whole drawing, and this clip is what limits it to the zones.
    for (const QRectF& z : _zonasDadas)
        recorte.addRect(z);
    p.save();
    p.setClipPath(recorte, Qt::IntersectClip);
    _pintar(p, c, Capa::movil);
    p.restore();
}

QList<QRectF> VencimientoDiagrama::zonasMovimiento() const
{
    // Las de una pasada sin pintar nada, en un lienzo de un píxel recortado del todo.
    if (_quieto)
        return _zonasDadas = {};
    QImage vacia(1, 1, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&vacia);
    p.setClipRect(QRect(), Qt::ReplaceClip);
    ContextoPintura c;
    c.tiempoMs = Reloj::actual().monotonoMs().count();
    auto* yo = const_cast<VencimientoDiagrama*>(this);
    // The pass below writes in these maps as any paint does. Without the copies, asking for the
    // zones would start or finish animations nobody has seen.
    const auto cifras = yo->_cifras;
    const auto barras = yo->_barras;
    const auto chips = yo->_chips;
    const auto espera = yo->_espera;
    yo->_pintar(p, c, Capa::movil);
    // Medir no es ver: las animaciones siguen donde estaban.
    yo->_cifras = cifras;
    yo->_barras = barras;
    yo->_chips = chips;
    yo->_espera = espera;
    // These become the zones the still layer leaves out, so whoever asks for them has to paint the
    // moving layer as well, or those pieces would be missing.
    _zonasDadas = _zonasVistas;
    return _zonasDadas;
}

bool VencimientoDiagrama::avanzarMovimiento(qint64 ahoraMs)
{
    if (_quieto || _zonasDadas.isEmpty())
        return false;
    if (_conLatido)
        return true;
    for (const auto& [clave, cifra] : _cifras)
        if (ahoraMs - cifra.cambioMs <= msEntradaCifra)
            return true;
    return false;
}

void VencimientoDiagrama::_pintar(QPainter& p, const ContextoPintura& c, Capa capa)
{
    if (c.diagrama) {
        _repintar = c.diagrama->repintar;
        _quieto = c.diagrama->mediosEstaticos;
    }
    if (!_muestra && c.anfitrion)
        fijarPlanificacion(PlanificacionDiagrama::de(c.anfitrion));

    const ElementoVencimiento& e = *_elemento;
    PintorVencimiento pintor{
        *this,      e,      estiloTextoDiagrama(e.estiloTexto()), {}, std::max(1.0, e.estiloTexto().tamano()),
        c.tiempoMs, _quieto};
    pintor.tenue = conAlfa(pintor.base.color, 0.55);
    pintor.capa = capa;
    // Taken before any translation or scale, so the zones come out in node coordinates wherever
    // the scene has placed the node.
    pintor.origen = p.transform();
    _zonasVistas.clear();
    pintor.zonas = &_zonasVistas;
    const double u = pintor.u;
    const QRectF caja(QPointF(), tamano());
    p.save();
    p.setClipRect(caja, Qt::IntersectClip);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    const QList<Vencimiento> items = vencimientos();
    // Reset before the early return of the wait, so a beat from an earlier paint does not keep the
    // animation going when there are no terms.
    _conLatido = false;
    if (items.isEmpty()) {
        // La carga y el fallo se funden el uno en el otro en 250 ms (lineal); el primero que se ve, sin
        // fundido.
        const Espera espera = cargando() ? Espera::carga : Espera::fallo;
        if (_espera.actual != espera) {
            _espera.anterior = _espera.actual;
            _espera.actual = espera;
            // The first state seen, or any in still mode, is dated one whole fade back and appears
            // at full opacity.
            _espera.cambioMs =
                _espera.anterior == Espera::ninguna || _quieto ? c.tiempoMs - msFundidoEspera : c.tiempoMs;
        }
        const double t = std::clamp(double(c.tiempoMs - _espera.cambioMs) / msFundidoEspera, 0.0, 1.0);
        const auto pintarEspera = [&](Espera cual, double opacidad) {
            if (opacidad <= 0)
                return;
            p.save();
            p.setOpacity(p.opacity() * opacidad);
            if (cual == Espera::carga) {
                const double d = 1.4 * u;
                const QRectF r(caja.center() - QPointF(d / 2, d / 2), QSizeF(d, d));
                QPen pluma(pintor.tenue, u / 9);
                pluma.setCapStyle(Qt::RoundCap);
                p.setPen(pluma);
                p.setBrush(Qt::NoBrush);
                // One turn per second: at 250 ms it is 90 degrees. The minus sign below makes the
                // arc, three quarters of a circle, turn clockwise.
                const int giro = _quieto ? 0 : int((c.tiempoMs % 1000) * 360 / 1000);
                p.drawArc(r.adjusted(u / 18, u / 18, -u / 18, -u / 18), -giro * 16, 270 * 16);
            } else {
                const QString texto = u"No se pudo leer la planificación de la instalación"_s;
                const QFont f = pintor.fuente(0.8 * u);
                const double icono = 1.2 * u;
                const double hueco = 0.4 * u;
                const double ancho = std::max(0.0, caja.width() - icono - hueco);
                const QRectF r =
                    QFontMetricsF(f).boundingRect(QRectF(0, 0, ancho, 1e6), Qt::TextWordWrap, texto);
                // The icon, the gap and the wrapped text are centred as one block, using the width
                // the text really takes and not the room it had.
                const double izquierda = caja.center().x() - (icono + hueco + r.width()) / 2;
                iconoSinPlanificacion.pintar(
                    p, QRectF(izquierda, caja.center().y() - icono / 2, icono, icono), icono, pintor.tenue);
                p.setFont(f);
                p.setPen(pintor.tenue);
                p.drawText(QRectF(izquierda + icono + hueco, caja.center().y() - r.height() / 2, r.width(),
                                  r.height()),
                           Qt::TextWordWrap | Qt::AlignLeft, texto);
            }
            p.restore();
        };
        // During the fade both are painted, the old one at 1 − t and the new one at t: 100 ms into
        // the 250 they are at 0.6 and 0.4.
        if (t < 1 && _espera.anterior != Espera::ninguna)
            pintarEspera(_espera.anterior, 1 - t);
        pintarEspera(_espera.actual, _espera.anterior == Espera::ninguna ? 1.0 : t);
        p.restore();
        return;
    }
    // Forgets the wait, so if the terms are lost later the next notice appears without fading from
    // an old one.
    _espera = {};
    for (const Vencimiento& v : items) {
        _conLatido = _conLatido || v.fase() == FaseVencimiento::vencido;
    }

    if (items.size() == 1) {
        pintor.ajustado(p, items[0], caja, false);
    } else {
        QColor divisor = conAlfa(pintor.tenue, 0.25);
        // A box of 300 by 200 has a ratio of 1.5 and puts the terms side by side; one of 240 by
        // 200 stays at 1.2 and stacks them. Compact rows are stacked whatever the shape.
        const bool lado = e.aspecto() != AspectoVencimiento::compacto && caja.width() > 1.25 * caja.height();
        if (lado) {
            const double hueco = 1.6 * u;
            const double mitad = std::max(0.0, (caja.width() - hueco) / 2);
            // Side by side, both are aligned to the top so their headers stay level even if one
            // view is taller. Stacked, each one is centred in its half.
            pintor.ajustado(p, items[0], QRectF(0, 0, mitad, caja.height()), true);
            pintor.ajustado(p, items[1], QRectF(mitad + hueco, 0, mitad, caja.height()), true);
            p.setPen(QPen(divisor, 1));
            p.drawLine(QPointF(mitad + hueco / 2, 0), QPointF(mitad + hueco / 2, caja.height()));
        } else {
            const double hueco = 1.2 * u;
            // In a box shorter than the gap the half is 0 and not negative. ajustado then gets a
            // scale of 0 and nothing is seen of the views.
            const double mitad = std::max(0.0, (caja.height() - hueco) / 2);
            pintor.ajustado(p, items[0], QRectF(0, 0, caja.width(), mitad), false);
            pintor.ajustado(p, items[1], QRectF(0, mitad + hueco, caja.width(), mitad), false);
            p.setPen(QPen(divisor, 1));
            p.drawLine(QPointF(0, mitad + hueco / 2), QPointF(caja.width(), mitad + hueco / 2));
        }
    }
    p.restore();
}
