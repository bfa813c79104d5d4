/*
 * Builds the rows of the fill section: the fill type, the gradient's settings, the pattern's
 * drawing and its settings. Data comes in as a snapshot, `EntradasRelleno`, which the rows'
 * functions hold by value; a change leaves as a whole new gradient or pattern through
 * `alDegradado` or `alPatron`, with `nullopt` to remove it. The flag beside it is false for the
 * sliders, which also receive `alEmpezar`, and true for the other controls. The gradient's and the
 * pattern's rows each sit in a `BloqueAnimado`, which opens when its list has rows and closes when
 * it is empty.
 */
#include "SeccionRelleno.h"

#include "CamposPropiedades.h"
#include "FilasElemento.h"
#include "FilasTipo.h"
#include "SeccionesPropiedades.h"

#include "Diagrama/Relleno/ReglasRelleno.h"
#include "Editor/Color/SelectorColor.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLayout>

#include <cmath>

using namespace Qt::StringLiterals;

namespace SeccionRellenoInterno {

// Los iconos de los dibujos de patrón, en el orden de TipoPatron.
constexpr IconoMaterial iconosPatron[] = {
    IconoMaterial(0xe8fe), // reorder: rayas
    IconoMaterial(0xe421), // texture: diagonales
    IconoMaterial(0xe3ea), // grain: puntos
    IconoMaterial(0xe3ec), // grid_on: cuadrícula
    IconoMaterial(0xe176), // waves: ondas
    IconoMaterial(0xea50), // double_arrow: chevrones
    IconoMaterial(0xe6dd), // bubble_chart: burbujas
};
// Has to match the length of `iconosPatron`: `FilaDibujoPatron` counts up to it, using the same
// index for the icon and, cast, for the `TipoPatron`. A larger number would read past the end of
// the table.
constexpr int numeroPatrones = 7;
// Falls outside 0 to 6, so "no pattern" can share the dropdown's integer values with the drawings.
constexpr int sinPatron = -1;

// Un ángulo guardado, en [0, 360).
double modulo360(double grados)
{
    // `fmod` keeps the sign of the dividend, so negatives need one more turn: -30 stays -30 and
    // becomes 330. 725 gives 5, and 360 gives 0.
    const double r = std::fmod(grados, 360.0);
    return r < 0 ? r + 360.0 : r;
}

using Entradas = Propiedades::EntradasRelleno;
using Propiedades::ConstructorFilas;
using Propiedades::FilaPropiedades;

// Without a gradient the list is empty, and `BloqueAnimado::mostrar` takes that as the order to
// close.
QList<FilaPropiedades> filasDegradado(const Entradas& e)
{
    using namespace Propiedades;
    ConstructorFilas f;
    if (!e.degradado)
        return {};
    // A copy, because the callbacks below outlive this call. Each one builds its change on this
    // snapshot, so the rows have to be set again after a change for the next edit to include it.
    const DegradadoRelleno g = *e.degradado;
    const auto G = e.alDegradado;
    f.espacio(8);
    f.anadir<Fila>(
        u"relleno_estilo"_s,
        [] {
            // The widget is created with provisional data and no callback; the second function
            // sets the current type and the callback.
            QList<Segmentado::Opcion> opciones;
            for (TipoDegradado t : {TipoDegradado::lineal, TipoDegradado::radial, TipoDegradado::barrido})
                opciones.append({static_cast<int>(t), etiquetaDegradado(t)});
            return new Fila(u"Estilo"_s, new Segmentado(0, opciones, {}));
        },
        [g, G](Fila& w) {
            // The cast relies on the function above having put a `Segmentado` in the row; both
            // have to change together.
            auto* s = static_cast<Segmentado*>(w.control());
            QList<Segmentado::Opcion> opciones;
            for (TipoDegradado t : {TipoDegradado::lineal, TipoDegradado::radial, TipoDegradado::barrido})
                opciones.append({static_cast<int>(t), etiquetaDegradado(t)});
            s->fijar(static_cast<int>(g.tipo()), opciones, [g, G](const QVariant& v) {
                if (G)
                    G(g.copyWith({.tipo = static_cast<TipoDegradado>(v.toInt())}), true);
            });
        });
    f.espacio(8);
    f.anadir<Fila>(
        u"relleno_colores"_s, [] { return new Fila(u"Colores"_s, new FilaColoresDegradado); },
        [g, G](Fila& w) {
            // The limits travel as empty functions, which make `FilaColoresDegradado::fijar` hide
            // the matching button. With 2 colors there is no remove, with 4 there is no add, and
            // with 3 both are offered.
            static_cast<FilaColoresDegradado*>(w.control())
                ->fijar(
                    g.colores(),
                    [g, G](int i, QRgb color) {
                        QList<QRgb> colores = g.colores();
                        // The index comes from a swatch that keeps the one it was created with, so
                        // it is checked against this snapshot's list before writing.
                        if (!G || i < 0 || i >= colores.size())
                            return;
                        colores[i] = color;
                        G(g.copyWith({.colores = colores}), true);
                    },
                    g.colores().size() > 2 ? std::function<void()>([g, G] {
                        QList<QRgb> colores = g.colores();
                        colores.removeLast();
                        if (G)
                            G(g.copyWith({.colores = colores}), true);
                    })
                                           : std::function<void()>(),
                    g.colores().size() < 4 ? std::function<void()>([g, G] {
                        QList<QRgb> colores = g.colores();
                        // The new color is the last one darkened. `last()` must not be called on
                        // an empty list, hence the substitute.
                        colores.append(oscurecer(colores.isEmpty() ? QRgb{} : colores.last()));
                        if (G)
                            G(g.copyWith({.colores = colores}), true);
                    })
                                           : std::function<void()>());
        });
    // A radial gradient has no angle row, so changing the type changes the list of rows while the
    // block stays open.
    if (g.tipo() != TipoDegradado::radial) {
        f.espacio(8);
        f.anadir<Deslizador>(
            u"relleno_angulo"_s, [] { return new Deslizador(u"Ángulo"_s, 0, 0, 360, {}, {}, u"°"_s); },
            [g, G, empezar = e.alEmpezar](Deslizador& w) {
                w.fijar(
                    modulo360(g.angulo()), 0, 360,
                    [g, G](double v) {
                        // Whole degrees are stored: 44.6 goes out as 45.
                        if (G)
                            G(g.copyWith({.angulo = std::round(v)}), false);
                    },
                    empezar, u"°"_s);
            });
    }
    f.espacio(8);
    f.anadir<Interruptor>(
        u"relleno_animado"_s, [] { return new Interruptor(QString(), false, {}); },
        [g, G](Interruptor& w) {
            // The text depends on the type, so it is set here each time and not when the switch is
            // created.
            w.fijar(g.tipo() == TipoDegradado::radial ? u"En movimiento (el centro pasea)"_s
                                                      : u"En movimiento (gira despacio)"_s,
                    g.animado(), [g, G](bool animado) {
                        if (G)
                            G(g.copyWith({.animado = animado}), true);
                    });
        });
    return f.tomar();
}

// Same arrangement as `filasDegradado`: no pattern, no rows, and the block closes.
QList<FilaPropiedades> filasPatron(const Entradas& e)
{
    using namespace Propiedades;
    ConstructorFilas f;
    if (!e.patron)
        return {};
    const PatronRelleno p = *e.patron;
    const auto P = e.alPatron;
    f.espacio(8);
    f.anadir<FilaColor>(
        u"patron_color"_s, [] { return new FilaColor(u"Color"_s, false, 26); },
        [p, P](FilaColor& w) {
            w.fijar(p.color(), [p, P](std::optional<QRgb> color) {
                if (color && P)
                    P(p.copyWith({.color = *color}), true);
            });
        });
    // One slider as data: what it shows, its range, and in `poner` how its position turns into a
    // new pattern. The loop below gives all of them the same treatment.
    struct Deslizable
    {
        const char16_t* clave;
        const char16_t* etiqueta;
        double valor;
        double minimo;
        double maximo;
        const char16_t* sufijo;
        std::function<PatronRelleno(double)> poner;
    };
    // Opacity is stored as a fraction and shown as a percentage: 0.35 appears as 35, and a slider
    // at 35.4 is rounded to 35 and stored as 0.35.
    std::vector<Deslizable> filas = {
        {u"patron_opacidad", u"Opacidad", p.opacidad() * 100, 0, 100, u"%",
         [p](double v) { return p.copyWith({.opacidad = std::round(v) / 100.0}); }},
        {u"patron_tamano", u"Tamaño", p.tamano(), 6, 200, u"",
         [p](double v) { return p.copyWith({.tamano = std::round(v)}); }},
        {u"patron_velocidad", u"Velocidad", p.velocidad(), 0, 300, u"",
         [p](double v) { return p.copyWith({.velocidad = std::round(v)}); }},
    };
    // A still pattern has no direction row; it appears once the velocity is above 0. The direction
    // moves in steps of 15: 52 gives 45 and 53 gives 60. From 353 on it gives 360, which
    // `modulo360` shows as 0.
    if (p.velocidad() > 0)
        filas.push_back({u"patron_direccion", u"Dirección", modulo360(p.direccion()), 0, 360, u"°",
                         [p](double v) { return p.copyWith({.direccion = std::round(v / 15.0) * 15.0}); }});
    for (const Deslizable& d : filas) {
        const QString etiqueta = QString::fromUtf16(d.etiqueta);
        const QString sufijo = QString::fromUtf16(d.sufijo);
        f.espacio(4);
        f.anadir<Deslizador>(
            QString::fromUtf16(d.clave),
            [etiqueta, sufijo] { return new Deslizador(etiqueta, 0, 0, 1, {}, {}, sufijo); },
            [d, P, sufijo, empezar = e.alEmpezar](Deslizador& w) {
                // The slider is created with a provisional range of 0 to 1 and gets its real one
                // here. `d` is held by copy because the `filas` vector is gone by then; its text
                // pointers stay valid because they point to literals.
                w.fijar(
                    d.valor, d.minimo, d.maximo,
                    [poner = d.poner, P](double v) {
                        if (P)
                            P(poner(v), false);
                    },
                    empezar, sufijo);
            });
    }
    return f.tomar();
}

} // namespace SeccionRellenoInterno

