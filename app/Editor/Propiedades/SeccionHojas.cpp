/*
 * Builds the panel rows that edit a container's sheets and their tabs, from an immutable snapshot
 * of the container. seccionHojas() wraps filasHojas(), which packs the data and callbacks of each
 * sheet into an EntradasFilaHoja and hands it to FilaHoja::fijar(). The document callbacks keep a
 * guarded controller pointer, the container id and, for sheets, an index; they compute the edit
 * from the controller's current state and pass it to aplicar(). The widgets keep only view state,
 * such as whether a rule is unfolded or how far an animation has run. Rows have to be given fresh
 * entries after a change, because the callbacks do not touch the snapshot or the widgets.
 */
#include "SeccionHojas.h"

#include "CamposPropiedades.h"
#include "FilaDesplegable.h"
#include "FilasElemento.h"
#include "FilasTipo.h"
#include "SeccionRelleno.h"
#include "SeccionesPropiedades.h"

#include "Diagrama/Documento/ColorDocumentoPorDefecto.h"
#include "Diagrama/Edicion/ComandosContenedores.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Formulas/ResolutorValores.h"
#include "Kit/Dialogos/PreguntasEditor.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "TokensSeccionesPanel.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace TS = TokensSeccionesPanel;

namespace SeccionHojasInterno {

constexpr IconoMaterial glifoPestana{0xe8d8}; // tab
constexpr IconoMaterial glifoOjo{0xe8f4};     // visibility
constexpr IconoMaterial glifoRegla{0xf1c2};   // rule
constexpr IconoMaterial glifoSubir{0xe5ce};   // expand_less
constexpr IconoMaterial glifoBajar{0xe5cf};   // expand_more
constexpr IconoMaterial glifoCerrar{0xe5cd};  // close
// Los cuatro lados de las pestañas, en el orden de PosicionPestanas.
constexpr IconoMaterial glifosLado[4] = {IconoMaterial(0xe229),  // border_bottom
                                         IconoMaterial(0xe232),  // border_top
                                         IconoMaterial(0xe22e),  // border_left
                                         IconoMaterial(0xe230)}; // border_right

using Controlador = QPointer<EditorDiagramaController>;
using Contenedor = std::shared_ptr<const ElementoContenedor>;

// `_cambiar`: los campos propios del contenedor, un paso sin clave de agrupar.
void cambiar(const Controlador& c, const QString& id, ElementoContenedor::Cambios cambios,
             bool registrar = true)
{
    // Controlador is a QPointer, so it reads null once the controller is destroyed; the row
    // callbacks hold copies of it and can be called after that.
    if (!c)
        return;
    // The new element is made from the container found in estado() at this moment, not from the
    // snapshot the row was built with, so changes made since then to other fields are kept.
    c->aplicar(Edicion::cambiarContenedor(
                   c->estado(), id,
                   [cambios](const Contenedor& k) -> PunteroElemento { return k->copyWith(cambios); }),
               std::nullopt, registrar);
}

// `_borrar`: con elementos dentro, solo tras confirmarlo; se borra la hoja con ellos en un paso. Reanuda en
// el hilo de la interfaz al cerrarse la pregunta; tras ella mira que el controlador siga vivo y vuelve a
// contar sobre el documento de ese momento.
QCoro::Task<> borrar(QPointer<QWidget> contexto, Controlador c, QString id, int hoja)
{
    // The parameters are taken by value because this is a coroutine: its frame can outlive the
    // lambda that started it, and references into that lambda would dangle after the wait.
    if (!c)
        co_return;
    const auto k = Edicion::contenedorDe(c->estado(), id);
    // The index was fixed when the row was built, so the container may since have gone or lost
    // sheets; then nothing is asked or deleted.
    if (!k || hoja < 0 || hoja >= k->hojas().size())
        co_return;
    // An empty sheet skips the question and goes straight to the deletion. The shared pointer k
    // keeps its own snapshot alive, so the sheet name can be read from it for the message.
    const int n = Propiedades::elementosEnHoja(*c, *k, hoja);
    if (n > 0) {
        if (!contexto)
            co_return;
        // Los textos con nombre antes de la espera (GCC 12 destruiría dos veces un temporal en ella).
        TextosConfirmar textos{.boton = u"Eliminar"_s,
                               .mensaje = Propiedades::mensajeBorrarHoja(k->hojas()[hoja].nombre(), n),
                               .titulo = u"Eliminar hoja"_s};
        const bool si = co_await confirmar(contexto, std::move(textos));
        if (!si || !c)
            co_return;
    }
    // estado() is read again here rather than reusing k, so edits made while the question was open
    // are not overwritten by an older document.
    c->aplicar(Edicion::borrarHoja(c->estado(), id, hoja));
}

// Turns enum values into dropdown options in the order given, with the enum's number as the value.
// The caller gets that int back on a choice and casts it to the same enum.
template <class T>
QList<OpcionDesplegable<int>> opcionesDe(std::initializer_list<T> valores, QString (*etiqueta)(T))
{
    QList<OpcionDesplegable<int>> r;
    for (T v : valores)
        r.append({static_cast<int>(v), etiqueta(v)});
    return r;
}

// One side of the tab position selector. It keeps no chosen state: its whole look comes from the
// animation it is given, which SelectorPosicion owns, drives and connects to update().
class BotonLado : public QAbstractButton
{
public:
    BotonLado(IconoMaterial icono, Animacion* anim, QWidget* padre)
        : QAbstractButton(padre), _icono(icono), _anim(anim)
    {
        setFixedSize(36, 32);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // t runs from 0 (not chosen) to 1 (chosen) and drives all the colours together. At 0.5 the
        // background is halfway to white, the accent layer has half of its final alpha and the
        // icon is halfway from grey to accent.
        const double t = _anim->valorCurvado();
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset puts the outline on pixel centres: a 36 by 32 button is drawn from
        // 0.5 to 35.5 across and from 0.5 to 31.5 down.
        const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::mezclar(TS::fondoPosicion, TS::blanco, t));
        p.drawRoundedRect(r, 8, 8);
        if (t > 0) {
            p.setBrush(Tokens::conAlfa(TS::acento, TS::alfaPosicionElegida * t));
            p.setPen(QPen(Tokens::conAlfa(TS::acento, t), 1.2));
            p.drawRoundedRect(r, 8, 8);
        }
        _icono.pintar(p, QRectF(rect()), 18, Tokens::mezclar(TS::gris, TS::acento, t));
    }

private:
    IconoMaterial _icono;
    Animacion* _anim;
};

} // namespace SeccionHojasInterno

