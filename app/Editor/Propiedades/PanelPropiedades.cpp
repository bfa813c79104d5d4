/*
 * Fills the editor's property column from the controller's current selection and keeps it in step
 * with it. A notice from the controller starts a rebuild: the selection picks a row builder, the
 * builder returns a list of keyed rows, and those rows either refresh the list on screen or go
 * into a new one that fades in. The row builders are free functions taking a context, so they hold
 * no panel state; their closures read the controller's state when the user acts and apply a
 * command, which leads back to a rebuild. The fade shares a photo of the old list and one
 * animation between the panel and the veil that paints over the new list.
 */
#include "PanelPropiedades.h"

#include "AnimacionesPropiedades.h"
#include "CamposPropiedades.h"
#include "FilasElemento.h"
#include "FilasTipo.h"
#include "SeccionEstados.h"
#include "SeccionRelleno.h"
#include "SeccionesPropiedades.h"
#include "TiposPropiedades.h"

#include "Diagrama/Documento/CatalogoTipos.h"
#include "Diagrama/Documento/ElementoContenedor.h"
#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Diagrama/Relleno/ReglasRelleno.h"

#include "Diagrama/Documento/ElementoTuberia.h"
#include "Diagrama/Edicion/ComandosArrastre.h"
#include "Diagrama/Edicion/ComandosContenedores.h"
#include "Diagrama/Edicion/ComandosPantallas.h"
#include "Diagrama/Edicion/ComandosSeleccion.h"
#include "Diagrama/Edicion/ConsultasEdicion.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Kit/Efectos/EfectoShell.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace Propiedades;

namespace PanelPropiedadesInterno {

// Márgenes de la lista: 16 a los lados, 14 arriba y 32 abajo.
constexpr QMargins margenesLista(16, 14, 16, 32);

// La foto de la lista que se va, encima de la nueva mientras dura el fundido.
class VeloFundido final : public QWidget
{
public:
    // Borrows the panel's pixmap and animation through pointers and owns neither. The panel can
    // swap the photo or move the animation at will, and the next paint sees it without a further
    // call. It starts hidden because there is no outgoing list yet.
    VeloFundido(const QPixmap* foto, const Animacion* anim, QWidget* padre)
        : QWidget(padre), _foto(foto), _anim(anim)
    {
        // The veil lies on top of the new list during the fade, so without this it would swallow
        // clicks meant for the fields beneath.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        hide();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The panel empties the photo when a fade ends, so a late paint event finds nothing to
        // draw.
        if (_foto->isNull())
            return;
        QPainter p(this);
        // La que se va, con una curva lineal.
        p.setOpacity(1.0 - _anim->valor());
        // The photo is drawn unscaled from the corner, which matches the viewport it was taken
        // from. With the animation at 0.25 it is painted at 0.75 opacity.
        p.drawPixmap(0, 0, *_foto);
    }

private:
    const QPixmap* _foto;
    const Animacion* _anim;
};

} // namespace PanelPropiedadesInterno

namespace PPI = PanelPropiedadesInterno;

// The first rebuild comes last in the body because it already uses the scroll area, the veil and
// the animation. The controller may be null: the column then shows an empty list and no signal is
// connected.
PanelPropiedades::PanelPropiedades(EditorDiagramaController* controlador, AccionesPanelPropiedades acciones,
                                   QWidget* padre)
    : QWidget(padre), _contexto{controlador, std::move(acciones), this}, _scroll(new QScrollArea(this)),
      _fundido(new Animacion(std::chrono::milliseconds(duracionFundidoMs), this))
{
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor::fromRgba(Tokens::blanco));
    setPalette(pal);
    _scroll->setFrameShape(QFrame::NoFrame);
    _scroll->setWidgetResizable(true);
    _scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Leaves the viewport unpainted so that the white set on the panel's own palette shows
    // through.
    _scroll->viewport()->setAutoFillBackground(false);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(_scroll);
    // The veil is a child of the panel and not part of the layout, so its geometry has to be set
    // by hand when a fade starts and on resize.
    _velo = new PPI::VeloFundido(&_saliente, _fundido, this);
    connect(_fundido, &Animacion::cambiado, this, &PanelPropiedades::pasoFundido);
    // The end signal runs the same step as a change of value, because pasoFundido is also where
    // the photo and the effect are released once the value reaches 1.
    connect(_fundido, &Animacion::terminada, this, &PanelPropiedades::pasoFundido);
    if (_contexto.controlador)
        connect(_contexto.controlador, &EditorDiagramaController::cambiado, this,
                &PanelPropiedades::reconstruir);
    reconstruir();
}

