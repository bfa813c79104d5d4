/*
 * Lets an image element be cropped, flipped, recoloured and given a hover effect, and a video its
 * speed. The section stores its inputs and rebuilds its rows from them; a row's handler sends a
 * function from old effects to new ones, which is applied to the element the controller holds at
 * that moment. Sliders write without recording and hand the gesture start to the widget, while the
 * other edits are recorded. Cropping waits for a dialog, so it works on copies and checks what is
 * still alive afterwards. The small widgets used by the rows are also defined here.
 */
#include "SeccionEfectosImagen.h"

#include "CamposPropiedades.h"
#include "SeccionesPropiedades.h"

#include "Diagrama/Documento/TipoMedio.h"
#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Medios/RecorteImagenDialogo.h"
#include "Editor/Medios/TokensMediosPanel.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"

#include <QHBoxLayout>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace TM = TokensMediosPanel;

namespace SeccionEfectosImagenInterno {

constexpr IconoMaterial glifoRecorte{0xe3be};     // crop
constexpr IconoMaterial glifoVoltear{0xe3e8};     // flip
constexpr IconoMaterial glifoInvertir{0xe891};    // invert_colors
constexpr IconoMaterial glifoBlancoNegro{0xe3f5}; // filter_b_and_w
constexpr IconoMaterial glifoSinRecorte{0xe3c2};  // crop_free
constexpr IconoMaterial glifoReiniciarSE{0xf053}; // restart_alt

constexpr std::chrono::milliseconds transicionFicha{160};
constexpr int separacionFichasSE = 6;

// El valor de un deslizador en porcentaje a su fracción: redondeo(v) ÷ 100.
double fraccionSE(double porcentaje)
{
    // Rounding first keeps stored values on whole percents: 137.4 gives 1.37 and -33.6 gives
    // -0.34.
    return std::round(porcentaje) / 100.0;
}

} // namespace SeccionEfectosImagenInterno

namespace SEF = SeccionEfectosImagenInterno;

