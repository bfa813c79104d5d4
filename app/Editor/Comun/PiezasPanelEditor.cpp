/*
 * Paints and wires the pieces of a selection panel. The entrance effect redraws its source as a
 * transformed pixmap, and the glyph button draws its own hover circle. The search field wraps a
 * transparent QLineEdit: the parent paints background, focus border and magnifier, while text
 * changes go through refrescar, which shows or hides the clear button and lays both children out
 * again.
 */
#include "PiezasPanelEditor.h"

#include "Kit/Tokens.h"
#include "TokensInsertar.h"

#include <QEvent>
#include <QLineEdit>
#include <QPainter>

using namespace Qt::StringLiterals;
namespace TI = TokensInsertar;

namespace PiezasPanelEditorInterno {
constexpr IconoMaterial lupa{0xe8b6}; // search
constexpr IconoMaterial aspa{0xe5cd}; // close
constexpr int ladoBoton = 48;
} // namespace PiezasPanelEditorInterno

// ─── Entrada del panel ──────────────────────────────────────────────────────────────────────────

void EfectoEntradaPanel::fijar(double opacidad, double escala, double desplazamiento, double maximo)
{
    // boundingRectFor depends on _maximo alone, so Qt needs to hear of new bounds only when it
    // changes; the other values just need a repaint.
    if (maximo != _maximo) {
        _maximo = maximo;
        updateBoundingRect();
    }
    _opacidad = opacidad;
    _escala = escala;
    _desplazamiento = desplazamiento;
    update();
}

void EfectoEntradaPanel::draw(QPainter* pintor)
{
    if (_opacidad <= 0.001)
        return;
    QPoint origen;
    const QPixmap imagen = sourcePixmap(Qt::LogicalCoordinates, &origen, QGraphicsEffect::NoPad);
    // The pixmap is measured in device pixels: 600 of them at a ratio of 2 make a box 300 logical
    // units wide.
    const QRectF caja(origen, QSizeF(imagen.size()) / imagen.devicePixelRatio());
    pintor->save();
    // Multiplies the opacity already on the painter instead of replacing it.
    pintor->setOpacity(pintor->opacity() * _opacidad);
    pintor->setRenderHint(QPainter::SmoothPixmapTransform);
    const QPointF pivote(caja.center().x(), caja.top());
    // These calls act on a point in reverse order: pivot to the origin, scale, then back plus the
    // shift, so the shift itself is not scaled. With the top at 0, scale 0.5 and shift -10, y =
    // 100 lands at 40.
    pintor->translate(pivote + QPointF(0, _desplazamiento));
    pintor->scale(_escala, _escala);
    pintor->translate(-pivote);
    pintor->drawPixmap(caja.topLeft(), imagen);
    pintor->restore();
}

// ─── Botón de un glifo ──────────────────────────────────────────────────────────────────────────

BotonGlifoPanel::BotonGlifoPanel(IconoMaterial icono, double tamano, QRgb color, QString ayuda,
                                 QWidget* padre)
    : QAbstractButton(padre), _icono(icono), _tamano(tamano), _color(color)
{
    // The tooltip must be set first, because the next line moves the string away.
    setToolTip(ayuda);
    setAccessibleName(std::move(ayuda));
    setCursor(Qt::PointingHandCursor);
    // A click leaves the keyboard focus where it was, for example in the search text.
    setFocusPolicy(Qt::NoFocus);
    // Makes Qt repaint on enter and leave, which the underMouse check in paintEvent relies on.
    setAttribute(Qt::WA_Hover);
}

void BotonGlifoPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (underMouse()) {
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(Tokens::negro, isDown() ? 0.08 : 0.04));
        // A 48 by 48 button gets a circle 44 across, 2 px clear of each edge.
        const double lado = std::min(width(), height()) - 4;
        p.drawEllipse(QRectF(rect()).center(), lado / 2, lado / 2);
    }
    _icono.pintar(p, QRectF(rect()), _tamano, QColor::fromRgba(_color));
}

