/*
 * Paints a grid of icon cards that react to the pointer and to accessibility clients, and a
 * diagram node that cycles through the states of one icon. The grid's cards are made or reused
 * when its list is set, and get their boxes from a later layout pass, which painting and hit
 * testing rely on. Animations store a start time and work out their value from the monotonic clock
 * when asked, so a skipped frame loses nothing. A frame ticker asks for repaints while a visible
 * card moves and stops once none does; painting starts it again if it meets a moving card.
 */
#include "TarjetasIconos.h"

#include "Editor/Comun/FlujoTarjetas.h"

#include "Diagrama/Escena/ContextoPintura.h"
#include "Diagrama/Escena/IconoAsignadoWidget.h"
#include "Kit/Efectos/SombraHorneada.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Curva.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"
#include "TokensSelectorIcono.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPaintDevice>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
namespace TSel = TokensSelectorIcono;

namespace TarjetasIconosInterno {

constexpr double margenLado = 16;
constexpr double margenArriba = 2;
constexpr double margenAbajo = 16;
constexpr double separacion = 10;
constexpr double arribaCaja = 10;
constexpr double rellenoCaja = 3;
// The icon fits inside its box with the padding on both sides, so it is 6 smaller than the box.
constexpr double ladoIcono = TarjetaIcono::ladoCaja - 2 * rellenoCaja;
constexpr double escalaResaltada = 1.06;
constexpr qint64 duracionLuzMs = 160;
constexpr qint64 duracionEscalaMs = 200;
// Lo que la sombra sale de la caja: resaltada (difuminado 14, 6 abajo, 2 de subida) y en reposo (4 y 2).
constexpr double margenSombraLuz = 26;
constexpr double margenSombra = 8;
constexpr IconoMaterial sinResultados{0xea76}; // search_off
constexpr IconoMaterial marcaActual{0xe86c};   // check_circle

qint64 ahora()
{
    return Reloj::actual().monotonoMs().count();
}

bool sinMovimiento()
{
    return Movimiento::instancia().animacionesDesactivadas();
}

// Lo que se ve de `color` con `alfa` sobre el blanco de la tarjeta.
QColor sobreBlanco(QRgb color, double alfa)
{
    return Tokens::mezclar(TSel::tarjeta, color, alfa);
}

// Linear progress from 0 to 1, with the easing left to the caller: 40 ms into a 160 ms change
// gives 0.25. The clamp holds 0 before the start and 1 after the end. The duration must not be
// zero.
double tramo(qint64 ahoraMs, qint64 inicioMs, qint64 duracionMs)
{
    return std::clamp(static_cast<double>(ahoraMs - inicioMs) / static_cast<double>(duracionMs), 0.0, 1.0);
}

// `variante` has to be an element of icono->variantes(): the pointer built here keeps the
// definition alive, not a separate copy, so a reference to a local variant would dangle.
IconoVivo::Entrada entradaVivo(const PunteroIcono& icono, const VarianteIcono& variante, bool quieta,
                               double tamano)
{
    // La variante es de la definición: el puntero la comparte.
    return {PunteroVariante(icono, &variante), quieta, tamano, icono->id(), std::nullopt};
}

} // namespace TarjetasIconosInterno

// The first active variant stands for the icon; with none active, the first of the list does. The
// list must not be empty, since front() has no element to return then. The result refers into
// `icono` and lives no longer than it.
const VarianteIcono& varianteMuestra(const DefinicionIcono& icono)
{
    for (const VarianteIcono& v : icono.variantes())
        if (v.activa)
            return v;
    return icono.variantes().front();
}

namespace PiezasSelectorIconos {

// The names are compared exactly, case included, and an unknown group gets the folder. The second
// value says whether the glyph is an outline; paintEvent() passes its negation when it paints the
// title.
GlifoGrupo _iconoGrupo(const QString& grupo)
{
    if (grupo == u"General"_s)
        return {IconoMaterial(0xe1bd), true}; // widgets: tres cuadrados y un rombo
    if (grupo == u"Salas"_s)
        return {IconoMaterial(0xeb4f), true}; // meeting_room
    if (grupo == u"Salas de hospital"_s)
        return {IconoMaterial(0xe548), true}; // local_hospital
    if (grupo == u"Planos"_s)
        return {IconoMaterial(0xea3b), false}; // architecture, redondeado
    return {IconoMaterial(0xe2c7), true};      // folder
}

// An icon without a group falls into "General", the same text that _iconoGrupo() compares with.
// The two literals have to change together.
QString grupoDe(const DefinicionIcono& icono)
{
    return icono.grupo().value_or(u"General"_s);
}

// Zero takes the plural too: "0 estados".
QString textoEstados(qsizetype estados)
{
    return estados == 1 ? u"1 estado"_s : QString::number(estados) + u" estados"_s;
}

QString textoFicha(const VarianteIcono& estado)
{
    // What counts is whether there is a value, not its size: a value of 0 is still written after
    // the name.
    if (!estado.valor)
        return estado.nombre;
    // Fifteen significant digits hide binary rounding and leave no trailing zeros: 0.1 + 0.2 reads
    // "0.3" and 2.50 reads "2.5".
    return estado.nombre + u" · "_s + QString::number(*estado.valor, 'g', 15);
}

} // namespace PiezasSelectorIconos

// ─── Tarjeta ────────────────────────────────────────────────────────────────────────────────────

