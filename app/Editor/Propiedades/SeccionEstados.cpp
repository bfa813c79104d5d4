/*
 * Builds the rows with which the panel edits an element's conditional rules, each one a condition
 * plus the effects it switches on. `SeccionEstados::filas` turns every rule into a
 * `TarjetaEstado`, then adds the button for a further rule and one test field per distinct source.
 * A card holds no rules of its own: its controls derive a new `EstadoElemento` with the free
 * functions and hand it to a callback, which rereads the element's list, replaces that position
 * and writes it through `Edicion::actualizarElemento`. Cards show a change when `fijar` runs again
 * with new entries. Test values held by the controller decide which cards are highlighted.
 */
#include "SeccionEstados.h"

#include "CamposPropiedades.h"
#include "FilasElemento.h"
#include "FilasTipo.h"
#include "SeccionRelleno.h"
#include "SeccionesPropiedades.h"

#include "Diagrama/Documento/ElementoBoton.h"
#include "Diagrama/Documento/ElementoTexto.h"
#include "Diagrama/Documento/TextoConValores.h"
#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "TokensEstadosPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace Propiedades {

namespace SeccionEstadosInterno {
namespace TE = TokensEstadosPanel;

// Los valores de partida de los efectos (colores del documento, no de la interfaz).
constexpr QRgb colorTextoInicial = TE::colorTextoInicial;
constexpr QRgb rellenoInicial = TE::rellenoInicial;
constexpr QRgb bordeInicial = TE::bordeInicial;
// A fraction from 0 to 1, as the document stores it; the card's slider multiplies by 100, so a
// newly switched on opacity reads 40%.
constexpr double opacidadInicial = 0.4;

constexpr IconoMaterial medidor{0xe9e4}; // speed
constexpr IconoMaterial funcion{0xe24a}; // functions
constexpr IconoMaterial mas{0xe145};     // add

// Joins prefix, element id and position: "estado_", "a7" and 2 give "estado_a7_2". It names the
// row of a card and also groups the successive edits of one slider or text field, so two rules of
// the same element never share a key under one prefix.
QString clavePosicion(const QString& prefijo, const QString& id, int posicion)
{
    return prefijo + id + u'_' + QString::number(posicion);
}

// The colour goes into `WindowText`, the palette role a `QLabel` paints its text with, so no style
// sheet is needed.
QLabel* etiquetaCon(const QString& texto, const QFont& fuente, QRgb color, QWidget* padre = nullptr)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(fuente);
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(p);
    return l;
}

// Un número escrito, entero si lo es (el documento lo guarda en la misma forma).
Numero numeroEscrito(double v)
{
    // The bound of 1e15 stays under 2^53, where a double still holds each integer exactly, and
    // well inside `qint64`, so the cast loses nothing. 3.0 becomes the integer 3, 2.5 stays real,
    // and NaN or infinity skip the cast, which would be undefined for them.
    if (std::isfinite(v) && v == std::trunc(v) && std::abs(v) < 1e15)
        return Numero::entero(static_cast<qint64>(v));
    return Numero::real(v);
}
} // namespace SeccionEstadosInterno

namespace SEI = SeccionEstadosInterno;

// ─── Las reglas ──────────────────────────────────────────────────────────────────────────────────

namespace Efectos {

// The same text serves as the chip's caption, its accessible name, the basis of its width and the
// label of the colour rows, so a longer wording also widens the chip.
QString etiqueta(Efecto efecto)
{
    switch (efecto) {
    case Efecto::ocultar:
        return u"Ocultar"_s;
    case Efecto::parpadear:
        return u"Parpadear"_s;
    case Efecto::animacion:
        return u"Animación"_s;
    case Efecto::colorTexto:
        return u"Color de texto"_s;
    case Efecto::relleno:
        return u"Relleno"_s;
    case Efecto::borde:
        return u"Borde"_s;
    case Efecto::opacidad:
        return u"Opacidad"_s;
    case Efecto::texto:
        return u"Texto"_s;
    }
    return {};
}

IconoMaterial icono(Efecto efecto)
{
    switch (efecto) {
    case Efecto::ocultar:
        return IconoMaterial{0xe8f5}; // visibility_off
    case Efecto::parpadear:
        return IconoMaterial{0xe3e7}; // flash_on
    case Efecto::animacion:
        return IconoMaterial{0xe71c}; // animation
    case Efecto::colorTexto:
        return IconoMaterial{0xe23c}; // format_color_text
    case Efecto::relleno:
        return IconoMaterial{0xe23a}; // format_color_fill
    case Efecto::borde:
        return IconoMaterial{0xe22b}; // border_color
    case Efecto::opacidad:
        return IconoMaterial{0xe91c}; // opacity
    case Efecto::texto:
        return IconoMaterial{0xe262}; // text_fields
    }
    return {};
}

// The order of this list is the order of the chips on the card. Text colour is offered just to
// elements that have a text style, and replacement text to text and button elements; the other six
// effects go to every element.
QList<Efecto> para(const ElementoDiagrama& elemento)
{
    QList<Efecto> efectos{Efecto::ocultar, Efecto::parpadear, Efecto::animacion};
    if (estiloTextoDe(elemento))
        efectos.append(Efecto::colorTexto);
    efectos.append({Efecto::relleno, Efecto::borde, Efecto::opacidad});
    if (elemento.clase() == TipoElemento::texto || elemento.clase() == TipoElemento::boton)
        efectos.append(Efecto::texto);
    return efectos;
}

// Apart from the two flags, an effect is on when its optional holds a value, whatever that value
// is: an opacity of 1 or an empty text still counts as active. `alternar` and the card's detail
// rows both rely on this reading.
bool activo(Efecto efecto, const EstadoElemento& e)
{
    switch (efecto) {
    case Efecto::ocultar:
        return e.ocultar();
    case Efecto::parpadear:
        return e.parpadear();
    case Efecto::animacion:
        return e.animacion().has_value();
    case Efecto::colorTexto:
        return e.colorTexto().has_value();
    case Efecto::relleno:
        return e.relleno().has_value();
    case Efecto::borde:
        return e.bordeColor().has_value();
    case Efecto::opacidad:
        return e.opacidad().has_value();
    case Efecto::texto:
        return e.texto().has_value();
    }
    return false;
}

// Returns a changed copy and leaves `e` as it was. Optional effects are switched off with their
// own `quitar…` flag, because a field left out of `copyWith` means "keep what there is". Switching
// off discards the value: an opacity set to 0.7, switched off and on again, comes back as 0.4.
EstadoElemento alternar(Efecto efecto, const EstadoElemento& e, const ElementoDiagrama& elemento)
{
    const bool encender = !activo(efecto, e);
    switch (efecto) {
    case Efecto::ocultar:
        return e.copyWith({.ocultar = encender});
    case Efecto::parpadear:
        return e.copyWith({.parpadear = encender});
    case Efecto::animacion:
        if (!encender)
            return e.copyWith({.quitarAnimacion = true});
        // The 0.6 is the intensity, which the card's slider shows as 60%.
        return e.copyWith(
            {.animacion = AnimacionContinua(TipoAnimContinua::temblar, VelocidadAnimacion::normal, 0.6, 0)});
    case Efecto::colorTexto:
        return encender ? e.copyWith({.colorTexto = SEI::colorTextoInicial})
                        : e.copyWith({.quitarColorTexto = true});
    case Efecto::relleno:
        return encender ? e.copyWith({.relleno = SEI::rellenoInicial}) : e.copyWith({.quitarRelleno = true});
    case Efecto::borde:
        return encender ? e.copyWith({.bordeColor = SEI::bordeInicial})
                        : e.copyWith({.quitarBordeColor = true});
    case Efecto::opacidad:
        return encender ? e.copyWith({.opacidad = SEI::opacidadInicial})
                        : e.copyWith({.quitarOpacidad = true});
    case Efecto::texto: {
        if (!encender)
            return e.copyWith({.quitarTexto = true});
        // The replacement starts as the element's own text, so switching the effect on changes
        // nothing visible until the user edits it. For an element that is neither text nor button
        // it would start empty.
        QString actual;
        if (const auto* t = dynamic_cast<const ElementoTexto*>(&elemento))
            actual = t->texto();
        else if (const auto* b = dynamic_cast<const ElementoBoton*>(&elemento))
            actual = b->texto();
        return e.copyWith({.texto = actual});
    }
    }
    return e;
}

} // namespace Efectos

