/*
 * Builds the part of the properties panel where a screen's proportion is chosen: a row of chips
 * that wraps, two fields for a custom ratio, and a warning about elements that leave the canvas.
 * SeccionProporcion::actualizar drives it all: it reads the controller's current screen and pushes
 * the result down to the child widgets through their fijar and mostrar methods. A click or a typed
 * number travels the other way, through callbacks that apply a change on the controller or flip
 * the custom flag and then refresh. The widgets remember what they showed last, so a refresh with
 * the same data starts no transition, and first values appear without one.
 */
#include "ProporcionSeccion.h"

#include "CamposPropiedades.h"

#include "Diagrama/Edicion/ComandosArrastre.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Exportar/ProporcionPantalla.h"
#include "Editor/Comun/TokensPropiedades.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "TokensPantallaPropiedades.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <cmath>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace TPP = TokensPantallaPropiedades;

namespace ProporcionSeccionInterno {

constexpr IconoMaterial marcoFuera{0xe3c2}; // crop_free
constexpr int separacionFichas = 6;
// Longest side of the drawn shape. sizeHint and paintEvent of the chip reserve the same 18 px with
// literals of their own, so the three must change together.
constexpr double ladoFigura = 18;

// Linear interpolation with no clamping: t = 0 gives a, t = 1 gives b, and mezcla(18, 10, 0.5)
// gives 14.
double mezcla(double a, double b, double t)
{
    return a + (b - a) * t;
}

// El botón de texto del aviso: en el acento, con un velo bajo el puntero.
class BotonTextoAviso final : public QAbstractButton
{
public:
    explicit BotonTextoAviso(QWidget* padre) : QAbstractButton(padre)
    {
        setCursor(Qt::PointingHandCursor);
        // paintEvent looks at underMouse(), so the button needs a repaint when the pointer enters
        // or leaves; this attribute makes Qt request it.
        setAttribute(Qt::WA_Hover);
        setFont(Tokens::fuente(12.5, 600));
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    }
    // Eight pixels on each side of the text: 80 px of text make a button 96 px wide. With the
    // Fixed policy this hint is the size a layout gives it.
    QSize sizeHint() const override { return {fontMetrics().horizontalAdvance(text()) + 16, 28}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || isDown()) {
            p.setPen(Qt::NoPen);
            p.setBrush(Tokens::conAlfa(TPP::acento, 0.08));
            p.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        p.setPen(QColor::fromRgba(TPP::acento));
        p.setFont(font());
        p.drawText(rect(), Qt::AlignCenter, text());
    }
};

} // namespace ProporcionSeccionInterno

namespace PSI = ProporcionSeccionInterno;