TarjetaIcono::TarjetaIcono(PunteroIcono icono, int indice, bool resaltada, bool actual, qint64 ahoraMs)
    : _icono(std::move(icono)), _indice(indice), _resaltada(resaltada), _actual(actual), _inicioMs(ahoraMs),
      _luzDesde(resaltada ? 1 : 0), _luzHasta(_luzDesde),
      _escalaDesde(resaltada ? TarjetasIconosInterno::escalaResaltada : 1), _escalaHasta(_escalaDesde)
{
    using namespace TarjetasIconosInterno;
    // Light and scale begin with equal start and end values, so a card created highlighted does
    // not fade into it; its entrance is what animates. The initialisers copy _luzDesde and
    // _escalaDesde, so those members must be declared before the ones that copy them.
    _vivo = std::make_unique<IconoVivo>(entradaVivo(_icono, varianteMuestra(*_icono), !_resaltada, ladoIcono),
                                        ahoraMs);
    // The icon is laid out at the origin because pintar() moves the painter to its place.
    _vivo->fijarRect(QRectF(0, 0, ladoIcono, ladoIcono));
}

TarjetaIcono::~TarjetaIcono() = default;

// Cards created together start together, but later ones take longer, which gives the cascade:
// index 0 takes 240 ms, index 5 takes 330, and from index 16 on it stays at 528 so that a long
// list does not drag.
std::chrono::milliseconds TarjetaIcono::duracionEntrada() const
{
    return std::chrono::milliseconds(240 + 18 * std::min(_indice, 16));
}

// Raw progress of the entrance, 1 when animations are off. esquina(), pintar() and pintarSombra()
// put the same curve on it, so position, opacity and shadow stay in step.
double TarjetaIcono::entrada(qint64 ahoraMs) const
{
    using namespace TarjetasIconosInterno;
    if (sinMovimiento())
        return 1;
    return tramo(ahoraMs, _inicioMs, duracionEntrada().count());
}

// How highlighted the card looks, 0 at rest and 1 when fully lit. It runs from the value held when
// the change began, which need not be 0 or 1.
double TarjetaIcono::luz(qint64 ahoraMs) const
{
    using namespace TarjetasIconosInterno;
    if (sinMovimiento())
        return _luzHasta;
    static const Curva curva = Curva::salidaCubica();
    return _luzDesde + (_luzHasta - _luzDesde) * curva(tramo(ahoraMs, _luzInicioMs, duracionLuzMs));
}

double TarjetaIcono::escalaIcono(qint64 ahoraMs) const
{
    using namespace TarjetasIconosInterno;
    if (sinMovimiento())
        return _escalaHasta;
    static const Curva curva = Curva::salidaAtras();
    const double t = tramo(ahoraMs, _escalaInicioMs, duracionEscalaMs);
    // At the end the target itself is returned, not the result of the sum: soloIcono() compares
    // with ==, and a rounding error would keep the card counted as animated.
    return t >= 1 ? _escalaHasta : _escalaDesde + (_escalaHasta - _escalaDesde) * curva(t);
}

void TarjetaIcono::fijarCaja(const QRectF& caja)
{
    _caja = caja;
}

// Everything the card may touch, shadow included, for clipping and repaint requests. _luzDesde
// keeps its value after the fade, so a card that lost the highlight keeps the wide margin until
// its next change; that costs a larger repaint but leaves no trace of the shadow.
QRectF TarjetaIcono::alcance() const
{
    using namespace TarjetasIconosInterno;
    // La de la resaltada (o la que lo deja de estar) sale más.
    const double m = _resaltada || _luzDesde > 0 ? margenSombraLuz : margenSombra;
    return _caja.adjusted(-m, -m, m, m);
}

// Top left corner at this moment. The entrance starts 10 lower and rises to the box, and the
// highlight lifts it 2 more: with the eased entrance at 0.5 and no light it is 5 below, and fully
// entered and lit it is 2 above.
QPointF TarjetaIcono::esquina(qint64 ahoraMs) const
{
    static const Curva curva = Curva::salidaCubica();
    const double e = curva(entrada(ahoraMs));
    return {_caja.x(), _caja.y() + 10 * (1 - e) - 2 * luz(ahoraMs)};
}

QRectF TarjetaIcono::zonaIcono(qint64 ahoraMs) const
{
    using namespace TarjetasIconosInterno;
    // La caja del icono con lo que crece su icono al resaltarse (y un píxel del suavizado).
    const QPointF e = esquina(ahoraMs);
    const QRectF caja(e.x() + (_caja.width() - ladoCaja) / 2, e.y() + arribaCaja, ladoCaja, ladoCaja);
    // Scaling about the centre pushes each side out by half of the growth. An icon 50 wide grows 3
    // in all, 1.5 per side, and the extra 2 make it 3.5.
    const double crece = ladoIcono * (escalaResaltada - 1) / 2 + 2;
    return caja.adjusted(-crece, -crece, crece, crece);
}

void TarjetaIcono::fijarResaltada(bool resaltada, qint64 ahoraMs)
{
    using namespace TarjetasIconosInterno;
    // Repeating the current state must not restart the times, or a card told the same thing again
    // would begin its change anew.
    if (resaltada == _resaltada)
        return;
    // Both values are read before any field changes, because luz() and escalaIcono() compute from
    // those fields. This lets a change be reversed halfway without a jump: a card at light 0.4
    // that loses the highlight goes from 0.4 to 0.
    const double l = luz(ahoraMs);
    const double s = escalaIcono(ahoraMs);
    _resaltada = resaltada;
    _luzDesde = l;
    _luzHasta = resaltada ? 1 : 0;
    _luzInicioMs = ahoraMs;
    _escalaDesde = s;
    _escalaHasta = resaltada ? escalaResaltada : 1;
    _escalaInicioMs = ahoraMs;
    // Solo la resaltada mueve su icono; la que deja de estarlo se queda donde iba.
    _vivo->fijar(entradaVivo(_icono, varianteMuestra(*_icono), !_resaltada, ladoIcono), ahoraMs);
}

// True when entrance, light and scale have reached their end, so nothing but the live icon can
// still change. It does not say that the icon is moving; animada() adds that.
bool TarjetaIcono::soloIcono(qint64 ahoraMs) const
{
    return entrada(ahoraMs) >= 1 && luz(ahoraMs) == _luzHasta && escalaIcono(ahoraMs) == _escalaHasta;
}