// These are the animations a rule can choose, in the order the drop-down shows them. The list is
// built once on first use and returned by reference, so callers must not expect to alter it. A
// type added here also needs its icon in `iconoAnimacion`.
const QList<TipoAnimContinua>& animacionesEstado()
{
    static const QList<TipoAnimContinua> tipos{
        TipoAnimContinua::latir,  TipoAnimContinua::flotar,     TipoAnimContinua::balancear,
        TipoAnimContinua::girar,  TipoAnimContinua::temblar,    TipoAnimContinua::respirar,
        TipoAnimContinua::brillo, TipoAnimContinua::resplandor, TipoAnimContinua::rebotar};
    return tipos;
}

IconoMaterial iconoAnimacion(TipoAnimContinua tipo)
{
    switch (tipo) {
    case TipoAnimContinua::latir:
        return IconoMaterial{0xe87d}; // favorite
    case TipoAnimContinua::flotar:
        return IconoMaterial{0xe8d5}; // swap_vert
    case TipoAnimContinua::balancear:
        return IconoMaterial{0xe8d4}; // swap_horiz
    case TipoAnimContinua::girar:
        return IconoMaterial{0xe5d5}; // refresh
    case TipoAnimContinua::temblar:
        return IconoMaterial{0xe62d}; // vibration
    case TipoAnimContinua::respirar:
        return IconoMaterial{0xea78}; // self_improvement
    case TipoAnimContinua::brillo:
        return IconoMaterial{0xe430}; // wb_sunny
    case TipoAnimContinua::resplandor:
        return IconoMaterial{0xe3e4}; // flare
    case TipoAnimContinua::rebotar:
        return IconoMaterial{0xea16}; // height
    }
    return {};
}

// Fixes both which operators the card offers and their order; the drop-down stores each one as its
// enum value cast to `int`, not as its index in this list.
const QList<OperadorRegla>& operadoresRegla()
{
    static const QList<OperadorRegla> operadores{
        OperadorRegla::igual, OperadorRegla::distinto,   OperadorRegla::mayor, OperadorRegla::mayorIgual,
        OperadorRegla::menor, OperadorRegla::menorIgual, OperadorRegla::entre};
    return operadores;
}

QString opcionOperador(OperadorRegla operador)
{
    return simboloOperador(operador) + u"  "_s + etiquetaOperador(operador);
}

// The new rule inherits the last one's operator and continues its series of values, so several
// levels can be added in a row. It starts with a border colour, which gives it one active effect
// from the outset instead of an empty card.
EstadoElemento nuevoEstado(const QList<EstadoElemento>& estados, const ReferenciaParametro& fuente)
{
    const OperadorRegla operador = estados.isEmpty() ? OperadorRegla::igual : estados.last().operador();
    // Takes the next whole number above the last value: 3 gives 4, 2.7 gives 3 and -0.5 gives 0.
    // With no earlier rule it starts at 1.
    const double valor = estados.isEmpty() ? 1.0 : std::floor(estados.last().valor().valor()) + 1.0;
    return EstadoElemento().copyWith({.fuente = fuente,
                                      .operador = operador,
                                      .valor = Numero::entero(static_cast<qint64>(valor)),
                                      .ocultar = false,
                                      .parpadear = false,
                                      .bordeColor = SEI::bordeInicial});
}

// Keeps the second limit in step with the operator. Leaving `entre` drops it; entering `entre`
// keeps one that already exists and otherwise invents it 10 above the first, so 5 becomes "5 to
// 15".
EstadoElemento conOperador(const EstadoElemento& estado, OperadorRegla operador)
{
    if (operador != OperadorRegla::entre)
        return estado.copyWith({.operador = operador, .quitarValor2 = true});
    if (estado.valor2())
        return estado.copyWith({.operador = operador});
    const double v = estado.valor().valor() + 10;
    // Adding in integers keeps an integer limit stored as an integer, so 5 yields 15 and not a
    // real 15.0; 2.5 takes the other path and yields 12.5.
    const Numero segundo =
        estado.valor().esEntero() ? Numero::entero(estado.valor().comoEntero() + 10) : Numero::real(v);
    return estado.copyWith({.operador = operador, .valor2 = segundo});
}

