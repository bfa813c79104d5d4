/*
 * Builds two editor dialogs: one writes or edits a parameter computed from a formula, the other
 * picks where a value comes from. Each is opened by a coroutine that shares an optional result
 * with its widgets; a widget fills it, closes with true, and the coroutine then reads it. In the
 * formula dialog, the text fields, _entradas, _decimales and _pruebas are the working state. Edits
 * end in _actualizar, which rebuilds the parameter, refreshes the result line and enables or
 * disables Guardar, while changes to the list of variables pass first through _rehacerFilas.
 */
#include "DialogoCalculado.h"

#include "Diagrama/Documento/IdDiagrama.h"
#include "Diagrama/Edicion/EditorDiagramaController.h"
#include "Diagrama/Formulas/FormatoNumero.h"
#include "Kit/Dialogos/BotonDialogoEditor.h"
#include "Kit/Dialogos/CampoEditor.h"
#include "Kit/Dialogos/MarcoDialogoEditor.h"
#include "Kit/Dialogos/TokensKitEditor.h"
#include "Kit/Pintores/IconoMaterial.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Animacion.h"
#include "TokensCalculado.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpressionValidator>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace DialogoCalculadoInterno {

namespace C = TokensCalculado;

// These short names live in a named namespace that member functions open with a using directive.
// Inside it, a bare `error` or `info` means the glyph, while the result kinds and colours of the
// same name are written with their own qualifier.
constexpr IconoMaterial funcion{0xe24a}; // functions
constexpr IconoMaterial medidor{0xe9e4}; // speed
constexpr IconoMaterial matraz{0xea4b};  // science
constexpr IconoMaterial hecho{0xe5ca};   // check
constexpr IconoMaterial error{0xe000};   // error
constexpr IconoMaterial info{0xe88e};    // info
constexpr IconoMaterial desvio{0xf184};  // alt_route
constexpr IconoMaterial mas{0xe145};     // add
constexpr IconoMaterial quitar{0xe5cd};  // close
constexpr IconoMaterial chevron{0xe5cc}; // chevron_right

// Content is measured as the dialog width less 44: 560 gives 516 for the formula dialog and 420
// gives 376 for the origin cards. The size hints below repeat that subtraction, so a change to the
// frame's inner margins has to reach them too.
constexpr int anchoDialogo = 560;
constexpr int anchoOrigen = 420;
constexpr int radioFicha = 8;

// Starts from the platform's fixed-width font, so the family varies by system and only size and
// weight are set here. Pixel sizes are whole numbers in Qt, hence the rounding: 12.5 would become
// 13.
QFont monoespaciada(double px, int peso = 400)
{
    QFont f = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    f.setPixelSize(qRound(px));
    f.setWeight(static_cast<QFont::Weight>(peso));
    return f;
}

QLabel* encabezado(const QString& texto, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(Tokens::fuente(11, 700, 0.8));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(C::etiqueta));
    l->setPalette(p);
    return l;
}

// Word wrap makes the label's height depend on its width, so the column can give a long note
// several lines instead of widening the dialog.
QLabel* nota(const QString& texto, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setWordWrap(true);
    l->setFont(Tokens::fuente(12.5));
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, QColor::fromRgba(C::gris));
    l->setPalette(p);
    return l;
}

// Draws at twice the logical size so the icon stays sharp on dense screens: a size of 18 gives a
// 36 by 36 pixmap with ratio 2. The ratio is set before the painter opens, so the drawing below
// still uses coordinates from 0 to 18. The transparent fill is needed because a new pixmap has
// undefined contents.
QIcon iconoDe(IconoMaterial icono, QRgb color, int tamano)
{
    QPixmap pixmap(tamano * 2, tamano * 2);
    pixmap.setDevicePixelRatio(2);
    pixmap.fill(Qt::transparent);
    QPainter pintor(&pixmap);
    icono.pintar(pintor, QRectF(0, 0, tamano, tamano), tamano, QColor::fromRgba(color));
    return QIcon(pixmap);
}