bool TarjetaIcono::animada(qint64 ahoraMs) const
{
    return !soloIcono(ahoraMs) || _vivo->animado(ahoraMs);
}

// Kept apart from pintar() so that the grid can lay down the shadows before the card bodies. The
// resting and the highlighted shadow cross-fade: at light 0.25 they are painted at 75 % and 25 %
// of the entrance opacity.
void TarjetaIcono::pintarSombra(QPainter& p, qint64 ahoraMs) const
{
    static const Curva curva = Curva::salidaCubica();
    const double e = curva(entrada(ahoraMs));
    const double l = luz(ahoraMs);
    if (e <= 0)
        return;
    const QRectF caja(esquina(ahoraMs), _caja.size());
    p.save();
    if (l < 1) {
        // setOpacity() replaces the previous opacity instead of multiplying it, so the entrance
        // factor has to be included in both calls.
        p.setOpacity(e * (1 - l));
        SombraHorneada::pintar(p, caja.translated(0, 2), 14, 4, QColor::fromRgba(TSel::sombraTarjeta));
    }
    if (l > 0) {
        p.setOpacity(e * l);
        SombraHorneada::pintar(p, caja.translated(0, 6), 14, 14,
                               Tokens::conAlfa(TSel::acento, TSel::alfaSombraLuz));
    }
    p.restore();
}

void TarjetaIcono::pintar(QPainter& p, qint64 ahoraMs)
{
    using namespace TarjetasIconosInterno;
    static const Curva curva = Curva::salidaCubica();
    const double e = curva(entrada(ahoraMs));
    const double l = luz(ahoraMs);
    if (e <= 0)
        return;
    // Counts the paints that draw something; a card whose entrance is still at zero has already
    // returned.
    ++_pinturas;
    p.save();
    p.setOpacity(e);
    p.translate(esquina(ahoraMs));
    // Lo fijo en reposo o resaltado del todo sale de su imagen; durante los 160 ms del cambio se pinta.
    if (l == 0 || l == 1) {
        // The cached image is made at the pixel density of the device being painted on, so it
        // stays sharp on scaled screens.
        const double escala = p.device() ? p.device()->devicePixelRatioF() : 1.0;
        // Two images are kept, 0 for rest and 1 for highlighted, so going back and forth between
        // them does not render again.
        const int cual = l == 1 ? 1 : 0;
        QImage& fija = _fija[cual];
        // Size and density are enough to tell whether the image is still good. The icon is set at
        // construction, and fijar() makes another card when the current mark differs, so neither
        // has to be checked here.
        if (fija.isNull() || fija.devicePixelRatio() != escala || _tamanoFija[cual] != _caja.size()) {
            _tamanoFija[cual] = _caja.size();
            fija =
                QImage((_caja.size() * escala).toSize() + QSize(1, 1), QImage::Format_ARGB32_Premultiplied);
            // Set before the painter is opened, so that pintarFija() can draw in the same logical
            // units as on the widget.
            fija.setDevicePixelRatio(escala);
            // A new QImage has undefined contents, and the area outside the rounded corners is not
            // painted over.
            fija.fill(Qt::transparent);
            // This painter ends with the block, so the image is no longer being painted on when it
            // is drawn below.
            QPainter q(&fija);
            pintarFija(q, l);
        }
        p.drawImage(QPointF(0, 0), fija);
    } else {
        pintarFija(p, l);
    }
    // El icono, quieto salvo en la resaltada, crecido alrededor de su centro.
    const double s = escalaIcono(ahoraMs);
    // The origin goes to the icon's centre, the scale is applied there, and then half a side is
    // taken back. Without these two moves the icon would grow from its corner.
    p.translate((_caja.width() - ladoCaja) / 2 + rellenoCaja + ladoIcono / 2,
                arribaCaja + rellenoCaja + ladoIcono / 2);
    p.scale(s, s);
    p.translate(-ladoIcono / 2, -ladoIcono / 2);
    ContextoPintura contexto;
    contexto.tiempoMs = ahoraMs;
    _vivo->pintar(p, contexto);
    p.restore();
}

// Draws in the card's own coordinates, with the corner at 0,0, and depends on no clock: the result
// follows from the box size, the icon, the current mark and `l`. That is what allows pintar() to
// keep it as an image.
void TarjetaIcono::pintarFija(QPainter& p, double l)
{
    using namespace TarjetasIconosInterno;
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja(QPointF(0, 0), _caja.size());
    // El borde: el de reposo (el de la actual, en el acento al 35 %) hacia el resaltado.
    const QColor bordeReposo =
        _actual ? sobreBlanco(TSel::acento, TSel::alfaBordeActual) : QColor::fromRgba(TSel::bordeTarjeta);
    // The current card has a constant 1.4 border; the others go from 1 to 1.4, so at light 0.5
    // they have 1.2.
    const double grosor = _actual ? 1.4 : 1 + 0.4 * l;
    p.setPen(
        QPen(Tokens::mezclar(bordeReposo.rgba(), sobreBlanco(TSel::acento, TSel::alfaBordeLuz).rgba(), l),
             grosor));
    p.setBrush(Tokens::mezclar(TSel::tarjeta, sobreBlanco(TSel::acento, TSel::alfaTarjetaLuz).rgba(), l));
    // A pen is centred on its path, so the path goes in by half the thickness to keep the border
    // inside the box. With 1.4 the inset is 0.7 and the radius 13.3, which leaves the outer edge
    // at radius 14.
    p.drawRoundedRect(caja.adjusted(grosor / 2, grosor / 2, -grosor / 2, -grosor / 2), 14 - grosor / 2,
                      14 - grosor / 2);
    const QRectF vista((caja.width() - ladoCaja) / 2, arribaCaja, ladoCaja, ladoCaja);
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::mezclar(TSel::fondoVista, sobreBlanco(TSel::acento, TSel::alfaVistaLuz).rgba(), l));
    p.drawRoundedRect(vista, 14, 14);
    if (_actual)
        marcaActual.pintar(p, QRectF(caja.right() - 6 - 17, 6, 17, 17), 17, QColor::fromRgba(TSel::acento));
    // Abajo, relleno 8: el nombre en una línea y la cuenta de estados.
    const QFont fuenteNombre = Tokens::fuente(12.5, 600);
    const QFont fuenteCuenta = Tokens::fuente(10.5);
    const double altoCuenta = std::ceil(QFontMetricsF(fuenteCuenta).height());
    const double altoNombre = std::ceil(QFontMetricsF(fuenteNombre).height());
    // Placed from the bottom up: the count sits 8 above the lower edge and the name rests on it,
    // so a taller font pushes upwards.
    const QRectF cuenta(8, caja.bottom() - 8 - altoCuenta, caja.width() - 16, altoCuenta);
    const QRectF nombre(8, cuenta.top() - altoNombre, caja.width() - 16, altoNombre);
    p.setFont(fuenteNombre);
    p.setPen(Tokens::mezclar(TSel::texto, TSel::acento, l));
    p.drawText(nombre, Qt::AlignCenter,
               QFontMetricsF(fuenteNombre).elidedText(_icono->nombre(), Qt::ElideRight, nombre.width()));
    p.setFont(fuenteCuenta);
    p.setPen(QColor::fromRgba(TSel::cuentaEstados));
    p.drawText(cuenta, Qt::AlignCenter, PiezasSelectorIconos::textoEstados(_icono->variantes().size()));
    p.restore();
}

