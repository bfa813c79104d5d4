/*
 * Builds the property rows of a parameter element: origin, label, view, icon, sizes, writing,
 * press action and typography. `propiedadesParametro` runs the row builders in panel order over
 * one `ConstructorFilas`, each reading the element as it is now and wiring its widgets to
 * callbacks. Those callbacks don't touch the element they were built from: they go by id through
 * `Edicion::actualizarElemento`, mostly via `EscrituraParametro`, which applies a set of changes
 * to a copy. The controller is held in a `QPointer` because callbacks and the origin dialogs can
 * outlive it. The widgets at the top (`CajaOrigen`, `TarjetaEscritura`, `FilaDecimales`) only show
 * what `fijar` gives them.
 */
#include "ValorParametro.h"

#include "BotonAccion.h"
#include "CamposPropiedades.h"
#include "ContextoSeccion.h"
#include "FilasTipo.h"
#include "SeccionIcono.h"

#include "Diagrama/Documento/Diagrama.h"
#include "Diagrama/Edicion/ActualizarElementos.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Escena/ValoresElemento.h"
#include "Editor/Calculado/DialogoCalculado.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "TokensSeccionIcono.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace TSI = TokensSeccionIcono;

namespace Propiedades {

namespace {

constexpr IconoMaterial glifoEdificioVP{0xea40}; // domain (otra instalación)
constexpr IconoMaterial glifoFuncionVP{0xf866};  // functions
constexpr IconoMaterial glifoCambiarVP{0xe8d4};  // swap_horiz

// Renders an icon to a pixmap that stays sharp on dense screens. The size is in logical units and
// the pixmap in physical ones: side 16 at scale 2 gives 32 x 32 pixels. The ratio has to be set
// before the painter opens, so that the drawing below can keep using logical units.
QPixmap glifoVP(IconoMaterial icono, double lado, QRgb color, qreal escala)
{
    QPixmap px(QSize(qCeil(lado), qCeil(lado)) * escala);
    px.setDevicePixelRatio(escala);
    // A new pixmap starts with undefined contents, so it is cleared before painting.
    px.fill(Qt::transparent);
    QPainter p(&px);
    p.setRenderHint(QPainter::Antialiasing);
    icono.pintar(p, QRectF(0, 0, lado, lado), lado, QColor::fromRgba(color));
    return px;
}

// Una etiqueta de una línea que corta su texto con puntos suspensivos.
class LineaCortadaVP final : public QLabel
{
public:
    using QLabel::QLabel;
    // The full text is kept apart because `text()` holds the shortened version; cutting that one
    // again would lose letters for good when the label grows. The tooltip shows it whole.
    void fijarCompleto(const QString& texto)
    {
        _completo = texto;
        setToolTip(texto);
        cortar();
    }
    // With a minimum width of zero the layout can squeeze the label below its text; otherwise a
    // long name would push the panel wider instead of being cut.
    QSize minimumSizeHint() const override { return {0, QLabel::minimumSizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent* evento) override
    {
        QLabel::resizeEvent(evento);
        cortar();
    }

private:
    void cortar() { setText(fontMetrics().elidedText(_completo, Qt::ElideRight, qMax(0, width()))); }
    QString _completo;
};

using ControladorVP = QPointer<EditorDiagramaController>;

// Turns a set of changes into the function the controller applies to an element. The changes are
// captured by value, since the function may run after the caller's copy is gone. An element that
// is not a parameter comes back as the same pointer, unchanged.
EditorDiagramaController::CambioElemento cambioParametro(ElementoParametro::Cambios cambios)
{
    return [cambios](const PunteroElemento& e) -> PunteroElemento {
        if (auto propio = std::dynamic_pointer_cast<const ElementoParametro>(e))
            return propio->copyWith(cambios);
        return e;
    };
}

// Las categorías que un usuario con permiso puede escribir.
bool categoriaEscribible(const QString& categoria)
{
    // The match is exact, upper case included. An empty category, which is what `cambiarOrigen`
    // leaves on a calculated value, is therefore not writable.
    return categoria == u"SET_POINT" || categoria == u"CONFIG_PARAMETER" || categoria == u"COMMAND";
}

} // namespace

// ─── CajaOrigen ────────────────────────────────────────────────────────────────────────────────

CajaOrigen::CajaOrigen(QWidget* padre)
    : QWidget(padre), _caja(new QWidget(this)), _filaAjena(new QWidget(_caja)),
      _iconoAjena(new QLabel(_filaAjena)), _ajena(new LineaCortadaVP(_filaAjena)),
      _filaTipo(new QWidget(_caja)), _iconoTipo(new QLabel(_filaTipo)),
      _tipo(Propiedades::etiquetaPanel(Tokens::fuente(12), TSI::gris, _filaTipo)),
      _equipo(Propiedades::etiquetaPanel(Tokens::fuente(12), TSI::gris, _caja)),
      _nombre(Propiedades::etiquetaPanel(Tokens::fuente(14, 600), TSI::titulo, _caja)),
      _formula(new QLabel(_caja)), _cambiar(new BotonContorno(glifoCambiarVP, u"Cambiar parámetro"_s, this))
{
    _ajena->setFont(Tokens::fuente(12, 500));
    Propiedades::colorEtiqueta(_ajena, TSI::acento);
    _iconoAjena->setFixedSize(16, 16);
    auto* capaAjena = new QHBoxLayout(_filaAjena);
    capaAjena->setContentsMargins(0, 0, 0, 0);
    capaAjena->setSpacing(6);
    capaAjena->addWidget(_iconoAjena);
    capaAjena->addWidget(_ajena, 1);

    _iconoTipo->setFixedSize(16, 16);
    auto* capaTipo = new QHBoxLayout(_filaTipo);
    capaTipo->setContentsMargins(0, 0, 0, 0);
    capaTipo->setSpacing(6);
    capaTipo->addWidget(_iconoTipo);
    capaTipo->addWidget(_tipo, 1);
    _tipo->setText(u"Parámetro calculado"_s);

    _nombre->setWordWrap(true);
    QFont mono = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    mono.setPixelSize(12);
    _formula->setFont(mono);
    _formula->setTextFormat(Qt::PlainText);
    _formula->setWordWrap(true);
    Propiedades::colorEtiqueta(_formula, TSI::gris);

    auto* capaCaja = new QVBoxLayout(_caja);
    capaCaja->setContentsMargins(12, 10, 12, 10);
    capaCaja->setSpacing(3);
    capaCaja->addWidget(_filaAjena);
    capaCaja->addWidget(_filaTipo);
    capaCaja->addWidget(_equipo);
    capaCaja->addWidget(_nombre);
    capaCaja->addWidget(_formula);

    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(8);
    capa->addWidget(_caja);
    capa->addWidget(_cambiar);
    _cambiar->fijar([this] {
        if (_alCambiar) {
            // The callback is copied before the call: running it may lead back to `fijar`, which
            // replaces `_alCambiar`, and a function must not be destroyed while it runs.
            const auto cambiar = _alCambiar;
            cambiar();
        }
    });
}

// Shows one of three cases: a calculation (type row, name and formula), a parameter of this
// installation (equipment and name) or one from another installation, which adds a row above.
// Every row's visibility is set on each call, so the same box can go from one case to another
// without leftovers.
void CajaOrigen::fijar(const DatosOrigen& d)
{
    const qreal escala = devicePixelRatioF();
    _alCambiar = d.cambiar;
    // Without a callback the button stays visible but disabled, and the tooltip gives the reason.
    _cambiar->setEnabled(static_cast<bool>(d.cambiar));
    _cambiar->setToolTip(d.cambiar ? QString() : u"El editor no tiene el selector de parámetros"_s);

    // The optional carries two facts: no value means the parameter belongs here, while an empty
    // string means it is foreign but the installation's name is not known.
    const bool ajena = !d.calculado && d.otraInstalacion;
    _filaAjena->setVisible(ajena);
    if (ajena) {
        _iconoAjena->setPixmap(glifoVP(glifoEdificioVP, 16, TSI::acento, escala));
        // The constructor creates this label as a `LineaCortadaVP`, and the cast relies on that;
        // change the two together.
        static_cast<LineaCortadaVP*>(_ajena)->fijarCompleto(
            d.otraInstalacion->isEmpty() ? u"De otra instalación"_s
                                         : u"De otra instalación: "_s + *d.otraInstalacion);
    }
    _filaTipo->setVisible(d.calculado);
    if (d.calculado)
        _iconoTipo->setPixmap(glifoVP(glifoFuncionVP, 16, TSI::gris, escala));
    _equipo->setText(d.equipo);
    _equipo->setVisible(!d.calculado && !d.equipo.isEmpty());
    // A calculated origin without a name means that its calculation was not found in the diagram.
    // The colour is set in both branches because the label is reused and would otherwise stay in
    // the accent colour.
    if (d.calculado && !d.nombre) {
        _nombre->setText(u"Cálculo borrado"_s);
        Propiedades::colorEtiqueta(_nombre, TSI::acento);
    } else {
        _nombre->setText(d.nombre.value_or(QString()));
        Propiedades::colorEtiqueta(_nombre, TSI::titulo);
    }
    _formula->setText(d.formula);
    _formula->setVisible(d.calculado && d.nombre && !d.formula.isEmpty());
}

void CajaOrigen::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(TSI::caja));
    // Only the inner box gets the grey background. It is painted here from the box's geometry, so
    // the button under it stays on the panel's own background.
    p.drawRoundedRect(QRectF(_caja->geometry()), 12, 12);
}

