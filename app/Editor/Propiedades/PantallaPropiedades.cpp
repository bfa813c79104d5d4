/*
 * Builds the rows shown when no element is selected: the current screen's name, proportion,
 * background and calculated values, followed by the transition shared by the whole diagram. The
 * builders read the controller once to fill the rows, and their closures read it again when the
 * user acts, so an edit starts from the current background and not from the one on display. The
 * speed row is a widget of its own, with a veil that dims it and takes the mouse when there is no
 * transition to time.
 */
#include "PantallaPropiedades.h"

#include "CalculadosSeccion.h"
#include "CamposPropiedades.h"
#include "ContextoSeccion.h"
#include "FilasElemento.h"
#include "ProporcionSeccion.h"
#include "TransicionMuestra.h"
#include "VistaImagen.h"

#include "Diagrama/Edicion/ComandosPantallas.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "TokensPantallaPropiedades.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;
using namespace Propiedades;

namespace TPP = TokensPantallaPropiedades;

namespace PantallaPropiedadesInterno {

constexpr IconoMaterial guardarPlantilla{0xe598}; // bookmark_add

const QString ayudaFinal =
    u"Selecciona un elemento en el lienzo para editarlo. Ctrl+Z deshace, Supr borra, las "
    u"flechas mueven (Shift = 10 px) y Ctrl+rueda hace zoom."_s;

// Pairs a transition with its label and icon. The enum value travels through the drop-down as an
// int and is cast back when chosen.
struct OpcionTransicion
{
    TransicionPantallas valor;
    const char16_t* texto;
    IconoMaterial icono;
};

// Las transiciones en el orden en que se ofrecen.
const OpcionTransicion transiciones[] = {
    {TransicionPantallas::suave, u"Suave", IconoMaterial(0xe3a5)},                        // blur_on
    {TransicionPantallas::fundido, u"Fundido", IconoMaterial(0xe3e9)},                    // gradient
    {TransicionPantallas::deslizar, u"Deslizar", IconoMaterial(0xe8d4)},                  // swap_horiz
    {TransicionPantallas::deslizarVertical, u"Deslizar vertical", IconoMaterial(0xe8d5)}, // swap_vert
    {TransicionPantallas::zoom, u"Zoom", IconoMaterial(0xe56b)},                          // zoom_out_map
    {TransicionPantallas::ninguna, u"Sin transición", IconoMaterial(0xe14b)},             // block
};

// Built on the first call and shared from then on. The ids are the enum values as ints, which
// FilaVelocidad::fijar casts back.
const QList<Segmentado::Opcion>& opcionesVelocidad()
{
    static const QList<Segmentado::Opcion> opciones = {
        {static_cast<int>(VelocidadTransicion::rapida), u"Rápida"_s},
        {static_cast<int>(VelocidadTransicion::normal), u"Normal"_s},
        {static_cast<int>(VelocidadTransicion::lenta), u"Lenta"_s},
    };
    return opciones;
}

// La ayuda de la transición: 12 px en gris.
class AyudaTransicion final : public QLabel
{
public:
    AyudaTransicion()
    {
        setFont(Tokens::fuente(12));
        QPalette pal = palette();
        pal.setColor(QPalette::WindowText, QColor::fromRgba(TPP::gris));
        setPalette(pal);
        setTextFormat(Qt::PlainText);
        setWordWrap(true);
    }
};

// El velo de la velocidad apagada: el fondo del panel encima, tanto que lo de debajo se ve al 40 %.
class VeloApagado final : public QWidget
{
public:
    // Borrows the row's animation and reads it on painting. It starts by letting the mouse
    // through; fijar changes that when the row is turned off.
    VeloApagado(const Animacion* anim, QWidget* padre) : QWidget(padre), _anim(anim)
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        // The animation runs from 0 (off) to 1 (on). At 0 the white covers at 0.6, at 0.5 it
        // covers at 0.3, and at 1 nothing is painted.
        const double velo = 0.6 * (1 - _anim->valor());
        if (velo <= 0)
            return;
        QPainter p(this);
        p.fillRect(rect(), Tokens::conAlfa(Tokens::blanco, velo));
    }
    // Apagada, se queda con el puntero (los clics y la rueda no pasan a la elección).
    void mousePressEvent(QMouseEvent*) override {}
    // An empty body leaves the event accepted, whereas the QWidget version would ignore it and
    // pass it on to the parent.
    void mouseReleaseEvent(QMouseEvent*) override {}

private:
    const Animacion* _anim;
};

} // namespace PantallaPropiedadesInterno

