/*
 * Builds the property rows of a container: its shape, the look and motion of a ring, its sheets,
 * slots, columns, joined slots, hover effect and list of contents. The section is a single row
 * whose builder reads one element snapshot; the controls take their values from that snapshot and
 * write back through the controller's aplicar, using the container's id and the state read at the
 * moment of the change. Sliders write unrecorded changes within a gesture, while the other
 * controls record theirs. The rules for rounding, offered options and counts are plain functions
 * without widgets. The small widgets at the end of the chain hold what their last fijar gave them,
 * so a rebuild must call fijar again with fresh values and actions.
 */
#include "SeccionContenedor.h"

#include "CamposPropiedades.h"
#include "ContextoSeccion.h"
#include "FilaDesplegable.h"
#include "FilasElemento.h"
#include "FilasTipo.h"
#include "SeccionEfectosImagen.h"
#include "SeccionHojas.h"
#include "SeccionesPropiedades.h"

#include "Diagrama/Documento/ColorDocumentoPorDefecto.h"
#include "Diagrama/Edicion/ComandosContenedores.h"
#include "Diagrama/Edicion/ConsultasEdicion.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Buscar/NombresElementos.h"
#include "Editor/Comun/TokensPropiedades.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "TokensSeccionesPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace TS = TokensSeccionesPanel;

