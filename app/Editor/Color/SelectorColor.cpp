/*
 * Runs the colour picker dialog and the swatch button that opens it. The dialog's state is one HSV
 * colour plus the flag _ninguno; the controls change it through cambiar or quitarColor, and
 * refrescar then pushes it back to them all. Applying hands over a ColorElegido, whose colour may
 * be empty to mean "no colour", while cancelling hands over nothing, so callers can tell the two
 * apart. mostrarSelectorColor wraps the dialog in its frame and awaits the answer, which
 * MuestraColor passes to its callback. Coroutines check that their widget is still alive after
 * each wait.
 */
#include "SelectorColor.h"

#include "ControlesColor.h"
#include "Cuentagotas.h"
#include "PintoresColor.h"

#include "Kit/Dialogos/DialogoEditor.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "Plataforma/Toolkit/Ruta.h"
#include "TokensSelectorColor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

using namespace std::chrono_literals;
using namespace ControlesColor;

namespace {

namespace TC = TokensSelectorColor;

// Starting point of the controls when there is no initial colour. If choosing none is not allowed
// either, it is also what color() returns until something changes.
constexpr QRgb colorPorDefecto = TC::acento;
constexpr double opacidadSinColor = 0.35;

QString porcentaje(double x)
{
    return QString::number(std::lround(x * 100)) + u'%';
}

} // namespace

const QList<QRgb>& paletaSelectorColor()
{
    // Built on the first call and kept for the whole run, so the returned reference stays valid.
    static const QList<QRgb> paleta(std::begin(TC::paleta), std::end(TC::paleta));
    return paleta;
}

// --- SelectorColorDialog ---

