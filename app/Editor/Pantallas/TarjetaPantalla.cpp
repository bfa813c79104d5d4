/*
 * Keeps the state of one screen card and draws it, though its own paint event does nothing: the
 * list calls pintar with its painter, and the card's animations ask for that through the repaint
 * callback. New data, the drop target and the pointer feed a single look, and a change of look
 * starts a transition between two sets of colours. Arrivals come by signal from the destinations
 * object found through the card's ancestors, and set off a bounce and a flash. The rectangles are
 * in card coordinates, and pintar moves them to the place where the card is drawn.
 */
#include "TarjetaPantalla.h"

#include "MiniaturaPantallaViva.h"

#include "Editor/Lienzo/DestinosPantallas.h"
#include "Kit/Dialogos/TokensPantallasEditor.h"
#include "Kit/Efectos/SombraHorneada.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <numbers>

using namespace std::chrono_literals;
using namespace Qt::StringLiterals;

namespace TarjetaPantallaInterno {

namespace T = TokensPantallasEditor;

constexpr auto duracionPulso = 900ms;
constexpr auto duracionRecibir = 720ms;
constexpr auto duracionEscala = 240ms;
constexpr auto duracionVelo = 200ms;
constexpr auto duracionAspecto = 180ms;
constexpr double tamanoIconoFila = 16;
constexpr double tamanoOpciones = 26;
constexpr double discoLlegada = 30;
constexpr double checkLlegada = 19;
constexpr double iconoVelo = 16;

struct Colores
{
    QColor fondo;
    QColor borde;
    double grosor = 1;
};

// Passes the full colour, alpha included, so a translucent tint can be mixed with an opaque card
// colour.
QColor mezcla(const QColor& a, const QColor& b, double t)
{
    return Tokens::mezclar(a.rgba(), b.rgba(), t);
}

} // namespace TarjetaPantallaInterno

TarjetaPantalla::TarjetaPantalla(const Datos& datos, std::function<void()> repintar, QWidget* lista)
    : QWidget(lista), _datos(datos), _repintar(std::move(repintar)),
      _pulso(new Animacion(TarjetaPantallaInterno::duracionPulso, this)),
      _recibir(new Animacion(TarjetaPantallaInterno::duracionRecibir, this)),
      _escala(new Animacion(TarjetaPantallaInterno::duracionEscala, this)),
      _velo(new Animacion(TarjetaPantallaInterno::duracionVelo, this)),
      _transicion(new Animacion(TarjetaPantallaInterno::duracionAspecto, this)),
      _miniatura(new MiniaturaPantallaViva(
          datos.pantalla, [this] { _repintar(); }, this))
{
    using namespace TarjetaPantallaInterno;
    setObjectName(u"tarjetaPantalla_"_s + datos.pantalla.id());
    // La lista recibe el puntero y pinta; la tarjeta solo ocupa su caja.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setAttribute(Qt::WA_NoSystemBackground);
    _escala->setCurva(Curva::salidaAtras());
    _escala->setCurvaInversa(Curva::salidaAtras().invertida());
    _velo->setCurva(Curva::salida());
    _velo->setCurvaInversa(Curva::salida().invertida());
    _transicion->setCurva(Curva::salidaCubica());
    // Starts finished, so the first paint shows the current look and not a blend that is under
    // way.
    _transicion->setValor(1);
    // The five animations share one repaint path. The callback is invoked without a check, so
    // `repintar` must hold a function.
    for (Animacion* a : {_pulso, _recibir, _escala, _velo, _transicion})
        connect(a, &Animacion::cambiado, this, [this] { _repintar(); });
    // Both ends are equal at birth: until the look changes, mixing them gives the same colour
    // whatever the transition's value.
    _aspectoAntes = _aspectoAhora = aspecto();
}

TarjetaPantalla::~TarjetaPantalla() = default;