namespace SeccionContenedorInterno {

constexpr IconoMaterial glifoQuitar{0xe15b};     // remove
constexpr IconoMaterial glifoAnadir{0xe145};     // add
constexpr IconoMaterial glifoAutomatico{0xe660}; // auto_awesome_mosaic
constexpr IconoMaterial glifoSeparar{0xe16f};    // link_off
// Ceiling for the "add" button: with 47 slots it still adds one, with 48 it gets no action and
// turns off.
constexpr int maximoHuecos = 48;
// Highest column count offered in the list, however many slots the sheet has.
constexpr int maximoColumnas = 12;

using Controlador = QPointer<EditorDiagramaController>;
using Contenedor = std::shared_ptr<const ElementoContenedor>;

// `_cambiar`: los campos propios del contenedor, sin clave de agrupar.
void cambiar(const Controlador& c, const QString& id, ElementoContenedor::Cambios cambios,
             bool registrar = true)
{
    // The callbacks in the rows keep a QPointer, which turns null when the controller is
    // destroyed; a late click then does nothing.
    if (!c)
        return;
    // The state is read here, when the change happens, and the lambda copies the container it is
    // handed, not the one the row was built from. Capturing the old element instead would bring
    // back stale values for the other fields.
    c->aplicar(Edicion::cambiarContenedor(
                   c->estado(), id,
                   [cambios](const Contenedor& k) -> PunteroElemento { return k->copyWith(cambios); }),
               std::nullopt, registrar);
}

// Pairs with the sliders' unrecorded writes (registrar = false): the gesture must be opened before
// the first of them.
std::function<void()> empezarGesto(const Controlador& c)
{
    return [c] {
        if (c)
            c->iniciarGesto();
    };
}

// There is no default case, so a compiler that checks enum switches can point out a new effect
// without an icon.
IconoMaterial iconoEfecto(EfectoHoverContenedor e)
{
    switch (e) {
    case EfectoHoverContenedor::ninguno:
        return IconoMaterial(0xe14b); // block
    case EfectoHoverContenedor::ampliar:
        return IconoMaterial(0xe8ff); // zoom_in
    case EfectoHoverContenedor::elevar:
        return IconoMaterial(0xe53b); // layers
    case EfectoHoverContenedor::resaltar:
        return IconoMaterial(0xe22f); // border_outer
    case EfectoHoverContenedor::atenuarResto:
        return IconoMaterial(0xe1ad); // brightness_low
    case EfectoHoverContenedor::traerArriba:
        return IconoMaterial(0xe25a); // vertical_align_top
    }
    // Reached just by a number outside the enum, which is possible because the selectors turn
    // plain integers into effects.
    return {};
}

// Options carry the enum as an int, so the selected value must also be passed as an int, and the
// callbacks cast it back with toInt. The order of the list is the order given to the control.
template <class T>
QList<Propiedades::Segmentado::Opcion> opcionesSegmentado(std::initializer_list<T> valores,
                                                          QString (*etiqueta)(T))
{
    QList<Propiedades::Segmentado::Opcion> r;
    for (T v : valores)
        r.append({static_cast<int>(v), etiqueta(v)});
    return r;
}

// Un deslizador de la sección: cada movimiento se escribe sin apuntar, tras el gesto que abre el paso.
void deslizador(Propiedades::ConstructorFilas& f, const Controlador& c, const QString& clave,
                const QString& etiqueta, double valor, double minimo, double maximo,
                std::function<void(double)> alMover, const QString& sufijo = {})
{
    // The first lambda creates the widget with its label and placeholder numbers; the second fills
    // in the real value, range and actions. A widget kept under the same key is refreshed through
    // the second, so anything that can change has to go there.
    f.anadir<Propiedades::Deslizador>(
        clave, [etiqueta] { return new Propiedades::Deslizador(etiqueta, 0, 0, 1, {}, {}); },
        [c, valor, minimo, maximo, alMover, sufijo](Propiedades::Deslizador& w) {
            w.fijar(valor, minimo, maximo, alMover, empezarGesto(c), sufijo);
        });
}

void interruptor(Propiedades::ConstructorFilas& f, const QString& clave, const QString& etiqueta, bool valor,
                 std::function<void(bool)> alCambiar)
{
    f.anadir<Propiedades::Interruptor>(
        clave, [etiqueta] { return new Propiedades::Interruptor(etiqueta, false, {}); },
        [etiqueta, valor, alCambiar](Propiedades::Interruptor& w) { w.fijar(etiqueta, valor, alCambiar); });
}

void ayuda(Propiedades::ConstructorFilas& f, const QString& clave, const QString& texto)
{
    // The text travels through fijarTexto and not the constructor, which lets one key show
    // different texts, as the effect help does.
    f.anadir<Propiedades::Ayuda>(
        clave, [] { return new Propiedades::Ayuda(QString()); },
        [texto](Propiedades::Ayuda& w) { w.fijarTexto(texto); });
}

// `_redonda`: el aspecto y el movimiento de un anillo.
QList<Propiedades::FilaPropiedades> redonda(const Controlador& c, const ElementoContenedor& k)
{
    using namespace Propiedades;
    // The element is just borrowed for this call. The lambdas below outlive it, so they copy the
    // id and the single values they need and must not capture k by reference.
    const QString& id = k.id();
    ConstructorFilas f;
    const bool circulo = k.forma() == FormaContenedor::circulo;
    // The caller asks for these rows when the shape is not a grid, so "not a circle" means a donut
    // here. Its thickness is stored as a fraction: 0.4 shows as 40 %, and moving to 43 writes
    // 0.43.
    if (circulo)
        interruptor(f, u"k_hueco_central"_s, u"El primer hueco, en el centro"_s, k.huecoCentral(),
                    [c, id](bool v) { cambiar(c, id, {.huecoCentral = v}); });
    else
        deslizador(
            f, c, u"k_grosor_donut"_s, u"Grosor"_s, k.grosorDonut() * 100, 15, 85,
            [c, id](double v) { cambiar(c, id, {.grosorDonut = fraccionEntera(v)}, false); }, u"%"_s);
    // Shown as a percentage and stored as a factor in steps of 5 %: dragging to 137 stores 1.35.
    deslizador(
        f, c, u"k_tamano_huecos"_s, u"Lo de dentro"_s, k.tamanoHuecos() * 100, 50, 300,
        [c, id](double v) { cambiar(c, id, {.tamanoHuecos = tamanoHuecosDe(v)}, false); }, u"%"_s);
    // The warning starts above 100 %; at exactly 100 the contents match their place and no help
    // appears.
    if (k.tamanoHuecos() > 1)
        ayuda(f, u"k_ayuda_tamano"_s,
              u"Lo de dentro es más grande que su sitio en el anillo: sobresale del contenedor. Puede "
              u"taparse con "
              u"lo de al lado si hay muchos."_s);
    // The centre text is offered while the centre is free: in a donut, or in a circle whose first
    // slot is not placed there. The key includes the id so that a text field is not reused for
    // another container.
    if (!circulo || !k.huecoCentral())
        f.anadir<CampoTexto>(
            u"centro_"_s + id,
            [] { return new CampoTexto(u"Texto en el centro"_s, QString(), {}, false, true); },
            [c, id, texto = k.textoCentro()](CampoTexto& w) {
                w.fijar(texto, [c, id](const QString& nuevo) { cambiar(c, id, {.textoCentro = nuevo}); });
            });
    interruptor(f, u"k_destacar"_s, u"El de arriba, más grande"_s, k.destacarArriba(),
                [c, id](bool v) { cambiar(c, id, {.destacarArriba = v}); });
    f.espacio(16);
    f.titulo(u"MOVIMIENTO"_s);
    f.anadir<Fila>(
        u"k_movimiento"_s, [] { return new Fila(u"El anillo"_s, new Segmentado(QVariant(), {}, {})); },
        [c, id, movimiento = k.movimiento()](Fila& w) {
            // The cast relies on the factory just above putting a Segmentado inside the Fila; if
            // one changes, the other must follow.
            static_cast<Segmentado*>(w.control())
                ->fijar(static_cast<int>(movimiento),
                        opcionesSegmentado({MovimientoContenedor::fijo, MovimientoContenedor::arrastrable,
                                            MovimientoContenedor::rotativo},
                                           &etiquetaMovimientoContenedor),
                        [c, id](const QVariant& v) {
                            cambiar(c, id, {.movimiento = static_cast<MovimientoContenedor>(v.toInt())});
                        });
        });
    if (k.movimiento() == MovimientoContenedor::rotativo) {
        // The clamp affects what is shown: a stored 0.4 appears as 1, yet the element keeps 0.4
        // until the slider is moved. Movements are then written as whole degrees per second.
        deslizador(
            f, c, u"k_velocidad_giro"_s, u"Velocidad"_s, std::clamp(k.velocidadGiro(), 1.0, 120.0), 1, 120,
            [c, id](double v) { cambiar(c, id, {.velocidadGiro = std::round(v)}, false); }, u"°/s"_s);
        f.anadir<Fila>(
            u"k_sentido"_s, [] { return new Fila(u"Sentido"_s, new Segmentado(QVariant(), {}, {})); },
            [c, id, horario = k.giroHorario()](Fila& w) {
                // These options carry booleans instead of enum numbers, so the value is read back
                // with toBool.
                static_cast<Segmentado*>(w.control())
                    ->fijar(horario, {{true, u"Horario"_s}, {false, u"Antihorario"_s}},
                            [c, id](const QVariant& v) { cambiar(c, id, {.giroHorario = v.toBool()}); });
            });
        interruptor(f, u"k_pausar"_s, u"Se para con el ratón encima"_s, k.pausarAlPasar(),
                    [c, id](bool v) { cambiar(c, id, {.pausarAlPasar = v}); });
    }
    // Snapping concerns what happens on release, so it is offered for a ring that is dragged and
    // hidden for one that turns by itself.
    if (k.movimiento() == MovimientoContenedor::arrastrable)
        interruptor(f, u"k_encajar"_s, u"Al soltar, encaja con un hueco arriba"_s, k.encajar(),
                    [c, id](bool v) { cambiar(c, id, {.encajar = v}); });
    if (k.movimiento() != MovimientoContenedor::fijo)
        ayuda(
            f, u"k_ayuda_movimiento"_s,
            u"En el diagrama, el anillo se gira arrastrando (también desde lo que hay dentro; un toque sigue "
            u"siendo un toque). Lo de dentro se desplaza con él, pero siempre recto. En el editor se ve quieto."_s);
    return f.tomar();
}

// `_efectoHover`: qué hace un hueco bajo el ratón.
QList<Propiedades::FilaPropiedades> efectoHover(const Controlador& c, const ElementoContenedor& k)
{
    using namespace Propiedades;
    const QString& id = k.id();
    // The rows work from the visible effect, which can differ from the stored one; the stored one
    // changes when the user picks another from the list.
    const EfectoHoverContenedor visto = efectoVisto(k);
    ConstructorFilas f;
    f.titulo(u"AL PASAR EL RATÓN"_s);
    QList<OpcionDesplegable<int>> opciones;
    // The same list decides the visible effect, so the value selected below is sure to be among
    // the options.
    for (EfectoHoverContenedor e : efectosOfrecidos(k.forma(), k.movimiento()))
        opciones.append({static_cast<int>(e), etiquetaEfectoHover(e), iconoEfecto(e)});
    f.anadir<FilaDesplegable>(
        u"k_efecto"_s, [] { return new FilaDesplegable(u"Efecto"_s, 170); },
        [c, id, opciones, visto](FilaDesplegable& w) {
            w.fijar(opciones, static_cast<int>(visto), [c, id](int v) {
                cambiar(c, id, {.efectoHover = static_cast<EfectoHoverContenedor>(v)});
            });
        });
    // With no effect there is nothing to tune, so intensity, colour and help are left out.
    if (visto == EfectoHoverContenedor::ninguno)
        return f.tomar();
    deslizador(
        f, c, u"k_intensidad"_s, u"Intensidad"_s, k.intensidadHover() * 100, 0, 100,
        [c, id](double v) { cambiar(c, id, {.intensidadHover = fraccionEntera(v)}, false); }, u"%"_s);
    // Without a stored colour the document default is shown, but showing it does not write it. A
    // callback with no colour is ignored, so this row cannot clear one already chosen.
    if (visto == EfectoHoverContenedor::resaltar)
        f.anadir<FilaColor>(
            u"k_color_hover"_s, [] { return new FilaColor(u"Color"_s, false, 26); },
            [c, id, color = k.colorHover().value_or(colorDocumentoPorDefecto)](FilaColor& w) {
                w.fijar(color, [c, id](std::optional<QRgb> elegido) {
                    if (elegido)
                        cambiar(c, id, {.colorHover = *elegido});
                });
            });
    ayuda(f, u"k_ayuda_efecto"_s, ayudaEfecto(visto));
    return f.tomar();
}

} // namespace SeccionContenedorInterno