namespace PPPI = PantallaPropiedadesInterno;

namespace Propiedades {

// ─── Velocidad ──────────────────────────────────────────────────────────────────────────────────

FilaVelocidad::FilaVelocidad(QWidget* padre) : QWidget(padre), _anim(new Animacion(200ms, this))
{
    _segmentado = new Segmentado(QVariant(), PPPI::opcionesVelocidad(), {});
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(new Fila(u"Velocidad"_s, _segmentado, this));
    // The row starts as active; the first call to fijar then sets the real state without
    // animating.
    _anim->setValor(1);
    _velo = new PPPI::VeloApagado(_anim, this);
    // The veil does not listen to the animation by itself, so both signals ask it to repaint. The
    // overload is picked by hand because update has several.
    connect(_anim, &Animacion::cambiado, _velo, qOverload<>(&QWidget::update));
    connect(_anim, &Animacion::terminada, _velo, qOverload<>(&QWidget::update));
}

void FilaVelocidad::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // The layout does not manage the veil, so it is stretched over the row here and kept above it.
    _velo->setGeometry(rect());
    _velo->raise();
}

// Refreshes the choice, the callback and the active state. It can be called on every rebuild: the
// fade starts only when the active state really changes.
void FilaVelocidad::fijar(VelocidadTransicion velocidad, bool activa,
                          std::function<void(VelocidadTransicion)> alCambiar)
{
    _alCambiar = std::move(alCambiar);
    _segmentado->fijar(static_cast<int>(velocidad), PPPI::opcionesVelocidad(), [this](const QVariant& v) {
        if (_activa && _alCambiar) {
            // The callback is copied before the call. It edits the diagram, which can cause a
            // rebuild that calls fijar again and replaces _alCambiar while it is still running.
            const auto f = _alCambiar;
            f(static_cast<VelocidadTransicion>(v.toInt()));
        }
    });
    // _primera lets the first call through even if activa matches the initial value, so the veil's
    // mouse handling is set at least once. That call jumps to the end value; later ones animate.
    if (activa != _activa || _primera) {
        _activa = activa;
        // Apagada, el velo se queda con el puntero: nada llega a la elección.
        _velo->setAttribute(Qt::WA_TransparentForMouseEvents, activa);
        if (_primera)
            _anim->setValor(activa ? 1 : 0);
        else
            _anim->animarHasta(activa ? 1 : 0);
        _primera = false;
        _velo->update();
    }
}

// Complements the veil: halfway through, the veil covers at 0.3 and this gives 0.7.
double FilaVelocidad::opacidad() const
{
    return 0.4 + 0.6 * _anim->valor();
}

} // namespace Propiedades

// ─── Las listas ─────────────────────────────────────────────────────────────────────────────────