void TarjetaPantalla::actualizar(const Datos& datos, const std::optional<QString>& objetivo)
{
    using namespace TarjetaPantallaInterno;
    // Both comparisons need the old data, so they must come before _datos is replaced.
    const bool mismaPantalla = MiniaturaPantallaViva::misma(datos.pantalla, _datos.pantalla);
    const bool cambiaFila = datos.pantalla.nombre() != _datos.pantalla.nombre() ||
                            datos.actual != _datos.actual || datos.inicial != _datos.inicial;
    _datos = datos;
    setAccessibleName(datos.pantalla.nombre());
    _miniatura->poner(datos.pantalla);
    const bool destino = objetivo && *objetivo == id();
    // Acts on the change alone: repeated updates with the same target would otherwise restart the
    // pulse during a drag.
    if (destino != _esDestino) {
        _esDestino = destino;
        if (destino) {
            _pulso->repetir(true);
            _escala->adelante();
            _velo->adelante();
        } else {
            // The pulse is led down to 0 rather than cut, because pintar keeps drawing the glow
            // while it is above 0; it takes the 200 ms that the veil needs to fade.
            _pulso->animarHasta(0, duracionVelo);
            _escala->atras();
            _velo->atras();
        }
    }
    cambiarAspecto();
    suscribir();
    // Changes of look have already asked for their own repaint in cambiarAspecto. A change in
    // `unica` alone affects just the menu, so nothing is redrawn for it.
    if (cambiaFila || !mismaPantalla)
        _repintar();
}

void TarjetaPantalla::fijarEncima(bool encima)
{
    using namespace TarjetaPantallaInterno;
    if (encima == _encima)
        return;
    _encima = encima;
    cambiarAspecto();
}

// The order of the tests is the priority: a drop target wins over the current screen, and that one
// over the pointer. Hovering the current card therefore changes nothing.
TarjetaPantalla::Aspecto TarjetaPantalla::aspecto() const
{
    using namespace TarjetaPantallaInterno;
    if (_esDestino)
        return Aspecto::destino;
    if (_datos.actual)
        return Aspecto::actual;
    return _encima ? Aspecto::encima : Aspecto::normal;
}

void TarjetaPantalla::cambiarAspecto()
{
    using namespace TarjetaPantallaInterno;
    const Aspecto nuevo = aspecto();
    // Updates arrive often with the same look; without this exit each of them would send the
    // transition back to 0.
    if (nuevo == _aspectoAhora)
        return;
    // Lo que se ve ahora, aunque esté a medio camino, pasa a ser el punto de partida.
    _aspectoAntes = _aspectoAhora;
    _aspectoAhora = nuevo;
    // fondo, colorBorde and grosorBorde mix the two looks by this value, so it has to return to 0
    // when the pair changes.
    _transicion->setValor(0);
    _transicion->adelante();
    _repintar();
}

// Runs on every update because the destinations object is looked up through the widget tree, and
// the card may have gained or changed it since the last call. The key is attached again each time;
// the signal is connected just when the object differs.
void TarjetaPantalla::suscribir()
{
    using namespace TarjetaPantallaInterno;
    DestinosPantallas* d = AmbitoDestinosPantallas::of(this);
    if (d)
        d->clave(id())->adjuntar(this);
    // Connecting again to the same object would pile up connections, and one arrival would then be
    // counted several times.
    if (d == _destinos)
        return;
    disconnect(_escucha);
    _destinos = d;
    if (d)
        _escucha = connect(d, &DestinosPantallas::recibidaCambiada, this,
                           [this](const QString& pantalla, int) { alRecibir(pantalla); });
}

void TarjetaPantalla::alRecibir(const QString& pantalla)
{
    using namespace TarjetaPantallaInterno;
    // The signal carries the id of the screen that received something and reaches every subscribed
    // card, so the others are discarded here.
    if (pantalla != id())
        return;
    ++_llegadas;
    // Back to 0 so that a second arrival during the animation restarts it.
    _recibir->setValor(0);
    _recibir->adelante();
}

