/*
 * Builds the dialog card once, in its constructor, and afterwards only measures and paints it.
 * Header, body and buttons go into one column inside a scroll area that fills the widget, and the
 * widget itself paints the rounded background underneath. Size runs from the window to the card:
 * `tamanoEn` fixes the width first, then asks the column's layout for its height at that width.
 * Wrapped labels and the wrapping button row both make that height depend on the width.
 * `resizeEvent` then fits the area and its floating scroll bar to whatever size the card received.
 */
#include "MarcoDialogoEditor.h"

#include "Kit/Rejilla/AreaTransparente.h"
#include "Kit/Tokens.h"
#include "Plataforma/Toolkit/Navegador.h"
#include "TokensKitEditor.h"

#include <QLabel>
#include <QLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;
using namespace std::chrono_literals;

namespace MarcoDialogoEditorInterno {

constexpr int rellenoLado = 22;
constexpr int rellenoArriba = 22;
constexpr int rellenoAbajo = 16;
constexpr int ladoAzulejo = 38;
constexpr double radioAzulejo = 12;
constexpr double tamanoIcono = 20;
constexpr int separacionCabecera = 12;
constexpr int separacionSubtitulo = 2;
constexpr int separacionCuerpo = 18;
constexpr int separacionAcciones = 20;
constexpr int separacionBotones = 8;
// Also sets where the floating bar starts and ends: half of this radius, 12 px, is left free above
// and below it.
constexpr double radioTarjeta = 24;

// Fila de botones a la derecha que pasa a la línea siguiente cuando no caben; cada línea, centrada en
// vertical.
class FilaAcciones final : public QLayout
{
public:
    explicit FilaAcciones(QWidget* padre) : QLayout(padre)
    {
        setContentsMargins(0, 0, 0, 0);
        setSpacing(separacionBotones);
    }
    // A QLayout subclass must delete its own items. Each `takeAt(0)` shifts the rest down, and the
    // loop stops at the null returned for an empty list. Only the items die here; the buttons are
    // children of the column.
    ~FilaAcciones() override
    {
        while (QLayoutItem* item = takeAt(0))
            delete item;
    }

    void addItem(QLayoutItem* item) override { _items.append(item); }
    int count() const override { return static_cast<int>(_items.size()); }
    // `value` gives null for an index out of range, which is how Qt detects the end when it walks
    // a layout.
    QLayoutItem* itemAt(int i) const override { return _items.value(i); }
    QLayoutItem* takeAt(int i) override { return i >= 0 && i < _items.size() ? _items.takeAt(i) : nullptr; }
    Qt::Orientations expandingDirections() const override { return {}; }
    bool hasHeightForWidth() const override { return true; }
    // A dry run of `colocar`: measuring and placing share the same line breaking, so the height
    // announced is the height used.
    int heightForWidth(int ancho) const override { return colocar(QRect(0, 0, ancho, 0), false); }
    // The widest button, not the sum, so the row may shrink until each button has its own line.
    // With buttons of 90 and 110 the minimum width is 110.
    QSize minimumSize() const override
    {
        QSize s;
        for (const QLayoutItem* item : _items)
            s = s.expandedTo(item->minimumSize());
        return s;
    }
    // The preferred size is everything on one line: buttons of 90 and 110 ask for 90 + 8 + 110 =
    // 208. Hidden buttons take neither width nor gap.
    QSize sizeHint() const override
    {
        int ancho = 0, alto = 0;
        for (const QLayoutItem* item : _items) {
            if (item->isEmpty())
                continue;
            ancho += (ancho > 0 ? separacionBotones : 0) + item->sizeHint().width();
            alto = std::max(alto, item->sizeHint().height());
        }
        return {ancho, alto};
    }
    void setGeometry(const QRect& caja) override
    {
        QLayout::setGeometry(caja);
        colocar(caja, true);
    }

private:
    // Reparte los botones en líneas de hasta `caja.width()` y, si `aplicar`, los coloca; devuelve el alto.
    int colocar(const QRect& caja, bool aplicar) const
    {
        QList<QList<QLayoutItem*>> lineas(1);
        int usado = 0;
        for (QLayoutItem* item : _items) {
            if (item->isEmpty())
                continue;
            const int w = item->sizeHint().width();
            // Breaks the line before a button that would overflow. With 250 available and buttons
            // of 100, 90 and 80, the first two use 198, and 198 + 8 + 80 = 286 sends the third to
            // a new line. The check for an empty line lets a button wider than the box stay alone
            // on its line instead of leaving a blank one before it.
            if (!lineas.last().isEmpty() && usado + separacionBotones + w > caja.width()) {
                lineas.append(QList<QLayoutItem*>());
                usado = 0;
            }
            usado += (lineas.last().isEmpty() ? 0 : separacionBotones) + w;
            lineas.last().append(item);
        }
        int y = caja.top();
        bool primera = true;
        // With no visible buttons the single initial line is still empty; skipping it makes the
        // height 0.
        for (const auto& linea : std::as_const(lineas)) {
            if (linea.isEmpty())
                continue;
            int anchoLinea = 0, altoLinea = 0;
            for (const QLayoutItem* item : linea) {
                anchoLinea += (anchoLinea > 0 ? separacionBotones : 0) + item->sizeHint().width();
                altoLinea = std::max(altoLinea, item->sizeHint().height());
            }
            if (!primera)
                y += separacionBotones;
            primera = false;
            if (aplicar) {
                // `QRect::right()` is left + width - 1, hence the + 1. In a box from 0 with width
                // 300, a line of 198 starts at 102 and ends exactly at the edge.
                int x = caja.right() + 1 - anchoLinea;
                for (QLayoutItem* item : linea) {
                    const QSize s = item->sizeHint();
                    item->setGeometry(QRect(QPoint(x, y + (altoLinea - s.height()) / 2), s));
                    x += s.width() + separacionBotones;
                }
            }
            y += altoLinea;
        }
        return y - caja.top();
    }