// ─── Campo de búsqueda ──────────────────────────────────────────────────────────────────────────

CampoBusquedaPanel::CampoBusquedaPanel(const QString& nombreObjeto, const QString& nombreAccesible,
                                       const QString& pista, QWidget* padre)
    : QWidget(padre), _texto(new QLineEdit(this))
{
    using namespace PiezasPanelEditorInterno;
    _texto->setObjectName(nombreObjeto);
    _texto->setAccessibleName(nombreAccesible);
    _texto->setPlaceholderText(pista);
    _texto->setFont(Tokens::fuente(15));
    _texto->setFrame(false);
    _texto->setTextMargins(0, 0, 0, 0);
    _texto->setAutoFillBackground(false);
    QPalette paleta = _texto->palette();
    paleta.setColor(QPalette::Base, Qt::transparent);
    paleta.setColor(QPalette::Text, QColor::fromRgba(TI::texto));
    paleta.setColor(QPalette::PlaceholderText, QColor::fromRgba(TI::pista));
    paleta.setColor(QPalette::Highlight, Tokens::conAlfa(TI::acento, 0.25));
    paleta.setColor(QPalette::HighlightedText, QColor::fromRgba(TI::texto));
    _texto->setPalette(paleta);
    // The focus belongs to the child but its border is painted here, so this widget has to watch
    // the child's focus events.
    _texto->installEventFilter(this);
    _borrar = new BotonGlifoPanel(aspa, 18, TI::secundario, u"Borrar"_s, this);
    _borrar->hide();
    connect(_borrar, &QAbstractButton::clicked, _texto, [this] {
        // Clearing emits textChanged, and refrescar then hides this button.
        _texto->clear();
        _texto->setFocus(Qt::OtherFocusReason);
    });
    connect(_texto, &QLineEdit::textChanged, this, [this] { refrescar(); });
    setFocusProxy(_texto);
}

void CampoBusquedaPanel::refrescar()
{
    // Visibility goes first because colocar reads it to decide how much room the text gets.
    _borrar->setVisible(!_texto->text().isEmpty());
    colocar();
    update();
}

bool CampoBusquedaPanel::eventFilter(QObject* objeto, QEvent* evento)
{
    if (objeto == _texto && (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut))
        update();
    // The filter only observes; the line edit still receives its focus events.
    return QWidget::eventFilter(objeto, evento);
}

void CampoBusquedaPanel::mousePressEvent(QMouseEvent*)
{
    // Clicks beside the line edit, such as on the magnifier, land here and are turned into focus
    // for the text.
    _texto->setFocus(Qt::MouseFocusReason);
}

void CampoBusquedaPanel::paintEvent(QPaintEvent*)
{
    using namespace PiezasPanelEditorInterno;
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF caja = QRectF(rect());
    p.setPen(Qt::NoPen);
    p.setBrush(QColor::fromRgba(TI::campo));
    p.drawRoundedRect(caja, 14, 14);
    if (_texto->hasFocus()) {
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(QColor::fromRgba(TI::acento), 1.4));
        // Half of the 1.4 pen falls on each side of the path, so an inset of 0.7 keeps the stroke
        // inside the widget, and the radius shrinks equally, from 14 to 13.3.
        p.drawRoundedRect(caja.adjusted(0.7, 0.7, -0.7, -0.7), 13.3, 13.3);
    }
    lupa.pintar(p, QRectF(0, 0, alto, height()), 22, QColor::fromRgba(TI::tenue));
}

void CampoBusquedaPanel::colocar()
{
    using namespace PiezasPanelEditorInterno;
    const int derecha = _borrar->isVisible() ? ladoBoton : 14;
    // At a width of 300 the text gets 300 - 48 - 48 = 204 with the clear button and 300 - 48 - 14
    // = 238 without it; the lower bound of 0 covers very narrow widgets.
    _texto->setGeometry(alto, 0, std::max(0, width() - alto - derecha), height());
    _borrar->setGeometry(width() - ladoBoton, 0, ladoBoton, height());
}
