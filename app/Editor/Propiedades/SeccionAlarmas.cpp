/*
 * Builds the rows that edit an alarms element, along with the rules and widgets they use.
 * `filasAlarmas` draws the element's current state, and its callbacks write through `cambiar`
 * using the controller and the element's id. Two empty values carry meaning throughout: no
 * equipment stands for all equipment, and no severities stands for all levels. The rule functions
 * keep to that convention, and the widgets do not change their own state on a click but wait for
 * the next `fijar`.
 */
#include "SeccionAlarmas.h"

#include "CamposPropiedades.h"
#include "ContextoSeccion.h"
#include "EscrituraElemento.h"
#include "FilaDesplegable.h"
#include "FilasSencillas.h"
#include "SeccionEfectosImagen.h"
#include "SeccionesPropiedades.h"

#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Editor/Comun/TokensPropiedades.h"
#include "Kit/Tokens.h"
#include "Main/Compartido/EstiloAlarmas.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "TokensSeccionesPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace TS = TokensSeccionesPanel;

namespace SeccionAlarmasInterno {

constexpr IconoMaterial glifoEdificio{0xe0af}; // business (todos los equipos)
constexpr IconoMaterial glifoEquipo{0xe322};   // memory (un equipo)
constexpr IconoMaterial glifoQuitar{0xe5cd};   // close
constexpr IconoMaterial glifoAnadir{0xe145};   // add
constexpr IconoMaterial glifoElegir{0xe3c9};   // edit
constexpr IconoMaterial glifoTodos{0xe7ef};    // groups
constexpr IconoMaterial glifoPeriodo{0xe8b5};  // schedule

using Controlador = QPointer<EditorDiagramaController>;
using Puntero = std::shared_ptr<const ElementoAlarmas>;

// `_cambiar`: la única escritura de la sección; siempre se apunta.
constexpr Propiedades::EscrituraElemento<ElementoAlarmas> cambiar{};

// `_anadir`: el equipo elegido se aplica al elemento que tiene el controlador cuando llega la respuesta.
QCoro::Task<> anadirEquipo(Controlador c, QString id, Propiedades::ElegirEquipo elegir, bool sustituir)
{
    if (!elegir)
        co_return;
    const std::optional<EquipoElegido> elegido = co_await elegir();
    // A choice without an id is not rejected here: it means all equipment, and
    // `alarmasConEquipoElegido` deals with it.
    if (!elegido || !c)
        co_return;
    const EquipoElegido& equipo = *elegido;
    // `sustituir` is true when the element covers all equipment, so the choice becomes the whole
    // list; it is false when adding to an existing list.
    cambiar(c, id, [equipo, sustituir](const Puntero& a) {
        return Propiedades::alarmasConEquipoElegido(a, equipo, sustituir);
    });
}

} // namespace SeccionAlarmasInterno

namespace SAI = SeccionAlarmasInterno;