    QList<QLayoutItem*> _items;
};

// El azulejo del icono de la cabecera.
class Azulejo final : public QWidget
{
public:
    Azulejo(IconoMaterial icono, bool peligro, QWidget* padre)
        : QWidget(padre), _icono(icono), _peligro(peligro)
    {
        setFixedSize(ladoAzulejo, ladoAzulejo);
    }

    QColor fondo() const
    {
        using namespace TokensKitEditor;
        return Tokens::conAlfa(acento, _peligro ? alfaAzulejoPeligro : alfaAzulejo);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(fondo());
        p.drawRoundedRect(QRectF(rect()), radioAzulejo, radioAzulejo);
        if (_icono.valido())
            _icono.pintar(p, QRectF(rect()), tamanoIcono, QColor::fromRgba(TokensKitEditor::acento));
    }

private:
    IconoMaterial _icono;
    bool _peligro;
};

// The text is plain so that characters such as < in a title show literally. Word wrap gives the
// label a height that depends on its width, and the column's layout inherits this.
QLabel* etiqueta(const QString& texto, double px, int peso, QRgb color, QWidget* padre)
{
    auto* l = new QLabel(texto, padre);
    l->setFont(Tokens::fuente(px, peso));
    l->setWordWrap(true);
    l->setTextFormat(Qt::PlainText);
    QPalette paleta = l->palette();
    paleta.setColor(QPalette::WindowText, QColor::fromRgba(color));
    l->setPalette(paleta);
    return l;
}

// La columna que se desplaza. El área la hace al menos de su alto mínimo, y el de una capa con textos que
// se parten o filas que se reparten es el de su ancho más estrecho (mucho más que el de su ancho de
// verdad): la columna mide solo lo que pide a su ancho, y el área se desplaza cuando eso no cabe.
class Columna final : public QWidget
{
public:
    QSize minimumSizeHint() const override
    {
        const QSize minimo = QWidget::minimumSizeHint();
        // Only the height is dropped; the minimum width still counts. Because of this 0, the real
        // height has to be asked of the layout, as `altoNatural` does.
        return layout() && layout()->hasHeightForWidth() ? QSize(minimo.width(), 0) : minimo;
    }
};

} // namespace MarcoDialogoEditorInterno

