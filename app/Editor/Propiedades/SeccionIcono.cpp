/*
 * Shows and edits the icon assigned to an element: which icon, its color, its state, the parameter
 * that drives it and the rules that choose a state from a value. SeccionIcono keeps the current
 * inputs and, at each `fijar`, works out the value, the visible state and the deciding rule, then
 * describes the rows again. The row widgets keep no final data: a user action builds a new
 * IconoAsignado and hands it to `alCambiar`, and the result is seen when new inputs arrive.
 * Callbacks are copied before they are called, since the call may replace or destroy their owner.
 * The pickers are coroutines, so they copy what they need before waiting.
 */
#include "SeccionIcono.h"

#include "CamposPropiedades.h"
#include "FilasElemento.h"
#include "FilasTipo.h"
#include "OrdenTarjeta.h"
#include "SeccionesPropiedades.h"

#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Escena/IconoAsignadoWidget.h"
#include "Diagrama/Formulas/FormatoNumero.h"
#include "Diagrama/Formulas/ResolutorValores.h"
#include "Diagrama/Iconos/RegistroIconos.h"
#include "Diagrama/Iconos/VarianteAsignada.h"
#include "Editor/Iconos/SelectorIconos.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"
#include "TokensSeccionIcono.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace TSI = TokensSeccionIcono;

namespace Propiedades {

namespace {

constexpr IconoMaterial glifoInterrogacion{0xeb8b}; // question_mark
constexpr IconoMaterial glifoCambiarSI{0xe8d4};     // swap_horiz
constexpr IconoMaterial glifoQuitarIcono{0xe92e};   // delete_outline
constexpr IconoMaterial glifoAnadirIcono{0xe147};   // add_circle
constexpr IconoMaterial glifoMedidor{0xe9e4};       // speed (el parámetro de un equipo)
constexpr IconoMaterial glifoFuncionSI{0xf866};     // functions (un valor calculado)
constexpr IconoMaterial glifoSinFuente{0xe16f};     // link_off
constexpr IconoMaterial glifoAnadirSI{0xe145};      // add
constexpr IconoMaterial glifoCerrarSI{0xe5cd};      // close

// The first duration is for the highlight of chips and rule cards, the second for the state name
// in the header.
constexpr std::chrono::milliseconds duracionMarcaSI{180};
constexpr std::chrono::milliseconds duracionFundidoSI{200};

qint64 ahoraMsSI()
{
    // Starting an icon and painting it must read the same clock, so both go through here. It is
    // monotonic, so a change of the system time does not make an animation jump.
    return Reloj::actual().monotonoMs().count();
}

// Un número tecleado se guarda entero si lo es.
Numero numeroDeSI(double v)
{
    // The limit of 9e15 lies just under 2^53, up to which a double holds every integer exactly,
    // and it also keeps the cast inside qint64. So 3.0 becomes the integer 3, while 3.5, 1e16,
    // infinities and NaN stay real.
    if (std::isfinite(v) && v == std::floor(v) && std::abs(v) < 9e15)
        return Numero::entero(static_cast<qint64>(v));
    return Numero::real(v);
}

QString textoOperadorSI(OperadorRegla o)
{
    return simboloOperador(o) + u"  "_s + etiquetaOperador(o);
}

const QList<OperadorRegla>& operadoresSI()
{
    // The order here is the order shown in the operator list of each rule card.
    static const QList<OperadorRegla> lista{
        OperadorRegla::igual, OperadorRegla::distinto,   OperadorRegla::mayor, OperadorRegla::mayorIgual,
        OperadorRegla::menor, OperadorRegla::menorIgual, OperadorRegla::entre};
    return lista;
}

// Una línea de texto gris que se parte.
class LineaGrisSI : public QLabel
{
public:
    explicit LineaGrisSI(QWidget* padre = nullptr) : QLabel(padre)
    {
        setFont(Tokens::fuente(12));
        setWordWrap(true);
        // Plain text keeps Qt from reading a "<" in the text as markup.
        setTextFormat(Qt::PlainText);
        Propiedades::colorEtiqueta(this, TSI::gris);
    }
};

} // namespace

// ─── Las reglas ────────────────────────────────────────────────────────────────────────────────

QString _condicion(const VarianteIcono& v)
{
    // The order of the tests matters: an exact value wins over limits, and both limits must be
    // tried before either one alone. Limits 10 and 20 give "10–20", a lone maximum of 5 gives "<
    // 5" and a lone minimum of 5 gives "≥ 5".
    if (v.valor)
        return formatearNumero(*v.valor);
    if (v.minimo && v.maximo)
        return formatearNumero(*v.minimo) + u"–"_s + formatearNumero(*v.maximo);
    if (v.maximo)
        return u"< "_s + formatearNumero(*v.maximo);
    if (v.minimo)
        return u"≥ "_s + formatearNumero(*v.minimo);
    // A state with no value and no limits has no condition; textoChipEstado then shows its name
    // without the arrow.
    return {};
}

QString textoChipEstado(const VarianteIcono& v)
{
    const QString condicion = _condicion(v);
    return condicion.isEmpty() ? v.nombre : condicion + u" → "_s + v.nombre;
}

ReglaIcono reglaNueva(const QList<ReglaIcono>& reglas, const DefinicionIcono& definicion)
{
    // The new rule continues from the last one: 4.7 goes down to 4 and gives 5, and −1.5 goes down
    // to −2 and gives −1. With no rules it starts at 0. Only the last rule is looked at, so the
    // value may repeat an earlier one.
    const Numero valor =
        reglas.isEmpty() ? Numero::entero(0)
                         : Numero::entero(static_cast<qint64>(std::floor(reglas.last().valor().valor())) + 1);
    // The last state of the icon is proposed; an icon without states leaves the id empty.
    const QString variante = definicion.variantes().isEmpty() ? QString() : definicion.variantes().last().id;
    return ReglaIcono(OperadorRegla::igual, valor, std::nullopt, variante);
}

ReglaIcono conOperador(const ReglaIcono& regla, OperadorRegla operador)
{
    if (operador == OperadorRegla::entre) {
        // A range needs an upper end. One that already exists is kept, otherwise it is the value
        // plus 10, so 5 becomes 5 to 15 and 2.5 becomes 2.5 to 12.5.
        const Numero hasta = regla.valor2() ? *regla.valor2() : numeroDeSI(regla.valor().valor() + 10);
        return ReglaIcono(operador, regla.valor(), hasta, regla.variante());
    }
    // The other operators drop the upper end, so leaving the range and coming back starts again
    // from the value plus 10.
    return ReglaIcono(operador, regla.valor(), std::nullopt, regla.variante());
}

IconoAsignado iconoElegido(const std::optional<IconoAsignado>& antes, const QString& id)
{
    // Only the source passes to the new icon. Color, rules and fixed state are left behind, since
    // rules and states name ids of the old icon.
    IconoAsignado nuevo(id);
    if (antes && antes->fuente())
        nuevo = nuevo.copyWith({.fuente = *antes->fuente()});
    return nuevo;
}

// ─── VistaIcono ────────────────────────────────────────────────────────────────────────────────

VistaIcono::VistaIcono(int lado, QWidget* padre)
    : QWidget(padre), _lado(lado), _ticker(new TickerFotogramas(this))
{
    setFixedSize(lado, lado);
    // The view lets the mouse through, so clicks and hovering reach the widget under it.
    setAttribute(Qt::WA_TransparentForMouseEvents);
    connect(_ticker, &TickerFotogramas::fotograma, this, [this] {
        // The repaint is asked for before the check, so the frame in which the animation ends is
        // still drawn and the icon does not stop one step short.
        update();
        if (!_vivo || !_vivo->vivo())
            _ticker->detener();
    });
}

VistaIcono::~VistaIcono() = default;

bool VistaIcono::animado() const
{
    return _vivo && _animado && _vivo->vivo();
}

void VistaIcono::fijar(const PunteroIcono& definicion, const VarianteIcono* variante,
                       std::optional<QRgb> color, bool animado)
{
    // With the same inputs nothing is touched, so refreshing the panel does not disturb a running
    // animation. The variant is compared by address, not by content.
    if (definicion == _definicion && variante == _variante && color == _color && animado == _animado)
        return;
    _definicion = definicion;
    // A variant means nothing without its definition, so it is dropped when there is none. When
    // there is one, `variante` must point to one of its own states.
    _variante = definicion ? variante : nullptr;
    _color = color;
    _animado = animado;
    if (!_variante) {
        _vivo.reset();
    } else {
        // The second field is the opposite of `_animado`: a view that must not move passes true
        // there.
        IconoVivo::Entrada entrada{PunteroVariante(_definicion, _variante), !_animado, double(_lado),
                                   _definicion->id(), _color};
        // An existing IconoVivo receives the new input instead of being made again, so it can go
        // on from what it was showing.
        if (_vivo)
            _vivo->fijar(std::move(entrada), ahoraMsSI());
        else
            _vivo = std::make_unique<IconoVivo>(std::move(entrada), ahoraMsSI());
        _vivo->fijarRect(QRectF(0, 0, _lado, _lado));
    }
    // The ticker runs only while the icon has something moving; a still icon asks for no frames.
    // It is not started again if it is already active.
    if (_vivo && _vivo->vivo()) {
        if (!_ticker->activo())
            _ticker->iniciar();
    } else {
        _ticker->detener();
    }
    update();
}

void VistaIcono::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // No live icon means that the definition or its state is missing. The question mark takes 0.7
    // of the side: 28 in the header view of 40.
    if (!_vivo) {
        glifoInterrogacion.pintar(p, QRectF(rect()), _lado * 0.7, QColor::fromRgba(TSI::interrogacion));
        return;
    }
    ContextoPintura contexto;
    // The time is read at each paint, so the drawing depends on the clock and not on how many
    // frames were shown.
    contexto.tiempoMs = ahoraMsSI();
    _vivo->pintar(p, contexto);
}

