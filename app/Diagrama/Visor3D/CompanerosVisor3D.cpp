/*
 * Paints the small overlays that go with the 3D viewer: a loading ring, the placeholder of an HTML
 * page, a two-option mode switch and a card of keyboard and mouse controls. The animated widgets
 * keep their state in Animacion objects whose change signal asks for a repaint, and painting reads
 * the current value. The ring and the placeholder run their endless animations only while shown,
 * and with animations disabled the code goes straight to a still state. The switch and the card
 * derive their size, layout and painting from the same measuring methods, so a change to a measure
 * reaches all three.
 */
#include "Diagrama/Visor3D/CompanerosVisor3D.h"

#include "Diagrama/Documento/CatalogoTipos.h"
#include "Kit/Dialogos/TokensKitEditor.h"
#include "Kit/Tokens.h"
#include "TokensVisorDiagrama.h"

#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/IndicadorCircular.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

#include <cmath>

using namespace Qt::StringLiterals;

namespace CompanerosVisor3DInterno {

namespace T {
// Las fichas del kit que toman: el selector como los botones del visor 3D, la tarjeta de controles como el
// velo oscuro del visor con teclas claras, el marcador de una página como el de un modelo.
constexpr QRgb acento = TokensVisorDiagrama::acento;
constexpr QRgb fondoSelector3D = TokensVisorDiagrama::fondoBoton3D;
constexpr QRgb textoSelector3D = TokensVisorDiagrama::textoBoton3D;
constexpr QRgb sombraSelector3D = TokensVisorDiagrama::sombraBoton3D;
constexpr QRgb fondoControles3D = TokensVisorDiagrama::fondoCapa;
constexpr QRgb teclaControles3D = TokensVisorDiagrama::fondoBoton3D;
constexpr QRgb textoTecla3D = TokensVisorDiagrama::textoTarjeta;
constexpr QRgb textoControles3D = Tokens::blanco;
constexpr QRgb fondoMarcadorHtml = TokensKitEditor::rellenoCampo;
constexpr QRgb dibujoMarcadorHtml = TokensVisorDiagrama::dibujoMarcador;
constexpr QRgb textoMarcadorHtml = TokensKitEditor::subtitulo;
} // namespace T

// Iconos de Material: 360°, persona que anda y página web.
constexpr char16_t icono360[] = u"\ue577";
constexpr char16_t iconoAndar[] = u"\ue536";
constexpr char16_t iconoWeb[] = u"\ue051";

// Vueltas del indicador sin fin antes de repetirse: su instante corre de 0 a esto una y otra vez.
constexpr double cicloGiroMs = IndicadorCircular::periodoMs * 6;

// Asked anew on each call and not stored, so a change of the setting counts from the next call on.
bool sinAnimar()
{
    return Movimiento::instancia().animacionesDesactivadas();
}

// Linear mix channel by channel, alpha included: 0 and 255 at t = 0.5 give 127.5, rounded to 128.
// Nothing clamps t, so callers keep it between 0 and 1.
QColor mezcla(QRgb a, QRgb b, double t)
{
    const auto c = [t](int x, int y) { return static_cast<int>(std::lround(x + (y - x) * t)); };
    return QColor(c(qRed(a), qRed(b)), c(qGreen(a), qGreen(b)), c(qBlue(a), qBlue(b)),
                  c(qAlpha(a), qAlpha(b)));
}

// El cubo de líneas de 30 × 30 del centro del anillo.
void pintarCubo(QPainter& p, const QColor& color)
{
    p.setPen(QPen(color, 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRectF(-12, -9, 18, 18));
    // The top and right faces: the back corners are those of the front square moved by (6, -6).
    p.drawPolyline(
        QPolygonF({QPointF(-12, -9), QPointF(-6, -15), QPointF(12, -15), QPointF(12, 3), QPointF(6, 9)}));
    // The edge shared by those two faces, which the polyline leaves out.
    p.drawLine(QPointF(6, -9), QPointF(12, -15));
}

// La sombra difuminada de una píldora: capas crecientes cada vez más tenues.
void pintarSombra(QPainter& p, const QRectF& r, double radio, QRgb sombra, double difuminado)
{
    // The layers overlap, so the shadow is densest where all five coincide and fades towards the
    // edge. Each one carries 1.6 / 5 = 0.32 of the shadow's alpha.
    constexpr int capas = 5;
    p.setPen(Qt::NoPen);
    for (int i = capas; i >= 1; --i) {
        // With a blur of 6, d goes from 2.4 outside the pill (i = 5) to 2.4 inside it (i = 1).
        // Adding d to the radius as well keeps the rounded ends concentric.
        const double d = difuminado * (i - 0.5) / capas - difuminado / 2;
        QColor c = QColor::fromRgba(sombra);
        c.setAlphaF(c.alphaF() * 1.6F / capas);
        p.setBrush(c);
        p.drawRoundedRect(r.translated(0, difuminado / 3).adjusted(-d, -d, d, d), radio + d, radio + d);
    }
}

} // namespace CompanerosVisor3DInterno

// ---- Anillo de carga ----

Cargando3D::Cargando3D(QWidget* padre)
    : QWidget(padre), _avance(new Animacion(std::chrono::milliseconds(350), this)),
      _latido(new Animacion(std::chrono::milliseconds(1400), this)),
      _giro(new Animacion(std::chrono::milliseconds(static_cast<int>(CompanerosVisor3DInterno::cicloGiroMs)),
                          this))
{
    // Clicks pass through to whatever lies under the ring.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFixedSize(lado, lado);
    _avance->setCurva(Curva::salida());
    // At 1 the advance counts as finished, so progresoMostrado() gives the target itself until a
    // new one starts the run.
    _avance->setValor(1);
    _latido->setCurva(Curva::entradaSalida());
    _giro->setCurva(Curva::lineal());
    // Any of the three moving repaints the widget and also emits cambiado(), which serves a
    // listener that draws the ring on its own surface through pintar().
    for (Animacion* a : {_avance, _latido, _giro})
        connect(a, &Animacion::cambiado, this, [this] {
            update();
            emit cambiado();
        });
}

// No value means that the progress is unknown and the ring spins. A new value runs from what is on
// screen now, so updates arriving in mid-run cause no jump.
void Cargando3D::fijarProgreso(std::optional<double> progreso)
{
    // Zero, negatives and NaN all fail the comparison and count as unknown progress.
    if (progreso && !(*progreso > 0))
        progreso.reset();
    if (progreso)
        progreso = std::min(1.0, *progreso);
    // Compared after the clean-up above, so 1.2 following 1.0 changes nothing and doesn't restart
    // the run.
    if (progreso == _progreso)
        return;
    // Del que se ve ahora (0 si giraba) al nuevo.
    _desde = progresoMostrado().value_or(0);
    // _desde has to be taken before this line and the next, because progresoMostrado() reads
    // _hasta and _progreso. Going from 0.2 to 0.6 with the curve at 0.5 shows 0.4, and a new 0.8
    // then starts from 0.4.
    _hasta = progreso.value_or(0);
    _progreso = progreso;
    if (progreso && !CompanerosVisor3DInterno::sinAnimar()) {
        // Back to the start first, so that the run covers the whole way from _desde to _hasta.
        _avance->setValor(0);
        _avance->adelante();
    } else {
        // Without a run the new state shows at once; this also covers the return to unknown
        // progress.
        _avance->setValor(1);
    }
    update();
    emit cambiado();
}

std::optional<double> Cargando3D::progresoMostrado() const
{
    if (!_progreso)
        return std::nullopt;
    return _desde + (_hasta - _desde) * _avance->valorCurvado();
}

// Follows the pulse from 0.45 up to 0.85.
double Cargando3D::opacidadCubo() const
{
    return 0.45 + 0.4 * _latido->valorCurvado();
}

// Follows the same pulse from 0.92 to 1.04, so the cube grows as it becomes more opaque.
double Cargando3D::escalaCubo() const
{
    return 0.92 + 0.12 * _latido->valorCurvado();
}

// Can be called repeatedly: an animation already running is left alone and doesn't jump back to
// its start.
void Cargando3D::activar(bool activo)
{
    if (!activo) {
        _latido->detener();
        _giro->detener();
        return;
    }
    if (CompanerosVisor3DInterno::sinAnimar()) {
        // A fixed midpoint, so the still cube is neither at its faintest nor at its strongest.
        _latido->setValor(0.5);
        return;
    }
    if (!_latido->animando())
        _latido->repetir(true);
    if (!_giro->animando())
        _giro->repetir(false);
}

void Cargando3D::pintar(QPainter& p, QPointF centro) const
{
    // The turn's value is a fraction of the cycle, and the product is the instant in milliseconds.
    // Having no instant is how pintarAnillo() learns that it must draw the still indicator.
    pintarAnillo(p, centro, progresoMostrado(),
                 CompanerosVisor3DInterno::sinAnimar()
                     ? std::nullopt
                     : std::optional<double>(_giro->valor() * CompanerosVisor3DInterno::cicloGiroMs),
                 opacidadCubo(), escalaCubo());
}

// Works from its arguments alone. Known progress wins over the spin, and with neither the
// indicator is drawn still; the cube goes on top in all three cases.
void Cargando3D::pintarAnillo(QPainter& p, QPointF centro, std::optional<double> progreso,
                              std::optional<double> giroMs, double opacidadCubo, double escalaCubo)
{
    using namespace CompanerosVisor3DInterno;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor acento = QColor::fromRgba(T::acento);
    constexpr double grosor = 5;
    const QRectF anillo(centro - QPointF(lado / 2.0, lado / 2.0), QSizeF(lado, lado));
    // A progress of exactly 0 falls through to the indicator, so the first frame of a run that
    // starts at 0 doesn't show an empty track.
    if (progreso && *progreso > 0) {
        // The pen is centred on its path, so moving in by half the thickness keeps the whole
        // stroke within the square.
        const QRectF dentro = anillo.adjusted(grosor / 2, grosor / 2, -grosor / 2, -grosor / 2);
        QColor pista = acento;
        pista.setAlphaF(0.18F);
        p.setPen(QPen(pista, grosor));
        p.drawEllipse(dentro);
        p.setPen(QPen(acento, grosor, Qt::SolidLine, Qt::RoundCap));
        // Qt counts arcs in sixteenths of a degree: 90 * 16 is the top of the circle and a
        // negative span goes clockwise. A progress of 0.25 gives -1440, a quarter turn.
        p.drawArc(dentro, 90 * 16,
                  -static_cast<int>(std::lround(360 * 16 * std::clamp(*progreso, 0.0, 1.0))));
    } else if (giroMs) {
        IndicadorCircular::pintar(p, anillo, grosor, acento, *giroMs);
    } else {
        IndicadorCircular::pintarQuieto(p, anillo, grosor, acento);
    }
    p.translate(centro);
    // Multiplied by the painter's own opacity, so a fade applied by the caller still holds. Set
    // after the ring is drawn, it affects the cube alone.
    p.setOpacity(p.opacity() * opacidadCubo);
    p.scale(escalaCubo, escalaCubo);
    pintarCubo(p, acento);
    p.restore();
}

void Cargando3D::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    pintar(p, QRectF(rect()).center());
}