// Botón de texto con un icono delante, en el acento ("Añadir variable").
class BotonTexto final : public QAbstractButton
{
public:
    // The action must hold a callable, because the click handler runs it without testing it.
    // FichaCalculado does test its own and accepts an empty one.
    BotonTexto(IconoMaterial icono, QString texto, std::function<void()> accion, QWidget* padre)
        : QAbstractButton(padre), _icono(icono)
    {
        setText(std::move(texto));
        setCursor(Qt::PointingHandCursor);
        setFont(Tokens::fuente(13, 600));
        connect(this, &QAbstractButton::clicked, this, [accion = std::move(accion)] { accion(); });
    }
    QSize sizeHint() const override
    {
        const QFontMetricsF m(font());
        // 8 of margin, 18 of icon and 6 of gap add up to 32, the x at which paintEvent starts the
        // text; the last 10 is the right margin. Change both places together or the label gets
        // clipped.
        return QSize(qCeil(8 + 18 + 6 + m.horizontalAdvance(text()) + 10), 34);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter pintor(this);
        pintor.setRenderHint(QPainter::Antialiasing);
        if (underMouse() || isDown()) {
            pintor.setPen(Qt::NoPen);
            // Pressed wins over hovered: 0.12 of the accent while the button is down, 0.06 when
            // the pointer is merely over it, and no background otherwise.
            pintor.setBrush(Tokens::conAlfa(C::acento, isDown() ? 0.12 : 0.06));
            pintor.drawRoundedRect(QRectF(rect()), 8, 8);
        }
        _icono.pintar(pintor, QRectF(8, (height() - 18) / 2.0, 18, 18), 18, QColor::fromRgba(C::acento));
        pintor.setPen(QColor::fromRgba(C::acento));
        pintor.setFont(font());
        pintor.drawText(QRectF(32, 0, width() - 32, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
    }
    // underMouse() is only read while painting, so entering and leaving must ask for a repaint or
    // the hover background would appear late or linger.
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    IconoMaterial _icono;
};

// Botón redondo de solo icono ("Quitar variable").
class BotonIcono final : public QAbstractButton
{
public:
    BotonIcono(IconoMaterial icono, QString ayuda, std::function<void()> accion, QWidget* padre)
        : QAbstractButton(padre), _icono(icono)
    {
        // With no visible text, the same string serves as the tooltip and as the name that
        // assistive tools read out.
        setToolTip(ayuda);
        setAccessibleName(ayuda);
        setCursor(Qt::PointingHandCursor);
        setFixedSize(32, 32);
        connect(this, &QAbstractButton::clicked, this, [accion = std::move(accion)] { accion(); });
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter pintor(this);
        pintor.setRenderHint(QPainter::Antialiasing);
        if (underMouse()) {
            pintor.setPen(Qt::NoPen);
            pintor.setBrush(Tokens::conAlfa(Tokens::negro, 0.06));
            pintor.drawEllipse(QRectF(rect()));
        }
        _icono.pintar(pintor, QRectF(rect()), 18, QColor::fromRgba(C::icono));
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    IconoMaterial _icono;
};

// La caja de la fuente de una variable: icono, el equipo en gris pequeño (si lo hay) y el nombre.
class CajaFuente final : public QAbstractButton
{
public:
    CajaFuente(std::function<void()> accion, QWidget* padre) : QAbstractButton(padre)
    {
        setCursor(Qt::PointingHandCursor);
        // The box takes the spare width of its row and may shrink to 80; the texts are elided when
        // painted, so a long name does not force the dialog wider.
        setMinimumWidth(80);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        connect(this, &QAbstractButton::clicked, this, [accion = std::move(accion)] { accion(); });
    }
    // Replaces the source in place, which lets a row survive a change of source. The accessible
    // name is refreshed too, as it is derived from the source and would otherwise keep the old
    // one.
    void fijar(const ReferenciaParametro& fuente)
    {
        _fuente = fuente;
        setAccessibleName(nombre());
        update();
    }
    // A source without a name is shown as "Parámetro", both on screen and to assistive tools, so
    // the box is not left blank.
    QString nombre() const { return _fuente.nombre().isEmpty() ? u"Parámetro"_s : _fuente.nombre(); }
    QSize sizeHint() const override { return QSize(160, 44); }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter pintor(this);
        pintor.setRenderHint(QPainter::Antialiasing);
        pintor.setPen(Qt::NoPen);
        pintor.setBrush(underMouse() ? QColor::fromRgba(TokensKitEditor::filaEncima)
                                     : QColor::fromRgba(C::fondoCaja));
        pintor.drawRoundedRect(QRectF(rect()), 10, 10);
        // A source that carries a calculadoId is itself a calculated parameter and gets the
        // function glyph; other sources get the gauge.
        const IconoMaterial icono = _fuente.calculadoId() ? funcion : medidor;
        icono.pintar(pintor, QRectF(10, (height() - 18) / 2.0, 18, 18), 18, QColor::fromRgba(C::icono));
        const double x = 36;
        const double ancho = width() - x - 8;
        const QFont pequena = Tokens::fuente(11);
        const QFont normal = Tokens::fuente(13, 500);
        const QString equipo = _fuente.equipo();
        // Without equipment there is a single line, centred over the full height, and painting
        // ends here. The two-line layout below would leave an empty line above the name.
        if (equipo.isEmpty()) {
            pintor.setFont(normal);
            pintor.setPen(QColor::fromRgba(C::texto));
            pintor.drawText(QRectF(x, 0, ancho, height()), Qt::AlignVCenter | Qt::AlignLeft,
                            QFontMetricsF(normal).elidedText(nombre(), Qt::ElideRight, ancho));
            return;
        }
        const double alto1 = QFontMetricsF(pequena).height();
        const double alto2 = QFontMetricsF(normal).height();
        // Centres the two lines as one block. In a box 44 high with lines of 13 and 16, y is (44 -
        // 29) / 2 = 7.5, and the name starts at 20.5.
        const double y = (height() - alto1 - alto2) / 2.0;
        pintor.setFont(pequena);
        pintor.setPen(QColor::fromRgba(C::gris));
        pintor.drawText(QRectF(x, y, ancho, alto1), Qt::AlignVCenter | Qt::AlignLeft,
                        QFontMetricsF(pequena).elidedText(equipo, Qt::ElideRight, ancho));
        pintor.setFont(normal);
        pintor.setPen(QColor::fromRgba(C::texto));
        pintor.drawText(QRectF(x, y + alto1, ancho, alto2), Qt::AlignVCenter | Qt::AlignLeft,
                        QFontMetricsF(normal).elidedText(nombre(), Qt::ElideRight, ancho));
    }
    void enterEvent(QEnterEvent*) override { update(); }
    void leaveEvent(QEvent*) override { update(); }

private:
    ReferenciaParametro _fuente;
};

// One function offered as a chip. The part of `muestra` before the parenthesis is both the chip's
// label and, with "(" added, what it writes; the full sample and the description form its tooltip.
// For "redondear(A, 1)" the chip reads "redondear" and writes "redondear(".
struct Funcion
{
    const char16_t* muestra;
    const char16_t* descripcion;
};
// Array order is the order of the chips on screen. A new entry adds a chip but does not teach the
// formula evaluator the function, so the name has to be one it already accepts.
constexpr Funcion funciones[] = {
    {u"min(A, B)", u"El menor"},
    {u"max(A, B)", u"El mayor"},
    {u"media(A, B)", u"Promedio"},
    {u"suma(A, B)", u"Suma de todos"},
    {u"abs(A)", u"Valor absoluto"},
    {u"redondear(A, 1)", u"Redondea a n decimales"},
    {u"raiz(A)", u"Raíz cuadrada"},
    {u"si(A > 5, 1, 0)", u"Si se cumple, el 2º; si no, el 3º"},
    {u"limitar(A, 0, 100)", u"Lo deja entre mínimo y máximo"},
};
// Each symbol is both the label and the exact text inserted. These chips come before the function
// chips in the same flow.
constexpr const char16_t* operadores[] = {u"+", u"-", u"*", u"/", u"(", u")", u">", u"<"};

// Una fila de fichas que pasa a la línea siguiente cuando no caben.
class FilaFichas final : public QWidget
{
public:
    explicit FilaFichas(QWidget* padre) : QWidget(padre) {}
    // Takes over the chip as a child, so Qt destroys it with this row. The geometry notice makes
    // the parent layout ask for the height again, since one more chip may open another line.
    void anadir(QWidget* ficha)
    {
        ficha->setParent(this);
        _fichas.append(ficha);
        updateGeometry();
    }
    bool hasHeightForWidth() const override { return true; }
    // Uses the same walk as the real placement but moves nothing, so the height promised to the
    // layout matches the one the chips end up using.
    int heightForWidth(int ancho) const override { return colocar(ancho, false); }
    QSize sizeHint() const override { return QSize(anchoDialogo - 44, heightForWidth(anchoDialogo - 44)); }
    // Before the first layout the width may be 0, which would put each chip on its own line and
    // report a huge minimum height; 400 stands in until there is a real width.
    QSize minimumSizeHint() const override { return QSize(60, heightForWidth(width() > 0 ? width() : 400)); }

protected:
    void resizeEvent(QResizeEvent*) override { colocar(width(), true); }

private:
    // Places chips left to right and returns the total height. With a width of 100 and three chips
    // 30 wide and 30 high, they start at 0, 36 and 72; the third would end at 102, so it goes to x
    // 0, y 36, and the height is 66. With no chips the result is 0.
    int colocar(int ancho, bool mover) const
    {
        constexpr int separacion = 6;
        int x = 0, y = 0, altoFila = 0;
        for (QWidget* f : _fichas) {
            const QSize t = f->sizeHint();
            // The x > 0 test keeps a chip wider than the whole row from wrapping forever onto an
            // empty line: it stays at the start of its line and overflows to the right.
            if (x > 0 && x + t.width() > ancho) {
                x = 0;
                y += altoFila + separacion;
                altoFila = 0;
            }
            if (mover)
                f->setGeometry(x, y, t.width(), t.height());
            x += t.width() + separacion;
            altoFila = qMax(altoFila, t.height());
        }
        return y + altoFila;
    }
    QList<QWidget*> _fichas;
};

} // namespace DialogoCalculadoInterno

// --- Ficha -----------------------------------------------------------------------------------------

FichaCalculado::FichaCalculado(QString texto, std::function<void()> accion, bool elegida, bool mono,
                               QWidget* padre)
    : QAbstractButton(padre), _elegida(elegida), _encima(new Animacion(140ms, this))
{
    using namespace DialogoCalculadoInterno;
    setText(std::move(texto));
    setCursor(Qt::PointingHandCursor);
    // Leaves the chip out of the Tab order and unfocusable by click. The decimals chips stay like
    // this; those that write in the formula go on to call escribirEn.
    setFocusPolicy(Qt::NoFocus);
    setFont(mono ? monoespaciada(13, 600) : Tokens::fuente(12.5, 600));
    connect(_encima, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [accion = std::move(accion)] {
        // An empty action is allowed here and makes the click do nothing.
        if (accion)
            accion();
    });
}

void FichaCalculado::escribirEn(QWidget* campo)
{
    using namespace DialogoCalculadoInterno;
    // Un clic en un widget sin foco lo da al primer antecesor que lo toma (aquí, el navegador), y el
    // campo perdería su selección; así el foco "pasa" al campo, que ya lo tiene.
    setFocusProxy(campo);
    setFocusPolicy(Qt::ClickFocus);
}

void FichaCalculado::fijarElegida(bool elegida)
{
    using namespace DialogoCalculadoInterno;
    // _fijarDecimales calls this on each decimals chip after a choice; the early return limits
    // repainting to the chips whose state really changed.
    if (_elegida == elegida)
        return;
    _elegida = elegida;
    update();
}

QSize FichaCalculado::sizeHint() const
{
    using namespace DialogoCalculadoInterno;
    const QFontMetricsF m(font());
    // The text gets 10 on each side, with a floor of 30 so that one-symbol chips are at least
    // square: a symbol 7 wide gives 27 and is raised to 30.
    return QSize(qMax(30, qCeil(m.horizontalAdvance(text()) + 20)), 30);
}

void FichaCalculado::paintEvent(QPaintEvent*)
{
    using namespace DialogoCalculadoInterno;
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    QColor fondo = QColor::fromRgba(_elegida ? C::fondoFichaElegida : C::fondoFicha);
    // Darkens by scaling the three channels towards black as the hover animation advances. At full
    // hover, a veil of 0.1 would turn a channel of 0.8 into 0.72; at rest the veil is 0 and the
    // colour is unchanged. Alpha is not carried over, so the background is painted opaque.
    const double velo = C::alfaOscurecer * _encima->valorCurvado();
    fondo = QColor::fromRgbF(static_cast<float>(fondo.redF() * (1 - velo)),
                             static_cast<float>(fondo.greenF() * (1 - velo)),
                             static_cast<float>(fondo.blueF() * (1 - velo)));
    pintor.setPen(Qt::NoPen);
    pintor.setBrush(fondo);
    pintor.drawRoundedRect(QRectF(rect()), radioFicha, radioFicha);
    pintor.setPen(QColor::fromRgba(_elegida ? C::acento : C::textoFicha));
    pintor.setFont(font());
    pintor.drawText(QRectF(rect()), Qt::AlignCenter, text());
}

void FichaCalculado::enterEvent(QEnterEvent*)
{
    using namespace DialogoCalculadoInterno;
    // Only the animation is started here; its `cambiado` signal is connected to update(), and
    // paintEvent reads the current value from it.
    _encima->adelante();
}

void FichaCalculado::leaveEvent(QEvent*)
{
    using namespace DialogoCalculadoInterno;
    _encima->atras();
}

// --- Fila de una variable --------------------------------------------------------------------------

FilaVariableCalculado::FilaVariableCalculado(const EntradaCalculo& entrada, std::optional<double> prueba,
                                             std::function<void()> escribir,
                                             std::function<void()> cambiarFuente,
                                             std::function<void(std::optional<double>)> probar,
                                             std::function<void()> quitarla, QWidget* padre)
    : QWidget(padre)
{
    using namespace DialogoCalculadoInterno;
    // The row keeps no copy of the entry. It shows what it is given and reports through the four
    // callbacks, so the dialog remains the owner of names, sources and trial values.
    auto* capa = new QHBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->setSpacing(8);
    _ficha = new FichaCalculado(entrada.nombre(), std::move(escribir), true, true, this);
    _ficha->setToolTip(u"Escribirla en la fórmula"_s);
    capa->addWidget(_ficha);
    auto* caja = new CajaFuente(std::move(cambiarFuente), this);
    caja->fijar(entrada.fuente());
    // CajaFuente exists only in this source, so the member holds it through a more general type;
    // fijarFuente casts it back. The static_cast there relies on nothing but a CajaFuente being
    // stored here.
    _caja = caja;
    capa->addWidget(_caja, 1);
    _prueba = new QLineEdit;
    _prueba->setObjectName(u"campoPrueba"_s);
    // Filters characters, not number syntax: "1,5" passes, but so do "-" and "1-2". Turning the
    // text into a value, or into none, is left to leerPrueba. The empty text is accepted too, so
    // the trial can be cleared.
    _prueba->setValidator(new QRegularExpressionValidator(QRegularExpression(u"[-0-9.,]*"_s), _prueba));
    _prueba->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    // The text is set before textChanged is connected, so filling in the starting value does not
    // call `probar`. That matters because rows are built in the middle of _rehacerFilas, where the
    // callback would run _actualizar on a half-built list.
    if (prueba)
        _prueba->setText(formatearNumero(*prueba));
    connect(_prueba, &QLineEdit::textChanged, this, [probar = std::move(probar)](const QString& texto) {
        probar(LogicaCalculado::leerPrueba(texto));
    });
    auto* decorado = decoracionCampoEditor(_prueba, u"Prueba"_s);
    decorado->setFixedWidth(96);
    capa->addWidget(decorado);
    _quitar = new BotonIcono(quitar, u"Quitar variable"_s, std::move(quitarla), this);
    capa->addWidget(_quitar);
}

// Called when the dialog reuses a row whose name and position did not change; the trial field
// keeps its text.
void FilaVariableCalculado::fijarFuente(const ReferenciaParametro& fuente)
{
    using namespace DialogoCalculadoInterno;
    static_cast<CajaFuente*>(_caja)->fijar(fuente);
}

// --- Línea de resultado ----------------------------------------------------------------------------

LineaResultadoCalculado::LineaResultadoCalculado(QWidget* padre)
    : QWidget(padre), _crecer(new Animacion(180ms, this))
{
    using namespace DialogoCalculadoInterno;
    // The height is imposed through setFixedHeight as the text changes, so the layout must not
    // stretch the line vertically.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    _linea = LogicaCalculado::LineaResultado{};
    connect(_crecer, &Animacion::cambiado, this, [this] {
        // Interpolates between the starting and target heights: from 24 to 44, a curved value of
        // 0.5 gives 34. Fixing the height at each step makes the rest of the dialog move along
        // with it.
        setFixedHeight(qRound(_altoDesde + (_altoHasta - _altoDesde) * _crecer->valorCurvado()));
        update();
    });
}

namespace {
// Measuring and painting both take the font from here. If they differed, the height computed in
// altoPara would not fit the wrapped text.
QFont fuenteLinea(LogicaCalculado::TipoResultado tipo)
{
    using namespace DialogoCalculadoInterno;
    return tipo == LogicaCalculado::TipoResultado::resultado ? Tokens::fuente(16, 700) : Tokens::fuente(12.5);
}
} // namespace

// Height needed for the current text at a given width. The 28 taken off is the icon column that
// paintEvent also skips, so lines break at the same points: at 516 the text wraps at 488. Below a
// width of 68 it measures as if 40 were left, and the result is at least 24, enough for the icon
// of 18 drawn at y 2.
int LineaResultadoCalculado::altoPara(int ancho) const
{
    using namespace DialogoCalculadoInterno;
    const QFontMetricsF m(fuenteLinea(_linea.tipo));
    const QRectF caja =
        m.boundingRect(QRectF(0, 0, qMax(40, ancho - 28), 1000), Qt::TextWordWrap, _linea.texto);
    return qMax(24, qCeil(caja.height()) + 4);
}

void LineaResultadoCalculado::fijar(const LogicaCalculado::LineaResultado& linea)
{
    using namespace DialogoCalculadoInterno;
    // The second condition lets the first call through even if it brings the same default content
    // the constructor set, because no target height has been computed yet.
    if (linea == _linea && _altoHasta > 0)
        return;
    // Compared before _linea is overwritten; afterwards the two texts would be equal and the
    // height would not animate.
    const bool cambiaTexto = linea.texto != _linea.texto;
    _linea = linea;
    const int ancho = width() > 0 ? width() : anchoDialogo - 44;
    // Jumps straight to the final height when there is nothing to animate: the text is the same,
    // no height was set before, or the widget is not visible yet. Otherwise the dialog would open
    // with the line still growing.
    if (!cambiaTexto || _altoHasta <= 0 || !isVisible()) {
        _crecer->setValor(1);
        _altoDesde = _altoHasta = altoPara(ancho);
        setFixedHeight(qRound(_altoHasta));
    } else {
        // Starts from the height on screen, not from the previous target, so a new message that
        // arrives during the animation continues from where it is without a jump.
        _altoDesde = height();
        _altoHasta = altoPara(ancho);
        _crecer->setValor(0);
        _crecer->adelante();
    }
    update();
}

QSize LineaResultadoCalculado::sizeHint() const
{
    using namespace DialogoCalculadoInterno;
    return QSize(anchoDialogo - 44, height() > 0 ? height() : altoPara(anchoDialogo - 44));
}

void LineaResultadoCalculado::resizeEvent(QResizeEvent*)
{
    using namespace DialogoCalculadoInterno;
    // While animating, each step changes the height and brings its own resize event. Recomputing
    // here would set the final height at once and cut the animation short.
    if (_crecer->animando())
        return;
    const int alto = altoPara(width());
    // Only a different height is applied. This covers a change of width that wraps the text
    // differently, and the comparison stops setFixedHeight from feeding further resizes.
    if (alto != qRound(_altoHasta)) {
        _altoDesde = _altoHasta = alto;
        setFixedHeight(alto);
    }
}

void LineaResultadoCalculado::paintEvent(QPaintEvent*)
{
    using namespace DialogoCalculadoInterno;
    using LogicaCalculado::TipoResultado;
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    // The starting values, info glyph and grey, are the look of `ejemplos`; `sinResultado` changes
    // only the glyph and keeps the grey.
    IconoMaterial icono = info;
    QRgb color = C::gris;
    switch (_linea.tipo) {
    case TipoResultado::error:
        icono = error;
        color = C::error;
        break;
    case TipoResultado::sinResultado:
        icono = matraz;
        break;
    case TipoResultado::resultado:
        icono = hecho;
        color = C::correcto;
        break;
    case TipoResultado::ejemplos:
        break;
    }
    icono.pintar(pintor, QRectF(0, 2, 18, 18), 18, QColor::fromRgba(color));
    pintor.setFont(fuenteLinea(_linea.tipo));
    pintor.setPen(QColor::fromRgba(color));
    pintor.drawText(QRectF(28, 0, width() - 28, height()), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop,
                    _linea.texto);
}

// --- El diálogo ------------------------------------------------------------------------------------

DialogoCalculado::DialogoCalculado(ContextoDialogoEditor contexto, ElegirFuenteCalculado elegirFuente,
                                   PruebaDeFuente prueba, std::optional<ParametroCalculado> inicial,
                                   std::shared_ptr<std::optional<ParametroCalculado>> resultado,
                                   QWidget* padre)
    : QWidget(padre), _contexto(contexto), _elegirFuente(std::move(elegirFuente)), _prueba(std::move(prueba)),
      _resultado(std::move(resultado)), _creando(!inicial)
{
    using namespace DialogoCalculadoInterno;
    setObjectName(u"dialogoCalculado"_s);
    // Editing keeps the identity of the parameter, so the result can take the place of the
    // original. A new one gets its id right away, because anadirVariable and cambiarFuente compare
    // against it before anything is saved.
    _id = inicial ? inicial->id() : nuevoIdDiagrama();
    if (inicial) {
        _entradas = inicial->entradas();
        _decimales = inicial->decimales();
        // Trial values are kept by variable name, not by position, so they outlast a rebuild of
        // the rows. When there is no function to ask for them, each starts with no value.
        for (const auto& e : _entradas)
            _pruebas.insert(e.nombre(), _prueba ? _prueba(e.fuente()) : std::nullopt);
    }

    auto* cuerpo = new QWidget;
    auto* columna = new QVBoxLayout(cuerpo);
    columna->setContentsMargins(0, 0, 0, 0);
    columna->setSpacing(0);

    // Nombre y unidad.
    auto* filaNombre = new QHBoxLayout;
    filaNombre->setSpacing(10);
    _nombre = new QLineEdit(inicial ? inicial->nombre() : QString());
    _nombre->setObjectName(u"campoNombre"_s);
    _unidad = new QLineEdit(inicial ? inicial->unidad() : QString());
    _unidad->setObjectName(u"campoUnidad"_s);
    filaNombre->addWidget(decoracionCampoEditor(_nombre, u"Nombre"_s, u"Salto térmico"_s), 3);
    filaNombre->addWidget(decoracionCampoEditor(_unidad, u"Unidad"_s, u"ºC"_s), 1);
    columna->addLayout(filaNombre);
    columna->addSpacing(18);

    // Variables.
    columna->addWidget(encabezado(u"VARIABLES"_s, cuerpo));
    columna->addSpacing(8);
    _notaVariables =
        nota(u"Cada variable es un valor con nombre corto (A, B…) que luego se usa en la fórmula."_s, cuerpo);
    columna->addWidget(_notaVariables);
    auto* filas = new QWidget(cuerpo);
    _capaFilas = new QVBoxLayout(filas);
    _capaFilas->setContentsMargins(0, 0, 0, 0);
    _capaFilas->setSpacing(8);
    columna->addWidget(filas);
    columna->addSpacing(6);
    _anadir = new BotonTexto(
        mas, u"Añadir variable"_s, [this] { anadirVariable(); }, cuerpo);
    _anadir->setObjectName(u"anadirVariable"_s);
    auto* filaAnadir = new QHBoxLayout;
    filaAnadir->addWidget(_anadir);
    filaAnadir->addStretch(1);
    columna->addLayout(filaAnadir);
    columna->addSpacing(16);

    // Fórmula y resultado.
    columna->addWidget(encabezado(u"FÓRMULA"_s, cuerpo));
    columna->addSpacing(8);
    _formula = new QLineEdit(inicial ? inicial->expresion() : QString());
    _formula->setObjectName(u"campoFormula"_s);
    _formula->setFont(monoespaciada(14));
    _formula->addAction(iconoDe(funcion, C::icono, 18), QLineEdit::LeadingPosition);
    // The filter reports when the formula first gains focus; insertar needs that to know whether
    // the cursor position means anything.
    _formula->installEventFilter(this);
    columna->addWidget(decoracionCampoEditor(_formula, u"Fórmula"_s, u"A - B"_s));
    columna->addSpacing(10);
    _resultadoLinea = new LineaResultadoCalculado(cuerpo);
    _resultadoLinea->setObjectName(u"resultadoCalculado"_s);
    columna->addWidget(_resultadoLinea);
    columna->addSpacing(10);

    // Fichas que escriben en la fórmula.
    auto* fichas = new FilaFichas(cuerpo);
    for (const char16_t* op : operadores) {
        const QString simbolo = QString::fromUtf16(op);
        auto* f = new FichaCalculado(
            simbolo, [this, simbolo] { insertar(simbolo); }, false, true);
        // Clicking the chip has to leave the formula's cursor and selection as they were, because
        // insertar reads them at that moment.
        f->escribirEn(_formula);
        _fichasInsertar.append(f);
        fichas->anadir(f);
    }
    for (const Funcion& fn : funciones) {
        const QString muestra = QString::fromUtf16(fn.muestra);
        // Cuts the sample at its parenthesis: "limitar(A, 0, 100)" yields "limitar". Only the
        // opening parenthesis is added when inserting, so the user types the arguments and closes
        // it.
        const QString nombre = muestra.left(muestra.indexOf(u'('));
        auto* f = new FichaCalculado(
            nombre, [this, nombre] { insertar(nombre + u"("_s); }, false, true);
        f->escribirEn(_formula);
        f->setToolTip(muestra + u"\n"_s + QString::fromUtf16(fn.descripcion));
        _fichasInsertar.append(f);
        fichas->anadir(f);
    }
    columna->addWidget(fichas);
    columna->addSpacing(16);

    // Decimales.
    auto* filaDecimales = new QHBoxLayout;
    filaDecimales->setSpacing(6);
    auto* etiquetaDecimales = new QLabel(u"Decimales"_s, cuerpo);
    etiquetaDecimales->setFont(Tokens::fuente(13, 500));
    filaDecimales->addWidget(etiquetaDecimales);
    filaDecimales->addSpacing(6);
    // nullopt stands for "Auto" and is different from 0, which asks for no decimals.
    // _fijarDecimales repeats this list and pairs it with the chips by index, so both must keep
    // the same values in the same order.
    const std::optional<int> valores[] = {std::nullopt, 0, 1, 2, 3};
    for (const auto& v : valores) {
        auto* f = new FichaCalculado(
            v ? QString::number(*v) : u"Auto"_s, [this, v] { _fijarDecimales(v); }, v == _decimales);
        _fichasDecimales.append(f);
        filaDecimales->addWidget(f);
    }
    filaDecimales->addStretch(1);
    columna->addLayout(filaDecimales);

    auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [this] { _contexto.cerrar(); });
    cancelar->setObjectName(u"cancelarCalculado"_s);
    _guardar = new BotonDialogoPrincipal(
        u"Guardar"_s, [this] { _guardarYCerrar(); }, Iconos::check);
    _guardar->setObjectName(u"guardarCalculado"_s);
    _marco =
        new MarcoDialogoEditor({.icono = funcion,
                                .titulo = _creando ? u"Nuevo parámetro calculado"_s : u"Editar cálculo"_s,
                                .subtitulo = u"Un valor que sale de una fórmula sobre otros"_s,
                                .contenido = cuerpo,
                                .acciones = {cancelar, _guardar},
                                .anchoMaximo = anchoDialogo,
                                .peligro = false},
                               this);
    auto* capa = new QVBoxLayout(this);
    capa->setContentsMargins(0, 0, 0, 0);
    capa->addWidget(_marco);

