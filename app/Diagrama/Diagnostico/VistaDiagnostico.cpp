/*
 * Lays out and paints a diagnostic element from a snapshot of its data: a header, and a body
 * chosen by cuerpo(). The constructor fixes the rectangles as multiples of the text size _a, and
 * pintar draws header and then body inside them. Cards go through pintarTarjeta twice, first with
 * an inactive painter to learn their height and then with the real one. Animations live outside
 * the view, in the Pincel's optional transiciones, looked up by text keys; without it everything
 * is drawn in its final state. zonasSoluciones repeats the card layout without drawing to find the
 * headings of the solutions.
 */
#include "VistaDiagnostico.h"

#include "Diagrama/Escena/ValoresElemento.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Plataforma/Toolkit/Curva.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <numbers>

using namespace Qt::StringLiterals;

namespace VistaDiagnosticoInterno {

constexpr QRgb verde = 0xFF2E9E5B;
constexpr QRgb azul = 0xFF3D5A80;
constexpr QRgb blanco = 0xFFFFFFFF;

// Glifos de la fuente de iconos (redondeada).
constexpr char32_t glifoSalud = 0xe1d5;      // health_and_safety_outlined
constexpr char32_t glifoRefrescar = 0xe5d5;  // refresh_rounded
constexpr char32_t glifoSinEnlace = 0xe16f;  // link_off_rounded
constexpr char32_t glifoSinCloud = 0xe2c1;   // cloud_off_rounded
constexpr char32_t glifoLibro = 0xe865;      // book_rounded
constexpr char32_t glifoSoluciones = 0xef48; // build_circle_rounded
constexpr char32_t glifoDesplegar = 0xe5cf;  // expand_more_rounded
constexpr char32_t glifoAplicado = 0xe92d;   // check_circle_outline_rounded
constexpr char32_t glifoAjuste = 0xe429;     // tune_rounded
constexpr char32_t glifoFlecha = 0xe5c8;     // arrow_forward_rounded
constexpr char32_t glifoCheck = 0xe5ca;      // check_rounded
// Si la fuente no trae el glifo pedido (p. ej. el de «Crítico», fuera del plano básico): report_rounded.
constexpr char32_t glifoSustituto = 0xe160;

// Multiplies the alpha the colour already has instead of replacing it, so a translucent text
// colour stays proportionally fainter: alpha 0.5 with f 0.55 gives 0.275.
QColor conOpacidad(QColor c, double f)
{
    c.setAlphaF(static_cast<float>(std::clamp(c.alphaF() * f, 0.0, 1.0)));
    return c;
}

// Draws one icon centred in its box, as text. The size test comes first because a font needs a
// positive size. The code point goes through fromUcs4 because those above 0xFFFF take two UTF-16
// units and do not fit in one QChar.
void glifo(QPainter& p, const QRectF& caja, char32_t codigo, double px, const QColor& color)
{
    if (px <= 0)
        return;
    const QFont f = IconoMaterial::fuente(px);
    const QFontMetricsF m(f);
    if (!m.inFontUcs4(codigo))
        codigo = glifoSustituto;
    p.setFont(f);
    p.setPen(color);
    p.drawText(caja, Qt::AlignCenter, QString::fromUcs4(&codigo, 1));
}

// Built on the first call and shared afterwards, so painting a frame does not construct the curve
// again.
const Curva& salidaCubica()
{
    static const Curva c = Curva::salidaCubica();
    return c;
}

const Curva& lineal()
{
    static const Curva c = Curva::lineal();
    return c;
}

// Elástica de salida (periodo 0.4): rebasa y se asienta en 1.
double elastica(double t)
{
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    constexpr double periodo = 0.4;
    // The sine swings around 1 while the power of two damps it. At t = 0.2 it gives 0.25 ·
    // sin(π/2) + 1 = 1.25, and at t = 0.4 it dips to 0.9375. The ends are returned apart so that
    // they are exactly 0 and 1.
    return std::pow(2.0, -10 * t) * std::sin((t - periodo / 4) * (2 * std::numbers::pi) / periodo) + 1;
}

// Height of the text wrapped to the given width. The 1e6 box is only a limit high enough not to
// matter. Empty text or no width takes 0, so callers can add the result without checking.
double alto(const QString& s, const QFont& f, double ancho)
{
    if (s.isEmpty() || ancho <= 0)
        return 0;
    return QFontMetricsF(f).boundingRect(QRectF(0, 0, ancho, 1e6), Qt::TextWordWrap, s).height();
}

// Text with Qt::TextWordWrap in its flags is drawn whole and may take several lines, so its box
// must have been sized with alto and the same font. Without that flag it is a single line, cut
// with an ellipsis at the width of the box.
void texto(QPainter& p, const QRectF& caja, const QString& s, const QFont& f, const QColor& c,
           int banderas = Qt::AlignLeft | Qt::AlignVCenter)
{
    if (s.isEmpty() || caja.width() <= 0)
        return;
    p.setFont(f);
    p.setPen(c);
    if (banderas & Qt::TextWordWrap)
        p.drawText(caja, banderas, s);
    else
        p.drawText(caja, banderas, QFontMetricsF(f).elidedText(s, Qt::ElideRight, caja.width()));
}

} // namespace VistaDiagnosticoInterno

// ── Las decisiones ──