PanelPropiedades::~PanelPropiedades()
{
    // Al borrarse los hijos, un campo con el foco confirma lo escrito al perderlo y el aviso del controlador
    // llegaría a un panel ya a medio destruir (solo queda su QWidget): se deja de escuchar antes.
    if (_contexto.controlador)
        disconnect(_contexto.controlador, nullptr, this, nullptr);
}

// Arrows are tested first because they share the pipe class and would otherwise take the pipe's
// catalogue name. The static_cast relies on the class comparison to its left having passed.
QString PanelPropiedades::nombreTipo(const ElementoDiagrama& e)
{
    if (e.clase() == TipoElemento::tuberia && static_cast<const ElementoTuberia&>(e).esFlecha())
        return u"FLECHA"_s;
    const QString tipo = nombreVisible(e.clase());
    return tipo.isEmpty() ? u"ELEMENTO"_s : tipo.toUpper();
}

// Tests the cases in the same order as reconstruirUnaVez; if the two ever differ, rows of one kind
// would be put into a list kept for another. Any multiple selection gives the same key, so going
// from two to three selected elements refreshes the list in place, while going from one to two
// replaces it.
QString PanelPropiedades::clavePara() const
{
    const EditorDiagramaController* c = _contexto.controlador;
    if (!c)
        return {};
    if (c->variosSeleccionados())
        return u"varios"_s;
    if (const PunteroElemento sel = Edicion::elementoSeleccionado(c->estado()))
        return sel->id();
    // The prefix keeps a screen apart from an element with the same id: element "7" gives "7" and
    // screen "7" gives "pantalla_7".
    return u"pantalla_"_s + c->pantalla().id();
}

void PanelPropiedades::reconstruir()
{
    // Una fila que pierde el foco al quitarse confirma su edición, y el aviso de esa edición llega aquí
    // mientras se cambian las filas: se atiende al acabar, con el documento ya nuevo.
    if (_reconstruyendo) {
        // A nested call only leaves a mark. Three notices during one pass therefore cost one extra
        // pass, not three, and the rows being changed are not touched again from inside.
        _repetir = true;
        return;
    }
    _reconstruyendo = true;
    do {
        // Cleared before the pass and not after it, so a notice that arrives during the pass
        // survives until the loop condition reads it.
        _repetir = false;
        reconstruirUnaVez();
    } while (_repetir);
    _reconstruyendo = false;
}

// Gathers the rows for the current selection and chooses between refreshing and replacing the
// list. It must be reached through reconstruir, whose flags hold back nested calls. Without a
// controller both the rows and the key are empty.
void PanelPropiedades::reconstruirUnaVez()
{
    ++_reconstrucciones;
    EstadoSecciones::instancia().cargar();
    QList<FilaPropiedades> filas;
    if (const EditorDiagramaController* c = _contexto.controlador) {
        if (c->variosSeleccionados())
            filas = Propiedades::propiedadesVarios(_contexto);
        else if (const PunteroElemento sel = Edicion::elementoSeleccionado(c->estado()))
            filas = Propiedades::propiedadesElemento(_contexto, sel);
        else
            filas = Propiedades::propiedadesPantalla(_contexto);
    }
    const QString clave = clavePara();
    // The test of _lista matters on the first pass: without a controller the key is empty, equal
    // to the initial _clave, and the comparison alone would lead to a null list.
    if (_lista && clave == _clave) {
        _lista->mostrarFilas(filas);
        return;
    }
    _clave = clave;
    cambiarLista(filas);
}