namespace Propiedades {

// ─── Las reglas ────────────────────────────────────────────────────────────────────────────────

EfectosImagen alternarBlancoYNegro(const EfectosImagen& e)
{
    // Zero saturation is the "on" state, with no separate flag. Turning it off goes to 1.0, not to
    // an earlier value: 0.6 becomes 0, then 1.
    return e.copyWith({.saturacion = e.saturacion() == 0 ? 1.0 : 0.0});
}

// Sets a starting zoom just when the effect is entered from another one. Choosing the current
// effect again, or none, leaves the optional empty and so asks for no zoom change: a magnifier at
// 3.0 stays at 3.0, but moving to ampliar sets 1.12, which fits its narrower range.
EfectosImagen conAlPasar(const EfectosImagen& e, EfectoAlPasar efecto)
{
    std::optional<double> aumento;
    if (efecto == EfectoAlPasar::ampliar && e.alPasar() != EfectoAlPasar::ampliar)
        aumento = 1.12;
    else if (efecto == EfectoAlPasar::lupa && e.alPasar() != EfectoAlPasar::lupa)
        aumento = 2.0;
    return e.copyWith({.alPasar = efecto, .aumento = aumento});
}

// The neutral values are brightness 0, contrast 1 and saturation 1. Exact comparison works for
// slider values because a whole 100 divided by 100 is exactly 1. The result opens or closes the
// "Colores originales" row.
bool conColor(const EfectosImagen& e)
{
    return e.invertirColores() || e.brillo() != 0 || e.contraste() != 1 || e.saturacion() != 1;
}

// Limits in percent, while the element stores fractions. The starting zooms of conAlPasar, 112 and
// 200, fall inside them.
std::pair<double, double> rangoAumento(EfectoAlPasar efecto)
{
    return {105.0, efecto == EfectoAlPasar::lupa ? 400.0 : 200.0};
}

// Both values must be set for the answer to be false; a container without a slot, or the reverse,
// still allows the adjustment.
bool puedeAjustarMarco(const ElementoDiagrama& e)
{
    return !(e.contenedor() && e.hueco());
}

// Builds one new element holding both the crop and the frame change, so they are applied together.
std::shared_ptr<const ElementoImagen> conRecorte(const ElementoImagen& e, const ResultadoRecorte& respuesta)
{
    ElementoImagen::Cambios cambios;
    // Removal needs its own flag, since leaving recorte out of the change means "keep it".
    if (respuesta.recorte)
        cambios.efectos = e.efectos().copyWith({.recorte = *respuesta.recorte});
    else
        cambios.efectos = e.efectos().copyWith({.quitarRecorte = true});
    // The frame follows the crop only if that was asked for and a crop exists; removing a crop
    // leaves the frame as it is.
    if (respuesta.ajustarMarco && respuesta.recorte) {
        const Marco& m = e.marco();
        const double proporcion = respuesta.recorte->proporcionRecorte();
        // Rejects zero, negative, infinite and NaN ratios before dividing by them.
        if (std::isfinite(proporcion) && proporcion > 0) {
            // The width stays and the height follows: 300 wide at a ratio of 1.5 gives 200. The
            // lower limit matters for flat crops: 10 wide at a ratio of 30 rounds to 0 and becomes
            // 1.
            const double alto = std::clamp(std::round(m.ancho() / proporcion), 1.0, 100000.0);
            cambios.comunes.marco = Marco(m.x(), m.y(), m.ancho(), alto, m.rotacion());
        }
    }
    return e.copyWith(cambios);
}

// ─── BotonRetoque ──────────────────────────────────────────────────────────────────────────────

BotonRetoque::BotonRetoque(QWidget* padre)
    : QAbstractButton(padre), _anim(new Animacion(SEF::transicionFicha, this))
{
    setCursor(Qt::PointingHandCursor);
    // A click does not take the keyboard focus away from the field being edited.
    setFocusPolicy(Qt::NoFocus);
    setFont(Tokens::fuente(12.5, 600));
    connect(_anim, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_alPulsar) {
            // Runs a copy because the action may end in a new call to fijar, which would replace
            // the stored function while it is still running.
            const auto pulsar = _alPulsar;
            pulsar();
        }
    });
}

// Can be called on each refresh: the new action and icon are taken every time, but layout and
// animation react just to real changes.
void BotonRetoque::fijar(IconoMaterial icono, const QString& etiqueta, const QString& ayuda, bool activo,
                         std::function<void()> alPulsar, bool girado)
{
    _icono = icono;
    _alPulsar = std::move(alPulsar);
    _girado = girado;
    setToolTip(ayuda);
    // The width depends on the label, so the layout is told when it changes, as from "Recortar" to
    // "Recortado".
    if (etiqueta != text()) {
        setText(etiqueta);
        updateGeometry();
    }
    // The animation starts on a change of state alone, so refreshing an active button does not
    // replay it.
    if (activo != _activo) {
        _activo = activo;
        if (activo)
            _anim->adelante();
        else
            _anim->atras();
    }
    update();
}

// Without a label the button is a 36 by 36 square (9 + 18 + 9). A label 60 wide gives 24 + 18 + 66
// = 108. The paddings must match those in paintEvent.
QSize BotonRetoque::sizeHint() const
{
    const int relleno = text().isEmpty() ? 9 : 12;
    const int etiqueta = text().isEmpty() ? 0 : 6 + fontMetrics().horizontalAdvance(text());
    return {2 * relleno + 18 + etiqueta, 36};
}

void BotonRetoque::enterEvent(QEnterEvent*)
{
    _encima = true;
    update();
}

void BotonRetoque::leaveEvent(QEvent*)
{
    _encima = false;
    update();
}