CuerpoDiagnostico DatosVistaDiagnostico::cuerpo() const
{
    using namespace VistaDiagnosticoInterno;
    // The order of these tests is the priority. The sample skips the cloud check, since it has a
    // result without being linked.
    if (!conCloud && !muestra)
        return CuerpoDiagnostico::sinCloud;
    // An error only shows while there is no result at all; once there is one, it stays on screen
    // even if error is set.
    if (!resultado)
        return error ? CuerpoDiagnostico::error : CuerpoDiagnostico::cargando;
    if (resultado->equipos == 0)
        return CuerpoDiagnostico::sinFichas;
    if (!resultado->diagnosticos.isEmpty())
        return CuerpoDiagnostico::tarjetas;
    return elemento->mostrarCorrecto() ? CuerpoDiagnostico::todoCorrecto : CuerpoDiagnostico::vacio;
}

// The equipment name is repeated on each card only when it tells something: when the cards belong
// to more than one equipment, or when the element has no controlUuid. Comparing against the first
// entry is enough to detect a second name.
bool DatosVistaDiagnostico::equipoEnTarjetas() const
{
    using namespace VistaDiagnosticoInterno;
    if (!resultado || resultado->diagnosticos.isEmpty())
        return false;
    const QString& primero = resultado->diagnosticos.front().equipo;
    const bool varios = std::any_of(resultado->diagnosticos.begin(), resultado->diagnosticos.end(),
                                    [&primero](const DiagnosticoActivo& d) { return d.equipo != primero; });
    return varios || !elemento->controlUuid();
}

// Identity of a card across frames and results: it indexes abiertas and is part of the transition
// keys. It does not use the position, so a card keeps its open state when the list is reordered.
// Two entries with the same rule id and equipment would share that state.
QString claveTarjeta(const DiagnosticoActivo& d)
{
    using namespace VistaDiagnosticoInterno;
    return d.regla.id + u'|' + d.equipo;
}

// Uses the largest unit that fits and drops the rest by integer division: 59 gives "59 min", 90
// gives "1 h", 1439 gives "23 h" and 2880 gives "2 días". Negative minutes fall in the first case.
QString haceDiagnostico(qint64 minutos)
{
    using namespace VistaDiagnosticoInterno;
    if (minutos < 1)
        return u"menos de 1 min"_s;
    if (minutos < 60)
        return QString::number(minutos) + u" min"_s;
    if (minutos < 1440)
        return QString::number(minutos / 60) + u" h"_s;
    const qint64 dias = minutos / 1440;
    return dias == 1 ? u"1 día"_s : QString::number(dias) + u" días"_s;
}

// Each noun agrees with its own number: 1 and 1 give "1 comprobación en 1 equipo", 6 and 2 give "6
// comprobaciones en 2 equipos".
QString textoTodoCorrecto(int reglas, int equipos)
{
    using namespace VistaDiagnosticoInterno;
    return QString::number(reglas) + u' ' + (reglas == 1 ? u"comprobación"_s : u"comprobaciones"_s) +
           u" en "_s + QString::number(equipos) + u" equipo"_s + (equipos == 1 ? QString() : u"s"_s);
}

// Later cards take longer to enter, which staggers the list: index 0 takes 380 ms, index 3 takes
// 590 and from index 6 on it stays at 800, so a long list does not keep growing slower.
int duracionEntradaTarjeta(int indice)
{
    using namespace VistaDiagnosticoInterno;
    return 380 + 70 * std::clamp(indice, 0, 6);
}

// An unknown current value counts as not applied. The tolerance absorbs floating-point noise:
// 15.0004 against 15 is applied, 15.001 or more apart is not.
bool cambioAplicado(const CambioConfiguracion& cambio, std::optional<double> actual)
{
    using namespace VistaDiagnosticoInterno;
    return actual && std::abs(*actual - cambio.valor.valor()) < 0.001;
}

// Pieces of the chip in reading order. For a change from 10 to 15 they are the bold name, the
// struck-out 10, the arrow and the bold 15; with the current value unknown the struck-out piece is
// missing, and once applied only the name and "ya está en" with the value remain.
QList<TrozoChip> trozosChip(const CambioConfiguracion& cambio, std::optional<double> actual)
{
    using namespace VistaDiagnosticoInterno;
    using F = TrozoChip::Forma;
    QList<TrozoChip> t{{cambio.nombre.isEmpty() ? u"Parámetro"_s : cambio.nombre, F::negrita}};
    if (cambioAplicado(cambio, actual)) {
        t.append({u"ya está en "_s + cambio.textoValor(cambio.valor), F::normal});
        return t;
    }
    if (actual)
        t.append({cambio.textoValor(*actual), F::tachado});
    t.append({QString(), F::flecha});
    t.append({cambio.textoValor(cambio.valor), F::negrita});
    return t;
}

// ── La vista ──

struct VistaDiagnostico::Medidas
{
    double a;
    QFont base;
    QColor color;
    QColor secundario;

    QFont fuente(double factor, int peso = QFont::Normal, bool cursiva = false) const
    {
        QFont f = base;
        // Pixel sizes are integers, so the factor is rounded: with a = 14, 0.62 gives 8.68 and
        // then 9. The minimum of 1 keeps tiny elements from asking for a size of 0.
        f.setPixelSize(std::max(1, static_cast<int>(std::lround(a * factor))));
        f.setWeight(static_cast<QFont::Weight>(peso));
        f.setItalic(cursiva);
        return f;
    }
};

