/*
 * Builds the animations section of the properties panel: one card for the entrance, one for the
 * exit and one for the loop. SeccionAnimaciones::filas describes the rows and hands each card,
 * through fijar, the element's current animation and a callback. A control does not alter its
 * card; it makes a changed copy and sends it through cambiar to _ponerEntrada or _ponerBucle,
 * which apply it to the selected ids, and the card shows it when fijar is called again. The
 * previews run by themselves, the one-shot kind on an Animacion plus a timed return to rest, the
 * loop on a frame ticker. The functions in Animaciones hold the conversions between stored values
 * and what the controls show.
 */
#include "AnimacionesPropiedades.h"

#include "CamposPropiedades.h"
#include "FilasElemento.h"
#include "FilasTipo.h"
#include "OrdenTarjeta.h"
#include "SeccionEstados.h"
#include "SeccionRelleno.h"
#include "SeccionesPropiedades.h"

#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Formulas/FormatoNumero.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Kit/Efectos/CurvaEntrada.h"
#include "Kit/Efectos/CurvaSalida.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Reloj.h"
#include "Plataforma/Toolkit/TickerFotogramas.h"
#include "TokensEstadosPanel.h"
#include "Vivo/Elementos/TokensPanelDiagrama.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace Propiedades {

namespace AnimacionesPropiedadesInterno {
namespace TE = TokensEstadosPanel;

constexpr QRgb acento = TE::acento;
constexpr QRgb texto = TE::texto;
constexpr QRgb gris = Tokens::textoInactivo;
constexpr QRgb fondoTarjeta = TE::fondoTarjeta;
constexpr QRgb bordeTarjeta = TE::bordeTarjeta;
constexpr QRgb fondoMuestra = TokensPanelDiagrama::fondoFicha;
constexpr QRgb iconoFicha = Tokens::blanco;
// Shares of the accent that pintarTarjeta mixes into the background and the border of a card with
// an animation.
constexpr double alfaTinte = 0.03;
constexpr double alfaBorde = 0.35;

constexpr IconoMaterial entrar{0xea77};  // login
constexpr IconoMaterial salir{0xe9ba};   // logout
constexpr IconoMaterial bucle{0xeb3d};   // all_inclusive
constexpr IconoMaterial medidor{0xe9e4}; // speed

// La ficha de ejemplo de las muestras y el tamaño de referencia de la transformación.
constexpr QSizeF ficha(72, 36);
constexpr double radioFicha = 8;
constexpr QSizeF referencia(60, 20);
// Value of the "Ninguna" option in the dropdowns. The other options are enum values turned into
// int, so no type may take this number.
constexpr int ninguna = -1;

// Without padre the label has no owner until a layout or a parent takes it.
QLabel* etiqueta(const QString& texto, const QFont& fuente, QRgb color, QWidget* padre = nullptr)
{
    auto* l = etiquetaPanel(fuente, color, padre);
    l->setText(texto);
    return l;
}

void ponerIcono(QLabel* l, IconoMaterial icono, QRgb color)
{
    // The icon is a character, so the label shows it properly only with the icon font, which
    // cabecera sets. QChar holds a single UTF-16 unit, enough for codes up to 0xFFFF.
    l->setText(QString(QChar(icono.codigo())));
    colorEtiqueta(l, color);
}

// Each option carries its enum value as an int, and the cards' handlers convert it back with the
// opposite cast.
QList<Segmentado::Opcion> velocidades()
{
    return {{static_cast<int>(VelocidadAnimacion::rapida), etiquetaVelocidad(VelocidadAnimacion::rapida)},
            {static_cast<int>(VelocidadAnimacion::normal), etiquetaVelocidad(VelocidadAnimacion::normal)},
            {static_cast<int>(VelocidadAnimacion::lenta), etiquetaVelocidad(VelocidadAnimacion::lenta)}};
}

// La ficha en su sitio: roja con el medidor blanco, en coordenadas de `caja`.
void pintarFicha(QPainter& p, const QRectF& caja)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(acento));
    p.drawRoundedRect(caja, radioFicha, radioFicha);
    medidor.pintar(p, caja, 18, QColor::fromRgba(iconoFicha));
}

void pintarCaja(QPainter& p, const QRectF& r)
{
    QPainterPath caja;
    caja.addRoundedRect(r, 10, 10);
    p.fillPath(caja, QColor::fromRgba(fondoMuestra));
    // The clip stays on the painter after returning: whatever the caller draws next is cut to the
    // rounded box. That is why both previews call this before anything else.
    p.setClipPath(caja);
}

// La cabecera de las tarjetas: icono de 16, título y el desplegable de 168.
QHBoxLayout* cabecera(QLabel* icono, QLabel* titulo, DesplegableEditor* tipo)
{
    // The title takes the spare width and pushes the dropdown to the right edge. The layout
    // returned has no owner until the card adds it to its own.
    icono->setFont(IconoMaterial::fuente(16));
    icono->setFixedWidth(20);
    auto* c = new QHBoxLayout;
    c->setSpacing(6);
    c->addWidget(icono);
    c->addWidget(titulo, 1);
    c->addWidget(tipo);
    return c;
}

void pintarTarjeta(QWidget* w, double t)
{
    // t is the progress of the tint: 0 is the card without an animation and 1 the one with it. The
    // active border is mixed from the background, but the transition starts from the normal
    // border.
    const QRgb bordeActivo = Tokens::mezclar(fondoTarjeta, acento, alfaBorde).rgba();
    Propiedades::pintarTarjetaRegla(
        w, {Tokens::mezclar(fondoTarjeta, Tokens::mezclar(fondoTarjeta, acento, alfaTinte).rgba(), t)},
        Tokens::mezclar(bordeTarjeta, bordeActivo, t));
}

} // namespace AnimacionesPropiedadesInterno