// ─── CabeceraIcono ─────────────────────────────────────────────────────────────────────────────

CabeceraIcono::CabeceraIcono(QWidget* padre)
    : QWidget(padre), _vista(new VistaIcono(40)),
      _nombre(Propiedades::etiquetaPanel(Tokens::fuente(13.5, 600), TSI::titulo, this)),
      _estado(Propiedades::etiquetaPanel(Tokens::fuente(12), TSI::gris, this)),
      _cambiar(new Accion(glifoCambiarSI, u"Cambiar icono"_s, {}, false, false, this)),
      _quitar(new Accion(glifoQuitarIcono, u"Quitar icono"_s, {}, false, true, this)),
      _fundido(new Animacion(duracionFundidoSI, this))
{
    // El azulejo blanco de 56 con el icono dentro.
    auto* azulejo = new QWidget(this);
    // The margins of 8 on each side leave 56 − 16 = 40, just the side of the view; change one and
    // the other must follow.
    azulejo->setFixedSize(56, 56);
    auto* capaAzulejo = new QVBoxLayout(azulejo);
    capaAzulejo->setContentsMargins(8, 8, 8, 8);
    capaAzulejo->addWidget(_vista, 0, Qt::AlignCenter);
    // paintEvent finds the tile by this name to draw its background, so the two texts must stay
    // equal.
    azulejo->setObjectName(u"azulejo"_s);

    auto* textos = new QVBoxLayout;
    textos->setSpacing(2);
    textos->addStretch(1);
    textos->addWidget(_nombre);
    textos->addWidget(_estado);
    textos->addStretch(1);
    _nombre->setWordWrap(true);
    // El nombre del estado entra fundiéndose: su color, del transparente al gris.
    _fundido->setValor(1);
    // Only the color of the label moves, never its size, so the fade does not shift the layout.
    connect(_fundido, &Animacion::cambiado, this, [this](double v) {
        QPalette p = _estado->palette();
        p.setColor(QPalette::WindowText, Tokens::conAlfa(TSI::gris, v));
        _estado->setPalette(p);
    });

    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(12, 12, 8, 12);
    capa->setSpacing(12);
    capa->addWidget(azulejo);
    capa->addLayout(textos, 1);
    capa->addWidget(_cambiar, 0, Qt::AlignVCenter);
    capa->addWidget(_quitar, 0, Qt::AlignVCenter);
}

