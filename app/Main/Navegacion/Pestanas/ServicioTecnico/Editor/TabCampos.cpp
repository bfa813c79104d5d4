/*
 * Draws and edits the sections and fields of the current form as nested cards: the tab holds
 * section cards, and these hold field cards with a live preview. Cards keep ids, not pointers to
 * data, and look up their section or field in the shared in-memory form each time they need it.
 * Typing and toggles write straight into that form, while adding, deleting and reordering go out
 * through the callbacks in the operations struct. Structural changes become visible when
 * TabCampos::actualizar runs: it matches cards to the form by id, reuses, creates or deletes them,
 * and passes the work on to each section card.
 */
#include "TabCampos.h"

#include "ListaArrastrable.h"
#include "PaletasConstructor.h"
#include "PiezasConstructor.h"
#include "TokensCampos.h"

#include "Kit/Efectos/EfectoShell.h"
#include "Kit/Rejilla/AreaTransparente.h"
#include "Main/Navegacion/Pestanas/ServicioTecnico/Editor/FormularioPublicado.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "Plataforma/Toolkit/Dialogos.h"
#include "Plataforma/Toolkit/Movimiento.h"
#include "Plataforma/Toolkit/Reloj.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QTextLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace TabCamposInterno {

namespace T = TokensCampos;
using PiezasConstructor::BotonGlifo;
using PiezasConstructor::Chip;
using PiezasConstructor::MuestrasColor;

constexpr IconoMaterial mas{0xe145};
constexpr IconoMaterial cerrar{0xe5cd};
constexpr IconoMaterial agenda{0xe8e9, IconoMaterial::Variante::contorno};
constexpr IconoMaterial paleta{0xe40a};
constexpr IconoMaterial arrastrar{0xe945};
constexpr IconoMaterial tituloIcono{0xe264};
constexpr IconoMaterial notas{0xe26c};
constexpr IconoMaterial etiquetaIcono{0xe892};
constexpr IconoMaterial ayudaIcono{0xe887};
constexpr IconoMaterial lista{0xe896};
constexpr IconoMaterial ojo{0xe8f4};
constexpr IconoMaterial persona{0xe7fd};
constexpr IconoMaterial personaMas{0xe7fe};
constexpr IconoMaterial bloqueo{0xe14b};
constexpr IconoMaterial check{0xe5ca};
constexpr IconoMaterial flecha{0xe5cf};
constexpr IconoMaterial flechaAbajo{0xe5c5};
constexpr IconoMaterial adjuntar{0xe226};
constexpr IconoMaterial dibujar{0xe746};
constexpr IconoMaterial calendario{0xe935};
constexpr IconoMaterial reloj{0xe192};
constexpr IconoMaterial telefono{0xe0cd};
constexpr IconoMaterial textoCorto{0xe261};

// El cuerpo de una tarjeta de campo se abre y se cierra en este tiempo; las fichas de quién la rellena
// cambian de aspecto en el suyo.
constexpr std::chrono::milliseconds duracionCuerpo = 200ms;
constexpr std::chrono::milliseconds duracionChipsRellenaPor = 160ms;

// Flecha and Plegable ask this before each change, so when animations are turned off they jump
// straight to the final state instead of running their clocks.
bool sinMovimiento()
{
    return Movimiento::instancia().animacionesDesactivadas();
}

// The rules match on the dynamic property "deco", not on the class alone, so a plain label made by
// etiqueta() keeps its palette colour. The tab sets this sheet on itself, and Qt applies it to
// descendants, so cards created later are styled too, provided they carry the property.
QString hojaEstilo()
{
    return u"QLabel[deco=\"rotulo\"] { color: "_s + Tokens::css(T::texto) +
           u"; } QLineEdit[deco=\"entrada\"], QPlainTextEdit[deco=\"entrada\"] { background: "_s +
           Tokens::css(T::fondoEntrada) + u"; border: 1px solid "_s + Tokens::css(T::bordeControl) +
           u"; border-radius: 10px; padding: 6px 8px; color: "_s + Tokens::css(T::titulo) +
           u"; } QLineEdit[deco=\"entrada\"]:focus, QPlainTextEdit[deco=\"entrada\"]:focus { border: 1.5px solid "_s +
           Tokens::css(T::acento) + u"; }"_s;
}

// Colours the label through its palette, so no style sheet per label is needed. The label has no
// parent yet: the caller must put it in a layout, which takes it over. Callers that show a glyph
// replace the font right afterwards with the icon font, because this one sets the text font.
QLabel* etiqueta(const QString& texto, double px, int peso, QRgb color)
{
    auto* l = new QLabel(texto);
    l->setFont(Tokens::fuente(px, peso));
    QPalette pal = l->palette();
    pal.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(pal);
    return l;
}

// The text is drawn with whatever font the painter has now, so the caller must set it first and
// measure the pill's width with that same font. It leaves the painter's pen changed to the text
// colour.
void pintarPildora(QPainter& p, const QRectF& r, const QString& texto, QRgb color, QRgb fondo)
{
    QPainterPath c;
    c.addRoundedRect(r, r.height() / 2, r.height() / 2);
    p.fillPath(c, QColor::fromRgba(fondo));
    p.setPen(QColor::fromRgba(color));
    p.drawText(r, Qt::AlignCenter, texto);
}

// Un texto en varias líneas a lo ancho dado: su alto.
int altoTexto(const QString& texto, const QFont& fuente, int ancho)
{
    // An empty text takes no room at all, not the height of one blank line.
    if (texto.isEmpty())
        return 0;
    // The 100000 is a height large enough not to limit the measure; only the width makes the text
    // wrap. The width is raised to at least 1 because callers subtract margins, and a very narrow
    // widget would otherwise pass zero or a negative number.
    return QFontMetrics(fuente)
        .boundingRect(QRect(0, 0, std::max(1, ancho), 100000), Qt::TextWordWrap, texto)
        .height();
}

// The sheet is at most 560 wide and never larger than the window of its context. Asked for a
// height of 360, a 1280x720 window gives 560x360, and a 400x300 window gives 400x300. With no
// context, 1280x720 is assumed. The offset (0, 1) makes it slide in vertically.
OpcionesModal opcionesHoja(QWidget* contexto, int alto)
{
    OpcionesModal o;
    const QSize ventana = contexto && contexto->window() ? contexto->window()->size() : QSize(1280, 720);
    o.tamano = QSize(std::min(ventana.width(), 560), std::min(alto, ventana.height()));
    o.etiquetaBarrera = u"Cerrar"_s;
    o.transicion = Transicion::deslizar(250ms, QPointF(0, 1), Curva::salidaCubica());
    return o;
}

// La hoja del color de cabecera de una sección: "Sin color" y las doce muestras. Se cierra con -1 (sin
// color) o con el color elegido.
class HojaColorCabecera : public QWidget
{
public:
    explicit HojaColorCabecera(std::optional<quint32> actual, QWidget* padre = nullptr) : QWidget(padre)
    {
        setObjectName(u"hojaColorCabecera"_s);
        auto* columna = new QVBoxLayout(this);
        columna->setContentsMargins(20, 28, 20, 20);
        columna->setSpacing(12);
        auto* fila = new QHBoxLayout;
        auto* icono = etiqueta(PiezasConstructor::glifo(paleta), 22, 400, T::acento);
        icono->setFont(IconoMaterial::fuente(22));
        fila->addWidget(icono);
        fila->addWidget(etiqueta(u"Color de la cabecera"_s, 17, 700, T::titulo), 1);
        columna->addLayout(fila);
        auto* linea =
            etiqueta(u"Elige un color de fondo para la cabecera de esta sección."_s, 13, 400, T::texto);
        linea->setWordWrap(true);
        columna->addWidget(linea);
        _sinColor = new Chip(u"Sin color (predeterminado)"_s, bloqueo, T::acento);
        _sinColor->setObjectName(u"sinColor"_s);
        _sinColor->setMinimumHeight(44);
        // The chip is marked when the section has no colour yet, so the sheet opens showing the
        // present choice either here or among the swatches.
        _sinColor->poner(u"Sin color (predeterminado)"_s, T::acento, !actual.has_value());
        // A colour may use all 32 bits, so no quint32 value is free to mean "none". The result
        // therefore travels as qint64: -1 is no colour, and even 0xFFFFFFFF arrives as 4294967295,
        // still positive. _mostrarSelectorColor tells them apart by the sign.
        connect(_sinColor, &QAbstractButton::clicked, this,
                [this] { Dialogos::cerrar(this, QVariant(qint64(-1))); });
        columna->addWidget(_sinColor);
        QList<quint32> colores(PaletasConstructor::cabeceras.begin(), PaletasConstructor::cabeceras.end());
        _muestras = new MuestrasColor(colores, 40, MuestrasColor::Marca::acento, T::acento,
                                      [this](quint32 c) { Dialogos::cerrar(this, QVariant(qint64(c))); });
        _muestras->setObjectName(u"muestrasCabecera"_s);
        _muestras->setValor(actual);
        columna->addWidget(_muestras);
        columna->addStretch(1);
    }
    MuestrasColor* muestras() const { return _muestras; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath camino;
        camino.addRoundedRect(QRectF(rect()), 20, 20);
        p.fillPath(camino, QColor::fromRgba(T::blanco));
        // The grip occupies rows 10 to 14, inside the 28 pixel top margin of the column. Reducing
        // that margin would put the heading under it.
        p.fillRect(QRectF(width() / 2.0 - 20, 10, 40, 4), QColor::fromRgba(T::bordeControl));
    }

private:
    Chip* _sinColor;
    MuestrasColor* _muestras;
};

// La flecha de una tarjeta de campo: abajo abierta, a la derecha plegada (un cuarto de vuelta, 200 ms).
class Flecha : public QWidget
{
public:
    explicit Flecha(QRgb color, QWidget* padre = nullptr)
        : QWidget(padre), _color(color), _giro(new Animacion(200ms, this))
    {
        setFixedSize(24, 28);
        // Clicks on the arrow fall through to the header underneath, which is what toggles the
        // card. Without this the arrow would be a dead spot.
        setAttribute(Qt::WA_TransparentForMouseEvents);
        // Starts as open without animating, in step with Plegable, which also starts at 1.
        _giro->setValor(1);
        connect(_giro, &Animacion::cambiado, this, [this] { update(); });
    }
    // Off screen there is nobody to see the turn, so the value is set at once. On screen, the
    // animation runs forwards or backwards from where it is.
    void setAbierta(bool abierta)
    {
        if (!isVisible() || sinMovimiento())
            _giro->setValor(abierta ? 1 : 0);
        else if (abierta)
            _giro->adelante();
        else
            _giro->atras();
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.translate(width() / 2.0, height() / 2.0);
        // At value 1 the angle is 0 and the glyph points down; at value 0 it is -90 degrees, which
        // turns it to the right. Half way (curved value 0.5) it is -45. The origin was moved to
        // the centre first, so the arrow spins in place.
        p.rotate(-90 * (1 - _giro->valorCurvado()));
        flecha.pintar(p, QRectF(-12, -12, 24, 24), 22, QColor::fromRgba(_color));
    }

private:
    QRgb _color;
    Animacion* _giro;
};

