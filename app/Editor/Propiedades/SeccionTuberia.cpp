/*
 * Builds the property panel rows for one selected pipe or arrow, and writes what the user changes
 * back through the editor controller. seccionTuberia hands over a single row whose contents
 * filasTuberia assembles block by block, with many rows present or absent according to the style,
 * the flow mode and which sources are set. Row callbacks keep the element id and a QPointer to the
 * controller, not the element itself, so a write addresses the element by id and does nothing once
 * the controller is gone. Discrete edits go straight through cambiar, while sliders first open a
 * gesture and then write with a trailing false. Choosing a source is asynchronous: the picker is
 * awaited and the answer becomes a set of changes.
 */
#include "SeccionTuberia.h"

#include "CamposPropiedades.h"
#include "ContextoSeccion.h"
#include "EditorEscala.h"
#include "EscrituraElemento.h"
#include "FilaDesplegable.h"
#include "FilasElemento.h"
#include "FilasTipo.h"
#include "ReglaHoja.h"
#include "SeccionEfectosImagen.h"
#include "SeccionIcono.h"
#include "SeccionesPropiedades.h"
#include "ValoresTexto.h"

#include "Diagrama/Documento/PantallaDiagrama.h"
#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Diagrama/Edicion/ComandosTuberias.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Formulas/ResolutorValores.h"
#include "Editor/Buscar/NombresElementos.h"
#include "Editor/Color/SelectorColor.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Kit/Tokens.h"
#include "TokensSeccionesPanel.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>

#include <cmath>

using namespace Qt::StringLiterals;

namespace TS = TokensSeccionesPanel;

namespace SeccionTuberiaInterno {

constexpr IconoMaterial glifoEnlace{0xe157};  // link
constexpr IconoMaterial glifoSuelto{0xe836};  // radio_button_unchecked
constexpr IconoMaterial glifoSoltar{0xe16f};  // link_off
constexpr IconoMaterial glifoSentido{0xe8d4}; // swap_horiz

using Controlador = QPointer<EditorDiagramaController>;
using Puntero = std::shared_ptr<const ElementoTuberia>;

// `_cambiar`: la única escritura de la sección, sin clave de agrupar.
constexpr Propiedades::EscrituraElemento<ElementoTuberia> cambiar{};

// Gives sliders the function they call before the first movement. The QPointer is captured by copy
// and tested when the gesture starts, not when the row is built, because the controller may have
// been destroyed in between.
std::function<void()> empezarGesto(const Controlador& c)
{
    return [c] {
        if (c)
            c->iniciarGesto();
    };
}

// Pide una fuente y la escribe con `poner`; nada si se cancela. Reanuda en el hilo de la interfaz; tras la
// espera solo toca el controlador, si sigue vivo.
QCoro::Task<> elegirYPoner(Controlador c, QString id, Propiedades::ElegirFuente elegir,
                           std::function<ElementoTuberia::Cambios(const ReferenciaParametro&)> poner)
{
    // The parameters are taken by value on purpose: the coroutine suspends at co_await and the
    // lambda that launched it, with its captures, may be destroyed before the picker answers.
    // References would dangle on resuming.
    if (!elegir)
        co_return;
    const std::optional<ReferenciaParametro> fuente = co_await elegir();
    if (!fuente || !c)
        co_return;
    cambiar(c, id, poner(*fuente));
}

// Turns a picker and a recipe for changes into a plain callback for a row. Without a picker it
// returns an empty function, so a caller can test the result. With one, the callback starts the
// coroutine and drops the task it gets back; QCoro tasks start at once and go on running without
// their handle.
std::function<void()> accionElegir(const Controlador& c, const QString& id,
                                   const Propiedades::ElegirFuente& elegir,
                                   std::function<ElementoTuberia::Cambios(const ReferenciaParametro&)> poner)
{
    if (!elegir)
        return {};
    return [c, id, elegir, poner = std::move(poner)] { elegirYPoner(c, id, elegir, poner); };
}

// Reads the trial value stored for a source, for the rows that show the effect of a rule or a
// scale. No controller, no source and no stored trial all come out as nullopt, which is different
// from a trial of 0.
std::optional<double> valorPrueba(const Controlador& c, const std::optional<ReferenciaParametro>& fuente)
{
    if (!c || !fuente)
        return std::nullopt;
    return c->pruebas().valoresPrueba().valor(*fuente);
}

// Converts enum values to the int options of a dropdown, in the order given, which is the order
// shown. The callbacks cast the int back to the same enum, so the list passed here must hold
// values of that enum.
template <class T>
QList<OpcionDesplegable<int>> opcionesDe(std::initializer_list<T> valores, QString (*etiqueta)(T))
{
    QList<OpcionDesplegable<int>> r;
    for (T v : valores)
        r.append({static_cast<int>(v), etiqueta(v)});
    return r;
}

// Una fila de etiqueta y muestra de color de 30; cerrar el selector sin elegir no escribe nada.
Propiedades::FilaPropiedades filaColor(const QString& clave, const QString& etiqueta, QRgb color,
                                       std::function<void(QRgb)> alElegir)
{
    // The label goes only to the function that creates the widget; the filling function sets the
    // colour and the callback. A row whose label can vary therefore needs a key that varies with
    // it.
    return Propiedades::ConstructorFilas::fila<Propiedades::FilaColor>(
        clave, [etiqueta] { return new Propiedades::FilaColor(etiqueta, false, 30); },
        [color, alElegir](Propiedades::FilaColor& w) {
            w.fijar(color, [alElegir](std::optional<QRgb> elegido) {
                if (elegido)
                    alElegir(*elegido);
            });
        });
}

} // namespace SeccionTuberiaInterno