namespace SHI = SeccionHojasInterno;

namespace Propiedades {

// ─── Las reglas ────────────────────────────────────────────────────────────────────────────────

int elementosEnHoja(const EditorDiagramaController& c, const ElementoContenedor& k, int hoja)
{
    // A sheet that does not exist counts as empty instead of reading past the list.
    if (hoja < 0 || hoja >= k.hojas().size())
        return 0;
    // Slots are numbered in one run across the whole container, so a sheet owns a contiguous
    // range. If it starts at 4 and has 3 slots, the loop looks at 4, 5 and 6; with only 4 and 6
    // occupied the result is 2.
    const int primero = k.inicioHoja(hoja);
    int n = 0;
    for (int h = primero; h < primero + k.hojas()[hoja].huecos(); ++h)
        if (Edicion::enElHueco(c.estado(), k.id(), h))
            ++n;
    return n;
}

// For a sheet called Alarmas with 3 elements the text starts with "Alarmas" tiene 3 elemento(s)
// dentro. The (s) lets one sentence serve for one element or several.
QString mensajeBorrarHoja(const QString& nombre, int n)
{
    return u"\""_s + nombre + u"\" tiene "_s + QString::number(n) +
           u" elemento(s) dentro. Se eliminarán con ella."_s;
}

// ─── OjoHoja ───────────────────────────────────────────────────────────────────────────────────

OjoHoja::OjoHoja(QWidget* padre) : QAbstractButton(padre)
{
    setFixedSize(28, 28);
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was, for instance in a name being typed;
    // FilaHoja::fijar() relies on that focus to decide whether to replace the text.
    setFocusPolicy(Qt::NoFocus);
    setToolTip(u"Ver y editar esta hoja"_s);
}

void OjoHoja::fijar(bool vista)
{
    // fijar() is called on each refresh of the row, so a repaint is asked for only when the state
    // really changes.
    if (vista != _vista) {
        _vista = vista;
        update();
    }
}

void OjoHoja::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    SHI::glifoOjo.pintar(p, QRectF(rect()), 18, QColor::fromRgba(_vista ? TS::acento : TS::gris), _vista);
}