void Cargando3D::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    activar(true);
}

void Cargando3D::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    activar(false);
}

// ---- Marcador de una página HTML ----

void pintarPaginaHtmlMarcador(QPainter& p, QSizeF tam, const QString& nombre,
                              const std::optional<QString>& segundaLinea, bool cargando, bool transparente,
                              double giroMs)
{
    using namespace CompanerosVisor3DInterno;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (!transparente)
        p.fillRect(QRectF(QPointF(), tam), QColor::fromRgba(T::fondoMarcadorHtml));
    // El contenido a su tamaño natural, centrado y reducido hasta caber (nunca agrandado).
    constexpr double icono = 40;
    constexpr double hueco = 10;
    constexpr double anchoMax = 260;
    const QFont fNombre = Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), 15, QFont::DemiBold);
    const QFont fSegunda = Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), 12.5);
    const QFontMetricsF mNombre(fNombre);
    const QFontMetricsF mSegunda(fSegunda);
    // An empty name is replaced by the visible name of the HTML type. Eliding to 260 bounds the
    // content's width, so one long name can't shrink everything else.
    const QString titulo = mNombre.elidedText(nombre.isEmpty() ? nombreVisible(TipoElemento::html) : nombre,
                                              Qt::ElideRight, anchoMax);
    // An empty second line counts as none and takes up no height.
    const bool conSegunda = segundaLinea && !segundaLinea->isEmpty();
    const QString segunda =
        conSegunda ? mSegunda.elidedText(*segundaLinea, Qt::ElideRight, anchoMax) : QString();
    double ancho = std::max(icono, mNombre.horizontalAdvance(titulo));
    double alto = icono + hueco + mNombre.height();
    if (conSegunda) {
        ancho = std::max(ancho, mSegunda.horizontalAdvance(segunda));
        alto += 4 + mSegunda.height();
    }
    const double margen = 8;
    // Both divisors are at least the icon's 40, so neither is zero. Content 120 wide in a space 76
    // wide gives (76 - 16) / 120 = 0.5.
    const double escala =
        std::min({1.0, (tam.width() - 2 * margen) / ancho, (tam.height() - 2 * margen) / alto});
    // A space of 16 or less in either direction has no room inside the margins: just the
    // background, if any, stays painted. The restore is needed here too, to balance the save.
    if (escala <= 0) {
        p.restore();
        return;
    }
    // After these three steps the origin is the top left corner of the centred content, and
    // everything below is laid out at natural size.
    p.translate(tam.width() / 2, tam.height() / 2);
    p.scale(escala, escala);
    p.translate(-ancho / 2, -alto / 2);
    const QRectF caja((ancho - icono) / 2, 0, icono, icono);
    if (cargando) {
        // The indicator takes 32 of the icon's 40, in the same box, so the texts don't move when
        // loading ends.
        const QRectF dentro = caja.adjusted(4, 4, -4, -4);
        const QColor acento = QColor::fromRgba(T::acento);
        if (sinAnimar())
            IndicadorCircular::pintarQuieto(p, dentro, 3.5, acento);
        else
            IndicadorCircular::pintar(p, dentro, 3.5, acento, giroMs);
    } else {
        p.setFont(Fuentes::fuente(QString::fromUtf16(Fuentes::familiaIconos), icono));
        p.setPen(QColor::fromRgba(T::dibujoMarcadorHtml));
        p.drawText(caja, Qt::AlignCenter, QString::fromUtf16(iconoWeb));
    }
    double y = icono + hueco;
    p.setFont(fNombre);
    p.setPen(QColor::fromRgba(T::textoMarcadorHtml));
    p.drawText(QRectF(0, y, ancho, mNombre.height()), Qt::AlignHCenter | Qt::AlignTop, titulo);
    y += mNombre.height() + 4;
    if (conSegunda) {
        p.setFont(fSegunda);
        p.setPen(QColor::fromRgba(T::dibujoMarcadorHtml));
        p.drawText(QRectF(0, y, ancho, mSegunda.height()), Qt::AlignHCenter | Qt::AlignTop, segunda);
    }
    p.restore();
}