namespace API = AnimacionesPropiedadesInterno;

// ─── Las reglas ──────────────────────────────────────────────────────────────────────────────────

namespace Animaciones {

const QList<TipoAnimacion>& tipos()
{
    // This order is the one the entrance and exit dropdowns show. The list is built once and lives
    // until the program ends, so returning a reference is sound.
    static const QList<TipoAnimacion> lista{
        TipoAnimacion::fundido,   TipoAnimacion::arriba,  TipoAnimacion::abajo,
        TipoAnimacion::izquierda, TipoAnimacion::derecha, TipoAnimacion::zoom,
        TipoAnimacion::girar,     TipoAnimacion::voltear, TipoAnimacion::revelar};
    return lista;
}

const QList<TipoAnimContinua>& tiposBucle()
{
    return animacionesEstado();
}

IconoMaterial icono(TipoAnimacion tipo)
{
    // The arrows point away from the side the type names: arriba has the downward arrow and
    // izquierda the one pointing forward. There is no default branch, so a compiler that checks
    // enum switches can report a new type without an icon; the empty icon below covers values
    // outside the enum.
    switch (tipo) {
    case TipoAnimacion::fundido:
        return IconoMaterial{0xe3e9}; // gradient
    case TipoAnimacion::arriba:
        return IconoMaterial{0xe5db}; // arrow_downward
    case TipoAnimacion::abajo:
        return IconoMaterial{0xe5d8}; // arrow_upward
    case TipoAnimacion::izquierda:
        return IconoMaterial{0xe5c8}; // arrow_forward
    case TipoAnimacion::derecha:
        return IconoMaterial{0xe5c4}; // arrow_back
    case TipoAnimacion::zoom:
        return IconoMaterial{0xe8ff}; // zoom_in
    case TipoAnimacion::girar:
        return IconoMaterial{0xe41a}; // rotate_right
    case TipoAnimacion::voltear:
        return IconoMaterial{0xe3e8}; // flip
    case TipoAnimacion::revelar:
        return IconoMaterial{0xe8f4}; // visibility
    }
    return {};
}

IconoMaterial icono(TipoAnimContinua tipo)
{
    return iconoAnimacion(tipo);
}

AnimacionElemento conTipo(const std::optional<AnimacionElemento>& actual, TipoAnimacion tipo)
{
    // Changing the type keeps the speed, bounce and delay already chosen. With no animation yet,
    // choosing zoom gives zoom at normal speed with the other two at 0; the fundido of the
    // starting value is always replaced.
    return actual.value_or(AnimacionElemento(TipoAnimacion::fundido, VelocidadAnimacion::normal, 0, 0))
        .copyWith({.tipo = tipo});
}

AnimacionContinua conTipo(const std::optional<AnimacionContinua>& actual, TipoAnimContinua tipo)
{
    // Same idea for loops, where the starting value carries 0.5 and 0 in its last two places.
    return actual.value_or(AnimacionContinua(TipoAnimContinua::latir, VelocidadAnimacion::normal, 0.5, 0))
        .copyWith({.tipo = tipo});
}

QString textoRebote(double rebote)
{
    // Only an exact zero reads "No": 0.25 gives "25%" and 0.004 gives "0%". The loop card also
    // uses this text for its offset.
    if (rebote == 0)
        return u"No"_s;
    return QString::number(std::lround(rebote * 100)) + u'%';
}

QString textoRetraso(int retrasoMs)
{
    if (retrasoMs == 0)
        return u"No"_s;
    // Milliseconds become seconds with one decimal: 1500 is passed on as 1.5.
    return textoConUnidad(retrasoMs / 1000.0, u"s", {.decimales = 1});
}

int retrasoDe(double valor)
{
    // Snaps the slider to steps of 50 ms: 1234 / 50 is 24.68, which rounds to 25 and gives 1250.
    // Anything under 25 ends up as 0, which textoRetraso shows as "No".
    return static_cast<int>(std::lround(valor / 50.0)) * 50;
}

double fraccionDe(double valor)
{
    // From the slider's percentage to the stored fraction, in whole hundredths: 33.4 becomes 33
    // and then 0.33.
    return static_cast<double>(std::lround(valor)) / 100.0;
}

QString claveRebote(bool entrada)
{
    // Key that travels with the slider's changes. Entrance and exit have different ones,
    // "rebote_true" and "rebote_false", so that an edit of one is not taken for an edit of the
    // other.
    return u"rebote_"_s + (entrada ? u"true"_s : u"false"_s);
}

QString claveRetraso(bool entrada)
{
    return u"retraso_"_s + (entrada ? u"true"_s : u"false"_s);
}

double progresoMuestra(bool entrada, const AnimacionElemento& animacion, bool enReposo, double t)
{
    // At rest the chip is shown complete, also for an exit, whose progress would otherwise be
    // measured from the curve.
    if (enReposo)
        return 1;
    const double rebote = animacion.reboteEfectivo();
    // The result is how present the element is. An entrance follows its curve, while an exit runs
    // it backwards: where the curve gives 0.25, the progress is 0.75.
    return entrada ? CurvaEntrada(rebote)(t) : 1 - CurvaSalida(rebote)(t);
}

} // namespace Animaciones

// ─── El deslizador ───────────────────────────────────────────────────────────────────────────────