namespace Propiedades {

// ─── Plegado ────────────────────────────────────────────────────────────────────────────────────

PlegadoAnimado::PlegadoAnimado(QWidget* contenido, QWidget* padre, std::chrono::milliseconds duracion)
    : QWidget(padre), _contenido(contenido), _anim(new Animacion(duracion, this))
{
    _anim->setCurva(Curva::salidaCubica());
    _anim->setCurvaInversa(Curva::salidaCubica());
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The height depends on the width because the content may wrap its text, so layouts have to
    // ask heightForWidth and not just sizeHint.
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
    _contenido->setParent(this);
    // The content sits in no layout of this widget, so its own changes of size are picked up by
    // watching its events.
    _contenido->installEventFilter(this);
    _contenido->hide();
    // Each step changes the height this widget asks for. The parent layout then moves whatever is
    // below, which is what makes the fold visible.
    connect(_anim, &Animacion::cambiado, this, [this] {
        updateGeometry();
        colocar();
    });
    // The last pass settles visibility: once closed and at fraction 0, colocar hides the content.
    connect(_anim, &Animacion::terminada, this, [this] {
        updateGeometry();
        colocar();
    });
}

// Takes ownership of the new content and disposes of the old one. Passing the current content
// again does nothing, otherwise it would be deleted while still in use.
void PlegadoAnimado::cambiarContenido(QWidget* contenido)
{
    if (contenido == _contenido)
        return;
    _contenido->removeEventFilter(this);
    _contenido->hide();
    // Deletion waits for the event loop, so a handler of the old content that is still running can
    // finish first.
    _contenido->deleteLater();
    _contenido = contenido;
    _contenido->setParent(this);
    _contenido->installEventFilter(this);
    // setParent leaves a widget hidden, so colocar has to run afterwards to show the new content
    // if the fold is open.
    colocar();
    updateGeometry();
}

void PlegadoAnimado::mostrar(bool abierto)
{
    // The first call must get past the equality test below even when the state already matches,
    // because it is the one that sets the starting value of the animation.
    const bool primera = _primera;
    _primera = false;
    if (abierto == _abierto && !primera)
        return;
    _abierto = abierto;
    // Lo que ya está al aparecer no se anima: solo los cambios.
    if (primera)
        _anim->setValor(abierto ? 1 : 0);
    else if (abierto)
        _anim->adelante();
    else
        _anim->atras();
    // When opening, _abierto is already true here, so the content becomes visible before the
    // fraction has left 0.
    colocar();
    updateGeometry();
}

double PlegadoAnimado::fraccion() const
{
    return _anim->valorCurvado();
}

int PlegadoAnimado::altoNatural(int ancho) const
{
    return _contenido->hasHeightForWidth() ? _contenido->heightForWidth(ancho)
                                           : _contenido->sizeHint().height();
}

int PlegadoAnimado::heightForWidth(int ancho) const
{
    // Rounding up keeps at least one pixel while the fold is moving: a natural height of 41 at
    // half way gives 20.5, so 21.
    return static_cast<int>(std::ceil(altoNatural(ancho) * fraccion()));
}

QSize PlegadoAnimado::sizeHint() const
{
    // Before it has a width of its own, the height is worked out for the width the content
    // prefers.
    const int ancho = width() > 0 ? width() : _contenido->sizeHint().width();
    return {_contenido->sizeHint().width(), heightForWidth(ancho)};
}

void PlegadoAnimado::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    colocar();
}

bool PlegadoAnimado::eventFilter(QObject* objeto, QEvent* evento)
{
    // The event is only observed: the base class result is returned, so the content still receives
    // it and lays itself out.
    if (objeto == _contenido && evento->type() == QEvent::LayoutRequest)
        updateGeometry();
    return QWidget::eventFilter(objeto, evento);
}

void PlegadoAnimado::colocar()
{
    // The content keeps its full natural height throughout. This widget is the one that shrinks,
    // and as the parent it clips the lower part, so nothing inside is squeezed during the fold.
    _contenido->setGeometry(0, 0, width(), altoNatural(width()));
    // Cerrado del todo, fuera del orden del foco y del puntero.
    _contenido->setVisible(fraccion() > 0 || _abierto);
}

// ─── Ficha ──────────────────────────────────────────────────────────────────────────────────────

ChipProporcion::ChipProporcion(QWidget* padre)
    : QAbstractButton(padre), _encima(new Animacion(180ms, this)), _eleccion(new Animacion(180ms, this)),
      _figura(new Animacion(260ms, this))
{
    _encima->setCurva(Curva::salida());
    _eleccion->setCurva(Curva::salida());
    _figura->setCurva(Curva::salidaCubica());
    setCursor(Qt::PointingHandCursor);
    setFont(Tokens::fuente(12.5, 500));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // The three animations run independently (pointer, choice and shape); paintEvent reads all
    // their values, so a step of any of them just asks for a repaint.
    for (Animacion* a : {_encima, _eleccion, _figura})
        connect(a, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (_alPulsar) {
            // The callback is copied before it runs because it can end up in fijar on this same
            // chip, which replaces _alPulsar. Calling the member directly would destroy the
            // function during its own execution.
            const auto pulsar = _alPulsar;
            pulsar();
        }
    });
}

// Fits the ratio into the square by its longer side: 16 by 9 gives 18 × 10.125, and 9 by 16 gives
// 10.125 × 18. A side of zero or less falls back to the full square and avoids the division.
QSizeF ChipProporcion::figuraPara(double ancho, double alto)
{
    if (ancho <= 0 || alto <= 0)
        return {PSI::ladoFigura, PSI::ladoFigura};
    const double razon = ancho / alto;
    if (razon >= 1)
        return {PSI::ladoFigura, PSI::ladoFigura / razon};
    return {PSI::ladoFigura * razon, PSI::ladoFigura};
}