// With a text size of 10 and a width of 200, the header is 190 wide and goes from y = 5 to 20, and
// the body starts at 24.5. Widths and heights stop at 0 when the element is too small, which the
// text functions accept.
VistaDiagnostico::VistaDiagnostico(DatosVistaDiagnostico datos, QSizeF tamano)
    : _datos(std::move(datos)), _tamano(tamano)
{
    using namespace VistaDiagnosticoInterno;
    // At least 1, because all the measures are multiples of it and pintarTodoCorrecto divides by
    // sizes derived from it.
    _a = std::max(1.0, _datos.elemento->estiloTexto().tamano());
    const double pad = 0.5 * _a;
    _cabecera = QRectF(pad, pad, std::max(0.0, _tamano.width() - 2 * pad), 1.5 * _a);
    if (_datos.conBoton())
        _boton = QRectF(_cabecera.right() - 1.3 * _a, _cabecera.center().y() - 0.65 * _a, 1.3 * _a, 1.3 * _a);
    const double arriba = _cabecera.bottom() + 0.45 * _a;
    _cuerpo = QRectF(pad, arriba, _cabecera.width(), std::max(0.0, _tamano.height() - arriba - pad));
}

// The rings take their angle from ahoraMs, so they only turn if pintar is called again with a
// later time. This tells when that repainting is wanted.
bool VistaDiagnostico::gira() const
{
    using namespace VistaDiagnosticoInterno;
    return _datos.cargando || _datos.cuerpo() == CuerpoDiagnostico::cargando;
}

void VistaDiagnostico::pintar(QPainter& p, const Pincel& c) const
{
    using namespace VistaDiagnosticoInterno;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    // Intersecting keeps whatever clip the caller had already set; replacing it would let the
    // element paint outside it.
    p.setClipRect(QRectF(QPointF(), _tamano), Qt::IntersectClip);
    pintarCabecera(p, c);
    const CuerpoDiagnostico cuerpo = _datos.cuerpo();
    // El cuerpo entra con un fundido cada vez que cambia de clase.
    double opacidad = 1;
    if (c.transiciones)
        for (const auto& [clase, o] : c.transiciones->fundido(u"cuerpo"_s, QString::number(int(cuerpo)), 300,
                                                              salidaCubica(), c.ahoraMs))
            if (clase == QString::number(int(cuerpo)))
                opacidad = o;
    pintarCuerpo(p, cuerpo, opacidad, c);
    p.restore();
}

// Space is handed out from both ends: the icon takes the left, the button and then the equipment
// name take the right, and the title gets what remains, shortened with an ellipsis if needed.
void VistaDiagnostico::pintarCabecera(QPainter& p, const Pincel& c) const
{
    using namespace VistaDiagnosticoInterno;
    const EstiloTextoPintado estilo = estiloTextoDiagrama(_datos.elemento->estiloTexto());
    const Medidas m{_a, estilo.fuente, QColor::fromRgba(_datos.elemento->estiloTexto().color()),
                    conOpacidad(QColor::fromRgba(_datos.elemento->estiloTexto().color()), 0.55)};
    const QRectF& h = _cabecera;
    // El icono de la gravedad del primer diagnóstico (el más grave), con un fundido cuando cambia.
    std::optional<GravedadDiagnostico> gravedad;
    if (_datos.resultado && !_datos.resultado->diagnosticos.isEmpty())
        gravedad = _datos.resultado->diagnosticos.front().regla.gravedad;
    // The key carries the severity as its number so that the loop below can turn it back into the
    // enum. That matters during a fade, when the list can also hold the previous icon, which is no
    // longer in the data.
    const QString claveIcono = gravedad ? QString::number(int(*gravedad)) : u"salud"_s;
    QList<std::pair<QString, double>> iconos{{claveIcono, 1.0}};
    // Unlike the body, every piece returned is painted with its own opacity, so the old and the
    // new icon overlap during the change.
    if (c.transiciones)
        iconos = c.transiciones->fundido(u"icono"_s, claveIcono, 300, lineal(), c.ahoraMs);
    const QRectF caja(h.left(), h.center().y() - 0.6 * _a, 1.2 * _a, 1.2 * _a);
    for (const auto& [clave, o] : iconos) {
        p.setOpacity(o);
        if (clave == u"salud"_s) {
            glifo(p, caja, glifoSalud, 1.2 * _a, m.color);
        } else {
            const auto g = static_cast<GravedadDiagnostico>(clave.toInt());
            glifo(p, caja, glifoGravedad(g), 1.2 * _a, QColor::fromRgba(colorGravedad(g)));
        }
    }
    // The loop leaves the opacity of its last piece set; without this the rest of the header would
    // fade too.
    p.setOpacity(1);
    double derecha = h.right();
    if (_datos.conBoton()) {
        derecha = _boton.left() - 0.3 * _a;
        const QString clave = _datos.cargando ? u"anillo"_s : u"boton"_s;
        QList<std::pair<QString, double>> piezas{{clave, 1.0}};
        if (c.transiciones)
            piezas = c.transiciones->fundido(u"boton"_s, clave, 200, lineal(), c.ahoraMs);
        for (const auto& [pieza, o] : piezas) {
            p.setOpacity(o);
            if (pieza == u"boton"_s) {
                glifo(p, _boton, glifoRefrescar, _a, m.secundario);
            } else {
                const double r = 0.38 * _a;
                const QRectF aro(_boton.center().x() - r, _boton.center().y() - r, 2 * r, 2 * r);
                QPen pen(m.secundario, std::max(1.0, 0.1 * _a), Qt::SolidLine, Qt::RoundCap);
                p.setPen(pen);
                p.setBrush(Qt::NoBrush);
                // One turn per second: 250 ms into the second gives 90 degrees. drawArc counts in
                // sixteenths of a degree and anticlockwise, hence the factor 16 and the negative
                // signs, which make the 270 degree arc turn clockwise.
                const int inicio = static_cast<int>((c.ahoraMs % 1000) * 360 / 1000);
                p.drawArc(aro, -inicio * 16, -270 * 16);
            }
        }
        p.setOpacity(1);
    }
    const double izquierda = caja.right() + 0.4 * _a;
    double anchoEquipo = 0;
    const QFont fEquipo = m.fuente(0.75);
    if (!_datos.elemento->equipo().isEmpty()) {
        // The name takes its natural width, with a spare pixel against rounding that would trigger
        // the ellipsis, but at most 45 % of the free space, so the title keeps the larger share.
        anchoEquipo = std::min(QFontMetricsF(fEquipo).horizontalAdvance(_datos.elemento->equipo()) + 1,
                               std::max(0.0, (derecha - izquierda) * 0.45));
        texto(p, QRectF(derecha - anchoEquipo, h.top(), anchoEquipo, h.height()), _datos.elemento->equipo(),
              fEquipo, m.secundario, Qt::AlignRight | Qt::AlignVCenter);
        derecha -= anchoEquipo + 0.4 * _a;
    }
    texto(p, QRectF(izquierda, h.top(), std::max(0.0, derecha - izquierda), h.height()),
          _datos.elemento->titulo(), m.fuente(1.1, QFont::Bold), m.color);
}