PaginaHtmlMarcador::PaginaHtmlMarcador(QString nombre, std::optional<QString> segundaLinea, bool cargando,
                                       bool transparente, QWidget* padre)
    : QWidget(padre), _nombre(std::move(nombre)), _segunda(std::move(segundaLinea)), _cargando(cargando),
      _transparente(transparente),
      _giro(new Animacion(std::chrono::milliseconds(static_cast<int>(CompanerosVisor3DInterno::cicloGiroMs)),
                          this))
{
    // The placeholder lets clicks through. The turn isn't started here but in showEvent(), by way
    // of animar().
    setAttribute(Qt::WA_TransparentForMouseEvents);
    _giro->setCurva(Curva::lineal());
    connect(_giro, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

void PaginaHtmlMarcador::fijar(QString nombre, std::optional<QString> segundaLinea, bool cargando,
                               bool transparente)
{
    _nombre = std::move(nombre);
    _segunda = std::move(segundaLinea);
    _cargando = cargando;
    _transparente = transparente;
    // Comes after the fields are stored, because animar() decides by the new _cargando.
    animar();
    update();
}

// Brings the turn into line with the state: it runs only when loading, visible and with animations
// allowed, and otherwise stops. A turn under way isn't restarted.
void PaginaHtmlMarcador::animar()
{
    if (_cargando && isVisible() && !CompanerosVisor3DInterno::sinAnimar()) {
        if (!_giro->animando())
            _giro->repetir(false);
    } else {
        _giro->detener();
    }
}

void PaginaHtmlMarcador::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    pintarPaginaHtmlMarcador(p, size(), _nombre, _segunda, _cargando, _transparente,
                             _giro->valor() * CompanerosVisor3DInterno::cicloGiroMs);
}

void PaginaHtmlMarcador::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    animar();
}