namespace Propiedades {

// ─── Las reglas ────────────────────────────────────────────────────────────────────────────────

const QList<SeveridadAlarma>& nivelesChips()
{
    // From most to least severe, the order of the chips on screen. The size of this list is also
    // what `severidadesTrasTocar` takes as "all levels", so a new level must be added there too.
    static const QList<SeveridadAlarma> niveles{SeveridadAlarma::critica, SeveridadAlarma::alta,
                                                SeveridadAlarma::media, SeveridadAlarma::baja,
                                                SeveridadAlarma::ninguna};
    return niveles;
}

QList<SeveridadAlarma> nivelesGuardados(const QStringList& severidades)
{
    QList<SeveridadAlarma> r;
    for (const QString& codigo : severidades) {
        const SeveridadAlarma s = SeveridadAlarma::desdeCloud(codigo);
        // Different codes may map to one level. Counting it once matters because
        // `severidadesTrasTocar` compares the number of levels with the number of chips.
        if (!r.contains(s))
            r.append(s);
    }
    return r;
}

bool nivelElegido(const QStringList& severidades, SeveridadAlarma nivel)
{
    // An empty list filters nothing out, so the five chips appear chosen.
    return severidades.isEmpty() || nivelesGuardados(severidades).contains(nivel);
}

QStringList severidadesTrasTocar(const QStringList& severidades, SeveridadAlarma nivel)
{
    // "All levels" is stored as an empty list, so it is written out in full before one can be
    // removed. Touching `baja` on an empty list leaves `ninguna`, `media`, `alta` and `critica`.
    QList<SeveridadAlarma> niveles =
        severidades.isEmpty()
            ? QList<SeveridadAlarma>{SeveridadAlarma::ninguna, SeveridadAlarma::baja, SeveridadAlarma::media,
                                     SeveridadAlarma::alta, SeveridadAlarma::critica}
            : nivelesGuardados(severidades);
    if (niveles.contains(nivel))
        niveles.removeAll(nivel);
    else
        niveles.append(nivel);
    // Both ends collapse to the empty list. With `alta` alone, touching it would leave nothing and
    // goes back to all levels; with four levels, touching the fifth completes the set and is also
    // stored as empty.
    if (niveles.isEmpty() || niveles.size() == nivelesChips().size())
        return {};
    // Codes are written again from the levels, so repeated or equivalent ones do not survive a
    // touch.
    QStringList r;
    for (SeveridadAlarma s : niveles)
        r.append(s.codigoCloud());
    return r;
}

std::shared_ptr<const ElementoAlarmas>
alarmasConEquipoElegido(const std::shared_ptr<const ElementoAlarmas>& a, const EquipoElegido& elegido,
                        bool sustituir)
{
    if (!elegido.uuid || elegido.uuid->isEmpty()) {
        // Already covering all equipment: the same pointer goes back so that no change is
        // recorded.
        if (!a->controlUuid() && a->otrosEquipos().isEmpty())
            return a;
        return a->copyWith({.todosLosEquipos = true});
    }
    // Starting from an empty list makes the chosen equipment the only one; otherwise it is
    // appended and `conEquipos` builds the element from the result.
    QList<EquipoAlarmas> lista = sustituir ? QList<EquipoAlarmas>() : a->equipos();
    lista.append({*elegido.uuid, elegido.nombre});
    auto nuevo = a->conEquipos(lista);
    // Uno que ya estaba no cambia nada: el mismo elemento, sin paso en el historial.
    if (nuevo->equipos() == a->equipos())
        return a;
    return nuevo;
}

std::shared_ptr<const ElementoAlarmas> alarmasSinEquipo(const ElementoAlarmas& a, int indice)
{
    QList<EquipoAlarmas> lista = a.equipos();
    // An index outside the list removes nothing. Removing the last remaining equipment leaves an
    // empty list, and with it the element covers all equipment.
    if (indice >= 0 && indice < lista.size())
        lista.removeAt(indice);
    return a.conEquipos(lista);
}

QString ayudaQuitarEquipo(qsizetype equipos)
{
    // With a single equipment, removing it widens the element to all of them, so the help text
    // says so.
    return equipos == 1 ? u"Quitar (todos los equipos)"_s : u"Quitar este equipo"_s;
}

// ─── FilaEquipoAlarmas ─────────────────────────────────────────────────────────────────────────

FilaEquipoAlarmas::FilaEquipoAlarmas(QWidget* control, QWidget* padre)
    : CajaIconoPanel(padre), _etiqueta(etiquetaPanel(Tokens::fuente(13.5, 600), TS::texto, this)),
      _control(control)
{
    auto* capa = new QHBoxLayout(this);
    // The left margin adds up to 40 px and leaves room for the icon, which is not a widget of this
    // layout.
    capa->setContentsMargins(12 + 18 + 10, 4, 6, 4);
    capa->setSpacing(6);
    capa->addWidget(_etiqueta, 1);
    // The control is optional. When there is one, the row becomes its parent and so its owner.
    if (_control) {
        _control->setParent(this);
        capa->addWidget(_control, 0, Qt::AlignVCenter);
    }
    _etiqueta->setMinimumWidth(20);
    // The label's own width is ignored: a long name must not widen the row, nor should the
    // shortened text feed back into the width it is cut to.
    _etiqueta->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setMinimumHeight(46);
}

void FilaEquipoAlarmas::fijar(IconoMaterial icono, const QString& texto)
{
    fijarIcono(icono);
    // The full text is kept apart because the label may hold just a shortened copy, from which a
    // wider cut could not be recovered.
    _texto = texto;
    _etiqueta->setToolTip(texto);
    cortar();
}

void FilaEquipoAlarmas::cortar()
{
    const QString corto = _etiqueta->fontMetrics().elidedText(_texto, Qt::ElideRight, _etiqueta->width());
    // Setting a text asks for a new layout, so an unchanged one is left alone.
    if (_etiqueta->text() != corto)
        _etiqueta->setText(corto);
}

// ─── ChipNivel ─────────────────────────────────────────────────────────────────────────────────

ChipNivel::ChipNivel(SeveridadAlarma nivel, QWidget* padre)
    : QAbstractButton(padre), _nivel(nivel), _anim(new Animacion(duracion, this))
{
    setText(nivel.etiqueta());
    setFont(Tokens::fuente(12, 600));
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setAccessibleName(nivel.etiqueta());
    // Painting depends on the animation's value, so a repaint is needed at each change.
    connect(_anim, &Animacion::cambiado, this, [this] { update(); });
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_alTocar) {
            // Runs a copy because the touch may lead to `fijar` on this chip, which replaces
            // `_alTocar` while it would still be running.
            const auto tocar = _alTocar;
            tocar();
        }
    });
}