namespace STU = SeccionTuberiaInterno;

namespace Propiedades {

// ─── Las reglas ────────────────────────────────────────────────────────────────────────────────

std::shared_ptr<const ElementoTuberia> tuberiaConEstilo(const std::shared_ptr<const ElementoTuberia>& t,
                                                        EstiloConexion estilo)
{
    // A null pipe or an unchanged style returns the same pointer, so no copy is made when the
    // option already marked is pressed again.
    if (!t || t->estilo() == estilo)
        return t;
    // A pipe thicker than 10 becomes an arrow of 4, and one of 10 or less keeps its thickness: 14
    // gives 4, 9 stays 9. Jumps are switched off, and the arrow's rows offer no switch to turn
    // them on.
    if (estilo == EstiloConexion::flecha)
        return t->copyWith(
            {.grosor = t->grosor() > 10 ? 4.0 : t->grosor(), .saltos = false, .estilo = estilo});
    // The way back does not restore the earlier thickness: below 8 it becomes 14, otherwise it is
    // kept. A pipe of 40 turned into an arrow has 4, and turned back has 14. Jumps come back on
    // even if the pipe had them off before.
    return t->copyWith({.grosor = t->grosor() < 8 ? 14.0 : t->grosor(), .saltos = true, .estilo = estilo});
}

// Text for one end of the pipe. An end with no anchor and an anchor whose element is not on this
// screen both read "Suelto", so this text alone does not tell whether an anchor is stored.
QString nombreExtremo(const std::optional<AnclajeTuberia>& anclaje, const PantallaDiagrama& pantalla)
{
    if (!anclaje)
        return u"Suelto"_s;
    // Linear search by id. When the anchor is to a pipe, aLo() puts "En T con " before the name;
    // otherwise the name stands alone.
    for (const PunteroElemento& e : pantalla.elementos())
        if (e->id() == anclaje->elemento())
            return (anclaje->aLo() ? u"En T con "_s : QString()) + nombreElemento(*e);
    return u"Suelto"_s;
}

QString ayudaConexiones(bool flecha)
{
    if (flecha)
        return u"Arrastra un extremo sobre un elemento para anclarlo (a una imagen no se ancla): al moverlo, "
               u"la "
               u"flecha le sigue. Arrastra un tramo para cambiar por dónde va. El \"+\" añade un codo; doble "
               u"clic "
               u"en un codo lo quita."_s;
    return u"Arrastra un extremo sobre un equipo para engancharlo (se pega a sus puertos) o sobre otra "
           u"tubería "
           u"para hacer una T: al mover el equipo, la tubería le sigue. Arrastra un tramo para cambiar por "
           u"dónde "
           u"va. El \"+\" añade un codo; doble clic en un codo lo quita."_s;
}

// The first text is for when the condition is met, the second for when it is not; callers rely on
// that order. With `invertir` on and the condition met the two are equal, so it runs forwards,
// which is why the pair is swapped.
std::pair<QString, QString> textosAlReves(bool invertir)
{
    // En el visor corre al revés cuando lo que da la condición difiere de `invertir`.
    if (invertir)
        return {u"Corre al derecho"_s, u"Corre al revés"_s};
    return {u"Corre al revés"_s, u"Corre al derecho"_s};
}

// ─── FilaExtremo ───────────────────────────────────────────────────────────────────────────────

FilaExtremo::FilaExtremo(QWidget* padre)
    : QWidget(padre), _titulo(etiquetaPanel(Tokens::fuente(13), TS::gris, this)),
      _nombre(etiquetaPanel(Tokens::fuente(13, 700), TS::texto, this)),
      _soltar(new Accion(STU::glifoSoltar, u"Soltar del equipo"_s, {}, false, false, this))
{
    // The left margin of 26 keeps the texts clear of the icon, which is not a widget: paintEvent
    // draws it in the first 20 pixels. Changing one of the two sizes means changing the other.
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(26, 2, 0, 2);
    capa->setSpacing(0);
    capa->addWidget(_titulo);
    capa->addWidget(_nombre, 1);
    capa->addWidget(_soltar);
    _nombre->setMinimumWidth(20);
    // With Ignored the label's text does not count towards the width the row asks for, so a long
    // name cannot widen the panel. The layout gives the label what is left and the name is cut to
    // fit.
    _nombre->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    setMinimumHeight(30);
}

void FilaExtremo::fijar(const QString& titulo, const QString& nombre, bool anclado,
                        std::function<void()> alSoltar)
{
    // The text is compared first because this function runs on every refill, and setting a label
    // again makes its layout work for nothing.
    if (_titulo->text() != titulo + u": "_s)
        _titulo->setText(titulo + u": "_s);
    // The whole name is stored apart from the label, which may show a shortened one. Later cuts
    // start from here, and the tooltip shows it in full.
    _nombreCompleto = nombre;
    _nombre->setToolTip(nombre);
    // The icon is painted by hand, so a change of state has to ask for a repaint. Nothing else in
    // the row depends on `_anclado`.
    if (anclado != _anclado) {
        _anclado = anclado;
        update();
    }
    _soltar->setVisible(anclado);
    // The action is replaced on every refill, even with the button hidden, so it does not keep the
    // callback of an earlier pipe or end.
    _soltar->fijar(STU::glifoSoltar, u"Soltar del equipo"_s, std::move(alSoltar));
    cortarNombre();
}

void FilaExtremo::cortarNombre()
{
    // The cut is made from the full name and not from the label's current text. Otherwise a name
    // shortened once would stay short after the panel is widened.
    const QString corto =
        _nombre->fontMetrics().elidedText(_nombreCompleto, Qt::ElideRight, _nombre->width());
    if (_nombre->text() != corto)
        _nombre->setText(corto);
}

void FilaExtremo::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    // The room for the name follows the width of the row, so it has to be cut again on each
    // resize, when no new data arrives.
    cortarNombre();
}

