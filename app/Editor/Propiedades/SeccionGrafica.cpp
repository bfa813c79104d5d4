/*
 * Builds the property rows for a chart element and turns what the user does in them into edits on
 * the diagram controller. seccionGrafica wraps a builder, filasGrafica lays out the rows from a
 * snapshot of the element, and the row widgets receive their values and callbacks through fijar.
 * The callbacks do not modify that snapshot: they go through cambiar with the element id, so list
 * edits are worked out on the element as it is at that moment. Edits to an existing series or
 * state also carry its old value and are dropped if the list has moved on. Choosing a source, a
 * parameter or an icon is a coroutine that checks the controller again after waiting.
 */
#include "SeccionGrafica.h"

#include "CamposPropiedades.h"
#include "ContextoSeccion.h"
#include "EscrituraElemento.h"
#include "FilaDesplegable.h"
#include "FilasTipo.h"
#include "MuestraAlAbrir.h"
#include "SeccionEfectosImagen.h"
#include "SeccionIcono.h"
#include "SeccionesPropiedades.h"

#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Iconos/CatalogoIconos.h"
#include "Editor/Iconos/SelectorIconos.h"
#include "Editor/Iconos/TarjetasIconos.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "TokensSeccionesPanel.h"
#include "Vivo/Visor/DialogoValor.h"

#include <QGraphicsOpacityEffect>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPointer>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace TS = TokensSeccionesPanel;

namespace SeccionGraficaInterno {

// Drawn for direct parameters on the series cards and, at a larger size, in the box with the
// parameter that is split by states.
constexpr IconoMaterial glifoMedidor{0xe9e4}; // speed (el parámetro de un equipo)
constexpr IconoMaterial glifoFuncion{0xf866}; // functions (un valor calculado)
constexpr IconoMaterial glifoCambiar{0xe8d4}; // swap_horiz
constexpr IconoMaterial glifoQuitar{0xe92e};  // delete_outline
constexpr IconoMaterial glifoAnadir{0xe145};  // add
constexpr IconoMaterial glifoPeriodo{0xe8b5}; // schedule
// Shared by the two buttons whose text switches between "Elegir" and "Cambiar"; the glyph stays
// the same in both cases.
constexpr IconoMaterial glifoElegir{0xe3c9};  // edit

using Controlador = QPointer<EditorDiagramaController>;
using Puntero = std::shared_ptr<const ElementoGrafica>;

// `_cambiar`: la única escritura de la sección.
constexpr Propiedades::EscrituraElemento<ElementoGrafica> cambiar{};

// The identity check used before replacing or removing a series. The source's name and equipment
// are compared in addition to its own ==, so a source whose displayed names changed counts as a
// different series and the pending edit is discarded.
bool mismaSerie(const SerieGrafica& a, const SerieGrafica& b)
{
    return a.fuente() == b.fuente() && a.fuente().nombre() == b.fuente().nombre() &&
           a.fuente().equipo() == b.fuente().equipo() && a.color() == b.color() && a.nombre() == b.nombre();
}

// Counterpart of mismaSerie for states. It compares the numeric value, not the Numero itself, so
// an integer 1 and a real 1.0 count as the same value here.
bool mismoEstado(const EstadoCircular& a, const EstadoCircular& b)
{
    return a.valor() == b.valor() && a.nombre() == b.nombre() && a.color() == b.color();
}

// `_cambiarSerie`: la serie `antes`, que estaba en `indice` cuando se construyó la fila (o cuando se abrió
// el selector que contesta ahora), pasa a ser `nueva`. Un selector es modal, pero el documento puede
// cambiar mientras está abierto (otra edición por el controlador, deshacer): si en ese índice ya no hay
// nada, o hay otra serie, no se escribe nada en lugar de tocar la que no era.
void cambiarSerie(const Controlador& c, const QString& id, int indice, const SerieGrafica& antes,
                  const SerieGrafica& nueva, const std::optional<QString>& agrupar = std::nullopt)
{
    // The closure copies the index and both series because it must not depend on the caller's
    // references, which belong to a row callback or a coroutine.
    cambiar(
        c, id,
        [indice, antes, nueva](const Puntero& g) {
            QList<SerieGrafica> series = g->series();
            // The bounds test must come first, since the comparison indexes the list. For example,
            // with a row built for index 2 and a list that now has two entries, 2 >= 2 holds and
            // the element is returned untouched.
            if (indice < 0 || indice >= series.size() || !mismaSerie(series[indice], antes))
                return g;
            // Only this position is replaced, so the order of the series, and with it the index
            // held by the other rows, stays valid.
            series[indice] = nueva;
            return g->copyWith({.series = series});
        },
        agrupar);
}

// `_cambiarEstado`: lo mismo para los estados.
void cambiarEstado(const Controlador& c, const QString& id, int indice, const EstadoCircular& antes,
                   const EstadoCircular& nuevo, const std::optional<QString>& agrupar = std::nullopt)
{
    cambiar(
        c, id,
        [indice, antes, nuevo](const Puntero& g) {
            QList<EstadoCircular> estados = g->estadosCircular();
            // Position and content must both match. If state 0 was removed, the old state 1 now
            // sits at 0; an edit still aimed at index 1 finds another state or none and changes
            // nothing.
            if (indice < 0 || indice >= estados.size() || !mismoEstado(estados[indice], antes))
                return g;
            estados[indice] = nuevo;
            return g->copyWith({.estadosCircular = estados});
        },
        agrupar);
}

// Returns a callback that holds the guarded pointer by value and tests it when invoked, because
// the widget keeping the callback may call it long after this function has returned.
std::function<void()> empezarGesto(const Controlador& c)
{
    return [c] {
        if (c)
            c->iniciarGesto();
    };
}

// `_anadir`: pide una fuente y añade la serie a las de ahora, con el color que le toca entonces.
QCoro::Task<> anadirSerie(Controlador c, QString id, Propiedades::ElegirFuente elegir)
{
    // An empty callback means nothing can be chosen, and calling an empty std::function would
    // throw. The parameters of this coroutine are taken by value so that they live in its frame
    // across the wait; references to the caller's variables could dangle.
    if (!elegir)
        co_return;
    const std::optional<ReferenciaParametro> fuente = co_await elegir();
    // Two separate reasons to stop: the user chose nothing, or the controller was destroyed during
    // the wait, which the QPointer reports as null.
    if (!fuente || !c)
        co_return;
    const ReferenciaParametro& elegida = *fuente;
    // The list is read inside the closure, not before the wait, so series added meanwhile are kept
    // and the colour is picked against them. A source that is already in the list is appended
    // again like any other. The empty name leaves the series without a custom one.
    cambiar(c, id, [elegida](const Puntero& g) {
        QList<SerieGrafica> series = g->series();
        series.append(SerieGrafica(elegida, Propiedades::colorSerieNueva(series), QString()));
        return g->copyWith({.series = series});
    });
}

// Cambiar la fuente de una serie: solo la fuente; el color y el nombre se quedan.
QCoro::Task<> cambiarFuenteSerie(Controlador c, QString id, int indice, SerieGrafica antes,
                                 Propiedades::ElegirFuente elegir)
{
    if (!elegir)
        co_return;
    const std::optional<ReferenciaParametro> fuente = co_await elegir();
    if (!fuente || !c)
        co_return;
    // `antes` is the series as it was when the row was built, so the answer is applied only if
    // that same series is still at that index. copyWith starts from it and replaces just the
    // source.
    cambiarSerie(c, id, indice, antes, antes.copyWith({.fuente = *fuente}));
}

// `_elegirParametroEstados`.
QCoro::Task<> elegirParametroEstados(Controlador c, QString id, Propiedades::ElegirParametro elegir)
{
    if (!elegir)
        co_return;
    const std::optional<Propiedades::EleccionParametro> eleccion = co_await elegir();
    // Checked after the wait for the same two cases as in anadirSerie: no choice, or no controller
    // left.
    if (!eleccion || !c)
        co_return;
    const ReferenciaParametro fuente = ReferenciaParametro::deParametro(
        eleccion->control.uuid, eleccion->parametro.id, eleccion->parametro.nombre, eleccion->control.nombre);
    // Taken from the chosen parameter before the write, since the closure below only receives the
    // reference and these options. An empty list is valid and makes graficaConParametroEstados
    // keep or seed the states.
    const QList<std::pair<double, QString>> opciones = opcionesDeParametro(eleccion->parametro);
    cambiar(c, id, [fuente, opciones](const Puntero& g) {
        return Propiedades::graficaConParametroEstados(*g, fuente, opciones);
    });
}

// `_iconoCentro`: el icono elegido pasa a ser el del centro.
QCoro::Task<> elegirIconoCentro(Controlador c, QString id, std::optional<QString> actual,
                                QPointer<QWidget> contexto)
{
    // The widget serves as context for the icon selector, and its row may already have been
    // destroyed. It is needed only to open the selector, so after the wait the controller is
    // checked instead.
    if (!contexto)
        co_return;
    const std::optional<QString> elegido = co_await elegirIcono(contexto, actual);
    if (!elegido || !c)
        co_return;
    cambiar(c, id, {.iconoCentro = *elegido});
}

// Converts enum values to the int that the segmented control carries. The callbacks do the reverse
// cast, so the options given to one control must all come from the enum its callback casts back
// to.
template <class T>
QList<Propiedades::Segmentado::Opcion> opciones(std::initializer_list<std::pair<T, QString>> l)
{
    QList<Propiedades::Segmentado::Opcion> r;
    for (const auto& [v, texto] : l)
        r.append({static_cast<int>(v), texto});
    return r;
}

// Renders an icon glyph into a pixmap sized in physical pixels but drawn in logical ones. With a
// side of 14 and a scale of 1.5 the pixmap has 21 by 21 pixels, while the painter still works in a
// 14 by 14 square.
QPixmap pixmapGlifo(IconoMaterial glifo, int lado, QRgb color, qreal escala)
{
    QPixmap px(QSize(lado, lado) * escala);
    // Must be set before the painter is created, so that the drawing is scaled to fill the whole
    // pixmap.
    px.setDevicePixelRatio(escala);
    // A new QPixmap has undefined contents, so without this the area around the glyph could show
    // garbage.
    px.fill(Qt::transparent);
    QPainter p(&px);
    glifo.pintar(p, QRectF(0, 0, lado, lado), lado, QColor::fromRgba(color));
    return px;
}

// Shared background of the series card and the parameter box. The rectangle is inset by half a
// pixel because a 1 pixel pen is centred on the path; without that, the outer half of the border
// would fall outside the widget.
void pintarTarjeta(QWidget* w)
{
    QPainter p(w);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgba(TS::bordeTarjeta), 1));
    p.setBrush(QColor::fromRgba(TS::fondoTarjeta));
    p.drawRoundedRect(QRectF(w->rect()).adjusted(0.5, 0.5, -0.5, -0.5), 12, 12);
}

} // namespace SeccionGraficaInterno