    // Al crear, el nombre toma el foco cuando el diálogo acaba de entrar (el navegador enfoca entonces
    // la página del diálogo).
    if (_creando && _contexto.widget()) {
        _contexto.widget()->setFocusProxy(_nombre);
        _nombre->installEventFilter(this);
    }
    connect(_nombre, &QLineEdit::textChanged, this, &DialogoCalculado::_actualizar);
    connect(_unidad, &QLineEdit::textChanged, this, &DialogoCalculado::_actualizar);
    connect(_formula, &QLineEdit::textChanged, this, &DialogoCalculado::_actualizar);
    // Comes last because it ends in _actualizar, which uses the result line and the Guardar
    // button; both must exist by then. It also gives them their first state, since the initial
    // texts were set before textChanged was connected.
    _rehacerFilas();
}

QSize DialogoCalculado::sizeHint() const
{
    using namespace DialogoCalculadoInterno;
    return _marco->sizeHint();
}

// Watches focus on two fields and consumes nothing: the base class answers, so the fields still
// handle their own events.
bool DialogoCalculado::eventFilter(QObject* objeto, QEvent* evento)
{
    using namespace DialogoCalculadoInterno;
    // Remembers that the formula has had focus at least once. Nothing here clears it, so chips
    // clicked later go on using the last cursor position even if the focus has moved to another
    // field.
    if (objeto == _formula && evento->type() == QEvent::FocusIn)
        _formulaEnfocada = true;
    // El foco de la apertura ya llegó al nombre: lo que enfoque después la página no vuelve a él.
    if (objeto == _nombre && evento->type() == QEvent::FocusIn && _contexto.widget() &&
        _contexto.widget()->focusProxy() == _nombre)
        _contexto.widget()->setFocusProxy(nullptr);
    return QWidget::eventFilter(objeto, evento);
}