void PaginaHtmlMarcador::hideEvent(QHideEvent* evento)
{
    QWidget::hideEvent(evento);
    // Stops directly, whatever _cargando says; showEvent() starts it again if it is still loading.
    _giro->detener();
}

// ---- Selector de modo ----

namespace CompanerosVisor3DInterno {

// The height includes the 3 of border above and below, so an option is 28 high. The 6 of shadow
// serves both as blur and as free margin around the pill.
constexpr double altoSelector = 34;
constexpr double bordeSelector = 3;
constexpr double rellenoOpcion = 12;
constexpr double iconoOpcion = 18;
constexpr double huecoOpcion = 6;
constexpr double sombraSelector = 6;

QFont fuenteOpcion()
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), 13, QFont::DemiBold);
}

QString textoOpcion(bool recorrer)
{
    // True stands for walking through the scene and false for turning it, here and in the rest of
    // the switch.
    return recorrer ? u"Recorrer"_s : u"Girar"_s;
}

} // namespace CompanerosVisor3DInterno

SelectorModoVisor3D::SelectorModoVisor3D(bool valor, std::function<void(bool)> alCambiar, QWidget* padre)
    : QWidget(padre), _valor(valor), _alCambiar(std::move(alCambiar)),
      _cambio(new Animacion(std::chrono::milliseconds(200), this))
{
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_TranslucentBackground);
    _cambio->setCurva(Curva::salidaCubica());
    // Placed straight at the initial option, so the switch doesn't slide when it first appears.
    _cambio->setValor(valor ? 1 : 0);
    connect(_cambio, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    resize(sizeHint());
}