// Lo que se abre y se cierra de una tarjeta: su hijo, siempre a su alto entero, dentro de un recorte cuyo
// alto va de cero a ese alto mientras el hijo aparece (o de vuelta mientras se desvanece): un fundido cruzado
// con nada. Cerrado del todo se oculta; quieto, el hijo no lleva efecto y se pinta como uno recién puesto.
class Plegable : public QWidget
{
public:
    explicit Plegable(QWidget* hijo, QWidget* padre = nullptr)
        : QWidget(padre), _hijo(hijo), _anim(new Animacion(duracionCuerpo, this))
    {
        _hijo->setParent(this);
        _anim->setCurva(Curva::entradaSalida());
        _anim->setValor(1);
        // The fixed vertical policy makes the layout give exactly the height asked for. With a
        // stretchable one, spare room would keep the body open while it is closing.
        setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        connect(_anim, &Animacion::cambiado, this, [this] { aplicar(); });
        connect(_anim, &Animacion::terminada, this, [this] { acabar(); });
    }
    QWidget* hijo() const { return _hijo; }
    bool abierto() const { return _abierto; }
    bool animando() const { return _anim->animando(); }
    // Lo abierto que se ve ahora (0 cerrado, 1 abierto).
    double nivel() const { return _anim->valor(); }
    // abierto() changes here at once, while nivel() follows the animation, so the two disagree
    // during the change. The immediate path sets the final value and tidies up itself; the
    // animated path leaves that to acabar() when the clock ends.
    void setAbierto(bool abierto, bool animar)
    {
        _abierto = abierto;
        if (!animar || sinMovimiento()) {
            _anim->setValor(abierto ? 1 : 0);
            acabar();
            return;
        }
        // A closed body was hidden by acabar(), so it has to be shown before the opening can be
        // seen.
        show();
        // If the direction is reversed half way, the effect from the first change is still in
        // place and is reused, so the fade goes on from its current opacity.
        if (!_efecto) {
            _efecto = new EfectoShell(_hijo);
            _hijo->setGraphicsEffect(_efecto);
        }
        if (abierto)
            _anim->adelante();
        else
            _anim->atras();
        // Applied once now, without waiting for the first tick, so that a freshly made effect
        // already has the opacity of the current value and the child does not flash at full
        // strength.
        aplicar();
    }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int ancho) const override
    {
        // This product is what makes the card grow and shrink: a child 200 tall at a curved value
        // of 0.25 asks for 50. The child itself is always measured at its full height.
        return static_cast<int>(std::lround(altoHijo(ancho) * _anim->valorCurvado()));
    }
    QSize sizeHint() const override
    {
        const int ancho = width() > 0 ? width() : _hijo->sizeHint().width();
        return {_hijo->sizeHint().width(), heightForWidth(ancho)};
    }
    // The minimum height equals the wanted height, so a crowded layout cannot squeeze the body
    // below what the animation asks for.
    QSize minimumSizeHint() const override { return {_hijo->minimumSizeHint().width(), sizeHint().height()}; }

protected:
    bool event(QEvent* evento) override
    {
        // Sin disposición propia: lo que el hijo pide de alto nuevo llega aquí y sube a la tarjeta.
        if (evento->type() == QEvent::LayoutRequest) {
            updateGeometry();
            colocarHijo();
        }
        return QWidget::event(evento);
    }
    void resizeEvent(QResizeEvent*) override { colocarHijo(); }

private:
    int altoHijo(int ancho) const
    {
        return _hijo->hasHeightForWidth() ? _hijo->heightForWidth(ancho) : _hijo->sizeHint().height();
    }
    void colocarHijo()
    {
        // The child gets its whole height even when this widget is shorter. Qt clips children to
        // their parent, so the rest is cut off at the bottom and the contents are not laid out
        // again on every tick.
        const QRect r(0, 0, width(), altoHijo(width()));
        if (_hijo->geometry() != r)
            _hijo->setGeometry(r);
    }
    // Runs on each tick. updateGeometry() makes the enclosing layouts ask for heightForWidth()
    // again, and that is how the new height reaches the card and the lists above it.
    void aplicar()
    {
        if (_efecto && _hijo->graphicsEffect() == _efecto)
            _efecto->setOpacidad(_anim->valorCurvado());
        updateGeometry();
    }
    // The single end of every change, animated or not. Passing null to setGraphicsEffect deletes
    // the effect, since the child owns it, so the pointer must not be used afterwards. Visibility
    // follows _abierto, the last state asked for.
    void acabar()
    {
        if (_efecto && _hijo->graphicsEffect() == _efecto)
            _hijo->setGraphicsEffect(nullptr);
        _efecto = nullptr;
        setVisible(_abierto);
        updateGeometry();
    }

    QWidget* _hijo;
    Animacion* _anim;
    // Es del hijo (setGraphicsEffect) mientras dura el cambio.
    QPointer<EfectoShell> _efecto;
    // The state asked for, not the one on screen; it must start open to match the initial value 1
    // of the animation.
    bool _abierto = true;
};

// El fondo de una tarjeta de campo (blanco, con el borde del color de su tipo) en el rectángulo de la
// tarjeta, sobre el blanco de su sección.
void pintarFondoCampo(QPainter& p, const QRectF& tarjeta, QRgb color)
{
    // The half pixel inset centres the 1 pixel border on whole pixels, so it stays sharp and
    // inside the widget. Both the field card and its header call this with the card's full
    // rectangle; the two must stay identical or the border would break where the header ends.
    const QRectF r = tarjeta.adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath c;
    c.addRoundedRect(r, 12, 12);
    p.fillPath(c, QColor::fromRgba(T::blanco));
    p.setPen(QPen(Tokens::conAlfa(color, 0.45), 1));
    p.drawPath(c);
}

} // namespace TabCamposInterno

// The same colour marks the type in the card's border, its header and the add menu. The switch has
// no default, so the compiler can warn when a new type is left out; the last return covers a value
// outside the enum.
QRgb colorTipo(ElementoTipo tipo)
{
    using namespace TabCamposInterno;
    switch (tipo) {
    case ElementoTipo::texto:
        return T::tipoTexto;
    case ElementoTipo::descripcion:
        return T::tipoDescripcion;
    case ElementoTipo::fecha:
        return T::tipoFecha;
    case ElementoTipo::hora:
        return T::tipoHora;
    case ElementoTipo::switchCampo:
        return T::tipoSwitch;
    case ElementoTipo::archivo:
        return T::tipoArchivo;
    case ElementoTipo::telefono:
        return T::tipoTelefono;
    case ElementoTipo::desplegable:
        return T::tipoDesplegable;
    case ElementoTipo::bloqueInformativo:
        return T::tipoBloque;
    case ElementoTipo::firma:
        return T::tipoFirma;
    }
    return T::tipoTexto;
}

// Only exactly one is singular: 1 gives "1 campo", while 0 gives "0 campos".
QString textoCuentaCampos(qsizetype n)
{
    using namespace TabCamposInterno;
    return QString::number(n) + (n == 1 ? u" campo"_s : u" campos"_s);
}

// ---------------------------------------------------------------------------------------------------------
// La vista previa.