double TarjetaPantalla::pulso() const
{
    return _pulso->valor();
}
double TarjetaPantalla::recibir() const
{
    return _recibir->valor();
}
bool TarjetaPantalla::recibiendo() const
{
    return _recibir->estado() == Animacion::Estado::Adelante;
}
double TarjetaPantalla::opacidadVelo() const
{
    // An easing curve may leave the range from 0 to 1, and an opacity may not.
    return std::clamp(_velo->valorCurvado(), 0.0, 1.0);
}

double TarjetaPantalla::escala() const
{
    using namespace TarjetaPantallaInterno;
    // Goes from 1 to escalaDestino with the eased value; at 0.5 it is halfway between them. The
    // arrival bounce multiplies it, so a card still shrinking back after a drop combines both
    // movements.
    double s = 1.0 + (escalaDestino - 1.0) * _escala->valorCurvado();
    if (recibiendo())
        s *= escalaLlegada(_recibir->valor());
    return s;
}

// A damped wave around 1 that starts at 0: t = 0.1 gives 1, 0.2 gives 1.25, and 0.4 gives 0.9375.
// The exits at both ends return exact values; at t = 1 the formula alone would leave about 1.001.
double TarjetaPantalla::elasticaSalida(double t)
{
    using namespace TarjetaPantallaInterno;
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    constexpr double periodo = 0.4;
    return std::pow(2.0, -10.0 * t) * std::sin((t - periodo / 4) * 2 * std::numbers::pi / periodo) + 1.0;
}

double TarjetaPantalla::escalaLlegada(double t)
{
    using namespace TarjetaPantallaInterno;
    // Sinks from 1 to 0.92 during the first 22% and then springs back to 1. The two halves meet at
    // 0.92, so there is no jump at the cut. At t = 0.376 the spring is at 0.2 of its run, and the
    // scale is 0.92 + 0.08 × 1.25 = 1.02.
    constexpr double corte = 0.22;
    if (t < corte)
        return 1.0 - 0.08 * Curva::salida()(t / corte);
    return 0.92 + 0.08 * elasticaSalida((t - corte) / (1 - corte));
}

namespace TarjetaPantallaInterno {

// Receives the look as a number, so the cases must follow the order in which Aspecto declares its
// values. The two accent backgrounds are translucent and count on the opaque card painted beneath
// them.
Colores coloresDe(int aspecto)
{
    // normal, encima, actual, destino
    switch (aspecto) {
    case 3:
        return {Tokens::conAlfa(T::acento, T::alfaDestino), QColor::fromRgba(T::acento), 2.2};
    case 2:
        return {Tokens::conAlfa(T::acento, T::alfaActual), QColor::fromRgba(T::acento), 1.6};
    case 1:
        return {QColor::fromRgba(T::tarjetaEncima), QColor::fromRgba(T::borde), 1};
    // Serves the normal look and any number without a case of its own.
    default:
        return {QColor::fromRgba(T::tarjeta), QColor::fromRgba(T::borde), 1};
    }
}

} // namespace TarjetaPantallaInterno

QColor TarjetaPantalla::fondo() const
{
    using namespace TarjetaPantallaInterno;
    return mezcla(coloresDe(static_cast<int>(_aspectoAntes)).fondo,
                  coloresDe(static_cast<int>(_aspectoAhora)).fondo, _transicion->valorCurvado());
}

QColor TarjetaPantalla::colorBorde() const
{
    using namespace TarjetaPantallaInterno;
    return mezcla(coloresDe(static_cast<int>(_aspectoAntes)).borde,
                  coloresDe(static_cast<int>(_aspectoAhora)).borde, _transicion->valorCurvado());
}