namespace SGI = SeccionGraficaInterno;

namespace Propiedades {

// ─── Las reglas ────────────────────────────────────────────────────────────────────────────────

QRgb colorSerieNueva(const QList<SerieGrafica>& series)
{
    // Goes through the palette in order and takes the first colour that no series has, so the
    // colour of a removed series becomes available again. If the first and third are in use, the
    // second is returned.
    for (QRgb color : paletaGrafica) {
        const bool usado = std::any_of(series.begin(), series.end(),
                                       [color](const SerieGrafica& s) { return s.color() == color; });
        if (!usado)
            return color;
    }
    // Reached only when the whole palette is in use. The series count wraps around it: with a
    // palette of n colours and n series the index is n % n = 0, and with one more series it is 1.
    return paletaGrafica[static_cast<std::size_t>(series.size() % paletaGrafica.size())];
}

// Gives the new state the smallest non-negative integer that is still free. With values 0, 1 and 3
// the loop stops at 2, the name becomes "Estado 2" and the colour is the one at index 3 modulo the
// palette size.
EstadoCircular estadoNuevo(const QList<EstadoCircular>& estados)
{
    qint64 valor = 0;
    // Compares as double because a state may hold a real number. A state at 0.5 or at -1 therefore
    // blocks none of the integers tried here.
    const auto usado = [&estados](qint64 v) {
        return std::any_of(estados.begin(), estados.end(), [v](const EstadoCircular& e) {
            return e.valor().valor() == static_cast<double>(v);
        });
    };
    // Ends after at most as many steps as there are states, because each step needs a state that
    // already holds that value.
    while (usado(valor))
        ++valor;
    // The colour follows the length of the list, not the value, so unlike colorSerieNueva it may
    // repeat one that is in use after a state has been removed.
    return EstadoCircular(Numero::entero(valor), u"Estado "_s + QString::number(valor),
                          paletaGrafica[static_cast<std::size_t>(estados.size() % paletaGrafica.size())]);
}

QList<EstadoCircular> estadosPorDefecto()
{
    // The 0 and 1 of a stop/run signal. They are used when the split by states is chosen, or a
    // parameter without options is set, and the chart has no states of its own.
    return {EstadoCircular(Numero::entero(0), u"Parado"_s, TS::estadoParado),
            EstadoCircular(Numero::entero(1), u"En marcha"_s, TS::estadoEnMarcha)};
}

// Keeps whole values as integers: 2.0 becomes the integer 2, while 2.5 stays real. Infinities, NaN
// and magnitudes from 9.0e15 upwards also stay real, and the range test guarantees that the cast
// to qint64 cannot overflow.
Numero numeroDeEstado(double valor)
{
    // Dentro de lo que un entero de 64 bits guarda sin perder nada.
    if (std::isfinite(valor) && valor == std::floor(valor) && std::abs(valor) < 9.0e15)
        return Numero::entero(static_cast<qint64>(valor));
    return Numero::real(valor);
}

std::shared_ptr<const ElementoGrafica> graficaConReparto(const ElementoGrafica& grafica,
                                                         RepartoCircular reparto)
{
    // The states are seeded only if there are none, so switching to parameters and back to states
    // keeps the list the user had edited. The series are not touched in either direction.
    ElementoGrafica::Cambios cambios{.reparto = reparto};
    if (reparto == RepartoCircular::estados && grafica.estadosCircular().isEmpty())
        cambios.estadosCircular = estadosPorDefecto();
    return grafica.copyWith(cambios);
}

// Makes `fuente` the only series and decides the states. Options 0 "Off" and 1 "On" give two
// states with those values and names and the first two palette colours, replacing any previous
// ones. Without options the existing states are kept, or the default pair is used if there are
// none.
std::shared_ptr<const ElementoGrafica>
graficaConParametroEstados(const ElementoGrafica& grafica, const ReferenciaParametro& fuente,
                           const QList<std::pair<double, QString>>& opciones)
{
    QList<EstadoCircular> estados;
    if (!opciones.isEmpty()) {
        // Colours go by position and start again when the options outnumber the palette.
        for (qsizetype i = 0; i < opciones.size(); ++i)
            estados.append(EstadoCircular(numeroDeEstado(opciones[i].first), opciones[i].second,
                                          paletaGrafica[static_cast<std::size_t>(i % paletaGrafica.size())]));
    } else {
        estados = grafica.estadosCircular().isEmpty() ? estadosPorDefecto() : grafica.estadosCircular();
    }
    // The whole series list is replaced, so the chart's other series are dropped when a parameter
    // for the states is chosen.
    return grafica.copyWith(
        {.series = QList<SerieGrafica>{SerieGrafica(fuente, colorSerieEstados, QString())},
         .estadosCircular = estados});
}

// Equipment "Bomba 1" and name "Marcha" give "Bomba 1 · Marcha"; with no equipment the separator
// is left out as well.
QString textoFuenteGrafica(const ReferenciaParametro& fuente)
{
    if (fuente.equipo().isEmpty())
        return fuente.nombre();
    return fuente.equipo() + u" · "_s + fuente.nombre();
}

// Picks one of four texts from two choices: the split decides whether a portion is a state or a
// parameter, and the measure decides whether it counts changes or time.
QString ayudaCuentaGrafica(RepartoCircular reparto, MedidaCircular medida)
{
    if (reparto == RepartoCircular::estados)
        return medida == MedidaCircular::arranques ? u"Una porción por estado de un mismo parámetro: las "
                                                     u"veces que ha pasado a cada uno en el "
                                                     u"periodo."_s
                                                   : u"Una porción por estado de un mismo parámetro: el "
                                                     u"tiempo que ha estado en cada uno en el "
                                                     u"periodo."_s;
    return medida == MedidaCircular::arranques
               ? u"Una porción por parámetro. Cada vez que pasa de parado a en marcha (de 0 a 1) suma un "
                 u"arranque en el periodo. Usa señales de marcha / paro, no valores analógicos."_s
               : u"Una porción por parámetro: el tiempo que ha estado en marcha (a 1) en el periodo. Usa "
                 u"señales de marcha / paro, no valores analógicos."_s;
}

// ─── TarjetaSerie ──────────────────────────────────────────────────────────────────────────────

TarjetaSerie::TarjetaSerie(QWidget* padre)
    : QWidget(padre), _muestra(new MuestraAlAbrir(26, this)),
      _nombre(new CampoTexto(u"Nombre en la leyenda"_s, QString(), {}, false, true, this)),
      _tipo(new QLabel(this)), _fuente(etiquetaPanel(Tokens::fuente(12), TS::gris, this)),
      _cambiar(new Accion(SGI::glifoCambiar, u"Cambiar parámetro"_s, {}, false, false, this)),
      _quitar(new Accion(SGI::glifoQuitar, u"Quitar"_s, {}, false, true, this))
{
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(8, 8, 6, 8);
    capa->setSpacing(6);
    capa->addWidget(_muestra, 0, Qt::AlignTop);
    auto* centro = new QVBoxLayout;
    centro->setContentsMargins(0, 0, 0, 0);
    centro->setSpacing(4);
    centro->addWidget(_nombre);
    auto* lineaFuente = new QHBoxLayout;
    lineaFuente->setContentsMargins(2, 0, 0, 0);
    lineaFuente->setSpacing(4);
    lineaFuente->addWidget(_tipo);
    lineaFuente->addWidget(_fuente, 1);
    centro->addLayout(lineaFuente);
    capa->addLayout(centro, 1);
    capa->addWidget(_cambiar, 0, Qt::AlignVCenter);
    capa->addWidget(_quitar, 0, Qt::AlignVCenter);
    // The label must not ask for the width of its text, because that text is itself cut to the
    // width of the label. With the Ignored policy the layout alone decides the width, and a long
    // name cannot widen the panel.
    _fuente->setMinimumWidth(20);
    _fuente->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // `fijar` draws this pixmap again only when the calculated flag changes, so the glyph set here
    // has to agree with the initial value of that flag.
    _tipo->setPixmap(SGI::pixmapGlifo(SGI::glifoMedidor, 14, TS::gris, devicePixelRatioF()));
}

// Loads new data into an existing card, so the same widget can be described again after an edit
// without being rebuilt.
void TarjetaSerie::fijar(const Datos& d)
{
    _muestra->fijar(d.serie.color(), d.alColor);
    _nombre->fijar(d.serie.nombre(), d.alNombre);
    const bool calculado = d.serie.fuente().calculadoId().has_value();
    // Rendering a glyph means painting a pixmap, so it is done only when the source changes
    // between parameter and calculated value.
    if (calculado != _calculado) {
        _calculado = calculado;
        _tipo->setPixmap(SGI::pixmapGlifo(calculado ? SGI::glifoFuncion : SGI::glifoMedidor, 14, TS::gris,
                                          devicePixelRatioF()));
    }
    // The full text is stored separately from the label, which may show a shortened version. The
    // tooltip gives the full one too.
    _textoFuente = textoFuenteGrafica(d.serie.fuente());
    _fuente->setToolTip(_textoFuente);
    // An empty callback means no source can be chosen; the action stays visible but disabled.
    _cambiar->setEnabled(static_cast<bool>(d.alCambiarFuente));
    _cambiar->fijar(SGI::glifoCambiar, u"Cambiar parámetro"_s, d.alCambiarFuente);
    _quitar->fijar(SGI::glifoQuitar, u"Quitar"_s, d.alQuitar, false, true);
    // Goes last because it needs the text stored above. A change of text does not cause a resize,
    // so the cut cannot be left to resizeEvent.
    cortarFuente();
}

// Cuts the stored full text, not what the label shows, so the hidden part comes back when the card
// grows.
void TarjetaSerie::cortarFuente()
{
    const QString corto = _fuente->fontMetrics().elidedText(_textoFuente, Qt::ElideRight, _fuente->width());
    // Setting the text of a label can trigger a new layout pass, so it is skipped when the cut
    // result is the same, which is common while resizing.
    if (_fuente->text() != corto)
        _fuente->setText(corto);
}

void TarjetaSerie::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    cortarFuente();
}