VistaPreviaCampo::VistaPreviaCampo(QWidget* padre) : QWidget(padre)
{
    using namespace TabCamposInterno;
    setObjectName(u"vistaPrevia"_s);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Promises Qt that every pixel will be painted here, so nothing behind is drawn first.
    // paintEvent keeps the promise by filling the whole rectangle with white before anything else.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

// Chooses the smallest refresh that is enough: nothing if the field is equal, a new layout if its
// height changes, just the title line if the label alone changed, or else a full repaint.
void VistaPreviaCampo::mostrar(const ElementoFormulario& elemento)
{
    using namespace TabCamposInterno;
    if (elemento == _el)
        return;
    // The old height must be read before _el is replaced, because the measurement works on _el.
    // The same holds for the title height below.
    const int antes = heightForWidth(width());
    // A copy of the old field given the new label: if it now equals the new field, nothing but the
    // label was different. Information blocks are left out because their title sits inside a
    // coloured box and has its own layout.
    ElementoFormulario otraEtiqueta = _el;
    otraEtiqueta.etiqueta = elemento.etiqueta;
    const bool soloEtiqueta = otraEtiqueta == elemento && elemento.tipo != ElementoTipo::bloqueInformativo;
    const int altoTituloAntes = altoTitulo();
    _el = elemento;
    // No real width is -1, so both cached heights are measured again on the next request. Without
    // this the preview would keep the old field's height for as long as the width stayed the same.
    _anchoMedido = -1;
    _anchoTitulo = -1;
    const int alto = heightForWidth(width());
    if (alto != antes) {
        updateGeometry();
        update();
    } else if (soloEtiqueta && altoTitulo() == altoTituloAntes) {
        // La etiqueta solo mueve la línea del título.
        update(QRect(0, 0, width(), 4 + altoTituloAntes));
    } else {
        update();
    }
}

// Always measured with " (opcional)" added, even for a required field, so switching between
// required and optional cannot change the height. The result is kept for the current width until
// mostrar() or another width makes it stale.
int VistaPreviaCampo::altoTitulo() const
{
    using namespace TabCamposInterno;
    if (_anchoTitulo != width()) {
        _anchoTitulo = width();
        _altoTitulo = altoTexto(titulo() + u" (opcional)"_s, Tokens::fuente(14, 600), width() - 8);
    }
    return _altoTitulo;
}

// A label that is empty or made only of spaces shows the default label of its type, so the preview
// never lacks a title.
QString VistaPreviaCampo::titulo() const
{
    using namespace TabCamposInterno;
    const QString t = _el.etiqueta.trimmed();
    return t.isEmpty() ? etiquetaInicial(_el.tipo) : t;
}

QString VistaPreviaCampo::ayuda() const
{
    using namespace TabCamposInterno;
    return _el.ayuda.trimmed();
}

// Sample text for the control. A dropdown shows its first option, or "Opción" while the list is
// empty.
QString VistaPreviaCampo::textoControl() const
{
    using namespace TabCamposInterno;
    switch (_el.tipo) {
    case ElementoTipo::texto:
        return u"Texto de respuesta"_s;
    case ElementoTipo::descripcion:
        return u"Escribe aquí…"_s;
    case ElementoTipo::fecha:
        return u"DD/MM/AAAA"_s;
    case ElementoTipo::hora:
        return u"HH:MM"_s;
    case ElementoTipo::switchCampo:
        return u"Activar / Desactivar"_s;
    case ElementoTipo::archivo:
        return u"Seleccionar archivo…"_s;
    case ElementoTipo::telefono:
        return u"+34 600 000 000"_s;
    case ElementoTipo::desplegable:
        return _el.opciones.isEmpty() ? u"Opción"_s : _el.opciones.first();
    case ElementoTipo::firma:
        return u"Área de firma"_s;
    case ElementoTipo::bloqueInformativo:
        return ayuda();
    }
    return {};
}

// Used both to measure and to paint, so the box drawn always fits the height that was reserved for
// it.
int VistaPreviaCampo::altoControl() const
{
    if (_el.tipo == ElementoTipo::descripcion)
        return 76;
    if (_el.tipo == ElementoTipo::firma)
        return 80;
    return 40;
}

int VistaPreviaCampo::heightForWidth(int ancho) const
{
    using namespace TabCamposInterno;
    // Medir el texto partido en líneas cuesta: se guarda el alto para el último ancho medido.
    if (ancho == _anchoMedido)
        return _altoMedido;
    _anchoMedido = ancho;
    _altoMedido = medirAlto(ancho);
    return _altoMedido;
}

// Adds up the same gaps that paintEvent uses, so a change in one needs the same change in the
// other. A text field with a title 20 high and no help gives 4 + 20 + 8 + 40 + 4 = 76; a help text
// 15 high adds 4 + 15, making 95.
int VistaPreviaCampo::medirAlto(int ancho) const
{
    using namespace TabCamposInterno;
    // The block's text has 12 pixels of padding on each side. The floor of 40 stops a width near
    // zero from producing one very tall column of broken words.
    const int util = std::max(40, ancho - 24);
    if (_el.tipo == ElementoTipo::bloqueInformativo) {
        int h = 12 + altoTexto(titulo(), Tokens::fuente(14, 700), util);
        if (!ayuda().isEmpty())
            h += 6 + altoTexto(ayuda(), Tokens::fuente(13), util);
        // 12 is the bottom padding of the box and 8 the empty strip below it, which paintEvent
        // leaves out by drawing the box 8 shorter than the widget.
        return h + 12 + 8;
    }
    int h =
        4 + (ancho == width() ? altoTitulo()
                              : altoTexto(titulo() + u" (opcional)"_s, Tokens::fuente(14, 600), ancho - 8));
    if (!ayuda().isEmpty())
        h += 4 + altoTexto(ayuda(), Tokens::fuente(12), ancho - 8);
    return h + 8 + altoControl() + 4;
}

QSize VistaPreviaCampo::sizeHint() const
{
    using namespace TabCamposInterno;
    const int ancho = width() > 0 ? width() : 400;
    return {ancho, heightForWidth(ancho)};
}

// The preview may be narrowed down to 60, but its height is always the full one for the current
// width, so the control at the bottom is not cut off. Before it has a width, 400 is assumed.
QSize VistaPreviaCampo::minimumSizeHint() const
{
    using namespace TabCamposInterno;
    return {60, heightForWidth(width() > 0 ? width() : 400)};
}

// A block draws its box with title and content and returns. Other types go downwards with a
// running y: title, help, then a lifeless imitation of the control. Nothing here reacts to the
// user.
void VistaPreviaCampo::paintEvent(QPaintEvent* evento)
{
    using namespace TabCamposInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor::fromRgba(T::blanco));
    const int ancho = width();
    if (_el.tipo == ElementoTipo::bloqueInformativo) {
        const QRectF caja = QRectF(0, 0, ancho, height() - 8).adjusted(0.5, 0.5, -0.5, -0.5);
        QPainterPath c;
        c.addRoundedRect(caja, 10, 10);
        p.fillPath(c, QColor::fromRgba(_el.fondoBloque));
        p.setPen(QPen(Tokens::conAlfa(T::negro, 0.08), 1));
        p.drawPath(c);
        const int util = ancho - 24;
        p.setPen(QColor::fromRgba(T::titulo));
        p.setFont(Tokens::fuente(14, 700));
        const int hT = altoTexto(titulo(), p.font(), util);
        p.drawText(QRect(12, 12, util, hT), Qt::TextWordWrap, titulo());
        if (!ayuda().isEmpty()) {
            p.setFont(Tokens::fuente(13));
            p.setPen(QColor::fromRgba(T::texto));
            p.drawText(QRect(12, 12 + hT + 6, util, altoTexto(ayuda(), p.font(), util)), Qt::TextWordWrap,
                       ayuda());
        }
        return;
    }
    int y = 4;
    // El título con " *" o "(opcional)" en gris.
    p.setFont(Tokens::fuente(14, 600));
    p.setPen(QColor::fromRgba(T::titulo));
    const QString t = titulo() + (_el.obligatorio ? u" *"_s : QString());
    const int hT = altoTitulo();
    QRect rt(0, y, ancho - 8, hT);
    p.drawText(rt, Qt::TextWordWrap, t);
    if (!_el.obligatorio) {
        // Measured while the bold title font is still set, since that is the font the title was
        // drawn with. After the change to the smaller font the suffix would start too far left,
        // over the title.
        const int wt = QFontMetrics(p.font()).horizontalAdvance(t + u' ');
        p.setFont(Tokens::fuente(12));
        p.setPen(QColor::fromRgba(T::leyenda));
        if (hT <= QFontMetrics(Tokens::fuente(14, 600)).height() + 2)
            p.drawText(QRect(wt, y, ancho - wt, hT), Qt::AlignVCenter | Qt::AlignLeft, u"(opcional)"_s);
    }
    // This matches the strip that mostrar() refreshes. With a title 20 high it updates 24 rows,
    // whose last one is 23, and y is now 24, so the painting stops here.
    y += hT;
    // Al escribir la etiqueta solo se repinta la línea del título: lo de debajo no se mide ni se dibuja.
    if (evento->rect().bottom() < y)
        return;
    if (!ayuda().isEmpty()) {
        p.setFont(Tokens::fuente(12));
        p.setPen(QColor::fromRgba(T::texto));
        const int hA = altoTexto(ayuda(), p.font(), ancho - 8);
        p.drawText(QRect(0, y + 4, ancho - 8, hA), Qt::TextWordWrap, ayuda());
        y += 4 + hA;
    }
    y += 8;
    const QRectF caja = QRectF(0, y, ancho, altoControl()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor apagado = QColor::fromRgba(T::leyenda);
    QPainterPath c;
    c.addRoundedRect(caja, 10, 10);
    p.setFont(Tokens::fuente(13));
    // Draws a disabled input with its icon and sample text. For the multi-line type both go at the
    // top, as in a tall text box; for the others they are centred vertically.
    auto entradaApagada = [&](IconoMaterial icono, bool arriba) {
        p.fillPath(c, QColor::fromRgba(T::blanco));
        p.setPen(QPen(QColor::fromRgba(T::bordeControl), 1));
        p.drawPath(c);
        const QRectF ri(caja.left() + 8, arriba ? caja.top() + 8 : caja.top(), 22,
                        arriba ? 22 : caja.height());
        icono.pintar(p, ri, 18, apagado);
        p.setPen(apagado);
        const int alineacion = arriba ? static_cast<int>(Qt::AlignTop | Qt::AlignLeft)
                                      : static_cast<int>(Qt::AlignVCenter | Qt::AlignLeft);
        p.drawText(caja.adjusted(36, arriba ? 8 : 0, -8, 0), alineacion, textoControl());
    };
    switch (_el.tipo) {
    case ElementoTipo::texto:
        // Only the short and long text types use the icon chosen for the field in the preview.
        // Date, time and telephone always draw their own.
        entradaApagada(_el.icono.value_or(textoCorto), false);
        break;
    case ElementoTipo::descripcion:
        entradaApagada(_el.icono.value_or(notas), true);
        break;
    case ElementoTipo::fecha:
        entradaApagada(calendario, false);
        break;
    case ElementoTipo::hora:
        entradaApagada(reloj, false);
        break;
    case ElementoTipo::telefono:
        entradaApagada(telefono, false);
        break;
    case ElementoTipo::switchCampo: {
        p.setPen(QColor::fromRgba(T::texto));
        p.drawText(caja.adjusted(4, 0, -60, 0), Qt::AlignVCenter | Qt::AlignLeft, textoControl());
        // El interruptor apagado, sin poder moverse.
        const QRectF pista(caja.right() - 48, caja.center().y() - 12, 44, 24);
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(T::leyenda, 0.4));
        p.drawRoundedRect(pista, 12, 12);
        p.setBrush(QColor::fromRgba(T::blanco));
        p.drawEllipse(QRectF(pista.left() + 3, pista.top() + 3, 18, 18));
        break;
    }
    case ElementoTipo::archivo:
    case ElementoTipo::desplegable:
    case ElementoTipo::firma: {
        p.fillPath(c, QColor::fromRgba(T::fondoEntrada));
        p.setPen(QPen(QColor::fromRgba(T::bordeControl), 1));
        p.drawPath(c);
        if (_el.tipo == ElementoTipo::desplegable) {
            p.setPen(QColor::fromRgba(T::texto));
            // The text is cut to the box width less 48, the 12 pixels on its left plus the 36 kept
            // for the arrow, so a long option ends in dots instead of running under it.
            p.drawText(caja.adjusted(12, 0, -36, 0), Qt::AlignVCenter | Qt::AlignLeft,
                       QFontMetrics(p.font()).elidedText(textoControl(), Qt::ElideRight,
                                                         static_cast<int>(caja.width()) - 48));
            flechaAbajo.pintar(p, QRectF(caja.right() - 32, caja.top(), 28, caja.height()), 22, apagado);
        } else {
            const IconoMaterial icono = _el.tipo == ElementoTipo::archivo ? adjuntar : dibujar;
            const int wt = QFontMetrics(p.font()).horizontalAdvance(textoControl());
            // Centres the icon and text as one group, with 26 pixels for the icon and its gap. For
            // a text 100 wide in a box centred at 200, the icon starts at 200 - 63 = 137 and the
            // text at 163.
            const double x0 = caja.center().x() - (wt + 26) / 2.0;
            icono.pintar(p, QRectF(x0, caja.top(), 22, caja.height()), 20, apagado);
            p.setPen(apagado);
            p.drawText(QRectF(x0 + 26, caja.top(), wt + 4, caja.height()), Qt::AlignVCenter | Qt::AlignLeft,
                       textoControl());
        }
        break;
    }
    // Blocks have already returned above; the case is here so that the switch names every type.
    case ElementoTipo::bloqueInformativo:
        break;
    }
}