// Replaces the whole list, with or without a fade. The order is fixed: photograph the old list,
// take it out, build and fill the new one, then start the animation.
void PanelPropiedades::cambiarLista(const QList<FilaPropiedades>& filas)
{
    // The fade needs a previous list to photograph and a visible panel. When animations are turned
    // off the list is still replaced, just at once.
    const bool animar =
        !_primera && _lista && isVisible() && !Movimiento::instancia().animacionesDesactivadas();
    // Counts replacements, including those shown without animation; the initial list does not
    // count.
    if (!_primera)
        ++_fundidos;
    _primera = false;
    // Must happen before takeWidget, after which the viewport no longer holds the old list.
    // Grabbing the viewport and not the list keeps the photo to the visible part at its current
    // scroll position.
    if (animar)
        _saliente = _scroll->viewport()->grab();
    // La lista que se va se borra más tarde: puede estar atendiendo el clic que causó el cambio. Mientras,
    // sigue siendo del panel (se va con él si el panel se borra antes).
    if (QWidget* vieja = _scroll->takeWidget()) {
        vieja->hide();
        vieja->setParent(this);
        vieja->deleteLater();
    }
    // Created without a parent because setWidget, a few lines below, hands ownership to the scroll
    // area.
    _lista = new ListaFilas;
    _lista->layout()->setContentsMargins(PPI::margenesLista);
    _lista->mostrarFilas(filas);
    _scroll->setWidget(_lista);
    // The new list belongs to another key, so the scroll position of the previous one means
    // nothing here.
    _scroll->verticalScrollBar()->setValue(0);
    // This branch also cuts short a fade that was still running. The photo is emptied before the
    // value is set, so a pasoFundido set off by that change would go straight to its finishing
    // branch.
    if (!animar) {
        _saliente = QPixmap();
        _fundido->setValor(1);
        _velo->hide();
        return;
    }
    // The veil and the scroll area are siblings under the panel: the same geometry lines the photo
    // up with the viewport, and raise puts it above.
    _velo->setGeometry(_scroll->geometry());
    _velo->show();
    _velo->raise();
    auto* efecto = new EfectoShell;
    // The list takes ownership of the effect, and pasoFundido destroys it later by setting a null
    // one.
    _lista->setGraphicsEffect(efecto);
    _fundido->setValor(0);
    _fundido->adelante(0.0);
    // Applies the starting position now, so the new list is not seen for one frame at full opacity
    // and in its final place.
    pasoFundido();
}

// An empty photo means that no fade is running, whatever value the animation holds.
double PanelPropiedades::progresoFundido() const
{
    return _saliente.isNull() ? 1.0 : _fundido->valor();
}

// Applies the animation's value to the incoming list and repaints the outgoing photo. It is also
// the single place where a finished fade is cleaned up, so it has to bear being called when there
// is none.
void PanelPropiedades::pasoFundido()
{
    const double t = _fundido->valor();
    // The cast gives null when the list has no effect or one of another type, and the steps below
    // then skip it.
    auto* efecto = _lista ? qobject_cast<EfectoShell*>(_lista->graphicsEffect()) : nullptr;
    if (t >= 1 || _saliente.isNull()) {
        // The effect is dropped at the end because a graphics effect makes the list render through
        // an intermediate image on repaint.
        if (efecto)
            _lista->setGraphicsEffect(nullptr);
        _saliente = QPixmap();
        _velo->hide();
        return;
    }
    // La que entra: ease-out cúbica, desde el 3 % de su ancho a la derecha.
    const double e = Curva::salidaCubica()(t);
    // With e at 0 and a list 300 wide, the list is transparent and sits 9 pixels to the right (1 ×
    // 0.03 × 300). With e at 0.5 it is half opaque and 4.5 pixels away.
    if (efecto) {
        efecto->setOpacidad(e);
        efecto->setDesplazamiento(QPointF((1 - e) * desplazamientoFundido * _lista->width(), 0));
    }
    _velo->update();
}

void PanelPropiedades::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    _velo->setGeometry(_scroll->geometry());
}