DeslizadorAnimacion::DeslizadorAnimacion(QString etiqueta, QWidget* padre)
    : QWidget(padre), _etiqueta(API::etiqueta(etiqueta, Tokens::fuente(12.5), API::texto, this)),
      _barra(new BarraDeslizador(this)), _texto(API::etiqueta({}, Tokens::fuente(12), API::gris, this))
{
    // Fixed widths on both sides keep the bars of consecutive rows aligned, whatever their texts.
    _etiqueta->setFixedWidth(70);
    _texto->setFixedWidth(42);
    _texto->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    _barra->alMover = [this](double v) {
        if (_alCambiar) {
            // The callback is copied before the call because the change can come back as a new
            // fijar, which replaces _alCambiar while it is still running and would destroy what it
            // captured.
            const auto cambiar = _alCambiar;
            cambiar(v);
        }
    };
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(6);
    capa->addWidget(_etiqueta);
    capa->addWidget(_barra, 1);
    capa->addWidget(_texto);
}

void DeslizadorAnimacion::fijar(const QString& etiqueta, double valor, double maximo, const QString& texto,
                                std::function<void(double)> alCambiar)
{
    _alCambiar = std::move(alCambiar);
    _etiqueta->setText(etiqueta);
    // The bar never gets a value outside its range: a delay of 5000 with a maximum of 3000 sits at
    // the end, while the text still shows what it was given. maximo must not be negative, as
    // std::clamp requires.
    _barra->fijar(std::clamp(valor, 0.0, maximo), 0, maximo);
    _texto->setText(texto);
}

QString DeslizadorAnimacion::etiqueta() const
{
    return _etiqueta->text();
}

QString DeslizadorAnimacion::texto() const
{
    return _texto->text();
}

// ─── La muestra de una entrada o salida ──────────────────────────────────────────────────────────

MuestraAnimacion::MuestraAnimacion(bool entrada, QWidget* padre)
    : QWidget(padre), _entrada(entrada),
      _controlador(new Animacion(std::chrono::milliseconds(duracionMs(VelocidadAnimacion::normal)), this))
{
    // Every value the controller announces repaints the widget, and so does its end, so paintEvent
    // needs no state of its own beyond the controller and the animation.
    setFixedHeight(alto);
    setCursor(Qt::PointingHandCursor);
    setToolTip(u"Pulsa para repetirla"_s);
    connect(_controlador, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_controlador, &Animacion::terminada, this, qOverload<>(&QWidget::update));
}

MuestraAnimacion::~MuestraAnimacion()
{
    // Removes the scheduled return to rest along with the widget.
    cancelarEspera();
}

void MuestraAnimacion::cancelarEspera()
{
    // Solo en el reloj en que se programó (las pruebas cambian de reloj; un id de otro sería de otra espera).
    if (_pendiente && _relojEspera == &Reloj::actual())
        Reloj::actual().cancelar(*_pendiente);
    // The id is forgotten even when it belonged to another clock, so it cannot be cancelled later
    // by mistake.
    _pendiente.reset();
}

std::chrono::milliseconds MuestraAnimacion::duracion() const
{
    // Before the first fijar there is no animation and the normal speed is used.
    return std::chrono::milliseconds(
        duracionMs(_animacion ? _animacion->velocidad() : VelocidadAnimacion::normal));
}

void MuestraAnimacion::fijar(const AnimacionElemento& animacion)
{
    // The previous animation is needed for the comparison after it is overwritten. On the first
    // call there is none, and the preview plays.
    const std::optional<AnimacionElemento> antes = _animacion;
    _animacion = animacion;
    // El retraso no cambia lo que se ve: solo el tipo, la velocidad o el rebote la repiten.
    const bool repetir = !antes || antes->tipo() != animacion.tipo() ||
                         antes->velocidad() != animacion.velocidad() || antes->rebote() != animacion.rebote();
    if (repetir)
        _reproducir();
}

void MuestraAnimacion::_reproducir()
{
    // Restarting in the middle of a playback must first drop the earlier return to rest, which
    // would otherwise cut the new one short.
    cancelarEspera();
    _controlador->setDuracion(duracion());
    // Rewinds before starting, because after a complete playback the controller is left at its
    // end.
    _controlador->setValor(0);
    _controlador->adelante(0.0);
    ++_reproducciones;
    QPointer<MuestraAnimacion> yo(this);
    // Remembered so that cancelarEspera can tell whether the id belongs to the clock in use.
    _relojEspera = &Reloj::actual();
    // When the animation ends, its last frame is held for `espera` and then the chip goes back to
    // its place. Without this, the preview of an exit would stay empty after playing.
    _pendiente = _relojEspera->programar(duracion() + espera, this, [yo] {
        if (!yo)
            return;
        // Cleared first: this wait has already fired and must not be cancelled afterwards.
        yo->_pendiente.reset();
        yo->_controlador->setValor(0);
        yo->update();
    });
    update();
}

bool MuestraAnimacion::enReposo() const
{
    // Both conditions are needed. A finished animation no longer runs but keeps its final value,
    // so it is not at rest until the scheduled return sets it to 0; at the very start the value is
    // 0 but it is already running.
    return !_controlador->animando() && _controlador->valor() == 0;
}

bool MuestraAnimacion::reproduciendo() const
{
    return _controlador->animando();
}

double MuestraAnimacion::progreso() const
{
    // With nothing to play, the chip counts as fully present.
    if (!_animacion)
        return 1;
    return Animaciones::progresoMuestra(_entrada, *_animacion, enReposo(), _controlador->valor());
}

std::optional<AspectoAnimacion> MuestraAnimacion::aspecto() const
{
    // An empty result tells paintEvent to draw the chip in place, with no transformation.
    if (!_animacion || enReposo())
        return std::nullopt;
    // The appearance is computed for an element of the reference size, not for the chip;
    // paintEvent makes up for the difference.
    return transformarAnimacion(_animacion->tipo(), API::referencia, progreso());
}