void ChipProporcion::fijar(const QString& texto, double ancho, double alto, const QString& ayuda,
                           bool elegida, std::function<void()> alPulsar)
{
    _alPulsar = std::move(alPulsar);
    if (text() != texto) {
        setText(texto);
        updateGeometry();
    }
    setToolTip(ayuda);
    const QSizeF figura = figuraPara(ancho, alto);
    // An empty target means no shape has been set yet, so the first one appears in place with no
    // animation.
    if (_figuraHasta.isEmpty()) {
        _figuraDesde = _figuraHasta = figura;
        _figura->setValor(1);
    } else if (figura != _figuraHasta) {
        // If the shape changes halfway through, the new transition starts from what is on screen
        // now. Going from 18 to 10 wide and interrupted at 0.5, it restarts from 14. This has to
        // be computed before _figuraHasta is replaced and the animation goes back to 0, or the
        // shape would jump.
        const double t = _figura->valorCurvado();
        _figuraDesde = QSizeF(PSI::mezcla(_figuraDesde.width(), _figuraHasta.width(), t),
                              PSI::mezcla(_figuraDesde.height(), _figuraHasta.height(), t));
        _figuraHasta = figura;
        _figura->setValor(0);
        _figura->adelante();
    }
    // _primera forces this block on the first call, so that the weight and the animation value are
    // set even if the chip starts unchosen.
    if (elegida != _elegida || _primera) {
        _elegida = elegida;
        QFont f = font();
        f.setWeight(elegida ? QFont::DemiBold : QFont::Medium);
        setFont(f);
        // The heavier weight changes the width of the text, and sizeHint measures with this font,
        // so the row has to be laid out again.
        updateGeometry();
        if (_primera)
            _eleccion->setValor(elegida ? 1 : 0);
        else if (elegida)
            _eleccion->adelante();
        else
            _eleccion->atras();
    }
    _primera = false;
    update();
}

QSize ChipProporcion::sizeHint() const
{
    // Relleno 8 a la izquierda, 6 arriba, 10 a la derecha y 6 abajo; la caja de 18 y 7 hasta el texto.
    const QFontMetrics m(font());
    // A text 30 px wide and 15 px high gives 73 × 30: the 18 px box is taller than the text and
    // sets the height.
    return {8 + 18 + 7 + m.horizontalAdvance(text()) + 10, 6 + std::max(18, m.height()) + 6};
}

void ChipProporcion::enterEvent(QEnterEvent* evento)
{
    QAbstractButton::enterEvent(evento);
    _encima->adelante();
}

void ChipProporcion::leaveEvent(QEvent* evento)
{
    QAbstractButton::leaveEvent(evento);
    _encima->atras();
}

void ChipProporcion::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const double e = _eleccion->valorCurvado();
    const double h = _encima->valorCurvado();
    // La caja: el acento al 7 % elegida; si no, gris claro, algo más oscuro bajo el puntero.
    const QColor reposo = Tokens::mezclar(TPP::fondoFicha, TPP::fondoFichaEncima, h);
    // The pointer tone is mixed first and the choice over it, so the pointer tone fades out as e
    // approaches 1.
    const QColor fondo =
        Tokens::mezclar(reposo.rgba(), Tokens::conAlfa(TPP::acento, TPP::alfaFichaElegida).rgba(), e);
    // The border's alpha is scaled by e, so an unchosen chip has none.
    const QColor borde = Tokens::conAlfa(TPP::acento, TPP::alfaBordeFichaElegida * e);
    // Half a pixel inwards, so that the 1 px stroke falls on whole pixels and is not cut at the
    // edge.
    const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    p.setPen(QPen(borde, 1));
    p.setBrush(fondo);
    p.drawRoundedRect(caja, 9, 9);

    // La figura, centrada en su caja de 18.
    const double t = _figura->valorCurvado();
    const QSizeF tam(PSI::mezcla(_figuraDesde.width(), _figuraHasta.width(), t),
                     PSI::mezcla(_figuraDesde.height(), _figuraHasta.height(), t));
    const QRectF cajaFigura(8, (height() - 18) / 2.0, 18, 18);
    const QRectF figura(cajaFigura.center().x() - tam.width() / 2, cajaFigura.center().y() - tam.height() / 2,
                        tam.width(), tam.height());
    const QColor color = Tokens::mezclar(TPP::figuraFicha, TPP::acento, e);
    QColor relleno = color;
    relleno.setAlphaF(static_cast<float>(PSI::mezcla(TPP::alfaFigura, TPP::alfaFiguraElegida, e)));
    p.setPen(QPen(color, 1.3));
    p.setBrush(relleno);
    // 0.65 is half of the 1.3 stroke: the outline stays inside the computed shape.
    p.drawRoundedRect(figura.adjusted(0.65, 0.65, -0.65, -0.65), 2.5, 2.5);

    p.setPen(Tokens::mezclar(TPP::textoFicha, TPP::acento, e));
    p.setFont(font());
    // Starts where sizeHint places the text and leaves 2 px of slack on the right: for a 73 px
    // chip the rectangle is 32 px wide for 30 px of text, so rounding does not clip it.
    p.drawText(QRectF(8 + 18 + 7, 0, width() - 8 - 18 - 7 - 10 + 2, height()),
               Qt::AlignVCenter | Qt::AlignLeft, text());
}