double SelectorModoVisor3D::anchoOpcion(bool recorrer) const
{
    using namespace CompanerosVisor3DInterno;
    const QFontMetricsF m(fuenteOpcion());
    // The fixed part is 2 * 12 + 18 + 6 = 48; the label adds its own width, so the two options may
    // differ.
    return 2 * rellenoOpcion + iconoOpcion + huecoOpcion + m.horizontalAdvance(textoOpcion(recorrer));
}

QSize SelectorModoVisor3D::sizeHint() const
{
    using namespace CompanerosVisor3DInterno;
    const double ancho = 2 * bordeSelector + anchoOpcion(false) + anchoOpcion(true) + 2 * sombraSelector;
    // Rounded up so that no fraction of an option is cut off; the height is 34 + 2 * 6 = 46.
    return {static_cast<int>(std::ceil(ancho)),
            static_cast<int>(std::ceil(altoSelector + 2 * sombraSelector))};
}

// Painting and clicks share these rectangles. The first option starts at (9, 9) and the second
// begins exactly where it ends, so no dead strip lies between them.
QRectF SelectorModoVisor3D::opcion(bool recorrer) const
{
    using namespace CompanerosVisor3DInterno;
    const double x0 = sombraSelector + bordeSelector;
    const double y0 = sombraSelector + bordeSelector;
    const double h = altoSelector - 2 * bordeSelector;
    if (!recorrer)
        return {x0, y0, anchoOpcion(false), h};
    return {x0 + anchoOpcion(false), y0, anchoOpcion(true), h};
}