// Icon and wrapped message centred as one block. With _a = 10 and a message 14 high, the block
// measures 20 + 4 + 14 = 38 and starts 19 above the centre; the text goes 24 below that start,
// which is the icon plus the gap.
void VistaDiagnostico::pintarAviso(QPainter& p, char32_t codigo, const QString& mensaje) const
{
    using namespace VistaDiagnosticoInterno;
    const EstiloTextoPintado estilo = estiloTextoDiagrama(_datos.elemento->estiloTexto());
    const Medidas m{
        _a, estilo.fuente, {}, conOpacidad(QColor::fromRgba(_datos.elemento->estiloTexto().color()), 0.55)};
    const QFont f = m.fuente(0.85);
    const double altoTexto = alto(mensaje, f, _cuerpo.width());
    const double total = 2 * _a + 0.4 * _a + altoTexto;
    const double y = _cuerpo.center().y() - total / 2;
    glifo(p, QRectF(_cuerpo.center().x() - _a, y, 2 * _a, 2 * _a), codigo, 2 * _a, m.secundario);
    texto(p, QRectF(_cuerpo.left(), y + 2.4 * _a, _cuerpo.width(), altoTexto + 1), mensaje, f, m.secundario,
          Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap);
}

void VistaDiagnostico::pintarCuerpo(QPainter& p, CuerpoDiagnostico cuerpo, double opacidad,
                                    const Pincel& c) const
{
    using namespace VistaDiagnosticoInterno;
    p.save();
    // Cards are laid out downwards without regard to the height available, so this clip is what
    // cuts the last one at the edge of the body.
    p.setClipRect(_cuerpo, Qt::IntersectClip);
    // setOpacity replaces the previous value rather than multiplying it, so whatever is drawn
    // inside and wants its own fade has to start from p.opacity(), as the cards do.
    p.setOpacity(opacidad);
    switch (cuerpo) {
    case CuerpoDiagnostico::sinCloud:
        pintarAviso(p, glifoSinEnlace, u"Esta instalación no está vinculada al cloud"_s);
        break;
    case CuerpoDiagnostico::error:
        pintarAviso(p, glifoSinCloud, u"No se pudieron comprobar los equipos"_s);
        break;
    case CuerpoDiagnostico::cargando: {
        const double r = 0.8 * _a;
        const QRectF aro(_cuerpo.center().x() - r, _cuerpo.center().y() - r, 2 * r, 2 * r);
        const QColor color = QColor::fromRgba(_datos.elemento->estiloTexto().color());
        p.setPen(QPen(conOpacidad(color, 0.55), std::max(1.0, 0.14 * _a), Qt::SolidLine, Qt::RoundCap));
        p.setBrush(Qt::NoBrush);
        // Same turning arc as in the header but slower, one turn every 1200 ms: 300 ms in gives 90
        // degrees.
        const int inicio = static_cast<int>((c.ahoraMs % 1200) * 360 / 1200);
        p.drawArc(aro, -inicio * 16, -270 * 16);
        break;
    }
    case CuerpoDiagnostico::sinFichas:
        pintarAviso(p, glifoLibro, u"Ningún equipo tiene todavía diagnósticos en la biblioteca"_s);
        break;
    case CuerpoDiagnostico::tarjetas:
        pintarTarjetas(p, c, nullptr);
        break;
    case CuerpoDiagnostico::todoCorrecto:
        pintarTodoCorrecto(p, c);
        break;
    case CuerpoDiagnostico::vacio:
        break;
    }
    p.restore();
}

