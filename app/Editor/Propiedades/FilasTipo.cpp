/*
 * Implements the controls for an element's type-specific properties: deferred focus of the text
 * field, the figure picker, the outlined button, the typography rows, the size row with its reset,
 * and the two view cards. The widgets show what fijar last gave them, and a user's choice goes out
 * through a callback; the custom-drawn pickers do not move their own selection but wait for the
 * next fijar. Text style changes travel as functions that turn one EstiloTexto into another, so
 * the receiver decides which styles they run on. Animations run only if the Movimiento setting
 * allows them; otherwise the final value is set directly.
 */
#include "FilasTipo.h"

#include "Diagrama/Escena/FormaDiagrama.h"
#include "Diagrama/Escena/ValoresElemento.h"
#include "Editor/Color/SelectorColor.h"
#include "Editor/Comun/TokensPropiedades.h"
#include "Kit/Dialogos/DesplegableEditor.h"
#include "Kit/Tokens.h"
#include "Plataforma/Fuentes/Fuentes.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Movimiento.h"

#include <QAccessible>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;
namespace TP = TokensPropiedades;

namespace FilasTipoInterno {

constexpr std::chrono::milliseconds duracionFigura{160};
constexpr std::chrono::milliseconds duracionVista{200};
constexpr std::chrono::milliseconds duracionEncimaVista{160};
constexpr double escalaEncima = 1.03;

// Asked on each change, so a switch of the setting takes effect from the next transition on.
bool animar()
{
    return !Movimiento::instancia().animacionesDesactivadas();
}

// El dibujo de una figura en un cuadro de `lado`: el contorno de la figura lleno, la línea trazada.
void pintarIconoFigura(QPainter& p, FiguraForma figura, const QRectF& cuadro, const QColor& color)
{
    // Saving the state keeps the pen and render hint set here from leaking into the caller's
    // painting, which goes on with the next tile.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    if (figura == FiguraForma::linea) {
        QPen pluma(color, 2.4);
        pluma.setCapStyle(Qt::RoundCap);
        p.setPen(pluma);
        // The round caps add 1.2 at each end, so the inset of 2 keeps the stroke within the box.
        const double y = cuadro.center().y();
        p.drawLine(QPointF(cuadro.left() + 2, y), QPointF(cuadro.right() - 2, y));
    } else {
        // Como los iconos de la fuente: un margen de 2 de 24 en cada lado.
        const QRectF r = cuadro.adjusted(cuadro.width() / 12, cuadro.height() / 12, -cuadro.width() / 12,
                                         -cuadro.height() / 12);
        // The arrow loses 15 % of the height above and below. In a box of 22, r measures about
        // 18.3, which leaves the arrow about 12.8 high.
        const QRectF dentro =
            figura == FiguraForma::flecha ? r.adjusted(0, r.height() * 0.15, 0, -r.height() * 0.15) : r;
        p.fillPath(caminoForma(figura, dentro, figura == FiguraForma::rectangulo ? 2 : 0), color);
    }
    p.restore();
}

} // namespace FilasTipoInterno

namespace Propiedades {

namespace FTI = FilasTipoInterno;

// ─── Foco del texto ───────────────────────────────────────────────────────────────────────────

void FocoTextoEditor::pedir(const QString& elementoId)
{
    // The request is kept because the field may not exist yet or may still belong to another
    // element. In that case adjuntar, or the field's Show event, completes it later.
    _pendiente = elementoId;
    _intentar();
}

// Drops the request but keeps the field attached, so a later pedir for the same element still
// finds it.
void FocoTextoEditor::cancelar()
{
    _pendiente.reset();
    if (_campo)
        _campo->removeEventFilter(this);
}

// Tells the object which field is on screen and which element it edits. Repeating the same pair
// changes nothing, so it can be called on each rebuild of the panel.
void FocoTextoEditor::adjuntar(QWidget* campo, const QString& elementoId)
{
    if (_campo == campo && _elementoCampo == elementoId)
        return;
    // The old field must stop reporting its Show events before the new one takes its place.
    if (_campo)
        _campo->removeEventFilter(this);
    _campo = campo;
    _elementoCampo = elementoId;
    // El panel enseña ya otro elemento: lo pedido era para el de antes.
    if (_pendiente && *_pendiente != elementoId)
        _pendiente.reset();
    _intentar();
}

// Gives the focus only when there is a request, a field, and both name the same element; otherwise
// the state is left as it is for a later attempt.
void FocoTextoEditor::_intentar()
{
    if (!_pendiente || !_campo || _elementoCampo != *_pendiente)
        return;
    // Recién creado, el campo aún no se ve: lo toma al mostrarse.
    if (!_campo->isVisible()) {
        // Installing a filter that is already there does not duplicate it in Qt, so repeated
        // attempts on a hidden field still leave one.
        _campo->installEventFilter(this);
        return;
    }
    // The filter and the request go before the focus is given, so whatever reacts to the focus
    // change finds nothing pending and the request is served just once.
    _campo->removeEventFilter(this);
    _pendiente.reset();
    _campo->setFocus(Qt::OtherFocusReason);
}

// When Show is delivered the widget already counts as visible, so _intentar goes on to give the
// focus. The event is passed on and not consumed.
bool FocoTextoEditor::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::Show && objeto == _campo)
        _intentar();
    return QObject::eventFilter(objeto, evento);
}