// 0 rests on the first option and 1 on the second.
double SelectorModoVisor3D::posicion() const
{
    return _cambio->valorCurvado();
}

// Doesn't call _alCambiar, so the owner can call it from its own answer to a click without
// starting a loop.
void SelectorModoVisor3D::fijarValor(bool valor)
{
    if (valor == _valor)
        return;
    _valor = valor;
    if (CompanerosVisor3DInterno::sinAnimar())
        _cambio->setValor(valor ? 1 : 0);
    else if (valor)
        _cambio->adelante();
    else
        _cambio->atras();
    update();
}

void SelectorModoVisor3D::paintEvent(QPaintEvent*)
{
    using namespace CompanerosVisor3DInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF pildora(sombraSelector, sombraSelector, width() - 2 * sombraSelector, altoSelector);
    const double radio = altoSelector / 2;
    pintarSombra(p, pildora, radio, T::sombraSelector3D, sombraSelector);
    p.setBrush(QColor::fromRgba(T::fondoSelector3D));
    p.drawRoundedRect(pildora, radio, radio);
    // El relleno de acento va de una opción a la otra con el cambio.
    const double t = posicion();
    const QRectF a = opcion(false);
    const QRectF b = opcion(true);
    // Position and width are both interpolated because the options differ in width. With widths 80
    // and 100, halfway the fill starts at 9 + 40 = 49 and is 90 wide.
    const QRectF relleno(a.left() + (b.left() - a.left()) * t, a.top(),
                         a.width() + (b.width() - a.width()) * t, a.height());
    p.setBrush(QColor::fromRgba(T::acento));
    p.drawRoundedRect(relleno, relleno.height() / 2, relleno.height() / 2);
    for (const bool recorrer : {false, true}) {
        const QRectF r = opcion(recorrer);
        // Each label turns white in the same measure as the accent fill arrives under it; the two
        // weights add up to 1.
        const double peso = recorrer ? t : 1 - t;
        const QColor color = mezcla(T::textoSelector3D, Tokens::blanco, peso);
        p.setPen(color);
        p.setFont(Fuentes::fuente(QString::fromUtf16(Fuentes::familiaIconos), iconoOpcion));
        const QRectF icono(r.left() + rellenoOpcion, r.top(), iconoOpcion, r.height());
        p.drawText(icono, Qt::AlignCenter, QString::fromUtf16(recorrer ? iconoAndar : icono360));
        p.setFont(fuenteOpcion());
        p.drawText(QRectF(icono.right() + huecoOpcion, r.top(), r.right() - icono.right(), r.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, textoOpcion(recorrer));
    }
}

void SelectorModoVisor3D::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    const QPointF en = evento->position();
    for (const bool recorrer : {false, true}) {
        // Clicks on the shadow or border fall in neither option. The option already chosen also
        // notifies, and _valor stays as it was until fijarValor() is called.
        if (opcion(recorrer).contains(en) && _alCambiar) {
            // Una copia: el dueño puede llevarse este selector al contestar.
            const auto alCambiar = _alCambiar;
            alCambiar(recorrer);
            // Leaves at once: the object may no longer exist, so neither its members nor the loop
            // may be used after the call.
            return;
        }
    }
}

// ---- Tarjeta de controles del recorrido ----

namespace CompanerosVisor3DInterno {

// En unidades u: alto de una tecla, su relleno a cada lado, entre teclas, de las teclas a la acción, y los
// márgenes de la tarjeta.
constexpr double altoTecla = 1.3;
// As a multiple of u, like the other measures here, so the whole card scales with _u.
constexpr double rellenoTecla = 0.35;
constexpr double entreTeclas = 0.25;
constexpr double teclasAccion = 0.4;
constexpr double entreFilas = 0.8;
constexpr double entreLineas = 0.4;
constexpr double margenX = 0.9;
constexpr double margenY = 0.7;
constexpr double anchoMaximo = 26;

} // namespace CompanerosVisor3DInterno