// Returns the list with one rule shifted by `paso`; a position outside it gives the list back
// unchanged. Order matters to the user, since the help text says the lower rule wins a clash.
QList<EstadoElemento> moverEstado(const QList<EstadoElemento>& estados, int posicion, int paso)
{
    if (posicion < 0 || posicion >= estados.size())
        return estados;
    QList<EstadoElemento> lista = estados;
    const EstadoElemento movido = lista.takeAt(posicion);
    // After `takeAt` the list is one shorter, so its size is the last index of the original and a
    // valid place to insert. In [A, B, C], moving A by 1 gives [B, A, C]; moving C by 1 clamps 3
    // to 2 and leaves the order as it was.
    lista.insert(std::clamp(posicion + paso, 0, static_cast<int>(lista.size())), movido);
    return lista;
}

// A rule without a source, or whose source has no value in the resolver, is not met. That differs
// from comparing with zero, which could light up a rule such as "less than 5" with nothing to
// measure.
bool estadoSeCumple(const EstadoElemento& estado, const ResolutorValores& resolutor)
{
    if (!estado.fuente())
        return false;
    const std::optional<double> v = resolutor.valor(*estado.fuente());
    if (!v)
        return false;
    return cumpleCondicion(estado.operador(), estado.valor().valor(),
                           estado.valor2() ? std::optional<double>(estado.valor2()->valor()) : std::nullopt,
                           *v);
}

// Expects the rule numbers as the user sees them, counted from 1. An empty list gives "No se
// cumple ninguna", [2] gives "Se cumple la 2" and [1, 3] gives "Se cumplen la 1, 3".
QString pistaEstados(const QList<int>& numeros)
{
    if (numeros.isEmpty())
        return u"No se cumple ninguna"_s;
    QStringList textos;
    for (int n : numeros)
        textos.append(QString::number(n));
    return u"Se cumple"_s + (numeros.size() >= 2 ? u"n"_s : QString()) + u" la "_s + textos.join(u", "_s);
}

// Two references are the same source when their `clave()` matches. The first one met is kept, so
// the test fields follow the order of the rules; rules without a source add nothing.
QList<ReferenciaParametro> fuentesDistintas(const QList<EstadoElemento>& estados)
{
    QList<ReferenciaParametro> fuentes;
    QSet<QString> vistas;
    for (const EstadoElemento& e : estados)
        if (e.fuente() && !vistas.contains(e.fuente()->clave())) {
            vistas.insert(e.fuente()->clave());
            fuentes.append(*e.fuente());
        }
    return fuentes;
}

// ─── La ficha de un efecto ───────────────────────────────────────────────────────────────────────

ChipEfecto::ChipEfecto(Efecto efecto, QWidget* padre)
    : QAbstractButton(padre), _efecto(efecto), _anim(new Animacion(duracion, this))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(Efectos::etiqueta(efecto));
    _anim->setValor(0);
    connect(_anim, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_alPulsar) {
            // Calls a local copy, because the action may lead back to `fijar` and replace
            // `_alPulsar`; a `std::function` must not be destroyed while it is running. The other
            // controls here that store a callback do the same.
            const auto pulsar = _alPulsar;
            pulsar();
        }
    });
}

// The callback is replaced on every call, even if the state is the same, since it may have
// captured newer data. The colour transition starts just when `activo` really changes.
void ChipEfecto::fijar(bool activo, std::function<void()> alPulsar)
{
    _alPulsar = std::move(alPulsar);
    if (activo == _activo)
        return;
    _activo = activo;
    // A chip that is not on screen, or with animations turned off, jumps straight to its final
    // value, so a card does not open with its chips still fading in.
    if (isVisible() && !Movimiento::instancia().animacionesDesactivadas())
        _anim->animarHasta(activo ? 1 : 0);
    else
        _anim->setValor(activo ? 1 : 0);
    update();
}

QSize ChipEfecto::sizeHint() const
{
    const QFontMetricsF m(Tokens::fuente(11.5, 600));
    // Left margin 10, icon 14, gap 5, the text and right margin 10. `paintEvent` starts the text
    // at 29, which is the first three added up, so these numbers have to change together.
    return {qCeil(10 + 14 + 5 + m.horizontalAdvance(Efectos::etiqueta(_efecto)) + 10), 28};
}

void ChipEfecto::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = _anim->valorCurvado();
    // The half pixel inset centres the 1 pixel outline on whole pixels; on the bare rectangle half
    // of the stroke would fall outside the widget and be cut.
    const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setBrush(Tokens::mezclar(SEI::TE::fondoFicha,
                               Tokens::conAlfa(SEI::TE::acento, SEI::TE::alfaFichaActiva).rgba(), t));
    // At rest the pen is left out altogether; as `t` grows the border fades in along with the
    // fill, the icon and the text, all driven by the same value.
    p.setPen(t > 0 ? QPen(Tokens::conAlfa(SEI::TE::acento, SEI::TE::alfaBordeFicha * t), 1)
                   : QPen(Qt::NoPen));
    p.drawRoundedRect(caja, caja.height() / 2, caja.height() / 2);
    const QColor icono = Tokens::mezclar(SEI::TE::iconoFicha, SEI::TE::acento, t);
    const QColor texto = Tokens::mezclar(SEI::TE::textoFicha, SEI::TE::acento, t);
    Efectos::icono(_efecto).pintar(p, QRectF(10, (height() - 14) / 2.0, 14, 14), 14, icono);
    p.setFont(Tokens::fuente(11.5, 600));
    p.setPen(texto);
    // Reserves 8 on the right where `sizeHint` counted 10, so the text has 2 spare pixels against
    // rounding in the font metrics.
    p.drawText(QRectF(29, 0, width() - 29 - 8, height()), Qt::AlignLeft | Qt::AlignVCenter,
               Efectos::etiqueta(_efecto));
}

// ─── El deslizador de porcentaje ─────────────────────────────────────────────────────────────────

DeslizadorSimple::DeslizadorSimple(QString etiqueta, QWidget* padre)
    : QWidget(padre), _barra(new BarraDeslizador(this)),
      _valor(SEI::etiquetaCon({}, Tokens::fuente(12.5), SEI::TE::texto))
{
    auto* nombre = SEI::etiquetaCon(etiqueta, Tokens::fuente(12.5), SEI::TE::texto, this);
    nombre->setFixedWidth(70);
    _valor->setParent(this);
    _valor->setFixedWidth(36);
    _valor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _barra->alMover = [this](double v) {
        if (_alCambiar) {
            const auto cambiar = _alCambiar;
            cambiar(v);
        }
    };
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(6);
    capa->addWidget(nombre);
    capa->addWidget(_barra, 1);
    capa->addWidget(_valor);
}