// ─── Aviso ──────────────────────────────────────────────────────────────────────────────────────

AvisoFuera::AvisoFuera(QWidget* padre)
    : QWidget(padre), _texto(etiquetaPanel(Tokens::fuente(12.5), TPP::textoFicha, this)),
      _boton(new PSI::BotonTextoAviso(this))
{
    _texto->setWordWrap(true);
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(12, 8, 6, 8);
    capa->setSpacing(8);
    // An empty widget that only reserves room: paintEvent draws the icon at x = 12, the left
    // margin of this layout, with the same 18 px side. Margin, size and drawing must agree.
    auto* icono = new QWidget(this);
    icono->setFixedSize(18, 18);
    capa->addWidget(icono, 0, Qt::AlignTop);
    capa->addWidget(_texto, 1);
    capa->addWidget(_boton, 0, Qt::AlignVCenter);
    connect(_boton, &QAbstractButton::clicked, this, [this] {
        if (_seleccionar) {
            // Copied for the same reason as in the chip: selecting can bring a refresh that calls
            // fijar and replaces _seleccionar.
            const auto seleccionar = _seleccionar;
            seleccionar();
        }
    });
}

// Zero would take the plural sentence, but the section calls fijar only when there is at least one
// element outside.
QString AvisoFuera::textoPara(int cuantos)
{
    if (cuantos == 1)
        return u"1 elemento se sale del lienzo y no se verá entero."_s;
    return QString::number(cuantos) + u" elementos se salen del lienzo y no se verán enteros."_s;
}

void AvisoFuera::fijar(int cuantos, std::function<void()> seleccionar)
{
    _seleccionar = std::move(seleccionar);
    const QString texto = textoPara(cuantos);
    if (_texto->text() != texto)
        _texto->setText(texto);
    const QString boton = cuantos == 1 ? u"Seleccionarlo"_s : u"Seleccionarlos"_s;
    if (_boton->text() != boton) {
        _boton->setText(boton);
        _boton->updateGeometry();
    }
}

QString AvisoFuera::texto() const
{
    return _texto->text();
}

void AvisoFuera::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Tokens::conAlfa(TPP::acento, TPP::alfaBordeAviso), 1));
    p.setBrush(Tokens::conAlfa(TPP::acento, TPP::alfaAviso));
    p.drawRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
    // El icono del marco, a la altura de la primera línea del texto.
    const QRect linea = _texto->geometry();
    // Centres the icon on one line of text, however many lines there are: with a 16 px line it
    // starts 1 px above the label's top.
    const double y = linea.top() + (QFontMetrics(_texto->font()).height() - 18) / 2.0;
    PSI::marcoFuera.pintar(p, QRectF(12, y, 18, 18), 18, QColor::fromRgba(TPP::acento));
}

// ─── Tamaño de la cabecera ──────────────────────────────────────────────────────────────────────