TarjetaControles3D::TarjetaControles3D(double u, bool editor, QWidget* padre)
    : QWidget(padre), _u(u), _filas(filas(editor))
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Needs _u and _filas already set, since sizeHint() measures the rows.
    resize(sizeHint());
}

// The order here is the order in which the rows fill the card. The editor changes a single row,
// where going to a spot takes Alt plus the click.
QList<TarjetaControles3D::Fila> TarjetaControles3D::filas(bool editor)
{
    return {
        {{u"W"_s, u"A"_s, u"S"_s, u"D"_s}, u"Andar"_s},
        {{u"←"_s, u"→"_s}, u"Girar"_s},
        {{u"Arrastrar"_s}, u"Mirar"_s},
        {editor ? QStringList{u"Alt"_s, u"Clic"_s} : QStringList{u"Clic"_s}, u"Ir allí"_s},
        {{u"Mayús"_s}, u"Correr"_s},
        {{u"Rueda"_s}, u"Acercar"_s},
        {{u"G"_s}, u"Atravesar paredes"_s},
    };
}

QFont TarjetaControles3D::fuenteTecla() const
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), 0.57 * _u, QFont::Bold);
}

QFont TarjetaControles3D::fuenteAccion() const
{
    return Fuentes::fuente(QString::fromUtf16(Fuentes::familiaRoboto), 0.6 * _u);
}

double TarjetaControles3D::anchoTecla(const QString& tecla) const
{
    using namespace CompanerosVisor3DInterno;
    const QFontMetricsF m(fuenteTecla());
    // Short labels get a square key. With u = 20, a text 12 wide stays at the minimum of 26 and
    // one 60 wide takes 60 + 14 = 74.
    return std::max(altoTecla * _u, m.horizontalAdvance(tecla) + 2 * rellenoTecla * _u);
}

QSizeF TarjetaControles3D::tamanoFila(const Fila& fila) const
{
    using namespace CompanerosVisor3DInterno;
    double ancho = 0;
    for (const QString& t : fila.teclas)
        ancho += anchoTecla(t) + entreTeclas * _u;
    // The loop leaves a key gap after the last key, and here it is widened to the gap before the
    // action. With u = 20, one key of 26 and an action of 50 give 26 + 5 + 3 + 50 = 84.
    ancho += (teclasAccion - entreTeclas) * _u + QFontMetricsF(fuenteAccion()).horizontalAdvance(fila.accion);
    return {ancho, altoTecla * _u};
}

// Returns one rectangle per row, with the same index as _filas and relative to the inner corner of
// the card, margins excluded.
QList<QRectF> TarjetaControles3D::disposicion(double ancho) const
{
    using namespace CompanerosVisor3DInterno;
    // Líneas llenadas por orden; cada una centrada en el ancho.
    QList<QList<int>> lineas(1);
    double enLinea = 0;
    for (int i = 0; i < _filas.size(); ++i) {
        const double w = tamanoFila(_filas[i]).width();
        // The first row of a line goes in even if it is wider than the space, so no line stays
        // empty. With u = 20 and a width of 200, rows of 84 add up to 84, 184 and 284, so the
        // third starts a new line.
        if (!lineas.back().isEmpty() && enLinea + entreFilas * _u + w > ancho) {
            lineas.append(QList<int>());
            enLinea = 0;
        }
        enLinea += lineas.back().isEmpty() ? w : entreFilas * _u + w;
        lineas.back().append(i);
    }
    QList<QRectF> rects(_filas.size());
    double y = 0;
    for (const QList<int>& linea : lineas) {
        double total = 0;
        for (int i : linea)
            total += tamanoFila(_filas[i]).width() + (i == linea.front() ? 0 : entreFilas * _u);
        // In that example the first line starts at (200 - 184) / 2 = 8 and the second at 58. A row
        // wider than the space starts at a negative x.
        double x = (ancho - total) / 2;
        for (int i : linea) {
            const QSizeF t = tamanoFila(_filas[i]);
            rects[i] = QRectF(QPointF(x, y), t);
            x += t.width() + entreFilas * _u;
        }
        // Each line advances 1.7 u, which is 34 with u = 20.
        y += altoTecla * _u + entreLineas * _u;
    }
    return rects;
}