QList<FilaPropiedades> Propiedades::propiedadesPantalla(const ContextoSeccion& contexto)
{
    ConstructorFilas f;
    const QPointer<EditorDiagramaController> c = contexto.controlador;
    if (!c)
        return {};
    const PantallaDiagrama& s = c->pantalla();
    const QString id = s.id();
    const FondoPantalla fondo = s.fondo();

    // Cabecera: "PANTALLA" y, si la página sabe hacerlo, guardarla como plantilla.
    if (const auto guardar = contexto.acciones.guardarPantallaComoPlantilla) {
        f.titulo<Accion>(
            u"PANTALLA"_s,
            [] { return new Accion(PPPI::guardarPlantilla, u"Guardar pantalla como plantilla"_s, {}); },
            [c, guardar](Accion& w) {
                // The handler receives the screen that is current at the click, read again from
                // the controller.
                w.fijar(PPPI::guardarPlantilla, u"Guardar pantalla como plantilla"_s, [c, guardar] {
                    if (c)
                        guardar(c->pantalla());
                });
            });
    } else {
        f.titulo(u"PANTALLA"_s);
    }

    // El nombre, al confirmar (Intro, o al salir con el texto cambiado).
    f.anadir<CampoTexto>(
        u"nombre_pantalla_"_s + id, [] { return new CampoTexto(u"Nombre"_s, QString(), {}); },
        [c, id, nombre = s.nombre()](CampoTexto& w) {
            // The id is captured so that a name confirmed on leaving the field goes to the screen
            // it was typed for, even if another one is already current.
            w.fijar(nombre, [c, id](const QString& texto) {
                if (c)
                    c->aplicar(Edicion::renombrarPantalla(c->estado(), id, texto));
            });
        });

    f.espacio(20);
    f.anadir<SeccionProporcion>(
        u"proporcion"_s, [c] { return new SeccionProporcion(c); },
        [](SeccionProporcion& w) { w.actualizar(); });
    f.espacio(20);

    // El fondo: cada cambio sobre el fondo de la pantalla actual en ese momento.
    f.titulo(u"FONDO"_s);
    f.anadir<FilaColor>(
        u"fondo_color"_s, [] { return new FilaColor(u"Color"_s, false, 30); },
        [c, color = fondo.color()](FilaColor& w) {
            w.fijar(color, [c](std::optional<QRgb> nuevo) {
                // The background needs a colour, so an empty choice is ignored.
                if (c && nuevo)
                    c->aplicar(Edicion::cambiarFondo(c->estado(),
                                                     c->pantalla().fondo().copyWith({.color = *nuevo})));
            });
        });
    f.espacio(10);
    const SubirImagenPanel subir = urlDeSubida(contexto.acciones.subirImagen);
    f.anadir<VistaImagen>(
        u"fondo_imagen"_s, [] { return new VistaImagen; },
        [c, subir, url = fondo.imagenUrl()](VistaImagen& w) {
            // Both callbacks stay empty when they do not apply: changing needs an upload function
            // from the host, and removing needs an existing image.
            std::function<void()> cambiar;
            if (subir)
                cambiar = [c, subir]() {
                    // The pointer and the upload function are passed as arguments and not
                    // captured. A coroutine copies its parameters into its own frame, but captures
                    // live in the lambda object, which is gone once this statement ends and before
                    // the upload finishes.
                    [](QPointer<EditorDiagramaController> c, SubirImagenPanel subir) -> QCoro::Task<> {
                        // Nada temporal dentro de `co_await` (GCC 12 destruye dos veces sus temporales).
                        auto subida = subir();
                        const std::optional<QString> nueva = co_await std::move(subida);
                        // El fondo de ahora, no el de cuando se pidió: pudo cambiar mientras se subía.
                        if (nueva && c)
                            c->aplicar(Edicion::cambiarFondo(
                                c->estado(), c->pantalla().fondo().copyWith({.imagenUrl = *nueva})));
                    }(c, subir);
                };
            std::function<void()> quitar;
            if (url)
                quitar = [c] {
                    if (c)
                        c->aplicar(Edicion::cambiarFondo(
                            c->estado(), c->pantalla().fondo().copyWith({.quitarImagen = true})));
                };
            w.fijar(url, u"Sin imagen de fondo"_s, std::move(cambiar), std::move(quitar), EfectosImagen());
        });
    // The fit row exists only while there is an image, so adding or removing one changes the set
    // of rows under the same list key.
    if (fondo.imagenUrl()) {
        f.espacio(10);
        f.anadir<Fila>(
            u"fondo_ajuste"_s, [] { return new Fila(u"Ajuste"_s, new SelectorAjuste); },
            [c, ajuste = fondo.ajuste()](Fila& w) {
                if (auto* selector = qobject_cast<SelectorAjuste*>(w.control()))
                    selector->fijar(ajuste, [c](AjusteImagen nuevo) {
                        if (c)
                            c->aplicar(Edicion::cambiarFondo(
                                c->estado(), c->pantalla().fondo().copyWith({.ajuste = nuevo})));
                    });
            });
    }
    f.espacio(16);
    f.anadir(seccionRellenoFondo(contexto));

    f.espacio(24);
    f.anadir(SeccionCalculados(c, contexto.acciones.elegirFuente).filas());
    f.espacio(24);

    f.anadir(propiedadesTransicion(contexto));
    f.espacio(24);
    f.anadir<Ayuda>(
        u"ayuda_pantalla"_s, [] { return new Ayuda(QString()); },
        [](Ayuda& w) { w.fijarTexto(PPPI::ayudaFinal); });
    return f.tomar();
}