void FilaExtremo::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // A 20 by 20 box at the left edge, centred vertically: in a row 30 high it starts at y = 5.
    // The link glyph is drawn at 18 and the loose circle at 16 inside the same box, so both states
    // keep the same centre.
    const QRectF icono(0, (height() - 20) / 2.0, 20, 20);
    if (_anclado)
        STU::glifoEnlace.pintar(p, icono, 18, QColor::fromRgba(TS::anclado));
    else
        STU::glifoSuelto.pintar(p, icono, 16, QColor::fromRgba(TS::suelto));
}

// ─── La sección ────────────────────────────────────────────────────────────────────────────────

namespace FilasSeccionTuberia {

// Un deslizador de la sección: cada movimiento sin apuntar, el gesto entero un paso.
void deslizador(ConstructorFilas& f, const STU::Controlador& c, const QString& clave, const QString& etiqueta,
                double valor, double minimo, double maximo, std::function<void(double)> alMover,
                const QString& sufijo = {})
{
    // The widget is created with placeholder values, and the real value, range and suffix arrive
    // when it is filled. `alMover` must write with the trailing false of cambiar: the gesture
    // opened by empezarGesto is what records the step, not each movement.
    f.anadir<Deslizador>(
        clave, [etiqueta] { return new Deslizador(etiqueta, 0, 0, 1, {}, {}); },
        [c, valor, minimo, maximo, alMover, sufijo](Deslizador& w) {
            w.fijar(valor, minimo, maximo, alMover, STU::empezarGesto(c), sufijo);
        });
}

// "ESTILO": tubería o flecha.
void filasEstilo(ConstructorFilas& f, const STU::Controlador& c, const STU::Puntero& t)
{
    using namespace STU;
    const QString id = t->id();
    f.titulo(u"ESTILO"_s);
    f.anadir<Fila>(
        u"tub_estilo"_s, [] { return new Fila(u"Se ve como"_s, new Segmentado(QVariant(), {}, {})); },
        [c, id, estilo = t->estilo()](Fila& w) {
            // The cast is valid because the creating function just above puts a Segmentado inside
            // the Fila. Changing that control means changing this cast.
            static_cast<Segmentado*>(w.control())
                ->fijar(static_cast<int>(estilo),
                        {{static_cast<int>(EstiloConexion::tuberia),
                          etiquetaEstiloConexion(EstiloConexion::tuberia)},
                         {static_cast<int>(EstiloConexion::flecha),
                          etiquetaEstiloConexion(EstiloConexion::flecha)}},
                        [c, id](const QVariant& v) {
                            const auto nuevo = static_cast<EstiloConexion>(v.toInt());
                            // A function is passed instead of a fixed set of changes because the
                            // new thickness depends on the current one. It works on the pipe
                            // received at the moment of writing, not on the one the row was built
                            // from.
                            cambiar(c, id, [nuevo](const Puntero& p) { return tuberiaConEstilo(p, nuevo); });
                        });
        });
    f.espacio(16);
}

// "CONEXIONES": los dos extremos, cada uno con "Soltar" si está anclado.
void filasConexiones(ConstructorFilas& f, const STU::Controlador& c, const STU::Puntero& t)
{
    using namespace STU;
    const QString id = t->id();
    const bool flecha = t->esFlecha();
    f.titulo(u"CONEXIONES"_s);
    // This pointer is used only while the rows are being built. The callbacks receive the finished
    // name as a copy, so none of them holds on to the screen, which may be replaced by a later
    // edit.
    const PantallaDiagrama* pantalla = c ? &c->pantalla() : nullptr;
    // Both ends share this code; `inicio` picks the row key and, when releasing, the end that is
    // changed. Capturing by reference is correct here because the lambda is called only inside
    // this function; the inner ones, which outlive it, capture by value.
    const auto extremo = [&](const QString& titulo, const std::optional<AnclajeTuberia>& anclaje,
                             bool inicio) {
        const QString nombre = pantalla ? nombreExtremo(anclaje, *pantalla) : u"Suelto"_s;
        f.anadir<FilaExtremo>(
            inicio ? u"tub_inicio"_s : u"tub_fin"_s, [] { return new FilaExtremo; },
            [c, id, titulo, nombre, anclado = anclaje.has_value(), inicio](FilaExtremo& w) {
                w.fijar(titulo, nombre, anclado, [c, id, inicio] {
                    // Releasing goes through the pipe command with an empty anchor, not through
                    // cambiar. The state is read at the click, so edits made after the row was
                    // built are not lost.
                    if (c)
                        c->aplicar(Edicion::anclarTuberia(c->estado(), id, inicio, std::nullopt));
                });
            });
    };
    extremo(u"Inicio"_s, t->inicio(), true);
    extremo(u"Final"_s, t->fin(), false);
    f.espacio(6);
    f.anadir<Ayuda>(
        u"tub_ayuda_conexiones"_s, [] { return new Ayuda(QString()); },
        [texto = ayudaConexiones(flecha)](Ayuda& w) { w.fijarTexto(texto); });
    f.espacio(16);
}

// "ASPECTO": puntas y trazos de una flecha, codos, saltos, grosor y colores.
void filasAspecto(ConstructorFilas& f, const STU::Controlador& c, const STU::Puntero& t)
{
    using namespace STU;
    const QString id = t->id();
    const bool flecha = t->esFlecha();
    f.titulo(u"ASPECTO"_s);
    if (flecha) {
        f.anadir<FilaDesplegable>(
            u"tub_puntas"_s, [] { return new FilaDesplegable(u"Puntas"_s, 150); },
            [c, id, puntas = t->puntas()](FilaDesplegable& w) {
                w.fijar(opcionesDe({PuntasFlecha::fin, PuntasFlecha::inicio, PuntasFlecha::ambas,
                                    PuntasFlecha::ninguna},
                                   &etiquetaPuntasFlecha),
                        static_cast<int>(puntas),
                        [c, id](int v) { cambiar(c, id, {.puntas = static_cast<PuntasFlecha>(v)}); });
            });
        f.anadir<Interruptor>(
            u"tub_discontinua"_s, [] { return new Interruptor(u"Línea a trazos"_s, false, {}); },
            [c, id, valor = t->discontinua()](Interruptor& w) {
                w.fijar(u"Línea a trazos"_s, valor, [c, id](bool v) { cambiar(c, id, {.discontinua = v}); });
            });
    }
    f.anadir<Interruptor>(
        u"tub_ortogonal"_s, [] { return new Interruptor(u"Codos en ángulo recto"_s, false, {}); },
        [c, id, valor = t->ortogonal()](Interruptor& w) {
            w.fijar(u"Codos en ángulo recto"_s, valor, [c, id](bool v) { cambiar(c, id, {.ortogonal = v}); });
        });
    // Going round the equipment is offered only with right-angle bends. The switch above writes
    // just `ortogonal`, and this row comes or goes when the section is rebuilt.
    if (t->ortogonal())
        f.anadir<Interruptor>(
            u"tub_esquivar"_s, [] { return new Interruptor(u"Rodear los equipos"_s, false, {}); },
            [c, id, valor = t->esquivar()](Interruptor& w) {
                w.fijar(u"Rodear los equipos"_s, valor, [c, id](bool v) { cambiar(c, id, {.esquivar = v}); });
            });
    if (!flecha)
        f.anadir<Interruptor>(
            u"tub_saltos"_s, [] { return new Interruptor(u"Saltar al cruzar otra tubería"_s, false, {}); },
            [c, id, valor = t->saltos()](Interruptor& w) {
                w.fijar(u"Saltar al cruzar otra tubería"_s, valor,
                        [c, id](bool v) { cambiar(c, id, {.saltos = v}); });
            });
    // The range depends on the style: 2 to 20 for an arrow, 4 to 60 for a pipe. The 4 and 14 that
    // tuberiaConEstilo sets on a change of style fall inside them, and must go on doing so if the
    // limits move. Values are rounded to whole numbers, so 6.6 is stored as 7.
    deslizador(f, c, u"tub_grosor"_s, u"Grosor"_s, t->grosor(), flecha ? 2 : 4, flecha ? 20 : 60,
               [c, id](double v) { cambiar(c, id, {.grosor = std::round(v)}, false); });
    deslizador(f, c, u"tub_radio"_s, u"Codos"_s, t->radio(), 0, 80,
               [c, id](double v) { cambiar(c, id, {.radio = std::round(v)}, false); });
    // The key changes along with the label because filaColor sets the label only on creation. With
    // a single key, a row kept across a change of style would show the other style's label.
    f.anadir(filaColor(flecha ? u"tub_color_flecha"_s : u"tub_color"_s,
                       flecha ? u"Color"_s : u"Color del tubo"_s, t->color(),
                       [c, id](QRgb v) { cambiar(c, id, {.color = v}); }));
    // The fixed fluid colour is hidden once a source is set, since the colour is then governed by
    // the scale edited in filasColorFluido. Arrows have no fluid and get neither.
    if (!flecha && !t->fuenteColor())
        f.anadir(filaColor(u"tub_color_fluido"_s, u"Color del fluido"_s, t->colorFluido(),
                           [c, id](QRgb v) { cambiar(c, id, {.colorFluido = v}); }));
}

// La velocidad del fluido, fija o según un valor (mientras corre).
void filasVelocidad(ConstructorFilas& f, const STU::Controlador& c, const STU::Puntero& t,
                    const ElegirFuente& elegirFuente)
{
    using namespace STU;
    const QString id = t->id();
    // This speed from 0 to 300 is the fixed one and, when a source is set, the one reached at the
    // reference value asked for further down.
    deslizador(f, c, u"tub_velocidad"_s, u"Velocidad"_s, t->velocidad(), 0, 300,
               [c, id](double v) { cambiar(c, id, {.velocidad = std::round(v)}, false); });

    f.espacio(16);
    f.titulo(u"VELOCIDAD SEGÚN UN VALOR"_s);
    f.anadir<FuenteIcono>(
        u"tub_fuente_velocidad"_s, [] { return new FuenteIcono; },
        [c, id, fuente = t->fuenteVelocidad(), elegirFuente](FuenteIcono& w) {
            w.fijar(fuente,
                    accionElegir(c, id, elegirFuente,
                                 [](const ReferenciaParametro& r) {
                                     return ElementoTuberia::Cambios{.fuenteVelocidad = r};
                                 }),
                    [c, id] { cambiar(c, id, {.quitarFuenteVelocidad = true}); });
        });
    f.espacio(6);
    // Without a source there is only an explanation. With one, the reference value is asked for
    // instead, as it means nothing on its own.
    if (!t->fuenteVelocidad()) {
        f.anadir<Ayuda>(
            u"tub_ayuda_velocidad"_s,
            [] {
                return new Ayuda(u"El fluido corre más deprisa cuanto mayor es un valor (el caudal, las "
                                 u"revoluciones de la bomba…)."_s);
            },
            [](Ayuda&) {});
    } else {
        f.anadir<CampoNumero>(
            u"tub_velocidad_max"_s,
            [] { return new CampoNumero(u"Valor con el que corre a la velocidad de arriba"_s, 0, {}); },
            [c, id, valor = t->valorVelocidadMax()](CampoNumero& w) {
                // Negative values are accepted. Following the help text below, with a speed of 120
                // and a reference of 50, a reading of 25 runs at 60.
                w.fijar(valor, [c, id](double v) {
                    // Con 0 no correría nunca: no se guarda.
                    if (v != 0)
                        cambiar(c, id, {.valorVelocidadMax = v});
                });
            });
        f.espacio(6);
        f.anadir<Ayuda>(
            u"tub_ayuda_velocidad_max"_s,
            [] {
                return new Ayuda(u"Con la mitad de ese valor corre a la mitad; con 0 se para y con un "
                                 u"valor negativo corre al revés."_s);
            },
            [](Ayuda&) {});
    }
}

// "FLUJO" de una tubería: cuándo corre, en qué sentido y a qué velocidad.
void filasFlujo(ConstructorFilas& f, const STU::Controlador& c, const STU::Puntero& t,
                const ElegirFuente& elegirFuente)
{
    using namespace STU;
    const QString id = t->id();
    const bool flecha = t->esFlecha();
    // An arrow adds nothing here, not even the space or the title, so its panel goes straight from
    // the look to the label.
    if (!flecha) {
        f.espacio(16);
        f.titulo(u"FLUJO"_s);
        f.anadir<FilaDesplegable>(
            u"tub_flujo"_s, [] { return new FilaDesplegable(u"Corre"_s, 170); },
            [c, id, flujo = t->flujo()](FilaDesplegable& w) {
                w.fijar(opcionesDe({FlujoTuberia::segunParametro, FlujoTuberia::siempre, FlujoTuberia::nunca},
                                   &etiquetaFlujoTuberia),
                        static_cast<int>(flujo),
                        [c, id](int v) { cambiar(c, id, {.flujo = static_cast<FlujoTuberia>(v)}); });
            });
        // The source is shown only in the mode that uses it. Switching to another mode writes only
        // `flujo`, with no request to remove the source.
        if (t->flujo() == FlujoTuberia::segunParametro) {
            f.anadir<FuenteIcono>(
                u"tub_fuente_flujo"_s, [] { return new FuenteIcono; },
                [c, id, fuente = t->fuenteFlujo(), elegirFuente](FuenteIcono& w) {
                    w.fijar(fuente,
                            accionElegir(c, id, elegirFuente,
                                         [](const ReferenciaParametro& r) {
                                             return ElementoTuberia::Cambios{.fuenteFlujo = r};
                                         }),
                            [c, id] { cambiar(c, id, {.quitarFuenteFlujo = true}); });
                });
            f.espacio(6);
            f.anadir<Ayuda>(
                u"tub_ayuda_flujo"_s,
                [] { return new Ayuda(u"Corre mientras el valor no sea 0 (bomba en marcha…)."_s); },
                [](Ayuda&) {});
        }
        f.anadir<Interruptor>(
            u"tub_flechas"_s, [] { return new Interruptor(u"Flechas de sentido"_s, false, {}); },
            [c, id, valor = t->flechas()](Interruptor& w) {
                w.fijar(u"Flechas de sentido"_s, valor, [c, id](bool v) { cambiar(c, id, {.flechas = v}); });
            });
        // Direction and speed make no sense for a pipe that never runs, so this whole block,
        // filasVelocidad included, is left out. The arrow marks above stay available.
        if (t->flujo() != FlujoTuberia::nunca) {
            f.anadir<Interruptor>(
                u"tub_invertir"_s, [] { return new Interruptor(u"Al revés"_s, false, {}); },
                [c, id, valor = t->invertir()](Interruptor& w) {
                    w.fijar(u"Al revés"_s, valor, [c, id](bool v) { cambiar(c, id, {.invertir = v}); });
                });
            if (!t->alRevesSi()) {
                f.anadir<BotonTextoPanel>(
                    u"tub_al_reves_poner"_s,
                    [] {
                        return new BotonTextoPanel(glifoSentido, u"Cambiar el sentido según un parámetro"_s,
                                                   TS::acento);
                    },
                    [c, id, elegirFuente](BotonTextoPanel& w) {
                        // Without a picker accionElegir returns an empty function, so the button
                        // is disabled by the same test and cannot be pressed to no effect.
                        w.setEnabled(static_cast<bool>(elegirFuente));
                        w.fijar(accionElegir(c, id, elegirFuente, [](const ReferenciaParametro& r) {
                            // Picking a source creates the condition with its defaults. Once it is
                            // stored, the rebuilt section shows the rule editor in place of this
                            // button.
                            return ElementoTuberia::Cambios{.alRevesSi = CondicionHoja(r)};
                        }));
                    });
            } else {
                // The rule is copied out of the optional because the callbacks below outlive this
                // function.
                const CondicionHoja regla = *t->alRevesSi();
                // The texts depend on the "Al revés" switch, so turning it swaps them: with it
                // off, meeting the condition reads "Corre al revés"; with it on, "Corre al
                // derecho".
                const std::pair<QString, QString> textos = textosAlReves(t->invertir());
                const QString siCumple = textos.first, siNoCumple = textos.second;
                f.anadir<ReglaHoja>(
                    u"al_reves_"_s + id, [] { return new ReglaHoja; },
                    [c, id, regla, elegirFuente, siCumple, siNoCumple](ReglaHoja& w) {
                        const QString clave = regla.fuente().clave();
                        w.fijar({.condicion = regla,
                                 .alCambiar =
                                     [c, id](std::optional<CondicionHoja> nueva) {
                                         // A rule editor that returns nothing means the condition
                                         // was removed, and that needs the flag. An edited
                                         // condition replaces the stored one whole.
                                         cambiar(c, id,
                                                 nueva ? ElementoTuberia::Cambios{.alRevesSi = *nueva}
                                                       : ElementoTuberia::Cambios{.quitarAlRevesSi = true});
                                     },
                                 .elegirFuente = elegirFuente,
                                 .valor = valorPrueba(c, regla.fuente()),
                                 .alProbar =
                                     [c, clave](std::optional<double> v) {
                                         // Trials are stored by the key of the source, not by
                                         // element, so other rules that read the same source see
                                         // the same trial value. Here an empty value is passed on
                                         // too, unlike in the trial field of the fluid colour.
                                         if (c)
                                             c->pruebas().fijarValorPrueba(clave, v);
                                     },
                                 .prefijo = u"Al revés si"_s,
                                 .ayudaQuitar = u"Quitar (sentido fijo)"_s,
                                 .conIrAElla = false,
                                 .siCumple = siCumple,
                                 .siNoCumple = siNoCumple});
                    });
            }
            filasVelocidad(f, c, t, elegirFuente);
        }
    }
}

// "ETIQUETA": su texto con valores en vivo, su posición y su tamaño.
void filasEtiqueta(ConstructorFilas& f, const STU::Controlador& c, const STU::Puntero& t,
                   const ElegirFuente& elegirFuente)
{
    using namespace STU;
    const QString id = t->id();
    const bool flecha = t->esFlecha();
    f.espacio(16);
    f.titulo(u"ETIQUETA"_s);
    const QString etiquetaCampo = flecha ? u"Texto sobre la flecha"_s : u"Texto sobre el tubo"_s;
    f.anadir<CampoTexto>(
        u"etiqueta_"_s + id,
        [etiquetaCampo] { return new CampoTexto(etiquetaCampo, QString(), {}, false, true); },
        [c, id, texto = t->etiqueta()](CampoTexto& w) {
            w.fijar(texto, [c, id](const QString& nuevo) {
                // This is the one write in the section that does not use cambiar, because it needs
                // a grouping key. The key carries the id, so typing in the label of one pipe is
                // not grouped with typing in another.
                if (c)
                    Edicion::actualizarElemento(
                        *c, id,
                        [nuevo](const PunteroElemento& e) -> PunteroElemento {
                            if (auto p = std::dynamic_pointer_cast<const ElementoTuberia>(e))
                                return p->copyWith({.etiqueta = nuevo});
                            // If the id belongs to something that is not a pipe, the element is
                            // returned as it came and nothing in it changes.
                            return e;
                        },
                        u"etiqueta_"_s + id);
            });
        });
    f.espacio(8);
    f.anadir(editorValoresTexto(
        u"valores_etiqueta_"_s + id,
        {.texto = t->etiqueta(),
         .valores = t->valoresEtiqueta(),
         .alCambiar =
             [c, id](const QString& texto, const QList<ValorEnTexto>& valores) {
                 // Text and values are written in one change because the {V…} marks in the text
                 // refer to the list. Written separately, there would be a state, and an undo
                 // step, with marks that do not match their values.
                 cambiar(c, id, {.etiqueta = texto, .valoresEtiqueta = valores});
             },
         .elegirFuente = elegirFuente,
         .titulo = std::nullopt,
         .ayudaVacia =
             u"Pon un valor en vivo en la etiqueta: \"{V1} m³/h\". Cada {V…} se cambia por el valor de "
             u"su parámetro."_s}));
    // A label made only of spaces counts as empty, so position and size are not offered for it.
    if (!t->etiqueta().trimmed().isEmpty()) {
        f.espacio(8);
        // The position is stored as a fraction and shown as a percentage: 0.5 appears as 50, and a
        // slider at 33.4 is rounded to 33 and stored as 0.33. The conversion has to be kept the
        // same in both directions.
        deslizador(
            f, c, u"tub_pos_etiqueta"_s, u"Posición"_s, t->posEtiqueta() * 100, 0, 100,
            [c, id](double v) { cambiar(c, id, {.posEtiqueta = std::round(v) / 100.0}, false); }, u"%"_s);
        deslizador(f, c, u"tub_tam_etiqueta"_s, u"Tamaño"_s, t->tamanoEtiqueta(), 8, 60,
                   [c, id](double v) { cambiar(c, id, {.tamanoEtiqueta = std::round(v)}, false); });
    }
}

// "COLOR DEL FLUIDO SEGÚN UN VALOR": la fuente, la escala y la prueba.
void filasColorFluido(ConstructorFilas& f, const STU::Controlador& c, const STU::Puntero& t,
                      const ElegirFuente& elegirFuente)
{
    using namespace STU;
    const QString id = t->id();
    const bool flecha = t->esFlecha();
    if (!flecha) {
        f.espacio(16);
        f.titulo(u"COLOR DEL FLUIDO SEGÚN UN VALOR"_s);
        f.anadir<FuenteIcono>(
            u"tub_fuente_color"_s, [] { return new FuenteIcono; },
            [c, id, fuente = t->fuenteColor(), elegirFuente](FuenteIcono& w) {
                w.fijar(fuente,
                        accionElegir(c, id, elegirFuente,
                                     [](const ReferenciaParametro& r) {
                                         return ElementoTuberia::Cambios{.fuenteColor = r};
                                     }),
                        [c, id] { cambiar(c, id, {.quitarFuenteColor = true}); });
            });
        f.espacio(8);
        if (!t->fuenteColor()) {
            f.anadir<Ayuda>(
                u"tub_ayuda_color"_s,
                [] {
                    return new Ayuda(
                        u"El fluido cambia de color poco a poco con un valor: azul frío, rojo caliente…"_s);
                },
                [](Ayuda&) {});
        } else {
            const ReferenciaParametro fuente = *t->fuenteColor();
            // The same trial value feeds the scale editor and the starting content of the field
            // below, so the two agree when the section is built.
            const std::optional<double> valor = valorPrueba(c, fuente);
            f.anadir<EditorEscala>(
                u"tub_escala"_s, [] { return new EditorEscala; },
                [c, id, escala = t->escalaColor(), valor](EditorEscala& w) {
                    w.fijar(
                        escala, [c, id](const EscalaColor& nueva) { cambiar(c, id, {.escalaColor = nueva}); },
                        valor);
                });
            f.espacio(10);
            const QString clave = fuente.clave();
            // The source key is part of the row key because the starting value is given only on
            // creation. Another source makes another row, which starts from its own trial; the
            // filling function passes nullopt where that value would go.
            f.anadir<CampoPrueba>(
                u"prueba_tub_"_s + clave,
                [valor] { return new CampoPrueba(u"Probar con valor"_s, valor, {}); },
                [c, clave](CampoPrueba& w) {
                    w.fijar(
                        [c, clave](std::optional<double> v) {
                            // Un texto que no es un número no cambia la prueba.
                            if (c && v)
                                c->pruebas().fijarValorPrueba(clave, v);
                        },
                        std::nullopt);
                });
        }
    }
}

// Las filas de la sección, en su orden.
QList<FilaPropiedades> filasTuberia(const STU::Controlador& c, const STU::Puntero& t,
                                    const ElegirFuente& elegirFuente)
{
    // The functions append to the same builder, so the order of these calls is the order on
    // screen. Those that receive no picker add no row that chooses a source. For an arrow,
    // filasFlujo and filasColorFluido add nothing.
    ConstructorFilas f;
    filasEstilo(f, c, t);
    filasConexiones(f, c, t);
    filasAspecto(f, c, t);
    filasFlujo(f, c, t, elegirFuente);
    filasEtiqueta(f, c, t, elegirFuente);
    filasColorFluido(f, c, t, elegirFuente);
    return f.tomar();
}

} // namespace FilasSeccionTuberia

QList<FilaPropiedades> seccionTuberia(const ContextoSeccion& contexto, const PunteroElemento& elemento)
{
    // An element of another type, or a null one, gives an empty list, so the caller can pass the
    // selected element without checking its type first.
    auto t = std::dynamic_pointer_cast<const ElementoTuberia>(elemento);
    if (!t)
        return {};
    // The controller and the picker are copied out of the context because the function below may
    // run after this one returns, when the reference to the context may no longer be valid.
    // Capturing the shared pointer `t` likewise keeps the pipe being shown alive.
    const STU::Controlador c = contexto.controlador;
    const ElegirFuente elegir = contexto.acciones.elegirFuente;
    return {filaSecciones(u"tuberia_"_s + t->id(),
                          [c, t, elegir] { return FilasSeccionTuberia::filasTuberia(c, t, elegir); })};
}

} // namespace Propiedades