QSize TarjetaControles3D::sizeHint() const
{
    using namespace CompanerosVisor3DInterno;
    double todo = 0;
    for (const Fila& f : _filas)
        todo += tamanoFila(f).width() + (todo > 0 ? entreFilas * _u : 0);
    // Wide enough for all the rows on one line, up to 26 u; beyond that the rows wrap and
    // heightForWidth() gives the matching height.
    const int ancho = static_cast<int>(std::ceil(std::min(anchoMaximo * _u, todo + 2 * margenX * _u)));
    return {ancho, heightForWidth(ancho)};
}

int TarjetaControles3D::heightForWidth(int ancho) const
{
    using namespace CompanerosVisor3DInterno;
    // Has the same limit and margins as paintEvent(), so the lines counted here are the ones
    // painted. Past 26 u, more width no longer changes the height.
    const double w = std::min(static_cast<double>(ancho), anchoMaximo * _u) - 2 * margenX * _u;
    double abajo = 0;
    for (const QRectF& r : disposicion(w))
        abajo = std::max(abajo, r.bottom());
    // With u = 20, two lines end at 34 + 26 = 60, and the margins bring the height to 88.
    return static_cast<int>(std::ceil(abajo + 2 * margenY * _u));
}

void TarjetaControles3D::fijarOpacidad(double opacidad)
{
    // A practically equal opacity doesn't ask for a repaint.
    if (qFuzzyCompare(opacidad, _opacidad))
        return;
    _opacidad = opacidad;
    update();
}

void TarjetaControles3D::paintEvent(QPaintEvent*)
{
    using namespace CompanerosVisor3DInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setOpacity(_opacidad);
    const double ancho = std::min(static_cast<double>(width()), anchoMaximo * _u);
    // In a widget wider than the limit the card stays centred and the sides are left transparent.
    const QRectF tarjeta((width() - ancho) / 2, 0, ancho, height());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(T::fondoControles3D));
    p.drawRoundedRect(tarjeta, 0.8 * _u, 0.8 * _u);
    const QPointF origen = tarjeta.topLeft() + QPointF(margenX * _u, margenY * _u);
    const QList<QRectF> rects = disposicion(ancho - 2 * margenX * _u);
    const QFont fTecla = fuenteTecla();
    const QFont fAccion = fuenteAccion();
    for (int i = 0; i < _filas.size(); ++i) {
        const QRectF r = rects[i].translated(origen);
        double x = r.left();
        p.setFont(fTecla);
        for (const QString& t : _filas[i].teclas) {
            // Measured with anchoTecla(), as in tamanoFila(), so the keys and the action fill
            // exactly the width reserved for the row.
            const QRectF tecla(x, r.top(), anchoTecla(t), altoTecla * _u);
            p.setPen(Qt::NoPen);
            p.setBrush(QColor::fromRgba(T::teclaControles3D));
            p.drawRoundedRect(tecla, 0.28 * _u, 0.28 * _u);
            p.setPen(QColor::fromRgba(T::textoTecla3D));
            p.drawText(tecla, Qt::AlignCenter, t);
            x = tecla.right() + entreTeclas * _u;
        }
        // The last key has already added its own gap, so only the difference up to the action's
        // gap is missing.
        x += (teclasAccion - entreTeclas) * _u;
        p.setFont(fAccion);
        p.setPen(QColor::fromRgba(T::textoControles3D));
        // The extra unit of width leaves slack for rounding, so the end of the text isn't clipped.
        p.drawText(QRectF(x, r.top(), r.right() - x + 1, r.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   _filas[i].accion);
    }
}