// ─── Selector de figura ───────────────────────────────────────────────────────────────────────

const QList<FiguraForma>& SelectorFigura::figuras()
{
    // The position in this list is the tile's index in the grid and also the index of its
    // animation, so the whole picker follows this order.
    static const QList<FiguraForma> lista = {
        FiguraForma::rectangulo, FiguraForma::elipse,    FiguraForma::triangulo, FiguraForma::trianguloRecto,
        FiguraForma::rombo,      FiguraForma::pentagono, FiguraForma::hexagono,  FiguraForma::estrella,
        FiguraForma::flecha,     FiguraForma::linea};
    return lista;
}

SelectorFigura::SelectorFigura(QWidget* padre) : QWidget(padre)
{
    setCursor(Qt::PointingHandCursor);
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Without this flag a layout would not ask heightForWidth, and the height would not follow the
    // number of rows.
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
    for (int i = 0; i < figuras().size(); ++i) {
        // One animation per figure, in the order of figuras(), runs from 0 for unchosen to 1 for
        // chosen. The starting value is set directly, so the first display has no transition.
        auto* a = new Animacion(FTI::duracionFigura, this);
        connect(a, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
        a->setValor(figuras()[i] == _actual ? 1 : 0);
        _anims.push_back(a);
    }
}

// The callback is stored before the early return, so a rebuild with the same figure still gets the
// new one.
void SelectorFigura::fijar(FiguraForma actual, std::function<void(FiguraForma)> alElegir)
{
    _alElegir = std::move(alElegir);
    if (actual == _actual)
        return;
    _actual = actual;
    for (int i = 0; i < figuras().size(); ++i) {
        const double destino = figuras()[i] == _actual ? 1 : 0;
        // A hidden picker jumps to the final state, so that it does not open in the middle of a
        // transition.
        if (FTI::animar() && isVisible())
            _anims[static_cast<size_t>(i)]->animarHasta(destino);
        else
            _anims[static_cast<size_t>(i)]->setValor(destino);
    }
}

// A row of n tiles has n - 1 gaps, so adding one gap to the width makes a plain division possible.
// If the tile were 40 and the gap 8, a width of 232 would give 240 / 48 = 5 columns. The minimum
// of 1 also protects the divisions by this result in a very narrow widget.
int SelectorFigura::columnas(int ancho) const
{
    return std::max(1, (ancho + separacion) / (ladoAzulejo + separacion));
}

// The tiles run row by row from the left: with 6 columns, index 7 falls in column 1 of row 1,
// counting from 0. Painting, clicks and tooltips share this rectangle, so they cannot disagree.
QRect SelectorFigura::rectAzulejo(int indice) const
{
    const int n = columnas(width());
    return {(indice % n) * (ladoAzulejo + separacion), (indice / n) * (ladoAzulejo + separacion), ladoAzulejo,
            ladoAzulejo};
}

// How far the tile is towards being chosen, from 0 to 1. The index must be one of figuras(), as
// at() throws for any other.
double SelectorFigura::eleccion(int indice) const
{
    return _anims.at(static_cast<size_t>(indice))->valor();
}

int SelectorFigura::heightForWidth(int ancho) const
{
    const int n = columnas(ancho);
    // Rounds the division up: 10 figures in 6 columns give (10 + 5) / 6 = 2 rows, hence two tiles
    // and one gap of height.
    const int filas = (static_cast<int>(figuras().size()) + n - 1) / n;
    return filas * ladoAzulejo + (filas - 1) * separacion;
}

QSize SelectorFigura::sizeHint() const
{
    // The preferred width is six tiles with their five gaps, which puts the ten figures in two
    // rows.
    const int ancho = 6 * ladoAzulejo + 5 * separacion;
    return {ancho, heightForWidth(ancho)};
}

QSize SelectorFigura::minimumSizeHint() const
{
    return {ladoAzulejo, ladoAzulejo};
}

// Returns -1 for a point in a gap or outside the tiles.
int SelectorFigura::indiceEn(QPoint punto) const
{
    for (int i = 0; i < figuras().size(); ++i)
        if (rectAzulejo(i).contains(punto))
            return i;
    return -1;
}

bool SelectorFigura::event(QEvent* evento)
{
    if (evento->type() == QEvent::ToolTip) {
        auto* ayuda = static_cast<QHelpEvent*>(evento);
        const int i = indiceEn(ayuda->pos());
        // Passing the tile's rectangle makes Qt hide the tip when the pointer leaves that tile, so
        // the next one can show its own name. Over a gap the tip is hidden.
        if (i >= 0)
            QToolTip::showText(ayuda->globalPos(), nombreFigura(figuras()[i]), this, rectAzulejo(i));
        else
            QToolTip::hideText();
        return true;
    }
    return QWidget::event(evento);
}

void SelectorFigura::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    for (int i = 0; i < figuras().size(); ++i) {
        const double t = eleccion(i);
        const QRectF r = QRectF(rectAzulejo(i));
        // The border grows from 1 to 1.6 with the choice. The box is inset by half of it, 0.8 when
        // chosen, so the stroke stays within the tile.
        const double borde = 1 + 0.6 * t;
        const QRectF caja = r.adjusted(borde / 2, borde / 2, -borde / 2, -borde / 2);
        p.setPen(QPen(Tokens::mezclar(TP::bordeFigura, TP::acento, t), borde));
        // Fondo: del gris claro al acento al 8 % sobre blanco.
        const QColor fondoElegido = Tokens::mezclar(Tokens::blanco, TP::acento, TP::alfaFiguraElegida);
        p.setBrush(Tokens::mezclar(TP::fondoFigura, fondoElegido.rgba(), t));
        p.drawRoundedRect(caja, 10, 10);
        const QRectF icono(r.center().x() - 11, r.center().y() - 11, 22, 22);
        FTI::pintarIconoFigura(p, figuras()[i], icono, Tokens::mezclar(TP::iconoFigura, TP::acento, t));
    }
}