// Edits the transition kept in the diagram, not in the screen, so the same values appear whichever
// screen is current. Without a controller it returns no rows.
QList<FilaPropiedades> Propiedades::propiedadesTransicion(const ContextoSeccion& contexto)
{
    ConstructorFilas f;
    const QPointer<EditorDiagramaController> c = contexto.controlador;
    if (!c)
        return {};
    const TransicionPantallas tipo = c->diagrama()->transicion();
    const VelocidadTransicion velocidad = c->diagrama()->velocidad();

    f.titulo(u"TRANSICIÓN ENTRE PANTALLAS"_s);
    f.anadir<PPPI::AyudaTransicion>(
        u"transicion_ayuda"_s, [] { return new PPPI::AyudaTransicion; },
        [](PPPI::AyudaTransicion& w) { w.setText(u"Se aplica a todo el diagrama."_s); });
    f.espacio(10);
    f.anadir<Fila>(
        u"transicion_estilo"_s,
        [c] {
            QList<OpcionDesplegable<int>> opciones;
            for (const PPPI::OpcionTransicion& o : PPPI::transiciones)
                opciones.append({static_cast<int>(o.valor), QString::fromUtf16(o.texto), o.icono});
            // Created with no value chosen; the second lambda sets it on each refresh. The
            // callback can stay in the factory because it depends on the controller alone.
            auto* desplegable = new DesplegableEditor(
                std::optional<int>(), opciones, std::function<void(int)>([c](int v) {
                    // The empty last argument leaves the speed as it was; the speed row does the
                    // reverse and leaves the style empty.
                    if (c)
                        c->aplicar(Edicion::cambiarTransicion(
                            c->estado(), static_cast<TransicionPantallas>(v), std::nullopt));
                }),
                u"Elegir…"_s, 170);
            return new Fila(u"Estilo"_s, desplegable);
        },
        [tipo](Fila& w) {
            if (auto* d = qobject_cast<DesplegableEditor*>(w.control()))
                d->setValor(std::optional<int>(static_cast<int>(tipo)));
        });
    f.espacio(10);
    f.anadir<FilaVelocidad>(
        u"transicion_velocidad"_s, [] { return new FilaVelocidad; },
        [c, velocidad, tipo](FilaVelocidad& w) {
            // Choosing no transition turns the speed row off but still passes its stored speed, so
            // the value remains visible under the veil.
            w.fijar(velocidad, tipo != TransicionPantallas::ninguna, [c](VelocidadTransicion v) {
                if (c)
                    c->aplicar(Edicion::cambiarTransicion(c->estado(), std::nullopt, v));
            });
        });
    f.espacio(12);
    // The sample takes the type and speed on creation and again on refresh, so it follows both
    // choices above.
    f.anadir<MuestraTransicion>(
        u"transicion_muestra"_s, [tipo, velocidad] { return new MuestraTransicion(tipo, velocidad); },
        [tipo, velocidad](MuestraTransicion& w) { w.fijar(tipo, velocidad); });
    return f.tomar();
}