// Laid out first at its natural size, from (0, 0), and then moved and scaled as a whole, so the
// positions below do not depend on the size of the body.
void VistaDiagnostico::pintarTodoCorrecto(QPainter& p, const Pincel& c) const
{
    using namespace VistaDiagnosticoInterno;
    const EstiloTextoPintado estilo = estiloTextoDiagrama(_datos.elemento->estiloTexto());
    const QColor color = QColor::fromRgba(_datos.elemento->estiloTexto().color());
    const Medidas m{_a, estilo.fuente, color, conOpacidad(color, 0.55)};
    const QFont fTitulo = m.fuente(1.15, QFont::Bold);
    const QFont fLinea = m.fuente(0.8);
    const QString linea =
        _datos.resultado ? textoTodoCorrecto(_datos.resultado->reglas, _datos.resultado->equipos) : QString();
    // The 3.2 · _a of the circle is the minimum width, so the division for the scale never has a
    // zero divisor.
    const double anchoNatural =
        std::max({3.2 * _a, QFontMetricsF(fTitulo).horizontalAdvance(u"Todo correcto"_s),
                  QFontMetricsF(fLinea).horizontalAdvance(linea)});
    const double altoNatural = 3.2 * _a + 0.5 * _a + 1.4 * _a + 0.2 * _a + 1.1 * _a;
    // Se encoge para caber, centrado.
    const double escala = std::min({1.0, _cuerpo.width() / anchoNatural, _cuerpo.height() / altoNatural});
    p.save();
    // The order matters: the origin goes to the centre of the body, then the scale applies, and
    // the last shift, already in natural units, centres the block on that origin.
    p.translate(_cuerpo.center());
    p.scale(escala, escala);
    p.translate(-anchoNatural / 2, -altoNatural / 2);
    const double f = c.transiciones ? c.transiciones->entrada(u"correcto"_s, 600, lineal(), c.ahoraMs) : 1.0;
    // Circle and check mark start at 0.6 of their size and end at 1, passing through 1.1 when the
    // elastic curve is at 1.25.
    const double crece = 0.6 + 0.4 * elastica(f);
    const QPointF centro(anchoNatural / 2, 1.6 * _a);
    const double r = 1.6 * _a * crece;
    p.setPen(Qt::NoPen);
    p.setBrush(conOpacidad(QColor::fromRgba(verde), 0.12));
    p.drawEllipse(centro, r, r);
    glifo(p, QRectF(centro.x() - _a * crece, centro.y() - _a * crece, 2 * _a * crece, 2 * _a * crece),
          glifoCheck, 2 * _a * crece, QColor::fromRgba(verde));
    double y = 3.2 * _a + 0.5 * _a;
    texto(p, QRectF(0, y, anchoNatural, 1.4 * _a), u"Todo correcto"_s, fTitulo, m.color, Qt::AlignCenter);
    // The 1.4 of the title plus the 0.2 gap that altoNatural counts.
    y += 1.6 * _a;
    texto(p, QRectF(0, y, anchoNatural, 1.1 * _a), linea, fLinea, m.secundario, Qt::AlignCenter);
    p.restore();
}