namespace Propiedades {

namespace SRI = SeccionRellenoInterno;

// ─── Bloque animado ───────────────────────────────────────────────────────────────────────────

BloqueAnimado::BloqueAnimado(QWidget* padre)
    : QWidget(padre), _cuerpo(new ListaFilas(this)), _anim(new Animacion(duracion, this))
{
    // Fixed height: the layout has to respect the height the block asks for, and the animation
    // works by changing that request.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _cuerpo->layout()->setContentsMargins(0, 0, 0, 0);
    _anim->setCurva(Curva::salidaCubica());
    _anim->setCurvaInversa(Curva::salidaCubica());
    _anim->setValor(0);
    // `updateGeometry` makes the parent layout ask for the height again at each step; without it
    // the rows below would not follow the movement.
    connect(_anim, &Animacion::cambiado, this, [this] {
        colocar();
        updateGeometry();
    });
    connect(_anim, &Animacion::terminada, this, [this] {
        // Cerrado del todo: fuera las filas de antes.
        if (!_abierto)
            _cuerpo->mostrarFilas({});
        colocar();
        updateGeometry();
    });
}

// Opening puts the new rows in at once. Closing keeps the old ones, so there is something to see
// while the block shrinks, and they are removed at the end.
void BloqueAnimado::mostrar(const QList<FilaPropiedades>& filas)
{
    const bool abrir = !filas.isEmpty();
    if (abrir)
        _cuerpo->mostrarFilas(filas);
    // While closing, the old rows are still visible but belong to a fill already removed, so they
    // stop receiving the mouse.
    _cuerpo->setAttribute(Qt::WA_TransparentForMouseEvents, !abrir);
    // Only a change of state moves the block: new rows in an open block replace the old ones
    // without replaying the opening.
    if (abrir != _abierto) {
        _abierto = abrir;
        const bool animarlo = !Movimiento::instancia().animacionesDesactivadas() && isVisible();
        if (animarlo) {
            if (abrir)
                _anim->adelante();
            else
                _anim->atras();
        } else {
            // With animations off or the block not visible, it jumps to the final state and
            // empties the body right here, without waiting for `terminada`.
            _anim->setValor(abrir ? 1 : 0);
            if (!abrir)
                _cuerpo->mostrarFilas({});
        }
    }
    // Also needed when the state has not changed: the new rows may have another natural height.
    colocar();
    updateGeometry();
}

double BloqueAnimado::fraccion() const
{
    return _anim->valorCurvado();
}

// The body's full height at that width, regardless of how far the block is open. The layout is
// asked first because the height of some rows may depend on the width.
int BloqueAnimado::natural(int ancho) const
{
    QLayout* capa = _cuerpo->layout();
    if (capa && capa->hasHeightForWidth())
        return capa->totalHeightForWidth(ancho);
    return _cuerpo->sizeHint().height();
}

// With a body 200 high and a fraction of 0.25, the block asks for 50.
int BloqueAnimado::heightForWidth(int ancho) const
{
    return qRound(natural(ancho) * fraccion());
}

// Only the height follows the animation; the width is the body's even when closed.
QSize BloqueAnimado::sizeHint() const
{
    const int ancho = width() > 0 ? width() : _cuerpo->sizeHint().width();
    return {_cuerpo->sizeHint().width(), heightForWidth(ancho)};
}

void BloqueAnimado::colocar()
{
    // Anclado arriba: el cuerpo a su alto natural, recortado por el bloque.
    _cuerpo->setGeometry(0, 0, width(), natural(width()));
}

void BloqueAnimado::resizeEvent(QResizeEvent*)
{
    colocar();
}

bool BloqueAnimado::event(QEvent* evento)
{
    // The block has no layout of its own, so when the body's size request changes, this event
    // arrives here. The body is placed again and the notice passed on to the parent.
    if (evento->type() == QEvent::LayoutRequest) {
        colocar();
        updateGeometry();
    }
    return QWidget::event(evento);
}

// ─── Colores del degradado ────────────────────────────────────────────────────────────────────

FilaColoresDegradado::FilaColoresDegradado(QWidget* padre) : QWidget(padre)
{
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(6);
    _quitar = new MiniBoton(IconosPanel::menos, {}, false, this);
    _anadir = new MiniBoton(IconosPanel::mas, {}, false, this);
    _quitar->setToolTip(u"Quitar el último color"_s);
    _anadir->setToolTip(u"Añadir un color"_s);
    capa->addWidget(_quitar);
    capa->addWidget(_anadir);
}

// Reuses the existing swatches: first it matches their number to the list, then it updates the
// colors that differ.
void FilaColoresDegradado::fijar(const QList<QRgb>& colores, std::function<void(int, QRgb)> alCambiarColor,
                                 std::function<void()> alQuitar, std::function<void()> alAnadir)
{
    // Swatches call through this member and not through a copy of their own, so the ones already
    // created use the new callback too.
    _alCambiarColor = std::move(alCambiarColor);
    auto* capa = static_cast<QHBoxLayout*>(layout());
    while (_muestras.size() > colores.size()) {
        MuestraColor* m = _muestras.takeLast();
        capa->removeWidget(m);
        // `deleteLater` waits for the event loop; hidden now, the swatch does not linger on screen
        // meanwhile.
        m->hide();
        m->deleteLater();
    }
    while (_muestras.size() < colores.size()) {
        const int i = static_cast<int>(_muestras.size());
        auto* m = new MuestraColor(
            colores[i],
            [this, i](std::optional<QRgb> color) {
                // Una muestra que no devuelve color no comunica nada.
                if (color && _alCambiarColor) {
                    // The call may lead back to `fijar`, which replaces `_alCambiarColor`; the
                    // copy keeps the running function alive.
                    const auto cambiar = _alCambiarColor;
                    cambiar(i, *color);
                }
            },
            false, 26, this);
        // Inserted at its own index, ahead of the two buttons, so a swatch's place in the row
        // matches its place in the list.
        capa->insertWidget(i, m);
        _muestras.append(m);
    }
    for (qsizetype i = 0; i < colores.size(); ++i)
        if (_muestras[i]->color() != std::optional<QRgb>(colores[i]))
            _muestras[i]->setColor(colores[i]);
    // Visibility has to be read before the `std::move` calls below, which leave these functions
    // without a reliable content.
    _quitar->setVisible(static_cast<bool>(alQuitar));
    _anadir->setVisible(static_cast<bool>(alAnadir));
    _quitar->fijar(IconosPanel::menos, std::move(alQuitar));
    _anadir->fijar(IconosPanel::mas, std::move(alAnadir));
}

// ─── El dibujo del patrón ─────────────────────────────────────────────────────────────────────

FilaDibujoPatron::FilaDibujoPatron(QWidget* padre) : QWidget(padre)
{
    QList<OpcionDesplegable<int>> opciones{{SRI::sinPatron, u"Ninguno"_s, IconosPanel::ninguno}};
    for (int i = 0; i < SRI::numeroPatrones; ++i)
        opciones.append({i, etiquetaPatron(static_cast<TipoPatron>(i)), SRI::iconosPatron[i]});
    _desplegable = new DesplegableEditor(
        std::optional<int>(SRI::sinPatron), opciones, std::function<void(int)>([this](int elegido) {
            if (!_alElegir)
                return;
            // Copied for the same reason as in the swatches: choosing may end in `fijar` and
            // replace `_alElegir` during the call.
            const auto elegir = _alElegir;
            elegir(elegido == SRI::sinPatron ? std::nullopt
                                             : std::optional<TipoPatron>(static_cast<TipoPatron>(elegido)));
        }),
        u"Elegir…"_s, 168);
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(new Fila(u"Dibujo"_s, _desplegable, this));
}

void FilaDibujoPatron::fijar(std::optional<TipoPatron> actual,
                             std::function<void(std::optional<TipoPatron>)> alElegir)
{
    _alElegir = std::move(alElegir);
    _desplegable->setValor(std::optional<int>(actual ? static_cast<int>(*actual) : SRI::sinPatron));
}

// ─── La sección ───────────────────────────────────────────────────────────────────────────────

FilaPropiedades seccionRelleno(const QString& clave, EntradasRelleno e)
{
    // The function holds its own copy of `e`, so it can build the rows after `seccionRelleno` has
    // returned.
    return filaSecciones(clave, [e] {
        ConstructorFilas f;
        const auto G = e.alDegradado;
        const auto P = e.alPatron;
        f.titulo(u"RELLENO"_s);
        f.anadir<Fila>(
            u"relleno_tipo"_s,
            [] {
                return new Fila(u"Tipo"_s, new Segmentado(0, {{0, u"Liso"_s}, {1, u"Degradado"_s}}, {}));
            },
            [e, G](Fila& w) {
                // Cada toque se comunica: "Degradado" con uno ya puesto lo siembra de nuevo.
                static_cast<Segmentado*>(w.control())
                    ->fijar(e.degradado ? 1 : 0, {{0, u"Liso"_s}, {1, u"Degradado"_s}},
                            [base = e.base, G](const QVariant& v) {
                                if (!G)
                                    return;
                                if (v.toInt() == 1)
                                    G(degradadoNuevo(base), true);
                                else
                                    G(std::nullopt, true);
                            });
            });
        // The block is added even without a gradient. If its row left the list, there would be no
        // widget left to animate the closing.
        f.anadir<BloqueAnimado>(
            u"relleno_degradado"_s, [] { return new BloqueAnimado; },
            [e](BloqueAnimado& w) { w.mostrar(SRI::filasDegradado(e)); });
        f.espacio(16);
        f.titulo(u"PATRÓN"_s);
        f.anadir<FilaDibujoPatron>(
            u"patron_dibujo"_s, [] { return new FilaDibujoPatron; },
            [e, P](FilaDibujoPatron& w) {
                w.fijar(e.patron ? std::optional<TipoPatron>(e.patron->tipo()) : std::nullopt,
                        [patron = e.patron, base = e.base, P](std::optional<TipoPatron> elegido) {
                            if (!P)
                                return;
                            // Three cases: "Ninguno" removes the pattern; with one already set
                            // only its drawing changes, keeping the other settings; with none, a
                            // new one is created from the base color.
                            if (!elegido)
                                P(std::nullopt, true);
                            else if (patron)
                                P(patron->copyWith({.tipo = *elegido}), true);
                            else
                                P(patronNuevo(*elegido, base), true);
                        });
            });
        f.anadir<BloqueAnimado>(
            u"relleno_patron"_s, [] { return new BloqueAnimado; },
            [e](BloqueAnimado& w) { w.mostrar(SRI::filasPatron(e)); });
        if (e.degradado || e.patron) {
            f.espacio(12);
            f.anadir<Ayuda>(
                u"relleno_ayuda"_s,
                [] {
                    return new Ayuda(
                        u"Una versión anterior de la app pinta solo el color liso (el de \"Estilo\")."_s);
                },
                [](Ayuda&) {});
        }
        return f.tomar();
    });
}

} // namespace Propiedades