TamanoFundido::TamanoFundido(QWidget* padre) : QWidget(padre), _anim(new Animacion(220ms, this))
{
    // Roboto tiene cifras tabulares: el número que cambia no baila.
    setFont(Tokens::fuente(11.5));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    _anim->setValor(1);
    connect(_anim, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
}

void TamanoFundido::fijar(const QString& texto)
{
    if (texto == _texto)
        return;
    // With no earlier text there is nothing to fade from, so the first size is shown at full
    // opacity.
    const bool primero = _texto.isEmpty();
    _anterior = _texto;
    _texto = texto;
    updateGeometry();
    if (primero) {
        _anim->setValor(1);
    } else {
        // Back to 0 before moving forward, so a change that arrives during a fade starts a new one
        // from the text that was coming in.
        _anim->setValor(0);
        _anim->adelante();
    }
    update();
}

QSize TamanoFundido::sizeHint() const
{
    const QFontMetrics m(font());
    // Room for the wider of both texts, because they are drawn over each other during the fade and
    // neither should be cut.
    return {std::max(m.horizontalAdvance(_texto), m.horizontalAdvance(_anterior)) + 2, m.height()};
}

void TamanoFundido::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setFont(font());
    // The plain value is used here, not the curved one, so the two opacities add up to 1: at 0.25
    // the old text is at 0.75 and the new one at 0.25.
    const double t = _anim->valor();
    const QColor color = QColor::fromRgba(TPP::gris);
    if (t < 1 && !_anterior.isEmpty()) {
        p.setOpacity(1 - t);
        p.setPen(color);
        p.drawText(rect(), Qt::AlignVCenter | Qt::AlignRight, _anterior);
    }
    p.setOpacity(t);
    p.setPen(color);
    p.drawText(rect(), Qt::AlignVCenter | Qt::AlignRight, _texto);
}

// ─── Fichas en filas ────────────────────────────────────────────────────────────────────────────

FichasProporcion::FichasProporcion(QWidget* padre) : QWidget(padre)
{
    QSizePolicy politica(QSizePolicy::Preferred, QSizePolicy::Preferred);
    politica.setHeightForWidth(true);
    setSizePolicy(politica);
}

void FichasProporcion::anadir(ChipProporcion* ficha)
{
    ficha->setParent(this);
    ficha->installEventFilter(this);
    _fichas.append(ficha);
    updateGeometry();
}

// One walk serves both to measure (mover false) and to place (mover true), so the height promised
// to the layout matches the real rows. With a width of 268 and three chips of 100 × 30, the first
// two go at x = 0 and 106. The third would end at 312, so it drops to y = 36 and the total height
// is 66.
int FichasProporcion::colocar(int ancho, bool mover) const
{
    int x = 0;
    int y = 0;
    int altoFila = 0;
    for (ChipProporcion* f : _fichas) {
        const QSize t = f->sizeHint();
        // The x > 0 condition keeps a chip wider than the whole row on its own line instead of
        // leaving an empty row above it.
        if (x > 0 && x + t.width() > ancho) {
            x = 0;
            y += altoFila + PSI::separacionFichas;
            altoFila = 0;
        }
        if (mover)
            f->setGeometry(x, y, t.width(), t.height());
        x += t.width() + PSI::separacionFichas;
        altoFila = std::max(altoFila, t.height());
    }
    return y + altoFila;
}

int FichasProporcion::heightForWidth(int ancho) const
{
    return colocar(ancho, false);
}

QSize FichasProporcion::sizeHint() const
{
    const int ancho = width() > 0 ? width() : 268;
    return {ancho, heightForWidth(ancho)};
}

QSize FichasProporcion::minimumSizeHint() const
{
    // The narrowest useful width is that of the widest chip, since the others can wrap.
    int ancho = 0;
    for (ChipProporcion* f : _fichas)
        ancho = std::max(ancho, f->sizeHint().width());
    return {ancho, heightForWidth(width() > 0 ? width() : 268)};
}

void FichasProporcion::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    colocar(width(), true);
}

bool FichasProporcion::event(QEvent* evento)
{
    // A chip that changes its text or weight posts this event to its parent. The width here may
    // stay the same, so no resizeEvent would come to place the chips again.
    if (evento->type() == QEvent::LayoutRequest)
        colocar(width(), true);
    return QWidget::event(evento);
}