// ─── Accesibilidad ─────────────────────────────────────────────────────────────────────────────

namespace TarjetasIconosInterno {

// Una tarjeta para la accesibilidad: un botón con el nombre de su icono, en su caja, que se pulsa.
class TarjetaAccesible final : public QAccessibleInterface, public QAccessibleActionInterface
{
public:
    // Holds the grid and an index, not the card, since fijar() can replace cards. The guarded
    // pointer turns null if the grid is destroyed first.
    TarjetaAccesible(CuadriculaIconos* cuadricula, int indice) : _cuadricula(cuadricula), _indice(indice) {}

    // The methods that reach for the card check this first; tarjeta() itself checks neither the
    // grid nor the index.
    bool isValid() const override
    {
        return _cuadricula && _indice < static_cast<int>(_cuadricula->tarjetas().size());
    }
    // Cards are not QObjects, so there is none to give; the window and the parent are found
    // through the grid.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return _cuadricula ? _cuadricula->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return _cuadricula ? QAccessible::queryAccessibleInterface(_cuadricula.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override
    {
        if (!isValid() || t != QAccessible::Name)
            return {};
        return tarjeta().icono()->nombre();
    }
    void setText(QAccessible::Text, const QString&) override {}
    // Uses the card's final box, without the shift of the entrance, converted to screen
    // coordinates as accessibility expects.
    QRect rect() const override
    {
        if (!isValid())
            return {};
        const QRect caja = tarjeta().caja().toAlignedRect();
        return {_cuadricula->mapToGlobal(caja.topLeft()), caja.size()};
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State estado;
        if (!isValid()) {
            estado.invalid = true;
            return estado;
        }
        estado.focusable = true;
        // Focus here means the highlighted card, and checked means the icon currently in use; the
        // cards have no keyboard focus of their own.
        estado.focused = tarjeta().resaltada();
        estado.checked = tarjeta().actual();
        return estado;
    }
    void* interface_cast(QAccessible::InterfaceType tipo) override
    {
        // The cast matters: with two base classes the action part may sit at another address, and
        // the caller reads the void pointer as that interface.
        return tipo == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }
    QStringList actionNames() const override { return {pressAction()}; }
    // Goes through the same pulsar() as the mouse, so both ways emit the same signal.
    void doAction(const QString& accion) override
    {
        if (accion == pressAction() && isValid())
            _cuadricula->pulsar(_indice);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    const TarjetaIcono& tarjeta() const
    {
        return *_cuadricula->tarjetas()[static_cast<std::size_t>(_indice)];
    }

    QPointer<CuadriculaIconos> _cuadricula;
    int _indice;
};

// La cuadrícula para la accesibilidad: una lista de los botones de sus tarjetas.
class CuadriculaAccesible final : public QAccessibleWidget
{
public:
    explicit CuadriculaAccesible(CuadriculaIconos* cuadricula)
        : QAccessibleWidget(cuadricula, QAccessible::List)
    {}

    int childCount() const override { return static_cast<int>(cuadricula()->tarjetas().size()); }
    // The child's interface is created the first time it is asked for, by idAccesible().
    QAccessibleInterface* child(int indice) const override
    {
        if (indice < 0 || indice >= childCount())
            return nullptr;
        return QAccessible::accessibleInterface(cuadricula()->idAccesible(indice));
    }
    // Compares by identity, and looking at a card registers its interface if it had none.
    int indexOfChild(const QAccessibleInterface* hijo) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessible::accessibleInterface(cuadricula()->idAccesible(i)) == hijo)
                return i;
        return -1;
    }
    // The coordinates arrive in screen space. A point in a gap between cards gives null.
    QAccessibleInterface* childAt(int x, int y) const override
    {
        const std::optional<int> i = cuadricula()->tarjetaEn(cuadricula()->mapFromGlobal(QPoint(x, y)));
        return i ? child(*i) : nullptr;
    }

private:
    CuadriculaIconos* cuadricula() const { return static_cast<CuadriculaIconos*>(widget()); }
};

// Qt asks the installed factories by class name, so this literal must match the widget's
// meta-object name. Null for other classes lets Qt go on looking.
QAccessibleInterface* fabricaAccesible(const QString& clase, QObject* objeto)
{
    if (clase == QLatin1String("CuadriculaIconos") && objeto && objeto->isWidgetType())
        return new CuadriculaAccesible(static_cast<CuadriculaIconos*>(objeto));
    return nullptr;
}

} // namespace TarjetasIconosInterno