namespace SCI = SeccionContenedorInterno;

namespace Propiedades {

// ─── Las reglas ────────────────────────────────────────────────────────────────────────────────

double tamanoHuecosDe(double porcentaje)
{
    // Rounds to the nearest 5 % and then turns it into a factor: 137 / 5 = 27.4, rounded to 27,
    // gives 135 and so 1.35; 138 gives 27.6, then 28, 140 and 1.4.
    return std::round(porcentaje / 5) * 5 / 100;
}

double fraccionEntera(double porcentaje)
{
    // Rounds to a whole percentage before dividing, so 42.6 becomes 43 and is stored as 0.43.
    return std::round(porcentaje) / 100;
}

QList<std::pair<int, QString>> opcionesColumnas(int huecos)
{
    // 0 stands for automatic, a value no real column count uses. These two entries are there
    // whatever the number of slots, and the singular is written by hand.
    QList<std::pair<int, QString>> r{{0, u"Automático"_s}, {1, u"1 columna"_s}};
    // Offers no more columns than slots, up to the ceiling: 3 slots add 2 and 3, while 20 slots
    // add 2 to 12.
    for (int n = 2; n <= std::min(huecos, SCI::maximoColumnas); ++n)
        r.append({n, QString::number(n) + u" columnas"_s});
    return r;
}

int columnasVistas(const std::optional<int>& columnas, int huecos)
{
    // No stored count means automatic, which is entry 0 of opcionesColumnas.
    if (!columnas)
        return 0;
    // A count larger than the sheet is shown reduced: 5 columns with 3 slots give 3. The inner max
    // keeps the upper bound at 1 or more, because std::clamp requires the lower bound not to
    // exceed the upper.
    return std::clamp(*columnas, 1, std::max(1, huecos));
}

QString textoSepararUniones(int uniones)
{
    // A single union is worded without a number. The caller also uses this text in the button's
    // key, so different counts must give different texts.
    if (uniones == 1)
        return u"Separar los huecos unidos"_s;
    return u"Separar las "_s + QString::number(uniones) + u" uniones"_s;
}

QList<EfectoHoverContenedor> efectosOfrecidos(FormaContenedor forma, MovimientoContenedor movimiento)
{
    using E = EfectoHoverContenedor;
    // "None" must stay in this list for any shape and motion: efectoVisto falls back to it and the
    // selector needs to find it.
    QList<E> r{E::ninguno, E::ampliar, E::elevar, E::resaltar, E::atenuarResto};
    // Bringing a slot to the top means turning the ring, so it needs a shape other than the grid
    // and a motion other than fixed.
    if (forma != FormaContenedor::rejilla && movimiento != MovimientoContenedor::fijo)
        r.append(E::traerArriba);
    return r;
}

// Hides a stored effect that the current shape or motion does not allow, without erasing it. For
// example, traerArriba on a rotating ring is seen as ninguno once the ring is made fixed, and is
// seen again if it goes back to rotating.
EfectoHoverContenedor efectoVisto(const ElementoContenedor& k)
{
    const EfectoHoverContenedor e = k.efectoHover();
    return efectosOfrecidos(k.forma(), k.movimiento()).contains(e) ? e : EfectoHoverContenedor::ninguno;
}

QString ayudaEfecto(EfectoHoverContenedor e)
{
    switch (e) {
    case EfectoHoverContenedor::ninguno:
        return {};
    case EfectoHoverContenedor::ampliar:
        return u"Se agranda un poco."_s;
    case EfectoHoverContenedor::elevar:
        return u"Sube un poco y proyecta sombra, como si se levantara."_s;
    case EfectoHoverContenedor::resaltar:
        return u"Se marca con un borde de color."_s;
    case EfectoHoverContenedor::atenuarResto:
        return u"Lo demás del contenedor se apaga: destaca este."_s;
    case EfectoHoverContenedor::traerArriba:
        return u"El anillo gira hasta dejarlo arriba."_s;
    }
    return {};
}

PreparacionContenedor prepararContenedor(const EditorDiagramaController& c, const ElementoContenedor& k)
{
    PreparacionContenedor p;
    const int ultima = static_cast<int>(k.hojas().size()) - 1;
    // Keeps the visible sheet within the existing ones: with 3 sheets, index 5 becomes 2. The
    // inner max avoids an upper bound of -1 for an empty list, but indexing hojas() with the
    // result still needs at least one sheet.
    p.hoja = std::clamp(c.hojaVisible(k.id()), 0, std::max(0, ultima));
    // A half-open range of slot numbers counted across the whole container, not within the sheet.
    const auto [primero, fin] = Edicion::rangoHojaVisible(c.estado(), k);
    p.primero = primero;
    for (int h = primero; h < fin; ++h) {
        PunteroElemento e = Edicion::enElHueco(c.estado(), k.id(), h);
        if (e)
            ++p.ocupados;
        // Despite its name, libres counts the slots not absorbed by a union, whether occupied or
        // empty. With 6 slots, one absorbed and two filled, the title reads "2 DE 5".
        if (!k.absorbidoPor(h))
            ++p.libres;
        // Empty slots are stored too, as null pointers, so that entry i of dentro corresponds to
        // slot primero + i. It goes last because the move leaves e empty.
        p.dentro.append(std::move(e));
    }
    // The emptiness check must come first, since last() requires a list with elements.
    p.ultimoOcupado = !p.dentro.isEmpty() && p.dentro.last() != nullptr;
    // Names the sheet in the titles when the container works with sheets: "Portada" gives " ·
    // PORTADA". Otherwise the suffix stays empty.
    if (k.conHojas())
        p.sufijo = u" · "_s + k.hojas()[p.hoja].nombre().toUpper();
    return p;
}

// ─── BotonPaso ─────────────────────────────────────────────────────────────────────────────────

BotonPaso::BotonPaso(IconoMaterial icono, QWidget* padre) : QAbstractButton(padre), _icono(icono)
{
    setFixedSize(28, 28);
    setCursor(Qt::PointingHandCursor);
    // Without focus, pressing the button does not take the keyboard away from a field being
    // edited.
    setFocusPolicy(Qt::NoFocus);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_alPulsar) {
            // Runs a copy: the action changes the document, which may rebuild the panel and call
            // fijar, and replacing _alPulsar while it runs would destroy the function being
            // executed.
            const auto accion = _alPulsar;
            accion();
        }
    });
}