// The tile under the release decides, and a release in a gap chooses nothing. The callback runs,
// but _actual stays as it is: the highlight moves when fijar brings the new figure.
void SelectorFigura::mouseReleaseEvent(QMouseEvent* evento)
{
    if (evento->button() != Qt::LeftButton)
        return;
    const int i = indiceEn(evento->position().toPoint());
    if (i >= 0 && _alElegir) {
        const auto elegir = _alElegir;
        elegir(figuras()[i]);
    }
}

// ─── Botón de contorno ────────────────────────────────────────────────────────────────────────

BotonContorno::BotonContorno(IconoMaterial icono, QString texto, QWidget* padre)
    : QAbstractButton(padre), _icono(icono)
{
    setText(texto);
    setCursor(Qt::PointingHandCursor);
    // Hover tracking makes Qt repaint on entering and leaving, which the underMouse test in
    // paintEvent depends on.
    setAttribute(Qt::WA_Hover);
    setFont(Tokens::fuente(13, 500));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_alPulsar) {
            // The copy keeps the function alive if the call ends up replacing _alPulsar.
            const auto pulsar = _alPulsar;
            pulsar();
        }
    });
}

// Icon of 18, gap of 8, the text and 32 of side margin: a text 100 wide asks for 158.
QSize BotonContorno::sizeHint() const
{
    return {fontMetrics().horizontalAdvance(text()) + 18 + 8 + 32, 40};
}