SelectorColorDialog::SelectorColorDialog(std::optional<QRgb> inicial, bool permitirNinguno,
                                         ZonaCuentagotas* zona,
                                         std::function<void(std::optional<ColorElegido>)> cerrar,
                                         QWidget* padre)
    : QWidget(padre), _hsv(hsvDeArgb(inicial.value_or(colorPorDefecto))),
      _ninguno(!inicial && permitirNinguno), _inicial(inicial), _zona(zona), _cerrar(std::move(cerrar)),
      _atenuar(new Animacion(200ms, this))
{
    // _ninguno starts true only when there is no initial colour and none is allowed; _hsv always
    // holds a real colour, so the bars and the wheel have something to show in both cases.
    setObjectName(QStringLiteral("SelectorColor"));
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    // Only hue and saturation are taken from the wheel; brightness and opacity stay as the bars
    // left them.
    _rueda = new RuedaCromatica(
        220, [this](HsvA h) { cambiar(_hsv.conTono(h.tono).conSaturacion(h.saturacion)); });
    columna->addWidget(_rueda, 0, Qt::AlignHCenter);
    // The value is set before the connection exists, so the handler does not run for it and the
    // starting opacity is set by hand below. The handler maps t = 0 to 1 and t = 1 to 0.35.
    _atenuar->setValor(_ninguno ? 1 : 0);
    connect(_atenuar, &Animacion::cambiado, this,
            [this](double t) { _rueda->setOpacidad(1 - (1 - opacidadSinColor) * t); });
    _rueda->setOpacidad(_ninguno ? opacidadSinColor : 1);

    // Half a knob, 11, comes off the 18 and leaves 7: at full saturation the knob's centre lies on
    // the rim and half of it sticks out.
    columna->addSpacing(18 - static_cast<int>(PintoresColor::diametroPomo / 2));
    _brillo = new FilaBarra(
        QStringLiteral("Brillo"),
        [this](const QRectF& r) {
            // The gradient is built from _hsv each time it is asked for, so it follows the current
            // hue and saturation. It ends in the colour at full brightness and opaque, whatever
            // the other bar says.
            QLinearGradient g(r.topLeft(), r.topRight());
            g.setColorAt(0, QColor::fromRgba(Tokens::negro));
            g.setColorAt(1, QColor::fromRgba(argbDeHsv(_hsv.conValor(1).conAlfa(1))));
            return QBrush(g);
        },
        false, [this](double v) { cambiar(_hsv.conValor(v)); });
    columna->addWidget(_brillo);
    columna->addSpacing(12);
    _opacidad = new FilaBarra(
        QStringLiteral("Opacidad"),
        [this](const QRectF& r) {
            QLinearGradient g(r.topLeft(), r.topRight());
            g.setColorAt(0, QColor::fromRgba(argbDeHsv(_hsv.conAlfa(0))));
            g.setColorAt(1, QColor::fromRgba(argbDeHsv(_hsv.conAlfa(1))));
            return QBrush(g);
        },
        true, [this](double a) { cambiar(_hsv.conAlfa(a)); });
    columna->addWidget(_opacidad);

    columna->addSpacing(16);
    auto* filaHex = new QHBoxLayout;
    filaHex->setSpacing(8);
    // The field supplies only RGB, so the current opacity is kept: with alpha 0.5, typing 00FF00
    // gives green at 0.5. Coming from "no colour" there is no opacity to keep and the result is
    // opaque.
    _campo = new CampoHex(
        [this](quint32 n) { cambiar(hsvDeArgb(0xFF000000u | n).conAlfa(_ninguno ? 1.0 : _hsv.alfa)); },
        [this] { aplicarColor(); });
    filaHex->addWidget(_campo, 1);
    // Without a zone there is nothing to sample, so the button is not created.
    if (_zona) {
        _cuentagotas = new BotonCuentagotas([this] { usarCuentagotas(); });
        filaHex->addWidget(_cuentagotas);
    }
    columna->addLayout(filaHex);

    columna->addSpacing(18);
    auto* filaPaleta = new QHBoxLayout;
    filaPaleta->addWidget(new Seccion(QStringLiteral("PALETA")), 1, Qt::AlignTop);
    if (permitirNinguno) {
        _sinColor = new BotonSinColor([this] { quitarColor(); });
        filaPaleta->addWidget(_sinColor, 0, Qt::AlignTop);
    }
    columna->addLayout(filaPaleta);
    _paleta = new Muestras(
        paletaSelectorColor(), [this](QRgb c) { return color() && mismoRgb(c, *color()); },
        [this](QRgb c) { elegir(c); });
    columna->addWidget(_paleta);

    const auto recientes = RecientesColor::lista();
    if (!recientes.isEmpty()) {
        columna->addSpacing(14);
        columna->addWidget(new Seccion(QStringLiteral("RECIENTES")));
        // Recents are marked by comparing the full value, alpha included, and chosen with their
        // own opacity: the same red at 50 % and at 100 % are two different entries.
        _recientes = new Muestras(
            recientes, [this](QRgb c) { return color() == c; }, [this](QRgb c) { elegir(c, false); });
        columna->addWidget(_recientes);
    }

    // El título y la vista antes/ahora van en la cabecera de la tarjeta (ver mostrarSelectorColor).
    _antesAhora = new AntesAhora(_inicial, this);
    // The buttons are created here because they act on the dialog's state, but constructorSelector
    // places them among the frame's actions.
    _aplicar = new BotonDialogoPrincipal(
        QStringLiteral("Aplicar"), [this] { aplicarColor(); }, {}, this);
    _cancelar = new BotonDialogoSecundario(
        QStringLiteral("Cancelar"),
        [this] {
            if (_cerrar)
                _cerrar(std::nullopt);
        },
        this);
    _campo->linea()->setText(hexColor(color()));
    // Un clic en la rueda o en una barra no quita el foco al campo: Qt, al pulsar un widget que no lo
    // toma, sube hasta el primer antecesor que sí (la ruta del diálogo) salvo que pase antes por uno
    // cuyo delegado ya lo tenga. Las muestras y los botones sí lo toman: tras elegir una, el campo
    // enseña su color.
    setFocusProxy(_campo->linea());
    // Goes last because refrescar uses the controls created above.
    refrescar();
}

// Single source of the result: the preview, the field, the marks and aplicarColor all ask here, so
// _ninguno hides _hsv everywhere at once.
std::optional<QRgb> SelectorColorDialog::color() const
{
    if (_ninguno)
        return std::nullopt;
    return argbDeHsv(_hsv);
}

double SelectorColorDialog::opacidadRueda() const
{
    return _rueda->opacidad();
}