// ─── FilaHoja ──────────────────────────────────────────────────────────────────────────────────

FilaHoja::FilaHoja(QWidget* padre)
    : QWidget(padre), _caja(new QWidget(this)), _ojo(new OjoHoja(_caja)), _nombre(new QLineEdit(_caja)),
      _regla(new MiniBoton(SHI::glifoRegla, {}, false, _caja)),
      _subir(new MiniBoton(SHI::glifoSubir, {}, false, _caja)),
      _bajar(new MiniBoton(SHI::glifoBajar, {}, false, _caja)),
      _quitar(new MiniBoton(SHI::glifoCerrar, {}, true, _caja)), _bloque(new BloqueAnimado(this)),
      _aspecto(new Animacion(duracionAspecto, this))
{
    _nombre->setFrame(false);
    _nombre->setPlaceholderText(u"Nombre de la hoja"_s);
    _nombre->setFont(Tokens::fuente(13, 600));
    // The field is transparent so that the white and the accent tint painted on the box behind it
    // show through.
    _nombre->setStyleSheet(u"QLineEdit { background: transparent; border: none; }"_s);
    _nombre->installEventFilter(this);
    _subir->setToolTip(u"Subir"_s);
    _bajar->setToolTip(u"Bajar"_s);
    _quitar->setToolTip(u"Eliminar hoja"_s);
    // The box is a plain QWidget with no paintEvent() of its own here; this filter catches its
    // Paint event and draws the background and border in eventFilter().
    _caja->installEventFilter(this);

    auto* fila = new QHBoxLayout(_caja);
    fila->setContentsMargins(6, 4, 4, 4);
    fila->setSpacing(2);
    fila->addWidget(_ojo);
    fila->addWidget(_nombre, 1);
    fila->addWidget(_regla);
    fila->addWidget(_subir);
    fila->addWidget(_bajar);
    fila->addWidget(_quitar);

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(6);
    capa->addWidget(_caja);
    capa->addWidget(_bloque);

    connect(_ojo, &QAbstractButton::clicked, this, [this] {
        if (_e.alVer) {
            // The callback is copied before the call because it may lead to fijar(), which
            // replaces _e and would destroy the function while it is still running. The same is
            // done with the other callbacks called from _e.
            const auto ver = _e.alVer;
            ver();
        }
    });
    // textEdited fires only for what the user types, not for setText(), so the name set by fijar()
    // is not written back to the document.
    connect(_nombre, &QLineEdit::textEdited, this, [this](const QString& texto) {
        // Un nombre en blanco no se escribe.
        const QString limpio = texto.trimmed();
        // Typing "  Datos " renames the sheet to "Datos", while three spaces leave the saved name
        // as it was. The field itself is not corrected while it has the focus.
        if (!limpio.isEmpty() && _e.alRenombrar) {
            const auto renombrar = _e.alRenombrar;
            renombrar(limpio);
        }
    });
    _aspecto->setCurva(Curva::salidaCubica());
    // The repaint goes to the box and not to the row, since the box is where the animated border
    // and tint are drawn.
    connect(_aspecto, &Animacion::cambiado, _caja, qOverload<>(&QWidget::update));
}

ReglaHoja* FilaHoja::editorRegla() const
{
    // The block's body is searched only while it is open, so a caller gets null when the rule is
    // folded or absent.
    return _bloque->abierto() ? _bloque->cuerpo()->findChild<ReglaHoja*>() : nullptr;
}