// ─── Cuadrícula ─────────────────────────────────────────────────────────────────────────────────

CuadriculaIconos::CuadriculaIconos(QWidget* padre)
    : QWidget(padre), _ticker(new TickerFotogramas(this)),
      _puntero(
          this, [this](QPointF punto) { return tarjetaEn(punto); }, [](int) { return true; },
          [this](int indice) { emit encima(indice); })
{
    // The static initialiser runs once per process, at the first grid, so that more grids do not
    // install the factory again.
    static const bool fabrica = [] {
        QAccessible::installFactory(TarjetasIconosInterno::fabricaAccesible);
        return true;
    }();
    (void)fabrica;
    // Promises Qt that paintEvent() covers its whole area, which it does by filling the background
    // first. Without that fill old pixels would remain.
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Without tracking, move events would arrive only with a button held down, and hovering would
    // go unnoticed.
    setMouseTracking(true);
    connect(_ticker, &TickerFotogramas::fotograma, this, &CuadriculaIconos::alFotograma);
}

CuadriculaIconos::~CuadriculaIconos()
{
    olvidarAccesibles();
}

// Removes the registered interfaces and leaves the list empty. A 0 marks a card whose interface
// was not requested, so there is nothing to delete.
void CuadriculaIconos::olvidarAccesibles()
{
    for (const unsigned id : std::as_const(_accesibles))
        if (id != 0)
            QAccessible::deleteAccessibleInterface(id);
    _accesibles.clear();
}

unsigned CuadriculaIconos::idAccesible(int indice) const
{
    // The list grows as needed, with zeros in the gaps: asking for index 3 first leaves 0 to 2
    // unregistered. An id then stays the same until fijar() forgets them.
    if (_accesibles.size() <= indice)
        _accesibles.resize(indice + 1, 0);
    unsigned& id = _accesibles[indice];
    if (id == 0)
        id = QAccessible::registerAccessibleInterface(
            new TarjetasIconosInterno::TarjetaAccesible(const_cast<CuadriculaIconos*>(this), indice));
    return id;
}

// Common exit for mouse and accessibility; an index outside the list is ignored.
void CuadriculaIconos::pulsar(int indice)
{
    if (indice >= 0 && indice < static_cast<int>(_tarjetas.size()))
        emit pulsada(indice);
}

void CuadriculaIconos::fijar(const QList<PunteroIcono>& visibles, int resaltado,
                             const std::optional<QString>& actual, const QStringList& grupos)
{
    using namespace TarjetasIconosInterno;
    const qint64 t = ahora();
    // The interfaces speak of positions in the old list, so they go before the cards change.
    olvidarAccesibles();
    std::vector<std::unique_ptr<TarjetaIcono>> viejas = std::move(_tarjetas);
    _tarjetas.clear();
    for (int i = 0; i < visibles.size(); ++i) {
        const PunteroIcono& icono = visibles[i];
        const bool esActual = actual && *actual == icono->id();
        // Sigue la del mismo icono (el mismo objeto: una definición que cambió se hace de nuevo) en su sitio.
        auto sigue = std::find_if(viejas.begin(), viejas.end(), [&](const std::unique_ptr<TarjetaIcono>& v) {
            // Cards already moved out remain in `viejas` as null, hence the first test. Position
            // counts too: a card that stays at index 2 keeps its state and does not enter again,
            // while an icon that shifts from 5 to 4 gets a new card and a new entrance.
            return v && v->indice() == i && v->icono() == icono && v->actual() == esActual;
        });
        if (sigue != viejas.end()) {
            (*sigue)->fijarResaltada(i == resaltado, t);
            _tarjetas.push_back(std::move(*sigue));
            continue;
        }
        _tarjetas.push_back(std::make_unique<TarjetaIcono>(icono, i, i == resaltado, esActual, t));
    }
    _grupos = grupos;
    // These entries hold plain pointers to cards that may be destroyed when this method ends. The
    // full update() below covers their areas.
    _zonasAntes.clear();
    _puntero.olvidar();
    update();
    despertar();
}

// An index that no card has, such as -1, simply turns the highlight off.
void CuadriculaIconos::fijarResaltado(int resaltado)
{
    using namespace TarjetasIconosInterno;
    const qint64 t = ahora();
    for (auto& tarjeta : _tarjetas) {
        if (tarjeta->resaltada() == (tarjeta->indice() == resaltado))
            continue;
        // Repainted before and after the change because the reach depends on the state: gaining
        // the highlight widens the margin from 8 to 26, and a single request could miss part of
        // the shadow.
        update(tarjeta->alcance().toAlignedRect());
        tarjeta->fijarResaltada(tarjeta->indice() == resaltado, t);
        update(tarjeta->alcance().toAlignedRect());
    }
    despertar();
}

void CuadriculaIconos::fijarVacio(const QString& texto)
{
    if (texto == _vacio)
        return;
    _vacio = texto;
    update();
}

int CuadriculaIconos::colocar(int ancho, int altoMinimo)
{
    using namespace TarjetasIconosInterno;
    // Each column takes 128 including its separation; the last one has no gap after it, so one
    // separation is added back. For a width of 540, (540 - 32 + 10) / 128 is 4.05, so 4 columns. A
    // very narrow width still gets one.
    _columnas = std::max(1, static_cast<int>(std::floor((ancho - 2 * margenLado + separacion) / 128)));
    // One entry per card in the same order, since the boxes returned by the layout are matched to
    // the cards by index. Without groups the entries are empty.
    QStringList grupoDe;
    for (const auto& t : _tarjetas)
        grupoDe.append(_grupos.isEmpty() ? QString() : PiezasSelectorIconos::grupoDe(*t->icono()));
    const FlujoTarjetas flujo =
        colocarFlujo(ancho, _columnas, grupoDe, _grupos,
                     {margenLado, margenArriba, margenAbajo, separacion, TarjetaIcono::alto, altoTitulo});
    // A null box leaves the card with the one it had.
    for (std::size_t i = 0; i < _tarjetas.size(); ++i)
        if (const QRectF& caja = flujo.cajas[static_cast<qsizetype>(i)]; !caja.isNull())
            _tarjetas[i]->fijarCaja(caja);
    _titulos.clear();
    for (const TituloFlujo& t : flujo.titulos)
        _titulos.append({t.grupo, t.tarjetas, t.caja});
    // The widget sets its own height to fit the content, rounded up, but not below the minimum
    // given, so a short list still fills that space.
    resize(ancho, std::max(altoMinimo, static_cast<int>(std::ceil(flujo.alto))));
    update();
    return _columnas;
}