// Works in percent, not in fractions: callers multiply by 100 on the way in and divide on the way
// back. Values outside 0 to 100 are clamped. The figure on the right is written here and not while
// dragging, so it follows the bar once the caller passes the new value back.
void DeslizadorSimple::fijar(double porcentaje, std::function<void(double)> alCambiar)
{
    _alCambiar = std::move(alCambiar);
    const double v = std::clamp(porcentaje, 0.0, 100.0);
    _barra->fijar(v, 0, 100);
    _valor->setText(QString::number(qRound(v)) + u'%');
}

QString DeslizadorSimple::textoValor() const
{
    return _valor->text();
}

// ─── El botón de la fuente ───────────────────────────────────────────────────────────────────────

BotonFuenteEstado::BotonFuenteEstado(QWidget* padre) : QAbstractButton(padre), _icono(SEI::medidor)
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setToolTip(u"Cambiar de qué valor depende"_s);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_alPulsar) {
            const auto pulsar = _alPulsar;
            pulsar();
        }
    });
}

void BotonFuenteEstado::fijar(const std::optional<ReferenciaParametro>& fuente,
                              std::function<void()> alPulsar)
{
    _alPulsar = std::move(alPulsar);
    // An empty callback disables the button, which is how a card shows that there is no way to
    // choose a source; `paintEvent` then greys the icon but leaves the text colour alone.
    setEnabled(static_cast<bool>(_alPulsar));
    _icono = fuente && fuente->esCalculado() ? SEI::funcion : SEI::medidor;
    // Three cases: no source asks the user to choose one, a source with an empty name falls back
    // to "Parámetro", and otherwise its name is shown.
    const QString texto = !fuente                      ? u"Elegir valor…"_s
                          : fuente->nombre().isEmpty() ? u"Parámetro"_s
                                                       : fuente->nombre();
    if (text() != texto) {
        setText(texto);
        setAccessibleName(texto);
        updateGeometry();
    }
    update();
}

QSize BotonFuenteEstado::sizeHint() const
{
    // The width is a small fixed base and not that of the text: the card's header gives this
    // button the stretch, and `paintEvent` elides a name that does not fit. A long name therefore
    // cannot widen the panel.
    return {60, 26};
}

void BotonFuenteEstado::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor color = QColor::fromRgba(isEnabled() ? SEI::TE::acento : Tokens::iconoDeshabilitado);
    _icono.pintar(p, QRectF(0, (height() - 16) / 2.0, 16, 16), 16, color);
    const QFont f = Tokens::fuente(13, 600);
    p.setFont(f);
    p.setPen(QColor::fromRgba(SEI::TE::texto));
    // The icon's 16 plus a gap of 5.
    const double x = 21;
    p.drawText(QRectF(x, 0, width() - x, height()), Qt::AlignLeft | Qt::AlignVCenter,
               QFontMetricsF(f).elidedText(text(), Qt::ElideRight, width() - x));
}

// ─── Las fichas en líneas ────────────────────────────────────────────────────────────────────────