namespace PanelPropiedadesInterno {

// La cabecera (el tipo y sus acciones), el nombre para el buscador y el grupo.
void filasCabecera(ConstructorFilas& f, const ContextoSeccion& contexto, const PunteroElemento& elemento)
{
    // The closures below are kept by widgets and may run after the controller is gone, so they
    // hold a guarded pointer and test it. The direct uses in this function are not tested:
    // propiedadesElemento has already returned if the controller is null.
    const QPointer<EditorDiagramaController> c = contexto.controlador;
    const QString id = elemento->id();
    const int pantallas = static_cast<int>(c->diagrama()->pantallas().size());

    // Cabecera: el tipo y sus acciones (guardarlo como plantilla, bloquear, duplicar, poner en otras
    // pantallas, eliminar). Lo de un tipo desconocido no se guarda como plantilla.
    AccionesElemento::Datos acciones;
    acciones.conPlantilla = elemento->clase() != TipoElemento::desconocido;
    // The closure holds its own pointer to the element, so what gets saved is the element as it
    // was when this row was built. With no handler from the host or with an unknown type, the
    // action stays empty.
    if (const auto guardar = contexto.acciones.guardarComoPlantilla; guardar && acciones.conPlantilla)
        acciones.guardarComoPlantilla = [guardar, elemento] { guardar(elemento); };
    acciones.bloqueado = elemento->bloqueado();
    acciones.pantallas = pantallas;
    // Locking, duplicating and deleting take no id: they act on whatever is selected in the state
    // read at the moment of the click.
    acciones.alternarBloqueo = [c] {
        if (c)
            c->aplicar(Edicion::alternarBloqueo(c->estado()));
    };
    acciones.duplicar = [c] {
        if (c)
            c->aplicar(Edicion::duplicarSeleccion(c->estado()));
    };
    acciones.ponerEnTodas = contexto.acciones.ponerEnTodas;
    acciones.ponerEnElegidas = contexto.acciones.ponerEnElegidas;
    acciones.eliminar = [c] {
        if (c)
            c->aplicar(Edicion::borrarSeleccion(c->estado()));
    };
    // The first lambda creates the widget and the second writes the current data into it. Lists
    // are refreshed in place while the key holds, so anything that can change between rebuilds
    // belongs in the second.
    f.titulo<AccionesElemento>(
        PanelPropiedades::nombreTipo(*elemento), [] { return new AccionesElemento; },
        [acciones](AccionesElemento& w) { w.fijar(acciones); });

    // Nombre para el buscador, en vivo.
    f.anadir<CampoTexto>(
        u"nombre_capa_"_s + id,
        [] { return new CampoTexto(u"Nombre (para el buscador)"_s, QString(), {}, false, true); },
        [c, id, nombre = elemento->nombreCapa()](CampoTexto& w) {
            // Renames by the captured id and not by the selection. A field may confirm its text on
            // losing focus, when another element is already selected, and the name must still go
            // to the one it was typed for.
            w.fijar(nombre, [c, id](const QString& texto) {
                if (c)
                    c->aplicar(Edicion::renombrarElemento(c->estado(), id, texto));
            });
        });

    // Su grupo, si es un grupo de esta pantalla.
    if (elemento->grupo()) {
        // An element can carry a group id that the current screen does not know; the lookup then
        // gives null and no group row appears.
        if (const GrupoElementos* grupo = c->pantalla().grupo(*elemento->grupo())) {
            f.espacio(8);
            f.anadir<FilaGrupo>(
                u"grupo"_s, [] { return new FilaGrupo; },
                [c, nombre = grupo->nombre()](FilaGrupo& w) {
                    w.fijar(nombre, [c] {
                        if (c)
                            c->aplicar(Edicion::desagrupar(c->estado()));
                    });
                });
        }
    }
}

// El orden de dibujo y el marco, o el hueco del contenedor en el que está.
void filasCapaYMarco(ConstructorFilas& f, const QPointer<EditorDiagramaController>& c,
                     const PunteroElemento& elemento)
{
    const QString id = elemento->id();
    // Orden de dibujo.
    f.espacio(4);
    // The jumps to either end set one of the two flags with a step of 0, while the single moves
    // clear both flags and give the direction as -1 or 1.
    FilaCapa::Datos capa;
    capa.alFondo = [c] {
        if (c)
            c->aplicar(Edicion::moverCapa(c->estado(), true, false, 0));
    };
    capa.bajar = [c] {
        if (c)
            c->aplicar(Edicion::moverCapa(c->estado(), false, false, -1));
    };
    capa.subir = [c] {
        if (c)
            c->aplicar(Edicion::moverCapa(c->estado(), false, false, 1));
    };
    capa.alFrente = [c] {
        if (c)
            c->aplicar(Edicion::moverCapa(c->estado(), false, true, 0));
    };
    f.anadir<FilaCapa>(
        u"capa"_s, [] { return new FilaCapa; }, [capa](FilaCapa& w) { w.fijar(capa); });

    // An element inside a container gets the slot box in place of its frame, so no position, size
    // or rotation fields appear for it.
    if (!elemento->enContenedor()) {
        // El marco: cada campo confirma el marco de esta construcción con su valor cambiado, un paso.
        const Marco m = elemento->marco();
        const auto poner = [c, id](Marco nuevo) {
            if (c)
                c->aplicar(Edicion::cambiarMarco(c->estado(), id, nuevo));
        };
        f.espacio(16);
        f.titulo(u"POSICIÓN Y TAMAÑO"_s);
        f.anadir<ParCamposNumero>(
            u"marco_posicion"_s, [] { return new ParCamposNumero(u"X"_s, u"Y"_s); },
            [m, poner](ParCamposNumero& w) {
                // With a frame at x 10, y 20, entering 50 in X applies a whole frame with x 50 and
                // y 20. The change brings a rebuild, which hands the fields a fresh m for the next
                // edit.
                w.izquierdo()->fijar(m.x(), [m, poner](double v) { poner(m.copyWith({.x = v})); });
                w.derecho()->fijar(m.y(), [m, poner](double v) { poner(m.copyWith({.y = v})); });
            });
        f.espacio(8);
        f.anadir<ParCamposNumero>(
            u"marco_tamano"_s, [] { return new ParCamposNumero(u"Ancho"_s, u"Alto"_s); },
            [m, poner](ParCamposNumero& w) {
                w.izquierdo()->fijar(
                    m.ancho(), [m, poner](double v) { poner(m.copyWith({.ancho = v})); }, 1.0);
                w.derecho()->fijar(
                    m.alto(), [m, poner](double v) { poner(m.copyWith({.alto = v})); }, 1.0);
            });
        f.espacio(8);
        // Containers get no rotation slider; the other classes do, as long as they are not inside
        // a container.
        if (elemento->clase() != TipoElemento::contenedor) {
            f.anadir<Deslizador>(
                u"marco_rotacion"_s,
                [] { return new Deslizador(u"Rotación"_s, 0, -180, 180, {}, {}, u"º"_s); },
                [c, id, rotacion = m.rotacion()](Deslizador& w) {
                    w.fijar(
                        rotacion, -180, 180,
                        [c, id](double v) {
                            // El marco de ahora (el gesto ya lo movió), con el giro en grados enteros.
                            const PunteroElemento sel =
                                c ? Edicion::elementoSeleccionado(c->estado()) : nullptr;
                            // The frame comes from the selection, so the id is compared first: a
                            // late movement must not give this element the frame of another one. A
                            // value of 44.6 is stored as 45 degrees.
                            if (sel && sel->id() == id)
                                c->aplicar(
                                    Edicion::cambiarMarco(c->estado(), id,
                                                          sel->marco().copyWith({.rotacion = std::round(v)})),
                                    std::nullopt, false);
                        },
                        [c] {
                            // Opens the gesture when the drag begins. The movements above are
                            // applied with registrar set to false, so this call is what groups
                            // them.
                            if (c)
                                c->iniciarGesto();
                        },
                        u"º"_s);
                });
        }
    } else {
        // Dereferencing the slot below relies on enContenedor being true for elements that have
        // one.
        f.espacio(16);
        f.anadir<CajaHueco>(
            u"hueco"_s, [] { return new CajaHueco; },
            [c, id, hueco = *elemento->hueco()](CajaHueco& w) {
                w.fijar(hueco, [c, id] {
                    if (c)
                        c->aplicar(Edicion::sacarDeContenedor(c->estado(), id));
                });
            });
    }
}

} // namespace PanelPropiedadesInterno