bool FilaHoja::eventFilter(QObject* objeto, QEvent* evento)
{
    // Pressing on the name of a sheet that is not in view also brings it into view. The event is
    // not consumed, so the field still receives the press and places its cursor.
    if (objeto == _nombre && evento->type() == QEvent::MouseButtonPress && _e.alVer && !_e.vista) {
        const auto ver = _e.alVer;
        ver();
    }
    if (objeto == _caja && evento->type() == QEvent::Paint) {
        const double t = _aspecto->valorCurvado();
        QPainter p(_caja);
        p.setRenderHint(QPainter::Antialiasing);
        // The border grows from 1 to 1.4 as the sheet comes into view. The rectangle shrinks by
        // half of it, 0.7 at the end, so the stroke stays inside the widget and is not clipped.
        const double grosor = 1 + 0.4 * t;
        const QRectF r = QRectF(_caja->rect()).adjusted(grosor / 2, grosor / 2, -grosor / 2, -grosor / 2);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgba(TS::blanco));
        p.drawRoundedRect(r, 10, 10);
        p.setBrush(Tokens::conAlfa(TS::acento, TS::alfaHojaVista * t));
        p.drawRoundedRect(r, 10, 10);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Tokens::mezclar(TS::bordeHoja, TS::acento, t), grosor));
        p.drawRoundedRect(r, 10, 10);
        // Returning true ends the box's own painting here; its child widgets get their own paint
        // events and are drawn on top.
        return true;
    }
    return QWidget::eventFilter(objeto, evento);
}

// The row draws nothing itself: the visible box is painted from eventFilter().
void FilaHoja::paintEvent(QPaintEvent*) {}

void FilaHoja::fijar(EntradasFilaHoja entradas)
{
    // Read before _e is replaced, because the animation below starts only if the sheet has come
    // into view or left it.
    const bool vistaAntes = _e.vista;
    _e = std::move(entradas);
    // The first call sets the state with no animation and unfolds an existing rule. Later calls
    // leave _abierta alone, so a refresh does not undo the user's folding.
    if (_primera) {
        _abierta = _e.regla.has_value();
        _aspecto->setValor(_e.vista ? 1 : 0);
    } else if (vistaAntes != _e.vista) {
        if (_e.vista)
            _aspecto->adelante();
        else
            _aspecto->atras();
    }
    _ojo->fijar(_e.vista);
    // Con el foco se queda lo tecleado; sin él, el nombre guardado.
    if (!_nombre->hasFocus() && _nombre->text() != _e.nombre)
        _nombre->setText(_e.nombre);
    // One button serves two purposes: with a rule it folds or unfolds its editor, without one it
    // starts choosing a parameter. ponerRegla() tells the cases apart when it is clicked.
    _regla->fijar(
        _e.regla ? SHI::glifoOjo : SHI::glifoRegla, [this] { ponerRegla(); }, _e.regla.has_value());
    _regla->setToolTip(_e.regla ? u"Cuándo se ve"_s : u"Que solo se vea si un parámetro cumple algo"_s);
    _subir->fijar(SHI::glifoSubir, _e.alSubir);
    _bajar->fijar(SHI::glifoBajar, _e.alBajar);
    _quitar->fijar(SHI::glifoCerrar, _e.alBorrar, true);
    // Must come after _e is replaced, as it reads the rule, the test value and the callbacks from
    // there.
    mostrarRegla();
    _primera = false;
}

void FilaHoja::mostrarRegla()
{
    // An empty list leaves the block with no rows. _abierta is not cleared when the rule goes, so
    // a rule that returns later, such as through undo, appears as unfolded or folded as the last
    // one was.
    if (!_e.regla || !_abierta) {
        _bloque->mostrar({});
        return;
    }
    EntradasReglaHoja r{.condicion = *_e.regla,
                        .alCambiar = _e.alCambiarRegla,
                        .elegirFuente = _e.elegirFuente,
                        .valor = _e.valor,
                        .alProbar = _e.alProbar,
                        .prefijo = u"Se ve si"_s,
                        .ayudaQuitar = u"Quitar la regla (se ve siempre)"_s,
                        .conIrAElla = true,
                        .siCumple = u"La hoja se ve"_s,
                        .siNoCumple = u"La hoja no se ve"_s};
    // The entries are copied into the lambda, so it depends neither on this call's stack nor on
    // _e, which the next fijar() replaces.
    _bloque->mostrar({ConstructorFilas::fila<ReglaHoja>(
        u"regla"_s, [] { return new ReglaHoja; }, [r](ReglaHoja& w) { w.fijar(r); })});
}