// `opciones` has been moved into the member, so the body must read `_opciones`; the parameter no
// longer holds its values.
MarcoDialogoEditor::MarcoDialogoEditor(Opciones opciones, QWidget* padre)
    : QWidget(padre), _opciones(std::move(opciones)), _area(new QScrollArea(this)),
      _columna(new MarcoDialogoEditorInterno::Columna)
{
    using namespace MarcoDialogoEditorInterno;
    using namespace TokensKitEditor;
    // The corners outside the rounded card are left unpainted, so Qt must go on drawing what lies
    // behind this widget.
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    // El foco es de los campos del cuerpo, no del área que los lleva.
    AreaTransparente::preparar(_area);
    _columna->setAutoFillBackground(false);

    auto* columna = new QVBoxLayout(_columna);
    columna->setContentsMargins(rellenoLado, rellenoArriba, rellenoLado, rellenoAbajo);
    // No automatic spacing: each section adds its own gap in front, so a missing body or button
    // row leaves no empty strip.
    columna->setSpacing(0);

    auto* cabecera = new QHBoxLayout;
    cabecera->setContentsMargins(0, 0, 0, 0);
    cabecera->setSpacing(separacionCabecera);
    _azulejo = new Azulejo(_opciones.icono, _opciones.peligro, _columna);
    cabecera->addWidget(_azulejo, 0, Qt::AlignVCenter);
    auto* textos = new QVBoxLayout;
    textos->setContentsMargins(0, 0, 0, 0);
    textos->setSpacing(separacionSubtitulo);
    _titulo = etiqueta(_opciones.titulo, 17, 700, titulo, _columna);
    textos->addWidget(_titulo);
    if (_opciones.subtitulo) {
        _subtitulo = etiqueta(*_opciones.subtitulo, 12.5, 400, subtitulo, _columna);
        textos->addWidget(_subtitulo);
    }
    cabecera->addLayout(textos, 1);
    columna->addLayout(cabecera);

    if (_opciones.contenido) {
        columna->addSpacing(separacionCuerpo);
        // The column becomes the parent, and so the owner, of the widget handed over in the
        // options.
        _opciones.contenido->setParent(_columna);
        columna->addWidget(_opciones.contenido);
    }
    if (!_opciones.acciones.isEmpty()) {
        columna->addSpacing(separacionAcciones);
        // The row has no parent widget until `addLayout`, so the buttons are given to the column
        // explicitly before they enter it.
        auto* fila = new FilaAcciones(nullptr);
        for (QWidget* boton : std::as_const(_opciones.acciones)) {
            boton->setParent(_columna);
            fila->addWidget(boton);
        }
        columna->addLayout(fila);
    }
    // Takes up any height beyond what the content needs, so the spare space falls below the
    // buttons and not between the sections.
    columna->addStretch(1);
    // La tarjeta blanca es la de debajo. La barra del área flota sobre el relleno derecho, lejos de las
    // esquinas redondeadas.
    AreaTransparente::ponerContenido(_area, _columna);
    _barra = AreaTransparente::barraFlotante(_area, this);
}

void MarcoDialogoEditor::resizeEvent(QResizeEvent*)
{
    using namespace MarcoDialogoEditorInterno;
    _area->setGeometry(rect());
    const int ancho = _barra->sizeHint().width();
    const int margen = static_cast<int>(radioTarjeta / 2);
    // With a bar 8 px wide on a 400 × 300 card, this gives x = 388, y = 12 and height 276. A card
    // lower than 24 px gives height 0, not a negative one.
    _barra->setGeometry(width() - ancho - 4, margen, ancho, std::max(0, height() - 2 * margen));
    // The visible bar is a separate object from the area's own, so its page step is copied once
    // the area has its new geometry.
    _barra->setPageStep(_area->verticalScrollBar()->pageStep());
    _barra->raise();
}

// The layout's total height includes the column's margins. `ancho` is the full card width, since
// the floating bar takes no room from the content.
int MarcoDialogoEditor::altoNatural(int ancho) const
{
    QLayout* l = _columna->layout();
    return l->hasHeightForWidth() ? l->totalHeightForWidth(ancho) : l->totalSizeHint().height();
}

// In a 1280 × 720 window with a maximum of 400, the card is 400 wide and at most 672 high; in one
// 360 wide it is 312. A window narrower than both margins gives 0. The width comes first because
// the height depends on it.
QSize MarcoDialogoEditor::tamanoEn(QSize ventana) const
{
    const int ancho = std::max(0, std::min(static_cast<int>(std::lround(_opciones.anchoMaximo)),
                                           ventana.width() - 2 * margenVentana));
    const int alto = std::min(altoNatural(ancho), ventana.height() - 2 * margenVentana);
    return {ancho, std::max(0, alto)};
}

// The preferred size follows the size of the navigator found, so it can change between calls.
// Without one, 1280 × 720 stands for the window.
QSize MarcoDialogoEditor::sizeHint() const
{
    const Navegador* navegador = Navegador::de(this);
    const QSize ventana = navegador ? navegador->size() : QSize(1280, 720);
    return tamanoEn(ventana);
}

void MarcoDialogoEditor::paintEvent(QPaintEvent*)
{
    using namespace MarcoDialogoEditorInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(TokensKitEditor::tarjeta));
    p.drawRoundedRect(QRectF(rect()), radioTarjeta, radioTarjeta);
}