void TarjetaSerie::paintEvent(QPaintEvent*)
{
    SGI::pintarTarjeta(this);
}

// ─── FilaEstadoGrafica ─────────────────────────────────────────────────────────────────────────

FilaEstadoGrafica::FilaEstadoGrafica(QWidget* padre)
    : QWidget(padre), _muestra(new MuestraAlAbrir(26, this)),
      _nombre(new CampoTexto(u"Nombre"_s, QString(), {}, false, true, this)),
      _valor(new CampoNumero(u"Valor"_s, 0, {}, std::nullopt, this)),
      _quitar(new Accion(SGI::glifoQuitar, u"Quitar"_s, {}, false, true, this))
{
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 2, 0, 2);
    capa->setSpacing(6);
    capa->addWidget(_muestra);
    capa->addWidget(_nombre, 1);
    capa->addWidget(_valor);
    capa->addWidget(_quitar);
    // The value field has a fixed width, so the name, the only item with stretch, takes the
    // remaining space and the columns line up from one state to the next.
    _valor->setFixedWidth(72);
}

// The value is shown as a double whether the state keeps it as an integer or a real; the caller's
// callback converts it back with numeroDeEstado.
void FilaEstadoGrafica::fijar(const Datos& d)
{
    _muestra->fijar(d.estado.color(), d.alColor);
    _nombre->fijar(d.estado.nombre(), d.alNombre);
    _valor->fijar(d.estado.valor().valor(), d.alValor);
    _quitar->fijar(SGI::glifoQuitar, u"Quitar"_s, d.alQuitar, false, true);
}