// Puts together the full list for one element, from header to box style. An element of unknown
// type still gets its header, drawing order, frame and box, but no states or animations. A null
// controller or element gives an empty list.
QList<FilaPropiedades> Propiedades::propiedadesElemento(const ContextoSeccion& contexto,
                                                        const PunteroElemento& elemento)
{
    ConstructorFilas f;
    const QPointer<EditorDiagramaController> c = contexto.controlador;
    if (!c || !elemento)
        return {};
    const QString id = elemento->id();
    PPI::filasCabecera(f, contexto, elemento);
    PPI::filasCapaYMarco(f, c, elemento);

    // Las filas del tipo y los estados; las animaciones llegan con su sección.
    f.espacio(16);
    f.anadir(propiedadesDeTipo(contexto, elemento));
    if (elemento->clase() != TipoElemento::desconocido) {
        f.espacio(16);
        f.anadir(Propiedades::SeccionEstados(elemento, c, contexto.acciones.elegirFuente).filas());
    }
    // This condition and the next one exclude each other: a known element gets either the
    // animation section or the note sending the user to the container.
    if (elemento->clase() != TipoElemento::desconocido && !elemento->enContenedor()) {
        f.espacio(20);
        f.anadir(SeccionAnimaciones({id}, elemento, c).filas());
    }
    if (elemento->clase() != TipoElemento::desconocido && elemento->enContenedor()) {
        f.espacio(20);
        f.anadir<Ayuda>(
            u"animaciones_hueco"_s, [] { return new Ayuda(QString()); },
            [](Ayuda& w) {
                w.fijarTexto(
                    u"Animaciones: lo que está en un contenedor entra y sale con él. Ponle la animación al "
                    u"contenedor."_s);
            });
    }

    f.espacio(16);
    // The box rows know nothing about elements. They hand over a function from old box to new box,
    // and this closure runs it on the box the element has at that moment, so successive slider
    // steps build on each other and not on the box captured here.
    f.anadir(propiedadesCaja(
        contexto, elemento->caja(),
        [c, id](std::function<EstiloCaja(const EstiloCaja&)> cambio, bool registrar) {
            if (!c)
                return;
            Edicion::actualizarElemento(
                *c, id, [cambio](const PunteroElemento& e) { return e->conCaja(cambio(e->caja())); },
                std::nullopt, registrar);
        },
        elemento->clase() == TipoElemento::forma ? u"ESTILO"_s : u"CAJA"_s));
    return f.tomar();
}