void MuestraAnimacion::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    API::pintarCaja(p, rect());
    // Centres the chip in the widget.
    const QRectF caja(
        QPointF(width() / 2.0 - API::ficha.width() / 2, height() / 2.0 - API::ficha.height() / 2),
        API::ficha);
    const std::optional<AspectoAnimacion> a = aspecto();
    if (!a) {
        API::pintarFicha(p, caja);
        return;
    }
    // Nothing to draw except the box already painted.
    if (a->opacidad <= 0.001)
        return;
    // La transformación es la de un elemento de la referencia centrado en la ficha.
    const QPointF origen = caja.center() - QPointF(API::referencia.width() / 2, API::referencia.height() / 2);
    // Moves the origin to the corner of the centred reference, where the transformation expects
    // it. The reference measures 60 x 20 and the chip 72 x 36, so the chip then starts at (-6, -8)
    // and both share the same centre.
    p.translate(origen);
    // The true combines this with the translation above instead of replacing it.
    p.setTransform(a->transformacion, true);
    // A curve with bounce may go past its ends, and the painter accepts opacities only from 0 to
    // 1.
    p.setOpacity(std::clamp(a->opacidad, 0.0, 1.0));
    const QRectF local = caja.translated(-origen);
    if (a->recorte) {
        // The clip comes in reference units and is applied to the chip as a proportion: 30 of 60
        // is 0.5, which uncovers 36 of the chip's 72 from the left. Intersecting keeps the rounded
        // clip of the box.
        const double fraccion = std::clamp(a->recorte->width() / API::referencia.width(), 0.0, 1.0);
        p.setClipRect(QRectF(local.topLeft(), QSizeF(local.width() * fraccion, local.height())),
                      Qt::IntersectClip);
    }
    API::pintarFicha(p, local);
}

void MuestraAnimacion::mouseReleaseEvent(QMouseEvent* evento)
{
    // Only a left click released inside counts, so dragging out before letting go does not repeat
    // it.
    if (evento->button() == Qt::LeftButton && rect().contains(evento->position().toPoint()))
        _reproducir();
    QWidget::mouseReleaseEvent(evento);
}

// ─── La muestra de un bucle ──────────────────────────────────────────────────────────────────────

MuestraBucle::MuestraBucle(QWidget* padre)
    : QWidget(padre), _ticker(new TickerFotogramas(this, &Reloj::actual()))
{
    // Same height as the other preview, so the cards match. The frames just ask for a repaint; the
    // appearance is worked out from the time when painting.
    setFixedHeight(MuestraAnimacion::alto);
    connect(_ticker, &TickerFotogramas::fotograma, this, qOverload<>(&QWidget::update));
}

qint64 MuestraBucle::ahoraMs() const
{
    // Reads the ticker's clock, fixed at construction, so the start of the effect and its frames
    // are measured on the same time.
    return _ticker->reloj().monotonoMs().count();
}

void MuestraBucle::fijar(const AnimacionContinua& animacion)
{
    // Setting the same animation again must not restart it: a refresh of the panel would make the
    // loop jump back to its beginning.
    if (_efecto.efecto() == animacion)
        return;
    _efecto.fijar(animacion, false, ahoraMs());
    update();
}

std::optional<AspectoContinuo> MuestraBucle::aspecto() const
{
    return _efecto.aspecto(API::ficha, API::radioFicha, ahoraMs());
}

void MuestraBucle::showEvent(QShowEvent* evento)
{
    QWidget::showEvent(evento);
    // Frames are requested only while the preview is shown; a hidden one causes no repaints.
    _ticker->iniciar();
}

void MuestraBucle::hideEvent(QHideEvent* evento)
{
    _ticker->detener();
    QWidget::hideEvent(evento);
}

void MuestraBucle::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    API::pintarCaja(p, rect());
    const QRectF caja(
        QPointF(width() / 2.0 - API::ficha.width() / 2, height() / 2.0 - API::ficha.height() / 2),
        API::ficha);
    // From here on the chip's top left corner is (0, 0), the coordinates in which the effect was
    // computed.
    p.translate(caja.topLeft());
    const QRectF local(QPointF(), API::ficha);
    const std::optional<AspectoContinuo> a = aspecto();
    if (!a) {
        API::pintarFicha(p, local);
        return;
    }
    // Painted before applying the transformation and the opacity, so the glow lies behind the chip
    // and neither moves nor fades with it.
    if (a->resplandor && a->resplandor->opacidad > 0.001) {
        // El resplandor: anillos del color cada vez más tenues hasta su extensión y su desenfoque.
        const AspectoContinuo::Resplandor& r = *a->resplandor;
        // Half the blur is added to the extension, with a minimum of 1 so that the rings never
        // collapse onto the chip.
        const double alcance = std::max(1.0, r.extension + r.desenfoque / 2);
        constexpr int anillos = 8;
        p.setPen(Qt::NoPen);
        for (int i = anillos; i >= 1; --i) {
            // The rings go from the largest to the smallest and overlap, so the colour builds up
            // towards the chip. With a reach of 8, the outer one grows 8 and takes (1 - 7/8) / 8 *
            // 2 = 0.03 of the opacity, and the inner one grows 1 and takes 0.25.
            const double d = alcance * i / anillos;
            p.setBrush(Tokens::conAlfa(r.color, r.opacidad * (1.0 - double(i - 1) / anillos) / anillos * 2));
            p.drawRoundedRect(local.adjusted(-d, -d, d, d), r.radio + d, r.radio + d);
        }
    }
    // Added to the translation, not in place of it.
    p.setTransform(a->transformacion, true);
    p.setOpacity(std::clamp(a->opacidad, 0.0, 1.0));
    API::pintarFicha(p, local);
    // From 2 widths on, the whole gradient lies beyond the chip's right edge and painting it would
    // show nothing.
    if (a->brilloDesplazamiento && *a->brilloDesplazamiento < 2) {
        // La banda de luz que cruza la ficha, solo sobre ella.
        const double w = local.width();
        const double h = local.height();
        // The displacement is measured in chip widths. At 0 the gradient goes from (0, 10.8) to
        // (72, 25.2), so its brightest line passes through the centre (36, 18); the difference in
        // height is what tilts the band.
        const double x = *a->brilloDesplazamiento * w;
        QLinearGradient banda(x, 0.3 * h, x + w, 0.7 * h);
        QColor luz = QColor::fromRgba(Tokens::blanco);
        // The transparent stops use the same white with zero alpha. Light is left only between 0.4
        // and 0.6 of the gradient, and outside that stretch the end colours extend, also
        // transparent.
        luz.setAlphaF(0);
        banda.setColorAt(0.4, luz);
        luz.setAlphaF(static_cast<float>(std::clamp(a->brilloOpacidad, 0.0, 1.0)));
        banda.setColorAt(0.5, luz);
        luz.setAlphaF(0);
        banda.setColorAt(0.6, luz);
        // Filling the chip's own rounded shape, and not a rectangle, keeps the light from spilling
        // over the corners.
        QPainterPath forma;
        forma.addRoundedRect(local, API::radioFicha, API::radioFicha);
        p.fillPath(forma, banda);
    }
}