// ─── CajaParametroEstados ──────────────────────────────────────────────────────────────────────

CajaParametroEstados::CajaParametroEstados(QWidget* padre)
    : QWidget(padre), _texto(etiquetaPanel(Tokens::fuente(13, 600), TS::texto, this)),
      _elegir(new BotonTextoPanel(SGI::glifoElegir, u"Elegir"_s, TS::acento, this))
{
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(10, 8, 6, 8);
    capa->setSpacing(8);
    auto* icono = new QLabel(this);
    icono->setPixmap(SGI::pixmapGlifo(SGI::glifoMedidor, 18, TS::gris, devicePixelRatioF()));
    capa->addWidget(icono, 0, Qt::AlignVCenter);
    capa->addWidget(_texto, 1);
    capa->addWidget(_elegir, 0, Qt::AlignVCenter);
    _texto->setWordWrap(true);
    _texto->setMinimumWidth(20);
    _texto->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    // Connected once in the constructor. The button looks up `_alElegir` at the moment of the
    // click, so `fijar` only has to replace that member.
    _elegir->fijar([this] {
        if (_alElegir) {
            // Runs a copy because the call can lead to an edit and a new `fijar`, which assigns
            // `_alElegir`. Without the copy, the function being executed could be destroyed
            // halfway through.
            const auto elegir = _alElegir;
            elegir();
        }
    });
}

void CajaParametroEstados::fijar(const std::optional<ReferenciaParametro>& fuente,
                                 std::function<void()> alElegir)
{
    _alElegir = std::move(alElegir);
    _elegir->setEnabled(static_cast<bool>(_alElegir));
    const QString boton = fuente ? u"Cambiar"_s : u"Elegir"_s;
    // The text is changed only when it differs, and updateGeometry then tells the layout that the
    // button may need another width.
    if (_elegir->text() != boton) {
        _elegir->setText(boton);
        _elegir->updateGeometry();
    }
    // The width used to measure it has a floor of 120, because before the first layout the label
    // can be narrower than it will finally be.
    const QString texto = fuente ? textoFuenteGrafica(*fuente) : u"Sin parámetro"_s;
    // Dos líneas como mucho: lo que no cabe se corta con puntos.
    const int ancho = std::max(_texto->width(), 120);
    QString corto = texto;
    const QFontMetrics m = _texto->fontMetrics();
    // If the wrapped text is taller than two lines, it is cut to the length of two lines minus
    // four average characters, a margin for the space lost when words wrap. With a width of 200
    // and an average character of 7, the limit is 400 - 28 = 372 pixels.
    if (m.boundingRect(QRect(0, 0, ancho, 10000), Qt::TextWordWrap, texto).height() > 2 * m.lineSpacing())
        corto = m.elidedText(texto, Qt::ElideRight, ancho * 2 - m.averageCharWidth() * 4);
    _texto->setText(corto);
    _texto->setToolTip(texto);
    colorEtiqueta(_texto, fuente ? TS::texto : TS::gris);
    _texto->setFont(Tokens::fuente(13, fuente ? 600 : 400));
}