// Builds the box rows for any owner: the values shown come from caja, and edits go out through
// cambiar with a flag that says whether to record the step. The controller is used here just to
// open slider gestures.
QList<FilaPropiedades> Propiedades::propiedadesCaja(const ContextoSeccion& contexto, const EstiloCaja& caja,
                                                    CambioCaja cambiar, const QString& titulo)
{
    ConstructorFilas f;
    const QPointer<EditorDiagramaController> c = contexto.controlador;
    const auto empezar = [c] {
        if (c)
            c->iniciarGesto();
    };
    f.titulo(titulo);
    f.anadir<FilaColor>(
        u"caja_relleno"_s, [] { return new FilaColor(u"Relleno"_s, true); },
        [cambiar, relleno = caja.relleno()](FilaColor& w) {
            w.fijar(relleno, [cambiar](std::optional<QRgb> color) {
                cambiar(
                    [color](const EstiloCaja& b) {
                        // An absent colour in copyWith would mean leaving the fill as it was, so
                        // removing it needs its own flag.
                        return color ? b.copyWith({.relleno = *color}) : b.copyWith({.quitarRelleno = true});
                    },
                    true);
            });
        });
    f.espacio(8);
    f.anadir<FilaColor>(
        u"caja_borde"_s, [] { return new FilaColor(u"Borde"_s, false); },
        [cambiar, borde = caja.bordeColor()](FilaColor& w) {
            w.fijar(borde, [cambiar](std::optional<QRgb> color) {
                // A border can be recoloured but not removed from here, so an empty choice is
                // dropped.
                if (!color)
                    return;
                cambiar([color](const EstiloCaja& b) { return b.copyWith({.bordeColor = *color}); }, true);
            });
        });

    // Los deslizadores: un gesto por arrastre, cada movimiento sin apuntar.
    struct Deslizable
    {
        const char16_t* clave;
        const char16_t* etiqueta;
        double valor;
        double maximo;
        const char16_t* sufijo;
        std::function<EstiloCaja(const EstiloCaja&, double)> poner;
    };
    // The sliders differ in these values alone, so one loop builds them. Opacity is the one that
    // changes scale: 0.85 is shown as 85, and a slider at 72.6 is stored as 0.73.
    const Deslizable filas[] = {
        {u"caja_grosor", u"Grosor de borde", caja.bordeAncho(), 20, u"",
         [](const EstiloCaja& b, double v) { return b.copyWith({.bordeAncho = std::round(v)}); }},
        {u"caja_esquinas", u"Esquinas", caja.radio(), 200, u"",
         [](const EstiloCaja& b, double v) { return b.copyWith({.radio = std::round(v)}); }},
        {u"caja_sombra", u"Sombra", caja.sombra(), 30, u"",
         [](const EstiloCaja& b, double v) { return b.copyWith({.sombra = std::round(v)}); }},
        {u"caja_margen", u"Margen interior", caja.padding(), 100, u"",
         [](const EstiloCaja& b, double v) { return b.copyWith({.padding = std::round(v)}); }},
        // En porcentaje entero: se guarda round(v) / 100.
        {u"caja_opacidad", u"Opacidad", caja.opacidad() * 100, 100, u"%",
         [](const EstiloCaja& b, double v) { return b.copyWith({.opacidad = std::round(v) / 100.0}); }},
    };
    for (const Deslizable& d : filas) {
        const QString etiqueta = QString::fromUtf16(d.etiqueta);
        const QString sufijo = QString::fromUtf16(d.sufijo);
        // The 0 to 1 range is a placeholder for construction; fijar sets the real value and
        // maximum. The entry d is captured by copy because the array is local and the closures
        // outlive this function.
        f.anadir<Deslizador>(
            QString::fromUtf16(d.clave),
            [etiqueta, sufijo] { return new Deslizador(etiqueta, 0, 0, 1, {}, {}, sufijo); },
            [cambiar, empezar, d, sufijo](Deslizador& w) {
                w.fijar(
                    d.valor, 0, d.maximo,
                    [cambiar, poner = d.poner](double v) {
                        // Movements are passed on unrecorded; empezar has opened the gesture they
                        // belong to.
                        cambiar([poner, v](const EstiloCaja& b) { return poner(b, v); }, false);
                    },
                    empezar, sufijo);
            });
    }
    return f.tomar();
}