// ---------------------------------------------------------------------------------------------------------
// La tarjeta de campo.

// La cabecera de la tarjeta: un toque fuera de sus botones abre o pliega la tarjeta.
namespace TabCamposInterno {
class CabeceraCampo : public QWidget
{
public:
    CabeceraCampo(TarjetaElemento* tarjeta, QRgb color, ElementoTipo tipo)
        : QWidget(tarjeta), _tarjeta(tarjeta), _color(color)
    {
        setObjectName(u"cabeceraCampo"_s);
        setCursor(Qt::PointingHandCursor);
        auto* fila = new QHBoxLayout(this);
        fila->setContentsMargins(6, 6, 8, 6);
        fila->setSpacing(6);
        asa = new AsaArrastre(tarjeta, color);
        fila->addWidget(asa);
        icono = new BotonGlifo(iconoTipo(tipo), color, u"Cambiar icono"_s, 32, 20);
        icono->setObjectName(u"botonIconoCampo"_s);
        fila->addWidget(icono);
        // The stretch reserves the empty middle of the header, where paintEvent draws the two
        // lines of text within zonaTexto().
        fila->addStretch(1);
        insignia = new QLabel;
        insignia->setObjectName(u"insigniaRellena"_s);
        insignia->setFont(Tokens::fuente(11, 700));
        insignia->hide();
        fila->addWidget(insignia);
        requerido = new Chip(u"Requerido"_s, std::nullopt, T::acento);
        requerido->setObjectName(u"chipRequerido"_s);
        fila->addWidget(requerido);
        eliminar = new BotonGlifo(cerrar, T::tenue, u"Eliminar campo"_s, 30, 20);
        eliminar->setObjectName(u"eliminarCampo"_s);
        fila->addWidget(eliminar);
        flechaW = new Flecha(color);
        fila->addWidget(flechaW);
        setFixedHeight(52);
        // Pinta él lo que tiene debajo (el blanco de la sección y el fondo de la tarjeta): repintarlo al
        // escribir no repinta la tarjeta ni la sección.
        setAttribute(Qt::WA_OpaquePaintEvent);
    }
    // El rectángulo de los textos: entre el botón del icono y lo que haya a la derecha.
    QRect zonaTexto() const
    {
        const int x = icono->geometry().right() + 8;
        // The badge, the required chip and the delete button stand in this order from left to
        // right, so the first visible one marks where the text must stop. When the badge or chip
        // hides, the text gains that room.
        QWidget* junto = insignia->isVisible()    ? static_cast<QWidget*>(insignia)
                         : requerido->isVisible() ? static_cast<QWidget*>(requerido)
                                                  : static_cast<QWidget*>(eliminar);
        int derecha = junto->geometry().left() - 8;
        // On a very narrow card the buttons can leave less than nothing; the width is held at 0 so
        // that the text is elided away.
        return {x, 0, std::max(0, derecha - x), height()};
    }
    // Both strings are set by TarjetaElemento::redibujar and read when painting. Assigning them
    // does not repaint anything: whoever changes them must also call update().
    QString nombre;
    QString texto;

    AsaArrastre* asa;
    BotonGlifo* icono;
    QLabel* insignia;
    Chip* requerido;
    BotonGlifo* eliminar;
    Flecha* flechaW;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.fillRect(rect(), QColor::fromRgba(T::blanco));
        // The card's rectangle is expressed in the header's coordinates. With the header at (1, 1)
        // and a card of 300x200, it starts at (-1, -1) and keeps its size, so the header repeats
        // exactly the slice of border it covers.
        pintarFondoCampo(p, QRectF(QPointF(-pos()), QSizeF(_tarjeta->size())), _color);
        QPainterPath c;
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, 0);
        c.addRoundedRect(r, 11, 11);
        p.fillPath(c, Tokens::conAlfa(_color, 0.05));
        const QRect z = zonaTexto();
        p.setFont(Tokens::fuente(11, 700));
        p.setPen(QColor::fromRgba(_color));
        const QFontMetrics fm1(p.font());
        p.drawText(QRect(z.left(), 8, z.width(), fm1.height()), Qt::AlignLeft | Qt::AlignVCenter,
                   fm1.elidedText(nombre, Qt::ElideRight, z.width()));
        p.setFont(Tokens::fuente(14, 600));
        p.setPen(QColor::fromRgba(T::titulo));
        const QFontMetrics fm2(p.font());
        p.drawText(QRect(z.left(), 8 + fm1.height(), z.width(), fm2.height()),
                   Qt::AlignLeft | Qt::AlignVCenter, fm2.elidedText(texto, Qt::ElideRight, z.width()));
    }
    void mouseReleaseEvent(QMouseEvent* e) override
    {
        // The release must fall inside the header, so pressing and then moving away cancels the
        // toggle.
        if (e->button() == Qt::LeftButton && rect().contains(e->position().toPoint()))
            _tarjeta->setExpandida(!_tarjeta->expandida());
    }

private:
    TarjetaElemento* _tarjeta;
    QRgb _color;
};
} // namespace TabCamposInterno

TarjetaElemento::TarjetaElemento(TabCampos* tab, QString idSeccion, const ElementoFormulario& campo,
                                 QWidget* padre)
    : QWidget(padre), _tab(tab), _idSeccion(std::move(idSeccion)), _idElemento(campo.id), _tipo(campo.tipo)
{
    using namespace TabCamposInterno;
    setObjectName(u"card-"_s + _idElemento);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    const QRgb color = colorTipo(_tipo);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(1, 1, 1, 1);
    columna->setSpacing(0);
    // The header is built first because _asa and _insignia are shortcuts to widgets that it owns;
    // they live exactly as long as it does.
    _cabecera = new CabeceraCampo(this, color, _tipo);
    _asa = _cabecera->asa;
    _insignia = _cabecera->insignia;
    columna->addWidget(_cabecera);
    _cuerpo = new QWidget;
    _cuerpo->setObjectName(u"cuerpoCampo"_s);
    auto* cuerpo = new QVBoxLayout(_cuerpo);
    cuerpo->setContentsMargins(12, 8, 12, 12);
    cuerpo->setSpacing(10);
    // The order of these calls is the order on screen: who fills it in, the editor, then the
    // preview.
    _buildRellenaPor(cuerpo);
    _construirEditor(cuerpo);
    // La vista previa, bajo su ojo.
    auto* marcoVista = new QWidget;
    marcoVista->setObjectName(u"marcoVistaPrevia"_s);
    auto* enVista = new QVBoxLayout(marcoVista);
    enVista->setContentsMargins(0, 4, 0, 0);
    enVista->setSpacing(6);
    auto* cabezaVista = new QHBoxLayout;
    cabezaVista->setSpacing(6);
    auto* ojoL = etiqueta(PiezasConstructor::glifo(ojo), 16, 400, T::tenue);
    ojoL->setFont(IconoMaterial::fuente(16));
    cabezaVista->addWidget(ojoL);
    cabezaVista->addWidget(etiqueta(u"Vista previa"_s, 12, 600, T::tenue), 1);
    enVista->addLayout(cabezaVista);
    _vista = new VistaPreviaCampo;
    enVista->addWidget(_vista);
    cuerpo->addWidget(marcoVista);
    _plegable = new Plegable(_cuerpo);
    columna->addWidget(_plegable);

    connect(_cabecera->icono, &QAbstractButton::clicked, this, [this] {
        auto* el = elemento();
        if (!el || !_tab || !_tab->operaciones().selectorIcono)
            return;
        // The picker may answer much later, when the card is already gone, so the callback holds a
        // guarded pointer and not this.
        QPointer<TarjetaElemento> viva(this);
        _tab->operaciones().selectorIcono(el->icono, [viva](IconoMaterial i) {
            if (!viva)
                return;
            // The field is looked up again instead of reusing el: the list may have changed while
            // the picker was open, and the old pointer could then be dangling.
            if (auto* e = viva->elemento()) {
                e->icono = i;
                viva->redibujar();
                if (auto* s = viva->_tab ? viva->_tab->tarjeta(viva->_idSeccion) : nullptr)
                    s->redibujarCabecera();
            }
        });
    });
    // The value in the form is flipped first, since redibujar() reads it from there to choose the
    // chip's text and colour. The screen is told last.
    connect(_cabecera->requerido, &QAbstractButton::clicked, this, [this] {
        auto* el = elemento();
        if (!el)
            return;
        el->obligatorio = !el->obligatorio;
        redibujar();
        if (_tab && _tab->operaciones().refrescar)
            _tab->operaciones().refrescar();
    });
    connect(_cabecera->eliminar, &QAbstractButton::clicked, this, [this] {
        if (_tab && _tab->operaciones().eliminarElemento)
            _tab->operaciones().eliminarElemento(_idSeccion, _idElemento);
    });
    // Must come after every widget has been created, because it touches the header, the chips, the
    // swatches and the preview. It also needs the field to be in the form already; otherwise the
    // card stays blank.
    redibujar();
    // The first drawing does not count, so the counter tells how many redraws were requested after
    // construction.
    _redibujos = 0;
}