void CajaParametroEstados::paintEvent(QPaintEvent*)
{
    SGI::pintarTarjeta(this);
}

// ─── IconoCentroGrafica ────────────────────────────────────────────────────────────────────────

IconoCentroGrafica::IconoCentroGrafica(QWidget* padre)
    : QWidget(padre), _vista(new VistaIcono(28, this)),
      _elegir(new BotonTextoPanel(SGI::glifoElegir, u"Elegir"_s, TS::acento, this)),
      _quitar(new Accion(SGI::glifoQuitar, u"Quitar icono"_s, {}, false, true, this)),
      _fundido(new Animacion(200ms, this)), _opacidad(new QGraphicsOpacityEffect(_vista))
{
    // The effect is enabled only during a fade. The rest of the time the icon is painted directly,
    // without the intermediate image that a graphics effect requires.
    _opacidad->setEnabled(false);
    _vista->setGraphicsEffect(_opacidad);
    connect(_fundido, &Animacion::cambiado, this, [this](double v) { _opacidad->setOpacity(v); });
    // Switches the effect off once the fade has ended, leaving the icon at full opacity.
    connect(_fundido, &Animacion::terminada, this, [this] { _opacidad->setEnabled(false); });
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(4);
    capa->addWidget(_vista);
    capa->addWidget(_elegir);
    capa->addWidget(_quitar);
    _elegir->fijar([this] {
        if (_alElegir) {
            // Copied before the call for the same reason as in CajaParametroEstados: choosing an
            // icon can bring a new `fijar` that replaces the member.
            const auto elegir = _alElegir;
            elegir();
        }
    });
}

void IconoCentroGrafica::fijar(const PunteroIcono& definicion, std::function<void()> alElegir,
                               std::function<void()> alQuitar)
{
    _alElegir = std::move(alElegir);
    // This and the next value compare with the previous icon, so both must be computed before
    // `_definicion` is overwritten. The comparison is by pointer: describing the row again with
    // the same definition neither reloads the icon nor restarts the fade.
    const bool otro = definicion != _definicion;
    const bool antes = static_cast<bool>(_definicion);
    _definicion = definicion;
    _vista->setVisible(static_cast<bool>(definicion));
    if (definicion && otro) {
        _vista->fijar(definicion, &varianteMuestra(*definicion), std::nullopt, true);
        _vista->setToolTip(definicion->nombre());
        // El primero se ve sin más; uno que sustituye a otro aparece.
        if (antes) {
            // Opacity goes to zero before the effect is enabled, so the new icon is not shown for
            // an instant at the opacity left by an earlier fade. The animation then starts from 0
            // even if another was still running.
            _opacidad->setOpacity(0);
            _opacidad->setEnabled(true);
            _fundido->adelante(0.0);
        }
    }
    const QString boton = definicion ? u"Cambiar"_s : u"Elegir"_s;
    if (_elegir->text() != boton) {
        _elegir->setText(boton);
        _elegir->updateGeometry();
    }
    // With no icon there is nothing to remove, so the action is hidden, not just disabled.
    _quitar->setVisible(static_cast<bool>(definicion));
    _quitar->fijar(SGI::glifoQuitar, u"Quitar icono"_s, std::move(alQuitar), false, true);
}

bool IconoCentroGrafica::fundiendo() const
{
    return _fundido->animando();
}

// ─── La sección ────────────────────────────────────────────────────────────────────────────────