// The type's entry in the property table supplies the rows, so a new element class needs no change
// here.
QList<FilaPropiedades> Propiedades::propiedadesDeTipo(const ContextoSeccion& contexto,
                                                      const PunteroElemento& elemento)
{
    if (!elemento)
        return {};
    return tipoPropiedades(elemento->clase()).filas(contexto, elemento);
}

// All three rows share one cambiar, so the caller decides whose text style is edited. No context
// is needed because nothing here touches the controller.
QList<FilaPropiedades> Propiedades::propiedadesTipografia(const EstiloTexto& estilo, CambioEstilo cambiar)
{
    ConstructorFilas f;
    f.titulo(u"TIPOGRAFÍA"_s);
    f.anadir<FilaFuente>(
        u"tipo_fuente"_s, [] { return new FilaFuente; },
        [fuente = estilo.fuente(), cambiar](FilaFuente& w) { w.fijar(fuente, cambiar); });
    f.espacio(8);
    f.anadir<FilaEstiloTexto>(
        u"tipo_estilo"_s, [] { return new FilaEstiloTexto; },
        [estilo, cambiar](FilaEstiloTexto& w) { w.fijar(estilo, cambiar); });
    f.espacio(8);
    f.anadir<FilaAlineacion>(
        u"tipo_alineacion"_s, [] { return new FilaAlineacion; },
        [estilo, cambiar](FilaAlineacion& w) { w.fijar(estilo, cambiar); });
    return f.tomar();
}

// With no rows it returns nothing at all, so a type without sizes leaves neither a title nor a
// gap.
QList<FilaPropiedades> Propiedades::seccionTamanos(const QList<FilaPropiedades>& filas)
{
    if (filas.isEmpty())
        return {};
    ConstructorFilas f;
    f.espacio(16);
    f.titulo(u"TAMAÑOS"_s);
    f.anadir(filas);
    return f.tomar();
}

namespace PanelPropiedadesInterno {

// Turns two separate editing callbacks, gradient and pattern, into calls to a single aplicar. The
// two booleans say which of them was touched: an empty gradient with the first flag set means
// removing it, while an empty one without the flag means leaving it alone.
template <class Aplicar>
EntradasRelleno entradasRelleno(QRgb base, const std::optional<DegradadoRelleno>& degradado,
                                const std::optional<PatronRelleno>& patron,
                                const QPointer<EditorDiagramaController>& c, Aplicar aplicar)
{
    EntradasRelleno r;
    r.base = base;
    r.degradado = degradado;
    r.patron = patron;
    r.alDegradado = [aplicar](std::optional<DegradadoRelleno> g, bool registrar) {
        aplicar(g, std::nullopt, true, false, registrar);
    };
    r.alPatron = [aplicar](std::optional<PatronRelleno> p, bool registrar) {
        aplicar(std::nullopt, p, false, true, registrar);
    };
    r.alEmpezar = [c] {
        if (c)
            c->iniciarGesto();
    };
    return r;
}

} // namespace PanelPropiedadesInterno

FilaPropiedades Propiedades::seccionRellenoFondo(const ContextoSeccion& contexto)
{
    const QPointer<EditorDiagramaController> c = contexto.controlador;
    if (!c)
        return {};
    const FondoPantalla& fondo = c->pantalla().fondo();
    // Cada cambio se hace sobre el fondo de ese momento (un arrastre lo cambia a cada paso).
    const auto aplicar = [c](std::optional<DegradadoRelleno> g, std::optional<PatronRelleno> p,
                             bool esDegradado, bool esPatron, bool registrar) {
        if (!c)
            return;
        FondoPantalla::Cambios cambios;
        // Choosing no gradient arrives as an empty g with esDegradado set, so quitarDegradado
        // becomes true. When the pattern was edited this block is skipped and the gradient stays
        // as it is.
        if (esDegradado) {
            cambios.degradado = g;
            cambios.quitarDegradado = !g;
        }
        if (esPatron) {
            cambios.patron = p;
            cambios.quitarPatron = !p;
        }
        c->aplicar(Edicion::cambiarFondo(c->estado(), c->pantalla().fondo().copyWith(cambios)), std::nullopt,
                   registrar);
    };
    return seccionRelleno(u"relleno_fondo"_s,
                          PPI::entradasRelleno(fondo.color(), fondo.degradado(), fondo.patron(), c, aplicar));
}