// ─── La sección ─────────────────────────────────────────────────────────────────────────────────

SeccionProporcion::SeccionProporcion(EditorDiagramaController* controlador, QWidget* padre)
    : QWidget(padre), _controlador(controlador),
      _titulo(etiquetaPanel(Tokens::fuente(11, 700), TokensPropiedades::titulo, this)),
      _tamano(new TamanoFundido(this)), _zonaFichas(new FichasProporcion(this)), _otra(new ChipProporcion),
      _filaCampos(new QWidget), _plegadoCampos(new PlegadoAnimado(_filaCampos, this)), _aviso(new AvisoFuera)
{
    // El aviso lleva sus 10 px de separación dentro de lo que se pliega.
    auto* marcoAviso = new QWidget;
    auto* capaAviso = new QVBoxLayout(marcoAviso);
    capaAviso->setContentsMargins(0, 10, 0, 0);
    capaAviso->addWidget(_aviso);
    _plegadoAviso = new PlegadoAnimado(marcoAviso, this);
    _titulo->setText(u"PROPORCIÓN"_s);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(0);
    auto* cabecera = new QHBoxLayout;
    cabecera->setContentsMargins(0, 0, 0, 0);
    cabecera->addWidget(_titulo, 1);
    cabecera->addWidget(_tamano);
    capa->addLayout(cabecera);
    capa->addSpacing(10);
    // One chip per entry of todas(), in the same order: actualizar pairs them by index. The custom
    // chip is kept out of _fichas and goes last in the row.
    for (int i = 0; i < static_cast<int>(ProporcionPantalla::todas().size()); ++i) {
        auto* ficha = new ChipProporcion;
        _fichas.append(ficha);
        _zonaFichas->anadir(ficha);
    }
    _zonaFichas->anadir(_otra);
    capa->addWidget(_zonaFichas);
    // Los campos llevan también sus 10 px dentro de lo que se pliega.
    capa->addWidget(_plegadoCampos);
    capa->addWidget(_plegadoAviso);
    // Every child is still on its first call, so the opening state is set without animating.
    actualizar();
}

void SeccionProporcion::crearCampos(const QString& pantallaId)
{
    // Cada pantalla tiene sus campos ("pa" y "pb" con su id): lo escrito a medias no pasa a otra.
    _pantallaCampos = pantallaId;
    auto* fila = new QWidget;
    auto* capa = new QHBoxLayout(fila);
    capa->setContentsMargins(0, 10, 0, 0);
    capa->setSpacing(0);
    _ancho = new CampoNumero(u"Ancho"_s, 1, {}, 1.0, fila);
    _ancho->setObjectName(u"pa"_s + pantallaId);
    _alto = new CampoNumero(u"Alto"_s, 1, {}, 1.0, fila);
    _alto->setObjectName(u"pb"_s + pantallaId);
    auto* dosPuntos = etiquetaPanel(Tokens::fuente(14, 600), TPP::gris, fila);
    dosPuntos->setText(u":"_s);
    capa->addWidget(_ancho, 1);
    capa->addSpacing(8);
    capa->addWidget(dosPuntos, 0, Qt::AlignVCenter);
    capa->addSpacing(8);
    capa->addWidget(_alto, 1);
    // The two field pointers already refer to the new row by now; the call below schedules the
    // previous row, with its fields, for deletion.
    _filaCampos = fila;
    _plegadoCampos->cambiarContenido(fila);
}