void BotonContorno::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(QColor::fromRgba(TP::bordeBotonContorno), 1));
    p.setBrush(underMouse() || isDown() ? Tokens::conAlfa(TP::acento, 0.06) : QColor(Qt::transparent));
    p.drawRoundedRect(r, 10, 10);
    const int anchoTexto = fontMetrics().horizontalAdvance(text());
    // Icon, gap and text are centred as one group. At a width of 200 with a text of 100, the group
    // takes 126, the icon starts at 37 and the text at 63.
    const double total = 18 + 8 + anchoTexto;
    const double x = (width() - total) / 2;
    _icono.pintar(p, QRectF(x, (height() - 18) / 2.0, 18, 18), 18, QColor::fromRgba(TP::acento));
    p.setPen(QColor::fromRgba(TP::acento));
    p.setFont(font());
    // The text starts 26 after the icon's left edge, the icon plus the gap, and has 2 px of slack
    // over its measured width.
    p.drawText(QRectF(x + 26, 0, anchoTexto + 2, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

// ─── Tipografía ───────────────────────────────────────────────────────────────────────────────

const QList<std::optional<QString>>& fuentesTipografia()
{
    // Built on first use and kept for the rest of the run, so the families are read once. The
    // empty first entry stands for the default font.
    static const QList<std::optional<QString>> lista = [] {
        QList<std::optional<QString>> l{std::nullopt};
        for (const QString& familia : Fuentes::familiasDiagrama())
            l.append(familia);
        return l;
    }();
    return lista;
}

FilaFuente::FilaFuente(QWidget* padre) : QWidget(padre)
{
    // Las opciones: el nombre vacío es "Predeterminada"; cada otra en su letra, a 13,5 normal y recta.
    QList<OpcionDesplegable<QString>> opciones;
    // The drop-down works with plain QString values, so an empty string stands for the missing
    // family here, in the handler below and in fijar.
    for (const std::optional<QString>& f : fuentesTipografia()) {
        if (!f) {
            opciones.append({QString(), u"Predeterminada"_s});
            continue;
        }
        const EstiloTexto estilo =
            EstiloTexto(13.5, TP::textoFuente, false, false, AlineacionHorizontal::izquierda,
                        AlineacionVertical::centro, *f);
        opciones.append({*f, *f, IconoMaterial(), estiloTextoDiagrama(estilo).fuente});
    }
    _desplegable = new DesplegableEditor(
        std::optional<QString>(QString()), opciones,
        std::function<void(QString)>([this](const QString& elegida) {
            if (!_alCambiar)
                return;
            const auto cambiar = _alCambiar;
            // Translates back from the drop-down's value: the empty string asks to remove the
            // font, any other to set it. The family is captured by value because the function may
            // run after this handler has returned.
            if (elegida.isEmpty())
                cambiar([](const EstiloTexto& e) { return e.copyWith({.quitarFuente = true}); });
            else
                cambiar([elegida](const EstiloTexto& e) { return e.copyWith({.fuente = elegida}); });
        }),
        // El marcador solo se ve cuando el valor no es ninguna opción, y eso solo pasa con una fuente que no
        // es de la lista: se ve "Predeterminada" y elegirla sí comunica (volver a la opción elegida no).
        u"Predeterminada"_s, 170);
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(new Fila(u"Fuente"_s, _desplegable, this));
}

void FilaFuente::fijar(const std::optional<QString>& fuente, CambioEstiloTexto alCambiar)
{
    _alCambiar = std::move(alCambiar);
    // A style without its own font selects the first option, whose value is the empty string.
    _desplegable->setValor(std::optional<QString>(fuente.value_or(QString())));
}

// Creates the size field, the colour swatch and the two toggles with empty values. The swatch's
// handler is fixed here and reads _alCambiar when used, while the other three get new callbacks in
// fijar.
FilaEstiloTexto::FilaEstiloTexto(QWidget* padre) : QWidget(padre)
{
    _tamano = new CampoNumero(u"Tamaño"_s, 0, {}, 4.0, this);
    _color = new MuestraColor(
        std::nullopt,
        [this](std::optional<QRgb> color) {
            // A text style has a colour in any case, so an empty choice is ignored; the swatch is
            // also created without the option of none.
            if (!color || !_alCambiar)
                return;
            const auto cambiar = _alCambiar;
            cambiar([c = *color](const EstiloTexto& e) { return e.copyWith({.color = c}); });
        },
        false, 36, this);
    _negrita = new Alternar(IconosPanel::negrita, false, {}, u"Negrita"_s, this);
    _cursiva = new Alternar(IconosPanel::cursiva, false, {}, u"Cursiva"_s, this);
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(8);
    capa->addWidget(_tamano, 1);
    capa->addWidget(_color, 0, Qt::AlignVCenter);
    capa->addWidget(_negrita, 0, Qt::AlignVCenter);
    capa->addWidget(_cursiva, 0, Qt::AlignVCenter);
}

// The callback is needed in two places: the member serves the colour swatch, and the copies
// captured below serve the size field and the toggles.
void FilaEstiloTexto::fijar(const EstiloTexto& estilo, CambioEstiloTexto alCambiar)
{
    _alCambiar = alCambiar;
    _tamano->fijar(
        estilo.tamano(),
        [alCambiar](double v) {
            if (alCambiar)
                alCambiar([v](const EstiloTexto& e) { return e.copyWith({.tamano = v}); });
        },
        4.0);
    // Leaves the swatch alone when it already shows this colour.
    if (_color->color() != std::optional<QRgb>(estilo.color()))
        _color->setColor(estilo.color());
    // Cada alternar pone lo contrario de lo que se ve.
    const bool negrita = estilo.negrita();
    // The value to set is fixed from the state on display, not from the style the function
    // receives. If bold is shown as on, running the change over two differing styles turns it off
    // in both.
    _negrita->fijar(
        IconosPanel::negrita, negrita,
        [alCambiar, negrita] {
            if (alCambiar)
                alCambiar([negrita](const EstiloTexto& e) { return e.copyWith({.negrita = !negrita}); });
        },
        u"Negrita"_s);
    const bool cursiva = estilo.cursiva();
    _cursiva->fijar(
        IconosPanel::cursiva, cursiva,
        [alCambiar, cursiva] {
            if (alCambiar)
                alCambiar([cursiva](const EstiloTexto& e) { return e.copyWith({.cursiva = !cursiva}); });
        },
        u"Cursiva"_s);
}

FilaAlineacion::FilaAlineacion(QWidget* padre) : QWidget(padre)
{
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(2);
    const IconoMaterial horizontales[] = {IconosPanel::alinearIzquierda, IconosPanel::alinearCentro,
                                          IconosPanel::alinearDerecha};
    const IconoMaterial verticales[] = {IconosPanel::alinearArriba, IconosPanel::alinearMedio,
                                        IconosPanel::alinearAbajo};
    for (int i = 0; i < 3; ++i) {
        _horizontales[i] = new Alternar(horizontales[i], false, {}, {}, this);
        capa->addWidget(_horizontales[i]);
    }
    // Separates the horizontal group on the left from the vertical one on the right.
    capa->addStretch(1);
    for (int i = 0; i < 3; ++i) {
        _verticales[i] = new Alternar(verticales[i], false, {}, {}, this);
        capa->addWidget(_verticales[i]);
    }
}

void FilaAlineacion::fijar(const EstiloTexto& estilo, CambioEstiloTexto alCambiar)
{
    const IconoMaterial horizontales[] = {IconosPanel::alinearIzquierda, IconosPanel::alinearCentro,
                                          IconosPanel::alinearDerecha};
    const IconoMaterial verticales[] = {IconosPanel::alinearArriba, IconosPanel::alinearMedio,
                                        IconosPanel::alinearAbajo};
    // The index selects the icon and is also cast to the enum, so both icon arrays must follow the
    // order of the enumerators. Unlike bold and italic, a button here sets its own alignment and
    // does not toggle.
    for (int i = 0; i < 3; ++i) {
        const auto h = static_cast<AlineacionHorizontal>(i);
        _horizontales[i]->fijar(horizontales[i], estilo.alineacion() == h, [alCambiar, h] {
            if (alCambiar)
                alCambiar([h](const EstiloTexto& e) { return e.copyWith({.alineacion = h}); });
        });
        const auto v = static_cast<AlineacionVertical>(i);
        _verticales[i]->fijar(verticales[i], estilo.alineacionVertical() == v, [alCambiar, v] {
            if (alCambiar)
                alCambiar([v](const EstiloTexto& e) { return e.copyWith({.alineacionVertical = v}); });
        });
    }
}

// ─── Fila de tamaño ───────────────────────────────────────────────────────────────────────────

namespace {

// El botón de volver al tamaño automático: se funde al aparecer y al irse; oculto no atiende.
class BotonReinicio final : public QAbstractButton
{
public:
    // Starts transparent and disabled. It fades in place and is never taken out of the layout, so
    // its 28 px stay reserved and the slider keeps its width when the button comes and goes.
    explicit BotonReinicio(QWidget* padre)
        : QAbstractButton(padre), _anim(new Animacion(FilaTamano::duracionBoton, this))
    {
        setFixedSize(28, 26);
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::NoFocus);
        setToolTip(u"Tamaño automático"_s);
        setAccessibleName(u"Tamaño automático"_s);
        connect(_anim, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
        _anim->setValor(0);
        setEnabled(false);
    }
    // The enabled state changes at once, even while the fade is still running, so a button on its
    // way out no longer accepts clicks. Being transparent for the mouse, it lets them through to
    // the widget beneath.
    void mostrar(bool visible)
    {
        setEnabled(visible);
        setAttribute(Qt::WA_TransparentForMouseEvents, !visible);
        if (FTI::animar() && isVisible())
            _anim->animarHasta(visible ? 1 : 0);
        else
            _anim->setValor(visible ? 1 : 0);
    }
    double opacidad() const { return _anim->valor(); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        if (_anim->valor() <= 0)
            return;
        QPainter p(this);
        p.setOpacity(_anim->valor());
        IconosPanel::tamanoAutomatico.pintar(p, QRectF(rect()), 18, QColor::fromRgba(TP::iconoMini));
    }

private:
    Animacion* _anim;
};

} // namespace

FilaTamano::FilaTamano(QString etiqueta, QWidget* padre) : QWidget(padre)
{
    // The range from 0 to 1 is a placeholder until fijar brings the real value and limits.
    _deslizador = new Deslizador(std::move(etiqueta), 0, 0, 1, {}, {}, {}, this);
    _reiniciar = new BotonReinicio(this);
    connect(_reiniciar, &QAbstractButton::clicked, this, [this] {
        if (_reiniciar->isEnabled() && _alCambiar) {
            const auto cambiar = _alCambiar;
            // An empty optional tells the receiver to go back to the automatic size, whereas the
            // slider sends a number.
            cambiar(std::nullopt);
        }
    });
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    capa->addWidget(_deslizador, 1);
    capa->addWidget(_reiniciar, 0, Qt::AlignVCenter);
}

// Rounds halves away from zero, so 12.5 becomes 13.
int FilaTamano::redondear(double valor)
{
    return static_cast<int>(std::lround(valor));
}

// With a stored 18 and an automatic 14, the slider shows 18 and the reset button appears. With
// nothing stored it shows 14 without the button, and a stored 14 looks the same, since a reset
// would not change the size.
void FilaTamano::fijar(Datos d)
{
    _alCambiar = d.alCambiar;
    const double mostrado = d.guardado.value_or(d.automatico);
    _deslizador->fijar(
        mostrado, d.minimo, d.maximo,
        [cambiar = d.alCambiar](double v) {
            // The slider works in doubles, but the receiver gets whole sizes: a position of 17.6
            // is sent as 18.
            if (cambiar)
                cambiar(redondear(v));
        },
        [] {});
    // The cast holds because the constructor gives _reiniciar a BotonReinicio; the member's
    // declared type has no mostrar.
    static_cast<BotonReinicio*>(_reiniciar)->mostrar(d.guardado && *d.guardado != d.automatico);
}

// Reads the enabled state and not the opacity, so the answer is already right while the button is
// still fading.
bool FilaTamano::conReinicio() const
{
    return _reiniciar->isEnabled();
}

// ─── Vista de un valor ────────────────────────────────────────────────────────────────────────

QString nombreVista(VistaParametro vista)
{
    return vista == VistaParametro::enLinea ? u"Título a la izquierda"_s : u"Título arriba"_s;
}

// Two separate animations feed the painting: _eleccion for being the current view and _encima for
// the pointer. The card is checkable so that its state also reaches accessibility tools.
TarjetaVista::TarjetaVista(VistaParametro vista, QWidget* padre)
    : QAbstractButton(padre), _vista(vista), _eleccion(new Animacion(FTI::duracionVista, this)),
      _encima(new Animacion(FTI::duracionEncimaVista, this))
{
    setCursor(Qt::PointingHandCursor);
    setFocusPolicy(Qt::NoFocus);
    setText(nombreVista(vista));
    setAccessibleName(nombreVista(vista));
    setCheckable(true);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    _encima->setCurva(Curva::salidaCubica());
    connect(_eleccion, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(_encima, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] {
        // Muestra lo que dice quien la usa, no lo que el clic alterna.
        setChecked(_actual);
        if (_alPulsar) {
            const auto pulsar = _alPulsar;
            pulsar();
        }
    });
}

// The callback and the checked state are refreshed before the early return. That return also asks
// that the animation has reached its end value, so a matching _actual alone is not enough to skip
// the rest.
void TarjetaVista::fijar(bool actual, std::function<void()> alPulsar)
{
    _alPulsar = std::move(alPulsar);
    setChecked(actual);
    if (actual == _actual && _eleccion->valor() == (actual ? 1 : 0))
        return;
    _actual = actual;
    if (FTI::animar() && isVisible())
        _eleccion->animarHasta(actual ? 1 : 0);
    else
        _eleccion->setValor(actual ? 1 : 0);
    // The selection is drawn by hand, so assistive technology is told of the change explicitly.
    QAccessibleEvent cambio(this, QAccessible::StateChanged);
    QAccessible::updateAccessibility(&cambio);
}

// Unlike in fijar, visibility is not tested, since the pointer can only enter a widget that is on
// screen.
void TarjetaVista::enterEvent(QEnterEvent* evento)
{
    QAbstractButton::enterEvent(evento);
    if (FTI::animar())
        _encima->animarHasta(1);
    else
        _encima->setValor(1);
}

void TarjetaVista::leaveEvent(QEvent* evento)
{
    QAbstractButton::leaveEvent(evento);
    if (FTI::animar())
        _encima->animarHasta(0);
    else
        _encima->setValor(0);
}

//   ╭──────────────────────╮  relleno 10 (8 abajo), radio 12; el pictograma en 24 de alto:
//   │  ▬▬▬▬▬      ████     │  en línea, el título (26 × 5) a la izquierda y el valor (18 × 9) a la derecha;
//   │ Título a la izquierda│  apilada, el título (22 × 4), 4 de espacio y el valor (30 × 9), a la izquierda.
//   ╰──────────────────────╯  Debajo, tras 6, el nombre centrado en 11.
void TarjetaVista::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double t = _eleccion->valorCurvado();
    // The current card does not grow under the pointer; the others reach up to 1.03 times their
    // size.
    const double encima = _actual ? 0 : _encima->valorCurvado();
    const double escala = 1 + (FTI::escalaEncima - 1) * encima;
    if (escala != 1) {
        // Moving the origin to the centre and back makes the card grow evenly on all sides and not
        // from its top left corner.
        p.translate(width() / 2.0, height() / 2.0);
        p.scale(escala, escala);
        p.translate(-width() / 2.0, -height() / 2.0);
    }
    const QColor fondoElegido = Tokens::mezclar(Tokens::blanco, TP::acento, TP::alfaVistaElegida);
    // Two blends are chained: the pointer takes the resting background from white to its hover
    // colour, and the choice then takes that result to the chosen background. This way both
    // transitions can overlap without a jump.
    const QColor fondoReposo = Tokens::mezclar(Tokens::blanco, TP::fondoVistaEncima, _encima->valorCurvado());
    const double borde = 1 + 0.5 * t;
    const QRectF caja = QRectF(rect()).adjusted(borde / 2, borde / 2, -borde / 2, -borde / 2);
    p.setPen(QPen(Tokens::mezclar(TP::bordeVista, TP::acento, t), borde));
    p.setBrush(Tokens::mezclar(fondoReposo.rgba(), fondoElegido.rgba(), t));
    p.drawRoundedRect(caja, 12, 12);

    const QRgb c = Tokens::mezclar(TP::pictogramaVista, TP::acento, t).rgba();
    const QRectF dentro = QRectF(rect()).adjusted(10, 10, -10, -8);
    const QRectF pictograma(dentro.left(), dentro.top(), dentro.width(), 24);
    p.setPen(Qt::NoPen);
    const auto barra = [&p](const QRectF& r, QColor color) {
        p.setBrush(color);
        p.drawRoundedRect(r, 2, 2);
    };
    if (_vista == VistaParametro::enLinea) {
        // Both bars are centred on the same line, so each starts half its height above it: 2.5 for
        // the title and 4.5 for the value.
        const double y = pictograma.center().y();
        barra(QRectF(pictograma.left(), y - 2.5, 26, 5), Tokens::conAlfa(c, TP::alfaTituloPictograma));
        barra(QRectF(pictograma.right() - 18, y - 4.5, 18, 9), Tokens::conAlfa(c, TP::alfaValorPictograma));
    } else {
        // The stack is 17 high, so in the pictogram's 24 it starts 3.5 from the top. The value bar
        // begins 8 further down, after the title's 4 and the gap of 4.
        const double alto = 4 + 4 + 9;
        const double y = pictograma.center().y() - alto / 2;
        barra(QRectF(pictograma.left(), y, 22, 4), Tokens::conAlfa(c, TP::alfaTituloPictograma));
        barra(QRectF(pictograma.left(), y + 8, 30, 9), Tokens::conAlfa(c, TP::alfaValorPictograma));
    }
    // The weight changes at once with the selection, while the colour follows the animation.
    QFont letra = Tokens::fuente(11, _actual ? 600 : 500);
    p.setFont(letra);
    p.setPen(Tokens::mezclar(TP::etiquetaVista, TP::acento, t));
    // At the card's fixed height of 64, the pictogram ends at 34, the label starts at 40 and the
    // bottom padding leaves it 16.
    const QRectF rotulo(dentro.left(), pictograma.bottom() + 6, dentro.width(),
                        dentro.bottom() - pictograma.bottom() - 6);
    // Measured with the same font it is drawn in, so a name too long for the card ends in an
    // ellipsis.
    p.drawText(rotulo, Qt::AlignHCenter | Qt::AlignTop,
               QFontMetrics(letra).elidedText(text(), Qt::ElideRight, qFloor(rotulo.width())));
}

SelectorVistaParametro::SelectorVistaParametro(QWidget* padre) : QWidget(padre)
{
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(8);
    auto* rotulo = new QLabel(u"Vista"_s, this);
    rotulo->setFont(Tokens::fuente(13));
    QPalette pal = rotulo->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(TP::etiqueta));
    rotulo->setPalette(pal);
    capa->addWidget(rotulo);
    auto* fila = new QHBoxLayout;
    fila->setSpacing(8);
    for (int i = 0; i < 2; ++i) {
        // The index is cast to the enum here and in fijar, so the values 0 and 1 must be the two
        // views.
        _tarjetas[i] = new TarjetaVista(static_cast<VistaParametro>(i), this);
        // Top padding, pictogram, gap, label and bottom padding add up to 64; paintEvent lays the
        // card out with the same figures, so both have to change together.
        _tarjetas[i]->setFixedHeight(10 + 24 + 6 + 16 + 8);
        fila->addWidget(_tarjetas[i], 1);
    }
    capa->addLayout(fila);
}

// Refreshes both cards, so the one that was current is also released. Their handlers look up
// _alCambiar when clicked and report their own view; the highlight moves when fijar is called
// again with it.
void SelectorVistaParametro::fijar(VistaParametro actual, std::function<void(VistaParametro)> alCambiar)
{
    _alCambiar = std::move(alCambiar);
    for (int i = 0; i < 2; ++i) {
        const auto vista = static_cast<VistaParametro>(i);
        _tarjetas[i]->fijar(vista == actual, [this, vista] {
            if (_alCambiar) {
                const auto cambiar = _alCambiar;
                cambiar(vista);
            }
        });
    }
}

} // namespace Propiedades