void BotonPaso::fijar(const QString& ayuda, std::function<void()> alPulsar)
{
    _alPulsar = std::move(alPulsar);
    // An empty action is the way to turn the button off; the colours in paintEvent follow this
    // same state.
    setEnabled(static_cast<bool>(_alPulsar));
    if (toolTip() != ayuda)
        setToolTip(ayuda);
    update();
}

void BotonPaso::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const bool activo = isEnabled();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(activo ? TS::fondoPaso : TS::fondoPasoApagado));
    // The one-pixel inset leaves room for the smoothed edge of the circle inside the widget.
    p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    _icono.pintar(p, QRectF(rect()), 18, QColor::fromRgba(activo ? TS::acento : TS::iconoPasoApagado));
}

// ─── CuentaHuecos ──────────────────────────────────────────────────────────────────────────────

CuentaHuecos::CuentaHuecos(QWidget* padre) : QWidget(padre), _anim(new Animacion(duracion, this))
{
    setFixedSize(40, 28);
    _anim->setCurva(Curva::lineal());
    // 1 is the resting position: the current number at full size and the previous one not drawn.
    _anim->setValor(1);
    connect(_anim, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

void CuentaHuecos::fijar(int hoja, int cuenta)
{
    // The sheet is part of the identity, so going from sheet 0 with 6 slots to sheet 1 with 6
    // slots ("0_6" to "1_6") is animated too.
    const QString identidad = QString::number(hoja) + u'_' + QString::number(cuenta);
    // The section is refilled on each controller notice; without this exit, unrelated changes
    // would restart the animation.
    if (identidad == _identidad)
        return;
    // Must be read before _identidad is overwritten: the first number appears at once, as there is
    // no previous one to leave.
    const bool primera = _identidad.isEmpty();
    _identidad = identidad;
    _anterior = _cuenta;
    _cuenta = cuenta;
    if (primera) {
        _anim->setValor(1);
    } else {
        // Back to 0 before moving forward, so a change that arrives mid-animation starts a full
        // transition from the latest number.
        _anim->setValor(0);
        _anim->adelante();
    }
    update();
}

bool CuentaHuecos::animando() const
{
    return _anim->animando();
}

void CuentaHuecos::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(Tokens::fuente(15, 700));
    p.setPen(QColor::fromRgba(TS::texto));
    const double t = _anim->valorCurvado();
    const QPointF centro = QRectF(rect()).center();
    const auto dibujar = [&](int n, double escala) {
        // A negative number means there is nothing to show, and a zero scale would collapse the
        // drawing.
        if (n < 0 || escala <= 0)
            return;
        p.save();
        // Scales around the centre: without the two translations the number would grow from the
        // top left corner.
        p.translate(centro);
        p.scale(escala, escala);
        p.translate(-centro);
        p.drawText(rect(), Qt::AlignCenter, QString::number(n));
        p.restore();
    };
    // The old number shrinks while the new one grows: at t = 0.25 they are drawn at 0.75 and 0.25
    // of their size.
    if (t < 1)
        dibujar(_anterior, 1 - t);
    dibujar(_cuenta, t);
}

// ─── FilaNumeroHuecos ──────────────────────────────────────────────────────────────────────────

FilaNumeroHuecos::FilaNumeroHuecos(QWidget* padre)
    : QWidget(padre), _menos(new BotonPaso(SCI::glifoQuitar, this)), _cuenta(new CuentaHuecos(this)),
      _mas(new BotonPaso(SCI::glifoAnadir, this))
{
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(4);
    auto* etiqueta = etiquetaPanel(Tokens::fuente(13), TokensPropiedades::etiqueta, this);
    etiqueta->setText(u"Número de huecos"_s);
    capa->addWidget(etiqueta, 1);
    capa->addWidget(_menos);
    capa->addWidget(_cuenta);
    capa->addWidget(_mas);
}

void FilaNumeroHuecos::fijar(int hoja, int huecos, bool ultimoOcupado, std::function<void()> alQuitar,
                             std::function<void()> alAnadir)
{
    // With a single slot the button gets no action, so it cannot take a sheet down to zero slots.
    // The tooltip warns when the last slot has something in it, because that content ends up
    // outside.
    _menos->fijar(ultimoOcupado ? u"Quitar el último (lo que tiene queda fuera)"_s : u"Quitar un hueco"_s,
                  huecos >= 2 ? std::move(alQuitar) : nullptr);
    _cuenta->fijar(hoja, huecos);
    // From the ceiling upwards the button is off, and a sheet already above it keeps its count.
    _mas->fijar(u"Añadir un hueco"_s, huecos < SCI::maximoHuecos ? std::move(alAnadir) : nullptr);
}

// ─── FilaHueco ─────────────────────────────────────────────────────────────────────────────────

FilaHueco::FilaHueco(QWidget* padre)
    : QWidget(padre), _nombre(etiquetaPanel(Tokens::fuente(13), TS::texto, this)),
      _sacar(new MiniBoton(IconosPanel::sacar, {}, false, this)),
      _anadir(new BotonTextoPanel(IconosPanel::mas, u"Añadir"_s, TS::acento, this))
{
    setCursor(Qt::PointingHandCursor);
    setMinimumHeight(34);
    _sacar->setToolTip(u"Sacar del contenedor"_s);
    // Ignoring the text's own width stops a long name from widening the panel; the label takes
    // whatever the buttons leave.
    _nombre->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(36, 2, 4, 2);
    capa->setSpacing(6);
    capa->addWidget(_nombre, 1);
    capa->addWidget(_sacar);
    capa->addWidget(_anadir);
}

QString FilaHueco::nombre() const
{
    return _nombre->text();
}

void FilaHueco::fijar(int numero, const PunteroElemento& elemento, std::function<void()> alRellenar,
                      std::function<void()> alElegir, std::function<void()> alSacar)
{
    _numero = numero;
    _ocupado = elemento != nullptr;
    _alRellenar = std::move(alRellenar);
    _alElegir = std::move(alElegir);
    _alSacar = std::move(alSacar);
    if (_ocupado) {
        const IconoElemento icono = iconoElemento(*elemento);
        _icono = icono.glifo;
        _iconoContorno = icono.contorno;
        _nombre->setText(nombreElemento(*elemento));
        colorEtiqueta(_nombre, TS::texto);
        // The left margins match what paintEvent draws by hand: the number circle ends at 28 and
        // the icon at 52, so names start at 58 in a filled slot and at 36 in an empty one. Change
        // both together.
        static_cast<QHBoxLayout*>(layout())->setContentsMargins(58, 2, 4, 2);
    } else {
        _nombre->setText(u"Vacío"_s);
        colorEtiqueta(_nombre, TS::gris);
        static_cast<QHBoxLayout*>(layout())->setContentsMargins(36, 2, 4, 2);
    }
    // Exactly one of the two buttons is visible: take out when the slot is filled, add when it is
    // empty.
    _sacar->setVisible(_ocupado);
    _sacar->fijar(IconosPanel::sacar, _alSacar);
    _anadir->setVisible(!_ocupado);
    _anadir->setEnabled(static_cast<bool>(_alRellenar));
    _anadir->fijar(_alRellenar);
    // An empty slot with no fill action does not react to a click, so it shows the normal arrow.
    setCursor(_ocupado || _alRellenar ? Qt::PointingHandCursor : Qt::ArrowCursor);
    update();
}

void FilaHueco::mouseReleaseEvent(QMouseEvent* evento)
{
    // The click counts on release and inside the row, so pressing and sliding out cancels it.
    if (evento->button() != Qt::LeftButton || !rect().contains(evento->position().toPoint()))
        return;
    // A copy, as in BotonPaso: selecting or filling can refresh this row and replace its stored
    // actions while one is running.
    const auto accion = _ocupado ? _alElegir : _alRellenar;
    if (accion)
        accion();
}

void FilaHueco::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the one-pixel border on whole pixels, so it is drawn sharp and
    // uncut.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    if (_ocupado) {
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(TS::fondoHuecoLleno));
    } else {
        p.setPen(QPen(QColor::fromRgba(TS::bordeHuecoVacio), 1));
        p.setBrush(Qt::NoBrush);
    }
    p.drawRoundedRect(r, 10, 10);
    // El número en su círculo de radio 10.
    const QRectF circulo(8, height() / 2.0 - 10, 20, 20);
    p.setPen(Qt::NoPen);
    p.setBrush(_ocupado ? Tokens::conAlfa(TS::acento, TS::alfaNumeroLleno)
                        : QColor::fromRgba(TS::numeroVacio));
    p.drawEllipse(circulo);
    p.setFont(Tokens::fuente(10.5, 700));
    p.setPen(QColor::fromRgba(_ocupado ? TS::acento : TS::gris));
    p.drawText(circulo, Qt::AlignCenter, QString::number(_numero));
    if (_ocupado)
        _icono.pintar(p, QRectF(34, height() / 2.0 - 9, 18, 18), 15, QColor::fromRgba(TS::gris),
                      !_iconoContorno);
}