// Tests the final boxes, not the shifted or lifted ones, so what lies under the pointer does not
// change while a card moves. Gaps and titles give no index.
std::optional<int> CuadriculaIconos::tarjetaEn(QPointF punto) const
{
    for (const auto& t : _tarjetas)
        if (t->caja().contains(punto))
            return t->indice();
    return std::nullopt;
}

// One animated card is enough to start the ticker, even if it is out of view; alFotograma() stops
// it again if nothing visible moves.
void CuadriculaIconos::despertar()
{
    using namespace TarjetasIconosInterno;
    const qint64 t = ahora();
    for (const auto& tarjeta : _tarjetas) {
        if (tarjeta->animada(t)) {
            if (!_ticker->activo())
                _ticker->iniciar();
            return;
        }
    }
}

QRect CuadriculaIconos::zonaMovil(const TarjetaIcono& tarjeta, qint64 ahoraMs) const
{
    if (!tarjeta.animada(ahoraMs))
        return {};
    // En reposo solo se mueve el icono vivo de la resaltada: solo su caja se repinta.
    return (tarjeta.soloIcono(ahoraMs) ? tarjeta.zonaIcono(ahoraMs) : tarjeta.alcance()).toAlignedRect();
}

void CuadriculaIconos::alFotograma()
{
    using namespace TarjetasIconosInterno;
    // Cada fotograma repinta lo que se mueve ahora y lo que se movía en el anterior. Lo que no se ve no
    // pide fotogramas: su entrada se mide por la hora y se pinta bien al desplazarse hasta ella.
    const qint64 t = ahora();
    // The part not hidden by the widget's ancestors, which inside a scroll area is the portion
    // scrolled into view.
    const QRect visible = visibleRegion().boundingRect();
    QRegion zona;
    // Needed for the last step: a card that has just finished no longer counts as moving, but its
    // previous area is repainted once more and so shows the final state.
    for (const auto& [tarjeta, antes] : _zonasAntes)
        zona += antes;
    std::vector<std::pair<const TarjetaIcono*, QRect>> ahoraZonas;
    for (const auto& tarjeta : _tarjetas) {
        if (!tarjeta->alcance().toAlignedRect().intersects(visible))
            continue;
        const QRect z = zonaMovil(*tarjeta, t);
        if (z.isEmpty())
            continue;
        ahoraZonas.emplace_back(tarjeta.get(), z);
        zona += z;
    }
    _zonasAntes = std::move(ahoraZonas);
    if (!zona.isEmpty())
        update(zona);
    // By now the final repaint has been requested, so stopping here does not lose it. despertar()
    // or paintEvent() will start the ticker again.
    if (_zonasAntes.empty())
        _ticker->detener();
}

void CuadriculaIconos::paintEvent(QPaintEvent* evento)
{
    using namespace TarjetasIconosInterno;
    QPainter p(this);
    p.fillRect(evento->rect(), QColor::fromRgba(TSel::panel));
    const qint64 t = ahora();
    const QRegion& zona = evento->region();
    // With no cards, the message is centred as a block: the 44 glyph, a gap of 10 and the text,
    // which therefore starts 54 below the top of the block. With no message either, just the
    // background remains.
    if (_tarjetas.empty()) {
        if (_vacio.isEmpty())
            return;
        p.setRenderHint(QPainter::Antialiasing);
        const QPointF centro = QRectF(rect()).center();
        const QFont fuente = Tokens::fuente(13.5);
        const double altoTexto = QFontMetricsF(fuente).height();
        const double arriba = centro.y() - (44 + 10 + altoTexto) / 2;
        sinResultados.pintar(p, QRectF(centro.x() - 22, arriba, 44, 44), 44,
                             QColor::fromRgba(TSel::sinResultados));
        p.setFont(fuente);
        p.setPen(QColor::fromRgba(TSel::pista));
        p.drawText(QRectF(margenLado, arriba + 54, width() - 2 * margenLado, altoTexto), Qt::AlignCenter,
                   _vacio);
        return;
    }
    p.setRenderHint(QPainter::Antialiasing);
    //   ▣  SALAS  ·  12  ────────────────────────  14 arriba, 15 la fila, 8 abajo
    for (const Titulo& titulo : std::as_const(_titulos)) {
        if (!zona.intersects(titulo.caja.toAlignedRect()))
            continue;
        const auto [icono, contorno] = PiezasSelectorIconos::_iconoGrupo(titulo.grupo);
        const QRectF fila(titulo.caja.left(), titulo.caja.top() + 14, titulo.caja.width(), 15);
        icono.pintar(p, QRectF(fila.left(), fila.top(), 15, 15), 15, QColor::fromRgba(TSel::pista),
                     !contorno);
        const QFont fuente = Tokens::fuente(10.5, 700, 0.8);
        const QString texto = titulo.grupo.toUpper() + u"  ·  "_s + QString::number(titulo.cuenta);
        const double anchoTexto = std::ceil(QFontMetricsF(fuente).horizontalAdvance(texto));
        p.setFont(fuente);
        p.setPen(QColor::fromRgba(TSel::pista));
        // The text starts at 21, the 15 of the glyph plus 6. The extra 1 of width guards against
        // clipping from rounding.
        p.drawText(QRectF(fila.left() + 21, fila.top(), anchoTexto + 1, 15), Qt::AlignVCenter | Qt::AlignLeft,
                   texto);
        const double x = fila.left() + 21 + anchoTexto + 10;
        // A long title may leave no room for the line, which is then omitted instead of getting a
        // negative width.
        if (x < fila.right())
            p.fillRect(QRectF(x, fila.center().y() - 0.5, fila.right() - x, 1),
                       QColor::fromRgba(TSel::lineaTitulo));
    }
    // The shadows go in a pass of their own, before the card bodies; otherwise the shadow of one
    // card would fall on top of a neighbour already painted.
    for (const auto& tarjeta : _tarjetas)
        if (zona.intersects(tarjeta->alcance().toAlignedRect()))
            tarjeta->pintarSombra(p, t);
    bool moviendose = false;
    for (const auto& tarjeta : _tarjetas) {
        // La tarjeta (sin su sombra, ya pintada) con lo que sube y crece su icono.
        const QRectF cuerpo = tarjeta->caja().adjusted(-2, -4, 2, 2);
        if (zona.intersects(cuerpo.toAlignedRect())) {
            tarjeta->pintar(p, t);
            moviendose = moviendose || tarjeta->animada(t);
        }
    }
    // alFotograma() ignores cards out of view and may have stopped the ticker. When scrolling
    // brings a moving card in, its paint starts the frames again.
    if (moviendose && !_ticker->activo())
        _ticker->iniciar();
}