// A block is only read, so nobody fills it in and it gets no row. The methods that use
// _filaRellenaPor test it for null for that reason.
void TarjetaElemento::_buildRellenaPor(QVBoxLayout* cuerpo)
{
    using namespace TabCamposInterno;
    if (_tipo == ElementoTipo::bloqueInformativo)
        return;
    _filaRellenaPor = new QWidget;
    _filaRellenaPor->setObjectName(u"filaRellenaPor"_s);
    auto* fila = new QHBoxLayout(_filaRellenaPor);
    fila->setContentsMargins(0, 0, 0, 0);
    fila->setSpacing(8);
    fila->addWidget(etiqueta(u"¿Quién lo rellena?"_s, 13, 500, T::texto));
    auto* emisor = new Chip(u"Emisor"_s, persona, T::acento);
    emisor->setObjectName(u"chipEmisor"_s);
    auto* receptor = new Chip(u"Receptor"_s, personaMas, T::receptor);
    receptor->setObjectName(u"chipReceptor"_s);
    for (Chip* chip : {emisor, receptor})
        chip->setDuracionMarca(duracionChipsRellenaPor);
    fila->addWidget(emisor);
    fila->addWidget(receptor);
    fila->addStretch(1);
    cuerpo->addWidget(_filaRellenaPor);
    // Writes the choice in the form and lets redibujar() mark both chips from it, so they cannot
    // end up both lit or both off. Pressing the chip that is already chosen changes nothing in the
    // form.
    auto elegir = [this](RellenaPor quien) {
        auto* el = elemento();
        if (!el)
            return;
        el->rellenaPor = quien;
        redibujar();
        if (_tab && _tab->operaciones().refrescar)
            _tab->operaciones().refrescar();
    };
    connect(emisor, &QAbstractButton::clicked, this, [elegir] { elegir(RellenaPor::emisor); });
    connect(receptor, &QAbstractButton::clicked, this, [elegir] { elegir(RellenaPor::receptor); });
    // Hidden until redibujar() finds that the form is collaborative, so the question does not
    // appear in forms with a single party.
    _filaRellenaPor->hide();
}

void TarjetaElemento::_construirEditor(QVBoxLayout* cuerpo)
{
    using namespace TabCamposInterno;
    const ElementoFormulario* el = elemento();
    // A stand-by for when the field is not found, so that the reference below always has something
    // to refer to and the inputs start with default values.
    const ElementoFormulario vacio;
    const ElementoFormulario& e = el ? *el : vacio;
    if (_tipo == ElementoTipo::bloqueInformativo) {
        // El editor del bloque: título, contenido y los seis fondos.
        auto t = PiezasConstructor::entrada(u"Título del bloque"_s, tituloIcono, T::acento,
                                            u"bt-"_s + _idElemento);
        _tituloBloque = t.linea;
        // The text is set before textChanged is connected. In the opposite order, filling the
        // input would count as typing, write back to the form and schedule a redraw.
        _tituloBloque->setText(e.etiqueta);
        cuerpo->addWidget(t.marco);
        auto* rotulo = etiqueta(u"Contenido del bloque"_s, 12, 500, T::texto);
        rotulo->setProperty("deco", u"rotulo"_s);
        cuerpo->addWidget(rotulo);
        _contenidoBloque = new QPlainTextEdit;
        _contenidoBloque->setObjectName(u"bc-"_s + _idElemento);
        _contenidoBloque->setProperty("deco", u"entrada"_s);
        _contenidoBloque->setAccessibleName(u"Contenido del bloque"_s);
        _contenidoBloque->setPlainText(e.ayuda);
        // Tab moves to the next control instead of inserting a tab character, so the keyboard can
        // leave this box.
        _contenidoBloque->setTabChangesFocus(true);
        // Room for three lines of the current font plus 22 for padding and border; longer content
        // scrolls inside.
        _contenidoBloque->setFixedHeight(QFontMetrics(_contenidoBloque->font()).lineSpacing() * 3 + 22);
        cuerpo->addWidget(_contenidoBloque);
        // The block backgrounds are the first fondosBloque colours of the header palette, so
        // reordering that palette also changes what is offered here.
        QList<quint32> fondos(PaletasConstructor::cabeceras.begin(),
                              PaletasConstructor::cabeceras.begin() + PaletasConstructor::fondosBloque);
        auto* muestras =
            new MuestrasColor(fondos, 30, MuestrasColor::Marca::acento, T::acento, [this](quint32 c) {
                if (auto* el_ = elemento()) {
                    el_->fondoBloque = c;
                    redibujar();
                }
            });
        muestras->setObjectName(u"fondosBloque"_s);
        _muestras = muestras;
        cuerpo->addWidget(muestras);
        // The form receives every keystroke at once, and only the drawing waits. Saving in the
        // middle of typing therefore takes the latest text.
        connect(_tituloBloque, &QLineEdit::textChanged, this, [this](const QString& texto) {
            if (auto* el_ = elemento())
                el_->etiqueta = texto;
            _debounce();
        });
        connect(_contenidoBloque, &QPlainTextEdit::textChanged, this, [this] {
            if (auto* el_ = elemento())
                el_->ayuda = _contenidoBloque->toPlainText();
            _debounce();
        });
        return;
    }
    auto* filaEditor = new QWidget;
    filaEditor->setObjectName(u"filaEditor"_s);
    // A QBoxLayout and not a QHBoxLayout, because resizeEvent turns it into a column when the card
    // is narrow.
    _filaEditor = new QBoxLayout(QBoxLayout::LeftToRight, filaEditor);
    _filaEditor->setContentsMargins(0, 0, 0, 0);
    _filaEditor->setSpacing(10);
    auto et =
        PiezasConstructor::entrada(u"Etiqueta del campo"_s, etiquetaIcono, T::acento, u"et-"_s + _idElemento);
    auto ay = PiezasConstructor::entrada(u"Texto de ayuda (opcional)"_s, ayudaIcono, T::acento,
                                         u"ay-"_s + _idElemento);
    _etiqueta = et.linea;
    _ayuda = ay.linea;
    _etiqueta->setText(e.etiqueta);
    _ayuda->setText(e.ayuda);
    _filaEditor->addWidget(et.marco, 1);
    _filaEditor->addWidget(ay.marco, 1);
    cuerpo->addWidget(filaEditor);
    connect(_etiqueta, &QLineEdit::textChanged, this, [this](const QString& texto) {
        if (auto* el_ = elemento())
            el_->etiqueta = texto;
        _debounce();
    });
    connect(_ayuda, &QLineEdit::textChanged, this, [this](const QString& texto) {
        if (auto* el_ = elemento())
            el_->ayuda = texto;
        _debounce();
    });
    if (_tipo == ElementoTipo::desplegable) {
        auto op = PiezasConstructor::entrada(u"Opciones (separadas por coma)"_s, lista, T::acento,
                                             u"op-"_s + _idElemento);
        _opciones = op.linea;
        _opciones->setPlaceholderText(u"Opción 1, Opción 2, Opción 3"_s);
        // The options are joined with a comma to be shown and split again on each change. The
        // input is never rewritten with the normalised list, so the cursor does not jump while a
        // comma or space is being typed.
        _opciones->setText(e.opciones.join(u", "_s));
        cuerpo->addWidget(op.marco);
        connect(_opciones, &QLineEdit::textChanged, this, [this](const QString& texto) {
            if (auto* el_ = elemento())
                el_->opciones = LecturaFormulario::normalizarOpciones(texto);
            _debounce();
        });
    }
}

// Searches the section by id and then the field by id, and returns a pointer into the form itself,
// so writing through it edits the form. Use it at once and do not keep it: adding, removing or
// moving fields can invalidate it. Null means the tab, section or field is gone, and every caller
// must check.
ElementoFormulario* TarjetaElemento::elemento() const
{
    using namespace TabCamposInterno;
    if (!_tab)
        return nullptr;
    for (auto& s : _tab->actual().secciones)
        if (s.id == _idSeccion)
            for (auto& e : s.elementos)
                if (e.id == _idElemento)
                    return &e;
    return nullptr;
}

QAbstractButton* TarjetaElemento::chipRequerido() const
{
    using namespace TabCamposInterno;
    return _cabecera->requerido;
}
QAbstractButton* TarjetaElemento::botonEliminar() const
{
    using namespace TabCamposInterno;
    return _cabecera->eliminar;
}
QAbstractButton* TarjetaElemento::botonIcono() const
{
    using namespace TabCamposInterno;
    return _cabecera->icono;
}
QAbstractButton* TarjetaElemento::chipEmisor() const
{
    using namespace TabCamposInterno;
    return _filaRellenaPor ? _filaRellenaPor->findChild<QAbstractButton*>(u"chipEmisor"_s) : nullptr;
}
QAbstractButton* TarjetaElemento::chipReceptor() const
{
    using namespace TabCamposInterno;
    return _filaRellenaPor ? _filaRellenaPor->findChild<QAbstractButton*>(u"chipReceptor"_s) : nullptr;
}

QString TarjetaElemento::textoCabecera() const
{
    using namespace TabCamposInterno;
    return _cabecera->texto;
}

// The position is just noted. A redraw happens only when the collaborative flag changes, since
// that decides whether the badge and the row of chips are shown; reordering alone costs nothing
// here.
void TarjetaElemento::actualizar(int posicion, bool colaborativo)
{
    using namespace TabCamposInterno;
    _posicion = posicion;
    if (colaborativo != _colaborativo) {
        _colaborativo = colaborativo;
        redibujar();
    }
}

void TarjetaElemento::setExpandida(bool expandida)
{
    using namespace TabCamposInterno;
    if (expandida == _expandida)
        return;
    _expandida = expandida;
    _cabecera->flechaW->setAbierta(expandida);
    // Passing isVisible() means that a card folded while its tab is hidden takes its final height
    // at once instead of animating unseen.
    _plegable->setAbierto(expandida, isVisible());
    updateGeometry();
}

bool TarjetaElemento::plegando() const
{
    return _plegable->animando();
}

double TarjetaElemento::nivelCuerpo() const
{
    return _plegable->nivel();
}

// Calls are not merged: three quick keystrokes schedule three redraws, each esperaRedibujo after
// its own. Each reads the form when it runs, so none can bring back old text.
void TarjetaElemento::_debounce()
{
    using namespace TabCamposInterno;
    // Cada cambio pide su propio repintado; si la tarjeta ya no existe, el reloj no lo lanza.
    Reloj::actual().programar(esperaRedibujo, this, [this] { redibujar(); });
}