// ─── La sección ────────────────────────────────────────────────────────────────────────────────

namespace FilasSeccionContenedor {

using RellenarHueco = std::function<void(const QString&, int)>;

QList<FilaPropiedades> filasContenedor(const ContextoSeccion& contexto, const SCI::Controlador& c,
                                       const SCI::Contenedor& k, const RellenarHueco& rellenar,
                                       const ElegirFuente& elegirFuente)
{
    using namespace SCI;
    // Comes before anything else because the preparation below dereferences the controller.
    if (!c)
        return {};
    const QString id = k->id();
    const PreparacionContenedor p = prepararContenedor(*c, *k);
    const int b = p.hoja;
    const HojaContenedor& hoja = k->hojas()[b];
    const bool rejilla = k->forma() == FormaContenedor::rejilla;
    // Changes made through here are recorded and go to sheet b, the one visible when the rows were
    // built, even if another becomes visible before the click.
    const auto cambiarHoja = [c, id, b](std::function<HojaContenedor(const HojaContenedor&)> cambio) {
        if (c)
            c->aplicar(Edicion::cambiarHoja(c->estado(), id, b, cambio));
    };
    ConstructorFilas f;

    // FORMA
    f.titulo(u"FORMA"_s);
    f.anadir<Fila>(
        u"k_forma"_s, [] { return new Fila(u"Huecos en"_s, new Segmentado(QVariant(), {}, {})); },
        [c, id, forma = k->forma()](Fila& w) {
            static_cast<Segmentado*>(w.control())
                ->fijar(static_cast<int>(forma),
                        opcionesSegmentado(
                            {FormaContenedor::rejilla, FormaContenedor::circulo, FormaContenedor::donut},
                            &etiquetaFormaContenedor),
                        [c, id](const QVariant& v) {
                            cambiar(c, id, {.forma = static_cast<FormaContenedor>(v.toInt())});
                        });
        });
    // A grid has no ring, so thickness, centre and motion are left out for it.
    if (!rejilla)
        f.anadir(redonda(c, *k));
    f.espacio(16);
    f.anadir(seccionRellenoContenedor(contexto, *k));
    f.espacio(16);
    f.anadir(seccionHojas(c, k, b, elegirFuente, contexto.anfitrion));
    f.espacio(16);

    // HUECOS
    f.titulo(u"HUECOS"_s + p.sufijo);
    // The callbacks start from the count shown: with 6 on screen, the buttons write 5 or 7. The
    // limits are enforced by FilaNumeroHuecos, which withholds the action at each end.
    f.anadir<FilaNumeroHuecos>(
        u"k_numero_huecos"_s, [] { return new FilaNumeroHuecos; },
        [cambiarHoja, b, huecos = hoja.huecos(), ultimo = p.ultimoOcupado](FilaNumeroHuecos& w) {
            w.fijar(
                b, huecos, ultimo,
                [cambiarHoja, huecos] {
                    cambiarHoja(
                        [huecos](const HojaContenedor& h) { return h.copyWith({.huecos = huecos - 1}); });
                },
                [cambiarHoja, huecos] {
                    cambiarHoja(
                        [huecos](const HojaContenedor& h) { return h.copyWith({.huecos = huecos + 1}); });
                });
        });
    if (rejilla) {
        QList<OpcionDesplegable<int>> opciones;
        for (const auto& [valor, texto] : opcionesColumnas(hoja.huecos()))
            opciones.append({valor, texto, valor == 0 ? glifoAutomatico : IconoMaterial()});
        f.anadir<FilaDesplegable>(
            u"k_columnas"_s, [] { return new FilaDesplegable(u"Columnas"_s, 140); },
            [opciones, cambiarHoja,
             vistas = columnasVistas(hoja.columnas(), hoja.huecos())](FilaDesplegable& w) {
                w.fijar(opciones, vistas, [cambiarHoja](int n) {
                    cambiarHoja([n](const HojaContenedor& h) {
                        // 0 is the list's mark for automatic and not a number of columns, so it is
                        // written through columnasAuto instead of columnas.
                        return n == 0 ? h.copyWith({.columnasAuto = true}) : h.copyWith({.columnas = n});
                    });
                });
            });
    }
    // Separation and margin belong to the container and apply to all its sheets, hence cambiar and
    // not cambiarHoja.
    deslizador(f, c, u"k_separacion"_s, u"Separación"_s, k->separacion(), 0, 80,
               [c, id](double v) { cambiar(c, id, {.separacion = std::round(v)}, false); });
    deslizador(f, c, u"k_margen"_s, u"Margen"_s, k->margen(), 0, 120,
               [c, id](double v) { cambiar(c, id, {.margen = std::round(v)}, false); });

    // UNIR HUECOS
    if (rejilla) {
        f.espacio(16);
        f.titulo(u"UNIR HUECOS"_s);
        ayuda(f, u"k_ayuda_unir"_s,
              u"Con el contenedor seleccionado, entre cada dos huecos vecinos aparece un botón de enlace: "
              u"púlsalo "
              u"para unirlos en uno, o arrástralo hasta otro hueco para unir todos los de en medio. Para "
              u"deshacerlo, el botón de la esquina del hueco unido."_s);
        const int uniones = static_cast<int>(hoja.uniones().size());
        // The button appears when there is something to separate, and one press removes all the
        // unions of the visible sheet.
        if (uniones > 0) {
            f.espacio(8);
            const QString texto = textoSepararUniones(uniones);
            // La clave lleva el texto: otro número de uniones, otro botón.
            f.anadir<BotonContorno>(
                u"k_separar_"_s + texto, [texto] { return new BotonContorno(glifoSeparar, texto); },
                [cambiarHoja](BotonContorno& w) {
                    w.fijar([cambiarHoja] {
                        cambiarHoja([](const HojaContenedor& h) {
                            return h.copyWith({.uniones = QList<UnionHuecos>{}});
                        });
                    });
                });
        }
    }
    f.espacio(16);
    f.anadir(efectoHover(c, *k));

    // CONTENIDO
    f.espacio(16);
    // With a sheet called "Portada", two filled slots and five not absorbed, it reads "CONTENIDO ·
    // PORTADA · 2 DE 5".
    f.titulo(u"CONTENIDO"_s + p.sufijo + u" · "_s + QString::number(p.ocupados) + u" DE "_s +
             QString::number(p.libres));
    for (int i = 0; i < p.dentro.size(); ++i) {
        // The actions need the number within the container, while the row shows the one within the
        // sheet: if the sheet starts at 6, i = 2 is slot 8 and is labelled 3.
        const int global = p.primero + i;
        // An absorbed slot has no row, but the rest keep their position: if the second is
        // absorbed, the list reads 1, 3, 4.
        if (k->absorbidoPor(global))
            continue;
        const PunteroElemento e = p.dentro[i];
        std::function<void()> alRellenar;
        // Without a fill action the function stays empty, and FilaHueco uses that to disable its
        // "Añadir" button.
        if (rellenar)
            alRellenar = [rellenar, id, global] { rellenar(id, global); };
        std::function<void()> alElegir, alSacar;
        if (e) {
            // Keeps the element's id and not the element, so the click refers to whatever has that
            // id in the state at that moment.
            alElegir = [c, eid = e->id()] {
                if (c)
                    c->seleccionar(eid);
            };
            alSacar = [c, eid = e->id()] {
                if (c)
                    c->aplicar(Edicion::sacarDeContenedor(c->estado(), eid));
            };
        }
        // The key identifies the slot, not its content: when an element enters or leaves, the same
        // row is refilled.
        f.anadir<FilaHueco>(
            u"fila_hueco_"_s + id + u'_' + QString::number(global), [] { return new FilaHueco; },
            [i, e, alRellenar, alElegir, alSacar](FilaHueco& w) {
                w.fijar(i + 1, e, alRellenar, alElegir, alSacar);
            });
    }
    f.espacio(8);
    ayuda(f, u"k_ayuda_contenido"_s,
          u"Pulsa el \"+\" de un hueco (aquí o en el lienzo) para elegir qué poner, o arrastra algo que ya "
          u"esté en "
          u"la pantalla hasta un hueco libre. Para sacarlo, arrástralo fuera. Al moverlo o cambiar su "
          u"tamaño, todo "
          u"se recoloca solo."_s);
    return f.tomar();
}

} // namespace FilasSeccionContenedor