// ─── La tarjeta de entrada o salida ──────────────────────────────────────────────────────────────

TarjetaAnimacion::TarjetaAnimacion(bool entrada, QWidget* padre)
    : QWidget(padre), _entrada(entrada), _icono(new QLabel(this)),
      _titulo(
          API::etiqueta(entrada ? u"Al entrar"_s : u"Al salir"_s, Tokens::fuente(13, 600), API::texto, this)),
      _tipo(nullptr), _cuerpo(new BloqueAnimado(this)), _tinte(new Animacion(duracionTinte, this))
{
    // "Ninguna" goes first, with the value that the handler below turns into an empty animation.
    QList<OpcionDesplegable<int>> opciones{{API::ninguna, u"Ninguna"_s, IconosPanel::ninguno}};
    // Entrance and exit offer the same types and icons; only the wording changes.
    for (TipoAnimacion t : Animaciones::tipos())
        opciones.append(
            {static_cast<int>(t), entrada ? etiquetaEntrada(t) : etiquetaSalida(t), Animaciones::icono(t)});
    // The dropdown's callback checks this pointer before touching the card, in case it runs when
    // the card is no longer there.
    QPointer<TarjetaAnimacion> yo(this);
    _tipo = new DesplegableEditor(
        std::optional<int>(), opciones, std::function<void(int)>([yo](int v) {
            if (!yo)
                return;
            if (v == API::ninguna)
                yo->cambiar(std::nullopt);
            else
                yo->cambiar(Animaciones::conTipo(yo->_animacion, static_cast<TipoAnimacion>(v)));
        }),
        u"Elegir…"_s, 168, this);
    // The tint starts at 0, in step with the grey icon set at the end: until fijar says otherwise,
    // the card looks as if it had no animation.
    _tinte->setValor(0);
    connect(_tinte, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(12, 10, 12, 10);
    capa->setSpacing(0);
    capa->addLayout(API::cabecera(_icono, _titulo, _tipo));
    capa->addWidget(_cuerpo);
    API::ponerIcono(_icono, entrada ? API::entrar : API::salir, API::gris);
}

void TarjetaAnimacion::cambiar(std::optional<AnimacionElemento> animacion, std::optional<QString> clave) const
{
    if (_alCambiar) {
        // Copied for the same reason as in DeslizadorAnimacion: the callback can lead to a fijar
        // that replaces it halfway. An empty animation asks for removal, and the key is filled in
        // only by the sliders.
        const auto cambio = _alCambiar;
        cambio(std::move(animacion), std::move(clave));
    }
}

void TarjetaAnimacion::fijar(const std::optional<AnimacionElemento>& animacion, Cambio alCambiar)
{
    // Replaced even when the animation is the same, because the new callback carries the current
    // selection and the old one would write to the previous ids.
    _alCambiar = std::move(alCambiar);
    // Una reconstrucción sin cambio (un arrastre en el lienzo) no toca nada.
    if (_fijada && animacion == _animacion)
        return;
    // Tells a card never filled from one filled with nothing. Without it, a first call with no
    // animation would look like no change and skip the setup below.
    _fijada = true;
    _animacion = animacion;
    // With no animation the dropdown shows "Ninguna", not the placeholder text it was created
    // with.
    _tipo->setValor(std::optional<int>(animacion ? static_cast<int>(animacion->tipo()) : API::ninguna));
    API::ponerIcono(_icono, _entrada ? API::entrar : API::salir, animacion ? API::acento : API::gris);
    realzarTarjeta(_tinte, this, animacion.has_value());

    ConstructorFilas f;
    if (animacion) {
        QPointer<TarjetaAnimacion> yo(this);
        const bool entrada = _entrada;
        // This copy only fills the controls. The handlers start from yo->_animacion, the value at
        // the time of the click, so that two changes in a row do not undo each other.
        const AnimacionElemento a = *animacion;
        f.espacio(10);
        f.anadir<MuestraAnimacion>(
            u"muestra"_s, [entrada] { return new MuestraAnimacion(entrada); },
            [a](MuestraAnimacion& w) { w.fijar(a); });
        f.espacio(10);
        f.anadir<Fila>(
            u"velocidad"_s,
            [] { return new Fila(u"Velocidad"_s, new Segmentado(0, API::velocidades(), {})); },
            [yo, a](Fila& w) {
                // The cast relies on this row having been created just above with a Segmentado as
                // its control.
                static_cast<Segmentado*>(w.control())
                    ->fijar(static_cast<int>(a.velocidad()), API::velocidades(), [yo](const QVariant& v) {
                        if (yo && yo->_animacion)
                            yo->cambiar(yo->_animacion->copyWith(
                                {.velocidad = static_cast<VelocidadAnimacion>(v.toInt())}));
                    });
            });
        // Types that admit no bounce have no such row, and rebote() returns null for them.
        if (admiteRebote(a.tipo())) {
            f.espacio(6);
            // The same stored value is called differently in an exit.
            const QString nombre = entrada ? u"Rebote"_s : u"Impulso"_s;
            f.anadir<DeslizadorAnimacion>(
                u"rebote"_s, [nombre] { return new DeslizadorAnimacion(nombre); },
                [yo, a, nombre, entrada](DeslizadorAnimacion& w) {
                    // The bar works in percentages and the animation in fractions: 0.35 is shown
                    // as 35, and moving the bar to 35.4 stores 0.35 again.
                    w.fijar(nombre, a.rebote() * 100, 100, Animaciones::textoRebote(a.rebote()),
                            [yo, entrada](double v) {
                                if (yo && yo->_animacion)
                                    yo->cambiar(
                                        yo->_animacion->copyWith({.rebote = Animaciones::fraccionDe(v)}),
                                        Animaciones::claveRebote(entrada));
                            });
                });
        }
        f.espacio(6);
        f.anadir<DeslizadorAnimacion>(
            u"retraso"_s, [] { return new DeslizadorAnimacion(u"Retraso"_s); },
            [yo, a, entrada](DeslizadorAnimacion& w) {
                // The bar covers from 0 to 3000 ms. It moves freely, and retrasoDe does the
                // rounding to steps of 50 before the value is sent.
                w.fijar(u"Retraso"_s, a.retrasoMs(), 3000, Animaciones::textoRetraso(a.retrasoMs()),
                        [yo, entrada](double v) {
                            if (yo && yo->_animacion)
                                yo->cambiar(
                                    yo->_animacion->copyWith({.retrasoMs = Animaciones::retrasoDe(v)}),
                                    Animaciones::claveRetraso(entrada));
                        });
            });
    }
    // With no animation no row was added, so the body receives an empty list.
    _cuerpo->mostrar(f.tomar());
    update();
}

MuestraAnimacion* TarjetaAnimacion::muestra() const
{
    // The control is looked up by the key fijar gave its row, so the two texts must match. The
    // result is null when the body is closed, and the same goes for the lookups below.
    return _cuerpo->abierto() ? qobject_cast<MuestraAnimacion*>(_cuerpo->cuerpo()->widget(u"muestra"_s))
                              : nullptr;
}

Segmentado* TarjetaAnimacion::velocidad() const
{
    // The row is found first and its control taken from it, since the key names the whole Fila.
    auto* fila =
        _cuerpo->abierto() ? qobject_cast<Fila*>(_cuerpo->cuerpo()->widget(u"velocidad"_s)) : nullptr;
    return fila ? static_cast<Segmentado*>(fila->control()) : nullptr;
}

DeslizadorAnimacion* TarjetaAnimacion::rebote() const
{
    return _cuerpo->abierto() ? qobject_cast<DeslizadorAnimacion*>(_cuerpo->cuerpo()->widget(u"rebote"_s))
                              : nullptr;
}

DeslizadorAnimacion* TarjetaAnimacion::retraso() const
{
    return _cuerpo->abierto() ? qobject_cast<DeslizadorAnimacion*>(_cuerpo->cuerpo()->widget(u"retraso"_s))
                              : nullptr;
}

void TarjetaAnimacion::paintEvent(QPaintEvent*)
{
    // Uses the curved value of the tint so that the change of colour follows the easing.
    API::pintarTarjeta(this, _tinte->valorCurvado());
}

// ─── La tarjeta del bucle ────────────────────────────────────────────────────────────────────────

const QString TarjetaBucle::ayuda =
    u"Se repite sin parar mientras se ve. Con desfase, varios elementos con la misma animación no van a la "
    u"vez. Una regla también puede ponerle una (p. ej. que tiemble con alarma)."_s;

TarjetaBucle::TarjetaBucle(QWidget* padre)
    : QWidget(padre), _icono(new QLabel(this)), _tipo(nullptr), _cuerpo(new BloqueAnimado(this)),
      _tinte(new Animacion(TarjetaAnimacion::duracionTinte, this))
{
    // The same arrangement as in TarjetaAnimacion, with the loop types and a single wording for
    // each.
    QList<OpcionDesplegable<int>> opciones{{API::ninguna, u"Ninguna"_s, IconosPanel::ninguno}};
    for (TipoAnimContinua t : Animaciones::tiposBucle())
        opciones.append({static_cast<int>(t), etiquetaAnimContinua(t), Animaciones::icono(t)});
    QPointer<TarjetaBucle> yo(this);
    _tipo = new DesplegableEditor(
        std::optional<int>(), opciones, std::function<void(int)>([yo](int v) {
            if (!yo)
                return;
            // Choosing a type keeps the remaining settings of the current loop, through conTipo.
            if (v == API::ninguna)
                yo->cambiar(std::nullopt);
            else
                yo->cambiar(Animaciones::conTipo(yo->_animacion, static_cast<TipoAnimContinua>(v)));
        }),
        u"Elegir…"_s, 168, this);
    _tinte->setValor(0);
    connect(_tinte, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(12, 10, 12, 10);
    capa->setSpacing(0);
    capa->addLayout(API::cabecera(
        _icono, API::etiqueta(u"En bucle"_s, Tokens::fuente(13, 600), API::texto, this), _tipo));
    capa->addWidget(_cuerpo);
    API::ponerIcono(_icono, API::bucle, API::gris);
}

void TarjetaBucle::cambiar(std::optional<AnimacionContinua> animacion, std::optional<QString> clave) const
{
    if (_alCambiar) {
        // Copied so that it survives being replaced during the call.
        const auto cambio = _alCambiar;
        cambio(std::move(animacion), std::move(clave));
    }
}

void TarjetaBucle::fijar(const std::optional<AnimacionContinua>& animacion, Cambio alCambiar)
{
    // Renewed before the early return, so that an unchanged card still writes to the current
    // selection.
    _alCambiar = std::move(alCambiar);
    if (_fijada && animacion == _animacion)
        return;
    // Without this mark, a first call with no loop would match the empty initial value and leave
    // the dropdown unset.
    _fijada = true;
    _animacion = animacion;
    _tipo->setValor(std::optional<int>(animacion ? static_cast<int>(animacion->tipo()) : API::ninguna));
    API::ponerIcono(_icono, API::bucle, animacion ? API::acento : API::gris);
    realzarTarjeta(_tinte, this, animacion.has_value());

    ConstructorFilas f;
    if (animacion) {
        QPointer<TarjetaBucle> yo(this);
        // As in the other card, it only fills the controls; the handlers read the animation in
        // force when they run.
        const AnimacionContinua a = *animacion;
        f.espacio(10);
        f.anadir<MuestraBucle>(
            u"muestra"_s, [] { return new MuestraBucle; }, [a](MuestraBucle& w) { w.fijar(a); });
        f.espacio(10);
        f.anadir<Fila>(
            u"velocidad"_s,
            [] { return new Fila(u"Velocidad"_s, new Segmentado(0, API::velocidades(), {})); },
            [yo, a](Fila& w) {
                static_cast<Segmentado*>(w.control())
                    ->fijar(static_cast<int>(a.velocidad()), API::velocidades(), [yo](const QVariant& v) {
                        if (yo && yo->_animacion)
                            yo->cambiar(yo->_animacion->copyWith(
                                {.velocidad = static_cast<VelocidadAnimacion>(v.toInt())}));
                    });
            });
        // A spinning loop does not offer intensity, and intensidad() then returns null. The stored
        // value is not touched, so it reappears on going back to another type.
        if (a.tipo() != TipoAnimContinua::girar) {
            f.espacio(6);
            f.anadir<DeslizadorAnimacion>(
                u"intensidad"_s, [] { return new DeslizadorAnimacion(u"Intensidad"_s); },
                [yo, a](DeslizadorAnimacion& w) {
                    // The text is built here and not with textoRebote, so an intensity of 0 reads
                    // "0%" and not "No".
                    w.fijar(u"Intensidad"_s, a.intensidad() * 100, 100,
                            QString::number(std::lround(a.intensidad() * 100)) + u'%', [yo](double v) {
                                if (yo && yo->_animacion)
                                    yo->cambiar(
                                        yo->_animacion->copyWith({.intensidad = Animaciones::fraccionDe(v)}),
                                        u"bucle_intensidad"_s);
                            });
                });
        }
        f.espacio(6);
        f.anadir<DeslizadorAnimacion>(
            u"desfase"_s, [] { return new DeslizadorAnimacion(u"Desfase"_s); },
            [yo, a](DeslizadorAnimacion& w) {
                // Here 0 does mean that there is no offset, hence the text that turns it into
                // "No".
                w.fijar(u"Desfase"_s, a.desfase() * 100, 100, Animaciones::textoRebote(a.desfase()),
                        [yo](double v) {
                            if (yo && yo->_animacion)
                                yo->cambiar(yo->_animacion->copyWith({.desfase = Animaciones::fraccionDe(v)}),
                                            u"bucle_desfase"_s);
                        });
            });
        // Only the glow offers a colour of its own.
        if (a.tipo() == TipoAnimContinua::resplandor) {
            f.espacio(6);
            f.anadir<FilaColor>(
                u"color"_s, [] { return new FilaColor(u"Color"_s, false, 26); },
                [yo, a](FilaColor& w) {
                    // While no colour has been chosen the accent is shown, but it is not stored.
                    // An empty answer from the colour row is ignored, so this path cannot remove a
                    // colour already set.
                    w.fijar(a.color().value_or(API::acento), [yo](std::optional<QRgb> color) {
                        if (yo && yo->_animacion && color)
                            yo->cambiar(yo->_animacion->copyWith({.color = *color}));
                    });
                });
        }
        f.espacio(8);
        f.anadir<Ayuda>(
            u"ayuda"_s, [] { return new Ayuda(ayuda); }, [](Ayuda&) {});
    }
    _cuerpo->mostrar(f.tomar());
    update();
}

MuestraBucle* TarjetaBucle::muestra() const
{
    // Null with the body closed, that is, with no row to search. The keys are the ones used in
    // fijar.
    return _cuerpo->abierto() ? qobject_cast<MuestraBucle*>(_cuerpo->cuerpo()->widget(u"muestra"_s))
                              : nullptr;
}

Segmentado* TarjetaBucle::velocidad() const
{
    auto* fila =
        _cuerpo->abierto() ? qobject_cast<Fila*>(_cuerpo->cuerpo()->widget(u"velocidad"_s)) : nullptr;
    return fila ? static_cast<Segmentado*>(fila->control()) : nullptr;
}

DeslizadorAnimacion* TarjetaBucle::intensidad() const
{
    // Also null while the type is girar, which has no such row.
    return _cuerpo->abierto() ? qobject_cast<DeslizadorAnimacion*>(_cuerpo->cuerpo()->widget(u"intensidad"_s))
                              : nullptr;
}

DeslizadorAnimacion* TarjetaBucle::desfase() const
{
    return _cuerpo->abierto() ? qobject_cast<DeslizadorAnimacion*>(_cuerpo->cuerpo()->widget(u"desfase"_s))
                              : nullptr;
}

FilaColor* TarjetaBucle::color() const
{
    // Present only with the glow; for the other types there is no row under this key.
    return _cuerpo->abierto() ? qobject_cast<FilaColor*>(_cuerpo->cuerpo()->widget(u"color"_s)) : nullptr;
}

void TarjetaBucle::paintEvent(QPaintEvent*)
{
    API::pintarTarjeta(this, _tinte->valorCurvado());
}

// ─── La sección ──────────────────────────────────────────────────────────────────────────────────

const QString SeccionAnimaciones::explicacion =
    u"La entrada se ve cuando ya ha llegado la pantalla; la salida, antes de cambiar a otra; la de \"En "
    u"bucle\", todo el rato. Pruébalas en la vista previa."_s;
const QString SeccionAnimaciones::notaContenedor =
    u"Lo que hay dentro se anima con el contenedor, como una sola pieza."_s;

SeccionAnimaciones::SeccionAnimaciones(QStringList ids, PunteroElemento elemento,
                                       EditorDiagramaController* controlador)
    : _ids(std::move(ids)), _elemento(std::move(elemento)), _controlador(controlador)
{}

void SeccionAnimaciones::_ponerEntrada(bool entrada, std::optional<AnimacionElemento> animacion,
                                       std::optional<QString> clave) const
{
    // Without a controller the change is dropped silently.
    if (!_controlador)
        return;
    // The same animation goes to all the selected ids, not only to the element whose values are
    // shown; the set removes repeated ones. The two flags of conAnimaciones say which of the
    // animations is being written, so an empty one can mean removing it.
    Edicion::actualizarVarios(
        *_controlador, QSet<QString>(_ids.begin(), _ids.end()),
        [entrada, animacion](const PunteroElemento& e) {
            return entrada ? e->conAnimaciones(true, false, animacion)
                           : e->conAnimaciones(false, true, std::nullopt, animacion);
        },
        clave, true);
}

void SeccionAnimaciones::_ponerBucle(std::optional<AnimacionContinua> animacion,
                                     std::optional<QString> clave) const
{
    if (!_controlador)
        return;
    // Writes the loop on each selected element; an empty animation takes it away.
    Edicion::actualizarVarios(
        *_controlador, QSet<QString>(_ids.begin(), _ids.end()),
        [animacion](const PunteroElemento& e) { return e->conAnimContinua(animacion); }, clave, true);
}

QList<FilaPropiedades> SeccionAnimaciones::filas() const
{
    // Without an element there are no values to show, and without ids nowhere to write them, so
    // the section disappears altogether.
    if (!_elemento || _ids.isEmpty())
        return {};
    ConstructorFilas f;
    // The element's id is part of the rows' keys, so the cards of two different elements are never
    // mistaken for one another.
    const QString clave = u"anim_"_s + _elemento->id();
    // Returns a function that creates the label when the row needs it. The text is captured by
    // value because that can happen after filas has returned.
    const auto texto = [](const QString& t) {
        return [t] {
            QLabel* l = API::etiqueta(t, Tokens::fuente(12), API::gris);
            l->setWordWrap(true);
            return l;
        };
    };
    f.titulo(u"ANIMACIONES"_s);
    f.anadir<QLabel>(clave + u"_explicacion"_s, texto(explicacion), [](QLabel&) {});
    if (_elemento->clase() == TipoElemento::contenedor) {
        f.espacio(6);
        f.anadir<QLabel>(clave + u"_contenedor"_s, texto(notaContenedor), [](QLabel&) {});
    }
    // The callbacks take a full copy of the section, with its ids and its controller, because they
    // run long after this object may have gone.
    const SeccionAnimaciones yo = *this;
    f.espacio(10);
    f.anadir<TarjetaAnimacion>(
        clave + u"_entrada"_s, [] { return new TarjetaAnimacion(true); },
        [yo, a = _elemento->animEntrada()](TarjetaAnimacion& w) {
            // The leading true or false of _ponerEntrada is what separates this card from the exit
            // one; it has to agree with the one given to the card's constructor.
            w.fijar(a, [yo](std::optional<AnimacionElemento> n, std::optional<QString> k) {
                yo._ponerEntrada(true, std::move(n), std::move(k));
            });
        });
    f.espacio(8);
    f.anadir<TarjetaAnimacion>(
        clave + u"_salida"_s, [] { return new TarjetaAnimacion(false); },
        [yo, a = _elemento->animSalida()](TarjetaAnimacion& w) {
            // The exit repeats the entrance's path with false in both places.
            w.fijar(a, [yo](std::optional<AnimacionElemento> n, std::optional<QString> k) {
                yo._ponerEntrada(false, std::move(n), std::move(k));
            });
        });
    f.espacio(8);
    f.anadir<TarjetaBucle>(
        clave + u"_bucle"_s, [] { return new TarjetaBucle; },
        [yo, a = _elemento->animContinua()](TarjetaBucle& w) {
            // The loop has its own type of animation and so its own way of writing, independent of
            // the entrance and the exit.
            w.fijar(a, [yo](std::optional<AnimacionContinua> n, std::optional<QString> k) {
                yo._ponerBucle(std::move(n), std::move(k));
            });
        });
    return f.tomar();
}

} // namespace Propiedades