// Brings the header, chips, swatches and preview into line with the form. It never writes to the
// form or to the text inputs, so it can run while the user is typing.
void TarjetaElemento::redibujar()
{
    using namespace TabCamposInterno;
    ++_redibujos;
    const ElementoFormulario* el = elemento();
    if (!el)
        return;
    const bool bloque = _tipo == ElementoTipo::bloqueInformativo;
    _cabecera->nombre = nombreTipo(_tipo);
    const QString et = el->etiqueta.trimmed();
    const QString textoAntes = _cabecera->texto;
    _cabecera->texto = et.isEmpty() ? u"(sin etiqueta)"_s : et;
    // Compares what the header depends on apart from its text. Typing a label leaves the four
    // values equal, so only the text zone is repainted; changing "Requerido" to "Opcional" alters
    // the chip's width and needs the whole header. The first time there is nothing to compare, so
    // it is all repainted.
    const bool mismaCabecera =
        _vistoEnCabecera &&
        *_vistoEnCabecera == std::tuple(el->icono, el->rellenaPor, el->obligatorio, _colaborativo);
    // Must follow the comparison: stored earlier, the header would always look unchanged.
    _vistoEnCabecera = std::tuple(el->icono, el->rellenaPor, el->obligatorio, _colaborativo);
    _cabecera->icono->setIcono(el->icono.value_or(iconoTipo(_tipo)));
    const bool verQuien = _colaborativo && !bloque;
    if (verQuien) {
        const bool emisor = el->rellenaPor == RellenaPor::emisor;
        const QRgb c = emisor ? T::acento : T::receptor;
        _insignia->setText(emisor ? u"Emisor"_s : u"Receptor"_s);
        _insignia->setStyleSheet(u"color: "_s + Tokens::css(c) + u"; background: "_s +
                                 Tokens::css(Tokens::conAlfa(c, 0.12).rgba()) +
                                 u"; border-radius: 8px; padding: 2px 8px;"_s);
    }
    _insignia->setVisible(verQuien);
    if (_filaRellenaPor) {
        _filaRellenaPor->setVisible(verQuien);
        if (auto* e = static_cast<Chip*>(chipEmisor()))
            e->poner(u"Emisor"_s, T::acento, el->rellenaPor == RellenaPor::emisor);
        // Tested as "not emisor" so that exactly one of the two chips is marked, whatever the
        // value.
        if (auto* r = static_cast<Chip*>(chipReceptor()))
            r->poner(u"Receptor"_s, T::receptor, el->rellenaPor != RellenaPor::emisor);
    }
    _cabecera->requerido->setVisible(!bloque);
    if (!bloque) {
        // The chip is always marked; its text and colour tell required from optional.
        _cabecera->requerido->poner(el->obligatorio ? u"Requerido"_s : u"Opcional"_s,
                                    el->obligatorio ? T::acento : T::tenue, true);
        _cabecera->requerido->setToolTip(el->obligatorio ? u"Obligatorio — pulsa para hacer opcional"_s
                                                         : u"Opcional — pulsa para hacer obligatorio"_s);
    }
    // Swatches exist only on a block's card; for other types the pointer is null and this is
    // skipped.
    if (auto* m = static_cast<MuestrasColor*>(_muestras))
        m->setValor(el->fondoBloque);
    _vista->mostrar(*el);
    // Si solo cambió el texto, solo se repinta su sitio.
    if (!mismaCabecera)
        _cabecera->update();
    else if (textoAntes != _cabecera->texto)
        _cabecera->update(_cabecera->zonaTexto());
}

void TarjetaElemento::resizeEvent(QResizeEvent* evento)
{
    using namespace TabCamposInterno;
    QWidget::resizeEvent(evento);
    if (_filaEditor) {
        // El ancho que tiene el editor: el de la tarjeta menos los márgenes del cuerpo.
        const int ancho = width() - 2 - 24;
        // The inputs stand side by side if both fit, and one above the other if not. A card 400
        // wide leaves 400 - 2 - 24 = 374 to compare with the limit. Setting the direction only
        // when it differs avoids a needless new layout on each resize.
        const auto dir = ancho >= anchoEditorEnFila ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
        if (_filaEditor->direction() != dir)
            _filaEditor->setDirection(dir);
    }
}

void TarjetaElemento::paintEvent(QPaintEvent*)
{
    using namespace TabCamposInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    pintarFondoCampo(p, QRectF(rect()), colorTipo(_tipo));
}

// ---------------------------------------------------------------------------------------------------------
// La tarjeta de sección.

namespace TabCamposInterno {
// The header of a section card. Its buttons are real widgets, while the position pill, the title
// and the count are painted in the gap between them, so their places are worked out from the
// buttons' geometry.
class CabeceraSeccion : public QWidget
{
public:
    explicit CabeceraSeccion(TarjetaSeccion* tarjeta) : QWidget(tarjeta), _tarjeta(tarjeta)
    {
        setObjectName(u"cabeceraSeccion"_s);
        auto* fila = new QHBoxLayout(this);
        fila->setContentsMargins(8, 8, 8, 8);
        fila->setSpacing(6);
        asa = new AsaArrastre(tarjeta, T::acento);
        fila->addWidget(asa);
        icono = new BotonGlifo(agenda, T::acento, u"Cambiar icono"_s, 32, 20);
        icono->setObjectName(u"botonIconoSeccion"_s);
        fila->addWidget(icono);
        color = new BotonGlifo(paleta, T::texto, u"Color de cabecera"_s, 30, 16);
        color->setObjectName(u"botonColorCabecera"_s);
        fila->addWidget(color);
        fila->addStretch(1);
        eliminar = new BotonGlifo(cerrar, T::tenue, u"Eliminar sección"_s, 30, 20);
        eliminar->setObjectName(u"eliminarSeccion"_s);
        fila->addWidget(eliminar);
        setFixedHeight(52);
    }
    // These texts and the background are set by TarjetaSeccion::redibujarCabecera, which then asks
    // for the repaint.
    QString posicion;
    QString titulo;
    QString cuenta;
    // Without a value the header uses a light tint of the accent colour.
    std::optional<quint32> fondo;
    AsaArrastre* asa;
    BotonGlifo* icono;
    BotonGlifo* color;
    BotonGlifo* eliminar;

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath c;
        const QRectF r = QRectF(rect()).adjusted(1, 1, -1, 0);
        c.addRoundedRect(r, 13, 13);
        // Covers the two lower round corners, so the header is round on top and straight where it
        // meets the body. The strip, 14 high, must be at least as tall as the radius of 13.
        c.addRect(QRectF(r.left(), r.bottom() - 14, r.width(), 14));
        // The two shapes overlap. Under Qt's default odd-even rule the overlap would be left as a
        // hole; with the winding rule it is filled.
        c.setFillRule(Qt::WindingFill);
        p.fillPath(c.simplified(), fondo ? QColor::fromRgba(*fondo) : Tokens::conAlfa(T::acento, 0.05));
        p.fillRect(QRectF(r.left(), r.bottom() - 1, r.width(), 1),
                   fondo ? Tokens::conAlfa(*fondo, 0.4) : Tokens::conAlfa(T::acento, 0.1));
        // Las píldoras y el título, entre el botón del color y el de borrar.
        double x = color->geometry().right() + 8;
        const double derecha = eliminar->geometry().left() - 8;
        p.setFont(Tokens::fuente(11, 700));
        const QFontMetrics fm(p.font());
        const double wPos = fm.horizontalAdvance(posicion) + 16;
        pintarPildora(p, QRectF(x, (height() - 22) / 2.0, wPos, 22), posicion, T::blanco, T::acento);
        x += wPos + 8;
        // The count is fixed to the right edge and the title takes what remains. With x at 198
        // after the first pill, the right edge at 500 and a count 66 wide, the title gets 500 - 66
        // - 8 - 198 = 228 pixels.
        const double wCuenta = fm.horizontalAdvance(cuenta) + 16;
        pintarPildora(p, QRectF(derecha - wCuenta, (height() - 22) / 2.0, wCuenta, 22), cuenta, T::acento,
                      Tokens::conAlfa(T::acento, 0.1).rgba());
        p.setFont(Tokens::fuente(15, 700));
        p.setPen(QColor::fromRgba(T::titulo));
        const int ancho = static_cast<int>(derecha - wCuenta - 8 - x);
        p.drawText(QRectF(x, 0, std::max(0, ancho), height()), Qt::AlignVCenter | Qt::AlignLeft,
                   QFontMetrics(p.font()).elidedText(titulo, Qt::ElideRight, std::max(0, ancho)));
    }

private:
    TarjetaSeccion* _tarjeta;
};
} // namespace TabCamposInterno