void SeccionProporcion::actualizar()
{
    // The callbacks created below can run after the controller or this section is gone, so they
    // capture these guarded pointers, which become null, and check them before use.
    const QPointer<EditorDiagramaController> c = _controlador;
    const QPointer<SeccionProporcion> yo(this);
    if (!c)
        return;
    const PantallaDiagrama& s = c->pantalla();
    // The custom choice belongs to the screen where it was made: on another screen the chips
    // follow its size again.
    if (s.id() != _pantallaId) {
        _pantallaId = s.id();
        _personalizada = false;
    }
    const QSizeF tam = s.tamano();
    const std::optional<ProporcionPantalla::Proporcion> p = ProporcionPantalla::de(tam);
    // The fields open for a size with no matching proportion, or when the custom chip was pressed
    // even though the size does match one.
    _conCampos = !p || _personalizada;
    _razon = ProporcionPantalla::razonReducida(tam);
    _tamano->fijar(QString::number(std::lround(tam.width())) + u" × "_s +
                   QString::number(std::lround(tam.height())));

    const auto todas = ProporcionPantalla::todas();
    for (int i = 0; i < _fichas.size(); ++i) {
        const ProporcionPantalla::Proporcion& q = todas[static_cast<size_t>(i)];
        // While the fields are open no preset is marked, so the custom chip is the only one
        // chosen.
        const bool elegida = !_conCampos && p && p->nombre == q.nombre;
        const double ancho = q.ancho;
        const double alto = q.alto;
        _fichas[i]->fijar(q.texto, q.ancho, q.alto, q.descripcion, elegida, [yo, c, ancho, alto] {
            if (!yo)
                return;
            // Cleared before applying, so a refresh that arrives during the change already sees
            // the preset.
            yo->_personalizada = false;
            if (c)
                c->aplicar(Edicion::cambiarProporcion(c->estado(), ancho, alto));
            // Sin cambio de tamaño no llega aviso del controlador: la marca de "Otra" se quita igual.
            if (yo)
                yo->actualizar();
        });
    }
    // When chosen, the chip draws the screen's real ratio. Otherwise it shows a fixed 5 by 4,
    // drawn as 18 × 14.4.
    _otra->fijar(u"Otra"_s, _conCampos ? _razon.width() : 5, _conCampos ? _razon.height() : 4,
                 u"Personalizada: escribe ancho y alto"_s, _conCampos, [yo] {
                     if (!yo)
                         return;
                     yo->_personalizada = true;
                     yo->actualizar();
                 });

    // This must come before the fields are filled below. It also covers the first pass, when no
    // fields exist yet.
    if (_pantallaCampos != s.id() || !_ancho)
        crearCampos(s.id());
    // Each field changes its own side and keeps the other from this refresh. On a 16 : 9 screen,
    // typing 4 as the width applies 4 : 9. The callbacks hold these values by copy, so every
    // refresh has to set them again.
    const int a = _razon.width();
    const int b = _razon.height();
    // El campo que confirma conserva el foco y con él lo tecleado: se le pone la razón reducida que sale
    // (10 : 5 se queda en 2 : 1), o al salir volvería a confirmar lo tecleado sobre la razón nueva.
    const auto mostrarRazon = [yo] {
        // The ratio is read from the section at the moment of the call, not captured, so it
        // reflects any refresh that the change has caused.
        if (yo && yo->_ancho && yo->_alto) {
            yo->_ancho->linea()->setText(formatoCampoNumero(yo->_razon.width()));
            yo->_alto->linea()->setText(formatoCampoNumero(yo->_razon.height()));
        }
    };
    _ancho->fijar(
        a,
        [c, b, mostrarRazon](double v) {
            if (c)
                c->aplicar(Edicion::cambiarProporcion(c->estado(), v, b));
            mostrarRazon();
        },
        1.0);
    _alto->fijar(
        b,
        [c, a, mostrarRazon](double v) {
            if (c)
                c->aplicar(Edicion::cambiarProporcion(c->estado(), a, v));
            mostrarRazon();
        },
        1.0);
    // Opened after the fields have their values, so they unfold already filled in.
    _plegadoCampos->mostrar(_conCampos);

    const QList<PunteroElemento> fuera = s.fueraDelLienzo();
    // With nothing outside, the warning is left as it was: while it folds away it still shows the
    // last count and not a sentence about zero elements.
    if (!fuera.isEmpty()) {
        QStringList ids;
        // The callback keeps ids and not element pointers, because the click can come after the
        // diagram has changed.
        for (const PunteroElemento& e : fuera)
            ids.append(e->id());
        _aviso->fijar(static_cast<int>(fuera.size()), [c, ids] {
            if (c)
                c->seleccionarVarios(ids);
        });
    }
    _plegadoAviso->mostrar(!fuera.isEmpty());
}

} // namespace Propiedades