// Alto de la tarjeta i con sus soluciones abiertas en la fracción `abierta`; con `pintar`, la pinta en
// `caja`.
double VistaDiagnostico::pintarTarjeta(QPainter& p, int i, const QRectF& caja, double abierta, double flecha,
                                       const Pincel& c, QRectF* zonaSoluciones) const
{
    using namespace VistaDiagnosticoInterno;
    (void)c;
    const DiagnosticoActivo& d = _datos.resultado->diagnosticos[i];
    const EstiloTextoPintado estilo = estiloTextoDiagrama(_datos.elemento->estiloTexto());
    const QColor colorBase = QColor::fromRgba(_datos.elemento->estiloTexto().color());
    const Medidas m{_a, estilo.fuente, colorBase, conOpacidad(colorBase, 0.55)};
    const QColor g = QColor::fromRgba(colorGravedad(d.regla.gravedad));
    // An inactive painter means measuring only. Every drawing step is behind this flag while y
    // advances outside it, so both passes give the same height; a new section must keep that
    // separation or the background will not match its content.
    const bool dibujar = p.isActive();
    const double borde = 0.22 * _a;
    const double pad = 0.55 * _a;
    const double x0 = caja.left() + borde + pad;
    // Room for the coloured strip on the left and the inner margin on both sides. With _a = 10 and
    // a card 200 wide, 200 - 2.2 - 11 leaves 186.8.
    const double ancho = std::max(0.0, caja.width() - borde - 2 * pad);
    double y = caja.top() + pad;

    // Título y certeza.
    const QFont fTitulo = m.fuente(0.98, QFont::Bold);
    const QFont fPildora = m.fuente(0.62, QFont::Bold);
    const QString certeza = etiquetaCerteza(d.regla.certeza);
    const double anchoPildora = QFontMetricsF(fPildora).horizontalAdvance(certeza) + 1.0 * _a;
    const double altoFila = 1.35 * _a;
    if (dibujar) {
        glifo(p, QRectF(x0, y, 1.1 * _a, altoFila), glifoGravedad(d.regla.gravedad), 1.1 * _a, g);
        const QRectF pildora(x0 + ancho - anchoPildora, y + (altoFila - 1.0 * _a) / 2, anchoPildora,
                             1.0 * _a);
        p.setPen(QPen(g, std::max(1.0, 0.06 * _a)));
        // Only the `seguro` certainty has a filled pill, so its text changes to white; the others
        // are outlined and written in the severity colour.
        p.setBrush(d.regla.certeza == CertezaDiagnostico::seguro ? QBrush(g) : QBrush(Qt::NoBrush));
        p.drawRoundedRect(pildora, pildora.height() / 2, pildora.height() / 2);
        texto(p, pildora, certeza, fPildora,
              d.regla.certeza == CertezaDiagnostico::seguro ? QColor::fromRgba(blanco) : g, Qt::AlignCenter);
        texto(p,
              QRectF(x0 + 1.4 * _a, y, std::max(0.0, ancho - 1.4 * _a - anchoPildora - 0.3 * _a), altoFila),
              d.regla.titulo.isEmpty() ? u"Diagnóstico"_s : d.regla.titulo, fTitulo, m.color);
    }
    y += altoFila;

    // Equipo y edad.
    QStringList meta;
    if (_datos.equipoEnTarjetas())
        meta << d.equipo;
    if (d.desde)
        meta << u"desde hace "_s + haceDiagnostico(minutosEntre(*d.desde, _datos.ahora));
    // The line takes no height when there is neither equipment nor start time to show.
    if (!meta.isEmpty()) {
        if (dibujar)
            texto(p, QRectF(x0, y, ancho, 1.05 * _a), meta.join(u" · "_s), m.fuente(0.72), m.secundario);
        y += 1.05 * _a;
    }

    // Evidencias.
    const QFont fEvidencia = m.fuente(0.78);
    for (const QString& e : d.evidencias) {
        // Measured 0.1 · _a narrower than it is drawn, which leaves some margin before the painted
        // text could wrap into a line that was not counted. The minimum keeps room for the bullet.
        const double h = std::max(1.1 * _a, alto(e, fEvidencia, ancho - 0.8 * _a) + 0.15 * _a);
        if (dibujar) {
            p.setPen(Qt::NoPen);
            p.setBrush(conOpacidad(g, 0.7));
            p.drawEllipse(QPointF(x0 + 0.22 * _a, y + 0.55 * _a), 0.14 * _a, 0.14 * _a);
            texto(p, QRectF(x0 + 0.7 * _a, y + 0.08 * _a, ancho - 0.7 * _a, h), e, fEvidencia, m.color,
                  Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        }
        y += h;
    }

    // Causa.
    const QString causa = d.regla.causa.trimmed();
    if (!causa.isEmpty()) {
        const QFont fCausa = m.fuente(0.8, QFont::Normal, true);
        y += 0.25 * _a;
        const double h = alto(causa, fCausa, ancho);
        if (dibujar)
            texto(p, QRectF(x0, y, ancho, h + 1), causa, fCausa, conOpacidad(colorBase, 0.8),
                  Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
        y += h;
    }

    // Soluciones.
    if (!d.regla.soluciones.isEmpty()) {
        y += 0.3 * _a;
        const QFont fSoluciones = m.fuente(0.8, QFont::DemiBold);
        const QRectF cabecera(x0, y, ancho, 1.3 * _a);
        // Also filled while measuring, which is how zonasSoluciones gets it. A rule without
        // solutions never reaches this point and leaves the caller's rectangle as it was.
        if (zonaSoluciones)
            *zonaSoluciones = cabecera;
        if (dibujar) {
            glifo(p, QRectF(x0, y, 1.1 * _a, cabecera.height()), glifoSoluciones, 1.0 * _a, g);
            texto(p, QRectF(x0 + 1.35 * _a, y, ancho - 2.7 * _a, cabecera.height()),
                  u"Soluciones posibles ("_s + QString::number(d.regla.soluciones.size()) + u')', fSoluciones,
                  g);
            // Turns the arrow around its own centre: 0 degrees when closed, 180 when open. save
            // and restore keep the rotation from reaching the list.
            p.save();
            const QRectF caja(cabecera.right() - 1.2 * _a, y, 1.2 * _a, cabecera.height());
            p.translate(caja.center());
            p.rotate(flecha);
            p.translate(-caja.center());
            glifo(p, caja, glifoDesplegar, 1.1 * _a, g);
            p.restore();
        }
        y += cabecera.height();
        // A fully closed card skips the whole list, measuring included. Any fraction above 0 needs
        // all the rows measured, because the visible height is a part of the total.
        if (abierta > 0) {
            // Lo abierto, recortado a la fracción que se ve.
            const QFont fTexto = m.fuente(0.8);
            const QFont fChip = m.fuente(0.68);
            const QFont fChipNegrita = m.fuente(0.68, QFont::Bold);
            const double numero = 1.25 * _a;
            const double xTexto = x0 + numero + 0.45 * _a;
            const double anchoTexto = std::max(0.0, ancho - numero - 0.45 * _a);
            double hLista = 0.2 * _a;
            struct Fila
            {
                QString texto;
                double alto = 0;
                double altoChip = 0;
                QList<std::pair<QRectF, TrozoChip>> trozos;
            };
            // Rows are measured before any is painted, since the clip needs the full height. They
            // stay parallel to d.regla.soluciones: the painting loop uses the same index for both.
            QList<Fila> filas;
            for (const SolucionDiagnostico& s : d.regla.soluciones) {
                Fila f;
                // A solution that has a change but only blank text borrows the description of the
                // change.
                f.texto = s.texto.trimmed().isEmpty() && s.cambio ? s.cambio->descripcion() : s.texto;
                f.alto = std::max(numero, alto(f.texto, fTexto, anchoTexto));
                if (s.cambio) {
                    std::optional<double> actual;
                    // A parameter missing from the values leaves `actual` empty, which is
                    // different from being 0: the chip then shows no old value and cannot count as
                    // applied.
                    if (const auto it = d.valores.constFind(s.cambio->libraryParameter);
                        it != d.valores.constEnd())
                        actual = *it;
                    // Los trozos en filas que se parten al llenar el ancho del chip.
                    const double padChip = 0.45 * _a;
                    const double altoLinea = 1.05 * _a;
                    // The first line leaves 1.0 · _a for the chip's icon; lines after a break
                    // start at the plain margin.
                    double cx = padChip + 1.0 * _a;
                    double cy = 0;
                    const double maxX = anchoTexto - padChip;
                    for (const TrozoChip& t : trozosChip(*s.cambio, actual)) {
                        const QFont& ft = t.forma == TrozoChip::Forma::negrita ? fChipNegrita : fChip;
                        const double w = t.forma == TrozoChip::Forma::flecha
                                             ? 0.9 * _a
                                             : QFontMetricsF(ft).horizontalAdvance(t.texto) + 0.1 * _a;
                        // With _a = 10 and anchoTexto = 150, a first piece 60 wide leaves cx at
                        // 77.5; one of 80 would end at 157.5, beyond maxX = 145.5, and drops to
                        // the next line at x = 4.5. The second test stops the first piece from
                        // breaking, which would only leave an empty line; it is shortened instead.
                        if (cx + w > maxX && cx > padChip + 1.0 * _a) {
                            cx = padChip;
                            cy += altoLinea;
                        }
                        // Positions are relative to the chip's corner, which is not known until
                        // painting.
                        f.trozos.append({QRectF(cx, cy, std::min(w, maxX - cx), altoLinea), t});
                        cx += w + 0.3 * _a;
                    }
                    // Includes 0.3 · _a of space below the chip, which is subtracted again when
                    // its rectangle is built. Two lines with _a = 10 give 10.5 + 10.5 + 3 = 24,
                    // and a visible chip of 21.
                    f.altoChip = cy + altoLinea + 0.3 * _a;
                    f.alto += 0.3 * _a + f.altoChip;
                }
                filas.append(f);
                hLista += f.alto + 0.35 * _a;
            }
            const double visible = hLista * abierta;
            if (dibujar) {
                p.save();
                // The rows are painted in their final place and uncovered from the top as the
                // fraction grows, so the text does not move or stretch while opening.
                p.setClipRect(QRectF(caja.left(), y, caja.width(), visible), Qt::IntersectClip);
                double fy = y + 0.2 * _a;
                for (int n = 0; n < filas.size(); ++n) {
                    const Fila& f = filas[n];
                    const SolucionDiagnostico& s = d.regla.soluciones[n];
                    p.setPen(Qt::NoPen);
                    p.setBrush(conOpacidad(g, 0.14));
                    const QRectF circulo(x0, fy, numero, numero);
                    p.drawEllipse(circulo);
                    texto(p, circulo, QString::number(n + 1), m.fuente(0.7, QFont::Bold), g, Qt::AlignCenter);
                    const double hTexto = alto(f.texto, fTexto, anchoTexto);
                    texto(p,
                          QRectF(xTexto, fy + std::max(0.0, (numero - hTexto) / 2), anchoTexto, hTexto + 1),
                          f.texto, fTexto, m.color, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap);
                    if (s.cambio) {
                        std::optional<double> actual;
                        if (const auto it = d.valores.constFind(s.cambio->libraryParameter);
                            it != d.valores.constEnd())
                            actual = *it;
                        // Uses the same value and test as trozosChip, so the green colour and the
                        // check icon go with the "ya está en" text.
                        const bool hecho = cambioAplicado(*s.cambio, actual);
                        const QColor cc = QColor::fromRgba(hecho ? verde : azul);
                        // The chip fits its content: it ends a margin after the rightmost piece of
                        // any of its lines, not at the full width of the text.
                        const double anchoChip = [&f, this] {
                            double w = 0;
                            for (const auto& [r, t] : f.trozos)
                                w = std::max(w, r.right());
                            return w + 0.45 * _a;
                        }();
                        const QRectF chip(xTexto, fy + std::max(numero, hTexto) + 0.3 * _a, anchoChip,
                                          f.altoChip - 0.3 * _a);
                        p.setPen(QPen(conOpacidad(cc, 0.35), std::max(1.0, 0.05 * _a)));
                        p.setBrush(conOpacidad(cc, 0.08));
                        p.drawRoundedRect(chip, 0.35 * _a, 0.35 * _a);
                        glifo(p, QRectF(chip.left() + 0.35 * _a, chip.top(), 0.9 * _a, 1.05 * _a),
                              hecho ? glifoAplicado : glifoAjuste, 0.85 * _a, cc);
                        for (const auto& [r, t] : f.trozos) {
                            const QRectF rr = r.translated(chip.topLeft());
                            switch (t.forma) {
                            case TrozoChip::Forma::normal:
                                texto(p, rr, t.texto, fChip, cc);
                                break;
                            case TrozoChip::Forma::negrita:
                                texto(p, rr, t.texto, fChipNegrita, cc);
                                break;
                            case TrozoChip::Forma::tachado: {
                                const QColor apagado = conOpacidad(cc, 0.6);
                                texto(p, rr, t.texto, fChip, apagado);
                                // The piece's box has some slack, so the line is measured on the
                                // text itself.
                                const double w = QFontMetricsF(fChip).horizontalAdvance(t.texto);
                                p.setPen(QPen(apagado, std::max(1.0, 0.05 * _a)));
                                p.drawLine(QPointF(rr.left(), rr.center().y()),
                                           QPointF(rr.left() + w, rr.center().y()));
                                break;
                            }
                            case TrozoChip::Forma::flecha:
                                glifo(p, rr, glifoFlecha, 0.8 * _a, cc);
                                break;
                            }
                        }
                    }
                    // Must be the same step that was added to hLista for each row, or the clip
                    // would cut the last one.
                    fy += f.alto + 0.35 * _a;
                }
                p.restore();
            }
            // Only the visible part pushes down what follows, so the cards below slide along while
            // this one opens or closes.
            y += visible;
        }
    }
    y += pad;
    const double total = y - caja.top();
    return total;
}

// With `zonas` it only collects the heading rectangles; without it, it paints. Both modes share
// the stacking of the cards, so a zone falls where its card is drawn when both use the same
// fractions.
void VistaDiagnostico::pintarTarjetas(QPainter& p, const Pincel& c,
                                      QList<std::pair<QString, QRectF>>* zonas) const
{
    using namespace VistaDiagnosticoInterno;
    double y = _cuerpo.top();
    const auto& lista = _datos.resultado->diagnosticos;
    for (int i = 0; i < lista.size(); ++i) {
        const QString clave = claveTarjeta(lista[i]);
        // Until a card has its own entry in abiertas, only the first one is open.
        const bool abierta = _datos.abiertas.value(clave, i == 0);
        const double fraccion = c.transiciones
                                    ? c.transiciones->numero(u"abierta:"_s + clave, abierta ? 1 : 0, 260,
                                                             salidaCubica(), c.ahoraMs)
                                    : (abierta ? 1.0 : 0.0);
        const double flecha = c.transiciones ? c.transiciones->numero(u"flecha:"_s + clave, abierta ? 180 : 0,
                                                                      220, salidaCubica(), c.ahoraMs)
                                             : (abierta ? 180.0 : 0.0);
        const double entrada = c.transiciones
                                   ? c.transiciones->entrada(u"tarjeta:"_s + clave, duracionEntradaTarjeta(i),
                                                             salidaCubica(), c.ahoraMs)
                                   : 1.0;
        const QRectF caja(_cuerpo.left(), y, _cuerpo.width(), 0);
        QRectF zona;
        double h = 0;
        if (zonas) {
            // Solo medir: un pintor sin dispositivo.
            QPainter medidor;
            h = pintarTarjeta(medidor, i, caja, fraccion, flecha, c, &zona);
            zonas->append({clave, zona});
        } else {
            // The height is needed before painting because the background goes underneath the
            // content and depends on it.
            QPainter medidor;
            h = pintarTarjeta(medidor, i, caja, fraccion, flecha, c, &zona);
            const QColor g = QColor::fromRgba(colorGravedad(lista[i].regla.gravedad));
            p.save();
            // Multiplies the opacity already set for the body, so a card entering during the
            // body's fade combines both.
            p.setOpacity(p.opacity() * entrada);
            // The card rises its last 14 units while it enters, 7 of them pending at half way.
            // This does not touch y, so the cards below are not pushed by it.
            p.translate(0, 14 * (1 - entrada));
            // Tinte y borde izquierdo de la gravedad, con las esquinas redondeadas.
            QPainterPath forma;
            forma.addRoundedRect(QRectF(caja.left(), caja.top(), caja.width(), h), 0.45 * _a, 0.45 * _a);
            p.fillPath(forma, conOpacidad(g, 0.06));
            p.save();
            // The strip is a plain rectangle; clipping it to the rounded shape gives it the
            // corners of the card. The inner save and restore remove that clip before the content
            // is painted.
            p.setClipPath(forma, Qt::IntersectClip);
            p.fillRect(QRectF(caja.left(), caja.top(), 0.22 * _a, h), g);
            p.restore();
            pintarTarjeta(p, i, caja, fraccion, flecha, c, &zona);
            p.restore();
        }
        y += h + 0.45 * _a;
        // Cards that would start below the body are not laid out, have no zone and do not ask for
        // their entrance, so their transitions are not requested until there is room for them.
        if (y > _cuerpo.bottom())
            break;
    }
}

// One pair per card laid out, with the key of claveTarjeta and the rectangle of its solutions
// heading in the coordinates of the element. The rectangle is empty for a rule without solutions,
// and it is not trimmed to the body.
QList<std::pair<QString, QRectF>> VistaDiagnostico::zonasSoluciones(const Pincel& pincel) const
{
    using namespace VistaDiagnosticoInterno;
    QList<std::pair<QString, QRectF>> zonas;
    if (_datos.cuerpo() != CuerpoDiagnostico::tarjetas)
        return zonas;
    QPainter medidor;
    // Passing no transitions gives the places where the cards come to rest, not those of a
    // half-open frame, and leaves the animation state untouched by a mere query.
    pintarTarjetas(medidor, Pincel{nullptr, pincel.ahoraMs}, &zonas);
    return zonas;
}