// Rebuilds the parameter from the fields each time instead of keeping a draft in step with them,
// so the result line, the Guardar button and the saved value come from the same reading.
ParametroCalculado DialogoCalculado::actual() const
{
    using namespace DialogoCalculadoInterno;
    return LogicaCalculado::actual(_id, _nombre->text(), _unidad->text(), _formula->text(), _entradas,
                                   _decimales);
}

// Walks the layout rather than the _filas hash because a hash has no order; the rows come out as
// they appear on screen.
QList<FilaVariableCalculado*> DialogoCalculado::filas() const
{
    using namespace DialogoCalculadoInterno;
    QList<FilaVariableCalculado*> lista;
    for (int i = 0; i < _capaFilas->count(); ++i)
        if (auto* f = qobject_cast<FilaVariableCalculado*>(_capaFilas->itemAt(i)->widget()))
            lista.append(f);
    return lista;
}

void DialogoCalculado::_rehacerFilas()
{
    using namespace DialogoCalculadoInterno;
    // Cada fila se identifica por su nombre y su posición: una que cambia de sitio sale nueva, con el
    // valor de prueba guardado en su campo.
    QHash<QString, FilaVariableCalculado*> nuevas;
    // takeAt hands over the layout item, which must be deleted here; deleting it does not delete
    // the row widget. The rows therefore remain alive in _filas and can be put back below.
    while (QLayoutItem* item = _capaFilas->takeAt(0))
        delete item;
    for (int i = 0; i < _entradas.size(); ++i) {
        const EntradaCalculo& e = _entradas[i];
        // Name and position together make a row's callbacks valid, since they capture both. With
        // A, B and C, removing A gives var_B_0 and var_C_1, so both rows are made again with their
        // new index; removing C leaves var_A_0 and var_B_1 untouched, along with the focus and
        // text of their fields.
        const QString clave = u"var_"_s + e.nombre() + u"_"_s + QString::number(i);
        // take() removes the reused row from the old hash, so whatever is left in it after the
        // loop is exactly what must be discarded.
        FilaVariableCalculado* fila = _filas.take(clave);
        if (!fila) {
            const QString nombre = e.nombre();
            fila = new FilaVariableCalculado(
                e, _pruebas.value(nombre), [this, nombre] { insertar(nombre); },
                [this, i] { cambiarFuente(i); },
                [this, nombre](std::optional<double> valor) {
                    // Stores the value, or its absence, and recomputes the result without
                    // rebuilding the rows; a rebuild is not needed and typing goes on in the same
                    // field.
                    _pruebas.insert(nombre, valor);
                    _actualizar();
                },
                [this, i] { quitarVariable(i); });
            fila->setObjectName(clave);
            fila->ficha()->escribirEn(_formula);
        } else {
            // Reached after cambiarFuente, which keeps the name and the position: the key is the
            // same but the source may not be.
            fila->fijarFuente(e.fuente());
        }
        nuevas.insert(clave, fila);
        _capaFilas->addWidget(fila);
    }
    for (FilaVariableCalculado* vieja : std::as_const(_filas)) {
        // Hidden at once so it does not stay over the new rows, but destroyed later:
        // quitarVariable runs from the click of a button inside this very row, and deleting it now
        // would destroy the sender in the middle of its signal.
        vieja->hide();
        vieja->deleteLater();
    }
    _filas = std::move(nuevas);
    // The explanation is shown only while there are no variables; the first one added takes its
    // place.
    _notaVariables->setVisible(_entradas.isEmpty());
    _actualizar();
}