// Only pushes state outwards and never changes _hsv or _ninguno. _sinColor and _recientes are
// optional, hence their checks.
void SelectorColorDialog::refrescar()
{
    _rueda->setHsv(_hsv);
    _brillo->setValor(_hsv.valor, porcentaje(_hsv.valor), argbDeHsv(_hsv.conAlfa(1)));
    _opacidad->setValor(_hsv.alfa, porcentaje(_hsv.alfa), argbDeHsv(_hsv));
    if (_sinColor)
        _sinColor->setActivo(_ninguno);
    _antesAhora->setAhora(color());
    _paleta->refrescar();
    if (_recientes)
        _recientes->refrescar();
    // Forwards dims the wheel down to 0.35 and backwards restores it.
    _ninguno ? _atenuar->adelante() : _atenuar->atras();
}

void SelectorColorDialog::cambiar(const HsvA& hsv)
{
    _hsv = hsv;
    // Touching a control counts as choosing a colour, so it leaves the "no colour" state.
    _ninguno = false;
    refrescar();
    // Mientras el usuario escribe en el campo, los demás controles no le reescriben el texto.
    if (!_campo->linea()->hasFocus()) {
        // Blocks textChanged while the text is written from code, so that nothing connected to the
        // line takes it for something the user typed.
        const QSignalBlocker bloqueo(_campo->linea());
        _campo->linea()->setText(hexColor(color()));
    }
}

void SelectorColorDialog::elegir(QRgb c, bool conservarOpacidad)
{
    // With a current alpha of 0.5 and an opaque c, keeping the opacity gives 0.5 and not keeping
    // it gives 255 / 255 = 1. From "no colour" the alpha of c is used in either case.
    const double alfa = conservarOpacidad && !_ninguno ? _hsv.alfa : qAlpha(c) / 255.0;
    cambiar(hsvDeArgb(c).conAlfa(alfa));
}

void SelectorColorDialog::quitarColor()
{
    // _hsv is left alone: moving a bar afterwards goes on from the last colour instead of starting
    // from scratch.
    _ninguno = true;
    refrescar();
    if (!_campo->linea()->hasFocus()) {
        const QSignalBlocker bloqueo(_campo->linea());
        _campo->linea()->clear();
    }
}

void SelectorColorDialog::aplicarColor()
{
    const auto c = color();
    // "No colour" is not noted among the recents, but it does close the dialog with an answer: a
    // ColorElegido with no colour inside.
    if (c)
        RecientesColor::apuntar(*c);
    if (_cerrar)
        _cerrar(ColorElegido{c});
}

QCoro::Task<> SelectorColorDialog::usarCuentagotas()
{
    // The dialog may be destroyed while the eyedropper is open, so after co_await nothing goes
    // through this until yo has been checked.
    QPointer<SelectorColorDialog> yo(this);
    QPointer<ZonaCuentagotas> zona = _zona;
    if (!zona)
        co_return;
    const auto c = co_await zona->elegirColor(this);
    if (!yo || !c)
        co_return;
    // Solo si el diálogo sigue abierto.
    Navegador* navegador = Navegador::raizDe(yo);
    Ruta* ruta = navegador ? navegador->rutaDe(yo) : nullptr;
    // The sampled colour goes the same way as a swatch, through elegir, and is dropped if the
    // dialog is no longer the active route.
    if (ruta && ruta->activa())
        yo->elegir(*c);
}

// --- mostrarSelectorColor ---