void CuadriculaIconos::mouseMoveEvent(QMouseEvent* evento)
{
    _puntero.mover(evento->position());
}

void CuadriculaIconos::mousePressEvent(QMouseEvent* evento)
{
    _puntero.pulsar(*evento);
}

// The click is decided on release, and only when the pointer helper returns a card.
void CuadriculaIconos::mouseReleaseEvent(QMouseEvent* evento)
{
    if (const std::optional<int> tocada = _puntero.soltar(*evento))
        pulsar(*tocada);
}

void CuadriculaIconos::leaveEvent(QEvent*)
{
    _puntero.salir();
}

// ─── Vista de estados ───────────────────────────────────────────────────────────────────────────

namespace TarjetasIconosInterno {
constexpr double ladoEstados = 44;
constexpr double altoFicha = 20;
constexpr double entreFichas = 5;
constexpr qint64 duracionFichaMs = 200;
QFont fuenteFicha(bool elegida)
{
    return Tokens::fuente(10.5, elegida ? 700 : 500);
}
// Measured in the weight it will be drawn with, plus 8 on each side. The chosen chip is bold, so a
// change of state alters the widths and shifts the chips after it.
double anchoFicha(const VarianteIcono& v, bool elegida)
{
    return std::ceil(
               QFontMetricsF(fuenteFicha(elegida)).horizontalAdvance(PiezasSelectorIconos::textoFicha(v))) +
           16;
}
} // namespace TarjetasIconosInterno

EstadosIcono::EstadosIcono(PunteroIcono icono, QSizeF tamano, int clave, qint64 ahoraMs,
                           std::function<void()> alCambiar)
    : NodoDiagrama(QRectF(QPointF(), tamano)), _icono(std::move(icono)),
      _contexto(std::make_unique<QObject>()), _alCambiar(std::move(alCambiar)),
      _cambioMs(ahoraMs - TarjetasIconosInterno::duracionFichaMs)
{
    using namespace TarjetasIconosInterno;
    // The parameter hides the inherited member of the same name, hence the `this`.
    this->clave = QString::number(clave);
    // Begins with the first variant, so the icon must have at least one. _cambioMs was set 200 ms
    // in the past so that the first chip appears already chosen, without a transition.
    _vivo = std::make_unique<IconoVivo>(
        entradaVivo(_icono, _icono->variantes().front(), false, ladoEstados - 6), ahoraMs);
    _vivo->fijarRect(QRectF(0, 0, ladoEstados - 6, ladoEstados - 6));
    // With a single state there is nothing to cycle through and no timer is set.
    if (_icono->variantes().size() > 1)
        programar();
}

// The pending callback captures `this`, so it must not outlive the node.
EstadosIcono::~EstadosIcono()
{
    if (_temporizador)
        Reloj::actual().cancelar(*_temporizador);
}

// Each firing shows the next state and sets the timer again. The stored id is cleared first, since
// it belongs to a timer that has already fired. With three states the index goes 0, 1, 2 and back
// to 0.
void EstadosIcono::programar()
{
    _temporizador = Reloj::actual().programar(periodo, _contexto.get(), [this] {
        _temporizador.reset();
        const qint64 t = Reloj::actual().monotonoMs().count();
        mostrar((_indice + 1) % static_cast<int>(_icono->variantes().size()), t);
        programar();
    });
}

void EstadosIcono::mostrar(int indice, qint64 ahoraMs)
{
    using namespace TarjetasIconosInterno;
    // Showing the same state again must not restart its transition or notify.
    if (indice == _indice)
        return;
    // Saved before _indice is overwritten: pintar() needs the previous chip to fade it out while
    // the new one fades in.
    _fichaAntes = _indice;
    _indice = indice;
    _cambioMs = ahoraMs;
    _vivo->fijar(entradaVivo(_icono, _icono->variantes()[indice], false, ladoEstados - 6), ahoraMs);
    if (_alCambiar)
        _alCambiar();
}

// A touch ends the automatic cycling, because programar() is not called again. This holds even
// when the touched state is already on view, but an index out of range leaves the cycle running.
void EstadosIcono::tocar(int indice, qint64 ahoraMs)
{
    if (indice < 0 || indice >= _icono->variantes().size())
        return;
    if (_temporizador)
        Reloj::actual().cancelar(*_temporizador);
    _temporizador.reset();
    mostrar(indice, ahoraMs);
}