// Common end of the edits: field texts, trial values, decimals and variables. Trial values affect
// only the line shown; whether Guardar is enabled depends on the parameter alone.
void DialogoCalculado::_actualizar()
{
    using namespace DialogoCalculadoInterno;
    const ParametroCalculado a = actual();
    _resultadoLinea->fijar(LogicaCalculado::resultado(a, _pruebas));
    _guardar->setEnabled(LogicaCalculado::puedeGuardar(a));
}

void DialogoCalculado::_fijarDecimales(std::optional<int> decimales)
{
    using namespace DialogoCalculadoInterno;
    _decimales = decimales;
    const std::optional<int> valores[] = {std::nullopt, 0, 1, 2, 3};
    // Chip i stands for valores[i], in the order used by the constructor. Comparing optionals
    // lights up exactly one chip: nullopt matches only "Auto", and 0 only "0".
    for (int i = 0; i < _fichasDecimales.size(); ++i)
        _fichasDecimales[i]->fijarElegida(valores[i] == _decimales);
    _actualizar();
}

void DialogoCalculado::_guardarYCerrar()
{
    using namespace DialogoCalculadoInterno;
    const ParametroCalculado a = actual();
    // Tests again the condition that enables the button, so the shared result is not written with
    // a parameter that cannot be saved, whichever way this is reached.
    if (!LogicaCalculado::puedeGuardar(a))
        return;
    *_resultado = a;
    // Closing comes after the result is written, because the coroutine that waits for the dialog
    // reads it once it resumes; true tells it that the user accepted.
    _contexto.cerrar(true);
}