double TarjetaPantalla::grosorBorde() const
{
    using namespace TarjetaPantallaInterno;
    const double a = coloresDe(static_cast<int>(_aspectoAntes)).grosor;
    const double b = coloresDe(static_cast<int>(_aspectoAhora)).grosor;
    // From normal (1) to destination (2.2), an eased value of 0.5 gives a border of 1.6.
    return a + (b - a) * _transicion->valorCurvado();
}

// Must use the same formula and rounding as rectMiniatura, or the name row would not fit below the
// thumbnail. An inner width of 200 gives 112.5, rounded to 113. The bottom margin is half the
// padding, in whole pixels.
int TarjetaPantalla::alto(int ancho)
{
    using namespace TarjetaPantallaInterno;
    const double anchoMiniatura = std::max(0, ancho - 2 * relleno);
    return relleno + qRound(anchoMiniatura * 9.0 / 16.0) + altoFila + relleno / 2;
}

QRectF TarjetaPantalla::rectMiniatura() const
{
    using namespace TarjetaPantallaInterno;
    // A card narrower than its two margins gets a width of 0, not a negative one.
    const double a = std::max(0, width() - 2 * relleno);
    return {double(relleno), double(relleno), a, double(qRound(a * 9.0 / 16.0))};
}

QRectF TarjetaPantalla::rectOpciones() const
{
    using namespace TarjetaPantallaInterno;
    const QRectF m = rectMiniatura();
    // Reaches 4 px into the right margin. The box is 26 px and the icon drawn in it 18, so the
    // area that responds is larger than the drawing.
    return {width() - relleno - tamanoOpciones + 4, m.bottom() + (altoFila - tamanoOpciones) / 2 + 1,
            tamanoOpciones, tamanoOpciones};
}

QRectF TarjetaPantalla::rectCasa() const
{
    using namespace TarjetaPantallaInterno;
    // Without the home icon the rectangle is empty, so callers should look at `inicial` before
    // enlarging it.
    if (!_datos.inicial)
        return {};
    const QRectF m = rectMiniatura();
    return {m.left() + 2, m.bottom() + (altoFila - tamanoIconoFila) / 2 + 1, tamanoIconoFila,
            tamanoIconoFila};
}

std::optional<QString> TarjetaPantalla::ayudaEn(QPointF punto) const
{
    using namespace TarjetaPantallaInterno;
    if (rectOpciones().contains(punto))
        return u"Opciones"_s;
    // The test of `inicial` comes first because widening the empty rectangle by 2 px would make a
    // 4 × 4 box at the card's corner, with a tooltip for an icon that is not there.
    if (_datos.inicial && rectCasa().adjusted(-2, -2, 2, 2).contains(punto))
        return u"Pantalla inicial"_s;
    return std::nullopt;
}

QList<TarjetaPantalla::EntradaMenu> TarjetaPantalla::entradasMenu() const
{
    using namespace TarjetaPantallaInterno;
    // These four are common to all cards. The initial screen does not offer to become initial, and
    // the sole screen cannot be deleted, so the list has between four and six entries.
    QList<EntradaMenu> e{{u"renombrar"_s, Iconos::editar, u"Renombrar"_s},
                         {u"plantilla"_s, IconoMaterial(0xe598), u"Guardar como plantilla"_s},
                         {u"reasignar"_s, IconoMaterial(0xe8d4), u"Reasignar equipos"_s},
                         {u"duplicar"_s, IconoMaterial(0xe14d), u"Duplicar"_s}};
    if (!_datos.inicial)
        e.append({u"inicial"_s, Iconos::inicio, u"Usar como inicial"_s});
    if (!_datos.unica)
        e.append({u"borrar"_s, Iconos::borrar, u"Eliminar"_s, true});
    return e;
}

void TarjetaPantalla::paintEvent(QPaintEvent*)
{
    using namespace TarjetaPantallaInterno;
    // La pinta la lista.
}