// With a rule this only toggles the editor and finishes at once. Without one it waits for the user
// to choose a parameter and creates a condition on it.
QCoro::Task<> FilaHoja::ponerRegla()
{
    if (_e.regla) {
        _abierta = !_abierta;
        mostrarRegla();
        co_return;
    }
    if (!_e.elegirFuente)
        co_return;
    // The coroutine does not keep the row alive, and the panel may destroy it while the choice is
    // pending; after the wait no member may be touched before checking this pointer.
    QPointer<FilaHoja> vivo(this);
    // The copy lives in the coroutine frame, so the function survives even if fijar() replaces _e
    // during the wait.
    const ElegirFuente elegir = _e.elegirFuente;
    const std::optional<ReferenciaParametro> fuente = co_await elegir();
    // No source means nothing was chosen, and the sheet stays without a rule.
    if (!fuente || !vivo)
        co_return;
    // Set before the rule is written, because that write may bring a fijar() with the new rule,
    // and mostrarRegla() would then find the editor folded.
    _abierta = true;
    if (_e.alCambiarRegla) {
        const auto cambiarRegla = _e.alCambiarRegla;
        cambiarRegla(CondicionHoja(*fuente));
    }
    // Checked again because the callback just run may have rebuilt the panel and destroyed this
    // row. If _e has no rule yet, this shows nothing and the editor appears with the next fijar().
    if (vivo)
        mostrarRegla();
}

// ─── SelectorPosicion ──────────────────────────────────────────────────────────────────────────

SelectorPosicion::SelectorPosicion(QWidget* padre) : QWidget(padre)
{
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(6);
    // The number i is at once the index of the glyph, the animation and the button and the value
    // of PosicionPestanas, so the enum's order and the arrays must change together.
    for (int i = 0; i < 4; ++i) {
        _anims[i] = new Animacion(duracion, this);
        _botones[i] = new SHI::BotonLado(SHI::glifosLado[i], _anims[i], this);
        const auto lado = static_cast<PosicionPestanas>(i);
        _botones[i]->setToolTip(etiquetaPosicionPestanas(lado));
        connect(_anims[i], &Animacion::cambiado, _botones[i], qOverload<>(&QWidget::update));
        connect(_botones[i], &QAbstractButton::clicked, this, [this, lado] {
            if (_alCambiar) {
                const auto cambiarLado = _alCambiar;
                cambiarLado(lado);
            }
        });
        capa->addWidget(_botones[i]);
    }
    // Matches the initial _actual, abajo. Without it, a first fijar() with abajo would return
    // early and leave no side marked.
    _anims[0]->setValor(1);
}

void SelectorPosicion::fijar(PosicionPestanas actual, std::function<void(PosicionPestanas)> alCambiar)
{
    // Stored before the early return, so a refresh with the same side still gets the new callback.
    _alCambiar = std::move(alCambiar);
    if (actual == _actual)
        return;
    // The two animations run at the same time: going from index 0 to index 2, the first fades out
    // while the third fades in, and the other two stay still.
    _anims[static_cast<int>(_actual)]->atras();
    _actual = actual;
    _anims[static_cast<int>(_actual)]->adelante();
}

double SelectorPosicion::eleccion(PosicionPestanas posicion) const
{
    return _anims[static_cast<int>(posicion)]->valorCurvado();
}

// ─── La sección ────────────────────────────────────────────────────────────────────────────────