// Writes a symbol, function or variable name into the formula at the cursor, or over the
// selection. The position is taken before the text changes, and the new text and cursor are
// computed by LogicaCalculado.
void DialogoCalculado::insertar(const QString& texto)
{
    using namespace DialogoCalculadoInterno;
    // Left empty if the formula has not had focus yet: its cursor position was then not chosen by
    // the user, and the logic decides where the text goes. A cursor without selection is passed as
    // an empty range, for example {3, 3}.
    std::optional<std::pair<int, int>> seleccion;
    if (_formulaEnfocada) {
        if (_formula->hasSelectedText())
            seleccion = std::pair{_formula->selectionStart(), _formula->selectionEnd()};
        else
            seleccion = std::pair{_formula->cursorPosition(), _formula->cursorPosition()};
    }
    const auto r = LogicaCalculado::insertar(_formula->text(), seleccion, texto);
    _formula->setFocus(Qt::OtherFocusReason);
    _formula->setText(r.formula);
    // Must follow setText, which moves the cursor to the end. Setting the text also emits
    // textChanged, so the result line is updated without a call here.
    _formula->setCursorPosition(r.cursor);
}

// Asks for a source and adds it under a free name. It is a coroutine because the picker is another
// dialog: the interface goes on running during the wait, and this dialog may be gone when it ends.
QCoro::Task<> DialogoCalculado::anadirVariable()
{
    using namespace DialogoCalculadoInterno;
    if (!_elegirFuente)
        co_return;
    // The pointer lives in the coroutine and becomes null if the dialog is destroyed during the
    // wait. It has to be tested before any member is touched, which is why it comes first in the
    // condition below; a cancelled choice ends there too.
    QPointer<DialogoCalculado> vivo(this);
    const std::optional<ReferenciaParametro> fuente = co_await _elegirFuente();
    if (!vivo || !vivo->_contexto.widget() || !fuente)
        co_return;
    // Un calculado nunca se toma a sí mismo como entrada.
    if (fuente->calculadoId() && *fuente->calculadoId() == _id)
        co_return;
    // Chosen after the wait, so it takes into account the variables that exist now and not those
    // there were when the picker opened.
    const QString nombre = LogicaCalculado::nombreLibre(_entradas);
    QList<EntradaCalculo> entradas = _entradas;
    entradas.append(EntradaCalculo(nombre, *fuente));
    _entradas = std::move(entradas);
    // Stored before the rows are rebuilt, because the new row reads its starting trial value from
    // this map.
    _pruebas.insert(nombre, _prueba ? _prueba(*fuente) : std::nullopt);
    _rehacerFilas();
    // A formula that is empty or only blanks receives the new name, so the first variable gives a
    // result at once. If something is already written, it is left alone.
    if (_formula->text().trimmed().isEmpty())
        insertar(nombre);
}