// La barra de "Añadir campo" de una sección.
namespace TabCamposInterno {
class BarraAnadirCampo : public QAbstractButton
{
public:
    explicit BarraAnadirCampo(QWidget* padre = nullptr) : QAbstractButton(padre)
    {
        setObjectName(u"anadirCampo"_s);
        setText(u"Añadir campo"_s);
        setToolTip(u"Añadir campo"_s);
        setAccessibleName(u"Añadir campo"_s);
        setCursor(Qt::PointingHandCursor);
        setFixedHeight(40);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }
    QSize sizeHint() const override { return {200, 40}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        QPainterPath c;
        c.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 10, 10);
        p.fillPath(c, underMouse() ? Tokens::conAlfa(T::acento, 0.1) : Tokens::conAlfa(T::acento, 0.05));
        QPen borde(Tokens::conAlfa(T::acento, 0.35), 1, Qt::DashLine);
        p.setPen(borde);
        p.drawPath(c);
        p.setFont(Tokens::fuente(14, 600));
        // 26 is the 20 pixel icon plus a gap of 6, so icon and text are centred together. In a bar
        // 400 wide with a text of 100, the group of 126 starts at 137 and the text at 163.
        const int w = QFontMetrics(p.font()).horizontalAdvance(text()) + 26;
        const double x = (width() - w) / 2.0;
        mas.pintar(p, QRectF(x, 0, 20, height()), 20, QColor::fromRgba(T::acento));
        p.setPen(QColor::fromRgba(T::acento));
        p.drawText(QRectF(x + 26, 0, w, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
};
} // namespace TabCamposInterno

TarjetaSeccion::TarjetaSeccion(TabCampos* tab, const SeccionFormulario& sec, QWidget* padre)
    : QWidget(padre), _tab(tab), _idSeccion(sec.id)
{
    using namespace TabCamposInterno;
    // The constructor builds the frame and the section's own inputs, but no field cards. These
    // appear when actualizar() runs, which also sets the position, so a new card must be given
    // that call before it is shown.
    setObjectName(u"sec-"_s + _idSeccion);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(1, 1, 1, 1);
    columna->setSpacing(0);
    _cabecera = new CabeceraSeccion(this);
    _asa = _cabecera->asa;
    columna->addWidget(_cabecera);
    auto* cuerpo = new QVBoxLayout;
    cuerpo->setContentsMargins(14, 12, 14, 14);
    cuerpo->setSpacing(10);
    auto tit =
        PiezasConstructor::entrada(u"Título de la sección"_s, tituloIcono, T::acento, u"tit-"_s + _idSeccion);
    auto desc =
        PiezasConstructor::entrada(u"Descripción (opcional)"_s, notas, T::acento, u"desc-"_s + _idSeccion);
    _titulo = tit.linea;
    _descripcion = desc.linea;
    // Filled before the signals are connected, so loading the values is not taken for an edit.
    _titulo->setText(sec.titulo);
    _descripcion->setText(sec.descripcion);
    cuerpo->addWidget(tit.marco);
    cuerpo->addWidget(desc.marco);
    _lista = new ListaArrastrable(10);
    _lista->setObjectName(u"el-"_s + _idSeccion);
    cuerpo->addWidget(_lista);
    _vacia = new QWidget;
    _vacia->setObjectName(u"seccionVacia"_s);
    // A plain QWidget ignores the background and border of a style sheet unless this attribute is
    // set.
    _vacia->setAttribute(Qt::WA_StyledBackground);
    _vacia->setStyleSheet(u"#seccionVacia { background: "_s + Tokens::css(T::fondoVacio) +
                          u"; border: 1px dashed "_s + Tokens::css(T::bordeControl) +
                          u"; border-radius: 10px; }"_s);
    auto* enVacia = new QVBoxLayout(_vacia);
    enVacia->setContentsMargins(12, 16, 12, 16);
    enVacia->setSpacing(4);
    auto* l1 = etiqueta(u"Esta sección está vacía"_s, 14, 600, T::texto);
    auto* l2 = etiqueta(u"Pulsa \"Añadir campo\" para agregar el primero."_s, 12, 400, T::tenue);
    l1->setAlignment(Qt::AlignCenter);
    l2->setAlignment(Qt::AlignCenter);
    enVacia->addWidget(l1);
    enVacia->addWidget(l2);
    cuerpo->addWidget(_vacia);
    _anadir = new BarraAnadirCampo;
    cuerpo->addWidget(_anadir);
    columna->addLayout(cuerpo);

    // A drop only reports the two indexes. The form's list is reordered by the operation, not by
    // the card.
    _lista->alSoltar = [this](int anterior, int nuevo) {
        if (_tab && _tab->operaciones().reordenarElementos)
            _tab->operaciones().reordenarElementos(_idSeccion, anterior, nuevo);
    };
    // The header repeats the title, so it is redrawn on every keystroke. The description is not
    // shown there, and its handler only writes to the form.
    connect(_titulo, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (auto* s = seccion())
            s->titulo = t;
        redibujarCabecera();
    });
    connect(_descripcion, &QLineEdit::textChanged, this, [this](const QString& t) {
        if (auto* s = seccion())
            s->descripcion = t;
    });
    connect(_cabecera->eliminar, &QAbstractButton::clicked, this, [this] {
        if (_tab && _tab->operaciones().eliminarSeccion)
            _tab->operaciones().eliminarSeccion(_idSeccion);
    });
    connect(_cabecera->icono, &QAbstractButton::clicked, this, [this] {
        auto* s = seccion();
        if (!s || !_tab || !_tab->operaciones().selectorIcono)
            return;
        // As in the field cards, the section card may be deleted while the picker is open, so the
        // answer checks it and looks the section up again.
        QPointer<TarjetaSeccion> viva(this);
        _tab->operaciones().selectorIcono(s->icono, [viva](IconoMaterial i) {
            if (!viva)
                return;
            if (auto* s_ = viva->seccion()) {
                s_->icono = i;
                viva->redibujarCabecera();
            }
        });
    });
    connect(_cabecera->color, &QAbstractButton::clicked, this, [this] { _mostrarSelectorColor(); });
    connect(_anadir, &QAbstractButton::clicked, this, [this] { abrirMenuAnadir(); });
}

// Returns a pointer into the form, or null when the section no longer exists. It is good only
// until the list of sections changes, so it is looked up on each use.
SeccionFormulario* TarjetaSeccion::seccion() const
{
    using namespace TabCamposInterno;
    if (!_tab)
        return nullptr;
    for (auto& s : _tab->actual().secciones)
        if (s.id == _idSeccion)
            return &s;
    return nullptr;
}

QAbstractButton* TarjetaSeccion::botonIcono() const
{
    using namespace TabCamposInterno;
    return _cabecera->icono;
}
QAbstractButton* TarjetaSeccion::botonColor() const
{
    using namespace TabCamposInterno;
    return _cabecera->color;
}
QAbstractButton* TarjetaSeccion::botonEliminar() const
{
    using namespace TabCamposInterno;
    return _cabecera->eliminar;
}
QString TarjetaSeccion::textoPosicion() const
{
    using namespace TabCamposInterno;
    return _cabecera->posicion;
}
QString TarjetaSeccion::textoTitulo() const
{
    using namespace TabCamposInterno;
    return _cabecera->titulo;
}
QString TarjetaSeccion::textoCuenta() const
{
    using namespace TabCamposInterno;
    return _cabecera->cuenta;
}

// An unknown id gives an empty guarded pointer, and so null.
TarjetaElemento* TarjetaSeccion::tarjeta(const QString& idElemento) const
{
    using namespace TabCamposInterno;
    return _tarjetas.value(idElemento).data();
}

void TarjetaSeccion::redibujarCabecera()
{
    using namespace TabCamposInterno;
    const SeccionFormulario* s = seccion();
    if (!s)
        return;
    // Positions count from 0 inside and from 1 on screen: index 0 reads "Sección 1".
    _cabecera->posicion = u"Sección "_s + QString::number(_posicion + 1);
    _cabecera->titulo = s->titulo.isEmpty() ? u"Sin título"_s : s->titulo;
    _cabecera->cuenta = textoCuentaCampos(s->elementos.size());
    _cabecera->fondo = s->colorCabecera;
    _cabecera->icono->setIcono(s->icono.value_or(agenda));
    // The colour button shows the section's colour as its fill, and white when there is none.
    _cabecera->color->setRelleno(s->colorCabecera.value_or(T::blanco));
    _cabecera->update();
}

// Makes the cards match the section's fields. Going from A, B, C to A, C, D keeps the cards of A
// and C with their open state and the text being typed, creates D and deletes B. Ids must be
// unique: the table keeps one card for each id, and lookups stop at the first match.
void TarjetaSeccion::actualizar(int posicion, bool colaborativo)
{
    using namespace TabCamposInterno;
    _posicion = posicion;
    const SeccionFormulario* s = seccion();
    if (!s)
        return;
    QHash<QString, QPointer<TarjetaElemento>> quedan;
    QList<QWidget*> orden;
    for (int i = 0; i < s->elementos.size(); ++i) {
        const auto& e = s->elementos[i];
        QPointer<TarjetaElemento> t = _tarjetas.value(e.id);
        if (!t)
            t = new TarjetaElemento(_tab, _idSeccion, e, _lista);
        // Called for new cards as well as reused ones, because the constructor does not know
        // whether the form is collaborative.
        t->actualizar(i, colaborativo);
        t->asa()->setLista(_lista);
        quedan.insert(e.id, t);
        orden << t.data();
    }
    // Las de campos que ya no están se van (con sus repintados pendientes).
    for (auto it = _tarjetas.cbegin(); it != _tarjetas.cend(); ++it)
        if (it.value() && !quedan.contains(it.key()))
            delete it.value().data();
    // Replaced only after the loop above, which needs the old table to find the cards left over.
    _tarjetas = std::move(quedan);
    _lista->poner(orden);
    // The list and the empty notice are opposites: exactly one of them is meant to show.
    _lista->setVisible(!orden.isEmpty());
    _vacia->setVisible(orden.isEmpty());
    redibujarCabecera();
}

void TarjetaSeccion::_mostrarSelectorColor()
{
    using namespace TabCamposInterno;
    const SeccionFormulario* s = seccion();
    if (!s)
        return;
    QPointer<TarjetaSeccion> viva(this);
    auto* hoja = new HojaColorCabecera(s->colorCabecera);
    // The coroutine takes its data as parameters, not as captures. Parameters are copied into its
    // frame and last until it ends, whereas the captures belong to the lambda object, which is
    // destroyed at the end of this statement, while the sheet is still open.
    [](QPointer<TarjetaSeccion> viva, QWidget* hoja) -> QCoro::Task<> {
        const auto valor = co_await Dialogos::mostrar(viva, hoja, opcionesHoja(viva, 360));
        // No value means the sheet was closed without choosing, and the colour stays as it was.
        // That differs from -1, which removes it.
        if (!viva || !valor)
            co_return;
        // Looked up again after the wait, since the section may have been deleted in the meantime.
        auto* s_ = viva->seccion();
        if (!s_)
            co_return;
        const qint64 v = valor->toLongLong();
        // A negative number is the "Sin color" answer; any other fits in 32 bits, because it
        // started as a quint32.
        if (v < 0)
            s_->colorCabecera.reset();
        else
            s_->colorCabecera = static_cast<quint32>(v);
        viva->redibujarCabecera();
        if (viva->_tab && viva->_tab->operaciones().refrescar)
            viva->_tab->operaciones().refrescar();
    }(viva, hoja);
}

void TarjetaSeccion::abrirMenuAnadir()
{
    using namespace TabCamposInterno;
    QPointer<TarjetaSeccion> viva(this);
    auto* menu = new MenuAnadirCampo([viva](ElementoTipo tipo) {
        if (viva && viva->_tab && viva->_tab->operaciones().agregarElemento)
            viva->_tab->operaciones().agregarElemento(viva->_idSeccion, tipo);
    });
    menu->setObjectName(u"menuAnadirCampo"_s);
    // The menu has no parent, so nothing else would free it; closing it, by a choice or by a click
    // outside, deletes it.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    // The height is used below to place the menu, so the size must be settled before it is shown.
    menu->adjustSize();
    QPoint pos = _anadir->mapToGlobal(QPoint(0, -8));
    if (QScreen* pantalla = _anadir->screen()) {
        const QRect zona = pantalla->availableGeometry();
        // Opens downwards, or above the bar if it would pass the bottom of the screen. With the
        // bar at 900, a menu 500 high and the screen ending at 1000, 892 + 500 is too much, so it
        // goes to 900 - 500 - 8 = 392. It never starts above the usable area.
        if (pos.y() + menu->height() > zona.bottom())
            pos.setY(std::max(zona.top(), _anadir->mapToGlobal(QPoint(0, 0)).y() - menu->height() - 8));
    }
    menu->move(pos);
    menu->show();
}

void TarjetaSeccion::paintEvent(QPaintEvent*)
{
    using namespace TabCamposInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath c;
    c.addRoundedRect(r, 14, 14);
    p.fillPath(c, QColor::fromRgba(T::blanco));
    p.setPen(QPen(QColor::fromRgba(T::borde), 1));
    p.drawPath(c);
}

// ---------------------------------------------------------------------------------------------------------
// El menú de añadir campo.

namespace TabCamposInterno {
class EntradaTipo : public QAbstractButton
{
public:
    explicit EntradaTipo(const FilaElementoTipo& fila, QWidget* padre = nullptr)
        : QAbstractButton(padre), _fila(fila)
    {
        setObjectName(u"tipo-"_s + QString::fromLatin1(fila.nombreGuardado));
        setText(QString::fromUtf16(fila.nombre));
        setAccessibleName(text());
        setFixedHeight(48);
        setCursor(Qt::PointingHandCursor);
        // Makes Qt repaint the entry when the pointer enters or leaves; the highlight depends on
        // underMouse() at the time of painting.
        setAttribute(Qt::WA_Hover);
    }
    QSize sizeHint() const override { return {300, 48}; }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        if (underMouse())
            p.fillRect(rect(), QColor::fromRgba(T::fondoVacio));
        const QRgb color = colorTipo(_fila.tipo);
        const QRectF tile(12, 8, 32, 32);
        QPainterPath c;
        c.addRoundedRect(tile, 8, 8);
        p.fillPath(c, Tokens::conAlfa(color, 0.1));
        _fila.icono.pintar(p, tile, 18, QColor::fromRgba(color));
        p.setPen(QColor::fromRgba(T::titulo));
        p.setFont(Tokens::fuente(14, 700));
        p.drawText(QRectF(56, 6, width() - 64, 20), Qt::AlignLeft | Qt::AlignVCenter, text());
        p.setPen(QColor::fromRgba(T::tenue));
        p.setFont(Tokens::fuente(11.5));
        p.drawText(QRectF(56, 25, width() - 64, 17), Qt::AlignLeft | Qt::AlignVCenter,
                   QString::fromUtf16(_fila.descripcion));
    }

private:
    FilaElementoTipo _fila;
};
} // namespace TabCamposInterno