// Gaps go between chips, not after the last: widths of 50, 60 and 40 add up to 160. It does not
// depend on the scroll.
double EstadosIcono::anchoFichas() const
{
    using namespace TarjetasIconosInterno;
    double x = 0;
    for (int i = 0; i < _icono->variantes().size(); ++i)
        x += anchoFicha(_icono->variantes()[i], i == _indice) + (i > 0 ? entreFichas : 0);
    return x;
}

QList<QRectF> EstadosIcono::fichas() const
{
    using namespace TarjetasIconosInterno;
    // La fila va 12 a la derecha de la caja, 4 bajo el nombre (13 en negrita), centrada la columna.
    const double altoNombre = std::ceil(QFontMetricsF(Tokens::fuente(13, 700)).height());
    // Name, gap of 4 and chips are centred as one block. With a height of 44 and a name 16 high,
    // the block is 40, its top is at 2 and the chips start at 22.
    const double arriba = (_rect.height() - (altoNombre + 4 + altoFicha)) / 2 + altoNombre + 4;
    QList<QRectF> cajas;
    // The boxes already include the scroll, so painting and hit testing agree; chips scrolled to
    // the left may lie under the icon.
    double x = ladoEstados + 12 - _desplazamiento;
    for (int i = 0; i < _icono->variantes().size(); ++i) {
        const double w = anchoFicha(_icono->variantes()[i], i == _indice);
        cajas.append(QRectF(x, arriba, w, altoFicha));
        x += w + entreFichas;
    }
    return cajas;
}

std::optional<int> EstadosIcono::fichaEn(QPointF local) const
{
    using namespace TarjetasIconosInterno;
    // Scrolled chips can reach under the icon, where pintar() clips them; without this test they
    // would still respond there.
    if (local.x() < ladoEstados + 12)
        return std::nullopt;
    const QList<QRectF> cajas = fichas();
    for (int i = 0; i < cajas.size(); ++i)
        if (cajas[i].contains(local))
            return i;
    return std::nullopt;
}

void EstadosIcono::desplazar(double dx)
{
    using namespace TarjetasIconosInterno;
    // What does not fit to the right of the icon. In a node 250 wide there are 250 - 56 = 194 for
    // the chips, so 300 of them can scroll up to 106; if they fit, the limit is 0. A positive `dx`
    // moves the chips left.
    const double sobra = std::max(0.0, anchoFichas() - (_rect.width() - ladoEstados - 12));
    _desplazamiento = std::clamp(_desplazamiento + dx, 0.0, sobra);
}

bool EstadosIcono::animado(qint64 ahoraMs) const
{
    using namespace TarjetasIconosInterno;
    // Either the live icon is moving or the chips are still changing. With animations off the
    // second does not count, as pintar() then shows the end of the transition.
    return _vivo->animado(ahoraMs) || (ahoraMs - _cambioMs < duracionFichaMs && !sinMovimiento());
}

void EstadosIcono::pintar(QPainter& p, const ContextoPintura& c)
{
    using namespace TarjetasIconosInterno;
    p.setRenderHint(QPainter::Antialiasing);
    const double medio = _rect.height() / 2;
    const QRectF caja(0, medio - ladoEstados / 2, ladoEstados, ladoEstados);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(TSel::fondoEstados));
    p.drawRoundedRect(caja, 11, 11);
    p.save();
    p.translate(caja.topLeft() + QPointF(3, 3));
    _vivo->pintar(p, c);
    p.restore();
    const double x0 = ladoEstados + 12;
    const double ancho = std::max(0.0, _rect.width() - x0);
    const QFont fuenteNombre = Tokens::fuente(13, 700);
    const double altoNombre = std::ceil(QFontMetricsF(fuenteNombre).height());
    const double arriba = (_rect.height() - (altoNombre + 4 + altoFicha)) / 2;
    p.setFont(fuenteNombre);
    p.setPen(QColor::fromRgba(TSel::texto));
    p.drawText(QRectF(x0, arriba, ancho, altoNombre), Qt::AlignVCenter | Qt::AlignLeft,
               QFontMetricsF(fuenteNombre).elidedText(_icono->nombre(), Qt::ElideRight, ancho));
    // Las fichas, recortadas a su fila: la que se enseña pasa a su aspecto en 200 ms.
    const double t = sinMovimiento() ? 1.0 : tramo(c.tiempoMs, _cambioMs, duracionFichaMs);
    const QList<QRectF> cajas = fichas();
    p.save();
    // The clip keeps scrolled chips off the icon and inside the node, with one pixel to spare
    // above and below.
    p.setClipRect(QRectF(x0, arriba + altoNombre + 4 - 1, ancho, altoFicha + 2));
    for (int i = 0; i < cajas.size(); ++i) {
        // The new chip gains what the previous one loses: 50 ms into the change they are at 0.25
        // and 0.75, and the rest stay at 0.
        const double elegida = i == _indice ? t : (i == _fichaAntes ? 1 - t : 0.0);
        // Half a pixel inwards, so that the 1 wide border stays within the chip's box.
        const QRectF f = cajas[i].adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(
            Tokens::mezclar(TSel::bordeChip, sobreBlanco(TSel::acento, TSel::alfaBordeChip).rgba(), elegida),
            1));
        p.setBrush(Tokens::mezclar(TSel::tarjeta, sobreBlanco(TSel::acento, TSel::alfaChip).rgba(), elegida));
        p.drawRoundedRect(f, 10, 10);
        // The weight changes at once, not gradually, because fichas() has already measured the
        // boxes with the new choice.
        p.setFont(fuenteFicha(i == _indice));
        p.setPen(Tokens::mezclar(TSel::textoChip, TSel::acento, elegida));
        p.drawText(cajas[i], Qt::AlignCenter, PiezasSelectorIconos::textoFicha(_icono->variantes()[i]));
    }
    p.restore();
}