// Points an existing variable at another source and keeps its name, so the formula remains valid
// without being rewritten.
QCoro::Task<> DialogoCalculado::cambiarFuente(int posicion)
{
    using namespace DialogoCalculadoInterno;
    if (!_elegirFuente)
        co_return;
    QPointer<DialogoCalculado> vivo(this);
    const std::optional<ReferenciaParametro> fuente = co_await _elegirFuente();
    // The position was captured before the wait and the list may have become shorter since, so the
    // range is checked now, after the checks that the dialog still exists and that something was
    // chosen.
    if (!vivo || !vivo->_contexto.widget() || !fuente || posicion < 0 || posicion >= _entradas.size())
        co_return;
    // Same rule as when adding: choosing the parameter being edited is ignored and the variable
    // keeps its earlier source.
    if (fuente->calculadoId() && *fuente->calculadoId() == _id)
        co_return;
    QList<EntradaCalculo> entradas = _entradas;
    entradas[posicion] = entradas[posicion].copyWith(*fuente);
    _entradas = std::move(entradas);
    _rehacerFilas();
}

void DialogoCalculado::quitarVariable(int posicion)
{
    using namespace DialogoCalculadoInterno;
    if (posicion < 0 || posicion >= _entradas.size())
        return;
    QList<EntradaCalculo> entradas = _entradas;
    // Has to precede removeAt, since afterwards this position holds the next variable or is past
    // the end. The formula text is not touched; if it still uses the name, the refreshed result
    // line reflects that.
    _pruebas.remove(entradas[posicion].nombre());
    entradas.removeAt(posicion);
    _entradas = std::move(entradas);
    _rehacerFilas();
}

QCoro::Task<std::optional<ParametroCalculado>>
editarParametroCalculado(QWidget* contexto, ElegirFuenteCalculado elegirFuente, PruebaDeFuente prueba,
                         std::optional<ParametroCalculado> inicial)
{
    using namespace DialogoCalculadoInterno;
    // Shared by this coroutine and the dialog, so the value outlives the widget that wrote it. It
    // stays empty until Guardar is accepted.
    auto resultado = std::make_shared<std::optional<ParametroCalculado>>();
    // Lo que captura el constructor se mueve antes a variables propias: un agregado construido dentro de
    // la expresión del co_await se destruye dos veces con GCC 12.
    ConstructorDialogoEditor constructor = [resultado, elegirFuente = std::move(elegirFuente),
                                            prueba = std::move(prueba),
                                            inicial = std::move(inicial)](ContextoDialogoEditor d) {
        return new DialogoCalculado(d, elegirFuente, prueba, inicial, resultado);
    };
    auto dialogo = mostrarDialogoEditor<bool>(contexto, std::move(constructor));
    const std::optional<bool> aceptado = co_await std::move(dialogo);
    // Both conditions are required: the dialog may close without a value or with false, and the
    // result is dereferenced just below. Cancelling therefore yields nullopt, not an unchanged
    // parameter.
    if (!aceptado.value_or(false) || !*resultado)
        co_return std::nullopt;
    co_return **resultado;
}

// --- El selector del origen ------------------------------------------------------------------------

TarjetaOrigenValor::TarjetaOrigenValor(IconoMaterial icono, QString titulo, QString subtitulo,
                                       bool subtituloMonoespaciado, std::function<void()> accion,
                                       QWidget* padre)
    : QAbstractButton(padre), _icono(icono), _titulo(std::move(titulo)), _subtitulo(std::move(subtitulo)),
      _mono(subtituloMonoespaciado), _encima(new Animacion(160ms, this))
{
    using namespace DialogoCalculadoInterno;
    setCursor(Qt::PointingHandCursor);
    // The title is painted by hand and not stored as the button's text, so it has to be given
    // explicitly to assistive tools.
    setAccessibleName(_titulo);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    connect(_encima, &Animacion::cambiado, this, qOverload<>(&QWidget::update));
    connect(this, &QAbstractButton::clicked, this, [accion = std::move(accion)] { accion(); });
}

QSize TarjetaOrigenValor::sizeHint() const
{
    using namespace DialogoCalculadoInterno;
    // The width is the room left in the origin dialog, 420 - 44 = 376; only the height is fixed,
    // since the horizontal policy lets the card expand.
    return QSize(anchoOrigen - 44, 62);
}

