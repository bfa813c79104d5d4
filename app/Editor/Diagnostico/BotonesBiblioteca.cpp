/*
 * Draws three custom controls on top of QAbstractButton, which supplies the click, key and
 * checked-state handling while paintEvent supplies the whole look. The two action buttons hold a
 * hover flag that their enter and leave handlers flip, and painting combines it with isDown and
 * isEnabled to choose tint and colour. The action given to a constructor is moved into a lambda
 * connected to the button's own signal, and an empty action is skipped when that signal fires.
 */
#include "BotonesBiblioteca.h"

#include "GlifosBiblioteca.h"
#include "Kit/Tokens.h"
#include "TokensBibliotecaDiagnosticos.h"

#include <QEnterEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

using namespace Qt::StringLiterals;

namespace BibliotecaDiagnosticos {

namespace TP = TokensBibliotecaDiagnosticos;

// ── Botones ──

BotonTexto::BotonTexto(IconoMaterial icono, QString texto, std::function<void()> alPulsar, QRgb color,
                       QWidget* padre)
    : QAbstractButton(padre), _icono(icono), _color(color)
{
    setText(texto);
    setAccessibleName(texto);
    setFont(Tokens::fuente(13, 600));
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::clicked, this, [f = std::move(alPulsar)] {
        if (f)
            f();
    });
}

// The width is the text plus 44 pixels: 8 before the icon, 18 for the icon, 6 of gap and 12 after
// the text. A text of 60.3 pixels gives 104.3, rounded up to 105. paintEvent uses the same
// offsets, so both must change together.
QSize BotonTexto::sizeHint() const
{
    const QFontMetricsF m(font());
    return QSize(qCeil(m.horizontalAdvance(text()) + 18 + 6 + 20), 32);
}

void BotonTexto::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    QColor c = isEnabled() ? QColor::fromRgba(_color) : QColor::fromRgba(Tokens::iconoDeshabilitado);
    if (_encima && isEnabled()) {
        QPainterPath fondo;
        fondo.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        p.fillPath(fondo, Tokens::conAlfa(_color, isDown() ? 0.12 : 0.06));
    }
    _icono.pintar(p, QRectF(8, 0, 18, height()), 18, c);
    p.setFont(font());
    p.setPen(c);
    p.drawText(QRectF(8 + 18 + 6, 0, width() - 32, height()), Qt::AlignVCenter | Qt::AlignLeft, text());
}

void BotonTexto::enterEvent(QEnterEvent* e)
{
    _encima = true;
    update();
    QAbstractButton::enterEvent(e);
}

void BotonTexto::leaveEvent(QEvent* e)
{
    _encima = false;
    update();
    QAbstractButton::leaveEvent(e);
}

BotonIcono::BotonIcono(IconoMaterial icono, QString descripcion, std::function<void()> alPulsar, QRgb color,
                       QWidget* padre)
    : QAbstractButton(padre), _icono(icono), _color(color)
{
    setToolTip(descripcion);
    setAccessibleName(descripcion);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Must run before the connect below, which moves alPulsar away. A button made without an
    // action is disabled and so painted in the disabled colour.
    setEnabled(static_cast<bool>(alPulsar));
    connect(this, &QAbstractButton::clicked, this, [f = std::move(alPulsar)] {
        if (f)
            f();
    });
}

void BotonIcono::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    if (_encima && isEnabled()) {
        p.setPen(Qt::NoPen);
        p.setBrush(Tokens::conAlfa(_color, isDown() ? 0.14 : 0.08));
        p.drawEllipse(QRectF(rect()).adjusted(1, 1, -1, -1));
    }
    _icono.pintar(p, QRectF(rect()), 18,
                  isEnabled() ? QColor::fromRgba(_color) : QColor::fromRgba(Tokens::iconoDeshabilitado));
}

void BotonIcono::enterEvent(QEnterEvent* e)
{
    _encima = true;
    update();
    QAbstractButton::enterEvent(e);
}

void BotonIcono::leaveEvent(QEvent* e)
{
    _encima = false;
    update();
    QAbstractButton::leaveEvent(e);
}

Interruptor::Interruptor(bool encendido, std::function<void(bool)> alCambiar, QWidget* padre)
    : QAbstractButton(padre)
{
    setCheckable(true);
    // Set before the connect below, so the starting state is not reported as a change. A later
    // setChecked from code does reach alCambiar when the state differs, unless the caller blocks
    // signals.
    setChecked(encendido);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    connect(this, &QAbstractButton::toggled, this, [this, f = std::move(alCambiar)](bool si) {
        update();
        if (f)
            f(si);
    });
}

void Interruptor::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF pista(2, 4, width() - 4, height() - 8);
    const bool si = isChecked();
    p.setPen(Qt::NoPen);
    p.setBrush(si ? Tokens::conAlfa(TP::acento, 0.35) : QColor::fromRgba(Tokens::pista));
    p.drawRoundedRect(pista, pista.height() / 2, pista.height() / 2);
    // With the hinted size of 38 by 22 the knob is 18 wide and starts at x = 38 - 18 - 1 = 19 when
    // on and at x = 1 when off.
    const double d = height() - 4;
    const QRectF boton(si ? width() - d - 1 : 1, 2, d, d);
    p.setBrush(si ? QColor::fromRgba(TP::acento) : QColor::fromRgba(Tokens::blanco));
    p.setPen(si ? Qt::NoPen : QPen(QColor::fromRgba(TP::borde), 1));
    p.drawEllipse(boton);
}

} // namespace BibliotecaDiagnosticos