void TarjetaPantalla::pintar(QPainter& p, QPointF desplazamiento, double levantada) const
{
    using namespace TarjetaPantallaInterno;
    // geometry() is relative to the list, so the painter must be in the list's coordinates.
    // `desplazamiento` then shifts the whole card without moving the widget.
    const QRectF caja = QRectF(geometry()).translated(desplazamiento);
    const double s = escala() * (1.0 + 0.04 * Curva::salida()(levantada));
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    // Moves the origin to the centre, scales and moves back, so that the card grows around its
    // middle and not away from the list's corner.
    p.translate(caja.center());
    p.scale(s, s);
    p.translate(-caja.center());

    if (levantada > 0)
        // Elevación en unidades enteras: una sombra horneada por paso.
        SombraHorneada::pintarElevacion(p, caja, 12, std::max(1.0, std::round(8 * levantada)),
                                        QColor::fromRgba(T::sombraLevantada));
    // The pulse condition keeps the glow alive after the card stops being the target, until it has
    // faded.
    if (_esDestino || pulso() > 0) {
        const double t = Curva::entradaSalida()(std::clamp(pulso(), 0.0, 1.0));
        // Pasos de medio punto: una sombra horneada por paso, no una por fotograma.
        const double extension = std::round((1 + 2 * t) * 2) / 2;
        const double difuminado = std::round(12 + 10 * t);
        SombraHorneada::pintar(p,
                               caja.adjusted(-extension, -extension, extension, extension).translated(0, 4),
                               radio + extension, difuminado, Tokens::conAlfa(T::acento, 0.18 + 0.17 * t));
    }

    // Fondo y borde (el borde por dentro de la caja).
    const double g = grosorBorde();
    QPainterPath forma;
    forma.addRoundedRect(caja.adjusted(g / 2, g / 2, -g / 2, -g / 2), radio, radio);
    // The plain card goes first: fondo() may be translucent and would otherwise let the list, or
    // the shadow, show through.
    p.fillPath(forma, QColor::fromRgba(T::tarjeta));
    p.fillPath(forma, fondo());
    p.setPen(QPen(colorBorde(), g));
    p.setBrush(Qt::NoBrush);
    p.drawPath(forma);

    // Miniatura y sus capas.
    const QRectF m = rectMiniatura().translated(caja.topLeft());
    QPainterPath recorte;
    recorte.addRoundedRect(m, radioMiniatura, radioMiniatura);
    p.save();
    // The clip rounds the corners of the layers painted next, in order: thumbnail, edge, veil and
    // flash. The restore after them must come before the name row, which lies outside the clip.
    p.setClipPath(recorte);
    p.fillRect(m, QColor::fromRgba(T::fondoMiniatura));
    _miniatura->pintar(p, m, p.device() ? p.device()->devicePixelRatioF() : 1.0);
    // Un filo alrededor: una pantalla blanca no se pierde en la tarjeta blanca.
    p.setPen(QPen(QColor::fromRgba(T::borde), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(m.adjusted(0.5, 0.5, -0.5, -0.5), radioMiniatura, radioMiniatura);
    pintarVelo(p, m);
    pintarDestello(p, m);
    p.restore();

    // Fila del nombre.
    const QRectF fila(m.left(), m.bottom(), m.width(), altoFila + 2);
    double x = fila.left() + 2;
    if (_datos.inicial) {
        const QRectF casa = rectCasa().translated(caja.topLeft());
        Iconos::inicio.pintar(p, casa, tamanoIconoFila, QColor::fromRgba(T::acento));
        x = casa.right() + 6;
    }
    const QRectF opciones = rectOpciones().translated(caja.topLeft());
    IconoMaterial(0xe5d3).pintar(p, opciones, 18, QColor::fromRgba(T::secundario));
    const QFont fuente = Tokens::fuente(12.5, _datos.actual ? 700 : 500);
    // The name begins after the home icon, if there is one, and ends 4 px before the options box.
    // It is shortened with the same font that draws it, since the bold of the current screen takes
    // more room.
    const QRectF texto(x, fila.top(), opciones.left() - 4 - x, fila.height());
    p.setFont(fuente);
    p.setPen(QColor::fromRgba(T::texto));
    p.drawText(texto, Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(fuente).elidedText(_datos.pantalla.nombre(), Qt::ElideRight, texto.width()));
    p.restore();
}

void TarjetaPantalla::pintarVelo(QPainter& p, const QRectF& caja) const
{
    using namespace TarjetaPantallaInterno;
    const double o = opacidadVelo();
    if (o <= 0)
        return;
    p.save();
    // Multiplies the opacity already in the painter, so a fade applied by the list is kept.
    p.setOpacity(p.opacity() * o);
    QLinearGradient g(caja.topLeft(), caja.bottomLeft());
    g.setColorAt(0, Tokens::conAlfa(T::acento, T::alfaVeloArriba));
    g.setColorAt(1, Tokens::conAlfa(T::acento, T::alfaVeloAbajo));
    p.fillRect(caja, g);
    const QFont fuente = Tokens::fuente(12, 700);
    const QString texto = u"Mover aquí"_s;
    const double anchoTexto = QFontMetricsF(fuente).horizontalAdvance(texto);
    // Icon, gap and text are centred as one block: a text of 62 px makes 84, starting 42 px left
    // of the centre.
    const double ancho = iconoVelo + 6 + anchoTexto;
    const double x = caja.center().x() - ancho / 2;
    // The arrow swings with the pulse from 2 px above its place to 2 px below it.
    const double bote = 4 * Curva::entradaSalida()(std::clamp(pulso(), 0.0, 1.0)) - 2;
    const QColor blanco = QColor::fromRgba(T::sobreAcento);
    IconoMaterial(0xeb61).pintar(p, QRectF(x, caja.center().y() - iconoVelo / 2 + bote, iconoVelo, iconoVelo),
                                 iconoVelo, blanco);
    p.setFont(fuente);
    p.setPen(blanco);
    p.drawText(QRectF(x + iconoVelo + 6, caja.top(), anchoTexto + 2, caja.height()),
               Qt::AlignLeft | Qt::AlignVCenter, texto);
    p.restore();
}

void TarjetaPantalla::pintarDestello(QPainter& p, const QRectF& caja) const
{
    using namespace TarjetaPantallaInterno;
    const double t = _recibir->valor();
    // Nothing is drawn outside a running arrival; at t = 0 the disc would have scale 0 as well.
    if (!recibiendo() || t <= 0 || t >= 1)
        return;
    p.save();
    // The white flash starts at 70% and is gone at t = 0.45; at 0.225 it is at 35%. It is painted
    // before the opacity changes, so the disc's fade does not affect it.
    p.fillRect(caja, Tokens::conAlfa(T::sobreAcento, 0.7 * std::clamp(1 - t / 0.45, 0.0, 1.0)));
    const double s = elasticaSalida(std::clamp(t / 0.6, 0.0, 1.0));
    // The disc has settled at t = 0.6, stays whole until 0.7 and then fades: at 0.85 it is at 50%.
    const double opacidad = t < 0.7 ? 1.0 : 1.0 - (t - 0.7) / 0.3;
    p.setOpacity(p.opacity() * std::clamp(opacidad, 0.0, 1.0));
    // The disc is defined around the origin, so moving first and scaling afterwards makes it
    // spring from the centre of the thumbnail.
    p.translate(caja.center());
    p.scale(s, s);
    const QRectF disco(-discoLlegada / 2, -discoLlegada / 2, discoLlegada, discoLlegada);
    SombraHorneada::pintar(p, disco.translated(0, 3), discoLlegada / 2, 10,
                           Tokens::conAlfa(T::acento, T::alfaSombraDisco));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(T::acento));
    p.drawEllipse(disco);
    Iconos::check.pintar(p, disco, checkLlegada, QColor::fromRgba(T::sobreAcento));
    p.restore();
}