void CabeceraIcono::fijar(const Datos& d)
{
    // With a single state its name would say nothing, so the state line is kept for icons with two
    // or more.
    const bool conEstados = d.definicion && d.definicion->variantes().size() > 1;
    _vista->fijar(d.definicion, d.variante, d.color, true);
    _nombre->setText(d.definicion ? d.definicion->nombre() : u"Icono desconocido"_s);
    const QString estado = conEstados && d.variante ? d.variante->nombre : QString();
    if (estado != _estado->text()) {
        // This must be read before the text changes, as it tells whether there was a name to
        // replace. The fade runs only from one name to another; the first name appears at once.
        const bool antes = !_estado->text().isEmpty();
        _estado->setText(estado);
        // El nombre del estado nuevo entra fundiéndose.
        if (antes && !estado.isEmpty())
            _fundido->adelante(0.0);
    }
    _estado->setVisible(!estado.isEmpty());
    _cambiar->fijar(glifoCambiarSI, u"Cambiar icono"_s, d.cambiar);
    _quitar->fijar(glifoQuitarIcono, u"Quitar icono"_s, d.quitar, false, true);
    // An empty `quitar` means that the icon cannot be removed here, and the button goes away
    // instead of being left without effect.
    _quitar->setVisible(static_cast<bool>(d.quitar));
}

// The parent paints before its children, so the box and the tile stay behind the icon, the texts
// and the buttons.
void CabeceraIcono::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(TSI::caja));
    p.drawRoundedRect(QRectF(rect()), 12, 12);
    // El azulejo: blanco con su borde.
    if (auto* azulejo = findChild<QWidget*>(u"azulejo"_s)) {
        // Half a pixel inwards puts the 1 px line in the middle of a pixel, sharp and inside the
        // tile.
        const QRectF r = QRectF(azulejo->geometry()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(QPen(QColor::fromRgba(TSI::borde), 1));
        p.setBrush(QColor::fromRgba(TSI::azulejo));
        p.drawRoundedRect(r, 10, 10);
    }
}

// ─── FilaEstadoIcono ───────────────────────────────────────────────────────────────────────────

FilaEstadoIcono::FilaEstadoIcono(QWidget* padre) : QWidget(padre)
{
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
}

void FilaEstadoIcono::fijar(const DefinicionIcono& definicion, std::optional<QString> actual,
                            std::function<void(std::optional<QString>)> alElegir)
{
    _alElegir = std::move(alElegir);
    QStringList ids;
    for (const VarianteIcono& v : definicion.variantes())
        ids.append(v.id);
    // La opción 0 es "Según el valor"; la i, el estado i − 1.
    const int elegido = actual ? static_cast<int>(ids.indexOf(*actual)) + 1 : 0;
    // The list is made again only when the state ids change; otherwise it is enough to move the
    // selection, and an open or focused control is not lost.
    if (!_desplegable || ids != _ids) {
        _ids = ids;
        QList<OpcionDesplegable<int>> opciones{{0, u"Según el valor"_s}};
        for (int i = 0; i < definicion.variantes().size(); ++i)
            opciones.append({i + 1, u"Siempre "_s + definicion.variantes()[i].nombre.toLower()});
        auto* nuevo = new DesplegableEditor(std::optional<int>(elegido), opciones,
                                            std::function<void(int)>([this](int i) {
                                                if (!_alElegir)
                                                    return;
                                                // The handler may end in another `fijar`, which
                                                // replaces `_alElegir` while it is still running;
                                                // the copy keeps it alive until it returns.
                                                const auto elegir = _alElegir;
                                                // Option 0 hands over no state, and so does a
                                                // position outside the list, which keeps the index
                                                // into `_ids` within range.
                                                if (i <= 0 || i > _ids.size())
                                                    elegir(std::nullopt);
                                                else
                                                    elegir(_ids[i - 1]);
                                            }),
                                            u"Elegir…"_s, 170);
        // Otro icono, otros estados: la fila se hace de nuevo.
        if (QLayoutItem* antes = layout()->takeAt(0)) {
            if (QWidget* w = antes->widget()) {
                w->hide();
                w->deleteLater();
            }
            delete antes;
        }
        _desplegable = nuevo;
        static_cast<QHBoxLayout*>(layout())->addWidget(new Fila(u"Estado"_s, _desplegable, this));
        // The new list was already made with the chosen option, so there is nothing left to set.
        return;
    }
    _desplegable->setValor(std::optional<int>(elegido));
}

// ─── FuenteIcono ───────────────────────────────────────────────────────────────────────────────