namespace FilasSeccionGrafica {

// Rows for a chart split by states: the box with the single parameter, then one row per state and
// the button that adds another.
QList<FilaPropiedades> filasEstados(const SGI::Controlador& c, const SGI::Puntero& g,
                                    const ElegirParametro& elegirParametro)
{
    using namespace SGI;
    // The callbacks keep the id and not the element, because after the first edit the element
    // captured here would be out of date.
    const QString id = g->id();
    ConstructorFilas f;
    f.titulo(u"PARÁMETRO"_s);
    std::optional<ReferenciaParametro> fuente;
    // Only the first series counts in this mode; with an empty list the optional stays empty and
    // the box shows "Sin parámetro".
    if (!g->series().isEmpty())
        fuente = g->series().first().fuente();
    f.anadir<CajaParametroEstados>(
        u"graf_parametro_estados"_s, [] { return new CajaParametroEstados; },
        [c, id, fuente, elegirParametro](CajaParametroEstados& w) {
            std::function<void()> elegir;
            // If there is no way to choose a parameter, the function stays empty and
            // CajaParametroEstados disables its button.
            if (elegirParametro)
                elegir = [c, id, elegirParametro] { elegirParametroEstados(c, id, elegirParametro); };
            w.fijar(fuente, elegir);
        });
    // Extra series can remain from the split by parameters, since changing the split does not
    // delete them. The notice appears only in that case.
    if (g->series().size() > 1) {
        f.espacio(6);
        f.anadir<Ayuda>(
            u"graf_ayuda_primer_parametro"_s,
            [] {
                return new Ayuda(u"Por estados se reparte solo el primer parámetro; el resto no se usa."_s);
            },
            [](Ayuda&) {});
    }
    f.espacio(16);
    f.titulo(u"ESTADOS"_s);
    const QList<EstadoCircular>& estados = g->estadosCircular();
    for (int i = 0; i < estados.size(); ++i) {
        const EstadoCircular estado = estados[i];
        // Combines id and index, which tells repeated states apart. For element "g1" and the third
        // state it is "g1_2", so the row is "estado_g1_2" and its value field "estado_valor_g1_2".
        const QString sufijo = id + u'_' + QString::number(i);
        f.anadir<FilaEstadoGrafica>(
            u"estado_"_s + sufijo, [] { return new FilaEstadoGrafica; },
            [c, id, i, estado, sufijo](FilaEstadoGrafica& w) {
                // Each callback carries the state as this row shows it. cambiarEstado uses that
                // copy both to recognise the state and as the base for the change, so it must not
                // be replaced by just the index. Name edits also pass the row key for grouping;
                // colour and value edits pass none.
                w.fijar({.estado = estado,
                         .alColor =
                             [c, id, i, estado](QRgb color) {
                                 cambiarEstado(c, id, i, estado, estado.copyWith({.color = color}));
                             },
                         .alNombre =
                             [c, id, i, estado, sufijo](const QString& nombre) {
                                 cambiarEstado(c, id, i, estado, estado.copyWith({.nombre = nombre}),
                                               u"estado_"_s + sufijo);
                             },
                         .alValor =
                             [c, id, i, estado](double valor) {
                                 cambiarEstado(c, id, i, estado,
                                               estado.copyWith({.valor = numeroDeEstado(valor)}));
                             },
                         .alQuitar =
                             [c, id, i, estado] {
                                 cambiar(c, id, [i, estado](const Puntero& e) {
                                     QList<EstadoCircular> lista = e->estadosCircular();
                                     // Same check as in cambiarEstado. The lower bound needs no
                                     // test because `i` comes from the loop and is never negative.
                                     if (i >= lista.size() || !mismoEstado(lista[i], estado))
                                         return e;
                                     lista.removeAt(i);
                                     return e->copyWith({.estadosCircular = lista});
                                 });
                             }});
                // El campo del valor con su propia clave: "estado_valor_", el id y el índice.
                w.valor()->setObjectName(u"estado_valor_"_s + sufijo);
            });
    }
    f.espacio(6);
    f.anadir<BotonContorno>(
        u"graf_anadir_estado"_s, [] { return new BotonContorno(glifoAnadir, u"Añadir estado"_s); },
        [c, id](BotonContorno& w) {
            // The new state is computed from the list at the moment of the click, so several
            // clicks in a row give different values even if the rows have not been described again
            // in between.
            w.fijar([c, id] {
                cambiar(c, id, [](const Puntero& e) {
                    QList<EstadoCircular> lista = e->estadosCircular();
                    lista.append(estadoNuevo(lista));
                    return e->copyWith({.estadosCircular = lista});
                });
            });
        });
    f.espacio(6);
    f.anadir<Ayuda>(
        u"graf_ayuda_estados"_s,
        [] {
            return new Ayuda(
                u"Cada estado es un valor del parámetro. Los valores que no estén en la lista se "
                u"juntan en «Otros»."_s);
        },
        [](Ayuda&) {});
    return f.tomar();
}

// Rows for charts whose series are independent parameters, both for lines and for circular ones;
// the form changes only the title and the help text.
QList<FilaPropiedades> filasSeries(const SGI::Controlador& c, const SGI::Puntero& g,
                                   const ElegirFuente& elegirFuente)
{
    using namespace SGI;
    const QString id = g->id();
    const bool circular = g->forma() == FormaGrafica::circular;
    ConstructorFilas f;
    f.titulo(circular ? u"PORCIONES"_s : u"SERIES"_s);
    const QList<SerieGrafica>& series = g->series();
    for (int i = 0; i < series.size(); ++i) {
        const SerieGrafica serie = series[i];
        // Used twice: as the key of the row and as the grouping key of the name edits, so edits to
        // the names of two different series are not grouped together.
        const QString clave = u"serie_"_s + id + u'_' + QString::number(i);
        f.anadir<TarjetaSerie>(
            clave, [] { return new TarjetaSerie; },
            [c, id, i, serie, clave, elegirFuente](TarjetaSerie& w) {
                std::function<void()> cambiarFuente;
                // Without a chooser the callback stays empty, which is what makes TarjetaSerie
                // disable its action for changing the source.
                if (elegirFuente)
                    cambiarFuente = [c, id, i, serie, elegirFuente] {
                        // The coroutine is started without waiting for it. It receives copies of
                        // everything it needs, so it can finish after this row has disappeared.
                        cambiarFuenteSerie(c, id, i, serie, elegirFuente);
                    };
                w.fijar({.serie = serie,
                         .alColor =
                             [c, id, i, serie](QRgb color) {
                                 cambiarSerie(c, id, i, serie, serie.copyWith({.color = color}));
                             },
                         .alNombre =
                             [c, id, i, serie, clave](const QString& nombre) {
                                 cambiarSerie(c, id, i, serie, serie.copyWith({.nombre = nombre}), clave);
                             },
                         .alCambiarFuente = cambiarFuente,
                         .alQuitar =
                             [c, id, i, serie] {
                                 cambiar(c, id, [i, serie](const Puntero& e) {
                                     QList<SerieGrafica> lista = e->series();
                                     // Index and content must both match before removing;
                                     // otherwise a click on an outdated card could delete the
                                     // series that took its place.
                                     if (i >= lista.size() || !mismaSerie(lista[i], serie))
                                         return e;
                                     lista.removeAt(i);
                                     return e->copyWith({.series = lista});
                                 });
                             }});
            });
        f.espacio(6);
    }
    f.anadir<BotonContorno>(
        u"graf_anadir_serie"_s, [] { return new BotonContorno(glifoAnadir, u"Añadir parámetro"_s); },
        [c, id, elegirFuente](BotonContorno& w) {
            // anadirSerie would do nothing without a chooser, so the button is disabled to make
            // that visible.
            w.setEnabled(static_cast<bool>(elegirFuente));
            w.fijar([c, id, elegirFuente] { anadirSerie(c, id, elegirFuente); });
        });
    // A single calculated source is enough to show the note, which explains where its history
    // comes from.
    const bool conCalculado = std::any_of(series.begin(), series.end(), [](const SerieGrafica& s) {
        return s.fuente().calculadoId().has_value();
    });
    if (conCalculado) {
        f.espacio(6);
        f.anadir<Ayuda>(
            u"graf_ayuda_calculados"_s, [] { return new Ayuda(QString()); },
            [circular](Ayuda& w) {
                w.fijarTexto(
                    circular ? u"En las circulares, los calculados solo cuentan lo que se va calculando "
                               u"mientras el diagrama está abierto."_s
                             : u"El histórico de un calculado sale del de sus entradas. Las que el cloud "
                               u"no guarda se empiezan a grabar al publicar el diagrama (hasta un mes)."_s);
            });
    }
    return f.tomar();
}

// Puts together the whole section in order: type, series or states, data and appearance. Which
// rows exist depends on the snapshot `g`, so a change of form, split or notes needs a new
// description for rows to appear or disappear.
QList<FilaPropiedades> filasGrafica(const SGI::Controlador& c, const SGI::Puntero& g,
                                    const ElegirFuente& elegirFuente, const ElegirParametro& elegirParametro)
{
    using namespace SGI;
    const QString id = g->id();
    const bool circular = g->forma() == FormaGrafica::circular;
    const bool porEstados = g->porEstados();
    ConstructorFilas f;

    // Adds a switch for one boolean property. `cambio` turns the new position into a set of
    // changes with just that field. The outer lambda captures by reference because it is used only
    // during this call; the inner ones copy, since they run later.
    const auto interruptor = [&](const QString& clave, const QString& etiqueta, bool valor,
                                 std::function<ElementoGrafica::Cambios(bool)> cambio) {
        f.anadir<Interruptor>(
            clave, [etiqueta] { return new Interruptor(etiqueta, false, {}); },
            [c, id, etiqueta, valor, cambio](Interruptor& w) {
                w.fijar(etiqueta, valor, [c, id, cambio](bool v) { cambiar(c, id, cambio(v)); });
            });
    };
    // The control is created empty and receives its options in the second function, so the labels
    // can change while the row is kept. This happens with "Cuenta", whose options depend on the
    // split.
    const auto segmentado = [&](const QString& clave, const QString& etiqueta, int valor,
                                QList<Segmentado::Opcion> opciones, std::function<void(int)> alElegir) {
        f.anadir<Fila>(
            clave, [etiqueta] { return new Fila(etiqueta, new Segmentado(QVariant(), {}, {})); },
            [valor, opciones, alElegir](Fila& w) {
                // The cast relies on the creation function just above, which puts a Segmentado
                // inside the row; the two have to change together.
                static_cast<Segmentado*>(w.control())->fijar(valor, opciones, [alElegir](const QVariant& v) {
                    alElegir(v.toInt());
                });
            });
    };

    // TIPO
    f.titulo(u"TIPO"_s);
    segmentado(u"graf_forma"_s, u"Forma"_s, static_cast<int>(g->forma()),
               opciones<FormaGrafica>(
                   {{FormaGrafica::lineas, u"Líneas"_s}, {FormaGrafica::circular, u"Circular"_s}}),
               [c, id](int v) { cambiar(c, id, {.forma = static_cast<FormaGrafica>(v)}); });
    if (circular) {
        segmentado(u"graf_reparto"_s, u"Reparto"_s, static_cast<int>(g->reparto()),
                   opciones<RepartoCircular>({{RepartoCircular::parametros, u"Parámetros"_s},
                                              {RepartoCircular::estados, u"Estados"_s}}),
                   [c, id](int v) {
                       const auto reparto = static_cast<RepartoCircular>(v);
                       // Goes through graficaConReparto on the current element instead of setting
                       // only the field, so that choosing states on a chart without any also adds
                       // the default pair.
                       cambiar(c, id, [reparto](const Puntero& e) { return graficaConReparto(*e, reparto); });
                   });
        // The same two measures with different names: by states, arranques is called "Veces"
        // because any change into a state counts, not only going from 0 to 1.
        segmentado(u"graf_cuenta"_s, u"Cuenta"_s, static_cast<int>(g->medida()),
                   porEstados ? opciones<MedidaCircular>({{MedidaCircular::arranques, u"Veces"_s},
                                                          {MedidaCircular::tiempoMarcha, u"Tiempo"_s}})
                              : opciones<MedidaCircular>({{MedidaCircular::arranques, u"Arranques"_s},
                                                          {MedidaCircular::tiempoMarcha, u"En marcha"_s}}),
                   [c, id](int v) { cambiar(c, id, {.medida = static_cast<MedidaCircular>(v)}); });
        f.espacio(6);
        f.anadir<Ayuda>(
            u"graf_ayuda_cuenta"_s, [] { return new Ayuda(QString()); },
            [texto = ayudaCuentaGrafica(g->reparto(), g->medida())](Ayuda& w) { w.fijarTexto(texto); });
    }
    f.espacio(16);

    // Las series, o el parámetro y sus estados.
    f.anadir(porEstados ? filasEstados(c, g, elegirParametro) : filasSeries(c, g, elegirFuente));
    f.espacio(16);

    // DATOS
    f.titulo(u"DATOS"_s);
    f.anadir<FilaDesplegable>(
        u"graf_periodo"_s, [] { return new FilaDesplegable(u"Periodo"_s, 150); },
        [c, id, rango = g->rango()](FilaDesplegable& w) {
            QList<OpcionDesplegable<int>> lista;
            for (RangoGraficaDiagrama r : {RangoGraficaDiagrama::unaHora, RangoGraficaDiagrama::tresHoras,
                                           RangoGraficaDiagrama::doceHoras, RangoGraficaDiagrama::unDia,
                                           RangoGraficaDiagrama::unaSemana, RangoGraficaDiagrama::unMes})
                lista.append({static_cast<int>(r), etiquetaRangoGrafica(r), glifoPeriodo});
            // The list uses plain integers, so the chosen option is converted back to the enum
            // here. The values come from the list above, so the conversion gives one of its six
            // periods.
            w.fijar(lista, static_cast<int>(rango),
                    [c, id](int v) { cambiar(c, id, {.rango = static_cast<RangoGraficaDiagrama>(v)}); });
        });
    interruptor(u"graf_filtros"_s, u"Filtros de tiempo"_s, g->filtrosTiempo(),
                [](bool v) { return ElementoGrafica::Cambios{.filtrosTiempo = v}; });
    // The time bar is offered only for lines, and the comparison with the previous period, further
    // down, only for circular charts. Hiding a row does not change the stored value.
    if (!circular)
        interruptor(u"graf_barra"_s, u"Barra de tiempo"_s, g->barraTiempo(),
                    [](bool v) { return ElementoGrafica::Cambios{.barraTiempo = v}; });
    interruptor(u"graf_notas"_s, u"Notas en la gráfica"_s, g->notas(),
                [](bool v) { return ElementoGrafica::Cambios{.notas = v}; });
    // The explanation follows the stored value, so it appears once the switch has been applied and
    // the section is described again.
    if (g->notas()) {
        f.espacio(6);
        f.anadir<Ayuda>(
            u"graf_ayuda_notas"_s, [] { return new Ayuda(QString()); },
            [circular](Ayuda& w) {
                w.fijarTexto(
                    circular
                        ? u"Quien vea el diagrama pulsa una porción y deja una nota sobre ella (\"el C1 "
                          u"estuvo parado por mantenimiento\"). Se ve en los periodos que incluyan el "
                          u"momento en que se escribió. Si al publicar una porción ya no existe, sus "
                          u"notas se borran."_s
                        : u"Quien vea el diagrama pulsa un punto de la gráfica y deja una nota (limpieza "
                          u"de filtros, visita del técnico…). Todos la ven como una chincheta; solo "
                          u"quien la escribió o un administrador puede cambiarla o borrarla."_s);
            });
    }
    if (circular)
        interruptor(u"graf_comparar"_s, u"Comparar con el periodo anterior"_s, g->compararAnterior(),
                    [](bool v) { return ElementoGrafica::Cambios{.compararAnterior = v}; });
    f.espacio(16);

    // ASPECTO
    f.titulo(u"ASPECTO"_s);
    if (circular) {
        interruptor(u"graf_semicirculo"_s, u"Semicírculo"_s, g->semicirculo(),
                    [](bool v) { return ElementoGrafica::Cambios{.semicirculo = v}; });
        f.anadir<Fila>(
            u"graf_icono_centro"_s, [] { return new Fila(u"Icono del centro"_s, new IconoCentroGrafica); },
            [c, id, actual = g->iconoCentro()](Fila& w) {
                // Valid because the creation function of this same row places an
                // IconoCentroGrafica inside it.
                auto* control = static_cast<IconoCentroGrafica*>(w.control());
                // Guarded because the callback outlives this function and the control can be
                // destroyed before the coroutine uses it; elegirIconoCentro then stops without
                // opening the selector.
                QPointer<QWidget> contexto(control);
                control->fijar(
                    definicionIcono(actual),
                    [c, id, actual, contexto] { elegirIconoCentro(c, id, actual, contexto); },
                    [c, id] { cambiar(c, id, {.quitarIconoCentro = true}); });
            });
    } else {
        interruptor(u"graf_area"_s, u"Relleno bajo la línea"_s, g->area(),
                    [](bool v) { return ElementoGrafica::Cambios{.area = v}; });
        interruptor(u"graf_curva"_s, u"Línea suavizada"_s, g->curva(),
                    [](bool v) { return ElementoGrafica::Cambios{.curva = v}; });
    }
    // The row keeps its key in both forms and only its label changes, since circular charts show
    // values per portion and line charts the current value.
    interruptor(u"graf_leyenda"_s, circular ? u"Leyenda con valores"_s : u"Leyenda con valor actual"_s,
                g->mostrarLeyenda(), [](bool v) { return ElementoGrafica::Cambios{.mostrarLeyenda = v}; });
    if (!circular) {
        interruptor(u"graf_ejes"_s, u"Ejes"_s, g->mostrarEjes(),
                    [](bool v) { return ElementoGrafica::Cambios{.mostrarEjes = v}; });
        interruptor(u"graf_cuadricula"_s, u"Cuadrícula"_s, g->mostrarCuadricula(),
                    [](bool v) { return ElementoGrafica::Cambios{.mostrarCuadricula = v}; });
        // Hasta 12 en el deslizador; uno guardado más ancho (el documento admite 20) se queda hasta moverlo.
        f.anadir<Deslizador>(
            u"graf_grosor"_s, [] { return new Deslizador(u"Grosor de línea"_s, 0, 0, 1, {}, {}); },
            [c, id, valor = g->grosorLinea()](Deslizador& w) {
                // The thickness is rounded to whole units: 3.4 is written as 3 and 3.6 as 4. The
                // gesture callback gives the slider a way to announce the start of a drag to the
                // controller.
                w.fijar(
                    valor, 1, 12,
                    [c, id](double v) { cambiar(c, id, {.grosorLinea = std::round(v)}, false); },
                    empezarGesto(c));
            });
    }
    f.espacio(6);
    f.anadir<Ayuda>(
        u"graf_ayuda_editor"_s, [] { return new Ayuda(QString()); },
        [circular](Ayuda& w) {
            w.fijarTexto(circular
                             ? u"En el editor se ve un reparto de muestra; en el visor, el real del periodo, "
                               u"que se refresca solo."_s
                             : u"En el editor se ven curvas de muestra; en el visor, el histórico real (el "
                               u"mismo que la pestaña Control) que se refresca solo."_s);
        });
    return f.tomar();
}

} // namespace FilasSeccionGrafica

// Entry point of the section. An element that is not a chart, or a null pointer, makes the cast
// fail and gives an empty list, so the caller needs no type check of its own.
QList<FilaPropiedades> seccionGrafica(const ContextoSeccion& contexto, const PunteroElemento& elemento)
{
    auto g = std::dynamic_pointer_cast<const ElementoGrafica>(elemento);
    if (!g)
        return {};
    // The controller and the two choosers are copied out of `contexto`, which is only a reference,
    // because the builder below may run after this function has returned.
    const SGI::Controlador c = contexto.controlador;
    const ElegirFuente fuente = contexto.acciones.elegirFuente;
    const ElegirParametro parametro = contexto.acciones.elegirParametro;
    // The builder keeps the element as a shared pointer to const, so the snapshot stays alive and
    // unchanged for as long as the rows may need it.
    return {filaSecciones(u"grafica"_s, [c, g, fuente, parametro] {
        return FilasSeccionGrafica::filasGrafica(c, g, fuente, parametro);
    })};
}

} // namespace Propiedades