namespace {

// El contenido del diálogo (fuera de la corrutina: su marco guarda solo la función).
ConstructorDialogoEditor constructorSelector(ZonaCuentagotas* zona, std::optional<QRgb> inicial,
                                             bool permitirNinguno)
{
    // The returned function may run after the zone has gone; a QPointer then gives null and the
    // dialog comes up without an eyedropper.
    QPointer<ZonaCuentagotas> zonaViva(zona);
    return [=](ContextoDialogoEditor d) -> QWidget* {
        auto* selector =
            new SelectorColorDialog(inicial, permitirNinguno, zonaViva, [d](std::optional<ColorElegido> r) {
                // Closing with a value and closing without one are different answers: the first
                // one covers "no colour" too.
                if (r)
                    d.cerrar(*r);
                else
                    d.cerrar();
            });
        auto* marco = new MarcoDialogoEditor({.icono = {},
                                              .titulo = QStringLiteral("Color"),
                                              .subtitulo = std::nullopt,
                                              .contenido = selector,
                                              .acciones = {selector->cancelar(), selector->aplicar()},
                                              .anchoMaximo = 380,
                                              .peligro = false});
        // Cabecera del selector: sin azulejo, el título a 18 y la vista antes/ahora a su derecha.
        marco->azulejo()->hide();
        marco->etiquetaTitulo()->setFont(Tokens::fuente(18, 700));
        if (auto* cabecera = marco->etiquetaTitulo()->parentWidget()) {
            // Walks the nested layouts until it finds the one that holds the tile directly; the
            // lambda receives itself as yo because it cannot call itself by name. Hiding the tile
            // does not take it out of its layout, so it still works as a landmark for the title
            // row.
            const auto buscar = [&](auto&& yo, QLayout* capa) -> QBoxLayout* {
                for (int i = 0; capa && i < capa->count(); ++i) {
                    QLayoutItem* item = capa->itemAt(i);
                    if (item->widget() == marco->azulejo())
                        return qobject_cast<QBoxLayout*>(capa);
                    if (item->layout())
                        if (auto* l = yo(yo, item->layout()))
                            return l;
                }
                return nullptr;
            };
            // addWidget appends at the end of the row and moves the preview from the selector to
            // the header.
            if (auto* fila = buscar(buscar, cabecera->layout()))
                fila->addWidget(selector->antesAhora(), 0, Qt::AlignVCenter);
        }
        return marco;
    };
}

} // namespace

QCoro::Task<std::optional<ColorElegido>> mostrarSelectorColor(QWidget* contexto, ZonaCuentagotas* zona,
                                                              std::optional<QRgb> inicial,
                                                              bool permitirNinguno)
{
    co_return co_await mostrarDialogoEditor<ColorElegido>(contexto,
                                                          constructorSelector(zona, inicial, permitirNinguno),
                                                          QStringLiteral("Cerrar selector de color"));
}

// --- MuestraColor ---

MuestraColor::MuestraColor(std::optional<QRgb> c, std::function<void(std::optional<QRgb>)> alCambiar,
                           bool permitirNinguno, int tamano, QWidget* padre)
    : QAbstractButton(padre), _color(c), _alCambiar(std::move(alCambiar)), _permitirNinguno(permitirNinguno),
      _tamano(tamano), _encima(new Animacion(160ms, this))
{
    // The same curve both ways, so growing and shrinking ease out alike.
    _encima->setCurva(Curva::salidaCubica());
    _encima->setCurvaInversa(Curva::salidaCubica());
    connect(_encima, &Animacion::cambiado, this, [this] { update(); });
    setCursor(Qt::PointingHandCursor);
    setFixedSize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, [this] { abrir(); });
}

// Does not call _alCambiar: that callback is only for a choice made in the dialog, so an owner can
// set the colour from it without a loop.
void MuestraColor::setColor(std::optional<QRgb> c)
{
    _color = c;
    update();
}

QSize MuestraColor::sizeHint() const
{
    // Sitio para crecer un 8 % y para la sombra.
    const int lado = _tamano + 2 * 6;
    // A swatch of 40 takes up 52. On hover it grows to 40 × 1.08 = 43.2, which leaves 4.4 on each
    // side for the shadow.
    return {lado, lado};
}

void MuestraColor::enterEvent(QEnterEvent* evento)
{
    _encima->adelante();
    QAbstractButton::enterEvent(evento);
}

void MuestraColor::leaveEvent(QEvent* evento)
{
    _encima->atras();
    QAbstractButton::leaveEvent(evento);
}

void MuestraColor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    const double t = _encima->valorCurvado();
    const double l = _tamano * (1 + 0.08 * t);
    // Grows from the centre, since half of l is taken off on both axes, and within the fixed size,
    // so the neighbouring widgets do not move.
    pintarCuadro(p, QRectF(width() / 2.0 - l / 2, height() / 2.0 - l / 2, l, l), _color, 0, t);
}

QCoro::Task<> MuestraColor::abrir()
{
    QPointer<MuestraColor> yo(this);
    // The zone is looked up among this swatch's ancestors; outside of one it is null and the
    // dialog has no eyedropper button.
    const auto r =
        co_await mostrarSelectorColor(this, ZonaCuentagotas::maybeOf(this), _color, _permitirNinguno);
    // An empty r means the dialog was cancelled and the callback is not called. _color does not
    // change here: the swatch shows the new colour once its owner calls setColor.
    if (yo && r && yo->_alCambiar)
        yo->_alCambiar(r->color);
}