QList<FilaPropiedades> seccionContenedor(const ContextoSeccion& contexto, const PunteroElemento& elemento)
{
    // A null element or one of another type gives a null pointer, and with it an empty section.
    auto k = std::dynamic_pointer_cast<const ElementoContenedor>(elemento);
    if (!k)
        return {};
    const SCI::Controlador c = contexto.controlador;
    // La fila no espera a que acabe: lo que se ponga llega al panel como cualquier otro cambio.
    FilasSeccionContenedor::RellenarHueco rellenar;
    // The wrapper drops whatever the action returns. If there is no action, rellenar stays empty
    // and the slots cannot be filled from their rows.
    if (auto tarea = contexto.acciones.rellenarHueco)
        rellenar = [tarea](const QString& contenedor, int hueco) { tarea(contenedor, hueco); };
    const ElegirFuente elegir = contexto.acciones.elegirFuente;
    // The builder captures copies, including the shared pointer that keeps this snapshot of the
    // container alive, so it does not depend on the references received here. The id in the key
    // sets the rows of one container apart from another's.
    return {filaSecciones(u"contenedor_"_s + k->id(), [contexto, c, k, rellenar, elegir] {
        return FilasSeccionContenedor::filasContenedor(contexto, c, k, rellenar, elegir);
    })};
}

} // namespace Propiedades