//   ╭──────────────────╮  36 de alto, radio 10; relleno 12 con etiqueta, 9 sin ella
//   │ ⬚  Recortar      │  icono de 18 y etiqueta (12,5 seminegrita) a 6
//   ╰──────────────────╯
void BotonRetoque::paintEvent(QPaintEvent*)
{
    // Runs from 0 at rest to 1 when active, and drives the border, the background tint and the ink
    // together.
    const double a = _anim->valorCurvado();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel inwards, so that the 1-pixel border is centred on whole pixels and is not cut
    // off at the edge.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QRgb bordeReposo = _encima ? TM::bordeEncima : TM::bordeReposo;
    p.setPen(QPen(Tokens::mezclar(bordeReposo, TM::acento, a), 1));
    p.setBrush(QColor::fromRgba(TM::blanco));
    p.drawRoundedRect(r, 10, 10);
    p.setPen(Qt::NoPen);
    p.setBrush(Tokens::conAlfa(TM::acento, TM::alfaFichaActiva * a));
    p.drawRoundedRect(r, 10, 10);
    // Hover changes the resting colour alone; as the button becomes active both cases converge on
    // the accent.
    const QRgb tintaReposo = _encima ? TM::acento : TM::iconoReposo;
    const QColor tinta = Tokens::mezclar(tintaReposo, TM::acento, a);
    const int relleno = text().isEmpty() ? 9 : 12;
    const QRectF icono(relleno, (height() - 18) / 2.0, 18, 18);
    // Turns the glyph about its own centre, which lets the horizontal flip icon serve for the
    // vertical flip too. The restore keeps the label from being rotated.
    if (_girado) {
        p.save();
        p.translate(icono.center());
        p.rotate(90);
        p.translate(-icono.center());
        _icono.pintar(p, icono, 18, tinta);
        p.restore();
    } else {
        _icono.pintar(p, icono, 18, tinta);
    }
    if (!text().isEmpty()) {
        p.setPen(tinta);
        p.setFont(font());
        p.drawText(QRectF(icono.right() + 6, 0, width() - icono.right() - 6, height()),
                   Qt::AlignVCenter | Qt::AlignLeft, text());
    }
}

// ─── BotonTextoPanel ───────────────────────────────────────────────────────────────────────────

BotonTextoPanel::BotonTextoPanel(IconoMaterial icono, QString texto, QRgb color, QWidget* padre)
    : QAbstractButton(padre), _icono(icono), _color(color)
{
    setText(std::move(texto));
    setFont(Tokens::fuente(12.5, 600));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    // Makes Qt repaint on enter and leave; paintEvent reads underMouse and this class has no hover
    // handlers in its place.
    setAttribute(Qt::WA_Hover);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_alPulsar) {
            // A copy, for the same reason as in BotonRetoque: the action may replace the stored
            // one while it runs.
            const auto pulsar = _alPulsar;
            pulsar();
        }
    });
}

QSize BotonTextoPanel::sizeHint() const
{
    // The first three terms add up to 30, the x where paintEvent starts the text. A label 100 wide
    // gives 138.
    return {8 + 16 + 6 + fontMetrics().horizontalAdvance(text()) + 8, 30};
}

void BotonTextoPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse() || isDown()) {
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(_color, isDown() ? 0.12 : 0.06));
        p.drawRoundedRect(QRectF(rect()), 8, 8);
    }
    // Set after the background is painted, so the disabled look fades the icon and the text.
    p.setOpacity(isEnabled() ? 1.0 : 0.45);
    _icono.pintar(p, QRectF(8, (height() - 16) / 2.0, 16, 16), 16, QColor::fromRgba(_color));
    p.setPen(QColor::fromRgba(_color));
    p.setFont(font());
    p.drawText(QRectF(30, 0, width() - 30, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

// ─── AltoAnimado ───────────────────────────────────────────────────────────────────────────────

AltoAnimado::AltoAnimado(QWidget* hijo, QWidget* padre)
    : QWidget(padre), _hijo(hijo), _anim(new Animacion(std::chrono::milliseconds(duracionMs), this))
{
    // Reparenting makes this widget the owner of the child, which callers pass in without a
    // parent.
    _hijo->setParent(this);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // Each animation step changes sizeHint, so the layout has to be asked again. The widget hides
    // itself once the closing animation reaches 0.
    connect(_anim, &Animacion::cambiado, this, [this] {
        updateGeometry();
        setVisible(apertura() > 0);
    });
    // Stays hidden until fijarAbierto gives the first state.
    hide();
}

double AltoAnimado::apertura() const
{
    return _anim->valorCurvado();
}

// The first call jumps straight to its state, so a panel that is just being built does not animate
// open; later changes are animated.
void AltoAnimado::fijarAbierto(bool abierto)
{
    // The same state again is ignored, which lets a running animation go on undisturbed through
    // refreshes.
    if (_fijado && abierto == _abierto)
        return;
    _abierto = abierto;
    if (!_fijado) {
        _fijado = true;
        _anim->setValor(abierto ? 1.0 : 0.0);
    } else if (abierto) {
        _anim->adelante();
    } else {
        _anim->atras();
    }
    // On opening, the animation may still be at 0, so abierto must count by itself. On closing,
    // the widget stays visible while some height remains.
    setVisible(abierto || apertura() > 0);
    updateGeometry();
}

QSize AltoAnimado::sizeHint() const
{
    const QSize h = _hijo->sizeHint();
    // Only the height is scaled: a child 30 high at an opening of 0.5 asks for 15.
    return {h.width(), static_cast<int>(std::round(h.height() * apertura()))};
}

QSize AltoAnimado::minimumSizeHint() const
{
    // The width may shrink to nothing, but the minimum height follows the animation so that the
    // layout does not squeeze the panel further.
    return {0, sizeHint().height()};
}

void AltoAnimado::resizeEvent(QResizeEvent*)
{
    // El hijo a su alto entero, pegado arriba: lo que no cabe queda fuera.
    const QSize h = _hijo->sizeHint();
    // A child with a fixed horizontal policy, such as BotonTextoPanel, keeps its natural width;
    // any other is stretched across the panel.
    const bool fijo = _hijo->sizePolicy().horizontalPolicy() == QSizePolicy::Fixed;
    _hijo->setGeometry(0, 0, fijo ? std::min(width(), h.width()) : width(), h.height());
}

// ─── FichasRetoque ─────────────────────────────────────────────────────────────────────────────

FichasRetoque::FichasRetoque(QWidget* padre) : QWidget(padre)
{
    // filasRetoques addresses these buttons by index from 0 to 4, so their number and order must
    // agree with it.
    for (int i = 0; i < 5; ++i)
        _botones.append(new BotonRetoque(this));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

// Measuring and placing share this one pass, so the height announced to the layout matches the
// real arrangement. With widths 100, 36, 36, 36, 36 and 200 available, the fourth would end at 226
// and wraps, giving a height of 42 + 36 = 78.
int FichasRetoque::colocar(int ancho, bool mover) const
{
    int x = 0;
    int y = 0;
    for (BotonRetoque* b : _botones) {
        const QSize t = b->sizeHint();
        // The test on x puts a button wider than the whole row at its start instead of wrapping it
        // again and leaving an empty row.
        if (x > 0 && x + t.width() > ancho) {
            x = 0;
            y += t.height() + SEF::separacionFichasSE;
        }
        if (mover)
            b->setGeometry(x, y, t.width(), t.height());
        x += t.width() + SEF::separacionFichasSE;
    }
    // y is the top of the last row and 36 is the button height set in BotonRetoque::sizeHint; the
    // two must change together.
    return y + 36;
}

int FichasRetoque::heightForWidth(int ancho) const
{
    return colocar(ancho, false);
}

QSize FichasRetoque::sizeHint() const
{
    // No real width is known at this point, so the height is worked out for a reference width of
    // 280.
    return {280, colocar(280, false)};
}

void FichasRetoque::resizeEvent(QResizeEvent*)
{
    colocar(width(), true);
}

// ─── SeccionEfectosImagen ──────────────────────────────────────────────────────────────────────

SeccionEfectosImagen::SeccionEfectosImagen(QWidget* padre) : QWidget(padre), _lista(new ListaFilas(this))
{
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(_lista);
}

void SeccionEfectosImagen::fijar(EntradasEfectos entradas)
{
    // The inputs must be stored first, because filas() reads them.
    _e = std::move(entradas);
    _lista->mostrarFilas(filas());
}

// The stored element supplies just the id. The change is applied to the element received from the
// controller, so it builds on the latest effects even if this section has not been refreshed yet.
void SeccionEfectosImagen::_cambiar(const std::function<EfectosImagen(const EfectosImagen&)>& cambio,
                                    bool registrar)
{
    if (!_e.controlador || !_e.elemento)
        return;
    Edicion::actualizarElemento(
        *_e.controlador, _e.elemento->id(),
        [cambio](const PunteroElemento& e) -> PunteroElemento {
            // An element that is not an image is returned as it came.
            auto imagen = std::dynamic_pointer_cast<const ElementoImagen>(e);
            if (!imagen)
                return e;
            return imagen->copyWith({.efectos = cambio(imagen->efectos())});
        },
        std::nullopt, registrar);
}

QCoro::Task<void> SeccionEfectosImagen::_recortar()
{
    if (!_e.elemento)
        co_return;
    // Everything needed after the wait is copied now: the section may be destroyed, or fijar may
    // replace its inputs, while the dialog is open.
    QPointer<SeccionEfectosImagen> yo(this);
    const QPointer<EditorDiagramaController> controlador = _e.controlador;
    const std::shared_ptr<const ElementoImagen> elemento = _e.elemento;
    const Marco& m = elemento->marco();
    // The lower limit avoids dividing by zero when the frame has no height.
    const double proporcionElemento = m.ancho() / std::max(1e-9, m.alto());
    const std::optional<RecorteImagen> actual = elemento->efectos().recorte();
    const std::optional<ResultadoRecorte> respuesta = co_await recortarImagen(
        this, actual, puedeAjustarMarco(*elemento), elemento->url(), proporcionElemento);
    // Any of the three stops the write: section destroyed, dialog closed without a result, or
    // controller gone.
    if (!yo || !respuesta || !controlador)
        co_return;
    const ResultadoRecorte r = *respuesta;
    // The id belongs to the image for which the dialog was opened, even if another is shown by
    // now. conRecorte starts from its current state, so edits made in the meantime survive.
    Edicion::actualizarElemento(*controlador, elemento->id(),
                                [r](const PunteroElemento& e) -> PunteroElemento {
                                    auto imagen = std::dynamic_pointer_cast<const ElementoImagen>(e);
                                    if (!imagen)
                                        return e;
                                    return conRecorte(*imagen, r);
                                });
}

namespace FilasEfectosImagen {

using CambioEfectos = std::function<EfectosImagen(const EfectosImagen&)>;

// Un cambio de los efectos de la imagen, apuntado en el historial salvo que se diga.
struct CambiarEfectos
{
    // std::function cannot carry default arguments, so the call operator wraps it to make
    // recording the default.
    std::function<void(CambioEfectos, bool)> aplicar;
    void operator()(CambioEfectos cambio, bool registrar = true) const
    {
        aplicar(std::move(cambio), registrar);
    }
};

// "RETOQUES": recortar, voltear, invertir y blanco y negro; brillo, contraste y saturación.
void filasRetoques(ConstructorFilas& f, const EfectosImagen& ef, const CambiarEfectos& cambiar,
                   const std::function<void()>& gesto, const std::function<void()>& recortar)
{
    f.titulo(u"RETOQUES"_s);
    f.anadir<FichasRetoque>(
        u"retoques_fichas"_s, [] { return new FichasRetoque; },
        [recortar, ef, cambiar](FichasRetoque& w) {
            const auto b = w.botones();
            const bool recortado = ef.recorte().has_value();
            b[0]->fijar(SEF::glifoRecorte, recortado ? u"Recortado"_s : u"Recortar"_s, {}, recortado,
                        recortar);
            // The handlers of the flips and the inversion negate the value of the element they
            // receive, not that of the captured ef, which serves for display.
            b[1]->fijar(SEF::glifoVoltear, {}, u"Voltear en horizontal (espejo)"_s, ef.voltearHorizontal(),
                        [cambiar] {
                            cambiar([](const EfectosImagen& e) {
                                return e.copyWith({.voltearHorizontal = !e.voltearHorizontal()});
                            });
                        });
            b[2]->fijar(
                SEF::glifoVoltear, {}, u"Voltear en vertical"_s, ef.voltearVertical(),
                [cambiar] {
                    cambiar([](const EfectosImagen& e) {
                        return e.copyWith({.voltearVertical = !e.voltearVertical()});
                    });
                },
                true);
            b[3]->fijar(SEF::glifoInvertir, {}, u"Invertir colores (negativo)"_s, ef.invertirColores(),
                        [cambiar] {
                            cambiar([](const EfectosImagen& e) {
                                return e.copyWith({.invertirColores = !e.invertirColores()});
                            });
                        });
            // Lit by the saturation value itself, so dragging that slider down to 0 lights it as
            // well.
            b[4]->fijar(SEF::glifoBlancoNegro, {}, u"Blanco y negro"_s, ef.saturacion() == 0,
                        [cambiar] { cambiar(&alternarBlancoYNegro); });
        });
    // This row exists only while there is a crop; it appears and disappears without animation.
    if (ef.recorte()) {
        f.espacio(6);
        f.anadir<BotonTextoPanel>(
            u"retoques_quitar_recorte"_s,
            [] { return new BotonTextoPanel(SEF::glifoSinRecorte, u"Quitar recorte"_s, TM::botonGris); },
            [cambiar](BotonTextoPanel& w) {
                w.fijar([cambiar] {
                    cambiar([](const EfectosImagen& e) { return e.copyWith({.quitarRecorte = true}); });
                });
            });
    }
    f.espacio(10);
    struct Color
    {
        QString clave, etiqueta;
        // The limits are percentages, while valor is the stored fraction and is multiplied by 100
        // for display.
        double minimo, maximo, valor;
        std::function<EfectosImagen(const EfectosImagen&, double)> poner;
    };
    // Brightness runs from -1 to 1 around a neutral 0; contrast and saturation run from 0 to 2
    // around a neutral 1.
    const QList<Color> colores{
        {u"retoques_brillo"_s, u"Brillo"_s, -100, 100, ef.brillo(),
         [](const EfectosImagen& e, double v) { return e.copyWith({.brillo = v}); }},
        {u"retoques_contraste"_s, u"Contraste"_s, 0, 200, ef.contraste(),
         [](const EfectosImagen& e, double v) { return e.copyWith({.contraste = v}); }},
        {u"retoques_saturacion"_s, u"Saturación"_s, 0, 200, ef.saturacion(),
         [](const EfectosImagen& e, double v) { return e.copyWith({.saturacion = v}); }}};
    for (const Color& col : colores) {
        f.anadir<Deslizador>(
            col.clave,
            [col] {
                return new Deslizador(col.etiqueta, col.valor * 100, col.minimo, col.maximo, {}, {}, u"%"_s);
            },
            [col, cambiar, gesto](Deslizador& w) {
                const auto poner = col.poner;
                w.fijar(
                    col.valor * 100, col.minimo, col.maximo,
                    [cambiar, poner](double v) {
                        const double fraccion = SEF::fraccionSE(v);
                        // Not recorded, since a drag can deliver many values; gesto, passed below,
                        // starts the gesture in the controller.
                        cambiar([poner, fraccion](const EfectosImagen& e) { return poner(e, fraccion); },
                                false);
                    },
                    gesto, u"%"_s);
            });
    }
    f.espacio(6);
    // The row is added even when there is nothing to reset, so that its opening and closing can be
    // animated.
    f.anadir<AltoAnimado>(
        u"retoques_colores_originales"_s,
        [] {
            return new AltoAnimado(
                new BotonTextoPanel(SEF::glifoReiniciarSE, u"Colores originales"_s, TM::botonGris));
        },
        [ef, cambiar](AltoAnimado& w) {
            // The cast holds because the factory above creates the child with exactly this type;
            // change both together.
            static_cast<BotonTextoPanel*>(w.hijo())->fijar(
                [cambiar] { cambiar([](const EfectosImagen& e) { return e.sinColor(); }); });
            w.fijarAbierto(conColor(ef));
        });
}

// "AL PASAR EL RATÓN": el efecto, su aumento y la pantalla completa al pulsar.
void filasAlPasar(ConstructorFilas& f, const EfectosImagen& ef, const CambiarEfectos& cambiar,
                  const std::function<void()>& gesto)
{
    f.titulo(u"AL PASAR EL RATÓN"_s);
    const QList<Segmentado::Opcion> opcionesAlPasar{
        {static_cast<int>(EfectoAlPasar::ninguno), etiquetaEfectoAlPasar(EfectoAlPasar::ninguno)},
        {static_cast<int>(EfectoAlPasar::ampliar), etiquetaEfectoAlPasar(EfectoAlPasar::ampliar)},
        {static_cast<int>(EfectoAlPasar::lupa), etiquetaEfectoAlPasar(EfectoAlPasar::lupa)}};
    f.anadir<Segmentado>(
        u"retoques_al_pasar"_s, [] { return new Segmentado(QVariant(), {}, {}); },
        [ef, opcionesAlPasar, cambiar](Segmentado& w) {
            // The options carry the enum as an integer and the handler casts it back. conAlPasar
            // then decides whether the zoom changes too.
            w.fijar(static_cast<int>(ef.alPasar()), opcionesAlPasar, [cambiar](const QVariant& v) {
                const auto efecto = static_cast<EfectoAlPasar>(v.toInt());
                cambiar([efecto](const EfectosImagen& e) { return conAlPasar(e, efecto); });
            });
        });
    {
        f.espacio(6);
        // The limits depend on the current effect, so they are passed again at each refresh along
        // with the value.
        const std::pair<double, double> rango = rangoAumento(ef.alPasar());
        const double minimo = rango.first;
        const double maximo = rango.second;
        f.anadir<AltoAnimado>(
            u"retoques_aumento"_s,
            [ef, minimo, maximo] {
                return new AltoAnimado(
                    new Deslizador(u"Aumento"_s, ef.aumento() * 100, minimo, maximo, {}, {}, u"%"_s));
            },
            [ef, minimo, maximo, cambiar, gesto](AltoAnimado& w) {
                static_cast<Deslizador*>(w.hijo())->fijar(
                    ef.aumento() * 100, minimo, maximo,
                    [cambiar](double v) {
                        const double fraccion = SEF::fraccionSE(v);
                        cambiar(
                            [fraccion](const EfectosImagen& e) { return e.copyWith({.aumento = fraccion}); },
                            false);
                    },
                    gesto, u"%"_s);
                // Without an effect the zoom has no use, so its slider folds away but remains in
                // the list.
                w.fijarAbierto(ef.alPasar() != EfectoAlPasar::ninguno);
            });
    }
    f.espacio(6);
    f.anadir<Interruptor>(
        u"retoques_pantalla_completa"_s,
        [] { return new Interruptor(u"Ver a pantalla completa al pulsar"_s, false, {}); },
        [ef, cambiar](Interruptor& w) {
            w.fijar(u"Ver a pantalla completa al pulsar"_s, ef.ampliarAlPulsar(), [cambiar](bool si) {
                cambiar([si](const EfectosImagen& e) { return e.copyWith({.ampliarAlPulsar = si}); });
            });
        });
    // The help is shown only if there is something to try: a hover effect or the full-screen
    // option.
    if (ef.alPasar() != EfectoAlPasar::ninguno || ef.ampliarAlPulsar()) {
        f.espacio(6);
        const QString ayuda =
            u"Funciona en el visor; en el editor el ratón es para mover. Pasa el ratón por la "
            u"vista previa de arriba para probarlo."_s;
        f.anadir<Ayuda>(
            u"retoques_ayuda"_s, [ayuda] { return new Ayuda(ayuda); },
            [ayuda](Ayuda& w) { w.fijarTexto(ayuda); });
    }
}

// "VÍDEO": su velocidad.
void filasVideo(ConstructorFilas& f, const EfectosImagen& ef, const CambiarEfectos& cambiar)
{
    f.titulo(u"VÍDEO"_s);
    const QList<Segmentado::Opcion> velocidades{
        {0.5, u"0,5×"_s}, {1.0, u"1×"_s}, {1.5, u"1,5×"_s}, {2.0, u"2×"_s}};
    f.anadir<Fila>(
        u"retoques_velocidad"_s, [] { return new Fila(u"Velocidad"_s, new Segmentado(QVariant(), {}, {})); },
        [ef, velocidades, cambiar](Fila& w) {
            static_cast<Segmentado*>(w.control())
                ->fijar(ef.velocidadVideo(), velocidades, [cambiar](const QVariant& v) {
                    const double velocidad = v.toDouble();
                    cambiar([velocidad](const EfectosImagen& e) {
                        return e.copyWith({.velocidadVideo = velocidad});
                    });
                });
        });
}

} // namespace FilasEfectosImagen

QList<FilaPropiedades> SeccionEfectosImagen::filas()
{
    using namespace FilasEfectosImagen;
    ConstructorFilas f;
    if (!_e.elemento)
        return f.tomar();
    // The handlers may outlive this section, so they reach it through a guarded pointer and do
    // nothing once it is gone.
    QPointer<SeccionEfectosImagen> yo(this);
    // A copy taken for this pass; the rows show its values until the next fijar rebuilds them.
    const EfectosImagen ef = _e.elemento->efectos();
    const QPointer<EditorDiagramaController> c = _e.controlador;
    const CambiarEfectos cambiar{[yo](CambioEfectos cambio, bool registrar) {
        if (yo)
            yo->_cambiar(cambio, registrar);
    }};
    const std::function<void()> gesto = [c] {
        if (c)
            c->iniciarGesto();
    };
    filasRetoques(f, ef, cambiar, gesto, [yo] {
        // The task is not awaited: it starts at once and runs on after the click handler returns.
        if (yo)
            yo->_recortar();
    });
    filasAlPasar(f, ef, cambiar, gesto);
    // The kind of medium is worked out from the element's URL, so still images get no speed row.
    if (tipoMedioDe(_e.elemento->url()) == TipoMedio::video)
        filasVideo(f, ef, cambiar);
    return f.tomar();
}

// Packs the whole section into one row. The factory makes an empty widget and each update hands it
// a copy of the captured inputs, so the row can be applied repeatedly.
FilaPropiedades seccionEfectosImagen(const QString& clave, EntradasEfectos entradas)
{
    FilaPropiedades f = ConstructorFilas::fila<SeccionEfectosImagen>(
        clave, [] { return new SeccionEfectosImagen; },
        [entradas = std::move(entradas)](SeccionEfectosImagen& w) { w.fijar(entradas); });
    f.clase = FilaPropiedades::Clase::ConSecciones;
    return f;
}

} // namespace Propiedades