MenuAnadirCampo::MenuAnadirCampo(std::function<void(ElementoTipo)> alElegir, QWidget* padre)
    : QWidget(padre, Qt::Popup | Qt::FramelessWindowHint)
{
    using namespace TabCamposInterno;
    // The window is rectangular; a translucent background leaves the corners outside the rounded
    // panel see-through.
    setAttribute(Qt::WA_TranslucentBackground);
    auto* columna = new QVBoxLayout(this);
    columna->setContentsMargins(6, 8, 6, 8);
    columna->setSpacing(0);
    for (const auto& fila : tiposElemento()) {
        auto* e = new EntradaTipo(fila);
        const ElementoTipo tipo = fila.tipo;
        // The menu closes before the choice is reported, so the popup is out of the way when the
        // new card is built. Deletion on close is deferred by Qt to the event loop, so the
        // captured callback is still valid on the next line.
        connect(e, &QAbstractButton::clicked, this, [this, alElegir, tipo] {
            close();
            if (alElegir)
                alElegir(tipo);
        });
        columna->addWidget(e);
        _entradas << e;
    }
    setFixedWidth(320);
}

// The enum's number is used as the index, which holds only while tiposElemento() lists the types
// in the order of the enum. A number outside the list gives null.
QAbstractButton* MenuAnadirCampo::entrada(ElementoTipo tipo) const
{
    using namespace TabCamposInterno;
    const auto i = static_cast<int>(tipo);
    return i >= 0 && i < _entradas.size() ? _entradas[i] : nullptr;
}

void MenuAnadirCampo::paintEvent(QPaintEvent*)
{
    using namespace TabCamposInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath c;
    c.addRoundedRect(QRectF(rect()).adjusted(1, 1, -1, -1), 12, 12);
    p.fillPath(c, QColor::fromRgba(T::blanco));
    p.setPen(QPen(QColor::fromRgba(T::borde), 1));
    p.drawPath(c);
}

// ---------------------------------------------------------------------------------------------------------
// La pestaña.

TabCampos::TabCampos(OperacionesCampos operaciones, QWidget* padre)
    : QWidget(padre), _op(std::move(operaciones))
{
    using namespace TabCamposInterno;
    // The tab starts without sections: the constructor builds the frame, and actualizar() fills
    // it. Every operation is tested before it is called, so the tab can be used with some of them
    // left empty.
    setObjectName(u"tabCampos"_s);
    setStyleSheet(hojaEstilo());
    auto* fuera = new QVBoxLayout(this);
    fuera->setContentsMargins(0, 0, 0, 0);
    auto* area = new QScrollArea;
    area->setObjectName(u"desplazamientoCampos"_s);
    // The page follows the width of the area, so the cards reflow and only vertical scrolling is
    // needed for long forms.
    area->setWidgetResizable(true);
    area->setFrameShape(QFrame::NoFrame);
    area->viewport()->setAutoFillBackground(false);
    fuera->addWidget(area);
    _pagina = new QWidget;
    _pagina->setObjectName(u"paginaCampos"_s);
    _pagina->setAutoFillBackground(false);
    auto* columna = new QVBoxLayout(_pagina);
    columna->setContentsMargins(16, 16, 16, 24);
    columna->setSpacing(12);
    // La cabecera del panel.
    auto* cabeza = new QHBoxLayout;
    cabeza->setSpacing(10);
    auto* barra = new QWidget;
    barra->setFixedSize(4, 22);
    barra->setAttribute(Qt::WA_StyledBackground);
    barra->setStyleSheet(u"background: "_s + Tokens::css(T::acento) + u"; border-radius: 2px;"_s);
    cabeza->addWidget(barra);
    cabeza->addWidget(etiqueta(u"Constructor de campos"_s, 18, 700, T::titulo), 1);
    auto* anadir = new QPushButton(PiezasConstructor::iconoDe(mas, 18, T::acento), u"Añadir sección"_s);
    anadir->setObjectName(u"anadirSeccion"_s);
    anadir->setCursor(Qt::PointingHandCursor);
    anadir->setFlat(true);
    anadir->setStyleSheet(u"QPushButton { color: "_s + Tokens::css(T::acento) +
                          u"; font-weight: 600; border: none; padding: 6px 10px; }"
                          u" QPushButton:hover { background: "_s +
                          Tokens::css(Tokens::conAlfa(T::acento, 0.08).rgba()) +
                          u"; border-radius: 8px; }"_s);
    _anadirSeccion = anadir;
    cabeza->addWidget(anadir);
    columna->addLayout(cabeza);
    auto* pista = new QWidget;
    pista->setObjectName(u"pistaArrastre"_s);
    auto* enPista = new QHBoxLayout(pista);
    enPista->setContentsMargins(10, 8, 10, 8);
    auto* iconoPista = etiqueta(PiezasConstructor::glifo(arrastrar), 18, 400, T::tenue);
    iconoPista->setFont(IconoMaterial::fuente(18));
    enPista->addWidget(iconoPista);
    enPista->addWidget(
        etiqueta(u"Arrastra las tarjetas para reordenar secciones y campos."_s, 13, 400, T::texto), 1);
    pista->setAttribute(Qt::WA_StyledBackground);
    pista->setStyleSheet(u"#pistaArrastre { background: "_s + Tokens::css(T::fondoVacio) +
                         u"; border-radius: 10px; }"_s);
    columna->addWidget(pista);
    _lista = new ListaArrastrable(14);
    _lista->setObjectName(u"listaSecciones"_s);
    columna->addWidget(_lista);
    // Takes up the spare height, so a short form stays at the top instead of spreading out.
    columna->addStretch(1);
    AreaTransparente::ponerContenido(area, _pagina);

    _lista->alSoltar = [this](int anterior, int nuevo) {
        if (_op.reordenarSecciones)
            _op.reordenarSecciones(anterior, nuevo);
    };
    connect(anadir, &QPushButton::clicked, this, [this] {
        if (_op.agregarSeccion)
            _op.agregarSeccion();
    });
}

TarjetaSeccion* TabCampos::tarjeta(const QString& idSeccion) const
{
    using namespace TabCamposInterno;
    return _tarjetas.value(idSeccion).data();
}

// Asks each section in turn, in no fixed order since they are kept in a hash, so it relies on
// field ids being unique across the whole form.
TarjetaElemento* TabCampos::tarjetaElemento(const QString& idElemento) const
{
    using namespace TabCamposInterno;
    for (const auto& t : _tarjetas)
        if (t)
            if (auto* e = t->tarjeta(idElemento))
                return e;
    return nullptr;
}

// The entry point after a structural change or a change of form. Sections are matched by id just
// as each section matches its fields, so a card whose id persists keeps its inputs and focus.
// Without the callback that gives the current form, it does nothing.
void TabCampos::actualizar()
{
    using namespace TabCamposInterno;
    if (!_op.actual)
        return;
    const FormularioBuilderData& f = _op.actual();
    QHash<QString, QPointer<TarjetaSeccion>> quedan;
    QList<QWidget*> orden;
    for (int i = 0; i < f.secciones.size(); ++i) {
        const auto& s = f.secciones[i];
        QPointer<TarjetaSeccion> t = _tarjetas.value(s.id);
        if (!t)
            t = new TarjetaSeccion(this, s, _lista);
        t->asa()->setLista(_lista);
        quedan.insert(s.id, t);
        orden << t.data();
    }
    for (auto it = _tarjetas.cbegin(); it != _tarjetas.cend(); ++it)
        if (it.value() && !quedan.contains(it.key()))
            delete it.value().data();
    _tarjetas = std::move(quedan);
    // A second pass, made once the table holds the new cards, so that anything a card looks up
    // through tarjeta() finds the current set. It gives each section its position and the form's
    // collaborative flag, and creates the field cards of new sections.
    for (int i = 0; i < f.secciones.size(); ++i)
        _tarjetas.value(f.secciones[i].id)->actualizar(i, f.flujoColaborativo);
    _lista->poner(orden);
}