// ─── TarjetaEscritura ──────────────────────────────────────────────────────────────────────────

TarjetaEscritura::TarjetaEscritura(QWidget* padre)
    : QWidget(padre), _titulo(Propiedades::etiquetaPanel(Tokens::fuente(13.5, 600), TSI::titulo, this)),
      _interruptor(new Interruptor(QString(), false, {}, this)), _anim(new Animacion(duracion, this))
{
    auto* subtitulo = Propiedades::etiquetaPanel(Tokens::fuente(11.5), TSI::gris, this);
    subtitulo->setWordWrap(true);
    subtitulo->setText(
        u"Solo para usuarios con permiso para modificar controles en esta instalación (y en el "
        u"cloud). Siempre se pide confirmación."_s);
    _titulo->setWordWrap(true);
    auto* textos = new QVBoxLayout;
    textos->setSpacing(3);
    textos->addWidget(_titulo);
    textos->addWidget(subtitulo);
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(14, 12, 12, 12);
    capa->setSpacing(10);
    capa->addLayout(textos, 1);
    capa->addWidget(_interruptor, 0, Qt::AlignTop);
    // Keeps the switch at its own size, so that the texts take the remaining width.
    _interruptor->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(_anim, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

double TarjetaEscritura::tinte() const
{
    return _anim->valorCurvado();
}

void TarjetaEscritura::fijar(const QString& titulo, bool valor, std::function<void(bool)> alCambiar)
{
    _titulo->setText(titulo);
    _interruptor->fijar(QString(), valor, std::move(alCambiar));
    // The animation starts only when the value really changes; a panel refresh with the same value
    // renews title and callback without running the tint again.
    if (valor != _valor) {
        _valor = valor;
        if (valor)
            _anim->adelante();
        else
            _anim->atras();
    }
}

void TarjetaEscritura::paintEvent(QPaintEvent*)
{
    const double t = tinte();
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    // Half a pixel in on every side, so that the 1 px border falls whole inside the widget and is
    // not clipped at its edges.
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The background goes from fully transparent to the accent at 5 %, following the same progress
    // as the border.
    p.setBrush(Tokens::conAlfa(TSI::acento, TSI::alfaTarjeta * t));
    // El borde, del gris claro al acento al 40 %.
    QColor borde = Tokens::mezclar(TSI::borde, TSI::acento, t);
    // Opacity falls from 1 to 0.40 as the tint comes in: at t = 0.5 it is 1 - 0.6 * 0.5 = 0.70.
    borde.setAlphaF(static_cast<float>(1.0 + (TSI::alfaBordeEscritura - 1.0) * t));
    p.setPen(QPen(borde, 1));
    p.drawRoundedRect(r, 12, 12);
}

// ─── FilaDecimales ─────────────────────────────────────────────────────────────────────────────

FilaDecimales::FilaDecimales(QWidget* padre)
    : QWidget(padre),
      _desplegable(new DesplegableEditor(std::optional<int>(-1),
                                         QList<OpcionDesplegable<int>>{{-1, u"Automático"_s},
                                                                       {0, u"Sin decimales"_s},
                                                                       {1, u"1 decimal"_s},
                                                                       {2, u"2 decimales"_s},
                                                                       {3, u"3 decimales"_s}},
                                         std::function<void(int)>([this](int v) {
                                             // The drop-down works with plain integers, so -1
                                             // stands for "automatic" inside it and becomes an
                                             // empty optional here. 0 is a real choice, no
                                             // decimals, and must not be confused with it.
                                             if (!_alCambiar)
                                                 return;
                                             const auto cambiar = _alCambiar;
                                             cambiar(v < 0 ? std::nullopt : std::optional<int>(v));
                                         }),
                                         u"Elegir…"_s, 140))
{
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(new Fila(u"Decimales"_s, _desplegable, this));
}

void FilaDecimales::fijar(std::optional<int> decimales, std::function<void(std::optional<int>)> alCambiar)
{
    _alCambiar = std::move(alCambiar);
    // The reverse of the translation above: no value selects the -1 entry.
    _desplegable->setValor(std::optional<int>(decimales.value_or(-1)));
}

// ─── El cambio de origen ───────────────────────────────────────────────────────────────────────

QCoro::Task<void> cambiarOrigen(QPointer<EditorDiagramaController> c, QString id, ElegirParametro elegir,
                                QPointer<QWidget> contexto)
{
    // Both waits below return to the event loop, where the editor can close or the panel be
    // rebuilt. That is why the parameters are taken by value, living in the coroutine's frame, and
    // why `c` is tested again after each wait before it is used.
    if (!c)
        co_return;
    const QList<ParametroCalculado> calculados = c->diagrama()->calculados();
    // The question of parameter or calculation is asked only if the diagram has calculations; with
    // none, the parameter chooser opens directly.
    if (!calculados.isEmpty()) {
        if (!contexto)
            co_return;
        const std::optional<OrigenValor> origen = co_await elegirOrigenValor(contexto, calculados);
        // An empty answer means the user cancelled, and nothing is written.
        if (!origen || !c)
            co_return;
        // Choosing a calculation ends here. The other alternative falls through to the parameter
        // chooser below.
        if (const auto* calculado = std::get_if<OrigenCalculado>(&*origen)) {
            // The identity of the old parameter is emptied along with its write permission, so the
            // element does not keep pointing at a control it no longer reads. The name is a copy;
            // the origin box looks the current one up by `calculadoId`.
            Edicion::actualizarElemento(*c, id,
                                        cambioParametro({.controlUuid = QString(),
                                                         .parametroId = 0,
                                                         .nombre = calculado->calculado.nombre(),
                                                         .equipo = QString(),
                                                         .categoria = QString(),
                                                         .permitirEscritura = false,
                                                         .calculadoId = calculado->calculado.id()}));
            co_return;
        }
    }
    if (!elegir)
        co_return;
    const std::optional<EleccionParametro> eleccion = co_await elegir();
    if (!eleccion || !c)
        co_return;
    const CategoriaParametro categoria = eleccion->parametro.categoria;
    // Replaces the whole origin in one update. `quitarCalculado` is needed because the rows test
    // `calculadoId` first: if it stayed, the element would still be shown as a calculation.
    // Writing starts allowed for a command only; a set point, for example, begins read-only until
    // its switch is turned on.
    Edicion::actualizarElemento(
        *c, id,
        cambioParametro({.controlUuid = eleccion->control.uuid,
                         .parametroId = eleccion->parametro.id,
                         .nombre = eleccion->parametro.nombre,
                         .equipo = eleccion->control.nombre,
                         .categoria = categoria.codigoCloud(),
                         .permitirEscritura = categoria == CategoriaParametro::comando,
                         .unidad = eleccion->parametro.unidad,
                         .quitarCalculado = true}));
}

// ─── Las filas ─────────────────────────────────────────────────────────────────────────────────

namespace FilasValorParametro {

// Una escritura del valor: sus cambios en un paso (o juntos por `agrupar`).
struct EscrituraParametro
{
    ControladorVP c;
    QString id;
    void operator()(ElementoParametro::Cambios cambios, std::optional<QString> agrupar = {}) const
    {
        // When the editor is gone the write is silently dropped, so the widgets' callbacks need no
        // check of their own.
        if (c)
            Edicion::actualizarElemento(*c, id, cambioParametro(cambios), agrupar);
    }
};

// "ORIGEN": de dónde sale el valor y el botón que lo cambia.
void filasOrigenParametro(ConstructorFilas& f, const ContextoSeccion& contexto, const ElementoParametro& e)
{
    const ControladorVP c = contexto.controlador;
    const QString& id = e.id();
    // El origen.
    f.titulo(u"ORIGEN"_s);
    DatosOrigen origen;
    // The calculation takes precedence: when there is one, the parameter's control and equipment
    // are not consulted.
    if (e.calculadoId()) {
        origen.calculado = true;
        if (c && c->diagrama())
            if (const ParametroCalculado* calc = c->diagrama()->calculado(*e.calculadoId())) {
                // If the calculation is no longer in the diagram this is skipped, and the empty
                // name makes the box say "Cálculo borrado".
                origen.nombre = calc->nombre();
                origen.formula = calc->expresion();
            }
    } else {
        if (c)
            if (const auto ajeno = c->pruebas().controlAjeno(e.controlUuid()))
                origen.otraInstalacion = ajeno->instalacion();
        origen.equipo = e.equipo();
        // A parameter without a name is shown by its number: id 17 gives "Parámetro 17".
        origen.nombre =
            e.nombre().isEmpty() ? u"Parámetro "_s + QString::number(e.parametroId()) : e.nombre();
    }
    // The callback is set only when the context brings a parameter chooser; otherwise
    // `origen.cambiar` stays empty and the box disables its button.
    if (const ElegirParametro elegir = contexto.acciones.elegirParametro) {
        // Everything is captured by value, `id` included though it is a reference here, because
        // the click comes long after this function ends. The returned task can be dropped: a QCoro
        // coroutine starts at once and carries on without it.
        origen.cambiar = [c, id, elegir, anfitrion = contexto.anfitrion] {
            cambiarOrigen(c, id, elegir, anfitrion);
        };
    }
    f.anadir<CajaOrigen>(
        u"origen"_s, [] { return new CajaOrigen; }, [origen](CajaOrigen& w) { w.fijar(origen); });
}

// La etiqueta (o el texto del botón de un comando) y, de un valor, su vista, qué muestra y sus
// decimales.
void filasEtiquetaParametro(ConstructorFilas& f, const ContextoSeccion& contexto, const ElementoParametro& e,
                            const EscrituraParametro& cambiar)
{
    const QString& id = e.id();
    const bool comando = e.esComandoSegunEditor();
    // La etiqueta: tal cual se escribe; en blanco, ninguna.
    f.espacio(12);
    QPointer<FocoTextoEditor> foco = contexto.acciones.focoTexto;
    const QString rotulo = comando ? u"Texto del botón"_s : u"Etiqueta (vacío = nombre)"_s;
    // The key changes with the element, so a text field is not shared between two of them, and
    // also between command and value, because the caption is fixed when the field is built.
    f.anadir<CampoTexto>((comando ? u"texto_boton_"_s : u"etiqueta_"_s) + id,
                         [rotulo] { return new CampoTexto(rotulo, QString(), {}, false, true); },
                         [cambiar, id, foco, texto = e.etiqueta().value_or(QString())](CampoTexto& w) {
                             w.fijar(texto, [cambiar, id](const QString& nuevo) {
                                 // Trimming serves only for the test: "   " removes the label,
                                 // while " T1 " is stored with its spaces. All the branches share
                                 // one grouping key, so that typing a word joins into one undo
                                 // step instead of one per letter.
                                 if (nuevo.trimmed().isEmpty())
                                     cambiar({.quitarEtiqueta = true}, u"etiqueta_"_s + id);
                                 else
                                     cambiar({.etiqueta = nuevo}, u"etiqueta_"_s + id);
                             });
                             if (foco)
                                 foco->adjuntar(w.editor(), id);
                         });

    // View, unit and decimals make sense for a shown value only; a command goes without these
    // rows.
    if (!comando) {
        f.espacio(12);
        f.anadir<SelectorVistaParametro>(
            u"vista"_s, [] { return new SelectorVistaParametro; },
            [cambiar, vista = e.vista()](SelectorVistaParametro& w) {
                w.fijar(vista, [cambiar](VistaParametro v) { cambiar({.vista = v}); });
            });
        f.espacio(8);
        f.anadir<Interruptor>(
            u"mostrar_etiqueta"_s, [] { return new Interruptor(u"Mostrar etiqueta"_s, true, {}); },
            [cambiar, valor = e.mostrarEtiqueta()](Interruptor& w) {
                w.fijar(u"Mostrar etiqueta"_s, valor, [cambiar](bool v) { cambiar({.mostrarEtiqueta = v}); });
            });
        f.anadir<Interruptor>(
            u"mostrar_unidad"_s, [] { return new Interruptor(u"Mostrar unidad"_s, true, {}); },
            [cambiar, valor = e.mostrarUnidad()](Interruptor& w) {
                w.fijar(u"Mostrar unidad"_s, valor, [cambiar](bool v) { cambiar({.mostrarUnidad = v}); });
            });
        f.espacio(4);
        f.anadir<FilaDecimales>(
            u"decimales"_s, [] { return new FilaDecimales; },
            [cambiar, decimales = e.decimales()](FilaDecimales& w) {
                w.fijar(decimales, [cambiar](std::optional<int> d) {
                    // An empty optional inside a change set would look like "leave as it is", so
                    // going back to automatic needs its own flag. The same pair of set and remove
                    // recurs in the rows below.
                    if (d)
                        cambiar({.decimales = *d});
                    else
                        cambiar({.quitarDecimales = true});
                });
            });
    }
}

// El icono vivo, con el valor del propio elemento, y de un comando si se ve su texto.
void filasIconoParametro(ConstructorFilas& f, const ControladorVP& c, const ElementoParametro& e,
                         const EscrituraParametro& cambiar)
{
    const QString& id = e.id();
    const bool comando = e.esComandoSegunEditor();
    const bool conIcono = e.icono().has_value();
    // El icono vivo, con el valor del propio elemento.
    f.espacio(16);
    EntradasIcono icono;
    icono.titulo = u"ICONO"_s;
    icono.ayuda = comando ? u"Un icono vivo al lado del nombre del comando."_s
                          : u"Un icono vivo a la izquierda, que cambia con el valor (0 = apagado, 1 = "
                            u"encendido…)."_s;
    icono.icono = e.icono();
    icono.controlador = c;
    icono.fuentePropia = false;
    // The icon follows the parameter of this very element, so its source comes fixed.
    icono.fuenteFija = referenciaDeParametro(e);
    icono.quitable = true;
    // The grouping key comes from the icon section and is passed on untouched, so that the section
    // decides which edits join into one step.
    icono.alCambiar = [cambiar](std::optional<IconoAsignado> nuevo, std::optional<QString> agrupar) {
        if (nuevo)
            cambiar({.icono = *nuevo}, agrupar);
        else
            cambiar({.quitarIcono = true}, agrupar);
    };
    f.anadir(seccionIcono(u"icono_"_s + id, std::move(icono)));

    // The text can be hidden only when there is an icon to stand for the command. It uses the same
    // `mostrarEtiqueta` field as the label switch of a value.
    if (comando && conIcono) {
        f.espacio(6);
        f.anadir<Interruptor>(
            u"mostrar_texto"_s, [] { return new Interruptor(u"Mostrar el texto"_s, true, {}); },
            [cambiar, valor = e.mostrarEtiqueta()](Interruptor& w) {
                w.fijar(u"Mostrar el texto"_s, valor, [cambiar](bool v) { cambiar({.mostrarEtiqueta = v}); });
            });
    }
}

// "TAMAÑOS": los del nombre, el valor, la unidad y el icono de un valor; el texto y el icono de un
// comando con icono.
void filasTamanosParametro(ConstructorFilas& f, const ControladorVP& c, const ElementoParametro& e,
                           const EscrituraParametro& cambiar)
{
    const QString& id = e.id();
    const bool comando = e.esComandoSegunEditor();
    const bool conIcono = e.icono().has_value();
    // Los tamaños.
    const double tamano = e.estiloTexto().tamano();
    const bool apilada = e.vista() == VistaParametro::apilada;
    // The icon's automatic size follows the text: with text at 20 it is 48 in the stacked view and
    // 36 in the others.
    const double iconoAutomatico = tamano * (apilada ? 2.4 : 1.8);
    QList<FilaPropiedades> tamanos;
    // Rows gather in their own list rather than in `f`, since `seccionTamanos` takes them all
    // together at the end.
    const auto fila = [&tamanos](const QString& clave, const QString& rotulo, FilaTamano::Datos d) {
        tamanos.append(ConstructorFilas::fila<FilaTamano>(
            clave, [rotulo] { return new FilaTamano(rotulo); }, [d](FilaTamano& w) { w.fijar(d); }));
    };
    // El tamaño del valor es el de su estilo: su automático es él mismo.
    const auto cambiarTamanoValor = [c, id](std::optional<int> v) {
        // The value's size has no automatic state to return to, so an empty choice changes
        // nothing.
        if (!v || !c)
            return;
        Edicion::actualizarElemento(
            *c, id,
            [t = *v](const PunteroElemento& el) -> PunteroElemento {
                // The style is read from the element being changed, not from `e`: a colour or
                // weight edited since the panel was built is kept, and only the size is replaced.
                if (auto propio = std::dynamic_pointer_cast<const ElementoParametro>(el))
                    return propio->copyWith({.estiloTexto = propio->estiloTexto().copyWith({.tamano = t})});
                return el;
            },
            u"tam_valor_"_s + id);
    };
    const auto cambiarTamanoIcono = [cambiar, id](std::optional<int> v) {
        if (v)
            cambiar({.tamanoIcono = double(*v)}, u"tam_icono_"_s + id);
        else
            cambiar({.quitarTamanoIcono = true}, u"tam_icono_"_s + id);
    };
    if (!comando) {
        // The name gets a size row only while it is visible. Its automatic size is 0.6 of the
        // value's in the stacked view, 12 for a value at 20, and equal to it otherwise.
        if (e.mostrarEtiqueta())
            fila(u"tam_nombre"_s, u"Nombre"_s,
                 {e.tamanoEtiqueta(), apilada ? tamano * 0.6 : tamano, 6, 200,
                  [cambiar, id](std::optional<int> v) {
                      if (v)
                          cambiar({.tamanoEtiqueta = double(*v)}, u"tam_nombre_"_s + id);
                      else
                          cambiar({.quitarTamanoEtiqueta = true}, u"tam_nombre_"_s + id);
                  }});
        fila(u"tam_valor"_s, u"Valor"_s, {tamano, tamano, 8, 200, cambiarTamanoValor});
        if (e.mostrarUnidad())
            fila(u"tam_unidad"_s, u"Unidad"_s,
                 {e.tamanoUnidad(), tamano, 6, 200, [cambiar, id](std::optional<int> v) {
                      if (v)
                          cambiar({.tamanoUnidad = double(*v)}, u"tam_unidad_"_s + id);
                      else
                          cambiar({.quitarTamanoUnidad = true}, u"tam_unidad_"_s + id);
                  }});
        if (conIcono)
            fila(u"tam_icono"_s, u"Icono"_s, {e.tamanoIcono(), iconoAutomatico, 8, 400, cambiarTamanoIcono});
    } else if (conIcono) {
        // A command's text is drawn at the element's style size, so this row reuses the value's
        // key and callback under another caption.
        if (e.mostrarEtiqueta())
            fila(u"tam_valor"_s, u"Texto"_s, {tamano, tamano, 8, 200, cambiarTamanoValor});
        const Marco m = e.marco();
        // With the text hidden the icon has the frame to itself, and its automatic size is the
        // shorter side: a frame of 120 x 48 gives 48.
        const double automatico = e.mostrarEtiqueta() ? iconoAutomatico : std::min(m.ancho(), m.alto());
        fila(u"tam_icono"_s, u"Icono"_s, {e.tamanoIcono(), automatico, 8, 400, cambiarTamanoIcono});
    }
    // For a command without an icon no branch above adds a row, and the list arrives here empty.
    f.anadir(seccionTamanos(tamanos));
}

// Escribirlo (o por qué no se escribe) y "AL PULSAR".
void filasEscrituraParametro(ConstructorFilas& f, const ContextoSeccion& contexto, const ElementoParametro& e,
                             const EscrituraParametro& cambiar)
{
    const ControladorVP c = contexto.controlador;
    const QString& id = e.id();
    const bool comando = e.esComandoSegunEditor();
    // Escribirlo.
    f.espacio(16);
    // A calculated value is excluded first, whatever its category says, because it is a result and
    // there is nothing to write to.
    if (!e.calculadoId() && categoriaEscribible(e.categoria())) {
        f.anadir<TarjetaEscritura>(
            u"escritura"_s, [] { return new TarjetaEscritura; },
            [cambiar, comando, valor = e.permitirEscritura()](TarjetaEscritura& w) {
                w.fijar(comando ? u"Permitir enviar el comando"_s : u"Permitir cambiar el valor"_s, valor,
                        [cambiar](bool v) { cambiar({.permitirEscritura = v}); });
            });
    } else {
        f.anadir<Ayuda>(
            u"lectura"_s, [] { return new Ayuda(QString()); },
            [calculado = e.calculadoId().has_value()](Ayuda& w) {
                w.fijarTexto(calculado ? u"Calculado: se ve el resultado de su fórmula; no se escribe."_s
                                       : u"Lectura: solo muestra el valor, no se puede modificar."_s);
            });
    }

    // Al pulsar: una acción nueva la pone y ninguna la quita; lo mismo la contraseña.
    f.espacio(16);
    // The action and the password are independent, each with its own set and remove. The help line
    // appears only if writing is allowed, as only then does the action take the place of changing
    // the value.
    EntradasComoBoton boton{
        .accion = e.accion(),
        .contrasena = e.contrasena(),
        .controlador = c,
        .alAccion =
            [cambiar](std::optional<AccionBoton> a) {
                if (a)
                    cambiar({.accion = *a});
                else
                    cambiar({.quitarAccion = true});
            },
        .alContrasena =
            [cambiar](std::optional<ContrasenaBoton> p) {
                if (p)
                    cambiar({.contrasena = *p});
                else
                    cambiar({.quitarContrasena = true});
            },
        .ayuda = e.permitirEscritura() ? u"Al pulsarlo hace esto en lugar de cambiar su valor."_s : QString(),
        .subir = contexto.acciones.subirArchivoBoton,
        .abrir = abrirArchivoBotonEditor(contexto.anfitrion, contexto.acciones.cliente)};
    f.anadir(seccionComoBoton(u"como_boton_"_s + id, std::move(boton)));
}

} // namespace FilasValorParametro

// Builds the complete list for one element from a snapshot of it. `e` is only read during this
// call; what the callbacks need later is copied into them. The order of the calls is the order on
// screen.
QList<FilaPropiedades> propiedadesParametro(const ContextoSeccion& contexto, const ElementoParametro& e)
{
    using namespace FilasValorParametro;
    const ControladorVP c = contexto.controlador;
    const QString& id = e.id();
    const EscrituraParametro cambiar{c, id};
    ConstructorFilas f;
    filasOrigenParametro(f, contexto, e);
    filasEtiquetaParametro(f, contexto, e, cambiar);
    filasIconoParametro(f, c, e, cambiar);
    filasTamanosParametro(f, c, e, cambiar);
    filasEscrituraParametro(f, contexto, e, cambiar);

    // La tipografía: cada cambio es un paso.
    f.espacio(16);
    f.anadir(
        propiedadesTipografia(e.estiloTexto(), [c, id](std::function<EstiloTexto(const EstiloTexto&)> g) {
            if (!c)
                return;
            // The typography section hands over a function instead of a finished style. It is
            // applied to the style the element has at that moment, so two edits in a row add up
            // rather than the second undoing the first. With no grouping key, each one is a
            // separate step.
            Edicion::actualizarElemento(*c, id, [g](const PunteroElemento& el) -> PunteroElemento {
                if (auto propio = std::dynamic_pointer_cast<const ElementoParametro>(el))
                    return propio->copyWith({.estiloTexto = g(propio->estiloTexto())});
                return el;
            });
        }));
    return f.tomar();
}

} // namespace Propiedades
