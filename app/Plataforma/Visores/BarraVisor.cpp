/*
 * Draws a viewer's title bar in one of two layouts fixed at construction: button then name, or
 * name then button. The constructor builds the row and connects the button to the caller's
 * callback. The label gets its text from resizeEvent(), which shortens the stored full name to the
 * width the row leaves it.
 */
#include "Plataforma/Visores/BarraVisor.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QResizeEvent>
#include <QToolButton>

using namespace Qt::StringLiterals;

namespace BarraVisorInterno {
constexpr QRgb fondoCompleta = 0xFFBE2918;
constexpr QRgb fondoFina = 0xFFF1F2F5;
constexpr QRgb textoFina = 0xFF1D1D1F;
constexpr QRgb lineaFina = 0x1F000000;
constexpr char16_t glifoVolver = 0xe5c4;
constexpr char16_t glifoCerrar = 0xe5cd;
} // namespace BarraVisorInterno

BarraVisor::BarraVisor(const QString& nombre, bool completa, std::function<void()> cerrar, QWidget* padre)
    : QWidget(padre), _completa(completa), _textoNombre(nombre), _nombre(new QLabel(this)),
      _boton(new QToolButton(this))
{
    using namespace BarraVisorInterno;
    setObjectName(u"barraVisor"_s);
    setFixedHeight(completa ? altoCompleta : altoFina);
    auto* fila = new QHBoxLayout(this);
    fila->setContentsMargins(completa ? 8 : 12, 0, completa ? 16 : 4, 0);
    fila->setSpacing(8);
    QFont iconos(u"Material Icons Round"_s);
    iconos.setPixelSize(completa ? 24 : 20);
    _boton->setFont(iconos);
    _boton->setText(QString(QChar(completa ? glifoVolver : glifoCerrar)));
    _boton->setToolTip(completa ? u"Volver"_s : u"Cerrar"_s);
    _boton->setObjectName(u"cerrarVisor"_s);
    _boton->setAutoRaise(true);
    _boton->setCursor(Qt::PointingHandCursor);
    // name() gives the #rrggbb form that the style sheets take, without alpha: 0xFF1D1D1F becomes
    // #1d1d1f.
    const QString color = QColor::fromRgba(completa ? 0xFFFFFFFF : textoFina).name();
    _boton->setStyleSheet(u"QToolButton { color: "_s + color + u"; border: none; padding: 4px; }"_s);
    // The callback may be empty; a click then does nothing.
    connect(_boton, &QToolButton::clicked, this, [cerrar = std::move(cerrar)] {
        if (cerrar)
            cerrar();
    });
    QFont letra = _nombre->font();
    letra.setPixelSize(completa ? 18 : 14);
    letra.setWeight(QFont::DemiBold);
    _nombre->setFont(letra);
    // Keeps the full name reachable when the label shows it shortened.
    _nombre->setToolTip(nombre);
    _nombre->setStyleSheet(u"color: "_s + color + u";"_s);
    _nombre->setTextInteractionFlags(Qt::NoTextInteraction);
    _nombre->setMinimumWidth(0);
    // Ignoring the text's own width lets the row shrink the label below it; otherwise a long name
    // could keep the bar from narrowing.
    _nombre->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    if (completa) {
        fila->addWidget(_boton);
        fila->addWidget(_nombre, 1);
    } else {
        fila->addWidget(_nombre, 1);
        fila->addWidget(_boton);
    }
}

void BarraVisor::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    _ponerNombre();
}

void BarraVisor::_ponerNombre()
{
    // El rótulo tiene ya su ancho del reparto de la fila (se le pide antes al diseño).
    if (layout())
        layout()->activate();
    _nombre->setText(
        QFontMetrics(_nombre->font()).elidedText(_textoNombre, Qt::ElideRight, _nombre->width()));
}

void BarraVisor::paintEvent(QPaintEvent*)
{
    using namespace BarraVisorInterno;
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgba(_completa ? fondoCompleta : fondoFina));
    // The line covers the last pixel row, y = 35 for a height of 36. Its colour is translucent, so
    // the background has to be painted first.
    if (!_completa)
        p.fillRect(QRect(0, height() - 1, width(), 1), QColor::fromRgba(lineaFina));
}