void TarjetaOrigenValor::paintEvent(QPaintEvent*)
{
    using namespace DialogoCalculadoInterno;
    QPainter pintor(this);
    pintor.setRenderHint(QPainter::Antialiasing);
    const double t = _encima->valorCurvado();
    // Inset by half a pixel so that a border 1 wide falls on whole pixels and is not cut by the
    // widget's edge.
    const QRectF caja = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor borde = QColor::fromRgba(C::bordeTarjeta);
    const QColor acento = QColor::fromRgba(C::acento);
    // Moves each channel from the border colour to the accent by the hover progress t: at 0 it is
    // the plain border, at 1 the accent, and at 0.5 the midpoint.
    const QColor mezcla =
        QColor::fromRgbF(static_cast<float>(borde.redF() + (acento.redF() - borde.redF()) * t),
                         static_cast<float>(borde.greenF() + (acento.greenF() - borde.greenF()) * t),
                         static_cast<float>(borde.blueF() + (acento.blueF() - borde.blueF()) * t));
    pintor.setPen(QPen(mezcla, 1));
    pintor.setBrush(Tokens::conAlfa(C::acento, C::alfaTarjetaEncima * t));
    pintor.drawRoundedRect(caja, 12, 12);
    _icono.pintar(pintor, QRectF(14, (height() - 24) / 2.0, 24, 24), 24, acento);
    const double x = 52;
    const double chevronAncho = 20;
    // Leaves the text clear of the chevron. On a card 376 wide it gets 376 - 52 - 20 - 16 = 288
    // and ends at 340, while the chevron rests at 344.
    const double ancho = width() - x - chevronAncho - 16;
    const QFont fuenteTitulo = Tokens::fuente(14, 600);
    const QFont fuenteSub = _mono ? monoespaciada(12) : Tokens::fuente(12);
    const double altoTitulo = QFontMetricsF(fuenteTitulo).height();
    const double altoSub = QFontMetricsF(fuenteSub).height();
    const double y = (height() - altoTitulo - altoSub - 2) / 2.0;
    pintor.setFont(fuenteTitulo);
    pintor.setPen(QColor::fromRgba(C::texto));
    pintor.drawText(QRectF(x, y, ancho, altoTitulo), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetricsF(fuenteTitulo).elidedText(_titulo, Qt::ElideRight, ancho));
    pintor.setFont(fuenteSub);
    pintor.setPen(QColor::fromRgba(C::gris));
    pintor.drawText(QRectF(x, y + altoTitulo + 2, ancho, altoSub), Qt::AlignLeft | Qt::AlignVCenter,
                    QFontMetricsF(fuenteSub).elidedText(_subtitulo, Qt::ElideRight, ancho));
    // El chevrón se corre una quinta parte de su ancho hacia la derecha bajo el puntero.
    const double xc = width() - chevronAncho - 12 + chevronAncho / 5.0 * t;
    chevron.pintar(pintor, QRectF(xc, (height() - chevronAncho) / 2.0, chevronAncho, chevronAncho),
                   chevronAncho, QColor::fromRgba(C::icono));
}

void TarjetaOrigenValor::enterEvent(QEnterEvent*)
{
    using namespace DialogoCalculadoInterno;
    _encima->adelante();
}

void TarjetaOrigenValor::leaveEvent(QEvent*)
{
    using namespace DialogoCalculadoInterno;
    _encima->atras();
}

// Offers a cloud reading or one of the given calculated parameters, and returns nullopt if the
// dialog is cancelled. The cloud choice carries no parameter; it only tells the caller which kind
// was picked.
QCoro::Task<std::optional<OrigenValor>> elegirOrigenValor(QWidget* contexto,
                                                          QList<ParametroCalculado> calculados)
{
    using namespace DialogoCalculadoInterno;
    auto resultado = std::make_shared<std::optional<OrigenValor>>();
    ConstructorDialogoEditor constructor = [resultado,
                                            calculados = std::move(calculados)](ContextoDialogoEditor d) {
        auto* cuerpo = new QWidget;
        auto* columna = new QVBoxLayout(cuerpo);
        columna->setContentsMargins(0, 0, 0, 0);
        columna->setSpacing(8);
        auto* cloud =
            new TarjetaOrigenValor(medidor, u"Parámetro de un equipo"_s,
                                   u"Lectura, consigna o estado del cloud"_s, false, [d, resultado] {
                                       *resultado = OrigenValor{OrigenCloud{}};
                                       d.cerrar(true);
                                   });
        cloud->setObjectName(u"origenCloud"_s);
        columna->addWidget(cloud);
        columna->addSpacing(10);
        columna->addWidget(encabezado(u"PARÁMETROS CALCULADOS"_s, cuerpo));
        // The cards follow the order of the list, with the formula as a monospaced subtitle. An
        // empty list leaves the heading with no cards, and the cloud card still works.
        for (const ParametroCalculado& c : calculados) {
            auto* tarjeta =
                new TarjetaOrigenValor(funcion, c.nombre(), c.expresion(), true, [d, resultado, c] {
                    *resultado = OrigenValor{OrigenCalculado{c}};
                    d.cerrar(true);
                });
            tarjeta->setObjectName(u"origen_"_s + c.id());
            columna->addWidget(tarjeta);
        }
        auto* cancelar = new BotonDialogoSecundario(u"Cancelar"_s, [d] { d.cerrar(); });
        cancelar->setObjectName(u"cancelarOrigen"_s);
        return new MarcoDialogoEditor({.icono = desvio,
                                       .titulo = u"¿De dónde sale el valor?"_s,
                                       .subtitulo = std::nullopt,
                                       .contenido = cuerpo,
                                       .acciones = {cancelar},
                                       .anchoMaximo = anchoOrigen,
                                       .peligro = false});
    };
    auto dialogo = mostrarDialogoEditor<bool>(contexto, std::move(constructor));
    const std::optional<bool> aceptado = co_await std::move(dialogo);
    // The result is read only after an accepted close; otherwise the optional could be empty when
    // it is dereferenced.
    if (!aceptado.value_or(false) || !*resultado)
        co_return std::nullopt;
    co_return **resultado;
}

// Turns the editor's trial values into the function the dialog asks for. It looks the value up on
// each call, so a value changed in the editor is seen the next time.
PruebaDeFuente pruebasDelEditor(const EditorDiagramaController* controlador)
{
    using namespace DialogoCalculadoInterno;
    // The returned function can be kept longer than the controller. The guarded pointer becomes
    // null when the controller is destroyed, and the function then answers that there is no value.
    QPointer<const EditorDiagramaController> vivo(controlador);
    return [vivo](const ReferenciaParametro& fuente) -> std::optional<double> {
        if (!vivo)
            return std::nullopt;
        return vivo->pruebas().valoresPrueba().valor(fuente);
    };
}