FuenteIcono::FuenteIcono(QWidget* padre)
    : QWidget(padre), _elegir(new BotonContorno(glifoMedidor, u"Elegir el parámetro"_s, this)),
      _caja(new QWidget(this)), _tipo(new QLabel(_caja)),
      _equipo(Propiedades::etiquetaPanel(Tokens::fuente(11.5), TSI::gris, _caja)),
      _nombre(Propiedades::etiquetaPanel(Tokens::fuente(13, 600), TSI::titulo, _caja)),
      _cambiar(new Accion(glifoCambiarSI, u"Cambiar parámetro"_s, {}, false, false, _caja)),
      _quitar(new Accion(glifoSinFuente, u"Sin parámetro"_s, {}, false, false, _caja))
{
    // The click reads `_alElegir` when it happens, so the handler is connected once and `fijar`
    // only has to change the member.
    _elegir->fijar([this] {
        if (_alElegir) {
            const auto f = _alElegir;
            f();
        }
    });
    _tipo->setFixedSize(18, 18);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(1);
    textos->addWidget(_equipo);
    textos->addWidget(_nombre);
    auto* capaCaja = new QHBoxLayout(_caja);
    capaCaja->setContentsMargins(12, 8, 6, 8);
    capaCaja->setSpacing(10);
    capaCaja->addWidget(_tipo);
    capaCaja->addLayout(textos, 1);
    capaCaja->addWidget(_cambiar);
    capaCaja->addWidget(_quitar);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(_elegir);
    capa->addWidget(_caja);
}

void FuenteIcono::fijar(const std::optional<ReferenciaParametro>& fuente, std::function<void()> elegir,
                        std::function<void()> quitar)
{
    _alElegir = std::move(elegir);
    _alQuitar = std::move(quitar);
    // Just one of the two is seen: the button while there is no parameter, the box once there is
    // one.
    _elegir->setVisible(!fuente);
    _caja->setVisible(fuente.has_value());
    // Without a picker the button is still visible but disabled.
    _elegir->setEnabled(static_cast<bool>(_alElegir));
    if (fuente) {
        _calculado = fuente->esCalculado();
        const qreal escala = devicePixelRatioF();
        // The pixmap is made in physical pixels and then told its scale, so the glyph is drawn in
        // units of 18 and stays sharp: at scale 2 it holds 36 × 36.
        QPixmap px(QSize(18, 18) * escala);
        px.setDevicePixelRatio(escala);
        px.fill(Qt::transparent);
        {
            // The inner block ends the painter before the label takes the pixmap; Qt does not
            // allow a pixmap to be copied safely while it is being painted.
            QPainter p(&px);
            p.setRenderHint(QPainter::Antialiasing);
            (_calculado ? glifoFuncionSI : glifoMedidor)
                .pintar(p, QRectF(0, 0, 18, 18), 18, QColor::fromRgba(TSI::acento));
        }
        _tipo->setPixmap(px);
        _equipo->setText(fuente->equipo());
        _equipo->setVisible(!fuente->equipo().isEmpty());
        // A source without a name is told by its number, such as "Parámetro 12".
        _nombre->setText(fuente->nombre().isEmpty() ? u"Parámetro "_s + QString::number(fuente->parametroId())
                                                    : fuente->nombre());
    }
    _cambiar->fijar(glifoCambiarSI, u"Cambiar parámetro"_s, _alElegir);
    _cambiar->setEnabled(static_cast<bool>(_alElegir));
    _quitar->fijar(glifoSinFuente, u"Sin parámetro"_s, _alQuitar);
}