FlujoFichas::FlujoFichas(QWidget* padre) : QWidget(padre)
{
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a layout would not ask the widget for `heightForWidth`, and the chips that
    // wrap to a second line would be cut off.
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

// With the same effects in the same order the existing chips stay, so refreshing a card does not
// interrupt their colour transitions. A different list destroys them all and creates new ones, so
// pointers obtained earlier from `ficha` or `fichas` stop being valid.
void FlujoFichas::ponerFichas(const QList<Efecto>& efectos)
{
    QList<Efecto> actuales;
    for (const ChipEfecto* f : _fichas)
        actuales.append(f->efecto());
    if (actuales == efectos)
        return;
    qDeleteAll(_fichas);
    _fichas.clear();
    for (Efecto e : efectos) {
        auto* f = new ChipEfecto(e, this);
        // A child created when its parent is already visible stays hidden until it is shown
        // explicitly.
        f->show();
        _fichas.append(f);
    }
    colocar(width(), true);
    updateGeometry();
}

// Measures and places with the same loop, so the height announced to the layout matches what is
// drawn. With a width of 200 and chips 80, 70 and 60 wide, the third would end at 218, so it drops
// to y = 32 and the result is 60. With no chips it returns 0.
int FlujoFichas::colocar(int ancho, bool mover) const
{
    constexpr int hueco = 4;
    int x = 0;
    int y = 0;
    int altoLinea = 0;
    for (ChipEfecto* f : _fichas) {
        const QSize s = f->sizeHint();
        // The `x > 0` test keeps a chip wider than the whole line from wrapping for ever lower: it
        // stays first on its own line and overflows it.
        if (x > 0 && x + s.width() > ancho) {
            x = 0;
            y += altoLinea + hueco;
            altoLinea = 0;
        }
        if (mover)
            f->setGeometry(x, y, s.width(), s.height());
        x += s.width() + hueco;
        altoLinea = std::max(altoLinea, s.height());
    }
    return y + altoLinea;
}

int FlujoFichas::heightForWidth(int ancho) const
{
    return colocar(ancho, false);
}

QSize FlujoFichas::sizeHint() const
{
    // Before the first layout there is no useful width, so the height is estimated for 240.
    return {200, heightForWidth(width() > 0 ? width() : 240)};
}

void FlujoFichas::resizeEvent(QResizeEvent*)
{
    colocar(width(), true);
}

// ─── La tarjeta de un estado ─────────────────────────────────────────────────────────────────────

TarjetaEstado::TarjetaEstado(QWidget* padre)
    : QWidget(padre), _numero(SEI::etiquetaCon({}, Tokens::fuente(11, 700), SEI::TE::numero, this)),
      _fuente(new BotonFuenteEstado(this)),
      _orden(this, {IconosPanel::subir, IconosPanel::bajar, IconosPanel::cerrar}, u"Quitar"_s),
      _operador(new DesplegableEditor(std::optional<int>(), QList<OpcionDesplegable<int>>{},
                                      std::function<void(int)>(), u"Elegir…"_s, std::nullopt, this)),
      _etiquetaValor(nullptr), _valor(new CampoNumero(u"Valor"_s, 0, {}, std::nullopt, this)),
      _cajaHasta(new QWidget(this)), _hasta(new CampoNumero(u"Hasta"_s, 0, {}, std::nullopt, _cajaHasta)),
      _fichas(new FlujoFichas(this)), _resalte(new Animacion(duracionResalte, this))
{
    _resalte->setValor(0);
    connect(_resalte, &Animacion::cambiado, this, qOverload<>(&QWidget::update));

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(12, 10, 10, 12);
    capa->setSpacing(8);

    auto* cabecera = new QHBoxLayout;
    cabecera->setSpacing(4);
    cabecera->addWidget(_numero);
    cabecera->addWidget(_fuente, 1);
    cabecera->addWidget(_orden.subir());
    cabecera->addWidget(_orden.bajar());
    cabecera->addWidget(_orden.quitar());
    capa->addLayout(cabecera);

    // "Valor" o, con `entre`, "Desde" y "Hasta": dos campos para que cada uno lleve su rótulo.
    auto* desde = new CampoNumero(u"Desde"_s, 0, {}, std::nullopt, this);
    // There is no member for this field; `fijar` finds it by this object name, so the two strings
    // must stay equal.
    desde->setObjectName(u"desde"_s);
    _valor->setObjectName(u"valor"_s);
    auto* condicion = new QHBoxLayout;
    condicion->setSpacing(6);
    condicion->addWidget(_operador, 5);
    condicion->addWidget(_valor, 3);
    condicion->addWidget(desde, 3);
    auto* capaHasta = new QHBoxLayout(_cajaHasta);
    capaHasta->setContentsMargins(0, 0, 0, 0);
    capaHasta->addWidget(_hasta);
    condicion->addWidget(_cajaHasta, 3);
    capa->addLayout(condicion);

    capa->addWidget(SEI::etiquetaCon(u"ENTONCES"_s, Tokens::fuente(11, 700, 0.6), SEI::TE::numero, this));
    capa->addWidget(_fichas);
    // Los detalles, sin hueco entre ellos: uno cerrado no ocupa nada.
    auto* detalles = new QVBoxLayout;
    detalles->setSpacing(0);
    // `ponerDetalles` addresses these seven blocks by index: animation, three colours, opacity,
    // text and the hint for a rule without effects. Adding a detail means raising this count as
    // well.
    for (int i = 0; i < 7; ++i) {
        auto* b = new BloqueAnimado(this);
        _detalles.append(b);
        detalles->addWidget(b);
    }
    capa->addLayout(detalles);
}

// All the card's controls go through here except those for source, order and removal. `agrupar`
// carries the key shared by the edits of one slider or text field; without it the change has no
// group.
void TarjetaEstado::cambiar(const EstadoElemento& estado, std::optional<QString> agrupar) const
{
    if (_e.alCambiar) {
        const auto cambio = _e.alCambiar;
        cambio(estado, std::move(agrupar));
    }
}

// Refreshes the card in place and can run many times over its life. The callbacks hold a
// `QPointer` to the card and read `_e.estado` when they fire, so each edit starts from the last
// state received and not from the one present when the callback was made.
void TarjetaEstado::fijar(EntradasTarjetaEstado entradas)
{
    _e = std::move(entradas);
    QPointer<TarjetaEstado> yo(this);
    const EstadoElemento& estado = _e.estado;

    // Positions count from 0 and the labels from 1, so position 0 reads "1.  SI"; the hints under
    // the test fields use the same numbering.
    _numero->setText(QString::number(_e.posicion + 1) + u".  SI"_s);
    _fuente->fijar(estado.fuente(), _e.alElegirFuente);
    _orden.fijar(_e.posicion, _e.total, _e.alMover, _e.alQuitar);

    // La condición.
    if (_operador->opciones().empty()) {
        // The constructor left a drop-down with neither options nor callback in this place. The
        // first call swaps in the real one, and since that has options, later calls skip this step
        // and just set its value.
        QList<OpcionDesplegable<int>> opciones;
        for (OperadorRegla o : operadoresRegla())
            opciones.append({static_cast<int>(o), opcionOperador(o)});
        auto* nuevo = new DesplegableEditor(
            std::optional<int>(), opciones, std::function<void(int)>([yo](int elegido) {
                if (!yo)
                    return;
                yo->cambiar(conOperador(yo->_e.estado, static_cast<OperadorRegla>(elegido)));
            }),
            u"Elegir…"_s, std::nullopt, this);
        // `replaceWidget` searches nested layouts too, which is needed because the operator sits
        // in an inner row. It hands back the old layout item, which the caller must delete, and
        // leaves the old widget alive, hence the second `delete`.
        delete layout()->replaceWidget(_operador, nuevo);
        delete _operador;
        _operador = nuevo;
    }
    _operador->setValor(std::optional<int>(static_cast<int>(estado.operador())));
    const bool entre = estado.operador() == OperadorRegla::entre;
    auto* desde = findChild<CampoNumero*>(u"desde"_s);
    // "Valor" and "Desde" edit the same first limit and just one of them shows, depending on the
    // operator. Both are refreshed below, so switching to or from `entre` reveals the current
    // number.
    _valor->setVisible(!entre);
    desde->setVisible(entre);
    _cajaHasta->setVisible(entre);
    const auto alValor = [yo](double v) {
        if (yo)
            yo->cambiar(yo->_e.estado.copyWith({.valor = SEI::numeroEscrito(v)}));
    };
    _valor->fijar(estado.valor().valor(), alValor);
    desde->fijar(estado.valor().valor(), alValor);
    // While there is no second limit the field displays the first one; nothing is stored in
    // `valor2` until the user edits it.
    _hasta->fijar(estado.valor2() ? estado.valor2()->valor() : estado.valor().valor(), [yo](double v) {
        if (yo)
            yo->cambiar(yo->_e.estado.copyWith({.valor2 = SEI::numeroEscrito(v)}));
    });

    // Las fichas.
    _ofrecidos = _e.elemento ? Efectos::para(*_e.elemento) : QList<Efecto>();
    // `_ofrecidos` has to be set before `ponerDetalles`, which uses it to decide which blocks
    // open. Without an element the list is empty and no chip is shown.
    _fichas->ponerFichas(_ofrecidos);
    for (ChipEfecto* f : _fichas->fichas()) {
        const Efecto efecto = f->efecto();
        f->fijar(Efectos::activo(efecto, estado), [yo, efecto] {
            if (yo && yo->_e.elemento)
                yo->cambiar(Efectos::alternar(efecto, yo->_e.estado, *yo->_e.elemento));
        });
    }
    ponerDetalles();

    realzarTarjeta(_resalte, this, _e.cumple);
    update();
}

// Gives each block its rows, or an empty list when its effect is off. In each row one function
// creates the widget and another sets its current values, which is why the values are captured in
// the second and not in the first.
void TarjetaEstado::ponerDetalles()
{
    QPointer<TarjetaEstado> yo(this);
    const EstadoElemento& estado = _e.estado;
    const QString id = _e.elemento ? _e.elemento->id() : QString();
    const int i = _e.posicion;
    const auto activoAqui = [&](Efecto efecto) {
        // Both conditions are needed: a state may carry, say, a replacement text while its element
        // offers no such effect, and a detail without a chip to switch it off would confuse.
        return _ofrecidos.contains(efecto) && Efectos::activo(efecto, estado);
    };

    // 0: la animación y su intensidad.
    {
        ConstructorFilas f;
        if (activoAqui(Efecto::animacion)) {
            const AnimacionContinua anim = *estado.animacion();
            f.anadir<Fila>(
                u"animacion"_s,
                [yo] {
                    QList<OpcionDesplegable<int>> opciones;
                    for (TipoAnimContinua t : animacionesEstado())
                        opciones.append({static_cast<int>(t), etiquetaAnimContinua(t), iconoAnimacion(t)});
                    auto* d = new DesplegableEditor(
                        std::optional<int>(), opciones, std::function<void(int)>([yo](int tipo) {
                            // The animation may have been removed between building the row and
                            // this choice; without the check the `->` below would act on an empty
                            // optional.
                            if (!yo || !yo->_e.estado.animacion())
                                return;
                            yo->cambiar(
                                yo->_e.estado.copyWith({.animacion = yo->_e.estado.animacion()->copyWith(
                                                            {.tipo = static_cast<TipoAnimContinua>(tipo)})}));
                        }),
                        u"Elegir…"_s, 150);
                    return new Fila(u"Animación"_s, d);
                },
                [tipo = anim.tipo()](Fila& w) {
                    static_cast<DesplegableEditor*>(w.control())
                        ->setValor(std::optional<int>(static_cast<int>(tipo)));
                });
            // Turning has no intensity row; the stored intensity is not touched, so it is there
            // again when another type is chosen.
            if (anim.tipo() != TipoAnimContinua::girar)
                f.anadir<DeslizadorSimple>(
                    u"intensidad"_s, [] { return new DeslizadorSimple(u"Intensidad"_s); },
                    [yo, intensidad = anim.intensidad(),
                     clave = SEI::clavePosicion(u"anim_estado_"_s, id, i)](DeslizadorSimple& w) {
                        // The document keeps a fraction and the slider a percentage: 0.6 is shown
                        // as 60, and a drag to 47.6 is rounded to 48 and stored as 0.48. Each step
                        // of the drag carries the same `clave`.
                        w.fijar(intensidad * 100, [yo, clave](double v) {
                            if (!yo || !yo->_e.estado.animacion())
                                return;
                            yo->cambiar(
                                yo->_e.estado.copyWith({.animacion = yo->_e.estado.animacion()->copyWith(
                                                            {.intensidad = std::round(v) / 100.0})}),
                                clave);
                        });
                    });
        }
        _detalles[0]->mostrar(f.tomar());
    }

    // 1 a 3: los colores.
    struct Color
    {
        Efecto efecto;
        QString clave;
        std::optional<QRgb> valor;
        // The three colours differ just in which field they write, so each entry brings its own
        // setter and one loop serves them all.
        std::function<EstadoElemento(const EstadoElemento&, QRgb)> poner;
    };
    const QList<Color> colores{
        {Efecto::colorTexto, u"colorTexto"_s, estado.colorTexto(),
         [](const EstadoElemento& e, QRgb c) { return e.copyWith({.colorTexto = c}); }},
        {Efecto::relleno, u"relleno"_s, estado.relleno(),
         [](const EstadoElemento& e, QRgb c) { return e.copyWith({.relleno = c}); }},
        {Efecto::borde, u"borde"_s, estado.bordeColor(),
         [](const EstadoElemento& e, QRgb c) { return e.copyWith({.bordeColor = c}); }},
    };
    // The block is `1 + n`, so the order of `colores` decides the place: text in 1, fill in 2 and
    // border in 3.
    for (int n = 0; n < colores.size(); ++n) {
        const Color& c = colores[n];
        ConstructorFilas f;
        if (activoAqui(c.efecto))
            f.anadir<FilaColor>(
                c.clave,
                [etiqueta = Efectos::etiqueta(c.efecto)] { return new FilaColor(etiqueta, false, 26); },
                [yo, valor = c.valor, poner = c.poner](FilaColor& w) {
                    // An answer without a colour is ignored; a colour is removed by switching off
                    // its chip.
                    w.fijar(valor, [yo, poner](std::optional<QRgb> elegido) {
                        if (yo && elegido)
                            yo->cambiar(poner(yo->_e.estado, *elegido));
                    });
                });
        _detalles[1 + n]->mostrar(f.tomar());
    }

    // 4: la opacidad.
    {
        ConstructorFilas f;
        // The condition also guards the `*estado.opacidad()` captured below, which is evaluated as
        // the row is added and needs a value to be present. The text block depends on its own
        // condition in the same way.
        if (activoAqui(Efecto::opacidad))
            f.anadir<DeslizadorSimple>(
                u"opacidad"_s, [] { return new DeslizadorSimple(u"Opacidad"_s); },
                [yo, opacidad = *estado.opacidad(),
                 clave = SEI::clavePosicion(u"opacidad_estado_"_s, id, i)](DeslizadorSimple& w) {
                    w.fijar(opacidad * 100, [yo, clave](double v) {
                        if (yo)
                            yo->cambiar(yo->_e.estado.copyWith({.opacidad = std::round(v) / 100.0}), clave);
                    });
                });
        _detalles[4]->mostrar(f.tomar());
    }

    // 5: el texto.
    {
        ConstructorFilas f;
        if (activoAqui(Efecto::texto))
            f.anadir<CampoTexto>(
                u"texto"_s, [] { return new CampoTexto(u"Texto en este estado"_s, {}, {}, false, true); },
                [yo, texto = *estado.texto(),
                 clave = SEI::clavePosicion(u"texto_estado_"_s, id, i)](CampoTexto& w) {
                    w.fijar(texto, [yo, clave](const QString& t) {
                        if (yo)
                            yo->cambiar(yo->_e.estado.copyWith({.texto = t}), clave);
                    });
                });
        _detalles[5]->mostrar(f.tomar());
    }

    // 6: sin efectos, qué falta.
    {
        // Counts offered effects alone, so a rule whose one active effect does not apply to this
        // element still shows the hint.
        bool alguno = false;
        for (Efecto e : _ofrecidos)
            alguno = alguno || Efectos::activo(e, estado);
        ConstructorFilas f;
        if (!alguno)
            f.anadir<QLabel>(
                u"ninguno"_s,
                [] {
                    return SEI::etiquetaCon(u"Elige qué cambia cuando se cumpla."_s, Tokens::fuente(12),
                                            SEI::TE::acento);
                },
                [](QLabel&) {});
        _detalles[6]->mostrar(f.tomar());
    }
}

// Gives null when the element does not offer that effect, so callers have to check.
ChipEfecto* TarjetaEstado::ficha(Efecto efecto) const
{
    for (ChipEfecto* f : _fichas->fichas())
        if (f->efecto() == efecto)
            return f;
    return nullptr;
}

QList<ChipEfecto*> TarjetaEstado::fichas() const
{
    return _fichas->fichas();
}

// Looks just in open blocks, so a detail whose effect is off gives null even if its widget has not
// gone yet.
QWidget* TarjetaEstado::detalle(const QString& clave) const
{
    for (BloqueAnimado* b : _detalles)
        if (b->abierto())
            if (QWidget* w = b->cuerpo()->widget(clave))
                return w;
    return nullptr;
}

void TarjetaEstado::paintEvent(QPaintEvent*)
{
    // One value moves the whole highlight: the background and border blend towards the accent
    // while the outline grows from 1.0 to 1.4.
    const double t = _resalte->valorCurvado();
    const QColor cumple = Tokens::conAlfa(SEI::TE::acento, SEI::TE::alfaCumple);
    Propiedades::pintarTarjetaRegla(this, {Tokens::mezclar(SEI::TE::fondoTarjeta, cumple.rgba(), t)},
                                    Tokens::mezclar(SEI::TE::bordeTarjeta, SEI::TE::acento, t),
                                    1.0 + 0.4 * t);
}

// ─── La sección ──────────────────────────────────────────────────────────────────────────────────

const QString SeccionEstados::ayudaVacia =
    u"Cambia el aspecto según un valor: ponlo rojo si hay alarma, que parpadee, ocúltalo con la bomba parada…"_s;
const QString SeccionEstados::ayudaConEstados =
    u"Se aplican todas las que se cumplan; si chocan, gana la de más abajo."_s;

CampoPruebaEstados::CampoPruebaEstados(QWidget* padre) : QWidget(padre)
{
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
}

// The label is given when the inner field is built, so a new label means a new field, as when a
// second source turns "Probar con valor" into "Probar: …". `numero` counts just at that moment; an
// existing field receives the callback and the hint, which leaves what the user is typing alone.
void CampoPruebaEstados::fijar(const QString& rotulo, std::optional<double> numero,
                               std::function<void(std::optional<double>)> alCambiar,
                               std::optional<QString> pista)
{
    if (!_campo || rotulo != _rotulo) {
        delete _campo;
        _rotulo = rotulo;
        _campo = new CampoPrueba(rotulo, numero, {}, std::nullopt, this);
        layout()->addWidget(_campo);
    }
    _campo->fijar(std::move(alCambiar), pista);
}

SeccionEstados::SeccionEstados(PunteroElemento elemento, EditorDiagramaController* controlador,
                               ElegirFuente elegirFuente)
    : _elemento(std::move(elemento)), _controlador(controlador), _elegirFuente(std::move(elegirFuente))
{}

// `_elemento` is the element as it was when the section was made, so the current one is looked up
// by id on the controller's screen. Edits that start from this list do not undo changes made
// since. If the element is not found there, or there is no controller, the stored copy answers.
QList<EstadoElemento> SeccionEstados::estadosActuales() const
{
    if (_controlador && _elemento)
        for (const PunteroElemento& e : _controlador->pantalla().elementos())
            if (e->id() == _elemento->id())
                return e->estados();
    return _elemento ? _elemento->estados() : QList<EstadoElemento>();
}

// Writes the whole list at once; adding, changing, moving and removing rules all end here. Without
// a controller or an element it does nothing.
void SeccionEstados::_poner(const QList<EstadoElemento>& estados, std::optional<QString> agrupar) const
{
    if (!_controlador || !_elemento)
        return;
    Edicion::actualizarElemento(
        *_controlador, _elemento->id(),
        [estados](const PunteroElemento& e) { return e->conEstados(estados); }, agrupar);
}

// Rereads the list and replaces one entry, so the other rules keep their latest contents. A
// position that no longer exists, because a rule was removed meanwhile, is ignored.
void SeccionEstados::_cambiar(int posicion, const EstadoElemento& estado,
                              std::optional<QString> agrupar) const
{
    QList<EstadoElemento> lista = estadosActuales();
    if (posicion < 0 || posicion >= lista.size())
        return;
    lista[posicion] = estado;
    _poner(lista, std::move(agrupar));
}

namespace SeccionEstadosInterno {
// A free coroutine with parameters by value: its frame owns the copies, so they outlive the wait
// for the user's choice. A member coroutine would keep just `this`, and the section may be gone by
// then.
QCoro::Task<> anadirEstado(SeccionEstados seccion, ElegirFuente elegir, QList<EstadoElemento> estados)
{
    std::optional<ReferenciaParametro> fuente;
    // A further rule reuses the last one's source without asking; the user is asked when there are
    // no rules yet or the last has no source. Cancelling leaves everything unchanged.
    if (!estados.isEmpty() && estados.last().fuente())
        fuente = estados.last().fuente();
    else if (elegir)
        fuente = co_await elegir();
    if (!fuente)
        co_return;
    estados.append(nuevoEstado(estados, *fuente));
    seccion._poner(estados);
}

// `elegir` is called without a check because `SeccionEstados::elegirFuente` has already ruled out
// an empty one. The rest of the rule is kept and just its source changes.
QCoro::Task<> elegirFuenteEstado(SeccionEstados seccion, ElegirFuente elegir, int posicion,
                                 EstadoElemento estado)
{
    const std::optional<ReferenciaParametro> fuente = co_await elegir();
    if (!fuente)
        co_return;
    seccion._cambiar(posicion, estado.copyWith({.fuente = *fuente}));
}
} // namespace SeccionEstadosInterno

QCoro::Task<> SeccionEstados::_anadir() const
{
    return SEI::anadirEstado(*this, _elegirFuente, estadosActuales());
}

QCoro::Task<> SeccionEstados::elegirFuente(int posicion) const
{
    const QList<EstadoElemento> lista = estadosActuales();
    // With no chooser or an invalid position it returns a task that is already finished, so the
    // caller can await it like the real one.
    if (!_elegirFuente || posicion < 0 || posicion >= lista.size())
        return []() -> QCoro::Task<> { co_return; }();
    return SEI::elegirFuenteEstado(*this, _elegirFuente, posicion, lista[posicion]);
}

QList<FilaPropiedades> SeccionEstados::filas() const
{
    ConstructorFilas f;
    if (!_elemento)
        return {};
    const QString id = _elemento->id();
    const QList<EstadoElemento> estados = _elemento->estados();
    // There is a resolver just while test values exist. Without one, every entry of `cumplen` is
    // false and no card is highlighted.
    const std::optional<ResolutorValores> resolutor =
        _controlador && _controlador->pruebas().hayPruebas()
            ? std::optional(_controlador->pruebas().valoresPrueba())
            : std::nullopt;
    // Runs parallel to `estados`, index by index; the cards and the hints under the test fields
    // read it by position.
    QList<bool> cumplen;
    for (const EstadoElemento& e : estados)
        cumplen.append(resolutor && estadoSeCumple(e, *resolutor));

    f.titulo(u"REGLAS"_s);
    f.anadir<Ayuda>(
        u"estados_ayuda"_s, [] { return new Ayuda(QString()); },
        [vacia = estados.isEmpty()](Ayuda& w) { w.fijarTexto(vacia ? ayudaVacia : ayudaConEstados); });
    // The callbacks keep a copy of the section, because they fire long after this call has
    // returned and `this` may no longer exist.
    const SeccionEstados yo = *this;
    for (int i = 0; i < estados.size(); ++i) {
        f.espacio(8);
        EntradasTarjetaEstado e;
        e.estado = estados[i];
        e.elemento = _elemento;
        e.posicion = i;
        e.total = static_cast<int>(estados.size());
        e.cumple = cumplen[i];
        e.alCambiar = [yo, i](const EstadoElemento& nuevo, std::optional<QString> agrupar) {
            yo._cambiar(i, nuevo, std::move(agrupar));
        };
        // Left empty when there is no chooser, and the card's source button disables itself on
        // that.
        if (_elegirFuente)
            e.alElegirFuente = [yo, i] { yo.elegirFuente(i); };
        e.alMover = [yo, i](int paso) { yo._poner(moverEstado(yo.estadosActuales(), i, paso)); };
        e.alQuitar = [yo, i] {
            QList<EstadoElemento> lista = yo.estadosActuales();
            // The index belongs to the list as it was when the row was built; if it has shrunk
            // since, nothing is removed.
            if (i < lista.size()) {
                lista.removeAt(i);
                yo._poner(lista);
            }
        };
        f.anadir<TarjetaEstado>(
            SEI::clavePosicion(u"estado_"_s, id, i), [] { return new TarjetaEstado; },
            [e = std::move(e)](TarjetaEstado& w) { w.fijar(e); });
    }
    f.espacio(8);
    // Mirrors `anadirEstado`: a rule can be added if the last one has a source to reuse or if
    // there is a way to choose one. Otherwise the button stays disabled.
    const bool puede =
        !estados.isEmpty() && estados.last().fuente() ? true : static_cast<bool>(_elegirFuente);
    f.anadir<BotonContorno>(
        u"estados_anadir_"_s + (estados.isEmpty() ? u"primera"_s : u"otra"_s),
        [vacia = estados.isEmpty()] {
            return new BotonContorno(SEI::mas, vacia ? u"Añadir regla"_s : u"Otra regla"_s);
        },
        [yo, puede](BotonContorno& w) {
            w.setEnabled(puede);
            // The returned task is dropped on purpose: a QCoro task starts at once and runs to its
            // end without anyone holding it.
            w.fijar([yo] { yo._anadir(); });
        });

    const QList<ReferenciaParametro> fuentes = fuentesDistintas(estados);
    for (const ReferenciaParametro& fuente : fuentes) {
        const QString clave = fuente.clave();
        // With a single source its name adds nothing, so the label is generic; with several, each
        // carries its name, or "valor" if it has none.
        const QString rotulo =
            fuentes.size() == 1 ? u"Probar con valor"_s
                                : u"Probar: "_s + (fuente.nombre().isEmpty() ? u"valor"_s : fuente.nombre());
        std::optional<double> prueba;
        if (_controlador && _controlador->pruebas().valores().contains(clave))
            prueba = _controlador->pruebas().valores().value(clave);
        std::optional<QString> pista;
        // The hint appears just when this source has a test value. If rules 1 and 3 depend on it
        // and are met, it reads "Se cumplen la 1, 3"; rules on other sources are left out even if
        // they are met.
        if (prueba) {
            QList<int> numeros;
            for (int i = 0; i < estados.size(); ++i)
                if (estados[i].fuente() && estados[i].fuente()->clave() == clave && cumplen[i])
                    numeros.append(i + 1);
            pista = pistaEstados(numeros);
        }
        f.espacio(8);
        QPointer<EditorDiagramaController> c = _controlador;
        f.anadir<CampoPruebaEstados>(
            u"prueba_"_s + id + u'_' + clave, [] { return new CampoPruebaEstados; },
            [c, clave, rotulo, prueba, pista](CampoPruebaEstados& w) {
                w.fijar(
                    rotulo, prueba,
                    [c, clave](std::optional<double> v) {
                        // The field may outlive the controller, so the pointer is checked on each
                        // change. An empty `v` is passed on as it is.
                        if (c)
                            c->pruebas().fijarValorPrueba(clave, v);
                    },
                    pista);
            });
    }
    return f.tomar();
}

} // namespace Propiedades