void ChipNivel::fijar(bool elegido, std::function<void()> alTocar)
{
    // Replaced before the early returns below, so the chip gets the new callback even when its
    // state is the same.
    _alTocar = std::move(alTocar);
    // The first call sets the state without a transition, so a newly built chip does not animate
    // into a state it already had.
    if (!_fijado) {
        _fijado = true;
        _elegido = elegido;
        _anim->setValor(elegido ? 1 : 0);
        update();
        return;
    }
    // Being set again to the same state must not restart a transition in progress.
    if (elegido == _elegido)
        return;
    _elegido = elegido;
    if (elegido)
        _anim->adelante();
    else
        _anim->atras();
}

bool ChipNivel::animando() const
{
    return _anim->animando();
}

QSize ChipNivel::sizeHint() const
{
    // Left margin 10, dot 9, gap 6, text and right margin 12: a 40 px text gives a chip of 77 ×
    // 30. `paintEvent` uses the same figures, so they have to change together.
    return {10 + 9 + 6 + fontMetrics().horizontalAdvance(text()) + 12, 30};
}

void ChipNivel::paintEvent(QPaintEvent*)
{
    // Runs from 0 (off) to 1 (chosen) and drives the background, border, dot and text together.
    const double t = _anim->valorCurvado();
    const QColor color = colorSeveridad(_nivel);
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // The half-pixel inset centres the 1 px outline on whole pixels and keeps it inside the
    // widget.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QColor fondoElegido = color;
    fondoElegido.setAlphaF(TS::alfaFondoNivel);
    p.setBrush(Tokens::mezclar(TS::fondoNivelApagado, fondoElegido.rgba(), t));
    QColor borde = color;
    // At t = 0 the border is fully transparent, so a chip that is off shows no outline.
    borde.setAlphaF(static_cast<float>(TS::alfaBordeNivel * t));
    p.setPen(QPen(borde, 1));
    p.drawRoundedRect(r, r.height() / 2, r.height() / 2);
    QColor punto = color;
    // The dot goes from its dimmed opacity up to 1 and so remains a hint of the level's colour
    // when the chip is off.
    punto.setAlphaF(static_cast<float>(TS::alfaPuntoApagado + (1 - TS::alfaPuntoApagado) * t));
    p.setPen(Qt::NoPen);
    p.setBrush(punto);
    p.drawEllipse(QRectF(10, (height() - 9) / 2.0, 9, 9));
    p.setPen(Tokens::mezclar(TS::textoNivelApagado, TS::textoNivel, t));
    p.setFont(font());
    // The text starts at 10 + 9 + 6 = 25, the same 25 taken off the width.
    p.drawText(QRectF(10 + 9 + 6, 0, width() - 25, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

// ─── FilaNiveles ───────────────────────────────────────────────────────────────────────────────

FilaNiveles::FilaNiveles(QWidget* padre)
    : QWidget(padre), _etiqueta(etiquetaPanel(Tokens::fuente(13), TokensPropiedades::etiqueta, this))
{
    _etiqueta->setText(u"Niveles"_s);
    for (SeveridadAlarma s : nivelesChips())
        _chips.append(new ChipNivel(s, this));
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a layout would not ask `heightForWidth`, and chips that wrap would not get
    // their extra rows.
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

void FilaNiveles::fijar(const QStringList& severidades, std::function<void(SeveridadAlarma)> alTocar)
{
    for (ChipNivel* chip : _chips) {
        const SeveridadAlarma nivel = chip->nivel();
        // The level is captured by value, so the callback does not depend on the loop variable.
        // The chosen state comes from the stored severities, not from what the chip showed before.
        chip->fijar(nivelElegido(severidades, nivel), [alTocar, nivel] {
            if (alTocar)
                alTocar(nivel);
        });
    }
}

// Measures and places with the same loop, so the height reported to the layout matches the real
// arrangement; `mover` decides whether widgets are moved. With a 16 px label, a width of 240 and
// chips of 80, 70, 70, 75 and 90, three fit at y = 22, the other two go to y = 58, and the height
// is 88.
int FilaNiveles::colocar(int ancho, bool mover) const
{
    constexpr int separacion = 6;
    const int altoEtiqueta = _etiqueta->sizeHint().height();
    if (mover)
        _etiqueta->setGeometry(0, 0, ancho, altoEtiqueta);
    int x = 0;
    int y = altoEtiqueta + 6;
    int altoFila = 0;
    for (ChipNivel* chip : _chips) {
        const QSize s = chip->sizeHint();
        // The check on x keeps a chip wider than the row where it is: as the first of its row,
        // wrapping it would just leave an empty row above.
        if (x > 0 && x + s.width() > ancho) {
            x = 0;
            y += altoFila + separacion;
            altoFila = 0;
        }
        // A chip that is too wide is trimmed to the row, with a minimum of 1 px for a zero or
        // negative width.
        if (mover)
            chip->setGeometry(
                QRect(QPoint(x, y), QSize(std::min(s.width(), std::max(ancho, 1)), s.height())));
        x += s.width() + separacion;
        altoFila = std::max(altoFila, s.height());
    }
    return y + altoFila;
}

QSize FilaNiveles::sizeHint() const
{
    // Before the first layout the width may be 0, which would put each chip on its own row; 300
    // gives a sensible first estimate.
    const int ancho = width() > 0 ? width() : 300;
    return {ancho, colocar(ancho, false)};
}

int FilaNiveles::heightForWidth(int ancho) const
{
    return colocar(ancho, false);
}

void FilaNiveles::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    colocar(width(), true);
    // The size hint is computed from the current width, so it has to be asked for again after a
    // resize.
    updateGeometry();
}

// ─── La sección ────────────────────────────────────────────────────────────────────────────────

namespace FilasSeccionAlarmas {

// Un botón de texto del panel con su color.
BotonTextoPanel* boton(IconoMaterial icono, const QString& texto, QRgb color)
{
    return new BotonTextoPanel(icono, texto, color);
}

QList<FilaPropiedades> filasAlarmas(const SAI::Controlador& c, const SAI::Puntero& a,
                                    const ElegirEquipo& elegirEquipo)
{
    using namespace SAI;
    // The callbacks keep this id and let `cambiar` find the element, since the one in `a` may be
    // outdated when they run.
    const QString id = a->id();
    const QList<EquipoAlarmas> equipos = a->equipos();
    ConstructorFilas f;

    f.titulo(equipos.size() >= 2 ? u"EQUIPOS"_s : u"EQUIPO"_s);
    // No main equipment means all equipment: a single row with a button to choose one, in place of
    // the list.
    if (!a->controlUuid()) {
        f.anadir<FilaEquipoAlarmas>(
            u"equipo_alarmas_todos"_s,
            [] { return new FilaEquipoAlarmas(boton(glifoElegir, u"Elegir"_s, TS::acento)); },
            [c, id, elegirEquipo](FilaEquipoAlarmas& w) {
                w.fijar(glifoEdificio, u"Todos los equipos"_s);
                // Matches the button passed to the row two lambdas of code above; the cast depends
                // on it.
                auto* elegir = static_cast<BotonTextoPanel*>(w.control());
                elegir->setEnabled(static_cast<bool>(elegirEquipo));
                // The `true` makes the choice replace "all equipment" instead of being added to
                // it.
                elegir->fijar([c, id, elegirEquipo] { anadirEquipo(c, id, elegirEquipo, true); });
            });
    } else {
        for (int i = 0; i < equipos.size(); ++i) {
            const EquipoAlarmas& equipo = equipos[i];
            // The count goes into the help text, which changes when one equipment remains.
            const qsizetype cuantos = equipos.size();
            f.anadir<FilaEquipoAlarmas>(
                u"equipo_alarmas_"_s + equipo.controlUuid,
                [] { return new FilaEquipoAlarmas(new Accion(glifoQuitar, QString(), {}, false, false)); },
                [c, id, i, equipo, cuantos](FilaEquipoAlarmas& w) {
                    w.fijar(glifoEquipo, equipo.equipo.isEmpty() ? u"Equipo"_s : equipo.equipo);
                    static_cast<Accion*>(w.control())
                        ->fijar(glifoQuitar, ayudaQuitarEquipo(cuantos), [c, id, i, equipo] {
                            cambiar(c, id, [i, equipo](const Puntero& e) {
                                // La fila es la de ese equipo: si ya no está en su sitio, nada.
                                const QList<EquipoAlarmas> ahora = e->equipos();
                                if (i >= ahora.size() || !(ahora[i] == equipo))
                                    return e;
                                // Works on the element as it is now, with the position just
                                // checked against this row's equipment.
                                return alarmasSinEquipo(*e, i);
                            });
                        });
                });
            f.espacio(6);
        }
        f.anadir<QWidget>(
            u"alarmas_anadir_equipo"_s,
            [] {
                auto* w = new QWidget;
                auto* capa = new QHBoxLayout(w);
                capa->setContentsMargins(0, 0, 0, 0);
                auto* anadir = boton(glifoAnadir, u"Añadir equipo"_s, TS::acento);
                // The two names are how the update lambda finds its buttons. If they differ from
                // the ones used in `findChild`, it gets a null pointer and dereferences it.
                anadir->setObjectName(u"anadir"_s);
                auto* todos = boton(glifoTodos, u"Todos"_s, TS::gris);
                todos->setObjectName(u"todos"_s);
                capa->addWidget(anadir);
                capa->addStretch(1);
                capa->addWidget(todos);
                return w;
            },
            [c, id, elegirEquipo](QWidget& w) {
                auto* anadir = w.findChild<BotonTextoPanel*>(u"anadir"_s);
                anadir->setEnabled(static_cast<bool>(elegirEquipo));
                // The `false` keeps the current list and appends the choice.
                anadir->fijar([c, id, elegirEquipo] { anadirEquipo(c, id, elegirEquipo, false); });
                w.findChild<BotonTextoPanel*>(u"todos"_s)->fijar([c, id] {
                    // Drops the individual equipment in one step, the same change
                    // `alarmasConEquipoElegido` makes for a choice without an id.
                    cambiar(c, id, {.todosLosEquipos = true});
                });
            });
    }
    f.espacio(10);
    // The key includes the element's id, so the title field is not shared between two elements.
    f.anadir<CampoTexto>(
        u"titulo_alarmas_"_s + id, [] { return new CampoTexto(u"Título"_s, QString(), {}, false, true); },
        [c, id, titulo = a->titulo()](CampoTexto& w) {
            w.fijar(titulo,
                    [c, id](const QString& nuevo) { cambiar(c, id, {.titulo = nuevo}, u"titulo_"_s + id); });
        });
    f.espacio(16);

    f.titulo(u"FILTROS DE PARTIDA"_s);
    f.anadir<FilaDesplegable>(
        u"alarmas_periodo"_s, [] { return new FilaDesplegable(u"Periodo"_s, 150); },
        [c, id, rango = a->rango()](FilaDesplegable& w) {
            // The ranges go through the dropdown as integers and are cast back when one is picked,
            // so the values must come from `RangoAlarmasDiagrama`.
            QList<OpcionDesplegable<int>> lista;
            for (RangoAlarmasDiagrama r :
                 {RangoAlarmasDiagrama::unaHora, RangoAlarmasDiagrama::unDia, RangoAlarmasDiagrama::sieteDias,
                  RangoAlarmasDiagrama::treintaDias, RangoAlarmasDiagrama::todo})
                lista.append({static_cast<int>(r), etiquetaRangoAlarmas(r), glifoPeriodo});
            w.fijar(lista, static_cast<int>(rango),
                    [c, id](int v) { cambiar(c, id, {.rango = static_cast<RangoAlarmasDiagrama>(v)}); });
        });
    f.espacio(6);
    f.anadir<FilaNiveles>(
        u"alarmas_niveles"_s, [] { return new FilaNiveles; },
        [c, id, severidades = a->severidades()](FilaNiveles& w) {
            w.fijar(severidades, [c, id](SeveridadAlarma nivel) {
                // The new list is worked out from the severities the element has at the time of
                // the touch. The captured `severidades` serve just to draw the chips; using them
                // here could undo a touch made since the rows were built.
                cambiar(c, id, [nivel](const Puntero& e) {
                    return e->copyWith({.severidades = severidadesTrasTocar(e->severidades(), nivel)});
                });
            });
        });
    f.espacio(6);
    f.anadir<Interruptor>(
        u"alarmas_en_curso"_s, [] { return new Interruptor(u"Solo las que siguen en curso"_s, false, {}); },
        [c, id, valor = a->soloEnCurso()](Interruptor& w) {
            // The switch is created with `false` and no callback; its real state and its write
            // arrive here.
            w.fijar(u"Solo las que siguen en curso"_s, valor,
                    [c, id](bool v) { cambiar(c, id, {.soloEnCurso = v}); });
        });
    f.anadir<Interruptor>(
        u"alarmas_filtros_visibles"_s,
        [] { return new Interruptor(u"Que el usuario pueda cambiar los filtros"_s, false, {}); },
        [c, id, valor = a->filtrosVisibles()](Interruptor& w) {
            w.fijar(u"Que el usuario pueda cambiar los filtros"_s, valor,
                    [c, id](bool v) { cambiar(c, id, {.filtrosVisibles = v}); });
        });
    f.espacio(6);
    filaAyuda(f, u"alarmas_ayuda"_s,
              u"Cada usuario ve solo lo que le dejan sus permisos: sin permiso de ver alarmas en la "
              u"instalación no ve nada, y solo los niveles y los días que tenga permitidos. En el "
              u"editor se ven alarmas de ejemplo."_s);
    return f.tomar();
}

} // namespace FilasSeccionAlarmas

QList<FilaPropiedades> seccionAlarmas(const ContextoSeccion& contexto, const PunteroElemento& elemento)
{
    // Copied out of `contexto`, because the lambda keeps its own controller pointer and chooser
    // instead of a reference to the context.
    const SAI::Controlador c = contexto.controlador;
    const ElegirEquipo elegir = contexto.acciones.elegirEquipo;
    return seccionDelTipo<ElementoAlarmas>(u"alarmas"_s, elemento, [c, elegir](const SAI::Puntero& a) {
        return FilasSeccionAlarmas::filasAlarmas(c, a, elegir);
    });
}

} // namespace Propiedades