namespace FilasSeccionHojas {

// Makes the full row list for one snapshot. Without sheets it gives only the help and the button
// that divides; with them, one row per sheet, the button that adds another and the tab settings.
QList<FilaPropiedades> filasHojas(const SHI::Controlador& c, const SHI::Contenedor& k, int vista,
                                  const ElegirFuente& elegirFuente, const QPointer<QWidget>& contexto)
{
    using namespace SHI;
    // The callbacks capture this id instead of k, so an edit finds the container as it is when the
    // user acts.
    const QString id = k->id();
    const QList<HojaContenedor>& hojas = k->hojas();
    const int n = static_cast<int>(hojas.size());
    ConstructorFilas f;
    f.titulo(u"HOJAS"_s);
    if (!k->conHojas()) {
        f.anadir<Ayuda>(
            u"hojas_ayuda"_s,
            [] {
                return new Ayuda(
                    u"Como las hojas de Excel: cada hoja tiene sus propios huecos (parámetros en una, "
                    u"alarmas en otra, gráficas en otra…) y se cambia de una a otra con pestañas."_s);
            },
            [](Ayuda&) {});
    } else {
        for (int i = 0; i < n; ++i) {
            const std::optional<CondicionHoja>& regla = hojas[i].visibleSi();
            EntradasFilaHoja e;
            e.nombre = hojas[i].nombre();
            e.vista = i == vista;
            e.alVer = [c, id, i] {
                if (c)
                    c->elegirHoja(id, i);
            };
            e.alRenombrar = [c, id, i](const QString& nombre) {
                if (c)
                    c->aplicar(Edicion::renombrarHoja(c->estado(), id, i, nombre));
            };
            // The task is started and not waited for; borrar() carries on by itself after the
            // question.
            e.alBorrar = [contexto, c, id, i] { borrar(contexto, c, id, i); };
            // The ends get no function for the move they cannot make. With three sheets, the first
            // can only go down, the second both ways and the third only up; a single sheet gets
            // neither.
            if (i > 0)
                e.alSubir = [c, id, i] {
                    if (c)
                        c->aplicar(Edicion::moverHoja(c->estado(), id, i, -1));
                };
            if (i < n - 1)
                e.alBajar = [c, id, i] {
                    if (c)
                        c->aplicar(Edicion::moverHoja(c->estado(), id, i, +1));
                };
            e.regla = regla;
            // The test value belongs to the parameter, not to the sheet, so two sheets whose rules
            // use the same source show the same one. It is empty without a rule.
            e.valor = regla && c ? c->pruebas().valoresPrueba().valor(regla->fuente()) : std::nullopt;
            e.elegirFuente = elegirFuente;
            e.alCambiarRegla = [c, id, i](std::optional<CondicionHoja> nueva) {
                if (!c)
                    return;
                // Removing the rule needs its own flag, quitarVisibleSi; a new condition is passed
                // in visibleSi instead.
                c->aplicar(Edicion::cambiarHoja(c->estado(), id, i, [nueva](const HojaContenedor& h) {
                    return nueva ? h.copyWith({.visibleSi = *nueva}) : h.copyWith({.quitarVisibleSi = true});
                }));
            };
            // The source's key is captured now, so the tested value goes to the parameter of the
            // rule shown in this row.
            if (regla)
                e.alProbar = [c, clave = regla->fuente().clave()](std::optional<double> v) {
                    if (c)
                        c->pruebas().fijarValorPrueba(clave, v);
                };
            // The key joins the container id and the sheet's position, so for id c1 the first two
            // rows are hoja_c1_0 and hoja_c1_1, distinct within the list.
            f.anadir<FilaHoja>(
                u"hoja_"_s + id + u'_' + QString::number(i), [] { return new FilaHoja; },
                [e](FilaHoja& w) { w.fijar(e); });
        }
    }
    f.espacio(8);
    const bool conHojas = k->conHojas();
    // The label is fixed when the button is built and fijar() only receives the action, hence a
    // separate key for each label. Both run the same operation, anadirHoja.
    f.anadir<BotonContorno>(
        conHojas ? u"hojas_anadir"_s : u"hojas_dividir"_s,
        [conHojas] {
            return new BotonContorno(glifoPestana, conHojas ? u"Añadir hoja"_s : u"Dividir en hojas"_s);
        },
        [c, id](BotonContorno& w) {
            w.fijar([c, id] {
                if (c)
                    c->aplicar(Edicion::anadirHoja(c->estado(), id));
            });
        });
    if (conHojas) {
        f.espacio(16);
        f.titulo(u"PESTAÑAS"_s);
        f.anadir<Fila>(
            u"pestanas_posicion"_s, [] { return new Fila(u"Posición"_s, new SelectorPosicion); },
            [c, id, posicion = k->posicionPestanas()](Fila& w) {
                // The cast is unchecked: it holds because the builder just above gives this Fila a
                // SelectorPosicion. If one changes, the other must too.
                static_cast<SelectorPosicion*>(w.control())->fijar(posicion, [c, id](PosicionPestanas p) {
                    cambiar(c, id, {.posicionPestanas = p});
                });
            });
        f.anadir<Deslizador>(
            u"pestanas_tamano"_s, [] { return new Deslizador(u"Tamaño"_s, 0, 10, 60, {}, {}); },
            [c, id, valor = k->tamanoPestanas()](Deslizador& w) {
                // The slider's changes are passed with registrar false, unlike the other tab
                // settings, and iniciarGesto() is handed over as a separate callback. Values are
                // rounded to whole numbers, so 23.6 is saved as 24.
                w.fijar(
                    valor, 10, 60,
                    [c, id](double v) { cambiar(c, id, {.tamanoPestanas = std::round(v)}, false); },
                    [c] {
                        if (c)
                            c->iniciarGesto();
                    });
            });
        f.anadir<FilaColor>(
            u"pestanas_color"_s, [] { return new FilaColor(u"Color"_s, true, 30); },
            [c, id, color = k->colorPestanas().value_or(colorDocumentoPorDefecto)](FilaColor& w) {
                // The row shows the default colour when the container has none, and choosing that
                // same colour, or none, removes the saved one. Both cases therefore end in the
                // same document.
                w.fijar(color, [c, id](std::optional<QRgb> elegido) {
                    // El color de siempre no se guarda: sin color, las pestañas lo toman solas.
                    if (!elegido || *elegido == colorDocumentoPorDefecto)
                        cambiar(c, id, {.quitarColorPestanas = true});
                    else
                        cambiar(c, id, {.colorPestanas = *elegido});
                });
            });
        f.anadir<FilaDesplegable>(
            u"pestanas_transicion"_s, [] { return new FilaDesplegable(u"Al cambiar"_s, 170); },
            [c, id, transicion = k->transicionHojas()](FilaDesplegable& w) {
                // The dropdown works with ints, so the transition is cast on the way in and back
                // to the enum on the way out; the order of this list is the order of the options.
                w.fijar(
                    opcionesDe({TransicionHojas::deslizar, TransicionHojas::deslizarVertical,
                                TransicionHojas::fundido, TransicionHojas::zoom, TransicionHojas::ninguna},
                               &etiquetaTransicionHojas),
                    static_cast<int>(transicion),
                    [c, id](int v) { cambiar(c, id, {.transicionHojas = static_cast<TransicionHojas>(v)}); });
            });
        // With no transition there is nothing to time, so the speed row is left out. The saved
        // speed is not touched and shows again when a transition is chosen.
        if (k->transicionHojas() != TransicionHojas::ninguna)
            f.anadir<Fila>(
                u"pestanas_velocidad"_s,
                [] { return new Fila(u"Velocidad"_s, new Segmentado(QVariant(), {}, {})); },
                [c, id, velocidad = k->velocidadHojas()](Fila& w) {
                    QList<Segmentado::Opcion> opciones;
                    for (VelocidadAnimacion v :
                         {VelocidadAnimacion::rapida, VelocidadAnimacion::normal, VelocidadAnimacion::lenta})
                        opciones.append({static_cast<int>(v), etiquetaVelocidad(v)});
                    // As with the position row, the cast depends on the Segmentado created in the
                    // builder above, which starts empty and gets its options and value here.
                    static_cast<Segmentado*>(w.control())
                        ->fijar(static_cast<int>(velocidad), opciones, [c, id](const QVariant& v) {
                            cambiar(c, id, {.velocidadHojas = static_cast<VelocidadAnimacion>(v.toInt())});
                        });
                });
    }
    return f.tomar();
}

} // namespace FilasSeccionHojas

// The lambda keeps its own copies of the snapshot and the viewed index, so it gives the rows of
// that moment whenever it runs; showing a later document takes a new call. The container id in the
// key keeps the sections of different containers apart.
FilaPropiedades seccionHojas(QPointer<EditorDiagramaController> c,
                             std::shared_ptr<const ElementoContenedor> k, int vista,
                             ElegirFuente elegirFuente, QPointer<QWidget> contexto)
{
    const QString clave = u"hojas_"_s + k->id();
    return filaSecciones(clave, [c, k, vista, elegirFuente, contexto] {
        return FilasSeccionHojas::filasHojas(c, k, vista, elegirFuente, contexto);
    });
}

} // namespace Propiedades