void FuenteIcono::paintEvent(QPaintEvent*)
{
    // The border belongs to the box, yet it is painted by the parent, so it has to be skipped
    // while only the button is shown.
    if (!_caja->isVisible())
        return;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(TSI::borde), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(_caja->geometry()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

// ─── ChipEstado ────────────────────────────────────────────────────────────────────────────────

ChipEstado::ChipEstado(QWidget* padre)
    : QWidget(padre), _vista(new VistaIcono(20, this)),
      _texto(Propiedades::etiquetaPanel(Tokens::fuente(11.5), TSI::textoFicha, this)),
      _marca(new Animacion(duracionMarcaSI, this))
{
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(6, 4, 10, 4);
    capa->setSpacing(6);
    capa->addWidget(_vista);
    capa->addWidget(_texto);
    // `update` has several overloads; this picks the one without arguments, and the value of the
    // animation is dropped because paintEvent reads it by itself.
    connect(_marca, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

QString ChipEstado::texto() const
{
    return _texto->text();
}

QSize ChipEstado::sizeHint() const
{
    // ChipsEstado places the chips by hand with this size, so it must follow the text and its
    // weight.
    return layout()->sizeHint();
}

void ChipEstado::fijar(const QString& texto, const PunteroIcono& definicion, const VarianteIcono* variante,
                       bool marcado)
{
    _texto->setText(texto);
    // The icon of a chip moves only while the chip is marked, and it keeps its own color, not the
    // one chosen for the element.
    _vista->fijar(definicion, variante, std::nullopt, marcado);
    // The highlight starts only when the mark changes, so a refresh does not replay it. The
    // heavier font makes the text wider, hence the notice to the layout.
    if (marcado != _marcado) {
        _marcado = marcado;
        Propiedades::colorEtiqueta(_texto, marcado ? TSI::acento : TSI::textoFicha);
        _texto->setFont(Tokens::fuente(11.5, marcado ? 600 : 400));
        if (marcado)
            _marca->adelante();
        else
            _marca->atras();
        updateGeometry();
    }
}

void ChipEstado::paintEvent(QPaintEvent*)
{
    // `m` goes from 0, unmarked, to 1, marked, and drives both the veil and the border, so they
    // arrive together.
    const double m = _marca->valorCurvado();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor blanco = QColor::fromRgba(Tokens::blanco);
    const QColor marcado = Tokens::conAlfa(TSI::acento, TSI::alfaFicha);
    // El fondo: del blanco al acento al 7 % encima del blanco.
    p.setPen(Qt::NoPen);
    // The white goes first and the veil on top, since the veil is nearly transparent and would let
    // the panel show through. At m = 0.5 it has half of its final alpha.
    p.setBrush(blanco);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.drawRoundedRect(r, 20, 20);
    QColor velo = marcado;
    velo.setAlphaF(static_cast<float>(marcado.alphaF() * m));
    p.setBrush(velo);
    p.drawRoundedRect(r, 20, 20);
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(Tokens::mezclar(TSI::borde, TSI::acento, m), 1));
    p.drawRoundedRect(r, 20, 20);
}

// ─── ChipsEstado ───────────────────────────────────────────────────────────────────────────────

ChipsEstado::ChipsEstado(QWidget* padre) : QWidget(padre)
{
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void ChipsEstado::fijar(const PunteroIcono& definicion, const QList<Ficha>& fichas)
{
    // The chips are reused by position and only the surplus or the shortfall is deleted or
    // created, so those that stay can animate their change of mark.
    while (_chips.size() > fichas.size())
        delete _chips.takeLast();
    while (_chips.size() < fichas.size()) {
        auto* chip = new ChipEstado(this);
        // A child added to a parent that is already visible stays hidden until it is shown.
        chip->show();
        _chips.append(chip);
    }
    for (int i = 0; i < fichas.size(); ++i)
        _chips[i]->fijar(fichas[i].texto, definicion, fichas[i].variante, fichas[i].marcado);
    // A new text can change the rows without changing the width, and then no resizeEvent would
    // come to place the chips.
    colocar(width(), true);
    updateGeometry();
}

// Measuring and placing share this one pass, so the height announced is the height used. With
// width 100 and chips of 40, 40 and 50, all 28 high, the first two start at 0 and 46; the third
// would end at 142, so it drops to y = 34 and the total is 62.
int ChipsEstado::colocar(int ancho, bool mover) const
{
    constexpr int separacion = 6;
    int x = 0;
    int y = 0;
    int altoFila = 0;
    for (ChipEstado* chip : _chips) {
        const QSize s = chip->sizeHint();
        // The first chip of a row never wraps, even if it is too wide; otherwise it would leave an
        // empty row above. It is narrowed to the row when placed.
        if (x > 0 && x + s.width() > ancho) {
            x = 0;
            y += altoFila + separacion;
            altoFila = 0;
        }
        if (mover)
            chip->setGeometry(
                QRect(QPoint(x, y), QSize(std::min(s.width(), std::max(ancho, 1)), s.height())));
        // The full width counts here, not the narrowed one, so whatever follows a chip that is too
        // wide goes to the next row.
        x += s.width() + separacion;
        altoFila = std::max(altoFila, s.height());
    }
    return _chips.isEmpty() ? 0 : y + altoFila;
}

QSize ChipsEstado::sizeHint() const
{
    // Before the first layout there is no width yet, and 300 stands in to give a reasonable
    // height.
    const int ancho = width() > 0 ? width() : 300;
    return {ancho, colocar(ancho, false)};
}

int ChipsEstado::heightForWidth(int ancho) const
{
    return colocar(ancho, false);
}

void ChipsEstado::resizeEvent(QResizeEvent*)
{
    colocar(width(), true);
}

// ─── TarjetaReglaIcono ─────────────────────────────────────────────────────────────────────────

TarjetaReglaIcono::TarjetaReglaIcono(QWidget* padre)
    : QWidget(padre), _valor(new CampoNumero(u"Valor"_s, 0, {})), _desde(new CampoNumero(u"Desde"_s, 0, {})),
      _hasta(new CampoNumero(u"Hasta"_s, 0, {})), _vista(new VistaIcono(26)), _filaEstado(new QWidget(this)),
      _quitar(new MiniBoton(glifoCerrarSI, {}, true, this)), _marca(new Animacion(duracionMarcaSI, this))
{
    QList<OpcionDesplegable<int>> opciones;
    for (OperadorRegla o : operadoresSI())
        opciones.append({static_cast<int>(o), textoOperadorSI(o)});
    _operador = new DesplegableEditor(std::optional<int>(), opciones, std::function<void(int)>([this](int o) {
                                          // The operator is applied to `_regla` as it is when the
                                          // user chooses, so the value and the state of the
                                          // current rule are kept.
                                          cambiar(conOperador(_regla, static_cast<OperadorRegla>(o)));
                                      }),
                                      u"Elegir…"_s, std::nullopt, this);
    _quitar->setToolTip(u"Quitar la regla"_s);
    auto* si = Propiedades::etiquetaPanel(Tokens::fuente(12.5), TSI::gris, this);
    si->setText(u"Si el valor es"_s);
    auto* arriba = new QHBoxLayout;
    arriba->setSpacing(8);
    arriba->addWidget(si);
    arriba->addWidget(_operador, 1);
    arriba->addWidget(_quitar, 0, Qt::AlignTop);

    auto* numeros = new QHBoxLayout;
    numeros->setSpacing(8);
    numeros->addWidget(_valor, 1);
    numeros->addWidget(_desde, 1);
    numeros->addWidget(_hasta, 1);
    // The row of numbers does not hang from any widget yet, so the fields get their parent by
    // hand.
    _valor->setParent(this);
    _desde->setParent(this);
    _hasta->setParent(this);
    // The single field and the lower end of the range write the same `valor`; only the upper end
    // writes `valor2`. That is why changing the operator keeps the number.
    const auto confirmarValor = [this](double v) { cambiar(_regla.copyWith({.valor = numeroDeSI(v)})); };
    _valor->fijar(0, confirmarValor);
    _desde->fijar(0, confirmarValor);
    _hasta->fijar(0, [this](double v) { cambiar(_regla.copyWith({.valor2 = numeroDeSI(v)})); });

    auto* capaEstado = new QHBoxLayout(_filaEstado);
    capaEstado->setContentsMargins(0, 0, 0, 0);
    capaEstado->setSpacing(10);
    _vista->setParent(_filaEstado);
    capaEstado->addWidget(_vista);

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(12, 10, 8, 12);
    capa->setSpacing(8);
    capa->addLayout(arriba);
    capa->addLayout(numeros);
    capa->addWidget(_filaEstado);
    connect(_marca, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

// The card does not keep the new rule: it hands it over and waits for `fijar` to bring it back.
// Without a receiver nothing changes.
void TarjetaReglaIcono::cambiar(const ReglaIcono& regla)
{
    if (!_alCambiar)
        return;
    const auto alCambiar = _alCambiar;
    alCambiar(regla);
}

void TarjetaReglaIcono::fijar(const ReglaIcono& regla, const PunteroIcono& definicion, bool decide,
                              std::function<void(ReglaIcono)> alCambiar, std::function<void()> alQuitar)
{
    // The rule and the callbacks are stored before the controls are touched, so anything these
    // trigger already works with the new rule.
    _regla = regla;
    _alCambiar = std::move(alCambiar);
    _alQuitar = std::move(alQuitar);
    _operador->setValor(std::optional<int>(static_cast<int>(regla.operador())));
    const bool entre = regla.operador() == OperadorRegla::entre;
    _valor->setVisible(!entre);
    _desde->setVisible(entre);
    _hasta->setVisible(entre);
    const auto confirmarValor = [this](double v) { cambiar(_regla.copyWith({.valor = numeroDeSI(v)})); };
    _valor->fijar(regla.valor().valor(), confirmarValor);
    _desde->fijar(regla.valor().valor(), confirmarValor);
    // A range without an upper end shows the lower one in both fields.
    _hasta->fijar(regla.valor2() ? regla.valor2()->valor() : regla.valor().valor(),
                  [this](double v) { cambiar(_regla.copyWith({.valor2 = numeroDeSI(v)})); });

    // El estado que enciende: el de su id, o el primero si el id no es de este icono.
    const VarianteIcono* variante = definicion ? definicion->variante(regla.variante()) : nullptr;
    // Only the card whose rule decides the state has its icon moving.
    _vista->fijar(definicion, variante, std::nullopt, decide);
    QStringList ids;
    if (definicion)
        for (const VarianteIcono& v : definicion->variantes())
            ids.append(v.id);
    // As in FilaEstadoIcono, the list is made again only if the ids change. Here the options carry
    // the id itself, so no shift of positions is needed.
    if (!_estado || ids != _ids) {
        _ids = ids;
        QList<OpcionDesplegable<QString>> opciones;
        if (definicion)
            for (const VarianteIcono& v : definicion->variantes())
                opciones.append({v.id, v.nombre});
        auto* nuevo = new DesplegableEditor(std::optional<QString>(), opciones,
                                            std::function<void(QString)>([this](const QString& id) {
                                                cambiar(_regla.copyWith({.variante = id}));
                                            }),
                                            u"Elegir…"_s, std::nullopt, _filaEstado);
        if (_estado) {
            _estado->hide();
            // The old list is deleted later because its own handler may be what led here.
            _estado->deleteLater();
        }
        _estado = nuevo;
        static_cast<QHBoxLayout*>(_filaEstado->layout())->addWidget(_estado, 1);
    }
    // The state shown is the one found in the icon, which may not be the id stored in the rule.
    // The rule is not rewritten until the user chooses.
    _estado->setValor(variante ? std::optional<QString>(variante->id) : std::nullopt);
    _quitar->fijar(
        glifoCerrarSI,
        [this] {
            if (_alQuitar) {
                // Removing the rule can take this card away with it, so the callback is copied
                // before it is called.
                const auto quitar = _alQuitar;
                quitar();
            }
        },
        true);
    if (decide != _decide) {
        _decide = decide;
        if (decide)
            _marca->adelante();
        else
            _marca->atras();
    }
}

void TarjetaReglaIcono::paintEvent(QPaintEvent*)
{
    const double m = _marca->valorCurvado();
    // The border grows with the highlight, from 1 to 1.4; half way it measures 1.2. The veil goes
    // over the white, as in the chips.
    Propiedades::pintarTarjetaRegla(
        this, {QColor::fromRgba(Tokens::blanco), Tokens::conAlfa(TSI::acento, TSI::alfaTarjeta * m)},
        Tokens::mezclar(TSI::borde, TSI::acento, m), 1 + 0.4 * m);
}

// ─── SeccionIcono ──────────────────────────────────────────────────────────────────────────────

SeccionIcono::SeccionIcono(QWidget* padre) : QWidget(padre), _lista(new ListaFilas(this))
{
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(_lista);
}

void SeccionIcono::fijar(EntradasIcono entradas)
{
    // The inputs must be in place before the rows are described, because `filas` reads them from
    // `_e`.
    _e = std::move(entradas);
    _lista->mostrarFilas(filas());
}

void SeccionIcono::entregar(std::optional<IconoAsignado> icono, std::optional<QString> agrupar)
{
    if (!_e.alCambiar)
        return;
    // The receiver may call `fijar` again and replace `_e` whole, including the function that is
    // running; the local copy outlives that.
    const auto alCambiar = _e.alCambiar;
    alCambiar(std::move(icono), std::move(agrupar));
}

QCoro::Task<void> SeccionIcono::_elegir()
{
    // The section may be destroyed while the picker is open, so `yo` is checked after the wait.
    // What is needed later is copied now, because `_e` may also have been replaced by then.
    QPointer<SeccionIcono> yo(this);
    const std::optional<IconoAsignado> antes = _e.icono;
    const auto alCambiar = _e.alCambiar;
    // El actual en una variable: un temporal dentro de la expresión del co_await se destruiría dos veces.
    std::optional<QString> actual;
    if (antes)
        actual = antes->icono();
    const std::optional<QString> id = co_await elegirIcono(this, actual);
    // Nothing is handed over if the section is gone, if the picker was closed without choosing or
    // if nobody listens.
    if (!yo || !id || !alCambiar)
        co_return;
    alCambiar(iconoElegido(antes, *id), std::nullopt);
}

QCoro::Task<void> SeccionIcono::_elegirFuente()
{
    // A source can only be put on an icon that exists, and only if there is a picker to ask.
    if (!_e.elegirFuente || !_e.icono)
        co_return;
    QPointer<SeccionIcono> yo(this);
    const IconoAsignado antes = *_e.icono;
    const auto alCambiar = _e.alCambiar;
    const ElegirFuente elegir = _e.elegirFuente;
    const std::optional<ReferenciaParametro> fuente = co_await elegir();
    if (!yo || !fuente || !alCambiar)
        co_return;
    // The change starts from the assignment as it was when the picker opened, and only its source
    // differs.
    alCambiar(antes.copyWith({.fuente = *fuente}), std::nullopt);
}

void SeccionIcono::_cambiarRegla(int posicion, const ReglaIcono& regla, std::optional<QString> agrupar)
{
    // The position comes from a card made for an earlier list, so it is checked against the rules
    // of now; one that is no longer there is ignored.
    if (!_e.icono || posicion < 0 || posicion >= _e.icono->reglas().size())
        return;
    QList<ReglaIcono> reglas = _e.icono->reglas();
    reglas[posicion] = regla;
    entregar(_e.icono->copyWith({.reglas = reglas}), std::move(agrupar));
}

void SeccionIcono::_filasReglas(ConstructorFilas& f, const IconoAsignado& icono,
                                const PunteroIcono& definicion, const VarianteIcono* visto,
                                std::optional<double> valor, int decide,
                                const std::optional<ReferenciaParametro>& fuente)
{
    QPointer<SeccionIcono> yo(this);
    // The row for the parameter appears only when the icon has a source of its own. With a fixed
    // source, the caller decides it and there is nothing to choose here.
    if (_e.fuentePropia) {
        f.espacio(10);
        const bool conSelector = static_cast<bool>(_e.elegirFuente);
        f.anadir<FuenteIcono>(
            u"icono_fuente"_s, [] { return new FuenteIcono; },
            [yo, icono, conSelector](FuenteIcono& w) {
                // Left empty when there is no picker, which is how FuenteIcono knows that its
                // buttons must be disabled.
                std::function<void()> elegir;
                if (conSelector)
                    elegir = [yo] {
                        if (yo)
                            yo->_elegirFuente();
                    };
                w.fijar(icono.fuente(), elegir, [yo, icono] {
                    if (yo)
                        yo->entregar(icono.copyWith({.quitarFuente = true}));
                });
            });
    }

    f.espacio(10);
    f.anadir<QLabel>(
        u"icono_linea"_s, [] { return new LineaGrisSI; },
        [sinReglas = icono.reglas().isEmpty()](QLabel& w) {
            w.setText(sinReglas ? u"Cada valor enciende su estado:"_s
                                : u"Si no se cumple ninguna regla, cada valor enciende su estado:"_s);
        });
    f.espacio(6);
    QList<ChipsEstado::Ficha> fichas;
    // A chip is marked only if there is a value and no rule decided; when one did, its card is
    // highlighted instead, so both are never marked at once. The states are compared by address,
    // which works because both come from the same definition.
    for (const VarianteIcono& v : definicion->variantes())
        fichas.append({textoChipEstado(v), &v, decide < 0 && valor && visto == &v});
    f.anadir<ChipsEstado>(
        u"icono_chips"_s, [] { return new ChipsEstado; },
        [definicion, fichas](ChipsEstado& w) { w.fijar(definicion, fichas); });

    // The key is the position, so after removing a rule the ones below move up into the keys of
    // those before them.
    for (int i = 0; i < icono.reglas().size(); ++i) {
        f.espacio(8);
        f.anadir<TarjetaReglaIcono>(
            u"regla_icono_"_s + QString::number(i), [] { return new TarjetaReglaIcono; },
            [yo, icono, definicion, i, decide](TarjetaReglaIcono& w) {
                w.fijar(
                    icono.reglas()[i], definicion, decide == i,
                    [yo, i](ReglaIcono regla) {
                        if (yo)
                            yo->_cambiarRegla(i, regla);
                    },
                    [yo, icono, i] {
                        if (!yo)
                            return;
                        // The list is a copy: the captured assignment does not change, and the new
                        // one is handed over whole.
                        QList<ReglaIcono> reglas = icono.reglas();
                        if (i < reglas.size())
                            reglas.removeAt(i);
                        yo->entregar(icono.copyWith({.reglas = reglas}));
                    });
            });
    }

    f.espacio(10);
    f.anadir<BotonContorno>(
        u"icono_anadir_regla"_s, [] { return new BotonContorno(glifoAnadirSI, u"Añadir regla propia"_s); },
        [yo, icono, definicion](BotonContorno& w) {
            w.fijar([yo, icono, definicion] {
                if (!yo)
                    return;
                QList<ReglaIcono> reglas = icono.reglas();
                // The new rule goes last, and since the first rule that is met decides, it cannot
                // take over a value that an earlier one already covers.
                reglas.append(reglaNueva(reglas, *definicion));
                yo->entregar(icono.copyWith({.reglas = reglas}));
            });
        });

    // Without a source there is nothing to test. The key of the source is part of the row key, so
    // each parameter has its own field instead of inheriting the number typed for another.
    if (fuente) {
        f.espacio(10);
        const QString clave = fuente->clave();
        std::optional<QString> pista;
        if (valor && visto)
            pista = u"Se ve: "_s + visto->nombre;
        const QPointer<EditorDiagramaController> c = _e.controlador;
        f.anadir<CampoPrueba>(
            u"prueba_icono_"_s + clave, [valor] { return new CampoPrueba(u"Probar con valor"_s, valor, {}); },
            [c, clave, pista](CampoPrueba& w) {
                w.fijar(
                    [c, clave](std::optional<double> v) {
                        // The test value goes to the controller and not into the icon, so trying
                        // values does not change the assignment.
                        if (c)
                            c->pruebas().fijarValorPrueba(clave, v);
                    },
                    pista);
            });
    }
}

QList<FilaPropiedades> SeccionIcono::filas()
{
    ConstructorFilas f;
    f.titulo(_e.titulo);
    QPointer<SeccionIcono> yo(this);
    // Without an icon there is only the title, the help, if any, and the button to add one.
    if (!_e.icono) {
        if (!_e.ayuda.isEmpty()) {
            f.anadir<QLabel>(
                u"icono_ayuda"_s, [] { return new LineaGrisSI; },
                [texto = _e.ayuda](QLabel& w) { w.setText(texto); });
            f.espacio(8);
        }
        f.anadir<BotonContorno>(
            u"icono_anadir"_s, [] { return new BotonContorno(glifoAnadirIcono, u"Añadir icono"_s); },
            [yo](BotonContorno& w) {
                w.fijar([yo] {
                    if (yo)
                        yo->_elegir();
                });
            });
        return f.tomar();
    }

    // This is a reference into `_e`, valid only while the rows are built; the lambdas below
    // capture it by value and so keep a copy.
    const IconoAsignado& icono = *_e.icono;
    // An id that is not registered gives a null definition, and the code below has to allow for
    // it.
    const PunteroIcono definicion = RegistroIconos::instancia().porId(icono.icono());
    // El valor de la vista previa: el de la fuente con los valores de prueba del editor.
    const std::optional<ReferenciaParametro> fuente = _e.fuentePropia ? icono.fuente() : _e.fuenteFija;
    // It stays empty with no source, no controller or no test value; then no rule is tried and no
    // chip is marked.
    std::optional<double> valor;
    if (fuente && _e.controlador)
        valor = _e.controlador->pruebas().valoresPrueba().valor(*fuente);
    const VarianteIcono* visto = definicion ? varianteAsignada(icono, valor) : nullptr;
    // The rules are tried in order and the first one met decides; −1 means none. With "≥ 10" and
    // then "≥ 5", a 12 gives 0, a 7 gives 1 and a 3 gives −1. A fixed icon does not look at them.
    int decide = -1;
    if (!icono.fijo() && valor)
        for (int i = 0; i < icono.reglas().size(); ++i)
            if (icono.reglas()[i].cumple(*valor)) {
                decide = i;
                break;
            }

    CabeceraIcono::Datos cabecera{definicion,
                                  visto,
                                  icono.color(),
                                  [yo] {
                                      if (yo)
                                          yo->_elegir();
                                  },
                                  {}};
    // Only then does the header get something to call, and with it the button to remove the icon.
    if (_e.quitable)
        cabecera.quitar = [yo] {
            if (yo)
                yo->entregar(std::nullopt);
        };
    f.anadir<CabeceraIcono>(
        u"icono_cabecera"_s, [] { return new CabeceraIcono; },
        [cabecera](CabeceraIcono& w) { w.fijar(cabecera); });
    // An unknown icon has no color or states to offer, so the header is enough: it still lets the
    // user choose another.
    if (!definicion)
        return f.tomar();

    // Only an icon that declares a tint can be recolored.
    if (const auto tinta = definicion->tinta()) {
        f.espacio(10);
        f.anadir<FilaColor>(
            u"icono_color"_s, [] { return new FilaColor(u"Color"_s, true, 30); },
            [yo, icono, tinta](FilaColor& w) {
                w.fijar(icono.color().value_or(*tinta), [yo, icono, tinta](std::optional<QRgb> color) {
                    if (!yo)
                        return;
                    // Choosing the tint of the icon itself counts as having no color of its own,
                    // so the assignment goes back to following the definition.
                    if (!color || *color == *tinta)
                        yo->entregar(icono.copyWith({.quitarColor = true}));
                    else
                        yo->entregar(icono.copyWith({.color = *color}));
                });
            });
    }

    // With one state or none there is nothing to choose and no use for rules.
    if (definicion->variantes().size() <= 1)
        return f.tomar();

    f.espacio(10);
    f.anadir<FilaEstadoIcono>(
        u"icono_estado"_s, [] { return new FilaEstadoIcono; },
        [yo, icono, definicion](FilaEstadoIcono& w) {
            // Fijo sin estado (o con uno que no es del icono) se ve el primero.
            std::optional<QString> fijo;
            // The state found can be used without a null check because the icon has at least two
            // here, and an id that is not its own gives the first.
            if (icono.fijo())
                fijo = definicion->variante(icono.variante())->id;
            w.fijar(*definicion, fijo, [yo, icono](std::optional<QString> variante) {
                if (!yo)
                    return;
                // Choosing a state fixes it; going back to the value undoes both things at once,
                // so no forgotten state stays behind. The rules are not touched in either case.
                if (variante)
                    yo->entregar(icono.copyWith({.variante = *variante, .fijo = true}));
                else
                    yo->entregar(icono.copyWith({.fijo = false, .quitarVariante = true}));
            });
        });
    // A fixed icon does not depend on the value, so the source, the rules and the test field are
    // left out, though the rules remain in the assignment.
    if (icono.fijo())
        return f.tomar();

    _filasReglas(f, icono, definicion, visto, valor, decide, fuente);
    return f.tomar();
}

FilaPropiedades seccionIcono(const QString& clave, EntradasIcono entradas)
{
    // The whole section is a single row for the panel, with its own list of rows inside. The
    // inputs are copied at each update and not moved, so the same row can be applied more than
    // once.
    FilaPropiedades f = ConstructorFilas::fila<SeccionIcono>(
        clave, [] { return new SeccionIcono; },
        [entradas = std::move(entradas)](SeccionIcono& w) { w.fijar(entradas); });
    f.clase = FilaPropiedades::Clase::ConSecciones;
    return f;
}

} // namespace Propiedades