// Unlike the background version, this one builds its row even without a controller; the closure
// tests the pointer when an edit arrives.
FilaPropiedades Propiedades::seccionRellenoContenedor(const ContextoSeccion& contexto,
                                                      const ElementoContenedor& contenedor)
{
    const QPointer<EditorDiagramaController> c = contexto.controlador;
    const QString& id = contenedor.id();
    const auto aplicar = [c, id](std::optional<DegradadoRelleno> g, std::optional<PatronRelleno> p,
                                 bool esDegradado, bool esPatron, bool registrar) {
        if (!c)
            return;
        ElementoContenedor::Cambios cambios;
        if (esDegradado) {
            cambios.degradado = g;
            cambios.quitarDegradado = !g;
        }
        if (esPatron) {
            cambios.patron = p;
            cambios.quitarPatron = !p;
        }
        Edicion::actualizarElemento(
            *c, id,
            [cambios](const PunteroElemento& e) -> PunteroElemento {
                // The element is looked up by id at the time of the edit. If it is not a container
                // it is returned untouched.
                if (auto k = std::dynamic_pointer_cast<const ElementoContenedor>(e))
                    return k->copyWith(cambios);
                return e;
            },
            std::nullopt, registrar);
    };
    // A container without its own fill colour uses the base colour here, since the fill section
    // needs a concrete one to work from.
    return seccionRelleno(u"relleno_contenedor"_s,
                          PPI::entradasRelleno(contenedor.caja().relleno().value_or(rellenoBaseContenedor),
                                               contenedor.degradado(), contenedor.patron(), c, aplicar));
}

// ─── Con el contexto de este panel ─────────────────────────────────────────────────────────────────────

QList<FilaPropiedades> PanelPropiedades::propiedadesElemento(const PunteroElemento& elemento)
{
    // The member functions from here on pass the panel's context to the free functions of the same
    // name. The namespace qualifier is required: without it the call would resolve to the member
    // itself.
    return Propiedades::propiedadesElemento(_contexto, elemento);
}

QList<FilaPropiedades> PanelPropiedades::propiedadesPantalla()
{
    return Propiedades::propiedadesPantalla(_contexto);
}

QList<FilaPropiedades> PanelPropiedades::propiedadesVarios()
{
    return Propiedades::propiedadesVarios(_contexto);
}

QList<FilaPropiedades> PanelPropiedades::propiedadesTransicion()
{
    return Propiedades::propiedadesTransicion(_contexto);
}

QList<FilaPropiedades> PanelPropiedades::propiedadesCaja(const EstiloCaja& caja, CambioCaja cambiar,
                                                         const QString& titulo)
{
    return Propiedades::propiedadesCaja(_contexto, caja, std::move(cambiar), titulo);
}

QList<FilaPropiedades> PanelPropiedades::propiedadesDeTipo(const PunteroElemento& elemento)
{
    return Propiedades::propiedadesDeTipo(_contexto, elemento);
}

QList<FilaPropiedades> PanelPropiedades::propiedadesTipografia(const EstiloTexto& estilo,
                                                               CambioEstilo cambiar)
{
    // Needs no context, unlike its neighbours; the callback is moved because it was received by
    // value.
    return Propiedades::propiedadesTipografia(estilo, std::move(cambiar));
}

QList<FilaPropiedades> PanelPropiedades::seccionTamanos(const QList<FilaPropiedades>& filas)
{
    return Propiedades::seccionTamanos(filas);
}

FilaPropiedades PanelPropiedades::seccionRellenoFondo()
{
    return Propiedades::seccionRellenoFondo(_contexto);
}

FilaPropiedades PanelPropiedades::seccionRellenoContenedor(const ElementoContenedor& contenedor)
{
    return Propiedades::seccionRellenoContenedor(_contexto, contenedor);
}

QList<FilaPropiedades> PanelPropiedades::propiedadesVariosEstilo(const QList<PunteroElemento>& seleccionados)
{
    return Propiedades::propiedadesVariosEstilo(_contexto, seleccionados);
}

QList<FilaPropiedades> PanelPropiedades::tamanosVarios(const QList<PunteroElemento>& seleccionados)
{
    return Propiedades::tamanosVarios(_contexto, seleccionados);
}
